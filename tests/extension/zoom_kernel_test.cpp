/*
 * Checks the zoom kernel from its filter table up to whole images: exact filter names, order and
 * default, kernel values at sample points, the per-axis contribution lists, and ZoomImage itself.
 * A contribution list is flat: entries first[i] to first[i + 1] of source, weight and position
 * belong to output index i, and source is the position wrapped into the old size. ReferenceZoom
 * recomputes each image directly, clamping to bytes between a horizontal and a vertical pass.
 * ZoomImage must match it byte for byte over every filter, over enlarging, shrinking and mixed
 * sizes, and over two pixel layouts made by NoiseSource.
 */
#include "zoom_kernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using velk::AxisContributions;
using velk::PixelBlock;
using velk::ZoomFilter;

// Looks a filter up by its exact name; a missing name records a failure tagged with that name.
const ZoomFilter &Filter(const char *name) {
    const ZoomFilter *filter = velk::FindZoomFilter(name);
    EXPECT_NE(filter, nullptr) << name;
    return *filter;
}

// Lookup is exact and case-sensitive with no trimming, and it returns the address of the table
// entry itself.
TEST(ZoomFilters, NamesAreExactAndInOrder) {
    const char *names[] = {"box", "triangle", "bell", "B_spline", "filter", "Lanczos3", "Mitchell"};
    ASSERT_EQ(velk::zoomFilterCount, 7);
    for (int i = 0; i < 7; i++) {
        EXPECT_STREQ(velk::zoomFilters[i].name, names[i]);
        EXPECT_EQ(velk::FindZoomFilter(names[i]), &velk::zoomFilters[i]);
    }
    for (const char *wrong : {"Box", "lanczos3", "mitchell", "", "box "}) {
        EXPECT_EQ(velk::FindZoomFilter(wrong), nullptr) << wrong;
    }
    EXPECT_STREQ(velk::DefaultZoomFilter().name, "filter");
}

// Each case pairs a filter's support with one sampled value. Triangle at 0.25 gives 1 - 0.25 =
// 0.75. Box is 1 at +0.5 but 0 at -0.5, so its interval includes only the right end. Every other
// filter is 0 at the edge of its support.
TEST(ZoomFilters, ValuesAndSupports) {
    struct Case {
        const char *filter;
        double support, t, value;
    } cases[] = {
        {"box", 0.5, 0.5, 1.0},        {"box", 0.5, -0.5, 0.0},
        {"box", 0.5, 0.0, 1.0},        {"triangle", 1, 0.25, 0.75},
        {"triangle", 1, -1.0, 0.0},    {"bell", 1.5, 0.0, 0.75},
        {"bell", 1.5, 1.0, 0.125},     {"bell", 1.5, -1.5, 0.0},
        {"B_spline", 2, 0.0, 2.0 / 3}, {"B_spline", 2, 1.0, 1.0 / 6},
        {"B_spline", 2, 2.0, 0.0},     {"filter", 1, 0.5, 0.5},
        {"filter", 1, 0.0, 1.0},       {"filter", 1, 1.0, 0.0},
        {"Lanczos3", 3, 0.0, 1.0},     {"Lanczos3", 3, 3.0, 0.0},
        {"Mitchell", 2, 0.0, 8.0 / 9}, {"Mitchell", 2, -1.0, 1.0 / 18},
        {"Mitchell", 2, 2.0, 0.0},
    };
    for (const Case &c : cases) {
        const ZoomFilter &filter = Filter(c.filter);
        EXPECT_EQ(filter.support, c.support) << c.filter;
        EXPECT_NEAR(filter.value(c.t), c.value, 1e-12) << c.filter << " at " << c.t;
    }
    // sinc(1.5) sinc(0.5): the Lanczos lobe is negative there.
    const double expected =
        std::sin(1.5 * M_PI) / (1.5 * M_PI) * std::sin(0.5 * M_PI) / (0.5 * M_PI);
    EXPECT_NEAR(Filter("Lanczos3").value(1.5), expected, 1e-12);
    EXPECT_LT(Filter("Lanczos3").value(1.5), 0.0);
}

// The taps of one output index as (source, weight) pairs.
std::vector<std::pair<int, double>> Taps(const AxisContributions &list, int i) {
    std::vector<std::pair<int, double>> taps;
    // first holds one more entry than there are outputs, so output i owns the half-open tap range
    // first[i] to first[i + 1].
    for (size_t t = list.first[i]; t < list.first[i + 1]; t++) {
        taps.emplace_back(list.source[t], list.weight[t]);
    }
    return taps;
}

using TapList = std::vector<std::pair<int, double>>;

// Eight outputs from four sources give scale 2, so output i centres on source i / 2. Output 1, at
// 0.5, splits evenly between 0 and 1; output 7, at 3.5, takes 3 and 4, and 4 wraps to 0.
TEST(ZoomContributions, TriangleDoublingWrapsAround) {
    AxisContributions list = velk::ComputeContributions(8, 4, Filter("triangle"));
    ASSERT_EQ(list.first.size(), 9u);
    EXPECT_EQ(Taps(list, 0), (TapList{{0, 1.0}}));
    EXPECT_EQ(Taps(list, 1), (TapList{{0, 0.5}, {1, 0.5}}));
    EXPECT_EQ(Taps(list, 7), (TapList{{3, 0.5}, {0, 0.5}}));
    // The wrapped tap keeps its position outside the image.
    EXPECT_EQ(list.position[list.first[7] + 1], 4);
}

// Shrinking 256 to 64 gives scale 0.25: the box's half-width of 0.5 widens to 2 source pixels, and
// each weight is the box value times 0.25. Output 10 centres on 40; j = 42 lands at (40 - 42) *
// 0.25 = -0.5, where the box is 0, so that tap is dropped and 38 to 41 remain. Output 0 works the
// same way, with -2 and -1 wrapping to 254 and 255.
TEST(ZoomContributions, BoxReductionQuartersFourSources) {
    AxisContributions list = velk::ComputeContributions(64, 256, Filter("box"));
    EXPECT_EQ(Taps(list, 0), (TapList{{254, 0.25}, {255, 0.25}, {0, 0.25}, {1, 0.25}}));
    EXPECT_EQ(Taps(list, 10), (TapList{{38, 0.25}, {39, 0.25}, {40, 0.25}, {41, 0.25}}));
}

// At scale 1 the box's range reaches no neighbour, and the default filter is 0 at distance 1, so
// each output keeps only its own source at weight 1.
TEST(ZoomContributions, SameSizeBoxAndDefaultAreIdentity) {
    for (const char *name : {"box", "filter"}) {
        AxisContributions list = velk::ComputeContributions(5, 5, Filter(name));
        for (int i = 0; i < 5; i++)
            EXPECT_EQ(Taps(list, i), (TapList{{i, 1.0}})) << name;
    }
}

// Supports wider than the source make taps wrap more than once. Each source must be its position
// reduced into 0 to oldSize - 1: position -5 with oldSize 3 gives -5 % 3 = -2, plus 3 = 1.
TEST(ZoomContributions, WideSupportsWrapIntoSmallSources) {
    for (const ZoomFilter &filter : velk::zoomFilters) {
        for (int oldSize : {1, 2, 3}) {
            for (int newSize : {1, 2, 7}) {
                AxisContributions list = velk::ComputeContributions(newSize, oldSize, filter);
                for (size_t t = 0; t < list.source.size(); t++) {
                    ASSERT_GE(list.source[t], 0);
                    ASSERT_LT(list.source[t], oldSize);
                    long long wrapped = list.position[t] % oldSize;
                    EXPECT_EQ(list.source[t], wrapped < 0 ? wrapped + oldSize : wrapped);
                }
            }
        }
    }
}

// A straightforward resampler, step by step as the algorithm is stated:
// every tap including zero weights, whole intermediate image of bytes.
std::vector<unsigned char> ReferenceZoom(const PixelBlock &src, int width, int height,
                                         const ZoomFilter &filter) {
    // When shrinking, the filter is stretched by 1 / scale and its weights are multiplied by
    // scale; when enlarging, it is sampled directly. Taps run over every integer j within w of the
    // centre, zero weights included.
    auto contributions = [&filter](int n, int m) {
        std::vector<std::vector<std::pair<int, double>>> lists(n);
        double scale = static_cast<double>(n) / m;
        double w = scale < 1 ? filter.support / scale : filter.support;
        for (int i = 0; i < n; i++) {
            double centre = i / scale;
            for (int j = static_cast<int>(std::ceil(centre - w));
                 j <= static_cast<int>(std::floor(centre + w)); j++) {
                double weight = scale < 1 ? filter.value((centre - j) * scale) * scale
                                          : filter.value(centre - j);
                // ((j % m) + m) % m maps a negative j into range: j = -2 with m = 4 gives -2, then
                // 2, then 2.
                lists[i].emplace_back(((j % m) + m) % m, weight);
            }
        }
        return lists;
    };
    // Negatives and NaN both fail v >= 0 and give 0; other values are truncated, not rounded, so
    // 254.9 gives 254.
    auto clamp = [](double v) {
        if (!(v >= 0)) return 0;
        if (v > 255) return 255;
        return static_cast<int>(v);
    };
    // The horizontal pass runs first, into a packed RGB image of the new width and the old height.
    // Its clamping to bytes is part of what ZoomImage must reproduce.
    auto columns = contributions(width, src.width);
    std::vector<unsigned char> inter(static_cast<size_t>(width) * src.height * 3);
    for (int c = 0; c < 3; c++) {
        for (int y = 0; y < src.height; y++) {
            for (int x = 0; x < width; x++) {
                double v = 0;
                for (auto [j, weight] : columns[x]) {
                    // offset[c] picks channel c within a source pixel, so either layout yields R,
                    // G and B in that order.
                    v += weight * velk::PixelAt(src, j, y)[src.offset[c]];
                }
                inter[(static_cast<size_t>(y) * width + x) * 3 + c] = clamp(v);
            }
        }
    }
    // The vertical pass reads the intermediate, whose rows are width pixels of 3 bytes each.
    auto rows = contributions(height, src.height);
    std::vector<unsigned char> out(static_cast<size_t>(width) * height * 3);
    for (int c = 0; c < 3; c++) {
        for (int x = 0; x < width; x++) {
            for (int y = 0; y < height; y++) {
                double v = 0;
                for (auto [j, weight] : rows[y]) {
                    v += weight * inter[(static_cast<size_t>(j) * width + x) * 3 + c];
                }
                out[(static_cast<size_t>(y) * width + x) * 3 + c] = clamp(v);
            }
        }
    }
    return out;
}

// Owns the noise bytes together with a block that points into them. A moved vector keeps its
// buffer, so returning Source by value leaves the block valid.
struct Source {
    std::vector<unsigned char> pixels;
    PixelBlock block;
};

// Noise, with hard edges so the overshooting filters reach past 0 and 255.
Source NoiseSource(int width, int height, int pixelSize, std::vector<int> offsets, unsigned seed) {
    Source source;
    const int pitch = width * pixelSize + 5;  // rows padded: pitch is not width * pixelSize
    source.pixels.resize(static_cast<size_t>(pitch) * height);
    std::mt19937 random(seed);
    for (unsigned char &byte : source.pixels)
        byte = (random() % 3 == 0) ? 255 * (random() % 2) : random();
    source.block = PixelBlock{source.pixels.data(),
                              width,
                              height,
                              pitch,
                              pixelSize,
                              {offsets[0], offsets[1], offsets[2]}};
    return source;
}

std::vector<unsigned char> Zoom(const PixelBlock &src, int width, int height,
                                const ZoomFilter &filter) {
    std::vector<unsigned char> out(static_cast<size_t>(width) * height * 3);
    velk::ZoomImage(src, velk::RgbBlock(out.data(), width, height), filter);
    return out;
}

// Each source gets a fresh seed. The sizes include 1-pixel sources and outputs, and pairs that
// enlarge one axis while shrinking the other.
TEST(ZoomImage, EqualsStraightforwardResampling) {
    struct Size {
        int srcWidth, srcHeight, width, height;
    } sizes[] = {
        {7, 5, 14, 10}, {16, 12, 8, 6}, {9, 9, 9, 9},    {1, 1, 5, 3},   {3, 2, 1, 1},
        {2, 3, 17, 1},  {20, 3, 6, 11}, {40, 8, 13, 40}, {5, 30, 23, 4}, {6, 40, 5, 90},
    };
    unsigned seed = 1;
    for (const ZoomFilter &filter : velk::zoomFilters) {
        for (const Size &size : sizes) {
            // Tk's layout, and a packed BGR one.
            for (int layout = 0; layout < 2; layout++) {
                Source source =
                    layout == 0 ? NoiseSource(size.srcWidth, size.srcHeight, 4, {0, 1, 2}, seed++)
                                : NoiseSource(size.srcWidth, size.srcHeight, 3, {2, 1, 0}, seed++);
                EXPECT_EQ(Zoom(source.block, size.width, size.height, filter),
                          ReferenceZoom(source.block, size.width, size.height, filter))
                    << filter.name << " " << size.srcWidth << "x" << size.srcHeight << " to "
                    << size.width << "x" << size.height << " layout " << layout;
            }
        }
    }
}

TEST(ZoomImage, OvershootIsClampedNotWrapped) {
    // One dark column in a bright row, and one bright column in a dark row:
    // the negative lobes of Lanczos3 and Mitchell push horizontal sums past
    // 255 and below 0, which must clamp (a wrapped byte would be far off).
    for (const char *name : {"Lanczos3", "Mitchell"}) {
        for (int background : {255, 0}) {
            // An 8-pixel RGB row of the background colour, with pixel 4 set to the opposite
            // extreme.
            std::vector<unsigned char> pixels(8 * 3, background);
            for (int c = 0; c < 3; c++)
                pixels[3 * 4 + c] = 255 - background;
            PixelBlock src = velk::RgbBlock(pixels.data(), 8, 1);
            std::vector<unsigned char> out = Zoom(src, 16, 1, Filter(name));
            EXPECT_EQ(out, ReferenceZoom(src, 16, 1, Filter(name)));

            // The horizontal sums are recomputed from the kernel's own taps on the red channel, to
            // find the outputs where clamping must act.
            AxisContributions list = velk::ComputeContributions(16, 8, Filter(name));
            int over = 0, under = 0;
            for (int x = 0; x < 16; x++) {
                double sum = 0;
                for (auto [j, weight] : Taps(list, x))
                    sum += weight * pixels[3 * j];
                if (sum > 255) {
                    over++;
                    EXPECT_GE(out[3 * x], 254) << name << " at " << x;
                } else if (sum < 0) {
                    under++;
                    EXPECT_EQ(out[3 * x], 0) << name << " at " << x;
                }
            }
            // Guards against a vacuous pass: a bright background must overshoot above 255
            // somewhere, and a dark one must fall below 0 somewhere.
            EXPECT_GT(background == 255 ? over : under, 0) << name << " on " << background;
        }
    }
}

}  // namespace
