// Dunnett's distribution (equal group sizes, every correlation 1/2) computed by numerical
// integration: its distribution function, its tail for adjusted p-values and its quantile,
// which gives the critical value where the printed table (TablaDunnett.h) has none. Any
// thread may call them at any time: what they keep between calls is built once, under a lock.
#pragma once

// Dunnett's distribution for k comparisons with a control (equal groups, every correlation
// 1/2) at df degrees of freedom: the probability that every |T_i| stays within d, its upper
// tail and its quantile. For k = 1..12 and df = 1..120 the distribution function and the
// quantile lie within 1e-9 of the exact values (measured against independent reference
// values: within 1e-13), and the tail within 1e-9 of itself (measured: 2e-14) however far
// out, down to the smallest doubles; other k and df are computed the same way. The same
// arguments give the same bits on every call. The tables of k = 1..12 are computed by the
// build; the first call for any other k fits that k's (about 5 ms). k >= 1 and df >= 1, or
// ErrorAplicacion.

// P(max_i |T_i| <= d), to about 1e-15 absolute; 0 for d <= 0. ErrorAplicacion for a NaN d.
double ProbabilidadDunnett(int k, int df, double d);

// 1 - P(max_i |T_i| <= d), computed as a tail rather than by subtraction, so that it keeps its
// relative precision far out: the adjusted p-value of a statistic t is ColaDunnett(k, df, |t|).
// 1 for d <= 0. ErrorAplicacion for a NaN d.
double ColaDunnett(int k, int df, double d);

// The d with P(max_i |T_i| <= d) = p, unrounded; 1e-10 <= p < 1 (below 1/2 the value is as
// good as P's absolute precision allows), or ErrorAplicacion.
// Kept for the run once computed (a run over many studies asks the same few).
double CuantilDunnett(int k, int df, double p = 0.95);
// The same computed afresh, never kept: what a first call costs, for the benchmarks.
double CuantilDunnettSinRecordar(int k, int df, double p = 0.95);
