/*
 * Builds 4x4 float matrices in column-major order, where element (row r, column c) sits at index c
 * * 4 + r, and uses them. The translation, scale, rotation and orthographic builders each start
 * from the identity and overwrite only the elements they need. MultiplyMatrices composes matrices,
 * NormalMatrix derives the 3x3 that carries normals, and TransformPoint applies a matrix to a
 * homogeneous point. No state is shared, so the functions can be called in any order.
 */
#include "gl_matrix.h"

#include <cmath>

namespace frustum {

namespace {

// Maps a (row, column) pair to the column-major index. For example, row 0, column 1 is index 4.
float &At(Mat4 &m, int row, int column) {
    return m[column * 4 + row];
}

}  // namespace

Mat4 IdentityMatrix() {
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

Mat4 MultiplyMatrices(const Mat4 &a, const Mat4 &b) {
    Mat4 p;
    for (int row = 0; row < 4; ++row) {
        // Reads row `row` of a across its four columns, which lie 4 floats apart.
        const float a0 = a[row], a1 = a[4 + row], a2 = a[8 + row], a3 = a[12 + row];
        for (int column = 0; column < 4; ++column) {
            // Column `column` of b is contiguous, so bc[0..3] are its four rows.
            const float *bc = &b[column * 4];
            p[column * 4 + row] = a0 * bc[0] + a1 * bc[1] + a2 * bc[2] + a3 * bc[3];
        }
    }
    return p;
}

Mat4 TranslationMatrix(float x, float y, float z) {
    Mat4 m = IdentityMatrix();
    // The translation goes into the fourth column.
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return m;
}

Mat4 ScaleMatrix(float x, float y, float z) {
    Mat4 m = IdentityMatrix();
    m[0] = x;
    m[5] = y;
    m[10] = z;
    return m;
}

Mat4 RotationMatrix(float degrees, float x, float y, float z) {
    // Degrees are converted to radians in double and then narrowed to float.
    const float s = static_cast<float>(std::sin(degrees * M_PI / 180.0));
    const float c = static_cast<float>(std::cos(degrees * M_PI / 180.0));
    Mat4 m = IdentityMatrix();
    // Rotations about a coordinate axis are built exactly, so that a
    // quarter turn keeps its zeros where the general formula would not.
    if (x == 0 && y == 0 && z != 0) {
        At(m, 0, 0) = c;
        At(m, 1, 1) = c;
        // Only the sign of the axis component is used, so z = 5 gives the same matrix as z = 1. A
        // negative axis flips the sign of s, which matches a rotation by -degrees.
        At(m, 0, 1) = z < 0 ? s : -s;
        At(m, 1, 0) = z < 0 ? -s : s;
        return m;
    }
    if (x == 0 && z == 0 && y != 0) {
        At(m, 0, 0) = c;
        At(m, 2, 2) = c;
        At(m, 0, 2) = y < 0 ? -s : s;
        At(m, 2, 0) = y < 0 ? s : -s;
        return m;
    }
    if (y == 0 && z == 0 && x != 0) {
        At(m, 1, 1) = c;
        At(m, 2, 2) = c;
        At(m, 1, 2) = x < 0 ? s : -s;
        At(m, 2, 1) = x < 0 ? -s : s;
        return m;
    }
    const float length = std::sqrt(x * x + y * y + z * z);
    // Written with ! so that a NaN length also fails the test. Axes shorter than 1e-4, or axes of
    // infinite length, give the identity.
    if (!(length > 1.0e-4f) || !std::isfinite(length)) return m;
    x /= length;
    y /= length;
    z /= length;
    // The general axis-angle rotation, applied to the unit axis.
    const float oneMinusC = 1.0f - c;
    At(m, 0, 0) = oneMinusC * x * x + c;
    At(m, 0, 1) = oneMinusC * x * y - z * s;
    At(m, 0, 2) = oneMinusC * z * x + y * s;
    At(m, 1, 0) = oneMinusC * x * y + z * s;
    At(m, 1, 1) = oneMinusC * y * y + c;
    At(m, 1, 2) = oneMinusC * y * z - x * s;
    At(m, 2, 0) = oneMinusC * z * x - y * s;
    At(m, 2, 1) = oneMinusC * y * z + x * s;
    At(m, 2, 2) = oneMinusC * z * z + c;
    return m;
}

bool OrthoMatrix(float left, float right, float bottom, float top, float near, float far,
                 Mat4 &out) {
    // Checked before any division, so `out` is untouched on failure.
    if (left == right || bottom == top || near == far) return false;
    Mat4 m = IdentityMatrix();
    // Maps left..right onto -1..1. With left 0 and right 4, m[0] is 0.5 and m[12] is -1, so x = 4
    // maps to 1.
    m[0] = 2.0f / (right - left);
    m[12] = -(right + left) / (right - left);
    m[5] = 2.0f / (top - bottom);
    m[13] = -(top + bottom) / (top - bottom);
    // The negative scale maps z = -near to -1 and z = -far to +1.
    m[10] = -2.0f / (far - near);
    m[14] = -(far + near) / (far - near);
    out = m;
    return true;
}

std::array<float, 9> NormalMatrix(const Mat4 &m) {
    // Cofactors of the upper 3x3 in double; the inverse transpose is the
    // cofactor matrix over the determinant.
    const double a = m[0], b = m[4], c = m[8];
    const double d = m[1], e = m[5], f = m[9];
    const double g = m[2], h = m[6], i = m[10];
    // a, b and c are row 0 of the upper 3x3, and cofactor[] is stored row by row.
    const double cofactor[9] = {e * i - f * h,    -(d * i - f * g), d * h - e * g,
                                -(b * i - c * h), a * i - c * g,    -(a * h - b * g),
                                b * f - c * e,    -(a * f - c * d), a * e - b * d};
    // The determinant is the Laplace expansion along the first row.
    const double determinant = a * cofactor[0] + b * cofactor[1] + c * cofactor[2];
    std::array<float, 9> normal{};
    // A singular or overflowing block returns all zeros.
    if (determinant == 0 || !std::isfinite(determinant)) return normal;
    // normal[row * 3 + column]: row r of the inverse transpose.
    for (int k = 0; k < 9; ++k)
        normal[k] = static_cast<float>(cofactor[k] / determinant);
    return normal;
}

void TransformPoint(const Mat4 &m, const float in[4], float out[4]) {
    for (int row = 0; row < 4; ++row) {
        // `out` must not overlap `in`, because each row reads all four inputs after the earlier
        // rows have already written to out.
        out[row] = m[row] * in[0] + m[4 + row] * in[1] + m[8 + row] * in[2] + m[12 + row] * in[3];
    }
}

}  // namespace frustum
