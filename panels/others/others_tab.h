// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "firmware/firmware_update.h"
#include "panels/others/reset_dialog.h"
#include "panels/others/update_dialog.h"
#include "ui/device_panels.h"
#include "ui/toast.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <qcoro/qcorotask.h>

class QLabel;

namespace zt {

class DevicePanels;

class OthersCard;
class ResultPresenter;
class PageDocument;
class StateStore;
struct FirmwareOffer;

/// The Others tab ("mousesetting"): the product picture beside the firmware version card,
/// with its upgrade button and the note on upgrading by cable, and the factory reset card.
/// It offers the update as FirmwareOffer decides, runs it with FirmwareUpdate in the upgrade
/// dialog, and resets through StateStore::restoreFactorySettings in the reset dialog.
/// While an update sends its image, the document is marked (update_guard.h) and the system
/// is kept from sleeping. The success is shown only once the mouse came back with the image's
/// version.
class OthersTab : public QWidget
{
    Q_OBJECT
public:
    /// The tab over the page's store and document; `timeouts` bound the update's waits.
    explicit OthersTab(const PanelContext &context, FirmwareUpdateTimeouts timeouts = {});
    ~OthersTab() override;

    /// Whether an update attempt is going on (from the confirmation to its end).
    bool isUpdating() const { return m_update != nullptr; }
    /// The running update, if any, until its image went out (tests watch its steps).
    FirmwareUpdate *update() const { return m_update.get(); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *makeCards();
    void refresh();
    FirmwareOffer offer(bool withImage) const;
    void onVersionClicked();
    void openUpdateDialog();
    QCoro::Task<> runUpdate();
    void onStep(FirmwareUpdateStep step);
    /// Gives the run, once its image went out, to the window: it outlives the page (which goes
    /// home as the mouse restarts) and shows, from the window's toasts, whether the mouse came
    /// back with the image's version.
    void handOff();
    void endAttempt();
    /// Holds or ends the quit warning and the sleep inhibition of a running update.
    void holdUpdateGuards(bool held);
    void closeUpdateDialog();
    void openResetDialog();
    QCoro::Task<> runReset();
    void showToast(ToastKind kind, const QString &text, int seconds);
    QString t(const char *key) const;

    StateStore *m_store;
    PageDocument *m_document;
    const ResultPresenter *m_presenter;
    FirmwareUpdateTimeouts m_timeouts;
    QLabel *m_picture = nullptr;
    QWidget *m_box = nullptr;
    OthersCard *m_versionCard = nullptr;
    OthersCard *m_resetCard = nullptr;
    QLabel *m_note = nullptr;
    QPointer<UpdateDialog> m_updateDialog;
    QPointer<ResetDialog> m_resetDialog;
    std::unique_ptr<FirmwareUpdate> m_update;
};

/// Registers the Others tab ("mousesetting"): firmware version and update, factory reset.
void registerOthersTab(DevicePanels &panels);

} // namespace zt
