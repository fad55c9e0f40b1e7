// SPDX-License-Identifier: GPL-3.0-or-later
#include "NgspiceRun.h"

#include "TextNumbers.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {
namespace {

// A file that cannot be opened reads as an empty string, so a run that left no output needs no
// case of its own.
std::string Content(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// A fresh folder of this process, removed with everything in it when the
// object goes.
class TemporaryFolder
{
public:
    TemporaryFolder()
    {
        // The process id keeps test programs running side by side apart, the counter the folders
        // within one process: RunNgspiceNetlist still holds its folder while RunNgspiceFile makes
        // another.
        static std::atomic<int> made{0};
        m_path = std::filesystem::temp_directory_path() /
                 ("quadrature-ngspice-" + std::to_string(getpid()) + "-" + std::to_string(made++));
        std::filesystem::create_directories(m_path);
    }
    ~TemporaryFolder()
    {
        // The overload with an error code reports a failed removal there instead of throwing out
        // of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

bool IsWordCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// The text must already be in lower case. A match counts only between non-word characters: "error"
// is found in "error: no node" but not in "errors" or "no_error".
bool HasWord(const std::string& lowerText, const std::string& word)
{
    // After a rejected match the search resumes one character on, so a later whole word is still
    // found.
    for (std::size_t at = lowerText.find(word); at != std::string::npos;
         at = lowerText.find(word, at + 1)) {
        const bool startsWord = at == 0 || !IsWordCharacter(lowerText[at - 1]);
        const std::size_t end = at + word.size();
        const bool endsWord = end == lowerText.size() || !IsWordCharacter(lowerText[end]);
        if (startsWord && endsWord)
            return true;
    }
    return false;
}

} // namespace

std::optional<std::string> NgspicePath()
{
    // The path is fixed at build time by a macro; CMake's find_program leaves a value ending in
    // NOTFOUND when it finds nothing.
    const std::string path = QUADRATURE_NGSPICE;
    if (path.empty() || path.find("NOTFOUND") != std::string::npos)
        return std::nullopt;
    return path;
}

std::vector<std::vector<double>> NgspiceOutput::Rows(std::size_t columns) const
{
    std::vector<std::vector<double>> rows;
    std::istringstream lines(printed);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::vector<double> numbers;
        bool allNumbers = true;
        // Reading stops at the first field that is not wholly a number, which rules out headings
        // and messages.
        for (std::string field; allNumbers && fields >> field;) {
            const auto value = ParseNumber(field);
            allNumbers = value.has_value();
            if (value)
                numbers.push_back(*value);
        }
        // The column count separates the wanted table from other numeric lines: with columns = 3,
        // "0 1000 0.5" is kept and "0 1000" is not.
        if (allNumbers && numbers.size() == columns)
            rows.push_back(std::move(numbers));
    }
    return rows;
}

// A later matching line replaces an earlier one, so the last measurement counts, and if its value
// does not parse the result is nothing.
std::optional<double> NgspiceOutput::Measured(std::string_view name) const
{
    std::istringstream lines(printed);
    std::optional<double> value;
    for (std::string line; std::getline(lines, line);) {
        // The name must start the line. A longer name with the same beginning fails the next
        // check: for "gain", the line "gain2 = 5" continues with 2, not with an equals sign.
        if (line.compare(0, name.size(), name) != 0)
            continue;
        std::size_t at = line.find_first_not_of(" \t", name.size());
        if (at == std::string::npos || line[at] != '=')
            continue;
        at = line.find_first_not_of(" \t", at + 1);
        if (at == std::string::npos)
            continue;
        // Without a blank after the number end is npos, and substr cuts the oversized length to
        // the rest of the line.
        const std::size_t end = line.find_first_of(" \t\r", at);
        value = ParseNumber(std::string_view(line).substr(at, end - at));
    }
    return value;
}

NgspiceOutput RunNgspiceFile(const std::string& ngspice, const std::string& netlistPath)
{
    // Must live until both files have been read below, since its destructor deletes them.
    const TemporaryFolder folder;
    const std::filesystem::path out = folder.Path() / "stdout";
    const std::filesystem::path err = folder.Path() / "stderr";
    // The quotes keep a path with spaces in one argument, and the empty standard input keeps
    // ngspice from waiting for a terminal.
    const std::string command = "'" + ngspice + "' -b '" + netlistPath + "' > '" + out.string() +
                                "' 2> '" + err.string() + "' < /dev/null";
    const int status = std::system(command.c_str());
    NgspiceOutput output;
    // A status of -1 means that system() itself failed; the exit code has a meaning only after a
    // normal exit, hence the order of the checks.
    output.exitCode = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    output.printed = Content(out);
    output.log = output.printed + Content(err);
    return output;
}

NgspiceOutput RunNgspiceNetlist(const std::string& ngspice, const std::string& netlist)
{
    const TemporaryFolder folder;
    const std::filesystem::path input = folder.Path() / "network.cir";
    // The unnamed stream closes at the end of this statement, so the netlist is completely written
    // before ngspice opens it.
    std::ofstream(input) << netlist;
    return RunNgspiceFile(ngspice, input.string());
}

std::vector<ComplexRow> ComplexRows(const NgspiceOutput& output, std::size_t values)
{
    std::vector<ComplexRow> rows;
    // A row is index, frequency, then two columns per value, so two values need 6 columns: value 0
    // is in columns 2 and 3, value 1 in 4 and 5. The index is dropped.
    for (const std::vector<double>& numbers : output.Rows(2 + 2 * values)) {
        ComplexRow row{numbers[1], {}};
        for (std::size_t k = 0; k < values; ++k)
            row.values.emplace_back(numbers[2 + 2 * k], numbers[3 + 2 * k]);
        rows.push_back(std::move(row));
    }
    return rows;
}

bool MentionsAnError(const std::string& log)
{
    std::string lower = log;
    // The lambda takes an unsigned char because tolower is undefined for negative values other
    // than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return HasWord(lower, "error") || HasWord(lower, "warning");
}

} // namespace testing_support
