// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/outputsink.h"

namespace velmora {

// Passes bytes on to the shared output; one failure sets failed_ for good.
Result OutputSink::write(std::string_view bytes) {
    Result written = output_.write(bytes);
    failed_ = failed_ || !written;
    return written;
}

} // namespace velmora
