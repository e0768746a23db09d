#!/usr/bin/env python3
"""Decodes the PNG pictures of two folders (as --capture writes them) with
Python's own zlib and compares what they show: size, palette and every
pixel, whatever their compressed bytes.  A change of the PNG encoder is
checked with it against pictures written before.

    tools/compare_pictures.py DIR_A DIR_B

Exit status 0 when every picture of DIR_A is in DIR_B and shows the same.
"""
import argparse
import os
import struct
import sys
import zlib


def paeth(a: int, b: int, c: int) -> int:
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else b if pb <= pc else c


def unfilter(data: bytes, width: int, height: int, bits: int) -> list[bytes]:
    """The rows of an indexed picture, filters undone (one byte a pixel step)."""
    row_bytes = (width * bits + 7) // 8
    rows, previous, at = [], bytearray(row_bytes), 0
    for _ in range(height):
        kind, row = data[at], bytearray(data[at + 1:at + 1 + row_bytes])
        at += 1 + row_bytes
        for x in range(row_bytes):
            left = row[x - 1] if x else 0
            up, up_left = previous[x], previous[x - 1] if x else 0
            row[x] = (row[x] + (0, left, up, (left + up) // 2, paeth(left, up, up_left))[kind]) & 0xFF
        rows.append(bytes(row))
        previous = row
    return rows


def decode(path: str) -> tuple[int, int, int, bytes, list[bytes]]:
    """Width, height, bit depth, palette and the rows of indices."""
    with open(path, "rb") as file:
        png = file.read()
    if png[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    at, chunks, idat = 8, {}, b""
    while at < len(png):
        length, kind = struct.unpack(">I4s", png[at:at + 8])
        body = png[at + 8:at + 8 + length]
        if zlib.crc32(kind + body) != struct.unpack(">I", png[at + 8 + length:at + 12 + length])[0]:
            raise ValueError(f"{path}: bad check of {kind.decode()}")
        if kind == b"IDAT":
            idat += body
        else:
            chunks[kind] = body
        at += 12 + length
    width, height, bits, colour_type = struct.unpack(">IIBB", chunks[b"IHDR"][:10])
    if colour_type != 3:
        raise ValueError(f"{path}: not an indexed picture")
    return width, height, bits, chunks[b"PLTE"], unfilter(zlib.decompress(idat), width, height, bits)


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("first", metavar="DIR_A", help="folder of pictures written before")
    parser.add_argument("second", metavar="DIR_B", help="folder of pictures to compare with them")
    arguments = parser.parse_args()
    first, second = arguments.first, arguments.second
    names = sorted(name for name in os.listdir(first) if name.endswith(".png"))
    differing = [name for name in names if decode(os.path.join(first, name)) != decode(os.path.join(second, name))]
    for name in differing[:10]:
        print(f"{name}: the pictures differ")
    print(f"{len(names) - len(differing)} of {len(names)} pictures show the same")
    return 1 if differing or not names else 0


if __name__ == "__main__":
    sys.exit(main())
