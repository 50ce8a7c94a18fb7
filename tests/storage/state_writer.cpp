// SPDX-License-Identifier: GPL-3.0-or-later
// Stores the states 0, 1, 2, ... (written_state.h) through Storage as fast as it can, each in
// one change, until it is killed. It says "begin n" before state n is handed to the store and
// "done n" once the store has it, so that the kill test knows which states may be on disk.
//
// state_writer <file> <first state>
#include "storage/storage.h"
#include "tests/storage/written_state.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

namespace {

void say(const char *what, qint64 n = -1)
{
    if (n < 0)
        std::printf("%s\n", what);
    else
        std::printf("%s %lld\n", what, static_cast<long long>(n));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: state_writer <file> <first state>\n");
        return 2;
    }
    zt::Storage storage(args.at(1));
    for (qint64 n = args.at(2).toLongLong();; ++n) {
        const QJsonObject state = zt::test::writtenState(n);
        say("begin", n);
        const zt::StorageUpdate update = storage.updateItems([&state](zt::StorageItems &items) {
            for (auto it = state.constBegin(); it != state.constEnd(); ++it)
                items.setValue(it.key(), it->toString());
            return true;
        });
        if (!update.kept()) {
            std::fprintf(stderr, "state %lld not stored: %s\n", static_cast<long long>(n),
                         qPrintable(update.error));
            return 1;
        }
        say("done", n);
    }
}
