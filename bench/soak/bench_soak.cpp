// SPDX-License-Identifier: GPL-3.0-or-later
// A long run over the simulated mouse, to see that memory and live objects stay flat:
// 1. re-plugs of the receiver with the device page open (the page goes home on the removal and
//    is opened again after the arrival, as a person would click the card);
// 2. re-plugs of the receiver on one state store and device link, as the device page's
//    arrival and removal handling drives them while it stays open;
// 3. pushed reports (status and battery) reaching the open page's store;
// 4. settings writes through the settings panels' edit path.
// Every 1,000 cycles it prints the resident memory (VmRSS), the live QObjects of the process
// and the live MouseDevices, connections and cached device entries of the store it drives.
// Run by hand: build/<folder>/bin/bench/bench_soak [replugs] [reports] [writes]
#include "device/device_link.h"
#include "device/hid_connection.h"
#include "device/hid_discovery.h"
#include "panels/dpi/dpi_panel.h"
#include "panels/performance/performance_panel.h"
#include "panels/profiles/profile_list.h"
#include "protocol/mouse_device.h"
#include "sim/simulated_mouse.h"
#include "state/state_store.h"
#include "tests/support/page_fixture.h"
#include "tests/support/session_fixture.h"
#include "ui/page_document.h"

#include <QApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QTest>
#include <atomic>
#include <cstdio>
#include <qcoro/qcorotask.h>

extern Q_DECL_IMPORT quintptr qtHookData[];

using namespace zt;
using namespace zt::test;

namespace {

// Slots of Qt's hook table (QHooks in qhooks_p.h, stable since Qt 5.4).
constexpr int ADD_QOBJECT_HOOK = 3;
constexpr int REMOVE_QOBJECT_HOOK = 4;
constexpr int REPORT_EVERY = 1000;

using ObjectHook = void (*)(QObject *);
std::atomic<long> liveObjects{0};
ObjectHook previousAdd = nullptr;
ObjectHook previousRemove = nullptr;

void countAdded(QObject *object)
{
    ++liveObjects;
    if (previousAdd)
        previousAdd(object);
}

void countRemoved(QObject *object)
{
    --liveObjects;
    if (previousRemove)
        previousRemove(object);
}

void installObjectCounter()
{
    previousAdd = reinterpret_cast<ObjectHook>(qtHookData[ADD_QOBJECT_HOOK]);
    previousRemove = reinterpret_cast<ObjectHook>(qtHookData[REMOVE_QOBJECT_HOOK]);
    qtHookData[ADD_QOBJECT_HOOK] = reinterpret_cast<quintptr>(&countAdded);
    qtHookData[REMOVE_QOBJECT_HOOK] = reinterpret_cast<quintptr>(&countRemoved);
}

long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

/// What one store holds on to: its devices, and its link's connections and cached entries.
struct Held
{
    qsizetype devices = 0;
    qsizetype connections = 0;
    qsizetype entries = 0;
};

Held heldBy(const StateStore *store, DeviceLink *link)
{
    Held held;
    if (store)
        held.devices = store->findChildren<MouseDevice *>().size();
    if (link) {
        held.connections = link->findChildren<HidConnection *>().size();
        held.entries = link->discovery()->hid_cache().size();
    }
    return held;
}

void report(const char *phase, int cycle, const Held &held)
{
    std::printf("%-8s %7d  rss %7ld kB  qobjects %7ld  devices %5lld  connections %5lld  "
                "entries %5lld\n",
                phase, cycle, residentKb(), liveObjects.load(),
                static_cast<long long>(held.devices), static_cast<long long>(held.connections),
                static_cast<long long>(held.entries));
    std::fflush(stdout);
}

DevicePanels programPanels()
{
    DevicePanels panels;
    registerDpiPanel(panels);
    registerPerformancePanel(panels);
    registerProfileList(panels);
    return panels;
}

bool waitFor(const std::function<bool()> &condition)
{
    return QTest::qWaitFor(condition, 5000);
}

/// Re-plugs with the device page open: each removal sends the window home by a full reload.
bool replugPage(PageFixture &fixture, int cycles)
{
    SimulatedMouse *receiver = fixture.backend.receiver();
    if (!fixture.openDevice(SimulatedBackend::Mode::Receiver))
        return false;
    report("page", 0, heldBy(fixture.store(), fixture.document()->link()));
    for (int i = 1; i <= cycles; ++i) {
        fixture.backend.unplug(receiver);
        if (!waitFor([&] { return fixture.home() != nullptr; }))
            return false;
        fixture.backend.plug(receiver);
        if (!fixture.openDevice(SimulatedBackend::Mode::Receiver))
            return false;
        if (i % REPORT_EVERY == 0)
            report("page", i, heldBy(fixture.store(), fixture.document()->link()));
    }
    return true;
}

/// Re-plugs on one store, as the open device page handles an arrival and a removal.
bool replugStore(int cycles)
{
    SessionFixture session(SimulatedBackend::Mode::Receiver);
    if (!session.connected())
        return false;
    session.mouse()->setFrameLimit(REPORT_EVERY);
    report("store", 0, heldBy(&session.store, &session.link));
    for (int i = 1; i <= cycles; ++i) {
        bool removed = false;
        QMetaObject::Connection seen = QObject::connect(
            &session.backend, &HidBackend::deviceRemoved, [&removed] { removed = true; });
        session.backend.unplug(session.mouse());
        if (!waitFor([&] { return removed; }))
            return false;
        QObject::disconnect(seen);
        session.store.disconnectMouse();
        session.backend.plug(session.mouse());
        if (!QCoro::waitFor(session.store.connectMouse()))
            return false;
        if (i % REPORT_EVERY == 0)
            report("store", i, heldBy(&session.store, &session.link));
    }
    return true;
}

/// Pushed reports reaching the open page's store; every thousandth is a battery report that
/// the store must show before the next batch.
bool pushReports(PageFixture &fixture, int count)
{
    SimulatedMouse *receiver = fixture.backend.receiver();
    for (int i = 1; i <= count; ++i) {
        if (i % REPORT_EVERY != 0) {
            receiver->pushStatus(i % 6, i % 4);
            continue;
        }
        const int level = (i / REPORT_EVERY) % 100 + 1;
        receiver->pushBattery(level, 0);
        if (!waitFor([&] { return fixture.store()->battery() == level; }))
            return false;
        report("reports", i, heldBy(fixture.store(), fixture.document()->link()));
    }
    return true;
}

/// Settings writes of the settings panels' edit path, each waited for.
bool writeSettings(PageFixture &fixture, int count)
{
    StateStore *store = fixture.store();
    if (!store->mouseConfigInfo())
        return false;
    DeviceSettings settings = *store->mouseConfigInfo();
    for (int i = 1; i <= count; ++i) {
        settings.dpi1_value = 400 + 100 * (i % 20);
        QCoro::waitFor(store->applyMouseConfig(settings));
        if (i % REPORT_EVERY == 0)
            report("writes", i, heldBy(store, fixture.document()->link()));
    }
    return true;
}

int argument(int argc, char **argv, int index, int fallback)
{
    return argc > index ? QByteArray(argv[index]).toInt() : fallback;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    installObjectCounter();
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(
        QStringLiteral("*.debug=false\n*.info=false\n*.warning=false"));
    const int replugs = argument(argc, argv, 1, 2000);
    const int reports = argument(argc, argv, 2, 100000);
    const int writes = argument(argc, argv, 3, 20000);

    bool ok = replugStore(replugs);
    {
        PageFixture fixture(SimulatedBackend::Mode::Receiver, programPanels());
        // The trace of every frame is a test aid; bounded here so that it does not count.
        fixture.backend.receiver()->setFrameLimit(REPORT_EVERY);
        ok = ok && replugPage(fixture, replugs);
        ok = ok && pushReports(fixture, reports);
        ok = ok && writeSettings(fixture, writes);
    }
    report("end", 0, {});
    if (!ok)
        std::fprintf(stderr, "soak stopped: a step did not finish within 5 s\n");
    return ok ? 0 : 1;
}
