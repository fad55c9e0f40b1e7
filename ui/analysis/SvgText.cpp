// SPDX-License-Identifier: GPL-3.0-or-later
#include "SvgText.h"

#include <QRegularExpression>

namespace analysis_window {
namespace {

// A piece as the generator writes it: its attributes before x, x, y, the
// attributes after y, and its text (escaped, so without '<').
const QRegularExpression& TextPiece()
{
    static const QRegularExpression piece(QString::fromLatin1(
        R"piece(<text([^>]*?)\sx="([^"]*)"\sy="([^"]*)"([^>]*)>([^<]*)</text>)piece"));
    return piece;
}

} // namespace

QString WholeSvgTexts(const QString& svg)
{
    static const QRegularExpression family(QString::fromLatin1(R"re(font-family="[^"]*")re"));
    QString named = svg;
    named.replace(family,
                  QStringLiteral("font-family=\"%1\"").arg(QString::fromLatin1(kSvgFontFamilies)));

    QString joined;
    joined.reserve(named.size());
    qsizetype copied = 0;
    QRegularExpressionMatchIterator pieces = TextPiece().globalMatch(named);
    while (pieces.hasNext()) {
        QRegularExpressionMatch first = pieces.next();
        joined += QStringView(named).mid(copied, first.capturedStart() - copied);
        QString text = first.captured(5);
        qsizetype end = first.capturedEnd();
        // The pieces that follow with nothing but white space between, on the
        // same baseline and in the same style, continue this text.
        while (pieces.hasNext()) {
            const QRegularExpressionMatch next = pieces.peekNext();
            const bool adjacent =
                QStringView(named).mid(end, next.capturedStart() - end).trimmed().isEmpty();
            if (!adjacent || next.captured(1) != first.captured(1) ||
                next.captured(3) != first.captured(3) || next.captured(4) != first.captured(4))
                break;
            text += next.captured(5);
            end = next.capturedEnd();
            pieces.next();
        }
        joined += QStringLiteral("<text%1 x=\"%2\" y=\"%3\"%4>%5</text>")
                      .arg(first.captured(1), first.captured(2), first.captured(3),
                           first.captured(4), text);
        copied = end;
    }
    joined += QStringView(named).mid(copied);
    return joined;
}

} // namespace analysis_window
