// SPDX-License-Identifier: GPL-3.0-or-later
// The two chains of op-amp all-pass sections as a form of the network: the
// gain resistors are its own; its parts all vary on their own.
#pragma once

#include "NetworkForm.h"

namespace forms {

const NetworkForm& AllpassForm();

} // namespace forms
