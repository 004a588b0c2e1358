#pragma once

namespace common {

/// The probability that Student's t with `df` degrees of freedom (df >= 1) is at most `t`.
double StudentTCdf(double t, double df);

/// The p-quantile of Student's t with `df` degrees of freedom (0 < p < 1, df >= 1), to about
/// twelve significant digits: StudentTQuantile(0.975, 4) is 2.776445...
double StudentTQuantile(double p, double df);

}  // namespace common
