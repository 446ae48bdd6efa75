// SPDX-License-Identifier: GPL-3.0-or-later
// The three unknown-bytes dialogs: which edit holds which element and which record byte, what
// OK accepts, the first invalid edit reported, Cancel, and the tab order.
#include "dialogs/CAbilityUnknownsDlg.h"
#include "dialogs/CEffectUnknownsDlg.h"
#include "dialogs/CHeaderUnknownsDlg.h"
#include "item/ItemRecords.h"
#include "support/MessageBoxRecorder.h"

#include "DialogDriver.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <vector>

using namespace dlgtest;

namespace {

// Element k of m_bytes is shown in edit `edit` and comes from record byte `offset`.
struct ByteBinding {
    int edit;
    std::size_t offset;
};

constexpr ByteBinding kHeaderBindings[] = {
    {1010, 0x19}, {1011, 0x1A}, {1012, 0x1B}, {1013, 0x60}, {1014, 0x61},
    {1015, 0x62}, {1016, 0x63}, {1017, 0x6E}, {1018, 0x6F},
};
constexpr ByteBinding kAbilityBindings[] = {
    {1050, 0x02}, {1051, 0x03}, {1052, 0x24}, {1053, 0x25}, {1054, 0x26},
    {1055, 0x27}, {1019, 0x28}, {1020, 0x29}, {1056, 0x2C}, {1057, 0x2D},
    {1058, 0x2E}, {1059, 0x2F}, {1060, 0x30}, {1061, 0x31}, {1062, 0x32},
    {1063, 0x33}, {1064, 0x34}, {1065, 0x35}, {1066, 0x36}, {1067, 0x37},
};
constexpr ByteBinding kEffectBindings[] = {
    {1062, 0x2C}, {1063, 0x2D}, {1064, 0x2E}, {1065, 0x2F}, {1059, 0x0D}, {1058, 0x03},
};

// Every byte differs from its neighbours, so a byte taken from or put back to the wrong place
// shows.
template <typename Record>
Record Patterned()
{
    Record r{};
    std::uint8_t* p = RecordBytes(r);
    for (std::size_t i = 0; i < sizeof(Record); ++i)
        p[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return r;
}

// Opens the dialog on a copy of a patterned record, checks each edit shows its element and
// its record byte, types a new value into one edit, OKs and copies back the way the openers
// do: only that one record byte may change.
template <typename Dlg, typename Record>
void ExpectEachEditHoldsItsByte(std::span<const ByteBinding> bindings)
{
    for (const ByteBinding& changed : bindings) {
        SCOPED_TRACE(testing::Message() << "edit " << changed.edit);
        Record record = Patterned<Record>();
        const Record before = record;
        const std::uint8_t old = RecordBytes(before)[changed.offset];
        // Near the top of the range (255 itself mostly), and never the old value.
        const std::uint8_t typed = old == 255 ? 0 : 255 - (old % 3);

        Dlg dlg;
        dlg.CopyFrom(record);
        int rc = RunModal(dlg, [&](QWidget* d) {
            for (std::size_t k = 0; k < bindings.size(); ++k) {
                auto* edit = Ctl<QLineEdit>(d, bindings[k].edit);
                ASSERT_NE(edit, nullptr);
                EXPECT_EQ(edit->text(), QString::number(dlg.m_bytes[k])) << "element " << k;
                EXPECT_EQ(edit->text(), QString::number(RecordBytes(before)[bindings[k].offset]));
            }
            TypeInto(Ctl<QLineEdit>(d, changed.edit), QString::number(typed));
            Click(d, IDOK);
        });
        ASSERT_EQ(rc, IDOK);
        dlg.CopyTo(record);

        Record expected = before;
        RecordBytes(expected)[changed.offset] = typed;
        EXPECT_EQ(std::memcmp(&record, &expected, sizeof(Record)), 0);
    }
}

TEST(UnknownsDialogs, HeaderEditsHoldBytes19To1B60To636EAnd6F)
{
    ExpectEachEditHoldsItsByte<CHeaderUnknownsDlg, ItemHeader>(kHeaderBindings);
}

TEST(UnknownsDialogs, AbilityEditsHoldBytes02To03_24To29And2CTo37)
{
    ExpectEachEditHoldsItsByte<CAbilityUnknownsDlg, ItemAbility>(kAbilityBindings);
}

TEST(UnknownsDialogs, EffectEditsHold2CTo2FFirstThen0DThen03)
{
    ExpectEachEditHoldsItsByte<CEffectUnknownsDlg, ItemEffect>(kEffectBindings);
}

TEST(UnknownsDialogs, NewHeaderOpensWithZerosAndEdit1012Stores7AtByte1B)
{
    ItemHeader header{};
    CHeaderUnknownsDlg dlg;
    dlg.CopyFrom(header);
    int rc = RunModal(dlg, [&](QWidget* d) {
        for (const ByteBinding& b : kHeaderBindings)
            EXPECT_EQ(Ctl<QLineEdit>(d, b.edit)->text(), QStringLiteral("0"));
        TypeInto(Ctl<QLineEdit>(d, 1012), QStringLiteral("7"));
        Click(d, IDOK);
    });
    ASSERT_EQ(rc, IDOK);
    dlg.CopyTo(header);
    ItemHeader expected{};
    RecordBytes(expected)[0x1B] = 7;
    EXPECT_EQ(std::memcmp(&header, &expected, sizeof header), 0);
}

// The invalid edits of one case are typed in screen order; the one reported is the first in
// binding order, which for the effect dialog is the bottom row.
struct InvalidCase {
    int dialog;
    std::vector<std::pair<int, const char*>> typed;
    int reported;
};

template <typename Dlg, typename Record>
void ExpectFirstInvalidEditReported(const InvalidCase& c)
{
    SCOPED_TRACE(testing::Message() << "dialog " << c.dialog);
    const Record record = Patterned<Record>();
    MessageBoxRecorder boxes;
    Dlg dlg;
    dlg.CopyFrom(record);
    int rc = RunModal(dlg, [&](QWidget* d) {
        for (const auto& [id, text] : c.typed)
            TypeInto(Ctl<QLineEdit>(d, id), QString::fromLatin1(text));
        Click(d, IDOK);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(FocusedId(), QString::number(c.reported));
        auto* failed = Ctl<QLineEdit>(d, c.reported);
        EXPECT_EQ(failed->selectedText(), failed->text());
        Click(d, IDCANCEL);
    });
    EXPECT_EQ(rc, IDCANCEL);
    EXPECT_EQ(boxes.texts,
              QStringList{QStringLiteral("Please enter an integer between 0 and 255.")});

    // The opener copies nothing back; opening again shows the record, not the abandoned text.
    Dlg again;
    again.CopyFrom(record);
    RunModal(again, [&](QWidget* d) {
        for (const auto& [id, text] : c.typed)
            EXPECT_NE(Ctl<QLineEdit>(d, id)->text(), QString::fromLatin1(text));
        Click(d, IDCANCEL);
    });
}

TEST(UnknownsDialogs, FirstInvalidEditInBindingOrderIsReportedAndNothingIsKept)
{
    ExpectFirstInvalidEditReported<CHeaderUnknownsDlg, ItemHeader>(
        {138, {{1010, "256"}, {1012, ""}}, 1010});
    ExpectFirstInvalidEditReported<CHeaderUnknownsDlg, ItemHeader>({138, {{1016, ""}}, 1016});
    ExpectFirstInvalidEditReported<CAbilityUnknownsDlg, ItemAbility>(
        {139, {{1019, "999"}, {1056, ""}}, 1019});
    ExpectFirstInvalidEditReported<CEffectUnknownsDlg, ItemEffect>(
        {140, {{1058, "256"}, {1062, ""}}, 1062});
}

TEST(UnknownsDialogs, DigitsOnlyEditsRefuseOtherCharactersAndAcceptBlanksAround)
{
    CEffectUnknownsDlg dlg;
    int rc = RunModal(dlg, [&](QWidget* d) {
        auto* edit = Ctl<QLineEdit>(d, 1059);
        TypeInto(edit, QStringLiteral("-1x2"));
        EXPECT_EQ(edit->text(), QStringLiteral("12"));
        Click(d, IDOK);
    });
    ASSERT_EQ(rc, IDOK);
    EXPECT_EQ(dlg.m_bytes[4], 12);
}

TEST(UnknownsDialogs, EscapeAndCloseBoxCancel)
{
    for (bool escape : {true, false}) {
        CAbilityUnknownsDlg dlg;
        dlg.m_bytes[0] = 9;
        int rc = RunModal(dlg, [&](QWidget* d) {
            TypeInto(Ctl<QLineEdit>(d, 1050), QStringLiteral("1"));
            if (escape)
                QTest::keyClick(d, Qt::Key_Escape);
            else
                d->close();
        });
        EXPECT_EQ(rc, IDCANCEL);
    }
}

// Pressing Tab from the control that has the focus on opening walks the template order.
struct TabCase {
    const char* name;
    std::function<int(std::function<void(QWidget*)>)> run;
    std::vector<int> order; // starts with the control focused on opening, wraps to it
};

TEST(UnknownsDialogs, FocusOnOpeningAndTabOrderFollowTheTemplate)
{
    const TabCase cases[] = {
        {"header",
         [](auto driver) {
             CHeaderUnknownsDlg dlg;
             return RunModal(dlg, driver);
         },
         {1, 2, 1010, 1011, 1012, 1013, 1014, 1015, 1016, 1017, 1018}},
        {"ability",
         [](auto driver) {
             CAbilityUnknownsDlg dlg;
             return RunModal(dlg, driver);
         },
         {1050, 1051, 1052, 1053, 1054, 1055, 1019, 1020, 1056, 1057, 1058,
          1059, 1060, 1061, 1062, 1063, 1064, 1065, 1066, 1067, 1,    2}},
        {"effect",
         [](auto driver) {
             CEffectUnknownsDlg dlg;
             return RunModal(dlg, driver);
         },
         {1, 2, 1058, 1059, 1062, 1063, 1064, 1065}},
    };
    for (const TabCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> seen;
        c.run([&](QWidget* d) {
            for (std::size_t i = 0; i <= c.order.size(); ++i) {
                seen.push_back(FocusedId().toInt());
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            }
            QTest::keyClick(d, Qt::Key_Escape);
        });
        std::vector<int> expected = c.order;
        expected.push_back(c.order.front());
        EXPECT_EQ(seen, expected);
    }
}

} // namespace
