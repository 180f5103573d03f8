/*
 * Splits a caller's select into its SELECT, FROM, WHERE and ORDER BY parts and puts it together
 * again with a condition on its first column when the user searches. Prepara has to run first: it
 * cuts the statement, keeps the caller's bound values and finds the search column. Localiza then
 * turns the typed text into a condition, by way of montagem when it holds & or |, with analise and
 * comparacao building the test of a term, and abre runs the result. The search text stays in the
 * dialog from one Prepara to the next, while done clears the parts. EscolheNoLocaliza wraps this
 * sequence in one call.
 */
#include "bolsas/formlocaliza.h"

#include "platform/db/datasetmodel.h"
#include "platform/db/dialect.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "platform/util/text.h"
#include "ui_formlocaliza.h"

#include <QAction>
#include <QEvent>
#include <QRegularExpression>

namespace bolsas {

namespace {

// Cuts the statement at the first whole keyword: the rest goes to `parte`.
bool corta(QString& resto, const char* palavra, QString& parte)
{
    // The keyword goes into the pattern as it is, so a caller may pass an expression such as
    // ORDER\s+BY. The word boundaries keep FROM from matching inside a longer identifier.
    const QRegularExpression re(QStringLiteral("\\b%1\\b").arg(QLatin1String(palavra)),
                                QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(resto);
    if (!m.hasMatch())
        return false;
    // Taken before the truncate below, which drops this text from resto. The keyword stays at the
    // head of parte: "SELECT A FROM T WHERE X = 1" cut at WHERE leaves "SELECT A FROM T " and
    // gives "WHERE X = 1", so the pieces can be joined again as they are.
    parte = resto.mid(m.capturedStart());
    resto.truncate(m.capturedStart());
    return true;
}

// The first column expression of the select, its alias dropped.
QString primeiraColuna(const QString& select)
{
    // The column ends at the first comma or blank, so the select has to begin with a plain column.
    // "SELECT PB.Nome AS N, PB.Cod" gives "PB.Nome AS N" up to the comma and then "PB.Nome".
    const QString s = select.trimmed();
    const qsizetype branco = s.indexOf(QRegularExpression(QStringLiteral("\\s")));
    if (branco < 0)
        return {};
    qsizetype virgula = s.indexOf(QLatin1Char(','), branco);
    // A select of one column has no comma: its column runs to the end of the text.
    if (virgula < 0)
        virgula = s.size();
    QString coluna = s.mid(branco + 1, virgula - branco - 1).trimmed();
    // Nine is the length of "DISTINCT " with its blank.
    if (coluna.startsWith(QLatin1String("DISTINCT "), Qt::CaseInsensitive))
        coluna = coluna.mid(9).trimmed();
    return coluna.section(QRegularExpression(QStringLiteral("\\s")), 0, 0);
}

bool contem(const QString& texto, const char* parte)
{
    return texto.contains(QLatin1String(parte), Qt::CaseInsensitive);
}

void avisa(const QString& texto)
{
    ui::msg().plain(texto);
}

} // namespace

// The data source takes the address of m_query, which is declared before m_fonte and so is built
// before it.
TFormLocaliza::TFormLocaliza(const QSqlDatabase& database, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFormLocaliza>()), m_query(database),
      m_fonte(new ui::DataSource(&m_query, this))
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FormLocaliza"));
    // Whole person lists are long: rows are read as the grid scrolls.
    m_query.setFetchMode(db::FetchMode::Lazy);
    ui->Grid->setDataSource(m_fonte);
    ui->Grid->addAction(ui->ListarTodos);
    // An item view gets its mouse events on the viewport, so eventFilter has to watch that widget
    // and not the grid itself.
    ui->Grid->viewport()->installEventFilter(this);

    ui::onClick(ui->btLocaliza, this, &TFormLocaliza::Localiza);
    connect(ui->btOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->btCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->btAnd, &QPushButton::clicked, this, [this] { conectivoClicado(Conectivo::E); });
    connect(ui->btOr, &QPushButton::clicked, this, [this] { conectivoClicado(Conectivo::OU); });
    connect(ui->btDemaisOpcoes, &QToolButton::toggled, ui->pnConec, &QWidget::setVisible);
    connect(ui->ListarTodos, &QAction::triggered, this, ui::reporting([this] { ListarTodos(); }));
    // Sent for setText as well as for typing, so whoever changes the text and wants a connective
    // pending must set m_pendente afterwards.
    connect(ui->EditAcha, &QLineEdit::textChanged, this,
            [this] { m_pendente = Conectivo::Nenhum; });
    connect(ui->Grid, &QAbstractItemView::clicked, this, [this] { linhaClicada(); });
}

TFormLocaliza::~TFormLocaliza()
{
    // The body runs while ui and m_query still exist; they are destroyed before QDialog deletes
    // the child widgets and the data source that points to m_query.
    ui::detachChildren(*this);
}

void TFormLocaliza::Prepara(const QString& titulo, const QString& sql, const db::Params& parametros)
{
    m_parametros = parametros;
    ui->EditAcha->setText(m_textoLembrado);
    ui->EditAcha->end(false);
    setWindowTitle(titulo);

    QString resto = sql;
    m_order.clear();
    m_where.clear();
    m_from.clear();
    // The cuts go from the end of the statement to its start, since each takes the whole tail of
    // resto with it. What is left after FROM is the select.
    m_temOrder = corta(resto, "ORDER\\s+BY", m_order);
    m_temWhere = corta(resto, "WHERE", m_where);
    corta(resto, "FROM", m_from);
    m_select = resto;

    const QString texto = m_select + QLatin1Char('\n') + m_from + QLatin1Char('\n') +
                          (m_temWhere ? m_where + QLatin1Char('\n') + m_order : m_order);
    m_query.close();
    m_query.setSql(texto);
    m_colunaBusca = primeiraColuna(m_select);

    // Long lists (persons, projects, groups, lines) wait for a search.
    if (tipoRestrito() || !m_textoLembrado.isEmpty()) {
        ui->ListarTodos->setEnabled(false);
        // A remembered text is searched at once in any list. Without one, a restricted list stays
        // closed until the user searches.
        if (!m_textoLembrado.isEmpty()) {
            Localiza();
            ui->ListarTodos->setEnabled(true);
        }
        return;
    }
    ui->ListarTodos->setEnabled(true);
    abre(texto);
    // Later searches compare by the name the open result reports, no longer by the expression read
    // from the text.
    m_colunaBusca = m_query.fieldDef(0).name;
}

void TFormLocaliza::Localiza()
{
    const QString texto = ui->EditAcha->text();
    // The text ends in a connective put there by a button, with nothing typed after it.
    if (m_pendente == Conectivo::OU)
        return avisa(QStringLiteral("Especifique o segundo operando do operador lógico OR."));
    if (m_pendente == Conectivo::E)
        return avisa(QStringLiteral("Especifique o segundo operando do operador lógico AND."));
    if (texto.isEmpty())
        return avisa(QStringLiteral("Uma sequência de busca deve ser fornecida. Verifique."));
    // Looks at the whole select and not just at the search column, so a statement that names
    // Pessoa anywhere needs three characters.
    if (contem(m_select, "Pessoa") && texto.size() < 3)
        return avisa(QStringLiteral("Busca por pessoa exige três caracteres. Verifique."));

    // Kept before the query runs, so the next Prepara repeats the search even when it found
    // nothing.
    m_textoLembrado = texto;
    Condicao condicao;
    if (texto.contains(QLatin1Char('&')) || texto.contains(QLatin1Char('|'))) {
        if (!montagem(texto, condicao))
            return;
    } else {
        condicao.linhas << (m_temWhere ? QStringLiteral(" AND ") : QString()) +
                               analise(texto, condicao.valores);
    }

    QStringList linhas{m_select, m_from};
    if (m_temWhere) {
        linhas << m_where << condicao.linhas;
        if (m_temOrder)
            linhas << m_order;
    } else {
        // The caller's statement has no WHERE, so the first condition line opens one; in this case
        // neither branch above has put an AND at its head.
        condicao.linhas.first().prepend(QStringLiteral("Where "));
        linhas << condicao.linhas << m_order;
    }
    abre(linhas.join(QLatin1Char('\n')), condicao.valores);
    // OK stays off until linhaClicada sees a click on a row with a name.
    ui->btOk->setEnabled(false);
    if (m_query.isEmpty())
        avisa(QStringLiteral("A pesquisa não resultou em nenhum registro. Verifique."));
}

void TFormLocaliza::ListarTodos()
{
    if (tipoRestrito())
        return avisa(QStringLiteral("Impossível listar todos os registros desta tabela."));
    abre(QStringList{m_select, m_from, m_where, m_order}.join(QLatin1Char('\n')));
    ui->btOk->setEnabled(false);
}

// accept and reject both end here. With the parts cleared, Prepara must run before another search,
// but the query stays open so that the caller can still read the chosen row.
void TFormLocaliza::done(int resultado)
{
    m_select.clear();
    m_from.clear();
    m_where.clear();
    m_order.clear();
    m_temWhere = false;
    m_temOrder = false;
    QDialog::done(resultado);
}

bool TFormLocaliza::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::MouseButtonDblClick && objeto == ui->Grid->viewport()) {
        duploClique();
        // The double click ends here and does not reach the grid, which could otherwise act on it
        // too.
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

void TFormLocaliza::conectivoClicado(Conectivo conectivo)
{
    const bool e = conectivo == Conectivo::E;
    if (m_pendente == Conectivo::E)
        return avisa(QStringLiteral("Especifique o segundo operando do operador AND."));
    if (m_pendente == Conectivo::OU)
        return avisa(QStringLiteral("Especifique o segundo operando do operador OR."));
    if (ui->EditAcha->text().isEmpty())
        return avisa(e ? QStringLiteral("Operador AND utiliza dois operandos. Especifique o "
                                        "primeiro.")
                       : QStringLiteral("Operador OR utiliza dois operandos. Especifique o "
                                        "primeiro."));
    ui->EditAcha->setText(ui->EditAcha->text() + (e ? QLatin1Char('&') : QLatin1Char('|')));
    // Set after setText, whose textChanged has just cleared it. "ANA" is now "ANA&", and Localiza
    // refuses it until a second term is typed.
    m_pendente = conectivo;
    ui->EditAcha->setFocus();
    ui->EditAcha->end(false);
    ui->RbQualquerTermo->setChecked(true);
}

void TFormLocaliza::linhaClicada()
{
    if (!m_query.isActive() || m_query.isEmpty())
        return;
    const QString nome = m_query.field(0).asString();
    if (nome.isEmpty())
        return;
    // The clicked name replaces the text in the edit, but m_textoLembrado keeps the text last
    // searched.
    ui->EditAcha->setText(nome);
    ui->btOk->setEnabled(true);
}

void TFormLocaliza::duploClique()
{
    if (!m_query.isActive() || m_query.isEmpty())
        return avisa(QStringLiteral("Não Existe Registro Selecionado. Verifique."));
    accept();
}

// Under a caller's WHERE the terms go in brackets, so that an OR among them cannot undo the
// caller's own conditions: "ANA&SILVA" becomes " AND (" with the test of ANA, " AND ", the test of
// SILVA and ")". Without a WHERE no brackets are added and Localiza puts "Where " in front.
bool TFormLocaliza::montagem(const QString& texto, Condicao& condicao)
{
    const auto curto = [](const QString& termo) {
        if (termo.trimmed().size() >= 3)
            return false;
        avisa(QStringLiteral("String de busca '") + termo.trimmed() +
              QStringLiteral("' deve ter no mínimo 3 caracteres."));
        return true;
    };
    // Terms in the order typed, without grouping: the database's precedence
    // (AND before OR) decides.
    QString resto = texto;
    bool primeiro = true;
    for (;;) {
        const qsizetype e = resto.indexOf(QLatin1Char('&'));
        const qsizetype ou = resto.indexOf(QLatin1Char('|'));
        if (e < 0 && ou < 0)
            break;
        // The nearer connective ends the term. In "ANA|RUI&EVA" the bar is at 3 and the ampersand
        // at 7, so ANA is cut first and followed by OR.
        const bool ehOu = ou >= 0 && (e < 0 || ou < e);
        const qsizetype pos = ehOu ? ou : e;
        const QString termo = resto.left(pos);
        if (curto(termo))
            return false;
        QString linha = analise(termo, condicao.valores) +
                        (ehOu ? QStringLiteral(" OR ") : QStringLiteral(" AND "));
        if (primeiro && m_temWhere)
            linha.prepend(QStringLiteral(" AND ("));
        primeiro = false;
        condicao.linhas << linha;
        resto = resto.mid(pos + 1);
    }
    if (m_temWhere) {
        condicao.linhas << analise(resto, condicao.valores) + QLatin1Char(')');
        return true;
    }
    if (curto(resto))
        return false;
    condicao.linhas << analise(resto, condicao.valores);
    return true;
}

QString TFormLocaliza::analise(const QString& termo, db::Params& valores) const
{
    const QString t = ui->CBSuprimeEspacos->isChecked() ? termo.trimmed() : termo;
    // Persons are searched by their stored search form: capitals without accents.
    if (colunaDePessoa())
        return comparacao(QStringLiteral("NomeConsulta"),
                          db::Dialect::upperText(util::removeAccents(t)), valores);
    // Stored text may or may not carry the accents the user typed.
    const QString coluna = QStringLiteral(" UPPER(") + m_colunaBusca + QLatin1Char(')');
    const QString maiusculo = db::Dialect::upperText(t);
    const QString semAcento = util::removeAccents(maiusculo);
    // "RUI" gives one comparison. "JOSÉ" gives two, with JOSÉ and with JOSE, in brackets so that
    // their OR holds together beside an AND.
    if (semAcento == maiusculo)
        return comparacao(coluna, maiusculo, valores);
    return QLatin1Char('(') + comparacao(coluna, maiusculo, valores) + QStringLiteral(" OR ") +
           comparacao(coluna, semAcento, valores) + QLatin1Char(')');
}

QString TFormLocaliza::comparacao(const QString& coluna, const QString& valor,
                                  db::Params& valores) const
{
    // The name comes from the number of values already held: Termo1, then Termo2. Terms of one
    // search must therefore share the same valores.
    const QString nome = QStringLiteral("Termo%1").arg(valores.size() + 1);
    const QString parametro = QLatin1Char(':') + nome;
    switch (tipoBusca()) {
    case TipoBusca::TermoInicial:
        valores.insert(nome, valor + QLatin1Char('%'));
        break;
    case TipoBusca::QualquerTermo:
        valores.insert(nome, QLatin1Char('%') + valor + QLatin1Char('%'));
        break;
    case TipoBusca::Completa:
        valores.insert(nome, valor);
        return coluna + QStringLiteral(" = ") + parametro;
    }
    return db::Dialect::of(m_query.database()).like(coluna, parametro);
}

TFormLocaliza::TipoBusca TFormLocaliza::tipoBusca() const
{
    if (ui->RbQualquerTermo->isChecked())
        return TipoBusca::QualquerTermo;
    if (ui->RbCompleta->isChecked())
        return TipoBusca::Completa;
    return TipoBusca::TermoInicial;
}

// Column names compare without regard to case: PostgreSQL hands them over in
// small letters.
bool TFormLocaliza::colunaDePessoa() const
{
    return m_colunaBusca.compare(QLatin1String("NomePessoa"), Qt::CaseInsensitive) == 0 ||
           m_colunaBusca.compare(QLatin1String("NomeConsulta"), Qt::CaseInsensitive) == 0;
}

// Tests for a part of the name, so a table prefix does not matter and any column with Pessoa in
// its name counts.
bool TFormLocaliza::tipoRestrito() const
{
    for (const char* parte : {"TituloProjeto", "NomeGrupo", "NomeLinha", "Pessoa"})
        if (contem(m_colunaBusca, parte))
            return true;
    return false;
}

void TFormLocaliza::abre(const QString& sql, const db::Params& valores)
{
    m_query.close();
    m_query.setSql(sql);
    // The caller's values and the search's are bound to one statement, so the caller must not use
    // the names Termo1, Termo2 and so on for its own.
    for (const db::Params* p : {static_cast<const db::Params*>(&m_parametros), &valores})
        for (auto v = p->cbegin(); v != p->cend(); ++v)
            m_query.setParam(v.key(), v.value());
    m_query.open();
    // The grid shows the first column alone; the others, the code among them, can still be read
    // from the row.
    for (int i = 1; i < m_query.fieldCount(); ++i)
        m_query.field(i).setVisible(false);
    ui->Grid->dataSetModel()->resetColumns();
}

bool EscolheNoLocaliza(QWidget* janela, const QSqlDatabase& database, const QString& titulo,
                       const QString& sql, const db::Params& parametros, QVariant& nome,
                       QVariant& codigo)
{
    // A new dialog for each call, so no search text is carried over. On a false return nome and
    // codigo keep what they had.
    TFormLocaliza dialogo(database, janela);
    dialogo.Prepara(titulo, sql, parametros);
    if (ui::DialogRunner::instance().run(dialogo) != QDialog::Accepted)
        return false;
    db::DataSet& q = dialogo.Query();
    if (!q.isActive() || q.isEmpty())
        return false;
    // Read by position: the statement must select the name first and the code second.
    nome = q.field(0).value();
    codigo = q.field(1).value();
    return true;
}

} // namespace bolsas
