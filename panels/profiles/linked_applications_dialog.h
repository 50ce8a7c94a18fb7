// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "focus/foreground_watcher.h"
#include "panels/profiles/profile_dialogs.h"
#include "state/linked_application.h"

#include <QVariantMap>

class QCheckBox;
class QComboBox;
class QListWidget;

namespace zt {

/// The applications linked to one configuration: their list (the icon where a running
/// application shows one, the name, the path below it and as tooltip), Remove, a choice of the
/// applications running now with Add, "Choose a program…", and the check that makes the
/// configuration the one for applications without a link. Where the desktop does not tell the
/// application in front, a note says so above; the links can still be edited. It shows what it
/// is given and forwards every intent; the caller makes the change and shows a refusal with
/// showError.
class LinkedApplicationsDialog : public ProfileDialogFrame
{
    Q_OBJECT
public:
    /// `unavailableKey`: why following does not work on this desktop (a message key), or empty.
    LinkedApplicationsDialog(LanguageService *language, const QString &profileName,
                             QList<RunningApplication> running, const QString &unavailableKey,
                             QWidget *parent);

    /// What the configuration links now, and whether it is the one for applications without a
    /// link.
    void setLinks(const QList<LinkedApplication> &applications, bool followDefault);
    /// Shows the message of `key` with `args` under the controls (empty: no error).
    void showError(const QString &key, const QVariantMap &args = {});
    /// The texts of the linked applications, in list order.
    QStringList linked() const { return m_linked; }

signals:
    /// Link `application` (a path, or a name where the desktop gives no path).
    void addRequested(const QString &application);
    /// Ask for a program's file and link it.
    void chooseRequested();
    void removeRequested(const QString &application);
    void followDefaultToggled(bool checked);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void retranslate();
    void fillRunning();
    void removeSelected();
    QIcon iconOf(const LinkedApplication &application) const;
    QString t(const QString &key, const QVariantMap &args = {}) const;

    LanguageService *m_language;
    QString m_profileName;
    QList<RunningApplication> m_running;
    QString m_unavailableKey;
    QStringList m_linked;
    QString m_errorKey;
    QVariantMap m_errorArgs;
    QLabel *m_intro;
    QLabel *m_unavailable;
    QListWidget *m_list;
    QLabel *m_empty;
    QPushButton *m_remove;
    QComboBox *m_runningBox;
    QPushButton *m_add;
    QPushButton *m_choose;
    QCheckBox *m_followDefault;
    QLabel *m_error;
    QPushButton *m_done;
};

} // namespace zt
