/*
 * Runs the window that edits a person's registration and, on its last tab, that person's
 * collaboration periods, with four small classes that fix the kind, the prefixes and the title.
 * Insert, save, cancel and delete look at the current tab and the active dataset, then act on
 * QueryColaborador here or pass the work to TFormDadosPessoa or TFormAncestral. A new person comes
 * from the search dialog and stays cached in QueryPessoa beside a first period in
 * QueryColaborador. m_pessoaNova marks that state from NovaPessoaDaPesquisa until the save
 * succeeds or desfazPessoaNova drops both records. While it is set, one save writes the person
 * first and the period after it.
 */
#include "pessoas/formcolaborador.h"

#include "components/localiza/pesquisa.h"
#include "frame/numeroprocesso.h"
#include "frame/ordemtab.h"
#include "pessoas/campos.h"
#include "pessoas/forminclusaopessoa.h"
#include "pessoas/framecontatosalternativos.h"
#include "pessoas/framenacionalidade.h"
#include "pessoas/janelas.h"
#include "pessoas/registropessoa.h"
#include "platform/db/clock.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messages.h"
#include "platform/util/acertatexto.h"
#include "ui_formcolaborador.h"

#include <QRegularExpressionValidator>

namespace pessoas {

namespace {

// The code every collaborator window takes its rights from.
const QString kAplicacao = QStringLiteral("pg0054");

using ui::msg;

// Profissional and Servidor have no case of their own and share the default caption,
// "Participação".
QString caption(TipoColaboracao tipo)
{
    switch (tipo) {
    case TipoColaboracao::Geral:
        return QStringLiteral("Colaboração");
    case TipoColaboracao::Bolsista:
        return QStringLiteral("Bolsista Docente");
    default:
        return QStringLiteral("Participação");
    }
}

} // namespace

TFormColaborador::TFormColaborador(TipoColaboracao tipo, const QString& prefixo,
                                   const QString& prefixoNovo, const frame::Contexto& contexto,
                                   QWidget* parent)
    : TFormDadosPessoa({.aplicacao = kAplicacao,
                        .aplicacaoNecessidades = QStringLiteral("pg0147"),
                        .prefixo = prefixo,
                        .prefixoNovo = prefixoNovo,
                        .incluiPessoas = true},
                       contexto, parent),
      uiPeriodos(std::make_unique<Ui::TFormColaborador>()), QueryColaborador(contexto.db),
      QueryTipoColaborador(contexto.db), m_tipo(tipo)
{
    // The order matters: the later steps use the widgets that setupUi creates, and dsColaborador
    // starts null, so it must be created before ligaControlesPeriodo dereferences it.
    auto* pagina = new QWidget;
    uiPeriodos->setupUi(pagina);
    montaColaborador();
    montaPesquisasPeriodo();
    ligaControlesPeriodo();
    ConcluiMontagem(pagina, caption(tipo),
                    {.dataSet = &QueryColaborador, .navegando = {uiPeriodos->DBGridColaborador}});
}

// Defined here, not in the header, because the unique_ptr members point to types the header only
// forward-declares, and deleting them needs the complete types.
TFormColaborador::~TFormColaborador() = default;

void TFormColaborador::ligaControlesPeriodo()
{
    dsColaborador->setAutoEdit(false);
    // The second string of each pair is the value behind the label: "1" for Sim, "2" for Não.
    uiPeriodos->RadioGroupVinculo->setItems({{QStringLiteral("Sim"), QStringLiteral("1")},
                                             {QStringLiteral("Não"), QStringLiteral("2")}},
                                            2);
    // The choices, made after the form, are read after the kind of
    // collaboration, not after the comment at the bottom.
    frame::OrdemDeTab({uiPeriodos->ComboTipoColaborador, uiPeriodos->RadioGroupVinculo});
    // What a picker shows is chosen with its button, never typed.
    for (QWidget* w : {static_cast<QWidget*>(uiPeriodos->EditOrgaoAtuacao),
                       static_cast<QWidget*>(uiPeriodos->EditInstituicao),
                       static_cast<QWidget*>(uiPeriodos->EditOrgaoParecer)})
        w->setEnabled(false);
    uiPeriodos->DBGridColaborador->setDataSource(dsColaborador);
    // The pattern must match the whole text, so "40" and an empty field are accepted while "40h"
    // and "-5" are not. There is no upper limit here. The edit is the validator's parent and frees
    // it.
    uiPeriodos->EditCargaHoraria->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d*")), uiPeriodos->EditCargaHoraria));
    frame::CursorAposPrefixo(uiPeriodos->EditNrProcesso, kPrefixoProcesso);
    // Connects a button to a member function of this window. Passing this as the context object
    // ends the connection when the window is destroyed.
    const auto liga = [this](QToolButton* botao, void (TFormColaborador::*acao)()) {
        connect(botao, &QToolButton::clicked, this,
                ui::reporting([this, acao] { (this->*acao)(); }));
    };
    liga(uiPeriodos->BotaoOrgao, &TFormColaborador::BotaoOrgaoClick);
    liga(uiPeriodos->BotaoInstituicao, &TFormColaborador::BotaoInstituicaoClick);
    liga(uiPeriodos->BotaoOrgaoParecer, &TFormColaborador::BotaoOrgaoParecerClick);
    liga(uiPeriodos->BotaoBolsa, &TFormColaborador::ComboEditBolsaButtonClick);
    // The signal carries a column index, which is turned into a name, so the test does not depend
    // on the column order of the query. Letter case is ignored.
    connect(dsColaborador, &ui::DataSource::fieldChanged, this, [this](int campo) {
        if (QueryColaborador.fieldDef(campo).name.compare(QLatin1String("VinculoEmpregoExterno"),
                                                          Qt::CaseInsensitive) == 0)
            VinculoMudou();
    });
}

// With no person open the retirement is reset to empty, so one person's record cannot pass to the
// next. It is set before AbrePeriodos; the other kinds leave it untouched.
void TFormColaborador::PessoaAberta()
{
    // An invited servant's new period takes the person's own retirement.
    if (m_tipo == TipoColaboracao::Servidor)
        m_aposentadoria =
            m_codPessoa != 0 ? AposentadoriaDaPessoa(base(), m_codPessoa) : std::nullopt;
    AbrePeriodos();
}

void TFormColaborador::BotoesUltimaAba()
{
    // Each button needs both the user's right and something to act on. A person with no periods
    // yet gets at most Novo and Localizar; with no person open Novo is off too, while Localizar
    // stays on.
    const Direitos& d = direitos();
    const bool semPessoa = m_codPessoa == 0;
    const bool temPeriodo = !QueryColaborador.isEmpty();
    Estado_dos_Botoes({.novo = frame::liga(d.novo && !semPessoa),
                       .alterar = frame::liga(d.alterar && temPeriodo),
                       .excluir = frame::liga(d.excluir && temPeriodo),
                       .localizar = Botao::Liga});
}

// The first period is saved together with the new person, so its checks have to pass along with
// the person's.
bool TFormColaborador::ConsistenciasPessoaNova(QWidget*& controle, QString& mensagem)
{
    return ConsistenciasColaborador(controle, mensagem);
}

// When another dataset is active the answer is true, so an unrelated save is not held back by the
// period's checks.
bool TFormColaborador::ConsistenciasUltimaAba(QWidget*& controle, QString& mensagem)
{
    return DataSetAtivo() != &QueryColaborador || ConsistenciasColaborador(controle, mensagem);
}

// The tab decides what is inserted: a period on the collaboration tab, a person on the
// identification tab, and whatever the base class inserts elsewhere. For the Servidor kind a
// person starts from LocalizaAposentado instead of the plain search.
void TFormColaborador::Inclusao()
{
    if (AbaPropria() || (abaAtual() != AbaIdent && abaAtual() != AbaColaboracao)) {
        TFormDadosPessoa::Inclusao();
        return;
    }
    if (abaAtual() == AbaColaboracao)
        NovoPeriodo();
    else if (m_tipo == TipoColaboracao::Servidor)
        LocalizaAposentado();
    else
        IncluiPessoa();
}

void TFormColaborador::IncluiPessoa()
{
    // A record still being edited must be saved or cancelled first; until then the insert does
    // nothing.
    if (emEdicao(DataSetAtivo()))
        return;
    // Salvamento recognises a new person by m_pessoaNova together with QueryPessoa being active,
    // so the person's dataset is made active before the search.
    SetDataSetAtivo(&QueryPessoa);
    TFormInclusaoPessoaPadrao pesquisa(base(), this);
    // The search may therefore end without a CPF, which NovaPessoaDaPesquisa allows for.
    pesquisa.SetCPFObrigatorio(false);
    const int resultado = ui::DialogRunner::instance().run(pesquisa);
    // Result 1 brings the code of a registered person, who is opened with a new period at once.
    // Result 6 starts a new person from the data typed in the search.
    if (resultado == 1) {
        AbrePessoa(pesquisa.CodPessoaEscolhida);
        MostraAba(AbaColaboracao);
        NovoPeriodo();
    } else if (resultado == 6) {
        NovaPessoaDaPesquisa(pesquisa);
    } else if (QueryPessoa.isEmpty()) {
        // With any other result the window closes only if it has no person to show; a person
        // already open stays on screen.
        close();
    }
}

void TFormColaborador::NovaPessoaDaPesquisa(const TFormInclusaoPessoaPadrao& pesquisa)
{
    // Code 0 means no person, as PessoaAberta and BotoesUltimaAba read it. It is set before
    // AbrePeriodos, so the previous person's code is no longer in place when the periods are
    // reopened.
    m_codPessoa = 0;
    FrameContatos->Fecha();
    AbrePeriodos();
    MostraAba(AbaIdent);
    // Both flags are off while the fields are being filled. m_pessoaCopiada goes on only after the
    // last copied value, just before the controls are updated.
    m_pessoaCopiada = false;
    m_cpfCopiado = false;
    QueryPessoa.append();
    m_pessoaNova = true;
    // The first period is typed with the person and written with it.
    QueryColaborador.append();
    AlteraEstadoForm(EstadoForm::Inclusao);
    MarcaUltimaAtualizacao(QueryPessoa, codUsuario(), db::Clock::nowOn(base()));
    QueryPessoa.field(QStringLiteral("Nacionalidade")).setValue(QStringLiteral("B"));
    // The CPF that found no one is the person's: it is not retyped.
    const QString cpf = pesquisa.CPF().trimmed();
    m_cpfCopiado = !cpf.isEmpty();
    // The CPF is stored as a number, so leading zeros are not kept: "00123456789" becomes
    // 123456789. An empty CPF leaves the field unset instead of writing 0.
    if (m_cpfCopiado)
        QueryPessoa.field(QStringLiteral("CPF")).setValue(cpf.toLongLong());
    QueryPessoa.field(QStringLiteral("NrRegistroGeral")).setValue(pesquisa.RegistroGeral());
    if (pesquisa.DataNascimento().isValid())
        QueryPessoa.field(QStringLiteral("DataNascimento")).setValue(pesquisa.DataNascimento());
    QueryPessoa.field(QStringLiteral("NomePessoa"))
        .setValue(util::AcertaTexto(pesquisa.Nome(), QLatin1Char('A'), QLatin1Char('P'), 2,
                                    QStringLiteral("Nome Pessoa")));
    // A blank mother's name is skipped, leaving the field as append left it.
    if (!pesquisa.NomeMae().trimmed().isEmpty())
        QueryPessoa.field(QStringLiteral("NomeMae"))
            .setValue(util::AcertaTexto(pesquisa.NomeMae(), QLatin1Char('A'), QLatin1Char('P'), 2,
                                        QStringLiteral("Nome Mãe")));
    m_pessoaCopiada = true;
    estadoIdentificacao(EstadoForm::Inclusao);
    atualizaEditaveis();
    Escreve_na_TitleBar(QStringLiteral(" - ") + m_desenho.prefixoNovo +
                        QueryPessoa.field(QStringLiteral("NomePessoa")).asString());
}

void TFormColaborador::atualizaEditaveis()
{
    // The controls read their fields' read-only flags again.
    for (ui::DataSource* fonte : {dsPessoa, &FrameNacionalidade->dsPessoa, dsColaborador})
        emit fonte->stateChanged();
}

// A new person takes the joint save in SalvaPessoaNova. A period of a registered person has its
// own checks first, and a false answer returns before anything is written. All else goes straight
// to TFormAncestral.
void TFormColaborador::Salvamento()
{
    if (m_pessoaNova && DataSetAtivo() == &QueryPessoa) {
        SalvaPessoaNova();
        return;
    }
    if (DataSetAtivo() == &QueryColaborador && emEdicao(&QueryColaborador)) {
        ConfirmaEdicaoCorrente();
        if (!VerificacoesAoSalvar())
            return;
    }
    TFormAncestral::Salvamento();
}

void TFormColaborador::SalvaPessoaNova()
{
    // This stands outside the try block: if it throws, QueryPessoa has not been posted and is
    // still the active dataset.
    ConsisteAntesSalvamento();
    // The person waits in the cache, not in an open transaction: the period's
    // save writes both (BeforeDataSetAtivoApplyUpdates).
    if (emEdicao(&QueryPessoa))
        QueryPessoa.post();
    // The ancestor's save works on the active dataset, and BeforeDataSetAtivoApplyUpdates writes
    // the person only when that is QueryColaborador.
    SetDataSetAtivo(&QueryColaborador);
    try {
        TFormAncestral::Salvamento();
    } catch (...) {
        // Nothing was written: the person is typed on.
        SetDataSetAtivo(&QueryPessoa);
        // The post above ended the edit, so the cached person is put back in edit for the user to
        // correct and save again.
        if (QueryPessoa.updatesPending() && !emEdicao(&QueryPessoa))
            QueryPessoa.edit();
        AlteraEstadoForm(EstadoForm::Inclusao);
        // Rethrown so that the caller still learns that the save failed.
        throw;
    }
}

// For a person already registered m_pessoaNova is false, and saving a period does not touch
// QueryPessoa.
void TFormColaborador::BeforeDataSetAtivoApplyUpdates(QObject* /*sender*/, int tipo)
{
    // The new person first: its code is final only here, and the period takes it.
    if (tipo == 0 && m_pessoaNova && DataSetAtivo() == &QueryColaborador)
        QueryPessoa.applyUpdates();
}

void TFormColaborador::ProcedimentosAposSalvamento(bool eraInclusao)
{
    // m_pessoaNova is cleared before the person is reopened, so what follows treats the person as
    // registered. The code is read from QueryPessoa first, because AbrePessoa needs it to load the
    // record again.
    if (m_pessoaNova && DataSetAtivo() == &QueryColaborador) {
        QueryPessoa.commitUpdates();
        m_pessoaNova = false;
        m_pessoaCopiada = false;
        m_cpfCopiado = false;
        const qlonglong codigo = QueryPessoa.field(kCodPessoa).asInteger();
        AbrePessoa(codigo);
        MostraAba(AbaColaboracao);
        return;
    }
    if (DataSetAtivo() == &QueryColaborador) {
        // The list in its order, on the period saved; the bonds follow.
        const QVariant nrSeq = QueryColaborador.field(QStringLiteral("NrSeq")).value();
        AbrePeriodos();
        QueryColaborador.locate(QStringLiteral("NrSeq"), nrSeq);
        AlteraEstadoForm(EstadoForm::Navegando);
        return;
    }
    TFormDadosPessoa::ProcedimentosAposSalvamento(eraInclusao);
}

// Only a new person is handled here; cancelling a change to a registered person or period leaves
// the window open to the ancestor's handling.
void TFormColaborador::Cancelamento()
{
    if (AbaPropria() || !m_pessoaNova) {
        TFormAncestral::Cancelamento();
        return;
    }
    // A cancelled new person leaves nothing behind, and the window closes.
    desfazPessoaNova();
    AlteraEstadoForm(EstadoForm::Navegando);
    close();
}

// May be called repeatedly: once m_pessoaNova is false it does nothing. For each dataset the
// record being typed is cancelled first, then the updates waiting in the cache are dropped, the
// period before the person it belongs to.
void TFormColaborador::desfazPessoaNova()
{
    if (!m_pessoaNova)
        return;
    m_pessoaNova = false;
    m_pessoaCopiada = false;
    m_cpfCopiado = false;
    for (db::DataSet* ds :
         {static_cast<db::DataSet*>(&QueryColaborador), static_cast<db::DataSet*>(&QueryPessoa)}) {
        if (emEdicao(ds))
            ds->cancel();
        ds->cancelUpdates();
    }
}

// Covers a window closed with a new person still unsaved. After Cancelamento the records are
// already gone and the first call has no effect.
void TFormColaborador::FormClose()
{
    desfazPessoaNova();
    TFormAncestral::FormClose();
}

void TFormColaborador::Exclusao()
{
    if (AbaPropria() || abaAtual() != AbaColaboracao) {
        TFormDadosPessoa::Exclusao();
        return;
    }
    if (QueryColaborador.isEmpty() || emEdicao(&QueryColaborador))
        return;
    // The extra question appears only when one period is left. With two or more the deletion goes
    // directly to the ancestor; any answer but Yes keeps the period.
    if (QueryColaborador.recordCount() == 1 &&
        msg().show(ui::MessageKind::Question,
                   QStringLiteral("Por excluir o último período de colaboração você estará "
                                  "excluindo a \r\n      pessoa do cadastro de colaboradores, "
                                  "deseja continuar?"),
                   QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    TFormAncestral::Exclusao();
}

// No condition blocks a deletion at this point, so mensagem is left unfilled.
bool TFormColaborador::PassouConsistenciaAntesExclusao(QString& /*mensagem*/, bool& pergunta)
{
    pergunta = true;
    return true;
}

void TFormColaborador::Localiza()
{
    if (emEdicao(DataSetAtivo()))
        return;
    // The user pointer is tested first; with no user in the context the search runs without the
    // total scope.
    const bool escopoTotal = contexto().usuario && usuario().EscopoTotal;
    auto pesquisa = localiza::CriaPesquisa(base(), this, "LocalizaColaborador",
                                           DefinicaoLocalizaColaborador(escopoTotal, kAplicacao));
    // Only the person's code is taken from the chosen row; AbrePessoa loads the rest.
    pesquisa->Escolhe(
        [this](db::DataSet& escolha) { AbrePessoa(escolha.field(kCodPessoa).asInteger()); });
}

// The four kinds.

TFormPessoaColaborador::TFormPessoaColaborador(const frame::Contexto& contexto, QWidget* parent)
    : TFormColaborador(TipoColaboracao::Geral, QStringLiteral("Colaborador: "),
                       QStringLiteral("Colaborador: "), contexto, parent)
{
    setObjectName(QStringLiteral("FormPessoaColaborador"));
    setWindowTitle(QStringLiteral("Colaborador - "));
}

// The two prefixes differ: a registered person is titled "Profissional: ", while one being
// inserted gets "Colaborador: ", which NovaPessoaDaPesquisa puts in the title bar.
TFormProfissionalExterno::TFormProfissionalExterno(const frame::Contexto& contexto, QWidget* parent)
    : TFormColaborador(TipoColaboracao::Profissional, QStringLiteral("Profissional: "),
                       QStringLiteral("Colaborador: "), contexto, parent)
{
    setObjectName(QStringLiteral("FormProfissionalExterno"));
    setWindowTitle(QStringLiteral("Profissional - "));
}

// The Servidor kind is what makes Inclusao begin with a retired servant and PessoaAberta look up
// the retirement.
TFormServidorConvidado::TFormServidorConvidado(const frame::Contexto& contexto, QWidget* parent)
    : TFormColaborador(TipoColaboracao::Servidor, QStringLiteral("Servidor: "),
                       QStringLiteral("Servidor: "), contexto, parent)
{
    setObjectName(QStringLiteral("FormServidorConvidado"));
    setWindowTitle(QStringLiteral("Servidor - "));
}

// The Bolsista kind has its own tab caption, "Bolsista Docente", and also titles a new person
// "Colaborador: ".
TFormBolsistaColaborador::TFormBolsistaColaborador(const frame::Contexto& contexto, QWidget* parent)
    : TFormColaborador(TipoColaboracao::Bolsista, QStringLiteral("Bolsista: "),
                       QStringLiteral("Colaborador: "), contexto, parent)
{
    setObjectName(QStringLiteral("FormBolsistaColaborador"));
    setWindowTitle(QStringLiteral("Bolsista - "));
}

} // namespace pessoas
