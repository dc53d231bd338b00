/*
 * Holds the fixed catalogue of heads, hair styles, hair colours, overlays and face kinds, each
 * built once in a function-local static and shared by reference. File-name builders put together
 * an entry's number, its two-letter sex/age code and its name, so head, wig and face files share
 * one naming scheme. HairCoverage turns a style's four hairline rows and optional crown gap into a
 * soft 0–1 hair mask value for any texel column and row.
 */
#include "catalogue.h"

#include <algorithm>
#include <cmath>

#include "texture_layout.h"

namespace facepack {

std::string SexAgeCode(Sex sex, Age age) {
    // Anything not Female is coded M and anything not Adult C; a female child gives "FC".
    return std::string(sex == Sex::Female ? "F" : "M") + (age == Age::Adult ? "A" : "C");
}

// Built on first call; the C++ rules for a local static make that first construction happen once
// even with concurrent callers.
const std::vector<HeadEntry> &Heads() {
    static const std::vector<HeadEntry> heads = {
        {"301", "Ann", Sex::Female, Age::Adult},  {"302", "Beth", Sex::Female, Age::Adult},
        {"303", "Cara", Sex::Female, Age::Adult}, {"311", "Dan", Sex::Male, Age::Adult},
        {"312", "Eli", Sex::Male, Age::Adult},    {"313", "Finn", Sex::Male, Age::Adult},
        {"321", "Gwen", Sex::Female, Age::Child}, {"322", "Hope", Sex::Female, Age::Child},
        {"331", "Ivan", Sex::Male, Age::Child},   {"332", "Jack", Sex::Male, Age::Child},
    };
    return heads;
}

// Every colour and overlay named in a style appears in HairColours and Overlays, and every name in
// the weighted pairs is another style here. Only "bald" has a non-zero crownGap.
const std::vector<HairStyle> &HairStyles() {
    // number name sex age | front temple ear nape | crownGap volume bun curly
    static const std::vector<HairStyle> styles = {
        {"010", "crop", Sex::Male, Age::Adult, 40, 44, 56, 92, 0, 0.012, false, false,
         {"black", "brown", "blond", "grey"}, {"beard", "moustache", "stubble"},
         {{"shaved", 0.8}, {"parted", 0.6}, {"mop", 0.6}}},
        {"011", "shaved", Sex::Male, Age::Adult, 40, 44, 56, 90, 0, 0.003, false, false,
         {"black", "brown"}, {"stubble", "beard"}, {{"bald", 0.5}}},
        {"012", "bald", Sex::Male, Age::Adult, 40, 44, 58, 94, 48, 0.006, false, false,
         {"grey", "brown", "black"}, {"moustache", "beard"}, {}},
        {"013", "parted", Sex::Male, Age::Adult, 38, 46, 54, 96, 0, 0.018, false, false,
         {"brown", "black", "auburn", "blond"}, {"moustache", "stubble"}, {{"mop", 0.5}}},
        {"020", "bob", Sex::Female, Age::Adult, 38, 46, 86, 104, 0, 0.022, false, false,
         {"black", "brown", "auburn", "blond"}, {"makeup", "freckles"},
         {{"long", 0.6}, {"shoulder", 0.6}}},
        {"021", "long", Sex::Female, Age::Adult, 38, 46, 92, 124, 0, 0.02, false, false,
         {"blond", "brown", "black", "auburn"}, {"makeup", "freckles"}, {{"bun", 0.4}}},
        {"022", "bun", Sex::Female, Age::Adult, 38, 46, 56, 92, 0, 0.012, true, false,
         {"brown", "black", "grey", "blond"}, {"makeup"}, {}},
        {"023", "curly", Sex::Female, Age::Adult, 36, 46, 80, 108, 0, 0.04, false, true,
         {"black", "auburn", "brown"}, {"freckles", "makeup"}, {{"bob", 0.4}}},
        {"030", "mop", Sex::Male, Age::Child, 42, 48, 60, 96, 0, 0.02, false, false,
         {"blond", "brown", "black"}, {"freckles"}, {}},
        {"031", "shoulder", Sex::Female, Age::Child, 40, 46, 88, 112, 0, 0.02, false, false,
         {"auburn", "blond", "brown"}, {"freckles"}, {}},
    };
    return styles;
}

const std::vector<HairColour> &HairColours() {
    static const std::vector<HairColour> colours = {
        {"black", 0.10, 0.08, 0.07}, {"brown", 0.33, 0.20, 0.11}, {"auburn", 0.50, 0.21, 0.10},
        {"blond", 0.80, 0.65, 0.38}, {"grey", 0.62, 0.61, 0.60},
    };
    return colours;
}

const std::vector<std::string> &Overlays() {
    static const std::vector<std::string> overlays = {"beard", "moustache", "stubble",
                                                      "freckles", "makeup"};
    return overlays;
}

const std::vector<FaceKind> &Faces() {
    // Age varies slowest, then sex, then complexion, giving 2 x 2 x 3 = 12 kinds, starting with
    // adult female light.
    static const std::vector<FaceKind> faces = [] {
        std::vector<FaceKind> all;
        for (Age age : {Age::Adult, Age::Child}) {
            for (Sex sex : {Sex::Female, Sex::Male}) {
                for (Complexion complexion :
                     {Complexion::Light, Complexion::Medium, Complexion::Dark}) {
                    all.push_back({sex, age, complexion});
                }
            }
        }
        return all;
    }();
    return faces;
}

std::string HeadFile(const HeadEntry &head) {
    // The head "301" Ann gives "C301FApAnn.bin"; WigFile writes "w" in place of "p", so crop gives
    // "C010MAwcrop.bin".
    return std::string("C") + head.number + SexAgeCode(head.sex, head.age) + "p" + head.name +
           ".bin";
}

std::string WigFile(const HairStyle &style) {
    return std::string("C") + style.number + SexAgeCode(style.sex, style.age) + "w" + style.name +
           ".bin";
}

std::string HairFile(const HairStyle &style, const std::string &colour) {
    return std::string(style.name) + "-" + colour + ".bmp";
}

std::string HairAlphaFile(const HairStyle &style) {
    return std::string(style.name) + "-alpha.bmp";
}

std::string OverlayFile(const std::string &overlay) { return overlay + ".bmp"; }

std::string OverlayAlphaFile(const std::string &overlay) { return overlay + "-alpha.bmp"; }

std::string FaceFile(const FaceKind &face) {
    static const char *const complexions[] = {"light", "medium", "dark"};
    // Indexes the array by the enum's underlying value, so it relies on Light, Medium and Dark
    // being 0, 1 and 2.
    return "face-" + SexAgeCode(face.sex, face.age) + "-" +
           complexions[static_cast<int>(face.complexion)] + ".bmp";
}

namespace {

// The hairline row at a distance from the front column, linear between the
// style's four rows.
double HairlineRow(const HairStyle &style, double distance) {
    // Distances 0, 22, 45 and 64 map to the front, temple, ear and nape rows. For crop at distance
    // 11, t = 0.5 and the row is 40 + 0.5 × 4 = 42.
    const double at[] = {0, 22, 45, 64};
    const double row[] = {style.front, style.temple, style.ear, style.nape};
    for (int k = 0; k < 3; k++) {
        if (distance <= at[k + 1]) {
            const double t = (distance - at[k]) / (at[k + 1] - at[k]);
            return row[k] + t * (row[k + 1] - row[k]);
        }
    }
    return style.nape;
}

// 0 below -1.5, 1 above 1.5, smooth between.
double SoftStep(double signedDistance) {
    // This is the smoothstep curve over a band three rows wide; a signed distance of 0 gives 0.5,
    // and 0.75 gives t = 0.75 and 0.84375.
    const double t = std::clamp((signedDistance + 1.5) / 3.0, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

}  // namespace

double HairCoverage(const HairStyle &style, double column, double row) {
    // The distance from the front column is clamped to 64, so every column beyond it uses the nape
    // row.
    const double distance = std::min(std::fabs(column - layout::kFrontColumn), 64.0);
    // Rows above the hairline row, which are numerically smaller, get coverage 1, fading over 1.5
    // rows on each side of it.
    double coverage = SoftStep(HairlineRow(style, distance) - row);
    if (style.crownGap > 0) {
        // Clears rows above crownGap. For bald at the front column, the hairline is 40 and the gap
        // is 48, so no row is covered. At distance 64, row 60 gives 1 × 1 = 1.
        coverage *= SoftStep(row - style.crownGap);
    }
    return coverage;
}

}  // namespace facepack
