/*
 * Prints tables to PDF files and compares the text read back, one string for each page. Most tests
 * go through Print, which makes numbered rows and sends them by way of the prompter's printer; the
 * last one prints through the loaded print module and expects the same pages.
 */
#include <QPrintDialog>

#include "support/pdf.h"
#include "support/ui_fixture.h"
#include "ui/print/paged_table.h"
#include "ui/print/print_module.h"

namespace nexo {
namespace {

class PagedTableTest : public UiFixture {
protected:
    // Row 2 has an empty name, so a table of two rows or more has to get past an empty cell. The
    // target file is set before PrintDocument runs, since the prompter supplies the printer.
    QStringList Print(int rowCount, const QString& file = "table.pdf") {
        std::vector<QStringList> rows;
        for (int row = 1; row <= rowCount; ++row)
            rows.push_back({QString::number(row), row == 2 ? "" : "Name"});
        prompter.PrintTo(folder.Path(file));
        PrintDocument(prompter, [&](PrintCanvas& canvas) { PrintPagedTable(canvas, context, table, rows); });
        return PdfPages(folder.Path(file));
    }

    // The titles print as the first two lines and the column names as the third. A test may change
    // the table before it calls Print.
    PagedTable table{{"List", {"of names"}}, {{"No.", 200}, {"Program", 500, TextAlign::Left, 15}}, 650};
};

TEST_F(PagedTableTest, PrintsTitlesRowsAndFooterAndGoesOnBehindAnEmptyCell) {
    project.projectData.city.Set("Köln");
    EXPECT_EQ(Print(3), QStringList{"List\nof names\nNo. Program\n1 Name\n2\n3 Name\n"
                                    "Head End: Köln Printed on 2024.03.15"});
}

TEST_F(PagedTableTest, BreaksPagesAfter45RowsOr90SideBySide) {
    EXPECT_EQ(Print(45).filter("Seite").size(), 0);
    // value(1) is the second page, or an empty string if there is none, so a missing page fails
    // the check without a bad access.
    EXPECT_TRUE(Print(46).value(1).contains("46 Name\nSeite 2 von 2"));

    // Rows fill the left block of 45 before the right one, so 45 and 90 share the last line and
    // row 91 opens a new page.
    table.sideBySide = {350, 1180};
    EXPECT_EQ(Print(90).size(), 1);
    const QStringList pages = Print(91);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains("45 Name 90 Name\nSeite 1 von 2"));
    EXPECT_TRUE(pages[1].contains("\nNo. Program\n91 Name\n"));
}

TEST_F(PagedTableTest, UsesNoPaperWithoutRowsAndReportsAJobThatCannotStart) {
    EXPECT_TRUE(Print(0).isEmpty());
    EXPECT_TRUE(prompter.messages.empty());
    // The folder "missing" does not exist, so the file cannot be opened and the job fails at its
    // start.
    Print(50, "missing/table.pdf");
    EXPECT_EQ(prompter.Count("can not be printed"), 1);
}

// The program's printer and dialog come from its module, which the tests find where the program does.
TEST_F(PagedTableTest, TheProgramsPrinterComesFromItsModuleAndPrintsTheSame) {
    PrintModule* printing = LoadPrintModule();
    ASSERT_NE(printing, nullptr);
    const std::unique_ptr<PrintTarget> printer = printing->MakePrinter();
    const std::unique_ptr<QDialog> dialog = printing->MakePrintDialog(*printer, nullptr);
    auto* printDialog = qobject_cast<QPrintDialog*>(dialog.get());
    ASSERT_NE(printDialog, nullptr);
    EXPECT_FALSE(printDialog->testOption(QAbstractPrintDialog::PrintPageRange));
    // A file name ending in .pdf makes QPrinter write a PDF instead of using a real printer. It is
    // set through the dialog, yet the job below runs on the module's printer, so both must share
    // one QPrinter.
    printDialog->printer()->setOutputFileName(folder.Path("module.pdf"));
    printDialog->printer()->setPageSize(QPageSize(QPageSize::A4));

    struct ModuleUser : ScriptedPrompter {
        PrintTarget* chosen = nullptr;
        PrintTarget* ChoosePrinter() override { return chosen; }
    } user;
    user.chosen = printer.get();
    PrintDocument(user, [&](PrintCanvas& canvas) {
        PrintPagedTable(canvas, context, table, {{"1", "Name"}});
    });
    EXPECT_EQ(PdfPages(folder.Path("module.pdf")), Print(1));
}

}  // namespace
}  // namespace nexo
