// SPDX-License-Identifier: GPL-3.0-or-later
// The macro editor's two paths a person feels, over the simulated mouse, offscreen and styled
// as in the program:
// 1. opening the editor of a stored macro, its blurred picture of the page included, until
//    it is painted;
// 2. one recorded key press on a long macro: the new tiles, the strip following them, and the
//    window's repaint, per key (press and release). Fast typing sends 20 keys a second, so a
//    key must cost well under 50 ms.
// Run by hand: QT_QPA_PLATFORM=offscreen build/<folder>/bin/bench/bench_macro_editor
// (QT_SCALE_FACTOR=2 for the 200 % figures).
#include "panels/macros/macro_editor.h"
#include "panels/macros/macro_surface.h"
#include "panels/macros/macro_tab.h"
#include "state/state_store.h"
#include "tests/support/find_child.h"
#include "tests/support/page_fixture.h"
#include "ui/theme.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>

using namespace zt;
using namespace zt::test;

namespace {

DevicePanels macroPanels()
{
    DevicePanels panels;
    panels.setTabPanel(TabKey::MouseKey, [](const PanelContext &context) -> QWidget * {
        return new MacroTab(context, context.page);
    });
    return panels;
}

/// A macro of `keys` key strokes, each a press, a pause and a release, with pauses between.
Macro longMacro(int keys)
{
    Macro m;
    m.name = QStringLiteral("Long");
    m.type = MacroLoopMode::Repeat;
    for (int i = 0; i < keys; ++i)
        m.actions += {MacroAction::key(QStringLiteral("KeyW"), true), MacroAction::pause(30),
                      MacroAction::key(QStringLiteral("KeyW"), false), MacroAction::pause(20)};
    return m;
}

struct Page
{
    Page() : fixture(SimulatedBackend::Mode::Cable, macroPanels())
    {
        fixture.host.resize(1280, 800);
        opened = fixture.openDevice() != nullptr;
        auto saving = fixture.store()->saveMacros(0, {longMacro(100)});
        opened = opened && QCoro::waitFor(saving).ok();
    }
    MacroTab *tab() const { return fixture.panel<MacroTab>(TabKey::MouseKey); }

    PageFixture fixture;
    bool opened = false;
};

void BM_OpenEditor(benchmark::State &state)
{
    Page page;
    if (!page.opened)
        return state.SkipWithError("the device page did not open");
    for (auto _ : state) {
        MacroEditor *editor = page.tab()->openEditor(0);
        editor->repaint();
        state.PauseTiming();
        page.fixture.dialogs()->queueChoice(1); // leave without saving
        auto leaving = editor->exit();
        QCoro::waitFor(leaving);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenEditor)->Unit(benchmark::kMillisecond);

void BM_RecordKeyOnLongMacro(benchmark::State &state)
{
    constexpr int XKB_KEY_A = 38;
    Page page;
    if (!page.opened)
        return state.SkipWithError("the device page did not open");
    MacroEditor *editor = page.tab()->openEditor(0);
    auto *surface = child<MacroSurface>(editor, "macroSurface");
    surface->toggleRecording();
    quint64 time = 1'000'000;
    for (auto _ : state) {
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, Qt::Key_A, Qt::NoModifier, quint32(XKB_KEY_A), 0, 0,
                            QStringLiteral("a"));
            event.setTimestamp(time += 40);
            QApplication::sendEvent(surface, &event);
        }
        QCoreApplication::processEvents(); // layout, the scroll to the end
        page.fixture.host.repaint();
    }
    surface->toggleRecording();
    state.counters["actions"] = double(surface->actions().size());
}
BENCHMARK(BM_RecordKeyOnLongMacro)->Unit(benchmark::kMillisecond)->Iterations(200);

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
