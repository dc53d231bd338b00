// Packed number arrays as the scripts keep them in byte arrays: elements
// of one type back to back in the machine's byte order, with no header.
// Plain memory only, so the bounds arithmetic is tested without Tcl.
#ifndef VELK_BYTES_KERNEL_H
#define VELK_BYTES_KERNEL_H

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace velk {

// Whether elements index .. index + count - 1 all lie in an array of
// elementCount elements. Exact for every int value: the sum is formed in
// 64 bits, so an index or count near INT_MAX cannot wrap into range.
inline bool RangeWithin(int index, int count, int elementCount) {
    return index >= 0 && count >= 0 &&
           static_cast<int64_t>(index) + count <= static_cast<int64_t>(elementCount);
}

// Element access through memcpy: the bytes of a Tcl byte array carry no
// alignment promise.
template <typename Element>
Element LoadElement(const unsigned char *bytes, int index) {
    Element value;
    std::memcpy(&value, bytes + static_cast<size_t>(index) * sizeof(Element), sizeof(Element));
    return value;
}

template <typename Element>
void StoreElement(unsigned char *bytes, int index, Element value) {
    std::memcpy(bytes + static_cast<size_t>(index) * sizeof(Element), &value, sizeof(Element));
}

// Rounds a double to the nearest single-precision value, as the hardware
// does, with magnitudes beyond the float range becoming infinities (a
// plain conversion of such a value is undefined behaviour in C++).
float RoundToSingle(double value);

}  // namespace velk

#endif
