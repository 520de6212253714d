#include "ui/accessibility.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/resultlabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>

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
// window is a window (a frame on AT-SPI), whose title Orca speaks on request; the author box an
// alert, as Qt's own message boxes are, because Orca introduces an alert with every label in it
// (a dialog only with labels of three words or more, and the author box's have two); and the
// result line a notification, which Orca speaks as it shows, where it speaks no change of a
// label that has no focus. Every other control keeps the role Qt gives it. The classes are named
// by their own meta-objects, so that a renamed class cannot silently lose its role.
QAccessibleInterface *accessibleRoleFactory(const QString &className, QObject *object)
{
    const auto is = [&className](const QMetaObject &metaObject) {
        return className == QLatin1String(metaObject.className());
    };
    auto *widget = qobject_cast<QWidget *>(object);
    if (widget == nullptr)
        return nullptr;
    if (is(Form1::staticMetaObject))
        return new QAccessibleWidget(widget, QAccessible::Window);
    if (is(Form2::staticMetaObject))
        return new QAccessibleWidget(widget, QAccessible::AlertMessage);
    if (is(ResultLabel::staticMetaObject))
        return new ResultAccessible(widget);
    return nullptr;
}

} // namespace

void installAccessibleRoles()
{
    QAccessible::installFactory(accessibleRoleFactory);
}
