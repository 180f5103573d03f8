/*
 * Lists the people who hold current credentialings of one bond type in more than one program, with
 * programs under each name. The window gathers the bond types and, if wanted, one person found
 * through a search, and passes them on in a PedidoDuplo. The report's main query finds the
 * persons, and a second query is run again for the row in hand to fetch the programs. University
 * and external people are matched on different columns, so the two kinds are kept apart from the
 * search to the last query.
 */
#include "relatorios/docentes/duplocredenciamento.h"

#include "components/localiza/pesquisa.h"
#include "frame/clausuladireitos.h"
#include "platform/db/clock.h"
#include "platform/report/builders.h"
#include "platform/ui/messages.h"
#include "relatorios/docentes/credenciadosui.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColor>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace reldocentes {

namespace {

// Runs on from report to report while the program runs.
int g_linhas = 0;

// A current row of a credentialing of alias a.
QString vigente(const char* a)
{
    // For alias SC this gives (:agora between SC.DataInicio and SC.DataFim). Both ends count as
    // current, a null date does not, and the statement that takes the text must bind agora.
    return QStringLiteral("(:agora between %1.DataInicio and %1.DataFim)").arg(QLatin1String(a));
}

// Another current row of the same person, in the person's own column, and
// bond type in another program.
QString outraVigente(const char* a, const char* coluna)
{
    // The inner alias is the outer one with O in front, so SC is compared with OSC. A row whose
    // person column is null never equals anything, so the clause is false for it; that lets a
    // caller join the two person columns with "or". Two rows in the same program do not count,
    // because CodOrgao must differ.
    return QStringLiteral("exists (select 1 from v_CREDENCIAMENTO O%1 where O%1.%2 = %1.%2 and "
                          "O%1.CodTipoVinculoCredenciado = %1.CodTipoVinculoCredenciado and "
                          "O%1.CodOrgao <> %1.CodOrgao and %3)")
        .arg(QLatin1String(a), QLatin1String(coluna), vigente((QByteArray("O") + a).constData()));
}

// The text names the alias SC and the parameter Aplicacao, so a statement that takes it must call
// its credentialing SC and bind that parameter.
const QString kDireitosCredenciamento =
    frame::existeDireitoNoOrgao(QStringLiteral("SC.CodOrgao"), QStringLiteral(":Aplicacao"));

} // namespace

// Lays out the page and ties the bands to the two queries. The fields are found by column name, so
// NomePessoa, Vinculo, CodPessoa, Externo and NomeOrgao must stay as names in the selects.
TQRDuploCredenciamento::TQRDuploCredenciamento(QSqlDatabase database, QObject* parent)
    : TRelatorioPadraoQorva(database, parent), QueryPrincipal(database), QueryPrograma(database)
{
    page.paper = QPageSize::A4;
    page.orientation = QPageLayout::Portrait;
    page.margins = QMarginsF(10, 10, 10, 10);
    firstPageHeader = true;
    DefineTituloRelatorio(QStringLiteral("Duplo Credenciamento"));
    const double w = printableWidth();
    dataSet = &QueryPrincipal;
    columnHeader =
        report::band(QStringLiteral("ChildBand1"), report::BandKind::ColumnHeader, 6,
                     {report::label(QStringLiteral("QRLabelProfessor"), QStringLiteral("Professor"))
                          .at(0, 1)
                          .bold(),
                      report::label(QStringLiteral("QRLabelVinculo"), QStringLiteral("Vínculo"))
                          .at(w - 40, 1)
                          .bold()});
    // Called once for each band, so that each has a rectangle of its own. Both bear the same name,
    // which the handlers look up within the band they are given.
    const auto fundo = [w] {
        return report::shape(QStringLiteral("QRShapeFundo"), report::ShapeKind::Rectangle)
            .at(0, 0, w, 5);
    };
    detail = report::band(
        QStringLiteral("QRSubDetail1"), report::BandKind::Detail, 5,
        {fundo(),
         report::dataField(QStringLiteral("QRDBTextNomePessoa"), QStringLiteral("NomePessoa"))
             .at(0, 0.5, w - 45),
         report::dataField(QStringLiteral("QRDBTextVinculo"), QStringLiteral("Vinculo"))
             .at(w - 40, 0.5, 40)});
    auto programas = report::band(QStringLiteral("QRSubDetail2"), report::BandKind::SubDetail, 5,
                                  {fundo(), report::dataField(QStringLiteral("QRDBTextNomeOrgao"),
                                                              QStringLiteral("NomeOrgao"))
                                                .at(10, 0.5, w - 10)});
    // The person's programs take his colour.
    auto cor = std::make_shared<QColor>(kLinhaBranca);
    // Even counts print white and odd ones grey: 0 white, 1 grey, 2 white. The colour is held by a
    // shared pointer because both handlers outlive this constructor.
    detail->beforePrint = [cor](report::Band& b, bool&) {
        *cor = g_linhas % 2 == 0 ? kLinhaBranca : kLinhaCinza;
        b.control(QStringLiteral("QRShapeFundo"))->fill = *cor;
        ++g_linhas;
    };
    programas->beforePrint = [cor](report::Band& b, bool&) {
        b.control(QStringLiteral("QRShapeFundo"))->fill = *cor;
    };
    programas->dataSet = &QueryPrograma;
    // Reads the current row of QueryPrincipal, so that query must already stand on the person
    // whose programs are wanted.
    programas->masterRow = [this] {
        // The person's own column: a university and an external person may
        // share a code.
        const bool externa = QueryPrincipal.field(QStringLiteral("Externo")).asInteger() == 1;
        // Externo is 1 when the credentialing has no CodPessoa. An external person of code 700 is
        // thus sought as CodExaminadorExterno = 700 and not mixed up with the university person
        // 700.
        const char* coluna = externa ? "CodExaminadorExterno" : "CodPessoa";
        QueryPrograma.close();
        // The inner select picks the person's current credentialings of the chosen types that have
        // a counterpart in another program; the outer one turns them into program names, each
        // once. The column name and the type list are put in as text and come from fixed values,
        // while the code and the moment are bound.
        QueryPrograma.setSql(
            QStringLiteral("select distinct O.NomeOrgao from ADMINI.ORGAO O join "
                           "v_CREDENCIAMENTO SC on (SC.CodOrgao = O.CodOrgao) where "
                           "SC.CodSolCredenciamento in (select SCC.CodSolCredenciamento from "
                           "v_CREDENCIAMENTO SCC where SCC.%1 = :CodPessoa and "
                           "SCC.CodTipoVinculoCredenciado in (%2) and %3 and %4) order by 1")
                .arg(QLatin1String(coluna), m_tipos, vigente("SCC"), outraVigente("SCC", coluna)));
        QueryPrograma.setParam(QStringLiteral("CodPessoa"),
                               QueryPrincipal.field(QStringLiteral("CodPessoa")).value());
        // The same moment as in the main query, so both agree on what is current however long the
        // printing takes.
        QueryPrograma.setParam(QStringLiteral("agora"), m_pedido.agora);
        QueryPrograma.open();
    };
    subDetails = {programas};
}

bool TQRDuploCredenciamento::MontaRelatorio(const PedidoDuplo& pedido)
{
    // Kept, like m_tipos below, because the program query is built later, row by row, after this
    // method has returned.
    m_pedido = pedido;
    // The codes of the fixed boxes only.
    QStringList tipos;
    for (int t : pedido.vinculos)
        if (t == 1 || t == 4 || t == 5)
            tipos << QString::number(t);
    // Types 1 and 4 become "1,4" and go straight into the "in" lists of both queries, so at least
    // one code has to remain.
    m_tipos = tipos.join(QLatin1Char(','));
    // The two left joins find the person in one table or the other, and COALESCE takes the side
    // that was found. Distinct folds the credentialings together: a person with type 1 in two
    // programs gives two rows of SC but one line here, while a second bond type gives a line of
    // its own.
    QString sql =
        QStringLiteral(
            "select distinct COALESCE(P.NomePessoa, PE.NomePessoaExterna) AS NomePessoa, "
            "TV.DenominacaoVinculoCredenciado AS Vinculo, COALESCE(P.CodPessoa, "
            "PE.CodPessoaExterna) AS CodPessoa, CASE WHEN SC.CodPessoa IS NULL THEN 1 ELSE 0 END "
            "AS Externo from v_CREDENCIAMENTO SC join TIPOVINCULOCREDENCIADO TV on "
            "(TV.CodTipoVinculoCredenciado = SC.CodTipoVinculoCredenciado) left join "
            "ADMINI.v_PESSOA P on (SC.CodPessoa = P.CodPessoa) left join PESSOAEXTERNAENSINO PE "
            "on (SC.CodExaminadorExterno = PE.CodPessoaExterna) where (%1 or %2) and %3 and "
            "SC.CodTipoVinculoCredenciado in (%4) ")
            .arg(outraVigente("SC", "CodPessoa"), outraVigente("SC", "CodExaminadorExterno"),
                 vigente("SC"), m_tipos);
    // Collects only the parameters whose names end up in the statement; each condition below adds
    // its text and its value together.
    db::Params params{{QStringLiteral("agora"), pedido.agora}};
    // Zero means that no person was chosen, here and for the external code.
    if (pedido.pessoa > 0) {
        sql += QStringLiteral(" and P.CodPessoa = :Pessoa");
        params.insert(QStringLiteral("Pessoa"), pedido.pessoa);
    }
    if (pedido.externa > 0) {
        sql += QStringLiteral(" and PE.CodPessoaExterna = :Externa");
        params.insert(QStringLiteral("Externa"), pedido.externa);
    }
    // The rights narrow only the general listing. A single person was picked in the window's
    // search, which already applies the same clause for a restricted user.
    if (pedido.pessoa <= 0 && pedido.externa <= 0 && !pedido.escopoTotal) {
        sql += QStringLiteral(" and ") + kDireitosCredenciamento;
        params.insert(QStringLiteral("Aplicacao"), pedido.aplicacao);
    }
    QueryPrincipal.close();
    // Sorts by the first two columns, name and then bond type, so a column put in front of them
    // would change the order.
    QueryPrincipal.setSql(sql + QStringLiteral(" order by 1, 2"));
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        QueryPrincipal.setParam(it.key(), it.value());
    QueryPrincipal.open();
    return !QueryPrincipal.isEmpty();
}

// Builds the controls first, then connects them, and last brings the professor box into line with
// the option chosen.
TFormDuploCredenciamento::TFormDuploCredenciamento(const frame::Contexto& contexto, QWidget* parent)
    : TFormSelecaoRelatorio(contexto, QStringLiteral("pg0245"), false, parent)
{
    setObjectName(QStringLiteral("FormDuploCredenciamento"));
    setWindowTitle(QStringLiteral("Professores com Duplo Credenciamento Ativo"));
    // The window deletes itself when closed, so it has to be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);

    auto* opcoes = new QGroupBox(QStringLiteral("Opções:"), this);
    opcoes->setObjectName(QStringLiteral("RadioGroup1"));
    auto* lo = new QHBoxLayout(opcoes);
    m_geral = new QRadioButton(QStringLiteral("Geral"), opcoes);
    m_geral->setObjectName(QStringLiteral("RadioGroup1Geral"));
    m_professor = new QRadioButton(QStringLiteral("Professor"), opcoes);
    m_professor->setObjectName(QStringLiteral("RadioGroup1Professor"));
    lo->addWidget(m_geral);
    lo->addWidget(m_professor);
    m_geral->setChecked(true);
    layout->addWidget(opcoes);

    auto* linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("Professor:"), this));
    ComboProfessor = new QLineEdit(this);
    ComboProfessor->setObjectName(QStringLiteral("ComboProfessor"));
    ComboProfessor->setReadOnly(true);
    m_botaoProfessor = new QToolButton(this);
    m_botaoProfessor->setObjectName(QStringLiteral("ComboProfessorBotao"));
    m_botaoProfessor->setText(QStringLiteral("..."));
    linha->addWidget(ComboProfessor, 1);
    linha->addWidget(m_botaoProfessor);
    layout->addLayout(linha);

    auto* vinculo = new QGroupBox(QStringLiteral("Vínculo:"), this);
    auto* lv = new QHBoxLayout(vinculo);
    const auto marca = [&](const char* nome, const char* texto) {
        auto* c = new QCheckBox(QString::fromUtf8(texto), vinculo);
        c->setObjectName(QLatin1String(nome));
        lv->addWidget(c);
        return c;
    };
    CBPermanente = marca("CBPermanente", "Permanente");
    CBColaborador = marca("CBColaborador", "Colaborador");
    CBVisitante = marca("CBVisitante", "Visitante");
    CBPermanente->setChecked(true);
    layout->addWidget(vinculo);

    const BotoesRelatorio botoes = CriaBotoesRelatorio(this, layout);

    // A change of option toggles both buttons, one off and one on; the test on the new state makes
    // the handler run once.
    for (QRadioButton* r : {m_geral, m_professor})
        connect(r, &QRadioButton::toggled, this, [this](bool marcado) {
            if (marcado)
                RadioGroup1Click();
        });
    ui::onClick(m_botaoProfessor, this, &TFormDuploCredenciamento::ComboProfessorButtonClick);
    LigaBotoes(botoes.imprimir, botoes.visualizar);
    // The first option was checked before the signals were connected, so the starting state has to
    // be set by hand.
    RadioGroup1Click();
}

// The professor box and its button work only under the Professor option. Going back to the general
// one also forgets the person, or the next report would still be limited to the last choice.
void TFormDuploCredenciamento::RadioGroup1Click()
{
    const bool professor = m_professor->isChecked();
    ComboProfessor->setEnabled(professor);
    m_botaoProfessor->setEnabled(professor);
    if (!professor) {
        ComboProfessor->clear();
        m_pessoa = m_externa = 0;
    }
}

void TFormDuploCredenciamento::ComboProfessorButtonClick()
{
    // The persons of types 1, 4 and 5 with another current row of the type
    // elsewhere; a restricted user's of his units.
    const QString direitos =
        EscopoTotal() ? QString() : QStringLiteral(" and ") + kDireitosCredenciamento;
    // Builds one half of the union, "P" for university people and "PE" for external ones. Both
    // halves must keep the same columns in the same order. The literal in Vinculo records which
    // half a row came from, and the choice handler below compares it with "Qorva", so the two
    // texts must change together.
    const auto metade = [&](const char* pessoa) {
        const bool externa = QLatin1String(pessoa) == QLatin1String("PE");
        return QStringLiteral(
                   "select distinct %1 AS CodPessoa, %2 AS NomePessoa, %3.NomeConsulta, '%4' AS "
                   "Vinculo from %5 join v_CREDENCIAMENTO SC on (SC.%6 = %1 and %7 and "
                   "SC.CodTipoVinculoCredenciado in (1, 4, 5)) where %8")
                   .arg(externa ? QStringLiteral("PE.CodPessoaExterna")
                                : QStringLiteral("P.CodPessoa"),
                        externa ? QStringLiteral("PE.NomePessoaExterna")
                                : QStringLiteral("P.NomePessoa"),
                        QLatin1String(pessoa),
                        externa ? QStringLiteral("EXTERNO") : QStringLiteral("Qorva"),
                        externa ? QStringLiteral("PESSOAEXTERNAENSINO PE")
                                : QStringLiteral("ADMINI.v_PESSOA P"),
                        externa ? QStringLiteral("CodExaminadorExterno")
                                : QStringLiteral("CodPessoa"),
                        vigente("SC"),
                        outraVigente("SC", externa ? "CodExaminadorExterno" : "CodPessoa")) +
               direitos;
    };
    // The union is wrapped as X so that the search can filter and sort on plain column names,
    // whichever half a row came from.
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaBDDocente", "Selecione",
        {QStringLiteral("select X.CodPessoa, X.NomePessoa, X.NomeConsulta, X.Vinculo from (") +
             metade("P") + QStringLiteral(" union ") + metade("PE") + QStringLiteral(") X"),
         QStringLiteral("order by NomeConsulta")},
        {localiza::Campo("NomePessoa", "Nome").tipo("VARCHAR(72)").largura(300).visivel(),
         localiza::Campo("NomeConsulta").tipo("VARCHAR(72)").sql("X.NomeConsulta").consulta(),
         localiza::Campo("CodPessoa", "Cartão Qorva").tipo("INTEGER"),
         localiza::Campo("Vinculo").tipo("VARCHAR(10)")},
        !EscopoTotal());
    db::Params params = ParametrosDireitos();
    // Both halves test the validity dates, so the moment has to be bound beside the rights
    // parameters.
    params.insert(QStringLiteral("agora"), db::Clock::instance().now());
    localiza::ParametrosPesquisa(*d, params);
    d->Escolhe([this](db::DataSet& q) {
        ComboProfessor->setText(q.field(QStringLiteral("NomePessoa")).asString());
        const qlonglong codigo = q.field(QStringLiteral("CodPessoa")).asInteger();
        const bool qorva = q.field(QStringLiteral("Vinculo")).asString() == QLatin1String("Qorva");
        // Sets one code and clears the other, so an earlier choice of the other kind cannot
        // linger: the external person 700 leaves m_pessoa at 0 and m_externa at 700.
        m_pessoa = qorva ? codigo : 0;
        m_externa = qorva ? 0 : codigo;
    });
}

// Refuses a request without a bond type, which would leave the report's "in" lists empty.
bool TFormDuploCredenciamento::consiste()
{
    if (!CBPermanente->isChecked() && !CBColaborador->isChecked() && !CBVisitante->isChecked()) {
        AvisaSemDados(QStringLiteral("Selecione algum vínculo!"));
        return false;
    }
    return true;
}

// Turns the state of the window into a request, runs the queries and hands the report over for
// preview or printing.
void TFormDuploCredenciamento::Solicita(bool imprime)
{
    PedidoDuplo pedido;
    // The codes match those that MontaRelatorio lets through and those in the search's "in" list;
    // a new box needs its code in all three places.
    for (const auto& [caixa, codigo] :
         {std::pair{CBPermanente, 1}, std::pair{CBColaborador, 4}, std::pair{CBVisitante, 5}})
        if (caixa->isChecked())
            pedido.vinculos << codigo;
    pedido.pessoa = m_pessoa;
    pedido.externa = m_externa;
    pedido.agora = db::Clock::instance().now();
    pedido.escopoTotal = EscopoTotal();
    pedido.aplicacao = Aplicacao();
    auto rel = std::make_unique<TQRDuploCredenciamento>(Conexao());
    // The user's work unit is read only without full scope; otherwise -1 is passed in place of a
    // unit.
    rel->CarregaLogotipoOrgao(EscopoTotal() ? -1 : int(contexto().usuario->CodOrgaoTrabalho));
    // Run before the call below and not among its arguments, whose order of evaluation is not
    // fixed: the report might already have been moved away.
    const bool temDados = rel->MontaRelatorio(pedido);
    ExecutaComDados(std::move(rel), temDados, imprime,
                    QStringLiteral("Pesquisa não retornou resultado!"));
}

} // namespace reldocentes
