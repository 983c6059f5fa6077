#pragma once
// Small helpers the document's editing-surface files share: the panoramic view and the "w x h" text.
#include <QString>

#include <cstdint>

namespace surface {
// Closes the panoramic view when it is loaded.
void ClosePanoramic();
// Repaints the panoramic view when it is loaded.
void RepaintPanoramic();
// Width + " x " + height.
QString SizeText(int64_t w, int64_t h);
} // namespace surface
