// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

class COrvandelDoc;
class ItemSheetExtras;
struct ItemEffect;

// One labelled value of the printed sheet: the page's label and the value with its page name.
struct SheetField {
    QString label;
    QString value;
};

// One block of the printed sheet, in reading order; the sheet lays blocks out on pages.
struct SheetBlock {
    enum class Kind {
        Title,    // the file's name
        Subtitle, // the item's identified name, when game data names it
        Section,  // one per page of the editor, then one per ability
        Group,    // a group box of a page, an ability's effect list
        Fields,   // labelled values in `columns` columns
        Text,     // a game text under the string reference it belongs to; wraps
    };
    Kind kind;
    QString text;
    std::vector<SheetField> fields;
    int columns = 1;
    // Fields: the last row goes to a new page only with the row before it.
    bool lastRowNotAlone = false;
};

// What the printed sheet of an item says: the header's fields grouped as the five pages group
// them, every ability with its fields and effects, each value named from the same tables as the
// pages and orvandel-cli.
class ItemSheetContent {
public:
    // title: the document's title; extras may be null.
    static std::vector<SheetBlock> Build(COrvandelDoc& doc, const QString& title,
                                         const ItemSheetExtras* extras);

    // The icon resources shown beside the heading (inventory, ground, description), as stored;
    // empty names are left out.
    static std::vector<std::string> IconResources(COrvandelDoc& doc);

    // One effect on one line: its type's name and every parameter, as the effect dialog names
    // them, and what it means in the current game family.
    static QString EffectLine(const ItemEffect& effect);
};
