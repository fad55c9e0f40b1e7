// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChartImage.h"

#include <QBuffer>
#include <QChartView>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

namespace analysis_window {

namespace {

QByteArray PngOf(QChartView& view)
{
    QImage image(view.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        view.render(&painter);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray SvgOf(QChartView& view)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(view.size());
    generator.setViewBox(QRect(QPoint(0, 0), view.size()));
    generator.setTitle(view.chart() != nullptr ? view.chart()->title() : QString());
    {
        QPainter painter(&generator);
        view.render(&painter);
    }
    return bytes;
}

} // namespace

bool IsSvgPath(const QString& path)
{
    return path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive);
}

std::string ChartImage(QChartView& view, const QString& path)
{
    return (IsSvgPath(path) ? SvgOf(view) : PngOf(view)).toStdString();
}

} // namespace analysis_window
