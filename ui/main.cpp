#include "ui/form1.h"
#include "ui/qttranslation.h"
#include "ui/windowicon.h"

#include <QApplication>
#include <QIcon>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    installRussianQtTranslation(app);
    QApplication::setWindowIcon(windowIcon());
    // Lets a Wayland compositor match the windows to the installed desktop entry.
    QGuiApplication::setDesktopFileName(u"ru.trimvel.Trimvel"_s);

    Form1 form1;
    form1.show();
    return QApplication::exec();
}
