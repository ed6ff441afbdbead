#pragma once

#include "charset/charsetcommands.h"
#include "charset/charsetformat.h"
#include "core/controls.h"
#include "core/substitutiontable.h"
#include "support/textprinter.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

inline void PrintTo(const CharsetEntry& entry, std::ostream* os) {
    *os << "slot " << entry.index << " ";
    PrintTo(entry.entry, os);
}

// Answers the two file dialogs with set names and records every message shown.
class FakeCharsetDialogs : public CharsetDialogs {
public:
    struct Message {
        QString title;
        QString text;
    };

    QString askSaveFileName() override {
        ++saveQuestions;
        return saveAnswer;
    }
    QString askOpenFileName() override {
        ++openQuestions;
        return openAnswer;
    }
    void showMessage(const QString& title, const QString& text) override {
        messages.push_back({title, text});
    }

    QString saveAnswer;
    QString openAnswer;
    int saveQuestions = 0;
    int openQuestions = 0;
    std::vector<Message> messages;
};

inline void writeBytes(const QString& path, std::string_view bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes.data(), static_cast<qint64>(bytes.size())),
              static_cast<qint64>(bytes.size()));
}

inline std::optional<std::string> readBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return file.readAll().toStdString();
}

inline void expectCellsMirrorSlots(const SubstitutionTable& table, const Controls& cells) {
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(cells.controlText(i), table.slot(static_cast<std::size_t>(i))) << "cell " << i;
    }
}

} // namespace velmora
