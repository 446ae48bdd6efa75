// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/EffectMeaningLine.h"

#include "dialogs/CEffectPropertiesDlg.h"
#include "dialogs/EffectReading.h"
#include "framework/DialogUnits.h"
#include "item/ItemRecords.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>

namespace {
// The controls whose edits change the sentence: parameters, file, dice count and sides.
constexpr int kEdits[] = {1010, 1011, 1018, 1024, 1026};
constexpr int kTypeCombo = 1013;
// The row under the template's 257 x 223 dialog units, lined up with its other rows.
constexpr int kRowTop = 222;
constexpr int kRowHeight = 18;

QWidget* Control(CEffectPropertiesDlg& dlg, int id)
{
    CWnd* c = dlg.GetDlgItem(id);
    return c != nullptr ? c->GetSafeHwnd() : nullptr;
}

// A typed number as the field stores it; text that is no number leaves the field as it was.
template <typename Field>
void SetNumber(Field& field, const QString& text)
{
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (ok)
        field = static_cast<decltype(field.get())>(value);
}
} // namespace

void EffectMeaningLine::AttachTo(CEffectPropertiesDlg& dlg)
{
    QDialog* window = dlg.GetDialogWidget();
    if (window == nullptr || dlg.m_pEffect == nullptr)
        return;
    const DialogUnits du(window->font());
    auto* label = new QLabel(QStringLiteral("Meaning:"), window);
    label->setGeometry(du.map(7, kRowTop + 2, 41, 8));
    auto* line = new QLineEdit(window);
    line->setObjectName(QStringLiteral("effectMeaning"));
    line->setAccessibleName(QStringLiteral("Meaning:"));
    line->setReadOnly(true);
    line->setFocusPolicy(Qt::NoFocus);
    line->setGeometry(du.map(52, kRowTop, 198, 12));
    label->setBuddy(line);
    label->show();
    line->show();
    window->setFixedSize(window->width(), window->height() + du.mapY(kRowHeight));
    new EffectMeaningLine(dlg, line);
}

EffectMeaningLine::EffectMeaningLine(CEffectPropertiesDlg& dlg, QLineEdit* line)
    : QObject(line), m_dlg(dlg), m_line(line)
{
    for (int id : kEdits)
        if (auto* edit = qobject_cast<QLineEdit*>(Control(dlg, id)))
            connect(edit, &QLineEdit::textChanged, this, &EffectMeaningLine::Refresh);
    if (auto* combo = qobject_cast<QComboBox*>(Control(dlg, kTypeCombo)))
        connect(combo, &QComboBox::currentIndexChanged, this, &EffectMeaningLine::Refresh);
    connect(&EffectReading::Instance(), &EffectReading::FamilyChanged, this,
            &EffectMeaningLine::Refresh);
    Refresh();
}

void EffectMeaningLine::Refresh()
{
    if (m_dlg.m_pEffect == nullptr)
        return;
    ItemEffect effect = *m_dlg.m_pEffect;
    if (auto* combo = qobject_cast<QComboBox*>(Control(m_dlg, kTypeCombo));
        combo != nullptr && combo->currentIndex() >= 0)
        effect.type = static_cast<std::uint16_t>(combo->currentIndex());
    auto text = [this](int id) {
        auto* edit = qobject_cast<QLineEdit*>(Control(m_dlg, id));
        return edit != nullptr ? edit->text() : QString();
    };
    SetNumber(effect.parameter1, text(1010));
    SetNumber(effect.parameter2, text(1011));
    SetNumber(effect.diceCount, text(1024));
    SetNumber(effect.diceSides, text(1026));
    effect.resource.SetText(text(1018).toLatin1().toStdString());
    const QString sentence = EffectReading::Sentence(effect);
    m_line->setText(sentence);
    // A sentence longer than the line is read whole in its tooltip.
    m_line->setToolTip(sentence);
    m_line->setCursorPosition(0);
}
