// SPDX-License-Identifier: GPL-3.0-or-later
// Saves the configuration list with the mark of configurations that link applications, and the
// dialog of a configuration's linked applications, in the language given as the first argument
// ("en_US" by default), into the folder given as the second (the current one by default).
// Run offscreen.

#include "panels/dpi/dpi_panel.h"
#include "panels/profiles/linked_applications_dialog.h"
#include "panels/profiles/profile_list.h"
#include "state/state_store.h"
#include "tests/support/find_child.h"
#include "tests/support/page_fixture.h"
#include "ui/theme.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPainter>

using namespace zt;

namespace {

/// An application's icon of our own: a rounded square in `color` with a letter.
QImage letterIcon(const QColor &color, QChar letter)
{
    QImage icon(64, 64, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(QRectF(4, 4, 56, 56), 14, 14);
    QFont font = painter.font();
    font.setPixelSize(34);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(icon.rect(), Qt::AlignCenter, QString(letter));
    return icon;
}

RunningApplication running(const QString &path, const QString &title, const QImage &icon)
{
    RunningApplication app;
    app.application.path = path;
    app.application.name = path.section(QLatin1Char('/'), -1);
    app.title = title;
    app.icon = icon;
    return app;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Theme::apply(app);
    const QString language = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("en_US");
    const QDir folder(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::currentPath());
    const QString suffix = QStringLiteral("_%1.png").arg(language.left(2));

    DevicePanels panels;
    registerDpiPanel(panels);
    registerProfileList(panels);
    test::PageFixture pages(SimulatedBackend::Mode::Cable, panels, language);
    pages.bridge.running = {
        running(QStringLiteral("/usr/games/starfall"), QStringLiteral("Starfall Arena"),
                letterIcon(QColor(0x3b, 0x82, 0xf6), u'S')),
        running(QStringLiteral("/opt/racer/bin/racer"), QStringLiteral("Racer"),
                letterIcon(QColor(0x33, 0xc1, 0x69), u'R')),
        running(QStringLiteral("/usr/bin/gimp"), QStringLiteral("Untitled"),
                letterIcon(QColor(0xa8, 0x55, 0xf7), u'G')),
    };
    pages.host.resize(1530, 865);
    if (!pages.openDevice())
        return 1;
    StateStore *store = pages.store();
    if (!store->createProfile(QStringLiteral("Shooter")).ok() ||
        !store->createProfile(QStringLiteral("Racing")).ok() ||
        !store->createProfile(QStringLiteral("Drawing")).ok() ||
        !store->linkApplication(1, QStringLiteral("/usr/games/starfall")).ok() ||
        !store->linkApplication(1, QStringLiteral("steam")).ok() ||
        !store->linkApplication(2, QStringLiteral("/opt/racer/bin/racer")).ok() ||
        !store->setFollowDefault(0).ok())
        return 1;
    pages.host.show();
    QApplication::processEvents();
    auto *list = pages.sidePanel<ProfileList>();
    const QList<QWidget *> rows = test::children<QWidget>(list, "profileRow");
    // Down to the last row: the panel's empty rest shows nothing.
    const int bottom = rows.last()->geometry().bottom() + 16;
    list->grab(QRect(0, 0, list->width(), bottom))
        .save(folder.filePath(QStringLiteral("linked_applications_list") + suffix));

    test::child<QAction>(rows.at(1), "linkAction")->trigger();
    auto *dialog = pages.host.findChild<LinkedApplicationsDialog *>();
    if (!dialog)
        return 1;
    QApplication::processEvents();
    dialog->adjustSize();
    QApplication::processEvents();
    return dialog->grab().save(
               folder.filePath(QStringLiteral("linked_applications_dialog") + suffix))
               ? 0
               : 1;
}
