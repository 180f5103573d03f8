/*
 * Sets up, checks and saves a lato-sensu course held in two cached datasets of the window:
 * QueryCurso, which joins CURSOQORVA and CURSOPG, and QueryCursoPGEdicao with the course's
 * editions. A new course is first posted to the cache (GuardaCursoNovo), later written ahead of
 * its first edition (GravaCursoPendente), and then confirmed after the commit or dropped. The
 * updateRecord handlers write what one update object cannot: the second table, the dependent rows,
 * and the course's name taken from its latest edition. m_cursoPendente and m_codCurso carry the
 * state between these steps. The Consiste methods are separate checks that hand back the control
 * and text of the first problem found.
 */
#include "cursos/registrocursolato.h"

#include "components/localiza/localizabd.h"
#include "cursos/camposcurso.h"
#include "cursos/emedicao.h"
#include "cursos/formcursolato.h"
#include "cursos/turmascursolato.h"
#include "frame/clausuladireitos.h"
#include "frame/dadoslocaliza.h"
#include "frame/dmlocalizacoes.h"
#include "frame/formlocareaconhec.h"
#include "frame/numeroprocesso.h"
#include "platform/db/dialect.h"
#include "platform/db/field.h"
#include "platform/db/holdasread.h"
#include "platform/db/sql.h"
#include "platform/db/updatesql.h"
#include "platform/ui/binding.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messages.h"
#include "ui_formcursolato.h"

#include <QDateTime>
#include <QRegularExpressionValidator>
#include <QToolButton>

namespace cursos {

namespace {

// The university's process-number prefix: an emptied number shows it again
// while editing, and a number left as the bare prefix is stored empty.
const QString kPrefixoProcesso = QStringLiteral("61874");

// Serves as the afterEdit hook of both datasets, so an existing row with no number shows the
// prefix as soon as its editing starts. The matching limpaPrefixo has to run before the post, or
// the bare prefix would be stored.
db::DataSetEvents::Hook repoePrefixo(const QString& nome)
{
    // The name is captured by copy: the hook runs long after this call has returned, when the
    // caller's temporary string is gone.
    return [nome](db::DataSet& d) {
        if (d.field(nome).asString().isEmpty())
            d.field(nome).setValue(kPrefixoProcesso);
    };
}

// Compares the whole text, so a number that merely begins with the prefix is kept. The db::Field
// is a handle on the row's value: clearing it through a const reference still changes the dataset.
void limpaPrefixo(const db::Field& numero)
{
    if (numero.asString() == kPrefixoProcesso)
        numero.clear();
}

// A field left empty (null or blanks).
bool vazio(db::DataSet& q, const char* nome)
{
    const db::Field f = q.field(QString::fromLatin1(nome));
    return f.isNull() || f.asString().trimmed().isEmpty();
}

// One required-field rule: the column tested, the control handed back when it is empty, and the
// message as UTF-8 bytes, which preenchidos decodes. The pointers are borrowed from literals and
// from the window's controls.
struct Obrigatorio
{
    const char* campo;
    QWidget* controle;
    const char* mensagem;
};

// The first required field left empty gives its control and text.
bool preenchidos(db::DataSet& q, std::initializer_list<Obrigatorio> campos, QWidget*& controle,
                 QString& mensagem)
{
    // The order of the list decides which of several empty fields is reported. When all are
    // filled, controle and mensagem are left as the caller passed them.
    for (const Obrigatorio& o : campos)
        if (vazio(q, o.campo)) {
            controle = o.controle;
            mensagem = QString::fromUtf8(o.mensagem);
            return false;
        }
    return true;
}

// The CURSOPG row's own code, read under a name of its own.
const QString kCodCursoPG = QStringLiteral("CodCursoPG");

// The course's CURSOPG row as the course's dataset read it (its unit and
// level), which a write requires it to hold still.
db::RowAsRead cursoPGComoLido(db::DataSet& q)
{
    // The key is the alias CodCursoPG because the plain CodCurso in the course query comes from
    // CURSOQORVA. The query has to keep both columns for this comparison to address the CURSOPG
    // row.
    return q.rowAsRead(QStringLiteral("CURSOPG"), {kCodCursoPG});
}

const char* const kProcessoInexistente =
    "Número de Processo Inexistente! Tente outro Número de Processo.";

// Units that may hold a lato-sensu course.
localiza::DefinicaoLocaliza definicaoOrgao(bool comDireitos)
{
    using namespace localiza;
    DefinicaoLocaliza d;
    d.TxtTitulo = QStringLiteral("Selecione o Orgao");
    // Types 4 and 35 are left out first. A unit of type 8 or 11 then passes as it is, even with a
    // DataExtincaoOrgao; a unit of another type needs IndicadorOrgaoEnsino = 'S' and no
    // DataExtincaoOrgao. With comDireitos the rights clause is added to these conditions by "and",
    // so it can narrow the list but not widen it.
    d.SQL = {QStringLiteral("select distinct O.CodOrgao, O.NomeOrgao, O.SiglaOrgao, "
                            "O.NomeConsulta from ADMINI.ORGAO O, ADMINI.ORGAOQORVA OU"),
             QStringLiteral("where O.CodOrgao = OU.CodOrgao and OU.TipoOrgao not in (4,35) and "
                            "(OU.TipoOrgao in (8,11) or (OU.IndicadorOrgaoEnsino = 'S' and "
                            "OU.DataExtincaoOrgao is Null))") +
                 (comDireitos
                      ? QStringLiteral(" and ") + frame::existeDireitoNoOrgao(
                                                      QStringLiteral("O.CodOrgao"),
                                                      frame::aplicacaoSql(QStringLiteral("pg0056")))
                      : QString())};
    // The list narrowed by rights also asks to be loaded on opening; the unrestricted one keeps
    // the options the definition starts with.
    if (comDireitos)
        d.Opcoes = OpcoesPadrao() | olCarregarAoAbrir;
    d.TamInicialJanela = QSize(632, 445);
    d.CamposDeConsulta = {
        Campo("CodOrgao").tipo("INTEGER").largura(100).sql("O.CodOrgao"),
        frame::CampoSiglaOrgao("O.SiglaOrgao"),
        Campo("NomeOrgao", "Nome do Órgão")
            .tipo("VARCHAR(72)")
            .largura(501)
            .sql("O.NomeOrgao")
            .visivel(),
        CampoNomeConsulta("Nome do Órgão", "O.NomeConsulta").atual(),
    };
    return d;
}

// Active servants of the teaching categories.
localiza::DefinicaoLocaliza definicaoCoordenador()
{
    using namespace localiza;
    DefinicaoLocaliza d;
    d.TxtTitulo = QStringLiteral("Selecione o Coordenador");
    // The strings form one statement in this order. Two of them end in "and" and need the
    // condition that follows, so removing the last condition means removing the "and" before it
    // too.
    d.SQL = {QStringLiteral("select P.CodPessoa, P.NomePessoa, P.NomeConsulta, P.DataNascimento, "
                            "P.CPF, P.NrRegistroGeral, P.NomeMae"),
             QStringLiteral("from ADMINI.v_PESSOA P, ADMINI.SERVIDOR S, ADMINI.DADOFUNCIONAL DF"),
             QStringLiteral("where P.CodPessoa = S.CodPessoa and "
                            "S.MatriculaServidor = DF.MatriculaServidor and"),
             QStringLiteral("DF.DataDesligamento is Null and"),
             QStringLiteral("DF.CodCategoria in (15,16)")};
    // The mask is applied after the additions, so olCarregarAoAbrir ends up off even if the
    // standard options bring it.
    d.Opcoes = (OpcoesPadrao() | olPosicionarAoDigitar | olPermitirPosicionarAoDigitar |
                olManterUltimaPesquisa) &
               ~TOpcoesLocaliza(olCarregarAoAbrir);
    d.TamInicialJanela = QSize(586, 450);
    d.TiposDePesquisaPadrao.CamposNumericos = tpcFraseExata;
    d.TiposDePesquisaPadrao.CamposAlfaNumericos = tpcTermoInicial;
    d.CamposDeConsulta = {
        Campo("NomePessoa", "Nome").tipo("VARCHAR(72)").largura(241).sql("P.NomePessoa").visivel(),
        Campo("NomeConsulta", "Nome")
            .tipo("VARCHAR(72)")
            .largura(100)
            .sql("P.NomeConsulta")
            .consulta()
            .atual()
            .semAcento(),
        Campo("DataNascimento", "Data de Nascimento")
            .tipo("DATE")
            .largura(90)
            .sql("P.DataNascimento")
            .visivel()
            .consulta(),
        Campo("CPF").tipo("BIGINT").largura(90).sql("P.CPF").visivel().consulta(),
        Campo("NrRegistroGeral", "RG")
            .tipo("VARCHAR(20)")
            .largura(80)
            .sql("P.NrRegistroGeral")
            .visivel()
            .consulta(),
        Campo("NomeMae", "Nome da Mãe")
            .tipo("VARCHAR(72)")
            .largura(200)
            .sql("P.NomeMae")
            .visivel()
            .consulta(),
        Campo("CodPessoa").tipo("INTEGER").largura(10).sql("P.CodPessoa"),
    };
    return d;
}

} // namespace

// Keeps references only; the window is also the QObject parent. The datasets are not touched
// before Monta, nor the controls before LigaControles.
TRegistroCursoLato::TRegistroCursoLato(TFormCursoEspecializacao& janela,
                                       Ui::TFormCursoEspecializacao& controles)
    : QObject(&janela), m_janela(janela), m_ui(controles)
{
}

// Defined here, where localizabd.h is included, so that the dialog held by m_localizaCoordenador
// is a complete type when it is destroyed.
TRegistroCursoLato::~TRegistroCursoLato() = default;

QSqlDatabase TRegistroCursoLato::base() const
{
    return m_janela.Conexao();
}

// Gives both datasets their SQL, fields, keys and hooks. It neither binds :CodCurso nor opens
// anything: that is left to the caller, afterwards.
void TRegistroCursoLato::Monta()
{
    montaCurso();
    montaEdicao();
}

void TRegistroCursoLato::montaCurso()
{
    db::QueryDataSet& q = m_janela.QueryCurso;
    q.setCachedUpdates(true);
    // The inner join means a course without its CURSOPG row is not returned at all, while the left
    // join still returns one whose unit is not found in ORGAO, with NomeOrgao null.
    q.setSql(QStringLiteral(
        "select CU.CodCurso, CU.NomeCurso, CU.CodNivelCurso, CU.DataCriacao, CU.NrProcesso, "
        "CU.CodTipoSituacao, CU.AmbitoCurso, CU.ModalidadeEnsino, CPG.CodNivelCursoPG, "
        "CPG.CodOrgao, CPG.CodCurso as CodCursoPG, O.NomeOrgao "
        "from CURSOQORVA CU join CURSOPG CPG on (CPG.CodCurso = CU.CodCurso) "
        "left join ADMINI.ORGAO O on (O.CodOrgao = CPG.CodOrgao) "
        "where CU.CodCurso = :CodCurso"));
    // Covers the CURSOQORVA columns alone. CodOrgao and CodNivelCursoPG belong to CURSOPG and are
    // written by QueryCursoUpdateRecord, and NomeOrgao is there for display. A CURSOQORVA column
    // added to the query is not saved until it is listed here as well.
    q.setUpdateObject(
        db::UpdateSql::forTable(db::Dialect::of(base()), QStringLiteral("CURSOQORVA"), {kCodCurso},
                                {QStringLiteral("NomeCurso"), QStringLiteral("CodNivelCurso"),
                                 QStringLiteral("DataCriacao"), QStringLiteral("NrProcesso"),
                                 QStringLiteral("CodTipoSituacao"), QStringLiteral("AmbitoCurso"),
                                 QStringLiteral("ModalidadeEnsino")}));
    q.addKeyGenerator({.field = kCodCurso, .table = QStringLiteral("CURSOQORVA")});
    q.setKeyFields(kCodCurso);
    db::FieldDef numero;
    numero.name = QStringLiteral("NrProcesso");
    frame::MascaraProcesso(numero, frame::kMascaraNrProcesso);
    q.addField(numero);
    // The hooks hold this object's address, so it has to live as long as the dataset can still
    // fire them.
    q.events().newRecord = [this](db::DataSet& d) { QueryCursoNewRecord(d); };
    q.events().afterEdit = repoePrefixo(QStringLiteral("NrProcesso"));
    q.events().updateRecord = [this](db::DataSet& d, db::UpdateKind tipo) {
        return QueryCursoUpdateRecord(d, tipo);
    };
    m_fonteCurso = new ui::DataSource(&q, &m_janela);
    m_fonteCurso->setObjectName(QStringLiteral("DataSourceCurso"));
}

void TRegistroCursoLato::montaEdicao()
{
    db::QueryDataSet& q = m_janela.QueryCursoPGEdicao;
    q.setCachedUpdates(true);
    // Newest first, so the row the dataset stands on after opening is the latest edition.
    // PreparaNovaEdicao reads the name from the current row and relies on this.
    q.setSql(QStringLiteral("select CPGE.* from CURSOPGEDICAO CPGE where CodCurso = :CodCurso "
                            "order by EdicaoCurso DESC"));
    db::FieldDef edicao;
    edicao.name = kEdicao;
    edicao.type = db::FieldType::Integer;
    edicao.displayLabel = QStringLiteral("Edição");
    edicao.visible = true;
    edicao.displayWidth = 6;
    q.addField(edicao);
    // The same list builds the hidden fields below and the columns written by the update object.
    // The two key columns stay out of it and are given separately.
    const QStringList outros = {
        QStringLiteral("NomeCurso"),        QStringLiteral("Duracao"),
        QStringLiteral("Parecer"),          QStringLiteral("Credenciamento"),
        QStringLiteral("CodMantenedor"),    QStringLiteral("CodPeriodicidade"),
        QStringLiteral("UsuarioUltimaAtu"), QStringLiteral("DataUltimaAtu"),
        QStringLiteral("CargaHorariaMin"),  QStringLiteral("SituacaoEdicao"),
        QStringLiteral("CargaHorariaMax"),  QStringLiteral("DataInicio"),
        QStringLiteral("DataFim"),          QStringLiteral("AnoInicio"),
        QStringLiteral("CodProcesso")};
    for (const QString& nome : outros) {
        db::FieldDef f;
        f.name = nome;
        f.visible = false;
        // The type follows from the column's name: DataInicio starts with "Data" and becomes
        // DateTime, Parecer is one of the three named strings, and AnoInicio falls through to
        // Integer. A new text column must be added to the named ones, or it would be treated as a
        // number.
        f.type = nome.startsWith(QLatin1String("Data")) ? db::FieldType::DateTime
                 : nome == QLatin1String("NomeCurso") || nome == QLatin1String("Parecer") ||
                         nome == QLatin1String("CodProcesso")
                     ? db::FieldType::String
                     : db::FieldType::Integer;
        if (f.type == db::FieldType::DateTime)
            f.displayFormat = QStringLiteral("dd/mm/yyyy");
        if (nome == QLatin1String("CodProcesso"))
            frame::MascaraProcesso(f, frame::kMascaraCodProcesso);
        q.addField(f);
    }
    q.setUpdateObject(db::UpdateSql::forTable(
        db::Dialect::of(base()), QStringLiteral("CURSOPGEDICAO"), {kCodCurso, kEdicao}, outros));
    q.setKeyFields(QStringLiteral("CodCurso;EdicaoCurso"));
    // The first edition of a new course follows the course's code, which is
    // read again when both are written.
    q.addKeyGenerator({.field = kCodCurso, .compute = [this](const QSqlDatabase&, db::DataSet&) {
                           return m_janela.QueryCurso.field(kCodCurso).value();
                       }});
    q.events().newRecord = [this](db::DataSet& d) { QueryEdicaoNewRecord(d); };
    q.events().afterEdit = repoePrefixo(QStringLiteral("CodProcesso"));
    q.events().updateRecord = [this](db::DataSet& d, db::UpdateKind tipo) {
        return QueryEdicaoUpdateRecord(d, tipo);
    };
    m_fonteEdicao = new ui::DataSource(&q, &m_janela);
    m_fonteEdicao->setObjectName(QStringLiteral("DataSourceEdicao"));
}

void TRegistroCursoLato::LigaControles()
{
    // A validator has to match the whole text, so "12a" is refused, and the star keeps an emptied
    // field acceptable. The edit is the validator's parent and deletes it.
    const auto digitos = [](QLineEdit* edit) {
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), edit));
    };
    for (QLineEdit* edit :
         {static_cast<QLineEdit*>(m_ui.EditDuracao), static_cast<QLineEdit*>(m_ui.EditAnoInicio)})
        digitos(edit);
    frame::CursorAposPrefixo(m_ui.EditNrProcesso, kPrefixoProcesso);
    frame::CursorAposPrefixo(m_ui.EditCodProcesso, kPrefixoProcesso);
    connect(m_ui.BotaoOrgao, &QToolButton::clicked, this,
            ui::reporting([this] { RxDBComboEdit2ButtonClick(); }));
    connect(m_ui.BotaoCoordenador, &QToolButton::clicked, this,
            ui::reporting([this] { BotaoCoordenadorClick(); }));
    // The name follows the latest edition: it is not typed while editing.
    connect(m_ui.EditNome, &QLineEdit::textEdited, this, [this] {
        // On a row being inserted the name is typed freely, since there is no edition yet for it
        // to follow.
        if (m_janela.QueryCurso.state() != db::DataSetState::Edit)
            return;
        // Puts the field's value back over what was typed. Qt emits textEdited for the user's own
        // edits and not for setText, so text set by the program does not bring this handler up
        // again.
        m_ui.EditNome->loadField();
        m_janela.informa(
            QStringLiteral("O Nome do Curso é o mesmo nome da ultima edição do curso!"));
    });
    // One dialog serves all the clicks on the coordinator button. The unit dialog is instead built
    // at each click, because its SQL depends on the user's rights.
    m_localizaCoordenador =
        std::make_unique<localiza::TLocalizaBDDialog>(base(), definicaoCoordenador(), &m_janela);
    m_localizaCoordenador->setObjectName(QStringLiteral("LocalizaCoordenador"));
}

// Has to run while the row is still being edited, just before its post, since it changes a field.
void TRegistroCursoLato::AntesPostCurso()
{
    // "61874" alone becomes an empty number; "618740001" is stored as typed.
    limpaPrefixo(m_janela.QueryCurso.field(QStringLiteral("NrProcesso")));
}

// Like AntesPostCurso, belongs before the post of the edition: it takes the bare prefix off and
// stamps who changed the row and when.
void TRegistroCursoLato::AntesPostEdicao()
{
    db::DataSet& q = m_janela.QueryCursoPGEdicao;
    limpaPrefixo(q.field(QStringLiteral("CodProcesso")));
    // Without a user in the context the code already in the row stays, while the date below is
    // still renewed.
    if (m_janela.contexto().usuario)
        q.field(QStringLiteral("UsuarioUltimaAtu"))
            .setValue(m_janela.usuario().CodPessoa.toLongLong());
    // The day comes from the window's hoje() and the time is fixed at midnight, so two changes
    // made on one day carry the same stamp.
    q.field(QStringLiteral("DataUltimaAtu")).setValue(QDateTime(m_janela.hoje(), QTime(0, 0)));
}

// Must be called before the new edition is appended: afterwards the current row would be the blank
// one and its name empty. QueryEdicaoNewRecord then uses the name kept here.
void TRegistroCursoLato::PreparaNovaEdicao()
{
    db::DataSet& edicoes = m_janela.QueryCursoPGEdicao;
    // A first edition starts with the course's name, a later one with the name of the edition the
    // dataset stands on.
    m_nomeNovaEdicao = edicoes.isEmpty()
                           ? m_janela.QueryCurso.field(QStringLiteral("NomeCurso")).asString()
                           : edicoes.field(QStringLiteral("NomeCurso")).asString();
}

void TRegistroCursoLato::GuardaCursoNovo()
{
    // The new course waits in the cache, not in an open transaction: it is
    // written with its first edition, and another desk's work goes on.
    m_janela.QueryCurso.post();
    // This code is provisional. QueryCursoUpdateRecord replaces it with the stored one when the
    // course is inserted.
    m_codCurso = m_janela.QueryCurso.field(kCodCurso).asInteger();
    // While this is set, a new edition leaves its CodCurso to the key generator and
    // GravaCursoPendente has a course to write. ConfirmaCursoPendente or DesfazCursoPendente ends
    // that period.
    m_cursoPendente = true;
}

// Opens no transaction itself: the caller calls it inside the one that also writes the edition,
// and ahead of that write. The flag stays set, so after a failure the course can still be written
// again or dropped.
void TRegistroCursoLato::GravaCursoPendente()
{
    // Course, its CURSOPG row and the first edition in one transaction, the
    // course first: its code is final only there, and the edition takes it.
    if (m_cursoPendente)
        m_janela.QueryCurso.applyUpdates();
}

// Belongs after the commit. Once the flag is down, GravaCursoPendente and DesfazCursoPendente do
// nothing, so a course confirmed before a failed commit could be neither written again nor
// dropped.
void TRegistroCursoLato::ConfirmaCursoPendente()
{
    if (!m_cursoPendente)
        return;
    m_janela.QueryCurso.commitUpdates();
    m_cursoPendente = false;
}

void TRegistroCursoLato::DesfazCursoPendente()
{
    if (!m_cursoPendente)
        return;
    // Lowered before the cancels, so a second call, even from a hook they set off, returns at
    // once.
    m_cursoPendente = false;
    // Nothing of the pending course was written: dropping the cache undoes it.
    db::DataSet& edicoes = m_janela.QueryCursoPGEdicao;
    // An edition still being typed has to leave its edit state before the cached rows are dropped.
    // The editions go first and the course they depend on last.
    if (EmEdicao(edicoes))
        edicoes.cancel();
    m_janela.QueryCursoPGEdicao.cancelUpdates();
    m_janela.QueryCurso.cancelUpdates();
}

void TRegistroCursoLato::QueryCursoNewRecord(db::DataSet& q)
{
    q.field(QStringLiteral("ModalidadeEnsino")).setValue(1);
    q.field(QStringLiteral("AmbitoCurso")).setValue(QStringLiteral("I"));
    q.field(QStringLiteral("DataCriacao")).setValue(QDateTime(m_janela.hoje(), QTime(0, 0)));
    q.field(QStringLiteral("CodNivelCurso")).setValue(2);
    q.field(QStringLiteral("CodTipoSituacao")).setValue(QStringLiteral("A"));
    // A new row gets the prefix here and an existing one from the afterEdit hook; AntesPostCurso
    // removes it again if nothing was added.
    q.field(QStringLiteral("NrProcesso")).setValue(kPrefixoProcesso);
}

// Writes one cached course row to both tables. An insert or a change goes to CURSOQORVA first and
// CURSOPG second; a delete goes the other way, from the dependent rows down to CURSOQORVA. An
// exception in any step leaves before Applied is returned.
db::UpdateAction TRegistroCursoLato::QueryCursoUpdateRecord(db::DataSet& q, db::UpdateKind tipo)
{
    const QSqlDatabase b = base();
    // The code is read once, before anything is written, and the CURSOPG insert below uses this
    // same value. The key field must therefore hold the final code by the time this handler runs.
    const db::Params curso{{kCodCurso, q.field(kCodCurso).value()}};
    if (tipo == db::UpdateKind::Delete) {
        // Written without the check: details of a compared delete: the
        // course's coordinators go with it; its CURSOPG row and register row
        // are deleted below as read.
        db::exec(b, QStringLiteral("delete from COORDENADORPGEDICAO where CodCurso = :CodCurso"),
                 curso);
        // Runs before the editions are deleted below, and takes 0 where the deletion of a single
        // edition passes its number.
        TTurmasCursoLato::ExcluiSemAlunos(b, q.field(kCodCurso).asInteger(), 0);
        for (const char* tabela : {"CURSOPGEDICAO", "AREASAFINS"}) {
            // Written without the check: details of a compared delete: the
            // course's editions and areas, as above.
            db::exec(b,
                     QStringLiteral("delete from %1 where CodCurso = :CodCurso")
                         .arg(QLatin1String(tabela)),
                     curso);
        }
        // The condition carries the values the window read, so a CURSOPG row that another station
        // has changed meanwhile does not match and is not deleted unseen.
        const db::RowAsRead lido = cursoPGComoLido(q);
        db::execOneRow(b, QStringLiteral("delete from CURSOPG where ") + lido.asRead, lido.params);
        // The register row goes last, once the rows that carry its code are gone.
        q.applyUpdateObject(tipo);
        return db::UpdateAction::Applied;
    }
    q.applyUpdateObject(tipo);
    db::Params p = curso;
    p.insert(QStringLiteral("CodOrgao"), q.field(QStringLiteral("CodOrgao")).value());
    p.insert(QStringLiteral("CodNivelCursoPG"), q.field(QStringLiteral("CodNivelCursoPG")).value());
    if (tipo == db::UpdateKind::Modify) {
        // Only what this edit changed: a value the window could not show
        // stays as stored. Unchanged, the row is still held as read.
        db::writeOrHold(
            b, QStringLiteral("CURSOPG"),
            q.writeAsRead(
                QStringLiteral("CURSOPG"), {kCodCursoPG},
                {{QStringLiteral("CodOrgao"), p.value(QStringLiteral("CodOrgao"))},
                 {QStringLiteral("CodNivelCursoPG"), p.value(QStringLiteral("CodNivelCursoPG"))}}));
    } else {
        // A new course has no earlier CURSOPG row to compare with, so this is a plain insert, made
        // after the CURSOQORVA row that owns the code.
        db::exec(b,
                 QStringLiteral("insert into CURSOPG (CodCurso, CodOrgao, CodNivelCursoPG) "
                                "values (:CodCurso, :CodOrgao, :CodNivelCursoPG)"),
                 p);
        // From here on the object holds the stored code in place of the provisional one kept by
        // GuardaCursoNovo.
        m_codCurso = q.field(kCodCurso).asInteger();
    }
    return db::UpdateAction::Applied;
}

void TRegistroCursoLato::QueryEdicaoNewRecord(db::DataSet& q)
{
    // A pending course's code is final only when it is written: the edition
    // takes it then, from the key generator.
    if (!m_cursoPendente)
        q.field(kCodCurso).setValue(m_codCurso);
    // Comes from PreparaNovaEdicao; without that call before the append, the row would take
    // whatever name was left from an earlier one.
    q.field(QStringLiteral("NomeCurso")).setValue(m_nomeNovaEdicao);
    q.field(QStringLiteral("Credenciamento")).setValue(1);
    q.field(QStringLiteral("CodProcesso")).setValue(kPrefixoProcesso);
}

// Writes one cached edition and keeps the course in step with it: after an insert, a change or a
// delete the course follows the latest edition left, and when none is left the course is deleted
// too.
db::UpdateAction TRegistroCursoLato::QueryEdicaoUpdateRecord(db::DataSet& q, db::UpdateKind tipo)
{
    const QSqlDatabase b = base();
    const qlonglong codCurso = q.field(kCodCurso).asInteger();
    if (tipo != db::UpdateKind::Delete) {
        q.applyUpdateObject(tipo);
        // Comes after the write because it reads the editions from the database and has to find
        // this one there as just stored.
        CursoSegueUltimaEdicao(codCurso);
        return db::UpdateAction::Applied;
    }
    const db::Params edicao{{kCodCurso, codCurso}, {kEdicao, q.field(kEdicao).value()}};
    // Written without the check: details of a compared delete: the edition's
    // coordinators go with it; the edition itself is deleted as read below.
    db::exec(b,
             QStringLiteral("delete from COORDENADORPGEDICAO where CodCurso = :CodCurso and "
                            "EdicaoCurso = :EdicaoCurso"),
             edicao);
    // Narrowed to the edition being deleted, and done while its row still exists.
    TTurmasCursoLato::ExcluiSemAlunos(b, codCurso, q.field(kEdicao).asInteger());
    q.applyUpdateObject(tipo);
    const db::Params curso{{kCodCurso, codCurso}};
    // Counted after the delete. Of editions 1, 2 and 3, deleting 3 leaves two, and the course
    // takes its name from edition 2; deleting the only edition gives 0 and goes on to remove the
    // course.
    if (db::selectValue(b,
                        QStringLiteral("select count(*) from CURSOPGEDICAO where "
                                       "CodCurso = :CodCurso"),
                        curso)
            .toLongLong() > 0) {
        CursoSegueUltimaEdicao(codCurso);
        return db::UpdateAction::Applied;
    }
    // The last edition takes the course with it, as the window read it.
    for (const char* tabela : {"COORDENADORPGEDICAO", "AREASAFINS"}) {
        // Written without the check: details of a compared delete: the
        // course's coordinators and areas go with it; its CURSOPG row and
        // register row are deleted below as read.
        db::exec(
            b,
            QStringLiteral("delete from %1 where CodCurso = :CodCurso").arg(QLatin1String(tabela)),
            curso);
    }
    // The comparison uses the course as the window holds it, so QueryCurso must still stand on the
    // course whose edition is being deleted.
    db::DataSet& cursoLido = m_janela.QueryCurso;
    const db::RowAsRead cursoPG = cursoPGComoLido(cursoLido);
    db::execOneRow(b, QStringLiteral("delete from CURSOPG where ") + cursoPG.asRead,
                   cursoPG.params);
    // These deletes go straight to the database and not through QueryCurso's cache, so that
    // dataset still shows the course until it is read again.
    const db::RowAsRead registro = cursoLido.rowAsRead(QStringLiteral("CURSOQORVA"), {kCodCurso});
    db::execOneRow(b, QStringLiteral("delete from CURSOQORVA where ") + registro.asRead,
                   registro.params);
    return db::UpdateAction::Applied;
}

// Copies the latest edition's name, and its end date if it has one, to the CURSOQORVA row. It runs
// on the window's connection, so inside a save it sees the editions written so far.
void TRegistroCursoLato::CursoSegueUltimaEdicao(qlonglong codCurso)
{
    const QSqlDatabase b = base();
    const db::Params curso{{kCodCurso, codCurso}};
    // Latest means the highest EdicaoCurso, not the most recent date: with editions 1 to 3,
    // renaming edition 2 leaves the course's name as it was.
    const db::RowSet ultima = db::select(
        b,
        QStringLiteral("select NomeCurso, DataFim from CURSOPGEDICAO where CodCurso = :CodCurso "
                       "and EdicaoCurso = (select max(EdicaoCurso) from CURSOPGEDICAO where "
                       "CodCurso = :CodCurso)"),
        curso);
    // With no edition there is nothing to follow, and the course keeps its own name.
    if (ultima.isEmpty())
        return;
    const QString nome = ultima.text(0, QStringLiteral("NomeCurso"));
    const QString atual = db::selectValue(b,
                                          QStringLiteral("select NomeCurso from CURSOQORVA where "
                                                         "CodCurso = :CodCurso"),
                                          curso)
                              .toString();
    // The name alone decides whether anything is written; when it is equal, DataFim is not written
    // either. QString compares a null and an empty text as equal, so a missing name does not count
    // as a difference.
    if (nome == atual)
        return;
    db::Params p = curso;
    p.insert(QStringLiteral("NomeCurso"), nome);
    const QVariant fim = ultima.value(0, QStringLiteral("DataFim"));
    // An edition without an end leaves the course's stored DataFim alone instead of clearing it.
    if (fim.isNull()) {
        // Written without the check: a rule's effect inside the save: the
        // course's name follows its latest edition as the save finds it (it
        // is never typed for the course), written only where it differs.
        db::exec(b,
                 QStringLiteral("update CURSOQORVA set NomeCurso = :NomeCurso where "
                                "CodCurso = :CodCurso"),
                 p);
        return;
    }
    p.insert(QStringLiteral("DataFim"), fim);
    // Written without the check: a rule's effect inside the save: the name
    // and end the course takes from its latest edition, as above.
    db::exec(b,
             QStringLiteral("update CURSOQORVA set NomeCurso = :NomeCurso, DataFim = :DataFim "
                            "where CodCurso = :CodCurso"),
             p);
}

// An empty number and the bare prefix both mean no number and are accepted without a query. The
// prefix has to pass because a check made before the post can still find it in the field. Any
// other number must be found by ProcessoCadastrado.
bool TRegistroCursoLato::processoValido(const QString& numero) const
{
    const QString n = numero.trimmed();
    return n.isEmpty() || n == kPrefixoProcesso || frame::ProcessoCadastrado(base(), n);
}

// Tests the row without changing it. On false, controle and mensagem name the first problem; on
// true they are left untouched.
bool TRegistroCursoLato::ConsisteCurso(QWidget*& controle, QString& mensagem)
{
    db::DataSet& q = m_janela.QueryCurso;
    if (!preenchidos(
            q,
            {{"NomeCurso", m_ui.EditNome, "Campo Nome deve ser preenchido! Verifique."},
             {"CodNivelCursoPG", m_ui.lcbNivelCursoPG,
              "Campo Nível deve ser preenchido! Verifique."},
             {"CodTipoSituacao", m_ui.lcbTipoSituacao,
              "Campo Situação deve ser preenchido! Verifique."},
             {"DataCriacao", m_ui.deDataCriacao,
              "Campo Data de Criação deve ser preenchido! Verifique."},
             {"AmbitoCurso", m_ui.RadioAmbito, "Campo Âmbito deve ser preenchido! Verifique."}},
            controle, mensagem))
        return false;
    // Tested after the required fields, so the database is not asked about a number while one of
    // them is still empty.
    if (!processoValido(q.field(QStringLiteral("NrProcesso")).asString())) {
        controle = m_ui.EditNrProcesso;
        mensagem = QString::fromUtf8(kProcessoInexistente);
        return false;
    }
    return true;
}

bool TRegistroCursoLato::ConsisteEdicao(QWidget*& controle, QString& mensagem)
{
    db::DataSet& q = m_janela.QueryCursoPGEdicao;
    // Here the edition's number and starting year are required as well as its name, since the
    // edition number is part of the row's key.
    if (!preenchidos(
            q,
            {{"NomeCurso", m_ui.EditNomeEdicao, "Campo Nome deve ser preenchido! Verifique."},
             {"EdicaoCurso", m_ui.EditEdicao, "Campo Edição deve ser preenchido! Verifique."},
             {"AnoInicio", m_ui.EditAnoInicio,
              "Campo 'Ano Início' deve ser preenchido! Verifique."}},
            controle, mensagem))
        return false;
    if (!processoValido(q.field(QStringLiteral("CodProcesso")).asString())) {
        controle = m_ui.EditCodProcesso;
        mensagem = QString::fromUtf8(kProcessoInexistente);
        return false;
    }
    const db::Field minima = q.field(QStringLiteral("CargaHorariaMin"));
    const db::Field maxima = q.field(QStringLiteral("CargaHorariaMax"));
    // Compared when both are given; one alone is accepted. Equal loads pass: 360 with 360 is
    // accepted, 360 with 359 is refused.
    if (!minima.isNull() && !maxima.isNull() && maxima.asInteger() < minima.asInteger()) {
        controle = m_ui.EditCargaHorariaMax;
        mensagem = QStringLiteral(
            "Carga horária máxima deve ser maior q carga horária mínima! Verifique.");
        return false;
    }
    return true;
}

bool TRegistroCursoLato::ConsisteCoordenador(QWidget*& controle, QString& mensagem)
{
    db::DataSet& q = m_janela.QueryCoordenador;
    if (!preenchidos(q,
                     {{"CodPessoa", m_ui.EditCoordenador,
                       "Campo Coordenador deve ser preenchido! Verifique."},
                      {"DataInicio", m_ui.deInicioCoordenador,
                       "Campo Início deve ser preenchido! Verifique."}},
                     controle, mensagem))
        return false;
    const db::Field fim = q.field(QStringLiteral("DataFim"));
    // The start is known to be filled at this point, as it was required above. The end must fall
    // on a later day: a period that starts and ends on the same date is refused, and one with no
    // end is accepted.
    if (!fim.isNull() && fim.asDate() <= q.field(QStringLiteral("DataInicio")).asDate()) {
        controle = m_ui.deFimCoordenador;
        mensagem = QStringLiteral("Campo Início deve ser menor que campo Fim! Verifique.");
        return false;
    }
    return true;
}

void TRegistroCursoLato::RxDBComboEdit2ButtonClick()
{
    if (!EmEdicao(m_janela.QueryCurso))
        return;
    // The list is narrowed when there is a user without EscopoTotal. With no user in the context,
    // or with full scope, it is shown whole.
    const bool comDireitos = m_janela.contexto().usuario && !m_janela.usuario().EscopoTotal;
    localiza::TLocalizaBDDialog localiza(base(), definicaoOrgao(comDireitos), &m_janela);
    localiza.setObjectName(QStringLiteral("LocalizaOrgao"));
    // The code is what gets saved, in CURSOPG; the name is set with it so that the window shows
    // the chosen unit without reading the course again.
    localiza.Escolhe([&](db::DataSet& escolha) {
        m_janela.QueryCurso.field(QStringLiteral("CodOrgao"))
            .setValue(escolha.field(QStringLiteral("CodOrgao")).value());
        m_janela.QueryCurso.field(QStringLiteral("NomeOrgao"))
            .setValue(escolha.field(QStringLiteral("NomeOrgao")).value());
    });
}

void TRegistroCursoLato::BotaoCoordenadorClick()
{
    // The person is part of the key: chosen only for a new row.
    if (m_janela.QueryCoordenador.state() != db::DataSetState::Insert)
        return;
    // The shared dialog made by LigaControles, which therefore has to run before this button can
    // be used.
    localiza::TLocalizaBDDialog& localiza = *m_localizaCoordenador;
    localiza.Escolhe([&](db::DataSet& escolha) {
        m_janela.QueryCoordenador.field(QStringLiteral("CodPessoa"))
            .setValue(escolha.field(QStringLiteral("CodPessoa")).value());
        m_janela.QueryCoordenador.field(QStringLiteral("NomePessoa"))
            .setValue(escolha.field(QStringLiteral("NomePessoa")).value());
    });
}

// Adds an area directly to the database, outside the cached updates: it is stored at once and does
// not wait for the course to be saved.
void TRegistroCursoLato::IncluiArea()
{
    // Code 0 means no course to attach the area to. The right is compared with 1, so a different
    // value refuses the addition.
    if (m_codCurso == 0 || m_janela.direitos().novo != 1)
        return;
    frame::TFormLocAreaConhec dialogo(&m_janela, base());
    dialogo.Inicializa(4);
    // Leaves without writing unless the dialog ends with 1 and an area was actually chosen.
    if (ui::DialogRunner::instance().run(dialogo) != 1 || dialogo.CodAreaEscolhida.isEmpty())
        return;
    db::exec(base(),
             QStringLiteral("insert into AREASAFINS (CodCurso, CodAreaConhecimento) values "
                            "(:CodCurso, :CodAreaConhecimento)"),
             {{kCodCurso, m_codCurso},
              {QStringLiteral("CodAreaConhecimento"), dialogo.CodAreaEscolhida}});
    // The insert did not pass through the list's dataset, so the list has to be read again to show
    // the new area.
    m_janela.ReordenaDataSet(&m_janela.QueryAreaConhecimentoCurso);
}

void TRegistroCursoLato::ExcluiArea()
{
    db::DataSet& q = m_janela.QueryAreaConhecimentoCurso;
    // The state is tested before the row is used: a closed or empty list has no current area to
    // delete.
    if (m_janela.direitos().excluir != 1 || !q.isActive() || q.isEmpty())
        return;
    // The area as listed: one another desk removed since is refused.
    const db::RowAsRead lida = q.rowAsRead(QStringLiteral("AREASAFINS"),
                                           {kCodCurso, QStringLiteral("CodAreaConhecimento")});
    // Deletes directly, like IncluiArea; the list is read again only after the delete has
    // succeeded, since an exception here skips that step.
    db::execOneRow(base(), QStringLiteral("delete from AREASAFINS where ") + lida.asRead,
                   lida.params);
    m_janela.ReordenaDataSet(&q);
}

} // namespace cursos
