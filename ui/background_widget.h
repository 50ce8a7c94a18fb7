#pragma once

#include <QFuture>
#include <QImage>
#include <QPixmap>
#include <QWidget>

template <typename T> class QFutureWatcher;

namespace zt {

/// Paints the page colour and, over it, a picture scaled to cover the whole widget (cut at
/// the longer side, centred), like a page background of "cover" size.
class BackgroundWidget : public QWidget
{
    Q_OBJECT
public:
    explicit BackgroundWidget(QWidget *parent = nullptr);
    ~BackgroundWidget() override;

    /// The picture to cover the widget with; a null picture leaves the plain page colour.
    void setPicture(const QPixmap &picture);
    /// The picture, still being decoded: until it is ready the widget paints its base
    /// gradient (`PICTURE_BASE`), so that the first frame need not wait for the decoding.
    void setPicture(const QFuture<QImage> &picture);
    QPixmap picture() const { return m_picture; }
    /// Hides or shows the picture (the device page shows only the page colour while waiting).
    void setPictureVisible(bool visible);
    bool isPictureVisible() const { return m_pictureVisible; }

    /// The colours under the background picture, top to bottom.
    static inline const QColor PICTURE_BASE[] = {
        {0x1D, 0x24, 0x32}, {0x17, 0x1C, 0x27}, {0x10, 0x13, 0x1A}};

    /// The part of a picture of `pictureSize` that covers `target`, centred (source rectangle).
    static QRectF coverSource(const QSizeF &pictureSize, const QSizeF &target);

signals:
    /// A picture given as still being decoded is ready (or failed, leaving the page colour).
    void pictureArrived();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void paintPictureBase(QPainter &painter, const QRect &area);

    QFutureWatcher<QImage> *m_pending = nullptr;
    QPixmap m_picture;
    QPixmap m_scaled; // the picture scaled once per size, so that repaints only copy it
    bool m_pictureVisible = true;
};

} // namespace zt
