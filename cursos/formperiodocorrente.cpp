/*
 * Lets the user pick a course or a program, shows the academic period stored for it and writes
 * another one in its place. The base window holds the flow: the picker's choice goes to
 * escolheu(), the period chooser puts a code and its text in hand through DefinePeriodo(), and the
 * button calls gravaPeriodo(). The two derived windows supply the SQL and the table. They share
 * the row kept in m_lida: it is read before a save, since the write is checked against it, and
 * read again after one, so that the next save compares with what is now stored.
 */
#include "cursos/formperiodocorrente.h"

#include "components/localiza/localizabd.h"
#include "cursos/formselecaocurso.h"
#include "frame/salvamento.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/holdasread.h"
#include "platform/db/querydataset.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/db/updatesql.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messages.h"
#include "ui_formperiodocorrente.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace cursos {

using localiza::Campo;

namespace {

// The hidden columns are part of the contract: EditPeriodoButtonClick() takes the code, year and
// order from the chosen row, so they stay in the SELECT although the user sees just the period and
// its type.
localiza::DefinicaoLocaliza definicaoPeriodoCorrente()
{
    // One expression serves both the SELECT and the search column, so what is searched is what is
    // listed. Year 2025 and order 1 give "2025/1"; two parts of up to 4 characters and the slash
    // make the 9 of VARCHAR(9).
    const char* periodo = "CAST(PL.AnoPeriodo AS VARCHAR(4)) || '/' || "
                          "CAST(PL.OrdemPeriodo AS VARCHAR(4))";
    localiza::DefinicaoLocaliza d;
    d.TxtTitulo = QStringLiteral("Selecione o Período Letivo");
    // The inner join leaves out a period whose type has no row in TIPOPERIODO. The newest year
    // comes first and, within it, the highest order.
    d.SQL = {QStringLiteral("SELECT %1 AS PeriodoLetivo, PL.SiglaPeriodo, PL.CodPeriodoLetivo, "
                            "TP.DenominacaoTipoPeriodo, PL.AnoPeriodo, PL.OrdemPeriodo")
                 .arg(QLatin1String(periodo)),
             QStringLiteral("FROM PERIODOLETIVO PL JOIN TIPOPERIODO TP ON "
                            "(PL.CodTipoPeriodo = TP.CodTipoPeriodo)"),
             QStringLiteral("ORDER BY PL.AnoPeriodo DESC, PL.OrdemPeriodo DESC")};
    d.Opcoes = localiza::OpcoesPadrao() | localiza::olCarregarAoAbrir;
    d.TamInicialJanela = QSize(458, 377);
    d.CamposDeConsulta = {
        Campo("PeriodoLetivo")
            .tipo("VARCHAR(9)")
            .largura(100)
            .sql(periodo)
            .visivel()
            .consulta()
            .atual(),
        Campo("SiglaPeriodo").tipo("VARCHAR(1)").largura(10).sql("PL.SiglaPeriodo"),
        Campo("CodPeriodoLetivo").tipo("INTEGER").largura(10).sql("PL.CodPeriodoLetivo"),
        Campo("DenominacaoTipoPeriodo", "Tipo Periodo")
            .tipo("VARCHAR(81)")
            .largura(150)
            .sql("TP.DenominacaoTipoPeriodo")
            .visivel()
            .consulta(),
        Campo("AnoPeriodo").tipo("INTEGER").largura(10).sql("PL.AnoPeriodo"),
        Campo("OrdemPeriodo").tipo("INTEGER").largura(10).sql("PL.OrdemPeriodo"),
    };
    return d;
}

} // namespace

TFormPeriodoControle::TFormPeriodoControle(const frame::Contexto& contexto,
                                           const QString& rotuloCurso, const QString& botao,
                                           QWidget* parent)
    : QWidget(parent), m_contexto(contexto)
{
    // The Ui object can be a local because setupUi() makes the widgets children of this window,
    // which owns them from then on. The pointers still needed are copied to members below.
    Ui::TFormPeriodoControle ui;
    ui.setupUi(this);
    // The window deletes itself on closing, so it has to be created with new and not on the stack.
    setAttribute(Qt::WA_DeleteOnClose);
    ui.LabelCurso->setText(rotuloCurso);
    ui.BitBtn1->setText(botao);
    EditCurso = ui.EditCurso;
    EditPeriodo = ui.EditPeriodo;
    m_botaoCurso = ui.EditCursoBotao;
    m_botaoPeriodo = ui.EditPeriodoBotao;
    m_bitBtn1 = ui.BitBtn1;
    // The chooser has both this window as parent and a unique_ptr. That is no double delete:
    // members are destroyed before the QWidget base deletes its children, and the chooser leaves
    // the parent's list as it goes.
    m_localizaPeriodo =
        std::make_unique<localiza::TLocalizaBDDialog>(Conexao(), definicaoPeriodoCorrente(), this);
    m_localizaPeriodo->setObjectName(QStringLiteral("LocalizaPeriodoLetivo"));
    connect(m_botaoCurso, &QToolButton::clicked, this,
            ui::reporting([this] { EditCursoButtonClick(); }));
    connect(m_botaoPeriodo, &QToolButton::clicked, this,
            ui::reporting([this] { EditPeriodoButtonClick(); }));
    connect(m_bitBtn1, &QPushButton::clicked, this, ui::reporting([this] { BitBtn1Click(); }));
}

// Defined here and not in the header because the unique_ptr members need the full types of the
// chooser and the dataset, which the header just declares.
TFormPeriodoControle::~TFormPeriodoControle() = default;

// The type goes in last, so a percent sign followed by a digit in its text is not taken for a
// placeholder. Trimming drops the padding of the stored name: 2025, 1 and "1º Semestre  " give
// "2025/1 1º Semestre".
QString TFormPeriodoControle::textoPeriodo(qlonglong ano, qlonglong ordem, const QString& tipo)
{
    return QStringLiteral("%1/%2 %3").arg(ano).arg(ordem).arg(tipo.trimmed());
}

// Sets code and text together. A code of 0 means no period, and gravaPeriodo() then writes
// nothing.
void TFormPeriodoControle::DefinePeriodo(qlonglong codigo, const QString& texto)
{
    CodPeriodoLetivo = codigo;
    EditPeriodo->setText(texto);
}

// The choice counts when the dialog ends with 1 and its Selecionou is also 1. The period display
// is refreshed in either case, after escolheu() has put the new codes in hand.
void TFormPeriodoControle::EditCursoButtonClick()
{
    TFormSelecaoCurso selecao(m_contexto, this, escopoSelecao(), 0);
    selecao.CondicaoAplicacao = {aplicacao()};
    if (ui::DialogRunner::instance().run(selecao) == 1 && selecao.Selecionou == 1)
        escolheu(selecao.CodCurso, selecao.NomeCurso);
    atualizaPeriodo();
}

// Puts the chosen period in hand and shows it; the database is not touched until the button is
// pressed.
void TFormPeriodoControle::EditPeriodoButtonClick()
{
    localiza::TLocalizaBDDialog& dlg = *m_localizaPeriodo;
    dlg.Escolhe([&](db::DataSet& q) {
        DefinePeriodo(q.field(QStringLiteral("CodPeriodoLetivo")).asInteger(),
                      textoPeriodo(q.field(QStringLiteral("AnoPeriodo")).asInteger(),
                                   q.field(QStringLiteral("OrdemPeriodo")).asInteger(),
                                   q.field(QStringLiteral("DenominacaoTipoPeriodo")).asString()));
    });
}

void TFormPeriodoControle::BitBtn1Click()
{
    // Only a change that was written is announced; one stored whose row
    // could not be read again is told as saved by the rule, and the row is
    // read where the connection is back, for the next change to compare.
    bool gravou = false;
    // gravou is assigned when gravaPeriodo() returns, so it stays false if that call throws, even
    // from the read that follows the write, and the message below is not shown.
    frame::SalvaComoFeito([&] { gravou = gravaPeriodo(); }, [this] { releLinha(); },
                          frame::kJanelaNaoAtualizada, db::engineOf(Conexao()));
    if (gravou)
        ui::MessageService::instance().information(QStringLiteral("Período Letivo Autalizado - ") +
                                                   EditPeriodo->text());
}

// The dataset is created at the first read and reused, so the reference returned is to m_lida
// itself: the next call replaces the row behind it. It is closed before the SQL and its parameters
// change.
db::QueryDataSet& TFormPeriodoControle::leLinha(const QString& sql, const QVariantMap& params)
{
    if (!m_lida)
        m_lida = std::make_unique<db::QueryDataSet>(Conexao());
    db::QueryDataSet& q = *m_lida;
    q.close();
    q.setSql(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    return q;
}

// Runs the last SQL again with the parameters it had, so it finds the same key even if the codes
// in hand have changed. Before the first read it does nothing.
void TFormPeriodoControle::releLinha()
{
    if (m_lida)
        m_lida->reopen();
}

// False in three cases: nothing read yet, the dataset closed, or a read that found no row.
bool TFormPeriodoControle::linhaLida() const
{
    return m_lida && m_lida->isActive() && !m_lida->isEmpty();
}

// Callers test linhaLida() first, as m_lida is used here without a check. The columns of chave and
// coluna are in the SELECT of both derived windows and must stay there, because the write is built
// from the row read.
void TFormPeriodoControle::gravaComoLida(const QString& tabela, const QStringList& chave,
                                         const QString& coluna)
{
    // The period chosen is written even when it is the one read: the row
    // must still hold what the window showed.
    const db::RowWrite w = m_lida->writeAsRead(tabela, chave, {{coluna, CodPeriodoLetivo, true}});
    db::writeOrHold(Conexao(), tabela, w);
}

TFormPeriodoCorrente::TFormPeriodoCorrente(const frame::Contexto& contexto, QWidget* parent)
    : TFormPeriodoControle(contexto, QStringLiteral("Curso:"),
                           QStringLiteral("Altera Período Letivo Corrente para o Curso"), parent)
{
    setObjectName(QStringLiteral("FormPeriodoCorrente"));
    setWindowTitle(QStringLiteral("Atualização de Período Letivo Corrente"));
    EditPeriodo->clear();
}

void TFormPeriodoCorrente::escolheu(qlonglong codigo, const QString& nome)
{
    // The program comes first because CarregaPeriodoCorrente() filters by course and program. A
    // null value converts to 0, which gravaPeriodo() refuses.
    CodPrograma = db::selectValue(Conexao(),
                                  QStringLiteral("SELECT CodPrograma FROM CURSOPG WHERE "
                                                 "CodCurso = :Curso"),
                                  {{QStringLiteral("Curso"), codigo}})
                      .toLongLong();
    CarregaPeriodoCorrente(codigo);
    EditCurso->setText(nome);
}

// Expects CodPrograma to be set already. The LEFT JOIN returns the control row even when it has no
// period, so a later save updates that row instead of inserting a second one.
void TFormPeriodoCorrente::CarregaPeriodoCorrente(qlonglong codigo)
{
    CodCurso = codigo;
    db::QueryDataSet& q = leLinha(
        QStringLiteral("SELECT CP.CodCurso, CP.CodPrograma, CP.CodPeriodoLetivo, PL.AnoPeriodo, "
                       "PL.OrdemPeriodo FROM CONTROLETRELMOSIS CP LEFT JOIN PERIODOLETIVO PL ON "
                       "CP.CodPeriodoLetivo = PL.CodPeriodoLetivo WHERE CP.CodCurso = :Curso AND "
                       "CP.CodPrograma = :Programa"),
        {{QStringLiteral("Curso"), CodCurso}, {QStringLiteral("Programa"), CodPrograma}});
    // No row, and a row whose period is null or not found, are both shown as no period: the code
    // in hand becomes 0 until the user chooses one.
    if (q.isEmpty() || q.field(QStringLiteral("AnoPeriodo")).isNull()) {
        DefinePeriodo(0, QString());
        return;
    }
    // The text here is just "2025/1"; after a choice in the picker, atualizaPeriodo() replaces it
    // with the longer form that includes the period type.
    DefinePeriodo(q.field(QStringLiteral("CodPeriodoLetivo")).asInteger(),
                  QStringLiteral("%1/%2")
                      .arg(q.field(QStringLiteral("AnoPeriodo")).asInteger())
                      .arg(q.field(QStringLiteral("OrdemPeriodo")).asInteger()));
}

// Reads with a select of its own, so the row in m_lida, which the save is checked against, stays
// as it was read.
void TFormPeriodoCorrente::atualizaPeriodo()
{
    const db::RowSet rs = db::select(
        Conexao(),
        QStringLiteral("SELECT PL.AnoPeriodo, PL.OrdemPeriodo, TP.DenominacaoTipoPeriodo "
                       "FROM CONTROLETRELMOSIS CTPG, PERIODOLETIVO PL, TIPOPERIODO TP "
                       "WHERE PL.CodTipoPeriodo = TP.CodTipoPeriodo AND CTPG.CodCurso = :Curso "
                       "AND CTPG.CodPrograma = :Programa AND CTPG.CodPeriodoLetivo = "
                       "PL.CodPeriodoLetivo ORDER BY PL.CodPeriodoLetivo DESC"),
        {{QStringLiteral("Curso"), CodCurso}, {QStringLiteral("Programa"), CodPrograma}});
    EditPeriodo->setText(rs.isEmpty()
                             ? QStringLiteral(" ")
                             : textoPeriodo(rs.integer(0, QStringLiteral("AnoPeriodo")),
                                            rs.integer(0, QStringLiteral("OrdemPeriodo")),
                                            rs.text(0, QStringLiteral("DenominacaoTipoPeriodo"))));
}

bool TFormPeriodoCorrente::gravaPeriodo()
{
    // With any of the three codes missing there is no complete row to write, and the button shows
    // no message.
    if (CodCurso == 0 || CodPrograma == 0 || CodPeriodoLetivo == 0)
        return false;
    const QSqlDatabase base = Conexao();
    // The row as read: another desk's period set since is refused, not
    // written over; one another desk added since meets this insert's key.
    db::save(base, [&] {
        if (linhaLida()) {
            gravaComoLida(QStringLiteral("CONTROLETRELMOSIS"),
                          {QStringLiteral("CodCurso"), QStringLiteral("CodPrograma")},
                          QStringLiteral("CodPeriodoLetivo"));
            // Leaves the lambda, not the method: the row is still read again and true returned.
            return;
        }
        db::exec(base,
                 QStringLiteral("INSERT INTO CONTROLETRELMOSIS (CodCurso, CodPrograma, "
                                "CodPeriodoLetivo) VALUES (:Curso, :Programa, :Periodo)"),
                 {{QStringLiteral("Curso"), CodCurso},
                  {QStringLiteral("Programa"), CodPrograma},
                  {QStringLiteral("Periodo"), CodPeriodoLetivo}});
    });
    // After an insert this read finds the new row, so a second save takes the update path.
    releLinha();
    return true;
}

TFormPeriodoPrograma::TFormPeriodoPrograma(const frame::Contexto& contexto, QWidget* parent)
    : TFormPeriodoControle(contexto, QStringLiteral("Programa:"),
                           QStringLiteral("Altera Período Letivo do Programa"), parent)
{
    setObjectName(QStringLiteral("FormPeriodoPrograma"));
    setWindowTitle(QStringLiteral("Atualização de Período Letivo do Programa"));
    EditPeriodo->clear();
}

// The name is not needed: CarregaPeriodoCorrente() reads it from ORGAO with the program's code.
void TFormPeriodoPrograma::escolheu(qlonglong codigo, const QString& /*nome*/)
{
    CarregaPeriodoCorrente(codigo);
}

// CodCurso holds the code of the unit here, not of a course. A unit without a program leaves
// CodPrograma at 0 and the name empty, and gravaPeriodo() then writes nothing.
void TFormPeriodoPrograma::CarregaPeriodoCorrente(qlonglong codigo)
{
    CodCurso = codigo;
    const db::RowSet rs =
        db::select(Conexao(),
                   QStringLiteral("SELECT O.NomeOrgao, PPG.CodPrograma FROM ADMINI.ORGAO O, "
                                  "PROGRAMAPG PPG WHERE O.CodOrgao = :Orgao AND O.CodOrgao = "
                                  "PPG.CodOrgao"),
                   {{QStringLiteral("Orgao"), codigo}});
    CodPrograma = rs.isEmpty() ? 0 : rs.integer(0, QStringLiteral("CodPrograma"));
    EditCurso->setText(rs.isEmpty() ? QString() : rs.text(0, QStringLiteral("NomeOrgao")));
    atualizaPeriodo();
}

// This is also the read that fills m_lida, and it resets the period in hand to the stored one. A
// period chosen but not saved is therefore dropped when the program picker closes, even without a
// choice.
void TFormPeriodoPrograma::atualizaPeriodo()
{
    db::QueryDataSet& q = leLinha(
        QStringLiteral("SELECT PPG.CodPrograma, PPG.PeriodoLetivoPrograma, PL.AnoPeriodo, "
                       "PL.OrdemPeriodo, PL.CodPeriodoLetivo, TP.DenominacaoTipoPeriodo FROM "
                       "PROGRAMAPG PPG LEFT JOIN PERIODOLETIVO PL ON PPG.PeriodoLetivoPrograma = "
                       "PL.CodPeriodoLetivo LEFT JOIN TIPOPERIODO TP ON PL.CodTipoPeriodo = "
                       "TP.CodTipoPeriodo WHERE PPG.CodPrograma = :Programa"),
        {{QStringLiteral("Programa"), CodPrograma}});
    // The code tested comes from PERIODOLETIVO, so a program pointing to a period that does not
    // exist counts as having none. The LEFT JOINs still return the program's row, which the save
    // needs.
    if (q.isEmpty() || q.field(QStringLiteral("CodPeriodoLetivo")).isNull())
        DefinePeriodo(0, QStringLiteral(" "));
    else
        DefinePeriodo(q.field(QStringLiteral("CodPeriodoLetivo")).asInteger(),
                      textoPeriodo(q.field(QStringLiteral("AnoPeriodo")).asInteger(),
                                   q.field(QStringLiteral("OrdemPeriodo")).asInteger(),
                                   q.field(QStringLiteral("DenominacaoTipoPeriodo")).asString()));
}

bool TFormPeriodoPrograma::gravaPeriodo()
{
    // A program without a period keeps it: 0 is never written.
    if (CodPrograma == 0 || CodPeriodoLetivo == 0)
        return false;
    // The program's period as read: one another desk set since is refused,
    // not written over.
    db::save(Conexao(), [&] {
        // There is no insert path as in the course window: the period is a column of the program's
        // own row. If that row was not found, the save ends with the error for a row changed by
        // another user.
        if (!linhaLida())
            throw db::rowChangedByAnotherUser(db::UpdateKind::Modify, 0,
                                              QStringLiteral("PROGRAMAPG"));
        gravaComoLida(QStringLiteral("PROGRAMAPG"), {QStringLiteral("CodPrograma")},
                      QStringLiteral("PeriodoLetivoPrograma"));
    });
    releLinha();
    return true;
}

} // namespace cursos
