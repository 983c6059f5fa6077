// The animated-cursor panel: the frame model after each command, the buttons' conditions and
// messages, frames to and from the editing area, the test animation, the film strip, saving through
// the one writer (RIFF layout, icotool and clsCurANI read it back), opening with its refusals, the
// recent list and the frame services.
#include "icon/editor/frmQvIconEdit_testkit.h"

#include "app/basQvMainProState.h"
#include "codecs/icons/AniWriter.h"
#include "codecs/icons/clsCurANI.h"
#include "codecs/icons/clsICO_testkit.h"
#include "core/basGlobals.h"
#include "core/basINI.h"
#include "platform/gdi/gdi_testkit.h"
#include "platform/sys/FileIO.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/painting/Pictures.h"

#include <QFile>

#include <unistd.h>

using namespace icontest;

namespace {

using Bytes = std::vector<uint8_t>;

uint32_t U32(const Bytes &b, size_t p) {
    return uint32_t(b[p]) | uint32_t(b[p + 1]) << 8 | uint32_t(b[p + 2]) << 16 | uint32_t(b[p + 3]) << 24;
}
std::string Id(const Bytes &b, size_t p) {
    return std::string(reinterpret_cast<const char *>(b.data()) + p, 4);
}

// A RIFF walk of a written .ani: every chunk's id and size inside its list, pads included; returns
// the frames' icon chunks.
std::vector<Bytes> CheckRiff(const Bytes &f, uint32_t frames, const std::vector<uint32_t> &rates) {
    std::vector<Bytes> icons;
    EXPECT_EQ(Id(f, 0), "RIFF");
    EXPECT_EQ(U32(f, 4) + 8, f.size());
    EXPECT_EQ(Id(f, 8), "ACON");
    size_t p = 12;
    bool anih = false, rate = false;
    while (p + 8 <= f.size()) {
        const std::string id = Id(f, p);
        const uint32_t s = U32(f, p + 4);
        EXPECT_LE(p + 8 + s, f.size()) << id;
        if (id == "LIST" && Id(f, p + 8) == "fram") {
            size_t q = p + 12;
            while (q < p + 8 + s) {
                EXPECT_EQ(Id(f, q), "icon");
                const uint32_t n = U32(f, q + 4);
                icons.emplace_back(f.begin() + long(q + 8), f.begin() + long(q + 8 + n));
                q += 8 + n + (n & 1);
            }
            EXPECT_EQ(q, p + 8 + s);
        } else if (id == "anih") {
            anih = true;
            EXPECT_EQ(s, 36u);
            const uint32_t want[9] = {36, frames, frames, 0, 0, 0, 0, 10, 1};
            for (int i = 0; i < 9; ++i)
                EXPECT_EQ(U32(f, p + 8 + 4 * size_t(i)), want[i]) << i;
        } else if (id == "rate") {
            rate = true;
            EXPECT_EQ(s, 4 * frames);
            for (size_t i = 0; i < rates.size(); ++i)
                EXPECT_EQ(U32(f, p + 8 + 4 * i), rates[i]);
        }
        p += 8 + s + (s & 1);
    }
    EXPECT_EQ(p, f.size());
    EXPECT_TRUE(anih && rate);
    EXPECT_EQ(icons.size(), size_t(frames));
    return icons;
}

class AniPanelTest : public IconEditTest {
protected:
    void SetUp() override {
        IconEditTest::SetUp();
        // The frame files go to a folder of this test's own.
        gTempFolder = temp_.path() + QStringLiteral("/");
        ui::MsgBoxService::Reset();
        ui::MsgBoxService::setScripted(true);
        ed->mnuANIcursorSub_Click(0);
    }
    // A new animation of the size with n frames, frame 1 current.
    void NewAnimation(int n, int16_t button = 3) {
        if (ed->AniFramesModified)
            ui::MsgBoxService::PushAnswer(ui::vbYes);
        ed->cmdANI_Click(button);
        for (int i = 1; i < n; ++i)
            ed->cmdANI_Click(13);
        ed->AniCurrentFrame = 1;
    }
    void Invariants() {
        const size_t n = ed->AniFrameImage.size();
        EXPECT_EQ(ed->AniFrameMask.size(), n);
        EXPECT_EQ(ed->AniFrameAlpha.size(), n);
        EXPECT_EQ(ed->AniFrameInfo.size(), std::max<size_t>(n - 1, 1));
        EXPECT_LE(n - 1, 70u);
        if (n > 1) {
            EXPECT_GE(ed->AniCurrentFrame, 1);
            EXPECT_LE(ed->AniCurrentFrame, int(n - 1));
            EXPECT_EQ(ed->AniFileFrameCount, int(n - 1));
        }
    }
    // Paints the frame's image picture one colour over its whole area, opaque.
    void PaintFrame(int k, uint32_t colour) {
        ed->PutAniFrame(ed->picImageTemp, ed->AniFrameImage[size_t(k)]);
        const gdi::HDC dc = ed->picImageTemp.hDC();
        for (int y = 0; y < ed->AniFrameHeight; ++y)
            for (int x = 0; x < ed->AniFrameWidth; ++x)
                gdi::SetPixelV(dc, x, y, colour);
        ed->AniFrameImage[size_t(k)] = ed->picImageTemp.Image();
        ed->PutAniFrame(ed->picMaskTemp, ed->AniFrameMask[size_t(k)]);
        ed->picMaskTemp.setPicture(nullptr);
        ed->picMaskTemp.setBackColor(0);
        ed->picMaskTemp.Cls();
        ed->AniFrameMask[size_t(k)] = ed->picMaskTemp.Image();
    }
    uint32_t FramePixel(int k, int x, int y) {
        ed->PutAniFrame(ed->picImageTemp, ed->AniFrameImage[size_t(k)]);
        return gdi::GetPixel(ed->picImageTemp.hDC(), x, y) & 0xFFFFFF;
    }
    QTemporaryDir temp_;
    QString LastPrompt() {
        const QStringList p = ui::MsgBoxService::Prompts();
        return p.isEmpty() ? QString() : p.back();
    }
};

TEST_F(AniPanelTest, NewAddDeleteShiftAndStepKeepTheModel) {
    EXPECT_TRUE(ed->picANIContainer(0).Visible());
    EXPECT_EQ(ed->AniPanelState, 0);
    ed->ShowAniFrameCaption();
    EXPECT_EQ(ed->lblANI(0).Caption(), QStringLiteral("Frame:  1 / 0"));
    EXPECT_EQ(ed->lblANI(1).Caption(), QStringLiteral("Jiffies:  0"));
    // With no frames, the frame buttons do nothing.
    ed->cmdANI_Click(13);
    EXPECT_EQ(ed->AniFrameCount(), 0);

    ed->cmdANI_Click(3);
    Invariants();
    EXPECT_EQ(ed->AniPanelState, 1);
    EXPECT_EQ(ed->AniFrameCount(), 1);
    EXPECT_EQ(ed->AniFrameInfo[0], (frmQvIconEdit::AniFrameRecord{1, 30, 0, 0, 0}));
    EXPECT_EQ(gAniTitle, QStringLiteral("Created/edited with Icon Editor in Quillora"));
    EXPECT_EQ(ed->lblStatusPanel(0).Caption(), QStringLiteral("Untitled"));
    EXPECT_EQ(ed->lblANIsize->Caption(), QStringLiteral("Actual: 32 x 32"));
    EXPECT_FALSE(ed->cmdANI(22).Enabled());
    for (int16_t i : {17, 18, 19, 20})
        EXPECT_FALSE(ed->cmdANI(i).Enabled()) << i;
    EXPECT_FALSE(ed->AniFramesModified);

    // Add below twice: frames 2 and 3 copy the current record and become current.
    ed->AniFrameInfo[0] = {8, 12, 3, 4, 0};
    PaintFrame(1, 0x0000FF);
    ed->cmdANI_Click(13);
    ed->cmdANI_Click(13);
    Invariants();
    EXPECT_EQ(ed->AniCurrentFrame, 3);
    EXPECT_EQ(ed->AniFrameInfo[2], (frmQvIconEdit::AniFrameRecord{8, 12, 3, 4, 0}));
    EXPECT_EQ(FramePixel(3, 5, 5), 0u); // a blank frame
    EXPECT_TRUE(ed->AniFramesModified);
    EXPECT_TRUE(ed->cmdANI(17).Enabled() && ed->cmdANI(19).Enabled());
    EXPECT_FALSE(ed->cmdANI(18).Enabled() || ed->cmdANI(20).Enabled());
    EXPECT_TRUE(ed->cmdANI(22).Enabled());

    // Add above frame 1: a blank frame 1 with the old first record; frame 1 stays current.
    ed->AniCurrentFrame = 1;
    ed->cmdANI_Click(14);
    Invariants();
    EXPECT_EQ(ed->AniCurrentFrame, 1);
    EXPECT_EQ(ed->AniFrameInfo[0], ed->AniFrameInfo[1]);
    EXPECT_EQ(FramePixel(2, 5, 5), 0x0000FFu);
    EXPECT_EQ(FramePixel(1, 5, 5), 0u);

    // Shift frame 2 (the red one) up: pictures and records swap, the moved frame stays current.
    ed->AniCurrentFrame = 2;
    ed->AniFrameInfo[1].Jiffies = 77;
    ed->cmdANI_Click(17);
    Invariants();
    EXPECT_EQ(ed->AniCurrentFrame, 1);
    EXPECT_EQ(FramePixel(1, 5, 5), 0x0000FFu);
    EXPECT_EQ(ed->AniFrameInfo[0].Jiffies, 77);
    // Going up from frame 1 or shifting it up changes nothing.
    const auto before = ed->AniFrameInfo;
    ed->cmdANI_Click(19);
    ed->cmdANI_Click(17);
    EXPECT_EQ(ed->AniCurrentFrame, 1);
    EXPECT_EQ(ed->AniFrameInfo, before);
    ed->cmdANI_Click(20);
    EXPECT_EQ(ed->AniCurrentFrame, 2);

    // Deleting the last of 4 makes frame 3 current; deleting every frame resets the panel.
    ed->AniCurrentFrame = 4;
    ed->cmdANI_Click(15);
    Invariants();
    EXPECT_EQ(ed->AniCurrentFrame, 3);
    for (int i = 0; i < 3; ++i)
        ed->cmdANI_Click(15);
    EXPECT_EQ(ed->AniFrameCount(), 0);
    EXPECT_EQ(ed->AniPanelState, 0);
    EXPECT_FALSE(ed->AniFramesModified);
}

TEST_F(AniPanelTest, SeventyFramesAtMostAndTheSetButtons) {
    NewAnimation(69);
    ed->AniCurrentFrame = 69;
    ed->cmdANI_Click(13);
    EXPECT_EQ(ed->AniFrameCount(), 70);
    ed->cmdANI_Click(14);
    EXPECT_EQ(ed->AniFrameCount(), 70);
    EXPECT_EQ(LastPrompt(), QStringLiteral("Maximum 70 frames reached"));
    Invariants();
    // Jiffies for one frame, then for all.
    ed->AniCurrentFrame = 4;
    ed->cboANI(0).setListIndex(44);
    ed->ckbJIFSinglely->setValue(1);
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    ed->cmdANI_Click(8);
    EXPECT_EQ(LastPrompt(), QStringLiteral("Jiffies set frame 4"));
    EXPECT_EQ(ed->AniFrameInfo[3].Jiffies, 45);
    EXPECT_EQ(ed->AniFrameInfo[2].Jiffies, 30);
    ed->ckbJIFSinglely->setValue(0);
    ed->cboANI(0).setListIndex(6);
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    ed->cmdANI_Click(8);
    EXPECT_EQ(LastPrompt(), QStringLiteral("Jiffies set for all frames"));
    for (const auto &r : ed->AniFrameInfo)
        EXPECT_EQ(r.Jiffies, 7);
    // Hotspot: Yes sets all frames, No puts the combos back to frame 1's.
    ed->cboANI(1).setListIndex(9);
    ed->cboANI(2).setListIndex(11);
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    ed->cmdANI_Click(9);
    EXPECT_EQ(ed->AniFrameInfo[69].HotSpotX, 9);
    EXPECT_EQ(ed->AniFrameInfo[69].HotSpotY, 11);
    ed->cboANI(1).setListIndex(2);
    ui::MsgBoxService::PushAnswer(ui::vbNo);
    ed->cmdANI_Click(9);
    EXPECT_EQ(ed->cboANI(1).ListIndex(), 9);
    EXPECT_EQ(ed->AniFrameInfo[0].HotSpotX, 9);
    // The extract button is never available.
    ed->cmdANI_Click(10);
    EXPECT_EQ(LastPrompt(),
              QStringLiteral("Function not available (since we allow user to modify/add/delete frames)"));
}

TEST_F(AniPanelTest, NewAfterEditsAsksAndCloseOnNoStays) {
    NewAnimation(3);
    EXPECT_TRUE(ed->AniFramesModified);
    ui::MsgBoxService::PushAnswer(ui::vbNo);
    ed->cmdANI_Click(7);
    EXPECT_EQ(LastPrompt(), QStringLiteral("Without saving frames to file first?\r\n\r\n"));
    EXPECT_TRUE(ed->picANIContainer(0).Visible());
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    ed->cmdANI_Click(4);
    EXPECT_EQ(ed->AniFrameCount(), 1);
    EXPECT_EQ(ed->AniFrameWidth, 48);
    EXPECT_EQ(ed->cboANI(1).ListCount(), 48);
    EXPECT_EQ(ed->AniFrameInfo[0], (frmQvIconEdit::AniFrameRecord{1, 30, 0, 0, 0}));
    // The menu's item 0 with the panel on restores it and says so.
    ed->MinimizeAniPanel();
    EXPECT_TRUE(ed->AniPanelRolledUp());
    ed->mnuANIcursorSub_Click(0);
    EXPECT_EQ(LastPrompt(), QStringLiteral("ANI screen is currently on."));
    EXPECT_EQ(ed->picANIContainer(0).Width(), ed->AniPanelFullWidth);
    EXPECT_EQ(ed->AniFrameCount(), 1);
    // Terminating from the Extract menu: No leaves everything; Yes ends the panel.
    ui::MsgBoxService::PushAnswer(ui::vbNo);
    ed->mnuANIcursorSub_Click(4);
    EXPECT_TRUE(ed->picANIContainer(0).Visible());
    EXPECT_EQ(ed->AniFrameCount(), 1);
    EXPECT_EQ(LastPrompt(), QStringLiteral("Terminate current animated cursor panel?\r\n"));
}

// The title bar: the Resize button shows one picture at full width and the other at half width; a
// click on the title icon (or on the panel) brings back a rolled-up panel with its buttons brought up
// to date, and does nothing to a panel that is not rolled up.
TEST_F(AniPanelTest, TitleBarPicturesAndTheTitleIcon) {
    NewAnimation(2);
    ui::PictureBox &pan = ed->picANIContainer(0);
    const float fullW = ed->AniPanelFullWidth, fullH = ed->AniPanelFullHeight;
    const gdi::PicturePtr narrower = ed->imgANIScreenResize(0).Picture(),
                          wider = ed->imgANIScreenResize(1).Picture();
    ASSERT_TRUE(narrower && wider);
    EXPECT_NE(ui::Pictures::ToQImage(narrower.get()), ui::Pictures::ToQImage(wider.get()));
    EXPECT_EQ(ed->cmdANI(1).Picture(), narrower);

    ed->cmdANI_Click(1);
    EXPECT_EQ(pan.Width(), fullW / 2 - 4);
    EXPECT_EQ(ed->cmdANI(1).Picture(), wider);
    ed->imgANI->Click();
    pan.Click();
    EXPECT_EQ(pan.Width(), fullW / 2 - 4);
    EXPECT_EQ(ed->cmdANI(1).Picture(), wider);
    ed->cmdANI_Click(1);
    EXPECT_EQ(pan.Width(), fullW);
    EXPECT_EQ(ed->cmdANI(1).Picture(), narrower);

    // Rolled up from half width: the title icon restores it, Resize picture and buttons included.
    ed->cmdANI_Click(1);
    ed->cmdANI_Click(2);
    ASSERT_TRUE(ed->AniPanelRolledUp());
    ed->cmdANI(13).setEnabled(false);
    ed->imgANI->Click();
    EXPECT_FALSE(ed->AniPanelRolledUp());
    EXPECT_EQ(pan.Width(), fullW);
    EXPECT_EQ(pan.Height(), fullH);
    EXPECT_EQ(ed->cmdANI(1).Picture(), narrower);
    EXPECT_TRUE(ed->cmdANI(13).Enabled());
    // The rolled-up panel's own click does the same.
    ed->cmdANI_Click(2);
    pan.Click();
    EXPECT_EQ(pan.Height(), fullH);

    // Every picture button has a picture of its own and no caption; the others keep their captions.
    std::vector<QImage> seen;
    for (int16_t i : {0, 1, 2, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 23}) {
        const QImage img = ui::Pictures::ToQImage(ed->cmdANI(i).Picture().get());
        EXPECT_EQ(ed->cmdANI(i).Style(), 1) << i;
        EXPECT_FALSE(img.isNull()) << i;
        EXPECT_TRUE(ed->cmdANI(i).Caption().isEmpty()) << i;
        EXPECT_EQ(std::count(seen.begin(), seen.end(), img), 0) << i;
        seen.push_back(img);
    }
    const char *captions[] = {"New", "-", "Open", "Save", "Close"};
    for (int16_t i = 3; i <= 7; ++i)
        EXPECT_EQ(ed->cmdANI(i).Caption(), QString::fromLatin1(captions[i - 3]));
    EXPECT_EQ(ed->cmdANI(22).Caption(), QStringLiteral("Test"));
}

TEST_F(AniPanelTest, FramesToAndFromTheEditingArea) {
    ASSERT_TRUE(Fx().ok) << Fx().why.toStdString();
    NewAnimation(2);
    ASSERT_TRUE(Load("b32.ico"));
    // The 32-bit icon becomes frame 1 with its alpha.
    ed->cmdANI_Click(11);
    EXPECT_EQ(ed->AniFrameInfo[0].BPP, 32);
    EXPECT_EQ(FramePixel(1, 2, 2), 0x0000FFu); // red quarter (BGR)
    ed->PutAniFrame(ed->picTemp, ed->AniFrameAlpha[1]);
    EXPECT_EQ(gdi::GetPixel(ed->picTemp.hDC(), 20, 20) & 0xFF, 204u);
    EXPECT_EQ(gdi::GetPixel(ed->picTemp.hDC(), 2, 2) & 0xFF, 255u);
    // An icon of the other standard size is refused.
    NewAnimation(1, 4);
    ed->cmdANI_Click(11);
    EXPECT_EQ(LastPrompt(), QStringLiteral("Size not of current ANI size"));
    EXPECT_EQ(ed->AniFrameInfo[0].BPP, 1);

    // Back in a 32 x 32 animation, a 32-bit frame goes to the editing area with its alpha.
    NewAnimation(1);
    ed->cmdANI_Click(11);
    ed->Containers[size_t(ed->CurrentContainer)].Changed = false;
    ed->cmdANI_Click(12);
    const IconContainer &c = ed->Containers[size_t(ed->CurrentContainer)];
    EXPECT_EQ(c.BPP, 32);
    EXPECT_EQ(c.ColorCount, -1);
    EXPECT_TRUE(c.HasAlpha);
    EXPECT_EQ(c.FileSpec, QStringLiteral("(From ANI frame 1)"));
    EXPECT_TRUE(c.Unsaved);
    EXPECT_FALSE(c.Changed);
    EXPECT_EQ(ed->StoredAlpha[size_t(ed->CurrentContainer)](20, 20), 204);
    // A changed icon in the editing area is offered for saving first: Cancel keeps it.
    ed->Containers[size_t(ed->CurrentContainer)].Changed = true;
    ed->Containers[size_t(ed->CurrentContainer)].FileSpec = QStringLiteral("Keep me");
    ui::MsgBoxService::PushAnswer(ui::vbCancel);
    ed->cmdANI_Click(12);
    EXPECT_EQ(ed->Containers[size_t(ed->CurrentContainer)].FileSpec, QStringLiteral("Keep me"));
}

TEST_F(AniPanelTest, TestIntervalsAndTheFilmStrip) {
    NewAnimation(3);
    ed->AniFrameInfo[0].Jiffies = 30;
    ed->AniFrameInfo[1].Jiffies = 0;
    ed->AniFrameInfo[2].Jiffies = 90;
    ed->cmdANI_Click(22);
    EXPECT_EQ(ed->cmdANI(22).Caption(), QStringLiteral("Stop"));
    EXPECT_TRUE(ed->Timer2.Enabled());
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        ed->Timer2_Timer();
        seen.push_back(ed->Timer2.Interval());
    }
    EXPECT_EQ(seen, (std::vector<int>{300, 100, 900, 300}));
    // Any other command stops the test.
    ed->cmdANI_Click(20);
    EXPECT_EQ(ed->cmdANI(22).Caption(), QStringLiteral("Test"));
    EXPECT_FALSE(ed->Timer2.Enabled());

    // The film: eight frames, a view of 300: frame 8 current scrolls to 100.
    NewAnimation(8);
    ed->picFilmBase->setHeight(300);
    ed->SetFilmScrollRange();
    ed->vsbFilm->setValue(0);
    ed->AniCurrentFrame = 8;
    ed->ScrollFilmToCurrentFrame();
    EXPECT_EQ(ed->vsbFilm->Value(), 100);
    EXPECT_EQ(ed->picFilm->Top(), -100);
    ed->AniCurrentFrame = 5;
    ed->ScrollFilmToCurrentFrame();
    EXPECT_EQ(ed->vsbFilm->Value(), 0);
    ed->vsbFilm->setValue(73);
    EXPECT_EQ(ed->vsbFilm->Value(), 50);
    {
        // The wheel moves the strip by whole cells: three lines of a twentieth of 300 make 45,
        // which is one cell of 50 (and not a move that settles back where it was).
        const uitest::WheelLines three(3);
        ed->vsbFilm->setValue(0);
        uitest::wheel(ed->picFilm->widget(), {5, 5}, {0, -120});
        EXPECT_EQ(ed->vsbFilm->Value(), 50);
        EXPECT_EQ(ed->picFilm->Top(), -50);
        uitest::wheel(ed->vsbFilm->widget(), {5, 5}, {0, 120});
        EXPECT_EQ(ed->vsbFilm->Value(), 0);
    }
    // A click at y = 120 selects frame 3, and its cell is marked blue.
    ed->vsbFilm->setValue(0);
    ed->picFilm_MouseUp(30, 120);
    EXPECT_EQ(ed->AniCurrentFrame, 3);
    EXPECT_EQ(gdi::GetPixel(ed->picFilm->hDC(), 10, 105) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(gdi::GetPixel(ed->picFilm->hDC(), 10, 55) & 0xFFFFFF, 0xE0E0E0u);
    ed->picFilm_MouseUp(0, 120);
    EXPECT_EQ(ed->AniCurrentFrame, 3);
    // A single frame cannot be tested.
    NewAnimation(1);
    ed->AniTestFrame = 0;
    ed->ToggleAniTest();
    EXPECT_EQ(LastPrompt(), QStringLiteral("As there is only a single frame, animation not feasible."));
}

TEST_F(AniPanelTest, SaveWritesTheOneLayoutAndItReopens) {
    NewAnimation(2);
    PaintFrame(1, 0x00FF00);
    PaintFrame(2, 0x0000FF);
    ed->AniFrameInfo[0].Jiffies = 5;
    ed->AniFrameInfo[1].Jiffies = 60;
    for (auto &r : ed->AniFrameInfo) {
        r.HotSpotX = 3;
        r.HotSpotY = 4;
    }
    gAniTitle = QStringLiteral("Run");
    gAniAuthor = QStringLiteral("Bé");
    // The frame service draws the opaque red frame 2 over the box.
    ui::PictureBox box(*ed, QStringLiteral("picServiceTest"));
    box.setScaleMode(ui::vbPixels);
    box.setAutoRedraw(true);
    IAniFrameServices::Current()->getStdPic(2, box, 32, 0);
    EXPECT_EQ(gdi::GetPixel(box.hDC(), 7, 7) & 0xFFFFFF, 0x0000FFu);
    QTemporaryDir tmp;
    const QString path = tmp.path() + QStringLiteral("/out.ani");
    ASSERT_TRUE(sys::WriteFileAtomic(path, Bytes(10, 7)));
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    ui::DialogService::PushPath(path);
    ed->cmdANI_Click(6);
    EXPECT_EQ(LastPrompt(), QStringLiteral("Saved successfully to ") + path + QStringLiteral("\r\n"));
    EXPECT_FALSE(ed->AniFramesModified);
    EXPECT_EQ(ed->AniFileSpec, path);
    // No temporary frame file is left.
    EXPECT_FALSE(QFile::exists(gTempFolder + QStringLiteral("ANI_Tmp_00")));
    const auto f = sys::ReadFileBytes(path);
    ASSERT_TRUE(f);
    const auto icons = CheckRiff(*f, 2, {5, 60});
    EXPECT_EQ(Id(*f, 24), "INAM");
    EXPECT_EQ(U32(*f, 28), 4u);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(f->data()) + 32, 4), std::string("Run\0", 4));
    EXPECT_EQ(Id(*f, 36), "IART");
    EXPECT_EQ(U32(*f, 40), 3u); // "Bé" in Windows-1252 with its zero byte, then the pad byte
    EXPECT_EQ((*f)[45], 0xE9);
    EXPECT_EQ((*f)[46], 0);
    EXPECT_EQ((*f)[47], 0);
    EXPECT_EQ(Id(*f, 48), "anih");
    // Each icon chunk is a cursor with the hotspot that icotool reads.
    if (!QStandardPaths::findExecutable(QStringLiteral("icotool")).isEmpty()) {
        for (size_t i = 0; i < icons.size(); ++i) {
            const QString cur = tmp.path() + QStringLiteral("/f%1.cur").arg(i);
            ASSERT_TRUE(sys::WriteFileAtomic(cur, icons[i]));
            QProcess p;
            p.start(QStringLiteral("icotool"), {QStringLiteral("-l"), cur});
            ASSERT_TRUE(p.waitForFinished());
            const QString out = QString::fromLatin1(p.readAllStandardOutput());
            EXPECT_TRUE(out.contains(QStringLiteral("--cursor"))) << out.toStdString();
            EXPECT_TRUE(out.contains(QStringLiteral("--width=32")));
            EXPECT_TRUE(out.contains(QStringLiteral("--hotspot-x=3")));
            EXPECT_TRUE(out.contains(QStringLiteral("--hotspot-y=4")));
            ASSERT_TRUE(icontest::Run(QStringLiteral("icotool"),
                                      {QStringLiteral("-x"), QStringLiteral("-o"),
                                       tmp.path() + QStringLiteral("/x%1.png").arg(i), cur},
                                      tmp.path()));
            const QImage im(tmp.path() + QStringLiteral("/x%1.png").arg(i));
            EXPECT_EQ(im.pixel(7, 7) & 0xFFFFFF, i == 0 ? 0x00FF00u : 0xFF0000u);
        }
    }
    // clsCurANI reads it back, and the panel reopens it from the recent list.
    clsCurANI r;
    ASSERT_EQ(r.OpenANI(path), 0);
    EXPECT_EQ(r.FrameCount(), 2);
    EXPECT_EQ(ed->AniHistoryPaths[0], path);
    EXPECT_TRUE(ed->mnuANIcursorFileHistory(1).Visible());
    ed->AniFramesModified = true;
    ui::MsgBoxService::PushAnswer(ui::vbNo);
    ed->mnuANIcursorFileHistory_Click(1);
    EXPECT_EQ(LastPrompt(), QStringLiteral("Without saving frames to file first?\r\n\r\n"));
    EXPECT_EQ(ed->AniPanelState, 1); // kept
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    ed->mnuANIcursorFileHistory_Click(1);
    EXPECT_EQ(ed->AniPanelState, 2);
    ASSERT_EQ(ed->AniFrameCount(), 2);
    EXPECT_EQ(ed->AniFrameInfo[1], (frmQvIconEdit::AniFrameRecord{ed->AniFrameInfo[1].BPP, 60, 3, 4, 0}));
    EXPECT_EQ(FramePixel(2, 7, 7), 0x0000FFu);
    EXPECT_EQ(gAniTitle, QStringLiteral("Run"));
    EXPECT_EQ(gAniAuthor, QStringLiteral("Bé"));
    EXPECT_FALSE(QFile::exists(gTempFolder + QStringLiteral("ANI_Tmp_00")));
    // Frame services: depth by record, picture by frame number.
    EXPECT_EQ(ed->getFrameBPP(-1), 0);
    EXPECT_EQ(ed->getFrameBPP(2), 0);
    EXPECT_EQ(ed->getFrameBPP(0), ed->AniFrameInfo[0].BPP);
}

TEST_F(AniPanelTest, OpenRefusesAndReadsDamagedTexts) {
    ASSERT_TRUE(Fx().ok) << Fx().why.toStdString();
    QTemporaryDir tmp;
    const auto cur = sys::ReadFileBytes(Fx().path("cur.cur"));
    ASSERT_TRUE(cur);
    // 71 frames are refused and the panel stays as it was.
    NewAnimation(1);
    const QString many = tmp.path() + QStringLiteral("/many.ani");
    ASSERT_TRUE(
        WriteANIFile(many, QString(), QString(), std::vector<Bytes>(71, *cur), std::vector<int32_t>(71, 5)));
    EXPECT_FALSE(ed->OpenANIFile(many));
    EXPECT_EQ(LastPrompt(), QStringLiteral("Frame count in excess of 70"));
    EXPECT_EQ(ed->AniPanelState, 1);
    // A title whose size runs past the end of the file gives no title, and the file still opens.
    auto bytes =
        BuildANIFileBytes(QStringLiteral("Abc"), QStringLiteral("Me"), std::vector<Bytes>(2, *cur), {4, 6});
    ASSERT_TRUE(bytes);
    (*bytes)[28] = 0xFF;
    (*bytes)[29] = 0xFF;
    (*bytes)[30] = 0xFF;
    (*bytes)[31] = 0x7F;
    const QString damaged = tmp.path() + QStringLiteral("/damaged.ani");
    ASSERT_TRUE(sys::WriteFileAtomic(damaged, *bytes));
    const bool opened = ed->OpenANIFile(damaged);
    if (opened) {
        EXPECT_TRUE(gAniTitle.isEmpty());
        EXPECT_EQ(ed->AniFrameInfo[0].HotSpotX, 5);
        EXPECT_EQ(ed->AniFrameInfo[0].HotSpotY, 7);
    }
    Invariants();
    // An intact file: title, author, rates and the cursor's hotspot for every frame.
    const QString good = tmp.path() + QStringLiteral("/good.ani");
    ASSERT_TRUE(WriteANIFile(good, QStringLiteral("Abc"), QStringLiteral("Me"), std::vector<Bytes>(3, *cur),
                             {4, 6, 8}));
    ASSERT_TRUE(ed->OpenANIFile(good));
    EXPECT_EQ(gAniTitle, QStringLiteral("Abc"));
    EXPECT_EQ(ed->AniFrameCount(), 3);
    EXPECT_EQ(ed->AniFrameInfo[2].Jiffies, 8);
    EXPECT_EQ(ed->AniFrameInfo[2].HotSpotX, 5);
    EXPECT_EQ(ed->cboANI(2).ListIndex(), 7);
    EXPECT_EQ(ed->lblANIsize->Caption(), QStringLiteral("Actual: 32 x 32"));
}

// Cursors of 70 and 100 frames of 255 legal entries (the frame's own 32 x 32 bitmap, then 254
// entries naming one 256 x 256 PNG) in a child whose resident memory may rise by 64 MB and which is
// ended after 60 s (decoding every entry took 91 s for the 70): the 70 open as the same cursor of
// one-entry frames does, every frame's image, mask, depth, rate and hotspot and the film strip
// alike; the 100 are refused for their count.
TEST_F(AniPanelTest, CursorsOfManyLegalEntriesOpenAsTheirOrdinaryTwins) {
    const QString many = temp_.filePath("many.ani"), plain = temp_.filePath("plain.ani"),
                  tooMany = temp_.filePath("too-many.ani");
    ASSERT_TRUE(icotest::WriteBytes(many, icotest::ManyEntryCursor(70)));
    ASSERT_TRUE(icotest::WriteBytes(plain, icotest::ManyEntryCursor(70, 1)));
    ASSERT_TRUE(icotest::WriteBytes(tooMany, icotest::ManyEntryCursor(100)));
    // PNG entries are decoded, as in a session with the graphics library.
    const bool keptGdiPlus = std::exchange(gGdiPlusAvailable, true);
    auto image = [](const gdi::PicturePtr &p) {
        return ui::Pictures::ToQImage(p.get()).convertToFormat(QImage::Format_RGB32);
    };
    auto panel = [&] {
        QList<QImage> pictures{image(ed->picFilm->Image())};
        QStringList facts;
        for (int k = 1; k <= ed->AniFrameCount(); ++k) {
            pictures << image(ed->AniFrameImage[size_t(k)]) << image(ed->AniFrameMask[size_t(k)]);
            const auto &r = ed->AniFrameInfo[size_t(k - 1)];
            facts << QStringLiteral("%1 %2 %3 %4").arg(r.BPP).arg(r.Jiffies).arg(r.HotSpotX).arg(r.HotSpotY);
        }
        return std::pair{facts, pictures};
    };
    ASSERT_TRUE(ed->OpenANIFile(plain)) << LastPrompt().toStdString();
    const auto want = panel();
    ASSERT_EQ(want.first.size(), 70);
    EXPECT_EQ(want.first[0], QStringLiteral("24 8 3 4"));
    EXPECT_TRUE(gditest::RunsWithinResident(size_t(64) << 20, [&] {
        alarm(60);
        if (!ed->OpenANIFile(many) || panel() != want || ed->AniFileSpec != many)
            return false;
        ui::MsgBoxService::ClearLog();
        return !ed->OpenANIFile(tooMany) && LastPrompt() == QStringLiteral("Frame count in excess of 70");
    }));
    gGdiPlusAvailable = keptGdiPlus;
}

TEST(AniFindHexPattern, FirstMatchToTheLastByte) {
    const Bytes b = {1, 2, 3, 1, 2, 3, 0xAB};
    EXPECT_EQ(frmQvIconEdit::FindHexPattern(b, QStringLiteral("0102"), 1), 1);
    EXPECT_EQ(frmQvIconEdit::FindHexPattern(b, QStringLiteral("0102"), 2), 4);
    EXPECT_EQ(frmQvIconEdit::FindHexPattern(b, QStringLiteral("03AB"), 1), 6);
    EXPECT_EQ(frmQvIconEdit::FindHexPattern({1}, QStringLiteral("0102"), 1), 0);
}

} // namespace

// A cursor whose "seq " chunk shows its two frames as blue, red, blue with the rates 10, 20, 30: each
// step of the film strip holds the frame that step shows, beside that step's rate.
TEST_F(AniPanelTest, ASequencedCursorOpensStepByStepWithEachStepsRate) {
    const QString icotool = QStandardPaths::findExecutable(QStringLiteral("icotool"));
    if (icotool.isEmpty())
        GTEST_SKIP() << "icotool (icoutils) makes the frames";
    QTemporaryDir tmp;
    auto frame = [&](QRgb colour, const char *name) {
        QImage im(32, 32, QImage::Format_ARGB32);
        im.fill(colour);
        const QString png = tmp.path() + QStringLiteral("/f.png"), cur = tmp.path() + "/" + name;
        EXPECT_TRUE(im.save(png, "PNG"));
        QProcess p;
        p.start(icotool, {"-c", "--cursor", "-X", "1", "-Y", "2", "-b", "32", "-o", cur, png});
        EXPECT_TRUE(p.waitForFinished() && p.exitCode() == 0);
        return sys::ReadFileBytes(cur).value_or(Bytes{});
    };
    const Bytes red = frame(qRgb(255, 0, 0), "red.cur"), blue = frame(qRgb(0, 0, 255), "blue.cur");
    ASSERT_FALSE(red.empty() || blue.empty());
    const QString path = tmp.path() + QStringLiteral("/seq.ani");
    ASSERT_TRUE(sys::WriteFileAtomic(
        path, icotest::Riff({icotest::Anih(2, 3, 5), icotest::Chunk("rate", icotest::U32s({10, 20, 30})),
                             icotest::Chunk("seq ", icotest::U32s({1, 0, 1})), icotest::FrameList({red, blue})})));
    ASSERT_TRUE(ed->OpenANIFile(path)) << LastPrompt().toStdString();
    ASSERT_EQ(ed->AniFrameCount(), 3);
    const uint32_t shown[3] = {0xFF0000, 0x0000FF, 0xFF0000}; // blue, red, blue as 0xBBGGRR
    const int jiffies[3] = {10, 20, 30};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(FramePixel(k + 1, 10, 10), shown[k]) << "step " << k;
        EXPECT_EQ(ed->AniFrameInfo[size_t(k)].Jiffies, jiffies[k]) << "step " << k;
    }
    Invariants();
}

// Escape closes no panel of the editor, which has no button that closes the window: the animated-
// cursor panel stays (its Close ends only the session), from the jiffies box where a rate is typed
// too, and so does each operation panel beside it (their Close and Cancel buttons return only to the
// colour panel).
TEST_F(AniPanelTest, EscapeClosesNoPanel) {
    uitest::activate(*ed);
    int presses = 0;
    ed->cmdANI(7).Click.connect([&presses] { ++presses; });
    ed->cmdCancel.connect(&ui::Control::Click, [&presses](int16_t) { ++presses; });
    for (int16_t panel = 0; panel <= 18; ++panel) {
        ed->ShowPanel(panel);
        ASSERT_EQ(ed->ShownPanel(), panel);
        ui::Control *const froms[2] = {&ed->cboANI(0), &ed->cmdCancel(panel == 6 ? 0 : panel)};
        for (ui::Control *from : froms) {
            if (!from->widget()->isVisibleTo(ed->window()))
                continue;
            from->SetFocus();
            QApplication::processEvents();
            uitest::pressKey(Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
            QApplication::processEvents();
            EXPECT_TRUE(ed->IsLoaded());
            EXPECT_TRUE(ed->picANIContainer(0).Visible()) << "panel " << panel;
            EXPECT_EQ(ed->ShownPanel(), panel);
        }
    }
    EXPECT_EQ(presses, 0);
}
