#pragma once

#include <QPixmap>
#include <QWidget>

namespace zt {

/// Paints the page colour and, over it, a picture scaled to cover the whole widget (cut at
/// the longer side, centred), like a page background of "cover" size.
class BackgroundWidget : public QWidget
{
    Q_OBJECT
public:
    explicit BackgroundWidget(QWidget *parent = nullptr);

    /// The picture to cover the widget with; a null picture leaves the plain page colour.
    void setPicture(const QPixmap &picture);
    QPixmap picture() const { return m_picture; }
    /// Hides or shows the picture (the device page shows only the page colour while waiting).
    void setPictureVisible(bool visible);
    bool isPictureVisible() const { return m_pictureVisible; }

    /// The part of a picture of `pictureSize` that covers `target`, centred (source rectangle).
    static QRectF coverSource(const QSizeF &pictureSize, const QSizeF &target);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QPixmap m_picture;
    QPixmap m_scaled; // the picture scaled once per size, so that repaints only copy it
    bool m_pictureVisible = true;
};

} // namespace zt
