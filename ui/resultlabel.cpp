// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#include "ui/resultlabel.h"
#include "ui/accessibility.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>

namespace {

// The texts Qt itself gives selectable text, so that qtbase_ru words them as everywhere else.
QString qtText(const char *text)
{
    return QCoreApplication::translate("QWidgetTextControl", text);
}

} // namespace

ResultLabel::ResultLabel(QWidget *parent) : QLabel(parent)
{
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Selectable text makes a label take the focus on a click; the result line never does.
    setFocusPolicy(Qt::NoFocus);
}

void ResultLabel::showResult(const QString &result)
{
    setText(result);
    tellScreenReaderOfResult(this);
}

void ResultLabel::contextMenuEvent(QContextMenuEvent *event)
{
    // Qt 6.4 gives a label a menu only over a link. This one names no shortcuts: the result
    // line never has the keyboard focus, so Ctrl+C would reach an input box, which drops it.
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction *copy = menu->addAction(qtText("&Copy"));
    copy->setEnabled(hasSelectedText());
    connect(copy, &QAction::triggered, this,
            [this] { QGuiApplication::clipboard()->setText(selectedText()); });
    menu->addSeparator();
    QAction *selectAll = menu->addAction(qtText("Select All"));
    selectAll->setEnabled(!text().isEmpty());
    connect(selectAll, &QAction::triggered, this, [this] {
        setSelection(0, int(text().size()));
        // As a selection by the mouse does, for a middle-click paste.
        QClipboard *clipboard = QGuiApplication::clipboard();
        if (clipboard->supportsSelection())
            clipboard->setText(selectedText(), QClipboard::Selection);
    });
    menu->popup(event->globalPos());
    event->accept();
}
