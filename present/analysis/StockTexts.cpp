// SPDX-License-Identifier: GPL-3.0-or-later
#include "StockTexts.h"

#include "DisplayNumbers.h"
#include "FileNumbers.h"

#include <cerrno>
#include <cmath>
#include <cstring>

namespace analysis_window {

namespace {

// The figures of a value range in a refusal, as quadrature-calc gives them.
constexpr int kRangeDigits = 4;
constexpr int kDbDecimals = 1;
// The left-over ids the summary names; more are counted.
constexpr std::size_t kListedLeftOver = 20;

// "3: r7, c12, c13": how many parts of the stock were left and their ids, the
// first kListedLeftOver of them and how many more.
std::string LeftOverText(const std::vector<std::string>& ids)
{
    std::string text = std::to_string(ids.size());
    for (std::size_t i = 0; i < ids.size() && i < kListedLeftOver; ++i)
        text += (i == 0 ? ": " : ", ") + ids[i];
    if (ids.size() > kListedLeftOver)
        text += " и ещё " + std::to_string(ids.size() - kListedLeftOver);
    return text;
}

} // namespace

std::string RussianStockProblem(analysis::StockProblem problem)
{
    switch (problem) {
    case analysis::StockProblem::Empty:
        return "файл пуст (нужен заголовок id,kind,value)";
    case analysis::StockProblem::NoHeader:
        return "нужен заголовок id,kind,value";
    case analysis::StockProblem::ColumnCount:
        return "нужны три столбца: id,kind,value";
    case analysis::StockProblem::BadId:
        return "номер детали пуст, длиннее " + std::to_string(analysis::kMaxStockIdLength) +
               " знаков или содержит знак, отличный от печатного ASCII, кавычку или обратную "
               "косую черту";
    case analysis::StockProblem::UnknownKind:
        return "неизвестный вид детали (нужно R или C)";
    case analysis::StockProblem::NotANumber:
        return "значение — не число";
    case analysis::StockProblem::NotPositive:
        return "значение не больше 0";
    case analysis::StockProblem::TooLarge:
        return "значение больше " + analysis::StockLimitText(analysis::kMaxStockOhm) + " Ом или " +
               analysis::StockLimitText(analysis::kMaxStockNanofarad) + " нФ";
    case analysis::StockProblem::TooSmall:
        return "значение слишком мало: меньше " +
               analysis::StockLimitText(analysis::kMinStockUnitValue) +
               " Ом или Ф, где число теряет точность";
    case analysis::StockProblem::DuplicateId:
        return "этот номер детали уже есть в строке выше";
    case analysis::StockProblem::LineTooLong:
        return "строка длиннее " + std::to_string(analysis::kMaxStockLineLength) + " знаков";
    case analysis::StockProblem::TooManyParts:
        return "больше " + std::to_string(analysis::kMaxStockParts) + " деталей";
    }
    return {};
}

std::string RussianStockRefusal(const forms::Judgement& judgement)
{
    if (judgement.problem == forms::Problem::Malformed)
        return "Файл запаса не принят. Строка " + std::to_string(judgement.stockError.line) + ": " +
               RussianStockProblem(judgement.stockError.problem) + ".";
    if (judgement.problem == forms::Problem::NotRegularFile)
        return "Файл запаса не прочитан: это не обычный файл (канал, устройство или папка не "
               "читаются).";
    return "Файл запаса не прочитан: " + RussianReadFailure(judgement.readFailure) + ".";
}

std::string RussianReadFailure(const exports::ReadFailure& failure)
{
    switch (failure.problem) {
    case exports::ReadProblem::System:
        switch (failure.error) {
        case ENOENT:
            return "его нет";
        case EACCES:
        case EPERM:
            return "нет прав на чтение";
        case ELOOP:
            return "петля символических ссылок";
        case ENOTDIR:
            return "одна из папок пути — не папка";
        default:
            return std::strerror(failure.error);
        }
    case exports::ReadProblem::Folder:
        return "это папка";
    case exports::ReadProblem::NotRegular:
        return "это не обычный файл (канал, устройство или папка не читаются)";
    case exports::ReadProblem::TooLarge:
        return "он больше " + exports::SizeText(failure.most, "МБ", "КиБ");
    }
    return {};
}

std::string RussianShortfall(const analysis::StockShortfall& shortfall, std::string_view separator)
{
    const bool resistor = shortfall.kind == analysis::StockKind::Resistor;
    const double wanted = resistor ? shortfall.wanted : exports::FaradToNanofarad(shortfall.wanted);
    const auto value = [&](double v) {
        return display::SignificantText(v, kRangeDigits, separator);
    };
    return "Запас не заполняет секцию " + std::to_string(shortfall.section) + ": нужны " +
           std::to_string(analysis::kPhases) + (resistor ? " резистора" : " конденсатора") +
           " от " + value(wanted / analysis::kPlacementValueFactor) + " до " +
           value(wanted * analysis::kPlacementValueFactor) + (resistor ? " Ом" : " нФ") +
           ", подходящих в запасе осталось " + std::to_string(shortfall.found) + ".";
}

TextTable PlacementTableOf(const forms::PlacementRows& placement, std::string_view separator)
{
    TextTable table;
    table.headers = {"Резистор",    "Номер в запасе", "Сопротивление, Ом",
                     "Конденсатор", "Номер в запасе", "Ёмкость, нФ"};
    std::vector<const forms::PlacedPart*> resistors;
    std::vector<const forms::PlacedPart*> capacitors;
    for (const forms::PlacedPart& part : placement.parts)
        (part.resistor ? resistors : capacitors).push_back(&part);
    for (std::size_t i = 0; i < resistors.size() && i < capacitors.size(); ++i) {
        const forms::PlacedPart& r = *resistors[i];
        const forms::PlacedPart& c = *capacitors[i];
        table.rows.push_back({r.designator, r.id, display::PartText(r.value, separator),
                              c.designator, c.id, display::PartText(c.value, separator)});
    }
    return table;
}

std::vector<SummaryRow> PlacementSummaryRows(const forms::PlacementRows& placement,
                                             double minimumDb, std::string_view separator)
{
    const std::string db =
        std::isfinite(minimumDb)
            ? display::CutText(minimumDb, kDbDecimals, display::Figure::MoreIsBetter, separator) +
                  " дБ"
            : std::string(display::kNoFigure);
    return {{"Подавление с деталями запаса", db},
            {"Деталей запаса осталось", LeftOverText(placement.leftOver)}};
}

} // namespace analysis_window
