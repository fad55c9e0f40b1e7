// SPDX-License-Identifier: GPL-3.0-or-later
#include "AllpassExports.h"

#include "ChoiceNames.h"
#include "Designators.h"
#include "FileNumbers.h"
#include "SpiceText.h"

#include <array>
#include <numbers>
#include <sstream>

namespace exports {
namespace {

using analysis::AllpassFittedSection;
using analysis::Chain;
using spice_text::Rounded;

// The op-amp is ideal but for its gain: with equal gain resistors a
// section's gain is 1 / (1 + 2 / kOpAmpGain), low by 2e-6 (17 udB) and real,
// so no phase. The chains' balance moves only when chain A has one section
// more than chain B (odd section counts), by 2e-6: that adds to the leakage
// in quadrature with the phase error, which leaves the rejection near its
// minimum as it is and holds it below about 120 dB around its zeros.
constexpr char kOpAmpGain[] = "1e6";
constexpr char kOpAmpModel[] = "OPAMP";

// The figures from the chains' outputs A = V(out_a) and B = V(out_b), as
// ngspice vector expressions: ratio = B / (jA) = g e^(j e), with g = |B| / |A|
// and e = arg(B / A) - 90 degrees already wrapped; |1 + ratio|^2 is
// 1 + 2 g cos e + g^2 and |1 - ratio|^2 is 1 - 2 g cos e + g^2, so the
// rejection's quotient is taken without cancelling digits near its zeros.
constexpr char kRejection[] = "let ratio = v(out_b) / j(v(out_a))\n"
                              "let rejection_db = db(1 + ratio) - db(1 - ratio)\n";
constexpr char kOtherFigures[] = "let gain_db = db(v(out_a))\n"
                                 "let phase_error_deg = 180 / pi * ph(ratio)\n"
                                 "let amplitude_error_db = db(v(out_b)) - db(v(out_a))\n";

// A section's own node: p (non-inverting input), m (inverting input),
// s (between two resistors in series) or o (output) and its number.
std::string SectionNode(char kind, int section)
{
    std::string name(1, kind);
    name += std::to_string(section);
    return name;
}

std::size_t ChainIndex(Chain chain)
{
    return chain == Chain::A ? 0 : 1;
}

std::string ChainOutput(Chain chain)
{
    return chain == Chain::A ? "out_a" : "out_b";
}

void WriteHeader(std::ostringstream& out, const analysis::AllpassStudyRequest& request,
                 const analysis::AllpassStudy& study)
{
    const analysis::AllpassDesign& design = request.design;
    const analysis::PartsRequest& parts = request.parts;
    out << "* Two chains of op-amp all-pass sections as built, for ngspice (quadrature-calc)\n";
    out << "* Design: " << design.poleHz.size() << " sections for " << ShortestNumber(design.lowHz)
        << " Hz to " << ShortestNumber(design.highHz) << " Hz, capacitor "
        << ShortestNumber(FaradToNanofarad(design.capacitanceFarad)) << " nF\n";
    out << "* Parts: resistors " << ResistorChoiceName(parts.resistors);
    if (parts.resistors)
        out << " (" << analysis::FitName(parts.fit) << " fit)";
    out << ", capacitors " << CapacitorChoiceName(parts.capacitors) << ", gain resistors "
        << PartValueText(request.gainOhm, PartKind::Resistor) << "\n";
    out << "* Chains: odd sections in chain A from in to out_a, even ones in chain B from in to "
           "out_b, lowest pole first; B leads A by about 90 degrees\n";
    out << "* Drive: " << kAllpassDrive << ", 1 V into in from an ideal source\n";
    for (const AllpassFittedSection& section : study.fit.sections)
        out << "* Section " << section.section << ", chain " << analysis::ChainLetter(section.chain)
            << ": designed pole " << Rounded(section.exactHz) << " Hz, built "
            << Rounded(section.builtHz) << " Hz (" << Rounded(section.errorPct) << " %), R "
            << spice_text::ResistorPartsText(section.resistor) << ", C "
            << PartValueText(section.capacitorFarad, PartKind::Capacitor) << "\n";
    out << "* Section n: R<n> (R<n>a and R<n>b of two parts) from its input to the op-amp's "
           "non-inverting input p<n>, C<n> from p<n> to ground, RG<n>_1 from its input and "
           "RG<n>_2 from its output (o<n>, or the chain's output) to the inverting input m<n>, "
           "op-amp XU<n> (U<n> in the BOM).\n";
    out << "* The rejection is 10 log10((1 + 2g cos e + g^2) / (1 - 2g cos e + g^2)), "
           "g = |V(out_b)| / |V(out_a)|, e = arg(V(out_b) / V(out_a)) - 90 degrees.\n";
}

void WriteOpAmp(std::ostringstream& out, const std::optional<double>& gbwHz)
{
    if (gbwHz) {
        // A0 / (1 + s A0 / (2 pi GBW)): a unit transconductance into A0 ohms
        // and 1 / (2 pi GBW) farads, buffered.
        const double farad = 1.0 / (2.0 * std::numbers::pi * *gbwHz);
        out << "* An op-amp of one pole (pins: non-inverting input, inverting input, output): "
               "DC gain "
            << ShortestNumber(analysis::kOpAmpDcGain) << ", gain-bandwidth "
            << ShortestNumber(*gbwHz) << " Hz. A real op-amp's model may take its place.\n";
        out << ".subckt " << kOpAmpModel << " plus minus out\n";
        out << "G1 0 pole plus minus 1\n";
        out << "R1 pole 0 " << ShortestNumber(analysis::kOpAmpDcGain) << "\n";
        out << "C1 pole 0 " << ShortestNumber(farad) << "\n";
        out << "E1 out 0 pole 0 1\n";
        out << ".ends " << kOpAmpModel << "\n";
        return;
    }
    out << "* An ideal op-amp (pins: non-inverting input, inverting input, output): a "
           "voltage-controlled voltage source of gain "
        << kOpAmpGain << ". A real op-amp's model may take its place.\n";
    out << ".subckt " << kOpAmpModel << " plus minus out\n";
    out << "E1 out 0 plus minus " << kOpAmpGain << "\n";
    out << ".ends " << kOpAmpModel << "\n";
}

// Section `section` from node `from` to node `to`: the pole resistor (one
// part, or two in series through a node of their own, or in parallel), the
// capacitor, both gain resistors and the op-amp.
void WriteSection(std::ostringstream& out, const AllpassFittedSection& section, double gainOhm,
                  const std::string& from, const std::string& to)
{
    const std::string plus = SectionNode('p', section.section);
    const std::string minus = SectionNode('m', section.section);
    const analysis::ChosenResistor& r = section.resistor;
    const std::size_t count = r.partsOhm.size();
    const auto name = [&](std::size_t part) {
        return PoleResistorDesignator(section.section, part, count);
    };
    out << "* Section " << section.section << ", chain " << analysis::ChainLetter(section.chain)
        << "\n";
    if (r.joined == analysis::Joined::Series) {
        const std::string middle = SectionNode('s', section.section);
        out << name(0) << " " << from << " " << middle << " " << ShortestNumber(r.partsOhm[0])
            << "\n";
        out << name(1) << " " << middle << " " << plus << " " << ShortestNumber(r.partsOhm[1])
            << "\n";
    } else {
        for (std::size_t i = 0; i < count; ++i)
            out << name(i) << " " << from << " " << plus << " " << ShortestNumber(r.partsOhm[i])
                << "\n";
    }
    out << PoleCapacitorDesignator(section.section) << " " << plus << " 0 "
        << ShortestNumber(section.capacitorFarad) << "\n";
    const std::string gain = ShortestNumber(gainOhm);
    out << GainResistorDesignator(section.section, GainResistor::Input) << " " << from << " "
        << minus << " " << gain << "\n";
    out << GainResistorDesignator(section.section, GainResistor::Feedback) << " " << to << " "
        << minus << " " << gain << "\n";
    out << "X" << OpAmpDesignator(section.section) << " " << plus << " " << minus << " " << to
        << " " << kOpAmpModel << "\n";
}

} // namespace

std::string SpiceNetlist(const analysis::AllpassStudyRequest& request,
                         const analysis::AllpassStudy& study)
{
    std::ostringstream out;
    WriteHeader(out, request, study);
    WriteOpAmp(out, request.opAmpGbwHz);
    out << "VIN in 0 DC 0 AC 1\n";

    const std::vector<AllpassFittedSection>& sections = study.fit.sections;
    std::array<std::size_t, 2> remaining{};
    for (const AllpassFittedSection& section : sections)
        ++remaining[ChainIndex(section.chain)];
    std::array<std::string, 2> previous = {"in", "in"};
    for (const AllpassFittedSection& section : sections) {
        const std::size_t chain = ChainIndex(section.chain);
        const std::string output = --remaining[chain] == 0 ? ChainOutput(section.chain)
                                                           : SectionNode('o', section.section);
        WriteSection(out, section, request.gainOhm, previous[chain], output);
        previous[chain] = output;
    }
    for (const Chain chain : {Chain::A, Chain::B})
        if (previous[ChainIndex(chain)] == "in")
            out << "* Chain " << analysis::ChainLetter(chain)
                << " has no section: " << ChainOutput(chain) << " follows in.\nE"
                << ChainOutput(chain) << " " << ChainOutput(chain) << " 0 in 0 1\n";

    const analysis::AllpassDesign& design = request.design;
    spice_text::WriteAnalysis(out, design.lowHz, design.highHz, request.responsePoints,
                              study.fit.minimum.hz, {kRejection, kOtherFigures, {}});
    return out.str();
}

} // namespace exports
