// SPDX-License-Identifier: GPL-3.0-or-later
// The forms of the network the program knows, in the order the front ends
// list them; the first is the default.
#pragma once

#include "NetworkForm.h"

#include <span>
#include <string_view>

namespace forms {

std::span<const NetworkForm* const> AllForms();

// The form of that name; nullptr for none.
const NetworkForm* FindForm(std::string_view name);

// The parameter of that key among the shared ones and every form's own;
// nullptr for none.
const Parameter* FindParameter(std::string_view key);

// The value of the parameter of that key in the choices (Read), and the
// storing of one (Store), for what names a parameter by its key: a test, a
// front end's special case. The key must be a parameter's.
ParameterValue ValueOf(const Choices& choices, std::string_view key);
void SetValue(Choices& choices, std::string_view key, const ParameterValue& value);

// "polyphase or allpass", for messages.
std::string FormNamesText();

} // namespace forms
