// GIF through giflib. Every frame is shown as the platform shows it: the logical screen, starting
// transparent, with the frames before it drawn and disposed of by their disposal methods. A first
// frame that covers the whole screen stays indexed with its colour table.
//
// Opening a file reads its records without decoding a pixel: the frames are counted and described
// (place, colour table, graphic control) and their pixel data skipped. A frame is decoded when it
// is asked for, row by row straight onto the screen it is composed on, together with the frames
// its composition needs; no frame's pixels are kept beyond that, so the memory a file costs is that
// of the screen, not of the number of its frames.
#include "platform/gdiplus/Codecs.h"
#include "platform/gdiplus/PictureFile.h"
#include "platform/sys/ByteReader.h"

#include <gif_lib.h>

#include <algorithm>
#include <climits>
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
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

GifHandle OpenOver(io::ByteReader &r) {
    int err = 0;
    return GifHandle(DGifOpen(&r, GifRead, &err));
}

constexpr GraphicsControlBlock kNoControl{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};

// One image of the file as its records give it.
struct GifFrame {
    size_t descriptor = 0; // the byte after its image separator
    int32_t left = 0, top = 0, width = 0, height = 0;
    bool interlaced = false;
    std::vector<GifColorType> colors; // its own colour table; empty for the screen's
    GraphicsControlBlock control = kNoControl;
};

// The images of the file, read as the library's whole-file read takes them (the first graphic
// control extension since the image before belongs to an image), each one's pixel data skipped
// sub-block by sub-block. An image whose records are not all there (a file cut inside it, a
// block the library cannot read) ends the list: the images before it stand.
std::vector<GifFrame> ScanFrames(GifFileType *gif, const io::ByteReader &r) {
    std::vector<GifFrame> frames;
    GraphicsControlBlock control = kNoControl;
    bool controlSeen = false;
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR || type == TERMINATE_RECORD_TYPE)
            return frames;
        if (type == EXTENSION_RECORD_TYPE) {
            int function = 0;
            GifByteType *data = nullptr;
            if (DGifGetExtension(gif, &function, &data) == GIF_ERROR)
                return frames;
            if (data && function == GRAPHICS_EXT_FUNC_CODE && !controlSeen) {
                controlSeen = true;
                DGifExtensionToGCB(data[0], data + 1, &control); // one of another length is none
            }
            do {
                if (DGifGetExtensionNext(gif, &data) == GIF_ERROR)
                    return frames;
            } while (data);
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE)
            return frames;
        GifFrame f;
        f.descriptor = r.pos();
        if (DGifGetImageDesc(gif) == GIF_ERROR)
            return frames;
        const GifImageDesc &d = gif->Image;
        if (d.Width <= 0 || d.Height <= 0 || d.Width > INT_MAX / d.Height)
            return frames;
        int codeSize = 0;
        GifByteType *block = nullptr;
        if (DGifGetCode(gif, &codeSize, &block) == GIF_ERROR)
            return frames;
        while (block)
            if (DGifGetCodeNext(gif, &block) == GIF_ERROR)
                return frames;
        f.left = d.Left, f.top = d.Top, f.width = d.Width, f.height = d.Height;
        f.interlaced = d.Interlace;
        if (d.ColorMap)
            f.colors.assign(d.ColorMap->Colors, d.ColorMap->Colors + d.ColorMap->ColorCount);
        f.control = control;
        frames.push_back(std::move(f));
        control = kNoControl;
        controlSeen = false;
    }
}

// Decodes the rows of frame f, whose descriptor the reader of gif is brought to, in the order of
// the file (an interlaced image pass by pass): row y into rowAt(y), then took(y).
template <class RowAt, class Took>
bool ReadRows(GifFileType *gif, io::ByteReader &r, const GifFrame &f, RowAt rowAt, Took took) {
    if (!r.seek(f.descriptor) || DGifGetImageDesc(gif) == GIF_ERROR)
        return false;
    static constexpr int32_t kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < (f.interlaced ? 4 : 1); ++pass)
        for (int32_t y = f.interlaced ? kStart[pass] : 0; y < f.height; y += f.interlaced ? kStep[pass] : 1) {
            if (DGifGetLine(gif, rowAt(y), f.width) == GIF_ERROR)
                return false;
            took(y);
        }
    return true;
}

class GIFDecoder : public Decoder {
public:
    GIFDecoder(Bytes b, size_t readable, const GifFileType &gif, std::vector<GifFrame> frames)
        : bytes_(std::move(b)), readable_(readable), screenWidth_(gif.SWidth), screenHeight_(gif.SHeight),
          frames_(std::move(frames)) {
        if (gif.SColorMap)
            screenColors_.assign(gif.SColorMap->Colors, gif.SColorMap->Colors + gif.SColorMap->ColorCount);
    }
    GUID RawFormat() const override { return ImageFormatGIF; }
    GUID Dimension() const override { return FrameDimensionTime; }
    uint32_t FrameCount() const override { return uint32_t(frames_.size()); }

    bool Decode(uint32_t index, PixelStore &out) override {
        if (index >= FrameCount())
            return false;
        const int32_t sw = screenWidth_ > 0 ? screenWidth_ : frames_[0].width;
        const int32_t sh = screenHeight_ > 0 ? screenHeight_ : frames_[0].height;
        if (!Admits(sw, sh))
            return false;
        if (index == 0 && FrameCoversScreen(0, sw, sh))
            return DecodeIndexed(sw, sh, out);
        // A composition goes on from the frame before when that is where the last one stopped
        // (frames asked for in turn); any other starts at the first frame.
        uint32_t first = 0;
        if (run_ && run_->drawn < index) {
            first = run_->drawn + 1;
            Dispose(*run_, run_->drawn);
        } else {
            run_ = StartRun(sw, sh);
            if (!run_)
                return false;
        }
        // Where a caller goes from frame to frame the composition is kept for the next one; a
        // caller of the first frame alone does not pay for it.
        const bool keep = index > 0 && index + 1 < FrameCount();
        Run &run = *run_;
        for (uint32_t i = first; i <= index; ++i) {
            if (frames_[i].control.DisposalMode == DISPOSE_PREVIOUS && (i < index || keep) &&
                !CopyPixels(run.canvas, run.saved))
                return run_.reset(), false;
            if (!Draw(run, i))
                return run_.reset(), false;
            run.drawn = i;
            if (i < index)
                Dispose(run, i);
        }
        if (keep)
            return CopyPixels(run.canvas, out) || (run_.reset(), false);
        out = std::move(run.canvas);
        run_.reset();
        return true;
    }

private:
    // A composition under way: the library reading the file, the screen with frame `drawn` on
    // it (not yet disposed of), and the screen as it was before that frame where its disposal
    // restores it.
    struct Run {
        io::ByteReader reader;
        GifHandle gif;
        PixelStore canvas, saved;
        uint32_t drawn = 0;
        std::vector<GifPixelType> line;
    };

    std::unique_ptr<Run> StartRun(int32_t sw, int32_t sh) const {
        auto run = std::make_unique<Run>();
        run->reader = io::ByteReader(std::span<const uint8_t>(bytes_->data(), readable_));
        run->gif = OpenOver(run->reader);
        if (!run->gif || !run->canvas.allocate(sw, sh, PixelFormat32bppARGB))
            return nullptr;
        return run;
    }
    // A copy of the screen, into the memory of the one given when it is of the same size.
    static bool CopyPixels(const PixelStore &from, PixelStore &to) {
        const bool same = to.ownsMemory() && to.width() == from.width() && to.height() == from.height() &&
                          to.format() == from.format();
        if (!same && !to.allocate(from.width(), from.height(), from.format()))
            return false;
        for (int32_t y = 0; y < from.height(); ++y)
            std::memcpy(to.row(y), from.row(y), size_t(from.stride()));
        return true;
    }
    std::span<const GifColorType> Map(uint32_t i) const {
        return frames_[i].colors.empty() ? std::span<const GifColorType>(screenColors_)
                                         : std::span<const GifColorType>(frames_[i].colors);
    }
    bool FrameCoversScreen(uint32_t i, int32_t sw, int32_t sh) const {
        const GifFrame &f = frames_[i];
        return f.left == 0 && f.top == 0 && f.width == sw && f.height == sh && !Map(i).empty();
    }
    bool DecodeIndexed(int32_t sw, int32_t sh, PixelStore &out) const {
        PixelStore px;
        if (!px.allocate(sw, sh, PixelFormat8bppIndexed))
            return false;
        const GraphicsControlBlock &gcb = frames_[0].control;
        const std::span<const GifColorType> m = Map(0);
        for (size_t k = 0; k < m.size() && k < 256; ++k)
            px.palette[k] =
                MakeARGB(int(k) == gcb.TransparentColor ? 0 : 255, m[k].Red, m[k].Green, m[k].Blue);
        io::ByteReader reader(std::span<const uint8_t>(bytes_->data(), readable_));
        const GifHandle gif = OpenOver(reader);
        if (!gif || !ReadRows(
                        gif.get(), reader, frames_[0], [&](int32_t y) { return px.row(y); }, [](int32_t) {}))
            return false;
        out = std::move(px);
        return true;
    }
    // Frame i decoded onto the screen: its pixels that are neither its transparent colour nor
    // beyond its colour table, where they fall on the screen.
    bool Draw(Run &run, uint32_t i) const {
        const GifFrame &f = frames_[i];
        const std::span<const GifColorType> m = Map(i);
        const int transparent = f.control.TransparentColor;
        PixelStore &canvas = run.canvas;
        run.line.resize(size_t(f.width));
        const auto drawRow = [&](int32_t y) {
            const int32_t cy = f.top + y;
            if (m.empty() || cy < 0 || cy >= canvas.height())
                return;
            uint8_t *row = canvas.row(cy);
            const GifPixelType *src = run.line.data();
            for (int32_t x = 0; x < f.width; ++x) {
                const int32_t cx = f.left + x;
                if (cx < 0 || cx >= canvas.width())
                    continue;
                const int k = src[x];
                if (k == transparent || size_t(k) >= m.size())
                    continue;
                uint8_t *p = row + 4 * cx;
                p[0] = m[size_t(k)].Blue, p[1] = m[size_t(k)].Green, p[2] = m[size_t(k)].Red, p[3] = 255;
            }
        };
        return ReadRows(
            run.gif.get(), run.reader, f, [&](int32_t) { return run.line.data(); }, drawRow);
    }
    // Frame i taken off the screen as its disposal method says, before the next is drawn.
    void Dispose(Run &run, uint32_t i) const {
        const GifFrame &f = frames_[i];
        PixelStore &canvas = run.canvas;
        const int32_t sw = canvas.width(), sh = canvas.height();
        if (f.control.DisposalMode == DISPOSE_BACKGROUND) {
            for (int32_t y = std::max(f.top, 0); y < std::min(f.top + f.height, sh); ++y) {
                const int32_t x0 = std::max(f.left, 0), x1 = std::min(f.left + f.width, sw);
                if (x1 > x0)
                    std::memset(canvas.row(y) + 4 * x0, 0, size_t(x1 - x0) * 4);
            }
        } else if (f.control.DisposalMode == DISPOSE_PREVIOUS) {
            for (int32_t y = 0; y < sh; ++y)
                std::memcpy(canvas.row(y), run.saved.row(y), size_t(sw) * 4);
        }
    }

    Bytes bytes_;
    size_t readable_; // the bytes the library reads
    int32_t screenWidth_, screenHeight_;
    std::vector<GifColorType> screenColors_;
    std::vector<GifFrame> frames_;
    std::unique_ptr<Run> run_;
};

// The images' stated sizes are judged before the library reads them: an image larger than the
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
    io::ByteReader reader(std::span<const uint8_t>(bytes->data(), readable));
    const GifHandle gif = OpenOver(reader);
    if (!gif)
        return nullptr;
    if (!inLimit.Allows(std::max(gif->SWidth, 1), std::max(gif->SHeight, 1))) {
        over = true;
        return refused();
    }
    // A file cut short keeps the images whose records are whole.
    std::vector<GifFrame> frames = ScanFrames(gif.get(), reader);
    if (frames.empty())
        return nullptr;
    return std::make_unique<GIFDecoder>(bytes, readable, *gif, std::move(frames));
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
