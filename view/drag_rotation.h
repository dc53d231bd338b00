// The mouse-drag turn of a view, kept in the screen's axes: each drag step
// is applied before (to the left of) everything turned so far, so moving
// the mouse sideways always spins about the screen's vertical axis however
// the model is already turned. Kept as a unit quaternion, renormalised at
// every step, so long drags neither drift nor shear the model.
#ifndef FRUSTUM_DRAG_ROTATION_H
#define FRUSTUM_DRAG_ROTATION_H

#include "renderer.h"

namespace frustum {

class DragRotation {
public:
    // Starts a drag at window point (x, y).
    void Mark(int x, int y);
    // Turns by the motion from the last point to (x, y): a full window
    // width of horizontal motion is half a turn, likewise vertically. A
    // step that switches between the horizontal-only and vertical-only
    // bindings (they pass 0 for the other axis) re-marks instead of
    // turning, so a Shift pressed mid-drag cannot flip the model.
    // Returns whether the rotation changed.
    bool SpinTo(int x, int y, int windowWidth, int windowHeight);
    // The rotation as a column-major matrix.
    Matrix AsMatrix() const;

private:
    void TurnAboutScreenAxis(double degrees, double ax, double ay, double az);

    double w_ = 1, x_ = 0, y_ = 0, z_ = 0;
    int lastX_ = 0, lastY_ = 0;
};

}  // namespace frustum

#endif
