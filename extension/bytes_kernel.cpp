#include "bytes_kernel.h"

#include <cmath>
#include <limits>

namespace velk {

float RoundToSingle(double value) {
    // The midpoint between the largest float and the next power of two:
    // from there on, round-to-nearest-even gives infinity.
    const double overflowThreshold = 0x1.ffffffp+127;
    if (std::fabs(value) >= overflowThreshold) {
        const float infinity = std::numeric_limits<float>::infinity();
        return value > 0 ? infinity : -infinity;
    }
    return static_cast<float>(value);
}

}  // namespace velk
