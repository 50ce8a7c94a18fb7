// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMap>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <optional>

namespace zt {

/// How the simulated mouse behaves. Every field can be set from code or from its `key=value`
/// text form (`apply`, `parse`), which the command-line tool passes through unchanged.
struct SimOptions
{
    /// `mouse-off`: a receiver whose mouse is switched off answers no command at all.
    bool mouseOff = false;
    /// `answer-delay-ms=N`: each answer is sent N ms after its command was taken.
    int answerDelayMs = 0;
    /// `drop-answers=N`: the first N commands that would be answered get no answer.
    int dropAnswers = 0;
    /// `push-before-answer`: a status report (kind 250) just before every answer.
    bool pushBeforeAnswer = false;
    /// `version=X.Y.Z`: the firmware version the mouse reports, three digits.
    QString version = QStringLiteral("3.1.9");
    /// `blank-settings`: the settings memory starts all 0xFF, as on a mouse never configured.
    bool blankSettings = false;
    /// `unplug-after-frames=N`: the mouse goes away after taking N output reports; 0 = never.
    int unplugAfterFrames = 0;
    /// How a spoiled answer is wrong: cut short, echoing another command, or random bytes.
    enum class Garble
    {
        Short,
        Echo,
        Random
    };
    /// `garble-after-frames=N`: the answer to the N-th output report taken is spoiled as
    /// `garble` says (once); 0 = never.
    int garbleAfterFrames = 0;
    /// `garble=short|echo|random`: how that answer is spoiled.
    Garble garble = Garble::Random;
    /// `usb-frame-ms=N`: each report in either direction occupies the link for N ms, one at a
    /// time, as on a full-speed USB link.
    int usbFrameMs = 0;
    /// Keys beginning with `ota-`, kept with their values for the simulated updater.
    QMap<QString, QString> ota;

    /// Applies one `key` or `key=value`; on failure leaves the options unchanged, sets `error`.
    bool apply(const QString &keyValue, QString *error);
    /// Options from a list of `key=value` texts (each may hold several, separated by commas).
    static std::optional<SimOptions> parse(const QStringList &keyValues, QString *error);
    /// The keys that a list of `key=value` texts (as `parse` takes it) names, in order.
    static QStringList keysOf(const QStringList &keyValues);
    /// The options that differ from the defaults, in their text form.
    QStringList toStrings() const;
    /// Whether `text` is a version the mouse can report: three digits joined by ".".
    static bool isValidVersion(const QString &text);
    /// The keys `apply` knows (besides the `ota-` family).
    static QStringList knownKeys();

    friend bool operator==(const SimOptions &, const SimOptions &) = default;
};

} // namespace zt

Q_DECLARE_METATYPE(zt::SimOptions)
