// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QWidget>

namespace zt {

/// Paints the program's background under the pages: a dark scene of gradients, lines and dots
/// (as src/icons/sources/dark_bg.svg draws it, 1920 x 1080), scaled to cover the whole widget
/// (cut at the longer side, centred), like a page background of "cover" size. It is drawn in
/// code at the size shown, for each repainted area: nothing is decoded and no picture of the
/// widget's size is kept, and the first frame has it.
class BackgroundWidget : public QWidget
{
    Q_OBJECT
public:
    explicit BackgroundWidget(QWidget *parent = nullptr);
    ~BackgroundWidget() override;

    /// Hides or shows the scene (the device page shows only the page colour while waiting).
    void setPictureVisible(bool visible);
    bool isPictureVisible() const { return m_pictureVisible; }

    /// The size the scene is drawn at before it is scaled to cover the widget.
    static constexpr QSize SCENE_SIZE{1920, 1080};
    /// The colours of the scene's base, from its top left to its bottom right corner.
    static inline const QColor SCENE_BASE[] = {
        {0x1D, 0x24, 0x32}, {0x17, 0x1C, 0x27}, {0x10, 0x13, 0x1A}};

    /// The part of a picture of `pictureSize` that covers `target`, centred (source rectangle).
    static QRectF coverSource(const QSizeF &pictureSize, const QSizeF &target);
    /// Paints the scene covering `target` on `painter`, as far as its clip reaches.
    static void paintScene(QPainter &painter, const QRectF &target);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_pictureVisible = true;
};

} // namespace zt
