// SPDX-License-Identifier: GPL-3.0-or-later
// The "Abilities" page on real widgets: the ability list and its current ability, the field
// stores with their conversions, the effect list and the dialogs it opens.
#include "views/CAbilityView.h"

#include "PageTestSupport.h"
#include "tests/support/MainWindowHarness.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/PageHarness.h"
#include "names/AbilityTables.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace pagetest;

namespace {

// Numeric ids of the page's controls. A control's objectName holds its id in decimal, which is how
// the tab order test turns the focused widget back into one of these numbers. Ids are unique per
// window only: 1020 is the projectile combo here but a byte edit in the dialog behind the Unknown
// button, so a lookup must start from the right window.
enum : int {
    kAbilityList = 1029,
    kNewAbility = 1011,
    kDeleteAbility = 1012,
    kUnknown = 1013,
    kAttackType = 1042,
    kTarget = 1043,
    kAmmoType = 1017,
    kProjectile = 1020,
    kQuickIcon = 1027,
    kRange = 1015,
    kSpeed = 1044,
    kThac0 = 1022,
    kDiceCount = 1045,
    kDiceSides = 1046,
    kBonus = 1030,
    kDamageType = 1024,
    kCharges = 1021,
    kForceIdentify = 1048,
    kEffectList = 1033,
    kNewEffect = 1034,
    kDeleteEffect = 1035,
    kProperties = 1036,
};

// The edits that hold a number and therefore show "0" when there is no current ability. The quick
// icon edit is left out because it holds text and is empty in that state.
constexpr int kNumberEdits[] = {kRange,     kSpeed, kThac0,      kDiceCount,
                                kDiceSides, kBonus, kDamageType, kCharges};

// Returns a copy, so a snapshot taken before an edit stays as it was and can be compared with the
// record afterwards.
ByteVec AbilityBytes(const ItemAbility& a) { return BytesOf(a); }

// Puts the page on a harness with its own document. Tests usually write records straight into the
// document, call Open so that the page fills from them, act through real input events, and then
// compare the document with what the widgets show. Records changed behind the page's back need
// another Open before the widgets show them.
class AbilitiesPageTest : public ::testing::Test {
public:
    // Creates a page over the current document and activates its window, so that focus and key
    // events reach the controls. Calling it again stands for leaving the tab and coming back: the
    // document keeps its contents while the page starts over. A failed assertion here returns from
    // Open, not from the test that called it.
    void Open()
    {
        page = dynamic_cast<CAbilityView*>(h.CreatePage());
        ASSERT_NE(page, nullptr);
        Activate(page->GetSafeHwnd());
    }
    // These shortcuts ask the harness on each call instead of keeping pointers, because a later
    // Open replaces the page and its widgets.
    COrvandelDoc& Doc() { return h.Doc(); }
    ItemAbility& Ability(int i) { return h.Doc().GetAbility(i); }
    QLineEdit* Edit(int id) { return h.Control<QLineEdit>(id); }
    QComboBox* Combo(int id) { return h.Control<QComboBox>(id); }
    QCheckBox* Check() { return h.Control<QCheckBox>(kForceIdentify); }
    ListViewWidget* Abilities() { return h.Control<ListViewWidget>(kAbilityList); }
    ListViewWidget* Effects() { return h.Control<ListViewWidget>(kEffectList); }
    QWidget* Button(int id) { return h.Control(id); }
    // Abilities whose range is 10 + i and whose effects have the type 100 * (i + 1) + j.
    void AddMarkedAbilities(int n, int effectsEach)
    {
        // The marks tell which record a row or edit really reached. With n = 2 and effectsEach = 3
        // the ranges are 10 and 11 and the effect types 100, 101, 102 and 200, 201, 202. Types
        // stay unique as long as effectsEach is at most 100. Ranges start at 10 so that they
        // differ from the 0 of a new ability.
        for (int i = 0; i < n; ++i) {
            const int a = Doc().AddAbility();
            Ability(a).range = static_cast<std::uint16_t>(10 + i);
            for (int j = 0; j < effectsEach; ++j)
                Doc().GetAbilityEffect(a, Doc().AddAbilityEffect(a)).type =
                    static_cast<std::uint16_t>(100 * (i + 1) + j);
        }
    }
    // Reads the types from the document, not from the list, so a test can check the order of the
    // records separately from the row labels, which may lag behind.
    std::vector<int> EffectTypes(int i)
    {
        std::vector<int> types;
        for (int j = 0; j < Doc().GetAbilityEffectCount(i); ++j)
            types.push_back(Doc().GetAbilityEffect(i, j).type);
        return types;
    }
    // Puts each number in place of %1 in the format: "Item Ability %1" with {0, 2} gives "Item
    // Ability 0" and "Item Ability 2". Passing the numbers explicitly lets a test expect gaps and
    // repeats.
    static QStringList Labels(const char* format, std::initializer_list<int> numbers)
    {
        QStringList texts;
        for (int n : numbers)
            texts << QString::fromLatin1(format).arg(n);
        return texts;
    }

    PageHarness h{RUNTIME_CLASS(CAbilityView)};
    // Null until Open succeeds, and replaced by each further Open.
    CAbilityView* page = nullptr;
};

// With no ability there is no record to store into, so edits, choices and the buttons that need a
// current ability must all be harmless. The closing step adds an ability to show that the page
// still works and that the modified flag does get set.
TEST_F(AbilitiesPageTest, EmptyItemShowsNothingAndStoresNothing)
{
    Open();
    EXPECT_EQ(Abilities()->topLevelItemCount(), 0);
    EXPECT_EQ(Effects()->topLevelItemCount(), 0);
    for (int id : {kAttackType, kTarget, kAmmoType, kProjectile})
        EXPECT_EQ(Combo(id)->currentIndex(), -1) << id;
    for (int id : kNumberEdits)
        EXPECT_EQ(Edit(id)->text(), QStringLiteral("0")) << id;
    EXPECT_EQ(Edit(kQuickIcon)->text(), QString());
    EXPECT_EQ(Check()->checkState(), Qt::Unchecked);
    EXPECT_EQ(page->m_nCurrentAbility, -1);

    // Must exist before the buttons are clicked: a dialog that opened unexpectedly would otherwise
    // hold the test in its modal loop instead of being counted.
    ModalCatcher catcher;
    Retype(Edit(kRange), QStringLiteral("5"));
    ChooseComboItem(Combo(kAttackType), 1);
    QTest::mouseClick(Check(), Qt::LeftButton);
    for (int id : {kDeleteAbility, kUnknown, kNewEffect, kDeleteEffect, kProperties})
        ClickButton(Button(id));
    EXPECT_EQ(catcher.opened, 0);
    EXPECT_EQ(Doc().GetAbilityCount(), 0);
    EXPECT_FALSE(Doc().IsModified());

    ClickButton(Button(kNewAbility));
    EXPECT_EQ(RowTexts(Abilities()), QStringList{QStringLiteral("Item Ability 0")});
    EXPECT_EQ(page->m_nCurrentAbility, 0);
    EXPECT_TRUE(Doc().IsModified());
}

// The three short lists come from the template, the animation list is built from the table.
TEST_F(AbilitiesPageTest, ComboBoxesHoldTheirFixedItems)
{
    Open();
    // Reads the items in list order, since the stores depend on an item's position and not just on
    // its text.
    auto items = [](QComboBox* c) {
        QStringList texts;
        for (int i = 0; i < c->count(); ++i)
            texts << c->itemText(i);
        return texts;
    };
    EXPECT_EQ(
        items(Combo(kAttackType)),
        (QStringList{QStringLiteral("Default"), QStringLiteral("Melee"), QStringLiteral("Missile"),
                     QStringLiteral("Magic"), QStringLiteral("Bow/Sling/X-bow")}));
    EXPECT_EQ(items(Combo(kTarget)),
              (QStringList{QStringLiteral("Single object"), QStringLiteral("Inventory item"),
                           QStringLiteral("Dead player"), QStringLiteral("Area"),
                           QStringLiteral("Self")}));
    EXPECT_EQ(items(Combo(kAmmoType)),
              (QStringList{QStringLiteral("Melee"), QStringLiteral("Arrow"), QStringLiteral("Bolt"),
                           QStringLiteral("Bullet")}));

    const QStringList animations = items(Combo(kProjectile));
    // One item for each value from 0 to 254. 177 of them carry the generated "Unknown Animation"
    // text, which leaves 255 - 177 = 78 with names of their own. Texts are compared exactly,
    // trailing blanks included.
    ASSERT_EQ(animations.size(), 255);
    EXPECT_EQ(animations[0], QStringLiteral("Throwing Axe melee"));
    EXPECT_EQ(animations[10], QStringLiteral("Throwing Axe "));
    EXPECT_EQ(animations[92], QStringLiteral("Ligntning Bolt "));
    EXPECT_EQ(animations[195], QStringLiteral("SPWI985"));
    EXPECT_EQ(animations[6], QStringLiteral("Unknown Animation 6"));
    EXPECT_EQ(animations[254], QStringLiteral("Unknown Animation 254"));
    EXPECT_EQ(animations.filter(QStringLiteral("Unknown Animation ")).size(), 177);
    // An item's index has to equal the stored animation value, because the page selects and stores
    // by index. A table row placed elsewhere in the list would show and save the wrong animation.
    for (const ProjectileRow& row : kProjectileRows)
        EXPECT_EQ(animations[row.value], QString::fromLatin1(row.name)) << row.value;

    Open(); // a later fill adds nothing
    EXPECT_EQ(Combo(kProjectile)->count(), 255);
}

// How stored values are shown: numbers zero-extended, target 1-based, values without an item
// leave no selection, the force-identify byte as a check state.
TEST_F(AbilitiesPageTest, FillShowsTheFirstAbilityWithItsConversions)
{
    AddMarkedAbilities(2, 2);
    // The values are written before Open, so what is checked below comes from the fill alone.
    // Target 3 selects index 2, "Dead player", while attack type 4 and ammunition type 2 are used
    // as indexes directly.
    ItemAbility& a = Ability(0);
    a.target = 3;
    // Shown as 65534, not -2: the 16-bit value is widened without its sign.
    a.thac0Modifier = 0xFFFE;
    a.damageDiceSides = 6;
    a.damageDiceCount = 2;
    a.damageBonus = 1;
    a.projectileAnimation = 10;
    a.attackType = 4;
    a.ammoType = 2;
    a.forceIdentify = 1;
    a.quickIcon.SetText("SPWI112A");
    Open();
    EXPECT_EQ(RowTexts(Abilities()), Labels("Item Ability %1", {0, 1}));
    EXPECT_EQ(SelectedRow(Abilities()), 0);
    EXPECT_EQ(RowTexts(Effects()), Labels("Target Effect %1", {0, 1}));
    EXPECT_EQ(Combo(kTarget)->currentText(), QStringLiteral("Dead player"));
    EXPECT_EQ(Combo(kAttackType)->currentText(), QStringLiteral("Bow/Sling/X-bow"));
    EXPECT_EQ(Combo(kAmmoType)->currentText(), QStringLiteral("Bolt"));
    EXPECT_EQ(Combo(kProjectile)->currentText(), QStringLiteral("Throwing Axe "));
    EXPECT_EQ(Edit(kThac0)->text(), QStringLiteral("65534"));
    EXPECT_EQ(Edit(kDiceCount)->text(), QStringLiteral("2"));
    EXPECT_EQ(Edit(kDiceSides)->text(), QStringLiteral("6"));
    EXPECT_EQ(Edit(kBonus)->text(), QStringLiteral("1"));
    EXPECT_EQ(Edit(kRange)->text(), QStringLiteral("10"));
    EXPECT_EQ(Edit(kQuickIcon)->text(), QStringLiteral("SPWI112A"));
    EXPECT_EQ(Check()->checkState(), Qt::Checked);

    struct Case {
        int target, attackType, ammoType, projectile, forceIdentify;
    };
    // The first case lies just outside each list: target 0 would be index -1, attack type 5
    // follows the last index 4, ammunition 4 follows 3 and animation 255 follows 254. The second
    // goes further out. For the check box, 2 means indeterminate, while 7 matches no state and
    // shows as unticked.
    for (const Case& c : {Case{0, 5, 4, 255, 7}, Case{6, 255, 0xFFFF, 300, 2}}) {
        a.target = static_cast<std::uint16_t>(c.target);
        a.attackType = static_cast<std::uint8_t>(c.attackType);
        a.ammoType = static_cast<std::uint16_t>(c.ammoType);
        a.projectileAnimation = static_cast<std::uint16_t>(c.projectile);
        a.forceIdentify = static_cast<std::uint8_t>(c.forceIdentify);
        Open();
        for (int id : {kTarget, kAttackType, kAmmoType, kProjectile})
            EXPECT_EQ(Combo(id)->currentIndex(), -1) << id;
        EXPECT_EQ(Check()->checkState(),
                  c.forceIdentify == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
    }
    // Filling must not write anything back, even when a stored value has no item to show it.
    EXPECT_FALSE(Doc().IsModified());
}

// Each numeric box stores the low 16 bits of what is typed into its own field, and no other
// byte of the record changes; the dice sides lie before the dice count in the record.
TEST_F(AbilitiesPageTest, EachNumberBoxStoresItsFieldAsLow16Bits)
{
    // Pairs an edit with the byte offset of its field, so the test checks the record's layout
    // without going through the field names.
    struct Case {
        int id;
        std::size_t offset;
    };
    const Case cases[] = {
        {kRange, 0x0E},     {kSpeed, 0x12}, {kThac0, 0x14},      {kDiceSides, 0x16},
        {kDiceCount, 0x18}, {kBonus, 0x1A}, {kDamageType, 0x1C}, {kCharges, 0x22},
    };
    // The second ability is a bystander: its bytes show whether a store went to the wrong record.
    AddMarkedAbilities(2, 0);
    // Distinct bytes make a store at the wrong offset visible. They also give fields values the
    // page cannot show: the target at 0x0C and 0x0D becomes 0x4D4C, which has no item, and has to
    // survive each edit below.
    for (std::size_t i = 0; i < kAbilitySize; ++i)
        RecordBytes(Ability(0))[i] = static_cast<std::uint8_t>(0x40 + i); // all different
    Ability(0).quickIcon.SetText("ICON");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Open();
        // Taken anew in each round because the fields stored in earlier rounds keep their new
        // value. Just the two bytes of the field under test are then altered, low byte first.
        ByteVec expected = AbilityBytes(Ability(0));
        expected[c.offset] = 0x70; // 70000 = 0x11170: 4464 = 0x1170
        expected[c.offset + 1] = 0x11;
        const ByteVec other = AbilityBytes(Ability(1));
        // The text arrives key by key, so the field passes through 7, 70, 700 and 7000 before
        // 70000. The last store leaves 70000 - 65536 = 4464.
        Retype(Edit(c.id), QStringLiteral("70000"));
        EXPECT_EQ(AbilityBytes(Ability(0)), expected);
        EXPECT_EQ(AbilityBytes(Ability(1)), other);
    }
}

TEST_F(AbilitiesPageTest, QuickIconIsStoredWithoutTerminatorOrPadding)
{
    // The stored side lists all eight bytes, so both the cut after the eighth character and the
    // zero fill behind a shorter name are checked.
    struct Case {
        const char* typed;
        std::vector<std::uint8_t> stored;
    };
    const Case cases[] = {
        {"SPWI112A", {'S', 'P', 'W', 'I', '1', '1', '2', 'A'}},
        {"SPWI112AB", {'S', 'P', 'W', 'I', '1', '1', '2', 'A'}}, // the ninth key is refused
        {"abc", {'a', 'b', 'c', 0, 0, 0, 0, 0}},
        {"", {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    AddMarkedAbilities(1, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // All eight bytes are occupied beforehand so that leftovers would show: storing "abc"
        // without clearing the rest would leave "abcICONS".
        Ability(0).quickIcon.SetText("OLDICONS");
        Open();
        Retype(Edit(kQuickIcon), QString::fromLatin1(c.typed));
        EXPECT_EQ(ByteVec(Ability(0).quickIcon.bytes, Ability(0).quickIcon.bytes + 8), c.stored);
    }
}

// Choosing "Self" stores index + 1 over both bytes of the field.
TEST_F(AbilitiesPageTest, ChoicesStoreTheirIndexIntoTheirField)
{
    AddMarkedAbilities(1, 0);
    // The high byte is deliberately not zero. A store that wrote just the low byte would give
    // 0x0205 after the choice below, whereas the whole field must become 5.
    Ability(0).target = 0x0203; // no item: no selection
    Open();
    EXPECT_EQ(Combo(kTarget)->currentIndex(), -1);
    ChooseComboItem(Combo(kTarget), 4);
    EXPECT_EQ(Combo(kTarget)->currentText(), QStringLiteral("Self"));
    EXPECT_EQ(RecordBytes(Ability(0))[0x0C], 5);
    EXPECT_EQ(RecordBytes(Ability(0))[0x0D], 0);

    ChooseComboItem(Combo(kAttackType), 3);
    EXPECT_EQ(Ability(0).attackType, 3);
    ChooseComboItem(Combo(kAmmoType), 1);
    EXPECT_EQ(Ability(0).ammoType, 1);
    ChooseComboItem(Combo(kProjectile), 254);
    EXPECT_EQ(Ability(0).projectileAnimation, 254);
}

// Values the page cannot show are never written back by the stores of other fields.
TEST_F(AbilitiesPageTest, UnshownValuesSurviveEditsOfOtherFields)
{
    AddMarkedAbilities(1, 0);
    // None of these three has a matching state: 300 is beyond the last animation, 7 is no check
    // state and 9 is beyond the last target. An edit reads other controls back as well, so a
    // missing selection must mean "leave the record alone"; stored as index + 1, an absent target
    // would turn 9 into 0.
    Ability(0).projectileAnimation = 300;
    Ability(0).forceIdentify = 7;
    Ability(0).target = 9;
    Open();
    EXPECT_EQ(Combo(kProjectile)->currentIndex(), -1);
    EXPECT_EQ(Check()->checkState(), Qt::Unchecked);
    Retype(Edit(kRange), QStringLiteral("25"));
    Retype(Edit(kQuickIcon), QStringLiteral("AX"));
    ChooseComboItem(Combo(kAttackType), 1);
    ChooseComboItem(Combo(kAmmoType), 2);
    EXPECT_EQ(Ability(0).range, 25);
    EXPECT_EQ(Ability(0).projectileAnimation, 300);
    EXPECT_EQ(Ability(0).forceIdentify, 7);
    EXPECT_EQ(Ability(0).target, 9);

    // Clicking the box itself is a real change, so the odd value 7 gives way to 1. The box showed
    // unticked, which is why the first click ticks it.
    QTest::mouseClick(Check(), Qt::LeftButton);
    EXPECT_EQ(Ability(0).forceIdentify, 1);
    QTest::mouseClick(Check(), Qt::LeftButton);
    EXPECT_EQ(Ability(0).forceIdentify, 0);
    QTest::mouseClick(Check(), Qt::LeftButton);
    EXPECT_EQ(Ability(0).forceIdentify, 1);
}

// A stored 2 shows the indeterminate state; the automatic check box leaves it for ticked on a
// click and from then on stores only 0 or 1.
TEST_F(AbilitiesPageTest, IndeterminateForceIdentifyBecomesTickedOnAClick)
{
    AddMarkedAbilities(1, 0);
    Ability(0).forceIdentify = 2;
    Open();
    EXPECT_EQ(Check()->checkState(), Qt::PartiallyChecked);
    QTest::mouseClick(Check(), Qt::LeftButton);
    EXPECT_EQ(Check()->checkState(), Qt::Checked);
    EXPECT_EQ(Ability(0).forceIdentify, 1);
    QTest::mouseClick(Check(), Qt::LeftButton);
    EXPECT_EQ(Check()->checkState(), Qt::Unchecked);
    EXPECT_EQ(Ability(0).forceIdentify, 0);
}

// Tab walks the template order, which is not the order on screen (the quick icon comes right
// after the target); spin buttons and labels take no focus.
TEST_F(AbilitiesPageTest, TabWalksTheTemplateOrder)
{
    // The focus is noted before each Tab, so the first entry is the list that was given the focus
    // and the last Tab's destination is not looked at. A control that wrongly takes focus shifts
    // the rest of the sequence and fails the comparison.
    const std::vector<int> order = {
        kAbilityList, kNewAbility, kDeleteAbility, kAttackType, kTarget,     kQuickIcon,
        kRange,       kAmmoType,   kSpeed,         kThac0,      kProjectile, kDiceCount,
        kDiceSides,   kBonus,      kCharges,       kEffectList, kNewEffect,  kDeleteEffect,
        kProperties,  kDamageType, kForceIdentify, kUnknown};
    Open();
    Abilities()->setFocus(Qt::TabFocusReason);
    std::vector<int> seen;
    for (std::size_t i = 0; i < order.size(); ++i) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        seen.push_back(focused->objectName().toInt());
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    EXPECT_EQ(seen, order);
}

TEST_F(AbilitiesPageTest, SpinButtonsStepWithinTheirRangeAndWrap)
{
    AddMarkedAbilities(1, 0);
    Open();
    // The up-down controls share one range, although the edits beside them accept larger numbers
    // when typed.
    for (int id : {1016, 1019, 1023, 1025, 1028, 1031, 1032}) {
        auto* spin = h.Control<UpDownButton>(id);
        ASSERT_NE(spin, nullptr) << id;
        EXPECT_EQ(spin->lower(), 0) << id;
        EXPECT_EQ(spin->upper(), 32676) << id;
    }
    auto* charges = h.Control<UpDownButton>(1032);
    // Charges start at 0, so one step down wraps to the upper limit 32676 and the next step up
    // wraps back to 0. Checking the record shows that a step is stored just like typed text.
    ClickArrow(charges, false);
    EXPECT_EQ(Ability(0).charges, 32676);
    ClickArrow(charges, true);
    EXPECT_EQ(Ability(0).charges, 0);
}

// Only a mouse click loads an ability: the keyboard moves the highlight and nothing else.
TEST_F(AbilitiesPageTest, KeyboardBrowsingLoadsNothingAndAClickLoads)
{
    AddMarkedAbilities(3, 1);
    Open();
    Abilities()->setFocus();
    // The limit of four presses leaves slack for reaching row 2 and ends the loop if the selection
    // does not move, so a failure shows up in the assertion below instead of as an endless loop.
    for (int i = 0; i < 4 && SelectedRow(Abilities()) != 2; ++i)
        QTest::keyClick(Abilities(), Qt::Key_Down);
    ASSERT_EQ(SelectedRow(Abilities()), 2);
    EXPECT_EQ(page->m_nCurrentAbility, 0);
    EXPECT_EQ(Edit(kRange)->text(), QStringLiteral("10"));
    // Highlight and current ability differ here: row 2 is selected but ability 0 is still loaded,
    // so the edit must go to ability 0.
    Retype(Edit(kSpeed), QStringLiteral("4"));
    EXPECT_EQ(Ability(0).speed, 4);
    EXPECT_EQ(Ability(2).speed, 0);

    ClickRowText(Abilities(), 2);
    EXPECT_EQ(page->m_nCurrentAbility, 2);
    EXPECT_EQ(Edit(kRange)->text(), QStringLiteral("12"));
    EXPECT_EQ(Edit(kSpeed)->text(), QStringLiteral("0"));

    ClickEmptySpace(Abilities()); // leaves no row selected: the current ability stays
    EXPECT_EQ(page->m_nCurrentAbility, 2);
    Retype(Edit(kSpeed), QStringLiteral("9"));
    EXPECT_EQ(Ability(2).speed, 9);
}

// Ability rows keep their labels until the next fill; row i is always ability i.
TEST_F(AbilitiesPageTest, AbilityRowsStayLinkedByPositionAcrossDeleteNewAndRefill)
{
    AddMarkedAbilities(3, 2);
    Open();
    // Deleting the middle ability moves the third into position 1. Its row still reads "Item
    // Ability 2", yet the record behind it is now ability 1, recognised by range 12 and effect
    // types 300 and 301.
    ClickRowText(Abilities(), 1);
    ClickButton(Button(kDeleteAbility));
    EXPECT_EQ(RowTexts(Abilities()), Labels("Item Ability %1", {0, 2}));
    EXPECT_EQ(SelectedRow(Abilities()), 0);
    EXPECT_EQ(page->m_nCurrentAbility, 0);
    ASSERT_EQ(Doc().GetAbilityCount(), 2);
    EXPECT_EQ(Ability(1).range, 12);
    EXPECT_EQ(EffectTypes(1), (std::vector<int>{300, 301}));

    ClickRowText(Abilities(), 1);
    EXPECT_EQ(Edit(kRange)->text(), QStringLiteral("12"));

    // The new label takes the number of abilities before the addition, which is 2, so two rows
    // read "Item Ability 2". Code that found an ability by its label would pick the wrong one; the
    // row position is what counts.
    ClickButton(Button(kNewAbility));
    EXPECT_EQ(RowTexts(Abilities()), Labels("Item Ability %1", {0, 2, 2}));
    EXPECT_EQ(SelectedRow(Abilities()), 2);
    EXPECT_EQ(page->m_nCurrentAbility, 2);
    // A new record is all zeros. Zero is the first item for attack type, ammunition and animation,
    // but the target counts from 1, so its combo shows no selection.
    EXPECT_EQ(Combo(kAttackType)->currentText(), QStringLiteral("Default"));
    EXPECT_EQ(Combo(kTarget)->currentIndex(), -1);
    EXPECT_EQ(Combo(kAmmoType)->currentText(), QStringLiteral("Melee"));
    EXPECT_EQ(Combo(kProjectile)->currentText(), QStringLiteral("Throwing Axe melee"));
    EXPECT_EQ(Edit(kRange)->text(), QStringLiteral("0"));
    EXPECT_EQ(Effects()->topLevelItemCount(), 0);
    EXPECT_EQ(AbilityBytes(Ability(2)), ByteVec(kAbilitySize, 0));

    Open(); // leave the tab and come back
    EXPECT_EQ(RowTexts(Abilities()), Labels("Item Ability %1", {0, 1, 2}));
    EXPECT_EQ(page->m_nCurrentAbility, 0);
}

TEST_F(AbilitiesPageTest, DeletingTheLastAbilityLeavesNoneAndStoresNothing)
{
    AddMarkedAbilities(1, 1);
    Open();
    ClickButton(Button(kDeleteAbility));
    EXPECT_EQ(Doc().GetAbilityCount(), 0);
    EXPECT_EQ(page->m_nCurrentAbility, -1);
    EXPECT_EQ(Abilities()->topLevelItemCount(), 0);
    EXPECT_EQ(Effects()->topLevelItemCount(), 0);
    // With the current ability at -1, typing has no record to go to and must not create one.
    Retype(Edit(kRange), QStringLiteral("44"));
    ModalCatcher catcher;
    ClickButton(Button(kUnknown));
    ClickButton(Button(kNewEffect));
    EXPECT_EQ(catcher.opened, 0);
    EXPECT_EQ(Doc().GetAbilityCount(), 0);
}

// Effect rows keep their labels too; Properties opens the record at the row's position.
TEST_F(AbilitiesPageTest, EffectRowsStayLinkedByPositionAcrossDeleteAndNew)
{
    // The work is done in the second ability, so a mix-up with the first would show in its effect
    // types and count.
    AddMarkedAbilities(2, 3);
    Open();
    ClickRowText(Abilities(), 1);
    ClickRowText(Effects(), 1);
    ClickButton(Button(kDeleteEffect));
    EXPECT_EQ(RowTexts(Effects()), Labels("Target Effect %1", {0, 2}));
    EXPECT_EQ(SelectedRow(Effects()), 0);
    EXPECT_EQ(EffectTypes(1), (std::vector<int>{200, 202}));
    EXPECT_EQ(EffectTypes(0), (std::vector<int>{100, 101, 102}));

    ClickRowText(Effects(), 1);
    // The handler has to be set up before the click, because the click does not return until the
    // dialog has closed. The row used is labelled "Target Effect 2" but sits at position 1, so the
    // change must land in effect 1, whose type is 202.
    WhenModalOpens([](QWidget* dialog) {
        Retype(DialogControl<QLineEdit>(dialog, 1016), QStringLiteral("66")); // probability
        PressDialogButton(dialog, IDOK);
    });
    ClickButton(Button(kProperties));
    EXPECT_EQ(Doc().GetAbilityEffect(1, 1).probability, 66);
    EXPECT_EQ(Doc().GetAbilityEffect(1, 1).type, 202);
    EXPECT_EQ(Doc().GetAbilityEffect(1, 0).probability, 0);

    // As with abilities, the label uses the count before the addition, here 2, which repeats an
    // existing label.
    ClickButton(Button(kNewEffect));
    EXPECT_EQ(RowTexts(Effects()), Labels("Target Effect %1", {0, 2, 2}));
    EXPECT_EQ(SelectedRow(Effects()), 2);
    EXPECT_EQ(Doc().GetAbilityEffectCount(1), 3);
    EXPECT_EQ(Doc().GetAbilityEffectCount(0), 3);

    ClickRowText(Abilities(), 1); // a click reloads and renumbers
    EXPECT_EQ(RowTexts(Effects()), Labels("Target Effect %1", {0, 1, 2}));
}

TEST_F(AbilitiesPageTest, DoubleClickOpensTheSelectedEffectAndCancelKeepsIt)
{
    AddMarkedAbilities(1, 2);
    Open();
    ClickRowText(Effects(), 1);
    // Cleared right before the dialog, so that the final check concerns nothing but the double
    // click and the cancelled edit.
    Doc().SetModifiedFlag(false);
    int opened = 0;
    WhenModalOpens([&opened](QWidget* dialog) {
        ++opened;
        Retype(DialogControl<QLineEdit>(dialog, 1016), QStringLiteral("55"));
        PressDialogButton(dialog, IDCANCEL);
    });
    DoubleClickRow(Effects(), 1);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(Doc().GetAbilityEffect(0, 1).probability, 0);
    EXPECT_EQ(EffectTypes(0), (std::vector<int>{100, 101}));
    EXPECT_FALSE(Doc().IsModified());
}

// The twenty bytes are shown in the dialog's order and all go back, only on OK.
TEST_F(AbilitiesPageTest, UnknownBytesGoBackOnlyOnOk)
{
    // The two arrays run in parallel: the byte at offsets[k] appears in the edit edits[k]. Entry
    // 8, for example, joins byte 0x2C with edit 1056. The ids are not in numeric order, so neither
    // array may be sorted or changed without the other.
    const std::size_t offsets[] = {0x02, 0x03, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2C, 0x2D,
                                   0x2E, 0x2F, 0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37};
    const int edits[] = {1050, 1051, 1052, 1053, 1054, 1055, 1019, 1020, 1056, 1057,
                         1058, 1059, 1060, 1061, 1062, 1063, 1064, 1065, 1066, 1067};
    AddMarkedAbilities(2, 0);
    // Gives the bytes the distinct values 30 to 49, so two swapped edits would be noticed.
    for (std::size_t k = 0; k < 20; ++k)
        RecordBytes(Ability(1))[offsets[k]] = static_cast<std::uint8_t>(30 + k);
    Open();
    ClickRowText(Abilities(), 1);
    const ByteVec before = AbilityBytes(Ability(1));
    const ByteVec first = AbilityBytes(Ability(0));

    // Cancel comes first because it must leave the record as it was; both rounds can then start
    // from the same bytes and expect the same twenty texts. After OK, 0x2C changes from 38 to 9
    // and the other bytes stay.
    for (int answer : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(answer == IDOK ? "OK" : "Cancel");
        QStringList shown;
        WhenModalOpens([&](QWidget* dialog) {
            for (int id : edits)
                shown << DialogControl<QLineEdit>(dialog, id)->text();
            Retype(DialogControl<QLineEdit>(dialog, 1056), QStringLiteral("9")); // byte 0x2C
            PressDialogButton(dialog, answer);
        });
        ClickButton(Button(kUnknown));
        QStringList expectedShown;
        for (int k = 0; k < 20; ++k)
            expectedShown << QString::number(30 + k);
        EXPECT_EQ(shown, expectedShown);
        ByteVec expected = before;
        if (answer == IDOK)
            expected[0x2C] = 9;
        EXPECT_EQ(AbilityBytes(Ability(1)), expected);
        EXPECT_EQ(AbilityBytes(Ability(0)), first);
        EXPECT_EQ(Doc().IsModified(), answer == IDOK);
    }
}

// While one numeric box is empty every exchange stops there and reports it again.
TEST_F(AbilitiesPageTest, AnEmptyNumberBoxStopsTheReadBackAtItsPlace)
{
    AddMarkedAbilities(1, 0);
    // One-digit values matter here: emptying such a box takes a single Backspace, hence one change
    // and exactly one message.
    Ability(0).charges = 3;
    Ability(0).damageType = 4;
    Open();
    // Has to be in place before the first box is emptied, since it collects the texts of the
    // message boxes that the failed read-back raises.
    MessageBoxRecorder messages;
    const QString message = QStringLiteral("Please enter an integer.");

    Retype(Edit(kCharges), QString()); // first number box in the exchange order
    EXPECT_EQ(messages.texts, QStringList{message});
    EXPECT_EQ(Ability(0).charges, 3);
    // This single key starts a read-back that stops at the empty charges box, which brings the
    // count to two. The choice that follows is stored first and then runs into the same box,
    // making three.
    Retype(Edit(kRange), QStringLiteral("8"));
    EXPECT_EQ(messages.texts.size(), 2);
    EXPECT_EQ(Ability(0).range, 10);        // not stored: the read-back never reached it
    ChooseComboItem(Combo(kAttackType), 2); // the combos come before it: still stored
    EXPECT_EQ(Ability(0).attackType, 2);
    EXPECT_EQ(messages.texts.size(), 3);
    Retype(Edit(kCharges), QStringLiteral("1"));
    EXPECT_EQ(Ability(0).charges, 1);

    messages.texts.clear();
    Retype(Edit(kDamageType), QString()); // last number box
    EXPECT_EQ(messages.texts, QStringList{message});
    // Range is read before damage type, so it is stored even though the exchange still ends at the
    // empty box. Damage type keeps its old 4.
    Retype(Edit(kRange), QStringLiteral("6"));
    EXPECT_EQ(Ability(0).range, 6);
    EXPECT_EQ(Ability(0).damageType, 4);
}

// The flag follows the bytes: a change sets it, an action that changes nothing does not.
TEST_F(AbilitiesPageTest, OnlyActionsThatChangeTheItemMarkItModified)
{
    // The actions are lambdas without captures so that they convert to a plain function pointer,
    // which is why the fixture is handed in as an argument.
    struct Case {
        const char* name;
        bool changes;
        void (*act)(AbilitiesPageTest& t);
    };
    const Case cases[] = {
        {"fill and click", false, [](AbilitiesPageTest& t) { ClickRowText(t.Abilities(), 1); }},
        {"same number", false,
         [](AbilitiesPageTest& t) { Retype(t.Edit(kSpeed), QStringLiteral("0")); }},
        {"number", true, [](AbilitiesPageTest& t) { Retype(t.Edit(kSpeed), QStringLiteral("3")); }},
        {"choice", true, [](AbilitiesPageTest& t) { ChooseComboItem(t.Combo(kTarget), 0); }},
        {"check", true, [](AbilitiesPageTest& t) { QTest::mouseClick(t.Check(), Qt::LeftButton); }},
        {"New ability", true, [](AbilitiesPageTest& t) { ClickButton(t.Button(kNewAbility)); }},
        {"Delete ability", true,
         [](AbilitiesPageTest& t) { ClickButton(t.Button(kDeleteAbility)); }},
        {"New effect", true, [](AbilitiesPageTest& t) { ClickButton(t.Button(kNewEffect)); }},
        {"Delete effect", true,
         [](AbilitiesPageTest& t) {
             // Gives the Delete button a selected row to work on.
             ClickRowText(t.Effects(), 0);
             ClickButton(t.Button(kDeleteEffect));
         }},
        {"Unknown... OK unchanged", false,
         [](AbilitiesPageTest& t) {
             WhenModalOpens([](QWidget* d) { PressDialogButton(d, IDOK); });
             ClickButton(t.Button(kUnknown));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh item. The flag is cleared after the records are added but
        // before Open, so that a fill which marked the item would fail the "no change" cases too.
        Doc().DeleteContents();
        AddMarkedAbilities(2, 1);
        Doc().SetModifiedFlag(false);
        Open();
        c.act(*this);
        EXPECT_EQ(Doc().IsModified(), c.changes);
    }
}

} // namespace

namespace {
// Writes the page with a sample item to $ORVANDEL_SCREENSHOT_DIR/page-abilities.png when asked.
TEST_F(AbilitiesPageTest, Screenshot)
{
    // Without the variable the test ends as skipped. The folder has to exist already, because
    // nothing here creates it and a failed save fails the test.
    const QByteArray dir = qgetenv("ORVANDEL_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "set ORVANDEL_SCREENSHOT_DIR to write the screenshot";
    AddMarkedAbilities(3, 2);
    ItemAbility& a = Ability(0);
    a.attackType = 1;
    a.target = 1;
    a.range = 1;
    a.speed = 5;
    a.damageDiceCount = 1;
    a.damageDiceSides = 8;
    a.damageBonus = 1;
    a.damageType = 3;
    a.charges = 0;
    a.forceIdentify = 1;
    a.projectileAnimation = 1;
    a.quickIcon.SetText("ISW1H01");
    Open();
    const QString path = QString::fromLocal8Bit(dir) + QStringLiteral("/page-abilities.png");
    EXPECT_TRUE(page->GetSafeHwnd()->grab().save(path));
}
} // namespace

namespace {
// The page inside the real main window, reached by a click on its tab.
class AbilitiesPageInMainWindowTest : public ::testing::Test {
public:
    static constexpr int kAbilitiesTab = 4;
    // Selects the tab and fetches the page again, since the earlier pointer is no longer valid
    // once the tab has been left. The document should be prepared before this call if the first
    // fill is to show it.
    void ShowPage()
    {
        ASSERT_TRUE(w.Started());
        w.SelectTab(kAbilitiesTab);
        page = dynamic_cast<CAbilityView*>(w.CurrentPage());
        ASSERT_NE(page, nullptr);
    }
    QLineEdit* Edit(int id) { return w.Control<QLineEdit>(id); }
    QComboBox* Combo(int id) { return w.Control<QComboBox>(id); }
    ListViewWidget* Abilities() { return w.Control<ListViewWidget>(kAbilityList); }
    ListViewWidget* Effects() { return w.Control<ListViewWidget>(kEffectList); }
    QWidget* Button(int id) { return w.Control(id); }
    MainWindowHarness w;
    CAbilityView* page = nullptr;
};

TEST_F(AbilitiesPageInMainWindowTest, TabShowsTheFirstAbility)
{
    const int a = w.Doc().AddAbility();
    w.Doc().GetAbility(a).target = 3;
    w.Doc().GetAbility(a).thac0Modifier = 0xFFFE;
    w.Doc().AddAbilityEffect(a);
    w.Doc().AddAbility();
    ShowPage();
    EXPECT_EQ(RowTexts(Abilities()),
              (QStringList{QStringLiteral("Item Ability 0"), QStringLiteral("Item Ability 1")}));
    EXPECT_EQ(page->m_nCurrentAbility, 0);
    EXPECT_EQ(Combo(kTarget)->currentText(), QStringLiteral("Dead player"));
    EXPECT_EQ(Edit(kThac0)->text(), QStringLiteral("65534"));
    EXPECT_EQ(RowTexts(Effects()), QStringList{QStringLiteral("Target Effect 0")});
}

// Leaving the tab destroys the page and its current ability; coming back starts afresh.
TEST_F(AbilitiesPageInMainWindowTest, LeavingTheTabAndReturningRenumbersAndStartsAtTheFirst)
{
    // Ranges 10, 11 and 12 identify the abilities whatever their labels say.
    for (int i = 0; i < 3; ++i)
        w.Doc().GetAbility(w.Doc().AddAbility()).range = static_cast<std::uint16_t>(10 + i);
    ShowPage();
    ClickRowText(Abilities(), 1);
    ClickButton(Button(kDeleteAbility));
    ClickButton(Button(kNewAbility));
    EXPECT_EQ(RowTexts(Abilities()),
              (QStringList{QStringLiteral("Item Ability 0"), QStringLiteral("Item Ability 2"),
                           QStringLiteral("Item Ability 2")}));
    EXPECT_EQ(page->m_nCurrentAbility, 2);
    // From here until ShowPage returns, page still points to the destroyed view and must not be
    // used.
    w.SelectTab(0);
    ShowPage();
    EXPECT_EQ(RowTexts(Abilities()),
              (QStringList{QStringLiteral("Item Ability 0"), QStringLiteral("Item Ability 1"),
                           QStringLiteral("Item Ability 2")}));
    EXPECT_EQ(page->m_nCurrentAbility, 0);
    EXPECT_EQ(Edit(kRange)->text(), QStringLiteral("10"));
}

// Open and New while the page is on screen refill that same page: the new item's first ability
// becomes current with its effects, the animation items are not added twice, and an item
// without abilities leaves none current.
TEST_F(AbilitiesPageInMainWindowTest, OpenAndNewRefillThePageOnScreen)
{
    // The starting item has more abilities and effects than the file opened later, and its second
    // ability is made current, so rows or a position left over from it would be visible.
    for (int i = 0; i < 2; ++i) {
        const int a = w.Doc().AddAbility();
        for (int j = 0; j < 3; ++j)
            w.Doc().AddAbilityEffect(a);
    }
    ShowPage();
    // Kept to compare addresses later: the same pointer shows that the page was refilled and not
    // replaced.
    CAbilityView* shown = page;
    ClickRowText(Abilities(), 1);
    ASSERT_EQ(page->m_nCurrentAbility, 1);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString in = dir.filePath(QStringLiteral("one.itm"));
    ItemHeader h = NewHeader();
    h.abilityCount = 1;
    // The file holds the header, one ability and then the effects, which therefore start at 114 +
    // 56 = 170. The ability's first effect index stays 0.
    h.effectOffset = 114 + kAbilitySize;
    ItemAbility a{};
    a.range = 33;
    a.target = 2;
    a.projectileAnimation = 10;
    a.effectCount = 2;
    ByteVec file = BytesOf(h);
    file.insert(file.end(), RecordBytes(a), RecordBytes(a) + kAbilitySize);
    // Appends the two effects as zero bytes. Their number has to match the ability's effectCount.
    file.resize(file.size() + 2 * kEffectSize, 0);
    WriteFile(in.toStdString(), file);
    ASSERT_TRUE(w.OpenFile(in));
    ASSERT_EQ(w.CurrentPage(), shown);
    EXPECT_EQ(RowTexts(Abilities()), QStringList{QStringLiteral("Item Ability 0")});
    EXPECT_EQ(SelectedRow(Abilities()), 0);
    EXPECT_EQ(page->m_nCurrentAbility, 0);
    EXPECT_EQ(Edit(kRange)->text(), QStringLiteral("33"));
    EXPECT_EQ(Combo(kTarget)->currentText(), QStringLiteral("Inventory item"));
    EXPECT_EQ(Combo(kProjectile)->count(), 255);
    EXPECT_EQ(Combo(kProjectile)->currentText(), QStringLiteral("Throwing Axe "));
    EXPECT_EQ(RowTexts(Effects()),
              (QStringList{QStringLiteral("Target Effect 0"), QStringLiteral("Target Effect 1")}));
    EXPECT_FALSE(w.Doc().IsModified());

    ASSERT_TRUE(w.NewDocument());
    ASSERT_EQ(w.CurrentPage(), shown);
    EXPECT_EQ(Abilities()->topLevelItemCount(), 0);
    EXPECT_EQ(Effects()->topLevelItemCount(), 0);
    EXPECT_EQ(page->m_nCurrentAbility, -1);
    EXPECT_EQ(Combo(kProjectile)->count(), 255);
    // The box accepts the text, but without a current ability it goes nowhere, so the new document
    // stays unmodified.
    Retype(Edit(kRange), QStringLiteral("5"));
    ModalCatcher catcher;
    ClickButton(Button(kNewEffect));
    ClickButton(Button(kUnknown));
    EXPECT_EQ(catcher.opened, 0);
    EXPECT_EQ(w.Doc().GetAbilityCount(), 0);
    EXPECT_FALSE(w.Doc().IsModified());
}

// A save after a run of edits writes exactly the item those edits describe.
TEST_F(AbilitiesPageInMainWindowTest, SaveAfterEditsWritesTheExpectedFile)
{
    ShowPage();
    ClickButton(Button(kNewAbility));
    ChooseComboItem(Combo(kTarget), 4);
    Retype(Edit(kDiceCount), QStringLiteral("2"));
    Retype(Edit(kDiceSides), QStringLiteral("6"));
    Retype(Edit(kQuickIcon), QStringLiteral("SPWI"));
    ClickButton(Button(kNewEffect));
    ClickButton(Button(kNewEffect));
    // The new ability becomes the current one, so the charges, the effect and the unknown byte
    // that follow belong to the second record.
    ClickButton(Button(kNewAbility));
    Retype(Edit(kCharges), QStringLiteral("70000"));
    ClickButton(Button(kNewEffect));
    WhenModalOpens([](QWidget* d) {
        Retype(DialogControl<QLineEdit>(d, 1051), QStringLiteral("200")); // byte 0x03
        PressDialogButton(d, IDOK);
    });
    ClickButton(Button(kUnknown));
    // Goes back to the first ability and removes one of its two effects after the second ability
    // already has its own, so the saved effect indexes must reflect the removal.
    ClickRowText(Abilities(), 0);
    ClickRowText(Effects(), 0);
    ClickButton(Button(kDeleteEffect));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("edited.itm"));
    ASSERT_TRUE(w.SaveAs(path));

    // The expected file is built from records written out by hand, independently of the document,
    // so an error in either the page or the writer shows up.
    ItemHeader header = NewHeader();
    header.abilityCount = 2;
    // Two abilities follow the header, so the effects begin at 114 + 112 = 226.
    header.effectOffset = 114 + 2 * 56;
    ItemAbility first{};
    first.target = 5;
    first.damageDiceCount = 2;
    first.damageDiceSides = 6;
    first.quickIcon.SetText("SPWI");
    first.effectCount = 1;
    first.firstEffectIndex = 0;
    ItemAbility second{};
    second.charges = 4464;
    second.unknown02[1] = 200;
    second.effectCount = 1;
    // The abilities' effects lie one after another: the first ability keeps one effect at index 0,
    // so the second one's begins at 1.
    second.firstEffectIndex = 1;
    ByteVec file = BytesOf(header);
    for (const ItemAbility* a : {&first, &second})
        file.insert(file.end(), RecordBytes(*a), RecordBytes(*a) + kAbilitySize);
    // Both remaining effects were created by the button and not edited, so they are expected to be
    // all zeros.
    file.resize(file.size() + 2 * kEffectSize, 0);
    EXPECT_EQ(ReadFile(path.toStdString()), file);
}

} // namespace
