#pragma once

#include <QList>
#include <QString>

namespace testsupport {

// A C++ source as the compiler reads it, for the checks that scan the
// program's sources: the code with its comments blanked (line ends and
// offsets kept) and each run of adjacent string literals joined into one
// text, with the line of each of its characters and where the run stands in
// the code.
struct SourceText
{
    QString code;
    struct Literal
    {
        QString text;
        QList<int> lines;    // 1-based, one per character of text
        qsizetype begin = 0; // the first literal's opening quote (or prefix)
        qsizetype end = 0;   // just past the last literal's closing quote
    };
    QList<Literal> literals;
};

SourceText readSource(const QString& source);

} // namespace testsupport
