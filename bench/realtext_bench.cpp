// SPDX-License-Identifier: GPL-3.0-or-later
// What users do with real text, on the whole window through its own event loop, beside plain
// QPlainTextEdit programs driven the same way in the same run: files with LF line ends, one
// line of millions of characters, the width slider, a wheel tick, 50 MB typed into and pasted.
//
// Each row runs in a process of its own, so that its peak memory (VmHWM) is its own, and is
// given up after a time limit. Times run from the user's action until the window is idle: a
// probe timer every 5 ms is answered at once for 100 ms. Rows: --rows=name,name; --list.
#include "core/controlids.h"
#include "offscreenbenchmark.h"
#include "ui/program.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <sys/resource.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace velmora;

constexpr std::size_t MB = 1'000'000;

// The peak resident memory of this process in MB.
double peakMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            return line.mid(6).trimmed().split(' ').front().toDouble() / 1024.0;
        }
    }
    return 0;
}

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Lines of 80 characters ended by `ending`, at least `size` bytes.
Text linesEndedBy(std::size_t size, const std::string& ending) {
    std::string text = linesOfText(size, 1251).bytes();
    if (ending == "\r\n") {
        return Text::fromTrustedBytes(std::move(text));
    }
    std::string changed;
    changed.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            changed += ending;
            ++i;
        } else {
            changed += text[i];
        }
    }
    return Text::fromTrustedBytes(std::move(changed));
}

// One line of `size` characters, no line break in it.
Text oneLine(std::size_t size) {
    std::string text = linesOfText(size, 866).bytes();
    for (char& ch : text) {
        if (ch == '\r' || ch == '\n') {
            ch = 'a';
        }
    }
    text.resize(size);
    return Text::fromTrustedBytes(std::move(text));
}

QString plainString(const Text& text) {
    return QString::fromLatin1(text.bytes());
}

// Milliseconds from now until the event loop is idle: every 5 ms probe answered in time, and
// less than a fifth of the processor used, for 100 ms. `pass` runs whatever the program's loop
// runs between window messages.
double untilIdle(const std::function<void()>& pass, const QElapsedTimer& since) {
    QTimer probe;
    probe.start(5);
    qint64 lastBusy = since.elapsed();
    double cpuAtLastBusy = cpuSeconds();
    for (;;) {
        QElapsedTimer round;
        round.start();
        pass();
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        if (round.elapsed() > 10) {
            lastBusy = since.elapsed();
            cpuAtLastBusy = cpuSeconds();
        } else if (since.elapsed() - lastBusy >= 100) {
            if (cpuSeconds() - cpuAtLastBusy < 0.02) {
                return static_cast<double>(lastBusy);
            }
            // Many short rounds that keep the processor busy are work too.
            lastBusy = since.elapsed();
            cpuAtLastBusy = cpuSeconds();
        }
    }
}

// One wheel tick down over `viewport`.
void sendWheelTick(QWidget* viewport) {
    const QPointF at(100, 100);
    QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
}

// The window program as it starts for the user, driven as the user drives it.
struct WindowRun {
    WindowRun() {
        program.start();
        loop.runPendingPasses();
    }
    double idle(const QElapsedTimer& since) {
        return untilIdle([this] { loop.runPendingPassesInTime(); }, since);
    }
    double idle() {
        QElapsedTimer now;
        now.start();
        return idle(now);
    }
    QPlainTextEdit* area(const char* name) {
        return window.findChild<QPlainTextEdit*>(QString::fromLatin1(name));
    }
    // Drops a file holding `text` on the window; milliseconds until idle.
    double drop(const Text& text) {
        const QString path = directory.filePath(QStringLiteral("dropped.txt"));
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(text.bytes().data(), static_cast<qint64>(text.size()));
        file.close();
        QElapsedTimer since;
        since.start();
        emit window.filesDropped({path});
        return idle(since);
    }
    // Types one character in the middle of the input area; milliseconds until idle.
    double keystroke() {
        QPlainTextEdit* input = area("inputArea");
        input->setFocus();
        QTextCursor cursor = input->textCursor();
        cursor.setPosition(input->document()->characterCount() / 2);
        input->setTextCursor(cursor);
        idle();
        QElapsedTimer since;
        since.start();
        QTest::keyClick(input, Qt::Key_X);
        return idle(since);
    }
    // Pastes `text` with Ctrl+V into the empty input area; milliseconds until idle.
    double paste(const Text& text) {
        QPlainTextEdit* input = area("inputArea");
        input->setFocus();
        QApplication::clipboard()->setText(plainString(text));
        idle();
        QElapsedTimer since;
        since.start();
        QTest::keyClick(input, Qt::Key_V, Qt::ControlModifier);
        return idle(since);
    }
    double wheelTick() {
        QElapsedTimer since;
        since.start();
        sendWheelTick(area("inputArea")->viewport());
        return idle(since);
    }
    // The slider dragged to `to` in `steps` steps 20 ms apart; milliseconds until idle.
    double drag(int to, int steps) {
        auto* slider = window.findChild<QSlider*>(QStringLiteral("widthSlider"));
        QElapsedTimer since;
        since.start();
        int step = 0;
        QTimer mouse;
        QObject::connect(&mouse, &QTimer::timeout, [&] {
            ++step;
            slider->setValue(to * step / steps);
            if (step == steps) {
                mouse.stop();
            }
        });
        mouse.start(20);
        double busy = 0;
        while (step < steps || busy == 0) {
            busy = untilIdle([this] { loop.runPendingPassesInTime(); }, since);
            if (step < steps) {
                busy = 0;
            }
        }
        return busy;
    }

    QTemporaryDir directory;
    Program program;
    MainWindow& window = program.window();
    EventLoop& loop = program.loop();
};

// `measure` of a window that a file holding `text` was dropped on.
double afterDrop(const Text& text, const std::function<double(WindowRun&)>& measure) {
    WindowRun run;
    run.drop(text);
    return measure(run);
}

struct Plain {
    explicit Plain(QPlainTextEdit::LineWrapMode wrap = QPlainTextEdit::WidgetWidth) {
        edit.resize(500, 340);
        edit.setLineWrapMode(wrap);
        edit.show();
        idle();
    }
    double idle(const QElapsedTimer& since) {
        return untilIdle([] {}, since);
    }
    double idle() {
        QElapsedTimer now;
        now.start();
        return idle(now);
    }
    double set(const Text& text) {
        const QString shown = plainString(text);
        QElapsedTimer since;
        since.start();
        edit.setPlainText(shown);
        return idle(since);
    }
    // Pastes what the clipboard holds with Ctrl+V; milliseconds until idle.
    double paste() {
        edit.setFocus();
        QElapsedTimer since;
        since.start();
        QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        return idle(since);
    }
    double keystroke() {
        edit.setFocus();
        QTextCursor cursor = edit.textCursor();
        cursor.setPosition(edit.document()->characterCount() / 2);
        edit.setTextCursor(cursor);
        idle();
        QElapsedTimer since;
        since.start();
        QTest::keyClick(&edit, Qt::Key_X);
        return idle(since);
    }
    QPlainTextEdit edit;
};

using Row = std::function<double()>;

double idleCpuPercent(WindowRun& program) {
    program.idle();
    const double before = cpuSeconds();
    QElapsedTimer second;
    second.start();
    // The probe wakes the wait; processEvents with a time limit would spin instead.
    QTimer probe;
    probe.start(5);
    while (second.elapsed() < 1000) {
        program.loop.runPendingPassesInTime();
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return (cpuSeconds() - before) * 100.0;
}

// A plain QPlainTextEdit given the output that the window shows at `width` for 10 MB.
double plainSetOfCutOutput(int width, QPlainTextEdit::LineWrapMode wrap) {
    WindowRun run;
    run.drop(linesEndedBy(10 * MB, "\r\n"));
    run.window.findChild<QSlider*>(QStringLiteral("widthSlider"))->setValue(width);
    run.idle();
    const Text output = run.window.controlText(ControlId::OutputArea);
    return Plain(wrap).set(output);
}

std::map<std::string, Row> rows() {
    const auto keystroke = [](WindowRun& run) { return run.keystroke(); };
    const auto wheelTick = [](WindowRun& run) {
        run.idle();
        return run.wheelTick();
    };
    std::map<std::string, Row> all;
    all["drop-10MB-LF"] = [] { return WindowRun().drop(linesEndedBy(10 * MB, "\n")); };
    all["drop-10MB-CRLF"] = [] { return WindowRun().drop(linesEndedBy(10 * MB, "\r\n")); };
    all["drop-1MB-LF"] = [] { return WindowRun().drop(linesEndedBy(1 * MB, "\n")); };
    all["drop-1MB-CRLF"] = [] { return WindowRun().drop(linesEndedBy(1 * MB, "\r\n")); };
    all["key-10MB-LF"] = [=] { return afterDrop(linesEndedBy(10 * MB, "\n"), keystroke); };
    all["plain-set-10MB-LF"] = [] { return Plain().set(linesEndedBy(10 * MB, "\n")); };
    all["drop-3M-line"] = [] { return WindowRun().drop(oneLine(3 * MB)); };
    all["key-3M-line"] = [=] { return afterDrop(oneLine(3 * MB), keystroke); };
    all["idle-cpu-3M-line-percent"] = [] { return afterDrop(oneLine(3 * MB), idleCpuPercent); };
    all["plain-wrap-set-3M-line"] = [] { return Plain().set(oneLine(3 * MB)); };
    all["plain-wrap-key-3M-line"] = [] {
        Plain plain;
        plain.set(oneLine(3 * MB));
        return plain.keystroke();
    };
    all["drop-1M-line"] = [] { return WindowRun().drop(oneLine(1 * MB)); };
    all["key-1M-line"] = [=] { return afterDrop(oneLine(1 * MB), keystroke); };
    all["plain-wrap-set-1M-line"] = [] { return Plain().set(oneLine(1 * MB)); };
    all["slider-drag-0-80-10MB"] = [] {
        return afterDrop(linesEndedBy(10 * MB, "\r\n"),
                         [](WindowRun& run) { return run.drag(80, 16); });
    };
    all["plain-set-10MB-cut-80"] = [] {
        return plainSetOfCutOutput(80, QPlainTextEdit::WidgetWidth);
    };
    all["plain-set-10MB-cut-1"] = [] { return plainSetOfCutOutput(1, QPlainTextEdit::NoWrap); };
    all["width-1-10MB"] = [] {
        return afterDrop(linesEndedBy(10 * MB, "\r\n"),
                         [](WindowRun& run) { return run.drag(1, 1); });
    };
    all["key-width-1-10MB"] = [] {
        return afterDrop(linesEndedBy(10 * MB, "\r\n"), [](WindowRun& run) {
            run.drag(1, 1);
            return run.keystroke();
        });
    };
    all["width-0-10MB"] = [] { return WindowRun().drop(linesEndedBy(10 * MB, "\r\n")); };
    all["wheel-10MB"] = [=] { return afterDrop(linesEndedBy(10 * MB, "\r\n"), wheelTick); };
    all["wheel-50MB"] = [=] { return afterDrop(linesEndedBy(50 * MB, "\r\n"), wheelTick); };
    all["plain-wheel-50MB"] = [] {
        Plain plain(QPlainTextEdit::NoWrap);
        plain.set(linesEndedBy(50 * MB, "\r\n"));
        QElapsedTimer since;
        since.start();
        sendWheelTick(plain.edit.viewport());
        return plain.idle(since);
    };
    all["plain-key-50MB"] = [] {
        Plain plain(QPlainTextEdit::NoWrap);
        plain.set(linesEndedBy(50 * MB, "\r\n"));
        return plain.keystroke();
    };
    all["key-1MB"] = [=] { return afterDrop(linesEndedBy(1 * MB, "\r\n"), keystroke); };
    all["plain-key-1MB"] = [] {
        Plain plain(QPlainTextEdit::NoWrap);
        plain.set(linesEndedBy(1 * MB, "\r\n"));
        return plain.keystroke();
    };
    all["key-50MB"] = [=] { return afterDrop(linesEndedBy(50 * MB, "\r\n"), keystroke); };
    all["drop-50MB"] = [] { return WindowRun().drop(linesEndedBy(50 * MB, "\r\n")); };
    all["plain-set-50MB"] = [] {
        return Plain(QPlainTextEdit::NoWrap).set(linesEndedBy(50 * MB, "\r\n"));
    };
    all["plain-two-areas-50MB"] = [] {
        const Text text = linesEndedBy(50 * MB, "\r\n");
        Plain input(QPlainTextEdit::NoWrap);
        Plain output(QPlainTextEdit::NoWrap);
        input.set(text);
        return output.set(text);
    };
    all["paste-50MB"] = [] { return WindowRun().paste(linesEndedBy(50 * MB, "\r\n")); };
    // The window pastes into its input area and shows the conversion in its output area.
    all["plain-paste-two-areas-50MB"] = [] {
        QApplication::clipboard()->setText(plainString(linesEndedBy(50 * MB, "\r\n")));
        Plain input(QPlainTextEdit::NoWrap);
        Plain output(QPlainTextEdit::NoWrap);
        return input.paste() + output.paste();
    };
    return all;
}

// The rows in the order they are reported, each after its baseline.
const std::vector<std::string> Order = {"drop-1MB-CRLF",
                                        "drop-1MB-LF",
                                        "drop-10MB-CRLF",
                                        "drop-10MB-LF",
                                        "plain-set-10MB-LF",
                                        "key-10MB-LF",
                                        "plain-wrap-set-1M-line",
                                        "drop-1M-line",
                                        "key-1M-line",
                                        "plain-wrap-set-3M-line",
                                        "plain-wrap-key-3M-line",
                                        "drop-3M-line",
                                        "key-3M-line",
                                        "idle-cpu-3M-line-percent",
                                        "plain-set-10MB-cut-80",
                                        "slider-drag-0-80-10MB",
                                        "width-0-10MB",
                                        "plain-set-10MB-cut-1",
                                        "width-1-10MB",
                                        "key-width-1-10MB",
                                        "wheel-10MB",
                                        "plain-wheel-50MB",
                                        "wheel-50MB",
                                        "plain-key-1MB",
                                        "key-1MB",
                                        "plain-set-50MB",
                                        "plain-key-50MB",
                                        "key-50MB",
                                        "plain-two-areas-50MB",
                                        "drop-50MB",
                                        "plain-paste-two-areas-50MB",
                                        "paste-50MB"};

int runRow(const std::string& name, int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const std::map<std::string, Row> all = rows();
    const auto row = all.find(name);
    if (row == all.end()) {
        std::fprintf(stderr, "no row %s\n", name.c_str());
        return 1;
    }
    const double ms = row->second();
    std::printf("%.1f %.0f\n", ms, peakMegabytes());
    return 0;
}

std::vector<std::string> chosenRows(const QStringList& arguments) {
    for (const QString& argument : arguments) {
        if (argument.startsWith(QStringLiteral("--rows="))) {
            std::vector<std::string> chosen;
            for (const QString& name : argument.mid(7).split(u',')) {
                chosen.push_back(name.toStdString());
            }
            return chosen;
        }
    }
    return Order;
}

int runAll(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const int limit = qEnvironmentVariableIntValue("VELMORA_ROW_LIMIT_S") > 0
                          ? qEnvironmentVariableIntValue("VELMORA_ROW_LIMIT_S")
                          : 120;
    std::printf("%-28s %12s %10s\n", "row", "ms (or %)", "peak MB");
    for (const std::string& name : chosenRows(QCoreApplication::arguments())) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--row"), QString::fromStdString(name)});
        if (!child.waitForFinished(limit * 1000)) {
            child.kill();
            child.waitForFinished();
            std::printf("%-28s %12s %10s\n", name.c_str(),
                        qPrintable(QStringLiteral("> %1 s").arg(limit)), "-");
        } else {
            const QStringList figures =
                QString::fromLatin1(child.readAllStandardOutput()).trimmed().split(u' ');
            std::printf("%-28s %12s %10s\n", name.c_str(), qPrintable(figures.value(0)),
                        qPrintable(figures.value(1)));
        }
        std::fflush(stdout);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--row") {
        return runRow(argv[2], argc, argv);
    }
    if (argc == 2 && std::string(argv[1]) == "--list") {
        for (const std::string& name : Order) {
            std::printf("%s\n", name.c_str());
        }
        return 0;
    }
    return runAll(argc, argv);
}
