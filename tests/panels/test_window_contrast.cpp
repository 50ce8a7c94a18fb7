// SPDX-License-Identifier: GPL-3.0-or-later
// Every text the window shows reads on what it is drawn on (WCAG AA: 4.5:1, 3:1 for large
// text): the window is drawn with the theme, and each shown text's colour is measured against
// the background around it, page by page and tab by tab.

#include "panels/buttons/assignment_panel.h"
#include "panels/macros/macro_editor.h"
#include "panels/macros/macro_tab.h"
#include "panels/others/others_card.h"
#include "panels/panels.h"
#include "sim/simulated_updater.h"
#include "state/state_store.h"
#include "tests/support/contrast.h"
#include "tests/support/page_fixture.h"
#include "ui/tab_frame.h"
#include "ui/theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

using namespace zt;
using namespace zt::test;
using Mode = SimulatedBackend::Mode;

namespace {

// Each test hands its PageFixture a set filled here by registerPanels, so no two tests share one.
DevicePanels windowPanels()
{
    DevicePanels panels;
    registerPanels(panels);
    return panels;
}

// Gives the text as it was set, markup and mnemonics included: unreadable() only needs to know
// whether there is one and to quote it in the fault. A label showing a pixmap, and a widget of
// another kind, give an empty string, which is skipped later.
QString shownText(const QWidget *w)
{
    if (const auto *label = qobject_cast<const QLabel *>(w))
        return label->pixmap().isNull() ? label->text() : QString();
    if (const auto *button = qobject_cast<const QAbstractButton *>(w))
        return button->text();
    if (const auto *field = qobject_cast<const QLineEdit *>(w))
        return field->text();
    return {};
}

/// A text and where it shows, in its widget's coordinates.
struct ShownText
{
    QString text;
    QRect area;
};

// A tab bar is one widget that paints many texts, so each tab is measured on its own: over the
// whole bar, the tab with the strongest contrast would hide a faint one. Other widgets give one
// entry, bounded by their visible region, so that a part clipped by a scroll area is not looked
// for in the picture.
QList<ShownText> shownTexts(const QWidget *w)
{
    if (const auto *bar = qobject_cast<const QTabBar *>(w)) {
        QList<ShownText> tabs;
        for (int i = 0; i < bar->count(); ++i)
            tabs.append({bar->tabText(i), bar->tabRect(i)});
        return tabs;
    }
    return {{shownText(w), w->visibleRegion().boundingRect()}};
}

/// The window as it shows, at twice its size so that the strokes of small text reach their
/// full colour.
QImage drawn(QWidget *window)
{
    QImage image(window->size() * 2, QImage::Format_RGB32);
    // The painter keeps working in window coordinates while the pixels double: a 1280 x 800 window
    // gives 2560 x 1600 pixels. Code that reads pixels must therefore multiply window coordinates
    // by 2, as unreadable() does.
    image.setDevicePixelRatio(2);
    // A new QImage holds undefined pixels, so the page colour goes in first, under whatever the
    // window leaves unpainted.
    image.fill(Theme::PAGE_COLOR);
    QPainter painter(&image);
    window->render(&painter);
    return image;
}

/// Why `text`, shown by `w` in `shown` (its own coordinates), does not read on its background:
/// the most frequent colour of its area. Its colour is the one inside that area farthest from
/// the background (anti-aliasing only blends the two). Empty when it reads.
QString unreadable(const QImage &image, const QWidget *window, const QWidget *w,
                   const QString &text, const QRect &shown)
{
    // From widget coordinates to image pixels: a text at (10, 5) in the window, 100 x 20 in size,
    // covers 200 x 40 pixels from (20, 10). Cutting it to the image keeps every pixel() call below
    // within range.
    const QRect area =
        QRect(w->mapTo(window, shown.topLeft()) * 2, shown.size() * 2).intersected(image.rect());
    // Nothing of the text shows in the picture, so there is nothing to measure and no fault.
    if (area.isEmpty())
        return {};
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb background = 0;
    int most = -1;
    // Starting from -1, the first colour counted is always taken. Glyph strokes cover less than
    // the space around them, which is why the most frequent colour stands for the background.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most)
            std::tie(background, most) = std::pair(it.key(), it.value());
    // The text away from the edges, where rounded corners show what is behind a button.
    const int inset = std::min({8, area.width() / 4, area.height() / 4});
    // The inset is at most 8 image pixels, or 4 of the window, and shrinks for small areas so that
    // at least half of each side is left: 200 x 40 gives an inset of 8 and leaves 184 x 24, while
    // 40 x 12 gives 3 and leaves 34 x 6.
    const QRect inner = area.adjusted(inset, inset, -inset, -inset);
    // 1.0 is the contrast of a colour with itself. Text painted in its background's colour never
    // beats it, so it is reported at 1.00:1 instead of being passed over.
    double best = 1.0;
    QRgb colour = background;
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x)
            if (const double ratio = contrast(QColor(image.pixel(x, y)), QColor(background));
                ratio > best)
                std::tie(best, colour) = std::pair(ratio, image.pixel(x, y));
    // QFontInfo tells the font really used, in pixels; QFont::pixelSize() would be -1 for a font
    // whose size was set in points.
    const QFontInfo font(w->font());
    const double needed = requiredContrast(font.pixelSize(), font.weight());
    if (best >= needed)
        return {};
    // Reads like: QLabel "Name" (title): #999999 on #ffffff, 2.85:1 < 4.5:1.
    return QStringLiteral("%1 \"%2\" (%3): %4 on %5, %6:1 < %7:1")
        .arg(QString::fromLatin1(w->metaObject()->className()), text.left(40), w->objectName(),
             QColor(colour).name(), QColor(background).name())
        .arg(best, 0, 'f', 2)
        .arg(needed);
}

/// Every shown, enabled text under `window` that does not read on its background.
QStringList unreadable(QWidget *window)
{
    // One picture serves all the widgets, so the window must already be in the state to be
    // measured when this is called.
    const QImage image = drawn(window);
    QStringList faults;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        // isVisible() is also false when a parent is hidden, so the pages behind the current tab
        // are left out and each needs a test row of its own. WCAG exempts disabled controls from
        // the contrast rule.
        if (!w->isVisible() || !w->isEnabled())
            continue;
        for (const ShownText &shown : shownTexts(w)) {
            // Containers and picture labels end here. Without this, a plain one would measure 1:1
            // and count as a fault.
            if (shown.text.trimmed().isEmpty())
                continue;
            if (const QString fault = unreadable(image, window, w, shown.text, shown.area);
                !fault.isEmpty())
                faults.append(fault);
        }
    }
    return faults;
}

/// The dialog shown over `page`, or null.
QDialog *shownDialog(const QWidget *page)
{
    for (QDialog *dialog : page->findChildren<QDialog *>())
        if (dialog->isVisible())
            return dialog;
    return nullptr;
}

// The card is chosen by its "card" property. If none matches, nothing is clicked, and dialogs()
// then fails waiting for its dialog.
void clickOthersCard(const DevicePage *page, const char *card)
{
    for (OthersCard *found : page->findChildren<OthersCard *>())
        if (found->property("card").toString() == QLatin1String(card))
            found->findChild<QPushButton *>(QStringLiteral("othersCardButton"))->click();
}

} // namespace

// Qt Test runs initTestCase() once, then each test once per row of the _data slot named after it.
// Every run builds its own PageFixture, so no selection or open dialog carries over to the next.
class TestWindowContrast : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void homePage();
    void deviceTabs_data();
    void deviceTabs();
    void dialogs_data();
    void dialogs();
    void macroViews_data();
    void macroViews();
};

void TestWindowContrast::initTestCase()
{
    // Must come before the tests create their widgets, as the theme's colours and fonts are what
    // they measure.
    Theme::apply(*qApp);
}

void TestWindowContrast::homePage()
{
    PageFixture pages(Mode::Cable, windowPanels());
    pages.host.resize(1280, 800);
    // Without showing the host no widget would be visible, all would be skipped, and the test
    // would pass without measuring anything.
    pages.host.show();
    QVERIFY(pages.openHome());
    const QStringList faults = unreadable(&pages.host);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestWindowContrast::deviceTabs_data()
{
    QTest::addColumn<int>("tab");
    for (int i = 0; i < TabFrame::tabs().size(); ++i)
        QTest::newRow(qPrintable(tabKeyName(TabFrame::tabs().at(i).key))) << i;
}

void TestWindowContrast::deviceTabs()
{
    QFETCH(int, tab);
    const TabKey key = TabFrame::tabs().at(tab).key;
    PageFixture pages(Mode::Cable, windowPanels());
    pages.host.resize(1280, 800);
    pages.host.show();
    DevicePage *page = pages.openDevice();
    QVERIFY(page);
    page->tabFrame()->tabButton(key)->click();
    if (key == TabKey::MouseKey) // the assignment box shows with a selected button
        pages.store()->setSelKeyIndex(1);
    const QStringList faults = unreadable(&pages.host);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestWindowContrast::dialogs_data()
{
    // Each row carries the action that opens its dialog; dialogs() calls it once the device page
    // is there.
    QTest::addColumn<std::function<void(DevicePage *)>>("open");
    QTest::newRow("create configuration")
        << std::function<void(DevicePage *)>([](DevicePage *page) {
               page->findChild<QPushButton *>(QStringLiteral("createConfigButton"))->click();
           });
    QTest::newRow("reset keys") << std::function<void(DevicePage *)>(
        [](DevicePage *page) { page->findChild<AssignmentPanel *>()->resetAll(); });
    QTest::newRow("restore factory settings") << std::function<void(DevicePage *)>(
        [](DevicePage *page) { clickOthersCard(page, "reset"); });
    QTest::newRow("update") << std::function<void(DevicePage *)>(
        [](DevicePage *page) { clickOthersCard(page, "version"); });
}

void TestWindowContrast::dialogs()
{
    QFETCH(std::function<void(DevicePage *)>, open);
    PageFixture pages(Mode::Cable, windowPanels());
    // The firmware version, the updater and showsDialogs are all set before openDevice(), so the
    // page finds them in place from the start.
    pages.backend.cable()->setFirmwareVersion(QStringLiteral("3.1.9"));
    new SimulatedUpdater(pages.backend.cable());
    pages.bridge.showsDialogs = true;
    pages.host.resize(1280, 800);
    pages.host.show();
    DevicePage *page = pages.openDevice();
    QVERIFY(page);
    open(page);
    QDialog *dialog = nullptr;
    // The dialog may open only after events have run, so the search is repeated until it shows or
    // the macro times out. The assignment inside the condition keeps the dialog that was found.
    QTRY_VERIFY((dialog = shownDialog(page)));
    // The dialog is measured as its own window, since a picture of the host does not contain it.
    const QStringList faults = unreadable(dialog);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestWindowContrast::macroViews_data()
{
    // The steps add up: row 2 goes through the name and the loop mode before it reaches the
    // editor.
    QTest::addColumn<int>("step");
    QTest::newRow("name") << 0;
    QTest::newRow("loop mode") << 1;
    QTest::newRow("editor") << 2;
}

void TestWindowContrast::macroViews()
{
    QFETCH(int, step);
    PageFixture pages(Mode::Cable, windowPanels());
    pages.host.resize(1280, 800);
    pages.host.show();
    DevicePage *page = pages.openDevice();
    QVERIFY(page);
    page->tabFrame()->tabButton(TabKey::MouseKey)->click();
    pages.store()->setSelKeyIndex(2);
    auto *tab = page->findChild<MacroTab *>();
    QVERIFY(tab);
    // The macro tab must be the current one, or everything inside the wizard counts as hidden and
    // goes unmeasured.
    page->findChild<QTabWidget *>(QStringLiteral("assignmentTabs"))->setCurrentWidget(tab);
    MacroEditor *view = tab->openWizard();
    if (step >= 1) {
        auto *name = child<QLineEdit>(view, "macroNameStepField");
        name->setText(QStringLiteral("Burst"));
        QTest::keyClick(name, Qt::Key_Return);
    }
    if (step >= 2)
        zt::test::children<QPushButton>(view, "macroModeCard").first()->click();
    const QStringList faults = unreadable(&pages.host);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestWindowContrast)
#include "test_window_contrast.moc"
