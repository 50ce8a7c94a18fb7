// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assets/asset_store.h"
#include "focus/foreground_application.h"
#include "state/operation_result.h"
#include "state/state_store.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <chrono>
#include <qcoro/qcorotask.h>

namespace zt {

class HidBackend;
class Storage;

/// How long the front must stay before the mouse follows it, and the time-outs of the
/// follower's own sessions (tests shorten them).
struct FollowTimeouts
{
    /// Long enough for a window passed through on the way to another (Alt+Tab) to count for
    /// nothing, short enough to be done before the user reaches for the mouse.
    static constexpr std::chrono::milliseconds DEFAULT_SETTLE_TIME{600};

    std::chrono::milliseconds settle = DEFAULT_SETTLE_TIME;
    std::chrono::milliseconds read{500};
    std::chrono::milliseconds version = StateStore::DEFAULT_VERSION_TIMEOUT;
};

/// Switches the connected mice to the configuration linked to the application in front (or to
/// their default configuration), as the window program does while it runs. It acts only once
/// the front has stayed for the settle time, so that focus going back and forth makes no
/// writes, and never while a store of the mouse is busy (an opening, a write, a macro save, a
/// firmware update): it waits and then follows the front as it is by then.
///
/// The switch is StateStore::switchProfile, on the device page's store while that page has the
/// mouse open, otherwise on a short session of its own (open, decide, switch, close), so that an
/// edit is never lost nor filed under another configuration. A mouse that is not connected (or
/// that its receiver has off) is never switched: its stored list stays as it is. This program's
/// own window coming to the front changes nothing (the user comes to edit the configuration in
/// use), nor does the front going to no window.
///
/// Whether it follows is stored per user under ENABLED_KEY ("true" or "false"; on when none).
class ApplicationFollower : public QObject
{
    Q_OBJECT
public:
    static inline const QString ENABLED_KEY = QStringLiteral("followApplications");

    /// A follower that opens its own sessions over `backend` and reads and stores through
    /// `storage` (the program's, shared with the pages).
    ApplicationFollower(HidBackend *backend, Storage *storage, FollowTimeouts timeouts = {},
                        AssetStore assets = AssetStore(), QObject *parent = nullptr);
    ~ApplicationFollower() override;

    /// Whether it follows the front (stored; on when nothing is stored).
    bool isEnabled() const;
    /// Stores whether it follows; switched on, it follows the front as it is now.
    void setEnabled(bool enabled);
    void setSettleTime(std::chrono::milliseconds settle);

    /// The store of the device page shown now, or null: while it has its mouse open, that mouse
    /// is switched through it.
    void setPageStore(StateStore *store);
    /// The product names of the mice plugged in, as the shell lists them.
    void setDevices(const QStringList &productNames);
    /// The mouse whose configuration in use the tray shows: the page's, else the first listed;
    /// empty when none is.
    QString followedDevice() const;
    /// The stored name of that mouse's configuration in use (it may be a message key, as
    /// "onboardConfig" is); empty without a mouse.
    QString profileInUse() const { return m_profileInUse; }
    /// Whether a front waits to be followed (settling, or for a busy store or a running switch).
    bool isPending() const;

public slots:
    /// Another application came to the front (ForegroundWatcher::foregroundChanged).
    void foregroundChanged(const zt::ForegroundApplication &front);

signals:
    void enabledChanged(bool enabled);
    /// The followed mouse, or its configuration in use, changed (by any program).
    void profileInUseChanged(const QString &name);
    /// A switch of `productName`'s mouse to follow the front ended with `result`.
    void switched(const QString &productName, const zt::OperationResult &result);
    /// A front settled while a store of the mouse was busy: it is followed once the store is
    /// free (or a later front instead).
    void deferred(const zt::ForegroundApplication &front);
    /// The front `front` was followed: every listed mouse now uses what it asks for, or could
    /// not be switched (switched said why), or was not connected.
    void followed(const zt::ForegroundApplication &front);

private:
    void onSettled();
    /// Starts following the latest front unless a store is busy or a round runs.
    void tryFollow();
    QCoro::Task<> follow(ForegroundApplication front);
    /// Switches the page's mouse; nothing when it already uses what `front` asks for.
    QCoro::Task<> followOnPage(StateStore *store, ForegroundApplication front);
    /// Opens `productName`'s mouse in a session of its own, switches it and closes it again.
    QCoro::Task<> followInSession(QString productName, ForegroundApplication front);
    /// The position `front` asks for among the stored configurations of `productName`; -1 when
    /// the one in use stays.
    int storedTarget(const QString &productName, const ForegroundApplication &front) const;
    /// The page's store while it holds its mouse open (whether or not the mouse answers).
    StateStore *openPageStore() const;
    /// The listed mice, the page's first.
    QStringList followedDevices() const;
    void onPageStoreGone();
    void updateProfileInUse();
    void onStorageChanged(const QStringList &keys);

    HidBackend *m_backend;
    Storage *m_storage;
    FollowTimeouts m_timeouts;
    AssetStore m_assets;
    QTimer m_settle;
    QPointer<StateStore> m_page;
    QStringList m_devices;
    ForegroundApplication m_front;
    /// The front settled and waits to be followed.
    bool m_due = false;
    bool m_following = false;
    /// The running round waits for a switch through the page's store.
    bool m_onPage = false;
    /// Counts the rounds; a round that was given up ends when it sees a later count.
    quint64 m_round = 0;
    bool m_enabled = true;
    QString m_profileInUse;
};

} // namespace zt
