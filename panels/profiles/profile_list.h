// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QPushButton;
class QVBoxLayout;

namespace zt {

class DevicePanels;

class LanguageService;
class ProfileActions;
class ResultPresenter;
class ProfileRow;
class StateStore;
struct PanelContext;

/// The side panel's configuration list: "Create" and "Import" (disabled while six exist) above
/// one row per configuration of the page's store. It follows the stored list (also changes by
/// another program), renames earlier on-board names to "onboardConfig" when the list is first
/// shown and at every language change, and switches the mouse to a clicked configuration.
class ProfileList : public QWidget
{
    Q_OBJECT
public:
    static constexpr int BUTTON_WIDTH = 96;
    static constexpr int BUTTON_HEIGHT = 40;

    ProfileList(const PanelContext &context, QWidget *parent = nullptr);

    /// Whether a switch runs (row clicks are ignored until it ends).
    bool isSwitching() const { return m_switching; }

    /// Switches to the configuration at `position` as a click on its row does: nothing while a
    /// switch runs or for the active one; otherwise the store's switchProfile, which writes the
    /// configuration to the mouse and is waited for. A failed switch is silent, but a store
    /// that refuses it is reported.
    QCoro::Task<> switchTo(int position);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    void retranslate();
    void normalizeIfNew();
    void matchRowCount(qsizetype count);
    ProfileRow *makeRow(int position);
    void moveFocus(ProfileRow *from, int step);

    StateStore *m_store;
    LanguageService *m_language;
    const ResultPresenter *m_presenter;
    ProfileActions *m_actions;
    QPushButton *m_create;
    QPushButton *m_import;
    QVBoxLayout *m_rowLayout;
    QList<ProfileRow *> m_rows;
    QString m_normalizedKey;
    bool m_normalized = false;
    bool m_switching = false;
};

/// Registers the configuration list as the content of the device page's side panel.
void registerProfileList(DevicePanels &panels);

} // namespace zt
