#include "ui/background_widget.h"
#include "ui/theme.h"

#include <QPainter>
#include <QTest>

using namespace zt;

class TestBackgroundWidget : public QObject
{
    Q_OBJECT
private slots:
    void coverSource_data();
    void coverSource();
    void paintsCoverAndPlainColour();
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

QTEST_MAIN(TestBackgroundWidget)
#include "test_background_widget.moc"
