// The installed main window host and its quiet stand-in.
#include "app/IMainWindowHost.h"

#include <algorithm>

namespace {
QuietMainWindowHost &quiet() {
    static QuietMainWindowHost h;
    return h;
}
IMainWindowHost *&installed() {
    static IMainWindowHost *h = nullptr;
    return h;
}
} // namespace

IMainWindowHost &MainWindowHost() {
    return installed() ? *installed() : quiet();
}

void SetMainWindowHost(IMainWindowHost *inHost) {
    installed() = inHost;
}

void QuietMainWindowHost::AddToFileHistory(const QString &p) {
    auto &list = history[0];
    if (list[0] == p)
        return;
    auto it = std::find(list.begin(), list.end(), p);
    if (it == list.end())
        it = list.end() - 1;
    // Entries ahead of the match, or of the last place for a new path, shift down by one: {a, b,
    // c, d} becomes {c, a, b, d} for c, and {x, a, b, c} for a new x, which drops d.
    std::move_backward(list.begin(), it, it + 1);
    list[0] = p;
}
