#pragma once
// The preview pane of the open dialog: a small borderless form that the open dialog takes in beside
// its file list. It shows a thumbnail of the selected image file with five fact lines under it
// (file size, file date, pixel size, colour depth, a remark on multi-image content) and three
// choices: whether to preview at all, whether to show transparency over a chessboard, and which of
// three chessboard colours to use.
//
// LoadPreview turns one file into the thumbnail. The name decides whether the pane takes the file
// at all: its extension must be one of the dialog's accepted ones. Among those formats the file's
// first bytes choose the reader (a PNG named .jpg is shown as a PNG); where they name none of the
// formats the signature test knows, the extension's reader reads it. Every size and offset read from
// a file is checked before it is used, and the size limits (25,000,000 pixels, 32,760 a side) are
// tested on the size the file states before any image is decoded (the graphics library's loads are
// handed the same limit), so a damaged or hostile file is only a failed preview, whose fact lines
// stay empty.
#include "codecs/clsEMF.h"
#include "codecs/clsPCX.h"
#include "codecs/clsPNG.h"
#include "codecs/clsTGA.h"
#include "codecs/clsTIFFsupp.h"
#include "codecs/icons/clsCurANI.h"
#include "codecs/icons/clsICO.h"
#include "core/clsDIB.h"
#include "gif/clsGIF.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/controls/Frame.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/painting/PictureBox.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>

class frmQvDialogEx : public ui::Form {
public:
    frmQvDialogEx();
    ~frmQvDialogEx() override;

    // ---- controls --------------------------------------------------------------------------------
    ui::CheckBox ckbShowPreview;
    ui::Frame fraPreview;
    ui::CheckBox ckbShowTransparency;
    ui::PictureBox picBgdPattern;
    ui::PictureBox picPreview;
    ui::Label lblFileSize, lblFileDate, lblPicSize, lblPicColorDepth, lblRemarks;
    // Hidden work surfaces.
    ui::PictureBox picNoAutoRedraw, picAuto, picIcon, picImage, picMask, picNoPreview, picScanning;
    // The three chessboard swatches.
    std::array<gdi::PicturePtr, 3> imgP;

    // ---- operations the open dialog's hook calls -----------------------------------------------
    void showScanning();
    void showNoPreview();
    void clearThumbnail();
    bool LoadPreview(const QString &inFileSpec);

    // ---- handlers --------------------------------------------------------------------------------
    void Form_Load() override;
    void Form_Unload(int16_t &Cancel) override;
    void ckbShowPreview_Click();
    void ckbShowTransparency_Click();
    void picBgdPattern_Click();

    // ---- facts and helpers -----------------------------------------------------------------------
    int32_t PatternIndex() const { return m_PatternIndex; }
    int32_t ChessboardColor() const { return m_ChessColor; }
    int16_t BitDepth() const { return m_BPP; }
    bool HasThumbnail() const { return picPreview.Picture() != nullptr; }
    QString AcceptedExtensions() const { return m_AcceptedExt; }
    static int32_t BPPToColorCount(int32_t inBPP);
    // The file's last-write time, local: day/month/year (month/day/year for "mm/dd/yy"), two
    // blanks, hh:mm:ss; empty when the file is not there.
    static QString FormatFileDate(const QString &inFileSpec, const QString &inDateOrder);
    // The image size a file's header declares (ext in capitals with its dot: BMP, PNG, APNG, TGA and
    // PCX), for the formats whose readers would otherwise decode a whole image before its size could
    // be tested. False when the header is not there or the format is another.
    static bool headerSize(const QString &path, const QString &ext, int64_t &w, int64_t &h);
    // Width and height from any start-of-frame segment; false when the file has none.
    static bool ReadJpegSize(const QString &inFileSpec, int32_t &outW, int32_t &outH);
    static int32_t ChessCellSize(int32_t W, int32_t H, int32_t inBoxW, int32_t inBoxH, int32_t inBase,
                                 bool inFit);
    // The icon directory choice: ten fields joined by "/" (kind, multi, index, width, height,
    // colours, bits, colours, bits, PNG flag); "0/0/0/0/0/0/0/0/0/0" on failure.
    static QString ChooseIconEntry(const QString &inFileSpec);
    static constexpr int64_t kMaxPixels = 25000000;
    static constexpr int32_t kMaxSide = 32760;
    static constexpr int64_t kLargeGIF = 2000000;
    static constexpr int64_t kLargeBMP = 2999999;
    static constexpr int32_t kFrameColor = 12632256;
    static constexpr std::array<int32_t, 3> kChessColors{13750783, 15658649, 13750737};

private:
    void showStatusPicture(ui::PictureBox &inSource);
    void ClearInfoLabels();
    void reloadCurrent();
    bool previewFileStillThere() const;
    bool LoadIconEntryPreview(const QString &inFileSpec, int32_t &W, int32_t &H, bool inTransp);
    bool ComposeIconThumbnail(int16_t inIndex, bool inTransp);
    void drawPictures();
    int32_t boxW() const;
    int32_t boxH() const;

    bool m_Loading = false;
    int32_t m_PatternIndex = 0;
    int32_t m_ChessColor = 13750783;
    QString m_DateOrder;
    uintptr_t m_GdipToken = 0;
    bool m_StartedGdip = false;
    QString m_AcceptedExt;
    int16_t m_BPP = 0;
    bool m_MultiImage = false, m_PNGItem = false, m_Animated = false, m_MultiPage = false;
    int32_t m_GifBgdW = 0, m_GifBgdH = 0, m_GifFrameW = 0, m_GifFrameH = 0;
    bool m_GifDecoded = false;
    clsDIB m_DIB, m_DIB2;
    std::unique_ptr<clsGIF> m_GIF;
    std::unique_ptr<clsPNG> m_PNG;
    std::unique_ptr<clsTGA> m_TGA;
    std::unique_ptr<clsPCX> m_PCX;
    std::unique_ptr<clsEMF> m_EMF;
    std::unique_ptr<clsTIFFsupp> m_TIFF;
    std::unique_ptr<clsICO> m_ICO;
    std::unique_ptr<clsCurANI> m_ANI;
};
