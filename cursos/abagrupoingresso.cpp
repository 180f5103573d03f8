/*
 * Lists one course's ingress groups in a grid and lets the user add, change or delete them one at
 * a time. Carrega runs the query in m_lidos and copies its rows into m_grupos and the grid;
 * SelecionaLinha then copies one of them into m_atual, the working record behind the edit boxes.
 * Novo or Altera opens an edit, the pickers and clear buttons write into m_atual, and Salva or
 * Cancela ends it. A change or delete goes back to the group's row in m_lidos, so that dataset
 * must stay open on the same course from the load to the write. After a successful write the list
 * is read again.
 */
#include "cursos/abagrupoingresso.h"

#include "components/localiza/localizabd.h"
#include "components/localiza/pesquisa.h"
#include "cursos/texto.h"
#include "frame/dadoslocaliza.h"
#include "frame/releitura.h"
#include "frame/verificaerro.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/db/holdasread.h"
#include "platform/db/querydataset.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/db/updatesql.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "platform/util/validationerror.h"
#include "ui_abagrupoingresso.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>

namespace cursos {

namespace {

using ui::msg;

// A null and a text of blanks both come out empty, so they look the same on the page; "SP  " comes
// out as "SP".
QString textoAparado(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString().trimmed();
}

const QString kTabela = QStringLiteral("GRUPOINGRESSOPG");
// Group numbers start again in each course, so it takes both columns to name one row.
const QStringList kChave{QStringLiteral("CodCurso"), QStringLiteral("NrSeqGrupoIngresso")};

} // namespace

// The query is only set up here, since Carrega supplies :C and opens it. The plain join on the
// period means that a group is listed only if its period exists, while the left joins keep groups
// that have no institution, state or city.
TAbaGrupoIngresso::TAbaGrupoIngresso(const QSqlDatabase& database, QWidget* parent)
    : frame::TAbaRegistro(parent), ui(std::make_unique<Ui::TAbaGrupoIngresso>()), m_db(database),
      m_lidos(std::make_unique<db::QueryDataSet>(
          database,
          QStringLiteral(
              "SELECT GI.CodCurso, GI.NrSeqGrupoIngresso, GI.CodGrupoIngresso, "
              "GI.PeriodoLetivoIngresso, PL.AnoPeriodo, PL.OrdemPeriodo, GI.CodOrgaoInstituicao, "
              "O.NomeOrgao, GI.UF, UF.NomeEstado, GI.CodCidade, M.NomeMunicipio "
              "FROM GRUPOINGRESSOPG GI "
              "JOIN PERIODOLETIVO PL ON PL.CodPeriodoLetivo = GI.PeriodoLetivoIngresso "
              "LEFT JOIN ADMINI.ORGAO O ON O.CodOrgao = GI.CodOrgaoInstituicao "
              "LEFT JOIN ADMINI.UF UF ON UF.UF = GI.UF "
              "LEFT JOIN ADMINI.MUNICIPIO M ON M.CodMunicipio = GI.CodCidade "
              "WHERE GI.CodCurso = :C ORDER BY PL.CodPeriodoLetivo DESC, GI.NrSeqGrupoIngresso")))
{
    ui->setupUi(this);
    EditCodigo = ui->EditCodigo;
    EditPeriodo = ui->EditPeriodo;
    EditInstituicao = ui->EditInstituicao;
    EditUF = ui->EditUF;
    EditCidade = ui->EditCidade;
    GridGrupoIngresso = ui->GridGrupoIngresso;
    // Each entry ties a picker button and its clear button to their actions. Clearing is the same
    // call as choosing, with 0 or an empty code, which the Escolhe methods store as null.
    const struct
    {
        QToolButton* escolhe;
        QToolButton* limpa;
        void (TAbaGrupoIngresso::*escolher)();
        std::function<void()> limpar;
    } linhas[] = {
        {ui->BotaoPeriodo, ui->SBLimpaPeriodo, &TAbaGrupoIngresso::BotaoPeriodoClick,
         [this] { EscolhePeriodo(0, {}); }},
        {ui->BotaoInstituicao, ui->SBLimpaInstituicao, &TAbaGrupoIngresso::BotaoInstituicaoClick,
         [this] { EscolheInstituicao(0, {}); }},
        {ui->BotaoUF, ui->SBLimpaUF, &TAbaGrupoIngresso::BotaoUFClick,
         [this] { EscolheEstado({}, {}); }},
        {ui->BotaoCidade, ui->SBLimpaCidade, &TAbaGrupoIngresso::BotaoCidadeClick,
         [this] { EscolheCidade(0, {}); }},
    };
    for (const auto& l : linhas) {
        m_botoes << l.escolhe << l.limpa;
        // The loop variable is gone when the button is clicked, so the lambda holds its own copy
        // of the method pointer. Picking opens a search on the database and so runs under
        // reportErrors; clearing only touches memory.
        connect(l.escolhe, &QToolButton::clicked, this,
                [this, f = l.escolher] { ui::reportErrors([&] { (this->*f)(); }); });
        connect(l.limpa, &QToolButton::clicked, this, [f = l.limpar] { f(); });
    }
    // This signal also comes when code moves the current cell, not only the user, which is why
    // Carrega and SelecionaLinha block the grid's signals while they change it.
    connect(GridGrupoIngresso, &QTableWidget::currentCellChanged, this,
            [this](int atual) { SelecionaLinha(atual); });
    criaPesquisas();
    // Has to come after the pointers and m_botoes are filled, because it enables or disables those
    // widgets.
    alteraEstado(EstadoForm::Navegando);
}

TAbaGrupoIngresso::~TAbaGrupoIngresso() = default;

void TAbaGrupoIngresso::criaPesquisas()
{
    using localiza::Campo;
    // The dialogs are built once and reused at each click. Whatever depends on the course or on
    // the state chosen is set by the button handlers just before the dialog opens.
    const auto cria = [this](std::unique_ptr<localiza::TLocalizaBDDialog>& d, const char* nome,
                             const char* titulo, QStringList sql,
                             localiza::TCamposDeConsulta campos) {
        d = localiza::PesquisaDaAba(m_db, this, nome, titulo, std::move(sql), std::move(campos));
    };
    // Periods of the same kind as the program's.
    cria(LocalizaPeriodo, "LocalizaPeriodo", "Selecione o Período",
         {QStringLiteral("SELECT PL.CodPeriodoLetivo, PL.AnoPeriodo, PL.OrdemPeriodo, "
                         "TP.DenominacaoTipoPeriodo FROM PERIODOLETIVO PL"),
          QStringLiteral("JOIN TIPOPERIODO TP ON PL.CodTipoPeriodo = TP.CodTipoPeriodo"),
          QStringLiteral("JOIN PROGRAMAPG P ON P.CodOrgao = :CodOrgao"),
          QStringLiteral("JOIN PERIODOLETIVO PLA ON PLA.CodPeriodoLetivo = "
                         "P.PeriodoLetivoPrograma"),
          QStringLiteral("WHERE PL.SiglaPeriodo = PLA.SiglaPeriodo"),
          QStringLiteral("ORDER BY PL.CodPeriodoLetivo DESC")},
         {Campo("AnoPeriodo", "Ano").tipo("INTEGER").largura(60).visivel().consulta(),
          Campo("OrdemPeriodo", "Ordem").tipo("INTEGER").largura(50).visivel(),
          Campo("DenominacaoTipoPeriodo", "Tipo").tipo("VARCHAR(40)").largura(150).visivel(),
          Campo("CodPeriodoLetivo").tipo("INTEGER").largura(10)});
    // CodOrgao is not marked visible but must stay in the query and in the field list:
    // BotaoInstituicaoClick reads it from the chosen row.
    cria(LocalizaInstituicao, "LocalizaInstituicao", "Selecione a Instituição",
         {QStringLiteral("SELECT O.NomeOrgao, O.SiglaOrgao, O.CodOrgao, P.NomePais "
                         "FROM ADMINI.ORGAO O"),
          QStringLiteral("JOIN ADMINI.PAIS P ON (P.CodPais = O.CodPais)"),
          QStringLiteral("WHERE O.AmbitoOrgao = 'E'")},
         {Campo("NomeOrgao", "Instituição").tipo("VARCHAR(72)").largura(300).visivel().consulta(),
          Campo("SiglaOrgao", "Sigla").tipo("VARCHAR(8)").largura(80).visivel().consulta(),
          Campo("NomePais", "País").tipo("VARCHAR(72)").largura(150).visivel(),
          Campo("CodOrgao").tipo("INTEGER").largura(10)});
    cria(LocalizaEstado, "LocalizaEstado", "Selecione a UF",
         {QStringLiteral("SELECT UF, NomeEstado FROM ADMINI.UF")},
         {Campo("UF").tipo("VARCHAR(2)").largura(40).visivel().consulta(),
          Campo("NomeEstado", "Nome").tipo("VARCHAR(72)").largura(250).visivel().consulta()});
    // The flag is added to the options already set rather than replacing them.
    LocalizaEstado->setOpcoes(LocalizaEstado->Opcoes() | localiza::olCarregarAoAbrir);
    // The query starts without a state condition; BotaoCidadeClick narrows it to the state in
    // m_atual at each click.
    cria(LocalizaMunicipio, "LocalizaMunicipio", "Selecione a Cidade",
         {QStringLiteral("SELECT CodMunicipio, NomeMunicipio, UFMunicipio FROM ADMINI.MUNICIPIO")},
         {Campo("NomeMunicipio", "Cidade").tipo("VARCHAR(72)").largura(250).visivel().consulta(),
          Campo("UFMunicipio", "UF").tipo("VARCHAR(2)").largura(40).visivel(),
          Campo("CodMunicipio").tipo("INTEGER").largura(10)});
}

// Serves the first load and the reload after a save, a delete or a refresh. It leaves the page
// browsing, whatever state it was in before.
void TAbaGrupoIngresso::Carrega(qlonglong codCurso, qlonglong codOrgaoCurso)
{
    m_codCurso = codCurso;
    m_codOrgaoCurso = codOrgaoCurso;
    db::QueryDataSet& q = *m_lidos;
    // Closing first makes the open below run the query again, also when the same course is being
    // reloaded.
    q.close();
    q.setParam(QStringLiteral("C"), codCurso);
    q.open();
    m_grupos.clear();
    // m_grupos takes the rows in cursor order, so record n of m_lidos is element n - 1 here and in
    // the grid. Rele depends on that.
    for (q.first(); !q.eof(); q.next()) {
        const auto campo = [&q](const char* nome) { return q.field(QLatin1String(nome)); };
        GrupoIngresso g;
        g.NrSeqGrupoIngresso = campo("NrSeqGrupoIngresso").asInteger();
        g.CodGrupoIngresso = campo("CodGrupoIngresso").asString().trimmed();
        // The codes stay QVariant so that a null read from the table remains null and is not
        // turned into 0 when the group is saved.
        g.PeriodoLetivoIngresso = campo("PeriodoLetivoIngresso").value();
        // Year 2024 with order 1 is shown as "2024/1"; BotaoPeriodoClick builds its text in the
        // same form.
        g.PeriodoLetivo = QStringLiteral("%1/%2")
                              .arg(campo("AnoPeriodo").asInteger())
                              .arg(campo("OrdemPeriodo").asInteger());
        g.CodOrgaoInstituicao = campo("CodOrgaoInstituicao").value();
        g.NomeOrgao = campo("NomeOrgao").asString().trimmed();
        g.UF = campo("UF").value();
        g.NomeEstado = campo("NomeEstado").asString().trimmed();
        g.CodCidade = campo("CodCidade").value();
        g.NomeMunicipio = campo("NomeMunicipio").asString().trimmed();
        m_grupos.append(g);
    }
    {
        // Changing the row count can move the current cell, and the signal would run
        // SelecionaLinha in the middle of the fill. The inner scope ends the block before a row is
        // selected below.
        const QSignalBlocker bloqueio(GridGrupoIngresso);
        GridGrupoIngresso->setRowCount(static_cast<int>(m_grupos.size()));
        for (int i = 0; i < m_grupos.size(); ++i) {
            GridGrupoIngresso->setItem(i, 0, new QTableWidgetItem(m_grupos.at(i).CodGrupoIngresso));
            GridGrupoIngresso->setItem(i, 1, new QTableWidgetItem(m_grupos.at(i).PeriodoLetivo));
        }
    }
    m_linha = -1;
    // While browsing, this selects the first group or clears the page. Called from Salva the state
    // is still an edit, so SelecionaLinha returns at once and Salva selects the saved row itself
    // afterwards.
    SelecionaLinha(m_grupos.isEmpty() ? -1 : 0);
    alteraEstado(EstadoForm::Navegando);
}

// Makes one group current, whether the call comes from the grid or from code, and keeps m_linha,
// m_atual, the grid and the boxes in step.
void TAbaGrupoIngresso::SelecionaLinha(int linha)
{
    // During an edit m_atual holds the user's unsaved choices, which a change of row would
    // overwrite.
    if (m_estado != EstadoForm::Navegando)
        return;
    // Anything outside the list becomes -1: with three groups, 0 to 2 are kept and 3 is not. With
    // -1 the current record is an empty group and the boxes go blank.
    m_linha = linha >= 0 && linha < m_grupos.size() ? linha : -1;
    m_atual = m_linha >= 0 ? m_grupos.at(m_linha) : GrupoIngresso();
    // When the grid itself made the call its row already matches and nothing is done. Otherwise
    // the grid is moved with its signals blocked, so that this method is not entered again.
    if (m_linha >= 0 && GridGrupoIngresso->currentRow() != m_linha) {
        const QSignalBlocker bloqueio(GridGrupoIngresso);
        GridGrupoIngresso->setCurrentCell(m_linha, 0);
    }
    mostraAtual();
    AtualizaBotoes();
}

// Rewrites the code box as well, so it belongs where a record is taken up. In the middle of an
// edit it would lose the typed code, which reaches m_atual only in Salva.
void TAbaGrupoIngresso::mostraAtual()
{
    ui::mostraGuardado(EditCodigo, m_atual.CodGrupoIngresso);
    mostraEscolhas();
}

void TAbaGrupoIngresso::mostraEscolhas()
{
    EditPeriodo->setText(m_atual.PeriodoLetivo);
    EditInstituicao->setText(m_atual.NomeOrgao);
    // The box shows the state's code, not its name; the code may be null, and textoAparado then
    // leaves the box empty.
    EditUF->setText(textoAparado(m_atual.UF));
    EditCidade->setText(m_atual.NomeMunicipio);
}

// A group can be added once a course is loaded, and changed or deleted once a row is chosen. Novo,
// Altera and Exclui test the same conditions themselves.
void TAbaGrupoIngresso::AtualizaBotoes() const
{
    mostraBotoes(m_codCurso != 0, m_linha >= 0, frame::Botao::Liga);
}

// The boxes and choice buttons work only in an edit and the grid only while browsing, so the user
// cannot move to another row under an open edit.
void TAbaGrupoIngresso::alteraEstado(EstadoForm estado)
{
    m_estado = estado;
    const bool escrita = estado != EstadoForm::Navegando;
    EditCodigo->setEnabled(escrita);
    for (QWidget* w :
         std::initializer_list<QWidget*>{EditPeriodo, EditInstituicao, EditUF, EditCidade})
        w->setEnabled(escrita);
    for (QToolButton* b : m_botoes)
        b->setEnabled(escrita);
    GridGrupoIngresso->setEnabled(!escrita);
    AtualizaBotoes();
}

bool TAbaGrupoIngresso::Novo()
{
    if (m_estado != EstadoForm::Navegando || m_codCurso == 0 || !m_direitos.novo)
        return false;
    // m_linha keeps the row that was chosen before, so Cancela can go back to it after an
    // abandoned insert.
    m_atual = GrupoIngresso();
    mostraAtual();
    alteraEstado(EstadoForm::Inclusao);
    return true;
}

// m_atual already holds the chosen row from SelecionaLinha, so only the state has to change.
bool TAbaGrupoIngresso::Altera()
{
    if (m_estado != EstadoForm::Navegando || m_linha < 0 || !m_direitos.alterar)
        return false;
    alteraEstado(EstadoForm::Edicao);
    return true;
}

void TAbaGrupoIngresso::Cancela()
{
    const int linha = m_linha;
    // The state must change first, since SelecionaLinha does nothing during an edit. It then
    // copies the group from m_grupos over m_atual, which drops the user's choices without reading
    // the database.
    alteraEstado(EstadoForm::Navegando);
    SelecionaLinha(linha);
}

// Reads the list again and tries to keep the user on the same group. With no row chosen, or with
// the group not found among the rows read, it falls back to a plain load.
void TAbaGrupoIngresso::Rele()
{
    db::QueryDataSet& q = *m_lidos;
    const auto carrega = [this] { Carrega(m_codCurso, m_codOrgaoCurso); };
    // The rows as read are in the list's order: the chosen group's row there.
    if (m_linha < 0 || !q.isActive() ||
        !q.locate(QStringLiteral("NrSeqGrupoIngresso"), m_atual.NrSeqGrupoIngresso)) {
        carrega();
        return;
    }
    frame::ReleNaLinha(q, carrega, QStringLiteral("NrSeqGrupoIngresso"));
    // recNo counts from 1 and the grid from 0, so record 3 is row 2.
    SelecionaLinha(q.isEmpty() ? -1 : q.recNo() - 1);
}

bool TAbaGrupoIngresso::Salva()
{
    if (m_estado == EstadoForm::Navegando)
        return false;
    // The pickers have already written their values into m_atual; the typed code is taken over
    // only here. A code made of blanks counts as empty.
    m_atual.CodGrupoIngresso = EditCodigo->text().trimmed();
    if (m_atual.CodGrupoIngresso.isEmpty()) {
        msg().plain(u8("Código é campo obrigatório!"));
        EditCodigo->setFocus();
        return false;
    }
    if (m_atual.PeriodoLetivoIngresso.isNull()) {
        msg().plain(u8("Período de Ingresso é campo obrigatório!"));
        EditPeriodo->setFocus();
        return false;
    }
    const bool inclusao = m_estado == EstadoForm::Inclusao;
    // For a change this is the group's own number. For an insert the lambda replaces it, and it is
    // kept outside so that the saved row can be found after the reload.
    qlonglong seq = m_atual.NrSeqGrupoIngresso;
    // The row stays in edit with what was typed when the save fails; a number
    // taken meanwhile by another station is read again once; another desk's
    // change met is told by the person's act.
    try {
        db::Save(m_db).retryOnDuplicateKey().run([&] {
            if (inclusao) {
                // Numbered within the course.
                seq = db::selectValue(m_db,
                                      QStringLiteral("SELECT MAX(NrSeqGrupoIngresso) FROM "
                                                     "GRUPOINGRESSOPG WHERE CodCurso = :C"),
                                      {{QStringLiteral("C"), m_codCurso}})
                          .toLongLong() +
                      1;
                // An institution, city or state left unchosen is a null QVariant and goes in as
                // NULL. The period cannot be null here, as it was checked above.
                db::exec(
                    m_db,
                    QStringLiteral("INSERT INTO GRUPOINGRESSOPG (CodCurso, NrSeqGrupoIngresso, "
                                   "CodGrupoIngresso, PeriodoLetivoIngresso, "
                                   "CodOrgaoInstituicao, CodCidade, UF) VALUES (:C, :Seq, "
                                   ":Codigo, :Periodo, :Orgao, :Cidade, :UF)"),
                    {{QStringLiteral("C"), m_codCurso},
                     {QStringLiteral("Seq"), seq},
                     {QStringLiteral("Codigo"), m_atual.CodGrupoIngresso},
                     {QStringLiteral("Periodo"), m_atual.PeriodoLetivoIngresso},
                     {QStringLiteral("Orgao"), m_atual.CodOrgaoInstituicao},
                     {QStringLiteral("Cidade"), m_atual.CodCidade},
                     {QStringLiteral("UF"), m_atual.UF}});
                // Leaves only the lambda; the reload and the selection below still run for an
                // insert.
                return;
            }
            // The row as read: another desk's change or delete since is
            // refused, not written over; what this desk left as it was shown
            // stays as stored: a code shown trimmed and left so keeps the
            // blanks another program stored with it.
            db::writeOrHold(
                m_db, kTabela,
                comoLido(m_atual).writeAsRead(
                    kTabela, kChave,
                    {{QStringLiteral("CodGrupoIngresso"), m_atual.CodGrupoIngresso, false,
                      ui::shownText(EditCodigo, textoAparado)},
                     {QStringLiteral("PeriodoLetivoIngresso"), m_atual.PeriodoLetivoIngresso},
                     {QStringLiteral("CodOrgaoInstituicao"), m_atual.CodOrgaoInstituicao},
                     {QStringLiteral("CodCidade"), m_atual.CodCidade},
                     {QStringLiteral("UF"), m_atual.UF}}));
        });
    } catch (const db::DbError& e) {
        throw frame::RecusaPeloAto(e, inclusao ? db::UpdateKind::Insert : db::UpdateKind::Modify);
    }
    Carrega(m_codCurso, m_codOrgaoCurso);
    // The list is ordered by period, so a group whose period was changed may now stand on another
    // row. It is therefore looked up by number and not by its old position.
    for (int i = 0; i < m_grupos.size(); ++i)
        if (m_grupos.at(i).NrSeqGrupoIngresso == seq)
            SelecionaLinha(i);
    return true;
}

bool TAbaGrupoIngresso::Exclui()
{
    if (m_estado != EstadoForm::Navegando || m_linha < 0 || !m_direitos.excluir)
        return false;
    if (!msg().question(u8("Confirma Exclusão?")))
        return false;
    // The row as read, or nothing: a group another desk changed or deleted
    // since is refused.
    frame::SalvaPeloAto(m_db, db::UpdateKind::Delete, [&] {
        const db::RowAsRead lido = comoLido(m_atual).rowAsRead(kTabela, kChave);
        // The condition text and its parameters come from the same RowAsRead and must be used
        // together. The text follows the WHERE directly.
        db::execOneRow(m_db, QStringLiteral("DELETE FROM GRUPOINGRESSOPG WHERE ") + lido.asRead,
                       lido.params);
    });
    // The page is browsing here, so the reload also selects the first remaining group, or clears
    // the boxes when none is left.
    Carrega(m_codCurso, m_codOrgaoCurso);
    return true;
}

// Moves the cursor of the shared m_lidos, although the method is const, so the result has to be
// used before anything else moves it. Throwing when the row is not found keeps a write from being
// built on another group's values.
db::QueryDataSet& TAbaGrupoIngresso::comoLido(const GrupoIngresso& grupo) const
{
    db::QueryDataSet& q = *m_lidos;
    if (!q.isActive() || !q.locate(QStringLiteral("NrSeqGrupoIngresso"), grupo.NrSeqGrupoIngresso))
        throw util::ValidationError(QStringLiteral("O grupo de ingresso não foi lido."));
    return q;
}

// Code 0 stands for no choice and is kept as null, which Salva refuses for the period. Only
// m_atual and the boxes change; nothing is written before Salva.
void TAbaGrupoIngresso::EscolhePeriodo(qlonglong codigo, const QString& texto)
{
    m_atual.PeriodoLetivoIngresso = codigo != 0 ? QVariant(codigo) : QVariant();
    m_atual.PeriodoLetivo = texto.trimmed();
    mostraEscolhas();
}

// As with the period, 0 becomes null, but Salva accepts a group without an institution.
void TAbaGrupoIngresso::EscolheInstituicao(qlonglong codOrgao, const QString& nome)
{
    m_atual.CodOrgaoInstituicao = codOrgao != 0 ? QVariant(codOrgao) : QVariant();
    m_atual.NomeOrgao = nome.trimmed();
    mostraEscolhas();
}

void TAbaGrupoIngresso::EscolheEstado(const QString& uf, const QString& nome)
{
    // The code is trimmed before the test, so blanks count as no state, and it is the trimmed text
    // that is kept for saving.
    m_atual.UF = uf.trimmed().isEmpty() ? QVariant() : QVariant(uf.trimmed());
    m_atual.NomeEstado = nome.trimmed();
    mostraEscolhas();
}

void TAbaGrupoIngresso::EscolheCidade(qlonglong codMunicipio, const QString& nome)
{
    m_atual.CodCidade = codMunicipio != 0 ? QVariant(codMunicipio) : QVariant();
    m_atual.NomeMunicipio = nome.trimmed();
    mostraEscolhas();
}

void TAbaGrupoIngresso::BotaoPeriodoClick()
{
    localiza::TLocalizaBDDialog& d = *LocalizaPeriodo;
    d.setOpcoes(d.Opcoes() | localiza::olCarregarAoAbrir);
    // Set at each click because Carrega may have changed the unit since the dialog was last used.
    localiza::ParametrosPesquisa(d, {{QStringLiteral("CodOrgao"), m_codOrgaoCurso}});
    d.Escolhe([&](db::DataSet& q) {
        EscolhePeriodo(q.field(QStringLiteral("CodPeriodoLetivo")).asInteger(),
                       QStringLiteral("%1/%2")
                           .arg(q.field(QStringLiteral("AnoPeriodo")).asInteger())
                           .arg(q.field(QStringLiteral("OrdemPeriodo")).asInteger()));
    });
}

void TAbaGrupoIngresso::BotaoInstituicaoClick()
{
    localiza::TLocalizaBDDialog& d = *LocalizaInstituicao;
    d.Escolhe([&](db::DataSet& q) {
        EscolheInstituicao(q.field(QStringLiteral("CodOrgao")).asInteger(),
                           q.field(QStringLiteral("NomeOrgao")).asString());
    });
}

void TAbaGrupoIngresso::BotaoUFClick()
{
    localiza::TLocalizaBDDialog& d = *LocalizaEstado;
    d.Escolhe([&](db::DataSet& q) {
        EscolheEstado(q.field(QStringLiteral("UF")).asString(),
                      q.field(QStringLiteral("NomeEstado")).asString());
    });
}

void TAbaGrupoIngresso::BotaoCidadeClick()
{
    // With a state chosen only its cities are listed, at once; without one
    // nothing is read until the user searches.
    localiza::TLocalizaBDDialog& d = *LocalizaMunicipio;
    frame::RestringeMunicipiosDaUF(d, textoAparado(m_atual.UF));
    d.Escolhe([&](db::DataSet& q) {
        EscolheCidade(q.field(QStringLiteral("CodMunicipio")).asInteger(),
                      q.field(QStringLiteral("NomeMunicipio")).asString());
    });
}

} // namespace cursos
