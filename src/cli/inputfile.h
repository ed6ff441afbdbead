#pragma once

#include <optional>
#include <string>
#include <utility>

namespace velmora {

// The file to convert, or the standard input, read once from start to end in blocks.
class InputFile {
public:
    // No path stands for the standard input.
    explicit InputFile(std::optional<std::string> path) : path_(std::move(path)) {}
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Nothing on success, else one line naming the input and the reason.
    [[nodiscard]] std::optional<std::string> open();
    // Replaces `block` with the next bytes, empty at the end. Nothing on success, else one
    // line naming the input and the reason.
    [[nodiscard]] std::optional<std::string> readBlock(std::string& block);

private:
    [[nodiscard]] std::string failure(const char* action, int error) const;

    std::optional<std::string> path_;
    int descriptor_ = -1;
};

} // namespace velmora
