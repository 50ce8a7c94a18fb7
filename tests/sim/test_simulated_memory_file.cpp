// SPDX-License-Identifier: GPL-3.0-or-later
// Several simulated mice over one memory file, each backend standing for one process: they act
// on one mouse, keep each other's regions, and keep an unreadable file aside.

#include "sim/simulated_memory_file.h"
#include "sim_test_rig.h"

#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>

using namespace zt;
using zt::test::commandFrame;
using zt::test::Rig;

namespace {

// Starts from the factory settings and changes only bytes 5 and 6, which hold the first DPI stage,
// low byte first: 1234 is 0x04D2, so they become d2 04. A DPI above 65535 would lose its upper
// bits.
QByteArray settingsWith(int dpi1)
{
    QByteArray s = SimulatedMouse::factorySettings();
    s[5] = char(dpi1 & 0xFF);
    s[6] = char(dpi1 >> 8);
    return s;
}

// Each slot takes four bytes, so slot 2 starts at byte 8. `action` must be exactly four bytes
// long: `replace` would otherwise change the table's length and shift the slots behind it.
QByteArray tableWithSlot2(const QByteArray &action)
{
    QByteArray t = SimulatedMouse::factoryButtonTable();
    t.replace(8, 4, action);
    return t;
}

// The payload follows a seven-byte header, the same offset at which `read` finds it in an answer.
// Byte 3 of the header is 0x2f, or 47, the length of the settings.
QByteArray settingsWrite(const QByteArray &settings)
{
    return commandFrame(QByteArray::fromHex("0f00002f000000") + settings);
}

QByteArray tableWrite(const QByteArray &table)
{
    return commandFrame(QByteArray::fromHex("0900002c000000") + table);
}

const QByteArray SETTINGS_READ = commandFrame(QByteArray::fromHex("0e00002e"));
const QByteArray TABLE_READ = commandFrame(QByteArray::fromHex("0800002c"));
const QByteArray VERSION_READ = commandFrame(QByteArray::fromHex("04"));

/// The frames of a macro write of `data` (up to 56 bytes) at the start of `bank`.
QList<QByteArray> macroWrite(int bank, const QByteArray &data)
{
    // The address goes into the chunk low byte first, at bytes 5 and 6, after the data size at
    // byte 4. The data starts at byte 8, which leaves 56 of the 64 bytes for it; `leftJustified`
    // pads but does not cut, so longer data would make the frame too long.
    const int address = bank * SimulatedMouse::MACRO_BANK_SIZE;
    QByteArray chunk = QByteArray::fromHex("f00d0000") + char(data.size()) + char(address & 0xFF) +
                       char(address >> 8) + char(0) + data;
    chunk = chunk.leftJustified(64, char(0));
    // The checksum at byte 3 is the low byte of the sum of bytes 4 to 63, so it has to be computed
    // once size, address and data are in place. For 44 00 01 02 in bank 0: 4 + 0x44 + 0 + 1 + 2 =
    // 75, stored as 0x4b.
    int sum = 0;
    for (int i = 4; i < chunk.size(); ++i)
        sum += quint8(chunk.at(i));
    chunk[3] = char(sum & 0xFF);
    return {chunk, QByteArray::fromHex("f010a52200000005").leftJustified(64, char(0))};
}

using Writes = QList<QByteArray>;

} // namespace

// The rigs of one test share nothing but the path of the memory file, so whatever one mouse learns
// of another has passed through the disk. Writes go through `writeAll`, which insists on an answer
// to each frame, and state is mostly read back with the mouse's own read commands.
class TestSimulatedMemoryFile : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    // Valid only after `init` has made the directory. The path is fixed within a test, and the
    // file itself need not exist before the first write.
    QString filePath() const { return m_dir->filePath(QStringLiteral("simulated-mouse.json")); }

    /// A mouse on the cable over this test's memory file, as one process has it.
    std::unique_ptr<Rig>
    process(const QStringList &options = {}, bool versionForTheRun = false,
            std::chrono::milliseconds lockWait = SimulatedMemoryFile::DEFAULT_LOCK_WAIT) const
    {
        auto rig = std::make_unique<Rig>(SimulatedBackend::Mode::Cable,
                                         SimOptions::parse(options, nullptr).value());
        // Each call builds its own SimulatedMemoryFile instead of passing one object around;
        // sharing the object would let a test pass without the file being read again.
        rig->backend.shareMemory(std::make_shared<SimulatedMemoryFile>(filePath(), lockWait),
                                 versionForTheRun);
        return rig;
    }

    /// The payload of an answer to a read of `size` bytes.
    static QByteArray read(Rig &rig, const QByteArray &frame, int size)
    {
        // `exchange` gives the answer without its report ID, so byte 0 is the command and the
        // payload starts after seven header bytes.
        return rig.exchange(frame).mid(7, size);
    }
    static QByteArray settingsOf(Rig &rig)
    {
        return read(rig, SETTINGS_READ, SimulatedMouse::SETTINGS_SIZE);
    }
    static QByteArray tableOf(Rig &rig)
    {
        return read(rig, TABLE_READ, SimulatedMouse::BUTTON_TABLE_SIZE);
    }
    // The version is read as exactly five characters at byte 25, which fits versions with single
    // digits such as 3.2.2.
    static QByteArray versionOf(Rig &rig) { return rig.exchange(VERSION_READ).mid(25, 5); }

    static void writeAll(Rig &rig, const Writes &frames)
    {
        // QVERIFY returns from the function it stands in, so a missing answer ends this loop and
        // marks the test as failed, while the calling test goes on to its next line.
        for (const QByteArray &frame : frames)
            QVERIFY(!rig.exchange(frame).isEmpty());
    }

private slots:
    // Runs before each test function and each data row. Replacing the pointer deletes the previous
    // directory with its memory file, lock file and kept-aside file, so no row starts from
    // another's state.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    void processesActOnOneMouse()
    {
        auto first = process();
        auto second = process();
        // Each change shows at the other's next read, with no reopening.
        writeAll(*first, {settingsWrite(settingsWith(1234))});
        QCOMPARE(settingsOf(*second).toHex(), settingsWith(1234).toHex());
        writeAll(*second, {tableWrite(tableWithSlot2(QByteArray::fromHex("10010600")))});
        QCOMPARE(tableOf(*first).toHex(), tableWithSlot2(QByteArray::fromHex("10010600")).toHex());
        // A read changes nothing on disk.
        const QByteArray before = [&] {
            QFile file(filePath());
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        settingsOf(*first);
        tableOf(*second);
        QFile file(filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
    }

    // `first` and `second` are the frames each of the two mice writes; the other columns are the
    // state a third mouse must find. The banks are compared by their first four bytes, so `none`
    // stands for a bank nobody wrote.
    void eachWriteKeepsTheOtherRegions_data()
    {
        QTest::addColumn<Writes>("first");
        QTest::addColumn<Writes>("second");
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<QByteArray>("bank0");
        QTest::addColumn<QByteArray>("bank1");

        const QByteArray ctrlC = tableWithSlot2(QByteArray::fromHex("10010600"));
        const QByteArray ctrlV = tableWithSlot2(QByteArray::fromHex("10011900"));
        const QByteArray factory = SimulatedMouse::factoryButtonTable();
        const QByteArray none(4, char(0));
        QTest::newRow("settings, then the button table")
            << Writes{settingsWrite(settingsWith(1600))} << Writes{tableWrite(ctrlC)}
            << settingsWith(1600) << ctrlC << none << none;
        QTest::newRow("two macro banks")
            << macroWrite(0, QByteArray::fromHex("44000102")) << macroWrite(1, "\x55\x66\x77\x88")
            << SimulatedMouse::factorySettings() << factory << QByteArray::fromHex("44000102")
            << QByteArray::fromHex("55667788");
        QTest::newRow("a macro, then the settings")
            << macroWrite(1, "\x55\x66\x77\x88") << Writes{settingsWrite(settingsWith(900))}
            << settingsWith(900) << factory << none << QByteArray::fromHex("55667788");
        QTest::newRow("the same region: the later write")
            << Writes{tableWrite(ctrlC)} << Writes{tableWrite(ctrlV)}
            << SimulatedMouse::factorySettings() << ctrlV << none << none;
        // Both mice start with the factory table, so a restore skipped as "no change" in the
        // second mouse's own copy would leave Ctrl + C in the file. The row expects the restore to
        // win as the later write.
        QTest::newRow("a write, then the factory table")
            << Writes{tableWrite(ctrlC)}
            << Writes{commandFrame(QByteArray::fromHex("0901002c000000"))}
            << SimulatedMouse::factorySettings() << factory << none << none;
    }
    void eachWriteKeepsTheOtherRegions()
    {
        QFETCH(Writes, first);
        QFETCH(Writes, second);
        QFETCH(QByteArray, settings);
        QFETCH(QByteArray, table);
        QFETCH(QByteArray, bank0);
        QFETCH(QByteArray, bank1);

        // Both took the memory before either wrote: the second one's memory is out of date
        // when it writes.
        auto one = process();
        auto two = process();
        writeAll(*one, first);
        writeAll(*two, second);

        // A mouse that wrote nothing does the checking, so the values come from the file and not
        // from what either writer still holds.
        auto later = process();
        QCOMPARE(settingsOf(*later).toHex(), settings.toHex());
        QCOMPARE(tableOf(*later).toHex(), table.toHex());
        QCOMPARE(later->mouse()->macroBank(0).left(4).toHex(), bank0.toHex());
        QCOMPARE(later->mouse()->macroBank(1).left(4).toHex(), bank1.toHex());
    }

    void macrosAndVersionOutliveTheProcess()
    {
        {
            auto updated = process();
            writeAll(*updated, macroWrite(2, "\x12\x34"));
            // As the updater does at the end of an update.
            updated->mouse()->setFirmwareVersion(QStringLiteral("3.2.2"));
        }
        auto next = process();
        QCOMPARE(versionOf(*next), QByteArray("3.2.2"));
        // Two bytes were written; the third, still zero, shows that the chunk's data ended where
        // its size said.
        QCOMPARE(next->mouse()->macroBank(2).left(3).toHex(), QByteArray("123400"));
    }

    void runOptionsLastOneRun()
    {
        auto earlier = process();
        writeAll(*earlier, {settingsWrite(settingsWith(1600))});
        earlier->mouse()->setFirmwareVersion(QStringLiteral("3.2.2"));

        // A version given for a run and blank settings show in that run only.
        auto run =
            process({QStringLiteral("version=2.0.5"), QStringLiteral("blank-settings")}, true);
        QCOMPARE(versionOf(*run), QByteArray("2.0.5"));
        QCOMPARE(settingsOf(*run), QByteArray(SimulatedMouse::SETTINGS_SIZE, char(0xFF)));
        // Writing another region is the critical step here: it must store the button table without
        // also storing the run's version or its blank settings, which `other` then checks.
        writeAll(*run, {tableWrite(tableWithSlot2(QByteArray::fromHex("10010600")))});
        auto other = process();
        QCOMPARE(versionOf(*other), QByteArray("3.2.2"));
        QCOMPARE(settingsOf(*other).toHex(), settingsWith(1600).toHex());

        // Once the run's mouse writes its settings, they are the mouse's.
        writeAll(*run, {settingsWrite(settingsWith(800))});
        QCOMPARE(settingsOf(*other).toHex(), settingsWith(800).toHex());
        // Storing the settings ends the blank settings, but the version given for the run still
        // holds for this mouse.
        QCOMPARE(versionOf(*run), QByteArray("2.0.5"));
    }

    // Each row breaks one rule: syntax, top-level type, field length, digits, version form or file
    // size. The 80 characters in the buttons row are the right length for 40 bytes in hex, so only
    // the digits are wrong; the last row is one byte over the limit.
    void unreadableFileIsKeptAside_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not JSON") << QByteArray("{\"cable\": {");
        QTest::newRow("not an object") << QByteArray("[1, 2]");
        QTest::newRow("settings too short") << QByteArray(R"({"cable": {"settings": "0001"}})");
        QTest::newRow("buttons not hex")
            << QByteArray(R"({"cable": {"buttons": ")") + QByteArray(80, 'z') + "\"}}";
        QTest::newRow("version not X.Y.Z") << QByteArray(R"({"cable": {"version": "3.10"}})");
        QTest::newRow("too large") << QByteArray(SimulatedMemoryFile::MAX_FILE_SIZE + 1, ' ');
    }
    void unreadableFileIsKeptAside()
    {
        QFETCH(QByteArray, content);
        {
            QFile file(filePath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        auto rig = process();
        QCOMPARE(settingsOf(*rig).toHex(), SimulatedMouse::factorySettings().toHex());
        const QString aside = filePath() + QStringLiteral(".corrupt");
        QCOMPARE(rig->backend.memoryFile()->keptAside(), QStringList{aside});
        QFile kept(aside);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), content);

        // The mouse goes on from its factory memory, and a later write leaves the kept file.
        writeAll(*rig, {settingsWrite(settingsWith(1600))});
        QCOMPARE(settingsOf(*process()).toHex(), settingsWith(1600).toHex());
        QVERIFY(QFile::exists(aside));
    }

    void lockWaitIsBounded()
    {
        auto rig = process({}, false, std::chrono::milliseconds(50));
        // This must be the same name the memory file locks, its own path plus ".lock"; otherwise
        // the two would not exclude each other and the write would go through.
        QLockFile other(filePath() + QStringLiteral(".lock"));
        QVERIFY(other.tryLock(0));

        // A write the file cannot take is not confirmed, and the mouse does not take it either.
        QVERIFY(rig->write(settingsWrite(settingsWith(1600))));
        // `write` only hands the frame over, so the missing confirmation shows here: nothing
        // arrives before the marker. `exchange` would not fit, since it is used where an answer is
        // expected.
        QVERIFY(rig->drainUntilMarker(rig->mouse()).isEmpty());
        QVERIFY(rig->backend.memoryFile()->lastFailure().contains(QLatin1String("locked")));
        QVERIFY(!QFile::exists(filePath()));
        // The lock is still held, and the read is answered all the same, with the factory
        // settings.
        QCOMPARE(settingsOf(*rig).toHex(), SimulatedMouse::factorySettings().toHex());

        other.unlock();
        // The same rig repeats the write, so a failed attempt must not leave it unable to store
        // later ones.
        writeAll(*rig, {settingsWrite(settingsWith(1600))});
        QCOMPARE(settingsOf(*process()).toHex(), settingsWith(1600).toHex());
    }
};

QTEST_GUILESS_MAIN(TestSimulatedMemoryFile)
#include "test_simulated_memory_file.moc"
