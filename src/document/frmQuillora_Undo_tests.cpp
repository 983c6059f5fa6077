// The undo store: file names, the counters through the ten steps and the rotation, redo range,
// failed writes, and the per-instance folder.
#include "document/frmQuillora_Undo.h"

#include "core/basGlobals.h"
#include "document/UndoWriterGate_testkit.h"
#include "document/document_testkit.h"
#include "platform/sys/FileIO.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QProcess>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using namespace doctest;

namespace {

class UndoStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        folder = dir.path() + "/";
        store.SetFileNames(QStringLiteral("12"), folder);
        store.reportFailure = [this](const QString &t) { reports.push_back(t); };
    }
    // Pushes an image of one colour, the n-th.
    bool Push(int n) {
        clsDIB d;
        Make(d, 4, 3, [&](int, int) { return Colour(n); });
        return store.prepareRedo(d);
    }
    int32_t ColourOfFile(int number) {
        clsDIB d;
        if (!clsUndoStore::RestoreUndoSnapshot(store.SnapshotFileName(number), d))
            return -1;
        return Get(d, 0, 0);
    }
    QTemporaryDir dir;
    QString folder;
    clsUndoStore store;
    std::vector<QString> reports;
};

TEST_F(UndoStoreTest, NamesAreTagAndThreeDigitsInTheFolder) {
    EXPECT_EQ(store.SnapshotFileName(1), folder + "12001.m_temp");
    EXPECT_EQ(store.SnapshotFileName(11), folder + "12011.m_temp");
    clsUndoStore slot0;
    slot0.SetFileNames("0", folder);
    EXPECT_EQ(slot0.SnapshotFileName(1), folder + "0001.m_temp");
}

TEST_F(UndoStoreTest, FirstPushIsTheBaseAndUndoIsNotYetPossible) {
    ASSERT_TRUE(Push(1));
    EXPECT_TRUE(QFile::exists(store.SnapshotFileName(1)));
    EXPECT_EQ(store.UndoIndex(), 1);
    EXPECT_EQ(store.RedoTop(), 1);
    EXPECT_FALSE(store.CanUndo(true));
    EXPECT_FALSE(store.CanRedo(true));
    EXPECT_FALSE(store.CanUndoAll(true));
}

TEST_F(UndoStoreTest, TenStepsThenTheOldestStepRotatesOutAndTheBaseStays) {
    for (int n = 1; n <= 11; ++n)
        ASSERT_TRUE(Push(n));
    EXPECT_EQ(store.UndoIndex(), 11);
    EXPECT_EQ(ColourOfFile(2), Colour(2));
    ASSERT_TRUE(Push(12));
    EXPECT_EQ(store.UndoIndex(), 11);
    EXPECT_EQ(store.RedoTop(), 11);
    EXPECT_EQ(ColourOfFile(1), Colour(1)); // the base of Undo All untouched
    for (int f = 2; f <= 11; ++f)
        EXPECT_EQ(ColourOfFile(f), Colour(f + 1)) << f;
    EXPECT_FALSE(QFile::exists(store.SnapshotFileName(12)));
    // Ten undo steps are still there, not eleven.
    QString file;
    int steps = 0;
    while (store.StepBack(file))
        ++steps;
    EXPECT_EQ(steps, 10);
}

TEST_F(UndoStoreTest, UndoRedoAndANewChangeDropsTheRedoFiles) {
    for (int n = 1; n <= 4; ++n)
        Push(n);
    QString file;
    ASSERT_TRUE(store.StepBack(file));
    EXPECT_EQ(file, store.SnapshotFileName(3));
    ASSERT_TRUE(store.StepBack(file));
    EXPECT_EQ(store.UndoIndex(), 2);
    EXPECT_TRUE(store.CanRedo(true));
    ASSERT_TRUE(store.StepForward(file));
    EXPECT_EQ(file, store.SnapshotFileName(3));
    EXPECT_EQ(ColourOfFile(3), Colour(3));
    store.StepBack(file);
    ASSERT_TRUE(Push(9));
    EXPECT_EQ(store.UndoIndex(), 3);
    EXPECT_EQ(store.RedoTop(), 3);
    EXPECT_EQ(ColourOfFile(3), Colour(9));
    EXPECT_FALSE(QFile::exists(store.SnapshotFileName(4)));
    EXPECT_FALSE(store.StepForward(file)); // Redo at UndoIndex = RedoTop changes nothing
    EXPECT_EQ(store.UndoIndex(), 3);
}

TEST_F(UndoStoreTest, UndoAtTheBaseAndRedoOfAMissingFileChangeNothing) {
    Push(1);
    QString file;
    EXPECT_FALSE(store.StepBack(file));
    EXPECT_EQ(store.UndoIndex(), 1);
    Push(2);
    store.StepBack(file);
    QFile::remove(store.SnapshotFileName(2));
    EXPECT_FALSE(store.StepForward(file));
    EXPECT_EQ(store.UndoIndex(), 1);
}

TEST_F(UndoStoreTest, AFloatingPasteSnapshotLeavesTheRedoRange) {
    Push(1);
    Push(2); // the paste's snapshot, equal to the state before it
    QString file;
    store.StepBack(file);
    store.DropPasteSnapshot();
    EXPECT_EQ(store.RedoTop(), 1);
    EXPECT_FALSE(store.CanRedo(true));
}

TEST_F(UndoStoreTest, UndoAllReturnsToTheBaseOrMakesTheCurrentImageTheBase) {
    for (int n = 1; n <= 3; ++n)
        Push(n);
    clsDIB current;
    Make(current, 2, 2, [](int, int) { return 0x123456; });
    QString file;
    ASSERT_TRUE(store.StepToBase(current, file));
    EXPECT_EQ(file, store.SnapshotFileName(1));
    EXPECT_EQ(store.UndoIndex(), 1);
    EXPECT_EQ(store.RedoTop(), 1);
    EXPECT_FALSE(QFile::exists(store.SnapshotFileName(2)));

    QFile::remove(store.SnapshotFileName(1));
    ASSERT_TRUE(store.StepToBase(current, file));
    EXPECT_TRUE(file.isEmpty());
    EXPECT_EQ(ColourOfFile(1), 0x123456);
}

TEST_F(UndoStoreTest, APushWithoutImageDoesNothing) {
    clsDIB empty;
    EXPECT_FALSE(store.prepareRedo(empty));
    EXPECT_EQ(store.UndoIndex(), 0);
    EXPECT_TRUE(reports.empty());
}

TEST_F(UndoStoreTest, AFailedWriteKeepsTheCountersAndIsReportedOnce) {
    Push(1);
    store.SetFileNames("12", folder + "gone/"); // a folder that does not exist
    EXPECT_FALSE(Push(2));
    EXPECT_FALSE(Push(3));
    EXPECT_EQ(store.UndoIndex(), 1);
    EXPECT_EQ(store.RedoTop(), 1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], UndoSnapshotFailedText());
    QDir().mkpath(folder + "gone");
    EXPECT_TRUE(Push(4));
    EXPECT_EQ(store.UndoIndex(), 2);
    QDir(folder + "gone").removeRecursively();
    EXPECT_FALSE(Push(5));
    EXPECT_EQ(reports.size(), 2u); // re-armed by the success
}

TEST_F(UndoStoreTest, RestoreKeepsTheSnapshotsSizeAndPixelsAt32Bits) {
    clsDIB d;
    Make(d, 7, 5, [](int x, int y) { return Colour(x + 7 * y); });
    ASSERT_TRUE(store.prepareRedo(d));
    clsDIB back;
    ASSERT_TRUE(clsUndoStore::RestoreUndoSnapshot(store.SnapshotFileName(1), back));
    EXPECT_EQ(back.DIBWidth(), 7);
    EXPECT_EQ(back.DIBHeight(), 5);
    EXPECT_EQ(back.InfoHeader().biBitCount, 32);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            ASSERT_EQ(Get(back, x, y), Colour(x + 7 * y));
    EXPECT_FALSE(clsUndoStore::RestoreUndoSnapshot(folder + "none.m_temp", back));
    EXPECT_EQ(back.DIBWidth(), 7);
}

// A snapshot whose header claims more rows than any file holds (2147483647 x 2147483647 pixels, or a
// few rows more than its bytes) is refused before the bitmap is touched: the image shown stays.
TEST_F(UndoStoreTest, AHeaderBeyondTheFilesBytesLeavesTheBitmap) {
    clsDIB d;
    Make(d, 3, 2, [](int x, int y) { return Colour(x + 3 * y); });
    ASSERT_TRUE(store.prepareRedo(d));
    QFile f(store.SnapshotFileName(1));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray good = f.readAll();
    f.close();
    const auto withSize = [&](uint32_t w, uint32_t h) {
        QByteArray b = good;
        for (int i = 0; i < 4; ++i) {
            b[18 + i] = char(w >> (8 * i));
            b[22 + i] = char(h >> (8 * i));
        }
        return b;
    };
    for (const auto &[w, h] :
         {std::pair<uint32_t, uint32_t>{0x7FFFFFFFu, 0x7FFFFFFFu}, {0x40000000u, 0x40000000u}, {3u, 5u}}) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        const QString name = folder + "claims.m_temp";
        QFile out(name);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(withSize(w, h));
        out.close();
        clsDIB shown;
        Make(shown, 4, 4, [](int, int) { return Colour(9); });
        EXPECT_FALSE(clsUndoStore::RestoreUndoSnapshot(name, shown));
        ASSERT_EQ(shown.DIBWidth(), 4);
        EXPECT_EQ(Get(shown, 3, 3), Colour(9));
    }
}

// Widths around the row loops' steps of four and sixteen pixels, rows either way up in memory, into
// a new bitmap and into one of the same size that is reused: every pixel comes back with a fourth
// byte of 0, and the file is a 24-bit BMP that another reader reads the same.
TEST_F(UndoStoreTest, SnapshotRowsSurviveEveryWidthAndRowOrder) {
    for (const int w : {1, 3, 5, 6, 16, 17, 21, 38}) {
        for (const bool topDown : {false, true}) {
            SCOPED_TRACE(QStringLiteral("width %1 top-down %2").arg(w).arg(topDown).toStdString());
            auto colour = [w](int x, int y) { return Colour(x * 3 + y * w + 1); };
            clsDIB d;
            d.CreateBlankDIB(w, 3, 32, 0xFFFFFF, topDown);
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < w; ++x)
                    Put(d, x, y, colour(x, y));
            store.ResetUndoHistory();
            ASSERT_TRUE(store.prepareRedo(d));
            const QImage file(store.SnapshotFileName(1), "BMP");
            ASSERT_EQ(file.size(), QSize(w, 3));
            EXPECT_EQ(ReadFile(store.SnapshotFileName(1)).at(28), 24); // bits per pixel
            clsDIB fresh, reused;
            reused.CreateBlankDIB(w, 3, 32, 0x123456, !topDown);
            for (clsDIB *back : {&fresh, &reused}) {
                ASSERT_TRUE(clsUndoStore::RestoreUndoSnapshot(store.SnapshotFileName(1), *back));
                ASSERT_EQ(back->DIBWidth(), w);
                ASSERT_EQ(back->DIBHeight(), 3);
                for (int y = 0; y < 3; ++y)
                    for (int x = 0; x < w; ++x) {
                        ASSERT_EQ(Get(*back, x, y), colour(x, y));
                        ASSERT_EQ(int32_t(file.pixel(x, y) & 0xFFFFFF), ((colour(x, y) & 0xFF) << 16) |
                                                                            (colour(x, y) & 0xFF00) |
                                                                            ((colour(x, y) >> 16) & 0xFF));
                    }
                for (int64_t i = 3; i < back->DIBSize(); i += 4)
                    ASSERT_EQ(back->DIBBitsPtr()[i], 0);
            }
        }
    }
}

// An image large enough to be read in two halves at once (an odd number of rows, so the halves
// differ, and a width whose file rows are padded): every byte comes back in either row order, and a
// file cut short is refused before the bitmap is touched.
TEST_F(UndoStoreTest, ALargeSnapshotComesBackByteForByte) {
    constexpr int w = 1501, h = 1863; // 4504-byte file rows, 8.4 MB
    for (const bool topDown : {false, true}) {
        SCOPED_TRACE(topDown ? "top-down" : "bottom-up");
        clsDIB d;
        ASSERT_TRUE(d.CreateBlankDIB(w, h, 32, 0xFFFFFF, topDown));
        uint8_t *p = d.DIBBitsPtr();
        for (int64_t i = 0; i < d.DIBSize(); ++i)
            p[i] = (i & 3) == 3 ? 0 : uint8_t((i * 2654435761u) >> 11);
        store.ResetUndoHistory();
        ASSERT_TRUE(store.prepareRedo(d));
        clsDIB back;
        ASSERT_TRUE(clsUndoStore::RestoreUndoSnapshot(store.SnapshotFileName(1), back));
        ASSERT_EQ(back.DIBWidth(), w);
        ASSERT_EQ(back.DIBHeight(), h);
        const auto row = [](clsDIB &b, int y) {
            return b.DIBBitsPtr() + int64_t(b.BottomUp() ? y : b.DIBHeight() - 1 - y) * b.BytesPerScanline();
        };
        for (int y = 0; y < h; ++y)
            ASSERT_EQ(std::memcmp(row(back, y), row(d, y), size_t(w) * 4), 0) << "row " << y;
    }
    QFile cut(store.SnapshotFileName(1));
    ASSERT_TRUE(cut.resize(cut.size() - 1));
    clsDIB kept;
    EXPECT_FALSE(clsUndoStore::RestoreUndoSnapshot(store.SnapshotFileName(1), kept));
    EXPECT_EQ(kept.DIBhDIB(), 0u);
}

// A snapshot written while its rows come in (as a decode makes them) is the same file, byte for
// byte, as the one prepareRedo writes of the finished image: for either row order in memory, padded
// and unpadded rows, rows made ready one by one, in uneven steps or all at once, and an image of
// many blocks. prepareRedoFrom then moves it in as the base.
TEST_F(UndoStoreTest, AStreamedSnapshotIsTheFilePrepareRedoWrites) {
    struct Case {
        int w, h, step; // step 0: all rows at once
    };
    for (const Case c :
         {Case{1, 1, 0}, Case{5, 7, 1}, Case{6, 9, 4}, Case{1501, 1863, 37}, Case{1501, 1863, 0}}) {
        for (const bool topDown : {false, true}) {
            SCOPED_TRACE(QStringLiteral("%1 x %2 step %3 top-down %4")
                             .arg(c.w)
                             .arg(c.h)
                             .arg(c.step)
                             .arg(topDown)
                             .toStdString());
            clsDIB d;
            ASSERT_TRUE(d.CreateBlankDIB(c.w, c.h, 32, 0xFFFFFF, topDown));
            const auto row = [&](int y) {
                return d.DIBBitsPtr() + int64_t(d.BottomUp() ? y : c.h - 1 - y) * d.BytesPerScanline();
            };
            const std::ptrdiff_t step = c.h > 1 ? row(1) - row(0) : 0;
            clsUndoStore direct;
            direct.SetFileNames("direct", folder);
            store.ResetUndoHistory();
            clsSnapshotWriter writer;
            ASSERT_TRUE(writer.begin(store.PendingFileName(), row(0), step, c.w, c.h));
            // Rows are made as they are announced: the writer may read nothing further down.
            for (int y = 0; y < c.h;) {
                const int n = c.step ? std::min(c.step, c.h - y) : c.h;
                for (int r = y; r < y + n; ++r)
                    for (int x = 0; x < c.w * 4; ++x)
                        row(r)[x] = uint8_t((r * 131 + x * 7) >> 1);
                y += n;
                writer.rowsReady(y);
            }
            ASSERT_TRUE(writer.covers(d));
            ASSERT_TRUE(writer.finish());
            ASSERT_TRUE(direct.prepareRedo(d));
            EXPECT_TRUE(ReadFile(store.PendingFileName()) == ReadFile(direct.SnapshotFileName(1)));
            ASSERT_TRUE(store.prepareRedoFrom(writer.path(), d));
            EXPECT_EQ(store.UndoIndex(), 1);
            EXPECT_FALSE(QFile::exists(store.PendingFileName()));
            EXPECT_TRUE(ReadFile(store.SnapshotFileName(1)) == ReadFile(direct.SnapshotFileName(1)));
        }
    }
}

// A writer whose rows did not all come in, or that is abandoned, leaves no file; one for a folder
// that does not exist is refused at once; one that is finished and then dropped unused cleans up.
// covers() tells a bitmap in other memory or of another size from the watched one.
TEST_F(UndoStoreTest, AnUnfinishedOrAbandonedStreamedSnapshotLeavesNoFile) {
    clsDIB d, other;
    Make(d, 40, 30, [](int x, int y) { return Colour(x + y); });
    Make(other, 40, 30, [](int x, int y) { return Colour(x + y); });
    const auto top = [](clsDIB &b) {
        return b.DIBBitsPtr() + int64_t(b.BottomUp() ? 0 : b.DIBHeight() - 1) * b.BytesPerScanline();
    };
    const std::ptrdiff_t step = d.BottomUp() ? d.BytesPerScanline() : -std::ptrdiff_t(d.BytesPerScanline());
    {
        clsSnapshotWriter w;
        ASSERT_TRUE(w.begin(store.PendingFileName(), top(d), step, 40, 30));
        EXPECT_FALSE(w.begin(store.PendingFileName(), top(d), step, 40, 30)); // once only
        EXPECT_TRUE(w.covers(d));
        EXPECT_FALSE(w.covers(other));
        w.rowsReady(29);
        EXPECT_FALSE(w.finish());
        EXPECT_FALSE(QFile::exists(store.PendingFileName()));
    }
    {
        clsSnapshotWriter w;
        ASSERT_TRUE(w.begin(store.PendingFileName(), top(d), step, 40, 30));
        w.rowsReady(10);
        w.abandon();
        EXPECT_FALSE(QFile::exists(store.PendingFileName()));
        w.rowsReady(30); // nothing to do any more
        EXPECT_FALSE(w.finish());
    }
    {
        clsSnapshotWriter w;
        ASSERT_TRUE(w.begin(store.PendingFileName(), top(d), step, 40, 30));
        w.rowsReady(30);
        ASSERT_TRUE(w.finish());
        EXPECT_TRUE(QFile::exists(store.PendingFileName()));
    }
    EXPECT_FALSE(QFile::exists(store.PendingFileName()));
    clsSnapshotWriter refused;
    EXPECT_FALSE(refused.begin(folder + "gone/x.m_temp", top(d), step, 40, 30));
    EXPECT_FALSE(refused.started());
    EXPECT_FALSE(refused.begin(store.PendingFileName(), top(d), step, 70000, 70000)); // past a BMP's size
    EXPECT_FALSE(QFile::exists(store.PendingFileName()));
    // A file that cannot be moved into place: the image is written as prepareRedo writes it.
    ASSERT_TRUE(store.prepareRedoFrom(folder + "missing.m_temp", d));
    EXPECT_EQ(store.UndoIndex(), 1);
    EXPECT_EQ(ColourOfFile(1), Get(d, 0, 0));
}

// A snapshot whose file goes to the disk in the background holds the image as it was at the call,
// though the image changes at once and the file is still being written; whatever reaches the file
// next (a push, an undo, a redo) waits for it. The file is the one prepareRedo writes.
TEST_F(UndoStoreTest, ABackgroundSnapshotHoldsTheImageOfTheCallAndIsWaitedFor) {
    clsDIB d;
    Make(d, 1501, 1863, [](int x, int y) { return Colour(x * 7 + y); }); // three pieces of the file
    clsUndoStore direct;
    direct.SetFileNames("d", folder);
    ASSERT_TRUE(direct.prepareRedo(d));
    std::promise<void> go;
    std::shared_future<void> released = go.get_future().share();
    store.backgroundWriteHook = [released](int64_t) {
        released.wait();
        return true;
    };
    ASSERT_TRUE(store.prepareRedoInBackground(d));
    EXPECT_TRUE(store.writePending());
    EXPECT_EQ(store.UndoIndex(), 1);
    EXPECT_FALSE(QFile::exists(store.SnapshotFileName(1)));
    Make(d, 1501, 1863, [](int, int) { return Colour(3); }); // the change made right after
    go.set_value();
    ASSERT_TRUE(store.prepareRedo(d));
    EXPECT_FALSE(store.writePending());
    EXPECT_EQ(store.UndoIndex(), 2);
    EXPECT_FALSE(QFile::exists(store.PendingFileName()));
    EXPECT_TRUE(ReadFile(store.SnapshotFileName(1)) == ReadFile(direct.SnapshotFileName(1)));
    QString file;
    ASSERT_TRUE(store.StepBack(file));
    EXPECT_EQ(file, store.SnapshotFileName(1));
    EXPECT_TRUE(reports.empty());

    // A redo waits as well: the write put in after an undo (the redo files stay until it is done).
    store.backgroundWriteHook = [](int64_t) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return true;
    };
    Make(d, 1501, 1863, [](int, int) { return Colour(5); });
    ASSERT_TRUE(store.prepareRedoInBackground(d));
    ASSERT_TRUE(store.StepBack(file));
    EXPECT_EQ(file, store.SnapshotFileName(1));
    ASSERT_TRUE(store.StepForward(file));
    EXPECT_EQ(file, store.SnapshotFileName(2));
    EXPECT_EQ(ColourOfFile(2), Colour(5));
}

// A background write that fails takes its step back and is reported once, as a failed prepareRedo
// is; the files and steps there were before it stay, the redo files too. The failure comes whether
// the store's thread or settle writes the failing piece; no file is left but the thread's own while
// it may still hold a piece of it (it goes once the thread has let go, at the latest with the store).
TEST_F(UndoStoreTest, AFailedBackgroundWriteTakesItsStepBackAndIsReported) {
    clsDIB big;
    Make(big, 1501, 1863, [](int x, int) { return Colour(x); });
    const auto filesLeft = [&] {
        QStringList left = QDir(folder).entryList({"*.m_temp"});
        left.removeIf([](const QString &name) { return name.startsWith("12bg"); });
        return left;
    };
    for (const int64_t failAt : {int64_t(0), int64_t(4) << 20}) { // the first piece, a later one
        SCOPED_TRACE(failAt);
        store.ResetUndoHistory();
        store.backgroundWriteHook = [failAt](int64_t at) { return at < failAt; };
        ASSERT_TRUE(store.prepareRedoInBackground(big));
        store.settle();
        EXPECT_EQ(store.UndoIndex(), 0);
        EXPECT_EQ(store.RedoTop(), 0);
        EXPECT_TRUE(filesLeft().isEmpty()) << filesLeft().join(" ").toStdString();
    }
    ASSERT_EQ(reports.size(), 1u); // once for a run of failures
    EXPECT_EQ(reports[0], UndoSnapshotFailedText());
    store.backgroundWriteHook = nullptr;
    ASSERT_TRUE(Push(1));
    ASSERT_TRUE(Push(2));
    QString file;
    ASSERT_TRUE(store.StepBack(file));
    store.backgroundWriteHook = [](int64_t) { return false; };
    ASSERT_TRUE(store.prepareRedoInBackground(big));
    ASSERT_TRUE(store.StepForward(file)); // the failure comes out first: the redo is still there
    EXPECT_EQ(store.UndoIndex(), 2);
    EXPECT_EQ(store.RedoTop(), 2);
    EXPECT_EQ(ColourOfFile(1), Colour(1));
    EXPECT_EQ(ColourOfFile(2), Colour(2));
    EXPECT_EQ(reports.size(), 2u); // re-armed by the pushes that succeeded
}

// A reset, a close (DeleteUndoFiles) or the store's end while a background write is going stops it
// without waiting for the rest and leaves no file behind once its thread has let go (the store's
// end waits for that, the others hear of it from the thread's notice).
TEST_F(UndoStoreTest, AResetOrTheStoresEndStopsABackgroundWrite) {
    clsDIB big;
    Make(big, 1501, 1863, [](int x, int) { return Colour(x); });
    const auto slow = [](int64_t) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        return true;
    };
    store.backgroundWriteHook = slow;
    ASSERT_TRUE(store.prepareRedoInBackground(big));
    store.ResetUndoHistory();
    EXPECT_FALSE(store.writePending());
    EXPECT_EQ(store.UndoIndex(), 0);
    ASSERT_TRUE(store.prepareRedoInBackground(big));
    store.DeleteUndoFiles();
    EXPECT_FALSE(store.writePending());
    {
        clsUndoStore other;
        other.SetFileNames("13", folder);
        other.backgroundWriteHook = slow;
        ASSERT_TRUE(other.prepareRedoInBackground(big));
    }
    // The notices of the stopped writes; one of a write whose store went finds no store.
    for (int i = 0; i < 2000 && !QDir(folder).entryList({"*.m_temp"}).isEmpty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(QDir(folder).entryList({"*.m_temp"}).isEmpty());
    EXPECT_TRUE(reports.empty());
}

// Closing the document during a long background write waits for nothing: the close comes while
// the second of many pieces is held on its way to the file (the thread, of the least priority, may
// keep a piece for seconds on a busy core), and returns with the write's step gone; the thread
// writes no piece after that one, and once it has let go, the write's file goes and its thread is
// joined (at its notice to the event loop).
TEST_F(UndoStoreTest, AClosedDocumentsWriteStopsAfterThePieceInFlightWithoutAWait) {
    clsDIB big;
    ASSERT_TRUE(big.CreateBlankDIB(2048, 3072, 32, 0x336699, false)); // 18 MB of file
    std::atomic<int> pieces{0};
    std::promise<void> reached;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    const auto copies = std::make_shared<int>(0); // one for each copy of the hook
    store.backgroundWriteHook = [&, copies, released](int64_t at) {
        if (++pieces == 2) {
            EXPECT_GT(at, 0);
            reached.set_value();
            released.wait();
        }
        return true;
    };
    ASSERT_TRUE(store.prepareRedoInBackground(big));
    reached.get_future().wait();
    store.DeleteUndoFiles(); // returns with the piece still held
    EXPECT_FALSE(store.writePending());
    EXPECT_EQ(store.UndoIndex(), 0);
    EXPECT_EQ(QDir(folder).entryList({"12*.m_temp"}).size(), 1)
        << "the held piece's file stays till it lets go";
    release.set_value();
    for (int i = 0; i < 2000 && (copies.use_count() > 2 || !QDir(folder).entryList({"*.m_temp"}).isEmpty());
         ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        QCoreApplication::processEvents(); // the thread's notice
    }
    EXPECT_EQ(pieces.load(), 2) << "a piece was written after the close";
    EXPECT_EQ(copies.use_count(), 2); // this one and the store's: the write's own went with it
    EXPECT_TRUE(QDir(folder).entryList({"*.m_temp"}).isEmpty());
    EXPECT_TRUE(reports.empty());
}

// The pixels of an image, top row first.
std::vector<int32_t> PixelsOf(const clsDIB &d) {
    std::vector<int32_t> v;
    for (int y = 0; y < d.DIBHeight(); ++y)
        for (int x = 0; x < d.DIBWidth(); ++x)
            v.push_back(Get(d, x, y));
    return v;
}

std::vector<int32_t> PixelsOfFile(const QString &inFile) {
    clsDIB d;
    return clsUndoStore::RestoreUndoSnapshot(inFile, d) ? PixelsOf(d) : std::vector<int32_t>{};
}

// A command that comes while the store's thread, which has the least of the processor's time, makes
// no progress at all (held before one of its pieces): settle never waits for it. It writes the
// pieces the thread has not written into a file of its own, which takes the snapshot's name, so that
// the open's snapshot and the command's own never take more room than two snapshots; the snapshot
// reads back whole from the two parts (its rest alone is no snapshot), for Undo too, while the
// thread is still held. Once let go, the thread writes no further piece, its pieces are moved over
// and its file goes: the snapshot is then the file prepareRedo writes. The thread held at its first
// piece (nothing written: settle writes it all), a middle one or its last, its held piece failing
// once let go (too late to matter), or done before settle comes (its file is taken as it is).
TEST_F(UndoStoreTest, ACommandWhileTheWriterIsHeldWaitsForNothingAndTakesTheRoomOfItsSnapshots) {
    clsDIB d, next;
    Make(d, 1501, 1863, [](int x, int y) { return Colour(x * 5 + y * 3); }); // 8.4 MB: nine pieces
    Make(next, 1501, 1863, [](int x, int y) { return Colour(x + y * 7); });
    clsUndoStore direct;
    direct.SetFileNames("d", folder + "direct/");
    QDir().mkpath(folder + "direct");
    ASSERT_TRUE(direct.prepareRedo(d));
    const QByteArray expected = ReadFile(direct.SnapshotFileName(1));
    const int64_t snapshot = expected.size();
    const std::vector<int32_t> opened = PixelsOf(d), changed = PixelsOf(next);
    constexpr int64_t kPiece = int64_t(1) << 20;
    struct Case {
        size_t holdAt;  // the thread's piece (counted from 1) before which it is held; 0: never held
        bool heldFails; // that piece's write fails once let go
    };
    for (const Case c : {Case{1, false}, Case{4, false}, Case{9, false}, Case{6, true}, Case{0, false}}) {
        SCOPED_TRACE(testing::Message() << "held at piece " << c.holdAt << (c.heldFails ? ", failing" : ""));
        const auto gate = WriterGate::Make(c.holdAt, c.heldFails);
        const auto threadsFile = [&] { return QDir(folder).entryList({"13bg*.m_temp"}); };
        {
            clsUndoStore own;
            GateReleaser releaser(gate);
            own.SetFileNames("13", folder);
            own.reportFailure = [this](const QString &t) { reports.push_back(t); };
            gate->attach(own);
            int64_t most = 0;
            gate->onWindowPiece = [&] { most = std::max(most, RoomTaken(folder)); };
            ASSERT_TRUE(own.prepareRedoInBackground(d));
            gate->waitHeld();
            own.settle();
            EXPECT_FALSE(own.writePending());
            EXPECT_EQ(own.UndoIndex(), 1);
            EXPECT_TRUE(PixelsOfFile(own.SnapshotFileName(1)) == opened);
            if (c.holdAt > 1) {
                // The pieces the thread has not written, from its held one to the end; its file keeps
                // the others till it lets go. The rest alone reads as no snapshot.
                const std::vector<int64_t> window = gate->windowPieces();
                ASSERT_EQ(window.size(), 9 - (c.holdAt - 1));
                for (size_t i = 0; i < window.size(); ++i)
                    EXPECT_EQ(window[i], int64_t(c.holdAt - 1 + i) * kPiece) << "piece " << i;
                EXPECT_EQ(threadsFile().size(), 1);
                ASSERT_TRUE(QFile::copy(own.SnapshotFileName(1), folder + "alone.bmp"));
                clsDIB alone;
                EXPECT_FALSE(clsUndoStore::RestoreUndoSnapshot(folder + "alone.bmp", alone));
                QFile::remove(folder + "alone.bmp");
            }
            ASSERT_TRUE(own.prepareRedo(next)); // the command's own step
            most = std::max(most, RoomTaken(folder));
            EXPECT_LE(most, 2 * snapshot + 64 * 1024) << "the files took more room than two snapshots";
            QString file;
            ASSERT_TRUE(own.StepBack(file));
            EXPECT_TRUE(PixelsOfFile(file) == opened);
            EXPECT_TRUE(reports.empty());
            if (c.holdAt > 0) {
                EXPECT_EQ(gate->threadPieces().size(), c.holdAt) << "the thread is still held";
            }

            gate->release();
            EXPECT_TRUE(ProcessEventsUntil([&] { return threadsFile().isEmpty(); }));
            EXPECT_TRUE(ReadFile(own.SnapshotFileName(1)) == expected);
            EXPECT_TRUE(PixelsOfFile(own.SnapshotFileName(1)) == opened);
            ASSERT_TRUE(own.StepForward(file));
            EXPECT_TRUE(PixelsOfFile(file) == changed);
            EXPECT_LE(RoomTaken(folder), 2 * snapshot + 64 * 1024);
            if (c.holdAt > 0) {
                EXPECT_EQ(gate->threadPieces().size(), c.holdAt) << "a piece was written after the takeover";
            } else {
                EXPECT_TRUE(gate->windowPieces().empty()); // the thread's own file, moved into place
            }
            EXPECT_TRUE(reports.empty());
        }
        EXPECT_TRUE(QDir(folder).entryList({"13*.m_temp"}).isEmpty());
    }
}

// A snapshot in two parts is a snapshot as any other while the thread is held: it moves down when
// the oldest step rotates out, goes with a reset, and is replaced, not mixed, by a new change made
// after an Undo to the step before it. Once let go, the thread's file goes, and what the store kept
// is whole.
TEST_F(UndoStoreTest, ASnapshotInTwoPiecesMovesAndGoesAsAnyOther) {
    clsDIB big;
    Make(big, 1501, 1863, [](int x, int y) { return Colour(x * 3 + y); });
    const std::vector<int32_t> bigPixels = PixelsOf(big);
    const auto threadsFile = [&] { return QDir(folder).entryList({"12bg*.m_temp"}); };
    {
        SCOPED_TRACE("rotated");
        const auto gate = WriterGate::Make(4);
        GateReleaser releaser(gate);
        gate->attach(store);
        ASSERT_TRUE(Push(1));
        ASSERT_TRUE(Push(2));
        ASSERT_TRUE(store.prepareRedoInBackground(big));
        gate->waitHeld();
        for (int n = 4; n <= 12; ++n) // the twelfth rotates 002 out: 003, the two parts, becomes 002
            ASSERT_TRUE(Push(n));
        EXPECT_EQ(store.UndoIndex(), 11);
        EXPECT_TRUE(PixelsOfFile(store.SnapshotFileName(2)) == bigPixels);
        EXPECT_EQ(ColourOfFile(3), Colour(4));
        gate->release();
        EXPECT_TRUE(ProcessEventsUntil([&] { return threadsFile().isEmpty(); }));
        EXPECT_TRUE(PixelsOfFile(store.SnapshotFileName(2)) == bigPixels);
    }
    {
        SCOPED_TRACE("reset");
        store.ResetUndoHistory();
        const auto gate = WriterGate::Make(4);
        GateReleaser releaser(gate);
        gate->attach(store);
        ASSERT_TRUE(store.prepareRedoInBackground(big));
        gate->waitHeld();
        store.settle();
        store.ResetUndoHistory();
        EXPECT_EQ(QDir(folder).entryList({"12*.m_temp"}), threadsFile()); // the held file only
        gate->release();
        EXPECT_TRUE(ProcessEventsUntil([&] { return QDir(folder).entryList({"12*.m_temp"}).isEmpty(); }));
    }
    {
        SCOPED_TRACE("replaced after an undo");
        const auto gate = WriterGate::Make(4);
        GateReleaser releaser(gate);
        gate->attach(store);
        ASSERT_TRUE(Push(1));
        ASSERT_TRUE(store.prepareRedoInBackground(big));
        gate->waitHeld();
        QString file;
        ASSERT_TRUE(store.StepBack(file)); // settles: 002 in two parts, the redo step
        ASSERT_TRUE(Push(3));
        EXPECT_EQ(ColourOfFile(2), Colour(3));
        EXPECT_FALSE(store.StepForward(file));
        gate->release();
        EXPECT_TRUE(ProcessEventsUntil([&] { return threadsFile().isEmpty(); }));
        EXPECT_EQ(ColourOfFile(2), Colour(3));
        EXPECT_EQ(ColourOfFile(1), Colour(1));
    }
    EXPECT_TRUE(reports.empty());
}

// The program's end while the store's background write is held at the point of its notice to the
// event loop, with the document open and with its close under way: the write hands nothing to the
// application that went, and the store's end returns only after the write has ended. A program of its
// own ends its application (testchild/UndoWriteAtExit.cpp), whose memory is made unreadable then.
TEST(UndoStoreAtExit, AWriteHeldAtItsNoticeNeverReachesTheApplicationThatWent) {
    for (const char *when : {"open", "closed"}) {
        SCOPED_TRACE(when);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        QProcess child;
        child.start(QStringLiteral(QUILLORA_UNDO_WRITE_AT_EXIT), {dir.path(), QString::fromLatin1(when)});
        ASSERT_TRUE(child.waitForFinished(-1));
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << "ended by a fault";
        EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
        EXPECT_TRUE(QDir(dir.path()).entryList({"*.m_temp"}).isEmpty());
    }
}

TEST_F(UndoStoreTest, ResetDeletesEveryFile) {
    for (int n = 1; n <= 5; ++n)
        Push(n);
    store.ResetUndoHistory();
    EXPECT_EQ(store.UndoIndex(), 0);
    EXPECT_EQ(store.RedoTop(), 0);
    EXPECT_TRUE(QDir(folder).entryList({"*.m_temp"}).isEmpty());
}

// The instance's snapshot folder is private and stays; the folders of instances that died go, in
// the program's temporary folder and where earlier versions kept theirs: the private folder in the
// cache and the one in the runtime folder (memory that a desktop cannot swap out).
TEST(UndoInstanceFolder, IsPrivateAndStaleFoldersOfDeadInstancesGo) {
    QTemporaryDir tmp, runtime;
    ASSERT_TRUE(tmp.isValid() && runtime.isValid());
    const QString saved = gTempFolder;
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    gTempFolder = tmp.path() + "/";
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    const QString own = UndoInstanceFolder();
    EXPECT_TRUE(own.startsWith(gTempFolder)) << own.toStdString();
    EXPECT_TRUE(QFileInfo(own).isDir());
    EXPECT_EQ(QFileInfo(own).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
    ASSERT_TRUE(QFile(own + "12001.m_temp").open(QIODevice::WriteOnly));
    const QStringList stale = {gTempFolder + "undo-4000000/", sys::PrivateTempFolder() + "undo-4000001/",
                               sys::PrivateRuntimeFolder() + "undo-4000002/"};
    for (const QString &folder : stale) {
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QFile(folder + "0001.m_temp").open(QIODevice::WriteOnly));
    }
    EXPECT_GE(RemoveStaleUndoFolders(), 3);
    for (const QString &folder : stale)
        EXPECT_FALSE(QFileInfo::exists(folder)) << folder.toStdString();
    EXPECT_TRUE(QFile::exists(own + "12001.m_temp"));
    savedRuntime.isNull() ? qunsetenv("XDG_RUNTIME_DIR") : qputenv("XDG_RUNTIME_DIR", savedRuntime);
    gTempFolder = saved;
}

TEST(UndoInstanceFolder, TwoStoresOfTheSameSlotInTwoInstanceFoldersNeverMeet) {
    QTemporaryDir a, b;
    clsUndoStore first, second;
    first.SetFileNames("0", a.path() + "/undo-1/");
    second.SetFileNames("0", b.path() + "/undo-2/");
    QDir().mkpath(a.path() + "/undo-1");
    QDir().mkpath(b.path() + "/undo-2");
    clsDIB d;
    Make(d, 2, 2, [](int, int) { return 0xFF; });
    ASSERT_TRUE(first.prepareRedo(d));
    ASSERT_TRUE(second.prepareRedo(d));
    second.ResetUndoHistory();
    EXPECT_TRUE(QFile::exists(first.SnapshotFileName(1)));
}

} // namespace
