// The factories of this folder's windows, registered by name at start-up.
#include "dialogs/RegisterDialogWindows.h"

#include "app/WindowRegistry.h"
#include "dialogs/frmQvAddShadow.h"
#include "dialogs/frmQvAdjEle.h"
#include "dialogs/frmQvAdjustEdge.h"
#include "dialogs/frmQvCast.h"
#include "dialogs/frmQvColorTheme.h"
#include "dialogs/frmQvDesignateColor.h"
#include "dialogs/frmQvFilter.h"
#include "dialogs/frmQvImgDiff.h"
#include "dialogs/frmQvLayerOp.h"
#include "dialogs/frmQvResize.h"
#include "dialogs/frmQvSizeOfNew.h"
#include "dialogs/frmQvSwapEle.h"
#include "dialogs/frmQvTile.h"
#include "dialogs/frmQvTraceEdges.h"

void RegisterDialogWindows() {
    WindowRegistry::setFormFactory(QStringLiteral("frmQvAddShadow"),
                                   [] { return std::make_unique<frmQvAddShadow>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvAdjEle"),
                                   [] { return std::make_unique<frmQvAdjEle>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvAdjustEdge"),
                                   [] { return std::make_unique<frmQvAdjustEdge>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvCast"), [] { return std::make_unique<frmQvCast>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvColorTheme"),
                                   [] { return std::make_unique<frmQvColorTheme>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvDesignateColor"),
                                   [] { return std::make_unique<frmQvDesignateColor>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvFilter"),
                                   [] { return std::make_unique<frmQvFilter>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvImgDiff"),
                                   [] { return std::make_unique<frmQvImgDiff>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvLayerOp"),
                                   [] { return std::make_unique<frmQvLayerOp>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvResize"),
                                   [] { return std::make_unique<frmQvResize>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvSizeOfNew"),
                                   [] { return std::make_unique<frmQvSizeOfNew>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvSwapEle"),
                                   [] { return std::make_unique<frmQvSwapEle>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvTile"), [] { return std::make_unique<frmQvTile>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvTraceEdges"),
                                   [] { return std::make_unique<frmQvTraceEdges>(); });
}
