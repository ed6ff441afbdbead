// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/programrun.h"

#include "cli/garbledtext.h"
#include "cli/sampletexts.h"

#include "charset/charsetfile.h"
#include "core/conversion.h"
#include "core/memorycontrols.h"
#include "core/presets.h"
#include "core/substitutiontable.h"
#include "reshape/droppedfileimport.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace velmora;

// Runs the built velmora-convert program as a child process and compares its output, messages,
// exit code and written files with known bytes or with what the library yields in this process.
// Ordinary runs go through runProgram, while two helpers fork onto a pseudo-terminal for what the
// program shows there. The slots share one test folder: initTestCase fills it with the inputs and
// tables that later rows name through %DIR%. Slots with a _data partner run once per row and fetch
// its columns by name. The garbled inputs are built from right text by garbledText, so the
// expected result is known beforehand.
Q_DECLARE_METATYPE(velmora::MixupChain)
Q_DECLARE_METATYPE(velmora::Reading)

namespace {

// The paragraph's Windows-1251 or UTF-8 bytes.
QByteArray paragraphIn(Reading savedAs) {
    // An empty chain garbles nothing, so what remains is the plain encoding into the code page of
    // savedAs. The result is dereferenced unchecked, which relies on the paragraph having a form
    // in both encodings.
    return QByteArray::fromStdString(*garbledText(MixupChain(), savedAs, Paragraph));
}

// The paragraph garbled by `chain` and saved in the code page of `savedAs`.
QByteArray garbledParagraph(const MixupChain& chain, Reading savedAs) {
    const auto bytes = garbledText(chain, savedAs, Paragraph);
    // garbledText gives no value when a letter has no place in one of the code pages. qFatal ends
    // the whole test program then, as the rows built on such an input would have nothing to
    // compare.
    if (!bytes) {
        qFatal("the paragraph cannot be garbled so");
    }
    return QByteArray::fromStdString(*bytes);
}

// Where the output goes.
enum class Destination { Terminal, Pipe, File };

// The first code page is the one the bytes were written in, the second the one they were wrongly
// read in. The program reports this one as "KOI8-R read as Windows-1251".
constexpr Mixup Koi8rAs1251{CodePage::Koi8R, CodePage::Windows1251};
constexpr Mixup Cp1251AsKoi8r{CodePage::Windows1251, CodePage::Koi8R};
constexpr Mixup Cp1251As1252{CodePage::Windows1251, CodePage::Windows1252};
constexpr Mixup Utf8As1251{CodePage::Utf8, CodePage::Windows1251};

// Appends what the child writes to the terminal until it closes it, then closes the terminal
// and waits for the child: its exit status, or -1 when it did not exit normally.
int readUntilExit(int terminal, pid_t child, QByteArray& received) {
    // A count of zero ends the loop as an ordinary end of file, a negative one is sorted out
    // below.
    char buffer[4096];
    // Reading ends with an error (EIO) once the child has closed the terminal.
    for (ssize_t count; (count = read(terminal, buffer, sizeof buffer)) != 0;) {
        // A signal can interrupt the read while the child is still writing. Leaving the loop here
        // would cut the received output short.
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            break;
        }
        received.append(buffer, count);
    }
    // Closed before the wait: after an early end of the loop a child that is still writing could
    // block on a terminal nobody reads, and waitpid would not return.
    close(terminal);
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal has no exit status, and -1 differs from each exit code the tests
    // expect, so a crash cannot pass for a normal end.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The program run on a pseudo-terminal as its standard output, with `environment` only:
// what the terminal receives.
ProgramRun runOnTerminal(const QStringList& arguments, const QStringList& environment) {
    // Everything the child needs is made before the fork.
    std::vector<std::string> strings{VELMORA_CONVERT_PATH};
    for (const QString& argument : arguments) {
        strings.push_back(argument.toStdString());
    }
    std::vector<std::string> variables;
    for (const QString& variable : environment) {
        variables.push_back(variable.toStdString());
    }
    // The pointers are taken once both string vectors are complete. A push_back after this point
    // could move the strings and leave the pointers dangling.
    std::vector<char*> argv;
    for (std::string& string : strings) {
        argv.push_back(string.data());
    }
    // execve finds the end of either array by its null pointer, so an empty environment is an
    // array holding just that.
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& variable : variables) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);

    int terminal = -1;
    // forkpty makes the new terminal the child's standard input, output and error at once.
    // Messages therefore land in run.output among the text, and the input has to come from a file
    // named in the arguments.
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child < 0) {
        return {};
    }
    if (child == 0) {
        // The environment is replaced, not extended, so the locale of whoever runs the tests does
        // not reach the program.
        execve(argv[0], argv.data(), envp.data());
        // Reached only when execve fails. The child is still a copy of the test program here, and
        // _exit ends it without running the test's exit handlers or flushing its buffers a second
        // time. No test expects the status 127.
        _exit(127);
    }
    ProgramRun run;
    run.exitCode = readUntilExit(terminal, child, run.output);
    return run;
}

// The program reading a pipe that the test fills, its standard error on a pseudo-terminal
// and its output thrown away: what the terminal shows of an input that takes long. The pipe
// is fed until the terminal shows a progress line, then closed.
ProgramRun runWithProgressOnTerminal() {
    std::string program = VELMORA_CONVERT_PATH;
    // With one variable in the environment the program has the C locale whatever the test itself
    // runs in.
    std::string locale = "LC_ALL=C";
    char* argv[] = {program.data(), nullptr};
    char* envp[] = {locale.data(), nullptr};
    int input[2];
    // Without O_CLOEXEC the child would keep its own copy of the write end after execve and would
    // never see the end of its input. The copies that dup2 makes do not carry the flag, so the
    // standard input and output stay open in the program.
    if (pipe2(input, O_CLOEXEC) != 0) {
        return {};
    }
    int terminal = -1;
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child < 0) {
        return {};
    }
    if (child == 0) {
        // The standard error is left as forkpty set it, on the terminal. With the output sent to
        // /dev/null the terminal receives nothing but the progress line and possible messages.
        const int nothing = open("/dev/null", O_WRONLY);
        dup2(input[0], STDIN_FILENO);
        dup2(nothing, STDOUT_FILENO);
        execve(argv[0], argv, envp);
        _exit(127);
    }
    close(input[0]);
    ProgramRun run;
    // 4096 bytes are PIPE_BUF on Linux, so a chunk enters the pipe whole, or the write waits until
    // the program has read enough.
    const QByteArray chunk(4096, 'a');
    pollfd shown{terminal, POLLIN, 0};
    // A chunk at a time, each read on its own, until a line with a rate has come: a minute
    // at most.
    for (int chunks = 0; !run.errors.contains("MiB/s") && chunks < 6000; ++chunks) {
        // Anything but a whole chunk written means the pipe can no longer be fed. The loop ends,
        // and what the terminal shows is still collected below.
        if (write(input[1], chunk.constData(), chunk.size()) != chunk.size()) {
            break;
        }
        char buffer[4096];
        // The wait of up to 10 ms also paces the feed: 6000 chunks of 10 ms are the minute named
        // above. Without it the input would be through in an instant, before a progress line is
        // due.
        if (poll(&shown, 1, 10) == 1 && (shown.revents & POLLIN) != 0) {
            const ssize_t count = read(terminal, buffer, sizeof buffer);
            // A failed read returns -1, and QByteArray::append takes a negative length as "up to
            // the zero byte", which would run through a buffer that has none for certain. The
            // clamp appends nothing instead.
            run.errors.append(buffer, std::max<ssize_t>(count, 0));
        }
    }
    // The program ends when its input does, so the pipe has to be closed before the wait for its
    // exit. The other way round both sides would wait for each other.
    close(input[1]);
    run.exitCode = readUntilExit(terminal, child, run.errors);
    return run;
}

// `bytes` with CR LF after every `width` of them and after a shorter last piece.
QByteArray cutInto(const QByteArray& bytes, qsizetype width) {
    QByteArray cut;
    // Ten bytes at width 4 become pieces of 4, 4 and 2, each with its CR LF, as mid() stops at the
    // end of the bytes. Empty input gives an empty result. The width must be above zero, since the
    // loop advances by it.
    for (qsizetype start = 0; start < bytes.size(); start += width) {
        cut += bytes.mid(start, width) + "\r\n";
    }
    return cut;
}

QByteArray bytesOf(const Text& text) {
    return QByteArray::fromStdString(text.bytes());
}

// A text of random bytes 1 to 255 of up to `maxLength` bytes, CR and LF among them often.
Text randomText(QRandomGenerator& random, int maxLength) {
    // bounded() leaves its upper limit out, so the + 1 makes maxLength itself possible. Length 0
    // is possible too and gives an empty text.
    std::string bytes(static_cast<std::size_t>(random.bounded(maxLength + 1)), '\0');
    for (char& byte : bytes) {
        // Of eight equally likely draws one gives CR and one LF. The other six give 1 + (0 to
        // 254), which is 1 to 255, so a zero byte cannot come up.
        const int kind = random.bounded(8);
        byte = static_cast<char>(kind == 0 ? '\r' : kind == 1 ? '\n' : 1 + random.bounded(255));
    }
    return Text(bytes);
}

// Random bytes with zero bytes and line breaks among them, as a dropped file may hold.
QByteArray randomFileBytes(QRandomGenerator& random, int minLength, int maxLength) {
    // The upper limit is excluded here as well. With minLength equal to maxLength just one value
    // is left, which fixes the length.
    QByteArray bytes(random.bounded(minLength, maxLength + 1), '\0');
    for (char& byte : bytes) {
        // Three draws in ten give a zero byte, CR or LF outright. The other seven take any byte
        // from 0 to 255, these three included.
        const int kind = random.bounded(10);
        byte = static_cast<char>(kind == 0   ? 0
                                 : kind == 1 ? '\r'
                                 : kind == 2 ? '\n'
                                             : random.bounded(256));
    }
    return bytes;
}

} // namespace

// The macro has to stand at global scope, so it comes after the unnamed namespace that holds the
// type is closed. QFETCH needs it to take a Destination out of a test row.
Q_DECLARE_METATYPE(Destination)

class ConvertProgramTest : public QObject, private TestFolder {
    Q_OBJECT

private:
    // The library's import and conversion of `bytes` with the random table of `tablePath`,
    // merged after the steps of `arguments`, against the program's output for them.
    void compareWithLibrary(QStringList arguments, const QByteArray& bytes, bool fromFile,
                            bool stripControls, int width) {
        // The expected table is built in the order in which the program meets its options: the
        // simple preset as the start, strip-controls if asked for, then the charset file merged
        // over them. A different order could leave other slots on top and make the comparison
        // fail.
        SubstitutionTable table;
        MemoryControls cells;
        applyPreset(table, cells, PresetMode::Simple);
        if (stripControls) {
            applyPreset(table, cells, PresetMode::StripControls);
            arguments << QStringLiteral("--preset") << QStringLiteral("strip-controls");
        }
        const QString tablePath = pathOf(QStringLiteral("random.charset"));
        // Reads the random.charset that writeRandomTable left in the test folder, so that method
        // has to run first. The program gets the same path and reads the file by itself.
        QVERIFY(readCharsetFile(tablePath, table, cells));
        arguments << QStringLiteral("--table") << tablePath << QStringLiteral("--width")
                  << QString::number(width);
        // The same steps as in the program, on the whole input at once: bytes are imported with
        // the texts of the memory cells, converted by the table and cut at the width. As nothing
        // is split into blocks here, a mistake at a block boundary in the program shows as a
        // difference.
        const Text expected =
            convertText(importBytes(bytes.toStdString(), cellTextsOf(cells)), table, width);
        if (fromFile) {
            arguments << writeFile(QStringLiteral("random.bin"), bytes);
        }
        // The bytes travel one way only. When they are in the file, the standard input stays
        // empty, so a program that read the wrong source would give an empty output.
        const ProgramRun run = runProgram(arguments, fromFile ? QByteArray() : bytes);
        QCOMPARE(run.errors, QByteArray());
        QCOMPARE(run.exitCode, 0);
        // The sizes come first: for outputs of megabytes two differing numbers say more than a
        // failed comparison of the bytes.
        QCOMPARE(run.output.size(), qsizetype(expected.size()));
        QCOMPARE(run.output, bytesOf(expected));
    }

    // Fills every slot with 0 to 3 random bytes and saves the table as random.charset for
    // compareWithLibrary. As replacements vary in length, the output's lines do not keep step with
    // the input's blocks.
    void writeRandomTable(QRandomGenerator& random) {
        SubstitutionTable randomTable;
        for (std::size_t slot = 0; slot < SubstitutionTable::SlotCount; ++slot) {
            randomTable.setSlot(slot, randomText(random, 3));
        }
        // A failing QVERIFY returns from this method alone. The calling slot carries on, with the
        // failure already recorded.
        QVERIFY(writeCharsetFile(pathOf(QStringLiteral("random.charset")), randomTable));
    }

private slots:
    void initTestCase() {
        // Qt Test runs this slot before the others and skips them when it fails, so no test works
        // with a folder that could not be made.
        QVERIFY(isValid());
        // Slot 65 is the letter A, so this table turns "AB" into "ZB" and leaves the other letters
        // to whatever it is merged into.
        writeFile(QStringLiteral("z.charset"), "065=Z\r\n");
        writeFile(QStringLiteral("input.txt"), "AB\r\n");
        // Windows-1251 text that a Linux editor saved as UTF-8 after it was shown as Latin-1.
        writeFile(QStringLiteral("latin.txt"),
                  garbledParagraph(MixupChain(Cp1251As1252), Reading::Utf8));
        // UTF-8 at the start, a byte that is no UTF-8 past the part the guess looks at.
        writeFile(QStringLiteral("broken.txt"),
                  paragraphIn(Reading::Utf8).repeated(100) + "\xFF" + paragraphIn(Reading::Utf8));
    }

    // Inputs of several blocks, with lines that end inside a block or span several.
    void matchesAcrossBlocks_data() {
        // The width also seeds the random generator, so rows with different widths get different
        // tables and inputs.
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("fromFile");
        QTest::newRow("short lines, file") << 7 << true;
        QTest::newRow("short lines, pipe") << 13 << false;
        // At 1500007 the 2621440 input bytes give very few cuts, so the count of letters in a line
        // must survive from one block to the next.
        QTest::newRow("lines longer than a block") << 1500007 << true;
        // Width 0 means no cutting, so the line breaks in this output come from the input and the
        // table.
        QTest::newRow("no cutting, pipe") << 0 << false;
    }

    void matchesAcrossBlocks() {
        QFETCH(int, width);
        QFETCH(bool, fromFile);
        // A fixed seed per row makes a failure repeat with the same bytes. The table is drawn
        // first and the input after it, so a change in the number of draws for the table changes
        // the input as well.
        QRandomGenerator random(static_cast<quint32>(width));
        writeRandomTable(random);
        // 5 << 19 is 2621440 bytes or 2.5 MiB. Given as both limits it makes the length exact,
        // with the content alone left to chance.
        compareWithLibrary({}, randomFileBytes(random, 5 << 19, 5 << 19), fromFile, false, width);
    }

    // What reaches the program from outside: the input from a file or the standard input,
    // and a table from a file. The rest of the conversion is tested in the process.
    void options_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("expected");
        // The length 6 is given because the constructor would otherwise stop at the zero byte
        // after the A. That byte comes out as the three characters {0}, while CR LF and the byte
        // FF pass unchanged.
        QTest::newRow("zero byte as cell 0, breaks kept")
            << QStringList{} << QByteArray("A\0\r\nB\xFF", 6) << QByteArray("A{0}\r\nB\xFF");
        QTest::newRow("stdin as -") << QStringList{"-"} << QByteArray("xyz") << QByteArray("xyz");
        // The standard input holds other text here, which must not appear once a file is named.
        QTest::newRow("file argument")
            << QStringList{"%DIR%/input.txt"} << QByteArray("ignored") << QByteArray("AB\r\n");
        QTest::newRow("file after --")
            << QStringList{"--", "%DIR%/input.txt"} << QByteArray() << QByteArray("AB\r\n");
        QTest::newRow("table merged")
            << QStringList{"--table", "%DIR%/z.charset"} << QByteArray("AB") << QByteArray("ZB");
        // Options take effect in the order given: the table makes A a Z, then the preset sets the
        // slots afresh and A is A again.
        QTest::newRow("preset after table")
            << QStringList{"--table", "%DIR%/z.charset", "--preset", "simple"} << QByteArray("AB")
            << QByteArray("AB");
        // The input is Windows-1251, where C0, FF, 88 and B9 are А, я, € and №. The signs outside
        // the alphabet show that the whole code page is mapped, not just the letters.
        QTest::newRow("utf8") << QStringList{"--utf8"} << QByteArray("\xC0\xFF\x88\xB9 A")
                              << QByteArray("Ая€№ A");
    }

    void options() {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, expected);
        // withFolder puts the test folder's path in the place of %DIR%, which the rows cannot know
        // when they are written.
        const ProgramRun run = runProgram(withFolder(arguments), input);
        QCOMPARE(run.errors, QByteArray());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.output, expected);
    }

    // Each ready table of the build, by name, and what it is for.
    void listTables() {
        const ProgramRun run = runProgram({QStringLiteral("--list-tables")});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.errors, QByteArray());
        // entryList returns the names sorted, and the lines are compared with them by position, so
        // the program has to list its tables in the same order.
        const QStringList names =
            QDir(QStringLiteral(VELMORA_TABLES_DIR)).entryList({QStringLiteral("*.charset")});
        const QList<QByteArray> lines = run.output.trimmed().split('\n');
        QCOMPARE(lines.size(), names.size());
        for (qsizetype i = 0; i < names.size(); ++i) {
            // ".charset" has 8 characters, and what is left is the name as --from and --table
            // accept it.
            const QByteArray name = names[i].chopped(8).toUtf8();
            // The space after the name keeps a table whose name merely begins the same from
            // matching. More than 10 further characters are asked for, so a bare name without a
            // description fails.
            QVERIFY2(lines[i].startsWith(name + ' ') && lines[i].size() > name.size() + 10,
                     lines[i].constData());
        }
    }

    void readyTables_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("expected");
        // The rows share one input, the KOI8-R greeting on the standard input, and differ in how
        // the table is named and how the result is written.
        QTest::newRow("--from decodes once") << QStringList{"--from", "koi8-r"} << Cp1251Greeting;
        QTest::newRow("--from with UTF-8")
            << QStringList{"--from", "KOI8-R", "--encoding", "utf8"} << Utf8Greeting;
        QTest::newRow("--utf8 is --encoding utf8")
            << QStringList{"--from", "koi8-r", "--utf8"} << Utf8Greeting;
        // With --import-only the table is applied once, so the result equals that of --from.
        // Without it, as in the next row, the byte CF, now П in Windows-1251, is looked up again
        // as the KOI8-R о and comes out as EE.
        QTest::newRow("--table by name, import only")
            << QStringList{"--table", "koi8-r.charset", "--import-only"} << Cp1251Greeting;
        // Converted a second time the letters go through the table once more.
        QTest::newRow("--table by name, twice through")
            << QStringList{"--table=koi8-r"} << QByteArray("\xEE\xCF\xD5\xC1\xC5\xD0");
        // The six letters of the greeting are cut into four and two, and the shorter last line
        // gets its CR LF as well.
        QTest::newRow("--from cut at the width") << QStringList{"--from", "koi8-r", "--width", "4"}
                                                 << QByteArray("\xCF\xF0\xE8\xE2\r\n\xE5\xF2\r\n");
        // The width counts letters, not output bytes: the five letters of the first line take ten
        // bytes in UTF-8. The row also gives --width before --from, so the order of these two must
        // not matter.
        QTest::newRow("--from cut at the width, in UTF-8")
            << QStringList{"--width=5", "--from", "koi8-r", "--utf8"}
            << QByteArray("Приве\r\nт\r\n");
        QTest::newRow("auto to a pipe is Windows-1251")
            << QStringList{"--from", "koi8-r", "--encoding", "auto"} << Cp1251Greeting;
    }

    void readyTables() {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, expected);
        const ProgramRun run = runProgram(arguments, Koi8rGreeting);
        QCOMPARE(run.errors, QByteArray());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.output, expected);
    }

    // The locale's encoding wherever the output goes, unless --encoding says otherwise.
    void encodingFollowsTheLocale_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<Destination>("destination");
        QTest::addColumn<QByteArray>("expected");
        const QStringList utf8Locale{"LANG=C.UTF-8"};
        const QStringList cLocale{"LANG=C"};
        // Three destinations by four rows make twelve. Within each of the four the expected bytes
        // are the same for terminal, pipe and file, so a choice made by destination would show.
        for (const auto& [name, destination] :
             {std::pair{"terminal", Destination::Terminal}, std::pair{"pipe", Destination::Pipe},
              std::pair{"file", Destination::File}}) {
            QTest::addRow("UTF-8 locale, %s", name)
                << QStringList{} << utf8Locale << destination << Utf8Greeting;
            QTest::addRow("C locale, %s", name)
                << QStringList{} << cLocale << destination << Cp1251Greeting;
            QTest::addRow("cp1251 asked for in a UTF-8 locale, %s", name)
                << QStringList{"--encoding", "cp1251"} << utf8Locale << destination
                << Cp1251Greeting;
            QTest::addRow("utf8 asked for in the C locale, %s", name)
                << QStringList{"--encoding=utf8"} << cLocale << destination << Utf8Greeting;
        }
        // Without any locale variable the C locale applies, and with it Windows-1251.
        QTest::newRow("no locale, pipe")
            << QStringList{} << QStringList{} << Destination::Pipe << Cp1251Greeting;
        QTest::newRow("a locale not installed, terminal")
            << QStringList{} << QStringList{"LANG=ru_RU.CP1251"} << Destination::Terminal
            << Cp1251Greeting;
        // The usual precedence of the variables is LC_ALL, then LC_CTYPE, then LANG. These rows
        // set two of them against each other, so that looking at LANG alone gives the wrong
        // encoding.
        QTest::newRow("LC_ALL wins, pipe")
            << QStringList{} << QStringList{"LANG=C", "LC_ALL=C.UTF-8"} << Destination::Pipe
            << Utf8Greeting;
        QTest::newRow("LC_ALL=C wins, terminal")
            << QStringList{} << QStringList{"LANG=C.UTF-8", "LC_ALL=C"} << Destination::Terminal
            << Cp1251Greeting;
        QTest::newRow("LC_CTYPE before LANG, file")
            << QStringList{} << QStringList{"LANG=C", "LC_CTYPE=C.UTF-8"} << Destination::File
            << Utf8Greeting;
        // Naming auto outright must act as if the option were left out, once with each kind of
        // locale.
        QTest::newRow("auto is the locale's, pipe")
            << QStringList{"--encoding", "auto"} << utf8Locale << Destination::Pipe << Utf8Greeting;
        QTest::newRow("auto is the locale's, terminal")
            << QStringList{"--encoding", "auto"} << cLocale << Destination::Terminal
            << Cp1251Greeting;
    }

    void encodingFollowsTheLocale() {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, environment);
        QFETCH(Destination, destination);
        QFETCH(QByteArray, expected);
        // The input is a named file for all destinations, since the standard input of a terminal
        // run is the terminal itself and nobody types there.
        const QString input = writeFile(QStringLiteral("koi8r.txt"), Koi8rGreeting);
        arguments = QStringList{"--from", "koi8-r"} + arguments + QStringList{input};
        // The terminal carries both output and messages, so comparing its whole content with the
        // greeting also shows that no message was printed.
        if (destination == Destination::Terminal) {
            const ProgramRun run = runOnTerminal(arguments, environment);
            QCOMPARE(run.exitCode, 0);
            QCOMPARE(run.output, expected);
            return;
        }
        RunSetup setup;
        // An empty environment list would stand for the test's own.
        setup.environment = environment.isEmpty() ? QStringList{"VELMORA_TEST=1"} : environment;
        const QString output = pathOf(QStringLiteral("encoded.txt"));
        // The option follows the file name here, so options have to be recognised after a file as
        // well.
        if (destination == Destination::File) {
            arguments << QStringLiteral("-o") << output;
        }
        const ProgramRun run = runProgram(arguments, {}, setup);
        QCOMPARE(run.errors, QByteArray());
        QCOMPARE(run.exitCode, 0);
        // For a file the bytes are read back from disk, for a pipe they are what runProgram
        // collected.
        QCOMPARE(destination == Destination::File ? readFile(QStringLiteral("encoded.txt"))
                                                  : run.output,
                 expected);
    }

    // An input that takes more than a second shows how far it is on a terminal, and the line
    // is taken away at the end.
    void progressLineOnATerminal() {
        const ProgramRun run = runWithProgressOnTerminal();
        QCOMPARE(run.exitCode, 0);
        // Each drawing of the line begins with CR, which takes the cursor back to the left edge,
        // so that a new state overwrites the last.
        QVERIFY2(run.errors.startsWith("\rstandard input: "), run.errors.constData());
        QVERIFY2(run.errors.contains(" MiB, "), run.errors.constData());
        // ESC [ K clears from the cursor to the end of the line. The first one removes what a
        // longer earlier line left behind, and the CR with the second one empties the line for
        // good.
        QVERIFY2(run.errors.endsWith(" MiB/s\x1b[K\r\x1b[K"), run.errors.constData());
        // A line feed would move on to a new line and leave the old state standing, where no later
        // clearing reaches it.
        QVERIFY2(!run.errors.contains('\n'), run.errors.constData());
    }

    void outputFileReplacesAnExistingOne() {
        // The old contents are longer than the new, so writing over the file without cutting it
        // would leave "contents" at its end.
        writeFile(QStringLiteral("out.txt"), "old contents");
        const ProgramRun run = runProgram({QStringLiteral("-o"), pathOf(QStringLiteral("out.txt"))},
                                          QByteArray("new"));
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.output, QByteArray());
        QCOMPARE(readFile(QStringLiteral("out.txt")), QByteArray("new"));
    }

    void savedTableIsTheResultingTable() {
        const QString path = pathOf(QStringLiteral("saved.txt"));
        const ProgramRun run = runProgram({QStringLiteral("--layout"), QStringLiteral("upper"),
                                           QStringLiteral("--save-table"), path},
                                          QByteArray("q"));
        QCOMPARE(run.exitCode, 0);
        // The upper layout puts the capital Я on q, and Я is DF in Windows-1251. So the table that
        // is saved is also the one in use for the conversion.
        QCOMPARE(run.output, QByteArray("\xDF"));
        // The expected file is built by the library with the same steps: the simple preset, then
        // the layout with capital letters. Comparing the bytes checks the file format along with
        // the slots.
        SubstitutionTable expected;
        MemoryControls cells;
        applyPreset(expected, cells, PresetMode::Simple);
        applyLayoutPairs(expected, cells, LetterCase::Capital);
        QCOMPARE(readFile(QStringLiteral("saved.txt")),
                 QByteArray::fromStdString(charsetFileBytes(expected)));
        // The name is taken as given, so "saved.txt" does not become "saved.txt.charset".
        QVERIFY(!QFile::exists(path + QStringLiteral(".charset")));
    }

    void helpAndVersion() {
        const ProgramRun version = runProgram({QStringLiteral("--version")});
        QCOMPARE(version.exitCode, 0);
        QVERIFY(version.output.startsWith("velmora-convert (Velmora) 1.3\n"));
        QVERIFY(version.output.contains("GPL-3.0-or-later"));
        QVERIFY(version.output.contains("NO WARRANTY"));
        // An unknown option after --help must not turn the call into an error: the help is
        // printed, and the exit code stays 0.
        const ProgramRun help = runProgram({QStringLiteral("--help"), QStringLiteral("--bogus")});
        QCOMPARE(help.exitCode, 0);
        QVERIFY(help.output.startsWith("Usage: velmora-convert [OPTIONS] [FILE...]\n"));
        QCOMPARE(help.errors, QByteArray());
    }

    void errors_data() {
        // In these rows exit code 1 goes with a file that cannot be read or written or that the
        // guess does not fit to its end. Code 2 goes with a command line that cannot be carried
        // out, including a table asked for where the guess has none to save. The last column is
        // text that the message must contain.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("named");
        QTest::newRow("missing input")
            << QStringList{"-o", "%DIR%/out", "%DIR%/missing.txt"} << 1 << "missing.txt";
        QTest::newRow("input is a folder")
            << QStringList{"-o", "%DIR%/out", "%DIR%"} << 1 << "input";
        QTest::newRow("missing table")
            << QStringList{"-o", "%DIR%/out", "--table", "%DIR%/missing.charset"} << 1
            << "missing.charset";
        QTest::newRow("table is a folder")
            << QStringList{"-o", "%DIR%/out", "--table", "%DIR%"} << 1 << "table";
        QTest::newRow("output folder missing")
            << QStringList{"-o", "%DIR%/no/such/out"} << 1 << "no/such/out";
        QTest::newRow("table folder missing")
            << QStringList{"-o", "%DIR%/out", "--save-table", "%DIR%/no/t.charset"} << 1
            << "no/t.charset";
        QTest::newRow("the reason a table cannot be opened")
            << QStringList{"-o", "%DIR%/out", "--table", "%DIR%/missing.charset"} << 1
            << "missing.charset': No such file or directory";
        QTest::newRow("empty input name") << QStringList{"-o", "%DIR%/out", ""} << 1 << "input ''";
        QTest::newRow("empty output name") << QStringList{"-o", ""} << 1 << "output ''";
        QTest::newRow("empty table name")
            << QStringList{"-o", "%DIR%/out", "--table", ""} << 1 << "table ''";
        // The line feed and the escape character have to be printed as \n and \x1b. Printed raw,
        // the first would break the message in two, which the count of lines in errors() would
        // catch, and the second would change the terminal's colours or style.
        QTest::newRow("control characters in a name")
            << QStringList{"-o", "%DIR%/out", "--table", "%DIR%/a\nb\x1b[1m"} << 1
            << "a\\nb\\x1b[1m'";
        // The two bytes are the UTF-8 form of U+009B, which some terminals take for the start of a
        // control sequence. The literal is split after \x9b, because the digits 31 would otherwise
        // be read as part of the hex escape.
        QTest::newRow("C1 control in a ready table's name")
            << QStringList{"-o", "%DIR%/out", "--from",
                           "\xc2\x9b"
                           "31mRED"}
            << 2 << "'\\xc2\\x9b31mRED' for --from";
        QTest::newRow("unknown ready table")
            << QStringList{"-o", "%DIR%/out", "--from", "koi9"} << 2 << "'koi9' for --from";
        QTest::newRow("unknown option")
            << QStringList{"-o", "%DIR%/out", "--bogus"} << 2 << "--bogus";
        QTest::newRow("unknown preset")
            << QStringList{"-o", "%DIR%/out", "--preset", "koi8"} << 2 << "koi8";
        // The single - stands for the standard input and counts as a file, so there are two inputs
        // for one output.
        QTest::newRow("-o with two input files")
            << QStringList{"-o", "%DIR%/out", "%DIR%/input.txt", "-"} << 2 << "not of 2 files";
        QTest::newRow("guess with a table option")
            << QStringList{"-o", "%DIR%/out", "--guess", "--layout", "upper"} << 2
            << "--guess cannot be used with '--layout'";
        QTest::newRow("guess with --from")
            << QStringList{"-o", "%DIR%/out", "--from", "koi8-r", "--guess"} << 2 << "'--from'";
        QTest::newRow("candidates without guess")
            << QStringList{"-o", "%DIR%/out", "--candidates", "3"} << 2 << "--guess";
        // The -1 follows --candidates and has to be taken as its value, not as an option of its
        // own, for the message to name it so.
        QTest::newRow("bad candidate count")
            << QStringList{"-o", "%DIR%/out", "--guess", "--candidates", "-1"} << 2
            << "'-1' for --candidates";
        // The candidates are printed as a list and not as a text, so there are no lines for a
        // width to cut.
        QTest::newRow("candidates cut by width")
            << QStringList{"-o", "%DIR%/out", "--guess", "--candidates=2", "--width=9"} << 2
            << "--width";
        // In latin.txt a garbled letter takes more than one byte, because the file was saved as
        // UTF-8. A table that maps single bytes cannot undo this, so the guess succeeds but leaves
        // nothing to save, and the output is held back too.
        QTest::newRow("guess, winner with no table")
            << QStringList{"-o",           "%DIR%/out",         "--guess",
                           "--save-table", "%DIR%/out.charset", "%DIR%/latin.txt"}
            << 2 << "Windows-1251 read as Windows-1252, saved as UTF-8, is no byte table";
        QTest::newRow("guess, missing input")
            << QStringList{"-o", "%DIR%/out", "--guess", "%DIR%/missing.txt"} << 1 << "missing.txt";
        QTest::newRow("guess, input is a folder")
            << QStringList{"-o", "%DIR%/out", "--guess", "%DIR%"} << 1 << "input";
        QTest::newRow("guess, output folder missing")
            << QStringList{"--guess", "-o", "%DIR%/no/such/out"} << 1 << "no/such/out";
        QTest::newRow("guess, table folder missing")
            << QStringList{"-o", "%DIR%/out", "--guess", "--save-table", "%DIR%/no/t.charset"} << 1
            << "no/t.charset";
        // The guess settles on plain UTF-8 from the start of the file, and FF, which occurs
        // nowhere in UTF-8, turns up a hundred paragraphs later. The run must fail without leaving
        // the part already restored in the output file.
        QTest::newRow("guess, later part not garbled that way")
            << QStringList{"-o", "%DIR%/out", "--guess", "%DIR%/broken.txt"} << 1
            << "(No mix-up, saved as UTF-8) fails on a later part";
    }

    // One line on the standard error naming the culprit, a second pointing to --help for a
    // bad command line, nothing on the standard output, and no output file.
    void errors() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, named);
        // Rows that name no input still have text to read, so a run that missed its error would
        // finish with code 0 and not fail for want of input.
        const ProgramRun run = runProgram(withFolder(arguments), QByteArray("text"));
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(run.output, QByteArray());
        // For exit code 1 this is empty: endsWith() then holds for any message, and the count
        // below asks for one line. For code 2 the hint makes it two.
        const QByteArray tryHelp = exitCode == 2 ? "Try 'velmora-convert --help'.\n" : "";
        QVERIFY2(run.errors.startsWith("velmora-convert: ") && run.errors.endsWith(tryHelp) &&
                     run.errors.count('\n') == 1 + tryHelp.count('\n'),
                 run.errors.constData());
        QVERIFY2(run.errors.contains(named.toUtf8()), run.errors.constData());
        // The tests put nothing under these three names themselves, so whatever stands there was
        // left by a failed run. The last one makes sure that a missing folder is not created on
        // the way.
        QVERIFY(!QFile::exists(pathOf(QStringLiteral("out"))));
        QVERIFY(!QFile::exists(pathOf(QStringLiteral("out.charset"))));
        QVERIFY(!QFile::exists(pathOf(QStringLiteral("no"))));
    }

    // Mix-ups end to end: the file garbled, guessed and restored by the program.
    void guess_data() {
        QTest::addColumn<MixupChain>("chain");
        QTest::addColumn<Reading>("savedAs");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("fromFile");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray cp1251 = paragraphIn(Reading::Windows1251);
        const QByteArray utf8 = paragraphIn(Reading::Utf8);
        // KOI8-R bytes taken for Windows-1251 and saved as Windows-1251 are the same bytes as
        // before, so this chain is simply a KOI8-R file.
        QTest::newRow("KOI8-R file, from a pipe")
            << MixupChain(Koi8rAs1251) << Reading::Windows1251 << QStringList{} << false << cp1251;
        QTest::newRow("read as KOI8-R, saved as Windows-1251")
            << MixupChain(Cp1251AsKoi8r) << Reading::Windows1251 << QStringList{} << true << cp1251;
        // An empty chain is a right text. The guess must recognise that nothing was mixed up and
        // change no more than the encoding the output asks for.
        QTest::newRow("UTF-8 file, in UTF-8")
            << MixupChain() << Reading::Utf8 << QStringList{"--utf8"} << true << utf8;
        QTest::newRow("UTF-8 file, in Windows-1251")
            << MixupChain() << Reading::Utf8 << QStringList{} << false << cp1251;
        QTest::newRow("shown as Latin-1, saved as UTF-8")
            << MixupChain(Cp1251As1252) << Reading::Utf8 << QStringList{"--encoding", "cp1251"}
            << true << cp1251;
        // Reading UTF-8 as Windows-1251 makes two letters of each Russian one, and saving these as
        // UTF-8 encodes them again.
        QTest::newRow("UTF-8 encoded twice") << MixupChain(Utf8As1251) << Reading::Utf8
                                             << QStringList{"--encoding=utf8"} << false << utf8;
        // The mix-ups happen in the order given, so they have to be undone from the last to the
        // first: KOI8-R back to Windows-1251, then that back to UTF-8.
        QTest::newRow("two mix-ups") << MixupChain(Utf8As1251, Cp1251AsKoi8r) << Reading::Utf8
                                     << QStringList{} << true << cp1251;
        // The width applies to the restored text. With one byte per letter in Windows-1251,
        // cutting the expected bytes at 40 is the same as cutting the text after 40 letters.
        QTest::newRow("KOI8-R file cut at 40")
            << MixupChain(Koi8rAs1251) << Reading::Windows1251 << QStringList{"--width", "40"}
            << true << QByteArray(cutInto(cp1251, 40));
        QTest::newRow("UTF-8 encoded twice, cut at 40")
            << MixupChain(Utf8As1251) << Reading::Utf8 << QStringList{"--width=40"} << true
            << QByteArray(cutInto(cp1251, 40));
    }

    void guess() {
        QFETCH(MixupChain, chain);
        QFETCH(Reading, savedAs);
        QFETCH(QStringList, arguments);
        QFETCH(bool, fromFile);
        QFETCH(QByteArray, expected);
        const QByteArray input = garbledParagraph(chain, savedAs);
        // Put in front so that the file name, when there is one, stays the last argument. The
        // check of the message below takes it from there.
        arguments.prepend(QStringLiteral("--guess"));
        if (fromFile) {
            arguments << writeFile(QStringLiteral("garbled.txt"), input);
        }
        const ProgramRun run = runProgram(arguments, fromFile ? QByteArray() : input);
        // A named file is reported in a line, the standard input is not.
        QCOMPARE(run.errors.count('\n'), fromFile ? 1 : 0);
        // The test for fromFile comes first, as without a file the last argument is an option and
        // no message is due.
        QVERIFY2(!fromFile || run.errors.startsWith(arguments.last().toUtf8() + ": "),
                 run.errors.constData());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.output, expected);
    }

    // Files in which only some lines are garbled: each line restored or kept by itself, and
    // one line on the standard error that says so; one chain where it explains the whole.
    void guessRepairsLines_data() {
        QTest::addColumn<Reading>("savedAs");
        QTest::addColumn<MixupChain>("chain");
        QTest::addColumn<QList<bool>>("garbled");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QList<bool>>("restored");
        QTest::addColumn<QByteArray>("summary");
        // The lists have one entry per line of the text in guessRepairsLines. "garbled" says which
        // lines are spoilt in the input, "restored" which of them should come out right.
        const QList<bool> twoOfFour{true, false, false, true};
        const QList<bool> none{false, false, false, false};
        const QList<bool> all{true, true, true, true};
        QTest::newRow("UTF-8 file, pasted lines")
            << Reading::Utf8 << MixupChain(Utf8As1251) << twoOfFour << "--guess" << twoOfFour
            << QByteArray("restored 2 of 4 lines: UTF-8 read as Windows-1251, saved as UTF-8\n");
        QTest::newRow("Windows-1251 file, KOI8-R lines")
            << Reading::Windows1251 << MixupChain(Koi8rAs1251)
            << QList<bool>{false, true, true, false} << "--guess"
            << QList<bool>{false, true, true, false}
            << QByteArray("restored 2 of 4 lines: KOI8-R read as Windows-1251\n");
        // When one chain explains the whole file, the ordinary guess is used, and that reports
        // nothing for the standard input. The next row forces the repair by lines on the same
        // input and gets a summary.
        QTest::newRow("garbled throughout, one chain")
            << Reading::Windows1251 << MixupChain(Koi8rAs1251) << all << "--guess" << all
            << QByteArray();
        QTest::newRow("garbled throughout, by lines")
            << Reading::Windows1251 << MixupChain(Koi8rAs1251) << all << "--guess=lines" << all
            << QByteArray("restored 4 of 4 lines: KOI8-R read as Windows-1251\n");
        // A single chain for the whole file has to suit three right lines and one garbled. Leaving
        // everything alone wins, so the third line stays garbled and no line counts as restored.
        QTest::newRow("one chain for a file mostly right")
            << Reading::Windows1251 << MixupChain(Koi8rAs1251)
            << QList<bool>{false, false, true, false} << "--guess=whole" << none << QByteArray();
        QTest::newRow("right throughout")
            << Reading::Utf8 << MixupChain(Utf8As1251) << none << "--guess" << none << QByteArray();
    }

    void guessRepairsLines() {
        QFETCH(Reading, savedAs);
        QFETCH(MixupChain, chain);
        QFETCH(QList<bool>, garbled);
        QFETCH(QString, mode);
        QFETCH(QList<bool>, restored);
        QFETCH(QByteArray, summary);
        // The lists of a row pick from these by position, so none may have more than four entries,
        // and "garbled" and "restored" must be equally long.
        const std::u32string lines[] = {
            U"Съешь же еще этих мягких французских булок, да выпей чаю.",
            U"Широкая электрификация южных губерний даст мощный толчок.",
            U"В чащах юга жил бы цитрус? Да, но фальшивый экземпляр!",
            U"Любя, съешь щипцы, вздохнет мэр, кайф жгуч и прост.",
        };
        QByteArray input;
        QByteArray expected;
        for (qsizetype i = 0; i < garbled.size(); ++i) {
            const std::u32string line = lines[i] + U"\r\n";
            // Each line is encoded by itself with its CR LF, with the row's chain or with none, so
            // the input mixes right and garbled lines under one final encoding.
            const QByteArray garbledLine = QByteArray::fromStdString(
                *garbledText(garbled[i] ? chain : MixupChain(), savedAs, line));
            input += garbledLine;
            // A line kept as it stands, in UTF-8 as the output is.
            const std::u32string kept = savedAs == Reading::Utf8
                                            ? *decodeUtf8(garbledLine.toStdString())
                                            : unicodeOfWindows1251(garbledLine.toStdString());
            // For a line that was right from the start both choices are the same text. They differ
            // for a garbled line that is not restored, where the garbled letters themselves are
            // expected, in UTF-8.
            expected += QByteArray::fromStdString(encodeUtf8(restored[i] ? line : kept));
        }
        // On the standard input, which has no name for the line to begin with.
        const ProgramRun run = runProgram({mode, "--utf8"}, input);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.errors, summary);
        QCOMPARE(run.output, expected);
    }

    // A phrase garbled inside a right line: its runs are restored, the right words and the
    // ASCII around them kept, and the line counts as restored.
    void guessRepairsRunsInsideLines_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QByteArray>("summary");
        // The six letters of Привет appear as twelve, two for each. The ending .txt directly
        // behind them must stay, as ASCII looks the same in either reading, and the second line,
        // which is ASCII throughout, is not counted.
        QTest::newRow("UTF-8 file, a pasted file name")
            << QByteArray("Файл РџСЂРёРІРµС‚.txt сохранён\r\n2024-01-05 ERROR failed\r\n"
                          "Автор: Пушкин\r\n")
            << QByteArray("Файл Привет.txt сохранён\r\n2024-01-05 ERROR failed\r\n"
                          "Автор: Пушкин\r\n")
            << QByteArray("restored 1 of 3 lines: UTF-8 read as Windows-1251, saved as UTF-8\n");
        // The bytes of ПРИВЕТ in Windows-1251, CF D0 C8 C2 C5 D2, are Ï Ð È Â Å Ò in Windows-1252.
        // The right word Автор stands in the same line as a garbled name, so the repair has to
        // work on parts of a line.
        QTest::newRow("UTF-8 file, Windows-1251 shown as Latin-1")
            << QByteArray("2024-01-05 ERROR ÏÐÈÂÅÒ failed\nАвтор: Ïóøêèí\nТеги: рок, поп\n")
            << QByteArray("2024-01-05 ERROR ПРИВЕТ failed\nАвтор: Пушкин\nТеги: рок, поп\n")
            << QByteArray(
                   "restored 2 of 3 lines: Windows-1251 read as Windows-1252, saved as UTF-8\n");
    }

    void guessRepairsRunsInsideLines() {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, output);
        QFETCH(QByteArray, summary);
        const ProgramRun run = runProgram({"--guess", "--utf8"}, input);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.errors, summary);
        QCOMPARE(run.output, output);
    }

    // The repair by lines heads the list of a file garbled in some lines, and no whole chain
    // is left out for it.
    void candidatesOfAMixedFile() {
        const std::u32string right =
            U"Съешь же еще этих мягких французских булок, да выпей чаю.\r\n";
        const std::u32string pasted = U"Широкая электрификация южных губерний даст толчок.\r\n";
        // Four lines in all, with the KOI8-R one in second place. That gives the "1 of 4" expected
        // below.
        const QByteArray input = QByteArray::fromStdString(
            *garbledText(MixupChain(), Reading::Windows1251, right) +
            *garbledText(MixupChain(Koi8rAs1251), Reading::Windows1251, pasted) +
            *garbledText(MixupChain(), Reading::Windows1251, right + right));
        const ProgramRun run = runProgram({"--guess", "--candidates", "2", "--utf8",
                                           writeFile(QStringLiteral("mixed.txt"), input)});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.errors, QByteArray());
        const QList<QByteArray> lines = run.output.chopped(1).split('\n');
        // Two candidates were asked for, yet three lines come: the repair by lines is added above
        // the whole chains and takes none of their places.
        QCOMPARE(lines.size(), 3);
        // The repair by lines is no single chain for the file, so cost and confidence are dashes
        // and there is no table to save.
        QVERIFY2(lines[0].startsWith("1\tonly the garbled lines, 1 of 4: KOI8-R read as "
                                     "Windows-1251\t-\t-\tno table\t"),
                 lines[0].constData());
        // Of the whole chains the one that changes nothing comes first, as three of the four lines
        // are right already.
        QVERIFY(lines[1].startsWith("2\tNo mix-up\t"));
        QVERIFY(lines[2].startsWith("3\t"));
    }

    // A line per candidate, best first: the rank, the chain, a cost, a confidence, whether it
    // is a byte table and the start of the result, in the output's encoding.
    void candidates_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("utf8");
        QTest::newRow("to a pipe, Windows-1251") << QStringList{} << false;
        QTest::newRow("--utf8") << QStringList{"--utf8"} << true;
    }

    void candidates() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, utf8);
        const QString input =
            writeFile(QStringLiteral("koi8.txt"),
                      garbledParagraph(MixupChain(Koi8rAs1251), Reading::Windows1251));
        // "-o -" names the standard output, so the list has to arrive there just as without the
        // option.
        const ProgramRun run =
            runProgram(QStringList{"--guess", "--candidates", "4", input, "-o", "-"} + arguments);
        QCOMPARE(run.errors, QByteArray());
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.output.endsWith('\n'));
        // The last line feed is removed before the split, which would otherwise yield an empty
        // fifth line.
        const QList<QByteArray> lines = run.output.chopped(1).split('\n');
        QCOMPARE(lines.size(), 4);
        // Starting from 0 also demands that no cost is negative. Equal costs may follow each
        // other, a smaller one may not.
        double lastCost = 0;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QList<QByteArray> fields = lines[i].split('\t');
            QCOMPARE(fields.size(), 6);
            QCOMPARE(fields[0], QByteArray::number(i + 1));
            bool isNumber = false;
            const double cost = fields[2].toDouble(&isNumber);
            QVERIFY2(isNumber && cost >= lastCost, fields[2].constData());
            lastCost = cost;
            // The percent sign is cut off before the conversion. isNumber is read last because
            // toInt() sets it, and && works from left to right.
            QVERIFY2(fields[3].endsWith('%') && fields[3].chopped(1).toInt(&isNumber) <= 100 &&
                         isNumber,
                     fields[3].constData());
            QVERIFY(fields[4] == "byte table" || fields[4] == "no table");
        }
        const QList<QByteArray> best = lines[0].split('\t');
        QCOMPARE(best[1], QByteArray("KOI8-R read as Windows-1251"));
        QCOMPARE(best[3], QByteArray("100%"));
        QCOMPARE(best[4], QByteArray("byte table"));
        // The sample is 60 letters, not 60 bytes. In Windows-1251 the two are the same, while for
        // UTF-8 the text is shortened before it is encoded, so that no letter is split.
        const QByteArray start =
            utf8 ? QByteArray::fromStdString(encodeUtf8(Paragraph.substr(0, 60)))
                 : paragraphIn(Reading::Windows1251).first(60);
        QCOMPARE(best[5], start);
    }

    // Auto: the list in UTF-8 on a UTF-8 terminal, as the text would be.
    void candidatesOnATerminal() {
        const QString input =
            writeFile(QStringLiteral("koi8.txt"),
                      garbledParagraph(MixupChain(Koi8rAs1251), Reading::Windows1251));
        const ProgramRun run =
            runOnTerminal({"--guess", "--candidates", "1", input}, {"LANG=C.UTF-8"});
        QCOMPARE(run.exitCode, 0);
        // The cost is copied from the output itself, so its value is left open while the rest of
        // the line has to match exactly. The CR before the line feed is added by the terminal, not
        // by the program.
        QCOMPARE(run.output, "1\tKOI8-R read as Windows-1251\t" + run.output.split('\t')[2] +
                                 "\t100%\tbyte table\t" +
                                 QByteArray::fromStdString(encodeUtf8(Paragraph.substr(0, 60))) +
                                 "\r\n");
    }

    // The winner's table, written once the output is: opened as a table it decodes the file
    // as the guess did.
    void guessSavesTheTable() {
        const QString input =
            writeFile(QStringLiteral("koi8.txt"),
                      garbledParagraph(MixupChain(Koi8rAs1251), Reading::Windows1251));
        const QString table = pathOf(QStringLiteral("guessed.charset"));
        const ProgramRun run = runProgram({"--guess", "--save-table", table, input});
        QCOMPARE(run.errors, input.toUtf8() + ": KOI8-R read as Windows-1251\n");
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.output, paragraphIn(Reading::Windows1251));
        const QByteArray saved = readFile(QStringLiteral("guessed.charset"));
        // One line for each of the 256 byte values, so the saved table is complete and does not
        // depend on what it is merged into.
        QCOMPARE(saved.count("\r\n"), 256);
        // The table has to be applied once, as in the guess. Without --import-only the restored
        // letters would go through it a second time and come out garbled.
        const ProgramRun reopened = runProgram({"--table", table, "--import-only", input});
        QCOMPARE(reopened.exitCode, 0);
        QCOMPARE(reopened.output, run.output);
    }

    void failedGuessLeavesFilesAlone_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        // This row fails although the text itself could be restored, as the table that was asked
        // for cannot be made. The next one fails in the middle of the restoring, when output has
        // already been produced.
        QTest::newRow("winner with no table")
            << QStringList{"--save-table", "%DIR%/kept.charset", "%DIR%/latin.txt"} << 2;
        QTest::newRow("later part not garbled that way") << QStringList{"%DIR%/broken.txt"} << 1;
    }

    void failedGuessLeavesFilesAlone() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        // Both files are written anew for each row, so a row does not see what the one before it
        // left behind.
        writeFile(QStringLiteral("kept.txt"), "old contents");
        writeFile(QStringLiteral("kept.charset"), "old table");
        const ProgramRun run =
            runProgram(withFolder(QStringList{"--guess", "-o", "%DIR%/kept.txt"} + arguments));
        QCOMPARE(run.exitCode, exitCode);
        // Old contents that are still there show that the program neither emptied nor replaced the
        // file before it was sure of its result.
        QCOMPARE(readFile(QStringLiteral("kept.txt")), QByteArray("old contents"));
        QCOMPARE(readFile(QStringLiteral("kept.charset")), QByteArray("old table"));
    }

    void failedRunLeavesAnExistingOutputAlone() {
        writeFile(QStringLiteral("kept.txt"), "old contents");
        // The output could be written without trouble here, and only the folder for the table is
        // missing. That failure alone must keep kept.txt from being replaced.
        const ProgramRun run =
            runProgram({QStringLiteral("-o"), pathOf(QStringLiteral("kept.txt")),
                        QStringLiteral("--save-table"), pathOf(QStringLiteral("no/t.charset"))},
                       QByteArray("new"));
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(readFile(QStringLiteral("kept.txt")), QByteArray("old contents"));
    }
};

// This main() sets up an application object without a GUI, so the tests run without a display. The
// moc file is included below because the class with Q_OBJECT is declared in this source file and
// not in a header.
QTEST_GUILESS_MAIN(ConvertProgramTest)
#include "convertprogram_test.moc"
