// SPDX-License-Identifier: GPL-3.0-or-later
// Judges the text given to --separator: the decimal separator of the texts.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Why a separator text is refused, as the message after "--separator: " (a
// catalogue id, English, shown through catalogue::Tr);
// nullopt when the text is one printable character in valid UTF-8.
std::optional<std::string> SeparatorRefusal(std::string_view text);
