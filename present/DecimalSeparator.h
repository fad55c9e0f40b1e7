// SPDX-License-Identifier: GPL-3.0-or-later
// The decimal separator of the user's regional settings, as shown in results.
#pragma once

#include <string>
#include <string_view>

// The first character of a separator setting as a complete UTF-8 sequence;
// "." when the setting is empty or does not start with a valid character.
std::string SeparatorFromSetting(std::string_view setting);

// Reads the user's decimal separator afresh: on POSIX systems the decimal point
// of the numeric locale named by LC_ALL, LC_NUMERIC or LANG (in that order, as
// the C library resolves them); on Windows the "sDecimal" value of the user's
// international settings. "." when none can be read.
std::string ReadUserDecimalSeparator();
