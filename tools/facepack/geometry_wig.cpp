// The wigs: one per hairstyle, authored on the reference head.
#include "geometry.h"

namespace facepack {

WigMesh BuildWig(const HairStyle &) { return {}; }

}  // namespace facepack
