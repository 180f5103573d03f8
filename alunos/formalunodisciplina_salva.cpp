// The record steps of the special, post-doctoral and sandwich windows by tab:
// insert, edit, save, cancel and delete, with the person's and the enrolment
// row's checks.
#include "alunos/abahistoricodisciplina.h"
#include "alunos/abaorientacaodisciplina.h"
#include "alunos/campos.h"
#include "alunos/comum.h"
#include "alunos/formalunodisciplina.h"
#include "alunos/pessoaaluno.h"
#include "cursos/colunasgrade.h"
#include "frame/clausuladireitos.h"
#include "frame/controles.h"
#include "frame/dados.h"
#include "frame/verificaerro.h"
#include "pessoas/framecontatosalternativos.h"
#include "pessoas/framenacionalidade.h"
#include "pessoas/framenecessidades.h"
#include "pessoas/registropessoa.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/db/transaction.h"
#include "platform/db/updatesql.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messages.h"
#include "platform/util/acertatexto.h"
#include "platform/util/dateutils.h"
#include "platform/util/validationerror.h"
#include "ui_formalunodisciplina.h"

#include <QTabWidget>
#include <exception>
#include <utility>

namespace alunos {

namespace {

const QString kTipoVinculo = QStringLiteral("CodTipoVinculo");

} // namespace

// Prepares the enrolment rows without opening them: the query by kind, the columns that may be
// written, the key generators and the events. AbreRegistros later supplies the person and opens
// it.
void TFormAlunoDisciplina::montaDisciplina()
{
    db::QueryDataSet& q = QueryDisciplina;
    // The joins are left joins so that a row with no project, period or origin still shows. Their
    // columns (NomeOrgao, InicioPeriodo, CodPrograma, TituloProjeto and the like) are for display
    // and for the pickers; they aren't in the list of columns written below.
    QString sql = QStringLiteral(
        "select AD.*, O.NomeOrgao, CAST(PL.AnoPeriodo AS VARCHAR(4)) || '/' || "
        "CAST(PL.OrdemPeriodo AS VARCHAR(4)) as InicioPeriodo, PPG.CodPrograma, "
        "PP.TituloProjeto, OO.NomeOrgao as OrgaoOrigem, N.NomeNivelCursoPG, "
        "EX.NomePessoaExterna as NomeExaminador "
        "from ALUNODISCIPLINAPG AD "
        "left join ADMINI.ORGAO O on O.CodOrgao = AD.CodOrgao "
        "left join PERIODOLETIVO PL on PL.CodPeriodoLetivo = AD.PeriodoLetivoInicio "
        "left join PROGRAMAPG PPG on PPG.CodOrgao = AD.CodOrgao "
        "left join PROJETOPESQUISA PP on PP.CodProjeto = AD.CodProjeto "
        "left join ADMINI.ORGAO OO on OO.CodOrgao = AD.InstituicaoOrigem "
        "left join NIVELCURSOPG N on N.CodNivelCursoPG = AD.CodNivelCursoPGOrigem "
        "left join PESSOAEXTERNAENSINO EX on EX.CodPessoaExterna = AD.OrientadorOrigem "
        "where AD.CodPessoa = :CodPessoa");
    // The special window lists every kind, in the units the user manages.
    if (m_tipo != TipoAlunoDisciplina::Especial)
        sql += QStringLiteral(" and AD.CodTipoVinculo = '%1'").arg(CodTipoVinculo(m_tipo));
    else if (!usuario().EscopoTotal)
        sql += QStringLiteral(" and ") +
               frame::existeDireitoNoOrgao(QStringLiteral("AD.CodOrgao"),
                                           frame::aplicacaoSql(QStringLiteral("pg0002")),
                                           QStringLiteral("D"));
    // The ordering is added last because the kind's or the rights' condition above must still fall
    // inside the WHERE.
    q.setSql(sql + QStringLiteral(" order by AD.DataInicio, AD.NrSeqAlunoDisciplinaPG"));
    // A post keeps the row in memory until db::saveUpdates writes it. This is what lets
    // SalvaPessoa post the person and the row and send both in one save.
    q.setCachedUpdates(true);
    // A field outside this list is not written to the table, even when a picker fills it in the
    // row. A new stored column has to be added here as well as shown on the screen.
    QStringList colunas{QStringLiteral("NrSemestres"),
                        kInicio,
                        kFim,
                        QStringLiteral("PeriodoLetivoInicio"),
                        kTipoVinculo,
                        QStringLiteral("UsuarioUltimaAtu"),
                        QStringLiteral("DataUltimaAtu"),
                        QStringLiteral("CodOrgao")};
    // The special window lists rows of the other kinds too. As it leaves these columns out,
    // changing a post-doctoral or sandwich row there doesn't write its project or origin.
    if (m_tipo != TipoAlunoDisciplina::Especial)
        colunas << QStringLiteral("CodProjeto");
    if (m_tipo == TipoAlunoDisciplina::Sanduiche)
        colunas << QStringLiteral("CodNivelCursoPGOrigem") << QStringLiteral("OrientadorOrigem")
                << QStringLiteral("InstituicaoOrigem");
    q.setUpdateObject(db::UpdateSql::forTable(db::Dialect::of(Conexao()),
                                              QStringLiteral("ALUNODISCIPLINAPG"),
                                              {kCodPessoa, kNrSeqDisciplina}, colunas));
    q.setKeyFields(QStringLiteral("CodPessoa;NrSeqAlunoDisciplinaPG"));
    // A new person's key is known only once its insert is applied.
    q.addKeyGenerator({.field = kCodPessoa, .compute = [this](const QSqlDatabase&, db::DataSet&) {
                           return QueryPessoa.field(kCodPessoa).value();
                       }});
    // The sequence number is counted within the person, so CodPessoa has to be known first; for a
    // new person it comes from the generator above.
    q.addKeyGenerator({.field = kNrSeqDisciplina,
                       .table = QStringLiteral("ALUNODISCIPLINAPG"),
                       .scopeFields = {kCodPessoa}});
    declaraData(q, kInicio, "Data de Início");
    declaraData(q, kFim, "Data de Fim");
    q.events().newRecord = [this](db::DataSet& d) {
        // A new person's key comes from its own insert (the generator).
        if (m_codPessoa > 0)
            d.field(kCodPessoa).setValue(m_codPessoa);
        // The kind is the window's on insert only: a row of another kind
        // changed in the special window keeps its own.
        d.field(kTipoVinculo).setValue(CodTipoVinculo(m_tipo));
    };
    q.events().beforePost = [this](db::DataSet& d) { BeforePostQueryDisciplina(d); };
    // Code 0 stands for no saved person throughout this window, so the rows start out belonging to
    // nobody.
    q.setParam(kCodPessoa, 0);
}

// Reads again the rows of m_codPessoa, so that field must be set before the call. With 0 it leaves
// an open dataset for no saved person, to which NovaPessoa appends the first row. The cursor's
// place is lost; callers that need the same row locate it afterwards.
void TFormAlunoDisciplina::AbreRegistros()
{
    db::QueryDataSet& q = QueryDisciplina;
    // A row being typed is left as it is: reopening would throw the typing away.
    if (emEdicao(&q))
        return;
    // Changes posted but not applied are dropped, so that what is shown next is what the database
    // holds.
    if (q.updatesPending())
        q.cancelUpdates();
    q.close();
    q.setParam(kCodPessoa, m_codPessoa);
    q.open();
    cursos::MostraColunas(ui->DBGridRegistros, {{"DataInicio", "Data de Inicio"}});
}

// Runs at each post of a row, whichever path led to it. An exception here stops the post, so the
// row stays in edit and the stamps below aren't set.
void TFormAlunoDisciplina::BeforePostQueryDisciplina(db::DataSet& q)
{
    const QDate inicio = q.field(kInicio).asDate();
    const QDate fim = q.field(kFim).asDate();
    // A missing end passes, and so does an end on the same day: start 10 March and end 10 March is
    // accepted, end 9 March is refused.
    if (fim.isValid() && inicio.isValid() && fim < inicio)
        throw util::ValidationError(u8("Data de fim não pode ser menor que Data de Início"),
                                    util::ValidationError::Severity::Warning);
    q.field(QStringLiteral("NrSemestres")).setValue(0);
    // The user and time are set at the post, so an inserted and a changed row both carry the last
    // person who typed them. The time is asked through the connection and not from the local
    // clock.
    q.field(QStringLiteral("UsuarioUltimaAtu")).setValue(usuario().CodPessoa.toLongLong());
    q.field(QStringLiteral("DataUltimaAtu")).setValue(db::Clock::nowOn(Conexao()));
}

// Besides answering, this brings the text still in the focused box into the row. The pickers call
// it before reading any field; EscolhePeriodo depends on that for the start date.
bool TFormAlunoDisciplina::registroEmEdicao()
{
    if (!emEdicao(&QueryDisciplina))
        return false;
    // The dates typed just before the click count.
    ConfirmaEdicaoCorrente();
    return true;
}

// Chooses what "insert" means by the tab in view. On the identification tab it starts from the
// person search, on "Registros" it adds a row for the person shown, and on the supervision and
// history tabs it first lets the tab prepare itself.
void TFormAlunoDisciplina::Inclusao()
{
    // The opener's "Novo" comes here too: the rights are asked first.
    if (!direitos().novo) {
        informa(u8("Operação não permitida para usuário!"));
        return;
    }
    QWidget* aba = abaAtual();
    if (aba == ui->TabSheetIdent) {
        SetDataSetAtivo(&QueryPessoa);
        pessoas::TFormInclusaoPessoa busca(this, Conexao(), this);
        busca.setObjectName(QStringLiteral("FormInclusaoPessoa"));
        busca.setWindowTitle(QStringLiteral("Consulta Avançada de Pessoa"));
        ui::DialogRunner::instance().run(busca);
        // The search may end without loading anybody; the branches below ask about or append to
        // this dataset, which must be open for it.
        if (!QueryPessoa.isActive())
            QueryPessoa.open();
        // 1 is a person found, 0 a person to be created from what was typed in the search, and
        // anything else an abandoned search. In the last case a window with no person closes,
        // while one already showing a person stays as it was.
        switch (busca.ResultadoConsulta) {
        case 1:
            // The search loaded the chosen person here: a new row for it.
            MostraPagina(ui->TabSheetIngresso);
            NovoRegistro();
            break;
        case 0:
            NovaPessoa(busca);
            break;
        default:
            if (QueryPessoa.isEmpty())
                close();
        }
        return;
    }
    if (naAbaContatos()) {
        TFormAncestral::Inclusao();
        return;
    }
    if (aba == ui->TabSheetNecessidades) {
        // The frame's own buttons add the rows.
        m_estadoNecessidades = EstadoForm::Inclusao;
        AlteraEstadoForm(EstadoForm::Inclusao);
        return;
    }
    // A new person gets the first row from NovaPessoa, so here the person must already be saved (a
    // code above 0).
    if (aba == ui->TabSheetIngresso) {
        if (m_codPessoa > 0)
            NovoRegistro();
        return;
    }
    if (TAbaMatriculaDisciplina* tab = abaMatricula()) {
        const bool pronta =
            tab == m_historico ? m_historico->PreparaNovo() : m_orientacao->PreparaNovo();
        if (pronta)
            TFormAncestral::Inclusao();
    }
}

// The enrolment rows are made the active dataset before the inherited insert, which would
// otherwise work on the one left active by another tab. The focus goes last, once the row is open
// for typing.
void TFormAlunoDisciplina::NovoRegistro()
{
    SetDataSetAtivo(&QueryDisciplina);
    TFormAncestral::Inclusao();
    frame::FocaControle(this, ui->DBDateEditInicio);
}

void TFormAlunoDisciplina::NovaPessoa(const pessoas::TFormInclusaoPessoa& busca)
{
    // Cleared before AbreRegistros, which reads it: the previous person's rows leave the screen,
    // and the first row's newRecord finds no code and leaves CodPessoa to the generator.
    m_codPessoa = 0;
    m_servidor = false;
    m_contatos->Fecha();
    AbreRegistros();
    CarregaFoto();
    SetDataSetAtivo(&QueryPessoa);
    // An insert already open is reused instead of starting a second one.
    if (!emEdicao(&QueryPessoa))
        QueryPessoa.append();
    // When filling the person or appending the row fails, the person's insert is undone and the
    // error goes on to the caller. The form's state changes after this block, so a failure doesn't
    // leave the window in insertion.
    try {
        PreencheNovaPessoa(QueryPessoa, busca, usuario().CodPessoa.toLongLong(),
                           db::Clock::nowOn(Conexao()));
        // The person is saved only with a first enrolment row.
        QueryDisciplina.append();
    } catch (...) {
        QueryPessoa.cancel();
        throw;
    }
    AlteraEstadoForm(EstadoForm::Inclusao);
    MostraTitulo();
}

void TFormAlunoDisciplina::Alteracao()
{
    if (naAbaPessoa()) {
        // Nothing happens without a saved person, for one of the university's active staff, whose
        // data isn't changed in this window, or when the edit is already open.
        if (m_codPessoa <= 0 || m_servidor || emEdicao(&QueryPessoa))
            return;
        SetDataSetAtivo(&QueryPessoa);
        QueryPessoa.edit();
        // Comes after edit(), since the fields accept values only in an open edit.
        pessoas::MarcaUltimaAtualizacao(QueryPessoa, usuario().CodPessoa.toLongLong(),
                                        db::Clock::nowOn(Conexao()));
        AlteraEstadoForm(EstadoForm::Edicao);
        return;
    }
    QWidget* aba = abaAtual();
    if (aba == ui->TabSheetNecessidades) {
        // This tab has no dataset in edit to ask, so the state is kept here. SalvaNecessidades
        // uses it to tell an insert from a change and Cancelamento to know whether there is
        // something to undo.
        m_estadoNecessidades = EstadoForm::Edicao;
        AlteraEstadoForm(EstadoForm::Edicao);
        return;
    }
    if (aba == ui->TabSheetIngresso || naAbaContatos()) {
        TFormAncestral::Alteracao();
        return;
    }
    if (TAbaMatriculaDisciplina* tab = abaMatricula()) {
        // The tab may refuse the change; the inherited edit then isn't started.
        const bool pronta =
            tab == m_historico ? m_historico->PreparaAlteracao() : m_orientacao->PreparaAlteracao();
        if (pronta)
            TFormAncestral::Alteracao();
    }
}

// Saves according to the tab. On the person tabs and "Registros" the path is ConsisteRegistro,
// then SalvaPessoa, which checks the person and hands over to SalvaAluno when only the row is
// being typed.
void TFormAlunoDisciplina::Salvamento()
{
    // Before any check, so that the rules see the value in the box that still has the focus.
    ConfirmaEdicaoCorrente();
    if (TAbaMatriculaDisciplina* tab = abaMatricula()) {
        if (!emEdicao(DataSetAtivo()))
            return;
        const bool consiste =
            tab == m_historico ? m_historico->Consiste() : m_orientacao->Consiste();
        if (!consiste)
            return;
        TFormAncestral::Salvamento();
        // Still in edit means the save didn't go through. The rows are then not read again, which
        // keeps what was typed.
        if (!emEdicao(DataSetAtivo())) {
            if (tab == m_historico)
                m_historico->Abre();
            else
                m_orientacao->Abre();
        }
        return;
    }
    if (abaAtual() == ui->TabSheetNecessidades) {
        SalvaNecessidades();
        return;
    }
    if (naAbaContatos()) {
        TFormAncestral::Salvamento();
        return;
    }
    // The person tabs and "Registros": the row's rules first, then the person
    // and the row in one save.
    if (emEdicao(&QueryDisciplina) && !ConsisteRegistro())
        return;
    SalvaPessoa();
}

void TFormAlunoDisciplina::SalvaNecessidades()
{
    // The act passed on is the one the user started: insert after Inclusao, change otherwise. If
    // the save throws, the two lines below don't run and the tab stays in its edit state.
    frame::SalvaPeloAto(Conexao(),
                        m_estadoNecessidades == EstadoForm::Inclusao ? db::UpdateKind::Insert
                                                                     : db::UpdateKind::Modify,
                        [this] { m_necessidades->Salva(m_codPessoa); });
    m_estadoNecessidades = EstadoForm::Navegando;
    AlteraEstadoForm(EstadoForm::Navegando);
}

// Shows the refusal on "Registros", the field focused; false.
static bool recusaRegistro(TFormAlunoDisciplina& janela, QWidget* pagina, QWidget* campo,
                           const QString& texto, ui::MessageKind tipo)
{
    // The page comes first, so that the message is read next to the field and the focus lands on a
    // visible control.
    janela.MostraPagina(pagina);
    msg().show(tipo, texto, QMessageBox::Ok, kTituloSistema);
    if (campo)
        frame::FocaControle(&janela, campo);
    // The fixed result lets a rule write `return recusa(...)` to show the message and fail in one
    // step.
    return false;
}

// The rules of the window's kind, in the order the user meets them; the first failure ends the
// check. The special kind has its own short set and returns early, so the two-year limit, the
// origin and the overlap are not applied to it. Period and program are left to
// FazConsistenciaAluno.
bool TFormAlunoDisciplina::ConsisteRegistro()
{
    db::DataSet& q = QueryDisciplina;
    const QDate inicio = q.field(kInicio).asDate();
    const QDate fim = q.field(kFim).asDate();
    auto recusa = [this](QWidget* campo, const char* texto,
                         ui::MessageKind tipo = ui::MessageKind::Information) {
        return recusaRegistro(*this, ui->TabSheetIngresso, campo, u8(texto), tipo);
    };
    // Every rule below compares the start.
    if (!inicio.isValid())
        return recusa(ui->DBDateEditInicio, "O campo ''Data de Início'' deve ser preenchido.");
    // By the window's kind, not the row's: a row of another kind changed in the special window
    // follows the special rules.
    if (m_tipo == TipoAlunoDisciplina::Especial) {
        if (!fim.isValid())
            return recusa(ui->DBDateEditFim, "O campo ''Data de Fim'' deve ser preenchido.");
        if (!MesmoInicio())
            return false;
        // A regular student who entered a course in the period.
        const qlonglong ativos =
            db::selectValue(Conexao(),
                            QStringLiteral("select count(*) from ALUNOPG A where A.CodPessoa = :P "
                                           "and A.CodNivelCursoPG <> 4 and A.DataIngresso "
                                           "between :Inicio and :Fim"),
                            {{QStringLiteral("P"), m_codPessoa},
                             {QStringLiteral("Inicio"), inicio},
                             {QStringLiteral("Fim"), fim}})
                .toLongLong();
        // `between` includes both ends: for a row from 1 March to 31 July, a course entered on 1
        // March or on 31 July refuses it, and one entered on 1 August doesn't. For a person not
        // yet saved the code is 0.
        if (ativos > 0)
            return recusa(ui->DBDateEditInicio, "Aluno ativo nessa data!");
        return true;
    }
    // A notice and not a refusal: the checks go on and the row can be saved without a project.
    if (m_tipo == TipoAlunoDisciplina::PosDoutorado &&
        q.field(QStringLiteral("CodProjeto")).isNull())
        informa(u8("Projeto não esta preenchido!"));
    if (!fim.isValid())
        return recusa(ui->DBDateEditFim, "Data fim deve ser preenchida!");
    // Equal dates pass; a one-day row is accepted.
    if (inicio > fim)
        return recusa(ui->DBDateEditFim, "Data de fim deve ser maior que data de início!");
    // A difference of exactly 24 months is accepted, 25 is refused.
    if (util::MesesEntreDatas(fim, inicio) > 24)
        return recusa(ui->DBDateEditFim,
                      "Data de início e fim não podem ter mais que dois anos de \ndiferença!");
    // Asked after the dates have passed, as it goes to the database.
    if (!MesmoInicio())
        return false;
    if (m_tipo == TipoAlunoDisciplina::Sanduiche) {
        if (q.field(QStringLiteral("InstituicaoOrigem")).isNull())
            return recusa(ui->EditInstituicaoOrigem,
                          "Campo 'Instituição' de Origem não pode ser nulo.",
                          ui::MessageKind::Plain);
        // Origin institution and level are required of the sandwich kind; the origin supervisor
        // may stay empty.
        if (q.field(QStringLiteral("CodNivelCursoPGOrigem")).isNull())
            return recusa(ui->EditNivelOrigem,
                          "Campo 'Nível do Curso' de Origem não pode ser nulo.",
                          ui::MessageKind::Plain);
    }
    if (!AlunoRegularAtivo())
        return recusa(ui->DBDateEditInicio, "Aluno ativo nessa data!");
    if (RegistroSobreposto())
        return recusa(ui->DBDateEditInicio, "Já existe registro ativo neste período!");
    return true;
}

// While a row is inserted, no other row of the person starts on its day.
bool TFormAlunoDisciplina::MesmoInicio()
{
    db::DataSet& q = QueryDisciplina;
    // A row being changed is already in the table and would count itself, so the rule is asked on
    // insertion. A person not yet saved has no rows to compare with.
    if (q.state() != db::DataSetState::Insert || m_codPessoa <= 0)
        return true;
    // Rows of every kind count here, unlike in RegistroSobreposto: a special row starting on 1
    // March blocks a sandwich row starting on the same day.
    const qlonglong iguais =
        db::selectValue(Conexao(),
                        QStringLiteral("select count(*) from ALUNODISCIPLINAPG where CodPessoa = "
                                       ":P and ") +
                            db::Dialect::of(Conexao()).sameInstant(QStringLiteral("DataInicio"),
                                                                   QStringLiteral(":Inicio")),
                        {{QStringLiteral("P"), m_codPessoa},
                         {QStringLiteral("Inicio"), q.field(kInicio).asDate()}})
            .toLongLong();
    if (iguais == 0)
        return true;
    return recusaRegistro(*this, ui->TabSheetIngresso, ui->DBDateEditInicio,
                          u8("Não é permitida a inclusão de registro com data de início igual\nà "
                             "data de início de um registro já existente!"),
                          ui::MessageKind::Information);
}

// No regular course of the person runs on the start: the post-doctoral row
// counts a course without an exit date as running; the sandwich row only a
// course left on or after the start.
bool TFormAlunoDisciplina::AlunoRegularAtivo()
{
    // True means that nothing stands in the way, and the caller refuses on false. An unsaved
    // person has no courses.
    if (m_codPessoa <= 0)
        return true;
    // For a start on 1 March, a course left on 28 February lets both kinds through and one left on
    // 1 March stops both. They differ on a course with no exit date, which stops the post-doctoral
    // row alone.
    const QString saida = m_tipo == TipoAlunoDisciplina::Sanduiche
                              ? QStringLiteral("A.DataSaida >= :Inicio")
                              : QStringLiteral("(A.DataSaida >= :Inicio or A.DataSaida is null)");
    return db::selectValue(Conexao(),
                           QStringLiteral("select count(*) from ALUNOPG A where A.CodPessoa = :P "
                                          "and A.CodNivelCursoPG <> 4 and ") +
                               saida,
                           {{QStringLiteral("P"), m_codPessoa},
                            {QStringLiteral("Inicio"), QueryDisciplina.field(kInicio).asDate()}})
               .toLongLong() == 0;
}

// Another row of the window's kind shares a day with the row.
bool TFormAlunoDisciplina::RegistroSobreposto()
{
    db::DataSet& q = QueryDisciplina;
    if (m_codPessoa <= 0)
        return false;
    // The saved version of a row being changed would overlap itself, so its number is excluded. An
    // inserted row isn't in the table yet, and 0 is passed in its place.
    const qlonglong proprio =
        q.state() == db::DataSetState::Insert ? 0 : q.field(kNrSeqDisciplina).asInteger();
    // Two spans meet when each starts no later than the other ends. Against a saved row from 1
    // March to 31 August, a new one from 31 August to 31 December is refused because of the shared
    // day, and one from 1 September passes. A saved row without an end runs on indefinitely.
    return db::selectValue(
               Conexao(),
               QStringLiteral("select count(*) from ALUNODISCIPLINAPG where CodPessoa = :P and "
                              "CodTipoVinculo = :Tipo and NrSeqAlunoDisciplinaPG <> :N and "
                              "DataInicio <= :Fim and (DataFim is null or DataFim >= :Inicio)"),
               {{QStringLiteral("P"), m_codPessoa},
                {QStringLiteral("Tipo"), CodTipoVinculo(m_tipo)},
                {QStringLiteral("N"), proprio},
                {QStringLiteral("Inicio"), q.field(kInicio).asDate()},
                {QStringLiteral("Fim"), q.field(kFim).asDate()}})
               .toLongLong() > 0;
}

// The last check before a row is written, called from SalvaAluno and from FazConsistenciaPessoa.
// It covers the fields every kind needs, among them period and program, which ConsisteRegistro
// doesn't look at.
bool TFormAlunoDisciplina::FazConsistenciaAluno()
{
    db::DataSet& q = QueryDisciplina;
    auto recusa = [this](QWidget* campo, const char* texto) {
        return recusaRegistro(*this, ui->TabSheetIngresso, campo, u8(texto),
                              ui::MessageKind::Information);
    };
    // A person without rows gets the message for a missing start date: there is no row to read,
    // and typing one begins with that date.
    if (!q.isActive() || q.isEmpty())
        return recusa(ui->DBDateEditInicio, "O campo ''Data de Início'' deve ser preenchido.");
    const QDate inicio = q.field(kInicio).asDate();
    const QDate fim = q.field(kFim).asDate();
    if (!inicio.isValid())
        return recusa(ui->DBDateEditInicio, "O campo ''Data de Início'' deve ser preenchido.");
    // ConsisteRegistro already asks the other two windows for an end date; here it is asked of the
    // special kind.
    if (m_tipo == TipoAlunoDisciplina::Especial && !fim.isValid())
        return recusa(ui->DBDateEditFim, "O campo ''Data de Fim'' deve ser preenchido.");
    if (fim.isValid() && fim < inicio)
        return recusa(ui->DBDateEditInicio, "A Data de Fim deve ser maior que a Data de Inicio.");
    if (q.field(QStringLiteral("PeriodoLetivoInicio")).isNull())
        return recusa(ui->BotaoPeriodo, "O campo ''Período Letivo'' deve ser preenchido");
    if (q.field(QStringLiteral("CodOrgao")).isNull())
        return recusa(ui->BotaoPrograma, "O campo ''Programa'' deve ser preenchido");
    return true;
}

// Checks the person and also tidies the data on the way: blank texts become null, and the e-mail
// and the father's name are replaced by their corrected forms. It therefore has to run before the
// post. The first failure shows its tab, gives its message and returns false.
bool TFormAlunoDisciplina::FazConsistenciaPessoa()
{
    db::DataSet& p = QueryPessoa;
    // Fields can be written only in an open edit; without one the checks below still run, but on
    // the values as they are.
    if (emEdicao(&p)) {
        // Blank texts are stored as null.
        for (const char* nome :
             {"NomeMae", "NomePai", "InstituicaoEnsino", "NrLogradouro", "ComplementoLogradouro",
              "Bairro", "UF", "NomePais", "Telefone", "Ramal", "Fax", "EMail", "GrupoSanguineo",
              "NrProntuarioJuntaMedica", "NrProntuarioZEVO", "CartorioObito", "LivroFolhaObito",
              "RegistroObito"}) {
            const db::Field f = p.field(QString::fromLatin1(nome));
            if (!f.isNull() && f.asString().trimmed().isEmpty())
                f.clear();
        }
    }
    // True when the field is missing. The tab is shown before the test, so that the message and
    // the focus have a visible control.
    auto falta = [this](QWidget* controle, const QString& titulo) {
        MostraPagina(ui->TabSheetIdent);
        return frame::VerificaPreenchimento(controle, titulo, ui::MessageKind::Information,
                                            QMessageBox::Ok) > 0;
    };
    // The chain stops at the first missing field, giving one message at a time.
    if (falta(ui->DBEditNome, QStringLiteral("Nome")) ||
        falta(ui->EditEstadoCivil, QStringLiteral("Estado Civil")) ||
        falta(ui->DBRadioGroupSexo, QStringLiteral("Sexo")) ||
        falta(ui->EditEscolaridade, QStringLiteral("Escolaridade")))
        return false;
    QWidget* controle = nullptr;
    QString mensagem;
    // The frame returns both the text and the control at fault; the control may be null, and then
    // the message stands alone.
    if (!m_nacionalidade->ConsistenciaNacionalidade(controle, mensagem)) {
        MostraPagina(ui->TabSheetIdent);
        informa(mensagem);
        if (controle)
            frame::FocaControle(this, controle);
        return false;
    }
    // The address boxes sit on a tab within a tab, so the outer page is shown first and then the
    // inner one.
    auto noEndereco = [this](QWidget* alvo, const QString& texto) {
        MostraPagina(ui->TabSheetEnd);
        MostraPagina(ui->TabSheetEnderecoPrincipal);
        informa(texto);
        frame::FocaControle(this, alvo);
        return false;
    };
    const QString email = p.field(QStringLiteral("EMail")).asString();
    if (!email.isEmpty()) {
        try {
            const QString valido = frame::ValidaEmail(email);
            // Written back only when the validated form differs, which avoids marking an untouched
            // field as changed.
            if (emEdicao(&p) && valido != email)
                p.field(QStringLiteral("EMail")).setValue(valido);
        } catch (const util::ValidationError& e) {
            return noEndereco(ui->DBEditEmail, QString::fromUtf8(e.what()));
        }
    }
    if (p.field(QStringLiteral("Logradouro")).asString().trimmed().isEmpty())
        return noEndereco(ui->DBEditLogradouro, u8("Endereço deve ser preenchido."));
    if (p.field(QStringLiteral("Cidade")).asString().trimmed().isEmpty())
        return noEndereco(ui->DBEditCidade, u8("Cidade deve ser preenchida."));
    const db::Field pai = p.field(QStringLiteral("NomePai"));
    if (emEdicao(&p) && !pai.isNull()) {
        try {
            // The corrected name replaces the typed one. A name that can't be corrected throws,
            // and the user is sent back to the box.
            pai.setValue(util::AcertaTexto(pai.asString(), QLatin1Char('A'), QLatin1Char('A'), 2,
                                           u8("Nome do Pai")));
        } catch (const util::ValidationError& e) {
            MostraPagina(ui->TabSheetIdent);
            msg().error(QString::fromUtf8(e.what()), kTituloSistema);
            frame::FocaControle(this, ui->DBEditPai);
            return false;
        }
    }
    // A person is kept only with a complete enrolment row.
    if (emEdicao(&QueryDisciplina) || QueryDisciplina.isEmpty())
        return FazConsistenciaAluno();
    // Reached when the person already has rows and none is being typed: those were checked when
    // they were saved.
    return true;
}

// Passed to db::saveUpdates by both saves, to run along with the rows it writes. It reads the key
// from QueryPessoa, which for a new person has it once the insert is applied.
void TFormAlunoDisciplina::AtualizacoesAluno()
{
    // A person with an enrolment row is a student: ALUNO holds one row for it.
    const db::Params p{{QStringLiteral("P"), QueryPessoa.field(kCodPessoa).value()}};
    // The count first makes the step repeatable: a second or third enrolment finds the ALUNO row
    // and inserts nothing.
    if (db::selectValue(Conexao(),
                        QStringLiteral("select count(*) from ALUNO where CodPessoa = :P"), p)
            .toLongLong() == 0)
        db::exec(Conexao(), QStringLiteral("insert into ALUNO (CodPessoa) values (:P)"), p);
}

// The state is set before the tab's part is shown again, so that the part appears as in
// navigation.
void TFormAlunoDisciplina::ParaNavegacao()
{
    AlteraEstadoForm(EstadoForm::Navegando);
    MostraParte();
}

// The person and, with it, an enrolment row being typed: one save.
void TFormAlunoDisciplina::SalvaPessoa()
{
    db::QueryDataSet& registros = QueryDisciplina;
    // Kept from before the post, which ends the row's edit and would make the question answer no.
    const bool comRegistro = emEdicao(&registros);
    // With the person untouched, the row alone is saved, without the person's checks.
    if (!emEdicao(&QueryPessoa)) {
        if (comRegistro)
            SalvaAluno();
        return;
    }
    if (!FazConsistenciaPessoa())
        return;
    DigitacaoPendente digitado({&QueryPessoa, &registros});
    bool lido = false;
    qlonglong codigo = 0;
    qlonglong nrSeq = 0;
    SalvaDigitado(
        digitado,
        [&] {
            // The posts go to memory. BeforePostQueryDisciplina may still throw at the second one,
            // before anything has been sent to the database.
            QueryPessoa.post();
            if (comRegistro)
                registros.post();
            // The person comes first in the list because the row's CodPessoa is taken from the
            // person's applied insert.
            db::saveUpdates(Conexao(), {&QueryPessoa, &registros}, [this] { AtualizacoesAluno(); });
        },
        [&] {
            // The person and the row as their save gave them.
            if (!std::exchange(lido, true)) {
                // Read once, before AbrePessoa reloads both datasets and moves them. If this step
                // runs again, the codes from the first time are used and not those of whatever row
                // is then current.
                codigo = QueryPessoa.field(kCodPessoa).asInteger();
                nrSeq = registros.isEmpty() ? 0 : registros.field(kNrSeqDisciplina).asInteger();
            }
            // Reopening puts the rows back at their start, so the saved row is located again. A
            // person without rows has nrSeq 0 and skips that.
            AbrePessoa(codigo);
            if (nrSeq > 0)
                registros.locate(kNrSeqDisciplina, nrSeq);
            ParaNavegacao();
        },
        u8("Não foi possível realizar Salvamento!"), NaoMostradoAposSalvar(), Conexao());
}

void TFormAlunoDisciplina::SalvaAluno()
{
    db::QueryDataSet& registros = QueryDisciplina;
    // Silent when no row is being typed; the check gives its own message when it refuses.
    if (!emEdicao(&registros) || !FazConsistenciaAluno())
        return;
    DigitacaoPendente digitado({&registros});
    // 0 means the number hasn't been read yet. For a new row it exists after the save, so it is
    // taken then, and before AbreRegistros moves the cursor.
    qlonglong nrSeq = 0;
    SalvaDigitado(
        digitado,
        [&] {
            registros.post();
            db::saveUpdates(Conexao(), {&registros}, [this] { AtualizacoesAluno(); });
        },
        [&] {
            // The row as its save gave it.
            if (nrSeq == 0)
                nrSeq = registros.field(kNrSeqDisciplina).asInteger();
            AbreRegistros();
            registros.locate(kNrSeqDisciplina, nrSeq);
            ParaNavegacao();
        },
        u8("Não foi possível realizar Salvamento!"), NaoMostradoAposSalvar(), Conexao());
}

// Undoes the tab's own edit first, then a row or a person still being typed, whatever the tab in
// view. An insertion begun by NovaPessoa has both open, so cancelling from either place drops the
// two.
void TFormAlunoDisciplina::Cancelamento()
{
    QWidget* aba = abaAtual();
    if (aba == ui->TabSheetNecessidades && m_estadoNecessidades != EstadoForm::Navegando) {
        m_estadoNecessidades = EstadoForm::Navegando;
        // The frame may hold changes on screen that no dataset knows of; loading again from the
        // saved person discards them.
        m_necessidades->Carrega(m_codPessoa);
    } else if (naAbaContatos() || abaMatricula()) {
        TFormAncestral::Cancelamento();
    }
    if (emEdicao(&QueryDisciplina))
        QueryDisciplina.cancel();
    if (emEdicao(&QueryPessoa))
        QueryPessoa.cancel();
    ParaNavegacao();
    // Cancelling a new person can leave no record at all, and the window closes instead of staying
    // empty.
    if (QueryPessoa.isEmpty())
        close();
}

// On the identification tab as on "Registros", what is deleted is the current enrolment row; the
// person's record stays.
void TFormAlunoDisciplina::Exclusao()
{
    QWidget* aba = abaAtual();
    if (aba == ui->TabSheetIdent || aba == ui->TabSheetIngresso) {
        ExcluiRegistro();
        return;
    }
    if (naAbaContatos()) {
        TFormAncestral::Exclusao();
        return;
    }
    if (TAbaMatriculaDisciplina* tab = abaMatricula()) {
        // The tab decides whether its current row may go, before the inherited delete does
        // anything.
        const bool pode =
            tab == m_historico ? m_historico->PodeExcluir() : m_orientacao->PodeExcluir();
        if (!pode)
            return;
        TFormAncestral::Exclusao();
        // Read again so that the tab shows what remains after the delete, including a row whose
        // deletion didn't happen.
        if (tab == m_historico)
            m_historico->Abre();
        else
            m_orientacao->Abre();
        AlteraEstadoForm(EstadoForm::Navegando);
    }
}

// The current enrolment row, with its note in the special window; the
// person's ALUNO row too when nothing else makes the person a student.
void TFormAlunoDisciplina::ExcluiRegistro()
{
    db::DataSet& q = QueryDisciplina;
    // A row being typed has to be saved or cancelled before it can be deleted.
    if (!q.isActive() || q.isEmpty() || emEdicao(&q))
        return;
    if (!msg().question(u8("Confirma deleção de registro?"), kTituloSistema))
        return;
    // The key is copied out before the delete, as the steps after it need the person and the
    // number.
    const db::Params chave{{QStringLiteral("P"), q.field(kCodPessoa).value()},
                           {QStringLiteral("N"), q.field(kNrSeqDisciplina).value()}};
    // The row goes as read: another desk's change or delete is refused.
    const db::RowAsRead lida =
        q.rowAsRead(QStringLiteral("ALUNODISCIPLINAPG"), {kCodPessoa, kNrSeqDisciplina});
    try {
        frame::SalvaPeloAto(Conexao(), db::UpdateKind::Delete, [&] {
            // The condition compares the row with the values read, and exactly one row has to go.
            // If it was changed meanwhile, this step fails and the note and the ALUNO row aren't
            // touched.
            db::execOneRow(Conexao(),
                           QStringLiteral("delete from ALUNODISCIPLINAPG where ") + lida.asRead,
                           lida.params);
            // Written without the check: details of a compared delete: the
            // enrolment's note goes with the enrolment, whose delete above
            // compared it as read.
            if (m_tipo == TipoAlunoDisciplina::Especial)
                db::exec(Conexao(),
                         QStringLiteral("delete from ANOTACAOPG where CodPessoa = :P and "
                                        "NrSeqAlunoDisciplinaPG = :N"),
                         chave);
            const db::Params pessoa{{QStringLiteral("P"), chave.value(QStringLiteral("P"))}};
            // Counted after the delete, so the row just removed isn't in it. With no course link
            // and one enrolment left, of any kind, the sum is 0 + 1 and the person remains a
            // student; with 0 + 0 the ALUNO row goes too.
            const bool aluno =
                db::selectValue(Conexao(),
                                QStringLiteral("select (select count(*) from ALUNOCURSOPG where "
                                               "CodPessoa = :P) + (select count(*) from "
                                               "ALUNODISCIPLINAPG where CodPessoa = :P)"),
                                pessoa)
                    .toLongLong() > 0;
            // Leaves this block alone; the delete above is still completed by the save around it.
            if (aluno)
                return;
            // Another system may still hold the person as a student: its
            // refusal leaves the row's deletion standing.
            db::Savepoint ponto(Conexao());
            try {
                // Written without the check: a row that is only its key: the
                // person's student row, gone with the last enrolment or link.
                db::exec(Conexao(), QStringLiteral("delete from ALUNO where CodPessoa = :P"),
                         pessoa);
                // The savepoint limits the damage of a refusal to this one statement: released on
                // success, rolled back on failure, while the enrolment's deletion goes on in both
                // cases.
                ponto.release();
            } catch (const std::exception&) {
                ponto.rollback();
            }
        });
    } catch (...) {
        // The cause is reported first and then the general message. The error stops here, so the
        // reading below also follows a failed delete and shows the row as the database has it.
        relataFalha(std::current_exception());
        msg().error(u8("Não foi possível completar Exclusão!"), kTituloSistema);
    }
    AbreRegistros();
    ParaNavegacao();
}

} // namespace alunos
