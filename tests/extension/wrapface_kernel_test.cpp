/*
 * Unit tests for the face-wrap kernels, from the parts up to the whole: the one-dimensional line
 * search, the spring network built from mesh edges and landmark anchors and its relaxation, the
 * face triangle records, ray casting and the choice among hits, and finally the full wrap over
 * packed byte arrays. Log captures the diagnostic text the kernels write to a FILE*, so tests
 * compare it exactly, empty text included. Strip, OneTriangleFace and Scene build small meshes
 * whose answers can be worked by hand. The whole-wrap tests run CentredCopy, then WrapFace, then
 * StoreProjected, whose projected flags decide which head vertices are written back.
 */
#include "wrapface_kernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "wrapface_linesearch_kernel.h"
#include "wrapface_projection_kernel.h"
#include "wrapface_springs_kernel.h"

namespace {

using velk::FaceBox;
using velk::FaceTriangle;
using velk::HitList;
using velk::Landing;
using velk::LineBracket;
using velk::SpringNet;
using velk::WrapMesh;
using velk::WrapOutcome;

// A stream that collects the diagnostic lines written to it.
class Log {
public:
    // buffer_ and size_ are declared before stream_, so their default initializers run before
    // open_memstream is handed their addresses.
    Log() : stream_(open_memstream(&buffer_, &size_)) {}
    ~Log() {
        // The stream is closed before the buffer is freed, since until fclose the stream may still
        // write to or reallocate it.
        fclose(stream_);
        free(buffer_);
    }
    FILE *stream() { return stream_; }
    std::string Text() {
        // The flush brings buffer_ and size_ up to date with everything written so far; size_ does
        // not count the terminating null.
        fflush(stream_);
        return std::string(buffer_, size_);
    }

private:
    char *buffer_ = nullptr;
    size_t size_ = 0;
    FILE *stream_;
};

// ---- Line search ----

TEST(WrapLineSearch, BracketHoldsTheMinimumInEitherDirection) {
    // Minima on both sides of the start and one far out at 250, so the bracket must grow in either
    // direction and over many steps.
    for (float minimum : {2.0f, -1.0f, 0.04f, 250.0f}) {
        auto f = [minimum](float x) { return (x - minimum) * (x - minimum); };
        const LineBracket bracket = velk::BracketMinimum(f, 0.0f, 0.1f);
        // a and c may come in either order, so only their min and max are checked against the
        // minimum.
        EXPECT_LE(std::fmin(bracket.a, bracket.c), minimum) << minimum;
        EXPECT_GE(std::fmax(bracket.a, bracket.c), minimum) << minimum;
        EXPECT_LE(bracket.fb, bracket.fa) << minimum;
        EXPECT_LE(bracket.fb, bracket.fc) << minimum;
        EXPECT_EQ(bracket.fb, f(bracket.b)) << minimum;
    }
}

// Known minima: the quartic's derivative 4x^3 - 3 vanishes at cbrt(0.75), about 0.909; the
// exponential's e^x - 2 vanishes at ln 2, about 0.693; the kink has no derivative at its minimum.
TEST(WrapLineSearch, BrentFindsKnownMinima) {
    struct Case {
        const char *name;
        // The case lambdas capture nothing, so they convert to this plain function pointer.
        float (*f)(float);
        float minimum;
    } cases[] = {
        {"parabola", [](float x) { return (x - 2.0f) * (x - 2.0f) + 1.0f; }, 2.0f},
        {"quartic", [](float x) { return x * x * x * x - 3.0f * x; }, std::cbrt(0.75f)},
        {"kink", [](float x) { return std::fabs(x - 0.3f); }, 0.3f},
        {"exponential", [](float x) { return std::exp(x) - 2.0f * x; }, std::log(2.0f)},
    };
    for (const Case &c : cases) {
        const LineBracket bracket = velk::BracketMinimum(c.f, 0.0f, 0.1f);
        float x = -99.0f;
        // The tolerance asked for is 1e-6, but only 1e-3 is demanded of the answer.
        ASSERT_TRUE(velk::BrentMinimum(c.f, bracket, 1e-6f, &x)) << c.name;
        EXPECT_NEAR(x, c.minimum, 1e-3f) << c.name;
    }
}

TEST(WrapLineSearch, BrentGivesUpAfterItsIterationLimit) {
    // A kink at 1 in a bracket 2e30 wide: golden sections would need some
    // 170 steps to narrow it to the tolerance, and the parabolas fit a
    // kink no better.
    int evaluations = 0;
    auto f = [&evaluations](float x) {
        evaluations++;
        return std::fabs(x - 1.0f);
    };
    // The three points -1e30, 0 and 1e30, followed by f at each: 1e30, 1 and 1e30 in float.
    const LineBracket bracket = {-1e30f, 0.0f, 1e30f, 1e30f, 1.0f, 1e30f};
    float x = -99.0f;
    EXPECT_FALSE(velk::BrentMinimum(f, bracket, 1e-6f, &x));
    // On failure x keeps its -99 sentinel, so a failed search writes nothing through its output.
    EXPECT_EQ(x, -99.0f);
    // The call count pins the cost of a failed search to exactly one more than
    // brentIterationLimit.
    EXPECT_EQ(evaluations, 1 + velk::brentIterationLimit);
}

// ---- Springs ----

// The other ends of a vertex's springs, newest first, as vertex numbers
// (or 1000 + k for face landmark k).
std::vector<int> SpringEnds(const SpringNet &net, int vertex, const float *vertices,
                            const float *facePoints = nullptr, int facePointCount = 0) {
    std::vector<int> ends;
    // Springs of one vertex form a singly linked list through indices: first gives the head, next
    // links on, and a negative index ends it.
    for (int k = net.first[vertex]; k >= 0; k = net.springs[k].next) {
        const float *other = net.springs[k].other;
        // A spring's other end is a pointer into the vertex array, so its vertex number is the
        // float offset divided by 3; face landmarks live elsewhere and are recognised by exact
        // pointer below.
        int end = static_cast<int>((other - vertices) / 3);
        for (int point = 0; point < facePointCount; point++) {
            if (other == facePoints + 3 * point) end = 1000 + point;
        }
        ends.push_back(end);
    }
    return ends;
}

// Edges 0-1, 0-2, 1-2, 1-3 and 2-3 each give one spring at each end, 10 in all; the shared edge
// 1-2 is not doubled.
TEST(WrapSprings, EdgeSpringsOncePerPairNewestFirst) {
    // Two triangles sharing the edge 1-2; vertex 4 is used by neither.
    const float vertices[] = {0, 0, 0, 3, 0, 0, 0, 4, 0, 3, 4, 0, 9, 9, 9};
    const int32_t triangles[] = {0, 1, 2, 2, 1, 3};
    SpringNet net(5);
    velk::AddEdgeSprings(&net, vertices, triangles, 2);
    // Vertex 0 got its spring to 1 before its spring to 2, and the list gives 2 first, hence
    // newest first.
    EXPECT_EQ(SpringEnds(net, 0, vertices), (std::vector<int>{2, 1}));
    EXPECT_EQ(SpringEnds(net, 1, vertices), (std::vector<int>{3, 2, 0}));
    EXPECT_EQ(SpringEnds(net, 2, vertices), (std::vector<int>{3, 0, 1}));
    EXPECT_EQ(SpringEnds(net, 3, vertices), (std::vector<int>{2, 1}));
    EXPECT_FALSE(net.HasSprings(4));
    EXPECT_EQ(net.springs.size(), 10u);
    for (const velk::Spring &spring : net.springs)
        EXPECT_EQ(spring.weight, 20.0f);
    // Rest lengths are the edges' lengths: 3, 4 and 5 along the sides.
    EXPECT_EQ(net.springs[net.first[0]].restLength, 4.0f);
    // From vertex 0, (0,4,0) is 4 away and (3,0,0) is 3; from vertex 1, vertex 3 at (3,4,0) is 4
    // away.
    EXPECT_EQ(net.springs[net.springs[net.first[0]].next].restLength, 3.0f);
    EXPECT_EQ(net.springs[net.first[1]].restLength, 4.0f);
}

// Both head points are equally near vertices 1 and 2 (distances sqrt 10 and sqrt 1.25), and the
// expected lists show vertex 1 taking both anchors.
TEST(WrapSprings, LandmarksAnchorToTheNearestUsedVertex) {
    // Vertices 3 and 4, nearest to the landmarks, are used by no triangle;
    // of the used ones, 1 and 2 are equally near both landmarks.
    const float vertices[] = {0, 0, 0, 1, 1, 0, 1, -1, 0, 5, 0, 0, 1.5f, 0, 0.5f};
    const int32_t triangles[] = {0, 1, 2};
    const float headPoints[] = {4, 0, 0, 1.5f, 0, 0};
    const float facePoints[] = {7, 7, 7, 8, 8, 8};
    SpringNet net(5);
    velk::AddEdgeSprings(&net, vertices, triangles, 1);
    ASSERT_TRUE(velk::AnchorLandmarks(&net, vertices, headPoints, facePoints, 2));
    // Anchors are pushed after the edge springs and landmark 1 after landmark 0, so they lead the
    // list; vertex 2's list is unchanged.
    EXPECT_EQ(SpringEnds(net, 1, vertices, facePoints, 2), (std::vector<int>{1001, 1000, 2, 0}));
    EXPECT_EQ(SpringEnds(net, 2, vertices, facePoints, 2), (std::vector<int>{0, 1}));
    const velk::Spring &anchor = net.springs[net.first[1]];
    EXPECT_EQ(anchor.weight, 100.0f);
    // Weight 100 at rest length 0: the anchor pulls its vertex onto the face point itself.
    EXPECT_EQ(anchor.restLength, 0.0f);
    EXPECT_FALSE(net.HasSprings(3));

    // A landmark farther than 1000 from every used vertex places nothing.
    const float farPoints[] = {4, 0, 0, 1001.5f, 0, 0};
    const size_t springCount = net.springs.size();
    EXPECT_FALSE(velk::AnchorLandmarks(&net, vertices, farPoints, facePoints, 2));
    EXPECT_EQ(net.springs.size(), springCount);
}

// A strip of two triangles with its vertex 0 as landmark, and an unused
// vertex 4.
struct Strip {
    // Vertex 0 sits on the landmark's head point at the origin, vertex 3 lifts the strip out of
    // plane, and vertex 4 belongs to no triangle.
    float vertices[15] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0.5f, 3, 3, 3};
    const int32_t triangles[6] = {0, 1, 2, 2, 1, 3};
    const float headPoints[3] = {0, 0, 0};
    float facePoints[3] = {0, 0, 0};
    SpringNet net{5};

    explicit Strip(float pull) {
        // The face point sits pull units along x from vertex 0, so the anchor starts stretched by
        // exactly pull.
        facePoints[0] = pull;
        velk::AddEdgeSprings(&net, vertices, triangles, 2);
        EXPECT_TRUE(velk::AnchorLandmarks(&net, vertices, headPoints, facePoints, 1));
    }
};

TEST(WrapSprings, RelaxationLeavesAHeadAtRestWhereItIs) {
    // With no pull every spring is at its rest length, so there is nothing to relax and positions
    // stay within 1e-6.
    Strip strip(0.0f);
    const std::vector<float> rest(strip.vertices, strip.vertices + 15);
    ASSERT_TRUE(velk::RelaxSprings(strip.net, strip.vertices));
    for (int k = 0; k < 15; k++)
        EXPECT_NEAR(strip.vertices[k], rest[k], 1e-6f) << k;
}

TEST(WrapSprings, RelaxationFollowsThePullToAFixedPoint) {
    // Vertex 0 pulled half a unit along x. Each pass's line search holds
    // the springs' other ends where they are, so the head settles where
    // the best step along the pulls is 0, short of the landmark.
    Strip strip(0.5f);
    const std::vector<float> rest(strip.vertices, strip.vertices + 15);
    const float still[15] = {};
    // The energy with a zero step is the anchor alone: 100 * 0.5^2 = 25, the edge springs being at
    // rest.
    EXPECT_EQ(velk::SpringEnergy(strip.net, strip.vertices, still, 0.0f), 25.0f);
    ASSERT_TRUE(velk::RelaxSprings(strip.net, strip.vertices));
    EXPECT_GT(strip.vertices[0], 0.1f);
    EXPECT_LT(strip.vertices[0], 0.5f);
    EXPECT_LT(velk::SpringEnergy(strip.net, strip.vertices, still, 0.0f), 20.0f);
    // Floats 12 to 14 are the unused vertex 4, which has no springs and must not move at all.
    EXPECT_EQ(std::vector<float>(strip.vertices + 12, strip.vertices + 15),
              std::vector<float>(rest.begin() + 12, rest.end()));

    // It stopped on a step of exactly 0: relaxing again moves nothing.
    const std::vector<float> settled(strip.vertices, strip.vertices + 15);
    ASSERT_TRUE(velk::RelaxSprings(strip.net, strip.vertices));
    // Exact equality, not a tolerance: a second relaxation from the settled state changes no bit.
    EXPECT_EQ(std::vector<float>(strip.vertices, strip.vertices + 15), settled);
}

TEST(WrapSprings, EnergyCountsEachSpringFromItsOwnEnd) {
    // One edge of rest length 1 stretched to 2, seen from both ends, and a
    // trial step that moves vertex 0 a further unit away.
    const float vertices[] = {0, 0, 0, 2, 0, 0, 0, 1, 0};
    const int32_t triangles[] = {0, 1, 2};
    SpringNet net(3);
    velk::AddEdgeSprings(&net, vertices, triangles, 1);
    for (velk::Spring &spring : net.springs)
        spring.restLength = 1.0f;
    const float still[9] = {};
    // With factor 1 this step moves only vertex 0, to (-1,0,0).
    const float apart[9] = {-1, 0, 0};
    // Edges 0-1 (length 2), 0-2 (1), 1-2 (sqrt 5), each counted twice.
    const float s5 = std::sqrt(5.0f) - 1.0f;
    // Each spring adds weight * (length - rest)^2: edge 0-1 gives 20 * 1^2 and edge 1-2 gives 20 *
    // s5^2, both twice; edge 0-2 is at rest.
    EXPECT_FLOAT_EQ(velk::SpringEnergy(net, vertices, still, 1.0f), 2 * 20 * (1 + s5 * s5));
    // Only vertex 0's own springs see the step: 0-1 becomes 3, 0-2 sqrt 2.
    const float s2 = std::sqrt(2.0f) - 1.0f;
    // From vertex 0: 3 - 1 = 2 squared is 4, plus s2^2; vertex 1 still sees 0 at the origin (1,
    // s5^2); vertex 2 sees 0 at rest (0, s5^2).
    EXPECT_FLOAT_EQ(velk::SpringEnergy(net, vertices, apart, 1.0f),
                    20 * (4 + s2 * s2) + 20 * (1 + s5 * s5) + 20 * (0 + s5 * s5));
}

// ---- Face records and ray casting ----

TEST(WrapProjection, TriangleRecordAndDominantAxis) {
    // e1 and e2 run from corner 0 to corners 1 and 2, n is their cross product (0,0,6), and d = -n
    // . corner 0 = -6 * 3 = -18.
    const float vertices[] = {1, 2, 3, 3, 2, 3, 1, 5, 3};
    const int32_t triangles[] = {0, 1, 2};
    const std::vector<FaceTriangle> records = velk::BuildFaceTriangles(vertices, triangles, 1);
    ASSERT_EQ(records.size(), 1u);
    const FaceTriangle &t = records[0];
    EXPECT_EQ(std::vector<float>(t.e1, t.e1 + 3), (std::vector<float>{2, 0, 0}));
    EXPECT_EQ(std::vector<float>(t.e2, t.e2 + 3), (std::vector<float>{0, 3, 0}));
    EXPECT_EQ(std::vector<float>(t.n, t.n + 3), (std::vector<float>{0, 0, 6}));
    EXPECT_EQ(t.d, -18.0f);
    EXPECT_EQ(t.dominant, 2);

    // The dominant axis of normals, ties included: x only when strictly
    // largest, z over y on a tie.
    struct Case {
        float e1[3], e2[3];
        int dominant;
    } cases[] = {
        {{0, 1, 0}, {0, 0, 1}, 0},   // n = (1, 0, 0)
        {{0, 0, 1}, {1, 0, 0}, 1},   // n = (0, 1, 0)
        {{1, 0, 0}, {0, -1, 0}, 2},  // n = (0, 0, -1)
        {{0, 1, -1}, {1, 0, 0}, 2},  // n = (0, -1, -1): tie of y and z
        {{1, 1, 0}, {0, 0, 1}, 1},   // n = (1, -1, 0): tie of x and y
        {{0, 1, 0}, {1, 0, 1}, 2},   // n = (1, 0, -1): tie of x and z
    };
    for (const Case &c : cases) {
        // Corner 0 at the origin makes e1 and e2 exactly the case's vectors.
        const float corners[] = {0, 0, 0, c.e1[0], c.e1[1], c.e1[2], c.e2[0], c.e2[1], c.e2[2]};
        EXPECT_EQ(velk::BuildFaceTriangles(corners, triangles, 1)[0].dominant, c.dominant)
            << c.e1[0] << c.e1[1] << c.e1[2] << " x " << c.e2[0] << c.e2[1] << c.e2[2];
    }
}

TEST(WrapProjection, FaceBoxAlwaysHoldsTheCentre) {
    const float vertices[] = {1, 2, 3, 4, -5, 6};
    // The vertices alone span x 1..4 and z 3..6; the box still reaches 0 on both, so it always
    // contains the origin.
    const FaceBox box = velk::MeasureFaceBox(vertices, 2);
    EXPECT_EQ(std::vector<float>(box.min, box.min + 3), (std::vector<float>{0, -5, 0}));
    EXPECT_EQ(std::vector<float>(box.max, box.max + 3), (std::vector<float>{4, 2, 6}));
}

// One face triangle in the plane z = 2 with texture coordinates (0, 0),
// (1, 0) and (0, 1) at its corners.
struct OneTriangleFace {
    // Texture coordinates run linearly over the plane: u = (x + 1) / 4 and v = (y + 1) / 4.
    float vertices[9] = {-1, -1, 2, 3, -1, 2, -1, 3, 2};
    float texcoords[6] = {0, 0, 1, 0, 0, 1};
    int32_t triangles[3] = {0, 1, 2};
    std::vector<FaceTriangle> records = velk::BuildFaceTriangles(vertices, triangles, 1);
    FaceBox box = velk::MeasureFaceBox(vertices, 3);
};

TEST(WrapProjection, RayHitsInFrontAndBehindTheCentre) {
    OneTriangleFace face;
    Log log;
    HitList hits;
    const float ahead[3] = {0.5f, 0.25f, 1.0f};
    // The ray leaves the origin along ahead: it meets z = 2 at s = 2, at (1, 0.5, 2), where u =
    // 2/4 = 0.5 and v = 1.5/4 = 0.375. The 7 only labels log lines.
    velk::CastRay(7, ahead, face.records, face.texcoords, face.box, &hits, log.stream());
    ASSERT_EQ(hits.count, 1);
    EXPECT_FLOAT_EQ(hits.hits[0].s, 2.0f);
    EXPECT_FLOAT_EQ(hits.hits[0].position[0], 1.0f);
    EXPECT_FLOAT_EQ(hits.hits[0].position[1], 0.5f);
    EXPECT_FLOAT_EQ(hits.hits[0].position[2], 2.0f);
    EXPECT_FLOAT_EQ(hits.hits[0].texcoord[0], 0.5f);
    EXPECT_FLOAT_EQ(hits.hits[0].texcoord[1], 0.375f);

    const float behind[3] = {-0.5f, -0.25f, -1.0f};
    // The reversed direction reaches the same point at s = -2: rays count hits on both sides of
    // the origin.
    velk::CastRay(7, behind, face.records, face.texcoords, face.box, &hits, log.stream());
    ASSERT_EQ(hits.count, 1);
    EXPECT_FLOAT_EQ(hits.hits[0].s, -2.0f);
    EXPECT_FLOAT_EQ(hits.hits[0].position[0], 1.0f);

    // Outside the triangle, and along its plane: no hit, nothing said.
    const float beside[3] = {2.0f, 2.0f, 1.0f};
    const float along[3] = {1.0f, 1.0f, 0.0f};
    // At s = 2 the beside ray reaches (4, 4, 2), outside the triangle since x + y > 2; the along
    // ray never meets z = 2.
    velk::CastRay(7, beside, face.records, face.texcoords, face.box, &hits, log.stream());
    EXPECT_EQ(hits.count, 0);
    velk::CastRay(7, along, face.records, face.texcoords, face.box, &hits, log.stream());
    EXPECT_EQ(hits.count, 0);
    EXPECT_EQ(log.Text(), "");
}

TEST(WrapProjection, HitsOutsideTheBoxOrBeyondTheLimitAreDropped) {
    OneTriangleFace face;
    const float ray[3] = {0.5f, 0.25f, 1.0f};
    HitList hits;
    {
        Log log;
        FaceBox small = face.box;
        // Cutting the box at x = 0.5 excludes the hit at x = 1, which is dropped with a log line.
        small.max[0] = 0.5f;
        velk::CastRay(3, ray, face.records, face.texcoords, small, &hits, log.stream());
        EXPECT_EQ(hits.count, 0);
        EXPECT_EQ(log.Text(),
                  "vertex[3]: discarding solution outside bounding box: 1.000000 0.500000 "
                  "2.000000\n");
    }
    {
        // 66 copies of the triangle: the last two are over the limit.
        const std::vector<FaceTriangle> copies(66, face.records[0]);
        Log log;
        // Each copy gives the same hit; the count stops at maxRayHits and each extra one is logged
        // and discarded.
        velk::CastRay(3, ray, copies, face.texcoords, face.box, &hits, log.stream());
        EXPECT_EQ(hits.count, velk::maxRayHits);
        EXPECT_EQ(log.Text(),
                  "vertex[3]: exceeded maxhits, discarding 2.000000 -> {1.000000 0.500000 "
                  "2.000000}\n"
                  "vertex[3]: exceeded maxhits, discarding 2.000000 -> {1.000000 0.500000 "
                  "2.000000}\n");
    }
}

// A hit list with the given ray parameters, each hit's position and
// texture coordinate its own number k as (k, k, k) and (k, -k).
HitList HitsAt(std::vector<float> s) {
    HitList hits;
    for (float value : s) {
        // Writes into the slot at the current count, so HitList must start empty.
        velk::RayHit &hit = hits.hits[hits.count];
        const float k = static_cast<float>(hits.count);
        // The position and texture coordinate encode the hit's original number, so the test can
        // tell which one was chosen after any reordering.
        hit = velk::RayHit{value, {k, k, k}, {k, -k}};
        // best follows the largest s, and the strict comparison keeps the first of equal values.
        if (hits.count > 0 && value > hits.hits[hits.best].s) hits.best = hits.count;
        hits.count++;
    }
    return hits;
}

TEST(WrapProjection, HitChoiceRules) {
    struct Case {
        const char *name;
        std::vector<float> s;
        float position[3];
        int chosen;  // the original number of the hit taken, or -1 for none
        const char *log;
    } cases[] = {
        {"no hit", {}, {1, 2, 3}, -1, "vertex[5]: 0 hits on mesh\n"},
        {"one hit", {-1.5f}, {0, 0, 1}, 0, "vertex[5]: 1 hit on mesh at: -1.5000\n"},
        {"two hits, the farther", {-2, 3}, {0, 0, 1}, 1, ""},
        {"two equal hits, the first", {3, 3}, {0, 0, 1}, 0, ""},
        {"three hits, one in front", {-1, 2, -3}, {0, 1, 0.1f}, 1, ""},
        {"three hits, two in front",
         {-1, 2, 0.5f},
         {0.5f, 0, 1},
         1,
         "vertex[5] az  0.0000 alt 30.0000: 3 hits on mesh, best 0, at:  2.0000  0.5000 "
         "-1.0000\n"},
        {"three in front, near the z axis",
         {1, 3, 2},
         {0, 1, 1.01f},
         1,
         "vertex[5] az 44.7149 alt  0.0000: 3 hits on mesh, best 0, at:  3.0000  2.0000  "
         "1.0000\n"},
        {"three in front, far off the z axis",
         {1, 3, 2},
         {0, -1, 0.5f},
         0,
         "vertex[5] az -63.4349 alt  0.0000: 3 hits on mesh, best 2, at:  3.0000  2.0000  "
         "1.0000\n"},
        {"four in front, far off the z axis",
         {1, 3, 2, 4},
         {0, 1, 0},
         3,
         "vertex[5] az 89.9999 alt  0.0000: 4 hits on mesh, best 0, at:  4.0000  3.0000  "
         "2.0000  1.0000\n"},
        {"equal hits keep their order when sorted",
         {1, 2, 2, -1},
         {0, 0, 1},
         1,
         "vertex[5] az  0.0000 alt  0.0000: 4 hits on mesh, best 0, at:  2.0000  2.0000  "
         "1.0000 -1.0000\n"},
    };
    // Worked results: with two hits the larger s wins; three with one positive take the positive;
    // near the z axis three positives take the largest; far off it the smallest; four positives
    // far off the largest; equal values keep input order, so the first 2 is taken.
    for (const Case &c : cases) {
        HitList hits = HitsAt(c.s);
        Log log;
        // The logs list the hits sorted by s from largest down, with best the chosen hit's place
        // in that order.
        const Landing landing = velk::ChooseLanding(5, c.position, &hits, log.stream());
        EXPECT_EQ(log.Text(), c.log) << c.name;
        if (c.chosen < 0) {
            // With no hit the landing keeps the vertex's own position and marks its texture
            // coordinate with -100 on both axes.
            EXPECT_EQ(std::vector<float>(landing.position, landing.position + 3),
                      std::vector<float>(c.position, c.position + 3))
                << c.name;
            EXPECT_EQ(landing.texcoord[0], -100.0f) << c.name;
            EXPECT_EQ(landing.texcoord[1], -100.0f) << c.name;
        } else {
            const float k = static_cast<float>(c.chosen);
            // Under HitsAt's encoding, hit k has position[0] = k and texcoord[1] = -k.
            EXPECT_EQ(landing.position[0], k) << c.name;
            EXPECT_EQ(landing.texcoord[1], -k) << c.name;
        }
    }
}

// ---- The whole wrap ----

// Packs floats or ints as the scripts' byte arrays hold them.
template <typename T>
std::vector<unsigned char> Packed(std::vector<T> values) {
    // Bytes are copied in the machine's own order and layout.
    std::vector<unsigned char> bytes(values.size() * sizeof(T));
    // data() of an empty vector may be null, which memcpy must not be given even with zero length.
    if (!bytes.empty()) std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}

template <typename T>
std::vector<T> Unpacked(const std::vector<unsigned char> &bytes) {
    // The division truncates, so trailing bytes short of a whole value are dropped.
    std::vector<T> values(bytes.size() / sizeof(T));
    if (!values.empty()) std::memcpy(values.data(), bytes.data(), bytes.size());
    return values;
}

// With 3 vertices, the expected answer is the position in the flat index array of the first index
// outside 0..2, or -1 when there is none, empty lists included.
TEST(WrapFace, VertexIndicesOutsideTheMeshAreFound) {
    struct Case {
        std::vector<int32_t> triangles;
        int64_t bad;
    } cases[] = {
        {{0, 1, 2, 2, 1, 0}, -1}, {{0, 1, 3}, 2}, {{0, 1, 2, -1, 0, 1}, 3}, {{}, -1},
        {{2, 0, 1 << 30}, 2},
    };
    for (const Case &c : cases) {
        const std::vector<unsigned char> triangles = Packed(c.triangles);
        // Only the triangles, their count and the vertex count of 3 are given; the other fields
        // are null or zero.
        const velk::PackedMeshGroup group = {
            nullptr, 0, triangles.data(), static_cast<int>(c.triangles.size() / 3), nullptr,
            nullptr, 3};
        EXPECT_EQ(velk::FindBadVertexIndex(group), c.bad) << c.triangles.size();
    }
}

// The small scene of the extension's own tests, around the centre
// (0.5, 0, -1.25): a face of a front square at z = 1 and a smaller back
// square at z = -1; a head triangle whose vertices see the face twice,
// once and not at all, and an unused vertex.
struct Scene {
    velk::WrapCentre centre = {0.5f, 0.0f, -1.25f};
    std::vector<unsigned char> headPoints, headTriangles, headVertices, headTexcoords;
    std::vector<unsigned char> facePoints, faceTriangles, faceVertices, faceTexcoords;

    Scene() {
        // Shifts x and z by the centre; y is left alone, which matters nothing here as the
        // centre's y is 0.
        auto at = [this](std::vector<float> points) {
            for (size_t i = 0; i < points.size(); i += 3) {
                points[i] += centre.x;
                points[i + 2] += centre.z;
            }
            return Packed(points);
        };
        // The one landmark's head point is head vertex 0 and its face point the same spot, so the
        // anchor starts at rest.
        headPoints = at({0.2f, 0.1f, 0.5f});
        headTriangles = Packed<int32_t>({0, 1, 2});
        // Vertex 3 is named by no triangle and is the unused vertex.
        headVertices = at({0.2f, 0.1f, 0.5f, 0.4f, 0.3f, 0.5f, 0.9f, 0, 0.5f, 6.5f, 8, 10.25f});
        headTexcoords = Packed<float>({0, 0, 0, 0, 0, 0, 0.25f, 0.5f});
        facePoints = headPoints;
        faceTriangles = Packed<int32_t>({0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7});
        // The front square spans -1..1 at z = 1, texture (x + 1) / 2 on each axis; the back square
        // spans -0.5..0.5 at z = -1.
        faceVertices = at({-1,    -1,    1,  1,    -1,    1,  1,    1,    1,  -1,    1,    1,
                           -0.5f, -0.5f, -1, 0.5f, -0.5f, -1, 0.5f, 0.5f, -1, -0.5f, 0.5f, -1});
        faceTexcoords = Packed<float>(
            {0, 0, 1, 0, 1, 1, 0, 1, 0.25f, 0.25f, 0.75f, 0.25f, 0.75f, 0.75f, 0.25f, 0.75f});
    }
    velk::PackedMeshGroup Head() const {
        // Every count is bytes / 12, since a point, vertex or triangle is three 4-byte values.
        return {headPoints.data(),
                static_cast<int>(headPoints.size() / 12),
                headTriangles.data(),
                static_cast<int>(headTriangles.size() / 12),
                headVertices.data(),
                headTexcoords.data(),
                static_cast<int>(headVertices.size() / 12)};
    }
    velk::PackedMeshGroup Face() const {
        return {facePoints.data(),
                static_cast<int>(facePoints.size() / 12),
                faceTriangles.data(),
                static_cast<int>(faceTriangles.size() / 12),
                faceVertices.data(),
                faceTexcoords.data(),
                static_cast<int>(faceVertices.size() / 12)};
    }
};

TEST(WrapFace, ProjectsUsedVerticesAndLeavesTheRest) {
    Scene scene;
    // CentredCopy subtracts the centre, so vertex 0 returns to (0.2, 0.1, 0.5).
    WrapMesh head = velk::CentredCopy(scene.Head(), scene.centre);
    const WrapMesh face = velk::CentredCopy(scene.Face(), scene.centre);
    EXPECT_FLOAT_EQ(head.vertices[0], 0.2f);
    EXPECT_FLOAT_EQ(head.vertices[2], 0.5f);
    std::vector<char> projected;
    Log log;
    // The anchor is at rest, so the vertices stay put. Vertex 0's ray meets both squares (s = 2
    // and -2) and takes the farther without a log line; vertex 1 hits only the front square;
    // vertex 2, at (1.8, 0, 1) or (-1.8, 0, -1), misses both.
    ASSERT_EQ(velk::WrapFace(&head, face, &projected, log.stream()), WrapOutcome::wrapped);
    // All three used vertices are flagged, even vertex 2 with no hit; the unused vertex 3 is not.
    EXPECT_EQ(projected, (std::vector<char>{1, 1, 1, 0}));
    EXPECT_EQ(log.Text(), "vertex[1]: 1 hit on mesh at:  2.0000\nvertex[2]: 0 hits on mesh\n");

    std::vector<unsigned char> vertices = scene.headVertices, texcoords = scene.headTexcoords;
    velk::StoreProjected(head, projected, scene.centre, vertices.data(), texcoords.data());
    const std::vector<float> v = Unpacked<float>(vertices), t = Unpacked<float>(texcoords);
    // Vertex 1 lands at (0.8, 0.6, 1), which the centre shifts to (1.3, 0.6, -0.25); vertex 2
    // keeps its place, (1.4, 0, -0.75) when shifted back.
    const float expected[] = {0.9f, 0.2f, -0.25f, 1.3f, 0.6f, -0.25f, 1.4f, 0, -0.75f};
    for (int k = 0; k < 9; k++)
        EXPECT_NEAR(v[k], expected[k], 1e-5f) << k;
    // On the front square (0.4, 0.2) gives (0.7, 0.6) and (0.8, 0.6) gives (0.9, 0.8); vertex 2
    // gets the no-hit marker -100.
    const float expectedTexcoords[] = {0.7f, 0.6f, 0.9f, 0.8f, -100, -100};
    for (int k = 0; k < 6; k++)
        EXPECT_NEAR(t[k], expectedTexcoords[k], 1e-5f) << k;
    // The unused vertex keeps its bytes.
    EXPECT_EQ(std::memcmp(vertices.data() + 36, scene.headVertices.data() + 36, 12), 0);
    EXPECT_EQ(std::memcmp(texcoords.data() + 24, scene.headTexcoords.data() + 24, 8), 0);
}

TEST(WrapFace, LandmarkWithoutAUsedVertexStopsBeforeProjecting) {
    Scene scene;
    // With no triangles no vertex is used, so the landmark has nothing to anchor to.
    scene.headTriangles.clear();
    WrapMesh head = velk::CentredCopy(scene.Head(), scene.centre);
    const WrapMesh face = velk::CentredCopy(scene.Face(), scene.centre);
    const std::vector<float> before = head.vertices;
    std::vector<char> projected;
    Log log;
    EXPECT_EQ(velk::WrapFace(&head, face, &projected, log.stream()), WrapOutcome::landmarkUnplaced);
    // The anchoring failure returns before any relaxation or projection: vertices unchanged and
    // nothing logged.
    EXPECT_EQ(head.vertices, before);
    EXPECT_EQ(log.Text(), "");
}

}  // namespace
