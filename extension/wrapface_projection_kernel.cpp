/*
 * Lands each head vertex on the face. BuildFaceTriangles turns the face's triangles into plane
 * records once, and MeasureFaceBox gives the box that hits must fall in. For each vertex, CastRay
 * fills a HitList along the ray from the centre, and ChooseLanding picks the hit whose position
 * and interpolated texture coordinate the vertex takes. One HitList can serve every vertex, since
 * CastRay resets it first and ChooseLanding may reorder it.
 */
#include "wrapface_projection_kernel.h"

#include <cmath>

namespace velk {

namespace {

// 180 divided by 3.141596, a rounded pi: the angles of the diagnostic line
// and of the three-hit rule are in these degrees.
constexpr double kDegreesPerRadian = 57.295718481943574;

void Subtract(const float *a, const float *b, float *out) {
    for (int axis = 0; axis < 3; axis++)
        out[axis] = a[axis] - b[axis];
}

float Dot(const float *a, const float *b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Ties go to the later axis: n = (1, 1, 1) gives 2, and (1, 1, 0) gives 1.
int DominantAxis(const float *n) {
    const float x = std::fabs(n[0]), y = std::fabs(n[1]), z = std::fabs(n[2]);
    if (x > y) return x > z ? 0 : 2;
    return z >= y ? 2 : 1;
}

// Whether the point lies in the box, bounds included; a coordinate that is
// not a number lies outside.
bool InsideBox(const FaceBox &box, const float *point) {
    for (int axis = 0; axis < 3; axis++) {
        if (!(box.min[axis] <= point[axis] && point[axis] <= box.max[axis])) return false;
    }
    return true;
}

// Sorts the hits by s, largest first, keeping equal ones in order; an
// exchange sort, which is safe whatever the comparisons of odd values give.
void SortFarthestFirst(HitList *hits) {
    // Adjacent swaps happen only on a strict less-than, so equal s keep their order, and a
    // comparison with a value that is not a number is false, which ends that inner pass.
    for (int i = 1; i < hits->count; i++) {
        for (int k = i; k > 0 && hits->hits[k - 1].s < hits->hits[k].s; k--) {
            const RayHit held = hits->hits[k - 1];
            hits->hits[k - 1] = hits->hits[k];
            hits->hits[k] = held;
        }
    }
}

}  // namespace

FaceBox MeasureFaceBox(const float *vertices, int vertexCount) {
    // Starting at zero rather than at the first vertex keeps the origin, the centre, inside the
    // box; an empty face gives the single point at the origin. Since min never exceeds max, a
    // coordinate can pass only one of the two tests.
    FaceBox box = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
    for (int j = 0; j < vertexCount; j++) {
        const float *p = vertices + 3 * static_cast<size_t>(j);
        for (int axis = 0; axis < 3; axis++) {
            if (p[axis] < box.min[axis]) {
                box.min[axis] = p[axis];
            } else if (p[axis] > box.max[axis]) {
                box.max[axis] = p[axis];
            }
        }
    }
    return box;
}

std::vector<FaceTriangle> BuildFaceTriangles(const float *vertices, const int32_t *triangles,
                                             int triangleCount) {
    // Each record copies its corners' positions, so ray casting never reads the vertex array
    // again; the corner indices are kept only for the texture coordinates.
    std::vector<FaceTriangle> records(static_cast<size_t>(triangleCount));
    for (int i = 0; i < triangleCount; i++) {
        FaceTriangle &t = records[i];
        float *corners[3] = {t.v0, t.v1, t.v2};
        for (int c = 0; c < 3; c++) {
            t.corner[c] = triangles[3 * static_cast<size_t>(i) + c];
            const float *p = vertices + 3 * static_cast<size_t>(t.corner[c]);
            for (int axis = 0; axis < 3; axis++)
                corners[c][axis] = p[axis];
        }
        Subtract(t.v1, t.v0, t.e1);
        Subtract(t.v2, t.v0, t.e2);
        t.n[0] = t.e1[1] * t.e2[2] - t.e1[2] * t.e2[1];
        t.n[1] = t.e1[2] * t.e2[0] - t.e1[0] * t.e2[2];
        t.n[2] = t.e1[0] * t.e2[1] - t.e1[1] * t.e2[0];
        t.d = -Dot(t.v0, t.n);
        t.dominant = DominantAxis(t.n);
    }
    return records;
}

void CastRay(int vertex, const float direction[3], const std::vector<FaceTriangle> &triangles,
             const float *faceTexcoords, const FaceBox &box, HitList *hits, FILE *log) {
    hits->count = 0;
    hits->best = 0;
    for (size_t i = 0; i < triangles.size(); i++) {
        const FaceTriangle &t = triangles[i];
        const int plane = static_cast<int>(i);
        const float facing = Dot(t.n, direction);
        if (std::fabs(facing) <= 1e-12f) continue;  // the ray runs along the plane
        // The ray is the points s * direction; putting that into n . X + d = 0 gives s = -d / (n .
        // direction), negative for a plane behind the centre, and such hits are kept.
        const float s = -t.d / facing;
        const float h3[3] = {s * direction[0], s * direction[1], s * direction[2]};
        const float planeError = Dot(t.n, h3) + t.d;
        // The residual only checks the division; a large one is logged and the hit is still tried.
        if (std::fabs(planeError) > 0.001f) {
            fprintf(log, "vertex[%d]: error in plane equation on plane[%d] is %f\n", vertex, plane,
                    planeError);
        }

        // Solve h = alpha e1 + beta e2 in the two axes other than the
        // dominant one, where the triangle's projection is largest.
        const int ua = t.dominant == 0 ? 1 : 0;
        const int va = t.dominant == 2 ? 1 : 2;
        const float hu = h3[ua] - t.v0[ua], hv = h3[va] - t.v0[va];
        const float den = t.e1[ua] * t.e2[va] - t.e1[va] * t.e2[ua];
        // den is the dominant component of n, so it is 0 only for a plane
        // made of values that are not numbers: nothing to solve there.
        if (den == 0.0f) continue;
        // Cramer's rule on the 2-by-2 system [e1 e2] (alpha, beta) = (hu, hv), with ua the lower
        // and va the higher of the two remaining axes.
        const float beta = (t.e1[ua] * hv - hu * t.e1[va]) / den;
        const float alpha = (hu * t.e2[va] - hv * t.e2[ua]) / den;
        const float su = alpha * t.e1[ua] + beta * t.e2[ua];
        const float sv = alpha * t.e1[va] + beta * t.e2[va];
        if (std::sqrt((hu - su) * (hu - su) + (hv - sv) * (hv - sv)) > 0.01f) {
            fprintf(log, "vertex[%d]: error solving barycentric on plane[%d]: %d %f %f %f %f\n",
                    vertex, plane, t.dominant, hu, su, hv, sv);
        }
        // Written negated so that an alpha or beta that is not a number is rejected; edges count
        // as inside, so a ray through a shared edge can hit both triangles.
        if (!(alpha >= 0.0f && beta >= 0.0f && alpha + beta <= 1.0f)) continue;

        const float gamma = 1.0f - alpha - beta;
        float x[3];
        for (int axis = 0; axis < 3; axis++) {
            // gamma weights corner 0, alpha corner 1 and beta corner 2, matching e1 = v1 - v0 and
            // e2 = v2 - v0.
            x[axis] = gamma * t.v0[axis] + alpha * t.v1[axis] + beta * t.v2[axis];
        }
        if (!InsideBox(box, x)) {
            fprintf(log, "vertex[%d]: discarding solution outside bounding box: %f %f %f\n", vertex,
                    x[0], x[1], x[2]);
            continue;
        }
        // Hits are dropped in triangle order, so the kept ones are the first 64 found, not the
        // farthest.
        if (hits->count == maxRayHits) {
            fprintf(log, "vertex[%d]: exceeded maxhits, discarding %f -> {%f %f %f}\n", vertex, s,
                    x[0], x[1], x[2]);
            continue;
        }
        RayHit &hit = hits->hits[hits->count];
        hit.s = s;
        for (int axis = 0; axis < 3; axis++)
            hit.position[axis] = x[axis];
        const float *t0 = faceTexcoords + 2 * static_cast<size_t>(t.corner[0]);
        const float *t1 = faceTexcoords + 2 * static_cast<size_t>(t.corner[1]);
        const float *t2 = faceTexcoords + 2 * static_cast<size_t>(t.corner[2]);
        for (int k = 0; k < 2; k++)
            hit.texcoord[k] = gamma * t0[k] + alpha * t1[k] + beta * t2[k];
        // Strictly greater keeps the first of equal s; the first hit is best through the reset to
        // 0.
        if (hits->count > 0 && s > hits->hits[hits->best].s) hits->best = hits->count;
        hits->count++;
    }
}

Landing ChooseLanding(int vertex, const float position[3], HitList *hits, FILE *log) {
    // With one or two hits the choice stays best, the farthest along the ray.
    int chosen = hits->best;
    if (hits->count == 0) {
        fprintf(log, "vertex[%d]: 0 hits on mesh\n", vertex);
        return Landing{{position[0], position[1], position[2]}, {missedTexcoord, missedTexcoord}};
    }
    if (hits->count == 1) {
        fprintf(log, "vertex[%d]: 1 hit on mesh at: %7.4f\n", vertex, hits->hits[0].s);
    } else if (hits->count >= 3) {
        SortFarthestFirst(hits);
        chosen = 0;
        int inFront = 0;
        for (int k = 0; k < hits->count; k++) {
            if (hits->hits[k].s > 0.0f) inFront++;
        }
        // az is the angle from the z axis towards y; alt only goes to the log.
        const double az = std::atan2(double{position[1]}, double{position[2]}) * kDegreesPerRadian;
        const double alt = std::asin(double{position[0]}) * kDegreesPerRadian;
        // After sorting, index 2 is the third farthest hit: with s = 1.2, 0.9, 0.4, -0.8 and az 60
        // the vertex lands at s 0.4. With four hits in front the farthest is taken whatever az is.
        if (inFront == 3 && std::fabs(az) > 45.0) chosen = 2;
        if (inFront >= 2) {
            fprintf(log, "vertex[%d] az %7.4f alt %7.4f: %d hits on mesh, best %d, at:", vertex, az,
                    alt, hits->count, chosen);
            for (int k = 0; k < hits->count; k++)
                fprintf(log, " %7.4f", hits->hits[k].s);
            fputc('\n', log);
        }
    }
    const RayHit &hit = hits->hits[chosen];
    return Landing{{hit.position[0], hit.position[1], hit.position[2]},
                   {hit.texcoord[0], hit.texcoord[1]}};
}

}  // namespace velk
