// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogues of po/ as the build embeds them (ShippedCatalogues.cpp is
// generated from the PO files).
#pragma once

#include <string_view>

namespace catalogue {

// The PO text of the language of that code; "" for none.
std::string_view ShippedPo(std::string_view code);

} // namespace catalogue
