#include "ui/form1.h"
#include "ui/qttranslation.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    installRussianQtTranslation(app);

    Form1 form1;
    form1.show();
    return QApplication::exec();
}
