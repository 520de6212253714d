// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#pragma once

#include <QLineEdit>

/// A single-line input box that hands every typed character to a keystroke filter before it
/// takes it, the way a native edit control's character event works: the filter's answer is
/// inserted at the caret (replacing a selection), or nothing is for 0. Keys that type no
/// character (Delete, Tab, cursor keys, F1) and pasting go around the filter. Keys never pass
/// through an input method, so a hung or dead input method daemon costs no key.
class KeyFilteredLineEdit : public QLineEdit
{
    Q_OBJECT

  public:
    using KeyFilter = char16_t (*)(char16_t code);

    explicit KeyFilteredLineEdit(KeyFilter filter, QWidget *parent = nullptr);

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

  protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

  private:
    void typeFiltered(const QString &typed);

    KeyFilter m_filter;
};
