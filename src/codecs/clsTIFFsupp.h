#pragma once
// The TIFF probe: reads a TIFF file's header and its chain of image file directories, without
// decoding pixels, and reports the number of pages and each page's width, height, bits per pixel,
// compression and photometric interpretation, with display names for the last two.
//
// 16-bit values (SHORT) are read unsigned, 32-bit values (LONG) as signed 32-bit numbers. A chain
// that comes back to a directory it has already visited ends there.
#include <QString>

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

class clsTIFFsupp {
public:
    clsTIFFsupp();

    bool TestTIFF(const QString &inFileSpec, bool inGetAllTagValues);
    // The same on a file's bytes in memory.
    bool TestTIFFBytes(std::span<const uint8_t> inBytes, bool inGetAllTagValues);

    int32_t PageCount() const { return m_PageCount; }
    int32_t Width(int32_t inPage) const { return ValueOf(m_Width, inPage); }
    int32_t Height(int32_t inPage) const { return ValueOf(m_Height, inPage); }
    int32_t BPP(int32_t inPage) const { return ValueOf(m_BPP, inPage); }
    int32_t Compression(int32_t inPage) const { return ValueOf(m_Compression, inPage); }
    int32_t PhotoMetricInterpretation(int32_t inPage) const { return ValueOf(m_Photometric, inPage); }
    QString CompressionString(int32_t inPage) const;
    QString PhotoMetricInterpretationString(int32_t inPage) const;

    // Empties the page table and leaves one zero entry in each value list; PageCount stays.
    void ClearUp();

    static uint16_t SwapBytes16(uint16_t v) { return uint16_t((v >> 8) | (v << 8)); }
    static uint32_t SwapBytes32(uint32_t v) {
        return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
    }

private:
    struct PageEntry {
        uint32_t offset = 0;
        uint16_t entries = 0;
    };
    // Reads n bytes at an absolute offset; false when they are not all in the file.
    using ReadAt = std::function<bool(uint64_t offset, size_t n, uint8_t *dst)>;

    bool Probe(uint64_t fileLength, const ReadAt &readAt, bool inGetAllTagValues);
    bool ReadPageTags(int32_t inPage);
    // 1, 2 or 4 bytes at an offset in the file's byte order; 0 when they would pass the file's end.
    int64_t ReadValue(uint64_t inOffset, int32_t inSize) const;
    int32_t ValueOf(const std::vector<int32_t> &list, int32_t inPage) const;

    std::vector<PageEntry> m_Pages;
    std::vector<int32_t> m_Width, m_Height, m_BPP, m_Compression, m_Photometric;
    int32_t m_PageCount = 0;

    // state of one probe
    const ReadAt *m_Read = nullptr;
    uint64_t m_FileLength = 0;
    bool m_BigEndian = false;
};
