// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo on the real main window, and effects and abilities through the clipboard, driven
// by real keys and clicks; every state compared by the bytes a save writes.
#include "item/ItemTestSupport.h"
#include "support/MainWindowHarness.h"
#include "support/MessageBoxRecorder.h"
#include "views/PageTestSupport.h"

#include "framework/CToolBar.h"
#include "views/CAbilityView.h"
#include "views/RecordClipboard.h"

#include <QCheckBox>
#include <QClipboard>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QProcess>
#include <QStandardPaths>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>
#include <random>

using namespace pagetest;

namespace {
// Drives the real main window with key and mouse events and judges undo, redo, cut, copy and paste
// by the bytes a save would write. The usual path is to write a generated item, open it, pick a
// page, act, and then compare the bytes, the step count and the modified flag. One test runs this
// executable again as two separate editors that signal each other through flag files. A page has
// to be shown before its controls are looked up, because ids repeat: 1011 is both kHeaderUnknown
// and kNewAbility.
enum : int {
    kGeneralTab = 0,
    kStatsTab = 3,
    kAbilitiesTab = 4,
    // General
    kAttributeList = 1005,
    kTypeList = 1026,
    // Statistics/Effects
    kPrice = 1038,
    kWeight = 1040,
    kLore = 1013,
    kStatsList = 1028,
    kStatsNew = 1017,
    kStatsDelete = 1018,
    kStatsProperties = 1019,
    kHeaderUnknown = 1011,
    // Abilities
    kAbilityList = 1029,
    kNewAbility = 1011,
    kDeleteAbility = 1012,
    kAbilityUnknown = 1013,
    kAttackType = 1042,
    kRange = 1015,
    kForceIdentify = 1048,
    kEffectList = 1033,
    kNewEffect = 1034,
    kDeleteEffect = 1035,
    // Dialogs
    kEffectUnknown = 1019,
    // Shares 1012 with kDeleteAbility, so it is looked up inside the open dialog through
    // DialogControl and not through the main window.
    kTimeLength = 1012,
};

using itemtest::Patterned;
using itemtest::Save;

// When the effect dialog opens: types timeLength into it, unknown into its unknown-bytes dialog
// (closed with OK), and closes it with button.
void WhenEffectDialogOpens(const char* timeLength, const char* unknown, int button)
{
    // The handler runs after this function has returned, so it captures by value. The captured
    // text pointers must still be valid then, which string literals are.
    WhenModalOpens([=](QWidget* d) {
        Retype(DialogControl<QLineEdit>(d, kTimeLength), QString::fromLatin1(timeLength));
        // Armed before the click that opens the nested dialog. Armed later, nothing would type
        // into that dialog or close it.
        WhenModalOpens([=](QWidget* u) {
            Retype(DialogControl<QLineEdit>(u, 1058), QString::fromLatin1(unknown));
            PressDialogButton(u, IDOK);
        });
        ClickButton(DialogControl<QPushButton>(d, kEffectUnknown));
        // Pressed last, when the nested dialog has already been accepted. With "9", "249" and
        // IDCANCEL the 9 is dropped while the 249 stays.
        PressDialogButton(d, button);
    });
}

// Writes an item with equipped effects and abilities (each with effects) whose bytes are all
// marked, and returns its bytes.
ByteVec WriteItem(const QString& path, std::uint8_t seed, int equipped, std::vector<int> effects)
{
    COrvandelDoc doc;
    // Seed 1 gives a price of 101 and seed 3 gives 103. Tests below spell these numbers and the
    // weight of 3 out, so changing either formula breaks their expected texts.
    doc.GetHeader().price = 100 + seed;
    doc.GetHeader().weight = 3;
    // The marks keep records apart. With seed 1, two equipped effects and {2, 1}, the equipped
    // effects get 1 and 2, the abilities 21 and 22, and the ability effects 41, 42 and 46, so a
    // record that lands in the wrong place shows up in the bytes.
    for (int j = 0; j < equipped; ++j)
        doc.GetEquippedEffect(doc.AddEquippedEffect()) =
            Patterned<ItemEffect>(static_cast<std::uint8_t>(seed + j));
    for (std::size_t i = 0; i < effects.size(); ++i) {
        const int a = doc.AddAbility();
        doc.GetAbility(a) = Patterned<ItemAbility>(static_cast<std::uint8_t>(seed + 20 + a));
        for (int j = 0; j < effects[i]; ++j)
            doc.GetAbilityEffect(a, doc.AddAbilityEffect(a)) =
                Patterned<ItemEffect>(static_cast<std::uint8_t>(seed + 40 + 5 * a + j));
    }
    // A non-fatal check, because a fatal one returns without a value and would not compile in a
    // function that returns bytes.
    EXPECT_TRUE(doc.OnSaveDocument(QFile::encodeName(path).toStdString()));
    // Serializes the same document a second time, in memory. Tests compare this with the item
    // after it was opened, so loading and storing must reproduce these bytes.
    return Save(doc);
}

// gtest builds a new instance for each test, so the window, the scratch directory and the recorded
// messages start fresh. The clipboard belongs to the application and outlives the fixture, which
// is why tests that depend on an empty one clear it first.
class EditHistoryTest : public ::testing::Test {
public:
    // A fatal failure here keeps gtest from running the test body, so the tests use the window and
    // the directory without checking them again.
    void SetUp() override
    {
        ASSERT_TRUE(w.Started());
        ASSERT_TRUE(dir.isValid());
    }
    QString File(const char* name) { return dir.filePath(QString::fromLatin1(name)); }
    // Opens an item of two equipped effects and two abilities with 2 and 1 effects.
    ByteVec OpenItem(const char* name = "item.itm", std::uint8_t seed = 1)
    {
        // The file is written anew at each call, so a loop over many cases starts each one from
        // the same contents even though they share a name.
        const QString path = File(name);
        ByteVec bytes = WriteItem(path, seed, 2, {2, 1});
        // A document still modified from the case before makes the open ask about saving. The
        // recorder's default "No" lets the open go on without overwriting the file just written.
        EXPECT_TRUE(w.OpenFile(path));
        return bytes;
    }
    // Serializes the live document in memory, so two states can be compared without saving either
    // to a file.
    ByteVec Bytes() { return Save(w.Doc()); }
    void Tab(int tab)
    {
        // Skipped when the page is already shown, so the call leaves that page, its selection and
        // its focus as they are.
        if (w.CurrentTab() != tab)
            w.SelectTab(tab);
    }
    // Keys as the user presses them, to whatever has the focus.
    void Press(const char* keys)
    {
        // Without a focus widget the keys go to the main window, where its shortcuts can still
        // take them.
        QWidget* target = QApplication::focusWidget();
        if (target == nullptr)
            target = w.Window();
        QTest::keySequence(target, QKeySequence(QString::fromLatin1(keys)));
    }
    QString MenuText(int id)
    {
        // The texts follow the history through the command update. Without this call the action
        // could still show the name of an earlier step.
        w.Frame().UpdateCommandUI();
        return w.Action(id)->text();
    }
    QLineEdit* Edit(int id) { return w.Control<QLineEdit>(id); }
    ListViewWidget* List(int id) { return w.Control<ListViewWidget>(id); }
    QWidget* Toolbutton(int id)
    {
        // Buttons are found by their object name, which is the command id in decimal, as MenuItem
        // does for the menu's actions.
        auto* bar = qobject_cast<QToolBar*>(w.Frame().m_wndToolBar.GetSafeHwnd());
        return bar->findChild<QWidget*>(QString::number(id));
    }

    // Public, because the step functions in StepCase receive the fixture as an argument and reach
    // the window from outside the class.
    MainWindowHarness w;
    QTemporaryDir dir;
    // Answers every question with "No" (the first answer it has none for).
    MessageBoxRecorder boxes;
};

// kind is the step name the Undo and Redo items must show, including the record's index where the
// step has one. act must make exactly one history step, starting from the item OpenItem writes
// with the given page shown.
struct StepCase {
    const char* kind;
    int tab;
    std::function<void(EditHistoryTest&)> act;
};
} // namespace

// Takes each step through undo, redo, undo and redo, using both key bindings of each command and
// comparing the saved bytes at each stop. A case ends in the redone state, so the next one opens
// its item over a modified document.
TEST_F(EditHistoryTest, EveryKindOfStepUndoesAndRedoesByItsKeys)
{
    // The indexes in the names follow from the item OpenItem writes. Two equipped effects make the
    // new one number 2, and so do two abilities, or two effects in the first ability. Cases that
    // choose no ability act on ability 0, which is current when the page is first shown.
    const StepCase cases[] = {
        {"Price", kStatsTab,
         [](EditHistoryTest& t) { Retype(t.Edit(kPrice), QStringLiteral("4321")); }},
        {"Attributes", kGeneralTab,
         [](EditHistoryTest& t) { ClickRowCheck(t.List(kAttributeList), 2); }},
        {"Type", kGeneralTab, [](EditHistoryTest& t) { ClickRowText(t.List(kTypeList), 5); }},
        {"Attack Type", kAbilitiesTab,
         [](EditHistoryTest& t) { ChooseComboItem(t.w.Control<QComboBox>(kAttackType), 2); }},
        {"Force Identification", kAbilitiesTab,
         [](EditHistoryTest& t) { ClickButton(t.w.Control(kForceIdentify)); }},
        {"Range", kAbilitiesTab,
         [](EditHistoryTest& t) { Retype(t.Edit(kRange), QStringLiteral("88")); }},
        {"New Effect 2", kStatsTab,
         [](EditHistoryTest& t) { ClickButton(t.w.Control(kStatsNew)); }},
        {"Delete Effect 0", kStatsTab,
         [](EditHistoryTest& t) {
             // Delete acts on the selected row, so a row is chosen first. Taking row 0 rather than
             // the last makes the other effect move up, and undo has to put the record back in
             // front of it.
             ClickRowText(t.List(kStatsList), 0);
             ClickButton(t.w.Control(kStatsDelete));
         }},
        {"New Ability 2", kAbilitiesTab,
         [](EditHistoryTest& t) { ClickButton(t.w.Control(kNewAbility)); }},
        {"Delete Ability 0", kAbilitiesTab,
         [](EditHistoryTest& t) { ClickButton(t.w.Control(kDeleteAbility)); }},
        {"New Target Effect 2", kAbilitiesTab,
         [](EditHistoryTest& t) { ClickButton(t.w.Control(kNewEffect)); }},
        {"Delete Target Effect 1", kAbilitiesTab,
         [](EditHistoryTest& t) {
             // Ability 0 is current and has two effects, so row 1 is its last one.
             ClickRowText(t.List(kEffectList), 1);
             ClickButton(t.w.Control(kDeleteEffect));
         }},
        {"Effect Properties", kStatsTab,
         [](EditHistoryTest& t) {
             ClickRowText(t.List(kStatsList), 1);
             // The nested dialog's change belongs to the same step.
             WhenEffectDialogOpens("7", "250", IDOK);
             ClickButton(t.w.Control(kStatsProperties));
         }},
        {"Effect Properties", kAbilitiesTab,
         [](EditHistoryTest& t) {
             ClickRowText(t.List(kEffectList), 0);
             // Cancel drops the outer dialog's edits; the nested OK's stay, in its step.
             WhenEffectDialogOpens("9", "249", IDCANCEL);
             // On this page a double click on the row opens the same effect dialog that the
             // properties button opens for equipped effects.
             DoubleClickRow(t.List(kEffectList), 0);
         }},
        {"Header Unknowns", kStatsTab,
         [](EditHistoryTest& t) {
             WhenModalOpens([](QWidget* d) {
                 Retype(DialogControl<QLineEdit>(d, 1010), QStringLiteral("251"));
                 PressDialogButton(d, IDOK);
             });
             ClickButton(t.w.Control(kHeaderUnknown));
         }},
        {"Ability Unknowns", kAbilitiesTab,
         [](EditHistoryTest& t) {
             WhenModalOpens([](QWidget* d) {
                 Retype(DialogControl<QLineEdit>(d, 1050), QStringLiteral("252"));
                 PressDialogButton(d, IDOK);
             });
             ClickButton(t.w.Control(kAbilityUnknown));
         }},
    };
    for (const StepCase& c : cases) {
        // The tab is part of the trace because the kind alone is ambiguous: "Effect Properties"
        // stands for one case on each of two pages.
        SCOPED_TRACE(testing::Message() << c.kind << " on tab " << c.tab);
        const ByteVec before = OpenItem();
        Tab(c.tab);
        // Showing a page must not change the item by itself. If it did, the bytes taken after the
        // action would include that change and undo could not lead back to before.
        ASSERT_EQ(Bytes(), before);
        EXPECT_FALSE(w.Frame().IsCommandEnabled(ID_EDIT_UNDO));
        EXPECT_EQ(MenuText(ID_EDIT_UNDO), QStringLiteral("&Undo\tCtrl+Z"));
        c.act(*this);
        // Without a window manager the main window takes the activation back by hand.
        Activate(w.Window());
        const ByteVec after = Bytes();
        // Guards against an action that missed its control. With nothing changed, the byte
        // comparisons after undo and redo would pass without testing anything.
        ASSERT_NE(after, before);
        // However many fields or dialogs the action touched, it has to count as a single step, or
        // one Ctrl+Z would not bring the item back.
        EXPECT_EQ(w.Doc().History().StepCount(), 1u);
        EXPECT_EQ(MenuText(ID_EDIT_UNDO),
                  QStringLiteral("&Undo %1\tCtrl+Z").arg(QLatin1String(c.kind)));
        EXPECT_FALSE(w.Frame().IsCommandEnabled(ID_EDIT_REDO));

        Press("Ctrl+Z");
        EXPECT_EQ(Bytes(), before);
        // Undo led back to the bytes of the opened file, so the document no longer counts as
        // modified. The redo below sets the flag again.
        EXPECT_FALSE(w.Doc().IsModified());
        EXPECT_EQ(w.CurrentTab(), c.tab);
        EXPECT_EQ(MenuText(ID_EDIT_REDO),
                  QStringLiteral("&Redo %1\tCtrl+Y").arg(QLatin1String(c.kind)));
        Press("Ctrl+Y");
        EXPECT_EQ(Bytes(), after);
        EXPECT_TRUE(w.Doc().IsModified());
        Press("Alt+Backspace");
        EXPECT_EQ(Bytes(), before);
        Press("Ctrl+Shift+Z");
        EXPECT_EQ(Bytes(), after);
        EXPECT_FALSE(w.Frame().IsCommandEnabled(ID_EDIT_REDO));
    }
}

namespace {
// Matches the text with its ampersand, so renaming the menu or moving its mnemonic makes this
// return null, which the callers assert against.
QMenu* EditMenu(QMainWindow* window)
{
    for (QAction* a : window->menuBar()->actions())
        if (a->text() == QLatin1String("&Edit"))
            return a->menu();
    return nullptr;
}

// Goes by the command id in the object name, because the texts of Undo and Redo change with the
// step they name.
QAction* MenuItem(QMenu* menu, int id)
{
    for (QAction* a : menu->actions())
        if (a->objectName() == QString::number(id))
            return a;
    return nullptr;
}
} // namespace

// The Edit menu as the user opens it: Undo and Redo name the step they would take back or do
// again, are enabled only then, show their prompts in the status bar and run on a click.
TEST_F(EditHistoryTest, EditMenuNamesTheStepAndPromptsForIt)
{
    const ByteVec start = OpenItem();
    Tab(kGeneralTab);
    ClickRowCheck(List(kAttributeList), 1);
    const ByteVec checked = Bytes();
    QMenuBar* bar = w.Window()->menuBar();
    QMenu* menu = EditMenu(w.Window());
    ASSERT_NE(menu, nullptr);
    auto* pane = w.Window()->statusBar()->findChild<QLabel*>(QStringLiteral("message"));
    ASSERT_NE(pane, nullptr);
    struct Shown {
        QString text;
        bool enabled;
        QString prompt;
    };
    // Opens the menu, hovers item id and clicks it when asked (or closes the menu).
    auto open = [&](int id, bool click) {
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                          bar->actionGeometry(menu->menuAction()).center());
        EXPECT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }));
        QAction* item = MenuItem(menu, id);
        // An item that is not found gives empty texts and a false flag, so the caller's
        // comparisons fail instead of a null pointer being followed.
        if (item == nullptr)
            return Shown{};
        QTest::mouseMove(menu, menu->actionGeometry(item).center());
        // The prompt reaches the status bar through the hover event, so it gets up to 1000 ms to
        // appear before it is compared with the item's own status tip.
        EXPECT_TRUE(QTest::qWaitFor([&] { return pane->text() == item->statusTip(); }, 1000))
            << pane->text().toStdString();
        // Read before the click, because running the command changes the item's text and may
        // disable it.
        Shown shown{item->text(), item->isEnabled(), pane->text()};
        if (click && item->isEnabled()) {
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                              menu->actionGeometry(item).center());
        } else {
            // The first Escape goes to the menu and the second to the window behind it, since
            // closing a menu by key can leave its menu bar active.
            QTest::keyClick(menu, Qt::Key_Escape);
            QTest::keyClick(w.Window(), Qt::Key_Escape);
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return !menu->isVisible(); }));
        return shown;
    };
    const QString undoPrompt = QStringLiteral("Undo the last action");
    const QString redoPrompt = QStringLiteral("Redo the previously undone action");

    // Four openings walk the history once round: nothing to redo, a click on Undo, nothing to
    // undo, a click on Redo. Disabled items must show their prompts as well.
    Shown redo = open(ID_EDIT_REDO, false);
    EXPECT_EQ(redo.text, QStringLiteral("&Redo\tCtrl+Y"));
    EXPECT_FALSE(redo.enabled);
    EXPECT_EQ(redo.prompt, redoPrompt);
    Shown undo = open(ID_EDIT_UNDO, true);
    EXPECT_EQ(undo.text, QStringLiteral("&Undo Attributes\tCtrl+Z"));
    EXPECT_TRUE(undo.enabled);
    EXPECT_EQ(undo.prompt, undoPrompt);
    EXPECT_EQ(Bytes(), start) << "the click undid the step";

    undo = open(ID_EDIT_UNDO, false);
    EXPECT_EQ(undo.text, QStringLiteral("&Undo\tCtrl+Z"));
    EXPECT_FALSE(undo.enabled);
    EXPECT_EQ(undo.prompt, undoPrompt);
    redo = open(ID_EDIT_REDO, true);
    EXPECT_EQ(redo.text, QStringLiteral("&Redo Attributes\tCtrl+Y"));
    EXPECT_TRUE(redo.enabled);
    EXPECT_EQ(redo.prompt, redoPrompt);
    EXPECT_EQ(Bytes(), checked) << "the click redid the step";
}

// The toolbar's Cut, Copy and Paste follow the menu's enabling as the focus and the selection
// move, without anything but the user's events.
TEST_F(EditHistoryTest, ToolbarClipboardButtonsFollowTheMenu)
{
    OpenItem();
    Tab(kStatsTab);
    Activate(w.Window());
    // The clipboard may still hold a record from an earlier test, which would enable Paste before
    // this test copies anything.
    QGuiApplication::clipboard()->clear();
    auto expectButtons = [this](bool cut, bool copy, bool paste) {
        const std::pair<int, bool> want[] = {
            {ID_EDIT_CUT, cut}, {ID_EDIT_COPY, copy}, {ID_EDIT_PASTE, paste}};
        for (const auto& [command, state] : want) {
            // Named copies for the lambda, which Clang 14 needs.
            const int id = command;
            const bool enabled = state;
            // The command's state must be right at once, while the button has up to 1000 ms to
            // follow. UpdateCommandUI is deliberately not called here, so the button has to catch
            // up through the window's own updates.
            ASSERT_EQ(w.Frame().IsCommandEnabled(id), enabled) << id;
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return Toolbutton(id)->isEnabled() == enabled; }, 1000))
                << id;
        }
    };
    ClickRowText(List(kStatsList), 0);
    // A selected row is enough for Cut and Copy, while the cleared clipboard keeps Paste off until
    // the Ctrl+C below.
    expectButtons(true, true, false);
    Press("Ctrl+C");
    expectButtons(true, true, true);
    // In an edit box the buttons are the box's: nothing selected to cut or copy, and text on
    // the clipboard (the effect's lines) to paste.
    QTest::mouseClick(Edit(kPrice), Qt::LeftButton);
    expectButtons(false, false, true);
    // On the Abilities page Paste is offered in both lists; the list of abilities refuses an
    // effect with a message (PasteIsRefusedWhereItDoesNotFit).
    Tab(kAbilitiesTab);
    ClickRowText(List(kAbilityList), 0);
    expectButtons(true, true, true);
    ClickRowText(List(kEffectList), 0);
    expectButtons(true, true, true);
}

TEST_F(EditHistoryTest, CharactersTypedIntoOneBoxAreOneStep)
{
    const ByteVec start = OpenItem();
    Tab(kStatsTab);
    QLineEdit* price = Edit(kPrice);
    price->setFocus();
    // End drops any selection and puts the cursor behind 101, so the digits are appended and give
    // 101987 instead of replacing the price.
    QTest::keyClick(price, Qt::Key_End);
    QTest::keyClicks(price, QStringLiteral("987"));
    ASSERT_EQ(price->text(), QStringLiteral("101987"));
    const ByteVec typed = Bytes();
    EXPECT_EQ(w.Doc().History().StepCount(), 1u);

    // Another box, and back: two more steps.
    Retype(Edit(kWeight), QStringLiteral("55"));
    price->setFocus();
    QTest::keyClick(price, Qt::Key_Backspace);
    // One step for 987, one for the weight and one for the Backspace. Returning to the price box
    // does not reopen its first step, although the box is the same.
    EXPECT_EQ(w.Doc().History().StepCount(), 3u);

    // Ctrl+Z in a box undoes the item, not the box's own text.
    Press("Ctrl+Z");
    EXPECT_EQ(price->text(), QStringLiteral("101987"));
    Press("Ctrl+Z");
    EXPECT_EQ(Edit(kWeight)->text(), QStringLiteral("3"));
    EXPECT_EQ(Bytes(), typed);
    Press("Ctrl+Z");
    // One undo removes the three digits 987 together, since they were typed into one step.
    EXPECT_EQ(price->text(), QStringLiteral("101"));
    EXPECT_EQ(Bytes(), start);
    EXPECT_FALSE(w.Frame().IsCommandEnabled(ID_EDIT_UNDO));
    // Typed and taken back: nothing to undo for the item, while the box's own history has two
    // steps. The keys leave both alone.
    QTest::keyClick(price, Qt::Key_End);
    // The box goes from 101 to 1014 and back within one step. A typing step that ends on the bytes
    // it began with is dropped, so Undo is disabled afterwards.
    QTest::keyClick(price, Qt::Key_4);
    QTest::keyClick(price, Qt::Key_Backspace);
    ASSERT_FALSE(w.Frame().IsCommandEnabled(ID_EDIT_UNDO));
    Press("Ctrl+Z");
    Press("Ctrl+Shift+Z");
    EXPECT_EQ(price->text(), QStringLiteral("101"));
    EXPECT_EQ(Bytes(), start);
    EXPECT_FALSE(w.Frame().IsCommandEnabled(ID_EDIT_UNDO));

    // Copy and paste in a box are the box's own, and so are the menu's commands then.
    price->selectAll();
    Press("Ctrl+C");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("101"));
    EXPECT_TRUE(w.Frame().IsCommandEnabled(ID_EDIT_COPY));
    // Clears the selection left by selectAll. The paste then appends and gives 101101; with the
    // text still selected it would replace 101 by itself.
    QTest::keyClick(price, Qt::Key_End);
    Press("Ctrl+V");
    EXPECT_EQ(price->text(), QStringLiteral("101101"));
    EXPECT_EQ(static_cast<int>(w.Doc().GetHeader().price), 101101);
}

TEST_F(EditHistoryTest, SaveQuestionFollowsTheHistory)
{
    OpenItem();
    Tab(kGeneralTab);
    const QString other = File("other.itm");
    // A second item to open, so that leaving item.itm is what would trigger the save question.
    WriteItem(other, 7, 0, {});

    // A row toggled and undone leaves nothing to ask.
    ClickRowCheck(List(kAttributeList), 1);
    EXPECT_TRUE(w.Doc().IsModified());
    Press("Ctrl+Z");
    EXPECT_FALSE(w.Doc().IsModified());
    ASSERT_TRUE(w.OpenFile(other));
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_FALSE(w.Frame().IsCommandEnabled(ID_EDIT_REDO)) << "Open clears the history";

    // Saved in the middle: undoing to the save asks nothing, undoing past it asks again.
    ASSERT_TRUE(w.OpenFile(File("item.itm")));
    ClickRowCheck(List(kAttributeList), 1);
    // Puts the saved state one step into the history. After the next tick the first undo reaches
    // that state again, and the second goes back before it, where the bytes differ from the file.
    Press("Ctrl+S");
    EXPECT_FALSE(w.Doc().IsModified());
    ClickRowCheck(List(kAttributeList), 2);
    Press("Ctrl+Z");
    EXPECT_FALSE(w.Doc().IsModified());
    Press("Ctrl+Z");
    EXPECT_TRUE(w.Doc().IsModified());
    // The first question gets Cancel, so the New command must leave the document open. Questions
    // after that fall back to the recorder's default "No".
    boxes.answers = {IDCANCEL};
    w.NewDocument();
    EXPECT_TRUE(w.IsCurrentFile(File("item.itm"))) << "cancelled";
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Save changes to item.itm?")});
    // Redo moves from the opened state to the saved one, so New has nothing to ask and the number
    // of recorded messages stays at one.
    Press("Ctrl+Y");
    EXPECT_TRUE(w.NewDocument());
    EXPECT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(w.Doc().GetPathName().empty());
    EXPECT_FALSE(w.Frame().IsCommandEnabled(ID_EDIT_UNDO)) << "New clears the history";
}

TEST_F(EditHistoryTest, UndoKeepsTheCurrentAbilityAndEffectRow)
{
    const QString path = File("three.itm");
    // Three abilities with 1, 3 and 2 effects. As the counts differ, the length of the effect list
    // tells which ability is shown.
    WriteItem(path, 3, 0, {1, 3, 2});
    ASSERT_TRUE(w.OpenFile(path));
    Tab(kAbilitiesTab);
    ClickRowText(List(kAbilityList), 1);
    ClickRowText(List(kEffectList), 2);
    Retype(Edit(kRange), QStringLiteral("12"));
    // Moves the row from 2 to 1 after the typing, so the checks can tell the row selected at undo
    // from the one selected when the step was made.
    ClickRowText(List(kEffectList), 1);
    Press("Ctrl+Z");
    auto* page = dynamic_cast<CAbilityView*>(w.CurrentPage());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->m_nCurrentAbility, 1);
    EXPECT_EQ(SelectedRow(List(kAbilityList)), 1);
    EXPECT_EQ(SelectedRow(List(kEffectList)), 1);
    EXPECT_EQ(List(kEffectList)->topLevelItemCount(), 3);
    EXPECT_EQ(Edit(kRange)->text(), QString::number(w.Doc().GetAbility(1).range.get()));

    // Undoing the new ability that was current falls back to the first.
    ClickButton(w.Control(kNewAbility));
    EXPECT_EQ(page->m_nCurrentAbility, 3);
    // The undone ability had index 3, which no longer exists with three abilities left. The page
    // shows ability 0 with its single effect.
    Press("Ctrl+Z");
    EXPECT_EQ(page->m_nCurrentAbility, 0);
    EXPECT_EQ(List(kAbilityList)->topLevelItemCount(), 3);
    EXPECT_EQ(List(kEffectList)->topLevelItemCount(), 1);
}

namespace {
// Returns an empty array both when the clipboard holds nothing and when it holds no data of the
// given type, so a comparison with a record's bytes fails in either case.
QByteArray ClipboardBytes(const char* type)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data != nullptr ? data->data(QString::fromLatin1(type)) : QByteArray();
}

// Copies the record's memory as it stands, so comparisons cover each of its bytes and not just the
// named fields. Concatenated results give the layout expected for an ability on the clipboard: the
// ability record first, then its effects in order.
template <typename Record>
QByteArray RecordData(const Record& r)
{
    return QByteArray(reinterpret_cast<const char*>(RecordBytes(r)), sizeof(Record));
}

// Focus into a list as a click on its first row gives it (a list without rows takes it
// without a click).
void FocusList(ListViewWidget* list)
{
    if (list->topLevelItemCount() > 0)
        ClickRowText(list, 0);
    else
        list->setFocus();
}
} // namespace

TEST_F(EditHistoryTest, EffectsAndAbilitiesGoFromOneItemToAnotherThroughTheClipboard)
{
    const QString a = File("a.itm");
    const QString b = File("b.itm");
    WriteItem(a, 1, 2, {2, 1});
    WriteItem(b, 50, 1, {1});
    COrvandelDoc from;
    ASSERT_TRUE(from.OnOpenDocument(QFile::encodeName(a).toStdString()));
    // Each paste into the editor below is repeated on this document through the document layer
    // alone. At the end the file the editor saved must equal it byte for byte.
    COrvandelDoc expected;
    ASSERT_TRUE(expected.OnOpenDocument(QFile::encodeName(b).toStdString()));

    // An equipped effect.
    ASSERT_TRUE(w.OpenFile(a));
    Tab(kStatsTab);
    EXPECT_FALSE(w.Frame().IsCommandEnabled(ID_EDIT_COPY)) << "no row selected";
    ClickRowText(List(kStatsList), 1);
    // Brings the toolbar up to date directly, so the buttons can be checked at once instead of
    // being waited for.
    w.Frame().UpdateCommandUI();
    for (int id : {ID_EDIT_CUT, ID_EDIT_COPY})
        EXPECT_TRUE(Toolbutton(id)->isEnabled()) << id;
    Press("Ctrl+C");
    EXPECT_EQ(ClipboardBytes(RecordClipboard::kEffectType), RecordData(from.GetEquippedEffect(1)));
    // A copy also puts readable text on the clipboard, which names the record by its place in the
    // item it came from. Row 1 was copied, hence index 1.
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(
        QStringLiteral("equippedEffects[1].type = ")));
    EXPECT_FALSE(w.Doc().IsModified()) << "copying changes nothing";

    ASSERT_TRUE(w.OpenFile(b));
    EXPECT_TRUE(boxes.texts.isEmpty());
    FocusList(List(kStatsList));
    w.Frame().UpdateCommandUI();
    EXPECT_TRUE(Toolbutton(ID_EDIT_PASTE)->isEnabled());
    Press("Ctrl+V");
    EXPECT_EQ(RowTexts(List(kStatsList)),
              (QStringList{QStringLiteral("Effect 0"), QStringLiteral("Effect 1")}));
    EXPECT_EQ(SelectedRow(List(kStatsList)), 1);
    EXPECT_EQ(MenuText(ID_EDIT_UNDO), QStringLiteral("&Undo Paste Effect 1\tCtrl+Z"));
    expected.GetEquippedEffect(expected.AddEquippedEffect()) = from.GetEquippedEffect(1);
    // Saved before the other item is opened again. Left modified, the document would raise the
    // save question, and the default "No" would lose the pasted record.
    Press("Ctrl+S");

    // An ability with its effects, pasted by the toolbar's button.
    ASSERT_TRUE(w.OpenFile(a));
    Tab(kAbilitiesTab);
    ClickRowText(List(kAbilityList), 0);
    Press("Ctrl+C");
    ASSERT_EQ(ClipboardBytes(RecordClipboard::kAbilityType),
              RecordData(from.GetAbility(0)) + RecordData(from.GetAbilityEffect(0, 0)) +
                  RecordData(from.GetAbilityEffect(0, 1)));
    ASSERT_TRUE(w.OpenFile(b));
    // Paste goes to the list that has the focus, so the focus is set before the toolbar button is
    // clicked.
    FocusList(List(kAbilityList));
    w.Frame().UpdateCommandUI();
    ClickButton(Toolbutton(ID_EDIT_PASTE));
    EXPECT_EQ(SelectedRow(List(kAbilityList)), 1);
    EXPECT_EQ(List(kEffectList)->topLevelItemCount(), 2) << "the pasted ability is shown";
    EXPECT_EQ(Edit(kRange)->text(), QString::number(from.GetAbility(0).range.get()));
    EXPECT_EQ(MenuText(ID_EDIT_UNDO), QStringLiteral("&Undo Paste Ability 1\tCtrl+Z"));
    {
        const int i = expected.AddAbility();
        expected.GetAbility(i) = from.GetAbility(0);
        for (int j = 0; j < 2; ++j)
            expected.GetAbilityEffect(i, expected.AddAbilityEffect(i)) =
                from.GetAbilityEffect(0, j);
    }
    Press("Ctrl+S");

    // An ability's effect, into the first ability of the other item.
    ASSERT_TRUE(w.OpenFile(a));
    Tab(kAbilitiesTab);
    ClickRowText(List(kAbilityList), 1);
    ClickRowText(List(kEffectList), 0);
    Press("Ctrl+C");
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(
        QStringLiteral("abilities[1].effects[0].type = ")));
    ASSERT_TRUE(w.OpenFile(b));
    // No ability is chosen after the open, so ability 0 is current and its effect list takes the
    // paste. The expected document adds the effect to ability 0 accordingly.
    FocusList(List(kEffectList));
    Press("Ctrl+V");
    expected.GetAbilityEffect(0, expected.AddAbilityEffect(0)) = from.GetAbilityEffect(1, 0);
    Press("Ctrl+S");
    EXPECT_TRUE(boxes.texts.isEmpty());

    // Item b ends with two equipped effects and two abilities of two effects each. It is read back
    // from disk, so the three saves are tested along with the pastes.
    EXPECT_EQ(ReadFile(QFile::encodeName(b).toStdString()), Save(expected));
}

TEST_F(EditHistoryTest, CutTakesTheRecordOutAsDeleteDoes)
{
    const ByteVec start = OpenItem();
    // An independent copy of the item as written, to compare with once the editor's document has
    // lost the cut records.
    COrvandelDoc from;
    ASSERT_TRUE(from.OnOpenDocument(QFile::encodeName(File("item.itm")).toStdString()));
    Tab(kStatsTab);
    ClickRowText(List(kStatsList), 0);
    Press("Ctrl+X");
    EXPECT_EQ(w.Doc().GetEquippedEffectCount(), 1);
    // With row 0 gone, the effect that moved up into its place is selected.
    EXPECT_EQ(SelectedRow(List(kStatsList)), 0);
    EXPECT_EQ(MenuText(ID_EDIT_UNDO), QStringLiteral("&Undo Cut Effect 0\tCtrl+Z"));
    Press("Ctrl+V");
    // Paste appends at the end instead of returning the record to its old place, so the former
    // effect 0 is now effect 1. Undoing the paste and then the cut restores the original order.
    EXPECT_EQ(RecordData(w.Doc().GetEquippedEffect(1)), RecordData(from.GetEquippedEffect(0)));
    Press("Ctrl+Z");
    Press("Ctrl+Z");
    EXPECT_EQ(Bytes(), start);
    EXPECT_FALSE(w.Doc().IsModified()) << "cut and paste undone: back at the file";

    Tab(kAbilitiesTab);
    ClickRowText(List(kAbilityList), 1);
    // The second key binding of Cut, here on an ability, whose effect has to go to the clipboard
    // with it.
    Press("Shift+Del");
    EXPECT_EQ(w.Doc().GetAbilityCount(), 1);
    EXPECT_EQ(MenuText(ID_EDIT_UNDO), QStringLiteral("&Undo Cut Ability 1\tCtrl+Z"));
    EXPECT_EQ(ClipboardBytes(RecordClipboard::kAbilityType),
              RecordData(from.GetAbility(1)) + RecordData(from.GetAbilityEffect(1, 0)));
    Press("Ctrl+Z");
    EXPECT_EQ(Bytes(), start);
    EXPECT_FALSE(w.Doc().IsModified());
}

TEST_F(EditHistoryTest, PasteIsRefusedWhereItDoesNotFit)
{
    // Text that is not ours pastes nothing into a list.
    const ByteVec start = OpenItem();
    Tab(kStatsTab);
    // Looks like the text a copied record leaves, but comes without the record data that a list
    // pastes from.
    QGuiApplication::clipboard()->setText(QStringLiteral("equippedEffects[0].type = 1"));
    FocusList(List(kStatsList));
    EXPECT_FALSE(w.Frame().IsCommandEnabled(ID_EDIT_PASTE));
    Press("Ctrl+V");
    EXPECT_EQ(Bytes(), start);

    EXPECT_TRUE(boxes.texts.isEmpty());

    // Records of the wrong kind, or of a size that is no whole record, neither: the refusal
    // says why.
    auto* data = new QMimeData;
    // An effect record has 48 bytes, so 47 is one byte short of a whole one.
    data->setData(QString::fromLatin1(RecordClipboard::kEffectType), QByteArray(47, 'x'));
    QGuiApplication::clipboard()->setMimeData(data);
    // Paste is offered because the type is present. The size is looked at when the paste runs,
    // which is why the refusal comes as a message.
    ASSERT_TRUE(w.Frame().IsCommandEnabled(ID_EDIT_PASTE));
    Press("Ctrl+V");
    EXPECT_EQ(boxes.texts,
              QStringList{QStringLiteral("The records on the clipboard are damaged: "
                                         "their size is no whole number of records.")});
    EXPECT_EQ(Bytes(), start);
    ClickRowText(List(kStatsList), 0);
    Press("Ctrl+C");
    Tab(kAbilitiesTab);
    FocusList(List(kAbilityList));
    // Forgets the message about the damaged data, so the next comparison sees just the new
    // refusal. The clipboard now holds a valid effect, which is of the wrong kind for this list.
    boxes.texts.clear();
    Press("Ctrl+V");
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("The clipboard holds effects, which go into "
                                                      "an effect list, not into the list of "
                                                      "abilities.")});
    EXPECT_EQ(Bytes(), start);

    // One equipped effect and a second ability whose first effect index is then 65535: one
    // more effect before it, or one more ability after it, would pass the 16-bit indexes.
    COrvandelDoc full;
    full.AddEquippedEffect();
    full.AddAbility();
    const int last = full.AddAbility();
    // An ability's first effect index counts the equipped effects and the effects of the abilities
    // before it. With 1 equipped effect and 65534 in this ability, the ability added next starts
    // at 65535, the highest value 16 bits can hold.
    for (int j = 0; j < 65534; ++j)
        full.AddAbilityEffect(last);
    full.AddAbility();
    const QString path = File("full.itm");
    ASSERT_TRUE(full.OnSaveDocument(QFile::encodeName(path).toStdString()));
    ASSERT_TRUE(w.OpenFile(path));
    const ByteVec before = Bytes();
    Tab(kStatsTab);
    FocusList(List(kStatsList));
    // The command stays enabled in a full item, since the lack of room is found when the paste is
    // tried.
    ASSERT_TRUE(w.Frame().IsCommandEnabled(ID_EDIT_PASTE));
    boxes.texts.clear();
    Press("Ctrl+V");
    EXPECT_EQ(List(kStatsList)->topLevelItemCount(), 1);
    Tab(kAbilitiesTab);
    FocusList(List(kEffectList));
    Press("Ctrl+V");
    EXPECT_EQ(List(kEffectList)->topLevelItemCount(), 0);
    const QString noRoom = QStringLiteral(
        "The item cannot hold the records on the clipboard: an item file has room for 65535 "
        "records in each list, and for 65535 effects before an ability's own.");
    // One message for each of the two refused pastes. Neither may leave a partial record or a
    // history step behind, which the checks below confirm.
    EXPECT_EQ(boxes.texts, (QStringList{noRoom, noRoom}));
    EXPECT_EQ(Bytes(), before);
    EXPECT_FALSE(w.Doc().IsModified());
    EXPECT_FALSE(w.Frame().IsCommandEnabled(ID_EDIT_UNDO));
}

namespace {
// What the history should hold: the item's bytes after each step, the step undo would take
// back, and whether typing into a box still joins the last step.
struct HistoryModel {
    // The first entry is the opened item and the entry at index at is the state shown. Entries
    // after it are those redo can still reach.
    std::vector<ByteVec> states;
    std::size_t at = 0;
    // True just after a typed change, which puts a new state last. Undo, redo and changes without
    // a key clear it, so while it is true at is at least 1 and names the last entry.
    bool mergeOpen = false;
    // The edit box's id and the index of the ability it belongs to, or -1 for the header, so
    // typing into the same box for another ability starts a new step.
    std::pair<int, int> mergeKey{0, 0};

    // One change of the item's bytes (or none): a typed character when key is given.
    void Changed(const ByteVec& now, std::optional<std::pair<int, int>> key = std::nullopt)
    {
        // Unchanged bytes make no state, as after Ctrl+C or a click that just selects a row.
        if (now == states[at])
            return;
        if (key && mergeOpen && *key == mergeKey) {
            states[at] = now;
            // Typing led back to where the step began, for example 101 to 1014 and back to 101, so
            // the step disappears. The entry before it exists because an open step implies that at
            // is at least 1.
            if (now == states[at - 1]) {
                states.pop_back();
                --at;
                mergeOpen = false;
            }
            return;
        }
        // A new change after some undos drops the states that redo could have reached.
        states.resize(at + 1);
        states.push_back(now);
        ++at;
        mergeOpen = key.has_value();
        if (key)
            mergeKey = *key;
    }
};
} // namespace

TEST_F(EditHistoryTest, RandomEditsUndosAndRedosAlwaysSaveWhatIsShown)
{
    OpenItem();
    Tab(kStatsTab);
    HistoryModel model;
    model.states.push_back(Bytes());
    // The fixed seed makes each run perform the same actions, so a failure reported for action n
    // can be repeated.
    std::mt19937 random(20261222);
    // Gives a number from 0 to n - 1. n must not be zero, so the callers check that a list has
    // rows before picking one.
    auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // Looked up at each use and null on other pages, so it may be followed only while the
    // Abilities page is shown.
    auto abilityPage = [this] { return dynamic_cast<CAbilityView*>(w.CurrentPage()); };
    int undos = 0;

    for (int n = 0; n < 300; ++n) {
        SCOPED_TRACE(testing::Message() << "action " << n);
        COrvandelDoc& doc = w.Doc();
        // Of the 16 values, 0 and 1 pick a page, 2 to 4 type, 5 and 6 undo, 7 redoes, 8 to 13 work
        // on the records of the page shown, and 14 and 15 use the clipboard.
        const int action = pick(16);
        if (action < 2) {
            Tab(pick(2) == 0 ? kStatsTab : kAbilitiesTab);
        } else if (action < 5) {
            const bool stats = w.CurrentTab() == kStatsTab;
            // Without a current ability there is nothing for the ability boxes to edit, so the
            // round is skipped.
            if (!stats && abilityPage()->m_nCurrentAbility < 0)
                continue;
            const int boxes[] = {kPrice, kWeight, kRange, 1044};
            // Statistics/Effects uses entries 0 and 1 of the table, Abilities entries 2 and 3.
            const int id = boxes[(stats ? 0 : 2) + pick(2)];
            const int owner = stats ? -1 : abilityPage()->m_nCurrentAbility;
            QLineEdit* edit = Edit(id);
            edit->setFocus();
            edit->selectAll();
            const QString text = QString::number(1 + pick(999));
            // The first digit replaces the selected text, so typing 57 passes through 5 and then
            // 57. The model is told after each digit because each one is a change that joins the
            // open step.
            for (QChar c : text) {
                QTest::keyClick(edit, c.toLatin1());
                model.Changed(Bytes(), std::pair{id, owner});
            }
        } else if (action < 7) {
            Press(pick(2) == 0 ? "Ctrl+Z" : "Alt+Backspace");
            // At the first state the keys must do nothing, so the model stays where it is while
            // the window still receives them.
            if (model.at > 0) {
                ++undos;
                --model.at;
                model.mergeOpen = false;
            }
        } else if (action < 8) {
            Press(pick(2) == 0 ? "Ctrl+Y" : "Ctrl+Shift+Z");
            if (model.at + 1 < model.states.size()) {
                ++model.at;
                model.mergeOpen = false;
            }
        } else if (action >= 14) {
            // A record through the clipboard: cut or copied, then pasted at the end.
            const int id = w.CurrentTab() == kStatsTab ? kStatsList
                           : action == 14              ? kEffectList
                                                       : kAbilityList;
            ListViewWidget* list = List(id);
            if (list == nullptr || list->topLevelItemCount() == 0)
                continue;
            ClickRowText(list, pick(list->topLevelItemCount()));
            Press(pick(2) == 0 ? "Ctrl+X" : "Ctrl+C");
            // A cut adds a state here and a copy does not. The paste that follows is then a step
            // of its own.
            model.Changed(Bytes());
            Press("Ctrl+V");
            model.Changed(Bytes());
        } else if (w.CurrentTab() == kStatsTab) {
            ListViewWidget* list = List(kStatsList);
            // Actions 8 to 10 add an effect and 11 to 13 delete a random one. An empty list always
            // gets a new effect, since there is no row to pick.
            if (action < 11 || list->topLevelItemCount() == 0) {
                ClickButton(w.Control(kStatsNew));
            } else {
                ClickRowText(list, pick(list->topLevelItemCount()));
                ClickButton(w.Control(kStatsDelete));
            }
            model.Changed(Bytes());
        } else if (w.CurrentTab() == kAbilitiesTab) {
            ListViewWidget* abilities = List(kAbilityList);
            ListViewWidget* effects = List(kEffectList);
            if (action == 8) {
                ClickButton(w.Control(kNewAbility));
            } else if (action == 9 && abilities->topLevelItemCount() > 0) {
                ClickRowText(abilities, pick(abilities->topLevelItemCount()));
                ClickButton(w.Control(kDeleteAbility));
            } else if (action == 10 && abilities->topLevelItemCount() > 0) {
                ClickRowText(abilities, pick(abilities->topLevelItemCount()));
            } else if (action == 11) {
                ClickButton(w.Control(kNewEffect));
            } else if (action == 12 && effects->topLevelItemCount() > 0) {
                ClickRowText(effects, pick(effects->topLevelItemCount()));
                ClickButton(w.Control(kDeleteEffect));
            } else if (abilityPage()->m_nCurrentAbility >= 0) {
                // Taken by action 13, and also by 9, 10 and 12 when their list is empty, as long
                // as an ability is current.
                ClickButton(w.Control(kForceIdentify));
            }
            model.Changed(Bytes());
        }
        ASSERT_EQ(Bytes(), model.states[model.at]);
        ASSERT_EQ(w.Doc().IsModified(), model.at != 0);

        // The page shows the item it saves.
        if (w.CurrentTab() == kStatsTab) {
            ASSERT_EQ(Edit(kPrice)->text(), QString::number(doc.GetHeader().price.get()));
            ASSERT_EQ(Edit(kWeight)->text(), QString::number(doc.GetHeader().weight.get()));
            ASSERT_EQ(List(kStatsList)->topLevelItemCount(), doc.GetEquippedEffectCount());
        } else if (w.CurrentTab() == kAbilitiesTab) {
            ASSERT_EQ(List(kAbilityList)->topLevelItemCount(), doc.GetAbilityCount());
            const int i = abilityPage()->m_nCurrentAbility;
            // A negative index, with no ability current, passes this check. After deletes and
            // undos the page must not point past the last ability.
            ASSERT_LT(i, doc.GetAbilityCount());
            if (i >= 0) {
                ASSERT_EQ(Edit(kRange)->text(), QString::number(doc.GetAbility(i).range.get()));
                ASSERT_EQ(List(kEffectList)->topLevelItemCount(), doc.GetAbilityEffectCount(i));
                ASSERT_EQ(w.Control<QCheckBox>(kForceIdentify)->isChecked(),
                          doc.GetAbility(i).forceIdentify.get() == 1);
            }
        }
    }

    // Makes sure the random sequence really went back and forth. Without this a change of seed or
    // action ranges could leave the history barely used.
    EXPECT_GT(undos, 20) << "a sequence that exercises the history";
    EXPECT_GT(model.states.size(), 50u);
    // What a save writes is the state shown.
    const QString path = File("random.itm");
    ASSERT_TRUE(w.SaveAs(path));
    EXPECT_EQ(ReadFile(QFile::encodeName(path).toStdString()), model.states[model.at]);
}

// The largest item the format can hold (about 10 MB): a thousand steps on it cost the history
// a small fraction of the item, and all of them undo to its bytes.
TEST_F(EditHistoryTest, HistoryOfTheLargestItemHoldsOnlyWhatChanged)
{
    const QString path = File("largest.itm");
    {
        // Lives in its own block, so this large document is released before the editor loads the
        // file.
        COrvandelDoc doc;
        itemtest::Load(doc, itemtest::LargestItemTables());
        ASSERT_TRUE(doc.OnSaveDocument(QFile::encodeName(path).toStdString()));
    }
    ASSERT_TRUE(w.OpenFile(path));
    const ByteVec start = Bytes();
    ASSERT_GT(start.size(), 9'000'000u);

    Tab(kStatsTab);
    // Alternating between two boxes keeps each number a step of its own; retyping the same box
    // would join the step before. These 900 and the 100 below make the 1000 steps counted later.
    for (int n = 0; n < 900; ++n)
        Retype(Edit(n % 2 == 0 ? kPrice : kWeight), QString::number(10 + n));
    // Every list is full, so the steps there are the fields of an ability: the second, without
    // effects, which undo shows again at each of its steps.
    Tab(kAbilitiesTab);
    ClickRowText(List(kAbilityList), 1);
    for (int n = 0; n < 100; ++n)
        Retype(Edit(n % 2 == 0 ? kRange : 1044), QString::number(10 + n));
    EXPECT_EQ(w.Doc().History().StepCount(), 1000u);
    // The limit is 1,048,576 bytes for 1000 steps, about a kilobyte each. Keeping even one copy of
    // the item, with its more than 9,000,000 bytes, would exceed it.
    EXPECT_LT(w.Doc().History().MemoryUsed(), 1u << 20) << "a small fraction of the item";

    // Undone on a page that refreshes quickly; the Abilities page would reload 65535 rows twice
    // at every step.
    Tab(kStatsTab);
    // Exactly as many undos as there were steps. Ending on the opened bytes shows that none of the
    // early steps was dropped along the way.
    for (int n = 0; n < 1000; ++n)
        Press("Ctrl+Z");
    EXPECT_FALSE(w.Frame().IsCommandEnabled(ID_EDIT_UNDO));
    EXPECT_EQ(Bytes(), start);
    EXPECT_FALSE(w.Doc().IsModified());
}

// Two running editors, each a process of its own on one X display: records copied in the first
// paste into the second, which saves them. The first keeps the clipboard until told to end,
// as the owner of an X selection must.
namespace {
// The peer's part, chosen by the environment; the files and flags are named there too.
QString PeerSetting(const char* name) { return qEnvironmentVariable(name); }

// Waits for a flag file the other side writes.
bool WaitForFlag(const QString& path, int ms = 60000)
{
    // Events are still handled during the wait. The copying editor needs that, because the owner
    // of an X selection hands out the data on request, and a plain sleep would leave the other
    // editor's paste without an answer.
    return QTest::qWaitFor([&path] { return QFileInfo::exists(path); }, ms);
}

void RaiseFlag(const QString& path)
{
    // The file stays empty, since its existence is the signal. It is closed when the object goes
    // out of scope.
    QFile flag(path);
    ASSERT_TRUE(flag.open(QIODevice::WriteOnly));
}
} // namespace

// The body of both child processes. In an ordinary run the role is not set and the test skips
// itself; started by the test below, it plays the copying or the pasting editor.
TEST(TwoEditors, Peer)
{
    const QString role = PeerSetting("ORVANDEL_PEER_ROLE");
    if (role.isEmpty())
        GTEST_SKIP() << "run by TwoEditors.RecordsPasteFromOneRunningEditorIntoAnother";
    const QString file = PeerSetting("ORVANDEL_PEER_FILE");
    const QString flags = PeerSetting("ORVANDEL_PEER_FLAGS");
    MessageBoxRecorder boxes;
    MainWindowHarness w;
    ASSERT_TRUE(w.Started());
    ASSERT_TRUE(w.OpenFile(file));
    Activate(w.Window());
    // The other editor's window may have taken the input focus since (there is no window
    // manager to hand it back), so the keys go to the list after its window is active again.
    auto press = [&w](QWidget* target, const char* keys) {
        Activate(w.Window());
        // The focus is requested and then waited for, because the window system grants it later
        // and keys sent too early would miss the list.
        target->setFocus();
        ASSERT_TRUE(
            QTest::qWaitFor([target] { return QApplication::focusWidget() == target; }, 10000));
        QTest::keySequence(target, QKeySequence(QString::fromLatin1(keys)));
    };
    auto tab = [&w](int index) {
        if (w.CurrentTab() != index)
            w.SelectTab(index);
    };
    auto list = [&w](int id) { return w.Control<ListViewWidget>(id); };
    if (role == QLatin1String("copy")) {
        tab(kStatsTab);
        ClickRowText(list(kStatsList), 1);
        press(list(kStatsList), "Ctrl+C");
        // Raised after the copy, because the parent starts the pasting editor as soon as it sees
        // this flag.
        RaiseFlag(flags + QStringLiteral("/effect-copied"));
        // The next copy replaces the clipboard, so it has to wait until the other editor has taken
        // the effect.
        ASSERT_TRUE(WaitForFlag(flags + QStringLiteral("/effect-pasted")));
        tab(kAbilitiesTab);
        ClickRowText(list(kAbilityList), 0);
        press(list(kAbilityList), "Ctrl+C");
        RaiseFlag(flags + QStringLiteral("/ability-copied"));
        ASSERT_TRUE(WaitForFlag(flags + QStringLiteral("/done")));
        return;
    }
    // The pasting editor: the effect, then the ability once the other editor copied it.
    tab(kStatsTab);
    ListViewWidget* effects = list(kStatsList);
    effects->setFocus();
    // The command becomes enabled once this process sees the other editor's data, which takes a
    // moment after the start, hence the wait.
    ASSERT_TRUE(QTest::qWaitFor([&w] { return w.Frame().IsCommandEnabled(ID_EDIT_PASTE); }, 30000));
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(
        QStringLiteral("equippedEffects[1].type = ")));
    press(effects, "Ctrl+V");
    ASSERT_EQ(effects->topLevelItemCount(), 2);
    RaiseFlag(flags + QStringLiteral("/effect-pasted"));
    ASSERT_TRUE(WaitForFlag(flags + QStringLiteral("/ability-copied")));
    tab(kAbilitiesTab);
    ListViewWidget* abilities = list(kAbilityList);
    ClickRowText(abilities, 0);
    ASSERT_TRUE(QTest::qWaitFor([&w] { return w.Frame().IsCommandEnabled(ID_EDIT_PASTE); }, 30000));
    press(abilities, "Ctrl+V");
    ASSERT_EQ(abilities->topLevelItemCount(), 2);
    // Saves over the file this editor opened, which the parent then compares with its own expected
    // document.
    press(abilities, "Ctrl+S");
    EXPECT_FALSE(w.Doc().IsModified());
    EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST(TwoEditors, RecordsPasteFromOneRunningEditorIntoAnother)
{
    // A child must not start editors of its own. The test filter already keeps this test out of a
    // child, and this check holds even without the filter.
    if (!PeerSetting("ORVANDEL_PEER_ROLE").isEmpty())
        GTEST_SKIP() << "a peer";
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        GTEST_SKIP() << "no Xvfb for two editors sharing a clipboard";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString a = dir.filePath(QStringLiteral("a.itm"));
    const QString b = dir.filePath(QStringLiteral("b.itm"));
    WriteItem(a, 1, 2, {2, 1});
    WriteItem(b, 50, 1, {1});
    const QString original = dir.filePath(QStringLiteral("b0.itm"));
    // The pasting editor overwrites b, so its starting contents are written a second time for
    // building the expected document. The same arguments give the same bytes.
    WriteItem(original, 50, 1, {1});

    // A display of our own; -displayfd names it once it accepts clients.
    QProcess server;
    server.start(xvfb,
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                  QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                  QStringLiteral("1280x1024x24")});
    ASSERT_TRUE(server.waitForStarted());
    QByteArray number;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The number can arrive in pieces, so the output is gathered until a newline completes
            // it. The pieces "9" and "9\n" must give display ":99", not ":9".
            server.waitForReadyRead(100);
            number += server.readAllStandardOutput();
            return number.contains('\n');
        },
        20000));
    const QString display = u':' + QString::fromLatin1(number.trimmed());

    auto start = [&](QProcess& peer, const char* role, const QString& file) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Both editors have to be X clients of the same display to share its selection. A platform
        // taken over from the parent's environment could keep each clipboard inside its own
        // process.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("ORVANDEL_PEER_ROLE"), QString::fromLatin1(role));
        env.insert(QStringLiteral("ORVANDEL_PEER_FILE"), file);
        env.insert(QStringLiteral("ORVANDEL_PEER_FLAGS"), dir.path());
        // Settings of each editor apart from the other's.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QString::fromLatin1(role)));
        peer.setProcessEnvironment(env);
        // Shows the child's own test output in this run, where a failed check inside an editor
        // would otherwise be seen just as a nonzero exit code.
        peer.setProcessChannelMode(QProcess::ForwardedChannels);
        peer.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_filter=TwoEditors.Peer")});
        ASSERT_TRUE(peer.waitForStarted());
    };
    QProcess copying;
    QProcess pasting;
    start(copying, "copy", a);
    ASSERT_TRUE(WaitForFlag(dir.filePath(QStringLiteral("effect-copied"))));
    start(pasting, "paste", b);
    // The result is kept and checked later. Failing here would return before the done flag is
    // raised and leave the copying editor waiting.
    const bool pasted = pasting.waitForFinished(120000);
    RaiseFlag(dir.filePath(QStringLiteral("done")));
    EXPECT_TRUE(copying.waitForFinished(60000));
    EXPECT_TRUE(pasted);
    EXPECT_EQ(pasting.exitCode(), 0);
    EXPECT_EQ(copying.exitCode(), 0);
    // Ended after waiting for both editors, since they would lose their display otherwise.
    server.terminate();
    server.waitForFinished();

    COrvandelDoc from;
    ASSERT_TRUE(from.OnOpenDocument(QFile::encodeName(a).toStdString()));
    COrvandelDoc expected;
    ASSERT_TRUE(expected.OnOpenDocument(QFile::encodeName(original).toStdString()));
    expected.GetEquippedEffect(expected.AddEquippedEffect()) = from.GetEquippedEffect(1);
    const int i = expected.AddAbility();
    expected.GetAbility(i) = from.GetAbility(0);
    for (int j = 0; j < from.GetAbilityEffectCount(0); ++j)
        expected.GetAbilityEffect(i, expected.AddAbilityEffect(i)) = from.GetAbilityEffect(0, j);
    EXPECT_EQ(ReadFile(QFile::encodeName(b).toStdString()), Save(expected));
}

TEST_F(EditHistoryTest, CutAndCopyTakeTheHighlightedAbility)
{
    const QString path = File("four.itm");
    WriteItem(path, 9, 0, {1, 2, 3, 1});
    COrvandelDoc from;
    ASSERT_TRUE(from.OnOpenDocument(QFile::encodeName(path).toStdString()));
    ASSERT_TRUE(w.OpenFile(path));
    Tab(kAbilitiesTab);
    ClickRowText(List(kAbilityList), 0);
    // The arrow keys move the highlight from row 0 to row 2 without a click. Copy and Cut must
    // take the highlighted row and not the row last clicked.
    Press("Down");
    Press("Down");
    ASSERT_EQ(SelectedRow(List(kAbilityList)), 2);
    // Ability 2 has three effects, so the expected data is its record followed by those three in
    // order.
    const QByteArray third =
        RecordData(from.GetAbility(2)) + RecordData(from.GetAbilityEffect(2, 0)) +
        RecordData(from.GetAbilityEffect(2, 1)) + RecordData(from.GetAbilityEffect(2, 2));
    Press("Ctrl+C");
    EXPECT_EQ(ClipboardBytes(RecordClipboard::kAbilityType), third);
    Press("Ctrl+X");
    ASSERT_EQ(w.Doc().GetAbilityCount(), 3);
    EXPECT_EQ(RecordData(w.Doc().GetAbility(0)), RecordData(from.GetAbility(0)));
    EXPECT_EQ(RecordData(w.Doc().GetAbility(1)), RecordData(from.GetAbility(1)));
    // The ability after the cut one moves up from index 3 to 2, while the two before it keep their
    // places.
    EXPECT_EQ(RecordData(w.Doc().GetAbility(2)), RecordData(from.GetAbility(3)));
    EXPECT_EQ(ClipboardBytes(RecordClipboard::kAbilityType), third);
    EXPECT_EQ(MenuText(ID_EDIT_UNDO), QStringLiteral("&Undo Cut Ability 2\tCtrl+Z"));
    Press("Ctrl+Z");
    EXPECT_EQ(w.Doc().GetAbilityCount(), 4);
    EXPECT_FALSE(w.Doc().IsModified());
}

TEST_F(EditHistoryTest, CopyKeysWorkAfterTheEditMenuWasClosedWithEscape)
{
    OpenItem();
    COrvandelDoc from;
    ASSERT_TRUE(from.OnOpenDocument(QFile::encodeName(File("item.itm")).toStdString()));
    Tab(kStatsTab);
    QGuiApplication::clipboard()->clear();
    ClickRowText(List(kStatsList), 1);
    QMenuBar* bar = w.Window()->menuBar();
    QMenu* menu = EditMenu(w.Window());
    ASSERT_NE(menu, nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                      bar->actionGeometry(menu->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }));
    QTest::keyClick(menu, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->isVisible(); }));
    // Goes to whatever has the focus once the menu is closed. The copy works only if that is the
    // list again, with its row still selected.
    Press("Ctrl+C");
    EXPECT_EQ(ClipboardBytes(RecordClipboard::kEffectType), RecordData(from.GetEquippedEffect(1)));
}

TEST_F(EditHistoryTest, UndoAndRedoShowThePageAndRecordTheyChanged)
{
    const QString path = File("three.itm");
    WriteItem(path, 3, 2, {1, 3, 2});
    ASSERT_TRUE(w.OpenFile(path));
    const ByteVec start = Bytes();

    // A field of the header: back on its page, where the undone value shows.
    Tab(kStatsTab);
    Retype(Edit(kPrice), QStringLiteral("777"));
    Tab(kGeneralTab);
    Activate(w.Window());
    // Undone from the General page, so the window has to switch to the page where the price is
    // edited.
    Press("Ctrl+Z");
    EXPECT_EQ(w.CurrentTab(), kStatsTab);
    EXPECT_EQ(Edit(kPrice)->text(), QStringLiteral("103"));
    Tab(kGeneralTab);
    Activate(w.Window());
    Press("Ctrl+Y");
    EXPECT_EQ(w.CurrentTab(), kStatsTab);
    EXPECT_EQ(Edit(kPrice)->text(), QStringLiteral("777"));
    // Takes the redone price back once more. The closing comparison with the starting bytes needs
    // each edit in this test to end undone.
    Press("Ctrl+Z");

    // An ability's field: its ability becomes the current one.
    Tab(kAbilitiesTab);
    ClickRowText(List(kAbilityList), 2);
    Retype(Edit(kRange), QStringLiteral("55"));
    // Makes another ability current after the typing, so that undo has to bring ability 2 back
    // instead of finding it already shown.
    ClickRowText(List(kAbilityList), 0);
    Press("Ctrl+Z");
    auto* page = dynamic_cast<CAbilityView*>(w.CurrentPage());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->m_nCurrentAbility, 2);
    EXPECT_EQ(SelectedRow(List(kAbilityList)), 2);
    EXPECT_EQ(Edit(kRange)->text(), QString::number(w.Doc().GetAbility(2).range.get()));

    // An ability's effect taken out and brought back: that ability, that row.
    ClickRowText(List(kAbilityList), 1);
    ClickRowText(List(kEffectList), 1);
    ClickButton(w.Control(kDeleteEffect));
    EXPECT_EQ(MenuText(ID_EDIT_UNDO), QStringLiteral("&Undo Delete Target Effect 1\tCtrl+Z"));
    Tab(kStatsTab);
    Activate(w.Window());
    Press("Ctrl+Z");
    EXPECT_EQ(w.CurrentTab(), kAbilitiesTab);
    // Looked up again because other pages were shown in between, instead of relying on the earlier
    // pointer.
    page = dynamic_cast<CAbilityView*>(w.CurrentPage());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->m_nCurrentAbility, 1);
    EXPECT_EQ(SelectedRow(List(kEffectList)), 1);
    EXPECT_EQ(List(kEffectList)->topLevelItemCount(), 3);

    // An equipped effect: the Statistics/Effects page with its row.
    Tab(kStatsTab);
    ClickRowText(List(kStatsList), 1);
    ClickButton(w.Control(kStatsDelete));
    Tab(kAbilitiesTab);
    Activate(w.Window());
    Press("Ctrl+Z");
    EXPECT_EQ(w.CurrentTab(), kStatsTab);
    EXPECT_EQ(SelectedRow(List(kStatsList)), 1);
    EXPECT_EQ(Bytes(), start);
}

TEST_F(EditHistoryTest, TypingEndsWhenTheFocusLeavesTheBox)
{
    const ByteVec start = OpenItem();
    Tab(kStatsTab);
    QLineEdit* price = Edit(kPrice);
    QTest::mouseClick(price, Qt::LeftButton);
    QTest::keyClick(price, Qt::Key_End);
    QTest::keyClicks(price, QStringLiteral("300"));
    EXPECT_EQ(w.Doc().History().StepCount(), 1u);
    // Into another box and back, typing nothing there.
    QTest::mouseClick(Edit(kWeight), Qt::LeftButton);
    QTest::mouseClick(price, Qt::LeftButton);
    QTest::keyClick(price, Qt::Key_End);
    QTest::keyClicks(price, QStringLiteral("1"));
    EXPECT_EQ(price->text(), QStringLiteral("1013001"));
    // The text grew from 101300 to 1013001 in a second step, so the first undo removes just the
    // last 1 and the second the 300.
    EXPECT_EQ(w.Doc().History().StepCount(), 2u);
    Press("Ctrl+Z");
    EXPECT_EQ(price->text(), QStringLiteral("101300"));
    Press("Ctrl+Z");
    EXPECT_EQ(Bytes(), start);
}

TEST_F(EditHistoryTest, SaveQuestionFollowsTheBytes)
{
    OpenItem();
    Tab(kGeneralTab);
    // Ticked and unticked: two steps, the saved bytes.
    ClickRowCheck(List(kAttributeList), 1);
    ClickRowCheck(List(kAttributeList), 1);
    EXPECT_EQ(w.Doc().History().StepCount(), 2u);
    // Two steps remain in the history, yet the flag is off because the bytes equal the saved ones.
    // The number of steps does not decide whether to ask.
    EXPECT_FALSE(w.Doc().IsModified());
    // The saved price typed back after another value, in two steps.
    Tab(kStatsTab);
    Retype(Edit(kPrice), QStringLiteral("5"));
    // Ends the typing step. Without this click 5 and then 101 would join into one step that ends
    // where it began, and that step would vanish instead of counting as two.
    QTest::mouseClick(Edit(kWeight), Qt::LeftButton);
    Retype(Edit(kPrice), QStringLiteral("101"));
    EXPECT_EQ(w.Doc().History().StepCount(), 4u);
    EXPECT_FALSE(w.Doc().IsModified());
    // Undone to between: the bytes differ, and the question comes.
    Press("Ctrl+Z");
    EXPECT_TRUE(w.Doc().IsModified());
    boxes.answers = {IDCANCEL};
    w.NewDocument();
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Save changes to item.itm?")});
    Press("Ctrl+Y");
    boxes.texts.clear();
    EXPECT_TRUE(w.NewDocument());
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_TRUE(w.Doc().GetPathName().empty());
}

TEST_F(EditHistoryTest, EditCommandsActOnTheTextOfTheFocusedBox)
{
    OpenItem();
    Tab(kStatsTab);
    QLineEdit* price = Edit(kPrice);
    QTest::mouseClick(price, Qt::LeftButton);
    QGuiApplication::clipboard()->clear();
    w.Frame().UpdateCommandUI();
    EXPECT_FALSE(w.Frame().IsCommandEnabled(ID_EDIT_COPY)) << "nothing selected";
    EXPECT_FALSE(w.Frame().IsCommandEnabled(ID_EDIT_PASTE)) << "no text to paste";
    // "01" of "101" selected by the keys.
    QTest::keyClick(price, Qt::Key_Home);
    QTest::keyClick(price, Qt::Key_Right);
    QTest::keyClick(price, Qt::Key_End, Qt::ShiftModifier);
    w.Frame().UpdateCommandUI();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Toolbutton(ID_EDIT_COPY)->isEnabled(); }, 1000));
    ClickButton(Toolbutton(ID_EDIT_COPY));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("01"));
    ClickButton(Toolbutton(ID_EDIT_CUT));
    EXPECT_EQ(price->text(), QStringLiteral("1"));
    EXPECT_EQ(static_cast<int>(w.Doc().GetHeader().price), 1);
    // Clicking a toolbar button must leave the focus in the box, or the command would no longer
    // act on its text.
    EXPECT_EQ(QApplication::focusWidget(), price);
    EXPECT_TRUE(boxes.texts.isEmpty());
    // Paste from the menu, by the mouse.
    QMenuBar* bar = w.Window()->menuBar();
    QMenu* menu = EditMenu(w.Window());
    ASSERT_NE(menu, nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                      bar->actionGeometry(menu->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }));
    QAction* paste = MenuItem(menu, ID_EDIT_PASTE);
    ASSERT_NE(paste, nullptr);
    ASSERT_TRUE(paste->isEnabled());
    // The cut left 1 with the cursor behind it, so pasting 01 gives 101 again.
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(paste).center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !menu->isVisible(); }));
    EXPECT_EQ(price->text(), QStringLiteral("101"));
    EXPECT_EQ(static_cast<int>(w.Doc().GetHeader().price), 101);
}

TEST_F(EditHistoryTest, AnAbilityWithTenThousandEffectsPastesAsOneStep)
{
    COrvandelDoc from;
    const int a = from.AddAbility();
    from.GetAbility(a) = Patterned<ItemAbility>(60);
    // The mark wraps round at 256, so effect 9999 carries 15 and neighbouring effects still carry
    // different marks.
    for (int j = 0; j < 10000; ++j)
        from.GetAbilityEffect(a, from.AddAbilityEffect(a)) =
            Patterned<ItemEffect>(static_cast<std::uint8_t>(j));
    // Fills the clipboard straight from a document that no editor has open, so the paste is the
    // first thing the window does with these records.
    RecordClipboard::PutAbility(from, a);
    const ByteVec start = OpenItem();
    Tab(kAbilitiesTab);
    FocusList(List(kAbilityList));
    Press("Ctrl+V");
    ASSERT_EQ(w.Doc().GetAbilityCount(), 3);
    ASSERT_EQ(w.Doc().GetAbilityEffectCount(2), 10000);
    EXPECT_EQ(RecordData(w.Doc().GetAbility(2)), RecordData(from.GetAbility(0)));
    EXPECT_EQ(RecordData(w.Doc().GetAbilityEffect(2, 9999)),
              RecordData(from.GetAbilityEffect(0, 9999)));
    // Shown as the current ability, its effects listed once each.
    EXPECT_EQ(SelectedRow(List(kAbilityList)), 2);
    EXPECT_EQ(List(kEffectList)->topLevelItemCount(), 10000);
    EXPECT_EQ(w.Doc().History().StepCount(), 1u);
    EXPECT_EQ(MenuText(ID_EDIT_UNDO), QStringLiteral("&Undo Paste Ability 2\tCtrl+Z"));
    // The step holds the records once: about their 480,056 bytes.
    EXPECT_LT(w.Doc().History().MemoryUsed(), 500000u);
    Press("Ctrl+Z");
    EXPECT_EQ(Bytes(), start);
    // After the undo the document no longer has these effects, so redo has to bring back the 10000
    // from what the step itself holds.
    Press("Ctrl+Y");
    EXPECT_EQ(w.Doc().GetAbilityEffectCount(2), 10000);
}
