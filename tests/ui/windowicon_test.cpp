// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

// The window icon comes from resources built into the program: a size missing from them, or a
// conversion that loses the alpha channel, would leave window managers a blank or boxed icon.
#include "tests/support/uitest.h"
#include "ui/windowicon.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTest>

#include <algorithm>

namespace {

// The sizes the build puts into the resources, as the build lists them.
QList<int> builtInSizes()
{
    QList<int> sizes;
    for (const QString &size : QString::fromLatin1(TRIMVEL_WINDOW_ICON_SIZES).split(u' '))
        sizes << size.toInt();
    std::sort(sizes.begin(), sizes.end());
    return sizes;
}

} // namespace

class WindowIconTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase() { ignoreOffscreenPlatformNotices(); }

    void iconCarriesEveryBuiltInSize()
    {
        QList<int> carried;
        for (const QSize &size : windowIcon().availableSizes()) {
            QCOMPARE(size.width(), size.height());
            carried << size.width();
        }
        std::sort(carried.begin(), carried.end());
        const auto text = [](const QList<int> &sizes) {
            QStringList words;
            for (const int size : sizes)
                words << QString::number(size);
            return words.join(u' ');
        };
        QVERIFY2(carried == builtInSizes(),
                 qPrintable(QStringLiteral("the icon carries %1 px, the build puts in %2 px")
                                .arg(text(carried), text(builtInSizes()))));
    }

    void sizeIsDrawnWithRoundedCorners_data()
    {
        QTest::addColumn<int>("size");
        // The sizes window managers draw; the build must carry each.
        QTest::newRow("title bar, 16 px") << 16;
        QTest::newRow("task bar, 32 px") << 32;
        QTest::newRow("task switcher, 48 px") << 48;
        for (const int size : builtInSizes()) {
            if (size != 16 && size != 32 && size != 48)
                QTest::addRow("built in, %d px", size) << size;
        }
    }

    void sizeIsDrawnWithRoundedCorners()
    {
        QFETCH(int, size);
        const QIcon icon = windowIcon();
        QVERIFY(icon.availableSizes().contains(QSize(size, size)));
        const QImage image = icon.pixmap(QSize(size, size), 1.0).toImage();
        QCOMPARE(image.size(), QSize(size, size));
        // Outside the rounded face the icon is see-through; the dial's hub is solid.
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(image.pixel(size - 1, size - 1)), 0);
        QCOMPARE(qAlpha(image.pixel(size / 2, size / 2)), 255);
    }
};

TRIMVEL_UI_TEST_MAIN(WindowIconTest)

#include "windowicon_test.moc"
