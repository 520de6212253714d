// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#include "ui/accessibility.h"
#include "ui/form1.h"
#include "ui/qttranslation.h"
#ifdef TRIMVEL_SCREEN_READER_WATCH
#include "ui/screenreader.h"
#else
#include "ui/notificationreading.h"
#endif
#include "ui/windowicon.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    installRussianQtTranslation(app);
#ifdef TRIMVEL_SCREEN_READER_WATCH
    ScreenReaderWatch screenReader;
    installAccessibleRoles(screenReader.reading());
#else
    const CurrentReading reading;
    installAccessibleRoles(reading);
#endif
    QApplication::setWindowIcon(windowIcon());
    // Lets a Wayland compositor match the windows to the installed desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral(TRIMVEL_APP_ID));

    Form1 form1;
    form1.show();
    return QApplication::exec();
}
