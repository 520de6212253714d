// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#include "ui/form2.h"

#include "ui/controls.h"

#include <QFocusEvent>
#include <QPushButton>

using namespace Qt::StringLiterals;

Form2::Form2(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"Form2"_s);
    setWindowTitle(u"Автор:"_s);
    setFont(interfaceFont());
    resize(twipsSize(3624, 2340));
    // Showing the box never asks the window system to activate it: present() asks, once, for a
    // hidden box as for one behind the main window. Left to show(), a hidden box would be asked
    // for twice on Wayland with Qt 6.8, which activates a window as it shows it, and once with
    // Qt 6.4, which does not.
    setAttribute(Qt::WA_ShowWithoutActivating);

    placeLabel(this, u"Label1"_s, u"Разработчики Тримвеля"_s, twipsRect(240, 960, 3132, 372));
    placeLabel(this, u"Label2"_s, u"Успешной работы!"_s, twipsRect(600, 240, 2292, 372));
    m_command1 = placeButton(this, u"Command1"_s, u"O`K"_s, twipsRect(1320, 1560, 852, 396));
    connect(m_command1, &QPushButton::clicked, this, &Form2::command1Click);
    m_command1->installEventFilter(this);
}

void Form2::present()
{
    // On Wayland a change of the focus makes Qt ask the compositor to activate a window: the
    // main window while the box is not yet active, and a compositor may grant that request
    // after the box's own. So the focus is placed before the box asks for itself, and only
    // when the button does not hold the box's focus already: F1 asks for the box alone.
    if (focusWidget() != m_command1)
        m_command1->setFocus();
    // A minimized box comes back as it was, not just raised behind its icon.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    // The box answers a key, F1, so its focus is keyboard focus and is drawn as such: a keyboard
    // user sees where Space will act. Qt marks this itself only for a focus that a key moves
    // inside an active window; showing the box clears the mark.
    setAttribute(Qt::WA_KeyboardFocusChange);
    // Qt after 6.8 (6.11) clears it once more when the focus comes with the window's activation
    // (any focus but Tab, Backtab and a shortcut), which follows this, so it is set again then.
    m_markFocusOnActivation = !isActiveWindow();
}

bool Form2::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_command1 && event->type() == QEvent::FocusIn && m_markFocusOnActivation) {
        m_markFocusOnActivation = false;
        // Before the button draws itself for its focus.
        if (static_cast<QFocusEvent *>(event)->reason() == Qt::ActiveWindowFocusReason)
            setAttribute(Qt::WA_KeyboardFocusChange);
    }
    return QWidget::eventFilter(watched, event);
}

void Form2::command1Click()
{
    hide();
}
