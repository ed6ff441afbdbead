// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTranslator>

namespace velmora {

// Qt's own texts in Russian: the file dialogs' buttons and labels, the context menus of the
// text areas and fields, the message boxes' button. Every text of the program is Russian, so
// they are loaded whatever the locale, and stay installed while the object lives.
class QtTranslations {
public:
    QtTranslations();
    ~QtTranslations();
    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;

    // False when the translations are not installed on this system; Qt's texts stay English.
    [[nodiscard]] bool loaded() const { return loaded_; }

private:
    QTranslator translator_;
    bool loaded_ = false;
};

} // namespace velmora
