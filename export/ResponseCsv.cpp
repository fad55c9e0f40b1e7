// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exports.h"

#include "FileNumbers.h"

#include <cmath>

namespace exports {
namespace {

// A figure that could not be computed is left empty: a spreadsheet reads an
// empty cell as no value, where "nan" would be text or a made-up number.
std::string CsvNumber(double value)
{
    return std::isfinite(value) ? ShortestNumber(value) : std::string();
}

} // namespace

std::string ResponseCsv(std::span<const analysis::ResponsePoint> response)
{
    std::string out =
        "f_hz,rejection_db,gain_db,phase_error_deg,amplitude_error_db,noise_nv_rthz\n";
    for (const analysis::ResponsePoint& point : response)
        out += CsvNumber(point.hz) + "," + CsvNumber(point.rejectionDb) + "," +
               CsvNumber(point.gainDb) + "," + CsvNumber(point.phaseErrorDeg) + "," +
               CsvNumber(point.amplitudeErrorDb) + "," + CsvNumber(point.noiseNvRtHz) + "\n";
    return out;
}

} // namespace exports
