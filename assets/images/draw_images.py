# Draws brand.png and silk.png beside this file: python3 assets/images/draw_images.py
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def filtered_rows(width, height, rgba):
    # Each row with the filter that leaves the smallest sum of residues, as encoders usually pick.
    stride = width * 4
    out = bytearray()
    previous = bytes(stride)
    for y in range(height):
        row = rgba[y * stride:(y + 1) * stride]
        candidates = []
        for kind in range(5):
            line = bytearray(stride)
            for i in range(stride):
                left = row[i - 4] if i >= 4 else 0
                up = previous[i]
                up_left = previous[i - 4] if i >= 4 else 0
                predictor = (0, left, up, (left + up) >> 1, paeth(left, up, up_left))[kind]
                line[i] = (row[i] - predictor) & 0xFF
            cost = sum(v if v < 128 else 256 - v for v in line)
            candidates.append((cost, kind, line))
        _, kind, line = min(candidates, key=lambda c: c[0])
        out.append(kind)
        out += line
        previous = row
    return bytes(out)


def write_png(path, width, height, rgba, extra_chunks):
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    data = zlib.compress(filtered_rows(width, height, rgba), 9)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
    for kind, body in extra_chunks:
        png += chunk(kind, body)
    png += chunk(b"IDAT", data) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def smooth(t):
    t = clamp(t)
    return t * t * (3 - 2 * t)


def srgb(hex_colour):
    return tuple(((hex_colour >> s) & 0xFF) / 255.0 for s in (16, 8, 0))


# ---- brand: a rounded square, blue to violet, with a white capture frame and aperture ----

def rounded_box(px, py, cx, cy, half_w, half_h, radius):
    qx = abs(px - cx) - half_w + radius
    qy = abs(py - cy) - half_h + radius
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - radius


def segment(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    h = clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy))
    return math.hypot(px - ax - dx * h, py - ay - dy * h)


def brand_mark(px, py):
    # Four corner brackets with round caps, and a ring round a dot: a viewfinder.
    lo, hi, arm, half_stroke = 17.0, 47.0, 9.0, 2.1
    d = 1e9
    for cx, sx in ((lo, 1), (hi, -1)):
        for cy, sy in ((lo, 1), (hi, -1)):
            d = min(d, segment(px, py, cx, cy, cx + sx * arm, cy), segment(px, py, cx, cy, cx, cy + sy * arm))
    d -= half_stroke
    r = math.hypot(px - 32.0, py - 32.0)
    d = min(d, abs(r - 7.5) - 1.6)
    d = min(d, r - 3.0)
    return d


def draw_brand():
    size = 64
    top_left, bottom_right = srgb(0x5B8CFF), srgb(0x8E5CF7)
    pixels = bytearray(size * size * 4)
    samples = [(i + 0.5) / 4 for i in range(4)]
    for y in range(size):
        for x in range(size):
            shape = 0.0
            mark = 0.0
            for sy in samples:
                for sx in samples:
                    px, py = x + sx, y + sy
                    if rounded_box(px, py, 32.0, 32.0, 30.0, 30.0, 14.0) <= 0:
                        shape += 1
                        if brand_mark(px, py) <= 0:
                            mark += 1
            if shape == 0:
                continue
            cx, cy = x + 0.5, y + 0.5
            t = clamp((cx * 0.55 + cy * 0.85) / (64 * 1.4))
            colour = mix(top_left, bottom_right, smooth(t))
            # A soft light from the top left, and a slightly deeper lower edge.
            glow = math.exp(-((cx - 16) ** 2 + (cy - 10) ** 2) / (2 * 22.0 ** 2))
            colour = mix(colour, (1.0, 1.0, 1.0), 0.22 * glow)
            colour = mix(colour, srgb(0x4A2FB8), 0.18 * smooth((cy - 40) / 24))
            colour = mix(colour, (1.0, 1.0, 1.0), mark / shape)
            alpha = shape / 16
            i = (y * size + x) * 4
            pixels[i:i + 4] = bytes([round(c * 255) for c in colour] + [round(alpha * 255)])
    srgb_chunk = (b"sRGB", bytes([0]))
    gama_chunk = (b"gAMA", struct.pack(">I", 45455))
    phys_chunk = (b"pHYs", struct.pack(">IIB", 3780, 3780, 1))  # 96 dots per inch
    write_png(os.path.join(HERE, "brand.png"), size, size, pixels, [srgb_chunk, gama_chunk, phys_chunk])


# ---- silk: smooth flowing colour bands with fine fibres ----

SILK_STOPS = [srgb(c) for c in (0x2B2A6E, 0x5B4BC4, 0x8F6BE8, 0xE58FC8, 0xFFB59A, 0xF7D9A8, 0x7FD3D8, 0x3E8FD6, 0x2B2A6E)]


def silk_colour(t):
    t = (t % 1.0) * (len(SILK_STOPS) - 1)
    i = int(t)
    return mix(SILK_STOPS[i], SILK_STOPS[i + 1], smooth(t - i))


def silk_at(u, v):
    # Warped coordinates: the folds of a draped cloth.
    wu = u + 0.35 * math.sin(1.7 * v + 0.9 * u + 0.6)
    wv = v + 0.22 * math.sin(1.3 * u + 2.0 * v + 1.1) + 0.08 * math.sin(3.1 * u - 1.4 * v)
    fold = math.sin(2.4 * wu + 3.2 * wv + 0.4 * math.sin(4.0 * wv))
    t = 0.22 * wu + 0.62 * wv + 0.12 * fold
    colour = silk_colour(t)
    # Sheen on the crests of the folds, shade in the troughs.
    crest = 0.5 + 0.5 * fold
    colour = mix(colour, (1.0, 1.0, 1.0), 0.18 * crest ** 3)
    colour = mix(colour, srgb(0x1A1840), 0.16 * (1 - crest) ** 2)
    # Fine fibres along the flow: what a blur smooths away.
    fibre = 0.6 * math.sin(380.0 * t + 9.0 * fold) + 0.4 * math.sin(160.0 * t - 5.0 * wu)
    fibre *= 0.6 + 0.4 * math.sin(23.0 * wv + 3.0 * wu)
    return tuple(clamp(c + 0.035 * fibre) for c in colour)


def draw_silk():
    width, height = 768, 240
    pixels = bytearray(width * height * 4)
    offsets = (0.25, 0.75)  # 2 x 2 samples a pixel keep the fibres from aliasing
    for y in range(height):
        for x in range(width):
            total = [0.0, 0.0, 0.0]
            for oy in offsets:
                for ox in offsets:
                    sample = silk_at((x + ox) / height, (y + oy) / height)
                    total = [a + b for a, b in zip(total, sample)]
            i = (y * width + x) * 4
            pixels[i:i + 4] = bytes([round(c / 4 * 255) for c in total] + [255])
    write_png(os.path.join(HERE, "silk.png"), width, height, pixels, [])


if __name__ == "__main__":
    draw_brand()
    draw_silk()
