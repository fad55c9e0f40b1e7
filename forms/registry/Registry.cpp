// SPDX-License-Identifier: GPL-3.0-or-later
#include "Registry.h"

#include "AllpassForm.h"
#include "DigitalForm.h"
#include "PolyphaseForm.h"

#include <array>

namespace forms {

// Keeps one fixed table of forms and answers lookups by walking it in order. Parameter access by
// key goes through FindParameter, then Read or Store on the caller's choices. The table is a
// function-local static, so the returned span stays valid after the call.
std::span<const NetworkForm* const> AllForms()
{
    static const std::array<const NetworkForm*, 3> forms = {&PolyphaseForm(), &AllpassForm(),
                                                            &DigitalForm()};
    return forms;
}

const NetworkForm* FindForm(std::string_view name)
{
    for (const NetworkForm* form : AllForms())
        if (form->Name() == name)
            return form;
    return nullptr;
}

const Parameter* FindParameter(std::string_view key)
{
    // Shared parameters are searched first, so a shared key hides a form's own parameter of the
    // same key.
    for (const Parameter& parameter : SharedParameters())
        if (parameter.key == key)
            return &parameter;
    for (const NetworkForm* form : AllForms())
        for (const Parameter& parameter : form->OwnParameters())
            if (parameter.key == key)
                return &parameter;
    return nullptr;
}

ParameterValue ValueOf(const Choices& choices, std::string_view key)
{
    return Read(*FindParameter(key), choices).value;
}

void SetValue(Choices& choices, std::string_view key, const ParameterValue& value)
{
    Store(*FindParameter(key), choices, value);
}

std::string FormNamesText()
{
    std::string text;
    const auto forms = AllForms();
    for (std::size_t i = 0; i < forms.size(); ++i) {
        // With three forms, i = 1 adds ", " and i = 2 adds " or ", giving "a, b or c".
        if (i > 0)
            text += i + 1 == forms.size() ? " or " : ", ";
        text += forms[i]->Name();
    }
    return text;
}

} // namespace forms
