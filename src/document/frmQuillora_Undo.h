#pragma once
// The document's undo store: up to eleven whole-image snapshot files (001 the base of Undo All,
// 002 to 011 the states after up to ten changes) and the two counters that walk them. The window
// owns one store; the store owns the files and the counters, never the image: the window hands it
// the image to write and the bitmap to restore into.
//
// Each running instance keeps its snapshot files in a folder of its own inside the program's
// temporary folder, on the disk (UndoInstanceFolder), so that a second instance, whose documents may
// reuse the same slot numbers, never touches the first one's files. The folder goes when the program
// ends; folders left by instances that died are removed by the next start (RemoveStaleUndoFolders).
#include <QString>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class clsDIB;

// This instance's folder of snapshot files inside the program's temporary folder (ProgramTempFolder),
// made at the first use there (mode 0700, sys::OwnFolder) and held for the process's life; ends with
// "/". Falls back to the temporary folder itself when the folder cannot be made.
QString UndoInstanceFolder();
// Removes the snapshot folders of instances that no longer run, in the program's temporary folder
// and where earlier versions kept them (the private folder itself, the one in the runtime folder);
// a running instance's stay. Returns how many went.
int RemoveStaleUndoFolders();

// The message shown (once) when a snapshot cannot be written.
QString UndoSnapshotFailedText();

class clsUndoStore {
public:
    clsUndoStore();
    ~clsUndoStore();
    clsUndoStore(const clsUndoStore &) = delete;
    clsUndoStore &operator=(const clsUndoStore &) = delete;

    // UndoFilePrefix = the instance folder followed by the window's Tag; UndoFileExt = ".m_temp".
    void SetFileNames(const QString &inTag, const QString &inFolder = UndoInstanceFolder());
    const QString &UndoFilePrefix() const { return m_Prefix; }
    const QString &UndoFileExt() const { return m_Ext; }
    // UndoFilePrefix + the number as three digits + UndoFileExt.
    QString SnapshotFileName(int32_t inNumber) const;

    int16_t UndoIndex() const { return m_UndoIndex; }
    int16_t RedoTop() const { return m_RedoTop; }

    // Called after every deleted or renamed file and after each write (the window's DoEvents).
    std::function<void()> yield;
    // Shows the failure of a snapshot write; called once per run of failures (a later successful
    // write re-arms it). By default the message box service with an OK button.
    std::function<void(const QString &)> reportFailure;

    // Writes inDIB as the next snapshot (rotating out the oldest undo step when all ten are used).
    // Nothing at all happens when inDIB holds no image. The counters advance only when the file was
    // written; a failure is reported once and leaves the history as it was. True when written.
    bool prepareRedo(clsDIB &inDIB);
    // prepareRedo with the snapshot already written to inWritten (by a clsSnapshotWriter, of the
    // image inDIB holds): the file is moved into place instead of writing inDIB again. When it
    // cannot be moved, inDIB is written as prepareRedo writes it.
    bool prepareRedoFrom(const QString &inWritten, clsDIB &inDIB);
    // prepareRedo without waiting for the disk (the first snapshot of an opened file): the rows are
    // packed here into memory of the file's form, so nothing of inDIB is read after the call and the
    // image may change at once; a thread of the store's own, with the least of the processor's time,
    // puts them into the file. The counters advance at once. Every other call of the store that
    // reads or moves the files first completes the write (settle); a write that failed takes its
    // step back and is reported as a failed prepareRedo is. Falls back to prepareRedo when the
    // background write cannot be started.
    bool prepareRedoInBackground(clsDIB &inDIB);
    // Completes a background write and takes its outcome; nothing when none is pending. The store's
    // thread is never waited for: when it has not written the whole file yet, the pieces it has not
    // written are written here, on the caller's thread, into a file of their own that takes the
    // snapshot's name, and the snapshot is read from the two until the thread has let go of its
    // file and its pieces have been moved over (at its notice or a later call of the store); the two
    // never take more room than one snapshot and a piece. Also run by the event loop as soon as the
    // thread has written the whole file.
    void settle();
    bool writePending() const { return m_Pending != nullptr; }
    // A seam for tests: called before each piece of a background write with the piece's offset in
    // the file (the bytes before it), on the thread that writes the piece (the store's thread, or the
    // caller of settle for the pieces it writes); false makes the write fail there.
    std::function<bool(int64_t inAt)> backgroundWriteHook;
    // A seam for tests: called in settle, on its caller's thread, once the file of a background write
    // is complete (or its write has failed), before settle turns to the store's thread.
    std::function<void()> backgroundFileDoneHook;
    // A seam for tests: called on the writing thread once it has written the whole file itself (no
    // settle took the write over), after the write's last abort test and before its notice goes to
    // the event loop.
    std::function<void()> backgroundNoticeHook;

    // Where a snapshot made while its image is still loading is written: beside the numbered
    // files, under a name of its own, until prepareRedoFrom moves it into place.
    QString PendingFileName() const;
    // Deletes the files 001 to 011 and sets both counters to 0.
    void ResetUndoHistory();
    void DeleteUndoFiles();

    // Availability, as the Edit menu and the edit buttons use it.
    bool CanUndo(bool inHasImage) const { return inHasImage && m_UndoIndex > 1; }
    bool CanRedo(bool inHasImage) const { return inHasImage && m_UndoIndex < m_RedoTop && m_RedoTop > 1; }
    bool CanUndoAll(bool inHasImage) const { return CanUndo(inHasImage) || CanRedo(inHasImage); }

    // Undo's counter step: lowers UndoIndex and gives the file to restore; false (nothing changed)
    // at UndoIndex 1 or below. A floating paste's snapshot is dropped with DropPasteSnapshot.
    bool StepBack(QString &outFile);
    // Lowers RedoTop by one when it is above 1.
    void DropPasteSnapshot();
    // Redo's counter step: raises UndoIndex and gives the file to restore; false (nothing changed)
    // when Redo is not possible or the next file is missing.
    bool StepForward(QString &outFile);
    // Undo All's file work: deletes 002 to 011 and sets both counters to 1. Gives the file 001 to
    // restore when it exists; otherwise writes inDIB (when it holds an image) as the new 001 and
    // gives an empty name.
    bool StepToBase(clsDIB &inDIB, QString &outFile);

    // Loads a snapshot file into inDIB at 32 bits per pixel (its own size); false and inDIB
    // untouched when the file is missing or unreadable.
    static bool RestoreUndoSnapshot(const QString &inFile, clsDIB &inDIB);

private:
    struct BackgroundWrite;
    void Yield() const {
        if (yield)
            yield();
    }
    void ReportFailureOnce();
    // Stops a background write: its step goes at once; the thread, which ends after the piece it is
    // writing, is not waited for, and its file goes once it has let go of it.
    void cancelPending();
    // The notice of the background write of that serial number: its thread has ended its work.
    void backgroundNotice(uint64_t inSerial);
    // Gives back the file and the memory of writes taken over whose thread has no piece in flight
    // any more, and joins the threads that have ended; never waits.
    void reapRetired();
    void DeleteFrom(int32_t inFirst, int32_t inLast);
    // Removes a snapshot file, whichever of its parts the store holds with it.
    void RemoveSnapshotFile(const QString &inFile);
    // Where settle writes the rest of a background write whose thread is still writing.
    QString TakeOverFileName() const;
    bool push(const std::function<bool(const QString &)> &inWrite);

    QString m_Prefix;
    QString m_Ext = QStringLiteral(".m_temp");
    int16_t m_UndoIndex = 0;
    int16_t m_RedoTop = 0;
    bool m_FailureShown = false;
    std::shared_ptr<BackgroundWrite> m_Pending;
    // Writes settled or taken over whose thread may still run, kept until it is joined.
    std::vector<std::shared_ptr<BackgroundWrite>> m_Retired;
    uint64_t m_Serial = 0;
    // The writing thread's notice to the event loop finds the store through this only while it lives.
    std::shared_ptr<clsUndoStore *> m_Alive = std::make_shared<clsUndoStore *>(this);
};

// Writes a snapshot file while the rows of its image are still being made (the decode of an opened
// file), so that the first snapshot costs the open little beyond packing its rows. The rows are
// packed into blocks of the file's form as they are made ready, on the caller's thread; a thread of
// the writer's own puts the blocks into the file. The thread never reads the image, so the image may
// go at any time; finish tells whether the file holds every row. Only images without alpha at 32
// bits per pixel are written this way.
class clsSnapshotWriter {
public:
    clsSnapshotWriter() = default;
    ~clsSnapshotWriter() { abandon(); }
    clsSnapshotWriter(const clsSnapshotWriter &) = delete;
    clsSnapshotWriter &operator=(const clsSnapshotWriter &) = delete;

    // Makes inPath and starts the writing thread for an image of inWidth x inHeight pixels whose
    // top row lies at inTop, the next inStep bytes further (negative for bottom-up memory). False,
    // with nothing made, when the file or the thread cannot be had, the size is not one a snapshot
    // holds, or the writer was begun already.
    bool begin(const QString &inPath, const uint8_t *inTop, std::ptrdiff_t inStep, int32_t inWidth,
               int32_t inHeight);
    // The rows from the top up to (not including) row inRows are final: those not yet taken are
    // packed now.
    void rowsReady(int32_t inRows);
    // Waits for the thread. True when every row was made ready and written; otherwise the file is
    // removed.
    bool finish();
    // Stops the thread without waiting for the rest of the file and removes the file.
    void abandon();
    bool started() const { return !m_Path.isEmpty(); }
    // inDIB's image lies in the memory that was watched, with the same rows (so, when nothing
    // painted on it since, the file holds that image).
    bool covers(clsDIB &inDIB) const;
    const QString &path() const { return m_Path; }

private:
    struct Job {
        int block;
        const uint8_t *data;
        int64_t at, bytes;
        int32_t rows;
    };
    void run();
    void stop(bool inAbort);
    int takeBlock(); // a free block, made when fewer than the most exist; -1 after a failure

    QString m_Path;
    int m_Fd = -1;
    const uint8_t *m_Top = nullptr;
    std::ptrdiff_t m_Step = 0;
    int32_t m_Width = 0, m_Height = 0, m_RowsPerBlock = 1;
    int64_t m_Stride = 0;
    // The caller's side: the block being filled, its first row and its row count, rows packed.
    int m_Current = -1;
    uint8_t *m_CurrentData = nullptr;
    int32_t m_BlockFirst = 0, m_BlockRows = 0, m_Packed = 0;
    bool m_Lost = false;
    // Shared with the thread, under the mutex.
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::vector<std::vector<uint8_t>> m_Blocks;
    std::vector<int> m_Free;
    std::vector<Job> m_Queue;
    int32_t m_Written = 0;
    bool m_Finishing = false, m_Abort = false, m_Failed = false, m_Done = false;
    std::thread m_Thread;
};
