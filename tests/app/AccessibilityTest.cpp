// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader announces: every control of every page and dialog by a name of its own,
// the toolbar buttons by their tooltips, the unknown bytes by their offsets.
#include "support/MainWindowHarness.h"
#include "support/ModalDriver.h"

#include "app/CAboutBox.h"
#include "dialogs/CAbilityUnknownsDlg.h"
#include "dialogs/CEffectPropertiesDlg.h"
#include "dialogs/CEffectUnknownsDlg.h"
#include "dialogs/CHeaderUnknownsDlg.h"
#include "framework/CToolBar.h"
#include "framework/widgets/UpDownButton.h"
#include "item/ItemRecords.h"
#include "res/CommandIds.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

namespace {

// Checks the names that Qt's accessibility layer gives to the controls of the pages, the dialogs
// and the toolbar. Page tests start a main window, select a tab and walk the current page's
// control map. Dialog tests register a callback before the modal call, since that call blocks; the
// callback checks the open dialog, closes it and sets a flag that proves it ran. Most expectations
// are tables keyed by control id. The row-event test also needs a live accessibility bridge and
// counts events through file-level variables. A widget without an interface yields an empty name
// here.
QString AccessibleName(QWidget* w)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    return iface != nullptr ? iface->text(QAccessible::Name) : QString();
}

// Every control of window that takes the focus has a name, without mnemonic or tab
// characters, that no other control of the window has.
void ExpectDistinctNames(CWnd& window, const char* what)
{
    // Maps each name to the id of the first control found with it.
    std::map<QString, int> owners;
    for (const auto& [id, ctrl] : window.Controls()) {
        QWidget* w = ctrl->GetSafeHwnd();
        // The controls a reader reaches: the focus stops and the up-downs beside them.
        if (w == nullptr ||
            (w->focusPolicy() == Qt::NoFocus && qobject_cast<UpDownButton*>(w) == nullptr))
            continue;
        const QString name = AccessibleName(w);
        // Adds the control's id and name to a failure reported below, in this pass of the loop.
        SCOPED_TRACE(testing::Message()
                     << what << ", control " << id << " \"" << name.toStdString() << "\"");
        // Trimming makes a name of nothing but spaces count as empty.
        EXPECT_FALSE(name.trimmed().isEmpty());
        EXPECT_FALSE(name.contains(u'\t'));
        EXPECT_FALSE(name.contains(u'&'));
        // emplace leaves an existing entry alone, so on a duplicate the iterator points at the
        // earlier owner and the message can give both ids.
        auto [it, fresh] = owners.emplace(name, id);
        EXPECT_TRUE(fresh) << "also the name of control " << it->second;
    }
}

// Runs dlg modally and checks it from inside its loop.
template <typename Dlg>
void CheckDialog(Dlg& dlg, const char* what, const std::function<void(QWidget*)>& more = {})
{
    // Without this flag, a dialog that never opened would pass, because none of the checks would
    // have run.
    bool ran = false;
    // The callback must be registered before DoModal, which does not return until the dialog
    // closes. Capturing by reference works because these locals live until then.
    WhenModalOpens([&](QWidget* d) {
        ran = true;
        ExpectDistinctNames(dlg, what);
        // Calling an empty std::function throws, so the default argument has to be tested for.
        if (more)
            more(d);
        // Ends the modal loop; otherwise DoModal would keep waiting. A failed ASSERT inside more
        // leaves just that callback, so this line is still reached.
        static_cast<QDialog*>(d)->reject();
    });
    dlg.DoModal();
    EXPECT_TRUE(ran) << what;
}

} // namespace

TEST(Accessibility, EveryControlOfEveryPageHasANameOfItsOwn)
{
    MainWindowHarness h;
    ASSERT_TRUE(h.Started());
    // A new document has no abilities, so the effect added next goes to index 0, the ability made
    // here. The additions give the lists on the last two pages rows to show.
    h.Doc().AddAbility();
    h.Doc().AddAbilityEffect(0);
    h.Doc().AddEquippedEffect();
    const char* tabs[] = {"General", "Graphics", "Restrictions", "Statistics/Effects", "Abilities"};
    // The tab number is also the index into tabs, so the captions must stay in tab order.
    for (int tab = 0; tab < 5; ++tab) {
        h.SelectTab(tab);
        ASSERT_EQ(h.CurrentTab(), tab);
        // An ASSERT, because the next line dereferences the page.
        ASSERT_NE(h.CurrentPage(), nullptr);
        ExpectDistinctNames(*h.CurrentPage(), tabs[tab]);
    }
}

// With a game, the pages gain pictures of the icons: each is announced by a name of its own,
// as are the page's controls beside them.
TEST(Accessibility, ThePicturesAGameAddsHaveNamesOfTheirOwn)
{
    // Declared before the main window and so destroyed after it: the folder exists for as long as
    // the window may use it.
    QTemporaryDir game;
    ASSERT_TRUE(game.isValid());
    // A string table, even an empty one, makes the folder a game: the pages show their
    // additions, with nothing to show in them.
    QFile(game.filePath(QStringLiteral("dialog.tlk"))).open(QIODevice::WriteOnly);
    // The temporary QFile above was closed at the end of its statement, so the empty table is on
    // disk before the window starts.
    MainWindowHarness h({QStringLiteral("--game"), game.path()});
    ASSERT_TRUE(h.Started());
    h.Doc().AddAbility();
    const struct {
        int tab;
        const char* what;
        QStringList pictures;
    } cases[] = {
        {1,
         "Graphics",
         {QStringLiteral("Inventory icon"), QStringLiteral("Ground icon"),
          QStringLiteral("Description icon")}},
        {4, "Abilities", {QStringLiteral("Quick icon picture")}},
    };
    for (const auto& c : cases) {
        h.SelectTab(c.tab);
        ASSERT_EQ(h.CurrentTab(), c.tab);
        ExpectDistinctNames(*h.CurrentPage(), c.what);
        // What the page has beyond its controls, the labels and group boxes that only show
        // text aside.
        std::set<QWidget*> controls;
        // Collects the widgets that belong to numbered controls, so that what remains on the form
        // is what the game added.
        for (const auto& [id, ctrl] : h.CurrentPage()->Controls())
            controls.insert(ctrl->GetSafeHwnd());
        QStringList added;
        // Direct children only, so the inner parts of a list or combo box are not mistaken for
        // added pictures.
        for (QWidget* w :
             h.CurrentPage()->GetFormWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (controls.count(w) == 1 || qobject_cast<QLabel*>(w) != nullptr ||
                qobject_cast<QGroupBox*>(w) != nullptr)
                continue;
            // An addition without a name is still recorded, as an empty string, and makes the
            // comparison with the expected list fail.
            added << AccessibleName(w);
            // Compares the picture just added with each control; the earlier check covered the
            // controls among themselves.
            for (QWidget* control : controls) {
                if (control != nullptr) {
                    EXPECT_NE(AccessibleName(control), added.back()) << c.what;
                }
            }
        }
        // Both lists are sorted, so the order in which the form created its pictures does not
        // matter.
        added.sort();
        QStringList expected = c.pictures;
        expected.sort();
        EXPECT_EQ(added, expected) << c.what;
    }
}

TEST(Accessibility, EveryControlOfEveryDialogHasANameOfItsOwn)
{
    // Declared outside the blocks because the dialog keeps a pointer to it, so it has to outlive
    // the dialog.
    ItemEffect effect{};
    {
        // The block destroys each dialog before the next one is made.
        CAboutBox dlg;
        CheckDialog(dlg, "About");
    }
    {
        CEffectPropertiesDlg dlg;
        dlg.m_pEffect = &effect;
        CheckDialog(dlg, "Effect Properties");
    }
    {
        CHeaderUnknownsDlg dlg;
        CheckDialog(dlg, "Item Header Unknowns");
    }
    {
        CAbilityUnknownsDlg dlg;
        CheckDialog(dlg, "Ability Unknowns");
    }
    {
        CEffectUnknownsDlg dlg;
        CheckDialog(dlg, "Effect Unknowns");
    }
}

TEST(Accessibility, AlignmentListsAreNamedByTheirLabel)
{
    MainWindowHarness h;
    ASSERT_TRUE(h.Started());
    h.SelectTab(2);
    // Ids repeat between pages: 1038 is the price box on the Statistics/Effects page. Tab 2
    // therefore has to be selected before these lookups.
    QWidget* lawChaos = h.Control(1032);
    QWidget* goodEvil = h.Control(1038);
    ASSERT_NE(lawChaos, nullptr);
    ASSERT_NE(goodEvil, nullptr);
    EXPECT_TRUE(AccessibleName(lawChaos).startsWith(QStringLiteral("Alignment")))
        << AccessibleName(lawChaos).toStdString();
    EXPECT_TRUE(AccessibleName(goodEvil).startsWith(QStringLiteral("Alignment")))
        << AccessibleName(goodEvil).toStdString();
    // The shared prefix alone would let both lists read the same, so they must also differ.
    EXPECT_NE(AccessibleName(lawChaos), AccessibleName(goodEvil));
}

TEST(Accessibility, ToolBarButtonsAreNamedByTheirTooltips)
{
    MainWindowHarness h;
    ASSERT_TRUE(h.Started());
    // The cast gives null if the window is not a QToolBar, and the ASSERT below stops the test
    // before it is used.
    auto* bar = qobject_cast<QToolBar*>(h.Frame().m_wndToolBar.GetSafeHwnd());
    ASSERT_NE(bar, nullptr);
    struct Case {
        int id;
        const char* name;
    } cases[] = {{ID_FILE_NEW, "New"},     {ID_FILE_OPEN, "Open"}, {ID_FILE_SAVE, "Save"},
                 {ID_EDIT_CUT, "Cut"},     {ID_EDIT_COPY, "Copy"}, {ID_EDIT_PASTE, "Paste"},
                 {ID_FILE_PRINT, "Print"}, {ID_APP_ABOUT, "About"}};
    for (const Case& c : cases) {
        // A button's object name is its command id in decimal, which is what findChild searches
        // for.
        QWidget* button = bar->findChild<QWidget*>(QString::number(c.id));
        ASSERT_NE(button, nullptr) << c.id;
        EXPECT_EQ(AccessibleName(button), QString::fromLatin1(c.name)) << c.id;
    }
}

TEST(Accessibility, UnknownBytesAreNamedByTheirOffsets)
{
    struct Binding {
        int edit;
        const char* name;
    };
    // The names follow from the offset and length columns of template 138: 60h with length 4h
    // gives 60h to 63h for 1013 to 1016.
    const Binding header[] = {{1010, "Offset 19h"}, {1011, "Offset 1Ah"}, {1012, "Offset 1Bh"},
                              {1013, "Offset 60h"}, {1014, "Offset 61h"}, {1015, "Offset 62h"},
                              {1016, "Offset 63h"}, {1017, "Offset 6Eh"}, {1018, "Offset 6Fh"}};
    // The twelve bytes from 2Ch run over two lines of boxes, and the second line has no label of
    // its own. Its first box, 1062, must still be announced as 32h, which is 2Ch plus 6.
    const Binding ability[] = {
        {1050, "Offset 2h"},  {1051, "Offset 3h"},  {1052, "Offset 24h"}, {1053, "Offset 25h"},
        {1054, "Offset 26h"}, {1055, "Offset 27h"}, {1019, "Offset 28h"}, {1020, "Offset 29h"},
        {1056, "Offset 2Ch"}, {1057, "Offset 2Dh"}, {1058, "Offset 2Eh"}, {1059, "Offset 2Fh"},
        {1060, "Offset 30h"}, {1061, "Offset 31h"}, {1062, "Offset 32h"}, {1063, "Offset 33h"},
        {1064, "Offset 34h"}, {1065, "Offset 35h"}, {1066, "Offset 36h"}, {1067, "Offset 37h"}};
    const Binding effect[] = {{1058, "Offset 3h"},  {1059, "Offset Dh"},  {1062, "Offset 2Ch"},
                              {1063, "Offset 2Dh"}, {1064, "Offset 2Eh"}, {1065, "Offset 2Fh"}};
    // Builds the extra check for CheckDialog. The returned lambda copies the span, not the
    // bindings, so the array must live until the dialog has closed; the arrays above last for the
    // whole test.
    auto expectNames = [](std::span<const Binding> bindings) {
        return [bindings](QWidget* d) {
            for (const Binding& b : bindings) {
                QWidget* edit = d->findChild<QWidget*>(QString::number(b.edit));
                // In a lambda, ASSERT leaves the lambda and not the test, so the rest of this
                // dialog's boxes go unchecked but the dialog is still closed.
                ASSERT_NE(edit, nullptr) << b.edit;
                EXPECT_EQ(AccessibleName(edit), QString::fromLatin1(b.name)) << b.edit;
            }
        };
    };
    {
        CHeaderUnknownsDlg dlg;
        CheckDialog(dlg, "Item Header Unknowns", expectNames(header));
    }
    {
        CAbilityUnknownsDlg dlg;
        CheckDialog(dlg, "Ability Unknowns", expectNames(ability));
    }
    {
        CEffectUnknownsDlg dlg;
        CheckDialog(dlg, "Effect Unknowns", expectNames(effect));
    }
}

namespace {
// Kept at file level because installUpdateHandler takes a plain function pointer, which cannot
// capture a test's locals.
int rowEvents = 0;
// Set only while events are being counted.
const QObject* watchedList = nullptr;

// Counts table-model events from the watched list and ignores other objects and event types. It
// does not pass events on to the handler it replaces, so that one has to be put back afterwards.
void countRowEvents(QAccessibleEvent* event)
{
    if (event->object() == watchedList && event->type() == QAccessible::TableModelChanged)
        ++rowEvents;
}
} // namespace

// With a screen reader listening, a list filled row by row is announced once, not once per row
// (which made the Abilities tab of a large item take minutes to open). Needs an accessibility
// bus: tests/app/WithAccessibilityBus.sh provides one; elsewhere the test is skipped.
TEST(Accessibility, AListFilledRowByRowIsAnnouncedOnce)
{
    // The bridge comes up once the accessibility bus has answered.
    QElapsedTimer waited;
    // The wait lasts up to about five seconds and is left out on the offscreen platform. qWait
    // processes events between looks, so an answer from the bus can arrive.
    waited.start();
    while (!QAccessible::isActive() && QGuiApplication::platformName() != u"offscreen" &&
           waited.elapsed() < 5000)
        QTest::qWait(50);
    if (!QAccessible::isActive()) {
        // An unset variable reads as 0 and leads to a skip. With the value 1, a missing bridge is
        // a failure, so a run meant to have a bus cannot pass by skipping.
        if (qEnvironmentVariableIntValue("ORVANDEL_EXPECT_ACCESSIBILITY") == 1)
            FAIL() << "accessibility did not become active";
        GTEST_SKIP() << "no accessibility bridge on this platform";
    }
    MainWindowHarness h;
    ASSERT_TRUE(h.Started());
    // Large enough to make the outcome plain: one event per row would give about 3000, against a
    // limit of 3.
    constexpr int kAbilities = 3000;
    for (int i = 0; i < kAbilities; ++i)
        h.Doc().AddAbility();
    h.SelectTab(4);
    QWidget* list = h.Control(1029);
    ASSERT_NE(list, nullptr);
    // Installed after the tab was first opened, so that filling is not counted. The call returns
    // the previous handler, which is kept for restoring.
    QAccessible::UpdateHandler before = QAccessible::installUpdateHandler(&countRowEvents);
    watchedList = list;
    rowEvents = 0;
    // Refilled as after File New or Open, on the page that exists now.
    h.CurrentPage()->OnInitialUpdate();
    // Gives events that are sent from the event loop time to reach the counter.
    QTest::qWait(50);
    // Restored before the results are examined, so later tests do not run with the counting
    // handler.
    QAccessible::installUpdateHandler(before);
    watchedList = nullptr;
    // Confirms that the rows are really there; a list left unfilled would also cause few events.
    EXPECT_EQ(static_cast<QTreeWidget*>(list)->topLevelItemCount(), kAbilities);
    // The lower bound matters as much as the upper one: silencing the events altogether would
    // leave a reader unaware of the new rows.
    EXPECT_GE(rowEvents, 1) << "the filled list is announced";
    EXPECT_LE(rowEvents, 3) << "one event per row";
}

namespace {
// One expected pair of control id and announced name. The text is read as Latin-1.
struct SpokenName {
    int id;
    const char* name;
};

// The name in the accessibility tree, as a screen reader asks for it.
QString TreeName(QWidget* w)
{
    // A missing interface gives an empty string, which matches none of the expected names.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    return iface != nullptr ? iface->text(QAccessible::Name) : QString();
}

// Every box, list and combo of window is in expected, and the tree gives it that name.
void ExpectTreeNames(CWnd& window, const char* what, std::span<const SpokenName> expected)
{
    // A working copy from which each match is erased. What remains at the end was expected but not
    // found, so the check works in both directions.
    std::map<int, QString> names;
    for (const SpokenName& e : expected)
        names[e.id] = QString::fromLatin1(e.name);
    for (const auto& [id, ctrl] : window.Controls()) {
        QWidget* w = ctrl->GetSafeHwnd();
        // Buttons and up-downs are passed over here, so the tables need no rows for them.
        if (w == nullptr ||
            (qobject_cast<QLineEdit*>(w) == nullptr && qobject_cast<QComboBox*>(w) == nullptr &&
             qobject_cast<QPlainTextEdit*>(w) == nullptr &&
             qobject_cast<QTreeWidget*>(w) == nullptr))
            continue;
        auto it = names.find(id);
        // The message has the form of a table row, such as {1005, "Attributes"}, ready to be added
        // to the expected names.
        EXPECT_NE(it, names.end())
            << what << ": {" << id << ", \"" << TreeName(w).toStdString() << "\"},";
        if (it != names.end()) {
            EXPECT_EQ(TreeName(w), it->second) << what << ", control " << id;
            names.erase(it);
        }
    }
    // Reports the entries whose control is gone or is no longer a box, list or combo.
    for (const auto& [id, name] : names)
        ADD_FAILURE() << what << ": no box " << id << " for \"" << name.toStdString() << "\"";
}
} // namespace

TEST(Accessibility, TheTreeNamesEveryBoxAndComboOfEveryPage)
{
    MainWindowHarness h;
    ASSERT_TRUE(h.Started());
    h.Doc().AddAbility();
    // Each page needs its own table because ids repeat: 1025 is the unidentified name text here
    // and an icon file on the Graphics page.
    const SpokenName general[] = {
        {1005, "Attributes"},
        {1006, "Identified description number"},
        {1007, "Identified name text"},
        {1008, "Identified description text"},
        {1010, "Identified name number"},
        {1019, "Unidentified description text"},
        {1020, "Unidentified description number"},
        {1024, "Unidentified name number"},
        {1025, "Unidentified name text"},
        {1026, "Type"},
    };
    // The three icon boxes would all read "Icon file", so the bracketed part keeps them distinct.
    const SpokenName graphics[] = {
        {1025, "Icon file (Ground graphic)"},
        {1027, "Icon file (Inventory graphic)"},
        {1029, "Icon file (Description graphic)"},
        {1030, "Type"},
    };
    const SpokenName restrictions[] = {
        {1017, "DEX"},
        {1019, "CON"},
        {1030, "Race"},
        {1031, "Class"},
        {1032, "Alignment law-chaos"},
        {1033, "STR"},
        {1034, "INT"},
        {1035, "WIS"},
        {1036, "STR bonus"},
        {1037, "CHA"},
        {1038, "Alignment good-evil"},
    };
    // A box is named by its label without the colon, as "Price:" becomes "Price". The list 1028
    // has no label and takes the caption of the group box around it.
    const SpokenName stats[] = {
        {1013, "Lore to id"}, {1028, "Effects when equipped by character"},
        {1038, "Price"},      {1039, "Max. quantity"},
        {1040, "Weight"},     {1041, "Item file"},
    };
    // The damage boxes have the spoken names from template 134, since "d" and "+" would say
    // little. The lists 1029 and 1033 are named by their group boxes.
    const SpokenName abilities[] = {
        {1015, "Range"},
        {1017, "Ammo type"},
        {1020, "Animation"},
        {1021, "Charges"},
        {1022, "THAC0 modifier"},
        {1024, "Damage type"},
        {1027, "Quick icon"},
        {1029, "Abilities"},
        {1030, "Damage bonus"},
        {1033, "Effects on target when ability above used"},
        {1042, "Attack type"},
        {1043, "Target"},
        {1044, "Speed"},
        {1045, "Damage dice count"},
        {1046, "Damage dice sides"},
    };
    // Indexed by tab number below, so the rows must stay in tab order. The spans refer to the
    // arrays above and do not copy them.
    const struct {
        const char* what;
        std::span<const SpokenName> names;
    } pages[] = {{"General", general},
                 {"Graphics", graphics},
                 {"Restrictions", restrictions},
                 {"Statistics/Effects", stats},
                 {"Abilities", abilities}};
    for (int tab = 0; tab < 5; ++tab) {
        h.SelectTab(tab);
        ASSERT_EQ(h.CurrentTab(), tab);
        ExpectTreeNames(*h.CurrentPage(), pages[tab].what, pages[tab].names);
    }
}

TEST(Accessibility, TheTreeNamesEveryBoxAndComboOfEveryDialog)
{
    ItemEffect effect{};
    const SpokenName about[] = {
        {1010, "About Orvandel"},
    };
    // The saving throw list 1047 appears beside the boxes because it is a tree widget, one of the
    // kinds that ExpectTreeNames examines.
    const SpokenName properties[] = {
        {1010, "Parameter 1"}, {1011, "Parameter 2"}, {1012, "Time length"}, {1013, "Type"},
        {1014, "Target"},      {1015, "Time mode"},   {1016, "Probability"}, {1018, "File"},
        {1022, "Save bonus"},  {1024, "Dice count"},  {1026, "Dice sides"},  {1047, "Saving throw"},
    };
    const SpokenName headerUnknowns[] = {
        {1010, "Offset 19h"}, {1011, "Offset 1Ah"}, {1012, "Offset 1Bh"},
        {1013, "Offset 60h"}, {1014, "Offset 61h"}, {1015, "Offset 62h"},
        {1016, "Offset 63h"}, {1017, "Offset 6Eh"}, {1018, "Offset 6Fh"},
    };
    const SpokenName abilityUnknowns[] = {
        {1019, "Offset 28h"}, {1020, "Offset 29h"}, {1050, "Offset 2h"},  {1051, "Offset 3h"},
        {1052, "Offset 24h"}, {1053, "Offset 25h"}, {1054, "Offset 26h"}, {1055, "Offset 27h"},
        {1056, "Offset 2Ch"}, {1057, "Offset 2Dh"}, {1058, "Offset 2Eh"}, {1059, "Offset 2Fh"},
        {1060, "Offset 30h"}, {1061, "Offset 31h"}, {1062, "Offset 32h"}, {1063, "Offset 33h"},
        {1064, "Offset 34h"}, {1065, "Offset 35h"}, {1066, "Offset 36h"}, {1067, "Offset 37h"},
    };
    const SpokenName effectUnknowns[] = {
        {1058, "Offset 3h"},  {1059, "Offset Dh"},  {1062, "Offset 2Ch"},
        {1063, "Offset 2Dh"}, {1064, "Offset 2Eh"}, {1065, "Offset 2Fh"},
    };
    // Takes the base class, so one lambda serves all five dialogs. It closes the dialog after the
    // checks, for otherwise DoModal would not return.
    auto check = [](CDialog& dlg, const char* what, std::span<const SpokenName> names) {
        bool ran = false;
        WhenModalOpens([&](QWidget* d) {
            ran = true;
            ExpectTreeNames(dlg, what, names);
            static_cast<QDialog*>(d)->reject();
        });
        dlg.DoModal();
        EXPECT_TRUE(ran) << what;
    };
    {
        CAboutBox dlg;
        check(dlg, "About", about);
    }
    {
        CEffectPropertiesDlg dlg;
        dlg.m_pEffect = &effect;
        check(dlg, "Effect Properties", properties);
    }
    {
        CHeaderUnknownsDlg dlg;
        check(dlg, "Item Header Unknowns", headerUnknowns);
    }
    {
        CAbilityUnknownsDlg dlg;
        check(dlg, "Ability Unknowns", abilityUnknowns);
    }
    {
        CEffectUnknownsDlg dlg;
        check(dlg, "Effect Unknowns", effectUnknowns);
    }
}

// A drop-down list is announced by its label, its choice being its value; with no choice it
// still has its name (a new effect's target is 0, which no row stands for).
TEST(Accessibility, ACombosNameIsItsLabelAndItsValueTheChoice)
{
    ItemEffect effect{};
    // Gives the type list a choice. The other fields stay 0, which is a row of the time mode list
    // but not of the target list, so both cases are covered.
    effect.type.set(12);
    CEffectPropertiesDlg dlg;
    dlg.m_pEffect = &effect;
    bool ran = false;
    WhenModalOpens([&](QWidget* d) {
        ran = true;
        const struct {
            int id;
            const char* name;
            bool chosen;
        } combos[] = {{1013, "Type", true}, {1014, "Target", false}, {1015, "Time mode", true}};
        for (const auto& c : combos) {
            auto* combo = d->findChild<QComboBox*>(QString::number(c.id));
            ASSERT_NE(combo, nullptr) << c.id;
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(combo);
            ASSERT_NE(iface, nullptr);
            EXPECT_EQ(iface->role(), QAccessible::ComboBox);
            EXPECT_EQ(iface->text(QAccessible::Name), QString::fromLatin1(c.name)) << c.id;
            // A combo without a choice has index -1, so the comparison is false for the target
            // list, as its row in the table expects.
            EXPECT_EQ(combo->currentIndex() >= 0, c.chosen) << c.id;
            EXPECT_EQ(iface->text(QAccessible::Value), combo->currentText()) << c.id;
            // The value must be empty exactly when nothing is chosen; the label must not stand in
            // for it.
            EXPECT_EQ(iface->text(QAccessible::Value).isEmpty(), !c.chosen) << c.id;
            // The bus hands a reader the shown choice as the box's text.
            QAccessibleTextInterface* text = iface->textInterface();
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->text(0, text->characterCount()), combo->currentText()) << c.id;
            // The open list is its child, as readers expect of a combo box.
            ASSERT_EQ(iface->childCount(), 1);
            // The child must be the combo's own view, and looking that child up again must give
            // index 0, so that a reader can go down and back up.
            EXPECT_EQ(iface->child(0)->object(), combo->view());
            EXPECT_EQ(iface->indexOfChild(iface->child(0)), 0);
        }
        static_cast<QDialog*>(d)->reject();
    });
    dlg.DoModal();
    EXPECT_TRUE(ran);
}

// The attribute rows that all read "Unknown" are told apart by their bit.
TEST(Accessibility, AttributeRowsThatReadAlikeAreNamedByTheirBit)
{
    MainWindowHarness h;
    ASSERT_TRUE(h.Started());
    QWidget* list = h.Control(1005);
    ASSERT_NE(list, nullptr);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(list);
    ASSERT_NE(iface, nullptr);
    QAccessibleTableInterface* table = iface->tableInterface();
    ASSERT_NE(table, nullptr);
    // The row number equals the bit number. Only the rows reading "Unknown" get the suffix; texts
    // that are already distinct stay as they are.
    const char* expected[] = {"Unknown (bit 0)",        "Two-Handed", "Droppable",
                              "Unknown (bit 3)",        "Cursed",     "Unknown (bit 5)",
                              "Magical/Indestructible", "Bow"};
    // Stops here on a different count, since the loop asks for cells in rows 0 to 7.
    ASSERT_EQ(table->rowCount(), 8);
    for (int row = 0; row < 8; ++row) {
        QAccessibleInterface* cell = table->cellAt(row, 0);
        ASSERT_NE(cell, nullptr) << row;
        EXPECT_EQ(cell->text(QAccessible::Name), QString::fromLatin1(expected[row])) << row;
    }
    // On screen they still read "Unknown".
    EXPECT_EQ(static_cast<QTreeWidget*>(list)->topLevelItem(3)->text(0), QStringLiteral("Unknown"));
}

// The Game Folder dialog (Qt's own file dialog) names its drop-down lists by their labels,
// the file-type list too, which has no type to show when choosing a folder.
TEST(Accessibility, TheGameFolderDialogsListsHaveTheirNames)
{
    MainWindowHarness h;
    ASSERT_TRUE(h.Started());
    QStringList names;
    bool ran = false;
    WhenModalOpens([&](QWidget* d) {
        ran = true;
        for (QComboBox* combo : d->findChildren<QComboBox*>()) {
            // Editable combos are left out, so the expected string covers pure drop-down lists.
            if (combo->isEditable())
                continue;
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(combo);
            ASSERT_NE(iface, nullptr);
            // Pairs the object name with the announced name, so a mismatch shows which list it
            // concerns.
            names << combo->objectName() + u'=' + iface->text(QAccessible::Name);
        }
        d->close();
    });
    ASSERT_TRUE(h.TriggerCommand(ID_FILE_GAME_FOLDER));
    // Checked after the command returns: with no dialog there would be no names to compare.
    ASSERT_TRUE(ran);
    names.sort();
    // The object names fileTypeCombo and lookInCombo belong to Qt's own file dialog, so a change
    // inside Qt can alter this string without any change to the program.
    EXPECT_EQ(names.join(u',').toStdString(),
              "choice=Game,fileTypeCombo=Files of type,lookInCombo=Look in");
}

// Qt's print dialog, opened by Print Setup, names its drop-down lists by their labels too.
TEST(Accessibility, ThePrintDialogsListsHaveTheirNames)
{
    MainWindowHarness h;
    ASSERT_TRUE(h.Started());
    QStringList names;
    bool ran = false;
    WhenModalOpens([&](QWidget* d) {
        ran = true;
        for (QComboBox* combo : d->findChildren<QComboBox*>()) {
            // findChildren also returns hidden widgets, and a list that is not on show is not
            // announced, so those are skipped.
            if (combo->isEditable() || !combo->isVisible())
                continue;
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(combo);
            ASSERT_NE(iface, nullptr);
            names << combo->objectName() + u'=' + iface->text(QAccessible::Name);
        }
        static_cast<QDialog*>(d)->reject();
    });
    ASSERT_TRUE(h.TriggerCommand(ID_FILE_PRINT_SETUP));
    ASSERT_TRUE(ran);
    names.sort();
    // The printer list is expected to be the one drop-down list visible when the dialog opens, so
    // another one appearing makes this fail.
    EXPECT_EQ(names.join(u',').toStdString(), "printers=Name");
}
