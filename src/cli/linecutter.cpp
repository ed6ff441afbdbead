// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/linecutter.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

namespace velmora {

Text LineCutter::cut(Text part) {
    if (width_ == 0 || part.empty()) {
        return part;
    }
    const std::string_view bytes = part.view();
    const auto width = static_cast<std::size_t>(width_);
    std::string result;
    result.reserve(bytes.size() + 2 * (bytes.size() / width + 1));
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t length = std::min(width - column_, bytes.size() - start);
        result.append(bytes.substr(start, length));
        start += length;
        column_ += length;
        if (column_ == width) {
            result += "\r\n";
            column_ = 0;
        }
    }
    return Text::fromTrustedBytes(std::move(result));
}

Text LineCutter::finish() {
    if (column_ == 0) {
        return Text();
    }
    column_ = 0;
    return Text::fromTrustedBytes("\r\n");
}

} // namespace velmora
