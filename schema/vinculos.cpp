// pr_vinculos_pessoa: one row per bond of a person with the university.
//
// Sources, in this schema:
// - graduate students: the person's course links (ALUNOCURSOPG) with their
//   course (CURSOQORVA, CURSOPG), the course level (NIVELCURSOPG) and the
//   program's unit (PROGRAMAPG, ADMINI.ORGAO). The type is the level's own
//   (NIVELCURSOPG.TipoVinculoPessoa: 6 academic master's, 7 doctorate, 16
//   professional master's, 17 lato sensu); a level without one gets 17 when
//   lato sensu, 7 for the doctorate (level acronym "DO") and 6 otherwise. The bond ends when the
//   administrative record (ALUNOPG) says the student left, or at the defence ("Titulação").
// - servants: ADMINI.SERVIDOR with its functional data (ADMINI.DADOFUNCIONAL),
//   type 1; the bond ends at the dismissal.
// - collaborators: COLABORADOR with its unit (ADMINI.ORGAO), type 11.
// Undergraduate and foundation bonds have no source here.
#include "platform/db/dberror.h"
#include "platform/db/routines.h"
#include "platform/db/sql.h"

namespace schema {

namespace {

db::RowSet vinculosPessoa(const QSqlDatabase& c, const QVariantList& args)
{
    bool ok = false;
    const qlonglong pessoa = args.isEmpty() ? 0 : args[0].toLongLong(&ok);
    if (!ok)
        throw db::DbError(db::DbError::Kind::Other, QString(),
                          QStringLiteral("Parâmetro 1 inválido em pr_vinculos_pessoa"));
    return db::select(
        c,
        QStringLiteral(
            "SELECT CAST(CASE WHEN N.TipoVinculoPessoa IS NOT NULL THEN N.TipoVinculoPessoa"
            " WHEN N.AmbitoNivelCursoPG = 'L' THEN 17"
            " WHEN N.SiglaNivelCursoPG = 'DO' THEN 7 ELSE 6 END AS INTEGER) AS TipoVinculo,"
            " CAST(COALESCE(A.MatriculaAluno, A.CodPessoa * 100 + A.NrSeqAlunoCursoPG)"
            " AS VARCHAR(20)) AS Matricula,"
            " CQ.NomeCurso AS Curso, O.NomeOrgao AS ProgramaPG, O.NomeOrgao AS OrgaoExercicio,"
            " A.DataIngresso AS DataIngresso,"
            " COALESCE(AP.DataSaida, A.DataDefesa) AS DataAfastamento,"
            " CAST(NULL AS VARCHAR(6)) AS AnoSemIngressoGrad,"
            " CAST(NULL AS VARCHAR(6)) AS AnoSemAfastamentoGrad,"
            " CAST(CASE WHEN AP.DataSaida IS NULL AND A.DataDefesa IS NOT NULL"
            " THEN 'Titulação' END AS VARCHAR(40)) AS MotivoAfastamentoGrad,"
            " CAST(NULL AS VARCHAR(10)) AS NrVinculoServidor,"
            " CAST(NULL AS VARCHAR(40)) AS CategoriaFuncional,"
            " CAST(NULL AS DATE) AS DataAposentadoria,"
            " CAST(NULL AS VARCHAR(20)) AS SiglaFundacao"
            " FROM ALUNOCURSOPG A"
            // Joined, not left-joined: every link has its row, and an inner
            // join lets SQLite read the view for this person's links only.
            " JOIN ALUNOPG AP ON AP.CodPessoa = A.CodPessoa"
            " AND AP.NrSeqAlunoCursoPG = A.NrSeqAlunoCursoPG"
            " JOIN CURSOQORVA CQ ON CQ.CodCurso = A.CodCurso"
            " LEFT JOIN CURSOPG CP ON CP.CodCurso = A.CodCurso"
            " LEFT JOIN NIVELCURSOPG N ON N.CodNivelCursoPG = CP.CodNivelCursoPG"
            " LEFT JOIN PROGRAMAPG PP ON PP.CodPrograma = CP.CodPrograma"
            " LEFT JOIN ADMINI.ORGAO O ON O.CodOrgao = PP.CodOrgao"
            " WHERE A.CodPessoa = :Pessoa"
            " UNION ALL"
            " SELECT 1, CAST(S.MatriculaServidor AS VARCHAR(20)), NULL, NULL, NULL,"
            " D.DataEfetivoExercicioQorva, D.DataDesligamento, NULL, NULL, NULL, '1',"
            " CAST(D.CodCategoria AS VARCHAR(40)), D.DataAposentadoria, NULL"
            " FROM ADMINI.SERVIDOR S"
            " LEFT JOIN ADMINI.DADOFUNCIONAL D ON D.MatriculaServidor = S.MatriculaServidor"
            " WHERE S.CodPessoa = :Pessoa"
            " UNION ALL"
            " SELECT 11, NULL, NULL, NULL, O.NomeOrgao, C.DataInicio, C.DataFim, NULL, NULL,"
            " NULL, NULL, NULL, NULL, NULL"
            " FROM COLABORADOR C LEFT JOIN ADMINI.ORGAO O ON O.CodOrgao = C.CodOrgao"
            " WHERE C.CodPessoa = :Pessoa"
            " ORDER BY DataIngresso, TipoVinculo"),
        {{QStringLiteral("Pessoa"), pessoa}});
}

} // namespace

void registerVinculosPessoa()
{
    db::registerRoutine(QStringLiteral("pr_vinculos_pessoa"), vinculosPessoa);
}

} // namespace schema
