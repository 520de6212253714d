#include "ui/windowicon.h"

#include <QIcon>
#include <QImageReader>
#include <QPixmap>

using namespace Qt::StringLiterals;

QIcon windowIcon()
{
    QIcon icon;
    for (const int size : {16, 32, 48}) {
        // Named as PNG and never guessed: guessing the format loads every image format plugin
        // Qt has, which costs the start several libraries that this icon does not need.
        QImageReader reader(u":/icons/trimvel-%1.png"_s.arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}
