#include "alunos/frameatividades.h"

#include "alunos/campos.h"
#include "alunos/comum.h"
#include "alunos/historicocurso.h"
#include "alunos/instrumentobanca.h"
#include "alunos/outrasatividades.h"
#include "alunos/projetotese.h"
#include "components/diplomalegal/compdiplomalegal.h"
#include "frame/atividadeensinosumula.h"
#include "frame/dados.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/holdasread.h"
#include "platform/db/sql.h"
#include "platform/ui/binding.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbwidgets.h"
#include "ui_frameatividades.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace alunos {

namespace {

const QString kNrSeqAtividade = QStringLiteral("NrSeqAcompanhaAtividade");
const QString kTitulo = QStringLiteral("Titulo");
const QStringList kChave = {kCodPessoa, kNrSeq, kNrSeqAtividade};
// The common row's number as read, under a name of its own: the lists that
// show the common row's columns read it, so that its write compares them.
const QString kAtividadeComum = QStringLiteral("AtividadeComum");
const QString kTabelaComum = QStringLiteral("ACOMPANHAATIVIDADEENSINOPG");

// The common row's join, on the kind's alias K.
const QString kJuntaComum =
    QStringLiteral(" join ACOMPANHAATIVIDADEENSINOPG A on A.CodPessoa = K.CodPessoa and "
                   "A.NrSeqAlunoCursoPG = K.NrSeqAlunoCursoPG and "
                   "A.NrSeqAcompanhaAtividade = K.NrSeqAcompanhaAtividade");
const QString kDoVinculo =
    QStringLiteral(" where K.CodPessoa = :CodPessoa and K.NrSeqAlunoCursoPG = :NrSeqAlunoCursoPG");

// What an activity with a committee takes with it, in this order, before
// its common row; fixed names, never values.
const QStringList kCascataBanca = {
    QStringLiteral("EXAMINADORBANCACURSOPG"),  QStringLiteral("DIPLOMALEGALBANCACURSOPG"),
    QStringLiteral("LINHAPROJETOALUNOPG"),     QStringLiteral("PROJETOPESQUISAALUNOPG"),
    QStringLiteral("AREACONCENTRACAOALUNOPG"), QStringLiteral("BANCACURSOPG")};
// The thesis project also holds its enrolment periods, whose committees go after them.
const QStringList kCascataProjeto = {QStringLiteral("EXAMINADORBANCACURSOPG"),
                                     QStringLiteral("DIPLOMALEGALBANCACURSOPG"),
                                     QStringLiteral("LINHAPROJETOALUNOPG"),
                                     QStringLiteral("PROJETOPESQUISAALUNOPG"),
                                     QStringLiteral("AREACONCENTRACAOALUNOPG"),
                                     QStringLiteral("HISTORICOPROJETOALUNOPG"),
                                     QStringLiteral("BANCACURSOPG")};

// The project's columns each sub-tab writes.
const QStringList kColunasProjeto = {QStringLiteral("CodEtapaProjetoAlunoPG"),
                                     QStringLiteral("IndicadorAprovado"),
                                     QStringLiteral("Descricao"),
                                     QStringLiteral("DataEntregaSecretaria"),
                                     QStringLiteral("DataEntregaOrientador"),
                                     QStringLiteral("IndicadorDispensaDefesa"),
                                     QStringLiteral("DataDevolucaoOrientador")};
const QStringList kColunasTese = {QStringLiteral("CodEtapaProjetoAlunoPG"),
                                  QStringLiteral("NroSistemaBiblioteca"),
                                  QStringLiteral("DataHomologacao")};

// A date of the list as the common row's date-time; empty is null.
QVariant dataHora(const QVariant& data)
{
    const QDate d = data.toDate();
    if (data.isNull() || !d.isValid())
        return nulo(QMetaType::fromType<QDateTime>());
    return QDateTime(d, QTime(0, 0));
}

QVariant texto(const QVariant& valor)
{
    const QString s = valor.toString();
    return s.trimmed().isEmpty() ? nulo(QMetaType::fromType<QString>()) : QVariant(s);
}

db::Params chaveDe(db::DataSet& lista, bool antiga)
{
    auto valor = [&](const QString& c) {
        const db::Field f = lista.field(c);
        return antiga ? f.oldValue() : f.value();
    };
    return {{QStringLiteral("P"), valor(kCodPessoa)},
            {QStringLiteral("N"), valor(kNrSeq)},
            {QStringLiteral("A"), valor(kNrSeqAtividade)}};
}

} // namespace

TFrameAcompanhaAtividadeEnsino::TFrameAcompanhaAtividadeEnsino(const frame::Contexto& contexto,
                                                               frame::TFormAncestral* dono,
                                                               QWidget* parent)
    : TAbaVinculoAluno(parent), ui(std::make_unique<Ui::TFrameAcompanhaAtividadeEnsino>()),
      QueryProjeto(contexto.db), QueryCabecalho(contexto.db), QueryExame(contexto.db),
      QueryTrabalho(contexto.db), QueryEstagio(contexto.db), QueryPublicacao(contexto.db),
      QueryRecital(contexto.db), QueryTipoRelacao(contexto.db), QueryModalidade(contexto.db),
      QueryEtapa(contexto.db), QueryTipoRecital(contexto.db), QueryInstrumento(contexto.db),
      m_contexto(contexto), m_dono(dono)
{
    auto* corpo = new QWidget(this);
    ui->setupUi(corpo);
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, corpo, 1);
    // The course header below names the link's course.
    if (auto* vinculo = findChild<QLabel*>(QStringLiteral("LabelVinculo")))
        vinculo->hide();
    montaListas();
    const std::pair<db::QueryDataSet*, const char*> fontes[] = {
        {&QueryProjeto, "DataSourceProjeto"},
        {&QueryCabecalho, "DataSourceCabecalho"},
        {&QueryExame, "DataSourceExame"},
        {&QueryTrabalho, "DataSourceTrabalho"},
        {&QueryEstagio, "DataSourceEstagio"},
        {&QueryPublicacao, "DataSourcePublicacao"},
        {&QueryRecital, "DataSourceRecital"},
        {&QueryTipoRelacao, "DataSourceTipoRelacao"},
        {&QueryModalidade, "DataSourceModalidade"},
        {&QueryEtapa, "DataSourceEtapa"},
        {&QueryTipoRecital, "DataSourceTipoRecital"},
        {&QueryInstrumento, "DataSourceInstrumento"}};
    for (const auto& [q, nome] : fontes) {
        auto* fonte = new ui::DataSource(q, this);
        fonte->setObjectName(QString::fromLatin1(nome));
        // Activities are edited through the record toolbar only.
        fonte->setAutoEdit(false);
    }
    // The thesis sub-tab shows the project too, bound only while on view.
    m_fonteTese = new ui::DataSource(this);
    m_fonteTese->setObjectName(QStringLiteral("DataSourceTese"));
    m_fonteTese->setAutoEdit(false);
    const std::pair<ui::DBGrid*, const char*> grades[] = {
        {ui->DBGridProjeto, "DataSourceProjeto"},       {ui->DBGridTrabalho, "DataSourceTrabalho"},
        {ui->DBGridExame, "DataSourceExame"},           {ui->DBGridEstagio, "DataSourceEstagio"},
        {ui->DBGridPublicacao, "DataSourcePublicacao"}, {ui->DBGridRecital, "DataSourceRecital"}};
    for (const auto& [grade, nome] : grades)
        grade->setDataSource(findChild<ui::DataSource*>(QString::fromLatin1(nome)));
    m_outras = new TOutrasAtividades(m_contexto, *this, *ui);
    ui::bindControls(*this);
    m_tese = new TProjetoTese(m_contexto, QueryProjeto, m_fonteTese, ui->GridTese, this);
    m_tese->MontaProjeto(ui->LayoutProjeto,
                         findChild<ui::DataSource*>(QStringLiteral("DataSourceProjeto")));
    m_tese->MontaBotoes(ui->CamposProjeto, ui->BotaoVisualizaMatricula, this);
    m_tese->TextoLongo = [this](QPlainTextEdit* memo, const QString& titulo, db::DataSet* dataSet,
                                const QString& campo) {
        AbreTextoLongo(memo, titulo, dataSet, campo);
    };
    m_tipos = {
        {ui->pg0106, QStringLiteral("PROJETOALUNOPG"), &QueryProjeto, true, false, true, false,
         true},
        {ui->pg0103, QStringLiteral("TRABALHOINDIVIDUALPG"), &QueryTrabalho, true, true, true,
         true},
        {ui->pg0104, QStringLiteral("EXAMEQUALIFICACAOPG"), &QueryExame, true, false, true, true},
        {ui->pg0151, QStringLiteral("ESTAGIODOCENCIA"), &QueryEstagio},
        {ui->pg0179, QStringLiteral("PUBLICACAO"), &QueryPublicacao, false, false, true},
        {ui->pg0180, QStringLiteral("RECITAL"), &QueryRecital, true, false, true, true},
    };
    for (Tipo& tipo : m_tipos) {
        const Tipo* k = &tipo;
        for (ui::DataSource* f : findChildren<ui::DataSource*>())
            if (f->dataSet() == tipo.lista)
                tipo.fonte = f;
        tipo.lista->events().newRecord = [this](db::DataSet& d) {
            d.field(kCodPessoa).setValue(CodPessoaAluno);
            d.field(kNrSeq).setValue(NrSeqAlunoCursoAluno);
        };
        tipo.lista->events().beforePost = [this](db::DataSet& d) { NovaAtividade(d); };
        tipo.lista->events().updateRecord = [this, k](db::DataSet& d, db::UpdateKind kind) {
            AplicaAtividade(*k, d, kind);
            return db::UpdateAction::Applied;
        };
    }
    QueryProjeto.events().afterScroll = [this](db::DataSet&) {
        if (!m_abrindo)
            ProjetoMudou();
    };
    montaDipLegal();
    for (QPlainTextEdit* memo : {static_cast<QPlainTextEdit*>(ui->MemoDescricaoProjeto),
                                 static_cast<QPlainTextEdit*>(ui->MemoObservacao),
                                 static_cast<QPlainTextEdit*>(ui->MemoRecomendacao)})
        memo->viewport()->installEventFilter(this);
    // Created on the first tab and the project's first sub-tab.
    ui->PageControlAtividade->setCurrentIndex(0);
    ui->PageControlProjeto->setCurrentIndex(0);
    PageControlAtividadeChange();
    ProjetoMudou();
}

TFrameAcompanhaAtividadeEnsino::~TFrameAcompanhaAtividadeEnsino()
{
    // The other activities' handlers read this tab's form: they go before it.
    delete m_outras;
}

QTabWidget* TFrameAcompanhaAtividadeEnsino::PageControlAtividade() const
{
    return ui->PageControlAtividade;
}

QTabWidget* TFrameAcompanhaAtividadeEnsino::PageControlProjeto() const
{
    return ui->PageControlProjeto;
}

void TFrameAcompanhaAtividadeEnsino::montaLista(db::QueryDataSet& q, const QString& sql,
                                                const QString& tabela, const QStringList& chaves,
                                                const QStringList& colunas)
{
    q.setSql(sql);
    q.setCachedUpdates(true);
    q.setKeyFields(chaves.join(QLatin1Char(';')));
    q.setUpdateObject(
        db::UpdateSql::forTable(db::Dialect::of(m_contexto.db), tabela, chaves, colunas));
    q.setParam(kCodPessoa, 0);
    q.setParam(kNrSeq, 0);
}

void TFrameAcompanhaAtividadeEnsino::montaListas()
{
    const QString comum =
        QStringLiteral(", A.DataInicio, A.DataFim, A.Titulo, A.NrSeqAcompanhaAtividade as "
                       "AtividadeComum");
    montaLista(QueryProjeto,
               QStringLiteral("select K.*") + comum + QStringLiteral(" from PROJETOALUNOPG K") +
                   kJuntaComum + kDoVinculo + QStringLiteral(" order by K.NrSeqAcompanhaAtividade"),
               QStringLiteral("PROJETOALUNOPG"), kChave, kColunasProjeto);
    montaLista(QueryTrabalho,
               QStringLiteral("select K.*") + comum +
                   QStringLiteral(" from TRABALHOINDIVIDUALPG K") + kJuntaComum + kDoVinculo +
                   QStringLiteral(" order by A.DataInicio, K.NrSeqAcompanhaAtividade"),
               QStringLiteral("TRABALHOINDIVIDUALPG"), kChave,
               {QStringLiteral("Conceito"), QStringLiteral("Credito")});
    montaLista(QueryExame,
               QStringLiteral("select K.*") + comum +
                   QStringLiteral(" from EXAMEQUALIFICACAOPG K") + kJuntaComum + kDoVinculo +
                   QStringLiteral(" order by A.DataInicio, K.NrSeqAcompanhaAtividade"),
               QStringLiteral("EXAMEQUALIFICACAOPG"), kChave,
               {QStringLiteral("CodModalidadeExameQualificacao"),
                QStringLiteral("ParecerFavoravel"), QStringLiteral("Observacao"),
                QStringLiteral("Recomendacao"), QStringLiteral("IndicadorDispensaDefesa")});
    const QString periodo =
        QStringLiteral("CAST(%1.AnoPeriodo AS VARCHAR(4)) || '/' || CAST(%1.OrdemPeriodo AS "
                       "VARCHAR(4)) as %2");
    // Situation and supervisor are inner joins: an internship lacking either is not listed.
    montaLista(
        QueryEstagio,
        QStringLiteral("select K.*, TR.DenominacaoTipoRelacao, P.NomePessoa as NomeOrientador, ") +
            periodo.arg(QStringLiteral("PM"), QStringLiteral("PeriodoMatricula")) +
            QStringLiteral(", ") +
            periodo.arg(QStringLiteral("PA"), QStringLiteral("PeriodoAtividade")) +
            QStringLiteral(
                ", AE.NomeAtividadeEnsino, K.CodTurma as TurmaEstagio from ESTAGIODOCENCIA K "
                "join TIPORELACAO TR on TR.TipoRelacao = K.TipoRelacao "
                "join ADMINI.v_PESSOA P on P.CodPessoa = K.CodPessoaOrientador "
                "left join PERIODOLETIVO PM on PM.CodPeriodoLetivo = K.PeriodoLetivoValidade "
                "left join PERIODOLETIVO PA on PA.CodPeriodoLetivo = "
                "K.PeriodoLetivoValidadeTurma "
                "left join ATIVIDADEENSINO AE on AE.CodAtividadeEnsino = K.CodAtividadeEnsino") +
            kDoVinculo +
            QStringLiteral(" order by K.PeriodoLetivoValidade, K.NrSeqAcompanhaAtividade"),
        QStringLiteral("ESTAGIODOCENCIA"), kChave,
        {QStringLiteral("PeriodoLetivoValidade"), QStringLiteral("CodPessoaOrientador"),
         QStringLiteral("TipoRelacao"), QStringLiteral("Conceito"),
         QStringLiteral("PeriodoLetivoValidadeTurma"), QStringLiteral("CodAtividadeEnsino"),
         QStringLiteral("CodTurma"), QStringLiteral("NrSeqTurma"), QStringLiteral("NrCreditos"),
         QStringLiteral("UsuarioUltimaAtu"), QStringLiteral("DataUltimaAtu")});
    montaLista(QueryPublicacao,
               QStringLiteral("select K.*, A.Titulo, A.NrSeqAcompanhaAtividade as AtividadeComum "
                              "from PUBLICACAO K") +
                   kJuntaComum + kDoVinculo +
                   QStringLiteral(" order by K.DataPublicacao, K.NrSeqAcompanhaAtividade, "
                                  "K.NrSeqPublicacao"),
               QStringLiteral("PUBLICACAO"),
               kChave + QStringList{QStringLiteral("NrSeqPublicacao")},
               {QStringLiteral("DataPublicacao"), QStringLiteral("LocalPublicacao"),
                QStringLiteral("IndicadorAprovado"), QStringLiteral("DiplomaLegal"),
                QStringLiteral("Credito"), QStringLiteral("Conceito")});
    // A recital without its type is not listed.
    montaLista(QueryRecital,
               QStringLiteral("select K.*, A.DataInicio, A.Titulo, A.NrSeqAcompanhaAtividade as "
                              "AtividadeComum, TR.DenominacaoTipoRecital, "
                              "I.DenominacaoInstrumentoMusical from RECITAL K") +
                   kJuntaComum +
                   QStringLiteral(" join TIPORECITAL TR on TR.CodTipoRecital = K.CodTipoRecital "
                                  "left join INSTRUMENTOMUSICAL I on "
                                  "I.CodInstrumentoMusical = K.CodInstrumentoMusical") +
                   kDoVinculo +
                   QStringLiteral(" order by A.DataInicio, K.NrSeqAcompanhaAtividade, "
                                  "K.NrSeqRecital"),
               QStringLiteral("RECITAL"), kChave + QStringList{QStringLiteral("NrSeqRecital")},
               {QStringLiteral("CodTipoRecital"), QStringLiteral("CodInstrumentoMusical"),
                QStringLiteral("IndicadorAprovado"), QStringLiteral("Observacao")});
    for (db::QueryDataSet* q : {&QueryProjeto, &QueryTrabalho, &QueryExame, &QueryRecital})
        declaraData(*q, kInicio, "Início");
    for (db::QueryDataSet* q : {&QueryProjeto, &QueryTrabalho, &QueryExame})
        declaraData(*q, kFim, "Fim");
    declaraData(QueryProjeto, QStringLiteral("DataHomologacao"), "Homologação");
    QueryCabecalho.setSql(QStringLiteral(
        "select QC.NomeCurso, N.NomeNivelCursoPG, AC.DataIngresso from ALUNOCURSOPG AC "
        "join CURSOPG C on C.CodCurso = AC.CodCurso "
        "join CURSOQORVA QC on QC.CodCurso = AC.CodCurso "
        "left join NIVELCURSOPG N on N.CodNivelCursoPG = C.CodNivelCursoPG "
        "where AC.CodPessoa = :CodPessoa and AC.NrSeqAlunoCursoPG = :NrSeqAlunoCursoPG"));
    QueryCabecalho.setParam(kCodPessoa, 0);
    QueryCabecalho.setParam(kNrSeq, 0);
    declaraData(QueryCabecalho, QStringLiteral("DataIngresso"), "Ingresso");

    // The lookups are read once and kept.
    const std::pair<db::QueryDataSet*, const char*> consultas[] = {
        {&QueryTipoRelacao, "select TipoRelacao, DenominacaoTipoRelacao from TIPORELACAO "
                            "order by DenominacaoTipoRelacao"},
        {&QueryModalidade, "select CodModalidadeExameQualificacao, DenominaModalidadeExameQualifi "
                           "from TIPOMODALIDADEEXAMEQUALIFICA order by "
                           "DenominaModalidadeExameQualifi"},
        {&QueryEtapa, "select CodEtapaProjetoAlunoPG, DenominaEtapaProjetoAlunoPG from "
                      "ETAPAPROJETOALUNOPG order by CodEtapaProjetoAlunoPG"},
        {&QueryTipoRecital, "select CodTipoRecital, DenominacaoTipoRecital from TIPORECITAL "
                            "order by DenominacaoTipoRecital"},
        {&QueryInstrumento, "select CodInstrumentoMusical, DenominacaoInstrumentoMusical from "
                            "INSTRUMENTOMUSICAL order by DenominacaoInstrumentoMusical"}};
    for (const auto& [q, sql] : consultas) {
        q->setSql(QString::fromLatin1(sql));
        q->open();
    }
    // Empty until the student key is set; opened now for their columns.
    for (db::QueryDataSet* q : {&QueryProjeto, &QueryCabecalho, &QueryExame, &QueryTrabalho,
                                &QueryEstagio, &QueryPublicacao, &QueryRecital})
        q->open();
    mostraColunas(QueryProjeto, {{"DataInicio", "Início"}});
    mostraColunas(QueryTrabalho, {{"DataInicio", "Início"}});
    mostraColunas(QueryExame, {{"DataInicio", "Data"}});
    mostraColunas(QueryEstagio, {{"PeriodoMatricula", "Periodo Matricula"},
                                 {"PeriodoAtividade", "Periodo Atividade"},
                                 {"NomeAtividadeEnsino", "Nome Atividade de Ensino"},
                                 {"TurmaEstagio", "Turma"}});
    mostraColunas(QueryPublicacao, {{"DataPublicacao", "Data Publicacao"}, {"Titulo", "Título"}});
    mostraColunas(QueryRecital, {{"DataInicio", "Data"}, {"Titulo", "Título"}});
}

void TFrameAcompanhaAtividadeEnsino::montaDipLegal()
{
    m_dipLegal = std::make_unique<diplomalegal::TCompDipLegal>(m_contexto.db);
    ConfiguraAtaComissao(*m_dipLegal, m_contexto);
}

frame::ParteRegistro TFrameAcompanhaAtividadeEnsino::Parte(QWidget* pagina)
{
    return {.pagina = pagina, .codigo = QStringLiteral("pg0101"), .aoMostrar = [this] {
                CodPessoaAluno = Vinculo().CodPessoa;
                NrSeqAlunoCursoAluno = Vinculo().NrSeqAlunoCursoPG;
                AbreAtividadesAluno();
            }};
}

std::vector<frame::ParteRegistro> TFrameAcompanhaAtividadeEnsino::Partes()
{
    const auto muda = [this] { PageControlAtividadeChange(); };
    return {
        {.pagina = ui->pg0106,
         .dataSet = &QueryProjeto,
         .codigo = QStringLiteral("pg0106"),
         .aoMostrar = muda},
        {.pagina = ui->pg0103,
         .dataSet = &QueryTrabalho,
         .codigo = QStringLiteral("pg0103"),
         .navegando = {ui->DBGridTrabalho},
         .aoMostrar = muda},
        {.pagina = ui->pg0104,
         .dataSet = &QueryExame,
         .codigo = QStringLiteral("pg0104"),
         .navegando = {ui->DBGridExame},
         .aoMostrar = muda},
        {.pagina = ui->pg0151,
         .dataSet = &QueryEstagio,
         .codigo = QStringLiteral("pg0151"),
         .emEdicao = {ui->ComboSituacao},
         .navegando = {ui->DBGridEstagio},
         .aoMostrar = muda},
        {.pagina = ui->pg0179,
         .dataSet = &QueryPublicacao,
         .codigo = QStringLiteral("pg0179"),
         .emEdicao = {ui->EditTituloPublicacao, ui->EditDataPublicacao, ui->EditLocalPublicacao},
         .navegando = {ui->DBGridPublicacao},
         .aoMostrar = muda},
        {.pagina = ui->pg0180,
         .dataSet = &QueryRecital,
         .codigo = QStringLiteral("pg0180"),
         .emEdicao = {ui->EditTituloRecital, ui->EditDataRecital, ui->ComboTipoRecital,
                      ui->ComboInstrumento},
         .navegando = {ui->DBGridRecital},
         .aoMostrar = muda}};
}

std::vector<frame::ParteRegistro> TFrameAcompanhaAtividadeEnsino::PartesProjeto()
{
    const auto muda = [this] { ProjetoDoSubTab(); };
    // The thesis is the project's: without one there is nothing to show.
    const auto sai = [this](QString& recusa) {
        if (editando(QueryProjeto))
            return false;
        if (QueryProjeto.isActive() && !QueryProjeto.isEmpty())
            return true;
        recusa = u8("É necessário cadastrar um projeto antes!");
        return false;
    };
    return {
        {.pagina = ui->Projeto,
         .emEdicao = QList<QWidget*>{ui->EditInicioProjeto, ui->ComboEtapa, ui->GroupDescricao} +
                     m_tese->ControlesProjeto(),
         .navegando = QList<QWidget*>{ui->DBGridProjeto} + m_tese->ListasProjeto(),
         .aoMostrar = muda,
         .podeSair = sai},
        {.pagina = ui->Tese, .emEdicao = m_tese->ControlesEdicao(), .aoMostrar = muda}};
}

void TFrameAcompanhaAtividadeEnsino::MostraVinculo(const VinculoAluno& vinculo,
                                                   frame::EstadoForm estado,
                                                   const frame::Direitos& direitos)
{
    TAbaVinculoAluno::MostraVinculo(vinculo, estado, direitos);
    // A link chosen elsewhere while the tab is on view: its activities now.
    const bool outro =
        vinculo.CodPessoa != CodPessoaAluno || vinculo.NrSeqAlunoCursoPG != NrSeqAlunoCursoAluno;
    if (outro && isVisible() && !(DataSetAtividade && editando(*DataSetAtividade))) {
        CodPessoaAluno = vinculo.CodPessoa;
        NrSeqAlunoCursoAluno = vinculo.NrSeqAlunoCursoPG;
        AbreAtividadesAluno();
    }
}

void TFrameAcompanhaAtividadeEnsino::AbreAtividadesAluno()
{
    for (const Tipo& tipo : m_tipos)
        if (editando(*tipo.lista))
            return;
    // Read again in place: one reset of each list's grid and controls.
    m_abrindo = true;
    for (db::QueryDataSet* q : {&QueryProjeto, &QueryCabecalho, &QueryExame, &QueryTrabalho,
                                &QueryEstagio, &QueryPublicacao, &QueryRecital}) {
        q->setParam(kCodPessoa, CodPessoaAluno);
        q->setParam(kNrSeq, NrSeqAlunoCursoAluno);
        if (!q->isActive() || q->updatesPending()) {
            q->close();
            q->open();
            continue;
        }
        q->refresh();
        if (q->recNo() > 1)
            q->first();
    }
    m_abrindo = false;
    ProjetoMudou();
}

void TFrameAcompanhaAtividadeEnsino::ProjetoMudou()
{
    const bool temProjeto = QueryProjeto.isActive() && !QueryProjeto.isEmpty() &&
                            QueryProjeto.state() != db::DataSetState::Insert;
    NrSeqProjetoAluno = temProjeto ? QueryProjeto.field(kNrSeqAtividade).asInteger() : 0;
    // Enrolments of the project in the thesis: what "Visualiza Matrícula" shows.
    const bool matriculado =
        NrSeqProjetoAluno > 0 &&
        !db::select(m_contexto.db,
                    QStringLiteral("select PeriodoLetivoValidade from HISTORICOPROJETOALUNOPG "
                                   "where CodPessoa = :P and NrSeqAlunoCursoPG = :N and "
                                   "NrSeqAcompanhaAtividade = :A"),
                    {{QStringLiteral("P"), CodPessoaAluno},
                     {QStringLiteral("N"), NrSeqAlunoCursoAluno},
                     {QStringLiteral("A"), NrSeqProjetoAluno}})
             .isEmpty();
    ui->BotaoVisualizaMatricula->setEnabled(matriculado);
    if (!editando(QueryProjeto))
        m_tese->Abre(CodPessoaAluno, NrSeqAlunoCursoAluno, NrSeqProjetoAluno);
}

bool TFrameAcompanhaAtividadeEnsino::teseMostrada() const
{
    return ui->PageControlProjeto->currentWidget() == ui->Tese;
}

void TFrameAcompanhaAtividadeEnsino::PageControlAtividadeChange()
{
    QWidget* pagina = ui->PageControlAtividade->currentWidget();
    IdentificacaoAtividade = pagina->objectName();
    // Only the shown tab's controls follow their list; the others catch up
    // when shown.
    for (const Tipo& tipo : m_tipos) {
        const bool mostrado = tipo.pagina == pagina;
        if (mostrado)
            DataSetAtividade = tipo.lista;
        tipo.fonte->setDataSet(mostrado ? tipo.lista : nullptr);
    }
    ProjetoDoSubTab();
}

void TFrameAcompanhaAtividadeEnsino::ProjetoDoSubTab()
{
    // Each sub-tab writes its own columns of the project.
    const bool tese = ui->PageControlProjeto->currentWidget() == ui->Tese;
    m_fonteTese->setDataSet(
        tese && ui->PageControlAtividade->currentWidget() == ui->pg0106 ? &QueryProjeto : nullptr);
    if (!editando(QueryProjeto))
        QueryProjeto.setUpdateObject(db::UpdateSql::forTable(
            db::Dialect::of(m_contexto.db), QStringLiteral("PROJETOALUNOPG"), kChave,
            tese ? kColunasTese : kColunasProjeto));
}

void TFrameAcompanhaAtividadeEnsino::AlteraEstadoFrame(frame::EstadoForm estado, bool permNovo,
                                                       bool permAlterar, bool permExcluir)
{
    m_tese->HabilitaBotoes(!frame::emEdicaoOuInclusao(estado));
    m_outras->AlteraEstado(estado);
    frame::BarraRegistro* barra = m_contexto.barra;
    if (!barra)
        return;
    if (frame::emEdicaoOuInclusao(estado)) {
        barra->Estado_dos_Botoes(frame::BotoesBarra::emEdicao());
        return;
    }
    db::DataSet* lista = DataSetAtividade;
    const bool vinculo = NrSeqAlunoCursoAluno > 0;
    const bool temLinha = vinculo && lista && lista->isActive() && !lista->isEmpty();
    // New theses are entered from the project.
    const bool tese = lista == &QueryProjeto && ui->PageControlProjeto->currentWidget() == ui->Tese;
    using frame::liga;
    barra->Estado_dos_Botoes({.novo = liga(vinculo && permNovo && !tese),
                              .alterar = liga(temLinha && permAlterar),
                              .excluir = liga(temLinha && permExcluir)});
}

bool TFrameAcompanhaAtividadeEnsino::ConsisteAtividade(QWidget*& controle, QString& mensagem)
{
    // Each kind brings its own rules, shown by themselves.
    if (DataSetAtividade == &QueryProjeto)
        return m_tese->Consiste(teseMostrada());
    if (DataSetAtividade && DataSetAtividade != &QueryProjeto)
        return m_outras->Consiste(*DataSetAtividade, controle, mensagem);
    return true;
}

bool TFrameAcompanhaAtividadeEnsino::ConsisteExclusao(QString& mensagem, bool& pergunta)
{
    if (DataSetAtividade != &QueryProjeto)
        return true;
    if (teseMostrada()) {
        if (m_tese->TemBanca())
            return true;
        mensagem = u8("Não há registros para exclusão!");
        return false;
    }
    // The project takes everything of it: asked after the usual question.
    pergunta = false;
    return msg().question(u8("Confirma Exclusão?"), kTituloSistema) &&
           msg().question(u8("Você está excluindo o Projeto e todas as informações a ele "
                             "associadas!\nDeseja continuar?"),
                          kTituloSistema);
}

void TFrameAcompanhaAtividadeEnsino::RecarregaAtividade()
{
    db::DataSet* lista = DataSetAtividade;
    if (!lista || editando(*lista))
        return;
    const QVariant atual = lista->isEmpty() ? QVariant() : lista->field(kNrSeqAtividade).value();
    lista->close();
    lista->open();
    if (!atual.isNull())
        lista->locate(kNrSeqAtividade, atual);
    if (lista == &QueryProjeto)
        ProjetoMudou();
}

const TFrameAcompanhaAtividadeEnsino::Tipo*
TFrameAcompanhaAtividadeEnsino::tipoDe(const db::DataSet& lista) const
{
    for (const Tipo& tipo : m_tipos)
        if (tipo.lista == &lista)
            return &tipo;
    return nullptr;
}

// Before a row is posted, inside the save's transaction: a new activity
// takes the link's next number, shared by every kind.
void TFrameAcompanhaAtividadeEnsino::NovaAtividade(db::DataSet& lista)
{
    const QSqlDatabase& base = m_contexto.db;
    const qlonglong usuario = m_contexto.usuario ? m_contexto.usuario->CodPessoa.toLongLong() : 0;
    if (&lista == &QueryEstagio) {
        lista.field(QStringLiteral("UsuarioUltimaAtu")).setValue(usuario);
        lista.field(QStringLiteral("DataUltimaAtu")).setValue(db::Clock::nowOn(base));
    }
    if (lista.state() != db::DataSetState::Insert)
        return;
    const db::Params vinculo{{QStringLiteral("P"), CodPessoaAluno},
                             {QStringLiteral("N"), NrSeqAlunoCursoAluno}};
    lista.field(kCodPessoa).setValue(CodPessoaAluno);
    lista.field(kNrSeq).setValue(NrSeqAlunoCursoAluno);
    const qlonglong atividade =
        db::selectValue(base,
                        QStringLiteral("select coalesce(max(NrSeqAcompanhaAtividade), 0) + 1 "
                                       "from ACOMPANHAATIVIDADEENSINOPG where CodPessoa = :P "
                                       "and NrSeqAlunoCursoPG = :N"),
                        vinculo)
            .toLongLong();
    lista.field(kNrSeqAtividade).setValue(atividade);
    db::Params daAtividade = vinculo;
    daAtividade.insert(QStringLiteral("A"), atividade);
    // Publications and recitals number their rows within the activity.
    for (const auto& [propria, coluna, tabela] :
         {std::tuple{&QueryPublicacao, "NrSeqPublicacao", "PUBLICACAO"},
          std::tuple{&QueryRecital, "NrSeqRecital", "RECITAL"}}) {
        if (&lista != propria)
            continue;
        const QString c = QString::fromLatin1(coluna);
        lista.field(c).setValue(
            db::selectValue(base,
                            QStringLiteral("select coalesce(max(%1), 0) + 1 from %2 where "
                                           "CodPessoa = :P and NrSeqAcompanhaAtividade = :A and "
                                           "NrSeqAlunoCursoPG = :N")
                                .arg(c, QLatin1String(tabela)),
                            daAtividade)
                .toLongLong());
    }
    // An internship entered without its situation is stored as situation 6.
    if (&lista == &QueryEstagio && lista.field(QStringLiteral("TipoRelacao")).isNull())
        lista.field(QStringLiteral("TipoRelacao")).setValue(6);
}

// One cached change of a kind's list, with its common and history rows; the
// student window's transaction holds all of it.
void TFrameAcompanhaAtividadeEnsino::AplicaAtividade(const Tipo& tipo, db::DataSet& lista,
                                                     db::UpdateKind kind)
{
    switch (kind) {
    case db::UpdateKind::Insert:
        GravaComum(tipo, lista, kind);
        InsereHistorico(lista);
        lista.applyUpdateObject(kind);
        break;
    case db::UpdateKind::Modify:
        if (tipo.projeto) {
            m_tese->Grava(
                teseMostrada(), [&] { GravaComum(tipo, lista, kind); },
                [&] { lista.applyUpdateObject(kind); });
            break;
        }
        GravaComum(tipo, lista, kind);
        lista.applyUpdateObject(kind);
        break;
    case db::UpdateKind::Delete:
        ExcluiAtividade(tipo, lista);
        break;
    }
}

void TFrameAcompanhaAtividadeEnsino::GravaComum(const Tipo& tipo, db::DataSet& lista,
                                                db::UpdateKind kind)
{
    const bool inclusao = kind == db::UpdateKind::Insert;
    db::Params p = chaveDe(lista, !inclusao);
    p.insert(QStringLiteral("I"), tipo.inicio ? dataHora(lista.field(kInicio).value())
                                              : nulo(QMetaType::fromType<QDateTime>()));
    p.insert(QStringLiteral("F"), tipo.fim ? dataHora(lista.field(kFim).value())
                                           : nulo(QMetaType::fromType<QDateTime>()));
    p.insert(QStringLiteral("T"), tipo.titulo ? texto(lista.field(kTitulo).value())
                                              : nulo(QMetaType::fromType<QString>()));
    if (inclusao) {
        db::exec(m_contexto.db,
                 QStringLiteral("insert into ACOMPANHAATIVIDADEENSINOPG (CodPessoa, "
                                "NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade, DataInicio, DataFim, "
                                "Titulo) values (:P, :N, :A, :I, :F, :T)"),
                 p);
        return;
    }
    // An internship shows nothing of its common row: it stays as inserted.
    if (!lista.hasField(kAtividadeComum))
        return;
    // Written back only while stored as read, and only what the person
    // changed in the list: a box left as shown (a date with its time of day,
    // a title of blanks) keeps the stored value. The project's end is not
    // edited here: it stays as it was read.
    QList<db::ColumnValue> valores;
    if (tipo.inicio)
        valores.append(
            {kInicio, p.value(QStringLiteral("I")), false, lista.field(kInicio).shown()});
    if (tipo.fim && !tipo.projeto)
        valores.append({kFim, p.value(QStringLiteral("F")), false, lista.field(kFim).shown()});
    if (tipo.titulo)
        valores.append(
            {kTitulo, p.value(QStringLiteral("T")), false, lista.field(kTitulo).shown()});
    db::writeOrHold(m_contexto.db, kTabelaComum,
                    lista.writeAsRead(kTabelaComum, {kAtividadeComum}, valores),
                    QStringLiteral("CodPessoa = :P and NrSeqAlunoCursoPG = :N"),
                    {{QStringLiteral("P"), p.value(QStringLiteral("P"))},
                     {QStringLiteral("N"), p.value(QStringLiteral("N"))}});
}

// The history row of a new activity, numbered over all the student's links.
void TFrameAcompanhaAtividadeEnsino::InsereHistorico(db::DataSet& lista)
{
    const QSqlDatabase& base = m_contexto.db;
    const qlonglong pessoa = lista.field(kCodPessoa).asInteger();
    const qlonglong numero =
        db::selectValue(base,
                        QStringLiteral("select coalesce(max(NrSeqHistoricoCurso), 0) + 1 from "
                                       "HISTORICOCURSOALUNOPG where CodPessoa = :P"),
                        {{QStringLiteral("P"), pessoa}})
            .toLongLong();
    frame::TDados dados;
    dados.setConnectionName(base.connectionName());
    dados.InsereHistoricoCursoAluno(historico::LinhaAtividade(
        pessoa, lista.field(kNrSeq).asInteger(), numero, lista.field(kNrSeqAtividade).asInteger(),
        m_contexto.usuario ? m_contexto.usuario->CodPessoa.toLongLong() : 0,
        db::Clock::nowOn(base)));
}

void TFrameAcompanhaAtividadeEnsino::ExcluiAtividade(const Tipo& tipo, db::DataSet& lista)
{
    const QSqlDatabase& base = m_contexto.db;
    const db::Params chave = chaveDe(lista, true);
    const QString onde = QStringLiteral(" where CodPessoa = :P and NrSeqAcompanhaAtividade = :A "
                                        "and NrSeqAlunoCursoPG = :N");
    if (tipo.projeto && teseMostrada()) {
        m_tese->ExcluiTese(chave);
        return;
    }
    // Written without the check: a rule's effect inside the save: deleting the
    // project takes every note of the course link with it; the project's own
    // delete below compares it as read and otherwise refuses the whole save.
    if (tipo.projeto)
        db::exec(base,
                 QStringLiteral("delete from ANOTACAOPG where CodPessoa = :P and "
                                "NrSeqAlunoCursoPG = :N"),
                 {{QStringLiteral("P"), chave.value(QStringLiteral("P"))},
                  {QStringLiteral("N"), chave.value(QStringLiteral("N"))}});
    // Written without the check: details of a compared delete: the activity's
    // history row goes with it, as above.
    db::exec(base, QStringLiteral("delete from HISTORICOCURSOALUNOPG") + onde, chave);
    // The project's own row goes after its committees, which hang on its periods.
    if (!tipo.projeto)
        lista.applyUpdateObject(db::UpdateKind::Delete);
    // Written without the check: details of a compared delete: the activity's
    // committees with their examiners and links, and the project's periods,
    // go with the activity, whose row's delete is compared.
    if (tipo.banca || tipo.projeto)
        for (const QString& tabela : tipo.projeto ? kCascataProjeto : kCascataBanca)
            db::exec(base, QStringLiteral("delete from ") + tabela + onde, chave);
    if (tipo.projeto)
        lista.applyUpdateObject(db::UpdateKind::Delete);
    if (lista.hasField(kAtividadeComum)) {
        // The common row the list showed goes as read.
        const db::RowAsRead lida = lista.rowAsRead(kTabelaComum, {kAtividadeComum});
        db::Params q = lida.params;
        q.insert(chave);
        db::execOneRow(base,
                       QStringLiteral("delete from ACOMPANHAATIVIDADEENSINOPG where CodPessoa = "
                                      ":P and NrSeqAlunoCursoPG = :N and ") +
                           lida.asRead,
                       q);
        return;
    }
    // Written without the check: details of a compared delete: an internship's
    // common row, none of whose columns it shows, goes with the internship,
    // whose delete above compares it as read.
    db::exec(base, QStringLiteral("delete from ACOMPANHAATIVIDADEENSINOPG") + onde, chave);
}

void TFrameAcompanhaAtividadeEnsino::AbreTextoLongo(QPlainTextEdit* memo, const QString& titulo,
                                                    db::DataSet* dataSet, const QString& campo)
{
    frame::TFAtividadeEnsinoSumula::Abre(m_contexto, m_dono, nullptr,
                                         {.memo = memo,
                                          .titulo = titulo,
                                          .dataSet = dataSet,
                                          .campo = campo,
                                          .modo = editando(*dataSet)
                                                      ? frame::TFAtividadeEnsinoSumula::Editavel
                                                      : frame::TFAtividadeEnsinoSumula::SoLeitura});
}

bool TFrameAcompanhaAtividadeEnsino::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::MouseButtonDblClick) {
        const struct
        {
            QPlainTextEdit* memo;
            const char* titulo;
            db::DataSet* dataSet;
            const char* campo;
        } memos[] = {{ui->MemoDescricaoProjeto, "Descrição", &QueryProjeto, "Descricao"},
                     {ui->MemoObservacao, "Observação", &QueryExame, "Observacao"},
                     {ui->MemoRecomendacao, "Recomendação", &QueryExame, "Recomendacao"}};
        for (const auto& m : memos) {
            if (objeto != m.memo->viewport())
                continue;
            if (!m.dataSet->isActive() || (m.dataSet->isEmpty() && !editando(*m.dataSet)))
                return true;
            ui::reportErrors([&] {
                AbreTextoLongo(m.memo, u8(m.titulo), m.dataSet, QString::fromLatin1(m.campo));
            });
            return true;
        }
    }
    return TAbaVinculoAluno::eventFilter(objeto, evento);
}

} // namespace alunos
