// The single-line text window over a stand-in document, with the font shipped beside the tests:
// its remembered settings at load, each write style's pixels and mask, the white replacements,
// the pads, trims, margin and angle, the messages, the colour checks, the samples, the hand-over
// to the three openers with and without the frame, Cancel and the close box.
#include "dialogs/dialogs_testkit.h"
#include "dialogs/text/ITextHandOver.h"
#include "dialogs/text/frmQvTextPro.h"
#include "dialogs/text/text_testkit.h"

#include "platform/ui/Constants.h"
#include "platform/ui/dialogs/CommonDialogs.h"

#include <QProcess>

#include <map>
#include <set>

namespace {

using texttest::H;
using texttest::Px;
using texttest::W;

// Colours are 0x00BBGGRR, as Px returns them, so red sits in the low byte and 0x0000FF is pure
// red.
constexpr int32_t kRed = 0x0000FF;

// An editor that receives the text in its own two boxes, as the GIF frame image editor and the
// icon editor do.
class StandInEditor : public ui::Form, public ITextHandOver {
public:
    // W and H read ScaleWidth and ScaleHeight, so a box measures in picture pixels only with the
    // pixel scale mode set and no border taking up room.
    explicit StandInEditor(const QString &name) : ui::Form(name) {
        for (ui::PictureBox *b : {&pic, &mask}) {
            b->setBorderStyle(0);
            b->setScaleMode(ui::vbPixels);
            b->setAutoRedraw(true);
            b->setVisible(false);
        }
    }
    ui::PictureBox pic{*this, QStringLiteral("picA")}, mask{*this, QStringLiteral("picB")};
    ui::PictureBox &TextPictureBox() override { return pic; }
    ui::PictureBox &TextMaskBox() override { return mask; }
};

// Settings go in through the g... variables, the form is driven inside the callback, and results
// are read afterwards from host.picTemp, host.picTempMask and the same variables. Those keep their
// values from one Open to the next within a test, so a test that opens the window several times
// sets again whatever an earlier opening may have stored.
class TextPro : public dlgtest::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // A fatal failure here makes GoogleTest skip the test body, so no pixel check runs against
        // a substitute font.
        ASSERT_TRUE(texttest::RegisterTestFonts());
        // This puts back the program's start values, so the assignments to gTextAllowTranslucency
        // and gDialogMode below have to come after it.
        texttest::ResetTextSettings();
        ui::DialogService::Reset();
        // Colour dialogs now take their answers from the queue filled by PushColor and PushCancel,
        // in the order they were pushed.
        ui::DialogService::setScripted(true);
        Picture(300, 200, [](int, int) { return 0x808080u; });
        gTextAllowTranslucency = -1;
        gDialogMode = 0;
    }
    void TearDown() override {
        ui::DialogService::Reset();
        texttest::ClearFaceOverrides();
        DialogTest::TearDown();
    }
    // Opens the window with a write style, the shipped font at 20 points, a text and a colour.
    void Open(int16_t style, const std::function<void(frmQvTextPro &)> &act, const QString &text = "Hi",
              int32_t color = kRed) {
        // Style and colour must be stored before the form exists, because it reads them while
        // loading. Font, size and text are set through the loaded controls instead.
        gTextWriteStyle = style;
        gTextColor = color;
        Run<frmQvTextPro>("frmQvTextPro", [&](frmQvTextPro &w) {
            SelectFont(w);
            w.cboFontSize->setListIndex(13); // 20 points
            w.txbTextEntry.setText(text);
            act(w);
        });
    }
    // Finds the face by name, as its place depends on the fonts in the list. If it is missing the
    // selection stays as it was and the assertion fails, but that only leaves this helper: the
    // caller carries on.
    static void SelectFont(frmQvTextPro &w, const QString &face = texttest::kSans) {
        for (int32_t i = 0; i < w.cboFontName.ListCount(); ++i)
            if (w.cboFontName.List(i) == face)
                w.cboFontName.setListIndex(i);
        ASSERT_EQ(w.cboFontName.Text(), face);
    }
    // The colours of a box and how often each occurs.
    static std::map<int32_t, int> Colours(const ui::PictureBox &b) {
        // The black background counts as a colour too, so a map of size 2 means background plus
        // one text colour.
        std::map<int32_t, int> m;
        for (int y = 0; y < H(b); ++y)
            for (int x = 0; x < W(b); ++x)
                ++m[Px(b, x, y)];
        return m;
    }
    // The bounding box of a box's pixels that are not black.
    static QRect Content(const ui::PictureBox &b) {
        // A null QRect united with a pixel becomes that pixel. Pixels (8, 8) and (10, 9) give left
        // 8, top 8, width 3 and height 2, while an all-black box leaves the rectangle null.
        QRect r;
        for (int y = 0; y < H(b); ++y)
            for (int x = 0; x < W(b); ++x)
                if (Px(b, x, y) != 0)
                    r |= QRect(x, y, 1, 1);
        return r;
    }
};

TEST_F(TextPro, FirstOpeningTakesTheDefaultsAndStoresThem) {
    // -1 stands for a colour never chosen, and the run turns it into 0, black. Run is used
    // directly because Open would overwrite the colour, font and size whose defaults are checked
    // here.
    gTextColor = -1;
    Run<frmQvTextPro>("frmQvTextPro", [&](frmQvTextPro &w) {
        EXPECT_EQ(w.Caption(), "Text");
        EXPECT_EQ(w.cboTextWriteStyle.ListIndex(), 0);
        EXPECT_EQ(w.cboTranslucentPercent.Text(), "100");
        // Steps of 5 from 100 down to 20 make (100 - 20) / 5 + 1 = 17 entries, so the last index
        // is 16.
        EXPECT_EQ(w.cboTranslucentPercent.ListCount(), 17);
        EXPECT_EQ(w.cboTranslucentPercent.List(16), "20");
        EXPECT_TRUE(w.cboTranslucentPercent.Enabled());
        EXPECT_EQ(w.cboMargin.Text(), "1");
        EXPECT_EQ(w.cboBorderThickness.Text(), "1");
        EXPECT_EQ(w.cboFontSize->Text(), "10");
        EXPECT_EQ(w.cboFontSize->List(w.cboFontSize->ListCount() - 1), "64");
        EXPECT_EQ(w.cboFontName.Text(), "Arial") << "the mapped face goes by its own name";
        // The list starts at -360, so an angle's index is the angle plus 360: index 360 shows "0"
        // and index 450 shows "90".
        EXPECT_EQ(w.cboTextAngle.ListIndex(), 360);
        EXPECT_EQ(w.cboTextAngle.Text(), "0");
        EXPECT_EQ(w.hsrTextWriteSampleAngle.Value(), 0);
        EXPECT_EQ(w.ckbSuspendClearType.Value(), 1);
        EXPECT_TRUE(w.fraFont(0).Visible());
        EXPECT_FALSE(w.fraFont(1).Visible());
        EXPECT_EQ(w.hsrWidth->Value(), 30);
        EXPECT_EQ(w.hsrHeight->Value(), 40);
        EXPECT_EQ(w.mTextOriginX, 2);
        EXPECT_FALSE(w.cboBorderThickness.Visible());
        EXPECT_FALSE(w.txbTextEntry.TabStop());
        EXPECT_FALSE(w.cmdProceed.TabStop());
        w.cmdCancel_Click();
    });
    // -1 reports a cancelled window; after a Proceed that went through, the flag is 0.
    EXPECT_EQ(gCancelFlag, -1);
    EXPECT_EQ(gTextWriteStyle, 0);
    EXPECT_EQ(gTextColor, 0);
    EXPECT_EQ(gTextBorderColor, 0x00BBFF);
    EXPECT_EQ(gTextBackColor, 0xFFFFFF);
    EXPECT_EQ(gTextAngle, 0);
    EXPECT_EQ(gTextTranslucency, 100);
    // The margin is remembered as a list index, one less than the pixels shown: 0 here stands for
    // the "1" in the box. The opacity above is remembered as the percentage itself.
    EXPECT_EQ(gTextMargin, 0);
    // The stored form of true is -1, while the ticked check box holds 1.
    EXPECT_EQ(gTextSuspendClearType, -1);
}

TEST_F(TextPro, RememberedOpacityAndStyleDecideTheOpacityList) {
    struct Case {
        int16_t style, remembered;
        const char *shown;
        bool enabled;
        int16_t after;
    };
    // 35 is in the list and survives with style 0. 15 lies below the lowest entry, 20, and falls
    // back to 100. Style 3 disables the list and forces 100 even though 35 would be valid.
    for (const Case &c :
         {Case{0, 35, "35", true, 35}, Case{0, 15, "100", true, 100}, Case{3, 35, "100", false, 100}}) {
        gTextTranslucency = c.remembered;
        gTextWriteStyle = c.style;
        Run<frmQvTextPro>("frmQvTextPro", [&](frmQvTextPro &w) {
            EXPECT_EQ(w.cboTranslucentPercent.Text(), c.shown) << c.style << " " << c.remembered;
            EXPECT_EQ(w.cboTranslucentPercent.Enabled(), c.enabled);
            w.cmdCancel_Click();
        });
        EXPECT_EQ(gTextTranslucency, c.after);
    }
    // Switching to another style shows "100" and stores it.
    gTextTranslucency = 50;
    Open(0, [](frmQvTextPro &w) {
        EXPECT_EQ(w.cboTranslucentPercent.Text(), "50");
        w.cboTextWriteStyle.setListIndex(4);
        EXPECT_EQ(w.cboTranslucentPercent.Text(), "100");
        EXPECT_FALSE(w.cboTranslucentPercent.Enabled());
        EXPECT_EQ(w.ckbSuspendClearType.Value(), 1);
        EXPECT_FALSE(w.ckbSuspendClearType.Enabled());
        w.cmdCancel_Click();
    });
    // The window was cancelled, yet both values changed: the settings are stored when a control
    // changes, not when the text is handed over.
    EXPECT_EQ(gTextTranslucency, 100);
    EXPECT_EQ(gTextWriteStyle, 4);
}

TEST_F(TextPro, OrdinaryWithoutAntialiasingIsExactlyTheTextColourAndTheMaskFollows) {
    Open(0, [](frmQvTextPro &w) {
        ASSERT_EQ(w.ckbSuspendClearType.Value(), 1);
        w.cmdProceed_Click();
    });
    ASSERT_EQ(gCancelFlag, 0);
    const std::map<int32_t, int> c = Colours(host.picTemp);
    ASSERT_EQ(c.size(), 2u) << "black and the text colour only";
    EXPECT_TRUE(c.count(0) && c.count(kRed));
    // The returned count of text pixels is checked as well, because an entirely black picture with
    // an entirely white mask would also match.
    EXPECT_GT(texttest::CheckMaskMatches(host.picTemp, host.picTempMask), 40);
    // The frame of 7 and the margin of 1 around the trimmed text.
    EXPECT_EQ(Content(host.picTemp), QRect(8, 8, W(host.picTemp) - 16, H(host.picTemp) - 16));
    // Rows 0 and 6 both lie inside the 7-pixel frame, so the picture is black there and the mask
    // white across the whole width.
    for (int x = 0; x < W(host.picTemp); ++x) {
        EXPECT_EQ(Px(host.picTemp, x, 0), 0);
        EXPECT_EQ(Px(host.picTempMask, x, 6), 0xFFFFFF);
    }
}

TEST_F(TextPro, WhiteTextIsDrawnBlueAndComesOutNearWhiteWithBluishEdges) {
    gTextSuspendClearType = 0; // antialiased Ordinary
    Open(
        0,
        [](frmQvTextPro &w) {
            ASSERT_EQ(w.ckbSuspendClearType.Value(), 0);
            w.cmdProceed_Click();
            // Pure white loses 2 in its red channel: 0xFFFFFD is blue FF, green FF, red FD. The
            // form's fields can still be read here after Proceed has closed it.
            EXPECT_EQ(w.mTextColor, 0xFFFFFD);
        },
        "Ow", 0xFFFFFF);
    ASSERT_EQ(gCancelFlag, 0);
    const std::map<int32_t, int> c = Colours(host.picTemp);
    // The map is const, so operator[] is not available and at() would throw for a missing colour;
    // count() is asked first.
    EXPECT_GT(c.count(0xFFFFFD) ? c.at(0xFFFFFD) : 0, 20);
    int bluish = 0;
    for (const auto &[col, n] : c) {
        // The shift binds tighter than the mask, so b is (col >> 16) & 0xFF. An edge pixel
        // 0xFF8080 gives r = 128 and b = 255 and is counted as bluish.
        const int r = col & 0xFF, b = col >> 16 & 0xFF;
        bluish += col != 0 && col != 0xFFFFFD && b > r;
    }
    EXPECT_GT(bluish, 3) << "antialiased edges blend blue with white";
    texttest::CheckMaskMatches(host.picTemp, host.picTempMask);
}

TEST_F(TextPro, ReliefStylesKeepTheirGreyAndHighlightAsText) {
    struct Case {
        int16_t style;
        bool grey, highlight;
    };
    // Styles 2 and 3 draw both a grey and a highlight, style 4 the grey alone.
    for (const Case &c : {Case{2, true, true}, Case{3, true, true}, Case{4, true, false}}) {
        Open(c.style, [](frmQvTextPro &w) { w.cmdProceed_Click(); });
        ASSERT_EQ(gCancelFlag, 0);
        const std::map<int32_t, int> m = Colours(host.picTemp);
        EXPECT_EQ(m.count(0x808080) > 0, c.grey) << c.style;
        EXPECT_EQ(m.count(0xFFEEFF) > 0, c.highlight) << c.style;
        EXPECT_GT(m.count(kRed), 0u);
        // The flags add as 0 or 1 to background and text colour: styles 2 and 3 must give exactly
        // 4 colours and style 4 exactly 3.
        EXPECT_EQ(m.size(), 2u + c.grey + c.highlight) << "no other colour without antialiasing";
        texttest::CheckMaskMatches(host.picTemp, host.picTempMask);
    }
}

TEST_F(TextPro, HollowStrokesTheOutlinesAndBorderedFillsThemWithABorder) {
    int ordinary = 0;
    // The ordinary pixel count is the yardstick for the hollow style, so both openings use the
    // same word, font, size and colour.
    Open(
        0, [](frmQvTextPro &w) { w.cmdProceed_Click(); }, "HOH");
    ordinary = Colours(host.picTemp)[kRed];
    Open(
        1,
        [](frmQvTextPro &w) {
            // Hollow strokes in the text colour, so it offers a thickness but no border colour;
            // the bordered style below offers the border colour as well.
            EXPECT_TRUE(w.cboBorderThickness.Visible());
            EXPECT_FALSE(w.cmdBorderColor.Visible());
            EXPECT_FALSE(w.imgFontStyle(2).Visible());
            w.cmdProceed_Click();
        },
        "HOH");
    ASSERT_EQ(gCancelFlag, 0);
    const std::map<int32_t, int> hollow = Colours(host.picTemp);
    EXPECT_EQ(hollow.size(), 2u);
    EXPECT_GT(hollow.at(kRed), 20);
    // The letter O is a ring either way, but the hollow H is open inside its stems: fewer pixels.
    EXPECT_LT(hollow.at(kRed), ordinary);

    gTextBorderColor = 0xFFFFFF; // a white border becomes near-white and is text
    // Like the margin, the thickness is remembered as an index one below its value, so 1 loads as
    // mBorderThickness 2.
    gTextBorderThickness = 1;
    Open(
        5,
        [](frmQvTextPro &w) {
            EXPECT_TRUE(w.cmdBorderColor.Visible());
            EXPECT_EQ(w.mBorderThickness, 2);
            w.cboFontSize->setListIndex(40); // 47 points: stems wider than the border
            w.cmdProceed_Click();
            // The replacement for a white border differs from the one for white text, 0xFFFFFD, so
            // border and inside stay distinct colours even when white is chosen for both.
            EXPECT_EQ(w.mBorderColor, 0xFFFFFB);
        },
        "HOH");
    ASSERT_EQ(gCancelFlag, 0);
    const std::map<int32_t, int> bordered = Colours(host.picTemp);
    EXPECT_GT(bordered.count(0xFFFFFB) ? bordered.at(0xFFFFFB) : 0, 20);
    EXPECT_GT(bordered.count(kRed) ? bordered.at(kRed) : 0, 0) << "the inside takes the text colour";
    texttest::CheckMaskMatches(host.picTemp, host.picTempMask);

    // Bordered with the text colour as border colour is refused.
    gTextBorderColor = kRed;
    // Open sets the text colour to kRed as well, which makes the two equal. The refusal leaves the
    // window loaded, so the test has to cancel it itself.
    Open(5, [](frmQvTextPro &w) {
        w.cmdProceed_Click();
        EXPECT_TRUE(w.IsLoaded());
        w.cmdCancel_Click();
    });
    EXPECT_EQ(ui::MsgBoxService::Prompts().back(), "Selected border color and text color are identical.");
}

TEST_F(TextPro, MarginAngleAndWholeTurns) {
    std::map<int, QSize> sizes;
    std::map<int, std::map<int32_t, int>> colours;
    for (int16_t margin : {0, 5})
        for (int angle : {0, 360, -360, 90}) {
            // Both values are written anew for each pass, before Open, since the window takes them
            // over at load.
            gTextMargin = margin;
            gTextAngle = int16_t(angle);
            Open(
                0, [](frmQvTextPro &w) { w.cmdProceed_Click(); }, "Wide");
            ASSERT_EQ(gCancelFlag, 0);
            // The key keeps the pairs apart because no angle goes beyond 360 either way: margin 5
            // with -360 gives 4640, margin 0 with 360 gives 360.
            sizes[margin * 1000 + angle] = QSize(W(host.picTemp), H(host.picTemp));
            colours[margin * 1000 + angle] = Colours(host.picTemp);
            const QRect c = Content(host.picTemp);
            // The text starts after the frame of 7 and a margin of index plus 1: column 8 for
            // index 0 and column 13 for index 5.
            EXPECT_EQ(c.left(), 7 + margin + 1) << margin << " " << angle;
            EXPECT_EQ(c.top(), 7 + margin + 1);
            texttest::CheckMaskMatches(host.picTemp, host.picTempMask);
        }
    // Whole turns are not turned: after the trim they equal the unturned text.
    EXPECT_EQ(sizes[360], sizes[0]);
    EXPECT_EQ(sizes[-360], sizes[0]);
    EXPECT_EQ(colours[360], colours[0]);
    // The margin adds its pixels on every side.
    EXPECT_EQ(sizes[5000], sizes[0] + QSize(10, 10)) << "margin 6 in place of 1";
    // A quarter turn stands the word up, with the text's exact colour.
    EXPECT_GT(sizes[90].height(), sizes[90].width());
    // Two colours mean that the turn blended no edge pixels into the background.
    EXPECT_EQ(colours[90].size(), 2u);
    // 16 is twice the frame of 7 plus the margin of 1. With it removed, the turned text's height
    // is compared with the flat text's width, give or take 2 pixels.
    EXPECT_NEAR(sizes[90].height() - 16, sizes[0].width() - 16, 2);
}

TEST_F(TextPro, TextWiderThanTheWorkingCanvasIsCut) {
    Open(
        0,
        [](frmQvTextPro &w) {
            w.cboFontSize->setListIndex(w.cboFontSize->ListCount() - 1); // 64 points
            w.cmdProceed_Click();
        },
        QString(40, QLatin1Char('W')));
    ASSERT_EQ(gCancelFlag, 0);
    // 800 pixels of canvas, the pad of 4, the margin of 1 on each side and the frame.
    EXPECT_LE(W(host.picTemp), 800 + 4 + 2 + 14);
    // The lower bound shows that the text really filled the canvas and was cut there; a short text
    // would pass the upper bound too.
    EXPECT_GT(W(host.picTemp), 780);
    texttest::CheckMaskMatches(host.picTemp, host.picTempMask);
}

TEST_F(TextPro, CustomSizeDrawsAtThePixelHeight) {
    int normalHeight = 0;
    Open(
        0, [](frmQvTextPro &w) { w.cmdProceed_Click(); }, "H");
    // Content leaves out frame and margin, so the two heights compare the letter alone.
    normalHeight = Content(host.picTemp).height();
    Open(
        0,
        [](frmQvTextPro &w) {
            w.optCustom(1).setValue(true);
            EXPECT_FALSE(w.fraFont(0).Visible());
            EXPECT_TRUE(w.fraFont(1).Visible());
            w.hsrHeight->setValue(100);
            EXPECT_EQ(w.lblCustom(3).Caption(), "100");
            w.cmdProceed_Click();
        },
        "H");
    ASSERT_EQ(gCancelFlag, 0);
    // Unlike the margin and thickness, the custom height is remembered as the pixel value, not as
    // an index.
    EXPECT_EQ(gTextHeight, 100);
    const int tall = Content(host.picTemp).height();
    EXPECT_GT(tall, 2 * normalHeight);
    // The 100 pixels are the font's height, of which a capital H fills only a part, so the letter
    // has to stay below it.
    EXPECT_LT(tall, 100);
}

TEST_F(TextPro, BlankTextAndUnknownFontsAreRefused) {
    Open(0, [](frmQvTextPro &w) {
        // Spaces alone count as no text, so Proceed has to refuse them just as it would an empty
        // box.
        w.txbTextEntry.setText(QStringLiteral("   "));
        w.cmdProceed_Click();
        EXPECT_TRUE(w.IsLoaded());
        // A face the font system does not have, as fc-match says too.
        w.cboFontName.AddItem(QStringLiteral("No Such Face Qx"));
        const int16_t before = gTextFontName;
        w.cboFontName.setListIndex(w.cboFontName.ListCount() - 1);
        // gTextFontName is a list index. A refused face must not store its own index, or the next
        // opening would start with a font that cannot be drawn.
        EXPECT_EQ(gTextFontName, before);
        w.cmdCancel_Click();
    });
    const QStringList p = ui::MsgBoxService::Prompts();
    ASSERT_GE(p.size(), 2);
    EXPECT_EQ(p[0], "No text entered yet");
    EXPECT_EQ(p[1], "No Such Face Qx not available in system.");
    EXPECT_EQ(gCancelFlag, -1);
}

TEST_F(TextPro, FaceAvailabilityFollowsFcMatch) {
    if (QStandardPaths::findExecutable(QStringLiteral("fc-match")).isEmpty())
        GTEST_SKIP() << "fc-match missing";
    texttest::ClearFaceOverrides();
    for (const QString &face : {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Serif"),
                                QStringLiteral("No Such Face Qx"), QStringLiteral("Courier New")}) {
        QProcess p;
        // fc-match answers with its best match even for a font that is not installed, so a face
        // counts as present only when the family returned is the one asked for.
        p.start(QStringLiteral("fc-match"), {QStringLiteral("-f"), QStringLiteral("%{family[0]}"), face});
        ASSERT_TRUE(p.waitForFinished(10000));
        const QString given = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_EQ(textwin::FaceAvailable(face), given.compare(face, Qt::CaseInsensitive) == 0)
            << face.toStdString();
    }
    // The mapped faces go by their own names exactly when fontconfig has their stand-ins.
    for (const char *face : {"Arial", "Arial Unicode MS", "SimSun"}) {
        const QString family = gdi::FontFamilyFor(QString::fromLatin1(face));
        QProcess p;
        p.start(QStringLiteral("fc-match"), {QStringLiteral("-f"), QStringLiteral("%{family}"), family});
        ASSERT_TRUE(p.waitForFinished(10000));
        const bool installed = QString::fromUtf8(p.readAllStandardOutput()).split(',').contains(family);
        EXPECT_EQ(textwin::FaceAvailable(QString::fromLatin1(face)), installed) << face;
    }
}

TEST_F(TextPro, TextColourChecksAndWhiteReplacements) {
    struct Case {
        int16_t style;
        int32_t chosen, kept; // kept -1: refused
    };
    // Grey is refused for the styles that draw with it, and so is the highlight for style 3. Style
    // 4 has no highlight and accepts 0xFFEEFF. White is not refused but replaced by 0xFFFFFD.
    for (const Case &c : {Case{2, 0x808080, -1}, Case{3, 0xFFEEFF, -1}, Case{4, 0x808080, -1},
                          Case{4, 0xFFEEFF, 0xFFEEFF}, Case{0, 0xFFFFFF, 0xFFFFFD}}) {
        // Cleared for each case so that the log size below counts this case's messages alone.
        ui::MsgBoxService::ClearLog();
        // The answer has to be queued before the window opens, because the click on the colour
        // button takes it at once.
        ui::DialogService::PushColor(c.chosen);
        Open(c.style, [&](frmQvTextPro &w) {
            w.cmdTextColor_Click();
            // A refused choice leaves the colour that Open set, kRed.
            EXPECT_EQ(w.mTextColor, c.kept < 0 ? kRed : c.kept) << c.style << " " << c.chosen;
            w.cmdCancel_Click();
        });
        EXPECT_EQ(ui::MsgBoxService::Log().size(), c.kept < 0 ? 1u : 0u);
        if (c.kept < 0) {
            EXPECT_EQ(ui::MsgBoxService::Log()[0].buttons & ui::vbInformation, ui::vbInformation);
        }
        EXPECT_EQ(gTextColor, c.kept < 0 ? kRed : c.kept);
    }
    EXPECT_EQ(ui::MsgBoxService::Log().size(), 0u);
    ui::DialogService::PushColor(0xFFFFFF);
    // The queue order matters: the first click takes white, the second meets the cancel.
    ui::DialogService::PushCancel();
    Open(5, [](frmQvTextPro &w) {
        w.cmdBorderColor_Click();
        EXPECT_EQ(w.mBorderColor, 0xFFFFFB);
        w.cmdBorderColor_Click(); // cancelled: unchanged
        EXPECT_EQ(w.mBorderColor, 0xFFFFFB);
        w.cmdCancel_Click();
    });
    EXPECT_EQ(gTextBorderColor, 0xFFFFFB);
}

TEST_F(TextPro, TheSamplesFollowTheChoices) {
    ui::DialogService::PushColor(0x00FF00);
    Open(0, [](frmQvTextPro &w) {
        std::map<int32_t, int> s = Colours(w.picSample);
        EXPECT_GT(s[kRed], 10) << "the letter A in the text colour";
        w.cmdBackColor_Click();
        s = Colours(w.picSample);
        // This runs before any use of operator[] with white, which would add a zero entry and make
        // count() return 1.
        EXPECT_EQ(s.count(0xFFFFFF), 0u) << "white takes the sample's background";
        EXPECT_GT(s[0x00FF00], 100);
        EXPECT_GT(s[kRed], 10);
        // The angle sample turns with the scroll bar and shows the list's angle.
        auto ink = [&] {
            // In this sample black is the word itself, the reverse of Content, where black is the
            // background.
            QRect r;
            for (int y = 0; y < H(w.picTextWriteAngleSampleBgd); ++y)
                for (int x = 0; x < W(w.picTextWriteAngleSampleBgd); ++x)
                    if (Px(w.picTextWriteAngleSampleBgd, x, y) == 0)
                        r |= QRect(x, y, 1, 1);
            return r;
        };
        const QRect flat = ink();
        EXPECT_GT(flat.width(), 2 * flat.height()) << "the word lies flat";
        w.cboTextAngle.setListIndex(360 + 90);
        // Choosing from the list moves the scroll bar and stores the angle as well, so one choice
        // updates all three.
        EXPECT_EQ(w.hsrTextWriteSampleAngle.Value(), 90);
        EXPECT_EQ(gTextAngle, 90);
        const QRect up = ink();
        EXPECT_GT(up.height(), 2 * up.width()) << "the word stands up";
        EXPECT_NEAR(up.center().x(), W(w.picTextWriteAngleSampleBgd) / 2, 2) << "centred";
        w.cmd0_Click();
        EXPECT_EQ(w.cboTextAngle.Text(), "0");
        // Returning to 0 must give exactly the first rectangle, so turning leaves no ink behind
        // and does not shift the word.
        EXPECT_EQ(ink(), flat);
        w.cmdCancel_Click();
    });
    EXPECT_EQ(gTextBackColor, 0x00FF00);
    EXPECT_EQ(gTextAngle, 0);
}

TEST_F(TextPro, EditorsReceiveThePairWithoutTheFrame) {
    StandInEditor gif(QStringLiteral("frmQvGIFaniEditImage")), icon(QStringLiteral("frmQvIconEdit"));
    gif.Load();
    icon.Load();
    QSize doc;
    // This opening in mode 0 gives the reference size with the frame; the editors' picture must be
    // 14 pixels smaller each way, 7 for each side.
    Open(0, [](frmQvTextPro &w) { w.cmdProceed_Click(); });
    doc = QSize(W(host.picTemp), H(host.picTemp));
    // Emptied so that a picture found here later could only come from the editor's hand-over.
    host.picTemp.setPicture(nullptr);
    gDialogMode = 1;
    Open(0, [](frmQvTextPro &w) { w.cmdProceed_Click(); });
    ASSERT_EQ(gCancelFlag, 0);
    EXPECT_EQ(QSize(W(gif.pic), H(gif.pic)), doc - QSize(14, 14));
    EXPECT_TRUE(gif.pic.Picture() && gif.mask.Picture());
    texttest::CheckMaskMatches(gif.pic, gif.mask);
    EXPECT_FALSE(host.picTemp.Picture()) << "the document gets nothing";

    gDialogMode = 2;
    gTextFontSize = 40; // beyond the icon editor's list: "8"
    gTextWriteStyle = 0;
    gTextColor = kRed;
    // Run is used directly because Open would select index 13 and hide the fallback being tested.
    Run<frmQvTextPro>("frmQvTextPro", [&](frmQvTextPro &w) {
        EXPECT_EQ(w.cboFontSize->Text(), "8");
        EXPECT_EQ(w.cboFontSize->List(w.cboFontSize->ListCount() - 1), "36");
        EXPECT_FALSE(w.cboTranslucentPercent.Enabled());
        EXPECT_FALSE(w.cboMargin.Enabled());
        EXPECT_FALSE(w.optCustom(1).Enabled());
        EXPECT_EQ(w.mTextOriginX, 1);
        SelectFont(w);
        w.txbTextEntry.setText(QStringLiteral("ab"));
        w.cmdProceed_Click();
    });
    ASSERT_EQ(gCancelFlag, 0);
    // The remembered size is a list index, not points: "8" sits at index 1 of this list.
    EXPECT_EQ(gTextFontSize, 1);
    EXPECT_GT(texttest::CheckMaskMatches(icon.pic, icon.mask), 5);
    EXPECT_EQ(Content(icon.pic).left(), 1) << "margin 1, no frame";
    gif.Unload();
    icon.Unload();
}

// No editor of the mode is open: Proceed says so, reports nothing as written and the window stays
// open until it is cancelled.
TEST_F(TextPro, ProceedWithNoOpenerToTakeTheTextSaysSoAndStays) {
    for (int16_t mode : {1, 2}) {
        gDialogMode = mode;
        bool stayed = false;
        // The helper cancels the window after noting whether it stayed open, so nothing more has
        // to close it here.
        Open(0, [&](frmQvTextPro &w) { stayed = texttest::ProceedIsRefusedForWantOfAReceiver(w); });
        EXPECT_TRUE(stayed) << mode;
        EXPECT_EQ(gCancelFlag, -1);
        EXPECT_FALSE(host.picTemp.Picture()) << "the document gets nothing";
    }
}

TEST_F(TextPro, CancelAndTheCloseBoxHandNothingOver) {
    for (bool closeBox : {false, true}) {
        // Set to 0 on each pass so that the -1 below is known to come from this closing and not
        // from the previous one.
        gCancelFlag = 0;
        host.picTemp.setPicture(nullptr);
        gTextWriteStyle = 0;
        // An own driver replaces Run so that it can return with the window still open; that pass
        // stands for the close box, with no button clicked.
        ui::Forms::setModalDriver([&](ui::Form &f) {
            auto &w = static_cast<frmQvTextPro &>(f);
            w.txbTextEntry.setText(QStringLiteral("x"));
            if (!closeBox)
                w.cmdCancel_Click();
        });
        ASSERT_TRUE(WindowRegistry::ShowModal(QStringLiteral("frmQvTextPro")));
        EXPECT_EQ(gCancelFlag, -1) << closeBox;
        EXPECT_FALSE(host.picTemp.Picture());
        EXPECT_EQ(gTextLastText, "x") << "the text is remembered as it is typed";
    }
    // A canvas size of 0 closes the window at once without a change of the flag.
    gImageWidth = 0;
    gCancelFlag = 5;
    ui::Forms::setModalDriver([](ui::Form &f) { EXPECT_FALSE(f.IsLoaded()); });
    ASSERT_TRUE(WindowRegistry::ShowModal(QStringLiteral("frmQvTextPro")));
    EXPECT_EQ(gCancelFlag, 0);
}

} // namespace
