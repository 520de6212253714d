// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>
#include <QString>

class QLineEdit;

/// Looks after the undo history of a line edit: keeps it within a budget of edited characters,
/// and mends the selection that Qt's redo can leave behind.
///
/// QLineEdit keeps one undo record, some 16 bytes, for every character inserted or removed, and
/// forgets them only when its whole text is set; in a box without a length limit every megabyte
/// pasted and deleted would stay in memory for the rest of the session. Once the characters
/// edited since the history began exceed the budget, the history starts again from the text as
/// it stands: the edits before that point can no longer be undone, and nothing else changes.
/// The room QLineEdit once took for its largest history stays taken, so a box costs at most
/// about that much more than its text, however long the session.
class UndoHistory : public QObject
{
    Q_OBJECT

  public:
    /// Qt's own default length of a line: ordinary typing and pasting stay well inside it, so
    /// their undo works as in any box; a paste or deletion beyond it cannot be undone.
    static constexpr qsizetype editedCharacters = 32'768;

    explicit UndoHistory(QLineEdit *box);

  private:
    void textChanged(const QString &text);
    void restartHistory();

    QLineEdit *m_box;
    QString m_text;
    qsizetype m_edited = 0;
};
