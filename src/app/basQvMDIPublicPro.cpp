// The document window registry, the open-file filters and the shared pixel helpers.
#include "app/basQvMDIPublicPro.h"

#include "app/WindowRegistry.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/App.h"
#include "platform/ui/forms/Forms.h"
#include "platform/ui/painting/PictureBox.h"

#include "platform/sys/Numbers.h"

// Keeps the open document windows and the state of their slots, builds the open-file filter
// strings, and holds two small pixel and colour helpers. A slot number indexes both vectors, so
// they are resized together, and a window is created in its slot when it is first shown.
// AllocDocumentSlot hands out the number, ShowDocumentInSlot fills and shows it, and
// CreateDocumentWindow joins the two. The queries go by the slot marks rather than by the window
// pointers. Releasing first empties the window vector and then hands the windows on for later
// disposal.
std::vector<std::unique_ptr<DocumentWindow>> gDocWindows;
std::vector<DocSlot> gDocSlots;

QString gPatternAllFormats;
QString gPatternZlibFormats;
QString gPatternBasicFormats;
QString gLayerPatternGdiPlus;
QString gLayerPatternZlib;
QString gLayerPatternBasic;
QString gOpenFilter;
QString gLayerOpenFilter;

namespace {
// The highest index is then 32767, the largest value that the int16_t slot number can carry.
constexpr size_t kMaxSlots = 32768;

// The registry lets its windows go; a window whose code is still on the stack (its load pumps
// events, and the close came from inside) goes once that code has returned.
void releaseDocumentWindows() {
    // The swap empties the registry before a window is handed over, so code that runs during the
    // disposal finds no half-released entries.
    std::vector<std::unique_ptr<DocumentWindow>> going;
    going.swap(gDocWindows);
    for (auto &w : going)
        ui::Forms::DisposeLater(std::move(w));
}
} // namespace

// The lowest free slot is reused first; the vectors grow by one only when none is free. The slot
// is marked in use here, before it has a window.
int16_t AllocDocumentSlot() {
    if (gDocSlots.empty()) {
        gDocSlots.assign(1, DocSlot{});
        releaseDocumentWindows();
        // Releasing left the window vector empty, so it is brought back to the same size as the
        // slots.
        gDocWindows.resize(1);
        return 0;
    }
    for (size_t i = 0; i < gDocSlots.size(); ++i) {
        if (gDocSlots[i].Free == -1) {
            gDocSlots[i].Free = 0;
            gDocSlots[i].Dirty = 0;
            return int16_t(i);
        }
    }
    if (gDocSlots.size() >= kMaxSlots)
        return -1;
    gDocSlots.push_back(DocSlot{});
    gDocWindows.resize(gDocSlots.size());
    return int16_t(gDocSlots.size() - 1);
}

DocumentWindow *ShowDocumentInSlot(int16_t slot, const QString &caption) {
    // Once the program's end is under way the registry has let its windows go for good: a window
    // made now would outlive everything it uses.
    if (ui::App::Ending() || slot < 0 || size_t(slot) >= gDocWindows.size())
        return nullptr;
    // A window already in the slot is kept and only shown again.
    if (!gDocWindows[size_t(slot)])
        gDocWindows[size_t(slot)] = WindowRegistry::NewDocumentWindow();
    DocumentWindow *w = gDocWindows[size_t(slot)].get();
    if (!w)
        return nullptr;
    // A null caption leaves the window's own caption alone, while an empty but non-null one
    // replaces it.
    if (!caption.isNull())
        w->setCaption(caption);
    w->setTag(QString::number(slot));
    w->Show(ui::vbModeless);
    return w;
}

// The result is the slot number, not proof of a window: the slot stays allocated even when
// ShowDocumentInSlot returns nullptr.
int16_t CreateDocumentWindow() {
    const int16_t i = AllocDocumentSlot();
    if (i < 0)
        return i;
    ShowDocumentInSlot(i, QString());
    return i;
}

// The count includes the main window, so one loaded form or fewer means that no document can be
// open, whatever the slots say.
bool AnyDocumentOpen() {
    if (ui::Forms::Count() <= 1 || gDocSlots.empty())
        return false;
    for (const DocSlot &s : gDocSlots)
        if (s.Free == 0)
            return true;
    return false;
}

// There is no early return on the first hit, because each open document has to settle its pending
// work.
bool AnyDocumentUnsaved() {
    bool unsaved = false;
    // By index: finishing a stroke records its undo step, and the pumps in that may open a window.
    for (size_t i = 0; i < gDocSlots.size(); ++i) {
        if (gDocSlots[i].Free != 0)
            continue;
        if (DocumentWindow *w = i < gDocWindows.size() ? gDocWindows[i].get() : nullptr;
            w && w->SettleUnsavedWork())
            unsaved = true;
        // The size is tested again because settling may have changed the registry. Dirty is read
        // after settling, so a stroke finished just now is seen.
        if (i < gDocSlots.size() && gDocSlots[i].Dirty == -1)
            unsaved = true;
    }
    return unsaved;
}

int16_t CountOpenDocuments() {
    if (ui::Forms::Count() <= 1 || gDocSlots.empty())
        return 0;
    int n = 0;
    for (const DocSlot &s : gDocSlots)
        if (s.Free == 0)
            ++n;
    return int16_t(n);
}

void ResetDocumentRegistry() {
    releaseDocumentWindows();
    gDocWindows.resize(1);
    gDocSlots.assign(1, DocSlot{});
}

// With no slots left, the next AllocDocumentSlot takes its first branch and starts again at slot
// 0.
void ClearDocumentRegistry() {
    releaseDocumentWindows();
    gDocSlots.clear();
}

void InitOpenFileFilters(bool inFreeImageAvailable) {
    // The three heads shrink step by step: H2 lacks the TIFF patterns of H1, and H3 also lacks the
    // PNG ones. Each ends in a semicolon so that a tail can be appended directly.
    const QString H1 =
        QStringLiteral("*.bmp;*.gif;*.jpg;*.jpeg;*.jpe;*.wmf;*.emf;*.png;*.apng;*.tif;*.tiff;");
    const QString H2 = QStringLiteral("*.bmp;*.gif;*.jpg;*.jpeg;*.jpe;*.wmf;*.emf;*.png;*.apng;");
    const QString H3 = QStringLiteral("*.bmp;*.gif;*.jpg;*.jpeg;*.jpe;*.wmf;*.emf;");
    const QString T = QStringLiteral("*.tga;*.pcx;*.ico;*.cur;*.ani");
    const QString TL = QStringLiteral(
        "*.tga;*.pcx;*.ico;*.cur;*.ani;*.jp2;*.j2k;*.psd;*.pict;*.pct;*.jng;*.pbm;*.pgm;*.ppm;*.hdr;*.exr");
    // Differs from TL only in the capitals of JP2 and J2K, which matters wherever patterns are
    // compared by case.
    const QString TL3 = QStringLiteral(
        "*.tga;*.pcx;*.ico;*.cur;*.ani;*.JP2;*.J2K;*.psd;*.pict;*.pct;*.jng;*.pbm;*.pgm;*.ppm;*.hdr;*.exr");

    const QString libAll = H1 + TL, libZlib = H2 + TL, libBasic = H3 + TL3;
    // Labels and patterns alternate, separated by bars, and the patterns within one entry by
    // semicolons. The text is the same with or without the library.
    gOpenFilter =
        QStringLiteral("(All supported formats)|") +
        QStringLiteral("*.bmp;*.gif;*.jpg;*.jpeg;*.jpe;*.wmf;*.emf;*.png;*.apng;*.tif;*.tiff;*.tga;*.pcx;"
                       "*.ico;*.cur;*.ani;") +
        QStringLiteral("*.jp2;*.j2k;*.psd;*.pict;*.pct;*.jng|") +
        QStringLiteral("(bmp/gif/jpg/jpeg/jpe)|*.bmp;*.gif;*.jpg;*.jpeg;*.jpe|(bmp)|*.bmp|(gif)|*.gif|"
                       "(jpg/jpeg/jpe)") +
        QStringLiteral("|*.jpg;*.jpeg;*.jpe|(wmf/emf)|*.wmf;*.emf|(png/apng)|*.png;*.apng|(tif/tiff)|"
                       "*.tif;*.tiff|") +
        QStringLiteral("(tga)|*.tga|(pcx)|*.pcx|(ico/cur)|*.ico;*.cur|(ani)|*.ani|(jp2/j2k)|*.jp2;*.j2k|"
                       "(psd)|*.psd|") +
        QStringLiteral("(pict/pct)|*.pict;*.pct|(jng)|*.jng|(pbm/pgm/ppm)|*.pbm;*.pgm;*.ppm|(hdr)|*.hdr|"
                       "(exr)|*.exr|");
    gLayerPatternGdiPlus = H1 + T;
    gLayerPatternZlib = H2 + T;
    gLayerPatternBasic = H3 + T;
    gLayerOpenFilter =
        QStringLiteral("(All supported formats)|") +
        QStringLiteral("*.bmp;*.gif;*.jpg;*.jpeg;*.jpe;*.wmf;*.emf;*.png;*.apng;*.tif;*.tiff;*.tga;*.pcx;*."
                       "ico;*.cur;*.ani|") +
        QStringLiteral(
            "(bmp/gif/jpg/jpeg/jpe)|*.bmp;*.gif;*.jpg;*.jpeg;*.jpe|(bmp)|*.bmp|(gif)|*.gif|(jpg/jpeg/jpe)") +
        QStringLiteral(
            "|*.jpg;*.jpeg;*.jpe|(wmf/emf)|*.wmf;*.emf|(png/apng)|*.png;*.apng|(tif/tiff)|*.tif;*.tiff|") +
        QStringLiteral("(tga)|*.tga|(pcx)|*.pcx|(ico/cur)|*.ico;*.cur|(ani)|*.ani|");
    // The layer patterns must be set by now, since the other branch copies them.
    if (inFreeImageAvailable) {
        gPatternAllFormats = libAll;
        gPatternZlibFormats = libZlib;
        gPatternBasicFormats = libBasic;
    } else {
        gPatternAllFormats = gLayerPatternGdiPlus;
        gPatternZlibFormats = gLayerPatternZlib;
        gPatternBasicFormats = gLayerPatternBasic;
    }
}

void TilePicture(ui::PictureBox &inSource, ui::PictureBox &inDest) {
    const int sw = num::CLng(inSource.ScaleWidth()), sh = num::CLng(inSource.ScaleHeight());
    const int dw = num::CLng(inDest.ScaleWidth()), dh = num::CLng(inDest.ScaleHeight());
    // Steps of one side less than the source: a source under 2 pixels would never advance.
    if (sw < 2 || sh < 2)
        return;
    // A source 10 wide over a destination 25 wide is drawn at x 0, 9 and 18.
    for (int x = 0; x < dw; x += sw - 1)
        for (int y = 0; y < dh; y += sh - 1)
            gdi::BitBlt(inDest.hDC(), x, y, sw, sh, inSource.hDC(), 0, 0, gdi::SRCCOPY);
    inDest.Refresh();
}

// Red is the lowest byte: 1122867 is 0x112233 and gives 51, 34, 17. Bits above the third byte are
// dropped by the remainder.
void SplitRGB(int32_t inColor, int32_t &outRed, int32_t &outGreen, int32_t &outBlue) {
    auto clamp = [](int32_t v) { return v > 255 ? 255 : (v < 0 ? 0 : v); };
    outRed = clamp(inColor % 256);
    outGreen = clamp((inColor / 256) % 256);
    outBlue = clamp((inColor / 65536) % 256);
}
