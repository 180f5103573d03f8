#pragma once

#include <QList>
#include <QString>

// The rules of a class enrolment that every class history follows: how a
// grade and a situation answer each other.
namespace alunos::turma {

// Situations of a student in a class (TIPORELACAO).
constexpr int kAprovado = 2;
constexpr int kReprovado = 3;
constexpr int kMatriculado = 6;
// A new enrolment takes the regular kind of vacancy.
constexpr int kVagaRegular = 10;
// Situations not compatible with a cancelled class.
inline const QList<int> kNaoEmTurmaCancelada = {1, 2, 3, 6, 7};

inline const QString kConceitoNaoCorresponde =
    QString::fromUtf8("   Conceito não corresponde à situação selecionada!");

// The grades that pass ("A", "B", "C") and those that fail ("D", "FF").
inline bool ConceitoAprova(const QString& conceito)
{
    return conceito.startsWith(QLatin1Char('A')) || conceito.startsWith(QLatin1Char('B')) ||
           conceito.startsWith(QLatin1Char('C'));
}

inline bool ConceitoReprova(const QString& conceito)
{
    return conceito.startsWith(QLatin1Char('D')) || conceito.startsWith(QLatin1Char('F'));
}

// The situation a chosen grade gives; 0 leaves the situation as it is.
inline int SituacaoDoConceito(const QString& conceito)
{
    if (ConceitoAprova(conceito))
        return kAprovado;
    if (ConceitoReprova(conceito))
        return kReprovado;
    return 0;
}

// A situation chosen against the grade it contradicts: the situation the
// grade gives (with kConceitoNaoCorresponde said), else 0.
inline int SituacaoCorrigida(int situacao, const QString& conceito)
{
    if (situacao == kAprovado && ConceitoReprova(conceito))
        return kReprovado;
    if (situacao == kReprovado && ConceitoAprova(conceito))
        return kAprovado;
    return 0;
}

} // namespace alunos::turma
