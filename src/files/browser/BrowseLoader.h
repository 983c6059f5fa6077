#pragma once
// The file browser's loader: turns any file the browser lists into a 32-bit bitmap, composed over
// white, silently. A file is taken by its name, one of the formats the browser lists (any other
// name fails, whatever its bytes), but read by its bytes: by the reader of the format its first
// bytes name (a PNG called .jpg as a PNG), by its extension's where they name none. The thumbnail
// panels, the slide show and the full-screen viewer load every picture through it. Sizes are judged
// from each file's header before anything is decoded, and the limits go into the graphics layer's
// decoder with each load, so a hostile header can neither allocate nor decode a huge picture.
#include "codecs/clsEMF.h"
#include "codecs/clsPCX.h"
#include "codecs/clsPNG.h"
#include "codecs/clsTGA.h"
#include "codecs/icons/clsCurANI.h"
#include "codecs/icons/clsICO.h"
#include "core/clsDIB.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

// Decodes a JPEG file reduced by the smallest DCT scale whose picture still covers the fit of the
// box, then resamples it into inDIB at that fit (at most inBoxW x inBoxH), over white. False for a
// file that is not a readable JPEG or whose header's size breaks the limits. Pure
// decoding: safe on any thread with its own inDIB.
bool LoadJPEGThumbnail(const QString &inFileSpec, clsDIB &inDIB, int32_t inBoxW, int32_t inBoxH);

// The same decode into a tile of the fit (RGB32), without any bitmap object: for worker threads.
bool DecodeJPEGThumbnail(const QString &inFileSpec, int32_t inBoxW, int32_t inBoxH, QImage &outTile);
// ... and of JPEG bytes in memory.
bool DecodeJPEGThumbnail(const uint8_t *inData, size_t inSize, int32_t inBoxW, int32_t inBoxH,
                         QImage &outTile);
// The DCT scale n (of 8) at which that decode would read the JPEG bytes; 0 when it refuses them (no
// header libjpeg reads, or a picture beyond the size limits, which is never decoded).
int32_t JPEGThumbnailScale(const uint8_t *inData, size_t inSize, int32_t inBoxW, int32_t inBoxH);

// Decodes JPEG tiles ahead on a few worker threads, pure decoding into private images; the loader
// on the user-interface thread takes each result and makes the bitmap itself.
class ThumbnailPrefetch {
public:
    ThumbnailPrefetch() = default;
    ThumbnailPrefetch(const ThumbnailPrefetch &) = delete;
    ThumbnailPrefetch &operator=(const ThumbnailPrefetch &) = delete;
    ~ThumbnailPrefetch();
    // Queues the files named as JPEGs among inFiles (in their order) and starts inWorkers threads
    // on them; earlier results that were not taken are kept. A worker reads a file's first bytes
    // and the whole file only to decode it: one whose bytes name another format is not decoded and
    // leaves no result (Take gives -1 for it); one that no JPEG begins like fails unread.
    void Start(const QStringList &inFiles, int inWorkers = 3);
    // Ends the queue and waits for the files being decoded.
    void Stop();
    // Stop, and every result forgotten.
    void Clear();
    // 1 with the tile when a result was ready (waiting for a worker still decoding this file), 0
    // when that decode failed, -1 when the file was not decoded ahead (then it leaves the queue).
    // With Yield set, a file still queued goes to the head of the queue and is waited for too.
    int Take(const QString &inFileSpec, QImage &outTile);
    // Called every few milliseconds while Take waits, without the lock (the window's yield to
    // pending events); none by default.
    std::function<void()> Yield;

private:
    struct Result {
        bool ok = false;
        QImage tile;
    };
    static bool IsJPEGName(const QString &inFileSpec);
    void Work();
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<QString> queue_;
    std::set<QString> busy_;
    std::map<QString, Result> done_;
    std::vector<std::thread> workers_;
    bool stop_ = false;
};

class BrowseLoader {
public:
    // The decoding ahead of the thumbnail panels (started by their owner; optional).
    ThumbnailPrefetch Prefetch;

    // True when inDIB now holds the picture: at the file's own size, except the JPEG and TIFF
    // thumbnails (within 100 x 100) and animated cursors (32 x 32 or 48 x 48).
    bool LoadPicFileToDIBbrowse(const QString &inFileSpec, clsDIB &inDIB, bool inForThumbnail);

    // The slide show's load of a picture it shows at most inCoverW x inCoverH (each axis on its
    // own; 0 x 0 for the picture's own size): a JPEG decodes straight into inDIB, reduced by the
    // smallest DCT scale whose picture still covers that size; every other file (and a JPEG that
    // libjpeg cannot give as RGB, CMYK say) loads as LoadPicFileToDIBbrowse. outFullW x outFullH is
    // the picture's own size either way.
    bool LoadPicFileToDIBcover(const QString &inFileSpec, clsDIB &inDIB, int32_t inCoverW, int32_t inCoverH,
                               int32_t &outFullW, int32_t &outFullH);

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
