// Bounds and conversions of packed arrays, at the extremes of int and of
// the float range (checked under UBSan too).
#include "bytes_kernel.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace {

TEST(RangeWithin, NoIntValueWrapsIntoRange) {
    struct Case {
        int index, count, elementCount;
        bool within;
    };
    const Case cases[] = {
        {0, 0, 0, true},
        {0, 1, 0, false},
        {3, 1, 4, true},
        {4, 0, 4, true},
        {4, 1, 4, false},
        {-1, 1, 4, false},
        {0, -1, 4, false},
        {1, INT_MAX, 4, false},
        {INT_MAX, INT_MAX, INT_MAX, false},
        {INT_MAX, 1, INT_MAX, false},
        {0, INT_MAX, INT_MAX, true},
        {INT_MIN, INT_MAX, 4, false},
    };
    // In int, index + count would wrap for cases such as INT_MAX + 1, and each of those must come
    // out false, while 0 + INT_MAX within INT_MAX elements is true. A negative index or count is
    // never within.
    for (const Case &c : cases) {
        EXPECT_EQ(velk::RangeWithin(c.index, c.count, c.elementCount), c.within)
            << c.index << " " << c.count << " " << c.elementCount;
    }
}

TEST(RoundToSingle, NearestFloatThenInfinity) {
    const float inf = std::numeric_limits<float>::infinity();
    const float largest = std::numeric_limits<float>::max();
    EXPECT_EQ(velk::RoundToSingle(0.1), 0.1f);
    EXPECT_EQ(static_cast<double>(velk::RoundToSingle(0.1)), 0.10000000149011612);
    EXPECT_EQ(velk::RoundToSingle(-2.25), -2.25f);
    EXPECT_EQ(velk::RoundToSingle(static_cast<double>(largest)), largest);
    // Just below the midpoint to the next power of two still rounds down.
    EXPECT_EQ(velk::RoundToSingle(0x1.fffffefffffffp+127), largest);
    // The exact midpoint between the largest float and 2^128 rounds to infinity.
    EXPECT_EQ(velk::RoundToSingle(0x1.ffffffp+127), inf);
    EXPECT_EQ(velk::RoundToSingle(1e300), inf);
    EXPECT_EQ(velk::RoundToSingle(-1e300), -inf);
    EXPECT_EQ(velk::RoundToSingle(-std::numeric_limits<double>::infinity()), -inf);
    EXPECT_TRUE(std::isnan(velk::RoundToSingle(std::nan(""))));
}

TEST(Elements, UnalignedLoadAndStore) {
    // bytes + 1 puts every element off alignment. The double at index 1 occupies bytes 9 to 16,
    // clear of the int32 at bytes 1 to 4.
    unsigned char bytes[1 + 2 * sizeof(double)] = {};
    velk::StoreElement<double>(bytes + 1, 1, -0.5);
    velk::StoreElement<int32_t>(bytes + 1, 0, -7);
    EXPECT_EQ(velk::LoadElement<double>(bytes + 1, 1), -0.5);
    EXPECT_EQ(velk::LoadElement<int32_t>(bytes + 1, 0), -7);
}

}  // namespace
