// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChartImage.h"

#include <QBuffer>
#include <QChartView>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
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

QString SaveChartImage(QChartView& view, const QString& path)
{
    const QByteArray bytes = IsSvgPath(path) ? SvgOf(view) : PngOf(view);
    if (bytes.isEmpty())
        return QStringLiteral("рисунок не получился");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return file.errorString();
    return {};
}

} // namespace analysis_window
