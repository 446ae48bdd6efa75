// What a game and a mod's own folders add to the pages of the real main window: the texts of the
// string references on General, the icons on Graphics and Abilities; and without either, pages
// exactly as they were.
#include "support/MainWindowHarness.h"

#include "views/game/GameSession.h"
#include "views/game/IconPicture.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
constexpr int kGeneralTab = 0, kGraphicsTab = 1, kAbilitiesTab = 4;

// The text of a read-only box of the General page, single- or multi-line.
QString boxText(QWidget* box)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        return line->text();
    if (auto* multi = qobject_cast<QPlainTextEdit*>(box))
        return multi->toPlainText();
    return QStringLiteral("<no box>");
}

// Replaces the text of a box by typing over it, as a user does (never emptying a number box,
// which would ask for an integer).
void typeInto(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
}

// The additions a page carries: its pictures and the "Pictures" group box.
qsizetype additionsOn(CFormView* page)
{
    QWidget* form = page->GetFormWidget();
    return form->findChildren<IconPicture*>().size() +
           (form->findChild<QGroupBox*>(QStringLiteral("pictures")) != nullptr ? 1 : 0);
}

// An item saved at path with the given names and string references.
void writeItem(const QString& path, const char* inventory = "", int identifiedName = 0)
{
    COrvandelDoc doc;
    ItemHeader& hdr = doc.GetHeader();
    hdr.inventoryIcon.SetText(inventory);
    hdr.identifiedName.set(identifiedName);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    ASSERT_TRUE(doc.OnSaveDocument(QFile::encodeName(path).toStdString()));
}
} // namespace

// Without a game and without icons beside the item, no page gains a widget or a text.
TEST(GamePages, WithoutGameOrIconsThePagesAreAsBefore)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString item = dir.filePath(QStringLiteral("mod/itm/a.itm"));
    writeItem(item, "SW1H01", 1);
    // Files beside it, but no icons.
    writeItem(dir.filePath(QStringLiteral("mod/other/b.itm")));
    for (const QString& file : {QString(), item}) {
        SCOPED_TRACE(file.toStdString());
        MainWindowHarness h(file.isEmpty() ? QStringList() : QStringList{file});
        ASSERT_TRUE(h.Started());
        EXPECT_FALSE(GameSession::Instance().HasSources());
        for (int tab : {kGeneralTab, kGraphicsTab, kAbilitiesTab}) {
            h.SelectTab(tab);
            ASSERT_NE(h.CurrentPage(), nullptr);
            EXPECT_EQ(additionsOn(h.CurrentPage()), 0) << tab;
        }
        h.SelectTab(kGeneralTab);
        auto* number = h.Control<QLineEdit>(1010);
        ASSERT_NE(number, nullptr);
        typeInto(number, QStringLiteral("3"));
        EXPECT_EQ(h.Doc().GetHeader().identifiedName.get(), 3);
        for (int box : {1007, 1008, 1025, 1019})
            EXPECT_EQ(boxText(h.Control(box)), QString()) << box;
        h.SelectTab(kAbilitiesTab);
        QTest::mouseClick(h.Control(1011), Qt::LeftButton); // "New" ability
        typeInto(h.Control<QLineEdit>(1027), QStringLiteral("SW1H01"));
        EXPECT_EQ(additionsOn(h.CurrentPage()), 0);
    }
}
