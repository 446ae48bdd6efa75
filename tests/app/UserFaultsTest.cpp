// SPDX-License-Identifier: GPL-3.0-or-later
// The editor as a person uses it, with real events: a held arrow across a message box and
// another window, the wheel over combo boxes, files dropped on dialogs, dialog titles, the Tab
// walk, Print Setup, "All Files", the prompts of disabled menu items and a drop of several
// files.
#include "support/MainWindowHarness.h"
#include "support/MessageBoxRecorder.h"
#include "support/ModalDriver.h"
#include "views/PageTestSupport.h"

#include "app/CAboutBox.h"
#include "dialogs/CAbilityUnknownsDlg.h"
#include "dialogs/CEffectPropertiesDlg.h"
#include "dialogs/CEffectUnknownsDlg.h"
#include "dialogs/CHeaderUnknownsDlg.h"
#include "framework/AfxPrintDialog.h"
#include "framework/DialogTemplate.h"
#include "framework/widgets/UpDownButton.h"
#include "item/ItemRecords.h"
#include "res/CommandIds.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QUrl>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>

using namespace pagetest;

// Readable texts in the failure messages.
void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// Answers every message box with a mouse click on its button after it has been up for a while,
// counting them, so that a box that keeps coming back makes the test fail instead of hang.
class SlowAnswerer {
public:
    explicit SlowAnswerer(int openForMs) : m_openFor(openForMs)
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible())
                return;
            if (box != m_current) {
                m_current = box;
                texts << box->text();
                m_shown.start();
                return;
            }
            if (m_shown.elapsed() < m_openFor)
                return;
            if (onAnswer)
                onAnswer();
            QAbstractButton* ok = box->button(QMessageBox::Ok);
            m_current = nullptr;
            if (ok != nullptr)
                QTest::mouseClick(ok, Qt::LeftButton);
            else
                box->reject();
        });
        m_timer.start();
    }
    QStringList texts;
    std::function<void()> onAnswer;

private:
    int m_openFor;
    QTimer m_timer;
    QElapsedTimer m_shown;
    QMessageBox* m_current = nullptr;
};

// A page field, its up-down, and the field whose emptied text makes every exchange fail.
struct HeldArrowCase {
    const char* what;
    int tab;
    int edit;
    int spin;
    int emptied;
    long long (*stored)(MainWindowHarness& h); // the field that edit stores
};
const HeldArrowCase kHeldArrowCases[] = {
    {"Statistics/Effects: Weight, Lore to id emptied", 3, 1040, 1016, 1013,
     [](MainWindowHarness& h) -> long long { return h.Doc().GetHeader().weight; }},
    {"Abilities: Speed, Range emptied", 4, 1044, 1019, 1015,
     [](MainWindowHarness& h) -> long long { return h.Doc().GetAbility(0).speed; }},
};

void OpenPage(MainWindowHarness& h, int tab)
{
    if (tab == 4 && h.Doc().GetAbilityCount() == 0)
        h.Doc().AddAbility();
    h.SelectTab(tab);
    ASSERT_EQ(h.CurrentTab(), tab);
    ASSERT_NE(h.CurrentPage(), nullptr);
}

} // namespace

// Holding an arrow while a field is empty shows the exchange's message once; the arrow stops
// there, nothing steps while the box is up or after it, even once the field is fixed.
TEST(HeldArrow, AFailedExchangeEndsTheRepeatWithOneMessage)
{
    for (const HeldArrowCase& c : kHeldArrowCases) {
        SCOPED_TRACE(c.what);
        MainWindowHarness h;
        ASSERT_TRUE(h.Started());
        OpenPage(h, c.tab);
        auto* edit = h.Control<QLineEdit>(c.edit);
        auto* spin = h.Control<UpDownButton>(c.spin);
        auto* emptied = h.Control<QLineEdit>(c.emptied);
        ASSERT_NE(edit, nullptr);
        ASSERT_NE(spin, nullptr);
        ASSERT_NE(emptied, nullptr);
        {
            MessageBoxRecorder first;
            Retype(emptied, QString());
            ASSERT_EQ(first.texts, QStringList{QStringLiteral("Please enter an integer.")});
        }
        const QString before = edit->text();
        const long long storedBefore = c.stored(h);

        SlowAnswerer answerer(600);
        QString textWhileUp;
        answerer.onAnswer = [&] { textWhileUp = edit->text(); };
        QToolButton* up = Arrow(spin, true);
        ASSERT_NE(up, nullptr);
        QTest::mousePress(up, Qt::LeftButton);
        QTest::qWait(900); // still held, after the box is gone
        EXPECT_EQ(answerer.texts, QStringList{QStringLiteral("Please enter an integer.")});
        const QString stepped = QString::number(before.toInt() + 1);
        EXPECT_EQ(textWhileUp, stepped) << "stepped while the message was up";
        EXPECT_EQ(edit->text(), stepped);
        EXPECT_FALSE(spin->isRepeating());

        // The empty field fixed: the arrow, still held, does not step or store by itself.
        Retype(emptied, QStringLiteral("5"));
        const QString fixed = edit->text();
        QTest::qWait(600);
        QTest::mouseRelease(up, Qt::LeftButton);
        QTest::qWait(200);
        EXPECT_EQ(edit->text(), fixed);
        EXPECT_EQ(answerer.texts.size(), 1);
        EXPECT_EQ(c.stored(h), storedBefore) << "a step the user did not make was stored";
    }
}

// A held arrow repeats while it is held, stops on release, and stops for good when another
// window takes the mouse.
TEST(HeldArrow, RepeatsOnlyWhileHeldAndStopsWhenAnotherWindowTakesTheMouse)
{
    MainWindowHarness h;
    ASSERT_TRUE(h.Started());
    OpenPage(h, 3);
    auto* weight = h.Control<QLineEdit>(1040);
    QToolButton* up = Arrow(h.Control<UpDownButton>(1016), true);
    ASSERT_NE(up, nullptr);

    QTest::mousePress(up, Qt::LeftButton);
    QTest::qWait(900);
    QTest::mouseRelease(up, Qt::LeftButton);
    const int held = weight->text().toInt();
    EXPECT_GT(held, 2) << "a held arrow repeats";
    EXPECT_EQ(h.Doc().GetHeader().weight, held);
    QTest::qWait(400);
    EXPECT_EQ(weight->text().toInt(), held) << "stepped after the release";

    // Another window opens while the arrow is held; its release never reaches the arrow.
    QDialog other(h.Window());
    other.setWindowTitle(QStringLiteral("Other"));
    int atOpen = -1;
    int atClose = -1;
    QTimer::singleShot(500, [&] {
        atOpen = weight->text().toInt();
        QTimer::singleShot(500, &other, [&] {
            atClose = weight->text().toInt();
            other.reject();
        });
        other.exec();
    });
    QTest::mousePress(up, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return atClose != -1; }, 3000));
    QTest::qWait(500);
    EXPECT_GT(atOpen, held);
    EXPECT_EQ(atClose, atOpen) << "stepped while another window had the mouse";
    EXPECT_EQ(weight->text().toInt(), atOpen) << "stepped after the other window closed";
    QTest::mouseRelease(up, Qt::LeftButton);
}

namespace {

void Wheel(QWidget* w, int notches)
{
    const QPointF at = QRectF(w->rect()).center();
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

} // namespace

// The wheel over a combo box without the focus chooses nothing, so values the box cannot show
// survive; with the focus a notch is what the Down key does.
TEST(WheelOverCombo, ChoosesOnlyWithTheFocusAsAKeyDoes)
{
    const int combos[] = {1042, 1043, 1017, 1020};
    for (int id : combos) {
        SCOPED_TRACE(id);
        ByteVec afterKey;
        for (bool byWheel : {false, true}) {
            MainWindowHarness h;
            ASSERT_TRUE(h.Started());
            ItemAbility& a = h.Doc().GetAbility(h.Doc().AddAbility());
            a.attackType = 7;
            a.target = 0;
            a.ammoType = 9;
            a.projectileAnimation = 300;
            OpenPage(h, 4);
            Activate(h.Window());
            auto* combo = h.Control<QComboBox>(id);
            ASSERT_NE(combo, nullptr);
            h.Control(1029)->setFocus(Qt::TabFocusReason);
            const ByteVec before = BytesOf(h.Doc().GetAbility(0));
            if (byWheel) {
                for (int notches : {-1, 1, -2})
                    Wheel(combo, notches);
                EXPECT_EQ(BytesOf(h.Doc().GetAbility(0)), before) << "the wheel without focus";
                EXPECT_EQ(combo->currentIndex(), -1);
            }
            combo->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(combo->hasFocus());
            if (byWheel)
                Wheel(combo, -1);
            else
                QTest::keyClick(combo, Qt::Key_Down);
            if (!byWheel)
                afterKey = BytesOf(h.Doc().GetAbility(0));
            else
                EXPECT_EQ(BytesOf(h.Doc().GetAbility(0)), afterKey) << "wheel and key differ";
            EXPECT_NE(BytesOf(h.Doc().GetAbility(0)), before);
        }
    }
}

// The same in Effect Properties, where OK stores what the combo boxes show.
TEST(WheelOverCombo, EffectPropertiesChoosesOnlyWithTheFocusAsAKeyDoes)
{
    enum How { WheelWithoutFocus, KeyWithFocus, WheelWithFocus };
    for (int id : {1013, 1014, 1015}) {
        SCOPED_TRACE(id);
        ByteVec afterKey;
        for (How how : {WheelWithoutFocus, KeyWithFocus, WheelWithFocus}) {
            ItemEffect effect{};
            effect.type = 400; // beyond the type list
            effect.target = 0;
            effect.timeMode = 77;
            const ItemEffect before = effect;
            CEffectPropertiesDlg dlg;
            dlg.m_pEffect = &effect;
            WhenModalOpens([id, how](QWidget* d) {
                Activate(d);
                auto* combo = DialogControl<QComboBox>(d, id);
                ASSERT_NE(combo, nullptr);
                if (how == WheelWithoutFocus) {
                    ASSERT_FALSE(combo->hasFocus());
                    Wheel(combo, -1);
                    Wheel(combo, 1);
                    EXPECT_EQ(combo->currentIndex(), -1);
                } else {
                    combo->setFocus(Qt::TabFocusReason);
                    if (how == KeyWithFocus)
                        QTest::keyClick(combo, Qt::Key_Down);
                    else
                        Wheel(combo, -1);
                    EXPECT_NE(combo->currentIndex(), -1);
                }
                PressDialogButton(d, IDOK);
            });
            EXPECT_EQ(dlg.DoModal(), IDOK);
            if (how == WheelWithoutFocus)
                EXPECT_EQ(BytesOf(effect), BytesOf(before));
            else if (how == KeyWithFocus)
                afterKey = BytesOf(effect);
            else
                EXPECT_EQ(BytesOf(effect), afterKey) << "wheel and key differ";
        }
    }
}

namespace {

// Drags files over target and drops them there as the window system delivers it: to the
// first widget from target up to its window that takes drops. Returns whether anyone took it.
bool DropFiles(QWidget* target, const QStringList& paths)
{
    // As file managers offer them: the addresses as a URI list and as plain text.
    QMimeData data;
    QList<QUrl> urls;
    QStringList text;
    for (const QString& p : paths) {
        urls << QUrl::fromLocalFile(p);
        text << urls.back().toString();
    }
    data.setUrls(urls);
    data.setText(text.join(u'\n'));
    QWidget* w = target;
    while (w != nullptr && !w->acceptDrops() && !w->isWindow())
        w = w->parentWidget();
    if (w == nullptr || !w->acceptDrops())
        return false;
    const QPointF at = QRectF(target->rect()).center();
    const QPointF inW = target->mapTo(w, at);
    QDragEnterEvent enter(inW.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &enter);
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(inW.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    QDropEvent drop(inW, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &drop);
    return drop.isAccepted();
}

// Drops a file on every edit box of the dialog: none takes it, nothing changes.
void ExpectEditsRefuseDrops(QWidget* d, const QString& file)
{
    const auto edits = d->findChildren<QWidget*>();
    int tried = 0;
    for (QWidget* w : edits) {
        auto* line = qobject_cast<QLineEdit*>(w);
        auto* text = qobject_cast<QPlainTextEdit*>(w);
        if (line == nullptr && text == nullptr)
            continue;
        const QString before = line != nullptr ? line->text() : text->toPlainText();
        EXPECT_FALSE(DropFiles(text != nullptr ? text->viewport() : w, {file}))
            << d->objectName().toStdString() << " edit " << w->objectName().toStdString();
        EXPECT_EQ(line != nullptr ? line->text() : text->toPlainText(), before)
            << d->objectName().toStdString() << " edit " << w->objectName().toStdString();
        ++tried;
    }
    EXPECT_GT(tried, 0) << d->objectName().toStdString();
}

} // namespace

TEST(DroppedFiles, NoDialogEditTakesThemAndOkStoresNothing)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("f"));
    WriteFile(file.toStdString(), {});
    ItemEffect effect{};
    effect.type = 12;
    effect.resource.SetText("SPWI101");
    effect.parameter2 = 0;
    const ItemEffect before = effect;
    {
        CEffectPropertiesDlg dlg;
        dlg.m_pEffect = &effect;
        WhenModalOpens([&](QWidget* d) {
            ExpectEditsRefuseDrops(d, file);
            PressDialogButton(d, IDOK);
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(BytesOf(effect), BytesOf(before));
    }
    auto refuse = [&](auto& dlg) {
        WhenModalOpens([&](QWidget* d) {
            ExpectEditsRefuseDrops(d, file);
            PressDialogButton(d, IDOK);
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
    };
    CHeaderUnknownsDlg header;
    refuse(header);
    CAbilityUnknownsDlg ability;
    refuse(ability);
    CEffectUnknownsDlg effectUnknowns;
    refuse(effectUnknowns);
    CAboutBox about;
    refuse(about);
    for (unsigned char b : header.m_bytes)
        EXPECT_EQ(b, 0);
}

// The dialogs the toolkit supplies (files, the game folder, printing) take no dropped file
// either: not in their edit boxes, spin boxes and editable lists, nor anywhere else in them.
TEST(DroppedFiles, NoStandardDialogTakesThem)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("f"));
    WriteFile(file.toStdString(), {});
    const struct {
        const char* what;
        int command;
    } cases[] = {{"Open", ID_FILE_OPEN},
                 {"Save As", ID_FILE_SAVE_AS},
                 {"Game Folder", ID_FILE_GAME_FOLDER},
                 {"Print Setup", ID_FILE_PRINT_SETUP},
                 {"Print", ID_FILE_PRINT},
                 {"Print Preview", ID_FILE_PRINT_PREVIEW}};
    MainWindowHarness h;
    ASSERT_TRUE(h.Started());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool ran = false;
        WhenModalOpens([&](QWidget* d) {
            ran = true;
            int edits = 0;
            for (QWidget* w : d->findChildren<QWidget*>()) {
                auto* line = qobject_cast<QLineEdit*>(w);
                if (line == nullptr && !w->acceptDrops())
                    continue;
                const QString before = line != nullptr ? line->text() : QString();
                EXPECT_FALSE(DropFiles(w, {file}))
                    << w->metaObject()->className() << " \"" << w->objectName().toStdString()
                    << "\"";
                if (line != nullptr) {
                    EXPECT_EQ(line->text(), before) << w->objectName().toStdString();
                    ++edits;
                }
            }
            EXPECT_GT(edits, 0);
            static_cast<QDialog*>(d)->reject();
        });
        ASSERT_TRUE(h.TriggerCommand(c.command));
        EXPECT_TRUE(ran);
    }
}

// While a modal dialog runs, a file dropped on the main window opens nothing.
TEST(DroppedFiles, TheMainWindowIgnoresThemWhileADialogRuns)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("other.itm"));
    WriteFile(file.toStdString(), HeaderBytes(NewHeader()));
    MainWindowHarness h;
    ASSERT_TRUE(h.Started());
    bool ran = false;
    WhenModalOpens([&](QWidget* d) {
        ran = true;
        EXPECT_FALSE(DropFiles(h.TabBar(), {file}));
        static_cast<QDialog*>(d)->reject();
    });
    ASSERT_TRUE(h.TriggerCommand(ID_APP_ABOUT));
    EXPECT_TRUE(ran);
    EXPECT_FALSE(h.IsCurrentFile(file));
    // Without a dialog the same drop opens the file.
    EXPECT_TRUE(DropFiles(h.TabBar(), {file}));
    EXPECT_TRUE(h.IsCurrentFile(file));
}

// Cancel to "Save changes?" ends a drop of several files: one question, nothing opened.
TEST(DroppedFiles, CancelEndsTheWholeDrop)
{
    QTemporaryDir dir;
    QStringList files;
    for (const char* name : {"a.itm", "b.itm", "c.itm"}) {
        files << dir.filePath(QString::fromLatin1(name));
        WriteFile(files.back().toStdString(), HeaderBytes(NewHeader()));
    }
    MainWindowHarness h;
    ASSERT_TRUE(h.Started());
    OpenPage(h, 3);
    {
        MessageBoxRecorder none;
        Retype(h.Control<QLineEdit>(1038), QStringLiteral("77")); // price
    }
    ASSERT_TRUE(h.Doc().IsModified());
    MessageBoxRecorder boxes;
    boxes.answers = {IDCANCEL, IDCANCEL, IDCANCEL};
    DropFiles(h.TabBar(), files);
    EXPECT_EQ(boxes.texts.size(), 1) << boxes.texts.join(u'|').toStdString();
    for (const QString& f : files)
        EXPECT_FALSE(h.IsCurrentFile(f));
    EXPECT_EQ(h.Doc().GetHeader().price, 77u);
    EXPECT_TRUE(h.Doc().IsModified());

    // Answered No, every file is opened in turn and the last stays open.
    boxes.texts.clear();
    boxes.answers = {IDNO};
    DropFiles(h.TabBar(), files);
    EXPECT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(h.IsCurrentFile(files.back()));
}

namespace {

// The caption of each dialog as its template states it.
QString Caption(int id)
{
    const DialogTemplate* t = AfxFindDialogTemplate(id);
    return t != nullptr ? QString::fromLatin1(t->caption) : QString();
}

// The title a dialog shows is caption and nothing else, whole.
void ExpectTitle(QWidget* d, const QString& caption)
{
    EXPECT_EQ(d->windowTitle(), caption);
    EXPECT_EQ(d->windowHandle()->title(), caption);
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    EXPECT_GE(d->width(), QFontMetrics(font).horizontalAdvance(caption)) << "cuts it";
}

void ExpectTitleIsItsCaption(QWidget* d, int id)
{
    SCOPED_TRACE(id);
    ExpectTitle(d, Caption(id));
}

} // namespace

// Started as the program starts, every dialog's title is exactly its caption, while the main
// window names the program; the window system appends no program name to the dialogs.
TEST(DialogTitles, AreTheirCaptionsAndOnlyTheMainWindowNamesTheProgram)
{
    QTemporaryDir settings;
    AppSettings::UseLocation(settings.path());
    COrvandelApp app;
    app.SetCommandLine({});
    bool checked = false;
    QTimer::singleShot(0, [&] {
        CFrameWnd* frame = app.m_pMainWnd;
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->GetSafeHwnd()->windowTitle(),
                  QStringLiteral("Untitled - Baldur's Gate Orvandel"));
        // A set display name is what the window system appends to every title.
        EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
        WhenModalOpens([](QWidget* d) {
            ExpectTitleIsItsCaption(d, 100);
            static_cast<QDialog*>(d)->reject();
        });
        frame->SendCommand(ID_APP_ABOUT);
        ItemEffect effect{};
        CEffectPropertiesDlg properties;
        properties.m_pEffect = &effect;
        CHeaderUnknownsDlg header;
        CAbilityUnknownsDlg ability;
        CEffectUnknownsDlg effectUnknowns;
        const std::pair<CDialog*, int> dialogs[] = {
            {&properties, 135}, {&header, 138}, {&ability, 139}, {&effectUnknowns, 140}};
        for (const auto& [dlg, templateId] : dialogs) {
            const int id = templateId; // Clang 14 cannot capture a structured binding
            WhenModalOpens([id](QWidget* d) {
                ExpectTitleIsItsCaption(d, id);
                static_cast<QDialog*>(d)->reject();
            });
            dlg->DoModal();
        }
        // The dialogs the toolkit supplies, opened by their commands.
        const std::pair<int, const char*> standard[] = {
            {ID_FILE_OPEN, "Open"},
            {ID_FILE_SAVE_AS, "Save As"},
            {ID_FILE_GAME_FOLDER, "Game Folder"},
            {ID_FILE_PRINT_SETUP, "Print Setup"},
            {ID_FILE_PRINT, "Print"},
            {ID_FILE_PRINT_PREVIEW, "Print Preview"}};
        for (const auto& [command, title] : standard) {
            const QString caption = QString::fromLatin1(title); // Clang 14: no binding captured
            bool opened = false;
            WhenModalOpens([caption, &opened](QWidget* d) {
                opened = true;
                SCOPED_TRACE(caption.toStdString());
                ExpectTitle(d, caption);
                static_cast<QDialog*>(d)->reject();
            });
            frame->SendCommand(command);
            EXPECT_TRUE(opened) << title;
        }
        checked = true;
        frame->GetSafeHwnd()->close();
    });
    EXPECT_EQ(app.Run(), 0);
    EXPECT_TRUE(checked);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Tab from the first control of each page goes round every stop once; each stop is a control
// of the page or the tab strip, which show their focus; no stop without a visible focus.
TEST(TabWalk, EveryStopShowsItsFocus)
{
    MainWindowHarness h;
    ASSERT_TRUE(h.Started());
    h.Doc().AddAbility();
    h.Doc().AddEquippedEffect();
    for (int tab = 0; tab < 5; ++tab) {
        SCOPED_TRACE(tab);
        h.SelectTab(tab);
        Activate(h.Window());
        std::set<QWidget*> controls;
        for (const auto& [id, ctrl] : h.CurrentPage()->Controls())
            if (ctrl->GetSafeHwnd() != nullptr)
                controls.insert(ctrl->GetSafeHwnd());
        h.TabBar()->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), h.TabBar());
        std::vector<QWidget*> stops;
        for (int i = 0; i < 60; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* now = QApplication::focusWidget();
            ASSERT_NE(now, nullptr);
            if (now == h.TabBar())
                break;
            stops.push_back(now);
            EXPECT_TRUE(controls.count(now) == 1)
                << "a stop on " << now->metaObject()->className() << " \""
                << now->objectName().toStdString() << "\"";
        }
        EXPECT_EQ(QApplication::focusWidget(), h.TabBar()) << "Tab came back to the tabs";
        EXPECT_FALSE(stops.empty());
    }
}

namespace {
// Whether two pictures of a widget differ where an eye sees it: a few pixels with a clear change
// of colour, not a frame drawn in nearly the colour beneath it.
bool VisiblyDiffer(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return true;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    int clear = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row);
            const QRgb q = y.pixel(col, row);
            const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q))});
            if (d >= 48)
                ++clear;
        }
    return clear >= 8;
}
} // namespace

// Each stop of the Tab walk looks clearly different while it has the focus: a stop drawn (almost)
// the same with and without it leaves the user guessing where the keys go.
TEST(TabWalk, EachStopLooksFocused)
{
    MainWindowHarness h;
    ASSERT_TRUE(h.Started());
    h.Doc().AddAbility();
    h.Doc().AddEquippedEffect();
    for (int tab = 0; tab < 5; ++tab) {
        SCOPED_TRACE(tab);
        h.SelectTab(tab);
        Activate(h.Window());
        // Focus frames show once the keyboard has moved the focus in the window, as a user's
        // Tab does.
        h.TabBar()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(h.TabBar(), Qt::Key_Tab);
        h.TabBar()->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), h.TabBar());
        std::vector<std::pair<QWidget*, QImage>> focused{{h.TabBar(), h.TabBar()->grab().toImage()}};
        for (int i = 0; i < 60; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* now = QApplication::focusWidget();
            ASSERT_NE(now, nullptr);
            // The stop before, now without the focus.
            auto& [before, withFocus] = focused.back();
            EXPECT_TRUE(VisiblyDiffer(before->grab().toImage(), withFocus))
                << "no visible focus on " << before->metaObject()->className() << " \""
                << before->objectName().toStdString() << "\"";
            if (now == h.TabBar())
                break;
            focused.emplace_back(now, now->grab().toImage());
        }
        EXPECT_GT(focused.size(), 1u);
    }
}

// The same in every dialog: Tab goes round its stops, each clearly drawn with the focus.
TEST(TabWalk, EachStopOfEveryDialogLooksFocused)
{
    auto walk = [](CDialog& dlg, const char* what) {
        SCOPED_TRACE(what);
        bool ran = false;
        WhenModalOpens([&](QWidget* d) {
            ran = true;
            Activate(d);
            QWidget* first = QApplication::focusWidget();
            ASSERT_NE(first, nullptr);
            QTest::keyClick(first, Qt::Key_Tab); // the keyboard has moved the focus, as a user's
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
            ASSERT_EQ(QApplication::focusWidget(), first);
            std::vector<std::pair<QWidget*, QImage>> focused{{first, first->grab().toImage()}};
            for (int i = 0; i < 80; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QWidget* now = QApplication::focusWidget();
                ASSERT_NE(now, nullptr);
                ASSERT_EQ(now->window(), d);
                auto& [before, withFocus] = focused.back();
                if (now == before)
                    break; // the only stop
                EXPECT_TRUE(VisiblyDiffer(before->grab().toImage(), withFocus))
                    << "no visible focus on " << before->metaObject()->className() << " \""
                    << before->objectName().toStdString() << "\"";
                if (now == first)
                    break;
                focused.emplace_back(now, now->grab().toImage());
            }
            EXPECT_EQ(QApplication::focusWidget(), first) << "Tab came round";
            static_cast<QDialog*>(d)->reject();
        });
        dlg.DoModal();
        EXPECT_TRUE(ran);
    };
    ItemEffect effect{};
    effect.type = 12;
    CEffectPropertiesDlg properties;
    properties.m_pEffect = &effect;
    walk(properties, "Effect Properties");
    CHeaderUnknownsDlg header;
    walk(header, "Item Header Unknowns");
    CAbilityUnknownsDlg ability;
    walk(ability, "Ability Unknowns");
    CEffectUnknownsDlg effectUnknowns;
    walk(effectUnknowns, "Effect Unknowns");
    CAboutBox about;
    walk(about, "About");
}

// Print Setup is a setup dialog: OK and Cancel, and OK leaves the printer as chosen for the
// next Print.
TEST(PrintSetup, HasOkAndCancelAndKeepsTheChoiceForTheNextPrint)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("chosen.pdf"));
    MainWindowHarness h;
    ASSERT_TRUE(h.Started());
    bool ran = false;
    WhenModalOpens([&](QWidget* d) {
        ran = true;
        QStringList texts;
        for (QDialogButtonBox* box : d->findChildren<QDialogButtonBox*>())
            for (QAbstractButton* b : box->buttons())
                if (b->isVisible())
                    texts << b->text().remove(u'&');
        EXPECT_TRUE(texts.contains(QStringLiteral("OK"))) << texts.join(u',').toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral("Cancel"))) << texts.join(u',').toStdString();
        EXPECT_FALSE(texts.contains(QStringLiteral("Print"))) << texts.join(u',').toStdString();
        // The file the job goes to, typed as a user does.
        auto* name = d->findChild<QLineEdit*>(QStringLiteral("filename"));
        if (name == nullptr) {
            ADD_FAILURE() << "no file name box";
            static_cast<QDialog*>(d)->reject();
            return;
        }
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(name, pdf);
        for (QDialogButtonBox* box : d->findChildren<QDialogButtonBox*>())
            if (QPushButton* ok = box->button(QDialogButtonBox::Ok))
                QTest::mouseClick(ok, Qt::LeftButton);
    });
    h.App().GetPrinter().setOutputFormat(QPrinter::PdfFormat);
    ASSERT_TRUE(h.TriggerCommand(ID_FILE_PRINT_SETUP));
    ASSERT_TRUE(ran);
    EXPECT_EQ(h.App().GetPrinter().outputFileName(), pdf);
    EXPECT_FALSE(QFile::exists(pdf)) << "Print Setup printed";

    // The next Print, its dialog accepted as it opens, prints to the chosen file.
    AfxSetPrintDialogHandler([](QPrinter&, bool) { return true; });
    MessageBoxRecorder boxes;
    EXPECT_TRUE(h.TriggerCommand(ID_FILE_PRINT));
    AfxSetPrintDialogHandler({});
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();
    EXPECT_TRUE(QFile::exists(pdf));
}

// "All Files (*.*)" keeps its text and lists every file, also one without a dot.
TEST(FileDialog, AllFilesListsFilesWithoutADot)
{
    QTemporaryDir dir;
    WriteFile(dir.filePath(QStringLiteral("noext")).toStdString(), {});
    WriteFile(dir.filePath(QStringLiteral("sword.itm")).toStdString(), HeaderBytes(NewHeader()));
    WriteFile(dir.filePath(QStringLiteral("notes.txt")).toStdString(), {});
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(dir.path());
    MainWindowHarness h;
    ASSERT_TRUE(h.Started());
    QStringList listedItems;
    QStringList listedAll;
    QString filterText;
    WhenModalOpens([&](QWidget* d) {
        auto* dlg = qobject_cast<QFileDialog*>(d);
        ASSERT_NE(dlg, nullptr);
        // A dialog opened before in this process starts where that one was.
        dlg->setDirectory(dir.path());
        auto* view = d->findChild<QListView*>(QStringLiteral("listView"));
        auto* types = d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(view, nullptr);
        ASSERT_NE(types, nullptr);
        auto listed = [view] {
            QStringList names;
            const QModelIndex root = view->rootIndex();
            for (int r = 0; r < view->model()->rowCount(root); ++r)
                names << view->model()->index(r, 0, root).data().toString();
            names.sort();
            return names;
        };
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return listed().contains(QStringLiteral("sword.itm")); }));
        listedItems = listed();
        ChooseComboItem(types, 1);
        filterText = types->currentText();
        EXPECT_TRUE(QTest::qWaitFor([&] { return listed().size() == 3; }, 2000));
        listedAll = listed();
        dlg->reject();
    });
    h.TriggerCommand(ID_FILE_OPEN);
    QDir::setCurrent(cwd);
    EXPECT_EQ(listedItems, QStringList{QStringLiteral("sword.itm")});
    EXPECT_EQ(filterText, QStringLiteral("All Files (*.*)"));
    EXPECT_EQ(listedAll, (QStringList{QStringLiteral("noext"), QStringLiteral("notes.txt"),
                                      QStringLiteral("sword.itm")}));
}

// Hovering a disabled menu item shows its prompt, as an enabled one does.
TEST(MenuPrompts, DisabledItemsShowTheirPrompt)
{
    struct Case {
        const char* menu;
        int command;
        const char* prompt;
    } cases[] = {
        {"&Edit", ID_EDIT_UNDO, "Undo the last action"},
        {"&Edit", ID_EDIT_REDO, "Redo the previously undone action"},
        {"&Edit", ID_EDIT_CUT, "Cut the selection and put it on the Clipboard"},
        {"&Edit", ID_EDIT_COPY, "Copy the selection and put it on the Clipboard"},
        {"&Edit", ID_EDIT_PASTE, "Insert Clipboard contents"},
        {"&File", ID_FILE_MRU_FILE1, "Open this document"},
    };
    MainWindowHarness h;
    ASSERT_TRUE(h.Started());
    auto* pane = h.Window()->statusBar()->findChild<QLabel*>(QStringLiteral("message"));
    ASSERT_NE(pane, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        QMenuBar* bar = h.Window()->menuBar();
        QMenu* menu = nullptr;
        for (QAction* a : bar->actions())
            if (a->text() == QString::fromLatin1(c.menu))
                menu = a->menu();
        ASSERT_NE(menu, nullptr);
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                          bar->actionGeometry(menu->menuAction()).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }));
        QAction* item = nullptr;
        for (QAction* a : menu->actions())
            if (a->objectName() == QString::number(c.command))
                item = a;
        ASSERT_NE(item, nullptr);
        ASSERT_FALSE(item->isEnabled());
        const QString prompt = QString::fromLatin1(c.prompt);
        QTest::mouseMove(menu, menu->actionGeometry(item).center());
        EXPECT_TRUE(QTest::qWaitFor([&] { return pane->text() == prompt; }, 1000))
            << pane->text().toStdString();
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                          menu->actionGeometry(item).center());
        QTest::keyClick(menu, Qt::Key_Escape);
        QTest::keyClick(h.Window(), Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->isVisible(); }));
    }
}
