// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/ItemSheet.h"

#include "views/ItemSheetExtras.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>

namespace {
// The sheet's type sizes and spacing, in points.
constexpr qreal kTitlePt = 16;
constexpr qreal kSubtitlePt = 12;
constexpr qreal kSectionPt = 12;
constexpr qreal kGroupPt = 9.5;
constexpr qreal kBodyPt = 9;
constexpr qreal kFooterPt = 8;
constexpr qreal kColumnGapPt = 12;
constexpr qreal kTextIndentPt = 18;
constexpr qreal kIconPt = 48;
// The icons beside the heading take at most this share of the page's width, so that a narrow
// page keeps room for the heading.
constexpr qreal kIconsShare = 0.4;
// Rows of fields with at most this many lines never split across pages.
constexpr std::size_t kRowKeptTogether = 4;

QFont SizedFont(qreal points, bool bold, bool italic = false)
{
    QFont font;
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    // Any letter spacing, even the normal 100 %, turns ligatures off: "fi" in a resource name
    // stays two letters that copy out of a PDF file as typed.
    font.setLetterSpacing(QFont::PercentageSpacing, 100);
    return font;
}

// Game texts break lines with CR LF or LF, and a layout breaks at line separators only. Other
// control characters (a NUL in a text or in an animation code) have no glyph: a font would draw
// them as boxes.
QString PrintableText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\n'))
            out += QChar::LineSeparator;
        else if (c == QLatin1Char('\t') || c.category() != QChar::Other_Control)
            out += c;
    }
    return out;
}
} // namespace

ItemSheet::ItemSheet(COrvandelDoc& doc, const QString& title, const ItemSheetExtras* extras)
    : m_blocks(ItemSheetContent::Build(doc, title, extras)), m_title(SizedFont(kTitlePt, true)),
      m_subtitle(SizedFont(kSubtitlePt, false)), m_section(SizedFont(kSectionPt, true)),
      m_group(SizedFont(kGroupPt, true)), m_body(SizedFont(kBodyPt, false)),
      m_bold(SizedFont(kBodyPt, true)), m_text(SizedFont(kBodyPt, false, true)),
      m_footer(SizedFont(kFooterPt, false))
{
    if (extras == nullptr)
        return;
    for (const std::string& name : ItemSheetContent::IconResources(doc))
        if (QImage image = extras->Icon(name); !image.isNull())
            m_iconImages.push_back(std::move(image));
}

ItemSheet::~ItemSheet() = default;

void ItemSheet::Clear()
{
    m_slices.clear();
    m_icons.clear();
    m_iconsWidth = 0;
    m_nPages = 1;
}

namespace {
// The options of every layout of the sheet: the paragraph's own direction and, when it wraps, a
// word wider than the line (a long resource name, a run of digits) breaks anywhere.
QTextOption SheetTextOption(bool rightToLeft, QTextOption::WrapMode wrap)
{
    QTextOption option;
    option.setWrapMode(wrap);
    option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    // A right-to-left paragraph's lines end at its right edge.
    option.setAlignment(Qt::AlignAbsolute | (rightToLeft ? Qt::AlignRight : Qt::AlignLeft));
    return option;
}

void SetBoldPart(QTextLayout& layout, int length)
{
    if (length <= 0)
        return;
    QTextLayout::FormatRange range;
    range.start = 0;
    range.length = length;
    range.format.setFontWeight(QFont::Bold);
    layout.setFormats({range});
}
} // namespace

std::vector<ItemSheet::Line> ItemSheet::LayOut(const QString& text, const QFont& font, qreal width,
                                               const QString& boldPrefix) const
{
    const QString prefix = PrintableText(boldPrefix);
    const QString all =
        prefix.isEmpty() ? PrintableText(text) : prefix + QLatin1Char(' ') + PrintableText(text);
    const int boldEnd = static_cast<int>(prefix.size());
    // As the layout itself would resolve it: the first letter with a direction decides.
    const bool rightToLeft = all.isRightToLeft();
    const qreal lineWidth = std::max<qreal>(width, 1);
    QTextLayout layout(all, font, m_pDevice);
    layout.setTextOption(SheetTextOption(rightToLeft, QTextOption::WrapAtWordBoundaryOrAnywhere));
    SetBoldPart(layout, boldEnd);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
        line.setLineWidth(lineWidth);
    layout.endLayout();

    std::vector<Line> lines;
    lines.reserve(static_cast<std::size_t>(layout.lineCount()));
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        const int start = line.textStart();
        QString part = all.mid(start, line.textLength());
        part.replace(QChar::LineSeparator, QLatin1Char(' '));
        const int bold = std::clamp(boldEnd - start, 0, static_cast<int>(part.size()));
        lines.push_back({{std::move(part), bold, &font, 0, lineWidth, rightToLeft}, line.height()});
    }
    return lines;
}

void ItemSheet::DrawRun(QPainter& painter, const Run& run, qreal top) const
{
    // The line alone, as it was broken: it fits its width, so it is never broken again.
    QTextLayout layout(run.text, *run.font, m_pDevice);
    layout.setTextOption(SheetTextOption(run.rightToLeft, QTextOption::NoWrap));
    SetBoldPart(layout, run.boldLength);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) {
        line.setLineWidth(run.width);
        line.setPosition(QPointF(0, 0));
    }
    layout.endLayout();
    if (line.isValid())
        line.draw(&painter, QPointF(run.x, top));
}

void ItemSheet::AddParagraph(const QString& text, const QFont& font, qreal x, qreal width,
                             qreal spaceBefore, bool keepWithNext, bool ruleBelow)
{
    std::vector<Line> lines = LayOut(text, font, width);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Slice slice;
        slice.height = lines[i].height;
        slice.spaceBefore = i == 0 ? spaceBefore : 0;
        // A heading's lines stay together and with what follows them.
        slice.keepWithNext = keepWithNext;
        slice.ruleBelow = ruleBelow && i + 1 == lines.size();
        lines[i].run.x += x;
        slice.runs.push_back(std::move(lines[i].run));
        m_slices.push_back(std::move(slice));
    }
}

void ItemSheet::AddFields(const SheetBlock& block, qreal spaceBefore, qreal widestLabel)
{
    const qreal pt = m_pDevice->logicalDpiY() / 72.0;
    const int columns = std::max(1, block.columns);
    const qreal gap = kColumnGapPt * pt;
    const qreal cellWidth = (m_page.width() - (columns - 1) * gap) / columns;
    const qreal lineHeight = QFontMetricsF(m_body, m_pDevice).height();
    // One column: labels in a column of their own, as wide as the widest of the group (at most
    // 45 %), so values line up and a long value wraps under itself.
    const qreal labelGap = gap / 2;
    const qreal labelWidth = std::min(widestLabel + labelGap, 0.45 * cellWidth);
    for (std::size_t first = 0; first < block.fields.size(); first += columns) {
        // The row's lines: line i of every cell side by side.
        struct RowLine {
            std::vector<Run> runs;
            qreal height;
        };
        std::vector<RowLine> rows;
        for (int c = 0; c < columns && first + c < block.fields.size(); ++c) {
            const SheetField& f = block.fields[first + c];
            const qreal x = m_page.left() + c * (cellWidth + gap);
            std::vector<std::pair<std::vector<Line>, qreal>> parts;
            if (columns == 1) {
                parts.emplace_back(LayOut(f.label, m_bold, labelWidth - labelGap), x);
                parts.emplace_back(LayOut(f.value, m_body, cellWidth - labelWidth), x + labelWidth);
            } else {
                parts.emplace_back(LayOut(f.value, m_body, cellWidth, f.label), x);
            }
            for (auto& [lines, left] : parts)
                for (std::size_t i = 0; i < lines.size(); ++i) {
                    if (rows.size() <= i)
                        rows.resize(i + 1, RowLine{{}, lineHeight});
                    rows[i].height = std::max(rows[i].height, lines[i].height);
                    lines[i].run.x += left;
                    rows[i].runs.push_back(std::move(lines[i].run));
                }
        }
        // A row of a few lines (an effect, a wrapped value) stays on one page; only a long one
        // continues on the next.
        const bool together = rows.size() <= kRowKeptTogether;
        if (block.lastRowNotAlone && first > 0 && first + columns >= block.fields.size() &&
            !m_slices.empty())
            m_slices.back().keepWithNext = true;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            Slice slice;
            slice.height = rows[i].height;
            slice.spaceBefore = i == 0 ? (first == 0 ? spaceBefore : 2 * pt) : 0;
            slice.keepWithNext = together && i + 1 < rows.size();
            slice.runs = std::move(rows[i].runs);
            m_slices.push_back(std::move(slice));
        }
    }
}

void ItemSheet::AddIcons()
{
    if (m_iconImages.empty())
        return;
    const qreal pt = m_pDevice->logicalDpiY() / 72.0;
    const qreal gap = kColumnGapPt * pt / 2;
    const auto count = static_cast<qreal>(m_iconImages.size());
    const qreal side = std::max<qreal>(
        std::min(kIconPt * pt, (kIconsShare * m_page.width() - count * gap) / count), 1);
    qreal right = m_page.right();
    for (auto it = m_iconImages.rbegin(); it != m_iconImages.rend(); ++it) {
        // Scaled to the icon box, keeping the picture's proportions.
        QSizeF size = QSizeF(it->size()).scaled(QSizeF(side, side), Qt::KeepAspectRatio);
        const QRectF rect(right - size.width(), m_page.top(), size.width(), size.height());
        m_icons.push_back({*it, rect});
        right = rect.left() - gap;
    }
    m_iconsWidth = m_page.right() - right;
}

int ItemSheet::Paginate(QPaintDevice* device, const QRect& pageRect)
{
    Clear();
    m_pDevice = device;
    m_page = QRectF(pageRect);
    const qreal pt = device->logicalDpiY() / 72.0;
    const qreal footer = 2 * QFontMetricsF(m_footer, device).height();
    m_bodyBottom = m_page.bottom() - footer;
    AddIcons();
    const qreal headingWidth = m_page.width() - m_iconsWidth;
    // The one-column fields between two headings share one column of labels: a name and a
    // description with a game text between them still line up.
    std::vector<qreal> widestLabels(m_blocks.size(), 0);
    const QFontMetricsF bold(m_bold, device);
    for (std::size_t from = 0; from < m_blocks.size();) {
        std::size_t to = from + 1;
        while (to < m_blocks.size() && m_blocks[to].kind != SheetBlock::Kind::Section &&
               m_blocks[to].kind != SheetBlock::Kind::Group)
            ++to;
        qreal widest = 0;
        for (std::size_t b = from; b < to; ++b)
            if (m_blocks[b].kind == SheetBlock::Kind::Fields && m_blocks[b].columns <= 1)
                for (const SheetField& f : m_blocks[b].fields)
                    widest = std::max(widest, bold.horizontalAdvance(f.label));
        std::fill(widestLabels.begin() + static_cast<std::ptrdiff_t>(from),
                  widestLabels.begin() + static_cast<std::ptrdiff_t>(to), widest);
        from = to;
    }
    bool firstSection = true;
    for (std::size_t b = 0; b < m_blocks.size(); ++b) {
        const SheetBlock& block = m_blocks[b];
        const bool first = m_slices.empty();
        switch (block.kind) {
        case SheetBlock::Kind::Title:
            AddParagraph(block.text, m_title, m_page.left(), headingWidth, 0, true, false);
            break;
        case SheetBlock::Kind::Subtitle:
            AddParagraph(block.text, m_subtitle, m_page.left(), headingWidth, 2 * pt, true, false);
            break;
        case SheetBlock::Kind::Section: {
            qreal space = first ? 0 : 12 * pt;
            // The first section starts below the icons beside the heading.
            if (firstSection && !m_icons.empty()) {
                qreal used = 0;
                for (const Slice& s : m_slices)
                    used += s.spaceBefore + s.height;
                for (const Icon& icon : m_icons)
                    space = std::max(space, icon.rect.height() - used + 4 * pt);
            }
            firstSection = false;
            AddParagraph(block.text, m_section, m_page.left(), m_page.width(), space, true, true);
            break;
        }
        case SheetBlock::Kind::Group:
            AddParagraph(block.text, m_group, m_page.left(), m_page.width(), 6 * pt, true, false);
            break;
        case SheetBlock::Kind::Fields:
            AddFields(block, 3 * pt, widestLabels[b]);
            break;
        case SheetBlock::Kind::Text:
            // A string reference's number stays with the first line of its text.
            if (!m_slices.empty())
                m_slices.back().keepWithNext = true;
            AddParagraph(block.text, m_text, m_page.left() + kTextIndentPt * pt,
                         m_page.width() - kTextIndentPt * pt, pt, false, false);
            break;
        }
    }
    Place();
    return m_nPages;
}

void ItemSheet::Place()
{
    int page = 1;
    qreal y = m_page.top();
    for (std::size_t i = 0; i < m_slices.size(); ++i) {
        Slice& s = m_slices[i];
        const bool atTop = y <= m_page.top();
        // What must go on this page with the slice: the slices it keeps with, and the first
        // slice after them.
        const qreal own = (atTop ? 0 : s.spaceBefore) + s.height;
        qreal needed = own;
        for (std::size_t k = i; k + 1 < m_slices.size() && m_slices[k].keepWithNext; ++k)
            needed += m_slices[k + 1].spaceBefore + m_slices[k + 1].height;
        // Slices kept together that fill more than a page (a heading broken into many lines
        // on a narrow page) run on from here, breaking where the slice itself does not fit,
        // rather than starting a page each.
        const bool fitsOnAPage = needed - own + s.height <= m_bodyBottom - m_page.top();
        if (!atTop && y + (fitsOnAPage ? needed : own) > m_bodyBottom) {
            ++page;
            y = m_page.top();
        } else if (!atTop) {
            y += s.spaceBefore;
        }
        s.page = page;
        s.y = y;
        y += s.height;
    }
    m_nPages = page;
}

void ItemSheet::DrawPage(QPainter& painter, int page) const
{
    if (m_pDevice == nullptr)
        return;
    painter.save();
    const qreal pt = m_pDevice->logicalDpiY() / 72.0;
    painter.setPen(QPen(Qt::black, std::max<qreal>(0.5 * pt, 1)));
    const auto first = std::find_if(m_slices.begin(), m_slices.end(),
                                    [page](const Slice& s) { return s.page == page; });
    for (auto it = first; it != m_slices.end() && it->page == page; ++it) {
        for (const Run& run : it->runs)
            DrawRun(painter, run, it->y);
        if (it->ruleBelow) {
            const qreal y = it->y + it->height + pt;
            painter.drawLine(QPointF(m_page.left(), y), QPointF(m_page.right(), y));
        }
    }
    if (page == 1)
        for (const Icon& icon : m_icons)
            painter.drawImage(icon.rect, icon.image);
    painter.setFont(m_footer);
    const QRectF footer(m_page.left(), m_bodyBottom, m_page.width(),
                        m_page.bottom() - m_bodyBottom);
    const QString pageText = QStringLiteral("Page %1 of %2").arg(page).arg(m_nPages);
    // The file's path at the left and the date at the right, each giving way to the page
    // number in the middle: a long path loses its middle.
    const QFontMetricsF metrics(m_footer, m_pDevice);
    const qreal side =
        (footer.width() - metrics.horizontalAdvance(pageText)) / 2 - kColumnGapPt * pt;
    if (!m_footerPath.isEmpty() && side > 0)
        painter.drawText(footer, Qt::AlignLeft | Qt::AlignBottom,
                         metrics.elidedText(m_footerPath, Qt::ElideMiddle, side));
    if (!m_footerDate.isEmpty() && side > 0)
        painter.drawText(footer, Qt::AlignRight | Qt::AlignBottom,
                         metrics.elidedText(m_footerDate, Qt::ElideRight, side));
    painter.drawText(footer, Qt::AlignHCenter | Qt::AlignBottom, pageText);
    painter.restore();
}
