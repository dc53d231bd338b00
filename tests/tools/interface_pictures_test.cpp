// The interface pictures of ui/: every picture of the button table in all
// its states, at the intended sizes, with states that look different, and
// the branding, panel titles, splash and icons, sized to fit the window.
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "interface.h"

namespace {

using facepack::Picture;

// Cairo and fontconfig keep their font caches until exit; releasing them
// after the last test keeps LeakSanitizer's report to our own allocations.
class ReleaseFontCaches : public ::testing::Environment {
public:
    void TearDown() override {
        cairo_debug_reset_static_data();
        FcFini();
    }
};
const ::testing::Environment *const kReleaseFontCaches =
    ::testing::AddGlobalTestEnvironment(new ReleaseFontCaches);

const std::map<std::string, Picture> &Pictures() {
    static const std::map<std::string, Picture> pictures = [] {
        std::map<std::string, Picture> byName;
        for (const Picture &picture : facepack::InterfacePictures()) {
            byName.emplace(picture.name, picture);
        }
        return byName;
    }();
    return pictures;
}

const Picture *Find(const std::string &name) {
    const auto it = Pictures().find(name);
    return it == Pictures().end() ? nullptr : &it->second;
}

// One row of the button table: the base name, the suffix after
// the state word, and the intended size.
struct Button {
    const char *base;
    const char *suffix;
    int width, height;
};

const std::vector<Button> &ButtonTable() {
    static const std::vector<Button> table = {
        {"Previous", "", 60, 40},   {"Next", "", 60, 40},       {"Reset", "", 124, 36},
        {"Help", "", 36, 36},       {"Tooltips", "", 36, 36},   {"HeadHair", "", 40, 40},
        {"Head", "", 40, 40},       {"Hair", "", 40, 40},       {"Deform", "A", 40, 40},
        {"Blend", "A", 40, 40},     {"Evolve", "A", 40, 40},    {"FineTune", "", 124, 36},
        {"Save", "", 124, 36},      {"Recall", "", 124, 36},    {"Export", "", 124, 36},
        {"Adult", "", 48, 48},      {"Child", "", 48, 48},      {"Female", "", 48, 48},
        {"Male", "", 48, 48},       {"Dark", "", 48, 48},       {"Light", "", 48, 48},
        {"Medium", "", 48, 48},     {"NoseButton", "", 48, 48}, {"EyeButton", "", 48, 48},
        {"ChinButton", "", 48, 48}, {"Explore", "", 48, 48},
    };
    return table;
}

std::string StateName(const Button &button, const std::string &state) {
    return button.base + state + button.suffix + ".bmp";
}

// Mean over the pixels of luminance and of chroma (max - min channel).
double MeanLuminance(const Picture &p) {
    double sum = 0;
    for (size_t i = 0; i < p.rgb.size(); i += 3) {
        sum += 0.30 * p.rgb[i] + 0.59 * p.rgb[i + 1] + 0.11 * p.rgb[i + 2];
    }
    return sum / (p.rgb.size() / 3);
}

double MeanChroma(const Picture &p) {
    double sum = 0;
    for (size_t i = 0; i < p.rgb.size(); i += 3) {
        const uint8_t *c = &p.rgb[i];
        sum += std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]});
    }
    return sum / (p.rgb.size() / 3);
}

double MeanDifference(const Picture &a, const Picture &b) {
    double sum = 0;
    for (size_t i = 0; i < a.rgb.size(); i++)
        sum += std::abs(int(a.rgb[i]) - int(b.rgb[i]));
    return sum / a.rgb.size();
}

TEST(InterfacePictures, NamesAreUniqueAndPixelsComplete) {
    std::set<std::string> names;
    for (const Picture &picture : facepack::InterfacePictures()) {
        EXPECT_TRUE(names.insert(picture.name).second) << picture.name << " twice";
        EXPECT_GT(picture.width, 0) << picture.name;
        EXPECT_GT(picture.height, 0) << picture.name;
        EXPECT_EQ(picture.rgb.size(), size_t(picture.width) * picture.height * 3) << picture.name;
        EXPECT_EQ(picture.name.substr(picture.name.size() - 4), ".bmp") << picture.name;
    }
}

TEST(InterfacePictures, EveryButtonHasItsStatesAtItsSize) {
    for (const Button &button : ButtonTable()) {
        for (const char *state : {"Off", "Over", "On", "Dis"}) {
            const std::string name = StateName(button, state);
            const Picture *picture = Find(name);
            // The tooltip switch's disabled picture is its normal one.
            if (std::string(button.base) == "Tooltips" && std::string(state) == "Dis") {
                EXPECT_EQ(picture, nullptr) << name;
                continue;
            }
            ASSERT_NE(picture, nullptr) << name;
            EXPECT_EQ(picture->width, button.width) << name;
            EXPECT_EQ(picture->height, button.height) << name;
        }
    }
}

TEST(InterfacePictures, StatesLookDifferent) {
    for (const Button &button : ButtonTable()) {
        const bool hasDis = std::string(button.base) != "Tooltips";
        std::vector<const Picture *> states;
        for (const char *state : {"Off", "Over", "On", "Dis"}) {
            if (std::string(state) == "Dis" && !hasDis) continue;
            states.push_back(Find(StateName(button, state)));
            ASSERT_NE(states.back(), nullptr);
        }
        for (size_t a = 0; a < states.size(); a++) {
            for (size_t b = a + 1; b < states.size(); b++) {
                EXPECT_GT(MeanDifference(*states[a], *states[b]), 12.0)
                    << states[a]->name << " and " << states[b]->name << " look alike";
            }
        }
        const Picture &off = *states[0], &over = *states[1], &on = *states[2];
        // Active is lit up, pressed is pushed into the shade.
        EXPECT_GT(MeanLuminance(over), MeanLuminance(off)) << over.name;
        EXPECT_LT(MeanLuminance(on), MeanLuminance(off)) << on.name;
        if (hasDis) {
            // Disabled is greyed out: far less colourful than normal.
            EXPECT_LT(MeanChroma(*states[3]), 0.6 * MeanChroma(off)) << states[3]->name;
        }
    }
}

TEST(InterfacePictures, OtherPicturesAtTheirSizes) {
    const std::map<std::string, std::pair<int, int>> sizes = {
        {"Branding.bmp", {300, 48}},      {"MoreDiff.bmp", {24, 40}},
        {"LessDiff.bmp", {24, 40}},       {"SaveLabel.bmp", {240, 48}},
        {"RecallLabel.bmp", {240, 48}},   {"ExportLabel.bmp", {240, 48}},
        {"FineTuneLabel.bmp", {240, 48}}, {"QuorvelSplash.bmp", {480, 300}},
        {"Icon32.bmp", {32, 32}},         {"Icon16.bmp", {16, 16}},
    };
    for (const auto &[name, size] : sizes) {
        const Picture *picture = Find(name);
        ASSERT_NE(picture, nullptr) << name;
        EXPECT_EQ(picture->width, size.first) << name;
        EXPECT_EQ(picture->height, size.second) << name;
    }
    EXPECT_NE(Find("MoreDiff.bmp")->rgb, Find("LessDiff.bmp")->rgb);
    // Nothing that shows rendered heads: the fine-tune pictures are made
    // elsewhere.
    EXPECT_EQ(Find("EyebrowZOffsetDown.bmp"), nullptr);
}

// Titles and the name are written in white on the window background.
TEST(InterfacePictures, TitlesCarryWhiteText) {
    for (const char *name : {"Branding.bmp", "SaveLabel.bmp", "RecallLabel.bmp", "ExportLabel.bmp",
                             "FineTuneLabel.bmp", "QuorvelSplash.bmp"}) {
        const Picture *picture = Find(name);
        ASSERT_NE(picture, nullptr) << name;
        int white = 0;
        for (size_t i = 0; i < picture->rgb.size(); i += 3) {
            white +=
                picture->rgb[i] > 240 && picture->rgb[i + 1] > 240 && picture->rgb[i + 2] > 240;
        }
        EXPECT_GT(white, 150) << name;
    }
    // The corners of a label are the window background, #0038b0.
    const Picture &label = *Find("SaveLabel.bmp");
    const size_t corner = (size_t(label.height - 1) * label.width + label.width - 1) * 3;
    EXPECT_EQ(label.rgb[corner], 0x00);
    EXPECT_EQ(label.rgb[corner + 1], 0x38);
    EXPECT_EQ(label.rgb[corner + 2], 0xb0);
}

// The 640 by 480 main window holds the left bar, the branding over the
// 3 by 3 grid of 128-pixel cells with padding 3, and the right bar.
TEST(InterfacePictures, MainWindowFits) {
    const auto w = [](const char *name) { return Find(name)->width; };
    const auto h = [](const char *name) { return Find(name)->height; };
    // Cells with their sunken borders and padding, the grid's border and
    // inner padding.
    const int grid = 3 * (128 + 2 * 2 + 2 * 3) + 2 * 2 + 2 * 3;
    const int border = 2;                                // a widget's own border, both sides
    const int leftBar = std::max({w("HelpOff.bmp"), w("TooltipsOff.bmp"), w("MoreDiff.bmp")});
    const int rightBar = std::max({2 * (w("PreviousOff.bmp") + border), w("ResetOff.bmp") + border,
                                   3 * (w("HeadOff.bmp") + border), w("SaveOff.bmp") + border});
    EXPECT_LE(leftBar + border + grid + rightBar, 640);
    EXPECT_LE(h("Branding.bmp") + 2 * 3 + border + grid, 480);
    const int rightColumn = h("PreviousOff.bmp") + h("ResetOff.bmp") + 2 * h("HeadOff.bmp") +
                            4 * h("SaveOff.bmp") + 9 * border;
    EXPECT_LE(rightColumn, grid);
}

}  // namespace
