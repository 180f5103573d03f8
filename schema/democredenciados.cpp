// Demonstration rows of the credentialed-faculty reports: professors with
// credentialings of bonds 1, 4 and 5 in several programs, one of them
// permanent in two programs, one ended, an external one, and a final
// committee with examiners of the three kinds.
#include "platform/db/sql.h"
#include "schema/demodata.h"
#include "schema/demovalores.h"

#include <QDate>

namespace schema {

using demo::dt;
using demo::nulo;
using demo::u8;

namespace {

// The search name is the name in capitals with its accents kept, so Sérgio becomes SÉRGIO. The
// schooling is the lowest code found in ESCOLARIDADE, which avoids fixing a code here but yields
// null if that table is empty.
void insereProfessor(const QSqlDatabase& c, qlonglong codigo, const char* nome)
{
    db::exec(c,
             QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, NomeConsulta, "
                            "Nacionalidade, Escolaridade) VALUES (:C, :N, :Q, 'B', "
                            "(SELECT MIN(Escolaridade) FROM ADMINI.ESCOLARIDADE))"),
             {{QStringLiteral("C"), codigo},
              {QStringLiteral("N"), u8(nome)},
              {QStringLiteral("Q"), u8(nome).toUpper()}});
}

// One approved request with its period; cobertura names the covered column.
void credenciaCobertura(const QSqlDatabase& c, int pedido, qlonglong pessoa,
                        const QVariant& externa, const QVariant& orgao, int vinculo, int escopo,
                        const char* cobertura, const QVariant& codigo, const QDate& inicio,
                        const QDate& fim)
{
    // A column name cannot be a bound parameter, so cobertura is pasted into the SQL as it stands
    // and must be a literal column name from the code. The covered value itself is bound as :X. A
    // pessoa of 0 becomes null, which leaves externa to identify an external person.
    db::exec(c,
             QStringLiteral("INSERT INTO SOLICITACAOCREDENCIAMENTO (CodSolCredenciamento, "
                            "CodPessoa, CodExaminadorExterno, CodOrgao, "
                            "CodTipoVinculoCredenciado, EscopoCredenciamento, %1, DataUltimaAtu, "
                            "UsuarioUltimaAtu) VALUES (:S, :P, :E, :O, :V, :C, :X, :D, :U)")
                 .arg(QLatin1String(cobertura)),
             {{QStringLiteral("S"), pedido},
              {QStringLiteral("P"), pessoa ? QVariant(pessoa) : nulo()},
              {QStringLiteral("E"), externa},
              {QStringLiteral("O"), orgao},
              {QStringLiteral("V"), vinculo},
              {QStringLiteral("C"), escopo},
              {QStringLiteral("X"), codigo},
              {QStringLiteral("D"), dt(inicio)},
              {QStringLiteral("U"), kDemoAdminCode}});
    // Status 2 is the approved one in the list of insereSituacoesCredenciamento. The start date
    // serves as filing date, start of the period and update stamp together, so each request gets a
    // single history row dated at its start.
    db::exec(c,
             QStringLiteral("INSERT INTO HISTORICOSOLCREDENCIAMENTO (CodSolCredenciamento, "
                            "DataSolicitacao, SitCredenciamento, DataInicio, DataFim, "
                            "DataUltimaAtu, UsuarioUltimaAtu) VALUES (:S, :D, 2, :D, :F, :D, :U)"),
             {{QStringLiteral("S"), pedido},
              {QStringLiteral("D"), dt(inicio)},
              {QStringLiteral("F"), dt(fim)},
              {QStringLiteral("U"), kDemoAdminCode}});
}

} // namespace

// Adds three professors and their credentialings first, and the final committee last, since only
// the committee depends on a homologated project. Rows already in the database supply the unit,
// the activity, the student and the external person, and each lookup that may come back empty has
// its own fallback.
void insertDemoCredenciados(const QSqlDatabase& c)
{
    // The program of the first homologated project hosts the final committee.
    const db::RowSet projeto = db::select(
        c, QStringLiteral("SELECT PA.CodPessoa, PA.NrSeqAlunoCursoPG, PA.NrSeqAcompanhaAtividade, "
                          "CP.CodOrgao FROM PROJETOALUNOPG PA JOIN ALUNOCURSOPG AC ON "
                          "AC.CodPessoa = PA.CodPessoa AND AC.NrSeqAlunoCursoPG = "
                          "PA.NrSeqAlunoCursoPG JOIN CURSOPG CP ON CP.CodCurso = AC.CodCurso "
                          "WHERE PA.DataHomologacao IS NOT NULL ORDER BY PA.CodPessoa, "
                          "PA.NrSeqAlunoCursoPG LIMIT 1"));
    // Unit 200 stands in when there is no homologated project, so that the credentialings can
    // still be written.
    const QVariant orgao = projeto.isEmpty() ? QVariant(200) : projeto.value(0, 3);
    // MIN over an empty table gives null, which is why externa is tested before request 7506 and
    // again in the examiner loop.
    const QVariant externa =
        db::selectValue(c, QStringLiteral("SELECT MIN(CodPessoaExterna) FROM PESSOAEXTERNAENSINO"));
    const QVariant atividade =
        db::selectValue(c, QStringLiteral("SELECT MIN(CodAtividadeEnsino) FROM ATIVIDADEENSINO"));
    // This student is what request 7505 covers; both parts of the key are needed, the person and
    // the course sequence.
    const db::RowSet aluno = db::select(
        c, QStringLiteral("SELECT CodPessoa, NrSeqAlunoCursoPG FROM ALUNOCURSOPG WHERE CodCurso "
                          "= 6 ORDER BY CodPessoa LIMIT 1"));

    insereProfessor(c, 6800, "Helena Duarte Vasconcelos");
    insereProfessor(c, 6801, "Ricardo Moura Teles");
    insereProfessor(c, 6802, "Sérgio Lins Barreto");
    // The long shared period keeps these credentialings in force for many years, in contrast to
    // request 7505, which has its own dates and ended in 2022.
    const QDate de(2020, 1, 1), ate(2035, 12, 31);
    // Permanent in two programs; collaborator in two; visiting, ended.
    credenciaCobertura(c, 7501, 6800, nulo(), orgao, 1, 4, "CodGrupoNivelCredenciado", 1, de, ate);
    // The second permanent bond of 6800, in unit 201, is limited to course 3, while the first
    // covers a group of levels.
    credenciaCobertura(c, 7502, 6800, nulo(), 201, 1, 3, "CodCurso", 3, de, ate);
    credenciaCobertura(c, 7503, 6801, nulo(), orgao, 4, 2, "CodAtividadeEnsino", atividade, de,
                       ate);
    // This request covers nothing specific, but the statement still needs a column name in place
    // of its marker, so CodCurso is named and given null.
    credenciaCobertura(c, 7504, 6801, nulo(), 202, 4, 1, "CodCurso", nulo(), de, ate);
    credenciaCobertura(c, 7505, 6802, nulo(), 210, 5, 5, "CodPessoaAlunoPG",
                       aluno.isEmpty() ? nulo() : aluno.value(0, 0), QDate(2018, 3, 1),
                       QDate(2022, 2, 28));
    // credenciaCobertura fills one covered column only, so the second part of the student's key is
    // added by this update. Without a student, both parts stay null.
    if (!aluno.isEmpty())
        db::exec(c,
                 QStringLiteral("UPDATE SOLICITACAOCREDENCIAMENTO SET NrSeqAlunoCursoPG = :N "
                                "WHERE CodSolCredenciamento = 7505"),
                 {{QStringLiteral("N"), aluno.value(0, 1)}});
    // Person 0 together with externa produces a request that belongs to the external person alone.
    if (!externa.isNull())
        credenciaCobertura(c, 7506, 0, externa, orgao, 5, 1, "CodCurso", nulo(), de, ate);

    // Everything below is keyed by the project, so the credentialings above are all that is
    // written without one.
    if (projeto.isEmpty())
        return;
    // A final committee: a staff member, a collaborator through his record
    // and the external person.
    db::exec(c,
             QStringLiteral("INSERT INTO COLABORADOR (CodPessoa, NrSeq, DataInicio, CodOrgao) "
                            "VALUES (6801, 1, '2020-01-01', :O)"),
             {{QStringLiteral("O"), orgao}});
    // Not const, because the committee number joins these three values once it is known.
    db::Params chave{{QStringLiteral("P"), projeto.value(0, 0)},
                     {QStringLiteral("N"), projeto.value(0, 1)},
                     {QStringLiteral("A"), projeto.value(0, 2)}};
    // Takes the next free number within this project: 1 when it has no committee, 3 when the
    // highest is 2. It must be read before the insert below, which uses it.
    const QVariant banca = db::selectValue(
        c,
        QStringLiteral(
            "SELECT COALESCE(MAX(NrSeqBancaCursoPG), 0) + 1 FROM BANCACURSOPG WHERE "
            "CodPessoa = :P AND NrSeqAlunoCursoPG = :N AND NrSeqAcompanhaAtividade = :A"),
        chave);
    chave.insert(QStringLiteral("B"), banca);
    db::exec(c,
             QStringLiteral("INSERT INTO BANCACURSOPG (CodPessoa, NrSeqAlunoCursoPG, "
                            "NrSeqAcompanhaAtividade, NrSeqBancaCursoPG, TipoBanca, DataDefesa) "
                            "VALUES (:P, :N, :A, :B, 'F', '2024-11-28 14:00:00.000')"),
             chave);
    // The first two examiners share a column and differ only in the collaborator number. The 1
    // given for 6801 is the NrSeq of the COLABORADOR row inserted above.
    const struct
    {
        const char* coluna;
        QVariant codigo;
        QVariant colaborador;
    } examinadores[] = {{"CodPessoaExaminadorQorva", 6800, nulo()},
                        {"CodPessoaExaminadorQorva", 6801, 1},
                        {"CodExaminadorExterno", externa, nulo()}};
    int nr = 0;
    // The counter advances only after the null check, so the numbers have no gaps: 1 to 3 with an
    // external person, 1 and 2 without. Each turn works on its own copy of the key, and no
    // examiner's values reach the next.
    for (const auto& e : examinadores) {
        if (e.codigo.isNull())
            continue;
        db::Params p = chave;
        p.insert(QStringLiteral("E"), ++nr);
        p.insert(QStringLiteral("X"), e.codigo);
        p.insert(QStringLiteral("C"), e.colaborador);
        db::exec(c,
                 QStringLiteral("INSERT INTO EXAMINADORBANCACURSOPG (CodPessoa, NrSeqAlunoCursoPG, "
                                "NrSeqAcompanhaAtividade, NrSeqBancaCursoPG, "
                                "NrSeqExaminadorBancaCursoPG, %1, NrSeqColaborador) VALUES (:P, "
                                ":N, :A, :B, :E, :X, :C)")
                     .arg(QLatin1String(e.coluna)),
                 p);
    }
}

} // namespace schema
