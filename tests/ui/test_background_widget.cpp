#include "ui/background_widget.h"
#include "ui/theme.h"

#include <QPainter>
#include <QPromise>
#include <QSignalSpy>
#include <QTest>
#include <cstdlib>

using namespace zt;

namespace {

// A gradient's corner pixel lies half a pixel inside its end colour.
bool near(const QColor &got, const QColor &wanted)
{
    return std::abs(got.red() - wanted.red()) <= 1 && std::abs(got.green() - wanted.green()) <= 1 &&
           std::abs(got.blue() - wanted.blue()) <= 1;
}

} // namespace

class TestBackgroundWidget : public QObject
{
    Q_OBJECT
private slots:
    void coverSource_data();
    void coverSource();
    void paintsCoverAndPlainColour();
    void paintsBaseUntilPictureIsDecoded();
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

void TestBackgroundWidget::paintsCoverAndPlainColour()
{
    // Left half red, right half blue: a square window shows the middle, half of each.
    QPixmap picture(200, 100);
    QPainter painter(&picture);
    painter.fillRect(0, 0, 100, 100, Qt::red);
    painter.fillRect(100, 0, 100, 100, Qt::blue);
    painter.end();

    BackgroundWidget widget;
    widget.resize(100, 100);
    widget.setPicture(picture);
    QImage shot = widget.grab().toImage();
    QCOMPARE(shot.pixelColor(10, 50), QColor(Qt::red));
    QCOMPARE(shot.pixelColor(90, 50), QColor(Qt::blue));

    widget.setPictureVisible(false);
    shot = widget.grab().toImage();
    QCOMPARE(shot.pixelColor(10, 50), Theme::PAGE_COLOR);
}

void TestBackgroundWidget::paintsBaseUntilPictureIsDecoded()
{
    QPixmap picture(100, 100);
    picture.fill(Qt::red);
    QPromise<QImage> decoding;
    decoding.start();

    BackgroundWidget widget;
    widget.resize(100, 100);
    QSignalSpy arrived(&widget, &BackgroundWidget::pictureArrived);
    widget.setPicture(decoding.future());
    QImage shot = widget.grab().toImage();
    QVERIFY(near(shot.pixelColor(0, 0), BackgroundWidget::PICTURE_BASE[0]));
    QVERIFY(near(shot.pixelColor(99, 99), BackgroundWidget::PICTURE_BASE[2]));

    decoding.addResult(picture.toImage());
    decoding.finish();
    QVERIFY(arrived.wait());
    QCOMPARE(widget.grab().toImage().pixelColor(50, 50), QColor(Qt::red));

    // A picture that could not be decoded leaves the plain page colour.
    QPromise<QImage> failing;
    failing.start();
    widget.setPicture(failing.future());
    failing.finish();
    QVERIFY(arrived.wait());
    QVERIFY(widget.picture().isNull());
    QCOMPARE(widget.grab().toImage().pixelColor(50, 50), Theme::PAGE_COLOR);
}

QTEST_MAIN(TestBackgroundWidget)
#include "test_background_widget.moc"
