// The icon editor window: the document model and its alpha arrays, the zoom table and the canvas
// with every grid style, the scroll bars and enlarge options, the status marks, the icons panel,
// undo and redo, the side panels and the closing question.
#include "icon/editor/frmQvIconEdit_testkit.h"

#include "app/basQvMainProUI.h"
#include "codecs/icons/basICOaaa.h"
#include "icon/PictureBoxIconPicture.h"

#include <QLocale>

using namespace icontest;

// ---- the model ---------------------------------------------------------------------------------------

TEST_F(IconEditTest, ComposeIconCombinesMaskAndColours) {
    ed->SetEditingSize(8, 8);
    ed->picMask.setPicture(nullptr);
    ed->picImage.setPicture(nullptr);
    const gdi::HDC m = ed->picMask.hDC(), i = ed->picImage.hDC();
    gdi::SetPixelV(m, 0, 0, 0xFFFFFF); // transparent, black colour: the grey
    gdi::SetPixelV(i, 0, 0, 0);
    gdi::SetPixelV(m, 1, 0, 0xFFFFFF); // transparent, white colour: grey XOR white
    gdi::SetPixelV(i, 1, 0, 0xFFFFFF);
    gdi::SetPixelV(m, 2, 0, 0); // opaque: the colour itself
    gdi::SetPixelV(i, 2, 0, 0x3366CC);
    ed->ComposeIcon();
    EXPECT_EQ(Px(ed->PicIcon, 0, 0), 0xC0C0C0u);
    EXPECT_EQ(Px(ed->PicIcon, 1, 0), 0x3F3F3Fu);
    EXPECT_EQ(Px(ed->PicIcon, 2, 0), 0x3366CCu);
}

TEST_F(IconEditTest, ContainersClearAndThumbnailsFitFortyEight) {
    EXPECT_FALSE(frmQvIconEdit::IsIconSizeInvalid(8, 128));
    EXPECT_TRUE(frmQvIconEdit::IsIconSizeInvalid(7, 32));
    EXPECT_TRUE(frmQvIconEdit::IsIconSizeInvalid(32, 129));
    struct Case {
        int w, h, tw, th;
    } cases[] = {{16, 16, 16, 16}, {48, 48, 48, 48}, {64, 64, 48, 48}, {128, 64, 48, 24}, {96, 128, 36, 48}};
    for (const Case &c : cases) {
        ed->ResetContainerPictures(c.w, c.h);
        EXPECT_EQ(ed->picPanelShow(0).ScaleWidth(), c.tw) << c.w << "x" << c.h;
        EXPECT_EQ(ed->picPanelShow(0).ScaleHeight(), c.th) << c.w << "x" << c.h;
        EXPECT_EQ(ed->picPanelIcon(0).ScaleWidth(), c.w);
    }
    ed->CurrentContainer = 4;
    ed->Containers[4].Occupied = true;
    ed->Containers[4].IconWidth = 64;
    ed->Containers[4].FileSpec = QStringLiteral("/x.ico");
    ed->ClearContainer();
    EXPECT_EQ(ed->Containers[4].Position, 4);
    EXPECT_EQ(ed->Containers[4].IconWidth, 32);
    EXPECT_FALSE(ed->Containers[4].Occupied);
    EXPECT_TRUE(ed->Containers[4].FileSpec.isEmpty());
    // FindContainerByMultiFile: items of multi-image files only, case and blanks ignored.
    ed->Containers[2].FileSpec = QStringLiteral(" /Icons/Set.ico ");
    EXPECT_EQ(ed->FindContainerByMultiFile(QStringLiteral("/icons/set.ICO")), -1);
    ed->Containers[2].MultiItem = true;
    EXPECT_EQ(ed->FindContainerByMultiFile(QStringLiteral("/icons/set.ICO")), 2);
}

TEST_F(IconEditTest, AlphaArraysFollowTheirRules) {
    // During the window's load the arrays are left as the load emptied them.
    ed->IgnoreEvents = true;
    EXPECT_FALSE(ed->InitAlphaArrays());
    ed->IgnoreEvents = false;
    IconContainer &r = ed->Containers[0];
    r.Occupied = true;
    r.ColorCount = -1;
    r.BPP = 32;
    r.HasAlpha = true;
    r.IconWidth = r.IconHeight = 48;
    gAlphaPlane.redim(0, 47, 0, 46);
    EXPECT_FALSE(ed->InitAlphaArrays());
    EXPECT_EQ(ed->StoredAlpha[0].count(1), 1);
    // A 32 x 48 icon: every copy covers all its elements.
    r.IconWidth = 32;
    gAlphaPlane.redim(0, 31, 0, 47);
    for (int x = 0; x < 32; ++x)
        for (int y = 0; y < 48; ++y)
            gAlphaPlane(x, y) = uint8_t(x * 7 + y);
    ASSERT_TRUE(ed->InitAlphaArrays());
    ASSERT_TRUE(ed->CopyGlobalAlphaToContainer());
    EXPECT_EQ(ed->StoredAlpha[0](31, 47), uint8_t(31 * 7 + 47));
    ASSERT_TRUE(ed->CopyStoredAlphaToWorking());
    EXPECT_EQ(ed->WorkingAlpha[0], ed->StoredAlpha[0]);
    ed->WorkingAlpha[0](5, 40) = 9;
    ASSERT_TRUE(ed->CopyWorkingAlphaToStored());
    EXPECT_EQ(ed->StoredAlpha[0](5, 40), 9);
    // Not in the editing area: gAlphaPlane stays as it is.
    const Array2D<uint8_t> plane = gAlphaPlane;
    EXPECT_FALSE(ed->CopyWorkingAlphaToGlobal());
    EXPECT_EQ(gAlphaPlane, plane);
    r.InEditingArea = true;
    EXPECT_TRUE(ed->CopyWorkingAlphaToGlobal());
    EXPECT_EQ(gAlphaPlane(5, 40), 9);
    // copyAlphaBytes gives exactly the stored bounds, whatever the caller's array held.
    Array2D<uint8_t> out(0, 3, 0, 3);
    ed->copyAlphaBytes(0, out);
    EXPECT_EQ(out.ubound(1), 31);
    EXPECT_EQ(out.ubound(2), 47);

    // The alpha plane read back: white mask 255, otherwise the mean of the grey's channels.
    ed->SetEditingSize(32, 48);
    SizePictureBoxClient(ed->picAlpha, 32, 48);
    ed->picMask.setPicture(nullptr);
    gdi::SetPixelV(ed->picMask.hDC(), 0, 0, 0);
    gdi::SetPixelV(ed->picMask.hDC(), 1, 0, 0);
    gdi::SetPixelV(ed->picMask.hDC(), 2, 0, 0xFFFFFF);
    gdi::SetPixelV(ed->picAlpha.hDC(), 0, 0, 0x0064C8); // RGB(200, 100, 0)
    gdi::SetPixelV(ed->picAlpha.hDC(), 1, 0, 0xFEFFFF); // RGB(255, 255, 254)
    gdi::SetPixelV(ed->picAlpha.hDC(), 2, 0, 0x101010);
    ASSERT_TRUE(ed->AlphaPlaneToArray());
    EXPECT_EQ(ed->WorkingAlpha[0](0, 0), 100);
    EXPECT_EQ(ed->WorkingAlpha[0](1, 0), 254);
    EXPECT_EQ(ed->WorkingAlpha[0](2, 0), 255);
    bool match = false;
    ed->HasMatchingAlphaArray(match);
    EXPECT_TRUE(match);
}

// ---- the canvas --------------------------------------------------------------------------------------

TEST_F(IconEditTest, ZoomFollowsTheRoomAndTheLargerSide) {
    IconContainer &r = ed->Containers[0];
    EXPECT_EQ((ed->ComputeZoomFactor(), gIconCellSize), 10); // nothing in the editing area
    r.InEditingArea = true;
    struct Case {
        int w, h;
        int16_t small, medium, large;
    } cases[] = {{32, 32, 12, 15, 16}, {8, 8, 12, 15, 16}, {48, 40, 8, 10, 12}, {64, 49, 6, 7, 8},
                 {72, 10, 5, 6, 8},    {96, 96, 4, 5, 6},  {16, 100, 3, 3, 4},  {128, 128, 3, 3, 4},
                 {130, 32, 1, 1, 1},   {32, 7, 1, 1, 1}};
    const struct { int w, h; } rooms[3] = {{519, 700}, {616, 520}, {616, 616}};
    for (const Case &c : cases)
        for (int k = 0; k < 3; ++k) {
            r.IconWidth = int16_t(c.w);
            r.IconHeight = int16_t(c.h);
            ed->picDispContainer(0).Move(0, 50, rooms[k].w, rooms[k].h);
            ed->ComputeZoomFactor();
            const int16_t want = k == 0 ? c.small : (k == 1 ? c.medium : c.large);
            EXPECT_EQ(gIconCellSize, want) << c.w << "x" << c.h << " room " << k;
        }
}

TEST_F(IconEditTest, ScrollBarsAndEnlargeOptionsFollowTheIconSize) {
    REQUIRE_FIXTURES();
    Room(413, 426);
    ASSERT_TRUE(Load("b8.ico"));
    EXPECT_EQ(gIconCellSize, 12);
    EXPECT_EQ(ed->picDisp.ScaleWidth(), 384);
    EXPECT_FALSE(ed->vsrDisp.Visible());
    EXPECT_FALSE(ed->picOptEnlargeContainer.Visible());
    EXPECT_TRUE(ed->picDisp.Visible());

    ASSERT_TRUE(Load("s64.ico"));
    EXPECT_TRUE(ed->vsrDisp.Visible());
    EXPECT_TRUE(ed->hsrDisp.Visible());
    EXPECT_TRUE(ed->picOptEnlargeContainer.Visible());
    EXPECT_TRUE(ed->optEnlarge(1).Enabled());
    EXPECT_TRUE(ed->optEnlarge(0).Value());
    EXPECT_EQ(ed->vsrDisp.Max(), 0);
    EXPECT_FALSE(ed->cmdMoveTo(0).Enabled());
    ed->optEnlarge(1).setValue(true);
    EXPECT_EQ(gIconCellSize, 8);
    EXPECT_EQ(ed->picDisp.ScaleWidth(), 512);
    EXPECT_GT(ed->vsrDisp.Max(), 0);
    EXPECT_TRUE(ed->cmdMoveTo(1).Enabled());

    // 128 x 128 enlarged: 1024 square; the bar at its Max puts the canvas 6 pixels further up.
    ASSERT_TRUE(Load("s128.ico"));
    ed->optEnlarge(1).setValue(true);
    ASSERT_EQ(ed->picDisp.ScaleWidth(), 1024);
    const double viewH = ed->picDispContainer(1).Height(), viewW = ed->picDispContainer(1).Width();
    ed->cmdMoveTo_Click(1);
    EXPECT_EQ(ed->vsrDisp.Value(), ed->vsrDisp.Max());
    EXPECT_EQ(ed->picDisp.Top(), -(1024 - viewH + 6));
    EXPECT_EQ(ed->picDisp.Left(), -(1024 - viewW + 2));
    ed->cmdMoveTo_Click(0);
    EXPECT_EQ(ed->picDisp.Top(), 0);
    // Another container returns to the normal size.
    ed->picPanelShow_Click(0);
    EXPECT_TRUE(ed->optEnlarge(0).Value());
    // A large room shows no bars for 64 x 64.
    ed->picPanelShow_Click(1);
    ASSERT_TRUE(Load("s64.ico"));
    Room(700, 700);
    EXPECT_FALSE(ed->vsrDisp.Visible());
    EXPECT_FALSE(ed->picOptEnlargeContainer.Visible());
}

// A wheel notch moves the canvas, and the preview of a large icon, by three lines (the desktop's
// setting here) of a twentieth of the view: down, with Shift across, over a bar that bar.
TEST_F(IconEditTest, TheWheelScrollsTheCanvasAndThePreview) {
    REQUIRE_FIXTURES();
    const uitest::WheelLines three(3);
    Room(413, 426);
    ASSERT_TRUE(Load("s128.ico"));
    ed->optEnlarge(1).setValue(true);
    ASSERT_TRUE(ed->vsrIcon.Visible());
    const double viewH = ed->picDispContainer(1).Height(), viewW = ed->picDispContainer(1).Width();
    const double iconH = ed->picIconBase.Height(), iconW = ed->picIconBase.Width();
    struct Case {
        const char *what;
        ui::Control &over;
        Qt::KeyboardModifiers mods;
        ui::ScrollBar &bar;
        double view;
    };
    const Case cases[] = {
        {"the canvas", ed->picDisp, Qt::NoModifier, ed->vsrDisp, viewH},
        {"the canvas with Shift", ed->picDisp, Qt::ShiftModifier, ed->hsrDisp, viewW},
        {"the canvas's horizontal bar", ed->hsrDisp, Qt::NoModifier, ed->hsrDisp, viewW},
        {"the preview", ed->PicIcon, Qt::NoModifier, ed->vsrIcon, iconH},
        {"the mask beside it, with Shift", ed->picMask, Qt::ShiftModifier, ed->hsrIcon, iconW},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t before = c.bar.Value();
        uitest::wheel(c.over.widget(), {2, 2}, {0, -120}, c.mods);
        EXPECT_NEAR(c.bar.Value() - before, 0.15 * c.view, 0.5);
    }
    EXPECT_EQ(ed->picDisp.Top(), -ed->vsrDisp.Value());
    EXPECT_EQ(ed->PicIcon.Top(), -ed->vsrIcon.Value());
    EXPECT_EQ(ed->picMask.Left(), -ed->hsrIcon.Value());
}

TEST_F(IconEditTest, EveryGridStyleDrawsItsLinesAndHatch) {
    REQUIRE_FIXTURES();
    Room(413, 426);
    ASSERT_TRUE(Load("b8.ico")); // red top-left, transparent bottom-right quarter; zoom 12
    const int Z = 12;
    struct Case {
        int32_t style;
        uint32_t line;  // the pixel on a grid line (12, 5) inside the red quarter
        uint32_t dot;   // the crossing (12, 12)
        uint32_t clear; // a transparent pixel off the lines (30 * 12 + 1, 30 * 12 + 3)
    } cases[] = {
        {frmQvIconEdit::kGridNone, 0x0000FF, 0x0000FF, 0xC0C0C0},
        {frmQvIconEdit::kGridLight, 0x606060, 0x606060, 0xC0C0C0},
        {frmQvIconEdit::kGridDark, 0x000000, 0x000000, 0xC0C0C0},
        {frmQvIconEdit::kGridDotted, 0x0000FF, 0x800000, 0xC0C0C0},
    };
    for (const Case &c : cases) {
        ed->GridStyle = c.style;
        ed->BuildGridPicture();
        ed->MagnifyIcon();
        EXPECT_EQ(Px(ed->picDisp, Z, 5), c.line) << c.style;
        EXPECT_EQ(Px(ed->picDisp, Z, Z), c.dot) << c.style;
        EXPECT_EQ(Px(ed->picDisp, 5, 5), 0x0000FFu) << c.style;
        EXPECT_EQ(Px(ed->picDisp, 30 * Z + 1, 30 * Z + 3), c.clear) << c.style;
        // No line on the canvas edges.
        EXPECT_EQ(Px(ed->picDisp, 0, 5), 0x0000FFu) << c.style;
    }
    // The hatches: transparent pixels show the source's pattern, (x + y) mod 5 = 2 in the hatch colour.
    const uint32_t hatch[3] = {0x808080, 0xFF8080, 0x808000};
    for (int k = 0; k < 3; ++k) {
        ed->GridStyle = -1 - k;
        ed->BuildGridPicture();
        ed->MagnifyIcon();
        int hits = 0, others = 0;
        for (int x = 30 * Z + 1; x < 31 * Z; ++x)
            for (int y = 30 * Z + 1; y < 31 * Z; ++y) {
                const uint32_t p = Px(ed->picDisp, x, y);
                if ((x % 36 + y % 36) % 5 == 2)
                    hits += p == hatch[k];
                else
                    others += p == 0xC0C0C0;
            }
        EXPECT_EQ(hits + others, 11 * 11) << k;
        EXPECT_GT(hits, 0) << k;
        EXPECT_EQ(Px(ed->picDisp, Z, 5), 0x606060u) << k;
        EXPECT_EQ(Px(ed->picDisp, 5, 5), 0x0000FFu) << k;
    }
}

TEST_F(IconEditTest, TheStatusBarShowsTheIconsMarks) {
    REQUIRE_FIXTURES();
    ASSERT_TRUE(Load("b32.ico"));
    EXPECT_EQ(ed->lblStatusPanel(0).Caption(), Fx().path("b32.ico"));
    EXPECT_EQ(ed->lblStatusPanel(1).Caption(), QString());
    EXPECT_EQ(ed->lblStatusPanel(3).Caption(), QStringLiteral("32 x 32"));
    EXPECT_EQ(ed->lblStatusPanel(4).Caption(), QStringLiteral("Alpha"));
    EXPECT_TRUE(ed->imgAlphaOnStatusPanel.Visible());
    // A directory entry that says 16 colours for image data of 256: the "*"; never for a cursor.
    IconContainer &r = ed->Containers[0];
    r.HeaderColorCount = 16;
    r.HeaderBPP = 4;
    r.ColorCount = 256;
    r.BPP = 8;
    r.HasAlpha = false;
    ed->UpdateStatusBar();
    EXPECT_EQ(ed->lblStatusPanel(1).Caption(), QStringLiteral("*"));
    EXPECT_EQ(ed->lblStatusPanel(4).Caption(), QString());
    r.IsCursor = true;
    ed->UpdateStatusBar();
    EXPECT_EQ(ed->lblStatusPanel(1).Caption(), QString());
}

// ---- the icons panel -----------------------------------------------------------------------------------

TEST_F(IconEditTest, SelectingCommittingAndReloadingContainers) {
    REQUIRE_FIXTURES();
    ASSERT_TRUE(Load("b8.ico"));
    // An edit, then a click on the same container while the colour panel is shown: committed.
    gdi::SetPixelV(ed->picImage.hDC(), 1, 1, 0x00AA00);
    ed->picImage.setPicture(ed->picImage.Image());
    ed->Containers[0].Changed = true;
    ed->picPanelShow_Click(0);
    EXPECT_EQ(Px(ed->picPanelImage(0), 1, 1), 0x00AA00u);
    EXPECT_EQ(ed->lblPanelIcon(0).ForeColor(), 0xFF0000);
    // Reload throws an uncommitted edit away.
    gdi::SetPixelV(ed->picImage.hDC(), 2, 2, 0x00BB00);
    ed->picImage.setPicture(ed->picImage.Image());
    ed->imgUpdIconsPanel_Click(1);
    EXPECT_EQ(Px(ed->picImage, 2, 2), Px(ed->picPanelImage(0), 2, 2));
    EXPECT_NE(Px(ed->picImage, 2, 2), 0x00BB00u);

    // An empty container: hidden 32 x 32 canvas, the enlarge options disabled.
    ed->picPanelShow_Click(5);
    EXPECT_EQ(ed->CurrentContainer, 5);
    EXPECT_FALSE(ed->picDisp.Visible());
    EXPECT_FALSE(ed->optEnlarge(1).Enabled());
    EXPECT_FALSE(ed->Containers[0].InEditingArea);
    EXPECT_EQ(ed->lblPanelIcon(0).ForeColor(), 0x404040);
    ui::MsgBoxService::ClearLog();
    ed->imgUpdIconsPanel_Click(0);
    EXPECT_EQ(ui::MsgBoxService::Prompts().last(), QStringLiteral("Current container has no icon yet."));
    EXPECT_EQ(ed->CountOccupiedContainers(), 1);
    // Back to the first: the committed pixel is there, with a fresh history of one snapshot.
    ed->picPanelShow_Click(0);
    EXPECT_EQ(Px(ed->picImage, 1, 1), 0x00AA00u);
    EXPECT_EQ(ed->UndoList.size(), 1u);

    // The pop-up menu on an empty container leaves only its first item enabled.
    ed->picPanelShow_Click(3);
    ed->EnablePopupMenuItems();
    EXPECT_TRUE(ed->mnuPopUpSub(0).Enabled());
    for (int16_t i : {1, 3, 5, 7, 9})
        EXPECT_FALSE(ed->mnuPopUpSub(i).Enabled()) << i;
}

TEST_F(IconEditTest, TheIconsListPanelCommitsAndEmptiesTheEditingArea) {
    REQUIRE_FIXTURES();
    ASSERT_TRUE(Load("b8.ico"));
    gdi::SetPixelV(ed->picImage.hDC(), 4, 4, 0x00CC00);
    ed->picImage.setPicture(ed->picImage.Image());
    ed->Containers[0].Changed = true;
    ed->ShowPanel(1);
    EXPECT_EQ(Px(ed->picPanelImage(0), 4, 4), 0x00CC00u);
    EXPECT_FALSE(ed->Containers[0].InEditingArea);
    EXPECT_EQ(ed->lblStatusPanel(0).Caption(), QStringLiteral("[Successive Loading Session]"));
    EXPECT_FALSE(ed->CurrentIconIsModified());
    ui::MsgBoxService::ClearLog();
    ed->imgUpdIconsPanel_Click(0);
    EXPECT_EQ(ui::MsgBoxService::Prompts().last(),
              QStringLiteral("Not available during successive loading."));
    ed->ShowPanel(0);
    EXPECT_TRUE(ed->Containers[0].InEditingArea);
    EXPECT_EQ(Px(ed->picImage, 4, 4), 0x00CC00u);
    // The cursor panel's hotspot lists: a stored hotspot beyond the icon becomes 0.
    ed->Containers[0].HotspotX = 60;
    ed->Containers[0].HotspotY = 5;
    ed->ShowPanel(2);
    EXPECT_EQ(ed->cboCursorHotSpot(0).ListCount(), 32);
    EXPECT_EQ(ed->cboCursorHotSpot(0).ListIndex(), 0);
    EXPECT_EQ(ed->cboCursorHotSpot(1).ListIndex(), 5);
    EXPECT_EQ(Px(ed->picImage, 0, 5), Px(ed->picPanelImage(0), 0, 5)); // the blink restored it
}

// ---- undo and redo ------------------------------------------------------------------------------------

TEST_F(IconEditTest, UndoKeepsTwelveSnapshotsAndRedoesWhatItUndid) {
    REQUIRE_FIXTURES();
    ASSERT_TRUE(Load("b24.ico"));
    ASSERT_EQ(ed->UndoList.size(), 1u);
    ed->UndoToSnapshot(0, false); // nothing to undo
    EXPECT_EQ(ed->UndoList.size(), 1u);
    auto change = [&](uint32_t c) {
        gdi::SetPixelV(ed->picImage.hDC(), 0, 0, c);
        ed->picImage.setPicture(ed->picImage.Image());
        ed->ComposeIcon();
        ed->SaveUndoSnapshot();
    };
    for (uint32_t k = 1; k <= 3; ++k)
        change(k);
    ASSERT_EQ(ed->UndoList.size(), 4u);
    ed->UndoToSnapshot(3, false);
    EXPECT_EQ(Px(ed->picImage, 0, 0), 2u);
    EXPECT_EQ(ed->RedoList.size(), 1u);
    ed->RedoSnapshot();
    EXPECT_EQ(Px(ed->picImage, 0, 0), 3u);
    EXPECT_EQ(Px(ed->PicIcon, 0, 0), 3u);
    ed->UndoToSnapshot(3, false);
    change(9); // a new change empties the redo list
    EXPECT_TRUE(ed->RedoList.empty());
    // A jump back over several steps keeps only the state after the target.
    ed->UndoToSnapshot(1, false);
    EXPECT_EQ(ed->UndoList.size(), 1u);
    EXPECT_EQ(ed->RedoList.size(), 1u);

    // Thirteen changes after the load: the loaded state is gone, Undo All reaches the second change.
    ASSERT_TRUE(Load("b24.ico"));
    for (uint32_t k = 1; k <= 13; ++k)
        change(k);
    EXPECT_EQ(ed->UndoList.size(), 12u);
    ed->UndoToSnapshot(1, true);
    EXPECT_EQ(ed->UndoList.size(), 1u);
    EXPECT_TRUE(ed->RedoList.empty());
    EXPECT_EQ(Px(ed->picImage, 0, 0), 2u);

    // A floating pasted region: undo goes back but adds nothing to the redo list.
    change(20);
    ed->RegionIsPasted = true;
    ed->UndoToSnapshot(1, false);
    EXPECT_TRUE(ed->RedoList.empty());
    ed->RegionIsPasted = false;
}

TEST_F(IconEditTest, UndoOfAnAlphaIconRestoresItsAlphaAndItsReplacedFlag) {
    REQUIRE_FIXTURES();
    ASSERT_TRUE(Load("b32.ico"));
    IconContainer &r = ed->Containers[0];
    ASSERT_TRUE(r.HasAlpha);
    const uint8_t before = ed->WorkingAlpha[0](20, 20); // the translucent square
    EXPECT_EQ(before, 204);
    // A uniform alpha plane, snapshotted, then undone: the varied alpha and the flag come back.
    ed->picAlpha.setPicture(nullptr);
    ed->picAlpha.setBackColor(0x808080);
    ed->picAlpha.setPicture(nullptr);
    ed->SaveUndoSnapshot();
    ed->UndoToSnapshot(1, false);
    EXPECT_FALSE(r.AlphaReplaced);
    EXPECT_EQ(ed->WorkingAlpha[0](20, 20), 204);
    ed->RedoSnapshot();
    EXPECT_TRUE(r.AlphaReplaced);
}

// ---- closing ---------------------------------------------------------------------------------------------

TEST_F(IconEditTest, ClosingListsTheUnsavedContainers) {
    // Nothing occupied: no question.
    int16_t cancel = 0;
    ed->Form_QueryUnload(cancel, ui::vbFormControlMenu);
    EXPECT_EQ(cancel, 0);
    EXPECT_TRUE(ui::MsgBoxService::Log().empty());
    ed->Containers[2].Occupied = true;
    ed->Containers[2].Changed = true;
    ed->Containers[2].FileSpec = QStringLiteral("/icons/three.ico");
    ed->Containers[4].Occupied = true; // unchanged with a file of its own: not listed
    ed->Containers[4].FileSpec = QStringLiteral("/icons/five.ico");
    ui::MsgBoxService::PushAnswer(ui::vbNo);
    ed->Form_QueryUnload(cancel, ui::vbFormControlMenu);
    EXPECT_NE(cancel, 0);
    EXPECT_EQ(ui::MsgBoxService::Prompts().last(),
              QStringLiteral("The following is not saved yet: \r\n\r\nIcon Seq 3    /icons/three.ico\r\n\r\n"
                             "Proceed to exit still?\r\n"));
    // An imported icon counts though unchanged; two lines say "are".
    ed->Containers[0].Occupied = true;
    ed->Containers[0].Unsaved = true;
    ed->Containers[0].FileSpec = QStringLiteral("(Imported)");
    ui::MsgBoxService::PushAnswer(ui::vbNo);
    EXPECT_FALSE(ed->ConfirmExitEditor(QStringLiteral("Leave?")));
    EXPECT_EQ(
        ui::MsgBoxService::Prompts().last(),
        QStringLiteral("The following are not saved yet: \r\n\r\nIcon Seq 1    (Imported)\r\nIcon Seq 3    "
                       "/icons/three.ico\r\n\r\nProceed to exit Icon Editor still?\r\n"));
    // File > Exit with Yes closes the window.
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    ed->mnuFileExit_Click();
    EXPECT_FALSE(ed->IsLoaded());
    for (auto &c : ed->Containers)
        c.Occupied = false;
    ui::MsgBoxService::ClearLog();
    EXPECT_TRUE(ed->ConfirmExitEditor());
    EXPECT_EQ(ui::MsgBoxService::Prompts().last(), QStringLiteral("Exit Icon Editor?"));
}

TEST_F(IconEditTest, TheLoadFillsThePanelsListsWithTheirInitialChoices) {
    auto chosen = [](ui::ComboBox &c) { return c.List(c.ListIndex()); };
    EXPECT_EQ(chosen(ed->cboIntervalColor), QStringLiteral("17"));
    EXPECT_EQ(ed->cboIntervalColor.ListCount(), 26);
    EXPECT_EQ(chosen(ed->cboBrushSize), QStringLiteral("1"));
    EXPECT_EQ(ed->cboLeftMargin.ListCount(), 81);
    EXPECT_EQ(chosen(ed->cboTopMargin), QLocale().toString(1.0, 'f', 2));
    EXPECT_EQ(chosen(ed->cboPrintSize), QStringLiteral("100"));
    EXPECT_EQ(ed->cboRotateImageAngle.ListCount(), 721);
    EXPECT_EQ(chosen(ed->cboRotateImageAngle), QStringLiteral("0"));
    EXPECT_EQ(ed->hsrRotateImageAngle.Min(), -360);
    EXPECT_EQ(chosen(ed->cboSphere), QStringLiteral("Normal Size"));
    EXPECT_EQ(chosen(ed->cboCast(2)), QStringLiteral("127"));
    EXPECT_EQ(ed->hsrCast.Value(), 127);
    EXPECT_EQ(chosen(ed->cboConfineColors), QStringLiteral("Stucki"));
    EXPECT_EQ(ed->cboBrightness(1).ListCount(), 37);
    EXPECT_EQ(chosen(ed->cboBrightnessOverall), QStringLiteral("0"));
    EXPECT_EQ(chosen(ed->cboSharpenSoften), QStringLiteral("Original"));
    EXPECT_EQ(chosen(ed->cboDisabledBtnCutoff), QStringLiteral("195"));
    EXPECT_EQ(chosen(ed->cboANI(0)), QStringLiteral("30"));
    EXPECT_EQ(ed->cboANI(2).ListCount(), 32);
    EXPECT_FALSE(ed->Timer1.Enabled());
    EXPECT_EQ(ed->Timer2.Interval(), 300);
    // The defaults of the window: light grid lines, the reminders on, container 0 current.
    EXPECT_EQ(ed->GridStyle, frmQvIconEdit::kGridLight);
    EXPECT_TRUE(ed->mnuOptionsSub(9).Checked());
    EXPECT_EQ(ed->CurrentContainer, 0);
    EXPECT_EQ(ed->Caption(), QStringLiteral("Icon Editor of Quillora"));
    for (int i = 0; i < frmQvIconEdit::kContainers; ++i)
        EXPECT_EQ(ed->Containers[size_t(i)].Position, i);
}

TEST_F(IconEditTest, OpeningASidePanelPreparesItsControls) {
    REQUIRE_FIXTURES();
    // The panel already shown: nothing changes, not even the buffers it would reset.
    ed->FileByteBuffer = {1, 2, 3};
    ed->ShadeEffectKind = 5;
    ed->ShowPanel(0);
    EXPECT_EQ(ed->FileByteBuffer.size(), 3u);
    EXPECT_EQ(ed->ShadeEffectKind, 5);
    ASSERT_TRUE(Load("b32.ico"));
    // Rotate image, twice, for an icon with alpha: the cut-off list holds 1 to 60 once, 25 chosen.
    for (int round = 0; round < 2; ++round) {
        ed->ShowPanel(4);
        EXPECT_TRUE(ed->fraPanel(4).Visible());
        EXPECT_FALSE(ed->fraPanel(0).Visible());
        EXPECT_TRUE(ed->ckbRotateApplyCutOff.Visible());
        EXPECT_EQ(ed->ckbRotateApplyCutOff.Value(), 1);
        EXPECT_EQ(ed->cboRotateAlphaCutoff.ListCount(), 60);
        EXPECT_EQ(ed->cboRotateAlphaCutoff.List(ed->cboRotateAlphaCutoff.ListIndex()), QStringLiteral("25"));
        ed->ShowPanel(0);
    }
    EXPECT_EQ(ed->FileByteBuffer.size(), 1u);
    EXPECT_EQ(ed->ShadeEffectKind, 0);
    ed->ShowPanel(6);
    EXPECT_TRUE(ed->cmdEditAlphaChannel.Enabled());
    ed->ShowPanel(8);
    EXPECT_EQ(ed->picCircleBorderColor.BackColor(), 0x808080);
    EXPECT_EQ(ed->picCircleBorderColor.ToolTipText(), QStringLiteral("RGB(128, 128, 128)"));
    EXPECT_TRUE(ed->optCircleBorder(0).Value());
    // Resize: the sizes with a leading blank; 32 selects position 2, 24 nothing.
    ed->ShowPanel(18);
    EXPECT_EQ(ed->cboResizeIcon.ListCount(), 7);
    EXPECT_EQ(ed->cboResizeIcon.ListIndex(), 2);
    EXPECT_EQ(ed->cboResizeIcon.List(6), QStringLiteral(" 128 x 128"));
    ed->ShowPanel(0);
    ed->Containers[0].IconWidth = 24;
    ed->ShowPanel(18);
    EXPECT_EQ(ed->cboResizeIcon.ListIndex(), -1);
    ed->Containers[0].IconWidth = 32;
    // An icon without alpha: the cut-off controls are hidden and the alpha button disabled.
    ed->ShowPanel(0);
    ASSERT_TRUE(Load("b8.ico"));
    ed->ShowPanel(4);
    EXPECT_FALSE(ed->ckbRotateApplyCutOff.Visible());
    EXPECT_FALSE(ed->cboRotateAlphaCutoff.Visible());
    ed->ShowPanel(6);
    EXPECT_FALSE(ed->cmdEditAlphaChannel.Enabled());
    // Going from the Resize panel to another commits the editing area first.
    ed->ShowPanel(18);
    gdi::SetPixelV(ed->picImage.hDC(), 6, 6, 0x0000AA);
    ed->picImage.setPicture(ed->picImage.Image());
    ed->Containers[0].Changed = true;
    ed->ShowPanel(0);
    EXPECT_EQ(Px(ed->picPanelImage(0), 6, 6), 0x0000AAu);
    // An empty container opens the main colours first, then the 16-colour palette.
    ed->picPanelShow_Click(5);
    EXPECT_TRUE(ed->mnuPaletteSub(0).Checked());
    EXPECT_FALSE(ed->mnuPaletteSub(1).Checked());
}

// ---- layout ------------------------------------------------------------------------------------------

TEST_F(IconEditTest, TheColumnsAndTheCanvasFollowTheWindowsSize) {
    // The design column of 479 pixels: slot tops 8, 85, 163, 241, 319 and 397.
    const int32_t minH = ed->MinHeight;
    ed->MinHeight = 0;
    for (int k = 0; k < 3 && ed->picContainerLeft.ScaleHeight() != 479; ++k) {
        ed->setHeight(ed->Height() + (479 - ed->picContainerLeft.ScaleHeight()) * ed->TwipsPerPixelY);
        QApplication::processEvents();
    }
    ASSERT_EQ(ed->picContainerLeft.ScaleHeight(), 479);
    ed->picContainerLeft_Resize();
    ed->MinHeight = minH;
    const int tops[6] = {8, 85, 163, 241, 319, 397};
    for (int16_t i = 0; i < frmQvIconEdit::kContainers; ++i) {
        EXPECT_EQ(ed->picPanelShowContainer(i).Top(), tops[i]) << i;
        EXPECT_EQ(ed->lblPanelIcon(i).Top(), tops[i] + 60 + 3) << i;
    }
    // The window is never made smaller than its default size; widening it widens the canvas column
    // only.
    const double w0 = ed->Width(), h0 = ed->Height();
    ed->Move(ed->Left(), ed->Top(), w0 - 600, h0 - 600);
    ed->Form_Resize();
    EXPECT_EQ(ed->Width(), ed->MinWidth);
    EXPECT_EQ(ed->Height(), ed->MinHeight);
    const double left = ed->picContainerLeft.Width(), middle = ed->picContainerMiddle.Width();
    const double right = ed->picContainerRight.Width();
    ed->setWidth(ed->MinWidth + 40 * ed->TwipsPerPixelX);
    ed->Form_Resize();
    EXPECT_EQ(ed->picContainerRight.Width(), right + 40);
    EXPECT_EQ(ed->picContainerLeft.Width(), left);
    EXPECT_EQ(ed->picContainerMiddle.Width(), middle);
    EXPECT_EQ(ed->fraTools(0).Width(), right + 40 - 4);

    // A canvas larger than its view starts at 0; a smaller one is centred one pixel up and left.
    ui::PictureBox &view = ed->picDispContainer(1);
    SizePictureBoxClient(ed->picDisp, 600, 100);
    ed->CentreCanvas();
    EXPECT_EQ(ed->picDisp.Left(), 0);
    EXPECT_EQ(ed->picDisp.Top(), (view.ScaleHeight() - 100) / 2 - 1);
}

// The hand-over to a paint document asks first, then leaves the icon on white as a bitmap in the
// private temporary folder for the opener and closes the editor.
TEST_F(IconEditTest, TheHandOverToAPaintDocumentAsksAndNeverPretends) {
    REQUIRE_FIXTURES();
    ASSERT_TRUE(Load("b8.ico"));
    ui::MsgBoxService::PushAnswer(ui::vbNo);
    ed->mnuFileSub_Click(22);
    EXPECT_EQ(ui::MsgBoxService::Prompts().last(),
              QStringLiteral("Load current icon as bitmap to program main screen and exit Icon Editor?"));
    EXPECT_TRUE(ed->IsLoaded());
    // An alpha array that does not fit the icon: nothing is drawn, nothing handed over.
    ed->Containers[0].HasAlpha = true;
    ed->WorkingAlpha[0].redim(0, 3, 0, 3);
    gOpenMode = 0;
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    ed->mnuFileSub_Click(22);
    EXPECT_EQ(ui::MsgBoxService::Prompts().last(), QStringLiteral("Failed to save this file."));
    EXPECT_TRUE(ed->IsLoaded());
    EXPECT_NE(gOpenMode, 9);
    ed->Containers[0].HasAlpha = false;
    // Yes to the save question of a changed icon, then a cancelled save dialog: the command stops.
    ed->Containers[0].Changed = true;
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    ui::DialogService::PushCancel();
    EXPECT_EQ(ed->AskSaveCurrentIcon(QStringLiteral("detail")), 1);
    EXPECT_EQ(ui::MsgBoxService::Prompts().last(),
              QStringLiteral("Save current icon to file?\r\n\r\ndetail\r\n"));
    // A changed icon: the question lists it, and Yes hands it over and closes the editor without
    // asking again (the bitmap is no save of the icon, so it is still listed as unsaved).
    ui::MsgBoxService::ClearLog();
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    ed->mnuFileSub_Click(22);
    ASSERT_EQ(ui::MsgBoxService::Prompts().size(), 1) << ui::MsgBoxService::Prompts().join('|').toStdString();
    EXPECT_TRUE(ui::MsgBoxService::Prompts().first().contains("Proceed to exit Icon Editor still?"));
    EXPECT_FALSE(ed->IsLoaded());
    EXPECT_EQ(gOpenMode, 9);
    EXPECT_TRUE(QFile::exists(gFileToOpen));
    EXPECT_TRUE(gFileToOpen.endsWith(QStringLiteral("tmpFromIconEdit.bmp")));
}

// The readers' view of a picture box: a new size keeps what lies inside both sizes.
TEST_F(IconEditTest, ThePictureBoxAdapterKeepsItsDrawingAcrossANewSize) {
    ui::PictureBox &b = ed->picTemp;
    b.setBackColor(0x00FF00);
    SizePictureBoxClient(b, 8, 8);
    PictureBoxIconPicture pic(b);
    gdi::SetPixelV(pic.hDC(), 3, 4, 0x0000FF);
    pic.CommitDrawing();
    pic.ResizePixels(16, 12);
    EXPECT_EQ(pic.ScaleWidth(), 16);
    EXPECT_EQ(pic.ScaleHeight(), 12);
    EXPECT_EQ(Px(b, 3, 4), 0x0000FFu);
    EXPECT_EQ(Px(b, 12, 10), 0x00FF00u);
    b.Cls();
    EXPECT_EQ(Px(b, 3, 4), 0x0000FFu); // committed: Cls restores it
}
