// A program the roads start to hold one thread of the real program still while its other threads
// go on, for as long as the road wants, with no clock: the thread is stopped through the system's
// tracing of that one thread, where it next leaves the kernel (a write in progress is completed
// first), and goes on where it stood when this program lets it go or ends.
// Prints "held" once the thread has stopped, then waits for its standard input to end (or a line
// on it), lets the thread go and ends with 0. Ends with 77 when the system lets no thread be held
// here (tracing not allowed), 1 on any other failure (the thread gone among them).
// Usage: quillora_thread_hold TID
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/ptrace.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s TID\n", argv[0]);
        return 1;
    }
    const pid_t tid = pid_t(std::atol(argv[1]));
    if (tid <= 0 || ::ptrace(PTRACE_SEIZE, tid, nullptr, nullptr) != 0) {
        const int code = errno;
        std::fprintf(stderr, "cannot trace thread %s: %s\n", argv[1], std::strerror(code));
        return code == EPERM ? 77 : 1;
    }
    if (::ptrace(PTRACE_INTERRUPT, tid, nullptr, nullptr) != 0) {
        std::perror("PTRACE_INTERRUPT");
        return 1;
    }
    // The stop: the interrupt's own (or a signal's, which is kept for the thread).
    int status = 0;
    for (;;) {
        if (::waitpid(tid, &status, __WALL) != tid) {
            std::perror("waitpid");
            return 1;
        }
        if (WIFEXITED(status) || WIFSIGNALED(status)) {
            std::fprintf(stderr, "the thread ended\n");
            return 1;
        }
        if (WIFSTOPPED(status) && (status >> 16) == PTRACE_EVENT_STOP)
            break;
        if (WIFSTOPPED(status)) { // a signal on its way to the thread: it goes on with it
            const intptr_t signal = WSTOPSIG(status);
            if (::ptrace(PTRACE_CONT, tid, nullptr, reinterpret_cast<void *>(signal)) != 0)
                return 1;
        }
    }
    std::printf("held\n");
    std::fflush(stdout);
    char line[64];
    for (ssize_t n;
         (n = ::read(STDIN_FILENO, line, sizeof line)) > 0 && !std::memchr(line, '\n', size_t(n));) {
    }
    ::ptrace(PTRACE_DETACH, tid, nullptr, nullptr);
    return 0;
}
