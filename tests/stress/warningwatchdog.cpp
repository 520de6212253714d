#include "tests/stress/warningwatchdog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QWidget>

WarningWatchdog::WarningWatchdog(QObject *parent) : QObject(parent)
{
    // A zero interval fires on every turn of whichever loop runs, including the nested loop of
    // a modal box, and costs nothing while no loop runs.
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &WarningWatchdog::sweep);
    m_timer.start();
}

QList<WarningWatchdog::Box> WarningWatchdog::takeClosed()
{
    QList<Box> closed;
    closed.swap(m_closed);
    return closed;
}

void WarningWatchdog::sweep()
{
    ++m_heartbeats;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        auto *box = qobject_cast<QMessageBox *>(window);
        if (!box || !box->isVisible())
            continue;
        Box seen{box->windowTitle(), box->text(), {}};
        const QList<QAbstractButton *> buttons = box->buttons();
        for (const QAbstractButton *button : buttons)
            seen.buttons << button->text();
        m_closed << seen;
        if (buttons.isEmpty())
            box->reject();
        else
            buttons.front()->click();
    }
}
