#include "ui/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

// The result line as a notification, named by the result and described by what the number is,
// as a label would be.
class ResultAccessible : public QAccessibleWidget
{
  public:
    explicit ResultAccessible(QWidget *label) : QAccessibleWidget(label, QAccessible::Notification)
    {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<const QLabel *>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

// A plain top-level widget reaches the accessibility bus as a "filler", which Orca 43 takes for
// no window at all: it neither introduces it nor speaks its title on request. So the main
// window is a frame, whose title Orca speaks on request; the author box an alert, as Qt's own
// message boxes are, because Orca introduces an alert with every label in it (a dialog only with
// labels of three words or more, and the author box's have two); and the result line a
// notification, which Orca speaks as it shows, where it speaks no change of a label that has
// no focus. Every other control keeps the role Qt gives it.
QAccessibleInterface *accessibleRoleFactory(const QString &className, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (widget == nullptr)
        return nullptr;
    if (className == u"Form1"_s)
        return new QAccessibleWidget(widget, QAccessible::Window);
    if (className == u"Form2"_s)
        return new QAccessibleWidget(widget, QAccessible::AlertMessage);
    if (className == u"ResultLabel"_s)
        return new ResultAccessible(widget);
    return nullptr;
}

} // namespace

void installAccessibleRoles()
{
    QAccessible::installFactory(accessibleRoleFactory);
}
