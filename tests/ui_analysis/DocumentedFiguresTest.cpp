// SPDX-License-Identifier: GPL-3.0-or-later
// The figures the README and the manual quote are what the program shows for
// the inputs they state. Each row names a sentence of a document with the
// figure in it, and where the program shows that figure: the calculator's
// suppression, or a value of the analysis window's summary or parts table
// after the steps the document describes. A figure that changes in the
// program, or a sentence rewritten without it, fails its row.
#include "AnalysisWindow.h"
#include "DialogTestSupport.h"
#include "QuadratureNetwork.h"
#include "ResultTexts.h"
#include "WindowDriving.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTableWidget>
#include <QtTest>

#include <functional>
#include <memory>
#include <vector>

using namespace window_driving;

namespace {

// The README's walk from design to bench, and the manual's same example.
constexpr forms::DesignInput kBenchDesign{6, 200.0, 4000.0, 22.0};
constexpr int kMaxWaitMs = 120000;

QString Document(const char* name)
{
    QFile file(QStringLiteral(SOURCE_DIR "/") + QString::fromLatin1(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// The documents break sentences and table rows across lines; a quote is
// looked for with its blanks as any run of blanks, and none between tags.
QString Flattened(const QString& text)
{
    return text.simplified().replace(QStringLiteral("> <"), QStringLiteral("><"));
}

bool Quotes(const QString& document, const QString& sentence)
{
    return Flattened(document).contains(Flattened(sentence));
}

// The window on the bench design, after steps, with its runs finished.
std::unique_ptr<CAnalysisWindow> SettledWindow(const std::function<void(QWidget*)>& steps)
{
    auto window = std::make_unique<CAnalysisWindow>();
    if (steps)
        steps(window.get());
    window->FollowDesign(kBenchDesign);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()) ||
        !QTest::qWaitFor(
            [&] {
                return window->Stage() == analysis_window::ToleranceStage::Finished &&
                       !window->YieldRunning();
            },
            kMaxWaitMs))
        return nullptr;
    return window;
}

QString SummaryValue(const CAnalysisWindow& window, const std::string& labelStart)
{
    for (const analysis_window::SummaryRow& row : window.SummaryRows())
        if (row.label.rfind(labelStart, 0) == 0)
            return QString::fromStdString(row.value);
    return QStringLiteral("(no row \"%1\")").arg(QString::fromStdString(labelStart));
}

// The window's resistors, as the README lists them.
QString ResistorList(const CAnalysisWindow& window)
{
    const analysis_window::TextTable& parts = window.PartsTable();
    QStringList values;
    for (std::size_t column = 0; column < parts.headers.size(); ++column)
        if (parts.headers[column] == "Резистор, Ом")
            for (const auto& row : parts.rows)
                values << QString::fromStdString(row[column]);
    return values.join(QStringLiteral(", "));
}

struct Quote
{
    const char* document;
    const char* sentence; // %1: where the figure stands
    QString shown;        // the figure as the program shows it
};

void ExpectQuoted(const std::vector<Quote>& quotes)
{
    for (const Quote& quote : quotes) {
        const QString sentence = QString::fromUtf8(quote.sentence).arg(quote.shown);
        QVERIFY2(Quotes(Document(quote.document), sentence),
                 qPrintable(QStringLiteral("%1 does not say \"%2\" (the program shows %3)")
                                .arg(QString::fromLatin1(quote.document), sentence, quote.shown)));
    }
}

// "45,3 дБ" as the README writes it: "45,3".
QString Number(const QString& shown)
{
    return shown.section(QLatin1Char(' '), 0, 0);
}

} // namespace

class DocumentedFiguresTest : public QObject
{
    Q_OBJECT

private slots:
    void theWalkFromDesignToBench()
    {
        const auto window = SettledWindow({});
        QVERIFY(window != nullptr);
        const QString design = Number(SummaryValue(*window, "Подавление расчётной цепи"));
        const QString built = Number(SummaryValue(*window, "Подавление цепи из деталей"));
        const QString p50 = Number(SummaryValue(*window, "Медиана (p50)"));
        const QString p10 = Number(SummaryValue(*window, "10 % цепей хуже (p10)"));
        ExpectQuoted({
            {"README.md", "%1 dB for the ideal network", design},
            {"README.md", "one standard resistor per section (%1 Ω with 22 nF)",
             ResistorList(*window)},
            {"README.md", "network keeps %1 dB", built},
            {"README.md", "Monte Carlo: median %1 dB", p50},
            {"README.md", "one network in ten below %1 dB", p10},
            {"README.md", "yield %1 %",
             Number(SummaryValue(*window, "Выход годных (не меньше 40 дБ)"))},
            {"README.md", "shows that %1 sections would reach 40 dB on paper",
             SummaryValue(*window, "Наименьшее N без допусков")},
            {"res/help/index.html", "шесть секций дают %1 дБ", design},
            {"res/help/index.html", "медиана %1 дБ", p50},
            {"res/help/index.html", "p10 %1 дБ, с подобранными", p10},
            {"res/help/index.html", "дБ при %1 дБ у номинальной цепи", built},
        });
    }

    void sortedPartsInIdenticalSets()
    {
        const auto window = SettledWindow([](QWidget* panel) {
            Choose(panel, "matching", QStringLiteral("Резисторы и конденсаторы"));
            TypeInto(panel, "matchPct", QStringLiteral("0"));
        });
        QVERIFY(window != nullptr);
        const QString p50 = Number(SummaryValue(*window, "Медиана (p50)"));
        const QString p10 = Number(SummaryValue(*window, "10 % цепей хуже (p10)"));
        ExpectQuoted({
            {"README.md", "the median rises to %1 dB", p50},
            {"README.md", "and p10 to %1 dB (the same figures as `--matched`)", p10},
            {"res/help/index.html", "с подобранными — %1 дБ", p50},
            {"res/help/index.html", "и %1 дБ при", p10},
        });
    }

    // The manual's table of the calculator's suppression for 300–3000 Hz.
    void suppressionTableOfTheManual()
    {
        const QString manual = Document("res/help/index.html");
        QString row;
        for (const int sections : {1, 2, 3, 4, 5, 6, 8, 10}) {
            std::vector<double> freqs(static_cast<std::size_t>(sections));
            std::vector<double> resistances(freqs.size());
            CQuadratureNetwork network;
            const double suppression =
                network.Calculate(sections, 300.0, 3000.0, 22.0, freqs.data(), resistances.data());
            row += QStringLiteral("<td>%1</td>")
                       .arg(QString::fromStdString(FormatFixed(suppression, 1, ",")));
        }
        QVERIFY2(Quotes(manual, row), qPrintable(row));
    }
};

DIALOG_SUITE_MAIN(DocumentedFiguresTest)
#include "DocumentedFiguresTest.moc"
