/*
 * Files a request that alters or ends a credentialing in force. A choice from the list reaches
 * Escolhido, which opens an insert on QueryAlteracao and has CarregaQueryAtu fill it from the
 * origin; the person then edits that row through the bound controls. The save hooks check the row,
 * send the documents, and reserve the new code, and GravaAlteracao finally writes everything from
 * the updateRecord event. The steps share the inherited m_origem, m_codigo and m_data, so each
 * relies on the earlier ones having set them.
 */
#include "credenciamento/formalteracredencaprovado.h"

#include "credenciamento/campos.h"
#include "credenciamento/frameanexocredenciamento.h"
#include "credenciamento/frameescopocredenciamento.h"
#include "credenciamento/listasparecer.h"
#include "credenciamento/regrascredenciamento.h"
#include "credenciamento/situacao.h"
#include "frame/diversasutils.h"
#include "platform/db/clock.h"
#include "platform/db/sql.h"
#include "platform/ui/binding.h"
#include "platform/ui/messages.h"
#include "ui_formalteracredencaprovado.h"

namespace credenciamento {

namespace {

// The bond that the teaching scope requires in PassouConsistenciaAntesSalvamento.
constexpr int kVinculoColaborador = 4;

// What the origin gives the new request: its own columns, the scope's
// display names and its current history row's period, text and minutes.
const QStringList& colunasCopiadas()
{
    // Each name must exist both in the select of CarregaQueryAtu and in QueryAlteracao, because
    // the copy loop looks it up in both. The request date, the code and the link to the origin are
    // left out on purpose: they belong to the new request and are set elsewhere.
    static const QStringList c = {QStringLiteral("CodPessoa"),
                                  QStringLiteral("CodExaminadorExterno"),
                                  QStringLiteral("CodGrupoNivelCredenciado"),
                                  QStringLiteral("CodOrgao"),
                                  kVinculo,
                                  kEscopo,
                                  QStringLiteral("CodCurso"),
                                  QStringLiteral("CodPessoaAlunoPG"),
                                  QStringLiteral("NrSeqAlunoCursoPG"),
                                  QStringLiteral("CodAtividadeEnsino"),
                                  QStringLiteral("NrSeqColaborador"),
                                  QStringLiteral("NomeAluno"),
                                  QStringLiteral("NomeAtividadeEnsino"),
                                  QStringLiteral("NomeCurso"),
                                  QStringLiteral("DenominacaoGrupoNivelCredencia"),
                                  QStringLiteral("Escopo"),
                                  kNomeVinculo,
                                  kProposta,
                                  QStringLiteral("AtoLegalComissaoPG"),
                                  kInicio,
                                  kFim,
                                  kAta,
                                  kDataAta};
    return c;
}

} // namespace

// The dataset gets its select, fields and events before it is opened, and the controls exist
// before they are bound and given to the frames. Keep that order when adding a field or control.
TFormAlteraCredencAprovado::TFormAlteraCredencAprovado(const frame::Contexto& contexto,
                                                       QWidget* parent)
    : TFormCredenciamentoVigente(contexto, parent),
      ui(std::make_unique<Ui::TFormAlteraCredencAprovado>()), QueryAlteracao(Conexao())
{
    setObjectName(QStringLiteral("FormAlteraCredencAprovado"));
    setWindowTitle(
        QStringLiteral("Solicitação de Alteração de Credenciamento Aprovado/Descredenciamento"));
    // The member is also a child of the window. Members are destroyed before the QObject base, so
    // it leaves the child list by itself and is not deleted a second time.
    DSAlteracao.setParent(this);
    DSAlteracao.setObjectName(QStringLiteral("DSAlteracao"));

    // A template of the new request with its history row: the save writes
    // both with its own statements. Display columns are wide: the scope
    // frame composes them.
    QueryAlteracao.setSql(QStringLiteral(
        "SELECT S.CodSolCredenciamento, S.CodPessoa, S.CodExaminadorExterno, S.NrSeqColaborador, "
        "S.CodOrgao, S.CodTipoVinculoCredenciado, S.EscopoCredenciamento, S.CodAtividadeEnsino, "
        "S.CodCurso, S.CodGrupoNivelCredenciado, S.CodPessoaAlunoPG, S.NrSeqAlunoCursoPG, "
        "S.SolCredenciamentoOrigem, S.DataUltimaAtu, S.UsuarioUltimaAtu, "
        "CAST(NULL AS VARCHAR(255)) AS DenominacaoVinculoCredenciado, "
        "CAST(NULL AS VARCHAR(255)) AS DenominacaoGrupoNivelCredencia, "
        "CAST(NULL AS VARCHAR(255)) AS NomeCurso, "
        "CAST(NULL AS VARCHAR(255)) AS NomeAtividadeEnsino, "
        "CAST(NULL AS VARCHAR(255)) AS NomeAluno, CAST(NULL AS VARCHAR(255)) AS Escopo, "
        "H.DataSolicitacao, H.DataInicio, H.DataFim, H.PropostaAtuacao, H.AtoLegalComissaoPG, "
        "D.IdentificacaoDocumento, D.DataEmissao "
        "FROM SOLICITACAOCREDENCIAMENTO S "
        "JOIN HISTORICOSOLCREDENCIAMENTO H ON H.CodSolCredenciamento = S.CodSolCredenciamento "
        "LEFT JOIN ADMINI.DIPLOMALEGAL D ON D.DiplomaLegal = H.AtoLegalComissaoPG "
        "WHERE 1 = 0"));
    // These six match the CAST columns of the select, with the same width of 255; a display column
    // added there needs its name here as well.
    for (const char* nome : {"DenominacaoVinculoCredenciado", "DenominacaoGrupoNivelCredencia",
                             "NomeCurso", "NomeAtividadeEnsino", "NomeAluno", "Escopo"})
        QueryAlteracao.addField(campoTexto(QString::fromLatin1(nome), 255));
    QueryAlteracao.addField(campoAta(kAta, kMascaraAtaRevista));
    for (const QString& nome : {kDataAta, kDataSolicitacao, kInicio, kFim})
        QueryAlteracao.addField(campoData(nome));
    // The edited row is held in memory and reaches the database through the updateRecord event
    // below.
    QueryAlteracao.setCachedUpdates(true);
    // The new request is dated today at midnight, so one opened at 15:20 still carries 00:00.
    // PassouConsistenciaAntesSalvamento later takes m_data from this field.
    QueryAlteracao.events().afterInsert = [](db::DataSet& q) {
        q.field(kDataSolicitacao).setValue(meiaNoite(db::Clock::instance().today()));
    };
    // Gives the write to GravaAlteracao, whose result tells the dataset that the row has been
    // dealt with.
    QueryAlteracao.events().updateRecord = [this](db::DataSet&, db::UpdateKind tipo) {
        return GravaAlteracao(tipo);
    };
    DSAlteracao.setDataSet(&QueryAlteracao);
    DSAlteracao.setAutoEdit(false);

    ui->setupUi(PainelDaJanela(*this));
    FrameEscopo = ui->FrameEscopo;
    ui::bindControls(*this);
    ui::onClick(ui->BotaoVinculo, this, &TFormAlteraCredencAprovado::BotaoVinculoClick);
    // The button changes no data. A decredentialing is the same alteration request with an earlier
    // end date, so the person is only told which field to edit.
    connect(ui->BtnParaDescredenciar, &QPushButton::clicked, this, ui::reporting([] {
                ui::msg().information(QStringLiteral("Para descredenciar altere a Data de Fim!"));
            }));

    SetIDENTIFICACAO(QStringLiteral("pg0229"));
    SetDataSetAtivo(&QueryAlteracao);
    // The condition 1 = 0 makes this open return no row; it only supplies the columns that the
    // later insert fills.
    QueryAlteracao.open();
    LigaEscolha(PainelDe(*ui), ui->FrameAnexo, &QueryAlteracao);
    FrameEscopo->SetDataSet(&QueryAlteracao);
    // No bond is chosen yet, so the scopes start unrestricted. CarregaQueryAtu and
    // BotaoVinculoClick set the restriction once a bond is known.
    FrameEscopo->RestringeEscoposNovaSolicitacao(false);
    FormCreate();
    AlteraEstadoForm(EstadoForm::Navegando);
}

TFormAlteraCredencAprovado::~TFormAlteraCredencAprovado() = default;

// One flag drives the editable controls: a state other than browsing counts as writing. The base
// runs first, so the settings made here are the last applied to the listed controls.
void TFormAlteraCredencAprovado::AlteraEstadoForm(EstadoForm estado)
{
    TFormAncestral::AlteraEstadoForm(estado);
    const bool escrevendo = estado != EstadoForm::Navegando;
    BarraDaEscolha(escrevendo);
    for (QWidget* w :
         {static_cast<QWidget*>(ui->DBEditInicio), static_cast<QWidget*>(ui->DBEditFim),
          static_cast<QWidget*>(ui->DBMemoOutrasInformacoes), static_cast<QWidget*>(ui->DBEditAta),
          static_cast<QWidget*>(ui->DBEditDataAta), static_cast<QWidget*>(ui->BotaoVinculo),
          static_cast<QWidget*>(ui->FrameEscopo), static_cast<QWidget*>(ui->FrameAnexo),
          static_cast<QWidget*>(ui->BtnParaDescredenciar)})
        w->setEnabled(escrevendo);
    // The program and the request date are the credentialing's and today.
    ui->DBEditDataSolicitacao->setEnabled(false);
}

// Only opens the choice. The insert is started later by Escolhido, when there is an origin to
// copy; calling the base here would open a row with no origin.
void TFormAlteraCredencAprovado::Inclusao()
{
    Localiza();
}

QString TFormAlteraCredencAprovado::AplicacaoDaLista() const
{
    // The alteration is filed under the renewal's rights.
    return QStringLiteral("pg0087");
}

// Not while a request derived from it waits for the Chamber or is in
// diligence; an external person's credentialing only while none derives
// from it.
QString TFormAlteraCredencAprovado::CondicaoDaLista() const
{
    // SC is the alias of the list's own query, into which this condition is placed. HC is kept to
    // the current history row of each derived request, and a request pointing at itself does not
    // count. For example, a person's credentialing whose derived request is already decided stays
    // in the list, while an external person's with the same derived request leaves it.
    return QStringLiteral(
               "NOT EXISTS (SELECT 1 FROM SOLICITACAOCREDENCIAMENTO SCC JOIN "
               "HISTORICOSOLCREDENCIAMENTO HC ON HC.CodSolCredenciamento = "
               "SCC.CodSolCredenciamento AND %1 WHERE SCC.SolCredenciamentoOrigem = "
               "SC.CodSolCredenciamento AND SCC.CodSolCredenciamento <> SC.CodSolCredenciamento "
               "AND (SC.CodPessoa IS NULL OR HC.SitCredenciamento IN (%2, %3, %4, %5, %6)))")
        .arg(CondicaoHistoricoAtual(QStringLiteral("HC")))
        .arg(int(CredenciamentoSolicitado))
        .arg(int(CredenciamentoEmDiligencia))
        .arg(int(RecredenciamentoSolicitado))
        .arg(int(RecredenciamentoEmDiligencia))
        .arg(int(AlteracaoSolicitada));
}

// The same situation that GravaAlteracao gives the history row; the two must change together.
int TFormAlteraCredencAprovado::SituacaoGravada() const
{
    return AlteracaoSolicitada;
}

// Relies on m_orgao and m_origem already describing the chosen credentialing; the row passed in is
// not read here.
void TFormAlteraCredencAprovado::Escolhido(db::DataSet&)
{
    FrameEscopo->CodOrgaoFiltro = m_orgao;
    // The ancestor is called by name because this class's own Inclusao would open the list again.
    // It must come before CarregaQueryAtu, which writes into the inserted row, and the controls
    // are enabled only once that row is filled.
    TFormAncestral::Inclusao();
    CarregaQueryAtu(m_origem);
    AlteraEstadoForm(EstadoForm::Inclusao);
}

// Reads the origin through a separate query and copies it column by column into the row being
// inserted. QueryAlteracao must already be in insert state.
void TFormAlteraCredencAprovado::CarregaQueryAtu(qlonglong origem)
{
    // The origin's current row: the latest state of what was granted, its
    // minutes held as read.
    db::QueryDataSet linha(
        Conexao(),
        QStringLiteral(
            "SELECT S.CodPessoa, S.CodExaminadorExterno, S.CodGrupoNivelCredenciado, S.CodOrgao, "
            "S.CodTipoVinculoCredenciado, S.EscopoCredenciamento, S.CodCurso, "
            "S.CodPessoaAlunoPG, S.NrSeqAlunoCursoPG, S.CodAtividadeEnsino, S.NrSeqColaborador, "
            "PAE.NomePessoa || ' - ' || COALESCE(NAE.NomeNivelCursoPG, '') AS NomeAluno, "
            "AEE.NomeAtividadeEnsino, CE.NomeCurso, GE.DenominacaoGrupoNivelCredencia, "
            "%1 AS Escopo, V.DenominacaoVinculoCredenciado, H.PropostaAtuacao, "
            "H.AtoLegalComissaoPG, H.DataInicio, H.DataFim, D.DiplomaLegal, "
            "D.IdentificacaoDocumento, D.AssuntoDiplomaLegal, D.DataEmissao, H.DataSolicitacao "
            "FROM SOLICITACAOCREDENCIAMENTO S "
            "JOIN HISTORICOSOLCREDENCIAMENTO H ON H.CodSolCredenciamento = "
            "S.CodSolCredenciamento AND %2 "
            "LEFT JOIN TIPOVINCULOCREDENCIADO V ON V.CodTipoVinculoCredenciado = "
            "S.CodTipoVinculoCredenciado "
            "LEFT JOIN ADMINI.DIPLOMALEGAL D ON D.DiplomaLegal = H.AtoLegalComissaoPG %3"
            "WHERE S.CodSolCredenciamento = :Origem")
            .arg(SqlEscopoTexto(QStringLiteral("S")), CondicaoHistoricoAtual(QStringLiteral("H")),
                 JuncoesEscopo(QStringLiteral("S"), QStringLiteral("EscopoCredenciamento"))));
    linha.setParam(QStringLiteral("Origem"), origem);
    linha.open();
    // Taken before the test for an empty result, so the minutes of an earlier choice are replaced
    // even when the origin is not found. GravaAlteracao compares against this copy.
    m_ataLida = frame::DiplomaLegalLido::De(linha, QStringLiteral("DiplomaLegal"), kAta);
    if (linha.isEmpty())
        return;
    db::DataSet& q = QueryAlteracao;
    // The origin's code holds the key's place only during editing;
    // ProcedimentosAntesPostDatasetAtivo replaces it with the reserved code before the row is
    // posted.
    q.field(kCodigo).setValue(origem);
    for (const QString& coluna : colunasCopiadas()) {
        const QVariant valor = linha.field(coluna).value();
        // Null columns are skipped, so those fields stay as the insert left them.
        if (valor.isValid() && !valor.isNull())
            q.field(coluna).setValue(valor);
    }
    // Read back from the field and not from linha, so the text kept is the one the row being
    // edited really holds.
    m_ataCarregada = q.field(kAta).asString();
    ui->EditVinculoPrograma->setText(q.field(kNomeVinculo).asString());
    // The non-teaching bond limits the scopes offered, so the restriction must follow the bond
    // just copied. BotaoVinculoClick applies the same rule when the bond changes.
    FrameEscopo->RestringeEscoposNovaSolicitacao(q.field(kVinculo).asInteger() ==
                                                 kVinculoNaoDocente);
    // Uses the date of the origin's history row as stored, time of day included. The new request's
    // date would not find the origin's documents.
    FrameAnexo->AbreAnexos(origem, linha.field(kDataSolicitacao).asDateTime());
}

// Adds this window's own remains to what the base clears, so the minutes of a dropped choice are
// not compared in a later save.
void TFormAlteraCredencAprovado::LimpaEscolha()
{
    TFormCredenciamentoVigente::LimpaEscolha();
    m_ataLida = {};
    ui->EditVinculoPrograma->clear();
}

void TFormAlteraCredencAprovado::BotaoVinculoClick()
{
    // Outside an insert or edit there is no row to receive the bond.
    if (!emEdicao(&QueryAlteracao))
        return;
    auto d = PesquisaVinculo(Conexao(), this, QueryAlteracao, false);
    if (!d)
        return;
    // The code in the row, the name on screen and the scope restriction change together. Leaving
    // one out would let the scopes offered disagree with the bond to be saved.
    d->Escolhe([this](db::DataSet& q) {
        const int vinculo = int(q.field(kVinculo).asInteger());
        ui->EditVinculoPrograma->setText(q.field(kNomeVinculo).asString());
        QueryAlteracao.field(kVinculo).setValue(vinculo);
        FrameEscopo->RestringeEscoposNovaSolicitacao(vinculo == kVinculoNaoDocente);
    });
}

// Stops at the first failure, leaving in controle the control concerned and in mensagem the text.
// The period and minutes are checked first because later checks use the start date. Success also
// sets m_data, so this is more than a test.
bool TFormAlteraCredencAprovado::PassouConsistenciaAntesSalvamento(QWidget*& controle,
                                                                   QString& mensagem)
{
    db::DataSet& q = QueryAlteracao;
    const auto recusa = [&](QWidget* w, const QString& texto) {
        controle = w;
        mensagem = texto;
        return false;
    };
    if (!ConsistePeriodoEAta(q,
                             {ui->DBEditInicio, ui->DBEditFim, ui->DBEditAta, ui->DBEditDataAta,
                              ui->DBMemoOutrasInformacoes},
                             controle, mensagem))
        return false;
    // Taken as a day, so a time of day in the field has no influence on the comparisons below.
    const QDate inicio = q.field(kInicio).asDateTime().date();
    if (inicio < m_inicio)
        return recusa(ui->DBEditInicio,
                      QStringLiteral("Data de Início do novo credenciamento deve ser maior que o "
                                     "antigo! Verifique."));
    const int escopo = int(q.field(kEscopo).asInteger());
    // The pairing is checked in one direction only: the teaching scope demands bond 4, but bond 4
    // may go with other scopes.
    if (escopo == kEscopoEnsino && q.field(kVinculo).asInteger() != kVinculoColaborador)
        return recusa(
            ui->EditVinculoPrograma,
            QStringLiteral("Se Escopo é Ensino, Vínculo com o Programa deve ser Colaborador!"));
    // A scope changed here names its object before it is filed.
    if (!FrameEscopo->ConsisteEscopo(controle, mensagem))
        return false;
    // Only the non-teaching scope depends on a student, who is identified by person and course
    // sequence together; the start date is checked against that student's entry.
    if (escopo == kEscopoNaoDocente &&
        !AlunoIngressouAte(Conexao(), q.field(QStringLiteral("CodPessoaAlunoPG")).value(),
                           q.field(QStringLiteral("NrSeqAlunoCursoPG")).value(), inicio)) {
        ui::msg().information(
            QStringLiteral("Data de Início deve ser maior que o ingresso do aluno"));
        // The text has just been shown, so the refusal goes back with no control and no message.
        return recusa(nullptr, QString());
    }
    if (!FrameAnexo->ConsisteAnexo(controle, mensagem))
        return false;
    // Set only after the checks above pass. GravaAlteracao files the documents under this date, so
    // it must be the same day, at midnight, as the request date of the row.
    m_data = meiaNoite(q.field(kDataSolicitacao).asDateTime().date());
    return true;
}

// The origin's code is used because the new request's code is reserved only in
// ProcedimentosAntesPostDatasetAtivo.
void TFormAlteraCredencAprovado::ProcedimentosAntesTransacao(bool)
{
    FrameAnexo->EnviaAnexos(m_origem);
}

void TFormAlteraCredencAprovado::ProcedimentosAntesPostDatasetAtivo(bool inclusao)
{
    if (!inclusao)
        return;
    // The origin is verified before a code is reserved, so that no number is taken for an origin
    // that no longer matches what was read.
    ExigeOrigem();
    ReservaCodigo();
    db::DataSet& q = QueryAlteracao;
    q.field(kCodigo).setValue(m_codigo);
    // This link is what CondicaoDaLista searches for: once the request is saved, its origin stays
    // out of the list while the alteration is pending.
    q.field(QStringLiteral("SolCredenciamentoOrigem")).setValue(m_origem);
    q.field(QStringLiteral("UsuarioUltimaAtu")).setValue(usuario().CodPessoa.toLongLong());
    q.field(QStringLiteral("DataUltimaAtu")).setValue(db::Clock::nowOn(Conexao()));
    // Runs after the person's last edit and before the post, so that the row carries the scope
    // frame's final choices when it is written.
    FrameEscopo->AtualizaCamposEscopo();
}

// Checks the minutes first, then writes the request, its history row and its documents, in that
// order because the later rows carry the code of the request. An exception in any step leaves
// before Applied is returned.
db::UpdateAction TFormAlteraCredencAprovado::GravaAlteracao(db::UpdateKind tipo)
{
    // Only an insert files anything; other kinds are reported as applied without touching the
    // database.
    if (tipo != db::UpdateKind::Insert)
        return db::UpdateAction::Applied;
    // Minutes read with the origin and kept: still as this window read them.
    m_ataLida.Exige(Conexao(), QueryAlteracao.field(kAta).asString());
    // Written without the check: rows this save inserted: the request, its
    // history row and its attachments, from the origin held and compared as
    // read (ExigeOrigem) before this write. The one row read that may be
    // written, the instrument of the minutes, is given their date and, as
    // its subject, their identification by RegistraDiplomaLegal, each only
    // where it differs and only while as its search read it, minutes kept
    // as read held and compared just above.
    InsereSolicitacao(Conexao(), QueryAlteracao);
    // The situation is passed apart from the dataset because QueryAlteracao has no column for it.
    GravaHistorico(QueryAlteracao, AlteracaoSolicitada);
    // Takes both codes: the origin, whose documents are carried over, and the new request, which
    // receives them under m_data.
    FrameAnexo->SalvarAlteracao(m_origem, m_codigo, m_data, 0);
    return db::UpdateAction::Applied;
}

} // namespace credenciamento
