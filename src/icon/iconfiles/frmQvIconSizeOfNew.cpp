// The new icon's size dialog.
#include "icon/iconfiles/frmQvIconSizeOfNew.h"

#include "core/basGlobals.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/forms/Forms.h"

namespace {

// An entry's index in each of the three lists is its size less kSmallest, so 32 - 8 gives 24 and
// the last index is 128 - 8 = 120. A change of kSmallest therefore moves the size that
// kFirstChoice selects.
constexpr int32_t kSmallest = 8, kLargest = 128, kFirstChoice = 24; // entry 24 is 32

// n & " x " & n in nine characters: two blanks on each side below 10, one below 100, none above.
QString SameSizeEntry(int32_t n) {
    // The fixed length puts the width in the first three characters and the height in the last
    // three, where cmdOK_Click cuts them out: "  8 x 8  " gives "  8" and "8  ".
    const QString pad = n < 10 ? QStringLiteral("  ") : n < 100 ? QStringLiteral(" ") : QString();
    return pad + QString::number(n) + QStringLiteral(" x ") + QString::number(n) + pad;
}

} // namespace

frmQvIconSizeOfNew::frmQvIconSizeOfNew() : Form(QStringLiteral("frmQvIconSizeOfNew")) {
    setCaption(QStringLiteral("Select Icon Size"));
    setBorderStyle(ui::vbFixedSingle);
    setMinButton(false);
    setMaxButton(false);
    setScaleMode(ui::vbPixels);
    // The form's own size is set in twips, while controls placed directly on it use the pixels of
    // its scale mode.
    const double tx = ui::Screen::TwipsPerPixelX(), ty = ui::Screen::TwipsPerPixelY();
    setWidth(tx * 300);
    setHeight(ty * 230);
    fraSelect = std::make_unique<ui::Frame>(*this, QStringLiteral("fraSelect"));
    fraSelect->Move(10, 8, 280, 170);
    fraSelect->setCaption(QStringLiteral("Please select icon size"));
    // Inside the frame places are in twips.
    auto place = [&](ui::Control &c, int x, int y, int w, int h) { c.Move(x * tx, y * ty, w * tx, h * ty); };
    ui::OptionButton &same = optSize.Add(0, *fraSelect);
    place(same, 14, 24, 170, 22);
    same.setCaption(QStringLiteral("Same width and height:"));
    ui::ComboBox &sameList = cboCustomSize.Add(0, *fraSelect, ui::vbComboDropdownList);
    place(sameList, 34, 50, 110, 24);
    ui::OptionButton &free = optSize.Add(1, *fraSelect);
    place(free, 14, 86, 170, 22);
    free.setCaption(QStringLiteral("Free width and height:"));
    const char *sides[2] = {"Width:", "Height:"};
    for (int16_t i = 0; i < 2; ++i) {
        ui::Label &l = lblSize.Add(i, *fraSelect);
        place(l, 34 + 120 * i, 118, 50, 18);
        l.setCaption(QString::fromLatin1(sides[i]));
        // List 0 is the same-size list, so the width list is 1 and the height list 2. The second
        // pair stands 120 pixels to the right of the first, at 154.
        ui::ComboBox &c = cboCustomSize.Add(int16_t(i + 1), *fraSelect, ui::vbComboDropdownList);
        place(c, 34 + 120 * i, 136, 70, 24);
    }
    ui::CommandButton &ok = cmdOK.Add(0, *this);
    ok.Move(100, 188, 90, 28);
    ok.setCaption(QStringLiteral("OK"));
    ok.setDefault(true);
    cmdCancel = std::make_unique<ui::CommandButton>(*this, QStringLiteral("cmdCancel"));
    cmdCancel->Move(200, 188, 90, 28);
    cmdCancel->setCaption(QStringLiteral("Cancel"));
    setCancelButton(cmdCancel.get());

    cboCustomSize.connect(&ui::Control::Click, [this](int16_t i) { cboCustomSize_Click(i); });
    cmdOK.connect(&ui::Control::Click, [this](int16_t i) { cmdOK_Click(i); });
    cmdCancel->Click.connect([this] { cmdCancel_Click(); });
}

void frmQvIconSizeOfNew::Form_Load() {
    // Beside the icon editor window, as it opens this dialog.
    if (ui::Form *editor = ui::Forms::Find(QStringLiteral("frmQvIconEdit")))
        Move(editor->Left() + 500, editor->Top() + 1500);
    // Nothing is chosen until OK, however the dialog closes.
    gDialogString.clear();
    for (int16_t i = 0; i < 3; ++i)
        cboCustomSize(i).Clear();
    for (int32_t n = kSmallest; n <= kLargest; ++n) {
        cboCustomSize(0).AddItem(SameSizeEntry(n));
        cboCustomSize(1).AddItem(QString::number(n));
        cboCustomSize(2).AddItem(QString::number(n));
    }
    for (int16_t i = 0; i < 3; ++i)
        cboCustomSize(i).setListIndex(kFirstChoice);
    // This has to follow the loop above: setting a list's index raises Click, and for lists 1 and
    // 2 that handler selects the free option. Set earlier, the dialog would open on free sides.
    optSize(0).setValue(true);
}

void frmQvIconSizeOfNew::Form_Activate() {
    cboCustomSize(0).SetFocus();
}

// List 0 belongs to option 0, lists 1 and 2 to option 1, so a choice in a list also selects the
// option that cmdOK_Click reads.
void frmQvIconSizeOfNew::cboCustomSize_Click(int16_t Index) {
    optSize(Index == 0 ? 0 : 1).setValue(true);
}

void frmQvIconSizeOfNew::cmdOK_Click(int16_t) {
    QString result;
    if (optSize(0).Value()) {
        const QString t = cboCustomSize(0).Text();
        // The height keeps the blanks that follow it in the entry.
        QString tail = t.right(3);
        while (tail.startsWith(QLatin1Char(' ')))
            tail.remove(0, 1);
        // Only the width is trimmed: 8 gives "8/8  ", 32 gives "32/32 " and 128 gives "128/128".
        result = t.left(3).trimmed() + QLatin1Char('/') + tail;
    } else {
        const QString w = cboCustomSize(1).Text(), h = cboCustomSize(2).Text();
        // Equal sides skip the question. On No the form stays loaded with its choices, and
        // gDialogString is still empty from Form_Load.
        if (w != h && ui::MsgBox(QStringLiteral("Width and height are different?\r\n"),
                                 ui::vbYesNo | ui::vbQuestion, QStringLiteral("Quillora")) == ui::vbNo)
            return;
        result = w + QLatin1Char('/') + h;
    }
    gDialogString = result;
    Unload();
}

// The close box does not depend on this handler, as Form_Load has already emptied the string.
void frmQvIconSizeOfNew::cmdCancel_Click() {
    gDialogString.clear();
    Unload();
}
