#pragma once
// The save commands of the image document: the default file name, the save copy (full image or
// the fitted view's displayed size), one writer per format with its depth choice, and the frame
// every command shares (dialog, saving notice, the restart of the undo history, the recent-file
// entry and the offer to load the saved file back).
//
// Every file is written beside its target and renamed over it only when complete, so a failed
// save leaves an existing file as it was; the undo history restarts only once the file has been
// written. The document window implements DocumentSaveHost; clsDocumentSaver runs the commands on
// it, and the writers are free functions that tests drive directly.
#include <QString>

#include <cstdint>
#include <functional>

class clsDIB;
class clsPal;
class clsPalDither;

// ---- default name and save copy ----------------------------------------------------------------
// True for a file path of more than eight characters starting with "UNTITLED" (any letter case).
bool IsUntitledFileSpec(const QString &inFileSpec);
// The base name: "Untitled" for an empty or untitled path, else the file name without folder and
// extension (empty when the path is not a full path).
QString DefaultSaveBaseName(const QString &inFileSpec);
QString DefaultSaveName(const QString &inFileSpec, const QString &inSuffix);

// What a save writes of the picture. Only the whole picture as it is, at its own size, counts as
// saving it (in any format, whatever colours the format keeps); the picture fitted into the view at
// another size, into an icon or a cursor, or a region of it leaves the picture changed.
enum class SavedContent { WholePicture, Derived };
// What the save copy of inImage holds under the save-size rule (the rule BuildSaveCopy follows).
SavedContent SaveCopyContent(const clsDIB &inImage, bool inFitted, int32_t inW, int32_t inH);

// Builds the save copy outCopy from inImage: the full image (32 bits, white ground), or, when
// inFitted, the image at inW x inH (resampled with high quality when inHighQuality through the
// graphics library when it may be used, else stretched with halftone). inBlankBPP: the depth of the
// blank copy (32, or 24 where a format asks for it). The copy never carries the alpha flag.
bool BuildSaveCopy(clsDIB &inImage, bool inFitted, int32_t inW, int32_t inH, clsDIB &outCopy,
                   int32_t inBlankBPP = 32, bool inHighQuality = true);

// ---- writers (each true when the file was written; the target is replaced only then) -------------
// BMP options: 0 always 24 bits, 2 at most 8 bits (more than 256 colours reduced to an optimal
// palette), 4 the smallest of 1, 4, 8 and 24 bits that holds the colours. outBPP: the depth written.
bool WriteBMPFile(const QString &inPath, clsDIB &ioCopy, int16_t inIndex, clsPal &inPal,
                  clsPalDither &inPalDither, int32_t *outBPP = nullptr);
// TGA: colour-mapped 8 bits for at most 256 colours, else 24 bits; run-length compressed.
bool WriteTGAImage(const QString &inPath, clsDIB &inImage, int32_t *outBPP = nullptr);
// PCX: 1 bit for black and white, 8 bits with palette for at most 256 colours, else 24 bits.
bool WritePCXImage(const QString &inPath, clsDIB &inImage, int32_t *outBPP = nullptr);
// JPEG at the quality (graphics library when it may be used, else our own encoder). With
// inEXIFSource not empty, the EXIF block of that file is put in after the start marker (the new
// JPEG passes through inTempFile). outEXIFFailed: the add-back failed (the JPEG itself was fine).
bool WriteJPEGImage(const QString &inPath, clsDIB &inCopy, int32_t inQuality, const QString &inEXIFSource,
                    const QString &inTempFile, bool *outEXIFFailed = nullptr);
// One-image GIF through the temporary 8-bit BMP inTempFile: the copy reduced to an optimal
// palette of at most inColors colours (holding inPreserveColor when 0..0xFFFFFF), dithered;
// transparent: the colour of pixel (inPickX, inPickY) after the reduction (left in outTransparent).
bool WriteGIFImage(const QString &inPath, clsDIB &ioCopy, int32_t inColors, int32_t inPreserveColor,
                   bool inTransparent, int32_t inPickX, int32_t inPickY, bool inInterlaced,
                   const QString &inTempFile, clsPal &inPal, clsPalDither &inPalDither,
                   int32_t *outTransparent = nullptr);
// PNG through the graphics library: at most 256 colours (hard 16-colour test) as an 8-bit
// paletted PNG through the temporary BMP inTempFile, else true colour.
bool WritePNGDirect(const QString &inPath, clsDIB &ioCopy, int32_t inDepth, const QString &inTempFile,
                    clsPal &inPal, clsPalDither &inPalDither, int32_t *outBPP = nullptr);
// PNG through our own writer over zlib: mode 3 an 8-bit paletted file of the image's own colours,
// 2 true colour; the colour inTransparent (or -1) transparent; Adam7 when inInterlaced.
bool WritePNGOwn(const QString &inPath, clsDIB &inCopy, int16_t inMode, bool inInterlaced,
                 int32_t inTransparent, clsPal &inPal, clsPalDither &inPalDither);
// TIFF at the smallest of 1, 4, 8 or 24 bits, through the temporary BMP inTempFile.
// outTempFailed: the temporary BMP could not be written.
bool WriteTIFFAutoDepth(const QString &inPath, clsDIB &inCopy, const QString &inTempFile, clsPal &inPal,
                        clsPalDither &inPalDither, int32_t *outBPP = nullptr, bool *outTempFailed = nullptr);
// TIFF at 1 bit; an image that is not black and white is Stucki-dithered first (the caller asks).
bool WriteTIFF1BPP(const QString &inPath, clsDIB &ioCopy, const QString &inTempFile, clsPal &inPal,
                   clsPalDither &inPalDither, bool *outTempFailed = nullptr);

// ---- the frame of the commands ---------------------------------------------------------------------
// What the save commands need of the document window.
class DocumentSaveHost {
public:
    virtual ~DocumentSaveHost() = default;
    virtual clsDIB &SaveImage() = 0;                              // Viewport.DIB
    virtual clsDIB &SaveCopy() = 0;                               // DIBtemp
    virtual clsDIB &SaveScratch() = 0;                            // DIBtemp2
    virtual bool SaveFitted() = 0;                                // FitInView 1 and ViewportScreenMode 0
    virtual void DisplayedSize(int32_t &outW, int32_t &outH) = 0; // GetCurrentSaveDIBSize
    virtual QString SaveFileSpec() = 0;                           // the DocumentInfo file spec, trimmed
    virtual bool SaveMultiImage() = 0;                            // the record's multi-image flag
    virtual QString SaveExtension() = 0;                          // the record's extension, upper case
    virtual bool OpenedAnimatedGIF() = 0;                         // the open dispatcher's "Yes" mark
    virtual bool OpenedMultiPageTIFF() = 0;
    virtual bool AddBackEXIFChecked() = 0; // mnuOptionsSub(12)
    // The save dialog: the chosen path, empty when cancelled.
    virtual QString ShowSaveDialog(const QString &inDefaultName, const QString &inFilter,
                                   const QString &inDefaultExt) = 0;
    virtual void SetBusyCursor(bool inBusy) = 0;
    virtual void ShowSavingStatus() = 0;
    virtual void ClearSavingStatus() = 0;
    // FlatAllToolsImages (canvas to no tool) and UpdateGlassButton.
    virtual void ReleaseTools() = 0;
    virtual void UnloadToolWindows() = 0;
    // ResetUndoHistory, then prepareRedo.
    virtual void RestartUndoHistory() = 0;
    virtual void AddToFileHistory(const QString &inPath) = 0;
    virtual void MarkDirty(bool inDirty) = 0;
    virtual bool AnyDocumentOpen() = 0;
    virtual bool IsFormLoaded(const QString &inName) = 0;
    virtual bool LoadOpenFile(const QString &inPath, int16_t inType, bool inUpdateFileHistory) = 0;
    // Shows a window of a higher folder modally through the window registry; false when none is
    // registered under that name.
    virtual bool ShowWindowModal(const QString &inName) = 0;
    // The ICO/CUR save window's picture (frmQvFileSaveICOorCUR.DIBtemp); nullptr without one.
    virtual clsDIB *IconSavePicture() = 0;
    // The floating selection and its shape, for the icon and cursor save.
    virtual bool RegionMoveReady() = 0;
    virtual bool RectangleRegionToolPressed() = 0;
    virtual clsDIB &RegionPicture() = 0; // DIBregion
    virtual clsDIB &RegionMask() = 0;    // DIBmask
};

class clsDocumentSaver {
public:
    explicit clsDocumentSaver(DocumentSaveHost &inHost);
    ~clsDocumentSaver();
    clsDocumentSaver(const clsDocumentSaver &) = delete;
    clsDocumentSaver &operator=(const clsDocumentSaver &) = delete;

    // The menu commands.
    void mnuFileSaveBMPSubSub_Click(int16_t Index); // 0, 2, 4
    void SaveAsTGA();
    void SaveAsPCX();
    void mnuFileSaveJPGSub_Click(int16_t Index); // 0..4: quality 55 + 10 x Index
    void SaveAsJPG(int32_t inQuality, bool inAddBack);
    void mnuFileSaveGIFSub_Click(int16_t Index);      // 0 panel, 2 direct
    void mnuFileSavePNGSub_Click(int16_t Index);      // 0 panel, 2 direct
    void mnuFileSaveTIFFSub_Click(int16_t Index);     // 0 automatic depth, 2 one bit
    void mnuFileSaveAsOthersSub_Click(int16_t Index); // 0 icon, 1 cursor
    void SaveAsIconOrCursor(int16_t inKind);

    // The common end of every save: clears the changed flag when the file holds the whole picture
    // as it is, and offers to load the file.
    bool OfferReloadSavedFile(const QString &inPath, SavedContent inContent);

    clsPal &Pal() { return *m_Pal; }
    clsPalDither &PalDither() { return *m_PalDither; }

private:
    bool Begin(const QString &inSuffix, const QString &inFilter, const QString &inExt, QString &outPath);
    void Succeeded(const QString &inPath, SavedContent inContent);
    void Failed(const QString &inMessage, int32_t inIcon = 0);
    void SavePNGWithPanel(int16_t inMode);
    void SaveGIF(int16_t Index);

    DocumentSaveHost &m_Host;
    clsPal *m_Pal;
    clsPalDither *m_PalDither;
    uintptr_t m_GdipToken = 0;
    bool m_GdipStarted = false;
};

// Message texts of the save commands.
namespace savetext {
QString FailedThisFile();    // "Failed to save this file."
QString FailedToFile();      // "Failed to save to file."
QString FailedToFileNoDot(); // "Failed to save to file"
QString FailedTempFile();    // "Failed to save to temp file"
QString FailedJPEG();        // "Failed to save file."
QString FailedEXIF();        // "Failed to save file with EXIF data."
QString LoadSavedQuestion(const QString &inPath);
QString AnimatedGIFReminder();
QString MultiPageTIFFReminder();
QString ConvertTo1BPPQuestion();
QString ImportRegionQuestion();
} // namespace savetext
