// SPDX-License-Identifier: GPL-3.0-or-later
#include "DigitalExports.h"

#include "FileNumbers.h"
#include "NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace exports {
namespace {

// Names the sections each stage stands for, in the order of the chain. A stage whose second number
// is 0 covers one section, otherwise a pair: stages (1, 5) and (3, 0) read "1+5, 3". An empty
// chain reads "none".
std::string Sections(const std::vector<analysis::Stage>& chain)
{
    std::string text;
    for (const analysis::Stage& stage : chain) {
        text += text.empty() ? "" : ", ";
        text += std::to_string(stage.first);
        if (stage.second != 0) {
            text += '+';
            text += std::to_string(stage.second);
        }
    }
    return text.empty() ? "none" : text;
}

// Counts the stages that multiply; a delay has no coefficient and so no table entry. Table sizes,
// the _STAGES macros and the loops of the written C all rest on this count, so they agree only
// while every one of them leaves out delays.
std::size_t StageCount(const std::vector<analysis::Stage>& chain)
{
    std::size_t count = 0;
    for (const analysis::Stage& stage : chain)
        count += stage.kind == analysis::StageKind::Delay ? 0 : 1;
    return count;
}

// True when the stages that multiply are fewer than all stages. It tells that there is a delay,
// not how many: the written code has one held sample per chain, so a chain may have at most one
// delay stage.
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
    // A C array needs at least one initialiser, so a chain without multiplying stages gets a
    // single 0. Size gives 1 for the same chain, and the processing function then has no loop that
    // would read the entry.
    return text.empty() ? write(0.0) : text;
}

// "minimum rejection X dB at F Hz", or what stands for a figure that is not
// finite, as the JSON's null does.
std::string MinimumText(const analysis::RejectionMinimum& minimum)
{
    // Only the decibel figure is tested; the frequency is written just when that figure is finite.
    if (std::isfinite(minimum.db))
        return "minimum rejection " + RoundedNumber(minimum.db, 6) + " dB at " +
               RoundedNumber(minimum.hz, 6) + " Hz";
    return "no finite minimum rejection: the figure cannot be computed";
}

// The array length that goes with Entries: the number of multiplying stages, or 1 for the lone 0.
// Change the two together, or the written initialiser no longer fits its array.
std::string Size(const std::vector<analysis::Stage>& chain)
{
    return std::to_string(std::max<std::size_t>(StageCount(chain), 1));
}

// A float literal that reads back to the float nearest value: its shortest
// digits, with a point so that the suffix makes a float constant.
std::string FloatLiteral(double value)
{
    char digits[32];
    const auto result = numbers::Write(digits, digits + sizeof digits, static_cast<float>(value));
    std::string text(digits, result.ptr);
    // C does not accept "1f" as a constant, so 1 becomes "1.0f". Text with a point or an exponent
    // already makes a floating constant: 0.5 becomes "0.5f".
    if (text.find_first_of(".e") == std::string::npos)
        text += ".0";
    return text + "f";
}

std::string SectionList(const std::vector<int>& sections)
{
    std::string text;
    for (const int section : sections)
        text += (text.empty() ? "" : ", ") + std::to_string(section);
    return text;
}

// One chain's processing function in one precision: the stages in the
// order they run, each y = c * (y_k - x) + x_k with k = 1 (first order) or
// 2 (half-band), then the delay.
std::string ChainFunction(const std::string& name, const std::vector<analysis::Stage>& chain,
                          bool halfBand, const std::string& type, const std::string& suffix)
{
    // The name must be "a" or "b", since anything else is taken for B. The suffix picks both the
    // function's name and its table: "" reads quadrature_chain_a, and "_f" reads
    // quadrature_chain_a_f, the float copy.
    const std::string upper = name == "a" ? "A" : "B";
    const std::string table = "quadrature_chain_" + name + (suffix.empty() ? "" : "_f");
    std::string text = "static inline " + type + " quadrature_chain_" + name + "_process" + suffix +
                       "(quadrature_state" + suffix + " *s, " + type + " x)\n{\n";
    // Without a multiplying stage the loop is left out, and x goes on unchanged to the delay or
    // straight to the return.
    if (StageCount(chain) > 0) {
        text += "    int k;\n    for (k = 0; k < QUADRATURE_CHAIN_" + upper + "_STAGES; ++k) {\n";
        // The order of the written lines matters: y is formed from the old history first, then x1
        // and y1 move to x2 and y2, and only after that does the shared tail overwrite x1 and y1.
        // Any other order would lose the sample two back. The first-order form needs one sample
        // back and leaves x2 and y2 untouched.
        if (halfBand)
            text += "        const " + type + " y = " + table +
                    "[k] * (s->y2[k] - x) + s->x2[k];\n"
                    "        s->x2[k] = s->x1[k];\n"
                    "        s->y2[k] = s->y1[k];\n";
        else
            text +=
                "        const " + type + " y = " + table + "[k] * (s->y1[k] - x) + s->x1[k];\n";
        // The last step, x = y, makes this stage's output the input of the next one, so a single
        // variable carries the sample through the chain.
        text += "        s->x1[k] = x;\n        s->y1[k] = y;\n        x = y;\n    }\n";
    }
    // The delay returns the previous input and holds the present one. A chain without a delay gets
    // (void)s instead, which keeps a compiler from reporting an unused parameter when there is no
    // loop either.
    if (HasDelay(chain))
        text += "    {\n        const " + type +
                " y = s->held;\n        s->held = x;\n        x = y;\n    }\n";
    else
        text += "    (void)s;\n";
    return text + "    return x;\n}\n";
}

// The state types, the chains' and the pair's functions in one precision.
std::string Processing(const analysis::DigitalPair& pair, bool halfBand, const std::string& type,
                       const std::string& suffix)
{
    // Both chains share one state type, so its arrays have the length of the longer chain;
    // QUADRATURE_MAX_STAGES must already be defined where this text is placed. The members x2 and
    // y2 are declared in the first-order form too, which does not use them.
    std::string text = "typedef struct\n{\n    " + type +
                       " x1[QUADRATURE_MAX_STAGES], y1[QUADRATURE_MAX_STAGES];\n    " + type +
                       " x2[QUADRATURE_MAX_STAGES], y2[QUADRATURE_MAX_STAGES];\n    " + type +
                       " held;\n} quadrature_state" + suffix + ";\n\n";
    text += "typedef struct\n{\n    quadrature_state" + suffix + " a, b;\n} quadrature_pair_state" +
            suffix + ";\n\n";
    text += ChainFunction("a", pair.chainA, halfBand, type, suffix) + "\n";
    text += ChainFunction("b", pair.chainB, halfBand, type, suffix) + "\n";
    // The pair's function comes last because it calls the two chain functions above it. Each chain
    // gets the same x but its own half of the state, so neither call affects the other.
    text += "static inline void quadrature_pair_process" + suffix + "(quadrature_pair_state" +
            suffix + " *s, " + type + " x, " + type + " *a, " + type +
            " *b)\n{\n"
            "    *a = quadrature_chain_a_process" +
            suffix + "(&s->a, x);\n    *b = quadrature_chain_b_process" + suffix +
            "(&s->b, x);\n}\n";
    return text;
}

} // namespace

// Appends the C header from top to bottom in the order a compiler needs: the describing comment,
// the macros, the coefficient tables, the group delays, then the code that uses them. The tables
// and functions come from the built pair, while the choice of form comes from the design, so the
// two must describe the same kind of stage.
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
            std::to_string(request.sections) + " sections; " + MinimumText(study.minimum) + ".\n";
    text += " * Multiplies per sample: " + std::to_string(study.multiplies) + ".\n";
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
    // These sections are named because a pole of magnitude 1 has no decay: in y = a * (y1 - x) +
    // x1 with a = 1, an error in y1 is passed on in full at every sample.
    if (!study.marginal.empty())
        text += " *\n * WARNING: the coefficients of sections " + SectionList(study.marginal) +
                " round to magnitude 1,\n * a pole on the unit circle: the pair is all-pass "
                "only in exact arithmetic, and\n * an error of the arithmetic in those stages "
                "never dies away. Give more bits.\n";
    text += " *\n * Processing: zero a quadrature_pair_state (or quadrature_pair_state_f) once,\n"
            " * then call quadrature_pair_process (or _f, float tables) for each sample;\n"
            " * quadrature_chain_a_process and _b_process run one chain.\n";
    if (halfBand)
        text += " *\n * Half the rate: in the half-band form each stage mixes only samples two\n"
                " * apart, so a chain is two independent filters, one on the even samples and\n"
                " * one on the odd, each (z^-1 - c) / (1 - c z^-1) at fs / 2. Where only every\n"
                " * other output is kept (decimation by two), run the chains at fs / 2 on the\n"
                " * samples that are kept, with the delay as the choice of even or odd input:\n"
                " * half the multiplies again.\n";
    // Ends the C comment that all the text so far belongs to; from here on the text is code,
    // within the include guard.
    text += " */\n#ifndef QUADRATURE_DIGITAL_PAIR_H\n#define QUADRATURE_DIGITAL_PAIR_H\n\n";
    text += "#include <stdint.h>\n\n";
    std::string rate = ShortestNumber(request.sampleHz);
    // A rate of 48000 would otherwise be an integer constant, and 1 / QUADRATURE_SAMPLE_RATE_HZ
    // would be 0 in C; it is written as 48000.0.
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
    // The shortest text reads back to the same double, so the compiled table holds exactly the
    // coefficients given here. A bare 0 or 1 is fine as an initialiser of a double and needs no
    // added point.
    for (const auto& [name, chain] : chains)
        text += "static const double quadrature_chain_" + std::string(name) + "[" + Size(*chain) +
                "] = {" + Entries(*chain, ShortestNumber) + "};\n";
    if (request.bits) {
        const int bits = *request.bits;
        // A coefficient of magnitude 1 makes q = 2^bits, which must fit too: 2^30 fits int32_t,
        // 2^31 does not. Wider values get int64_t and INT64_C, so that the constant has a type
        // that holds it.
        const bool narrow = bits <= kMaxInt32CoefficientBits;
        text += "\n/* The same coefficients in Q" + std::to_string(bits) + ": value = q / 2^" +
                std::to_string(bits) + ". */\n";
        text += "#define QUADRATURE_COEFFICIENT_BITS " + std::to_string(bits) + "\n";
        text += std::string("typedef ") + (narrow ? "int32_t" : "int64_t") + " quadrature_q_t;\n";
        const auto integer = [&](double value) {
            // Scaling by a power of two keeps the digits, but the cast drops any fraction, so q is
            // exact only for a coefficient that is a multiple of 2^-bits: 0.75 with 4 bits gives
            // 12.
            const auto q = static_cast<std::int64_t>(std::ldexp(value, bits));
            const std::string digits = std::to_string(q);
            return narrow ? digits : "INT64_C(" + digits + ")";
        };
        for (const auto& [name, chain] : chains)
            text += "static const quadrature_q_t quadrature_chain_" + std::string(name) + "_q[" +
                    Size(*chain) + "] = {" + Entries(*chain, integer) + "};\n";
    }
    text += "\n/* The same coefficients as float (the nearest float of each). */\n";
    for (const auto& [name, chain] : chains)
        text += "static const float quadrature_chain_" + std::string(name) + "_f[" + Size(*chain) +
                "] = {" + Entries(*chain, FloatLiteral) + "};\n";

    // The one list of frequencies for the three group-delay arrays, so that entry i of each
    // chain's array belongs to entry i of quadrature_group_delay_hz. A band of 300 to 3000 Hz
    // gives 300, 1650 and 3000.
    const double edges[] = {request.lowHz, 0.5 * (request.lowHz + request.highHz), request.highHz};
    const auto delays = [&](const std::vector<analysis::Stage>& chain) {
        std::string list;
        for (const double hz : edges)
            list += (list.empty() ? "" : ", ") +
                    ShortestNumber(analysis::ChainGroupDelay(chain, request.sampleHz, hz));
        return list;
    };
    text += "\n/* Each chain's group delay in samples at the band's low edge, centre\n"
            " * (low + high) / 2 and high edge (the frequencies in Hz). */\n";
    std::string hz;
    for (const double f : edges)
        hz += (hz.empty() ? "" : ", ") + ShortestNumber(f);
    text += "static const double quadrature_group_delay_hz[3] = {" + hz + "};\n";
    text +=
        "static const double quadrature_chain_a_group_delay[3] = {" + delays(pair.chainA) + "};\n";
    text +=
        "static const double quadrature_chain_b_group_delay[3] = {" + delays(pair.chainB) + "};\n";

    text += "\n/* Processing, in double and in float. A state holds each stage's last inputs\n"
            " * and outputs (x1, y1; x2, y2 two samples back in the half-band form) and the\n"
            " * delay's last input. */\n";
    // The longer chain sets the length of the state arrays: 3 and 2 stages give 3. The 1 covers a
    // pair in which neither chain multiplies, as C has no arrays of length zero.
    const std::size_t most =
        std::max<std::size_t>({StageCount(pair.chainA), StageCount(pair.chainB), 1});
    text += "#define QUADRATURE_MAX_STAGES " + std::to_string(most) + "\n\n";
    // The same functions are written twice, and the suffix keeps the types and names of the float
    // copy apart from those of the double one. This has to follow the tables and the macros for
    // stage counts, which the functions name.
    text += Processing(pair, halfBand, "double", "") + "\n";
    text += Processing(pair, halfBand, "float", "_f");
    text += "\n#endif /* QUADRATURE_DIGITAL_PAIR_H */\n";
    return text;
}

// Writes one row per section of the design, not per stage as the header does: a half-band pair, a
// single entry c = a^2 there, takes two rows here, each with its own a.
std::string DigitalCoefficientsCsv(const analysis::DigitalStudyRequest& request,
                                   const analysis::DigitalStudy& study)
{
    std::string text = "section,chain,f_hz,pole,a,a_quantized\n";
    const analysis::DigitalDesign& design = study.design;
    for (std::size_t i = 0; i < design.pole.size(); ++i) {
        // Sections count from 1, and the odd ones belong to chain A: index 0 is section 1 in A,
        // index 1 is section 2 in B.
        const int n = static_cast<int>(i) + 1;
        text += std::to_string(n) + (n % 2 != 0 ? ",A," : ",B,");
        text += ShortestNumber(analysis::UnwarpedFrequency(design.pole[i], design.sampleHz)) + ",";
        text += ShortestNumber(design.pole[i]) + "," + ShortestNumber(design.coefficient[i]) + ",";
        // Without a bit count the last field stays empty, but the comma before it is already
        // written, so each row keeps six fields. With one, sectionQuantized must have an entry for
        // every pole.
        if (request.bits)
            text += ShortestNumber(study.sectionQuantized[i]);
        text += "\n";
    }
    return text;
}

} // namespace exports
