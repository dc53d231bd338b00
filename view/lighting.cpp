/*
 * Implements the lighting in lighting.h. SetEyeDirection stores a unit light direction and its
 * half vector, and Shade reads those precomputed values for every enabled light, so a light's
 * direction must be set before shading. The constructor sets each light's direction and gives
 * light 0 white diffuse and specular.
 */
#include "lighting.h"

#include <algorithm>
#include <cmath>

namespace frustum {

namespace {

void Normalize(float v[3]) {
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A zero or non-finite length leaves v unchanged. A zero eye position therefore keeps
    // direction (0, 0, 0), which adds no diffuse light.
    if (length > 0 && std::isfinite(length)) {
        const float inverse = 1.0f / length;
        v[0] *= inverse;
        v[1] *= inverse;
        v[2] *= inverse;
    }
}

float Clamp01(float v) {
    return v > 0 ? (v < 1 ? v : 1) : 0;
}  // NaN becomes 0

}  // namespace

void LightSource::SetEyeDirection(const float eye[3]) {
    float d[3] = {eye[0], eye[1], eye[2]};
    Normalize(d);
    direction = {d[0], d[1], d[2]};
    // Example: a direction of (1, 0, 0) gives h = (1, 0, 1) / sqrt 2, which is about (0.707, 0,
    // 0.707).
    float h[3] = {d[0], d[1], d[2] + 1.0f};
    Normalize(h);
    halfVector = {h[0], h[1], h[2]};
}

LightingModel::LightingModel() {
    // GL's defaults: light 0 is white, the others dark; all shine down -z.
    lights[0].diffuse = {1, 1, 1, 1};
    lights[0].specular = {1, 1, 1, 1};
    const float towardsViewer[3] = {0, 0, 1};
    for (LightSource &light : lights)
        light.SetEyeDirection(towardsViewer);
}

Rgba LightingModel::Shade(const float normal[3]) const {
    float sum[3];
    for (int c = 0; c < 3; ++c) {
        sum[c] = material.emission[c] + material.ambient[c] * modelAmbient[c];
    }
    // Skips pow entirely when the material's specular RGB is all zero.
    const bool shiny =
        material.specular[0] != 0 || material.specular[1] != 0 || material.specular[2] != 0;
    for (const LightSource &light : lights) {
        if (!light.enabled) continue;
        const float *l = light.direction.data();
        const float nDotL = normal[0] * l[0] + normal[1] * l[1] + normal[2] * l[2];
        // The normal is used as given, not normalised. Light from behind the surface adds no
        // diffuse term.
        const float diffuse = nDotL > 0 ? nDotL : 0;
        float specular = 0;
        if (shiny && nDotL > 0) {
            const float *h = light.halfVector.data();
            const float nDotH = normal[0] * h[0] + normal[1] * h[1] + normal[2] * h[2];
            if (nDotH > 0) specular = std::pow(nDotH, material.shininess);
        }
        for (int c = 0; c < 3; ++c) {
            sum[c] += light.ambient[c] * material.ambient[c];
            sum[c] += diffuse * (light.diffuse[c] * material.diffuse[c]);
            sum[c] += specular * (light.specular[c] * material.specular[c]);
        }
    }
    // Alpha comes only from the material's diffuse alpha.
    return {Clamp01(sum[0]), Clamp01(sum[1]), Clamp01(sum[2]), Clamp01(material.diffuse[3])};
}

}  // namespace frustum
