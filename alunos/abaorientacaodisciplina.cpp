/*
 * Keeps the supervisions of one discipline enrolment row: each is a row of
 * ORIENTACAOALUNODISCIPLINAPG that points to a supervisor's credentialing. MostraMatricula takes
 * the enrolment row to show, and Abre loads its supervisions into QueryOrientacao, the data set
 * that the grid, the checks and the save share. For a new supervision, PreparaNovo requires a
 * saved enrolment row, the new record takes its dates, EscolheOrientador fills in the
 * credentialing and Consiste checks the result. AntesDoPost then completes the row just before it
 * is posted. Parte hands the data set, the controls and the load step to the surrounding window.
 */
#include "alunos/abaorientacaodisciplina.h"

#include "alunos/campos.h"
#include "alunos/comum.h"
#include "components/localiza/pesquisa.h"
#include "cursos/colunasgrade.h"
#include "frame/clausuladireitos.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/sql.h"
#include "platform/ui/binding.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messages.h"
#include "ui_abaorientacaodisciplina.h"

#include <QToolButton>

namespace alunos {

namespace {

const QString kNrSeqOrientacaoDisciplina = QStringLiteral("NrSeqOrientacaoAlunoDisciplina");
const QString kOrientador = QStringLiteral("NomeOrientador");

// Turns an invalid date into a null value. A QVariant built directly from an invalid QDate would
// still carry the date type instead of being an empty QVariant.
QVariant dataOuNulo(const QDate& data)
{
    return data.isValid() ? QVariant(data) : QVariant();
}

} // namespace

// Builds the search for credentialed supervisors of one unit. With escopoTotal the unit is the
// only fixed condition; without it a rights clause for the given code is added. Whoever opens the
// search must supply Orgao, Inicio and DiaSeguinte, because the statement and its filter use them.
localiza::DefinicaoLocaliza DefinicaoLocalizaOrientadorDisciplina(const QString& codigo,
                                                                  bool escopoTotal)
{
    using localiza::Campo;
    QString onde = QStringLiteral("where C.CodOrgao = :Orgao");
    if (!escopoTotal)
        onde += QStringLiteral(" and ") +
                frame::existeDireitoOuGerenciaGeral(
                    QStringLiteral("C.CodOrgao"), frame::aplicacaoSql(codigo), QStringLiteral("D"));
    // The result has one row per credentialing, not per person, so someone with two credentialings
    // appears twice and the choice decides which one is stored. The left join keeps credentialings
    // that have no scope.
    localiza::DefinicaoLocaliza def = localiza::DefinicaoPesquisa(
        "Selecione Orientador",
        {QStringLiteral("select PE.CodPessoa, PE.NomeConsulta, PE.NomePessoa, O.NomeOrgao, "
                        "C.DataInicio, C.DataFim, C.CodSolCredenciamento, "
                        "EC.DenominacaEscopoCredenc"),
         QStringLiteral("from v_CREDENCIAMENTO C join ADMINI.v_PESSOA PE on PE.CodPessoa = "
                        "C.CodPessoa join ADMINI.ORGAO O on O.CodOrgao = C.CodOrgao left join "
                        "ESCOPOCREDENCIAMENTO EC on EC.CodEscopoCredenc = C.EscopoCredenciamento"),
         onde, QStringLiteral("order by PE.NomeConsulta, C.CodSolCredenciamento")},
        {Campo("CodPessoa", "Cartão Qorva")
             .tipo("INTEGER")
             .largura(70)
             .sql("PE.CodPessoa")
             .visivel(),
         Campo("NomeConsulta", "Nome")
             .tipo("VARCHAR(72)")
             .largura(250)
             .sql("PE.NomeConsulta")
             .visivel()
             .consulta()
             .atual(),
         Campo("NomeOrgao", "Órgão").tipo("VARCHAR(72)").largura(150).sql("O.NomeOrgao").visivel(),
         Campo("DataInicio", "Início").tipo("DATE").largura(80).sql("C.DataInicio").visivel(),
         Campo("DataFim", "Fim").tipo("DATE").largura(80).sql("C.DataFim").visivel(),
         Campo("NomePessoa").tipo("VARCHAR(72)").largura(10).sql("PE.NomePessoa"),
         Campo("CodSolCredenciamento").tipo("INTEGER").largura(10).sql("C.CodSolCredenciamento"),
         Campo("DenominacaEscopoCredenc")
             .tipo("VARCHAR(72)")
             .largura(10)
             .sql("EC.DenominacaEscopoCredenc")});
    // Valid on the supervision's start; the person may switch it off. The
    // start is bound: a credentialing starting later that day still counts.
    def.Filtros = {{.NomeFiltro = QStringLiteral("Ativos"),
                    .SQLFiltro = QStringLiteral("(C.DataInicio < :DiaSeguinte and (C.DataFim is "
                                                "null or C.DataFim >= :Inicio))"),
                    .Hint = QStringLiteral("Credenciamentos válidos no início da orientação")}};
    // Added with |= so that options already set by DefinicaoPesquisa remain.
    def.Opcoes |= localiza::olFiltrosHabilitados | localiza::olFiltrosVisivel;
    return def;
}

// Prepares everything that does not depend on a particular enrolment row: statement, key,
// numbering, events and data source. No rows are loaded here; that is left to Abre.
TAbaOrientacaoDisciplina::TAbaOrientacaoDisciplina(const frame::Contexto& contexto,
                                                   TipoAlunoDisciplina tipo, QWidget* parent)
    : TAbaMatriculaDisciplina(tipo, parent), ui(std::make_unique<Ui::TAbaOrientacaoDisciplina>()),
      QueryOrientacao(contexto.db), m_contexto(contexto)
{
    setObjectName(QStringLiteral("TAbaOrientacaoDisciplina"));
    ui->setupUi(this);
    db::QueryDataSet& q = QueryOrientacao;
    // Left joins: a row whose credentialing is no longer current stays listed
    // (with empty names) so that it can still be ended or deleted.
    q.setSql(QStringLiteral(
        "select O.*, P.NomePessoa as NomeAluno, PO.NomePessoa as NomeOrientador, "
        "C.EscopoCredenciamento, EC.DenominacaEscopoCredenc, C.DataInicio as ValidadeInicio, "
        "C.DataFim as ValidadeFim "
        "from ORIENTACAOALUNODISCIPLINAPG O "
        "left join ADMINI.v_PESSOA P on P.CodPessoa = O.CodPessoa "
        "left join v_CREDENCIAMENTO C on C.CodSolCredenciamento = O.CodSolCredenciamento "
        "left join ADMINI.PESSOA PO on PO.CodPessoa = C.CodPessoa "
        "left join ESCOPOCREDENCIAMENTO EC on EC.CodEscopoCredenc = C.EscopoCredenciamento "
        "where O.CodPessoa = :CodPessoa and O.NrSeqAlunoDisciplinaPG = :NrSeqAlunoDisciplinaPG "
        "order by O.NrSeqOrientacaoAlunoDisciplina"));
    // These four fields identify a row both for the update statements and for the data set. The
    // columns that come from the joins, such as NomeOrientador, belong to other tables and so
    // appear neither here nor among the updated fields.
    const QStringList chave = {kCodPessoa, kNrSeqDisciplina, kCodSol, kNrSeqOrientacaoDisciplina};
    q.setCachedUpdates(true);
    // The credentialing is part of the key: a saved row keeps its supervisor.
    q.setUpdateObject(db::UpdateSql::forTable(
        db::Dialect::of(contexto.db), QStringLiteral("ORIENTACAOALUNODISCIPLINAPG"), chave,
        {kInicio, kFim, QStringLiteral("UsuarioUltimaAtu"), QStringLiteral("DataUltimaAtu")}));
    q.setKeyFields(chave.join(QLatin1Char(';')));
    // The number is scoped to person and enrolment row, so it does not identify a supervision by
    // itself; this is why both scope fields are also in the key.
    q.addKeyGenerator({.field = kNrSeqOrientacaoDisciplina,
                       .table = QStringLiteral("ORIENTACAOALUNODISCIPLINAPG"),
                       .scopeFields = {kCodPessoa, kNrSeqDisciplina}});
    // The credentialing's dates have the aliases ValidadeInicio and ValidadeFim, which keeps them
    // apart from the supervision's own start and end.
    for (const auto& [nome, rotulo] :
         {std::pair{kInicio, "Início"}, std::pair{kFim, "Fim"},
          std::pair{QStringLiteral("ValidadeInicio"), "Validade Início"},
          std::pair{QStringLiteral("ValidadeFim"), "Validade Fim"}})
        declaraData(q, nome, rotulo);
    // Initial values only; Abre sets the real person and enrolment row before it reads.
    q.setParam(kCodPessoa, 0);
    q.setParam(kNrSeqDisciplina, 0);
    // A new supervision spans the enrolment row unless told otherwise.
    q.events().newRecord = [this](db::DataSet& d) {
        // Matricula() is asked when the record is created, not when this handler is installed, so
        // the values are those of the enrolment row shown at that moment.
        d.field(kCodPessoa).setValue(Matricula().CodPessoa);
        d.field(kNrSeqDisciplina).setValue(Matricula().NrSeqAlunoDisciplinaPG);
        // An enrolment without an end gives a supervision without an end, which Consiste accepts.
        // A missing start also arrives as null, but must be filled in before the save.
        d.field(kInicio).setValue(dataOuNulo(Matricula().DataInicio));
        d.field(kFim).setValue(dataOuNulo(Matricula().DataFim));
    };
    q.events().beforePost = [this](db::DataSet& d) { AntesDoPost(d); };
    m_fonte = new ui::DataSource(&q, this);
    m_fonte->setObjectName(QStringLiteral("DataSourceOrientacaoDisciplina"));
    ui->GridOrientacao->setDataSource(m_fonte);
    ui::bindControls(*this);
    connect(ui->BotaoOrientador, &QToolButton::clicked, this,
            ui::reporting([this] { EscolheOrientador(); }));
}

// Defined here because deleting the form through unique_ptr needs its complete type, which the
// generated ui header provides.
TAbaOrientacaoDisciplina::~TAbaOrientacaoDisciplina() = default;

// The code goes to the window through Parte and into the rights clause of the supervisor search.
// Sanduiche has its own code; every other type shares pg0176.
QString TAbaOrientacaoDisciplina::Codigo() const
{
    return Tipo() == TipoAlunoDisciplina::Sanduiche ? QStringLiteral("pg0196")
                                                    : QStringLiteral("pg0176");
}

void TAbaOrientacaoDisciplina::MostraMatricula(const MatriculaDisciplina& matricula,
                                               frame::EstadoForm estado,
                                               const frame::Direitos& direitos)
{
    // Compared before the base class takes over the new row; afterwards Matricula() would already
    // return it and no change could be seen. Going from row 2 to row 3 of the same person counts
    // as another row.
    const bool outra = matricula.CodPessoa != Matricula().CodPessoa ||
                       matricula.NrSeqAlunoDisciplinaPG != Matricula().NrSeqAlunoDisciplinaPG;
    TAbaMatriculaDisciplina::MostraMatricula(matricula, estado, direitos);
    // A hidden tab does not query at once: the aoMostrar step in Parte loads it when it is shown.
    // With the same row, only state and rights are passed on and the list is not read again.
    if (outra && isVisible())
        Abre();
}

// The part holds pointers to this tab's members and a lambda that captures this, so it must not be
// used after the tab is destroyed.
frame::ParteRegistro TAbaOrientacaoDisciplina::Parte(QWidget* pagina)
{
    return {.pagina = pagina,
            .dataSet = &QueryOrientacao,
            .codigo = Codigo(),
            .emEdicao = {ui->EditInicio, ui->EditFim, ui->BotaoOrientador},
            .navegando = {ui->GridOrientacao},
            .aoMostrar = [this] { Abre(); }};
}

// Loads the supervisions of the current enrolment row. It can be called repeatedly, from
// MostraMatricula, PreparaNovo and the tab's display.
void TAbaOrientacaoDisciplina::Abre()
{
    db::QueryDataSet& q = QueryOrientacao;
    // A record being edited is left alone, since reading again would discard what was typed.
    if (editando(q))
        return;
    // Changes still held in the cache belong to the rows read before, so they are dropped before
    // the parameters move to another enrolment row.
    if (q.updatesPending())
        q.cancelUpdates();
    q.setParam(kCodPessoa, Matricula().CodPessoa);
    q.setParam(kNrSeqDisciplina, Matricula().NrSeqAlunoDisciplinaPG);
    // Runs only after both parameters are set; reading between the two would combine the new
    // person with the old enrolment row.
    releParametros(q);
    cursos::MostraColunas(
        ui->GridOrientacao,
        {{"DataInicio", "Início"}, {"DataFim", "Fim"}, {"NomeOrientador", "Orientador"}});
}

bool TAbaOrientacaoDisciplina::PreparaNovo()
{
    // A supervision hangs on a saved enrolment row.
    if (Matricula().NrSeqAlunoDisciplinaPG <= 0) {
        avisa("Aluno deve ter um registro para incluir Orientação.");
        return false;
    }
    // The tab may not have been shown yet, and a record can only be inserted into an open data
    // set.
    if (!QueryOrientacao.isActive())
        Abre();
    return true;
}

// Changing a saved row is not restricted here. The limit is in EscolheOrientador, which refuses
// another supervisor, so the dates are what remains to change.
bool TAbaOrientacaoDisciplina::PreparaAlteracao()
{
    return true;
}

// Stops at the first failure, after its message, in the order supervisor, start, end. Without a
// record in editing there is nothing to check and the answer is true.
bool TAbaOrientacaoDisciplina::Consiste()
{
    db::DataSet& q = QueryOrientacao;
    if (!editando(q))
        return true;
    // The name is what the person sees and the credentialing code is what gets stored, so neither
    // is enough without the other.
    if (q.field(kOrientador).asString().trimmed().isEmpty() || q.field(kCodSol).isNull()) {
        avisa("Campo Orientador deve ser preenchido!");
        return false;
    }
    const QDate inicio = dataDe(q.field(kInicio));
    const QDate fim = dataDe(q.field(kFim));
    if (!inicio.isValid()) {
        avisa("Data início deve ser preenchido!");
        return false;
    }
    // The end may be empty or equal to the start: for a start on 10 March, an end on 10 March
    // passes and one on 9 March is refused.
    if (fim.isValid() && fim < inicio) {
        avisa("Data de fim deve ser maior que data de início!");
        return false;
    }
    return true;
}

bool TAbaOrientacaoDisciplina::PodeExcluir()
{
    return true;
}

// Offers the credentialings of the enrolment's unit and stores the chosen one in a new
// supervision. The guards run before the search opens, so a refusal leaves the record unchanged.
void TAbaOrientacaoDisciplina::EscolheOrientador()
{
    db::DataSet& q = QueryOrientacao;
    if (!editando(q)) {
        avisa("Pressione Incluir antes de selecionar o orientador!");
        return;
    }
    // The credentialing is part of a saved row's key: another supervisor is
    // a new row.
    if (q.state() != db::DataSetState::Insert) {
        avisa("O orientador de uma orientação já salva não pode ser trocado!\r\nExclua esta "
              "orientação e inclua uma nova.");
        return;
    }
    // The start typed just before the click counts.
    if (m_fonte->isEditing() && !m_fonte->updateRecord())
        return;
    // Read only after the data source has passed on pending input. Both dates of the search derive
    // from this one, and adding a day to an invalid QDate gives another invalid date.
    const QDate inicio = dataDe(q.field(kInicio));
    if (!inicio.isValid()) {
        avisa("Data início deve ser preenchido!");
        return;
    }
    // Without a user the result is false, so the search keeps its rights clause.
    const bool escopoTotal = m_contexto.usuario && m_contexto.usuario->EscopoTotal;
    const localiza::DefinicaoLocaliza def =
        DefinicaoLocalizaOrientadorDisciplina(Codigo(), escopoTotal);
    auto d = localiza::CriaPesquisa(m_contexto.db, this, "LocalizaOrientadorDisciplina", def);
    // For a start on 10 March, DiaSeguinte is 11 March. A credentialing that begins on 10 March at
    // 15:00 lies before 11 March and is offered; one that ended on 9 March is not, and one without
    // an end is.
    localiza::ParametrosPesquisa(*d, {{QStringLiteral("Orgao"), Matricula().CodOrgao},
                                      {QStringLiteral("Inicio"), inicio},
                                      {QStringLiteral("DiaSeguinte"), inicio.addDays(1)}});
    // Only the credentialing code is stored in the table. The other fields fill joined columns, so
    // that the new row shows its supervisor before it is read again.
    d->Escolhe([&q](db::DataSet& escolha) {
        q.field(kCodSol).setValue(escolha.field(kCodSol).value());
        // In the search result these two dates are the credentialing's, so they go to the validity
        // fields and leave the supervision's own dates alone.
        q.field(QStringLiteral("ValidadeInicio"))
            .setValue(dataOuNulo(dataDe(escolha.field(kInicio))));
        q.field(QStringLiteral("ValidadeFim")).setValue(dataOuNulo(dataDe(escolha.field(kFim))));
        // Takes NomePessoa although the search list shows NomeConsulta, because the tab's
        // statement also reads the supervisor's name from NomePessoa; the text stays the same
        // after reloading.
        q.field(kOrientador).setValue(escolha.field(QStringLiteral("NomePessoa")).value());
        q.field(QStringLiteral("DenominacaEscopoCredenc"))
            .setValue(escolha.field(QStringLiteral("DenominacaEscopoCredenc")).value());
    });
}

// Inside the save's transaction.
void TAbaOrientacaoDisciplina::AntesDoPost(db::DataSet& q)
{
    // A new row is tied to the enrolment row that is current at the moment of posting, even if the
    // record was started earlier. In an existing row both fields are part of the key and stay as
    // they are.
    if (q.state() == db::DataSetState::Insert) {
        q.field(kCodPessoa).setValue(Matricula().CodPessoa);
        q.field(kNrSeqDisciplina).setValue(Matricula().NrSeqAlunoDisciplinaPG);
    }
    // Every post, insert or change, records who made it; 0 stands for no user in the context.
    q.field(QStringLiteral("UsuarioUltimaAtu"))
        .setValue(m_contexto.usuario ? m_contexto.usuario->CodPessoa.toLongLong() : 0);
    q.field(QStringLiteral("DataUltimaAtu")).setValue(db::Clock::nowOn(m_contexto.db));
}

} // namespace alunos
