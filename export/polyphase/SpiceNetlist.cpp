// SPDX-License-Identifier: GPL-3.0-or-later
#include "PolyphaseExports.h"

#include "ChoiceNames.h"
#include "Designators.h"
#include "FileNumbers.h"
#include "SpiceText.h"

#include <sstream>

namespace exports {
namespace {

using analysis::FittedSection;
using analysis::kPhases;
using spice_text::Rounded;

// The figures of the response from the four outputs, as ngspice vector
// expressions: I = V0 - V2, Q = V1 - V3; the desired sequence is I + jQ, the
// image I - jQ; arg(I / (jQ)) is arg(I / Q) less 90 degrees, already wrapped.
constexpr char kRejection[] = "let i_out = v(out0) - v(out2)\n"
                              "let q_out = v(out1) - v(out3)\n"
                              "let rejection_db = db(i_out + j(q_out)) - db(i_out - j(q_out))\n";
// Has to follow kRejection, whose let lines create i_out and q_out. The input difference is 1 V
// under both drives that use this text (0.5 V - -0.5 V, or 1 V - 0 V), so db(i_out) is the gain
// without a division. ph() gives radians, hence 180 / pi. With ideal outputs Q = -jI, j(q_out)
// equals i_out and both errors are 0; a positive amplitude error means that Q is the larger.
constexpr char kOtherFigures[] = "let gain_db = db(i_out)\n"
                                 "let phase_error_deg = 180 / pi * ph(i_out / j(q_out))\n"
                                 "let amplitude_error_db = db(q_out) - db(i_out)\n";

// The quadrature drive runs every analysis twice: first with the desired
// input (phases 0, -90, 180, 90 degrees), whose outputs give I, Q and the
// desired sequence I + jQ, then with the image input (0, 90, 180, -90), whose
// image sequence I - jQ is compared with it; {first} names the first run's
// plot.
constexpr char kDesiredInput[] = "alter @vq1[acphase] = -90\n"
                                 "alter @vq3[acphase] = 90\n";
// Phases 0 and 2 stay as they are, since 0 and 180 degrees are the same in both sequences; turning
// the signs of phases 1 and 3 reverses the rotation. The names must stay those of the sources VQ1
// and VQ3 that WriteSource writes.
constexpr char kImageInput[] = "alter @vq1[acphase] = 90\n"
                               "alter @vq3[acphase] = -90\n";
// let stores these vectors in the plot of the run just made, so that they can still be reached by
// the plot's name once the second run has made its own plot current.
constexpr char kFirstRunFigures[] = "let i_out = v(out0) - v(out2)\n"
                                    "let q_out = v(out1) - v(out3)\n";
// Belongs after the image run: v(out0) ... v(out3) without a plot name are then the image outputs,
// while {first}.i_out and {first}.q_out are still those of the desired input.
constexpr char kQuadratureRejection[] = "let rejection_db = db({first}.i_out + j({first}.q_out)) - "
                                        "db((v(out0) - v(out2)) - j(v(out1) - v(out3)))\n";
constexpr char kQuadratureFigures[] =
    "let gain_db = db({first}.i_out)\n"
    "let phase_error_deg = 180 / pi * ph({first}.i_out / j({first}.q_out))\n"
    "let amplitude_error_db = db({first}.q_out) - db({first}.i_out)\n";

// Node k of layer `layer` in wiring order: layer 0 is the input, whose phases
// 0 and 1 are tied to in_p and 2 and 3 to in_n (in0 ... in3 under the
// quadrature drive); the last layer the output.
std::string Node(std::size_t layer, std::size_t layers, std::size_t k, analysis::Drive drive)
{
    // The number in an inner node is the layer's, not the section's. With three sections the names
    // run in_p / in_n, n1_<k>, n2_<k>, out<k>. The input names must match the nodes WriteSource
    // drives, and the output names those the figure expressions read, or the network falls apart
    // into unconnected pieces.
    std::ostringstream name;
    if (layer == 0 && drive == analysis::Drive::Quadrature)
        name << "in" << k;
    else if (layer == 0)
        name << (k < 2 ? "in_p" : "in_n");
    else if (layer == layers)
        name << "out" << k;
    else
        name << "n" << layer << "_" << k;
    return name.str();
}

// Describes the load in one comment line and ends that line in both cases, open or not;
// SpiceNetlist writes the load elements themselves. Resistor and capacitor are independent
// options, and " and " appears when both are set.
void WriteLoad(std::ostringstream& out, const analysis::Termination& t)
{
    out << "* Load: ";
    if (!t.loadOhm && !t.loadFarad) {
        out << "open\n";
        return;
    }
    if (t.loadOhm)
        out << ShortestNumber(*t.loadOhm) << " ohm";
    if (t.loadOhm && t.loadFarad)
        out << " and ";
    if (t.loadFarad)
        out << ShortestNumber(FaradToNanofarad(*t.loadFarad)) << " nF";
    out << " from each output to ground\n";
}

// Writes the design as lines that start with "*", which ngspice skips. It has to run before
// anything else is written, because SPICE takes the first line of a netlist as its title: an
// element placed there would be lost from the circuit.
void WriteHeader(std::ostringstream& out, const analysis::StudyRequest& request,
                 const analysis::Study& study)
{
    const analysis::Design& design = request.design;
    const analysis::PartsRequest& parts = request.parts;
    const std::size_t sections = design.sectionHz.size();
    out << "* RC polyphase network as built, for ngspice (quadrature-calc)\n";
    out << "* Design: " << sections << " sections for " << ShortestNumber(design.lowHz) << " Hz to "
        << ShortestNumber(design.highHz) << " Hz, capacitor "
        << ShortestNumber(FaradToNanofarad(design.capacitanceFarad)) << " nF\n";
    out << "* Parts: resistors " << ResistorChoiceName(parts.resistors);
    if (parts.resistors)
        out << " (" << analysis::FitName(parts.fit) << " fit)";
    out << ", capacitors " << CapacitorChoiceName(parts);
    if (study.placement)
        out << "; measured parts placed from the stock (sections below: geometric means)";
    out << "\n";
    // Must agree with the section index SpiceNetlist computes for layer 1: the first section when
    // ascending, otherwise the last, so section 3 of three.
    out << "* Wiring: sections " << OrderName(request.order) << ", section "
        << (request.order == analysis::SectionOrder::Ascending ? 1 : sections) << " at the input\n";
    out << "* Drive: " << DriveName(request.termination.drive);
    switch (request.termination.drive) {
    case analysis::Drive::PushPull:
        out << ", +0.5 V into in_p (phases 0 and 1) and -0.5 V into in_n (phases 2 and 3)";
        break;
    case analysis::Drive::SingleEnded:
        out << ", 1 V into in_p (phases 0 and 1), in_n (phases 2 and 3) to ground";
        break;
    case analysis::Drive::Quadrature:
        out << ", 0.5 V into each of in0 ... in3, the desired input at 0, -90, 180 and 90 "
               "degrees, the image input at 0, 90, 180 and -90";
        break;
    }
    out << ", source " << ShortestNumber(request.termination.sourceOhm) << " ohm each\n";
    WriteLoad(out, request.termination);
    // Listed in the order of the fit, whichever way the sections are wired. With a placement the
    // parts given here can differ from the element lines, which take their values phase by phase
    // from PhaseParts.
    for (const FittedSection& section : study.fit.sections)
        out << "* Section " << section.section << ": designed " << Rounded(section.exactHz)
            << " Hz, built " << Rounded(section.builtHz) << " Hz (" << Rounded(section.errorPct)
            << " %), R " << spice_text::ResistorPartsText(section.resistor) << ", C "
            << PartValueText(section.capacitorFarad, PartKind::Capacitor) << "\n";
    out << "* Parts R<s>_<k> and C<s>_<k> feed phase k of section s; a resistor of two parts is "
           "R<s>_<k>a and R<s>_<k>b.\n";
    out << "* The rejection is 20 log10(|I + jQ| / |I - jQ|), I = V(out0) - V(out2), "
           "Q = V(out1) - V(out3)";
    if (request.termination.drive == analysis::Drive::Quadrature)
        out << ", I + jQ of the desired input and I - jQ of the image input";
    out << ".\n";
}

// Writes the sources and their series resistors, scaled so that the input difference is 1 V. With
// a source resistance of 0 the resistors and the src nodes drop out and the sources sit directly
// on the input nodes, so the nodes Node names for layer 0 exist either way.
void WriteSource(std::ostringstream& out, const analysis::Termination& t)
{
    const double sourceOhm = t.sourceOhm;
    const std::string r = ShortestNumber(sourceOhm);
    if (t.drive == analysis::Drive::Quadrature) {
        // The phases of the desired input, the same as kDesiredInput sets for VQ1 and VQ3.
        constexpr const char* kPhase[] = {"0", "-90", "180", "90"};
        for (std::size_t k = 0; k < kPhases; ++k) {
            const std::string node = "in" + std::to_string(k);
            const std::string source = sourceOhm == 0.0 ? node : "src" + std::to_string(k);
            out << "VQ" << k << " " << source << " 0 DC 0 AC 0.5 " << kPhase[k] << "\n";
            if (sourceOhm != 0.0)
                out << "RS" << k << " " << source << " " << node << " " << r << "\n";
        }
        return;
    }
    // in_n stays a node of its own although it carries no signal. Without a source resistance a 0
    // V source ties it to ground; with one it returns to ground through the same resistance as
    // in_p, which keeps both inputs at equal source impedance.
    if (t.drive == analysis::Drive::SingleEnded) {
        if (sourceOhm == 0.0) {
            out << "VP in_p 0 DC 0 AC 1\nVN in_n 0 DC 0 AC 0\n";
            return;
        }
        out << "VP src_p 0 DC 0 AC 1\nRSP src_p in_p " << r << "\n";
        out << "RSN in_n 0 " << r << "\n";
        return;
    }
    // VN has its nodes swapped, ground first, so a positive 0.5 V puts -0.5 V on in_n. Swapping
    // them back would drive all four phases alike and leave no difference signal.
    if (sourceOhm == 0.0) {
        out << "VP in_p 0 DC 0 AC 0.5\nVN 0 in_n DC 0 AC 0.5\n";
        return;
    }
    out << "VP src_p 0 DC 0 AC 0.5\nRSP src_p in_p " << r << "\n";
    out << "VN 0 src_n DC 0 AC 0.5\nRSN src_n in_n " << r << "\n";
}

// The parts of phase k of a section: the fit's, or the stock part placed
// there.
FittedSection PhaseParts(const analysis::Study& study, std::size_t section, std::size_t k)
{
    // A copy, so the study keeps its fit; the section number, and with it the designators, comes
    // from the fit even when the parts are replaced. The index counts from 0 and must mean the
    // same section in the fit and in the placement.
    FittedSection parts = study.fit.sections[section];
    if (study.placement) {
        const analysis::BuiltSection& placed = study.placement->built.sections[section];
        // One stock part stands in for the fitted resistor, so a fitted pair becomes a single part
        // here and WriteSectionPhase writes one line for it.
        parts.resistor = {placed.resistorOhm[k], {placed.resistorOhm[k]}, analysis::Joined::Single};
        parts.capacitorFarad = placed.capacitorFarad[k];
    }
    return parts;
}

// Phase k of a section between layers `from` and `to`: the resistor (one
// part, or two in series through a node of their own, or in parallel) from
// node k to node k, the capacitor from node k + 1 of `from` to node k.
void WriteSectionPhase(std::ostringstream& out, const FittedSection& section, std::size_t k,
                       const std::string& from, const std::string& to,
                       const std::string& capacitorFrom)
{
    const analysis::ChosenResistor& r = section.resistor;
    const std::size_t count = r.partsOhm.size();
    const auto name = [&](std::size_t part) {
        return ResistorDesignator(section.section, k, part, count);
    };
    // A series pair needs exactly two parts. Its middle node carries section and phase, as m2_1
    // for phase 1 of section 2, so that the pairs of different phases do not join.
    if (r.joined == analysis::Joined::Series) {
        std::ostringstream middle;
        middle << "m" << section.section << "_" << k;
        out << name(0) << " " << from << " " << middle.str() << " " << ShortestNumber(r.partsOhm[0])
            << "\n";
        out << name(1) << " " << middle.str() << " " << to << " " << ShortestNumber(r.partsOhm[1])
            << "\n";
    } else {
        // Covers a single part and parallel parts alike: parts between the same two nodes are in
        // parallel by themselves.
        for (std::size_t i = 0; i < count; ++i)
            out << name(i) << " " << from << " " << to << " " << ShortestNumber(r.partsOhm[i])
                << "\n";
    }
    out << CapacitorDesignator(section.section, k) << " " << capacitorFrom << " " << to << " "
        << ShortestNumber(section.capacitorFarad) << "\n";
}

} // namespace

// Puts the netlist together from input to output: title and comments, sources, one layer of nodes
// per section, loads, and last the analysis, which refers to the nodes and sources written before
// it.
std::string SpiceNetlist(const analysis::StudyRequest& request, const analysis::Study& study)
{
    std::ostringstream out;
    WriteHeader(out, request, study);
    const analysis::Termination& t = request.termination;
    WriteSource(out, t);

    const std::vector<FittedSection>& sections = study.fit.sections;
    const std::size_t layers = sections.size();
    for (std::size_t layer = 1; layer <= layers; ++layer) {
        // Layers count from 1 at the input, fit sections from 0. With three sections in the other
        // order, layer 1 takes index 2 and layer 3 index 0.
        const std::size_t design =
            request.order == analysis::SectionOrder::Ascending ? layer - 1 : layers - layer;
        // The modulo closes the ring: the capacitor of phase 3 comes from node 0 of the layer
        // before. At a push-pull input phase 1 has its resistor on in_p and its capacitor on in_n,
        // while phase 0 has both on in_p.
        for (std::size_t k = 0; k < kPhases; ++k)
            WriteSectionPhase(out, PhaseParts(study, design, k), k,
                              Node(layer - 1, layers, k, t.drive), Node(layer, layers, k, t.drive),
                              Node(layer - 1, layers, (k + 1) % kPhases, t.drive));
    }
    for (std::size_t k = 0; k < kPhases; ++k) {
        const std::string node = Node(layers, layers, k, t.drive);
        if (t.loadOhm)
            out << "RL" << k << " " << node << " 0 " << ShortestNumber(*t.loadOhm) << "\n";
        if (t.loadFarad)
            out << "CL" << k << " " << node << " 0 " << ShortestNumber(*t.loadFarad) << "\n";
    }

    const analysis::Design& design = request.design;
    // Must follow the same drive as WriteSource: the two-run texts alter VQ1 and VQ3, which exist
    // under the quadrature drive alone. The other drives leave the third member empty and need one
    // run.
    const spice_text::FigureExpressions figures =
        t.drive == analysis::Drive::Quadrature
            ? spice_text::FigureExpressions{kQuadratureRejection, kQuadratureFigures,
                                            spice_text::TwoRuns{kDesiredInput, kFirstRunFigures,
                                                                kImageInput}}
            : spice_text::FigureExpressions{kRejection, kOtherFigures, {}};
    spice_text::WriteAnalysis(out, design.lowHz, design.highHz, request.responsePoints,
                              study.fit.minimum.hz, figures);
    return out.str();
}

} // namespace exports
