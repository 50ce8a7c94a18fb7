// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/sim_options.h"

#include <QRegularExpression>
#include <iterator>
#include <type_traits>
#include <variant>

namespace zt {

namespace {

// The text forms of SimOptions::Garble, in its order.
constexpr const char *GARBLE_NAMES[] = {"short", "echo", "random"};

/// The member a row sets: its type says how the value is read and written.
using OptionTarget = std::variant<bool SimOptions::*, int SimOptions::*, QString SimOptions::*,
                                  SimOptions::Garble SimOptions::*>;

// One row describes one option for reading and writing alike: apply finds the row by its key,
// toStrings writes it back and knownKeys lists it. The type of the member behind `target` selects
// the value's syntax, so another option of a type already handled needs only its member and a row
// in OPTIONS. `unit` is used in the message about a bad number.
struct OptionSpec
{
    const char *key;
    OptionTarget target;
    int min = 0; ///< numbers only
    int max = 0;
    const char *unit = "";
};

// The ranges keep a mistyped value from stalling a test run for hours. The order is the one
// toStrings writes.
const OptionSpec OPTIONS[] = {
    {"mouse-off", &SimOptions::mouseOff},
    {"answer-delay-ms", &SimOptions::answerDelayMs, 0, 60000, "milliseconds"},
    {"drop-answers", &SimOptions::dropAnswers, 0, 1000000, "commands"},
    {"push-before-answer", &SimOptions::pushBeforeAnswer},
    {"version", &SimOptions::version},
    {"blank-settings", &SimOptions::blankSettings},
    {"unplug-after-frames", &SimOptions::unplugAfterFrames, 1, 1000000, "frames"},
    {"usb-frame-ms", &SimOptions::usbFrameMs, 0, 1000, "milliseconds"},
    {"garble-after-frames", &SimOptions::garbleAfterFrames, 1, 1000000, "frames"},
    {"garble", &SimOptions::garble},
};

QString garbleName(SimOptions::Garble garble)
{
    // The enumerator is used as an index here, and parseGarble casts an index back. Both need the
    // enumerators to run from 0 without gaps, in the order of the names.
    return QLatin1String(GARBLE_NAMES[int(garble)]);
}

std::optional<SimOptions::Garble> parseGarble(const QString &value)
{
    // The comparison is case-sensitive, unlike that of the flags: "echo" is found, "Echo" is not.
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
    // Flags may be written in either case, so "TRUE" and "On" both switch an option on. A word in
    // neither list yields nothing, which apply reports as a bad value instead of taking it for
    // off.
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
    // Each part is exactly one digit: "3.1.9" fits, "3.10.9" and "3.1" do not.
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

// Sets at most one option per call. Each value is checked before it is stored, so a call that
// returns false leaves the options as they were.
bool SimOptions::apply(const QString &keyValue, QString *error)
{
    const QString text = keyValue.trimmed();
    const qsizetype eq = text.indexOf(u'=');
    // Spaces around the key and the value are dropped, so " version = 3.1.9 " sets version to
    // "3.1.9". Only the first "=" separates; later ones belong to the value.
    const QString key = (eq < 0 ? text : text.left(eq)).trimmed();
    const QString value = eq < 0 ? QString() : text.mid(eq + 1).trimmed();

    if (key.isEmpty()) {
        setError(error, QStringLiteral("empty simulator option \"%1\"").arg(keyValue));
        return false;
    }
    // Keys with this prefix skip the table: any name after it is accepted and the value is stored
    // as text without a check. The size of 4 below is the bare prefix.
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

    // The row's member says how its value is read.
    return std::visit(
        [&](auto member) {
            using Value = std::remove_reference_t<decltype(this->*member)>;
            // The branches must be `if constexpr`, since the lambda is compiled once for each
            // member type and an assignment meant for one type would not compile for another. The
            // last branch takes whatever is left, which is Garble now; a new type in OptionTarget
            // needs a branch of its own before it.
            if constexpr (std::is_same_v<Value, bool>) {
                const auto on = parseFlag(value);
                if (!on) {
                    setError(error, QStringLiteral("bad value \"%1\" for %2: expected nothing, or "
                                                   "one of 1, 0, true, false, yes, no, on, off")
                                        .arg(value, key));
                    return false;
                }
                this->*member = *on;
            } else if constexpr (std::is_same_v<Value, int>) {
                bool ok = false;
                const int n = value.toInt(&ok, 10);
                // toInt accepts a leading "+", so that is refused separately. Both limits are
                // allowed values: for answer-delay-ms, 60000 passes and 60001 does not.
                if (!ok || n < spec->min || n > spec->max || value.startsWith(u'+')) {
                    setError(error, QStringLiteral("bad value \"%1\" for %2: expected a whole "
                                                   "number of %3 from %4 to %5")
                                        .arg(value, key, QLatin1String(spec->unit))
                                        .arg(spec->min)
                                        .arg(spec->max));
                    return false;
                }
                this->*member = n;
            } else if constexpr (std::is_same_v<Value, QString>) {
                if (!isValidVersion(value)) {
                    setError(error, QStringLiteral("bad value \"%1\" for %2: expected three "
                                                   "digits joined by \".\", such as 3.1.9")
                                        .arg(value, key));
                    return false;
                }
                this->*member = value;
            } else {
                const auto chosen = parseGarble(value);
                if (!chosen) {
                    setError(error, QStringLiteral("bad value \"%1\" for %2: expected short, "
                                                   "echo or random")
                                        .arg(value, key));
                    return false;
                }
                this->*member = *chosen;
            }
            return true;
        },
        spec->target);
}

// Options are collected in a local object, so a bad one yields nothing at all, not a half-filled
// set. They are applied in order, and a later setting of the same table option replaces the
// earlier one.
std::optional<SimOptions> SimOptions::parse(const QStringList &keyValues, QString *error)
{
    SimOptions options;
    for (const QString &item : keyValues) {
        // An item may hold several options: "mouse-off,drop-answers=3" is applied as two. It
        // follows that a value given this way cannot contain a comma.
        for (const QString &part : item.split(u',', Qt::SkipEmptyParts)) {
            // SkipEmptyParts removes only parts with no characters. A part made of spaces, as in
            // "mouse-off, ,garble=echo", would otherwise reach apply and fail as an empty option.
            if (part.trimmed().isEmpty())
                continue;
            if (!options.apply(part, error))
                return std::nullopt;
        }
    }
    return options;
}

// Gathers the keys as written, without checking that they are known or that their values are good.
// Repeated keys stay in the list, and a part such as "=5" is passed over because nothing stands
// before its "=".
QStringList SimOptions::keysOf(const QStringList &keyValues)
{
    QStringList keys;
    for (const QString &item : keyValues)
        for (const QString &part : item.split(u',', Qt::SkipEmptyParts))
            if (const QString key = part.section(u'=', 0, 0).trimmed(); !key.isEmpty())
                keys << key;
    return keys;
}

// Writes the options in the form that parse reads, so a set that parse built can be turned into
// text and read back.
QStringList SimOptions::toStrings() const
{
    const SimOptions defaults;
    QStringList out;
    for (const auto &spec : OPTIONS) {
        const QString key = QLatin1String(spec.key);
        std::visit(
            [&](auto member) {
                // Options still at their default are left out, so the list shows just what differs
                // from a fresh SimOptions.
                if (this->*member == defaults.*member)
                    return;
                using Value = std::remove_cvref_t<decltype(this->*member)>;
                // A flag that is on is written as its bare key. One that is off gets here only if
                // its default is on, and needs the explicit "=0" to be read back as off.
                if constexpr (std::is_same_v<Value, bool>)
                    out << (this->*member ? key : key + QStringLiteral("=0"));
                else if constexpr (std::is_same_v<Value, int>)
                    out << key + u'=' + QString::number(this->*member);
                else if constexpr (std::is_same_v<Value, QString>)
                    out << key + u'=' + this->*member;
                else
                    out << key + u'=' + garbleName(this->*member);
            },
            spec.target);
    }
    // These entries have no row in the table and no default to compare with, so all of them are
    // written, after the table's options. One without a value is written as its key alone.
    for (auto it = ota.cbegin(); it != ota.cend(); ++it)
        out << (it.value().isEmpty() ? it.key() : it.key() + u'=' + it.value());
    return out;
}

} // namespace zt
