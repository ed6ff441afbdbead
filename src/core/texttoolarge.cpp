// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/texttoolarge.h"

namespace velmora {

// Gives the refusal its fixed message and makes the check that throws it; a size equal to the
// bound passes.
const char* TextTooLarge::what() const noexcept {
    return "text too large";
}

void requireSizeWithin(std::size_t size, std::size_t maxSize) {
    if (size > maxSize) {
        throw TextTooLarge();
    }
}

} // namespace velmora
