// SPDX-License-Identifier: GPL-3.0-or-later
// What the analysis window says of a stock of measured parts, in Russian:
// why a stock file or a stock was refused (the same refusals as
// quadrature-calc's --stock), where its parts went and how many are left.
// Without widgets, so that the texts are tested as plain functions.
#pragma once

#include "FileRead.h"
#include "Parameters.h"
#include "PartsTable.h"
#include "Summary.h"
#include "polyphase/Placement.h"

#include <string>
#include <string_view>
#include <vector>

namespace analysis_window {

// "неизвестный вид детали (нужно R или C)" and the like.
std::string RussianStockProblem(analysis::StockProblem problem);

// Why a stock file was refused, as forms::Judge judged it: a file that cannot
// be read, or the line refused and why ("Строка 3: ...").
std::string RussianStockRefusal(const forms::Judgement& judgement);

// Why a file from outside could not be read, in Russian: "его нет", "нет
// прав на чтение", "это папка", "больше 2 МБ"; a rarer system reason in the
// system's own words.
std::string RussianReadFailure(const exports::ReadFailure& failure);

// "Запас не заполняет секцию 2: нужны 4 конденсатора от 5 до 20 нФ, подходящих
// в запасе осталось 3." Values with separator as the decimal point.
std::string RussianShortfall(const analysis::StockShortfall& shortfall, std::string_view separator);

// The placement as a table: a row per section and phase, its resistor's and
// its capacitor's designator, stock id and measured value (ohm, nF).
TextTable PlacementTableOf(const forms::PlacementRows& placement, std::string_view separator);

// The summary's rows of a placed stock: the minimum rejection the placed
// parts give and the parts left over.
std::vector<SummaryRow> PlacementSummaryRows(const forms::PlacementRows& placement,
                                             double minimumDb, std::string_view separator);

} // namespace analysis_window
