// SPDX-License-Identifier: GPL-3.0-or-later
// The digital all-pass pair's files: a C header that a filter program
// includes, and a CSV of the coefficients.
#pragma once

#include "DigitalStudy.h"

#include <string>

namespace exports {

// Up to this many fractional bits the integer table is int32_t: a rounded
// coefficient lies in [-1, 1], so Q(B) needs B + 2 bits with the sign, and
// 2^30 is the largest magnitude int32_t holds with room for +-1 itself.
// Above it (31 to 53 bits) the table is int64_t, which holds 2^53.
inline constexpr int kMaxInt32CoefficientBits = 30;

// A C header, valid C99 and C++, of preprocessor lines, comments, static
// const tables and static inline functions (no names but quadrature_* and
// QUADRATURE_*):
//   - a comment giving the sample rate, band, sections, the minimum rejection
//     (or that it has no finite figure), the multiplies per sample, which
//     sections each chain holds, the difference equations, for a band
//     symmetric about fs / 4 its form (and in the half-band form how to run
//     the chains at half the rate), a warning when a rounded coefficient has
//     magnitude 1, and how to call the functions;
//   - QUADRATURE_SAMPLE_RATE_HZ, QUADRATURE_HALF_BAND (1 when the chains take
//     the half-band form), and per chain X = A, B: QUADRATURE_CHAIN_X_STAGES,
//     QUADRATURE_CHAIN_X_DELAY (1 when the chain also has a z^-1 delay);
//   - quadrature_chain_a[] and quadrature_chain_b[] as double: each stage's
//     coefficient in the order the stages run (a of a first-order stage, c of
//     a half-band stage), rounded to Q(B) when bits are given (exact in
//     double); a chain without stages gets a one-element table {0} so that
//     the header stays valid C, its STAGES being 0;
//   - with bits B: QUADRATURE_COEFFICIENT_BITS, the integer type
//     quadrature_q_t (int32_t for B <= kMaxInt32CoefficientBits, int64_t
//     above) and quadrature_chain_a_q[] / quadrature_chain_b_q[], the
//     coefficients times 2^B;
//   - quadrature_chain_a_f[] / _b_f[]: the coefficients as float;
//   - quadrature_group_delay_hz[3] (the band's low edge, (low + high) / 2 and
//     high edge) and each chain's group delay there in samples
//     (quadrature_chain_a_group_delay[3], _b_);
//   - the state types quadrature_state, quadrature_pair_state (and _f for
//     float), QUADRATURE_MAX_STAGES, and the functions
//     quadrature_chain_a_process, quadrature_chain_b_process and
//     quadrature_pair_process (and _f), the difference equations above.
std::string DigitalHeader(const analysis::DigitalStudyRequest& request,
                          const analysis::DigitalStudy& study);

// section,chain,f_hz,pole,a,a_quantized and a line per section: f_hz the
// pole's frequency fs / pi atan(p_n), pole the prewarped p_n, a the design's
// a_n and a_quantized the rounded coefficient of its stage
// (SectionCoefficients: a, or in the half-band form the pair's c itself),
// empty without bits. Numbers in their shortest round-trip form.
std::string DigitalCoefficientsCsv(const analysis::DigitalStudyRequest& request,
                                   const analysis::DigitalStudy& study);

} // namespace exports
