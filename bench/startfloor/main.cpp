// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

// The floor of the start-up benchmark: a bare Qt Widgets window with as many labels, boxes and
// buttons as the calculator's main window, in the same font, and nothing else. What the
// calculator needs beyond this to reach a painted window is its own cost.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Floor"));
    window.setFont(QFont(QStringLiteral("Times New Roman"), 12, QFont::Bold));
    window.resize(446, 274);

    struct Item {
        QString text;
        int left, top, width;
    };
    const Item labels[] = {
        {QStringLiteral("Минимальное измеряемое значение"), 16, 16, 280},
        {QStringLiteral("Максимальное измеряемое значение"), 16, 56, 280},
        {QStringLiteral("Измеренная сила тока (мА)"), 16, 88, 280},
        {QStringLiteral("Измеряемый параметр"), 32, 176, 250},
        {QString(), 344, 176, 73},
        {QStringLiteral("Строка внизу окна"), 136, 248, 161},
    };
    for (const Item &item : labels)
        (new QLabel(item.text, &window))->setGeometry(item.left, item.top, item.width, 17);
    for (const int top : {16, 56, 88})
        (new QLineEdit(&window))->setGeometry(344, top, 73, 19);
    (new QPushButton(QStringLiteral("Рассчитать"), &window))->setGeometry(160, 128, 121, 23);
    (new QPushButton(QStringLiteral("Exit"), &window))->setGeometry(184, 208, 65, 23);

    window.show();
    return app.exec();
}
