#pragma once

#include <QString>

#include <string>

namespace velmora {

// `path` in quotes, in the terminal's encoding, for a message.
[[nodiscard]] std::string quotedFileName(const QString& path);

} // namespace velmora
