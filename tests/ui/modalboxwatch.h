#pragma once

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>

/// A message box as the user met it.
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    Qt::WindowModality modality = Qt::NonModal;
};

/// Watches for message boxes while a test clicks: each box that opens is recorded and closed
/// through its first button, so a test reads the real box instead of hanging on it. A box that
/// will not close is forced shut and reported as stuck, and a box shown without being modal is
/// picked up by takeSeen().
class ModalBoxWatch : public QObject
{
  public:
    explicit ModalBoxWatch(QObject *parent = nullptr);
    ~ModalBoxWatch() override;

    /// Runs while each box is open, before the watch closes it.
    void setWhileOpen(std::function<void()> whileOpen) { m_whileOpen = std::move(whileOpen); }

    /// Every box seen so far, including any still shown, which is closed now.
    QList<SeenBox> takeSeen();

    /// Whether a box stayed open after its button was clicked.
    bool sawStuckBox() const { return m_stuck; }

  private:
    void poll();
    void record(QMessageBox *box);

    QTimer m_timer;
    QList<SeenBox> m_seen;
    QPointer<QMessageBox> m_closing;
    int m_pollsSinceClose = 0;
    bool m_stuck = false;
    std::function<void()> m_whileOpen;
};
