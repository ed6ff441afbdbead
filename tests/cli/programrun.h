// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

// velmora-convert run as a separate process.
struct ProgramRun {
    // -1 when the program did not start or did not exit normally (a crash, an abort).
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
};

struct RunSetup {
    // Run in the child just before the program starts: limits, closed descriptors.
    std::function<void()> inChild;
    // The standard output goes to this file instead of the test when not empty.
    QString outputFile;
    QIODevice::OpenMode outputMode = QIODevice::Truncate;
    // LC_ALL for the program, which writes UTF-8 in a UTF-8 locale: the C locale by default,
    // so that a run gives the same bytes whatever the test's own locale.
    QString locale = QStringLiteral("C");
    // The program's whole environment instead, as NAME=value, when not empty.
    QStringList environment;
};

inline void startProgram(QProcess& process, const QStringList& arguments,
                         const RunSetup& setup = {}) {
    if (setup.inChild) {
        process.setChildProcessModifier(setup.inChild);
    }
    if (setup.environment.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), setup.locale);
        process.setProcessEnvironment(environment);
    } else {
        process.setEnvironment(setup.environment);
    }
    if (!setup.outputFile.isEmpty()) {
        process.setStandardOutputFile(setup.outputFile, setup.outputMode);
    }
    process.start(QStringLiteral(VELMORA_CONVERT_PATH), arguments);
}

inline ProgramRun finishProgram(QProcess& process) {
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return {-1, {}, process.readAllStandardError()};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

inline ProgramRun runProgram(const QStringList& arguments, const QByteArray& standardInput = {},
                             const RunSetup& setup = {}) {
    QProcess process;
    startProgram(process, arguments, setup);
    if (!process.waitForStarted()) {
        return {};
    }
    process.write(standardInput);
    process.closeWriteChannel();
    return finishProgram(process);
}

// The temporary folder of one test class and its files; "%DIR%" in arguments stands for it.
class TestFolder {
public:
    [[nodiscard]] bool isValid() const { return dir_.isValid(); }
    [[nodiscard]] QString pathOf(const QString& name) const { return dir_.filePath(name); }

    QString writeFile(const QString& name, const QByteArray& bytes) const {
        QFile file(pathOf(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            qFatal("cannot write a test file");
        }
        return file.fileName();
    }

    [[nodiscard]] QByteArray readFile(const QString& name) const {
        QFile file(pathOf(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    [[nodiscard]] QStringList withFolder(QStringList arguments) const {
        return arguments.replaceInStrings(QStringLiteral("%DIR%"), dir_.path());
    }

private:
    QTemporaryDir dir_;
};
