#include "wrapface_linesearch_kernel.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace velk {

namespace {

constexpr float kGoldenRatio = 1.618034f;
constexpr float kGrowthLimit = 100.0f;
constexpr float kTiny = 1e-20f;
constexpr float kGoldenFraction = 0.381966f;
// Keeps the tolerance meaningful when the minimum lies at 0.
constexpr float kZeroEpsilon = 1e-10f;

// |a| with the sign of b (a zero b counts as negative).
float WithSign(float a, float b) {
    return b > 0.0f ? std::fabs(a) : -std::fabs(a);
}

// Whether u lies between p and q, either end included.
bool Between(float p, float u, float q) {
    return (p - u) * (u - q) >= 0.0f;
}

}  // namespace

LineBracket BracketMinimum(const LineFunction &f, float a, float b) {
    float fa = f(a), fb = f(b);
    if (fb > fa) {
        std::swap(a, b);
        std::swap(fa, fb);
    }
    float c = b + kGoldenRatio * (b - a);
    float fc = f(c);
    while (fb > fc) {
        // The parabola through a, b and c, its vertex at u.
        const float r = (b - a) * (fb - fc);
        const float q = (b - c) * (fb - fa);
        float u = b - ((b - c) * q - (b - a) * r) /
                          (2.0f * WithSign(std::max(std::fabs(q - r), kTiny), q - r));
        const float ulim = b + kGrowthLimit * (c - b);
        float fu;
        if (Between(b, u, c)) {
            fu = f(u);
            if (fu < fc) return LineBracket{b, u, c, fb, fu, fc};
            if (fu > fb) return LineBracket{a, b, u, fa, fb, fu};
            u = c + kGoldenRatio * (c - b);
            fu = f(u);
        } else if (Between(c, u, ulim)) {
            fu = f(u);
            if (fu < fc) {
                b = c;
                c = u;
                u = c + kGoldenRatio * (c - b);
                fb = fc;
                fc = fu;
                fu = f(u);
            }
        } else if (Between(u, ulim, c)) {
            u = ulim;
            fu = f(u);
        } else {
            u = c + kGoldenRatio * (c - b);
            fu = f(u);
        }
        a = b;
        b = c;
        c = u;
        fa = fb;
        fb = fc;
        fc = fu;
    }
    return LineBracket{a, b, c, fa, fb, fc};
}

bool BrentMinimum(const LineFunction &f, const LineBracket &bracket, float tolerance, float *xmin) {
    float lo = std::min(bracket.a, bracket.c), hi = std::max(bracket.a, bracket.c);
    // x: the lowest point so far; w: the second lowest; v: the previous w.
    float x = bracket.b, w = x, v = x;
    float fx = f(x), fw = fx, fv = fx;
    float d = 0.0f;  // the last step
    float e = 0.0f;  // the step before it
    for (int iteration = 0; iteration < brentIterationLimit; iteration++) {
        const float xm = 0.5f * (lo + hi);
        const float tol1 = tolerance * std::fabs(x) + kZeroEpsilon;
        const float tol2 = 2.0f * tol1;
        if (std::fabs(x - xm) <= tol2 - 0.5f * (hi - lo)) {
            *xmin = x;
            return true;
        }
        bool golden = true;
        if (std::fabs(e) > tol1) {
            // A parabola through x, w and v; accepted only when its step
            // stays inside the interval and is under half the step before
            // last, so that the steps keep shrinking.
            const float r = (x - w) * (fx - fv);
            float q = (x - v) * (fx - fw);
            float p = (x - v) * q - (x - w) * r;
            q = 2.0f * (q - r);
            if (q > 0.0f) p = -p;
            q = std::fabs(q);
            const float previous = e;
            e = d;
            if (!(std::fabs(p) >= std::fabs(0.5f * q * previous) || p <= q * (lo - x) ||
                  p >= q * (hi - x))) {
                golden = false;
                d = p / q;
                const float u = x + d;
                if (u - lo < tol2 || hi - u < tol2) d = WithSign(tol1, xm - x);
            }
        }
        if (golden) {
            e = x >= xm ? lo - x : hi - x;
            d = kGoldenFraction * e;
        }
        const float u = std::fabs(d) >= tol1 ? x + d : x + WithSign(tol1, d);
        const float fu = f(u);
        if (fu <= fx) {
            if (u >= x) {
                lo = x;
            } else {
                hi = x;
            }
            v = w;
            w = x;
            x = u;
            fv = fw;
            fw = fx;
            fx = fu;
        } else {
            if (u < x) {
                lo = u;
            } else {
                hi = u;
            }
            if (fu <= fw || w == x) {
                v = w;
                w = u;
                fv = fw;
                fw = fu;
            } else if (fu <= fv || v == x || v == w) {
                v = u;
                fv = fu;
            }
        }
    }
    return false;
}

}  // namespace velk
