// SPDX-License-Identifier: GPL-3.0-or-later
#include "Designators.h"

namespace exports {
namespace {

std::string Designator(char kind, int section, std::size_t phase)
{
    std::string name(1, kind);
    name += std::to_string(section);
    name += '_';
    name += std::to_string(phase);
    return name;
}

// prefix followed by the section's number. (Appending, rather than prefix +
// std::to_string(section), keeps g++ 12 from a false -Wrestrict warning.)
std::string Numbered(const char* prefix, int section)
{
    std::string name(prefix);
    name += std::to_string(section);
    return name;
}

// The letter of part `part` of a resistor made of partCount parts.
std::string WithPartLetter(std::string name, std::size_t part, std::size_t partCount)
{
    if (partCount > 1)
        name += static_cast<char>('a' + part);
    return name;
}

} // namespace

std::string ResistorDesignator(int section, std::size_t phase, std::size_t part,
                               std::size_t partCount)
{
    return WithPartLetter(Designator('R', section, phase), part, partCount);
}

std::string CapacitorDesignator(int section, std::size_t phase)
{
    return Designator('C', section, phase);
}

std::string PoleResistorDesignator(int section, std::size_t part, std::size_t partCount)
{
    return WithPartLetter(Numbered("R", section), part, partCount);
}

std::string PoleCapacitorDesignator(int section)
{
    return Numbered("C", section);
}

std::string GainResistorDesignator(int section, GainResistor which)
{
    std::string name = Numbered("RG", section);
    name += which == GainResistor::Input ? "_1" : "_2";
    return name;
}

std::string OpAmpDesignator(int section)
{
    return Numbered("U", section);
}

} // namespace exports
