#pragma once
// The source image of the conversion windows (the batch converter, the resize window and the
// single-file converter): one loader with the three windows' variants as options. A load leaves the
// image at 32 bits per pixel merged over white in DIBdisp, its own unmerged colours in DIBraw (for a
// source judged 32 bits per pixel), the judged depth in SourceBPP, the PNG facts, and a usable alpha
// channel in gAlphaPlane with the top row first.
//
// A file is taken by its name, one of the window's formats (any other name is refused, whatever
// its bytes), and read by its bytes. Every size taken from a file is checked against the variant's
// limits from the file's header, before anything is decoded or allocated, and the limits go into
// the graphics layer's decoder with each load.
#include "codecs/clsEMF.h"
#include "codecs/clsJPG.h"
#include "codecs/clsPCX.h"
#include "codecs/clsPNG.h"
#include "codecs/clsTGA.h"
#include "codecs/icons/clsCurANI.h"
#include "codecs/icons/clsICO.h"
#include "core/clsDIB.h"

#include <QString>

#include <array>
#include <cstdint>

class ucViewportA;
namespace ui {
class Label;
class PictureBox;
} // namespace ui

// Opens the first image of an icon (inFileType 1) or cursor (2) file into inDIB without asking:
// 0 when drawn, -1 on any failure.
int32_t LoadFirstIconToDIB(clsICO &inICO, const QString &inFileSpec, clsDIB &inDIB, int16_t inFileType,
                           bool inAcceptPNG, bool inAlphaInTranspArea = false, bool inNoAlphaEffects = false);

// The record of the single-file converter's loaded file.
struct ConvertFileInfo {
    int32_t Colors = 0, ColorsUsed = 0;
    int32_t BPP = 0, BitCount = 0;
    int32_t Width = 0, Height = 0;
    QString FileSpec; // at most 255 characters
    QString FileExt;  // the upper-case extension, at most 4 characters
    int32_t Reserved1 = 0, Reserved2 = 0;
};

class ConversionSource {
public:
    enum class Variant { BatchConvert, BatchResize, FileConvert };
    explicit ConversionSource(Variant inVariant) : variant_(inVariant) {}
    virtual ~ConversionSource() = default;

    clsDIB DIBdisp, DIBraw;
    int32_t SourceBPP = 0;
    bool PNGBelow32BPP = false;
    bool PNGHasTranspColor = false;    // resize window only
    int32_t PNGTranspColor = 0xFFFFFF; // resize window only
    bool Busy = false;                 // the batch and resize windows' busy flag
    ConvertFileInfo FileInfo;          // the single-file converter's record

    clsPNG cPNG;
    clsTGA cTGA;
    clsPCX cPCX;
    clsEMF cEMF;
    clsICO cICO;
    clsCurANI cCurANI;
    clsJPG cJPG;

    // The batch and resize windows' loader: silent, True when loaded.
    bool LoadImageFileToDIB(const QString &inFileSpec, bool &inKeepAlpha);
    // The single-file converter's loader: a message box for each failure, alpha always kept.
    bool LoadImageFile(const QString &inFileSpec);

    // Writes inDIB as a JPEG file at inQuality, through the graphics library or the program's own
    // writer; False when it holds no image or the writer fails.
    bool SaveDIBAsJPEG(const QString &inFileSpec, clsDIB &inDIB, bool inUseGdiPlus, int32_t inQuality);

    // The destination folder chooser of the batch windows: starts at the current folder (the data
    // folder when that is the program's own), no title; the folder chosen with one trailing "/", or
    // "" when cancelled.
    static QString ChooseDestinationFolder(uint32_t inOwner);
    // The destination that the text of a "Save to" box names: "" for an empty (or blank) box, else
    // the folder made absolute (a relative one against the current folder) with one trailing "/".
    // Whether it exists is the run's check.
    static QString TypedDestinationFolder(const QString &inText);

    // The scratch bitmap through which a BMP is read (DIBwork or DIBtemp of the window).
    virtual clsDIB &ScratchDIB() = 0;

    // The single-file converter's display, which its window hands over: the viewer, the status
    // panels 0 to 3 and the two hidden picture boxes cleared after a load.
    ucViewportA *Viewport = nullptr;
    std::array<ui::Label *, 4> lblStatusPanel{};
    std::array<ui::PictureBox *, 2> ClearedPictures{}; // picNoAutoRedraw and picAuto
    // Its reset before a load: the status panels, the viewer's image, the file record, DIBraw and
    // the alpha plane.
    void ClearLoadedImage();
    Variant variant() const { return variant_; }

    // The size limits of every route: sides 1 to 32760 and at most 25,000,000 pixels.
    static bool WithinLimits(int64_t inW, int64_t inH);

private:
    bool Load(const QString &inFileSpec, bool inKeepAlpha);
    bool Dispatch(const QString &inFileSpec, const QString &inExt, bool inKeepAlpha);
    bool GdipBranch(const QString &inFileSpec, const QString &inExt, bool inKeepAlpha);
    bool PNGDecoderBranch(const QString &inFileSpec, bool inKeepAlpha);
    bool TGABranch(const QString &inFileSpec);
    bool PCXBranch(const QString &inFileSpec);
    bool BMPBranch(const QString &inFileSpec);
    bool IconBranch(const QString &inFileSpec, int16_t inFileType, bool inAcceptPNG);
    bool AniBranch(const QString &inFileSpec);
    bool MetafileBranch(const QString &inFileSpec);
    bool PictureBranch(const QString &inFileSpec, const QString &inExt);
    void PictureTail(const QString &inExt);
    // The header's size against the limits; false (with the variant's message, inTooLarge for a
    // size beyond them) when refused.
    bool PeekWithin(const QString &inFileSpec, const QString &inExt, const QString &inTooLarge);
    void Fail(const QString &inText, int inForm, int32_t inIcon);
    void FinishFileConvert(const QString &inFileSpec, const QString &inExt);
    void ShowLoadedImage(const QString &inFileSpec);

    Variant variant_;
    bool failed_ = false; // a message was given for this load
    QString path_;
};
