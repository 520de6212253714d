// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#pragma once

class QCoreApplication;
class QString;

/// Installs Qt's own Russian texts (the input boxes' context menu, for one), whatever the user's
/// locale, since every text the calculator shows is Russian. Returns false when Qt's Russian
/// translation is not installed; the program then runs with Qt's English texts.
bool installRussianQtTranslation(QCoreApplication &app);

/// The same from a folder of Qt's texts: Qt's own qtbase_ru.qm, or qt_ru.qm, the one catalogue
/// that Qt's Windows deployment joins the texts of the Qt modules a program uses into.
bool installRussianQtTranslation(QCoreApplication &app, const QString &folder);
