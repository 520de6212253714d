// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#include "tests/support/memoryuse.h"
#include "tests/support/uitest.h"
#include "ui/form1.h"
#include "ui/qttranslation.h"
#include "ui/undohistory.h"

#include <QAction>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;

// The input boxes' undo: ordinary editing undoes as in any box, and a session of large pastes
// and deletions stays in bounded memory.
class UndoHistoryTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();

    void ordinaryEditingUndoes_data();
    void ordinaryEditingUndoes();
    void contextMenuUndoes();
    void largePasteKeepsTextAndCaret();
    void restartKeepsTheSelectionAndItsDirection_data();
    void restartKeepsTheSelectionAndItsDirection();
    void pasteAndDeleteRoundsStayInBoundedMemory();

  private:
    QLineEdit *box() const { return m_form->findChild<QLineEdit *>(u"Text1"_s); }
    void press(const KeyStroke &stroke) { pressKey(m_form.get(), stroke); }

    std::unique_ptr<Form1> m_form;
};

namespace {

const KeyStroke undoKey{Qt::Key_Backspace, u"\b"_s, Qt::AltModifier};
const KeyStroke redoKey{Qt::Key_Backspace, u"\b"_s, Qt::AltModifier | Qt::ShiftModifier};
const KeyStroke backspace{Qt::Key_Backspace, u"\b"_s};
const KeyStroke shiftInsert{Qt::Key_Insert, QString(), Qt::ShiftModifier};
const KeyStroke shiftHome{Qt::Key_Home, QString(), Qt::ShiftModifier};
const KeyStroke deleteKey{Qt::Key_Delete, u"\x7f"_s};
const KeyStroke left{Qt::Key_Left, QString()};
const KeyStroke shiftLeft{Qt::Key_Left, QString(), Qt::ShiftModifier};

KeyStroke typed(char16_t character)
{
    return {Qt::Key(character), QString(QChar(character))};
}

} // namespace

void UndoHistoryTest::initTestCase()
{
    ignoreOffscreenPlatformNotices();
    QVERIFY(installRussianQtTranslation(*qApp));
}

void UndoHistoryTest::init()
{
    m_form = std::make_unique<Form1>();
    QVERIFY(showActive(m_form.get()));
    box()->setFocus();
}

void UndoHistoryTest::cleanup()
{
    m_form.reset();
}

void UndoHistoryTest::ordinaryEditingUndoes_data()
{
    QTest::addColumn<QList<KeyStroke>>("keys");
    QTest::addColumn<QString>("after");

    // Alt+Backspace undoes and Alt+Shift+Backspace redoes, as in Qt's other text boxes; typing
    // is undone a run of characters at a time.
    using Keys = QList<KeyStroke>;
    QTest::newRow("typing is undone") << Keys{typed(u'1'), typed(u'2'), undoKey} << QString();
    QTest::newRow("a deletion is undone")
        << Keys{typed(u'1'), typed(u'2'), left, backspace, undoKey} << u"12"_s;
    QTest::newRow("a paste is undone, typing before it stays")
        << Keys{typed(u'1'), left, shiftInsert, undoKey} << u"1"_s;
    QTest::newRow("an undone paste is redone")
        << Keys{typed(u'1'), shiftInsert, undoKey, redoKey} << u"1-2,5e3"_s;
    QTest::newRow("a comma typed as a point is undone")
        << Keys{typed(u'7'), left, typed(u','), undoKey} << u"7"_s;
    // Qt's redo left a selection from before the text here: "4" went in at the start and cut
    // off the last character ("41").
    QTest::newRow("after a deletion is redone, typing goes in at the caret")
        << Keys{typed(u'1'), typed(u'2'), typed(u'3'), shiftLeft,
                deleteKey,   undoKey,     redoKey,     typed(u'4')}
        << u"124"_s;
}

void UndoHistoryTest::ordinaryEditingUndoes()
{
    QFETCH(QList<KeyStroke>, keys);
    QFETCH(QString, after);

    QGuiApplication::clipboard()->setText(u"-2,5e3"_s);
    for (const KeyStroke &key : keys)
        press(key);
    QCOMPARE(box()->text(), after);
}

void UndoHistoryTest::contextMenuUndoes()
{
    typeText(m_form.get(), u"12.5"_s);
    press(backspace);

    // The menu runs its own loop: choose "Отменить действие" from inside that loop.
    bool undone = false;
    QTimer::singleShot(0, box(), [&] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            for (QAction *action : menu->actions()) {
                if (action->text() == u"&Отменить действие"_s && action->isEnabled()) {
                    action->trigger();
                    undone = true;
                }
            }
            menu->close();
        }
    });
    QTimer::singleShot(2000, box(), [] {
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    });
    const QPoint inside = box()->rect().center();
    QContextMenuEvent request(QContextMenuEvent::Mouse, inside, box()->mapToGlobal(inside));
    QApplication::sendEvent(box(), &request);

    QVERIFY(undone);
    QCOMPARE(box()->text(), u"12.5"_s);
}

void UndoHistoryTest::largePasteKeepsTextAndCaret()
{
    // A megabyte is more than the history keeps: it lands whole, the caret after it, and only
    // its undo is given up.
    const QString megabyte = megabyteOfDigits();
    QGuiApplication::clipboard()->setText(megabyte);
    typeText(m_form.get(), u"1234"_s);
    box()->setCursorPosition(2);
    press(shiftInsert);

    QVERIFY(box()->text() == u"12"_s + megabyte + u"34"_s);
    QCOMPARE(box()->cursorPosition(), 2 + megabyte.size());
    QVERIFY(!box()->hasSelectedText());

    // The history starts again from there: the next edits undo as usual.
    press(typed(u'5'));
    press(undoKey);
    QVERIFY(box()->text() == u"12"_s + megabyte + u"34"_s);
}

void UndoHistoryTest::restartKeepsTheSelectionAndItsDirection_data()
{
    QTest::addColumn<bool>("caretAtStart");
    QTest::newRow("caret at the start of the selection") << true;
    QTest::newRow("caret at the end of the selection") << false;
}

void UndoHistoryTest::restartKeepsTheSelectionAndItsDirection()
{
    // Undoing the deletion of a selection selects the text again, the caret at the end where
    // it was. A stretch of a third of the budget pasted, deleted and brought back by undo
    // crosses the budget on the undo, so the history starts again with that selection up.
    QFETCH(bool, caretAtStart);
    const QString stretch(UndoHistory::editedCharacters / 3 + 1, u'7');
    QGuiApplication::clipboard()->setText(stretch);
    typeText(m_form.get(), u"12"_s);
    press(shiftInsert);
    typeText(m_form.get(), u"34"_s);
    const int start = 2;
    const int end = start + int(stretch.size());
    if (caretAtStart)
        box()->setSelection(end, -int(stretch.size()));
    else
        box()->setSelection(start, int(stretch.size()));
    QCOMPARE(box()->cursorPosition(), caretAtStart ? start : end);
    press(deleteKey);
    QCOMPARE(box()->text(), u"1234"_s);
    press(undoKey);

    QVERIFY(box()->text() == u"12"_s + stretch + u"34"_s);
    QCOMPARE(box()->selectionStart(), start);
    QCOMPARE(box()->selectionLength(), int(stretch.size()));
    QCOMPARE(box()->cursorPosition(), caretAtStart ? start : end);
    // The end opposite the caret stays put as the selection is extended.
    press(shiftLeft);
    QCOMPARE(box()->selectionStart(), caretAtStart ? start - 1 : start);
    QCOMPARE(box()->selectionLength(), int(stretch.size()) + (caretAtStart ? 1 : -1));
    // The history started again at the undo: nothing before it can be undone.
    press(undoKey);
    QVERIFY(box()->text() == u"12"_s + stretch + u"34"_s);
}

void UndoHistoryTest::pasteAndDeleteRoundsStayInBoundedMemory()
{
    // Paste a megabyte, select back to the start, delete it: the box ends empty every round,
    // so the process must end each round as large as the first one left it. QLineEdit's own
    // history would keep some 30 MB a round.
    const QString megabyte = megabyteOfDigits();
    QGuiApplication::clipboard()->setText(megabyte);
    const auto round = [this, &megabyte] {
        press(shiftInsert);
        QVERIFY(box()->text().size() == megabyte.size());
        press(shiftHome);
        press(deleteKey);
        QVERIFY(box()->text().isEmpty());
    };
    // The first rounds set what a box with a megabyte in it costs: the text, its layout, and
    // the history of one paste and one deletion, whose storage grows by doubling.
    round();
    round();
    const qint64 afterWarmUp = residentBytes();
    QVERIFY(afterWarmUp > 0);
    constexpr int rounds = 10;
    for (int i = 0; i < rounds; ++i)
        round();
    const qint64 grown = residentBytes() - afterWarmUp;
    const qint64 textBytes = megabyte.size() * qint64(sizeof(QChar));
    QVERIFY2(grown < 2 * textBytes,
             qPrintable(u"%1 rounds of a megabyte pasted and deleted grew the process by %2 KiB"_s
                            .arg(rounds)
                            .arg(grown / 1024)));
}

TRIMVEL_UI_TEST_MAIN(UndoHistoryTest)
#include "undohistory_test.moc"
