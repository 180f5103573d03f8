/*
 * Shows the diligence turns of one request together with the documents of the selected turn.
 * QueryDiligencia is read for the code given to the constructor, and QueryAnexo follows it by
 * request and turn number. Each change of record also retitles the opinion box through
 * TituloDoParecer. Abre is the static entry that builds the window and has it shown.
 */
#include "credenciamento/formhistoricodiligencia.h"

#include "credenciamento/campos.h"
#include "credenciamento/diligencia.h"
#include "credenciamento/listasparecer.h"
#include "platform/ui/binding.h"
#include "platform/ui/dbgrid.h"
#include "ui_formhistoricodiligencia.h"

#include <QGroupBox>

namespace credenciamento {

// Both queries open only after the grids are bound, the request's code is set and the title is
// connected, and the master opens before its detail.
TFormHistoricoDiligencia::TFormHistoricoDiligencia(const frame::Contexto& contexto,
                                                   qlonglong codSolCredenciamento, QWidget* parent)
    : TFormAncestral(contexto, parent), ui(std::make_unique<Ui::TFormHistoricoDiligencia>()),
      QueryDiligencia(Conexao()), QueryAnexo(Conexao())
{
    setObjectName(QStringLiteral("FormHistoricoDiligencia"));
    setWindowTitle(QStringLiteral("Histórico Solicitação Credenciamento Diligência"));
    DSDiligencia.setParent(this);
    DSDiligencia.setObjectName(QStringLiteral("DSDiligencia"));
    DSDiligencia.setAutoEdit(false);
    DSAnexo.setParent(this);
    DSAnexo.setObjectName(QStringLiteral("DSAnexo"));
    DSAnexo.setAutoEdit(false);

    // Turn 3 is labelled 'Diligência 3'. The name comes from the person's record or, when that has
    // none, from the external examiner's; the left joins keep a turn listed when such a record is
    // absent. %2 stands right against WHERE, so a joins text that isn't empty must end in a space.
    QueryDiligencia.setSql(
        QStringLiteral(
            "SELECT D.CodSolCredenciamento, D.NrSeqDiligenciaCredenciamento, "
            "'Diligência ' || SUBSTR(CAST(D.NrSeqDiligenciaCredenciamento AS VARCHAR(10)), 1, 2) "
            "AS Controle, D.CodOrgaoDiligencia, O.NomeOrgao, "
            "COALESCE(P.NomePessoa, E.NomePessoaExterna) AS NomePessoa, "
            "V.DenominacaoVinculoCredenciado, D.DataInicioCredenciamento, "
            "D.DataFimCredenciamento, %1 AS Escopo, DL.IdentificacaoDocumento, "
            "D.PropostaAtuacao, D.Parecer "
            "FROM DILIGENCIACREDENCIAMENTO D "
            "JOIN SOLICITACAOCREDENCIAMENTO S ON S.CodSolCredenciamento = D.CodSolCredenciamento "
            "LEFT JOIN ADMINI.ORGAO O ON O.CodOrgao = D.CodOrgaoDiligencia "
            "LEFT JOIN ADMINI.v_PESSOA P ON P.CodPessoa = S.CodPessoa "
            "LEFT JOIN PESSOAEXTERNAENSINO E ON E.CodPessoaExterna = S.CodExaminadorExterno "
            "LEFT JOIN TIPOVINCULOCREDENCIADO V ON V.CodTipoVinculoCredenciado = "
            "D.CodTipoVinculoCredenciado "
            "LEFT JOIN ADMINI.DIPLOMALEGAL DL ON DL.DiplomaLegal = D.AtoLegalComissaoPG %2"
            "WHERE D.CodSolCredenciamento = :CodSolCredenciamento "
            "ORDER BY D.NrSeqDiligenciaCredenciamento DESC")
            .arg(SqlEscopoTexto(QStringLiteral("D")),
                 JuncoesEscopo(QStringLiteral("D"), QStringLiteral("CodEscopoCredenc"))));
    // Both are expressions of the SELECT rather than table columns, so their type is stated here.
    for (const char* nome : {"Controle", "Escopo"})
        QueryDiligencia.addField(campo(QString::fromLatin1(nome), db::FieldType::String));
    QueryDiligencia.setParam(QStringLiteral("CodSolCredenciamento"), codSolCredenciamento);

    QueryAnexo.setSql(
        QStringLiteral("SELECT CodSolCredenciamento, NrSeqDiligenciaCredenciamento, "
                       "NrSeqDiligenciaAnexoSolCredenc, NomeArquivoDocumento, DenominacaoAnexo, "
                       "NomeArquivoOriginal FROM DILIGENCIAANEXOSOLCREDENCIAMEN "
                       "WHERE CodSolCredenciamento = :CodSolCredenciamento AND "
                       "NrSeqDiligenciaCredenciamento = :NrSeqDiligenciaCredenciamento "
                       "ORDER BY NrSeqDiligenciaAnexoSolCredenc"));
    // Turn numbers are counted within a request, so the request and the number together pick the
    // documents; both fields fill parameters of the same names.
    QueryAnexo.setMasterSource(&QueryDiligencia, {QStringLiteral("CodSolCredenciamento"),
                                                  QStringLiteral("NrSeqDiligenciaCredenciamento")});
    DSDiligencia.setDataSet(&QueryDiligencia);
    DSAnexo.setDataSet(&QueryAnexo);

    ui->setupUi(PainelDaJanela(*this));
    ui->DBGridDiligencia->setDataSource(&DSDiligencia);
    GradeDeAnexos(ui->DBGridAnexo, DSAnexo);
    // Lookup of a name before :: considers only namespaces and types, so this reaches the
    // namespace although the member ui has the same name.
    ui::bindControls(*this);
    ColunasDaGrade(QueryDiligencia, ui->DBGridDiligencia,
                   {{QStringLiteral("Controle"), QStringLiteral("Diligencia")}});
    connect(&DSDiligencia, &ui::DataSource::recordChanged, this,
            &TFormHistoricoDiligencia::TituloDoParecer);

    SetDataSetAtivo(&QueryDiligencia);
    QueryDiligencia.open();
    QueryAnexo.open();
    // Called directly as well, so that the box has its title even when the request has no turns.
    TituloDoParecer();
    FormCreate();
}

// Defined here because unique_ptr needs the complete Ui type to delete it, and the header only
// declares that type.
TFormHistoricoDiligencia::~TFormHistoricoDiligencia() = default;

// The function passed on captures contexto by reference, so it must be called before Abre returns.
void TFormHistoricoDiligencia::Abre(const frame::Contexto& contexto, qlonglong codSolCredenciamento)
{
    MostraNovaLista(contexto, [&contexto, codSolCredenciamento] {
        return new TFormHistoricoDiligencia(contexto, codSolCredenciamento);
    });
}

// Any organ but kOrgaoCamara gives the program's title; a closed or empty query falls to the
// Câmara's.
void TFormHistoricoDiligencia::TituloDoParecer()
{
    const bool programa =
        QueryDiligencia.isActive() && !QueryDiligencia.isEmpty() &&
        QueryDiligencia.field(QStringLiteral("CodOrgaoDiligencia")).asInteger() != kOrgaoCamara;
    ui->GroupBoxParecer->setTitle(programa ? QStringLiteral("Parecer Programa:")
                                           : QStringLiteral("Parecer Câmara:"));
}

} // namespace credenciamento
