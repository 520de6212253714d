// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#include "ui/controls.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

// Makes the labels and buttons that both windows place by hand, in pixels already converted from
// twips; the parent window owns and deletes each control, so callers may ignore the returned
// pointer.
QFont interfaceFont()
{
    QFont font(u"Times New Roman"_s, 12);
    font.setBold(true);
    return font;
}

QLabel *placeLabel(QWidget *window, const QString &name, const QString &text, QRect geometry)
{
    return placeLabel(new QLabel(window), name, text, geometry);
}

QLabel *placeLabel(QLabel *label, const QString &name, const QString &text, QRect geometry)
{
    label->setText(text);
    label->setObjectName(name);
    // QLabel's default, AutoText, would render a text that looks like HTML as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(false);
    label->setGeometry(geometry);
    return label;
}

QPushButton *placeButton(QWidget *window, const QString &name, const QString &text, QRect geometry)
{
    auto *button = new QPushButton(text, window);
    button->setObjectName(name);
    // In a QDialog this defaults to true, and Enter could then click the button.
    button->setAutoDefault(false);
    button->setGeometry(geometry);
    return button;
}
