/* SPDX-License-Identifier: MIT */
/* Included before each of musl's files in this folder (the compiler's
 * -include): the system's <math.h> is read first, with the names it declares,
 * and then every function and table these files define is given the prefix
 * quadrature_maths_, so that they never meet the system's libm of the same
 * names, in the native build or in the WebAssembly one. musl's files stay as
 * they came; only their names change, here. */
#ifndef QUADRATURE_MATHS_MUSL_PREFIX_H
#define QUADRATURE_MATHS_MUSL_PREFIX_H

#include <math.h>

/* musl's own <features.h> gives this; its internal header uses it. */
#define hidden __attribute__((__visibility__("hidden")))

/* pow and log take an exact product with fma where the target has a fast
 * one; without it they split the factors (Dekker). The split is taken on
 * every machine, so the results never depend on the CPU a build targets. */
#undef __FP_FAST_FMA

#define exp quadrature_maths_exp
#define expm1 quadrature_maths_expm1
#define log quadrature_maths_log
#define log10 quadrature_maths_log10
#define log1p quadrature_maths_log1p
#define pow quadrature_maths_pow
#define sin quadrature_maths_sin
#define cos quadrature_maths_cos
#define tan quadrature_maths_tan
#define asin quadrature_maths_asin
#define atan quadrature_maths_atan
#define atan2 quadrature_maths_atan2
#define cosh quadrature_maths_cosh
#define hypot quadrature_maths_hypot

#define __expo2 quadrature_maths_expo2
#define __rem_pio2 quadrature_maths_rem_pio2
#define __rem_pio2_large quadrature_maths_rem_pio2_large
#define __sin quadrature_maths_sin_kernel
#define __cos quadrature_maths_cos_kernel
#define __tan quadrature_maths_tan_kernel
#define __math_oflow quadrature_maths_math_oflow
#define __math_uflow quadrature_maths_math_uflow
#define __math_xflow quadrature_maths_math_xflow
#define __math_invalid quadrature_maths_math_invalid
#define __math_divzero quadrature_maths_math_divzero
#define __exp_data quadrature_maths_exp_data
#define __log_data quadrature_maths_log_data
#define __pow_log_data quadrature_maths_pow_log_data

/* Declared under their new names: the system's <math.h>, read above, declared
 * only the old ones, and one of these files calls another (atan2 calls atan,
 * cosh calls exp and expm1). */
double exp(double);
double expm1(double);
double log(double);
double log10(double);
double log1p(double);
double pow(double, double);
double sin(double);
double cos(double);
double tan(double);
double asin(double);
double atan(double);
double atan2(double, double);
double cosh(double);
double hypot(double, double);

/* Declared by musl's internal header, defined by files not taken here; glibc's
 * <math.h> declares some of the same names otherwise. */
#define __rem_pio2f quadrature_maths_rem_pio2f
#define __sindf quadrature_maths_sindf
#define __cosdf quadrature_maths_cosdf
#define __tandf quadrature_maths_tandf
#define __expo2f quadrature_maths_expo2f
#define __rem_pio2l quadrature_maths_rem_pio2l
#define __sinl quadrature_maths_sinl_kernel
#define __cosl quadrature_maths_cosl_kernel
#define __tanl quadrature_maths_tanl_kernel
#define __polevll quadrature_maths_polevll
#define __p1evll quadrature_maths_p1evll
#define __signgam quadrature_maths_signgam
#define __lgamma_r quadrature_maths_lgamma_r
#define __lgammaf_r quadrature_maths_lgammaf_r
#define __math_xflowf quadrature_maths_math_xflowf
#define __math_uflowf quadrature_maths_math_uflowf
#define __math_oflowf quadrature_maths_math_oflowf
#define __math_divzerof quadrature_maths_math_divzerof
#define __math_invalidf quadrature_maths_math_invalidf
#define __math_invalidl quadrature_maths_math_invalidl

#endif
