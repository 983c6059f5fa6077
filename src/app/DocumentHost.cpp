// The installed document host and its quiet stand-in.
#include "app/IDocumentHost.h"

#include <algorithm>

namespace {
QuietDocumentHost &quiet() {
    static QuietDocumentHost h;
    return h;
}
IDocumentHost *&installed() {
    static IDocumentHost *h = nullptr;
    return h;
}
} // namespace

IDocumentHost &DocumentHost() {
    return installed() ? *installed() : quiet();
}

void SetDocumentHost(IDocumentHost *inHost) {
    // Only the pointer is kept, so the host must outlive its installation.
    installed() = inHost;
}

void QuietDocumentHost::AddToFileHistory(const QString &p) {
    auto &list = history[0];
    if (list[0] == p)
        return;
    auto it = std::find(list.begin(), list.end(), p);
    // A new path gives up the last entry; the length stays the same.
    if (it == list.end())
        it = list.end() - 1;
    // Reopening C in A B C D shifts A and B to give A A B D, then C A B D.
    std::move_backward(list.begin(), it, it + 1);
    list[0] = p;
}
