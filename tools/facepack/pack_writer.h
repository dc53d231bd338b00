// The face pack's files as bytes and text: the base skin, the head and wig
// vertex files, the seam table and the data file the program loads.
#ifndef FACEPACK_PACK_WRITER_H
#define FACEPACK_PACK_WRITER_H

#include <string>
#include <vector>

#include "catalogue.h"
#include "geometry.h"
#include "picture.h"

namespace facepack {

// What the pack is made of, built in memory: a mesh per catalogue head and
// per hairstyle, and every face, hair and overlay picture.
struct PackContents {
    std::vector<HeadMesh> heads;
    std::vector<WigMesh> wigs;
    std::vector<Picture> textures;
};
PackContents MakePackContents();

// The base skin C000NN.skn: the shared triangles with the reference head's
// vertices, normals and texture coordinates, in the game's text format.
std::string BaseSkinText(const Topology &topology, const HeadMesh &reference);

// A head file: a record of nine little-endian floats (index, position,
// normal, u, v) for every used vertex.
std::string HeadFileBytes(const Topology &topology, const HeadMesh &head);

// A wig file: the same records for the wig's vertices, with the texture
// coordinates of the topology; border vertices have negated indices.
std::string WigFileBytes(const Topology &topology, const WigMesh &wig);

// The text of faces/face-pack-data.tcl.
std::string PackDataText(const std::vector<SeamTwin> &seams);

}  // namespace facepack

#endif
