"""Peer of mediancut_bench: Pillow's median-cut quantize to 256 colours on
noise images."""
import numpy as np
from PIL import Image

from _timing import report, seconds


def main():
    cases = {}
    for size in (128, 512, 2048):
        pixels = np.random.default_rng(1).integers(0, 256, (size, size, 3), dtype=np.uint8)
        image = Image.fromarray(pixels, "RGB")
        cases[f"mediancut/{size}"] = seconds(
            lambda: image.quantize(256, method=Image.Quantize.MEDIANCUT),
            min_total=0.5 if size < 2048 else 0, min_runs=5 if size < 2048 else 3)
    report(cases)


if __name__ == "__main__":
    main()
