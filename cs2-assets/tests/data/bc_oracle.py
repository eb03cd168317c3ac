#!/usr/bin/python3
"""Decodes a block-compressed image with Pillow's decoder, the independent check on our own.

usage: bc_oracle.py <bc1|bc3|bc4|bc5|bc6h|bc7> <width> <height> <blocks file> <RGBA output file>
The output is width x height pixels of R, G, B, A bytes; channels Pillow's mode lacks are written as 0 (colour)
or 255 (alpha).
"""
import sys

from PIL import Image

MODES = {
    "bc1": ("RGBA", (1,)),
    "bc3": ("RGBA", (3,)),
    "bc4": ("L", (4,)),
    "bc5": ("RGB", (5,)),
    "bc6h": ("RGB", (6, "BC6H")),
    "bc7": ("RGBA", (7,)),
}


def main():
    name, width, height, source, target = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4], sys.argv[5]
    mode, args = MODES[name]
    with open(source, "rb") as f:
        data = f.read()
    image = Image.frombytes(mode, (width, height), data, "bcn", args)
    with open(target, "wb") as f:
        f.write(image.convert("RGBA").tobytes())


main()
