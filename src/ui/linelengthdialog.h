// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/text.h"

#include <QDialog>

class QLineEdit;

namespace velmora {

// Asks for the length of the lines that "Разбить длиной N..." cuts the input into.
// One "OK" button and no Cancel: Escape and the close box cancel.
class LineLengthDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int Width = 300;
    static constexpr int Height = 130;

    explicit LineLengthDialog(QWidget* parent);

    // The answer as typed when confirmed; the empty Text when cancelled.
    [[nodiscard]] Text ask();

private:
    QLineEdit* entry_;
};

} // namespace velmora
