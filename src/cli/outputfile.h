// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSaveFile>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// Where the converted text or the saved table goes. A regular file, or a new one, is
// written beside the target and replaces it only when finished, so that dropping an
// unfinished OutputFile leaves no trace. Anything else that exists (a FIFO, a device, the
// process's own standard output as /dev/stdout or /dev/fd/N) is written in place, as a
// shell's redirection would: replacing it would destroy it for its reader.
class OutputFile {
public:
    // No path stands for the standard output. `role` names the file in messages ("output",
    // "table").
    OutputFile(std::optional<std::string> path, std::string role);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Each returns nothing on success, else one line naming the file and the reason.
    [[nodiscard]] std::optional<std::string> open();
    [[nodiscard]] std::optional<std::string> write(std::string_view bytes);
    // Closes the file, or puts the finished file in place; only then is all of it written.
    [[nodiscard]] std::optional<std::string> finish();

    // Whether the bytes go to a terminal.
    [[nodiscard]] bool isTerminal() const;

private:
    [[nodiscard]] std::string name() const;
    [[nodiscard]] std::string failure(const char* action, int error) const;
    [[nodiscard]] std::string failure(const char* action, const QString& reason) const;
    [[nodiscard]] std::optional<std::string> openInPlace(const std::string& target);
    [[nodiscard]] std::optional<std::string> openDescriptorCopy(int descriptor);
    [[nodiscard]] std::optional<std::string> openReplacement(const std::string& target);
    void closeDescriptor();

    std::optional<std::string> path_;
    std::string role_;
    // The descriptor written to when the file is written in place or is the standard
    // output; -1 otherwise.
    int descriptor_ = -1;
    bool ownsDescriptor_ = false;
    std::unique_ptr<QSaveFile> replacement_;
};

} // namespace velmora
