#pragma once

#include <QFile>
#include <QSaveFile>
#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// Where the converted text goes: the standard output, or a file that appears, or replaces
// an existing one, only when finished. Dropping an unfinished OutputFile leaves no trace of
// the file.
class OutputFile {
public:
    // An empty path stands for the standard output.
    explicit OutputFile(const QString& path);

    // Each returns nothing on success, else one line naming the output.
    [[nodiscard]] std::optional<std::string> open();
    [[nodiscard]] std::optional<std::string> write(std::string_view bytes);
    [[nodiscard]] std::optional<std::string> finish();

private:
    [[nodiscard]] bool toStandardOutput() const { return path_.isEmpty(); }
    [[nodiscard]] QFileDevice& device();
    [[nodiscard]] std::string failure(const char* action);

    QString path_;
    QFile standardOutput_;
    QSaveFile saveFile_;
};

} // namespace velmora
