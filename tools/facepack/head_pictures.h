// Pictures of the pack's heads as the program shows them: the fine-tune
// panel's pictures of each slider's two ends and the tutorial's pictures.
// A head is merged with a wig as the program merges them, deformed by the
// program's own deformation and drawn by the 3-D view's renderer.
#ifndef FACEPACK_HEAD_PICTURES_H
#define FACEPACK_HEAD_PICTURES_H

#include <string>
#include <utility>
#include <vector>

#include "geometry.h"
#include "picture.h"

namespace facepack {

// How a head looks: a head and a wig (indices into Heads() and
// HairStyles()), a face texture, a hair colour of the wig, an overlay of
// the wig or "", and the shape parameters that are not neutral.
struct Look {
    int head = 0;
    int wig = 0;
    std::string face;
    std::string colour;
    std::string overlay;
    std::vector<std::pair<int, double>> parameters;
};

class HeadScene {
public:
    HeadScene(const Topology &topology, const std::vector<HeadMesh> &heads,
              const std::vector<WigMesh> &wigs, const std::vector<Picture> &textures);
    // The look drawn at size by size pixels, turned by degrees about the
    // vertical axis (positive turns the face to the viewer's left).
    Picture Render(const Look &look, int size, double degrees, const std::string &name) const;
    // The positions of the look's head after the wig and the deformation.
    std::vector<Vec3> Positions(const Look &look) const;
    // The texture of the look, composed as the program composes it.
    Picture Texture(const Look &look) const;

private:
    const Picture &Find(const std::string &name) const;
    const Topology &topology_;
    const std::vector<HeadMesh> &heads_;
    const std::vector<WigMesh> &wigs_;
    const std::vector<Picture> &textures_;
};

// The parameter's end value as the sliders reach it: the first or the last
// of its 64 grid values (0 for an index of no parameter).
double SliderValue(const DeformParameter &range, bool maximum);
double SliderValue(int parameter, bool maximum);

// The 24 pictures beside the fine-tune sliders, named as the panel loads
// them (EyebrowZOffsetDown.bmp, ...).
std::vector<Picture> FineTunePictures(const HeadScene &scene);

// The tutorial's pictures: a grid of heads, a head large and turned, a
// head at both ends of a slider.
std::vector<Picture> TutorialPictures(const HeadScene &scene);

// Look number `variant` of a head: one of the wigs and faces made for its
// sex and age, with an overlay every other time.
Look LookOf(int head, int variant);
// Varied looks of the heads in turn, for the grid pictures.
std::vector<Look> SampleLooks(int count);

}  // namespace facepack

#endif
