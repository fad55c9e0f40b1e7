// SPDX-License-Identifier: GPL-3.0-or-later
// The report's content, once for both of its files: headed sections of
// label-value rows, tables, paragraphs, and the place of the window's charts,
// every text in Russian and every number as the window shows it. The HTML
// and PDF writers lay the same content out each in their own way. Standard
// C++ only.
#pragma once

#include "PartsTable.h"
#include "ReportStudy.h"
#include "Summary.h"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace analysis_window::report {

struct Paragraph
{
    std::string text;
};

// Rows of a label and its value; with short values, two columns of them side
// by side (the first half of the rows on the left) where the page is wide.
struct Pairs
{
    std::vector<SummaryRow> rows;
    bool sideBySide = false;
};

// A table whose numeric columns (every cell a number, a sign or "—") are
// set to the right.
struct Table
{
    TextTable text;
    std::vector<bool> numeric; // a flag per column
};

// The window's charts (ReportCharts.h), in their order.
struct Charts
{};

using Block = std::variant<Paragraph, Pairs, Table, Charts>;

struct Section
{
    std::string heading;
    std::vector<Block> blocks;
};

struct Document
{
    std::string title;
    std::string subtitle; // the design and its choices in one line
    std::vector<Section> sections;
};

// The document of a complete study (CompleteReportStudy), numbers with
// separator as the decimal point: "Расчёт" (band, sections, capacitor, the
// calculator's section frequencies and resistances), "Выбор анализа", "Итог",
// "Графики", "Детали по секциям", "Допуски и выход годных" (when either study
// ran) and "Спецификация (BOM)" (when the form has one).
Document ReportDocument(const ReportStudy& report, std::string_view separator);

// The table with its numeric columns marked.
Table TableOf(TextTable text);

} // namespace analysis_window::report
