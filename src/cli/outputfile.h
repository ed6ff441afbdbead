#pragma once

#include <QFile>
#include <QSaveFile>
#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// Where the converted text goes: the standard output, or a file that appears, or replaces
// an existing one, only once all of it is written.
class OutputFile {
public:
    // An empty path stands for the standard output.
    explicit OutputFile(const QString& path);

    // Nothing on success, else one line naming the output.
    [[nodiscard]] std::optional<std::string> open();
    // Writes `bytes` in one go and finishes the file. Until then an output file is not
    // there; dropping an OutputFile unfinished leaves no trace of it.
    [[nodiscard]] std::optional<std::string> writeAndFinish(std::string_view bytes);

private:
    [[nodiscard]] bool toStandardOutput() const { return path_.isEmpty(); }
    [[nodiscard]] QFileDevice& device();
    [[nodiscard]] std::string failure(const char* action);

    QString path_;
    QFile standardOutput_;
    QSaveFile saveFile_;
};

} // namespace velmora
