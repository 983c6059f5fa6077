#pragma once
// A headless picture for the icon readers and writers: a 32-bit section in a memory context of its
// own, filled with the back colour, with a persistent picture that CommitDrawing sets and Cls
// restores, as a picture box with a persistent surface behaves.
#include "codecs/icons/IconPicture.h"

#include <cstdint>

class MemoryIconPicture : public IconPicture {
public:
    MemoryIconPicture(int32_t inWidth, int32_t inHeight, int32_t inBackColor = 0xFFFFFF);
    ~MemoryIconPicture() override;
    MemoryIconPicture(const MemoryIconPicture &) = delete;
    MemoryIconPicture &operator=(const MemoryIconPicture &) = delete;

    gdi::HDC hDC() const override { return m_hDC; }
    double ScaleWidth() const override { return m_Width; }
    double ScaleHeight() const override { return m_Height; }
    const gdi::Picture *picture() const override { return m_Persistent.get(); }
    void ResizePixels(int32_t inWidth, int32_t inHeight) override;
    void CommitDrawing() override;

    // Back colour, then the persistent picture at (0, 0).
    void Cls();
    int32_t Width() const { return m_Width; }
    int32_t Height() const { return m_Height; }
    int32_t BackColor() const { return m_BackColor; }
    // The colour of a pixel (0x00BBGGRR), -1 outside.
    int32_t Pixel(int32_t x, int32_t y) const;
    void SetPixelColor(int32_t x, int32_t y, int32_t inColor);
    // The whole picture in one colour.
    void Fill(int32_t inColor);
    // How often CommitDrawing ran (for callers that must know whether a step committed).
    int32_t CommitCount() const { return m_CommitCount; }

private:
    bool MakeSurface(int32_t inWidth, int32_t inHeight, gdi::HBITMAP &outBitmap);

    int32_t m_Width = 0, m_Height = 0;
    int32_t m_BackColor = 0xFFFFFF;
    gdi::HDC m_hDC = 0;
    gdi::HBITMAP m_Bitmap = 0;
    gdi::HGDIOBJ m_PrevBitmap = 0;
    gdi::PicturePtr m_Persistent;
    int32_t m_CommitCount = 0;
};
