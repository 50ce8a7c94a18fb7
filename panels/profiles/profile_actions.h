// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/device_panels.h"
#include "ui/native_bridge.h"
#include "ui/toast.h"

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <qcoro/qcorotask.h>

class QWidget;

namespace zt {

class LanguageService;
class PageDocument;
class ResultPresenter;
class StateStore;
struct OperationResult;

/// The flows behind the configuration list's buttons and row menus: the create, rename and
/// delete dialogs, import from a chosen file and export to one, each with its toasts. Every
/// change goes through the page's StateStore; none of them writes to the mouse. The dialogs
/// belong to the list's page and go with it; the file dialogs are awaited, and nothing is read,
/// written or stored after an answer that came when the page had gone.
class ProfileActions : public QObject
{
    Q_OBJECT
public:
    /// The flows of the list `view` (dialogs open over its window, toasts through the page's
    /// presenter).
    ProfileActions(const PanelContext &context, QWidget *view);

    /// Opens the create dialog with an empty name; Confirm copies the configuration being
    /// edited under the name. Stored only, nothing is sent to the mouse.
    void create();
    /// Asks for a ".json" file through the native bridge and imports it, inactive, under its
    /// name or the first free "name(n)"; every outcome but an empty file has its toast.
    QCoro::Task<> importFile();
    /// Asks where to save the configuration at `position` (proposing its displayed name) and
    /// writes its configuration file there; a cancelled dialog reports nothing.
    QCoro::Task<> exportProfile(int position);
    /// Opens the rename dialog for the configuration at `position` with its stored name.
    void rename(int position);
    /// Refuses the active configuration with a toast; otherwise asks in the delete dialog and
    /// deletes the configuration at `position`.
    void remove(int position);
    /// Opens the dialog of the applications linked to the configuration at `position`; each
    /// change in it is one change of the stored list, none is sent to the mouse.
    void linkApplications(int position);

private:
    QString t(const QString &key) const;
    /// The file dialogs' one filter, named in the current language.
    FileFilter jsonFilter() const;
    void toast(ToastKind kind, const QString &text, ToastOptions options) const;
    void toast(ToastKind kind, const QString &title, const QString &description,
               ToastOptions options) const;
    void showDialog(QDialog *dialog);
    void reportNotStored(const QString &why) const;
    void confirmCreate(const QString &name);
    void confirmRename(int position, const QString &name);
    void confirmDelete(int position);
    /// Where the configuration of the open links dialog is now (another program may have
    /// changed the list); -1 when it has gone.
    int linkedPosition() const;
    void refreshLinks();
    void showLinkResult(const OperationResult &result);
    QCoro::Task<> linkChosenProgram();

    StateStore *m_store;
    PageDocument *m_document;
    LanguageService *m_language;
    const ResultPresenter *m_presenter;
    QWidget *m_view;
    QPointer<QDialog> m_dialog;
    QString m_linksId; ///< the identity of the configuration the links dialog shows
};

} // namespace zt
