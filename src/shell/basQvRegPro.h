#pragma once
// The short-date order lives with the shared window state (the open dialog's preview pane reads it).
#include "app/basQvRegPro.h"
