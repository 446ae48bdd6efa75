// SPDX-License-Identifier: GPL-3.0-or-later
// The document's undo history: every operation undone and redone to the same bytes, merged
// typing, the saved point, and what the history costs on the largest item.
#include "ItemTestSupport.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <functional>
#include <memory>
#include <random>

using namespace itemtest;

namespace {

// Two abilities with 3 and 1 effects and two equipped effects, every byte patterned.
void Populate(COrvandelDoc& doc)
{
    // The item is loaded, not built with adds, because adds would record steps and the tests count
    // steps from zero.
    RawItem item;
    item.equipped = {Patterned<ItemEffect>(1), Patterned<ItemEffect>(2)};
    item.abilities = {Patterned<ItemAbility>(3), Patterned<ItemAbility>(4)};
    item.abilityEffects = {
        {Patterned<ItemEffect>(5), Patterned<ItemEffect>(6), Patterned<ItemEffect>(7)},
        {Patterned<ItemEffect>(8)}};
    item.header = Patterned<ItemHeader>(9);
    item.Canonicalize();
    Load(doc, item.Bytes());
    // This makes the loaded state the saved point that undo and redo are measured against.
    doc.SetModifiedFlag(false);
}

// Rewrites a record as a page does: the bytes change in place, then the change is recorded.
template <typename Record, typename Change>
void Store(COrvandelDoc& doc, Record& record, Change change, int mergeKey = 0)
{
    // The old bytes have to be copied before the change, as the record is overwritten in place.
    // The record must be the document's own, since RecordChanged() is given its address.
    std::uint8_t before[sizeof(Record)];
    std::memcpy(before, &record, sizeof(Record));
    change(record);
    doc.RecordChanged(&record, before, sizeof(Record), "Typing", mergeKey);
}

struct Operation {
    // The text that UndoKind() and RedoKind() must return. A number in it is the index of the
    // record added or deleted.
    const char* kind;
    std::function<void(COrvandelDoc&)> run;
};

// The rows expect the item made by Populate(), where for example the next ability gets index 2.
// RandomOperationsAlwaysUndoToEarlierBytes picks rows by position, so its index list must follow
// any change of order.
const Operation kOperations[] = {
    {"Typing",
     [](COrvandelDoc& d) { Store(d, d.GetHeader(), [](ItemHeader& h) { h.price = 5; }); }},
    {"Typing",
     [](COrvandelDoc& d) { Store(d, d.GetAbility(1), [](ItemAbility& a) { a.range = 77; }); }},
    {"Typing",
     [](COrvandelDoc& d) {
         Store(d, d.GetAbilityEffect(0, 2), [](ItemEffect& e) { e.resource.SetText("SPWI101"); });
     }},
    {"Typing",
     [](COrvandelDoc& d) {
         Store(d, d.GetEquippedEffect(1), [](ItemEffect& e) { e.parameter1 = 0xFFFFFFFFu; });
     }},
    {"New Ability 2", [](COrvandelDoc& d) { d.AddAbility(); }},
    {"Delete Ability 0", [](COrvandelDoc& d) { d.DeleteAbility(0); }},
    {"New Target Effect 3", [](COrvandelDoc& d) { d.AddAbilityEffect(0); }},
    {"Delete Target Effect 1", [](COrvandelDoc& d) { d.DeleteAbilityEffect(0, 1); }},
    {"New Effect 2", [](COrvandelDoc& d) { d.AddEquippedEffect(); }},
    {"Delete Effect 0", [](COrvandelDoc& d) { d.DeleteEquippedEffect(0); }},
    {"Paste Ability",
     [](COrvandelDoc& d) {
         // Everything up to EndStep() becomes one step under this name: one ability and two
         // effects added, and three records filled, six changes in all.
         d.BeginStep("Paste Ability");
         const int a = d.AddAbility();
         Store(d, d.GetAbility(a), [](ItemAbility& r) { r = Patterned<ItemAbility>(40); });
         for (int k = 0; k < 2; ++k) {
             const int j = d.AddAbilityEffect(a);
             Store(d, d.GetAbilityEffect(a, j), [k](ItemEffect& r) {
                 r = Patterned<ItemEffect>(static_cast<std::uint8_t>(41 + k));
             });
         }
         d.EndStep();
     }},
};
} // namespace

TEST(ItemHistory, EveryOperationUndoesAndRedoesToTheSameBytes)
{
    for (const Operation& op : kOperations) {
        SCOPED_TRACE(op.kind);
        COrvandelDoc doc;
        Populate(doc);
        const ByteVec before = Save(doc);
        op.run(doc);
        const ByteVec after = Save(doc);
        // If the operation changed nothing, the undo and redo checks below would pass without
        // proving anything.
        ASSERT_NE(after, before);
        ASSERT_TRUE(doc.CanUndo());
        EXPECT_EQ(doc.UndoKind(), op.kind);
        EXPECT_EQ(doc.History().StepCount(), 1u) << "one step";
        ASSERT_TRUE(doc.Undo());
        EXPECT_EQ(Save(doc), before);
        EXPECT_FALSE(doc.CanUndo());
        EXPECT_EQ(doc.RedoKind(), op.kind);
        ASSERT_TRUE(doc.Redo());
        EXPECT_EQ(Save(doc), after);
        EXPECT_FALSE(doc.CanRedo());
    }
}

TEST(ItemHistory, TypingMergesIntoOneStepUntilSomethingElseHappens)
{
    COrvandelDoc doc;
    Populate(doc);
    const ByteVec start = Save(doc);
    ItemHeader& h = doc.GetHeader();
    // The key stands for the box being typed in. Changes merge only while the key stays the same
    // and nothing else comes between.
    auto type = [&](const char* text, int key = 1038) {
        Store(
            doc, h, [text](ItemHeader& r) { r.replacementItem.SetText(text); }, key);
    };
    type("S");
    type("SW");
    type("SW1");
    EXPECT_EQ(doc.History().StepCount(), 1u);
    Store(
        doc, h, [](ItemHeader& r) { r.price = 99; }, 1040); // another box
    EXPECT_EQ(doc.History().StepCount(), 2u);
    type("SW1H"); // back in the first box: a step of its own
    EXPECT_EQ(doc.History().StepCount(), 3u);

    // The pair leaves the bytes and the step count as they were, but it closes the step: the same
    // key no longer merges into it.
    ASSERT_TRUE(doc.Undo());
    ASSERT_TRUE(doc.Redo());
    type("SW1H0"); // not into the redone step
    EXPECT_EQ(doc.History().StepCount(), 4u);

    doc.SetModifiedFlag(false);
    type("SW1H0X");
    EXPECT_EQ(doc.History().StepCount(), 5u) << "the saved point splits the typing";
    EXPECT_TRUE(doc.IsModified());
    // The text is again what it was at the saved point, so the open step has no net change.
    // Dropping it brings the document back to unmodified.
    type("SW1H0");
    EXPECT_EQ(doc.History().StepCount(), 4u) << "typed and taken back: the step is dropped";
    EXPECT_FALSE(doc.IsModified());

    while (doc.Undo()) {
    }
    EXPECT_EQ(Save(doc), start);
}

TEST(ItemHistory, ModifiedFollowsUndoAndRedoToTheSavedPoint)
{
    COrvandelDoc doc;
    Populate(doc);
    auto edit = [&](int price) {
        Store(doc, doc.GetHeader(), [price](ItemHeader& r) { r.price = price; });
    };
    EXPECT_FALSE(doc.IsModified());
    // Modified means away from the saved point, not that something was edited. The same document
    // becomes unmodified by undo here and by redo further down.
    edit(1);
    EXPECT_TRUE(doc.IsModified());
    doc.Undo();
    EXPECT_FALSE(doc.IsModified()) << "back at the loaded state";
    doc.Redo();
    EXPECT_TRUE(doc.IsModified());
    edit(2);
    doc.SetModifiedFlag(false); // saved here
    doc.Undo();
    EXPECT_TRUE(doc.IsModified());
    doc.Redo();
    EXPECT_FALSE(doc.IsModified());
    // Two undos lead back to the loaded item, and the new edit then discards the steps ahead, the
    // saved state among them. The undo after it reaches the loaded item again, which is no longer
    // the saved one.
    doc.Undo();
    doc.Undo();
    edit(3); // the saved state can no longer be reached
    EXPECT_TRUE(doc.IsModified());
    doc.Undo();
    EXPECT_TRUE(doc.IsModified());

    // The document's own adds and deletes record steps but mark nothing: a page does.
    COrvandelDoc other;
    other.AddAbility();
    EXPECT_FALSE(other.IsModified());
    // The flag is set by hand as a page would do it. Undo still clears it, because the document is
    // back at its starting point.
    other.SetModifiedFlag(true);
    other.Undo();
    EXPECT_FALSE(other.IsModified());

    // Emptying the document forgets its history.
    doc.DeleteContents();
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_FALSE(doc.CanRedo());
}

TEST(ItemHistory, RandomOperationsAlwaysUndoToEarlierBytes)
{
    // The seed is fixed and the standard defines this generator's output, so a failure can be
    // repeated.
    std::mt19937 random(15);
    COrvandelDoc doc;
    Populate(doc);
    // What each operation of the table needs of the item.
    auto fits = [&doc] {
        // Some rows use ability 1, effect 2 of ability 0 and equipped effect 1, so at least two,
        // three and two of these must exist.
        return doc.GetAbilityCount() > 1 && doc.GetAbilityEffectCount(0) > 2 &&
               doc.GetEquippedEffectCount() > 1;
    };
    // A simple model of the history: states[at] holds the bytes expected now. Undo steps back in
    // it, redo steps forward, and a new edit cuts off what lay ahead.
    std::vector<ByteVec> states{Save(doc)};
    std::size_t at = 0;
    for (int n = 0; n < 400; ++n) {
        const unsigned pick = random() % 10;
        if (pick < 2 && doc.CanUndo()) {
            ASSERT_TRUE(doc.Undo());
            --at;
        } else if (pick < 3 && doc.CanRedo()) {
            ASSERT_TRUE(doc.Redo());
            ++at;
        } else {
            // New records where the table's deletes and stores would run out of them.
            constexpr std::size_t kGrowing[] = {4, 6, 8, 10};
            const Operation& op = fits() ? kOperations[random() % std::size(kOperations)]
                                         : kOperations[kGrowing[random() % std::size(kGrowing)]];
            op.run(doc);
            // Storing a value that is already there changes no byte and must not add a step, so
            // the model stays as it is. A step recorded anyway would make the undo count at the
            // end disagree with it.
            if (Save(doc) != states[at]) {
                states.resize(at + 1);
                states.push_back(Save(doc));
                ++at;
            }
        }
        ASSERT_EQ(Save(doc), states[at]) << "after " << n;
    }
    while (doc.Undo())
        --at;
    EXPECT_EQ(at, 0u);
    EXPECT_EQ(Save(doc), states.front());
}

TEST(ItemHistory, LargestItemKeepsAThousandStepsInAFewMegabytes)
{
    COrvandelDoc doc;
    RawItem item;
    // The counts describe 131070 effects whose bytes are not in the file, which keeps the input
    // small. Saved in full, the item is close to 10 MB, so a copy per step would need about 10 GB
    // for this test.
    item.header.abilityCount = 65535;
    item.abilities.resize(65535);
    item.abilities.front().effectCount = 65535;
    item.abilities.back().effectCount = 65535;
    Load(doc, item.Bytes());
    ASSERT_EQ(doc.GetAbilityEffectCount(65534), 65535);
    const ByteVec start = Save(doc);
    ASSERT_GT(start.size(), 9'000'000u);

    for (int n = 1; n <= 1000; ++n) {
        // Looked up in every round because case 4 deletes abilities in front of it. Its effect
        // list also shrinks by one with each case 3.
        const int last = doc.GetAbilityCount() - 1; // owns 65535 effects
        switch (n % 5) {
        case 0:
            Store(doc, doc.GetHeader(), [n](ItemHeader& h) { h.price = n; });
            break;
        case 1:
            Store(doc, doc.GetAbility(n % 65535),
                  [n](ItemAbility& a) { a.range = static_cast<std::uint16_t>(n); });
            break;
        case 2:
            Store(doc, doc.GetAbilityEffect(last, n),
                  [n](ItemEffect& e) { e.type = static_cast<std::uint16_t>(n); });
            break;
        case 3:
            // The index stays in range as the list shrinks: it falls by 5 from one delete to the
            // next while the list loses one effect, from 65531 at n = 3 to 64536 at n = 998.
            doc.DeleteAbilityEffect(last, 65534 - n);
            break;
        case 4:
            doc.DeleteAbility(1000 + n);
            break;
        }
    }
    EXPECT_EQ(doc.History().StepCount(), 1000u);
    // The bound of 1 MiB leaves about 1048 bytes per step, so a step can hold only the records it
    // touched.
    EXPECT_LT(doc.History().MemoryUsed(), 1u << 20) << "well within a few megabytes";
    while (doc.Undo()) {
    }
    EXPECT_EQ(Save(doc), start);
}

TEST(ItemHistory, OldestStepsGoWhenTheHistoryGrowsTooLarge)
{
    ItemHistory history;
    // The saved point is the empty history, before the first step. It can be reached only while no
    // step has been dropped.
    history.MarkSaved();
    // The 25 steps come to two and a half times the limit. Ten chunks alone about fill it, so nine
    // or ten steps remain, depending on what each one costs besides its bytes.
    const std::size_t chunk = ItemHistory::kMemoryLimit / 10;
    for (int n = 0; n < 25; ++n)
        history.AddRecords(ItemChange::Op::Remove, {RecordRef::List::Ability, -1, 0},
                           std::vector<std::uint8_t>(chunk), "Delete Ability");
    EXPECT_LE(history.MemoryUsed(), ItemHistory::kMemoryLimit);
    EXPECT_LT(history.StepCount(), 11u);
    EXPECT_GE(history.StepCount(), 9u);
    while (history.Undo() != nullptr) {
    }
    EXPECT_FALSE(history.IsAtSaved()) << "the saved state went with the oldest steps";
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// The two conditions are nested because a compiler without __has_feature could not parse the call
// in a joint one. The second block tests the macro that GCC defines; if both apply, the identical
// definition is allowed.
#define ORVANDEL_OWN_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ORVANDEL_OWN_ALLOCATOR 1
#endif

TEST(ItemHistory, MemoryUsedIsWhatTheAllocatorGaveIt)
{
#ifdef ORVANDEL_OWN_ALLOCATOR
    GTEST_SKIP() << "a sanitizer's allocator gives blocks of other sizes and reports none";
#endif
    // Many small steps (one effect each, as a paste of many effects makes), some with names too
    // long to live in the string, and one large one.
    // Small blocks come from the heap, the large one from a mapping of its own.
    const auto allocated = [] {
        // In glibc, uordblks counts the heap bytes in use and hblkhd the bytes in separate
        // mappings. Both are needed, as the large block below is about 480 KB, above the default
        // size for a mapping of its own.
        const struct mallinfo2 info = mallinfo2();
        return info.uordblks + info.hblkhd;
    };
    // Read before the history is created, so the object itself counts as held memory too.
    const std::size_t before = allocated();
    auto history = std::make_unique<ItemHistory>();
    for (int n = 0; n < 4000; ++n)
        history->AddRecords(ItemChange::Op::Insert, {RecordRef::List::Equipped, -1, n},
                            std::vector<std::uint8_t>(kEffectSize),
                            n % 2 == 0 ? "New Effect" : "Paste Effects 1000 to 4999");
    history->AddRecords(ItemChange::Op::Insert, {RecordRef::List::Ability, -1, 0},
                        std::vector<std::uint8_t>(kAbilitySize + 10000 * kEffectSize),
                        "Paste Ability 0");
    // Read before anything else is allocated, so the difference belongs to the history alone.
    const std::size_t held = allocated() - before;
    if (held == 0)
        GTEST_SKIP() << "the allocator does not report what it gave";
    const double used = static_cast<double>(history->MemoryUsed());
    // The estimate may be off by 5 percent either way. Too low a figure would let the history
    // outgrow its limit, and too high a one would drop steps early.
    EXPECT_GT(used, 0.95 * static_cast<double>(held)) << history->MemoryUsed() << " of " << held;
    EXPECT_LT(used, 1.05 * static_cast<double>(held)) << history->MemoryUsed() << " of " << held;
}
