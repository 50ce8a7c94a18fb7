#include "sim/sim_options.h"

#include <QRegularExpression>
#include <iterator>

namespace zt {

namespace {

enum class Kind
{
    Flag,
    Number,
    Version,
    Choice
};

struct OptionSpec
{
    const char *key;
    Kind kind;
    int min;
    int max;
    const char *unit;
};

// The ranges keep a mistyped value from stalling a test run for hours.
constexpr OptionSpec OPTIONS[] = {
    {"mouse-off", Kind::Flag, 0, 0, ""},
    {"answer-delay-ms", Kind::Number, 0, 60000, "milliseconds"},
    {"drop-answers", Kind::Number, 0, 1000000, "commands"},
    {"push-before-answer", Kind::Flag, 0, 0, ""},
    {"version", Kind::Version, 0, 0, ""},
    {"blank-settings", Kind::Flag, 0, 0, ""},
    {"unplug-after-frames", Kind::Number, 1, 1000000, "frames"},
    {"usb-frame-ms", Kind::Number, 0, 1000, "milliseconds"},
    {"garble-after-frames", Kind::Number, 1, 1000000, "frames"},
    {"garble", Kind::Choice, 0, 0, ""},
};

// The text forms of SimOptions::Garble, in its order.
constexpr const char *GARBLE_NAMES[] = {"short", "echo", "random"};

QString garbleName(SimOptions::Garble garble)
{
    return QLatin1String(GARBLE_NAMES[int(garble)]);
}

std::optional<SimOptions::Garble> parseGarble(const QString &value)
{
    for (int i = 0; i < int(std::size(GARBLE_NAMES)); ++i)
        if (value == QLatin1String(GARBLE_NAMES[i]))
            return SimOptions::Garble(i);
    return std::nullopt;
}

const OptionSpec *findSpec(const QString &key)
{
    for (const auto &spec : OPTIONS)
        if (key == QLatin1String(spec.key))
            return &spec;
    return nullptr;
}

std::optional<bool> parseFlag(const QString &value)
{
    static const QStringList yes = {"", "1", "true", "yes", "on"};
    static const QStringList no = {"0", "false", "no", "off"};
    const QString v = value.toLower();
    if (yes.contains(v))
        return true;
    if (no.contains(v))
        return false;
    return std::nullopt;
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

bool SimOptions::isValidVersion(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9]\\.[0-9]\\.[0-9]$"));
    return pattern.match(text).hasMatch();
}

QStringList SimOptions::knownKeys()
{
    QStringList keys;
    for (const auto &spec : OPTIONS)
        keys << QLatin1String(spec.key);
    return keys;
}

bool SimOptions::apply(const QString &keyValue, QString *error)
{
    const QString text = keyValue.trimmed();
    const qsizetype eq = text.indexOf(u'=');
    const QString key = (eq < 0 ? text : text.left(eq)).trimmed();
    const QString value = eq < 0 ? QString() : text.mid(eq + 1).trimmed();

    if (key.isEmpty()) {
        setError(error, QStringLiteral("empty simulator option \"%1\"").arg(keyValue));
        return false;
    }
    if (key.startsWith(QLatin1String("ota-"))) {
        if (key.size() == 4) {
            setError(error, QStringLiteral("simulator option \"ota-\" needs a name"));
            return false;
        }
        ota.insert(key, value);
        return true;
    }
    const OptionSpec *spec = findSpec(key);
    if (!spec) {
        setError(error, QStringLiteral("unknown simulator option \"%1\" (known: %2, ota-*)")
                            .arg(key, knownKeys().join(QStringLiteral(", "))));
        return false;
    }

    switch (spec->kind) {
    case Kind::Flag: {
        const auto on = parseFlag(value);
        if (!on) {
            setError(error, QStringLiteral("bad value \"%1\" for %2: expected nothing, or one of "
                                           "1, 0, true, false, yes, no, on, off")
                                .arg(value, key));
            return false;
        }
        if (key == QLatin1String("mouse-off"))
            mouseOff = *on;
        else if (key == QLatin1String("push-before-answer"))
            pushBeforeAnswer = *on;
        else
            blankSettings = *on;
        return true;
    }
    case Kind::Number: {
        bool ok = false;
        const int n = value.toInt(&ok, 10);
        if (!ok || n < spec->min || n > spec->max || value.startsWith(u'+')) {
            setError(error,
                     QStringLiteral("bad value \"%1\" for %2: expected a whole number of %3 from "
                                    "%4 to %5")
                         .arg(value, key, QLatin1String(spec->unit))
                         .arg(spec->min)
                         .arg(spec->max));
            return false;
        }
        if (key == QLatin1String("answer-delay-ms"))
            answerDelayMs = n;
        else if (key == QLatin1String("drop-answers"))
            dropAnswers = n;
        else if (key == QLatin1String("unplug-after-frames"))
            unplugAfterFrames = n;
        else if (key == QLatin1String("garble-after-frames"))
            garbleAfterFrames = n;
        else
            usbFrameMs = n;
        return true;
    }
    case Kind::Version:
        if (!isValidVersion(value)) {
            setError(error, QStringLiteral("bad value \"%1\" for version: expected three digits "
                                           "joined by \".\", such as 3.1.9")
                                .arg(value));
            return false;
        }
        version = value;
        return true;
    case Kind::Choice: {
        const auto chosen = parseGarble(value);
        if (!chosen) {
            setError(error,
                     QStringLiteral("bad value \"%1\" for garble: expected short, echo or random")
                         .arg(value));
            return false;
        }
        garble = *chosen;
        return true;
    }
    }
    return false;
}

std::optional<SimOptions> SimOptions::parse(const QStringList &keyValues, QString *error)
{
    SimOptions options;
    for (const QString &item : keyValues) {
        for (const QString &part : item.split(u',', Qt::SkipEmptyParts)) {
            if (part.trimmed().isEmpty())
                continue;
            if (!options.apply(part, error))
                return std::nullopt;
        }
    }
    return options;
}

QStringList SimOptions::toStrings() const
{
    const SimOptions defaults;
    QStringList out;
    if (mouseOff)
        out << QStringLiteral("mouse-off");
    if (answerDelayMs != defaults.answerDelayMs)
        out << QStringLiteral("answer-delay-ms=%1").arg(answerDelayMs);
    if (dropAnswers != defaults.dropAnswers)
        out << QStringLiteral("drop-answers=%1").arg(dropAnswers);
    if (pushBeforeAnswer)
        out << QStringLiteral("push-before-answer");
    if (version != defaults.version)
        out << QStringLiteral("version=%1").arg(version);
    if (blankSettings)
        out << QStringLiteral("blank-settings");
    if (unplugAfterFrames != defaults.unplugAfterFrames)
        out << QStringLiteral("unplug-after-frames=%1").arg(unplugAfterFrames);
    if (usbFrameMs != defaults.usbFrameMs)
        out << QStringLiteral("usb-frame-ms=%1").arg(usbFrameMs);
    if (garbleAfterFrames != defaults.garbleAfterFrames)
        out << QStringLiteral("garble-after-frames=%1").arg(garbleAfterFrames);
    if (garble != defaults.garble)
        out << QStringLiteral("garble=%1").arg(garbleName(garble));
    for (auto it = ota.cbegin(); it != ota.cend(); ++it)
        out << (it.value().isEmpty() ? it.key() : it.key() + u'=' + it.value());
    return out;
}

} // namespace zt
