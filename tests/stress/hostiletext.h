// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

#include <cstdint>
#include <random>

/// Texts that a clipboard can bring into an input box although no keystroke could type them:
/// a megabyte of digits, a megabyte of signs and points, NUL characters, lone surrogates,
/// right-to-left marks, Cyrillic, blanks, characters beyond 16 bits, and the odd number among
/// them so that some pastes still calculate. Every choice comes from the caller's generator, so
/// a seed replays the same texts.
class HostileText
{
  public:
    struct Payload {
        QString kind; ///< what sort of text it is, for the failure report
        QString text;
    };

    /// A megabyte is 2^20 characters here.
    static constexpr qsizetype megabyte = qsizetype(1) << 20;

    explicit HostileText(std::mt19937_64 &random);

    /// One text for the clipboard; one in 24 is a megabyte long.
    Payload next();

    /// A short one, never more than a few dozen characters.
    Payload nextShort();

    /// A megabyte of digits.
    Payload nextMegabyte();

  private:
    quint64 below(quint64 bound) { return m_random() % bound; }
    QString fragment();
    QString digitsMegabyte();
    QString signsMegabyte();

    std::mt19937_64 &m_random;
};
