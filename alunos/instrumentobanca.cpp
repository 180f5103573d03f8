/*
 * Runs the legal-instrument dialog for the commission's minutes and answers small database
 * questions about a student's course link. The dialog belongs to the caller: ConfiguraAtaComissao
 * sets it up, then EscolheInstrumento loads it, runs it, saves and returns the key. OrgaoDoVinculo
 * gives the unit that call expects.
 */
#include "alunos/instrumentobanca.h"

#include "components/diplomalegal/compdiplomalegal.h"
#include "components/diplomalegal/dadosdiplomalegal.h"
#include "frame/clausuladireitos.h"
#include "frame/contexto.h"
#include "platform/db/dialect.h"
#include "platform/db/sql.h"

namespace alunos {

void ConfiguraAtaComissao(diplomalegal::TCompDipLegal& d, const frame::Contexto& contexto)
{
    d.setTiposDiplomaLegal(QStringLiteral("16"));
    d.setSiglaSistema(QStringLiteral("PG"));
    d.setTxtTitulo(QStringLiteral("Selecione a Ata da Comissão de Pós-Graduação"));
    d.setCamposReadOnly(diplomalegal::cdSelecaoTipoDeDocumento);
    d.setIdentificacaoDocumentoPodeSerEmBranco(false);
    frame::restringeEmissorAosOrgaos(d, contexto.usuario && contexto.usuario->EscopoTotal);
}

qlonglong OrgaoDoVinculo(const QSqlDatabase& base, qlonglong codPessoa, qlonglong nrSeqAlunoCurso)
{
    // A null result turns into 0 through toLongLong, which stands for no unit.
    return db::selectValue(
               base,
               QStringLiteral("SELECT C.CodOrgao FROM ALUNOCURSOPG A JOIN CURSOPG C ON "
                              "(C.CodCurso = A.CodCurso) WHERE A.CodPessoa = :P AND "
                              "A.NrSeqAlunoCursoPG = :N"),
               {{QStringLiteral("P"), codPessoa}, {QStringLiteral("N"), nrSeqAlunoCurso}})
        .toLongLong();
}

QString EscolheInstrumento(diplomalegal::TCompDipLegal& dipLegal, const QString& atual,
                           qlonglong orgao, bool* registrada)
{
    // Cleared before anything can return, so a cancelled dialog or a failed save reports false.
    if (registrada)
        *registrada = false;
    if (!atual.isEmpty())
        dipLegal.CarregaDiplomaLegal(atual);
    else
        dipLegal.CarregaDiplomaLegalComOpcoes(QString(), false, true);
    dipLegal.setSohConsultar(false);
    dipLegal.TipoSistemaQorva = 5;
    dipLegal.CodOrgaoEscopo = orgao;
    // A cancelled dialog leaves before fim exists, so FinalizaUso runs only after a confirmation.
    if (!dipLegal.Execute())
        return {};
    // Once confirmed, the dialog's use ends whatever the save does.
    struct Fim
    {
        diplomalegal::TCompDipLegal& d;
        ~Fim() { d.FinalizaUso(); }
    } fim{dipLegal};
    // Without a key, what the dialog holds is a new instrument (one picked
    // in its search comes with its key).
    const bool nova = dipLegal.DiplomaLegalAtual().trimmed().isEmpty();
    if (!dipLegal.SalvaDiplomaLegal())
        return {};
    // nova had to be read before the save, as the key may be filled in by it.
    if (registrada)
        *registrada = nova;
    // The return value is built before fim's destructor runs, so the key is read before
    // FinalizaUso.
    return dipLegal.DiplomaLegalAtual();
}

QDate DataHomologacao(const QSqlDatabase& base, qlonglong codPessoa, qlonglong nrSeqAlunoCurso)
{
    // MAX gives the latest date when there are several such registrations and null when there are
    // none.
    return db::Dialect::toDate(db::selectValue(
        base,
        QStringLiteral("SELECT MAX(DataInicio) FROM REGISTROALUNOPG WHERE CodPessoa = :P AND "
                       "NrSeqAlunoCursoPG = :N AND CodRegistroAluno = 16"),
        {{QStringLiteral("P"), codPessoa}, {QStringLiteral("N"), nrSeqAlunoCurso}}));
}

void ExcluiInstrumentoSemUso(const QSqlDatabase& base, const QString& chave)
{
    if (!chave.isEmpty())
        diplomalegal::ExcluiDiplomaLegal(base, chave, diplomalegal::SeCitado::Mantem);
}

} // namespace alunos
