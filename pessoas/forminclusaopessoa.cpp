/*
 * Searches for people similar to the one about to be registered, so that the user picks an
 * existing one or confirms a new one. A base dialog holds the search for three families, which
 * differ in required fields, sources and way of ending. Consulta validates and corrects the edits,
 * preencheTabela gathers the matches in a temporary table and reads them into m_linhas, and
 * mostraResultado lists them. Grid row r stands for m_linhas[r], so both are filled and emptied
 * together, and a changed criterion discards them. The outcome is left in ResultadoConsulta or,
 * for the collaborator family, in the dialog's result code.
 */
#include "pessoas/forminclusaopessoa.h"

#include "components/checkdoc/checkdoc.h"
#include "pessoas/registropessoa.h"
#include "platform/db/clock.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/sql.h"
#include "platform/db/transaction.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "platform/util/acertatexto.h"
#include "platform/util/strutils.h"
#include "platform/util/text.h"
#include "platform/util/validationerror.h"
#include "ui_forminclusaopessoa.h"

#include <QEvent>
#include <QRegularExpressionValidator>
#include <QSqlDriver>
#include <QTimer>

namespace pessoas {

namespace {

// Where each family's criteria read, and what the temporary table keeps.
struct Fonte
{
    const char* criacao; // the temporary table
    const char* colunas; // its columns filled, after Criterio
    const char* selecao; // the same from the source, aliased P, named as in the table
    const char* chave;   // the key column, in both
    const char* rg;      // the registration number in the source
    const char* ordem;   // the name column of the table
    const char* lista;   // the columns listed, in the order of TFormInclusaoPessoaBase::Linha
};

// The insert names the columns of colunas both as its targets and in its outer select, so selecao
// must yield each of those names; that is why NrRegistroGeral gets the alias RG. A column added
// here goes into criacao, colunas and selecao alike.
const Fonte kPessoa{
    "CREATE TEMP TABLE TEMP_PESSOA (Criterio INTEGER, CodPessoa INTEGER NOT NULL, "
    "NomePessoa VARCHAR(72), CPF BIGINT, DataNascimento DATE, RG VARCHAR(14), "
    "NomeMae VARCHAR(72), NomePai VARCHAR(72), NomeConsulta VARCHAR(72), "
    "PRIMARY KEY (CodPessoa))",
    "CodPessoa, NomePessoa, CPF, DataNascimento, RG, NomeMae, NomePai, NomeConsulta",
    "P.CodPessoa, P.NomePessoa, P.CPF, P.DataNascimento, P.NrRegistroGeral AS RG, P.NomeMae, "
    "P.NomePai, P.NomeConsulta",
    "CodPessoa",
    "NrRegistroGeral",
    "NomePessoa",
    "Criterio, CodPessoa, NomePessoa, CPF, DataNascimento, RG, NomeConsulta, NomeMae"};

// Has no mother's name: the eighth listed column is Instituicao instead, and preencheTabela stores
// it in another field of the row. The registration number has the same name in source and table,
// so it needs no alias.
const Fonte kExterna{
    "CREATE TEMP TABLE TEMP_PESSOA (Criterio INTEGER, CodPessoaExterna INTEGER NOT NULL, "
    "NomePessoaExterna VARCHAR(72), CPF BIGINT, DataNascimento DATE, RegistroGeral "
    "VARCHAR(14), NomeConsulta VARCHAR(72), Instituicao VARCHAR(72), "
    "PRIMARY KEY (CodPessoaExterna))",
    "CodPessoaExterna, NomePessoaExterna, CPF, DataNascimento, RegistroGeral, NomeConsulta, "
    "Instituicao",
    "P.CodPessoaExterna, P.NomePessoaExterna, P.CPF, P.DataNascimento, P.RegistroGeral, "
    "P.NomeConsulta, P.Instituicao",
    "CodPessoaExterna",
    "RegistroGeral",
    "NomePessoaExterna",
    "Criterio, CodPessoaExterna, NomePessoaExterna, CPF, DataNascimento, RegistroGeral, "
    "NomeConsulta, Instituicao"};

// Indexed by criterion number. Entries 0 and 6 are blank, so a person found by the card number is
// listed without a criterion text.
const QString kCriterio[] = {
    QString(),
    QStringLiteral("Nomes semelhantes"),
    QStringLiteral("CPF iguais"),
    QStringLiteral("RG iguais"),
    QStringLiteral("Parte Nome e Data Nascimento iguais"),
    QStringLiteral("Parte Nome e Parte Nome Mãe iguais"),
    QString(),
};

// No valid CPF has this number: the student search looks for it when none
// was typed.
constexpr qlonglong kCPFNenhum = 12345678901;
// A row scoring this much is taken for the person being registered.
constexpr double kMesmaPessoa = 3.5;

// A text made of one character repeated.
bool VerificaSequencia(const QString& t)
{
    // "11111111111" gives a count of 11 for a size of 11, hence true. The test for an empty text
    // comes first because at(0) needs a character.
    return !t.isEmpty() && t.count(t.at(0)) == t.size();
}

QString cpfTexto(const QVariant& v)
{
    // Numbers lose their leading zeros in the database, so they are padded back to 11 digits:
    // 1234567890 becomes "01234567890". Null gives a blank instead of eleven zeros.
    return v.isNull() ? QString()
                      : QStringLiteral("%1").arg(v.toLongLong(), 11, 10, QLatin1Char('0'));
}

// The score applies this to both mothers' names, the typed and the stored, so accents, case and
// outer blanks do not count as differences.
QString semAcento(const QString& t)
{
    return util::removeAccents(t.trimmed()).toUpper();
}

// Upper case one character for one: a name never grows past its edit's
// limit ("ß" stays), so nothing typed is cut.
QString maiusculasUmaAUma(const QString& texto)
{
    QString resultado = texto;
    for (QChar& c : resultado)
        c = c.toUpper();
    return resultado;
}

// Registration numbers compare as numbers when both are, else as texts.
bool mesmoRG(const QString& a, const QString& b)
{
    // "00123" and "123" are the same number, while "12-3" does not parse and is compared as text.
    // Digits too many for 64 bits also fall back to the text comparison.
    bool na = false, nb = false;
    const qlonglong x = a.trimmed().toLongLong(&na);
    const qlonglong y = b.trimmed().toLongLong(&nb);
    if (na && nb)
        return x == y;
    return a.trimmed() == b.trimmed();
}

// What the person typed, as the score compares it (worked out once a search).
struct Digitado
{
    // The name is in the search form of NomeConsultaDe and the mother's name has passed semAcento,
    // so each can be compared directly with its counterpart in the row.
    QString nome, mae, rg;
    QDate nascimento;
    // Taken from m_cpfCriterio: for a student searched without card or CPF it holds kCPFNenhum.
    QVariant cpf;
};

template <typename Linha> double pontuacao(const Linha& l, const Digitado& d)
{
    double p = 0;
    if (l.consulta == d.nome)
        p += 1.5;
    if (semAcento(l.mae) == d.mae)
        p += 1.0;
    if (l.nascimento == d.nascimento)
        p += 1.0;
    if (mesmoRG(l.rg, d.rg))
        p += 1.5;
    // A null CPF would convert to 0, so it is ruled out before the numbers are compared.
    if (!l.cpf.isNull() && l.cpf.toLongLong() == d.cpf.toLongLong())
        p += 1.5;
    return p;
}

// The temporary table lives as long as the session and is emptied at each
// search: creating it again costs more than the search itself. The driver
// notes which family's columns it has ("P" persons, "E" external persons).
const char* const kMarcaTabela = "trelmoTempPessoa";

// Empties the search's table, creating it with the family's columns when this
// session has none of them. Its statements run through the data layer like
// every other, each result read whole, so nothing stays pending on the
// connection: PostgreSQL counts a connection with an unread result as busy in
// a transaction, which the next save would join.
void esvaziaTabela(const QSqlDatabase& base, const Fonte& f, bool externa)
{
    // Goes before the mark is read: if the session is replaced here, the step registered below
    // clears the mark, and the table is created again instead of being emptied.
    db::reconnectIfLost(base);
    QSqlDriver* driver = base.driver();
    // A table created inside the program's transaction goes if it rolls back.
    const bool transacao = db::Transaction(base).isRunning();
    // Both families use the same table name with different columns, so the mark has to tell which
    // columns are there, not just that a table exists.
    const QString familia = externa ? QStringLiteral("E") : QStringLiteral("P");
    if (!transacao && driver->property(kMarcaTabela).toString() == familia) {
        // Written without the check: a work table: this session's search
        // rows, emptied before the next search fills them.
        db::exec(base, QStringLiteral("DELETE FROM TEMP_PESSOA"));
        return;
    }
    // IF EXISTS: a failing drop would end a PostgreSQL transaction.
    db::exec(base, QStringLiteral("DROP TABLE IF EXISTS TEMP_PESSOA"));
    // The table was dropped just above in all cases, since one left by the other family would make
    // this statement fail.
    db::exec(base, QLatin1String(f.criacao));
    // An invalid QVariant removes the property. Inside a transaction the table is left unmarked,
    // so the next search creates it again rather than relying on one that a rollback may have
    // removed.
    driver->setProperty(kMarcaTabela, transacao ? QVariant() : QVariant(familia));
    // A new session has no temporary table.
    db::setReconnectStep(base, QStringLiteral("TEMP_PESSOA"), [](const QSqlDatabase& c) {
        c.driver()->setProperty(kMarcaTabela, QVariant());
    });
}

} // namespace

// Adapts one form to the family: which panels, grid columns and tabs it has and whether confirming
// is possible before a search. The connections made here serve all families, so the slots test
// m_familia where they differ.
TFormInclusaoPessoaBase::TFormInclusaoPessoaBase(Familia familia, const QSqlDatabase& base,
                                                 QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFormInclusaoPessoaBase>()), m_familia(familia),
      m_base(base)
{
    ui->setupUi(this);
    // The validators also accept fewer digits, since a number must be typeable step by step;
    // whether a CPF is complete is tested when the edit loses the focus.
    ui->EditCPF->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,11}")), ui->EditCPF));
    ui->EditCartao->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,9}")), ui->EditCartao));
    // Names are typed in capitals and without digits.
    const auto maiusculas = [](QLineEdit* e) {
        // textEdited is emitted for the user's input and not for setText, so the correction made
        // inside the handler does not call it again.
        connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            QString n = maiusculasUmaAUma(t);
            n.remove(QRegularExpression(QStringLiteral("[0-9]")));
            if (n != t) {
                // setText moves the cursor to the end, so the position is saved first. Removed
                // digits shorten the text: typing "1" after "ANA" leaves the cursor at 4, and qMin
                // brings it back to 3.
                const int pos = e->cursorPosition();
                e->setText(n);
                e->setCursorPosition(qMin(pos, int(n.size())));
            }
        });
    };
    maiusculas(ui->EditNome);
    // For students the mother's name is put in capitals later, in Consulta.
    if (familia == Familia::Colaborador)
        maiusculas(ui->EditNomeMae);
    ui->PanelCartao->setVisible(familia == Familia::Aluno);
    ui->PanelNomeMae->setVisible(familia != Familia::Externa);
    // The collaborator family may confirm at any moment; the others need a click on a row first.
    ui->BotaoConfirmar->setEnabled(familia == Familia::Colaborador);
    if (familia == Familia::Externa) {
        setWindowTitle(QStringLiteral("Consulta Avançada de Pessoa Externa"));
        ui->GroupBoxDadosBasicos->hide();
        // removeTab takes the page out without deleting it, so the pointers to its widgets in ui
        // stay valid.
        ui->PageControl->removeTab(1);
        ui->GridResultado->setColumnCount(5);
        ui->GridResultado->setHorizontalHeaderLabels(
            {QStringLiteral("Nome"), QStringLiteral("CPF"), QStringLiteral("Data Nascimento"),
             QStringLiteral("Registro Geral"), QStringLiteral("Instituição")});
    } else {
        ui->GridResultado->setColumnCount(3);
        ui->GridResultado->setHorizontalHeaderLabels(
            {QStringLiteral("Nome"), QStringLiteral("CPF"), QStringLiteral("Critério")});
        ui->GridComplementares->setColumnCount(2);
        ui->GridComplementares->setHorizontalHeaderLabels(
            {QStringLiteral("Dado"), QStringLiteral("Valor")});
    }
    ui->GridResultado->horizontalHeader()->setStretchLastSection(true);

    // A failing statement is told and the dialog goes on: an exception
    // leaving a slot of a modal dialog would end the program.
    ui::onClick(ui->BotaoConsultar, this, &TFormInclusaoPessoaBase::Consulta);
    ui::onClick(ui->BotaoConfirmar, this, &TFormInclusaoPessoaBase::Confirma);
    ui::onClick(ui->BotaoIncluirNovo, this, &TFormInclusaoPessoaBase::IncluiNovo);
    ui::onClick(ui->BotaoFechar, this, &TFormInclusaoPessoaBase::Fecha);
    for (QLineEdit* e : {ui->EditNome, ui->EditCPF})
        connect(e, &QLineEdit::returnPressed, this, ui::reporting([this] { Consulta(); }));
    // textChanged, unlike textEdited, also reports texts set by the program, so presetting a field
    // discards the listed rows too.
    for (QLineEdit* e : {ui->EditNome, ui->EditCPF, ui->EditRG, ui->EditDataNascimento,
                         ui->EditNomeMae, ui->EditCartao})
        connect(e, &QLineEdit::textChanged, this, [this] { criterioMudou(); });
    // Connected to the click and not to the current cell, because mostraResultado moves to the
    // first row by itself and that must not count as the user's choice.
    connect(ui->GridResultado, &QTableWidget::cellClicked, this, [this] {
        PessoaSelecionada = true;
        ui->BotaoConfirmar->setEnabled(true);
    });
    connect(ui->GridResultado, &QTableWidget::currentCellChanged, this,
            ui::reporting([this] { mostraAtual(); }));
    // The complementary data cost a select per person, so they are read when their tab is opened;
    // mostraAtual reads them again if the row changes while the tab is in front.
    connect(ui->PageControl, &QTabWidget::currentChanged, this, ui::reporting([this] {
                if (ui->PageControl->currentWidget() == ui->TabSheetComplementares)
                    mostraComplementares();
            }));
    ui->EditCPF->installEventFilter(this);
}

TFormInclusaoPessoaBase::~TFormInclusaoPessoaBase()
{
    // The child widgets are deleted by the base class, after ui is gone, and the slots connected
    // in the constructor read ui. The call therefore belongs here, while ui still exists.
    ui::detachChildren(*this);
}

QString TFormInclusaoPessoaBase::Nome() const
{
    return ui->EditNome->text();
}
QString TFormInclusaoPessoaBase::CPF() const
{
    return ui->EditCPF->text();
}
QString TFormInclusaoPessoaBase::RegistroGeral() const
{
    return ui->EditRG->text().trimmed();
}
QDate TFormInclusaoPessoaBase::DataNascimento() const
{
    // A text that does not fit the pattern, or a day such as 31/02/2000, gives an invalid date.
    // The checks and the search criteria test it with isValid.
    return QDate::fromString(ui->EditDataNascimento->text(), QStringLiteral("dd/MM/yyyy"));
}
QString TFormInclusaoPessoaBase::NomeMae() const
{
    return ui->EditNomeMae->text();
}
QString TFormInclusaoPessoa::CartaoQorva() const
{
    return ui->EditCartao->text().trimmed();
}

int TFormInclusaoPessoaBase::Resultados() const
{
    return int(m_linhas.size());
}

// Gives 0 when no row is current or the rows were discarded, so callers must treat 0 as nobody.
qlonglong TFormInclusaoPessoaBase::codigoAtual() const
{
    const int r = ui->GridResultado->currentRow();
    if (r < 0 || r >= m_linhas.size())
        return 0;
    return m_linhas[r].codigo;
}

void TFormInclusaoPessoaBase::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ui->EditNome->setFocus();
}

bool TFormInclusaoPessoaBase::eventFilter(QObject* objeto, QEvent* evento)
{
    // An empty CPF passes here; whether one is required is decided in passouVerificacoes.
    if (evento->type() == QEvent::FocusOut && objeto == ui->EditCPF &&
        !ui->EditCPF->text().isEmpty()) {
        components::TCheckDoc check;
        check.setMode(components::TCheckDocMode::moCPF);
        check.setInput(ui->EditCPF->text());
        // Students are also refused a CPF made of one repeated digit, such as 11111111111; for the
        // other families the answer of TCheckDoc is enough.
        const bool sequencia =
            m_familia == Familia::Aluno && VerificaSequencia(ui->EditCPF->text());
        if (sequencia || !check.Result()) {
            aviso(QStringLiteral("CPF inválido. Verifique."));
            // Queued because the focus is just leaving the edit: setFocus takes effect once the
            // current change is over. With the edit as context, the call is dropped if the edit is
            // destroyed meanwhile.
            QTimer::singleShot(0, ui->EditCPF, [e = ui->EditCPF] { e->setFocus(); });
        }
    }
    // The event is passed on in either case, so an invalid CPF gives a warning but does not stop
    // the focus change itself.
    return QDialog::eventFilter(objeto, evento);
}

void TFormInclusaoPessoaBase::aviso(const QString& texto)
{
    if (m_familia == Familia::Colaborador)
        ui::msg().information(texto);
    else
        ui::msg().plain(texto);
}

// Tests the family's rules in order and stops at the first one broken, so the user gets one
// message at a time. Lengths are measured on trimmed texts, and blanks inside a name count as
// letters.
bool TFormInclusaoPessoaBase::passouVerificacoes()
{
    const QString nome = ui->EditNome->text().trimmed();
    const QString mae = ui->EditNomeMae->text().trimmed();
    const QDate nascimento = DataNascimento();
    const auto recusa = [this](const QString& texto) {
        aviso(texto);
        return false;
    };
    switch (m_familia) {
    case Familia::Aluno:
        // A card number identifies the student by itself, so none of the other fields is required.
        if (!ui->EditCartao->text().trimmed().isEmpty())
            return true;
        if (nome.isEmpty() || !nascimento.isValid() || mae.isEmpty())
            return recusa(QStringLiteral("Os campos Nome, Data de Nascimento e Nome da Mãe devem "
                                         "ser preenchidos!"));
        // Six characters are still refused here and seven pass; the collaborator family below
        // accepts six.
        if (nome.size() <= 6 || mae.size() <= 6)
            return recusa(QStringLiteral(
                "Os campos Nome e Nome da Mãe devem ser preenchidos com no mínimo 7 letras!"));
        if (RegistroGeral().isEmpty())
            return recusa(QStringLiteral("O campo 'Registro Geral' deve ser preenchido"));
        // Compares calendar years, not birthdays: in 2020 a person born in any month of 2005
        // passes, as 2020 - 2005 = 15.
        if (db::Clock::instance().today().year() - nascimento.year() < 15)
            return recusa(QStringLiteral("Data de Nascimento deve ser anterior a 15 anos!"));
        return true;
    case Familia::Colaborador:
        // Just the collaborator family can require a CPF, and it does so when exigeCPF says so.
        if (exigeCPF() && ui->EditCPF->text().isEmpty())
            return recusa(QStringLiteral("O CPF deve ser preenchido!"));
        if (nome.isEmpty() || !nascimento.isValid() || mae.isEmpty())
            return recusa(QStringLiteral("Os campos Nome, Data de Nascimento e Nome da Mãe devem "
                                         "ser preenchidos!"));
        if (nome.size() < 6 || mae.size() < 6)
            return recusa(QStringLiteral(
                "Os campos Nome e Nome da Mãe devem ser preenchidos com no mínimo 6 letras!"));
        return true;
    case Familia::Externa:
        if (nome.isEmpty())
            return recusa(QStringLiteral("O campo Nome deve ser preenchido!"));
        if (nome.size() < 7)
            return recusa(
                QStringLiteral("O campo Nome deve ser preenchido com no mínimo 7 letras!"));
        return true;
    }
    return true;
}

// Runs a search from start to end. Nothing listed is touched until the checks and corrections have
// passed, so a refused search leaves the earlier state as it was.
void TFormInclusaoPessoaBase::Consulta()
{
    // A pasted NUL, line break or direction override is no criterion.
    for (auto [edit, legenda] :
         {std::pair{ui->EditNome, "Nome"}, std::pair{ui->EditCPF, "CPF"},
          std::pair{ui->EditRG, "Registro Geral"},
          std::pair{ui->EditDataNascimento, "Data de Nascimento"},
          std::pair{ui->EditNomeMae, "Nome da Mãe"}, std::pair{ui->EditCartao, "Cartão Qorva"}}) {
        if (!edit->isHidden() && TemCaractereDeControle(edit->text())) {
            aviso(MensagemCaractereDeControle(QString::fromUtf8(legenda)));
            edit->setFocus();
            return;
        }
    }
    if (!passouVerificacoes())
        return;
    // The names are searched (and later stored) as the office writes them.
    try {
        for (auto [edit, legenda] :
             {std::pair{ui->EditNome, "Nome"}, std::pair{ui->EditNomeMae, "Nome da Mãe"}}) {
            if (edit->isHidden() || edit->text().trimmed().isEmpty())
                continue;
            // In capitals one character for one: the edit's limit cuts nothing.
            const QString certo = maiusculasUmaAUma(util::AcertaTexto(
                edit->text(), QLatin1Char('A'), QLatin1Char('N'), 2, QString::fromUtf8(legenda)));
            if (certo != edit->text()) {
                // The correction is not a new criterion: with signals on, textChanged would run
                // criterioMudou in the middle of the search.
                const QSignalBlocker b(edit);
                edit->setText(certo);
            }
        }
    } catch (const util::ValidationError& e) {
        ui::msg().error(e.message());
        return;
    }
    // Emptied before the database is used, so a statement that throws leaves an empty list and not
    // the rows of the former search.
    ui->GridResultado->setRowCount(0);
    m_linhas.clear();
    preencheTabela();
    mostraResultado();
}

// Turns each filled field into one select, joins them with UNION ALL into a single insert, and
// reads the table back into m_linhas. Column names and conditions are put into the text; what the
// user typed goes in as parameters. A parameter is added together with the criterion that names
// it, so the statement and its parameters stay matched.
void TFormInclusaoPessoaBase::preencheTabela()
{
    const bool externa = m_familia == Familia::Externa;
    const Fonte& f = externa ? kExterna : kPessoa;
    const db::Dialect dialeto = db::Dialect::of(m_base);
    esvaziaTabela(m_base, f, externa);

    const QString nome = ui->EditNome->text();
    const QString cartao = ui->EditCartao->text().trimmed();
    const bool aluno = m_familia == Familia::Aluno;
    const QString chave = ChaveConsulta(0, nome);
    const QString chave8 = ChaveConsulta(8, nome) + QLatin1Char('%');
    // The criteria fill the table in one statement, in the order they are
    // added; a person found again by a later criterion keeps the first.
    QStringList criterios;
    db::Params params;
    // The number is what the list shows, while Ordem, the position at which the criterion was
    // added, decides which one keeps a person. The number may be any SQL expression, which the
    // combined criterion 4/5 uses.
    const auto criterio = [&](const QString& numero, const QString& origem,
                              const QString& condicao) {
        criterios << QStringLiteral("SELECT %1 AS Ordem, %2 AS Criterio, %3 FROM %4 P WHERE %5")
                         .arg(QString::number(criterios.size()), numero, QLatin1String(f.selecao),
                              origem, condicao);
    };
    const QString todos =
        externa ? QStringLiteral("PESSOAEXTERNAENSINO") : QStringLiteral("ADMINI.v_PESSOA");
    // The collaborator family finds by name in the view, by the rest in the table.
    const QString demais =
        m_familia == Familia::Colaborador ? QStringLiteral("ADMINI.PESSOA") : todos;
    const auto nomeLike = [&](const QString& parametro) {
        return dialeto.like(QStringLiteral("P.NomeConsulta"), QLatin1Char(':') + parametro);
    };

    // 1: the name key as chosen under "Tipo de Pesquisa:".
    if (!aluno || !nome.trimmed().isEmpty()) {
        // With neither radio checked the key must match whole. For a key MARIA the initial term
        // gives "MARIA%" and any term gives "%MARIA%".
        QString padrao = chave;
        if (ui->RadioTermoInicial->isChecked())
            padrao = chave + QLatin1Char('%');
        else if (ui->RadioQualquerTermo->isChecked())
            padrao = QLatin1Char('%') + chave + QLatin1Char('%');
        criterio(QStringLiteral("1"), todos, nomeLike(QStringLiteral("Chave")));
        params.insert(QStringLiteral("Chave"), padrao);
    }
    // 2: the CPF.
    m_cpfCriterio = QVariant();
    const QString cpf = ui->EditCPF->text();
    // Without a card the criterion takes part even when no CPF was typed: kCPFNenhum then stands
    // in and matches nobody. With a card the CPF is left out of the search and of the score.
    if (aluno && cartao.isEmpty())
        m_cpfCriterio = cpf.isEmpty() ? kCPFNenhum : cpf.toLongLong();
    else if (m_familia == Familia::Colaborador && !cpf.isEmpty() && cpf.toLongLong() != 0)
        m_cpfCriterio = cpf.toLongLong();
    else if (externa && !cpf.isEmpty())
        m_cpfCriterio = cpf.toLongLong();
    if (!m_cpfCriterio.isNull()) {
        criterio(QStringLiteral("2"), demais, QStringLiteral("P.CPF = :CPF"));
        params.insert(QStringLiteral("CPF"), m_cpfCriterio);
    }
    // 3: the registration number.
    if (!RegistroGeral().isEmpty()) {
        criterio(QStringLiteral("3"), demais,
                 QStringLiteral("P.%1 = :RG").arg(QLatin1String(f.rg)));
        params.insert(QStringLiteral("RG"), RegistroGeral());
    }
    // 6: the card number, before the partial-name criteria.
    if (aluno && !cartao.isEmpty()) {
        // The typed number is compared directly with the person's code. The edit admits nine
        // digits, which fit the conversion.
        criterio(QStringLiteral("6"), demais, QStringLiteral("P.CodPessoa = :Cartao"));
        params.insert(QStringLiteral("Cartao"), cartao.toLongLong());
    }
    // 4: part of the name and the birth date; 5: part of the name and part of
    // the mother's name. Both read the same stretch of the name index, so one
    // pass serves them; a person matching both is found by 4, which runs first.
    const bool porData = DataNascimento().isValid();
    const bool porMae = !externa && !ui->EditNomeMae->text().trimmed().isEmpty();
    const QString nascimento =
        dialeto.sameInstant(QStringLiteral("P.DataNascimento"), QStringLiteral(":Data"));
    const QString mae = dialeto.upperLike(QStringLiteral("P.NomeMae"), QStringLiteral(":ChaveMae"));
    const QString parteNome = nomeLike(QStringLiteral("Chave8")) + QStringLiteral(" AND ");
    // A person with the typed birth date is marked 4 even if the mother differs; one who came in
    // through the mother alone, also with a null birth date, falls to the ELSE and is marked 5.
    if (porData && porMae)
        criterio(QStringLiteral("CASE WHEN %1 THEN 4 ELSE 5 END").arg(nascimento), demais,
                 parteNome + QStringLiteral("(%1 OR %2)").arg(nascimento, mae));
    else if (porData)
        criterio(QStringLiteral("4"), demais, parteNome + nascimento);
    else if (porMae)
        criterio(QStringLiteral("5"), demais, parteNome + mae);
    // Both criteria use the same partial key, so it is added once for either of them.
    if (porData || porMae)
        params.insert(QStringLiteral("Chave8"), chave8);
    if (porData)
        params.insert(QStringLiteral("Data"), DataNascimento());
    if (porMae)
        params.insert(QStringLiteral("ChaveMae"),
                      ChaveTexto(8, ui->EditNomeMae->text()) + QLatin1Char('%'));
    // ROW_NUMBER counts each person's appearances by Ordem and the insert takes the first. Someone
    // found by criteria 1 and 3 is stored once, as 1; a second row would break the table's primary
    // key. With no criterion the inner select would be empty, so the statement is skipped.
    if (!criterios.isEmpty())
        db::exec(
            m_base,
            QStringLiteral("INSERT INTO TEMP_PESSOA (Criterio, %1) SELECT Criterio, %1 FROM "
                           "(SELECT C.*, ROW_NUMBER() OVER (PARTITION BY C.%2 ORDER BY C.Ordem) "
                           "AS Vez FROM (%3) C) W WHERE W.Vez = 1")
                .arg(QLatin1String(f.colunas), QLatin1String(f.chave),
                     criterios.join(QStringLiteral(" UNION ALL "))),
            params);

    m_linhas.clear();
    // Sorted by the shown criterion and not by Ordem, so a person found by card (6) is listed
    // after those of 4 and 5 although the card takes precedence over them.
    const db::RowSet lidas =
        db::select(m_base, QStringLiteral("SELECT %1 FROM TEMP_PESSOA ORDER BY Criterio, %2")
                               .arg(QLatin1String(f.lista), QLatin1String(f.ordem)));
    for (int r = 0; r < lidas.size(); ++r) {
        Linha l;
        // The values are read by position, so these indexes must follow the column order of lista
        // in both kPessoa and kExterna.
        l.criterio = lidas.value(r, 0).toInt();
        l.codigo = lidas.value(r, 1).toLongLong();
        l.nome = lidas.value(r, 2).toString();
        l.cpf = lidas.value(r, 3);
        l.nascimento = db::Dialect::toDate(lidas.value(r, 4));
        l.rg = lidas.value(r, 5).toString();
        l.consulta = lidas.value(r, 6).toString();
        (externa ? l.instituicao : l.mae) = lidas.value(r, 7).toString();
        m_linhas.append(std::move(l));
    }
}

// Fills the grid from m_linhas in the same order, decides whether a new person may be included,
// and shows the first row. It relies on m_cpfCriterio as preencheTabela left it for this search.
void TFormInclusaoPessoaBase::mostraResultado()
{
    const bool externa = m_familia == Familia::Externa;
    QTableWidget* g = ui->GridResultado;
    g->setUpdatesEnabled(false);
    g->setRowCount(int(m_linhas.size()));
    const auto celula = [g](int r, int c, const QString& t) {
        g->setItem(r, c, new QTableWidgetItem(t));
    };
    bool mesmaPessoa = false;
    // The name as its search form is kept, cut where that is cut.
    const Digitado digitado{NomeConsultaDe(ui->EditNome->text().trimmed()),
                            semAcento(ui->EditNomeMae->text()), RegistroGeral(), DataNascimento(),
                            m_cpfCriterio};
    for (int r = 0; r < int(m_linhas.size()); ++r) {
        const Linha& l = m_linhas[r];
        celula(r, 0, l.nome);
        celula(r, 1, cpfTexto(l.cpf));
        if (externa) {
            celula(r, 2,
                   l.nascimento.isValid() ? l.nascimento.toString(QStringLiteral("dd/MM/yyyy"))
                                          : QString());
            celula(r, 3, l.rg);
            celula(r, 4, l.instituicao);
        } else {
            // The limit 7 is the size of kCriterio; a number outside it gives a blank cell instead
            // of a read past the array.
            celula(r, 2, l.criterio >= 0 && l.criterio < 7 ? kCriterio[l.criterio] : QString());
        }
        // Scored for students alone; one row that reaches the limit is enough to block a new
        // registration below.
        if (m_familia == Familia::Aluno && pontuacao(l, digitado) >= kMesmaPessoa)
            mesmaPessoa = true;
    }
    g->setUpdatesEnabled(true);
    // A new list cancels a click made on the former one.
    PessoaSelecionada = false;
    bool novo = true;
    // A student searched by card is meant to exist already, so including a new one is possible
    // just without a card and with no row taken for the same person.
    if (m_familia == Familia::Aluno)
        novo = ui->EditCartao->text().trimmed().isEmpty() && !mesmaPessoa;
    ui->BotaoIncluirNovo->setEnabled(novo);
    // The include button was set above, so an empty result can still lead to a new registration.
    if (m_linhas.isEmpty()) {
        aviso(m_familia == Familia::Colaborador
                  ? QStringLiteral("A pesquisa não resultou em nenhum registro.")
                  : QStringLiteral("A pesquisa não resultou em nenhum registro! Verifique."));
        ui->EditNome->setFocus();
        ui->EditNome->selectAll();
        return;
    }
    // Moving to the first row shows it; a grid already there is shown here.
    const bool move = g->currentRow() != 0 || g->currentColumn() != 0;
    g->setCurrentCell(0, 0);
    if (!move)
        mostraAtual();
}

void TFormInclusaoPessoaBase::mostraAtual()
{
    const int r = ui->GridResultado->currentRow();
    // The grid can report a row while m_linhas is already empty, or -1 when nothing is current, so
    // both ends are tested before indexing.
    if (m_familia == Familia::Externa || r < 0 || r >= int(m_linhas.size()))
        return;
    const Linha& l = m_linhas[r];
    ui->EditBasicoNome->setText(l.nome);
    ui->EditBasicoCPF->setText(cpfTexto(l.cpf));
    ui->EditBasicoRG->setText(l.rg);
    ui->EditBasicoNascimento->setText(
        l.nascimento.isValid() ? l.nascimento.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    ui->EditBasicoMae->setText(l.mae);
    // The complementary data are read when their tab shows them.
    if (ui->PageControl->currentWidget() == ui->TabSheetComplementares)
        mostraComplementares();
}

void TFormInclusaoPessoaBase::mostraComplementares()
{
    const int r = ui->GridResultado->currentRow();
    if (m_familia == Familia::Externa || r < 0 || r >= int(m_linhas.size()))
        return;
    // What the tab lists, in its order: caption and column. A person without
    // a civil state, a schooling or a country is shown all the same.
    static const std::pair<const char*, const char*> kDados[] = {
        {"Pai", "P.NomePai"},
        {"Estado Civil", "EC.DenominacaoEstadoCivil"},
        {"Nacionalidade", "P.Nacionalidade"},
        {"Sexo", "P.Sexo"},
        {"UF Naturalidade", "P.UFNaturalidade"},
        {"País de Origem", "PO.NomePais"},
        {"Passaporte", "P.Passaporte"},
        {"Escolaridade", "ES.DenominacaoEscolaridade"},
        {"Título de Eleitor", "P.NrTituloEleitor"},
        {"Registro Profissional", "P.RegistroProfissional"},
        {"Logradouro", "P.Logradouro"},
        {"Número", "P.NrLogradouro"},
        {"Complemento", "P.ComplementoLogradouro"},
        {"Bairro", "P.Bairro"},
        {"CEP", "P.CEP"},
        {"Cidade", "P.Cidade"},
        {"UF", "P.UF"},
        {"País", "PA.NomePais"},
        {"Telefone", "P.Telefone"},
        {"Ramal", "P.Ramal"},
        {"Fax", "P.Fax"},
        {"E-Mail", "P.EMail"},
    };
    constexpr int n = int(std::size(kDados));
    QStringList colunas;
    // The select list is built from kDados, so value i of the row belongs to caption i; a new
    // entry in the table needs no other change unless its value wants special formatting or
    // another join.
    for (const auto& d : kDados)
        colunas << QLatin1String(d.second);
    const db::RowSet p = db::select(
        m_base,
        QStringLiteral("SELECT %1 FROM ADMINI.v_PESSOA P "
                       "LEFT JOIN ADMINI.ESTADOCIVIL EC ON EC.EstadoCivil = P.EstadoCivil "
                       "LEFT JOIN ADMINI.ESCOLARIDADE ES ON ES.Escolaridade = "
                       "P.Escolaridade "
                       "LEFT JOIN ADMINI.PAIS PO ON PO.CodPais = P.CodPaisOrigem "
                       "LEFT JOIN ADMINI.PAIS PA ON PA.CodPais = P.CodPais "
                       "WHERE P.CodPessoa = :Codigo")
            .arg(colunas.join(QStringLiteral(", "))),
        {{QStringLiteral("Codigo"), m_linhas[r].codigo}});
    QTableWidget* g = ui->GridComplementares;
    // Done before the test for an empty result, so that the data of the former person do not
    // remain on the tab.
    g->setRowCount(0);
    if (p.isEmpty())
        return;
    // The caption decides the formatting: renaming "Nacionalidade" or "CEP" in kDados without
    // changing it here would show the stored value as it is.
    const auto texto = [](const char* legenda, const QVariant& v) {
        const QString t = v.toString();
        if (qstrcmp(legenda, "Nacionalidade") == 0)
            return t == QLatin1String("B")   ? QStringLiteral("Brasileira")
                   : t == QLatin1String("E") ? QStringLiteral("Estrangeira")
                   : t == QLatin1String("N") ? QStringLiteral("Naturalizado")
                                             : QString();
        // The postal code is a number in the database and gets its leading zeros back: 1310100 is
        // shown as "01310100". A null one stays blank.
        if (qstrcmp(legenda, "CEP") == 0 && !v.isNull())
            return QStringLiteral("%1").arg(v.toLongLong(), 8, 10, QLatin1Char('0'));
        return t;
    };
    g->setRowCount(n);
    for (int i = 0; i < n; ++i) {
        g->setItem(i, 0, new QTableWidgetItem(QString::fromUtf8(kDados[i].first)));
        g->setItem(i, 1, new QTableWidgetItem(texto(kDados[i].first, p.value(0, i))));
    }
}

void TFormInclusaoPessoaBase::criterioMudou()
{
    // A changed criterion makes the listed rows stale.
    m_linhas.clear();
    // m_linhas is already empty here, so a current cell change caused by removing the rows finds
    // nothing to show.
    ui->GridResultado->setRowCount(0);
    // Including a new person requires a search with the criteria as they now stand;
    // mostraResultado enables the button again.
    ui->BotaoIncluirNovo->setEnabled(false);
    PessoaSelecionada = false;
    if (m_familia != Familia::Colaborador)
        ui->BotaoConfirmar->setEnabled(false);
}

// With similar people listed, the question states how many there are. With none, the collaborator
// family still asks, while the others go on without a question.
bool TFormInclusaoPessoaBase::confirmaInclusao()
{
    const int n = int(m_linhas.size());
    if (n > 0)
        return ui::msg().question(
            QStringLiteral("Confirma INCLUSÃO de PESSOA?\nNote que há %1 Pessoas SEMELHANTES.\n"
                           "Você tem que ter a CERTEZA de que NENHUMA dessas semelhantes é a que "
                           "você quer incluir,\na fim de evitar duplicidades")
                .arg(n),
            QStringLiteral("Confirmação"));
    if (m_familia == Familia::Colaborador)
        return ui::msg().question(QStringLiteral("Confirma INCLUSÃO de PESSOA?"),
                                  QStringLiteral("Confirmação"));
    return true;
}

void TFormInclusaoPessoaBase::IncluiNovo()
{
    if (!confirmaInclusao())
        return;
    // 0 tells the caller that a new person is to be registered; Fecha leaves 2, and confirming an
    // existing person leaves 1. It is set before accept, which ends the modal loop.
    ResultadoConsulta = 0;
    accept();
}

void TFormInclusaoPessoaBase::Fecha()
{
    ResultadoConsulta = 2;
    reject();
}

bool TFormInclusaoPessoaBase::confirmaExistente()
{
    // Answering no returns before the choice is consumed, so the clicked row still counts at the
    // next attempt.
    if (!ui::msg().question(QStringLiteral("Confirma pessoa existente ?"),
                            QStringLiteral("Sistema Trelmo")))
        return false;
    // Only a row clicked since the last answer counts as a choice.
    if (!PessoaSelecionada)
        return false;
    // The choice is used up by the confirmation: another one needs a new click.
    PessoaSelecionada = false;
    return true;
}

TFormInclusaoPessoa::TFormInclusaoPessoa(pessoas::IAbrePessoa* janela, const QSqlDatabase& base,
                                         QWidget* parent)
    : TFormInclusaoPessoaBase(Familia::Aluno, base, parent), m_janela(janela)
{
    setObjectName(QStringLiteral("FormInclusaoPessoa"));
}

void TFormInclusaoPessoa::Confirma()
{
    if (!confirmaExistente())
        return;
    ResultadoConsulta = 1;
    // Read before the window is called, so what those calls do cannot change which person is
    // opened.
    const qlonglong codigo = codigoAtual();
    // The window is optional. When given, its person tab is brought up and the person opened while
    // this dialog is still on screen.
    if (m_janela) {
        m_janela->MostraAbaPessoa();
        m_janela->AbrePessoa(codigo);
    }
    accept();
}

TFormInclusaoPessoaPadrao::TFormInclusaoPessoaPadrao(const QSqlDatabase& base, QWidget* parent)
    : TFormInclusaoPessoaBase(Familia::Colaborador, base, parent)
{
    setObjectName(QStringLiteral("FormInclusaoPessoaPadrao"));
}

// QDialog's accept and reject also end here, so the code is kept however the dialog is closed. It
// is the code of the current row, or 0, even when a new person was chosen or the dialog was
// cancelled; the caller has to look at the result code first.
void TFormInclusaoPessoaPadrao::done(int resultado)
{
    CodPessoaEscolhida = codigoAtual();
    TFormInclusaoPessoaBase::done(resultado);
}

void TFormInclusaoPessoaPadrao::Confirma()
{
    // Takes the current row without a question or a click, and after a search that is the first
    // row unless the user moved. With nothing listed the chosen code is 0.
    done(1);
}

void TFormInclusaoPessoaPadrao::IncluiNovo()
{
    // The result code 6 sets a new person apart from 1, an existing one, and 2, closed; this
    // family does not set ResultadoConsulta in these methods.
    if (confirmaInclusao())
        done(6);
}

void TFormInclusaoPessoaPadrao::Fecha()
{
    done(2);
}

TFormInclusaoPessoaExterna::TFormInclusaoPessoaExterna(const QSqlDatabase& base, QWidget* parent)
    : TFormInclusaoPessoaBase(Familia::Externa, base, parent)
{
    setObjectName(QStringLiteral("FormInclusaoPessoaExterna"));
}

void TFormInclusaoPessoaExterna::Confirma()
{
    if (!confirmaExistente())
        return;
    ResultadoConsulta = 1;
    // This is a CodPessoaExterna, from the external table, and not interchangeable with the person
    // codes of the other two families. It is stored before accept returns control to the caller.
    CodPessoaExternaEscolhida = codigoAtual();
    accept();
}

} // namespace pessoas
