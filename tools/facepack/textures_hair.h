// How each hairstyle's hair lies and shines: the flow its strands follow,
// their length and grain, where the shine falls, how its hairline frays.
// The hair painter paints every colour of a style from its look.
#ifndef FACEPACK_TEXTURES_HAIR_H
#define FACEPACK_TEXTURES_HAIR_H

#include "catalogue.h"
#include "texture_layout.h"
#include "textures_strands.h"

namespace facepack::hair {

struct Look {
    strands::Flow flow = [](double, double) { return strands::Direction{0, 1}; };
    double grain = 1.0;  // texels across a strand
    double length = 10;  // texels a strand's grain is smeared over
    double sheenRow = (layout::kCrownRow + layout::kHairlineRow) / 2;  // where it shines
    double sheenWidth = 7;
    double clumping = 0.3;    // how strongly strands gather into locks
    double contrast = 1;      // between strands
    double edgeRagged = 1.2;  // how far the hairline frays, texels
    double edgeGrain = 1.0;   // texels between frays: 1 strand-like, more blobby
    double parting = -1;      // column of a parting, or -1
    bool stubble = false;     // shaved: short dots, the scalp showing through
    bool curls = false;       // rings of hair instead of strands
};

// The look of a style, by its name; a name without its own look gets
// straight hair falling from the crown.
Look LookOf(const HairStyle &style);

// 0 over the face, 1 at the back of the head, which gets fewer texels per
// degree of its turn than the face: a texel there covers more of the head,
// so strand contrast and sideways waves are eased there, or they would
// show as blocks and zigzags.
double Backness(double column);

}  // namespace facepack::hair

#endif
