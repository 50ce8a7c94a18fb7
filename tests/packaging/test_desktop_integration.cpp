// SPDX-License-Identifier: GPL-3.0-or-later
// The installed files that a Linux desktop reads must name the mice the program lists and the
// identity the program runs under, or the user cannot open the mouse (udev rule), the window gets
// no icon or entry (desktop entry) and software centres do not offer the program for the mouse
// (metadata).
#include "device/hid_discovery.h"
#include "storage/app_identity.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QXmlStreamReader>
#include <algorithm>
#include <utility>

Q_DECLARE_METATYPE(zt::ProgramIdentity)

using namespace zt;

namespace {

QString readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll());
}

/// One udev rule as its keys with operator, e.g. {"ATTRS{idVendor}==", "a8a4"}.
using UdevRule = QMultiHash<QString, QString>;

QList<UdevRule> readUdevRules(const QString &path)
{
    static const QRegularExpression pair(
        QStringLiteral("(\\w+(?:\\{[^}]*\\})?)\\s*(==|!=|\\+=|-=|:=|=)\\s*\"([^\"]*)\""));
    QList<UdevRule> rules;
    for (const QString &line : readText(path).split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty() || line.trimmed().startsWith(QLatin1Char('#')))
            continue;
        UdevRule rule;
        for (auto it = pair.globalMatch(line); it.hasNext();) {
            const auto match = it.next();
            rule.insert(match.captured(1) + match.captured(2), match.captured(3));
        }
        rules.append(rule);
    }
    return rules;
}

QHash<QString, QString> readDesktopEntry(const QString &path)
{
    QHash<QString, QString> keys;
    for (const QString &line : readText(path).split(QLatin1Char('\n'))) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals > 0 && !line.startsWith(QLatin1Char('#')))
            keys.insert(line.left(equals), line.mid(equals + 1));
    }
    return keys;
}

/// The text of each element of the metadata that holds text, by element name.
QMultiHash<QString, QString> readMetainfo(const QString &path)
{
    QMultiHash<QString, QString> elements;
    QXmlStreamReader xml(readText(path));
    QString text;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement())
            text.clear();
        else if (xml.isCharacters())
            text += xml.text();
        else if (xml.isEndElement() && !text.trimmed().isEmpty())
            elements.insert(xml.name().toString(), std::exchange(text, QString()).trimmed());
    }
    return elements;
}

QString hex4(int value, bool upper)
{
    const QString text = QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0'));
    return upper ? text.toUpper() : text;
}

} // namespace

class TestDesktopIntegration : public QObject
{
    Q_OBJECT

private slots:
    void udevRuleLetsTheUserOpenEachListedMouse_data();
    void udevRuleLetsTheUserOpenEachListedMouse();
    void metainfoClaimsEachListedMouse_data();
    void metainfoClaimsEachListedMouse();
    void desktopEntryAndMetainfoNameTheProgram();
    void eachWindowedProgramHasItsOwnEntry_data();
    void eachWindowedProgramHasItsOwnEntry();
    void metainfoCarriesTheLicence();
};

void TestDesktopIntegration::udevRuleLetsTheUserOpenEachListedMouse_data()
{
    QTest::addColumn<int>("vendorId");
    QTest::addColumn<int>("productId");
    for (const HidFilter &filter : listingFilters())
        QTest::addRow("%04x:%04x", *filter.vendorId, *filter.productId)
            << *filter.vendorId << *filter.productId;
    // The discovery also takes a receiver of this vendor, whatever its product id.
    QTest::addRow("3837:1234") << 0x3837 << 0x1234;
}

void TestDesktopIntegration::udevRuleLetsTheUserOpenEachListedMouse()
{
    QFETCH(int, vendorId);
    QFETCH(int, productId);
    HidDeviceInfo device;
    device.vendorId = vendorId;
    device.productId = productId;
    device.collections = {{VENDOR_USAGE_PAGE, VENDOR_USAGE}};
    QVERIFY2(HidDiscovery::qualifies(device), "the row is a device the program lists");

    const QList<UdevRule> rules =
        readUdevRules(QStringLiteral(ZT_PACKAGING_DIR "/70-zt460rx.rules"));
    QVERIFY(!rules.isEmpty());
    const auto holds = [](const UdevRule &rule, const QString &key, const QString &value) {
        const QString pattern = rule.value(key);
        return pattern.isNull() ||
               QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern))
                   .match(value)
                   .hasMatch();
    };
    // The node goes to the user at the seat (uaccess) and, without logind, to group plugdev.
    const auto grants = [&](const UdevRule &rule) {
        return rule.value(QStringLiteral("KERNEL==")) == QStringLiteral("hidraw*") &&
               rule.values(QStringLiteral("TAG+=")).contains(QStringLiteral("uaccess")) &&
               rule.value(QStringLiteral("GROUP=")) == QStringLiteral("plugdev") &&
               rule.value(QStringLiteral("MODE=")) == QStringLiteral("0660");
    };
    // sysfs spells the USB ids in lower-case hex, the HID device's modalias in upper case.
    const auto grantsOnUsb = [&](const UdevRule &rule) {
        return grants(rule) && rule.contains(QStringLiteral("ATTRS{idVendor}==")) &&
               holds(rule, QStringLiteral("ATTRS{idVendor}=="), hex4(vendorId, false)) &&
               holds(rule, QStringLiteral("ATTRS{idProduct}=="), hex4(productId, false));
    };
    const QString modalias = QStringLiteral("hid:b0003g0001v0000%1p0000%2")
                                 .arg(hex4(vendorId, true), hex4(productId, true));
    const auto grantsOnHid = [&](const UdevRule &rule) {
        return grants(rule) && rule.contains(QStringLiteral("ATTRS{modalias}==")) &&
               holds(rule, QStringLiteral("ATTRS{modalias}=="), modalias);
    };
    QVERIFY(std::any_of(rules.begin(), rules.end(), grantsOnUsb));
    QVERIFY(std::any_of(rules.begin(), rules.end(), grantsOnHid));
}

void TestDesktopIntegration::metainfoClaimsEachListedMouse_data()
{
    QTest::addColumn<int>("vendorId");
    QTest::addColumn<int>("productId");
    for (const HidFilter &filter : listingFilters())
        QTest::addRow("%04x:%04x", *filter.vendorId, *filter.productId)
            << *filter.vendorId << *filter.productId;
}

void TestDesktopIntegration::metainfoClaimsEachListedMouse()
{
    QFETCH(int, vendorId);
    QFETCH(int, productId);
    // The kernel writes USB modaliases in upper-case hex, and software centres match them as
    // written.
    const QString modalias =
        QStringLiteral("usb:v%1p%2*").arg(hex4(vendorId, true), hex4(productId, true));
    QVERIFY2(readMetainfo(QStringLiteral(ZT_METAINFO_FILE))
                 .values(QStringLiteral("modalias"))
                 .contains(modalias),
             qPrintable(modalias));
}

void TestDesktopIntegration::desktopEntryAndMetainfoNameTheProgram()
{
    // The window tells the desktop this entry's name (its Wayland app id), so the entry's file
    // must carry it, and the entry must start the program and show the installed icon.
    const QString desktopFile = AppIdentity::DESKTOP_FILE_NAME + QStringLiteral(".desktop");
    const auto entry = readDesktopEntry(QStringLiteral(ZT_PACKAGING_DIR "/") + desktopFile);
    QCOMPARE(entry.value(QStringLiteral("Exec")), QStringLiteral("zt460rx"));
    QCOMPARE(entry.value(QStringLiteral("Icon")), QStringLiteral(ZT_ICON_NAME));

    const auto metainfo = readMetainfo(QStringLiteral(ZT_METAINFO_FILE));
    QCOMPARE(metainfo.value(QStringLiteral("id")), AppIdentity::IDENTIFIER);
    QCOMPARE(metainfo.value(QStringLiteral("launchable")), desktopFile);
    QVERIFY(metainfo.values(QStringLiteral("binary")).contains(QStringLiteral("zt460rx")));
}

void TestDesktopIntegration::eachWindowedProgramHasItsOwnEntry_data()
{
    QTest::addColumn<ProgramIdentity>("identity");
    QTest::addColumn<QString>("exec");
    QTest::addColumn<QString>("icon");
    QTest::newRow("program") << AppIdentity::program() << "zt460rx" << ZT_ICON_NAME;
    QTest::newRow("demo") << AppIdentity::demo() << "zt460rx-demo" << ZT_DEMO_ICON_NAME;
}

void TestDesktopIntegration::eachWindowedProgramHasItsOwnEntry()
{
    QFETCH(ProgramIdentity, identity);
    QFETCH(QString, exec);
    QFETCH(QString, icon);
    // The window names its entry (the Wayland app id) and theme icon; both must be installed
    // under those names, so that the desktop groups and shows each program apart.
    const auto entry = readDesktopEntry(QStringLiteral(ZT_PACKAGING_DIR "/") +
                                        identity.desktopFileName + QStringLiteral(".desktop"));
    QCOMPARE(entry.value(QStringLiteral("Name")), identity.productName);
    QCOMPARE(entry.value(QStringLiteral("Exec")), exec);
    QCOMPARE(entry.value(QStringLiteral("Icon")), identity.iconName);
    QCOMPARE(identity.iconName, icon);
}

void TestDesktopIntegration::metainfoCarriesTheLicence()
{
    const auto metainfo = readMetainfo(QStringLiteral(ZT_METAINFO_FILE));
    QCOMPARE(metainfo.value(QStringLiteral("project_license")), QStringLiteral("GPL-3.0-or-later"));
    QFile licence(QStringLiteral(ZT_PACKAGING_DIR "/../LICENSE"));
    QVERIFY(licence.open(QIODevice::ReadOnly));
    QVERIFY(licence.readLine().contains("GNU GENERAL PUBLIC LICENSE"));
    QVERIFY(licence.readLine().contains("Version 3"));
}

QTEST_GUILESS_MAIN(TestDesktopIntegration)
#include "test_desktop_integration.moc"
