#pragma once
// The about window, which serves twice: as the start-up splash (gSplashMode on at its load: no
// border, caption or buttons, white notice lines over the panel's picture) and as the About dialog
// of the Help menu, where its system-information button shows the machine's facts and leaves an
// enciphered copy of them in the data folder.
#include "platform/ui/ControlArray.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/painting/PictureBox.h"

#include <QLocale>
#include <QString>

#include <cstdint>

class frmQvAboutPro : public ui::Form {
public:
    frmQvAboutPro();

    ui::ControlArray<ui::PictureBox> picAbout{QStringLiteral("picAbout")};
    ui::ControlArray<ui::Label> lblVersion{QStringLiteral("lblVersion")};
    ui::PictureBox picLower;
    ui::ControlArray<ui::Label> lblNotice{QStringLiteral("lblNotice")};
    ui::PictureBox picCmdSystemInfoContainer;
    ui::CommandButton CmdSystemInfo;
    ui::PictureBox picCmdOKContainer;
    ui::CommandButton cmdOK;
    ui::PictureBox picTemp;

    void Form_Load() override;
    void Form_Activate() override;
    void cmdOK_Click();
    void CmdSystemInfo_Click();

    // ---- the facts of the dialog role -----------------------------------------------------------
    int16_t mWinVersion = 0;
    QString mWinName, mWinNumber, mSuite, mSuite2, mServicePack;
    uint64_t mTotalPhys = 0, mAvailPhys = 0, mTotalVirtual = 0, mAvailVirtual = 0;
    int32_t mScreenWidth = 0, mScreenHeight = 0;
    QString mColorDepthText;
    void GetWinVerInfo();
    void GetMemoryInfo();
    void GetDisplayInfo();

    // ---- the report ---------------------------------------------------------------------------------
    QString ReportTitle() const;
    QString ReportBody() const;
    // The plain report's lines for a date text.
    QString ReportFileText(const QString &inDate) const;
    static QString ColorDepthText(int32_t inBitsPerPixel);
    static QString FormatMB(uint64_t inBytes, const QLocale &inLocale = QLocale::system());
    static int32_t GetPercentFree(uint64_t inTotal, uint64_t inAvailable);
    // The cipher key of the report's copy (settings file [SysInfo] ReportKey, "Pelican5" unset).
    static QString ReportCipherKey();
};
