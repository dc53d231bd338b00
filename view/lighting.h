// Per-vertex lighting as classic fixed-function GL computes it, for
// directional lights and a viewer at infinity: emission, the material's
// ambient under the light model's ambient, and for each enabled light its
// ambient, diffuse and (when the material has any) specular terms, the
// sum clamped to [0, 1]. Alpha is the material's diffuse alpha.
#ifndef FRUSTUM_LIGHTING_H
#define FRUSTUM_LIGHTING_H

#include <array>

namespace frustum {

using Rgba = std::array<float, 4>;

struct LightSource {
    bool enabled = false;
    Rgba ambient{0, 0, 0, 1};
    Rgba diffuse{0, 0, 0, 1};
    Rgba specular{0, 0, 0, 1};
    // The eye-space direction towards the light, unit length, and the
    // half vector between it and the viewer's direction (0, 0, 1).
    std::array<float, 3> direction{0, 0, 1};
    std::array<float, 3> halfVector{0, 0, 1};

    // Sets the direction from an eye-space position (x, y, z, 0).
    void SetEyeDirection(const float eye[3]);
};

struct MaterialState {
    Rgba ambient{0.2f, 0.2f, 0.2f, 1};
    Rgba diffuse{0.8f, 0.8f, 0.8f, 1};
    Rgba specular{0, 0, 0, 1};
    Rgba emission{0, 0, 0, 1};
    float shininess = 0;
};

constexpr int kLightingLights = 3;

struct LightingModel {
    std::array<LightSource, kLightingLights> lights;
    MaterialState material;
    Rgba modelAmbient{0.2f, 0.2f, 0.2f, 1};

    LightingModel();
    // The lit colour of a vertex with eye-space normal `normal`.
    Rgba Shade(const float normal[3]) const;
};

}  // namespace frustum

#endif
