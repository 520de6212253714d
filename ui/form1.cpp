// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#include "ui/form1.h"

#include "core/calculation.h"
#include "core/keyfilter.h"
#include "ui/controls.h"
#include "ui/form2.h"
#include "ui/keyfilteredlineedit.h"
#include "ui/resultlabel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// An input box is its label's buddy and carries the label's text as its name, so a screen
// reader announces what is to be typed.
KeyFilteredLineEdit *placeInputBox(QWidget *window, const QString &name,
                                   KeyFilteredLineEdit::KeyFilter filter, QRect geometry,
                                   QLabel *label)
{
    auto *box = new KeyFilteredLineEdit(filter, window);
    box->setObjectName(name);
    box->setGeometry(geometry);
    box->setAccessibleName(label->text());
    label->setBuddy(box);
    return box;
}

} // namespace

Form1::Form1(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"Form1"_s);
    setWindowTitle(u"Тримвель"_s);
    setFont(interfaceFont());
    resize(twipsSize(6684, 4116));

    // Created in tab index order, Label1 to Label6. The focus stops are stated below rather than
    // left to the order of creation.
    auto *label1 = placeLabel(this, u"Label1"_s, u"Минимальное измеряемое значение"_s,
                              twipsRect(240, 240, 4092, 252));
    m_text1 = placeInputBox(this, u"Text1"_s, trimvel::SignedNumericKeyFilter,
                            twipsRect(5160, 240, 1092, 288), label1);
    auto *label2 = placeLabel(this, u"Label2"_s, u"Максимальное измеряемое значение"_s,
                              twipsRect(240, 840, 4212, 252));
    m_text2 = placeInputBox(this, u"Text2"_s, trimvel::NumericKeyFilter,
                            twipsRect(5160, 840, 1092, 288), label2);
    auto *label3 = placeLabel(this, u"Label3"_s, u"Измеренная сила тока (мА)"_s,
                              twipsRect(240, 1320, 4332, 252));
    m_text3 = placeInputBox(this, u"Text3"_s, trimvel::NumericKeyFilter,
                            twipsRect(5160, 1320, 1092, 288), label3);
    auto *command1 =
        placeButton(this, u"Command1"_s, u"Рассчитать"_s, twipsRect(2400, 1920, 1812, 348));
    placeLabel(this, u"Label4"_s, u"Измеряемый параметр"_s, twipsRect(480, 2640, 3732, 252));
    m_label5 = new ResultLabel(this);
    placeLabel(m_label5, u"Label5"_s, QString(), twipsRect(5160, 2640, 1092, 252));
    // Its name is its caption, the result, as for every label; the description says what the
    // number is, and a screen reader speaks it after the result.
    m_label5->setAccessibleDescription(u"Измеряемый параметр"_s);
    auto *command2 = placeButton(this, u"Command2"_s, u"Exit"_s, twipsRect(2760, 3120, 972, 348));
    placeLabel(this, u"Label6"_s, u"© Тримвель, 2026"_s, twipsRect(2040, 3720, 2412, 252));

    setTabOrder(m_text1, m_text2);
    setTabOrder(m_text2, m_text3);
    setTabOrder(m_text3, command1);
    setTabOrder(command1, command2);
    m_text1->setFocus();

    connect(command1, &QPushButton::clicked, this, &Form1::command1Click);
    connect(command2, &QPushButton::clicked, this, &Form1::command2Click);

    // Key preview: the window sees every key pressed in it before the focused control does.
    installEventFilter(this);
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
}

// Defined here, not in the header, because the header knows Form2 only by name and
// std::unique_ptr must see the whole class to destroy the author box.
Form1::~Form1() = default;

bool Form1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && receivesKeyFirst(watched) &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1)
        showAuthorBox();
    // The key is never consumed: it goes on to the focused control as usual.
    return QWidget::eventFilter(watched, event);
}

// A key that the focused control leaves alone travels on to the window; it was previewed when
// the focused control received it, and only a key aimed at the window itself is new there.
// Previewed twice, one F1 would present the author box twice, and on Wayland ask the compositor
// twice to activate it.
bool Form1::receivesKeyFirst(const QObject *watched) const
{
    if (watched != this)
        return true;
    const QWidget *focused = QApplication::focusWidget();
    return focused == nullptr || focused == this || !isAncestorOf(focused);
}

void Form1::closeEvent(QCloseEvent *event)
{
    event->accept();
    // The program ends with its main window, even while the author box is still open.
    if (m_authorBox)
        m_authorBox->close();
    QCoreApplication::quit();
}

void Form1::command1Click()
{
    const trimvel::CalculationOutcome outcome = trimvel::CalculateMeasuredValue(
        m_text1->text().toStdString(), m_text2->text().toStdString(), m_text3->text().toStdString(),
        QLocale::system().decimalPoint().toStdString());
    const QString text = QString::fromStdString(outcome.text);
    if (outcome.kind == trimvel::OutcomeKind::Result) {
        m_label5->showResult(text);
        return;
    }
    QMessageBox box(QMessageBox::Warning, u"!"_s, text, QMessageBox::NoButton, this);
    box.addButton(u"ОК"_s, QMessageBox::AcceptRole);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

void Form1::command2Click()
{
    close();
}

void Form1::showAuthorBox()
{
    if (!m_authorBox)
        m_authorBox = std::make_unique<Form2>();
    m_authorBox->present();
}
