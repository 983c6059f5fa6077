#!/usr/bin/env python3
"""Writes the reference fixtures of this folder with nothing but zlib and struct.

Palette PNGs whose tRNS chunk holds partial alpha (as colour quantisers write them) and one with a
single fully transparent key colour; grey TGAs of 8 bits and of 16 bits (grey, then alpha), raw
and run-length coded, stored from the bottom row and from the top row; 32-bit TGAs with alpha
stored either way, and the same samples as a TIFF with unassociated alpha.
Beside each TGA lies a PNG with the same samples, for an outside decoder to compose. BMPs with
alpha: 32 bits under every information header (alpha in the fourth byte or by an alpha mask) and
16 bits with A1R5G5B5 and A4R4G4B4 masks, each stored from the bottom row and from the top row,
with PNGs of their samples widened to 8 bits.

Run it in this folder: python3 make_fixtures.py
With "road DIR" it writes instead the two larger pictures the on-screen road opens (see road()).
"""
import os
import struct
import sys
import zlib


def chunk(kind, data):
    body = kind + data
    return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xFFFFFFFF)


def png(path, w, h, depth, colour_type, rows, plte=None, trns=None):
    """rows: a list of byte strings, one packed row each (filter type 0 is added here)."""
    raw = b''.join(b'\x00' + r for r in rows)
    out = b'\x89PNG\r\n\x1a\n'
    out += chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, depth, colour_type, 0, 0, 0))
    if plte is not None:
        out += chunk(b'PLTE', bytes(c for rgb in plte for c in rgb))
    if trns is not None:
        out += chunk(b'tRNS', bytes(trns))
    out += chunk(b'IDAT', zlib.compress(raw, 9))
    out += chunk(b'IEND', b'')
    with open(path, 'wb') as f:
        f.write(out)


def pack(indices, depth):
    """Packs palette indices of a row at 1, 2, 4 or 8 bits, most significant first."""
    per = 8 // depth
    out = bytearray()
    for i in range(0, len(indices), per):
        byte = 0
        for k in range(per):
            v = indices[i + k] if i + k < len(indices) else 0
            byte |= v << (8 - depth * (k + 1))
        out.append(byte)
    return bytes(out)


def palette_pngs():
    # 8 bits, 200 entries: entry 0 is the black key, every other entry partly transparent or
    # opaque, among them alphas at and below the program's cut-off of 25.
    w, h = 32, 24
    plte = [(0, 0, 0)] + [((i * 53) % 256, (i * 97 + 40) % 256, (255 - i * 31) % 256) for i in range(1, 200)]
    trns = [0] + [255 if i % 7 == 0 else (i * 37) % 254 + 1 for i in range(1, 200)]
    rows = [pack([(x + y * w) % 200 for x in range(w)], 8) for y in range(h)]
    png('palette8-partial-alpha.png', w, h, 8, 3, rows, plte, trns)

    # 4 bits, 16 entries, the key at entry 5 (dark red) and a short tRNS chunk: the entries past
    # its end are opaque.
    w, h = 19, 11
    plte = [((i * 70) % 256, (i * 23) % 256, (200 - i * 11) % 256) for i in range(16)]
    plte[5] = (128, 0, 0)
    trns = [255, 120, 30, 200, 64, 0, 250, 10, 180, 90]
    rows = [pack([(x * 3 + y * 5) % 16 for x in range(w)], 4) for y in range(h)]
    png('palette4-partial-alpha.png', w, h, 4, 3, rows, plte, trns)

    # 8 bits, 16 entries, one fully transparent key colour and the rest opaque.
    w, h = 20, 12
    plte = [((i * 40) % 256, (i * 90) % 256, (i * 15) % 256) for i in range(16)]
    plte[3] = (30, 120, 200)
    trns = [255, 255, 255, 0]
    rows = [pack([(x + 2 * y) % 16 for x in range(w)], 8) for y in range(h)]
    png('palette8-key.png', w, h, 8, 3, rows, plte, trns)


def rle(pixels, size):
    """Run-length packets of one row of pixels (each a bytes object of `size` bytes)."""
    out = bytearray()
    i, n = 0, len(pixels)
    while i < n:
        run = 1
        while i + run < n and run < 128 and pixels[i + run] == pixels[i]:
            run += 1
        if run > 1:
            out.append(0x80 | (run - 1))
            out += pixels[i]
            i += run
            continue
        j = i + 1
        while j < n and j - i < 128 and not (j + 1 < n and pixels[j] == pixels[j + 1]):
            j += 1
        out.append(j - i - 1)
        for p in pixels[i:j]:
            out += p
        i = j
    return bytes(out)


def tga(path, w, h, image_type, depth, descriptor, rows_top_first):
    """rows_top_first: the picture's rows, top first, each a list of pixel byte strings."""
    stored = rows_top_first if descriptor & 0x20 else list(reversed(rows_top_first))
    head = struct.pack('<BBBHHBHHHHBB', 0, 0, image_type, 0, 0, 0, 0, 0, w, h, depth, descriptor)
    body = bytearray()
    for r in stored:
        body += rle(r, len(r[0])) if image_type >= 9 else b''.join(r)
    with open(path, 'wb') as f:
        f.write(head + bytes(body))


def grey_and_alpha(x, y):
    # Flat stretches for the runs, and alphas across the whole range.
    if 3 <= x <= 8 and y % 3 == 0:
        return 200, 180
    g = (x * 19 + y * 37) % 256
    a = 0 if x == 0 else (255 if y == 1 else (x * 41 + y * 23) % 256)
    return g, a


def tgas():
    w, h = 13, 7
    ga = [[grey_and_alpha(x, y) for x in range(w)] for y in range(h)]
    for image_type, kind in ((3, 'raw'), (11, 'rle')):
        for descriptor, origin in ((0x08, 'bottom'), (0x28, 'top')):
            rows = [[bytes([g, a]) for g, a in r] for r in ga]
            tga('grey16-%s-%s.tga' % (kind, origin), w, h, image_type, 16, descriptor, rows)
            rows = [[bytes([g]) for g, a in r] for r in ga]
            tga('grey8-%s-%s.tga' % (kind, origin), w, h, image_type, 8, descriptor & 0x20, rows)
    png('grey16.png', w, h, 8, 4, [bytes(v for g, a in r for v in (g, a)) for r in ga])
    png('grey8.png', w, h, 8, 0, [bytes(g for g, a in r) for r in ga])

    # 32 bits, colours hidden under alpha 0 that must not show.
    rgba = [[((x * 23) % 256, (y * 40) % 256, (x * y * 9) % 256, 0 if (x + y) % 4 == 0 else (x * 30 + y * 11) % 256)
             for x in range(w)] for y in range(h)]
    rows = [[bytes([b, g, r, a]) for r, g, b, a in row] for row in rgba]
    tga('rgba32-raw-bottom.tga', w, h, 2, 32, 0x08, rows)
    tga('rgba32-raw-top.tga', w, h, 2, 32, 0x28, rows)
    tga('rgba32-rle-top.tga', w, h, 10, 32, 0x28, rows)
    png('rgba32.png', w, h, 8, 6, [bytes(v for p in row for v in p) for row in rgba])
    tiff_rgba('rgba32.tif', w, h, [bytes(v for p in row for v in p) for row in rgba])


def tiff_rgba(path, w, h, rows):
    """An uncompressed little-endian TIFF of one strip, RGBA with unassociated alpha."""
    data = b''.join(rows)
    entries = [(256, 3, 1, w), (257, 3, 1, h), (258, 3, 4, None), (259, 3, 1, 1), (262, 3, 1, 2),
               (273, 4, 1, None), (277, 3, 1, 4), (278, 3, 1, h), (279, 4, 1, len(data)),
               (284, 3, 1, 1), (338, 3, 1, 2)]
    ifd_at = 8
    extra_at = ifd_at + 2 + 12 * len(entries) + 4  # the bits a sample, then the strip
    strip_at = extra_at + 8
    out = b'II' + struct.pack('<HI', 42, ifd_at) + struct.pack('<H', len(entries))
    for tag, kind, count, value in entries:
        if tag == 258:
            value = extra_at
        elif tag == 273:
            value = strip_at
        packed = struct.pack('<I', value) if kind == 4 or tag == 258 else struct.pack('<HH', value, 0)
        out += struct.pack('<HHI', tag, kind, count) + packed
    out += struct.pack('<I', 0) + struct.pack('<4H', 8, 8, 8, 8) + data
    with open(path, 'wb') as f:
        f.write(out)


def bmp(path, w, h, depth, header_size, compression, masks, rows_top_first, top_down):
    """rows_top_first: packed rows (without padding), top first. masks: red, green, blue, alpha."""
    stride = (w * depth + 31) // 32 * 4
    stored = rows_top_first if top_down else list(reversed(rows_top_first))
    body = b''.join(r + b'\x00' * (stride - len(r)) for r in stored)
    info = struct.pack('<IiiHHIIiiII', header_size, w, -h if top_down else h, 1, depth, compression,
                       len(body), 2835, 2835, 0, 0)
    extra = b''
    if header_size >= 52:
        info += struct.pack('<III', *masks[:3])
    if header_size >= 56:
        info += struct.pack('<I', masks[3])
    if header_size >= 108:
        info += b'BGRs' + b'\x00' * 48  # colour space type sRGB, end points and gammas unused
    if header_size >= 124:
        info += struct.pack('<IIII', 4, 0, 0, 0)  # intent, no profile
    if header_size == 40 and compression in (3, 6):
        extra = struct.pack('<III', *masks[:3]) + (struct.pack('<I', masks[3]) if compression == 6 else b'')
    offset = 14 + len(info) + len(extra)
    head = b'BM' + struct.pack('<IHHI', offset + len(body), 0, 0, offset)
    with open(path, 'wb') as f:
        f.write(head + info + extra + body)


def bmps():
    w, h = 13, 7
    # 32 bits: the samples of rgba32.png, colours hidden under alpha 0 that must not show, a picture
    # that is not the same turned over.
    rgba = [[((x * 23) % 256, (y * 40) % 256, (x * y * 9) % 256, 0 if (x + y) % 4 == 0 else (x * 30 + y * 11) % 256)
             for x in range(w)] for y in range(h)]
    rows = [bytes(v for r, g, b, a in row for v in (b, g, r, a)) for row in rgba]
    masks = (0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)
    for top_down, origin in ((False, 'bottom'), (True, 'top')):
        for size, compression, kind in ((40, 0, 'rgb'), (40, 6, 'alphabitfields'), (56, 3, 'bitfields'),
                                        (108, 3, 'bitfields'), (124, 0, 'rgb')):
            bmp('rgba32-%d-%s-%s.bmp' % (size, kind, origin), w, h, 32, size, compression, masks, rows, top_down)

    # 16 bits: alpha, red, green, blue of 1, 5, 5, 5 and of 4, 4, 4, 4 bits.
    def widen(v, bits):
        top = (1 << bits) - 1
        return (v * 255 + top // 2) // top

    for name, bits, (ra, rr, rg, rb) in (('argb1555', (1, 5, 5, 5), (15, 10, 5, 0)),
                                         ('argb4444', (4, 4, 4, 4), (12, 8, 4, 0))):
        ab, cb = bits[0], bits[1]
        samples = [[((x * 7 + y) % (1 << cb), (y * 5 + 3) % (1 << cb), (x * y + 2) % (1 << cb),
                     (x + y) % 2 if ab == 1 else (x * 3 + y * 5) % 16) for x in range(w)] for y in range(h)]
        masks = (((1 << cb) - 1) << rr, ((1 << cb) - 1) << rg, ((1 << cb) - 1) << rb, ((1 << ab) - 1) << ra)
        rows = [b''.join(struct.pack('<H', a << ra | r << rr | g << rg | b << rb) for r, g, b, a in row)
                for row in samples]
        for top_down, origin in ((False, 'bottom'), (True, 'top')):
            for size in (108, 124):
                bmp('%s-%d-%s.bmp' % (name, size, origin), w, h, 16, size, 3, masks, rows, top_down)
        png('%s.png' % name, w, h, 8, 6, [bytes(v for r, g, b, a in row for v in (
            widen(r, cb), widen(g, cb), widen(b, cb), widen(a, ab))) for row in samples])
        if ab == 1:
            # The same colours with every alpha bit clear: shown opaque, as its PNG without alpha.
            rows = [b''.join(struct.pack('<H', r << rr | g << rg | b << rb) for r, g, b, a in row)
                    for row in samples]
            bmp('%s-108-zero-alpha.bmp' % name, w, h, 16, 108, 3, masks, rows, True)
            png('%s-opaque.png' % name, w, h, 8, 2, [bytes(v for r, g, b, a in row for v in (
                widen(r, cb), widen(g, cb), widen(b, cb))) for row in samples])


def road(folder):
    """240 x 160 pictures of flat areas for a screen to be checked pixel by pixel: a 12-pixel frame,
    then four bands of 54 pixels (centres at x 39, 93, 147 and 201, y 80).

    road-palette.png: a red frame; bands of the black key colour (alpha 0), blue at alpha 128,
    green at alpha 20 and black at alpha 191; over white: white, (127, 127, 255), white, (66, 66, 66).
    road-grey.tga (16 bits, run-length coded, top row first): a black frame; bands of grey 0 at
    alpha 0, grey 60 at alpha 128, grey 200 opaque and grey 0 at alpha 10; over white: white, 157,
    200, white."""
    w, h = 240, 160

    def band(x, y):
        if x < 12 or x >= w - 12 or y < 12 or y >= h - 12:
            return 0
        return 1 + min(3, (x - 12) // 54)

    plte = [(0, 0, 0), (255, 0, 0), (0, 0, 255), (0, 160, 0), (0, 0, 0)]
    trns = [0, 255, 128, 20, 191]
    index = [1, 0, 2, 3, 4]  # frame, then the bands
    rows = [pack([index[band(x, y)] for x in range(w)], 8) for y in range(h)]
    png(os.path.join(folder, 'road-palette.png'), w, h, 8, 3, rows, plte, trns)
    grey = [(0, 255), (0, 0), (60, 128), (200, 255), (0, 10)]
    rows = [[bytes(grey[band(x, y)]) for x in range(w)] for y in range(h)]
    tga(os.path.join(folder, 'road-grey.tga'), w, h, 11, 16, 0x28, rows)


if __name__ == '__main__':
    if len(sys.argv) == 3 and sys.argv[1] == 'road':
        road(sys.argv[2])
    else:
        palette_pngs()
        tgas()
        bmps()
