// The face pack's textures, painted procedurally: face textures (complete
// skin with the face's features), hair textures with their alpha masks and
// overlays (beard, moustache, stubble, freckles, makeup) with theirs. All
// are 128 by 128 pictures in the layout of texture_layout.h, named by the
// catalogue's file-name functions. The same pictures come out on every run.
//
// How the renderer uses them: the face textures of a record are blended by
// weight; its hair textures, blended, go on through the minimum of their
// masks; its overlays, blended, through the maximum of theirs. So a mask
// is white where its hair or overlay shows, black where it does not.
#ifndef FACEPACK_TEXTURES_H
#define FACEPACK_TEXTURES_H

#include <vector>

#include "picture.h"

namespace facepack {

// One picture per Faces() entry, in that order, named FaceFile(face).
std::vector<Picture> FaceTextures();

// Per hairstyle, in HairStyles() order: HairFile(style, colour) for each of
// its colours, then HairAlphaFile(style).
std::vector<Picture> HairTextures();

// Per overlay, in Overlays() order: OverlayFile(o), then OverlayAlphaFile(o).
std::vector<Picture> OverlayTextures();

}  // namespace facepack

#endif
