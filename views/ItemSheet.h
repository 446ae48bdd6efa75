// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "views/ItemSheetContent.h"

#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>

#include <vector>

class COrvandelDoc;
class ItemSheetExtras;
class QPaintDevice;
class QPainter;

// The printed sheet of an item: lays its content out on pages of a printer's page rectangle,
// line by line so that no line is cut at a page's edge, and draws one page at a time with a
// "Page n of m" footer (with the file's path and the date when given). Print, Print Preview and
// printing from the command line all draw this.
class ItemSheet {
public:
    // Reads the item now; extras (may be null) add game texts and icons.
    ItemSheet(COrvandelDoc& doc, const QString& title, const ItemSheetExtras* extras);
    ~ItemSheet();
    ItemSheet(const ItemSheet&) = delete;
    ItemSheet& operator=(const ItemSheet&) = delete;

    // Lays the sheet out for pages of pageRect, in the device units of device (the printer the
    // pages go to); returns the number of pages, at least 1.
    int Paginate(QPaintDevice* device, const QRect& pageRect);
    int PageCount() const { return m_nPages; }

    // The file's full path and the date the footer shows beside the page number; both empty
    // (the default) leave the page number alone.
    void SetFooterDetails(const QString& path, const QString& date)
    {
        m_footerPath = path;
        m_footerDate = date;
    }

    // Draws page (counted from 1) on painter, whose device is the one laid out for.
    void DrawPage(QPainter& painter, int page) const;

private:
    // One broken line of a paragraph as text, not as its layout, so that a large item's sheet
    // stays small: drawing lays the line out again, alone, with the paragraph's font, width and
    // direction, so a right-to-left line stays right-aligned and tabs keep their stops. Its first
    // boldLength characters are bold; x is the paragraph's left, from the page's left.
    struct Run {
        QString text;
        int boldLength;
        const QFont* font;
        qreal x;
        qreal width;
        bool rightToLeft;
    };
    // A band of the sheet that never splits across pages: one line of a paragraph or one line
    // of every cell of a row of fields, each drawn from the slice's top.
    struct Slice {
        qreal height = 0;
        qreal spaceBefore = 0;
        bool keepWithNext = false;
        bool ruleBelow = false;
        std::vector<Run> runs;
        int page = 1;
        qreal y = 0;
    };
    struct Line {
        Run run;
        qreal height;
    };
    struct Icon {
        QImage image;
        QRectF rect;
    };

    void Clear();
    // Breaks text into lines of width; a boldPrefix goes before it in bold. font is one of the
    // sheet's own fonts: the runs point to it.
    std::vector<Line> LayOut(const QString& text, const QFont& font, qreal width,
                             const QString& boldPrefix = {}) const;
    void DrawRun(QPainter& painter, const Run& run, qreal top) const;
    void AddParagraph(const QString& text, const QFont& font, qreal x, qreal width,
                      qreal spaceBefore, bool keepWithNext, bool ruleBelow);
    // widestLabel: of the one-column fields that line up with these.
    void AddFields(const SheetBlock& block, qreal spaceBefore, qreal widestLabel);
    void AddIcons();
    void Place();

    std::vector<SheetBlock> m_blocks;
    std::vector<QImage> m_iconImages;
    QPaintDevice* m_pDevice = nullptr;
    QRectF m_page;
    qreal m_bodyBottom = 0;
    QFont m_title, m_subtitle, m_section, m_group, m_body, m_bold, m_text, m_footer;
    std::vector<Slice> m_slices;
    std::vector<Icon> m_icons;
    qreal m_iconsWidth = 0;
    int m_nPages = 1;
    QString m_footerPath;
    QString m_footerDate;
};
