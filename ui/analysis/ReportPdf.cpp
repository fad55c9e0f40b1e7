// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportPdf.h"

#include "WindowTexts.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextObjectInterface>
#include <QTextTable>

#include <optional>

namespace analysis_window {
namespace {

// The page: A4 with margins in millimetres, drawn at kDpi.
constexpr int kDpi = 300;
constexpr double kMarginMm = 17.0;
constexpr double kBottomMarginMm = 14.0;
// Font sizes in points.
constexpr double kBodyPt = 9.5;
constexpr double kTitlePt = 16.0;
constexpr double kSubtitlePt = 8.5;
constexpr double kHeadingPt = 12.5;
constexpr double kFooterPt = 8.0;
constexpr double kEndPt = 1.0;
// Space around headings, tables and charts, in points.
constexpr double kHeadingAbovePt = 12.0;
constexpr double kBlockAbovePt = 6.0;
constexpr double kCellPaddingPt = 3.0;
constexpr double kPairPaddingPt = 2.2;
constexpr double kRulePt = 0.75;
// The least room under a heading, in points, before its page's foot.
constexpr double kHeadingRoomPt = 70.0;
// The most rows of a table that moves to the next page whole rather than be
// cut (a longer one is cut, its header row repeated).
constexpr int kMostRowsKeptWhole = 16;
// The labels' share of a column of labels and values, alone or two side by
// side.
constexpr double kLabelShareAlone = 0.45;
constexpr double kLabelShareSideBySide = 0.62;

const QColor kRuleColour(0x99, 0x99, 0x99);
const QColor kLightRuleColour(0xdd, 0xdd, 0xdd);
const QColor kHeaderColour(0xee, 0xf1, 0xf5);
const QColor kMutedColour(0x44, 0x44, 0x44);

// The object type of a chart in the text, and the property holding its index.
constexpr int kChartObject = QTextFormat::UserObject + 1;
constexpr int kChartIndex = QTextFormat::UserProperty + 1;

// The text layout takes its lengths (margins, padding, borders) in pixels of
// a 96 dpi screen and scales them to the page's resolution.
double Points(double pt)
{
    return pt * 96.0 / 72.0;
}

// A length in points as pixels of the page.
double PagePixels(double pt)
{
    return pt * kDpi / 72.0;
}

// Draws a chart where the text holds its object: the view's scene rendered
// into the page, as wide as the text, its height in the view's proportion.
class ChartObject : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    ChartObject(const std::vector<std::unique_ptr<CChartView>>& charts, double width)
        : m_charts(charts), m_width(width)
    {}

    QSizeF intrinsicSize(QTextDocument*, int, const QTextFormat& format) override
    {
        const CChartView* view = View(format);
        if (view == nullptr)
            return {};
        return {m_width, m_width * view->height() / view->width()};
    }

    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int,
                    const QTextFormat& format) override
    {
        if (CChartView* view = View(format))
            view->render(painter, rect, view->rect());
    }

private:
    CChartView* View(const QTextFormat& format) const
    {
        const auto index = static_cast<std::size_t>(format.intProperty(kChartIndex));
        return index < m_charts.size() ? m_charts[index].get() : nullptr;
    }

    const std::vector<std::unique_ptr<CChartView>>& m_charts;
    double m_width;
};

QTextCharFormat Font(double pt, bool bold = false, const QColor& colour = Qt::black)
{
    QTextCharFormat format;
    format.setFontPointSize(pt);
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    format.setForeground(colour);
    return format;
}

QTextBlockFormat Spaced(double abovePt, double belowPt)
{
    QTextBlockFormat format;
    format.setTopMargin(Points(abovePt));
    format.setBottomMargin(Points(belowPt));
    return format;
}

void AddParagraph(QTextCursor& cursor, const QString& text, const QTextBlockFormat& block,
                  const QTextCharFormat& font)
{
    cursor.insertBlock(block, font);
    cursor.insertText(text, font);
}

QTextTableFormat TableFormat(bool ruled)
{
    QTextTableFormat format;
    format.setBorderCollapse(true);
    format.setBorder(ruled ? Points(kRulePt) : 0.0);
    format.setBorderBrush(kRuleColour);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setCellPadding(Points(kCellPaddingPt));
    format.setCellSpacing(0.0);
    // Space above, none below: a table that ends a page ends on it.
    format.setTopMargin(Points(kBlockAbovePt));
    return format;
}

void FillCell(QTextTable* table, int row, int column, const std::string& text, bool right,
              const QTextCharFormat& font)
{
    QTextCursor cell = table->cellAt(row, column).firstCursorPosition();
    QTextBlockFormat block;
    block.setAlignment(right ? Qt::AlignRight : Qt::AlignLeft);
    cell.setBlockFormat(block);
    cell.insertText(QString::fromStdString(text), font);
}

QTextTable* AddTable(QTextCursor& cursor, const report::Table& table)
{
    const auto columns = static_cast<int>(table.text.headers.size());
    const auto rows = static_cast<int>(table.text.rows.size()) + 1;
    if (columns == 0)
        return nullptr;
    QTextTableFormat format = TableFormat(true);
    format.setHeaderRowCount(1);
    QTextTable* grid = cursor.insertTable(rows, columns, format);
    const QTextCharFormat body = Font(kBodyPt);
    const QTextCharFormat header = Font(kBodyPt, true);
    for (int column = 0; column < columns; ++column) {
        grid->cellAt(0, column).setFormat([&] {
            QTextTableCellFormat cell;
            cell.setBackground(kHeaderColour);
            return cell;
        }());
        const bool right = table.numeric[static_cast<std::size_t>(column)];
        FillCell(grid, 0, column, table.text.headers[static_cast<std::size_t>(column)], right,
                 header);
    }
    for (int row = 1; row < rows; ++row) {
        const std::vector<std::string>& cells = table.text.rows[static_cast<std::size_t>(row - 1)];
        for (int column = 0; column < columns && column < static_cast<int>(cells.size()); ++column)
            FillCell(grid, row, column, cells[static_cast<std::size_t>(column)],
                     table.numeric[static_cast<std::size_t>(column)], body);
    }
    cursor.movePosition(QTextCursor::End);
    return grid;
}

// Labels and values in a column of pairs, or in two side by side (the first
// half of the rows on the left).
QTextTable* AddPairs(QTextCursor& cursor, const report::Pairs& pairs)
{
    if (pairs.rows.empty())
        return nullptr;
    const std::size_t sides = pairs.sideBySide ? 2 : 1;
    const std::size_t rows = (pairs.rows.size() + sides - 1) / sides;
    const double share = 100.0 / static_cast<double>(sides);
    const double labelShare = sides == 1 ? kLabelShareAlone : kLabelShareSideBySide;
    QVector<QTextLength> widths;
    for (std::size_t side = 0; side < sides; ++side)
        widths << QTextLength(QTextLength::PercentageLength, share * labelShare)
               << QTextLength(QTextLength::PercentageLength, share * (1.0 - labelShare));
    QTextTableFormat format = TableFormat(false);
    format.setCellPadding(Points(kPairPaddingPt));
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100.0));
    format.setColumnWidthConstraints(widths);
    QTextTable* grid =
        cursor.insertTable(static_cast<int>(rows), static_cast<int>(2 * sides), format);
    const QTextCharFormat label = Font(kBodyPt, false, kMutedColour);
    const QTextCharFormat value = Font(kBodyPt);
    QTextTableCellFormat ruled;
    ruled.setBottomBorder(Points(kRulePt));
    ruled.setBottomBorderBrush(kLightRuleColour);
    ruled.setBottomBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    for (std::size_t i = 0; i < pairs.rows.size(); ++i) {
        const auto row = static_cast<int>(i % rows);
        const auto column = static_cast<int>(2 * (i / rows));
        grid->cellAt(row, column).setFormat(ruled);
        grid->cellAt(row, column + 1).setFormat(ruled);
        FillCell(grid, row, column, pairs.rows[i].label, false, label);
        FillCell(grid, row, column + 1, pairs.rows[i].value, false, value);
    }
    cursor.movePosition(QTextCursor::End);
    return grid;
}

// What a page must not cut: a chart, or a table short enough to move whole.
// It moves with its section's heading when nothing of the section comes
// before it but paragraphs.
struct Whole
{
    QTextBlock block;            // a chart's block, or
    QTextTable* table = nullptr; // a table
    QTextBlock heading;
};

// The headings, each kept from the foot of its page, and the wholes.
struct Marks
{
    std::vector<QTextBlock> headings;
    std::vector<Whole> wholes;
};

// Marks what was just added to a section, when it must stay whole; heading
// is the section's while nothing but paragraphs came before.
void MarkWhole(Marks& marks, const QTextBlock& block, QTextTable* table, QTextBlock& heading)
{
    const bool whole = table == nullptr || table->rows() <= kMostRowsKeptWhole;
    if (whole)
        marks.wholes.push_back({block, table, heading});
    heading = QTextBlock();
}

void AddChart(QTextCursor& cursor, std::size_t index)
{
    QTextBlockFormat block = Spaced(kBlockAbovePt, 0.0);
    block.setAlignment(Qt::AlignHCenter);
    cursor.insertBlock(block);
    QTextCharFormat chart;
    chart.setObjectType(kChartObject);
    chart.setProperty(kChartIndex, static_cast<int>(index));
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), chart);
}

Marks Build(QTextDocument& document, const report::Document& content, std::size_t charts)
{
    Marks marks;
    QTextCursor cursor(&document);
    cursor.setBlockFormat(Spaced(0.0, 2.0));
    cursor.insertText(QString::fromStdString(content.title), Font(kTitlePt, true));
    AddParagraph(cursor, QString::fromStdString(content.subtitle), Spaced(0.0, 4.0),
                 Font(kSubtitlePt, false, kMutedColour));
    for (const report::Section& section : content.sections) {
        AddParagraph(cursor, QString::fromStdString(section.heading), Spaced(kHeadingAbovePt, 0.0),
                     Font(kHeadingPt, true));
        marks.headings.push_back(cursor.block());
        QTextBlock heading = cursor.block();
        for (const report::Block& block : section.blocks) {
            if (const auto* paragraph = std::get_if<report::Paragraph>(&block)) {
                AddParagraph(cursor, QString::fromStdString(paragraph->text),
                             Spaced(kBlockAbovePt, 0.0), Font(kBodyPt));
            } else if (const auto* pairs = std::get_if<report::Pairs>(&block)) {
                if (QTextTable* table = AddPairs(cursor, *pairs))
                    MarkWhole(marks, {}, table, heading);
            } else if (const auto* table = std::get_if<report::Table>(&block)) {
                if (QTextTable* grid = AddTable(cursor, *table))
                    MarkWhole(marks, {}, grid, heading);
            } else {
                for (std::size_t i = 0; i < charts; ++i) {
                    AddChart(cursor, i);
                    MarkWhole(marks, cursor.block(), nullptr, heading);
                }
            }
        }
    }
    // The empty block a document keeps after its last table takes no room
    // that could start a page of its own.
    cursor.setBlockFormat(Spaced(0.0, 0.0));
    cursor.setBlockCharFormat(Font(kEndPt));
    return marks;
}

// A block or a table that starts a new page.
struct Start
{
    QTextBlock block;
    QTextTable* table = nullptr;

    bool Breaks() const
    {
        const QTextFormat::PageBreakFlags policy = table != nullptr
                                                       ? table->format().pageBreakPolicy()
                                                       : block.blockFormat().pageBreakPolicy();
        return policy.testFlag(QTextFormat::PageBreak_AlwaysBefore);
    }

    void Break() const
    {
        if (table != nullptr) {
            QTextTableFormat format = table->format();
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            table->setFormat(format);
        } else {
            QTextBlockFormat format = block.blockFormat();
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            QTextCursor(block).setBlockFormat(format);
        }
    }
};

// Moves to the next page each whole the page would cut (with its heading
// when it leads its section) and each heading too near the foot of its page
// to have anything under it; one at a time, as each move lays out the rest
// anew.
void KeepTogether(QTextDocument& document, const Marks& marks)
{
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    const double pageHeight = document.pageSize().height();
    const auto pageOf = [pageHeight](double y) { return static_cast<int>(y / pageHeight); };
    const double headingRoom = PagePixels(kHeadingRoomPt);
    const auto firstToMove = [&]() -> std::optional<Start> {
        for (const Whole& whole : marks.wholes) {
            const QRectF box = whole.table != nullptr ? layout->frameBoundingRect(whole.table)
                                                      : layout->blockBoundingRect(whole.block);
            if (pageOf(box.top()) == pageOf(box.bottom() - 1.0))
                continue;
            if (whole.heading.isValid())
                return Start{whole.heading};
            return Start{whole.block, whole.table};
        }
        for (const QTextBlock& heading : marks.headings) {
            const QRectF box = layout->blockBoundingRect(heading);
            const double pageEnd = (pageOf(box.top()) + 1) * pageHeight;
            if (pageEnd - box.bottom() < headingRoom)
                return Start{heading};
        }
        return std::nullopt;
    };
    const std::size_t mostMoves = marks.wholes.size() + marks.headings.size();
    for (std::size_t move = 0; move < mostMoves; ++move) {
        const std::optional<Start> start = firstToMove();
        // One already on a page of its own is taller than a page: it stays.
        if (!start || start->Breaks())
            return;
        start->Break();
    }
}

} // namespace

QByteArray ReportPdf(const report::Document& content,
                     const std::vector<std::unique_ptr<CChartView>>& charts)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(kDpi);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(kMarginMm, kMarginMm, kMarginMm, kBottomMarginMm),
                                     QPageLayout::Millimeter));
    writer.setTitle(QString::fromStdString(content.title));
    writer.setCreator(Tr("Zeltarin"));

    const QRectF page = writer.pageLayout().paintRectPixels(kDpi);
    const QFont footerFont = [&] {
        QFont font;
        font.setPointSizeF(kFooterPt);
        return font;
    }();
    const double footerHeight = 2.5 * PagePixels(kFooterPt);

    QTextDocument document;
    document.documentLayout()->setPaintDevice(&writer);
    document.setDocumentMargin(0.0);
    QFont body;
    body.setPointSizeF(kBodyPt);
    document.setDefaultFont(body);
    document.setPageSize(QSizeF(page.width(), page.height() - footerHeight));
    ChartObject chartObject(charts, page.width());
    document.documentLayout()->registerHandler(kChartObject, &chartObject);
    KeepTogether(document, Build(document, content, charts.size()));

    const int pages = document.pageCount();
    const double bodyHeight = page.height() - footerHeight;
    QPainter painter(&writer);
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            writer.newPage();
        painter.save();
        painter.translate(0.0, -i * bodyHeight);
        const QRectF shown(0.0, i * bodyHeight, page.width(), bodyHeight);
        painter.setClipRect(shown);
        document.drawContents(&painter, shown);
        painter.restore();
        painter.setFont(footerFont);
        painter.setPen(kMutedColour);
        painter.drawText(QRectF(0.0, page.height() - footerHeight, page.width(), footerHeight),
                         Qt::AlignRight | Qt::AlignBottom,
                         Tr("Page %1 of %2").arg(i + 1).arg(pages));
    }
    painter.end();
    return bytes;
}

} // namespace analysis_window

#include "ReportPdf.moc"
#include "WindowTexts.h"
