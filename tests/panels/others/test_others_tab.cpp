// SPDX-License-Identifier: GPL-3.0-or-later
// The Others tab over the simulated mouse and its updater: the version card for each
// connection and version, a whole update with its progress and the mouse's return with the new
// version, refused, silent and early-done updates, a mouse back with its old version, the cancelled
// dialog, the guard the shell asks, and the factory reset.

#include "i18n/language_service.h"
#include "panels/others/others_card.h"
#include "panels/others/others_tab.h"
#include "panels/others/reset_dialog.h"
#include "panels/others/striped_progress_bar.h"
#include "panels/others/update_dialog.h"
#include "panels/others/update_guard.h"
#include "protocol/device_settings.h"
#include "sim/simulated_updater.h"
#include "state/state_store.h"
#include "tests/support/find_child.h"
#include "tests/support/page_fixture.h"
#include "ui/dialog_mask.h"
#include "ui/primary_button.h"
#include "ui/toast.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

using namespace zt;
using namespace zt::test;
using namespace std::chrono_literals;
using Mode = SimulatedBackend::Mode;

namespace {

// Drives a real tab inside a device page against a simulated mouse and checks what the user sees
// against what the mouse ends up holding. A test builds a Rig, opens the page through it, clicks a
// card's button and then acts on the dialog that appears as a child of the tab. Outcomes arrive
// through the event loop, so tests wait for a recorded toast, a vanished dialog or the home page
// before reading versions, memory or block lists. A successful update or a pulled cable sends the
// page home, after which the tab must be opened again and looked up afresh.
DevicePanels othersPanels()
{
    DevicePanels panels;
    panels.setTabPanel(TabKey::MouseSetting, [](const PanelContext &context) -> QWidget * {
        // Short waits keep the failure rows quick: the silent updater must have led to its error
        // toast within the 5,000 ms that failedUpdate() allows, so longer values here can turn
        // that row into a timeout.
        return new OthersTab(context, FirmwareUpdateTimeouts{300ms, 600ms, 5s});
    });
    return panels;
}

/// The tab's card `name` ("version" or "reset"); both carry the theme's one object name.
OthersCard *card(const OthersTab *tab, const char *name)
{
    // Matches on the "card" property, since the object name cannot tell the two apart. A name that
    // matches nothing ends in qFatal(), which aborts the program, so callers need no null check.
    for (OthersCard *card : children<OthersCard>(tab, "othersCard"))
        if (card->property("card").toString() == QLatin1String(name))
            return card;
    qFatal("no %s card in the Others tab", name);
}

PrimaryButton *cardButton(const OthersTab *tab, const char *name)
{
    return child<PrimaryButton>(card(tab, name), "othersCardButton");
}

QLabel *cardTitle(const OthersTab *tab, const char *name)
{
    return child<QLabel>(card(tab, name), "othersCardTitle");
}

/// The dialog open over the tab, if any.
template <class T> T *dialogOf(const OthersTab *tab)
{
    // Searches the tab's whole subtree and gives null when no such dialog exists. A dialog is
    // deleted some time after it closes, so tests that outlive it hold the result in a QPointer.
    return tab->findChild<T *>();
}

/// The device page with the Others tab over a mouse on both connections, the cable one with
/// its updater, and the toasts of the window, recorded as they are shown (a full reload clears
/// the overlay).
struct Rig
{
    // Must stay the first member: members are initialised in declaration order, and both the toast
    // reference and the updater below are built from it.
    PageFixture pages{Mode::Both, othersPanels()};
    ToastOverlay &toasts = pages.toasts;
    SimulatedUpdater *updater = new SimulatedUpdater(pages.backend.cable());
    // Oldest first, and never emptied by itself: a test that runs a second update has to clear it
    // before waiting for the next toast.
    QList<QPair<ToastKind, QString>> shown;

    // Both simulated mice get the same version before a page is opened, so a test sees the version
    // it asked for whichever connection it picks.
    explicit Rig(const QString &version = QStringLiteral("3.1.9"))
    {
        pages.backend.cable()->setFirmwareVersion(version);
        pages.backend.receiver()->setFirmwareVersion(version);
        // Kind and text are stored as values, so a record stays readable after its toast has gone.
        // The lambda keeps this Rig's address, so a Rig must stay where it was built.
        QObject::connect(&toasts, &ToastOverlay::toastShown, &toasts, [this](Toast *toast) {
            shown.append({toast->kind(), toast->text()});
        });
    }
    // Null when the device page does not open, hence the QVERIFY(tab) after the calls. It can be
    // called again once the page has gone home; the pointer from the earlier call is then out of
    // date.
    OthersTab *open(Mode connection = Mode::Cable)
    {
        return pages.openDevice(connection) ? pages.panel<OthersTab>(TabKey::MouseSetting)
                                            : nullptr;
    }
    QString t(const QString &key) const { return pages.document()->language()->t(key); }
    // Takes options written as on a command line. "ota-unplug-at-block=10" becomes the key
    // "ota-unplug-at-block" with the value "10"; "ota-refuse", having no equals sign, gets an
    // empty value. "ota-status-at-block=4:255" keeps "4:255" whole, as the split is at the equals
    // sign alone. A repeated key keeps its last value.
    void setOptions(const QStringList &options)
    {
        QMap<QString, QString> ota;
        for (const QString &option : options)
            ota.insert(option.section(QLatin1Char('='), 0, 0), option.section(QLatin1Char('='), 1));
        // The parsed result is dereferenced at once, so the list may hold only options that
        // parseOptions() accepts.
        updater->setOptions(*SimulatedUpdater::parseOptions(ota));
    }
};

} // namespace

// Every test function, and every data row, starts from a Rig of its own, so no mouse state, toast
// or updater option carries over from one to the next.
class TestOthersTab : public QObject
{
    Q_OBJECT
private slots:
    void versionCard_data()
    {
        QTest::addColumn<Mode>("connection");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("buttonKey");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("accent");

        // Carries the same old version as the last row, which is offered the update over the
        // cable: the connection decides before the version does.
        QTest::newRow("receiver") << Mode::Receiver << "3.1.9"
                                  << "toBeConnected" << false << false;
        QTest::newRow("cable, 3.2.2") << Mode::Cable << "3.2.2"
                                      << "latest" << false << false;
        // Above the 3.2.2 on offer, so the card must not propose going back to it.
        QTest::newRow("cable, newer") << Mode::Cable << "4.0.0"
                                      << "latest" << false << false;
        QTest::newRow("cable, 3.1.9") << Mode::Cable << "3.1.9"
                                      << "upgradeNow" << true << true;
    }
    void versionCard()
    {
        QFETCH(Mode, connection);
        QFETCH(QString, version);
        QFETCH(QString, buttonKey);
        QFETCH(bool, enabled);
        QFETCH(bool, accent);
        Rig rig(version);
        OthersTab *tab = rig.open(connection);
        QVERIFY(tab);
        // "Mouse firmware version: 3.1.9": a space after the Latin colon.
        QCOMPARE(cardTitle(tab, "version")->text(), rig.t("mouseFirmwareVersion") + u' ' + version);
        QCOMPARE(cardButton(tab, "version")->text(), rig.t(buttonKey));
        QCOMPARE(cardButton(tab, "version")->isEnabled(), enabled);
        const auto *tip = child<QLabel>(card(tab, "version"), "othersCardTip");
        QCOMPARE(tip->property("accent").toBool(), accent);
        // Three of the four rows expect the same "no need" tip, the receiver's included although
        // its 3.1.9 is old. The accented row builds the full sentence around V3.2.2, so a new
        // bundled version means changing this text too.
        QCOMPARE(tip->text(), accent ? rig.t("latestVersion") + QStringLiteral(": V3.2.2, ") +
                                           rig.t("pleaseUpdate")
                                     : rig.t("noNeedUpdate"));
        QCOMPARE(cardButton(tab, "reset")->text(), rig.t("factoryRecovery"));
        // Holds in every row: the reset depends neither on the connection nor on the version.
        QVERIFY(cardButton(tab, "reset")->isEnabled());
        QCOMPARE(child<QLabel>(tab, "upgradeTip")->text(), rig.t("upgradeTip"));
    }

    void followsTheLanguage()
    {
        Rig rig;
        OthersTab *tab = rig.open();
        QVERIFY(tab);
        // Switched while the tab is open, and the same widgets are read straight after without
        // waiting, so the texts have to change within this call. Literal Turkish is expected
        // because rig.t() would follow the switch and could not reveal a missing translation.
        rig.pages.document()->language()->setLanguage(QStringLiteral("tr_TR"));
        QCOMPARE(cardButton(tab, "version")->text(), QStringLiteral("Güncelle"));
        QCOMPARE(cardTitle(tab, "reset")->text(), QStringLiteral("Fabrika ayarlarını geri yükle"));
    }

    void aClickBesideTheDialogClosesItUnlessItUpdates()
    {
        Rig rig;
        OthersTab *tab = rig.open();
        QVERIFY(tab);
        cardButton(tab, "version")->click();
        QPointer<UpdateDialog> dialog = dialogOf<UpdateDialog>(tab);
        QVERIFY(dialog && dialog->isVisible());
        auto *mask = tab->window()->findChild<DialogMask *>();
        QVERIFY(mask && mask->isVisible());
        // The page beneath takes no key while the dialog is up.
        QCOMPARE(tab->window()->focusWidget(), mask);
        QTest::keyClick(mask, Qt::Key_Tab);
        QCOMPARE(tab->window()->focusWidget(), mask);
        QTest::mouseClick(mask, Qt::LeftButton, {}, QPoint(5, 5));
        QTRY_VERIFY(!dialog);
        // The old mask has to be gone before the dialog opens again, or the lookup further down
        // could return it instead of the new one.
        QTRY_VERIFY(!tab->window()->findChild<DialogMask *>());

        cardButton(tab, "version")->click();
        dialog = dialogOf<UpdateDialog>(tab);
        QVERIFY(dialog);
        dialog->confirmButton()->click();
        QVERIFY(dialog->isUpdating());
        mask = tab->window()->findChild<DialogMask *>();
        QVERIFY(mask);
        // The same click that closed the idle dialog above. The QPointer check comes first, so a
        // dialog that was wrongly deleted fails the test instead of crashing it.
        QTest::mouseClick(mask, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(dialog && dialog->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!tab->update(), 20000);
    }

    void wholeUpdate()
    {
        Rig rig;
        OthersTab *tab = rig.open();
        QVERIFY(tab);
        cardButton(tab, "version")->click();
        UpdateDialog *dialog = dialogOf<UpdateDialog>(tab);
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(dialog->confirmButton()->text(), rig.t("confirmUpgrade"));
        dialog->confirmButton()->click();
        QVERIFY(tab->update());
        QVERIFY(dialog->isUpdating());
        // isVisibleTo() asks whether the button itself is hidden within the dialog, whatever the
        // state of the window around it.
        QVERIFY(!dialog->confirmButton()->isVisibleTo(dialog));

        // Seeded before any progress signal, so the first entry is the text the dialog starts
        // with. The last entry can therefore be "100%" only if the slot below ran at least once.
        QStringList texts{child<QLabel>(dialog, "updateProgressText")->text()};
        QList<int> values;
        bool guarded = true;
        bool stayedOpen = true;
        // Connected after the click, so slots attached to this signal during the start run before
        // it and the labels read here are already up to date. Results are collected in flags and
        // lists, since a QVERIFY inside the lambda would return from the lambda and let the test
        // go on.
        connect(tab->update(), &FirmwareUpdate::progress, dialog, [&](int) {
            texts << child<QLabel>(dialog, "updateProgressText")->text();
            values << child<StripedProgressBar>(dialog, "updateProgressBar")->value();
            // Latches: one progress step without the guard or the sleep inhibition leaves the flag
            // false to the end, even if later steps are fine.
            guarded = guarded && isUpdateRunning(rig.pages.document()) &&
                      !rig.pages.bridge.sleepInhibitedFor.isEmpty();
            // Tries both ways of dismissing the dialog, Escape and close(), at each step of the
            // running update.
            QTest::keyClick(dialog, Qt::Key_Escape);
            dialog->close();
            stayedOpen = stayedOpen && dialog->isVisible();
        });

        // The mouse restarts and the page goes home; the success comes once it is back with the
        // new version.
        QTRY_VERIFY_WITH_TIMEOUT(!rig.shown.isEmpty(), 15000);
        QCOMPARE(rig.shown.first(), qMakePair(ToastKind::Success, rig.t("firmwareUpdateSuccess")));
        QVERIFY(rig.pages.home());
        QCOMPARE(rig.pages.backend.cable()->firmwareVersion(), QStringLiteral("3.2.2"));
        QCOMPARE(texts.first(), QStringLiteral("0%"));
        QCOMPARE(texts.last(), QStringLiteral("100%"));
        // Equal neighbours pass, so 42, 42, 43 is fine while 43, 42 fails: the bar may pause but
        // never run backwards.
        QVERIFY(std::is_sorted(values.cbegin(), values.cend()));
        QVERIFY(guarded);
        QVERIFY(stayedOpen);
        QTRY_VERIFY(rig.pages.home());
        QVERIFY(!isUpdateRunning(rig.pages.document()));

        // Found again, with its new version: nothing more to offer. The page may go home before
        // the mouse has restarted; open it once it is back with the new firmware.
        SimulatedMouse *cable = rig.pages.backend.cable();
        QTRY_VERIFY(cable->firmwareVersion() == QLatin1String("3.2.2") && cable->isPlugged());
        tab = rig.open();
        QVERIFY(tab);
        QCOMPARE(rig.pages.store()->deviceVersion(), QStringLiteral("3.2.2"));
        QCOMPARE(cardButton(tab, "version")->text(), rig.t("latest"));
        QVERIFY(!cardButton(tab, "version")->isEnabled());
    }

    void resumesAfterThePulledCable()
    {
        Rig rig;
        // Ten whole blocks, 0 to 9, are taken before the cut, and the updater keeps them: 10 ×
        // 4,096 = 40,960 bytes to resume from.
        rig.setOptions({"ota-unplug-at-block=10", "ota-keep-received"});
        OthersTab *tab = rig.open();
        QVERIFY(tab);
        cardButton(tab, "version")->click();
        dialogOf<UpdateDialog>(tab)->confirmButton()->click();
        // The cable is pulled as block 10 starts: the page goes home; the mouse comes back.
        QTRY_VERIFY_WITH_TIMEOUT(rig.pages.home(), 5000);
        QTRY_VERIFY(rig.pages.backend.cable()->isPlugged());
        QCOMPARE(rig.updater->blocksTaken(), 10);
        // Drops whatever the interrupted run reported, so that the wait for a toast below ends on
        // the second run's outcome.
        rig.shown.clear();

        tab = rig.open();
        QVERIFY(tab);
        // The list of block starts spans both runs. Its length is noted before the second one
        // begins, and mid(before) later cuts out that run's blocks alone.
        const qsizetype before = rig.updater->blockStarts().size();
        cardButton(tab, "version")->click();
        UpdateDialog *dialog = dialogOf<UpdateDialog>(tab);
        QVERIFY(dialog);
        // Opening the dialog does not yet announce a resume; the note appears once the update has
        // been confirmed and is under way.
        QVERIFY(!child<QLabel>(dialog, "updateNote")->isVisibleTo(dialog));
        dialog->confirmButton()->click();
        QString english;
        QString turkish;
        connect(tab->update(), &FirmwareUpdate::progress, dialog, [&] {
            // Reads the note once, at the first progress step where it is visible; later steps
            // return here.
            if (!english.isEmpty() || !child<QLabel>(dialog, "updateNote")->isVisibleTo(dialog))
                return;
            english = child<QLabel>(dialog, "updateNote")->text();
            LanguageService *language = rig.pages.document()->language();
            // Switching language under the visible note checks that its numbers are formatted
            // again too: 36% and 40,960 become %36 and 40.960. English is restored before leaving,
            // because the toast and the rig.t() text it is compared with must be in the same
            // language.
            language->setLanguage(QStringLiteral("tr_TR"));
            turkish = child<QLabel>(dialog, "updateNote")->text();
            language->setLanguage(QStringLiteral("en_US"));
        });

        QTRY_VERIFY_WITH_TIMEOUT(!rig.shown.isEmpty(), 15000);
        QCOMPARE(rig.shown.first(), qMakePair(ToastKind::Success, rig.t("firmwareUpdateSuccess")));
        // 40,960 of the image's 113,664 bytes were in the mouse: 36 %.
        QCOMPARE(english, QStringLiteral("Resuming the interrupted upgrade from 36% (40,960 bytes "
                                         "are already in the mouse)"));
        QCOMPARE(turkish, QStringLiteral("Yarıda kalan güncelleme %36 noktasından sürdürülüyor "
                                         "(farede 40.960 bayt zaten var)"));
        // The updater received no block before the one the cable cut.
        const QList<qint64> starts = rig.updater->blockStarts().mid(before);
        // 113,664 bytes make 27 full blocks of 4,096 and one of 3,072, so 28 in all; less the 10
        // already held, 18 remain.
        QCOMPARE(starts.size(), 18);
        QCOMPARE(starts.first(), 10 * 4096);

        // Opened again once the mouse is back from its restart with the new firmware: a page
        // opened while it is still going down reads the old one, then goes home with it.
        SimulatedMouse *cable = rig.pages.backend.cable();
        QTRY_VERIFY(cable->firmwareVersion() == QLatin1String("3.2.2") && cable->isPlugged());
        QTRY_VERIFY(rig.pages.home());
        tab = rig.open();
        QVERIFY(tab);
        QCOMPARE(rig.pages.store()->deviceVersion(), QStringLiteral("3.2.2"));
    }

    void failedUpdate_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::newRow("refused") << QStringList{"ota-refuse"};
        QTest::newRow("silent updater") << QStringList{"ota-silent-after-block=1"};
        QTest::newRow("done too early") << QStringList{"ota-status-at-block=4:255"};
    }
    void failedUpdate()
    {
        QFETCH(QStringList, options);
        Rig rig;
        rig.setOptions(options);
        OthersTab *tab = rig.open();
        QVERIFY(tab);
        cardButton(tab, "version")->click();
        QPointer<UpdateDialog> dialog = dialogOf<UpdateDialog>(tab);
        QVERIFY(dialog);
        dialog->confirmButton()->click();
        // Watches the run's lifetime: it is expected to be destroyed after the failure, which the
        // wait further down confirms.
        QPointer<FirmwareUpdate> run = tab->update();
        QVERIFY(run);

        QTRY_VERIFY_WITH_TIMEOUT(!rig.shown.isEmpty(), 5000);
        QCOMPARE(rig.shown.first(), qMakePair(ToastKind::Error, rig.t("firmwareUpdateFail")));
        QTRY_VERIFY(!dialog);
        // A failed update leaves the page open, unlike a successful one, so the same tab is used
        // to the end of this test.
        QVERIFY(!tab->isUpdating());
        QTRY_VERIFY(!run); // and with it the update channel
        QVERIFY(!isUpdateRunning(rig.pages.document()));
        QVERIFY(rig.pages.bridge.sleepInhibitedFor.isEmpty());
        QVERIFY(cardButton(tab, "version")->isEnabled());

        // The settings connection still answers and takes a change.
        SimulatedMouse *mouse = rig.pages.backend.cable();
        const QByteArray before = mouse->settingsMemory();
        DeviceSettings settings = *rig.pages.store()->mouseConfigInfo();
        // Adds 100 to the current value, or to 800 if there is none, so the new setting always
        // differs from the old one and the memory comparison below cannot pass on an unchanged
        // value.
        settings.setDpiValue(0, settings.dpiValue(0).value_or(800) + 100);
        auto applying = rig.pages.store()->applyMouseConfig(settings);
        QVERIFY(QCoro::waitFor(applying).ok());
        QVERIFY(mouse->settingsMemory() != before);
    }

    void mouseBackWithTheOldVersion()
    {
        Rig rig;
        rig.setOptions({"ota-keep-version"});
        OthersTab *tab = rig.open();
        QVERIFY(tab);
        cardButton(tab, "version")->click();
        dialogOf<UpdateDialog>(tab)->confirmButton()->click();
        // The mouse restarts (the page goes home) and comes back without the image.
        QTRY_VERIFY_WITH_TIMEOUT(!rig.shown.isEmpty(), 15000);
        // Compares the whole list, so an extra toast, such as a success shown before the version
        // was checked, fails too. The second line names the version expected and the one found.
        QCOMPARE(rig.shown,
                 (QList<QPair<ToastKind, QString>>{
                     {ToastKind::Error,
                      rig.t("firmwareUpdateFail") + QLatin1Char('\n') +
                          QStringLiteral("The mouse did not come back with firmware 3.2.2: it "
                                         "restarted with 3.1.9")}}));
        QVERIFY(rig.pages.home());
        QVERIFY(!isUpdateRunning(rig.pages.document()));
        QCOMPARE(rig.pages.backend.cable()->firmwareVersion(), QStringLiteral("3.1.9"));
    }

    void cancelSendsNothing()
    {
        Rig rig;
        OthersTab *tab = rig.open();
        QVERIFY(tab);
        cardButton(tab, "version")->click();
        QPointer<UpdateDialog> dialog = dialogOf<UpdateDialog>(tab);
        QVERIFY(dialog);
        QTest::keyClick(dialog, Qt::Key_Escape);
        QTRY_VERIFY(!dialog);
        QVERIFY(!tab->isUpdating());
        // An empty status list shows that opening and dismissing the dialog never reached the
        // updater.
        QVERIFY(rig.updater->statuses().isEmpty());
        QVERIFY(cardButton(tab, "version")->isEnabled());
    }

    void shellAsksOnlyWhileUpdating()
    {
        Rig rig;
        QVERIFY(rig.open());
        QObject *document = rig.pages.document();
        // With no update running the answer is yes at once. No reply is queued here, and the next
        // check makes sure no question was asked.
        QVERIFY(
            QCoro::waitFor(confirmLeaveDuringUpdate(document, &rig.pages.host, UpdateLeave::Quit)));
        QVERIFY(rig.pages.dialogs()->confirmsAsked().isEmpty());

        // Sets the document's flag directly, so the guard is tested without a real update.
        setUpdateRunning(document, true);
        // The reply is queued before the call because waitFor() does not return until the question
        // has been answered. Declining must give false, accepting true.
        rig.pages.dialogs()->queueConfirm(false);
        QVERIFY(!QCoro::waitFor(
            confirmLeaveDuringUpdate(document, &rig.pages.host, UpdateLeave::Quit)));
        rig.pages.dialogs()->queueConfirm(true);
        QVERIFY(QCoro::waitFor(
            confirmLeaveDuringUpdate(document, &rig.pages.host, UpdateLeave::HideToTray)));
        const auto &asked = rig.pages.dialogs()->confirmsAsked();
        // Two questions from three calls: the first call, made without an update, added none, so
        // index 0 is Quit and index 1 is HideToTray.
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked.at(0).text, rig.t("updateRunningQuit"));
        QCOMPARE(asked.at(1).text, rig.t("updateRunningHide"));
    }

    void factoryReset()
    {
        Rig rig;
        QByteArray changed = SimulatedMouse::factorySettings();
        // Makes the memory differ from the factory state before the page reads it; without this
        // the final comparison would hold even if the reset wrote nothing.
        changed[2] = char(1); // 125 Hz
        rig.pages.backend.cable()->setSettingsMemory(changed);
        OthersTab *tab = rig.open();
        QVERIFY(tab);
        cardButton(tab, "reset")->click();
        QPointer<ResetDialog> dialog = dialogOf<ResetDialog>(tab);
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(dialog->restoreButton()->text(), rig.t("restore"));
        dialog->restoreButton()->click();

        QTRY_VERIFY(!dialog);
        // Exactly one toast, and it is already there when the dialog has gone, so no further wait
        // is needed.
        QCOMPARE(rig.shown.size(), 1);
        QCOMPARE(rig.shown.first().first, ToastKind::Success);
        QCOMPARE(rig.shown.first().second,
                 rig.t("restoreFactorySetting") + QLatin1Char('\n') + rig.t("mouseReset"));
        // The product's defaults went to the mouse, settings and buttons.
        QCOMPARE(rig.pages.backend.cable()->settingsMemory(), SimulatedMouse::factorySettings());
        QCOMPARE(rig.pages.backend.cable()->buttonTable(), SimulatedMouse::factoryButtonTable());
    }
};

// Supplies main() with an application object and runs the slots in declaration order. The moc file
// is included after it because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_MAIN(TestOthersTab)
#include "test_others_tab.moc"
