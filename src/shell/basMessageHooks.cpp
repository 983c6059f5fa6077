#include "shell/basMessageHooks.h"

#include "codecs/basCodecMessage.h"
#include "codecs/icons/basICOaaa.h"
#include "core/basGDIProc.h"
#include "gif/GIFMessageService.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

namespace {

int32_t CodecIconFlags(codecs::MsgIcon icon) {
    switch (icon) {
    case codecs::MsgIcon::Exclamation:
        return ui::vbExclamation;
    case codecs::MsgIcon::Information:
        return ui::vbInformation;
    case codecs::MsgIcon::Critical:
        return ui::vbCritical;
    case codecs::MsgIcon::Question:
        return ui::vbQuestion;
    case codecs::MsgIcon::None:
        break;
    }
    return 0;
}

int32_t GifIconFlags(GIFMessageService::Icon icon) {
    switch (icon) {
    case GIFMessageService::Icon::Information:
        return ui::vbInformation;
    case GIFMessageService::Icon::Warning:
        return ui::vbExclamation;
    case GIFMessageService::Icon::Question:
        return ui::vbQuestion;
    case GIFMessageService::Icon::Critical:
        return ui::vbCritical;
    }
    return 0;
}

} // namespace

void InstallMessageHooks() {
    codecs::SetMessageHook([](const QString &text, const QString &title, codecs::MsgIcon icon) {
        ui::MsgBox(text, ui::vbOKOnly | CodecIconFlags(icon), title);
    });
    GIFMessageService::setHook([](const QString &text, const QString &title, GIFMessageService::Icon icon) {
        ui::MsgBox(text, ui::vbOKOnly | GifIconFlags(icon), title);
    });
    // The module passes the icon as message-box flags (0 or vbInformation); only the icon bits are
    // taken, so the box keeps its single OK button.
    SetGdiplusMessageHook([](const QString &text, const QString &title, int32_t icon) {
        ui::MsgBox(text, ui::vbOKOnly | (icon & 0x70), title);
    });
    SetBusyPointerHook([](bool busy) {
        ui::Screen::setMousePointer(busy ? int16_t(ui::vbHourglass) : int16_t(ui::vbDefault));
    });
}
