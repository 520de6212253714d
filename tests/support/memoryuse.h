// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#pragma once

#include <QFile>
#include <QString>

/// A megabyte of digits: what a log or a datasheet may put on the clipboard.
inline QString megabyteOfDigits()
{
    QString text;
    text.reserve(1 << 20);
    while (text.size() < (1 << 20))
        text += QChar(char16_t(u'0' + text.size() % 10));
    return text;
}

/// The resident memory of this process in bytes, as the kernel counts it (VmRSS), or -1 where
/// it does not say.
inline qint64 residentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toLongLong() * 1024;
    }
    return -1;
}
