#include "filenames.h"

#include <QFile>

namespace velmora {

std::string quotedFileName(const QString& path) {
    return "'" + QFile::encodeName(path).toStdString() + "'";
}

} // namespace velmora
