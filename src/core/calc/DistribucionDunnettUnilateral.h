// Dunnett's distribution one-sided (equal groups, every correlation 1/2): the law of the
// largest T_i, not of the largest |T_i|, behind simultaneous lower bounds of k comparisons
// with a control, as a "loss only" equivalence needs. Computed by numerical integration
// over the pooled standard deviation's law, as the two-sided distribution is
// (DistribucionDunnett.h), with the known-sigma probability integrated at each node.
// Nothing is kept between calls: any thread may call them at any time, and the same
// arguments give the same bits on every call. k >= 1 and df >= 1, or ErrorAplicacion.
#pragma once

// P(max_i T_i <= d), to about 1e-15 absolute; 1/(k + 1) at d = 0. ErrorAplicacion for a NaN d.
double ProbabilidadDunnettUnilateral(int k, int df, double d);

// 1 - P(max_i T_i <= d), computed as a tail for d > 0, so that it keeps its relative
// precision far out (about 1e-13). ErrorAplicacion for a NaN d.
double ColaDunnettUnilateral(int k, int df, double d);

// The d with P(max_i T_i <= d) = p, unrounded, to about 1e-13 relative; 1/2 <= p < 1
// (such a d is positive), or ErrorAplicacion.
double CuantilDunnettUnilateral(int k, int df, double p = 0.95); // kept for the run once computed
double CuantilDunnettUnilateralSinRecordar(int k, int df, double p = 0.95); // computed afresh, for the benchmarks
