// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "charset/charsetformat.h"
#include "core/substitutiontable.h"
#include "support/textprinter.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace velmora {

// Gives the charset tests readable failure messages for parsed entries and raw byte access to
// files; gtest finds this printer by argument-dependent lookup, so it belongs in the namespace of
// the type it prints.
inline void PrintTo(const CharsetEntry& entry, std::ostream* os) {
    *os << "slot " << entry.index << " ";
    PrintTo(entry.entry, os);
}

inline void writeBytes(const QString& path, std::string_view bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    // A failed ASSERT leaves only this helper, which must return void for it, and the calling test
    // runs on.
    ASSERT_EQ(file.write(bytes.data(), static_cast<qint64>(bytes.size())),
              static_cast<qint64>(bytes.size()));
}

inline std::optional<std::string> readBytes(const QString& path) {
    QFile file(path);
    // A file that cannot be opened gives nullopt, so it is not mistaken for an empty one.
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return file.readAll().toStdString();
}

} // namespace velmora
