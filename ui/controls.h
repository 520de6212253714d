// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#pragma once

#include <QRect>
#include <QSize>

class QFont;
class QLabel;
class QPushButton;
class QString;
class QWidget;

// Both windows are laid out in twips, 15 to a device-independent pixel, so Qt's high-DPI scaling
// keeps them in proportion.
constexpr int twipsToPixels(int twips)
{
    return (twips * 2 + 15) / 30;
}

constexpr QSize twipsSize(int width, int height)
{
    return {twipsToPixels(width), twipsToPixels(height)};
}

constexpr QRect twipsRect(int left, int top, int width, int height)
{
    return {twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height)};
}

/// Times New Roman 12 pt bold; fontconfig serves it as Liberation Serif, which has the same
/// metrics and Cyrillic letters.
QFont interfaceFont();

/// A plain-text label at a fixed place: text at its top left, no wrapping, cut off at its edges.
QLabel *placeLabel(QWidget *window, const QString &name, const QString &text, QRect geometry);

/// The same for a label of a kind of its own, already created inside its window.
QLabel *placeLabel(QLabel *label, const QString &name, const QString &text, QRect geometry);

/// A push button at a fixed place that Enter never clicks, even inside a dialog.
QPushButton *placeButton(QWidget *window, const QString &name, const QString &text, QRect geometry);
