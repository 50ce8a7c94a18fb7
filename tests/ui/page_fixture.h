#pragma once

// One window's pages over the simulated mouse: backend, storage in a temporary folder, the page
// host with the program's pages, and a bridge that records what the pages ask of the shell.

#include "sim/simulated_backend.h"
#include "storage/storage.h"
#include "ui/device_page.h"
#include "ui/home_page.h"
#include "ui/native_bridge.h"
#include "ui/page_document.h"
#include "ui/page_host.h"
#include "ui/pages.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace zt::testing {

/// Records the shell commands the pages call.
class RecordingBridge : public NativeBridge
{
public:
    std::optional<QString> saveFileDialog(const FileDialogOptions &) override { return {}; }
    std::optional<QString> openFileDialog(const FileDialogOptions &) override { return {}; }
    bool writeTextFile(const QString &, const QString &, QString *) override { return false; }
    std::optional<QByteArray> readFile(const QString &, qint64, QString *) override { return {}; }
    bool openWithSystem(const QString &, QString *) override { return false; }
    CommandResult invoke(const QString &command, const QJsonObject &args) override
    {
        calls.append({command, args});
        return {};
    }
    QList<QPair<QString, QJsonObject>> calls;
};

struct Pages
{
    explicit Pages(SimulatedBackend::Mode mode = SimulatedBackend::Mode::Both,
                   const QString &language = {})
        : backend(mode), storage(dir.filePath(QStringLiteral("storage.json"))), host(&assets)
    {
        if (!language.isEmpty())
            storage.setItem(QStringLiteral("language"), language);
        installPages(&host, [this] {
            ++documents;
            // Short time-outs: the simulated mouse answers at once or not at all.
            return new PageDocument(
                &backend, &storage, &bridge,
                PageTimeouts{std::chrono::milliseconds(80), std::chrono::milliseconds(120)});
        });
        host.resize(1530, 865);
        host.show();
    }

    HomePage *home() const { return qobject_cast<HomePage *>(host.page()); }
    DevicePage *device() const { return qobject_cast<DevicePage *>(host.page()); }
    PageDocument *document() const { return qobject_cast<PageDocument *>(host.document()); }

    /// Opens the home page and waits for its first listing.
    bool openHome()
    {
        host.load(QStringLiteral("/"));
        return QTest::qWaitFor([this] { return home() && !home()->devices().isEmpty(); });
    }

    QTemporaryDir dir;
    AssetStore assets;
    SimulatedBackend backend;
    Storage storage;
    RecordingBridge bridge;
    PageHost host;
    int documents = 0;
};

} // namespace zt::testing
