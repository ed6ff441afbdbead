#pragma once

#include <QFile>
#include <QString>

#include <optional>
#include <string>

namespace velmora {

// The file to convert, or the standard input, read once from start to end in blocks.
class InputFile {
public:
    // An empty path stands for the standard input.
    explicit InputFile(const QString& path);

    // Nothing on success, else one line naming the input.
    [[nodiscard]] std::optional<std::string> open();
    // Replaces `block` with the next bytes, empty at the end. Nothing on success, else one
    // line naming the input.
    [[nodiscard]] std::optional<std::string> readBlock(std::string& block);

private:
    [[nodiscard]] std::string failure(const char* action) const;

    QString path_;
    QFile file_;
};

} // namespace velmora
