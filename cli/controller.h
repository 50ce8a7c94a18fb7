// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assets/asset_store.h"
#include "cli/cli_options.h"
#include "cli/messages.h"

#include <QFile>
#include <QObject>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace zt {
class DeviceLink;
class HidBackend;
class LanguageService;
class MouseDevice;
class SimulatedBackend;
class StateStore;
class Storage;
class TracingBackend;
struct OperationResult;
} // namespace zt

namespace zt::cli {

class Console;
struct CommandInfo;
class DeviceChoiceBackend;

/// Exit statuses of the tool.
inline constexpr int EXIT_OK = 0;
inline constexpr int EXIT_FAILED = 1; ///< the mouse or the data failed or refused
inline constexpr int EXIT_USAGE = 2;  ///< the command line is wrong

/// Runs one subcommand with the same libraries as the window: the device link over the
/// hardware or the simulated mouse, the per-user store, the language, and the state store
/// whose operations make every write. Every device wait is bounded by the link's time-outs.
class Controller : public QObject
{
    Q_OBJECT
public:
    Controller(CliOptions options, Console *console, QObject *parent = nullptr);
    ~Controller() override;

    /// Runs the subcommand and yields the exit status.
    QCoro::Task<int> run();

    // The subcommands, as the command table (commands()) runs them.
    QCoro::Task<int> cmdList();
    int cmdInfo();
    int cmdLanguage();
    int cmdActions();
    int cmdSettings();
    QCoro::Task<int> cmdSet();
    int cmdButtons();
    QCoro::Task<int> cmdAssign();
    QCoro::Task<int> cmdResetButtons();
    int cmdMacros();
    QCoro::Task<int> cmdMacroAdd();
    QCoro::Task<int> cmdMacroDelete();
    QCoro::Task<int> cmdFactoryReset();
    int cmdProfiles();
    int cmdProfileExport();
    int cmdProfileImport();
    QCoro::Task<int> cmdProfileSwitch();
    int cmdProfileCreate();
    int cmdProfileRename();
    int cmdProfileDelete();
    int cmdRules();
    int cmdRuleAdd();
    int cmdRuleDelete();
    int cmdRuleDefault();
    int cmdFirmware();
    QCoro::Task<int> cmdFirmwareUpdate();

private:
    /// Prints an operation's result: nothing and EXIT_OK when done; otherwise its message in
    /// the run's language (`refusal`, when given, words a refusal in the tool's own terms),
    /// with --json its kind and rule beside the error, and EXIT_FAILED.
    int report(const OperationResult &result, const std::optional<Message> &refusal = {});
    /// Prints the tool's message in the run's language and yields `status`.
    int fail(int status, const Message &message);
    /// The tool's message in the run's language.
    QString say(const Message &message) const;
    /// The run's language: the stored one, English before the store is open.
    QString language() const;
    /// Narrows the session to the mouse --device names; EXIT_OK or the status to end with.
    int chooseDevice();
    int setUpStorage();
    int setUpDevices();
    /// Opens the mouse through the session; EXIT_OK or the status to end with.
    QCoro::Task<int> openMouse();
    /// What a command needs of the opening's reads.
    enum class Answer
    {
        Values,          ///< the mouse's values
        OrRefusedValues, ///< an answer, even with values the program refuses (the factory reset)
    };
    /// EXIT_OK when the mouse answered the session's reads as `needed`, else an error status.
    int requireAnswer(Answer needed = Answer::Values);
    /// Prints what the opening did that the user must know (a configuration written to the
    /// mouse because an earlier write was not confirmed).
    void reportOpening();
    /// Prints that an edit changed only the store, when the configuration edited is not in use.
    void noteStoredOnly();
    /// Why the open mouse does not answer, with what to do about it.
    Message notAnswering() const;
    /// Parses a configuration position of the current list; nothing after a usage error.
    std::optional<int> profilePosition(const QString &text);
    /// An application of a rule as given: a relative path made absolute from the current folder.
    static QString ruleApplication(const QString &text);
    /// Parses a button slot 0..9; nothing after a usage error.
    std::optional<int> slot(const QString &text);
    QString tr(const QString &key) const;
    QString display(const QString &label) const;
    QString profileLabel(int position) const;
    MouseDevice *mouse() const;
    bool mouseIsSimulated() const;
    QString connectionLabel(int vendorId) const;
    QString deviceText() const;

    /// Sets up what `command` needs and runs its handler.
    QCoro::Task<int> dispatch(const CommandInfo &command);

    CliOptions m_options;
    Console *m_console;
    AssetStore m_assets;
    QFile m_traceFile;
    bool m_batteryReported = false;

    // Declared in the order of construction, so that each goes before what it uses.
    std::unique_ptr<Storage> m_storage;
    std::unique_ptr<LanguageService> m_language;
    std::unique_ptr<HidBackend> m_backend;
    SimulatedBackend *m_simulated = nullptr;
    std::unique_ptr<TracingBackend> m_tracing;
    std::unique_ptr<DeviceChoiceBackend> m_choice;
    std::unique_ptr<DeviceLink> m_link;
    std::unique_ptr<StateStore> m_store;
};

} // namespace zt::cli
