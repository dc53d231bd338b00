// The interface pictures of ui/: the picture buttons in their four states,
// the branding, the mutation-rate pictures, the panel titles, the splash
// picture and the window icon, all painted with cairo in one look: the
// main window's blues, white DejaVu Sans Bold text, a one-pixel bevel and
// cyan for what is active or picked.
#ifndef FACEPACK_INTERFACE_H
#define FACEPACK_INTERFACE_H

#include <vector>

#include "picture.h"

namespace facepack {

// Every interface picture of ui/ but the fine-tune and tutorial pictures,
// which show rendered heads. Each picture's name is its file name, e.g.
// "PreviousOff.bmp".
std::vector<Picture> InterfacePictures();

}  // namespace facepack

#endif
