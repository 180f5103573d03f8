#pragma once

// Periods, activities with their versions, classes and offerings, written the
// way the activity records keep them.

#include "ensino/registroatividade.h"
#include "platform/db/sql.h"
#include "tests/support/construtores.h"
#include "tests/support/testdatabase.h"

#include <QString>
#include <initializer_list>

namespace ensinotest {

// PERIODOLETIVO of a code (year, order and letter read from it).
inline void periodo(const QSqlDatabase& db, int codigo)
{
    const int ano = codigo / 1000;
    const int ordem = codigo / 10 % 100;
    const QChar letra = QStringLiteral("ASQTBM").at(codigo % 10 - 1);
    db::exec(db,
             QStringLiteral("INSERT INTO PERIODOLETIVO (CodPeriodoLetivo, NrSemanas, AnoPeriodo, "
                            "SiglaPeriodo, OrdemPeriodo) VALUES (:C, 18, :A, :S, :O)"),
             {{QStringLiteral("C"), codigo},
              {QStringLiteral("A"), ano},
              {QStringLiteral("S"), QString(letra)},
              {QStringLiteral("O"), ordem}});
}

// Every period of a letter from one year to another.
inline void periodos(const QSqlDatabase& db, char letra, int de, int ate)
{
    const int posicao = int(QByteArray("ASQTBM").indexOf(letra)) + 1;
    const int porAno = QByteArray("\1\2\3\4\6\14").at(posicao - 1);
    for (int ano = de; ano <= ate; ++ano)
        for (int ordem = 1; ordem <= porAno; ++ordem)
            periodo(db, ano * 1000 + ordem * 10 + posicao);
}

struct Versao
{
    int inicio;
    int fim = 0; // open
};

// An activity of the kind with its rows as the records keep them: the
// activity row mirrors the last version.
inline void atividade(const QSqlDatabase& db, qlonglong codigo, char tipo,
                      std::initializer_list<Versao> versoes, qlonglong orgao = 200, int nivel = 2,
                      QVariant capes = {})
{
    const Versao ultima = *(versoes.end() - 1);
    db::exec(
        db,
        QStringLiteral("INSERT INTO ATIVIDADEENSINO (CodAtividadeEnsino, CodTipoAtivEnsino, "
                       "NomeAtividadeEnsino, SiglaAtividadeEnsino, NrCreditosVigente, "
                       "CodOrgao, PeriodoLetivoInicio, PeriodoLetivoFim, CodNivelCurso, "
                       "ModalidadeEnsino, CodCAPES) VALUES (:A, :T, :N, :S, 4, :O, :I, :F, "
                       ":L, 1, :K)"),
        {{QStringLiteral("A"), codigo},
         {QStringLiteral("T"), QString(QLatin1Char(tipo))},
         {QStringLiteral("N"), QStringLiteral("Atividade %1").arg(codigo)},
         {QStringLiteral("S"), QStringLiteral("AT%1").arg(codigo)},
         {QStringLiteral("O"), orgao},
         {QStringLiteral("I"), ultima.inicio},
         {QStringLiteral("F"),
          ultima.fim ? QVariant(ultima.fim) : QVariant(QMetaType::fromType<int>())},
         {QStringLiteral("L"), nivel},
         {QStringLiteral("K"), capes.isValid() ? capes : QVariant(QMetaType::fromType<int>())}});
    db::exec(db, QStringLiteral("INSERT INTO DISCIPLINA (CodAtividadeEnsino) VALUES (:A)"),
             {{QStringLiteral("A"), codigo}});
    for (const Versao& v : versoes) {
        db::exec(
            db,
            QStringLiteral("INSERT INTO DISCIPLINATEMPORAL (CodAtividadeEnsino, "
                           "PeriodoLetivoInicio, PeriodoLetivoFim, CodSemanticoDisciplina, "
                           "NomeDisciplina, NrCreditos, CargaHorariaTotal, Sumula, Objetivo, "
                           "CodOrgao, ModalidadeEnsino, IndicadorOferecimento, "
                           "IndicadorCompartilhamento) VALUES (:A, :I, :F, :S, :N, 4, 60, "
                           "'Súmula', 'Objetivo', :O, 1, 'N', 'S')"),
            {{QStringLiteral("A"), codigo},
             {QStringLiteral("I"), v.inicio},
             {QStringLiteral("F"), v.fim ? QVariant(v.fim) : QVariant(QMetaType::fromType<int>())},
             {QStringLiteral("S"), QStringLiteral("AT%1").arg(codigo)},
             {QStringLiteral("N"), QStringLiteral("Atividade %1").arg(codigo)},
             {QStringLiteral("O"), orgao}});
        db::exec(db,
                 QStringLiteral("INSERT INTO DISCIPLINATEMPORALNIVELCURSOPG (CodAtividadeEnsino, "
                                "PeriodoLetivoInicio, CodNivelCursoPG) VALUES (:A, :I, 2)"),
                 {{QStringLiteral("A"), codigo}, {QStringLiteral("I"), v.inicio}});
    }
}

// A class of the activity created in a period, with its end.
inline void turma(const QSqlDatabase& db, qlonglong atividade, const char* codigo, int inicio,
                  int fim = 0)
{
    db::exec(db,
             QStringLiteral("INSERT INTO TURMA (CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                            "PeriodoLetivoInicio, PeriodoLetivoFim, NrSemanas, "
                            "IndicadorAgregacao, CodOcorrencia) VALUES (:A, :T, 1, :I, :F, 18, "
                            "'N', '06')"),
             {{QStringLiteral("A"), atividade},
              {QStringLiteral("T"), QString::fromLatin1(codigo)},
              {QStringLiteral("I"), inicio},
              {QStringLiteral("F"), fim ? QVariant(fim) : QVariant(QMetaType::fromType<int>())}});
}

// An offering of the activity's class "A" in a period.
inline void oferecimento(const QSqlDatabase& db, qlonglong atividade, int periodo)
{
    db::exec(
        db,
        QStringLiteral("INSERT INTO HISTORICOTURMA (CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                       "PeriodoLetivoValidade, NrVagasOferecidas) VALUES (:A, 'A', 1, :P, 20)"),
        {{QStringLiteral("A"), atividade}, {QStringLiteral("P"), periodo}});
}

// "start-end" of each version, oldest first ("-" for an open end).
inline QString versoes(const QSqlDatabase& db, qlonglong atividade)
{
    const db::RowSet r = db::select(
        db,
        QStringLiteral("SELECT PeriodoLetivoInicio, PeriodoLetivoFim FROM DISCIPLINATEMPORAL "
                       "WHERE CodAtividadeEnsino = :A ORDER BY PeriodoLetivoInicio"),
        {{QStringLiteral("A"), atividade}});
    QStringList out;
    for (int i = 0; i < r.size(); ++i) {
        const QVariant fim = r.value(i, 1);
        out << QStringLiteral("%1-%2")
                   .arg(r.integer(i, QStringLiteral("PeriodoLetivoInicio")))
                   .arg(fim.isNull() ? QStringLiteral("-") : fim.toString());
    }
    return out.join(QLatin1Char(' '));
}

// The ends of the activity row and of its classes, "-" for none.
inline QString fins(const QSqlDatabase& db, qlonglong atividade)
{
    const auto texto = [](const QVariant& v) {
        return v.isNull() ? QStringLiteral("-") : v.toString();
    };
    QString out = texto(db::selectValue(db,
                                        QStringLiteral("SELECT PeriodoLetivoFim FROM "
                                                       "ATIVIDADEENSINO WHERE "
                                                       "CodAtividadeEnsino = :A"),
                                        {{QStringLiteral("A"), atividade}}));
    const db::RowSet r = db::select(db,
                                    QStringLiteral("SELECT PeriodoLetivoFim FROM TURMA WHERE "
                                                   "CodAtividadeEnsino = :A ORDER BY CodTurma"),
                                    {{QStringLiteral("A"), atividade}});
    for (int i = 0; i < r.size(); ++i)
        out += QLatin1Char(' ') + texto(r.value(i, 0));
    return out;
}

inline int conta(const QSqlDatabase& db, const QString& sql, qlonglong atividade)
{
    return db::selectValue(db, sql, {{QStringLiteral("A"), atividade}}).toInt();
}

} // namespace ensinotest
