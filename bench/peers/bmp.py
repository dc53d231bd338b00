"""Peer of bmp_bench: Pillow's BMP codec on the files bmp_bench wrote.

- read: Image.open(path).load(), the decoded image in memory: RGB for the
  24-bit files; for the 8-bit files Pillow keeps the indexes (mode "P") and
  maps the file's pixel data rather than reading it, where a photo must
  hold every pixel's colour.
- write: image.save(path, "BMP") of the image so loaded.

The files are those bmp_bench leaves in QUORVEL_BMP_BENCH_DIR (default
/tmp/quorvel-bmp-bench): noise24-SIZE.bmp with as many colours as pixels,
palette8-SIZE.bmp with 256 colours. A missing file is made here alike
(numpy noise saved by Pillow), so the script also runs alone.
"""
import os

import numpy as np
from PIL import Image

from _timing import report, seconds

SIZES = (128, 512, 2048)
BENCH_DIR = os.environ.get("QUORVEL_BMP_BENCH_DIR", "/tmp/quorvel-bmp-bench")


def file_path(depth, size):
    kind = "noise24" if depth == 24 else "palette8"
    return os.path.join(BENCH_DIR, f"{kind}-{size}.bmp")


def make_file(path, depth, size):
    rng = np.random.default_rng(size)
    if depth == 24:
        image = Image.fromarray(rng.integers(0, 256, (size, size, 3), dtype=np.uint8), "RGB")
    else:
        image = Image.fromarray(rng.integers(0, 256, (size, size), dtype=np.uint8), "P")
        image.putpalette(rng.integers(0, 256, 768, dtype=np.uint8).tobytes())
    os.makedirs(BENCH_DIR, exist_ok=True)
    image.save(path, "BMP")


def main():
    cases = {}
    for depth in (24, 8):
        for size in SIZES:
            path = file_path(depth, size)
            if not os.path.exists(path):
                make_file(path, depth, size)
            out = os.path.join(BENCH_DIR, f"peer-written-{depth}-{size}.bmp")

            def read():
                with Image.open(path) as image:
                    image.load()

            image = Image.open(path)
            image.load()
            cases[f"bmp/read/{depth}/{size}"] = seconds(read)
            cases[f"bmp/write/{depth}/{size}"] = seconds(lambda: image.save(out, "BMP"))
    report(cases)


if __name__ == "__main__":
    main()
