"""numpy on the operations of img_blend3, img_minimum and img_maximum.

Images are H x W x 3 uint8 noise arrays, the form a numpy user holds an RGB
picture in. Every output is preallocated and written with out=:

- minimum/maximum: np.minimum / np.maximum of two uint8 arrays.
- blend3: the three inputs are already float32 (their conversion from uint8
  is not timed); out = w1*a + w2*b + w3*c as five ufunc calls into a float32
  output and a float32 scratch array, then np.copyto into a uint8 array with
  unsafe casting, which truncates toward zero like img_blend3. The weights
  are those of the C++ cases, 1 1 2, normalised.

numpy has no equivalent of a Tcl command, so each time is reported both as
the kernel case and as the command case, for the two sides of compare.py.
"""
import numpy as np

from _timing import report, seconds

SIZES = (128, 512, 2048)


def noise(rng, size):
    return rng.integers(0, 256, (size, size, 3), dtype=np.uint8)


def main():
    rng = np.random.default_rng(1)
    cases = {}
    for size in SIZES:
        a, b, c = noise(rng, size), noise(rng, size), noise(rng, size)
        out = np.empty_like(a)
        minimum = seconds(lambda: np.minimum(a, b, out=out))
        maximum = seconds(lambda: np.maximum(a, b, out=out))

        fa, fb, fc = (x.astype(np.float32) for x in (a, b, c))
        w1, w2, w3 = (np.float32(w / 4) for w in (1, 1, 2))
        total = np.empty_like(fa)
        scratch = np.empty_like(fa)

        def blend3():
            np.multiply(fa, w1, out=total)
            np.multiply(fb, w2, out=scratch)
            np.add(total, scratch, out=total)
            np.multiply(fc, w3, out=scratch)
            np.add(total, scratch, out=total)
            np.copyto(out, total, casting="unsafe")

        blend = seconds(blend3)
        for level in ("kernel", "command"):
            cases[f"minimum/{level}/{size}"] = minimum
            cases[f"maximum/{level}/{size}"] = maximum
            cases[f"blend3/{level}/{size}"] = blend
    report(cases)


if __name__ == "__main__":
    main()
