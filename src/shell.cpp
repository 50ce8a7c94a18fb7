// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/shell.h"

#include "assets/asset_store.h"
#include "device/hid_backend.h"
#include "device/hid_discovery.h"
#include "focus/foreground_watcher.h"
#include "panels/others/update_guard.h"
#include "panels/panels.h"
#include "src/autostart.h"
#include "src/command_line.h"
#include "src/font_warmup.h"
#include "src/main_window.h"
#include "src/native_services.h"
#include "src/single_instance.h"
#include "src/startup_notice.h"
#include "src/tray_icon.h"
#include "state/application_follower.h"
#include "storage/app_identity.h"
#include "ui/accessible_choice.h"
#include "ui/device_page.h"
#include "ui/picture_loader.h"
#include "ui/router.h"
#include "ui/theme.h"

#include <QApplication>
#include <QDir>
#include <QFutureWatcher>
#include <QLoggingCategory>
#include <QPainter>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>
#include <QWindow>

Q_DECLARE_LOGGING_CATEGORY(lcShell)

namespace zt {

namespace {

/// The demo's picture: the program's with a round mark in its lower right corner, so that its
/// tray icon and window never pass for the program's.
QImage markedPicture(const QImage &picture)
{
    QImage marked = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&marked);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = marked.width() * 0.42;
    const QRectF mark(marked.width() - side, marked.height() - side, side, side);
    painter.setPen(QPen(Qt::white, side * 0.1));
    painter.setBrush(QColor(0x1f, 0xa2, 0xff));
    painter.drawEllipse(mark.adjusted(side * 0.06, side * 0.06, -side * 0.06, -side * 0.06));
    return marked;
}

} // namespace

Shell::Shell(const AssetStore *assets, const QString &trayPicture, QObject *parent)
    : Shell(assets, AppIdentity::program(), trayPicture, parent)
{
}

Shell::Shell(const AssetStore *assets, const ProgramIdentity &identity, const QString &trayPicture,
             QObject *parent)
    : QObject(parent), m_identity(identity), m_trayPicture(trayPicture)
{
    m_window = new MainWindow(assets);
    m_window->setWindowTitle(m_identity.productName);
    m_services = new NativeServices(m_window, this);
    m_tray = new TrayIcon(this);
    m_tray->setIdentity(m_identity);
    m_window->setTrayAvailable([this] { return m_tray->isAvailable(); });
    m_services->addCommand(QStringLiteral("update_tray_language"), [this](const QJsonObject &args) {
        const QJsonValue lang = args.value(QStringLiteral("lang"));
        if (!lang.isString())
            return CommandResult{
                QJsonValue(), QStringLiteral("update_tray_language needs the text argument lang")};
        return m_tray->updateTrayLanguage(lang.toString());
    });

    connect(m_tray, &TrayIcon::activationRequested, m_window, &MainWindow::activateFromTray);
    connect(m_tray, &TrayIcon::deviceRequested, this, &Shell::openDevice);
    connect(m_tray, &TrayIcon::autostartToggled, this, [this](bool enabled) {
        if (!m_autostart)
            return;
        const QString error = m_autostart->setEnabled(enabled);
        if (!error.isEmpty())
            qCWarning(lcShell).noquote() << "Start with the session:" << error;
        m_tray->setAutostart(true, m_autostart->isEnabled());
    });
    // Quitting stops a firmware update that is sending its image: the user confirms first.
    const auto quit = [this] {
        quitAfterQuestion(); // not awaited: the question decides
    };
    connect(m_tray, &TrayIcon::quitRequested, this, quit);
    connect(m_window, &MainWindow::quitRequested, this, quit);
}

Shell::~Shell()
{
    delete m_window;
}

QCoro::Task<> Shell::quitAfterQuestion()
{
    QPointer<Shell> self(this);
    auto asking =
        confirmLeaveDuringUpdate(m_window->pageHost()->document(), m_window, UpdateLeave::Quit);
    const bool quit = co_await asking;
    if (self && quit)
        emit quitRequested();
}

void Shell::setAutostart(std::unique_ptr<Autostart> autostart)
{
    m_autostart = std::move(autostart);
    m_tray->setAutostart(m_autostart != nullptr, m_autostart && m_autostart->isEnabled());
}

void Shell::followDevices(HidBackend *backend, Storage *storage)
{
    m_backend = backend;
    if (storage && !m_follower)
        startFollowing(backend, storage);
    // Queued: a backend tells of a change before its list shows it.
    connect(backend, &HidBackend::deviceArrived, this, &Shell::refreshDevices,
            Qt::QueuedConnection);
    connect(backend, &HidBackend::deviceRemoved, this, &Shell::refreshDevices,
            Qt::QueuedConnection);
    refreshDevices();
}

void Shell::refreshDevices()
{
    if (!m_backend)
        return;
    const QList<HidFilter> filters = listingFilters();
    QStringList names;
    for (const HidDeviceInfo &device : m_backend->enumerate()) {
        const bool listed = std::any_of(filters.cbegin(), filters.cend(),
                                        [&](const HidFilter &f) { return f.matches(device); });
        const QString name = HidDiscovery::normalizeProductName(device.productName);
        if (listed && !names.contains(name))
            names.append(name);
    }
    m_tray->setDevices(names);
    if (m_follower)
        m_follower->setDevices(names);
}

void Shell::startFollowing(HidBackend *backend, Storage *storage)
{
    m_watcher = ForegroundWatcher::create();
    // The window's "Linked applications" lists what runs, and says when the desktop cannot tell.
    m_services->setForegroundWatcher(m_watcher.get());
    m_follower = new ApplicationFollower(backend, storage, {}, AssetStore(), this);
    connect(m_watcher.get(), &ForegroundWatcher::foregroundChanged, m_follower,
            &ApplicationFollower::foregroundChanged);
    connect(m_follower, &ApplicationFollower::enabledChanged, this, &Shell::updateFollowEntry);
    connect(m_follower, &ApplicationFollower::profileInUseChanged, m_tray,
            &TrayIcon::setProfileInUse);
    connect(m_tray, &TrayIcon::followToggled, m_follower, &ApplicationFollower::setEnabled);
    // The device page's store switches its mouse while the page has it open: no second
    // session beside it.
    PageHost *host = m_window->pageHost();
    connect(host, &PageHost::pageChanged, m_follower, [this, host] {
        const auto *page = qobject_cast<DevicePage *>(host->page());
        m_follower->setPageStore(page ? page->store() : nullptr);
    });
    updateFollowEntry();
    m_tray->setProfileInUse(m_follower->profileInUse());
}

void Shell::updateFollowEntry()
{
    m_tray->setFollow(m_follower->isEnabled(), m_watcher->unavailableKey());
}

void Shell::openDevice(const QString &productName)
{
    m_window->activateFromTray();
    PageHost *host = m_window->pageHost();
    // A running update keeps its page; the window only comes forward.
    if (isUpdateRunning(host->document()))
        return;
    const QString url = Router::detailUrl(productName);
    if (host->route().url != url)
        host->load(url);
}

void Shell::start(bool hidden, const QString &startupId)
{
    m_window->pageHost()->load(QStringLiteral("/"));
    if (!hidden || !m_tray->isAvailable()) {
        // The window paints and flushes its frames when it handles an update request.
        m_window->installEventFilter(this);
        if (!hidden) {
            m_window->show();
            m_window->activateWindow();
        } else {
            // Nothing would bring a hidden window back: it waits in the task bar instead.
            m_window->showMinimized();
        }
        return;
    }
    // No window answers this start: its busy cursor ends here, and no frame waits for the tray.
    startup_notice::remove(startupId);
    afterFirstFrame();
}

bool Shell::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::UpdateRequest) {
        m_window->removeEventFilter(this);
        // From the event loop: this frame is on the screen by then.
        QTimer::singleShot(0, this, &Shell::afterFirstFrame);
    }
    return QObject::eventFilter(watched, event);
}

void Shell::afterFirstFrame()
{
    // The tray and the desktop services it asks (D-Bus, the tray's selection) are not in the
    // first frame: the program icon is decoded, and the tray shown, once the frame is there.
    auto *picture = new QFutureWatcher<QImage>(this);
    connect(picture, &QFutureWatcherBase::finished, this, [this, picture] {
        QImage image = picture->result();
        picture->deleteLater();
        if (!image.isNull() && m_identity.marked)
            image = markedPicture(image);
        if (!image.isNull())
            QApplication::setWindowIcon(QPixmap::fromImage(image));
        m_tray->setPicture(image);
        m_tray->show();
        if (!m_tray->isAvailable())
            qCWarning(lcShell) << "no system tray on this desktop: the window stays in the task "
                                  "bar when closed, and Ctrl+Q in the window quits";
        emit trayShown();
    });
    picture->setFuture(PictureLoader::decodeFileLater(m_trayPicture));
}

void Shell::activateFromSecondStart(const StartActivation &activation)
{
    m_window->winId(); // the native window carries the start's mark
    startup_notice::prepare(m_window->windowHandle(), activation);
    m_window->activateFromSecondStart();
    startup_notice::remove(activation.startupId);
}

DevicePanels programPanels()
{
    DevicePanels panels;
    registerPanels(panels);
    return panels;
}

int runShell(int &argc, char **argv, const std::function<void(Shell &)> &configure,
             const ProgramIdentity &identity)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const CommandLine line = CommandLine::parse(arguments);
    const QString program = QFileInfo(QString::fromLocal8Bit(argv[0])).fileName();
    // Printed without an application: no display is needed, and a running instance is not
    // asked to show its window.
    if (line.help) {
        printOut(CommandLine::helpText(program, identity.productName));
        return 0;
    }
    if (line.version) {
        printOut(CommandLine::versionText(program));
        return 0;
    }
    line.applyLogging();
    // Read before the application: on X11 it takes the startup id out of the environment.
    const StartActivation activation = StartActivation::fromEnvironment();

    // Before the application: its own start is what the font configuration's reading overlaps.
    FontWarmup fontWarmup;
    QApplication app(argc, argv);
    AppIdentity::apply(app, identity.identifier);
    QGuiApplication::setApplicationDisplayName(identity.productName);
    exposeApplicationDisplayName();
    QGuiApplication::setDesktopFileName(identity.desktopFileName);
    QApplication::setQuitOnLastWindowClosed(false);

    // Decided before any window exists: a later start shows nothing and ends with 0.
    SingleInstance instance(identity.identifier);
    if (instance.start(QDir::currentPath(), QCoreApplication::arguments(), activation) ==
        SingleInstance::Role::HandedOver) {
        fontWarmup.wait();
        return 0;
    }

    Theme::apply(app);
    // Fontconfig loads its configuration once: Qt's font database, which loads it too when it
    // finds none, is filled only after the warm-up (on the pool, while the window is built,
    // which must be done before the application goes).
    fontWarmup.wait();
    Theme::prepareFonts();
    AssetStore assets;
    Shell shell(&assets, identity);
    shell.setAutostart(
        std::make_unique<Autostart>(identity, QCoreApplication::applicationFilePath()));
    if (configure)
        configure(shell);
    QObject::connect(&instance, &SingleInstance::activated, &shell,
                     [&shell](const QString &, const QStringList &, const StartActivation &handed) {
                         shell.activateFromSecondStart(handed);
                     });
    QObject::connect(&shell, &Shell::quitRequested, &app, [] { QCoreApplication::exit(0); });
    // A StatusNotifier item's title is the application's name, which named the data folder
    // until now (the store is open): from here on it is the product's. The native window is made
    // first, so that its X11 class stays the identifier.
    if (shell.tray()->hostDrawsMenu()) {
        shell.window()->winId();
        QCoreApplication::setApplicationName(identity.productName);
    }
    shell.start(line.hidden, activation.startupId);
    const int code = QApplication::exec();
    // Pictures and the font list read on the pool need the application: they end before it.
    QThreadPool::globalInstance()->waitForDone();
    fontWarmup.wait();
    return code;
}

} // namespace zt
