/*
 * Prints the final examination committees grouped by program, course and examiner, and provides
 * the window that asks for them. The window keeps the picked program and professor as codes, where
 * 0 means no restriction, and parses the dates when a report is requested. Solicita packs these
 * into a PedidoBanca; MontaRelatorio turns it into SQL conditions with bound values and opens the
 * query. The bands built in the report's constructor then read the current row of that query as
 * they print, so the sort order of the SQL and the group breaks have to match.
 */
#include "relatorios/docentes/bancaprofessores.h"

#include "components/localiza/pesquisa.h"
#include "frame/clausuladireitos.h"
#include "frame/contexto.h"
#include "platform/report/builders.h"
#include "platform/ui/messages.h"
#include "platform/util/validationerror.h"
#include "relatorios/docentes/credenciadosui.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

namespace reldocentes {

namespace {

// Leaves the placeholder :Aplicacao in the text, so a statement that includes this condition must
// also bind a value named Aplicacao.
QString direitosNoOrgao(const QString& coluna)
{
    return frame::existeDireitoNoOrgao(coluna, QStringLiteral(":Aplicacao"));
}

// Every final committee with a homologation date and a credentialed
// examiner, whatever the credentialing's dates.
const QString kBancas = QStringLiteral(
    "select O.NomeOrgao, CU.NomeCurso, COALESCE(PE.NomePessoaExterna, PC.NomePessoa, "
    "PU.NomePessoa) AS NomeExaminador, PA.NomePessoa AS NomeAluno, AAE.Titulo, "
    "PAPG.DataHomologacao, NCPG.NomeNivelCursoPG, COALESCE(ESPC.DenominacaoEscolaridade, "
    "ESPU.DenominacaoEscolaridade) AS Titulacao, CASE WHEN PE.NomePessoaExterna IS NOT NULL "
    "THEN 'Externo' WHEN PC.NomePessoa IS NOT NULL THEN 'Colaborador' WHEN PU.NomePessoa IS NOT "
    "NULL THEN 'Servidor' END AS Vinculo from v_CREDENCIAMENTO SC join ADMINI.ORGAO O on "
    "(O.CodOrgao = SC.CodOrgao) join CURSOPG CPG on (O.CodOrgao = CPG.CodOrgao) join "
    "ALUNOCURSOPG APG on (CPG.CodCurso = APG.CodCurso) join BANCACURSOPG B on (B.CodPessoa = "
    "APG.CodPessoa and B.NrSeqAlunoCursoPG = APG.NrSeqAlunoCursoPG and B.TipoBanca = 'F') join "
    "NIVELCURSOPG NCPG on (NCPG.CodNivelCursoPG = CPG.CodNivelCursoPG) join CURSOQORVA CU on "
    "(CU.CodCurso = APG.CodCurso) join ADMINI.v_PESSOA PA on (PA.CodPessoa = B.CodPessoa) join "
    "PROJETOALUNOPG PAPG on (PAPG.CodPessoa = B.CodPessoa and PAPG.NrSeqAlunoCursoPG = "
    "B.NrSeqAlunoCursoPG and PAPG.NrSeqAcompanhaAtividade = B.NrSeqAcompanhaAtividade) join "
    "ACOMPANHAATIVIDADEENSINOPG AAE on (AAE.CodPessoa = B.CodPessoa and AAE.NrSeqAlunoCursoPG = "
    "B.NrSeqAlunoCursoPG and AAE.NrSeqAcompanhaAtividade = B.NrSeqAcompanhaAtividade) join "
    "EXAMINADORBANCACURSOPG E on (E.CodPessoa = B.CodPessoa and E.NrSeqAlunoCursoPG = "
    "B.NrSeqAlunoCursoPG and E.NrSeqAcompanhaAtividade = B.NrSeqAcompanhaAtividade and "
    "E.NrSeqBancaCursoPG = B.NrSeqBancaCursoPG and (SC.CodPessoa = E.CodPessoaExaminadorQorva "
    "or SC.CodExaminadorExterno = E.CodExaminadorExterno)) left join ADMINI.v_PESSOA PU on "
    "(PU.CodPessoa = E.CodPessoaExaminadorQorva and PU.CodPessoa = SC.CodPessoa) left join "
    "COLABORADOR C on (E.CodPessoaExaminadorQorva = C.CodPessoa and E.CodPessoaExaminadorQorva = "
    "SC.CodPessoa and E.NrSeqColaborador = C.NrSeq) left join ADMINI.v_PESSOA PC on (C.CodPessoa "
    "= PC.CodPessoa) left join ADMINI.ESCOLARIDADE ESPC on (PC.Escolaridade = ESPC.Escolaridade) "
    "left join ADMINI.ESCOLARIDADE ESPU on (PU.Escolaridade = ESPU.Escolaridade) left join "
    "PESSOAEXTERNAENSINO PE on (PE.CodPessoaExterna = E.CodExaminadorExterno and "
    "PE.CodPessoaExterna = SC.CodExaminadorExterno) where PAPG.DataHomologacao is not null");

// One row per committee and examiner; a missing name sorts first on both engines.
const QString kAgrupa = QStringLiteral(
    " group by O.NomeOrgao, CU.NomeCurso, PE.NomePessoaExterna, PC.NomePessoa, PU.NomePessoa, "
    "PA.NomePessoa, AAE.Titulo, PAPG.DataHomologacao, NCPG.NomeNivelCursoPG, "
    "ESPC.DenominacaoEscolaridade, ESPU.DenominacaoEscolaridade order by O.NomeOrgao, "
    "CU.NomeCurso, COALESCE(PE.NomePessoaExterna, ''), COALESCE(PC.NomePessoa, ''), "
    "COALESCE(PU.NomePessoa, ''), PA.NomePessoa, PAPG.DataHomologacao");

// A box left blank holds no date; one that does not exist is refused.
std::optional<QDate> dataDaCaixa(const QLineEdit* caixa)
{
    // The input mask keeps its slashes in the text of an empty box, so isEmpty would not detect a
    // blank one; looking for a digit does. "//" gives no date, while "31/02/2020" contains digits,
    // fails to parse and raises the validation error below. A half-filled box is refused in the
    // same way.
    if (!caixa->text().contains(QRegularExpression(QStringLiteral("\\d"))))
        return std::nullopt;
    const QDate d = QDate::fromString(caixa->text(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        throw util::ValidationError(QStringLiteral("Data inválida!"),
                                    util::ValidationError::Severity::Warning);
    return d;
}

// An invalid date comes out as an empty string, which is how QDate formats it.
QString dataBr(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

// Builds the layout once; no data is read here. The controls hold functions that fetch their field
// from QueryPrincipal at print time, so the constructor can run before MontaRelatorio sets the
// SQL.
TQRBancaProfessores::TQRBancaProfessores(QSqlDatabase database, QObject* parent)
    : TRelatorioPadraoQorva(database, parent), QueryPrincipal(database)
{
    page.paper = QPageSize::A4;
    page.orientation = QPageLayout::Portrait;
    firstPageHeader = true;
    DefineTituloRelatorio(QStringLiteral("Banca de Professores"));
    // Taken after paper and orientation are set, because the positions below are computed from
    // this width.
    const double w = printableWidth();
    dataSet = &QueryPrincipal;
    // Makes a reader for one field. It keeps the bare pointer to the name, so it must be given
    // string literals, which outlive the report.
    const auto campo = [this](const char* nome) {
        return [this, nome] { return QueryPrincipal.field(QLatin1String(nome)).asString(); };
    };
    // The period under the title, then the program and course of the page.
    auto periodo =
        report::band(QStringLiteral("ChildBand1"), report::BandKind::Child, 6,
                     {report::expression(QStringLiteral("QRLabel10"), [this] { return m_periodo; })
                          .at(0, 0.5, w)
                          .align(Qt::AlignHCenter | Qt::AlignTop)});
    // The bands form a chain: page header, then the period line, then program and course. Program
    // and course are thus repeated at the top of the page, which works because a page never mixes
    // two courses (see the group below).
    periodo->child = report::band(
        QStringLiteral("QRGroup2"), report::BandKind::Child, 11,
        {report::label(QStringLiteral("QRLabelPrograma"), QStringLiteral("Programa:"))
             .at(0, 0.5)
             .bold(),
         report::expression(QStringLiteral("QRDBTextNomeOrgao"), campo("NomeOrgao"))
             .at(20, 0.5, w - 20),
         report::label(QStringLiteral("QRLabelCurso"), QStringLiteral("Curso:")).at(0, 5.5).bold(),
         report::expression(QStringLiteral("QRDBTextNomeCurso"), campo("NomeCurso"))
             .at(20, 5.5, w - 20)});
    pageHeader->child = periodo;

    // This group has height 0 and prints nothing itself; it exists for its break value and the
    // page change.
    auto curso = report::band(QStringLiteral("QRGroup1"), report::BandKind::GroupHeader, 0);
    // The program name is part of the key so that courses of the same name in two programs still
    // break. The query sorts by program and course first, which keeps the rows of one key
    // together.
    curso->breakValue = [this] {
        return QVariant(QueryPrincipal.field(QStringLiteral("NomeOrgao")).asString() +
                        QueryPrincipal.field(QStringLiteral("NomeCurso")).asString());
    };
    // The page header shows the program and course of the current row, so a new course has to
    // start on a new page.
    curso->newPage = true;
    auto examinador = report::band(
        QStringLiteral("QRGroup3"), report::BandKind::GroupHeader, 7,
        {report::label(QStringLiteral("QRLabelProfessor"), QStringLiteral("Professor:"))
             .at(0, 2)
             .bold(),
         report::expression(QStringLiteral("QRDBTextNomeExaminador"), campo("NomeExaminador"))
             .at(20, 2, 90)
             .bold(),
         report::expression(QStringLiteral("QRDBTextTitulacao"), campo("Titulacao")).at(112, 2, 45),
         report::expression(QStringLiteral("QRDBTextVinculo"), campo("Vinculo")).at(160, 2, 30)});
    // Compares the name chosen by the query's COALESCE: external, then collaborator, then staff.
    // The order by uses those three names in the same sequence after program and course, so the
    // rows of one examiner are adjacent.
    examinador->breakValue = [this] {
        return QueryPrincipal.field(QStringLiteral("NomeExaminador")).value();
    };
    // Restarts the striping, so the first student under an examiner is printed on a white line.
    examinador->beforePrint = [this](report::Band&, bool&) { m_contador = 0; };
    groups = {curso, examinador};

    detail = report::band(
        QStringLiteral("QRSubDetail2"), report::BandKind::Detail, 10,
        {report::shape(QStringLiteral("QRShapeFundo"), report::ShapeKind::Rectangle)
             .at(0, 0, w, 10),
         report::label(QStringLiteral("QRLabelAluno"), QStringLiteral("Aluno:")).at(5, 0.5),
         report::expression(QStringLiteral("QRDBTextNomeAluno"), campo("NomeAluno"))
             .at(20, 0.5, 110),
         report::label(QStringLiteral("QRLabelDefesa"), QStringLiteral("Data de Defesa:"))
             .at(w - 50, 0.5),
         report::expression(
             QStringLiteral("QRDBTextDataHomologacao"),
             [this] {
                 // Formats the date explicitly as day/month/year instead of relying on the text
                 // form the database returns.
                 return dataBr(
                     QueryPrincipal.field(QStringLiteral("DataHomologacao")).value().toDate());
             })
             .at(w - 25, 0.5, 25),
         report::label(QStringLiteral("QRLabelNivel"), QStringLiteral("Nível:")).at(5, 5.5),
         report::expression(QStringLiteral("QRDBTextNomeNivelCursoPG"), campo("NomeNivelCursoPG"))
             .at(20, 5.5, 40),
         report::label(QStringLiteral("QRLabelTitulo"), QStringLiteral("Titulo:")).at(62, 5.5),
         report::expression(QStringLiteral("QRDBTextTitulo"), campo("Titulo"))
             .at(75, 5.5, w - 75)});
    // Runs before the row is drawn, so the colour set here applies to the row about to print. The
    // counter goes 0, 1, 2 and gives white, grey, white. A new condition that skips rows should
    // not advance the counter for them, or two neighbours would share a colour.
    detail->beforePrint = [this](report::Band& b, bool&) {
        b.control(QStringLiteral("QRShapeFundo"))->fill =
            m_contador % 2 == 0 ? kLinhaBranca : kLinhaCinza;
        ++m_contador;
    };
}

// Composes the period text and the query for one request, opens the query and tells whether it has
// rows. On true the query stays open for the bands to read. It can be called again on the same
// report, since text, SQL and parameters are rebuilt from the request.
bool TQRBancaProfessores::MontaRelatorio(const PedidoBanca& p)
{
    m_periodo.clear();
    // With both dates the line reads "Período desde 01/01/2020 até 31/12/2020"; with one, just its
    // half. With neither it stays empty and the band prints no text.
    if (p.de || p.ate) {
        m_periodo = QStringLiteral("Período");
        if (p.de)
            m_periodo += QStringLiteral(" desde ") + dataBr(*p.de);
        if (p.ate)
            m_periodo += QStringLiteral(" até ") + dataBr(*p.ate);
    }
    // kBancas ends inside its where clause, so conditions are added with a leading " and". kAgrupa
    // must come after the last of them because it starts the group by. Values are collected
    // alongside, so a parameter is bound just when its placeholder is in the text.
    QString sql = kBancas;
    db::Params params;
    if (p.orgao > 0) {
        sql += QStringLiteral(" and SC.CodOrgao = :Orgao");
        params.insert(QStringLiteral("Orgao"), p.orgao);
    }
    if (p.pessoa > 0) {
        // Staff and external examiners have separate code columns, and the same number may exist
        // in both. The flag picks the column that the code was taken from.
        sql += p.externo ? QStringLiteral(" and SC.CodExaminadorExterno = :Pessoa")
                         : QStringLiteral(" and SC.CodPessoa = :Pessoa");
        params.insert(QStringLiteral("Pessoa"), p.pessoa);
    }
    // Both limits are inclusive: a committee homologated on the start or the end date itself is
    // part of the report.
    if (p.de) {
        sql += QStringLiteral(" and PAPG.DataHomologacao >= :De");
        params.insert(QStringLiteral("De"), *p.de);
    }
    if (p.ate) {
        sql += QStringLiteral(" and PAPG.DataHomologacao <= :Ate");
        params.insert(QStringLiteral("Ate"), *p.ate);
    }
    // Restricts the rows to units the user has rights in for the application code. Users with full
    // scope skip the test, and then Aplicacao is not bound either.
    if (!p.escopoTotal) {
        sql += QStringLiteral(" and ") + direitosNoOrgao(QStringLiteral("SC.CodOrgao"));
        params.insert(QStringLiteral("Aplicacao"), p.aplicacao);
    }
    QueryPrincipal.close();
    // The order matters: the former result is closed, the new text set, and its parameters filled
    // in before the query is opened.
    QueryPrincipal.setSql(sql + kAgrupa);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        QueryPrincipal.setParam(it.key(), it.value());
    QueryPrincipal.open();
    return !QueryPrincipal.isEmpty();
}

// Creates the widgets, connects them and then goes through the base window's set-up. The edits and
// the "Sim" button are kept as members because Solicita and the pick methods read or write them
// later.
TFormRelBancaProfessores::TFormRelBancaProfessores(const frame::Contexto& contexto, QWidget* parent)
    : TFormAncestral(contexto, parent)
{
    setObjectName(QStringLiteral("FormRelBancaProfessores"));
    setWindowTitle(QStringLiteral("Banca de Professores"));
    auto* layout = new QVBoxLayout(this);
    auto* grade = new QGridLayout;
    // Builds one row with a label, a read-only edit, a pick button and a clear button. codigo
    // points to the member that holds the picked code, so it stays valid as long as the window
    // does.
    const auto escolha = [&](int linha, const char* rotulo, const char* nome, const char* limpa,
                             void (TFormRelBancaProfessores::*clique)(), qlonglong* codigo) {
        grade->addWidget(new QLabel(QString::fromUtf8(rotulo), this), linha, 0);
        auto* caixa = new QLineEdit(this);
        caixa->setObjectName(QLatin1String(nome));
        // The text may change through a pick or the clear button, never by typing, so it cannot
        // drift away from the code stored beside it.
        caixa->setReadOnly(true);
        auto* botao = new QToolButton(this);
        botao->setObjectName(QLatin1String(nome) + QStringLiteral("Botao"));
        botao->setText(QStringLiteral("..."));
        auto* limpar = new QToolButton(this);
        limpar->setObjectName(QLatin1String(limpa));
        limpar->setText(QStringLiteral("X"));
        limpar->setToolTip(QStringLiteral("Limpar Campo"));
        grade->addWidget(caixa, linha, 1, 1, 3);
        grade->addWidget(botao, linha, 4);
        grade->addWidget(limpar, linha, 5);
        ui::onClick(botao, this, clique);
        // Code and text are reset together; a code of 0 removes the restriction from the report.
        // Clearing the professor leaves m_externo as it was, which has no effect because
        // MontaRelatorio looks at the flag just for a code above 0.
        connect(limpar, &QToolButton::clicked, this, [caixa, codigo] {
            *codigo = 0;
            caixa->clear();
        });
        return caixa;
    };
    EditPrograma = escolha(0, "Programa:", "EditPrograma", "LimpaPrograma",
                           &TFormRelBancaProfessores::EditProgramaButtonClick, &m_orgao);
    EditProfessor = escolha(1, "Professor:", "EditProfessor", "LimpaProfessor",
                            &TFormRelBancaProfessores::EditProfessorButtonClick, &m_pessoa);
    grade->addWidget(new QLabel(QStringLiteral("Período:"), this), 2, 0);
    const auto caixaData = [this](const char* nome) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nome));
        // The mask admits digits in fixed places but not just real dates; dataDaCaixa makes that
        // check when the report is requested.
        e->setInputMask(QStringLiteral("99/99/9999"));
        return e;
    };
    DateEdit1 = caixaData("DateEdit1");
    DateEdit2 = caixaData("DateEdit2");
    grade->addWidget(DateEdit1, 2, 1);
    grade->addWidget(new QLabel(QStringLiteral("até"), this), 2, 2);
    grade->addWidget(DateEdit2, 2, 3);
    layout->addLayout(grade);

    auto* logo = new QGroupBox(QStringLiteral("Logotipo do Programa?"), this);
    logo->setObjectName(QStringLiteral("Logo"));
    auto* ll = new QHBoxLayout(logo);
    m_logoSim = new QRadioButton(QStringLiteral("Sim"), logo);
    m_logoSim->setObjectName(QStringLiteral("LogoSim"));
    auto* nao = new QRadioButton(QStringLiteral("Não"), logo);
    nao->setObjectName(QStringLiteral("LogoNao"));
    ll->addWidget(m_logoSim);
    ll->addWidget(nao);
    // "Sim" is the default. Solicita asks this button alone, which is why the "Não" button is not
    // kept in a member.
    m_logoSim->setChecked(true);
    layout->addWidget(logo);

    const BotoesRelatorio botoes = CriaBotoesRelatorio(this, layout);
    // Both buttons run the same request and differ in the flag that selects preview or printing.
    // The wrapper stands around Solicita because dataDaCaixa may throw a ValidationError.
    connect(botoes.visualizar, &QPushButton::clicked, this,
            ui::reporting([this] { Solicita(false); }));
    connect(botoes.imprimir, &QPushButton::clicked, this,
            ui::reporting([this] { Solicita(true); }));
    // The same code is passed as Aplicacao in the two pick dialogs below, so the three places must
    // change together.
    SetIDENTIFICACAO(QStringLiteral("pg0252"));
    FormCreate();
    Estado_dos_Botoes(BotoesBarra{});
}

void TFormRelBancaProfessores::AlteraEstadoForm(EstadoForm estado)
{
    // The base class goes first so that the button state set afterwards is the one that remains.
    TFormAncestral::AlteraEstadoForm(estado);
    // Nothing here is edited.
    Estado_dos_Botoes(BotoesBarra{});
}

// Goes through AlteraEstadoForm rather than setting the state directly, so the bar buttons are put
// back to this window's state on activation.
void TFormRelBancaProfessores::FormActivate()
{
    AlteraEstadoForm(EstadoForm::Navegando);
}

bool TFormRelBancaProfessores::escopoTotal() const
{
    return usuario().EscopoTotal;
}

// Offers the programs, limited to the user's units where the user lacks full scope. The search
// goes by the hidden NomeConsulta column, while the edit receives NomeOrgao.
void TFormRelBancaProfessores::EditProgramaButtonClick()
{
    // Decides two things: whether the rights condition replaces the neutral "1 = 1", and whether
    // the list is loaded as soon as it opens. The limited list loads at once; the full one does
    // not.
    const bool restrito = !escopoTotal();
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaPrograma", "Selecione",
        {QStringLiteral("select O.NomeOrgao, PP.CodOrgao, O.SiglaOrgao, O.NomeConsulta"),
         QStringLiteral("from PROGRAMAPG PP join ADMINI.ORGAO O on (O.CodOrgao = PP.CodOrgao)"),
         QStringLiteral("where ") +
             (restrito ? direitosNoOrgao(QStringLiteral("O.CodOrgao")) : QStringLiteral("1 = 1")),
         QStringLiteral("order by O.NomeOrgao")},
        {localiza::Campo("SiglaOrgao", "Sigla").tipo("VARCHAR(20)").largura(60).visivel(),
         localiza::Campo("NomeOrgao", "Programa").tipo("VARCHAR(120)").largura(300).visivel(),
         localiza::Campo("NomeConsulta").tipo("VARCHAR(72)").sql("O.NomeConsulta").consulta(),
         localiza::Campo("CodOrgao").tipo("INTEGER")},
        restrito);
    localiza::ParametrosPesquisa(*d, {{QStringLiteral("Aplicacao"), QStringLiteral("pg0252")}});
    // Name and code are taken from the same row. A professor picked earlier is kept, and the
    // report then applies both restrictions together.
    d->Escolhe([this](db::DataSet& q) {
        EditPrograma->setText(q.field(QStringLiteral("NomeOrgao")).asString());
        m_orgao = q.field(QStringLiteral("CodOrgao")).asInteger();
    });
}

void TFormRelBancaProfessores::EditProfessorButtonClick()
{
    // Everybody ever credentialed, in the chosen program and the user's units.
    QString condicao = QStringLiteral("1 = 1");
    // The condition is put into both halves of the union below, so it may refer to SC, the alias
    // they share, but not to columns found in one half alone.
    if (!escopoTotal())
        condicao += QStringLiteral(" and ") + direitosNoOrgao(QStringLiteral("SC.CodOrgao"));
    if (m_orgao > 0)
        condicao += QStringLiteral(" and SC.CodOrgao = :Orgao");
    // One arg call fills both occurrences of %1. The constant Vinculo column tells staff from
    // external people, so two persons with the same code stay separate rows in the union. The
    // outer select gives the search a single alias, X, to work on. The list loads on opening when
    // a program is chosen, since that already narrows it.
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaDocente", "Selecione",
        {QStringLiteral(
             "select X.CodPessoa, X.NomePessoa, X.NomeConsulta, X.Vinculo from (select distinct "
             "P.CodPessoa, P.NomePessoa, P.NomeConsulta, 'Qorva' AS Vinculo from "
             "ADMINI.PESSOA P join v_CREDENCIAMENTO SC on (SC.CodPessoa = P.CodPessoa) where %1 "
             "union select distinct P.CodPessoaExterna, P.NomePessoaExterna, P.NomeConsulta, "
             "'Externo' from PESSOAEXTERNAENSINO P join v_CREDENCIAMENTO SC on "
             "(SC.CodExaminadorExterno = P.CodPessoaExterna) where %1) X")
             .arg(condicao),
         QStringLiteral("order by NomePessoa")},
        {localiza::Campo("NomePessoa", "Nome").tipo("VARCHAR(72)").largura(300).visivel(),
         localiza::Campo("Vinculo", "Vínculo").tipo("VARCHAR(10)").largura(80).visivel(),
         localiza::Campo("NomeConsulta").tipo("VARCHAR(72)").sql("X.NomeConsulta").consulta(),
         localiza::Campo("CodPessoa", "Cartão Qorva").tipo("INTEGER")},
        m_orgao > 0);
    localiza::ParametrosPesquisa(*d, {{QStringLiteral("Aplicacao"), QStringLiteral("pg0252")},
                                      {QStringLiteral("Orgao"), m_orgao}});
    d->Escolhe([this](db::DataSet& q) {
        EditProfessor->setText(q.field(QStringLiteral("NomePessoa")).asString());
        m_pessoa = q.field(QStringLiteral("CodPessoa")).asInteger();
        // Has to match the literal in the second half of the union. The flag decides whether
        // MontaRelatorio compares the code with the external examiner column or the staff one.
        m_externo = q.field(QStringLiteral("Vinculo")).asString() == QLatin1String("Externo");
    });
}

// Takes a snapshot of the window into a request, builds the report and hands it over for preview
// or printing. Nothing is shown or printed when the query finds no rows.
void TFormRelBancaProfessores::Solicita(bool imprime)
{
    PedidoBanca p;
    p.orgao = m_orgao;
    p.pessoa = m_pessoa;
    p.externo = m_externo;
    // The dates are parsed before the report object is created, so a date that does not exist ends
    // the request here with the exception from dataDaCaixa.
    p.de = dataDaCaixa(DateEdit1);
    p.ate = dataDaCaixa(DateEdit2);
    p.escopoTotal = escopoTotal();
    auto rel = std::make_unique<TQRBancaProfessores>(Conexao());
    // Passes 0 when "Não" is chosen, and also when no program has been picked, because m_orgao is
    // then 0 itself.
    rel->CarregaLogotipoOrgao(m_logoSim->isChecked() ? int(m_orgao) : 0);
    if (!rel->MontaRelatorio(p)) {
        ui::MessageService::instance().plain(QStringLiteral("Não há dados para consulta!"));
        // Leaving here destroys the report together with its query, as rel still owns it.
        return;
    }
    // Ownership moves to m_pedidos, and rel is empty afterwards. The report must not live in this
    // method's scope alone, because that would end it on return.
    m_pedidos.Executa(std::move(rel), imprime);
}

} // namespace reldocentes
