// The icon editor's Options menu (how the window opens, the grid on the canvas, four switches and
// the default size) and its Help menu.
#include "icon/editor/frmQvIconEdit.h"
#include "core/ProgramText.h"

#include "app/IMainWindowHost.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/dialogs/HtmlHelp.h"
#include "platform/ui/dialogs/MsgBox.h"

// Holds the choices of the Options menu in the check marks of its items, with no separate settings
// besides GridStyle, which ApplyGridChoice derives from the checked grid item. The start-screen
// and grid groups behave like radio buttons, while the other switches flip one mark. A choice made
// during a successive loading session, panel 1, first returns to panel 0. The Help item opens the
// help file and falls back to the main window's help.
void frmQvIconEdit::SetDefaultOptions() {
    for (int16_t i = 0; i <= 2; ++i)
        mnuOptionsStartScreenSub(i).setChecked(i == 0);
    for (int16_t i = 0; i <= 6; ++i)
        mnuOptionsSubGrid(i).setChecked(false);
    mnuOptionsSubGrid_Click(0);
    RefreshCanvas();
    mnuOptionsSub(4).setChecked(false);
    mnuOptionsSub(6).setChecked(false);
    mnuOptionsSub(8).setChecked(true);
    mnuOptionsSub(9).setChecked(true);
}

// The styles stand in the order of the menu items, so item 3 gives kGridHatchGray. The first
// checked item wins, and with none checked the light grid remains. The picture is built last
// because it depends on the style.
void frmQvIconEdit::ApplyGridChoice() {
    static const int32_t styles[7] = {kGridLight,     kGridDark,           kGridDotted, kGridHatchGray,
                                      kGridHatchBlue, kGridHatchTurquoise, kGridNone};
    GridStyle = kGridLight;
    for (int16_t i = 0; i <= 6; ++i)
        if (mnuOptionsSubGrid(i).Checked()) {
            GridStyle = styles[i];
            break;
        }
    BuildGridPicture();
}

void frmQvIconEdit::mnuOptions_Click() {
    if (ShownPanel() != 1)
        return;
    // Reached only in panel 1, where the items follow whether an icon is in the editing area.
    // Separators are passed over.
    const bool E = Containers[size_t(CurrentContainer)].InEditingArea;
    for (int16_t i = 0; i <= 11; ++i)
        if (!mnuOptionsSub(i).IsSeparator())
            mnuOptionsSub(i).setEnabled(E);
}

void frmQvIconEdit::mnuOptionsSub_Click(int16_t Index) {
    // Start screen and grid have handlers of their own for their entries.
    if (Index == 0 || Index == 2)
        return;
    if (ShownPanel() == 1)
        ShowPanel(0);
    switch (Index) {
    case 4:
        mnuOptionsSub(4).setChecked(!mnuOptionsSub(4).Checked());
        // This switch takes effect at once; 6, 8 and 9 below only flip their mark.
        lblDispXY(1).setVisible(mnuOptionsSub(4).Checked());
        break;
    case 6:
    case 8:
    case 9:
        mnuOptionsSub(Index).setChecked(!mnuOptionsSub(Index).Checked());
        break;
    case 11:
        // A maximized window has to return to normal before a width and height can be given to it.
        // Form_Resize is called directly, so the layout is redone even if the size was already the
        // minimum.
        if (WindowState() == ui::vbMaximized)
            setWindowState(ui::vbNormal);
        ui::DoEvents();
        setWidth(MinWidth);
        setHeight(MinHeight);
        Form_Resize();
        break;
    default:
        break;
    }
}

void frmQvIconEdit::mnuOptionsStartScreenSub_Click(int16_t Index) {
    if (ShownPanel() == 1)
        ShowPanel(0);
    for (int16_t i = 0; i <= 2; ++i)
        mnuOptionsStartScreenSub(i).setChecked(i == Index);
}

void frmQvIconEdit::mnuOptionsSubGrid_Click(int16_t Index) {
    if (ShownPanel() == 1)
        ShowPanel(0);
    for (int16_t i = 0; i <= 6; ++i)
        mnuOptionsSubGrid(i).setChecked(i == Index);
    // ApplyGridChoice reads the check marks, so they must be set before this call. The canvas is
    // magnified again only when an icon is there to show the new grid.
    ApplyGridChoice();
    if (Containers[size_t(CurrentContainer)].InEditingArea) {
        ShowPanel(0);
        MagnifyIcon();
    }
}

void frmQvIconEdit::mnuHelpSub_Click(int16_t Index) {
    if (Index != 0)
        return;
    const QString file = gProgramFolder + QStringLiteral("Quillora.chm");
    if (!FileExists(file)) {
        ui::MsgBox(QStringLiteral("Quillora.chm missing in current folder."),
                   ui::vbExclamation | ui::vbOKOnly, kTitle);
        return;
    }
    // HtmlHelp returns a window handle, so 0 means that the help window did not open.
    if (ui::HtmlHelpA(hWnd(), file, ui::HH_HELP_CONTEXT, 1005) == 0)
        MainWindowHost().mnuHelpSub_Click(0);
}
