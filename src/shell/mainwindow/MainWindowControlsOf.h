#pragma once
// The main window's controls in the form the document windows reach them (app/MainWindowControls.h).
#include "app/MainWindowControls.h"

class frmQvMainPro;

MainWindowControls MainWindowControlsOf(frmQvMainPro &w);
