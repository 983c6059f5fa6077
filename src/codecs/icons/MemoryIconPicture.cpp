/*
 * Keeps a 32-bit section selected into a memory context for as long as the object has a surface,
 * so outside code can draw straight through the context. A change of size builds a second surface,
 * carries the old pixels over and then swaps the two. Committing takes a separate copy, so later
 * drawing leaves the committed picture alone, and clearing paints that copy back. Without a
 * surface the size is 0 x 0 and filling does nothing.
 */
#include "codecs/icons/MemoryIconPicture.h"

namespace {

// A copy of the bitmap selected into a context, as a new bitmap of the same format.
gdi::HBITMAP CopySelected(gdi::HDC inDC, int32_t w, int32_t h) {
    if (w < 1 || h < 1)
        return 0;
    const gdi::HBITMAP copy = gdi::CreateCompatibleBitmap(inDC, w, h);
    if (!copy)
        return 0;
    // A bitmap can be selected into one context at a time, so the copy gets a scratch context and
    // is selected out again before it is returned.
    const gdi::HDC tmp = gdi::CreateCompatibleDC(0);
    const gdi::HGDIOBJ prev = gdi::SelectObject(tmp, copy);
    gdi::BitBlt(tmp, 0, 0, w, h, inDC, 0, 0, gdi::SRCCOPY);
    gdi::SelectObject(tmp, prev);
    gdi::DeleteDC(tmp);
    return copy;
}

} // namespace

MemoryIconPicture::MemoryIconPicture(int32_t inWidth, int32_t inHeight, int32_t inBackColor)
    : m_BackColor(inBackColor) {
    m_hDC = gdi::CreateCompatibleDC(0);
    gdi::HBITMAP bmp = 0;
    if (MakeSurface(inWidth, inHeight, bmp)) {
        m_PrevBitmap = gdi::SelectObject(m_hDC, bmp);
        m_Bitmap = bmp;
        m_Width = inWidth, m_Height = inHeight;
        Fill(m_BackColor);
    }
}

MemoryIconPicture::~MemoryIconPicture() {
    // GDI does not delete a bitmap that is still selected, so the context's first bitmap goes back
    // in before the section is deleted.
    if (m_Bitmap) {
        gdi::SelectObject(m_hDC, m_PrevBitmap);
        gdi::DeleteObject(m_Bitmap);
    }
    gdi::DeleteDC(m_hDC);
}

bool MemoryIconPicture::MakeSurface(int32_t inWidth, int32_t inHeight, gdi::HBITMAP &outBitmap) {
    if (inWidth < 1 || inHeight < 1)
        return false;
    gdi::BITMAPINFO bmi;
    bmi.bmiHeader.biWidth = inWidth;
    // The negative height makes the rows run from the top down.
    bmi.bmiHeader.biHeight = -inHeight;
    bmi.bmiHeader.biBitCount = 32;
    uint8_t *bits = nullptr;
    outBitmap = gdi::CreateDIBSection(m_hDC, bmi, gdi::DIB_RGB_COLORS, &bits);
    return outBitmap != 0;
}

void MemoryIconPicture::Fill(int32_t inColor) {
    if (!m_Bitmap)
        return;
    gdi::RECT r;
    gdi::SetRect(r, 0, 0, m_Width, m_Height);
    // The mask clears the high byte, which GDI would read as the kind of colour reference: -1
    // becomes 0xFFFFFF, white.
    const gdi::HBRUSH brush = gdi::CreateSolidBrush(gdi::COLORREF(inColor) & 0xFFFFFF);
    gdi::FillRect(m_hDC, r, brush);
    gdi::DeleteObject(brush);
}

void MemoryIconPicture::ResizePixels(int32_t inWidth, int32_t inHeight) {
    if (inWidth == m_Width && inHeight == m_Height)
        return;
    gdi::HBITMAP bmp = 0;
    // A size below 1 or a failed allocation drops the old surface as well; the persistent picture
    // stays.
    if (!MakeSurface(inWidth, inHeight, bmp)) {
        if (m_Bitmap) {
            gdi::SelectObject(m_hDC, m_PrevBitmap);
            gdi::DeleteObject(m_Bitmap);
        }
        m_Bitmap = 0;
        m_Width = m_Height = 0;
        return;
    }
    const gdi::HDC tmp = gdi::CreateCompatibleDC(0);
    const gdi::HGDIOBJ prev = gdi::SelectObject(tmp, bmp);
    gdi::RECT r;
    gdi::SetRect(r, 0, 0, inWidth, inHeight);
    const gdi::HBRUSH brush = gdi::CreateSolidBrush(gdi::COLORREF(m_BackColor) & 0xFFFFFF);
    gdi::FillRect(tmp, r, brush);
    gdi::DeleteObject(brush);
    // Growing from 16 x 16 to 32 x 32 keeps the old picture in the top left quarter, with back
    // colour around it; shrinking clips it.
    if (m_Bitmap)
        gdi::BitBlt(tmp, 0, 0, m_Width, m_Height, m_hDC, 0, 0, gdi::SRCCOPY);
    gdi::SelectObject(tmp, prev);
    gdi::DeleteDC(tmp);
    if (m_Bitmap) {
        gdi::SelectObject(m_hDC, m_PrevBitmap);
        gdi::DeleteObject(m_Bitmap);
    }
    // The old section was selected out above, so this returns the context's first bitmap again and
    // not a deleted one.
    m_PrevBitmap = gdi::SelectObject(m_hDC, bmp);
    m_Bitmap = bmp;
    m_Width = inWidth, m_Height = inHeight;
}

void MemoryIconPicture::CommitDrawing() {
    ++m_CommitCount;
    // The count has already gone up if the copy fails, and the persistent picture is then null.
    const gdi::HBITMAP copy = CopySelected(m_hDC, m_Width, m_Height);
    m_Persistent = copy ? gdi::Picture::FromBitmap(copy) : nullptr;
}

void MemoryIconPicture::Cls() {
    Fill(m_BackColor);
    if (!m_Persistent || !m_Bitmap)
        return;
    gdi::BITMAP bm;
    if (!gdi::GetObject(m_Persistent->Handle(), bm))
        return;
    const gdi::HDC tmp = gdi::CreateCompatibleDC(0);
    const gdi::HGDIOBJ prev = gdi::SelectObject(tmp, m_Persistent->Handle());
    // The committed picture keeps the size it had at the commit, so after a resize it may cover
    // part of the surface or be clipped.
    gdi::BitBlt(m_hDC, 0, 0, bm.bmWidth, bm.bmHeight, tmp, 0, 0, gdi::SRCCOPY);
    gdi::SelectObject(tmp, prev);
    gdi::DeleteDC(tmp);
}

int32_t MemoryIconPicture::Pixel(int32_t x, int32_t y) const {
    const gdi::COLORREF c = gdi::GetPixel(m_hDC, x, y);
    // CLR_INVALID is compared before the mask, which would turn it into white.
    return c == gdi::CLR_INVALID ? -1 : int32_t(c & 0xFFFFFF);
}

void MemoryIconPicture::SetPixelColor(int32_t x, int32_t y, int32_t inColor) {
    gdi::SetPixelV(m_hDC, x, y, gdi::COLORREF(inColor) & 0xFFFFFF);
}
