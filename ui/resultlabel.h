#pragma once

#include <QLabel>

/// The result line: a label that tells a screen reader when it shows a new result.
class ResultLabel : public QLabel
{
    Q_OBJECT

  public:
    explicit ResultLabel(QWidget *parent = nullptr);

    /// Shows a calculation's result and tells a screen reader that a new result has appeared.
    void showResult(const QString &result);
};
