// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/guessquestion.h"

#include <QDialog>
#include <QFont>

#include <cstddef>
#include <optional>

class QPlainTextEdit;
class QTreeWidget;

namespace velmora {

// "Подбор таблицы": the candidates of a guess, best first, each with its chain in words, its
// confidence and the first lines it restores, beside the text as it stands; the chosen one's
// first lines are shown whole under the list. "Применить" or a double click
// applies the chosen row; "Отмена", Escape and the close box cancel.
class GuessDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int Width = 960;
    static constexpr int Height = 520;

    // `textFont` is the output area's font, which the texts are shown in, made large enough to
    // read.
    GuessDialog(GuessQuestion& question, const QFont& textFont, QWidget* parent);

    // The candidate the user applies, or nothing when cancelled.
    [[nodiscard]] std::optional<GuessChoice> ask();

private:
    void createSourceButtons();
    void createOriginalPane();
    void createCandidateList();
    void createButtons();
    void showSource(std::size_t source);
    void applyCurrent();

    GuessQuestion& question_;
    QFont textFont_;
    QPlainTextEdit* original_;
    QTreeWidget* candidates_;
    // The chosen candidate's first lines, whole.
    QPlainTextEdit* preview_;
    std::size_t source_ = 0;
};

} // namespace velmora
