// The compositing kernels on plain pixel blocks: their arithmetic, and the
// same results in every pixel layout (Tk's, which takes the row fast
// path, and others through the channel offsets), with row padding left
// alone.
#include "compositing_kernel.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using velk::PixelBlock;
using Rgb = std::array<int, 3>;

// Describes how a test stores RGB in memory: bytes per pixel, where red, green and blue sit within
// a pixel, and extra bytes at each row's end.
struct Layout {
    const char *name;
    int pixelSize;
    int offset[3];
    int rowPadding;  // bytes after each row
};

const Layout kTk = {"tk", 4, {0, 1, 2}, 0};
// In the last layout, byte 0 of each pixel is no channel, so it keeps the filler.
const Layout kLayouts[] = {
    kTk,
    {"tk, padded rows", 4, {0, 1, 2}, 12},
    {"bgr", 3, {2, 1, 0}, 0},
    {"alpha first, padded rows", 4, {1, 2, 3}, 5},
};

constexpr unsigned char kFiller = 0xA5;

// A black image in a given layout; every byte that is not a channel holds
// kFiller, so reads of it would show in results and writes to it are seen.
class Image {
public:
    // One byte more than the rows need serves as a guard after the last row. Setting every pixel
    // to black leaves the filler only in bytes that are no channel.
    Image(int width, int height, const Layout &layout, unsigned char filler = kFiller)
        : memory_(static_cast<size_t>(height) * Pitch(width, layout) + 1, filler) {
        block =
            PixelBlock{memory_.data(),   width,
                       height,           Pitch(width, layout),
                       layout.pixelSize, {layout.offset[0], layout.offset[1], layout.offset[2]}};
        for (int y = 0; y < height; y++) {
            for (int x = 0; x < width; x++)
                Set(x, y, {0, 0, 0});
        }
    }

    // Moving keeps the pixel memory where block points; copying would not.
    Image(Image &&) = default;
    Image(const Image &) = delete;

    Rgb Get(int x, int y) const {
        const unsigned char *pixel = velk::PixelAt(block, x, y);
        return {pixel[block.offset[0]], pixel[block.offset[1]], pixel[block.offset[2]]};
    }

    void Set(int x, int y, Rgb rgb) {
        unsigned char *pixel = velk::PixelAt(block, x, y);
        for (int c = 0; c < 3; c++)
            pixel[block.offset[c]] = static_cast<unsigned char>(rgb[c]);
    }

    // Whether the bytes after each row's pixels still hold the filler.
    bool PaddingIntact() const {
        for (int y = 0; y < block.height; y++) {
            for (int k = block.width * block.pixelSize; k < block.pitch; k++) {
                // Bytes inside a pixel that are no channel are not checked here, only row tails
                // and the guard byte.
                if (memory_[static_cast<size_t>(y) * block.pitch + k] != kFiller) return false;
            }
        }
        return memory_.back() == kFiller;
    }

    PixelBlock block;

private:
    static int Pitch(int width, const Layout &layout) {
        return width * layout.pixelSize + layout.rowPadding;
    }

    std::vector<unsigned char> memory_;
};

// A picture: the channel values of every pixel, in no layout.
struct Picture {
    int width, height;
    std::vector<Rgb> pixels;
    // Pixels are stored row-major, width pixels per row.
    Rgb At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

Picture RandomPicture(int width, int height, unsigned seed) {
    // A fixed seed makes mt19937 give the same picture on every run.
    std::mt19937 random(seed);
    Picture picture{width, height, {}};
    for (int k = 0; k < width * height; k++) {
        picture.pixels.push_back({static_cast<int>(random() % 256),
                                  static_cast<int>(random() % 256),
                                  static_cast<int>(random() % 256)});
    }
    return picture;
}

// filler chooses what the bytes outside the channels hold, which the Similarity tests vary.
Image ImageOf(const Picture &picture, const Layout &layout, unsigned char filler = kFiller) {
    Image image(picture.width, picture.height, layout, filler);
    for (int y = 0; y < picture.height; y++) {
        for (int x = 0; x < picture.width; x++)
            image.Set(x, y, picture.At(x, y));
    }
    return image;
}

// Widths that leave row tails after the kernels' 16-pixel chunks.
const int kWidths[] = {1, 15, 16, 17, 45};

TEST(AlphaBlend, IntegerArithmeticRoundsDown) {
    struct Case {
        int d, s, t, expected;
    };
    // Expected values follow (d x (255 - t) + s x t) / 255, rounded down: d = 100, s = 200, t =
    // 100 gives 35500 / 255 = 139.2, so 139. Red and green carry the case, and blue stays 0.
    const Case cases[] = {
        {0, 255, 128, 128},   {10, 200, 0, 10}, {10, 200, 255, 200}, {100, 200, 100, 139},
        {255, 255, 255, 255}, {255, 0, 1, 254}, {0, 255, 254, 254},  {1, 0, 128, 0},
    };
    for (const Layout &layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        int n = static_cast<int>(std::size(cases));
        Image dst(n, 1, layout), src(n, 1, layout), alpha(n, 1, layout), out(n, 1, layout);
        for (int x = 0; x < n; x++) {
            dst.Set(x, 0, {cases[x].d, cases[x].d, 0});
            src.Set(x, 0, {cases[x].s, cases[x].s, 0});
            // Only the alpha image's red counts.
            alpha.Set(x, 0, {cases[x].t, 255 - cases[x].t, 77});
        }
        velk::AlphaBlend(dst.block, src.block, alpha.block, out.block);
        for (int x = 0; x < n; x++) {
            EXPECT_EQ(out.Get(x, 0), (Rgb{cases[x].expected, cases[x].expected, 0}))
                << "case " << x;
        }
    }
}

TEST(AlphaBlend, EveryValueOfDestinationAndAlpha) {
    // d runs along x, t along y, s varies with both: all 65536 (d, t) pairs.
    Image dst(256, 256, kTk), src(256, 256, kTk), alpha(256, 256, kTk), out(256, 256, kTk);
    for (int t = 0; t < 256; t++) {
        for (int d = 0; d < 256; d++) {
            // s is derived from d and t, so source values vary without a third loop.
            int s = (d * 7 + t * 3) % 256;
            dst.Set(d, t, {d, 255 - d, d});
            src.Set(d, t, {s, s, 255 - s});
            alpha.Set(d, t, {t, 0, 0});
        }
    }
    velk::AlphaBlend(dst.block, src.block, alpha.block, out.block);
    // Mismatches are counted, so a failure reports one number instead of up to 196608 lines.
    int wrong = 0;
    for (int t = 0; t < 256; t++) {
        for (int d = 0; d < 256; d++) {
            Rgb dp = dst.Get(d, t), sp = src.Get(d, t), result = out.Get(d, t);
            for (int c = 0; c < 3; c++) {
                wrong += result[c] != (dp[c] * (255 - t) + sp[c] * t) / 255;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(AlphaBlend, SubBlocksAddressRectangles) {
    Picture picture = RandomPicture(9, 7, 3);
    for (const Layout &layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        Image whole = ImageOf(picture, layout), white(9, 7, layout), out(3, 2, layout);
        for (int y = 0; y < 7; y++) {
            for (int x = 0; x < 9; x++)
                white.Set(x, y, {255, 255, 255});
        }
        // Alpha is white, so t = 255 and the output is exactly the source rectangle at (5, 4). The
        // destination is another rectangle of the same image.
        velk::AlphaBlend(velk::SubBlock(whole.block, 0, 0, 3, 2),
                         velk::SubBlock(whole.block, 5, 4, 3, 2),
                         velk::SubBlock(white.block, 5, 4, 3, 2), out.block);
        for (int y = 0; y < 2; y++) {
            for (int x = 0; x < 3; x++)
                EXPECT_EQ(out.Get(x, y), picture.At(5 + x, 4 + y));
        }
        EXPECT_TRUE(out.PaddingIntact());
    }
}

TEST(MinimumMaximum, PerChannelInEveryLayout) {
    for (int width : kWidths) {
        // Seeds differ per width and per picture.
        Picture a = RandomPicture(width, 3, 10 + width), b = RandomPicture(width, 3, 20 + width);
        for (const Layout &layout : kLayouts) {
            SCOPED_TRACE(std::string(layout.name) + ", width " + std::to_string(width));
            Image ia = ImageOf(a, layout), ib = ImageOf(b, layout);
            Image low(width, 3, layout), high(width, 3, layout);
            velk::MinimumOf(ia.block, ib.block, low.block);
            velk::MaximumOf(ia.block, ib.block, high.block);
            for (int y = 0; y < 3; y++) {
                for (int x = 0; x < width; x++) {
                    for (int c = 0; c < 3; c++) {
                        ASSERT_EQ(low.Get(x, y)[c], std::min(a.At(x, y)[c], b.At(x, y)[c]));
                        ASSERT_EQ(high.Get(x, y)[c], std::max(a.At(x, y)[c], b.At(x, y)[c]));
                    }
                }
            }
            EXPECT_TRUE(low.PaddingIntact());
            EXPECT_TRUE(high.PaddingIntact());
        }
    }
}

TEST(MinimumMaximum, MixedLayouts) {
    Picture a = RandomPicture(17, 2, 1), b = RandomPicture(17, 2, 2);
    // The inputs and the output each use a different layout: Tk's, blue-green-red at 3 bytes, and
    // alpha-first with padded rows.
    Image ia = ImageOf(a, kTk), ib = ImageOf(b, kLayouts[2]), out(17, 2, kLayouts[3]);
    velk::MinimumOf(ia.block, ib.block, out.block);
    for (int x = 0; x < 17; x++) {
        for (int c = 0; c < 3; c++) {
            EXPECT_EQ(out.Get(x, 1)[c], std::min(a.At(x, 1)[c], b.At(x, 1)[c]));
        }
    }
    EXPECT_TRUE(out.PaddingIntact());
}

TEST(NormaliseWeights, FractionsOfTheSum) {
    struct Case {
        double weights[3];
        double fractions[3];
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Each weight is divided by their sum, and a zero sum gives zeros. Infinite weights share the
    // whole between them and finite ones get 0. Two 1e308 weights sum past the double range yet
    // still get half each.
    const Case cases[] = {
        {{1, 1, 2}, {0.25, 0.25, 0.5}},
        {{2, 0, 0}, {1, 0, 0}},
        {{0, 0, 0}, {0, 0, 0}},
        {{inf, 1, 0}, {1, 0, 0}},
        {{inf, inf, 5}, {0.5, 0.5, 0}},
        {{1e308, 1e308, 0}, {0.5, 0.5, 0}},
        {{1, 1, 1}, {1 / 3.0, 1 / 3.0, 1 / 3.0}},
    };
    for (const Case &c : cases) {
        double fractions[3];
        velk::NormaliseWeights(c.weights, fractions);
        for (int k = 0; k < 3; k++) {
            EXPECT_EQ(fractions[k], c.fractions[k])
                << c.weights[0] << " " << c.weights[1] << " " << c.weights[2];
        }
    }
}

TEST(Blend3, TruncatesTheDoubleSum) {
    // 10, 20, 40 at 1 1 2 is 27.5; 7 in thirds sums to 6.999999999999999.
    struct Case {
        double weights[3];
        Rgb p1, p2, p3, expected;
    };
    // Zero weights give black, and 2, 0, 0 returns the first pixel unchanged.
    const Case cases[] = {
        {{1, 1, 2}, {10, 0, 255}, {20, 3, 255}, {40, 4, 255}, {27, 2, 255}},
        {{1, 1, 1}, {7, 14, 30}, {7, 14, 30}, {7, 14, 30}, {6, 13, 30}},
        {{0, 0, 0}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}, {0, 0, 0}},
        {{2, 0, 0}, {1, 2, 3}, {200, 200, 200}, {100, 100, 100}, {1, 2, 3}},
    };
    for (const Layout &layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        for (const Case &c : cases) {
            Image i1(1, 1, layout), i2(1, 1, layout), i3(1, 1, layout), out(1, 1, layout);
            i1.Set(0, 0, c.p1);
            i2.Set(0, 0, c.p2);
            i3.Set(0, 0, c.p3);
            double fractions[3];
            velk::NormaliseWeights(c.weights, fractions);
            velk::Blend3(fractions, i1.block, i2.block, i3.block, out.block);
            EXPECT_EQ(out.Get(0, 0), c.expected);
        }
    }
}

TEST(Blend3, SameResultInEveryLayout) {
    const double weights[3] = {0.7, 1.3, 2.9};
    double fractions[3];
    velk::NormaliseWeights(weights, fractions);
    for (int width : kWidths) {
        Picture p1 = RandomPicture(width, 2, 1), p2 = RandomPicture(width, 2, 2),
                p3 = RandomPicture(width, 2, 3);
        for (const Layout &layout : kLayouts) {
            SCOPED_TRACE(std::string(layout.name) + ", width " + std::to_string(width));
            Image i1 = ImageOf(p1, layout), i2 = ImageOf(p2, layout), i3 = ImageOf(p3, layout);
            Image out(width, 2, layout);
            velk::Blend3(fractions, i1.block, i2.block, i3.block, out.block);
            for (int y = 0; y < 2; y++) {
                for (int x = 0; x < width; x++) {
                    for (int c = 0; c < 3; c++) {
                        // The reference adds in the same order, the first two products and then
                        // the third, because another order can round the double differently before
                        // truncation.
                        double v = fractions[0] * p1.At(x, y)[c] + fractions[1] * p2.At(x, y)[c];
                        v = v + fractions[2] * p3.At(x, y)[c];
                        ASSERT_EQ(out.Get(x, y)[c], static_cast<int>(v));
                    }
                }
            }
            EXPECT_TRUE(out.PaddingIntact());
        }
    }
}

TEST(Similarity, Values) {
    Picture noise = RandomPicture(45, 5, 9);
    for (const Layout &layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        Image a = ImageOf(noise, layout);
        // An image compared with itself scores exactly 1.
        EXPECT_EQ(velk::Similarity(a.block, a.block), 1.0);

        Image red(2, 1, layout), yellow(2, 1, layout), black(2, 1, layout), other(2, 1, layout);
        red.Set(0, 0, {1, 0, 0});
        yellow.Set(0, 0, {1, 1, 0});
        other.Set(1, 0, {5, 6, 7});
        // The values agree with the cosine between the images' channel values: (1, 0, 0) against
        // (1, 1, 0) is 1 / sqrt(2), colours in different pixels give 0, and black, which has no
        // length, gives 0.
        EXPECT_EQ(velk::Similarity(red.block, yellow.block), 1 / std::sqrt(2.0));
        EXPECT_EQ(velk::Similarity(red.block, other.block), 0.0);
        EXPECT_EQ(velk::Similarity(black.block, black.block), 0.0);
        EXPECT_EQ(velk::Similarity(black.block, red.block), 0.0);
    }
}

TEST(Similarity, IgnoresBytesOutsideTheChannels) {
    Picture a = RandomPicture(17, 3, 4), b = RandomPicture(17, 3, 5);
    for (const Layout &layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        Image a0 = ImageOf(a, layout, 0x00), b0 = ImageOf(b, layout, 0x00);
        Image a1 = ImageOf(a, layout, 0xFF), b1 = ImageOf(b, layout, 0xFF);
        // The reference uses the 3-byte blue-green-red layout, which has no bytes outside the
        // channels. Filling those bytes with 0x00 or 0xFF must not change the score.
        double expected =
            velk::Similarity(ImageOf(a, kLayouts[2]).block, ImageOf(b, kLayouts[2]).block);
        EXPECT_EQ(velk::Similarity(a0.block, b0.block), expected);
        EXPECT_EQ(velk::Similarity(a1.block, b1.block), expected);
    }
}

TEST(Similarity, EmptyImagesScoreZero) {
    // With no pixels and no memory, the score is 0.
    PixelBlock empty{nullptr, 0, 0, 0, 4, {0, 1, 2}};
    EXPECT_EQ(velk::Similarity(empty, empty), 0.0);
}

}  // namespace
