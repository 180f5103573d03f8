/*
 * Edits a research line and its details on six pages, each tied to one dataset of the data module.
 * The active dataset decides what inserting, saving, cancelling and deleting do here before or
 * instead of the ancestor's own steps. Abre shows a line or starts a new one, which has to be
 * saved before another page can be shown. Areas, sectors and projects are picked and saved at
 * once, while the line, its keywords and its researchers are typed first and saved on request. The
 * program window opens this one through a registered function and is called back on closing.
 */
#include "bolsas/formlinhapesquisa.h"

#include "bolsas/comunsbolsas.h"
#include "bolsas/conversoes.h"
#include "bolsas/dadoslinha.h"
#include "bolsas/formlocaliza.h"
#include "cursos/aberturapesquisa.h"
#include "cursos/colunasgrade.h"
#include "frame/formlocareaconhec.h"
#include "frame/formprincipal.h"
#include "frame/salvamento.h"
#include "platform/db/dataset.h"
#include "platform/db/sql.h"
#include "platform/ui/binding.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbradiogroup.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messages.h"
#include "platform/util/validationerror.h"
#include "ui_formlinhapesquisa.h"

#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QToolButton>

namespace bolsas {

namespace {

using ui::msg;

const QString kPrefixo = QStringLiteral("Linha de Pesquisa: ");

} // namespace

TFormLinhaPesquisa::TFormLinhaPesquisa(const frame::Contexto& contexto, QWidget* parent)
    : TFormCadastroMestreDetalhe(contexto, parent), ui(std::make_unique<Ui::TFormLinhaPesquisa>()),
      m_dados(DadosLinha())
{
    // The steps below dereference the module, beginning with criaFontes, so the window can't be
    // built without it.
    if (!m_dados)
        throw util::ValidationError(QStringLiteral("O módulo de dados não foi criado."));
    setObjectName(QStringLiteral("FormLinhaPesquisa"));
    setWindowTitle(kPrefixo);

    // The line's pages take the place of the ancestor's two.
    auto* campos = new QWidget;
    ui->setupUi(campos);
    AdotaAbas(ui->Abas);
    // The tabs have left this holder by now. Deleted before AdotaAbas, it would take the pages
    // with it, since a QWidget deletes its children.
    delete campos;

    // ligaControles hands these sources to the grids, so they have to exist before it runs.
    criaFontes();
    ligaControles();

    DataSetMestre = &m_dados->QueryLinha;
    SetDataSetAtivo(&m_dados->QueryLinha);
    SetIDENTIFICACAO(QStringLiteral("pg0131"));
    declaraAbas();
    resize(548, 392);
    FormCreate();
}

TFormLinhaPesquisa::~TFormLinhaPesquisa() = default;

void TFormLinhaPesquisa::criaFontes()
{
    TDadosLinha& d = *m_dados;
    const auto fonte = [this](db::DataSet& ds, const char* nome) {
        return FonteDaJanela(ds, nome, this);
    };
    DataSourceLinha = fonte(d.QueryLinha, "DataSourceLinha");
    DataSourcePesquisadorLinha = fonte(d.QueryPesquisadorLinha, "DataSourcePesquisadorLinha");
    DataSourcePCLinha = fonte(d.QueryPCLinha, "DataSourcePCLinha");
    DataSourceAreaLinha = fonte(d.QueryAreaLinha, "DataSourceAreaLinha");
    DataSourceSetorLinha = fonte(d.QuerySetorLinha, "DataSourceSetorLinha");
    DataSourceLinhaProjeto = fonte(d.QueryLinhaProjeto, "DataSourceLinhaProjeto");
}

// Ties each page to its dataset and its code, and lists the controls that depend on the state. The
// lists agree with the click handlers: BotaoParticipanteClick does nothing outside an insertion,
// and BotaoAreaClick does nothing unless the line is in edit.
void TFormLinhaPesquisa::declaraAbas()
{
    TDadosLinha& d = *m_dados;
    DeclaraAbas(
        APageControl(),
        {{.pagina = ui->pg0131,
          .dataSet = &d.QueryLinha,
          .codigo = QStringLiteral("pg0131"),
          .emEdicao = {ui->BotaoArea}},
         {.pagina = ui->pg0132,
          .dataSet = &d.QueryPCLinha,
          .codigo = QStringLiteral("pg0132"),
          .navegando = {ui->GridPalavras}},
         {.pagina = ui->pg0133,
          .dataSet = &d.QueryPesquisadorLinha,
          .codigo = QStringLiteral("pg0133"),
          .emEdicao = {ui->EditInicioParticipante, ui->EditFimParticipante},
          .emInclusao = {ui->BotaoParticipante},
          .navegando = {ui->GridPesquisadores}},
         {.pagina = ui->pg0134, .dataSet = &d.QueryAreaLinha, .codigo = QStringLiteral("pg0134")},
         {.pagina = ui->pg0135, .dataSet = &d.QuerySetorLinha, .codigo = QStringLiteral("pg0135")},
         {.pagina = ui->pg0136,
          .dataSet = &d.QueryLinhaProjeto,
          .codigo = QStringLiteral("pg0136")}},
        u8("Você não pode trocar de aba em modo de Edição!"));
}

void TFormLinhaPesquisa::ligaControles()
{
    ui::bindControls(*this);
    // Each caption goes with the value kept for it. Inclusao starts a new line with situation 1.
    ui->RadioSituacao->setItems({{QStringLiteral("Em Andamento"), QStringLiteral("1")},
                                 {QStringLiteral("Desativada"), QStringLiteral("2")}},
                                2);
    ui->GridPalavras->setDataSource(DataSourcePCLinha);
    ui->GridPesquisadores->setDataSource(DataSourcePesquisadorLinha);
    ui->GridAreas->setDataSource(DataSourceAreaLinha);
    ui->GridSetores->setDataSource(DataSourceSetorLinha);
    ui->GridProjetos->setDataSource(DataSourceLinhaProjeto);
    // Rows change through the page's fields or the pickers, so typing straight into a cell is
    // turned off.
    for (ui::DBGrid* g : {ui->GridPalavras, ui->GridPesquisadores, ui->GridAreas, ui->GridSetores,
                          ui->GridProjetos})
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);

    // The caption follows the name as it is typed; the unit stays.
    connect(ui->EditNome, &QLineEdit::textChanged, this,
            [this](const QString& nome) { setWindowTitle(kPrefixo + nome); });
    // Keywords are kept in capitals.
    connect(ui->EditPalavra, &QLineEdit::textEdited, this, [this](const QString& texto) {
        // textEdited reports only what the user types, so the setText below doesn't call this
        // handler again.
        if (texto == texto.toUpper())
            return;
        const int cursor = ui->EditPalavra->cursorPosition();
        ui->EditPalavra->setText(texto.toUpper());
        ui->EditPalavra->setCursorPosition(cursor);
    });
    ui::onClick(ui->BotaoArea, this, &TFormLinhaPesquisa::BotaoAreaClick);
    ui::onClick(ui->BotaoParticipante, this, &TFormLinhaPesquisa::BotaoParticipanteClick);
}

QWidget* TFormLinhaPesquisa::aba() const
{
    return APageControl()->currentWidget();
}

// Sets the titles and widths of the five grids. The widths are measured from the rows loaded at
// that moment, so this is called again after each step here that reopens or reorders a dataset.
void TFormLinhaPesquisa::mostraColunas()
{
    cursos::MostraColunas(ui->GridPalavras, {{"PalavraChave", "Palavra Chave"}});
    cursos::MostraColunas(
        ui->GridPesquisadores,
        {{"NomePessoa", "Pessoa"}, {"DataInicio", "Data de Início"}, {"Vinculo", "Vínculo"}});
    cursos::MostraColunas(ui->GridAreas, {{"NomeAreaConhecimento", "Áreas do Conhecimento"}});
    cursos::MostraColunas(ui->GridSetores, {{"NomeSetor", "Setor"}});
    cursos::MostraColunas(ui->GridProjetos, {{"TituloProjeto", "Título do Projeto"}});
    for (ui::DBGrid* g : {ui->GridPalavras, ui->GridPesquisadores, ui->GridAreas, ui->GridSetores,
                          ui->GridProjetos}) {
        g->resizeColumnsToContents();
        g->horizontalHeader()->setStretchLastSection(true);
    }
}

// Shows the line asked for, or starts a new one when ModoAbertura is 1.
void TFormLinhaPesquisa::Abre(const cursos::AberturaLinha& abertura)
{
    TDadosLinha& d = *m_dados;
    // A window already in use keeps what is being typed.
    if (IncluindoMestre() || TemPendencias(this))
        return;
    // Set only after the test above: a window that keeps its pending work also keeps the callback
    // of its earlier opening.
    m_aoFechar = abertura.AoFechar;
    const bool nova = abertura.ModoAbertura == 1;
    db::DataSet& q = d.QueryLinha;
    // Closed before the parameter changes, so that the opening below reads with the new code.
    d.FechaLinhaPesquisa();
    // A new line opens the query with -1. As long as no row has that code the dataset is empty,
    // and Inclusao then takes the program from m_programa rather than from a row.
    d.QueryLinha.setParam(QStringLiteral("Codigo"), nova ? qlonglong(-1) : abertura.CodLinha);
    d.AbreLinhaPesquisa();
    mostraColunas();
    // Inclusao works on the active dataset, so the line's page has to be the current one before it
    // is called.
    MostraPagina(ui->pg0131);
    // Lines made here belong to this program, also once the line shown is gone.
    m_programa =
        nova ? Programa{abertura.CodProgramaNovaLinha, abertura.CodOrgao, abertura.NomeOrgao}
             : programaDaLinha();
    // Without the right to insert, the window stays as it was just opened.
    if (!nova || !direitos().novo)
        return;
    Inclusao();
    // Inclusao can return without starting a row. Outside Insert the fields below must not be
    // written.
    if (q.state() != db::DataSetState::Insert)
        return;
    // The area is optional in the request. Its code and name are set together so that the name
    // shown belongs to the code saved.
    if (abertura.CodAreaConcentracao) {
        q.field(QStringLiteral("CodAreaConcentracao")).setValue(*abertura.CodAreaConcentracao);
        q.field(QStringLiteral("NomeAreaConcentracao")).setValue(abertura.NomeAreaConcentracao);
    }
}

// Puts the reason for a refusal in recusa. The details are read by the line's code, and
// SalvarInclusaoMestre can pass that code to the queries only once the new line is stored.
bool TFormLinhaPesquisa::PodeTrocarDeAba(QString& recusa) const
{
    // A new line is saved before any other page is shown.
    if (IncluindoMestre() && DataSetAtivo() == DataSetMestre) {
        recusa = u8("É preciso salvar a nova Linha de Pesquisa antes de continuar.");
        return false;
    }
    return TFormCadastroMestreDetalhe::PodeTrocarDeAba(recusa);
}

void TFormLinhaPesquisa::AlteraEstadoForm(EstadoForm estado)
{
    if (!ui || !m_dados)
        return;
    TFormCadastroMestreDetalhe::AlteraEstadoForm(estado);
    QWidget* pagina = aba();
    // Keywords are typed in this panel and not in the grid, so it shows only on their page and
    // only outside browsing.
    ui->PanelPalavra->setVisible(pagina == ui->pg0132 && estado != EstadoForm::Navegando);
    if (estado == EstadoForm::Navegando) {
        // Each page offers its own actions, as far as its code's rights go.
        const Direitos& dir = direitos();
        // Only the line and its researchers can be changed in place. Keywords, areas, sectors and
        // projects are just inserted or deleted, so their pages never offer the change button.
        const bool altera = pagina == ui->pg0131 || pagina == ui->pg0133;
        Estado_dos_Botoes({.novo = frame::liga(dir.novo),
                           .alterar = frame::liga(altera && dir.alterar),
                           .excluir = frame::liga(dir.excluir)});
        return;
    }
    // A new researcher starts at the person. On a recorded one the person's button does nothing,
    // so the focus goes to the end date instead. The pages filled by a picker have no field to
    // receive it.
    if (pagina == ui->pg0131)
        ui->EditNome->setFocus();
    else if (pagina == ui->pg0132)
        ui->EditPalavra->setFocus();
    else if (pagina == ui->pg0133)
        (estado == EstadoForm::Inclusao ? static_cast<QWidget*>(ui->EditParticipante)
                                        : ui->EditFimParticipante)
            ->setFocus();
}

// --- new rows

void TFormLinhaPesquisa::Inclusao()
{
    TDadosLinha& d = *m_dados;
    db::DataSet* ativo = DataSetAtivo();
    // A row still in edit is left alone, so a second request can't discard what was typed.
    if (!ativo || emEdicao(ativo) || !direitos().novo)
        return;
    // For these three pages a picker supplies the whole row, which is saved at once without
    // passing through the ancestor's insertion.
    if (ativo == &d.QueryAreaLinha) {
        incluiArea();
        return;
    }
    if (ativo == &d.QuerySetorLinha) {
        incluiSetor();
        return;
    }
    if (ativo == &d.QueryLinhaProjeto) {
        incluiProjeto();
        return;
    }
    if (ativo != &d.QueryLinha) {
        TFormCadastroMestreDetalhe::Inclusao();
        return;
    }
    // A new line belongs to the program of the line shown, else to the one
    // the window was opened for, with its unit.
    db::DataSet& q = d.QueryLinha;
    // Read before the ancestor's insertion, which makes the new, empty row the current one. With
    // no row shown, m_programa keeps what Abre or an earlier insertion left there.
    if (q.isActive() && !q.isEmpty())
        m_programa = programaDaLinha();
    TFormCadastroMestreDetalhe::Inclusao();
    // The defaults go only into a row that was really started.
    if (q.state() != db::DataSetState::Insert)
        return;
    // "C" marks a line tied to a program; BotaoParticipanteClick tests this value to choose its
    // query.
    q.field(QStringLiteral("IndicadorVinculoLinha")).setValue(QStringLiteral("C"));
    q.field(QStringLiteral("CodPrograma")).setValue(m_programa.codigo);
    q.field(QStringLiteral("CodOrgao")).setValue(m_programa.orgao);
    q.field(QStringLiteral("NomeOrgao")).setValue(m_programa.nomeOrgao);
    q.field(QStringLiteral("SitLinhaPesquisa")).setValue(1);
}

// Gives the program and unit of the current row, or an empty Programa when the query is closed or
// has no rows. Inclusao checks for a row first, so that this empty result doesn't replace a known
// program.
TFormLinhaPesquisa::Programa TFormLinhaPesquisa::programaDaLinha() const
{
    db::DataSet& q = m_dados->QueryLinha;
    if (!q.isActive() || q.isEmpty())
        return {};
    return {q.field(QStringLiteral("CodPrograma")).value(),
            q.field(QStringLiteral("CodOrgao")).value(),
            q.field(QStringLiteral("NomeOrgao")).value()};
}

// Saves the row that the caller has just appended. It works on the active dataset, so the caller
// must have appended to that same one.
void TFormLinhaPesquisa::salvaEscolha()
{
    db::DataSet& ds = *DataSetAtivo();
    AlteraEstadoForm(EstadoForm::Inclusao);
    try {
        SalvaDataSetAtivo();
    } catch (...) {
        // A failed save leaves nothing of the pick behind: cancel drops a row still being edited,
        // cancelUpdates one already posted to the cache. The window goes back to browsing and the
        // error goes on to the caller.
        if (emEdicao(&ds))
            ds.cancel();
        ds.cancelUpdates();
        AlteraEstadoForm(EstadoForm::Navegando);
        throw;
    }
    ReordenaDataSet(&ds);
    mostraColunas();
    AlteraEstadoForm(EstadoForm::Navegando);
}

void TFormLinhaPesquisa::incluiArea()
{
    db::DataSet& areas = m_dados->QueryAreaLinha;
    // Any level of the tree, but none the line has already.
    frame::TFormLocAreaConhec picker(this, Conexao());
    picker.Inicializa(
        4,
        QStringLiteral(" AND NOT CodAreaConhecimento IN (SELECT CodAreaConhecimento "
                       "FROM AREALINHA WHERE CodLinha = :Linha)"),
        {{QStringLiteral("Linha"), m_dados->QueryLinha.field(QStringLiteral("CodLinha")).value()}});
    if (ui::DialogRunner::instance().run(picker) != QDialog::Accepted ||
        picker.CodAreaEscolhida.isEmpty())
        return;
    // The row is appended only after a choice was made, so giving up in the picker leaves nothing
    // to undo. Accepting with no area chosen counts as giving up.
    areas.append();
    areas.field(QStringLiteral("CodAreaConhecimento")).setValue(picker.CodAreaEscolhida);
    areas.field(QStringLiteral("NomeAreaConhecimento")).setValue(picker.NomeAreaEscolhida);
    salvaEscolha();
}

void TFormLinhaPesquisa::incluiSetor()
{
    db::DataSet& setores = m_dados->QuerySetorLinha;
    QVariant nome, codigo;
    // The query lists the name first and the code second, the same order as the two results at the
    // end of the call. Sectors the line already has are left out, which keeps a sector from being
    // picked twice.
    if (!EscolheNoLocaliza(
            this, Conexao(), QStringLiteral("Selecione o Setor"),
            QStringLiteral("SELECT NomeSetor, CodSetor FROM SETORATIVIDADE WHERE CodSetor "
                           "NOT IN (SELECT CodSetor FROM SETORLINHA WHERE CodLinha = "
                           ":Linha) ORDER BY NomeSetor"),
            {{QStringLiteral("Linha"),
              m_dados->QueryLinha.field(QStringLiteral("CodLinha")).value()}},
            nome, codigo))
        return;
    setores.append();
    setores.field(QStringLiteral("CodSetor")).setValue(codigo);
    setores.field(QStringLiteral("NomeSetor")).setValue(nome);
    salvaEscolha();
}

void TFormLinhaPesquisa::incluiProjeto()
{
    db::DataSet& projetos = m_dados->QueryLinhaProjeto;
    // Isolated projects of any program, born in the units of the user's
    // rights unless he sees every unit; the insert links the chosen one.
    QString sql = QStringLiteral("SELECT TituloProjeto, CodProjeto FROM PROJETOPESQUISA WHERE "
                                 "CodLinha IS NULL AND (IndicadorVinculoProjeto = 'I')");
    const QString direitos = CriterioDireitosOuRecusa(
        usuario(), Conexao(), QStringLiteral("LocalOrigem"), QStringLiteral("pg0136"));
    // An empty criterion must add nothing, because a bare AND at the end would make the query
    // invalid. Otherwise the condition is joined to the two fixed ones, so it can only narrow the
    // list.
    if (!direitos.isEmpty())
        sql += QStringLiteral(" AND ") + direitos;
    QVariant titulo, codigo;
    if (!EscolheNoLocaliza(this, Conexao(), QStringLiteral("Selecione Projeto"), sql, {}, titulo,
                           codigo))
        return;
    projetos.append();
    projetos.field(QStringLiteral("CodProjeto")).setValue(codigo);
    projetos.field(QStringLiteral("TituloProjeto")).setValue(titulo);
    salvaEscolha();
}

void TFormLinhaPesquisa::BotaoParticipanteClick()
{
    TDadosLinha& d = *m_dados;
    db::DataSet& pesquisador = d.QueryPesquisadorLinha;
    // The person is chosen only for a new row; a recorded researcher can't be exchanged for
    // another here.
    if (pesquisador.state() != db::DataSetState::Insert)
        return;
    // The persons not yet in the line.
    const bool programa = d.QueryLinha.field(QStringLiteral("IndicadorVinculoLinha")).asString() ==
                          QLatin1String("C");
    const QString sql =
        programa ? QStringLiteral("SELECT DISTINCT NomePessoa, CodPessoa FROM ADMINI.v_PESSOA "
                                  "WHERE CodPessoa NOT IN (SELECT CodPessoa FROM "
                                  "PESQUISADORLINHA WHERE CodLinha = :Linha) ORDER BY NomePessoa")
                 : QStringLiteral("SELECT PESSOA.NomePessoa, PESSOA.CodPessoa FROM "
                                  "ADMINI.v_PESSOA PESSOA WHERE CodPessoa NOT IN (SELECT "
                                  "CodPessoa FROM PESQUISADORLINHA WHERE CodLinha = :Linha) "
                                  "ORDER BY PESSOA.NomePessoa");
    QVariant nome, codigo;
    if (!EscolheNoLocaliza(
            this, Conexao(), QStringLiteral("Selecione a Pessoa"), sql,
            {{QStringLiteral("Linha"), d.QueryLinha.field(QStringLiteral("CodLinha")).value()}},
            nome, codigo))
        return;
    // This only fills the row in memory. Unlike an area or a sector, the researcher is stored when
    // the user saves, after the dates have been entered.
    pesquisador.field(QStringLiteral("CodPessoa")).setValue(codigo);
    pesquisador.field(QStringLiteral("NomePessoa")).setValue(nome);
}

void TFormLinhaPesquisa::BotaoAreaClick()
{
    db::DataSet& q = m_dados->QueryLinha;
    if (!emEdicao(&q))
        return;
    // The areas offered are those of the line's program. With a null program the comparison in the
    // query would match no row, so the user is told why instead of seeing an empty list.
    const db::Field programa = q.field(QStringLiteral("CodPrograma"));
    if (programa.isNull()) {
        msg().plain(u8("Para a seleção de uma Área de Concentração, é necessário que seja "
                       "selecionado um Programa de Pós - Graduação."));
        return;
    }
    QVariant nome, codigo;
    if (!EscolheNoLocaliza(this, Conexao(), u8("Selecione a Área de Concentração"),
                           QStringLiteral("SELECT NomeAreaConcentracao, CodAreaConcentracao FROM "
                                          "AREACONCENTRACAO WHERE CodPrograma = :Programa ORDER BY "
                                          "NomeAreaConcentracao"),
                           {{QStringLiteral("Programa"), programa.value()}}, nome, codigo))
        return;
    q.field(QStringLiteral("CodAreaConcentracao")).setValue(codigo);
    q.field(QStringLiteral("NomeAreaConcentracao")).setValue(nome);
}

// --- saving

void TFormLinhaPesquisa::Salvamento()
{
    TDadosLinha& d = *m_dados;
    db::DataSet* ativo = DataSetAtivo();
    if (!emEdicao(ativo)) {
        TFormCadastroMestreDetalhe::Salvamento();
        return;
    }
    ConfirmaEdicaoCorrente();
    if (ativo == &d.QueryLinha) {
        // The deactivation question comes before the save's transaction.
        if (!d.ConfirmaFinalizacao())
            throw db::Abort();
        // A new line goes through the ancestor, and salvaLinha is then called from
        // SalvarInclusaoMestre. Calling it here as well would save the line twice.
        if (IncluindoMestre()) {
            TFormCadastroMestreDetalhe::Salvamento();
            return;
        }
        // If this throws, the next step isn't reached and the window stays in its editing state.
        salvaLinha();
        AlteraEstadoForm(EstadoForm::Navegando);
        return;
    }
    // Written at each save of a researcher, whether the row is new or changed.
    if (ativo == &d.QueryPesquisadorLinha)
        ativo->field(QStringLiteral("VinculoLinha")).setValue(0);
    // Only a new keyword needs the tests for blanks and duplicates. salvaPalavra calls the
    // ancestor's save itself, hence the return.
    if (ativo == &d.QueryPCLinha && ativo->state() == db::DataSetState::Insert) {
        salvaPalavra();
        return;
    }
    TFormCadastroMestreDetalhe::Salvamento();
}

// Saves a new or a changed line. post hands the row to the cache and ends its edit state, and
// Salva then stores it. When Salva fails the row has to be put back in edit; when post itself
// fails it can still be in edit, which is why the state is tested first.
void TFormLinhaPesquisa::salvaLinha()
{
    TDadosLinha& d = *m_dados;
    db::DataSet& q = d.QueryLinha;
    try {
        q.post();
        // The line and the researchers its dates carry along, together.
        d.Salva();
    } catch (...) {
        // What was typed stays, in edit.
        if (!emEdicao(&q))
            q.edit();
        throw;
    }
}

// The order matters: the line is stored first, and only then does its CodLinha go into the
// parameter. If Abre left -1 there and the new line has code 57, the reopening reads 57 and the
// detail pages work for the new line.
void TFormLinhaPesquisa::SalvarInclusaoMestre()
{
    TDadosLinha& d = *m_dados;
    salvaLinha();
    d.QueryLinha.setParam(QStringLiteral("Codigo"),
                          d.QueryLinha.field(QStringLiteral("CodLinha")).value());
    TFormCadastroMestreDetalhe::SalvarInclusaoMestre();
    d.AbreLinhaPesquisa();
    mostraColunas();
    MostraParte();
}

// Checks a new keyword and saves it. The text is trimmed and put in capitals before it is
// compared, so " solo " counts as "SOLO". A refusal throws Abort, which keeps the ancestor's save
// from running.
void TFormLinhaPesquisa::salvaPalavra()
{
    TDadosLinha& d = *m_dados;
    db::DataSet& k = d.QueryPCLinha;
    db::Field campo = k.field(QStringLiteral("PalavraChave"));
    const QString palavra = campo.asString().trimmed().toUpper();
    if (palavra.isEmpty()) {
        msg().plain(QStringLiteral("Insira Palavra-Chave"));
        ui->EditPalavra->setFocus();
        throw db::Abort();
    }
    // The count covers this line only, so another line may have the same keyword.
    if (db::selectValue(
            Conexao(),
            QStringLiteral("SELECT COUNT(*) FROM PALAVRACHLINHA WHERE PalavraChave = "
                           ":Palavra AND CodLinha = :Linha"),
            {{QStringLiteral("Palavra"), palavra},
             {QStringLiteral("Linha"), d.QueryLinha.field(QStringLiteral("CodLinha")).value()}})
            .toLongLong() > 0) {
        msg().plain(u8("Palavra-Chave já existe"));
        throw db::Abort();
    }
    // The cleaned text must be in the field before the save. Otherwise the row would be stored
    // with its outer blanks, and a later "SOLO" wouldn't be found equal to it.
    campo.setValue(palavra);
    TFormCadastroMestreDetalhe::Salvamento();
    ReordenaDataSet(&k);
    mostraColunas();
}

// --- cancel

void TFormLinhaPesquisa::Cancelamento()
{
    TDadosLinha& d = *m_dados;
    // Noted before the ancestor's cancel, so that the test below is about the dataset the user was
    // cancelling.
    db::DataSet* ativo = DataSetAtivo();
    TFormCadastroMestreDetalhe::Cancelamento();
    // A changed line whose save failed keeps nothing in the cache.
    if (ativo == &d.QueryLinha && d.QueryLinha.updatesPending() && !IncluindoMestre())
        d.Cancela();
}

// Giving up a new line also cancels the module's own changes, after the ancestor has ended the
// insertion.
void TFormLinhaPesquisa::CancelarInclusaoMestre()
{
    TFormCadastroMestreDetalhe::CancelarInclusaoMestre();
    m_dados->Cancela();
}

// --- deletes

void TFormLinhaPesquisa::Exclusao()
{
    TDadosLinha& d = *m_dados;
    // Kept from before the deletion, to choose the refresh that follows it: projects are reordered
    // and their columns set again, while researchers have their part shown anew.
    db::DataSet* ativo = DataSetAtivo();
    if (!direitos().excluir)
        return;
    TFormCadastroMestreDetalhe::Exclusao();
    if (ativo == &d.QueryLinhaProjeto) {
        ReordenaDataSet(ativo);
        mostraColunas();
    } else if (ativo == &d.QueryPesquisadorLinha) {
        MostraParte();
    }
}

void TFormLinhaPesquisa::ExclusaoMestre()
{
    TDadosLinha& d = *m_dados;
    db::DataSet& q = d.QueryLinha;
    // Only a row that isn't being edited can be deleted; with no row there is nothing to ask
    // about.
    if (!q.isActive() || q.isEmpty() || emEdicao(&q))
        return;
    // Tested before the question, so that the user isn't asked to confirm a deletion that can't go
    // ahead.
    if (!d.PodeExcluirLinha())
        return;
    if (!msg().question(u8("Confirma Exclusão?"), u8("Confirmação!")))
        return;
    // The researchers, keywords, areas, sectors and groups go with the line.
    // Stored, the person reads that it was deleted whatever failed after the
    // commit, and the window browses the lines as stored.
    frame::ExcluiComoFeito(
        [&] {
            d.ExcluiLinha();
            AlteraEstadoForm(EstadoForm::Navegando);
        },
        [this] { voltaAposSalvar(); }, db::engineOf(Conexao()));
}

// --- closing

void TFormLinhaPesquisa::salvaOuCancela(db::DataSet& dataSet, bool salva)
{
    // Brings the page of the pending row to the front, so that a message or a refused save is seen
    // next to the fields it concerns.
    if (&dataSet == &m_dados->QueryLinha)
        MostraPagina(ui->pg0131);
    else if (&dataSet == &m_dados->QueryPesquisadorLinha)
        SelecionaPagina(ui->pg0133);
    // Salvar and Cancelamento work on the active dataset, so it must be this one, whatever page
    // the user was on when closing.
    SetDataSetAtivo(&dataSet);
    if (salva)
        Salvar();
    else
        Cancelamento();
}

// Settles the unsaved rows before the window may close. The ancestor is asked only after that has
// succeeded, because && stops at the first false.
bool TFormLinhaPesquisa::FormCloseQuery()
{
    TDadosLinha& d = *m_dados;
    // The line before its researcher.
    QList<db::DataSet*> pendentes;
    // Only Edit is looked for here, since a line being inserted has its own question below. A
    // researcher counts both when new and when changed.
    if (d.QueryLinha.state() == db::DataSetState::Edit)
        pendentes << &d.QueryLinha;
    if (emEdicao(&d.QueryPesquisadorLinha))
        pendentes << &d.QueryPesquisadorLinha;
    return ResolvePendentesAoFechar(
               d.QueryLinha, u8("A inclusão da Linha de Pesquisa não foi salva. Deseja salvá-la?"),
               pendentes, [this](db::DataSet& ds, bool salva) { salvaOuCancela(ds, salva); }) &&
           TFormCadastroMestreDetalhe::FormCloseQuery();
}

// The callback is taken out of m_aoFechar before it runs, so one opening leads to one call at
// most, even if closing is reached again.
void TFormLinhaPesquisa::FormClose()
{
    TFormCadastroMestreDetalhe::FormClose();
    // The program window reads its lines again.
    if (const auto aoFechar = std::exchange(m_aoFechar, nullptr))
        aoFechar();
}

// --- opening from the program window

void RegistraLinhaPesquisa(frame::TFormPrincipal& principal)
{
    // The registered function keeps a reference to the main window, which therefore has to exist
    // whenever a line is opened.
    cursos::AberturaPesquisaRegistrada().Linha = [&principal](const cursos::AberturaLinha& a) {
        TFormLinhaPesquisa* janela = nullptr;
        // When this gives no window, one already open is looked for among the subwindows. Abre
        // then decides whether that window can change to the line asked for; if none is found,
        // nothing happens.
        principal.CriaJanela(janela);
        if (!janela)
            for (QMdiSubWindow* sub : principal.mdiArea()->subWindowList())
                if (auto* aberta = qobject_cast<TFormLinhaPesquisa*>(sub->widget()))
                    janela = aberta;
        if (janela)
            janela->Abre(a);
    };
}

} // namespace bolsas
