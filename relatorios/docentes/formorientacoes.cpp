/*
 * Drives a selection form for advising reports: clicking a report option sets a default scope and
 * adjusts the widgets, and the scope then decides which picker opens and which report is built.
 * The pickers write the chosen codes into members and the chosen name into ComboEdit2, so a filled
 * box stands for a selection. Emptying the box leaves the codes as they were, which is why
 * consiste tests the text and has to pass before Solicita uses the codes. Each date range has its
 * end checked against its start, and the ranges are read from the boxes when the report is
 * requested.
 */
#include "relatorios/docentes/formorientacoes.h"

#include "components/localiza/pesquisa.h"
#include "frame/clausuladireitos.h"
#include "platform/db/sql.h"
#include "platform/ui/calendarbutton.h"
#include "platform/ui/messages.h"
#include "relatorios/docentes/qrorientacoes.h"
#include "relatorios/docentes/texto.h"
#include "ui_formorientacoes.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

namespace reldocentes {

namespace {

using localiza::Campo;

// The advisors' persons of one kind: university or external.
QString orientadores(const char* nome, const char* codigo, const char* juncao, const char* externo,
                     const QString& direitos)
{
    // The arguments follow the placeholders, not the parameter order: externo fills %3 and juncao
    // fills %4. The rights condition is concatenated after the substitution, so arg never scans it
    // for placeholders. With "E.CodPessoaExterna" and "S", the select list has E.CodPessoaExterna
    // as CodPessoa and 'S' as Externo. The joins are inner ones, so a credentialing without a
    // matching person gives no row.
    return QStringLiteral("select distinct %1 as NomePessoa, %2 as CodPessoa, ORG.NomeOrgao, "
                          "PPG.CodPrograma, SC.CodOrgao, O.CodTipoOrientacao, '%3' as Externo "
                          "from ORIENTACAOPG O join SOLICITACAOCREDENCIAMENTO SC on "
                          "SC.CodSolCredenciamento = O.CodSolCredenciamento %4 join PROGRAMAPG "
                          "PPG on PPG.CodOrgao = SC.CodOrgao join ADMINI.ORGAO ORG on "
                          "ORG.CodOrgao = SC.CodOrgao join TIPOORIENTACAO T on "
                          "T.CodTipoOrientacao = O.CodTipoOrientacao")
               .arg(QLatin1String(nome), QLatin1String(codigo), QLatin1String(externo),
                    QLatin1String(juncao)) +
           direitos;
}

} // namespace

TFormOrientacoes::TFormOrientacoes(const frame::Contexto& contexto, QWidget* parent)
    : TFormSelecaoRelatorio(contexto, QStringLiteral("pg0138"), true, parent),
      ui(std::make_unique<Ui::TFormOrientacoes>())
{
    ui->setupUi(this);
    // Qt deletes the form when it is closed, so it has to be created with new, and a raw pointer
    // kept elsewhere dangles after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedHeight(490);
    setMinimumWidth(670);
    setMaximumWidth(690);
    ui->ComboBox1->setCurrentText(QString());
    // A name before :: is looked up among namespaces and types, so ui::reporting reaches the
    // namespace although the class has a member called ui.
    for (QRadioButton* r : {ui->RadioButton1, ui->RadioButton2, ui->RadioButton3, ui->RadioButton7})
        connect(r, &QRadioButton::clicked, this, ui::reporting([this, r] { OpcaoClick(r); }));
    const std::pair<QRadioButton*, Escopo> escopos[] = {{ui->RadioButton4, Escopo::Todos},
                                                        {ui->RadioButton5, Escopo::Programa},
                                                        {ui->RadioButton8, Escopo::Curso},
                                                        {ui->RadioButton6, Escopo::Orientador}};
    // The init-capture e = e makes an ordinary copy, because a structured binding could not be
    // captured by name before C++20. The copy also outlives the local array.
    for (const auto& [r, e] : escopos)
        connect(r, &QRadioButton::clicked, this, ui::reporting([this, e = e] { EscopoClick(e); }));
    connect(ui->ComboEdit2Botao, &QAbstractButton::clicked, this,
            ui::reporting([this] { ComboEdit2ButtonClick(); }));
    // The pairs are, in order, the entry, leave, active and inactive ranges, as Solicita reads
    // them. The first box of a pair is the start and the second the end.
    const std::pair<QLineEdit*, QLineEdit*> intervalos[] = {{ui->DateEdit1, ui->DateEdit2},
                                                            {ui->DateEdit3, ui->DateEdit4},
                                                            {ui->DateEdit5, ui->DateEdit6},
                                                            {ui->DateEdit7, ui->DateEdit8}};
    for (const auto& [de, ate] : intervalos) {
        connect(ate, &QLineEdit::editingFinished, this,
                ui::reporting([this, de = de, ate = ate] { ConfereAte(de, ate); }));
        for (QLineEdit* caixa : {de, ate}) {
            // The active and inactive ranges exclude each other at the calendar.
            std::function<bool()> permitido;
            // The test is on the start box, so both boxes of a pair get the same condition, which
            // looks at the opposite range. For the entry and leave ranges permitido stays an empty
            // std::function.
            if (de == ui->DateEdit5)
                permitido = [this] { return CalendarioPermitido(ui->DateEdit7, ui->DateEdit8); };
            else if (de == ui->DateEdit7)
                permitido = [this] { return CalendarioPermitido(ui->DateEdit5, ui->DateEdit6); };
            // When the box holds no date, the calendar gets a null QDate instead of an optional.
            ui::addCalendarButton(
                caixa, [caixa] { return DataDaCaixa(caixa).value_or(QDate()); },
                [this, de = de, ate = ate, caixa](QDate dia) {
                    caixa->setText(dia.toString(QStringLiteral("dd/MM/yyyy")));
                    // setText does not emit editingFinished, so a date picked in the calendar has
                    // to be checked here. The check runs for either box, since a new start can
                    // also pass the existing end.
                    ui::reportErrors([&] { ConfereAte(de, ate); });
                },
                permitido);
        }
    }
    LigaBotoes(ui->Imprime, ui->Visualiza);
}

// Defined here because the header only forward-declares Ui::TFormOrientacoes, and unique_ptr needs
// the complete type to delete it.
TFormOrientacoes::~TFormOrientacoes() = default;

TFormOrientacoes::Escopo TFormOrientacoes::escopo() const
{
    if (ui->RadioButton5->isChecked())
        return Escopo::Programa;
    if (ui->RadioButton8->isChecked())
        return Escopo::Curso;
    if (ui->RadioButton6->isChecked())
        return Escopo::Orientador;
    return Escopo::Todos;
}

// Only the text goes; m_orgao, m_pessoa, m_curso and the other codes keep their last values. Code
// that uses them must first know that the box is filled.
void TFormOrientacoes::limpaCaixa()
{
    ui->ComboEdit2->clear();
}

void TFormOrientacoes::OpcaoClick(QRadioButton* opcao)
{
    const bool orientacoes = opcao == ui->RadioButton7;
    if (opcao == ui->RadioButton1) {
        // setChecked does not emit clicked, so EscopoClick is called by hand after each of these
        // to bring the widgets in line with the new scope.
        ui->RadioButton4->setChecked(true);
        EscopoClick(Escopo::Todos);
    } else if (orientacoes) {
        ui->RadioButton5->setChecked(true);
        EscopoClick(Escopo::Programa);
    } else {
        ui->RadioButton6->setChecked(true);
        EscopoClick(Escopo::Orientador);
    }
    // These lines come after EscopoClick because they override part of what it enabled.
    // RadioButton1 leaves scopes 4, 5 and 6 open, RadioButton2 only 6, RadioButton3 4 and 6, and
    // RadioButton7 5 and 8.
    ui->RadioButton4->setEnabled(opcao == ui->RadioButton1 || opcao == ui->RadioButton3);
    ui->RadioButton5->setEnabled(opcao == ui->RadioButton1 || orientacoes);
    ui->RadioButton8->setEnabled(orientacoes);
    ui->RadioButton6->setEnabled(!orientacoes);
    const bool comCaixa = opcao != ui->RadioButton1;
    ui->ComboEdit2->setEnabled(comCaixa);
    ui->ComboEdit2Botao->setEnabled(comCaixa);
    limpaCaixa();
    ui->Label9->setText(!comCaixa     ? QString()
                        : orientacoes ? QStringLiteral("Programa:")
                                      : QStringLiteral("Orientador:"));
    if (!comCaixa)
        ui->ComboBox1->setEnabled(true);
    ui->ComboBox1->setCurrentText(QString());
    // The active and inactive ranges are read only by the listing reports, and a program listing
    // needs RadioButton7, so the other options disable these boxes.
    ui->RadioGroup2->setEnabled(orientacoes);
    for (QLineEdit* d : {ui->DateEdit5, ui->DateEdit6, ui->DateEdit7, ui->DateEdit8})
        d->setEnabled(orientacoes);
}

// On success this leaves the same members and box text that a pick in EscolhePrograma would, so
// the later steps need not know which way the program was chosen. On false nothing has been
// changed.
bool TFormOrientacoes::ProgramaUnico()
{
    const db::RowSet unica = UnidadeUnica(
        QStringLiteral("select distinct O.NomeOrgao, O.CodOrgao, PPG.CodPrograma from ADMINI.ORGAO "
                       "O, PROGRAMAPG PPG where PPG.CodOrgao = O.CodOrgao and %1")
            .arg(frame::existeDireitoNoOrgao(QStringLiteral("PPG.CodOrgao"),
                                             QStringLiteral(":Aplicacao"))));
    if (unica.isEmpty())
        return false;
    // Upper-cased here because this query returns the name as stored, while the picker's query
    // applies UPPER itself.
    m_nomePrograma = unica.text(0, QStringLiteral("NomeOrgao")).toUpper();
    m_orgao = unica.integer(0, QStringLiteral("CodOrgao"));
    m_programa = unica.integer(0, QStringLiteral("CodPrograma"));
    ui->ComboEdit2->setText(m_nomePrograma);
    return true;
}

void TFormOrientacoes::EscopoClick(Escopo e)
{
    // By the time clicked is emitted the button is already checked, so this is also right when
    // OpcaoClick calls in for RadioButton7.
    const bool orientacoes = ui->RadioButton7->isChecked();
    switch (e) {
    case Escopo::Todos:
        ui->RadioButton6->setEnabled(true);
        ui->RadioButton8->setEnabled(false);
        ui->ComboEdit2->setEnabled(false);
        ui->ComboEdit2Botao->setEnabled(false);
        ui->Label9->clear();
        ui->ComboBox1->setEnabled(true);
        ui->RadioGroup2->setEnabled(false);
        break;
    case Escopo::Programa:
        // Leaving here skips limpaCaixa at the end of the method, which would wipe the program
        // name just written to the box.
        if (ProgramaUnico())
            return;
        ui->RadioButton8->setEnabled(orientacoes);
        ui->RadioButton6->setEnabled(!orientacoes);
        ui->Label9->setText(QStringLiteral("Programa:"));
        ui->ComboBox1->setEnabled(true);
        ui->RadioGroup2->setEnabled(orientacoes);
        break;
    case Escopo::Orientador:
        ui->RadioButton8->setEnabled(false);
        ui->Label9->setText(QStringLiteral("Orientador:"));
        ui->RadioGroup2->setEnabled(false);
        break;
    case Escopo::Curso:
        ui->RadioButton5->setEnabled(true);
        ui->RadioButton8->setEnabled(true);
        ui->RadioButton4->setEnabled(false);
        ui->RadioButton6->setEnabled(false);
        ui->Label9->setText(QStringLiteral("Curso:"));
        ui->RadioGroup2->setEnabled(true);
        break;
    }
    if (e != Escopo::Todos) {
        ui->ComboEdit2->setEnabled(true);
        ui->ComboEdit2Botao->setEnabled(true);
    }
    limpaCaixa();
    ui->ComboBox1->setCurrentText(QString());
}

void TFormOrientacoes::ComboEdit2ButtonClick()
{
    switch (escopo()) {
    case Escopo::Todos:
    case Escopo::Programa:
        EscolhePrograma();
        break;
    case Escopo::Orientador:
        EscolheOrientador();
        break;
    case Escopo::Curso:
        EscolheCurso();
        break;
    }
}

void TFormOrientacoes::EscolhePrograma()
{
    // The where 1 = 1 gives the rights condition something to be appended to. CodOrgao and
    // CodPrograma are declared without being made visible, because the callback below reads them
    // from the chosen row.
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaPrograma", "Selecione o Programa",
        {QStringLiteral("select distinct UPPER(O.NomeOrgao) as NomeOrgao, O.CodOrgao, "
                        "PPG.CodPrograma"),
         QStringLiteral("from ADMINI.ORGAO O join PROGRAMAPG PPG on PPG.CodOrgao = O.CodOrgao") +
             TabelaDireitos(),
         QStringLiteral("where 1 = 1") + CondicaoDireitos(QStringLiteral("PPG.CodOrgao")),
         QStringLiteral("order by NomeOrgao")},
        {Campo("NomeOrgao", "Programa")
             .tipo("VARCHAR(72)")
             .largura(400)
             .sql("O.NomeOrgao")
             .visivel()
             .consulta(),
         Campo("CodOrgao").tipo("INTEGER"), Campo("CodPrograma").tipo("INTEGER")},
        !EscopoTotal());
    // The rights condition may carry named parameters, so their values have to be set before
    // Escolhe runs the query.
    localiza::ParametrosPesquisa(*d, ParametrosDireitos());
    d->Escolhe([this](db::DataSet& q) {
        m_nomePrograma = q.field(QStringLiteral("NomeOrgao")).asString();
        m_orgao = q.field(QStringLiteral("CodOrgao")).asInteger();
        m_programa = q.field(QStringLiteral("CodPrograma")).asInteger();
        ui->ComboEdit2->setText(m_nomePrograma);
    });
}

localiza::DefinicaoLocaliza DefinicaoListaOrientadores(bool restrito)
{
    // A row per advisor, type and program, with the kind of person, so that
    // the reports find an external advisor under his own code.
    const QString direitos = restrito
                                 ? QStringLiteral(" where ") +
                                       frame::existeDireitoNoOrgao(QStringLiteral("PPG.CodOrgao"),
                                                                   QStringLiteral(":Aplicacao"))
                                 : QString();
    // Each half of the union carries its own copy of the rights condition, so neither kind of
    // advisor escapes it. Wrapping the union as X gives the sort and the search a single column
    // name for both halves: X.NomePessoa is P.NomePessoa in one and E.NomePessoaExterna in the
    // other. One person can still fill several rows, differing by program or type.
    return localiza::DefinicaoPesquisa(
        "Selecione o Orientador",
        {QStringLiteral("select X.NomePessoa, X.CodPessoa, X.NomeOrgao, X.CodPrograma, "
                        "X.CodOrgao, X.CodTipoOrientacao, X.Externo from ("),
         orientadores("P.NomePessoa", "SC.CodPessoa",
                      "join ADMINI.v_PESSOA P on P.CodPessoa = SC.CodPessoa", "N", direitos),
         QStringLiteral("union"),
         orientadores("E.NomePessoaExterna", "E.CodPessoaExterna",
                      "join PESSOAEXTERNAENSINO E on E.CodPessoaExterna = "
                      "SC.CodExaminadorExterno",
                      "S", direitos),
         QStringLiteral(") X order by X.NomePessoa")},
        {Campo("NomePessoa", "Nome")
             .tipo("VARCHAR(72)")
             .largura(300)
             .sql("X.NomePessoa")
             .visivel()
             .consulta(),
         Campo("CodPessoa", "Cartão Qorva")
             .tipo("INTEGER")
             .largura(90)
             .sql("X.CodPessoa")
             .visivel(),
         Campo("NomeOrgao", "Orgão").tipo("VARCHAR(72)").largura(250).sql("X.NomeOrgao").visivel(),
         Campo("CodPrograma").tipo("INTEGER"), Campo("CodOrgao").tipo("INTEGER"),
         Campo("CodTipoOrientacao").tipo("INTEGER"), Campo("Externo").tipo("VARCHAR(1)")},
        restrito);
}

void TFormOrientacoes::EscolheOrientador()
{
    auto d = localiza::CriaPesquisa(Conexao(), this, "LocalizaDocente",
                                    DefinicaoListaOrientadores(!EscopoTotal()));
    localiza::ParametrosPesquisa(*d, ParametrosDireitos());
    // The lookup after this call reads m_tipo, so it depends on Escolhe having run the callback
    // before it returns.
    d->Escolhe([this](db::DataSet& q) {
        m_nomeOrientador = q.field(QStringLiteral("NomePessoa")).asString();
        m_pessoa = q.field(QStringLiteral("CodPessoa")).asInteger();
        m_programa = q.field(QStringLiteral("CodPrograma")).asInteger();
        m_orgao = q.field(QStringLiteral("CodOrgao")).asInteger();
        m_tipo = q.field(QStringLiteral("CodTipoOrientacao")).asInteger();
        // The two kinds take their codes from different columns, so a number alone does not
        // identify an advisor. m_externo must always be set together with m_pessoa.
        m_externo = q.field(QStringLiteral("Externo")).asString() == QLatin1String("S");
        ui->ComboEdit2->setText(m_nomeOrientador);
    });
    // The type of the row picked, or of the last one.
    ui->ComboBox1->setCurrentText(
        db::selectValue(Conexao(),
                        QStringLiteral("select DenominacaoOrientacao from TIPOORIENTACAO where "
                                       "CodTipoOrientacao = :T"),
                        {{QStringLiteral("T"), m_tipo}})
            .toString());
}

void TFormOrientacoes::EscolheCurso()
{
    // The rights condition is tied to the course's own unit, C.CodOrgao, which the join makes
    // equal to the CodOrgao read back below. The level shown beside the name helps to tell apart
    // courses that share one.
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaCurso", "Selecione o Curso",
        {QStringLiteral("select distinct CU.NomeCurso, C.CodCurso, UPPER(NCPG.NomeNivelCursoPG) "
                        "as NomeNivelCursoPG, O.CodOrgaoHierarquicamSuperior, UPPER(O.NomeOrgao) "
                        "as NomeOrgao, O.CodOrgao, NCPG.CodNivelCursoPG"),
         QStringLiteral("from CURSOQORVA CU, CURSOPG C, NIVELCURSOPG NCPG, ADMINI.ORGAO O") +
             TabelaDireitos(),
         QStringLiteral("where CU.CodCurso = C.CodCurso and NCPG.AmbitoNivelCursoPG = 'S' and "
                        "C.CodNivelCursoPG = NCPG.CodNivelCursoPG and C.CodOrgao = O.CodOrgao") +
             CondicaoDireitos(QStringLiteral("C.CodOrgao")),
         QStringLiteral("order by NomeCurso")},
        {Campo("NomeCurso", "Curso")
             .tipo("VARCHAR(72)")
             .largura(350)
             .sql("CU.NomeCurso")
             .visivel()
             .consulta(),
         Campo("NomeNivelCursoPG", "Nível").tipo("VARCHAR(72)").largura(200).visivel(),
         Campo("CodCurso").tipo("INTEGER"), Campo("CodOrgao").tipo("INTEGER")},
        !EscopoTotal());
    localiza::ParametrosPesquisa(*d, ParametrosDireitos());
    d->Escolhe([this](db::DataSet& q) {
        m_curso = q.field(QStringLiteral("CodCurso")).asInteger();
        m_orgao = q.field(QStringLiteral("CodOrgao")).asInteger();
        m_programa = m_orgao;
        ui->ComboEdit2->setText(q.field(QStringLiteral("NomeCurso")).asString());
    });
}

// Nothing happens unless both boxes hold a date, so a range may stay open at either end. Equal
// dates pass: 10/03 to 10/03 is kept, while 10/03 to 09/03 loses its end.
void TFormOrientacoes::ConfereAte(QLineEdit* de, QLineEdit* ate)
{
    const std::optional<QDate> inicio = DataDaCaixa(de);
    const std::optional<QDate> fim = DataDaCaixa(ate);
    if (inicio && fim && *fim < *inicio) {
        // Emptied before the warning: if the message box takes the focus and editingFinished fires
        // again, the repeated check finds no end date and does not warn twice.
        ate->clear();
        ui::MessageService::instance().warning(u8("Data inválida!"));
    }
}

// outra1 and outra2 are the boxes of the opposite range. The calendar may open only when both are
// blank; a single date in either is enough to refuse it.
bool TFormOrientacoes::CalendarioPermitido(QLineEdit* outra1, QLineEdit* outra2)
{
    if (outra1->text().trimmed().isEmpty() && outra2->text().trimmed().isEmpty())
        return true;
    ui->DateEdit7->clear();
    ui->DateEdit8->clear();
    ui::MessageService::instance().warning(
        u8("Você só pode selecionar Orientação Ativa OU Inativa"));
    return false;
}

bool TFormOrientacoes::consiste()
{
    bool ok = true;
    const bool vazia = ui->ComboEdit2->text().isEmpty();
    const Escopo e = escopo();
    for (const auto& [escopo, texto] :
         {std::pair{Escopo::Programa, "Deve Selecionar um Programa!"},
          std::pair{Escopo::Orientador, "Deve Selecionar um Orientador!"},
          std::pair{Escopo::Curso, "Deve Selecionar um Curso!"}})
        if (e == escopo && vazia) {
            ui::MessageService::instance().warning(u8(texto));
            ok = false;
        }
    return ok;
}

IntervaloDatas TFormOrientacoes::intervalo(const QLineEdit* de, const QLineEdit* ate) const
{
    // A box without a date stays an empty optional, so a start alone gives an interval with no
    // end.
    return {DataDaCaixa(de), DataDaCaixa(ate)};
}

void TFormOrientacoes::Solicita(bool imprime)
{
    const QString tipo = ui->ComboBox1->currentText();
    const IntervaloDatas ingresso = intervalo(ui->DateEdit1, ui->DateEdit2);
    const IntervaloDatas afastamento = intervalo(ui->DateEdit3, ui->DateEdit4);
    const OpcoesTotalOrientacoes totais{.tipo = tipo,
                                        .ingresso = ingresso,
                                        .afastamento = afastamento,
                                        .escopoTotal = EscopoTotal(),
                                        .aplicacao = Aplicacao()};
    // Shared by the program and course listings, which take the same options and differ in the
    // initializer called. Capturing by reference is fine because the lambda is called only inside
    // this method.
    const auto listagem = [&](bool porCurso) {
        auto rel = std::make_unique<TFormRelatorioOrientacoes>(Conexao());
        rel->CarregaLogotipoOrgao(Logotipo(ui->RbLogoSim->isChecked(), int(m_orgao)));
        OpcoesListagemOrientacoes o{.orgao = m_orgao,
                                    .curso = m_curso,
                                    .ingresso = ingresso,
                                    .afastamento = afastamento,
                                    .ativa = intervalo(ui->DateEdit5, ui->DateEdit6),
                                    .inativa = intervalo(ui->DateEdit7, ui->DateEdit8),
                                    .tipo = tipo};
        // The initializer's result has to be taken before rel is moved into ExecutaComDados, as
        // rel is null from then on. The result says whether there is anything to show.
        const bool temDados =
            porCurso ? rel->InicializaRelatorioCurso(o) : rel->InicializaRelatorioPrograma(o);
        ExecutaComDados(std::move(rel), temDados, imprime, u8("Não há dados para consulta!"));
    };
    switch (escopo()) {
    case Escopo::Todos: {
        auto rel = std::make_unique<TQRTotalOrientacoes>(Conexao());
        rel->InicializaRelatorioTotal(totais);
        Executa(std::move(rel), imprime);
        break;
    }
    case Escopo::Programa:
        // Program scope serves two reports: with RadioButton7 it lists the program's advisors,
        // otherwise it gives the totals narrowed to m_orgao.
        if (ui->RadioButton7->isChecked())
            listagem(false);
        else {
            auto rel = std::make_unique<TQRTotalOrientacoes>(Conexao());
            rel->InicializaRelatorioPrograma(m_orgao, totais);
            Executa(std::move(rel), imprime);
        }
        break;
    case Escopo::Orientador: {
        auto rel = std::make_unique<TQRPorOrientadores>(Conexao());
        const OpcoesPorOrientador o{.nome = m_nomeOrientador,
                                    .pessoa = m_pessoa,
                                    .externo = m_externo,
                                    .orgao = m_orgao,
                                    .tipo = tipo,
                                    .ingresso = ingresso,
                                    .afastamento = afastamento};
        // RadioButton3 asks for the advisor's own report; any other option that reaches this scope
        // gets his total. Both read the same options, including the externo flag that tells which
        // kind of code pessoa is.
        if (ui->RadioButton3->isChecked())
            rel->InicializaRelatorioPorOrientador(o);
        else
            rel->InicializaRelatorioTotalOrientador(o);
        Executa(std::move(rel), imprime);
        break;
    }
    case Escopo::Curso:
        listagem(true);
        break;
    }
}

} // namespace reldocentes
