// The superimpose and background window: the set-up in both modes, the opener's frame index, the
// tick list, dragging and fixing the region with the mouse, the limits of pasted, opened and
// background images, the key colour, both background variants with and without frames that stay
// on screen, Restore, Close with and without work, the close questions and the editor's buttons;
// ImageMagick's coalesced frames of the files it hands back are the oracle.
#include "gifedit/gifedit_testkit.h"

#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "core/basGlobals.h"
#include "core/clsPal.h"
#include "gifedit/editors/frmQvGIFaniSupImpOrAddBkgd.h"
#include "platform/gdi/gdi_testkit.h"
#include "platform/gdiplus/jpeg_testkit.h"
#include "platform/sys/Clipboard.h"
#include "platform/ui/Screen.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

namespace giftest {
namespace {

using Window = frmQvGIFaniSupImpOrAddBkgd;

class SupImpTest : public GIFEditTest {
protected:
    // Hands a copy of the file over as the editor does (mode, frame index) and lets `act` work the
    // window while it is shown; Close ends it afterwards when act left it open.
    void Show(int16_t mode, const QString &file, const std::function<void(Window &)> &act,
              const QString &index = QStringLiteral("0")) {
        handOver = gTempFolder + QStringLiteral("tmpBlendIn.tmp");
        QFile::remove(handOver);
        if (!file.isEmpty()) {
            ASSERT_TRUE(QFile::copy(file, handOver));
            QFile(handOver).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        bool shown = false;
        ui::Forms::setModalDriver([&](ui::Form &f) {
            if (auto *w = dynamic_cast<Window *>(&f)) {
                shown = w->IsLoaded();
                if (shown)
                    act(*w);
                if (w->IsLoaded())
                    w->cmdOperation_Click(3);
            }
        });
        gDialogMode = mode;
        gFileToOpen = handOver;
        gDialogString.clear();
        gDialogString2 = index;
        WindowRegistry::ShowModal(QStringLiteral("frmQvGIFaniSupImpOrAddBkgd"));
        ui::Forms::clearModalDriver();
        wasShown = shown;
    }
    // A one-image GIF of two colours (left and right of column split) written by the model: much
    // quicker than a tool for the plain pictures of the limits.
    QString Solid(const QString &name, int w, int h, int32_t left, int32_t right = -1, int split = 0) {
        clsDIB d;
        clsPal pal;
        gdi::RGBQUAD *t = pal.CreateBlankPalette(2);
        const int32_t cols[2] = {left, right < 0 ? left : right};
        for (int i = 0; i < 2; ++i)
            t[i] = gdi::RGBQUAD{uint8_t(cols[i] >> 16), uint8_t(cols[i] >> 8), uint8_t(cols[i]), 0};
        pal.setMaxCount(2);
        EXPECT_TRUE(d.CreateBlankDIB(w, h, 8, 0, true));
        clsGIF::FillDIB8BPPWithIndex(d, 0);
        if (right >= 0)
            for (int y = 0; y < h; ++y)
                std::fill_n(clsGIF::PixelRow(d, y) + split, w - split, uint8_t(1));
        d.SetPaletteToDIB8BPP(std::vector<uint8_t>{uint8_t(cols[0] >> 16), uint8_t(cols[0] >> 8),
                                                   uint8_t(cols[0]), 0, uint8_t(cols[1] >> 16),
                                                   uint8_t(cols[1] >> 8), uint8_t(cols[1]), 0});
        clsGIF g;
        const QString path = dir.path() + QStringLiteral("/") + name;
        EXPECT_TRUE(g.SaveGIFFrom_BPP8_DIB(path, d, pal));
        return path;
    }
    QString Make(const QStringList &args, const QString &name) {
        Tool(QStringLiteral("convert"), args + QStringList{name}, nullptr, dir.path());
        return dir.path() + QStringLiteral("/") + name;
    }
    // Drags the floating region by (dx, dy) with the mouse, from a point inside it.
    static void Drag(Window &w, int dx, int dy, int fromX = 2, int fromY = 2) {
        ucViewport &v = w.ucViewport1;
        v.picDisp_MouseDown(ui::vbLeftButton, 0, float(fromX), float(fromY));
        v.picDisp_MouseMove(ui::vbLeftButton, 0, float(fromX + dx / 2), float(fromY + dy / 2));
        v.picDisp_MouseMove(ui::vbLeftButton, 0, float(fromX + dx), float(fromY + dy));
        v.picDisp_MouseUp(ui::vbLeftButton, 0, float(fromX + dx), float(fromY + dy));
    }
    // A click on the canvas outside the region fixes it.
    static void ClickOutside(Window &w, int x, int y) {
        w.ucViewport1.picDisp_MouseDown(ui::vbLeftButton, 0, float(x), float(y));
        w.ucViewport1.picDisp_MouseUp(ui::vbLeftButton, 0, float(x), float(y));
    }
    static void Tick(Window &w, std::initializer_list<int> frames) {
        for (int32_t i = 0; i < w.lisSelection.ListCount(); ++i)
            w.lisSelection.setSelected(i, false);
        for (int f : frames)
            w.lisSelection.setSelected(f - 1, true);
    }
    // Every coalesced frame of a GIF as W x H RGBA bytes (ImageMagick).
    static QList<QByteArray> CoalescedRGBA(const QString &gif, int W, int H) {
        const QByteArray all =
            Tool(QStringLiteral("convert"), {gif, "-coalesce", "-alpha", "on", "-depth", "8", "rgba:-"});
        QList<QByteArray> out;
        const int size = W * H * 4;
        for (int at = 0; size > 0 && at + size <= all.size(); at += size)
            out << all.mid(at, size);
        return out;
    }
    static void PutClipboard(int w, int h, uint32_t bgra) {
        sys::ClipImage img;
        img.width = w;
        img.height = h;
        img.bgra.resize(size_t(w) * size_t(h) * 4);
        for (size_t i = 0; i < img.bgra.size(); i += 4) {
            img.bgra[i] = uint8_t(bgra), img.bgra[i + 1] = uint8_t(bgra >> 8);
            img.bgra[i + 2] = uint8_t(bgra >> 16), img.bgra[i + 3] = 255;
        }
        ASSERT_TRUE(sys::OpenClipboard(7));
        sys::EmptyClipboard();
        ASSERT_TRUE(sys::SetClipboardImage(img));
        sys::CloseClipboard();
    }
    // im.gif with every frame restored to the background: no frame stays on screen.
    QString NoneStays() {
        const QString out = dir.path() + QStringLiteral("/nostay.gif");
        if (!QFileInfo::exists(out))
            Tool(QStringLiteral("gifsicle"),
                 {"--no-warnings", "--disposal", "background", Fixture("im.gif"), "-o", out});
        return out;
    }
    static QString Last() { return Prompts().isEmpty() ? QString() : Prompts().last(); }
    // The pixel of frame f as a viewer composes it (the window's canvas after selecting it is the
    // frame alone, so this reads the model directly: frame image at its own place).
    static int32_t FramePixel(Window &w, int16_t f, int x, int y) {
        clsDIB d;
        d.CreateBlankDIB(w.cGIFWork.BgdWidth(), w.cGIFWork.BgdHeight(), 32, 0x808080);
        w.cGIFWork.FrameDraw(d.DIBhDC(), f, 0, 0, false, false);
        return int32_t(gdi::GetPixel(d.DIBhDC(), x, y)) & 0xFFFFFF;
    }
    QString handOver;
    bool wasShown = false;
};

// ---- set-up ----------------------------------------------------------------------------------------

TEST_F(SupImpTest, SetsUpEachModeOnTheOpenersFrame) {
    struct Case {
        int16_t mode;
        const char *index;
        int shown;
    } cases[] = {{1, "3", 3}, {2, "0", 0}, {1, "-1", 0}, {2, "10", 0}, {1, "abc", 0}, {2, "2.6", 3}};
    for (const Case &c : cases) {
        Show(
            c.mode, Fixture("ten.gif"),
            [&](Window &w) {
                EXPECT_EQ(w.Caption(), c.mode == 1 ? QStringLiteral("Superimpose image on frames")
                                                   : QStringLiteral("Add background to frames"));
                EXPECT_EQ(w.cboFrame.ListCount(), 10);
                EXPECT_EQ(w.cboFrame.ListIndex(), c.shown) << c.index;
                EXPECT_EQ(w.cboBgdPattern.ListIndex(), 3);
                EXPECT_FALSE(w.cboBgdPattern.Enabled());
                EXPECT_EQ(w.picTickContainer.Visible(), c.mode == 1);
                EXPECT_EQ(w.fraGetImage(0).Visible(), c.mode == 1);
                EXPECT_EQ(w.fraGetImage(1).Visible(), c.mode == 2);
                EXPECT_EQ(w.lblCurrentFrameCount.Caption(),
                          QStringLiteral("Orig Total:  10    Current:  10"));
                EXPECT_EQ(w.lblBgdSize.Caption(), QStringLiteral("Orig bkgd size:  64 x 48"));
                EXPECT_EQ(w.ucViewport1.DIB.DIBWidth(), 64);
                EXPECT_EQ(w.ucViewport1.CanvasOp(), 20);
                EXPECT_FALSE(w.cmdOperation(2).Enabled());
                EXPECT_TRUE(w.cmdOperation(0).Visible());
                EXPECT_FALSE(w.cmdOperation(1).Visible());
                if (c.mode == 1) {
                    EXPECT_EQ(w.lisSelection.ListCount(), 10);
                    EXPECT_EQ(w.TickCount(), 10);
                    EXPECT_EQ(w.lblRemarks(2).Caption(), QStringLiteral("10"));
                } else {
                    // The frames of ten.gif have disposal 0 and stay on screen: the first variant.
                    EXPECT_EQ(w.cboDisposalMethod->ListIndex(), 0);
                    EXPECT_FALSE(w.cboDisposalMethod->Enabled());
                }
                // The canvas shows the selected frame; the arrows wrap round.
                const int32_t want = FramePixel(w, int16_t(w.cboFrame.ListIndex() + 1), 5, 5);
                EXPECT_EQ(int32_t(gdi::GetPixel(w.ucViewport1.DIB.DIBhDC(), 5, 5)) & 0xFFFFFF, want);
                w.cboFrame.setListIndex(0);
                w.cmdUpDown_Click(0);
                EXPECT_EQ(w.cboFrame.ListIndex(), 9);
                w.cmdUpDown_Click(1);
                EXPECT_EQ(w.cboFrame.ListIndex(), 0);
            },
            QString::fromLatin1(c.index));
        // Close without an accepted image: the working file goes, nothing is handed back.
        EXPECT_TRUE(wasShown);
        EXPECT_TRUE(gDialogString.isEmpty());
        EXPECT_TRUE(gFileToOpen.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(handOver));
    }
}

// A larger window gives the canvas, the strip and the tick list the room; a smaller one is put back
// to the smallest size.
TEST_F(SupImpTest, ResizingGrowsTheCanvasFromItsFirstLayout) {
    Show(1, Fixture("ten.gif"), [&](Window &w) {
        const int32_t vw = w.baseViewportWidth, vh = w.baseViewportHeight;
        ASSERT_GT(vw, 0);
        w.setWidth(w.Width() + 150 * ui::Screen::TwipsPerPixelX());
        w.setHeight(w.Height() + 60 * ui::Screen::TwipsPerPixelY());
        w.Form_Resize();
        const int32_t dx = int32_t((w.Width() - 11910) / ui::Screen::TwipsPerPixelX());
        const int32_t dy = int32_t((w.Height() - 8850) / ui::Screen::TwipsPerPixelY());
        EXPECT_GE(dx, 150);
        EXPECT_GE(dy, 60);
        EXPECT_EQ(int32_t(w.ucViewport1.Width()), vw + dx);
        EXPECT_EQ(int32_t(w.ucViewport1.Height()), vh + dy);
        EXPECT_EQ(int32_t(w.picFilmBase.Height()), w.baseFilmHeight + dy);
        EXPECT_EQ(int32_t(w.cmdUpDown(1).Left() + w.cmdUpDown(1).Width()), w.baseViewportLeft + vw + dx);
        w.setWidth(100);
        w.Form_Resize();
        EXPECT_GE(int32_t(w.Width()), 11910);
        EXPECT_LT(int32_t(w.ucViewport1.Width()), vw + 20);
        EXPECT_EQ(w.cboFrame.ListIndex(), 0);
    });
}

TEST_F(SupImpTest, AMissingWorkingFileIsNamedAndTheWindowClosesLeavingTheHandOver) {
    Show(1, QString(), [](Window &) {});
    EXPECT_EQ(Last(), QStringLiteral("File not found\n") + handOver);
    EXPECT_EQ(gFileToOpen, handOver);
    EXPECT_FALSE(IsFormLoaded(QStringLiteral("frmQvGIFaniSupImpOrAddBkgd")));
}

// Any frame that stays on screen (disposal 1, and 0 drawn alike) fixes the first variant.
TEST_F(SupImpTest, FramesThatStayOnScreenFixTheFirstVariant) {
    Show(2, NoneStays(), [&](Window &w) {
        EXPECT_EQ(w.cboDisposalMethod->ListIndex(), 1);
        EXPECT_TRUE(w.cboDisposalMethod->Enabled());
    });
    for (const char *disposal : {"asis", "none"}) {
        Tool(QStringLiteral("gifsicle"),
             {"--no-warnings", "--disposal", "background", Fixture("one.gif"), "--disposal", disposal,
              Fixture("one.gif"), "-o", dir.path() + "/stay.gif"});
        Show(2, dir.path() + "/stay.gif", [&](Window &w) {
            EXPECT_EQ(w.cboDisposalMethod->ListIndex(), 0) << disposal;
            EXPECT_FALSE(w.cboDisposalMethod->Enabled()) << disposal;
            EXPECT_EQ(w.lblRemark->Caption(),
                      QStringLiteral("(Note:  Must select \"1\" if any existing frame is Do Not Dispose)"));
        });
    }
}

// ---- incoming image ------------------------------------------------------------------------------

TEST_F(SupImpTest, APastedImageFloatsAtTheOriginAndIsFixedWhereTheMouseDropsIt) {
    Show(1, Fixture("ten.gif"), [&](Window &w) {
        // Unticked: no dialog, the tick message.
        w.ckbTickAll.setValue(0);
        EXPECT_EQ(w.TickCount(), 0);
        ui::MsgBoxService::ClearLog();
        w.cmdGetImage_Click(1);
        EXPECT_EQ(Last(), QStringLiteral("You have ticked off all items on the selection list."));
        EXPECT_FALSE(w.workDone);
        Tick(w, {2, 4});
        EXPECT_EQ(w.lblRemarks(2).Caption(), QStringLiteral("2"));
        PutClipboard(10, 8, 0x0000FF); // blue
        w.cboFrame.setListIndex(3);
        w.cmdGetImage_Click(0);
        ASSERT_TRUE(w.ucViewport1.RegionMoveReady());
        EXPECT_TRUE(w.workDone);
        EXPECT_EQ(w.fixedLeft, 0);
        EXPECT_EQ(w.lblBgdSize.Caption(),
                  QStringLiteral("Original bgd: 64 x 48      Incoming image (as region):  10 x 8"));
        EXPECT_FALSE(w.cboFrame.Enabled());
        EXPECT_FALSE(w.cmdGetImage(0).Enabled());
        EXPECT_FALSE(w.cmdOperation(0).Enabled());
        EXPECT_TRUE(w.cmdOperation(2).Enabled());
        // While it floats: the frame cannot change, Animate does nothing.
        w.cmdUpDown_Click(1);
        EXPECT_EQ(w.cboFrame.ListIndex(), 3);
        w.cmdOperation_Click(0);
        EXPECT_FALSE(w.Timer1.Enabled());
        // The strip neither scrolls nor selects: its bar goes back to the top.
        w.vsbFilm.setValue(3);
        EXPECT_EQ(w.vsbFilm.Value(), 0);
        uitest::wheel(w.picFilm.widget(), {5, 5}, {0, -120});
        EXPECT_EQ(w.vsbFilm.Value(), 0);
        EXPECT_EQ(w.Film.FilmFirstFrame, 1);
        w.Film.picFilm_MouseUp(ui::vbLeftButton, 0, 5, float(w.Film.Geometry.cellHeight * 2 + 5));
        EXPECT_EQ(w.cboFrame.ListIndex(), 3);
        Drag(w, 20, 12);
        EXPECT_EQ(w.fixedLeft, 20);
        EXPECT_EQ(w.fixedTop, 12);
        EXPECT_EQ(w.lblXYpos.Caption(), QStringLiteral("[Left, Top] position at [20, 12]"));
        ClickOutside(w, 60, 44);
        EXPECT_FALSE(w.ucViewport1.RegionMoveReady());
        EXPECT_EQ(w.ucViewport1.CanvasOp(), 20);
        EXPECT_TRUE(w.lblXYpos.Caption().isEmpty());
        EXPECT_TRUE(w.cboFrame.Enabled());
        EXPECT_TRUE(w.cmdOperation(0).Enabled());
        EXPECT_FALSE(w.cmdFixRegion(0).Enabled());
        EXPECT_FALSE(w.cmdGetImage(0).Enabled());
        EXPECT_EQ(w.cboFrame.ListIndex(), 0);
        EXPECT_FALSE(w.cGIFWork.GlobalPaletteExists());
        for (int16_t f = 1; f <= 10; ++f) {
            EXPECT_TRUE(w.cGIFWork.LocalPaletteUsed(f)) << f;
            const bool ticked = f == 2 || f == 4;
            EXPECT_EQ(FramePixel(w, f, 25, 15) == 0xFF0000, ticked) << f;
            EXPECT_NE(FramePixel(w, f, 19, 15), 0xFF0000) << f;
            EXPECT_NE(FramePixel(w, f, 30, 15), 0xFF0000) << f;
        }
        // The fix button with nothing floating says so.
        ui::MsgBoxService::ClearLog();
        w.cmdFixRegion(0).setEnabled(true);
        w.cmdFixRegion_Click(0);
        EXPECT_EQ(Last(), QStringLiteral("No incoming image to superimpose yet"));
    });
    ASSERT_EQ(gDialogString, QStringLiteral("1"));
    ASSERT_EQ(gFileToOpen, handOver);
    // ImageMagick: the ticked frames show the image at the fixed place, the others their old
    // pixels, and gifsicle finds no global colour table.
    const QByteArray src = CoalescedRGB(Fixture("ten.gif")), out = CoalescedRGB(handOver);
    ASSERT_EQ(src.size(), 10 * 64 * 48 * 3);
    ASSERT_EQ(out.size(), src.size());
    for (int f = 0; f < 10; ++f)
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                const int at = ((f * 48 + y) * 64 + x) * 3;
                const bool inside = (f == 1 || f == 3) && x >= 20 && x < 30 && y >= 12 && y < 20;
                const QByteArray want = inside ? QByteArray("\x00\x00\xff", 3) : src.mid(at, 3);
                ASSERT_EQ(out.mid(at, 3), want) << f << " " << x << "," << y;
            }
    EXPECT_FALSE(Tool(QStringLiteral("gifsicle"), {"--info", handOver}).contains("global color table"));
}

// The key colour: every pixel of the top-left pixel's colour lets the frame show, inside the image
// too; unchecked, the whole rectangle covers the frame.
TEST_F(SupImpTest, TheTopLeftColourIsTransparentEverywhereInTheImageWhenAsked) {
    const QString img = Make({"-size", "12x10", "xc:black", "-fill", "orange", "-draw", "rectangle 2,2 9,7",
                              "-fill", "black", "-draw", "rectangle 5,4 6,5"},
                             "key.gif");
    for (int checked : {1, 0}) {
        Show(1, Fixture("ten.gif"), [&](Window &w) {
            const int32_t frame = FramePixel(w, 1, 8, 8);
            w.ckbTopPixelAsTransparent->setValue(int16_t(checked));
            ui::DialogService::PushPath(img);
            w.cmdGetImage_Click(1);
            ASSERT_TRUE(w.ucViewport1.RegionMoveReady());
            EXPECT_EQ(w.useKeyColor, checked == 1);
            EXPECT_FALSE(w.ckbTopPixelAsTransparent->Enabled());
            w.cmdFixRegion_Click(0);
            const int32_t outside = FramePixel(w, 1, 0, 0), inner = FramePixel(w, 1, 5, 4);
            EXPECT_EQ(FramePixel(w, 1, 3, 3), 0x00A5FF);
            EXPECT_EQ(outside, checked ? frame : 0x000000) << checked;
            EXPECT_EQ(inner, checked ? frame : 0x000000) << checked;
        });
    }
}

TEST_F(SupImpTest, IncomingImagesAreLimitedToThreeMillionPixels) {
    const QString size = QStringLiteral("Width x height of incoming image is greater than 3,000,000 pixels ");
    Show(1, Fixture("one.gif"), [&](Window &w) {
        // One frame: Animate starts nothing.
        w.cmdOperation_Click(0);
        EXPECT_FALSE(w.Timer1.Enabled());
        EXPECT_TRUE(w.cmdOperation(0).Visible());
        PutClipboard(3000, 1000, 0x00FF00);
        w.cmdGetImage_Click(0);
        EXPECT_TRUE(w.ucViewport1.RegionMoveReady());
        w.cmdOperation_Click(2); // Restore
        EXPECT_FALSE(w.ucViewport1.RegionMoveReady());
        EXPECT_FALSE(w.workDone);
        EXPECT_TRUE(w.cmdGetImage(0).Enabled());
        ui::MsgBoxService::ClearLog();
        PutClipboard(3000001, 1, 0x00FF00);
        w.cmdGetImage_Click(0);
        EXPECT_EQ(Last(), size);
        EXPECT_FALSE(w.workDone);
        EXPECT_FALSE(w.picAuto.Picture());
        // From a file the header is read first: refused before decoding.
        const QString big = Solid(QStringLiteral("big.gif"), 3001, 1000, 0xFFFFFF);
        ui::MsgBoxService::ClearLog();
        ui::DialogService::PushPath(big);
        w.cmdGetImage_Click(1);
        EXPECT_EQ(Last(), size);
        EXPECT_FALSE(w.workDone);
        // Not a picture; an empty clipboard.
        QFile junk(dir.path() + "/junk.gif");
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        junk.write("GIF89a broken");
        junk.close();
        ui::DialogService::PushPath(junk.fileName());
        w.cmdGetImage_Click(1);
        EXPECT_EQ(Last(), junk.fileName() + QStringLiteral("\n\nFailed to load this file.\n"));
        // A progressive JPEG (under any name) of more scans than the bound the codec puts on them.
        QFile scans(dir.path() + "/scans.gif");
        ASSERT_TRUE(scans.open(QIODevice::WriteOnly));
        const auto past = jpegtest::ProgressiveJPEG(40, 30, gdiplus::kMaxJpegScans + 1);
        scans.write(reinterpret_cast<const char *>(past.data()), qint64(past.size()));
        scans.close();
        ui::DialogService::PushPath(scans.fileName());
        w.cmdGetImage_Click(1);
        EXPECT_EQ(Last(), scans.fileName() + QStringLiteral("\n\nFailed to load this file.\n"));
        EXPECT_FALSE(w.workDone);
        ASSERT_TRUE(sys::OpenClipboard(7));
        sys::EmptyClipboard();
        sys::CloseClipboard();
        w.cmdGetImage_Click(0);
        EXPECT_EQ(Last(), QStringLiteral("No image in clipboard yet."));
        EXPECT_FALSE(w.workDone);
    });
}

// The found files that state a huge picture in a few bytes (a PNG called .jpg whose text chunk
// claims a gigabyte, a GIF and a BMP that hold a few bytes of their millions of pixels) are
// refused as an incoming image and as a background with the window's messages, within 64 MB.
TEST_F(SupImpTest, FilesStatingHugePicturesAreRefusedWithinBoundedMemory) {
    const QString size = QStringLiteral("Width x height of incoming image is greater than 3,000,000 pixels ");
    const QString limit = QStringLiteral("Width and height cannot exceed 800 x 600");
    // Mode 1 takes an incoming image from a file, mode 2 a background.
    for (const int16_t mode : {1, 2}) {
        Show(mode, Fixture("ten.gif"), [&](Window &w) {
            gditest::ExpectFoundFilesWithinResident(
                gditest::FoundHugeClaims(), size_t(64) << 20, [&](const QString &f) {
                    const QString broken = f + QStringLiteral("\n\nFailed to load this file.\n");
                    const QString said = f.endsWith(QLatin1String(".jpg")) ? broken
                                         : mode == 1                       ? size
                                                                           : limit;
                    ui::MsgBoxService::ClearLog();
                    ui::DialogService::PushPath(f);
                    w.cmdGetImage_Click(mode);
                    const bool ok = Last() == said && !w.workDone && w.backgroundFile.isEmpty();
                    if (!ok)
                        std::fprintf(stderr, "mode %d: %s\n", mode, qPrintable(Last()));
                    return ok;
                });
        });
    }
}

// ---- background --------------------------------------------------------------------------------

TEST_F(SupImpTest, BackgroundsAreLimitedTo800By600AndNoSmallerThanTheScreen) {
    struct Case {
        const char *size;
        bool accepted;
        const char *message;
    } cases[] = {
        {"800x600", true, ""},
        {"801x600", false, "Width and height cannot exceed 800 x 600"},
        {"800x601", false, "Width and height cannot exceed 800 x 600"},
        {"64x48", true, ""},
        {"63x48", false,
         "Width and height of new background size must not be smaller than that of current animated GIF."},
        {"64x47", false,
         "Width and height of new background size must not be smaller than that of current animated GIF."}};
    Show(2, Fixture("ten.gif"), [&](Window &w) {
        for (const Case &c : cases) {
            const QString s = QString::fromLatin1(c.size);
            const QString bg = Solid(QStringLiteral("bg%1.gif").arg(s), s.section('x', 0, 0).toInt(),
                                     s.section('x', 1, 1).toInt(), 0x008000);
            ui::MsgBoxService::ClearLog();
            ui::DialogService::PushPath(bg);
            w.cmdGetImage_Click(2);
            EXPECT_EQ(w.ucViewport1.RegionMoveReady(), c.accepted) << c.size;
            EXPECT_EQ(w.backgroundFile.isEmpty(), !c.accepted) << c.size;
            if (c.accepted) {
                EXPECT_EQ(w.ucViewport1.DIB.DIBWidth(),
                          QString::fromLatin1(c.size).section('x', 0, 0).toInt());
                w.cmdOperation_Click(2);
            } else {
                EXPECT_EQ(Last(), QString::fromLatin1(c.message)) << c.size;
            }
        }
    });
}

// The key colour of the background's region is no entry of the current frame's palette, so only
// the frame's own transparent pixels show the background while it floats.
TEST_F(SupImpTest, TheBackgroundsKeyColourIsAGreyTheFrameDoesNotUse) {
    EXPECT_EQ(Window::BlendColors(0xFFFFFF, 0, 128), 0x808080);
    EXPECT_EQ(Window::BlendColors(0x0000FF, 0xFF0000, 255), 0x0000FF);
    EXPECT_EQ(Window::BlendColors(0x0000FF, 0xFF0000, 0), 0xFF0000);
    EXPECT_EQ(Window::BlendColors(0x000064, 0, 128), 0x000032);
    const QString greys =
        Make({"-size", "16x4", "gradient:black-rgb(15,15,15)", "-colors", "16"}, "greys.gif");
    const QString bg = Solid(QStringLiteral("bgred.gif"), 40, 20, 0x0000FF);
    Show(2, greys, [&](Window &w) {
        ui::DialogService::PushPath(bg);
        w.cmdGetImage_Click(2);
        ASSERT_TRUE(w.ucViewport1.RegionMoveReady());
        for (int16_t i = 0; i < w.cGIFWork.LocalPaletteEntries(1); ++i)
            EXPECT_NE(w.cGIFWork.LocalPaletteColor(1, i), w.keyColor) << i;
        EXPECT_EQ(w.keyColor & 0xFF, (w.keyColor >> 8) & 0xFF);
        // The canvas shows the frame's pixels over the red background: nothing of it is red.
        for (int x = 0; x < 16; ++x)
            EXPECT_NE(int32_t(gdi::GetPixel(w.ucViewport1.DIB.DIBhDC(), x, 1)) & 0xFFFFFF, 0x0000FF) << x;
        EXPECT_EQ(int32_t(gdi::GetPixel(w.ucViewport1.DIB.DIBhDC(), 30, 10)) & 0xFFFFFF, 0x0000FF);
    });
}

class BackgroundTest : public SupImpTest {
protected:
    // A two-colour background of 50 x 40 (green left half, white right half).
    QString Background() {
        const QString path = dir.path() + QStringLiteral("/bg.gif");
        return QFileInfo::exists(path) ? path
                                       : Solid(QStringLiteral("bg.gif"), 50, 40, 0x00FF00, 0xFFFFFF, 25);
    }
    // Opens the background, drags the frame by (dx, dy) and fixes it; the variant is chosen first.
    void AddBackground(Window &w, int variant, int dx, int dy) {
        w.cboDisposalMethod->setListIndex(variant);
        ui::DialogService::PushPath(Background());
        w.cmdGetImage_Click(2);
        ASSERT_TRUE(w.ucViewport1.RegionMoveReady());
        Drag(w, dx, dy);
        ClickOutside(w, 48, 38);
        ASSERT_FALSE(w.ucViewport1.RegionMoveReady());
    }
    // Each coalesced frame of the result equals ImageMagick's composition of the source's coalesced
    // frame over the background at the offset.
    void ExpectComposition(const QString &source, int sw, int sh, int dx, int dy, int skipFirst) {
        const QList<QByteArray> src = CoalescedRGBA(source, sw, sh);
        const QList<QByteArray> out = CoalescedRGBA(handOver, 50, 40);
        const QByteArray bg = CoalescedRGBA(Background(), 50, 40).value(0);
        ASSERT_EQ(out.size(), src.size() + skipFirst);
        if (skipFirst) {
            EXPECT_EQ(out[0], bg);
        }
        for (int f = 0; f < src.size(); ++f) {
            QByteArray want = bg;
            for (int y = 0; y < sh; ++y)
                for (int x = 0; x < sw; ++x) {
                    const int s = (y * sw + x) * 4, d = ((y + dy) * 50 + x + dx) * 4;
                    if (uchar(src[f][s + 3]) > 127)
                        want.replace(d, 4, src[f].mid(s, 3) + QByteArray(1, char(255)));
                }
            int worst = 0;
            for (int i = 0; i < want.size(); ++i)
                worst = std::max(worst, std::abs(int(uchar(want[i])) - int(uchar(out[f + skipFirst][i]))));
            EXPECT_LE(worst, 8) << "frame " << f + 1;
        }
    }
};

TEST_F(BackgroundTest, TheSecondVariantBakesTheBackgroundIntoEveryFrame) {
    Show(2, NoneStays(), [&](Window &w) {
        AddBackground(w, 1, 7, 5);
        EXPECT_EQ(w.FrameTotal, 3);
        EXPECT_EQ(w.cGIFWork.BgdWidth(), 50);
        EXPECT_EQ(w.lblCurrentFrameCount.Caption(), QStringLiteral("Orig Total:  3    Current:  3"));
        EXPECT_EQ(w.ucViewport1.DIB.DIBWidth(), 50);
        for (int16_t f = 1; f <= 3; ++f) {
            EXPECT_EQ(w.cGIFWork.FrameDisposalMethod(f), 2) << f;
            EXPECT_EQ(w.cGIFWork.FrameDelay(f), 12) << f;
            EXPECT_EQ(w.cGIFWork.FrameWidth(f), 50) << f;
            EXPECT_FALSE(w.cGIFWork.FrameUseTransparentColor(f)) << f;
            EXPECT_TRUE(w.cGIFWork.LocalPaletteUsed(f)) << f;
        }
        EXPECT_FALSE(w.cGIFWork.hasComment());
    });
    ASSERT_EQ(gDialogString, QStringLiteral("1"));
    ExpectComposition(NoneStays(), 30, 20, 7, 5, 0);
}

TEST_F(BackgroundTest, TheFirstVariantAddsTheBackgroundAsAFrameWhenNoFrameStays) {
    Show(2, NoneStays(), [&](Window &w) {
        AddBackground(w, 0, 7, 5);
        ASSERT_EQ(w.FrameTotal, 4);
        EXPECT_EQ(w.cGIFWork.FrameDelay(1), 1);
        EXPECT_EQ(w.cGIFWork.FrameDisposalMethod(1), 1);
        EXPECT_EQ(w.cGIFWork.FrameWidth(2), 30);
        EXPECT_EQ(w.cGIFWork.FrameLeft(2), 7);
        EXPECT_EQ(w.cGIFWork.FrameWidth(3), 12);
        EXPECT_EQ(w.cGIFWork.FrameLeft(3), 4 + 7);
        EXPECT_EQ(w.cGIFWork.FrameTop(3), 3 + 5);
        for (int16_t f = 2; f <= 4; ++f)
            EXPECT_EQ(w.cGIFWork.FrameDisposalMethod(f), 3) << f;
    });
    ExpectComposition(NoneStays(), 30, 20, 7, 5, 1);
}

// An animation that builds up its picture under disposal 0 keeps it: disposal 0 counts as a frame
// that stays on screen, so the background is baked in up to it and the later frames are drawn over
// what has accumulated.
TEST_F(BackgroundTest, AnAnimationThatAccumulatesUnderDisposalZeroKeepsItsPicture) {
    const QString d = dir.path();
    Solid(QStringLiteral("r.gif"), 30, 20, 0x800000, 0x0000FF, 10);
    Solid(QStringLiteral("b.gif"), 10, 10, 0xFF0000);
    Solid(QStringLiteral("y.gif"), 8, 8, 0x00FFFF);
    // Frames 1 and 2 under disposal 0 (gifsicle's "none"), then two restored to what stood before.
    Tool(QStringLiteral("gifsicle"),
         {"--no-warnings", "--disposal", "none", "-d10", "r.gif", "--position", "15,5", "b.gif", "--disposal",
          "previous", "--position", "2,10", "y.gif", "--position", "20,8", "y.gif", "-o", "accum.gif"},
         nullptr, d);
    Show(2, d + "/accum.gif", [&](Window &w) {
        ASSERT_EQ(w.cGIFWork.FrameDisposalMethod(1), 0);
        EXPECT_EQ(w.cboDisposalMethod->ListIndex(), 0);
        EXPECT_FALSE(w.cboDisposalMethod->Enabled());
        AddBackground(w, 0, 10, 6);
        EXPECT_EQ(w.FrameTotal, 4);
        EXPECT_EQ(w.cGIFWork.FrameWidth(1), 50);
        EXPECT_EQ(w.cGIFWork.FrameLeft(2), 25);
        EXPECT_EQ(w.cGIFWork.FrameDisposalMethod(3), 3);
    });
    ExpectComposition(d + "/accum.gif", 30, 20, 10, 6, 0);
}

// ---- Restore, Close and the questions ---------------------------------------------------------

TEST_F(SupImpTest, RestoreThrowsTheWorkAwayAndAFreshRegionStartsAtTheOrigin) {
    Show(1, Fixture("im.gif"), [&](Window &w) {
        const int32_t before = FramePixel(w, 1, 1, 1);
        PutClipboard(6, 4, 0x00FF00);
        w.cmdGetImage_Click(0);
        Drag(w, 5, 3);
        w.cmdFixRegion_Click(0);
        EXPECT_EQ(FramePixel(w, 1, 6, 4), 0x00FF00);
        w.cmdOperation_Click(2);
        EXPECT_FALSE(w.workDone);
        EXPECT_EQ(FramePixel(w, 1, 1, 1), before);
        EXPECT_NE(FramePixel(w, 1, 6, 4), 0x00FF00);
        EXPECT_EQ(w.lblCurrentFrameCount.Caption(), QStringLiteral("Orig Total:  3    Current:  3"));
        EXPECT_TRUE(w.cmdGetImage(0).Enabled());
        EXPECT_TRUE(w.cmdGetImage(1).Enabled());
        EXPECT_FALSE(w.cmdOperation(2).Enabled());
        w.cmdGetImage_Click(0);
        EXPECT_EQ(w.fixedLeft, 0);
        w.cmdFixRegion_Click(0);
        EXPECT_EQ(FramePixel(w, 1, 1, 1), 0x00FF00);
        // Playing and stopping.
        w.cmdOperation_Click(0);
        EXPECT_TRUE(w.Timer1.Enabled());
        EXPECT_TRUE(w.cmdOperation(1).Visible());
        w.Timer1_Timer();
        EXPECT_EQ(w.PlayFrame, 1);
        w.cmdOperation_Click(1);
        EXPECT_FALSE(w.Timer1.Enabled());
        EXPECT_TRUE(w.cmdOperation(0).Visible());
    });
    EXPECT_EQ(gDialogString, QStringLiteral("1"));
}

TEST_F(SupImpTest, TheCloseBoxAndCloseAskBeforeThrowingAwayAnAcceptedImage) {
    Show(1, Fixture("im.gif"), [&](Window &w) {
        PutClipboard(6, 4, 0x00FF00);
        w.cmdGetImage_Click(0);
        // Close while it floats: No keeps it floating.
        ui::MsgBoxService::PushAnswer(ui::vbNo);
        w.cmdOperation_Click(3);
        EXPECT_EQ(Last(), QStringLiteral("Region not fixed yet.  Abort the operation?."));
        EXPECT_TRUE(w.IsLoaded());
        EXPECT_TRUE(w.ucViewport1.RegionMoveReady());
        w.cmdFixRegion_Click(0);
        // The close box: No keeps the window and the working file.
        ui::MsgBoxService::PushAnswer(ui::vbNo);
        EXPECT_FALSE(w.UnloadWith(ui::vbFormControlMenu));
        EXPECT_EQ(Last(),
                  QStringLiteral("Abort the work done?  (If no, click Close button to exit instead)"));
        EXPECT_TRUE(QFileInfo::exists(handOver));
        // A close asked for while an operation runs is refused.
        w.Busy = true;
        w.cmdOperation_Click(3);
        EXPECT_FALSE(w.UnloadWith(ui::vbFormControlMenu));
        EXPECT_TRUE(w.IsLoaded());
        w.Busy = false;
        ui::MsgBoxService::PushAnswer(ui::vbYes);
        EXPECT_TRUE(w.UnloadWith(ui::vbFormControlMenu));
    });
    EXPECT_TRUE(gDialogString.isEmpty());
    EXPECT_TRUE(gFileToOpen.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(handOver));
    // The close box before any image closes at once and touches nothing.
    Show(2, Fixture("im.gif"), [&](Window &w) {
        ui::MsgBoxService::ClearLog();
        gDialogString = QStringLiteral("x");
        EXPECT_TRUE(w.UnloadWith(ui::vbFormControlMenu));
        EXPECT_TRUE(Prompts().isEmpty());
    });
    EXPECT_EQ(gDialogString, QStringLiteral("x"));
    EXPECT_EQ(gFileToOpen, handOver);
}

// A close asked by the window manager while the image is superimposed or the background added
// (each frame lets events through) ends the run at its next frame with the frames as they were; the
// close box's question then comes, and No keeps the window with that animation.
TEST_F(SupImpTest, ACloseDuringARunPutsTheFramesBackAndAsksItsQuestion) {
    for (const int16_t mode : {int16_t(1), int16_t(2)}) {
        SCOPED_TRACE(mode);
        const QString bgd = mode == 2 ? Solid("bgd.gif", 70, 50, 0x3060A0) : QString();
        Show(mode, Fixture("im.gif"), [&](Window &w) {
            if (mode == 1) {
                PutClipboard(6, 4, 0x00FF00);
                w.cmdGetImage_Click(0);
            } else {
                ui::DialogService::PushPath(bgd);
                w.cmdGetImage_Click(2);
            }
            ASSERT_TRUE(w.workDone);
            const int16_t frames = w.FrameTotal;
            const int32_t W = w.cGIFWork.BgdWidth();
            std::vector<int32_t> before;
            for (int16_t f = 1; f <= frames; ++f)
                before.push_back(FramePixel(w, f, 1, 1));
            ui::MsgBoxService::ClearLog();
            QTimer::singleShot(0, [&w] { w.window()->close(); });
            w.cmdFixRegion_Click(mode == 1 ? 0 : 1);
            EXPECT_TRUE(w.IsLoaded()) << "the close waits for the run beneath the yield";
            EXPECT_FALSE(w.Busy);
            ASSERT_EQ(w.FrameTotal, frames);
            EXPECT_EQ(w.cGIFWork.BgdWidth(), W);
            for (int16_t f = 1; f <= frames; ++f)
                EXPECT_EQ(FramePixel(w, f, 1, 1), before[size_t(f - 1)]) << f;
            ui::MsgBoxService::PushAnswer(ui::vbNo);
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents();
            EXPECT_EQ(Last(), QStringLiteral("Abort the work done?  (If no, click Close button to exit instead)"));
            EXPECT_TRUE(w.IsLoaded()) << "No keeps the window";
        });
    }
}

// A failed write of the result says so while the working file is still the one handed in (nothing
// is deleted before the write), and the editor receives an empty result.
TEST_F(SupImpTest, AFailedResultWriteLeavesTheWorkingFileAsHandedIn) {
    Show(1, Fixture("im.gif"), [&](Window &w) {
        PutClipboard(6, 4, 0x00FF00);
        w.cmdGetImage_Click(0);
        w.cmdFixRegion_Click(0);
        QFile f(handOver);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray before = f.readAll();
        f.close();
        QByteArray atMessage;
        ui::MsgBoxService::setResponder([&](const ui::MsgBoxRecord &r) {
            QFile g(handOver);
            if (g.open(QIODevice::ReadOnly))
                atMessage = g.readAll();
            return ui::MsgBoxService::DefaultResult(r.buttons);
        });
        // A frame on a global palette that no longer exists cannot be written.
        w.cGIFWork.setLocalPaletteUsed(1, false);
        w.cmdOperation_Click(3);
        ui::MsgBoxService::setResponder(nullptr);
        EXPECT_EQ(Last(), QStringLiteral("Failed to save processed image to temp file.") + handOver);
        EXPECT_FALSE(before.isEmpty());
        EXPECT_EQ(atMessage, before);
    });
    EXPECT_TRUE(gDialogString.isEmpty());
    EXPECT_TRUE(gFileToOpen.isEmpty());
}

// ---- through the editor --------------------------------------------------------------------------

TEST_F(SupImpTest, TheEditorsButtonsOpenTheWindowInItsModesAndReloadTheResult) {
    const QString path = Copy("ten.gif");
    QList<int16_t> modes;
    ui::Forms::setModalDriver([&](ui::Form &f) {
        if (auto *w = dynamic_cast<Window *>(&f)) {
            if (!w->IsLoaded())
                return;
            modes << w->Mode;
            EXPECT_EQ(w->workFile, gTempFolder + QStringLiteral("tmpBlendIn.tmp"));
            EXPECT_EQ(w->cboFrame.ListIndex(), 2);
            if (w->Mode == 1) {
                PutClipboard(4, 4, 0x0000FF);
                w->cmdGetImage_Click(0);
                w->cmdFixRegion_Click(0);
            }
            w->cmdOperation_Click(3);
        } else if (auto *e = dynamic_cast<frmQvGIFani *>(&f)) {
            e->cboFrame.setListIndex(2);
            e->cmdGIFaniMain_Click(4);
            EXPECT_FALSE(e->mChangesCommitted);
            e->cmdGIFaniMain_Click(3);
            EXPECT_TRUE(e->mChangesCommitted);
            clsDIB d;
            d.CreateBlankDIB(64, 48, 32, 0);
            e->cGIF.FrameDraw(d.DIBhDC(), 1, 0, 0, false, false);
            EXPECT_EQ(int32_t(gdi::GetPixel(d.DIBhDC(), 1, 1)) & 0xFFFFFF, 0xFF0000);
            EXPECT_FALSE(e->cGIF.GlobalPaletteExists());
            EXPECT_FALSE(QFileInfo::exists(gTempFolder + "tmpBlendIn.tmp"));
            e->mChangesCommitted = false;
        }
    });
    gDialogString = path;
    ASSERT_TRUE(WindowRegistry::OpenGIFEditor(path));
    EXPECT_EQ(modes, (QList<int16_t>{2, 1}));
}

} // namespace
} // namespace giftest
