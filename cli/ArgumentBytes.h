// SPDX-License-Identifier: GPL-3.0-or-later
// The process's arguments as the option parser takes them (QString), kept so
// that each goes back to the exact bytes it was given: a file name on Linux is
// bytes, not always UTF-8, and "x\xff.csv" must name that file, not
// "x\uFFFD.csv". Valid UTF-8 is decoded as such; each byte that is not part
// of valid UTF-8 becomes a lone surrogate U+DC80 to U+DCFF (which valid UTF-8
// never gives), and turns back into its byte.
#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <string_view>

// One argument's bytes as a QString that ArgumentBytes gives back exactly.
QString ArgumentText(std::string_view bytes);

// The bytes ArgumentText was given; for any other text, its UTF-8.
std::string ArgumentBytes(const QString& text);

// argv as ArgumentText's.
QStringList ArgumentTexts(int argc, const char* const* argv);
