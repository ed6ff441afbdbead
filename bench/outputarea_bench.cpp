// SPDX-License-Identifier: GPL-3.0-or-later
// The output area's case: a large text written again with one character changed in the middle,
// against QPlainTextEdit::setPlainText of the same text; a whole new text for comparison; and a
// character typed into the middle of a large area, then read back.
#include "core/cp1251.h"
#include "offscreenbenchmark.h"
#include "widgets/textarea.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

namespace {

using velmora::linesOfText;
using velmora::Text;
using velmora::TextArea;

// Works on a copy of the bytes and swaps one for another, so the result has the same length and
// the same lines as the input.
Text withMiddleChanged(const Text& text) {
    std::string changed = text.bytes();
    std::size_t middle = changed.size() / 2;
    // Overwriting half of a CR LF would change the line structure too, so the search moves on to
    // the next ordinary character. It has no end check: the text must hold one at or after its
    // middle, as the lines of linesOfText do.
    while (changed[middle] == '\r' || changed[middle] == '\n') {
        ++middle;
    }
    // An 'x' already there becomes 'y', so the two texts differ whatever the byte was.
    changed[middle] = changed[middle] == 'x' ? 'y' : 'x';
    return Text::fromTrustedBytes(std::move(changed));
}

// An area of the output area's size, shown, so that every write lays out and paints.
template <typename Area> void show(Area& area) {
    area.resize(500, 340);
    area.show();
    // Handles the events of the first showing here, before any timing starts.
    QCoreApplication::processEvents();
}

void setContentOneCharacterChanged(benchmark::State& state) {
    const Text text = linesOfText(static_cast<std::size_t>(state.range(0)), 1251);
    const Text changed = withMiddleChanged(text);
    TextArea area;
    show(area);
    // The area starts with `text` and the loop with `changed`, so every timed write, the first
    // included, differs from what is shown by one character.
    area.setContent(text);
    bool flip = false;
    for (auto _ : state) {
        area.setContent(flip ? text : changed);
        QCoreApplication::processEvents();
        flip = !flip;
    }
    state.SetLabel("TextArea::setContent, one character changed");
}

void setContentWholeNewText(benchmark::State& state) {
    const Text text = linesOfText(static_cast<std::size_t>(state.range(0)), 1251);
    // Another seed gives other characters in lines of the same length and number, so only the
    // contents differ.
    const Text other = linesOfText(static_cast<std::size_t>(state.range(0)), 866);
    TextArea area;
    show(area);
    bool flip = false;
    for (auto _ : state) {
        area.setContent(flip ? text : other);
        QCoreApplication::processEvents();
        flip = !flip;
    }
    state.SetLabel("TextArea::setContent, a different text");
}

void plainSetPlainText(benchmark::State& state) {
    const Text text = linesOfText(static_cast<std::size_t>(state.range(0)), 1251);
    // Both strings are made before the loop, which keeps the conversion to UTF-16 out of the
    // measured time.
    const QString plain = QString::fromStdU16String(velmora::toUnicode(text));
    const QString changed = QString::fromStdU16String(velmora::toUnicode(withMiddleChanged(text)));
    QPlainTextEdit edit;
    edit.setLineWrapMode(QPlainTextEdit::NoWrap);
    show(edit);
    bool flip = false;
    for (auto _ : state) {
        edit.setPlainText(flip ? plain : changed);
        QCoreApplication::processEvents();
        flip = !flip;
    }
    state.SetLabel("QPlainTextEdit::setPlainText, one character changed");
}

void typedCharacterThenContent(benchmark::State& state) {
    TextArea area;
    show(area);
    area.setContent(linesOfText(static_cast<std::size_t>(state.range(0)), 1251));
    QTextCursor middle = area.textCursor();
    // The cursor is set only once, so the keys all go into the same line, which grows with each
    // iteration.
    middle.setPosition(area.document()->characterCount() / 2);
    area.setTextCursor(middle);
    for (auto _ : state) {
        QTest::keyClick(&area, Qt::Key_X);
        benchmark::DoNotOptimize(area.content());
        QCoreApplication::processEvents();
    }
    state.SetLabel("key typed in the middle, then content()");
}

// A least size: linesOfText adds whole lines of 82 bytes, so 1048576 gives 12788 lines, or 1048616
// bytes.
constexpr long OneMegabyte = 1 << 20;
constexpr long TenMegabytes = 10 << 20;

BENCHMARK(setContentOneCharacterChanged)
    ->Arg(OneMegabyte)
    ->Arg(TenMegabytes)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(plainSetPlainText)->Arg(OneMegabyte)->Arg(TenMegabytes)->Unit(benchmark::kMillisecond);
BENCHMARK(setContentWholeNewText)
    ->Arg(OneMegabyte)
    ->Arg(TenMegabytes)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(typedCharacterThenContent)
    ->Arg(OneMegabyte)
    ->Arg(TenMegabytes)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The benchmarks create widgets, which need the QApplication made in this call before any of
    // them runs.
    return velmora::runOffscreenBenchmarks(argc, argv);
}
