// The icon editor's Edit menu (clipboard, paste modes and their questions, cut, crop, undo from
// menu, keys and toolbar, copies between containers), the toolbar's enable rule, the Inquiry
// texts and the Options and Help menus.
#include "icon/editor/frmQvIconEdit_testkit.h"

#include "core/basGlobals.h"
#include "platform/sys/Clipboard.h"
#include "platform/ui/dialogs/HtmlHelp.h"

#include <QFile>

#include <cmath>

using namespace icontest;

namespace {

constexpr uint32_t kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000, kYellow = 0x00FFFF;

// Puts a w x h picture on the clipboard: colour(x, y) gives 0x00BBGGRR.
template <class F> void PutPicture(int w, int h, F colour) {
    sys::ClipImage ci;
    ci.width = w;
    ci.height = h;
    ci.bgra.resize(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t c = colour(x, y);
            uint8_t *p = &ci.bgra[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = uint8_t(c >> 16);
            p[1] = uint8_t(c >> 8);
            p[2] = uint8_t(c);
            p[3] = 255;
        }
    ASSERT_TRUE(sys::OpenClipboard(0));
    sys::EmptyClipboard();
    ASSERT_TRUE(sys::SetClipboardImage(ci));
    sys::CloseClipboard();
}

void EmptyTheClipboard() {
    if (sys::OpenClipboard(0)) {
        sys::EmptyClipboard();
        sys::CloseClipboard();
    }
}

// The clipboard's picture as 0x00BBGGRR pixels.
QImage ClipboardPicture() {
    sys::ClipImage ci;
    if (!sys::OpenClipboard(0))
        return {};
    const bool ok = sys::GetClipboardImage(ci);
    sys::CloseClipboard();
    if (!ok)
        return {};
    return QImage(ci.bgra.data(), ci.width, ci.height, ci.width * 4, QImage::Format_RGB32).copy();
}

class IconEditMenuTest : public IconEditTest {
protected:
    void SetUp() override {
        IconEditTest::SetUp();
        EmptyTheClipboard();
        if (!Fx().ok)
            return;
        ASSERT_TRUE(Load("b24.ico"));
        z = gIconCellSize;
    }
    void TearDown() override {
        EmptyTheClipboard();
        IconEditTest::TearDown();
    }
    bool Transparent(int x, int y) {
        return Px(ed->picImage, x, y) == 0 && Px(ed->picMask, x, y) == 0xFFFFFF;
    }
    bool Painted(int x, int y, uint32_t c) {
        return Px(ed->picImage, x, y) == c && Px(ed->picMask, x, y) == 0;
    }
    // A region between grid lines c1..c2, r1..r2 drawn with the Region tool.
    void DrawRegion(int c1, int r1, int c2, int r2) {
        ed->imgTool_Click(frmQvIconEdit::kToolRegion);
        auto at = [&](int c) { return float(c * z + 1); };
        ed->picDisp_MouseDown(1, 0, at(c1), at(r1));
        ed->picDisp_MouseMove(1, 0, at(c1 + 2), at(r1 + 2));
        ed->picDisp_MouseMove(1, 0, at(c2), at(r2));
        ed->picDisp_MouseMove(1, 0, at(c2 - 1), at(r2 - 1));
        ed->picDisp_MouseUp(1, 0, at(c2 - 1), at(r2 - 1));
    }
    int z = 0;
};

} // namespace

// ---- clipboard and paste --------------------------------------------------------------------------------

TEST_F(IconEditMenuTest, CopyAndPasteTransparentGiveBackTheIconAndAKeyGreyPixelTurnsTransparent) {
    REQUIRE_FIXTURES();
    gdi::SetPixelV(ed->picImage.hDC(), 1, 1, 0xC0C0C0); // an opaque pixel of the key grey
    ed->ComposeIcon();
    ed->mnuEditSub_Click(8);
    const QImage clip = ClipboardPicture();
    ASSERT_EQ(clip.size(), QSize(32, 32));
    EXPECT_EQ(Bgr(clip.pixel(30, 30)), 0xC0C0C0u);
    EXPECT_EQ(Bgr(clip.pixel(0, 0)), kRed);
    EXPECT_TRUE(ed->cmdTB(7).Enabled());

    ed->picImage.Line(0, 0, 31, 31, 0x808080, ui::Canvas::LineKind::BoxFill);
    ed->picMask.Line(0, 0, 31, 31, 0, ui::Canvas::LineKind::BoxFill);
    ed->ComposeIcon();
    const size_t undo = ed->UndoList.size();
    ed->mnuEditSub_Click(10);
    ASSERT_TRUE(ed->RegionExists);
    EXPECT_TRUE(ed->RegionIsPasted);
    EXPECT_EQ(ed->CurrentTool(), frmQvIconEdit::kToolRegion);
    EXPECT_EQ(ed->UndoList.size(), undo + 1);
    EXPECT_TRUE(ed->Containers[0].Changed);
    EXPECT_TRUE(Painted(0, 0, kRed));
    EXPECT_TRUE(Painted(20, 20, kYellow));
    EXPECT_TRUE(Painted(30, 30, 0x808080)); // transparent in the picture: the icon shows through
    EXPECT_TRUE(Painted(1, 1, 0x808080));   // the opaque grey came back transparent
    // Cut/Erase of a pasted region leaves the icon as it was before the paste.
    ed->mnuEditSub_Click(7);
    EXPECT_FALSE(ed->RegionExists);
    EXPECT_TRUE(Painted(0, 0, 0x808080));
}

TEST_F(IconEditMenuTest, PasteByTopPixelAndOpaque) {
    REQUIRE_FIXTURES();
    PutPicture(8, 8, [](int x, int) { return x < 4 ? 0xFFFFFFu : kBlue; });
    ed->mnuEditSub_Click(11);
    EXPECT_TRUE(Painted(0, 0, kRed)); // white became transparent: the icon's red shows
    EXPECT_TRUE(Painted(5, 5, kBlue));
    ed->mnuEditSub_Click(12);
    EXPECT_FALSE(ed->RegionIsTransparent);
    EXPECT_TRUE(Painted(0, 0, 0xFFFFFF));
    EXPECT_TRUE(Painted(7, 7, kBlue));
    EXPECT_EQ(ed->picImageRegion.ScaleWidth(), 8);
}

TEST_F(IconEditMenuTest, PasteSizesAndQuestions) {
    REQUIRE_FIXTURES();
    // 2000 x 1500 is within the limit; one row more is refused.
    PutPicture(2000, 1501, [](int, int) { return kGreen; });
    ui::MsgBoxService::ClearLog();
    ed->mnuEditSub_Click(12);
    EXPECT_EQ(ui::MsgBoxService::Prompts().value(0),
              QStringLiteral("This bitmap is too big for pasting and resizing into an icon\r\n"));
    EXPECT_FALSE(ed->RegionExists);
    PutPicture(2000, 1500, [](int, int) { return kGreen; });
    ui::MsgBoxService::ClearLog();
    ui::MsgBoxService::PushAnswer(ui::vbNo); // cut to fit
    ed->mnuEditSub_Click(12);
    EXPECT_TRUE(ui::MsgBoxService::Prompts().value(0).startsWith(
        QStringLiteral("Image size is of 2000x1500; larger then current icon. Allow full image")));
    EXPECT_EQ(ed->picImageRegion.ScaleWidth(), 32);
    EXPECT_TRUE(Painted(31, 31, kGreen));

    // 64 x 64 into a 32 x 32 icon: Yes brings it in whole; 16 x 16 comes without a question.
    PutPicture(64, 64, [](int, int) { return kBlue; });
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    ed->mnuEditSub_Click(12);
    EXPECT_EQ(ed->picImageRegion.ScaleWidth(), 64);
    PutPicture(16, 16, [](int, int) { return kBlue; });
    ui::MsgBoxService::ClearLog();
    ed->mnuEditSub_Click(12);
    EXPECT_TRUE(ui::MsgBoxService::Prompts().isEmpty());

    // Into an empty container: the side follows the picture; an odd size asks first.
    struct Case {
        int w, h;
        int side;
        bool asks;
    };
    for (const Case c : {Case{100, 100, 48, false}, Case{200, 20, 48, true}, Case{17, 10, 24, false}}) {
        ed->picPanelShow_Click(1);
        ed->Containers[1].Changed = false;
        ed->ResetToEmptyContainer();
        ASSERT_FALSE(ed->Containers[1].Occupied);
        PutPicture(c.w, c.h, [](int, int) { return kYellow; });
        ui::MsgBoxService::ClearLog();
        if (c.asks)
            ui::MsgBoxService::PushAnswer(ui::vbYes);
        ed->mnuEditSub_Click(10);
        EXPECT_EQ(!ui::MsgBoxService::Prompts().isEmpty(), c.asks) << c.w;
        if (c.asks) {
            EXPECT_TRUE(ui::MsgBoxService::Prompts().value(0).endsWith(
                QStringLiteral("Since no current icon yet, tentatively create one?")));
        }
        EXPECT_EQ(ed->Containers[1].IconWidth, c.side) << c.w;
        EXPECT_EQ(ed->picImage.ScaleHeight(), c.side);
        EXPECT_TRUE(Painted(0, 0, kYellow));
    }
}

// ---- cut, crop, undo ------------------------------------------------------------------------------------

TEST_F(IconEditMenuTest, CutCopyAndCropOfADrawnRegion) {
    REQUIRE_FIXTURES();
    DrawRegion(14, 14, 18, 18);
    ASSERT_TRUE(ed->RegionExists);
    EXPECT_TRUE(ed->cmdTB(4).Enabled());
    EXPECT_TRUE(ed->cmdTB(5).Enabled());
    // Cut & Copy: the clipboard holds the region with its transparent pixels in grey.
    ed->mnuEditSub_Click(6);
    const QImage clip = ClipboardPicture();
    ASSERT_EQ(clip.size(), QSize(4, 4));
    EXPECT_EQ(Bgr(clip.pixel(0, 0)), kRed);
    EXPECT_EQ(Bgr(clip.pixel(3, 3)), kYellow);
    for (int x = 14; x <= 17; ++x)
        EXPECT_TRUE(Transparent(x, 17)) << x; // right and bottom edge included
    EXPECT_TRUE(Painted(18, 18, kYellow));
    EXPECT_FALSE(ed->cmdTB(4).Enabled());

    // Crop keeps the size and clears everything outside.
    DrawRegion(2, 2, 6, 6);
    ed->mnuEditSub_Click(14);
    EXPECT_EQ(ed->picImage.ScaleWidth(), 32);
    EXPECT_TRUE(Painted(2, 2, kRed));
    EXPECT_TRUE(Painted(5, 5, kRed));
    EXPECT_TRUE(Transparent(6, 5));
    EXPECT_TRUE(Transparent(1, 2));
    EXPECT_TRUE(Transparent(20, 20));
}

TEST_F(IconEditMenuTest, UndoRedoAndUndoAllFromMenuKeysAndToolbar) {
    REQUIRE_FIXTURES();
    EXPECT_EQ(ed->mnuEditSub(1).Shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(ed->mnuEditSub(0).Shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Y));
    EXPECT_EQ(ed->mnuEditSub(2).Shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
    // One snapshot: everything refused and disabled.
    ed->mnuEdit_Click();
    EXPECT_FALSE(ed->mnuEditSub(1).Enabled());
    EXPECT_FALSE(ed->cmdTB(12).Enabled());
    EXPECT_FALSE(ed->cmdTB(13).Enabled());
    ed->mnuEditSub_Click(1);
    EXPECT_TRUE(Painted(0, 0, kRed));

    ed->imgTool_Click(frmQvIconEdit::kToolPaint);
    ed->ColorToUse = int32_t(kGreen);
    for (int c : {0, 1}) {
        ed->picDisp_MouseDown(1, 0, float(c * z + 1), 1);
        ed->picDisp_MouseUp(1, 0, float(c * z + 1), 1);
    }
    EXPECT_TRUE(ed->cmdTB(11).Enabled());
    EXPECT_TRUE(ed->cmdTB(12).Enabled());
    ed->mnuEdit_Click();
    EXPECT_TRUE(ed->mnuEditSub(0).Enabled());
    ed->cmdTB_Click(12); // the toolbar's Undo
    EXPECT_TRUE(Painted(1, 0, kRed));
    EXPECT_TRUE(Painted(0, 0, kGreen));
    EXPECT_TRUE(ed->cmdTB(13).Enabled());
    ed->mnuEditSub_Click(2); // Redo
    EXPECT_TRUE(Painted(1, 0, kGreen));
    // Undo All: No leaves everything; Yes goes back to the start and leaves nothing to redo.
    ui::MsgBoxService::PushAnswer(ui::vbNo);
    ed->mnuEditSub_Click(0);
    EXPECT_TRUE(Painted(1, 0, kGreen));
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    ed->cmdTB_Click(11);
    EXPECT_TRUE(Painted(0, 0, kRed));
    EXPECT_TRUE(Painted(1, 0, kRed));
    EXPECT_TRUE(ed->RedoList.empty());
    EXPECT_FALSE(ed->cmdTB(13).Enabled());
}

// ---- containers -----------------------------------------------------------------------------------------

TEST_F(IconEditMenuTest, CopiesBetweenContainers) {
    REQUIRE_FIXTURES();
    ed->mnuEdit_Click();
    EXPECT_FALSE(ed->mnuEditSubCopyToContainer(0).Enabled());
    EXPECT_TRUE(ed->mnuEditSubCopyToContainer(2).Enabled());
    EXPECT_FALSE(ed->mnuEditSub(19).Enabled());
    ed->mnuEditSubCopyToContainer_Click(0);
    EXPECT_EQ(ui::MsgBoxService::Prompts().value(0),
              QStringLiteral("Cannot copy to current container itself"));
    ed->mnuEditSubCopyFromContainer_Click(4);
    EXPECT_EQ(ui::MsgBoxService::Prompts().value(1), QStringLiteral("Cannot copy from empty container"));

    ed->Containers[0].Changed = true;
    ui::MsgBoxService::ClearLog();
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    ed->mnuEditSubCopyToContainer_Click(2);
    EXPECT_EQ(ui::MsgBoxService::Prompts().value(0),
              QStringLiteral("Copy current icon to Container 3.  Proceed?\r\n"));
    const IconContainer &t = ed->Containers[2];
    EXPECT_TRUE(t.Occupied);
    EXPECT_FALSE(t.Changed);
    EXPECT_FALSE(t.InEditingArea);
    EXPECT_EQ(t.FileSpec, ed->Containers[0].FileSpec);
    EXPECT_EQ(t.IconWidth, 32);
    EXPECT_EQ(Px(ed->picPanelImage(2), 20, 20), kYellow);
    EXPECT_EQ(ed->CurrentContainer, 0);

    // From container 3 into an empty container 5.
    ed->picPanelShow_Click(4);
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    ed->mnuEditSubCopyFromContainer_Click(2);
    EXPECT_TRUE(ed->Containers[4].Occupied);
    EXPECT_TRUE(ed->Containers[4].InEditingArea);
    EXPECT_FALSE(ed->Containers[4].Changed);
    EXPECT_TRUE(Painted(20, 20, kYellow));
    EXPECT_TRUE(Transparent(30, 30));
    // Clear Container asks and empties it.
    ui::MsgBoxService::ClearLog();
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    ed->mnuEditSub_Click(20);
    EXPECT_EQ(ui::MsgBoxService::Prompts().value(0),
              QStringLiteral("Clear current icon from container.  Proceed?\r\n"));
    EXPECT_FALSE(ed->Containers[4].Occupied);
}

TEST_F(IconEditMenuTest, AlphaCopiesFollowTheirRules) {
    REQUIRE_FIXTURES();
    ASSERT_TRUE(Load("b32.ico"));
    ASSERT_TRUE(ed->Containers[0].HasAlpha);
    // Copy whole asks first; No copies nothing.
    ui::MsgBoxService::ClearLog();
    ui::MsgBoxService::PushAnswer(ui::vbNo);
    ed->mnuEditSub_Click(8);
    EXPECT_TRUE(ui::MsgBoxService::Prompts().value(0).endsWith(QStringLiteral("\r\n\r\nProceed still?")));
    EXPECT_TRUE(ClipboardPicture().isNull());
    // The toolbar's copy copies with the alpha blended over the grey: the translucent yellow mixed.
    ed->cmdTB_Click(6);
    const QImage clip = ClipboardPicture();
    ASSERT_EQ(clip.size(), QSize(32, 32));
    EXPECT_NE(Bgr(clip.pixel(20, 20)), kYellow);
    EXPECT_EQ(Bgr(clip.pixel(30, 30)), 0xC0C0C0u);
    // Refused once the alpha effects were replaced, although the item is enabled.
    EmptyTheClipboard();
    ed->Containers[0].AlphaReplaced = true;
    ed->mnuEdit_Click();
    EXPECT_TRUE(ed->mnuEditSub(9).Enabled());
    ed->mnuEditSub_Click(9);
    EXPECT_TRUE(ClipboardPicture().isNull());
    ed->UpdateToolbarState();
    EXPECT_FALSE(ed->cmdAlphaHoldView.Enabled());
}

// ---- toolbar ---------------------------------------------------------------------------------------------

TEST_F(IconEditMenuTest, TheToolbarFollowsTheEditorsState) {
    REQUIRE_FIXTURES();
    EXPECT_EQ(ed->cmdTB(3).ToolTipText(), QStringLiteral("Save as"));
    EXPECT_EQ(ed->cmdTB(14).ToolTipText(), QStringLiteral("Load image to main screen & exit Icon Editor"));
    // Right after loading: no undo buttons, no region buttons, no multi-item button.
    for (int16_t i : {2, 3, 6, 9, 14, 15})
        EXPECT_TRUE(ed->cmdTB(i).Enabled()) << i;
    for (int16_t i : {4, 5, 7, 8, 10, 11, 12, 13})
        EXPECT_FALSE(ed->cmdTB(i).Enabled()) << i;
    // An item of a multi-image file: no Save, the multi-item button on.
    ed->Containers[0].MultiItem = true;
    ed->UpdateToolbarState();
    EXPECT_FALSE(ed->cmdTB(2).Enabled());
    EXPECT_TRUE(ed->cmdTB(10).Enabled());
    ed->Containers[0].MultiItem = false;
    // No icon: only New, Open and the paste buttons when the clipboard has a picture.
    PutPicture(4, 4, [](int, int) { return kRed; });
    ed->ResetToEmptyContainer();
    ed->UpdateToolbarState();
    for (int16_t i = 0; i < 16; ++i)
        EXPECT_EQ(ed->cmdTB(i).Enabled(), i <= 1 || i == 7 || i == 8) << i;
    // The icons list disables all but New and Open, whatever the clipboard holds.
    ed->ShowPanel(1);
    for (int16_t i = 2; i < 16; ++i)
        EXPECT_FALSE(ed->cmdTB(i).Enabled()) << i;
    // The Edit menu there follows the editing area, but for Clear Clipboard.
    ed->mnuEdit_Click();
    EXPECT_FALSE(ed->mnuEditSub(10).Enabled());
    EXPECT_FALSE(ed->mnuEditSub(20).Enabled());
    EXPECT_TRUE(ed->mnuEditSub(16).Enabled());
    // Any command but Clear Clipboard first brings the colour panel back.
    ed->mnuEditSub_Click(16);
    EXPECT_EQ(ed->ShownPanel(), 1);
    ed->mnuEditSub_Click(1);
    EXPECT_EQ(ed->ShownPanel(), 0);

    // Highlight pictures: only the button under the pointer.
    ed->cmdTB_MouseMove(3);
    ed->cmdTB_MouseMove(4);
    EXPECT_EQ(ed->cmdTB(4).Picture(), ed->imgBTNB(4).Picture());
    EXPECT_EQ(ed->cmdTB(3).Picture(), ed->imgBTNA(3).Picture());
    ed->picToolbar_MouseMove();
    EXPECT_EQ(ed->cmdTB(4).Picture(), ed->imgBTNA(4).Picture());
    // The last button keeps to the strip's right end.
    ed->picToolbar_Resize(1);
    EXPECT_EQ(ed->cmdTB(15).Left(),
              std::nearbyint(ed->picToolbar(1).ScaleWidth()) - ed->cmdTB(15).Width() - 4);
    EXPECT_EQ(ed->cmdTBSep(4).Left() + ed->cmdTBSep(4).Width(), ed->cmdTB(15).Left());
}

// ---- Inquiry
// -------------------------------------------------------------------------------------------------

TEST_F(IconEditMenuTest, InquiryTexts) {
    REQUIRE_FIXTURES();
    // A new, never saved icon.
    ed->mnuFileNewSub_Click(3);
    ui::MsgBoxService::ClearLog();
    ed->mnuInquirySub_Click(0);
    const QString report = ui::MsgBoxService::Prompts().value(0);
    EXPECT_TRUE(report.startsWith(
        QStringLiteral("PROPERTIES OF CURRENT ICON: \r\n\r\n\r\nPosition in Icons Panel:    1"
                       "\r\nSource:    New icon\r\n\r\n")));
    EXPECT_FALSE(report.contains(QStringLiteral("File spec:")));
    EXPECT_FALSE(report.contains(QStringLiteral("Color-depth per")));
    EXPECT_TRUE(report.contains(QStringLiteral("Multi-Item File:  No\r\n\r\n")));
    EXPECT_TRUE(report.contains(QStringLiteral("Image size:    32 x 32\r\n\r\n")));
    EXPECT_TRUE(report.endsWith(QStringLiteral("\r\nChange made (since last save):    No\r\n\r\n\r\n")));

    // A cursor shows its hotspot; a file's size is grouped by thousands.
    ASSERT_TRUE(Load("cur.cur", 2));
    ui::MsgBoxService::ClearLog();
    ed->mnuInquirySub_Click(0);
    EXPECT_TRUE(ui::MsgBoxService::Prompts().value(0).contains(QStringLiteral("Hotspot:    [5, 7]\r\n\r\n")));
    const QString big = Fx().dir + QStringLiteral("/big.ico");
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.resize(1234567);
    }
    ed->Containers[0].FileSpec = big;
    ui::MsgBoxService::ClearLog();
    ed->mnuInquirySub_Click(0);
    EXPECT_TRUE(
        ui::MsgBoxService::Prompts().value(0).contains(QStringLiteral("File size:   1,234,567  bytes")));

    // Bytes of a 16-colour 32 x 32 icon: 40 + 64 + 512 + 128 + 22.
    ASSERT_TRUE(Load("b4.ico"));
    ui::MsgBoxService::ClearLog();
    ed->mnuInquirySub_Click(3);
    EXPECT_EQ(ui::MsgBoxService::Prompts().value(0),
              QStringLiteral("766 bytes when saved to a single-icon file."));
    ed->mnuInquirySub_Click(2);
    EXPECT_TRUE(ui::MsgBoxService::Prompts().value(1).startsWith(
        QStringLiteral("COUNT OF COLORS:\r\n\r\nActual count of colors used:   ")));
    // A cursor whose alpha effects were replaced does not blink.
    ed->Containers[0].IsCursor = true;
    ed->Containers[0].AlphaReplaced = true;
    ed->mnuInquiry_Click();
    EXPECT_TRUE(ed->mnuInquirySub(11).Enabled());
    ed->mnuInquirySub_Click(11);
    EXPECT_FALSE(ed->CursorHotspotBlink.Running());
}

// ---- Options and Help
// ------------------------------------------------------------------------------------------

TEST_F(IconEditMenuTest, OptionsAndHelp) {
    REQUIRE_FIXTURES();
    EXPECT_EQ(ed->mnuOptionsSub(11).Caption(), QStringLiteral("Restore To Default Si&ze Of Screen"));
    // No grid: the canvas shows no grid lines, and the colour panel comes back.
    ed->ShowPanel(5);
    ed->mnuOptionsSubGrid_Click(6);
    EXPECT_EQ(ed->GridStyle, 0xC0C0C0);
    EXPECT_EQ(ed->ShownPanel(), 0);
    EXPECT_EQ(Px(ed->picDisp, z, 0) & 0xFFFFFF, kRed);
    ed->mnuOptionsSubGrid_Click(1);
    EXPECT_EQ(ed->GridStyle, 0);
    EXPECT_EQ(Px(ed->picDisp, z, 0), 0u);
    for (int16_t i = 0; i <= 6; ++i)
        ed->mnuOptionsSubGrid(i).setChecked(false);
    ed->ApplyGridChoice();
    EXPECT_EQ(ed->GridStyle, 0x606060);
    // Pixel RGB on and off.
    ed->mnuOptionsSub_Click(4);
    EXPECT_TRUE(ed->mnuOptionsSub(4).Checked());
    EXPECT_TRUE(ed->lblDispXY(1).Visible());
    ed->mnuOptionsSub_Click(4);
    EXPECT_FALSE(ed->lblDispXY(1).Visible());
    // A Starting Screen choice only moves the mark.
    ed->mnuOptionsStartScreenSub_Click(2);
    EXPECT_TRUE(ed->mnuOptionsStartScreenSub(2).Checked());
    EXPECT_FALSE(ed->mnuOptionsStartScreenSub(0).Checked());
    // The default size from a larger window.
    ed->setWidth(ed->MinWidth + 3000);
    ed->mnuOptionsSub_Click(11);
    EXPECT_EQ(ed->Width(), ed->MinWidth);
    EXPECT_EQ(ed->Height(), ed->MinHeight);

    // Help: missing file, then the file at the editor's topic.
    QFile::remove(gProgramFolder + QStringLiteral("Quillora.chm"));
    ui::MsgBoxService::ClearLog();
    ed->mnuHelpSub_Click(0);
    EXPECT_EQ(ui::MsgBoxService::Prompts().value(0),
              QStringLiteral("Quillora.chm missing in current folder."));
    QFile chm(gProgramFolder + QStringLiteral("Quillora.chm"));
    ASSERT_TRUE(chm.open(QIODevice::WriteOnly));
    chm.write("x");
    chm.close();
    uintptr_t topic = 0;
    ui::setHtmlHelpHandler([&](uint32_t, const QString &, uint32_t command, uintptr_t data) {
        topic = command == ui::HH_HELP_CONTEXT ? data : 0;
        return 1;
    });
    ed->mnuHelpSub_Click(0);
    ui::setHtmlHelpHandler({});
    EXPECT_EQ(topic, 1005u);
    QFile::remove(chm.fileName());
}
