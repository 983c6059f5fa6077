#!/usr/bin/env python3
# Writes huge-strip.tif: a little-endian TIFF of 200 bytes whose one page claims 65535 x 900
# pixels of 65535 samples of 8 bits each, uncompressed, in strips of 40 rows, with 16 bytes of data.
# Its strips would need 171 GB; a reader that trusts the tags asks for them.
import struct

W, H, SPP, ROWS = 65535, 900, 65535, 40
# (tag, type, count, value): type 3 SHORT, 4 LONG. The strip tables hold one entry where 23 are due,
# so the file stays small (libtiff passes over them and reckons the strips from the page's size).
entries = [
    (256, 4, 1, W),        # ImageWidth
    (257, 4, 1, H),        # ImageLength
    (258, 3, 1, 8),        # BitsPerSample
    (259, 3, 1, 1),        # Compression: none
    (262, 3, 1, 1),        # Photometric: min-is-black
    (273, 4, 1, 0),        # StripOffsets (filled in below)
    (277, 3, 1, SPP),      # SamplesPerPixel
    (278, 4, 1, ROWS),     # RowsPerStrip
    (279, 4, 1, 16),       # StripByteCounts
    (284, 3, 1, 1),        # PlanarConfiguration: contiguous
]
ifd_at = 8
data_at = ifd_at + 2 + 12 * len(entries) + 4
out = bytearray(b"II" + struct.pack("<HI", 42, ifd_at))
out += struct.pack("<H", len(entries))
for tag, typ, count, value in entries:
    if tag == 273:
        value = data_at
    packed = struct.pack("<H", value) + b"\0\0" if typ == 3 else struct.pack("<I", value)
    out += struct.pack("<HHI", tag, typ, count) + packed
out += struct.pack("<I", 0)  # no next page
out += bytes(range(16))
out += b"\0" * (200 - len(out))
open("huge-strip.tif", "wb").write(out)
