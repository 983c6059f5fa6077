// Printing: the print bitmap sizes, the placement on the page, and a printed PDF rendered back.
#include "controls/QvPrinters.h"
#include "controls/clsQvDialog.h"
#include "document/frmQuillora_testkit.h"

#include <QPageLayout>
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
        gDialog = &dialog;
        QvPrinters::setInstalledForTest(QStringList{QvPrinters::kPdfPrinter});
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
        gDialog = nullptr;
        QvPrinters::setInstalledForTest(std::nullopt);
        DocumentTest::TearDown();
    }
    frmQuillora *Image(int w, int h) {
        gImageWidth = w;
        gImageHeight = h;
        return Open(4);
    }
    // The print dialog's answer: the PDF printer on A4 writing `file` (none: the file is asked for
    // after the dialog).
    void choose(int16_t orientation = 1, const QString &file = QString()) {
        ui::DialogService::PushPrinter(
            {QvPrinters::kPdfPrinter, orientation, 9, 600, 1, file.isNull() ? pdf : file});
    }
    // Prints with the print dialog answered as by choose().
    void print(frmQuillora *doc, int16_t orientation = 1) {
        choose(orientation);
        doc->PrintImage();
    }
    clsQvDialog dialog;
    QString pdf;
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
    print(doc);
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
    print(doc, 2);
    EXPECT_EQ(doc->LastPrint.bitmapW, 1150);
    EXPECT_EQ(doc->LastPrint.bitmapH, 767);
    EXPECT_GT(doc->LastPrint.pageW, doc->LastPrint.pageH) << "a landscape page";
}

TEST_F(PrintTest, AreaPercentSizesAndMargins) {
    frmQuillora *doc = Image(200, 100);
    gPrintSizeMode = 0;
    gPrintCentered = 0;
    print(doc);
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
    print(doc);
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
    print(doc);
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
    WindowRegistry::setFormFactory(QStringLiteral("frmQvPrint"),
                                   [] { return std::make_unique<ui::Form>(QStringLiteral("frmQvPrint")); });
    gPrintSizeMode = -1;
    ui::DialogService::PushCancel(); // the print dialog
    doc->PrintImage();
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(doc->LastPrint.bitmapW, 0);
}

// The PDF printer always counts as installed: a system without printers still reaches the options
// window, and only an empty printer list is refused before it.
TEST_F(PrintTest, ThePdfPrinterCountsAsInstalled) {
    frmQuillora *doc = Image(10, 10);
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
    print(doc);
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
    // At 72 dpi a twip is 1/20 of a pixel, from the printable area's corner.
    QPrinter a4(QPrinter::HighResolution);
    a4.setOutputFormat(QPrinter::PdfFormat);
    a4.setPageSize(QPageSize(QPageSize::A4));
    const QPointF origin = a4.pageLayout().paintRect(QPageLayout::Point).topLeft();
    const auto &L = doc->LastPrint;
    EXPECT_NEAR(left, origin.x() + L.x / 20, 2);
    EXPECT_NEAR(right + 1, origin.x() + (L.x + L.w) / 20, 2);
    EXPECT_NEAR(top, origin.y() + L.y / 20, 2);
    EXPECT_NEAR(bottom + 1, origin.y() + (L.y + L.h) / 20, 2);
    EXPECT_NEAR(right + 1 - left, 0.9 * L.pageW / 20, 3) << "90 percent of the printable width";
    EXPECT_NEAR(L.pageW / 20, page.width() - 2 * origin.x(), 2);
}

// Print on a system without printers: the print goes to a PDF file the user chooses, and a file
// of that name is replaced only when the user says so.
TEST_F(PrintTest, WithoutAPrinterThePrintGoesToAFileTheUserChooses) {
    frmQuillora *doc = Image(100, 50);
    {
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("kept");
    }
    const auto content = [&] {
        QFile f(pdf);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // The print dialog names no file: a file dialog asks for it. The existing file is not
    // replaced (the question's default is No), and the dialog's Cancel then prints nothing.
    ui::MsgBoxService::ClearLog();
    choose(1, QString(""));
    ui::DialogService::PushPath(pdf);
    doc->PrintImage();
    EXPECT_EQ(ui::DialogService::LastFileRequest().kind, ui::FileDialogRequest::Kind::Save);
    EXPECT_EQ(ui::MsgBoxService::Prompts(),
              QStringList{pdf + QStringLiteral("\r\nalready exists. Replace it?")});
    EXPECT_EQ(content(), QByteArray("kept"));
    EXPECT_EQ(doc->LastPrint.bitmapW, 0);

    // Yes: the print replaces it.
    choose(1, QString(""));
    ui::DialogService::PushPath(pdf);
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    doc->PrintImage();
    EXPECT_TRUE(content().startsWith("%PDF"));
    EXPECT_EQ(doc->LastPrint.bitmapW, 850);

    // Another name: a new file.
    const QString other = gDataFolder + QStringLiteral("other.pdf");
    choose(1, QString(""));
    ui::DialogService::PushPath(other);
    doc->PrintImage();
    EXPECT_TRUE(QFile::exists(other));
}

// A file that cannot be written is said, not taken for a print.
TEST_F(PrintTest, AFileThatCannotBeWrittenIsReported) {
    frmQuillora *doc = Image(100, 50);
    const QString bad = gDataFolder + QStringLiteral("no such folder/print.pdf");
    ui::MsgBoxService::ClearLog();
    choose(1, bad);
    doc->PrintImage();
    EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{QStringLiteral("Failed to print.\r\n") + bad});
    EXPECT_EQ(doc->LastPrint.bitmapW, 0);
}
