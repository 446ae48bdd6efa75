// SPDX-License-Identifier: GPL-3.0-or-later
// "Effect Properties" run modally on effect records: what it shows, what OK stores for each
// control, the values it must not damage, validation, "Unknown..." and a null record.
#include "dialogs/CEffectPropertiesDlg.h"
#include "item/ItemRecords.h"
#include "support/MessageBoxRecorder.h"

#include "DialogDriver.h"
#include "framework/widgets/UpDownButton.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

using namespace dlgtest;

namespace {

// Drives the modal dialog with key and mouse events sent to its controls, then compares the record
// with an expected one. Edit points a fresh dialog at the caller's record and hands RunModal a
// callback that types, clicks and closes the dialog while it is open. The helpers address controls
// by numeric id. SameBytes judges the whole record and Hex prints it on failure. Most cases build
// the expected record from the same start value as the input and change just the fields that OK
// should touch, so a stray write elsewhere fails as well.
constexpr int kSavingThrowRows = 6;

// The dialog gets a pointer to the caller's record, not a copy, so a driver that captures the
// record can look at it while the dialog is still open. A new dialog for each call keeps edits
// from one case out of the next.
int Edit(ItemEffect& effect, std::function<void(QWidget*)> driver)
{
    CEffectPropertiesDlg dlg;
    dlg.m_pEffect = &effect;
    return RunModal(dlg, std::move(driver));
}

// Compares the raw bytes, not field by field, so it also covers the unknown bytes and whatever
// follows the file name's first NUL.
bool SameBytes(const ItemEffect& a, const ItemEffect& b)
{
    return std::memcmp(&a, &b, sizeof(ItemEffect)) == 0;
}

// Byte n starts at column 3n of the result, because each byte takes two digits and a blank. The
// byte at 0x2C (44) is thus found at column 132.
std::string Hex(const ItemEffect& e)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string s;
    for (std::size_t i = 0; i < sizeof e; ++i) {
        std::uint8_t b = RecordBytes(e)[i];
        // The high half goes first, so 0xC1 prints as "C1".
        s += digits[b >> 4];
        s += digits[b & 15];
        s += ' ';
    }
    return s;
}

QTreeWidget* SavingThrowList(QWidget* d) { return Ctl<QTreeWidget>(d, 1047); }

// Element i is row i from the top. A partially checked box would count as not checked.
std::vector<bool> Checks(QTreeWidget* list)
{
    std::vector<bool> checks;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        checks.push_back(list->topLevelItem(i)->checkState(0) == Qt::Checked);
    return checks;
}

// A mouse click in the row's check box (scrolled into view first, the list is three rows high).
void ClickCheckBox(QTreeWidget* list, int row)
{
    QTreeWidgetItem* item = list->topLevelItem(row);
    // The scroll must come before visualItemRect, which gives the row's place at the current
    // scroll position. For a row still out of view the click would land outside the viewport.
    list->scrollToItem(item);
    QStyleOptionViewItem opt;
    opt.initFrom(list);
    opt.rect = list->visualItemRect(item);
    // The style leaves room for a check box only when this feature is set. The resulting rectangle
    // is in viewport coordinates, as opt.rect is, which is why the click goes to the viewport and
    // not to the list.
    opt.features = QStyleOptionViewItem::HasCheckIndicator;
    QRect box = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, list);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box.center());
}

// A click on the row's text selects it; the space bar then toggles its check box.
void SpaceCheckBox(QTreeWidget* list, int row)
{
    QTreeWidgetItem* item = list->topLevelItem(row);
    list->scrollToItem(item);
    QRect r = list->visualItemRect(item);
    // Four pixels in from the right edge is well away from the check box. A click on the box
    // itself would toggle it, and the space bar would then toggle it back.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(r.right() - 4, r.center().y()));
    QTest::keyClick(list, Qt::Key_Space);
}

TEST(EffectPropertiesDlg, AllZeroRecordOpensAsDescribedAndOkWritesBackZeros)
{
    ItemEffect effect{};
    int rc = Edit(effect, [](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Effect Properties"));
        EXPECT_EQ(FocusedId(), QStringLiteral("1"));

        auto* type = Ctl<QComboBox>(d, 1013);
        // The indexes run from 0 to 254 and equal the type value, so a type above 254 has no item
        // to show.
        ASSERT_EQ(type->count(), 255);
        // The blank at the end belongs to the item text. The comparison is exact, so it must stay
        // in the expected string.
        EXPECT_EQ(type->currentText(), QStringLiteral("AC (Bonus AC vs. weapon type) "));
        EXPECT_EQ(type->itemText(61), QStringLiteral("(none) "));
        EXPECT_EQ(type->itemText(152), QStringLiteral("PLAYMOVIE (Show movie) "));
        EXPECT_EQ(type->itemText(153), QStringLiteral("SANCTUARY (Sanctuary)"));
        for (int i = 154; i <= 254; ++i)
            EXPECT_EQ(type->itemText(i), QStringLiteral("Unknown Effect %1").arg(i));
        auto* target = Ctl<QComboBox>(d, 1014);
        EXPECT_EQ(target->count(), 5);
        // Target items stand for 1 to 5, with value n at index n - 1. The zero in this record
        // therefore selects nothing, unlike type and time mode, where 0 is the first item.
        EXPECT_EQ(target->currentIndex(), -1);
        auto* timeMode = Ctl<QComboBox>(d, 1015);
        EXPECT_EQ(timeMode->count(), 5);
        EXPECT_EQ(timeMode->currentText(), QStringLiteral("Duration (Rounds = Time Length / 60)"));

        // These are the seven number edits. The file name edit, 1018, is checked apart because
        // eight zero bytes show as empty text and not as "0".
        for (int id : {1010, 1011, 1012, 1016, 1024, 1026, 1022})
            EXPECT_EQ(Ctl<QLineEdit>(d, id)->text(), QStringLiteral("0")) << id;
        EXPECT_EQ(Ctl<QLineEdit>(d, 1018)->text(), QString());

        QTreeWidget* list = SavingThrowList(d);
        const QStringList rows = {
            QStringLiteral("None"),           QStringLiteral("Spells"),
            QStringLiteral("Breath Weapon"),  QStringLiteral("Death/Poison"),
            QStringLiteral("Rod/Staff/Wand"), QStringLiteral("Petrification/Polymorph")};
        ASSERT_EQ(list->topLevelItemCount(), kSavingThrowRows);
        for (int i = 0; i < kSavingThrowRows; ++i)
            EXPECT_EQ(list->topLevelItem(i)->text(0), rows[i]);
        // "None" is checked here because the whole saving throw value is zero.
        EXPECT_EQ(Checks(list), (std::vector<bool>{true, false, false, false, false, false}));

        for (int id : {1009, 1017, 1025, 1028, 1023}) {
            auto* spin = Ctl<UpDownButton>(d, id);
            ASSERT_NE(spin, nullptr) << id;
            EXPECT_EQ(spin->lower(), 0) << id;
            EXPECT_EQ(spin->upper(), 32676) << id;
        }
        Click(d, IDOK);
    });
    EXPECT_EQ(rc, IDOK);
    // The target combo had no selection when OK was clicked, so this also shows that a missing
    // selection is not stored as some index.
    EXPECT_TRUE(SameBytes(effect, ItemEffect{})) << Hex(effect);
}

// The three combo boxes: what a stored value shows, an optional choice made with the arrow
// keys on the closed box, and what OK stores. A value without an item shows no selection and
// is kept unless the user chooses (a target of 0 thus stays 0).
enum class Field { Type, Target, TimeMode };
// When keySteps is 0, storedAfter equals stored. Otherwise it is the value of the item the key
// presses reach, which for the target is one more than its index.
struct ChoiceCase {
    Field field;
    int stored;
    int shownIndex;
    const char* shownText; // nullptr: not checked
    int keySteps;          // > 0: Down presses, < 0: Up presses
    int storedAfter;
};

// Used for the input and for the expected record alike, so both go through the same narrowing:
// type keeps 16 bits, which lets 0xFFFF through, while target and time mode keep 8.
void SetField(ItemEffect& e, Field f, int v)
{
    switch (f) {
    case Field::Type:
        e.type = static_cast<std::uint16_t>(v);
        break;
    case Field::Target:
        e.target = static_cast<std::uint8_t>(v);
        break;
    case Field::TimeMode:
        e.timeMode = static_cast<std::uint8_t>(v);
        break;
    }
}

int ComboOf(Field f) { return f == Field::Type ? 1013 : f == Field::Target ? 1014 : 1015; }

TEST(EffectPropertiesDlg, CombosShowTheStoredValueAndStoreTheChoice)
{
    // Target 3 opens at index 2; two Up presses reach index 0, which is stored as 1. Time mode has
    // no such shift: 0 and two Down presses give index 2 and a stored 2.
    const ChoiceCase cases[] = {
        {Field::Type, 153, 153, "SANCTUARY (Sanctuary)", 0, 153},
        {Field::Type, 154, 154, "Unknown Effect 154", 0, 154},
        {Field::Type, 254, 254, "Unknown Effect 254", 0, 254},
        {Field::Type, 60, 60, "CASTINGFAILURE (Spell failure) ", 1, 61},
        {Field::Type, 255, -1, nullptr, 0, 255},
        {Field::Type, 0xFFFF, -1, nullptr, 0, 0xFFFF},
        {Field::Target, 3, 2, "Party", 0, 3},
        {Field::Target, 3, 2, "Party", -2, 1},
        {Field::Target, 5, 4, "Global target excluding party", 0, 5},
        {Field::Target, 0, -1, nullptr, 0, 0},
        {Field::Target, 9, -1, nullptr, 0, 9},
        {Field::TimeMode, 4, 4, "Delay (Rounds = Time Length / 60)", 0, 4},
        {Field::TimeMode, 0, 0, nullptr, 2, 2},
        {Field::TimeMode, 200, -1, nullptr, 0, 200},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "combo " << ComboOf(c.field) << " stored " << c.stored
                                        << " steps " << c.keySteps);
        ItemEffect effect{};
        SetField(effect, c.field, c.stored);
        int rc = Edit(effect, [&](QWidget* d) {
            auto* combo = Ctl<QComboBox>(d, ComboOf(c.field));
            EXPECT_EQ(combo->currentIndex(), c.shownIndex);
            if (c.shownText != nullptr) {
                EXPECT_EQ(combo->currentText(), QString::fromLatin1(c.shownText));
            }
            // The sign picks the key and the size gives the number of presses. With 0 steps the
            // combo is never touched, which is the case that must keep a value without an item.
            for (int i = 0; i < std::abs(c.keySteps); ++i)
                QTest::keyClick(combo, c.keySteps > 0 ? Qt::Key_Down : Qt::Key_Up);
            Click(d, IDOK);
        });
        ASSERT_EQ(rc, IDOK);
        ItemEffect expected{};
        SetField(expected, c.field, c.storedAfter);
        EXPECT_TRUE(SameBytes(effect, expected)) << Hex(effect);
    }
}

// The six rows: what opening checks, the rows the user toggles, what OK stores. Bits no row
// stands for (above 16) are carried; "None" checked clears only the bits the rows stand for.
struct SavingThrowCase {
    // Row r from 1 to 5 stands for the bit 1 << (r - 1), and row 0 is "None". A stored 5 is 1 + 4
    // and so checks rows 1 and 3.
    std::uint32_t stored;
    std::vector<bool> shown;
    // Each listed row is flipped from its state on opening, so {0} means checking "None" in one
    // case and unchecking it in another.
    std::vector<int> toggled;
    bool bySpace;
    std::uint32_t storedAfter;
};

TEST(EffectPropertiesDlg, SavingThrowRowsAndTheNoneRule)
{
    // From 31, flipping rows 2 and 4 takes away 2 and 8 and leaves 21. In 0x01000305 the rows
    // cover just the 5, so checking "None" leaves 0x01000300. With 0x80000000 no row is checked,
    // not even "None", because the value is not zero.
    const SavingThrowCase cases[] = {
        {5, {false, true, false, true, false, false}, {}, false, 5},
        {0, {true, false, false, false, false, false}, {1}, false, 0}, // "None" wins
        {0, {true, false, false, false, false, false}, {0}, false, 0}, // nothing checked
        {0, {true, false, false, false, false, false}, {0, 1, 2, 3, 4, 5}, false, 31},
        {0, {true, false, false, false, false, false}, {0, 5}, true, 16},
        {31, {false, true, true, true, true, true}, {2, 4}, false, 21},
        {0x01000305, {false, true, false, true, false, false}, {}, false, 0x01000305},
        {0x01000305, {false, true, false, true, false, false}, {0}, false, 0x01000300},
        {0x80000000, {false, false, false, false, false, false}, {2}, true, 0x80000002},
    };
    for (const SavingThrowCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored 0x" << std::hex << c.stored);
        ItemEffect effect{};
        effect.savingThrow = c.stored;
        int rc = Edit(effect, [&](QWidget* d) {
            QTreeWidget* list = SavingThrowList(d);
            EXPECT_EQ(Checks(list), c.shown);
            for (int row : c.toggled) {
                // The state is read before the click so that a click that missed the box fails
                // here, and does not pass for a mistake in what OK stores.
                bool was = list->topLevelItem(row)->checkState(0) == Qt::Checked;
                if (c.bySpace)
                    SpaceCheckBox(list, row);
                else
                    ClickCheckBox(list, row);
                EXPECT_NE(list->topLevelItem(row)->checkState(0) == Qt::Checked, was) << row;
            }
            Click(d, IDOK);
        });
        ASSERT_EQ(rc, IDOK);
        ItemEffect expected{};
        expected.savingThrow = c.storedAfter;
        EXPECT_TRUE(SameBytes(effect, expected)) << Hex(effect);
    }
}

struct ResourceCase {
    // Eight letters fill the array with no NUL after them, so it must be handled as bytes and not
    // as a C string. Shorter initializers leave the remaining elements zero.
    const char stored[8];
    const char* shown;
    const char* typed; // nullptr: left alone
    const char written[8];
};

TEST(EffectPropertiesDlg, FileNameIsWrittenAsEightClearedBytesThenTheTextAsTyped)
{
    // In the third case the text ends at the first NUL, so "XY" is shown and the two Q bytes are
    // not. Emptying the edit must clear those as well. The last two cases show a ten-letter name
    // cut to eight and letter case kept.
    const ResourceCase cases[] = {
        {{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'},
         "ABCDEFGH",
         nullptr,
         {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'}},
        {{'S', 'P', 'W', 'I', '1', '0', '2', 0}, "SPWI102", "ab", {'a', 'b'}},
        {{'X', 'Y', 0, 'Q', 'Q', 0, 0, 0}, "XY", "", {}},
        {{}, "", "abcdefghij", {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}},
        {{'x', 0}, "x", "mIxEd", {'m', 'I', 'x', 'E', 'd'}},
    };
    for (const ResourceCase& c : cases) {
        SCOPED_TRACE(c.shown);
        ItemEffect effect{};
        // Raw bytes are copied in because the cases need contents a text cannot express, such as
        // letters after a NUL.
        std::memcpy(effect.resource.bytes, c.stored, 8);
        int rc = Edit(effect, [&](QWidget* d) {
            auto* file = Ctl<QLineEdit>(d, 1018);
            EXPECT_EQ(file->text(), QString::fromLatin1(c.shown));
            if (c.typed != nullptr) {
                TypeInto(file, QString::fromLatin1(c.typed));
                // The limit has to hold in the edit itself, before OK, so the user sees the same
                // name that will be stored.
                EXPECT_LE(file->text().size(), 8);
            }
            Click(d, IDOK);
        });
        ASSERT_EQ(rc, IDOK);
        ItemEffect expected{};
        std::memcpy(expected.resource.bytes, c.written, 8);
        EXPECT_TRUE(SameBytes(effect, expected)) << Hex(effect);
    }
}

// A number typed into one edit and the field OK stores: 16-bit probability keeps the low 16
// bits, the 32-bit fields keep the value; the digits-only edits drop a typed minus sign.
struct NumberCase {
    int edit;
    const char* typed;
    const char* shownAfterTyping;
    // Returning long long lets one table hold unsigned 16-bit and signed 32-bit fields, and keeps
    // a probability of 65535 distinct from -1.
    std::function<long long(const ItemEffect&)> field;
    long long stored;
};

TEST(EffectPropertiesDlg, TypedNumbersAreStoredInTheFieldsWidth)
{
    // 70000 - 65536 = 4464 is what remains of 70000 in 16 bits. The two parameter edits, 1010 and
    // 1011, accept a minus sign, down to the smallest int.
    const NumberCase cases[] = {
        {1016, "70000", "70000", [](const ItemEffect& e) { return e.probability.get(); }, 4464},
        {1016, "65535", "65535", [](const ItemEffect& e) { return e.probability.get(); }, 65535},
        {1012, "70000", "70000", [](const ItemEffect& e) { return e.timeLength.get(); }, 70000},
        {1024, "70000", "70000", [](const ItemEffect& e) { return e.diceCount.get(); }, 70000},
        {1026, "70000", "70000", [](const ItemEffect& e) { return e.diceSides.get(); }, 70000},
        {1022, "70000", "70000", [](const ItemEffect& e) { return e.saveBonus.get(); }, 70000},
        {1010, "-1", "-1", [](const ItemEffect& e) { return e.parameter1.get(); }, -1},
        {1011, "-2147483648", "-2147483648", [](const ItemEffect& e) { return e.parameter2.get(); },
         INT_MIN},
        {1012, "-5", "5", [](const ItemEffect& e) { return e.timeLength.get(); }, 5},
        {1022, " 12", "12", [](const ItemEffect& e) { return e.saveBonus.get(); }, 12},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "edit " << c.edit << " typed " << c.typed);
        ItemEffect effect{};
        int rc = Edit(effect, [&](QWidget* d) {
            auto* edit = Ctl<QLineEdit>(d, c.edit);
            TypeInto(edit, QString::fromLatin1(c.typed));
            // Checking the text before OK separates what the edit refuses from what the conversion
            // does: "-5" must already read "5" here.
            EXPECT_EQ(edit->text(), QString::fromLatin1(c.shownAfterTyping));
            Click(d, IDOK);
        });
        ASSERT_EQ(rc, IDOK);
        EXPECT_EQ(c.field(effect), c.stored);
    }
    // Minus one is stored as four 0xFF bytes.
    ItemEffect effect{};
    Edit(effect, [](QWidget* d) {
        TypeInto(Ctl<QLineEdit>(d, 1010), QStringLiteral("-1"));
        Click(d, IDOK);
    });
    ItemEffect expected{};
    // Filling the bytes directly, without assigning -1, makes the check independent of the record
    // type's own conversion.
    std::memset(&expected.parameter1, 0xFF, 4);
    EXPECT_TRUE(SameBytes(effect, expected)) << Hex(effect);
}

// Digits-only edits filter what is typed, not what the dialog puts in them. OK must therefore be
// able to read back a negative number that the user could not have entered there.
TEST(EffectPropertiesDlg, StoredNegativeValuesShowWithTheirSignAndStayAsTheyWere)
{
    ItemEffect effect{};
    effect.saveBonus = -2;
    effect.diceCount = -7;
    // The hardest value to read back: its magnitude is one more than the largest int, so parsing
    // the digits first and negating afterwards would overflow.
    effect.timeLength = INT_MIN;
    effect.probability = 0xFFFF;
    // Taken before Edit, which changes the record in place.
    const ItemEffect before = effect;
    int rc = Edit(effect, [](QWidget* d) {
        EXPECT_EQ(Ctl<QLineEdit>(d, 1022)->text(), QStringLiteral("-2"));
        EXPECT_EQ(Ctl<QLineEdit>(d, 1024)->text(), QStringLiteral("-7"));
        EXPECT_EQ(Ctl<QLineEdit>(d, 1012)->text(), QStringLiteral("-2147483648"));
        EXPECT_EQ(Ctl<QLineEdit>(d, 1016)->text(), QStringLiteral("65535"));
        Click(d, IDOK);
    });
    ASSERT_EQ(rc, IDOK);
    EXPECT_TRUE(SameBytes(effect, before)) << Hex(effect);
}

// Up and Down pressed in an edit step its number. Starting at a limit makes one key press enough
// to wrap: 32676 goes to 0, and 0 goes to 32676.
TEST(EffectPropertiesDlg, SpinButtonsStayWithin0To32676AndWrap)
{
    ItemEffect effect{};
    effect.probability = 32676;
    effect.diceSides = 0;
    int rc = Edit(effect, [](QWidget* d) {
        auto* probability = Ctl<QLineEdit>(d, 1016);
        QTest::keyClick(probability, Qt::Key_Up);
        EXPECT_EQ(probability->text(), QStringLiteral("0"));
        auto* sides = Ctl<QLineEdit>(d, 1026);
        QTest::keyClick(sides, Qt::Key_Down);
        EXPECT_EQ(sides->text(), QStringLiteral("32676"));
        Click(d, IDOK);
    });
    ASSERT_EQ(rc, IDOK);
    EXPECT_EQ(effect.probability.get(), 0);
    EXPECT_EQ(effect.diceSides.get(), 32676);
}

// A record with a value in every field, so that anything written by a failed OK shows.
ItemEffect FilledEffect()
{
    ItemEffect e{};
    e.type = 12;
    e.target = 2;
    e.unknown03[0] = 0x33;
    e.parameter1 = 5;
    e.parameter2 = -6;
    e.timeMode = 1;
    e.unknown0D[0] = 0xDD;
    e.timeLength = 60;
    e.probability = 100;
    e.resource.SetText("SPWI112");
    e.diceCount = 2;
    e.diceSides = 6;
    // Bit 4 belongs to row 3, while 0x10000 has no row, so the record also tests that such a bit
    // is carried through OK.
    e.savingThrow = 0x10004;
    e.saveBonus = -1;
    // Four different values, 0xC0 to 0xC3, make swapped bytes visible.
    for (int i = 0; i < 4; ++i)
        e.unknown2C[i] = static_cast<std::uint8_t>(0xC0 + i);
    return e;
}

struct FailureCase {
    // Listed in the order they are emptied, which differs from the order of checking in the cases
    // with several edits. The reported edit must follow from the dialog's order and not from the
    // typing.
    std::vector<int> emptied;
    int reported;
};

TEST(EffectPropertiesDlg, FirstInvalidEditIsReportedWithFocusAndNothingIsWritten)
{
    const FailureCase cases[] = {
        {{1010}, 1010},
        {{1016, 1010}, 1010},       // parameter 1 is exchanged before probability
        {{1024, 1026}, 1026},       // dice sides before dice count
        {{1012, 1022, 1011}, 1011}, // parameter 2, save bonus, time length
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "reported " << c.reported);
        ItemEffect effect = FilledEffect();
        const ItemEffect before = effect;
        MessageBoxRecorder boxes;
        int rc = Edit(effect, [&](QWidget* d) {
            // Valid changes to the name and the type are pending when OK fails. If OK stored
            // fields one by one as it checked them, one of these could reach the record.
            TypeInto(Ctl<QLineEdit>(d, 1018), QStringLiteral("CHANGED"));
            QTest::keyClick(Ctl<QComboBox>(d, 1013), Qt::Key_Down);
            for (int id : c.emptied)
                TypeInto(Ctl<QLineEdit>(d, id), QString());
            Click(d, IDOK);
            // A refused OK leaves the dialog open, so the driver still has to cancel it.
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(FocusedId(), QString::number(c.reported));
            EXPECT_TRUE(SameBytes(effect, before)) << Hex(effect);
            Click(d, IDCANCEL);
        });
        EXPECT_EQ(rc, IDCANCEL);
        // One box for each failed OK, even with three empty edits: checking stops at the first.
        EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Please enter an integer.")});
        EXPECT_TRUE(SameBytes(effect, before)) << Hex(effect);
    }
}

TEST(EffectPropertiesDlg, OkWritesEveryFieldButTheUninterpretedBytes)
{
    ItemEffect effect = FilledEffect();
    int rc = Edit(effect, [](QWidget* d) {
        // One Down press moves each combo to the next value: type 12 to 13, target 2 to 3, time
        // mode 1 to 2.
        QTest::keyClick(Ctl<QComboBox>(d, 1013), Qt::Key_Down);
        QTest::keyClick(Ctl<QComboBox>(d, 1014), Qt::Key_Down);
        QTest::keyClick(Ctl<QComboBox>(d, 1015), Qt::Key_Down);
        // The numbers 11 to 17 are all different, so two edits bound to each other's fields would
        // show.
        TypeInto(Ctl<QLineEdit>(d, 1010), QStringLiteral("11"));
        TypeInto(Ctl<QLineEdit>(d, 1011), QStringLiteral("12"));
        TypeInto(Ctl<QLineEdit>(d, 1012), QStringLiteral("13"));
        TypeInto(Ctl<QLineEdit>(d, 1016), QStringLiteral("14"));
        TypeInto(Ctl<QLineEdit>(d, 1018), QStringLiteral("FILE"));
        TypeInto(Ctl<QLineEdit>(d, 1024), QStringLiteral("15"));
        TypeInto(Ctl<QLineEdit>(d, 1026), QStringLiteral("16"));
        TypeInto(Ctl<QLineEdit>(d, 1022), QStringLiteral("17"));
        // Row 1 adds bit 1 to 0x10004, giving 0x10005 with the bit that has no row still set.
        ClickCheckBox(SavingThrowList(d), 1);
        Click(d, IDOK);
    });
    ASSERT_EQ(rc, IDOK);
    ItemEffect expected = FilledEffect();
    expected.type = 13;
    expected.target = 3;
    expected.timeMode = 2;
    expected.parameter1 = 11;
    expected.parameter2 = 12;
    expected.timeLength = 13;
    expected.probability = 14;
    expected.resource.SetText("FILE");
    expected.diceCount = 15;
    expected.diceSides = 16;
    expected.saveBonus = 17;
    expected.savingThrow = 0x10005;
    EXPECT_TRUE(SameBytes(effect, expected)) << Hex(effect) << "\n" << Hex(expected);
}

TEST(EffectPropertiesDlg, UnknownOkWritesItsBytesAtOnceAndCancelKeepsOnlyThem)
{
    ItemEffect effect = FilledEffect();
    int rc = Edit(effect, [&](QWidget* d) {
        TypeInto(Ctl<QLineEdit>(d, 1010), QStringLiteral("99")); // pending, never stored
        // The handler must be registered before the click on 1019. That click does not return
        // until the inner dialog has closed, so nothing after it could drive that dialog.
        WhenDialogOpens(
            [&](QWidget* u) {
                EXPECT_EQ(u->windowTitle(), QStringLiteral("Item Feature (Effect) Unknowns"));
                EXPECT_EQ(Ctl<QLineEdit>(u, 1058)->text(), QStringLiteral("51"));  // 0x03
                EXPECT_EQ(Ctl<QLineEdit>(u, 1059)->text(), QStringLiteral("221")); // 0x0D
                for (int i = 0; i < 4; ++i)
                    EXPECT_EQ(Ctl<QLineEdit>(u, 1062 + i)->text(), QString::number(0xC0 + i));
                TypeInto(Ctl<QLineEdit>(u, 1059), QStringLiteral("7"));
                TypeInto(Ctl<QLineEdit>(u, 1065), QStringLiteral("8"));
                Click(u, IDOK);
            },
            d);
        Click(d, 1019);
        // Checked while the outer dialog is still open, which proves that the inner OK wrote to
        // the record by itself. The pending "99" must survive too, so the outer edits are not
        // reloaded.
        EXPECT_EQ(effect.unknown0D[0], 7);
        EXPECT_EQ(effect.unknown2C[3], 8);
        EXPECT_EQ(Ctl<QLineEdit>(d, 1010)->text(), QStringLiteral("99"));
        Click(d, IDCANCEL);
    });
    EXPECT_EQ(rc, IDCANCEL);
    ItemEffect expected = FilledEffect();
    expected.unknown0D[0] = 7;
    expected.unknown2C[3] = 8;
    EXPECT_TRUE(SameBytes(effect, expected)) << Hex(effect);
}

// The reverse of the test before: the inner dialog is cancelled and the outer one accepted, so
// parameter 2 changes and the unknown bytes keep their old values.
TEST(EffectPropertiesDlg, UnknownCancelWritesNothingAndOkLeavesTheUnknownBytes)
{
    ItemEffect effect = FilledEffect();
    int rc = Edit(effect, [&](QWidget* d) {
        WhenDialogOpens(
            [](QWidget* u) {
                TypeInto(Ctl<QLineEdit>(u, 1058), QStringLiteral("1"));
                TypeInto(Ctl<QLineEdit>(u, 1062), QStringLiteral("2"));
                Click(u, IDCANCEL);
            },
            d);
        Click(d, 1019);
        TypeInto(Ctl<QLineEdit>(d, 1011), QStringLiteral("42"));
        Click(d, IDOK);
    });
    EXPECT_EQ(rc, IDOK);
    ItemEffect expected = FilledEffect();
    expected.parameter2 = 42;
    EXPECT_TRUE(SameBytes(effect, expected)) << Hex(effect);
}

TEST(EffectPropertiesDlg, WithoutARecordOkClosesAndUnknownOpensNothing)
{
    // Built here and not through Edit, which would set m_pEffect.
    CEffectPropertiesDlg dlg;
    bool checked = false;
    QWidget* opened = nullptr;
    int rc = RunModal(dlg, [&](QWidget* d) {
        // One queued look: inside the unknowns dialog's loop if it opened, else right after.
        QTimer::singleShot(0, [&] {
            checked = true;
            // A different active modal widget means the inner dialog did open. It is rejected from
            // inside its own loop, since otherwise the click on 1019 would wait for it and the
            // test would hang instead of failing.
            if (QApplication::activeModalWidget() != d) {
                opened = QApplication::activeModalWidget();
                static_cast<QDialog*>(opened)->reject();
            }
        });
        Click(d, 1019);
        // When no inner loop has run, the queued look is still waiting, and this lets it happen
        // before checked is tested.
        QCoreApplication::processEvents();
        EXPECT_TRUE(checked);
        Click(d, IDOK);
    });
    EXPECT_EQ(rc, IDOK);
    EXPECT_EQ(opened, nullptr);
}

// Real effects from public mods (later games' opcodes, high saving-throw bits): OK without a
// change leaves each record as it was, except bytes after the file name's first NUL.
std::vector<ItemEffect> CorpusEffects(std::size_t limit)
{
    std::vector<ItemEffect> effects;
    const std::filesystem::path root = ORVANDEL_CORPUS_DIR;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.is_regular_file() && entry.path().extension() == ".itm")
            files.push_back(entry.path());
    // Directory iteration has no fixed order. Sorting makes the limit pick the same records on
    // each run over the same files.
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        std::ifstream in(path, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
        // A file shorter than the header would make the copy below read past the end of the
        // buffer.
        if (bytes.size() < kHeaderSize)
            continue;
        ItemHeader header;
        std::memcpy(&header, bytes.data(), kHeaderSize);
        std::size_t offset = header.effectOffset;
        // Records are taken from effectOffset up to the end of the file, and a tail shorter than
        // one record is left out. The limit counts across all files, so once it is reached later
        // files add nothing.
        for (; offset + kEffectSize <= bytes.size() && effects.size() < limit;
             offset += kEffectSize) {
            // Copying into a local record avoids reading through a pointer into the buffer, where
            // the offset need not suit the type's alignment.
            ItemEffect e;
            std::memcpy(&e, bytes.data() + offset, kEffectSize);
            effects.push_back(e);
        }
    }
    return effects;
}

// Tab from OK (focused on opening) walks the template order: the spin buttons and labels take
// no focus, and "Unknown..." comes last.
TEST(EffectPropertiesDlg, TabWalksTheTemplateOrder)
{
    const std::vector<int> order = {1,    2,    1013, 1014, 1010, 1011, 1015, 1012,
                                    1016, 1018, 1024, 1026, 1022, 1047, 1019};
    ItemEffect effect{};
    std::vector<int> seen;
    Edit(effect, [&](QWidget* d) {
        // One look more than there are controls: 16 for 15. The last must find OK again, which
        // shows that the walk closes into a ring.
        for (std::size_t i = 0; i <= order.size(); ++i) {
            seen.push_back(FocusedId().toInt());
            // The key goes to whichever widget has the focus now, as each Tab moves it on.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QTest::keyClick(d, Qt::Key_Escape);
    });
    std::vector<int> expected = order;
    expected.push_back(order.front());
    EXPECT_EQ(seen, expected);
}

TEST(EffectPropertiesDlg, RealEffectsSurviveOkUnchanged)
{
    if (!std::filesystem::is_directory(ORVANDEL_CORPUS_DIR))
        GTEST_SKIP() << "no corpus";
    const std::vector<ItemEffect> effects = CorpusEffects(150);
    ASSERT_FALSE(effects.empty());
    // Counted just for the closing message. These records have to pass the same comparison, and
    // they are the ones that test keeping a value no control can show.
    int unshowable = 0;
    for (std::size_t i = 0; i < effects.size(); ++i) {
        ItemEffect effect = effects[i];
        if (effect.type > 254 || effect.target > 5 || effect.timeMode > 4 ||
            (effect.savingThrow & ~31u) != 0)
            ++unshowable;
        int rc = Edit(effect, [](QWidget* d) { Click(d, IDOK); });
        ASSERT_EQ(rc, IDOK);
        ItemEffect expected = effects[i];
        // Setting the name from its own text gives the form OK stores: 'X', 'Y', 0, 'Q' becomes
        // "XY" followed by zeros. All other bytes must match the record as it was read.
        expected.resource.SetText(effects[i].resource.GetText());
        EXPECT_TRUE(SameBytes(effect, expected)) << i << ": " << Hex(effects[i]);
    }
    std::cout << effects.size() << " real effects, " << unshowable
              << " with a value the controls cannot show\n";
}

} // namespace
