// SPDX-License-Identifier: GPL-3.0-or-later
// Runs one window item while the process may take only a little more address space than it
// holds, so that the item runs out of memory for real, and checks that the window lived through
// it with its texts, its table and one message. Started by CTest once per case:
//   memoryprobe cell-paste | area-paste | drop | split | open-set | start-up-set
// Exit status 0 when all held, 1 when something did not (a crash is a failure too), and 77, for
// a skip, in a sanitizer build, whose shadow memory needs far more address space than any limit.
#include "core/controlids.h"
#include "windowfixture.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <string>

using namespace velmora;

namespace {

constexpr int SkipStatus = 77;
// Enough for the window's small allocations; far too little for the texts of the cases.
constexpr rlim_t Headroom = rlim_t{24} * 1024 * 1024;

bool sanitizerBuild() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

rlim_t addressSpaceInUse() {
    std::ifstream statm("/proc/self/statm");
    rlim_t pages = 0;
    statm >> pages;
    return pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

// Lowers the soft address-space limit to what is in use plus Headroom, for its lifetime.
class AddressSpaceLimit {
public:
    AddressSpaceLimit() {
        getrlimit(RLIMIT_AS, &saved_);
        rlimit lowered = saved_;
        lowered.rlim_cur = addressSpaceInUse() + Headroom;
        active_ = setrlimit(RLIMIT_AS, &lowered) == 0;
    }
    ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &saved_); }
    AddressSpaceLimit(const AddressSpaceLimit&) = delete;
    AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;

    [[nodiscard]] bool active() const { return active_; }

private:
    rlimit saved_{};
    bool active_ = false;
};

struct Probe {
    WindowFixture& f;
    QTemporaryDir& dir;
    int failures = 0;

    void check(bool holds, const char* what) {
        if (!holds) {
            std::fprintf(stderr, "FAILED: %s\n", what);
            ++failures;
        }
    }
    Text area(ControlId id) const { return f.window.controlText(id); }

    // The step runs limited; then the window must show one memory message and its old texts.
    void runLimited(const std::function<void()>& step) {
        // Qt lays out and paints what the case set up first, while memory is plenty.
        f.settle();
        const Text input = area(ControlId::InputArea);
        const Text output = area(ControlId::OutputArea);
        const SubstitutionTable table = f.table;
        f.scripted.messages.clear();
        {
            const AddressSpaceLimit limit;
            if (!limit.active()) {
                check(false, "the address-space limit could not be set");
                return;
            }
            step();
        }
        check(f.scripted.messages.size() == 1, "one message");
        check(!f.scripted.messages.empty() &&
                  f.scripted.messages[0].text == QStringLiteral("Недостаточно памяти"),
              "the message is \"Недостаточно памяти\"");
        check(area(ControlId::InputArea) == input, "the input area keeps its text");
        check(area(ControlId::OutputArea) == output, "the output area keeps its text");
        check(f.table == table, "the table is as before");
        for (std::size_t cell = 1; cell < ControlId::CellCount; ++cell) {
            if (area(ControlId::cell(cell)) != f.table.slot(cell)) {
                check(false, "every cell shows its slot");
                break;
            }
        }
    }
};

// 60,000 characters pasted into cell 65 while the input holds 1,000 "A"s: 60 MB of output.
void pasteIntoCell(Probe& p) {
    p.f.window.setControlText(ControlId::InputArea, Text(std::string(1000, 'A')));
    QGuiApplication::clipboard()->setText(QString(60'000, u'x'));
    auto* cell = p.f.find<QLineEdit>(QStringLiteral("cell_65"));
    cell->setFocus();
    QTest::keyClick(cell, Qt::Key_End);
    QTest::keyClick(cell, Qt::Key_Home, Qt::ShiftModifier);
    p.f.settle();
    p.runLimited([&] { p.f.trigger(CommandId::PasteCommand); });
}

// 30 MiB pasted into the input area by "Вставить": within the bound, but more than there is.
void pasteIntoArea(Probe& p) {
    p.f.window.setControlText(ControlId::InputArea, Text("kept"));
    QGuiApplication::clipboard()->setText(QString(30 * 1024 * 1024, u'x'));
    p.f.window.findChild<QWidget*>(QStringLiteral("inputArea"))->setFocus();
    p.f.settle();
    p.runLimited([&] { p.f.trigger(CommandId::PasteCommand); });
}

// 16 MiB of zero bytes, each becoming cell 0's three characters: 48 MiB of input.
void dropLargeFile(Probe& p) {
    QFile file(p.dir.filePath(QStringLiteral("zeros.bin")));
    p.check(file.open(QIODevice::WriteOnly) && file.resize(qint64{16} * 1024 * 1024),
            "the file is made");
    file.close();
    p.f.window.setControlText(ControlId::cell(0), Text("zzz"));
    p.f.window.setControlText(ControlId::InputArea, Text("kept"));
    p.runLimited([&] {
        emit p.f.window.filesDropped({file.fileName()});
        p.f.settle();
    });
}

// 12 MiB cut into lines of one character: 36 MiB. The text has lines of its own, which the
// input area shows far quicker than one long line.
void splitIntoShortLines(Probe& p) {
    std::string text;
    for (int line = 0; line < 12 * 1024 * 1024 / 80; ++line) {
        text.append(78, 'a').append("\r\n");
    }
    p.f.window.setControlText(ControlId::InputArea, Text(text));
    p.f.scripted.lineLengths = {Text("1")};
    p.runLimited([&] { p.f.trigger(CommandId::SplitLines); });
}

// 32 MiB of lines, each within a cell's bound and the whole within a set's: reading it needs
// more than there is.
QString writeLargeSet(Probe& p) {
    QFile file(p.dir.filePath(QStringLiteral("large.charset")));
    const QByteArray line = "065=" + QByteArray(4000, 'y') + "\r\n";
    bool written = file.open(QIODevice::WriteOnly);
    for (qint64 size = 0; written && size < qint64{32} * 1024 * 1024; size += line.size()) {
        written = file.write(line) == line.size();
    }
    p.check(written, "the set is made");
    return file.fileName();
}

void openLargeSet(Probe& p) {
    p.f.scripted.fileNames = {writeLargeSet(p)};
    p.runLimited([&] { p.f.trigger(CommandId::OpenSet); });
}

// The same set given to the program at start-up: the started window is started again with it,
// as main() starts it.
void openLargeSetAtStartUp(Probe& p) {
    const QString name = writeLargeSet(p);
    p.runLimited([&] {
        p.f.program->start(name);
        p.f.settle();
    });
}

} // namespace

int main(int argc, char* argv[]) {
    if (sanitizerBuild()) {
        std::puts("skipped: the sanitizer's shadow memory needs more address space than a limit");
        return SkipStatus;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const std::map<std::string, std::function<void(Probe&)>> cases{
        {"cell-paste", pasteIntoCell}, {"area-paste", pasteIntoArea},
        {"drop", dropLargeFile},       {"split", splitIntoShortLines},
        {"open-set", openLargeSet},    {"start-up-set", openLargeSetAtStartUp}};
    const auto found = argc == 2 ? cases.find(argv[1]) : cases.end();
    if (found == cases.end()) {
        std::fputs("usage: memoryprobe cell-paste|area-paste|drop|split|open-set|start-up-set\n",
                   stderr);
        return 2;
    }
    QTemporaryDir dir;
    WindowFixture f;
    Probe probe{f, dir};
    found->second(probe);
    std::printf("%s: %s\n", found->first.c_str(), probe.failures == 0 ? "ok" : "failed");
    return probe.failures == 0 ? 0 : 1;
}
