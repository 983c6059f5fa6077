#pragma once
// The icon editor as the library extractor's target: registered while the editor exists, so that
// the extractor's Select can hand it an item.
#include "icon/extractors/IIconExtractTarget.h"

class frmQvIconEdit;

class IconEditExtractTarget final : public IIconExtractTarget {
public:
    explicit IconEditExtractTarget(frmQvIconEdit *inEditor);
    ~IconEditExtractTarget() override;
    IconEditExtractTarget(const IconEditExtractTarget &) = delete;
    IconEditExtractTarget &operator=(const IconEditExtractTarget &) = delete;

    void picPanelShow_Click(int16_t inIndex) override;
    void LoadFromExtract(const QString &inFileSpec, int16_t inPanelRef) override;

private:
    frmQvIconEdit *mEditor;
};
