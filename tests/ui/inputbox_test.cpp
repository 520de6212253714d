// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#include "tests/support/modalboxwatch.h"
#include "tests/support/uitest.h"
#include "ui/form1.h"
#include "ui/qttranslation.h"

#include <QAction>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;

// What the three input boxes of the main window keep of what is typed into them.
class InputBoxTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();

    void typedKeys_data();
    void typedKeys();
    void inputMethodTextIsFiltered_data();
    void inputMethodTextIsFiltered();
    void keysBypassTheInputMethod_data();
    void keysBypassTheInputMethod();
    void contextMenuIsRussianAndPastesUnfiltered();
    void pasteOfAnyLengthStaysWhole_data();
    void pasteOfAnyLengthStaysWhole();

  private:
    // Looks a box up by object name in the current form. The result is null when no QLineEdit has
    // that name, so the tests check it before use.
    QLineEdit *box(const QString &name) const { return m_form->findChild<QLineEdit *>(name); }

    // Exists only between init() and cleanup(). QtTest runs that pair around each data row, so a
    // pointer from box() must not be kept from one row to the next.
    std::unique_ptr<Form1> m_form;
};

namespace {

// Builds a Ctrl chord the way a Latin layout delivers it: the text is the control character, not
// the letter. Its code is the letter's place in the alphabet, so H gives 8, which is also
// backspace, and V gives 22.
KeyStroke control(Qt::Key letter, char16_t code)
{
    return {letter, QString(QChar(code)), Qt::ControlModifier};
}

const KeyStroke backspace{Qt::Key_Backspace, u"\b"_s};
const KeyStroke deleteKey{Qt::Key_Delete, u"\x7f"_s};
const KeyStroke enter{Qt::Key_Return, u"\r"_s};
const KeyStroke keypadEnter{Qt::Key_Enter, u"\r"_s, Qt::KeypadModifier};
const KeyStroke escape{Qt::Key_Escape, u"\x1b"_s};
const KeyStroke left{Qt::Key_Left, QString()};
const KeyStroke home{Qt::Key_Home, QString()};
const KeyStroke shiftInsert{Qt::Key_Insert, QString(), Qt::ShiftModifier};
const KeyStroke ctrlV = control(Qt::Key_V, 22);
const KeyStroke ctrlA = control(Qt::Key_A, 1);
const KeyStroke ctrlC = control(Qt::Key_C, 3);
const KeyStroke ctrlX = control(Qt::Key_X, 24);
const KeyStroke ctrlZ = control(Qt::Key_Z, 26);
const KeyStroke comma{Qt::Key_Comma, u","_s};
const KeyStroke point{Qt::Key_Period, u"."_s};
const KeyStroke minus{Qt::Key_Minus, u"-"_s};
const KeyStroke seven{Qt::Key_7, u"7"_s};
const KeyStroke zero{Qt::Key_0, u"0"_s};
const KeyStroke space{Qt::Key_Space, u" "_s};
const KeyStroke latinE{Qt::Key_E, u"e"_s};
// On a Russian layout Qt reports a Cyrillic letter's key as its capital's code point.
const KeyStroke cyrillicZhe{Qt::Key(0x0416), u"ж"_s};
const KeyStroke cyrillicBe{Qt::Key(0x0411), u"б"_s};
// Characters beyond 16 bits, from several planes: cut to 16 bits, all but the first would be a
// minus, a digit, a point or a comma.
const KeyStroke emoji{Qt::Key_unknown, u"\U0001F600"_s};
// U+1002D cut to its low 16 bits is 0x002D, the plain minus. The four strokes after it end in
// 0x0031, 0x002E, 0x002C and 0x0039 in the same way, so a filter that looked at a single 16-bit
// unit could accept them.
const KeyStroke linearBMinus{Qt::Key_unknown, u"\U0001002D"_s};
const KeyStroke linearBOne{Qt::Key_unknown, u"\U00010031"_s};
const KeyStroke extensionBPoint{Qt::Key_unknown, u"\U0002002E"_s};
const KeyStroke extensionGComma{Qt::Key_unknown, u"\U0003002C"_s};
const KeyStroke tagDigitNine{Qt::Key_unknown, u"\U000E0039"_s};

// Marks rows that only place the caret. QLineEdit reads a negative length as a selection to the
// left, so a row cannot ask for a backward selection of one character with this value.
constexpr int noSelection = -1;
// The keycode of the key in H's place on a PC keyboard.
constexpr quint32 hKeyCode = 43;

} // namespace

// The translation goes in once, before init() builds the first form, and the context menu test
// depends on it for its Russian entries.
void InputBoxTest::initTestCase()
{
    ignoreOffscreenPlatformNotices();
    QVERIFY(installRussianQtTranslation(*qApp));
}

// Each row gets a new form, so no text, selection or undo history from an earlier row can
// influence the next one. The form has to be active, or the focus checks in the tests would fail.
void InputBoxTest::init()
{
    m_form = std::make_unique<Form1>();
    QVERIFY(showActive(m_form.get()));
}

void InputBoxTest::cleanup()
{
    m_form.reset();
}

// A row gives the starting text, the caret or the selection start, the selection length, the keys
// to press, and the text and caret expected afterwards. The rows in the loop must hold for all
// three boxes; the minus rows after it differ by box.
void InputBoxTest::typedKeys_data()
{
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("selectionLength");
    QTest::addColumn<QList<KeyStroke>>("keys");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("caretAfter");

    using Keys = QList<KeyStroke>;
    for (const QString &name : {u"Text1"_s, u"Text2"_s, u"Text3"_s}) {
        // Creates the row and already streams the box name into its first column, so what follows
        // a row(...) call starts at the "before" column. The name in the title keeps the titles of
        // the three boxes distinct.
        const auto row = [&](const char *what) -> QTestData & {
            return QTest::newRow(qPrintable(name + u": "_s + QLatin1StringView(what))) << name;
        };
        row("digit is inserted") << u"12"_s << 2 << noSelection << Keys{seven} << u"127"_s << 3;
        row("point is inserted") << u"12"_s << 2 << noSelection << Keys{point} << u"12."_s << 3;
        // The caret stands between 1 and 25. The comma goes in there as a point, giving 1.25, and
        // the caret moves from 1 to 2.
        row("comma becomes point at the caret")
            << u"125"_s << 1 << noSelection << Keys{comma} << u"1.25"_s << 2;
        // The selection starts at 1 and is 2 long, so it covers 23. The converted point takes its
        // place between 1 and 4, and the caret ends behind it at 2.
        row("comma replaces the selection") << u"1234"_s << 1 << 2 << Keys{comma} << u"1.4"_s << 2;
        row("digit replaces the selection") << u"1234"_s << 0 << 4 << Keys{seven} << u"7"_s << 1;
        row("backspace deletes before the caret")
            << u"123"_s << 2 << noSelection << Keys{backspace} << u"13"_s << 1;
        row("ctrl+h deletes like backspace")
            << u"123"_s << 2 << noSelection << Keys{control(Qt::Key_H, 8)} << u"13"_s << 1;
        row("backspace deletes the selection")
            << u"1234"_s << 1 << 2 << Keys{backspace} << u"14"_s << 1;
        row("delete deletes after the caret")
            << u"123"_s << 1 << noSelection << Keys{deleteKey} << u"13"_s << 1;
        row("enter inserts nothing") << u"12"_s << 2 << noSelection << Keys{enter} << u"12"_s << 2;
        row("keypad enter inserts nothing")
            << u"12"_s << 2 << noSelection << Keys{keypadEnter} << u"12"_s << 2;
        row("escape inserts nothing")
            << u"12"_s << 2 << noSelection << Keys{escape} << u"12"_s << 2;
        row("ctrl+v does not paste") << u"12"_s << 2 << noSelection << Keys{ctrlV} << u"12"_s << 2;
        // Selecting 2 characters from position 1 leaves the caret at 3. The dropped chord must
        // leave both the text and that caret alone.
        row("ctrl+x does not cut") << u"1234"_s << 1 << 2 << Keys{ctrlX} << u"1234"_s << 3;
        // Ctrl+V is dropped as well, so the text alone cannot show whether Ctrl+C copied. The
        // clipboard comparison at the end of typedKeys() does: a copy would have left "12" there.
        // Left moves the caret from 2 to 1.
        row("ctrl+c then ctrl+v does not copy")
            << u"1234"_s << 0 << 2 << Keys{ctrlC, left, ctrlV} << u"1234"_s << 1;
        // The 7 reveals a hidden selection: had Ctrl+A selected everything, the digit would have
        // replaced it and left just "7".
        row("ctrl+a does not select all, typing inserts")
            << u"1234"_s << 2 << noSelection << Keys{ctrlA, seven} << u"12734"_s << 3;
        row("ctrl+z does not undo")
            << u"12"_s << 2 << noSelection << Keys{seven, ctrlZ} << u"127"_s << 3;
        // The clipboard text set by typedKeys() arrives unchanged, with its letters, minus and
        // comma. Its four characters move the caret from 2 to 6.
        row("shift+insert pastes around the filter")
            << u"12"_s << 2 << noSelection << Keys{shiftInsert} << u"12a,-б"_s << 6;
        row("latin letter is dropped")
            << u"12"_s << 1 << noSelection << Keys{latinE} << u"12"_s << 1;
        row("cyrillic letters are dropped")
            << u"12"_s << 1 << noSelection << Keys{cyrillicZhe, cyrillicBe} << u"12"_s << 1;
        row("space is dropped") << u"12"_s << 1 << noSelection << Keys{space} << u"12"_s << 1;
        row("characters beyond 16 bits are dropped")
            << u"12"_s << 1 << noSelection
            << Keys{emoji, linearBMinus, linearBOne, extensionBPoint, extensionGComma, tagDigitNine}
            << u"12"_s << 1;
        // A dropped character must not delete the selected 23 either. The caret stays at 3, the
        // end of the selection.
        row("character beyond 16 bits does not replace the selection")
            << u"1234"_s << 1 << 2 << Keys{linearBOne} << u"1234"_s << 3;
        // A chord with Ctrl or Alt types nothing, as the layouts deliver them: Ctrl+, in US,
        // Ctrl+Shift and the key right of Ю in Russian, Alt with a digit.
        row("ctrl+comma types nothing")
            << u"12"_s << 2 << noSelection << Keys{{Qt::Key_Comma, u","_s, Qt::ControlModifier}}
            << u"12"_s << 2;
        row("ctrl+shift+comma types nothing")
            << u"12"_s << 2 << noSelection
            << Keys{{Qt::Key_Comma, u","_s, Qt::ControlModifier | Qt::ShiftModifier}} << u"12"_s
            << 2;
        row("alt+digit types nothing")
            << u"12"_s << 2 << noSelection << Keys{{Qt::Key_5, u"5"_s, Qt::AltModifier}} << u"12"_s
            << 2;
        row("ctrl+alt+point types nothing")
            << u"12"_s << 2 << noSelection
            << Keys{{Qt::Key_Period, u"."_s, Qt::ControlModifier | Qt::AltModifier}} << u"12"_s
            << 2;
        row("ctrl+keypad digit types nothing")
            << u"12"_s << 2 << noSelection
            << Keys{{Qt::Key_1, u"1"_s, Qt::ControlModifier | Qt::KeypadModifier}} << u"12"_s << 2;
        // AltGr, which Qt reports as a group switch, is no chord.
        row("altgr digit goes through the filter")
            << u"12"_s << 2 << noSelection
            << Keys{{Qt::Key_1, u"1"_s, Qt::GroupSwitchModifier | Qt::KeypadModifier}} << u"121"_s
            << 3;
        row("altgr comma becomes point")
            << u"12"_s << 2 << noSelection << Keys{{Qt::Key_Comma, u","_s, Qt::GroupSwitchModifier}}
            << u"12."_s << 3;
        row("altgr letter is dropped")
            << u"12"_s << 2 << noSelection << Keys{{Qt::Key_At, u"@"_s, Qt::GroupSwitchModifier}}
            << u"12"_s << 2;
        // Where no layout has a Latin letter on H's key, Qt names it by its own letter.
        row("ctrl+cyrillic er in h's place deletes like backspace")
            << u"123"_s << 2 << noSelection
            << Keys{{Qt::Key(0x0420), u"р"_s, Qt::ControlModifier, hKeyCode}} << u"13"_s << 1;
        // The same letter and modifier one keycode further on. Only the key's place tells this row
        // from the one before, so a test for the letter alone would fail here.
        row("ctrl+cyrillic er elsewhere types nothing")
            << u"123"_s << 2 << noSelection
            << Keys{{Qt::Key(0x0420), u"р"_s, Qt::ControlModifier, hKeyCode + 1}} << u"123"_s << 2;
        // Here the key does carry a Latin letter, D, and that letter decides. Its place on the
        // keyboard must not turn Ctrl+D into backspace.
        row("ctrl+latin letter in h's place types nothing")
            << u"123"_s << 2 << noSelection
            << Keys{{Qt::Key_D, u"\x04"_s, Qt::ControlModifier, hKeyCode}} << u"123"_s << 2;
        row("alt+h deletes nothing") << u"123"_s << 2 << noSelection
                                     << Keys{{Qt::Key_H, u"h"_s, Qt::AltModifier}} << u"123"_s << 2;
        // The whole of "12" is one word, so the box ends up empty with the caret at 0. This Ctrl
        // chord is an editing key and not a typed character, so it is not dropped.
        row("ctrl+backspace deletes the word before the caret")
            << u"12"_s << 2 << noSelection
            << Keys{{Qt::Key_Backspace, u"\b"_s, Qt::ControlModifier}} << u""_s << 0;
        // Left takes the caret from 2 to 1, the zero goes in between 1 and 2, and the caret ends
        // at 2.
        row("arrow key moves the caret")
            << u"12"_s << 2 << noSelection << Keys{left, zero} << u"102"_s << 2;
    }
    QTest::newRow("Text1: minus is inserted")
        << u"Text1"_s << u"5"_s << 0 << noSelection << Keys{minus} << u"-5"_s << 1;
    // Home brings the caret to 0 and each minus moves it on by one. The box accepts a second
    // minus: it filters single characters and does not check that the whole is a number.
    QTest::newRow("Text1: minus after home, twice")
        << u"Text1"_s << u"5"_s << 1 << noSelection << Keys{home, minus, minus} << u"--5"_s << 2;
    QTest::newRow("Text1: minus anywhere")
        << u"Text1"_s << u"5"_s << 1 << noSelection << Keys{minus} << u"5-"_s << 2;
    QTest::newRow("Text2: minus is dropped")
        << u"Text2"_s << u"5"_s << 0 << noSelection << Keys{minus} << u"5"_s << 0;
    QTest::newRow("Text3: minus is dropped")
        << u"Text3"_s << u"5"_s << 0 << noSelection << Keys{minus} << u"5"_s << 0;
}

// Brings the box to the row's starting state, sends the keys through the window, then compares
// text, caret, focus and clipboard, so a key that has a side effect elsewhere fails the row too.
void InputBoxTest::typedKeys()
{
    QFETCH(QString, boxName);
    QFETCH(QString, before);
    QFETCH(int, caret);
    QFETCH(int, selectionLength);
    QFETCH(QList<KeyStroke>, keys);
    QFETCH(QString, after);
    QFETCH(int, caretAfter);

    // Holds characters that typing would drop or convert, so an unwanted paste shows in the box
    // and an unwanted copy or cut shows in the clipboard.
    QGuiApplication::clipboard()->setText(u"a,-б"_s);
    QLineEdit *edit = box(boxName);
    QVERIFY(edit);
    // pressKey() is given the form, not the box, so the keys reach this box only while it has the
    // focus.
    edit->setFocus();
    // The text must be set before the caret or selection, because setText() moves the caret to the
    // end and clears the selection and the undo history.
    edit->setText(before);
    if (selectionLength == noSelection)
        edit->setCursorPosition(caret);
    else
        edit->setSelection(caret, selectionLength);

    // Enter and the clipboard keys must not reach the calculation either.
    ModalBoxWatch watch;
    for (const KeyStroke &key : keys)
        pressKey(m_form.get(), key);

    QCOMPARE(edit->text(), after);
    QCOMPARE(edit->cursorPosition(), caretAfter);
    QCOMPARE(QApplication::focusWidget(), edit);
    QVERIFY(watch.takeSeen().isEmpty());
    QCOMPARE(QGuiApplication::clipboard()->text(), u"a,-б"_s);
}

// Every row starts from a box that holds "9" with the caret behind it, so the accepted part of the
// committed text follows the 9. "-1,5ж" plus the emoji leaves "-1.5" in Text1, and "1.5" in Text2,
// which takes no minus.
void InputBoxTest::inputMethodTextIsFiltered_data()
{
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<QString>("committed");
    QTest::addColumn<QString>("after");

    // U+1F600, an emoji outside the basic plane, escaped: formatters disagree on its width.
    QTest::newRow("Text1 keeps digits, point and minus")
        << u"Text1"_s << u"-1,5ж\U0001F600"_s << u"9-1.5"_s;
    QTest::newRow("Text2 drops minus and letters")
        << u"Text2"_s << u"-1,5ж\U0001F600"_s << u"91.5"_s;
    QTest::newRow("Text3 drops a composed letter") << u"Text3"_s << u"щ"_s << u"9"_s;
    QTest::newRow("Text1 drops characters beyond 16 bits")
        << u"Text1"_s << u"\U0001002D\U00010031\U0002002E\U0003002C\U000E0039"_s << u"9"_s;
}

// Input methods are switched off for the box, yet an event sent to it directly still arrives. The
// test does this to show that committed text passes the same kind of filter as typed keys.
void InputBoxTest::inputMethodTextIsFiltered()
{
    QFETCH(QString, boxName);
    QFETCH(QString, committed);
    QFETCH(QString, after);

    QLineEdit *edit = box(boxName);
    QVERIFY(edit);
    QVERIFY(!edit->testAttribute(Qt::WA_InputMethodEnabled));
    edit->setFocus();
    edit->setText(u"9"_s);

    // First a composition in progress, with no commit. The second event ends it and commits the
    // row's text, so the composed letter must not appear in the result.
    QInputMethodEvent composing(u"щ"_s, {});
    QApplication::sendEvent(edit, &composing);
    QInputMethodEvent commit;
    commit.setCommitString(committed);
    QApplication::sendEvent(edit, &commit);

    QCOMPARE(edit->text(), after);
}

void InputBoxTest::keysBypassTheInputMethod_data()
{
    QTest::addColumn<QString>("boxName");

    QTest::newRow("Text1") << u"Text1"_s;
    QTest::newRow("Text2") << u"Text2"_s;
    QTest::newRow("Text3") << u"Text3"_s;
}

void InputBoxTest::keysBypassTheInputMethod()
{
    QFETCH(QString, boxName);

    QLineEdit *edit = box(boxName);
    QVERIFY(edit);
    edit->setFocus();
    // The query below goes to the application's focus object, so it must be this box for the
    // answer to mean anything.
    QCOMPARE(QGuiApplication::focusObject(), edit);

    // The question the platform's input method (ibus, fcitx) puts to the focus object before
    // it takes the keys for itself; a yes sends every key through its daemon.
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QApplication::sendEvent(QGuiApplication::focusObject(), &query);
    // Compares with an actual false. A query that nobody answered holds an invalid QVariant, which
    // would not pass.
    QCOMPARE(query.value(Qt::ImEnabled), QVariant(false));
}

// The menu's paste is not filtered: " -2e3" goes into Text2 behind the 1 with its space, minus and
// letter, all of which typing into that box would drop.
void InputBoxTest::contextMenuIsRussianAndPastesUnfiltered()
{
    QLineEdit *edit = box(u"Text2"_s);
    QVERIFY(edit);
    edit->setText(u"1"_s);
    QGuiApplication::clipboard()->setText(u" -2e3"_s);

    // The menu runs its own loop: read it and choose "Вставить" from inside that loop.
    QStringList entries;
    bool pasted = false;
    // Both timers must be started before the event is sent. The results are compared as soon as
    // sendEvent() returns, so this one has to fire while the menu is still open.
    QTimer::singleShot(0, edit, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        // Without a menu the list stays empty, and the comparison of the entries fails the test.
        if (menu == nullptr)
            return;
        for (QAction *action : menu->actions()) {
            if (action->isSeparator())
                continue;
            entries << action->text();
            // The ampersand marks the mnemonic and is part of the action's text. A disabled entry
            // is not triggered, so "pasted" then stays false.
            if (action->text() == u"В&ставить"_s && action->isEnabled()) {
                action->trigger();
                pasted = true;
            }
        }
        menu->close();
    });
    // Closes a popup still open after two seconds, so that the test fails on its comparisons
    // instead of hanging in the menu's loop.
    QTimer::singleShot(2000, edit, [] {
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    });
    const QPoint inside = edit->rect().center();
    QContextMenuEvent request(QContextMenuEvent::Mouse, inside, edit->mapToGlobal(inside));
    QApplication::sendEvent(edit, &request);

    // Russian throughout, and no shortcut hints for keys that the box drops.
    QCOMPARE(entries,
             (QStringList{u"&Отменить действие"_s, u"&Повторить действие"_s, u"&Вырезать"_s,
                          u"&Копировать"_s, u"В&ставить"_s, u"Удалить"_s, u"Выделить всё"_s}));
    QVERIFY(pasted);
    QCOMPARE(edit->text(), u"1 -2e3"_s);
}

void InputBoxTest::pasteOfAnyLengthStaysWhole_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : {"Text1", "Text2", "Text3"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void InputBoxTest::pasteOfAnyLengthStaysWhole()
{
    // The boxes have no length limit: a megabyte pasted from a log stays whole, and what the
    // calculation reads is the text the user sees.
    QFETCH(QString, name);
    QLineEdit *edit = box(name);
    QVERIFY(edit);
    // 3 + 1048576 = 1048579 characters, far beyond the 32767 at which a QLineEdit cuts its text by
    // default.
    const QString megabyte = u"12."_s + QString(1 << 20, u'5');
    QGuiApplication::clipboard()->setText(megabyte);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
    // The sizes are compared first because two numbers make a readable failure. The full
    // comparison below uses QVERIFY, which does not print the strings.
    QCOMPARE(edit->text().size(), megabyte.size());
    QVERIFY(edit->text() == megabyte);
}

TRIMVEL_UI_TEST_MAIN(InputBoxTest)
#include "inputbox_test.moc"
