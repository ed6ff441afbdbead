// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/programrun.h"
#include "cli/sampletexts.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <csignal>

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// Where -o and --save-table write: through which symbolic links, with which mode, and what a
// write that fails on the way leaves behind and says.
namespace {

// The user "nobody", the owner of the links that another user plants.
constexpr uid_t OtherUser = 65534;
// The umask of every run, so that the mode of a new file shows it.
constexpr mode_t RunUmask = 027;

enum class Target {
    NewFile,
    ExistingFile,
    SetUidFile,
    OwnLink,
    OwnDanglingLink,
    OtherUsersLink,
    OtherUsersDanglingLink,
    FolderOwnersLink,
    OwnLinkToOtherUsersLink,
};

enum class Limit { None, FileSize4K, FileSize1K, FullFileSystem };

// What the files that a run may replace hold before it: a text that a conversion from KOI8-R
// changes, so that a file replaced in place shows it.
const QByteArray OldText = Koi8rGreeting;

QByteArray encoded(const QString& path) {
    return QFile::encodeName(path);
}

bool isSymbolicLink(const QString& path) {
    struct stat status {};
    return ::lstat(encoded(path).constData(), &status) == 0 && S_ISLNK(status.st_mode);
}

mode_t modeOf(const QString& path) {
    struct stat status {};
    return ::stat(encoded(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// The file's bytes, empty when there is none.
QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool isOneMessageLine(const QByteArray& errors) {
    return errors.startsWith("velmora-convert: ") && errors.endsWith('\n') &&
           errors.count('\n') == 1;
}

// The standard error without the lines in which a guess names its input and what it did.
QByteArray withoutGuessReports(const QByteArray& errors) {
    QByteArray kept;
    for (const QByteArray& line : errors.split('\n')) {
        if (!line.isEmpty() && line.startsWith("velmora-convert: ")) {
            kept += line + '\n';
        }
    }
    return kept;
}

bool needsAnotherUser(Target target) {
    return target == Target::OtherUsersLink || target == Target::OtherUsersDanglingLink ||
           target == Target::FolderOwnersLink || target == Target::OwnLinkToOtherUsersLink;
}

// Whether the kernel itself refuses to follow another user's link in a sticky folder, as it
// does where fs.protected_symlinks is on.
bool kernelRefusesPlantedLinks() {
    QFile setting(QStringLiteral("/proc/sys/fs/protected_symlinks"));
    return setting.open(QIODevice::ReadOnly) && setting.readAll().trimmed() != "0";
}

// How the line that refuses `link` ends. In place the input is read through the link before
// it is replaced: where the kernel refuses that read, its reason alone is given.
QByteArray refusalEnding(bool inPlace, const QString& link) {
    if (inPlace && kernelRefusesPlantedLinks()) {
        return ": Permission denied\n";
    }
    return ": Permission denied: '" + encoded(link) +
           "' is another user's symbolic link in a sticky folder\n";
}

void limitFileSize(rlim_t bytes) {
    const rlimit limit{bytes, bytes};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace

class OutputFileTest : public QObject, private TestFolder {
    Q_OBJECT

private:
    // Whether the folder "full" is a file system of 64 KiB, mounted where only this process
    // and what it starts see it.
    bool fullFileSystem_ = false;

    [[nodiscard]] QString folder() const { return pathOf(QStringLiteral("box")); }
    [[nodiscard]] QString inFolder(const char* name) const {
        return folder() + QLatin1Char('/') + QLatin1String(name);
    }

    // The folder that holds the target or the link, emptied, and sticky and writable by all
    // as /tmp is when `sticky`.
    void makeFolder(bool sticky) const {
        QDir(folder()).removeRecursively();
        QVERIFY(QDir().mkpath(folder()));
        QCOMPARE(::chmod(encoded(folder()).constData(), sticky ? 01777 : 0755), 0);
    }

    void link(const QString& target, const QString& link, uid_t owner) const {
        QVERIFY(QFile::link(target, link));
        QCOMPARE(::lchown(encoded(link).constData(), owner, static_cast<gid_t>(-1)), 0);
    }

    // Sets up `target` in the folder; the name to give the program and the file that it
    // writes, or would write when it followed every link.
    std::pair<QString, QString> plant(Target target) const {
        const QString secret = pathOf(QStringLiteral("secret"));
        QFile::remove(secret);
        QFile::remove(pathOf(QStringLiteral("own-link")));
        const QString inBox = inFolder("out");
        const uid_t self = ::geteuid();
        switch (target) {
        case Target::NewFile:
            return {inBox, inBox};
        case Target::ExistingFile:
        case Target::SetUidFile:
            writeFile(QStringLiteral("box/out"), OldText);
            ::chmod(encoded(inBox).constData(), target == Target::ExistingFile ? 0604 : 04755);
            return {inBox, inBox};
        case Target::OwnLink:
        case Target::OtherUsersLink:
        case Target::FolderOwnersLink:
        case Target::OwnLinkToOtherUsersLink:
            // A file that only its owner may read, as a file of root's would be.
            writeFile(QStringLiteral("secret"), OldText);
            ::chmod(encoded(secret).constData(), 0600);
            break;
        case Target::OwnDanglingLink:
        case Target::OtherUsersDanglingLink:
            break;
        }
        if (target == Target::FolderOwnersLink) {
            ::chown(encoded(folder()).constData(), OtherUser, static_cast<gid_t>(-1));
        }
        const bool own = target == Target::OwnLink || target == Target::OwnDanglingLink;
        link(secret, inBox, own ? self : OtherUser);
        if (target == Target::OwnLinkToOtherUsersLink) {
            const QString ownLink = pathOf(QStringLiteral("own-link"));
            link(inBox, ownLink, self);
            return {ownLink, secret};
        }
        return {inBox, secret};
    }

    // The names in the test's folders, to see that no temporary file is left.
    [[nodiscard]] QStringList entries() const {
        QStringList names =
            QDir(pathOf(QStringLiteral("."))).entryList(QDir::AllEntries | QDir::System);
        if (fullFileSystem_) {
            names += QDir(pathOf(QStringLiteral("full"))).entryList(QDir::Files);
        }
        return names;
    }

private slots:
    void initTestCase() {
        QVERIFY(isValid());
        writeFile(QStringLiteral("hi.txt"), "hi");
        writeFile(QStringLiteral("64k.txt"), QByteArray(64 * 1024, 'a'));
        // A Russian paragraph in KOI8-R, about 6 KB of it: a text whose guess is a byte table.
        writeFile(QStringLiteral("koi8.txt"),
                  QByteArray::fromHex(
                      "f3dfc5dbd820d6c520c5ddc520dcd4c9c820cdd1c7cbc9c820c6d2c1cec3d5dad3cbc9c820c2"
                      "d5cccfcb2c20c4c120d7d9d0c5ca20dec1c02e20fbc9d2cfcbc1d120dcccc5cbd4d2c9c6c9cb"
                      "c1c3c9d120c0d6ced9c820c7d5c2c5d2cec9ca20c4c1d3d420cdcfddced9ca20d4cfccdecfcb"
                      "20d0cfc4dfc5cdd520d3c5ccd8d3cbcfc7cf20c8cfdad1cad3d4d7c12e0d0a")
                      .repeated(40));
        const QString full = pathOf(QStringLiteral("full"));
        QVERIFY(QDir().mkpath(full));
        // A mount namespace of this process alone, private so that no mount reaches the system.
        fullFileSystem_ =
            ::geteuid() == 0 && ::unshare(CLONE_NEWNS) == 0 &&
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
            ::mount("tmpfs", encoded(full).constData(), "tmpfs", 0, "size=64k,mode=0755") == 0;
    }

    void cleanupTestCase() {
        if (fullFileSystem_) {
            ::umount2(encoded(pathOf(QStringLiteral("full"))).constData(), MNT_DETACH);
        }
    }

    void targets_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<bool>("sticky");
        QTest::addColumn<Target>("target");
        // The mode of the written file; 0 when the program refuses to write.
        QTest::addColumn<int>("mode");
        const QString output = QStringLiteral("-o");
        const QString table = QStringLiteral("--save-table");
        const QString inPlace = QStringLiteral("--in-place");
        QTest::newRow("new file, as the umask leaves it")
            << output << false << Target::NewFile << 0640;
        QTest::newRow("new table, as the umask leaves it")
            << table << true << Target::NewFile << 0640;
        QTest::newRow("existing file keeps its mode")
            << output << false << Target::ExistingFile << 0604;
        QTest::newRow("existing set-user-ID file, without the bit")
            << output << false << Target::SetUidFile << 0755;
        QTest::newRow("own link in a sticky folder") << output << true << Target::OwnLink << 0600;
        QTest::newRow("own dangling link in a sticky folder, target as the umask leaves it")
            << output << true << Target::OwnDanglingLink << 0640;
        QTest::newRow("another user's link in a plain folder")
            << output << false << Target::OtherUsersLink << 0600;
        QTest::newRow("the sticky folder's owner's link")
            << output << true << Target::FolderOwnersLink << 0600;
        QTest::newRow("another user's link in a sticky folder")
            << output << true << Target::OtherUsersLink << 0;
        QTest::newRow("another user's dangling link in a sticky folder")
            << output << true << Target::OtherUsersDanglingLink << 0;
        QTest::newRow("own link to another user's link in a sticky folder")
            << output << true << Target::OwnLinkToOtherUsersLink << 0;
        QTest::newRow("table, another user's link in a sticky folder")
            << table << true << Target::OtherUsersLink << 0;
        QTest::newRow("table, another user's dangling link in a sticky folder")
            << table << true << Target::OtherUsersDanglingLink << 0;
        QTest::newRow("in place, set-user-ID file, without the bit")
            << inPlace << false << Target::SetUidFile << 0755;
        QTest::newRow("in place, own link in a sticky folder")
            << inPlace << true << Target::OwnLink << 0600;
        QTest::newRow("in place, another user's link in a sticky folder")
            << inPlace << true << Target::OtherUsersLink << 0;
        QTest::newRow("in place, own link to another user's link in a sticky folder")
            << inPlace << true << Target::OwnLinkToOtherUsersLink << 0;
    }

    // A link is followed, as a shell's redirection follows it, except one that another user
    // may have planted in a folder where anyone may make files: the program then refuses,
    // and the file the link names stays as it was, or absent.
    void targets() {
        QFETCH(QString, option);
        QFETCH(bool, sticky);
        QFETCH(Target, target);
        QFETCH(int, mode);
        if (needsAnotherUser(target) && ::geteuid() != 0) {
            QSKIP("only root can give a link to another user");
        }
        makeFolder(sticky);
        const auto [argument, written] = plant(target);
        const QByteArray before = contentsOf(written);
        // In place, a second file shows that the run goes on past a refused one.
        const bool inPlace = option == QStringLiteral("--in-place");
        const QString next = writeFile(QStringLiteral("next.txt"), Koi8rGreeting);
        const QStringList arguments =
            inPlace ? QStringList{"--from", "koi8-r", option, argument, next}
                    : QStringList{option, argument, pathOf(QStringLiteral("hi.txt"))};
        RunSetup setup;
        setup.inChild = [] { ::umask(RunUmask); };
        const ProgramRun run = runProgram(arguments, {}, setup);
        if (mode == 0) {
            QCOMPARE(run.exitCode, 1);
            QVERIFY2(isOneMessageLine(run.errors), run.errors.constData());
            QVERIFY2(run.errors.endsWith(refusalEnding(inPlace, inFolder("out"))),
                     run.errors.constData());
            QCOMPARE(contentsOf(written), before);
        } else {
            QCOMPARE(run.errors, QByteArray());
            QCOMPARE(run.exitCode, 0);
            const QByteArray bytes = contentsOf(written);
            const QByteArray expected = inPlace ? Cp1251Greeting : QByteArray("hi");
            QVERIFY2(option == QStringLiteral("--save-table") ? bytes.size() == 1800
                                                              : bytes == expected,
                     bytes.left(40).constData());
            QCOMPARE(modeOf(written), static_cast<mode_t>(mode));
        }
        QCOMPARE(contentsOf(next), inPlace ? Cp1251Greeting : Koi8rGreeting);
        QCOMPARE(isSymbolicLink(argument), target != Target::NewFile &&
                                               target != Target::ExistingFile &&
                                               target != Target::SetUidFile);
        QCOMPARE(QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                 QStringList{QStringLiteral("out")});
    }

    void failedWrites_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Limit>("limit");
        QTest::addColumn<QString>("reason");
        const QString tooLarge = QStringLiteral("File too large");
        const QString noSpace = QStringLiteral("No space left on device");
        QTest::newRow("-o over a file, the file size limit reached midway")
            << QStringList{"-o", "%DIR%/kept.txt", "%DIR%/64k.txt"} << Limit::FileSize4K
            << tooLarge;
        QTest::newRow("-o, a new file, the file size limit reached midway")
            << QStringList{"-o", "%DIR%/new.txt", "%DIR%/64k.txt"} << Limit::FileSize4K << tooLarge;
        QTest::newRow("--guess -o, the file size limit reached midway")
            << QStringList{"--guess", "-o", "%DIR%/kept.txt", "%DIR%/koi8.txt"} << Limit::FileSize4K
            << tooLarge;
        QTest::newRow("-o on a file system of 64 KiB")
            << QStringList{"-o", "%DIR%/full/kept.txt", "%DIR%/64k.txt"} << Limit::FullFileSystem
            << noSpace;
        QTest::newRow("--save-table, the file size limit reached midway")
            << QStringList{"-o", "/dev/null", "--save-table", "%DIR%/kept.charset", "%DIR%/hi.txt"}
            << Limit::FileSize1K << tooLarge;
        QTest::newRow("output written, table beyond the file size limit")
            << QStringList{"-o", "%DIR%/kept.txt", "--save-table", "%DIR%/kept.charset",
                           "%DIR%/hi.txt"}
            << Limit::FileSize1K << tooLarge;
        QTest::newRow("output written, table to a full device")
            << QStringList{"-o", "%DIR%/kept.txt", "--save-table", "/dev/full", "%DIR%/hi.txt"}
            << Limit::None << noSpace;
        QTest::newRow("--guess, output written, table to a full device")
            << QStringList{"--guess",      "-o",        "%DIR%/kept.txt",
                           "--save-table", "/dev/full", "%DIR%/koi8.txt"}
            << Limit::None << noSpace;
        QTest::newRow("output to a full device, table written")
            << QStringList{"-o", "/dev/full", "--save-table", "%DIR%/kept.charset", "%DIR%/hi.txt"}
            << Limit::None << noSpace;
    }

    // One line with the system's reason, status 1, and neither the output nor the table
    // replaced or left half-written: the two are put in place together or not at all.
    void failedWrites() {
        QFETCH(QStringList, arguments);
        QFETCH(Limit, limit);
        QFETCH(QString, reason);
        if (limit == Limit::FullFileSystem && !fullFileSystem_) {
            QSKIP("no file system of 64 KiB can be mounted here");
        }
        const QString kept = limit == Limit::FullFileSystem ? QStringLiteral("full/kept.txt")
                                                            : QStringLiteral("kept.txt");
        writeFile(kept, "old contents");
        writeFile(QStringLiteral("kept.charset"), "old table");
        QFile::remove(pathOf(QStringLiteral("new.txt")));
        const QStringList before = entries();
        RunSetup setup;
        if (limit == Limit::FileSize4K || limit == Limit::FileSize1K) {
            setup.inChild = [limit] { limitFileSize(limit == Limit::FileSize4K ? 4096 : 1024); };
        }
        const ProgramRun run = runProgram(withFolder(arguments), {}, setup);
        QCOMPARE(run.exitCode, 1);
        // A guess first says what it made of its input, on a line of its own.
        const QByteArray failure = withoutGuessReports(run.errors);
        QVERIFY2(isOneMessageLine(failure), run.errors.constData());
        QVERIFY2(failure.contains(": " + reason.toUtf8() + "\n"), run.errors.constData());
        QCOMPARE(readFile(kept), QByteArray("old contents"));
        QCOMPARE(readFile(QStringLiteral("kept.charset")), QByteArray("old table"));
        QCOMPARE(entries(), before);
    }

    // Should the table fail to take its place once the output has, the line says that the
    // output was written: here a folder takes the table's name while the input is still open.
    void tableThatCannotTakeItsPlaceNamesTheWrittenOutput() {
        const QString table = pathOf(QStringLiteral("late.charset"));
        QDir(table).removeRecursively();
        QProcess process;
        startProgram(process, {QStringLiteral("-o"), pathOf(QStringLiteral("late.txt")),
                               QStringLiteral("--save-table"), table});
        QVERIFY(process.waitForStarted());
        // Two new files beside their targets show that both are open.
        QTRY_COMPARE_WITH_TIMEOUT(
            QDir(pathOf(QStringLiteral("."))).entryList({QStringLiteral("late*")}).size(), 2,
            60000);
        QVERIFY(QDir().mkdir(table));
        process.write("new");
        process.closeWriteChannel();
        const ProgramRun run = finishProgram(process);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(isOneMessageLine(run.errors), run.errors.constData());
        QVERIFY2(run.errors.endsWith("late.charset': Is a directory; output '" +
                                     encoded(pathOf(QStringLiteral("late.txt"))) +
                                     "' was written\n"),
                 run.errors.constData());
        QCOMPARE(readFile(QStringLiteral("late.txt")), QByteArray("new"));
        QCOMPARE(QDir(pathOf(QStringLiteral("."))).entryList({QStringLiteral("late.*")}),
                 QStringList({QStringLiteral("late.charset"), QStringLiteral("late.txt")}));
    }
};

QTEST_GUILESS_MAIN(OutputFileTest)
#include "outputfile_test.moc"
