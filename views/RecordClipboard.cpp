// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/RecordClipboard.h"

#include "dialogs/EffectReading.h"
#include "record/ItemDump.h"
#include "item/COrvandelDoc.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>

#include <cstring>
#include <sstream>

namespace {
void Put(const char* type, const QByteArray& bytes, const std::string& text)
{
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(type), bytes);
    data->setText(QString::fromStdString(text));
    QGuiApplication::clipboard()->setMimeData(data);
}

QByteArray Get(const char* type)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data == nullptr || !data->hasFormat(QString::fromLatin1(type)))
        return {};
    return data->data(QString::fromLatin1(type));
}

std::vector<std::uint8_t> ToVector(const QByteArray& bytes)
{
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()),
            reinterpret_cast<const std::uint8_t*>(bytes.constData()) + bytes.size()};
}

bool IsEffects(const QByteArray& bytes)
{
    return !bytes.isEmpty() && static_cast<std::size_t>(bytes.size()) % kEffectSize == 0;
}

// One effect's dump lines, read by the current game family, and its sentence after them as a
// comment line.
void WriteEffectText(std::ostream& text, const std::string& path, const std::uint8_t* effect)
{
    EffectReading& reading = EffectReading::Instance();
    ItemDump::WriteRecordText(text, path, RecordKind::Effect, effect, nullptr, reading.Family());
    ItemEffect record;
    std::memcpy(&record, effect, sizeof record);
    text << "# " << EffectReading::Sentence(record).toStdString() << '\n';
}

bool IsAbility(const QByteArray& bytes)
{
    const auto size = static_cast<std::size_t>(bytes.size());
    return size >= kAbilitySize && (size - kAbilitySize) % kEffectSize == 0;
}
} // namespace

void RecordClipboard::PutEffect(const std::uint8_t* effect, const std::string& path)
{
    std::ostringstream text;
    WriteEffectText(text, path, effect);
    Put(kEffectType,
        QByteArray(reinterpret_cast<const char*>(effect), static_cast<qsizetype>(kEffectSize)),
        text.str());
}

void RecordClipboard::PutAbility(COrvandelDoc& doc, int i)
{
    const std::string path = "abilities[" + std::to_string(i) + "]";
    std::ostringstream text;
    QByteArray bytes;
    const std::uint8_t* ability = RecordBytes(doc.GetAbility(i));
    ItemDump::WriteRecordText(text, path, RecordKind::Ability, ability);
    bytes.append(reinterpret_cast<const char*>(ability), static_cast<qsizetype>(kAbilitySize));
    for (int j = 0; j < doc.GetAbilityEffectCount(i); ++j) {
        const std::uint8_t* effect = RecordBytes(doc.GetAbilityEffect(i, j));
        WriteEffectText(text, path + ".effects[" + std::to_string(j) + "]", effect);
        bytes.append(reinterpret_cast<const char*>(effect), static_cast<qsizetype>(kEffectSize));
    }
    Put(kAbilityType, bytes, text.str());
}

std::vector<std::uint8_t> RecordClipboard::Effects()
{
    const QByteArray bytes = Get(kEffectType);
    return IsEffects(bytes) ? ToVector(bytes) : std::vector<std::uint8_t>();
}

std::vector<std::uint8_t> RecordClipboard::Ability()
{
    const QByteArray bytes = Get(kAbilityType);
    return IsAbility(bytes) ? ToVector(bytes) : std::vector<std::uint8_t>();
}

namespace {
// What the clipboard holds of ours, asked again only after it changed: the menu states are
// refreshed after every key, and another program's clipboard answers slowly.
struct ClipboardKinds {
    bool known = false;
    bool effects = false;
    bool ability = false;
    bool any = false;
};

const ClipboardKinds& CurrentKinds()
{
    static ClipboardKinds kinds;
    static const bool watching = [] {
        QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged,
                         [] { kinds.known = false; });
        return true;
    }();
    (void)watching;
    if (!kinds.known) {
        kinds.effects = IsEffects(Get(RecordClipboard::kEffectType));
        kinds.ability = IsAbility(Get(RecordClipboard::kAbilityType));
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        kinds.any = data != nullptr &&
                    (data->hasFormat(QString::fromLatin1(RecordClipboard::kEffectType)) ||
                     data->hasFormat(QString::fromLatin1(RecordClipboard::kAbilityType)));
        kinds.known = true;
    }
    return kinds;
}
} // namespace

bool RecordClipboard::HasEffects() { return CurrentKinds().effects; }

bool RecordClipboard::HasAbility() { return CurrentKinds().ability; }

bool RecordClipboard::HasRecords() { return CurrentKinds().any; }
