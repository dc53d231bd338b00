/*
 * Reduces an image to at most 256 colours by median cut. PlanMedianCut counts the masked colours
 * into a ColourTable, masking off more low bits while the count reaches kHistogramLimit. It then
 * copies the distinct colours out in key order, and CutPalette splits them into boxes whose
 * weighted means form the palette. Each table slot is then given its nearest palette colour, so
 * ApplyMedianCut needs only one table lookup per run of equal pixels. The plan's mask must be the
 * one its table was counted under, since ApplyMedianCut masks pixels again with it.
 */
#include "mediancut_kernel.h"

#include <algorithm>

namespace velk {

namespace {

// Twice the most keys a table holds, so probes stay short.
constexpr int kTableBits = 16;
// Slot arithmetic wraps with this mask; 65536 slots against at most 32767 keys keep the table
// under half full, so every probe reaches an empty slot.
constexpr uint32_t kTableMask = (1u << kTableBits) - 1;

inline uint32_t Channel(uint32_t key, int shift) {
    return key >> shift & 255;
}

// A run of the colour array: its first colour, its number of colours and
// their total pixel count.
struct Box {
    size_t first;
    size_t colours;
    uint64_t pixels;
};

// Sorts a run of colours ascending on one channel. Counting sort: stable,
// so colours equal on the channel keep their order.
void SortOnChannel(ColourCount *run, size_t length, int shift, std::vector<ColourCount> &scratch) {
    // start[v + 1] first counts channel value v; after the prefix sums start[v] is where value v's
    // first colour goes, e.g. counts 2, 0, 3 for values 0..2 give starts 0, 2, 2.
    size_t start[257] = {};
    for (size_t i = 0; i < length; i++)
        start[Channel(run[i].key, shift) + 1]++;
    for (int v = 0; v < 256; v++)
        start[v + 1] += start[v];
    for (size_t i = 0; i < length; i++)
        scratch[start[Channel(run[i].key, shift)]++] = run[i];
    std::copy(scratch.begin(), scratch.begin() + length, run);
}

// The channel to cut a box on: the widest spread, weighed by each
// channel's share of luminance; ties go to red, then green.
int SplitShift(const ColourCount *run, size_t length) {
    uint32_t low[3] = {255, 255, 255}, high[3] = {0, 0, 0};
    for (size_t i = 0; i < length; i++) {
        for (int c = 0; c < 3; c++) {
            uint32_t value = Channel(run[i].key, 16 - 8 * c);
            low[c] = std::min(low[c], value);
            high[c] = std::max(high[c], value);
        }
    }
    // Spreads are weighed before comparison: a red spread of 100 (29.9) loses to a green spread of
    // 60 (35.22).
    const double red = 0.299 * (high[0] - low[0]);
    const double green = 0.587 * (high[1] - low[1]);
    const double blue = 0.114 * (high[2] - low[2]);
    if (red >= green && red >= blue) return 16;
    return green >= blue ? 8 : 0;
}

uint32_t MeanColour(const ColourCount *run, size_t length) {
    uint64_t sum[3] = {0, 0, 0}, total = 0;
    for (size_t i = 0; i < length; i++) {
        total += run[i].count;
        for (int c = 0; c < 3; c++)
            sum[c] += run[i].count * Channel(run[i].key, 16 - 8 * c);
    }
    // Each channel's mean is rounded down by the integer division.
    return ColourKey(static_cast<uint32_t>(sum[0] / total), static_cast<uint32_t>(sum[1] / total),
                     static_cast<uint32_t>(sum[2] / total));
}

inline uint32_t MaskedKey(const unsigned char *pixel, const int offset[3], unsigned mask) {
    return ColourKey(pixel[offset[0]] & mask, pixel[offset[1]] & mask, pixel[offset[2]] & mask);
}

}  // namespace

ColourTable::ColourTable()
    : keys(size_t{1} << kTableBits, kEmpty),
      counts(size_t{1} << kTableBits, 0),
      colours(size_t{1} << kTableBits, 0) {}

void ColourTable::Clear() {
    std::fill(keys.begin(), keys.end(), kEmpty);
    std::fill(counts.begin(), counts.end(), 0);
    size_ = 0;
}

int ColourTable::Insert(uint32_t key) {
    // The slot is the top 16 bits of the key times a fixed constant; a collision moves on to the
    // next slot, wrapping at the end.
    uint32_t slot = (key * 0x9E3779B1u) >> (32 - kTableBits);
    while (keys[slot] != key) {
        if (keys[slot] == kEmpty) {
            keys[slot] = key;
            size_++;
            break;
        }
        slot = (slot + 1) & kTableMask;
    }
    return static_cast<int>(slot);
}

int ColourTable::Find(uint32_t key) const {
    uint32_t slot = (key * 0x9E3779B1u) >> (32 - kTableBits);
    while (keys[slot] != key) {
        if (keys[slot] == kEmpty) return -1;
        slot = (slot + 1) & kTableMask;
    }
    return static_cast<int>(slot);
}

void CountColours(const PixelBlock &image, unsigned mask, ColourTable &table) {
    table.Clear();
    // Masked keys never set the top byte, so kEmpty cannot match the first pixel's key.
    uint32_t lastKey = ColourTable::kEmpty;
    int lastSlot = 0;
    for (int y = 0; y < image.height; y++) {
        const unsigned char *pixel = PixelAt(image, 0, y);
        for (int x = 0; x < image.width; x++, pixel += image.pixelSize) {
            uint32_t key = MaskedKey(pixel, image.offset, mask);
            if (key != lastKey) {  // runs of one colour skip the lookup
                int size = table.Size();
                lastSlot = table.Insert(key);
                lastKey = key;
                // Only a new key can reach the limit; that key stays with count 0 and the table is
                // left incomplete, which PlanMedianCut answers by counting again under a coarser
                // mask.
                if (table.Size() != size && table.Size() >= kHistogramLimit) return;
            }
            table.counts[lastSlot]++;
        }
    }
}

Palette CutPalette(std::vector<ColourCount> &colours, uint64_t pixels) {
    Palette palette;
    if (colours.empty()) return palette;
    std::vector<ColourCount> scratch(colours.size());
    std::vector<Box> boxes{{0, colours.size(), pixels}};
    boxes.reserve(kPaletteSize);
    while (boxes.size() < kPaletteSize) {
        // Boxes stay sorted by pixel count, so this takes the most populated box that still has
        // two or more colours to split.
        auto box =
            std::find_if(boxes.begin(), boxes.end(), [](const Box &b) { return b.colours > 1; });
        if (box == boxes.end()) break;
        ColourCount *run = &colours[box->first];
        SortOnChannel(run, box->colours, SplitShift(run, box->colours), scratch);

        // The median: the fewest leading colours holding half the pixels,
        // leaving at least one colour to the new box.
        uint64_t lower = run[0].count;
        size_t i = 1;
        // Example: counts 5, 1, 1, 1 (8 pixels) stop at i = 1 since 5 is not below 4, giving boxes
        // [5] and [1, 1, 1]; counts 1, 1, 1, 1 split 2 and 2.
        while (i < box->colours - 1 && lower < box->pixels / 2)
            lower += run[i++].count;
        Box upper{box->first + i, box->colours - i, box->pixels - lower};
        box->colours = i;
        box->pixels = lower;
        boxes.push_back(upper);
        // Stable, so boxes with equal pixel counts keep their order and the cut is repeatable.
        std::stable_sort(boxes.begin(), boxes.end(),
                         [](const Box &a, const Box &b) { return a.pixels > b.pixels; });
    }
    palette.boxes = static_cast<int>(boxes.size());
    for (int b = 0; b < palette.boxes; b++) {
        palette.colour[b] = MeanColour(&colours[boxes[b].first], boxes[b].colours);
    }
    return palette;
}

int NearestIndex(const Palette &palette, uint32_t key) {
    const int r = Channel(key, 16), g = Channel(key, 8), b = Channel(key, 0);
    // A start above any possible distance (at most 3 × 255² = 195075); the search stops early at
    // an exact match.
    int best = 2000000000, nearest = 0;
    for (int i = 0; i < kPaletteSize && best > 0; i++) {
        const int dr = r - static_cast<int>(Channel(palette.colour[i], 16));
        const int dg = g - static_cast<int>(Channel(palette.colour[i], 8));
        const int db = b - static_cast<int>(Channel(palette.colour[i], 0));
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < best) {
            best = distance;
            nearest = i;
        }
    }
    return nearest;
}

bool PlanMedianCut(const PixelBlock &image, MedianCutPlan &plan) {
    if (image.width <= 0 || image.height <= 0) return false;
    plan.mask = 255;
    for (;;) {
        CountColours(image, plan.mask, plan.table);
        if (plan.table.Size() < kHistogramLimit) break;
        // Drops the lowest bit still kept: 255 gives 254, then 252, 248 and so on.
        plan.mask = (plan.mask & 127) * 2;
    }
    // Once the mask has shrunk, the image is remapped even if its masked colours number fewer than
    // 256.
    if (plan.table.Size() < kPaletteSize && plan.mask == 255) return false;

    // The colours in key order, so that the cut does not depend on where
    // the table happens to keep them.
    std::vector<ColourCount> colours;
    colours.reserve(plan.table.Size());
    for (size_t slot = 0; slot < plan.table.keys.size(); slot++) {
        if (plan.table.keys[slot] != ColourTable::kEmpty) {
            colours.push_back({plan.table.keys[slot], plan.table.counts[slot]});
        }
    }
    std::sort(colours.begin(), colours.end(),
              [](const ColourCount &a, const ColourCount &b) { return a.key < b.key; });
    // In 64 bits, so width times height cannot overflow.
    uint64_t pixels = static_cast<uint64_t>(image.width) * static_cast<uint64_t>(image.height);
    plan.palette = CutPalette(colours, pixels);

    // Mapping every key here leaves ApplyMedianCut a table lookup per new key instead of a palette
    // search.
    for (size_t slot = 0; slot < plan.table.keys.size(); slot++) {
        uint32_t key = plan.table.keys[slot];
        if (key != ColourTable::kEmpty) {
            plan.table.colours[slot] = plan.palette.colour[NearestIndex(plan.palette, key)];
        }
    }
    return true;
}

void ApplyMedianCut(const PixelBlock &image, const MedianCutPlan &plan, const PixelBlock &result) {
    // colour is kept from the last lookup while adjacent pixels share a masked key.
    uint32_t lastKey = ColourTable::kEmpty, colour = 0;
    for (int y = 0; y < image.height; y++) {
        const unsigned char *pixel = PixelAt(image, 0, y);
        unsigned char *out = PixelAt(result, 0, y);
        for (int x = 0; x < image.width; x++, pixel += image.pixelSize, out += 3) {
            uint32_t key = MaskedKey(pixel, image.offset, plan.mask);
            if (key != lastKey) {
                // Every key is in the table when the image is the one
                // planned for; any other pixel is written black.
                int slot = plan.table.Find(key);
                colour = slot >= 0 ? plan.table.colours[slot] : 0;
                lastKey = key;
            }
            out[0] = static_cast<unsigned char>(Channel(colour, 16));
            out[1] = static_cast<unsigned char>(Channel(colour, 8));
            out[2] = static_cast<unsigned char>(Channel(colour, 0));
        }
    }
}

}  // namespace velk
