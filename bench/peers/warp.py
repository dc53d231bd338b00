"""Peer of warp_bench: Pillow's MESH transform with nearest sampling on a
noise image, over the same 60 cells that img_warp maps.

Both sides start from the face-like layout of 26 control points in 64ths of
the side (tests/extension/warp_layout.h), the destination as it is and the
source with each point moved by up to 1.5/64 of the side, exactly as
warp_bench.cpp moves it. The grid lines and the 7 x 11 grid points of each
side are derived here by img_warp's own rules. The destination's lines are
axis-aligned, so each of its 60 cells is a whole-pixel rectangle: the box
Pillow asks for. The quad is the matching source cell (top left, bottom left,
bottom right, top right grid points). Pillow maps each cell bilinearly where
img_warp maps it projectively, or through triangles in the 26 cells its
region table marks; both visit every destination pixel once and sample one
source pixel for it.
"""
import math
import os
import re

import numpy as np
from PIL import Image

from _timing import report, seconds

LAYOUT_HEADER = os.path.join(os.path.dirname(__file__), "..", "..", "tests", "extension",
                             "warp_layout.h")


def layout():
    """The 26 points (x, y) in 64ths, read from the tests' header."""
    with open(LAYOUT_HEADER) as header:
        table = header.read().split("{", 1)[1]
    numbers = [int(n) for n in re.findall(r"-?\d+", table.split(";", 1)[0])]
    return list(zip(numbers[0::2], numbers[1::2]))


def control_points(size, source):
    points = []
    for index, (x, y) in enumerate(layout()):
        if source:
            x += 1.5 * math.sin(index * 1.7)
            y += 1.5 * math.cos(index * 2.3)
        points.append((x / 64 * size, y / 64 * size))
    return points


def grid_points(points, size):
    """G(i, j) for rows 0..6 and columns 0..10, by img_warp's grid lines."""
    def through(a, b, vertical):
        (ax, ay), (bx, by) = (a[::-1], b[::-1]) if vertical else (a, b)
        m = (by - ay) / (bx - ax)
        return m, ay - m * ax

    def with_slope(a, m, vertical):
        ax, ay = a[::-1] if vertical else a
        return m, ay - m * ax

    p = points
    h = [None] * 7
    v = [None] * 11
    h[0], h[6] = (0.0, 0.0), (0.0, float(size))
    h[2], h[3], h[4] = through(p[1], p[2], False), through(p[7], p[8], False), \
        through(p[11], p[12], False)
    mean = sum(h[i][0] * (1 / 3) for i in (2, 3, 4))
    v[0], v[10] = (0.0, 0.0), (0.0, float(size))
    v[5] = through(p[0], p[13], True)
    h[1], h[5] = with_slope(p[0], mean, False), with_slope(p[13], mean, False)
    for line, point in ((1, 21), (2, 9), (3, 3), (4, 4), (6, 5), (7, 6), (8, 10), (9, 24)):
        v[line] = with_slope(p[point], v[5][0], True)
    grid = []
    for m1, k1 in h:
        row = []
        for m2, k2 in v:
            y = (m1 * k2 + k1) / (1 - m1 * m2)
            row.append((m2 * y + k2, y))
        grid.append(row)
    return grid


def mesh(size):
    dst = grid_points(control_points(size, False), size)
    src = grid_points(control_points(size, True), size)
    cells = []
    for i in range(6):
        for j in range(10):
            box = (round(dst[i][j][0]), round(dst[i][j][1]),
                   round(dst[i + 1][j + 1][0]), round(dst[i + 1][j + 1][1]))
            quad = (*src[i][j], *src[i + 1][j], *src[i + 1][j + 1], *src[i][j + 1])
            cells.append((box, quad))
    return cells


def main():
    cases = {}
    for size in (128, 512, 2048):
        pixels = np.random.default_rng(1).integers(0, 256, (size, size, 3), dtype=np.uint8)
        image = Image.fromarray(pixels, "RGB")
        cells = mesh(size)
        cases[f"warp/{size}"] = seconds(
            lambda: image.transform((size, size), Image.Transform.MESH, cells,
                                    Image.Resampling.NEAREST))
    report(cases)


if __name__ == "__main__":
    main()
