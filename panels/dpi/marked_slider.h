// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QList>
#include <QSlider>

namespace zt {

/// The DPI slider: a round-ended track with its filled part and the handle's border in the
/// active group's colour, and over the track the slider marks, each a number and a dot. The
/// track's, handle's, marks' and fallback colours come from the theme (qproperty-*); the fill
/// colour is the group's own. The pointer moves it as any slider (sliderMoved while dragged,
/// sliderReleased at the end), the keyboard by the single and the page step.
class MarkedSlider : public QSlider
{
    Q_OBJECT
    Q_PROPERTY(QColor trackColor READ trackColor WRITE setTrackColor)
    Q_PROPERTY(QColor handleColor READ handleColor WRITE setHandleColor)
    Q_PROPERTY(QColor markColor READ markColor WRITE setMarkColor)
    Q_PROPERTY(QColor fallbackColor READ fallbackColor WRITE setFallbackColor)
public:
    /// A mark drawn fully opaque lies within this many DPI of the slider's value.
    static constexpr int NearMark = 50;
    static constexpr int TRACK_HEIGHT = 24;

    explicit MarkedSlider(QWidget *parent = nullptr);

    /// The DPI values labelled over the track; none draws no marks.
    void setMarks(const QList<int> &marks);
    const QList<int> &marks() const { return m_marks; }
    /// The fill and handle border colour (an invalid colour takes the fallback colour).
    void setFillColor(const QColor &color);
    /// The colour the fill and the handle's border are drawn in now.
    QColor effectiveFillColor() const;
    /// 1 for a mark within NearMark of `value`, 0.8 for the others.
    static qreal markOpacity(int mark, int value);

    QColor trackColor() const { return m_track; }
    void setTrackColor(const QColor &color);
    QColor handleColor() const { return m_handle; }
    void setHandleColor(const QColor &color);
    QColor markColor() const { return m_mark; }
    void setMarkColor(const QColor &color);
    QColor fallbackColor() const { return m_fallback; }
    void setFallbackColor(const QColor &color);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QRectF trackRect() const;
    qreal xOf(int value) const;
    int valueAt(qreal x) const;
    void paintMarks(QPainter &painter, const QRectF &track) const;

    QList<int> m_marks;
    QColor m_fill;
    QColor m_track{Qt::lightGray};
    QColor m_handle{Qt::white};
    QColor m_mark{Qt::white};
    QColor m_fallback{Qt::blue};
};

} // namespace zt
