// SPDX-License-Identifier: GPL-3.0-or-later
// Reading option values: each refused value ends the run with a message
// that names the option ("--low: Please enter a number.").
#pragma once

#include <cstdint>
#include <string>

// Thrown for a refused value: text is the message after the program's name.
struct Refusal
{
    std::string text;
};

[[noreturn]] void Fail(const std::string& text);

// A number by the window's field rules, or a refusal for option `name`.
double ReadNumber(const std::string& name, const std::string& text);

// An integer within [min, max] by the window's field rules, or a refusal
// with the window's message.
std::uint32_t ReadCount(const std::string& name, const std::string& text, std::uint32_t min,
                        std::uint32_t max);
