// Parametric deformation of the game's head mesh: a vector of 22 face
// parameters moves fixed sets of the head's first 772 vertices by fixed
// rules (offsets, scalings about reference vertices, a turn of each eye
// area, and two whole-head transforms). Plain memory only, no Tcl.
//
// The head's right half mirrors its left with vertex numbers 300 higher;
// the vertex sets are constant tables in deform_kernel.cpp.
#ifndef VELK_DEFORM_KERNEL_H
#define VELK_DEFORM_KERNEL_H

#include <cstddef>

namespace velk {

// The parameter array: 22 (index, value) pairs of 4-byte floats.
constexpr size_t deformParameterPairs = 22;
constexpr size_t deformParameterBytes = deformParameterPairs * 2 * sizeof(float);

// Parameters are numbered 0..46; the rules read 22 of them.
constexpr int deformSlotCount = 47;

// The vertices the rules change: 0..771, three floats each. Any further
// vertices of the array are left as they are.
constexpr int deformVertexCount = 772;
constexpr size_t deformVertexBytes = deformVertexCount * 3 * sizeof(float);

// Parameter k is slot[k]. Slots that no pair names keep their neutral
// value, so a parameter left out leaves its part of the head alone.
struct DeformParameters {
    float slot[deformSlotCount];
};

// Every slot at its neutral value: 1 for the scales and aspects (5, 6, 7,
// 8, 9, 10, 11, 12, 19, 20, 35, 36), 0 for everything else.
DeformParameters NeutralDeformParameters();

// Reads the (index, value) pairs of a parameter array (native floats,
// `length` bytes) into neutral slots, later pairs overwriting earlier ones.
// An index is its float truncated toward zero. Returns null, or the
// message of the first fault: "wrong number of bytes for parameters" when
// the array is not 22 pairs long, "parameter index out of bounds" for an
// index outside 0..46 (NaN included).
const char *ReadDeformParameters(const unsigned char *bytes, size_t length,
                                 DeformParameters *parameters);

// Deforms vertices 0..771 of `vertices` (x, y, z floats back to back, no
// alignment needed, `length` bytes) in place, or returns "too few bytes for
// vertices" when the array holds fewer than 772 vertices and leaves it
// alone. Arithmetic is in double; each coordinate is stored back as a float
// at each step. Degenerate parameters (an aspect of 0, say) give infinite
// or undefined coordinates, never a fault.
const char *DeformHead(const DeformParameters &parameters, unsigned char *vertices, size_t length);

}  // namespace velk

#endif
