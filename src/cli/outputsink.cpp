// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/outputsink.h"

namespace velmora {

std::optional<std::string> OutputSink::write(std::string_view bytes) {
    std::optional<std::string> error = output_.write(bytes);
    failed_ = failed_ || error.has_value();
    return error;
}

} // namespace velmora
