#!/usr/bin/env python3
"""Draws the resident's icons: the application icon and the two notification-area glyphs."""
import math
import struct
import sys
import zlib
from pathlib import Path


def coverage(size, x, y, shape):
    # 4x4 supersampling for soft edges.
    hits = 0
    for sy in range(4):
        for sx in range(4):
            if shape((x + (sx + 0.5) / 4) / size, (y + (sy + 0.5) / 4) / size):
                hits += 1
    return hits / 16


def frame(u, v):
    # A viewfinder: four corner brackets around a dot.
    t, arm, lo, hi = 0.1, 0.3, 0.1, 0.9
    for cx, cy in ((lo, lo), (hi, lo), (lo, hi), (hi, hi)):
        dx, dy = u - cx, v - cy
        sx, sy = (1 if cx == lo else -1), (1 if cy == lo else -1)
        along_x = 0 <= dx * sx <= arm and 0 <= dy * sy <= t
        along_y = 0 <= dy * sy <= arm and 0 <= dx * sx <= t
        if along_x or along_y:
            return True
    return math.hypot(u - 0.5, v - 0.5) <= 0.14


def rounded_square(u, v):
    r = 0.22
    x, y = min(u, 1 - u), min(v, 1 - v)
    if x >= r or y >= r:
        return 0.02 <= u <= 0.98 and 0.02 <= v <= 0.98
    return math.hypot(r - x, r - y) <= r - 0.02


def pixels(size, kind):
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            if kind == "app":
                back = coverage(size, x, y, rounded_square)
                mark = coverage(size, x, y, lambda u, v: frame((u - 0.18) / 0.64, (v - 0.18) / 0.64))
                r = round(0x2F * (1 - mark) + 0xFF * mark)
                g = round(0x6B * (1 - mark) + 0xFF * mark)
                b = round(0xE8 * (1 - mark) + 0xFF * mark)
                row.append((r, g, b, round(255 * back)))
            else:
                value = 0x1C if kind == "dark" else 0xF4
                row.append((value, value, value, round(255 * coverage(size, x, y, frame))))
        rows.append(row)
    return rows


def bmp_entry(size, rows):
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    data = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for (r, g, b, a) in row)
    mask_row = ((size + 31) // 32) * 4
    return header + data + bytes(mask_row * size)


def png_entry(size, rows):
    raw = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def write_ico(path, kind, sizes):
    images = [png_entry(s, pixels(s, kind)) if s >= 256 else bmp_entry(s, pixels(s, kind)) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for size, image in zip(sizes, images):
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    path.write_bytes(out + b"".join(images))


if __name__ == "__main__":
    folder = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).parent)
    write_ico(folder / "nesk.ico", "app", [16, 20, 24, 32, 40, 48, 64, 128, 256])
    write_ico(folder / "tray-dark.ico", "dark", [16, 20, 24, 32, 40, 48, 64])
    write_ico(folder / "tray-light.ico", "light", [16, 20, 24, 32, 40, 48, 64])
