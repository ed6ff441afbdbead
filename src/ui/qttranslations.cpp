// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/qttranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace velmora {

QtTranslations::QtTranslations() {
    // The translator is installed only after a successful load, and loaded_ records that both
    // steps succeeded, so the destructor removes only what was installed here.
    loaded_ = translator_.load(QStringLiteral("qtbase_ru"),
                               QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
              QCoreApplication::installTranslator(&translator_);
}

QtTranslations::~QtTranslations() {
    if (loaded_) {
        QCoreApplication::removeTranslator(&translator_);
    }
}

} // namespace velmora
