// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exports.h"

#include "FileNumbers.h"

namespace exports {

std::string ResponseCsv(std::span<const analysis::ResponsePoint> response)
{
    std::string out = "f_hz,rejection_db,gain_db,phase_error_deg,amplitude_error_db\n";
    for (const analysis::ResponsePoint& point : response)
        out += ShortestNumber(point.hz) + "," + ShortestNumber(point.rejectionDb) + "," +
               ShortestNumber(point.gainDb) + "," + ShortestNumber(point.phaseErrorDeg) + "," +
               ShortestNumber(point.amplitudeErrorDb) + "\n";
    return out;
}

} // namespace exports
