#pragma once
// The mask rule that cuts a floating selection to its shape: the canvas blackens a region outside
// an oval or a lasso path with it, and the document whitens the outside of a copied or cropped
// oval region.
#include <cstdint>

class clsDIB;

// Paints inColor (0x00BBGGRR) into every pixel of inDIB whose mask pixel is not black (its fourth
// byte unchanged); nothing unless inDIBmask holds an image and both are 32-bit bitmaps of the same
// width and height.
void ClearAreasOutsideImageShape(clsDIB &inDIB, clsDIB &inDIBmask, int32_t inColor);
