// One-dimensional minimisation for the head relaxation: a minimum is
// first bracketed by growing steps, then found by Brent's method (golden
// sections mixed with parabolic steps). Single-precision throughout, as
// the relaxation's positions are. Tcl-free.
#ifndef VELK_WRAPFACE_LINESEARCH_KERNEL_H
#define VELK_WRAPFACE_LINESEARCH_KERNEL_H

#include <functional>

namespace velk {

using LineFunction = std::function<float(float)>;

// Three abscissae with f(b) no greater than f(a) and f(c) (unless the
// function gives no finite values), and the function's values there.
struct LineBracket {
    float a, b, c;
    float fa, fb, fc;
};

// Brent's method gives up after this many iterations.
constexpr int brentIterationLimit = 100;

// Brackets a minimum of f, starting from a and b and stepping downhill by
// the golden ratio, with parabolic extrapolation up to 100 steps ahead.
LineBracket BracketMinimum(const LineFunction &f, float a, float b);

// Finds a minimum of f within the bracket to a relative tolerance. Stores
// the minimiser in *xmin and returns true; returns false, leaving *xmin
// alone, when it has not converged after brentIterationLimit iterations.
bool BrentMinimum(const LineFunction &f, const LineBracket &bracket, float tolerance, float *xmin);

}  // namespace velk

#endif
