#include "head_pictures.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "catalogue.h"
#include "compositing_kernel.h"
#include "head_render.h"

namespace facepack {

HeadScene::HeadScene(const Topology &topology, const std::vector<HeadMesh> &heads,
                     const std::vector<WigMesh> &wigs, const std::vector<Picture> &textures)
    : topology_(topology), heads_(heads), wigs_(wigs), textures_(textures) {}

const Picture &HeadScene::Find(const std::string &name) const {
    for (const Picture &picture : textures_) {
        if (picture.name == name) return picture;
    }
    return textures_.front();
}

namespace {

// A block over the picture's pixels. The blocks of a blend's inputs are
// only read, so a const picture may give one.
velk::PixelBlock Block(const Picture &picture) {
    return velk::RgbBlock(const_cast<unsigned char *>(picture.rgb.data()), picture.width,
                          picture.height);
}

// dst = dst blended with src through mask, as the program puts hair and
// overlays on a face. The blend writes into memory of its own, apart from
// its inputs.
void PutOn(Picture &dst, const Picture &src, const Picture &mask) {
    Picture blended = dst;
    velk::AlphaBlend(Block(dst), Block(src), Block(mask), Block(blended));
    dst = std::move(blended);
}

}  // namespace

Picture HeadScene::Texture(const Look &look) const {
    const HairStyle &style = HairStyles()[look.wig];
    Picture texture = Find(look.face);
    PutOn(texture, Find(HairFile(style, look.colour)), Find(HairAlphaFile(style)));
    if (!look.overlay.empty()) {
        PutOn(texture, Find(OverlayFile(look.overlay)), Find(OverlayAlphaFile(look.overlay)));
    }
    return texture;
}

std::vector<Vec3> HeadScene::Positions(const Look &look) const {
    return Deform(ApplyWig(heads_[look.head].positions, wigs_[look.wig]), look.parameters);
}

Picture HeadScene::Render(const Look &look, int size, double degrees,
                          const std::string &name) const {
    return RenderHead(topology_, Positions(look), Texture(look), size, degrees, name);
}

namespace {

// The square of a picture around (x, y) of the given side, scaled to size
// by size pixels with cairo's good filter.
Picture Crop(const Picture &picture, double x, double y, double side, int size,
             const std::string &name) {
    cairo_surface_t *source = SurfaceFromPicture(picture);
    cairo_surface_t *target = NewSurface(size, size);
    cairo_t *cr = cairo_create(target);
    const double scale = size / side;
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, source, side / 2 - x, side / 2 - y);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
    cairo_paint(cr);
    cairo_destroy(cr);
    Picture result = PictureFromSurface(target, name);
    cairo_surface_destroy(target);
    cairo_surface_destroy(source);
    return result;
}

// Where the view of size pixels shows a model point, turned as RenderHead
// turns it.
void Project(const Vec3 &p, int size, double degrees, double *x, double *y) {
    const double a = degrees * M_PI / 180;
    const double across = p.y * std::cos(a) + p.z * std::sin(a);
    *x = (0.4 - across) / 0.8 * size;
    *y = (0.6 - p.x) / 0.8 * size;
}

// The vertex numbers a picture centres on, as inclusive ranges (not all of
// them used by the topology): the left eye
// area, both, and the nose tip, nose bridge, mouth, jaw and chin sets of
// the deformation, both halves.
enum class Feature { LeftEye, Eyes, NoseTip, Bridge, Mouth, Jaw, Chin };

std::vector<int> CentreVertices(Feature feature) {
    static const std::vector<std::vector<int>> ranges = {
        {128, 134, 138, 161, 164, 166, 172, 222, 288, 292},
        {128, 134, 138, 161, 164, 166, 172, 222, 288, 292, 428, 434, 438, 461, 464, 466, 472,
         522, 588, 592},
        {74, 94, 374, 394},
        {97, 99, 109, 110, 126, 127, 397, 399, 409, 410, 426, 427},
        {41, 44, 49, 73, 341, 344, 349, 373},
        {7, 10, 12, 13, 15, 15, 17, 22, 24, 30, 307, 310, 312, 313, 315, 315, 317, 322, 324, 330},
        {11, 18, 23, 25, 311, 318, 323, 325},
    };
    std::vector<int> vertices;
    const std::vector<int> &pairs = ranges[static_cast<int>(feature)];
    for (size_t k = 0; k + 1 < pairs.size(); k += 2) {
        for (int v = pairs[k]; v <= pairs[k + 1]; v++) vertices.push_back(v);
    }
    return vertices;
}

// One slider end of the fine-tune panel: the picture's name, the
// parameter, which end, the feature the picture centres on, the side of
// the square shown (model units) and the turn.
struct SliderEnd {
    const char *name;
    int parameter;
    bool maximum;
    Feature feature;
    double side;
    double degrees;
};

const SliderEnd kSliderEnds[] = {
    {"EyebrowZOffsetDown", 2, false, Feature::LeftEye, 0.16, 0},
    {"EyebrowZOffsetUp", 2, true, Feature::LeftEye, 0.16, 0},
    {"EyeballYOffsetIn", 29, false, Feature::Eyes, 0.30, 0},
    {"EyeballYOffsetOut", 29, true, Feature::Eyes, 0.30, 0},
    {"EyeballYScaleIn", 5, false, Feature::LeftEye, 0.16, 0},
    {"EyeballYScaleOut", 5, true, Feature::LeftEye, 0.16, 0},
    {"EyeballZOffsetDown", 6, false, Feature::LeftEye, 0.16, 0},
    {"EyeballZOffsetUp", 6, true, Feature::LeftEye, 0.16, 0},
    {"NoseTipYScaleIn", 10, false, Feature::NoseTip, 0.18, 0},
    {"NoseTipYScaleOut", 10, true, Feature::NoseTip, 0.18, 0},
    {"NoseBridgeYScaleIn", 11, false, Feature::Bridge, 0.18, 0},
    {"NoseBridgeYScaleOut", 11, true, Feature::Bridge, 0.18, 0},
    {"NoseTipXOffsetIn", 26, false, Feature::NoseTip, 0.22, 70},
    {"NoseTipXOffsetOut", 26, true, Feature::NoseTip, 0.22, 70},
    {"NoseTipZOffsetDown", 27, false, Feature::NoseTip, 0.2, 40},
    {"NoseTipZOffsetUp", 27, true, Feature::NoseTip, 0.2, 40},
    {"MouthYScaleIn", 12, false, Feature::Mouth, 0.18, 0},
    {"MouthYScaleOut", 12, true, Feature::Mouth, 0.18, 0},
    {"JawYScaleIn", 19, false, Feature::Jaw, 0.36, 0},
    {"JawYScaleOut", 19, true, Feature::Jaw, 0.36, 0},
    {"ChinXOffsetIn", 31, false, Feature::Chin, 0.24, 70},
    {"ChinXOffsetOut", 31, true, Feature::Chin, 0.24, 70},
    {"ChinZOffsetDown", 32, false, Feature::Chin, 0.24, 40},
    {"ChinZOffsetUp", 32, true, Feature::Chin, 0.24, 40},
};

constexpr int kFineTuneSize = 56;
constexpr int kRenderSize = 320;

}  // namespace

double SliderValue(const DeformParameter &range, bool maximum) {
    return maximum ? range.minimum + 63 * (range.maximum - range.minimum) / 64 : range.minimum;
}

double SliderValue(int parameter, bool maximum) {
    for (const DeformParameter &range : DeformParameters()) {
        if (range.index == parameter) {
            return SliderValue(range, maximum);
        }
    }
    return 0;
}

std::vector<Picture> FineTunePictures(const HeadScene &scene) {
    std::vector<Picture> pictures;
    const Look look = SampleLooks(1).front();
    // Each picture is centred on the neutral head's feature, so that the
    // two ends of a slider show the same square of the view.
    const std::vector<Vec3> neutral = scene.Positions(look);
    const std::vector<bool> &used = HeadTopology().used;
    for (const SliderEnd &end : kSliderEnds) {
        Look shaped = look;
        shaped.parameters = {{end.parameter, SliderValue(end.parameter, end.maximum)}};
        const Picture frame = scene.Render(shaped, kRenderSize, end.degrees, "");
        Vec3 centre{0, 0, 0};
        int count = 0;
        for (int v : CentreVertices(end.feature)) {
            if (!used[v]) continue;
            centre.x += neutral[v].x, centre.y += neutral[v].y, centre.z += neutral[v].z;
            count++;
        }
        centre = {centre.x / count, centre.y / count, centre.z / count};
        double x, y;
        Project(centre, kRenderSize, end.degrees, &x, &y);
        const double side = end.side / 0.8 * kRenderSize;
        x = std::clamp(x, side / 2, kRenderSize - side / 2);
        y = std::clamp(y, side / 2, kRenderSize - side / 2);
        pictures.push_back(
            Crop(frame, x, y, side, kFineTuneSize, std::string(end.name) + ".bmp"));
    }
    return pictures;
}

Look LookOf(int head, int variant) {
    // The head's own kind of wigs and faces, taken in turn.
    const HeadEntry &entry = Heads()[head];
    const auto &styles = HairStyles();
    Look look;
    look.head = head;
    std::vector<int> matching;
    for (int s = 0; s < static_cast<int>(styles.size()); s++) {
        if (styles[s].sex == entry.sex && styles[s].age == entry.age) matching.push_back(s);
    }
    look.wig = matching[(head + variant) % matching.size()];
    const HairStyle &style = styles[look.wig];
    look.colour = style.colours[(head + variant) % style.colours.size()];
    for (const FaceKind &face : Faces()) {
        if (face.sex == entry.sex && face.age == entry.age &&
            static_cast<int>(face.complexion) == (head + variant) % 3) {
            look.face = FaceFile(face);
        }
    }
    if (!style.overlays.empty() && variant % 2 == 1) {
        look.overlay = style.overlays[variant / 2 % style.overlays.size()];
    }
    return look;
}

std::vector<Look> SampleLooks(int count) {
    std::vector<Look> looks;
    for (int k = 0; k < count; k++) {
        looks.push_back(LookOf(k % static_cast<int>(Heads().size()), k));
    }
    return looks;
}

namespace {

// Pictures laid out in a grid of columns with a gap, on a background.
Picture Grid(const std::vector<Picture> &cells, int columns, int gap, double r, double g,
             double b, int highlight, const std::string &name) {
    const int cell = cells.front().width;
    const int rows = (static_cast<int>(cells.size()) + columns - 1) / columns;
    Picture grid;
    grid.name = name;
    grid.width = columns * cell + (columns + 1) * gap;
    grid.height = rows * cell + (rows + 1) * gap;
    grid.rgb.resize(static_cast<size_t>(grid.width) * grid.height * 3);
    for (size_t k = 0; k < grid.rgb.size(); k += 3) {
        grid.rgb[k] = static_cast<uint8_t>(r * 255);
        grid.rgb[k + 1] = static_cast<uint8_t>(g * 255);
        grid.rgb[k + 2] = static_cast<uint8_t>(b * 255);
    }
    for (size_t k = 0; k < cells.size(); k++) {
        const int left = gap + static_cast<int>(k % columns) * (cell + gap);
        const int top = gap + static_cast<int>(k / columns) * (cell + gap);
        if (static_cast<int>(k) == highlight) {
            for (int y = top - gap; y < top + cell + gap; y++) {
                for (int x = left - gap; x < left + cell + gap; x++) {
                    uint8_t *p = &grid.rgb[(static_cast<size_t>(y) * grid.width + x) * 3];
                    p[0] = 0, p[1] = 255, p[2] = 255;
                }
            }
        }
        for (int y = 0; y < cell; y++) {
            std::copy_n(&cells[k].rgb[static_cast<size_t>(y) * cell * 3], cell * 3,
                        &grid.rgb[(static_cast<size_t>(top + y) * grid.width + left) * 3]);
        }
    }
    return grid;
}

}  // namespace

std::vector<Picture> TutorialPictures(const HeadScene &scene) {
    std::vector<Picture> pictures;
    std::vector<Picture> cells;
    for (const Look &look : SampleLooks(9)) cells.push_back(scene.Render(look, 128, 0, ""));
    pictures.push_back(Grid(cells, 3, 3, 0.0, 0.22, 0.69, 4, "TutorialGrid.bmp"));
    const Look look = SampleLooks(3).back();
    pictures.push_back(scene.Render(look, 320, 0, "TutorialHead.bmp"));
    pictures.push_back(scene.Render(look, 320, 40, "TutorialTurned.bmp"));
    for (bool maximum : {false, true}) {
        Look shaped = look;
        shaped.parameters = {{19, SliderValue(19, maximum)}, {27, SliderValue(27, maximum)}};
        pictures.push_back(scene.Render(
            shaped, 160, 0, maximum ? "TutorialSliderHigh.bmp" : "TutorialSliderLow.bmp"));
    }
    return pictures;
}

}  // namespace facepack
