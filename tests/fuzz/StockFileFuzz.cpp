// SPDX-License-Identifier: GPL-3.0-or-later
// Any stock file: the reader must not crash or invoke undefined behaviour; a
// refusal names a line of the text; an accepted stock holds only parts the
// reader's rules allow, and written back as a file it reads again to the same
// parts.
#include "StockFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

std::string Written(const analysis::Stock& stock)
{
    std::string text = "id,kind,value\n";
    for (const analysis::StockPart& part : stock.parts) {
        const bool resistor = part.kind == analysis::StockKind::Resistor;
        char buffer[64];
        // Nanofarads back from farads may land an ulp above the limit.
        const double value =
            resistor ? part.value : std::min(part.value / 1e-9, analysis::kMaxStockNanofarad);
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
        text += part.id + (resistor ? ",R," : ",C,") + std::string(buffer, end) + "\n";
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto read = analysis::ReadStock(text);
    if (const auto* error = std::get_if<analysis::StockError>(&read)) {
        const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
        Check(error->line >= 1 && error->line <= lines + 1);
        return 0;
    }
    const analysis::Stock& stock = std::get<analysis::Stock>(read);
    Check(stock.parts.size() <= analysis::kMaxStockParts);
    std::set<std::string> ids;
    for (const analysis::StockPart& part : stock.parts) {
        Check(std::isnormal(part.value) && part.value > 0.0);
        Check(!part.id.empty() && part.id.size() <= analysis::kMaxStockIdLength);
        Check(ids.insert(part.id).second);
    }
    const auto again = analysis::ReadStock(Written(stock));
    Check(std::holds_alternative<analysis::Stock>(again));
    const analysis::Stock& reread = std::get<analysis::Stock>(again);
    Check(reread.parts.size() == stock.parts.size());
    for (std::size_t i = 0; i < stock.parts.size(); ++i) {
        Check(reread.parts[i].id == stock.parts[i].id);
        Check(reread.parts[i].kind == stock.parts[i].kind);
        Check(std::fabs(reread.parts[i].value - stock.parts[i].value) <=
              4e-16 * stock.parts[i].value);
    }
    return 0;
}
