// Demonstration rows of the admission of special students as regular ones
// and of a student of another program in the program's classes: persons of
// their own, special enrolments in a program's unit (one student with two,
// one already closed) and a student of another unit's course enrolled in
// that unit's classes.
#include "platform/db/sql.h"
#include "schema/demodata.h"
#include "schema/demovalores.h"

namespace schema {

using demo::txt;

namespace {

constexpr qlonglong kPrimeiraPessoa = 3851;

void inserePessoas(const QSqlDatabase& c)
{
    const struct
    {
        const char* nome;
        const char* consulta;
        const char* telefone;
    } pessoas[] = {
        {"Helena Vasconcelos Prado", "HELENA VASCONCELOS PRADO", "4733215501"},
        {"Otávio Brandão Teles", "OTAVIO BRANDAO TELES", "4733215502"},
        {"Lívia Camargo Nunes", "LIVIA CAMARGO NUNES", "4733215503"},
        {"Rafael Quintela Dorneles", "RAFAEL QUINTELA DORNELES", "4733215504"},
    };
    qlonglong codigo = kPrimeiraPessoa;
    for (const auto& p : pessoas) {
        db::exec(c,
                 QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, NomeConsulta, "
                                "Telefone, EMail, IndicadorForaQorva, UsuarioUltimaAtu) VALUES "
                                "(:C, :N, :Q, :T, :E, 'N', :U)"),
                 {{QStringLiteral("C"), codigo},
                  {QStringLiteral("N"), txt(p.nome)},
                  {QStringLiteral("Q"), txt(p.consulta)},
                  {QStringLiteral("T"), txt(p.telefone)},
                  {QStringLiteral("E"),
                   txt(p.consulta).toLower().replace(QLatin1Char(' '), QLatin1Char('.')) +
                       QStringLiteral("@qorva.edu.br")},
                  {QStringLiteral("U"), kDemoAdminCode}});
        ++codigo;
    }
}

} // namespace

void insertDemoRegular(const QSqlDatabase& c)
{
    // The newest classes of a program's unit: the unit the special students
    // study in, whose classes another unit's student takes.
    const db::RowSet turmas = db::select(
        c,
        QStringLiteral("SELECT T.CodAtividadeEnsino, T.PeriodoLetivoValidade, T.CodTurma, "
                       "T.NrSeqTurma, A.CodOrgao FROM HISTORICOTURMA T JOIN ATIVIDADEENSINO A "
                       "ON A.CodAtividadeEnsino = T.CodAtividadeEnsino WHERE A.CodOrgao = "
                       "(SELECT MIN(PP.CodOrgao) FROM PROGRAMAPG PP JOIN ATIVIDADEENSINO X ON "
                       "X.CodOrgao = PP.CodOrgao JOIN HISTORICOTURMA Y ON "
                       "Y.CodAtividadeEnsino = X.CodAtividadeEnsino) ORDER BY "
                       "T.PeriodoLetivoValidade DESC, T.CodAtividadeEnsino, T.CodTurma LIMIT 2"));
    if (turmas.isEmpty())
        return;
    const qlonglong unidade = turmas.integer(0, QStringLiteral("CodOrgao"));
    const qlonglong curso =
        db::selectValue(c,
                        QStringLiteral("SELECT MIN(C.CodCurso) FROM CURSOPG C JOIN NIVELCURSOPG N "
                                       "ON N.CodNivelCursoPG = C.CodNivelCursoPG WHERE "
                                       "N.AmbitoNivelCursoPG = 'S' AND C.CodOrgao <> 1 AND "
                                       "C.CodOrgao <> :O"),
                        {{QStringLiteral("O"), unidade}})
            .toLongLong();
    inserePessoas(c);

    // Special enrolments: the second student has two, the third ended hers.
    const struct
    {
        qlonglong pessoa;
        int nr;
        QDate inicio;
        QDate fim;
    } especiais[] = {
        {kPrimeiraPessoa, 1, QDate(2025, 3, 3), {}},
        {kPrimeiraPessoa + 1, 1, QDate(2025, 8, 4), {}},
        {kPrimeiraPessoa + 1, 2, QDate(2026, 3, 2), {}},
        {kPrimeiraPessoa + 2, 1, QDate(2024, 8, 5), QDate(2025, 7, 31)},
    };
    for (const auto& e : especiais)
        db::exec(c,
                 QStringLiteral("INSERT INTO ALUNODISCIPLINAPG (CodPessoa, "
                                "NrSeqAlunoDisciplinaPG, CodTipoVinculo, DataInicio, DataFim, "
                                "CodOrgao, UsuarioUltimaAtu) VALUES (:P, :N, '1', :I, :F, :O, "
                                ":U)"),
                 {{QStringLiteral("P"), e.pessoa},
                  {QStringLiteral("N"), e.nr},
                  {QStringLiteral("I"), e.inicio},
                  {QStringLiteral("F"),
                   e.fim.isValid() ? QVariant(e.fim) : QVariant(QMetaType::fromType<QDate>())},
                  {QStringLiteral("O"), unidade},
                  {QStringLiteral("U"), kDemoAdminCode}});

    // Class enrolments: the special students' under their special
    // enrolment, the other unit's student's under the course link.
    auto matricula = [&](qlonglong pessoa, int turma, const char* vinculo, int nr, int relacao,
                         const char* conceito) {
        db::exec(
            c,
            QStringLiteral("INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, "
                           "PeriodoLetivoValidade, CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                           "%1, TipoRelacao, Conceito, CodTipoVaga) VALUES (:P, :Per, :A, "
                           ":T, :S, :N, :R, :C, 1)")
                .arg(QLatin1String(vinculo)),
            {{QStringLiteral("P"), pessoa},
             {QStringLiteral("Per"), turmas.value(turma, QStringLiteral("PeriodoLetivoValidade"))},
             {QStringLiteral("A"), turmas.value(turma, QStringLiteral("CodAtividadeEnsino"))},
             {QStringLiteral("T"), turmas.value(turma, QStringLiteral("CodTurma"))},
             {QStringLiteral("S"), turmas.value(turma, QStringLiteral("NrSeqTurma"))},
             {QStringLiteral("N"), nr},
             {QStringLiteral("R"), relacao},
             {QStringLiteral("C"),
              conceito ? QVariant(txt(conceito)) : QVariant(QMetaType::fromType<QString>())}});
    };
    matricula(kPrimeiraPessoa, 0, "NrSeqAlunoDisciplinaPG", 1, 6, nullptr);
    matricula(kPrimeiraPessoa + 1, 0, "NrSeqAlunoDisciplinaPG", 1, 6, nullptr);
    if (curso == 0)
        return;
    const qlonglong outro = kPrimeiraPessoa + 3;
    db::exec(c,
             QStringLiteral("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, "
                            "DataIngresso, TipoDedicacao, CodTipoAluno, CodTipoModalidade, "
                            "UsuarioUltimaAtu) VALUES (:P, 1, :C, :I, 'I', 1, 1, :U)"),
             {{QStringLiteral("P"), outro},
              {QStringLiteral("C"), curso},
              {QStringLiteral("I"), QDate(2025, 3, 3)},
              {QStringLiteral("U"), kDemoAdminCode}});
    db::exec(c, QStringLiteral("INSERT INTO ALUNO (CodPessoa) VALUES (:P)"),
             {{QStringLiteral("P"), outro}});
    for (int t = 0; t < turmas.size(); ++t)
        matricula(outro, t, "NrSeqAlunoCursoPG", 1, t == 0 ? 2 : 6, t == 0 ? "B" : nullptr);
}

} // namespace schema
