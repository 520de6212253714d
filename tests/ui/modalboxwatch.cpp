/*
 * Polls for the active modal message box on a timer, which keeps firing while exec() holds the
 * test in the box's own event loop. On first sight of a box, poll() records it, runs the callback
 * and clicks; later polls only count until the box goes away or is forced shut. takeSeen() then
 * hands over the list.
 */
#include "tests/ui/modalboxwatch.h"

#include <QAbstractButton>
#include <QApplication>

#include <utility>

namespace {

constexpr int pollMilliseconds = 10;
// A box still open this many polls after its button was clicked counts as stuck.
constexpr int stuckAfterPolls = 100;

} // namespace

ModalBoxWatch::ModalBoxWatch(QObject *parent) : QObject(parent)
{
    m_timer.setInterval(pollMilliseconds);
    QObject::connect(&m_timer, &QTimer::timeout, this, &ModalBoxWatch::poll);
    m_timer.start();
}

ModalBoxWatch::~ModalBoxWatch()
{
    takeSeen();
}

void ModalBoxWatch::poll()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (box == nullptr)
        return;
    // The QPointer clears when its box is destroyed, so a new box at the same address still counts
    // as new.
    if (box != m_closing) {
        record(box);
        if (m_whileOpen)
            m_whileOpen();
        m_closing = box;
        m_pollsSinceClose = 0;
        const QList<QAbstractButton *> buttons = box->buttons();
        if (buttons.isEmpty())
            box->reject();
        else
            buttons.front()->click();
        return;
    }
    // At 10 ms a poll, the 100th comes about one second after the click.
    if (++m_pollsSinceClose >= stuckAfterPolls) {
        m_stuck = true;
        box->done(QDialog::Rejected);
    }
}

void ModalBoxWatch::record(QMessageBox *box)
{
    SeenBox seen;
    seen.title = box->windowTitle();
    seen.text = box->text();
    seen.icon = box->icon();
    for (const QAbstractButton *button : box->buttons())
        seen.buttons << button->text();
    seen.modality = box->windowModality();
    m_seen << seen;
}

QList<SeenBox> ModalBoxWatch::takeSeen()
{
    // A box opened with show() instead of exec() never blocked the click: record it as well.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *box = qobject_cast<QMessageBox *>(widget);
        // A box that poll() is closing is already in the list.
        if (box != nullptr && box->isVisible() && box != m_closing) {
            record(box);
            box->hide();
        }
    }
    // Empties the list, so a second call returns only boxes seen since the first.
    return std::exchange(m_seen, {});
}
