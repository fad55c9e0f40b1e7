// SPDX-License-Identifier: GPL-3.0-or-later
#include "BlockSolver.h"

#include <algorithm>
#include <array>
#include <complex>
#include <limits>

// The kernel below is always inlined into one entry point per instruction
// set, so its vector values never cross a call: the compilers' ABI note on
// wide vectors outside an AVX function does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

#define QUADRATURE_INLINE [[gnu::always_inline]] inline

namespace analysis {
namespace {

// kPhases as a signed count, for index arithmetic modulo the phases.
constexpr int kNodes = static_cast<int>(kPhases);

constexpr std::size_t U(int k)
{
    return static_cast<std::size_t>(k);
}

constexpr int Next(int k)
{
    return (k + 1) % kNodes;
}

constexpr int Previous(int k)
{
    return (k + kNodes - 1) % kNodes;
}

// Compiler vectors of 2, 4 and 8 doubles (GCC and Clang vector extension;
// the size must be spelled out, as neither compiler applies a dependent one).
template <int kLanes> struct LaneOf;
template <> struct LaneOf<2>
{
    using Type = double __attribute__((vector_size(2 * sizeof(double))));
};
template <> struct LaneOf<4>
{
    using Type = double __attribute__((vector_size(4 * sizeof(double))));
};

// The block elimination for kLanes frequencies side by side. Each operation
// applies lane by lane with IEEE rounding (and -ffp-contract=off forbids
// fusing), so every lane gets the same result whatever the vector width.
template <> struct LaneOf<8>
{
    using Type = double __attribute__((vector_size(8 * sizeof(double))));
};

template <int kLanes> struct Kernel
{
    using Lane = typename LaneOf<kLanes>::Type;

    struct CLane
    {
        Lane re;
        Lane im;
    };

    // The symmetric 4x4 block, lower triangle by rows.
    class Sym4
    {
    public:
        static constexpr std::size_t At(int i, int j)
        {
            return U(i >= j ? i * (i + 1) / 2 + j : j * (j + 1) / 2 + i);
        }
        CLane& operator()(int i, int j) { return m_e[At(i, j)]; }
        const CLane& operator()(int i, int j) const { return m_e[At(i, j)]; }

    private:
        std::array<CLane, 10> m_e;
    };

    using Vec4 = std::array<CLane, kNodes>;

    QUADRATURE_INLINE static Lane Splat(double x) { return Lane{} + x; }

    QUADRATURE_INLINE static CLane Mul(const CLane& a, const CLane& b)
    {
        return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
    }

    QUADRATURE_INLINE static void SubtractProduct(CLane& acc, const CLane& a, const CLane& b)
    {
        acc.re -= a.re * b.re - a.im * b.im;
        acc.im -= a.re * b.im + a.im * b.re;
    }

    QUADRATURE_INLINE static CLane Reciprocal(const CLane& a)
    {
        const Lane scale = 1.0 / (a.re * a.re + a.im * a.im);
        return {a.re * scale, -a.im * scale};
    }

    // Z = S^-1 by S = L D L^T (unit lower L) and Z = L^-T D^-1 L^-1, whose
    // entries follow from L^T Z = D^-1 L^-1 from the last row up.
    QUADRATURE_INLINE static void Invert(Sym4& a, Sym4& z)
    {
        std::array<CLane, kNodes> inverseD;
        Sym4 l;
#pragma GCC unroll 4
        for (int k = 0; k < kNodes; ++k) {
            inverseD[U(k)] = Reciprocal(a(k, k));
#pragma GCC unroll 4
            for (int i = k + 1; i < kNodes; ++i)
                l(i, k) = Mul(a(i, k), inverseD[U(k)]);
#pragma GCC unroll 4
            for (int i = k + 1; i < kNodes; ++i)
#pragma GCC unroll 4
                for (int j = k + 1; j <= i; ++j)
                    SubtractProduct(a(i, j), l(i, k), a(j, k));
        }
#pragma GCC unroll 4
        for (int i = kNodes - 1; i >= 0; --i) {
#pragma GCC unroll 4
            for (int j = kNodes - 1; j > i; --j) {
                CLane sum{};
#pragma GCC unroll 4
                for (int k = i + 1; k < kNodes; ++k)
                    SubtractProduct(sum, z(k, j), l(k, i));
                z(i, j) = sum;
            }
            CLane diagonal = inverseD[U(i)];
#pragma GCC unroll 4
            for (int k = i + 1; k < kNodes; ++k)
                SubtractProduct(diagonal, z(k, i), l(k, i));
            z(i, i) = diagonal;
        }
    }

    QUADRATURE_INLINE static Vec4 Apply(const Sym4& z, const Vec4& r)
    {
        Vec4 w;
#pragma GCC unroll 4
        for (int i = 0; i < kNodes; ++i) {
            CLane sum{};
#pragma GCC unroll 4
            for (int j = 0; j < kNodes; ++j)
                SubtractProduct(sum, z(i, j), r[U(j)]);
            w[U(i)] = {-sum.re, -sum.im};
        }
        return w;
    }

    // The diagonal block of the output layer of wiring position p: the parts
    // of section p and of the next section (or the load) meeting at each node.
    QUADRATURE_INLINE static void SetDiagonalBlock(const Cascade& cascade, std::size_t p,
                                                   const Lane& omega, Sym4& s)
    {
        const auto& g = cascade.conductance[p];
        const auto& c = cascade.capacitance[p];
        const bool last = p + 1 == cascade.conductance.size();
#pragma GCC unroll 4
        for (int k = 0; k < kNodes; ++k) {
            const double nextG = last ? cascade.loadSiemens : cascade.conductance[p + 1][U(k)];
            const double nextC =
                last ? cascade.loadFarad : cascade.capacitance[p + 1][U(Previous(k))];
            s(k, k) = {Splat(g[U(k)] + nextG), omega * (c[U(k)] + nextC)};
#pragma GCC unroll 4
            for (int j = 0; j < k; ++j)
                s(k, j) = CLane{};
        }
    }

    // Column m of A_1: how input node m reaches layer 1, through g_m to node m
    // and through j w c_(m-1) to node m - 1.
    QUADRATURE_INLINE static Vec4 InputColumn(const Cascade& cascade, const Lane& omega, int m)
    {
        const auto& g = cascade.conductance[0];
        const auto& c = cascade.capacitance[0];
        Vec4 column{};
#pragma GCC unroll 4
        for (int k = 0; k < kNodes; ++k)
            column[U(k)] = {Splat(k == m ? g[U(k)] : 0.0),
                            k == Previous(m) ? omega * c[U(k)] : Lane{}};
        return column;
    }

    // One source: the input nodes it feeds (tied), as the sum of their columns,
    // and its EMF for each of the solved inputs.
    struct Source
    {
        Vec4 column;
        std::array<std::complex<double>, 2> emf;
    };

    // Layer 1 and its excitations once the input nodes and their sources are
    // eliminated. A source's input node has its own admittance sigma into
    // section 1 (the sum of its column); it shares the EMF by
    // rho = 1 / (1 + Rs sigma) and updates layer 1 by Rs rho.
    QUADRATURE_INLINE static void EliminateSource(double rs, const Source& source,
                                                  std::size_t inputs, Sym4& s,
                                                  std::array<Vec4, 2>& r)
    {
        CLane rho = {Splat(1.0), Lane{}};
        if (rs != 0.0) {
            CLane sigma{};
            for (std::size_t k = 0; k < kNodes; ++k) {
                sigma.re += source.column[k].re;
                sigma.im += source.column[k].im;
            }
            rho = Reciprocal({1.0 + rs * sigma.re, rs * sigma.im});
            const CLane delta = {rs * rho.re, rs * rho.im};
            Vec4 scaled;
            for (std::size_t k = 0; k < kNodes; ++k)
                scaled[k] = Mul(delta, source.column[k]);
            for (int i = 0; i < kNodes; ++i)
                for (int j = 0; j <= i; ++j)
                    SubtractProduct(s(i, j), scaled[U(i)], source.column[U(j)]);
        }
        for (std::size_t input = 0; input < inputs; ++input) {
            const std::complex<double> e = source.emf[input];
            const CLane shared = Mul({Splat(e.real()), Splat(e.imag())}, rho);
            for (std::size_t k = 0; k < kNodes; ++k) {
                const CLane part = Mul(shared, source.column[k]);
                r[input][k].re += part.re;
                r[input][k].im += part.im;
            }
        }
    }

    // The drive of Network.h: two sources into the tied pairs (nodes 0 and 1,
    // nodes 2 and 3), or four, one a node, each solved for the desired and the
    // image input. Returns the number of inputs solved.
    QUADRATURE_INLINE static std::size_t EliminateInput(const Cascade& cascade, const Lane& omega,
                                                        Sym4& s, std::array<Vec4, 2>& r)
    {
        r = {};
        std::array<Vec4, kNodes> columns;
        for (int m = 0; m < kNodes; ++m)
            columns[U(m)] = InputColumn(cascade, omega, m);
        const double rs = cascade.sourceOhm;
        if (cascade.drive == Drive::Quadrature) {
            // 1/2 (-j)^m for the desired input, 1/2 (+j)^m for the image.
            constexpr std::array<std::complex<double>, kNodes> desired = {
                {{0.5, 0.0}, {0.0, -0.5}, {-0.5, 0.0}, {0.0, 0.5}}};
            for (std::size_t m = 0; m < kNodes; ++m)
                EliminateSource(rs, {columns[m], {desired[m], std::conj(desired[m])}}, 2, s, r);
            return 2;
        }
        const bool pushPull = cascade.drive == Drive::PushPull;
        Vec4 pairA;
        Vec4 pairB;
        for (std::size_t k = 0; k < kNodes; ++k) {
            pairA[k] = {columns[0][k].re + columns[1][k].re, columns[0][k].im + columns[1][k].im};
            pairB[k] = {columns[2][k].re + columns[3][k].re, columns[2][k].im + columns[3][k].im};
        }
        EliminateSource(rs, {pairA, {{pushPull ? 0.5 : 1.0, 0.0}}}, 1, s, r);
        EliminateSource(rs, {pairB, {{pushPull ? -0.5 : 0.0, 0.0}}}, 1, s, r);
        return 1;
    }

    // s -= A Z A^T for the section with conductances g and capacitances c,
    // A = G + j w C P. Entry (m, n) is
    //   g_m g_n Z(m,n) - w^2 c_m c_n Z(m+1,n+1)
    //   + j w (g_m c_n Z(m,n+1) + c_m g_n Z(m+1,n)),
    // every coefficient real or imaginary.
    QUADRATURE_INLINE static void SubtractCoupling(const PhaseValues& g, const PhaseValues& c,
                                                   const Lane& omega, const Sym4& z, Sym4& s)
    {
        const Lane omega2 = omega * omega;
#pragma GCC unroll 4
        for (int m = 0; m < kNodes; ++m)
#pragma GCC unroll 4
            for (int n = 0; n <= m; ++n) {
                const double gg = g[U(m)] * g[U(n)];
                const Lane cc = omega2 * (c[U(m)] * c[U(n)]);
                const double gc = g[U(m)] * c[U(n)];
                const double cg = c[U(m)] * g[U(n)];
                const CLane& same = z(m, n);
                const CLane& both = z(Next(m), Next(n));
                const CLane& right = z(m, Next(n));
                const CLane& down = z(Next(m), n);
                const Lane realPart = gg * same.re - cc * both.re;
                const Lane imagPart = gg * same.im - cc * both.im;
                const Lane crossRe = omega * (gc * right.re + cg * down.re);
                const Lane crossIm = omega * (gc * right.im + cg * down.im);
                s(m, n).re -= realPart - crossIm;
                s(m, n).im -= imagPart + crossRe;
            }
    }

    // A w for the section with conductances g and capacitances c.
    QUADRATURE_INLINE static Vec4 Couple(const PhaseValues& g, const PhaseValues& c,
                                         const Lane& omega, const Vec4& w)
    {
        Vec4 r;
#pragma GCC unroll 4
        for (int k = 0; k < kNodes; ++k) {
            const CLane& own = w[U(k)];
            const CLane& next = w[U(Next(k))];
            const Lane wc = omega * c[U(k)];
            r[U(k)] = {g[U(k)] * own.re - wc * next.im, g[U(k)] * own.im + wc * next.re};
        }
        return r;
    }

    // The output's sequence components from its four voltages.
    QUADRATURE_INLINE static CLane DesiredOf(const Vec4& w)
    {
        return {0.25 * (w[0].re - w[1].im - w[2].re + w[3].im),
                0.25 * (w[0].im + w[1].re - w[2].im - w[3].re)};
    }

    QUADRATURE_INLINE static CLane ImageOf(const Vec4& w)
    {
        return {0.25 * (w[0].re + w[1].im - w[2].re - w[3].im),
                0.25 * (w[0].im - w[1].re - w[2].im + w[3].re)};
    }

    QUADRATURE_INLINE static void SolveLanes(const Cascade& cascade, const Lane& omega,
                                             CLane& desired, CLane& image, CLane& rejected)
    {
        const std::size_t count = cascade.conductance.size();
        Sym4 s;
        Sym4 z;
        std::array<Vec4, 2> r;
        SetDiagonalBlock(cascade, 0, omega, s);
        const std::size_t inputs = EliminateInput(cascade, omega, s, r);
        for (std::size_t p = 0;; ++p) {
            Invert(s, z);
            std::array<Vec4, 2> w;
            for (std::size_t input = 0; input < inputs; ++input)
                w[input] = Apply(z, r[input]);
            if (p + 1 == count) {
                desired = DesiredOf(w[0]);
                image = ImageOf(w[0]);
                rejected = ImageOf(w[inputs - 1]);
                return;
            }
            SetDiagonalBlock(cascade, p + 1, omega, s);
            SubtractCoupling(cascade.conductance[p + 1], cascade.capacitance[p + 1], omega, z, s);
            for (std::size_t input = 0; input < inputs; ++input)
                r[input] =
                    Couple(cascade.conductance[p + 1], cascade.capacitance[p + 1], omega, w[input]);
        }
    }

    // Every frequency, kLanes at a time; a short last group repeats its last
    // frequency in the unused lanes.
    QUADRATURE_INLINE static void Solve(const Cascade& cascade, std::span<const double> omega,
                                        std::span<SequenceOutputs> out)
    {
        for (std::size_t first = 0; first < omega.size(); first += kLanes) {
            const std::size_t used = std::min<std::size_t>(kLanes, omega.size() - first);
            Lane lanes;
            for (std::size_t i = 0; i < kLanes; ++i)
                lanes[i] = omega[first + std::min(i, used - 1)];
            CLane desired;
            CLane image;
            CLane rejected;
            SolveLanes(cascade, lanes, desired, image, rejected);
            for (std::size_t i = 0; i < used; ++i)
                out[first + i] = {{desired.re[i], desired.im[i]},
                                  {image.re[i], image.im[i]},
                                  {rejected.re[i], rejected.im[i]}};
        }
    }
};

// One entry point per instruction set, chosen once at run time. Vectors of
// two doubles suit the baseline (SSE2 on x86-64, NEON on arm64); AVX2
// machines take four, AVX-512 machines eight (measured on one AVX-512 machine:
// 61, 26 and 13 ns per section and frequency).
void SolveBaseline(const Cascade& cascade, std::span<const double> omega,
                   std::span<SequenceOutputs> out)
{
    Kernel<2>::Solve(cascade, omega, out);
}

#if defined(__x86_64__) && defined(__GNUC__)
#define QUADRATURE_HAS_WIDE_PATHS 1
[[gnu::target("avx2")]] void SolveAvx2(const Cascade& cascade, std::span<const double> omega,
                                       std::span<SequenceOutputs> out)
{
    Kernel<4>::Solve(cascade, omega, out);
}

[[gnu::target("avx512f")]] void SolveAvx512(const Cascade& cascade, std::span<const double> omega,
                                            std::span<SequenceOutputs> out)
{
    Kernel<8>::Solve(cascade, omega, out);
}
#endif

using SolveAtWidth = void (*)(const Cascade&, std::span<const double>, std::span<SequenceOutputs>);

// The entry point of a width, or null when this processor lacks it.
SolveAtWidth PathOfWidth(int width)
{
    switch (width) {
    case 2:
        return SolveBaseline;
#ifdef QUADRATURE_HAS_WIDE_PATHS
    case 4:
        return __builtin_cpu_supports("avx2") ? SolveAvx2 : nullptr;
    case 8:
        return __builtin_cpu_supports("avx512f") ? SolveAvx512 : nullptr;
#endif
    default:
        return nullptr;
    }
}

constexpr int kWidths[] = {2, 4, 8};

void SolveWith(SolveAtWidth path, const Cascade& cascade, std::span<const double> omega,
               std::span<SequenceOutputs> out)
{
    if (cascade.conductance.empty()) {
        constexpr double nan = std::numeric_limits<double>::quiet_NaN();
        std::fill_n(out.begin(), omega.size(), SequenceOutputs{{nan, nan}, {nan, nan}, {nan, nan}});
        return;
    }
    path(cascade, omega, out);
}

} // namespace

std::vector<int> BlockSolverWidths()
{
    std::vector<int> widths;
    for (int width : kWidths)
        if (PathOfWidth(width))
            widths.push_back(width);
    return widths;
}

bool SolveBlockTridiagonalWithWidth(int width, const Cascade& cascade,
                                    std::span<const double> omega, std::span<SequenceOutputs> out)
{
    const SolveAtWidth path = PathOfWidth(width);
    if (!path)
        return false;
    SolveWith(path, cascade, omega, out);
    return true;
}

void SolveBlockTridiagonal(const Cascade& cascade, std::span<const double> omega,
                           std::span<SequenceOutputs> out)
{
    static const SolveAtWidth widest = PathOfWidth(BlockSolverWidths().back());
    SolveWith(widest, cascade, omega, out);
}

} // namespace analysis
