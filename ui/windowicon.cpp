// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#include "ui/windowicon.h"

#include <QDir>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>

using namespace Qt::StringLiterals;

QIcon windowIcon()
{
    QIcon icon;
    // One PNG for each size that the build puts into the program's resources.
    const QDir resources(u":/icons"_s);
    for (const QString &name : resources.entryList({u"trimvel-*.png"_s}, QDir::Files)) {
        // Named as PNG and never guessed: guessing the format loads every image format plugin
        // Qt has, which costs the start several libraries that this icon does not need.
        QImageReader reader(resources.filePath(name), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}
