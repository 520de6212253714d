// The window icon comes from resources built into the program: a size missing from them, or a
// conversion that loses the alpha channel, would leave window managers a blank or boxed icon.
#include "tests/support/uitest.h"
#include "ui/windowicon.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTest>

class WindowIconTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase() { ignoreOffscreenPlatformNotices(); }

    void sizeIsDrawnWithRoundedCorners_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("title bar, 16 px") << 16;
        QTest::newRow("task bar, 32 px") << 32;
        QTest::newRow("task switcher, 48 px") << 48;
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
