// SPDX-License-Identifier: GPL-3.0-or-later
// Any project file: the reader must not crash or invoke undefined behaviour;
// a refusal says something, and a syntax error's place lies within the text;
// an accepted project holds a design within the calculator's limits, and
// written back it reads again to the same file.
#include "DesignLimits.h"
#include "ProjectFile.h"
#include "ShownText.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto read = forms::ReadProject(text, {});
    if (const auto* refusal = std::get_if<forms::ProjectRefusal>(&read)) {
        // Said in words, with the file's own text in them escaped.
        const std::string words = forms::RefusalText(*refusal);
        Check(!words.empty() && field_rules::ShownEscaped(words) == words);
        if (refusal->problem == forms::ProjectProblem::Syntax) {
            const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
            Check(refusal->line >= 1 && refusal->line <= lines + 1);
            Check(refusal->column >= 1 && refusal->column <= size + 1);
        }
        return 0;
    }
    const forms::Project& project = std::get<forms::Project>(read);
    using namespace design_limits;
    Check(project.design.sections >= static_cast<int>(kMinSections) &&
          project.design.sections <= static_cast<int>(kMaxSections));
    Check(!CheckDomain(project.design.lowHz, project.design.highHz, project.design.capacitanceNf));
    const std::string written = forms::WriteProject(project, {});
    const auto again = forms::ReadProject(written, {});
    Check(std::holds_alternative<forms::Project>(again));
    Check(forms::WriteProject(std::get<forms::Project>(again), {}) == written);
    return 0;
}
