// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the program's PNG pictures from their SVG sources, which are drawn by hand:
//   zt_render_pictures <repository root> [<preview.png>]
//   zt_render_pictures --theme-icons <icon.svg> <theme dir> <name>
//   zt_render_pictures --icon <icon.svg> <icon.png> <size>
// The optional preview shows every icon of assets/svgs on the page colour, for checking. The
// second form writes the program icon at every size a desktop asks a hicolor theme for, as
// <theme dir>/<N>x<N>/apps/<name>.png; the Linux install runs it. The third writes one square
// picture of the icon, for the macOS bundle's icon set.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

namespace {

bool render(const QString &svg, const QString &png, QSize size)
{
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(svg));
        return false;
    }
    if (size.height() <= 0) // keep the aspect ratio for a given width
        size.setHeight(qRound(size.width() * renderer.defaultSize().height() /
                              double(renderer.defaultSize().width())));
    if (size.width() <= 0)
        size.setWidth(qRound(size.height() * renderer.defaultSize().width() /
                             double(renderer.defaultSize().height())));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    QDir().mkpath(QFileInfo(png).path());
    if (!image.convertToFormat(QImage::Format_ARGB32).save(png, "PNG", 9)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(png));
        return false;
    }
    std::printf("%s (%dx%d)\n", qPrintable(png), size.width(), size.height());
    return true;
}

bool preview(const QString &svgDir, const QString &png)
{
    const QStringList names = QDir(svgDir).entryList({QStringLiteral("*.svg")}, QDir::Files);
    const int cell = 96;
    QImage image(cell * 6, cell * int((names.size() + 5) / 6), QImage::Format_ARGB32);
    image.fill(QColor(0x1A, 0x20, 0x2C));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0xaa, 0xaa, 0xaa));
    QFont font = painter.font();
    font.setPixelSize(10);
    painter.setFont(font);
    for (int i = 0; i < names.size(); ++i) {
        const QRect box((i % 6) * cell, (i / 6) * cell, cell, cell);
        QSvgRenderer renderer(svgDir + QLatin1Char('/') + names[i]);
        QSizeF size = renderer.defaultSize();
        size.scale(cell - 24, 48, Qt::KeepAspectRatio);
        renderer.render(&painter, QRectF(box.center().x() - size.width() / 2, box.top() + 12,
                                         size.width(), size.height()));
        painter.drawText(box.adjusted(2, 0, -2, -8), Qt::AlignHCenter | Qt::AlignBottom, names[i]);
    }
    painter.end();
    return image.save(png);
}

// The sizes desktops look up in the hicolor theme (menus, panels, launchers, software centres).
constexpr int THEME_ICON_SIZES[] = {16, 22, 24, 32, 48, 64, 128, 256};

bool themeIcons(const QString &svg, const QString &themeDir, const QString &name)
{
    bool ok = true;
    for (const int size : THEME_ICON_SIZES)
        ok &= render(svg, QStringLiteral("%1/%2x%2/apps/%3.png").arg(themeDir).arg(size).arg(name),
                     {size, size});
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc == 5 && qstrcmp(argv[1], "--theme-icons") == 0)
        return themeIcons(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                          QString::fromLocal8Bit(argv[4]))
                   ? 0
                   : 1;
    if (argc == 5 && qstrcmp(argv[1], "--icon") == 0) {
        const int size = QByteArray(argv[4]).toInt();
        return size > 0 && render(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                                  {size, size})
                   ? 0
                   : 1;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: zt_render_pictures <repository root> [<preview.png>]\n"
                             "       zt_render_pictures --theme-icons <icon.svg> <theme dir> "
                             "<name>\n"
                             "       zt_render_pictures --icon <icon.svg> <icon.png> <size>\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    const QString sources = root + QStringLiteral("/src/icons/sources/");
    bool ok = true;
    ok &= render(sources + QStringLiteral("program_icon.svg"),
                 root + QStringLiteral("/src/icons/favicon.png"), {256, 256});
    ok &= render(sources + QStringLiteral("mouse_q27.svg"),
                 root + QStringLiteral("/assets/products/mouse_q27.png"), {500, 0});
    // The home page's cards show the mouse 160 pixels wide: drawn at that size for each pixel
    // ratio, so that the first frame decodes a small picture and scales none.
    ok &= render(sources + QStringLiteral("mouse_q27.svg"),
                 root + QStringLiteral("/assets/products/mouse_q27_card.png"), {160, 0});
    ok &= render(sources + QStringLiteral("mouse_q27.svg"),
                 root + QStringLiteral("/assets/products/mouse_q27_card@1.5x.png"), {240, 0});
    ok &= render(sources + QStringLiteral("mouse_q27.svg"),
                 root + QStringLiteral("/assets/products/mouse_q27_card@2x.png"), {320, 0});
    ok &= render(root + QStringLiteral("/assets/svgs/logo.svg"),
                 root + QStringLiteral("/assets/logo.png"), {0, 80});
    if (argc > 2)
        ok &= preview(root + QStringLiteral("/assets/svgs"), QString::fromLocal8Bit(argv[2]));
    return ok ? 0 : 1;
}
