// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/tab_key.h"

#include <QAbstractButton>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <functional>

class QHBoxLayout;
class QStackedWidget;

namespace zt {

class AssetStore;

/// One tab of the device page: its key, its label's message key and its icon.
struct TabInfo
{
    TabKey key;
    QString labelKey;
    QString icon;
};

/// One tab of the tab row: a line icon left of a bold label, both turning the accent colour
/// with a 2 px line under them while selected, and framed by the focus ring while it has the
/// keyboard's focus. The arrow keys, Home and End ask the frame for another tab.
class TabButton : public QAbstractButton
{
    Q_OBJECT
public:
    TabButton(const TabInfo &tab, const AssetStore &assets, QWidget *parent = nullptr);

    TabKey key() const { return m_key; }
    QSize sizeHint() const override;

signals:
    /// An arrow key, Home or End was pressed: the frame selects the tab it leads to.
    void navigationKeyPressed(Qt::Key key);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    TabKey m_key;
    QPixmap m_icon;
    QPixmap m_selectedIcon;
};

/// The device page's tab frame: the row of four tabs with a status area at its right end, and
/// under it the four panels, all made at once; only the selected one is visible, the others
/// keep their state while hidden. The row is one stop of the Tab key, the selected tab; the
/// arrow keys then go along the row, selecting as they go, as the page's Ctrl+Tab does.
class TabFrame : public QWidget
{
    Q_OBJECT
public:
    static constexpr int ROW_HEIGHT = 48;

    /// The four tabs, in their order, for every device.
    static const QList<TabInfo> &tabs();

    explicit TabFrame(const AssetStore &assets, QWidget *parent = nullptr);

    /// Shows every label in the language of `translate` (a message key lookup).
    void setLabels(const std::function<QString(const QString &)> &translate);
    /// Puts a widget at the right end of the tab row (the page's status area).
    void setStatusWidget(QWidget *widget);

    /// The selected tab's key.
    TabKey currentKey() const;
    /// Selects a tab without telling anyone (the page opens on the first tab).
    void select(TabKey key);
    /// Selects the tab `delta` places on (wrapping around), as a click on it would, and gives
    /// it the keyboard's focus.
    void step(int delta);
    /// The panel of a tab (an empty area until a panel is put in).
    QWidget *panel(TabKey key) const;
    /// Replaces the panel of a tab; the frame owns it.
    void setPanel(TabKey key, QWidget *panel);
    TabButton *tabButton(TabKey key) const;

signals:
    /// The user clicked a tab; it is selected already.
    void tabClicked(zt::TabKey key);

private:
    static int indexOf(TabKey key);
    void navigate(TabButton *from, Qt::Key key);
    void stepFrom(int index, int delta);
    void activate(int index);

    QList<TabButton *> m_buttons;
    QHBoxLayout *m_row = nullptr;
    QStackedWidget *m_panels = nullptr;
};

} // namespace zt
