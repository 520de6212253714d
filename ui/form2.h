// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#pragma once

#include <QWidget>

class QPushButton;

/// The author box: the credit line, a greeting and a button that hides the box again. The main
/// window creates it on the first F1 and keeps it until the program ends.
class Form2 : public QWidget
{
    Q_OBJECT

  public:
    explicit Form2(QWidget *parent = nullptr);

    /// Shows the box, or brings the one already shown to the front, with the focus on its button.
    void present();

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void command1Click();

    QPushButton *m_command1;
    bool m_markFocusOnActivation = false;
};
