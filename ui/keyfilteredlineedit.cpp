// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#include "ui/keyfilteredlineedit.h"

#include "ui/undohistory.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>

#include <limits>
#include <memory>

namespace {

constexpr char16_t backspaceCode = 8;
constexpr char16_t deleteCode = 0x7f;
// The keycode of the key in H's place on the keyboard (X and Wayland number keys alike); a
// layout changes what a key types, never its keycode.
constexpr quint32 hKeyScanCode = 43;

// Qt gives a few keys a text that is no typed character: Delete reports DEL, and Tab and
// Shift+Tab report a tab although they move the focus. They keep their usual meaning, as do
// keys without any text (cursor keys, Home, End, F1).
bool typesNoCharacter(const QKeyEvent &event)
{
    const QString text = event.text();
    return text.isEmpty() || (text.size() == 1 && text.front() == QChar(deleteCode)) ||
           event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab;
}

// Qt names Ctrl+H's key by its Latin letter whenever one of the user's layouts has one there
// (US, or the Russian group of US and Russian); a layout with no Latin letters at all (Russian
// alone) leaves the key its own letter, and then the key in H's place is the one.
bool isKeyH(const QKeyEvent &event)
{
    if (event.key() == Qt::Key_H)
        return true;
    const bool latinLetter = event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z;
    return !latinLetter && event.nativeScanCode() == hKeyScanCode;
}

} // namespace

KeyFilteredLineEdit::KeyFilteredLineEdit(KeyFilter filter, QWidget *parent)
    : QLineEdit(parent), m_filter(filter)
{
    // Numbers need no composition: keys take the plain key path, where the filter sees each
    // one (inputMethodQuery answers the input method). Committed text, should any still
    // arrive, goes through inputMethodEvent and is filtered there.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    // A box takes text of any length, as pasted; QLineEdit would otherwise stop at 32,767.
    setMaxLength(std::numeric_limits<int>::max());
    // Text of any length must not mean an undo history of any length.
    new UndoHistory(this);
}

QVariant KeyFilteredLineEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // The input method asks this, not the widget attribute, whether to take the box's keys;
    // QLineEdit says yes whenever it is editable. A key sent to the input method daemon waits
    // on its answer: a hung or dead daemon loses the key, a slow one delays or doubles it.
    if (query == Qt::ImEnabled)
        return false;
    return QLineEdit::inputMethodQuery(query);
}

void KeyFilteredLineEdit::keyPressEvent(QKeyEvent *event)
{
    // Alt is a chord key; AltGr (ISO Level 3), which Qt reports as a group switch, is not: it is
    // how German and many other layouts type characters.
    const Qt::KeyboardModifiers chord =
        event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    // The Backspace key itself edits with any modifier, as Delete does: Ctrl+Backspace deletes
    // a word.
    if (typesNoCharacter(*event) || (chord && event->key() == Qt::Key_Backspace)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    QString typed = event->text();
    // A chord types nothing, whatever character the layout attaches to it; Ctrl+H is the one
    // that types a character, Backspace.
    if (chord)
        typed = chord == Qt::ControlModifier && isKeyH(*event) ? QString(QChar(backspaceCode))
                                                               : QString();
    const char16_t code = typed.size() == 1 ? typed.front().unicode() : 0;
    // QLineEdit deletes only for the Backspace key itself, not for another key typing code 8.
    const bool backspaceByOtherKey = code == backspaceCode && event->key() != Qt::Key_Backspace;
    if (typed.size() == 1 && m_filter(code) == code && !backspaceByOtherKey) {
        // Kept as typed: the box treats the key as it always does, so Backspace deletes the
        // selection or the character before the caret.
        QLineEdit::keyPressEvent(event);
        return;
    }
    typeFiltered(typed);
    event->accept();
}

void KeyFilteredLineEdit::inputMethodEvent(QInputMethodEvent *event)
{
    // A composition in progress is not shown; only committed characters count as typed.
    typeFiltered(event->commitString());
    event->accept();
}

void KeyFilteredLineEdit::typeFiltered(const QString &typed)
{
    for (const uint code : typed.toUcs4()) {
        // A character code is 16 bits wide; characters beyond that range are not typeable.
        if (code > 0xFFFF)
            continue;
        const char16_t kept = m_filter(static_cast<char16_t>(code));
        if (kept == 0)
            continue;
        if (kept == backspaceCode)
            backspace();
        else
            insert(QString(QChar(kept)));
    }
}

void KeyFilteredLineEdit::contextMenuEvent(QContextMenuEvent *event)
{
    // The standard menu names Ctrl+Z, Ctrl+V and the like beside its entries, but those keys
    // type control characters here, which the filter drops: the menu must not promise them.
    const std::unique_ptr<QMenu> menu(createStandardContextMenu());
    for (QAction *action : menu->actions()) {
        const QString text = action->text();
        const qsizetype tab = text.indexOf(u'\t');
        if (tab >= 0)
            action->setText(text.left(tab));
    }
    menu->exec(event->globalPos());
    event->accept();
}
