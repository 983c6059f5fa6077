// Printing: the print bitmap sizes, the placement on the page, and a printed PDF rendered back.
#include "controls/QvPrinters.h"
#include "document/frmQuillora_testkit.h"

#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>

#include <cmath>
#include <cstring>

using doctest::DocumentTest;

namespace {

class PrintTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        pdf = gDataFolder + QStringLiteral("print.pdf");
        frmQuillora::setPrinterFactory([this] {
            auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(pdf);
            p->setPageSize(QPageSize(QPageSize::A4));
            p->setPageMargins(QMarginsF(0, 0, 0, 0));
            return p;
        });
        frmQuillora::setPrinterDialog([this](QPrinter &p) {
            if (landscape)
                p.setPageOrientation(QPageLayout::Landscape);
            return accept;
        });
        gPrintSizeMode = -1;
        gPrintSizePercent = 100;
        gPrintCentered = -1;
        gPrintOrientation = 1;
        gPrintLeftMargin = gPrintTopMargin = 1.0f;
        // The options window, closed with OK and the settings as they are.
        WindowRegistry::setFormFactory(QStringLiteral("frmQvPrint"), [] {
            return std::make_unique<ui::Form>(QStringLiteral("frmQvPrint"));
        });
    }
    void TearDown() override {
        frmQuillora::setPrinterFactory(nullptr);
        frmQuillora::setPrinterDialog(nullptr);
        DocumentTest::TearDown();
    }
    frmQuillora *Image(int w, int h) {
        gImageWidth = w;
        gImageHeight = h;
        return Open(4);
    }
    QString pdf;
    bool landscape = false;
    bool accept = true;
};

} // namespace

// Without its options window nothing is printed: the user hears that the window is missing.
TEST_F(PrintTest, WithoutTheOptionsWindowNothingIsPrinted) {
    WindowRegistry::setFormFactory(QStringLiteral("frmQvPrint"), nullptr);
    frmQuillora *doc = Image(100, 50);
    ui::MsgBoxService::ClearLog();
    doc->PrintImage();
    EXPECT_EQ(ui::MsgBoxService::Prompts(),
              QStringList{QStringLiteral("This window is not available in this version.")});
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(doc->LastPrint.bitmapW, 0);
}

TEST_F(PrintTest, FitToPaperEnlargesSmallImagesAndCentresThem) {
    frmQuillora *doc = Image(100, 50);
    doc->PrintImage();
    EXPECT_EQ(doc->LastPrint.bitmapW, 850);
    EXPECT_EQ(doc->LastPrint.bitmapH, 425);
    EXPECT_NEAR(doc->LastPrint.w, 0.9 * doc->LastPrint.pageW, 1);
    EXPECT_NEAR(doc->LastPrint.x, (doc->LastPrint.pageW - doc->LastPrint.w) / 2, 1);
    EXPECT_NEAR(doc->LastPrint.y, (doc->LastPrint.pageH - doc->LastPrint.h) / 2, 1);
    EXPECT_TRUE(QFile::exists(pdf));
}

TEST_F(PrintTest, FitToPaperLandscapeBox) {
    frmQuillora *doc = Image(3000, 2000);
    gPrintOrientation = 2;
    landscape = true;
    doc->PrintImage();
    EXPECT_EQ(doc->LastPrint.bitmapW, 1150);
    EXPECT_EQ(doc->LastPrint.bitmapH, 767);
    EXPECT_GT(doc->LastPrint.pageW, doc->LastPrint.pageH) << "a landscape page";
}

TEST_F(PrintTest, AreaPercentSizesAndMargins) {
    frmQuillora *doc = Image(200, 100);
    gPrintSizeMode = 0;
    gPrintCentered = 0;
    doc->PrintImage();
    // 100 percent: the screen size (15 twips a pixel) one inch from the top-left.
    EXPECT_EQ(doc->LastPrint.bitmapW, 200);
    EXPECT_DOUBLE_EQ(doc->LastPrint.x, 1440);
    EXPECT_DOUBLE_EQ(doc->LastPrint.y, 1440);
    EXPECT_DOUBLE_EQ(doc->LastPrint.w, 200 * 15.0);
    // 50 percent: the options window hands over half of each side, printed at sqrt(0.5) of that.
    gPrintSizePercent = 50;
    gImageWidth = 100;
    gImageHeight = 50;
    WindowRegistry::setFormFactory(QStringLiteral("frmQvPrint"), [] {
        gImageWidth = 100;
        gImageHeight = 50;
        return std::make_unique<ui::Form>(QStringLiteral("frmQvPrint"));
    });
    doc->PrintImage();
    EXPECT_EQ(doc->LastPrint.bitmapW, 100);
    EXPECT_NEAR(doc->LastPrint.w, 100 * 15.0 * std::sqrt(0.5), 1e-6);
    // Wider than the page, centred: it starts at x = 1.
    gPrintCentered = -1;
    gPrintSizePercent = 100;
    WindowRegistry::setFormFactory(QStringLiteral("frmQvPrint"), [] {
        gImageWidth = 1700;
        gImageHeight = 100;
        return std::make_unique<ui::Form>(QStringLiteral("frmQvPrint"));
    });
    doc->PrintImage();
    EXPECT_DOUBLE_EQ(doc->LastPrint.x, 1);
}

TEST_F(PrintTest, OversizedAreaPrintAndCancelPrintNothing) {
    frmQuillora *doc = Image(10, 10);
    gPrintSizeMode = 0;
    WindowRegistry::setFormFactory(QStringLiteral("frmQvPrint"), [] {
        gImageWidth = 2000;
        gImageHeight = 2000;
        return std::make_unique<ui::Form>(QStringLiteral("frmQvPrint"));
    });
    ui::MsgBoxService::ClearLog();
    doc->PrintImage();
    EXPECT_EQ(
        ui::MsgBoxService::Prompts(),
        QStringList{QStringLiteral("Too big to print an actual size of width x height over 3 mega piexls.\r\n"
                                   "Please reset print size.")});
    EXPECT_FALSE(QFile::exists(pdf));
    WindowRegistry::setFormFactory(QStringLiteral("frmQvPrint"), [] {
        gCancelFlag = -1;
        return std::make_unique<ui::Form>(QStringLiteral("frmQvPrint"));
    });
    doc->PrintImage();
    EXPECT_FALSE(QFile::exists(pdf));
    WindowRegistry::setFormFactory(QStringLiteral("frmQvPrint"), nullptr);
    accept = false;
    gPrintSizeMode = -1;
    doc->PrintImage();
    EXPECT_FALSE(QFile::exists(pdf));
}

// The PDF printer always counts as installed: a system without printers still reaches the options
// window, and only an empty printer list is refused before it.
TEST_F(PrintTest, ThePdfPrinterCountsAsInstalled) {
    frmQuillora *doc = Image(10, 10);
    frmQuillora::setPrinterFactory(nullptr);
    int shown = 0;
    WindowRegistry::setFormFactory(QStringLiteral("frmQvPrint"), [&shown] {
        ++shown;
        gCancelFlag = -1; // closed with Cancel: the printer dialog is not reached
        return std::make_unique<ui::Form>(QStringLiteral("frmQvPrint"));
    });
    struct Row {
        std::optional<QStringList> printers;
        int shown;
        QStringList prompts;
    };
    const Row rows[] = {
        {std::nullopt, 1, {}}, // the system's own printers, whatever they are, plus the PDF printer
        {QStringList{QvPrinters::kPdfPrinter}, 1, {}},
        {QStringList{}, 0, {QStringLiteral("No printer found \r\n")}},
    };
    for (const Row &r : rows) {
        QvPrinters::setInstalledForTest(r.printers);
        shown = 0;
        ui::MsgBoxService::ClearLog();
        doc->PrintImage();
        EXPECT_EQ(shown, r.shown);
        EXPECT_EQ(ui::MsgBoxService::Prompts(), r.prompts);
    }
    QvPrinters::setInstalledForTest(std::nullopt);
    WindowRegistry::setFormFactory(QStringLiteral("frmQvPrint"), nullptr);
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(PrintTest, ThePrintedPageShowsTheImageWhereTheLayoutSays) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    frmQuillora *doc = Image(100, 50);
    // A black image: its printed box is easy to find on the white page.
    for (int y = 0; y < 50; ++y)
        std::memset(doc->Viewport.DIB.DIBBitsPtr() + size_t(y) * size_t(doc->Viewport.DIB.BytesPerScanline()),
                    0, 400);
    doc->PrintImage();
    ASSERT_TRUE(QFile::exists(pdf));
    const QString out = gDataFolder + QStringLiteral("page");
    ASSERT_EQ(QProcess::execute(QStringLiteral("pdftoppm"),
                                {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                                 QStringLiteral("-singlefile"), pdf, out}),
              0);
    QImage page(out + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    int left = page.width(), right = -1, top = page.height(), bottom = -1;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 40) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, 0);
    // At 72 dpi a twip is 1/20 of a pixel.
    const auto &L = doc->LastPrint;
    EXPECT_NEAR(left, L.x / 20, 2);
    EXPECT_NEAR(right + 1, (L.x + L.w) / 20, 2);
    EXPECT_NEAR(top, L.y / 20, 2);
    EXPECT_NEAR(bottom + 1, (L.y + L.h) / 20, 2);
    EXPECT_NEAR(right + 1 - left, 0.9 * page.width(), 3) << "90 percent of the printable width";
}
