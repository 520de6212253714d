// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#include "tests/support/modalboxwatch.h"

#include <QAbstractButton>
#include <QApplication>

#include <utility>

namespace {

constexpr qint64 stuckAfterMilliseconds = 1000;

SeenBox seenBox(const QMessageBox &box)
{
    SeenBox seen;
    seen.title = box.windowTitle();
    seen.text = box.text();
    seen.icon = box.icon();
    for (const QAbstractButton *button : box.buttons())
        seen.buttons << button->text();
    seen.modality = box.windowModality();
    return seen;
}

} // namespace

ModalBoxWatch::ModalBoxWatch(QObject *parent) : QObject(parent)
{
    // A zero interval fires on every turn of whichever loop runs, and costs nothing while none
    // runs: a stress run meets thousands of boxes and must not wait for any of them.
    m_timer.setInterval(0);
    QObject::connect(&m_timer, &QTimer::timeout, this, &ModalBoxWatch::sweep);
    m_timer.start();
}

ModalBoxWatch::~ModalBoxWatch()
{
    takeSeen();
}

void ModalBoxWatch::sweep()
{
    if (m_closing && !m_closing->isVisible())
        m_closing = nullptr;
    // Modal or not: a box opened with show() instead of exec() is met all the same.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        auto *box = qobject_cast<QMessageBox *>(window);
        if (box == nullptr || !box->isVisible())
            continue;
        if (box == m_closing) {
            if (m_sinceClick.elapsed() >= stuckAfterMilliseconds) {
                m_stuck = true;
                box->done(QDialog::Rejected);
            }
            continue;
        }
        m_seen << seenBox(*box);
        if (m_whileOpen)
            m_whileOpen();
        m_closing = box;
        m_sinceClick.start();
        const QList<QAbstractButton *> buttons = box->buttons();
        if (buttons.isEmpty())
            box->reject();
        else
            buttons.front()->click();
    }
}

QList<SeenBox> ModalBoxWatch::takeSeen()
{
    sweep();
    return std::exchange(m_seen, {});
}
