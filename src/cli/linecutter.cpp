#include "cli/linecutter.h"

#include "core/textprimitives.h"

#include <string>
#include <utility>

namespace velmora {

Text LineCutter::cut(Text part) {
    if (width_ == 0) {
        return part;
    }
    const Text pending = std::move(rest_) + part;
    const auto width = static_cast<std::size_t>(width_);
    const std::size_t complete = pending.size() / width * width;
    rest_ = Text::fromTrustedBytes(pending.bytes().substr(complete));
    // chunkLines of the text is chunkLines of its first whole pieces, then of the rest.
    return chunkLines(Text::fromTrustedBytes(pending.bytes().substr(0, complete)), width_);
}

Text LineCutter::finish() {
    const Text last = width_ == 0 ? Text() : chunkLines(rest_, width_);
    rest_ = Text();
    return last;
}

} // namespace velmora
