/*
 * Tracks a drag as a unit quaternion. Mark and SpinTo turn mouse motion into angles about the
 * screen's axes, TurnAboutScreenAxis multiplies each step onto the left and renormalises, and
 * AsMatrix reads the result out.
 */
#include "drag_rotation.h"

#include <cmath>

namespace frustum {

namespace {
const double kPi = 3.14159265358979323846;
}

void DragRotation::Mark(int x, int y) {
    lastX_ = x;
    lastY_ = y;
}

bool DragRotation::SpinTo(int x, int y, int windowWidth, int windowHeight) {
    // For example, a last point of (120, 0) and a new point of (120, 85) move y away from zero, so
    // the step only re-marks.
    const bool switchedAxes = (x == 0) != (lastX_ == 0) || (y == 0) != (lastY_ == 0);
    const long dx = static_cast<long>(x) - lastX_;
    const long dy = static_cast<long>(y) - lastY_;
    Mark(x, y);
    if (switchedAxes || (dx == 0 && dy == 0)) return false;
    // Window y grows downwards: dragging down tips the model's front down.
    if (dx != 0) TurnAboutScreenAxis(180.0 * dx / (windowWidth > 0 ? windowWidth : 1), 0, 1, 0);
    // For example, a width of 800 and dx of 200 give 45 degrees about the screen's y axis; a
    // height of 600 and dy of 300 give 90 degrees about x.
    if (dy != 0) TurnAboutScreenAxis(180.0 * dy / (windowHeight > 0 ? windowHeight : 1), 1, 0, 0);
    return true;
}

void DragRotation::TurnAboutScreenAxis(double degrees, double ax, double ay, double az) {
    // The quaternion uses half the turn angle: 90 degrees gives half = pi/4.
    const double half = degrees * kPi / 360.0;
    const double s = std::sin(half), c = std::cos(half);
    const double qw = c, qx = ax * s, qy = ay * s, qz = az * s;
    // step * current
    const double w = qw * w_ - qx * x_ - qy * y_ - qz * z_;
    const double x = qw * x_ + qx * w_ + qy * z_ - qz * y_;
    const double y = qw * y_ - qx * z_ + qy * w_ + qz * x_;
    const double z = qw * z_ + qx * y_ - qy * x_ + qz * w_;
    // Dividing by the norm removes the rounding drift that builds up over many steps.
    const double norm = std::sqrt(w * w + x * x + y * y + z * z);
    w_ = w / norm;
    x_ = x / norm;
    y_ = y / norm;
    z_ = z / norm;
}

// This is the rotation matrix of a unit quaternion; the fourth row and column are those of the
// identity.
Matrix DragRotation::AsMatrix() const {
    const double w = w_, x = x_, y = y_, z = z_;
    // Column-major: m[column * 4 + row].
    return Matrix{1 - 2 * (y * y + z * z),
                  2 * (x * y + w * z),
                  2 * (x * z - w * y),
                  0,
                  2 * (x * y - w * z),
                  1 - 2 * (x * x + z * z),
                  2 * (y * z + w * x),
                  0,
                  2 * (x * z + w * y),
                  2 * (y * z - w * x),
                  1 - 2 * (x * x + y * y),
                  0,
                  0,
                  0,
                  0,
                  1};
}

}  // namespace frustum
