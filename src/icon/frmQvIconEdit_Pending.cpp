// Members of the icon editor that belong to its colour panel and icons list. Each keeps the editor
// consistent until its own work lands.
#include "icon/frmQvIconEdit.h"

#include "app/WindowRegistry.h"


void frmQvIconEdit::BeginShiftImage() {}
