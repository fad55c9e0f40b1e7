// SPDX-License-Identifier: GPL-3.0-or-later
// The text of a chart drawn as SVG, made for a browser. The SVG generator
// names the toolkit's own family ("Sans Serif", which no browser knows, so it
// falls back to a serif face) and writes a text in pieces, one at each change
// of script, each placed where the toolkit's font put it: in the browser's
// font the pieces overlap or leave gaps. Each text is made one element again,
// in a family list that every browser and system can resolve.
#pragma once

#include <QString>

namespace analysis_window {

// The families charts name in SVG: the font the charts are drawn with, then
// fallbacks a browser has.
inline constexpr const char* kSvgFontFamilies = "DejaVu Sans, Arial, sans-serif";

// svg with every font-family set to kSvgFontFamilies and each run of <text>
// pieces on one baseline, in one style and with nothing between them, joined
// into one <text> at the first piece's place.
QString WholeSvgTexts(const QString& svg);

} // namespace analysis_window
