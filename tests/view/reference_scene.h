// Reference scenes: one scene description drives our renderer and Mesa's
// off-screen GL through the same small interface, and the two frames are
// compared pixel by pixel.
#ifndef FRUSTUM_TESTS_REFERENCE_SCENE_H
#define FRUSTUM_TESTS_REFERENCE_SCENE_H

#include <GL/osmesa.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "renderer.h"

namespace frustum_test {

using frustum::Capability;
using frustum::Face;
using frustum::LightParameter;
using frustum::MaterialParameter;
using frustum::Primitive;

// The GL calls scenes make, in the renderer's terms.
class SceneTarget {
public:
    virtual ~SceneTarget() = default;
    virtual void ClearColor(float r, float g, float b, float a) = 0;
    virtual void Clear() = 0;  // colour and depth
    virtual void Enable(Capability cap, bool on) = 0;
    virtual void CullFace(Face face) = 0;
    virtual void FrontFaceCcw(bool ccw) = 0;
    virtual void Light(int index, LightParameter parameter, const float values[4]) = 0;
    virtual void Material(MaterialParameter parameter, const float *values) = 0;
    virtual void ProjectionMode(bool projection) = 0;
    virtual void LoadIdentity() = 0;
    virtual void Ortho(double l, double r, double b, double t, double n, double f) = 0;
    virtual void Translate(double x, double y, double z) = 0;
    virtual void Scale(double x, double y, double z) = 0;
    virtual void Rotate(double degrees, double x, double y, double z) = 0;
    virtual void PushMatrix() = 0;
    virtual void PopMatrix() = 0;
    virtual void Begin(Primitive primitive) = 0;
    virtual void End() = 0;
    virtual void Vertex(double x, double y, double z) = 0;
    virtual void Normal(double x, double y, double z) = 0;
    virtual void TexCoord(double s, double t) = 0;
    virtual void Color(float r, float g, float b) = 0;
    // Binds and enables the three arrays (texture coordinates may be empty).
    virtual void Arrays(const std::vector<float> &vertices, const std::vector<float> &normals,
                        const std::vector<float> &texCoords) = 0;
    virtual void DrawElements(Primitive primitive, const std::vector<uint32_t> &indices) = 0;
    virtual void TexImage(int width, int height, const std::vector<uint8_t> &rgba) = 0;
    // The finished frame, bottom row first, RGBA.
    virtual std::vector<uint8_t> Frame() = 0;
};

using Scene = std::function<void(SceneTarget &)>;

#include "reference_targets.h"

}  // namespace frustum_test

#endif
