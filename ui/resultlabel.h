// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#pragma once

#include <QLabel>

/// The result line: a label that tells a screen reader when it shows a new result, and whose
/// text the mouse selects (into the X11 primary selection) and copies by its context menu,
/// while it still takes no focus and is no focus stop.
class ResultLabel : public QLabel
{
    Q_OBJECT

  public:
    explicit ResultLabel(QWidget *parent = nullptr);

    /// Shows a calculation's result and tells a screen reader that a new result has appeared.
    void showResult(const QString &result);

  protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
};
