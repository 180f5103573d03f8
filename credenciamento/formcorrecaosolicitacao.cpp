/*
 * Corrects or cancels a request that still awaits the Chamber, rewriting its current history row
 * instead of adding one. Localiza finds the request and Carrega reads it along with two snapshots
 * of what was stored, m_versao and m_ataLida. PassouConsistenciaAntesSalvamento checks the data
 * and asks for confirmation; Grava then compares the snapshots with the database and writes the
 * request, the minutes, the history row and the attachments. After a save the row and the
 * snapshots are read again, so that the next correction compares with its own result and not with
 * the earlier reading.
 */
#include "credenciamento/formcorrecaosolicitacao.h"

#include "components/localiza/pesquisa.h"
#include "credenciamento/campos.h"
#include "credenciamento/credenciamentosvigentes.h"
#include "credenciamento/formconfirmacaosolcredenciamento.h"
#include "credenciamento/frameanexocredenciamento.h"
#include "credenciamento/frameescopocredenciamento.h"
#include "credenciamento/listasparecer.h"
#include "credenciamento/regrascredenciamento.h"
#include "credenciamento/situacao.h"
#include "frame/clausuladireitos.h"
#include "frame/diversasutils.h"
#include "frame/previewaberto.h"
#include "frame/selecaorelatorio.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/holdasread.h"
#include "platform/db/sql.h"
#include "platform/ui/binding.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_formcorrecaosolicitacao.h"

#include <QComboBox>

namespace credenciamento {

namespace {

using localiza::Campo;

// The request's columns the correction writes, by their parameters.
const char* const kColunasCorrigidas[] = {"CodPessoa",
                                          "SolCredenciamentoOrigem",
                                          "CodGrupoNivelCredenciado",
                                          "CodOrgao",
                                          "CodTipoVinculoCredenciado",
                                          "CodPessoaAlunoPG",
                                          "CodCurso",
                                          "EscopoCredenciamento",
                                          "CodAtividadeEnsino",
                                          "DataUltimaAtu",
                                          "UsuarioUltimaAtu",
                                          "NrSeqAlunoCursoPG",
                                          "CodExaminadorExterno"};

const QString kDiplomaLegal = QStringLiteral("DiplomaLegal");

// The history row of the request by its date, in whatever text of its
// instant another program stored it.
QString chaveHistorico(const QSqlDatabase& base)
{
    // Leaves a :Data parameter that the statement using this condition has to bind; Grava binds
    // the date as it was read, not as it may stand in the edited row.
    return db::Dialect::of(base).sameInstant(QStringLiteral("DataSolicitacao"),
                                             QStringLiteral(":Data"));
}

} // namespace

TFormCorrecaoSolicitacao::TFormCorrecaoSolicitacao(const frame::Contexto& contexto, QWidget* parent)
    : TFormAncestral(contexto, parent), ui(std::make_unique<Ui::TFormCorrecaoSolicitacao>()),
      QuerySolicitacao(Conexao()), QueryVinculo(Conexao())
{
    setObjectName(QStringLiteral("FormCorrecaoSolicitacao"));
    setWindowTitle(QStringLiteral("Correção da Solicitação de Credenciamento"));
    DSSolicitacao.setParent(this);
    DSSolicitacao.setObjectName(QStringLiteral("DSSolicitacao"));

    // The request with its current history row: the one the correction rewrites.
    QuerySolicitacao.setSql(
        QStringLiteral(
            "SELECT SC.CodSolCredenciamento, SC.CodPessoa, SC.CodExaminadorExterno, "
            "SC.NrSeqColaborador, SC.CodOrgao, SC.CodTipoVinculoCredenciado, "
            "SC.EscopoCredenciamento, SC.CodAtividadeEnsino, SC.CodCurso, "
            "SC.CodGrupoNivelCredenciado, SC.CodPessoaAlunoPG, SC.NrSeqAlunoCursoPG, "
            "SC.SolCredenciamentoOrigem, SC.DataUltimaAtu, SC.UsuarioUltimaAtu, "
            "H.DataSolicitacao, H.SitCredenciamento, H.PropostaAtuacao, H.DataInicio, "
            "H.DataFim, H.AtoLegalComissaoPG, "
            "COALESCE(P.NomePessoa, E.NomePessoaExterna) AS NomePessoa, O.NomeOrgao, "
            "V.DenominacaoVinculoCredenciado, GE.DenominacaoGrupoNivelCredencia, CE.NomeCurso, "
            "AEE.NomeAtividadeEnsino, "
            "PAE.NomePessoa || ' - ' || COALESCE(NAE.NomeNivelCursoPG, '') AS NomeAluno, "
            "DP.DiplomaLegal, DP.IdentificacaoDocumento, DP.AssuntoDiplomaLegal, "
            "DP.DataEmissao AS DataParecer, %1 AS Escopo "
            "FROM SOLICITACAOCREDENCIAMENTO SC "
            "JOIN HISTORICOSOLCREDENCIAMENTO H ON H.CodSolCredenciamento = "
            "SC.CodSolCredenciamento AND %2 "
            "LEFT JOIN ADMINI.PESSOA P ON P.CodPessoa = SC.CodPessoa "
            "LEFT JOIN PESSOAEXTERNAENSINO E ON E.CodPessoaExterna = SC.CodExaminadorExterno "
            "LEFT JOIN ADMINI.ORGAO O ON O.CodOrgao = SC.CodOrgao "
            "LEFT JOIN TIPOVINCULOCREDENCIADO V ON V.CodTipoVinculoCredenciado = "
            "SC.CodTipoVinculoCredenciado "
            "LEFT JOIN ADMINI.DIPLOMALEGAL DP ON DP.DiplomaLegal = H.AtoLegalComissaoPG %3"
            "WHERE SC.CodSolCredenciamento = :CodSolCredenciamento")
            .arg(SqlEscopoTexto(QStringLiteral("SC")), CondicaoHistoricoAtual(QStringLiteral("H")),
                 JuncoesEscopo(QStringLiteral("SC"), QStringLiteral("EscopoCredenciamento"))));
    for (const char* nome : {"NomePessoa", "NomeOrgao", "DenominacaoVinculoCredenciado",
                             "DenominacaoGrupoNivelCredencia", "NomeCurso", "NomeAtividadeEnsino",
                             "NomeAluno", "Escopo"})
        QuerySolicitacao.addField(campoTexto(QString::fromLatin1(nome), 255));
    QuerySolicitacao.addField(campoAta(kAta, kMascaraAtaRevista));
    for (const char* nome : {"DataParecer", "DataSolicitacao", "DataInicio", "DataFim"})
        QuerySolicitacao.addField(campoData(QString::fromLatin1(nome)));
    // No request yet: Carrega closes the query, sets the real code and opens it again.
    QuerySolicitacao.setParam(kCodigo, 0);
    // The select joins several tables, so an edited row has no single table to go back to. The
    // changes are held and handed to Grava through updateRecord, which decides what goes to which
    // table.
    QuerySolicitacao.setCachedUpdates(true);
    // This memo is filled by hand on each opening and copied back in beforePost, so a change to
    // one side needs the matching change to the other.
    QuerySolicitacao.events().afterOpen = [this](db::DataSet& q) {
        ui->MemoOutrasInformacoes->setPlainText(q.field(kProposta).asString());
    };
    // Completes the row before it is posted: user and time stamps, the memo's text and the scope
    // columns kept by the frame. Grava reads all of them from the row, so whatever is not copied
    // here would be written with its former value.
    QuerySolicitacao.events().beforePost = [this](db::DataSet& q) {
        q.field(QStringLiteral("UsuarioUltimaAtu")).setValue(usuario().CodPessoa.toLongLong());
        q.field(QStringLiteral("DataUltimaAtu")).setValue(db::Clock::instance().now());
        q.field(kProposta).setValue(ui->MemoOutrasInformacoes->toPlainText());
        FrameEscopo->AtualizaCamposEscopo();
    };
    QuerySolicitacao.events().updateRecord = [this](db::DataSet& q, db::UpdateKind tipo) {
        return Grava(q, tipo);
    };
    DSSolicitacao.setDataSet(&QuerySolicitacao);
    DSSolicitacao.setAutoEdit(false);
    QueryVinculo.setSql(QStringLiteral("SELECT * FROM TIPOVINCULOCREDENCIADO"));

    ui->setupUi(PainelDaJanela(*this));
    // Shortcuts to the frames that setupUi has just created. They must be set before any post,
    // since beforePost goes through FrameEscopo.
    FrameEscopo = ui->FrameEscopo;
    FrameAnexo = ui->FrameAnexo;
    ui::bindControls(*this);
    ui::onClick(ui->BotaoPrograma, this, &TFormCorrecaoSolicitacao::BotaoProgramaClick);
    ui::onClick(ui->BotaoVinculo, this, &TFormCorrecaoSolicitacao::BotaoVinculoClick);

    SetIDENTIFICACAO(QStringLiteral("pg0228"));
    SetDataSetAtivo(&QuerySolicitacao);
    // Opened only after setupUi, because afterOpen writes to a memo that has to exist by then.
    QuerySolicitacao.open();
    QueryVinculo.open();
    FrameEscopo->SetDataSet(&QuerySolicitacao);
    FrameAnexo->SetDataBase(Conexao(), usuario().CodPessoa);
    FrameAnexo->SetDataSet(&QuerySolicitacao);
    LocalizaHabilitado = true;
    FormCreate();
    AlteraEstadoForm(EstadoForm::Navegando);
}

TFormCorrecaoSolicitacao::~TFormCorrecaoSolicitacao() = default;

void TFormCorrecaoSolicitacao::FormActivate()
{
    TFormAncestral::FormActivate();
    // The state is worked out again from the dataset, so returning to this window in the middle of
    // a correction keeps the fields enabled instead of falling back to browsing.
    AlteraEstadoForm(emEdicao(&QuerySolicitacao) ? EstadoForm::Edicao : EstadoForm::Navegando);
}

void TFormCorrecaoSolicitacao::AlteraEstadoForm(EstadoForm estado)
{
    // The base goes first, and the toolbar and fields of this window are set on top of what it
    // did.
    TFormAncestral::AlteraEstadoForm(estado);
    // Every state but Navegando counts as writing.
    const bool escrevendo = estado != EstadoForm::Navegando;
    const bool carregada = !QuerySolicitacao.isEmpty();
    // While browsing, altering and cancelling need both a loaded request and the user's right to
    // it. With a request loaded, the right to alter and none to exclude, the first button is on
    // and the second off. Searching needs neither, since it is how a request gets loaded.
    if (escrevendo)
        Estado_dos_Botoes(BotoesBarra::emEdicao());
    else
        Estado_dos_Botoes(BotoesBarra{.alterar = frame::liga(carregada && direitos().alterar),
                                      .excluir = frame::liga(carregada && direitos().excluir),
                                      .localizar = Botao::Liga});
    // The casts give the braced list a single element type; the controls are of different classes
    // and the loop could not deduce one from them.
    for (QWidget* w :
         {static_cast<QWidget*>(ui->BotaoPrograma), static_cast<QWidget*>(ui->BotaoVinculo),
          static_cast<QWidget*>(ui->DBEditAta), static_cast<QWidget*>(ui->DBEditDataAta),
          static_cast<QWidget*>(ui->DBEditInicio), static_cast<QWidget*>(ui->DBEditFim),
          static_cast<QWidget*>(ui->MemoOutrasInformacoes), static_cast<QWidget*>(ui->FrameEscopo),
          static_cast<QWidget*>(ui->FrameAnexo)})
        w->setEnabled(escrevendo);
    // The person and the request date are the request's own.
    ui->EditNome->setEnabled(false);
    ui->DBEditDataSolicitacao->setEnabled(false);
}

void TFormCorrecaoSolicitacao::Localiza()
{
    // Loading another request closes the query, which would drop a correction in progress.
    if (emEdicao(&QuerySolicitacao))
        return;
    // Awaiting the Chamber, and no reviewer has spoken outside a diligence.
    QString interna =
        QStringLiteral(
            "SELECT SC.CodSolCredenciamento, H.DataSolicitacao, "
            "COALESCE(P.NomePessoa, E.NomePessoaExterna) AS NomePessoa, "
            "COALESCE(P.NomeConsulta, E.NomeConsulta, UPPER(E.NomePessoaExterna)) AS NomeConsulta, "
            "SUBSTR(O.NomeOrgao, 30, 75) AS NomeOrgao, SC.CodOrgao, "
            "CASE WHEN SC.CodPessoa IS NOT NULL THEN 'Servidor' ELSE 'Externo' END AS Vinculo "
            "FROM SOLICITACAOCREDENCIAMENTO SC "
            "JOIN HISTORICOSOLCREDENCIAMENTO H ON H.CodSolCredenciamento = SC.CodSolCredenciamento "
            "AND %1 AND H.SitCredenciamento IN (%2, %3, %4) "
            "JOIN ADMINI.ORGAO O ON O.CodOrgao = SC.CodOrgao "
            "LEFT JOIN ADMINI.PESSOA P ON P.CodPessoa = SC.CodPessoa "
            "LEFT JOIN PESSOAEXTERNAENSINO E ON E.CodPessoaExterna = SC.CodExaminadorExterno "
            "WHERE (P.CodPessoa IS NOT NULL OR E.CodPessoaExterna IS NOT NULL) AND NOT EXISTS "
            "(SELECT 1 FROM MANIFESTOPARECERISTACREDENC MPC WHERE MPC.CodSolCredenciamento = "
            "SC.CodSolCredenciamento AND MPC.NrSeqDiligenciaCredenciamento IS NULL)")
            .arg(CondicaoHistoricoAtual(QStringLiteral("H")))
            .arg(int(CredenciamentoSolicitado))
            .arg(int(RecredenciamentoSolicitado))
            .arg(int(AlteracaoSolicitada));
    // Users without total scope find only requests of programs they have the right to. The text is
    // appended with AND, so the inner select has to end inside its WHERE clause, with no ORDER BY
    // after it.
    if (!usuario().EscopoTotal)
        interna += QStringLiteral(" AND ") +
                   frame::existeDireitoNoOrgao(QStringLiteral("O.CodOrgao"),
                                               frame::aplicacaoSql(QStringLiteral("pg0228")));
    // The inner select becomes a derived table X, so that computed columns such as Vinculo and
    // NomePessoa can be filtered and sorted by name like stored ones. A column added to the search
    // must appear in the inner select, in the outer list and among the fields.
    localiza::DefinicaoLocaliza definicao = localiza::DefinicaoPesquisa(
        "Selecione a Solicitação",
        {QStringLiteral("SELECT X.CodSolCredenciamento, X.DataSolicitacao, X.NomePessoa, "
                        "X.NomeConsulta, X.NomeOrgao, X.CodOrgao, X.Vinculo"),
         QStringLiteral("FROM (") + interna + QStringLiteral(") X"),
         QStringLiteral("ORDER BY X.DataSolicitacao, X.NomeConsulta")},
        {Campo("DataSolicitacao", "Data Solicitação")
             .tipo("DATE")
             .largura(90)
             .sql("X.DataSolicitacao")
             .visivel(),
         Campo("CodSolCredenciamento", "Credenciamento")
             .tipo("INTEGER")
             .largura(90)
             .sql("X.CodSolCredenciamento")
             .visivel(),
         Campo("NomePessoa", "Nome").tipo("VARCHAR(75)").largura(220).sql("X.NomePessoa").visivel(),
         localiza::CampoNomeConsulta("Nome", "X.NomeConsulta").atual(),
         Campo("NomeOrgao", "Programa de Pós")
             .tipo("VARCHAR(75)")
             .largura(220)
             .sql("X.NomeOrgao")
             .visivel(),
         Campo("Vinculo", "Vinculo").tipo("VARCHAR(9)").largura(80).sql("X.Vinculo").visivel(),
         Campo("CodOrgao").tipo("INTEGER").largura(10).sql("X.CodOrgao")});
    auto d = localiza::CriaPesquisa(Conexao(), this, "LocalizaCorrecao", definicao);
    qlonglong escolhido = 0;
    // Only the code is taken out of the chosen row. The request is loaded after the search has
    // gone, by Carrega's own query.
    const bool achou = d->Escolhe(
        [&escolhido](db::DataSet& escolha) { escolhido = escolha.field(kCodigo).asInteger(); });
    // The search has this window as its parent, so it is released before the window is closed or
    // loaded below.
    d.reset();
    if (!achou) {
        // Giving up the search closes the window, except with a report preview open, which
        // FormCloseQuery would refuse anyway.
        if (!frame::PreviewAberto(contexto()))
            frame::FechaJanela(*this);
        return;
    }
    Carrega(escolhido);
}

void TFormCorrecaoSolicitacao::Carrega(qlonglong codigo)
{
    // Grava, the attachments and the steps after the save all work on this code, so it changes
    // together with the query's parameter.
    m_codigo = codigo;
    QuerySolicitacao.close();
    QuerySolicitacao.setParam(kCodigo, codigo);
    QuerySolicitacao.open();
    // The state of the request and its history at the time of reading. Grava demands that it still
    // holds before it writes anything, so this must be taken again whenever the row is read again.
    m_versao = VersaoSolicitacao::Le(Conexao(), codigo);
    // What the minutes looked like when read, taken from the open row, so this has to follow the
    // open above.
    m_ataLida = frame::DiplomaLegalLido::De(QuerySolicitacao, kDiplomaLegal, kAta);
    // Forgets the minutes registered by an earlier save: ProcedimentosAposSalvamento takes a
    // filled m_ato for the minutes of the current request.
    m_ato.clear();
    ui->LabelDadosCredenciamento->setText(QStringLiteral("Dados do Credenciamento %1").arg(codigo));
    FrameAnexo->AbreAnexos(codigo, QuerySolicitacao.field(kDataSolicitacao).asDateTime());
    // Filled by hand, here and wherever the bond changes or a change is dropped.
    ui->EditVinculo->setText(
        QuerySolicitacao.field(QStringLiteral("DenominacaoVinculoCredenciado")).asString());
    // The scope frame works within the request's program, so its filter follows the program here
    // and again in BotaoProgramaClick.
    FrameEscopo->CodOrgaoFiltro = QuerySolicitacao.field(kOrgao).asInteger();
    const bool naoDocente = QuerySolicitacao.field(kVinculo).asInteger() == kVinculoNaoDocente;
    FrameEscopo->RestringeEscopos(naoDocente);
    // The combo belongs to the frame and is reached by its object name, hence the test for null.
    // Turned off by itself, it stays off when AlteraEstadoForm enables the whole frame, because Qt
    // does not enable a child that was disabled explicitly. The scope of a kVinculoNaoDocente
    // request is thus locked during the correction too.
    if (auto* combo = FrameEscopo->findChild<QComboBox*>(QStringLiteral("ComboEscopo")))
        combo->setEnabled(!naoDocente);
    AlteraEstadoForm(EstadoForm::Navegando);
}

void TFormCorrecaoSolicitacao::BotaoProgramaClick()
{
    // The program is changed only in a row being edited; outside an edit there is nothing to set
    // the fields on.
    if (!emEdicao(&QuerySolicitacao))
        return;
    auto d = PesquisaPrograma(Conexao(), this, QStringLiteral("pg0228"), usuario().EscopoTotal);
    // Code and name are set together so that the screen agrees with what will be saved. Only the
    // code is among the columns Grava writes; the name is there to be shown. The scope filter
    // moves with them, or the frame would keep working on the former program.
    d->Escolhe([this](db::DataSet& q) {
        QuerySolicitacao.field(kOrgao).setValue(q.field(kOrgao).value());
        QuerySolicitacao.field(QStringLiteral("NomeOrgao"))
            .setValue(q.field(QStringLiteral("NomeOrgao")).value());
        FrameEscopo->CodOrgaoFiltro = q.field(kOrgao).asInteger();
    });
}

void TFormCorrecaoSolicitacao::BotaoVinculoClick()
{
    if (!emEdicao(&QuerySolicitacao))
        return;
    auto d = PesquisaVinculo(Conexao(), this, QuerySolicitacao, false);
    // No search was made for this request, so the bond stays as it is.
    if (!d)
        return;
    // The description goes to the edit alone and the code to the row. The row's own
    // DenominacaoVinculoCredenciado keeps the text read from the database, and Cancelamento relies
    // on that to put the former bond back on screen.
    d->Escolhe([this](db::DataSet& q) {
        const int vinculo = int(q.field(kVinculo).asInteger());
        ui->EditVinculo->setText(
            q.field(QStringLiteral("DenominacaoVinculoCredenciado")).asString());
        QuerySolicitacao.field(kVinculo).setValue(vinculo);
        FrameEscopo->RestringeEscopos(vinculo == kVinculoNaoDocente);
    });
}

// Runs from the cheapest refusal to the question: the fields, the teacher and student rules, the
// scope, the attachments and at last the confirmation, which therefore appears only for data that
// passed everything else. A false return stops the save, with the control and message saying where
// and why when a check filled them.
bool TFormCorrecaoSolicitacao::PassouConsistenciaAntesSalvamento(QWidget*& controle,
                                                                 QString& mensagem)
{
    db::DataSet& q = QuerySolicitacao;
    if (!ConsisteDadosSolicitacao(
            q,
            {ui->EditNome, ui->EditPrograma, ui->DBEditDataSolicitacao, ui->DBEditAta,
             ui->DBEditDataAta, ui->EditVinculo,
             FrameEscopo->findChild<QComboBox*>(QStringLiteral("ComboEscopo")), ui->DBEditInicio,
             ui->DBEditFim},
            true, controle, mensagem))
        return false;
    // ConsisteDocente has already told the person why in its own box, so the control and the
    // message are emptied and the refusal carries no second text.
    if (!ConsisteDocente()) {
        controle = nullptr;
        mensagem.clear();
        return false;
    }
    // The scope is checked first; when it refuses, the attachments are not looked at, so the
    // control and message remain those of the scope.
    if (!FrameEscopo->ConsisteEscopo(controle, mensagem) ||
        !FrameAnexo->ConsisteAnexo(controle, mensagem))
        return false;
    TFormConfirmacaoSolCredenciamento confirmacao(this);
    confirmacao.SetDataSet(q);
    // Anything but OK: nothing is saved and what was typed stays.
    return ui::DialogRunner::instance().run(confirmacao) == QDialog::Accepted;
}

// A servant active over the period, within the last stay as a collaborator
// of the program; a co-advised student had entered by the start. Each
// refusal is its own box.
bool TFormCorrecaoSolicitacao::ConsisteDocente()
{
    db::DataSet& q = QuerySolicitacao;
    const QSqlDatabase base = Conexao();
    // Only the days are compared; a time stored with either date plays no part in the rules below.
    const QDate inicio = q.field(kInicio).asDateTime().date();
    const QDate fim = q.field(kFim).asDateTime().date();
    // An external person has no CodPessoa, so neither the service nor the collaborator rule
    // applies.
    if (!q.field(kPessoa).isNull()) {
        const qlonglong pessoa = q.field(kPessoa).asInteger();
        // Either condition is enough: a servant active through the whole period, or a collaborator
        // active on the first day. The refusal comes only when both fail.
        if (!frame::ServidorAtivoNoPeriodo(base, pessoa, inicio, fim) &&
            !frame::ColaboradorAtivoNaData(base, pessoa, inicio)) {
            ui::msg().information(QStringLiteral(
                "Professor deve ser ativo no periodo selcionado para o credenciamento!"));
            return false;
        }
        // MAX gives one row even when nothing matches, with a null date. That date is then not
        // valid and the rule below is passed over, so a person who was never a collaborator of
        // this program has no exit to respect.
        const QDateTime saida = db::select(base,
                                           QStringLiteral("SELECT MAX(C.DataFim) AS DataFim FROM "
                                                          "COLABORADOR C WHERE C.CodPessoa = :P "
                                                          "AND C.CodOrgao = :O"),
                                           {{QStringLiteral("P"), pessoa},
                                            {QStringLiteral("O"), q.field(kOrgao).value()}})
                                    .dateTime(0, QStringLiteral("DataFim"));
        // The exit day itself is accepted: with the last exit on the 30th, an end on the 30th
        // passes and one on the 31st is refused.
        if (saida.isValid() && fim > saida.date()) {
            ui::msg().information(
                QStringLiteral("A Data Fim deve ser menor que a última data de saída (%1) do "
                               "\ncolaborador neste programa!")
                    .arg(saida.date().toString(QStringLiteral("dd/MM/yyyy"))));
            return false;
        }
    }
    // This rule looks at the scope and not at the person, so it holds for external people as well.
    // The student is identified by code and course sequence together, since the entry belongs to
    // one course.
    if (q.field(QStringLiteral("EscopoCredenciamento")).asInteger() == kEscopoNaoDocente &&
        !AlunoIngressouAte(base, q.field(QStringLiteral("CodPessoaAlunoPG")).value(),
                           q.field(QStringLiteral("NrSeqAlunoCursoPG")).value(), inicio)) {
        ui::msg().information(
            QStringLiteral("Data de Início deve ser maior que o ingresso do aluno"));
        return false;
    }
    return true;
}

// Writes one held change, in an order that matters: the version check before any write, the
// request, the minutes, then the history row, which needs the code the minutes were given, and the
// attachments. Applied tells the dataset that the record has been dealt with here. A failed demand
// or an Abort leaves before the later steps run.
db::UpdateAction TFormCorrecaoSolicitacao::Grava(db::DataSet& q, db::UpdateKind tipo)
{
    const QSqlDatabase base = Conexao();
    // Approved, cancelled or corrected by another desk since it was read:
    // neither rewritten nor cancelled.
    if (tipo == db::UpdateKind::Delete || tipo == db::UpdateKind::Modify)
        m_versao.Exige(base);
    if (tipo == db::UpdateKind::Delete) {
        // A request is never removed here: it is cancelled.
        // Written without the check: rows held first: the request's history
        // row, held and compared as read with the request and every other
        // history row (m_versao.Exige) just above.
        db::execOneRow(
            base,
            QStringLiteral("UPDATE HISTORICOSOLCREDENCIAMENTO SET SitCredenciamento = %1 "
                           "WHERE CodSolCredenciamento = :Codigo AND %2")
                .arg(QString::number(int(Cancelado)), chaveHistorico(base)),
            {{QStringLiteral("Codigo"), q.field(kCodigo).oldValue()},
             {QStringLiteral("Data"), q.field(kDataSolicitacao).oldValue()}});
        return db::UpdateAction::Applied;
    }
    // Past the cancellation only a modified row has anything to write; another kind is reported as
    // applied and left alone.
    if (tipo != db::UpdateKind::Modify)
        return db::UpdateAction::Applied;
    // Held above with every history row, the request is also written only as
    // read, and only in what this correction changed: a value the window
    // could not show stays as stored.
    QList<db::ColumnValue> corrigidas;
    // The two stamp columns are flagged apart from the data: beforePost sets them on every post,
    // so they differ from what was read even when the person changed nothing else. A column that
    // the correction should write has to be in this list, or its new value stays in the window.
    for (const char* coluna : kColunasCorrigidas) {
        const QString nome = QString::fromLatin1(coluna);
        const bool carimbo =
            nome == QLatin1String("DataUltimaAtu") || nome == QLatin1String("UsuarioUltimaAtu");
        corrigidas.append({nome, q.field(nome).value(), carimbo});
    }
    const db::RowWrite pedido =
        q.writeAsRead(QStringLiteral("SOLICITACAOCREDENCIAMENTO"), {kCodigo}, corrigidas);
    db::writeOrHold(base, QStringLiteral("SOLICITACAOCREDENCIAMENTO"), pedido);
    // The minutes kept are dated again or kept only as this window read them.
    m_ataLida.Exige(base, q.field(kAta).asString());
    // Registers the typed number and date as committee minutes of the program and returns the code
    // that the history row will point to. It uses the program in the edited row, so a program
    // changed in this correction is the one that counts.
    const QString ato = frame::RegistraDiplomaLegal(
        base, q.field(QStringLiteral("IdentificacaoDocumento")).asString(), kTipoAtaComissao,
        q.field(kOrgao).asInteger(), q.field(QStringLiteral("DataParecer")).asDateTime().date(),
        false);
    // Without a code the history row would have no minutes to point to. The exception ends the
    // save here, before that row is touched.
    if (ato.isEmpty())
        throw db::Abort();
    // These three outlive the write: ProcedimentosAposSalvamento uses them to read the minutes
    // again and to print, and the date also goes with the attachments below.
    m_ato = ato;
    // Only the day of the request is kept: one made at 14:30 is passed on as that day, without its
    // time.
    m_data = meiaNoite(q.field(kDataSolicitacao).asDateTime().date());
    m_situacao = int(q.field(QStringLiteral("SitCredenciamento")).asInteger());
    // The state stays: the request still awaits the Chamber. The history row
    // read (its request's code is the request's, read above) takes what this
    // correction changed and who made it when, as read; a date typed is a
    // day, one left as shown keeps its time, a text its line ends.
    const auto dia = [&q](const QString& nome) {
        // Builds the value for one date column. A null field goes through as null instead of being
        // turned into a day, so a date that was cleared is written as cleared. The text shown goes
        // along so that an untouched date can be told from a typed one.
        const db::Field f = q.field(nome);
        const QVariant valor = f.isNull() ? f.value() : QVariant(meiaNoite(f.asDateTime().date()));
        return db::ColumnValue{nome, valor, false, f.shown()};
    };
    const db::RowWrite linha = q.writeAsRead(
        QStringLiteral("HISTORICOSOLCREDENCIAMENTO"), {kDataSolicitacao},
        {dia(kInicio),
         dia(kFim),
         {QStringLiteral("AtoLegalComissaoPG"), ato},
         {QStringLiteral("DataUltimaAtu"), db::Clock::nowOn(base), true},
         {QStringLiteral("UsuarioUltimaAtu"), usuario().CodPessoa.toLongLong(), true},
         {kProposta, q.field(kProposta).value(), false, ui::shownText(ui->MemoOutrasInformacoes)}});
    // The date by itself could match rows of other requests made at the same instant, so the
    // request's code is added to the condition. It is the old value, the one the row was read
    // with.
    db::writeOrHold(base, QStringLiteral("HISTORICOSOLCREDENCIAMENTO"), linha,
                    QStringLiteral("CodSolCredenciamento = :Codigo"),
                    {{QStringLiteral("Codigo"), q.field(kCodigo).oldValue()}});
    // Comes last, once the request and history row the attachments belong to have been written.
    FrameAnexo->Salvar(m_codigo, 0, m_data);
    return db::UpdateAction::Applied;
}

void TFormCorrecaoSolicitacao::ProcedimentosAntesTransacao(bool)
{
    // Sending the attachments is kept apart from recording them, which Grava does through Salvar.
    // If the save is undone, DesfazProcedimentosAntesTransacao informs the frame, so the two
    // methods have to stay paired.
    FrameAnexo->EnviaAnexos(m_codigo);
}

void TFormCorrecaoSolicitacao::DesfazProcedimentosAntesTransacao(bool)
{
    FrameAnexo->SalvamentoDesfeito();
}

void TFormCorrecaoSolicitacao::Cancelamento()
{
    TFormAncestral::Cancelamento();
    // The dataset may still be in edit after the base has run; then nothing is restored and what
    // was typed stays.
    if (!emEdicao(&QuerySolicitacao)) {
        FrameAnexo->CancelaAnexos();
        // The memo and the bond's description are filled by hand, so leaving the edit does not
        // bring their former text back; both are copied again from the row.
        ui->MemoOutrasInformacoes->setPlainText(QuerySolicitacao.field(kProposta).asString());
        ui->EditVinculo->setText(
            QuerySolicitacao.field(QStringLiteral("DenominacaoVinculoCredenciado")).asString());
        AlteraEstadoForm(EstadoForm::Navegando);
    }
}

void TFormCorrecaoSolicitacao::ProcedimentosAposSalvamento(bool)
{
    // The counterpart of SalvamentoDesfeito: the frame is told that the attachments it sent are
    // now part of a finished save.
    FrameAnexo->SalvamentoConcluido();
    // What the save left stored (a value it did not write, the minutes it
    // registered) is what the next correction compares.
    QuerySolicitacao.refresh();
    // The save itself changed the rows that the version covers. Kept as it was, the old version
    // would make the next correction look as if another desk had stepped in.
    m_versao = VersaoSolicitacao::Le(Conexao(), m_codigo);
    // A cancellation returns from Grava before any minutes are registered; with m_ato still empty,
    // the reading made by Carrega is kept.
    if (!m_ato.isEmpty())
        m_ataLida = frame::DiplomaLegalLido::Le(Conexao(), m_ato);
    // The program comes from the refreshed row, while the state and the date are those Grava kept
    // while writing.
    ImprimeSolicitacaoGravada(Conexao(), QuerySolicitacao.field(kOrgao).asInteger(), m_codigo,
                              m_situacao, m_data);
}

bool TFormCorrecaoSolicitacao::FormCloseQuery()
{
    // Tested before the base's own closing check, so with a preview open the person gets just this
    // message and the window stays.
    if (frame::PreviewAberto(contexto())) {
        ui::msg().information(
            QStringLiteral("Feche o relatório antes de fechar a janela de parâmetros!"));
        return false;
    }
    return TFormAncestral::FormCloseQuery();
}

} // namespace credenciamento
