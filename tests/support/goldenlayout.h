#pragma once

// Layout faults read from a report's page dump (report::dump, the text of the
// golden files), so that the same check serves a report just laid out and
// every golden file kept in the tree:
// - a caption (a text ending in ':') whose box overlaps or touches the box of
//   the value beside it on its line, on either side;
// - a word broken between two stacked text boxes ("Freqüên" over "cia"),
//   unless the upper one ends in a written hyphen;
// - a text box under a picture, or beside one on its line with less than
//   kPictureClearance between them: a text drawn on a screen runs past its
//   measured box by a few per cent (glyph advances rounded to whole pixels),
//   and a logo drawn after it covers its end (the issue time under the logo).
//   One-pixel pictures are shading behind a row and do not count.

#include <QRectF>
#include <QRegularExpression>
#include <QSize>
#include <QStringList>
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
            if (allLetters(end, false) && allLetters(start, true))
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
        for (const QString& f : onPage)
            faults << QStringLiteral("page %1: %2").arg(p + 1).arg(f);
    }
    return faults;
}

} // namespace testsupport
