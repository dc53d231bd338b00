// A face-like set of the warp's 26 control points (x, y), in 64ths of the
// image side, shared by the warp's tests and benchmark: its grid lines are
// axis-aligned and fall on whole pixels of any image whose sides are
// multiples of 64, and its triangles tile the triangulated cells.
#ifndef QUORVEL_TESTS_WARP_LAYOUT_H
#define QUORVEL_TESTS_WARP_LAYOUT_H

const int kWarpLayout[26][2] = {
    {32, 10}, {22, 19}, {42, 19}, {19, 24}, {26, 24}, {38, 24}, {45, 24}, {22, 29}, {42, 29},
    {13, 33}, {51, 33}, {26, 38}, {38, 38}, {32, 51}, {16, 14}, {22, 13}, {29, 14}, {35, 14},
    {42, 13}, {48, 14}, {10, 19}, {6, 22},  {10, 35}, {54, 19}, {58, 22}, {54, 35},
};

#endif
