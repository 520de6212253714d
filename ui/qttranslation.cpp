// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#include "ui/qttranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

using namespace Qt::StringLiterals;

// Loads the catalogue from Qt's own translations directory; the translator stays a child of app,
// since installTranslator() takes no ownership.
bool installRussianQtTranslation(QCoreApplication &app)
{
    auto *translator = new QTranslator(&app);
    if (!translator->load(u"qtbase_ru"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // Otherwise the unused translator would stay with app until it ends.
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
