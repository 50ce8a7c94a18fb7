// SPDX-License-Identifier: GPL-3.0-or-later
// The add-device chooser over the simulated mouse: the devices found ready to open, found but
// refused by the system (with what to do), or none found (with what to check); and the home
// page's line when there is no mouse.
#include "i18n/language_service.h"
#include "tests/support/find_child.h"
#include "tests/support/page_fixture.h"
#include "ui/device_chooser.h"
#include "ui/primary_button.h"
#include "ui/router.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace zt;
using namespace zt::test;

namespace {

/// The texts of a row of the chooser (name, kind, state), in order.
QStringList rowTexts(const QWidget *row)
{
    QStringList texts;
    for (const QLabel *label : row->findChildren<QLabel *>())
        texts.append(label->text());
    return texts;
}

QList<QWidget *> rowsOf(const DeviceChooser *chooser)
{
    QList<QWidget *> rows;
    for (QWidget *row : chooser->findChildren<QWidget *>(QStringLiteral("othersCard")))
        rows.append(row);
    return rows;
}

/// Opens the chooser from the home page's button, as a click does, and waits for its search.
DeviceChooser *openChooser(PageFixture &pages)
{
    HomePage *home = pages.home();
    home->chooseDevice();
    const bool searched =
        QTest::qWaitFor([&] { return home->chooser() && home->chooser()->searches() == 1; }, 5000);
    return searched && home->chooser()->isVisible() ? home->chooser() : nullptr;
}

} // namespace

class TestDeviceChooser : public QObject
{
    Q_OBJECT
private slots:
    void readyDevicesOpenTheirPage();
    void refusedDeviceSaysWhatToDo_data();
    void refusedDeviceSaysWhatToDo();
    void noDeviceSaysWhatToCheck_data();
    void noDeviceSaysWhatToCheck();
};

void TestDeviceChooser::readyDevicesOpenTheirPage()
{
    PageFixture pages(SimulatedBackend::Mode::Both);
    QVERIFY(pages.openHome());
    DeviceChooser *chooser = openChooser(pages);
    QVERIFY(chooser);
    const LanguageService *language = pages.document()->language();
    const QList<QWidget *> rows = rowsOf(chooser);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rowTexts(rows[0]), (QStringList{QStringLiteral("ZT460RX Gaming Mouse"),
                                             language->t(QStringLiteral("chooserCable")),
                                             language->t(QStringLiteral("chooserReady"))}));
    QCOMPARE(rowTexts(rows[1]), (QStringList{QStringLiteral("USB DONGLE"),
                                             language->t(QStringLiteral("chooserReceiver")),
                                             language->t(QStringLiteral("chooserReady"))}));
    // The first Open takes the keyboard; the one of the receiver opens the receiver's page.
    QCOMPARE(rows[0]->findChild<PrimaryButton *>(), chooser->focusWidget());
    QSignalSpy navigated(pages.home(), &HomePage::navigateRequested);
    QTest::mouseClick(rows[1]->findChild<PrimaryButton *>(), Qt::LeftButton);
    QCOMPARE(navigated.size(), 1);
    QCOMPARE(navigated[0][0].toString(), Router::detailUrl(QStringLiteral("USB DONGLE")));
    QTRY_VERIFY(!pages.home() || !pages.home()->chooser());
}

void TestDeviceChooser::refusedDeviceSaysWhatToDo_data()
{
    QTest::addColumn<HidOpenError>("error");
    QTest::addColumn<QString>("fix");
    QTest::newRow("no permission")
        << HidOpenError::PermissionDenied << QStringLiteral("chooserNoPermission");
    QTest::newRow("held elsewhere") << HidOpenError::Failed << QStringLiteral("chooserFailed");
    QTest::newRow("gone") << HidOpenError::NotFound << QStringLiteral("chooserGone");
}

void TestDeviceChooser::refusedDeviceSaysWhatToDo()
{
    QFETCH(HidOpenError, error);
    QFETCH(QString, fix);
    PageFixture pages(SimulatedBackend::Mode::Both);
    pages.backend.setOpenError(pages.backend.cable(), error);
    QVERIFY(pages.openHome());
    DeviceChooser *chooser = openChooser(pages);
    QVERIFY(chooser);
    const LanguageService *language = pages.document()->language();
    const QList<QWidget *> rows = rowsOf(chooser);
    QCOMPARE(rows.size(), 2);
    // Found all the same, with the reason and the fix, and nothing to open.
    QCOMPARE(rowTexts(rows[0]).value(2), language->t(fix));
    QVERIFY(!rows[0]->findChild<PrimaryButton *>());
    QVERIFY(rows[1]->findChild<PrimaryButton *>());
    if (error == HidOpenError::PermissionDenied) {
        const QString text = language->t(fix);
        for (const char *hint : {"udev rule", "logged in", "plug it in again"})
            QVERIFY2(text.contains(QLatin1String(hint)), hint);
    }
}

void TestDeviceChooser::noDeviceSaysWhatToCheck_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << QStringLiteral("en_US");
    QTest::newRow("Turkish") << QStringLiteral("tr_TR");
}

void TestDeviceChooser::noDeviceSaysWhatToCheck()
{
    QFETCH(QString, language);
    PageFixture pages(SimulatedBackend::Mode::Cable, {}, language);
    QVERIFY(pages.openHome());
    pages.backend.unplug(pages.backend.cable());
    QTRY_VERIFY(pages.home()->devices().isEmpty());
    const LanguageService *texts = pages.document()->language();
    // The page says in a line what to do, and its button offers the chooser.
    QTRY_COMPARE(child<QLabel>(pages.home(), "countLabel")->text(),
                 texts->t(QStringLiteral("homeNoDevice")));

    DeviceChooser *chooser = openChooser(pages);
    QVERIFY(chooser);
    QCOMPARE(child<QLabel>(chooser, "othersDialogTitle")->text(),
             texts->t(QStringLiteral("chooserNoneTitle")));
    QCOMPARE(child<QLabel>(chooser, "othersDialogBody")->text(),
             texts->t(QStringLiteral("chooserNoneHelp")));
    QVERIFY(rowsOf(chooser).isEmpty());

    // Plugged in meanwhile: it shows up by itself; searching again finds it all the same.
    pages.backend.plug(pages.backend.cable());
    QTRY_COMPARE(rowsOf(chooser).size(), 1);
    const int searches = chooser->searches();
    QTest::mouseClick(child<QPushButton>(chooser, "outlineButton"), Qt::LeftButton);
    QTRY_COMPARE(chooser->searches(), searches + 1);
    QCOMPARE(rowsOf(chooser).size(), 1);
}

QTEST_MAIN(TestDeviceChooser)
#include "test_device_chooser.moc"
