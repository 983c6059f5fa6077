// The Digital Photo menu's EXIF commands: the copy without EXIF (its proposal, the refusal of the
// photo itself under any name, replacing another file only when complete, the undo history left
// alone), the EXIF browser's hand-over of a picked photo, and the EXIF facts of the Inquiry menu.
#include "document/frmQuillora_testkit.h"

#include "codecs/clsEXIF.h"
#include "platform/ui/dialogs/CommonDialogs.h"
#include "platform/ui/forms/Forms.h"

#include <QFile>

using doctest::DocumentTest;

namespace {

// Compared with the whole prompt list, so wording, double space and question mark must match the
// message to the character.
const QString kAsk = QStringLiteral("Current picture not saved yet.  Proceed still?");
// EraseEXIFData builds this text from pieces joined by kCrLf. The trailing blank line belongs to
// it, and the list comparison fails without it.
const QString kSafety =
    QStringLiteral("Due to possible variation in EXIF version/format, for safety reasons\r\n"
                   "we will save to a different file name.\r\n\r\n");
const QString kFixtures = QStringLiteral(QUILLORA_SOURCE_DIR "/src/codecs/testdata/exif/");

// An empty array stands both for an empty file and for one that cannot be opened.
QByteArray Bytes(const QString &p) {
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class ExifTest : public DocumentTest {
protected:
    // Scripted mode is switched on after the Reset, the same order the link test repeats in each
    // of its rounds.
    void SetUp() override {
        DocumentTest::SetUp();
        ui::DialogService::Reset();
        ui::DialogService::setScripted(true);
    }
    void TearDown() override {
        ui::DialogService::Reset();
        DocumentTest::TearDown();
    }
    // A fixture photo copied into the test folder under a name of the test's choice.
    QString Photo(const QString &fixture, const QString &name) {
        // The name is appended without a separator, so gDataFolder has to end in one. QFile::copy
        // does not overwrite: a name used twice in one folder keeps the first photo.
        const QString p = gDataFolder + name;
        QFile::copy(kFixtures + fixture, p);
        return p;
    }
    // The digital-photo window: records what it was given and answers with a picked photo.
    void Browser(const QString &pick) {
        // ShowEXIFData sets mode 1 and the file before it shows the window, and afterwards accepts
        // a pick only with mode 2 and an existing path in gDialogString. The incoming values are
        // therefore recorded before the answer overwrites them. The pick is captured by value
        // because the factory runs after this call has returned.
        WindowRegistry::setFormFactory(QStringLiteral("frmQvDigiPhoto"), [this, pick] {
            modeSeen = gDialogMode;
            fileSeen = gFileToOpen;
            gDialogMode = 2;
            gDialogString = pick;
            return std::make_unique<ui::Form>(QStringLiteral("frmQvDigiPhoto"));
        });
    }
    // Finds a loaded document window other than the given one; nullptr is the expected result when
    // a photo has replaced the picture in place.
    frmQuillora *OtherDocument(frmQuillora *doc) {
        for (ui::Form *f : ui::Forms::All())
            if (auto *d = dynamic_cast<frmQuillora *>(f); d && d != doc && d->IsLoaded())
                return d;
        return nullptr;
    }
    // Start values that ShowEXIFData never hands over: a check that fileSeen is empty fails if the
    // window did not come up at all.
    int16_t modeSeen = -99;
    QString fileSeen = QStringLiteral("(not shown)");
};

} // namespace

TEST_F(ExifTest, EraseWritesACopyWithoutExifAndLeavesTheDocumentAndItsUndoAlone) {
    const QString src = Photo(QStringLiteral("le-thumb-gps.jpg"), QStringLiteral("IMG_0001.JPG"));
    frmQuillora *doc = Open(3, src);
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->Viewport.DIB.DIBhDIB());
    const int32_t undo = doc->UndoPosition();
    const QByteArray before = Bytes(src);
    // An existing other file is replaced by the finished copy.
    const QString target = gDataFolder + QStringLiteral("clean.jpg");
    QFile t(target);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("old");
    t.close();
    // Queued before the click, because the save dialog is asked for and answered inside the
    // command.
    ui::DialogService::PushPath(target);
    doc->mnuDigitalPhotoSub_Click(4);

    const ui::FileDialogRequest r = ui::DialogService::LastFileRequest();
    EXPECT_EQ(r.kind, ui::FileDialogRequest::Kind::Save);
    // The proposal is the photo's name without extension plus "_RM.jpg": IMG_0001.JPG gives
    // IMG_0001_RM.jpg, whatever the case of the old extension.
    EXPECT_EQ(r.fileName, QStringLiteral("IMG_0001_RM.jpg"));
    EXPECT_EQ(r.defaultExt, QStringLiteral("jpg"));
    EXPECT_TRUE(r.overwritePrompt);
    EXPECT_EQ(r.patterns, QStringList{QStringLiteral("*.jpg;*.jpeg;*.jpe")});
    EXPECT_TRUE(ui::MsgBoxService::Prompts().isEmpty());

    clsEXIF exif;
    // The result is a text code: "1" for the copy, which has no block, and "0" for the photo,
    // which still has one.
    EXPECT_EQ(exif.ReadEXITInfo(target), QStringLiteral("1")) << "the copy has no EXIF block";
    EXPECT_EQ(exif.ReadEXITInfo(src), QStringLiteral("0"));
    EXPECT_EQ(Bytes(src), before);
    // FF D8 is the marker every JPEG starts with, so the old content of the target is gone.
    EXPECT_EQ(Bytes(target).left(2), QByteArray("\xFF\xD8"));
    // The first index is the list (0 is the File menu's), the second the entry, with the latest
    // file in front.
    EXPECT_EQ(host.history[0][0], target);
    EXPECT_EQ(doc->Info.FileSpec.trimmed(), src);
    EXPECT_EQ(doc->UndoPosition(), undo) << "the image is not touched";
}

TEST_F(ExifTest, ThePhotoItselfIsNeverTheTargetWhateverNameLeadsToIt) {
    const QString src = Photo(QStringLiteral("be-app0.jpg"), QStringLiteral("photo.jpg"));
    const QString link = gDataFolder + QStringLiteral("link.jpg");
    ASSERT_TRUE(QFile::link(src, link));
    frmQuillora *doc = Open(3, src);
    ASSERT_NE(doc, nullptr);
    const QByteArray before = Bytes(src);
    // Comparing the strings would catch only the first of these. The link and the "./" spelling
    // are recognised because stat follows links and the device and inode numbers then agree.
    for (const QString &same : {src, link, gDataFolder + QStringLiteral("./photo.jpg")}) {
        ui::MsgBoxService::ClearLog();
        ui::DialogService::Reset();
        ui::DialogService::setScripted(true);
        ui::DialogService::PushPath(same);
        // The command asks again until it gets another file or an empty path, so the refused name
        // needs a cancel behind it to end the loop.
        ui::DialogService::PushCancel();
        doc->mnuDigitalPhotoSub_Click(4);
        EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{kSafety}) << same.toStdString();
        ASSERT_EQ(ui::DialogService::FileLog().size(), 2u) << "the dialog is shown again";
        // The second dialog starts from the proposal again, not from the name just refused.
        EXPECT_EQ(ui::DialogService::FileLog()[1].request.fileName, QStringLiteral("photo_RM.jpg"));
        EXPECT_EQ(Bytes(src), before) << same.toStdString();
        EXPECT_TRUE(QFileInfo(link).isSymLink());
    }
    // Opening the photo may itself have recorded it, so both states pass; the link or the "./"
    // path here would mean that the cancelled command had made an entry.
    EXPECT_TRUE(host.history[0][0].isEmpty() || host.history[0][0] == src);
}

TEST_F(ExifTest, EraseRefusesPhotosNotFromACameraAndReportsAFailedWrite) {
    struct Case {
        QString fixture;
        bool untitled;
    };
    // The first two reach the camera check and fail it. The untitled picture skips both the file
    // check and the camera check, and ends at the same message.
    for (const Case &c : {Case{QStringLiteral("no-exif.jpg"), false},
                          Case{QStringLiteral("no-date.jpg"), false}, Case{QString(), true}}) {
        ui::MsgBoxService::ClearLog();
        frmQuillora *doc = c.untitled ? Blank() : Open(3, Photo(c.fixture, c.fixture));
        ASSERT_NE(doc, nullptr);
        doc->mnuDigitalPhotoSub_Click(4);
        const QStringList p = ui::MsgBoxService::Prompts();
        ASSERT_EQ(p.size(), 1) << c.fixture.toStdString();
        EXPECT_EQ(p[0], doc->Info.FileSpec.trimmed() +
                            QStringLiteral("\r\nCurrent file not from a digital camera."));
        EXPECT_TRUE(ui::DialogService::FileLog().empty());
    }
    // A target that cannot be written: the message, no history entry.
    ui::MsgBoxService::ClearLog();
    frmQuillora *doc = Open(3, Photo(QStringLiteral("le-app0-makernote.jpg"), QStringLiteral("cam.jpg")));
    // With the folder absent, stat fails on the target, so it does not count as the photo itself;
    // the loop ends and the failure comes from the write.
    ui::DialogService::PushPath(gDataFolder + QStringLiteral("no-such-folder/cam_RM.jpg"));
    doc->mnuDigitalPhotoSub_Click(4);
    EXPECT_EQ(ui::MsgBoxService::Prompts(),
              QStringList{QStringLiteral("Failed to remove EXIF data.  Process aborted.")});
    EXPECT_NE(host.history[0][0], gDataFolder + QStringLiteral("no-such-folder/cam_RM.jpg"));
}

TEST_F(ExifTest, ReadExifStartsTheBrowserAndOpensThePickedPhotoInANewWindow) {
    const QString photo = Photo(QStringLiteral("le-thumb-gps.jpg"), QStringLiteral("pick.jpg"));
    frmQuillora *doc = Open(0); // no image
    ASSERT_NE(doc, nullptr);
    Browser(photo);
    doc->mnuDigitalPhotoSub_Click(2);
    EXPECT_EQ(modeSeen, 1);
    EXPECT_TRUE(fileSeen.isEmpty());
    frmQuillora *other = OtherDocument(doc);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->Info.FileSpec.trimmed(), photo);

    // A document from a photo starts the browser on it; a pick that is gone is ignored silently.
    frmQuillora *cam = Open(3, Photo(QStringLiteral("be-app0.jpg"), QStringLiteral("cam.jpg")));
    Browser(gDataFolder + QStringLiteral("gone.jpg"));
    ui::MsgBoxService::ClearLog();
    // Counted after the second photo's own window is open, so only a window opened by the pick
    // could change it.
    const int before = ui::Forms::Count();
    cam->mnuDigitalPhotoSub_Click(2);
    EXPECT_EQ(fileSeen, gDataFolder + QStringLiteral("cam.jpg"));
    EXPECT_EQ(ui::Forms::Count(), before);
    EXPECT_TRUE(ui::MsgBoxService::Prompts().isEmpty());
}

TEST_F(ExifTest, SingleDocumentPickAsksBeforeReplacingUnsavedWork) {
    const QString photo = Photo(QStringLiteral("le-thumb-gps.jpg"), QStringLiteral("pick.jpg"));
    gSDIOnly = -1;
    frmQuillora *doc = Blank();
    doc->MarkDirty(true); // an untitled, changed image
    ASSERT_TRUE(doc->IsImageChanged());
    Browser(photo);
    // The browser comes first and the question only after a valid pick, so this answer is used
    // once the window has closed.
    ui::MsgBoxService::PushAnswer(ui::vbNo);
    doc->mnuDigitalPhotoSub_Click(2);
    EXPECT_TRUE(fileSeen.isEmpty()) << "an untitled document gives the browser no file";
    EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{kAsk});
    EXPECT_NE(doc->Info.FileSpec.trimmed(), photo);
    ui::MsgBoxService::ClearLog();
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    // The No left the picture changed, so the same command asks again; Yes now loads the photo
    // into this window.
    doc->mnuDigitalPhotoSub_Click(2);
    EXPECT_EQ(doc->Info.FileSpec.trimmed(), photo);
    EXPECT_EQ(OtherDocument(doc), nullptr);
    // The mode is program-wide and would otherwise carry over into later tests.
    gSDIOnly = 0;
}

TEST_F(ExifTest, InquiryTellsWhetherTheJpegCarriesCameraExif) {
    for (const auto &[fixture, camera] : {std::pair{QStringLiteral("be-thumb-makernote.jpg"), true},
                                          std::pair{QStringLiteral("no-exif.jpg"), false}}) {
        frmQuillora *doc = Open(3, Photo(fixture, fixture));
        ASSERT_NE(doc, nullptr);
        // Run before the checks because the item's enabled state is read as it stands after the
        // menu has opened.
        doc->mnuInquiry_Click();
        EXPECT_EQ(doc->mnuInquiryEXIF.Enabled(), camera) << fixture.toStdString();
        EXPECT_TRUE(doc->GeneralPropertiesText().contains(
            QStringLiteral("(JPG/JPEG/JPE)   EXIF data in file:   ") + (camera ? "Yes" : "No")))
            << fixture.toStdString();
    }
}
