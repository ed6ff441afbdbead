/*
 * Wraps a Qt path in single quotes for messages.
 */
#include "cli/filenames.h"

#include <QFile>

namespace velmora {

std::string quotedFileName(const QString& path) {
    std::string quoted = "'";
    // QString holds UTF-16; encodeName yields the file system's bytes.
    quoted += QFile::encodeName(path).toStdString();
    quoted += '\'';
    return quoted;
}

} // namespace velmora
