// SPDX-License-Identifier: GPL-3.0-or-later
// The generated C header, checked in the time domain: compiled with
// `cc -std=c99 -Wall -Werror` into a small program that runs the header's
// difference equations on sines of whole-bin frequencies, lets them settle,
// and measures the phase of each chain's output by a single DFT bin over a
// whole number of periods; the measured arg(B / A) - 90 degrees must agree
// with the program's phase error within 0.01 degrees, with and without
// rounded coefficients. The header also compiles as C++17, and its integer
// tables are the double ones times 2^B.
#include "DigitalExports.h"
#include "NumericCompare.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// The program: argv n k; x[i] = sin(2 pi k i / n). Settles for 40 time
// constants of the slowest stage (a residue of e^-40), capped at
// kSettleCap samples, then sums each output against e^(-2 pi j k i / n)
// over n samples and prints arg(B / A) - 90 degrees. Exits 3 when an integer
// table entry is not its double times 2^B.
constexpr const char* kDriver = R"(#include <math.h>
#include <stdio.h>
#include <stdlib.h>

#include "pair.h"

#define SETTLE_CAP 20000000L
#define TWO_PI 6.283185307179586

typedef struct
{
    double x1, x2, y1, y2;
} state_t;

static double run_stage(double c, state_t *s, double x)
{
    double y;
    if (QUADRATURE_HALF_BAND) {
        y = c * (s->y2 - x) + s->x2;
        s->x2 = s->x1;
        s->y2 = s->y1;
    } else {
        y = c * (s->y1 - x) + s->x1;
    }
    s->x1 = x;
    s->y1 = y;
    return y;
}

static double run_chain(const double *c, int stages, int delay, state_t *s, double *held, double x)
{
    int k;
    for (k = 0; k < stages; ++k)
        x = run_stage(c[k], &s[k], x);
    if (delay) {
        const double y = *held;
        *held = x;
        x = y;
    }
    return x;
}

static double slowest(const double *c, int stages)
{
    double r = 0.0;
    int k;
    for (k = 0; k < stages; ++k) {
        double radius = QUADRATURE_HALF_BAND ? sqrt(fabs(c[k])) : fabs(c[k]);
        if (radius > r)
            r = radius;
    }
    return r;
}

int main(int argc, char **argv)
{
    state_t a[64] = {{0}}, b[64] = {{0}};
    double held_a = 0.0, held_b = 0.0, ra = 0.0, ia = 0.0, rb = 0.0, ib = 0.0, r, deg;
    long n, bin, settle, i;
    if (argc != 3)
        return 2;
    n = atol(argv[1]);
    bin = atol(argv[2]);
#ifdef QUADRATURE_COEFFICIENT_BITS
    for (i = 0; i < QUADRATURE_CHAIN_A_STAGES; ++i)
        if ((double)quadrature_chain_a_q[i] != ldexp(quadrature_chain_a[i], QUADRATURE_COEFFICIENT_BITS))
            return 3;
    for (i = 0; i < QUADRATURE_CHAIN_B_STAGES; ++i)
        if ((double)quadrature_chain_b_q[i] != ldexp(quadrature_chain_b[i], QUADRATURE_COEFFICIENT_BITS))
            return 3;
#endif
    r = slowest(quadrature_chain_a, QUADRATURE_CHAIN_A_STAGES);
    if (slowest(quadrature_chain_b, QUADRATURE_CHAIN_B_STAGES) > r)
        r = slowest(quadrature_chain_b, QUADRATURE_CHAIN_B_STAGES);
    settle = r < 1.0 ? (long)(40.0 / (1.0 - r)) : SETTLE_CAP;
    if (settle > SETTLE_CAP)
        settle = SETTLE_CAP;
    for (i = 0; i < settle + n; ++i) {
        const double t = TWO_PI * (double)((i * bin) % n) / (double)n;
        const double x = sin(t);
        const double ya = run_chain(quadrature_chain_a, QUADRATURE_CHAIN_A_STAGES,
                                    QUADRATURE_CHAIN_A_DELAY, a, &held_a, x);
        const double yb = run_chain(quadrature_chain_b, QUADRATURE_CHAIN_B_STAGES,
                                    QUADRATURE_CHAIN_B_DELAY, b, &held_b, x);
        if (i >= settle) {
            ra += ya * cos(t);
            ia -= ya * sin(t);
            rb += yb * cos(t);
            ib -= yb * sin(t);
        }
    }
    deg = (atan2(ib, rb) - atan2(ia, ra)) * 360.0 / TWO_PI - 90.0;
    while (deg <= -180.0)
        deg += 360.0;
    while (deg > 180.0)
        deg -= 360.0;
    printf("%.17g\n", deg);
    return 0;
}
)";

// The DFT length: whole-bin sines have no leakage over it.
constexpr long kWindow = 65536;
constexpr int kFrequencies = 9;

std::string Output(const std::string& command)
{
    std::string out;
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        return out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe.get()))
        out += buffer;
    return out;
}

void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

struct Case
{
    const char* name;
    analysis::DigitalStudyRequest request;
};

analysis::DigitalStudyRequest Request(int sections, double fs, double low, double high,
                                      std::optional<int> bits)
{
    analysis::DigitalStudyRequest request;
    request.sections = sections;
    request.sampleHz = fs;
    request.lowHz = low;
    request.highHz = high;
    request.bits = bits;
    return request;
}

class Header : public testing::TestWithParam<Case>
{};

const Case kCases[] = {
    {"ordinary", Request(5, 48000.0, 300.0, 3000.0, std::nullopt)},
    {"ordinary_q12", Request(5, 48000.0, 300.0, 3000.0, 12)},
    {"wide", Request(12, 48000.0, 100.0, 20000.0, std::nullopt)},
    {"wide_q40_int64", Request(12, 48000.0, 100.0, 20000.0, 40)},
    {"half_band", Request(7, 48000.0, 2000.0, 22000.0, std::nullopt)},
    {"half_band_q10", Request(7, 48000.0, 2000.0, 22000.0, 10)},
    {"half_band_delay_only", Request(1, 48000.0, 6000.0, 18000.0, 8)},
    {"symmetric_even", Request(6, 48000.0, 2000.0, 22000.0, 16)},
    {"single_section", Request(1, 8000.0, 300.0, 3400.0, 31)},
};

TEST_P(Header, CompilesAndItsEquationsGiveTheProgramsPhaseError)
{
    const Case& c = GetParam();
    const analysis::DigitalStudy study = analysis::RunDigitalStudy(c.request);
    const std::string dir = testing::TempDir() + "digital_header_" + c.name;
    ASSERT_EQ(std::system(("mkdir -p '" + dir + "'").c_str()), 0);
    WriteFile(dir + "/pair.h", exports::DigitalHeader(c.request, study));
    WriteFile(dir + "/driver.c", kDriver);
    WriteFile(dir + "/as_cpp.cpp", "#include \"pair.h\"\nint main() { return "
                                   "static_cast<int>(quadrature_chain_a[0] + "
                                   "quadrature_chain_b[0]); }\n");
    ASSERT_EQ(std::system(("cd '" + dir +
                           "' && cc -std=c99 -pedantic -Wall -Wextra -Werror "
                           "driver.c -o driver -lm")
                              .c_str()),
              0);
    ASSERT_EQ(std::system(("cd '" + dir +
                           "' && c++ -std=c++17 -Wall -Wextra -Werror "
                           "as_cpp.cpp -o as_cpp")
                              .c_str()),
              0);
    const double fs = c.request.sampleHz;
    for (int i = 0; i < kFrequencies; ++i) {
        const double wanted = c.request.lowHz * std::pow(c.request.highHz / c.request.lowHz,
                                                         i / double(kFrequencies - 1));
        const long bin = std::lround(wanted / fs * kWindow);
        const double hz = fs * static_cast<double>(bin) / kWindow;
        const std::string out =
            Output("'" + dir + "/driver' " + std::to_string(kWindow) + " " + std::to_string(bin));
        ASSERT_FALSE(out.empty()) << "the driver failed at bin " << bin;
        const double measured = std::strtod(out.c_str(), nullptr);
        const double expected = analysis::EvaluateDigital(study.built, fs, hz).phaseErrorDeg;
        EXPECT_TRUE(testing_support::AbsolutelyClose(expected, measured, 0.01))
            << "at " << testing_support::Digits17(hz) << " Hz";
    }
}

INSTANTIATE_TEST_SUITE_P(Pairs, Header, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& param) {
                             return std::string(param.param.name);
                         });

TEST(HeaderText, SaysWhichIntegerTypeAndTheSymmetricForm)
{
    const auto header = [](analysis::DigitalStudyRequest request) {
        return exports::DigitalHeader(request, analysis::RunDigitalStudy(request));
    };
    EXPECT_NE(header(Request(5, 48000.0, 300.0, 3000.0, 30)).find("typedef int32_t"),
              std::string::npos);
    EXPECT_NE(header(Request(5, 48000.0, 300.0, 3000.0, 31)).find("typedef int64_t"),
              std::string::npos);
    EXPECT_EQ(header(Request(5, 48000.0, 300.0, 3000.0, std::nullopt)).find("quadrature_q_t"),
              std::string::npos);
    const std::string halfBand = header(Request(7, 48000.0, 2000.0, 22000.0, std::nullopt));
    EXPECT_NE(halfBand.find("#define QUADRATURE_HALF_BAND 1"), std::string::npos);
    EXPECT_NE(halfBand.find("(z^-2 - c) / (1 - c z^-2)"), std::string::npos);
    // Sections 1..7: pairs 1+7, 3+5 in chain A, 2+6 and the centre 4 in B.
    EXPECT_NE(halfBand.find("Chain A: sections 1+7, 3+5; chain B: sections 2+6, 4."),
              std::string::npos);
    EXPECT_NE(halfBand.find("#define QUADRATURE_CHAIN_B_DELAY 1"), std::string::npos);
}

TEST(CoefficientsCsv, HasARowPerSectionAndTheRoundedCoefficients)
{
    const analysis::DigitalStudyRequest request = Request(3, 48000.0, 300.0, 3000.0, 8);
    const analysis::DigitalStudy study = analysis::RunDigitalStudy(request);
    const std::string csv = exports::DigitalCoefficientsCsv(request, study);
    EXPECT_EQ(csv.substr(0, csv.find('\n')), "section,chain,f_hz,pole,a,a_quantized");
    std::size_t lines = 0;
    for (const char ch : csv)
        lines += ch == '\n';
    EXPECT_EQ(lines, 4u);
    // The last field of each row times 2^8 is a whole number.
    std::size_t start = csv.find('\n') + 1;
    while (start < csv.size()) {
        const std::size_t end = csv.find('\n', start);
        const std::string row = csv.substr(start, end - start);
        const double q = std::strtod(row.substr(row.rfind(',') + 1).c_str(), nullptr);
        EXPECT_EQ(std::ldexp(q, 8), std::round(std::ldexp(q, 8))) << row;
        start = end + 1;
    }
}

} // namespace
