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

} // namespace

std::string ResistorDesignator(int section, std::size_t phase, std::size_t part,
                               std::size_t partCount)
{
    const std::string name = Designator('R', section, phase);
    return partCount > 1 ? name + static_cast<char>('a' + part) : name;
}

std::string CapacitorDesignator(int section, std::size_t phase)
{
    return Designator('C', section, phase);
}

} // namespace exports
