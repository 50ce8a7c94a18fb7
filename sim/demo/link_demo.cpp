// SPDX-License-Identifier: GPL-3.0-or-later
// A short tour of the device link against the simulated mouse: lists the devices, opens the
// first, sends four commands through the command queue and prints the answers and the frames.

#include "device/device_link.h"
#include "device/device_transport.h"
#include "device/hid_connection.h"
#include "device/hid_discovery.h"
#include "device/tracing_backend.h"
#include "sim/simulated_backend.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QTextStream>
#include <qcoro/qcorotask.h>

namespace {

// Runs the whole demo as one coroutine, which main drives to its end. Frames go from the transport
// through the link and the tracing backend to the simulator, and the tracing backend writes its
// record into a memory buffer that is printed last. The exit code is 1 when no device is listed or
// the first one cannot be opened. Otherwise it is 0, even if a command gets no answer.
struct DemoCommand
{
    const char *name;
    QByteArray bytes;
};

QCoro::Task<int> runDemo(QTextStream &out)
{
    // The order of these objects matters: each layer keeps to a pointer to the one before it, and
    // locals are destroyed in reverse, so a layer goes before what it uses.
    zt::SimulatedBackend simulator(zt::SimulatedBackend::Mode::Cable);
    QBuffer trace;
    trace.open(QIODevice::WriteOnly);
    zt::TracingBackend backend(&simulator, &trace);
    zt::DeviceLink link(&backend);

    QCoro::Task<QList<zt::DeviceEntry>> listing = link.discovery()->devices();
    const QList<zt::DeviceEntry> entries = co_await listing;
    out << "devices: " << entries.size() << '\n';
    for (const zt::DeviceEntry &e : entries)
        out << QStringLiteral("  %1  vendor %2  product %3  \"%4\"\n")
                   .arg(e.address)
                   .arg(e.vendorId, 4, 16, QLatin1Char('0'))
                   .arg(e.productId, 4, 16, QLatin1Char('0'))
                   .arg(e.productName);
    if (entries.isEmpty()) {
        out << "no mouse found\n";
        co_return 1;
    }

    zt::DeviceTransport transport(&link, entries.first().address);
    QCoro::Task<bool> opening = transport.getHID()->open();
    if (!co_await opening) {
        out << "cannot open: " << transport.getHID()->openError() << '\n';
        co_return 1;
    }

    // The second byte of each frame is the command code that the name gives in decimal: ed is 237,
    // 52 is 82 and 0e is 14.
    const QList<DemoCommand> commands{
        {"connection status (237)", QByteArray::fromHex("f0ed")},
        {"device text (82)", QByteArray::fromHex("f05201001a")},
        {"firmware version (4)", QByteArray::fromHex("f004")},
        {"settings (14)", QByteArray::fromHex("f00e00002e")},
    };
    for (const DemoCommand &command : commands) {
        QCoro::Task<QByteArray> sending = transport.sendDeviceData(command.bytes);
        // Awaiting the answer inside the loop means that the next command is not sent until this
        // one has finished.
        const QByteArray answer = co_await sending;
        out << command.name << ": "
            << (answer.isEmpty() ? QStringLiteral("(no answer)")
                                 : QString::fromLatin1(answer.toHex(' ')))
            << '\n';
    }

    out << "\nframe trace:\n" << QString::fromLatin1(trace.data());
    co_return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    // waitFor spins an event loop, so the application object has to exist by now. The coroutine
    // holds `out` by reference, which is sound because waitFor returns only after it has finished.
    const int rc = QCoro::waitFor(runDemo(out));
    out.flush();
    return rc;
}
