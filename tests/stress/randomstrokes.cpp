// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#include "tests/stress/randomstrokes.h"

// Turns random numbers into key strokes, one stroke a call, for a stress run to send to a window.
// Each method draws from the generator it was given by reference, picks a row of a table or a
// range of code points, then fills in the key, the text and the modifiers so that they agree. No
// state is kept between calls besides the generator, which must outlive this object. The number
// and order of the draws are part of what a seed replays: one more call of below() on a path
// shifts the choices that follow it.
RandomStrokes::RandomStrokes(std::mt19937_64 &random) : m_random(random) {}

KeyStroke RandomStrokes::typedCharacter(bool onButton)
{
    // Space is what clicks a focused button; give it a fair share there.
    if (onButton && below(4) == 0)
        return {Qt::Key_Space, QStringLiteral(" ")};

    // The bounds below are cumulative, so the gap between two of them is a percentage: digits take
    // 30, signs 18 (30 to 47), lone surrogates 2 (85 and 86), chords the last 6.
    const quint64 roll = below(100);
    char32_t code = 0;
    if (roll < 30) {
        code = U'0' + char32_t(below(10));
    } else if (roll < 48) {
        // The array holds a seventh element, the terminating NUL; below(6) keeps it out.
        static constexpr char16_t signs[] = u".,-+eE";
        code = signs[below(6)];
    } else if (roll < 58) {
        code = 0x20 + char32_t(below(0x5F)); // printable ASCII
    } else if (roll < 68) {
        code = 0x0400 + char32_t(below(0x60)); // Cyrillic
    } else if (roll < 78) {
        static constexpr char16_t odd[] = {0x00A0, 0x2212, 0x066B, 0x0660, 0x0665, 0xFF10, 0xFF19,
                                           0x200E, 0x200F, 0x202A, 0x202E, 0x2066, 0x2069, 0x061C,
                                           0x0301, 0x200B, 0xFEFF, 0x3000, 0x2007, 0xFFFD, 0x00B7};
        // One draw in three takes the wide range, which ends at 0xD7FE and so stays short of the
        // surrogates at 0xD800. The other two pick from the table.
        code =
            below(3) == 0 ? 0x00A1 + char32_t(below(0xD7FF - 0x00A1)) : odd[below(std::size(odd))];
    } else if (roll < 85) {
        static constexpr char32_t beyond[] = {0x1D7D9, 0x1F600, 0x10400, 0x20000, 0x1D7CE};
        // The largest sum is 0x10000 + 0xFFFFF = 0x10FFFF, the last code point of Unicode.
        code = below(2) == 0 ? 0x10000 + char32_t(below(0x100000)) : beyond[below(5)];
    } else if (roll < 87) {
        // A lone surrogate: no keyboard sends one, but the box must not trip over it either.
        return {Qt::Key_unknown, QString(QChar(char16_t(0xD800 + below(0x800))))};
    } else if (roll < 94) {
        // Control characters, as Ctrl with a letter types them.
        const char16_t letter = char16_t(below(26));
        // The text is the letter's place in the alphabet: letter 21 gives Key_V with the code 22,
        // which is Ctrl+V, so clipboard chords come from here too.
        return {Qt::Key(Qt::Key_A + letter), QString(QChar(char16_t(letter + 1))),
                Qt::ControlModifier};
    } else {
        // A number's character under a chord, as a layout may attach it to Ctrl or Alt (Ctrl+,
        // in US, Ctrl+Shift and the key right of Ю in Russian), or under AltGr, which is no
        // chord.
        static constexpr char16_t characters[] = u"0123456789.,-";
        static constexpr Qt::KeyboardModifiers held[] = {
            Qt::ControlModifier, Qt::AltModifier, Qt::ControlModifier | Qt::AltModifier,
            Qt::ControlModifier | Qt::ShiftModifier, Qt::GroupSwitchModifier};
        // The size counts the terminating NUL, hence the minus one.
        const QChar character{characters[below(std::size(characters) - 1)]};
        return {Qt::Key(character.unicode()), QString(character), held[below(std::size(held))]};
    }

    KeyStroke stroke;
    // Such a character takes two UTF-16 units, so it fits no single QChar and gets no key code.
    if (code > 0xFFFF) {
        stroke.text = QString::fromUcs4(&code, 1);
        stroke.key = Qt::Key_unknown;
    } else {
        const QChar character{char16_t(code)};
        stroke.text = QString(character);
        // Qt names letter keys by their capitals: "e" must go out as Key_E, and Shift alone tells
        // "E" from it.
        stroke.key = Qt::Key(character.toUpper().unicode());
        if (character.isUpper())
            stroke.modifiers |= Qt::ShiftModifier;
        // isDigit() accepts decimal digits of other scripts as well, so 0x0660 may also come from
        // the keypad.
        if (character.isDigit() && below(8) == 0)
            stroke.modifiers |= Qt::KeypadModifier;
    }
    return stroke;
}

KeyStroke RandomStrokes::editingKey()
{
    struct Key {
        Qt::Key key;
        const char16_t *text;
    };
    // Rows are drawn with equal odds, so a repeated key comes up twice as often. Delete stands
    // here once without text and once with DEL, so that both forms are met.
    static constexpr Key keys[] = {
        {Qt::Key_Backspace, u"\b"}, {Qt::Key_Backspace, u"\b"}, {Qt::Key_Delete, u""},
        {Qt::Key_Delete, u"\x7f"},  {Qt::Key_Left, u""},        {Qt::Key_Right, u""},
        {Qt::Key_Up, u""},          {Qt::Key_Down, u""},        {Qt::Key_Home, u""},
        {Qt::Key_End, u""},         {Qt::Key_PageUp, u""},      {Qt::Key_PageDown, u""},
        {Qt::Key_Return, u"\r"},    {Qt::Key_Enter, u"\r"},     {Qt::Key_Escape, u"\x1b"},
        {Qt::Key_Insert, u""},      {Qt::Key_Space, u" "},      {Qt::Key_Clear, u""},
    };
    const Key &key = keys[below(std::size(keys))];
    KeyStroke stroke{key.key, QString::fromUtf16(key.text)};
    if (below(3) == 0)
        stroke.modifiers = modifiers();
    // In Qt, Key_Enter is the keypad's key and Key_Return the main one. The flag is added after
    // the modifiers are drawn, because the assignment above would wipe it.
    if (stroke.key == Qt::Key_Enter)
        stroke.modifiers |= Qt::KeypadModifier;
    return stroke;
}

KeyStroke RandomStrokes::clipboardKey()
{
    // The text of a Ctrl chord is the control code of its letter, and Shift does not change it:
    // Ctrl+Z and Ctrl+Shift+Z both carry 0x1A, so only the modifiers tell them apart.
    static const KeyStroke keys[] = {
        {Qt::Key_A, QStringLiteral("\x01"), Qt::ControlModifier},
        {Qt::Key_C, QStringLiteral("\x03"), Qt::ControlModifier},
        {Qt::Key_X, QStringLiteral("\x18"), Qt::ControlModifier},
        {Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier},
        {Qt::Key_Z, QStringLiteral("\x1a"), Qt::ControlModifier},
        {Qt::Key_Y, QStringLiteral("\x19"), Qt::ControlModifier},
        {Qt::Key_Z, QStringLiteral("\x1a"), Qt::ControlModifier | Qt::ShiftModifier},
        {Qt::Key_Insert, {}, Qt::ShiftModifier},
        {Qt::Key_Insert, {}, Qt::ControlModifier},
        {Qt::Key_Delete, {}, Qt::ShiftModifier},
        {Qt::Key_Backspace, QStringLiteral("\b"), Qt::ControlModifier},
        {Qt::Key_Delete, {}, Qt::ControlModifier},
        {Qt::Key_Left, {}, Qt::ShiftModifier},
        {Qt::Key_Home, {}, Qt::ShiftModifier},
        {Qt::Key_End, {}, Qt::ShiftModifier},
    };
    return keys[below(std::size(keys))];
}

KeyStroke RandomStrokes::functionKeyF1()
{
    return {Qt::Key_F1, {}, modifiers()};
}

KeyStroke RandomStrokes::focusKey()
{
    if (below(3) == 0)
        return {Qt::Key_Backtab, {}, Qt::ShiftModifier};
    return {Qt::Key_Tab, QStringLiteral("\t")};
}

// A single draw supplies four independent bits, one per modifier: 5 is binary 0101 and gives Shift
// with Alt, 0 gives none.
Qt::KeyboardModifiers RandomStrokes::modifiers()
{
    Qt::KeyboardModifiers modifiers;
    const quint64 bits = below(16);
    if (bits & 1)
        modifiers |= Qt::ShiftModifier;
    if (bits & 2)
        modifiers |= Qt::ControlModifier;
    if (bits & 4)
        modifiers |= Qt::AltModifier;
    if (bits & 8)
        modifiers |= Qt::MetaModifier;
    return modifiers;
}
