// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#pragma once

#include <QElapsedTimer>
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

/// Closes every message box on the turn of the event loop after it shows, in whichever loop
/// runs (the nested loop of a modal box included), through its first button as a user would,
/// and keeps what each box said: a test reads the real box instead of hanging on it. A box
/// still shown a second after its button was clicked is forced shut and reported as stuck.
class ModalBoxWatch : public QObject
{
  public:
    explicit ModalBoxWatch(QObject *parent = nullptr);
    ~ModalBoxWatch() override;

    /// Runs while each box is open, before the watch closes it.
    void setWhileOpen(std::function<void()> whileOpen) { m_whileOpen = std::move(whileOpen); }

    /// Every box seen since the last call, oldest first; a box still shown is closed now.
    QList<SeenBox> takeSeen();

    /// Whether a box stayed open after its button was clicked.
    bool sawStuckBox() const { return m_stuck; }

  private:
    void sweep();

    QTimer m_timer;
    QList<SeenBox> m_seen;
    QPointer<QMessageBox> m_closing;
    QElapsedTimer m_sinceClick;
    bool m_stuck = false;
    std::function<void()> m_whileOpen;
};
