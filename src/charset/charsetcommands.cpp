// SPDX-License-Identifier: GPL-3.0-or-later
#include "charset/charsetcommands.h"

#include "charset/charsetfile.h"
#include "charset/charsetformat.h"

namespace velmora {

namespace {

QString errorTitle() {
    return QStringLiteral("Ошибка");
}

} // namespace

void saveSet(const SubstitutionTable& table, CharsetDialogs& dialogs) {
    const QString answer = dialogs.askSaveFileName();
    if (answer.isEmpty()) {
        return;
    }
    const QString name = withCharsetExtension(answer);
    if (!writeCharsetFile(name, table)) {
        dialogs.showMessage(errorTitle(), QStringLiteral("Ошибка создания файла\n") + name);
    }
}

void openSet(SubstitutionTable& table, Controls& cells, CharsetDialogs& dialogs) {
    const QString name = dialogs.askOpenFileName();
    if (name.isEmpty()) {
        return;
    }
    openSetFile(table, cells, dialogs, name);
}

void openSetFile(SubstitutionTable& table, Controls& cells, CharsetDialogs& dialogs,
                 const QString& name) {
    // No extension rule on opening: the name is used exactly as chosen.
    if (readCharsetFile(name, table, cells) != CharsetReadResult::Read) {
        dialogs.showMessage(errorTitle(), QStringLiteral("Ошибка чтения\n") + name);
    }
}

} // namespace velmora
