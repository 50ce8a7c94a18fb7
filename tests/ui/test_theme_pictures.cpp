// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/asset_store.h"
#include "ui/theme.h"

#include <QImage>
#include <QTest>

using namespace zt;

// Checks the theme's picture functions: asking twice for the same picture gives the same cached
// pixmap, and tinting an icon does not alter the picture it was made from. Each test goes through
// the public calls with its own asset store and compares cache keys or pixels. A path with no
// asset behind it must give a null pixmap.
class TestThemePictures : public QObject
{
    Q_OBJECT
private slots:
    void samePictureIsDrawnOnce();
    void tintingLeavesThePictureAsItWas();
    void missingPictureIsNull();
};

void TestThemePictures::samePictureIsDrawnOnce()
{
    const AssetStore assets;
    const QPixmap first = Theme::picture(assets, QStringLiteral("/products/mouse_q27.png"));
    const QPixmap again = Theme::picture(assets, QStringLiteral("/products/mouse_q27.png"));
    QVERIFY(!first.isNull());
    // Equal keys mean that both pixmaps share the same contents, not merely that they look alike.
    QCOMPARE(again.cacheKey(), first.cacheKey());
    // Another size or pixel ratio is a picture of its own.
    const QPixmap half =
        Theme::picture(assets, QStringLiteral("/products/mouse_q27.png"), QSize(250, 464), 2);
    QVERIFY(half.cacheKey() != first.cacheKey());
    // The size asked for is in logical pixels: 250 x 464 at ratio 2 makes 500 x 928 real ones.
    QCOMPARE(half.size(), QSize(500, 928));
    QCOMPARE(half.devicePixelRatio(), 2.0);
}

void TestThemePictures::tintingLeavesThePictureAsItWas()
{
    const AssetStore assets;
    const QString svg = QStringLiteral("/svgs/arrow_down.svg");
    const QImage before = Theme::picture(assets, svg, QSize(16, 16), 1).toImage();
    const QPixmap red = Theme::tintedIcon(assets, svg, Qt::red, QSize(16, 16), 1);
    const QPixmap green = Theme::tintedIcon(assets, svg, Qt::green, QSize(16, 16), 1);
    // Fetched again after both tints, so colour painted into a shared pixmap would show up here.
    QCOMPARE(Theme::picture(assets, svg, QSize(16, 16), 1).toImage(), before);

    // Each tint keeps its own colour wherever the arrow is drawn.
    const QImage redImage = red.toImage();
    const QImage greenImage = green.toImage();
    bool drawn = false;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // The blended edge pixels are left out, since their colour may be rounded; just the
            // opaque ones are compared.
            if (qAlpha(redImage.pixel(x, y)) < 255)
                continue;
            drawn = true;
            QCOMPARE(QColor(redImage.pixel(x, y)), QColor(Qt::red));
            QCOMPARE(QColor(greenImage.pixel(x, y)), QColor(Qt::green));
        }
    }
    // Without an opaque pixel the loops would compare nothing and still pass.
    QVERIFY(drawn);
}

void TestThemePictures::missingPictureIsNull()
{
    const AssetStore assets;
    QVERIFY(Theme::picture(assets, QStringLiteral("/no_such.png")).isNull());
    QVERIFY(Theme::tintedIcon(assets, QStringLiteral("/svgs/no_such.svg"), Qt::red, QSize(8, 8), 1)
                .isNull());
}

QTEST_MAIN(TestThemePictures)
#include "test_theme_pictures.moc"
