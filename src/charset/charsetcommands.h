// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/controls.h"
#include "core/outcome.h"
#include "core/substitutiontable.h"

#include <QString>

namespace velmora {

// The dialogs the two charset commands need; the window supplies the real ones.
class CharsetDialogs {
public:
    virtual ~CharsetDialogs() = default;
    // The chosen path, or an empty string when the user cancelled.
    [[nodiscard]] virtual QString askSaveFileName() = 0;
    [[nodiscard]] virtual QString askOpenFileName() = 0;
};

// The failures name the file, in the file system's own bytes, as the command used it. A
// cancelled dialog is no failure.

// Asks for a name and writes the table there; CannotCreate when it cannot be written whole.
[[nodiscard]] Result saveSet(const SubstitutionTable& table, CharsetDialogs& dialogs);
// Asks for a name and merges that file into the table and the cells; converts nothing.
[[nodiscard]] Result openSet(SubstitutionTable& table, Controls& cells, CharsetDialogs& dialogs);
// Merges the file `name`, used exactly as given, as openSet does after the dialog: CannotOpen,
// ReadFailed, FileTooLarge or EntryTooLong, with nothing changed, when it cannot.
[[nodiscard]] Result openSetFile(SubstitutionTable& table, Controls& cells, const QString& name);

} // namespace velmora
