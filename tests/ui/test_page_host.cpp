// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/asset_store.h"
#include "tests/support/find_child.h"
#include "ui/page_host.h"

#include <QEventLoop>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace zt;

namespace {

// A page that can ask for a full reload from its own handler, as the device page does on a
// removal, and that uses its document while it is destroyed.
class Page : public QWidget
{
public:
    // The host is kept as a plain pointer, while the document sits in a QPointer, which turns null
    // by itself when the document is destroyed.
    Page(PageHost *host, QObject *document) : m_host(host), m_document(document) {}
    // Runs before the QWidget part is torn down and records whether the document still existed.
    // The flag is static because the page is gone by the time a test reads it; each page destroyed
    // overwrites it.
    ~Page() override { destroyedWithDocument = m_document != nullptr; }
    void removal() { m_host->reload(); }
    static inline bool destroyedWithDocument = false;

private:
    PageHost *m_host;
    QPointer<QObject> m_document;
};

} // namespace

// Qt Test calls init() before each test function and each data row, so every case starts with a
// fresh host that shows the home page over document "1". A document named "2" therefore means that
// exactly one more was made since.
class TestPageHost : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void navigationKeepsDocument();
    void backWithoutHistoryDoesNothing();
    void reloadDiscardsPageAndDocument();
    void reloadFromPageHandler();
    void lastRequestWins();
    void noPageGoesInsideANestedLoop();
    void pageScrollsOnlyWhenHostIsSmaller_data();
    void pageScrollsOnlyWhenHostIsSmaller();
    void keyboardFocusScrollsIntoView();

private:
    AssetStore m_assets;
    // Declared after m_assets, so it is destroyed first, while the store whose address it was
    // given still exists.
    std::unique_ptr<PageHost> m_host;
    int m_documents = 0;
};

void TestPageHost::init()
{
    m_host = std::make_unique<PageHost>(&m_assets);
    m_documents = 0;
    // Numbers the documents in the order they are made, so a test can tell a kept document from a
    // new one even if the allocator reuses an address.
    m_host->setDocumentFactory([this] {
        auto *document = new QObject;
        document->setObjectName(QString::number(++m_documents));
        return document;
    });
    // Names the page after its route: "/detail?productName=A" gives "detail:A", and any route
    // other than the detail page gives "home".
    m_host->setPageFactory([this](const Route &route, QObject *document) -> QWidget * {
        auto *page = new Page(m_host.get(), document);
        page->setObjectName(route.page == Route::Page::Detail
                                ? QStringLiteral("detail:") + route.productName
                                : QStringLiteral("home"));
        return page;
    });
    m_host->load(QStringLiteral("/"));
    // Runs the event loop until a page is there, so the tests can dereference page() straight
    // away.
    QTRY_VERIFY(m_host->page());
}

void TestPageHost::navigationKeepsDocument()
{
    QObject *document = m_host->document();
    // Turns null when the old page is destroyed, which is how the test sees that navigating
    // deletes it rather than hiding it.
    QPointer<QWidget> home = m_host->page();
    m_host->navigate(Router::detailUrl(QStringLiteral("ZT460RX Mouse")));
    QTRY_COMPARE(m_host->page()->objectName(), QStringLiteral("detail:ZT460RX Mouse"));
    QVERIFY(home.isNull());
    QCOMPARE(m_host->document(), document);
    QVERIFY(m_host->canGoBack());
    QVERIFY(m_host->back());
    QTRY_COMPARE(m_host->page()->objectName(), QStringLiteral("home"));
    QCOMPARE(m_host->document(), document);
    QVERIFY(!m_host->canGoBack());
}

void TestPageHost::backWithoutHistoryDoesNothing()
{
    QWidget *page = m_host->page();
    QVERIFY(!m_host->back());
    // Gives a change that was queued by mistake its chance to run; without this the comparison
    // below would pass too early.
    QCoreApplication::processEvents();
    QCOMPARE(m_host->page(), page);
}

void TestPageHost::reloadDiscardsPageAndDocument()
{
    m_host->navigate(QStringLiteral("/detail?productName=A"));
    QTRY_COMPARE(m_host->route().page, Route::Page::Detail);
    QPointer<QObject> document = m_host->document();
    // Parented to the document, so QObject ownership deletes it along with the document.
    auto *child = new QObject(document); // e.g. the page's state store
    QPointer<QObject> store = child;
    // Has to be connected before reload(), or an emission could be missed.
    QSignalSpy replaced(m_host.get(), &PageHost::documentReplaced);
    m_host->reload();
    QTRY_COMPARE(replaced.size(), 1);
    QVERIFY(document.isNull());
    QVERIFY(store.isNull());
    QCOMPARE(m_host->route().page, Route::Page::Home);
    QVERIFY(!m_host->canGoBack());
    // Document "1" served both home and detail, since navigating keeps it; the reload made the
    // second.
    QCOMPARE(m_host->document()->objectName(), QStringLiteral("2"));
    QVERIFY(Page::destroyedWithDocument); // the page went first
}

void TestPageHost::reloadFromPageHandler()
{
    // The cast holds because the page factory in init() creates nothing but Page objects.
    QPointer<Page> page = static_cast<Page *>(m_host->page());
    page->removal();
    // The page survives its own handler and goes when the loop runs.
    QVERIFY(!page.isNull());
    QVERIFY(m_host->isCurrent(page));
    QTRY_VERIFY(page.isNull());
    QVERIFY(m_host->page());
    QCOMPARE(m_host->document()->objectName(), QStringLiteral("2"));
}

void TestPageHost::lastRequestWins()
{
    // All three requests are made before control returns to the event loop, so they compete for
    // the same turn.
    m_host->navigate(QStringLiteral("/detail?productName=A"));
    m_host->reload();
    m_host->navigate(QStringLiteral("/detail?productName=B")); // after a reload: ignored
    QTRY_COMPARE(m_host->document()->objectName(), QStringLiteral("2"));
    // Lets a leftover navigation to B run, if there is one, before the route is checked.
    QCoreApplication::processEvents();
    QCOMPARE(m_host->route().page, Route::Page::Home);
}

void TestPageHost::noPageGoesInsideANestedLoop()
{
    QPointer<Page> page = static_cast<Page *>(m_host->page());
    // Results are carried out in flags because QVERIFY returns from the function it stands in;
    // inside the lambda that would skip program.quit() and leave the outer loop running.
    bool aliveInside = false;
    bool goneAfter = false;
    // The outer loop stands for the program's; the inner one for a drag that the page's own
    // handler runs, during which the mouse goes.
    QEventLoop program;
    QTimer::singleShot(0, &program, [&] {
        QEventLoop drag;
        page->removal();
        // Keeps the nested loop turning for 100 ms, time enough for a deletion that was merely
        // queued to strike while the handler is still on the stack.
        QTimer::singleShot(100, &drag, &QEventLoop::quit);
        drag.exec();
        aliveInside = !page.isNull() && m_host->isCurrent(page);
        // Fires after this handler has returned to the outer loop, where the page may go. The
        // variables it refers to belong to the test function, which stays in program.exec() until
        // quit().
        QTimer::singleShot(0, &program, [&] {
            goneAfter = QTest::qWaitFor([&] { return page.isNull(); });
            program.quit();
        });
    });
    program.exec();
    QVERIFY(aliveInside);
    QVERIFY(goneAfter);
    QCOMPARE(m_host->document()->objectName(), QStringLiteral("2"));
}

namespace {

/// Gives the shown page the device page's minimum and a control in its far corner.
QPushButton *makeLargePage(PageHost *host)
{
    QWidget *page = host->page();
    page->setMinimumSize(1280, 768);
    auto *corner = new QPushButton(QStringLiteral("last"), page);
    // Covers x 1180 to 1269 and y 728 to 757, just inside the 1280 x 768 page.
    corner->setGeometry(1180, 728, 90, 30);
    corner->show();
    return corner;
}

} // namespace

void TestPageHost::pageScrollsOnlyWhenHostIsSmaller_data()
{
    QTest::addColumn<QSize>("host");
    QTest::addColumn<bool>("across");
    QTest::addColumn<bool>("down");
    QTest::newRow("described size") << QSize(1530, 865) << false << false;
    // The boundary case: a host of exactly the page's minimum must not scroll.
    QTest::newRow("page's own minimum") << QSize(1280, 768) << false << false;
    QTest::newRow("short") << QSize(1366, 700) << false << true;
    // 1920 / 1.5 = 1280 and 1080 / 1.5 = 720. The height is 48 short, so a vertical bar appears,
    // and the width it takes leaves less than 1280: both directions scroll.
    QTest::newRow("1920 x 1080 at 150 %") << QSize(1280, 720) << true << true;
}

void TestPageHost::pageScrollsOnlyWhenHostIsSmaller()
{
    QFETCH(QSize, host);
    QFETCH(bool, across);
    QFETCH(bool, down);
    makeLargePage(m_host.get());
    m_host->resize(host);
    m_host->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
    QScrollArea *area = test::child<QScrollArea>(m_host.get(), "pageScroll");
    QCOMPARE(area->horizontalScrollBar()->maximum() > 0, across);
    QCOMPARE(area->verticalScrollBar()->maximum() > 0, down);
    // Where nothing scrolls, the page fills the host exactly, as it did without the area.
    if (!across && !down)
        QCOMPARE(m_host->page()->geometry(), QRect(QPoint(0, 0), host));
}

void TestPageHost::keyboardFocusScrollsIntoView()
{
    auto *first = new QPushButton(QStringLiteral("first"), m_host->page());
    QPushButton *corner = makeLargePage(m_host.get());
    // Smaller than the page both ways, so the corner button at (1180, 728) starts out of view.
    m_host->resize(1000, 600);
    m_host->show();
    // Keyboard focus takes effect in an active window, so being exposed is not enough here.
    QVERIFY(QTest::qWaitForWindowActive(m_host.get()));
    QWidget *viewport = test::child<QScrollArea>(m_host.get(), "pageScroll")->viewport();
    // True when the whole button, mapped to the viewport's coordinates, lies inside the visible
    // part.
    const auto seen = [&] {
        return viewport->rect().contains(
            QRect(corner->mapTo(viewport, QPoint(0, 0)), corner->size()));
    };
    first->setFocus(Qt::TabFocusReason);
    QVERIFY(!seen());
    corner->setFocus(Qt::TabFocusReason);
    QVERIFY(seen());
}

QTEST_MAIN(TestPageHost)
#include "test_page_host.moc"
