// SPDX-License-Identifier: GPL-3.0-or-later
// The window tells the user, once, where the store kept a text it could not read.

#include "device/hid_discovery.h"
#include "tests/support/page_fixture.h"
#include "ui/toast.h"

#include <QFile>
#include <QTest>

using namespace zt;
using zt::test::PageFixture;

class TestStoreRecovery : public QObject
{
    Q_OBJECT

private slots:
    void unreadableTextsAreNamedOnce();
};

void TestStoreRecovery::unreadableTextsAreNamedOnce()
{
    PageFixture pages(SimulatedBackend::Mode::Cable);
    ToastOverlay &toasts = pages.toasts;
    const QString key =
        QStringLiteral("tvn_mouse_profiles_") +
        HidDiscovery::normalizeProductName(pages.backend.cable()->info().productName);
    pages.storage.setItem(key, QStringLiteral("[{\"name\":"));
    QVERIFY(pages.openDevice());
    QTRY_COMPARE(toasts.toasts().size(), 1);
    QCOMPARE(toasts.toasts().first()->kind(), ToastKind::Error);
    QVERIFY2(toasts.toasts().first()->text().contains(key + QStringLiteral(".corrupt")),
             qPrintable(toasts.toasts().first()->text()));

    // The store file itself, spoilt by another program while the window runs.
    QFile file(pages.storage.filePath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("{");
    file.close();
    QVERIFY(pages.openHome());
    QTRY_COMPARE(toasts.toasts().size(), 2);
    QVERIFY2(toasts.toasts().last()->text().contains(QStringLiteral("storage.json.corrupt")),
             qPrintable(toasts.toasts().last()->text()));
    QVERIFY(QFile::exists(pages.storage.filePath() + QStringLiteral(".corrupt")));

    // Each is shown once, however many pages open after it.
    QVERIFY(pages.openDevice());
    QVERIFY(pages.openHome());
    QCOMPARE(toasts.toasts().size(), 2);
}

QTEST_MAIN(TestStoreRecovery)
#include "test_store_recovery.moc"
