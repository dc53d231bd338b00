"""Peer of zoom_bench: Pillow's resize on noise images, halving and doubling,
with the filter nearest to each of img_zoom's."""
import numpy as np
from PIL import Image

from _timing import report, seconds

FILTERS = {
    "box": Image.Resampling.BOX,
    "triangle": Image.Resampling.BILINEAR,
    "Mitchell": Image.Resampling.BICUBIC,
    "Lanczos3": Image.Resampling.LANCZOS,
}
SCALINGS = {"half": 0.5, "double": 2}


def main():
    cases = {}
    for size in (128, 512, 2048):
        pixels = np.random.default_rng(1).integers(0, 256, (size, size, 3), dtype=np.uint8)
        image = Image.fromarray(pixels, "RGB")
        for name, resample in FILTERS.items():
            for scaling, factor in SCALINGS.items():
                target = int(size * factor)
                cases[f"zoom/{name}/{size}/{scaling}"] = seconds(
                    lambda: image.resize((target, target), resample))
    report(cases)


if __name__ == "__main__":
    main()
