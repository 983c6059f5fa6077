// Printing on the PDF printer: the picture's size and place on the page for each size and position
// choice (read back from the PDF rendered by pdftoppm), the refusals, the margin lists in a comma
// locale, and a panel of the icons list as its grid.
#include "icon/editor/frmQvIconEdit_testkit.h"

#include "controls/QvPrinters.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QLocale>
#include <QPageLayout>
#include <QPrinter>

namespace icontest {
namespace {

class PrintTest : public IconEditTest {
protected:
    void SetUp() override {
        IconEditTest::SetUp();
        QvPrinters::setInstalledForTest(QStringList{QvPrinters::kPdfPrinter});
        pdf = tmp.path() + QStringLiteral("/out.pdf");
    }
    void TearDown() override {
        QvPrinters::setInstalledForTest(std::nullopt);
        IconEditTest::TearDown();
    }
    void pushPrinter() {
        ui::PrinterChoice c;
        c.deviceName = QvPrinters::kPdfPrinter;
        c.paperSize = 1; // Letter
        c.quality = 600;
        c.outputFileName = pdf;
        ui::DialogService::PushPrinter(c);
    }
    // The printable area's top-left corner on the page, in inches.
    static QPointF printableOrigin() {
        QPrinter p(QPrinter::HighResolution);
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setPageSize(QPageSize(QPageSize::Letter));
        return p.pageLayout().paintRect(QPageLayout::Inch).topLeft();
    }
    // The page rendered at 72 dpi.
    QImage render() {
        for (const QString &f : QDir(tmp.path()).entryList({QStringLiteral("page*.png")}))
            QFile::remove(tmp.path() + QLatin1Char('/') + f);
        if (!icontest::Run(QStringLiteral("pdftoppm"),
                           {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"), pdf,
                            tmp.path() + QStringLiteral("/page")},
                           tmp.path()))
            return QImage();
        QDir d(tmp.path());
        const QStringList pngs = d.entryList({QStringLiteral("page*.png")});
        return pngs.isEmpty() ? QImage() : QImage(d.filePath(pngs.first()));
    }
    // The bounding box of what is not white below the caption line (y from fromY pixels).
    static QRect iconBox(const QImage &img, int fromY) {
        QRect box;
        for (int y = fromY; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if ((img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                    box |= QRect(x, y, 1, 1);
        return box;
    }
    QTemporaryDir tmp;
    QString pdf;
};

TEST_F(PrintTest, TheIconLandsWhereItsSizeAndMarginsPutIt) {
    REQUIRE_FIXTURES();
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    ASSERT_TRUE(Load("b32.ico"));
    ed->mnuFileSubPrintSub_Click(0);
    ASSERT_EQ(ed->ShownPanel(), 3);
    EXPECT_TRUE(ed->OptPrintSize(0).Value());
    EXPECT_EQ(ed->cboPrintSize.Text(), QStringLiteral("100"));
    const QPointF o = printableOrigin();
    const double canvasIn = ed->picDisp.ScaleWidth() * 15 / 1440.0;

    // 100 % at margins of one inch; the red quarter is the icon's top-left quarter.
    pushPrinter();
    ed->cmdProceed_Click(3);
    EXPECT_NEAR(ed->LastPrintRect.x(), 1440, 0.5);
    EXPECT_NEAR(ed->LastPrintRect.width(), ed->picDisp.ScaleWidth() * 15, 0.5);
    QImage page = render();
    ASSERT_FALSE(page.isNull());
    const int below = int((o.y() + 0.5) * 72);
    QRect box = iconBox(page, below);
    EXPECT_NEAR(box.left(), (o.x() + 1.0) * 72, 1.5);
    EXPECT_NEAR(box.top(), (o.y() + 1.0) * 72, 1.5);
    EXPECT_NEAR(box.width(), canvasIn * 72, 1.5);
    EXPECT_NEAR(box.height(), canvasIn * 72, 1.5);
    EXPECT_FALSE(iconBox(page, 0).top() >= below) << "the caption line";

    // 50 % of the area: each side times the square root of one half.
    ed->cboPrintSize.setListIndex(1);
    pushPrinter();
    ed->cmdProceed_Click(3);
    EXPECT_NEAR(ed->LastPrintRect.width(), ed->picDisp.ScaleWidth() * 15 * std::sqrt(0.5), 0.5);

    // The icon's own size, centred.
    ed->OptPrintSize(1).setValue(true);
    ed->OptPrintMargin(1).setValue(true);
    ASSERT_FALSE(ed->OptPrintMargin(0).Value());
    pushPrinter();
    ed->cmdProceed_Click(3);
    EXPECT_NEAR(ed->LastPrintRect.width(), 480, 0.5);
    page = render();
    box = iconBox(page, below);
    QPrinter letter(QPrinter::HighResolution);
    letter.setOutputFormat(QPrinter::PdfFormat);
    letter.setPageSize(QPageSize(QPageSize::Letter));
    const QRectF area = letter.pageLayout().paintRect(QPageLayout::Inch);
    EXPECT_NEAR(box.width(), 32.0 / 96 * 72, 1.5);
    EXPECT_NEAR(box.center().x(), (area.left() + area.width() / 2) * 72, 1.5);
    EXPECT_NEAR(box.center().y(), (area.top() + area.height() / 2) * 72, 1.5);

    // Fit to paper: margins switched off and reset, a square icon 0.9 of the width at 0.05.
    ed->OptPrintSize(2).setValue(true);
    EXPECT_FALSE(ed->OptPrintMargin(0).Enabled());
    EXPECT_EQ(ed->cboLeftMargin.ListIndex(), 5);
    pushPrinter();
    ed->cmdProceed_Click(3);
    const QRectF r = ed->LastPrintRect;
    EXPECT_NEAR(r.width(), r.height(), 1);
    EXPECT_NEAR(r.x(), (r.width() / 0.9) * 0.05, 1);

    // Margins that push the picture off the page, and a centred picture too large.
    ed->OptPrintSize(0).setValue(true);
    ed->OptPrintMargin(0).setValue(true);
    ed->cboPrintSize.setListIndex(7);
    ed->cboLeftMargin.setListIndex(80);
    pushPrinter();
    ui::MsgBoxService::ClearLog();
    QFile::remove(pdf);
    ed->cmdProceed_Click(3);
    EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{QStringLiteral("Image position outside paper size")});
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

TEST_F(PrintTest, MarginsAreReadInTheFormatTheyWereWrittenIn) {
    REQUIRE_FIXTURES();
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    {
        frmQvIconEdit e;
        e.Show();
        ASSERT_EQ(e.cboLeftMargin.List(20), QStringLiteral("1,00"));
        ASSERT_TRUE(e.LoadIconFile(Fx().path("b32.ico"), false, false, 1, false));
        e.OptPrintSize(1).setValue(true);
        e.cboLeftMargin.setListIndex(30); // 1,50
        pushPrinter();
        e.doPrintCurrentIcon();
        EXPECT_NEAR(e.LastPrintRect.x(), 1.5 * 1440, 0.5);
        for (auto &c : e.Containers)
            c.Changed = c.Unsaved = false;
        e.Unload();
    }
    QLocale::setDefault(before);
}

TEST_F(PrintTest, RefusalsWithoutPrinterOrIcon) {
    REQUIRE_FIXTURES();
    ed->mnuFileSubPrintSub_Click(0);
    EXPECT_NE(ed->ShownPanel(), 3); // nothing in the editing area: nothing happens
    QvPrinters::setInstalledForTest(QStringList{});
    ui::MsgBoxService::ClearLog();
    ed->mnuFileSubPrintSub_Click(0);
    ed->doPrintCurrentIcon();
    EXPECT_EQ(ui::MsgBoxService::Prompts(), (QStringList{QStringLiteral("No printer found \r\n"),
                                                         QStringLiteral("No printer found \r\n")}));
    QvPrinters::setInstalledForTest(QStringList{QvPrinters::kPdfPrinter});
    ASSERT_TRUE(Load("b32.ico"));
    ui::DialogService::PushCancel();
    QFile::remove(pdf);
    ed->doPrintCurrentIcon();
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

TEST_F(PrintTest, AnIconsListPanelPrintsAsItsGrid) {
    REQUIRE_FIXTURES();
    ed->ShowPanel(1);
    ed->ClearIconsList();
    ed->IconsListItems.assign(100, frmQvIconEdit::IconsListItem{Fx().path("Presentation2024.txt"), false});
    ed->IconsListLastIndex = 99;
    ed->FillPanelNumbers(99);
    ed->IconsListSource = 2;
    ed->cboPanelNum.setListIndex(2);
    ed->lblForExtendedFrame.setCaption(QStringLiteral("Source:  /desk"));
    pushPrinter();
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    ed->cmdPrintIconsList_Click();
    EXPECT_TRUE(ui::MsgBoxService::Prompts()
                    .value(ui::MsgBoxService::Prompts().size() - 1)
                    .startsWith(QStringLiteral("We are to print all icons")));
    EXPECT_EQ(ed->IconsOnPanel, 4);
    // 600 dpi: 2.4 twips a pixel.
    EXPECT_EQ(ed->LastPrintColumnPitch, 737);
    EXPECT_EQ(ed->LastPrintRowPitch, 725);
    EXPECT_TRUE(ed->cmdPrintIconsList->Enabled());
    EXPECT_TRUE(QFileInfo(pdf).size() > 0);
    if (!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        p.waitForFinished(30000);
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_TRUE(text.contains(QLatin1String("Source: /desk (97 - 100)")) ||
                    text.contains(QLatin1String("Source:  /desk  (97 - 100)")))
            << text.toStdString();
        EXPECT_EQ(text.count(QStringLiteral("Presentati..")), 4);
    }
    // Declined: nothing printed.
    QFile::remove(pdf);
    pushPrinter();
    ui::MsgBoxService::PushAnswer(ui::vbNo);
    ed->cmdPrintIconsList_Click();
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

} // namespace
} // namespace icontest
