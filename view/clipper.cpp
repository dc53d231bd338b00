/*
 * Clips triangles and segments in clip space against seven planes: the six faces of the view
 * volume, numbered as in Distance, and a seventh that keeps w at least kMinimumW. OutsideMask
 * gives one bit per plane, so ClipTriangle can keep a triangle whole, drop it, or clip it only
 * against the planes some corner lies outside of. Each clip pass copies the kept corners and the
 * new crossings into a scratch polygon and then back into the caller's array. ClipLine moves
 * whichever end lies outside, plane by plane.
 */
#include "clipper.h"

#include <cmath>

namespace frustum {

namespace {

// w must stay positive for the division; points at w = 0 are infinitely far.
constexpr double kMinimumW = 1e-20;
// Planes 0 to 5 are the view-volume faces; plane 6 is w >= kMinimumW.
constexpr int kPlaneCount = 7;

// Signed distance of v from plane `plane`: inside where it is >= 0.
double Distance(const ClipVertex &v, int plane) {
    const double x = v.position[0], y = v.position[1], z = v.position[2], w = v.position[3];
    switch (plane) {
        case 0:
            return z + w;  // near
        case 1:
            return w - z;  // far
        case 2:
            return x + w;
        case 3:
            return w - x;
        case 4:
            return y + w;
        case 5:
            return w - y;
        default:
            return w - kMinimumW;
    }
}

bool IsFinite(const ClipVertex &v) {
    for (float c : v.position) {
        if (!std::isfinite(c)) return false;
    }
    return true;
}

float Lerp(float a, float b, double t) {
    return static_cast<float>(static_cast<double>(a) + (static_cast<double>(b) - a) * t);
}

ClipVertex Interpolate(const ClipVertex &a, const ClipVertex &b, double t) {
    ClipVertex v;
    for (int i = 0; i < 4; ++i)
        v.position[i] = Lerp(a.position[i], b.position[i], t);
    for (int i = 0; i < 4; ++i)
        v.color[i] = Lerp(a.color[i], b.color[i], t);
    v.s = Lerp(a.s, b.s, t);
    v.t = Lerp(a.t, b.t, t);
    return v;
}

// The point where the segment from a (inside) to b (outside) meets the
// plane, always computed from the inside end so that a shared edge of two
// triangles gets the same new corner.
ClipVertex Crossing(const ClipVertex &inside, const ClipVertex &outside, int plane) {
    const double dInside = Distance(inside, plane), dOutside = Distance(outside, plane);
    // The denominator is positive because dInside >= 0 > dOutside; for example dInside 2 and
    // dOutside -6 give t = 0.25. A NaN t fails t >= 0 and becomes 0, which puts the new corner on
    // the inside end.
    double t = dInside / (dInside - dOutside);
    if (!(t >= 0)) t = 0;
    if (t > 1) t = 1;
    return Interpolate(inside, outside, t);
}

}  // namespace

unsigned OutsideMask(const ClipVertex &v) {
    const float x = v.position[0], y = v.position[1], z = v.position[2], w = v.position[3];
    // Written as "not inside" so that NaN counts as outside.
    const unsigned planes = (!(z + w >= 0) ? 1u : 0u) | (!(w - z >= 0) ? 2u : 0u) |
                            (!(x + w >= 0) ? 4u : 0u) | (!(w - x >= 0) ? 8u : 0u) |
                            (!(y + w >= 0) ? 16u : 0u) | (!(w - y >= 0) ? 32u : 0u) |
                            (!(w - kMinimumW >= 0) ? 64u : 0u);
    // Bits 0 to 6 match the plane numbers Distance uses, which lets ClipTriangle test a plane by
    // shifting the mask.
    return planes | (IsFinite(v) ? 0u : kNotFinite);
}

int ClipTriangle(ClipVertex polygon[kMaxClippedCorners]) {
    for (int i = 0; i < 3; ++i) {
        if (!IsFinite(polygon[i])) return 0;
    }
    const unsigned m0 = OutsideMask(polygon[0]), m1 = OutsideMask(polygon[1]),
                   m2 = OutsideMask(polygon[2]);
    // No corner lies outside any plane, so the triangle is returned unchanged.
    if ((m0 | m1 | m2) == 0) return 3;
    // A shared bit means all three corners lie outside one plane, so nothing can be visible.
    if ((m0 & m1 & m2) != 0) return 0;

    int count = 3;
    ClipVertex scratch[kMaxClippedCorners];
    for (int plane = 0; plane < kPlaneCount; ++plane) {
        // Planes no original corner lies outside of are skipped.
        if ((((m0 | m1 | m2) >> plane) & 1) == 0) continue;
        int kept = 0;
        for (int i = 0; i < count; ++i) {
            const ClipVertex &current = polygon[i];
            const ClipVertex &next = polygon[(i + 1) % count];
            const bool currentIn = Distance(current, plane) >= 0;
            const bool nextIn = Distance(next, plane) >= 0;
            // The kMaxClippedCorners checks keep kept within the bounds of scratch.
            if (currentIn && kept < kMaxClippedCorners) scratch[kept++] = current;
            if (currentIn != nextIn && kept < kMaxClippedCorners) {
                scratch[kept++] =
                    currentIn ? Crossing(current, next, plane) : Crossing(next, current, plane);
            }
        }
        count = kept;
        for (int i = 0; i < count; ++i)
            polygon[i] = scratch[i];
        // Fewer than three corners enclose no area.
        if (count < 3) return 0;
    }
    return count;
}

bool ClipLine(ClipVertex &a, ClipVertex &b) {
    if (!IsFinite(a) || !IsFinite(b)) return false;
    for (int plane = 0; plane < kPlaneCount; ++plane) {
        const bool aIn = Distance(a, plane) >= 0, bIn = Distance(b, plane) >= 0;
        if (!aIn && !bIn) return false;
        // At most one end moves per plane, because both ends outside already returned false.
        if (!aIn) a = Crossing(b, a, plane);
        if (!bIn) b = Crossing(a, b, plane);
    }
    return true;
}

}  // namespace frustum
