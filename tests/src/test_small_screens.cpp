// SPDX-License-Identifier: GPL-3.0-or-later
// The window on a small screen of a real X server (tests/src/small_screens.sh starts Xvfb as a
// 1366 x 768 laptop and as 1920 x 1080 at 150 %): it fits the screen, and every control of the
// home page, of each tab and of the side panel is reached by the Tab key and shown whole, the
// last control of each tab too. With ZT_SCREENSHOTS naming a folder, the screen is shot there
// (`import -window root`), each file named after ZT_SCREEN_NAME.
#include "assets/asset_store.h"
#include "device/device_link.h"
#include "sim/simulated_backend.h"
#include "src/main_window.h"
#include "src/shell.h"
#include "storage/storage.h"
#include "tests/support/find_child.h"
#include "ui/device_card.h"
#include "ui/device_page.h"
#include "ui/focus_ring.h"
#include "ui/home_page.h"
#include "ui/page_document.h"
#include "ui/page_host.h"
#include "ui/pages.h"
#include "ui/primary_button.h"
#include "ui/tab_frame.h"
#include "ui/theme.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace zt;

namespace {

QString describe(const QWidget *widget)
{
    QString name = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty())
        name += QLatin1Char('#') + widget->objectName();
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        name += QStringLiteral(" \"%1\"").arg(button->text());
    return name;
}

} // namespace

class TestSmallScreens : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void windowFitsTheScreen();
    void homePageControlsAreReached();
    void enterOpensTheDevicePage();
    void tabControlsAreReached_data();
    void tabControlsAreReached();
    void cleanupTestCase();

private:
    /// The part of `widget` not cut off by the window or a scrolled area around it, against
    /// the whole of it (a control larger than the window counts as shown when any of it is).
    bool shownWhole(const QWidget *widget) const;
    /// Presses Tab from `start` round the window's whole chain; fails on a control the focus
    /// reaches but the window does not show, or on one that keeps the Tab key.
    void walkTabChain(QWidget *start);
    /// The control furthest down (then furthest right) in `area`.
    static QWidget *lastControl(QWidget *area);
    void shoot(const QString &name);
    /// Whether the page is larger than the window here.
    bool scrolls() const;

    QTemporaryDir m_dir;
    AssetStore m_assets;
    std::unique_ptr<SimulatedBackend> m_backend;
    std::unique_ptr<Storage> m_storage;
    std::unique_ptr<MainWindow> m_window;
    QString m_shots;
    QString m_screenName;
};

void TestSmallScreens::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server: tests/src/small_screens.sh runs this under Xvfb");
    Theme::apply(*qobject_cast<QApplication *>(QCoreApplication::instance()));
    m_shots = qEnvironmentVariable("ZT_SCREENSHOTS");
    m_screenName = qEnvironmentVariable("ZT_SCREEN_NAME", QStringLiteral("screen"));
    m_backend = std::make_unique<SimulatedBackend>(SimulatedBackend::Mode::Both);
    m_storage = std::make_unique<Storage>(m_dir.filePath(QStringLiteral("storage.json")));
    m_window = std::make_unique<MainWindow>(&m_assets);
    PageHost *host = m_window->pageHost();
    installPages(host, m_backend.get(), m_storage.get(), nullptr, programPanels());
    host->load(QStringLiteral("/"));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_window->activateWindow(); // as the shell does: no window manager here does it
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<HomePage *>(host->page()) &&
                                 qobject_cast<HomePage *>(host->page())->cards().size() == 2,
                             10000);
}

void TestSmallScreens::cleanupTestCase()
{
    // The writes the walk started reach the mouse before the window goes (each is bounded by
    // its time-out), so that no command's coroutine is left waiting.
    [[maybe_unused]] const bool idle = QTest::qWaitFor(
        [this] {
            const auto *document =
                m_window ? qobject_cast<PageDocument *>(m_window->pageHost()->document()) : nullptr;
            return !document || document->link()->isIdle();
        },
        5000);
    m_window.reset();
}

bool TestSmallScreens::shownWhole(const QWidget *widget) const
{
    const QRect whole(widget->mapTo(m_window.get(), QPoint(0, 0)), widget->size());
    QRect shown = whole & m_window->rect();
    for (const QWidget *p = widget->parentWidget(); p && p != m_window.get(); p = p->parentWidget())
        shown &= QRect(p->mapTo(m_window.get(), QPoint(0, 0)), p->size());
    const QSize room =
        test::child<QScrollArea>(m_window->pageHost(), "pageScroll")->viewport()->size();
    if (whole.width() > room.width() || whole.height() > room.height())
        return !shown.isEmpty();
    return shown == whole;
}

void TestSmallScreens::walkTabChain(QWidget *start)
{
    start->setFocus(Qt::TabFocusReason);
    QWidget *previous = start;
    for (int presses = 0; presses < 400; ++presses) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *now = QApplication::focusWidget();
        QVERIFY2(now && now != previous,
                 qPrintable(QStringLiteral("Tab stays on %1").arg(describe(previous))));
        if (now == start) {
            qInfo() << "Tab reached" << presses << "controls besides" << describe(start);
            return;
        }
        QVERIFY2(shownWhole(now),
                 qPrintable(QStringLiteral("%1 is focused but out of view").arg(describe(now))));
        previous = now;
    }
    QFAIL("the Tab key never came back round");
}

QWidget *TestSmallScreens::lastControl(QWidget *area)
{
    QWidget *last = nullptr;
    const auto further = [area](const QWidget *a, const QWidget *b) {
        const QRect ra(a->mapTo(area, QPoint(0, 0)), a->size());
        const QRect rb(b->mapTo(area, QPoint(0, 0)), b->size());
        return ra.bottom() != rb.bottom() ? ra.bottom() > rb.bottom() : ra.right() > rb.right();
    };
    for (QWidget *widget : area->findChildren<QWidget *>()) {
        const bool control = widget->focusPolicy() != Qt::NoFocus ||
                             qobject_cast<QAbstractButton *>(widget) ||
                             qobject_cast<QAbstractSlider *>(widget);
        if (control && widget->isVisibleTo(area) && (!last || further(widget, last)))
            last = widget;
    }
    return last;
}

bool TestSmallScreens::scrolls() const
{
    const QScrollArea *area = test::child<QScrollArea>(m_window->pageHost(), "pageScroll");
    return area->verticalScrollBar()->maximum() > 0 || area->horizontalScrollBar()->maximum() > 0;
}

void TestSmallScreens::shoot(const QString &name)
{
    if (m_shots.isEmpty())
        return;
    m_window->repaint();
    // The grab comes from another client of the X server: let it draw what was sent first.
    QTest::qWait(300);
    const QString path = QStringLiteral("%1/%2_%3.png").arg(m_shots, name, m_screenName);
    QCOMPARE(QProcess::execute(QStringLiteral("import"),
                               {QStringLiteral("-window"), QStringLiteral("root"), path}),
             0);
    qInfo().noquote() << "screenshot" << path;
}

void TestSmallScreens::windowFitsTheScreen()
{
    const QRect available = m_window->screen()->availableGeometry();
    qInfo() << "screen" << available.size() << "window" << m_window->frameGeometry();
    QVERIFY(available.contains(m_window->frameGeometry()));
    QCOMPARE(m_window->minimumSize(), MainWindow::minimumSizeFor(available.size()));
    QCOMPARE(m_window->size(), available.size()); // no window manager here: fitted, not framed
    shoot(QStringLiteral("small_home"));
}

void TestSmallScreens::homePageControlsAreReached()
{
    auto *home = qobject_cast<HomePage *>(m_window->pageHost()->page());
    QVERIFY(home);
    walkTabChain(test::child<QPushButton>(home, "languageButton"));
    home->cards().last()->setFocus(Qt::TabFocusReason);
    QVERIFY(shownWhole(home->cards().last()));
    shoot(QStringLiteral("focus_ring_home"));
}

void TestSmallScreens::enterOpensTheDevicePage()
{
    auto *home = qobject_cast<HomePage *>(m_window->pageHost()->page());
    QVERIFY(home);
    home->cards().first()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(home->cards().first(), Qt::Key_Return);
    PageHost *host = m_window->pageHost();
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<DevicePage *>(host->page()) &&
                                 qobject_cast<DevicePage *>(host->page())->isFrameShown() &&
                                 !qobject_cast<DevicePage *>(host->page())->isOpening(),
                             10000);
    shoot(QStringLiteral("small_device"));
}

void TestSmallScreens::tabControlsAreReached_data()
{
    QTest::addColumn<TabKey>("tab");
    for (const TabInfo &tab : TabFrame::tabs())
        QTest::newRow(qPrintable(tabKeyName(tab.key))) << tab.key;
}

void TestSmallScreens::tabControlsAreReached()
{
    QFETCH(TabKey, tab);
    auto *page = qobject_cast<DevicePage *>(m_window->pageHost()->page());
    QVERIFY(page);
    TabFrame *tabs = page->tabFrame();
    tabs->tabButton(tabs->currentKey())->setFocus(Qt::TabFocusReason);
    while (tabs->currentKey() != tab)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    if (tab == TabKey::MouseDpi)
        shoot(QStringLiteral("focus_ring_tabs"));
    walkTabChain(tabs->tabButton(tab));

    QWidget *last = lastControl(tabs->panel(tab));
    QVERIFY(last);
    test::child<QScrollArea>(m_window->pageHost(), "pageScroll")->ensureWidgetVisible(last);
    QVERIFY2(shownWhole(last), qPrintable(describe(last)));
    qInfo().noquote() << "last control" << describe(last) << "shown at"
                      << QRect(last->mapTo(m_window.get(), QPoint(0, 0)), last->size());
    if (tab == TabKey::MouseKey && scrolls())
        shoot(QStringLiteral("small_device_scrolled"));
}

QTEST_MAIN(TestSmallScreens)
#include "test_small_screens.moc"
