#pragma once
// For the dialogs' benchmarks: the one application object of the benchmark program, and a stand-in
// document (the main frame with an active child hosting a canvas) holding the standard photo.
#include "app/basQvMainProState.h"
#include "core/basBenchmarkPhoto.h"
#include "dialogs/RegisterDialogWindows.h"
#include "dialogs/StandInImageHost.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/forms/MDIForm.h"

#include <QApplication>

#include <cstdlib>
#include <memory>

// Made on first use, offscreen unless a platform is set; message boxes are scripted.
inline QApplication &BenchApp() {
    static QApplication *app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "quillora_dialogs_benchmark";
        static char *argv[] = {name, nullptr};
        ui::MsgBoxService::setScripted(true);
        auto *made = new QApplication(argc, argv);
        RegisterDialogWindows();
        return made;
    }();
    return *app;
}

struct BenchDocument {
    ui::MDIForm frame{QStringLiteral("frmQvMainPro")};
    StandInImageHost host;
    clsDIB photo;
    BenchDocument() {
        frame.Show();
        host.Show();
        if (!LoadBenchmarkPhoto(photo) || !host.Viewport.DIB.CreateBlankDIB(kW, kH))
            std::exit(1);
        Reset();
    }
    static constexpr int kW = kBenchPhotoWidth, kH = kBenchPhotoHeight;
    // The canvas holds the photo again; gImageWidth and gImageHeight are its size.
    void Reset() {
        host.Viewport.DIB.PaintFromDIBtoDIB(photo, host.Viewport.DIB);
        gImageWidth = kW;
        gImageHeight = kH;
    }
};

// The one stand-in document of the benchmark program.
inline BenchDocument &BenchDoc() {
    BenchApp();
    static BenchDocument *doc = new BenchDocument;
    return *doc;
}
