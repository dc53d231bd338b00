// Where the features of a head lie in its 128 by 128 texture: the contract
// between the head topology (whose texture coordinates put each feature's
// vertices there) and the texture painters (which paint the features
// there). Positions are in texture pixels: column = 128 u, row = 128 v.
//
// The texture wraps the head with the face centred: column 64 is the front
// centre line, columns 64..128 the head's left half (y < 0, vertices
// 0..299, seen on the viewer's right), columns 0..64 its right half; the
// back centre line is the seam at columns 0 and 128. Row 0 is the crown,
// rows grow downwards to the bottom of the neck at row 128, so the texture
// shows the face upright as a viewer sees it. In the face one texel is
// about one pixel of the 128 by 128 grid view.
#ifndef FACEPACK_TEXTURE_LAYOUT_H
#define FACEPACK_TEXTURE_LAYOUT_H

namespace facepack::layout {

constexpr int kTextureSize = 128;
constexpr double kFrontColumn = 64;  // front centre line

// Eyes: the centre of each eye opening, half its width and height.
constexpr double kEyeRow = 61;
constexpr double kEyeColumnLeft = 78;   // head's left eye, viewer's right
constexpr double kEyeColumnRight = 50;  // head's right eye
constexpr double kEyeHalfWidth = 6.5;
constexpr double kEyeHalfHeight = 2.6;
// Brows: the row of the brow's middle and its inner and outer ends, as
// distances from the front column.
constexpr double kBrowRow = 54;
constexpr double kBrowInner = 6;
constexpr double kBrowOuter = 22;
// Nose: the bridge runs down the front column from the brows to the tip;
// the nostrils sit either side of it just under the tip.
constexpr double kNoseBridgeTop = 57;
constexpr double kNoseTipRow = 75;
constexpr double kNostrilRow = 78;
constexpr double kNostrilOffset = 4.5;  // from the front column
// Mouth: the line between the lips, half its width, the lips' heights.
constexpr double kMouthRow = 92;
constexpr double kMouthHalfWidth = 9;
constexpr double kUpperLipHeight = 2.5;
constexpr double kLowerLipHeight = 3.5;
// Chin front and the bottom of the jaw under it.
constexpr double kChinRow = 101;
constexpr double kJawBottomRow = 106;
// Ears: centre of each ear, half its width and height.
constexpr double kEarRow = 68;
constexpr double kEarColumnLeft = 109;
constexpr double kEarColumnRight = 19;
constexpr double kEarHalfWidth = 6;
// How far from the front centre line the ear begins, in columns.
constexpr double kEarFrontDistance = kEarColumnLeft - kFrontColumn - kEarHalfWidth;
constexpr double kEarHalfHeight = 10;
// Hairline of a full head of hair at the front centre, the crown, the
// bottom of the neck.
constexpr double kHairlineRow = 40;
constexpr double kCrownRow = 2;
constexpr double kNeckBottomRow = 128;

}  // namespace facepack::layout

#endif
