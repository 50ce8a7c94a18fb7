// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assets/asset_store.h"

#include <QColor>
#include <QJsonObject>
#include <QMap>
#include <QPixmap>
#include <QWidget>

class QFrame;
#include <QMimeData>
class QPushButton;
class QTimer;

namespace zt {

class HotSpotLabel;
class LanguageService;
class StateStore;

/// The mouse picture box with one hot spot per drawn button slot: its label, two leader lines
/// and a dot on the picture, drawn in the accent colour for the selected slot. Hovering over
/// the label of a changed slot offers "Restore defaults" in a small pop-up below it. The box
/// follows the store's button table, layout and selection; it changes nothing itself and
/// reports the user's intent by its signals.
class MousePicture : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor lineColor READ lineColor WRITE setLineColor)
    Q_PROPERTY(QColor selectedColor READ selectedColor WRITE setSelectedColor)
public:
    /// The picture box's own size; the labels stand outside it, in the margins around it.
    static constexpr QSize BOX_SIZE{252, 476};

    MousePicture(StateStore *store, LanguageService *language, const AssetStore &assets,
                 QWidget *parent = nullptr);

    /// The label of slot `slot`; null for a slot that is not drawn.
    HotSpotLabel *hotSpot(int slot) const { return m_labels.value(slot); }
    /// Opens the pop-up under the label of `slot` when that slot does not hold its factory
    /// action (as hovering does); closes it otherwise.
    void offerRestore(int slot);

    QColor lineColor() const { return m_lineColor; }
    void setLineColor(const QColor &color);
    QColor selectedColor() const { return m_selectedColor; }
    void setSelectedColor(const QColor &color);

    QSize sizeHint() const override;

signals:
    /// The label of `slot` was clicked.
    void slotClicked(int slot);
    /// Function data was dropped on the label of `slot`.
    void slotDropped(int slot, const QMimeData *data);
    /// "Restore defaults" (or Delete on a label) was chosen for `slot`.
    void restoreRequested(int slot);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();
    void refresh();
    void placeLabel(HotSpotLabel *label);
    void step(int slot, int direction);
    QList<HotSpotLabel *> labelsTopDown() const;
    void closePopupUnlessHovered();
    QPoint boxOrigin() const;
    bool isChanged(int slot) const;

    StateStore *m_store;
    LanguageService *m_language;
    QPixmap m_picture;
    QMap<int, HotSpotLabel *> m_labels;
    QMap<int, QJsonObject> m_geometry;
    QFrame *m_popup = nullptr;
    QPushButton *m_restore = nullptr;
    QTimer *m_popupCloser = nullptr;
    int m_popupSlot = -1;
    QColor m_lineColor;
    QColor m_selectedColor;
};

} // namespace zt
