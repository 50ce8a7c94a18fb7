// SPDX-License-Identifier: GPL-3.0-or-later
// The settings panels' two paths a person feels, over the simulated mouse, offscreen and styled
// as in the program:
// 1. switching configuration in the side panel until the mouse has stored both writes (its
//    button table, command 9, then its settings, command 15), per switch;
// 2. one pointer move while dragging the DPI slider and the window's repaint that follows it,
//    per move. A 144 Hz pointer moves every 6.9 ms, so a move must cost well under that.
// Run by hand: QT_QPA_PLATFORM=offscreen build/<folder>/bin/bench/bench_panels
// (QT_SCALE_FACTOR=2 for the 200 % figures).
#include "panels/dpi/dpi_panel.h"
#include "panels/dpi/marked_slider.h"
#include "panels/performance/performance_panel.h"
#include "panels/profiles/profile_list.h"
#include "sim/simulated_mouse.h"
#include "state/state_store.h"
#include "tests/support/page_fixture.h"
#include "ui/theme.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>

using namespace zt;
using namespace zt::test;

namespace {

DevicePanels settingsPanels()
{
    DevicePanels panels;
    registerDpiPanel(panels);
    registerPerformancePanel(panels);
    registerProfileList(panels);
    return panels;
}

/// Counts the paint events a widget gets, so that a move whose repaint never came is noticed.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *widget) : QObject(widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

void sendMouse(QWidget *widget, QEvent::Type type, qreal x, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    const QPointF local(x, widget->height() - MarkedSlider::TRACK_HEIGHT / 2.0);
    QMouseEvent event(type, local, widget->mapToGlobal(local), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

void BM_SwitchConfiguration(benchmark::State &state)
{
    PageFixture pages(SimulatedBackend::Mode::Cable, settingsPanels());
    if (!pages.openDevice()) {
        state.SkipWithError("the device page did not open");
        return;
    }
    if (!pages.store()->createProfile(QStringLiteral("Game")).ok()) {
        state.SkipWithError("the second configuration was not stored");
        return;
    }
    ProfileList *list = pages.sidePanel<ProfileList>();
    const SimulatedMouse *mouse = pages.backend.cable();
    int target = 1;
    for (auto _ : state) {
        const qsizetype before = mouse->receivedCommands().size();
        QCoro::waitFor(list->switchTo(target));
        if (mouse->receivedCommands().mid(before) != QList<int>{9, 15}) {
            state.SkipWithError("the mouse did not store the table and the settings");
            return;
        }
        target = 1 - target;
    }
}
BENCHMARK(BM_SwitchConfiguration)->Unit(benchmark::kMillisecond);

void BM_DragDpiSlider(benchmark::State &state)
{
    PageFixture pages(SimulatedBackend::Mode::Cable, settingsPanels());
    if (!pages.openDevice()) {
        state.SkipWithError("the device page did not open");
        return;
    }
    pages.device()->tabFrame()->select(TabKey::MouseDpi);
    auto *slider = pages.panel<DpiPanel>(TabKey::MouseDpi)
                       ->findChild<MarkedSlider *>(QStringLiteral("dpiSlider"));
    auto *counter = new PaintCounter(slider);
    QCoreApplication::processEvents();

    // The pointer sweeps the track to and fro in steps of 3 px, as a quick drag does.
    const qreal left = MarkedSlider::TRACK_HEIGHT / 2.0;
    const qreal right = slider->width() - left;
    qreal x = left;
    qreal step = 3;
    sendMouse(slider, QEvent::MouseButtonPress, x, Qt::LeftButton, Qt::LeftButton);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        x += step;
        if (x > right || x < left) {
            step = -step;
            x += 2 * step;
        }
        const int paints = counter->paints;
        sendMouse(slider, QEvent::MouseMove, x, Qt::NoButton, Qt::LeftButton);
        QCoreApplication::processEvents();
        if (counter->paints == paints) {
            state.SkipWithError("a move was not repainted");
            break;
        }
    }
    // The release commits the value; the page goes only once the mouse has stored it.
    const qsizetype writes = pages.backend.cable()->receivedCommands().count(15);
    sendMouse(slider, QEvent::MouseButtonRelease, x, Qt::LeftButton, Qt::NoButton);
    if (!QTest::qWaitFor(
            [&] { return pages.backend.cable()->receivedCommands().count(15) > writes; }))
        state.SkipWithError("the released value was not stored");
}
BENCHMARK(BM_DragDpiSlider)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "zt.*.debug=false;zt.*.info=false");
    QApplication app(argc, argv);
    Theme::apply(app);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
