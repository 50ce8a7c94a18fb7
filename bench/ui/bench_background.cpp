// SPDX-License-Identifier: GPL-3.0-or-later
// The page background drawn in code (BackgroundWidget::paintScene): the whole window, as the
// first frame and every resize paint it, and one card's area, as a hover repaints it.
#include "ui/background_widget.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

void paint(benchmark::State &state, const QSize &window, const QRect &area)
{
    QImage image(window, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.setClipRect(area);
        zt::BackgroundWidget::paintScene(painter, QRectF(image.rect()));
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

void wholeWindow(benchmark::State &state)
{
    paint(state, QSize(1530, 865), QRect(0, 0, 1530, 865));
}

void wholeWindowAt2x(benchmark::State &state)
{
    paint(state, QSize(3060, 1730), QRect(0, 0, 3060, 1730));
}

void oneCard(benchmark::State &state)
{
    paint(state, QSize(1530, 865), QRect(317, 203, 240, 281));
}

} // namespace

BENCHMARK(wholeWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(wholeWindowAt2x)->Unit(benchmark::kMillisecond);
BENCHMARK(oneCard)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
