#pragma once

// Layout faults read from a report's page dump (report::dump, the text of the
// golden files), so that the same check serves a report just laid out and
// every golden file kept in the tree:
// - a caption (a text ending in ':') whose box overlaps or touches the box of
//   the value beside it on its line, on either side;
// - a word broken between two stacked text boxes ("Freqüên" over "cia"),
//   unless the upper one ends in a written hyphen or the two are a heading's
//   two lines as the program writes it (kWrittenBreaks);
// - a text box under a picture, or beside one on its line with less than
//   kPictureClearance between them: a text drawn on a screen runs past its
//   measured box by a few per cent (glyph advances rounded to whole pixels),
//   and a logo drawn after it covers its end (the issue time under the logo).
//   One-pixel pictures are shading behind a row and do not count;
// - two texts on one line less than half a space apart, the left one a box as
//   wide as its text in the report's font (a label sized to its text), so its
//   last letter ends at the box: the two read as one word ("FreqüênciaSituação").
//   A box laid out wider than its text (a column, a centred cell) is left out:
//   the dump does not say where in it the text is drawn.

#include "platform/report/report.h"

#include <QRectF>
#include <QRegularExpression>
#include <QSize>
#include <QStringList>
#include <optional>
#include <vector>

namespace testsupport {

struct DumpItem
{
    QString kind;
    QString name;
    QRectF rect;
    QString text;
    QSize pixels; // pictures only
};

using DumpPage = std::vector<DumpItem>;

inline std::vector<DumpPage> parseDump(const QString& dump)
{
    static const QRegularExpression item(
        QStringLiteral(R"re(^  (\w+) (\S*) (-?[\d.]+) (-?[\d.]+) (-?[\d.]+) (-?[\d.]+))re"
                       R"re((?: "(.*)")?(?: fill #\w+)?(?: (\d+)x(\d+))?$)re"));
    std::vector<DumpPage> pages;
    for (const QString& line : dump.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("page "))) {
            pages.emplace_back();
            continue;
        }
        const QRegularExpressionMatch m = item.match(line);
        if (!m.hasMatch() || pages.empty())
            continue;
        pages.back().push_back({m.captured(1), m.captured(2),
                                QRectF(m.captured(3).toDouble(), m.captured(4).toDouble(),
                                       m.captured(5).toDouble(), m.captured(6).toDouble()),
                                m.captured(7),
                                QSize(m.captured(8).toInt(), m.captured(9).toInt())});
    }
    return pages;
}

namespace layoutcheck {

// The dump rounds to a tenth of a millimetre: a gap that rounds to nothing is none.
constexpr double kNoGap = 0.05;
// Room a text keeps from a picture beside it: 5% of a 30 mm date-time.
constexpr double kPictureClearance = 1.5;

// Headings the program prints broken inside a word, over two labels: the
// upper and the lower text exactly as printed. Only these texts, and only
// as the two lines of one heading (secondLineOf), are taken as written; any
// other break, a heading cut by accident among them, is still a fault.
struct WrittenBreak
{
    const char* upper;
    const char* lower;
};
inline constexpr WrittenBreak kWrittenBreaks[] = {
    {"Freqüên", "cia  (%)"}, {"Cará", "ter"}, {"Cré", "ditos"}, {"Gru", "po"}, {"Eta", "pa"}};

// The lower label is the heading's second line: named as the upper one with
// a "2" before the column's name ("QRLabelTitulo2Frequencia" under
// "QRLabelTituloFrequencia").
inline bool secondLineOf(const QString& lower, const QString& upper)
{
    if (lower.size() != upper.size() + 1)
        return false;
    for (qsizetype i = 0; i < lower.size(); ++i)
        if (lower[i] == QLatin1Char('2') && QString(lower).remove(i, 1) == upper)
            return true;
    return false;
}

inline bool writtenBreak(const DumpItem& upper, const DumpItem& lower)
{
    if (!secondLineOf(lower.name, upper.name))
        return false;
    for (const WrittenBreak& b : kWrittenBreaks)
        if (upper.text == QString::fromUtf8(b.upper) && lower.text == QString::fromUtf8(b.lower))
            return true;
    return false;
}

inline bool isCaption(const DumpItem& i)
{
    return i.text.trimmed().endsWith(QLatin1Char(':'));
}

// Boxes on one printed line: they share more than half of the lower one's height.
inline bool sameLine(const QRectF& a, const QRectF& b)
{
    const double shared = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
    return shared > 0.5 * std::min(a.height(), b.height());
}

inline QString describe(const DumpItem& i)
{
    return QStringLiteral("%1 \"%2\" (%3 to %4)")
        .arg(i.name, i.text)
        .arg(i.rect.left(), 0, 'f', 1)
        .arg(i.rect.right(), 0, 'f', 1);
}

inline bool allLetters(const QString& word, bool lowerOnly)
{
    if (word.isEmpty())
        return false;
    for (const QChar c : word)
        if (!c.isLetter() || (lowerOnly && !c.isLower()))
            return false;
    return true;
}

inline void captionsAndValues(const std::vector<const DumpItem*>& texts, QStringList& faults)
{
    for (const DumpItem* caption : texts) {
        if (!isCaption(*caption))
            continue;
        const DumpItem* right = nullptr;
        const DumpItem* left = nullptr;
        for (const DumpItem* other : texts) {
            if (other == caption || !sameLine(caption->rect, other->rect))
                continue;
            if (other->rect.left() > caption->rect.left()) {
                if (!right || other->rect.left() < right->rect.left())
                    right = other;
            } else if (other->rect.left() < caption->rect.left() && !isCaption(*other)) {
                if (!left || other->rect.left() > left->rect.left())
                    left = other;
            }
        }
        if (right && !isCaption(*right) && right->rect.left() - caption->rect.right() < kNoGap)
            faults << QStringLiteral("caption %1 runs into its value %2")
                          .arg(describe(*caption), describe(*right));
        if (left && caption->rect.left() - left->rect.right() < kNoGap)
            faults << QStringLiteral("value %1 runs under the caption %2")
                          .arg(describe(*left), describe(*caption));
    }
}

inline void brokenWords(const std::vector<const DumpItem*>& texts, QStringList& faults)
{
    for (const DumpItem* upper : texts)
        for (const DumpItem* lower : texts) {
            const double below = lower->rect.top() - upper->rect.top();
            if (upper->name == lower->name ||
                std::abs(upper->rect.left() - lower->rect.left()) > kNoGap || below <= 0 ||
                below > 1.5 * upper->rect.height())
                continue;
            const QString end = upper->text.trimmed().section(QLatin1Char(' '), -1);
            const QString start = lower->text.trimmed().section(QLatin1Char(' '), 0, 0);
            if (allLetters(end, false) && allLetters(start, true) && !writtenBreak(*upper, *lower))
                faults << QStringLiteral("the word \"%1%2\" is broken between %3 and %4")
                              .arg(end, start, describe(*upper), describe(*lower));
        }
}

inline void textsUnderPictures(const DumpPage& page, const std::vector<const DumpItem*>& texts,
                               QStringList& faults)
{
    for (const DumpItem& picture : page) {
        if (picture.kind != QLatin1String("image") ||
            picture.pixels.width() * picture.pixels.height() <= 1)
            continue;
        const QRectF box = picture.rect.adjusted(kNoGap, kNoGap, -kNoGap, -kNoGap);
        const QRectF beside =
            picture.rect.adjusted(-kPictureClearance + kNoGap, 0, kPictureClearance - kNoGap, 0);
        for (const DumpItem* text : texts)
            if (box.intersects(text->rect) ||
                (sameLine(picture.rect, text->rect) && beside.intersects(text->rect)))
                faults << QStringLiteral(
                              "%1 lies under or against the picture %2 (%3, %4 to %5, %6)")
                              .arg(describe(*text), picture.name)
                              .arg(picture.rect.left(), 0, 'f', 1)
                              .arg(picture.rect.top(), 0, 'f', 1)
                              .arg(picture.rect.right(), 0, 'f', 1)
                              .arg(picture.rect.bottom(), 0, 'f', 1);
    }
}

// The report font a box was measured in when it is exactly as wide as its
// text in one of them; none for a box laid out wider or narrower than its text.
inline std::optional<report::FontSpec> fontSizedToText(const DumpItem& i)
{
    for (const double points : {6.0, 7.0, 8.0, 9.0, 10.0, 11.0, 12.0, 14.0, 16.0})
        for (const bool bold : {false, true})
            for (const bool italic : {false, true}) {
                report::FontSpec font;
                font.pointSize = points;
                font.bold = bold;
                font.italic = italic;
                if (std::abs(report::textWidth(font, i.text) - i.rect.width()) < kNoGap)
                    return font;
            }
    return std::nullopt;
}

inline void textsRunTogether(const std::vector<const DumpItem*>& texts, QStringList& faults)
{
    // Wider than any half space of the fonts tried: farther apart is never a fault.
    constexpr double kFarApart = 3.0;
    for (const DumpItem* left : texts) {
        const DumpItem* right = nullptr;
        for (const DumpItem* other : texts)
            if (other != left && other->rect.left() > left->rect.left() &&
                sameLine(left->rect, other->rect) &&
                (!right || other->rect.left() < right->rect.left()))
                right = other;
        if (!right)
            continue;
        const double gap = right->rect.left() - left->rect.right();
        if (gap >= kFarApart)
            continue;
        const std::optional<report::FontSpec> font = fontSizedToText(*left);
        if (font && gap < report::textWidth(*font, QStringLiteral(" ")) / 2)
            faults << QStringLiteral("%1 runs into %2 with %3 mm between them")
                          .arg(describe(*left), describe(*right))
                          .arg(gap, 0, 'f', 1);
    }
}

} // namespace layoutcheck

// Every fault of the dump, each naming its page and boxes; empty when sound.
inline QStringList LayoutFaults(const QString& dump)
{
    QStringList faults;
    const std::vector<DumpPage> pages = parseDump(dump);
    for (std::size_t p = 0; p < pages.size(); ++p) {
        std::vector<const DumpItem*> texts;
        for (const DumpItem& i : pages[p])
            if (i.kind == QLatin1String("text") && !i.text.trimmed().isEmpty())
                texts.push_back(&i);
        QStringList onPage;
        layoutcheck::captionsAndValues(texts, onPage);
        layoutcheck::brokenWords(texts, onPage);
        layoutcheck::textsUnderPictures(pages[p], texts, onPage);
        layoutcheck::textsRunTogether(texts, onPage);
        for (const QString& f : onPage)
            faults << QStringLiteral("page %1: %2").arg(p + 1).arg(f);
    }
    return faults;
}

} // namespace testsupport
