/*
 * Checks median-cut colour reduction. PlanMedianCut counts an image's colours, dropping low bits
 * until the count fits, then cuts a palette; ApplyMedianCut writes each pixel's nearest palette
 * colour into an RGB buffer. Images are built as 4-byte pixels from packed 0xRRGGBB keys. Beside
 * targeted cases for CountColours, CutPalette and NearestIndex, ReferenceReduce restates the whole
 * algorithm with a std::map and stable sorts, and the last case demands byte-for-byte agreement
 * with it.
 */
#include "mediancut_kernel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <vector>

namespace {

using velk::ColourCount;
using velk::PixelBlock;

struct Image {
    int width, height;
    std::vector<unsigned char> pixels;  // Tk's layout: 4 bytes a pixel
    // Rows of width * 4 bytes, with red, green and blue at byte offsets 0, 1 and 2 of each 4-byte
    // pixel.
    PixelBlock Block() { return PixelBlock{pixels.data(), width, height, width * 4, 4, {0, 1, 2}}; }
    // Unpacks a key as 0xRRGGBB, the layout the channel lambda in ReferenceReduce also reads, and
    // sets alpha to 255.
    void Set(int i, uint32_t key) {
        pixels[4 * i] = key >> 16;
        pixels[4 * i + 1] = key >> 8 & 255;
        pixels[4 * i + 2] = key & 255;
        pixels[4 * i + 3] = 255;
    }
};

// An image whose pixels are the given colours, repeated to fill it.
Image ImageOf(int width, int height, const std::vector<uint32_t> &keys) {
    Image image{width, height, std::vector<unsigned char>(static_cast<size_t>(width) * height * 4)};
    for (int i = 0; i < width * height; i++)
        image.Set(i, keys[i % keys.size()]);
    return image;
}

// n distinct colours, each channel varied, drawn at random.
std::vector<uint32_t> DistinctColours(int n, unsigned seed) {
    std::mt19937 random(seed);
    std::set<uint32_t> keys;
    while (static_cast<int>(keys.size()) < n)
        keys.insert(random() & 0xFFFFFF);
    std::vector<uint32_t> list(keys.begin(), keys.end());
    std::shuffle(list.begin(), list.end(), random);
    return list;
}

std::vector<unsigned char> Reduce(Image &image) {
    std::vector<unsigned char> out(static_cast<size_t>(image.width) * image.height * 3);
    velk::MedianCutPlan plan;
    // An empty vector means no plan was made, the same signal ReferenceReduce gives for an image
    // under 256 colours.
    if (!velk::PlanMedianCut(image.Block(), plan)) return {};
    velk::ApplyMedianCut(image.Block(), plan,
                         velk::RgbBlock(out.data(), image.width, image.height));
    return out;
}

std::set<uint32_t> ColoursOf(const std::vector<unsigned char> &rgb) {
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
        colours.insert(velk::ColourKey(rgb[i], rgb[i + 1], rgb[i + 2]));
    }
    return colours;
}

// The reduction done plainly, step by step as the algorithm is stated,
// with the same order for colours equal on the sort channel (key order,
// stable sorts) and for boxes of equal pixel count (stable).
std::vector<unsigned char> ReferenceReduce(const Image &image) {
    // Each retry drops the lowest kept bit of the per-channel mask: 255, 254, 252, 248, 240.
    unsigned mask = 255;
    std::map<uint32_t, uint64_t> histogram;
    for (;;) {
        histogram.clear();
        for (int i = 0; i < image.width * image.height; i++) {
            const unsigned char *p = &image.pixels[4 * i];
            histogram[velk::ColourKey(p[0] & mask, p[1] & mask, p[2] & mask)]++;
            // Counting stops at 32767 distinct keys, and reaching that count sends the loop round
            // again with a coarser mask.
            if (histogram.size() >= 32767) break;
        }
        if (histogram.size() < 32767) break;
        mask = (mask & 127) * 2;
    }
    // Only an image under 256 colours at full precision is left alone; once the mask has dropped,
    // any count goes on to the cut.
    if (histogram.size() < 256 && mask == 255) return {};
    std::vector<ColourCount> colours;
    for (auto [key, count] : histogram)
        colours.push_back({key, count});

    struct Box {
        size_t first, n;
        uint64_t pixels;
    };
    auto channel = [](uint32_t key, int c) { return (key >> (16 - 8 * c)) & 255; };
    // Starts with one box holding every colour. Boxes stay sorted by pixel count, largest first,
    // and each round splits the first box with more than one colour.
    std::vector<Box> boxes{{0, colours.size(), uint64_t(image.width) * image.height}};
    while (boxes.size() < 256) {
        Box *box = nullptr;
        for (Box &b : boxes) {
            if (b.n > 1) {
                box = &b;
                break;
            }
        }
        if (!box) break;
        int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
        for (size_t i = box->first; i < box->first + box->n; i++) {
            for (int c = 0; c < 3; c++) {
                lo[c] = std::min<int>(lo[c], channel(colours[i].key, c));
                hi[c] = std::max<int>(hi[c], channel(colours[i].key, c));
            }
        }
        // Channel ranges are weighted by 0.299, 0.587 and 0.114; ties go to red, then green.
        double R = 0.299 * (hi[0] - lo[0]), G = 0.587 * (hi[1] - lo[1]),
               B = 0.114 * (hi[2] - lo[2]);
        int c = (R >= G && R >= B) ? 0 : (G >= B ? 1 : 2);
        std::stable_sort(colours.begin() + box->first, colours.begin() + box->first + box->n,
                         [&](const ColourCount &a, const ColourCount &b) {
                             return channel(a.key, c) < channel(b.key, c);
                         });
        uint64_t lower = colours[box->first].count;
        size_t i = 1;
        // Adds colours from the low end until the lower part holds half the box's pixels, always
        // leaving at least one colour for the upper part. With counts 1 and 99 the loop never
        // runs: lower is 1, the upper box gets 99, and the upper box sorts first.
        while (i < box->n - 1 && lower < box->pixels / 2)
            lower += colours[box->first + i++].count;
        Box upper{box->first + i, box->n - i, box->pixels - lower};
        box->n = i;
        box->pixels = lower;
        boxes.push_back(upper);
        // Stable, so boxes with equal counts keep their earlier order.
        std::stable_sort(boxes.begin(), boxes.end(),
                         [](const Box &a, const Box &b) { return a.pixels > b.pixels; });
    }
    int palette[256][3] = {};
    for (size_t b = 0; b < boxes.size(); b++) {
        uint64_t sum[3] = {}, total = 0;
        for (size_t i = boxes[b].first; i < boxes[b].first + boxes[b].n; i++) {
            total += colours[i].count;
            for (int c = 0; c < 3; c++)
                sum[c] += colours[i].count * channel(colours[i].key, c);
        }
        for (int c = 0; c < 3; c++)
            palette[b][c] = sum[c] / total;
    }
    std::vector<unsigned char> out;
    for (int i = 0; i < image.width * image.height; i++) {
        const unsigned char *p = &image.pixels[4 * i];
        // Searches all 256 entries, including unused black ones, and keeps the first minimum, so
        // ties go to the lower index. The pixel is masked as it was when counted.
        int best = 2000000000, nearest = 0;
        for (int e = 0; e < 256; e++) {
            int d = 0;
            for (int c = 0; c < 3; c++)
                d += ((p[c] & mask) - palette[e][c]) * ((p[c] & mask) - palette[e][c]);
            if (d < best) {
                best = d;
                nearest = e;
            }
        }
        for (int c = 0; c < 3; c++)
            out.push_back(palette[nearest][c]);
    }
    return out;
}

TEST(MedianCut, FewerThan256ColoursAreLeftAlone) {
    Image image = ImageOf(20, 20, DistinctColours(255, 1));
    velk::MedianCutPlan plan;
    EXPECT_FALSE(velk::PlanMedianCut(image.Block(), plan));
    // Zero width gives no pixels at all, which also yields no plan.
    Image empty = ImageOf(0, 5, {0});
    EXPECT_FALSE(velk::PlanMedianCut(empty.Block(), plan));
}

TEST(MedianCut, Exactly256ColoursComeBackUnchanged) {
    // 512 pixels of 256 distinct colours leave each box with a single colour whose mean is itself,
    // so the output equals the input.
    Image image = ImageOf(32, 16, DistinctColours(256, 2));
    std::vector<unsigned char> out = Reduce(image);
    ASSERT_FALSE(out.empty());
    for (int i = 0; i < 32 * 16; i++) {
        for (int c = 0; c < 3; c++)
            EXPECT_EQ(out[3 * i + c], image.pixels[4 * i + c]);
    }
}

TEST(MedianCut, ManyColoursBecomeAtMost256) {
    for (int colours : {300, 5000, 40000}) {
        Image image = ImageOf(200, 200, DistinctColours(colours, colours));
        std::vector<unsigned char> out = Reduce(image);
        EXPECT_LE(ColoursOf(out).size(), 256u) << colours;
        // More than 200 distinct outputs shows the palette is mostly used, not merely capped.
        EXPECT_GT(ColoursOf(out).size(), 200u) << colours;
    }
}

TEST(MedianCut, TooManyColoursAreCountedAgainWithFewerBits) {
    // 40000 colours in red and green, blue 1 throughout: 40000 keys at full
    // precision, about a quarter of that at mask 254 (blue then 0).
    std::vector<uint32_t> keys;
    std::set<uint32_t> masked;
    for (int i = 0; i < 40000; i++) {
        // Red runs 0-255 and green 0-156. Masked to 254, they give 78 * 128 keys plus 32 from
        // green 156, which only reaches red 63: 10016 keys, under the limit.
        keys.push_back(velk::ColourKey(i % 256, i / 256, 1));
        masked.insert(velk::ColourKey(i % 256 & 254, i / 256 & 254, 0));
    }
    Image image = ImageOf(200, 200, keys);

    velk::ColourTable table;
    velk::CountColours(image.Block(), 255, table);
    EXPECT_EQ(table.Size(), velk::kHistogramLimit);  // stopped at the limit

    velk::MedianCutPlan plan;
    ASSERT_TRUE(velk::PlanMedianCut(image.Block(), plan));
    EXPECT_EQ(plan.mask, 254u);
    EXPECT_EQ(plan.table.Size(), static_cast<int>(masked.size()));
    std::vector<unsigned char> out(200 * 200 * 3);
    velk::ApplyMedianCut(image.Block(), plan, velk::RgbBlock(out.data(), 200, 200));
    for (size_t i = 2; i < out.size(); i += 3)
        ASSERT_EQ(out[i], 0);  // means of masked blue
}

TEST(MedianCut, MaskKeepsDroppingWhileTooManyColoursRemain) {
    // Noise on 1024 x 1024: at masks 255, 254 and 252 the count reaches the
    // limit early; at 248 (2^15 possible colours) nearly all of them occur,
    // so only 4 bits a channel (mask 240) stay below it.
    std::mt19937 random(7);
    Image image{1024, 1024, std::vector<unsigned char>(1024 * 1024 * 4)};
    for (unsigned char &byte : image.pixels)
        byte = random();
    velk::MedianCutPlan plan;
    ASSERT_TRUE(velk::PlanMedianCut(image.Block(), plan));
    EXPECT_EQ(plan.mask, 240u);
    // 4096 is 16 levels a channel, cubed: a million random pixels hit every 4-bit colour.
    EXPECT_EQ(plan.table.Size(), 4096);
}

TEST(MedianCut, TwoColoursSplitIntoTwoBoxesLargestFirst) {
    // With counts 1 and 99 over 100 pixels, the median step splits them apart and the 99-pixel box
    // sorts first.
    std::vector<ColourCount> colours{{velk::ColourKey(10, 20, 30), 1},
                                     {velk::ColourKey(200, 100, 0), 99}};
    velk::Palette palette = velk::CutPalette(colours, 100);
    EXPECT_EQ(palette.boxes, 2);
    EXPECT_EQ(palette.colour[0], velk::ColourKey(200, 100, 0));
    EXPECT_EQ(palette.colour[1], velk::ColourKey(10, 20, 30));
    EXPECT_EQ(palette.colour[2], 0u);  // unused entries stay black
}

TEST(MedianCut, BoxColourIsTheCountWeightedMeanRoundedDown) {
    // 255 heavy colours and two light dark ones: 257 colours, 256 boxes, so
    // one box keeps two colours, the two light ones, which every sort puts
    // first and the median never separates while heavy colours share
    // their box.
    std::vector<ColourCount> colours;
    for (int i = 0; i < 255; i++) {
        colours.push_back({velk::ColourKey(100 + i % 150, 100 + i / 150 * 50, 200), 1000});
    }
    colours.push_back({velk::ColourKey(0, 0, 0), 1});
    colours.push_back({velk::ColourKey(4, 7, 8), 2});
    velk::Palette palette = velk::CutPalette(colours, 255 * 1000 + 3);
    EXPECT_EQ(palette.boxes, 256);
    // (0 + 2*4) / 3, (0 + 2*7) / 3, (0 + 2*8) / 3, each rounded down.
    EXPECT_EQ(palette.colour[255], velk::ColourKey(2, 4, 5));
}

TEST(MedianCut, NearestIndexPrefersTheLowestAmongEquals) {
    velk::Palette palette;
    palette.colour[0] = velk::ColourKey(10, 10, 10);
    palette.colour[1] = velk::ColourKey(20, 20, 20);
    palette.colour[2] = velk::ColourKey(0, 0, 0);  // like every unused entry
    // (15,15,15) is at squared distance 75 from both entries 0 and 1, while (16,15,15) is 86 from
    // entry 0 and 66 from entry 1.
    EXPECT_EQ(velk::NearestIndex(palette, velk::ColourKey(15, 15, 15)), 0);  // tie 0 and 1
    EXPECT_EQ(velk::NearestIndex(palette, velk::ColourKey(16, 15, 15)), 1);
    EXPECT_EQ(velk::NearestIndex(palette, velk::ColourKey(0, 0, 0)), 2);
    // Entry 1 is nearest to white; the unused black entries never beat it.
    EXPECT_EQ(velk::NearestIndex(palette, velk::ColourKey(255, 255, 255)), 1);
}

TEST(MedianCut, EqualsStraightforwardReduction) {
    struct Case {
        int width, height, colours;
    } cases[] = {{30, 30, 300}, {64, 64, 4096}, {50, 40, 1999}, {200, 200, 40000}, {17, 19, 256}};
    for (const Case &c : cases) {
        // Skewed counts: the colour list repeats with a short period at
        // the start, so some colours cover many pixels.
        std::vector<uint32_t> keys = DistinctColours(c.colours, c.colours + 3);
        std::vector<uint32_t> pixels;
        std::mt19937 random(c.colours);
        for (int i = 0; i < c.width * c.height; i++) {
            // The first pixels hold each colour once. After that, the index is drawn below a
            // random bound, which skews counts toward the start of the list.
            pixels.push_back(i < c.colours ? keys[i] : keys[random() % (1 + random() % c.colours)]);
        }
        Image image = ImageOf(c.width, c.height, pixels);
        EXPECT_EQ(Reduce(image), ReferenceReduce(image)) << c.colours << " colours";
    }
}

}  // namespace
