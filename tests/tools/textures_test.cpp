// The face pack's textures: the pictures the catalogue names, at the
// texture size; hair masks that follow the styles' hair coverage; faces
// whose features stand out from the skin around them; the same pictures
// on every run.
#include "textures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "catalogue.h"
#include "texture_layout.h"

namespace {

using namespace facepack;

struct Texel {
    int r, g, b;
};

// Reads the texel under a position given in texels. The position is truncated toward zero and
// clamped to the picture, so 64.7 reads column 64, and both -3 and 200 read an edge texel. Pixels
// are packed RGB, three bytes each, row after row.
Texel At(const Picture &picture, double column, double row) {
    const int x = std::clamp(static_cast<int>(column), 0, picture.width - 1);
    const int y = std::clamp(static_cast<int>(row), 0, picture.height - 1);
    const uint8_t *p = &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
    return {p[0], p[1], p[2]};
}

// Sums the absolute channel differences, from 0 to 765; (10,20,30) against (40,20,0) gives 30 + 0
// + 30 = 60.
int Distance(Texel a, Texel b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// Returns the first picture with that name, or nullptr; the pointer stays valid only while the
// vector is not changed.
const Picture *Find(const std::vector<Picture> &pictures, const std::string &name) {
    for (const Picture &p : pictures) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

class TexturesTest : public ::testing::Test {
protected:
    // Builds each list once for the whole suite; every test reads these shared lists, and the last
    // test compares fresh results against them.
    static void SetUpTestSuite() {
        faces_ = new std::vector<Picture>(FaceTextures());
        hairs_ = new std::vector<Picture>(HairTextures());
        overlays_ = new std::vector<Picture>(OverlayTextures());
    }
    static void TearDownTestSuite() {
        delete faces_;
        delete hairs_;
        delete overlays_;
    }
    static std::vector<Picture> *faces_, *hairs_, *overlays_;
};

// The static members need this definition outside the class; they stay null until SetUpTestSuite
// runs.
std::vector<Picture> *TexturesTest::faces_, *TexturesTest::hairs_, *TexturesTest::overlays_;

TEST_F(TexturesTest, NamesAndSizesAreTheCataloguesInItsOrder) {
    // The expected order is every face, then for each hair style its colour files followed by its
    // mask, then each overlay followed by its mask. The check below needs the three lists, joined,
    // to match this name for name, so an extra, missing or reordered picture fails.
    std::vector<std::string> expected;
    for (const FaceKind &face : Faces())
        expected.push_back(FaceFile(face));
    for (const HairStyle &style : HairStyles()) {
        for (const std::string &colour : style.colours)
            expected.push_back(HairFile(style, colour));
        expected.push_back(HairAlphaFile(style));
    }
    for (const std::string &overlay : Overlays()) {
        expected.push_back(OverlayFile(overlay));
        expected.push_back(OverlayAlphaFile(overlay));
    }
    std::vector<std::string> names;
    for (const auto *list : {faces_, hairs_, overlays_}) {
        for (const Picture &p : *list) {
            names.push_back(p.name);
            EXPECT_EQ(p.width, 128) << p.name;
            EXPECT_EQ(p.height, 128) << p.name;
            // Each picture is 128 x 128 texels of three bytes, 49152 bytes in all.
            EXPECT_EQ(p.rgb.size(), 128u * 128u * 3u) << p.name;
        }
    }
    EXPECT_EQ(names, expected);
}

TEST_F(TexturesTest, HairMasksFollowTheHairCoverage) {
    for (const HairStyle &style : HairStyles()) {
        const Picture *mask = Find(*hairs_, HairAlphaFile(style));
        ASSERT_NE(mask, nullptr) << style.name;
        // A shaved head lets some scalp show through its stubble.
        const int inside = std::string(style.name) == "shaved" ? 150 : 250;
        // Counts the texels checked as well inside the hair; more than 500 of the 16384 shows the
        // style covers enough for the check to mean something.
        int covered = 0;
        for (int y = 0; y < 128; y++) {
            for (int x = 0; x < 128; x++) {
                // "Well inside" and "well outside": the coverage is the same
                // 2.5 texels up and down, so fraying cannot reach here.
                double least = 1, most = 0;
                // least starts at 1 and most at 0, so the three samples set them: the texel's
                // centre and 2.5 texels above and below. A texel counts as inside only if all
                // three are at least 0.999, and as outside only if all are at most 0.001; texels
                // between are not checked.
                for (double dy : {-2.5, 0.0, 2.5}) {
                    const double c = HairCoverage(style, x + 0.5, y + 0.5 + dy);
                    least = std::min(least, c);
                    most = std::max(most, c);
                }
                const Texel t = At(*mask, x, y);
                // The mask must be grey, with red equal to green and blue, so only the red channel
                // is compared below.
                EXPECT_TRUE(t.r == t.g && t.g == t.b) << style.name << " grey at " << x << "," << y;
                if (least >= 0.999) {
                    covered++;
                    EXPECT_GE(t.r, inside) << style.name << " at " << x << "," << y;
                } else if (most <= 0.001) {
                    EXPECT_LE(t.r, 5) << style.name << " at " << x << "," << y;
                }
            }
        }
        EXPECT_GT(covered, 500) << style.name;
    }
}

TEST_F(TexturesTest, HairTexturesOfAStyleDifferByColour) {
    for (const HairStyle &style : HairStyles()) {
        // Reads colours[0] and colours[1], so each style needs at least two colours; the samples
        // at column 64, row 20 must differ by more than 30 summed over channels.
        const Picture *first = Find(*hairs_, HairFile(style, style.colours[0]));
        const Picture *second = Find(*hairs_, HairFile(style, style.colours[1]));
        ASSERT_TRUE(first && second) << style.name;
        EXPECT_GT(Distance(At(*first, 64, 20), At(*second, 64, 20)), 30) << style.name;
    }
}

TEST_F(TexturesTest, FeaturesStandOutFromTheSkinAroundThem) {
    using namespace layout;
    // One sample point on a feature, one on nearby skin, and the least summed difference allowed
    // between them; positions are in texels, as At takes them.
    struct Feature {
        const char *name;
        double column, row;          // on the feature
        double skinColumn, skinRow;  // skin nearby
        int least;                   // summed channel difference
    };
    // The skin samples sit a few texels below, above or beside each feature; the pupils need twice
    // the eye whites' contrast, 120 against 60.
    const Feature features[] = {
        {"left eye white", kEyeColumnLeft + kEyeHalfWidth * 0.6, kEyeRow,
         kEyeColumnLeft + kEyeHalfWidth * 0.6, kEyeRow + 6, 60},
        {"right eye white", kEyeColumnRight - kEyeHalfWidth * 0.6, kEyeRow,
         kEyeColumnRight - kEyeHalfWidth * 0.6, kEyeRow + 6, 60},
        {"left pupil", kEyeColumnLeft, kEyeRow, kEyeColumnLeft, kEyeRow + 6, 120},
        {"right pupil", kEyeColumnRight, kEyeRow, kEyeColumnRight, kEyeRow + 6, 120},
        {"upper lip", kFrontColumn + 4, kMouthRow - kUpperLipHeight / 2, kFrontColumn + 4,
         kMouthRow - 6, 30},
        {"lower lip", kFrontColumn, kMouthRow + kLowerLipHeight / 2,
         kFrontColumn + kMouthHalfWidth + 4, kMouthRow + 2, 30},
        {"line between the lips", kFrontColumn + 3, kMouthRow, kFrontColumn + kMouthHalfWidth + 4,
         kMouthRow, 60},
        {"left brow", kFrontColumn + (kBrowInner + kBrowOuter) / 2, kBrowRow,
         kFrontColumn + (kBrowInner + kBrowOuter) / 2, kBrowRow - 5, 40},
        {"right brow", kFrontColumn - (kBrowInner + kBrowOuter) / 2, kBrowRow,
         kFrontColumn - (kBrowInner + kBrowOuter) / 2, kBrowRow - 5, 40},
        {"left nostril", kFrontColumn + kNostrilOffset, kNostrilRow,
         kFrontColumn + kNostrilOffset + 5, kNostrilRow + 3, 60},
    };
    for (const Picture &face : *faces_) {
        for (const Feature &f : features) {
            // The feature's texel: the one that stands out most of those
            // at and next to its position, which may lie on a texel edge.
            const Texel skin = At(face, f.skinColumn, f.skinRow);
            // At truncates, so a row such as 40.0 on a texel edge reads texel 40, and the offsets
            // of one add texels 39 and 41; the largest of the three must reach the feature's
            // threshold.
            int most = 0;
            for (double dy : {-1.0, 0.0, 1.0})
                most = std::max(most, Distance(At(face, f.column, f.row + dy), skin));
            EXPECT_GE(most, f.least) << face.name << ": " << f.name;
        }
    }
}

TEST_F(TexturesTest, FacesDifferFromOneAnother) {
    // Each pair differs clearly somewhere: skin, brows, lips or eyes.
    for (size_t i = 0; i < faces_->size(); i++) {
        // j starts after i, so each pair of faces is compared once.
        for (size_t j = i + 1; j < faces_->size(); j++) {
            // The bytes are promoted to int before subtracting, so no difference wraps. Dividing
            // by the 16384 texels gives the mean summed difference per texel; with integer
            // division, passing needs a total of at least 3 x 16384 = 49152.
            long total = 0;
            const auto &a = (*faces_)[i].rgb, &b = (*faces_)[j].rgb;
            for (size_t k = 0; k < a.size(); k++)
                total += std::abs(a[k] - b[k]);
            EXPECT_GT(total / (128 * 128), 2) << (*faces_)[i].name << " vs " << (*faces_)[j].name;
        }
    }
}

TEST_F(TexturesTest, FacesAndHairJoinAtTheSeam) {
    // Columns 0 and 127 meet at the back of the head: across the seam the
    // texture changes no more than between neighbouring columns.
    auto columnStep = [](const Picture &p, int a, int b) {
        // The mean, over all 128 rows, of the summed channel difference between columns a and b.
        long total = 0;
        for (int y = 0; y < 128; y++)
            total += Distance(At(p, a, y), At(p, b, y));
        return total / 128.0;
    };
    // Overlays are left out of the seam check.
    for (const auto *list : {faces_, hairs_}) {
        for (const Picture &p : *list) {
            // The three steps next to the seam, on both sides, set what counts as normal for this
            // picture. With inside at 10 the seam may step by up to 1.6 x 10 + 3 = 19. The added 3
            // lets a nearly flat picture, where inside is 0, keep a seam step of up to 3.
            const double inside =
                (columnStep(p, 0, 1) + columnStep(p, 1, 2) + columnStep(p, 126, 127)) / 3;
            EXPECT_LE(columnStep(p, 127, 0), 1.6 * inside + 3) << p.name;
        }
    }
}

TEST_F(TexturesTest, OverlayMasksShowOnlyOnTheFace) {
    using namespace layout;
    for (const std::string &overlay : Overlays()) {
        // The overlay list holds both each overlay and its mask, so the mask is looked up by its
        // own name; only its red channel is read.
        const Picture *mask = Find(*overlays_, OverlayAlphaFile(overlay));
        ASSERT_NE(mask, nullptr) << overlay;
        long shown = 0;
        for (int y = 0; y < 128; y++) {
            for (int x = 0; x < 128; x++) {
                const int v = At(*mask, x, y).r;
                shown += v;
                // Nothing on the scalp or the back of the head.
                if (y < kHairlineRow || std::abs(x + 0.5 - kFrontColumn) > 50) {
                    EXPECT_EQ(v, 0) << overlay << " at " << x << "," << y;
                }
            }
        }
        // The mask's summed values must exceed 255 x 20, as much as 20 fully opaque texels, so an
        // all-zero mask fails.
        EXPECT_GT(shown, 255 * 20) << overlay;
    }
}

// A second run against the suite's own first one.
TEST_F(TexturesTest, AreTheSameOnEveryRun) {
    // Regenerates the faces but compares only the first one's bytes with the suite's copy; the
    // hair textures below are compared in full.
    EXPECT_EQ(FaceTextures()[0].rgb, (*faces_)[0].rgb);
    // The & binds only to a; b is a vector of its own, holding a second call's results.
    const std::vector<Picture> &a = *hairs_, b = HairTextures();
    // The sizes must match before the loop indexes b with a's indices.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); i++)
        EXPECT_EQ(a[i].rgb, b[i].rgb) << a[i].name;
}

}  // namespace
