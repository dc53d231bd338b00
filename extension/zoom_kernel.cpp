#include "zoom_kernel.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace velk {

namespace {

double BoxFilter(double t) {
    return (t > -0.5 && t <= 0.5) ? 1.0 : 0.0;
}

double TriangleFilter(double t) {
    double a = std::fabs(t);
    return a < 1.0 ? 1.0 - a : 0.0;
}

double BellFilter(double t) {
    double a = std::fabs(t);
    if (a < 0.5) return 0.75 - a * a;
    if (a < 1.5) return 0.5 * ((a - 1.5) * (a - 1.5));
    return 0.0;
}

double BSplineFilter(double t) {
    double a = std::fabs(t);
    if (a < 1.0) return 0.5 * a * a * a - a * a + 2.0 / 3.0;
    if (a < 2.0) return (2.0 - a) * (2.0 - a) * (2.0 - a) / 6.0;
    return 0.0;
}

// The default filter: a cubic that is 1 at 0 and falls smoothly to 0 at 1.
double SmoothStepFilter(double t) {
    double a = std::fabs(t);
    return a < 1.0 ? 2.0 * a * a * a - 3.0 * a * a + 1.0 : 0.0;
}

constexpr double kPi = 3.14159265358979323846;

double Sinc(double x) {
    if (x == 0.0) return 1.0;
    x *= kPi;
    return std::sin(x) / x;
}

double Lanczos3Filter(double t) {
    double a = std::fabs(t);
    return a < 3.0 ? Sinc(a) * Sinc(a / 3.0) : 0.0;
}

double MitchellFilter(double t) {
    double a = std::fabs(t);
    if (a < 1.0) return (7.0 * a * a * a - 12.0 * a * a + 16.0 / 3.0) / 6.0;
    if (a < 2.0) return (-(7.0 / 3.0) * a * a * a + 12.0 * a * a - 20.0 * a + 32.0 / 3.0) / 6.0;
    return 0.0;
}

// Two doubles handled as one value, in one SIMD register. Each lane is
// summed on its own, so its arithmetic is that of a plain double.
typedef double DoublePair __attribute__((vector_size(16)));

inline DoublePair Pair(double value) {
    return DoublePair{value, value};
}

// Weighted sums clamped to bytes and truncated toward zero: below 0 (or not
// a number) gives 0, above 255 gives 255. The result is whole-valued.
inline DoublePair ClampToByteValues(DoublePair sum) {
#ifdef __SSE2__
    // max_pd gives its second operand when the first is not a number.
    sum = _mm_min_pd(_mm_max_pd(sum, Pair(0.0)), Pair(255.0));
    return _mm_cvtepi32_pd(_mm_cvttpd_epi32(sum));
#else
    for (int lane = 0; lane < 2; lane++) {
        double v = sum[lane] > 255.0 ? 255.0 : sum[lane];
        sum[lane] = v > 0.0 ? static_cast<int>(v) : 0.0;
    }
    return sum;
#endif
}

inline unsigned char ClampToByte(double sum) {
    return static_cast<unsigned char>(ClampToByteValues(Pair(sum))[0]);
}

#ifdef __SSE2__
// Four pairs of sums, clamped and truncated, as four 32-bit integers.
inline __m128i ClampToInts(__m128d low, __m128d high) {
    low = _mm_min_pd(_mm_max_pd(low, Pair(0.0)), Pair(255.0));
    high = _mm_min_pd(_mm_max_pd(high, Pair(0.0)), Pair(255.0));
    return _mm_unpacklo_epi64(_mm_cvttpd_epi32(low), _mm_cvttpd_epi32(high));
}
#endif

// Every byte value as a double: a table look-up is cheaper than a
// conversion when both lanes of a pair are filled from bytes.
struct ByteValues {
    double value[256];
    constexpr ByteValues() : value() {
        for (int i = 0; i < 256; i++)
            value[i] = i;
    }
};
constexpr ByteValues kByteValues;

// Channel c of pixel x of two source rows: pairs[3 * x + c] holds row a's
// value in lane 0 and row b's in lane 1.
void LoadRowPair(const PixelBlock &src, int a, int b, DoublePair *pairs) {
    const unsigned char *inA = PixelAt(src, 0, a), *inB = PixelAt(src, 0, b);
#ifdef __SSE2__
    if (src.pixelSize == 4 && src.offset[0] == 0 && src.offset[1] == 1 && src.offset[2] == 2) {
        // Tk's own layout: widen both rows' pixels together, row a's bytes
        // interleaved with row b's, to 32-bit integers and then doubles.
        const __m128i zero = _mm_setzero_si128();
        for (int x = 0; x < src.width; x++) {
            int pixelA, pixelB;
            std::memcpy(&pixelA, inA + 4 * x, 4);
            std::memcpy(&pixelB, inB + 4 * x, 4);
            const __m128i bytes =
                _mm_unpacklo_epi8(_mm_cvtsi32_si128(pixelA), _mm_cvtsi32_si128(pixelB));
            const __m128i words = _mm_unpacklo_epi8(bytes, zero);
            const __m128i redGreen = _mm_unpacklo_epi16(words, zero);
            const __m128i blueAlpha = _mm_unpackhi_epi16(words, zero);
            pairs[3 * x] = _mm_cvtepi32_pd(redGreen);
            pairs[3 * x + 1] = _mm_cvtepi32_pd(_mm_unpackhi_epi64(redGreen, redGreen));
            pairs[3 * x + 2] = _mm_cvtepi32_pd(blueAlpha);
        }
        return;
    }
#endif
    const double *value = kByteValues.value;
    for (int x = 0; x < src.width; x++, inA += src.pixelSize, inB += src.pixelSize) {
        for (int c = 0; c < 3; c++) {
            pairs[3 * x + c] = DoublePair{value[inA[src.offset[c]]], value[inB[src.offset[c]]]};
        }
    }
}

// Horizontal pass over two rows at once: each row resampled to the new
// width, clamped and truncated, into outA and outB (3 values a pixel, as
// doubles, ready for the vertical pass).
void ResampleRowPair(const DoublePair *pairs, const AxisContributions &columns, int newWidth,
                     double *outA, double *outB) {
    const size_t *first = columns.first.data();
    const int *source = columns.source.data();
    const double *weight = columns.weight.data();
    for (int x = 0; x < newWidth; x++) {
        DoublePair red = {}, green = {}, blue = {};
        for (size_t t = first[x]; t < first[x + 1]; t++) {
            const DoublePair *pixel = pairs + 3 * static_cast<size_t>(source[t]);
            const DoublePair w = Pair(weight[t]);
            red += w * pixel[0];
            green += w * pixel[1];
            blue += w * pixel[2];
        }
        const DoublePair r = ClampToByteValues(red), g = ClampToByteValues(green),
                         b = ClampToByteValues(blue);
        outA[3 * x] = r[0];
        outA[3 * x + 1] = g[0];
        outA[3 * x + 2] = b[0];
        outB[3 * x] = r[1];
        outB[3 * x + 1] = g[1];
        outB[3 * x + 2] = b[1];
    }
}

// The horizontal pass's rows, made when the vertical pass first asks for
// them and kept while later output rows may still need them. When the
// filter spans fewer rows than the source has, a row lives in the slot of
// its position modulo the ring size, which is larger than any output row's
// span plus one: the rows of one output row never share a slot, even with
// the extra row made alongside. Otherwise every source row gets a slot.
class RowRing {
public:
    RowRing(const PixelBlock &src, const AxisContributions &columns, const AxisContributions &rows,
            int newWidth)
        : src_(src), columns_(columns), newWidth_(newWidth) {
        long long span = 0;
        for (size_t i = 0; i + 1 < rows.first.size(); i++) {
            if (rows.first[i + 1] > rows.first[i]) {
                span = std::max(
                    span, rows.position[rows.first[i + 1] - 1] - rows.position[rows.first[i]] + 1);
            }
        }
        byPosition_ = span + 2 < src.height;
        slots_ = byPosition_ ? span + 2 : src.height;
        stride_ = (static_cast<size_t>(newWidth) * 3 + 1) & ~size_t{1};
        values_.reset(new double[static_cast<size_t>(slots_) * stride_]);
        held_.assign(static_cast<size_t>(slots_), kNone);
        pairs_.reset(new DoublePair[static_cast<size_t>(src.width) * 3]);
    }

    // The resampled source row at this position (wrapped: source).
    const double *Row(long long position, int source) {
        const long long key = byPosition_ ? position : source;
        const size_t slot = Slot(key);
        if (held_[slot] != key) {
            // Make the next row too, two rows being as cheap as one.
            const long long nextKey = byPosition_ ? key + 1 : (key + 1) % src_.height;
            const size_t nextSlot = Slot(nextKey);
            const int next = source + 1 < src_.height ? source + 1 : 0;
            const bool both = held_[nextSlot] != nextKey;
            LoadRowPair(src_, source, both ? next : source, pairs_.get());
            ResampleRowPair(pairs_.get(), columns_, newWidth_, Values(slot),
                            both ? Values(nextSlot) : scratch());
            held_[slot] = key;
            if (both) held_[nextSlot] = nextKey;
        }
        return Values(slot);
    }

private:
    static constexpr long long kNone = LLONG_MIN;

    size_t Slot(long long key) const {
        long long slot = key % slots_;
        return static_cast<size_t>(slot < 0 ? slot + slots_ : slot);
    }
    double *Values(size_t slot) { return values_.get() + slot * stride_; }
    double *scratch() {
        if (!scratch_) scratch_.reset(new double[stride_]);
        return scratch_.get();
    }

    const PixelBlock &src_;
    const AxisContributions &columns_;
    const int newWidth_;
    bool byPosition_;
    long long slots_;
    size_t stride_;
    std::unique_ptr<double[]> values_;
    std::vector<long long> held_;
    std::unique_ptr<DoublePair[]> pairs_;
    std::unique_ptr<double[]> scratch_;
};

// Vertical pass for one output row: out[e] = the clamped, truncated sum
// over the taps of weights[t] * rows[t][e]. Every value sums its taps in
// list order, exactly as a one-value-at-a-time loop would; with SSE2,
// sixteen values at a time, their sums kept in registers across all taps.
void SumRows(const double *const *rows, const double *weights, size_t taps, int length,
             unsigned char *out) {
    int e = 0;
#ifdef __SSE2__
    for (; e + 16 <= length; e += 16) {
        __m128d s0 = _mm_setzero_pd(), s1 = s0, s2 = s0, s3 = s0, s4 = s0, s5 = s0, s6 = s0,
                s7 = s0;
        for (size_t t = 0; t < taps; t++) {
            const __m128d w = Pair(weights[t]);
            const double *row = rows[t] + e;
            s0 = _mm_add_pd(s0, _mm_mul_pd(w, _mm_loadu_pd(row)));
            s1 = _mm_add_pd(s1, _mm_mul_pd(w, _mm_loadu_pd(row + 2)));
            s2 = _mm_add_pd(s2, _mm_mul_pd(w, _mm_loadu_pd(row + 4)));
            s3 = _mm_add_pd(s3, _mm_mul_pd(w, _mm_loadu_pd(row + 6)));
            s4 = _mm_add_pd(s4, _mm_mul_pd(w, _mm_loadu_pd(row + 8)));
            s5 = _mm_add_pd(s5, _mm_mul_pd(w, _mm_loadu_pd(row + 10)));
            s6 = _mm_add_pd(s6, _mm_mul_pd(w, _mm_loadu_pd(row + 12)));
            s7 = _mm_add_pd(s7, _mm_mul_pd(w, _mm_loadu_pd(row + 14)));
        }
        const __m128i bytes =
            _mm_packus_epi16(_mm_packs_epi32(ClampToInts(s0, s1), ClampToInts(s2, s3)),
                             _mm_packs_epi32(ClampToInts(s4, s5), ClampToInts(s6, s7)));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + e), bytes);
    }
#endif
    for (; e < length; e++) {
        double sum = 0.0;
        for (size_t t = 0; t < taps; t++)
            sum += weights[t] * rows[t][e];
        out[e] = ClampToByte(sum);
    }
}

}  // namespace

const ZoomFilter zoomFilters[zoomFilterCount] = {
    {"box", 0.5, BoxFilter},           {"triangle", 1.0, TriangleFilter},
    {"bell", 1.5, BellFilter},         {"B_spline", 2.0, BSplineFilter},
    {"filter", 1.0, SmoothStepFilter}, {"Lanczos3", 3.0, Lanczos3Filter},
    {"Mitchell", 2.0, MitchellFilter},
};

const ZoomFilter *FindZoomFilter(const char *name) {
    for (const ZoomFilter &filter : zoomFilters) {
        if (std::strcmp(filter.name, name) == 0) return &filter;
    }
    return nullptr;
}

const ZoomFilter &DefaultZoomFilter() {
    return zoomFilters[4];
}

AxisContributions ComputeContributions(int newSize, int oldSize, const ZoomFilter &filter) {
    AxisContributions list;
    const double scale = static_cast<double>(newSize) / static_cast<double>(oldSize);
    const bool reducing = scale < 1.0;
    const double width = reducing ? filter.support / scale : filter.support;
    list.first.reserve(static_cast<size_t>(newSize) + 1);
    for (int i = 0; i < newSize; i++) {
        list.first.push_back(list.source.size());
        const double centre = i / scale;
        const long long left = static_cast<long long>(std::ceil(centre - width));
        const long long right = static_cast<long long>(std::floor(centre + width));
        for (long long j = left; j <= right; j++) {
            double weight =
                reducing ? filter.value((centre - j) * scale) * scale : filter.value(centre - j);
            if (weight == 0.0) continue;
            long long wrapped = j % oldSize;
            if (wrapped < 0) wrapped += oldSize;
            list.position.push_back(j);
            list.source.push_back(static_cast<int>(wrapped));
            list.weight.push_back(weight);
        }
    }
    list.first.push_back(list.source.size());
    return list;
}

void ZoomImage(const PixelBlock &src, const PixelBlock &dst, const ZoomFilter &filter) {
    const AxisContributions columns = ComputeContributions(dst.width, src.width, filter);
    const AxisContributions rows = ComputeContributions(dst.height, src.height, filter);
    RowRing ring(src, columns, rows, dst.width);
    std::vector<const double *> tapRows;
    for (int y = 0; y < dst.height; y++) {
        const size_t first = rows.first[y], taps = rows.first[y + 1] - first;
        tapRows.resize(taps);
        for (size_t t = 0; t < taps; t++) {
            tapRows[t] = ring.Row(rows.position[first + t], rows.source[first + t]);
        }
        SumRows(tapRows.data(), &rows.weight[first], taps, dst.width * 3, PixelAt(dst, 0, y));
    }
}

}  // namespace velk
