// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#include "ui/undohistory.h"

#include <QLineEdit>

#include <algorithm>

namespace {

// The characters one change removed and inserted: every edit of a line replaces one stretch of
// its text, between what the old and the new text share at their start and at their end.
qsizetype editedBetween(const QString &before, const QString &after)
{
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype head = 0;
    while (head < shorter && before[head] == after[head])
        ++head;
    qsizetype tail = 0;
    while (tail < shorter - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    return (before.size() - head - tail) + (after.size() - head - tail);
}

} // namespace

UndoHistory::UndoHistory(QLineEdit *box) : QObject(box), m_box(box), m_text(box->text())
{
    connect(box, &QLineEdit::textChanged, this, &UndoHistory::textChanged);
}

void UndoHistory::textChanged(const QString &text)
{
    // Undo and redo count as edits too: the budget bounds the history from above.
    m_edited += editedBetween(m_text, text);
    m_text = text;
    // Redoing a deletion made with the caret at the start of its selection (Shift+Left, then
    // Delete) leaves QLineEdit a selection from before the first character: the next key typed
    // would land at the start and cut off the last character. The caret stays where the
    // deletion was, with nothing selected, as after the deletion itself.
    if (m_box->hasSelectedText() && m_box->selectionStart() < 0)
        m_box->deselect();
    if (m_edited > editedCharacters)
        restartHistory();
}

void UndoHistory::restartHistory()
{
    // Setting the text is the one way to empty QLineEdit's history; the caret and the selection
    // go back where they were, so the user sees no change.
    const int cursor = m_box->cursorPosition();
    const int selectionStart = m_box->selectionStart();
    const int selectionLength = m_box->selectionLength();
    m_edited = 0;
    m_box->setText(m_text);
    if (selectionStart < 0 || selectionLength <= 0)
        m_box->setCursorPosition(cursor);
    else if (cursor == selectionStart)
        m_box->setSelection(selectionStart + selectionLength, -selectionLength);
    else
        m_box->setSelection(selectionStart, selectionLength);
}
