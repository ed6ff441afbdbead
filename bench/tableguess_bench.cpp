// SPDX-License-Identifier: GPL-3.0-or-later
// "Подобрать таблицу..." on a large input area: the candidates of the window's input found
// from its Text, and the whole command until its dialog is up, from the menu entry on.
#include "core/controlids.h"
#include "offscreenbenchmark.h"
#include "ui/guessdialog.h"
#include "ui/guessquestion.h"
#include "ui/program.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <string>

namespace {

using namespace velmora;

// Russian prose as KOI8-R bytes read as Windows-1251, repeated to at least `size` bytes.
Text koi8Prose(std::size_t size) {
    // "Съешь же ещё этих мягких французских булок, да выпей чаю." in KOI8-R.
    const std::string sentence = "\xf3\xdf\xc5\xdb\xd8 \xd6\xc5 \xc5\xdd\xa3 \xdc\xd4\xc9\xc8 "
                                 "\xcd\xd1\xc7\xcb\xc9\xc8 \xc6\xd2\xc1\xce\xc3\xd5\xda\xd3\xcb"
                                 "\xc9\xc8 \xc2\xd5\xcc\xcf\xcb, \xc4\xc1 \xd7\xd9\xd0\xc5\xca "
                                 "\xde\xc1\xc0.\r\n";
    std::string text;
    text.reserve(size + sentence.size());
    while (text.size() < size) {
        text += sentence;
    }
    return Text::fromTrustedBytes(std::move(text));
}

void candidatesOfTheInputArea(benchmark::State& state) {
    Program program;
    program.start();
    program.window().setControlText(ControlId::InputArea,
                                    koi8Prose(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) {
        GuessQuestion question(
            guessSources(program.window().controlText(ControlId::InputArea), QString()));
        benchmark::DoNotOptimize(question.offers(0));
    }
    state.SetLabel("input area's Text to the dialog's rows");
}

// Calls `act` with the guess dialog once its own event loop runs.
void whenGuessDialogIsUp(const std::function<void(GuessDialog*)>& act) {
    QTimer::singleShot(0, [act] {
        if (auto* dialog = qobject_cast<GuessDialog*>(QApplication::activeModalWidget())) {
            act(dialog);
        } else {
            whenGuessDialogIsUp(act);
        }
    });
}

void menuEntryToDialog(benchmark::State& state) {
    Program program;
    program.start();
    program.loop().runPendingPasses();
    QApplication::clipboard()->clear();
    program.window().setControlText(ControlId::InputArea,
                                    koi8Prose(static_cast<std::size_t>(state.range(0))));
    auto* entry = program.window().findChild<QAction*>(actionName(CommandId::GuessTable));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        whenGuessDialogIsUp([&state, start](GuessDialog* dialog) {
            const std::chrono::duration<double> up = std::chrono::steady_clock::now() - start;
            state.SetIterationTime(up.count());
            dialog->reject();
        });
        entry->trigger();
        program.loop().runPendingPasses();
    }
    state.SetLabel("menu entry until the dialog is shown");
}

BENCHMARK(candidatesOfTheInputArea)
    ->Arg(1 << 10)
    ->Arg(1 << 20)
    ->Arg(10 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(menuEntryToDialog)
    ->Arg(1 << 10)
    ->Arg(10 << 20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return velmora::runOffscreenBenchmarks(argc, argv);
}
