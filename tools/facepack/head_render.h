// Draws a head as the program's views show it: the software renderer set
// up like the 3-D view widget (turned a quarter about the view axis so
// model x points up, moved down by 0.2, an orthographic cube of half-edge
// 0.4, the widget's material and the application's three lights), the
// texture wrapped with its seam twins, culling and depth on.
#ifndef FACEPACK_HEAD_RENDER_H
#define FACEPACK_HEAD_RENDER_H

#include <string>
#include <vector>

#include "geometry.h"
#include "picture.h"

namespace facepack {

// `positions` are indexed by vertex number (deformed, wig applied; seam
// twins are added here). `texture` is 128 by 128. The head turns by
// `turnDegrees` about the view's vertical axis (0 = front, positive turns
// the head's left side toward the viewer).
Picture RenderHead(const Topology &topology, const std::vector<Vec3> &positions,
                   const Picture &texture, int size, double turnDegrees, const std::string &name);

}  // namespace facepack

#endif
