// SPDX-License-Identifier: GPL-3.0-or-later
#include "panels/profiles/profile_actions.h"

#include "i18n/language_service.h"
#include "panels/profiles/linked_applications_dialog.h"
#include "panels/profiles/profile_dialogs.h"
#include "state/state_store.h"
#include "ui/native_bridge.h"
#include "ui/page_document.h"
#include "ui/result_presenter.h"

#include <QLoggingCategory>

// Carries an intent from the configuration list through a dialog to the StateStore, then turns the
// OperationResult into a toast or an error line in the dialog. An opener such as create() or
// rename() builds the dialog and gives it to showDialog(), which records it in m_dialog; the
// confirm steps of create and rename cast m_dialog back to reach it. Import, export and the choice
// of a program are coroutines that wait for a file dialog and test QPointer guards before they
// touch members again. The links dialog follows its configuration by the identity in m_linksId,
// since positions can shift while it is open.
Q_LOGGING_CATEGORY(lcProfileList, "zt.ui.profiles")

namespace zt {

namespace {

using std::chrono::milliseconds;

// The toasts of the configuration list: kind is given where shown; duration, close control
// and the 60 px offset below the header are these.
constexpr ToastOptions CREATE_SUCCESS{milliseconds(3000), true, true};
constexpr ToastOptions IMPORT_RESULT{milliseconds(3000), true, true};
constexpr ToastOptions EXPORT_SUCCESS{milliseconds(3000), false, true};
constexpr ToastOptions EXPORT_FAIL{milliseconds(5000), false, true};
constexpr ToastOptions NO_ALLOW_DEL{milliseconds(2000), false, true};
constexpr ToastOptions RENAMED_OR_DELETED{milliseconds(2000), true, false};
// A store that refuses to keep a change: long enough to read its reason.
constexpr ToastOptions NOT_STORED{milliseconds(5000), true, true};

/// The files a program may be in: any file where programs have no extension of their own.
QList<FileFilter> programFilters(const QString &name)
{
#ifdef Q_OS_WIN
    return {{name, {QStringLiteral("exe")}}};
#else
    // `name` is used in the Windows branch alone; without this the other builds would warn about
    // the parameter. The empty list means no filter is asked for.
    Q_UNUSED(name)
    return {};
#endif
}

} // namespace

// `view` is both the QObject parent and the parent of the dialogs, so they go together with the
// list. Without a document there is no language service either, and t() then returns the keys
// themselves.
ProfileActions::ProfileActions(const PanelContext &context, QWidget *view)
    : QObject(view), m_store(context.store), m_document(context.document),
      m_language(context.document ? context.document->language() : nullptr),
      m_presenter(context.presenter), m_view(view)
{
}

void ProfileActions::create()
{
    // The rule captures the store pointer by value, because the dialog calls it long after
    // create() has returned. It asks for the profile list on each call, so a name is judged
    // against the list as it is then.
    const auto rule = [store = m_store](const QString &name) {
        return store->profile()->createNameError(name);
    };
    auto *dialog =
        new ProfileNameDialog(ProfileNameDialog::Mode::Create, m_language, rule, QString(), m_view);
    // The dialog only announces the name and stays open; confirmCreate() decides whether it
    // closes.
    connect(dialog, &ProfileNameDialog::confirmed, this, &ProfileActions::confirmCreate);
    showDialog(dialog);
}

void ProfileActions::confirmCreate(const QString &name)
{
    auto *dialog = qobject_cast<ProfileNameDialog *>(m_dialog);
    const OperationResult created = m_store->createProfile(name);
    // Tested before the general failure because the reason is in `detail`, not in `messageKey`.
    // The dialog stays open, so the typed name is kept for another try.
    if (created.is(OperationResult::Kind::NotStored)) {
        reportNotStored(created.detail);
        return;
    }
    if (!created.ok()) {
        if (dialog)
            dialog->showError(created.messageKey);
        return;
    }
    toast(ToastKind::Success, t(QStringLiteral("createSuccess")), CREATE_SUCCESS);
    if (dialog)
        dialog->accept();
}

QCoro::Task<> ProfileActions::importFile()
{
    NativeBridge *bridge = m_document ? m_document->bridge() : nullptr;
    if (!bridge)
        co_return;
    // The coroutine can resume after this object was destroyed. The guard lives in the coroutine's
    // own frame, so it can still be asked then, while a member could not.
    QPointer<ProfileActions> self(this);
    auto asking = bridge->openFileDialog(m_view, {{jsonFilter()}, {}});
    const std::optional<QString> path = co_await asking;
    // The list, and the page with its store, may have gone with the mouse meanwhile.
    if (!self || !path)
        co_return;
    // Translated after the wait, so a language change made while the file dialog was open is
    // respected.
    const QString importFail = t(QStringLiteral("importFail"));
    QString error;
    // One byte past the limit, so that the import sees that the file is too large.
    const std::optional<QByteArray> text =
        bridge->readFile(*path, ProfileStore::MaxImportSize + 1, &error);
    if (!text) {
        qCWarning(lcProfileList).noquote() << "import: cannot read" << *path << error;
        toast(ToastKind::Error, importFail,
              error.isEmpty() ? t(QStringLiteral("failTypeError")) : error, IMPORT_RESULT);
        co_return;
    }
    QString name;
    QStringList warnings;
    const OperationResult imported = m_store->importProfile(*text, &name, &warnings);
    // Warnings do not make an import fail: they go to the log, and the user sees the plain success
    // toast.
    if (imported.ok()) {
        for (const QString &warning : std::as_const(warnings))
            qCInfo(lcProfileList).noquote() << "import:" << warning;
        toast(ToastKind::Success, t(QStringLiteral("importSuccess")), IMPORT_RESULT);
        co_return;
    }
    // The store's own reason becomes the second line, and the toast stays 5 s instead of the 3 s
    // of the other import results.
    if (imported.is(OperationResult::Kind::NotStored)) {
        toast(ToastKind::Error, importFail, imported.detail, NOT_STORED);
        co_return;
    }
    if (imported.broke(QStringLiteral("emptyFile")))
        co_return;
    // This message stands alone as the toast's text, without the general "importFail" title above
    // it.
    if (imported.broke(QStringLiteral("errorType"))) {
        toast(ToastKind::Error, t(imported.messageKey), IMPORT_RESULT);
        co_return;
    }
    // The reason names the member and the rule, as the command-line tool says it.
    if (imported.broke(QStringLiteral("failTypeError"))) {
        qCWarning(lcProfileList).noquote() << "import refused:" << imported.detail;
        // With an empty detail the code falls through to the last toast, which explains the
        // failure by its message key instead.
        if (!imported.detail.isEmpty()) {
            toast(ToastKind::Error, importFail, imported.detail, IMPORT_RESULT);
            co_return;
        }
    }
    toast(ToastKind::Error, importFail, t(imported.messageKey), IMPORT_RESULT);
}

QCoro::Task<> ProfileActions::exportProfile(int position)
{
    NativeBridge *bridge = m_document ? m_document->bridge() : nullptr;
    // The text is taken before the file dialog opens, so the file holds the configuration as it
    // was when export was asked for, whatever changes during the wait. An empty text is treated as
    // a failed export.
    const QByteArray text = m_store->exportProfile(position);
    const QString fail = t(QStringLiteral("exportFail"));
    if (!bridge || text.isEmpty()) {
        toast(ToastKind::Error, fail, fail, EXPORT_FAIL);
        co_return;
    }
    QPointer<ProfileActions> self(this);
    auto asking =
        bridge->saveFileDialog(m_view, {{jsonFilter()}, m_store->exportFileName(position)});
    const std::optional<QString> path = co_await asking;
    // Nothing is written for a page that went with the mouse while the dialog was open.
    if (!self || !path)
        co_return;
    QString error;
    if (!bridge->writeTextFile(*path, QString::fromUtf8(text), &error)) {
        qCWarning(lcProfileList).noquote() << "export: cannot write" << *path << error;
        toast(ToastKind::Error, fail, error.isEmpty() ? fail : error, EXPORT_FAIL);
        co_return;
    }
    const QString title = t(QStringLiteral("exportSuccess"));
    // A message that ignores the "path" argument comes out equal to the title, and the toast then
    // shows the bare path as its second line. The same happens without a language service, where
    // both are the key.
    const QString described =
        m_language ? m_language->t(QStringLiteral("exportSuccess"), {{"path", *path}}) : title;
    // The tables' message takes no path; then the path itself tells where the file went.
    toast(ToastKind::Success, title, described == title ? *path : described, EXPORT_SUCCESS);
}

void ProfileActions::rename(int position)
{
    const QList<Profile> &list = m_store->profile()->profiles();
    // Position 0 is refused here and in remove(), so in a list of three only 1 and 2 can be
    // renamed. A position outside the list is ignored without a message.
    if (position <= 0 || position >= list.size())
        return;
    const auto rule = [store = m_store, position](const QString &name) {
        return store->profile()->renameNameError(position, name);
    };
    auto *dialog = new ProfileNameDialog(ProfileNameDialog::Mode::Rename, m_language, rule,
                                         list.at(position).name, m_view);
    connect(dialog, &ProfileNameDialog::confirmed, this,
            [this, position](const QString &name) { confirmRename(position, name); });
    showDialog(dialog);
}

void ProfileActions::confirmRename(int position, const QString &name)
{
    auto *dialog = qobject_cast<ProfileNameDialog *>(m_dialog);
    const OperationResult renamed = m_store->renameProfile(position, name);
    // As in confirmCreate(), a change that was not stored is reported by toast and leaves the
    // dialog open; other refusals appear in the dialog beside the name.
    if (renamed.is(OperationResult::Kind::NotStored)) {
        reportNotStored(renamed.detail);
        return;
    }
    if (!renamed.ok()) {
        if (dialog)
            dialog->showError(renamed.messageKey);
        return;
    }
    if (dialog)
        dialog->accept();
    toast(ToastKind::Success, t(QStringLiteral("succeededRename")), RENAMED_OR_DELETED);
}

void ProfileActions::remove(int position)
{
    const QList<Profile> &list = m_store->profile()->profiles();
    if (position <= 0 || position >= list.size())
        return;
    // Checked before asking, so that nobody confirms a deletion that is refused anyway. The store
    // can still answer "inUse" after the dialog, which confirmDelete() reports with the same toast
    // options.
    if (list.at(position).active) {
        toast(ToastKind::Error, t(QStringLiteral("noAllowDel")), NO_ALLOW_DEL);
        return;
    }
    auto *dialog = new ProfileDeleteDialog(m_language, list.at(position).name, m_view);
    // Only the Delete button accepts the dialog. Cancel, the close button and a replacement by
    // showDialog() end in a rejection, which deletes nothing.
    connect(dialog, &QDialog::accepted, this, [this, position] { confirmDelete(position); });
    showDialog(dialog);
}

void ProfileActions::confirmDelete(int position)
{
    const OperationResult deleted = m_store->deleteProfile(position);
    if (deleted.ok()) {
        toast(ToastKind::Success, t(QStringLiteral("deleteSuccess")), RENAMED_OR_DELETED);
    } else if (deleted.broke(QStringLiteral("inUse"))) {
        toast(ToastKind::Error, t(deleted.messageKey), NO_ALLOW_DEL);
    } else if (deleted.is(OperationResult::Kind::NotStored)) {
        reportNotStored(deleted.detail);
    } else {
        // The list changed under the dialog (another program): nothing to delete there.
        qCInfo(lcProfileList) << "delete: position" << position << "is no longer there";
    }
}

void ProfileActions::linkApplications(int position)
{
    const QList<Profile> &list = m_store->profile()->profiles();
    // Unlike rename() and remove(), position 0 is allowed: the first configuration can have linked
    // applications too.
    if (position < 0 || position >= list.size())
        return;
    NativeBridge *bridge = m_document ? m_document->bridge() : nullptr;
    // Without the shell nothing tells the application in front.
    auto *dialog = new LinkedApplicationsDialog(
        m_language, m_store->profileDisplayName(position),
        bridge ? bridge->runningApplications() : QList<RunningApplication>(),
        bridge ? bridge->followUnavailableKey() : QStringLiteral("followUnavailable"), m_view);
    // The identity is kept because a position can go stale. If the configuration at 3 moves to 2
    // when an earlier one is deleted, linkedPosition() returns 2 and the next link still reaches
    // the right one.
    m_linksId = list.at(position).id;
    connect(dialog, &LinkedApplicationsDialog::addRequested, this,
            [this](const QString &application) {
                if (const int at = linkedPosition(); at >= 0)
                    showLinkResult(m_store->linkApplication(at, application));
            });
    connect(dialog, &LinkedApplicationsDialog::chooseRequested, this,
            [this] { linkChosenProgram(); }); // not awaited: the dialog shows its outcome
    connect(dialog, &LinkedApplicationsDialog::removeRequested, this,
            [this](const QString &application) {
                // Unlinking needs no position: the application's text alone tells the store which
                // link to drop.
                showLinkResult(m_store->unlinkApplication(application));
            });
    // Clearing the check passes -1 in place of a position, so no configuration is named for
    // applications without a link.
    connect(dialog, &LinkedApplicationsDialog::followDefaultToggled, this, [this](bool checked) {
        if (const int at = linkedPosition(); at >= 0)
            showLinkResult(m_store->setFollowDefault(checked ? at : -1));
    });
    // The receiver is this object, not the dialog, so the connection outlasts each dialog.
    // UniqueConnection keeps repeated openings from adding further copies, which would refresh
    // several times per change.
    connect(m_store->profile(), &ProfileStore::profilesChanged, this, &ProfileActions::refreshLinks,
            Qt::UniqueConnection);
    showDialog(dialog);
    // Must follow showDialog(), because refreshLinks() finds the dialog through m_dialog. This
    // call fills the list for the first time; later ones come from profilesChanged.
    refreshLinks();
}

int ProfileActions::linkedPosition() const
{
    return ProfileStore::find(m_store->profile()->profiles(), m_linksId);
}

void ProfileActions::refreshLinks()
{
    // The cast gives null when no dialog is open or when it is another kind, such as the rename
    // dialog, so a list change then does nothing here.
    auto *dialog = qobject_cast<LinkedApplicationsDialog *>(m_dialog);
    if (!dialog)
        return;
    const int at = linkedPosition();
    if (at < 0) {
        // Another program deleted the configuration: there is nothing left to link to.
        dialog->close();
        return;
    }
    const Profile &profile = m_store->profile()->profiles().at(at);
    dialog->setLinks(profile.applications, profile.followDefault);
}

void ProfileActions::showLinkResult(const OperationResult &result)
{
    auto *dialog = qobject_cast<LinkedApplicationsDialog *>(m_dialog);
    if (result.is(OperationResult::Kind::NotStored)) {
        reportNotStored(result.detail);
        return;
    }
    // A success passes an empty key, which clears the error left by an earlier refusal.
    if (dialog)
        dialog->showError(result.ok() ? QString() : result.messageKey, result.messageArgs);
}

QCoro::Task<> ProfileActions::linkChosenProgram()
{
    NativeBridge *bridge = m_document ? m_document->bridge() : nullptr;
    // Remembers the very dialog that asked. A choice that arrives after it was destroyed is
    // dropped, even if another dialog has taken its place in m_dialog.
    QPointer<QDialog> dialog = m_dialog;
    if (!bridge || !dialog)
        co_return;
    QPointer<ProfileActions> self(this);
    auto asking = bridge->openFileDialog(
        dialog, {programFilters(t(QStringLiteral("linkedAppsProgram"))), {}});
    const std::optional<QString> path = co_await asking;
    // The links dialog, and the page with its store, may have gone meanwhile.
    if (!self || !dialog || !path)
        co_return;
    if (const int at = linkedPosition(); at >= 0)
        showLinkResult(m_store->linkApplication(at, *path));
}

QString ProfileActions::t(const QString &key) const
{
    return m_language ? m_language->t(key) : key;
}

FileFilter ProfileActions::jsonFilter() const
{
    return {t(QStringLiteral("jsonFiles")), {QStringLiteral("json")}};
}

void ProfileActions::toast(ToastKind kind, const QString &text, ToastOptions options) const
{
    m_presenter->show(kind, text, options);
}

void ProfileActions::toast(ToastKind kind, const QString &title, const QString &description,
                           ToastOptions options) const
{
    // Title and description travel as one text, with the first line break between them.
    toast(kind, title + QLatin1Char('\n') + description, options);
}

void ProfileActions::showDialog(QDialog *dialog)
{
    // One dialog is open at a time. The old one is closed while m_dialog still points to it, and
    // the QPointer becomes null by itself when a dialog is deleted.
    if (m_dialog)
        m_dialog->close();
    m_dialog = dialog;
    // open() returns at once, so outcomes arrive through signals; callers connect those before
    // they come here.
    dialog->open();
}

void ProfileActions::reportNotStored(const QString &why) const
{
    qCWarning(lcProfileList).noquote() << "the store refused the change:" << why;
    toast(ToastKind::Error, why, NOT_STORED);
}

} // namespace zt
