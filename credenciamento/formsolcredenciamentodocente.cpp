/*
 * Collects one request in a single cached dataset row and writes it to the tables by hand when
 * saved. The search buttons and the scope frame fill the row, while the proposal and the bond's
 * name live in plain controls that are cleared and read separately. On saving, the checks and the
 * confirmation come first, then the documents are sent, the code is assigned, and GravaSolicitacao
 * inserts the request, the committee's instrument, the history row and the attachments in that
 * order. The code, date and program kept in members during this path are what the printout uses
 * afterwards, and the kind of person chosen decides which checks and controls apply.
 */
#include "credenciamento/formsolcredenciamentodocente.h"

#include "components/localiza/pesquisa.h"
#include "credenciamento/campos.h"
#include "credenciamento/credenciamentosvigentes.h"
#include "credenciamento/formconfirmacaosolcredenciamento.h"
#include "credenciamento/frameanexocredenciamento.h"
#include "credenciamento/frameescopocredenciamento.h"
#include "credenciamento/qrcredenciamentodocente.h"
#include "credenciamento/regrascredenciamento.h"
#include "credenciamento/situacao.h"
#include "frame/clausuladireitos.h"
#include "frame/diversasutils.h"
#include "frame/previewaberto.h"
#include "platform/db/clock.h"
#include "platform/db/sql.h"
#include "platform/ui/binding.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messages.h"
#include "platform/util/dateutils.h"
#include "ui_formsolcredenciamentodocente.h"

#include <QComboBox>
#include <QVBoxLayout>

namespace credenciamento {

namespace {

using localiza::Campo;

const QString kExaminadorExterno = QStringLiteral("CodExaminadorExterno");
const QString kNrSeqColaborador = QStringLiteral("NrSeqColaborador");
const QString kAluno = QStringLiteral("CodPessoaAlunoPG");
// The minutes' date goes by the alias the template gives to the instrument's DataEmissao; alias
// and constant must change together.
const QString kDataAtaComissao = QStringLiteral("DataParecer");

// These must equal the Vinculo literals in the person search of BotaoNomeClick, since the chosen
// row's text is compared with them exactly. The longest, COLABORADOR, has 11 characters and just
// fills the VARCHAR(11) declared for that column.
const QString kPessoaServidor = QStringLiteral("SERVIDOR");
const QString kColaborador = QStringLiteral("COLABORADOR");
const QString kPessoaExterna = QStringLiteral("EXTERNO");

} // namespace

// The order matters: fields and events are set before the dataset opens, the controls exist before
// anything can insert a row (NovaSolicitacao touches them), and the frames receive the dataset
// once it is open.
TFormSolCredenciamentoDocente::TFormSolCredenciamentoDocente(const frame::Contexto& contexto,
                                                             QWidget* parent)
    : TFormAncestral(contexto, parent), ui(std::make_unique<Ui::TFormSolCredenciamentoDocente>()),
      QuerySolicitacao(Conexao())
{
    setObjectName(QStringLiteral("FormSolCredenciamentoDocente"));
    setWindowTitle(QStringLiteral("Solicitação de Credenciamento de Docente"));
    DSSolicitacao.setParent(this);
    DSSolicitacao.setObjectName(QStringLiteral("DSSolicitacao"));

    // A template: the window files new requests and never reads a stored one.
    // The display columns are wide: the scope frame composes them.
    QuerySolicitacao.setSql(QStringLiteral(
        "SELECT S.CodSolCredenciamento, S.CodPessoa, S.CodExaminadorExterno, S.NrSeqColaborador, "
        "S.CodOrgao, S.CodTipoVinculoCredenciado, S.EscopoCredenciamento, S.CodAtividadeEnsino, "
        "S.CodCurso, S.CodGrupoNivelCredenciado, S.CodPessoaAlunoPG, S.NrSeqAlunoCursoPG, "
        "S.SolCredenciamentoOrigem, S.DataUltimaAtu, S.UsuarioUltimaAtu, P.NomePessoa, "
        "O.NomeOrgao, V.DenominacaoVinculoCredenciado, "
        "CAST(NULL AS VARCHAR(255)) AS DenominacaoGrupoNivelCredencia, "
        "CAST(NULL AS VARCHAR(255)) AS NomeCurso, "
        "CAST(NULL AS VARCHAR(255)) AS NomeAtividadeEnsino, "
        "CAST(NULL AS VARCHAR(255)) AS NomeAluno, CAST(NULL AS VARCHAR(255)) AS NomeCursoAluno, "
        "D.IdentificacaoDocumento, D.DataEmissao AS DataParecer, H.DataSolicitacao, "
        "H.DataInicio, H.DataFim, CAST(NULL AS VARCHAR(255)) AS Escopo "
        "FROM SOLICITACAOCREDENCIAMENTO S "
        "JOIN HISTORICOSOLCREDENCIAMENTO H ON H.CodSolCredenciamento = S.CodSolCredenciamento "
        "JOIN ADMINI.PESSOA P ON P.CodPessoa = S.CodPessoa "
        "JOIN ADMINI.ORGAO O ON O.CodOrgao = S.CodOrgao "
        "JOIN TIPOVINCULOCREDENCIADO V ON V.CodTipoVinculoCredenciado = "
        "S.CodTipoVinculoCredenciado "
        "JOIN ADMINI.DIPLOMALEGAL D ON D.DiplomaLegal = H.AtoLegalComissaoPG "
        "WHERE 1 = 0"));
    // The template selects these columns as bare NULLs, so their type and width are declared here,
    // before the open, instead of being left to the driver. The names must match the aliases in
    // the SELECT.
    for (const char* nome : {"DenominacaoGrupoNivelCredencia", "NomeCurso", "NomeAtividadeEnsino",
                             "NomeAluno", "NomeCursoAluno", "Escopo"})
        QuerySolicitacao.addField(campoTexto(QString::fromLatin1(nome), 255));
    QuerySolicitacao.addField(campoTexto(kNomePessoa, 72));
    QuerySolicitacao.addField(campoAta(kAta));
    for (const QString& nome : {kDataAtaComissao, kDataSolicitacao, kInicio, kFim})
        QuerySolicitacao.addField(campoData(nome));
    // A posted row waits in the cache until the save applies it. The SELECT joins several tables
    // and has computed columns, so no single table could take the row as it stands; updateRecord
    // does the writing.
    QuerySolicitacao.setCachedUpdates(true);
    // Runs on each insert, so the defaults are set in one place however the insert was started.
    QuerySolicitacao.events().afterInsert = [this](db::DataSet&) { NovaSolicitacao(); };
    QuerySolicitacao.events().updateRecord = [this](db::DataSet&, db::UpdateKind tipo) {
        return GravaSolicitacao(tipo);
    };
    DSSolicitacao.setDataSet(&QuerySolicitacao);
    // Typing in a bound control does not start an edit; a row is opened for writing only by an
    // explicit insert.
    DSSolicitacao.setAutoEdit(false);

    auto* painel = new QWidget(this);
    ui->setupUi(painel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(painel);
    FrameEscopo = ui->FrameEscopo;
    FrameAnexo = ui->FrameAnexo;
    ui::bindControls(*this);
    ui::onClick(ui->BotaoPrograma, this, &TFormSolCredenciamentoDocente::BotaoProgramaClick);
    ui::onClick(ui->BotaoNome, this, &TFormSolCredenciamentoDocente::BotaoNomeClick);
    ui::onClick(ui->BotaoVinculo, this, &TFormSolCredenciamentoDocente::BotaoVinculoClick);

    // The same code is passed to the program search and to the rights condition of the person
    // search. Changing it in one place only would make the window and its searches go by different
    // rights.
    SetIDENTIFICACAO(QStringLiteral("pg0070"));
    SetDataSetAtivo(&QuerySolicitacao);
    // With WHERE 1 = 0 this brings the columns and no row, so the row the controls work on comes
    // from an insert.
    QuerySolicitacao.open();
    FrameEscopo->SetDataSet(&QuerySolicitacao);
    FrameEscopo->RestringeEscoposNovaSolicitacao(false);
    FrameAnexo->SetDataBase(Conexao(), usuario().CodPessoa);
    FrameAnexo->SetDataSet(&QuerySolicitacao);
    FormCreate();
    // Called from a constructor, this reaches this class's own version even if a derived class
    // overrides it. It enables and disables the controls and both frames, so it has to follow
    // their setup.
    AlteraEstadoForm(EstadoForm::Navegando);
}

TFormSolCredenciamentoDocente::~TFormSolCredenciamentoDocente() = default;

// Guards the program and bond searches and the person search against writing into a row that is
// not being edited. Cancelamento also uses it to learn whether the entry really ended.
bool TFormSolCredenciamentoDocente::Editando() const
{
    return emEdicao(&QuerySolicitacao);
}

void TFormSolCredenciamentoDocente::FormActivate()
{
    TFormAncestral::FormActivate();
    // The state is taken from the dataset, so coming back to the window in the middle of an entry
    // leaves the fields open. It also moves the focus to the program button again, as
    // AlteraEstadoForm does for an inclusion.
    AlteraEstadoForm(QuerySolicitacao.state() == db::DataSetState::Insert ? EstadoForm::Inclusao
                                                                          : EstadoForm::Navegando);
}

void TFormSolCredenciamentoDocente::AlteraEstadoForm(EstadoForm estado)
{
    TFormAncestral::AlteraEstadoForm(estado);
    // Any state other than browsing counts as writing. While browsing, only the button for a new
    // request depends on the user's rights here.
    const bool escrevendo = estado != EstadoForm::Navegando;
    if (escrevendo)
        Estado_dos_Botoes(BotoesBarra::emEdicao());
    else
        Estado_dos_Botoes(BotoesBarra{.novo = direitos().novo ? Botao::Liga : Botao::Desliga});
    // An input control added to the form must be listed here too, or it keeps its enabled state
    // while browsing.
    const QList<QWidget*> entradas = {ui->EditPrograma,
                                      ui->BotaoPrograma,
                                      ui->EditNome,
                                      ui->BotaoNome,
                                      ui->DBEditAta,
                                      ui->DBEditDataAta,
                                      ui->EditVinculo,
                                      ui->BotaoVinculo,
                                      ui->DBEditInicio,
                                      ui->DBEditFim,
                                      ui->MemoOutrasInformacoes,
                                      ui->FrameEscopo,
                                      ui->FrameAnexo};
    for (QWidget* w : entradas)
        w->setEnabled(escrevendo);
    // The request's date is shown but not typed: NovaSolicitacao sets it to today.
    ui->DBEditDataSolicitacao->setEnabled(false);
    if (estado == EstadoForm::Inclusao) {
        // An external person's bond stays fixed.
        ui->BotaoVinculo->setEnabled(m_vinculoPessoa != kPessoaExterna);
        // Qt gives no focus to a disabled widget, so this comes after the loop that enables the
        // controls.
        ui->BotaoPrograma->setFocus();
    }
}

// Prepares the row just inserted. The memo and the bond's name are not dataset fields, so a new
// row does not empty them; without the clearing here, the text of the previous request would be
// carried into this one.
void TFormSolCredenciamentoDocente::NovaSolicitacao()
{
    ui->MemoOutrasInformacoes->clear();
    ui->EditVinculo->clear();
    m_vinculoPessoa.clear();
    // Kept at midnight, as a pure date: the same value later goes into the history row, the
    // attachments and the printout.
    QuerySolicitacao.field(kDataSolicitacao).setValue(meiaNoite(db::Clock::instance().today()));
    // What an external person or bond 6 of the last request fixed is free
    // again; the request starts with the teaching scope.
    ui->BotaoVinculo->setEnabled(true);
    FrameEscopo->RestringeEscoposNovaSolicitacao(false);
    FrameEscopo->FixaEscopoNaoDocente(false);
    QuerySolicitacao.field(kEscopo).setValue(kEscopoEnsino);
}

void TFormSolCredenciamentoDocente::BotaoProgramaClick()
{
    if (!Editando())
        return;
    auto d = PesquisaPrograma(Conexao(), this, QStringLiteral("pg0070"), usuario().EscopoTotal);
    d->Escolhe([this](db::DataSet& q) {
        // Kept apart from the row because the printout needs the program's logo after the save.
        m_orgao = q.field(kOrgao).asInteger();
        QuerySolicitacao.field(kOrgao).setValue(m_orgao);
        QuerySolicitacao.field(kNomeOrgao).setValue(q.field(kNomeOrgao).value());
        // The scope frame gets the program as a filter and must be given it again at each choice.
        FrameEscopo->CodOrgaoFiltro = m_orgao;
    });
}

void TFormSolCredenciamentoDocente::BotaoNomeClick()
{
    if (QuerySolicitacao.field(kNomeOrgao).asString().isEmpty()) {
        ui::msg().information(QStringLiteral("Escolha um programa antes!"));
        return;
    }
    if (!Editando())
        return;
    // Servants, collaborators and external persons in one list; a user
    // without every unit sees collaborators only when it may file requests
    // somewhere (which unit does not matter). UNION ALL: the halves never
    // share a row (their kinds differ), and SQLite takes the name condition
    // into each half only then.
    const QString direitos =
        usuario().EscopoTotal
            ? QString()
            : QStringLiteral(" WHERE EXISTS (%1)")
                  .arg(frame::orgaosComDireito(frame::aplicacaoSql(QStringLiteral("pg0070"))));
    // UNION pairs columns by position, so the three SELECTs must keep the same ten columns in the
    // same order; the first one names them, and its cast gives NrSeq a type. For an external
    // person, CodPessoa carries CodPessoaExterna, a code from another table. A person who is both
    // servant and collaborator appears once for each, which is why the kind and NrSeq travel with
    // the choice. NrSeq is listed without being visible, just for that.
    localiza::DefinicaoLocaliza definicao = localiza::DefinicaoPesquisa(
        "Selecione Pessoa",
        {QStringLiteral("SELECT X.NrSeq, X.CodPessoa, X.NomePessoa, X.NomeConsulta, X.CPF, "
                        "X.RegistroGeral, X.NomeMae, X.Vinculo, X.DataInicio, X.DataFim FROM ("),
         QStringLiteral("SELECT CAST(NULL AS INTEGER) AS NrSeq, P.CodPessoa, P.NomePessoa, "
                        "P.NomeConsulta, P.CPF, P.NrRegistroGeral AS RegistroGeral, P.NomeMae, "
                        "'SERVIDOR' AS Vinculo, F.DataEfetivoExercicioQorva AS DataInicio, "
                        "COALESCE(F.DataDesligamento, F.DataAposentadoria) AS DataFim FROM "
                        "ADMINI.PESSOA P JOIN ADMINI.SERVIDOR S ON S.CodPessoa = P.CodPessoa "
                        "JOIN ADMINI.DADOFUNCIONAL F ON F.MatriculaServidor = "
                        "S.MatriculaServidor"),
         QStringLiteral("UNION ALL SELECT C.NrSeq, P.CodPessoa, P.NomePessoa, P.NomeConsulta, "
                        "P.CPF, P.NrRegistroGeral, P.NomeMae, 'COLABORADOR', C.DataInicio, "
                        "C.DataFim FROM ADMINI.PESSOA P JOIN COLABORADOR C ON C.CodPessoa = "
                        "P.CodPessoa") +
             direitos,
         QStringLiteral("UNION ALL SELECT NULL, E.CodPessoaExterna, E.NomePessoaExterna, "
                        "E.NomeConsulta, E.CPF, E.RegistroGeral, '', 'EXTERNO', NULL, NULL FROM "
                        "PESSOAEXTERNAENSINO E) X"),
         QStringLiteral("ORDER BY X.NomePessoa")},
        {Campo("NomePessoa", "Nome").tipo("VARCHAR(72)").largura(250).sql("X.NomePessoa").visivel(),
         localiza::CampoNomeConsulta("Nome", "X.NomeConsulta").atual(),
         Campo("Vinculo", "Vínculo").tipo("VARCHAR(11)").largura(90).sql("X.Vinculo").visivel(),
         Campo("DataInicio", "Início").tipo("DATE").largura(80).sql("X.DataInicio").visivel(),
         Campo("DataFim", "Fim").tipo("DATE").largura(80).sql("X.DataFim").visivel(),
         Campo("CodPessoa", "Código").tipo("INTEGER").largura(70).sql("X.CodPessoa").visivel(),
         Campo("CPF", "CPF").tipo("BIGINT").largura(90).sql("X.CPF").visivel(),
         Campo("RegistroGeral", "Identidade")
             .tipo("VARCHAR(14)")
             .largura(90)
             .sql("X.RegistroGeral")
             .visivel(),
         Campo("NomeMae", "Nome da Mãe")
             .tipo("VARCHAR(72)")
             .largura(200)
             .sql("X.NomeMae")
             .visivel(),
         Campo("NrSeq").tipo("INTEGER").largura(10).sql("X.NrSeq")},
        false);
    auto d = localiza::CriaPesquisa(Conexao(), this, "LocalizaPessoa", definicao);
    // A union's dates may come without their column's type: shown as dates.
    for (const QString& nome : {kInicio, kFim})
        d->Query()->addField(campoData(nome));
    // Exactly one of CodPessoa and CodExaminadorExterno receives the code and the other is
    // cleared. ConsisteSituacaoDocente relies on this: it takes a null CodPessoa to mean an
    // external person. Choosing a second person therefore has to undo whatever the first one left.
    d->Escolhe([this](db::DataSet& q) {
        m_vinculoPessoa = q.field(QStringLiteral("Vinculo")).asString();
        const QVariant codigo = q.field(kPessoa).value();
        const bool externo = m_vinculoPessoa == kPessoaExterna;
        if (externo) {
            ui->EditVinculo->setText(QStringLiteral("Não-Docente"));
            QuerySolicitacao.field(kVinculo).setValue(kVinculoNaoDocente);
            QuerySolicitacao.field(kExaminadorExterno).setValue(codigo);
            QuerySolicitacao.field(kPessoa).clear();
        } else {
            // The bond belongs to the person chosen, so another choice, even of the same person,
            // requires picking the bond again.
            ui->EditVinculo->clear();
            QuerySolicitacao.field(kVinculo).clear();
            QuerySolicitacao.field(kExaminadorExterno).clear();
            QuerySolicitacao.field(kPessoa).setValue(codigo);
        }
        ui->BotaoVinculo->setEnabled(!externo);
        QuerySolicitacao.field(kNomePessoa).setValue(q.field(kNomePessoa).value());
        // Only a collaborator's row has a sequence number. It is cleared for the others so that
        // the number of a collaborator chosen earlier does not stay with someone else.
        if (m_vinculoPessoa == kColaborador)
            QuerySolicitacao.field(kNrSeqColaborador)
                .setValue(q.field(QStringLiteral("NrSeq")).value());
        else
            QuerySolicitacao.field(kNrSeqColaborador).clear();
        // An external person is tied to the non-teaching scope; any other choice releases it.
        FrameEscopo->FixaEscopoNaoDocente(externo);
    });
}

void TFormSolCredenciamentoDocente::BotaoVinculoClick()
{
    if (!Editando())
        return;
    auto d = PesquisaVinculo(Conexao(), this, QuerySolicitacao, false);
    // The search may come back null, in which case there is nothing to choose from and the bond
    // stays as it was.
    if (!d)
        return;
    d->Escolhe([this](db::DataSet& q) {
        const int vinculo = int(q.field(kVinculo).asInteger());
        // The name goes to an unbound control and the code to the row, so both have to be set
        // together here.
        ui->EditVinculo->setText(
            q.field(QStringLiteral("DenominacaoVinculoCredenciado")).asString());
        QuerySolicitacao.field(kVinculo).setValue(vinculo);
        // The non-teaching bond narrows the scopes on offer and any other bond lifts the
        // restriction, so the scopes follow each change of bond.
        FrameEscopo->RestringeEscoposNovaSolicitacao(vinculo == kVinculoNaoDocente);
        FrameEscopo->setEnabled(true);
    });
}

// The first check that fails ends the save. The general data check goes first because the later
// ones read the dates, person, program and scope from the row; the confirmation goes last, so the
// user confirms only a request that passed them all.
bool TFormSolCredenciamentoDocente::PassouConsistenciaAntesSalvamento(QWidget*& controle,
                                                                      QString& mensagem)
{
    db::DataSet& q = QuerySolicitacao;
    // The scope's combo sits inside the frame and is found by its object name. Renamed in the
    // frame's form, it would come back null here without any compile error.
    if (!ConsisteDadosSolicitacao(
            q,
            {ui->EditNome, ui->EditPrograma, nullptr, ui->DBEditAta, ui->DBEditDataAta,
             ui->EditVinculo, FrameEscopo->findChild<QComboBox*>(QStringLiteral("ComboEscopo")),
             ui->DBEditInicio, ui->DBEditFim},
            false, controle, mensagem))
        return false;
    if (!ConsisteSituacaoDocente(controle, mensagem))
        return false;
    if (!FrameEscopo->ConsisteEscopo(controle, mensagem))
        return false;
    if (!FrameAnexo->ConsisteAnexo(controle, mensagem))
        return false;
    TFormConfirmacaoSolCredenciamento confirmacao(this);
    confirmacao.SetDataSet(q);
    // Cancelled: the request stays as typed.
    return ui::DialogRunner::instance().run(confirmacao) == QDialog::Accepted;
}

// The teacher is active over the period, holds no approved credentialing
// of the program overlapping it, and a co-advised student had entered by
// its start.
bool TFormSolCredenciamentoDocente::ConsisteSituacaoDocente(QWidget*& controle, QString& mensagem)
{
    db::DataSet& q = QuerySolicitacao;
    const QSqlDatabase base = Conexao();
    const QDate inicio = q.field(kInicio).asDateTime().date();
    const QDate fim = q.field(kFim).asDateTime().date();
    const int escopo = int(q.field(kEscopo).asInteger());
    // Skipped for an external person, whose CodPessoa is null. For the others either test is
    // enough, whichever kind was picked in the search: a collaborator is looked up at the start
    // date, a servant over the whole period.
    if (m_vinculoPessoa != kPessoaExterna) {
        const qlonglong pessoa = q.field(kPessoa).asInteger();
        if (!frame::ColaboradorAtivoNaData(base, pessoa, inicio) &&
            !frame::ServidorAtivoNoPeriodo(base, pessoa, inicio, fim)) {
            controle = nullptr;
            mensagem = QStringLiteral(
                "Professor deve ser ativo no período selecionado para o credenciamento!");
            return false;
        }
    }
    // The non-teaching scope is left out on both sides: such a request does not look for an
    // overlap, and approved ones of that scope do not block a teaching request. It is checked
    // against the student's entry instead.
    if (escopo != kEscopoNaoDocente) {
        const bool porPessoa = !q.field(kPessoa).isNull();
        // Two periods overlap when one starts inside the other, with the end days counting. For a
        // request from day 10 to 20, an approved period of 15 to 30 meets the first half and one
        // of 5 to 10 meets the second, while 21 to 30 meets neither. Only the two approved
        // situations count, and only within the same program.
        const db::RowSet ativos = db::select(
            base,
            QStringLiteral("SELECT S.CodSolCredenciamento FROM SOLICITACAOCREDENCIAMENTO S JOIN "
                           "HISTORICOSOLCREDENCIAMENTO H ON H.CodSolCredenciamento = "
                           "S.CodSolCredenciamento AND H.SitCredenciamento IN (%1, %2) AND "
                           "((:Inicio <= H.DataInicio AND :Fim >= H.DataInicio) OR "
                           "(H.DataInicio <= :Inicio AND H.DataFim >= :Inicio)) "
                           "WHERE S.CodOrgao = :Orgao AND S.%3 = :Pessoa AND "
                           "S.EscopoCredenciamento <> %4")
                .arg(int(CredenciamentoAprovado))
                .arg(int(RecredenciamentoAprovado))
                .arg(porPessoa ? kPessoa : kExaminadorExterno)
                .arg(kEscopoNaoDocente),
            {{QStringLiteral("Inicio"), meiaNoite(inicio)},
             {QStringLiteral("Fim"), meiaNoite(fim)},
             {QStringLiteral("Orgao"), q.field(kOrgao).value()},
             {QStringLiteral("Pessoa"),
              q.field(porPessoa ? kPessoa : kExaminadorExterno).value()}});
        if (!ativos.isEmpty()) {
            ui::msg().information(
                QStringLiteral("Este professor tem um credenciamento ativo.\nSe desejar faça uma "
                               "Alteração de Credenciamento!"));
            // The reason was already shown in its own box, so the save is refused with no control
            // and an empty message. The student check below does the same.
            controle = nullptr;
            mensagem.clear();
            return false;
        }
    } else if (!AlunoIngressouAte(base, q.field(kAluno).value(), q.field(kNrSeqAluno).value(),
                                  inicio)) {
        ui::msg().information(
            QStringLiteral("Data de Início deve ser maior que o ingresso do aluno"));
        controle = nullptr;
        mensagem.clear();
        return false;
    }
    return true;
}

// The documents are sent before the transaction opens, so its rollback alone does not cover them.
// The frame is told the outcome separately, by DesfazProcedimentosAntesTransacao or by
// ProcedimentosAposSalvamento.
void TFormSolCredenciamentoDocente::ProcedimentosAntesTransacao(bool)
{
    // A new request holds no document yet: every one chosen is sent.
    FrameAnexo->EnviaAnexos(0);
}

void TFormSolCredenciamentoDocente::ProcedimentosAntesPostDatasetAtivo(bool inclusao)
{
    if (!inclusao)
        return;
    db::DataSet& q = QuerySolicitacao;
    // Read inside the save's transaction: a code another desk took meanwhile
    // makes the save start over once.
    m_codigo =
        frame::MaximoDaColuna(Conexao(), QStringLiteral("SOLICITACAOCREDENCIAMENTO"), kCodigo) + 1;
    q.field(kCodigo).setValue(m_codigo);
    q.field(QStringLiteral("UsuarioUltimaAtu")).setValue(usuario().CodPessoa.toLongLong());
    q.field(QStringLiteral("DataUltimaAtu")).setValue(db::Clock::instance().now());
    // Done before the post, since GravaSolicitacao builds its insert from the row's fields.
    FrameEscopo->AtualizaCamposEscopo();
}

// Writes the cached row in the order the references need: the request first, then the instrument
// whose code the history row stores, then the history row, then the attachments.
db::UpdateAction TFormSolCredenciamentoDocente::GravaSolicitacao(db::UpdateKind tipo)
{
    // Other kinds of change are reported as applied and reach no table.
    if (tipo != db::UpdateKind::Insert)
        return db::UpdateAction::Applied;
    db::DataSet& q = QuerySolicitacao;
    const QSqlDatabase base = Conexao();
    // Written without the check: rows this save inserted: the new request,
    // its history row and its attachments. The one row read that may be
    // written, an existing instrument of the minutes typed (this window reads
    // none), is given their date and, as its subject, their identification
    // by RegistraDiplomaLegal, each only where it differs and only while as
    // its search read it inside this save.
    InsereSolicitacao(base, q);
    const QString ato = frame::RegistraDiplomaLegal(
        base, q.field(kAta).asString(), kTipoAtaComissao, q.field(kOrgao).asInteger(),
        q.field(kDataAtaComissao).asDateTime().date(), false);
    // The request row is already inserted at this point. Throwing ends the save, so that the
    // transaction takes the row back rather than leaving a request without history.
    if (ato.isEmpty())
        throw db::Abort();
    // The proposal is read from the memo because it is not a field of the row; an empty one is
    // stored as NULL, not as an empty text.
    const QString proposta = ui->MemoOutrasInformacoes->toPlainText();
    // One value serves the history row, the attachments and the report. Computing it separately
    // for each could leave them pointing at different dates.
    m_data = meiaNoite(q.field(kDataSolicitacao).asDateTime().date());
    db::exec(base,
             QStringLiteral("INSERT INTO HISTORICOSOLCREDENCIAMENTO (CodSolCredenciamento, "
                            "DataSolicitacao, SitCredenciamento, DataInicio, DataFim, "
                            "AtoLegalComissaoPG, DataUltimaAtu, UsuarioUltimaAtu, "
                            "PropostaAtuacao) VALUES (:Codigo, :Data, %1, :Inicio, :Fim, :Ato, "
                            ":Agora, :Usuario, :Proposta)")
                 .arg(int(CredenciamentoSolicitado)),
             {{QStringLiteral("Codigo"), m_codigo},
              {QStringLiteral("Data"), m_data},
              {QStringLiteral("Inicio"), meiaNoite(q.field(kInicio).asDateTime().date())},
              {QStringLiteral("Fim"), meiaNoite(q.field(kFim).asDateTime().date())},
              {QStringLiteral("Ato"), ato},
              {QStringLiteral("Agora"), db::Clock::nowOn(base)},
              {QStringLiteral("Usuario"), usuario().CodPessoa.toLongLong()},
              {QStringLiteral("Proposta"), proposta.isEmpty() ? QVariant() : QVariant(proposta)}});
    FrameAnexo->Salvar(m_codigo, 0, m_data);
    // Tells the dataset that the row is dealt with, so it does not try an insert of its own.
    return db::UpdateAction::Applied;
}

void TFormSolCredenciamentoDocente::DesfazProcedimentosAntesTransacao(bool)
{
    FrameAnexo->SalvamentoDesfeito();
}

void TFormSolCredenciamentoDocente::Cancelamento()
{
    TFormAncestral::Cancelamento();
    // The base class may leave the entry open, so the chosen documents and the unbound texts are
    // discarded only once the row is no longer being edited.
    if (!Editando()) {
        FrameAnexo->CancelaAnexos();
        ui->MemoOutrasInformacoes->clear();
        ui->EditVinculo->clear();
    }
}

void TFormSolCredenciamentoDocente::ProcedimentosAposSalvamento(bool eraInclusao)
{
    // The frame is told first, before the early return and the report, so that it learns of the
    // save whether or not anything is printed.
    FrameAnexo->SalvamentoConcluido();
    if (!eraInclusao)
        return;
    TQRCredenciamentoDocente relatorio(Conexao());
    relatorio.CarregaLogotipoOrgao(int(m_orgao));
    // Reads the request back from the database by the code and date that GravaSolicitacao kept.
    relatorio.InicializaRelatorio(m_codigo, CredenciamentoSolicitado, m_data, false);
    // By now the request is saved; an empty report costs only the printout, and the message says
    // no more than that.
    if (relatorio.Query1.isEmpty()) {
        ui::msg().information(QStringLiteral("Erro ao imprimir o relatório."));
        return;
    }
    relatorio.Preview();
}

// An open preview holds the window open; only without one does the base class decide about
// closing.
bool TFormSolCredenciamentoDocente::FormCloseQuery()
{
    if (frame::PreviewAberto(contexto())) {
        ui::msg().information(
            QStringLiteral("Feche o relatório antes de fechar a janela de parâmetros!"));
        return false;
    }
    return TFormAncestral::FormCloseQuery();
}

} // namespace credenciamento
