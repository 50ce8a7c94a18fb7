// SPDX-License-Identifier: GPL-3.0-or-later
#include "state/application_follower.h"

#include "device/device_link.h"
#include "i18n/language_service.h"
#include "state/state_log.h"
#include "storage/storage.h"

#include <QCoreApplication>
#include <algorithm>

namespace zt {

namespace {

/// Whether `store` has its mouse open and the mouse answers (a receiver may have it off).
bool mouseOnline(const StateStore *store)
{
    return store && store->deviceStatus() && store->connectedMouse() && store->mouseStatus() != 0;
}

} // namespace

ApplicationFollower::ApplicationFollower(HidBackend *backend, Storage *storage,
                                         FollowTimeouts timeouts, AssetStore assets,
                                         QObject *parent)
    : QObject(parent), m_backend(backend), m_storage(storage), m_timeouts(timeouts),
      m_assets(std::move(assets))
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(m_timeouts.settle);
    connect(&m_settle, &QTimer::timeout, this, &ApplicationFollower::onSettled);
    m_enabled = m_storage->getItem(ENABLED_KEY) != QLatin1String("false");
    connect(m_storage, &Storage::itemChanged, this,
            [this](const QString &key) { onStorageChanged({key}); });
    connect(m_storage, &Storage::itemsChangedOnDisk, this, &ApplicationFollower::onStorageChanged);
}

ApplicationFollower::~ApplicationFollower() = default;

bool ApplicationFollower::isEnabled() const
{
    return m_enabled;
}

void ApplicationFollower::setEnabled(bool enabled)
{
    // Stored: every window program of this user follows the same choice (the others through
    // the storage's change signal).
    m_storage->setItem(ENABLED_KEY, enabled ? QStringLiteral("true") : QStringLiteral("false"));
    onStorageChanged({ENABLED_KEY});
}

void ApplicationFollower::setSettleTime(std::chrono::milliseconds settle)
{
    m_timeouts.settle = settle;
    m_settle.setInterval(settle);
}

void ApplicationFollower::onStorageChanged(const QStringList &keys)
{
    if (keys.contains(ENABLED_KEY)) {
        const bool enabled = m_storage->getItem(ENABLED_KEY) != QLatin1String("false");
        if (enabled != m_enabled) {
            m_enabled = enabled;
            m_due = false;
            m_settle.stop();
            // Switched on, the mouse follows what is in front now.
            if (m_enabled && !m_front.isEmpty())
                m_settle.start();
            emit enabledChanged(m_enabled);
        }
    }
    if (std::any_of(keys.cbegin(), keys.cend(), [](const QString &key) {
            return key.startsWith(ProfileStore::storageKeyPrefix());
        }))
        updateProfileInUse();
}

void ApplicationFollower::setPageStore(StateStore *store)
{
    if (store == m_page)
        return;
    if (m_page)
        disconnect(m_page, nullptr, this, nullptr);
    m_page = store;
    if (store) {
        // From the event loop: the signal comes from inside the operation that ends.
        connect(store, &StateStore::busyEnded, this, &ApplicationFollower::tryFollow,
                Qt::QueuedConnection);
        connect(store, &StateStore::deviceStatusChanged, this,
                &ApplicationFollower::updateProfileInUse);
        connect(store, &StateStore::deviceNameChanged, this,
                &ApplicationFollower::updateProfileInUse);
        connect(store, &QObject::destroyed, this, &ApplicationFollower::onPageStoreGone,
                Qt::QueuedConnection);
    }
    updateProfileInUse();
}

void ApplicationFollower::setDevices(const QStringList &productNames)
{
    m_devices = productNames;
    updateProfileInUse();
}

StateStore *ApplicationFollower::openPageStore() const
{
    return m_page && m_page->deviceStatus() && m_page->connectedMouse() ? m_page.data() : nullptr;
}

QStringList ApplicationFollower::followedDevices() const
{
    QStringList devices = m_devices;
    if (const StateStore *page = openPageStore()) {
        devices.removeAll(page->deviceName());
        devices.prepend(page->deviceName());
    }
    return devices;
}

QString ApplicationFollower::followedDevice() const
{
    return followedDevices().value(0);
}

void ApplicationFollower::onPageStoreGone()
{
    // A switch through it may never come back: the round ends here, and the front is followed
    // again over the mice as they are now.
    if (m_onPage) {
        m_onPage = false;
        m_following = false;
        ++m_round;
        m_due = true;
    }
    updateProfileInUse();
    tryFollow();
}

void ApplicationFollower::updateProfileInUse()
{
    QString name;
    if (const QString device = followedDevice(); !device.isEmpty()) {
        ProfileStore stored(m_storage);
        stored.initProfiles(device);
        const int inUse = ProfileStore::activePosition(stored.profiles());
        if (inUse >= 0)
            name = stored.profiles().at(inUse).name;
    }
    if (name == m_profileInUse)
        return;
    m_profileInUse = name;
    emit profileInUseChanged(name);
}

bool ApplicationFollower::isPending() const
{
    return m_settle.isActive() || m_due;
}

void ApplicationFollower::foregroundChanged(const ForegroundApplication &front)
{
    // No window in front decides nothing, and neither does this program's own window: the user
    // comes to it to edit the configuration in use.
    if (front.isEmpty() || (front.pid != 0 && front.pid == QCoreApplication::applicationPid()))
        return;
    m_front = front;
    m_due = false;
    if (m_enabled)
        m_settle.start();
}

void ApplicationFollower::onSettled()
{
    m_due = true;
    tryFollow();
}

void ApplicationFollower::tryFollow()
{
    if (!m_due || m_following || !m_enabled)
        return;
    if (m_page && m_page->isBusy()) {
        emit deferred(m_front);
        return; // busyEnded comes back here
    }
    m_due = false;
    follow(m_front); // not awaited: followed tells the end
}

QCoro::Task<> ApplicationFollower::follow(ForegroundApplication front)
{
    QPointer<ApplicationFollower> self(this);
    m_following = true;
    const quint64 round = ++m_round;
    const QStringList devices = followedDevices();
    for (const QString &device : devices) {
        // The page that holds the mouse open switches it; no second session beside it.
        StateStore *page = openPageStore();
        if (page && page->deviceName() == device) {
            m_onPage = true;
            auto onPage = followOnPage(page, front);
            co_await onPage;
            if (self && round == m_round)
                m_onPage = false;
        } else {
            auto inSession = followInSession(device, front);
            co_await inSession;
        }
        if (!self || round != m_round)
            co_return;
    }
    m_following = false;
    emit followed(front);
    // A front that settled meanwhile, or a busy page that was passed by.
    tryFollow();
}

QCoro::Task<> ApplicationFollower::followOnPage(StateStore *store, ForegroundApplication front)
{
    QPointer<ApplicationFollower> self(this);
    if (!mouseOnline(store))
        co_return; // the receiver's mouse is off
    if (store->isBusy()) {
        m_due = true; // followed again when the store is free
        emit deferred(front);
        co_return;
    }
    const int target = ProfileStore::followPosition(store->profile()->profiles(), front);
    if (target < 0 || !store->checkSwitchProfile(target).ok())
        co_return;
    const QString device = store->deviceName();
    qCInfo(lcState).noquote() << "following" << front.name << "on" << device << "to configuration"
                              << target;
    QPointer<StateStore> guard(store);
    auto switching = store->switchProfile(target);
    const OperationResult result = co_await switching;
    // A page that went meanwhile took its switch along: onPageStoreGone follows again.
    if (self && guard)
        emit switched(device, result);
}

int ApplicationFollower::storedTarget(const QString &productName,
                                      const ForegroundApplication &front) const
{
    ProfileStore stored(m_storage);
    stored.initProfiles(productName);
    const int target = ProfileStore::followPosition(stored.profiles(), front);
    return target >= 0 && !stored.profiles().at(target).active ? target : -1;
}

QCoro::Task<> ApplicationFollower::followInSession(QString productName, ForegroundApplication front)
{
    // The stored list decides first: the mouse is not opened when nothing is to change.
    if (storedTarget(productName, front) < 0)
        co_return;
    QPointer<ApplicationFollower> self(this);
    auto *link = new DeviceLink(m_backend, m_timeouts.read);
    auto *language = new LanguageService(m_storage, &m_assets, link);
    auto *store = new StateStore(link, m_storage, language, m_assets, m_timeouts.version);
    auto connecting = store->connectMouse({}, productName);
    const bool opened = co_await connecting;
    // Decided again on the list the opening read: another program may have changed it.
    if (opened && mouseOnline(store)) {
        const int target = ProfileStore::followPosition(store->profile()->profiles(), front);
        if (target >= 0 && store->checkSwitchProfile(target).ok()) {
            qCInfo(lcState).noquote()
                << "following" << front.name << "on" << productName << "to configuration" << target;
            auto switching = store->switchProfile(target);
            const OperationResult result = co_await switching;
            if (self)
                emit switched(productName, result);
        }
    }
    // From the event loop, the store before its link: this coroutine runs inside them.
    store->disconnectMouse();
    store->deleteLater();
    link->deleteLater();
}

} // namespace zt
