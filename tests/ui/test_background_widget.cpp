// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/background_widget.h"
#include "ui/theme.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QTest>
#include <algorithm>
#include <cstdlib>

using namespace zt;

namespace {

QImage blank(const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    return image;
}

/// The scene as the widget draws it, covering an image of `size`, only inside `clip`.
QImage drawnScene(const QSize &size, const QRect &clip = {})
{
    QImage image = blank(size);
    QPainter painter(&image);
    if (!clip.isNull())
        painter.setClipRect(clip);
    BackgroundWidget::paintScene(painter, QRectF(QPointF(0, 0), size));
    return image;
}

/// The largest difference of one colour channel between the two images inside `area`.
int largestDifference(const QImage &a, const QImage &b, const QRect &area)
{
    int largest = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)),
                                std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

} // namespace

class TestBackgroundWidget : public QObject
{
    Q_OBJECT
private slots:
    void coverSource_data();
    void coverSource();
    void sceneLooksLikeItsDrawing_data();
    void sceneLooksLikeItsDrawing();
    void areaOfTheSceneIsDrawnAsInTheWhole_data();
    void areaOfTheSceneIsDrawnAsInTheWhole();
    void hiddenSceneLeavesThePageColour();
};

void TestBackgroundWidget::coverSource_data()
{
    QTest::addColumn<QSizeF>("picture");
    QTest::addColumn<QSizeF>("target");
    QTest::addColumn<QRectF>("source");
    QTest::newRow("same shape") << QSizeF(1920, 1080) << QSizeF(960, 540)
                                << QRectF(0, 0, 1920, 1080);
    QTest::newRow("taller window cuts the sides")
        << QSizeF(1920, 1080) << QSizeF(1080, 1080) << QRectF(420, 0, 1080, 1080);
    QTest::newRow("wider window cuts top and bottom")
        << QSizeF(1920, 1080) << QSizeF(3840, 1080) << QRectF(0, 270, 1920, 540);
    QTest::newRow("minimum window cuts the sides a little")
        << QSizeF(1920, 1080) << QSizeF(1530, 865)
        << QRectF((1920 - 1080 * 1530 / 865.0) / 2, 0, 1080 * 1530 / 865.0, 1080);
    QTest::newRow("empty target") << QSizeF(1920, 1080) << QSizeF(0, 0) << QRectF();
}

void TestBackgroundWidget::coverSource()
{
    QFETCH(QSizeF, picture);
    QFETCH(QSizeF, target);
    QFETCH(QRectF, source);
    const QRectF got = BackgroundWidget::coverSource(picture, target);
    QCOMPARE(got.topLeft(), source.topLeft());
    QCOMPARE(got.size(), source.size());
}

void TestBackgroundWidget::sceneLooksLikeItsDrawing_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("the scene's shape") << QSize(960, 540);
    QTest::newRow("the window's minimum, sides cut") << QSize(1530, 865);
    QTest::newRow("square, sides cut") << QSize(500, 500);
    QTest::newRow("wide, top and bottom cut") << QSize(1200, 300);
}

void TestBackgroundWidget::sceneLooksLikeItsDrawing()
{
    // The hand-drawn source, cut and scaled to cover as the widget does.
    QFETCH(QSize, size);
    QSvgRenderer drawing(QStringLiteral(ZT_SCENE_SOURCE));
    QVERIFY(drawing.isValid());
    QCOMPARE(drawing.defaultSize(), BackgroundWidget::SCENE_SIZE);
    drawing.setViewBox(BackgroundWidget::coverSource(BackgroundWidget::SCENE_SIZE, size));
    QImage wanted = blank(size);
    QPainter painter(&wanted);
    painter.setRenderHint(QPainter::Antialiasing);
    drawing.render(&painter);
    painter.end();

    // A line less than 1.6 pixels wide is drawn one pixel wide with its light gathered into it,
    // up to 5 off where it runs; a dot or a line left out or put elsewhere is 8 or more off.
    const QImage drawn = drawnScene(size);
    QCOMPARE_LE(largestDifference(drawn, wanted, drawn.rect()), 5);
    // Not a flat colour: the corners keep the base's darkening.
    QVERIFY(qGray(drawn.pixel(0, 0)) > qGray(drawn.pixel(size.width() - 1, size.height() - 1)));
}

void TestBackgroundWidget::areaOfTheSceneIsDrawnAsInTheWhole_data()
{
    QTest::addColumn<QRect>("area");
    QTest::newRow("a card") << QRect(317, 203, 240, 281);
    // The first dot lies at (28, 32) of the window, the last row at y = 801.
    QTest::newRow("cut through the first dot") << QRect(28, 28, 40, 40);
    QTest::newRow("cut through the last row of dots") << QRect(0, 780, 1530, 22);
    QTest::newRow("a strip across the lines") << QRect(0, 600, 1530, 7);
    QTest::newRow("the bottom right corner, its last dot") << QRect(1495, 795, 35, 70);
}

void TestBackgroundWidget::areaOfTheSceneIsDrawnAsInTheWhole()
{
    // A hover repaints only a card's area: a dot or line left out there would show (a dot
    // differs by 7 at its centre); gradients stepped from another start may differ by 1.
    QFETCH(QRect, area);
    const QSize size(1530, 865);
    QCOMPARE_LE(largestDifference(drawnScene(size, area), drawnScene(size), area), 1);
}

void TestBackgroundWidget::hiddenSceneLeavesThePageColour()
{
    BackgroundWidget widget;
    widget.resize(200, 100);
    QVERIFY(widget.grab().toImage().pixelColor(0, 0) != Theme::PAGE_COLOR);
    widget.setPictureVisible(false);
    const QImage shot = widget.grab().toImage();
    QCOMPARE(shot.pixelColor(0, 0), Theme::PAGE_COLOR);
    QCOMPARE(shot.pixelColor(199, 99), Theme::PAGE_COLOR);
    widget.setPictureVisible(true);
    QCOMPARE(widget.grab().toImage(), drawnScene(widget.size()).convertToFormat(shot.format()));
}

QTEST_MAIN(TestBackgroundWidget)
#include "test_background_widget.moc"
