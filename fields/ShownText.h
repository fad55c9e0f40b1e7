// SPDX-License-Identifier: GPL-3.0-or-later
// Text from outside (a path, a key, a value as typed) shown in a message on a
// terminal: what could move the cursor, change colours or turn the line
// around is written as an escape instead, so that the message reads as
// written and stays one line.
//   - control characters (below U+0020, U+007F): \xNN;
//   - C1 controls (U+0080 to U+009F), the bidirectional marks, embeddings,
//     overrides and isolates, the line and paragraph separators: \uNNNN;
//   - a byte that is not part of valid UTF-8: \xNN.
// Everything else (printable ASCII, other UTF-8) is kept as it is.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace field_rules {

// The most characters of outside text a message quotes by default.
inline constexpr std::size_t kExcerptCharacters = 60;

// The length in bytes of the valid UTF-8 sequence text begins with (1 to 4),
// or 0 when its first byte begins none (overlong forms and surrogates are
// not valid). text must not be empty.
std::size_t Utf8SequenceLength(std::string_view text);

// The whole text, escaped.
std::string ShownEscaped(std::string_view text);

// At most `most` characters of the text (a character being one code point
// or one invalid byte), escaped, with "…" after it when some was left out.
std::string ShownExcerpt(std::string_view text, std::size_t most = kExcerptCharacters);

} // namespace field_rules
