// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/linecutter.h"
#include "core/memorycontrols.h"
#include "core/substitutiontable.h"
#include "core/text.h"

#include <array>
#include <string_view>

namespace velmora {

// What the window shows for a dropped file, worked out block by block: the bytes through
// the cells as the import takes them, then through the table and cut at the width.
class BlockConverter {
public:
    // With `importOnly` the text stops after the cells, as the input area shows it; it is
    // cut at the width all the same.
    BlockConverter(const SubstitutionTable& table, const MemoryControls& cells, int width,
                   bool importOnly);
    // The views look into the object's own texts.
    BlockConverter(const BlockConverter&) = delete;
    BlockConverter& operator=(const BlockConverter&) = delete;

    // The text of the next bytes of the file, cut where its pieces end.
    [[nodiscard]] Text convert(std::string_view bytes);
    // The rest, once the file has ended.
    [[nodiscard]] Text finish() { return cutter_.finish(); }
    // The most characters one byte of the file can become, before the cutting.
    [[nodiscard]] std::size_t longestResult() const;

private:
    std::array<Text, 256> results_;
    std::array<std::string_view, 256> resultViews_{};
    LineCutter cutter_;
};

} // namespace velmora
