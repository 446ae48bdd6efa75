// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reads back what a test printed into a PDF file, through poppler's pdftotext: the text in
// reading order, and every word with its box on its page, in points from the page's top left.

#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QSizeF>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <vector>

namespace pdftext {

struct Word {
    int page; // from 1
    QRectF box;
    QString text;
};

struct Layout {
    std::vector<QSizeF> pages;
    std::vector<Word> words;
};

inline bool Available()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

inline QString Run(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text in the order it was drawn, exactly as a reader copies it out of the file (a
// ligature would stay one character, "ﬁ", and not match "fi").
inline QString RawText(const QString& pdf)
{
    return Run({QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                QStringLiteral("-")});
}

// The PDF file's Title entry, through poppler's pdfinfo; empty when it has none.
inline QString Title(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    for (const QString& line :
         QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("Title:")))
            return line.mid(6).trimmed();
    return {};
}

// The text of the whole file with every run of blanks and line breaks as one blank, so that a
// phrase is found wherever the sheet wrapped it.
inline QString Text(const QString& pdf) { return RawText(pdf).simplified(); }

// The text of each page (form feeds separate pages in pdftotext's output).
inline QStringList PageTexts(const QString& pdf)
{
    const QString text = RawText(pdf);
    QStringList pages = text.split(QChar(0x0C));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    for (QString& page : pages)
        page = page.simplified();
    return pages;
}

inline QString Unescape(QString s)
{
    s.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    s.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    s.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    s.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
    s.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return s;
}

inline Layout Words(const QString& pdf)
{
    const QString html = Run({QStringLiteral("-bbox"), QStringLiteral("-enc"),
                              QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    Layout layout;
    static const QRegularExpression tag(QStringLiteral(
        R"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">([^<]*)</word>)re"));
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!m.captured(1).isEmpty()) {
            layout.pages.emplace_back(m.captured(1).toDouble(), m.captured(2).toDouble());
            continue;
        }
        const QPointF topLeft(m.captured(3).toDouble(), m.captured(4).toDouble());
        const QPointF bottomRight(m.captured(5).toDouble(), m.captured(6).toDouble());
        layout.words.push_back({static_cast<int>(layout.pages.size()), QRectF(topLeft, bottomRight),
                                Unescape(m.captured(7))});
    }
    return layout;
}

} // namespace pdftext
