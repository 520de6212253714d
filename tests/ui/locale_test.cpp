// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#include "tests/support/modalboxwatch.h"
#include "tests/support/uitest.h"
#include "ui/form1.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include <memory>

using namespace Qt::StringLiterals;

// A user whose numbers are written the Russian way: results show a decimal comma, while what
// is typed into the boxes keeps its point.
class LocaleTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase();
    void resultUsesTheLocaleSeparator_data();
    void resultUsesTheLocaleSeparator();
};

void LocaleTest::initTestCase()
{
    ignoreOffscreenPlatformNotices();
    QCOMPARE(QLocale::system().decimalPoint(), u","_s);
}

void LocaleTest::resultUsesTheLocaleSeparator_data()
{
    QTest::addColumn<QString>("minimum");
    QTest::addColumn<QString>("maximum");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("result");

    // How each number is written is the core's to test; the window passes the locale's
    // separator on.
    QTest::newRow("fraction") << u"0"_s << u"1"_s << u"5"_s << u"0,0625"_s;
}

void LocaleTest::resultUsesTheLocaleSeparator()
{
    QFETCH(QString, minimum);
    QFETCH(QString, maximum);
    QFETCH(QString, current);
    QFETCH(QString, result);

    Form1 form1;
    QVERIFY(showActive(&form1));
    const QList<std::pair<QString, QString>> typed{
        {u"Text1"_s, minimum}, {u"Text2"_s, maximum}, {u"Text3"_s, current}};
    for (const auto &[name, text] : typed) {
        auto *box = form1.findChild<QLineEdit *>(name);
        box->setFocus();
        typeText(&form1, text);
    }
    ModalBoxWatch watch;
    QTest::mouseClick(form1.findChild<QPushButton *>(u"Command1"_s), Qt::LeftButton);

    QVERIFY(watch.takeSeen().isEmpty());
    QCOMPARE(form1.findChild<QLabel *>(u"Label5"_s)->text(), result);
}

TRIMVEL_UI_TEST_MAIN_IN_LOCALE(LocaleTest, "ru_RU.UTF-8")
#include "locale_test.moc"
