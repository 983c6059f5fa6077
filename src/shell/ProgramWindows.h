#pragma once
// The registration of the windows that the folders below the shell build: each such folder names
// its registration function in its CMakeLists.txt (quillora_add_folder ... REGISTER), and this
// calls every one of them, in the order of the folders' dependencies, before the main window loads.
void RegisterProgramWindows();
