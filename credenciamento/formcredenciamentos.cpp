/*
 * Lists the approved credentialings of the teacher behind one request, with the documents of the
 * selected one. Abre builds the window, and AbreQuery then feeds the request code to the master
 * query, whose current row drives the attachments query. The constructor prepares SQL, links and
 * grids without opening either query, so AbreQuery has to run before there is anything to show.
 */
#include "credenciamento/formcredenciamentos.h"

#include "credenciamento/campos.h"
#include "credenciamento/listasparecer.h"
#include "platform/ui/binding.h"
#include "platform/ui/dbgrid.h"
#include "ui_formcredenciamentos.h"

namespace credenciamento {

// The SQL starts at the given request, R, and reaches the view by either person column; a null
// column matches nothing, so the filled one decides. The join to the history multiplies rows: two
// credentialings with 3 and 1 history rows give 4 lines. The left joins keep a credentialing that
// has no diligence, minutes or unit. JuncoesEscopo's text must bring its own trailing space, as
// WHERE follows it directly.
TFormCredenciamentos::TFormCredenciamentos(const frame::Contexto& contexto,
                                           qlonglong codSolCredenciamento, QWidget* parent)
    : TFormAncestral(contexto, parent), ui(std::make_unique<Ui::TFormCredenciamentos>()),
      QueryCredenciamentos(Conexao()), QueryAnexo(Conexao()), m_codigo(codSolCredenciamento)
{
    setObjectName(QStringLiteral("FormCredenciamentos"));
    setWindowTitle(QStringLiteral("Credenciamentos"));
    DSCredenciamentos.setParent(this);
    DSCredenciamentos.setObjectName(QStringLiteral("DSCredenciamentos"));
    DSCredenciamentos.setAutoEdit(false);
    DSAnexo.setParent(this);
    DSAnexo.setObjectName(QStringLiteral("DSAnexo"));
    DSAnexo.setAutoEdit(false);

    // The same teacher: the request's person, or its external examiner.
    QueryCredenciamentos.setSql(
        QStringLiteral(
            "SELECT VC.CodSolCredenciamento, VC.DataInicio, VC.DataFim, H.DataSolicitacao, "
            "O.NomeOrgao, COALESCE(P.NomePessoa, E.NomePessoaExterna) AS NomePessoa, "
            "V.DenominacaoVinculoCredenciado, %1 AS Escopo, DL.IdentificacaoDocumento, "
            "H.PropostaAtuacao, DG.Parecer "
            "FROM SOLICITACAOCREDENCIAMENTO R "
            "JOIN v_CREDENCIAMENTO VC ON VC.CodPessoa = R.CodPessoa OR "
            "VC.CodExaminadorExterno = R.CodExaminadorExterno "
            "JOIN SOLICITACAOCREDENCIAMENTO S ON S.CodSolCredenciamento = VC.CodSolCredenciamento "
            "JOIN HISTORICOSOLCREDENCIAMENTO H ON H.CodSolCredenciamento = S.CodSolCredenciamento "
            "LEFT JOIN DILIGENCIACREDENCIAMENTO DG ON DG.CodSolCredenciamento = "
            "S.CodSolCredenciamento AND DG.NrSeqDiligenciaCredenciamento = (SELECT "
            "MAX(X.NrSeqDiligenciaCredenciamento) FROM DILIGENCIACREDENCIAMENTO X WHERE "
            "X.CodSolCredenciamento = S.CodSolCredenciamento) "
            "LEFT JOIN ADMINI.ORGAO O ON O.CodOrgao = S.CodOrgao "
            "LEFT JOIN ADMINI.v_PESSOA P ON P.CodPessoa = S.CodPessoa "
            "LEFT JOIN PESSOAEXTERNAENSINO E ON E.CodPessoaExterna = S.CodExaminadorExterno "
            "LEFT JOIN TIPOVINCULOCREDENCIADO V ON V.CodTipoVinculoCredenciado = "
            "S.CodTipoVinculoCredenciado "
            "LEFT JOIN ADMINI.DIPLOMALEGAL DL ON DL.DiplomaLegal = H.AtoLegalComissaoPG %2"
            "WHERE R.CodSolCredenciamento = :CodSolCredenciamento "
            "ORDER BY VC.DataInicio DESC, VC.CodSolCredenciamento, H.DataSolicitacao")
            .arg(SqlEscopoTexto(QStringLiteral("S")),
                 JuncoesEscopo(QStringLiteral("S"), QStringLiteral("EscopoCredenciamento"))));
    // Escopo is built by an SQL expression and is no table column, so its type is declared here.
    QueryCredenciamentos.addField(campo(QStringLiteral("Escopo"), db::FieldType::String));

    // The documents of the request's latest turn that listed any.
    QueryAnexo.setSql(QStringLiteral(
        "SELECT A.CodSolCredenciamento, A.NrSeqDiligenciaCredenciamento, "
        "A.NomeArquivoDocumento, A.DenominacaoAnexo, A.NomeArquivoOriginal "
        "FROM DILIGENCIAANEXOSOLCREDENCIAMEN A WHERE A.CodSolCredenciamento = "
        ":CodSolCredenciamento AND A.NrSeqDiligenciaCredenciamento = (SELECT "
        "MAX(X.NrSeqDiligenciaCredenciamento) FROM DILIGENCIAANEXOSOLCREDENCIAMEN X WHERE "
        "X.CodSolCredenciamento = :CodSolCredenciamento) "
        "ORDER BY A.NrSeqDiligenciaAnexoSolCredenc"));
    // The parameter is refilled from the current credentialing. The latest turn is taken among the
    // attachment rows themselves: with turns 1 to 3 and documents at 1 and 2, the grid shows those
    // of turn 2 while Parecer comes from turn 3.
    QueryAnexo.setMasterSource(&QueryCredenciamentos, {QStringLiteral("CodSolCredenciamento")});
    DSCredenciamentos.setDataSet(&QueryCredenciamentos);
    DSAnexo.setDataSet(&QueryAnexo);

    ui->setupUi(PainelDaJanela(*this));
    ui->DBGridCredenciamentos->setDataSource(&DSCredenciamentos);
    GradeDeAnexos(ui->DBGridAnexo, DSAnexo);
    ui::bindControls(*this);
    ColunasDaGrade(QueryCredenciamentos, ui->DBGridCredenciamentos,
                   {{QStringLiteral("DataInicio"), QStringLiteral("Início")}});
    SetDataSetAtivo(&QueryCredenciamentos);
}

TFormCredenciamentos::~TFormCredenciamentos() = default;

void TFormCredenciamentos::AbreQuery()
{
    // The detail closes before its master and opens after it, so it does not look for its code in
    // a closed query.
    QueryAnexo.close();
    QueryCredenciamentos.close();
    QueryCredenciamentos.setParam(QStringLiteral("CodSolCredenciamento"), m_codigo);
    QueryCredenciamentos.open();
    QueryAnexo.open();
    FormCreate();
}

void TFormCredenciamentos::Abre(const frame::Contexto& contexto, qlonglong codSolCredenciamento)
{
    // The factory keeps contexto by reference, so it has to run while the caller's object lives.
    // The window is created without a parent and handed over to MostraNovaLista.
    MostraNovaLista(contexto, [&contexto, codSolCredenciamento] {
        auto* janela = new TFormCredenciamentos(contexto, codSolCredenciamento);
        janela->AbreQuery();
        return janela;
    });
}

} // namespace credenciamento
