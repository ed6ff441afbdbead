// SPDX-License-Identifier: GPL-3.0-or-later
// One character typed into the middle of a large input area, measured from the key press
// until the window is idle again (every pass run, the output area up to date), against a
// keystroke into a plain QPlainTextEdit of the same text and a plain setPlainText of it in the
// same run.
#include "core/controlids.h"
#include "core/conversion.h"
#include "core/substitutiontable.h"
#include "offscreenbenchmark.h"
#include "ui/program.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace velmora;

// Types into the middle of the input area of `program` after `size` bytes of text were put in
// and converted at the slider's `width`, as after a drop.
void typeInTheMiddle(benchmark::State& state, std::size_t size, int width) {
    Program program;
    program.start();
    program.loop().runPendingPasses();
    const Text input = linesOfText(size, 1251);
    program.window().setControlText(ControlId::InputArea, input);
    program.window().findChild<QSlider*>(QStringLiteral("widthSlider"))->setValue(width);
    convertText(program.table(), program.window());
    program.loop().runPendingPasses();
    auto* area = program.window().findChild<QPlainTextEdit*>(QStringLiteral("inputArea"));
    area->setFocus();
    QTextCursor cursor = area->textCursor();
    cursor.setPosition(area->document()->characterCount() / 2);
    area->setTextCursor(cursor);
    program.loop().runPendingPasses();
    for (auto _ : state) {
        QTest::keyClick(area, Qt::Key_X);
        program.loop().runPendingPasses();
        // Each key goes into a line of its own, which stays shorter than a display block however
        // many keys the run takes.
        state.PauseTiming();
        QTest::keyClick(area, Qt::Key_Down);
        program.loop().runPendingPasses();
        state.ResumeTiming();
    }
}

void keystrokeInTheMiddle(benchmark::State& state) {
    typeInTheMiddle(state, static_cast<std::size_t>(state.range(0)), 0);
    state.SetLabel("typed into the input area");
}

// The output cut into lines of one character: millions of lines that change with every key.
void keystrokeAtWidthOne(benchmark::State& state) {
    typeInTheMiddle(state, static_cast<std::size_t>(state.range(0)), 1);
    state.SetLabel("typed into the input area, output cut at width 1");
}

// The output cut into lines of 80 characters: every line after the key moves by one.
void keystrokeAtWidthEighty(benchmark::State& state) {
    typeInTheMiddle(state, static_cast<std::size_t>(state.range(0)), 80);
    state.SetLabel("typed into the input area, output cut at width 80");
}

void plainKeystroke(benchmark::State& state) {
    QPlainTextEdit edit;
    edit.setLineWrapMode(QPlainTextEdit::NoWrap);
    edit.resize(500, 340);
    edit.show();
    edit.setPlainText(
        QString::fromLatin1(linesOfText(static_cast<std::size_t>(state.range(0)), 1251).bytes()));
    edit.setFocus();
    QTextCursor cursor = edit.textCursor();
    cursor.setPosition(edit.document()->characterCount() / 2);
    edit.setTextCursor(cursor);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        QTest::keyClick(&edit, Qt::Key_X);
        QCoreApplication::processEvents();
        state.PauseTiming();
        QTest::keyClick(&edit, Qt::Key_Down);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetLabel("typed into a plain QPlainTextEdit of the same size");
}

void plainSetPlainText(benchmark::State& state) {
    const QString text =
        QString::fromLatin1(linesOfText(static_cast<std::size_t>(state.range(0)), 1251).bytes());
    QPlainTextEdit edit;
    edit.resize(500, 340);
    edit.show();
    for (auto _ : state) {
        edit.setPlainText(text);
        QCoreApplication::processEvents();
    }
    state.SetLabel("QPlainTextEdit::setPlainText of the same size");
}

BENCHMARK(plainKeystroke)->Arg(1 << 20)->Arg(50 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(keystrokeInTheMiddle)
    ->Arg(1 << 20)
    ->Arg(10 << 20)
    ->Arg(50 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(keystrokeAtWidthOne)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(keystrokeAtWidthEighty)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(plainSetPlainText)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return velmora::runOffscreenBenchmarks(argc, argv);
}
