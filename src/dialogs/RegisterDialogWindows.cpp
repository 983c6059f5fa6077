// The factories of this folder's windows, registered by name at start-up.
#include "dialogs/RegisterDialogWindows.h"

#include "app/WindowRegistry.h"
#include "dialogs/colour/frmQvColorChart.h"
#include "dialogs/colour/frmQvColorValues.h"
#include "dialogs/colour/frmQvDesignateColor.h"
#include "dialogs/colour/frmQvPalette.h"
#include "dialogs/drawing/frmQvGradient.h"
#include "dialogs/drawing/frmQvGrid.h"
#include "dialogs/drawing/frmQvRegionOp.h"
#include "dialogs/effects/frmQvAddShadow.h"
#include "dialogs/effects/frmQvAdjEle.h"
#include "dialogs/effects/frmQvCast.h"
#include "dialogs/effects/frmQvColorTheme.h"
#include "dialogs/effects/frmQvFilter.h"
#include "dialogs/effects/frmQvSwapEle.h"
#include "dialogs/effects/frmQvTraceEdges.h"
#include "dialogs/geometry/frmQvAdjustEdge.h"
#include "dialogs/geometry/frmQvBevel.h"
#include "dialogs/geometry/frmQvPerspective.h"
#include "dialogs/geometry/frmQvResize.h"
#include "dialogs/geometry/frmQvRotatePro.h"
#include "dialogs/geometry/frmQvShiftImage.h"
#include "dialogs/geometry/frmQvSizeOfNew.h"
#include "dialogs/geometry/frmQvSlant.h"
#include "dialogs/secondimage/frmQvImgDiff.h"
#include "dialogs/secondimage/frmQvLayerOp.h"
#include "dialogs/secondimage/frmQvTile.h"
#include "dialogs/text/frmQvTextPro.h"
#include "dialogs/text/frmQvTextPro2.h"
#include "dialogs/text/frmQvTextPro3.h"

// Fills the window registry with a factory for each dialog window class of this folder, so that a
// window can be made from its name alone. Nothing is constructed here: each lambda creates its
// window when it is called. The entries do not depend on each other and stand in alphabetical
// order of their names. The last call differs from the rest, as it hands the registry a viewer for
// colour values instead of a named factory.
void RegisterDialogWindows() {
    WindowRegistry::setFormFactory(QStringLiteral("frmQvAddShadow"),
                                   [] { return std::make_unique<frmQvAddShadow>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvAdjEle"),
                                   [] { return std::make_unique<frmQvAdjEle>(); });
    // The string is the lookup key and the template argument is the class. Only this statement
    // ties the two together, so a renamed class still compiles with its old key, and code asking
    // for the new name would not match it.
    WindowRegistry::setFormFactory(QStringLiteral("frmQvAdjustEdge"),
                                   [] { return std::make_unique<frmQvAdjustEdge>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvBevel"),
                                   [] { return std::make_unique<frmQvBevel>(); });
    // The lambda captures nothing and makes a new object on each call, so two calls give two
    // independent windows that share no members. The returned unique_ptr passes ownership to the
    // caller.
    WindowRegistry::setFormFactory(QStringLiteral("frmQvCast"), [] { return std::make_unique<frmQvCast>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvColorChart"),
                                   [] { return std::make_unique<frmQvColorChart>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvColorTheme"),
                                   [] { return std::make_unique<frmQvColorTheme>(); });
    // This window's name is registered like the others, and the colour values viewer set at the
    // end is a separate entry in the registry. A change to how colour values are shown may have to
    // consider both.
    WindowRegistry::setFormFactory(QStringLiteral("frmQvColorValues"),
                                   [] { return std::make_unique<frmQvColorValues>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvDesignateColor"),
                                   [] { return std::make_unique<frmQvDesignateColor>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvFilter"),
                                   [] { return std::make_unique<frmQvFilter>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvGradient"),
                                   [] { return std::make_unique<frmQvGradient>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvGrid"), [] { return std::make_unique<frmQvGrid>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvImgDiff"),
                                   [] { return std::make_unique<frmQvImgDiff>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvLayerOp"),
                                   [] { return std::make_unique<frmQvLayerOp>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvPalette"),
                                   [] { return std::make_unique<frmQvPalette>(); });
    // A further dialog needs two additions in this file: the include of its header, since
    // make_unique must see the complete class, and a statement like this one with its own name.
    WindowRegistry::setFormFactory(QStringLiteral("frmQvPerspective"),
                                   [] { return std::make_unique<frmQvPerspective>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvRegionOp"),
                                   [] { return std::make_unique<frmQvRegionOp>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvResize"),
                                   [] { return std::make_unique<frmQvResize>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvRotatePro"),
                                   [] { return std::make_unique<frmQvRotatePro>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvShiftImage"),
                                   [] { return std::make_unique<frmQvShiftImage>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvSizeOfNew"),
                                   [] { return std::make_unique<frmQvSizeOfNew>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvSlant"),
                                   [] { return std::make_unique<frmQvSlant>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvSwapEle"),
                                   [] { return std::make_unique<frmQvSwapEle>(); });
    // The three text windows are separate classes under separate keys. The names differ only in
    // their ending, so the digit has to agree in the key and in the class.
    WindowRegistry::setFormFactory(QStringLiteral("frmQvTextPro"),
                                   [] { return std::make_unique<frmQvTextPro>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvTextPro2"),
                                   [] { return std::make_unique<frmQvTextPro2>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvTextPro3"),
                                   [] { return std::make_unique<frmQvTextPro3>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvTile"), [] { return std::make_unique<frmQvTile>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvTraceEdges"),
                                   [] { return std::make_unique<frmQvTraceEdges>(); });
    // ShowColorValuesWindow is passed on here, not called, so no window appears during
    // registration.
    WindowRegistry::setColorValuesViewer(ShowColorValuesWindow);
}
