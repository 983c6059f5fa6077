// The JASC-PAL writer: its bytes, a failed write that leaves the old file, the save command's
// folder rules, and the round trip into the frame image editor's palette reader.
#include "gifedit/editors/basGIFaniPaletteFile.h"
#include "gifedit/editors/frmQvGIFaniEditImage.h"
#include "gifedit/gifedit_testkit.h"

#include <QFile>
#include <QFileInfo>

namespace giftest {
namespace {

class PaletteFileTest : public GIFEditTest {};

QByteArray Read(const QString &p) {
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(PaletteFileTest, TheFileHoldsAllEntriesWithThreeDigits) {
    GIFaniPaletteTable t{};
    t[0] = {5, 200, 17};
    t[15] = {255, 255, 255};
    const QByteArray b = JascPaletteBytes(t);
    const QList<QByteArray> lines = b.split('\n');
    ASSERT_EQ(lines.size(), 260); // 259 lines and the empty rest after the last CR LF
    EXPECT_EQ(lines[0], "JASC-PAL\r");
    EXPECT_EQ(lines[1], "0100\r");
    EXPECT_EQ(lines[2], "256\r");
    EXPECT_EQ(lines[3], "005 200 017\r");
    EXPECT_EQ(lines[18], "255 255 255\r");
    EXPECT_EQ(lines[258], "000 000 000\r");
    EXPECT_TRUE(b.endsWith("\r\n"));
}

// The file's name leaves no room for the temporary name beside it (the longest name the file
// system takes): the write fails before the old file is touched, whoever runs the test.
TEST_F(PaletteFileTest, AFailedWriteLeavesTheOldFileAndSaysSo) {
    GIFaniPaletteTable t{};
    t[1] = {1, 2, 3};
    const QString path = gDataFolder + QString(251, QLatin1Char('p')) + QStringLiteral(".pal");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old contents");
    }
    ui::DialogService::PushPath(path);
    QString folder = QStringLiteral("/nowhere");
    ui::MsgBoxService::ClearLog();
    EXPECT_FALSE(SavePaletteFile(0, t, folder));
    EXPECT_EQ(Prompts(), QStringList{QStringLiteral("The palette file could not be written.")});
    EXPECT_EQ(Read(path), QByteArray("old contents"));
}

TEST_F(PaletteFileTest, TheSaveCommandKeepsTheFolderAndTheFrameEditorReadsTheFileBack) {
    GIFaniPaletteTable t{};
    for (int i = 0; i < 256; ++i)
        t[size_t(i)] = {int16_t(i), int16_t(255 - i), int16_t((i * 7) & 0xFF)};
    const QString path = gDataFolder + QStringLiteral("pals/ramp.pal");
    ASSERT_TRUE(QDir().mkpath(gDataFolder + QStringLiteral("pals")));
    // A folder on "drive A" is not offered to the dialog: it starts in the pictures folder, and the
    // program's working folder stays where it was.
    QTemporaryDir pictures;
    UsePicturesFolder(pictures.path());
    const QString cwd = QDir::currentPath();
    QString folder = QStringLiteral("A:/old");
    ui::DialogService::PushPath(path);
    ASSERT_TRUE(SavePaletteFile(0, t, folder));
    EXPECT_EQ(ui::DialogService::LastFileRequest().initDir, QDir::cleanPath(pictures.path()));
    EXPECT_EQ(QDir::currentPath(), cwd);
    EXPECT_EQ(ui::DialogService::LastFileRequest().defaultExt, QStringLiteral("pal"));
    EXPECT_EQ(folder, gDataFolder + QStringLiteral("pals"));
    // Cancel: nothing written, the folder kept.
    ui::DialogService::PushCancel();
    EXPECT_FALSE(SavePaletteFile(0, t, folder));
    EXPECT_EQ(ui::DialogService::LastFileRequest().initDir, gDataFolder + QStringLiteral("pals"));
    EXPECT_EQ(folder, gDataFolder + QStringLiteral("pals"));
    // The frame image editor's reader takes the same 256 entries.
    frmQvGIFaniEditImage reader;
    ASSERT_TRUE(reader.LoadJascPalette(path));
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(reader.CustomPalette[size_t(i)], t[size_t(i)]) << i;
    // The folder setting is shared: what one window stores, the other reads.
    WritePaletteFolderSetting(folder);
    EXPECT_EQ(frmQvGIFaniEditImage::ReadPaletteFolder(), folder);
    WritePaletteFolderSetting(gDataFolder + QStringLiteral("gone"));
    EXPECT_TRUE(ReadPaletteFolderSetting().isEmpty());
}

} // namespace
} // namespace giftest
