#pragma once
// The bitmap that the document's "Save As ICO" and "Save As CUR" fill for the save-as-icon window
// (its DIBtemp). The window lives in the icon folder, above the document: that folder registers the
// bitmap here at start-up, and the document finds it here, or nullptr when no window registered one.
class clsDIB;

using IconSavePictureSource = clsDIB *(*)();
void SetIconSavePictureSource(IconSavePictureSource inSource);
clsDIB *IconSaveDIBtemp();
