// SPDX-License-Identifier: GPL-3.0-or-later
// Every text colour of the theme reads on the background it is given: each style rule that sets
// both, and the colours the program paints with.

#include "tests/support/contrast.h"
#include "ui/theme.h"

#include <QRegularExpression>
#include <QTest>

using namespace zt;
using namespace zt::test;

namespace {

/// A colour of the style sheet: "#rgb", "#rrggbb", a name, or "rgba(r, g, b, a)"; invalid for
/// anything else (gradients, "transparent", "none").
QColor sheetColor(const QString &text)
{
    // The alpha group is optional, so rgb(...) and rgba(...) share one pattern.
    static const QRegularExpression rgba(
        QStringLiteral(R"(^rgba?\(\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)\s*(?:,\s*([\d.]+)\s*)?\)$)"));
    const QString value = text.trimmed();
    if (const auto match = rgba.match(value); match.hasMatch()) {
        QColor color(match.captured(1).toInt(), match.captured(2).toInt(),
                     match.captured(3).toInt());
        // Without a fourth number the colour stays opaque. Alpha is read as a fraction: "rgba(0,
        // 0, 0, 0.5)" is half transparent.
        if (!match.captured(4).isEmpty())
            color.setAlphaF(match.captured(4).toFloat());
        return color;
    }
    // Ruled out by hand because QColor accepts "transparent" as a valid colour with alpha 0, which
    // would pass for a real fill.
    if (value == QLatin1String("transparent") || value == QLatin1String("none"))
        return {};
    const QColor color = QColor::fromString(value);
    return color.isValid() ? color : QColor();
}

// Returns the first value given to the property in a rule's body, or an empty string. The name
// must follow the start, a semicolon, a brace or white space, so "color" does not match inside
// "background-color". The value runs up to its closing semicolon: "color: #fff;" gives "#fff".
QString declared(const QString &body, const QString &property)
{
    const QRegularExpression pattern(QStringLiteral(R"((?:^|[;{\s])%1\s*:\s*([^;]+);)")
                                         .arg(QRegularExpression::escape(property)));
    const auto match = pattern.match(body);
    return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

} // namespace

// Both tests are driven by tables. The first builds its rows by parsing the style sheet at run
// time, so a new rule is covered without touching the test; the second lists by hand the pairs
// that are painted in code and appear in no rule.
class TestThemeContrast : public QObject
{
    Q_OBJECT
private slots:
    void styleRules_data();
    void styleRules();
    void paintedColours_data();
    void paintedColours();
};

void TestThemeContrast::styleRules_data()
{
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<qreal>("pixelSize");
    QTest::addColumn<int>("weight");

    // Every rule that sets a text colour over a solid (or translucent, over the page) fill; a
    // disabled control's text is exempt, as the guideline has it.
    QString sheet = Theme::styleSheet();
    // Comments go first, because the rule pattern would take one standing before a rule as part of
    // its selector. The lazy match stops at the first end mark, so the rules between two comments
    // survive.
    sheet.remove(QRegularExpression(QStringLiteral(R"(/\*.*?\*/)"),
                                    QRegularExpression::DotMatchesEverythingOption));
    static const QRegularExpression rule(QStringLiteral(R"(([^{}]+)\{([^{}]*)\})"));
    int rows = 0;
    for (auto it = rule.globalMatch(sheet); it.hasNext();) {
        const auto match = it.next();
        const QString selector = match.captured(1).simplified();
        const QString body = match.captured(2);
        // Skips the whole rule, even if its selector list also names an enabled state.
        if (selector.contains(QLatin1String(":disabled")))
            continue;
        const QColor text = sheetColor(declared(body, QStringLiteral("color")));
        QString fill = declared(body, QStringLiteral("background-color"));
        // The shorthand is consulted only when there is no background-color.
        if (fill.isEmpty())
            fill = declared(body, QStringLiteral("background"));
        const QColor background = sheetColor(fill);
        // Gradients and missing colours come back invalid and give no row; text with alpha 0 is
        // not visible, so it has no contrast to measure.
        if (!text.isValid() || !background.isValid() || text.alpha() == 0)
            continue;
        const QString size = declared(body, QStringLiteral("font-size"));
        const QString weight = declared(body, QStringLiteral("font-weight"));
        // toInt() gives 0 for a missing weight or any other word, and the row below turns that
        // into the normal weight.
        const int fontWeight = weight == QLatin1String("bold") ? int(QFont::Bold) : weight.toInt();
        // The fill is laid over the page colour first, so a translucent one is judged as it
        // appears. "12px" loses its last two characters and becomes 12; a rule with no size counts
        // as 14.
        QTest::newRow(qPrintable(selector)) << text << over(background, Theme::PAGE_COLOR)
                                            << (size.isEmpty() ? 14.0 : size.chopped(2).toDouble())
                                            << (fontWeight > 0 ? fontWeight : int(QFont::Normal));
        ++rows;
    }
    // Guards against a pattern that stops matching, which would otherwise leave a test with hardly
    // any rows and a pass that means nothing.
    QVERIFY2(rows > 10, "the style sheet's rules were not read");
}

void TestThemeContrast::styleRules()
{
    QFETCH(QColor, text);
    QFETCH(QColor, background);
    QFETCH(qreal, pixelSize);
    QFETCH(int, weight);
    const double ratio = contrast(text, background);
    // The ratio needed depends on the text's size and weight, which is why the rows carry both.
    QVERIFY2(ratio >= requiredContrast(pixelSize, weight),
             qPrintable(QStringLiteral("%1 on %2: %3:1")
                            .arg(text.name(QColor::HexArgb), background.name())
                            .arg(ratio, 0, 'f', 2)));
}

void TestThemeContrast::paintedColours_data()
{
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("background");

    // The colours the widgets paint their texts with, over the page and the cards.
    QTest::newRow("text on page") << Theme::TEXT_COLOR << Theme::PAGE_COLOR;
    QTest::newRow("text on card") << Theme::TEXT_COLOR << Theme::CARD_COLOR;
    QTest::newRow("selected tab on page") << Theme::ACCENT_COLOR << Theme::PAGE_COLOR;
    QTest::newRow("accent text on card") << Theme::ACCENT_TEXT_COLOR << Theme::CARD_COLOR;
    // Slightly translucent white, written out here rather than taken from the theme's constants.
    QTest::newRow("tab on page") << QColor(255, 255, 255, 220) << Theme::PAGE_COLOR;
    QTest::newRow("accent button") << Theme::FILL_TEXT_COLOR << Theme::ACCENT_COLOR;
    QTest::newRow("accent button, hovered") << Theme::FILL_TEXT_COLOR << Theme::ACCENT_HOVER_COLOR;
    QTest::newRow("success") << Theme::FILL_TEXT_COLOR << Theme::SUCCESS_COLOR;
    QTest::newRow("error") << Theme::FILL_TEXT_COLOR << Theme::ERROR_COLOR;
    QTest::newRow("info") << Theme::FILL_TEXT_COLOR << Theme::INFO_COLOR;
}

void TestThemeContrast::paintedColours()
{
    QFETCH(QColor, text);
    QFETCH(QColor, background);
    // One limit for every pair: these rows carry no size or weight that could relax it.
    QVERIFY2(contrast(text, background) >= 4.5,
             qPrintable(QString::number(contrast(text, background))));
}

QTEST_MAIN(TestThemeContrast)
#include "test_theme_contrast.moc"
