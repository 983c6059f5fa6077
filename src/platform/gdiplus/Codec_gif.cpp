// GIF through giflib. Every frame is shown as the platform shows it: the logical screen, starting
// transparent, with the frames before it drawn and disposed of by their disposal methods. A first
// frame that covers the whole screen stays indexed with its colour table.
#include "platform/gdiplus/Codecs.h"
#include "platform/gdiplus/PictureFile.h"
#include "platform/sys/ByteReader.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

namespace gdiplus {

namespace {

int GifRead(GifFileType *gif, GifByteType *out, int n) {
    auto *r = static_cast<io::ByteReader *>(gif->UserData);
    const size_t take = std::min(size_t(n < 0 ? 0 : n), r->remaining());
    if (!r->copy(out, take))
        return 0;
    return int(take);
}

int GifWrite(GifFileType *gif, const GifByteType *in, int n) {
    static_cast<io::ByteWriter *>(gif->UserData)->bytes(in, size_t(n));
    return n;
}

struct GifCloser {
    void operator()(GifFileType *g) const {
        int err = 0;
        DGifCloseFile(g, &err);
    }
};

class GIFDecoder : public Decoder {
public:
    GIFDecoder(Bytes b, std::unique_ptr<GifFileType, GifCloser> gif, std::unique_ptr<io::ByteReader> r,
               int frames)
        : bytes_(std::move(b)), reader_(std::move(r)), gif_(std::move(gif)), frames_(frames) {}
    GUID RawFormat() const override { return ImageFormatGIF; }
    GUID Dimension() const override { return FrameDimensionTime; }
    uint32_t FrameCount() const override { return uint32_t(frames_); }

    bool Decode(uint32_t index, PixelStore &out) override {
        if (index >= FrameCount())
            return false;
        const int32_t sw = gif_->SWidth > 0 ? gif_->SWidth : gif_->SavedImages[0].ImageDesc.Width;
        const int32_t sh = gif_->SHeight > 0 ? gif_->SHeight : gif_->SavedImages[0].ImageDesc.Height;
        if (!Admits(sw, sh))
            return false;
        if (index == 0 && FrameCoversScreen(0, sw, sh))
            return DecodeIndexed(sw, sh, out);
        PixelStore canvas, saved;
        if (!canvas.allocate(sw, sh, PixelFormat32bppARGB))
            return false;
        for (uint32_t i = 0; i <= index; ++i) {
            GraphicsControlBlock gcb;
            Control(i, gcb);
            if (gcb.DisposalMode == DISPOSE_PREVIOUS && i < index) {
                if (!saved.allocate(sw, sh, PixelFormat32bppARGB))
                    return false;
                for (int32_t y = 0; y < sh; ++y)
                    std::memcpy(saved.row(y), canvas.row(y), size_t(sw) * 4);
            }
            Draw(i, canvas);
            if (i == index)
                break;
            const GifImageDesc &d = gif_->SavedImages[i].ImageDesc;
            if (gcb.DisposalMode == DISPOSE_BACKGROUND) {
                for (int32_t y = std::max(d.Top, 0); y < std::min(d.Top + d.Height, sh); ++y) {
                    const int32_t x0 = std::max(d.Left, 0), x1 = std::min(d.Left + d.Width, sw);
                    if (x1 > x0)
                        std::memset(canvas.row(y) + 4 * x0, 0, size_t(x1 - x0) * 4);
                }
            } else if (gcb.DisposalMode == DISPOSE_PREVIOUS) {
                for (int32_t y = 0; y < sh; ++y)
                    std::memcpy(canvas.row(y), saved.row(y), size_t(sw) * 4);
            }
        }
        out = std::move(canvas);
        return true;
    }

private:
    void Control(uint32_t i, GraphicsControlBlock &gcb) const {
        gcb = GraphicsControlBlock{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
        DGifSavedExtensionToGCB(gif_.get(), int(i), &gcb);
    }
    const ColorMapObject *Map(uint32_t i) const {
        const ColorMapObject *m = gif_->SavedImages[i].ImageDesc.ColorMap;
        return m ? m : gif_->SColorMap;
    }
    bool FrameCoversScreen(uint32_t i, int32_t sw, int32_t sh) const {
        const GifImageDesc &d = gif_->SavedImages[i].ImageDesc;
        return d.Left == 0 && d.Top == 0 && d.Width == sw && d.Height == sh && Map(i) &&
               gif_->SavedImages[i].RasterBits;
    }
    bool DecodeIndexed(int32_t sw, int32_t sh, PixelStore &out) const {
        PixelStore px;
        if (!px.allocate(sw, sh, PixelFormat8bppIndexed))
            return false;
        GraphicsControlBlock gcb;
        Control(0, gcb);
        const ColorMapObject *m = Map(0);
        for (int k = 0; k < m->ColorCount && k < 256; ++k)
            px.palette[size_t(k)] = MakeARGB(k == gcb.TransparentColor ? 0 : 255, m->Colors[k].Red,
                                             m->Colors[k].Green, m->Colors[k].Blue);
        const GifByteType *bits = gif_->SavedImages[0].RasterBits;
        for (int32_t y = 0; y < sh; ++y)
            std::memcpy(px.row(y), bits + size_t(y) * size_t(sw), size_t(sw));
        out = std::move(px);
        return true;
    }
    void Draw(uint32_t i, PixelStore &canvas) const {
        const SavedImage &s = gif_->SavedImages[i];
        const GifImageDesc &d = s.ImageDesc;
        const ColorMapObject *m = Map(i);
        if (!m || !s.RasterBits || d.Width <= 0 || d.Height <= 0)
            return;
        GraphicsControlBlock gcb;
        Control(i, gcb);
        for (int32_t y = 0; y < d.Height; ++y) {
            const int32_t cy = d.Top + y;
            if (cy < 0 || cy >= canvas.height())
                continue;
            uint8_t *row = canvas.row(cy);
            const GifByteType *src = s.RasterBits + size_t(y) * size_t(d.Width);
            for (int32_t x = 0; x < d.Width; ++x) {
                const int32_t cx = d.Left + x;
                if (cx < 0 || cx >= canvas.width())
                    continue;
                const int k = src[x];
                if (k == gcb.TransparentColor || k >= m->ColorCount)
                    continue;
                uint8_t *p = row + 4 * cx;
                p[0] = m->Colors[k].Blue, p[1] = m->Colors[k].Green, p[2] = m->Colors[k].Red, p[3] = 255;
            }
        }
    }

    Bytes bytes_;
    std::unique_ptr<io::ByteReader> reader_;
    std::unique_ptr<GifFileType, GifCloser> gif_;
    int frames_; // frames read whole
};

// The library reads every image whole, making room for all of its announced pixels first, and
// knows no limit: the images' sizes are judged before it reads them. An image larger than the
// caller's limit refuses the file (with overLimit set); where the blocks stop making sense the
// library finds the fault itself. An image whose LZW bytes could not give its pixels (a file cut
// inside it) is not handed to the library: the bytes it reads end before that image, so the frames
// before it are kept as in a file cut there. The number of bytes the library may read; 0 refuses
// the file.
size_t ReadableBytes(const std::vector<uint8_t> &b, const PixelLimit &limit, bool &overLimit) {
    const auto le16 = [&](size_t at) { return int32_t(b[at]) | (int32_t(b[at + 1]) << 8); };
    const auto table = [&](uint8_t packed) { return (packed & 0x80) ? size_t(3) << ((packed & 7) + 1) : 0; };
    const auto skipSubBlocks = [&](size_t &p) {
        while (p < b.size() && b[p] != 0)
            p += size_t(b[p]) + 1;
        ++p;
    };
    if (b.size() < 13)
        return b.size();
    size_t p = 13 + table(b[10]);
    while (p < b.size()) {
        const uint8_t tag = b[p];
        if (tag == 0x2C) {
            if (p + 10 > b.size())
                return b.size();
            if (!limit.Allows(le16(p + 5), le16(p + 7))) {
                overLimit = le16(p + 5) >= 1 && le16(p + 7) >= 1;
                return 0;
            }
            if (GifFirstImage image; ReadGifImageAt(b, p, image) && !GifDataCanFill(image))
                return p;
            p += 10 + table(b[p + 9]) + 1; // descriptor, local table, minimum code size
            skipSubBlocks(p);
        } else if (tag == 0x21) {
            p += 2;
            skipSubBlocks(p);
        } else {
            return b.size();
        }
    }
    return b.size();
}

} // namespace

std::unique_ptr<Decoder> OpenGIF(const Bytes &bytes, const PixelLimit &inLimit, bool *outOverLimit) {
    if (bytes->size() < 6 || std::memcmp(bytes->data(), "GIF8", 4) != 0)
        return nullptr;
    bool over = false;
    const auto refused = [&]() -> std::unique_ptr<Decoder> {
        if (outOverLimit)
            *outOverLimit = over;
        return nullptr;
    };
    const size_t readable = ReadableBytes(*bytes, inLimit, over);
    if (readable == 0)
        return refused();
    auto reader = std::make_unique<io::ByteReader>(std::span<const uint8_t>(bytes->data(), readable));
    int err = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(reader.get(), GifRead, &err));
    if (!gif)
        return nullptr;
    if (!inLimit.Allows(std::max(gif->SWidth, 1), std::max(gif->SHeight, 1))) {
        over = true;
        return refused();
    }
    // A file cut short keeps the frames before the one being read at the cut; where the bytes
    // handed over end before an image, every image read up to there is whole.
    const int rc = DGifSlurp(gif.get());
    const bool endedBeforeImage = readable < bytes->size() && reader->remaining() == 0;
    const int frames = rc == GIF_OK || endedBeforeImage ? gif->ImageCount : gif->ImageCount - 1;
    if (frames <= 0)
        return nullptr;
    for (int i = 0; i < frames; ++i)
        if (!gif->SavedImages[i].RasterBits)
            return nullptr;
    return std::make_unique<GIFDecoder>(bytes, std::move(gif), std::move(reader), frames);
}

bool EncodeGIF(const PixelStore &px, std::vector<uint8_t> &out) {
    if (!px.valid())
        return false;
    PixelStore idx;
    if (!ToIndexed(px, 8, idx))
        return false;
    int colors = 2;
    while (colors < int(idx.palette.size()))
        colors <<= 1;
    std::vector<GifColorType> map(size_t(colors), GifColorType{0, 0, 0});
    int transparent = NO_TRANSPARENT_COLOR;
    for (size_t k = 0; k < idx.palette.size(); ++k) {
        const ARGB c = idx.palette[k];
        map[k] = GifColorType{uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)};
        if ((c >> 24) == 0 && transparent == NO_TRANSPARENT_COLOR)
            transparent = int(k);
    }
    io::ByteWriter w;
    int err = 0;
    GifFileType *gif = EGifOpen(&w, GifWrite, &err);
    if (!gif)
        return false;
    ColorMapObject *cmap = GifMakeMapObject(colors, map.data());
    bool ok = cmap != nullptr;
    if (ok) {
        EGifSetGifVersion(gif, true);
        ok = EGifPutScreenDesc(gif, px.width(), px.height(), 8, 0, cmap) == GIF_OK;
    }
    if (ok && transparent != NO_TRANSPARENT_COLOR) {
        GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, 0, transparent};
        GifByteType ext[4];
        const size_t n = EGifGCBToExtension(&gcb, ext);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(n), ext) == GIF_OK;
    }
    if (ok)
        ok = EGifPutImageDesc(gif, 0, 0, px.width(), px.height(), false, nullptr) == GIF_OK;
    for (int32_t y = 0; ok && y < px.height(); ++y)
        ok = EGifPutLine(gif, const_cast<GifPixelType *>(idx.row(y)), px.width()) == GIF_OK;
    if (cmap)
        GifFreeMapObject(cmap);
    if (EGifCloseFile(gif, &err) != GIF_OK)
        ok = false;
    if (ok)
        out = std::move(w.buffer());
    return ok;
}

} // namespace gdiplus
