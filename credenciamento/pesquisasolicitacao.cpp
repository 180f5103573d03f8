/*
 * Runs the credentialing history search behind three windows and acts on the row the user picks.
 * Each BuscaPor method checks its box and hands a condition with bound values to Busca, which
 * builds one query over servants and external persons, opens it and copies the first row back into
 * the boxes. The grid, the buttons and CopiaLinha all work on the current row of QueryPrincipal,
 * so a search must have returned rows before anything can be printed or shown. Acao checks for
 * that row and then calls the window's own Executa. Modo fixes at construction which rows and
 * controls a window has.
 */
#include "credenciamento/pesquisasolicitacao.h"

#include "credenciamento/campos.h"
#include "credenciamento/listasparecer.h"
#include "credenciamento/qradjunto.h"
#include "credenciamento/relparecer.h"
#include "credenciamento/relparecernovo.h"
#include "credenciamento/situacao.h"
#include "frame/clausuladireitos.h"
#include "frame/previewaberto.h"
#include "platform/db/dialect.h"
#include "platform/db/sql.h"
#include "platform/ui/binding.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messages.h"
#include "ui_pesquisasolicitacao.h"

namespace credenciamento {

namespace {

// The typed text in capitals, letters a to z only (as the office's search
// always did: accents match as typed).
QString maiusculasAZ(const QString& texto)
{
    // Works on a copy, and the loop takes each character by reference so that the change lands in
    // it. For example 'd' (100) gives 100 - 97 + 65 = 68, which is 'D'; digits, spaces and
    // accented letters pass through unchanged.
    QString r = texto;
    for (QChar& c : r)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return r;
}

// A date typed in a masked box; invalid when blank or impossible.
QDate dataDigitada(const QLineEdit* caixa)
{
    // The format is strict and day first: "01/02/2024" is the first of February, while
    // "31/02/2024" or a half-filled mask gives an invalid date. Callers must test isValid before
    // using the result.
    return QDate::fromString(caixa->text(), QStringLiteral("dd/MM/yyyy"));
}

} // namespace

// Runs in full before the body of a derived window's constructor. Those constructors can therefore
// only choose the mode beforehand and set the object name and title afterwards.
TFormPesquisaSolicitacao::TFormPesquisaSolicitacao(const frame::Contexto& contexto,
                                                   const Modo& modo, QWidget* parent)
    : TFormAncestral(contexto, parent), ui(std::make_unique<Ui::TFormPesquisaSolicitacao>()),
      QueryPrincipal(Conexao()), m_modo(modo)
{
    // The data source is a member and also a child of the window. This is sound because members
    // are destroyed before the QObject base deletes its children, and a destroyed child takes
    // itself off its parent's list.
    DSPrincipal.setParent(this);
    DSPrincipal.setObjectName(QStringLiteral("DSPrincipal"));
    DSPrincipal.setAutoEdit(false);
    ui->setupUi(PainelDaJanela(*this));
    // One entry per grid column, in display order. The names must match the column names of the
    // SELECT in Busca; the query also returns columns that are not shown here, such as
    // NomeConsulta, which CopiaLinha reads.
    const struct
    {
        const char* nome;
        const char* titulo;
        bool data;
    } colunas[] = {{"DataSolicitacao", "Data Solicitação", true},
                   {"IdentificacaoDocumento", "Parecer", false},
                   {"CodSolCredenciamento", "Credenciamento", false},
                   {"NomePessoa", "Nome", false},
                   {"DataInicio", "Data Início", true},
                   {"DataFim", "Data Fim", true},
                   {"Vinculo", "Vinculo", false}};
    for (const auto& c : colunas) {
        // Three kinds of field: dates, the request code as an integer because CodigoAtual reads it
        // as a number, and text for the rest.
        db::FieldDef f =
            c.data ? campoData(QString::fromLatin1(c.nome))
                   : campo(QString::fromLatin1(c.nome), QString::fromLatin1(c.nome) == kCodigo
                                                            ? db::FieldType::Integer
                                                            : db::FieldType::String);
        // Titles carry accents and are read as UTF-8; the field names are plain ASCII, so Latin-1
        // is enough for them.
        f.displayLabel = QString::fromUtf8(c.titulo);
        f.visible = true;
        QueryPrincipal.addField(f);
    }
    DSPrincipal.setDataSet(&QueryPrincipal);
    ui->DBGrid1->setDataSource(&DSPrincipal);
    std::vector<std::pair<QString, QString>> titulos;
    for (const auto& c : colunas)
        titulos.emplace_back(QString::fromLatin1(c.nome), QString::fromUtf8(c.titulo));
    ColunasDaGrade(QueryPrincipal, ui->DBGrid1, std::move(titulos));
    // The status mode swaps controls: it shows the code search and the status text and hides
    // "Imprimir", since that window has nothing to print.
    ui->LabelCodigo->setVisible(modo.situacao);
    ui->EditCodigo->setVisible(modo.situacao);
    ui->BtnLocalizaCodigo->setVisible(modo.situacao);
    ui->LabelSituacao->setVisible(modo.situacao);
    ui->TextoSituacao->setVisible(modo.situacao);
    ui->BtnImprimir->setVisible(!modo.situacao);

    ui::onClick(ui->BtnLocalizaProfessor, this, &TFormPesquisaSolicitacao::BuscaPorNome);
    ui::onClick(ui->BtnLocalizaParecer, this, &TFormPesquisaSolicitacao::BuscaPorParecer);
    ui::onClick(ui->BtnLocalizaData, this, &TFormPesquisaSolicitacao::BuscaPorData);
    ui::onClick(ui->BtnLocalizaCodigo, this, &TFormPesquisaSolicitacao::BuscaPorCodigo);
    // Enter in the name, opinion or code box does the same as the button of that box. The date
    // search is started by its button.
    connect(ui->EditProfessor, &QLineEdit::returnPressed, this,
            ui::reporting([this] { BuscaPorNome(); }));
    connect(ui->EditParecer, &QLineEdit::returnPressed, this,
            ui::reporting([this] { BuscaPorParecer(); }));
    connect(ui->EditCodigo, &QLineEdit::returnPressed, this,
            ui::reporting([this] { BuscaPorCodigo(); }));
    connect(ui->BtnVisualizar, &QPushButton::clicked, this, ui::reporting([this] { Acao(false); }));
    connect(ui->BtnImprimir, &QPushButton::clicked, this, ui::reporting([this] { Acao(true); }));
    connect(ui->DBGrid1, &QAbstractItemView::doubleClicked, this,
            ui::reporting([this] { Acao(false); }));
    // Clicking a row also copies its request code into the code box, while merely moving to
    // another record, on the next line, leaves that box as it is.
    connect(ui->DBGrid1, &QAbstractItemView::clicked, this, [this] { CopiaLinha(true); });
    connect(&DSPrincipal, &ui::DataSource::recordChanged, this, [this] { CopiaLinha(false); });

    SetIDENTIFICACAO(QString::fromLatin1(modo.codigo));
    SetDataSetAtivo(&QueryPrincipal);
    FormCreate();
}

// Defined here and not in the header because the unique_ptr needs the complete Ui class to delete
// it, and the header only declares that class.
TFormPesquisaSolicitacao::~TFormPesquisaSolicitacao() = default;

void TFormPesquisaSolicitacao::FormActivate()
{
    // The base goes first so that the button state set on the next line is the one that remains.
    TFormAncestral::FormActivate();
    Estado_dos_Botoes(BotoesBarra{.localizar = Botao::Liga});
}

bool TFormPesquisaSolicitacao::FormCloseQuery()
{
    // The order of the checks matters: report requests may refuse first, then an open preview, and
    // only then is the base asked. Returning false keeps the window open.
    if (m_pedidos.RecusaFechar())
        return false;
    if (frame::PreviewAberto(contexto())) {
        ui::msg().information(
            QStringLiteral("Feche o relatório antes de fechar a janela de parâmetros!"));
        return false;
    }
    return TFormAncestral::FormCloseQuery();
}

void TFormPesquisaSolicitacao::BuscaPorNome()
{
    if (ui->EditProfessor->text().trimmed().isEmpty()) {
        ui::msg().information(QStringLiteral("Campo 'Professor' deve ser preenchido!"));
        return;
    }
    // The "%1." left in the condition is no finished SQL. Busca replaces it with the person alias
    // of each half, giving P.NomeConsulta in one and E.NomeConsulta in the other.
    const db::Dialect dialeto = db::Dialect::of(Conexao());
    // Each half names its own person: a servant's or an external one's.
    Busca(dialeto.like(QStringLiteral("UPPER(%1.NomeConsulta)"), QStringLiteral(":Padrao")),
          {{QStringLiteral("Padrao"),
            QLatin1Char('%') + maiusculasAZ(ui->EditProfessor->text()) + QLatin1Char('%')}},
          true);
}

void TFormPesquisaSolicitacao::BuscaPorParecer()
{
    if (ui->EditParecer->text().trimmed().isEmpty()) {
        ui::msg().information(QStringLiteral("Campo 'Parecer' deve ser preenchido!"));
        return;
    }
    // The opinion has the alias DL in both halves, so this condition needs no placeholder. History
    // rows without an opinion have a null here and never match.
    const db::Dialect dialeto = db::Dialect::of(Conexao());
    Busca(
        dialeto.like(QStringLiteral("UPPER(DL.IdentificacaoDocumento)"), QStringLiteral(":Padrao")),
        {{QStringLiteral("Padrao"),
          QLatin1Char('%') + maiusculasAZ(ui->EditParecer->text()) + QLatin1Char('%')}},
        true);
}

void TFormPesquisaSolicitacao::BuscaPorData()
{
    const QDate inicio = dataDigitada(ui->EditDataInicio);
    if (!inicio.isValid()) {
        ui::msg().information(QStringLiteral("Campo 'Data Emissão' deve ser preenchido!"));
        return;
    }
    const QDate digitadoFim = dataDigitada(ui->EditDataFim);
    if (digitadoFim.isValid() && digitadoFim < inicio) {
        ui::msg().information(QStringLiteral("Período inválido! Início deve ser maior que fim!"));
        return;
    }
    // Whole days: the start day alone without an end.
    const QDate fim = digitadoFim.isValid() ? digitadoFim : inicio;
    // The upper bound is the day after the end and is excluded, so requests made at any hour of
    // the last day are found. From 10/03/2024 to 12/03/2024 the bounds are 10/03 and 13/03; with
    // no end typed they are 10/03 and 11/03.
    Busca(QStringLiteral("HC.DataSolicitacao >= :Inicio AND HC.DataSolicitacao < :Fim"),
          {{QStringLiteral("Inicio"), meiaNoite(inicio)},
           {QStringLiteral("Fim"), meiaNoite(fim.addDays(1))}},
          false);
}

void TFormPesquisaSolicitacao::BuscaPorCodigo()
{
    bool numero = false;
    // The flag turns false for a blank box, for letters and for a number too large for 64 bits,
    // and all of them end in the same message.
    const qlonglong codigo = ui->EditCodigo->text().trimmed().toLongLong(&numero);
    if (!numero) {
        ui::msg().information(QStringLiteral("Campo 'Credenciamento' deve ser preenchido!"));
        return;
    }
    Busca(QStringLiteral("HC.CodSolCredenciamento = :Codigo"), {{QStringLiteral("Codigo"), codigo}},
          true);
}

// The condition may use the aliases HC, SC, O and DL, which both halves share, and "%1." for the
// person. Its text goes straight into the SQL, so typed values must come through parametros.
// copiaCodigo tells whether the first row found may fill the code box, and counts only in the
// status mode.
void TFormPesquisaSolicitacao::Busca(const QString& condicao, const db::Params& parametros,
                                     bool copiaCodigo)
{
    // A user without EscopoTotal gets only requests whose office passes the rights test for this
    // window's application code. The filter is part of both halves, since each has its own WHERE.
    const QString direitos =
        usuario().EscopoTotal
            ? QString()
            : QStringLiteral(" AND ") +
                  frame::existeDireitoNoOrgao(QStringLiteral("O.CodOrgao"),
                                              frame::aplicacaoSql(QLatin1String(m_modo.codigo)));
    // Statuses 2 and 6 are the approved credentialing and the approved renewal. The text is added
    // to the inner join of SC, where it filters rows just as it would in the WHERE.
    const QString aprovadas =
        m_modo.aprovadas ? QStringLiteral(" AND HC.SitCredenciamento IN (2, 6)") : QString();
    // Outside the status mode the column is still there as a typed null, so the SELECT list keeps
    // the same shape in both modes.
    const QString situacao =
        m_modo.situacao
            ? SqlTextoSituacao(QStringLiteral("HC"), QStringLiteral("SIT"), QStringLiteral("DG"))
            : QStringLiteral("CAST(NULL AS VARCHAR(100))");
    // The aliases SIT and DG must be the same as those given to SqlTextoSituacao above, because
    // that text refers to the tables joined here.
    const QString juncaoSituacao =
        m_modo.situacao ? QStringLiteral(" LEFT JOIN SITUACAOCREDENCIAMENTO SIT ON "
                                         "SIT.SitCredenciamento = HC.SitCredenciamento") +
                              JuncaoUltimaDiligencia(QStringLiteral("HC"), QStringLiteral("DG"))
                        : QString();
    // One half per kind of person; both are read with the same condition.
    const auto metade = [&](const char* pessoa, const char* juncao, const char* vinculo,
                            const char* alias) {
        // All nine values go in with a single arg call, which fills the places in one pass and
        // does not look again at inserted text. Chained calls could mistake a "%" inside a
        // condition for a place. The inner join with the person's table is what keeps each half to
        // its own kind of person.
        return QStringLiteral(
                   "SELECT HC.DataSolicitacao, DL.IdentificacaoDocumento, "
                   "HC.CodSolCredenciamento, %1 AS NomePessoa, HC.DataInicio, HC.DataFim, "
                   "'%3' AS Vinculo, SC.CodOrgao, O.NomeOrgao, %4.NomeConsulta AS NomeConsulta, "
                   "%5 AS SituacaoCredenciamento "
                   "FROM HISTORICOSOLCREDENCIAMENTO HC "
                   "JOIN SOLICITACAOCREDENCIAMENTO SC ON SC.CodSolCredenciamento = "
                   "HC.CodSolCredenciamento%6 "
                   "JOIN ADMINI.ORGAO O ON O.CodOrgao = SC.CodOrgao %2"
                   "LEFT JOIN ADMINI.DIPLOMALEGAL DL ON DL.DiplomaLegal = "
                   "HC.DiplomaLegalCamaraPG%7 WHERE %8%9")
            .arg(QLatin1String(pessoa), QLatin1String(juncao), QLatin1String(vinculo),
                 QLatin1String(alias), situacao, aprovadas, juncaoSituacao,
                 QString(condicao).replace(QStringLiteral("%1."), QLatin1String(alias) + '.'),
                 direitos);
    };
    QueryPrincipal.close();
    // The two halves must list the same columns in the same order. The closing ORDER BY applies to
    // the whole union, and its 1 is DataSolicitacao, so the newest request comes first.
    QueryPrincipal.setSql(
        metade("P.NomePessoa", "JOIN ADMINI.PESSOA P ON P.CodPessoa = SC.CodPessoa ", "Servidor",
               "P") +
        QStringLiteral(" UNION ALL ") +
        metade("E.NomePessoaExterna",
               "JOIN PESSOAEXTERNAENSINO E ON E.CodPessoaExterna = SC.CodExaminadorExterno ",
               "Externo", "E") +
        QStringLiteral(" ORDER BY 1 DESC"));
    // Each name is set once, although the condition carrying it appears in both halves.
    for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
        QueryPrincipal.setParam(it.key(), it.value());
    QueryPrincipal.open();
    // Nothing found clears only the status text; the boxes keep what was typed so that the user
    // can correct it.
    if (QueryPrincipal.isEmpty()) {
        ui->TextoSituacao->clear();
        ui::msg().information(QStringLiteral("Pesquisa sem resultados!"));
        return;
    }
    QueryPrincipal.first();
    // The explicit call is needed because a record change copies without the code. After a date
    // search the code box is left alone.
    CopiaLinha(m_modo.situacao && copiaCodigo);
}

void TFormPesquisaSolicitacao::CopiaLinha(bool codigo)
{
    if (!QueryPrincipal.isActive() || QueryPrincipal.isEmpty())
        return;
    // The search boxes are overwritten with the current row. The name box receives NomeConsulta,
    // the column that BuscaPorNome compares, and not the name shown in the grid.
    ui->EditProfessor->setText(QueryPrincipal.field(QStringLiteral("NomeConsulta")).asString());
    ui->EditParecer->setText(
        QueryPrincipal.field(QStringLiteral("IdentificacaoDocumento")).asString());
    if (m_modo.situacao) {
        ui->TextoSituacao->setText(
            QueryPrincipal.field(QStringLiteral("SituacaoCredenciamento")).asString());
        if (codigo)
            ui->EditCodigo->setText(QueryPrincipal.field(kCodigo).asString());
    }
}

qlonglong TFormPesquisaSolicitacao::CodigoAtual()
{
    // Zero stands for "no row" and is what Acao tests before going on.
    if (!QueryPrincipal.isActive() || QueryPrincipal.isEmpty())
        return 0;
    return QueryPrincipal.field(kCodigo).asInteger();
}

QDateTime TFormPesquisaSolicitacao::DataAtual()
{
    // Has no check for an empty result of its own, so call it only once CodigoAtual has given a
    // code, as Acao ensures for Executa.
    return QueryPrincipal.field(QStringLiteral("DataSolicitacao")).asDateTime();
}

void TFormPesquisaSolicitacao::HabilitaBotoes(bool habilita)
{
    ui->BtnVisualizar->setEnabled(habilita);
    ui->BtnImprimir->setEnabled(habilita);
}

void TFormPesquisaSolicitacao::Acao(bool imprime)
{
    if (CodigoAtual() == 0) {
        ui::msg().information(QStringLiteral("Selecione um professor"));
        return;
    }
    // Both buttons stay off while Executa runs, so that a second click cannot start it again. They
    // are turned on again on both ways out, and the exception goes on to the caller's handler.
    HabilitaBotoes(false);
    try {
        Executa(imprime);
    } catch (...) {
        HabilitaBotoes(true);
        throw;
    }
    HabilitaBotoes(true);
}

TFormImpParecerAprov::TFormImpParecerAprov(const frame::Contexto& contexto, QWidget* parent)
    : TFormPesquisaSolicitacao(contexto, {"pg0224", true, false}, parent)
{
    setObjectName(QStringLiteral("FormImpParecerAprov"));
    setWindowTitle(QStringLiteral("Impressão de Pareceres Aprovados"));
}

void TFormImpParecerAprov::Executa(bool imprime)
{
    const qlonglong codigo = CodigoAtual();
    // The test is on the request as a whole and not on the chosen row: scope 7 and at least one
    // history row starting on or after 28/08/2007. The join may return several rows, but only
    // whether there are any matters.
    const bool coorientacao =
        !db::select(Conexao(),
                    QStringLiteral("SELECT S.CodSolCredenciamento FROM SOLICITACAOCREDENCIAMENTO "
                                   "S JOIN HISTORICOSOLCREDENCIAMENTO H ON H.CodSolCredenciamento "
                                   "= S.CodSolCredenciamento WHERE S.CodSolCredenciamento = :C "
                                   "AND S.EscopoCredenciamento = 7 AND H.DataInicio >= :Desde"),
                    {{QStringLiteral("C"), codigo},
                     {QStringLiteral("Desde"), meiaNoite(QDate(2007, 8, 28))}})
             .isEmpty();
    if (coorientacao) {
        auto relatorio = std::make_unique<TRelParecerNovo>(Conexao());
        relatorio->CodSolParecerNovo = codigo;
        relatorio->InicializaRelatorio();
        // The report is moved into m_pedidos, so nothing may use the local pointer after this.
        // FormCloseQuery asks the same m_pedidos before the window closes.
        m_pedidos.Executa(std::move(relatorio), imprime);
    } else {
        auto relatorio = std::make_unique<TRelParecer>(Conexao());
        relatorio->CodSolParecer = codigo;
        relatorio->InicializaRelatorio();
        m_pedidos.Executa(std::move(relatorio), imprime);
    }
}

TFormRelAdjunto::TFormRelAdjunto(const frame::Contexto& contexto, QWidget* parent)
    : TFormPesquisaSolicitacao(contexto, {"pg0235", true, false}, parent)
{
    setObjectName(QStringLiteral("FormRelAdjunto"));
    setWindowTitle(QStringLiteral("Impressão de Relatórios Adjuntos"));
}

void TFormRelAdjunto::Executa(bool imprime)
{
    auto relatorio = std::make_unique<TQRAdjunto>(Conexao());
    // The code must be set first, because InicializaRelatorio reads it at the moment of the call.
    relatorio->CodSolAdjunto = CodigoAtual();
    relatorio->InicializaRelatorio();
    m_pedidos.Executa(std::move(relatorio), imprime);
}

// Neither restricted to approved requests nor able to print: this mode searches every status and
// shows its text.
TFormLocalizaSolicitacao::TFormLocalizaSolicitacao(const frame::Contexto& contexto, QWidget* parent)
    : TFormPesquisaSolicitacao(contexto, {"pg0242", false, true}, parent)
{
    setObjectName(QStringLiteral("FormLocalizaSolicitacao"));
    setWindowTitle(QStringLiteral("Localiza Solicitação"));
}

void TFormLocalizaSolicitacao::Executa(bool)
{
    // The callback may not have been set, and calling an empty std::function throws. The date goes
    // along with the code because one request can have several history rows.
    if (MostraSituacao)
        MostraSituacao(CodigoAtual(), DataAtual());
}

} // namespace credenciamento
