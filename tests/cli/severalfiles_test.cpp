// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/programrun.h"

#include "cli/garbledtext.h"
#include "cli/sampletexts.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

// velmora-convert given several files: each read as one input and written in order, or each
// replaced in place; a file that fails is named, left as it was, and the others go on.
namespace {

using namespace velmora;

using Files = QMap<QString, QByteArray>;

// A greeting cut at 4, as each file's own lines are.
const QByteArray CutGreeting("\xCF\xF0\xE8\xE2\r\n\xE5\xF2\r\n");

QByteArray paragraphAs(const MixupChain& chain) {
    // The result is dereferenced without a check, so Paragraph must be a text that the chain can
    // carry. The constants below call this while the program starts; Paragraph is ready by then,
    // since its header defines it above them.
    return QByteArray::fromStdString(*garbledText(chain, Reading::Windows1251, Paragraph));
}

// An empty chain garbles nothing: these are the paragraph's plain Windows-1251 bytes, both what a
// repair must give and an input that --guess must leave alone.
const QByteArray PlainParagraph = paragraphAs(MixupChain());
// One mixup, KOI8-R bytes read as Windows-1251, which is what the report lines of --guess name.
const QByteArray KoiParagraph =
    paragraphAs(MixupChain(Mixup{CodePage::Koi8R, CodePage::Windows1251}));

// The regular files of `folder` by name, with their bytes; a temporary file left behind
// shows among them.
Files filesIn(const QString& folder) {
    Files files;
    const QDir dir(folder);
    // Without Hidden a temporary file whose name begins with a dot would go unseen, and without
    // System so would a broken link.
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        QFile file(dir.filePath(name));
        // A file that can't be opened is entered with a marker, so it fails the comparison and
        // isn't mistaken for an empty or absent one.
        files.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : "(unreadable)");
    }
    return files;
}

// The user and group "nobody".
constexpr uid_t NobodyId = 65534;

} // namespace

// The table of outcomes runs the program once per row, each in a new folder, and compares the exit
// code, both output streams and the whole folder afterwards. The two other tests cover what a row
// can't express: the standard input, and file modes, owners and links.
class SeveralFilesTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs this with outcomes() by the _data ending and runs that once per row. Column
    // names and types have to match its QFETCH lines, and each row must give its values in column
    // order.
    void outcomes_data() {
        QTest::addColumn<Files>("before");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<Files>("after");
        // A part of each line on the standard error, in order.
        QTest::addColumn<QStringList>("errorLines");

        // Only "b" ends in a line break, so the joined output shows which file came first.
        const Files greetings{{"a", Koi8rGreeting}, {"b", Koi8rGreeting + "\n"}};
        const Files converted{{"a", Cp1251Greeting}, {"b", Cp1251Greeting + "\n"}};
        // The arguments name b before a: the output follows the command line, not the sorted
        // names.
        QTest::newRow("all good, in order")
            << greetings << QStringList{"--from", "koi8-r", "b", "a"} << 0
            << Cp1251Greeting + "\n" + Cp1251Greeting << greetings << QStringList{};
        // Six letters cut at 4 give lines of 4 and 2. Were the two inputs joined before the cut,
        // twelve letters would give three lines of 4. Naming one file twice reads it twice.
        QTest::newRow("each file cut on its own")
            << greetings << QStringList{"--from=koi8-r", "--width=4", "a", "a"} << 0
            << CutGreeting + CutGreeting << greetings << QStringList{};
        // The failure in the middle sets the exit code to 1, yet the files on both sides of it are
        // written.
        QTest::newRow("one unreadable among them")
            << greetings << QStringList{"--from", "koi8-r", "a", "missing", "b"} << 1
            << Cp1251Greeting + Cp1251Greeting + "\n"
            << greetings
            << QStringList{"cannot open input '%DIR%/missing': No such file or directory"};
        QTest::newRow("a folder among them")
            << greetings << QStringList{"--from", "koi8-r", ".", "a"} << 1 << Cp1251Greeting
            << greetings << QStringList{"'%DIR%/.': Is a directory"};
        QTest::newRow("in place") << greetings
                                  << QStringList{"--from", "koi8-r", "--in-place", "a", "b"} << 0
                                  << QByteArray() << converted << QStringList{};
        // The ending is added to the whole name, and the copy under it holds the bytes from before
        // the conversion.
        QTest::newRow("in place keeping the old files")
            << greetings << QStringList{"--from", "koi8-r", "--in-place=.orig", "a", "b"} << 0
            << QByteArray()
            << Files{{"a", Cp1251Greeting},
                     {"a.orig", Koi8rGreeting},
                     {"b", Cp1251Greeting + "\n"},
                     {"b.orig", Koi8rGreeting + "\n"}}
            << QStringList{};
        QTest::newRow("in place, an older copy gives way")
            << Files{{"a", Koi8rGreeting}, {"a~", "older"}}
            << QStringList{"--from", "koi8-r", "--in-place=~", "a"} << 0 << QByteArray()
            << Files{{"a", Cp1251Greeting}, {"a~", Koi8rGreeting}} << QStringList{};
        // The failing file comes first, so b shows that the run went on; a isn't named and keeps
        // its bytes.
        QTest::newRow("in place, one missing")
            << greetings << QStringList{"--from", "koi8-r", "--in-place", "missing", "b"} << 1
            << QByteArray() << Files{{"a", Koi8rGreeting}, {"b", Cp1251Greeting + "\n"}}
            << QStringList{"'%DIR%/missing'"};

        // One file is garbled and the other is not, so a single guess for both would spoil one of
        // them.
        const Files garbled{{"letter.txt", KoiParagraph}, {"notes.txt", PlainParagraph}};
        const QStringList reports{"%DIR%/letter.txt: KOI8-R read as Windows-1251",
                                  "%DIR%/notes.txt: left as it is"};
        QTest::newRow("guessed per file")
            << garbled << QStringList{"--guess", "letter.txt", "notes.txt"} << 0
            << PlainParagraph + PlainParagraph << garbled << reports;
        QTest::newRow("guessed in place")
            << garbled << QStringList{"--guess", "--in-place", "letter.txt", "notes.txt"} << 0
            << QByteArray() << Files{{"letter.txt", PlainParagraph}, {"notes.txt", PlainParagraph}}
            << reports;
        // The reports are those of a real run, but no file changes, no .bak copy appears and
        // nothing goes to the standard output.
        QTest::newRow("guessed in place, dry run")
            << garbled
            << QStringList{"--guess", "--in-place=.bak", "--dry-run", "letter.txt", "notes.txt"}
            << 0 << QByteArray() << garbled << reports;
        // The error line and the report come in the order of the arguments. The file notes.txt is
        // not named, so no report mentions it.
        QTest::newRow("guessed, one missing")
            << garbled << QStringList{"--guess", "--in-place", "missing", "letter.txt"} << 1
            << QByteArray() << Files{{"letter.txt", PlainParagraph}, {"notes.txt", PlainParagraph}}
            << QStringList{"'%DIR%/missing'", "%DIR%/letter.txt: KOI8-R read as Windows-1251"};
    }

    void outcomes() {
        QFETCH(Files, before);
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, output);
        QFETCH(Files, after);
        QFETCH(QStringList, errorLines);
        // Removed with all its files when the function returns, on a failed check too.
        const QTemporaryDir folder;
        QVERIFY(folder.isValid());
        for (auto file = before.cbegin(); file != before.cend(); ++file) {
            QFile written(folder.filePath(file.key()));
            // The QFile closes at the end of each turn of the loop, so the bytes are on disk
            // before the program runs.
            QVERIFY(written.open(QIODevice::WriteOnly) && written.write(file.value()) >= 0);
        }
        // The files are named with their folder, as the report lines show them.
        for (QString& argument : arguments) {
            // For example "a" becomes "<folder>/a", while "--from" and "koi8-r" stay as they are.
            // A row's file must therefore not share its name with an option's value.
            if (before.contains(argument) || argument == QStringLiteral("missing") ||
                argument == QStringLiteral(".")) {
                argument = folder.filePath(argument);
            }
        }
        const ProgramRun run = runProgram(arguments);
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(run.output, output);
        // The whole folder is compared, so a stray file fails the row as much as wrong bytes do.
        QCOMPARE(filesIn(folder.path()), after);
        const QStringList lines = QString::fromUtf8(run.errors).split('\n', Qt::SkipEmptyParts);
        // This returns on a mismatch, which keeps errorLines[i] in range in the loop below.
        QCOMPARE(lines.size(), errorLines.size());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString expected = errorLines[i].replace(QStringLiteral("%DIR%"), folder.path());
            // A row holds only a part of the line, so the test is for containing it; on failure
            // the full line is printed.
            QVERIFY2(lines[i].contains(expected), qPrintable(lines[i]));
        }
    }

    // A dry run has nothing to show but its report, so it names the standard input too.
    void dryRunReportsTheStandardInput() {
        const ProgramRun run = runProgram({"--guess", "--dry-run"}, KoiParagraph);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.output, QByteArray());
        QCOMPARE(run.errors, QByteArray("standard input: KOI8-R read as Windows-1251\n"));
    }

    // The replacement takes the old file's mode and owner, and a symbolic link stays one: the
    // file it leads to is replaced.
    void inPlaceKeepsModeAndLinks() {
        const QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString file = folder.filePath(QStringLiteral("script.txt"));
        const QString link = folder.filePath(QStringLiteral("link.txt"));
        QFile written(file);
        QVERIFY(written.open(QIODevice::WriteOnly) && written.write(Koi8rGreeting) > 0);
        // Closed here so that the bytes are written out before the program opens the file.
        written.close();
        // A newly created file doesn't normally get execute bits, so 0751 on the replacement shows
        // that the mode was carried over.
        QCOMPARE(::chmod(QFile::encodeName(file).constData(), 0751), 0);
        // Only root may give a file to another user, and keep it so.
        const bool givenAway = ::geteuid() == 0;
        if (givenAway) {
            QCOMPARE(::chown(QFile::encodeName(file).constData(), NobodyId, NobodyId), 0);
        }
        QVERIFY(QFile::link(file, link));
        // Only the link is named, so all that happens to script.txt is reached through it.
        const ProgramRun run = runProgram({"--from", "koi8-r", "--in-place=.orig", link});
        QCOMPARE(run.errors, QByteArray());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(filesIn(folder.path()).value(QStringLiteral("script.txt")), Cp1251Greeting);
        // The kept copy is named after the file the link leads to, script.txt.orig, not after the
        // link.
        QCOMPARE(filesIn(folder.path()).value(QStringLiteral("script.txt.orig")), Koi8rGreeting);
        QVERIFY(QFileInfo(link).isSymLink());
        struct stat status {};
        // A new stat by name looks at the file that now stands there, which is the replacement.
        QCOMPARE(::stat(QFile::encodeName(file).constData(), &status), 0);
        // The mask drops the file type bits, which st_mode holds beside the permissions.
        QCOMPARE(status.st_mode & 07777, mode_t(0751));
        if (givenAway) {
            QCOMPARE(status.st_uid, NobodyId);
            QCOMPARE(status.st_gid, gid_t(NobodyId));
        }
    }
};

// Runs without a GUI application object, so the test needs no display.
QTEST_GUILESS_MAIN(SeveralFilesTest)
#include "severalfiles_test.moc"
