#!/usr/bin/env python3
# Writes small files whose chunks or tags claim far more memory than their pictures need:
#   text-claims-1g-tEXt.png, -zTXt.png, -iTXt.png: a 1 x 1 RGB PNG whose text chunk announces
#     1,000,000,000 bytes (text-claims-2g-*.png: 2^31 - 1, the largest length a chunk may have)
#     and ends after a few of them;
#   text-real.png: the same picture with a text chunk of 3000 bytes, an international text chunk and
#     a compressed one, all whole, before its pixels (it opens: one blue pixel);
#   wide-samples-5000.tif: 5000 x 5000 pixels of 65535 samples of 8 bits, in strips of 3 rows (a
#     strip of 983 MB, under the 1 GiB an allocation may take);
#   wide-samples-16384.tif: 16384 x 16384 pixels of 65535 samples, strips of one row (1,073,725,440
#     bytes each);
#   page-without-data.tif: 16384 x 16384 grey pixels of 8 bits in one strip of which 16 bytes are
#     there;
#   tile-over-small-page.tif: a 16 x 16 grey page in one tile of 16384 x 16384.
# Run it in this folder: python3 make-claiming-files.py
import struct
import zlib


def chunk(kind, data, length=None):
    body = kind + data
    n = len(data) if length is None else length
    return struct.pack('>I', n) + body + struct.pack('>I', zlib.crc32(body) & 0xFFFFFFFF)


def png(path, extra_chunks, claimed=None):
    out = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 1, 1, 8, 2, 0, 0, 0))
    out += b''.join(extra_chunks)
    if claimed is None:
        out += chunk(b'IDAT', zlib.compress(b'\x00\x00\x00\xff')) + chunk(b'IEND', b'')
    with open(path, 'wb') as f:
        f.write(out)


starts = {b'tEXt': b'Comment\x00abc', b'zTXt': b'Comment\x00\x00' + zlib.compress(b'abc')[:4],
          b'iTXt': b'Comment\x00\x00\x00\x00\x00abc'}
for kind, start in starts.items():
    for name, claim in (('1g', 1000000000), ('2g', 0x7FFFFFFF)):
        # The chunk's first bytes, then the file ends: what the header says it holds is not there.
        png('text-claims-%s-%s.png' % (name, kind.decode()), [chunk(kind, start, claim)[:8 + len(start)]], claim)
png('text-real.png', [chunk(b'tEXt', b'Comment\x00' + b'x' * 3000),
                      chunk(b'iTXt', b'Title\x00\x00\x00\x00\x00Blue'),
                      chunk(b'zTXt', b'Author\x00\x00' + zlib.compress(b'y' * 5000))])


def tiff(path, entries, data=b'\x00' * 16):
    """entries: (tag, type, count, value) with type 3 SHORT or 4 LONG; tag 273 or 324 (the offsets of
    strips or tiles) gets the offset of data."""
    ifd_at = 8
    data_at = ifd_at + 2 + 12 * len(entries) + 4
    out = bytearray(b'II' + struct.pack('<HI', 42, ifd_at))
    out += struct.pack('<H', len(entries))
    for tag, typ, count, value in sorted(entries):
        if tag in (273, 324):
            value = data_at
        packed = struct.pack('<H', value) + b'\0\0' if typ == 3 else struct.pack('<I', value)
        out += struct.pack('<HHI', tag, typ, count) + packed
    out += struct.pack('<I', 0)  # no next page
    out += data
    with open(path, 'wb') as f:
        f.write(bytes(out))


def striped(path, w, h, spp, rows):
    # One strip entry where more are due keeps the file small; libtiff reckons the rest from the size.
    tiff(path, [(256, 4, 1, w), (257, 4, 1, h), (258, 3, 1, 8), (259, 3, 1, 1), (262, 3, 1, 1), (273, 4, 1, 0),
                (277, 3, 1, spp), (278, 4, 1, rows), (279, 4, 1, 16), (284, 3, 1, 1)])


striped('wide-samples-5000.tif', 5000, 5000, 65535, 3)
striped('wide-samples-16384.tif', 16384, 16384, 65535, 1)
striped('page-without-data.tif', 16384, 16384, 1, 16384)
tiff('tile-over-small-page.tif', [(256, 4, 1, 16), (257, 4, 1, 16), (258, 3, 1, 8), (259, 3, 1, 1), (262, 3, 1, 1),
                                  (277, 3, 1, 1), (284, 3, 1, 1), (322, 4, 1, 16384), (323, 4, 1, 16384),
                                  (324, 4, 1, 0), (325, 4, 1, 16)])
