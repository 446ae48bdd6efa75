// Undo and redo on the real main window, and effects and abilities through the clipboard, driven
// by real keys and clicks; every state compared by the bytes a save writes.
#include "support/MainWindowHarness.h"
#include "support/MessageBoxRecorder.h"
#include "views/PageTestSupport.h"

#include "framework/CToolBar.h"
#include "framework/core/CArchive.h"
#include "framework/core/CMemFile.h"
#include "views/CAbilityView.h"
#include "views/RecordClipboard.h"

#include <QCheckBox>
#include <QClipboard>
#include <QKeySequence>
#include <QMimeData>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>
#include <random>

using namespace pagetest;

namespace {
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
    kTimeLength = 1012,
};

template <typename Record>
Record Marked(std::uint8_t seed)
{
    Record r{};
    std::uint8_t* p = RecordBytes(r);
    for (std::size_t i = 0; i < sizeof(Record); ++i)
        p[i] = static_cast<std::uint8_t>(seed * 31 + i * 7 + 1);
    return r;
}

ByteVec Serialized(COrvandelDoc& doc)
{
    CMemFile file;
    CArchive ar(file, CArchive::store);
    doc.Serialize(ar);
    ar.Flush();
    return file.Data();
}

// Writes an item with equipped effects and abilities (each with effects) whose bytes are all
// marked, and returns its bytes.
ByteVec WriteItem(const QString& path, std::uint8_t seed, int equipped, std::vector<int> effects)
{
    COrvandelDoc doc;
    doc.GetHeader().price = 100 + seed;
    doc.GetHeader().weight = 3;
    for (int j = 0; j < equipped; ++j)
        *&doc.GetEquippedEffect(doc.AddEquippedEffect()) =
            Marked<ItemEffect>(static_cast<std::uint8_t>(seed + j));
    for (std::size_t i = 0; i < effects.size(); ++i) {
        const int a = doc.AddAbility();
        doc.GetAbility(a) = Marked<ItemAbility>(static_cast<std::uint8_t>(seed + 20 + a));
        for (int j = 0; j < effects[i]; ++j)
            doc.GetAbilityEffect(a, doc.AddAbilityEffect(a)) =
                Marked<ItemEffect>(static_cast<std::uint8_t>(seed + 40 + 5 * a + j));
    }
    EXPECT_TRUE(doc.OnSaveDocument(QFile::encodeName(path).toStdString()));
    return Serialized(doc);
}

class EditHistoryTest : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(w.Started());
        ASSERT_TRUE(dir.isValid());
    }
    QString File(const char* name) { return dir.filePath(QString::fromLatin1(name)); }
    // Opens an item of two equipped effects and two abilities with 2 and 1 effects.
    ByteVec OpenItem(const char* name = "item.itm", std::uint8_t seed = 1)
    {
        const QString path = File(name);
        const ByteVec bytes = WriteItem(path, seed, 2, {2, 1});
        EXPECT_TRUE(w.OpenFile(path));
        return bytes;
    }
    ByteVec Bytes() { return Serialized(w.Doc()); }
    void Tab(int tab)
    {
        if (w.CurrentTab() != tab)
            w.SelectTab(tab);
    }
    // Keys as the user presses them, to whatever has the focus.
    void Press(const char* keys)
    {
        QWidget* target = QApplication::focusWidget();
        if (target == nullptr)
            target = w.Window();
        QTest::keySequence(target, QKeySequence(QString::fromLatin1(keys)));
    }
    QString MenuText(int id)
    {
        w.Frame().UpdateCommandUI();
        return w.Action(id)->text();
    }
    QLineEdit* Edit(int id) { return w.Control<QLineEdit>(id); }
    ListViewWidget* List(int id) { return w.Control<ListViewWidget>(id); }
    QWidget* Toolbutton(int id)
    {
        auto* bar = qobject_cast<QToolBar*>(w.Frame().m_wndToolBar.GetSafeHwnd());
        return bar->findChild<QWidget*>(QString::number(id));
    }

    MainWindowHarness w;
    QTemporaryDir dir;
    // Answers every question with "No" (the first answer it has none for).
    MessageBoxRecorder boxes;
};

struct StepCase {
    const char* kind;
    int tab;
    std::function<void(EditHistoryTest&)> act;
};
} // namespace

TEST_F(EditHistoryTest, EveryKindOfStepUndoesAndRedoesByItsKeys)
{
    const StepCase cases[] = {
        {"Typing", kStatsTab, [](EditHistoryTest& t) { Retype(t.Edit(kPrice), QStringLiteral("4321")); }},
        {"Check", kGeneralTab, [](EditHistoryTest& t) { ClickRowCheck(t.List(kAttributeList), 2); }},
        {"Choice", kGeneralTab, [](EditHistoryTest& t) { ClickRowText(t.List(kTypeList), 5); }},
        {"Choice", kAbilitiesTab,
         [](EditHistoryTest& t) { ChooseComboItem(t.w.Control<QComboBox>(kAttackType), 2); }},
        {"Check", kAbilitiesTab, [](EditHistoryTest& t) { ClickButton(t.w.Control(kForceIdentify)); }},
        {"Typing", kAbilitiesTab, [](EditHistoryTest& t) { Retype(t.Edit(kRange), QStringLiteral("88")); }},
        {"New Effect", kStatsTab, [](EditHistoryTest& t) { ClickButton(t.w.Control(kStatsNew)); }},
        {"Delete Effect", kStatsTab,
         [](EditHistoryTest& t) {
             ClickRowText(t.List(kStatsList), 0);
             ClickButton(t.w.Control(kStatsDelete));
         }},
        {"New Ability", kAbilitiesTab, [](EditHistoryTest& t) { ClickButton(t.w.Control(kNewAbility)); }},
        {"Delete Ability", kAbilitiesTab,
         [](EditHistoryTest& t) { ClickButton(t.w.Control(kDeleteAbility)); }},
        {"New Effect", kAbilitiesTab, [](EditHistoryTest& t) { ClickButton(t.w.Control(kNewEffect)); }},
        {"Delete Effect", kAbilitiesTab,
         [](EditHistoryTest& t) {
             ClickRowText(t.List(kEffectList), 1);
             ClickButton(t.w.Control(kDeleteEffect));
         }},
        {"Effect Properties", kStatsTab,
         [](EditHistoryTest& t) {
             ClickRowText(t.List(kStatsList), 1);
             WhenModalOpens([](QWidget* d) {
                 Retype(DialogControl<QLineEdit>(d, kTimeLength), QStringLiteral("7"));
                 // The nested dialog's change belongs to the same step.
                 WhenModalOpens([](QWidget* u) {
                     Retype(DialogControl<QLineEdit>(u, 1058), QStringLiteral("250"));
                     PressDialogButton(u, IDOK);
                 });
                 ClickButton(DialogControl<QPushButton>(d, kEffectUnknown));
                 PressDialogButton(d, IDOK);
             });
             ClickButton(t.w.Control(kStatsProperties));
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
        SCOPED_TRACE(testing::Message() << c.kind << " on tab " << c.tab);
        const ByteVec before = OpenItem();
        Tab(c.tab);
        ASSERT_EQ(Bytes(), before);
        EXPECT_FALSE(w.Frame().IsCommandEnabled(ID_EDIT_UNDO));
        EXPECT_EQ(MenuText(ID_EDIT_UNDO), QStringLiteral("&Undo\tCtrl+Z"));
        c.act(*this);
        // Without a window manager the main window takes the activation back by hand.
        Activate(w.Window());
        const ByteVec after = Bytes();
        ASSERT_NE(after, before);
        EXPECT_EQ(w.Doc().History().StepCount(), 1u);
        EXPECT_EQ(MenuText(ID_EDIT_UNDO), QStringLiteral("&Undo %1\tCtrl+Z").arg(QLatin1String(c.kind)));
        EXPECT_FALSE(w.Frame().IsCommandEnabled(ID_EDIT_REDO));

        Press("Ctrl+Z");
        EXPECT_EQ(Bytes(), before);
        EXPECT_FALSE(w.Doc().IsModified());
        EXPECT_EQ(w.CurrentTab(), c.tab);
        EXPECT_EQ(MenuText(ID_EDIT_REDO), QStringLiteral("&Redo %1\tCtrl+Y").arg(QLatin1String(c.kind)));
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

TEST_F(EditHistoryTest, CharactersTypedIntoOneBoxAreOneStep)
{
    const ByteVec start = OpenItem();
    Tab(kStatsTab);
    QLineEdit* price = Edit(kPrice);
    price->setFocus();
    QTest::keyClick(price, Qt::Key_End);
    QTest::keyClicks(price, QStringLiteral("987"));
    ASSERT_EQ(price->text(), QStringLiteral("101987"));
    const ByteVec typed = Bytes();
    EXPECT_EQ(w.Doc().History().StepCount(), 1u);

    // Another box, and back: two more steps.
    Retype(Edit(kWeight), QStringLiteral("55"));
    price->setFocus();
    QTest::keyClick(price, Qt::Key_Backspace);
    EXPECT_EQ(w.Doc().History().StepCount(), 3u);

    // Ctrl+Z in a box undoes the item, not the box's own text.
    Press("Ctrl+Z");
    EXPECT_EQ(price->text(), QStringLiteral("101987"));
    Press("Ctrl+Z");
    EXPECT_EQ(Edit(kWeight)->text(), QStringLiteral("3"));
    EXPECT_EQ(Bytes(), typed);
    Press("Ctrl+Z");
    EXPECT_EQ(price->text(), QStringLiteral("101"));
    EXPECT_EQ(Bytes(), start);
    EXPECT_FALSE(w.Frame().IsCommandEnabled(ID_EDIT_UNDO));

    // Copy and paste in a box stay the box's own.
    price->selectAll();
    Press("Ctrl+C");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("101"));
    EXPECT_FALSE(w.Frame().IsCommandEnabled(ID_EDIT_COPY));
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
    Press("Ctrl+S");
    EXPECT_FALSE(w.Doc().IsModified());
    ClickRowCheck(List(kAttributeList), 2);
    Press("Ctrl+Z");
    EXPECT_FALSE(w.Doc().IsModified());
    Press("Ctrl+Z");
    EXPECT_TRUE(w.Doc().IsModified());
    boxes.answers = {IDCANCEL};
    w.NewDocument();
    EXPECT_TRUE(w.IsCurrentFile(File("item.itm"))) << "cancelled";
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Save changes to item.itm?")});
    Press("Ctrl+Y");
    EXPECT_TRUE(w.NewDocument());
    EXPECT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(w.Doc().GetPathName().empty());
    EXPECT_FALSE(w.Frame().IsCommandEnabled(ID_EDIT_UNDO)) << "New clears the history";
}

TEST_F(EditHistoryTest, UndoKeepsTheCurrentAbilityAndEffectRow)
{
    const QString path = File("three.itm");
    WriteItem(path, 3, 0, {1, 3, 2});
    ASSERT_TRUE(w.OpenFile(path));
    Tab(kAbilitiesTab);
    ClickRowText(List(kAbilityList), 1);
    ClickRowText(List(kEffectList), 2);
    Retype(Edit(kRange), QStringLiteral("12"));
    ClickRowText(List(kEffectList), 1);
    Press("Ctrl+Z");
    auto* page = dynamic_cast<CAbilityView*>(w.CurrentPage());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->m_nCurrentAbility, 1);
    EXPECT_EQ(SelectedRow(List(kAbilityList)), 1);
    EXPECT_EQ(SelectedRow(List(kEffectList)), 1);
    EXPECT_EQ(List(kEffectList)->topLevelItemCount(), 3);
    EXPECT_EQ(Edit(kRange)->text(),
              QString::number(w.Doc().GetAbility(1).range.get()));

    // Undoing the new ability that was current falls back to the first.
    ClickButton(w.Control(kNewAbility));
    EXPECT_EQ(page->m_nCurrentAbility, 3);
    Press("Ctrl+Z");
    EXPECT_EQ(page->m_nCurrentAbility, 0);
    EXPECT_EQ(List(kAbilityList)->topLevelItemCount(), 3);
    EXPECT_EQ(List(kEffectList)->topLevelItemCount(), 1);
}
