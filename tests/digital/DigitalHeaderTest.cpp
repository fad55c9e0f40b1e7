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

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <numbers>
#include <optional>
#include <sstream>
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

// The header's own functions, called from C++: a whole-bin tone through
// the pair (double, or float with its float tables), settled, then each
// output's DFT bin over a whole number of periods, printed as
// "re_a im_a re_b im_b"; or, with one argument, the group-delay tables.
constexpr const char* kCaller = R"(#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "pair.h"

int main(int argc, char **argv)
{
    if (argc == 2) {
        for (int i = 0; i < 3; ++i)
            std::printf("%.17g %.17g %.17g\n", quadrature_group_delay_hz[i],
                        quadrature_chain_a_group_delay[i], quadrature_chain_b_group_delay[i]);
        return 0;
    }
    const long n = std::atol(argv[1]);
    const long bin = std::atol(argv[2]);
    const long settle = std::atol(argv[3]);
    const bool single = argv[4][0] == 'f';
    quadrature_pair_state s = {};
    quadrature_pair_state_f sf = {};
    double sum[4] = {0.0, 0.0, 0.0, 0.0};
    for (long i = 0; i < settle + n; ++i) {
        const double t = 6.283185307179586 * static_cast<double>((i * bin) % n) / n;
        double a;
        double b;
        if (single) {
            float af;
            float bf;
            quadrature_pair_process_f(&sf, static_cast<float>(std::sin(t)), &af, &bf);
            a = af;
            b = bf;
        } else {
            quadrature_pair_process(&s, std::sin(t), &a, &b);
        }
        if (i >= settle) {
            sum[0] += a * std::cos(t);
            sum[1] -= a * std::sin(t);
            sum[2] += b * std::cos(t);
            sum[3] -= b * std::sin(t);
        }
    }
    std::printf("%.17g %.17g %.17g %.17g\n", sum[0], sum[1], sum[2], sum[3]);
    return 0;
}
)";

// The header compiled with a number type that counts its multiplies: one
// sample through the pair after a first, the count printed.
constexpr const char* kCounter = R"(#include <cstdio>
#include <stdint.h>

static long multiplies = 0;

struct counted
{
    double v;
    counted() : v(0.0) {}
    counted(double x) : v(x) {}
};
inline counted operator*(counted x, counted y) { ++multiplies; return counted(x.v * y.v); }
inline counted operator-(counted x, counted y) { return counted(x.v - y.v); }
inline counted operator+(counted x, counted y) { return counted(x.v + y.v); }

#define double counted
#include "pair.h"
#undef double

int main()
{
    quadrature_pair_state s = {};
    counted a;
    counted b;
    quadrature_pair_process(&s, counted(1.0), &a, &b);
    multiplies = 0;
    quadrature_pair_process(&s, counted(0.5), &a, &b);
    std::printf("%ld\n", multiplies);
    return 0;
}
)";

// Writes the request's header and source into a folder of its own, compiles
// it with g++ and returns the program's path ("" when it did not compile).
std::string Compiled(const std::string& name, const analysis::DigitalStudyRequest& request,
                     const char* source)
{
    const analysis::DigitalStudy study = analysis::RunDigitalStudy(request);
    const std::string dir = testing::TempDir() + "digital_calls_" + name;
    if (std::system(("mkdir -p '" + dir + "'").c_str()) != 0)
        return {};
    WriteFile(dir + "/pair.h", exports::DigitalHeader(request, study));
    WriteFile(dir + "/main.cpp", source);
    if (std::system(
            ("cd '" + dir + "' && g++ -std=c++17 -O1 -Wall -Wextra -Werror main.cpp -o main")
                .c_str()) != 0)
        return {};
    return dir + "/main";
}

std::vector<double> Numbers(const std::string& text)
{
    std::vector<double> values;
    std::istringstream in(text);
    double value = 0.0;
    while (in >> value)
        values.push_back(value);
    return values;
}

// Samples for the slowest stage's memory to fall below e^-40.
long SettleSamples(const analysis::DigitalPair& pair)
{
    double radius = 0.0;
    for (const std::vector<analysis::Stage>* chain : {&pair.chainA, &pair.chainB})
        for (const analysis::Stage& stage : *chain)
            radius = std::max(radius, stage.kind == analysis::StageKind::SecondOrder
                                          ? std::sqrt(std::fabs(stage.coefficient))
                                          : std::fabs(stage.coefficient));
    return radius < 1.0 ? std::min(20000000L, static_cast<long>(40.0 / (1.0 - radius))) : 0L;
}

struct Calls
{
    const char* name;
    analysis::DigitalStudyRequest request;
    bool single;        // the float function and tables
    double toleranceDb; // on the image rejection measured from the outputs
};

class PairCalls : public testing::TestWithParam<Calls>
{};

// Tolerances: in double the outputs carry rounding of some 1e-15 of the
// signal and a settling residue of e^-40, against an image of at least 1e-5
// of it below 100 dB of rejection: the measured figure moves by under 1e-5
// dB, 0.01 dB leaves room. In float each sample carries some 1e-7 of
// rounding, against an image of at least 1e-4 of the signal below 80 dB: a
// few hundredths of a dB, 0.1 dB leaves room.
const Calls kCalls[] = {
    {"ordinary_q12", Request(5, 48000.0, 300.0, 3000.0, 12), false, 0.01},
    {"ordinary_q12_float", Request(5, 48000.0, 300.0, 3000.0, 12), true, 0.1},
    {"wide", Request(12, 48000.0, 100.0, 20000.0, std::nullopt), false, 0.01},
    {"half_band", Request(9, 48000.0, 2400.0, 21600.0, std::nullopt), false, 0.01},
    {"half_band_q16_float", Request(9, 48000.0, 2400.0, 21600.0, 16), true, 0.1},
    {"symmetric_even", Request(8, 48000.0, 2400.0, 21600.0, 20), false, 0.01},
};

TEST_P(PairCalls, AToneInTheBandComesOutAsTwoOutputs90DegreesApart)
{
    const Calls& c = GetParam();
    const analysis::DigitalStudy study = analysis::RunDigitalStudy(c.request);
    const std::string program = Compiled(c.name, c.request, kCaller);
    ASSERT_FALSE(program.empty()) << "the header's functions did not compile";
    const double fs = c.request.sampleHz;
    const double limitDb = c.single ? 80.0 : 100.0;
    int measured = 0;
    for (int i = 0; i < kFrequencies; ++i) {
        const double wanted = c.request.lowHz * std::pow(c.request.highHz / c.request.lowHz,
                                                         i / double(kFrequencies - 1));
        const long bin = std::lround(wanted / fs * kWindow);
        const double hz = fs * static_cast<double>(bin) / kWindow;
        const double expected = analysis::EvaluateDigital(study.built, fs, hz).rejectionDb;
        if (!(expected < limitDb))
            continue; // near a null: the image is below what the run resolves
        const std::vector<double> sums = Numbers(
            Output("'" + program + "' " + std::to_string(kWindow) + " " + std::to_string(bin) +
                   " " + std::to_string(SettleSamples(study.built)) + (c.single ? " f" : " d")));
        ASSERT_EQ(sums.size(), 4u) << "at bin " << bin;
        const std::complex<double> a(sums[0], sums[1]);
        const std::complex<double> b(sums[2], sums[3]);
        const std::complex<double> j(0.0, 1.0);
        // B leading A by 90 degrees is b = j a: a - j b holds the tone and
        // a + j b its image.
        const double rejectionDb = 20.0 * std::log10(std::abs(a - j * b) / std::abs(a + j * b));
        EXPECT_TRUE(testing_support::AbsolutelyClose(expected, rejectionDb, c.toleranceDb))
            << "at " << testing_support::Digits17(hz) << " Hz";
        const double leadDeg = std::arg(b / a) * 180.0 / std::numbers::pi;
        EXPECT_NEAR(leadDeg, 90.0, 1.0) << "at " << hz << " Hz";
        ++measured;
    }
    EXPECT_GE(measured, 3);
}

INSTANTIATE_TEST_SUITE_P(Pairs, PairCalls, testing::ValuesIn(kCalls),
                         [](const testing::TestParamInfo<Calls>& param) {
                             return std::string(param.param.name);
                         });

// The group delay tables against the chains' phase differentiated here: a
// central difference of arg H(e^jw) of each chain, the stages' transfer
// functions in complex long double, step 1e-5 rad (its error some 1e-10 of
// the delay, the rounding some 1e-14 / 1e-5): relative 1e-7.
TEST(HeaderCalls, GroupDelaysAreTheChainsPhaseSlopes)
{
    for (const auto& request : {Request(5, 48000.0, 300.0, 3000.0, 12),
                                Request(9, 48000.0, 2400.0, 21600.0, std::nullopt)}) {
        const analysis::DigitalStudy study = analysis::RunDigitalStudy(request);
        const std::string program =
            Compiled("delays_" + std::to_string(request.sections), request, kCaller);
        ASSERT_FALSE(program.empty());
        const std::vector<double> table = Numbers(Output("'" + program + "' delays"));
        ASSERT_EQ(table.size(), 9u);
        const auto phase = [](const std::vector<analysis::Stage>& chain, long double w) {
            std::complex<long double> h = 1.0L;
            for (const analysis::Stage& stage : chain) {
                const int k = stage.kind == analysis::StageKind::SecondOrder ? 2 : 1;
                const std::complex<long double> z = std::polar(1.0L, -k * w);
                if (stage.kind == analysis::StageKind::Delay)
                    h *= z;
                else
                    h *= (z - static_cast<long double>(stage.coefficient)) /
                         (1.0L - static_cast<long double>(stage.coefficient) * z);
            }
            return std::arg(h);
        };
        const double edges[] = {request.lowHz, 0.5 * (request.lowHz + request.highHz),
                                request.highHz};
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(table[3 * i], edges[i]);
            const long double w =
                2.0L * std::numbers::pi_v<long double> * edges[i] / request.sampleHz;
            const long double h = 1e-5L;
            for (std::size_t chain = 0; chain < 2; ++chain) {
                const auto& stages = chain == 0 ? study.built.chainA : study.built.chainB;
                long double slope = phase(stages, w + h) - phase(stages, w - h);
                slope = std::remainder(slope, 2.0L * std::numbers::pi_v<long double>);
                const double expected = static_cast<double>(-slope / (2.0L * h));
                EXPECT_TRUE(
                    testing_support::RelativelyClose(expected, table[3 * i + 1 + chain], 1e-7))
                    << "chain " << chain << " at " << edges[i] << " Hz";
            }
        }
    }
}

// The multiplies per sample the program reports are those the header's
// code performs, counted by running it on a number type that counts them.
TEST(HeaderCalls, MultipliesAreTheOperationsOfTheGeneratedCode)
{
    struct Row
    {
        analysis::DigitalStudyRequest request;
        int multiplies; // the structure's count: one a first-order stage, one a
                        // second-order stage in z^-2, none for a delay
    };
    const Row rows[] = {
        {Request(5, 48000.0, 300.0, 3000.0, std::nullopt), 5},
        {Request(8, 48000.0, 2400.0, 21600.0, std::nullopt), 8},
        {Request(9, 48000.0, 2400.0, 21600.0, std::nullopt), 4},
        {Request(9, 48000.0, 2400.0, 21600.0, 14), 4},
        {Request(1, 48000.0, 6000.0, 18000.0, 8), 0},
    };
    for (const Row& row : rows) {
        const analysis::DigitalStudy study = analysis::RunDigitalStudy(row.request);
        const std::string program = Compiled("count_" + std::to_string(row.request.sections) + "_" +
                                                 std::to_string(row.request.bits.value_or(0)),
                                             row.request, kCounter);
        ASSERT_FALSE(program.empty());
        const std::vector<double> counted = Numbers(Output("'" + program + "'"));
        ASSERT_EQ(counted.size(), 1u);
        EXPECT_EQ(counted[0], row.multiplies) << row.request.sections << " sections";
        EXPECT_EQ(study.multiplies, row.multiplies) << row.request.sections << " sections";
        EXPECT_EQ(analysis::DesignMultiplies(row.request.sections, study.design.symmetric),
                  row.multiplies);
    }
}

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

// A minimum that is not a finite figure (the JSON writes null) reads as none
// in the header's comment, never as "inf" or "nan" dB.
TEST(HeaderText, AMinimumWithoutAFiniteFigureSaysSo)
{
    const analysis::DigitalStudyRequest request = Request(5, 48000.0, 300.0, 3000.0, 8);
    analysis::DigitalStudy study = analysis::RunDigitalStudy(request);
    for (const double db : {INFINITY, NAN}) {
        study.minimum = {db, NAN};
        const std::string header = exports::DigitalHeader(request, study);
        const std::string comment = header.substr(0, header.find("*/"));
        EXPECT_NE(comment.find("no finite minimum rejection"), std::string::npos) << comment;
        EXPECT_EQ(comment.find("inf"), std::string::npos) << comment;
        EXPECT_EQ(comment.find("nan"), std::string::npos) << comment;
    }
}

// In the half-band form the CSV's rounded coefficient is the stage's own c,
// the rounded square of a (the number a processor multiplies by), for both
// sections of a pair, and 0 for the centre delay.
TEST(CoefficientsCsv, HalfBandRowsHoldTheRoundedC)
{
    const int bits = 10;
    const analysis::DigitalStudyRequest request = Request(7, 48000.0, 2000.0, 22000.0, bits);
    const analysis::DigitalStudy study = analysis::RunDigitalStudy(request);
    const std::string csv = exports::DigitalCoefficientsCsv(request, study);
    std::size_t start = csv.find('\n') + 1;
    for (int n = 1; n <= 7; ++n) {
        const std::size_t end = csv.find('\n', start);
        const std::string row = csv.substr(start, end - start);
        start = end + 1;
        const double q = std::strtod(row.substr(row.rfind(',') + 1).c_str(), nullptr);
        // The pairs are n and 8 - n; each has the lower section's a.
        const double a = study.design.coefficient[static_cast<std::size_t>(std::min(n, 8 - n) - 1)];
        const double expected = n == 4 ? 0.0 : std::round(std::ldexp(a * a, bits)) / (1 << bits);
        EXPECT_EQ(q, expected) << row;
    }
}

// Two bits put a coefficient near 1 (the lowest pole at 300 Hz of 48 kHz,
// a = 0.96) at exactly 1: a pole on the unit circle. The header says so and
// names the sections, as a rounding done here finds them.
TEST(HeaderText, WarnsOfACoefficientRoundedToMagnitudeOne)
{
    for (const int bits : {2, 3, 12}) {
        const analysis::DigitalStudyRequest request = Request(5, 48000.0, 300.0, 3000.0, bits);
        const analysis::DigitalStudy study = analysis::RunDigitalStudy(request);
        std::vector<int> expected;
        for (std::size_t i = 0; i < study.design.coefficient.size(); ++i) {
            const double step = std::ldexp(1.0, -bits);
            const double rounded = std::round(study.design.coefficient[i] / step) * step;
            if (std::fabs(rounded) >= 1.0)
                expected.push_back(static_cast<int>(i) + 1);
        }
        EXPECT_EQ(study.marginal, expected) << bits << " bits";
        const std::string header = exports::DigitalHeader(request, study);
        EXPECT_EQ(header.find("WARNING") != std::string::npos, !expected.empty())
            << bits << " bits";
        if (bits == 2) {
            ASSERT_FALSE(expected.empty()); // the case this test is for
            std::string list;
            for (const int n : expected)
                list += (list.empty() ? "" : ", ") + std::to_string(n);
            EXPECT_NE(header.find("WARNING: the coefficients of sections " + list + " round"),
                      std::string::npos)
                << header;
        }
    }
}

} // namespace
