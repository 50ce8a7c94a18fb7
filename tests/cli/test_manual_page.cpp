// SPDX-License-Identifier: GPL-3.0-or-later
// The manual page made from zt460rxctl --help at build time: the generator found every section
// of the help, and the page names every subcommand and every option of the tool's tables.

#include "cli/commands.h"
#include "cli/option_table.h"

#include <QFile>
#include <QTest>

namespace {

/// How troff source writes a name: every hyphen escaped.
QString inTroff(QString name)
{
    return name.replace(QLatin1Char('-'), QLatin1String("\\-"));
}

} // namespace

class TestManualPage : public QObject
{
    Q_OBJECT

private:
    QString m_page;

private slots:
    void initTestCase()
    {
        QFile file(QStringLiteral(ZT_MAN_PAGE));
        QVERIFY2(file.open(QIODevice::ReadOnly), ZT_MAN_PAGE);
        m_page = QString::fromUtf8(file.readAll());
    }

    void sections_data()
    {
        QTest::addColumn<QString>("heading");
        for (const char *heading :
             {".SH NAME", ".SH SYNOPSIS", ".SH DESCRIPTION", ".SH OPTIONS", ".SH ENVIRONMENT",
              ".SH FILES", ".SH EXAMPLES", ".SH \"SEE ALSO\"", ".SS \"Exit status:\""})
            QTest::newRow(heading) << QString::fromLatin1(heading);
    }
    void sections()
    {
        QFETCH(QString, heading);
        QVERIFY2(m_page.contains(heading + QLatin1Char('\n')), qPrintable(heading));
    }

    void nameAndVersion()
    {
        QVERIFY(m_page.contains(QLatin1String(
            "zt460rxctl \\- configure the ZT460RX gaming mouse from the command line")));
        QVERIFY(m_page.contains(QLatin1String(zt::cli::VERSION)));
        QVERIFY(!m_page.contains(QLatin1String("Texinfo")));
    }

    void everySubcommandAndOption()
    {
        for (const auto &command : zt::cli::commands())
            QVERIFY2(m_page.contains(inTroff(QLatin1String(command.name))), command.name);
        for (const auto &option : zt::cli::options())
            QVERIFY2(m_page.contains(QStringLiteral(".TP\n\\fB%1")
                                         .arg(inTroff(QLatin1String(
                                             *option.shortName ? option.shortName : option.name)))),
                     option.name);
    }
};

QTEST_GUILESS_MAIN(TestManualPage)
#include "test_manual_page.moc"
