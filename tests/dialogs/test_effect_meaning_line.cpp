// SPDX-License-Identifier: GPL-3.0-or-later
// The "Meaning:" line of "Effect Properties": read through the accessibility tree as the user
// types into the type, parameters, file and dice; the described controls keep their places and
// Tab order, and the record is written only as OK has always written it.
#include "dialogs/CEffectPropertiesDlg.h"
#include "dialogs/EffectReading.h"
#include "item/ItemRecords.h"

#include "DialogDriver.h"

#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <cstring>

using namespace dlgtest;

namespace {

// The text field named name below iface, depth first (its label has the same name).
QAccessibleInterface* FindByName(QAccessibleInterface* iface, const QString& name)
{
    if (iface == nullptr)
        return nullptr;
    if (iface->role() == QAccessible::EditableText && iface->text(QAccessible::Name) == name)
        return iface;
    for (int i = 0; i < iface->childCount(); ++i)
        if (QAccessibleInterface* found = FindByName(iface->child(i), name))
            return found;
    return nullptr;
}

// What an assistive tool reads as the dialog's "Meaning:".
QString Meaning(QWidget* dialog)
{
    QAccessibleInterface* line =
        FindByName(QAccessible::queryAccessibleInterface(dialog), QStringLiteral("Meaning:"));
    return line != nullptr ? line->text(QAccessible::Value) : QStringLiteral("(no Meaning:)");
}

ItemEffect Effect(std::uint16_t type, std::int32_t p1, std::int32_t p2)
{
    ItemEffect e{};
    e.type = type;
    e.target = 1;
    e.parameter1 = p1;
    e.parameter2 = p2;
    return e;
}

int Edit(ItemEffect& effect, std::function<void(QWidget*)> driver)
{
    CEffectPropertiesDlg dlg;
    dlg.m_pEffect = &effect;
    return RunModal(dlg, std::move(driver));
}

} // namespace

TEST(EffectMeaningLine, FollowsEveryEditAsTyped)
{
    ItemEffect effect = Effect(12, 10, 0x80000);
    const ItemEffect before = effect;
    const int rc = Edit(effect, [](QWidget* d) {
        EXPECT_EQ(Meaning(d), QStringLiteral("Damage: 10 fire damage"));
        TypeInto(Ctl<QLineEdit>(d, 1010), QStringLiteral("25"));
        EXPECT_EQ(Meaning(d), QStringLiteral("Damage: 25 fire damage"));
        TypeInto(Ctl<QLineEdit>(d, 1024), QStringLiteral("2"));
        TypeInto(Ctl<QLineEdit>(d, 1026), QStringLiteral("6"));
        EXPECT_EQ(Meaning(d), QStringLiteral("Damage: 2d6+25 fire damage"));
        // half typed: a lone minus sign is no number yet, the last number stands
        TypeInto(Ctl<QLineEdit>(d, 1011), QStringLiteral("-"));
        EXPECT_EQ(Meaning(d), QStringLiteral("Damage: 2d6+25 fire damage"));
        TypeInto(Ctl<QLineEdit>(d, 1011), QStringLiteral("131072"));
        EXPECT_EQ(Meaning(d), QStringLiteral("Damage: 2d6+25 cold damage"));

        // The type from the list, one item down at a time: 13, then on to 44 and 146.
        auto* type = Ctl<QComboBox>(d, 1013);
        type->setFocus();
        QTest::keyClick(type, Qt::Key_Down);
        EXPECT_EQ(Meaning(d), QStringLiteral("Kill outright (bit 17)"));
        for (int i = 13; i < 44; ++i)
            QTest::keyClick(type, Qt::Key_Down);
        ASSERT_EQ(type->currentIndex(), 44);
        TypeInto(Ctl<QLineEdit>(d, 1010), QStringLiteral("2"));
        TypeInto(Ctl<QLineEdit>(d, 1011), QStringLiteral("1"));
        EXPECT_EQ(Meaning(d), QStringLiteral("Strength set to 2"));

        for (int i = 44; i < 146; ++i)
            QTest::keyClick(type, Qt::Key_Down);
        TypeInto(Ctl<QLineEdit>(d, 1010), QStringLiteral("10"));
        TypeInto(Ctl<QLineEdit>(d, 1011), QStringLiteral("0"));
        TypeInto(Ctl<QLineEdit>(d, 1018), QStringLiteral("spwi304"));
        EXPECT_EQ(Meaning(d), QStringLiteral("Cast spell SPWI304 at level 10"));
        Click(d, IDCANCEL);
    });
    EXPECT_EQ(rc, IDCANCEL);
    EXPECT_EQ(std::memcmp(&effect, &before, sizeof effect), 0) << "Cancel writes nothing";
}

TEST(EffectMeaningLine, SitsUnderTheControlsWhichKeepPlacesAndTabOrder)
{
    ItemEffect effect = Effect(420, 0, 0);
    Edit(effect, [](QWidget* d) {
        EXPECT_EQ(Meaning(d), QStringLiteral("Effect type 420, unknown to Enhanced Edition games"));
        auto* line = d->findChild<QLineEdit*>(QStringLiteral("effectMeaning"));
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->isReadOnly());
        EXPECT_EQ(line->focusPolicy(), Qt::NoFocus);
        // Below every described control, inside the dialog.
        for (QWidget* w : d->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (w == line || w->objectName().isEmpty() || !w->isVisible())
                continue;
            EXPECT_LT(w->geometry().bottom(), line->geometry().top())
                << w->objectName().toStdString();
        }
        EXPECT_LE(line->geometry().bottom(), d->height());
        // Tab from OK goes round the described controls and never onto the line.
        Ctl<QWidget>(d, IDOK)->setFocus();
        QStringList order;
        for (int i = 0; i < 20; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_NE(QApplication::focusWidget(), line);
            order << FocusedId();
        }
        EXPECT_EQ(order.mid(0, 3), (QStringList{QStringLiteral("2"), QStringLiteral("1013"),
                                                QStringLiteral("1014")}));
        Click(d, IDCANCEL);
    });
}

// The family is asked for when the line is made; a source that says Baldur's Gate names the
// types it does not know.
TEST(EffectMeaningLine, ReadsByTheCurrentFamily)
{
    EffectReading::Instance().SetSource([](bool) { return EffectFamily::BaldursGate; });
    ItemEffect effect = Effect(318, 0, 0);
    Edit(effect, [](QWidget* d) {
        EXPECT_EQ(Meaning(d), QStringLiteral("Effect type 318, unknown to Baldur's Gate games"));
        Click(d, IDCANCEL);
    });
    EffectReading::Instance().SetSource({});
}

// A picture of the dialog with its meaning line, for the documentation: $ORVANDEL_SCREENSHOT_DIR
// when set, else "screenshots" in the build tree.
TEST(EffectMeaningLine, Screenshot)
{
    ItemEffect effect = Effect(146, 10, 0);
    effect.resource.SetText("SPWI304");
    effect.timeMode = 1;
    effect.probability = 100;
    Edit(effect, [](QWidget* d) {
        EXPECT_EQ(Meaning(d), QStringLiteral("Cast spell SPWI304 at level 10"));
        const QString env = qEnvironmentVariable("ORVANDEL_SCREENSHOT_DIR");
        const QString dir = env.isEmpty() ? QStringLiteral("screenshots") : env;
        ASSERT_TRUE(QDir().mkpath(dir));
        EXPECT_TRUE(d->grab().save(dir + QStringLiteral("/dialog-135-meaning.png")));
        Click(d, IDCANCEL);
    });
}
