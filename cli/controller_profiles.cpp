// The configuration subcommands: the list's own operations, with the name rules and the
// messages of the window's configuration list.

#include "cli/console.h"
#include "cli/controller.h"
#include "i18n/language_service.h"
#include "state/state_store.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSaveFile>

namespace zt::cli {

int Controller::cmdProfiles()
{
    ProfileStore *store = m_store->profile();
    // As the window's list does when it is first shown.
    store->normalizeOnboardNames();
    const QList<Profile> &list = store->profiles();
    const int editing = m_store->profileIndex();
    if (m_console->json()) {
        QJsonArray rows;
        for (int i = 0; i < list.size(); ++i)
            rows.append(QJsonObject{{QStringLiteral("position"), i},
                                    {QStringLiteral("name"), list.at(i).name},
                                    {QStringLiteral("displayName"), profileLabel(i)},
                                    {QStringLiteral("active"), list.at(i).active},
                                    {QStringLiteral("editing"), i == editing}});
        m_console->document(QJsonObject{{QStringLiteral("deviceName"), m_store->deviceName()},
                                        {QStringLiteral("profileIndex"), editing},
                                        {QStringLiteral("profiles"), rows}});
        return EXIT_OK;
    }
    m_console->line(QStringLiteral("    N  NAME"));
    for (int i = 0; i < list.size(); ++i)
        m_console->line(QStringLiteral("%1%2  %3  %4")
                            .arg(list.at(i).active ? QLatin1Char('*') : QLatin1Char(' '))
                            .arg(i == editing ? QLatin1Char('>') : QLatin1Char(' '))
                            .arg(i)
                            .arg(profileLabel(i)));
    m_console->line(QStringLiteral("\n* in use   > edited by this run (--profile)   %1 of %2 "
                                   "configurations")
                        .arg(list.size())
                        .arg(ProfileStore::MaxProfiles));
    return EXIT_OK;
}

int Controller::cmdProfileExport()
{
    const auto n = profilePosition(m_options.arguments.at(0));
    if (!n)
        return EXIT_USAGE;
    const QString path = m_options.arguments.at(1);
    const QByteArray text = m_store->profile()->exportProfile(*n, m_store->deviceName());
    if (path == QLatin1String("-")) {
        m_console->raw(text + '\n');
        return EXIT_OK;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        return fail(EXIT_FAILED, QStringLiteral("%1 (%2: %3)")
                                     .arg(tr(QStringLiteral("exportFail")),
                                          QDir::toNativeSeparators(path), file.errorString()));
    if (m_console->json())
        m_console->document(QJsonObject{{QStringLiteral("position"), *n},
                                        {QStringLiteral("path"), QDir::toNativeSeparators(path)}});
    else
        m_console->line(QStringLiteral("Exported configuration %1 (%2) to %3.")
                            .arg(*n)
                            .arg(profileLabel(*n), QDir::toNativeSeparators(path)));
    return EXIT_OK;
}

int Controller::cmdProfileImport()
{
    const QString path = m_options.arguments.at(0);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(EXIT_FAILED, QStringLiteral("cannot read %1: %2")
                                     .arg(QDir::toNativeSeparators(path), file.errorString()));
    // One byte more than the limit tells a file that is too large from one that just fits.
    const QByteArray text = file.read(ProfileStore::MaxImportSize + 1);
    QString name;
    const auto result = m_store->profile()->importProfile(text, &name);
    const QString failType = tr(QStringLiteral("importFail")) + QStringLiteral(": ") +
                             tr(QStringLiteral("failTypeError"));
    switch (result) {
    case ProfileStore::ImportResult::Imported:
        break;
    case ProfileStore::ImportResult::EmptyFile:
        return fail(EXIT_FAILED, QStringLiteral("%1 is empty; nothing imported").arg(path));
    case ProfileStore::ImportResult::ErrorType:
        return fail(EXIT_FAILED, QStringLiteral("%1 (%2 is no configuration file: it needs "
                                                "deviceModel and profileData)")
                                     .arg(tr(QStringLiteral("errorType")), path));
    case ProfileStore::ImportResult::MaxLimit:
        return fail(EXIT_FAILED,
                    QStringLiteral("%1: %2 (a device keeps at most %3 "
                                   "configurations)")
                        .arg(tr(QStringLiteral("importFail")), tr(QStringLiteral("maxLimit")))
                        .arg(ProfileStore::MaxProfiles));
    case ProfileStore::ImportResult::FailTypeError: {
        QString why;
        QJsonParseError parseError{};
        if (text.size() > ProfileStore::MaxImportSize)
            why = QStringLiteral("larger than 1 MiB");
        else if (QJsonDocument::fromJson(text, &parseError);
                 parseError.error != QJsonParseError::NoError)
            why = QStringLiteral("not valid JSON: %1 at byte %2")
                      .arg(parseError.errorString())
                      .arg(parseError.offset);
        else
            why = QStringLiteral("its configuration lacks the buttons or the settings");
        return fail(EXIT_FAILED, QStringLiteral("%1 (%2 is %3)").arg(failType, path, why));
    }
    }
    const int position = int(m_store->profile()->profiles().size()) - 1;
    if (m_console->json())
        m_console->document(
            QJsonObject{{QStringLiteral("position"), position}, {QStringLiteral("name"), name}});
    else
        m_console->line(QStringLiteral("%1: configuration %2 (%3).")
                            .arg(tr(QStringLiteral("importSuccess")))
                            .arg(position)
                            .arg(display(name)));
    return EXIT_OK;
}

QCoro::Task<int> Controller::cmdProfileSwitch()
{
    const auto n = profilePosition(m_options.arguments.at(0));
    if (!n)
        co_return EXIT_USAGE;
    const Profile profile = m_store->profile()->profiles().at(*n);
    if (profile.active) {
        m_console->line(QStringLiteral("Configuration %1 (%2) is already in use; nothing written.")
                            .arg(*n)
                            .arg(profileLabel(*n)));
        if (m_console->json())
            m_console->document(
                QJsonObject{{QStringLiteral("position"), *n}, {QStringLiteral("written"), false}});
        co_return EXIT_OK;
    }
    if (const int status = requireAnswer(); status != EXIT_OK)
        co_return status;
    m_store->setProfileIndex(*n);
    m_store->profile()->activeProfile(*n);
    co_await m_store->loadCustomProfile(profile);
    if (m_console->json())
        m_console->document(
            QJsonObject{{QStringLiteral("position"), *n}, {QStringLiteral("written"), true}});
    else
        m_console->line(QStringLiteral("Configuration %1 (%2) is in use and written to the mouse.")
                            .arg(*n)
                            .arg(profileLabel(*n)));
    co_return EXIT_OK;
}

int Controller::cmdProfileCreate()
{
    ProfileStore *store = m_store->profile();
    const QString name = m_options.arguments.at(0);
    if (store->profiles().size() >= ProfileStore::MaxProfiles)
        return fail(EXIT_FAILED, QStringLiteral("%1 (a device keeps at most %2 configurations; "
                                                "delete one first)")
                                     .arg(tr(QStringLiteral("maxLimit")))
                                     .arg(ProfileStore::MaxProfiles));
    if (const QString rule = store->createNameError(name); !rule.isEmpty())
        return fail(EXIT_FAILED, tr(rule));
    store->createProfile(name, m_store->profileIndex());
    const int position = int(store->profiles().size()) - 1;
    if (m_console->json())
        m_console->document(QJsonObject{{QStringLiteral("position"), position},
                                        {QStringLiteral("name"), name},
                                        {QStringLiteral("source"), m_store->profileIndex()}});
    else
        m_console->line(QStringLiteral("%1: configuration %2 (%3), a copy of configuration %4.")
                            .arg(tr(QStringLiteral("createSuccess")))
                            .arg(position)
                            .arg(name)
                            .arg(m_store->profileIndex()));
    return EXIT_OK;
}

int Controller::cmdProfileRename()
{
    const auto n = profilePosition(m_options.arguments.at(0));
    if (!n)
        return EXIT_USAGE;
    if (*n == 0)
        return fail(EXIT_FAILED,
                    QStringLiteral("the on-board configuration (0) cannot be renamed"));
    ProfileStore *store = m_store->profile();
    const QString name = m_options.arguments.at(1);
    if (const QString rule = store->renameNameError(*n, name); !rule.isEmpty())
        return fail(EXIT_FAILED, tr(rule));
    store->renameProfile(*n, name);
    if (m_console->json())
        m_console->document(
            QJsonObject{{QStringLiteral("position"), *n}, {QStringLiteral("name"), name}});
    else
        m_console->line(QStringLiteral("%1: configuration %2 is now %3.")
                            .arg(tr(QStringLiteral("succeededRename")))
                            .arg(*n)
                            .arg(name));
    return EXIT_OK;
}

int Controller::cmdProfileDelete()
{
    const auto n = profilePosition(m_options.arguments.at(0));
    if (!n)
        return EXIT_USAGE;
    ProfileStore *store = m_store->profile();
    if (*n == 0)
        return fail(EXIT_FAILED,
                    QStringLiteral("the on-board configuration (0) cannot be deleted"));
    if (store->profiles().at(*n).active)
        return fail(EXIT_FAILED, QStringLiteral("%1 (switch to another configuration first)")
                                     .arg(tr(QStringLiteral("noAllowDel"))));
    const QString label = profileLabel(*n);
    store->delProfile(*n);
    if (m_console->json())
        m_console->document(
            QJsonObject{{QStringLiteral("position"), *n}, {QStringLiteral("name"), label}});
    else
        m_console->line(QStringLiteral("%1: configuration %2 (%3).")
                            .arg(tr(QStringLiteral("deleteSuccess")))
                            .arg(*n)
                            .arg(label));
    return EXIT_OK;
}

} // namespace zt::cli
