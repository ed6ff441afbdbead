// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/outcome.h"

#include <string_view>

namespace velmora {

// Where a conversion writes its result, in order: the standard output, the file of -o, or
// the replacement of a file converted in place.
class ByteSink {
public:
    ByteSink() = default;
    virtual ~ByteSink() = default;
    ByteSink(const ByteSink&) = delete;
    ByteSink& operator=(const ByteSink&) = delete;

    // Fails with the line that names the file and the reason.
    [[nodiscard]] virtual Result write(std::string_view bytes) = 0;
};

} // namespace velmora
