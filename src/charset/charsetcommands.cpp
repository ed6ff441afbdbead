// SPDX-License-Identifier: GPL-3.0-or-later
#include "charset/charsetcommands.h"

#include "charset/charsetfile.h"
#include "charset/charsetformat.h"

#include <QFile>

namespace velmora {

namespace {

std::string nativeName(const QString& name) {
    return QFile::encodeName(name).toStdString();
}

FailureKind kindOf(CharsetReadResult result) {
    switch (result) {
    case CharsetReadResult::ReadFailed:
        return FailureKind::ReadFailed;
    case CharsetReadResult::FileTooLarge:
        return FailureKind::FileTooLarge;
    case CharsetReadResult::EntryTooLong:
        return FailureKind::EntryTooLong;
    case CharsetReadResult::CannotOpen:
    case CharsetReadResult::Read:
        break;
    }
    return FailureKind::CannotOpen;
}

} // namespace

Result saveSet(const SubstitutionTable& table, CharsetDialogs& dialogs) {
    const QString answer = dialogs.askSaveFileName();
    if (answer.isEmpty()) {
        return {};
    }
    const QString name = withCharsetExtension(answer);
    if (!writeCharsetFile(name, table)) {
        return Failure(FailureKind::CannotCreate, nativeName(name));
    }
    return {};
}

Result openSet(SubstitutionTable& table, Controls& cells, CharsetDialogs& dialogs) {
    const QString name = dialogs.askOpenFileName();
    if (name.isEmpty()) {
        return {};
    }
    return openSetFile(table, cells, name);
}

Result openSetFile(SubstitutionTable& table, Controls& cells, const QString& name) {
    // No extension rule on opening: the name is used exactly as chosen.
    const CharsetReadResult read = readCharsetFile(name, table, cells);
    if (read != CharsetReadResult::Read) {
        return Failure(kindOf(read), nativeName(name));
    }
    return {};
}

} // namespace velmora
