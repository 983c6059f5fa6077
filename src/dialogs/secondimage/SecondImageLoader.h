#pragma once
// The loader of the second image that the tile, layer and comparison windows take from a file or
// the clipboard. The name decides whether a window takes a file (its extension must be one of the
// window's formats); among those, one dispatch over the codecs by the format the file's first bytes
// name (by its upper-case extension where they name none); every image arrives as a 32-bit bitmap
// without alpha, its transparent parts drawn over white. The three windows differ in a few routes
// and in their messages: the window kind chooses them.
//
// Every route applies the size limit (sides 1 to 32760, at most 25,000,000 pixels) to the size the
// file states before anything of that size is decoded or allocated; the graphics library's loads
// are handed the limit and refuse a picture, page or frame over it themselves.
#include "codecs/clsEMF.h"
#include "codecs/clsPCX.h"
#include "codecs/clsPNG.h"
#include "codecs/clsTGA.h"
#include "codecs/icons/clsICO.h"
#include "core/clsDIB.h"
#include "gif/clsGIF.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <span>

namespace ui {
class PictureBox;
}

class SecondImageLoader {
public:
    enum class Window { Tile, Layer, Comparison };

    // The two hidden boxes of the window: the picture loader's and the clipboard's.
    SecondImageLoader(Window inWindow, ui::PictureBox &picNoAutoRedraw, ui::PictureBox &picAuto);

    // The load bitmap: after a successful LoadFile it holds the image at 32 bits (W x H).
    clsDIB LoadDIB;
    int32_t W = 0, H = 0;
    // The tile window's allowed extensions (upper-cased for the test); chosen when it loads.
    QString AllowedExt;
    // Runs after the extension tests, just before the dispatch (the layer window empties its
    // source there).
    std::function<void()> BeforeDispatch;

    // Loads a file into LoadDIB, showing the window's message for a refusal. False when nothing
    // was loaded (LoadDIB then holds no image).
    bool LoadFile(const QString &inFileSpec);

    // Takes the clipboard picture into ioTarget (32 bits over white). False, with the window's
    // message, when there is no usable picture; ioTarget is then unchanged.
    bool PasteInto(clsDIB &ioTarget);

    // Sides 1 to 32760 pixels and at most 25,000,000 pixels.
    static bool PassesSizeLimit(int64_t inW, int64_t inH);
    static constexpr int64_t kDirectPastePixels = 3000000;
    static constexpr int64_t kGIFOwnDecoderBytes = 2000000;

    // The size the first bytes of a file announce under an upper-case extension with its dot (TGA,
    // PCX, PNG, APNG, GIF, BMP), before anything is decoded; false when the header says nothing.
    // The routes read kHeaderProbeBytes of the file for it.
    static bool HeaderSizeOf(std::span<const uint8_t> inHead, const QString &inExt, int64_t &outW,
                             int64_t &outH);
    static constexpr int64_t kHeaderProbeBytes = 32;

    // The allowed-extension text of the program's libraries (GDI+, else zlib, else the basic one).
    static QString PatternOfLibraries();

    // The conditions that refuse a load, each with the window's own message (or none).
    enum class Refusal {
        InvalidIcon,
        InvalidCursor,
        ChooserCancelled,
        NotTGA,
        NotPCX,
        TGASide,
        PCXSide,
        TGAPCXTooBig,
        PNGScanZlib,
        PNGDecode,
        PNGSide,
        PNGTooBig,
        NoPNGLibrary,
        TIFFNoGdiplus,
        GdipDraw,
        GdipSide,
        GdipTooBig,
        PNGScanAfterGdip,
        SecondPNGDraw,
        BMPNoHandle,
        BMPSideOrReread,
        BMPTooBig,
        Metafile,
        PictureNoHandle,
        PictureSide,
        PictureTooBig,
        GIFTooBig,
        RunTime,
        Silent,
    };
    // The text, title (empty: the application's) and icon of a refusal; false when it is silent.
    bool RefusalMessage(Refusal inWhy, const QString &inFileSpec, QString &outText, QString &outTitle,
                        int32_t &outIcon) const;

private:
    // Shows the refusal's message.
    bool Refuse(Refusal inWhy);
    void Announce(Refusal inWhy);
    bool Dispatch(const QString &inExt);
    bool IconRoute(bool inCursor);
    bool AniRoute();
    bool TGARoute();
    bool PCXRoute();
    bool GIFRoute(bool &outFallBack);
    bool PNGRoute();
    bool GdipRoute(bool inPNG);
    bool BMPRoute(bool &outFallBack);
    bool MetafileRoute();
    bool PictureRoute();
    bool TileBMPReread();
    void EmptyBoxes();

    Window window_;
    ui::PictureBox &picNoAutoRedraw_;
    ui::PictureBox &picAuto_;
    QString file_;
    clsICO ico_;
    clsGIF gif_;
    clsPNG png_;
    clsTGA tga_;
    clsPCX pcx_;
    clsEMF emf_;
    clsDIB bmp_; // the second bitmap of BMP files
};
