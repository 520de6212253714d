#include "tests/stress/expectation.h"

#include "core/keyfilter.h"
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
    const QString &text = stroke.text;
    const Qt::KeyboardModifiers chordKeys =
        stroke.modifiers & (Qt::ControlModifier | Qt::AltModifier);
    if (text.isEmpty() || text == u"\x7f"_s || stroke.key == Qt::Key_Tab ||
        stroke.key == Qt::Key_Backtab || (chordKeys && stroke.key == Qt::Key_Backspace))
        return std::nullopt;
    if (chordKeys) {
        const bool controlH = stroke.key == Qt::Key_H && chordKeys == Qt::ControlModifier;
        return controlH ? withBackspace(box) : box.text();
    }
    if (text.size() != 1)
        return box.text();
    const char16_t code = text.front().unicode();
    const char16_t kept =
        signedBox ? trimvel::SignedNumericKeyFilter(code) : trimvel::NumericKeyFilter(code);
    if (kept == 0)
        return box.text();
    if (kept == u'\b')
        return withBackspace(box);
    return withInserted(box, QString(QChar(kept)));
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
