// SPDX-License-Identifier: GPL-3.0-or-later
#include "charset/charsetcommands.h"

#include "charset/charsetfile.h"
#include "charset/charsetformat.h"

namespace velmora {

// Runs the save and open commands: a dialog supplies the name, and the charset file functions do
// the work, their Result passed back unchanged.
Result saveSet(const SubstitutionTable& table, CharsetDialogs& dialogs) {
    const QString answer = dialogs.askSaveFileName();
    // Tested before the extension is added, since an empty answer would otherwise become a file
    // named ".charset".
    if (answer.isEmpty()) {
        return {};
    }
    const QString name = withCharsetExtension(answer);
    return writeCharsetFile(name, table);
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
    return readCharsetFile(name, table, cells);
}

} // namespace velmora
