#pragma once

#include "alunos/regrasturma.h"
#include "platform/db/dataset.h"
#include "platform/db/sql.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

// The rules of a class enrolment that every window enrolling in classes keeps.
namespace alunos::matricula {

// The columns of an enrolment (HISTORICOMATRICULATURMAPG).
inline const QString kCodPessoa = QStringLiteral("CodPessoa");
inline const QString kNrSeq = QStringLiteral("NrSeqAlunoCursoPG");
inline const QString kAtividade = QStringLiteral("CodAtividadeEnsino");
inline const QString kPeriodo = QStringLiteral("PeriodoLetivoValidade");
inline const QString kTurma = QStringLiteral("CodTurma");
inline const QString kNrSeqTurma = QStringLiteral("NrSeqTurma");
inline const QString kConceito = QStringLiteral("Conceito");
inline const QString kRelacao = QStringLiteral("TipoRelacao");
inline const QString kFrequencia = QStringLiteral("Frequencia");

// The grade rules are those of every class history.
using turma::kAprovado;
using turma::kConceitoNaoCorresponde;
using turma::kReprovado;
using turma::SituacaoDoConceito;

// A class's offer as an enrolment is checked against it.
struct OfertaTurma
{
    bool existe = false;
    QVariant vagas;         // NrVagasOferecidas; null: no limit given
    qlonglong ocupadas = 0; // enrolments, of every student, whose situation takes a place
    bool cancelada = false;

    bool lotada() const { return existe && !vagas.isNull() && ocupadas >= vagas.toLongLong(); }
};

inline OfertaTurma LeOfertaTurma(const QSqlDatabase& base, const QVariant& atividade,
                                 const QVariant& periodo, const QVariant& turma,
                                 const QVariant& nrSeqTurma)
{
    const db::RowSet oferta = db::select(
        base,
        QStringLiteral("select T.NrVagasOferecidas, T.IndicadorCancelamento, (select count(*) "
                       "from HISTORICOMATRICULATURMAPG H join TIPORELACAO R on R.TipoRelacao = "
                       "H.TipoRelacao where H.CodAtividadeEnsino = T.CodAtividadeEnsino and "
                       "H.PeriodoLetivoValidade = T.PeriodoLetivoValidade and H.CodTurma = "
                       "T.CodTurma and H.NrSeqTurma = T.NrSeqTurma and R.IndicadorOcupaVaga = "
                       "'S') as Ocupadas from HISTORICOTURMA T where T.CodAtividadeEnsino = :A "
                       "and T.PeriodoLetivoValidade = :P and T.CodTurma = :T and T.NrSeqTurma = "
                       ":N"),
        {{QStringLiteral("A"), atividade},
         {QStringLiteral("P"), periodo},
         {QStringLiteral("T"), turma},
         {QStringLiteral("N"), nrSeqTurma}});
    OfertaTurma o;
    if (oferta.isEmpty())
        return o;
    o.existe = true;
    o.vagas = oferta.value(0, QStringLiteral("NrVagasOferecidas"));
    o.ocupadas = oferta.integer(0, QStringLiteral("Ocupadas"));
    o.cancelada = oferta.text(0, QStringLiteral("IndicadorCancelamento")) == QLatin1String("S");
    return o;
}

// Deletes the student's course-history rows of the class, of any course
// link, with their validations first; inside the caller's transaction.
inline void ExcluiHistoricoDaTurma(const QSqlDatabase& base, const QVariant& pessoa,
                                   const QVariant& atividade, const QVariant& periodo,
                                   const QVariant& turma, const QVariant& nrSeqTurma)
{
    const db::Params chave{{QStringLiteral("P"), pessoa},
                           {QStringLiteral("A"), atividade},
                           {QStringLiteral("Per"), periodo},
                           {QStringLiteral("N"), nrSeqTurma},
                           {QStringLiteral("T"), turma}};
    const QString dasLinhas =
        QStringLiteral("CodPessoa = :P and CodAtividadeEnsino = :A and PeriodoLetivoValidade = "
                       ":Per and NrSeqTurma = :N and CodTurma = :T");
    const db::RowSet linhas =
        db::select(base,
                   QStringLiteral("select NrSeqAlunoCursoPG, NrSeqHistoricoCurso from "
                                  "HISTORICOCURSOALUNOPG where ") +
                       dasLinhas,
                   chave);
    // Written without the check: details of a compared delete: the class's
    // history rows and their validations go with the class enrolment, whose
    // own delete, by its update object right after, compares it as read and
    // otherwise refuses the whole save.
    for (int i = 0; i < linhas.size(); ++i)
        db::exec(base,
                 QStringLiteral("delete from EQUIVALENCIAATIVIDADEENSINOPG where CodPessoa = :P "
                                "and NrSeqAlunoCursoPG = :V and NrSeqHistoricoCurso = :H"),
                 {{QStringLiteral("P"), pessoa},
                  {QStringLiteral("V"), linhas.value(i, QStringLiteral("NrSeqAlunoCursoPG"))},
                  {QStringLiteral("H"), linhas.value(i, QStringLiteral("NrSeqHistoricoCurso"))}});
    // Written without the check: details of a compared delete: as above.
    if (!linhas.isEmpty())
        db::exec(base, QStringLiteral("delete from HISTORICOCURSOALUNOPG where ") + dasLinhas,
                 chave);
}

// An enrolment's period picked, as shown: another period has other classes,
// cleared.
inline void PeriodoEscolhido(db::DataSet& q, const QVariant& periodo, const QVariant& extenso)
{
    if (q.field(kPeriodo).value() != periodo) {
        q.field(kTurma).clear();
        q.field(kNrSeqTurma).clear();
    }
    q.field(QStringLiteral("PeriodoExtenso")).setValue(extenso);
    q.field(kPeriodo).setValue(periodo);
}

} // namespace alunos::matricula
