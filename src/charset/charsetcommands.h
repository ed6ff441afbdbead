// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/controls.h"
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
    virtual void showMessage(const QString& title, const QString& text) = 0;
};

// Asks for a name and writes the table there.
void saveSet(const SubstitutionTable& table, CharsetDialogs& dialogs);
// Asks for a name and merges that file into the table and the cells; converts nothing.
void openSet(SubstitutionTable& table, Controls& cells, CharsetDialogs& dialogs);
// Merges the file `name`, used exactly as given, as openSet does after the dialog.
void openSetFile(SubstitutionTable& table, Controls& cells, CharsetDialogs& dialogs,
                 const QString& name);

} // namespace velmora
