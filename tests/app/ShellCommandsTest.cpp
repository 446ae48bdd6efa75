// SPDX-License-Identifier: GPL-3.0-or-later
// Commands of the main window: enabled states, bars, About, the save question, safe saving,
// recent files, command line and dropped files.
#include "support/MainWindowHarness.h"
#include "support/MessageBoxRecorder.h"
#include "support/ModalDriver.h"

#include "framework/CRecentFileList.h"
#include "framework/CToolBar.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <QUrl>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {
// A file that cannot be opened gives an empty array, the same result as a file of zero length.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A fresh main window and a folder for files.
class ShellTest : public ::testing::Test {
protected:
    QString File(const char* name) { return dir.filePath(QString::fromLatin1(name)); }
    // Saves an item with n abilities under name and starts a new item.
    QString MakeItem(const char* name, int abilities, int price = 0)
    {
        // Price and abilities go into the document h has open, so the count is right when that
        // document starts without abilities; the NewDocument below leaves it that way for the next
        // call. The checks are EXPECT because gtest's ASSERT macros need a function that returns
        // void.
        h.Doc().GetHeader().price = price;
        for (int i = 0; i < abilities; ++i)
            h.Doc().AddAbility();
        const QString path = File(name);
        EXPECT_TRUE(h.SaveAs(path));
        EXPECT_TRUE(h.NewDocument());
        return path;
    }
    void Edit()
    {
        h.Doc().GetHeader().price = 1234;
        h.Doc().SetModifiedFlag(true);
    }
    // Declared before h and so destroyed after it: the window is gone before its files and their
    // folder are removed.
    QTemporaryDir dir;
    MainWindowHarness h;
};
} // namespace

// The Edit commands have nothing to act on in a new item; the pane commands never have.
TEST_F(ShellTest, EditCommandsStartDisabledAndPaneCommandsAlwaysAre)
{
    ASSERT_TRUE(h.Started());
    for (int id : {ID_EDIT_UNDO, ID_EDIT_REDO, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE,
                   ID_NEXT_PANE, ID_PREV_PANE}) {
        h.Frame().UpdateCommandUI();
        EXPECT_FALSE(h.Action(id)->isEnabled()) << id;
        EXPECT_FALSE(h.TriggerCommand(id)) << id;
    }
    // The buttons are children of the tool bar whose object name is the command number in decimal,
    // which is how findChild picks them below.
    auto* bar = qobject_cast<QToolBar*>(h.Frame().m_wndToolBar.GetSafeHwnd());
    ASSERT_NE(bar, nullptr);
    for (int id : {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE})
        EXPECT_FALSE(bar->findChild<QWidget*>(QString::number(id))->isEnabled()) << id;
    for (int id : {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_PRINT, ID_APP_ABOUT})
        EXPECT_TRUE(bar->findChild<QWidget*>(QString::number(id))->isEnabled()) << id;
}

TEST_F(ShellTest, PrintStaysEnabledWhicheverViewIsActive)
{
    ASSERT_TRUE(h.Started());
    h.Frame().UpdateCommandUI();
    EXPECT_TRUE(h.Action(ID_FILE_PRINT)->isEnabled());
    EXPECT_TRUE(h.Action(ID_FILE_PRINT_PREVIEW)->isEnabled());

    // A click into the page makes the page the active view: the commands it has no handler
    // for go on to the tab view that holds it.
    QWidget* form = h.CurrentPage()->GetFormWidget();
    // QTest takes a null point as the centre of the widget, so (0, 0) would not click the corner;
    // (2, 2) does land near it.
    QTest::mouseClick(form, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_EQ(h.Frame().GetActiveView(), h.CurrentPage());
    EXPECT_TRUE(h.Action(ID_FILE_PRINT)->isEnabled());
    EXPECT_TRUE(h.Action(ID_FILE_PRINT_PREVIEW)->isEnabled());
    EXPECT_TRUE(h.Action(ID_FILE_SAVE)->isEnabled());
    // The panes still have no handler anywhere.
    EXPECT_FALSE(h.Action(ID_NEXT_PANE)->isEnabled());

    // Chooses the tab that is already current, so the page stays the same; printing has to be
    // enabled after this step as well.
    h.SelectTab(h.CurrentTab());
    EXPECT_TRUE(h.Action(ID_FILE_PRINT)->isEnabled());
    EXPECT_TRUE(h.Action(ID_FILE_PRINT_PREVIEW)->isEnabled());
}

TEST_F(ShellTest, ViewCommandsToggleTheirBarsWithCheckMarks)
{
    ASSERT_TRUE(h.Started());
    struct Case {
        int command;
        CControlBar* bar;
    } cases[] = {{ID_VIEW_TOOLBAR, &h.Frame().m_wndToolBar},
                 {ID_VIEW_STATUS_BAR, &h.Frame().m_wndStatusBar}};
    for (const Case& c : cases) {
        h.Frame().UpdateCommandUI();
        EXPECT_TRUE(c.bar->IsVisible());
        EXPECT_TRUE(h.Action(c.command)->isChecked());
        // No UpdateCommandUI follows the trigger here, so the check mark read next has to be right
        // without the test asking for a refresh. The second trigger must bring back both the bar
        // and its mark.
        ASSERT_TRUE(h.TriggerCommand(c.command));
        EXPECT_FALSE(c.bar->IsVisible());
        EXPECT_FALSE(h.Action(c.command)->isChecked());
        ASSERT_TRUE(h.TriggerCommand(c.command));
        EXPECT_TRUE(c.bar->IsVisible());
        EXPECT_TRUE(h.Action(c.command)->isChecked());
    }
}

TEST_F(ShellTest, AboutBoxShowsVersionAndReadOnlyDisclaimer)
{
    ASSERT_TRUE(h.Started());
    QString before, after, title;
    QStringList labels;
    bool readOnly = false;
    // Set up before the command is sent, because a modal dialog keeps TriggerCommand from
    // returning until it closes. The findings go into the locals above and are checked once the
    // box is gone.
    WhenModalOpens([&](QWidget* dlg) {
        title = dlg->windowTitle();
        for (const QLabel* label : dlg->findChildren<QLabel*>())
            labels << label->text();
        auto* edit = dlg->findChild<QPlainTextEdit*>(QStringLiteral("1010"));
        // Without the edit box, readOnly stays false and the text stays empty, so the checks at
        // the end fail and nothing is dereferenced.
        if (edit != nullptr) {
            readOnly = edit->isReadOnly();
            before = edit->toPlainText();
            // Typed letters and Delete try both ways of changing the text; a read-only box ignores
            // them, which leaves before and after equal.
            QTest::keyClicks(edit, QStringLiteral("xyz"));
            QTest::keyClick(edit, Qt::Key_Delete);
            after = edit->toPlainText();
        }
        // Presses the button named 1, the number of IDOK. The box has to be closed from in here,
        // or the command that opened it would not return.
        QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);
    });
    ASSERT_TRUE(h.TriggerCommand(ID_APP_ABOUT));
    EXPECT_EQ(title, QStringLiteral("About Orvandel"));
    // The project's version in the box's own form, minor number in two digits: 0.0.1 reads
    // "Orvandel Version 0.00.1".
    const QString version = QStringLiteral("Orvandel Version %1.%2.%3")
                                .arg(ORVANDEL_TEST_VERSION_MAJOR)
                                .arg(ORVANDEL_TEST_VERSION_MINOR, 2, 10, QLatin1Char('0'))
                                .arg(ORVANDEL_TEST_VERSION_PATCH);
    // QStringList::contains compares whole entries, so a label with more text around the version
    // would not match. On failure all label texts are printed.
    EXPECT_TRUE(labels.contains(version)) << labels.join(u'|').toStdString();
    EXPECT_TRUE(readOnly);
    EXPECT_TRUE(before.startsWith(QStringLiteral("WARRANTY DISCLAIMER")));
    EXPECT_EQ(before, after);
}

TEST_F(ShellTest, SaveQuestionOnNewOpenAndExit)
{
    ASSERT_TRUE(h.Started());
    // Saved with the default price of 0, so once this file is open the price differs from the 1234
    // that marks the edit.
    const QString other = MakeItem("other.itm", 2);
    enum Command { New, Open, Exit };
    struct Case {
        Command command;
        int answer;
        bool replaced;   // the item was replaced (or the window closed)
        bool savedFirst; // the edit reached the file
    } cases[] = {
        {New, IDCANCEL, false, false},  {New, IDNO, true, false},  {New, IDYES, true, true},
        {Open, IDCANCEL, false, false}, {Open, IDNO, true, false}, {Open, IDYES, true, true},
        {Exit, IDCANCEL, false, false}, {Exit, IDNO, true, false}, {Exit, IDYES, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "command " << c.command << " answer " << c.answer);
        // Each case has a window of its own, since an Exit that goes through closes it.
        MainWindowHarness w;
        const QString target = File("edited.itm");
        // An earlier IDYES case left 1234 in this file. Starting again from a freshly saved item
        // keeps that price from counting as saved by the present case.
        QFile::remove(target);
        ASSERT_TRUE(w.SaveAs(target));
        w.Doc().GetHeader().price = 1234;
        w.Doc().SetModifiedFlag(true);
        // Created after SaveAs, so it records just the boxes of the command under test. The answer
        // is queued beforehand because the question comes up while the command runs.
        MessageBoxRecorder boxes;
        boxes.answers.push_back(c.answer);
        MainWindowHarness::PreparedName name(other);
        switch (c.command) {
        case New:
            w.TriggerCommand(ID_FILE_NEW);
            break;
        case Open:
            w.TriggerCommand(ID_FILE_OPEN);
            break;
        case Exit:
            w.TriggerCommand(ID_APP_EXIT);
            break;
        }
        // Comparing the whole list demands exactly one box: a missing question or a second one
        // fails as surely as a wrong text.
        ASSERT_EQ(boxes.texts, QStringList{QStringLiteral("Save changes to edited.itm?")});
        if (c.command == Exit) {
            // After Exit the window pointer alone is checked, as a closed window may have taken
            // its document with it. IDCANCEL must leave the pointer set.
            EXPECT_EQ(w.App().m_pMainWnd == nullptr, c.replaced);
        } else {
            // For {New, IDCANCEL} the price is still 1234 and the item still modified; for {New,
            // IDNO} both have changed. The two checks together show that a replaced item also
            // starts unmodified.
            EXPECT_EQ(static_cast<int>(w.Doc().GetHeader().price) != 1234, c.replaced);
            EXPECT_EQ(w.Doc().IsModified(), !c.replaced);
        }
        // A second document reads the file from disk, so the result does not depend on what the
        // window still holds. After IDNO the file must not contain 1234, although the command went
        // through.
        COrvandelDoc check;
        ASSERT_TRUE(check.OnOpenDocument(QFile::encodeName(target).toStdString()));
        EXPECT_EQ(static_cast<int>(check.GetHeader().price) == 1234, c.savedFirst);
    }
}

TEST_F(ShellTest, UnmodifiedItemIsReplacedWithoutQuestion)
{
    ASSERT_TRUE(h.Started());
    MessageBoxRecorder boxes;
    ASSERT_TRUE(h.NewDocument());
    h.Doc().AddAbility(); // the pages mark changes; here nothing did
    ASSERT_TRUE(h.NewDocument());
    EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST_F(ShellTest, FailedSaveLeavesTheOldFile)
{
    ASSERT_TRUE(h.Started());
    const QString path = MakeItem("keep.itm", 1, 5);
    // Taken before the item is opened again, as the reference for the file's bytes after the
    // failed save.
    const QByteArray old = readAll(path);
    ASSERT_TRUE(h.OpenFile(path));
    // With 56 bytes for each ability, the size used in FailedReadStartsNewItemAndRefreshesThePage,
    // the 201 abilities alone need 201 * 56 = 11256 bytes, far above the limit of 1000 set below.
    for (int i = 0; i < 200; ++i)
        h.Doc().AddAbility();
    h.Doc().SetModifiedFlag(true);

    // The file system refuses the write part of the way through.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Just the soft limit is lowered, so putting it back needs no privilege. With SIGXFSZ ignored,
    // a write beyond 1000 bytes fails with EFBIG; the signal's default action would end the whole
    // test process.
    small.rlim_cur = 1000;
    setrlimit(RLIMIT_FSIZE, &small);
    MessageBoxRecorder boxes;
    const bool ran = h.TriggerCommand(ID_FILE_SAVE);
    // The limit applies to every file the process writes, so it is lifted right after the command
    // and before any check can report.
    setrlimit(RLIMIT_FSIZE, &saved);

    // The command counts as run even though the save failed; the failure shows in the message box
    // and in the modified flag.
    EXPECT_TRUE(ran);
    // The framework's text, and the file and the reason below it.
    EXPECT_EQ(
        boxes.texts,
        QStringList{QStringLiteral("Failed to save document.\n%1: file too large").arg(path)});
    // The bytes must be the old ones exactly, neither cut off nor partly overwritten. The item
    // stays modified, so the user's changes still count as unsaved.
    EXPECT_EQ(readAll(path), old);
    EXPECT_TRUE(h.Doc().IsModified());
    // Hidden files are counted too, so a temporary file left behind by the failed save would make
    // this 2.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(ShellTest, SaveOfReadOnlyFileGoesToSaveAs)
{
    ASSERT_TRUE(h.Started());
    const QString path = MakeItem("locked.itm", 0);
    ASSERT_TRUE(h.OpenFile(path));
    // Takes away write permission after the file has been opened, so the item still has a current
    // file when Save is chosen.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    h.Doc().GetHeader().price = 9;
    h.Doc().SetModifiedFlag(true);
    int asked = 0;
    const QString copy = File("copy");
    // Answers in place of the file dialog. bOpen is false for a save dialog, and the returned name
    // has no extension on purpose: the result must be "copy" plus the default ".itm".
    AfxSetFileDialogHandler([&](const FileDialogRequest& r) -> std::optional<QString> {
        ++asked;
        EXPECT_FALSE(r.bOpen);
        EXPECT_EQ(r.defaultExtension, QStringLiteral(".itm"));
        EXPECT_EQ(r.filters, (QStringList{QStringLiteral("Item Files (*.itm)"),
                                          QStringLiteral("All Files (*.*)")}));
        return copy;
    });
    h.TriggerCommand(ID_FILE_SAVE);
    // The handler refers to the locals asked and copy, so it has to be removed before they go out
    // of scope.
    AfxSetFileDialogHandler({});
    EXPECT_EQ(asked, 1);
    // The copy becomes the current file, so the item no longer belongs to the locked one.
    EXPECT_TRUE(h.IsCurrentFile(copy + QStringLiteral(".itm")));
    EXPECT_FALSE(h.Doc().IsModified());
}

TEST_F(ShellTest, RecentFilesHoldFourAndSurviveRestart)
{
    ASSERT_TRUE(h.Started());
    // Both windows below use this settings folder; it is the link through which the list passes
    // from the first to the second.
    QTemporaryDir settings;
    QStringList paths;
    {
        MainWindowHarness w({}, settings.path());
        for (const char* n : {"a.itm", "b.itm", "c.itm", "d.itm", "e.itm"}) {
            paths << File(n);
            ASSERT_TRUE(w.SaveAs(paths.back()));
        }
        // After the five saves the list is e, d, c, b, as a fell out when e came in. Opening c
        // moves it to the front, which gives c, e, d, b: indices 2, 4, 3, 1.
        ASSERT_TRUE(w.OpenFile(paths.at(2))); // moves up, not twice
        EXPECT_EQ(w.App().GetRecentFileList()->Files(),
                  (QStringList{paths[2], paths[4], paths[3], paths[1]}));
        // The first window ends inside this block, before the second starts and reads the
        // settings.
        w.TriggerCommand(ID_APP_EXIT);
    }
    MainWindowHarness again({}, settings.path());
    ASSERT_TRUE(again.Started());
    EXPECT_EQ(again.App().GetRecentFileList()->Files(),
              (QStringList{paths[2], paths[4], paths[3], paths[1]}));
    // The second entry of the File menu's list opens its file.
    again.Frame().UpdateCommandUI();
    // recent2 counts from one, so it stands for index 1 of the list, which is paths[4] or e.itm.
    // The text is compared at its end because other characters may come before the name.
    auto* entry = again.Window()->findChild<QAction*>(QStringLiteral("recent2"));
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->text().endsWith(QStringLiteral("e.itm")));
    entry->trigger();
    EXPECT_TRUE(again.IsCurrentFile(paths[4]));
}

TEST_F(ShellTest, CommandLineOpensFileOrEndsWithMessage)
{
    ASSERT_TRUE(h.Started());
    // The item is written through h; the windows below are started separately, each with its own
    // arguments.
    const QString path = MakeItem("cli.itm", 3);
    {
        MainWindowHarness w({path});
        ASSERT_TRUE(w.Started());
        EXPECT_EQ(w.Window()->windowTitle(), QStringLiteral("cli.itm - Baldur's Gate Orvandel"));
        EXPECT_EQ(w.Doc().GetAbilityCount(), 3);
    }
    {
        // The recorder has to exist before the window, since the message comes up during start-up,
        // inside the constructor on the next line.
        MessageBoxRecorder boxes;
        MainWindowHarness w({File("missing.itm")});
        EXPECT_FALSE(w.Started());
        EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Failed to open document.\n") +
                                           File("missing.itm") + QStringLiteral(": no such file")});
    }
    {
        // This argument must not be taken for a file name: the program starts normally with an
        // untitled item.
        MainWindowHarness w({QStringLiteral("-dde")});
        ASSERT_TRUE(w.Started());
        EXPECT_EQ(w.Window()->windowTitle(), QStringLiteral("Untitled - Baldur's Gate Orvandel"));
    }
}

TEST_F(ShellTest, DroppedFilesOpenInTurn)
{
    ASSERT_TRUE(h.Started());
    const QString first = MakeItem("first.itm", 1);
    const QString second = MakeItem("second.itm", 2);
    // File managers offer the files' addresses as text as well, which an edit box would take.
    struct Case {
        const char* where;
        int tab;
        int control; // 0: the main window itself
    } cases[] = {{"window", 0, 0}, {"icon edit box", 1, 1029}, {"number edit box", 0, 1010}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // A new recorder for each case, so a question raised in one case cannot be counted in the
        // next.
        MessageBoxRecorder boxes; // a stray edit would bring the save question
        ASSERT_TRUE(h.NewDocument());
        h.SelectTab(c.tab);
        QWidget* target = c.control == 0 ? h.Window() : h.Control(c.control);
        ASSERT_NE(target, nullptr);
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)});
        data.setText(QUrl::fromLocalFile(first).toString());
        const QPoint at = target->rect().center();
        // The order matters: QApplication offers a drag enter to the target and then to its
        // parents that accept drops, and sends the later move and drop to the widget that took it.
        // Without an accepted enter the drop would reach nobody.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        // The files are opened in the order given, so the last one stays: second.itm with its two
        // abilities.
        EXPECT_TRUE(h.IsCurrentFile(second));
        EXPECT_EQ(h.Doc().GetAbilityCount(), 2);
        // An icon edit box that took the dropped text would have put it into this field.
        EXPECT_EQ(h.Doc().GetHeader().descriptionIcon.GetText(), std::string());
        EXPECT_FALSE(h.Doc().IsModified());
        // The newest entry comes first, so second ahead of first shows that both files were opened
        // and in which order.
        EXPECT_EQ(h.App().GetRecentFileList()->Files().mid(0, 2), (QStringList{second, first}));
        EXPECT_TRUE(boxes.texts.isEmpty());
    }
}

TEST_F(ShellTest, FailedReadStartsNewItemAndRefreshesThePage)
{
    ASSERT_TRUE(h.Started());
    const QString good = MakeItem("good.itm", 2);
    // Two abilities whose effects would be numbered past what the format holds: the reader
    // gives up after the header and the abilities were read.
    QByteArray bytes(114 + 2 * 56, '\0');
    // Exactly eight characters, the two trailing spaces included. A shorter text would shrink the
    // array and shift the offsets written below.
    bytes.replace(0, 8, "ITM V1  ");
    bytes[0x68] = 2;
    bytes[0x70] = char(0xFF);
    bytes[0x71] = char(0xFF);
    // The abilities start at 114 and 170, so this and the next line set the same byte in each of
    // them, at offsets 144 and 200 of the 226 in the file.
    bytes[114 + 0x1E] = 1;
    bytes[114 + 56 + 0x1E] = 1;
    const QString bad = File("bad.itm");
    {
        // The block closes the file and so flushes it before the window reads it.
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A good item with two abilities is shown first, so the failed read has something to replace
    // and the page something to refresh.
    ASSERT_TRUE(h.OpenFile(good));
    h.SelectTab(4);
    MessageBoxRecorder boxes;
    EXPECT_FALSE(h.OpenFile(bad));
    ASSERT_EQ(boxes.texts.size(), 1);
    // Just the beginning is compared; the reason after the colon is left open.
    EXPECT_TRUE(boxes.texts[0].startsWith(QStringLiteral("Failed to open document.\n") + bad +
                                          QStringLiteral(": ")))
        << boxes.texts[0].toStdString();
    // Neither the two abilities of the good item nor the two already read from the bad file may
    // remain.
    EXPECT_EQ(h.Doc().GetAbilityCount(), 0);
    EXPECT_EQ(h.Window()->windowTitle(), QStringLiteral("Untitled - Baldur's Gate Orvandel"));
    // The chosen tab survives the reset, and a page must exist behind it.
    EXPECT_EQ(h.CurrentTab(), 4);
    EXPECT_NE(h.CurrentPage(), nullptr);
}

TEST_F(ShellTest, ZeroLengthFileOpensAsEmptyItem)
{
    ASSERT_TRUE(h.Started());
    const QString empty = File("new.itm");
    QFile f(empty);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // Added without setting the modified flag, so opening asks nothing. The count of 0 afterwards
    // then shows that the empty file replaced the item and was not just skipped.
    h.Doc().AddAbility();
    ASSERT_TRUE(h.OpenFile(empty));
    EXPECT_EQ(h.Doc().GetAbilityCount(), 0);
    EXPECT_FALSE(h.Doc().IsModified());
}
