#include "document/frmQuillora_Undo.h"

#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "core/clsDIB.h"
#include "platform/sys/ApplicationPost.h"
#include "platform/sys/FileIO.h"
#include "platform/sys/OwnFolder.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {

const QString kFolderStem = QStringLiteral("undo-");

// Snapshots of an image without alpha are 24-bit BMP files written and read here straight from and
// into the 32-bit section's memory (the general bitmap writer and reader pass every pixel through
// the raster layer's conversions, many times slower for a whole image at every change).
constexpr int32_t kHead = 54;

uint8_t *RowOf(clsDIB &d, int32_t y) { // y = 0 the top row; BottomUp() tells rows stored top-down
    const int32_t row = d.BottomUp() ? y : d.DIBHeight() - 1 - y;
    return d.DIBBitsPtr() + int64_t(row) * d.BytesPerScanline();
}

void Put16(std::vector<uint8_t> &b, size_t at, uint32_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
void Put32(std::vector<uint8_t> &b, size_t at, uint32_t v) {
    Put16(b, at, v & 0xFFFF);
    Put16(b, at + 2, v >> 16);
}
uint32_t Get32(const std::vector<uint8_t> &b, size_t at) {
    return uint32_t(b[at]) | (uint32_t(b[at + 1]) << 8) | (uint32_t(b[at + 2]) << 16) |
           (uint32_t(b[at + 3]) << 24);
}

// One row between the section's 4-byte pixels and the file's 3-byte ones. The file holds no alpha:
// a restored pixel's fourth byte is 0. None reads or writes past either row's pixels.
void PackRowScalar(const uint8_t *s, uint8_t *d, int32_t w) {
    for (int32_t x = 0; x < w; ++x, s += 4, d += 3) {
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
    }
}
void UnpackRowScalar(const uint8_t *s, uint8_t *d, int32_t w) {
    for (int32_t x = 0; x < w; ++x, s += 3, d += 4) {
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
        d[3] = 0;
    }
}

#if defined(__x86_64__) || defined(__i386__)
// Four pixels a shuffle; the last pixels of the row go by the scalar loop, so that no 16-byte store
// passes the row's end.
__attribute__((target("ssse3"))) void PackRowSSSE3(const uint8_t *s, uint8_t *d, int32_t w) {
    const __m128i pick = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    int32_t x = 0;
    for (; x + 6 <= w; x += 4, s += 16, d += 12)
        _mm_storeu_si128(reinterpret_cast<__m128i *>(d),
                         _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(s)), pick));
    PackRowScalar(s, d, w - x);
}
__attribute__((target("ssse3"))) void UnpackRowSSSE3(const uint8_t *s, uint8_t *d, int32_t w) {
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    int32_t x = 0;
    // 16 bytes loaded for 12 used: the last pixels go by the scalar loop, so that no load passes
    // the row's end.
    for (; x + 6 <= w; x += 4, s += 12, d += 16)
        _mm_storeu_si128(reinterpret_cast<__m128i *>(d),
                         _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(s)), spread));
    UnpackRowScalar(s, d, w - x);
}
// Sixteen pixels a step: 48 bytes in by a masked load, which touches nothing past them, each fourth
// output byte zeroed by the permute's mask; the last pixels by masked loads and stores as well.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) void UnpackRowVBMI(const uint8_t *s, uint8_t *d,
                                                                          int32_t w) {
    alignas(64) static constexpr uint8_t kIndex[64] = {
        0,  1,  2,  0,  3,  4,  5,  0,  6,  7,  8,  0,  9,  10, 11, 0,  12, 13, 14, 0,  15, 16,
        17, 0,  18, 19, 20, 0,  21, 22, 23, 0,  24, 25, 26, 0,  27, 28, 29, 0,  30, 31, 32, 0,
        33, 34, 35, 0,  36, 37, 38, 0,  39, 40, 41, 0,  42, 43, 44, 0,  45, 46, 47, 0};
    const __m512i index = _mm512_load_si512(kIndex);
    const __mmask64 colours = 0x7777777777777777ull;
    int32_t x = 0;
    for (; x + 16 <= w; x += 16, s += 48, d += 64) {
        const __m512i v = _mm512_maskz_loadu_epi8(0x0000FFFFFFFFFFFFull, s);
        _mm512_storeu_si512(d, _mm512_maskz_permutexvar_epi8(colours, index, v));
    }
    if (const int32_t n = w - x) { // 1 to 15 pixels
        const __m512i v = _mm512_maskz_loadu_epi8((__mmask64(1) << (3 * n)) - 1, s);
        _mm512_mask_storeu_epi8(d, (__mmask64(1) << (4 * n)) - 1,
                                _mm512_maskz_permutexvar_epi8(colours, index, v));
    }
}
bool HaveSSSE3() {
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}
bool HaveVBMI() {
    static const bool has = __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512bw");
    return has;
}
void PackRow(const uint8_t *s, uint8_t *d, int32_t w) {
    HaveSSSE3() ? PackRowSSSE3(s, d, w) : PackRowScalar(s, d, w);
}
void UnpackRow(const uint8_t *s, uint8_t *d, int32_t w) {
    if (HaveVBMI())
        UnpackRowVBMI(s, d, w);
    else if (HaveSSSE3())
        UnpackRowSSSE3(s, d, w);
    else
        UnpackRowScalar(s, d, w);
}
#else
void PackRow(const uint8_t *s, uint8_t *d, int32_t w) {
    PackRowScalar(s, d, w);
}
void UnpackRow(const uint8_t *s, uint8_t *d, int32_t w) {
    UnpackRowScalar(s, d, w);
}
#endif

// Rows pass through a buffer of a few megabytes, so a push or a restore allocates nothing of the
// image's size (on a 12-megapixel image the page faults of such buffers cost more than the copy).
constexpr int64_t kBlockBytes = int64_t(1) << 22;

// A restore of at least this many bytes of rows goes in two threads.
constexpr int64_t kSplitBytes = int64_t(8) << 20;

// Reads exactly inBytes at inAt; false at an error or the file's end.
bool ReadFully(int fd, uint8_t *outTo, int64_t inAt, int64_t inBytes) {
    while (inBytes > 0) {
        const ssize_t got = ::pread(fd, outTo, size_t(inBytes), off_t(inAt));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        outTo += got;
        inAt += got;
        inBytes -= got;
    }
    return true;
}

int64_t SnapshotStride(int32_t w) {
    return (int64_t(w) * 3 + 3) & ~int64_t(3);
}

// The file header and information header of a w x h snapshot; empty when the file's size would
// not fit its 32-bit size field.
std::vector<uint8_t> SnapshotHead(int32_t w, int32_t h) {
    const int64_t stride = SnapshotStride(w);
    const int64_t total = kHead + stride * h;
    if (w < 1 || h < 1 || total > int64_t(UINT32_MAX))
        return {};
    std::vector<uint8_t> head(kHead, 0);
    head[0] = 'B';
    head[1] = 'M';
    Put32(head, 2, uint32_t(total));
    Put32(head, 10, kHead);
    Put32(head, 14, 40);
    Put32(head, 18, uint32_t(w));
    Put32(head, 22, uint32_t(h));
    Put16(head, 26, 1);
    Put16(head, 28, 24);
    Put32(head, 34, uint32_t(stride * h));
    return head;
}

// Writes exactly inBytes at inAt; false at an error.
bool WriteFully(int fd, const uint8_t *inFrom, int64_t inAt, int64_t inBytes) {
    while (inBytes > 0) {
        const ssize_t put = ::pwrite(fd, inFrom, size_t(inBytes), off_t(inAt));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        inFrom += put;
        inAt += put;
        inBytes -= put;
    }
    return true;
}

bool WriteSnapshot(const QString &path, clsDIB &dib) {
    if (dib.DIBhasAlpha() || dib.InfoHeader().biBitCount != 32 || !dib.DIBBitsPtr())
        return dib.Save_DIB_To_File(path, dib);
    const int32_t w = dib.DIBWidth(), h = dib.DIBHeight();
    const int64_t stride = SnapshotStride(w);
    const std::vector<uint8_t> head = SnapshotHead(w, h);
    if (head.empty())
        return false;
    // A snapshot is private and is never the only copy of anything: a plain write (no flush to the
    // disk as a replacing save makes) keeps the push near the speed of the disk cache; a file left
    // incomplete by a failure is removed and the counters stay.
    QFile f(path);
    bool ok = f.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
              f.write(reinterpret_cast<const char *>(head.data()), kHead) == kHead;
    const int32_t rowsPerBlock = int32_t(std::max<int64_t>(1, kBlockBytes / stride));
    std::vector<uint8_t> block(size_t(stride * rowsPerBlock), 0);
    for (int32_t y0 = 0; ok && y0 < h; y0 += rowsPerBlock) {
        const int32_t n = std::min(rowsPerBlock, h - y0);
        for (int32_t i = 0; i < n; ++i) { // the file's rows bottom-up
            PackRow(RowOf(dib, h - 1 - (y0 + i)), block.data() + stride * i, w);
        }
        ok = f.write(reinterpret_cast<const char *>(block.data()), stride * n) == stride * n;
    }
    f.close();
    if (!ok || f.error() != QFile::NoError) {
        QFile::remove(path);
        return false;
    }
    return true;
}

// Snapshots in two parts. When the first snapshot of an open is needed before the store's thread has
// written all of it, the rest is written into a file of its own, at the same offsets, and that file
// takes the snapshot's name; the first bytes, up to headBytes, stay in the thread's file (which no
// one may write, rename or remove while the thread is in the middle of a piece) until the thread
// has let go of it and the store has moved them over. The rest's file holds nothing there till
// then (a hole, so it is no snapshot of its own), and every reader of a snapshot asks here for the
// part it lacks. The entry goes before the store removes the rest's file, whose descriptor it keeps
// open, so that no other file can come to the same number meanwhile.
struct SplitEntry {
    dev_t dev;
    ino_t ino;
    int headFd;
    int64_t headBytes;
};
std::mutex gSplitsMutex;
std::vector<SplitEntry> gSplits;

bool FileId(int fd, dev_t &outDev, ino_t &outIno) {
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return false;
    outDev = st.st_dev;
    outIno = st.st_ino;
    return true;
}

// The part that the snapshot file open at fd lacks: the file open at outHeadFd holds its bytes
// below outHeadBytes. False (a snapshot whole in its file) when it lacks none.
bool SplitPartOf(int fd, int &outHeadFd, int64_t &outHeadBytes) {
    dev_t dev{};
    ino_t ino{};
    if (!FileId(fd, dev, ino))
        return false;
    std::lock_guard<std::mutex> hold(gSplitsMutex);
    for (const SplitEntry &e : gSplits)
        if (e.dev == dev && e.ino == ino && e.headBytes > 0) {
            outHeadFd = e.headFd;
            outHeadBytes = e.headBytes;
            return true;
        }
    return false;
}

// Reads exactly inBytes at inAt of a snapshot whose bytes below inHeadBytes are in inHeadFd (none
// when inHeadBytes is 0) and the others in inFd.
bool ReadParts(int inFd, int inHeadFd, int64_t inHeadBytes, uint8_t *outTo, int64_t inAt, int64_t inBytes) {
    if (inAt < inHeadBytes) {
        const int64_t n = std::min(inBytes, inHeadBytes - inAt);
        if (!ReadFully(inHeadFd, outTo, inAt, n))
            return false;
        outTo += n;
        inAt += n;
        inBytes -= n;
    }
    return inBytes == 0 || ReadFully(inFd, outTo, inAt, inBytes);
}

// 1 read, 0 not a snapshot of our own form (the general reader takes it), -1 failed. inDIB is
// recreated only after the header and the file's length were checked, and kept when it already
// has the snapshot's size at 32 bits.
int ReadSnapshot(const QString &path, clsDIB &out) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return -1;
    const int fd = f.handle();
    int headFd = -1;
    int64_t headBytes = 0;
    if (!SplitPartOf(fd, headFd, headBytes))
        headBytes = 0;
    uint8_t head[kHead];
    if (!ReadParts(fd, headFd, headBytes, head, 0, kHead))
        return 0;
    const std::vector<uint8_t> b(head, head + kHead);
    if (b[0] != 'B' || b[1] != 'M' || Get32(b, 14) != 40 || b[28] != 24 || Get32(b, 30) != 0)
        return 0;
    const int32_t w = int32_t(Get32(b, 18)), h = int32_t(Get32(b, 22));
    const uint32_t off = Get32(b, 10);
    if (w < 1 || h < 1 || off < uint32_t(kHead))
        return 0;
    const int64_t stride = (int64_t(w) * 3 + 3) & ~int64_t(3);
    // The rows' bytes in 64 unsigned bits, where the largest header's (about 1.4e19) still fits.
    const uint64_t rowBytes = uint64_t(stride) * uint64_t(h);
    if (uint64_t(off) + rowBytes > uint64_t(f.size()))
        return -1;
    const bool reuse = out.DIBhDIB() != 0 && out.DIBWidth() == w && out.DIBHeight() == h &&
                       out.InfoHeader().biBitCount == 32 && out.DIBBitsPtr();
    if (!reuse && !out.CreateBlankDIB(w, h, 32, 0xFFFFFF, false))
        return -1;
    // File rows [inFirst, inEnd) (bottom-up), read at their own offset through a buffer of a few
    // megabytes. A large image goes in two halves at once: one thread alone does not reach the
    // speed of the memory.
    const auto readRows = [&](int32_t inFirst, int32_t inEnd) {
        const int32_t rowsPerBlock = int32_t(std::max<int64_t>(1, kBlockBytes / stride));
        std::vector<uint8_t> block(size_t(stride * std::min(rowsPerBlock, inEnd - inFirst)));
        for (int32_t y0 = inFirst; y0 < inEnd; y0 += rowsPerBlock) {
            const int32_t n = std::min(rowsPerBlock, inEnd - y0);
            if (!ReadParts(fd, headFd, headBytes, block.data(), off + stride * y0, stride * n))
                return false; // the file shrank while it was read
            for (int32_t i = 0; i < n; ++i)
                UnpackRow(block.data() + stride * i, RowOf(out, h - 1 - (y0 + i)), w);
        }
        return true;
    };
    bool ok = false;
    std::thread other;
    bool firstOk = false;
    const int32_t half = stride * h >= kSplitBytes ? h / 2 : 0;
    if (half > 0) {
        try {
            other = std::thread([&] { firstOk = readRows(0, half); });
        } catch (const std::system_error &) { // no thread to be had: all rows here
        }
    }
    if (other.joinable()) {
        ok = readRows(half, h);
        other.join();
        ok = ok && firstOk;
    } else {
        ok = readRows(0, h);
    }
    if (!ok)
        return -1;
    out.setDIBhasAlpha(false);
    return 1;
}

} // namespace

QString UndoInstanceFolder() {
    const QString base = ProgramTempFolder();
    const QString own = sys::OwnFolder(base, kFolderStem);
    return own.isEmpty() ? base : own;
}

int RemoveStaleUndoFolders() {
    // Besides the program's temporary folder: where earlier versions kept theirs, the private
    // folder itself and the one in the runtime folder.
    QStringList bases;
    for (const QString &base : {ProgramTempFolder(), sys::PrivateTempFolder(), sys::PrivateRuntimeFolder()}) {
        const QString real = QFileInfo(base).canonicalFilePath();
        if (!base.isEmpty() && !real.isEmpty() && !bases.contains(real))
            bases.push_back(real);
    }
    int removed = 0;
    for (const QString &base : bases)
        removed += sys::RemoveFoldersOfEndedOwners(base, kFolderStem);
    return removed;
}

QString UndoSnapshotFailedText() {
    return QStringLiteral("Failed to write an undo snapshot to the temporary folder.  The last change cannot "
                          "be undone.");
}

// The pieces a background write goes to the file in: small, so that an abort (a close) waits for
// little, large enough that the calls cost nothing beside the copying.
constexpr int64_t kBackgroundPiece = int64_t(1) << 20;

namespace {

// A thread whose end can be asked for without waiting, so that the window never waits for one that
// has the least of the processor's time; joined at the object's end at the latest. The work given
// to start is destroyed on the thread once it has run.
class WriterThread {
public:
    WriterThread() = default;
    ~WriterThread() { join(); }
    WriterThread(const WriterThread &) = delete;
    WriterThread &operator=(const WriterThread &) = delete;

    bool start(std::function<void()> inWork) {
        auto work = std::make_unique<std::function<void()>>(std::move(inWork));
        if (::pthread_create(&m_Id, nullptr, &Entry, work.get()) != 0)
            return false;
        (void)work.release(); // the thread's own now
        m_Running = true;
        return true;
    }
    // True when no thread runs any more (joined now when it has just ended); never waits.
    bool tryJoin() {
        if (m_Running && ::pthread_tryjoin_np(m_Id, nullptr) == 0)
            m_Running = false;
        return !m_Running;
    }
    void join() {
        if (m_Running)
            ::pthread_join(m_Id, nullptr);
        m_Running = false;
    }

private:
    static void *Entry(void *inWork) {
        const std::unique_ptr<std::function<void()>> work(static_cast<std::function<void()> *>(inWork));
        (*work)();
        return nullptr;
    }
    pthread_t m_Id{};
    bool m_Running = false;
};

} // namespace

// A background write: the whole file's bytes, packed on the caller's thread, and the thread that
// puts them into the pending file, piece by piece, each claimed through a counter. The thread has
// the least of the processor's time and may go without any for seconds on a busy core; the system
// keeps a file to one writer for the whole of each write, so while the thread is in the middle of a
// piece no other write, rename or removal of the same file can go either. So the window never
// waits for it: when settle needs the file before the thread is done, it stops the thread's claims
// and writes the pieces the thread has not written, at its own priority, into a file of its own
// (the snapshot in two parts, see SplitEntry), so that the snapshot never takes the room of more
// than one; once the thread has let go of its file, the store moves the thread's pieces over and
// the thread's file goes. The thread also never gives back the memory nor closes the file (a
// starved thread inside those would hold the process's memory map or the file from the window):
// the store does, once the thread has no piece in flight, and joins the thread once it has ended,
// without waiting for it (until the store's own end).
struct clsUndoStore::BackgroundWrite {
    QString path;
    int fd = -1;
    uint8_t *bytes = nullptr;
    size_t mapped = 0;
    int64_t size = 0;
    int64_t pieces = 0;
    uint64_t serial = 0;
    int16_t oldIndex = 0, oldRedoTop = 0;
    std::function<bool(int64_t)> hook;
    std::function<void()> noticeHook;
    std::atomic<bool> abort{false};
    std::atomic<bool> takenOver{false};
    std::atomic<int64_t> nextPiece{0};  // past the last piece once settle has taken the write over
    std::atomic<int64_t> piecesDone{0}; // the thread's pieces whose write has ended
    std::atomic<int64_t> piecesGood{0}; // of those, the ones written (the first ones: it stops at a failure)
    std::atomic<bool> failed{false};
    int64_t claimed = -1;  // the pieces the thread had claimed when settle took the write over
    bool nameLeft = false; // the file's name was moved into place or removed (the store's side)
    // The snapshot in two parts (the store's side): the file of the rest, which has the snapshot's
    // name, open at restFd; the thread's file open for reading at headFd, which holds the bytes
    // below headBytes. restFd is -1 when the snapshot is whole in one file.
    int restFd = -1, headFd = -1;
    int64_t headBytes = 0;
    dev_t restDev{};
    ino_t restIno{};
    WriterThread thread;

    ~BackgroundWrite() { // the last owner goes once the thread has ended, or waits for it here
        thread.join();
        dropSplit();
        release();
    }
    void release() {
        if (bytes)
            ::munmap(bytes, mapped);
        bytes = nullptr;
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    bool split() const { return restFd >= 0; }
    // The parts are told to the readers: the rest's file is open at inRestFd, the thread's file is
    // opened here for reading (which waits for no write of it). False, with nothing kept, when the
    // thread's file cannot be opened.
    bool makeSplit(int inRestFd, int64_t inHeadBytes) {
        const QByteArray name = QFile::encodeName(path);
        const int head = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        if (head < 0 || !FileId(inRestFd, restDev, restIno)) {
            if (head >= 0)
                ::close(head);
            return false;
        }
        restFd = inRestFd;
        headFd = head;
        headBytes = inHeadBytes;
        std::lock_guard<std::mutex> hold(gSplitsMutex);
        gSplits.push_back({restDev, restIno, headFd, headBytes});
        return true;
    }
    bool isRestOf(dev_t inDev, ino_t inIno) const { return split() && restDev == inDev && restIno == inIno; }
    void setHeadBytes(int64_t inBytes) {
        headBytes = inBytes;
        std::lock_guard<std::mutex> hold(gSplitsMutex);
        for (SplitEntry &e : gSplits)
            if (e.dev == restDev && e.ino == restIno)
                e.headBytes = inBytes;
    }
    // The readers are no longer told of the parts (the snapshot is whole, or goes); the descriptors
    // close.
    void dropSplit() {
        if (!split())
            return;
        {
            std::lock_guard<std::mutex> hold(gSplitsMutex);
            std::erase_if(gSplits, [&](const SplitEntry &e) { return e.dev == restDev && e.ino == restIno; });
        }
        ::close(headFd);
        ::close(restFd);
        headFd = restFd = -1;
        headBytes = 0;
    }
    // Once the thread has let go of its file: its pieces go into the rest's file, from the last one
    // down, the thread's file cut short after each, so that the two together never take more room
    // than the snapshot and one piece. The snapshot is then whole in the rest's file. A piece that
    // cannot be moved (no room for it) leaves the parts as they are then: the readers still read
    // both.
    void joinSplit() {
        if (!split() || !bytes || fd < 0)
            return;
        if (::ftruncate(fd, off_t(headBytes)) != 0) // a piece the thread wrote after the takeover
            return;
        while (headBytes > 0) {
            const int64_t at = (headBytes - 1) / kBackgroundPiece * kBackgroundPiece;
            if (!WriteFully(restFd, bytes + at, at, headBytes - at))
                return;
            setHeadBytes(at);
            if (::ftruncate(fd, off_t(at)) != 0)
                return;
        }
        dropSplit();
    }
    // Stops the thread's claims; gives how many of the first pieces it has written (all of them:
    // the file is complete). Its piece in flight, if any, is the last it writes.
    int64_t takeOver() {
        takenOver = true;
        claimed = std::min(nextPiece.exchange(pieces), pieces);
        return piecesGood;
    }
    // The file and the memory are the store's to close and give back: settle has taken the write
    // over and the thread has no piece in flight.
    bool threadLetGo() const { return claimed >= 0 && piecesDone == claimed; }
    // The thread: the least of the processor's time (a user waiting on the window comes first), the
    // file written in pieces so that an abort or a takeover stops it soon. Once it has written the
    // whole file, or failed, it tells the event loop; after a takeover too, so that the store gives
    // back what it holds.
    void run(std::weak_ptr<clsUndoStore *> inStore) {
        ::setpriority(PRIO_PROCESS, id_t(::syscall(SYS_gettid)), 19);
        for (int64_t piece; !abort && (piece = nextPiece.fetch_add(1)) < pieces;) {
            const int64_t at = piece * kBackgroundPiece;
            const bool good =
                (!hook || hook(at)) && WriteFully(fd, bytes + at, at, std::min(kBackgroundPiece, size - at));
            if (good)
                ++piecesGood;
            else
                failed = true;
            ++piecesDone;
            if (!good)
                break;
        }
        if (!abort && !takenOver && !failed && noticeHook)
            noticeHook();
        // Stopped or not, the store hears of it: what a stopped write leaves goes then.
        sys::PostToApplication([inStore, serial = serial] {
            if (const std::shared_ptr<clsUndoStore *> store = inStore.lock())
                (*store)->backgroundNotice(serial);
        });
    }
};

clsUndoStore::clsUndoStore() = default;

clsUndoStore::~clsUndoStore() {
    cancelPending();
    for (const std::shared_ptr<BackgroundWrite> &job : m_Retired) {
        job->thread.join(); // a piece in flight at most
        job->dropSplit();
        if (!job->nameLeft)
            QFile::remove(job->path);
    }
    m_Retired.clear();
    if (m_Prefix.isEmpty())
        return;
    for (int32_t n = 1; n <= 11; ++n)
        RemoveSnapshotFile(SnapshotFileName(n));
    QFile::remove(PendingFileName());
    QFile::remove(TakeOverFileName());
}

void clsUndoStore::SetFileNames(const QString &inTag, const QString &inFolder) {
    m_Prefix = inFolder + inTag;
    m_Ext = QStringLiteral(".m_temp");
}

QString clsUndoStore::SnapshotFileName(int32_t inNumber) const {
    return m_Prefix + QStringLiteral("%1").arg(inNumber, 3, 10, QLatin1Char('0')) + m_Ext;
}

void clsUndoStore::RemoveSnapshotFile(const QString &inFile) {
    const QByteArray name = QFile::encodeName(inFile);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0)
        return;
    for (const std::shared_ptr<BackgroundWrite> &job : m_Retired)
        if (job->isRestOf(st.st_dev, st.st_ino))
            job->dropSplit();
    ::unlink(name.constData());
}

void clsUndoStore::DeleteFrom(int32_t inFirst, int32_t inLast) {
    for (int32_t n = inFirst; n <= inLast; ++n)
        RemoveSnapshotFile(SnapshotFileName(n));
}

void clsUndoStore::DeleteUndoFiles() {
    cancelPending();
    for (int32_t n = 1; n <= 11; ++n) {
        RemoveSnapshotFile(SnapshotFileName(n));
        Yield();
    }
}

void clsUndoStore::ResetUndoHistory() {
    DeleteUndoFiles(); // a background write pending goes with them
    m_UndoIndex = 0;
    m_RedoTop = 0;
}

bool clsUndoStore::prepareRedo(clsDIB &inDIB) {
    if (inDIB.DIBhDIB() == 0)
        return false;
    return push([&](const QString &inTo) { return WriteSnapshot(inTo, inDIB); });
}

bool clsUndoStore::prepareRedoFrom(const QString &inWritten, clsDIB &inDIB) {
    settle();
    if (inDIB.DIBhDIB() == 0) {
        QFile::remove(inWritten);
        return false;
    }
    return push([&](const QString &inTo) {
        if (QFile::rename(inWritten, inTo))
            return true;
        QFile::remove(inWritten);
        return WriteSnapshot(inTo, inDIB);
    });
}

QString clsUndoStore::PendingFileName() const {
    return m_Prefix + QStringLiteral("new") + m_Ext;
}

QString clsUndoStore::TakeOverFileName() const {
    return m_Prefix + QStringLiteral("now") + m_Ext;
}

bool clsUndoStore::prepareRedoInBackground(clsDIB &inDIB) {
    settle();
    if (inDIB.DIBhDIB() == 0)
        return false;
    // Only a step that rotates nothing and an image of the fast form go this way.
    if (m_UndoIndex >= 11 || inDIB.DIBhasAlpha() || inDIB.InfoHeader().biBitCount != 32 ||
        !inDIB.DIBBitsPtr())
        return prepareRedo(inDIB);
    const int32_t w = inDIB.DIBWidth(), h = inDIB.DIBHeight();
    const std::vector<uint8_t> head = SnapshotHead(w, h);
    if (head.empty())
        return prepareRedo(inDIB);
    auto job = std::make_shared<BackgroundWrite>();
    job->serial = ++m_Serial;
    // A name of the write's own: the file of a write taken over may outlive its settle for as long
    // as its thread holds a piece of it.
    job->path = m_Prefix + QStringLiteral("bg%1").arg(job->serial) + m_Ext;
    const QByteArray name = QFile::encodeName(job->path);
    job->fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (job->fd < 0)
        return prepareRedo(inDIB);
    const int64_t stride = SnapshotStride(w);
    job->size = kHead + stride * h;
    job->pieces = (job->size + kBackgroundPiece - 1) / kBackgroundPiece;
    constexpr size_t kHugePage = size_t(2) << 20;
    const size_t len = (size_t(job->size) + kHugePage - 1) / kHugePage * kHugePage;
    void *m = ::mmap(nullptr, len, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED) {
        job.reset();
        ::unlink(name.constData());
        return prepareRedo(inDIB);
    }
#ifdef MADV_HUGEPAGE
    ::madvise(m, len, MADV_HUGEPAGE); // a few faults for the whole file in place of one a page
#endif
    job->bytes = static_cast<uint8_t *>(m);
    job->mapped = len;
    std::memcpy(job->bytes, head.data(), kHead);
    for (int32_t r = 0; r < h; ++r) { // the file's rows bottom-up; the padding is the fresh zeros
        PackRow(RowOf(inDIB, h - 1 - r), job->bytes + kHead + stride * r, w);
    }
    job->hook = backgroundWriteHook;
    job->noticeHook = backgroundNoticeHook;
    job->oldIndex = m_UndoIndex;
    job->oldRedoTop = m_RedoTop;
    sys::OpenApplicationPost();
    // The thread never outlives the write: the store holds it until the thread is joined.
    if (!job->thread.start(
            [write = job.get(), store = std::weak_ptr<clsUndoStore *>(m_Alive)] { write->run(store); })) {
        job.reset();
        ::unlink(name.constData());
        return prepareRedo(inDIB);
    }
    m_Pending = std::move(job);
    ++m_UndoIndex;
    m_RedoTop = m_UndoIndex;
    return true;
}

void clsUndoStore::settle() {
    reapRetired();
    if (!m_Pending)
        return;
    const std::shared_ptr<BackgroundWrite> job = std::move(m_Pending);
    const int16_t target = m_UndoIndex;
    QString file; // the file that holds the snapshot (or its rest), once it is complete
    bool ok = false;
    const int64_t written = job->takeOver();
    if (written == job->pieces) { // the thread has written every piece
        ok = ::close(job->fd) == 0 && !job->failed;
        job->fd = -1;
        job->release();
        job->nameLeft = true; // moved into place or removed below
        file = job->path;
    } else {
        // The thread is still writing, most likely in the middle of a piece, during which the
        // system lets nobody else write, rename or remove its file (or its write has failed): the
        // pieces it has not written are written here, at their places, into a file of its own, and
        // its file keeps the first ones until it has let go of it (see joinSplit).
        file = TakeOverFileName();
        const QByteArray name = QFile::encodeName(file);
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ok = fd >= 0;
        for (int64_t at = written * kBackgroundPiece; ok && at < job->size; at += kBackgroundPiece)
            ok = (!job->hook || job->hook(at)) &&
                 WriteFully(fd, job->bytes + at, at, std::min(kBackgroundPiece, job->size - at));
        if (ok && written > 0) {
            ok = job->makeSplit(fd, written * kBackgroundPiece); // the descriptor is the split's now
            if (!ok)
                ::close(fd);
        } else if (fd >= 0 && ::close(fd) != 0) {
            ok = false;
        }
    }
    if (backgroundFileDoneHook)
        backgroundFileDoneHook();
    m_Retired.push_back(job);
    if (ok) {
        RemoveSnapshotFile(SnapshotFileName(target)); // a redo step's file at the name
        const QByteArray from = QFile::encodeName(file), to = QFile::encodeName(SnapshotFileName(target));
        ok = std::rename(from.constData(), to.constData()) == 0;
    }
    if (!ok && !file.isEmpty())
        RemoveSnapshotFile(file);
    reapRetired();
    if (!ok) {
        m_UndoIndex = job->oldIndex;
        m_RedoTop = job->oldRedoTop;
        ReportFailureOnce();
        return;
    }
    m_FailureShown = false;
    DeleteFrom(m_RedoTop + 1, 11);
}

void clsUndoStore::backgroundNotice(uint64_t inSerial) {
    if (m_Pending && m_Pending->serial == inSerial)
        settle();
    else
        reapRetired();
}

void clsUndoStore::reapRetired() {
    std::erase_if(m_Retired, [](const std::shared_ptr<BackgroundWrite> &job) {
        if (job->threadLetGo() && !job->nameLeft) {
            job->joinSplit();
            job->release();
            QFile::remove(job->path); // the split's reader keeps what it still needs of it open
            job->nameLeft = true;
        }
        const bool ended = job->thread.tryJoin();
        return job->nameLeft && ended && !job->split();
    });
}

void clsUndoStore::cancelPending() {
    reapRetired();
    if (!m_Pending)
        return;
    const std::shared_ptr<BackgroundWrite> job = std::move(m_Pending);
    job->abort = true;
    job->takeOver(); // no piece is claimed after this: the one in flight, if any, is the last
    m_UndoIndex = job->oldIndex;
    m_RedoTop = job->oldRedoTop;
    // Neither the thread nor its file is waited for (removing the file while the thread writes a
    // piece of it would wait for that piece): both go once the thread holds no piece, now, at its
    // notice, at a later call of the store or at the store's end.
    m_Retired.push_back(job);
    reapRetired();
}

void clsUndoStore::ReportFailureOnce() {
    if (m_FailureShown)
        return;
    m_FailureShown = true;
    if (reportFailure)
        reportFailure(UndoSnapshotFailedText());
    else
        ui::MsgBox(UndoSnapshotFailedText());
}

bool clsUndoStore::push(const std::function<bool(const QString &)> &inWrite) {
    settle();
    if (m_UndoIndex >= 11) {
        // All ten steps in use: the oldest step goes, 001 (the base of Undo All) stays.
        for (int32_t n = 2; n <= 11; ++n) {
            const QString f = SnapshotFileName(n);
            RemoveSnapshotFile(f);
            if (n <= 10) {
                const QString next = SnapshotFileName(n + 1);
                if (QFile::exists(next))
                    QFile::rename(next, f);
            }
            Yield();
        }
        m_UndoIndex = 10;
    }
    // A redo step's file at the name goes first (a file of two parts among them).
    RemoveSnapshotFile(SnapshotFileName(m_UndoIndex + 1));
    const bool written = inWrite(SnapshotFileName(m_UndoIndex + 1));
    Yield();
    if (!written) {
        ReportFailureOnce();
        return false;
    }
    m_FailureShown = false;
    ++m_UndoIndex;
    m_RedoTop = m_UndoIndex;
    DeleteFrom(m_RedoTop + 1, 11);
    return true;
}

bool clsUndoStore::StepBack(QString &outFile) {
    settle();
    if (m_UndoIndex <= 1)
        return false;
    --m_UndoIndex;
    outFile = SnapshotFileName(m_UndoIndex);
    return true;
}

void clsUndoStore::DropPasteSnapshot() {
    settle();
    if (m_RedoTop > 1)
        --m_RedoTop;
}

bool clsUndoStore::StepForward(QString &outFile) {
    settle();
    if (m_RedoTop < 2 || m_UndoIndex >= m_RedoTop)
        return false;
    const QString f = SnapshotFileName(m_UndoIndex + 1);
    if (!QFile::exists(f))
        return false;
    ++m_UndoIndex;
    outFile = f;
    return true;
}

bool clsUndoStore::StepToBase(clsDIB &inDIB, QString &outFile) {
    settle();
    if (m_UndoIndex < 1)
        return false;
    DeleteFrom(2, 11);
    m_UndoIndex = 1;
    m_RedoTop = 1;
    const QString base = SnapshotFileName(1);
    if (QFile::exists(base)) {
        outFile = base;
        return true;
    }
    outFile.clear();
    if (inDIB.DIBhDIB() != 0)
        WriteSnapshot(base, inDIB);
    return true;
}

bool clsUndoStore::RestoreUndoSnapshot(const QString &inFile, clsDIB &inDIB) {
    if (!QFile::exists(inFile))
        return false;
    // The fast reader checks the whole file before it recreates inDIB.
    const int r = ReadSnapshot(inFile, inDIB);
    if (r != 0)
        return r > 0;
    clsDIB loaded;
    if (!loaded.CreateDIBFromFile(inFile, kPictureLimit, false, true))
        return false;
    const bool alpha = loaded.DIBhasAlpha();
    if (loaded.DIBbpp() == 32 || loaded.InfoHeader().biBitCount == 32) {
        // Already the canvas's depth: take the section as it is.
        loaded.CloneDIB(loaded, inDIB, 0xFFFFFF, false);
        inDIB.setDIBhasAlpha(alpha);
        return inDIB.DIBhDIB() != 0;
    }
    if (!inDIB.CreateBlankDIB(loaded.DIBWidth(), loaded.DIBHeight(), 32, 0xFFFFFF, false))
        return false;
    loaded.PaintFromDIBtoDIB(loaded, inDIB);
    inDIB.setDIBhasAlpha(false);
    return true;
}

// The writer's blocks: small, so that the few it makes cost the open almost no page faults, and
// no more of them than keep the thread busy.
constexpr int64_t kStreamBlockBytes = int64_t(1) << 20;
constexpr int kStreamBlocks = 4;

// Blocks kept from one writer to the next for the process's life (a few megabytes): memory new to
// the process costs a page fault for every page at its first touch, more than the packing itself.
std::mutex gKeptBlocksMutex;
std::vector<std::vector<uint8_t>> gKeptBlocks;

bool clsSnapshotWriter::begin(const QString &inPath, const uint8_t *inTop, std::ptrdiff_t inStep,
                              int32_t inWidth, int32_t inHeight) {
    if (started() || !inTop || inPath.isEmpty())
        return false;
    const std::vector<uint8_t> head = SnapshotHead(inWidth, inHeight);
    if (head.empty())
        return false;
    const QByteArray name = QFile::encodeName(inPath);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    if (!WriteFully(fd, head.data(), 0, kHead)) {
        ::close(fd);
        ::unlink(name.constData());
        return false;
    }
    m_Fd = fd;
    m_Top = inTop;
    m_Step = inStep;
    m_Width = inWidth;
    m_Height = inHeight;
    m_Stride = SnapshotStride(inWidth);
    m_RowsPerBlock = int32_t(std::clamp<int64_t>(kStreamBlockBytes / m_Stride, 1, inHeight));
    m_Current = -1;
    m_BlockFirst = m_BlockRows = m_Packed = m_Written = 0;
    m_Lost = m_Finishing = m_Abort = m_Failed = m_Done = false;
    m_Blocks.clear();
    m_Blocks.reserve(kStreamBlocks); // never moved while the thread writes from them
    m_Free.clear();
    m_Queue.clear();
    try {
        m_Thread = std::thread([this] { run(); });
    } catch (const std::system_error &) {
        ::close(m_Fd);
        m_Fd = -1;
        ::unlink(name.constData());
        return false;
    }
    m_Path = inPath;
    return true;
}

int clsSnapshotWriter::takeBlock() {
    std::unique_lock<std::mutex> lock(m_Mutex);
    if (m_Free.empty() && m_Blocks.size() < size_t(kStreamBlocks)) {
        const size_t need = size_t(m_Stride * m_RowsPerBlock);
        std::vector<uint8_t> block;
        {
            std::lock_guard<std::mutex> kept(gKeptBlocksMutex);
            if (!gKeptBlocks.empty()) {
                block = std::move(gKeptBlocks.back());
                gKeptBlocks.pop_back();
            }
        }
        try {
            if (block.size() < need)
                block.resize(std::max(need, size_t(kStreamBlockBytes)));
            m_Blocks.push_back(std::move(block));
            m_Free.push_back(int(m_Blocks.size()) - 1);
        } catch (const std::bad_alloc &) { // wait for one the thread gives back
        }
    }
    m_Wake.wait(lock, [&] { return m_Failed || m_Done || !m_Free.empty(); });
    if (m_Failed || m_Free.empty())
        return -1;
    const int b = m_Free.back();
    m_Free.pop_back();
    m_CurrentData = m_Blocks[size_t(b)].data();
    return b;
}

void clsSnapshotWriter::rowsReady(int32_t inRows) {
    if (!started() || m_Lost)
        return;
    inRows = std::min(inRows, m_Height);
    for (int32_t y = m_Packed; y < inRows; ++y) {
        if (m_Current < 0) {
            m_Current = takeBlock();
            if (m_Current < 0) {
                m_Lost = true;
                return;
            }
            m_BlockFirst = y;
            m_BlockRows = std::min(m_RowsPerBlock, m_Height - y);
        }
        // Image rows first .. first + n - 1 are file rows height - first - n .. height - first - 1
        // (the file's rows go bottom-up), so the block takes them in reverse.
        uint8_t *to = m_CurrentData + m_Stride * (m_BlockRows - 1 - (y - m_BlockFirst));
        PackRow(m_Top + std::ptrdiff_t(y) * m_Step, to, m_Width);
        std::memset(to + 3 * int64_t(m_Width), 0,
                    size_t(m_Stride - 3 * int64_t(m_Width))); // a kept block's padding
        m_Packed = y + 1;
        if (m_Packed - m_BlockFirst == m_BlockRows) {
            {
                std::lock_guard<std::mutex> lock(m_Mutex);
                m_Queue.push_back({m_Current, m_CurrentData,
                                   kHead + m_Stride * (m_Height - m_BlockFirst - m_BlockRows),
                                   m_Stride * m_BlockRows, m_BlockRows});
            }
            m_Wake.notify_all();
            m_Current = -1;
        }
    }
}

void clsSnapshotWriter::run() {
    for (;;) {
        Job job{};
        {
            std::unique_lock<std::mutex> lock(m_Mutex);
            m_Wake.wait(lock, [&] { return m_Abort || m_Finishing || !m_Queue.empty(); });
            if (m_Abort || m_Queue.empty())
                break;
            job = m_Queue.front();
            m_Queue.erase(m_Queue.begin());
        }
        const bool ok = WriteFully(m_Fd, job.data, job.at, job.bytes);
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            if (ok)
                m_Written += job.rows;
            else
                m_Failed = true;
            m_Free.push_back(job.block);
        }
        m_Wake.notify_all();
        if (!ok)
            break;
    }
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Done = true;
    }
    m_Wake.notify_all();
}

void clsSnapshotWriter::stop(bool inAbort) {
    if (m_Thread.joinable()) {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            (inAbort ? m_Abort : m_Finishing) = true;
        }
        m_Wake.notify_all();
        m_Thread.join();
    }
    if (m_Fd >= 0) {
        if (::close(m_Fd) != 0)
            m_Failed = true;
        m_Fd = -1;
    }
    {
        std::lock_guard<std::mutex> kept(gKeptBlocksMutex);
        for (std::vector<uint8_t> &b : m_Blocks)
            if (gKeptBlocks.size() < size_t(kStreamBlocks) && b.size() <= size_t(kStreamBlockBytes))
                gKeptBlocks.push_back(std::move(b));
    }
    m_Blocks.clear();
}

bool clsSnapshotWriter::finish() {
    if (!started())
        return false;
    stop(false);
    const bool ok = !m_Failed && !m_Lost && m_Written == m_Height;
    if (!ok)
        QFile::remove(m_Path);
    return ok;
}

void clsSnapshotWriter::abandon() {
    if (!started())
        return;
    stop(true);
    QFile::remove(m_Path);
    m_Path.clear();
    m_Top = nullptr;
}

bool clsSnapshotWriter::covers(clsDIB &inDIB) const {
    if (!m_Top || inDIB.DIBhDIB() == 0 || !inDIB.DIBBitsPtr() || inDIB.DIBhasAlpha() ||
        inDIB.InfoHeader().biBitCount != 32 || inDIB.DIBWidth() != m_Width || inDIB.DIBHeight() != m_Height)
        return false;
    const std::ptrdiff_t step = m_Height > 1 ? RowOf(inDIB, 1) - RowOf(inDIB, 0) : m_Step;
    return RowOf(inDIB, 0) == m_Top && step == m_Step;
}
