/*
 * Drives the selection form of a report on scholarship holders: the user sets a scope and optional
 * criteria, and Solicita copies them into an OpcoesBolsistas for TQRRelBolsistas. Each criterion
 * lives twice, as text in a ComboEdit and as a numeric code in a member, and the two must change
 * together; a code of 0 means nothing is chosen. The scope comes first, because MudaEscopo resets
 * the program or course field and CondicaoResponsavel shapes the other search lists by it. The
 * search dialogs write to the form only through the callbacks given to Escolhe.
 */
#include "bolsas/formrelatoriobolsista.h"

#include "bolsas/dadosbolsas.h"
#include "components/localiza/pesquisa.h"
#include "frame/clausuladireitos.h"
#include "platform/ui/messages.h"
#include "platform/util/product.h"
#include "ui_formrelatoriobolsista.h"

#include <QRadioButton>

namespace bolsas {

namespace {

const QString kAplicacaoRelatorioBolsista = QStringLiteral("pg0237");

using localiza::Campo;

} // namespace

// Wires the form by tables of buttons instead of one connect per button. The widgets exist only
// after setupUi, so everything else comes after it, and MudaEscopo runs last to bring field,
// buttons and codes in line with the radio button the form starts with.
TFormRelatorioBolsista::TFormRelatorioBolsista(const frame::Contexto& contexto, QWidget* parent)
    : TFormSelecaoRelatorio(contexto, kAplicacaoRelatorioBolsista, false, parent),
      ui(std::make_unique<Ui::TFormRelatorioBolsista>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FormRelatorioBolsista"));
    // The form deletes itself when closed, so it must be created with new and not be deleted again
    // by an owner.
    setAttribute(Qt::WA_DeleteOnClose);
    ui->PanelClassificacao->setListaClassificacao(kClassificacaoBolsistas);
    // Switching between radio buttons emits toggled twice, once for the button that goes off and
    // once for the one that goes on. Only the second is acted on, so MudaEscopo, with its query,
    // runs once per switch.
    for (QRadioButton* r : {ui->RadioButton4, ui->RadioButton5, ui->RadioButton8})
        connect(r, &QRadioButton::toggled, this, [this](bool marcado) {
            if (marcado)
                ui::reportErrors([this] { MudaEscopo(); });
        });
    const std::pair<QAbstractButton*, void (TFormRelatorioBolsista::*)()> botoes[] = {
        {ui->ComboEdit1Botao, &TFormRelatorioBolsista::ComboEdit1ButtonClick},
        {ui->ComboEdit2Botao, &TFormRelatorioBolsista::ComboEdit2ButtonClick},
        {ui->ComboEdit3Botao, &TFormRelatorioBolsista::ComboEdit3ButtonClick},
        {ui->ComboEdit4Botao, &TFormRelatorioBolsista::ComboEdit4ButtonClick},
        {ui->ComboEdit5Botao, &TFormRelatorioBolsista::ComboEdit5ButtonClick}};
    // The lambda copies the member pointer, since the table is gone once the constructor ends.
    // Errors raised by a handler are passed to reportErrors here, so the handlers themselves hold
    // no try blocks.
    for (const auto& [botao, clique] : botoes)
        connect(botao, &QAbstractButton::clicked, this,
                [this, clique] { ui::reportErrors([this, clique] { (this->*clique)(); }); });
    // Pairs each clear button with the field and the code it resets. ComboEdit1 has no entry: its
    // text and codes are reset by MudaEscopo when the scope changes.
    const std::pair<QAbstractButton*, std::pair<QLineEdit*, qlonglong*>> limpa[] = {
        {ui->BitBtn1, {ui->ComboEdit2, &m_programaBolsa}},
        {ui->BitBtn2, {ui->ComboEdit3, &m_agencia}},
        {ui->BitBtn3, {ui->ComboEdit4, &m_bolsista}},
        {ui->BitBtn4, {ui->ComboEdit5, &m_pais}}};
    // The pair is captured by value because the table is local. The pointers inside it lead to a
    // widget and a member of this form, and the connection ends with the form.
    for (const auto& [botao, alvo] : limpa)
        connect(botao, &QAbstractButton::clicked, this, [alvo] {
            alvo.first->clear();
            *alvo.second = 0;
        });
    // "Imprime" prints what "Visualiza" shows.
    LigaBotoes(ui->Imprime, ui->Visualiza);
    MudaEscopo();
}

// Defined here and not in the header because unique_ptr needs the complete Ui type to delete it,
// and the header only declares that type.
TFormRelatorioBolsista::~TFormRelatorioBolsista() = default;

OpcoesBolsistas::Escopo TFormRelatorioBolsista::escopo() const
{
    if (ui->RadioButton5->isChecked())
        return OpcoesBolsistas::Escopo::Programa;
    if (ui->RadioButton8->isChecked())
        return OpcoesBolsistas::Escopo::Curso;
    return OpcoesBolsistas::Escopo::Todos;
}

// Returns the query in pieces because it has two users: MudaEscopo joins them with spaces into one
// statement, and ComboEdit1ButtonClick hands the list to the search dialog. Both read NomeOrgao,
// CodOrgao and CodPrograma by name, so a renamed column must change in all three places. The
// rights pieces are appended without a separator, so any comma or "and" they need has to come with
// them.
QStringList TFormRelatorioBolsista::SqlProgramas() const
{
    return {QStringLiteral("select distinct Upper(O.NomeOrgao) as NomeOrgao, O.CodOrgao, "
                           "PPG.CodPrograma"),
            QStringLiteral("from ADMINI.ORGAO O, PROGRAMAPG PPG") + TabelaDireitos(),
            QStringLiteral("where PPG.CodOrgao = O.CodOrgao") +
                CondicaoDireitos(QStringLiteral("PPG.CodOrgao")),
            QStringLiteral("order by NomeOrgao")};
}

void TFormRelatorioBolsista::MudaEscopo()
{
    const OpcoesBolsistas::Escopo e = escopo();
    const bool todos = e == OpcoesBolsistas::Escopo::Todos;
    ui->ComboEdit1->clear();
    ui->ComboEdit1->setEnabled(!todos);
    ui->ComboEdit1Botao->setEnabled(!todos);
    // The codes go together with the text. Otherwise a course code such as 35, picked under Curso,
    // would still reach the report after a switch to Programa, behind a blank field.
    m_orgao = m_programa = m_curso = 0;
    if (e != OpcoesBolsistas::Escopo::Programa)
        return;
    // A user of one program has it filled in and kept.
    const db::RowSet unico = UnidadeUnica(SqlProgramas().join(QLatin1Char(' ')));
    // An empty result means there is no single program to impose, so the field stays enabled and
    // the user picks from the list.
    if (unico.isEmpty())
        return;
    ui->ComboEdit1->setText(unico.text(0, QStringLiteral("NomeOrgao")));
    m_orgao = unico.integer(0, QStringLiteral("CodOrgao"));
    m_programa = unico.integer(0, QStringLiteral("CodPrograma"));
    // Locks the field on the imposed program. The next change of scope enables it again, since
    // MudaEscopo sets the enabled state anew before it gets here.
    ui->ComboEdit1->setEnabled(false);
    ui->ComboEdit1Botao->setEnabled(false);
}

// One button serves two lists: programs or courses, according to the scope. Each callback zeroes
// the code of the other kind, so at most one of m_programa and m_curso is set.
void TFormRelatorioBolsista::ComboEdit1ButtonClick()
{
    if (escopo() == OpcoesBolsistas::Escopo::Programa) {
        // The two code fields are not made visible; they are declared so that the callback can
        // read them from the chosen row.
        auto d = localiza::CriaPesquisa(
            Conexao(), this, "LocalizaPrograma", "Selecione o Programa", SqlProgramas(),
            {Campo("NomeOrgao", "Programa")
                 .tipo("VARCHAR(72)")
                 .largura(400)
                 .sql("O.NomeOrgao")
                 .visivel()
                 .consulta(),
             Campo("CodOrgao").tipo("INTEGER"), Campo("CodPrograma").tipo("INTEGER")});
        localiza::ParametrosPesquisa(*d, ParametrosDireitos());
        d->Escolhe([this](db::DataSet& q) {
            ui->ComboEdit1->setText(q.field(QStringLiteral("NomeOrgao")).asString());
            // Both codes are needed: m_programa goes to the report as the criterion, while m_orgao
            // selects the logo and limits the other lists through CondicaoResponsavel.
            m_programa = q.field(QStringLiteral("CodPrograma")).asInteger();
            m_orgao = q.field(QStringLiteral("CodOrgao")).asInteger();
            m_curso = 0;
        });
        return;
    }
    if (escopo() != OpcoesBolsistas::Escopo::Curso)
        return;
    // Lists courses joined to their level and to the unit that owns them, limited by the user's
    // rights over C.CodOrgao. The level name is converted to upper case in the query, so that is
    // how it reaches the field.
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaCurso", "Selecione o Curso",
        {QStringLiteral("select distinct CU.NomeCurso, C.CodCurso, Upper(NCPG.NomeNivelCursoPG) "
                        "as NomeNivelCursoPG,"),
         QStringLiteral("O.CodOrgaoHierarquicamSuperior, Upper(O.NomeOrgao) as NomeOrgao, "
                        "O.CodOrgao, NCPG.CodNivelCursoPG"),
         QStringLiteral("from CURSOQORVA CU, CURSOPG C, NIVELCURSOPG NCPG, ADMINI.ORGAO O") +
             TabelaDireitos(),
         QStringLiteral("where CU.CodCurso = C.CodCurso and NCPG.AmbitoNivelCursoPG = 'S' and "
                        "C.CodNivelCursoPG = NCPG.CodNivelCursoPG and C.CodOrgao = O.CodOrgao") +
             CondicaoDireitos(QStringLiteral("C.CodOrgao")),
         QStringLiteral("order by NomeCurso")},
        {Campo("NomeCurso", "Curso")
             .tipo("VARCHAR(72)")
             .largura(300)
             .sql("CU.NomeCurso")
             .visivel()
             .consulta(),
         Campo("NomeNivelCursoPG", "Nível")
             .tipo("VARCHAR(72)")
             .largura(120)
             .sql("NCPG.NomeNivelCursoPG")
             .visivel(),
         Campo("NomeOrgao", "Programa")
             .tipo("VARCHAR(72)")
             .largura(250)
             .sql("O.NomeOrgao")
             .visivel(),
         Campo("CodCurso").tipo("INTEGER"), Campo("CodOrgao").tipo("INTEGER")},
        !EscopoTotal());
    localiza::ParametrosPesquisa(*d, ParametrosDireitos());
    d->Escolhe([this](db::DataSet& q) {
        // Name and level are shown together because the same course name may exist at several
        // levels: "Física" with level "MESTRADO" gives "Física - MESTRADO". The text is for
        // display and the code below is what counts.
        ui->ComboEdit1->setText(q.field(QStringLiteral("NomeCurso")).asString() +
                                QStringLiteral(" - ") +
                                q.field(QStringLiteral("NomeNivelCursoPG")).asString());
        m_curso = q.field(QStringLiteral("CodCurso")).asInteger();
        // The unit that owns the course, kept for the report's logo.
        m_orgao = q.field(QStringLiteral("CodOrgao")).asInteger();
        m_programa = 0;
    });
}

// Builds the SQL condition that ties a responsible-unit column to the current scope, for use
// inside the queries of ComboEdit2, 3 and 4. With full scope it is empty, so a caller must test
// EscopoTotal before writing "where" or "and" in front of it, or the statement would end in a
// dangling keyword.
QString TFormRelatorioBolsista::CondicaoResponsavel(const QString& coluna) const
{
    if (EscopoTotal())
        return {};
    switch (escopo()) {
    // For BR.CodOrgaoResponsavel this gives "BR.CodOrgaoResponsavel = :OrgaoEscolhido", with
    // m_orgao as the value.
    case OpcoesBolsistas::Escopo::Programa:
        return coluna + QStringLiteral(" = :OrgaoEscolhido");
    // Compares through CURSOPG and not with m_orgao, so a unit qualifies when it has a row for the
    // chosen course. The alias CPGR must stay distinct from those of the enclosing queries.
    case OpcoesBolsistas::Escopo::Curso:
        return QStringLiteral("exists (select 1 from CURSOPG CPGR where CPGR.CodOrgao = %1 and "
                              "CPGR.CodCurso = :CursoEscolhido)")
            .arg(coluna);
    // Without a chosen unit the limit is the user's own rights, tested below for the report's
    // application.
    case OpcoesBolsistas::Escopo::Todos:
        break;
    }
    return frame::existeDireitoNoOrgao(coluna, QStringLiteral(":Aplicacao"),
                                       QStringLiteral("DPGR"));
}

// Binds the values for the parameters CondicaoResponsavel may write, in whichever scope, so
// callers need not know which branch was taken. Sistema is added for the agency and holder
// queries, which join on it. The codes are read at call time, so this has to run after the program
// or course was picked.
db::Params TFormRelatorioBolsista::ParametrosResponsavel() const
{
    db::Params p = ParametrosDireitos();
    p.insert(QStringLiteral("OrgaoEscolhido"), m_orgao);
    p.insert(QStringLiteral("CursoEscolhido"), m_curso);
    p.insert(QStringLiteral("Sistema"), QString::fromLatin1(util::kSystemCode));
    return p;
}

void TFormRelatorioBolsista::ComboEdit2ButtonClick()
{
    // The dialog is built by DadosBolsas, and this form only adjusts its filter named "Direitos".
    // The condition refers to the alias PB, which the dialog's own query must therefore provide.
    UsoPesquisa d = DadosBolsas()->LocalizaBolsasProgramaBolsa(this);
    localiza::TFiltro& direitos = d->FiltroPorNome(QStringLiteral("Direitos"));
    // Assigned in both cases, so the state of the filter never depends on what it was before.
    direitos.Active = !EscopoTotal();
    if (!EscopoTotal())
        direitos.setSQLFiltro(QStringLiteral("exists (select 1 from BOLSASNOVO.BOLSA BR where "
                                             "BR.CodProgramaBolsa = PB.CodProgramaBolsa and ") +
                              CondicaoResponsavel(QStringLiteral("BR.CodOrgaoResponsavel")) +
                              QLatin1Char(')'));
    CarregaSemEscopoTotal(*d);
    TDadosBolsas::Parametros(*d, ParametrosResponsavel());
    d->Escolhe([this](db::DataSet& q) {
        m_programaBolsa = q.field(QStringLiteral("CodProgramaBolsa")).asInteger();
        ui->ComboEdit2->setText(q.field(QStringLiteral("NomeProgramaBolsa")).asString());
    });
}

// Lists the units that finance a funding program linked to this system. The joins give one row per
// program, so a unit that finances three appears three times, and distinct reduces it to one.
void TFormRelatorioBolsista::ComboEdit3ButtonClick()
{
    QStringList sql = {
        QStringLiteral("select distinct O.NomeOrgao, O.CodOrgao from ADMINI.ORGAO O"),
        QStringLiteral("join BOLSASNOVO.PROGRAMAFOMENTO P on P.CodOrgaoFinanciador = O.CodOrgao"),
        QStringLiteral("join BOLSASNOVO.PROGRAMAFOMENTOSISTEMA PS on PS.CodProgramaFomento = "
                       "P.CodProgramaFomento and PS.cd_sistema = :Sistema")};
    // Keeps a funding program only if one of its scholarship programs has a scholarship that meets
    // the condition. The clause has to be added here, after the joins and before the order by.
    if (!EscopoTotal())
        sql << QStringLiteral("where exists (select 1 from BOLSASNOVO.PROGRAMABOLSA PBR join "
                              "BOLSASNOVO.BOLSA BR on BR.CodProgramaBolsa = PBR.CodProgramaBolsa "
                              "where PBR.CodProgramaFomento = P.CodProgramaFomento and ") +
                   CondicaoResponsavel(QStringLiteral("BR.CodOrgaoResponsavel")) + QLatin1Char(')');
    sql << QStringLiteral("order by O.NomeOrgao");
    auto d = localiza::CriaPesquisa(Conexao(), this, "LocalizaAgencia", "Selecione a Agência", sql,
                                    {Campo("NomeOrgao", "Agência")
                                         .tipo("VARCHAR(72)")
                                         .largura(400)
                                         .sql("O.NomeOrgao")
                                         .visivel()
                                         .consulta(),
                                     Campo("CodOrgao").tipo("INTEGER")},
                                    !EscopoTotal());
    localiza::ParametrosPesquisa(*d, ParametrosResponsavel());
    d->Escolhe([this](db::DataSet& q) {
        // The agency is stored by its unit code, CodOrgao, and not by the code of a funding
        // program.
        m_agencia = q.field(QStringLiteral("CodOrgao")).asInteger();
        ui->ComboEdit3->setText(q.field(QStringLiteral("NomeOrgao")).asString());
    });
}

// Lists occupations, not persons: NrSeqOcupacaoBolsa is part of the distinct, so someone with two
// occupations has two rows, told apart by the scholarship number when it differs.
void TFormRelatorioBolsista::ComboEdit4ButtonClick()
{
    QStringList sql = {
        QStringLiteral("select distinct OB.CodPessoaBolsista, P.NomePessoa, B.NrSeqBolsa, "
                       "OB.NrSeqOcupacaoBolsa"),
        QStringLiteral("from BOLSASNOVO.OCUPACAOBOLSA OB"),
        QStringLiteral("join BOLSASNOVO.BOLSA B on B.NrSeqBolsa = OB.NrSeqBolsa"),
        QStringLiteral("join BOLSASNOVO.PROGRAMABOLSA PB on PB.CodProgramaBolsa = "
                       "B.CodProgramaBolsa"),
        QStringLiteral("join BOLSASNOVO.PROGRAMAFOMENTOSISTEMA PFS on PFS.CodProgramaFomento = "
                       "PB.CodProgramaFomento and PFS.cd_sistema = :Sistema"),
        QStringLiteral("join ADMINI.v_PESSOA P on P.CodPessoa = OB.CodPessoaBolsista")};
    // The joins carry their own conditions, so this is the whole where clause and needs no "and".
    if (!EscopoTotal())
        sql << QStringLiteral("where ") +
                   CondicaoResponsavel(QStringLiteral("B.CodOrgaoResponsavel"));
    sql << QStringLiteral("order by P.NomePessoa");
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaBolsista", "Selecione o Bolsista", sql,
        {Campo("CodPessoaBolsista", "Cartão Bolsista")
             .tipo("INTEGER")
             .largura(100)
             .sql("OB.CodPessoaBolsista")
             .visivel(),
         Campo("NomePessoa", "Bolsista")
             .tipo("VARCHAR(72)")
             .largura(300)
             .sql("P.NomePessoa")
             .visivel()
             .consulta(),
         Campo("NrSeqBolsa", "Nr Bolsa").tipo("INTEGER").largura(80).sql("B.NrSeqBolsa").visivel()},
        !EscopoTotal());
    localiza::ParametrosPesquisa(*d, ParametrosResponsavel());
    d->Escolhe([this](db::DataSet& q) {
        // Only the person is kept, so picking either row of the same holder gives the same
        // criterion.
        m_bolsista = q.field(QStringLiteral("CodPessoaBolsista")).asInteger();
        ui->ComboEdit4->setText(q.field(QStringLiteral("NomePessoa")).asString());
    });
}

// The country list is a plain table with no rights condition, so unlike the others it binds no
// parameters.
void TFormRelatorioBolsista::ComboEdit5ButtonClick()
{
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaPais", "Selecione o País",
        {QStringLiteral("select CodPais, NomePais from ADMINI.PAIS order by NomePais")},
        {Campo("NomePais", "País").tipo("VARCHAR(72)").largura(300).visivel().consulta(),
         Campo("CodPais").tipo("INTEGER")});
    d->Escolhe([this](db::DataSet& q) {
        m_pais = q.field(QStringLiteral("CodPais")).asInteger();
        ui->ComboEdit5->setText(q.field(QStringLiteral("NomePais")).asString());
    });
}

bool TFormRelatorioBolsista::consiste()
{
    if (!ui->ComboEdit1->text().trimmed().isEmpty())
        return true;
    if (escopo() == OpcoesBolsistas::Escopo::Programa) {
        AvisaSemDados(QStringLiteral("Selecione um Programa!"));
        return false;
    }
    if (escopo() == OpcoesBolsistas::Escopo::Curso) {
        AvisaSemDados(QStringLiteral("Selecione um Curso!"));
        return false;
    }
    return true;
}

// Takes a snapshot of the form, lets the report load its data and hands it over for printing or
// preview according to imprime. Codes left at 0 and dates left empty are passed on as they are.
void TFormRelatorioBolsista::Solicita(bool imprime)
{
    OpcoesBolsistas o;
    o.escopo = escopo();
    o.programa = m_programa;
    o.curso = m_curso;
    o.programaBolsa = m_programaBolsa;
    o.agencia = m_agencia;
    o.bolsista = m_bolsista;
    o.pais = m_pais;
    o.inicioApos = DataDaCaixa(ui->DateEdit1);
    o.inicioAntes = DataDaCaixa(ui->DateEdit2);
    o.fimApos = DataDaCaixa(ui->DateEdit3);
    o.fimAntes = DataDaCaixa(ui->DateEdit4);
    o.vigente = DataDaCaixa(ui->DateEdit5);
    o.escopoTotal = EscopoTotal();
    o.aplicacao = Aplicacao();
    o.ordem = ui->PanelClassificacao->ClausulaOrderBy();
    auto relatorio = std::make_unique<TQRRelBolsistas>(Conexao());
    relatorio->CarregaLogotipoOrgao(o.escopo == OpcoesBolsistas::Escopo::Todos ? 0 : int(m_orgao));
    // Kept in its own statement because the report is moved away in the next call. Written as an
    // argument there, it could be evaluated after the move, on an empty pointer.
    const bool temDados = relatorio->InicializaRelatorio(o);
    ExecutaComDados(std::move(relatorio), temDados, imprime,
                    QStringLiteral("Pesquisa não retornou resultado!"));
}

} // namespace bolsas
