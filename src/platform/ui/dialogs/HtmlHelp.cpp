#include "platform/ui/dialogs/HtmlHelp.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace ui {

namespace {
HtmlHelpHandler &handler() {
    static HtmlHelpHandler h;
    return h;
}
} // namespace

void setHtmlHelpHandler(HtmlHelpHandler h) {
    handler() = std::move(h);
}

int32_t HtmlHelpA(uint32_t inOwnerHwnd, const QString &inFile, uint32_t inCommand, uintptr_t inData) {
    if (handler())
        return handler()(inOwnerHwnd, inFile, inCommand, inData);
    if (inCommand != HH_DISPLAY_TOPIC && inCommand != HH_HELP_CONTEXT)
        return 0;
    const QFileInfo fi(inFile);
    if (!fi.isFile())
        return 0;
    // The file is named by the program itself, never by outside input: it is opened as a file
    // (a local URL), so its name cannot act as a command or an option.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(fi.absoluteFilePath())) ? 1 : 0;
}

} // namespace ui
