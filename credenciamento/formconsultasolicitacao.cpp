/*
 * Shows one history row of a request with its attachments, for reading only. Abre sets the code
 * and date and opens the main query; the query's afterOpen event then runs Arruma, which lays out
 * the lower part, opens the attachments and sets the buttons that depend on the row. The
 * constructor therefore only prepares SQL, bindings and clicks, and the buttons read m_codigo or
 * the current row at the moment they are pressed.
 */
#include "credenciamento/formconsultasolicitacao.h"

#include "components/diplomalegal/dbdiplomalegal.h"
#include "credenciamento/campos.h"
#include "credenciamento/formcredenciamentos.h"
#include "credenciamento/formhistoricodiligencia.h"
#include "credenciamento/formpareceristas.h"
#include "credenciamento/instrumento.h"
#include "credenciamento/listasparecer.h"
#include "credenciamento/situacao.h"
#include "platform/db/sql.h"
#include "platform/ui/binding.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messages.h"
#include "ui_formconsultasolicitacao.h"

#include <QHBoxLayout>

namespace credenciamento {

namespace {

// The profile groups that read the reviewers' statements.
bool LeManifestos(int grupo)
{
    return grupo == 54 || grupo == 209 || grupo == 277;
}

} // namespace

TFormConsultaSolicitacao::TFormConsultaSolicitacao(const frame::Contexto& contexto, QWidget* parent)
    : TFormAncestral(contexto, parent), ui(std::make_unique<Ui::TFormConsultaSolicitacao>()),
      QueryParecerSolicitacao(Conexao()), QueryAnexos(Conexao())
{
    setObjectName(QStringLiteral("FormConsultaSolicitacao"));
    setWindowTitle(QStringLiteral("Situação da Solicitação"));
    // The data sources are members declared after the queries, so they are destroyed before them,
    // and before the QObject base deletes whatever children are left. Having this window as parent
    // therefore causes no second deletion.
    DSConsulta.setParent(this);
    DSConsulta.setObjectName(QStringLiteral("DSConsulta"));
    DSConsulta.setAutoEdit(false);
    DSAnexos.setParent(this);
    DSAnexos.setObjectName(QStringLiteral("DSAnexos"));
    DSAnexos.setAutoEdit(false);

    // The person comes from one of two columns: a filled CodPessoa gives 'Servidor' and the name
    // from PESSOA, a null one gives 'Externo' and the external person's code and name. Left joins
    // keep the row when a name, bond or instrument is absent. The five fragments go into a single
    // arg call, which replaces all the markers in one pass, so a percent sign inside one fragment
    // is not taken for a marker by the next.
    QueryParecerSolicitacao.setSql(
        QStringLiteral(
            "SELECT HC.CodSolCredenciamento, HC.DataSolicitacao, HC.SitCredenciamento, "
            "HC.DataInicio, HC.DataFim, HC.PropostaAtuacao, HC.AtoLegalComissaoPG, "
            "HC.DiplomaLegalCamaraPG, HC.TextoComplementar, HC.TextoSitCredenciamento, "
            "SC.CodOrgao, SC.CodTipoVinculoCredenciado, SC.EscopoCredenciamento, "
            "SC.CodPessoaAlunoPG, SC.NrSeqAlunoCursoPG, SC.CodAtividadeEnsino, SC.CodCurso, "
            "SC.CodGrupoNivelCredenciado, SC.SolCredenciamentoOrigem, "
            "COALESCE(SC.CodPessoa, SC.CodExaminadorExterno) AS CodPessoa, "
            "CASE WHEN SC.CodPessoa IS NOT NULL THEN 'Servidor' ELSE 'Externo' END AS Vinculo, "
            "COALESCE(P.NomePessoa, E.NomePessoaExterna) AS NomePessoa, "
            "SUBSTR(O.NomeOrgao, 30, 75) AS NomeOrgao, %1 AS SituacaoCredenciamento, "
            "EC.DenominacaEscopoCredenc, V.DenominacaoVinculoCredenciado, "
            "DL.IdentificacaoDocumento, %2 AS Escopo, DG.Parecer AS ParecerDiligencia "
            "FROM HISTORICOSOLCREDENCIAMENTO HC "
            "JOIN SOLICITACAOCREDENCIAMENTO SC ON SC.CodSolCredenciamento = "
            "HC.CodSolCredenciamento "
            "LEFT JOIN ADMINI.PESSOA P ON P.CodPessoa = SC.CodPessoa "
            "LEFT JOIN PESSOAEXTERNAENSINO E ON E.CodPessoaExterna = SC.CodExaminadorExterno "
            "LEFT JOIN ADMINI.ORGAO O ON O.CodOrgao = SC.CodOrgao "
            "LEFT JOIN SITUACAOCREDENCIAMENTO SIT ON SIT.SitCredenciamento = "
            "HC.SitCredenciamento "
            "LEFT JOIN TIPOVINCULOCREDENCIADO V ON V.CodTipoVinculoCredenciado = "
            "SC.CodTipoVinculoCredenciado "
            "LEFT JOIN ADMINI.DIPLOMALEGAL DL ON DL.DiplomaLegal = HC.AtoLegalComissaoPG %3 %4"
            "WHERE HC.CodSolCredenciamento = :CodSolCredenciamento AND %5")
            .arg(
                SqlTextoSituacao(QStringLiteral("HC"), QStringLiteral("SIT"), QStringLiteral("DG")),
                SqlEscopoTexto(QStringLiteral("SC")),
                JuncaoUltimaDiligencia(QStringLiteral("HC"), QStringLiteral("DG")),
                JuncoesEscopo(QStringLiteral("SC"), QStringLiteral("EscopoCredenciamento")),
                db::Dialect::of(Conexao()).sameInstant(QStringLiteral("HC.DataSolicitacao"),
                                                       QStringLiteral(":DataSolicitacao"))));
    for (const char* nome : {"DataSolicitacao", "DataInicio", "DataFim"})
        QueryParecerSolicitacao.addField(campoData(QString::fromLatin1(nome)));
    // Placeholders: the real code and date arrive with Abre.
    QueryParecerSolicitacao.setParam(kCodigo, 0);
    QueryParecerSolicitacao.setParam(kDataSolicitacao, QDateTime());
    // Hooked to the opening itself, so the layout follows the row just read without Abre having to
    // call Arruma.
    QueryParecerSolicitacao.events().afterOpen = [this](db::DataSet&) { Arruma(); };
    DSConsulta.setDataSet(&QueryParecerSolicitacao);

    // Attachments belong to one history row, not to the request as a whole, hence the match on
    // code and instant together.
    QueryAnexos.setSql(
        QStringLiteral("SELECT CodSolCredenciamento, DataSolicitacao, NrSeq, DenominacaoAnexo, "
                       "NomeArquivoOriginal, NomeArquivoDocumento FROM ANEXOSOLCREDENCIAMENTO "
                       "WHERE CodSolCredenciamento = :CodSolCredenciamento AND %1 ORDER BY NrSeq")
            .arg(db::Dialect::of(Conexao()).sameInstant(QStringLiteral("DataSolicitacao"),
                                                        QStringLiteral(":DataSolicitacao"))));
    DSAnexos.setDataSet(&QueryAnexos);

    ui->setupUi(PainelDaJanela(*this));
    GradeDeAnexos(ui->DBGridAnexos, DSAnexos);
    ui::bindControls(*this);
    // Shown only: read-only and off.
    for (auto [lugar, nome, campo] :
         {std::tuple{ui->PainelAtoComissao, "DBDiplomaAtoComissao", "AtoLegalComissaoPG"},
          std::tuple{ui->PainelDiplomaCamara, "DBDiplomaCamara", "DiplomaLegalCamaraPG"}})
        CriaInstrumento(Conexao(), lugar, QLatin1String(nome), &DSConsulta, QLatin1String(campo),
                        true)
            ->setEnabled(false);
    // The height limits must admit both sizes Arruma asks for: 334 without the lower part, which
    // is exactly the minimum, and 498 with it, below the maximum of 550.
    setMinimumSize(680, 334);
    setMaximumSize(688, 550);

    connect(ui->BtnVinculosQorva, &QPushButton::clicked, this, ui::reporting([this] {
                // An external person's code is not a university one.
                if (QueryParecerSolicitacao.field(QStringLiteral("Vinculo")).asString() !=
                    QLatin1String("Externo"))
                    AbreVinculosQorva(
                        this->contexto(),
                        QueryParecerSolicitacao.field(QStringLiteral("CodPessoa")).asInteger());
            }));
    connect(ui->BtnCurriculoLattes, &QPushButton::clicked, this,
            ui::reporting([] { AbreCurriculo(); }));
    // The method is called through this because the constructor's parameter has the same name and
    // would hide it. The code is read at the click, so it is that of the latest Abre.
    connect(ui->BtnHistoricoDiligencia, &QPushButton::clicked, this,
            ui::reporting([this] { TFormHistoricoDiligencia::Abre(this->contexto(), m_codigo); }));
    connect(ui->BtnManifesto, &QPushButton::clicked, this,
            ui::reporting([this] { TFormPareceristas::Abre(this->contexto(), m_codigo); }));
    connect(ui->BtnCredenciamentos, &QPushButton::clicked, this,
            ui::reporting([this] { TFormCredenciamentos::Abre(this->contexto(), m_codigo); }));
    // Depends on the user's profile group and not on the row, so it is settled once here and
    // Arruma leaves this button alone.
    const bool manifestos = LeManifestos(usuario().Grupo);
    ui->BtnManifesto->setVisible(manifestos);
    ui->BtnManifesto->setEnabled(manifestos);
    // Hidden until Arruma has counted the diligences of the request.
    ui->BtnHistoricoDiligencia->setVisible(false);
    ui->BtnHistoricoDiligencia->setEnabled(false);

    SetIDENTIFICACAO(QStringLiteral("pg0242"));
    SetDataSetAtivo(&QueryParecerSolicitacao);
    FormCreate();
}

TFormConsultaSolicitacao::~TFormConsultaSolicitacao() = default;

void TFormConsultaSolicitacao::FormActivate()
{
    TFormAncestral::FormActivate();
    Estado_dos_Botoes(BotoesBarra{});
}

void TFormConsultaSolicitacao::Abre(qlonglong codigo, const QDateTime& dataSolicitacao)
{
    // Must be set before the open below: Arruma runs inside it and uses m_codigo for the
    // attachments and for the diligence count.
    m_codigo = codigo;
    QueryParecerSolicitacao.close();
    QueryParecerSolicitacao.setParam(kCodigo, codigo);
    QueryParecerSolicitacao.setParam(kDataSolicitacao, dataSolicitacao);
    QueryParecerSolicitacao.open();
}

// The lower part follows the state: nothing while the Chamber has not
// spoken, its instrument and text once it decided, the latest turn's text in
// diligence, the reason of a cancellation.
void TFormConsultaSolicitacao::Arruma()
{
    db::DataSet& q = QueryParecerSolicitacao;
    // An empty result is treated as state 0 instead of reading the state from a row that is not
    // there.
    const int situacao =
        q.isEmpty() ? 0 : int(q.field(QStringLiteral("SitCredenciamento")).asInteger());
    switch (situacao) {
    // Requests of the three kinds still waiting for an answer share the short layout.
    case CredenciamentoSolicitado:
    case RecredenciamentoSolicitado:
    case AlteracaoSolicitada:
        ui->PainelInferior->setVisible(false);
        resize(width(), 334);
        break;
    case CredenciamentoAprovado:
    case CredenciamentoIndeferido:
    case RecredenciamentoAprovado:
    case RecredenciamentoIndeferido:
        ui->PainelInferior->setVisible(true);
        ui->PaginasSituacao->setCurrentWidget(ui->PanelDiploma);
        resize(width(), 498);
        break;
    case CredenciamentoEmDiligencia:
    case RecredenciamentoEmDiligencia:
        ui->PainelInferior->setVisible(true);
        ui->PaginasSituacao->setCurrentWidget(ui->PanelParecer);
        resize(width(), 498);
        break;
    case Cancelado:
        ui->PainelInferior->setVisible(true);
        ui->PaginasSituacao->setCurrentWidget(ui->PanelMotivo);
        resize(width(), 498);
        break;
    // Any other state leaves the panel and the height as they already were.
    default:
        break;
    }
    // Filled whatever the state, though it is seen only when the diligence page is the current
    // one. The text comes from the joined latest diligence, not from a column of the history row.
    ui->MemoParecer->setPlainText(q.field(QStringLiteral("ParecerDiligencia")).asString());
    Estado_dos_Botoes(BotoesBarra{});
    // Closed first so that the new parameters apply to a fresh read. The date is taken from the
    // row just opened, so the attachments are matched by the instant that row holds.
    QueryAnexos.close();
    QueryAnexos.setParam(kCodigo, m_codigo);
    QueryAnexos.setParam(kDataSolicitacao, q.field(kDataSolicitacao).value());
    QueryAnexos.open();
    // Only an alteration shows the request it started from.
    const bool alteracao = situacao == AlteracaoSolicitada;
    ui->LabelOrigem->setVisible(alteracao);
    ui->DBEditOrigem->setVisible(alteracao);
    // Counts the diligences of the whole request, not of this history row. The history button can
    // thus appear on a row whose own state is not a diligence: with two diligences on record,
    // every row of that request shows it.
    const bool diligencias = db::selectValue(Conexao(),
                                             QStringLiteral("SELECT COUNT(*) FROM "
                                                            "DILIGENCIACREDENCIAMENTO WHERE "
                                                            "CodSolCredenciamento = :C"),
                                             {{QStringLiteral("C"), m_codigo}})
                                 .toInt() > 0;
    ui->BtnHistoricoDiligencia->setVisible(diligencias);
    ui->BtnHistoricoDiligencia->setEnabled(diligencias);
    // The same condition the click handler tests, so the button is off for an external person.
    ui->BtnVinculosQorva->setEnabled(q.field(QStringLiteral("Vinculo")).asString() !=
                                     QLatin1String("Externo"));
}

} // namespace credenciamento
