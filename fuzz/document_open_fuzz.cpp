// Feeds arbitrary bytes, as a file called .jpg, .png, .gif and .bmp in turn, to File > Open of a
// document window (made once, its image 8 x 8 before each open) and to the shared loader. What
// opens or loads must keep the limits File > Open states; a refusal leaves the document's image as
// it was and says one thing at most.
#include "app/IMainWindowHost.h"
#include "app/WindowRegistry.h"
#include "app/basQvMDIPublicPro.h"
#include "document/files/basLoadImage.h"
#include "document/frmQuillora.h"
#include "picture_roads.h"
#include "platform/ui/forms/Forms.h"

#include <QDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

namespace {

frmQuillora &Document() {
    static frmQuillora *doc = [] {
        gDataFolder = sys::PrivateTempFolder() + QStringLiteral("document_open_fuzz/");
        QDir().mkpath(gDataFolder);
        gProgramFolder = gDataFolder;
        static QuietMainWindowHost host;
        SetMainWindowHost(&host);
        WindowRegistry::setDocumentFactory([] { return std::make_unique<frmQuillora>(); });
        gImageWidth = 8;
        gImageHeight = 8;
        gOpenMode = 4;
        auto *d = dynamic_cast<frmQuillora *>(ShowDocumentInSlot(AllocDocumentSlot(), QStringLiteral("doc")));
        if (!d || d->Viewport.DIB.DIBWidth() != 8)
            std::abort();
        // The blank picture counts as unchanged: every open goes to the readers without the
        // question about a changed picture.
        d->MarkDirty(false);
        // The window goes before the program's other objects do, as when the program closes.
        std::atexit([] {
            for (ui::Form *f : ui::Forms::All())
                if (f->IsLoaded())
                    f->Unload();
            ClearDocumentRegistry();
        });
        return d;
    }();
    return *doc;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzzroads::EnsureApp();
    frmQuillora &doc = Document();
    static const QString allowed =
        QStringLiteral(".BMP/.GIF/.JPG/.JPEG/.JPE/.PNG/.TIF/.TIFF/.TGA/.PCX/.ICO/.CUR/.WMF/.EMF");
    fuzzroads::ForEachName(std::span<const uint8_t>(data, size), [&](const QString &path) {
        const int32_t w = doc.Viewport.DIB.DIBWidth(), h = doc.Viewport.DIB.DIBHeight();
        const bool opened = doc.LoadOpenFile(path, 1, false);
        fuzzreach::Reached(opened);
        if (opened) {
            fuzzroads::CheckPicture(doc.Viewport.DIB.DIBWidth(), doc.Viewport.DIB.DIBHeight());
        } else if (doc.Viewport.DIB.DIBWidth() != w || doc.Viewport.DIB.DIBHeight() != h ||
                   ui::MsgBoxService::Prompts().size() > 1) {
            std::abort();
        }
        clsDIB shared;
        if (LoadImageFromFileToDIB(path, shared, allowed))
            fuzzroads::CheckPicture(shared.DIBWidth(), shared.DIBHeight());
    });
    return 0;
}
