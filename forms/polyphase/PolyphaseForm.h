// SPDX-License-Identifier: GPL-3.0-or-later
// The passive polyphase RC ring as a form of the network: push-pull drive
// through the source resistors, the load, the order of the sections and
// matched sets of parts are its own.
#pragma once

#include "NetworkForm.h"

namespace forms {

const NetworkForm& PolyphaseForm();

} // namespace forms
