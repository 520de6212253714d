// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#include "ui/notificationreading.h"

// Keeps the reading and a one-way flag, and stores each before its signal goes out, so a slot that
// calls back sees the new state.
CurrentReading::CurrentReading(NotificationReading initial, QObject *parent)
    : QObject(parent), m_value(initial)
{}

void CurrentReading::set(NotificationReading reading)
{
    if (reading == m_value)
        return;
    m_value = reading;
    emit changed(reading);
}

void CurrentReading::need() const
{
    if (m_needed)
        return;
    m_needed = true;
    // needed() is not const, so this const method has to cast to emit it.
    emit const_cast<CurrentReading *>(this)->needed();
}
