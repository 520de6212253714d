// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#include "ui/accessibility.h"
#include "ui/form1.h"
#include "ui/qttranslation.h"
#include "ui/screenreader.h"
#include "ui/windowicon.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    installRussianQtTranslation(app);
    ScreenReaderWatch screenReader;
    installAccessibleRoles(screenReader.reading());
    QApplication::setWindowIcon(windowIcon());
    // Lets a Wayland compositor match the windows to the installed desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral(TRIMVEL_APP_ID));

    Form1 form1;
    form1.show();
    return QApplication::exec();
}
