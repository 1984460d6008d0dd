#!/usr/bin/env python3
"""Compares two PNG pictures of the same frame, the page's (WebGL) and the simulator's (software).

The renderers differ in filtering and rounding, so pixels may differ a little everywhere and more
along edges; a wrong picture (a missing sprite, a shifted layer, a wrong colour) moves far more.
Passes when the mean difference per channel is at most --mean and at most --far of the pixels
differ by more than 64 in some channel.

    png_compare.py expected.png actual.png [--mean 2] [--far 0.01]

(Seen: a mean of 0.15 to 0.31 and 0.1 to 0.2 % far off for the same frame; two different scenes
differ by far more.)
"""
import argparse
import struct
import sys
import zlib


def read_png(path):
    """(width, height, rows of RGBA bytes) of an 8-bit RGB or RGBA picture, not interlaced."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit("png_compare.py: %s is not a PNG picture" % path)
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace != 0:
        sys.exit("png_compare.py: %s is not 8-bit RGB or RGBA without interlacing" % path)
    channels = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(bytes(line) if channels == 4 else
                    bytes(b for x in range(width) for b in (*line[x * 3:x * 3 + 3], 255)))
        previous = line
    return width, height, rows


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("expected")
    parser.add_argument("actual")
    parser.add_argument("--mean", type=float, default=2)
    parser.add_argument("--far", type=float, default=0.01)
    args = parser.parse_args()
    w1, h1, a = read_png(args.expected)
    w2, h2, b = read_png(args.actual)
    if (w1, h1) != (w2, h2):
        print("png_compare.py: %s is %dx%d, %s %dx%d" % (args.expected, w1, h1, args.actual, w2, h2))
        return 1
    total, far = 0, 0
    for ra, rb in zip(a, b):
        for x in range(w1):
            # Colour only: the page's canvas is opaque, the simulator's picture may keep alpha.
            d = [abs(ra[x * 4 + c] - rb[x * 4 + c]) for c in range(3)]
            total += sum(d)
            far += max(d) > 64
    mean = total / (w1 * h1 * 3)
    share = far / (w1 * h1)
    verdict = mean <= args.mean and share <= args.far
    print("png_compare.py: %s against %s: mean difference %.2f (at most %g), %.2f%% of the pixels far off "
          "(at most %.2f%%): %s" % (args.actual, args.expected, mean, args.mean, share * 100, args.far * 100,
                                    "the same picture" if verdict else "DIFFERENT"))
    return 0 if verdict else 1


if __name__ == "__main__":
    sys.exit(main())
