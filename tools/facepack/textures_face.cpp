// The face textures: a look (colours) per sex, age and complexion, and the
// painting steps run over it in order.
#include "textures_face.h"

#include <array>

#include "textures.h"

namespace facepack {

namespace face {

using paint::Mix;
using paint::Rgb;

namespace {

struct ComplexionColours {
    Rgb skin, shadow, blush, femaleLip, maleLip, brow, white;
};

const ComplexionColours &ColoursOf(Complexion complexion) {
    static const std::array<ComplexionColours, 3> table = {{
        // light
        {{0.94f, 0.78f, 0.66f},
         {0.76f, 0.55f, 0.50f},
         {0.92f, 0.52f, 0.50f},
         {0.78f, 0.38f, 0.40f},
         {0.70f, 0.45f, 0.41f},
         {0.40f, 0.28f, 0.18f},
         {0.93f, 0.91f, 0.88f}},
        // medium
        {{0.80f, 0.59f, 0.42f},
         {0.72f, 0.50f, 0.40f},
         {0.80f, 0.40f, 0.30f},
         {0.64f, 0.29f, 0.27f},
         {0.58f, 0.35f, 0.28f},
         {0.19f, 0.12f, 0.08f},
         {0.90f, 0.87f, 0.82f}},
        // dark
        {{0.47f, 0.31f, 0.21f},
         {0.70f, 0.52f, 0.46f},
         {0.52f, 0.24f, 0.18f},
         {0.42f, 0.21f, 0.20f},
         {0.38f, 0.22f, 0.18f},
         {0.08f, 0.05f, 0.04f},
         {0.86f, 0.82f, 0.76f}},
    }};
    return table[static_cast<int>(complexion)];
}

// Eye colours in Faces() order, so the twelve faces do not all look alike.
const std::array<Rgb, 12> kIrises = {{
    {0.30f, 0.47f, 0.68f},  // blue
    {0.46f, 0.36f, 0.17f},  // hazel
    {0.24f, 0.14f, 0.07f},  // dark brown
    {0.38f, 0.48f, 0.42f},  // grey-green
    {0.36f, 0.21f, 0.09f},  // brown
    {0.27f, 0.15f, 0.08f},  // brown
    {0.30f, 0.50f, 0.30f},  // green
    {0.40f, 0.23f, 0.10f},  // brown
    {0.20f, 0.11f, 0.06f},  // very dark brown
    {0.42f, 0.60f, 0.80f},  // light blue
    {0.42f, 0.42f, 0.20f},  // hazel-green
    {0.30f, 0.17f, 0.08f},  // brown
}};

}  // namespace

Look LookOf(const FaceKind &face, int index) {
    const ComplexionColours &c = ColoursOf(face.complexion);
    Look look;
    look.kind = face;
    look.seed = 7919u * (index + 1);
    look.skin = c.skin;
    look.shadow = c.shadow;
    look.blush = c.blush;
    look.brow = c.brow;
    look.white = c.white;
    look.iris = kIrises[index % kIrises.size()];
    const bool male = face.sex == Sex::Male, child = face.age == Age::Child;
    if (male) look.skin = Mix(look.skin, Mix(c.skin, c.blush, 0.5), 0.12);  // a little ruddier
    if (child) {
        look.skin =
            Mix(look.skin, {1.0f, 0.86f, 0.80f}, face.complexion == Complexion::Dark ? 0.04 : 0.10);
        look.brow = Mix(look.brow, look.skin, 0.25);
    }
    const Rgb lip = male && !child ? c.maleLip : c.femaleLip;
    look.upperLip = paint::Scale(lip, 0.82);
    look.lowerLip = lip;
    if (face.complexion == Complexion::Dark) {
        // Dark lips: the lower lip pinker and lighter than the upper.
        look.upperLip = paint::Scale(lip, 0.72);
        look.lowerLip = Mix(lip, {0.66f, 0.40f, 0.42f}, 0.6);
    }
    look.lash = Mix(look.brow, {0.04f, 0.03f, 0.03f}, 0.6);
    return look;
}

}  // namespace face

std::vector<Picture> FaceTextures() {
    std::vector<Picture> pictures;
    int index = 0;
    for (const FaceKind &kind : Faces()) {
        const face::Look look = face::LookOf(kind, index++);
        paint::Canvas canvas(look.skin);
        face::PaintSkin(canvas, look);
        face::PaintShading(canvas, look);
        face::PaintEars(canvas, look);
        face::PaintNose(canvas, look);
        face::PaintMouth(canvas, look);
        face::PaintEyes(canvas, look);
        face::PaintBrows(canvas, look);
        pictures.push_back(canvas.ToPicture(FaceFile(kind)));
    }
    return pictures;
}

}  // namespace facepack
