// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesignOutput.h"

#include "FileNumbers.h"
#include "Headings.h"
#include "QuadratureNetwork.h"
#include "TextColumns.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

std::string JsonString(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                // The escape takes six characters and the terminating null, so eight bytes are
                // enough.
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

using exports::JsonNumber;

} // namespace

Design CalculateDesign(const DesignInputs& inputs, const std::string& separator)
{
    // Both vectors get their full length here because Calculate receives only raw pointers and the
    // count, and cannot grow them.
    Design design{inputs,
                  std::vector<double>(inputs.nSections),
                  std::vector<double>(inputs.nSections),
                  0.0,
                  {}};
    CQuadratureNetwork network;
    const int nSections = static_cast<int>(inputs.nSections);
    design.suppression =
        network.Calculate(nSections, inputs.dLowFreq, inputs.dHighFreq, inputs.dCapacitanceNf,
                          design.freqs.data(), design.resistances.data());
    // Has to follow Calculate, as the texts are made from the frequencies, resistances and
    // suppression it has just given.
    design.texts = FormatResults(nSections, design.freqs.data(), design.resistances.data(),
                                 design.suppression, separator);
    return design;
}

// Works in two passes: the first finds the widest cell of each column, the second pads each cell
// to that width. The cells are the texts already made by CalculateDesign, so nothing is rounded
// again here.
std::string FormatTable(const Design& design)
{
    const std::vector<std::string> labels = TextLines(design.texts.labels);
    const std::vector<std::string> freqs = TextLines(design.texts.freqs);
    const std::vector<std::string> resistances = TextLines(design.texts.resistances);
    const std::string freqHeader = headings::kFrequency;
    const std::string resHeader = headings::kResistance;

    std::size_t labelWidth = 0;
    std::size_t freqWidth = freqHeader.size();
    std::size_t resWidth = resHeader.size();
    // The label count bounds the loop and also indexes the other two lists, so the three texts
    // must have the same number of lines. Widths start at those of the headings, which keeps a
    // heading from being wider than its column.
    for (std::size_t i = 0; i < labels.size(); ++i) {
        labelWidth = std::max(labelWidth, DisplayWidth(labels[i]));
        freqWidth = std::max(freqWidth, DisplayWidth(freqs[i]));
        resWidth = std::max(resWidth, DisplayWidth(resistances[i]));
    }

    std::string out = std::string(headings::kSuppression) + " " + design.texts.suppression + "\n";
    // The label column has no heading; padding an empty text to its width puts the other headings
    // above their columns.
    AppendPadded(out, "", labelWidth, false);
    out += "  ";
    AppendPadded(out, freqHeader, freqWidth, true);
    out += "  ";
    AppendPadded(out, resHeader, resWidth, true);
    out += "\n";
    for (std::size_t i = 0; i < labels.size(); ++i) {
        AppendPadded(out, labels[i], labelWidth, false);
        out += "  ";
        AppendPadded(out, freqs[i], freqWidth, true);
        out += "  ";
        AppendPadded(out, resistances[i], resWidth, true);
        out += "\n";
    }
    return out;
}

// Writes the stored doubles, not the display texts, so the chosen separator cannot clash with the
// commas between fields. Sections count from 1, and a design with none gives just the heading
// line.
std::string FormatCsv(const Design& design)
{
    std::string out = "section,f_hz,r_kohm\n";
    for (std::size_t i = 0; i < design.freqs.size(); ++i)
        out += std::to_string(i + 1) + "," + ShortestNumber(design.freqs[i]) + "," +
               ShortestNumber(design.resistances[i]) + "\n";
    return out;
}

// Gives each value twice, as a number for programs and as the text shown to the user. The analysis
// is inserted as it stands, without quoting or checking, so the caller must pass a complete JSON
// value.
std::string FormatJson(const Design& design, const std::string& analysisJson)
{
    const std::vector<std::string> labels = TextLines(design.texts.labels);
    const std::vector<std::string> freqs = TextLines(design.texts.freqs);
    const std::vector<std::string> resistances = TextLines(design.texts.resistances);

    std::string out = "{\"inputs\":{\"sections\":" + std::to_string(design.inputs.nSections) +
                      ",\"low_hz\":" + JsonNumber(design.inputs.dLowFreq) +
                      ",\"high_hz\":" + JsonNumber(design.inputs.dHighFreq) +
                      ",\"capacitance_nf\":" + JsonNumber(design.inputs.dCapacitanceNf) +
                      "},\"suppression_db\":" + JsonNumber(design.suppression) +
                      ",\"suppression_text\":" + JsonString(design.texts.suppression) +
                      ",\"sections\":[";
    // Label lines drive this loop but it also reads the vectors, so there must be no more lines
    // than sections.
    for (std::size_t i = 0; i < labels.size(); ++i) {
        // A comma goes before each object except the first, so none trails the last one.
        if (i > 0)
            out += ",";
        out += "{\"label\":" + JsonString(labels[i]) + ",\"f_hz\":" + JsonNumber(design.freqs[i]) +
               ",\"r_kohm\":" + JsonNumber(design.resistances[i]) +
               ",\"f_text\":" + JsonString(freqs[i]) + ",\"r_text\":" + JsonString(resistances[i]) +
               "}";
    }
    out += "]";
    // An empty analysis leaves the key out altogether, as a key without a value would not be valid
    // JSON.
    if (!analysisJson.empty())
        out += ",\"analysis\":" + analysisJson;
    return out + "}\n";
}
