// The pages of a page-printer run rendered through Qt's PDF printer, read back with
// poppler's pdfinfo and pdftotext: paper and orientation by line width, one PDF page per
// report page, the lines in their columns, Turkish letters intact.
#include "reports/windows/PagePrinter.h"

#include "platform/calendar/Calendar.h"
#include "reports/DefinitionFixture.h"
#include "reports/ReportRun.h"
#include "ui/UiTestSupport.h"

#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <sstream>

namespace korvelan::reports {
namespace {

std::string run(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string out;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe.get()))
        out.append(buffer.data(), n);
    return out;
}

std::string field(const std::string& info, const std::string& name) {
    std::istringstream in(info);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(name + ":", 0) == 0)
            return line.substr(line.find_first_not_of(' ', name.size() + 1));
    return {};
}

class PagePrinting : public DefinitionFixture {
protected:
    void SetUp() override { testing::application(); }
    // A run of a definition of the given line width with n detail lines.
    PageDocument pages(std::int16_t width, int n, const std::string& printer = "PDF") {
        const std::int16_t number = ++definitions_;
        addHeader("1", number, "AMORTİSMAN LİSTESİ", "", "", "", width);
        addLine("1", number, {1, "Kvl:KorvelanKodu", 'S', 10, "Kod", "", "@s10", 'E', 'H'});
        addLine("1", number, {2, "1", 'D', 12, "Tutar", "TL", "@n12.2", 'E', 'E'});
        ReportRun r(thread);
        r.RaporTanimYukle("1", std::to_string(number));
        ReportOutput out(thread, r, {printer, false, 8, false, false});
        ReportHeading h{
            "ÖRNEK A.Ş. ĞÜŞİÖÇ ğüşıöç", 2026, calendar::dayNumber(2026, 12, 20), {}, false};
        h.rangeLines = {RangeLine("Korvelan Kodu ", "", false, 10, "", false)};
        EXPECT_TRUE(out.open(h));
        for (int i = 1; i <= n; ++i) {
            r.columns()[0].sDeger = "K" + std::to_string(i);
            r.columns()[1].deger[0] = 1000.5 * i;
            r.RaporSatirHazirla("D", LineSize, out.line(), 1);
            out.RaporSatiriGonder();
        }
        out.close(true);
        return out.pages();
    }

private:
    std::int16_t definitions_ = 0;
};

TEST_F(PagePrinting, APortraitA4ReportAsPdf) {
    const PageDocument doc = pages(23, 100);
    ASSERT_EQ(doc.pages.size(), 2u);
    const std::string pdf = fx.dir.file("rapor.pdf");
    ASSERT_TRUE(writePdf(doc, pdf));
    const std::string info = run("pdfinfo '" + pdf + "'");
    EXPECT_EQ(field(info, "Pages"), "2");
    EXPECT_EQ(field(info, "Page size"), "595 x 842 pts (A4)") << info;

    const std::string text = run("pdftotext -layout -f 1 -l 1 '" + pdf + "' -");
    EXPECT_NE(text.find("ÖRNEK A.Ş. ĞÜŞİÖÇ ğüşıöç"), std::string::npos) << text;
    EXPECT_NE(text.find("Rapor Tarihi 20/12/2026"), std::string::npos);
    EXPECT_NE(text.find("Korvelan Kodu Baştan -> Sona"), std::string::npos);
    EXPECT_NE(text.find("K1" + std::string(13, ' ') + "1,000.50"), std::string::npos)
        << "the columns keep their places";
    EXPECT_NE(text.find("K67"), std::string::npos);
    EXPECT_EQ(text.find("K68"), std::string::npos) << "the 68th line opens the second page";
    const std::string second = run("pdftotext -layout -f 2 -l 2 '" + pdf + "' -");
    EXPECT_NE(second.find("KORVELAN HESAPLAMA YILI (2026)"), std::string::npos);
    EXPECT_NE(second.find("K68"), std::string::npos);
}

TEST_F(PagePrinting, AWideReportPrintsLandscape) {
    const PageDocument doc = pages(117, 10);
    EXPECT_TRUE(doc.setup.landscape);
    const std::string pdf = fx.dir.file("genis.pdf");
    ASSERT_TRUE(writePdf(doc, pdf));
    const std::string info = run("pdfinfo '" + pdf + "'");
    EXPECT_EQ(field(info, "Pages"), "1");
    EXPECT_EQ(field(info, "Page size"), "842 x 595 pts (A4)") << info;
}

TEST_F(PagePrinting, AWidePrinterTakesItsOwnPaper) {
    struct Case {
        std::int16_t width;
        std::string size;
    } cases[] = {{140, "2069 x 738 pts"}, {135, "1224 x 738 pts"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const PageDocument doc = pages(c.width, 3, "LPQ-1");
        const std::string pdf = fx.dir.file("lpq" + std::to_string(c.width) + ".pdf");
        ASSERT_TRUE(writePdf(doc, pdf));
        const std::string info = run("pdfinfo '" + pdf + "'");
        EXPECT_EQ(field(info, "Page size"), c.size) << info;
        // The title line carries the wide printer's own bytes around the company title.
        const std::string text = run("pdftotext -layout '" + pdf + "' -");
        EXPECT_EQ(text.rfind("‚„ ÖRNEK A.Ş.", 0), 0u) << text;
        EXPECT_NE(text.find("…"), std::string::npos) << text;
    }
}

TEST_F(PagePrinting, ALineWiderThanThePageIsMadeSmallerToFitItsWidth) {
    // The standard ledger's 236 characters at 7 points on A4 landscape, and a narrow report
    // whose lines fit: the first loses no column, the second keeps its size.
    struct Case {
        int width;
        double points;
        bool fits; // the widest line fits the page's width at that size
    } cases[] = {{236, 7, false}, {236, 12, false}, {117, 7, true}, {23, 5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        PageDocument doc;
        doc.setup = pageSetup("PDF", c.width, c.points, false);
        std::string line = "BAS ";
        line += std::string(static_cast<std::size_t>(c.width) - 8, '-');
        line += " SON";
        doc.pages = {{"", "KISA", line, ""}};
        const std::string pdf = fx.dir.file("genislik" + std::to_string(c.width) + "-" +
                                            std::to_string(static_cast<int>(c.points)) + ".pdf");
        ASSERT_TRUE(writePdf(doc, pdf));
        const std::string text = run("pdftotext -layout '" + pdf + "' -");
        EXPECT_NE(text.find("BAS"), std::string::npos) << text;
        EXPECT_NE(text.find("SON"), std::string::npos) << "the last column is printed\n" << text;
        // The size the lines are printed at, read back from the PDF's text boxes.
        const std::string boxes = run("pdftotext -bbox '" + pdf + "' -");
        const auto word = boxes.find(">SON<");
        ASSERT_NE(word, std::string::npos) << boxes;
        const std::string tag =
            boxes.substr(boxes.rfind("<word", word), word - boxes.rfind("<word", word));
        const auto number = [&](const std::string& name) {
            const auto at = tag.find(name + "=\"");
            return std::stod(tag.substr(at + name.size() + 2));
        };
        const double right = number("xMax");
        const double height = number("yMax") - number("yMin");
        const double pageWidth = c.width > 116 ? 842 : 595;
        EXPECT_LE(right, pageWidth) << tag;
        if (c.fits) {
            // Printed at the size chosen: a word box about as high as the size in points.
            EXPECT_NEAR(height, c.points * 1.17, c.points * 0.25) << tag;
        } else {
            // Made smaller: the widest line ends near the page's right edge.
            EXPECT_LT(height, c.points) << tag;
        }
    }
}

TEST_F(PagePrinting, ThePreviewShowsEveryPage) {
    const PageDocument doc = pages(23, 100);
    int shownPages = -1;
    testing::onNextWindow<QPrintPreviewDialog>([&](QPrintPreviewDialog* preview) {
        auto* widget = preview->findChild<QPrintPreviewWidget*>();
        QApplication::processEvents();
        shownPages = widget ? widget->pageCount() : -1;
        preview->reject();
    });
    showPages(doc, nullptr);
    EXPECT_EQ(shownPages, 2);
}

} // namespace
} // namespace korvelan::reports
