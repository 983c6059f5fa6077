#pragma once
// The designated-colour window as its openers reach it: they make it by name through the window
// registry, fill its canvas with the picture to examine and show it modally. gCancelFlag is 0
// afterwards when a colour was designated (in gDesignatedColor), else -1.
class clsDIB;
class ucViewport;

class IDesignateColorWindow {
public:
    virtual ~IDesignateColorWindow() = default;
    // The window's canvas, whose image the opener fills before showing the window.
    virtual ucViewport &DesignateCanvas() = 0;
};

// Makes "frmQvDesignateColor" through the registry, gives its canvas a white 32-bit copy of the
// whole of inImage and shows it modally (gDialogMode and gDialogFlag set by the caller). False
// when no such window is registered or its canvas image cannot be made: gCancelFlag is then -1.
bool ShowDesignateColor(clsDIB &inImage);
