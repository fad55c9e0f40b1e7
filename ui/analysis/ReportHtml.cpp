// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportHtml.h"

#include "SvgText.h"
#include "WindowTexts.h"

#include <QBuffer>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgGenerator>

namespace analysis_window {
namespace {

// Printed as on screen: a column of text a page wide, tables ruled lightly,
// each chart the width of the column.
constexpr char kStyle[] = R"(
body { font-family: "DejaVu Sans", "Segoe UI", Arial, sans-serif; font-size: 10.5pt;
       color: #111; max-width: 60em; margin: 1.5em auto; padding: 0 1em; line-height: 1.35; }
h1 { font-size: 17pt; margin: 0 0 0.2em; }
p.subtitle { color: #444; margin: 0 0 1.2em; }
h2 { font-size: 13pt; margin: 1.4em 0 0.5em; padding-bottom: 0.15em;
     border-bottom: 1px solid #bbb; page-break-after: avoid; }
table { border-collapse: collapse; margin: 0.4em 0 0.8em; }
th, td { border: 1px solid #c8c8c8; padding: 0.2em 0.55em; vertical-align: top; }
th { background: #eef1f5; font-weight: 600; text-align: left; }
td.number { text-align: right; white-space: nowrap; }
table.pairs td { border: none; border-bottom: 1px solid #e4e4e4; }
table.pairs td:nth-child(odd) { color: #444; padding-right: 1.5em; }
table.pairs td:nth-child(3) { padding-left: 2.5em; }
figure { margin: 0.6em 0 1.2em; page-break-inside: avoid; }
figure svg { width: 100%; height: auto; display: block; }
@media print { body { margin: 0; max-width: none; } }
)";

// Takes the text as UTF-8 and replaces &, <, > and the double quote, so "R < 5" becomes "R &lt;
// 5". Text from the document goes through here before it joins the markup.
QString Escaped(const std::string& text)
{
    return QString::fromStdString(text).toHtmlEscaped();
}

// Builds the header row from the headers and then one table row for each text row, with every cell
// escaped.
QString TableHtml(const report::Table& table)
{
    QString html = QStringLiteral("<table>\n<thead><tr>");
    for (const std::string& header : table.text.headers)
        html += QStringLiteral("<th>") + Escaped(header) + QStringLiteral("</th>");
    html += QStringLiteral("</tr></thead>\n<tbody>\n");
    for (const std::vector<std::string>& row : table.text.rows) {
        html += QStringLiteral("<tr>");
        for (std::size_t column = 0; column < row.size(); ++column) {
            // The flags may be fewer than the cells of a row; a cell beyond them is set as
            // ordinary text instead of reading past the end.
            const bool numeric = column < table.numeric.size() && table.numeric[column];
            html += (numeric ? QStringLiteral("<td class=\"number\">") : QStringLiteral("<td>")) +
                    Escaped(row[column]) + QStringLiteral("</td>");
        }
        html += QStringLiteral("</tr>\n");
    }
    return html + QStringLiteral("</tbody>\n</table>\n");
}

// Gives two cells and leaves the row element to PairsHtml. The stylesheet counts on this order:
// odd cells are labels, and the third cell starts the right-hand side.
QString PairHtml(const SummaryRow& row)
{
    return QStringLiteral("<td>") + Escaped(row.label) + QStringLiteral("</td><td>") +
           Escaped(row.value) + QStringLiteral("</td>");
}

// A label and its value a row; side by side, the first half of the rows on
// the left and the rest on the right.
QString PairsHtml(const report::Pairs& pairs)
{
    const std::size_t sides = pairs.sideBySide ? 2 : 1;
    // Rounds up, so an odd count puts the extra row on the left. Five pairs side by side give (5 +
    // 2 - 1) / 2 = 3 rows: pairs 0 and 3, then 1 and 4, then 2 alone. No pairs give 0 rows, and
    // the loop is skipped.
    const std::size_t rows = (pairs.rows.size() + sides - 1) / sides;
    QString html = QStringLiteral("<table class=\"pairs\">\n");
    for (std::size_t row = 0; row < rows; ++row) {
        html += QStringLiteral("<tr>");
        // Steps down the list by the height of a side. With one side the step equals the whole
        // count, so each row gets a single pair.
        for (std::size_t i = row; i < pairs.rows.size(); i += rows)
            html += PairHtml(pairs.rows[i]);
        html += QStringLiteral("</tr>\n");
    }
    return html + QStringLiteral("</table>\n");
}

// The chart as an <svg> element of the page: the generator's drawing without
// its XML declaration and namespace declarations, which an HTML page's own
// <svg> needs none of.
QString ChartSvg(CChartView& view, int index)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(view.size());
    // The view box matches the view's own pixels, so the drawing still has its proportions once
    // width and height are taken out below.
    generator.setViewBox(QRect(QPoint(0, 0), view.size()));
    generator.setTitle(view.chart()->title());
    {
        // The painter has its own scope because the generator writes out the SVG when painting
        // ends; bytes must not be read before that.
        QPainter painter(&generator);
        view.render(&painter, QRectF(QPointF(0, 0), view.size()));
    }
    QString svg = WholeSvgTexts(QString::fromUtf8(bytes));
    svg.remove(0, svg.indexOf(QStringLiteral("<svg")));
    // Matches both the plain and the prefixed form, such as xmlns="…" and xmlns:xlink="…", with
    // the space before it. Being static, the expression is compiled once for all charts.
    static const QRegularExpression namespaces(QStringLiteral("\\s+xmlns(:\\w+)?=\"[^\"]*\""));
    svg.remove(namespaces);
    // The page sets the drawing's size; its view box keeps its shape.
    static const QRegularExpression size(QStringLiteral("<svg([^>]*?)\\s+width=\"[^\"]*\"\\s+"
                                                        "height=\"[^\"]*\""));
    // Puts back the attributes that stood before the width. The pattern starts at the svg tag, so
    // the widths and heights of shapes inside the drawing stay.
    svg.replace(size, QStringLiteral("<svg\\1"));
    // The drawings share the page's one space of ids: each its own prefix.
    const QString prefix = QStringLiteral("chart%1-").arg(index);
    // Ids and the references to them must change together, or fills and clips would point at
    // nothing. For chart 2, id="a" becomes id="chart2-a", url(#a) becomes url(#chart2-a) and
    // href="#a" becomes href="#chart2-a".
    static const QRegularExpression ids(QStringLiteral("\\bid=\"([^\"]+)\""));
    svg.replace(ids, QStringLiteral("id=\"") + prefix + QStringLiteral("\\1\""));
    svg.replace(QStringLiteral("url(#"), QStringLiteral("url(#") + prefix);
    svg.replace(QStringLiteral("href=\"#"), QStringLiteral("href=\"#") + prefix);
    return svg;
}

// Wraps each chart in a figure labelled with its title. Numbering starts at 1 on every call, so
// the id prefixes differ within one call but would repeat if a document held two Charts blocks.
QString ChartsHtml(const std::vector<std::unique_ptr<CChartView>>& charts)
{
    QString html;
    int index = 0;
    for (const std::unique_ptr<CChartView>& view : charts)
        html += QStringLiteral("<figure aria-label=\"") + view->chart()->title().toHtmlEscaped() +
                QStringLiteral("\">\n") + ChartSvg(*view, ++index) +
                QStringLiteral("\n</figure>\n");
    return html;
}

} // namespace

// Writes the page from top to bottom in the document's order. The charts come separately from the
// content and go in where a Charts block stands; without such a block they are left out.
QByteArray ReportHtml(const report::Document& document,
                      const std::vector<std::unique_ptr<CChartView>>& charts)
{
    // The page says the language it is written in, for its reader's tools.
    const QString language = FromText(catalogue::Info(catalogue::CurrentLanguage()).code);
    // The stylesheet goes in unescaped and is read as Latin-1, so it must keep to characters that
    // are the same in that encoding and must not contain a closing style tag.
    QString html = QStringLiteral("<!DOCTYPE html>\n<html lang=\"") + language +
                   QStringLiteral("\">\n<head>\n<meta charset=\"utf-8\">\n<title>") +
                   Escaped(document.title) + QStringLiteral("</title>\n<style>") +
                   QString::fromLatin1(kStyle) + QStringLiteral("</style>\n</head>\n<body>\n");
    html += QStringLiteral("<h1>") + Escaped(document.title) + QStringLiteral("</h1>\n");
    html += QStringLiteral("<p class=\"subtitle\">") + Escaped(document.subtitle) +
            QStringLiteral("</p>\n");
    for (const report::Section& section : document.sections) {
        html += QStringLiteral("<section>\n<h2>") + Escaped(section.heading) +
                QStringLiteral("</h2>\n");
        // The last branch takes whatever the three tests leave, which is now only Charts. A new
        // kind of Block needs its own test before it, or it would be drawn as the charts.
        for (const report::Block& block : section.blocks) {
            if (const auto* paragraph = std::get_if<report::Paragraph>(&block))
                html += QStringLiteral("<p>") + Escaped(paragraph->text) + QStringLiteral("</p>\n");
            else if (const auto* pairs = std::get_if<report::Pairs>(&block))
                html += PairsHtml(*pairs);
            else if (const auto* table = std::get_if<report::Table>(&block))
                html += TableHtml(*table);
            else
                html += ChartsHtml(charts);
        }
        html += QStringLiteral("</section>\n");
    }
    html += QStringLiteral("</body>\n</html>\n");
    // The bytes must be UTF-8 to agree with the charset declared in the head.
    return html.toUtf8();
}

} // namespace analysis_window
