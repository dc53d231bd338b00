// The warp's pixel loop: the evaluators' positions sampled from the
// source, a projective cell's span or a triangle's run at a time. No Tcl.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "warp_kernel.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace velk {

namespace {

// The source's block fields in locals of their own, which stores to the
// result cannot touch: read once, not again after every byte written.
//
// A position (u, v) falls on a pixel when trunc(u) is in [0, width) and
// trunc(v) in [0, height): for a source with pixels, when u is in
// (-1, width) and v in (-1, height), tests that a position that is not a
// number fails. A source without pixels has the limits at -1, so that no
// position passes.
struct SourceView {
    const unsigned char *pixels;
    std::ptrdiff_t pitch, pixelSize;
    int red, green, blue;
    bool hasPixels;
    double width, height;  // the limits of the tests
    explicit SourceView(const PixelBlock &block)
        : pixels(block.pixels),
          pitch(block.pitch),
          pixelSize(block.pixelSize),
          red(block.offset[0]),
          green(block.offset[1]),
          blue(block.offset[2]),
          hasPixels(block.width > 0 && block.height > 0),
          width(hasPixels ? block.width : -1.0),
          height(hasPixels ? block.height : -1.0) {}
};

// Tk's own layout: four bytes a pixel, red, green and blue first. A source
// laid out so is copied a word at a time.
bool HasTkLayout(const SourceView &source) {
    return source.pixelSize == 4 && source.red == 0 && source.green == 1 && source.blue == 2;
}

// The source pixel the position falls on as a result word (red, green,
// blue, and a byte of no meaning), or black when it falls outside.
template <bool kTkLayout>
inline void Sample(const SourceView &source, double u, double v, unsigned char *out) {
    uint32_t word = 0;
    if (u > -1.0 && u < source.width && v > -1.0 && v < source.height) {
        const unsigned char *in = source.pixels + static_cast<int>(v) * source.pitch +
                                  static_cast<int>(u) * source.pixelSize;
        if (kTkLayout) {
            std::memcpy(&word, in, 4);
        } else {
            const unsigned char rgb[4] = {in[source.red], in[source.green], in[source.blue], 0};
            std::memcpy(&word, rgb, 4);
        }
    }
    std::memcpy(out, &word, 4);
}

// The first column at or after X that the current projective cell's span
// no longer holds, at most `width`.
int SpanEndColumn(float spanEnd, int X, int width) {
    if (!(spanEnd > X)) return X;
    if (spanEnd >= width) return width;
    return static_cast<int>(std::ceil(spanEnd));
}

// Columns X0..X1-1 of the current projective cell on this row, by the
// evaluator's arithmetic.
template <bool kTkLayout>
void QuadSpan(const warp_state *state, int X0, int X1, const SourceView &source,
              unsigned char *row) {
    const float *F = state->eval.quad.map;
    const double f0 = F[0], f3 = F[3], f6 = F[6];
    const double rowU = state->eval.quad.rowU, rowV = state->eval.quad.rowV;
    const double rowW = state->eval.quad.rowW;
    for (int X = X0; X < X1; X++) {
        const double x = X + 0.5, w = f6 * x + rowW;
        Sample<kTkLayout>(source, (f0 * x + rowU) / w, (f3 * x + rowV) / w, row + 4 * X);
    }
}

#if defined(__x86_64__)
bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// Sampling four positions at once from a source in Tk's layout with
// pixels, as Sample does one: the range tests and pixel offsets for all
// four together, and a lane outside the source reads nothing and comes out
// black.
struct FourSampler {
    __m256d low, width, height;
    __m128i pitch;
    __m256i lowHalves;
    const int *pixels;

    __attribute__((target("avx2"))) explicit FourSampler(const SourceView &source)
        : low(_mm256_set1_pd(-1.0)),
          width(_mm256_set1_pd(source.width)),
          height(_mm256_set1_pd(source.height)),
          pitch(_mm_set1_epi32(static_cast<int>(source.pitch))),
          lowHalves(_mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6)),
          pixels(reinterpret_cast<const int *>(source.pixels)) {}

    __attribute__((target("avx2"))) void Sample(__m256d u, __m256d v, unsigned char *out) const {
        const __m256d inside = _mm256_and_pd(
            _mm256_and_pd(_mm256_cmp_pd(u, low, _CMP_GT_OQ), _mm256_cmp_pd(u, width, _CMP_LT_OQ)),
            _mm256_and_pd(_mm256_cmp_pd(v, low, _CMP_GT_OQ), _mm256_cmp_pd(v, height, _CMP_LT_OQ)));
        u = _mm256_and_pd(u, inside);  // lanes outside go to pixel 0, unread
        v = _mm256_and_pd(v, inside);
        const __m128i at = _mm_add_epi32(_mm_mullo_epi32(_mm256_cvttpd_epi32(v), pitch),
                                         _mm_slli_epi32(_mm256_cvttpd_epi32(u), 2));
        const __m128i mask = _mm256_castsi256_si128(
            _mm256_permutevar8x32_epi32(_mm256_castpd_si256(inside), lowHalves));
        const __m128i words = _mm_mask_i32gather_epi32(_mm_setzero_si128(), pixels, at, mask, 1);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out), words);
    }
};

// QuadSpan for a source in Tk's layout with pixels, four columns at a time.
__attribute__((target("avx2"))) void QuadSpanAvx2(const warp_state *state, int X0, int X1,
                                                  const SourceView &source, unsigned char *row) {
    const float *F = state->eval.quad.map;
    const __m256d f0 = _mm256_set1_pd(F[0]), f3 = _mm256_set1_pd(F[3]), f6 = _mm256_set1_pd(F[6]);
    const __m256d rowU = _mm256_set1_pd(state->eval.quad.rowU);
    const __m256d rowV = _mm256_set1_pd(state->eval.quad.rowV);
    const __m256d rowW = _mm256_set1_pd(state->eval.quad.rowW);
    const __m256d centres = _mm256_setr_pd(0.5, 1.5, 2.5, 3.5);
    const FourSampler sampler(source);
    int X = X0;
    for (; X + 4 <= X1; X += 4) {
        const __m256d x = _mm256_add_pd(centres, _mm256_set1_pd(X));
        const __m256d w = _mm256_add_pd(_mm256_mul_pd(f6, x), rowW);
        sampler.Sample(_mm256_div_pd(_mm256_add_pd(_mm256_mul_pd(f0, x), rowU), w),
                       _mm256_div_pd(_mm256_add_pd(_mm256_mul_pd(f3, x), rowV), w), row + 4 * X);
    }
    _mm256_zeroupper();  // the rest runs in code without AVX
    QuadSpan<true>(state, X, X1, source, row);
}

// Positions already worked out, sampled four at a time.
__attribute__((target("avx2"))) void SampleAllAvx2(const SourceView &source, const double *u,
                                                   const double *v, int count, unsigned char *out) {
    const FourSampler sampler(source);
    int k = 0;
    for (; k + 4 <= count; k += 4)
        sampler.Sample(_mm256_loadu_pd(u + k), _mm256_loadu_pd(v + k), out + 4 * k);
    _mm256_zeroupper();  // the rest runs in code without AVX
    for (; k < count; k++)
        Sample<true>(source, u[k], v[k], out + 4 * k);
}
#endif

// Whether the source can go through the four-at-a-time samplers: AVX2 on
// the processor, and a source in Tk's layout with pixels.
template <bool kTkLayout>
bool SamplesFour(const SourceView &source) {
#if defined(__x86_64__)
    return kTkLayout && source.hasPixels && HasAvx2();
#else
    return false;
#endif
}

template <bool kTkLayout>
void Span(const warp_state *state, int X0, int X1, const SourceView &source, unsigned char *row) {
#if defined(__x86_64__)
    if (SamplesFour<kTkLayout>(source)) return QuadSpanAvx2(state, X0, X1, source, row);
#endif
    QuadSpan<kTkLayout>(state, X0, X1, source, row);
}

template <bool kTkLayout>
void SampleAll(const SourceView &source, const double *u, const double *v, int count,
               unsigned char *out) {
#if defined(__x86_64__)
    if (SamplesFour<kTkLayout>(source)) return SampleAllAvx2(source, u, v, count, out);
#endif
    for (int k = 0; k < count; k++)
        Sample<kTkLayout>(source, u[k], v[k], out + 4 * k);
}

// Columns from X on while they stay in the current triangle, stepping as
// the evaluator does; returns the first column that leaves it (or width),
// with the evaluator's values those of the column before. The positions
// are stepped a batch at a time, then sampled together.
template <bool kTkLayout>
int TriangleRun(warp_state *state, int X, int width, const SourceView &source, unsigned char *row) {
    constexpr int kBatch = 32;
    auto &e = state->eval.triangle;
    double a = e.a, b = e.b, u = e.u, v = e.v;
    const double da = e.da, db = e.db, du = e.du, dv = e.dv;
    bool inside = true;
    while (inside && X < width) {
        double us[kBatch], vs[kBatch];
        int n = 0;
        for (; n < kBatch && X + n < width; n++) {
            const double nextA = a + da;
            const double nextB = b + db;
            if (!(nextA >= WARP_EDGE_LOW && nextB >= WARP_EDGE_LOW &&
                  nextA + nextB <= WARP_EDGE_HIGH)) {
                inside = false;
                break;
            }
            a = nextA, b = nextB, u += du, v += dv;
            us[n] = u, vs[n] = v;
        }
        SampleAll<kTkLayout>(source, us, vs, n, row + 4 * X);
        X += n;
    }
    e.a = a, e.b = b, e.u = u, e.v = v;
    return X;
}

template <bool kTkLayout>
void WarpRows(warp_state *state, const SourceView &source, const PixelBlock &destination) {
    // No row is cached after building, so the first pixel looks itself up.
    for (int Y = 0; Y < destination.height; Y++) {
        unsigned char *row = PixelAt(destination, 0, Y);
        int X = 0;
        while (X < destination.width) {
            const WarpPosition at = warp_eval(state, X, Y);
            Sample<kTkLayout>(source, at.u, at.v, row + 4 * X);
            X++;
            // Then as far as the cell or triangle goes, in one run.
            if (Y != state->scanRow) continue;
            if (state->evaluator == warp_eval_quad) {
                const int end = SpanEndColumn(state->eval.quad.spanEnd, X, destination.width);
                Span<kTkLayout>(state, X, end, source, row);
                X = end;
            } else {
                X = TriangleRun<kTkLayout>(state, X, destination.width, source, row);
            }
        }
    }
}

}  // namespace

void warp_image(const WarpPoint destinationPoints[WARP_POINTS],
                const WarpPoint sourcePoints[WARP_POINTS], const PixelBlock &source,
                const PixelBlock &destination) {
    warp_state state;
    warp_build(&state, destination.width, destination.height, destinationPoints, source.width,
               source.height, sourcePoints);
    const SourceView view(source);
    if (HasTkLayout(view)) {
        WarpRows<true>(&state, view, destination);
    } else {
        WarpRows<false>(&state, view, destination);
    }
}

}  // namespace velk
