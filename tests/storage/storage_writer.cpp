// SPDX-License-Identifier: GPL-3.0-or-later
// Writes to a store in a loop and reports each write on standard output, so that a test can
// kill it at a random moment or run several of it at once.
//
// storage_writer <file> <key> <from> <count> <size> [distinct]
//   count 0 writes forever; "distinct" writes key<n> for each n instead of one key.
#include "storage/storage.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 6) {
        std::fprintf(stderr,
                     "usage: storage_writer <file> <key> <from> <count> <size> [distinct]\n");
        return 2;
    }
    const QString key = args.at(2);
    const qint64 from = args.at(3).toLongLong();
    const qint64 count = args.at(4).toLongLong();
    const int size = args.at(5).toInt();
    const bool distinct = args.size() > 6 && args.at(6) == QLatin1String("distinct");

    zt::Storage storage(args.at(1));
    for (qint64 n = from; count == 0 || n < from + count; ++n) {
        std::printf("begin %lld\n", static_cast<long long>(n));
        std::fflush(stdout);
        const QString value =
            QStringLiteral("%1:").arg(n) + QString(size, QChar(char16_t(u'a' + n % 26)));
        storage.setItem(distinct ? key + QString::number(n) : key, value);
        std::printf("done %lld\n", static_cast<long long>(n));
        std::fflush(stdout);
    }
    return 0;
}
