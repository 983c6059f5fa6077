// The icon editor's services to the animated-cursor windows: doLoadIcon2 into the caller's objects,
// the group chooser of an animation with several cursor groups (a stand-in answering as the
// multi-image window does in its group mode), the properties window drawing the panel's frames
// through the editor, and the panel's printed title.
#include "icon/editor/frmQvIconEdit_testkit.h"

#include "app/WindowRegistry.h"
#include "app/basQvMainProState.h"
#include "codecs/icons/AniWriter.h"
#include "core/basGlobals.h"
#include "icon/anicursor/frmQvIconAniInfo.h"
#include "platform/sys/FileIO.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/forms/Forms.h"

#include <cstdlib>

using namespace icontest;

namespace {

using Bytes = std::vector<uint8_t>;

uint32_t DibPx(clsDIB &d, int x, int y) {
    return gdi::GetPixel(d.DIBhDC(), x, y) & 0xFFFFFF;
}
bool Near(uint32_t a, uint32_t b) {
    for (int s = 0; s < 24; s += 8)
        if (std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)) > 2)
            return false;
    return true;
}

// The group chooser: records how it was asked and answers with `answer` ("" = cancelled).
class StandInGroupChooser : public ui::Form {
public:
    StandInGroupChooser() : Form(QStringLiteral("frmQvIconMulti")) {}
    void Form_Activate() override {
        mode = gIconDialogMode;
        count = gDialogString;
        file = gFileToOpen;
        gDialogString = answer;
        Unload();
    }
    static inline QString answer, count, file;
    static inline int16_t mode = -1;
};

class AniServicesTest : public IconEditTest {
protected:
    void SetUp() override {
        IconEditTest::SetUp();
        gTempFolder = temp_.path() + QStringLiteral("/");
        ui::MsgBoxService::Reset();
        ui::MsgBoxService::setScripted(true);
    }
    void TearDown() override {
        ui::Forms::clearModalDriver();
        IconEditTest::TearDown();
    }
    // A cursor made by icotool from fixture pictures (all images of one file, in order).
    Bytes MakeCursor(const QString &name, const QStringList &pictures, const char *bits = nullptr) {
        QStringList args{QStringLiteral("-c"), QStringLiteral("--cursor"), QStringLiteral("-X"),
                         QStringLiteral("5"),  QStringLiteral("-Y"),       QStringLiteral("7")};
        if (bits)
            args << QStringLiteral("-b") << QString::fromLatin1(bits);
        args << QStringLiteral("-o") << temp_.path() + QLatin1Char('/') + name;
        for (const QString &p : pictures)
            args << Fx().path(p.toLatin1().constData());
        EXPECT_TRUE(icontest::Run(QStringLiteral("icotool"), args, temp_.path()));
        const auto b = sys::ReadFileBytes(temp_.path() + QLatin1Char('/') + name);
        return b ? *b : Bytes{};
    }
    QTemporaryDir temp_;
};

TEST_F(AniServicesTest, DoLoadIcon2DrawsTheFirstImageIntoTheCallersObjects) {
    REQUIRE_FIXTURES();
    struct Case {
        const char *file;
        int16_t type;
        bool png, forceNoAlpha;
        int32_t result, w, h;
        int x, y;
        uint32_t colour; // expected at (x, y), 0x00BBGGRR
    };
    const Case cases[] = {
        {"b32.x.png", 1, true, false, -1, 5, 5, 0, 0, 0},          // not an icon: the DIB is untouched
        {"multi.ico", 1, false, false, 0, 16, 16, 2, 2, 0x0000FF}, // image 0 of three, 16 x 16
        {"b24.ico", 1, false, false, 0, 32, 32, 20, 4, 0x00FF00},
        // Alpha 204 over white with the alpha effects, the plain colour without them.
        {"b32.ico", 1, false, false, 0, 32, 32, 18, 18, 0x33FFFF},
        {"b32.ico", 1, false, true, 0, 32, 32, 18, 18, 0x00FFFF},
        {"b32.ico", 1, false, false, 0, 32, 32, 28, 28, 0xFFFFFF},
        {"cur.cur", 2, false, false, 0, 32, 32, 2, 2, 0x0000FF},
        {"b24.ico", 2, false, false, -1, 5, 5, 0, 0, 0},    // an icon file is no cursor
        {"png256.ico", 1, false, false, -1, 5, 5, 0, 0, 0}, // a PNG image where PNG is not accepted
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.file) + " type " + std::to_string(c.type));
        clsICO ico;
        clsDIB dib;
        ASSERT_TRUE(dib.CreateBlankDIB(5, 5, 32, 0x123456));
        const int32_t r =
            frmQvIconEdit::doLoadIcon2(ico, Fx().path(c.file), dib, c.type, c.png, false, c.forceNoAlpha);
        EXPECT_EQ(r, c.result);
        EXPECT_EQ(dib.DIBWidth(), c.w);
        EXPECT_EQ(dib.DIBHeight(), c.h);
        EXPECT_EQ(dib.DIBbpp(), 32);
        if (r == 0) {
            EXPECT_TRUE(Near(DibPx(dib, c.x, c.y), c.colour)) << std::hex << DibPx(dib, c.x, c.y);
            EXPECT_GE(ico.IconCount(), 1);
        } else {
            EXPECT_EQ(DibPx(dib, 1, 1), 0x123456u);
        }
    }
    // The editor's own state is not touched.
    EXPECT_FALSE(ed->Containers[0].Occupied);
}

TEST_F(AniServicesTest, SeveralCursorGroupsAskTheGroupChooser) {
    REQUIRE_FIXTURES();
    WindowRegistry::setFormFactory(QStringLiteral("frmQvIconMulti"),
                                   [] { return std::make_unique<StandInGroupChooser>(); });
    const Bytes two =
        MakeCursor(QStringLiteral("two.cur"), {QStringLiteral("pb.png"), QStringLiteral("p48.png")});
    ASSERT_FALSE(two.empty());
    const QString path = temp_.path() + QStringLiteral("/groups.ani");
    ASSERT_TRUE(WriteANIFile(path, QStringLiteral("G"), QString(), {two, two, two}, {4, 5, 6}));
    ed->mnuANIcursorSub_Click(0);
    // Cancelled, a group past the groups, a size no frame may have: false, no message, no panel change.
    for (const char *answer : {"", "2/48/48", "1/16/16"}) {
        SCOPED_TRACE(answer);
        StandInGroupChooser::answer = QString::fromLatin1(answer);
        StandInGroupChooser::mode = -1;
        ui::MsgBoxService::ClearLog();
        EXPECT_FALSE(ed->OpenANIFile(path));
        EXPECT_EQ(StandInGroupChooser::mode, 5);
        EXPECT_EQ(StandInGroupChooser::count, QStringLiteral("2"));
        EXPECT_EQ(StandInGroupChooser::file, path);
        EXPECT_TRUE(ui::MsgBoxService::Prompts().isEmpty());
        EXPECT_EQ(ed->AniFrameCount(), 0);
    }
    // Group 2 (index 1): the animation of 48 x 48 frames.
    StandInGroupChooser::answer = QStringLiteral("1/48/48");
    ASSERT_TRUE(ed->OpenANIFile(path));
    EXPECT_EQ(ed->AniFrameCount(), 3);
    EXPECT_EQ(ed->AniFrameWidth, 48);
    EXPECT_EQ(ed->AniFrameHeight, 48);
    EXPECT_EQ(ed->AniGroupCount, 2);
    EXPECT_EQ(ed->AniFrameInfo[2].Jiffies, 6);
}

TEST_F(AniServicesTest, ThePropertiesWindowDrawsThePanelsFramesThroughTheEditor) {
    REQUIRE_FIXTURES();
    const auto first = sys::ReadFileBytes(Fx().path("cur.cur"));
    ASSERT_TRUE(first);
    const Bytes second = MakeCursor(QStringLiteral("b24.cur"), {QStringLiteral("pb.png")}, "24");
    ASSERT_FALSE(second.empty());
    const QString path = temp_.path() + QStringLiteral("/props.ani");
    ASSERT_TRUE(WriteANIFile(path, QStringLiteral("Walk"), QStringLiteral("Me"), {*first, second}, {5, 9}));
    ed->mnuANIcursorSub_Click(0);
    ASSERT_TRUE(ed->OpenANIFile(path));
    ed->AniCurrentFrame = 1;
    // The editor is the frame provider the window reaches.
    ASSERT_EQ(IAniFrameServices::Current() != nullptr, true);
    QString remark, size, bpp1, bpp2, title;
    QStringList lines;
    uint32_t opaque = 0, translucent = 0, back = 0;
    ui::Forms::setModalDriver([&](ui::Form &f) {
        auto *w = dynamic_cast<frmQvIconAniInfo *>(&f);
        ASSERT_NE(w, nullptr);
        remark = w->lblCursorCount->Caption();
        for (int i = 0; i < w->lisJiffies->ListCount(); ++i)
            lines << w->lisJiffies->List(i);
        size = w->lblInfo(0).Caption();
        title = w->txbINAM->Text();
        w->lisJiffies->setListIndex(1);
        bpp2 = w->lblInfo(1).Caption();
        opaque = Px(*w->PicIcon, 20, 20);
        w->lisJiffies->setListIndex(0);
        bpp1 = w->lblInfo(1).Caption();
        translucent = Px(*w->PicIcon, 20, 20);
        back = uint32_t(w->PicIcon->BackColor()) & 0xFFFFFF;
        w->txbINAM->setText(QStringLiteral("  Run  "));
        w->cmdOK_Click();
    });
    ed->cmdANI_Click(23);
    EXPECT_EQ(remark, QStringLiteral("Remarks: No. of animated cursor groups:   1"));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1], QStringLiteral("2       Jiffies:  9         Hot spot:   [5, 7]"));
    EXPECT_EQ(size, QStringLiteral("32 x 32"));
    EXPECT_EQ(title, QStringLiteral("Walk"));
    EXPECT_EQ(bpp1, QStringLiteral("BPP:  32"));
    EXPECT_EQ(bpp2, QStringLiteral("BPP:  24"));
    // Frame 2's opaque yellow square; frame 1's is alpha 204 over the box's back colour.
    EXPECT_EQ(opaque, 0x00FFFFu);
    auto over = [&](int fg, int shift) {
        return uint32_t((fg * 204 + int((back >> shift) & 0xFF) * 51) / 255) << shift;
    };
    EXPECT_TRUE(Near(translucent, over(255, 0) | over(255, 8) | over(0, 16)))
        << std::hex << translucent << " over " << back;
    EXPECT_EQ(gAniTitle, QStringLiteral("Run"));
}

TEST_F(AniServicesTest, FilesOfTheOlderLayoutWithABlankInTheirTextsStillOpen) {
    // Earlier versions wrote a text of even length with a blank, inside its chunk: "Walk \0" of
    // size 6 and "Me \0" of size 4 where "Walk\0" of size 5 and "Me\0" of size 3 stand now, each
    // with its pad byte after it.
    REQUIRE_FIXTURES();
    const auto frame = sys::ReadFileBytes(Fx().path("cur.cur"));
    ASSERT_TRUE(frame);
    auto bytes = BuildANIFileBytes(QStringLiteral("Walk"), QStringLiteral("Me"), {*frame, *frame}, {5, 9});
    ASSERT_TRUE(bytes);
    Bytes &b = *bytes;
    ASSERT_EQ(std::string(reinterpret_cast<const char *>(b.data()) + 24, 14),
              std::string("INAM\5\0\0\0Walk\0\0", 14));
    ASSERT_EQ(std::string(reinterpret_cast<const char *>(b.data()) + 38, 12),
              std::string("IART\3\0\0\0Me\0\0", 12));
    b[28] = 6, b[36] = ' ';
    b[42] = 4, b[48] = ' ';
    const QString path = temp_.path() + QStringLiteral("/old.ani");
    ASSERT_TRUE(sys::WriteFileAtomic(path, b));
    ed->mnuANIcursorSub_Click(0);
    ASSERT_TRUE(ed->OpenANIFile(path));
    ASSERT_EQ(ed->AniFrameCount(), 2);
    EXPECT_EQ(ed->AniFrameInfo[0].Jiffies, 5);
    EXPECT_EQ(ed->AniFrameInfo[1].Jiffies, 9);
    EXPECT_EQ(gAniTitle, QStringLiteral("Walk "));
    EXPECT_EQ(gAniAuthor, QStringLiteral("Me "));
}

TEST_F(AniServicesTest, ThePanelPrintsItsTitleAtFirstActivation) {
    ui::PictureBox &pan = ed->picANIContainer(0);
    auto count = [&](int &inside, int &outside) {
        inside = outside = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 200; ++x) {
                const bool w = (gdi::GetPixel(pan.hDC(), x, y) & 0xFFFFFF) == 0xFFFFFF;
                (x >= 15 && x < 160 && y >= 3 && y < 18 ? inside : outside) += w;
            }
    };
    int white = 0, elsewhere = 0;
    count(white, elsewhere);
    EXPECT_GT(white, 40);
    EXPECT_EQ(elsewhere, 0);
    EXPECT_EQ(gdi::GetPixel(pan.hDC(), 5, 30) & 0xFFFFFF, 0x804000u);
    // The title is part of the panel's picture: clearing the surface brings it back.
    pan.Cls();
    int again = 0;
    count(again, elsewhere);
    EXPECT_EQ(again, white);
    // Opening the panel from the ANIcursor menu shows it with its title.
    ASSERT_TRUE(Load("b24.ico"));
    ed->ChoosePaletteForIcon();
    ed->mnuANIcursorSub_Click(0);
    ASSERT_TRUE(pan.Visible());
    count(again, elsewhere);
    EXPECT_EQ(again, white);
}

} // namespace
