#pragma once
// The numbers of the form toolkit that windows pass around: message-box styles and results, scale
// modes, drawing modes and styles, fill styles, mouse pointers, mouse buttons and shift states,
// key codes, unload modes, window states, alignments and the constants of the controls.
#include <cstdint>

namespace ui {

// ---- message box ---------------------------------------------------------------------------
enum : int32_t {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
    vbApplicationModal = 0,
    vbSystemModal = 4096,
};
// Results.
enum : int16_t { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// ---- scale modes ---------------------------------------------------------------------------
enum : int16_t {
    vbUser = 0,
    vbTwips = 1,
    vbPoints = 2,
    vbPixels = 3,
    vbCharacters = 4,
    vbInches = 5,
    vbMillimeters = 6,
    vbCentimeters = 7,
    vbHimetric = 8,
    vbContainerPosition = 9,
    vbContainerSize = 10,
};

// ---- drawing modes (the binary raster operations of pens) -----------------------------------
enum : int16_t {
    vbBlackness = 1,
    vbNotMergePen = 2,
    vbMaskNotPen = 3,
    vbNotCopyPen = 4,
    vbMaskPenNot = 5,
    vbInvert = 6,
    vbXorPen = 7,
    vbNotMaskPen = 8,
    vbMaskPen = 9,
    vbNotXorPen = 10,
    vbNop = 11,
    vbMergeNotPen = 12,
    vbCopyPen = 13,
    vbMergePenNot = 14,
    vbMergePen = 15,
    vbWhiteness = 16,
};
// Drawing styles (line patterns).
enum : int16_t {
    vbSolid = 0,
    vbDash = 1,
    vbDot = 2,
    vbDashDot = 3,
    vbDashDotDot = 4,
    vbInvisible = 5,
    vbInsideSolid = 6,
};
// Fill styles.
enum : int16_t {
    vbFSSolid = 0,
    vbFSTransparent = 1,
    vbHorizontalLine = 2,
    vbVerticalLine = 3,
    vbUpwardDiagonal = 4,
    vbDownwardDiagonal = 5,
    vbCross = 6,
    vbDiagonalCross = 7,
};

// ---- shapes --------------------------------------------------------------------------------
enum : int16_t {
    vbShapeRectangle = 0,
    vbShapeSquare = 1,
    vbShapeOval = 2,
    vbShapeCircle = 3,
    vbShapeRoundedRectangle = 4,
    vbShapeRoundedSquare = 5,
};
// Border styles of shapes and lines.
enum : int16_t {
    vbTransparent = 0,
    vbBSSolid = 1,
    vbBSDash = 2,
    vbBSDot = 3,
    vbBSDashDot = 4,
    vbBSDashDotDot = 5,
    vbBSInsideSolid = 6,
};

// ---- mouse pointers ------------------------------------------------------------------------
enum : int16_t {
    vbDefault = 0,
    vbArrow = 1,
    vbCrosshair = 2,
    vbIbeam = 3,
    vbIconPointer = 4,
    vbSizePointer = 5,
    vbSizeNESW = 6,
    vbSizeNS = 7,
    vbSizeNWSE = 8,
    vbSizeWE = 9,
    vbUpArrow = 10,
    vbHourglass = 11,
    vbNoDrop = 12,
    vbArrowHourglass = 13,
    vbArrowQuestion = 14,
    vbSizeAll = 15,
    vbCustom = 99,
};

// ---- mouse buttons and shift states ---------------------------------------------------------
enum : int16_t { vbLeftButton = 1, vbRightButton = 2, vbMiddleButton = 4 };
enum : int16_t { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };

// ---- key codes -----------------------------------------------------------------------------
enum : int16_t {
    vbKeyBack = 8,
    vbKeyTab = 9,
    vbKeyClear = 12,
    vbKeyReturn = 13,
    vbKeyShift = 16,
    vbKeyControl = 17,
    vbKeyMenu = 18,
    vbKeyPause = 19,
    vbKeyCapital = 20,
    vbKeyEscape = 27,
    vbKeySpace = 32,
    vbKeyPageUp = 33,
    vbKeyPageDown = 34,
    vbKeyEnd = 35,
    vbKeyHome = 36,
    vbKeyLeft = 37,
    vbKeyUp = 38,
    vbKeyRight = 39,
    vbKeyDown = 40,
    vbKeyPrint = 42,
    vbKeyInsert = 45,
    vbKeyDelete = 46,
    vbKey0 = 48,
    vbKey9 = 57,
    vbKeyA = 65,
    vbKeyZ = 90,
    vbKeyNumpad0 = 96,
    vbKeyNumpad9 = 105,
    vbKeyMultiply = 106,
    vbKeyAdd = 107,
    vbKeySeparator = 108,
    vbKeySubtract = 109,
    vbKeyDecimal = 110,
    vbKeyDivide = 111,
    vbKeyF1 = 112,
    vbKeyF2 = 113,
    vbKeyF8 = 119,
    vbKeyF12 = 123,
    vbKeyF16 = 127,
    vbKeyNumlock = 144,
    vbKeyScrollLock = 145,
};

// ---- forms ---------------------------------------------------------------------------------
// Reasons of QueryUnload.
enum : int16_t {
    vbFormControlMenu = 0,
    vbFormCode = 1,
    vbAppWindows = 2,
    vbAppTaskManager = 3,
    vbFormMDIForm = 4,
    vbFormOwner = 5,
};
// Show styles.
enum : int16_t { vbModeless = 0, vbModal = 1 };
// Window states.
enum : int16_t { vbNormal = 0, vbMinimized = 1, vbMaximized = 2 };
// Arrangements of MDI children.
enum : int16_t { vbCascade = 0, vbTileHorizontal = 1, vbTileVertical = 2, vbArrangeIcons = 3 };
// Form border styles.
enum : int16_t {
    vbBSNone = 0,
    vbFixedSingle = 1,
    vbSizable = 2,
    vbFixedDialog = 3,
    vbFixedToolWindow = 4,
    vbSizableToolWindow = 5,
};
// Z order.
enum : int16_t { vbBringToFront = 0, vbSendToBack = 1 };
// Align of picture boxes.
enum : int16_t { vbAlignNone = 0, vbAlignTop = 1, vbAlignBottom = 2, vbAlignLeft = 3, vbAlignRight = 4 };

// ---- controls ------------------------------------------------------------------------------
// Check box values.
enum : int16_t { vbUnchecked = 0, vbChecked = 1, vbGrayed = 2 };
// Text alignment of labels, text boxes, check boxes.
enum : int16_t { vbLeftJustify = 0, vbRightJustify = 1, vbCenter = 2 };
// Combo box styles.
enum : int16_t { vbComboDropdown = 0, vbComboSimple = 1, vbComboDropdownList = 2 };
// List box multi-selection.
enum : int16_t { vbMultiSelectNone = 0, vbMultiSelectSimple = 1, vbMultiSelectExtended = 2 };
enum : int16_t { vbListBoxStandard = 0, vbListBoxCheckbox = 1 };
enum : int16_t { vbDragCancel = 0, vbBeginDrag = 1, vbEndDrag = 2 };
// Command button and option/check styles.
enum : int16_t { vbButtonStandard = 0, vbButtonGraphical = 1 };
// Appearance.
enum : int16_t { vbFlat = 0, vb3D = 1 };
// Back styles of labels and shapes.
enum : int16_t { vbBSTransparent = 0, vbBSOpaque = 1 };
// Drop effects and OLE drop modes.
enum : int16_t { vbOLEDropNone = 0, vbOLEDropManual = 1 };
enum : int32_t { vbDropEffectNone = 0, vbDropEffectCopy = 1, vbDropEffectMove = 2 };
// Raster operation of PaintPicture.
enum : uint32_t {
    vbSrcCopy = 0x00CC0020,
    vbSrcPaint = 0x00EE0086,
    vbSrcAnd = 0x008800C6,
    vbSrcInvert = 0x00660046
};

// System colours: the top bit marks an entry of the system colour table.
enum : int32_t {
    vbScrollBars = int32_t(0x80000000),
    vbDesktop = int32_t(0x80000001),
    vbWindowBackground = int32_t(0x80000005),
    vbWindowText = int32_t(0x80000008),
    vbHighlight = int32_t(0x8000000D),
    vbHighlightText = int32_t(0x8000000E),
    vbButtonFace = int32_t(0x8000000F),
    vbButtonShadow = int32_t(0x80000010),
    vbGrayText = int32_t(0x80000011),
    vbButtonText = int32_t(0x80000012),
    vbInfoText = int32_t(0x80000017),
    vbInfoBackground = int32_t(0x80000018),
};

} // namespace ui
