// SPDX-License-Identifier: GPL-3.0-or-later
// The page's own words (its headings, buttons and labels that the windows do
// not have), as catalogue ids: the page shows each through the catalogue in
// the language chosen, as the windows do theirs.
#pragma once

#include <span>

namespace web {

std::span<const char* const> PageTexts();

} // namespace web
