// 4x4 single-precision matrices in GL's column-major layout, built and
// multiplied the way a classic GL implementation does in float, so frames
// agree with one to the last bit wherever that is cheap to get.
#ifndef FRUSTUM_GL_MATRIX_H
#define FRUSTUM_GL_MATRIX_H

#include <array>

namespace frustum {

using Mat4 = std::array<float, 16>;  // element (row r, column c) at [c * 4 + r]

Mat4 IdentityMatrix();
// a * b: b is applied first.
Mat4 MultiplyMatrices(const Mat4 &a, const Mat4 &b);
Mat4 TranslationMatrix(float x, float y, float z);
Mat4 ScaleMatrix(float x, float y, float z);
// Rotation about the axis (x, y, z); a zero axis gives the identity.
Mat4 RotationMatrix(float degrees, float x, float y, float z);
// The orthographic projection; returns false (and leaves `out` alone) for
// a degenerate box (left == right, bottom == top or near == far).
bool OrthoMatrix(float left, float right, float bottom, float top, float near, float far,
                 Mat4 &out);

// The transpose of the inverse of the upper-left 3x3, which carries
// normals into eye space; all zero when that block is singular.
std::array<float, 9> NormalMatrix(const Mat4 &m);

// m * (x, y, z, w).
void TransformPoint(const Mat4 &m, const float in[4], float out[4]);

}  // namespace frustum

#endif
