// SPDX-License-Identifier: GPL-3.0-or-later
// The passive polyphase RC ring as a form of the network: push-pull drive
// through the source resistors, the load, the order of the sections and
// matched sets of parts are its own.
#pragma once

#include "NetworkForm.h"
#include "polyphase/Network.h"

#include <optional>

namespace forms {

const NetworkForm& PolyphaseForm();

// The ring a study of this form designed and built, for comparing a
// measurement with both; nullopt for a study of another form.
struct RingNetworks
{
    analysis::BuiltNetwork designed; // the design's ideal parts
    analysis::BuiltNetwork built;    // the fitted or placed parts
};
std::optional<RingNetworks> RingNetworksOf(const FormStudy& study);

} // namespace forms
