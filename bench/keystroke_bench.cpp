// One character typed into the middle of a large input area, measured from the key press
// until the window is idle again (every pass run, the output area up to date), against a
// plain setPlainText of the same output in the same run.
#include "controlids.h"
#include "eventloop.h"
#include "mainwindow.h"
#include "substitutiontable.h"
#include "windowdialogs.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace velmora;

std::string linesOfText(std::size_t bytes) {
    std::string text;
    text.reserve(bytes + 82);
    std::size_t seed = 1251;
    while (text.size() < bytes) {
        for (int column = 0; column < 80; ++column) {
            seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
            text += static_cast<char>(0x20 + (seed >> 33) % 0xDF);
        }
        text += "\r\n";
    }
    return text;
}

struct Program {
    Program() : dialogs(window), loop(window, table, dialogs, dialogs) {
        window.show();
        loop.start();
        loop.runPendingPasses();
    }
    SubstitutionTable table;
    MainWindow window;
    WindowDialogs dialogs;
    EventLoop loop;
};

void keystrokeInTheMiddle(benchmark::State& state) {
    Program program;
    const Text input(linesOfText(static_cast<std::size_t>(state.range(0))));
    program.window.setControlText(ControlId::InputArea, input);
    program.loop.runPendingPasses();
    auto* area = program.window.findChild<QPlainTextEdit*>(QStringLiteral("inputArea"));
    area->setFocus();
    QTextCursor cursor = area->textCursor();
    cursor.setPosition(area->document()->characterCount() / 2);
    area->setTextCursor(cursor);
    program.loop.runPendingPasses();
    for (auto _ : state) {
        QTest::keyClick(area, Qt::Key_X);
        program.loop.runPendingPasses();
    }
    state.SetLabel("typed into the input area");
}

void plainSetPlainText(benchmark::State& state) {
    const QString text = QString::fromLatin1(linesOfText(static_cast<std::size_t>(state.range(0))));
    QPlainTextEdit edit;
    edit.resize(500, 340);
    edit.show();
    for (auto _ : state) {
        edit.setPlainText(text);
        QCoreApplication::processEvents();
    }
    state.SetLabel("QPlainTextEdit::setPlainText of the same size");
}

BENCHMARK(keystrokeInTheMiddle)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(plainSetPlainText)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
