#!/usr/bin/env python3
"""Draws Vexal's tool-bar images and program icon.

Writes the 24 tool-bar images (20 x 20 GIF89a, one transparent colour) and the program icon
(app_icon.png 32 x 32 and app_icon_16.png 16 x 16, drawn with 16 colours) into the folder given
as the only argument (default: the res/ folder beside this script).

Only the standard library is used: a small LZW encoder writes the GIFs, zlib the PNGs. The
generated files are committed, so the build does not need to run this script; run it again
after changing a drawing and commit the result.
"""

import os
import struct
import sys
import zlib

# ---------------------------------------------------------------------------------------------
# Palette of the tool-bar images. Index 0 is the transparent background.
# ---------------------------------------------------------------------------------------------

PALETTE = [
    (192, 192, 192),  # 0  transparent
    (0, 0, 0),        # 1  black
    (255, 255, 255),  # 2  white
    (96, 96, 96),     # 3  dark grey
    (160, 160, 160),  # 4  grey
    (220, 220, 220),  # 5  light grey
    (255, 220, 0),    # 6  yellow
    (190, 150, 0),    # 7  dark yellow
    (0, 0, 255),      # 8  blue
    (0, 0, 128),      # 9  dark blue
    (110, 160, 255),  # 10 light blue
    (0, 190, 0),      # 11 green
    (0, 110, 0),      # 12 dark green
    (255, 0, 0),      # 13 red
    (128, 0, 0),      # 14 dark red
    (255, 0, 255),    # 15 magenta
    (90, 130, 230),   # 16 slab top
    (40, 80, 190),    # 17 slab front
    (20, 45, 130),    # 18 slab side
    (120, 230, 120),  # 19 light green
    (0, 150, 0),      # 20 block green front
    (0, 90, 0),       # 21 block green side
    (80, 80, 255),    # 22 block blue top
    (0, 0, 200),      # 23 block blue front
    (0, 0, 140),      # 24 block blue side
    (255, 150, 0),    # 25 orange
    (0, 190, 190),    # 26 cyan
    (255, 240, 150),  # 27 pale yellow
    (64, 64, 64),     # 28 darker grey
    (230, 230, 255),  # 29 glass
    (150, 90, 30),    # 30 brown
    (240, 240, 240),  # 31 off white
]

T, K, W, DG, G, LG, Y, DY = 0, 1, 2, 3, 4, 5, 6, 7
B, DB, LB, GR, DGR, R, DR, M = 8, 9, 10, 11, 12, 13, 14, 15
ST, SF, SS, LGR, BGF, BGS, BBT, BBF, BBS = 16, 17, 18, 19, 20, 21, 22, 23, 24
OR, CY, PY, XG, GL, BR, OW = 25, 26, 27, 28, 29, 30, 31

# Narrow glyphs for the lettering, rows top to bottom, '#' is ink.
FONT = {
    'M': ["#...#", "##.##", "#.#.#", "#...#", "#...#"],
    'O': [".#.", "#.#", "#.#", "#.#", ".#."],
    'D': ["##.", "#.#", "#.#", "#.#", "##."],
    'S': [".##", "#..", ".#.", "..#", "##."],
    'P': ["##.", "#.#", "##.", "#..", "#.."],
    'I': ["#", "#", "#", "#", "#"],
    'C': [".##", "#..", "#..", "#..", ".##"],
    'E': ["###", "#..", "##.", "#..", "###"],
    'G': [".##.", "#...", "#.##", "#..#", ".##."],
    'L': ["#..", "#..", "#..", "#..", "###"],
    'p': ["...", "##.", "#.#", "##.", "#.."],
    'e': ["...", ".#.", "###", "#..", ".##"],
    'n': ["...", "##.", "#.#", "#.#", "#.#"],
}


class Canvas:
    """A palette-indexed picture with a few drawing primitives."""

    def __init__(self, width=20, height=20):
        self.w = width
        self.h = height
        self.px = [T] * (width * height)

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y * self.w + x] = c

    def get(self, x, y):
        return self.px[y * self.w + x]

    def fill(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        self.line(x0, y0, x1, y0, c)
        self.line(x0, y1, x1, y1, c)
        self.line(x0, y0, x0, y1, c)
        self.line(x1, y0, x1, y1, c)

    def box(self, x0, y0, x1, y1, inside, border=K):
        self.fill(x0, y0, x1, y1, inside)
        self.frame(x0, y0, x1, y1, border)

    def line(self, x0, y0, x1, y1, c, dash=0):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx = 1 if x0 < x1 else -1
        sy = 1 if y0 < y1 else -1
        err = dx + dy
        step = 0
        while True:
            if not dash or (step // dash) % 2 == 0:
                self.set(x0, y0, c)
            step += 1
            if x0 == x1 and y0 == y1:
                break
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def disc(self, cx, cy, r, c):
        for y in range(self.h):
            for x in range(self.w):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.set(x, y, c)

    def ring(self, cx, cy, r, c):
        for y in range(self.h):
            for x in range(self.w):
                d = (x - cx) ** 2 + (y - cy) ** 2
                if (r - 0.5) ** 2 <= d <= (r + 0.5) ** 2:
                    self.set(x, y, c)

    def text(self, x, y, s, c):
        for ch in s:
            glyph = FONT[ch]
            for row, bits in enumerate(glyph):
                for col, bit in enumerate(bits):
                    if bit == '#':
                        self.set(x + col, y + row, c)
            x += len(glyph[0]) + 1
        return x

    def slab(self, x, y, w, h, d, top=ST, front=SF, side=SS, outline=True):
        """A box in oblique view: front face with its top-left corner at (x, y), w by h pixels,
        the top and right faces receding d pixels up and to the right."""
        for k in range(1, d + 1):
            for xx in range(x + k, x + w + k):
                self.set(xx, y - k, top)
            for yy in range(y - k, y + h - k):
                self.set(x + w - 1 + k, yy, side)
        self.fill(x, y, x + w - 1, y + h - 1, front)
        if outline:
            self.line(x, y, x + w - 1, y, K)
            self.line(x, y + h - 1, x + w - 1, y + h - 1, K)
            self.line(x, y, x, y + h - 1, K)
            self.line(x + w - 1, y, x + w - 1, y + h - 1, K)
            self.line(x, y, x + d, y - d, K)
            self.line(x + d, y - d, x + w - 1 + d, y - d, K)
            self.line(x + w - 1, y, x + w - 1 + d, y - d, K)
            self.line(x + w - 1 + d, y - d, x + w - 1 + d, y + h - 1 - d, K)
            self.line(x + w - 1, y + h - 1, x + w - 1 + d, y + h - 1 - d, K)

    def sheet(self, x0, y0, x1, y1, fold=3, lines=False, line_colour=G):
        """A sheet of paper with a folded top-right corner."""
        self.fill(x0, y0, x1, y1, W)
        self.frame(x0, y0, x1, y1, K)
        for k in range(fold):
            for xx in range(x1 - fold + 1 + k, x1 + 1):
                self.set(xx, y0 + k, T)
        self.line(x1 - fold, y0, x1, y0 + fold, K)
        self.line(x1 - fold, y0, x1 - fold, y0 + fold, K)
        self.line(x1 - fold, y0 + fold, x1, y0 + fold, K)
        if lines:
            for yy in range(y0 + fold + 2, y1 - 1, 2):
                self.line(x0 + 2, yy, x1 - 2, yy, line_colour)


# ---------------------------------------------------------------------------------------------
# The 24 motifs
# ---------------------------------------------------------------------------------------------

def draw_new(c):
    c.sheet(4, 4, 14, 18)
    for x0, y0, x1, y1 in [(16, 3, 18, 1), (16, 6, 19, 6), (15, 1, 15, 0), (12, 1, 13, 2),
                           (17, 9, 18, 10)]:
        c.line(x0, y0, x1, y1, DY)


def draw_open(c):
    c.sheet(5, 2, 12, 11, fold=2)
    # folder back and tab
    c.box(1, 8, 14, 18, DY)
    c.fill(2, 7, 6, 7, DY)
    c.line(1, 7, 6, 7, K)
    # opened front leaf
    for k in range(0, 8):
        c.line(2 + k // 2, 18 - k, 16 + k // 2 - 0, 18 - k, Y)
    c.line(2, 18, 16, 18, K)
    c.line(6, 11, 19, 11, K)
    c.line(2, 18, 6, 11, K)
    c.line(16, 18, 19, 11, K)
    # curved arrow
    c.line(13, 4, 15, 2, B)
    c.line(16, 2, 17, 3, B)
    c.line(18, 4, 18, 7, B)
    c.line(16, 6, 18, 8, B)
    c.line(19, 6, 18, 8, B)


def draw_save(c):
    c.box(2, 2, 17, 17, DB)
    c.box(5, 2, 14, 9, W)
    c.line(6, 4, 13, 4, G)
    c.line(6, 6, 13, 6, G)
    c.box(6, 12, 13, 17, G)
    c.fill(8, 13, 9, 16, DG)
    c.set(3, 16, B)


def draw_print(c):
    c.sheet(5, 1, 14, 9, fold=2)
    c.line(7, 4, 12, 4, G)
    c.line(7, 6, 11, 6, G)
    c.box(1, 8, 18, 15, LG)
    c.fill(2, 9, 17, 9, W)
    c.line(3, 11, 16, 11, K)
    c.set(16, 13, GR)
    c.box(4, 14, 15, 18, W)
    c.line(6, 16, 13, 16, G)


def draw_preview(c):
    c.sheet(1, 1, 12, 18, lines=True)
    c.disc(12, 9, 4, GL)
    c.ring(12, 9, 4, K)
    c.line(15, 12, 18, 16, DG)
    c.line(16, 12, 19, 16, XG)
    c.line(15, 13, 18, 17, XG)


def draw_copy(c):
    c.sheet(1, 1, 11, 13, fold=3, lines=True, line_colour=B)
    c.sheet(7, 6, 18, 18, fold=3, lines=True, line_colour=B)


def draw_slab_base(c):
    c.slab(1, 13, 14, 4, 3)


def draw_addlayer(c):
    draw_slab_base(c)
    c.fill(8, 1, 10, 9, GR)
    c.fill(5, 4, 13, 6, GR)


def draw_dellayer(c):
    draw_slab_base(c)
    c.fill(4, 5, 14, 7, R)


def draw_modlayer(c):
    draw_slab_base(c)
    c.text(2, 2, "MOD", B)


def draw_copylaye(c):
    c.slab(1, 15, 7, 3, 2)
    c.slab(10, 5, 7, 3, 2)
    c.fill(3, 5, 4, 11, DR)
    c.fill(3, 5, 7, 6, DR)
    c.line(7, 3, 7, 8, DR)
    c.line(8, 4, 8, 7, DR)
    c.set(9, 5, DR)
    c.set(9, 6, DR)


def draw_alignlyr(c):
    c.slab(9, 6, 8, 3, 2)
    c.slab(1, 15, 16, 3, 2)
    for y in range(9, 15, 2):
        c.set(16, y, R)
        c.set(17, y, R)


def draw_netzlist(c):
    cx, cy = 9, 6
    c.line(cx, 1, cx, 11, K)
    c.line(3, cy, 16, cy, K)
    c.fill(2, cy - 1, 3, cy + 1, DG)
    c.fill(16, cy - 1, 17, cy + 1, DG)
    c.fill(cx - 1, 0, cx + 1, 1, DG)
    c.disc(cx, cy, 1.5, K)
    c.text(0, 14, "SPICE", B)


def draw_readdata(c):
    c.sheet(1, 1, 11, 18, lines=True, line_colour=K)
    c.fill(9, 9, 15, 11, B)
    for k in range(0, 5):
        c.line(15 + k, 6 + k, 15 + k, 14 - k, B)


def draw_seltime(c):
    c.disc(9, 10, 8, W)
    c.ring(9, 10, 8, K)
    for x, y in [(9, 3), (16, 10), (9, 17), (2, 10)]:
        c.set(x, y, K)
    c.line(9, 10, 9, 4, M)
    c.line(9, 10, 13, 12, M)
    c.set(9, 10, K)


def draw_animate(c):
    c.fill(0, 3, 19, 16, K)
    for x in range(1, 19, 3):
        c.set(x, 4, W)
        c.set(x + 1, 4, W)
        c.set(x, 15, W)
        c.set(x + 1, 15, W)
    c.fill(1, 6, 9, 13, W)
    c.fill(11, 6, 18, 13, W)
    c.fill(2, 10, 5, 12, B)
    c.fill(5, 8, 8, 12, R)
    c.fill(12, 9, 15, 12, GR)
    c.fill(14, 7, 17, 12, Y)


def draw_opengl(c):
    c.text(2, 2, "Open", R)
    c.text(6, 11, "GL", R)


def draw_layertab(c):
    for i, y in enumerate((1, 7, 13)):
        c.box(1, y, 5, y + 4, W)
        if i != 1:
            c.line(2, y + 2, 3, y + 3, K)
            c.line(3, y + 3, 4, y + 1, K)
        c.line(8, y + 1, 18, y + 1, DG)
        c.line(8, y + 3, 15, y + 3, DG)


def draw_grid(c):
    for j in range(3):
        for i in range(3):
            c.fill(1 + 6 * i, 1 + 6 * j, 5 + 6 * i, 5 + 6 * j, K)


def draw_view3d(c):
    c.slab(1, 14, 14, 4, 4)
    c.slab(3, 9, 4, 4, 2, top=BBT, front=BBF, side=BBS)
    c.slab(10, 6, 4, 7, 2, top=LGR, front=BGF, side=BGS)


def draw_viewnorm(c):
    c.box(1, 13, 18, 17, SF)
    c.box(3, 8, 7, 13, BBF)
    c.box(11, 3, 15, 13, BGF)


def draw_viewdrau(c):
    c.frame(0, 0, 19, 19, K)
    c.frame(1, 1, 18, 18, K)
    c.box(4, 9, 9, 15, BBT)
    c.box(11, 4, 16, 10, LGR)


def draw_viewseit(c):
    c.box(3, 13, 16, 17, SS)
    c.box(6, 4, 13, 13, BGS)


def draw_viewopts(c):
    cx, cy = 9.5, 9.5
    import math
    for y in range(20):
        for x in range(20):
            dx, dy = x - cx, y - cy
            r = math.hypot(dx, dy)
            a = math.atan2(dy, dx)
            tooth = math.cos(8 * a) > 0.1
            if r <= 6.2 or (tooth and r <= 9.0):
                c.set(x, y, K)
            if r <= 2.4:
                c.set(x, y, T)


def draw_setgrid(c):
    c.slab(2, 8, 10, 10, 4, top=LG, front=W, side=G)
    # width arrow below the cube
    c.line(2, 19, 11, 19, R)
    c.line(2, 19, 4, 17, R)
    c.line(11, 19, 9, 17, R)
    # height arrow right of the cube
    c.line(18, 8, 18, 17, R)
    c.line(18, 8, 16, 10, R)
    c.line(18, 17, 16, 15, R)


TOOL_IMAGES = [
    ("new", draw_new), ("open", draw_open), ("save", draw_save), ("print", draw_print),
    ("preview", draw_preview), ("copy", draw_copy), ("Addlayer", draw_addlayer),
    ("Dellayer", draw_dellayer), ("Modlayer", draw_modlayer), ("Copylaye", draw_copylaye),
    ("alignlyr", draw_alignlyr), ("netzlist", draw_netzlist), ("Readdata", draw_readdata),
    ("Seltime", draw_seltime), ("animate", draw_animate), ("opengl", draw_opengl),
    ("Layertab", draw_layertab), ("grid", draw_grid), ("View3d", draw_view3d),
    ("Viewnorm", draw_viewnorm), ("Viewdrau", draw_viewdrau), ("Viewseit", draw_viewseit),
    ("Viewopts", draw_viewopts), ("Setgrid", draw_setgrid),
]


# ---------------------------------------------------------------------------------------------
# GIF89a writer
# ---------------------------------------------------------------------------------------------

class BitWriter:
    def __init__(self):
        self.data = bytearray()
        self.acc = 0
        self.nbits = 0

    def put(self, code, size):
        self.acc |= code << self.nbits
        self.nbits += size
        while self.nbits >= 8:
            self.data.append(self.acc & 0xFF)
            self.acc >>= 8
            self.nbits -= 8

    def flush(self):
        if self.nbits:
            self.data.append(self.acc & 0xFF)
        self.acc = 0
        self.nbits = 0
        return bytes(self.data)


def lzw_encode(indices, min_size):
    """Variable-length LZW as GIF decoders expect it. The code width follows the decoder's
    table, which lags the encoder's by one entry."""
    clear = 1 << min_size
    eoi = clear + 1
    out = BitWriter()

    def reset():
        return {}, eoi + 1

    table, next_code = reset()
    emitted = 0  # codes emitted since the last clear code

    def width():
        dec_next = eoi + 1 + max(0, emitted - 2)
        size = min_size + 1
        while (1 << size) <= dec_next and size < 12:
            size += 1
        return size

    def emit(code):
        nonlocal emitted
        emitted += 1
        out.put(code, width())

    out.put(clear, min_size + 1)
    prefix = indices[0]
    for value in indices[1:]:
        key = (prefix, value)
        if key in table:
            prefix = table[key]
            continue
        emit(prefix)
        if next_code < 4095:
            table[key] = next_code
            next_code += 1
        else:
            emit(clear)
            table, next_code = reset()
            emitted = 0
        prefix = value
    emit(prefix)
    emit(eoi)
    return out.flush()


def gif_bytes(canvas, palette):
    bits = 1
    while (1 << bits) < len(palette):
        bits += 1
    colours = list(palette) + [(0, 0, 0)] * ((1 << bits) - len(palette))
    data = bytearray(b"GIF89a")
    data += struct.pack("<HHBBB", canvas.w, canvas.h, 0x80 | ((bits - 1) << 4) | (bits - 1), 0, 0)
    for rgb in colours:
        data += bytes(rgb)
    # graphic control extension: transparent colour index 0
    data += bytes([0x21, 0xF9, 0x04, 0x01, 0, 0, T, 0])
    data += bytes([0x2C]) + struct.pack("<HHHHB", 0, 0, canvas.w, canvas.h, 0)
    min_size = max(2, bits)
    data.append(min_size)
    stream = lzw_encode(canvas.px, min_size)
    for i in range(0, len(stream), 255):
        block = stream[i:i + 255]
        data.append(len(block))
        data += block
    data.append(0)
    data.append(0x3B)
    return bytes(data)


# ---------------------------------------------------------------------------------------------
# Program icon: a wide blue slab in oblique view carrying a smaller slab whose sides run
# through the colour scale from green over yellow and red to a magenta top.
# ---------------------------------------------------------------------------------------------

ICON_PALETTE = [
    None,             # 0 transparent
    (0, 0, 0),        # 1 outline
    (70, 110, 230),   # 2 slab top
    (30, 60, 180),    # 3 slab front
    (15, 35, 120),    # 4 slab side
    (0, 200, 0),      # 5 green
    (150, 230, 0),    # 6 yellow green
    (255, 255, 0),    # 7 yellow
    (255, 170, 0),    # 8 orange
    (255, 0, 0),      # 9 red
    (255, 0, 255),    # 10 magenta
    (0, 140, 0),      # 11 dark green
    (110, 160, 0),    # 12 dark yellow green
    (190, 190, 0),    # 13 dark yellow
    (190, 120, 0),    # 14 dark orange
    (170, 0, 0),      # 15 dark red
]

SCALE_FRONT = [5, 6, 7, 8, 9]
SCALE_SIDE = [11, 12, 13, 14, 15]


def draw_icon(size):
    c = Canvas(size, size)
    s = size / 32.0

    def p(v):
        return int(round(v * s))

    # the wide blue slab
    c.slab(p(1), p(21), p(24), p(7), p(6), top=2, front=3, side=4)
    # the smaller slab on it, its front and side shaded by height through the colour scale
    x, y, w, h, d = p(8), p(9), p(10), p(12), p(4)
    for k in range(1, d + 1):
        for xx in range(x + k, x + w + k):
            c.set(xx, y - k, 10)
    for yy in range(y, y + h):
        band = SCALE_FRONT[min(4, (y + h - 1 - yy) * 5 // h)]
        for xx in range(x, x + w):
            c.set(xx, yy, band)
    for k in range(1, d + 1):
        for yy in range(y - k, y + h - k):
            band = SCALE_SIDE[min(4, (y + h - 1 - k - yy) * 5 // h)]
            c.set(x + w - 1 + k, yy, band)
    c.line(x, y, x + w - 1, y, 1)
    c.line(x, y, x, y + h - 1, 1)
    c.line(x + w - 1, y, x + w - 1, y + h - 1, 1)
    c.line(x, y + h - 1, x + w - 1, y + h - 1, 1)
    c.line(x, y, x + d, y - d, 1)
    c.line(x + d, y - d, x + w - 1 + d, y - d, 1)
    c.line(x + w - 1, y, x + w - 1 + d, y - d, 1)
    c.line(x + w - 1 + d, y - d, x + w - 1 + d, y + h - 1 - d, 1)
    return c


def png_bytes(canvas, palette):
    rows = bytearray()
    for y in range(canvas.h):
        rows.append(0)
        for x in range(canvas.w):
            rgb = palette[canvas.get(x, y)]
            rows += bytes(rgb + (255,)) if rgb is not None else bytes((0, 0, 0, 0))

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body
                + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", canvas.w, canvas.h, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(here)
    os.makedirs(out, exist_ok=True)
    for name, draw in TOOL_IMAGES:
        c = Canvas()
        draw(c)
        with open(os.path.join(out, name + ".gif"), "wb") as f:
            f.write(gif_bytes(c, PALETTE))
    for size, name in ((32, "app_icon.png"), (16, "app_icon_16.png")):
        with open(os.path.join(out, name), "wb") as f:
            f.write(png_bytes(draw_icon(size), ICON_PALETTE))


if __name__ == "__main__":
    main()
