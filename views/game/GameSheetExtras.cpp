// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/game/GameSheetExtras.h"

#include "views/game/GameSession.h"

const GameSheetExtras& GameSheetExtras::Instance()
{
    static const GameSheetExtras extras;
    return extras;
}

std::optional<std::string> GameSheetExtras::Text(std::int32_t strref) const
{
    const std::optional<QString> text = GameSession::Instance().StringText(strref);
    return text ? std::optional<std::string>(text->toStdString()) : std::nullopt;
}

QImage GameSheetExtras::Icon(std::string_view resource) const
{
    return GameSession::Instance()
        .IconPicture(QString::fromLatin1(resource.data(), static_cast<qsizetype>(resource.size())))
        .image;
}
