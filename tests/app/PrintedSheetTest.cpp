// SPDX-License-Identifier: GPL-3.0-or-later
// The printed sheet of an item: what Print, Print Preview and the command line put on paper,
// read back from the PDF file with poppler's pdftotext.
#include "support/MainWindowHarness.h"
#include "support/MessageBoxRecorder.h"
#include "support/ModalDriver.h"
#include "support/PdfText.h"
#include "support/PrintJobs.h"

#include "framework/AfxPrintDialog.h"
#include "item/ItemRecords.h"
#include "views/ItemSheet.h"
#include "views/ItemSheetExtras.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string_view>
#include <utility>

namespace {
// Where the README's picture of a printed page goes, as for the window's screenshots.
QString ScreenshotDir()
{
    // qEnvironmentVariable gives an empty string both for an unset variable and for one set to
    // nothing, so both fall back to the relative folder "screenshots", which is taken from the
    // working directory.
    const QString dir = qEnvironmentVariable("ORVANDEL_SCREENSHOT_DIR");
    return dir.isEmpty() ? QStringLiteral("screenshots") : dir;
}

// Counts pages by searching the file's raw bytes, so it does not depend on pdftotext and serves as
// a second opinion on the page texts. The result is -1 for a file that cannot be opened or does
// not begin with the PDF mark, which keeps such a file distinct from one with no pages.
int PdfPageCount(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray out = f.readAll();
    if (!out.startsWith("%PDF"))
        return -1;
    // Latin-1 turns each byte into one character, so binary streams cannot break the search. The
    // [^s] keeps the page tree's "/Type /Pages" nodes out of the count: "/Type /Page\n" matches,
    // "/Type /Pages" does not. The page dictionaries must stand uncompressed in the file for this
    // to find them.
    return static_cast<int>(
        QString::fromLatin1(out).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

void SetName(ResourceName& field, const char* text) { field.SetText(text); }

// A small item that sets a field of every kind the pages name.
void FillSmallItem(COrvandelDoc& doc)
{
    // These values and kSmallItemPhrases form a pair: a value changed here must be changed in its
    // phrase too. Several other tests also build on this item, counting its one ability, two
    // ability effects and one equipped effect.
    ItemHeader& h = doc.GetHeader();
    h.identifiedName = 1001;
    h.identifiedDescription = 1002;
    h.unidentifiedName = 1003;
    h.unidentifiedDescription = 1004;
    h.attributes = static_cast<std::uint8_t>(0x06);
    // One byte that is not zero shows that unknown bytes are printed by value: the sheet must say
    // "19h: 7 0 0", while the untouched groups print as zeros.
    h.unknown19[0] = 7;
    h.itemType = static_cast<std::uint16_t>(0x0B);
    // Not usable by bards, elves and chaotic characters; bit 29 belongs to no list.
    h.unusableBy = 0x00000040U | 0x00800000U | 0x01U | 0x20000000U;
    // The two characters are printed both as a name and in quotes: Leather Armor ("2A"). A
    // document left with two NULs here prints no value at all, which
    // TextsOfEitherDirectionStayWithinTheirLines checks.
    h.animationType[0] = '2';
    h.animationType[1] = 'A';
    h.minStrength = static_cast<std::int16_t>(12);
    h.minStrengthBonus = static_cast<std::int16_t>(50);
    h.minIntelligence = static_cast<std::int16_t>(9);
    h.minWisdom = static_cast<std::int16_t>(10);
    h.minDexterity = static_cast<std::int16_t>(11);
    h.minConstitution = static_cast<std::int16_t>(13);
    // A negative score shows that the field is printed as a signed number: "CHA: -14", not 65522.
    h.minCharisma = static_cast<std::int16_t>(-14);
    h.price = 1234;
    h.maxQuantity = static_cast<std::uint16_t>(5);
    h.loreToIdentify = static_cast<std::uint16_t>(25);
    h.weight = 3;
    SetName(h.inventoryIcon, "ISCRL01");
    SetName(h.groundIcon, "GSCRL01");
    SetName(h.descriptionIcon, "CSCRL01");
    SetName(h.replacementItem, "MISC01");

    // The Add calls return the new entry's index, and the Get calls turn it into a reference. Each
    // reference is finished with before the next Add call, so nothing here relies on references
    // staying valid while the lists grow.
    const int a = doc.AddAbility();
    ItemAbility& ab = doc.GetAbility(a);
    ab.attackType = static_cast<std::uint8_t>(3);
    ab.forceIdentify = static_cast<std::uint8_t>(1);
    ab.target = static_cast<std::uint16_t>(4);
    ab.range = static_cast<std::uint16_t>(30);
    // Zero is a listed value here and not a missing one: the sheet must print "Ammo type: Melee".
    ab.ammoType = static_cast<std::uint16_t>(0);
    ab.speed = static_cast<std::uint16_t>(2);
    ab.thac0Modifier = static_cast<std::uint16_t>(1);
    ab.damageDiceCount = static_cast<std::uint16_t>(2);
    ab.damageDiceSides = static_cast<std::uint16_t>(6);
    ab.damageBonus = static_cast<std::uint16_t>(3);
    ab.damageType = static_cast<std::uint16_t>(1);
    ab.charges = static_cast<std::uint16_t>(4);
    ab.projectileAnimation = static_cast<std::uint16_t>(38);
    SetName(ab.quickIcon, "SPWI304");

    // The inner call adds the effect and returns its index. Being an argument, it is evaluated
    // before the outer lookup runs, so the lookup finds the new entry.
    ItemEffect& damage = doc.GetAbilityEffect(a, doc.AddAbilityEffect(a));
    damage.type = static_cast<std::uint16_t>(12);
    damage.target = static_cast<std::uint8_t>(2);
    damage.parameter1 = 7;
    damage.parameter2 = 3;
    damage.timeMode = static_cast<std::uint8_t>(1);
    damage.timeLength = 60;
    damage.probability = static_cast<std::uint16_t>(100);
    damage.diceCount = 3;
    damage.diceSides = 6;
    // Two bits at once check that the saving throws are printed as a list: "Spells, Breath
    // Weapon".
    damage.savingThrow = 1U | 2U;
    damage.saveBonus = -2;
    // An effect without a name of its own: type 200 must print as "Unknown Effect 200", and its
    // target, left at 0, as "0 (not in the list)". Its byte 9 must appear under "0Dh".
    ItemEffect& unknown = doc.GetAbilityEffect(a, doc.AddAbilityEffect(a));
    unknown.type = static_cast<std::uint16_t>(200);
    unknown.unknown0D[0] = 9;

    // Most numbers of this effect stay at zero, to show that zeros are written out ("Probability:
    // 0 %", "Dice: 0d0") and not dropped.
    ItemEffect& haste = doc.GetEquippedEffect(doc.AddEquippedEffect());
    haste.type = static_cast<std::uint16_t>(16);
    haste.target = static_cast<std::uint8_t>(1);
    haste.timeMode = static_cast<std::uint8_t>(2);
    SetName(haste.resource, "SPWI305");
}

// Each printed phrase of the small item: every field's label with its value and page name.
const char* const kSmallItemPhrases[] = {
    "scroll.itm",
    "General",
    "Identified Name: 1001 Description: 1002",
    "Unidentified Name: 1003 Description: 1004",
    "Attributes: Two-Handed, Droppable (6)",
    "Type: 0B Scroll",
    "Graphics",
    "Inventory graphic: ISCRL01",
    "Ground graphic: GSCRL01",
    "Description graphic: CSCRL01",
    "Character graphic: Leather Armor (\"2A\")",
    "Restrictions",
    "Usable by",
    "Class: Cleric, Cleric/Mage, Cleric/Thief,",
    "Druid",
    "Alignment: Neutral, Lawful | Good, Neutral, Evil",
    "Race: Dwarf, Half-Elf, Halfling, Human, Gnome",
    "Also set: bit 29",
    "Minimum ability score requirements",
    "STR: 12",
    "STR bonus: 50",
    "INT: 9",
    "WIS: 10",
    "DEX: 11",
    "CON: 13",
    "CHA: -14",
    "Statistics/Effects",
    "Price: 1234",
    "Max. quantity: 5",
    "Lore to id: 25",
    "Weight: 3",
    "When destroyed display this item: MISC01",
    "Unknown bytes in Item Header: 19h: 7 0 0, 24h: 0 0, 60h: 0 0 0 0, 6Eh: 0 0",
    "Effects when equipped by character (1)",
    "Effect 0 16 HASTE (Haste); Target: Wielder (self); Parameter 1: 0; Parameter 2: 0; Time "
    "mode: While equipped; Time length: 0; Probability: 0 %; File: SPWI305; Dice: 0d0; Saving "
    "throw: None; Save bonus: 0",
    "Abilities (1)",
    "Item Ability 0",
    "Attack type: Magic",
    "Target: Area",
    "Range: 30",
    "Ammo type: Melee",
    "Speed: 2",
    "THAC0 modifier: 1",
    "Damage: 2d6+3",
    "Damage type: 1",
    "Charges: 4",
    "Quick icon: SPWI304",
    "Animation: (previous) Fireball",
    "Force identification before use: Yes (1)",
    "Unknown bytes: 02h: 0 0, 24h: 0 0 0 0 0 0, 2Ch: 0 0 0 0 0 0 0 0 0 0 0 0",
    "Effects on target when ability above used (2)",
    "Target Effect 0 12 DAMAGE (Damage); Target: Preset Target; Parameter 1: 7; Parameter 2: 3; "
    "Time mode: Permanent; Time length: 60; Probability: 100 %; File: (none); Dice: 3d6; Saving "
    "throw: Spells, Breath Weapon; Save bonus: -2",
    "Target Effect 1 200 Unknown Effect 200; Target: 0 (not in the list);",
    "Unknown bytes: 03h: 0, 0Dh: 9, 2Ch: 0 0 0 0",
    "Page 1 of 1",
};

// Words whose box leaves the printer's paint rectangle, and pairs of words that overlap.
struct LayoutFaults {
    // Each entry is a finished failure message with the page, the word and its box, so an empty
    // list means the check passed and a full one can be printed as it stands.
    QStringList offPage;
    QStringList overlaps;
};

// Both arguments must use the same measure, points from the paper's top left, which is what
// PaintRectPoints supplies. Words are first tested against the paint rectangle one by one, then
// compared in pairs within their own page. The function only collects faults; the caller decides
// what to expect.
LayoutFaults CheckLayout(const pdftext::Layout& layout, const QRectF& paint)
{
    // pdftotext's boxes reach a little past the glyphs (the font's own ascent and descent).
    const QRectF allowed = paint.adjusted(-1, -2, 1, 2);
    LayoutFaults faults;
    // The pointers lead into layout.words, which must therefore outlive this map. A temporary
    // passed as the argument lives until the call's full expression ends, and the returned faults
    // hold strings of their own, so callers may pass pdftext::Words(pdf) directly.
    std::map<int, std::vector<const pdftext::Word*>> pages;
    for (const pdftext::Word& w : layout.words) {
        if (!allowed.contains(w.box))
            faults.offPage << QStringLiteral("page %1: %2 at (%3, %4, %5, %6)")
                                  .arg(w.page)
                                  .arg(w.text)
                                  .arg(w.box.left())
                                  .arg(w.box.top())
                                  .arg(w.box.right())
                                  .arg(w.box.bottom());
        // A word off the page is still kept for the overlap check, so it can be reported in both
        // lists.
        pages[w.page].push_back(&w);
    }
    for (auto& [page, words] : pages) {
        // Sorting by the top edge is what allows the inner loop below to stop early.
        std::sort(words.begin(), words.end(),
                  [](const auto* a, const auto* b) { return a->box.top() < b->box.top(); });
        for (std::size_t i = 0; i < words.size(); ++i)
            for (std::size_t k = i + 1; k < words.size(); ++k) {
                // With the words in order of their tops, once one starts at or below the bottom of
                // word i, the rest do too. This keeps the comparison to words of about the same
                // height on the page instead of pairing up the whole page.
                if (words[k]->box.top() >= words[i]->box.bottom())
                    break;
                // Boxes of neighbouring lines touch; a real collision covers much of a word.
                const QRectF both = words[i]->box.intersected(words[k]->box);
                // Both directions must overlap. For a word 10 points high, a shared strip 3 points
                // high passes as touching lines, while one 6 points high and more than 1 point
                // wide is a fault.
                if (both.width() > 1 && both.height() > 0.5 * words[i]->box.height())
                    faults.overlaps << QStringLiteral("page %1: %2 / %3")
                                           .arg(page)
                                           .arg(words[i]->text, words[k]->text);
            }
    }
    return faults;
}

// Test-only PDF output: the sheet printed straight into a file through a PDF printer, as the
// view's print job draws it. Returns the number of pages, -1 when the file cannot be written.
int PrintSheetToPdf(COrvandelDoc& doc, const QString& title, const QString& path,
                    const QPageLayout& pageLayout, const ItemSheetExtras* extras = nullptr)
{
    // The format, file name and page layout are set before the painter begins, because begin opens
    // the output and starts the first page with them.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageLayout(pageLayout);
    QPainter painter;
    if (!painter.begin(&printer))
        return -1;
    ItemSheet sheet(doc, title, extras);
    // Paginate must run before DrawPage: it measures the text on the real output device and
    // decides the page breaks, and the footer "Page 1 of n" needs the total before the first page
    // is drawn.
    const int pages = sheet.Paginate(painter.device(), painter.viewport());
    for (int page = 1; page <= pages; ++page) {
        // The painter's begin has already opened page 1. Calling newPage before it as well would
        // put a blank page first and shift the count by one.
        if (page > 1)
            printer.newPage();
        sheet.DrawPage(painter, page);
    }
    // Ending the painter completes the PDF, which the callers read as soon as this function
    // returns.
    painter.end();
    return pages;
}

// Game data for the sheet: texts for a few string references and one icon picture.
class FakeExtras : public ItemSheetExtras {
public:
    // A reference that is not in the map gives no text, which the sheet must show as the bare
    // number. Tests use this to mix references with and without texts in one sheet.
    std::optional<std::string> Text(std::int32_t strref) const override
    {
        auto it = texts.find(strref);
        if (it == texts.end())
            return std::nullopt;
        return it->second;
    }
    // A null image stands for "no picture". As icon itself starts out null, tests that set only
    // texts get a sheet without pictures, even for the inventory icon.
    QImage Icon(std::string_view resource) const override
    {
        return everyIcon || resource == "ISCRL01" ? icon : QImage();
    }
    std::map<std::int32_t, std::string> texts;
    QImage icon;
    bool everyIcon = false; // the icon for every name, not only the inventory icon's
};

// Answers the print dialogs with handler while it lives.
class DialogAnswers {
public:
    // The handler is one setting for the whole program and not one for each window, so it stays in
    // force for any print dialog opened during this object's life. What the handler captures by
    // reference must live at least as long.
    explicit DialogAnswers(PrintDialogHandler handler)
    {
        AfxSetPrintDialogHandler(std::move(handler));
    }
    // This sets an empty handler and does not bring back an earlier one, so two of these objects
    // must not be nested: the end of the inner one would leave the outer one without its answers.
    ~DialogAnswers() { AfxSetPrintDialogHandler({}); }
    // A copy's destructor would clear the handler while the first object still counts on it.
    DialogAnswers(const DialogAnswers&) = delete;
    DialogAnswers& operator=(const DialogAnswers&) = delete;
};

class PrintedSheetTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps Google Test from running the test's body. The missing tool
    // thus counts as a failure, not as a skipped test, and is reported once for each test instead
    // of as a row of empty texts.
    void SetUp() override
    {
        if (!pdftext::Available())
            FAIL() << "pdftotext (Debian's poppler-utils) is missing: run tools/deps.sh";
    }
    // Gives a path in the test's own temporary folder without creating the file. Google Test makes
    // a new fixture for each test, so equal names in two tests never meet, and the folder is
    // removed with the fixture.
    QString File(const char* name) { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
};

// The number of each page of a PDF file, in the file's order, as its footer says.
std::vector<int> FooterPages(const QString& pdf)
{
    static const QRegularExpression footer(QStringLiteral("Page (\\d+) of \\d+$"));
    std::vector<int> numbers;
    // A page whose text does not end in a footer gives an empty capture, and toInt makes that 0.
    // Such a page therefore shows up as a 0 in the result instead of being left out.
    for (const QString& page : pdftext::PageTexts(pdf))
        numbers.push_back(footer.match(page).captured(1).toInt());
    return numbers;
}

// The printer's paint rectangle in points from the paper's top left, as pdftotext measures.
QRectF PaintRectPoints(const QPageLayout& layout) { return layout.paintRect(QPageLayout::Point); }
} // namespace

// Runs the whole path of a direct print: a real main window, a saved item, the application's own
// printer and the menu command. The other sheet tests mostly go through PrintSheetToPdf and skip
// the window.
TEST_F(PrintedSheetTest, PrintShowsEveryFieldWithThePagesNames)
{
    MainWindowHarness h;
    ASSERT_TRUE(h.Started());
    FillSmallItem(h.Doc());
    // Saving gives the document the file name that heads the sheet. An unsaved one is headed
    // "Untitled", which is checked against further down.
    ASSERT_TRUE(h.SaveAs(File("scroll.itm")));
    const QString pdf = File("scroll.pdf");
    h.App().GetPrinter().setOutputFormat(QPrinter::PdfFormat);
    h.App().GetPrinter().setOutputFileName(pdf);
    // One page of A4 with narrow margins holds the small item, as Print Setup may leave it.
    h.App().GetPrinter().setPageSize(QPageSize(QPageSize::A4));
    h.App().GetPrinter().setPageMargins(QMarginsF(8, 8, 8, 8), QPageLayout::Millimeter);
    MessageBoxRecorder boxes;
    // The command must have finished writing the PDF when it returns, as the next lines read the
    // file without waiting.
    ASSERT_TRUE(h.Frame().SendCommand(ID_FILE_PRINT_DIRECT));
    EXPECT_TRUE(boxes.texts.isEmpty());

    EXPECT_EQ(PdfPageCount(pdf), 1);
    const QString text = pdftext::Text(pdf);
    // The phrases are looked for anywhere in the text, so this loop checks that they are present
    // but not their order. The phrases hold single spaces where the sheet has a line break, which
    // is how pdftext::Text must deliver them.
    for (const char* phrase : kSmallItemPhrases)
        EXPECT_TRUE(text.contains(QString::fromUtf8(phrase)))
            << phrase << "\nin: " << text.toStdString();
    // The page lists the groups that may use the item; Bard, Elf and Chaotic may not.
    EXPECT_FALSE(text.contains(QStringLiteral("Bard")));
    // The search includes the label because "Elf" alone would be found in "Half-Elf", a race that
    // may use the item.
    EXPECT_FALSE(text.contains(QStringLiteral("Race: Elf")));
    EXPECT_FALSE(text.contains(QStringLiteral("Chaotic")));
    // Without game data nothing but the item's own bytes is shown.
    EXPECT_FALSE(text.contains(QStringLiteral("Untitled")));

    const LayoutFaults faults =
        CheckLayout(pdftext::Words(pdf), PaintRectPoints(h.App().GetPrinter().pageLayout()));
    EXPECT_TRUE(faults.offPage.isEmpty()) << faults.offPage.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(faults.overlaps.isEmpty()) << faults.overlaps.join(QLatin1Char('\n')).toStdString();
}

TEST_F(PrintedSheetTest, ThreeHundredAbilitiesRunOntoNumberedPagesInOrder)
{
    MainWindowHarness h;
    ASSERT_TRUE(h.Started());
    COrvandelDoc& doc = h.Doc();
    constexpr int kAbilities = 300;
    for (int i = 0; i < kAbilities; ++i) {
        const int a = doc.AddAbility();
        // The range runs from 1000 to 1299 and parameter 1 from 50000 to 50299. Each value occurs
        // once and has a fixed number of digits, so none is the beginning of another and each one
        // identifies its ability in the text.
        doc.GetAbility(a).range = static_cast<std::uint16_t>(1000 + i);
        ItemEffect& e = doc.GetAbilityEffect(a, doc.AddAbilityEffect(a));
        // The types repeat after 153: ability 154 has type 0 again, and ability 200 has type 46.
        // The check of the printed text works out the same remainder.
        e.type = static_cast<std::uint16_t>(i % 154);
        e.parameter1 = 50000 + i;
    }
    const QString pdf = File("many.pdf");
    h.App().GetPrinter().setOutputFormat(QPrinter::PdfFormat);
    h.App().GetPrinter().setOutputFileName(pdf);
    MessageBoxRecorder boxes;
    {
        // Returning true accepts the dialog with the printer as it is, so the whole sheet is
        // printed once. The inner scope removes the handler before the preview is opened.
        DialogAnswers accept([](QPrinter&, bool) { return true; });
        ASSERT_TRUE(h.Frame().SendCommand(ID_FILE_PRINT));
    }
    EXPECT_TRUE(boxes.texts.isEmpty());

    const int pages = PdfPageCount(pdf);
    // With only a few pages the checks on page breaks would prove little. This check and the next
    // are fatal because the loop below reads pageTexts by page number.
    ASSERT_GT(pages, 10);
    const QStringList pageTexts = pdftext::PageTexts(pdf);
    ASSERT_EQ(pageTexts.size(), pages);
    for (int p = 0; p < pages; ++p) {
        EXPECT_TRUE(pageTexts[p].endsWith(QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages)))
            << "page " << p + 1 << ": " << pageTexts[p].right(80).toStdString();
        // An effect's lines stay on one page: each one that starts on a page ends there.
        EXPECT_EQ(pageTexts[p].count(QStringLiteral("Target Effect 0 ")),
                  pageTexts[p].count(QStringLiteral("Save bonus: ")))
            << "page " << p + 1;
    }

    // Every ability once, with its own range and its one effect, in order through the pages.
    // A footer comes between the last line of a page and the first of the next.
    QString text = pdftext::Text(pdf);
    // The footers are taken out so that an ability that begins at the top of a page still reads as
    // following directly on the one before.
    text.remove(QRegularExpression(QStringLiteral(" Page \\d+ of \\d+")));
    EXPECT_TRUE(text.startsWith(QStringLiteral("Untitled General")));
    EXPECT_TRUE(text.contains(QStringLiteral("Abilities (300)")));
    qsizetype at = 0;
    for (int i = 0; i < kAbilities; ++i) {
        // The space at the end matters: without it "Item Ability 1" would also be found in "Item
        // Ability 10" and the count would not be 1.
        const QString heading = QStringLiteral("Item Ability %1 ").arg(i);
        EXPECT_EQ(text.count(heading), 1) << i;
        const qsizetype found = text.indexOf(heading, at);
        // indexOf gives -1 for a heading that is missing or comes too early, which is below any
        // value of at. The check is fatal because the next line would otherwise carry the -1 into
        // the following searches.
        ASSERT_GE(found, at) << i;
        at = found;
        EXPECT_TRUE(text.indexOf(QStringLiteral("Range: %1").arg(1000 + i), at) > at) << i;
        // The two searches agree only if the first effect after this heading has the expected
        // type: for ability 160 that is "Target Effect 0 6 ". If no effect followed at all, both
        // would give -1 and still agree, so the total after the loop is needed as well.
        const QString effect = QStringLiteral("Target Effect 0 %1 ").arg(i % 154);
        EXPECT_EQ(text.indexOf(effect, at), text.indexOf(QStringLiteral("Target Effect 0"), at))
            << i;
        EXPECT_TRUE(text.contains(QStringLiteral("Parameter 1: %1;").arg(50000 + i))) << i;
    }
    EXPECT_EQ(text.count(QStringLiteral("Target Effect 0 ")), kAbilities);

    const LayoutFaults faults =
        CheckLayout(pdftext::Words(pdf), PaintRectPoints(h.App().GetPrinter().pageLayout()));
    EXPECT_TRUE(faults.offPage.isEmpty()) << faults.offPage.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(faults.overlaps.isEmpty()) << faults.overlaps.join(QLatin1Char('\n')).toStdString();

    // Print Preview draws the same pages.
    int previewPages = -1;
    // The action must be set up before the command is sent, because the preview is modal and the
    // command does not return until it is closed.
    WhenModalOpens([&](QWidget* preview) {
        auto* widget = preview->findChild<QPrintPreviewWidget*>();
        // The preview may count its pages some time after it opens, hence the wait. If the widget
        // is not found, previewPages stays -1 and the comparison at the end fails.
        if (widget != nullptr) {
            (void)QTest::qWaitFor([&] { return widget->pageCount() > 0; });
            previewPages = widget->pageCount();
        }
        // This stands outside the check for the widget because the preview has to be closed in any
        // case; otherwise its modal loop would keep the test from going on.
        preview->close();
    });
    ASSERT_TRUE(h.TriggerCommand(ID_FILE_PRINT_PREVIEW));
    EXPECT_EQ(previewPages, pages);
}

TEST_F(PrintedSheetTest, PictureOfAPrintedPage)
{
    // SetUp looks only for pdftotext, so this second tool needs its own check.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        FAIL() << "pdftoppm (Debian's poppler-utils) is missing: run tools/deps.sh";
    // The sheet without game data, as the item's bytes alone give it (GamePages.Screenshots
    // pictures one with a game's texts and a mod's icons).
    COrvandelDoc doc;
    FillSmallItem(doc);
    const QString pdf = File("sheet.pdf");
    const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                         QPageLayout::Millimeter);
    ASSERT_GE(PrintSheetToPdf(doc, QStringLiteral("scroll.itm"), pdf, a4), 1);
    const QString folder = ScreenshotDir();
    // mkpath also succeeds when the folder is already there, so the test can be run again over an
    // earlier picture.
    ASSERT_TRUE(QDir().mkpath(folder));
    QProcess render;
    // Draws page 1 alone at 80 dots per inch, which makes A4 about 661 by 935 pixels. With
    // -singlefile the tool adds no page number to the name, so the picture is exactly
    // printed-sheet.png, as the last check and the README expect it.
    render.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                  QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                  QStringLiteral("1"), QStringLiteral("-singlefile"), pdf,
                  folder + QStringLiteral("/printed-sheet")});
    // The limit is in milliseconds, so one minute. The call also returns false when the program
    // did not start, and the exit code on the next line means something only once it has finished.
    ASSERT_TRUE(render.waitForFinished(60000));
    EXPECT_EQ(render.exitCode(), 0);
    EXPECT_FALSE(QImage(folder + QStringLiteral("/printed-sheet.png")).isNull());
}

TEST_F(PrintedSheetTest, PagesFollowThePrintersPaperAndMarginsAndLongTextsWrap)
{
    COrvandelDoc doc;
    FillSmallItem(doc);
    // Starts at 1 because FillSmallItem has already added ability 0. The 39 added here make 40,
    // the number the loop near the end of the test looks for.
    for (int i = 1; i < 40; ++i)
        doc.AddAbilityEffect(doc.AddAbility());
    // A description far longer than a page, and one word wider than any line.
    std::string longText;
    // Numbered words let the test find out whether any word was lost, or printed out of order,
    // where the description runs from line to line and from page to page.
    for (int w = 0; w < 1500; ++w)
        longText += "word" + std::to_string(w) + ' ';
    const std::string wide(400, 'W');
    FakeExtras extras;
    extras.texts = {{1001, "Scroll of Fireball"}, {1002, longText + wide}};
    // The layouts mix units, paper sizes and directions. The narrowest is the last: A6 is 105 by
    // 148 mm, and its margins leave a column 60 mm wide and 88 mm high.
    const struct {
        const char* what;
        QPageLayout layout;
    } cases[] = {
        {"A4", QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                           QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter)},
        {"Letter", QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                               QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch)},
        {"A4 landscape", QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                     QMarginsF(20, 15, 20, 15), QPageLayout::Millimeter)},
        {"A6, wide margins", QPageLayout(QPageSize(QPageSize::A6), QPageLayout::Portrait,
                                         QMarginsF(25, 30, 20, 30), QPageLayout::Millimeter)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString pdf = File("paper.pdf");
        // The cases share one file name, so the old file goes first. Otherwise a print that wrote
        // nothing would be judged by the pages of the case before it.
        QFile::remove(pdf);
        const int pages =
            PrintSheetToPdf(doc, QStringLiteral("scroll.itm"), pdf, c.layout, &extras);
        ASSERT_GT(pages, 1);
        EXPECT_EQ(PdfPageCount(pdf), pages);
        const pdftext::Layout words = pdftext::Words(pdf);
        ASSERT_EQ(words.pages.size(), static_cast<std::size_t>(pages));
        // fullRect is the whole paper with its margins, turned for landscape, so A4 on its side is
        // about 842 by 595 points. The 1 point allowed below is for rounding.
        const QSizeF paper = c.layout.fullRect(QPageLayout::Point).size();
        EXPECT_NEAR(words.pages.front().width(), paper.width(), 1);
        EXPECT_NEAR(words.pages.front().height(), paper.height(), 1);
        const LayoutFaults faults = CheckLayout(words, PaintRectPoints(c.layout));
        // A layout fault in a sheet this long can repeat for thousands of words, so the message
        // shows the first ten.
        EXPECT_TRUE(faults.offPage.isEmpty())
            << faults.offPage.mid(0, 10).join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(faults.overlaps.isEmpty())
            << faults.overlaps.mid(0, 10).join(QLatin1Char('\n')).toStdString();

        // The whole text is there, in order, across as many lines and pages as it needs.
        const QString text = pdftext::Text(pdf);
        EXPECT_TRUE(text.startsWith(QStringLiteral("scroll.itm Scroll of Fireball General")));
        qsizetype at = 0;
        for (int w = 0; w < 1500; ++w) {
            // Each search starts from the last word found, so a word out of order gives -1. The
            // space keeps "word1" from matching inside "word10".
            const qsizetype found = text.indexOf(QStringLiteral("word%1 ").arg(w), at);
            ASSERT_GE(found, at) << w;
            at = found;
        }
        QString joined = text.mid(at);
        // The wide word is broken over several lines and perhaps over a page end, so footers and
        // spaces are removed to join its pieces again. The footers go first, because their pattern
        // needs the spaces that the next line takes out.
        joined.remove(QRegularExpression(QStringLiteral("Page \\d+ of \\d+")));
        joined.remove(QLatin1Char(' '));
        EXPECT_TRUE(joined.contains(QString(400, QLatin1Char('W'))));
        // Asking for "Attack" straight after the number also shows that the heading stays on the
        // page of its first field; a break between them would put a footer there.
        for (int i = 0; i < 40; ++i)
            EXPECT_TRUE(text.contains(QStringLiteral("Item Ability %1 Attack").arg(i))) << i;
        // One arg call replaces both places marked %1, so this asks for the last page, such as
        // "Page 7 of 7".
        EXPECT_TRUE(text.endsWith(QStringLiteral("Page %1 of %1").arg(pages)));
    }
}

TEST_F(PrintedSheetTest, TextsOfEitherDirectionStayWithinTheirLines)
{
    COrvandelDoc doc; // its animation code is two NULs
    doc.GetHeader().identifiedName = 1001;
    doc.GetHeader().identifiedDescription = 1002;
    doc.GetHeader().unidentifiedName = 1003;
    doc.GetHeader().unidentifiedDescription = 1004;
    // A right-to-left paragraph: Hebrew words with numbered Latin ones between them.
    const std::string shalom = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D";
    std::string hebrew;
    for (int w = 0; w < 80; ++w)
        hebrew += shalom + " word" + std::to_string(w) + ' ';
    // Sixty columns parted only by tabs are wider than a line, so the sheet has to break at tabs
    // as well as at spaces. Read back from the PDF, the tabs must come out as spaces.
    std::string tabs;
    for (int c = 0; c < 60; ++c)
        tabs += "col" + std::to_string(c) + '\t';
    // The literal is split after \x01 because a hex escape takes in every hex digit that follows,
    // and the "a" and "f" of "after" are hex digits. The NUL in the middle is why the string is
    // later built with its length, less the closing NUL, instead of from a plain pointer.
    static constexpr char kControls[] = "before\x01"
                                        "after\0end\x7F.";
    FakeExtras extras;
    extras.texts = {{1001, shalom + " name"},
                    {1002, hebrew},
                    {1003, tabs},
                    {1004, std::string(kControls, sizeof kControls - 1)}};
    const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                         QPageLayout::Millimeter);
    const QString pdf = File("directions.pdf");
    ASSERT_GE(PrintSheetToPdf(doc, QStringLiteral("texts.itm"), pdf, a4, &extras), 1);

    const QRectF paint = PaintRectPoints(a4);
    const pdftext::Layout words = pdftext::Words(pdf);
    const LayoutFaults faults = CheckLayout(words, paint);
    EXPECT_TRUE(faults.offPage.isEmpty())
        << faults.offPage.mid(0, 10).join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(faults.overlaps.isEmpty())
        << faults.overlaps.mid(0, 10).join(QLatin1Char('\n')).toStdString();

    const QString text = pdftext::Text(pdf);
    // Only the presence of the words is checked, not their order, since text that runs in both
    // directions may be read back in another order than it was written.
    for (int w = 0; w < 80; ++w)
        EXPECT_TRUE(text.contains(QStringLiteral("word%1 ").arg(w))) << w;
    for (int c = 0; c < 60; ++c)
        EXPECT_TRUE(text.contains(QStringLiteral("col%1 ").arg(c))) << c;
    // Control characters have no glyph: they are left out rather than drawn as boxes.
    EXPECT_TRUE(text.contains(QStringLiteral("Description: 1004 beforeafterend. ")))
        << text.toStdString();
    // Two NULs are no animation code: the value is empty, not a quoted nothing.
    EXPECT_TRUE(text.contains(
        QStringLiteral("Description graphic: (none) Character graphic: Restrictions")))
        << text.toStdString();

    // Every line of the right-to-left paragraph ends at the right edge of the page's text.
    std::map<int, qreal> lineRight; // top of a line of "wordN" -> its rightmost word's right
    std::map<int, bool> hasNumberedWord;
    for (const pdftext::Word& w : words.words) {
        // Rounding the top gives the words of one line the same key although their boxes may
        // differ by a fraction of a point.
        const int top = qRound(w.box.top());
        // The right edge is collected from all words, because the rightmost word of such a line
        // may be a Hebrew one. The "word" test then only marks which lines belong to the
        // paragraph. A new map entry starts at 0, which any word on the page exceeds.
        lineRight[top] = std::max(lineRight[top], w.box.right());
        if (w.text.startsWith(QStringLiteral("word")))
            hasNumberedWord[top] = true;
    }
    int rightToLeftLines = 0;
    for (const auto& [top, numbered] : hasNumberedWord) {
        EXPECT_NEAR(lineRight[top], paint.right(), 3) << "line at " << top;
        ++rightToLeftLines;
    }
    // Without this, the loop above would also pass if no line had been recognised.
    EXPECT_GT(rightToLeftLines, 5);
}

TEST_F(PrintedSheetTest, ANarrowPageKeepsRoomForTheHeadingBesideTheIcons)
{
    COrvandelDoc doc;
    FillSmallItem(doc);
    FakeExtras extras;
    // Four times as wide as high, so the picture takes its room from the width, which the heading
    // needs beside it.
    extras.icon = QImage(600, 150, QImage::Format_ARGB32);
    // A QImage made from a size has undefined pixels until it is filled.
    extras.icon.fill(QColor(0, 160, 160));
    extras.everyIcon = true;
    // A6 with wide margins: a text column of 60 mm.
    const QPageLayout a6(QPageSize(QPageSize::A6), QPageLayout::Portrait, QMarginsF(25, 30, 20, 30),
                         QPageLayout::Millimeter);
    const QString title = QStringLiteral("a-rather-long-file-name-of-an-item-that-wraps.itm");
    const QString with = File("icons.pdf");
    const QString without = File("plain.pdf");
    const int pagesWith = PrintSheetToPdf(doc, title, with, a6, &extras);
    // The plain sheet is the measure for the others. The extras hold no texts, so the two files
    // have the same words and any difference in pages comes from the pictures.
    const int pagesWithout = PrintSheetToPdf(doc, title, without, a6);
    ASSERT_GT(pagesWithout, 1);
    // The icons cost the heading a few lines, not a page for each of its letters.
    EXPECT_LE(pagesWith, pagesWithout + 1);
    const QStringList pages = pdftext::PageTexts(with);
    ASSERT_FALSE(pages.isEmpty());
    QString first = pages.front();
    // The title wraps in the narrow column, and each break reads back as a space at a place that
    // depends on the font. It has no spaces itself, so removing them all restores it.
    first.remove(QLatin1Char(' '));
    EXPECT_TRUE(first.startsWith(title + QStringLiteral("General"))) << first.toStdString();
    const LayoutFaults faults = CheckLayout(pdftext::Words(with), PaintRectPoints(a6));
    EXPECT_TRUE(faults.offPage.isEmpty())
        << faults.offPage.mid(0, 10).join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(faults.overlaps.isEmpty())
        << faults.overlaps.mid(0, 10).join(QLatin1Char('\n')).toStdString();

    // The narrow column wraps the class list often, always between two classes.
    for (const QString& line : pdftext::RawText(with).split(QLatin1Char('\n')))
        EXPECT_FALSE(line.trimmed().endsWith(QLatin1Char('/'))) << line.toStdString();

    // A file name as long as a file system allows is a heading taller than the page: it runs on
    // over two pages or so, not one page for each of its lines.
    const QString longest = QString(251, QLatin1Char('n')) + QStringLiteral(".itm");
    const QString longestPdf = File("longest.pdf");
    // The name has 251 letters and the 4 characters of ".itm", 255 in all. The limit compares it
    // with the same plain sheet under the shorter title.
    EXPECT_LE(PrintSheetToPdf(doc, longest, longestPdf, a6), pagesWithout + 3);
    QString all = pdftext::Text(longestPdf);
    all.remove(QRegularExpression(QStringLiteral("Page \\d+ of \\d+")));
    all.remove(QLatin1Char(' '));
    EXPECT_TRUE(all.startsWith(longest + QStringLiteral("General"))) << all.left(300).toStdString();
}

TEST_F(PrintedSheetTest, AStringReferenceStaysOnThePageOfItsText)
{
    COrvandelDoc doc;
    FillSmallItem(doc);
    const QPageLayout a6(QPageSize(QPageSize::A6), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                         QPageLayout::Millimeter);
    // A description before it one line longer each time, until the number of the next one has
    // been the last line of page 1.
    int split = 0;
    // Six more words each time push the next reference further down in small steps. The loop ends
    // after three sheets in which the text moved to page 2, so it seldom needs the full 400 words.
    for (int words = 0; words < 400 && split < 3; words += 6) {
        SCOPED_TRACE(words);
        std::string before;
        for (int w = 0; w < words; ++w)
            before += "text ";
        FakeExtras extras;
        // The description 1002 is printed before the name 1003, so its length alone decides where
        // that name falls on the page.
        extras.texts = {{1002, before + "end"}, {1003, "Unread scroll"}};
        const QString pdf = File("ref.pdf");
        QFile::remove(pdf);
        ASSERT_GE(PrintSheetToPdf(doc, QStringLiteral("scroll.itm"), pdf, a6, &extras), 1);
        const QStringList pages = pdftext::PageTexts(pdf);
        ASSERT_GE(pages.size(), 2);
        // While the text still fits on page 1 there is no break between number and text to check.
        if (pages[0].contains(QStringLiteral("Unread scroll")))
            continue;
        // The text has gone to page 2, so its number must have gone with it: absent from page 1,
        // and directly before the text on page 2.
        ++split;
        EXPECT_FALSE(pages[0].contains(QStringLiteral("Name: 1003")));
        EXPECT_TRUE(pages[1].contains(QStringLiteral("Name: 1003 Unread scroll")))
            << pages[1].left(200).toStdString();
    }
    // Shows that the break did fall at this reference at least once; otherwise nothing above would
    // have been checked.
    EXPECT_GT(split, 0);
}

TEST_F(PrintedSheetTest, GameDataAddsTheNameTextsAndIconsOnlyWhenGiven)
{
    COrvandelDoc doc;
    FillSmallItem(doc);
    FakeExtras extras;
    // The references 1002 and 1003 are left without texts, so the sheet shows numbers with and
    // without a text side by side.
    extras.texts = {{1001, "Scroll of Fireball"}, {1004, "Unread scroll"}};
    extras.icon = QImage(16, 16, QImage::Format_ARGB32);
    extras.icon.fill(QColor(255, 0, 0));
    const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                         QPageLayout::Millimeter);
    const QString with = File("with.pdf");
    const QString without = File("without.pdf");
    ASSERT_GE(PrintSheetToPdf(doc, QStringLiteral("scroll.itm"), with, a4, &extras), 1);
    ASSERT_GE(PrintSheetToPdf(doc, QStringLiteral("scroll.itm"), without, a4), 1);
    const QString withText = pdftext::Text(with);
    EXPECT_TRUE(withText.startsWith(QStringLiteral("scroll.itm Scroll of Fireball General")));
    EXPECT_TRUE(
        withText.contains(QStringLiteral("Name: 1001 Scroll of Fireball Description: 1002 ")));
    EXPECT_TRUE(withText.contains(QStringLiteral("Description: 1004 Unread scroll Attributes")));
    const QString withoutText = pdftext::Text(without);
    EXPECT_TRUE(withoutText.startsWith(QStringLiteral("scroll.itm General")));
    // "Fireball" alone would not do: the plain sheet prints it too, as the name of the ability's
    // projectile animation. Followed by "Desc" it can only be the item's name before its
    // description.
    EXPECT_FALSE(withoutText.contains(QStringLiteral("Fireball Desc")));
    EXPECT_FALSE(withoutText.contains(QStringLiteral("Unread")));

    // The one icon the game data has (the inventory icon) stands at the top right of page 1.
    const auto redAtTopRight = [&](const ItemSheetExtras* e, int page) {
        // A picture with one pixel for each point of A4. Drawing on an image instead of into a PDF
        // lets the test read the colours back directly.
        QImage image(595, 842, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        ItemSheet sheet(doc, QStringLiteral("scroll.itm"), e);
        const QRect paint(40, 40, 515, 762);
        // A page past the last one counts as having no icon, so DrawPage is asked only for pages
        // that Paginate has laid out.
        if (sheet.Paginate(&image, paint) < page)
            return false;
        sheet.DrawPage(painter, page);
        // The painter is ended before the pixels are read, so that the drawing is complete.
        painter.end();
        int red = 0;
        // Searches the corner of the paint rectangle, 80 rows from its top and the columns 474 to
        // 554. QRect::right() is the last column inside, 40 + 515 - 1 = 554, so the inner loop
        // includes it.
        for (int y = paint.top(); y < paint.top() + 80; ++y)
            for (int x = paint.right() - 80; x <= paint.right(); ++x)
                red += image.pixelColor(x, y) == QColor(255, 0, 0) ? 1 : 0;
        // The icon is 16 by 16, or 256 pixels at its own size. Only pure red is counted, so the
        // limit of 100 leaves room for blended edges but is far above a few stray pixels.
        return red > 100;
    };
    EXPECT_TRUE(redAtTopRight(&extras, 1));
    EXPECT_FALSE(redAtTopRight(nullptr, 1));
    EXPECT_FALSE(redAtTopRight(&extras, 2));
}

TEST_F(PrintedSheetTest, PrintDialogsPageRangeIsPrinted)
{
    MainWindowHarness h;
    ASSERT_TRUE(h.Started());
    for (int i = 0; i < 120; ++i)
        h.Doc().AddAbility();
    const QString pdf = File("range.pdf");
    h.App().GetPrinter().setOutputFormat(QPrinter::PdfFormat);
    h.App().GetPrinter().setOutputFileName(pdf);
    {
        // The handler plays the user who chooses pages 2 to 3 in the dialog and accepts it.
        DialogAnswers pages([](QPrinter& printer, bool) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(2, 3);
            return true;
        });
        ASSERT_TRUE(h.Frame().SendCommand(ID_FILE_PRINT));
    }
    const QStringList pages = pdftext::PageTexts(pdf);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(PdfPageCount(pdf), 2);
    // Takes both numbers from the footer. The second must be the total of the whole sheet, so a
    // printed page reads like "Page 2 of 9" and not "Page 1 of 2".
    const QRegularExpression footer(QStringLiteral("Page (\\d+) of (\\d+)$"));
    const QRegularExpressionMatch second = footer.match(pages[0]);
    const QRegularExpressionMatch third = footer.match(pages[1]);
    EXPECT_EQ(second.captured(1), QStringLiteral("2"));
    EXPECT_EQ(third.captured(1), QStringLiteral("3"));
    EXPECT_GT(second.captured(2).toInt(), 3);
    // The title heads page 1 alone, so the first page of this file must not have it.
    EXPECT_FALSE(pages[0].contains(QStringLiteral("Untitled")));

    // The range belonged to that job: direct print prints every page.
    QFile::remove(pdf);
    // The handler is gone by now and direct print asks nothing, so a range still set on the shared
    // printer would show up as a file of two pages.
    ASSERT_TRUE(h.Frame().SendCommand(ID_FILE_PRINT_DIRECT));
    // The total in the earlier job's footer is compared with the pages now really written.
    EXPECT_EQ(PdfPageCount(pdf), second.captured(2).toInt());
}

TEST_F(PrintedSheetTest, CommandLinePrintDrawsTheSheetOfTheFile)
{
    const QString item = File("bow.itm");
    {
        COrvandelDoc doc;
        FillSmallItem(doc);
        // A second ability sets this item apart from the usual small one: the sheet must say
        // "Abilities (2)".
        doc.AddAbility();
        // The item is written in an inner scope, so its document is gone before the program starts
        // and the sheet can only come from the file. encodeName puts the path into the bytes the
        // file system uses.
        ASSERT_TRUE(doc.OnSaveDocument(QFile::encodeName(item).toStdString()));
    }
    const QString pdf = File("bow.pdf");
    QTemporaryDir settings;
    AppSettings::UseLocation(settings.path());
    int rc = -1;
    {
        // Declared before the application and so destroyed after it: the redirection to the PDF
        // covers the program's whole run, including its end.
        JobsTo jobs(pdf);
        COrvandelApp app;
        app.SetCommandLine({QStringLiteral("-p"), item});
        rc = app.Run();
    }
    // Objects given to deleteLater wait for an event loop, and none runs after Run has returned.
    // Sending these events here deletes them now, before the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(rc, 0);
    const QString text = pdftext::Text(pdf);
    EXPECT_TRUE(text.startsWith(QStringLiteral("bow.itm General"))) << text.left(80).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Type: 0B Scroll")));
    EXPECT_TRUE(text.contains(QStringLiteral("Abilities (2)")));
    EXPECT_TRUE(text.contains(QStringLiteral("Item Ability 1 ")));
}

TEST_F(PrintedSheetTest, EveryCorpusItemPrintsWholeWithinItsPages)
{
    std::vector<std::filesystem::path> files;
    const std::filesystem::path root(ORVANDEL_CORPUS_DIR);
    // With an error code, is_directory returns false for a folder that does not exist instead of
    // throwing, so a missing corpus leads to the skip below.
    std::error_code ec;
    if (std::filesystem::is_directory(root, ec))
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
            if (entry.is_regular_file() && entry.path().extension() == ".itm")
                files.push_back(entry.path());
    if (files.empty())
        GTEST_SKIP() << "no corpus at " << ORVANDEL_CORPUS_DIR;
    // A directory is listed in no set order. Sorting gives the same order of sheets, and so the
    // same page numbers in messages, on every run.
    std::sort(files.begin(), files.end());

    // All sheets go into one PDF file, one after the other, as so many print jobs would.
    const QString pdf = File("corpus.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                      QMarginsF(0.4, 0.4, 0.4, 0.4), QPageLayout::Inch));
    QPainter painter;
    ASSERT_TRUE(painter.begin(&printer));
    int pages = 0;
    int abilities = 0;
    int abilityEffects = 0;
    int equipped = 0;
    for (const std::filesystem::path& file : files) {
        SCOPED_TRACE(file.string());
        COrvandelDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(file.string()));
        // The counts come from the documents themselves and are compared later with how often the
        // headings occur in the printed text, so an ability or effect lost at a page break shows
        // in the totals.
        abilities += doc.GetAbilityCount();
        for (int i = 0; i < doc.GetAbilityCount(); ++i)
            abilityEffects += doc.GetAbilityEffectCount(i);
        equipped += doc.GetEquippedEffectCount();
        ItemSheet sheet(doc, QString::fromStdString(file.filename().string()), nullptr);
        // Each item is laid out on its own, so its footers start again at "Page 1 of", although
        // the file goes on.
        const int count = sheet.Paginate(painter.device(), painter.viewport());
        for (int page = 1; page <= count; ++page) {
            // False only for the very first page, 0 + 1, which begin has opened. After a first
            // item of two pages, the next one starts with 2 + 1 = 3 and gets its new page.
            if (pages + page > 1)
                printer.newPage();
            sheet.DrawPage(painter, page);
        }
        pages += count;
    }
    painter.end();

    EXPECT_EQ(PdfPageCount(pdf), pages);
    const QString text = pdftext::Text(pdf);
    for (const std::filesystem::path& file : files)
        EXPECT_TRUE(text.contains(QString::fromStdString(file.filename().string()) +
                                  QStringLiteral(" General Identified Name: ")))
            << file;
    // The field after the number is part of the pattern, so an ability counts only when its
    // heading is followed directly by its first line.
    EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("Item Ability \\d+ Attack type: "))),
              abilities);
    EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("Target Effect \\d+ \\d+ "))),
              abilityEffects);
    // Equipped effects are headed "Effect 0 16" and those of abilities "Target Effect 0 12". The
    // look-behind tests the word before the space, which leaves the second kind to the count
    // above.
    EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("(?<!Target) Effect \\d+ \\d+ "))),
              equipped);
    const LayoutFaults faults =
        CheckLayout(pdftext::Words(pdf), PaintRectPoints(printer.pageLayout()));
    EXPECT_TRUE(faults.offPage.isEmpty())
        << faults.offPage.mid(0, 10).join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(faults.overlaps.isEmpty())
        << faults.overlaps.mid(0, 10).join(QLatin1Char('\n')).toStdString();
}

TEST_F(PrintedSheetTest, CopiesAreEachPrintedWhenThePrinterMakesNone)
{
    MainWindowHarness h;
    ASSERT_TRUE(h.Started());
    for (int i = 0; i < 120; ++i)
        h.Doc().AddAbility();
    const QString pdf = File("copies.pdf");
    h.App().GetPrinter().setOutputFormat(QPrinter::PdfFormat);
    h.App().GetPrinter().setOutputFileName(pdf);
    // The test depends on this: since a PDF printer makes no copies itself, the program must draw
    // the pages again, and the copies can be counted in the file.
    ASSERT_FALSE(h.App().GetPrinter().supportsMultipleCopies());
    // For pages 2 to 3 twice, collated copies come as whole sets, 2 3 2 3, and uncollated ones
    // page by page, 2 2 3 3. The last case has a range of a single page and an odd number of
    // copies.
    const struct {
        int copies;
        bool collate;
        int from, to; // 0: all pages
        std::vector<int> pages;
    } cases[] = {
        {1, true, 2, 3, {2, 3}},
        {2, true, 2, 3, {2, 3, 2, 3}},
        {2, false, 2, 3, {2, 2, 3, 3}},
        {3, false, 4, 4, {4, 4, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.copies << " copies, collate " << c.collate);
        QFile::remove(pdf);
        {
            // The handler refers to the current case. It lives in the inner scope, so it is
            // removed before the loop goes on to the next one.
            DialogAnswers answers([&](QPrinter& printer, bool) {
                printer.setCopyCount(c.copies);
                printer.setCollateCopies(c.collate);
                printer.setPrintRange(QPrinter::PageRange);
                printer.setFromTo(c.from, c.to);
                return true;
            });
            ASSERT_TRUE(h.Frame().SendCommand(ID_FILE_PRINT));
        }
        // The footers give the order of the pages in the file, which the plain page count on the
        // next line cannot show.
        EXPECT_EQ(FooterPages(pdf), c.pages);
        EXPECT_EQ(PdfPageCount(pdf), static_cast<int>(c.pages.size()));
    }
    // The copies belonged to that job: direct print makes one.
    QFile::remove(pdf);
    ASSERT_TRUE(h.Frame().SendCommand(ID_FILE_PRINT_DIRECT));
    const std::vector<int> once = FooterPages(pdf);
    ASSERT_FALSE(once.empty());
    EXPECT_EQ(once.front(), 1);
    // A second copy would bring page 1 again, so a single 1 means a single copy, however many
    // pages the sheet has.
    EXPECT_EQ(std::count(once.begin(), once.end(), 1), 1);
}

TEST_F(PrintedSheetTest, PrintFromPreviewIsFilePrintsJobWithItsRangeAndCopies)
{
    MainWindowHarness h;
    ASSERT_TRUE(h.Started());
    for (int i = 0; i < 120; ++i)
        h.Doc().AddAbility();
    // The printer's own output file is set to a name that must never appear. If the preview
    // printed without passing the hook that JobsTo uses, the pages would land here and the check
    // near the end would fail.
    const QString never = File("never.pdf");
    h.App().GetPrinter().setOutputFormat(QPrinter::PdfFormat);
    h.App().GetPrinter().setOutputFileName(never);
    // The job's set-up is File > Print's: its dialog, and the hook every print job passes.
    const QString pdf = File("preview.pdf");
    JobsTo jobs(pdf);
    int dialogs = 0;
    // The flag tells the Print dialog from the one that only sets up the printer. Counting the
    // calls shows that printing from the preview asks exactly once.
    DialogAnswers answers([&](QPrinter& printer, bool setupOnly) {
        EXPECT_FALSE(setupOnly);
        ++dialogs;
        printer.setCopyCount(2);
        printer.setCollateCopies(true);
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(3, 4);
        return true;
    });
    bool found = false;
    WhenModalOpens([&](QWidget* preview) {
        // The preview's button is found by its text. The found flag makes sure that one action
        // alone is triggered, even if more of them carry the same text, as a second job would
        // write over the first.
        for (QAction* action : preview->findChildren<QAction*>())
            if (action->text() == QStringLiteral("Print") && !found) {
                found = true;
                action->trigger();
            }
        // The preview may have closed itself after printing. If the action was not found it is
        // still open, and closing it here lets the command return and the check on found fail.
        if (preview->isVisible())
            preview->close();
    });
    MessageBoxRecorder boxes;
    ASSERT_TRUE(h.TriggerCommand(ID_FILE_PRINT_PREVIEW));
    EXPECT_TRUE(found);
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(boxes.texts.isEmpty());
    // Pages 3 to 4, two collated copies: both the range and the number of copies set in the dialog
    // must have reached the job.
    EXPECT_EQ(FooterPages(pdf), (std::vector<int>{3, 4, 3, 4}));
    EXPECT_FALSE(QFile::exists(never));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr); // the preview closed once printed
}

TEST_F(PrintedSheetTest, ResourceNamesCopyOutOfThePdfAsTyped)
{
    COrvandelDoc doc;
    FillSmallItem(doc);
    // The three names hold "fi", "fl" and "ffi", which many fonts draw as one joined sign. Copied
    // out of the PDF, such a sign would no longer be the letters of the resource's name.
    SetName(doc.GetHeader().replacementItem, "fire01");
    SetName(doc.GetEquippedEffect(0).resource, "spflayer");
    SetName(doc.GetAbility(0).quickIcon, "office");
    // The title comes first and then the phrases its sheet must hold. Some of them are labels,
    // since "Effects" and "identification" hold such letter pairs too.
    std::vector<std::pair<QString, QStringList>> sheets = {
        {QStringLiteral("p_fitisc.itm"),
         {QStringLiteral("p_fitisc.itm"),
          QStringLiteral("When destroyed display this item: fire01"),
          QStringLiteral("File: spflayer;"), QStringLiteral("Quick icon: office"),
          QStringLiteral("Effects when equipped"), QStringLiteral("Force identification")}}};
    const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                         QPageLayout::Millimeter);
    const QString pdf = File("names.pdf");
    ASSERT_GE(PrintSheetToPdf(doc, sheets[0].first, pdf, a4), 1);
    // The first entry is the sheet made up here, which the phrases belong to. The texts of the
    // real files are added after it and share only the search for ligatures.
    QStringList texts = {pdftext::Text(pdf)};
    // The real files whose names hold "fi" and "fl".
    const std::filesystem::path mod =
        std::filesystem::path(ORVANDEL_CORPUS_DIR) / "evancauteren__bg2-autumns-twilight-mod";
    for (const char* file : {"p_fitisc.itm", "p_skewp1.itm"}) {
        COrvandelDoc real;
        // Without the corpus the files cannot be opened and are passed over, so the test still
        // checks the sheet made up above.
        if (!real.OnOpenDocument((mod / file).string()))
            continue;
        const QString out = File("real.pdf");
        QFile::remove(out);
        ASSERT_GE(PrintSheetToPdf(real, QString::fromLatin1(file), out, a4), 1);
        texts << pdftext::Text(out);
        EXPECT_TRUE(texts.back().startsWith(QString::fromLatin1(file) + QStringLiteral(" General")))
            << texts.back().left(80).toStdString();
        if (std::string_view(file) == "p_skewp1.itm") {
            EXPECT_TRUE(texts.back().contains(QStringLiteral("spflayer")));
        }
    }
    for (const QString& phrase : sheets[0].second)
        EXPECT_TRUE(texts[0].contains(phrase)) << phrase.toStdString();
    // U+FB00 to U+FB06 are Unicode's Latin ligatures, from "ff" to "st". One of them in the text
    // means that letters were joined in the PDF.
    for (const QString& text : texts)
        for (const QChar c : text)
            EXPECT_FALSE(c.unicode() >= 0xFB00 && c.unicode() <= 0xFB06)
                << "ligature U+" << std::hex << static_cast<unsigned>(c.unicode());
}

TEST_F(PrintedSheetTest, TheJobIsNamedAfterTheItemAndItsFooterGivesPathAndDate)
{
    MainWindowHarness h;
    ASSERT_TRUE(h.Started());
    FillSmallItem(h.Doc());
    const QString item = File("a7-sw03.itm");
    ASSERT_TRUE(h.SaveAs(item));
    const QString pdf = File("a7.pdf");
    // The printer is given no output file in this test; the redirection set up here is what leads
    // the job to the PDF.
    JobsTo jobs(pdf);
    h.App().GetPrinter().setPageSize(QPageSize(QPageSize::A4));
    h.App().GetPrinter().setPageMargins(QMarginsF(8, 8, 8, 8), QPageLayout::Millimeter);
    ASSERT_TRUE(h.Frame().SendCommand(ID_FILE_PRINT_DIRECT));
    // The name print queues list and the print dialog's file name start from.
    EXPECT_EQ(h.App().GetPrinter().docName(), QStringLiteral("a7-sw03.itm"));
    // The title is read from the PDF's own data and not from the page, so it shows that the job's
    // name reached the file as well as the printer object.
    EXPECT_EQ(pdftext::Title(pdf), QStringLiteral("a7-sw03.itm"));
    const QStringList pages = pdftext::PageTexts(pdf);
    ASSERT_EQ(pages.size(), 1);
    // Written with the default locale and its short form, which the footer must use too for the
    // two strings to agree.
    const QString date = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
    EXPECT_TRUE(pages[0].endsWith(
        QStringLiteral("%1 %2 Page 1 of 1").arg(QFileInfo(item).absoluteFilePath(), date)))
        << pages[0].right(120).toStdString();
    const LayoutFaults faults =
        CheckLayout(pdftext::Words(pdf), PaintRectPoints(h.App().GetPrinter().pageLayout()));
    EXPECT_TRUE(faults.offPage.isEmpty()) << faults.offPage.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(faults.overlaps.isEmpty()) << faults.overlaps.join(QLatin1Char('\n')).toStdString();
}

TEST_F(PrintedSheetTest, AValueNotInAListIsWrittenAsTheListWritesItsValues)
{
    // The three values cover a listed type, the first one past it, and one that needs three hex
    // digits. 0x1FF also shows that the field is not cut to one byte, which would give FF.
    const struct {
        std::uint16_t itemType;
        const char* shown;
    } cases[] = {
        {0x23, "Type: 23 Wand"},
        {0x24, "Type: 24 (not in the list)"},
        {0x1FF, "Type: 1FF (not in the list)"},
    };
    const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                         QPageLayout::Millimeter);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        COrvandelDoc doc;
        doc.GetHeader().itemType = c.itemType;
        const QString pdf = File("type.pdf");
        QFile::remove(pdf);
        ASSERT_GE(PrintSheetToPdf(doc, QStringLiteral("type.itm"), pdf, a4), 1);
        const QString text = pdftext::Text(pdf);
        // The next heading is part of the search, so nothing may follow the value: "Type: 23 Wand"
        // must be directly before "Graphics".
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.shown) + QStringLiteral(" Graphics")))
            << text.left(400).toStdString();
    }
}

TEST_F(PrintedSheetTest, NoHeadingEndsAPageAndNoLastEffectStartsOneAlone)
{
    // Items whose page breaks fall everywhere: a description one line longer each time pushes
    // every later line down.
    const QPageLayout a5(QPageSize(QPageSize::A5), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                         QPageLayout::Millimeter);
    // Anchored at the end, so it matches a page whose last words are a heading. A new heading on
    // the sheet has to be added here to be covered.
    static const QRegularExpression heading(QStringLiteral(
        "(General|Identified|Unidentified|Attributes and type|Graphics|Restrictions|Usable by|"
        "Minimum ability score requirements|Statistics/Effects|Effects when equipped by "
        "character \\(\\d+\\)|Abilities \\(\\d+\\)|Item Ability \\d+|Effects on target when "
        "ability above used \\(\\d+\\))$"));
    static const QRegularExpression footer(QStringLiteral(" ?Page \\d+ of \\d+$"));
    // Counts pages that start with an ability's second effect. They show that breaks between
    // effects do happen, so that the check on the third effect is not passed for want of breaks.
    int startsWithEffectBeforeLast = 0;
    // Steps of 12 words from 0 to 468 give 40 different sheets.
    for (int words = 0; words < 480; words += 12) {
        SCOPED_TRACE(words);
        COrvandelDoc doc;
        FillSmallItem(doc);
        // FillSmallItem gave ability 0 two effects. The third brings it level with the six
        // abilities added below, so that effect 2 is the last one in each of the seven.
        doc.AddAbilityEffect(0);
        for (int a = 0; a < 6; ++a) {
            const int i = doc.AddAbility();
            for (int e = 0; e < 3; ++e)
                doc.GetAbilityEffect(i, doc.AddAbilityEffect(i)).type =
                    static_cast<std::uint16_t>(12);
        }
        std::string before;
        for (int w = 0; w < words; ++w)
            before += "text ";
        FakeExtras extras;
        extras.texts = {{1002, before + "end"}};
        const QString pdf = File("keep.pdf");
        QFile::remove(pdf);
        ASSERT_GT(PrintSheetToPdf(doc, QStringLiteral("keep.itm"), pdf, a5, &extras), 1);
        const QStringList pages = pdftext::PageTexts(pdf);
        for (qsizetype p = 0; p < pages.size(); ++p) {
            // Works on a copy without the footer, because both patterns look at the very end or
            // the very beginning of the page's own text.
            QString body = pages[p];
            body.remove(footer);
            EXPECT_FALSE(heading.match(body).hasMatch())
                << "page " << p + 1 << " ends: " << body.right(80).toStdString();
            // Page 1 starts with the title, so only later pages can begin with an effect carried
            // over.
            if (p > 0) {
                // Every ability has three effects.
                EXPECT_FALSE(body.startsWith(QStringLiteral("Target Effect 2 ")))
                    << "page " << p + 1;
                startsWithEffectBeforeLast +=
                    body.startsWith(QStringLiteral("Target Effect 1 ")) ? 1 : 0;
            }
        }
    }
    // Some breaks did fall between an ability's effects.
    EXPECT_GT(startsWithEffectBeforeLast, 0);
}
