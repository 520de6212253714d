#include "ui/notificationreading.h"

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
