// Members of the icon editor whose own work has not landed yet; each keeps the editor consistent.
#include "icon/frmQvIconEdit.h"

#include "app/WindowRegistry.h"

void frmQvIconEdit::BeginShiftImage() {}
