/*
 * Puts a chain of three datasets (requests, history rows and attachments) behind three tabs of one
 * window. PesquisaPessoasComSolicitacao finds the person, Localiza hands the chosen kind and code
 * to MostraPessoa, and the frames then follow one another through their master datasets. What may
 * be inserted or deleted depends on the tab in front, so Inclusao, AlteraEstadoForm and
 * PassouConsistenciaAntesExclusao ask which page is current. The constructor must create the
 * frames before linking them, and the destructor undoes the links while the frames still exist.
 */
#include "credenciamento/formcredenciamentodocente.h"

#include "components/localiza/pesquisa.h"
#include "credenciamento/frameanexosolcredenciamento.h"
#include "credenciamento/framehistoricosolicitacao.h"
#include "credenciamento/framesolicitacoescredenciamento.h"
#include "credenciamento/listasparecer.h"
#include "frame/clausuladireitos.h"
#include "platform/db/sql.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messages.h"
#include "ui_formcredenciamentodocente.h"

#include <QTabWidget>

namespace credenciamento {

using localiza::Campo;

// Searches servants and external persons in one list through a UNION ALL. The codes come from two
// tables, so 10 may come back once as 'Servidor' and once as 'Externo', and a caller needs Vinculo
// as well as Codigo to know the person. The rights condition goes inside both EXISTS, on the
// request's unit; with EscopoTotal it is empty text and adds nothing.
std::unique_ptr<localiza::TLocalizaBDDialog>
PesquisaPessoasComSolicitacao(const frame::Contexto& contexto, QObject* dono)
{
    // One row per person: the request's existence, not a DISTINCT over
    // names of mixed collations.
    const QString direitos =
        contexto.usuario->EscopoTotal
            ? QString()
            : QStringLiteral(" AND ") +
                  frame::existeDireitoNoOrgao(QStringLiteral("SC.CodOrgao"),
                                              frame::aplicacaoSql(QStringLiteral("pg0089")));
    // The union is wrapped as X so that the search fields can refer to one set of names,
    // X.NomePessoa and the rest. The first part closes its EXISTS with one parenthesis; the second
    // closes its EXISTS and the wrapper with two. An external person with no NomeConsulta is
    // searched by the name in capitals.
    localiza::DefinicaoLocaliza definicao = localiza::DefinicaoPesquisa(
        "Selecione a Pessoa",
        {QStringLiteral("SELECT X.Codigo, X.NomePessoa, X.NomeConsulta, X.Vinculo FROM ("),
         QStringLiteral("SELECT P.CodPessoa AS Codigo, P.NomePessoa, P.NomeConsulta, 'Servidor' "
                        "AS Vinculo FROM ADMINI.PESSOA P WHERE EXISTS (SELECT 1 FROM "
                        "SOLICITACAOCREDENCIAMENTO SC WHERE SC.CodPessoa = P.CodPessoa") +
             direitos + QStringLiteral(")"),
         QStringLiteral("UNION ALL SELECT E.CodPessoaExterna, E.NomePessoaExterna, "
                        "COALESCE(E.NomeConsulta, UPPER(E.NomePessoaExterna)), 'Externo' FROM "
                        "PESSOAEXTERNAENSINO E WHERE EXISTS (SELECT 1 FROM "
                        "SOLICITACAOCREDENCIAMENTO SC WHERE SC.CodExaminadorExterno = "
                        "E.CodPessoaExterna") +
             direitos + QStringLiteral(")) X"),
         QStringLiteral("ORDER BY X.NomePessoa")},
        {Campo("NomePessoa", "Nome").tipo("VARCHAR(72)").largura(260).sql("X.NomePessoa").visivel(),
         localiza::CampoNomeConsulta("Nome", "X.NomeConsulta").atual(),
         Campo("Vinculo", "Vinculo").tipo("VARCHAR(9)").largura(80).sql("X.Vinculo").visivel(),
         Campo("Codigo", "Código").tipo("INTEGER").largura(70).sql("X.Codigo").visivel()});
    return localiza::CriaPesquisa(contexto.db, dono, "LocalizaSolicitacaoInicial", definicao);
}

TFormCredenciamentoDocente::TFormCredenciamentoDocente(const frame::Contexto& contexto,
                                                       QWidget* parent)
    : TFormAncestral(contexto, parent), ui(std::make_unique<Ui::TFormCredenciamentoDocente>())
{
    setObjectName(QStringLiteral("FormCredenciamentoDocente"));
    setWindowTitle(QStringLiteral("Solicitações de Credenciamento de Docente"));
    ui->setupUi(PainelDaJanela(*this));
    // setupUi has just created the frames as child widgets; these pointers are shortcuts and own
    // nothing.
    FrameSolicitacoes = ui->FrameSolicitacoes;
    FrameHistorico = ui->FrameHistorico;
    FrameAnexo = ui->FrameAnexo;
    const bool escopoTotal = usuario().EscopoTotal;
    FrameSolicitacoes->SetDataBase(Conexao(), escopoTotal, usuario().CodPessoa);
    FrameHistorico->SetDataBase(Conexao(), escopoTotal, usuario().CodPessoa);
    FrameAnexo->SetDataBase(Conexao(), usuario().CodPessoa);
    // The history follows the current request and the attachments follow the current history row,
    // so moving in one grid changes what the next tab shows.
    FrameHistorico->SetSolicitacoes(&FrameSolicitacoes->QuerySolicitacoes);
    FrameAnexo->SetHistorico(&FrameHistorico->QueryHistorico);

    ui->PageControlSolicit->setCurrentWidget(ui->pg0090);
    SetIDENTIFICACAO(QStringLiteral("pg0090"));
    LocalizaHabilitado = true;
    // The attachments page names no edit controls or grid here, unlike the other two. The closing
    // text is the refusal for a tab change during an edit.
    DeclaraAbas(ui->PageControlSolicit,
                {{.pagina = ui->pg0090,
                  .dataSet = &FrameSolicitacoes->QuerySolicitacoes,
                  .codigo = QStringLiteral("pg0090"),
                  .emEdicao = FrameSolicitacoes->Entradas(),
                  .navegando = {FrameSolicitacoes->Grade()},
                  .aoMostrar =
                      [this] {
                          // Coming back to the requests reads them again. An inactive query stays
                          // closed, and a row being edited is left as it is.
                          db::DataSet& q = FrameSolicitacoes->QuerySolicitacoes;
                          if (q.isActive() && !emEdicao(&q))
                              q.reopen();
                      }},
                 {.pagina = ui->pg0091,
                  .dataSet = &FrameHistorico->QueryHistorico,
                  .codigo = QStringLiteral("pg0091"),
                  .emEdicao = FrameHistorico->Entradas(),
                  .navegando = {FrameHistorico->Grade()}},
                 {.pagina = ui->pg0092,
                  .dataSet = &FrameAnexo->QueryAnexo,
                  .codigo = QStringLiteral("pg0092")}},
                QStringLiteral("Você não pode trocar de aba em modo de Edição!"));
    FormCreate();
}

// The body runs before Qt deletes the child widgets, so both frames can still be reached here.
TFormCredenciamentoDocente::~TFormCredenciamentoDocente()
{
    // Details first: they follow their masters.
    FrameAnexo->QueryAnexo.setMasterSource(nullptr, {});
    FrameHistorico->QueryHistorico.setMasterSource(nullptr, {});
}

void TFormCredenciamentoDocente::MostraPessoa(const QString& vinculo, qlonglong codigo)
{
    // The kind is set ahead of the code because the code alone does not say which table it belongs
    // to.
    FrameSolicitacoes->OrigemPessoa = vinculo;
    FrameSolicitacoes->SetCodPessoa(codigo);
    MostraParte();
}

void TFormCredenciamentoDocente::Localiza()
{
    // Another person would replace the requests under an unsaved row, so the search is refused
    // during an edit.
    if (emEdicao(DataSetAtivo()))
        return;
    auto d = PesquisaPessoasComSolicitacao(contexto(), this);
    d->Escolhe([this](db::DataSet& escolha) {
        MostraPessoa(escolha.field(QStringLiteral("Vinculo")).asString(),
                     escolha.field(QStringLiteral("Codigo")).asInteger());
    });
}

void TFormCredenciamentoDocente::Inclusao()
{
    // The disabled button is not the sole barrier: a call that arrives some other way is dropped
    // here too, while the other two tabs insert as usual.
    if (ui->PageControlSolicit->currentWidget() == ui->pg0090)
        return;
    TFormAncestral::Inclusao();
}

void TFormCredenciamentoDocente::AlteraEstadoForm(EstadoForm estado)
{
    // The base sets the buttons first; Mantem then leaves its choices alone and Desliga overrides
    // the new button. Run in the opposite order, the base could undo the override.
    TFormAncestral::AlteraEstadoForm(estado);
    // The first tab keeps the requests filed elsewhere: it adds none.
    if (estado == EstadoForm::Navegando && ui->PageControlSolicit->currentWidget() == ui->pg0090)
        Estado_dos_Botoes(BotoesBarra{.novo = Botao::Desliga,
                                      .alterar = Botao::Mantem,
                                      .excluir = Botao::Mantem,
                                      .salvar = Botao::Mantem,
                                      .cancelar = Botao::Mantem,
                                      .localizar = Botao::Mantem});
}

// Returning false stops the deletion, with mensagem giving the reason. The questions asked here
// stand in for the usual confirmation, so pergunta is turned off before them; the attachments tab
// leaves it untouched and passes straight to true.
bool TFormCredenciamentoDocente::PassouConsistenciaAntesExclusao(QString& mensagem, bool& pergunta)
{
    QWidget* aba = ui->PageControlSolicit->currentWidget();
    if (aba == ui->pg0090) {
        // Both counts are added, so one link of either kind is enough: 1 + 0 gives 1 and refuses,
        // 0 + 0 goes on to the question.
        const QVariant orientacoes = db::selectValue(
            Conexao(),
            // A stricto-sensu supervision, or a post-doctoral or sandwich one.
            QStringLiteral("SELECT (SELECT COUNT(*) FROM ORIENTACAOPG WHERE CodSolCredenciamento "
                           "= :C) + (SELECT COUNT(*) FROM ORIENTACAOALUNODISCIPLINAPG WHERE "
                           "CodSolCredenciamento = :C)"),
            {{QStringLiteral("C"),
              FrameSolicitacoes->QuerySolicitacoes.field(QStringLiteral("CodSolCredenciamento"))
                  .value()}});
        if (orientacoes.toInt() > 0) {
            mensagem =
                QStringLiteral("Este Professor envolvido em uma orientação! Exclua primeiro sua "
                               "orientação.");
            return false;
        }
        pergunta = false;
        if (!ui::msg().question(
                QStringLiteral("     Ao excluir uma solicitação de credenciamento\n  você estará "
                               "também excluindo todos os históricos\ndessa solicitação e todos "
                               "os anexos vinculados a ela.\n\n              Confirma Exclusão de "
                               "Solicitação?"))) {
            // The user declined, which needs no explanation: the empty message separates this from
            // the refusal above.
            mensagem.clear();
            return false;
        }
        return true;
    }
    if (aba == ui->pg0091) {
        pergunta = false;
        if (!ui::msg().question(
                QStringLiteral("Ao excluir um Historico de solicitação você estará também \n     "
                               "    excluindo todos os anexos vinculados a ele.\n\n       "
                               "Confirma Exclusão de Historico de Solicitação?"))) {
            mensagem.clear();
            return false;
        }
    }
    return true;
}

} // namespace credenciamento
