// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#pragma once

class QCoreApplication;

/// Installs Qt's own Russian texts (the input boxes' context menu, for one), whatever the user's
/// locale, since every text the calculator shows is Russian. Returns false when Qt's Russian
/// translation is not installed; the program then runs with Qt's English texts.
bool installRussianQtTranslation(QCoreApplication &app);
