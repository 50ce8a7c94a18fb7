// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/commands.h"

#include "cli/controller.h"

#include <QStringList>
#include <algorithm>

namespace zt::cli {

namespace {

// Every text of the help is the tool's own and stays English.
using Needs = CommandInfo::Needs;

const QList<CommandInfo> COMMANDS = {
    {"list", "", 0, 0, "Mouse", "List the mice that are connected (cable and receiver)",
     "Lists every connected ZT460RX, by cable and through its receiver, the cable first: its\n"
     "position N, product name, connection mode, vendor ID, product ID and device path.\n"
     "--device takes the position, the path or the product name. With --json, connectMode is\n"
     "cable or receiver. Does not open the mouse.",
     Needs::Devices, &Controller::cmdList, nullptr},
    {"info", "", 0, 0, "Mouse",
     "Show status, device text, firmware version, connection mode, battery",
     "Opens the mouse and shows its connection status, the device text it reports, its\n"
     "firmware version, the connection mode (wired or 2.4G) and the battery state. The mouse\n"
     "sends its battery level on its own, so it may not have been reported yet. Exits with 1\n"
     "when the mouse does not answer (a receiver whose mouse is off). With --json,\n"
     "connectMode is cable or receiver.",
     Needs::Mouse, nullptr, &Controller::cmdInfo},
    {"settings", "", 0, 0, "Settings", "Show the settings record (DPI stages, report rate, ...)",
     "Shows the mouse's settings record, one member per line with its meaning. With --json the\n"
     "record is printed as JSON with the members' own names, as configurations store it.",
     Needs::Mouse, nullptr, &Controller::cmdSettings},
    {"set", "MEMBER=VALUE...", 1, -1, "Settings", "Change settings and write them to the mouse",
     "Changes members of the settings record and writes the whole record, as an edit in the\n"
     "window does: into the program's state, into the configuration being edited (the one in\n"
     "use, or --profile N) and into the mouse. Every value is checked first; a bad one writes\n"
     "nothing.\n"
     "\n"
     "Members and their values:\n"
     "  report_rate      0 = 125 Hz, 1 = 250 Hz, 2 = 500 Hz, 3 = 1000 Hz\n"
     "  dpi_count        number of DPI stages in use, 1 to 6\n"
     "  dpi_index        active DPI stage, 0 to dpi_count - 1\n"
     "  dpi1_value ... dpi6_value\n"
     "                   DPI of a stage, within the mouse's limits (200 to 10000 in steps of 50)\n"
     "  scroll_flag      wheel direction: 0 = forward, 1 = reverse\n"
     "  sleep_light      idle minutes before the mouse sleeps in 2.4G use, 0 to 100; 0 = never\n"
     "  wakeup_flag      0 = wake by a click, 1 = wake by a click or by moving\n"
     "  move_light_flag  0 = backlight stays on while moving, 1 = off while moving\n"
     "  sensor_flag      sensor option bits, 0 to 255 (16 = line correction)\n"
     "  light_mode, lod_value, key_respond, highspeed_mode\n"
     "                   carried as they are; 0 to 255\n"
     "\n"
     "Examples:\n"
     "  zt460rxctl set dpi1_value=800 dpi2_value=1600\n"
     "  zt460rxctl set report_rate=3 sleep_light=0",
     Needs::Mouse, &Controller::cmdSet, nullptr},
    {"buttons", "", 0, 0, "Buttons", "Show what each of the ten buttons does",
     "Shows the ten button slots: the button, the action it has now (its label, in the stored\n"
     "language) and the action's four bytes TYPE:CODE1:CODE2:CODE3. Slot 0 is the left button.",
     Needs::Mouse, nullptr, &Controller::cmdButtons},
    {"assign", "SLOT ACTION", 2, 2, "Buttons", "Give button SLOT a new action",
     "Gives the button in SLOT (1 to 9; the left button, slot 0, cannot be changed) a new\n"
     "action and writes the whole button table to the mouse and into the configuration being\n"
     "edited. ACTION is one of:\n"
     "  - an entry of the lists that 'actions' shows, by its label or its message key, for\n"
     "    example copy, \"Ctrl + Z\", F5, \"DPI +\", volumeUp (case and spaces do not matter);\n"
     "  - macro:K for macro K of 'macros', or the name of a macro;\n"
     "  - raw bytes TYPE:CODE1:CODE2:CODE3, each 0 to 255 (decimal or 0x..), e.g. 16:0:62:0.\n"
     "\n"
     "Examples:\n"
     "  zt460rxctl assign 4 \"Ctrl + Z\"\n"
     "  zt460rxctl assign 3 macro:0",
     Needs::Mouse, &Controller::cmdAssign, nullptr},
    {"reset-buttons", "[SLOT]", 0, 1, "Buttons",
     "Put one button, or all of them, back to its factory action",
     "Without SLOT, puts every button back to its factory action (the mouse restores its own\n"
     "table); with SLOT (0 to 9), only that button. Written to the mouse and into the\n"
     "configuration being edited.",
     Needs::Mouse, &Controller::cmdResetButtons, nullptr},
    {"actions", "", 0, 0, "Buttons", "List the actions that 'assign' takes",
     "Lists the assignable actions, group by group: the system functions, the keyboard keys and\n"
     "the shortcut commands, each with the name 'assign' takes and its four bytes. Labels follow\n"
     "the stored language. Does not open the mouse.",
     Needs::Nothing, nullptr, &Controller::cmdActions},
    {"macros", "", 0, 0, "Macros", "List the stored macros",
     "Lists the macros stored for the mouse, with their position K, loop mode and number of\n"
     "steps. With --json, the stored macro records.",
     Needs::Mouse, nullptr, &Controller::cmdMacros},
    {"macro-add", "FILE", 1, 1, "Macros", "Add the macros of a JSON file; writes the macro memory",
     "Adds the macro of FILE (one JSON macro record, or a list of them) at the end of the\n"
     "stored macros and writes the whole macro list into the mouse's macro memory, as saving a\n"
     "new macro in the window does. A macro record looks like:\n"
     "  {\"name\": \"Copy-paste\", \"type\": 0, \"actions\": [\n"
     "     {\"type\": 1, \"webCode\": \"KeyA\", \"action\": \"keydown\"},\n"
     "     {\"type\": 2, \"delay\": 50},\n"
     "     {\"type\": 1, \"webCode\": \"KeyA\", \"action\": \"keyup\"}]}\n"
     "type is the loop mode: 0 repeat once, 2 while held, 3 until another key, 4 until the same\n"
     "key (firmware 2.0.0 or later). At most 32 macros fit, and all of them together must fit\n"
     "the mouse's macro memory; otherwise nothing is added.",
     Needs::Mouse, &Controller::cmdMacroAdd, nullptr},
    {"macro-delete", "K", 1, 1, "Macros", "Delete macro K; writes the macro memory",
     "Deletes macro K. Buttons that play it return to their factory action, buttons that play\n"
     "a later macro follow it, and the button table and the macro memory are written again.",
     Needs::Mouse, &Controller::cmdMacroDelete, nullptr},
    {"profiles", "", 0, 0, "Configurations", "List the stored configurations",
     "Lists the configurations stored for the mouse (at most six) with their position N; '*'\n"
     "marks the one in use and '>' the one that edits go to (the one in use, unless --profile\n"
     "names another). Position 0 is the on-board configuration.",
     Needs::Mouse, nullptr, &Controller::cmdProfiles},
    {"profile-export", "N FILE", 2, 2, "Configurations",
     "Write configuration N to a configuration file",
     "Writes configuration N as a configuration file (JSON with deviceModel and profileData)\n"
     "to FILE; '-' writes it to standard output.",
     Needs::Mouse, nullptr, &Controller::cmdProfileExport},
    {"profile-import", "FILE", 1, 1, "Configurations", "Add the configuration of a file",
     "Adds the configuration of a configuration file (at most 1 MiB; '-' reads standard\n"
     "input) at the end of the list, not in use; a name that is taken gets (1), (2), ...\n"
     "appended. Nothing is written to the mouse. Refused when the list already holds six\n"
     "configurations.",
     Needs::Mouse, nullptr, &Controller::cmdProfileImport},
    {"profile-switch", "N", 1, 1, "Configurations",
     "Make configuration N the one in use and write it to the mouse",
     "Marks configuration N as in use and writes its buttons and settings to the mouse. Later\n"
     "runs edit configuration N, the one the mouse then runs, unless --profile says otherwise.",
     Needs::Mouse, &Controller::cmdProfileSwitch, nullptr},
    {"profile-create", "NAME", 1, 1, "Configurations",
     "Add a copy of the configuration being edited under NAME",
     "Adds a copy of the configuration being edited (the one in use, or --profile N) under\n"
     "NAME. The name has 1 to 20 characters, is not blank, is not taken, and holds none of\n"
     "\" < > : / \\ | ? * or control characters. Nothing is written to the mouse.",
     Needs::Mouse, nullptr, &Controller::cmdProfileCreate},
    {"profile-rename", "N NAME", 2, 2, "Configurations", "Rename configuration N",
     "Renames configuration N (not the on-board configuration 0). The name has 1 to 20\n"
     "characters and is not the name of another configuration.",
     Needs::Mouse, nullptr, &Controller::cmdProfileRename},
    {"profile-delete", "N", 1, 1, "Configurations", "Delete configuration N",
     "Deletes configuration N. The on-board configuration 0 and the configuration in use\n"
     "cannot be deleted (switch to another one first).",
     Needs::Mouse, nullptr, &Controller::cmdProfileDelete},
    {"rules", "", 0, 0, "Applications",
     "List the applications that bring each configuration into use",
     "Lists, per configuration N, the applications linked to it: when one of them comes to the\n"
     "front, the window switches the mouse to that configuration. 'D' marks the configuration\n"
     "used for applications without a link; without one, the configuration in use stays (last).\n"
     "With --json, followDefault is that position or \"last\". This tool never switches on its\n"
     "own: rules change the store, which the window reads.",
     Needs::Mouse, nullptr, &Controller::cmdRules},
    {"rule-add", "APPLICATION N", 2, 2, "Applications", "Link an application to configuration N",
     "Links APPLICATION to configuration N, taking it from any other configuration. APPLICATION\n"
     "is an executable's path, matched exactly (a relative path is taken from the current\n"
     "folder), or a name, matched without regard to case against the executable's file name\n"
     "(with or without .exe) and the window's class. A configuration links at most 64\n"
     "applications.\n"
     "\n"
     "Examples:\n"
     "  zt460rxctl rule-add /usr/games/quake 1\n"
     "  zt460rxctl rule-add steam 2",
     Needs::Mouse, nullptr, &Controller::cmdRuleAdd},
    {"rule-delete", "APPLICATION", 1, 1, "Applications", "Remove the link of an application",
     "Removes the link of APPLICATION (the same path, or the same name without regard to case)\n"
     "from the configuration it links to. Exits with 1 when no configuration links it.",
     Needs::Mouse, nullptr, &Controller::cmdRuleDelete},
    {"rule-default", "N|last", 1, 1, "Applications",
     "Choose the configuration for applications without a link",
     "Makes configuration N the one used when an application without a link comes to the front;\n"
     "'last' keeps the configuration in use instead, as before any rule-default.",
     Needs::Mouse, nullptr, &Controller::cmdRuleDefault},
    {"factory-reset", "", 0, 0, "Maintenance",
     "Write the factory settings and buttons to the mouse",
     "Writes the product's factory settings and button actions to the mouse and into the\n"
     "configuration being edited. Stored macros and other configurations stay.",
     Needs::Mouse, &Controller::cmdFactoryReset, nullptr},
    {"firmware", "", 0, 0, "Maintenance",
     "Compare the mouse's firmware with the one this program carries",
     "Shows the mouse's firmware version, the version of the image this program carries, and\n"
     "whether an update is offered: only by cable, only to an older mouse, and only when the\n"
     "image may be sent to this mouse. Exits with 1 when the mouse does not answer.",
     Needs::Mouse, nullptr, &Controller::cmdFirmware},
    {"firmware-update", "", 0, 0, "Maintenance", "Update the mouse's firmware (by cable)",
     "Sends the firmware image this program carries to the mouse, with a progress bar, and\n"
     "waits until the mouse reports completion and restarts. Refused when the mouse is not\n"
     "connected by cable, when it is up to date, or when the image may not be sent to it.\n"
     "Do not disconnect the mouse while the update runs.",
     Needs::Mouse, &Controller::cmdFirmwareUpdate, nullptr},
    {"language", "[CODE]", 0, 1, "Maintenance", "Show or set the language of labels and names",
     "Without CODE, shows the stored language; with CODE (en_US, tr_TR or zh_CN; en, tr and zh\n"
     "work too) stores it for this tool and the window. Labels, names and every message of\n"
     "the tool (errors, notes, what a change did) follow it; the help, the column headings and\n"
     "the JSON member names stay English.",
     Needs::Nothing, nullptr, &Controller::cmdLanguage},
};

int editDistance(const QString &a, const QString &b)
{
    QList<int> row(b.size() + 1);
    for (qsizetype j = 0; j <= b.size(); ++j)
        row[j] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = int(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int above = row[j];
            row[j] = std::min(
                {row[j] + 1, row[j - 1] + 1, diagonal + (a.at(i - 1) == b.at(j - 1) ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

} // namespace

const QList<CommandInfo> &commands()
{
    return COMMANDS;
}

const QStringList &languageCodes()
{
    static const QStringList codes = {QStringLiteral("en_US"), QStringLiteral("tr_TR"),
                                      QStringLiteral("zh_CN"), QStringLiteral("en"),
                                      QStringLiteral("tr"),    QStringLiteral("zh")};
    return codes;
}

const CommandInfo *findCommand(const QString &name)
{
    for (const auto &c : COMMANDS)
        if (name == QLatin1String(c.name))
            return &c;
    return nullptr;
}

const CommandInfo *closestCommand(const QString &name)
{
    const CommandInfo *best = nullptr;
    int bestDistance = 3; // further than two edits is no longer a typing slip
    for (const auto &c : COMMANDS) {
        const QString candidate = QLatin1String(c.name);
        const int d = candidate.startsWith(name) && name.size() >= 3
                          ? 1
                          : editDistance(name.toLower(), candidate);
        if (d < bestDistance) {
            best = &c;
            bestDistance = d;
        }
    }
    return best;
}

} // namespace zt::cli
