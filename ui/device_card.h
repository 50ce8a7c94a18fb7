// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QPixmap>
#include <QVariantAnimation>

class QLabel;

namespace zt {

/// One device of the home page: its product name (or "未知设备" when it has none) over the
/// product picture. The card rises under the pointer and glows; a click on a named card, or
/// Enter or Space while it has the focus, asks for its device page. It is a button to screen
/// readers, named after the product; the arrow keys ask the page to move the focus along.
class DeviceCard : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int WIDTH = 240;
    static constexpr int PADDING = 24;
    static constexpr int PICTURE_WIDTH = 160;
    static constexpr int NAME_HEIGHT = 30;
    static constexpr int GAP = 12;
    /// How far the card rises under the pointer.
    static constexpr int RISE = 5;
    /// The text shown for a device without a product name.
    static inline const QString UNKNOWN_NAME = QStringLiteral("未知设备");

    /// A card sized for a product picture of `pictureSize` (device-independent pixels; a
    /// square when empty), which shows once setPicture gives it.
    DeviceCard(const QString &productName, const QSizeF &pictureSize, QWidget *parent = nullptr);
    DeviceCard(const QString &productName, const QPixmap &picture, QWidget *parent = nullptr);

    /// Shows the product picture, scaled to the card's width.
    void setPicture(const QPixmap &picture);
    bool hasPicture() const;

    QString productName() const { return m_productName; }
    /// The text the card shows as its title.
    QString title() const;
    /// Whether a click opens the device (only a card with a name does).
    bool isOpenable() const { return !m_productName.isEmpty(); }
    /// How far the card has risen now (0 to RISE).
    qreal rise() const { return m_rise; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    /// A named card was clicked.
    void openRequested(const QString &productName);
    /// An arrow key was pressed on the card: the page moves the focus to a neighbour.
    void arrowPressed(Qt::Key key);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void animateRise(qreal target);
    void placeContent();
    QRectF bodyRect() const;

    QString m_productName;
    QLabel *m_name = nullptr;
    QLabel *m_picture = nullptr;
    int m_pictureHeight = 0;
    qreal m_rise = 0;
    bool m_hovered = false;
    QVariantAnimation m_riseAnimation;
};

} // namespace zt
