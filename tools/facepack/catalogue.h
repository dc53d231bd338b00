// What the face pack holds: its heads, hairstyles (wigs), hair colours,
// overlays and face textures, by name. The geometry, the painters and the
// pack writer all work from these tables, so names and file names agree.
#ifndef FACEPACK_CATALOGUE_H
#define FACEPACK_CATALOGUE_H

#include <string>
#include <utility>
#include <vector>

namespace facepack {

enum class Sex { Female, Male };
enum class Age { Adult, Child };
enum class Complexion { Light, Medium, Dark };

// "FA", "MC", ...: the sex and age letters of pack file names.
std::string SexAgeCode(Sex sex, Age age);

struct HeadEntry {
    const char *number;  // the digits of the file name, e.g. "301"
    const char *name;    // the pack's name of the head, e.g. "Ann"
    Sex sex;
    Age age;
};

// The hair of a style covers the texture above a hairline whose row is
// given at four distances from the front column: 0 (front), 22 (temples,
// above the eyes' outer corners), 45 (ears) and 64 (back centre), linear in
// between. A style with a bald crown leaves the rows above crownGap bare.
struct HairStyle {
    const char *number;  // e.g. "010"
    const char *name;    // e.g. "crop"
    Sex sex;
    Age age;
    double front, temple, ear, nape;
    double crownGap;  // 0: no bald crown
    double volume;    // how far the hair stands off the scalp, model units
    bool bun;         // a bun at the back of the crown
    bool curly;       // curls: a rougher outline and texture
    std::vector<std::string> colours;   // hair colours, at least two
    std::vector<std::string> overlays;  // overlay names, possibly none
    std::vector<std::pair<std::string, double>> similar;  // other styles
};

const std::vector<HeadEntry> &Heads();
const std::vector<HairStyle> &HairStyles();
// The hair colours, each with its base colour (RGB 0..1).
struct HairColour {
    std::string name;
    double r, g, b;
};
const std::vector<HairColour> &HairColours();
// The overlays: beard, moustache, stubble, freckles, makeup.
const std::vector<std::string> &Overlays();
// The face textures: one per sex, age and complexion.
struct FaceKind {
    Sex sex;
    Age age;
    Complexion complexion;
};
const std::vector<FaceKind> &Faces();

// File names inside faces/.
std::string HeadFile(const HeadEntry &head);           // C301FApAnn.bin
std::string WigFile(const HairStyle &style);          // C010MAwcrop.bin
std::string HairFile(const HairStyle &style, const std::string &colour);  // crop-brown.bmp
std::string HairAlphaFile(const HairStyle &style);    // crop-alpha.bmp
std::string OverlayFile(const std::string &overlay);  // beard.bmp
std::string OverlayAlphaFile(const std::string &overlay);  // beard-alpha.bmp
std::string FaceFile(const FaceKind &face);           // face-FA-light.bmp

// How much of the texture pixel (column, row) the style's hair covers,
// from 0 to 1, with a soft edge about a pixel and a half wide.
double HairCoverage(const HairStyle &style, double column, double row);

}  // namespace facepack

#endif
