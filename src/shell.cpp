#include "src/shell.h"

#include "assets/asset_store.h"
#include "panels/others/update_guard.h"
#include "panels/panels.h"
#include "src/font_warmup.h"
#include "src/main_window.h"
#include "src/native_services.h"
#include "src/single_instance.h"
#include "src/tray_icon.h"
#include "storage/app_identity.h"
#include "ui/picture_loader.h"
#include "ui/theme.h"

#include <QApplication>
#include <QDir>
#include <QFutureWatcher>
#include <QLoggingCategory>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QThreadPool>
#include <QTimer>

Q_DECLARE_LOGGING_CATEGORY(lcShell)

namespace zt {

Shell::Shell(const AssetStore *assets, const QString &trayPicture, QObject *parent)
    : QObject(parent), m_trayPicture(trayPicture)
{
    m_window = new MainWindow(assets);
    m_services = new NativeServices(m_window, this);
    m_tray = new TrayIcon(this);
    m_services->addCommand(QStringLiteral("update_tray_language"), [this](const QJsonObject &args) {
        const QJsonValue lang = args.value(QStringLiteral("lang"));
        if (!lang.isString())
            return CommandResult{
                QJsonValue(), QStringLiteral("update_tray_language needs the text argument lang")};
        return m_tray->updateTrayLanguage(lang.toString());
    });

    connect(m_tray, &TrayIcon::activationRequested, m_window, &MainWindow::activateFromTray);
    // Quitting stops a firmware update that is sending its image: the user confirms first.
    const auto quit = [this] {
        quitAfterQuestion(); // not awaited: the question decides
    };
    connect(m_tray, &TrayIcon::quitRequested, this, quit);
    connect(m_window, &MainWindow::quitRequested, this, quit);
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

Shell::~Shell()
{
    delete m_window;
}

void Shell::start()
{
    m_window->pageHost()->load(QStringLiteral("/"));
    // The window paints and flushes its frames when it handles an update request.
    m_window->installEventFilter(this);
    m_window->show();
    m_window->activateWindow();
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
        const QImage image = picture->result();
        picture->deleteLater();
        if (!image.isNull())
            QApplication::setWindowIcon(QPixmap::fromImage(image));
        m_tray->setPicture(image);
        m_tray->show();
        if (!QSystemTrayIcon::isSystemTrayAvailable())
            qCWarning(lcShell) << "no system tray on this desktop: the window stays in the task "
                                  "bar when closed, and Ctrl+Q in the window quits";
        emit trayShown();
    });
    picture->setFuture(PictureLoader::decodeFileLater(m_trayPicture));
}

void Shell::activateFromSecondStart()
{
    m_window->activateFromSecondStart();
}

DevicePanels programPanels()
{
    DevicePanels panels;
    registerPanels(panels);
    return panels;
}

int runShell(int &argc, char **argv, const std::function<void(Shell &)> &configure,
             const QString &identifier)
{
    // Before the application: its own start is what the font configuration's reading overlaps.
    FontWarmup fontWarmup;
    QApplication app(argc, argv);
    AppIdentity::apply(app, identifier);
    QGuiApplication::setApplicationDisplayName(AppIdentity::PRODUCT_NAME);
    QGuiApplication::setDesktopFileName(AppIdentity::DESKTOP_FILE_NAME);
    QApplication::setQuitOnLastWindowClosed(false);

    // Decided before any window exists: a later start shows nothing and ends with 0.
    SingleInstance instance(identifier);
    if (instance.start(QDir::currentPath(), QCoreApplication::arguments()) ==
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
    Shell shell(&assets);
    if (configure)
        configure(shell);
    QObject::connect(&instance, &SingleInstance::activated, &shell,
                     &Shell::activateFromSecondStart);
    QObject::connect(&shell, &Shell::quitRequested, &app, [] { QCoreApplication::exit(0); });
    shell.start();
    const int code = QApplication::exec();
    // Pictures and the font list read on the pool need the application: they end before it.
    QThreadPool::globalInstance()->waitForDone();
    fontWarmup.wait();
    return code;
}

} // namespace zt
