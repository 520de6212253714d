#include "ui/resultlabel.h"

#include <QAccessible>

ResultLabel::ResultLabel(QWidget *parent) : QLabel(parent) {}

void ResultLabel::showResult(const QString &result)
{
    setText(result);
    // Orca speaks nothing of a change in a control that has no focus, but it does speak a
    // notification as it appears; Qt 6.4 has no announcement event, so the result line, a
    // notification on the accessibility bus, says that it has just shown a result. Without a
    // screen reader nothing is sent.
    if (QAccessible::isActive()) {
        QAccessibleEvent shown(this, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }
}
