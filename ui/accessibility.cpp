// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#include "ui/accessibility.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/notificationreading.h"
#include "ui/resultlabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPointer>
#include <QVersionNumber>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const CurrentReading *g_reading = nullptr;

// A text that a reader reads and nobody edits or selects, as content() gives it.
class ReadOnlyText : public QAccessibleTextInterface
{
  public:
    void selection(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override
    {
        return content().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(content().size()); }
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return QString();
    }

  protected:
    virtual QString content() const = 0;
};

// The text of the result line as a label inside it, "50 Измеряемый параметр", for Orca 43's
// braille line and notification history: both take a notification's text only from the labels
// inside it (by their text), and pass over a label that only repeats the notification's name.
// The label has no name, because Orca's speech says the names of a notification's labels in
// place of its description: the result is still spoken once, with what the number is. Orca 48
// reads the notification's name and description itself and adds the labels' texts to them, so
// for a screen reader that reads that way the line has no label inside: "50 50 Измеряемый
// параметр Измеряемый параметр" otherwise. No one shape reads once in both.
class ResultTextAccessible : public QAccessibleInterface, public ReadOnlyText
{
  public:
    explicit ResultTextAccessible(QLabel *label) : m_label(label) {}

    bool isValid() const override { return !m_label.isNull(); }
    QObject *object() const override { return nullptr; }
    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_label.data());
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    using ReadOnlyText::text;
    QString text(QAccessible::Text) const override { return QString(); }
    void setText(QAccessible::Text, const QString &) override {}
    // No area of its own: the result line draws the text, and Orca's flat review and mouse
    // review, which pass over an object of no size, read the line itself.
    QRect rect() const override { return QRect(); }
    QAccessible::Role role() const override { return QAccessible::StaticText; }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.invisible = m_label.isNull() || !m_label->isVisible();
        s.readOnly = true;
        return s;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return nullptr;
    }

  private:
    QString content() const override
    {
        if (m_label.isNull() || m_label->text().isEmpty())
            return QString();
        return m_label->text() + u' ' + m_label->accessibleDescription();
    }

    QPointer<QLabel> m_label;
};

// The result line as a notification, named by the result and described by what the number is,
// as a label would be, with its text as a label inside it while the reading calls for one. When
// the reading changes, the label inside comes or goes with an event of its own, which Qt's
// AT-SPI bridge sends on as children-changed, so that a screen reader drops or finds it.
class ResultAccessible : public QAccessibleWidget
{
  public:
    ResultAccessible(QWidget *label, const CurrentReading &reading)
        : QAccessibleWidget(label, QAccessible::Notification), m_reading(reading)
    {
        m_readingChanged = QObject::connect(&reading, &CurrentReading::changed, label,
                                            [this](NotificationReading) { labelCameOrWent(); });
        reading.need();
    }

    ~ResultAccessible() override
    {
        QObject::disconnect(m_readingChanged);
        if (m_textId != 0)
            QAccessible::deleteAccessibleInterface(m_textId);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<const QLabel *>(widget())->text();
        return QAccessibleWidget::text(t);
    }

    int childCount() const override { return hasTextLabel() ? 1 : 0; }

    QAccessibleInterface *child(int index) const override
    {
        if (index != 0 || !hasTextLabel())
            return nullptr;
        // The accessibility cache owns the label once it is registered; it lives as long as
        // the result line's own interface, or until the reading takes it away.
        if (m_textId == 0)
            m_textId = QAccessible::registerAccessibleInterface(
                new ResultTextAccessible(static_cast<QLabel *>(widget())));
        return QAccessible::accessibleInterface(m_textId);
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // No id is 0, so a text label not yet asked for is no child.
        return child != nullptr && hasTextLabel() &&
                       child == QAccessible::accessibleInterface(m_textId)
                   ? 0
                   : -1;
    }

  private:
    bool hasTextLabel() const { return m_reading.value() == NotificationReading::LabelsInside; }

    void labelCameOrWent()
    {
        if (hasTextLabel()) {
            QAccessibleEvent came(child(0), QAccessible::ObjectCreated);
            QAccessible::updateAccessibility(&came);
        } else if (m_textId != 0) {
            // Qt 6.11 says so itself as it deletes an interface that has no object; Qt 6.4 and
            // 6.8 do not. Said twice, a screen reader is told of one label going twice.
            if (QLibraryInfo::version() < QVersionNumber(6, 11)) {
                QAccessibleEvent went(QAccessible::accessibleInterface(m_textId),
                                      QAccessible::ObjectDestroyed);
                QAccessible::updateAccessibility(&went);
            }
            QAccessible::deleteAccessibleInterface(m_textId);
            m_textId = 0;
        }
    }

    const CurrentReading &m_reading;
    QMetaObject::Connection m_readingChanged;
    mutable QAccessible::Id m_textId = 0;
};

// The author box and the warning boxes as alerts whose text is their labels' texts, top to
// bottom. Orca 43 reads an alert's labels of any length, and its description as well; Orca 48
// and 51 read an alert's description, or else its text, or else only its labels of three words
// or more (and the greeting and the credit line have two), and Orca 51 passes over a label that
// takes the focus, as a warning's message does, selectable by the mouse. A warning is described
// by its message, as a native alert is, for a screen reader that reads the way Orca 48 and 51
// do: they read the description in place of the text, and put it on the braille line with the
// alert's name, where no text or label goes. Orca 43 brailles an alert by its name alone and
// would say the message twice, so for it the warning has no description. The author box has
// none either way.
class AlertAccessible : public QAccessibleWidget, public ReadOnlyText
{
  public:
    AlertAccessible(QWidget *box, const CurrentReading &reading, bool describedByText)
        : QAccessibleWidget(box, QAccessible::AlertMessage), m_reading(reading),
          m_describedByText(describedByText)
    {
        if (describedByText)
            reading.need();
    }

    using ReadOnlyText::text;
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Description && m_describedByText &&
            widget()->accessibleDescription().isEmpty() &&
            m_reading.value() == NotificationReading::OwnNameAndLabels)
            return content();
        return QAccessibleWidget::text(t);
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

  private:
    QString content() const override
    {
        QList<QLabel *> labels = widget()->findChildren<QLabel *>(Qt::FindDirectChildrenOnly);
        std::stable_sort(labels.begin(), labels.end(), [](const QLabel *a, const QLabel *b) {
            return a->geometry().top() < b->geometry().top();
        });
        QStringList texts;
        // A warning's icon is a label with a picture and no text.
        for (const QLabel *label : labels)
            if (!label->isHidden() && !label->text().isEmpty())
                texts << label->text();
        return texts.join(u' ');
    }

    const CurrentReading &m_reading;
    const bool m_describedByText;
};

// A plain top-level widget reaches the accessibility bus as a "filler", which Orca 43 takes for
// no window at all: it neither introduces it nor speaks its title on request. So the main
// window is a window (a frame on AT-SPI), whose title Orca speaks on request; the author box an
// alert, as Qt's own message boxes are, because Orca introduces an alert with every label in it
// (a dialog only with labels of three words or more, and the author box's have two), and a
// warning box stays the alert Qt makes it, both with their labels as their text; and the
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
        return new AlertAccessible(widget, *g_reading, false);
    if (is(QMessageBox::staticMetaObject))
        return new AlertAccessible(widget, *g_reading, true);
    if (is(ResultLabel::staticMetaObject))
        return new ResultAccessible(widget, *g_reading);
    return nullptr;
}

} // namespace

void installAccessibleRoles(const CurrentReading &reading)
{
    // The factory once: Qt asks every factory installed, for every object.
    if (g_reading == nullptr)
        QAccessible::installFactory(accessibleRoleFactory);
    g_reading = &reading;
}

void tellScreenReaderOfResult(QLabel *resultLine)
{
    if (!QAccessible::isActive())
        return;
#if defined(Q_OS_WIN) && QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Windows' screen readers speak a UI Automation notification, which Qt raises for an
    // announcement; a label that changes without the focus they leave unsaid. Polite: it waits
    // for what the reader is saying, as a result the user asked for may.
    QString message = resultLine->text();
    if (!resultLine->accessibleDescription().isEmpty())
        message += u' ' + resultLine->accessibleDescription();
    QAccessibleAnnouncementEvent announced(resultLine, message);
    announced.setPoliteness(QAccessible::AnnouncementPoliteness::Polite);
    QAccessible::updateAccessibility(&announced);
#else
    // Orca speaks nothing of a change in a control that has no focus, but it does speak a
    // notification as it appears, whatever its version (those that also hear announcements
    // would hear an announcement beside it twice): the result line, a notification on the
    // accessibility bus, says that it has just shown a result.
    QAccessibleEvent shown(resultLine, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
#endif
}
