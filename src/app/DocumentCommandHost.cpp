// The installed host of the document's commands and its quiet stand-in.
#include "app/IDocumentCommandHost.h"

namespace {
IDocumentCommandHost *&installed() {
    static IDocumentCommandHost *h = nullptr;
    return h;
}
} // namespace

IDocumentCommandHost &DocumentCommandHost() {
    static QuietDocumentCommandHost quiet;
    return installed() ? *installed() : quiet;
}

void SetDocumentCommandHost(IDocumentCommandHost *inHost) {
    installed() = inHost;
}
