// The head surface as a map from texture position to model space.
//
// A head is swept around a vertical axis (y = 0, z = 0): texture column d
// gives the azimuth, and along each azimuth the texture row r runs down a
// profile curve from the crown to the neck cut. Three profiles (front,
// side at the ear, back) hold height and distance from the axis per row;
// the front one alone governs the face (d up to 26), so face rows stay
// level. Features (brow, eye sockets and eyeballs, nose, lips, chin,
// cheekbones, ears) push the surface out from the axis by smooth bumps
// laid out in texture pixels, so each feature lands where the texture
// paints it.
#include <algorithm>
#include <cmath>

#include "geometry.h"

namespace facepack {

namespace {

// Piecewise cubic Hermite interpolation with Fritsch-Carlson slopes: goes
// through every knot, never overshoots between them.
double Monotone(const std::vector<std::pair<double, double>> &knots, double t) {
    const size_t n = knots.size();
    if (t <= knots.front().first) return knots.front().second;
    if (t >= knots.back().first) return knots.back().second;
    size_t k = 0;
    while (knots[k + 1].first < t) k++;
    auto secant = [&](size_t i) {
        return (knots[i + 1].second - knots[i].second) / (knots[i + 1].first - knots[i].first);
    };
    auto slope = [&](size_t i) {
        if (i == 0) return secant(0);
        if (i == n - 1) return secant(n - 2);
        const double a = secant(i - 1), b = secant(i);
        if (a * b <= 0) return 0.0;
        return 2 / (1 / a + 1 / b);  // harmonic mean keeps it monotone
    };
    const double h = knots[k + 1].first - knots[k].first;
    const double s = (t - knots[k].first) / h;
    const double y0 = knots[k].second, y1 = knots[k + 1].second;
    const double m0 = slope(k) * h, m1 = slope(k + 1) * h;
    const double s2 = s * s, s3 = s2 * s;
    return (2 * s3 - 3 * s2 + 1) * y0 + (s3 - 2 * s2 + s) * m0 + (-2 * s3 + 3 * s2) * y1 +
           (s3 - s2) * m1;
}

double SmoothStep(double edge0, double edge1, double x) {
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// A round bump: 1 at the centre, 0 from distance 1 on, smooth.
double Bump(double a, double b = 0) {
    const double q = a * a + b * b;
    return q >= 1 ? 0 : (1 - q) * (1 - q);
}

struct Profile {
    std::vector<std::pair<double, double>> height, radius;
};

// Heights below the eye line are stretched about it by the head's
// lower-face scale, heights above it by the cranium's.
double Height(const HeadShape &s, double x) {
    const double eyeLine = 0.237;
    if (x < eyeLine) return s.eyeBottom - (eyeLine - x) * s.lowerFace;
    return s.eyeBottom + (x - eyeLine) * (s.crown - s.eyeBottom) / (0.6 - eyeLine);
}

// A profile from rows of (row, reference height, radius). Heights map to
// the head's proportions; the neck below the throat row (114) is spread
// evenly down to the head's neck cut.
Profile MakeProfile(const HeadShape &s, const std::vector<std::array<double, 3>> &rows) {
    Profile profile;
    double throatReference = 0, throat = 0;
    for (const auto &row : rows) {
        double height = Height(s, row[1]);
        if (row[0] == 114) throatReference = row[1], throat = height;
        if (row[0] > 114) {
            height = throat + (row[1] - throatReference) * (throat - s.neckCut) /
                                  (throatReference + 0.2);
        }
        profile.height.push_back({row[0], height});
        profile.radius.push_back({row[0], row[2]});
    }
    return profile;
}

Profile FrontProfile(const HeadShape &s) {
    // Heights are given for the reference head (eye line 0.237, crown
    // 0.6) and mapped by Height; radii are distances from the axis.
    const double f = s.faceDepth, c = s.cranium;
    std::vector<std::array<double, 3>> rows = {
        {2, 0.6, 0},
        {8, 0.594, 0.07 * c},
        {15, 0.58, 0.14 * c},
        {22, 0.558, 0.19 * c},
        {29, 0.535, 0.225 * c},
        {35, 0.51, 0.245 * c},
        {40, 0.48, 0.257 * c},
        {46, 0.418, 0.266 * (c + f) / 2},
        {50.5, 0.372, 0.272 * f},
        {54.5, 0.336, 0.274 * f},
        {58.5, 0.303, 0.263 * f},
        {61, 0.279, 0.258 * f},
        {63, 0.262, 0.256 * f},
        {67, 0.237, 0.255 * f},
        {69.5, 0.215, 0.255 * f},
        {72.5, 0.187, 0.256 * f},
        {75, 0.158, 0.257 * f},
        {77, 0.142, 0.258 * f},
        {78.5, 0.13, 0.259 * f},
        {80, 0.12, 0.26 * f},
        {85, 0.095, 0.263 * f},
        {88.8, 0.074, 0.265 * f},
        {92, 0.06, 0.264 * f},
        {95.6, 0.04, 0.26 * f},
        {97.5, 0.022, 0.254 * f},
        {99.5, -0.008, 0.255 * f * s.chinDepth},
        {101.5, -0.035, 0.257 * f * s.chinDepth},
        {103.5, -0.06, 0.252 * f * s.chinDepth},
        {106, -0.083, 0.232 * f * s.chinDepth},
        {108.5, -0.092, 0.198 * f * s.chinDepth},
        {111, -0.09, 0.16 * f},
        {114, -0.075, 0.118 * s.neck},
        {124.5, -0.168, 0.105 * s.neck},
        {128, -0.2, 0.104 * s.neck},
    };
    return MakeProfile(s, rows);
}

Profile SideProfile(const HeadShape &s) {
    const double w = s.craniumWidth;
    std::vector<std::array<double, 3>> rows = {
        {2, 0.6, 0},
        {8, 0.59, 0.085 * w},
        {15, 0.567, 0.15 * w},
        {22, 0.535, 0.19 * w},
        {29, 0.51, 0.21 * w},
        {35, 0.472, 0.218 * w},
        {40, 0.437, 0.221 * w},
        {46, 0.392, 0.222 * w},
        {53, 0.335, 0.22 * w},
        {60, 0.28, 0.214 * w},
        {67, 0.237, 0.208 * w},
        {75, 0.185, 0.2 * w},
        {83, 0.13, 0.19 * s.jawWidth},
        {91, 0.078, 0.172 * s.jawWidth},
        {99, 0.035, 0.152 * s.jawWidth},
        {107, -0.01, 0.13 * s.neck},
        {114, -0.06, 0.118 * s.neck},
        {120.5, -0.13, 0.115 * s.neck},
        {128, -0.2, 0.115 * s.neck},
    };
    return MakeProfile(s, rows);
}

Profile BackProfile(const HeadShape &s) {
    const double b = s.craniumBack;
    std::vector<std::array<double, 3>> rows = {
        {2, 0.6, 0},
        {8, 0.59, 0.09 * b},
        {15, 0.565, 0.17 * b},
        {22, 0.53, 0.228 * b},
        {29, 0.497, 0.265 * b},
        {35, 0.458, 0.285 * b},
        {40, 0.423, 0.295 * b},
        {46, 0.378, 0.3 * b},
        {53, 0.327, 0.3 * b},
        {60, 0.28, 0.293 * b},
        {67, 0.237, 0.28 * b},
        {75, 0.19, 0.262 * b},
        {83, 0.142, 0.237 * b},
        {91, 0.097, 0.195 * b},
        {99, 0.052, 0.168 * s.neck},
        {107, 0.0, 0.148 * s.neck},
        {114, -0.05, 0.145 * s.neck},
        {120.5, -0.12, 0.14 * s.neck},
        {128, -0.2, 0.14 * s.neck},
    };
    return MakeProfile(s, rows);
}

// Azimuth of a texture column: the face gets more of the texture than the
// back of the head.
double Azimuth(double d) {
    static const std::vector<std::pair<double, double>> knots = {
        {0, 0}, {7, 11}, {14, 22}, {22, 38}, {32, 62}, {45, 97}, {54, 135}, {64, 180}};
    return Monotone(knots, d) * M_PI / 180;
}

// Radial push of the features at texture position (d, r), model units.
double FeatureOffset(const HeadShape &s, double d, double r) {
    double push = 0;
    // Brow ridge, strongest over the inner brows, with the glabella.
    push += s.browRidge * std::exp(-std::pow((r - 53.5) / 2.8, 2)) * SmoothStep(27, 14, d);
    // Eye socket, the eyeball in the opening, the upper lid's fold.
    push -= s.socket * Bump((d - 14) / 12.5, (r - 61.5) / 7.5);
    const double opening = std::hypot((d - 14) / 6.5, (r - 61) / 2.6);
    if (opening < 1) push += 0.009 * (1 - opening * opening);
    push += 0.004 * Bump((d - 14) / 8.5, (r - 57.5) / 2.2);
    push += 0.003 * Bump((d - 14) / 8, (r - 64.5) / 2);
    // Cheekbones.
    push += s.cheekbone * Bump((d - 22) / 9, (r - 71) / 7);
    push += s.cheekFullness * Bump((d - 17) / 12, (r - 84) / 11);
    // Nose: a ridge from the nasion to the tip whose height follows the
    // profile and whose width grows toward the alae, then the nostrils.
    static const std::vector<std::pair<double, double>> ridge = {
        {55, 0},      {58.5, 0.006}, {63, 0.014}, {67, 0.024}, {69.5, 0.033}, {72.5, 0.05},
        {75, 0.074}, {77, 0.058},   {78.5, 0.03}, {80, 0.0},  {82, 0.0}};
    static const std::vector<std::pair<double, double>> width = {
        {55, 3.5}, {63, 3.4}, {69.5, 3.8}, {72.5, 4.8}, {75, 6.5}, {77, 8.2}, {78.5, 8.8}, {80, 9.5}};
    if (r > 55 && r < 82) {
        const double half = Monotone(width, r) * s.noseWidth;
        const double t = d / half;
        if (t < 1) push += s.noseLength / 0.074 * Monotone(ridge, r) * std::pow(1 - t * t, 1.5);
        push += 0.02 * s.noseLength / 0.074 * Bump((d - 6.4 * s.noseWidth) / 2.8, (r - 77) / 2.4);
        push -= 0.008 * Bump((d - 4.2 * s.noseWidth) / 1.8, (r - 78.6) / 0.9);
    }
    // Lips, the dental arch under them, the mouth corners.
    const double lipFade = SmoothStep(10.5, 7, d);
    push += s.upperLip * Bump((r - 91.3) / 2.8) * lipFade;
    push += s.lowerLip * Bump((r - 92.9) / 3.0) * SmoothStep(9.5, 6.5, d);
    push += 0.012 * Bump(d / 15, (r - 91) / 11);
    push -= 0.006 * Bump((d - 10.3) / 3, (r - 92) / 2.5);
    // Chin and the fold above it.
    push += s.chin * Bump(d / (9 * s.chinWidth), (r - 102) / 3.8);
    push -= 0.005 * Bump(d / 9, (r - 97.5) / 1.8);
    // Ears: a raised rim round a shallow bowl.
    const double ear = std::hypot((d - 45) / 6.8, (r - 68) / 11.5);
    if (ear < 1) {
        double e = SmoothStep(1.0, 0.68, ear);
        e -= 0.45 * SmoothStep(0.55, 0.25, ear);
        // The rim stands off the head behind, where the ear is free.
        push += s.ear * e * (0.55 + 0.75 * SmoothStep(40, 50, d));
    }
    return push;
}

}  // namespace

Vec3 SurfacePoint(const HeadShape &shape, double d, double r) {
    const Profile front = FrontProfile(shape), side = SideProfile(shape), back = BackProfile(shape);
    const double frontWeight = SmoothStep(44, 26, d);
    const double backWeight = SmoothStep(46, 62, d);
    const double sideWeight = 1 - frontWeight - backWeight;
    const double level = frontWeight * Monotone(front.height, r) +
                          sideWeight * Monotone(side.height, r) +
                          backWeight * Monotone(back.height, r);
    // The jaw's lower border rises from the chin toward the jaw angle.
    // It stops at the neck, whose cut stays level, and behind the ear,
    // where the side and back profiles take over.
    const double rise = SmoothStep(94, 106, r) * SmoothStep(121, 112, r) *
                        std::pow(std::min(d, 36.0) / 36, 2) * SmoothStep(52, 40, d);
    const double height = level + shape.jawRise * rise;
    const double phi = Azimuth(d);
    const double c = std::cos(phi), sn = std::sin(phi);
    const double widthRadius = Monotone(side.radius, r);
    double radius;
    if (c >= 0) {
        // The front corners: full on the cranium, tapering to the chin.
        static const std::vector<std::pair<double, double>> corner = {
            {0, 0.0}, {46, 0.0}, {62, -0.03}, {80, -0.05}, {92, -0.1}, {104, -0.13}, {112, -0.06}, {118, -0.02}};
        const double fullness = Monotone(corner, r) + shape.squareness * SmoothStep(40, 70, r) - 0.04 * SmoothStep(46, 20, r);
        radius = Monotone(front.radius, r) * c * c + widthRadius * sn * sn +
                 fullness * widthRadius * 4 * c * c * sn * sn;
    } else {
        radius = Monotone(back.radius, r) * c * c + widthRadius * sn * sn +
                 0.05 * widthRadius * 4 * c * c * sn * sn;
    }
    radius += FeatureOffset(shape, d, r);
    return {height, -radius * sn, radius * c};
}

}  // namespace facepack
