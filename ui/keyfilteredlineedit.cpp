#include "ui/keyfilteredlineedit.h"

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

// Qt gives a few keys a text that is no typed character: Delete reports DEL, and Tab and
// Shift+Tab report a tab although they move the focus. They keep their usual meaning, as do
// keys without any text (cursor keys, Home, End, F1).
bool typesNoCharacter(const QKeyEvent &event)
{
    const QString text = event.text();
    return text.isEmpty() || (text.size() == 1 && text.front() == QChar(deleteCode)) ||
           event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab;
}

} // namespace

KeyFilteredLineEdit::KeyFilteredLineEdit(KeyFilter filter, QWidget *parent)
    : QLineEdit(parent), m_filter(filter)
{
    // Composed text still arrives through inputMethodEvent and is filtered there; switching
    // input methods off keeps typing on the plain key path where the filter sees each key.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    // A box takes text of any length, as pasted; QLineEdit would otherwise stop at 32,767.
    setMaxLength(std::numeric_limits<int>::max());
}

void KeyFilteredLineEdit::keyPressEvent(QKeyEvent *event)
{
    if (typesNoCharacter(*event)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QString typed = event->text();
    const char16_t code = typed.size() == 1 ? typed.front().unicode() : 0;
    // Ctrl+H types a Backspace too, but QLineEdit only deletes for the Backspace key itself.
    const bool backspaceByOtherKey = code == backspaceCode && event->key() != Qt::Key_Backspace;
    if (typed.size() == 1 && m_filter(code) == code && !backspaceByOtherKey) {
        // Kept as typed: the box treats the key as it always does, so Backspace deletes the
        // selection or the character before the caret, and Ctrl+Backspace a word.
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
