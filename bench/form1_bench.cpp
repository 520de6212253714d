// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

// Time from a click on "Рассчитать" to the result in Label5, for box texts from ten characters
// to a megabyte, against the calculation alone on the same texts. Both must grow no faster than
// the text length: the fitted complexity is reported as O(N).
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include "core/calculation.h"
#include "ui/form1.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <random>
#include <string>

namespace {

// Three texts of `length` characters each that give a result: the range 1 to 100 and a
// current of 12, each followed by a long run of digits after the point.
std::array<QString, 3> longTexts(qsizetype length)
{
    std::mt19937 random(7);
    std::array<QString, 3> texts = {QStringLiteral("1."), QStringLiteral("100."),
                                    QStringLiteral("12.")};
    for (QString &text : texts) {
        text.reserve(length);
        while (text.size() < length)
            text += QChar(char16_t(u'0' + random() % 10));
    }
    return texts;
}

std::string utf8(const QString &text)
{
    return text.toStdString();
}

// The real main window with the three boxes filled in; the benchmark fails rather than times
// a box that cut its text short or texts that end in a warning box.
class FilledMainWindow
{
  public:
    FilledMainWindow(benchmark::State &state, qsizetype length)
    {
        m_form1.show();
        if (!QTest::qWaitForWindowExposed(&m_form1)) {
            state.SkipWithError("the main window is not shown");
            return;
        }
        m_calculate = m_form1.findChild<QPushButton *>(QStringLiteral("Command1"));
        m_result = m_form1.findChild<QLabel *>(QStringLiteral("Label5"));
        if (!m_calculate || !m_result) {
            state.SkipWithError("the main window lacks Command1 or Label5");
            return;
        }
        const std::array<QString, 3> texts = longTexts(length);
        for (int i = 0; i < 3; ++i) {
            auto *box = m_form1.findChild<QLineEdit *>(QStringLiteral("Text%1").arg(i + 1));
            if (!box) {
                state.SkipWithError("the main window lacks an input box");
                return;
            }
            box->setText(texts[i]);
            if (box->text().size() != length) {
                // The message is copied; the temporary may go.
                state.SkipWithError(QStringLiteral("%1 keeps %2 of %3 characters")
                                        .arg(box->objectName())
                                        .arg(box->text().size())
                                        .arg(length)
                                        .toStdString()
                                        .c_str());
                return;
            }
        }
        const trimvel::CalculationOutcome outcome =
            trimvel::CalculateMeasuredValue(utf8(texts[0]), utf8(texts[1]), utf8(texts[2]),
                                            QLocale::system().decimalPoint().toStdString());
        if (outcome.kind != trimvel::OutcomeKind::Result) {
            state.SkipWithError("the texts give a warning, not a result");
            return;
        }
        m_expected = QString::fromStdString(outcome.text);
        QCoreApplication::processEvents();
        m_ready = true;
    }

    bool ready() const { return m_ready; }

    void clickCalculate()
    {
        QTest::mouseClick(m_form1.windowHandle(), Qt::LeftButton, {},
                          m_calculate->mapTo(&m_form1, m_calculate->rect().center()));
    }

    QLabel &result() { return *m_result; }
    const QString &expected() const { return m_expected; }

  private:
    Form1 m_form1;
    QPushButton *m_calculate = nullptr;
    QLabel *m_result = nullptr;
    QString m_expected;
    bool m_ready = false;
};

void ClickToResult(benchmark::State &state)
{
    const auto length = qsizetype(state.range(0));
    FilledMainWindow window(state, length);
    if (!window.ready())
        return;
    for (auto _ : state) {
        // The result label is cleared and repainted off the clock, so each click has to
        // put the result there anew.
        state.PauseTiming();
        window.result().clear();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        window.clickCalculate();
    }
    if (window.result().text() != window.expected()) {
        state.SkipWithError("Label5 does not show the result");
        return;
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * 3 * state.range(0));
}

void CalculationAlone(benchmark::State &state)
{
    const std::array<QString, 3> texts = longTexts(qsizetype(state.range(0)));
    const std::array<std::string, 3> bytes = {utf8(texts[0]), utf8(texts[1]), utf8(texts[2])};
    const std::string separator = QLocale::system().decimalPoint().toStdString();
    for (auto _ : state) {
        auto outcome = trimvel::CalculateMeasuredValue(bytes[0], bytes[1], bytes[2], separator);
        benchmark::DoNotOptimize(outcome);
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * 3 * state.range(0));
}

void textLengths(benchmark::internal::Benchmark *benchmark)
{
    for (const int length : {10, 1'000, 10'000, 100'000, 1'000'000})
        benchmark->Arg(length);
    benchmark->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);
}

BENCHMARK(ClickToResult)->Apply(textLengths);
BENCHMARK(CalculationAlone)->Apply(textLengths);

} // namespace

int main(int argc, char *argv[])
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
