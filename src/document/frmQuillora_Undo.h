#pragma once
// The document's undo store: up to eleven whole-image snapshot files (001 the base of Undo All,
// 002 to 011 the states after up to ten changes) and the two counters that walk them. The window
// owns one store; the store owns the files and the counters, never the image: the window hands it
// the image to write and the bitmap to restore into.
//
// Each running instance keeps its snapshot files in a folder of its own inside the private
// temporary folder (UndoInstanceFolder), so that a second instance, whose documents may reuse the
// same slot numbers, never touches the first one's files. The folder goes when the program ends;
// folders left by instances that died are removed by the next start (RemoveStaleUndoFolders).
#include <QString>

#include <cstdint>
#include <functional>

class clsDIB;

// This instance's folder of snapshot files, made on first use (mode 0700) and held for the
// process's life; ends with "/". Falls back to the private temporary folder itself when the
// folder cannot be made.
QString UndoInstanceFolder();
// Removes the snapshot folders of instances that no longer run; returns how many went.
int RemoveStaleUndoFolders();

// The message shown (once) when a snapshot cannot be written.
QString UndoSnapshotFailedText();

class clsUndoStore {
public:
    clsUndoStore() = default;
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
    void Yield() const {
        if (yield)
            yield();
    }
    void DeleteFrom(int32_t inFirst, int32_t inLast);

    QString m_Prefix;
    QString m_Ext = QStringLiteral(".m_temp");
    int16_t m_UndoIndex = 0;
    int16_t m_RedoTop = 0;
    bool m_FailureShown = false;
};
