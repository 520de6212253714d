// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#pragma once

#include "ui/notificationreading.h"

#include <QList>
#include <QString>

#include <optional>

/// One entry of the accessibility registry's list of event listeners: a client, by its name on
/// the accessibility bus, and one kind of event it listens for, as its AT-SPI library spelt it
/// ("Object:StateChanged:Focused", "object:announcement", "Object:" for all object events).
struct EventListener {
    QString busName;
    QString event;
};

/// The registry's answer to "who listens for what": the list, or nothing when the registry did
/// not answer (a timeout, an error, no registry on the bus).
using RegistryReply = std::optional<QList<EventListener>>;

/// The reading the registry's reply tells of, given the reading held before it. The screen
/// reader is the client that follows the focus; it reads a notification's own name and
/// description when that same client also listens for announcements. A reply that did not come
/// keeps the reading held before.
NotificationReading readingFromRegistry(const RegistryReply &reply, NotificationReading last);
