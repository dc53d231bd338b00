// Contact sheets of the face pack as PNG files, for people to look at: the
// heads with several wigs and textures, one head at both ends of every
// shape parameter, the textures, and the interface pictures.
#ifndef FACEPACK_SHEETS_H
#define FACEPACK_SHEETS_H

#include <string>
#include <vector>

namespace facepack {

// Writes heads.png, parameters.png, textures.png and interface.png into
// folder; returns the problems met (empty on success).
std::vector<std::string> WriteContactSheets(const std::string &folder);

}  // namespace facepack

#endif
