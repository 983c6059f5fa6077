#pragma once
// The file browser's loader: turns any file the browser lists into a 32-bit bitmap, composed over
// white, silently. The thumbnail panels, the slide show and the full-screen viewer load every
// picture through it. Sizes are judged from each file's header before anything is decoded, so a
// hostile header can neither allocate nor decode a huge picture.
#include "codecs/clsCurANI.h"
#include "codecs/clsEMF.h"
#include "codecs/clsICO.h"
#include "codecs/clsPCX.h"
#include "codecs/clsPNG.h"
#include "codecs/clsTGA.h"
#include "core/clsDIB.h"

#include <QString>

#include <cstdint>

// Decodes a JPEG file reduced by the smallest DCT scale whose picture still covers the fit of the
// box, then resamples it into inDIB at that fit (at most inBoxW x inBoxH), over white. False for a
// file that is not a readable JPEG or whose reduced picture still breaks the size limits. Pure
// decoding: safe on any thread with its own inDIB.
bool LoadJPEGThumbnail(const QString &inFileSpec, clsDIB &inDIB, int32_t inBoxW, int32_t inBoxH);

class BrowseLoader {
public:
    // True when inDIB now holds the picture: at the file's own size, except the JPEG and TIFF
    // thumbnails (within 100 x 100) and animated cursors (32 x 32 or 48 x 48).
    bool LoadPicFileToDIBbrowse(const QString &inFileSpec, clsDIB &inDIB, bool inForThumbnail);

    clsDIB mWorkDIB;
    clsPNG cPNG;
    clsTGA cTGA;
    clsPCX cPCX;
    clsEMF cEMF;
    clsICO cICO;
    clsCurANI cCurANI;

private:
    bool Dispatch(const QString &inFileSpec, const QString &inExt, clsDIB &inDIB, bool inForThumbnail);
    bool FreeImageRoute(const QString &inFileSpec, clsDIB &inDIB);
    bool IconRoute(const QString &inFileSpec, clsDIB &inDIB, int16_t inFileType);
    bool AniRoute(const QString &inFileSpec, clsDIB &inDIB);
    bool TGARoute(const QString &inFileSpec, clsDIB &inDIB);
    bool PCXRoute(const QString &inFileSpec, clsDIB &inDIB);
    bool PNGRoute(const QString &inFileSpec, const QString &inExt, clsDIB &inDIB);
    bool TIFFRoute(const QString &inFileSpec, const QString &inExt, clsDIB &inDIB, bool inForThumbnail);
    bool GdipLoad(const QString &inFileSpec, const QString &inExt, clsDIB &inDIB);
    bool BMPRoute(const QString &inFileSpec, clsDIB &inDIB);
    bool PictureRoute(const QString &inFileSpec, const QString &inExt, clsDIB &inDIB, bool inForThumbnail);
    bool PlatformPicture(const QString &inFileSpec, const QString &inExt, clsDIB &inDIB);
};
