#pragma once
// Tests of the undo store's background write: a gate that holds the store's writing thread in the
// middle of the file, as a thread of the least priority is held on a busy core, for as long as a
// test wants, and the room the files of a folder take on the disk.
#include "document/frmQuillora_Undo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <sys/stat.h>

namespace doctest {

// Attached to a store, holds its thread before the thread's piece holdAt (counted from 1; 0 holds
// none) until release(), and notes the pieces (their offsets) each side wrote: the thread's, and the
// window's (settle's, on the thread that attached the gate). release() before the store goes: the
// store's end waits for its thread. A held piece fails once let go when heldFails is set. Made with
// Make: the store's writes keep it while they may call it.
class WriterGate : public std::enable_shared_from_this<WriterGate> {
public:
    static std::shared_ptr<WriterGate> Make(size_t inHoldAt, bool inHeldFails = false) {
        return std::shared_ptr<WriterGate>(new WriterGate(inHoldAt, inHeldFails));
    }
    WriterGate(const WriterGate &) = delete;
    WriterGate &operator=(const WriterGate &) = delete;

    void attach(clsUndoStore &inStore) {
        inStore.backgroundWriteHook = [self = shared_from_this()](int64_t at) { return self->piece(at); };
        inStore.backgroundNoticeHook = [self = shared_from_this()] {
            std::lock_guard<std::mutex> lock(self->m_Mutex);
            self->m_Reached = true; // not held: the thread wrote the whole file
            self->m_Wake.notify_all();
        };
    }
    // Waits until the thread is held (or, when it holds none, has written the whole file).
    void waitHeld() {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Wake.wait(lock, [&] { return m_Reached; });
    }
    void release() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Released = true;
        m_Wake.notify_all();
    }
    std::vector<int64_t> threadPieces() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_ThreadPieces;
    }
    std::vector<int64_t> windowPieces() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_WindowPieces;
    }
    // Called on the window's side before each of its pieces.
    std::function<void()> onWindowPiece;

private:
    WriterGate(size_t inHoldAt, bool inHeldFails) : m_HoldAt(inHoldAt), m_HeldFails(inHeldFails) {}
    bool piece(int64_t at) {
        std::unique_lock<std::mutex> lock(m_Mutex);
        if (std::this_thread::get_id() == m_Window) {
            m_WindowPieces.push_back(at);
            lock.unlock();
            if (onWindowPiece)
                onWindowPiece();
            return true;
        }
        m_ThreadPieces.push_back(at);
        if (m_ThreadPieces.size() != m_HoldAt)
            return true;
        m_Reached = true;
        m_Wake.notify_all();
        m_Wake.wait(lock, [&] { return m_Released; });
        return !m_HeldFails;
    }
    const size_t m_HoldAt;
    const bool m_HeldFails;
    const std::thread::id m_Window = std::this_thread::get_id();
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    bool m_Reached = false, m_Released = false;
    std::vector<int64_t> m_ThreadPieces, m_WindowPieces;
};

// Lets the gate go when it goes, so that a test that stops early does not leave the store's end
// waiting for a held thread (declared after the store, it goes first).
class GateReleaser {
public:
    explicit GateReleaser(const std::shared_ptr<WriterGate> &inGate) : m_Gate(inGate) {}
    ~GateReleaser() { m_Gate->release(); }
    GateReleaser(const GateReleaser &) = delete;
    GateReleaser &operator=(const GateReleaser &) = delete;

private:
    std::shared_ptr<WriterGate> m_Gate;
};

// The room the files of a folder take on the disk (their allocated blocks; a hole takes none).
inline int64_t RoomTaken(const QString &inFolder) {
    int64_t bytes = 0;
    for (const QFileInfo &f : QDir(inFolder).entryInfoList(QDir::Files | QDir::Hidden)) {
        struct stat st {};
        if (::stat(QFile::encodeName(f.absoluteFilePath()).constData(), &st) == 0)
            bytes += int64_t(st.st_blocks) * 512;
    }
    return bytes;
}

// Lets the event loop run (the store's thread's notice) until inDone holds; false when it does not
// come while the loop runs a few thousand times.
inline bool ProcessEventsUntil(const std::function<bool()> &inDone) {
    for (int i = 0; i < 4000; ++i) {
        if (inDone())
            return true;
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return inDone();
}

} // namespace doctest
