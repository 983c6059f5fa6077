// A program the undo store's tests start: its application ends while the store's background write
// is held at the point of its notice to the event loop, then the write goes on. With "open" the
// document is still open at the end; with "closed" its close is under way, on a thread of its own,
// when the application ends. The application lies in memory of its own, made unreadable once it
// has gone, so that any touch of it afterwards ends this program with a fault.
// Ends with 0 when the program ended cleanly and the store's end returned only after the write had
// ended.
// Usage: quillora_undo_write_at_exit FOLDER open|closed
#include "core/clsDIB.h"
#include "document/frmQuillora_Undo.h"

#include <QCoreApplication>

#include <atomic>
#include <cstring>
#include <future>
#include <memory>
#include <new>
#include <thread>

#include <sys/mman.h>
#include <unistd.h>

namespace {

// Tells when the last copy of the write's hook has gone: the store's, and the write's own.
class Gone {
public:
    explicit Gone(std::promise<void> &inTold) : told_(inTold) {}
    Gone(const Gone &) = delete;
    Gone &operator=(const Gone &) = delete;
    ~Gone() { told_.set_value(); }

private:
    std::promise<void> &told_;
};

} // namespace

int main(int argc, char **argv) {
    if (argc != 3)
        return 2;
    const bool closing = std::strcmp(argv[2], "closed") == 0;
    const size_t page = size_t(::sysconf(_SC_PAGESIZE));
    const size_t bytes = (sizeof(QCoreApplication) + page - 1) / page * page;
    void *memory = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return 2;
    int appArgc = 1;
    auto *app = new (memory) QCoreApplication(appArgc, argv);

    auto store = std::make_unique<clsUndoStore>();
    store->SetFileNames(QStringLiteral("1"), QString::fromLocal8Bit(argv[1]) + QLatin1Char('/'));
    store->reportFailure = [](const QString &) {};
    clsDIB image;
    if (!image.CreateBlankDIB(300, 200, 32, 0x336699, false))
        return 2;
    std::promise<void> arrived, go, hookGone;
    std::shared_future<void> released = go.get_future().share();
    std::atomic<bool> passed{false};
    auto gone = std::make_shared<Gone>(hookGone);
    store->backgroundNoticeHook = [&arrived, released, &passed, gone] {
        arrived.set_value();
        released.wait();
        passed = true;
    };
    gone.reset();
    if (!store->prepareRedoInBackground(image) || !store->writePending())
        return 2;
    arrived.get_future().wait();

    std::thread closer;
    if (closing) {
        std::promise<void> begun;
        closer = std::thread([&] {
            begun.set_value();
            store->DeleteUndoFiles(); // the document's close
        });
        begun.get_future().wait();
    }
    // The program ends while the write is held at its notice.
    app->~QCoreApplication();
    if (::mprotect(memory, bytes, PROT_NONE) != 0)
        return 2;
    go.set_value();
    if (closer.joinable())
        closer.join();
    store.reset();
    const bool endedAfterWrite = passed.load();
    hookGone.get_future().wait(); // the write has ended, whoever waited for it
    return endedAfterWrite ? 0 : 1;
}
