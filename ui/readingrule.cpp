// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#include "ui/readingrule.h"

#include <QSet>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// An event kind as category, name and detail, spelt alike whichever libatspi registered it:
// "Object:StateChanged:Focused" and "object:state-changed:focused" both become
// {"object", "statechanged", "focused"}. An empty name or detail stands for all of them.
struct EventKind {
    QString category;
    QString name;
    QString detail;
};

EventKind kindOf(const QString &event)
{
    const QStringList parts = event.split(u':');
    const auto part = [&parts](qsizetype i) { return parts.value(i).toLower().remove(u'-'); };
    return {part(0), part(1), part(2)};
}

// Whether a listener registered for `listened` hears events of kind `event`; an `event` with no
// detail stands for that event whatever its detail.
bool hears(const EventKind &listened, const EventKind &event)
{
    return listened.category == event.category &&
           (listened.name.isEmpty() || listened.name == event.name) &&
           (listened.detail.isEmpty() || event.detail.isEmpty() || listened.detail == event.detail);
}

} // namespace

// Known to hold for Orca 43 and Orca 48, the screen readers of Debian 12 and 13, each alone on
// the registry: both follow the focus ("Object:StateChanged:Focused"), Orca 48 also listens for
// "Object:Announcement:", and Orca 43 for neither announcements nor all object events. A client
// that listens for announcements but follows no focus (a logging tool, a test) reads no result
// line, so it does not count.
NotificationReading readingFromRegistry(const RegistryReply &reply, NotificationReading last)
{
    if (!reply)
        return last;
    const EventKind focus{u"object"_s, u"statechanged"_s, u"focused"_s};
    const EventKind legacyFocus{u"focus"_s, QString(), QString()};
    const EventKind announcement{u"object"_s, u"announcement"_s, QString()};
    QSet<QString> followFocus;
    QSet<QString> hearAnnouncements;
    for (const EventListener &listener : *reply) {
        const EventKind kind = kindOf(listener.event);
        if (hears(kind, focus) || hears(kind, legacyFocus))
            followFocus.insert(listener.busName);
        if (hears(kind, announcement))
            hearAnnouncements.insert(listener.busName);
    }
    return followFocus.intersects(hearAnnouncements) ? NotificationReading::OwnNameAndLabels
                                                     : NotificationReading::LabelsInside;
}
