// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/substitutiontable.h"
#include "widgets/documentedit.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace velmora {

class MainWindow;

// Rebuilds the output area as the conversion of the input area through the table at the width
// slider's position. A rebuild from the same input, table and width, over an output nobody has
// changed since, would give the text the output holds already: it is left as it is, so that a
// scroll, a click or a focus change costs no conversion. A table maps each byte on its own, so
// after an edit of the input only the image of the changed stretch is converted again and, with
// a width, cut again with the pieces it touches, or with every piece after it when it moves them;
// the rest is kept from the last output.
class CachedConversion {
public:
    void convert(const SubstitutionTable& table, MainWindow& window);
    // For steps that convert by themselves, such as a drop: `before` is outputRevision() from
    // before the step. Only a conversion writes the output, so an output written since is the
    // conversion of what the window holds now.
    [[nodiscard]] std::uint64_t outputRevision(const MainWindow& window) const;
    void noteConversion(std::uint64_t before, const SubstitutionTable& table,
                        const MainWindow& window);

private:
    // What the output was last made from, and the output's revision once made.
    struct Source {
        std::uint64_t input = 0;
        std::uint64_t output = 0;
        int width = 0;
        SubstitutionTable table;

        friend bool operator==(const Source&, const Source&) = default;
    };
    [[nodiscard]] static Source sourceOf(const SubstitutionTable& table, const MainWindow& window);
    // Makes spare_ the new output that keeps `kept` ends of `output` with `between` between them.
    // A spare_ that shares `spareEnds` with `output` takes only the bytes between the ends
    // neither change reaches, in place.
    void writeSpare(const Text& output, UnchangedEnds kept, std::string_view between,
                    std::optional<UnchangedEnds> spareEnds);

    std::optional<Source> last_;
    // The output's previous Text, whose buffer the next conversion is built in, and the output's
    // revision that held it.
    Text spare_;
    std::optional<std::uint64_t> spareRevision_;
};

} // namespace velmora
