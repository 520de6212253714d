// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#include "tests/support/modalboxwatch.h"
#include "tests/support/uitest.h"
#include "ui/form1.h"

#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

using namespace Qt::StringLiterals;

// F1 in the main window and the author box it opens.
class AuthorBoxTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase() { ignoreOffscreenPlatformNotices(); }
    // Qt Test calls init() before and cleanup() after each test function, and for each row of a
    // function with data, so every row starts with a fresh main window.
    void init();
    void cleanup();

    void f1OpensOneAuthorBox_data();
    void f1OpensOneAuthorBox();
    void f1ShowsTheSameBoxAgain_data();
    void f1ShowsTheSameBoxAgain();
    void otherKeysOpenNothing();
    void buttonIsTheOnlyFocusStop();
    void f1DrawsTheKeyboardFocusOnTheButton_data();
    void f1DrawsTheKeyboardFocusOnTheButton();
    void mainWindowWorksBesideTheBox();

  private:
    // Gives null when no child has both this name and the type T. The tests use the result
    // unchecked, so a renamed control must be renamed here as well.
    template <typename T = QWidget> T *control(const QString &name) const
    {
        return m_form1->findChild<T *>(name);
    }

    // Held by pointer so that cleanup() can destroy the window at a chosen moment and then look at
    // what is left.
    std::unique_ptr<Form1> m_form1;
};

namespace {

// Searches the application's windows, since the box has no parent to be found under. Hidden boxes
// are listed too, which lets the tests tell a box that was put away from one that was destroyed.
QList<QWidget *> authorBoxes()
{
    return topLevelWindowsNamed(u"Form2"_s);
}

KeyStroke f1(Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return {Qt::Key_F1, QString(), modifiers};
}

// The box is up, in front, and its button has the focus.
void verifyShownAndFocused(QWidget *box)
{
    // By default a failed check leaves only this helper: the test is marked as failed, but its
    // remaining lines still run. The wait comes before the focus check because the application has
    // no focus widget in a window that is not yet active.
    QVERIFY(box->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(box));
    QCOMPARE(QApplication::focusWidget(), box->findChild<QPushButton *>(u"Command1"_s));
}

} // namespace

// A box left over from an earlier test would falsify the counts, so its absence is checked before
// the new window is made.
void AuthorBoxTest::init()
{
    QVERIFY(authorBoxes().isEmpty());
    m_form1 = std::make_unique<Form1>();
    QVERIFY(showActive(m_form1.get()));
}

void AuthorBoxTest::cleanup()
{
    m_form1.reset();
    // The author box goes with the main window.
    QVERIFY(authorBoxes().isEmpty());
}

// The rows pair each of the five controls with another set of modifiers: F1 must work wherever the
// focus is and whatever is held down. A single modifier is wrapped in Qt::KeyboardModifiers
// because QFETCH insists on the column's exact type; joining several with | already gives it.
void AuthorBoxTest::f1OpensOneAuthorBox_data()
{
    QTest::addColumn<QString>("focused");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");

    QTest::newRow("F1 in the minimum box") << u"Text1"_s << Qt::KeyboardModifiers();
    QTest::newRow("Shift+F1 in the maximum box")
        << u"Text2"_s << Qt::KeyboardModifiers(Qt::ShiftModifier);
    QTest::newRow("Ctrl+F1 in the current box")
        << u"Text3"_s << Qt::KeyboardModifiers(Qt::ControlModifier);
    QTest::newRow("Alt+F1 on Рассчитать")
        << u"Command1"_s << Qt::KeyboardModifiers(Qt::AltModifier);
    QTest::newRow("Ctrl+Alt+Shift+F1 on Exit")
        << u"Command2"_s << (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
}

void AuthorBoxTest::f1OpensOneAuthorBox()
{
    QFETCH(QString, focused);
    QFETCH(Qt::KeyboardModifiers, modifiers);

    QWidget *target = control(focused);
    target->setFocus();
    // Making the main window and moving its focus must not create the box, so that the one counted
    // below is due to F1.
    QVERIFY(authorBoxes().isEmpty());

    // Lives until the end of the test, so that a message box opened by any of the presses is
    // closed instead of blocking, and is found by the last check.
    ModalBoxWatch watch;
    pressKey(m_form1.get(), f1(modifiers));
    QCOMPARE(authorBoxes().size(), 1);
    QWidget *box = authorBoxes().front();
    verifyShownAndFocused(box);
    // Together these say that the box stands free: a window of its own, without an owner, not a
    // dialog and not blocking the main window.
    QVERIFY(box->isWindow());
    QCOMPARE(box->parentWidget(), nullptr);
    QVERIFY(!qobject_cast<QDialog *>(box));
    QCOMPARE(box->windowModality(), Qt::NonModal);

    // Pressed again in the main window: the same single box comes to the front.
    QVERIFY(showActive(m_form1.get()));
    // The main window remembers its focused control while the box is in front, so the second press
    // starts from the same place as the first.
    QCOMPARE(m_form1->focusWidget(), target);
    pressKey(m_form1.get(), f1(modifiers));
    // Compares pointers and not just the count: a box destroyed and made anew would also count as
    // one.
    QCOMPARE(authorBoxes(), QList<QWidget *>{box});
    verifyShownAndFocused(box);

    // Key preview does not consume the key: it goes on to the focused control, which leaves
    // it unhandled, as does the window after it.
    QVERIFY(showActive(m_form1.get()));
    // Sent by hand because pressKey() does not hand back its event, and whether the key was
    // accepted can only be read from the event.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, modifiers);
    QApplication::sendEvent(target, &press);
    QVERIFY(!press.isAccepted());
    QCOMPARE(authorBoxes(), QList<QWidget *>{box});
    // For the text boxes, also checks that F1 left no character behind; the rows that start on a
    // button have nothing to compare.
    if (auto *edit = qobject_cast<QLineEdit *>(target))
        QCOMPARE(edit->text(), QString());
    QVERIFY(watch.takeSeen().isEmpty());
}

void AuthorBoxTest::f1ShowsTheSameBoxAgain_data()
{
    QTest::addColumn<QString>("putAway");

    QTest::newRow("after its button hid it") << u"button"_s;
    QTest::newRow("after its close box closed it") << u"close box"_s;
    QTest::newRow("after it was minimized") << u"minimize"_s;
}

// Puts the box away in one of three ways and expects F1 to bring back the same object each time,
// so none of them may delete it.
void AuthorBoxTest::f1ShowsTheSameBoxAgain()
{
    QFETCH(QString, putAway);

    pressKey(m_form1.get(), f1());
    QCOMPARE(authorBoxes().size(), 1);
    QWidget *box = authorBoxes().front();
    verifyShownAndFocused(box);

    if (putAway == u"button"_s) {
        QTest::mouseClick(box->findChild<QPushButton *>(u"Command1"_s), Qt::LeftButton);
        QVERIFY(!box->isVisible());
    } else if (putAway == u"close box"_s) {
        // Closing through the window handle takes the path of a close request from the window
        // system, not that of the button.
        QVERIFY(box->windowHandle()->close());
        QVERIFY(!box->isVisible());
    } else {
        // A minimized widget still counts as visible in Qt, hence the check of isMinimized() here
        // and again after F1, where isVisible() alone would prove nothing.
        box->showMinimized();
        QVERIFY(box->isMinimized());
    }
    QCOMPARE(authorBoxes(), QList<QWidget *>{box});
    QVERIFY(m_form1->isVisible());

    QVERIFY(showActive(m_form1.get()));
    pressKey(m_form1.get(), f1());
    QCOMPARE(authorBoxes(), QList<QWidget *>{box});
    QVERIFY(!box->isMinimized());
    verifyShownAndFocused(box);
}

void AuthorBoxTest::otherKeysOpenNothing()
{
    for (const KeyStroke &key :
         {KeyStroke{Qt::Key_F2, QString()}, KeyStroke{Qt::Key_Help, QString()},
          KeyStroke{Qt::Key_1, u"1"_s}, KeyStroke{Qt::Key_Escape, u"\x1b"_s}})
        pressKey(m_form1.get(), key);
    QVERIFY(authorBoxes().isEmpty());
    // Shows that the keys did arrive: the 1 was typed into Text1, which has the focus at the
    // start. Without this the test would also pass if the keys went nowhere.
    QCOMPARE(control<QLineEdit>(u"Text1"_s)->text(), u"1"_s);
}

void AuthorBoxTest::buttonIsTheOnlyFocusStop()
{
    pressKey(m_form1.get(), f1());
    // value(0) gives null for an empty list, so a missing box fails the next check instead of
    // crashing as front() could.
    QWidget *box = authorBoxes().value(0);
    QVERIFY(box);
    verifyShownAndFocused(box);
    auto *button = box->findChild<QPushButton *>(u"Command1"_s);
    // With a single stop, Tab and Shift+Tab both have to come round to the button they left.
    for (const KeyStroke &key : {KeyStroke{Qt::Key_Tab, u"\t"_s},
                                 KeyStroke{Qt::Key_Backtab, u"\t"_s, Qt::ShiftModifier}}) {
        pressKey(box, key);
        QCOMPARE(QApplication::focusWidget(), button);
    }
    // F1 in the author box itself does nothing, and Space presses its button.
    pressKey(box, f1());
    QCOMPARE(authorBoxes(), QList<QWidget *>{box});
    QVERIFY(box->isVisible());
    pressKey(box, {Qt::Key_Space, u" "_s});
    QVERIFY(!box->isVisible());
}

void AuthorBoxTest::f1DrawsTheKeyboardFocusOnTheButton_data()
{
    QTest::addColumn<bool>("shownBefore");
    QTest::newRow("box never shown") << false;
    QTest::newRow("box behind the main window") << true;
}

// Compares pictures of the button, as having the focus does not prove that its frame is drawn.
// Three are taken: after F1, without focus and after Tab, the last being the pattern that the
// first must match.
void AuthorBoxTest::f1DrawsTheKeyboardFocusOnTheButton()
{
    QFETCH(bool, shownBefore);
    // The second row opens the box and then covers it with the main window, so that the F1 under
    // test raises an existing box instead of creating one.
    if (shownBefore) {
        pressKey(m_form1.get(), f1());
        QVERIFY(authorBoxes().value(0));
        QVERIFY(showActive(m_form1.get()));
    }
    pressKey(m_form1.get(), f1());
    QWidget *box = authorBoxes().value(0);
    QVERIFY(box);
    verifyShownAndFocused(box);
    auto *button = box->findChild<QPushButton *>(u"Command1"_s);
    const QImage afterF1 = button->grab().toImage();

    button->clearFocus();
    const QImage unfocused = button->grab().toImage();
    // Tab gives the box's only focus stop the focus back: the frame a keyboard user knows.
    pressKey(box, {Qt::Key_Tab, u"\t"_s});
    QCOMPARE(QApplication::focusWidget(), button);
    const QImage afterTab = button->grab().toImage();

    // Guards the comparison after it: if the style drew no focus frame, all three pictures would
    // be alike and their equality would mean nothing.
    QVERIFY(afterTab != unfocused);
    QCOMPARE(afterF1, afterTab);
}

void AuthorBoxTest::mainWindowWorksBesideTheBox()
{
    pressKey(m_form1.get(), f1());
    QWidget *box = authorBoxes().value(0);
    QVERIFY(box);
    verifyShownAndFocused(box);

    QVERIFY(showActive(m_form1.get()));
    for (const auto &[name, text] : {std::pair{u"Text1"_s, u"0"_s}, std::pair{u"Text2"_s, u"100"_s},
                                     std::pair{u"Text3"_s, u"12"_s}}) {
        // typeText() writes into whichever control has the focus, so the focus must move before
        // each text.
        control(name)->setFocus();
        typeText(m_form1.get(), text);
    }
    // Must exist before the click: a modal warning would run its own loop inside mouseClick(), and
    // only the watch's timer would end it.
    ModalBoxWatch watch;
    QTest::mouseClick(control<QPushButton>(u"Command1"_s), Qt::LeftButton);

    QVERIFY(watch.takeSeen().isEmpty());
    // The result proves that typing and clicking got through to the main window while the author
    // box was still open.
    QCOMPARE(control<QLabel>(u"Label5"_s)->text(), u"50"_s);
    QVERIFY(box->isVisible());
}

// Passes no numeric locale, so the tests run in C.UTF-8. The macro sets the environment before it
// creates the QApplication, which reads it on construction.
TRIMVEL_UI_TEST_MAIN(AuthorBoxTest)
#include "authorbox_test.moc"
