// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/programrun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <string>
#include <utility>

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// velmora-convert where writing fails, where the target is no regular file and where memory
// runs out: a failure is reported, never taken for success, and nothing is destroyed.
namespace {

enum class StandardOutput { Full, Closed, FileSizeLimit };

// The user and group "nobody".
constexpr uid_t NobodyId = 65534;

// A file system that fills after 4 KiB, for this process and what it starts.
void limitFileSize() {
    const rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, SIG_IGN);
}

void limitMemory() {
    const rlimit limit{400'000'000, 400'000'000};
    setrlimit(RLIMIT_AS, &limit);
}

bool isFifo(const QString& path) {
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISFIFO(status.st_mode);
}

bool isSymbolicLink(const QString& path) {
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISLNK(status.st_mode);
}

// The bytes waiting in a FIFO opened without waiting for a writer.
QByteArray drain(int descriptor) {
    QByteArray bytes;
    char buffer[4096];
    for (ssize_t count; (count = ::read(descriptor, buffer, sizeof buffer)) > 0;) {
        bytes.append(buffer, count);
    }
    return bytes;
}

bool isOneMessageLine(const QByteArray& errors) {
    return errors.startsWith("velmora-convert: ") && errors.endsWith('\n') &&
           errors.count('\n') == 1;
}

} // namespace

class NothingLostTest : public QObject, private TestFolder {
    Q_OBJECT

private:
    // The program with its standard output set up as `kind` says; the output, if any, is
    // left where it went.
    ProgramRun runWithOutput(StandardOutput kind, const QStringList& arguments) const {
        RunSetup setup;
        switch (kind) {
        case StandardOutput::Full:
            setup.outputFile = QStringLiteral("/dev/full");
            break;
        case StandardOutput::Closed:
            setup.inChild = [] { ::close(STDOUT_FILENO); };
            break;
        case StandardOutput::FileSizeLimit:
            setup.outputFile = pathOf(QStringLiteral("limited.out"));
            setup.inChild = limitFileSize;
            break;
        }
        return runProgram(withFolder(arguments), {}, setup);
    }

private slots:
    void initTestCase() {
        QVERIFY(isValid());
        writeFile(QStringLiteral("hi.txt"), "hi");
        writeFile(QStringLiteral("64k.txt"), QByteArray(64 * 1024, 'a'));
        writeFile(QStringLiteral("64k-utf8.txt"), QByteArray("Привет, мир! ").repeated(3000));
        // Slot 97 and its cell hold 100,000 characters: each "a" of a file becomes that many.
        writeFile(QStringLiteral("long.charset"), "097=" + QByteArray(100'000, 'b') + "\r\n");
        // And each "b" of those as many again: 10^10 characters for one byte.
        writeFile(QStringLiteral("longer.charset"), "097=" + QByteArray(100'000, 'b') + "\r\n098=" +
                                                        QByteArray(100'000, 'c') + "\r\n");
    }

    void failedWriteToStandardOutput_data() {
        QTest::addColumn<StandardOutput>("kind");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("two bytes to a full device")
            << StandardOutput::Full << QStringList{"%DIR%/hi.txt"};
        QTest::newRow("64 KiB to a full device")
            << StandardOutput::Full << QStringList{"%DIR%/64k.txt"};
        QTest::newRow("help to a full device") << StandardOutput::Full << QStringList{"--help"};
        QTest::newRow("version to a full device")
            << StandardOutput::Full << QStringList{"--version"};
        QTest::newRow("two bytes to a closed output")
            << StandardOutput::Closed << QStringList{"%DIR%/hi.txt"};
        QTest::newRow("help to a closed output") << StandardOutput::Closed << QStringList{"--help"};
        QTest::newRow("64 KiB into a file system that fills")
            << StandardOutput::FileSizeLimit << QStringList{"%DIR%/64k.txt"};
        QTest::newRow("guess to a full device")
            << StandardOutput::Full << QStringList{"--guess", "%DIR%/64k.txt"};
        QTest::newRow("candidates to a closed output")
            << StandardOutput::Closed
            << QStringList{"--guess", "--candidates", "2", "%DIR%/hi.txt"};
        QTest::newRow("guessed UTF-8 into a file system that fills")
            << StandardOutput::FileSizeLimit << QStringList{"--guess", "%DIR%/64k-utf8.txt"};
    }

    // One line naming the standard output, and status 1.
    void failedWriteToStandardOutput() {
        QFETCH(StandardOutput, kind);
        QFETCH(QStringList, arguments);
        const ProgramRun run = runWithOutput(kind, arguments);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(isOneMessageLine(run.errors), run.errors.constData());
        QVERIFY2(run.errors.contains("standard output"), run.errors.constData());
    }

    // A file of -o that cannot be written whole does not appear, and the table of
    // --save-table is not written either: it would go with an output that failed.
    void failedOutputFileLeavesNothing() {
        writeFile(QStringLiteral("kept.charset"), "old table");
        RunSetup setup;
        setup.inChild = limitFileSize;
        const ProgramRun run = runProgram(withFolder({"-o", "%DIR%/new.out", "--save-table",
                                                      "%DIR%/kept.charset", "%DIR%/64k.txt"}),
                                          {}, setup);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(isOneMessageLine(run.errors), run.errors.constData());
        QVERIFY(!QFile::exists(pathOf(QStringLiteral("new.out"))));
        QCOMPARE(readFile(QStringLiteral("kept.charset")), QByteArray("old table"));
    }

    // A file converted in place whose replacement cannot be written whole stays as it was,
    // with no trace of the replacement beside it, and the next file is still converted.
    void failedInPlaceLeavesTheFile() {
        const QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QByteArray big(64 * 1024, 'a');
        for (const auto& [name, bytes] :
             {std::pair{"big.txt", big}, std::pair{"hi.txt", QByteArray("hi")}}) {
            QFile file(folder.filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        }
        RunSetup setup;
        setup.inChild = limitFileSize;
        const ProgramRun run = runProgram({"--layout", "upper", "--in-place=.orig",
                                           folder.filePath("big.txt"), folder.filePath("hi.txt")},
                                          {}, setup);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(isOneMessageLine(run.errors), run.errors.constData());
        QVERIFY2(run.errors.contains("big.txt': File too large"), run.errors.constData());
        const QDir dir(folder.path());
        QCOMPARE(dir.entryList(QDir::Files | QDir::Hidden),
                 QStringList({"big.txt", "hi.txt", "hi.txt.orig"}));
        QFile kept(folder.filePath("big.txt"));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), big);
        QFile converted(folder.filePath("hi.txt"));
        QVERIFY(converted.open(QIODevice::ReadOnly));
        QCOMPARE(converted.readAll(), QByteArray("\xD5\xC8"));
    }

    void writesIntoFifo_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<qsizetype>("expectedSize");
        QTest::newRow("-o") << QStringLiteral("-o") << qsizetype(2);
        QTest::newRow("--save-table") << QStringLiteral("--save-table") << qsizetype(1800);
    }

    // The FIFO stays a FIFO and its reader gets the bytes.
    void writesIntoFifo() {
        QFETCH(QString, option);
        QFETCH(qsizetype, expectedSize);
        const QString fifo = pathOf(QStringLiteral("fifo"));
        QFile::remove(fifo);
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        // Opened before the program starts, so that neither waits for the other.
        const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(reader >= 0);
        const ProgramRun run = runProgram({option, fifo, pathOf(QStringLiteral("hi.txt"))});
        const QByteArray received = drain(reader);
        ::close(reader);
        QCOMPARE(run.errors, QByteArray());
        QCOMPARE(run.exitCode, 0);
        QVERIFY(isFifo(fifo));
        QCOMPARE(received.size(), expectedSize);
    }

    void outputToOwnStandardOutputAppends_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("/dev/stdout") << QStringLiteral("/dev/stdout");
        QTest::newRow("/dev/fd/1, the kind of name -o >(command) gives")
            << QStringLiteral("/dev/fd/1");
        QTest::newRow("/proc/self/fd/1") << QStringLiteral("/proc/self/fd/1");
    }

    // -o /dev/stdout writes to the standard output the shell set up, in its append mode.
    void outputToOwnStandardOutputAppends() {
        QFETCH(QString, name);
        writeFile(QStringLiteral("log"), "earlier\n");
        RunSetup setup;
        setup.outputFile = pathOf(QStringLiteral("log"));
        setup.outputMode = QIODevice::Append;
        const ProgramRun run =
            runProgram({QStringLiteral("-o"), name, pathOf(QStringLiteral("hi.txt"))}, {}, setup);
        QCOMPARE(run.errors, QByteArray());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(readFile(QStringLiteral("log")), QByteArray("earlier\nhi"));
    }

    // Run as an ordinary user, who cannot create files in /dev: a fault here fails rather
    // than replaces the system's /dev/null.
    void outputToDevNull() {
        RunSetup setup;
        setup.inChild = [] {
            if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(NobodyId) != 0 ||
                                     ::setuid(NobodyId) != 0)) {
                ::_exit(126);
            }
        };
        const ProgramRun run =
            runProgram({QStringLiteral("-o"), QStringLiteral("/dev/null")}, "hi", setup);
        QCOMPARE(run.errors, QByteArray());
        QCOMPARE(run.exitCode, 0);
    }

    void symbolicLinkLoopIsRefused_data() {
        QTest::addColumn<QString>("option");
        QTest::newRow("-o") << QStringLiteral("-o");
        QTest::newRow("--save-table") << QStringLiteral("--save-table");
    }

    void symbolicLinkLoopIsRefused() {
        QFETCH(QString, option);
        const QString first = pathOf(QStringLiteral("loop1"));
        const QString second = pathOf(QStringLiteral("loop2"));
        QFile::remove(first);
        QFile::remove(second);
        QVERIFY(QFile::link(second, first) && QFile::link(first, second));
        const ProgramRun run = runProgram({option, first, pathOf(QStringLiteral("hi.txt"))});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(isOneMessageLine(run.errors), run.errors.constData());
        QVERIFY2(run.errors.contains("loop1': Too many levels of symbolic links"),
                 run.errors.constData());
        QVERIFY(isSymbolicLink(first) && isSymbolicLink(second));
    }

    void memoryRunsOut_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("errors");
        // 1.6 GB of output through 400 MB of memory: written as it is made.
        QTest::newRow("far more output than memory") << "long.charset" << 0 << QByteArray();
        QTest::newRow("one byte's text beyond memory")
            << "longer.charset" << 1 << QByteArray("velmora-convert: out of memory\n");
    }

    void memoryRunsOut() {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("AddressSanitizer reserves more address space than the limit allows");
#endif
        QFETCH(QString, table);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, errors);
        writeFile(QStringLiteral("16k.txt"), QByteArray(16 * 1024, 'a'));
        RunSetup setup;
        setup.inChild = limitMemory;
        setup.outputFile = QStringLiteral("/dev/null");
        const ProgramRun run = runProgram(
            {QStringLiteral("--table"), pathOf(table), pathOf(QStringLiteral("16k.txt"))}, {},
            setup);
        QCOMPARE(run.errors, errors);
        QCOMPARE(run.exitCode, exitCode);
    }

    // An endless table source is read no further than a table can be long.
    void endlessTableIsRefused() {
        const ProgramRun run = runProgram({QStringLiteral("--table"), QStringLiteral("/dev/zero"),
                                           pathOf(QStringLiteral("hi.txt"))});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(isOneMessageLine(run.errors), run.errors.constData());
        QVERIFY2(run.errors.contains("'/dev/zero'") && run.errors.contains("64 MiB"),
                 run.errors.constData());
        QCOMPARE(run.output, QByteArray());
    }
};

QTEST_GUILESS_MAIN(NothingLostTest)
#include "nothinglost_test.moc"
