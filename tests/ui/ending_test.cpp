// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#include "tests/support/modalboxwatch.h"
#include "tests/support/uitest.h"
#include "ui/form1.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;

// "Exit" and the main window's close box end the program, whatever the author box is doing.
class EndingTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase();
    void programEnds_data();
    void programEnds();
};

namespace {

enum class AuthorBox { NeverCreated, Shown, Hidden, Closed };

QWidget *authorBox()
{
    return topLevelWindowsNamed(u"Form2"_s).value(0);
}

} // namespace

Q_DECLARE_METATYPE(AuthorBox)

void EndingTest::initTestCase()
{
    ignoreOffscreenPlatformNotices();
    // The main window has to end the program itself: the author box may still be open, and
    // then closing the last window never happens.
    QApplication::setQuitOnLastWindowClosed(false);
}

void EndingTest::programEnds_data()
{
    QTest::addColumn<bool>("byExitButton");
    QTest::addColumn<AuthorBox>("authorBoxState");

    QTest::newRow("Exit, author box never opened") << true << AuthorBox::NeverCreated;
    QTest::newRow("Exit, author box shown") << true << AuthorBox::Shown;
    QTest::newRow("Exit, author box hidden") << true << AuthorBox::Hidden;
    QTest::newRow("Exit, author box closed") << true << AuthorBox::Closed;
    QTest::newRow("close box, author box never opened") << false << AuthorBox::NeverCreated;
    QTest::newRow("close box, author box shown") << false << AuthorBox::Shown;
    QTest::newRow("close box, author box hidden") << false << AuthorBox::Hidden;
    QTest::newRow("close box, author box closed") << false << AuthorBox::Closed;
}

void EndingTest::programEnds()
{
    QFETCH(bool, byExitButton);
    QFETCH(AuthorBox, authorBoxState);

    auto form1 = std::make_unique<Form1>();
    QVERIFY(showActive(form1.get()));
    if (authorBoxState != AuthorBox::NeverCreated) {
        pressKey(form1.get(), {Qt::Key_F1, QString()});
        QVERIFY(authorBox());
        QVERIFY(QTest::qWaitForWindowActive(authorBox()));
        if (authorBoxState == AuthorBox::Hidden)
            QTest::mouseClick(authorBox()->findChild<QPushButton *>(u"Command1"_s), Qt::LeftButton);
        if (authorBoxState == AuthorBox::Closed)
            QVERIFY(authorBox()->windowHandle()->close());
        QCOMPARE(authorBox()->isVisible(), authorBoxState == AuthorBox::Shown);
        QVERIFY(showActive(form1.get()));
    }

    // The program's own event loop runs until the main window ends it; a loop that does not
    // end within a few seconds fails the case instead of hanging it.
    QSignalSpy aboutToQuit(qApp, &QCoreApplication::aboutToQuit);
    bool timedOut = false;
    QTimer::singleShot(0, form1.get(), [&] {
        if (byExitButton)
            QTest::mouseClick(form1->findChild<QPushButton *>(u"Command2"_s), Qt::LeftButton);
        else
            form1->windowHandle()->close();
    });
    QTimer::singleShot(5000, qApp, [&] {
        timedOut = true;
        QCoreApplication::exit(1);
    });
    ModalBoxWatch watch;
    const int exitCode = QApplication::exec();

    QVERIFY(!timedOut);
    QCOMPARE(exitCode, 0);
    QCOMPARE(aboutToQuit.count(), 1);
    QVERIFY(watch.takeSeen().isEmpty());
    QVERIFY(!form1->isVisible());
    if (authorBoxState != AuthorBox::NeverCreated)
        QVERIFY(!authorBox()->isVisible());
    for (const QWidget *widget : QApplication::topLevelWidgets())
        QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName()));
}

TRIMVEL_UI_TEST_MAIN(EndingTest)
#include "ending_test.moc"
