#pragma once

#include <QString>

#include <string>
#include <variant>

namespace velmora {

// Why the input could not be read, as one line naming it.
struct InputError {
    std::string message;
};

// Every byte of the file at `path`, or of the standard input when `path` is empty, read in
// one pass.
[[nodiscard]] std::variant<std::string, InputError> readInputBytes(const QString& path);

} // namespace velmora
