// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#include "tests/stress/hostiletext.h"

#include <array>

namespace {

QString fromCodes(std::initializer_list<char32_t> codes)
{
    QString text;
    for (char32_t code : codes) {
        if (code > 0xFFFF) {
            text += QChar(QChar::highSurrogate(code));
            text += QChar(QChar::lowSurrogate(code));
        } else {
            text += QChar(char16_t(code));
        }
    }
    return text;
}

} // namespace

HostileText::HostileText(std::mt19937_64 &random) : m_random(random) {}

HostileText::Payload HostileText::next()
{
    // A megabyte in a box costs the box a few tenths of a second per change (it lays out its
    // whole text), so they are one paste in 24: a few dozen in a run, not hundreds.
    switch (below(48)) {
    case 0:
        return nextMegabyte();
    case 1:
        return {QStringLiteral("1 MB of signs and points"), signsMegabyte()};
    default:
        return nextShort();
    }
}

HostileText::Payload HostileText::nextMegabyte()
{
    return {QStringLiteral("1 MB of digits"), digitsMegabyte()};
}

HostileText::Payload HostileText::nextShort()
{
    // One to four fragments side by side, so hostile characters also sit before, inside and
    // after a number.
    QString text;
    const quint64 parts = 1 + below(4);
    for (quint64 i = 0; i < parts; ++i)
        text += fragment();
    return {QStringLiteral("short hostile text"), text};
}

QString HostileText::fragment()
{
    static const auto fragments = std::to_array<QString>({
        // NUL characters
        fromCodes({0}),
        fromCodes({0, 0, 0}),
        fromCodes({'1', '2', 0}),
        fromCodes({0, '1', '2'}),
        fromCodes({'1', 0, '.', '5'}),
        // lone and reversed surrogates
        fromCodes({0xD800}),
        fromCodes({0xDFFF}),
        fromCodes({'1', '2', 0xDC00}),
        fromCodes({0xDBFF, '5'}),
        fromCodes({0xDC00, 0xD800}),
        // right-to-left and other direction marks
        fromCodes({0x200F}),
        fromCodes({0x200F, '1', '2', '.', '5'}),
        fromCodes({'1', '2', 0x202E, '3', '4'}),
        fromCodes({0x2067, '-', '5', 0x2069}),
        fromCodes({0x061C, '7'}),
        fromCodes({0x200E}),
        fromCodes({0x202B, 0x0661, 0x0662}),
        // Cyrillic
        QStringLiteral("двенадцать"),
        QStringLiteral("12,5 мА"),
        QStringLiteral("Ё"),
        QStringLiteral("мин"),
        QStringLiteral("Ѳ"),
        // blanks
        QStringLiteral(" "),
        QStringLiteral("   12"),
        QStringLiteral("\t"),
        fromCodes({0x00A0}),
        fromCodes({0x00A0, '5'}),
        fromCodes({0x3000}),
        fromCodes({0x2007, '8'}),
        QStringLiteral("\n12"),
        QStringLiteral("\r\n"),
        QString(),
        // numbers and near-numbers
        QStringLiteral("12.5"),
        QStringLiteral("0"),
        QStringLiteral("100"),
        QStringLiteral("4"),
        QStringLiteral("20"),
        QStringLiteral("-50"),
        QStringLiteral("-1e308"),
        QStringLiteral("1e309"),
        QStringLiteral("+5"),
        QStringLiteral(".5"),
        QStringLiteral("-.5"),
        QStringLiteral("1.2.3"),
        QStringLiteral("0x10"),
        QStringLiteral("  -7e1 "),
        QStringLiteral("99999999999999999999"),
        QStringLiteral("1e-400"),
        QStringLiteral("1,5"),
        QStringLiteral("--1"),
        QStringLiteral("4.0000000000000001"),
        // characters beyond 16 bits and look-alike digits
        fromCodes({0x1D7D9}),
        fromCodes({0x1F600}),
        fromCodes({0x1D7CF, 0x1D7D0}),
        fromCodes({0xFF11, 0xFF12}),
        fromCodes({0x0661, 0x0662, 0x066B, 0x0665}),
        fromCodes({0x2212, '5'}),
    });
    return fragments[below(fragments.size())];
}

QString HostileText::digitsMegabyte()
{
    // Sometimes led by a number that stays in range, so the megabyte is also read as digits
    // after the point of a valid value and not only as one that overflows.
    static const auto leads = std::to_array<QString>(
        {QString(), QStringLiteral("12."), QStringLiteral("0."), QStringLiteral("1")});
    QString text = leads[below(leads.size())];
    text.reserve(megabyte);
    while (text.size() < megabyte)
        text += QChar(char16_t(u'0' + below(10)));
    return text;
}

QString HostileText::signsMegabyte()
{
    static constexpr char16_t signs[] = u"-+.,-.-.+.,e0123456789";
    QString text;
    text.reserve(megabyte);
    while (text.size() < megabyte)
        text += QChar(signs[below(std::size(signs) - 1)]);
    return text;
}
