#include "compositing_kernel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

// The blend must round every product and every sum to double in the order
// written: a fused multiply-add would move some values across an integer
// and change what they truncate to.
#if defined(__clang__)
#pragma clang fp contract(off)
#elif defined(__GNUC__)
#pragma GCC optimize("fp-contract=off")
#endif

// Row loops run in chunks of a fixed number of bytes, which the compiler
// turns into vector code at any optimisation level that vectorises, then
// finish with a scalar tail. On x86-64 each row loop also gets AVX-512 and
// AVX2 clones, the best one the processor runs being picked when the
// library loads.
#if defined(__x86_64__)
#define VELK_VECTOR_CLONES __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#else
#define VELK_VECTOR_CLONES
#endif

namespace velk {

namespace {

constexpr int kChunk = 64;  // bytes: 16 pixels of the Tk layout

// The layout of Tk's own photo blocks: four bytes a pixel, red, green and
// blue first. Rows may still be padded (pitch), so fast paths go by rows.
bool HasTkLayout(const PixelBlock &block) {
    return block.pixelSize == 4 && block.offset[0] == 0 && block.offset[1] == 1 &&
           block.offset[2] == 2;
}

unsigned char *RowOf(const PixelBlock &block, int y) {
    return PixelAt(block, 0, y);
}

// One byte of every Tk-layout pixel is the alpha slot: the fast paths below
// compute it along with the channels, and nobody reads it back.
size_t RowBytes(const PixelBlock &block) {
    return static_cast<size_t>(block.width) * 4;
}

// --- masked blending ---

inline unsigned char BlendChannel(unsigned d, unsigned s, unsigned t) {
    return static_cast<unsigned char>(static_cast<uint16_t>(d * (255 - t) + s * t) / 255);
}

VELK_VECTOR_CLONES
void AlphaBlendRow(const unsigned char *__restrict dst, const unsigned char *__restrict src,
                   const unsigned char *__restrict alpha, unsigned char *__restrict out,
                   size_t bytes) {
    size_t i = 0;
    for (; i + kChunk <= bytes; i += kChunk) {
        // Each pixel's alpha red spread over its four bytes (a byte times
        // 0x01010101 fills a word with it), so the blend is one byte loop.
        uint32_t spread[kChunk / 4];
        for (int p = 0; p < kChunk / 4; p++)
            spread[p] = alpha[i + 4 * p] * 0x01010101u;
        unsigned char t[kChunk];
        std::memcpy(t, spread, kChunk);
        for (int k = 0; k < kChunk; k++)
            out[i + k] = BlendChannel(dst[i + k], src[i + k], t[k]);
    }
    for (; i < bytes; i++)
        out[i] = BlendChannel(dst[i], src[i], alpha[i & ~size_t{3}]);
}

// --- minimum and maximum ---

VELK_VECTOR_CLONES
void MinimumRow(const unsigned char *__restrict a, const unsigned char *__restrict b,
                unsigned char *__restrict out, size_t bytes) {
    size_t i = 0;
    for (; i + kChunk <= bytes; i += kChunk) {
        for (int k = 0; k < kChunk; k++)
            out[i + k] = std::min(a[i + k], b[i + k]);
    }
    for (; i < bytes; i++)
        out[i] = std::min(a[i], b[i]);
}

VELK_VECTOR_CLONES
void MaximumRow(const unsigned char *__restrict a, const unsigned char *__restrict b,
                unsigned char *__restrict out, size_t bytes) {
    size_t i = 0;
    for (; i + kChunk <= bytes; i += kChunk) {
        for (int k = 0; k < kChunk; k++)
            out[i + k] = std::max(a[i + k], b[i + k]);
    }
    for (; i < bytes; i++)
        out[i] = std::max(a[i], b[i]);
}

using RowFunction = void (*)(const unsigned char *, const unsigned char *, unsigned char *, size_t);

// Applies `pick` to each channel of a and b: by rows when every block has
// the Tk layout, else pixel by pixel through the offsets.
template <typename Pick>
void CombinePixels(const PixelBlock &a, const PixelBlock &b, const PixelBlock &out, RowFunction row,
                   Pick pick) {
    if (HasTkLayout(a) && HasTkLayout(b) && HasTkLayout(out)) {
        for (int y = 0; y < out.height; y++) {
            row(RowOf(a, y), RowOf(b, y), RowOf(out, y), RowBytes(out));
        }
        return;
    }
    for (int y = 0; y < out.height; y++) {
        for (int x = 0; x < out.width; x++) {
            const unsigned char *pa = PixelAt(a, x, y), *pb = PixelAt(b, x, y);
            unsigned char *po = PixelAt(out, x, y);
            for (int c = 0; c < 3; c++) {
                po[out.offset[c]] = pick(pa[a.offset[c]], pb[b.offset[c]]);
            }
        }
    }
}

// --- three-way blend ---

inline unsigned char Mix(const double w[3], unsigned p1, unsigned p2, unsigned p3) {
    // Nonnegative fractions summing to 1 (within rounding) keep the value
    // below 256, so truncation lands in the channel range.
    return static_cast<unsigned char>(static_cast<int>(w[0] * p1 + w[1] * p2 + w[2] * p3));
}

VELK_VECTOR_CLONES
void Blend3Row(const double w[3], const unsigned char *__restrict p1,
               const unsigned char *__restrict p2, const unsigned char *__restrict p3,
               unsigned char *__restrict out, size_t bytes) {
    const double weights[3] = {w[0], w[1], w[2]};
    size_t i = 0;
    for (; i + kChunk <= bytes; i += kChunk) {
        for (int k = 0; k < kChunk; k++)
            out[i + k] = Mix(weights, p1[i + k], p2[i + k], p3[i + k]);
    }
    for (; i < bytes; i++)
        out[i] = Mix(weights, p1[i], p2[i], p3[i]);
}

// --- similarity ---

struct Sums {
    uint64_t aa = 0, bb = 0, ab = 0;
};

// Sums over the red, green and blue bytes of a Tk-layout row, skipping
// every fourth byte (alpha). A chunk's sums fit 32 bits: 48 products of
// at most 255 * 255 each.
VELK_VECTOR_CLONES
void SimilarityRow(const unsigned char *__restrict a, const unsigned char *__restrict b,
                   size_t bytes, Sums *sums) {
    size_t i = 0;
    for (; i + kChunk <= bytes; i += kChunk) {
        uint32_t aa = 0, bb = 0, ab = 0;
        for (int k = 0; k < kChunk; k++) {
            uint32_t channel = (k & 3) != 3;
            uint32_t va = a[i + k] * channel, vb = b[i + k] * channel;
            aa += va * va;
            bb += vb * vb;
            ab += va * vb;
        }
        sums->aa += aa;
        sums->bb += bb;
        sums->ab += ab;
    }
    for (; i < bytes; i++) {
        if ((i & 3) == 3) continue;
        uint32_t va = a[i], vb = b[i];
        sums->aa += va * va;
        sums->bb += vb * vb;
        sums->ab += va * vb;
    }
}

}  // namespace

PixelBlock SubBlock(const PixelBlock &block, int x, int y, int width, int height) {
    return PixelBlock{
        PixelAt(block, x, y), width,           height,
        block.pitch,          block.pixelSize, {block.offset[0], block.offset[1], block.offset[2]}};
}

void AlphaBlend(const PixelBlock &dst, const PixelBlock &src, const PixelBlock &alpha,
                const PixelBlock &out) {
    if (HasTkLayout(dst) && HasTkLayout(src) && HasTkLayout(alpha) && HasTkLayout(out)) {
        for (int y = 0; y < out.height; y++) {
            AlphaBlendRow(RowOf(dst, y), RowOf(src, y), RowOf(alpha, y), RowOf(out, y),
                          RowBytes(out));
        }
        return;
    }
    for (int y = 0; y < out.height; y++) {
        for (int x = 0; x < out.width; x++) {
            const unsigned char *d = PixelAt(dst, x, y), *s = PixelAt(src, x, y);
            unsigned t = PixelAt(alpha, x, y)[alpha.offset[0]];
            unsigned char *o = PixelAt(out, x, y);
            for (int c = 0; c < 3; c++) {
                o[out.offset[c]] = BlendChannel(d[dst.offset[c]], s[src.offset[c]], t);
            }
        }
    }
}

void MinimumOf(const PixelBlock &a, const PixelBlock &b, const PixelBlock &out) {
    CombinePixels(a, b, out, MinimumRow,
                  [](unsigned char p, unsigned char q) { return std::min(p, q); });
}

void MaximumOf(const PixelBlock &a, const PixelBlock &b, const PixelBlock &out) {
    CombinePixels(a, b, out, MaximumRow,
                  [](unsigned char p, unsigned char q) { return std::max(p, q); });
}

void NormaliseWeights(const double weights[3], double fractions[3]) {
    double w[3] = {weights[0], weights[1], weights[2]};
    double sum = w[0] + w[1] + w[2];
    if (std::isinf(sum)) {
        bool anyInfinite = std::isinf(w[0]) || std::isinf(w[1]) || std::isinf(w[2]);
        double largest = std::max({w[0], w[1], w[2]});
        for (double &weight : w) {
            weight = anyInfinite ? (std::isinf(weight) ? 1.0 : 0.0) : weight / largest;
        }
        sum = w[0] + w[1] + w[2];
    }
    for (int k = 0; k < 3; k++)
        fractions[k] = sum > 0 ? w[k] / sum : 0.0;
}

void Blend3(const double fractions[3], const PixelBlock &image1, const PixelBlock &image2,
            const PixelBlock &image3, const PixelBlock &out) {
    if (HasTkLayout(image1) && HasTkLayout(image2) && HasTkLayout(image3) && HasTkLayout(out)) {
        for (int y = 0; y < out.height; y++) {
            Blend3Row(fractions, RowOf(image1, y), RowOf(image2, y), RowOf(image3, y),
                      RowOf(out, y), RowBytes(out));
        }
        return;
    }
    for (int y = 0; y < out.height; y++) {
        for (int x = 0; x < out.width; x++) {
            const unsigned char *p1 = PixelAt(image1, x, y), *p2 = PixelAt(image2, x, y),
                                *p3 = PixelAt(image3, x, y);
            unsigned char *o = PixelAt(out, x, y);
            for (int c = 0; c < 3; c++) {
                o[out.offset[c]] = Mix(fractions, p1[image1.offset[c]], p2[image2.offset[c]],
                                       p3[image3.offset[c]]);
            }
        }
    }
}

double Similarity(const PixelBlock &a, const PixelBlock &b) {
    Sums sums;
    if (HasTkLayout(a) && HasTkLayout(b)) {
        for (int y = 0; y < a.height; y++)
            SimilarityRow(RowOf(a, y), RowOf(b, y), RowBytes(a), &sums);
    } else {
        for (int y = 0; y < a.height; y++) {
            for (int x = 0; x < a.width; x++) {
                const unsigned char *pa = PixelAt(a, x, y), *pb = PixelAt(b, x, y);
                for (int c = 0; c < 3; c++) {
                    uint32_t va = pa[a.offset[c]], vb = pb[b.offset[c]];
                    sums.aa += va * va;
                    sums.bb += vb * vb;
                    sums.ab += va * vb;
                }
            }
        }
    }
    if (sums.aa == 0 || sums.bb == 0) return 0.0;
    // The integer sums are exact; sqrt(A * B) rather than sqrt(A) * sqrt(B)
    // makes an image's similarity with itself exactly 1 (sqrt(x * x) == x
    // in IEEE arithmetic). The clamp keeps rounding from passing 1.
    double aa = static_cast<double>(sums.aa), bb = static_cast<double>(sums.bb);
    return std::min(1.0, static_cast<double>(sums.ab) / std::sqrt(aa * bb));
}

}  // namespace velk
