// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#pragma once

#include <QWidget>

#include <memory>

class Form2;
class KeyFilteredLineEdit;
class ResultLabel;

/// The main window: the range ends and the loop current are typed into three filtered boxes,
/// "Рассчитать" shows the measured value or a warning, F1 opens the author box, and "Exit" or
/// the close box end the program.
class Form1 : public QWidget
{
    Q_OBJECT

  public:
    explicit Form1(QWidget *parent = nullptr);
    ~Form1() override;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

  private:
    void command1Click();
    void command2Click();
    void showAuthorBox();
    bool receivesKeyFirst(const QObject *watched) const;

    KeyFilteredLineEdit *m_text1;
    KeyFilteredLineEdit *m_text2;
    KeyFilteredLineEdit *m_text3;
    ResultLabel *m_label5;
    std::unique_ptr<Form2> m_authorBox;
};
