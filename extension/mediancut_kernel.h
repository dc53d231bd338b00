// Median-cut colour reduction: a palette of at most 256 colours cut from
// an image's colour histogram, and the image remapped to its nearest
// palette colours. Tcl-free.
#ifndef VELK_MEDIANCUT_KERNEL_H
#define VELK_MEDIANCUT_KERNEL_H

#include <cstdint>
#include <vector>

#include "pixels.h"

namespace velk {

// A histogram holding this many distinct colours is given up, and the
// colours are counted again with one more low bit masked off each channel.
constexpr int kHistogramLimit = 32767;

constexpr int kPaletteSize = 256;

// A colour as a key: red << 16 | green << 8 | blue.
inline uint32_t ColourKey(unsigned r, unsigned g, unsigned b) {
    return r << 16 | g << 8 | b;
}

// One distinct (masked) colour of an image and its number of pixels.
struct ColourCount {
    uint32_t key;
    uint64_t count;
};

// An open-addressing hash table from colour key to a slot, sized for up to
// kHistogramLimit keys; each slot holds its key's pixel count and, once a
// palette exists, the key's palette colour.
class ColourTable {
public:
    ColourTable();
    void Clear();
    int Size() const { return size_; }
    // The slot of key, made (with count 0) if it is new.
    int Insert(uint32_t key);
    // The slot of key, or -1.
    int Find(uint32_t key) const;

    std::vector<uint32_t> keys;     // kEmpty in unused slots
    std::vector<uint64_t> counts;   // pixels of each slot's key
    std::vector<uint32_t> colours;  // palette colour of each slot's key

    static constexpr uint32_t kEmpty = 0xFFFFFFFFu;

private:
    int size_ = 0;
};

// Counts the pixels' colours under mask (each channel ANDed with it), row
// by row, and stops as soon as kHistogramLimit distinct colours are seen.
void CountColours(const PixelBlock &image, unsigned mask, ColourTable &table);

// The palette: box b's representative colour in entry b, unused entries
// black. The number of boxes is at most kPaletteSize.
struct Palette {
    uint32_t colour[kPaletteSize] = {};
    int boxes = 0;
};

// Cuts the colours (all of an image's distinct colours, totalling `pixels`)
// into at most 256 boxes and returns their count-weighted mean colours.
// Reorders `colours`.
Palette CutPalette(std::vector<ColourCount> &colours, uint64_t pixels);

// The palette index nearest to a colour: least squared distance, and the
// lowest index among equals.
int NearestIndex(const Palette &palette, uint32_t key);

// Everything the remapping needs: the final mask and the table from each
// masked colour to its palette colour.
struct MedianCutPlan {
    unsigned mask = 255;
    ColourTable table;
    Palette palette;
};

// Counts the image's colours (masking more bits while there are too many),
// cuts the palette and maps every colour to it. Returns false when the
// image has fewer than 256 colours and is to be left as it is. May throw
// std::bad_alloc.
bool PlanMedianCut(const PixelBlock &image, MedianCutPlan &plan);

// Writes each pixel's palette colour into result, a packed RGB block of the
// image's size.
void ApplyMedianCut(const PixelBlock &image, const MedianCutPlan &plan, const PixelBlock &result);

}  // namespace velk

#endif
