#pragma once
// What the fuzz targets of the windows' picture loaders share: the application they run in (the
// graphics library started, message boxes answered by the script), the input written as a file
// under each name that sends it down a road of its own, and the limits of every picture a loader
// gives: whatever a file is called, no road takes a picture File > Open refuses.
#include "app/basQvMDIPublicPro.h"
#include "app/basQvMainProState.h"
#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "fuzz_reach.h"
#include "fuzz_support.h"
#include "platform/sys/FileIO.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QApplication>
#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <unistd.h>

namespace fuzzroads {

// A widgets application on the offscreen platform, the graphics library started, the open-file
// filters and the windows' name patterns set up as the program's start sets them, and scripted
// message boxes; made once.
inline void EnsureApp() {
    static const bool made = [] {
        fuzzsupport::EnsureApp<QApplication>();
        ui::MsgBoxService::setScripted(true);
        static uintptr_t token = 0;
        if (!GdiplusStart(token))
            std::abort();
        gTempFolder = sys::PrivateTempFolder();
        gZlibAvailable = -1;
        InitOpenFileFilters(gFreeImageAvailable);
        return true;
    }();
    (void)made;
}

// Runs road(path) with the input written as a file called .jpg, .png, .gif and .bmp in turn (each
// a lie for three of the four formats, which the road must see through), first with the graphics
// library available and then without it (the roads of a run that could not start it). The log of
// message boxes is emptied after each.
template <class F> void ForEachName(std::span<const uint8_t> bytes, F road) {
    static const QString stem = sys::PrivateTempFolder() + QStringLiteral("roads_fuzz_%1").arg(::getpid());
    for (const char *ext : {".jpg", ".png", ".gif", ".bmp"}) {
        const QString path = stem + QLatin1String(ext);
        if (!fuzzsupport::WriteInput(path, bytes))
            continue;
        for (bool gdiplus : {true, false}) {
            gGdiPlusAvailable = gdiplus;
            road(path);
            ui::MsgBoxService::ClearLog();
        }
        gGdiPlusAvailable = true;
        QFile::remove(path);
    }
}

// The picture limits of File > Open: sides of 1 to 32760 pixels, at most 25,000,000 pixels.
inline void CheckPicture(int64_t w, int64_t h) {
    if (w < 1 || h < 1 || w > 32760 || h > 32760 || w * h > 25000000)
        std::abort();
}

} // namespace fuzzroads
