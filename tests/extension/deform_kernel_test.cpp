/*
 * Checks the head deformation kernel from two sides: ReadDeformParameters turns packed (index,
 * value) float pairs into slots, and DeformHead moves a packed array of float xyz vertices in
 * place. Each case builds a seeded vertex array and deforms a copy through Deformed, using either
 * the neutral vector or the neutral vector with a few slots changed by With. It then compares the
 * result with the neutral result vertex by vertex. The per-slider rules in StepCases are written
 * as functions of the neutrally deformed head, so each one-slot case also requires every vertex
 * outside its listed sets to stay bitwise equal.
 */
#include "deform_kernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using velk::DeformParameters;

// Plain value type for expected positions; Rule functions take and return it in double, while
// storage is float.
struct Vec {
    double x, y, z;
};

// A packed vertex array of `count` vertices at scattered positions, all
// coordinates distinct and away from zero, so any change shows.
class Vertices {
public:
    // Twelve bytes a vertex, three native floats. The fixed seed 7 makes every default-constructed
    // array identical, which lets a separately built `before` stand for the input that Deformed
    // changed. x lies 0.05 to 0.35 above 0.25 for odd v and below it for even v; y is negative for
    // multiples of 3; z is always positive.
    explicit Vertices(int count = velk::deformVertexCount) : bytes_(count * 12) {
        std::mt19937 random(7);
        std::uniform_real_distribution<float> spread(0.05f, 0.35f);
        for (int v = 0; v < count; v++) {
            set(v, {0.25 + spread(random) * (v % 2 ? 1 : -1), spread(random) * (v % 3 ? 1 : -1),
                    spread(random)});
        }
    }

    // Reads through memcpy, so the float reinterpretation stays well defined; v must be below
    // count().
    Vec get(int v) const {
        float f[3];
        std::memcpy(f, bytes_.data() + v * 12, 12);
        return {f[0], f[1], f[2]};
    }

    // Narrowing to float here is why positions computed in double are later compared with float
    // tolerance.
    void set(int v, Vec p) {
        const float f[3] = {static_cast<float>(p.x), static_cast<float>(p.y),
                            static_cast<float>(p.z)};
        std::memcpy(bytes_.data() + v * 12, f, 12);
    }

    unsigned char *data() { return bytes_.data(); }
    size_t size() const { return bytes_.size(); }
    int count() const { return static_cast<int>(bytes_.size() / 12); }
    // Bytewise equality, so the two arrays must match exactly as the kernel wrote them, including
    // the sign of zero.
    bool operator==(const Vertices &other) const { return bytes_ == other.bytes_; }

private:
    std::vector<unsigned char> bytes_;
};

// The neutral vector with some slots changed.
DeformParameters With(std::initializer_list<std::pair<int, float>> changes) {
    // Starts from the neutral vector so a case changes only the slots it names; a slot named twice
    // takes the later value.
    DeformParameters parameters = velk::NeutralDeformParameters();
    for (const auto &[slot, value] : changes)
        parameters.slot[slot] = value;
    return parameters;
}

// Takes the array by value, so the caller's copy stays as the unchanged reference and the deformed
// copy is returned. A non-null return is an error text and fails the expectation, but the array is
// still returned.
Vertices Deformed(const DeformParameters &parameters, Vertices vertices = Vertices()) {
    EXPECT_EQ(velk::DeformHead(parameters, vertices.data(), vertices.size()), nullptr);
    return vertices;
}

// The vertex numbers of a list written as "1-43, 667-670".
std::set<int> Numbers(const std::string &text) {
    std::set<int> numbers;
    std::stringstream list(text);
    std::string item;
    while (std::getline(list, item, ',')) {
        int first = 0, last = 0;
        // %d skips the space after each comma. A single number reads one field and becomes a
        // one-element range, so " 120" gives {120], while "667-670" reads two and gives 667 to
        // 670.
        const int read = std::sscanf(item.c_str(), "%d-%d", &first, &last);
        if (read == 1) last = first;
        for (int v = first; v <= last; v++)
            numbers.insert(v);
    }
    return numbers;
}

// The right-hand list is the left one plus 300; the same offset pairs the eye centres 295 and 595
// below.
const char *const eyeLeft = "128-134, 138-161, 164-166, 172-222, 288-292";
const char *const eyeRight = "428-434, 438-461, 464-466, 472-522, 588-592";

// A packed parameter array of (index, value) pairs.
std::vector<unsigned char> ParameterBytes(const std::vector<std::pair<float, float>> &pairs) {
    // Eight bytes a pair, the index as a float and then the value; the 22 neutral pairs make 176
    // bytes.
    std::vector<unsigned char> bytes(pairs.size() * 8);
    for (size_t k = 0; k < pairs.size(); k++) {
        std::memcpy(bytes.data() + k * 8, &pairs[k].first, 4);
        std::memcpy(bytes.data() + k * 8 + 4, &pairs[k].second, 4);
    }
    return bytes;
}

// The 22 neutral pairs the scripts pass.
std::vector<std::pair<float, float>> NeutralPairs() {
    std::vector<std::pair<float, float>> pairs;
    for (int index :
         {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 19, 20, 26, 27, 29, 31, 32, 35, 36, 46}) {
        // The index is sent as a float, as the reader parses it, and each value is the neutral
        // slot's own.
        pairs.emplace_back(static_cast<float>(index), velk::NeutralDeformParameters().slot[index]);
    }
    return pairs;
}

TEST(DeformParameters, ReadsPairsIntoSlots) {
    auto pairs = NeutralPairs();
    pairs[21] = {46.9f, 0.05f};  // truncated to 46
    pairs[0] = {-0.5f, 3.0f};    // truncated to 0
    pairs[1] = {12.0f, 0.7f};
    pairs[10] = {12.0f, 0.8f};  // a later pair naming 12 wins
    DeformParameters parameters;
    const std::vector<unsigned char> bytes = ParameterBytes(pairs);
    ASSERT_EQ(velk::ReadDeformParameters(bytes.data(), bytes.size(), &parameters), nullptr);
    EXPECT_EQ(parameters.slot[46], 0.05f);
    EXPECT_EQ(parameters.slot[0], 3.0f);
    EXPECT_EQ(parameters.slot[12], 0.8f);
    // Slots that no pair names keep their neutral values.
    EXPECT_EQ(parameters.slot[2], 0.0f);
    EXPECT_EQ(parameters.slot[11], 1.0f);
}

TEST(DeformParameters, RefusesWrongLengthsAndIndices) {
    DeformParameters parameters;
    // 176 bytes (22 pairs) is the accepted length. 175 is not a whole number of pairs, and 184
    // adds a 23rd pair, which is refused too.
    for (size_t length : {0u, 8u, 175u, 184u}) {
        std::vector<unsigned char> bytes(length);
        EXPECT_STREQ(velk::ReadDeformParameters(bytes.data(), length, &parameters),
                     "wrong number of bytes for parameters")
            << length;
    }
    // Valid indices are 0 to 46 after truncation toward zero, as -0.5 and 46.9 show above; 47, -1,
    // huge values, infinity and NaN must all be rejected.
    for (float index : {47.0f, -1.0f, 1e9f, -INFINITY, NAN}) {
        auto pairs = NeutralPairs();
        pairs[5].first = index;
        const std::vector<unsigned char> bytes = ParameterBytes(pairs);
        EXPECT_STREQ(velk::ReadDeformParameters(bytes.data(), bytes.size(), &parameters),
                     "parameter index out of bounds")
            << index;
    }
}

TEST(DeformHead, RefusesTooFewVerticesAndKeepsLaterOnes) {
    // 9264 bytes (772 vertices of 12 bytes) is the smallest size accepted; one byte less is
    // refused before any vertex is written.
    Vertices shortArray(velk::deformVertexCount);
    const Vertices before = shortArray;
    EXPECT_STREQ(velk::DeformHead(With({{7, 1.2f}}), shortArray.data(), 9263),
                 "too few bytes for vertices");
    EXPECT_TRUE(shortArray == before);
    EXPECT_EQ(velk::DeformHead(With({{7, 1.2f}}), shortArray.data(), 9264), nullptr);

    // In an 800-vertex array, vertex 771 still moves under the head size, and every later vertex
    // must stay bitwise as it was.
    const Vertices original(800);
    const Vertices longer = Deformed(With({{7, 1.2f}}), original);
    EXPECT_NE(longer.get(771).x, original.get(771).x);
    for (int v = 772; v < 800; v++) {
        const Vec a = longer.get(v), b = original.get(v);
        EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z) << "vertex " << v;
    }
}

// The neutral vector places the eye centres and reshapes the cheeks (their
// factors 1.05 and 0.97 apply at any cheek scale); the eye areas come back
// from their turn by 0 up to rounding; nothing else moves.
TEST(DeformHead, NeutralVector) {
    const Vertices before;
    const Vertices after = Deformed(velk::NeutralDeformParameters());
    // Both eye areas as one set for the lookup below.
    const std::set<int> eyes = [] {
        std::set<int> both = Numbers(eyeLeft);
        for (int v : Numbers(eyeRight))
            both.insert(v);
        return both;
    }();
    const std::set<int> cheekHigh = Numbers("120, 420"), cheekLow = Numbers("102-106, 402-406");

    for (int v = 0; v < velk::deformVertexCount; v++) {
        const Vec b = before.get(v), a = after.get(v);
        // Eye centres go to midpoints of reference vertices of the undeformed head: 172 and 177
        // for x, 175 and 181 for y, each plus 300 on the right.
        if (v == 295 || v == 595) {
            const int o = v == 295 ? 0 : 300;
            EXPECT_FLOAT_EQ(a.x, (before.get(177 + o).x + before.get(172 + o).x) / 2);
            EXPECT_FLOAT_EQ(a.y, (before.get(181 + o).y + before.get(175 + o).y) / 2);
            EXPECT_EQ(a.z, b.z);
        } else if (eyes.count(v)) {
            EXPECT_NEAR(a.x, b.x, 1e-6) << v;
            EXPECT_NEAR(a.y, b.y, 1e-6) << v;
            EXPECT_EQ(a.z, b.z) << v;
        } else if (cheekHigh.count(v) || cheekLow.count(v)) {
            EXPECT_FLOAT_EQ(a.y, b.y * (cheekHigh.count(v) ? 1.05 : 0.97)) << v;
            EXPECT_EQ(a.x, b.x);
            EXPECT_EQ(a.z, b.z);
        } else {
            EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z) << "vertex " << v;
        }
    }
}

// One parameter off neutral moves exactly the listed vertex sets, each by
// its rule; the rule takes the vertex as the neutral vector leaves it and
// the whole neutral head (for reference vertices).
using Rule = std::function<Vec(Vec, const Vertices &)>;
// One vertex list in Numbers syntax, with the rule its members must follow.
struct SetRule {
    std::string vertices;
    Rule rule;
};
// slot is set to value on top of the neutral vector; the vertices in sets must match their rules,
// and all others must stay put.
struct StepCase {
    const char *name;
    int slot;
    float value;
    std::vector<SetRule> sets;
};

Rule Offset(double dx, double dy, double dz) {
    return [=](Vec p, const Vertices &) { return Vec{p.x + dx, p.y + dy, p.z + dz}; };
}
Rule ScaleY(double factor) {
    return [=](Vec p, const Vertices &) { return Vec{p.x, p.y * factor, p.z}; };
}
// Scales x about the x of a pivot vertex of the neutral head; the pivot itself maps to its own x
// (factor times zero).
Rule ScaleXAbout(int pivot, double factor) {
    return [=](Vec p, const Vertices &head) {
        const double px = head.get(pivot).x;
        return Vec{px + factor * (p.x - px), p.y, p.z};
    };
}
// Scales x and y about an eye centre read from the neutral head and leaves z alone.
Rule ScaleAboutEyeCentre(int centre, double sx, double sy) {
    return [=](Vec p, const Vertices &head) {
        const Vec c = head.get(centre);
        return Vec{c.x + sx * (p.x - c.x), c.y + sy * (p.y - c.y), p.z};
    };
}
// Scales y by 1 + (scale - 1) * weight * z / z23, where z23 is vertex 23's z in the neutral head.
// With scale 1.5 and weight 2, a vertex at vertex 23's depth gets twice its y, and one at z 0
// keeps its y.
Rule Jaw(double scale, double weight) {
    return [=](Vec p, const Vertices &head) {
        return Vec{p.x, p.y * (1 + (scale - 1) * (p.z / head.get(23).z) * weight), p.z};
    };
}

// A slider value of 10 moves by 10 * 0.0007 = 0.007.
const double unit = 0.0007;  // model units per slider step

const std::vector<StepCase> &StepCases() {
    // Each case sets one slot off neutral and names every vertex that may move. Fractions such as
    // 0.4, 0.75, 0.3 or 0.5 give a second set that share of the full offset. The right-hand lists
    // mostly repeat the left-hand ones plus 300.
    static const std::vector<StepCase> cases = {
        {"eye area x move",
         2,
         10,
         {{std::string(eyeLeft) + ", 295, " + eyeRight + ", 595", Offset(10 * unit, 0, 0)}}},
        {"eye area y move",
         29,
         10,
         {{std::string(eyeLeft) + ", 295", Offset(0, -10 * unit, 0)},
          {std::string(eyeRight) + ", 595", Offset(0, 10 * unit, 0)}}},
        {"eye area scale x",
         6,
         1.1f,
         {{eyeLeft, ScaleAboutEyeCentre(295, 1.1f, 1)},
          {eyeRight, ScaleAboutEyeCentre(595, 1.1f, 1)}}},
        {"eye area scale y",
         5,
         0.9f,
         {{eyeLeft, ScaleAboutEyeCentre(295, 1, 0.9f)},
          {eyeRight, ScaleAboutEyeCentre(595, 1, 0.9f)}}},
        {"eyebrow separation",
         3,
         10,
         {{"149", Offset(0, -10 * unit, 0)},
          {"144, 150, 288", Offset(0, -0.4 * 10 * unit, 0)},
          {"449", Offset(0, 10 * unit, 0)},
          {"444, 450, 588", Offset(0, 0.4 * 10 * unit, 0)}}},
        {"chin z",
         31,
         10,
         {{"11, 12, 14-17, 23, 24, 311, 312, 314-317, 323, 324", Offset(0, 0, 10 * unit)},
          {"13, 18, 25, 313, 318, 325", Offset(0, 0, 0.75 * 10 * unit)}}},
        {"chin x",
         32,
         -20,
         {{"11, 12, 14-17, 23, 24, 311, 312, 314-317, 323, 324", Offset(-20 * unit, 0, 0)},
          {"13, 18, 25, 313, 318, 325", Offset(-0.75 * 20 * unit, 0, 0)}}},
        {"mouth z",
         14,
         10,
         {{"44, 70, 287, 344, 370, 587", Offset(0, 0, 0.3 * 10 * unit)},
          {"49, 52, 55, 58, 61, 64, 67, 349, 352, 355, 358, 361, 364, 367",
           Offset(0, 0, 10 * unit)},
          {"50, 53, 56, 59, 62, 65, 68, 350, 353, 356, 359, 362, 365, 368",
           Offset(0, 0, 0.8 * 10 * unit)},
          {"51, 54, 57, 60, 63, 66, 69, 351, 354, 357, 360, 363, 366, 369",
           Offset(0, 0, 0.6 * 10 * unit)}}},
        {"mouth height",
         12,
         1.5f,
         {{"41-44, 49-73, 287, 341-344, 349-373, 587", ScaleY(1.5)},
          {"36, 37, 95, 96, 336, 337, 395, 396", ScaleY(1.1)},
          {"45, 46, 345, 346", ScaleY(1.2)}}},
        {"chin to mouth",
         35,
         1.5f,
         {{"1-43, 667-670", ScaleXAbout(45, 1.5)}, {"301-343", ScaleXAbout(345, 1.5)}}},
        // The pivots 128 and 428 belong to their sets and stay put.
        {"chin to eye",
         36,
         0.8f,
         {{"1-127, 129-134, 223-287, 667-670", ScaleXAbout(128, 0.8f)},
          {"301-427, 429-434, 523-587", ScaleXAbout(428, 0.8f)}}},
        {"nose tip z",
         26,
         10,
         {{"74-101, 374-401", Offset(0, 0, 10 * unit)},
          {"71-73, 371-373", Offset(0, 0, 0.5 * 10 * unit)}}},
        {"nose tip x",
         27,
         10,
         {{"74-101, 374-401", Offset(10 * unit, 0, 0)},
          {"71-73, 371-373", Offset(0.5 * 10 * unit, 0, 0)}}},
        {"nose tip height", 10, 1.5f, {{"74-94, 374-394", ScaleY(1.5)}}},
        {"nose bridge height",
         11,
         1.5f,
         {{"97-99, 109, 110, 126, 127, 397-399, 409, 410, 426, 427", ScaleY(1.5)}}},
        {"jaw",
         19,
         1.5f,
         {{"44-46, 95, 96, 102, 103, 116-118, 344-346, 395, 396, 402, 403, 416-418", Jaw(1.5, 0.6)},
          {"47, 48, 104-107, 347, 348, 404-407", Jaw(1.5, 1.3)},
          {"7, 12, 15, 17, 24, 25, 32, 33, 35-40, 307, 312, 315, 317, 324, 325, 332, 333, "
           "335-340",
           Jaw(1.5, 1.6)},
          {"8-10, 13, 18-22, 26-30, 294, 600, 308-310, 313, 318-322, 326-330, 594, 700",
           Jaw(1.5, 2)}}},
        {"cheeks",
         20,
         1.2f,
         {{"113-119, 121-123, 413-419, 421-423, 120, 420, 102-106, 402-406", ScaleY(1.2f)}}},
    };
    return cases;
}

TEST(DeformHead, EachParameterMovesItsSetsByItsRule) {
    // Rules read the neutral result, so the whole-head steps of the neutral vector appear on both
    // sides of each comparison.
    const Vertices neutral = Deformed(velk::NeutralDeformParameters());
    for (const StepCase &c : StepCases()) {
        SCOPED_TRACE(c.name);
        const Vertices moved = Deformed(With({{c.slot, c.value}}));
        std::set<int> listed;
        for (const SetRule &set : c.sets) {
            for (int v : Numbers(set.vertices)) {
                listed.insert(v);
                const Vec expected = set.rule(neutral.get(v), neutral), got = moved.get(v);
                EXPECT_FLOAT_EQ(got.x, expected.x) << "vertex " << v;
                EXPECT_FLOAT_EQ(got.y, expected.y) << "vertex " << v;
                EXPECT_FLOAT_EQ(got.z, expected.z) << "vertex " << v;
            }
        }
        // Any vertex outside every set must stay bitwise equal to the neutral result, so a
        // parameter that moves other regions fails here.
        for (int v = 0; v < velk::deformVertexCount; v++) {
            if (listed.count(v)) continue;
            const Vec a = moved.get(v), b = neutral.get(v);
            EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z) << "vertex " << v << " moved";
        }
    }
}

// Head size p7 with neutral aspects scales every axis by its cube root,
// x about 0.25.
TEST(DeformHead, HeadSizeScalesEachAxisByCubeRoot) {
    const Vertices neutral = Deformed(velk::NeutralDeformParameters());
    const Vertices scaled = Deformed(With({{7, 1.2f}}));
    // Because cbrt(1.2) is about 1.0627, a vertex at x 0.35 should land near 0.25 + 0.1 * 1.0627,
    // about 0.3563.
    const double root = std::cbrt(1.2f);
    EXPECT_NEAR(root, 1.0627, 5e-5);
    for (int v = 0; v < velk::deformVertexCount; v++) {
        const Vec n = neutral.get(v), s = scaled.get(v);
        EXPECT_NEAR(s.x - 0.25, root * (n.x - 0.25), 1e-6) << v;
        EXPECT_NEAR(s.y, root * n.y, 1e-6) << v;
        EXPECT_NEAR(s.z, root * n.z, 1e-6) << v;
    }
}

// The aspects set the ratios of the axis scales: y against z is p8, x
// against z is p9, and the product of all three stays p7.
TEST(DeformHead, HeadAspects) {
    Vertices vertices;
    // Set at (1.25, 1, 1), the vertex lies one unit from the x pivot 0.25 and one unit along y and
    // z, so its final offsets are the axis scales themselves. With p7 1.1, p8 1.15 and p9 0.9, sz
    // is the cube root of 1.1 / (1.15 * 0.9), about 1.02.
    vertices.set(0, {1.25, 1, 1});  // a free vertex: only the whole-head steps move it
    const Vec p = Deformed(With({{7, 1.1f}, {8, 1.15f}, {9, 0.9f}}), vertices).get(0);
    const double sx = p.x - 0.25, sy = p.y, sz = p.z;
    EXPECT_NEAR(sy / sz, 1.15f, 1e-6);
    EXPECT_NEAR(sx / sz, 0.9f, 1e-6);
    EXPECT_NEAR(sx * sy * sz, 1.1f, 1e-6);
}

// p4 turns the left eye area by +p4 and the right by -p4 about their
// centres, keeping each vertex's distance from the centre.
TEST(DeformHead, EyeAreaTurn) {
    const Vertices neutral = Deformed(velk::NeutralDeformParameters());
    const Vertices turned = Deformed(With({{4, 0.1f}}));
    for (const auto &[area, centre, sign] :
         {std::make_tuple(eyeLeft, 295, 1.0), std::make_tuple(eyeRight, 595, -1.0)}) {
        // The centre comes from the turned head; each vertex's angle and radius are measured about
        // it both before and after.
        const Vec c = turned.get(centre);
        for (int v : Numbers(area)) {
            const Vec n = neutral.get(v), t = turned.get(v);
            const double before = std::atan2(n.y - c.y, n.x - c.x);
            const double after = std::atan2(t.y - c.y, t.x - c.x);
            const double radius = std::hypot(n.x - c.x, n.y - c.y);
            // Float coordinates blur the angle of vertices near the centre.
            EXPECT_NEAR(std::remainder(after - before - sign * 0.1f, 2 * M_PI), 0,
                        1e-6 + 1e-6 / radius)
                << v;
            EXPECT_NEAR(std::hypot(t.x - c.x, t.y - c.y), radius, 1e-6) << v;
        }
    }
}

// Growth g = 1 / (1 - p46 (1 - cos)), cos the angle from the +x axis
// through (0.25, 0, 0): nothing on that axis ahead of the centre moves,
// the side grows by 1 / (1 - p46) and the opposite pole by 1 / (1 - 2 p46).
TEST(DeformHead, Growth) {
    Vertices vertices;
    // Free vertices, moved by the whole-head steps only.
    const int centre = 0, ahead = 601, side = 602, behind = 603;
    // Vertex 0 sits at the growth centre, 601 is 0.3 ahead in x, 602 is 0.3 to the side in y and
    // 603 is 0.3 behind; cos is 1, 0 and -1 for the last three.
    vertices.set(centre, {0.25, 0, 0});
    vertices.set(ahead, {0.55, 0, 0});
    vertices.set(side, {0.25, 0.3, 0});
    vertices.set(behind, {-0.05, 0, 0});
    const Vertices grown = Deformed(With({{46, 0.1f}}), vertices);
    // With p46 0.1, g is 1 / 0.9 (about 1.111) at the side and 1 / 0.8 = 1.25 behind, so 603 ends
    // at 0.25 - 0.375 = -0.125.
    const double g = 1 / (1 - 0.1f);
    EXPECT_FLOAT_EQ(grown.get(centre).x, 0.25f);
    EXPECT_FLOAT_EQ(grown.get(ahead).x, 0.55f);
    EXPECT_FLOAT_EQ(grown.get(side).y, 0.3f * g);
    EXPECT_FLOAT_EQ(grown.get(side).x, 0.25f);
    EXPECT_NEAR(grown.get(behind).x, 0.25 - 0.3 / (1 - 2 * 0.1f), 1e-7);
}

// Parameters that divide by zero give undefined coordinates, not a fault.
TEST(DeformHead, DegenerateParametersStayInBounds) {
    Vertices vertices;
    // Vertex 23 at z 0 zeroes the depth divisor the jaw rule uses, and zero aspects leave no
    // finite axis scales whose product is p7. p46 0.5 also makes 1 - 2 p46 zero at the back pole.
    // The call must still return no error, which Deformed checks.
    vertices.set(23, {0.3, 0.1, 0});
    const Vertices result = Deformed(With({{8, 0}, {9, 0}, {19, 2}, {46, 0.5f}}), vertices);
    // Vertex 0 only has to come out non-finite; its exact value is not pinned down.
    EXPECT_TRUE(std::isnan(result.get(0).x) || std::isinf(result.get(0).x));
}

}  // namespace
