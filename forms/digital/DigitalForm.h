// SPDX-License-Identifier: GPL-3.0-or-later
// The two chains of digital all-pass sections as a form of the network: the
// sample rate and the coefficients' bits are its own; it has no parts, so no
// series, fits or tolerances, no netlist and no BOM, but a C header and a
// coefficients CSV.
#pragma once

#include "NetworkForm.h"

namespace forms {

const NetworkForm& DigitalForm();

} // namespace forms
