#!/bin/bash
# Makes the PE fixtures of the resource reader and the library icon extractor: icons with ImageMagick
# and icotool, resources compiled by windres and linked by ld (binutils-mingw-w64), damaged copies
# patched with python3-pefile. Run from anywhere; writes beside this script.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
for s in 16 32 48; do
  convert -size ${s}x${s} gradient:red-blue -swirl 90 -colors 16 PNG8:c4_$s.png
  convert -size ${s}x${s} gradient:green-yellow -swirl 180 -colors 200 PNG8:c8_$s.png
  convert -size ${s}x${s} gradient:red-blue -alpha set -channel A -fx "i/w" +channel PNG32:c32_$s.png
done
convert -size 256x256 radial-gradient:white-navy -alpha set -channel A -fx "j/h" +channel PNG32:big.png
icotool -c -o full.ico -b 4 c4_16.png -b 4 c4_32.png -b 4 c4_48.png -b 8 c8_16.png -b 8 c8_32.png \
  -b 8 c8_48.png -b 32 c32_16.png -b 32 c32_32.png -b 32 c32_48.png -r big.png
icotool -c -o small.ico -b 8 c8_16.png -b 32 c32_32.png
convert -size 32x32 xc:white -fill black -draw "line 5,7 20,20" -colors 2 PNG8:cur.png
icotool -c --cursor -X 5 -Y 7 -o arrow.cur cur.png
cat > lib.rc <<'RC'
LANGUAGE 9, 1
101 ICON "full.ico"
102 ICON "small.ico"
APPICON ICON "small.ico"
201 CURSOR "arrow.cur"
300 RCDATA { "hello" }
LANGUAGE 7, 1
101 ICON "small.ico"
RC
x86_64-w64-mingw32-windres --preprocessor=cat lib.rc -O coff -o lib64.o
i686-w64-mingw32-windres --preprocessor=cat lib.rc -O coff -o lib32.o
x86_64-w64-mingw32-ld --dll -e 0 -o "$here/icons64.dll" lib64.o
x86_64-w64-mingw32-ld -e 0 --subsystem windows -o "$here/icons64.exe" lib64.o
i686-w64-mingw32-ld --dll -e 0 -o "$here/icons32.dll" lib32.o
i686-w64-mingw32-ld -e 0 --subsystem windows -o "$here/icons32.exe" lib32.o
cp full.ico small.ico arrow.cur "$here/"
/usr/bin/python3 - "$here" <<'PY'
import sys, pefile
here = sys.argv[1]
src = here + "/icons64.dll"
data = open(src, "rb").read()
# Truncated: the file stops inside the resource data.
open(here + "/truncated.dll", "wb").write(data[: len(data) * 2 // 3])
pe = pefile.PE(src)
root = pe.DIRECTORY_ENTRY_RESOURCE

base = pe.get_offset_from_rva(pe.OPTIONAL_HEADER.DATA_DIRECTORY[2].VirtualAddress)
# Looping: the name directory of the first type points back to the root directory.
b = bytearray(data)
first_type = root.entries[0]
off = first_type.struct.get_file_offset() + 4
b[off:off + 4] = (0x80000000).to_bytes(4, "little")
open(here + "/looping.dll", "wb").write(bytes(b))
# Offsets past the end: the data entry of the first single icon points beyond the file, and the
# second one's size runs past it.
b = bytearray(data)
icons = [e for e in root.entries if e.id == 3][0]
d0 = icons.directory.entries[0].directory.entries[0].data.struct.get_file_offset()
b[d0:d0 + 4] = (0x7FFFFFF0).to_bytes(4, "little")
d1 = icons.directory.entries[1].directory.entries[0].data.struct.get_file_offset()
b[d1 + 4:d1 + 8] = (0x10000000).to_bytes(4, "little")
open(here + "/pastend.dll", "wb").write(bytes(b))
# Short items: the cursor shorter than its hotspot, an icon image shorter than its header, and
# group 102's directory shorter than its count.
b = bytearray(data)
def leaf(type_id, name_id):
    t = [e for e in root.entries if e.id == type_id][0]
    n = [e for e in t.directory.entries if e.id == name_id][0]
    return n.directory.entries[0].data.struct
cur = leaf(1, 1)
b[cur.get_file_offset() + 4:cur.get_file_offset() + 8] = (3).to_bytes(4, "little")
ico = leaf(3, 5)
b[ico.get_file_offset() + 4:ico.get_file_offset() + 8] = (20).to_bytes(4, "little")
grp = leaf(14, 102)
at = pe.get_offset_from_rva(grp.OffsetToData)
b[at + 4:at + 6] = (9).to_bytes(2, "little")
open(here + "/shortitems.dll", "wb").write(bytes(b))
# The oracle's listing of the good files: type, name, language, size and bytes' sum, in order.
for name in ("icons64.dll", "icons32.dll", "icons64.exe", "icons32.exe"):
    p = pefile.PE(here + "/" + name)
    with open(here + "/" + name + ".pefile.txt", "w") as out:
        for t in p.DIRECTORY_ENTRY_RESOURCE.entries:
            for n in t.directory.entries:
                for l in n.directory.entries:
                    d = p.get_data(l.data.struct.OffsetToData, l.data.struct.Size)
                    tn = str(t.name) if t.name is not None else str(t.id)
                    nn = str(n.name) if n.name is not None else str(n.id)
                    out.write("%s %s %d %d %d\n" % (tn, nn, l.id, l.data.struct.Size, sum(d)))
PY
