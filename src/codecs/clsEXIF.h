#pragma once
// The EXIF reader: finds the EXIF block of a JPEG file (the APP1 segment whose payload starts with
// "Exif" and two zero bytes), reads the entries of its first image directory and of its Exif
// sub-directory into a table with a display text for each value, and lists them. It also writes
// copies of JPEG files without their EXIF segment, or with the EXIF segment of another file put in
// front of a re-saved JPEG. It shows no messages: results are status texts and Booleans.
//
// The block is found by a scan of byte pairs at odd 1-based positions 3 to 1999 for FF E1; it is
// read as a TIFF structure in either byte order. The thumbnail directory, the GPS directory and the
// interoperability directory are not read. Every count, offset and size taken from the file is
// checked against the bytes present; a file that breaks the structure reads with status 2.
#include "platform/sys/ByteReader.h"

#include <QString>

#include <cstdint>
#include <span>
#include <vector>

// One directory entry as read.
struct ExifTagEntry {
    int32_t TagID = 0;
    QString TagName;
    int32_t TagType = 0;
    int32_t ValueCount = 0;
    double ValueField = 0; // the 4-byte value/offset field; the quotient for the special rationals
    QString ValueText;
};

class clsEXIF {
public:
    clsEXIF();

    // Reads the EXIF block of a file; returns the new status as "0" (read), "1" (no EXIF block the
    // reader recognises) or "2" (the file cannot be read).
    QString ReadEXITInfo(const QString &sFilename);
    // The same on the bytes of a whole file in memory.
    QString ReadEXITInfoBytes(std::span<const uint8_t> inFile);

    // The shown tags, one line each ("Name:   value     " and CR LF).
    QString ListInfoTags();
    // The lines of the capture date and the two pixel sizes.
    QString ListDateAndSize();
    // "DateTimeOriginal:   " and the capture date, or an empty text.
    QString ListDate();

    // True when the file is a JPEG whose EXIF block carries a capture date.
    bool IsFromDigitalCamera(const QString &sFilename);

    bool IntelByteAlignment() const { return m_IntelByteAlignment; }
    int32_t EndPosEXIF() const { return m_EndPosEXIF; }
    int32_t LengthEXIF() const { return m_LengthEXIF; }
    QString DateTimeStamp() const { return m_DateTimeStamp; }
    QString Width() const { return m_Width; }
    QString Height() const { return m_Height; }

    // The name of a tag number: the table's name, else "Tag #" and the number.
    QString GetTagName(int32_t lID) const;

    // Writes newEXIFFile as the JPEG tmpFile with the EXIF segment of EXIFfile put in after its JFIF
    // header: the start marker, tmpFile's leading APP0 segments (JFIF and its extension), the
    // segments that stand before the EXIF segment in EXIFfile other than its own APP0 segments,
    // the EXIF segment, and the rest of tmpFile. A tmpFile without APP0 keeps EXIFfile's. So the
    // file holds one JFIF header, first, as cameras and tools write it. newEXIFFile may be EXIFfile
    // itself. The output is written beside its target and renamed over it only when complete; on
    // any failure the files stay as they were.
    bool AddbackEXIFData(const QString &EXIFfile, const QString &tmpFile, const QString &newEXIFFile);
    // Writes newEXIFFile as EXIFfile without its EXIF segment; what stands before it (a JFIF header)
    // stays. Erasing what AddbackEXIFData wrote gives tmpFile back.
    bool EraseEXIFData(const QString &EXIFfile, const QString &newEXIFFile);

    // The entries of the last read; index 0 is an empty record.
    const std::vector<ExifTagEntry> &TagEntries() const { return m_TagEntries; }

private:
    struct ValueBytes {
        size_t start = 0;  // 0-based position in the block buffer
        size_t length = 0; // as the entry declares it (texts are cut at the buffer's end)
    };

    // The read proper, on the first bytes of a file (all that a read may touch) and its last two.
    QString ReadFromHead(std::span<const uint8_t> head, const uint8_t last2[2]);
    uint32_t ReadDirectory(size_t B, uint32_t offset, int32_t wantedTag);
    void DecodeTagValue(ExifTagEntry &entry, size_t B, size_t Q);

    double ReadUnsigned(size_t pos, size_t size) const;
    double ReadSigned(size_t pos, size_t size) const;
    // "numerator/denominator"; the quotient goes to holder only when the denominator is not 0.
    QString ReadRational(size_t pos, double &holder, bool &hasQuotient) const;
    QString ReadSignedRational(size_t pos, double &holder, bool &hasQuotient) const;
    QString BytesAsText(const ValueBytes &v) const;
    static QString PrintableOnly(std::span<const uint8_t> bytes);
    std::span<const uint8_t> Cut(const ValueBytes &v) const;

    bool ListingRefused(QString &result);

    std::vector<ExifTagEntry> m_TagEntries;
    bool m_IntelByteAlignment = false;
    int32_t m_LengthEXIF = 0;
    int32_t m_EndPosEXIF = 0;
    int m_ReadStatus = 0;
    QString m_DateTimeStamp, m_Width, m_Height;

    io::ByteReader m_Block; // over the first EndPosEXIF bytes of the file, while a read runs
};
