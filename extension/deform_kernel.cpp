#include "deform_kernel.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace velk {

namespace {

// An inclusive run of vertex numbers; a vertex set is a table of runs.
struct VertexRun {
    int16_t first, last;
};

// Eye areas, turned and scaled about their centres (vertices 295 and 595).
constexpr VertexRun eyeLeft[] = {{128, 134}, {138, 161}, {164, 166}, {172, 222}, {288, 292}};
constexpr VertexRun eyeRight[] = {{428, 434}, {438, 461}, {464, 466}, {472, 522}, {588, 592}};

// Chin front: moved fully, or by three quarters.
constexpr VertexRun chinFull[] = {{11, 12}, {14, 17}, {23, 24}, {311, 312}, {314, 317}, {323, 324}};
constexpr VertexRun chinThreeQuarters[] = {{13, 13},   {18, 18},   {25, 25},
                                           {313, 313}, {318, 318}, {325, 325}};

// Mouth: moved forward by 0.3 of the offset; scaled in y fully, by 0.2
// and by 0.4 of the scale's difference from 1.
constexpr VertexRun mouthOffset[] = {{44, 44},   {70, 70},   {287, 287},
                                     {344, 344}, {370, 370}, {587, 587}};
constexpr VertexRun mouthScaleFull[] = {{41, 44},   {49, 73},   {287, 287},
                                        {341, 344}, {349, 373}, {587, 587}};
constexpr VertexRun mouthScaleFifth[] = {{36, 37}, {95, 96}, {336, 337}, {395, 396}};
constexpr VertexRun mouthScaleTwoFifths[] = {{45, 46}, {345, 346}};

// Chin to mouth, scaled in x about vertex 45 (left) and 345 (right).
constexpr VertexRun chinToMouthLeft[] = {{1, 43}, {667, 670}};
constexpr VertexRun chinToMouthRight[] = {{301, 343}};

// Chin to eye, scaled in x about vertex 128 (left) and 428 (right).
constexpr VertexRun chinToEyeLeft[] = {{1, 134}, {223, 287}, {667, 670}};
constexpr VertexRun chinToEyeRight[] = {{301, 434}, {523, 587}};

// Nose: the tip moved fully or by half; the tip and the bridge scaled in y.
constexpr VertexRun noseTipFull[] = {{74, 101}, {374, 401}};
constexpr VertexRun noseTipHalf[] = {{71, 73}, {371, 373}};
constexpr VertexRun noseTipScale[] = {{74, 94}, {374, 394}};
constexpr VertexRun noseBridge[] = {{97, 99},   {109, 110}, {126, 127},
                                    {397, 399}, {409, 410}, {426, 427}};

// Jaw, scaled in y with weights 0.6, 1.3, 1.6 and 2.
constexpr VertexRun jawWeight06[] = {{44, 46},   {95, 96},   {102, 103}, {116, 118},
                                     {344, 346}, {395, 396}, {402, 403}, {416, 418}};
constexpr VertexRun jawWeight13[] = {{47, 48}, {104, 107}, {347, 348}, {404, 407}};
constexpr VertexRun jawWeight16[] = {{7, 7},     {12, 12},   {15, 15},   {17, 17},   {24, 25},
                                     {32, 33},   {35, 40},   {307, 307}, {312, 312}, {315, 315},
                                     {317, 317}, {324, 325}, {332, 333}, {335, 340}};
constexpr VertexRun jawWeight2[] = {{8, 10},    {13, 13},   {18, 22},   {26, 30},
                                    {294, 294}, {600, 600}, {308, 310}, {313, 313},
                                    {318, 322}, {326, 330}, {594, 594}, {700, 700}};

// Cheeks, scaled in y by the cheek scale times 1, 1.05 and 0.97.
constexpr VertexRun cheekFull[] = {{113, 119}, {121, 123}, {413, 419}, {421, 423}};
constexpr VertexRun cheekHigh[] = {{120, 120}, {420, 420}};
constexpr VertexRun cheekLow[] = {{102, 106}, {402, 406}};

// Reference vertices: the eye centres, the chin-to-mouth and chin-to-eye
// pivots, and the chin front whose z measures the jaw.
constexpr int eyeCentreLeft = 295, eyeCentreRight = 595;
constexpr int mouthPivotLeft = 45, mouthPivotRight = 345;
constexpr int eyePivotLeft = 128, eyePivotRight = 428;
constexpr int jawReference = 23;

// Whole-head scaling and growth keep the plane x = 0.25 as their centre.
constexpr double headCentreX = 0.25;

// Moves and offsets come in slider units.
constexpr double modelUnitsPerStep = 0.0007;

template <size_t N, typename Change>
void ForEachVertex(const VertexRun (&set)[N], Change change) {
    for (const VertexRun &run : set) {
        for (int vertex = run.first; vertex <= run.last; vertex++)
            change(vertex);
    }
}

enum Axis { X = 0, Y = 1, Z = 2 };

// The head's coordinates as a byte array holds them: unaligned floats.
class Head {
public:
    explicit Head(unsigned char *bytes) : bytes_(bytes) {}

    double get(int vertex, Axis axis) const {
        float value;
        std::memcpy(&value, at(vertex, axis), sizeof value);
        return value;
    }

    // Doubles beyond the float range become infinities: the conversion
    // follows IEEE 754 on every platform this builds for.
    void set(int vertex, Axis axis, double value) const {
        const float stored = static_cast<float>(value);
        std::memcpy(at(vertex, axis), &stored, sizeof stored);
    }

    void add(int vertex, Axis axis, double amount) const {
        set(vertex, axis, get(vertex, axis) + amount);
    }

    void scale(int vertex, Axis axis, double factor) const {
        set(vertex, axis, get(vertex, axis) * factor);
    }

private:
    unsigned char *at(int vertex, Axis axis) const {
        return bytes_ + (static_cast<size_t>(vertex) * 3 + axis) * sizeof(float);
    }

    unsigned char *bytes_;
};

// Head size: the three axis scales multiply to `size`, y against z is
// `aspectY` and x against z `aspectZ`; x is scaled about 0.25.
void ScaleHead(const Head &head, double size, double aspectY, double aspectZ) {
    const double s = std::exp(std::log(size / aspectY / aspectZ) / 3);
    const double sy = s * aspectY, sx = s * aspectZ;
    const double shiftX = headCentreX - headCentreX * sx;
    for (int vertex = 0; vertex < deformVertexCount; vertex++) {
        head.set(vertex, X, sx * head.get(vertex, X) + shiftX);
        head.set(vertex, Y, sy * head.get(vertex, Y));
        head.set(vertex, Z, s * head.get(vertex, Z));
    }
}

// An eye centre: x between vertices 172 and 177, y between 175 and 181
// (300 higher on the right); its z is kept.
void PlaceEyeCentre(const Head &head, int centre, int offset) {
    head.set(centre, X, (head.get(177 + offset, X) + head.get(172 + offset, X)) / 2);
    head.set(centre, Y, (head.get(181 + offset, Y) + head.get(175 + offset, Y)) / 2);
}

// Turns an eye area by `angle` about its centre and scales it.
template <size_t N>
void TurnEyeArea(const Head &head, const VertexRun (&area)[N], int centre, double angle,
                 double scaleX, double scaleY) {
    const double cx = head.get(centre, X), cy = head.get(centre, Y);
    ForEachVertex(area, [&](int vertex) {
        const double dx = head.get(vertex, X) - cx, dy = head.get(vertex, Y) - cy;
        const double r = std::sqrt(dx * dx + dy * dy);
        const double t = std::atan2(dy, dx) + angle;
        head.set(vertex, X, cx + scaleX * r * std::cos(t));
        head.set(vertex, Y, cy + scaleY * r * std::sin(t));
    });
}

// Scales a set in y by one factor.
template <size_t N>
void ScaleY(const Head &head, const VertexRun (&set)[N], double factor) {
    ForEachVertex(set, [&](int vertex) { head.scale(vertex, Y, factor); });
}

// Scales a set in x about the x of a pivot vertex, read
// once (the pivot may belong to the set and keeps its value).
template <size_t N>
void ScaleXAbout(const Head &head, const VertexRun (&set)[N], int pivot, double factor) {
    const double px = head.get(pivot, X);
    ForEachVertex(
        set, [&](int vertex) { head.set(vertex, X, px + factor * (head.get(vertex, X) - px)); });
}

// The jaw's y, scaled in proportion to each vertex's forward z.
template <size_t N>
void ScaleJaw(const Head &head, const VertexRun (&set)[N], double jawScale, double referenceZ,
              double weight) {
    ForEachVertex(set, [&](int vertex) {
        const double z = head.get(vertex, Z);
        head.scale(vertex, Y, 1 + (jawScale - 1) * (z / referenceZ) * weight);
    });
}

// Growth, swelling the head away from its +x pole.
void GrowHead(const Head &head, double growth) {
    for (int vertex = 0; vertex < deformVertexCount; vertex++) {
        const double dx = head.get(vertex, X) - headCentreX;
        const double y = head.get(vertex, Y), z = head.get(vertex, Z);
        const double radius = std::sqrt(y * y + z * z + dx * dx);
        const double cosine = radius == 0 ? 0 : dx / radius;
        const double g = 1 / (1 - growth * (1 - cosine));
        head.set(vertex, X, headCentreX + g * dx);
        head.set(vertex, Y, g * y);
        head.set(vertex, Z, g * z);
    }
}

}  // namespace

DeformParameters NeutralDeformParameters() {
    DeformParameters parameters = {};
    for (int scale : {5, 6, 7, 8, 9, 10, 11, 12, 19, 20, 35, 36})
        parameters.slot[scale] = 1;
    return parameters;
}

const char *ReadDeformParameters(const unsigned char *bytes, size_t length,
                                 DeformParameters *parameters) {
    if (length != deformParameterBytes) return "wrong number of bytes for parameters";
    *parameters = NeutralDeformParameters();
    for (size_t pair = 0; pair < deformParameterPairs; pair++) {
        float pairValues[2];
        std::memcpy(pairValues, bytes + pair * sizeof pairValues, sizeof pairValues);
        // Truncation keeps -0.9 .. 46.9; the comparison also turns NaN
        // away before the conversion, which would be undefined for it.
        if (!(pairValues[0] > -1.0f && pairValues[0] < 47.0f)) {
            return "parameter index out of bounds";
        }
        parameters->slot[static_cast<int>(pairValues[0])] = pairValues[1];
    }
    return nullptr;
}

const char *DeformHead(const DeformParameters &parameters, unsigned char *vertices, size_t length) {
    if (length < deformVertexBytes) return "too few bytes for vertices";
    const float *p = parameters.slot;
    const Head head(vertices);

    // Moves and offsets to model units.
    const double eyeMoveX = p[2] * modelUnitsPerStep, eyebrowMove = p[3] * modelUnitsPerStep;
    const double mouthMoveZ = p[14] * modelUnitsPerStep;
    const double noseMoveZ = p[26] * modelUnitsPerStep, noseMoveX = p[27] * modelUnitsPerStep;
    const double eyeMoveY = p[29] * modelUnitsPerStep;
    const double chinMoveZ = p[31] * modelUnitsPerStep, chinMoveX = p[32] * modelUnitsPerStep;

    ScaleHead(head, p[7], p[8], p[9]);

    PlaceEyeCentre(head, eyeCentreLeft, 0);
    PlaceEyeCentre(head, eyeCentreRight, 300);

    TurnEyeArea(head, eyeLeft, eyeCentreLeft, p[4], p[6], p[5]);
    TurnEyeArea(head, eyeRight, eyeCentreRight, -p[4], p[6], p[5]);

    // The eye areas move apart in y (the left down, the right up).
    ForEachVertex(eyeLeft, [&](int vertex) { head.add(vertex, Y, -eyeMoveY); });
    head.add(eyeCentreLeft, Y, -eyeMoveY);
    ForEachVertex(eyeRight, [&](int vertex) { head.add(vertex, Y, eyeMoveY); });
    head.add(eyeCentreRight, Y, eyeMoveY);

    // Both eye areas move together in x.
    ForEachVertex(eyeLeft, [&](int vertex) { head.add(vertex, X, eyeMoveX); });
    head.add(eyeCentreLeft, X, eyeMoveX);
    ForEachVertex(eyeRight, [&](int vertex) { head.add(vertex, X, eyeMoveX); });
    head.add(eyeCentreRight, X, eyeMoveX);

    // Eyebrows, their middle fully and their ends by 0.4.
    head.add(149, Y, -eyebrowMove);
    for (int vertex : {144, 150, 288})
        head.add(vertex, Y, -0.4 * eyebrowMove);
    head.add(449, Y, eyebrowMove);
    for (int vertex : {444, 450, 588})
        head.add(vertex, Y, 0.4 * eyebrowMove);

    // Chin.
    ForEachVertex(chinFull, [&](int vertex) {
        head.add(vertex, Z, chinMoveZ);
        head.add(vertex, X, chinMoveX);
    });
    ForEachVertex(chinThreeQuarters, [&](int vertex) {
        head.add(vertex, Z, 0.75 * chinMoveZ);
        head.add(vertex, X, 0.75 * chinMoveX);
    });

    // Mouth forward; each lip column (three vertices from front to
    // back, 49..69 and 349..369) by 1, 0.8 and 0.6 of the offset.
    ForEachVertex(mouthOffset, [&](int vertex) { head.add(vertex, Z, 0.3 * mouthMoveZ); });
    for (int side : {0, 300}) {
        for (int front = 49 + side; front <= 67 + side; front += 3) {
            head.add(front, Z, mouthMoveZ);
            head.add(front + 1, Z, 0.8 * mouthMoveZ);
            head.add(front + 2, Z, 0.6 * mouthMoveZ);
        }
    }

    // Mouth height.
    const double mouthScale = p[12];
    ScaleY(head, mouthScaleFull, mouthScale);
    ScaleY(head, mouthScaleFifth, 1 + 0.2 * (mouthScale - 1));
    ScaleY(head, mouthScaleTwoFifths, 1 + 0.4 * (mouthScale - 1));

    // Chin to mouth, chin to eye.
    ScaleXAbout(head, chinToMouthLeft, mouthPivotLeft, p[35]);
    ScaleXAbout(head, chinToMouthRight, mouthPivotRight, p[35]);
    ScaleXAbout(head, chinToEyeLeft, eyePivotLeft, p[36]);
    ScaleXAbout(head, chinToEyeRight, eyePivotRight, p[36]);

    // Nose tip position and height, nose bridge height.
    ForEachVertex(noseTipFull, [&](int vertex) {
        head.add(vertex, X, noseMoveX);
        head.add(vertex, Z, noseMoveZ);
    });
    ForEachVertex(noseTipHalf, [&](int vertex) {
        head.add(vertex, X, 0.5 * noseMoveX);
        head.add(vertex, Z, 0.5 * noseMoveZ);
    });
    ScaleY(head, noseTipScale, p[10]);
    ScaleY(head, noseBridge, p[11]);

    // Jaw, measured by the chin front's z at vertex 23.
    const double jawScale = p[19], referenceZ = head.get(jawReference, Z);
    ScaleJaw(head, jawWeight06, jawScale, referenceZ, 0.6);
    ScaleJaw(head, jawWeight13, jawScale, referenceZ, 1.3);
    ScaleJaw(head, jawWeight16, jawScale, referenceZ, 1.6);
    ScaleJaw(head, jawWeight2, jawScale, referenceZ, 2);

    // Cheeks. The factors 1.05 and 0.97 apply whatever the
    // cheek scale, so the neutral vector reshapes the cheeks too.
    const double cheekScale = p[20];
    ScaleY(head, cheekFull, cheekScale);
    ForEachVertex(cheekHigh, [&](int vertex) {
        head.set(vertex, Y, head.get(vertex, Y) * cheekScale * 1.05);
    });
    ForEachVertex(cheekLow, [&](int vertex) {
        head.set(vertex, Y, head.get(vertex, Y) * cheekScale * 0.97);
    });

    GrowHead(head, p[46]);
    return nullptr;
}

}  // namespace velk
