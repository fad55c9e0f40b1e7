// SPDX-License-Identifier: GPL-3.0-or-later
#include "SpiceSimulation.h"

#include <atomic>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <unistd.h>

namespace testing_support {
namespace {

// Turns a built network into a SPICE netlist, has ngspice run it in a child process, and reads the
// printed table back as complex voltages. The netlist writer and the row parser share one
// contract: each frequency is one line holding an index, the frequency and a real and imaginary
// column per value. The four phases fix both the elements per layer and the number of outputs.
// Callers get the program path first, then the netlist, then the points.
constexpr int kPhases = 4;

// Shortest text that parses back to the same double, whatever the locale. No terminator is
// written, so the string ends at result.ptr; the longest such text has 24 characters and fits the
// buffer.
std::string Number(double x)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, x);
    return std::string(buffer, result.ptr);
}

// The whole token has to be a number: "12abc" stops early at 'a' and gives nullopt rather than 12.
std::optional<double> ParseNumber(const std::string& text)
{
    double x = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), x);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        return std::nullopt;
    return x;
}

// Node k of layer j: the input pairs are single nodes because they are tied.
std::string Node(std::size_t layer, int k)
{
    if (layer == 0)
        return k < 2 ? "ina" : "inb";
    std::ostringstream name;
    name << "n" << layer << "_" << k;
    return name.str();
}

} // namespace

std::optional<std::string> NgspicePath()
{
    // CMake's find_program leaves a value ending in NOTFOUND when it finds nothing, so that text
    // counts as no program, like an empty path.
    const std::string path = QUADRATURE_NGSPICE;
    if (path.empty() || path.find("NOTFOUND") != std::string::npos)
        return std::nullopt;
    return path;
}

std::string SpiceNetlist(const analysis::BuiltNetwork& network, double fromHz, double toHz,
                         int pointsPerDecade)
{
    std::ostringstream out;
    // SPICE takes the first line as the title, so an element placed here would be lost.
    out << "RC polyphase network as built\n";
    const analysis::Termination& t = network.termination;
    // +1/2 V into pair a, -1/2 V into pair b (the second source is reversed).
    if (t.sourceOhm == 0.0) {
        out << "VA ina 0 DC 0 AC 0.5\nVB 0 inb DC 0 AC 0.5\n";
    } else {
        out << "VA sa 0 DC 0 AC 0.5\nRSA sa ina " << Number(t.sourceOhm) << "\n";
        out << "VB 0 sb DC 0 AC 0.5\nRSB sb inb " << Number(t.sourceOhm) << "\n";
    }
    const std::size_t count = network.sections.size();
    for (std::size_t layer = 1; layer <= count; ++layer) {
        // Layer 1 holds design section 1 when ascending, section N when descending.
        const std::size_t design =
            network.order == analysis::SectionOrder::Ascending ? layer - 1 : count - layer;
        // With three sections in descending order, layer 1 takes index 2 and layer 3 takes index
        // 0.
        const analysis::BuiltSection& section = network.sections[design];
        for (int k = 0; k < kPhases; ++k) {
            const auto index = static_cast<std::size_t>(k);
            // The resistor stays in its own phase and the capacitor comes from the next one,
            // wrapping from 3 to 0. In layer 1, output 1 has its resistor on ina and its capacitor
            // on inb.
            out << "R" << layer << "_" << k << " " << Node(layer - 1, k) << " " << Node(layer, k)
                << " " << Number(section.resistorOhm[index]) << "\n";
            out << "C" << layer << "_" << k << " " << Node(layer - 1, (k + 1) % kPhases) << " "
                << Node(layer, k) << " " << Number(section.capacitorFarad[index]) << "\n";
        }
    }
    for (int k = 0; k < kPhases; ++k) {
        if (t.loadOhm)
            out << "RL" << k << " " << Node(count, k) << " 0 " << Number(*t.loadOhm) << "\n";
        if (t.loadFarad)
            out << "CL" << k << " " << Node(count, k) << " 0 " << Number(*t.loadFarad) << "\n";
    }
    // The wide, tall page keeps each frequency on one line and page breaks out of the table; a
    // wrapped row would fail the reader's column count.
    out << ".control\nset numdgt=17\nset width=1000\nset height=100000\n";
    out << "ac dec " << pointsPerDecade << " " << Number(fromHz) << " " << Number(toHz) << "\n";
    out << "print";
    // Real before imaginary, phase by phase, is the order in which the reader pairs the columns.
    for (int k = 0; k < kPhases; ++k)
        out << " vr(" << Node(count, k) << ") vi(" << Node(count, k) << ")";
    out << "\nquit\n.endc\n.end\n";
    return out.str();
}

// The caller's value count must match what the netlist prints, otherwise no line has the expected
// columns and the run counts as failed. On success failureLog is left untouched.
std::vector<SpiceRow> RunNgspiceRows(const std::string& ngspice, const std::string& netlist,
                                     std::size_t values, std::string& failureLog)
{
    static std::atomic<int> runs{0};
    // The process id separates concurrent test programs, the counter separates calls within one.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("quadrature-ngspice-" + std::to_string(getpid()) + "-" + std::to_string(runs++));
    std::filesystem::create_directories(folder);
    const std::filesystem::path input = folder / "network.cir";
    const std::filesystem::path output = folder / "network.out";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // ngspice opens it.
    std::ofstream(input) << netlist;
    std::ostringstream command;
    // Standard error is redirected after standard output so that both land in the file and error
    // messages reach the log.
    command << "'" << ngspice << "' -b '" << input.string() << "' > '" << output.string()
            << "' 2>&1";
    const int status = std::system(command.str().c_str());

    // Columns of a printed row: index, frequency, then the real and imaginary
    // parts of each value.
    const std::size_t columns = 2 + 2 * values;
    std::vector<SpiceRow> rows;
    std::ifstream printed(output);
    std::ostringstream log;
    for (std::string line; std::getline(printed, line);) {
        log << line << "\n";
        std::istringstream fields(line);
        std::vector<std::string> tokens;
        for (std::string token; fields >> token;)
            tokens.push_back(token);
        if (tokens.size() != columns)
            continue;
        std::vector<double> numbers;
        for (const std::string& token : tokens)
            if (const auto x = ParseNumber(token))
                numbers.push_back(*x);
        // A heading with one word per column passes the first count; its words do not parse, so it
        // is dropped here.
        if (numbers.size() != columns)
            continue;
        std::vector<std::complex<double>> row;
        for (std::size_t k = 0; k < values; ++k)
            row.emplace_back(numbers[2 + 2 * k], numbers[3 + 2 * k]);
        rows.push_back({numbers[1], std::move(row)});
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    // A nonzero status discards even rows that did parse, so a partial sweep is not taken for a
    // full one.
    if (status != 0 || rows.empty()) {
        failureLog = "ngspice exit status " + std::to_string(status) + "\n" + log.str();
        rows.clear();
    }
    return rows;
}

std::vector<SpicePoint> RunNgspice(const std::string& ngspice, const std::string& netlist,
                                   std::string& failureLog)
{
    std::vector<SpicePoint> points;
    const auto outputs = static_cast<std::size_t>(kPhases);
    for (const SpiceRow& row : RunNgspiceRows(ngspice, netlist, outputs, failureLog)) {
        // The column check guarantees four values in each row, so indexing up to kPhases stays in
        // range.
        SpicePoint point{row.hz, {}};
        for (std::size_t k = 0; k < outputs; ++k)
            point.output[k] = row.values[k];
        points.push_back(point);
    }
    return points;
}

} // namespace testing_support
