// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#include "tests/stress/expectation.h"

#include "tests/support/uitest.h"

#include <QLineEdit>

#include <string_view>

using namespace Qt::StringLiterals;

const QStringList &warningTexts()
{
    static const QStringList texts = {
        QString::fromUtf8(trimvel::warnings::emptyField),
        QString::fromUtf8(trimvel::warnings::rangeOrder),
        QString::fromUtf8(trimvel::warnings::currentRange),
        QString::fromUtf8(trimvel::warnings::numberTooLarge),
    };
    return texts;
}

QString withInserted(const QLineEdit &box, const QString &inserted)
{
    QString text = box.text();
    qsizetype at = box.cursorPosition();
    if (box.hasSelectedText()) {
        at = box.selectionStart();
        text.remove(at, box.selectedText().size());
    }
    return text.insert(at, inserted);
}

QString withBackspace(const QLineEdit &box)
{
    QString text = box.text();
    if (box.hasSelectedText())
        return text.remove(box.selectionStart(), box.selectedText().size());
    const qsizetype at = box.cursorPosition();
    if (at == 0)
        return text;
    const bool pair =
        at >= 2 && text.at(at - 1).isLowSurrogate() && text.at(at - 2).isHighSurrogate();
    return text.remove(at - (pair ? 2 : 1), pair ? 2 : 1);
}

std::optional<QString> typingOutcome(const QLineEdit &box, bool signedBox, const KeyStroke &stroke)
{
    const Qt::KeyboardModifiers held = stroke.modifiers;
    const bool chord = held & (Qt::ControlModifier | Qt::AltModifier);
    // Keys that type no character keep their usual meaning, which is the box's own.
    if (stroke.text.isEmpty() || stroke.key == Qt::Key_Delete || stroke.key == Qt::Key_Tab ||
        stroke.key == Qt::Key_Backtab || (chord && stroke.key == Qt::Key_Backspace))
        return std::nullopt;
    // A key pressed with Ctrl or Alt types nothing; Ctrl+H deletes like Backspace.
    if (chord) {
        const bool controlH =
            stroke.key == Qt::Key_H && (held & Qt::ControlModifier) && !(held & Qt::AltModifier);
        return controlH ? withBackspace(box) : box.text();
    }
    // Backspace deletes; digits and "." go in, a "," goes in as ".", a "-" only into the minimum
    // box; anything else, a character beyond 16 bits among them, leaves the text as it was.
    const QString &typed = stroke.text;
    if (typed == u"\b"_s)
        return withBackspace(box);
    if (typed.size() != 1)
        return box.text();
    const char16_t character = typed.front().unicode();
    if ((character >= u'0' && character <= u'9') || character == u'.')
        return withInserted(box, typed);
    if (character == u',')
        return withInserted(box, u"."_s);
    if (character == u'-' && signedBox)
        return withInserted(box, typed);
    return box.text();
}

trimvel::CalculationOutcome coreOutcomeOfBoxTexts(const std::array<QLineEdit *, 3> &boxes,
                                                  const QByteArray &separator)
{
    const QByteArray min = boxes[0]->text().toUtf8();
    const QByteArray max = boxes[1]->text().toUtf8();
    const QByteArray current = boxes[2]->text().toUtf8();
    const auto view = [](const QByteArray &bytes) {
        return std::string_view(bytes.constData(), std::size_t(bytes.size()));
    };
    return trimvel::CalculateMeasuredValue(view(min), view(max), view(current), view(separator));
}
