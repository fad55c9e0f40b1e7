// SPDX-License-Identifier: GPL-3.0-or-later
// For the suites that hold the windows' texts of today exactly: the
// catalogue speaks Russian from the start, as the windows do unless another
// language is chosen, also for the texts these suites take from the rooms
// directly, without a window to set it.
#include "Catalogue.h"

namespace {

[[maybe_unused]] const bool kInRussian = [] {
    catalogue::SetLanguage(catalogue::Language::Russian);
    return true;
}();

} // namespace
