// SPDX-License-Identifier: GPL-3.0-or-later
// When the firmware update is offered, and why not.

#include "assets/asset_store.h"
#include "firmware/firmware_loader.h"
#include "firmware/firmware_offer.h"

#include <QTest>

using namespace zt;

namespace {

// Checks the decision whether a firmware update is offered, and the text shown when it is not.
// Each row of rule_data() describes a connection, a device version and a kind of image; inputs()
// turns these into FirmwareOfferInputs, and rule() compares the decision with the row. The rows
// also fix the precedence of the reasons: not wired comes before up to date, and up to date before
// an unreadable manifest. A last test takes the overload that reads the carried assets instead of
// made-up inputs.
enum class Image
{
    StandIn,
    Genuine,
    Unreadable
};

FirmwareOfferInputs inputs(bool wired, const QString &version, bool simulated, Image image)
{
    FirmwareOfferInputs in{wired, version, simulated, std::nullopt, {}};
    if (image == Image::Unreadable) {
        // The manifest stays nullopt here, so a decision sees either a manifest or an error, not
        // both.
        in.manifestError = QStringLiteral("firmware manifest: not a JSON object");
        return in;
    }
    FirmwareManifest manifest;
    manifest.version = QStringLiteral("3.2.2");
    manifest.standIn = image == Image::StandIn;
    in.manifest = manifest;
    return in;
}

// Message keys come back in angle brackets, so that a test sees which way the text went.
QString bracketed(const QString &key)
{
    return QLatin1Char('<') + key + QLatin1Char('>');
}

} // namespace

// The test table stores its cells through QMetaType, which these declarations provide for both
// enums. The macro has to stand at global scope, hence after the unnamed namespace is closed.
Q_DECLARE_METATYPE(Image)
Q_DECLARE_METATYPE(FirmwareOfferReason)

class TestFirmwareOffer : public QObject
{
    Q_OBJECT
private slots:
    void rule_data()
    {
        QTest::addColumn<bool>("wired");
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("simulated");
        QTest::addColumn<Image>("image");
        QTest::addColumn<FirmwareOfferReason>("reason");
        QTest::addColumn<bool>("upToDate");
        QTest::addColumn<QString>("text"); // a part of the reason the user reads

        using R = FirmwareOfferReason;
        QTest::newRow("receiver") << false << "3.1.9" << true << Image::StandIn << R::NotWired
                                  << false << "<usbNotConnected>";
        // upToDate is worked out apart from the reason: it is true here although the missing cable
        // is what blocks the update.
        QTest::newRow("receiver, up to date") << false << "3.2.2" << true << Image::StandIn
                                              << R::NotWired << true << "<usbNotConnected>";
        QTest::newRow("up to date")
            << true << "3.2.2" << true << Image::StandIn << R::UpToDate << true << "<noNeedUpdate>";
        // Parts compare as numbers: 10 is above 2, while a text comparison would put "3.10.0"
        // before "3.2.2" and offer a downgrade.
        QTest::newRow("two-digit part is newer") << true << "3.10.0" << true << Image::StandIn
                                                 << R::UpToDate << true << "<noNeedUpdate>";
        QTest::newRow("older") << true << "3.1.9" << true << Image::StandIn << R::Offered << false
                               << "";
        QTest::newRow("version not read yet")
            << true << "1.0.1" << true << Image::StandIn << R::Offered << false << "";
        QTest::newRow("stand-in image to a real mouse")
            << true << "3.1.9" << false << Image::StandIn << R::StandInImage << false
            << "stand-in image, which is sent only to the simulated mouse";
        QTest::newRow("genuine image to a real mouse")
            << true << "3.1.9" << false << Image::Genuine << R::Offered << false << "";
        QTest::newRow("manifest unreadable")
            << true << "3.1.9" << true << Image::Unreadable << R::ManifestUnreadable << false
            << "manifest cannot be read: firmware manifest: not a JSON object";
        // There is no manifest in this row, yet upToDate is true, so the latest version cannot be
        // taken from the manifest.
        QTest::newRow("up to date before the manifest is looked at")
            << true << "3.2.2" << false << Image::Unreadable << R::UpToDate << true
            << "<noNeedUpdate>";
    }
    void rule()
    {
        QFETCH(bool, wired);
        QFETCH(QString, version);
        QFETCH(bool, simulated);
        QFETCH(Image, image);
        QFETCH(FirmwareOfferReason, reason);
        QFETCH(bool, upToDate);
        QFETCH(QString, text);
        const FirmwareOffer offer = FirmwareOffer::decide(inputs(wired, version, simulated, image));
        QCOMPARE(offer.reason, reason);
        QCOMPARE(offer.offered(), reason == FirmwareOfferReason::Offered);
        QCOMPARE(offer.upToDate, upToDate);
        const QString shown = offer.reasonText(bracketed);
        // contains() is true for an empty text whatever is shown, so a row without a text needs
        // the stricter check that nothing is shown.
        if (text.isEmpty())
            QVERIFY2(shown.isEmpty(), qPrintable(shown));
        else
            QVERIFY2(shown.contains(text), qPrintable(shown));
    }

    void readsTheImageTheProgramCarries()
    {
        const AssetStore assets;
        const auto manifest = FirmwareLoader(&assets).loadManifest();
        QVERIFY(manifest);
        QVERIFY(FirmwareOffer::decide(true, QStringLiteral("3.1.9"), true, assets).offered());
        const FirmwareOffer real =
            FirmwareOffer::decide(true, QStringLiteral("3.1.9"), false, assets);
        // Compared with the flag rather than a fixed value, so the test holds for either kind of
        // carried image. The simulated mouse above is offered both.
        QCOMPARE(real.offered(), !manifest->standIn);
    }
};

QTEST_GUILESS_MAIN(TestFirmwareOffer)
#include "test_firmware_offer.moc"
