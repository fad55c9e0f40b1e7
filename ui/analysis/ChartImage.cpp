// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChartImage.h"

#include "SvgText.h"

#include <QBuffer>
#include <QChartView>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include <algorithm>

namespace analysis_window {

namespace {

// Turns what a chart view shows into the bytes of a PNG or SVG file, with an optional subtitle in
// a strip below the chart. Both formats size the picture with PictureSize and paint it with Draw,
// and these take the strip from the same font and StripHeight, so the room reserved matches the
// room filled. Nothing is kept between calls: the size is the view's at the time of the call.
constexpr int kSubtitleMargin = 12; // pixels around the subtitle's text
constexpr int kSubtitleFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;

QFont SubtitleFont(const QChartView& view)
{
    QFont font = view.chart() != nullptr ? view.chart()->font() : view.font();
    font.setPointSizeF(font.pointSizeF() * 0.95);
    return font;
}

QRect TextRect(int width, int height)
{
    // A view narrower than its two margins still leaves a width of 1 for wrapping: 200 pixels give
    // 176, while 20 give 1 instead of -4.
    return {kSubtitleMargin, 0, std::max(1, width - 2 * kSubtitleMargin), height};
}

int StripHeight(const QFont& font, const QString& subtitle, int width)
{
    if (subtitle.isEmpty())
        return 0;
    const QFontMetrics metrics(font);
    // The rectangle's height of 0 does not limit the result: the width decides the wrapping and
    // the text decides the height. Wrapped text 30 pixels high makes a strip of 54.
    const QRect text = metrics.boundingRect(TextRect(width, 0), kSubtitleFlags, subtitle);
    return text.height() + 2 * kSubtitleMargin;
}

QSize PictureSize(const QChartView& view, const QString& subtitle)
{
    return view.size() + QSize(0, StripHeight(SubtitleFont(view), subtitle, view.width()));
}

// The chart, then the subtitle in the strip below it.
void Draw(QPainter& painter, QChartView& view, const QString& subtitle)
{
    view.render(&painter, QRectF(QPointF(0, 0), view.size()));
    if (subtitle.isEmpty())
        return;
    const QFont font = SubtitleFont(view);
    const int strip = StripHeight(font, subtitle, view.width());
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(TextRect(view.width(), strip).translated(0, view.height()), kSubtitleFlags,
                     subtitle);
}

QByteArray PngOf(QChartView& view, const QString& subtitle)
{
    QImage image(PictureSize(view, subtitle), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it is filled before anything is painted.
    image.fill(Qt::white);
    {
        // The painter has to end before the image is saved, hence the block.
        QPainter painter(&image);
        Draw(painter, view, subtitle);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray SvgOf(QChartView& view, const QString& subtitle)
{
    const QSize size = PictureSize(view, subtitle);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size);
    // With the view box equal to the size, one drawing unit is one pixel of the view.
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setTitle(view.chart() != nullptr ? view.chart()->title() : QString());
    generator.setDescription(subtitle);
    {
        // The generator writes the document to the buffer when painting ends, so bytes is complete
        // only after this block.
        QPainter painter(&generator);
        Draw(painter, view, subtitle);
    }
    return WholeSvgTexts(QString::fromUtf8(bytes)).toUtf8();
}

} // namespace

bool IsSvgPath(const QString& path)
{
    return path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive);
}

int SubtitleHeight(const QChartView& view, const QString& subtitle)
{
    return StripHeight(SubtitleFont(view), subtitle, view.width());
}

std::string ChartImage(QChartView& view, const QString& path, const QString& subtitle)
{
    return (IsSvgPath(path) ? SvgOf(view, subtitle) : PngOf(view, subtitle)).toStdString();
}

} // namespace analysis_window
