// SPDX-License-Identifier: GPL-3.0-or-later
// Printing in the main window and from the command line: Print, direct print, Print Preview,
// Print Setup, and "-p" / "-pt" with their exit codes and messages. What the sheet shows is
// checked in PrintedSheetTest.cpp.
#include "support/MainWindowHarness.h"
#include "support/MessageBoxRecorder.h"
#include "support/ModalDriver.h"
#include "support/PdfText.h"
#include "support/PrintJobs.h"

#include "framework/AfxPrintDialog.h"
#include "item/ItemRecords.h"

#include <QDate>
#include <QFile>
#include <QLocale>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Pages of a PDF file; -1 when it is no PDF.
int pdfPages(const QString& path)
{
    const QByteArray out = readAll(path);
    // A file that is absent or can't be opened reads as empty and also gives -1, so the tests use
    // -1 for "nothing was printed".
    if (!out.startsWith("%PDF"))
        return -1;
    // The class [^s] leaves out the page tree's own "/Type /Pages" node: a file with one such node
    // and one "/Type /Page" object counts as 1.
    return static_cast<int>(
        QString::fromLatin1(out).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

// Answers the print dialogs (accepting them) and counts them, by kind, while it lives.
class CountedDialogs {
public:
    CountedDialogs()
    {
        // The handler holds this object's address, so the object can't be copied and must clear
        // the handler when it dies. Clearing doesn't bring back an earlier handler, so two of
        // these must not overlap.
        AfxSetPrintDialogHandler([this](QPrinter& printer, bool setupOnly) {
            (setupOnly ? setup : print)++;
            // Optional: calling an empty std::function would throw. It runs before the dialog is
            // accepted, so its changes to the printer are there when the command goes on.
            if (onDialog)
                onDialog(printer);
            return true;
        });
    }
    ~CountedDialogs() { AfxSetPrintDialogHandler({}); }
    CountedDialogs(const CountedDialogs&) = delete;
    CountedDialogs& operator=(const CountedDialogs&) = delete;
    int print = 0;
    int setup = 0;
    std::function<void(QPrinter&)> onDialog;
};

class PrintingTest : public ::testing::Test {
protected:
    QString File(const char* name) { return dir.filePath(QString::fromLatin1(name)); }
    // A zero-length file: a valid, empty item.
    QString EmptyItem(const char* name)
    {
        const QString path = File(name);
        QFile f(path);
        // An EXPECT, because ASSERT returns without a value and won't compile in a function that
        // returns a QString.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return path;
    }
    // Each test gets a new folder, removed with the fixture. Cases looped inside one test share it
    // and must delete their own output.
    QTemporaryDir dir;
};
} // namespace

TEST_F(PrintingTest, PrintAndDirectPrintGiveTheOnePageSheetOfTheNewItem)
{
    struct Case {
        int command;
        int dialogs; // Print asks first, direct print does not
    } cases[] = {{ID_FILE_PRINT, 1}, {ID_FILE_PRINT_DIRECT, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        MainWindowHarness h;
        ASSERT_TRUE(h.Started());
        const QString pdf = File("out.pdf");
        // Both cases write the same path; a PDF left by the first would let the second pass
        // without printing.
        QFile::remove(pdf);
        // The user's printer settings name the PDF file, as Print Setup would.
        h.App().GetPrinter().setOutputFormat(QPrinter::PdfFormat);
        h.App().GetPrinter().setOutputFileName(pdf);
        CountedDialogs dialogs;
        MessageBoxRecorder boxes;
        ASSERT_TRUE(h.Frame().SendCommand(c.command));
        EXPECT_EQ(dialogs.print, c.dialogs);
        EXPECT_EQ(dialogs.setup, 0);
        EXPECT_TRUE(boxes.texts.isEmpty());
        EXPECT_EQ(pdfPages(pdf), 1);
        if (pdftext::Available()) {
            const QString text = pdftext::Text(pdf);
            EXPECT_TRUE(text.startsWith(QStringLiteral("Untitled General"))) << text.toStdString();
            // A new item has no path: the footer gives the date and the page.
            EXPECT_TRUE(text.endsWith(
                QStringLiteral("Abilities (0) (none) %1 Page 1 of 1")
                    .arg(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat))))
                << text.right(80).toStdString();
        }
    }
}

TEST_F(PrintingTest, PrintPreviewShowsTheOnePageSheetOfTheNewItem)
{
    MainWindowHarness h;
    ASSERT_TRUE(h.Started());
    // Printing by mistake would leave this file behind, which the check at the end looks for.
    const QString pdf = File("never.pdf");
    h.App().GetPrinter().setOutputFormat(QPrinter::PdfFormat);
    h.App().GetPrinter().setOutputFileName(pdf);
    CountedDialogs dialogs;
    MessageBoxRecorder boxes;
    QString name;
    // Stays -1 if the dialog holds no preview widget, so the page check fails instead of passing
    // by chance.
    int pages = -1;
    WhenModalOpens([&](QWidget* preview) {
        name = preview->objectName();
        auto* widget = preview->findChild<QPrintPreviewWidget*>();
        if (widget != nullptr) {
            (void)QTest::qWaitFor([&] { return widget->pageCount() > 0; });
            pages = widget->pageCount();
        }
        // Ends the modal dialog so that the triggered command can return.
        preview->close();
    });
    ASSERT_TRUE(h.TriggerCommand(ID_FILE_PRINT_PREVIEW));
    EXPECT_EQ(name, QStringLiteral("printpreview"));
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(dialogs.print + dialogs.setup, 0);
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_FALSE(QFile::exists(pdf)); // a preview prints nothing
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(PrintingTest, PagesStartWithMarginsOfFifteenMillimetres)
{
    MainWindowHarness h;
    ASSERT_TRUE(h.Started());
    // The tolerance leaves room for rounding: 15 mm is about 42.5 points, and 42 or 43 whole
    // points read back as 14.82 or 15.17 mm.
    const QMarginsF margins = h.App().GetPrinter().pageLayout().margins(QPageLayout::Millimeter);
    EXPECT_NEAR(margins.left(), 15, 0.5);
    EXPECT_NEAR(margins.top(), 15, 0.5);
    EXPECT_NEAR(margins.right(), 15, 0.5);
    EXPECT_NEAR(margins.bottom(), 15, 0.5);
}

TEST_F(PrintingTest, PrintSetupChangesOnlyThePrinter)
{
    MainWindowHarness h;
    ASSERT_TRUE(h.Started());
    // A price and a tab set by hand, so that a reset of the document or the view would show. The
    // field is written directly, and the modified flag is expected to be still clear at the end.
    h.Doc().GetHeader().price = 42;
    h.SelectTab(3);
    const CFormView* page = h.CurrentPage();
    const auto* header = RecordBytes(h.Doc().GetHeader());
    // A copy, because header points at the live record and is read again after the command.
    const std::vector<std::uint8_t> before(header, header + kHeaderSize);
    const QString title = h.Window()->windowTitle();
    const QString pdf = File("setup.pdf");
    h.App().GetPrinter().setOutputFormat(QPrinter::PdfFormat);
    h.App().GetPrinter().setOutputFileName(pdf);

    CountedDialogs dialogs;
    dialogs.onDialog = [](QPrinter& printer) {
        printer.setPageOrientation(QPageLayout::Landscape);
    };
    MessageBoxRecorder boxes;
    ASSERT_TRUE(h.TriggerCommand(ID_FILE_PRINT_SETUP));

    EXPECT_EQ(dialogs.setup, 1);
    EXPECT_EQ(dialogs.print, 0);
    EXPECT_EQ(h.App().GetPrinter().pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_FALSE(QFile::exists(pdf)); // nothing printed
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_EQ(std::vector<std::uint8_t>(header, header + kHeaderSize), before);
    EXPECT_FALSE(h.Doc().IsModified());
    EXPECT_EQ(h.CurrentTab(), 3);
    // Compares addresses: the page must be the same object, not one rebuilt with equal contents.
    EXPECT_EQ(h.CurrentPage(), page);
    EXPECT_EQ(h.Window()->windowTitle(), title);
}

TEST_F(PrintingTest, CommandLinePrintEndsWithItsOutcome)
{
    const QString item = EmptyItem("sword.itm");
    const QString pdf = File("out.pdf");
    // File() only builds the path. The folder is never created, so the output can't be opened.
    const QString unwritable = File("no-such-folder/out.pdf");
    const QString failed = QStringLiteral("Failed to start the print job.");
    struct Case {
        const char* what;
        QStringList args;
        // The cases that should fail before printing still get the writable path, so a stray job
        // would show up as a page count other than -1.
        QString jobTo; // where print jobs go
        int exitCode;
        QStringList messages;
        int pages; // in out.pdf, -1 for none
    } cases[] = {
        {"printed", {QStringLiteral("-p"), item}, pdf, 0, {}, 1},
        {"engine fails", {QStringLiteral("-p"), item}, unwritable, 1, {failed}, -1},
        {"unknown printer",
         {QStringLiteral("-pt"), item, QStringLiteral("No Such Printer 7f3e")},
         pdf,
         1,
         {failed},
         -1},
        {"file missing",
         {QStringLiteral("-p"), File("missing.itm")},
         pdf,
         1,
         {QStringLiteral("Failed to open document.\n") + File("missing.itm") +
          QStringLiteral(": no such file")},
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(pdf);
        QTemporaryDir settings;
        // Comes before the application is built, so that each case starts from an empty settings
        // folder.
        AppSettings::UseLocation(settings.path());
        JobsTo jobs(c.jobTo);
        MessageBoxRecorder boxes;
        // Neither of the expected exit codes, so a run that sets nothing can't pass.
        int rc = -1;
        {
            COrvandelApp app;
            app.SetCommandLine(c.args);
            rc = app.Run();
            // Printing from the command line must leave no main window behind.
            EXPECT_EQ(app.m_pMainWnd, nullptr);
        }
        // No event loop runs here to carry out deleteLater() calls, so they are flushed by hand,
        // for all receivers, before the next case builds another application.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(rc, c.exitCode);
        // Compares the whole list, so an extra, repeated or reordered message fails too, and an
        // empty list means no box at all.
        EXPECT_EQ(boxes.texts, c.messages);
        EXPECT_EQ(pdfPages(pdf), c.pages);
    }
}
