/*
 * Lists the students enrolled in one class and lets a user change one enrolment's grade,
 * attendance and relation in a separate window. The list form narrows from program to period to
 * class, and each new choice clears what hung on the one before; choosing an open class runs
 * QueryAluno. A double click passes the enrolment's key to TForm2, which reads the row itself,
 * keeps that reading in m_lida and writes against it on OK. The window answers through AoGravar
 * after a save, or AoCancelarAposRecusa after a refused one, and both end in releLista. The class
 * key members and QueryAluno's parameters must agree for that second reading to happen.
 */
#include "ensino/formapropriaconceito.h"

#include "components/localiza/pesquisa.h"
#include "ensino/comum.h"
#include "ensino/pesquisaconceitos.h"
#include "ensino/registromatricula.h"
#include "frame/dados.h"
#include "frame/salvamento.h"
#include "frame/verificaerro.h"
#include "platform/db/clock.h"
#include "platform/db/dberror.h"
#include "platform/db/decimal.h"
#include "platform/db/holdasread.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_form2.h"
#include "ui_formapropriaconceito.h"

#include <QLocale>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace ensino {

namespace {

// The attendance box's digits for a stored attendance, as far as its five
// can show it; none for what they cannot (none recorded, another system's
// value), where the box proposes its own.
QString frequenciaNaCaixa(const QVariant& gravada)
{
    const double f = gravada.typeId() == qMetaTypeId<db::Decimal>()
                         ? gravada.value<db::Decimal>().toDouble()
                         : gravada.toDouble();
    // Five digits with two decimals end at 999.99. The extra 0.005 in the test admits what still
    // rounds down to that: 999.994 gives 99999, while 999.995 would round to a sixth digit.
    constexpr double kMaiorNaCaixa = 999.99;
    if (gravada.isNull() || !(f > 0 && f < kMaiorNaCaixa + 0.005)) // false for NaN
        return {};
    // Rounded, not truncated, since 0.29 * 100 is 28.999... in binary and would lose a hundredth.
    // 87.5 becomes 8750 and is padded to "08750", so that each digit lands in its own place of the
    // mask.
    return QStringLiteral("%1").arg(std::lround(f * 100), 5, 10, QLatin1Char('0'));
}

// The same code identifies the form, feeds the program search and binds the rights query in
// FormCreate, so the three must stay on one value.
const QString kAplicacao = QStringLiteral("pg0108");

// Compares exactly, so callers pass the text already trimmed by conceito(). An empty grade does
// not count as failing, which ComboBox2Change relies on to clear the box for relation 3.
bool conceitoReprova(const QString& conceito)
{
    return conceito == QLatin1String("D") || conceito == QLatin1String("FF");
}

// Another desk removed the enrolment after the list was read.
struct MatriculaExcluidaNaGravacao
{
};

db::FieldDef colunaConceito(const char* nome, const char* rotulo, int largura, bool visivel = true)
{
    db::FieldDef f;
    f.name = QLatin1String(nome);
    // Labels carry accents ("Situação") and are decoded as UTF-8; the field names are plain ASCII,
    // for which Latin-1 is enough.
    f.displayLabel = QString::fromUtf8(rotulo);
    f.displayWidth = largura;
    f.readOnly = true;
    f.visible = visivel;
    return f;
}

// Drops the student from the enrolment key: what remains names the class offering, which is what
// gets closed.
ChaveOferecimento oferecimento(const ChaveMatricula& c)
{
    return {{c.atividade, c.turma, c.nrSeqTurma}, c.periodo};
}

// Says so when the offering is closed.
bool turmaFechada(const QSqlDatabase& database, const ChaveMatricula& c)
{
    // TDados receives the connection by name. The argument order differs from the order of the
    // key's members, so take care when changing either.
    frame::TDados dados;
    dados.setConnectionName(database.connectionName());
    return dados.TurmaFechada(c.turma, c.periodo, c.nrSeqTurma, c.atividade);
}

} // namespace

// ---------------------------------------------------------------- TForm2

TForm2::TForm2(QSqlDatabase database, const ChaveMatricula& chave, QWidget* janela)
    : QWidget(janela, Qt::Window), ui(std::make_unique<Ui::TForm2>()), m_db(std::move(database)),
      m_lida(m_db), m_chave(chave)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("Form2"));
    // The window deletes itself when closed, so a pointer to it is good only until then.
    setAttribute(Qt::WA_DeleteOnClose);
    // QComboBox::activated fires for a user's choice and not for setCurrentIndex. That lets each
    // handler set the other box, and inicio fill both, without setting off a chain of changes.
    connect(ui->ComboBox1, &QComboBox::activated, this,
            [this] { ui::reportErrors([this] { ComboBox1Change(); }); });
    connect(ui->ComboBox2, &QComboBox::activated, this,
            [this] { ui::reportErrors([this] { ComboBox2Change(); }); });
    connect(ui->Button1, &QPushButton::clicked, this,
            [this] { ui::reportErrors([this] { Button1Click(); }); });
    connect(ui->Button2, &QPushButton::clicked, this,
            [this] { ui::reportErrors([this] { Button2Click(); }); });
    inicio();
}

TForm2::~TForm2()
{
    // The body runs while ui and m_lida still exist; the QWidget base would delete remaining
    // children only after those members are gone.
    ui::detachChildren(*this);
}

void TForm2::inicio()
{
    // The relation's code is stored as item data, so tipo() and defineTipo() work by code and not
    // by position. The box has to be filled before defineTipo is called below.
    const db::RowSet tipos = db::select(
        m_db, QStringLiteral("SELECT TipoRelacao, DenominacaoTipoRelacao FROM TIPORELACAO WHERE "
                             "TipoRelacao IN (1, 2, 3, 10) ORDER BY TipoRelacao"));
    for (int i = 0; i < tipos.size(); ++i)
        ui->ComboBox2->addItem(tipos.text(i, QStringLiteral("DenominacaoTipoRelacao")),
                               tipos.integer(i, QStringLiteral("TipoRelacao")));

    // The enrolment as read, kept until OK compares it.
    db::QueryDataSet& r = m_lida;
    // The five key columns are selected beside the three editable ones because grava names them to
    // writeAsRead on this same data set. Removing one from the SELECT would break the write.
    r.setSql(QStringLiteral(
        "SELECT P.NomePessoa, AE.NomeAtividadeEnsino, PL.AnoPeriodo, PL.OrdemPeriodo, "
        "H.Conceito, H.Frequencia, H.TipoRelacao, H.CodPessoa, H.PeriodoLetivoValidade, "
        "H.CodAtividadeEnsino, H.CodTurma, H.NrSeqTurma FROM HISTORICOMATRICULATURMAPG H "
        "JOIN ADMINI.v_PESSOA P ON P.CodPessoa = H.CodPessoa "
        "JOIN ATIVIDADEENSINO AE ON AE.CodAtividadeEnsino = H.CodAtividadeEnsino "
        "JOIN PERIODOLETIVO PL ON PL.CodPeriodoLetivo = H.PeriodoLetivoValidade "
        "WHERE H.CodPessoa = :P AND H.PeriodoLetivoValidade = :L AND "
        "H.CodAtividadeEnsino = :A AND H.CodTurma = :T AND H.NrSeqTurma = :S"));
    r.setParam(QStringLiteral("P"), m_chave.pessoa);
    r.setParam(QStringLiteral("L"), m_chave.periodo);
    r.setParam(QStringLiteral("A"), m_chave.atividade);
    r.setParam(QStringLiteral("T"), m_chave.turma);
    r.setParam(QStringLiteral("S"), m_chave.nrSeqTurma);
    r.open();
    // With no row the window stays blank; a later OK meets m_lida.isEmpty() in grava and reports
    // the enrolment as removed.
    if (r.isEmpty())
        return;
    const auto campo = [&r](const char* nome) { return r.field(QLatin1String(nome)); };
    ui->LNome->setText(campo("NomePessoa").asString());
    ui->LAtividade->setText(campo("NomeAtividadeEnsino").asString());
    ui->LTurma->setText(m_chave.turma);
    ui->LPeriodo->setText(QStringLiteral("%1/%2")
                              .arg(campo("AnoPeriodo").asInteger())
                              .arg(campo("OrdemPeriodo").asInteger()));
    const QString atual = campo("Conceito").asString().trimmed();
    ui->LConceito->setText(atual);
    // findText gives -1 for a grade the list lacks, and the first entry is shown instead.
    // conceitoNaLista repeats this same fallback, and the two must change together.
    ui->ComboBox1->setCurrentIndex(std::max(0, ui->ComboBox1->findText(atual)));
    defineTipo(int(campo("TipoRelacao").asInteger()));
    // Relation 10 takes no grade, so its box is locked here as in ComboBox2Change.
    ui->ComboBox1->setEnabled(tipo() != 10);
    // No attendance recorded yet: full attendance is proposed. A stored
    // value is shown as it stands, even above 100 (OK then refuses it), as
    // far as the box's five digits can show it; what they cannot (another
    // system's value) counts as none.
    const QString gravada = frequenciaNaCaixa(campo("Frequencia").value());
    // The digits fill the mask in order: "08750" reads as 87.50 and "10000" as 100.00. A stored 0
    // also yields no digits, so it gets the full-attendance proposal too.
    ui->MaskEdit1->setText(gravada.isEmpty() ? QStringLiteral("10000") : gravada);
}

// Falls back on the kept code when the box has no selection. An enrolment whose relation is not
// among the four loaded ones thus keeps its own code on OK, unless the user's choices change it.
int TForm2::tipo() const
{
    return ui->ComboBox2->currentIndex() < 0 ? m_tipoGuardado
                                             : ui->ComboBox2->currentData().toInt();
}

// For a code missing from the box, findData gives -1 and the selection goes blank; m_tipoGuardado
// is then the only place that still holds it.
void TForm2::defineTipo(int tipo)
{
    m_tipoGuardado = tipo;
    ui->ComboBox2->setCurrentIndex(ui->ComboBox2->findData(tipo));
}

QString TForm2::conceito() const
{
    return ui->ComboBox1->currentText().trimmed();
}

// Answers what the grade box would show for a stored grade. grava uses it to tell a grade the user
// left alone from one really chosen.
QString TForm2::conceitoNaLista(const QString& gravado) const
{
    const int i = ui->ComboBox1->findText(gravado.trimmed());
    return ui->ComboBox1->itemText(std::max(0, i)).trimmed();
}

double TForm2::frequencia() const
{
    QString digitos = QStringLiteral("0");
    const QString texto = ui->MaskEdit1->displayText();
    // Position 3 of the mask is the decimal separator and is skipped, so the result does not
    // depend on which character it is. Blanks count as zeros: "087,50" gives the digits 008750,
    // then 87.5, and an empty box gives 0.
    for (int pos : {0, 1, 2, 4, 5}) {
        const QChar c = pos < texto.size() ? texto.at(pos) : QLatin1Char(' ');
        digitos += c.isDigit() ? c : QLatin1Char('0');
    }
    return digitos.toDouble() / 100;
}

void TForm2::ComboBox1Change()
{
    const QString c = conceito();
    // The grade decides the relation: D or FF gives 3, an empty grade gives 1 and any other gives
    // 2. This replaces whatever relation was selected before.
    defineTipo(conceitoReprova(c) ? 3 : c.isEmpty() ? 1 : 2);
    // Only a notice; the choice stands. Exactly 75 does not raise it.
    if (c == QLatin1String("FF") && frequencia() > 75)
        ui::msg().information(QStringLiteral("Atenção para a freqüencia!"));
}

void TForm2::ComboBox2Change()
{
    const int t = tipo();
    m_tipoGuardado = t;
    const QString c = conceito();
    // Clears a grade that contradicts the relation just chosen: any grade under 1 or 10, D or FF
    // under 2, anything but D or FF under 3. Relation 2 with a passing grade keeps it.
    const bool limpa =
        t == 1 || t == 10 || (t == 2 && conceitoReprova(c)) || (t == 3 && !conceitoReprova(c));
    if (limpa) {
        ui->ComboBox1->setCurrentIndex(0);
        // Records that the empty grade was intended. Without it, grava could take the first entry
        // for the untouched display of a grade the list lacks, and leave the old grade stored.
        m_conceitoLimpo = true;
    }
    ui->ComboBox1->setEnabled(t != 10);
}

void TForm2::Button1Click()
{
    const int t = tipo();
    const QString c = conceito();
    // Reached easily after a change of relation, since ComboBox2Change may just have cleared the
    // grade that relations 2 and 3 require.
    if ((t == 2 || t == 3) && c.isEmpty()) {
        ui::msg().information(QStringLiteral("Conceito deve receber algum valor!"));
        return;
    }
    const double f = frequencia();
    // The box can hold up to 999.99, so the upper limit is a real check: 100.00 passes and 100.01
    // is refused, leaving the window open.
    if (f < 0 || f > 100) {
        ui::msg().show(ui::MessageKind::Warning,
                       QStringLiteral("O valor de freqüência deve estar entre 0% e 100%!"),
                       QMessageBox::Ok, QStringLiteral("Sistema Trelmo"));
        return;
    }
    // This one informs without stopping the save. An attendance of 0 is left out, as the list
    // treats it as none recorded, and exactly 75 raises nothing.
    if (f > 0 && f < 75 && c != QLatin1String("FF"))
        ui::msg().plain(
            QStringLiteral("Para frequencia menor do que 75%, o conceito não deveria ser FF?"));
    // Stored, the dialog closes over the list read again, whatever failed
    // after the commit: another OK would be refused as another desk's change.
    bool salvo = false;
    const auto mostra = [&] {
        if (AoGravar)
            AoGravar({m_chave.pessoa, c, f});
    };
    frame::SalvaComoFeito(
        [&] {
            // Set before mostra runs, so an exception from the list's refresh cannot hide that the
            // write succeeded.
            salvo = grava(t, c, f);
            if (salvo)
                mostra();
        },
        mostra, frame::kJanelaNaoAtualizada, db::engineOf(m_db));
    // After a refusal the window stays open with what was typed.
    if (salvo)
        close();
}

void TForm2::Button2Click()
{
    // m_recusado is set only when the write matched no row, meaning the list behind is out of
    // date. Cancelling then rereads it; after other errors the list is left as it is.
    if (m_recusado && AoCancelarAposRecusa)
        AoCancelarAposRecusa();
    close();
}

// Returns true only once the save has completed. Each failure caught here is shown to the user
// before false is returned, so the caller adds no message of its own.
bool TForm2::grava(int tipo, const QString& conceito, double frequencia)
{
    try {
        // The checks share the save with the write, and throwing from one of them is what keeps
        // the later steps from running.
        db::save(m_db, [&] {
            // Closed by another desk since the list was read: nothing is written.
            ExigeTurmaAberta(m_db, oferecimento(m_chave));
            // Separates a removed enrolment from a changed one: without the count, both would
            // surface as a write that affects no row. The key is bound from m_chave, not from the
            // row read.
            if (m_lida.isEmpty() ||
                db::selectValue(m_db,
                                QStringLiteral("SELECT COUNT(*) FROM HISTORICOMATRICULATURMAPG "
                                               "WHERE CodPessoa = :P AND PeriodoLetivoValidade = "
                                               ":L AND CodAtividadeEnsino = :A AND CodTurma = :T "
                                               "AND NrSeqTurma = :S"),
                                {{QStringLiteral("P"), m_chave.pessoa},
                                 {QStringLiteral("L"), m_chave.periodo},
                                 {QStringLiteral("A"), m_chave.atividade},
                                 {QStringLiteral("T"), m_chave.turma},
                                 {QStringLiteral("S"), m_chave.nrSeqTurma}})
                        .toInt() == 0)
                throw MatriculaExcluidaNaGravacao{};
            // Only what this OK changes is written, over the grade,
            // attendance and relation as the dialog read them (another
            // desk's change since refuses the write): a box left as it showed
            // the row writes nothing, so that what it could not show (an
            // attendance past two decimals) stays as stored. The list of
            // grades cannot show a grade in other letters: one left as the
            // list showed it stays too. A proposed attendance is the dialog's
            // own.
            const QVariant novo =
                conceito.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(conceito);
            // Pairs the box's grade with the function that turns a stored grade into its display.
            // If "b" is stored and the list has only "B", the box showed the first entry; leaving
            // that entry selected matches conceitoNaLista("b"), and "b" stays. Once the relation
            // has cleared the grade, the pairing is dropped and the empty value is written.
            std::optional<db::ShownText> conceitoMostrado;
            if (!m_conceitoLimpo)
                conceitoMostrado = db::ShownText{conceito, [this](const QVariant& lido) {
                                                     return conceitoNaLista(lido.toString());
                                                 }};
            // Attendance is compared through frequenciaNaCaixa, the function that filled the box.
            // A stored 87.504 shows as 08750, so an untouched box leaves it alone; a null shows as
            // nothing, so the proposed 100.00 counts as a change and is stored.
            db::writeOrHold(
                m_db, QStringLiteral("HISTORICOMATRICULATURMAPG"),
                m_lida.writeAsRead(QStringLiteral("HISTORICOMATRICULATURMAPG"),
                                   {QStringLiteral("CodPessoa"),
                                    QStringLiteral("PeriodoLetivoValidade"),
                                    QStringLiteral("CodAtividadeEnsino"),
                                    QStringLiteral("CodTurma"), QStringLiteral("NrSeqTurma")},
                                   {{QStringLiteral("TipoRelacao"), tipo},
                                    {QStringLiteral("Conceito"), novo, false, conceitoMostrado},
                                    {QStringLiteral("Frequencia"), frequencia, false,
                                     ui::shownText(ui->MaskEdit1, frequenciaNaCaixa)}}));
        });
    } catch (const TurmaFechadaNaGravacao& e) {
        AvisaTurmaFechada(m_db, e.oferecimento);
        return false;
    } catch (const MatriculaExcluidaNaGravacao&) {
        // MatriculaExcluidaNaGravacao does not derive from std::exception, so the last handler
        // would not catch it; this one has to stay.
        ui::msg().warning(QStringLiteral("A matrícula deste aluno na turma foi excluída por outro "
                                         "usuário!"));
        return false;
    } catch (const std::exception& erro) {
        // What was typed stays in the dialog, to try again.
        if (const auto* e = dynamic_cast<const db::DbError*>(&erro);
            e && e->kind() == db::DbError::Kind::NoRowAffected)
            m_recusado = true;
        frame::VerificaErro(erro);
        return false;
    }
    return true;
}

// ---------------------------------------------------- TFormApropriaConceito

TFormApropriaConceito::TFormApropriaConceito(const frame::Contexto& contexto, QWidget* parent)
    : TFormAncestral(contexto, parent), ui(std::make_unique<Ui::TFormApropriaConceito>()),
      QueryAluno(Conexao())
{
    setObjectName(QStringLiteral("FormApropriaConceito"));
    setWindowTitle(QStringLiteral("Apropriação de Conceito"));
    // The designed fields go on an inner widget, which a marginless layout stretches over the
    // form.
    auto* campos = new QWidget(this);
    ui->setupUi(campos);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(campos);
    resize(640, 460);

    // Attendance is selected twice: Freq is the formatted column on show, Frequencia the hidden
    // raw value the code reads. The LEFT JOIN keeps students whose relation has no description,
    // and CodPessoa gives students of the same name a steady order.
    QueryAluno.setSql(
        QStringLiteral("SELECT P.NomePessoa, H.Conceito, TR.DenominacaoTipoRelacao, "
                       "H.Frequencia AS Freq, H.CodPessoa, H.Frequencia, H.TipoRelacao "
                       "FROM HISTORICOMATRICULATURMAPG H "
                       "JOIN ADMINI.v_PESSOA P ON P.CodPessoa = H.CodPessoa "
                       "LEFT JOIN TIPORELACAO TR ON TR.TipoRelacao = H.TipoRelacao "
                       "WHERE H.CodAtividadeEnsino = :A AND H.PeriodoLetivoValidade = :L AND "
                       "H.CodTurma = :T AND H.NrSeqTurma = :S AND H.TipoRelacao IN (") +
        TiposRelacaoListados() + QStringLiteral(") ORDER BY P.NomePessoa, H.CodPessoa"));
    // Each definition is taken by copy because the elements of a braced list are const, and Freq
    // still needs its text handler. Hidden columns remain readable through field().
    for (db::FieldDef f :
         {colunaConceito("NomePessoa", "Nome", 40), colunaConceito("Conceito", "Conceito", 9),
          colunaConceito("DenominacaoTipoRelacao", "Situação", 20),
          colunaConceito("Freq", "Freqüência (%)", 15), colunaConceito("CodPessoa", "", 8, false),
          colunaConceito("Frequencia", "", 8, false),
          colunaConceito("TipoRelacao", "", 4, false)}) {
        if (f.name == QLatin1String("Freq")) {
            // No attendance recorded: 0 or nothing.
            f.events.onGetText = [](const db::Field& campo) {
                return campo.asFloat() == 0 ? QStringLiteral(" - ")
                                            : QLocale().toString(campo.asFloat(), 'f', 2);
            };
        }
        QueryAluno.addField(f);
    }
    auto* fonte = new ui::DataSource(&QueryAluno, this);
    fonte->setObjectName(QStringLiteral("DataSourceAluno"));
    fonte->setAutoEdit(false);
    ui->DBGrid1->setDataSource(fonte);

    const QSqlDatabase base = Conexao();
    LocalizaPrograma = PesquisaProgramaConceitos(base, this, usuario().EscopoTotal, kAplicacao);
    // Offers the periods that share the SiglaPeriodo of the program's own period, up to a given
    // year, highest code first. CodOrgao and Ano have no value yet: ComboPeriodoButtonClick sets
    // them before each search.
    LocalizaPeriodo = localiza::CriaPesquisa(
        base, this, "LocalizaPeriodo", "Selecione Período Letivo",
        {QStringLiteral("SELECT PL.CodPeriodoLetivo, ") + ColunaPeriodoLetivo() +
             QStringLiteral(" AS PeriodoLetivo, TP.DenominacaoTipoPeriodo"),
         QStringLiteral("FROM PERIODOLETIVO PL LEFT JOIN TIPOPERIODO TP ON TP.CodTipoPeriodo = "
                        "PL.CodTipoPeriodo"),
         QStringLiteral("WHERE PL.SiglaPeriodo IN (SELECT P2.SiglaPeriodo FROM PROGRAMAPG PP "
                        "JOIN PERIODOLETIVO P2 ON P2.CodPeriodoLetivo = PP.PeriodoLetivoPrograma "
                        "WHERE PP.CodOrgao = :CodOrgao) AND PL.AnoPeriodo <= :Ano"),
         QStringLiteral("ORDER BY PL.CodPeriodoLetivo DESC")},
        {CampoPeriodoLetivo(),
         localiza::Campo("DenominacaoTipoPeriodo", "Tipo")
             .tipo("VARCHAR(81)")
             .largura(120)
             .sql("TP.DenominacaoTipoPeriodo")
             .visivel(),
         localiza::Campo("CodPeriodoLetivo")
             .tipo("INTEGER")
             .largura(10)
             .sql("PL.CodPeriodoLetivo")});
    LocalizaTurma = PesquisaTurmaConceitos(base, this, QString(), false);

    ui::onClick(ui->ComboEdit1Botao, this, &TFormApropriaConceito::ComboEdit1ButtonClick);
    ui::onClick(ui->ComboPeriodoBotao, this, &TFormApropriaConceito::ComboPeriodoButtonClick);
    ui::onClick(ui->ComboAtividadeBotao, this, &TFormApropriaConceito::ComboAtividadeButtonClick);
    connect(ui->DBGrid1, &QAbstractItemView::doubleClicked, this,
            [this] { ui::reportErrors([this] { DBGrid1DblClick(); }); });
    connect(ui->BVisualizar, &QPushButton::clicked, this,
            [this] { ui::reportErrors([this] { relatorio(false); }); });
    connect(ui->BImprimir, &QPushButton::clicked, this,
            [this] { ui::reportErrors([this] { relatorio(true); }); });
    SetIDENTIFICACAO(kAplicacao);
    // Called last, as it uses the query, its fields and the widgets built above. Inside this
    // constructor the call reaches this class's version, not that of a further derived class.
    FormCreate();
}

TFormApropriaConceito::~TFormApropriaConceito() = default;

void TFormApropriaConceito::FormCreate()
{
    SetDataSetAtivo(&QueryAluno);
    TFormAncestral::FormCreate();
    // The list starts closed: the toolbar is switched off here.
    AlteraEstadoForm(EstadoForm::Navegando);
    if (usuario().EscopoTotal)
        return;
    // A restricted user starts on the first program the rights give.
    const db::RowSet r = db::select(
        Conexao(), SqlProgramasConceitos(false).join(QLatin1Char(' ')) + QStringLiteral(" LIMIT 1"),
        {{QStringLiteral("Aplicacao"), kAplicacao}});
    // Without any program from the rights, the box stays empty and the period button asks for one.
    if (r.isEmpty())
        return;
    // The text and m_orgao must be set together: the period button tests the text but searches
    // with the code.
    ui->ComboEdit1->setText(r.text(0, QStringLiteral("NomeOrgao")));
    m_orgao = r.integer(0, QStringLiteral("CodOrgao"));
}

void TFormApropriaConceito::FormActivate()
{
    TFormAncestral::FormActivate();
    // Follows the base's activation, so the data set and the state set here are the ones that
    // remain.
    SetDataSetAtivo(&QueryAluno);
    AlteraEstadoForm(EstadoForm::Navegando);
}

void TFormApropriaConceito::AlteraEstadoForm(EstadoForm estado)
{
    // Runs before the buttons are emptied, so that whatever the base switches on for the state is
    // overridden.
    TFormAncestral::AlteraEstadoForm(estado);
    // The list is written only through the grade dialog.
    Estado_dos_Botoes({});
}

// Returns the form to "no class chosen" but keeps program and period. An m_atividade of 0 is the
// mark for this, tested by ComboAtividadeButtonClick and releLista.
void TFormApropriaConceito::limpaTurma()
{
    QueryAluno.close();
    ui->ComboAtividade->clear();
    ui->EditTurma->clear();
    m_atividade = 0;
    m_turma.clear();
    m_nrSeqTurma = 0;
    // The casts give the braced list a single element type; with mixed widget types the loop would
    // not compile.
    for (QWidget* w : {static_cast<QWidget*>(ui->BVisualizar), static_cast<QWidget*>(ui->BImprimir),
                       static_cast<QWidget*>(ui->RadioGroupFrequencia),
                       static_cast<QWidget*>(ui->RadioGroupProfessor)})
        w->setEnabled(false);
}

void TFormApropriaConceito::ComboEdit1ButtonClick()
{
    LocalizaPrograma->Escolhe([this](db::DataSet& q) {
        // The class is cleared along with the period, since both depended on the previous program.
        // The class button stays off until a period is chosen.
        limpaTurma();
        ui->ComboPeriodo->clear();
        m_periodo = 0;
        ui->ComboAtividadeBotao->setEnabled(false);
        m_orgao = q.field(QStringLiteral("CodOrgao")).asInteger();
        ui->ComboEdit1->setText(q.field(QStringLiteral("NomeOrgao")).asString());
    });
}

void TFormApropriaConceito::ComboPeriodoButtonClick()
{
    if (ui->ComboEdit1->text().trimmed().isEmpty()) {
        ui::msg().plain(QStringLiteral("Selecione um programa!"));
        return;
    }
    // The year is taken from Clock::nowOn over the form's connection, and keeps periods of later
    // years out of the list.
    localiza::ParametrosPesquisa(
        *LocalizaPeriodo, {{QStringLiteral("CodOrgao"), m_orgao},
                           {QStringLiteral("Ano"), db::Clock::nowOn(Conexao()).date().year()}});
    LocalizaPeriodo->Escolhe([this](db::DataSet& q) {
        // A class belongs to its period, so it is dropped before the new period is stored;
        // limpaTurma does not touch m_periodo.
        limpaTurma();
        ui->ComboPeriodo->setText(q.field(QStringLiteral("PeriodoLetivo")).asString() +
                                  QStringLiteral(" - ") +
                                  q.field(QStringLiteral("DenominacaoTipoPeriodo")).asString());
        m_periodo = q.field(QStringLiteral("CodPeriodoLetivo")).asInteger();
    });
    // Judged by the text after the search, so a period already chosen keeps the button on even if
    // nothing new was picked.
    ui->ComboAtividadeBotao->setEnabled(!ui->ComboPeriodo->text().isEmpty());
}

void TFormApropriaConceito::ComboAtividadeButtonClick()
{
    if (ui->ComboPeriodo->text().trimmed().isEmpty()) {
        ui::msg().plain(QStringLiteral("Necessário preencher Período Letivo antes!"));
        return;
    }
    localiza::ParametrosPesquisa(*LocalizaTurma, {{QStringLiteral("CodOrgao"), m_orgao},
                                                  {QStringLiteral("Periodo"), m_periodo}});
    LocalizaTurma->Escolhe([this](db::DataSet& q) {
        // Must come before the assignments, as it zeroes the very members they fill and switches
        // off the controls enabled at the end.
        limpaTurma();
        ui->ComboAtividade->setText(q.field(QStringLiteral("NomeAtividadeEnsino")).asString());
        m_atividade = q.field(QStringLiteral("CodAtividadeEnsino")).asInteger();
        m_turma = q.field(QStringLiteral("CodTurma")).asString();
        m_nrSeqTurma = q.field(QStringLiteral("NrSeqTurma")).asInteger();
        ui->EditTurma->setText(m_turma);
        for (QWidget* w :
             {static_cast<QWidget*>(ui->BVisualizar), static_cast<QWidget*>(ui->BImprimir),
              static_cast<QWidget*>(ui->RadioGroupFrequencia),
              static_cast<QWidget*>(ui->RadioGroupProfessor)})
            w->setEnabled(true);
    });
    // Zero means no class has been chosen. For a closed class the student list is not opened,
    // though the report controls enabled above stay on. The student in the key is 0 because
    // turmaFechada does not read it.
    if (m_atividade == 0 ||
        turmaFechada(Conexao(), {0, m_periodo, m_atividade, m_turma, m_nrSeqTurma}))
        return;
    // These four values stay in the query after it closes, and releLista later compares A and T
    // with the chosen class.
    QueryAluno.setParam(QStringLiteral("A"), m_atividade);
    QueryAluno.setParam(QStringLiteral("L"), m_periodo);
    QueryAluno.setParam(QStringLiteral("T"), m_turma);
    QueryAluno.setParam(QStringLiteral("S"), m_nrSeqTurma);
    QueryAluno.open();
    if (QueryAluno.isEmpty()) {
        ui::msg().information(QStringLiteral("Turma sem alunos matriculados!"));
        return;
    }
    m_conceito = QueryAluno.field(QStringLiteral("Conceito")).asString();
    m_pessoa = QueryAluno.field(kCodPessoa).asInteger();
    m_frequencia = QueryAluno.field(QStringLiteral("Frequencia")).value();
}

// Opens the grade window without blocking and returns it, or null when there is no row to edit.
TForm2* TFormApropriaConceito::DBGrid1DblClick()
{
    if (!QueryAluno.isActive() || QueryAluno.isEmpty())
        return nullptr;
    m_pessoa = QueryAluno.field(kCodPessoa).asInteger();
    m_conceito = QueryAluno.field(QStringLiteral("Conceito")).asString();
    m_frequencia = QueryAluno.field(QStringLiteral("Frequencia")).value();
    // The form is the window's parent, so the window cannot outlive the object its callbacks
    // capture. Only the key is passed; the values are read afresh by TForm2.
    auto* dialogo =
        new TForm2(Conexao(), {m_pessoa, m_periodo, m_atividade, m_turma, m_nrSeqTurma}, this);
    dialogo->AoGravar = [this](const ConceitoGravado& g) { foi(g); };
    dialogo->AoCancelarAposRecusa = [this] { releLista(); };
    dialogo->show();
    return dialogo;
}

void TFormApropriaConceito::foi(const ConceitoGravado& gravado)
{
    // The student comes from the window's result and not from the grid, where the selection may
    // have moved while the window was open.
    m_pessoa = gravado.pessoa;
    m_conceito = gravado.conceito;
    m_frequencia = gravado.frequencia;
    releLista();
}

void TFormApropriaConceito::releLista()
{
    // A and T show whether the query was last set up for the class now chosen. Choosing a closed
    // class returns before they are set, so when they still name another class the list stays
    // shut.
    if (!QueryAluno.isActive()) {
        // Left closed by a reading that failed (its connection lost) while
        // the class is still chosen: read again, on the student saved.
        if (m_atividade == 0 || QueryAluno.param(QStringLiteral("A")).toLongLong() != m_atividade ||
            QueryAluno.param(QStringLiteral("T")).toString() != m_turma)
            return;
        QueryAluno.open();
        QueryAluno.locate(kCodPessoa, m_pessoa);
        return;
    }
    // The row is remembered by student code and not by position, because reordering can move it.
    const qlonglong atual = QueryAluno.field(kCodPessoa).asInteger();
    ReordenaDataSet(&QueryAluno);
    QueryAluno.locate(kCodPessoa, atual);
}

// Serves both preview and printing, with imprime as the only difference. It does not check for a
// class itself: its two buttons are enabled only once one is chosen.
void TFormApropriaConceito::relatorio(bool imprime)
{
    ConfigConceitos c;
    c.orgao = m_orgao;
    c.periodo = m_periodo;
    c.atividade = m_atividade;
    c.turma = m_turma;
    c.nrSeqTurma = m_nrSeqTurma;
    c.ordemSigla = false;
    c.situacao = true;
    c.frequencia = ui->RbFrequenciaSim->isChecked();
    c.professores = ui->RbProfessorSim->isChecked();
    ExecutaConceitos(Conexao(), c, imprime, m_pedidos);
}

bool TFormApropriaConceito::FormCloseQuery()
{
    // m_pedidos, which relatorio hands to each report, is asked first; if it refuses, the form
    // stays open and the base's own closing check does not run.
    if (m_pedidos.RecusaFechar())
        return false;
    return TFormAncestral::FormCloseQuery();
}

} // namespace ensino
