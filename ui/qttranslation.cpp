// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#include "ui/qttranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

using namespace Qt::StringLiterals;

bool installRussianQtTranslation(QCoreApplication &app)
{
    return installRussianQtTranslation(app, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

bool installRussianQtTranslation(QCoreApplication &app, const QString &folder)
{
    auto *translator = new QTranslator(&app);
    // A folder that Qt's deployment made holds qt_ru.qm alone; Qt's own translations folder
    // holds both, qt_ru.qm there only naming the module catalogues, qtbase_ru.qm among them.
    if (!translator->load(u"qtbase_ru"_s, folder) && !translator->load(u"qt_ru"_s, folder)) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
