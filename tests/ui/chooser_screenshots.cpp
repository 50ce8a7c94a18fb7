// SPDX-License-Identifier: GPL-3.0-or-later
// Saves the home page without a mouse and the add-device chooser (nothing found; a mouse ready
// beside one the system refuses), in the language given as the first argument ("en_US" by
// default), into the folder given as the second (the current one by default). Run offscreen.

#include "tests/support/page_fixture.h"
#include "ui/device_chooser.h"
#include "ui/theme.h"

#include <QApplication>
#include <QDir>
#include <QTest>

using namespace zt;

namespace {

bool saveChooser(test::PageFixture &pages, const QString &file)
{
    HomePage *home = pages.home();
    home->chooseDevice();
    if (!QTest::qWaitFor([&] { return home->chooser() && home->chooser()->searches() > 0; }, 10000))
        return false;
    QApplication::processEvents();
    const bool saved = home->chooser()->grab().save(file);
    home->chooser()->close();
    return saved;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Theme::apply(app);
    const QString language = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("en_US");
    const QDir folder(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::currentPath());
    const QString suffix = QStringLiteral("_%1.png").arg(language.left(2));

    {
        test::PageFixture pages(SimulatedBackend::Mode::Both, {}, language);
        pages.backend.setOpenError(pages.backend.cable(), HidOpenError::PermissionDenied);
        pages.host.resize(1530, 865);
        if (!pages.openHome() ||
            !saveChooser(pages, folder.filePath(QStringLiteral("chooser_found") + suffix)))
            return 1;
    }
    test::PageFixture pages(SimulatedBackend::Mode::Cable, {}, language);
    pages.host.resize(1530, 865);
    if (!pages.openHome())
        return 1;
    pages.backend.unplug(pages.backend.cable());
    if (!QTest::qWaitFor(
            [&] { return pages.home()->devices().isEmpty() && !pages.home()->isBusy(); }, 10000))
        return 1;
    pages.host.show();
    QApplication::processEvents();
    pages.host.grab().save(folder.filePath(QStringLiteral("home_empty") + suffix));
    return saveChooser(pages, folder.filePath(QStringLiteral("chooser_none") + suffix)) ? 0 : 1;
}
