// SPDX-License-Identifier: GPL-3.0-or-later
#include "DigitalExports.h"

#include "FileNumbers.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace exports {
namespace {

std::string Sections(const std::vector<analysis::Stage>& chain)
{
    std::string text;
    for (const analysis::Stage& stage : chain) {
        text += text.empty() ? "" : ", ";
        text += std::to_string(stage.first);
        if (stage.second != 0)
            text += "+" + std::to_string(stage.second);
    }
    return text.empty() ? "none" : text;
}

std::size_t StageCount(const std::vector<analysis::Stage>& chain)
{
    std::size_t count = 0;
    for (const analysis::Stage& stage : chain)
        count += stage.kind == analysis::StageKind::Delay ? 0 : 1;
    return count;
}

bool HasDelay(const std::vector<analysis::Stage>& chain)
{
    return StageCount(chain) != chain.size();
}

// The table's entries: one per stage that multiplies, or a single 0.
template <typename Write>
std::string Entries(const std::vector<analysis::Stage>& chain, Write write)
{
    std::string text;
    for (const analysis::Stage& stage : chain) {
        if (stage.kind == analysis::StageKind::Delay)
            continue;
        text += text.empty() ? "" : ", ";
        text += write(stage.coefficient);
    }
    return text.empty() ? write(0.0) : text;
}

std::string Size(const std::vector<analysis::Stage>& chain)
{
    return std::to_string(std::max<std::size_t>(StageCount(chain), 1));
}

} // namespace

std::string DigitalHeader(const analysis::DigitalStudyRequest& request,
                          const analysis::DigitalStudy& study)
{
    const analysis::DigitalPair& pair = study.built;
    const bool halfBand = analysis::HasHalfBandForm(study.design);
    std::string text;
    text += "/* A 90-degree network as two chains of digital all-pass sections, written by\n"
            " * quadrature-calc.\n";
    text += " * Sample rate " + ShortestNumber(request.sampleHz) + " Hz, band " +
            ShortestNumber(request.lowHz) + " to " + ShortestNumber(request.highHz) + " Hz, " +
            std::to_string(request.sections) + " sections; minimum rejection " +
            RoundedNumber(study.minimum.db, 6) + " dB at " + RoundedNumber(study.minimum.hz, 6) +
            " Hz.\n";
    text += " * Both chains take the same input x; chain B's output leads chain A's by\n"
            " * 90 degrees over the band, to the phase error.\n";
    text += " * Chain A: sections " + Sections(pair.chainA) + "; chain B: sections " +
            Sections(pair.chainB) + ".\n *\n";
    text += " * A first-order stage H(z) = (z^-1 - a) / (1 - a z^-1), one multiply:\n"
            " *     y[i] = a * (y[i-1] - x[i]) + x[i-1]\n";
    if (study.design.symmetric) {
        text +=
            " *\n * The band is symmetric about fs / 4 (low + high = fs / 2): the coefficients\n"
            " * pair off as a and -a, a centre section has a = 0.\n";
        if (halfBand)
            text += " * With an odd section count both members of a pair fall in one chain,\n"
                    " * so each chain is written in the half-band form: the pair (n+m) as one\n"
                    " * stage (z^-2 - c) / (1 - c z^-2), c = a^2, one multiply:\n"
                    " *     y[i] = c * (y[i-2] - x[i]) + x[i-2]\n"
                    " * and the centre section (a = 0) as a plain delay, y[i] = x[i-1].\n";
        else
            text += " * With an even section count chain B's coefficients are chain A's\n"
                    " * negated (B(z) = +-A(-z)); the half-band form needs an odd count.\n";
    }
    if (request.bits)
        text += " *\n * Coefficients rounded to the nearest multiple of 2^-" +
                std::to_string(*request.bits) +
                " (halves away\n * from zero): the pair stays all-pass; the rejection above is the "
                "rounded pair's.\n * The integer tables hold them times 2^" +
                std::to_string(*request.bits) + ".\n";
    text += " */\n#ifndef QUADRATURE_DIGITAL_PAIR_H\n#define QUADRATURE_DIGITAL_PAIR_H\n\n";
    text += "#include <stdint.h>\n\n";
    std::string rate = ShortestNumber(request.sampleHz);
    if (rate.find_first_of(".e") == std::string::npos)
        rate += ".0"; // a double constant, as the name's unit reads
    text += "#define QUADRATURE_SAMPLE_RATE_HZ " + rate + "\n";
    text += "#define QUADRATURE_HALF_BAND " + std::string(halfBand ? "1" : "0") + "\n";
    const std::pair<const char*, const std::vector<analysis::Stage>*> chains[] = {
        {"a", &pair.chainA}, {"b", &pair.chainB}};
    for (const auto& [name, chain] : chains) {
        const std::string upper = name[0] == 'a' ? "A" : "B";
        text += "#define QUADRATURE_CHAIN_" + upper + "_STAGES " +
                std::to_string(StageCount(*chain)) + "\n";
        text += "#define QUADRATURE_CHAIN_" + upper + "_DELAY " +
                std::string(HasDelay(*chain) ? "1" : "0") + "\n";
    }
    text += "\n/* Each chain's stage coefficients (a, or c in the half-band form), in the\n"
            " * order the stages run. */\n";
    for (const auto& [name, chain] : chains)
        text += "static const double quadrature_chain_" + std::string(name) + "[" + Size(*chain) +
                "] = {" + Entries(*chain, ShortestNumber) + "};\n";
    if (request.bits) {
        const int bits = *request.bits;
        const bool narrow = bits <= kMaxInt32CoefficientBits;
        text += "\n/* The same coefficients in Q" + std::to_string(bits) + ": value = q / 2^" +
                std::to_string(bits) + ". */\n";
        text += "#define QUADRATURE_COEFFICIENT_BITS " + std::to_string(bits) + "\n";
        text += std::string("typedef ") + (narrow ? "int32_t" : "int64_t") + " quadrature_q_t;\n";
        const auto integer = [&](double value) {
            const auto q = static_cast<std::int64_t>(std::ldexp(value, bits));
            const std::string digits = std::to_string(q);
            return narrow ? digits : "INT64_C(" + digits + ")";
        };
        for (const auto& [name, chain] : chains)
            text += "static const quadrature_q_t quadrature_chain_" + std::string(name) + "_q[" +
                    Size(*chain) + "] = {" + Entries(*chain, integer) + "};\n";
    }
    text += "\n#endif /* QUADRATURE_DIGITAL_PAIR_H */\n";
    return text;
}

std::string DigitalCoefficientsCsv(const analysis::DigitalStudyRequest& request,
                                   const analysis::DigitalStudy& study)
{
    std::string text = "section,chain,f_hz,pole,a,a_quantized\n";
    const analysis::DigitalDesign& design = study.design;
    for (std::size_t i = 0; i < design.pole.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        text += std::to_string(n) + (n % 2 != 0 ? ",A," : ",B,");
        text += ShortestNumber(analysis::UnwarpedFrequency(design.pole[i], design.sampleHz)) + ",";
        text += ShortestNumber(design.pole[i]) + "," + ShortestNumber(design.coefficient[i]) + ",";
        if (request.bits)
            text += ShortestNumber(study.sectionA[i]);
        text += "\n";
    }
    return text;
}

} // namespace exports
