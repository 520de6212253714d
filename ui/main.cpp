#include "ui/form1.h"
#include "ui/qttranslation.h"

#include <QApplication>
#include <QIcon>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    installRussianQtTranslation(app);

    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64})
        icon.addFile(u":/icons/trimvel-%1.png"_s.arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);
    // Lets a Wayland compositor match the windows to the installed desktop entry.
    QGuiApplication::setDesktopFileName(u"ru.trimvel.Trimvel"_s);

    Form1 form1;
    form1.show();
    return QApplication::exec();
}
