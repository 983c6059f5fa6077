// The factories of this folder's windows, registered by name at start-up.
#include "dialogs/RegisterDialogWindows.h"

#include "app/WindowRegistry.h"
#include "dialogs/frmQvAddShadow.h"
#include "dialogs/frmQvAdjEle.h"
#include "dialogs/frmQvAdjustEdge.h"
#include "dialogs/frmQvBevel.h"
#include "dialogs/frmQvCast.h"
#include "dialogs/frmQvColorChart.h"
#include "dialogs/frmQvColorTheme.h"
#include "dialogs/frmQvColorValues.h"
#include "dialogs/frmQvDesignateColor.h"
#include "dialogs/frmQvFilter.h"
#include "dialogs/frmQvGradient.h"
#include "dialogs/frmQvGrid.h"
#include "dialogs/frmQvImgDiff.h"
#include "dialogs/frmQvLayerOp.h"
#include "dialogs/frmQvPalette.h"
#include "dialogs/frmQvPerspective.h"
#include "dialogs/frmQvRegionOp.h"
#include "dialogs/frmQvResize.h"
#include "dialogs/frmQvRotatePro.h"
#include "dialogs/frmQvShiftImage.h"
#include "dialogs/frmQvSizeOfNew.h"
#include "dialogs/frmQvSlant.h"
#include "dialogs/frmQvSwapEle.h"
#include "dialogs/frmQvTextPro.h"
#include "dialogs/frmQvTextPro2.h"
#include "dialogs/frmQvTextPro3.h"
#include "dialogs/frmQvTile.h"
#include "dialogs/frmQvTraceEdges.h"

void RegisterDialogWindows() {
    WindowRegistry::setFormFactory(QStringLiteral("frmQvAddShadow"),
                                   [] { return std::make_unique<frmQvAddShadow>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvAdjEle"),
                                   [] { return std::make_unique<frmQvAdjEle>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvAdjustEdge"),
                                   [] { return std::make_unique<frmQvAdjustEdge>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvBevel"),
                                   [] { return std::make_unique<frmQvBevel>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvCast"), [] { return std::make_unique<frmQvCast>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvColorChart"),
                                   [] { return std::make_unique<frmQvColorChart>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvColorTheme"),
                                   [] { return std::make_unique<frmQvColorTheme>(); });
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
    WindowRegistry::setFormFactory(QStringLiteral("frmQvTextPro"),
                                   [] { return std::make_unique<frmQvTextPro>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvTextPro2"),
                                   [] { return std::make_unique<frmQvTextPro2>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvTextPro3"),
                                   [] { return std::make_unique<frmQvTextPro3>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvTile"), [] { return std::make_unique<frmQvTile>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvTraceEdges"),
                                   [] { return std::make_unique<frmQvTraceEdges>(); });
    WindowRegistry::setColorValuesViewer(ShowColorValuesWindow);
}
