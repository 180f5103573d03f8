/*
 * Handles the entry of a course's evaluations: it picks the unit and the years, switches between
 * the years panel and the dates panel, and checks the entry before a save. The unit of the current
 * QueryHistoricoCurso row decides the panel, years for kOrgaoPorAno and dates for the others. The
 * pickers write into that row only while it is being edited. The year boxes are not bound to it,
 * so the code here fills them. The start year comes before the end year, whose list begins at it.
 */
#include "cursos/avaliacaocurso.h"

#include "components/localiza/localizabd.h"
#include "components/localiza/pesquisa.h"
#include "cursos/dadoscurso.h"
#include "cursos/emedicao.h"
#include "cursos/texto.h"
#include "platform/db/querydataset.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messages.h"

#include <QDate>
#include <QLineEdit>
#include <QToolButton>

namespace cursos {

namespace {

using ui::msg;

// The unit whose evaluations are entered by years.
constexpr qlonglong kOrgaoPorAno = 727;

// Gives an invalid date for an empty box, an incomplete one or a day that does not exist, such as
// 31/02/2005. Consiste relies on this to treat all of them as not filled in.
QDate data(const QLineEdit* edit)
{
    return QDate::fromString(edit->text(), QStringLiteral("dd/MM/yyyy"));
}

} // namespace

// Both year buttons share LocalizaAno; each binds its own first year before opening it.
TAvaliacaoCurso::TAvaliacaoCurso(TDadosCurso& dados, const Controles& controles, QWidget* janela)
    : QObject(janela), m_dados(dados), m_controles(controles)
{
    using localiza::Campo;
    const QSqlDatabase base = m_dados.database();
    LocalizaOrgao = localiza::CriaPesquisa(
        base, janela, "LocalizaOrgao", "Selecione o Órgão",
        {QStringLiteral("SELECT NomeOrgao, SiglaOrgao, CodOrgao, NomeConsulta"),
         QStringLiteral("FROM ADMINI.ORGAO"), QStringLiteral("ORDER BY SiglaOrgao")},
        {Campo("SiglaOrgao", "Sigla").tipo("VARCHAR(8)").largura(80).visivel().consulta(),
         Campo("NomeOrgao", "Nome").tipo("VARCHAR(72)").largura(400).visivel(),
         localiza::CampoNomeConsulta("Nome", "NomeConsulta").largura(300),
         Campo("CodOrgao").tipo("INTEGER").largura(10)});
    // The first year offered is bound (AnoMinimo).
    LocalizaAno = localiza::CriaPesquisa(
        base, janela, "LocalizaAno", "Selecione o Ano",
        {QStringLiteral("SELECT DISTINCT AnoPeriodo FROM PERIODOLETIVO"),
         QStringLiteral("WHERE AnoPeriodo >= :AnoMinimo"),
         QStringLiteral("ORDER BY AnoPeriodo DESC")},
        {Campo("AnoPeriodo", "Ano").tipo("INTEGER").largura(80).visivel().consulta()});

    // The table pairs each button with its handler, so that every click runs under the same
    // ui::reportErrors wrapper. The handler is captured by value because the table is gone once
    // the constructor returns.
    const struct
    {
        QToolButton* botao;
        void (TAvaliacaoCurso::*clique)();
    } botoes[] = {{m_controles.botaoOrgao, &TAvaliacaoCurso::botaoOrgao},
                  {m_controles.botaoAnoInicio, &TAvaliacaoCurso::botaoAnoInicio},
                  {m_controles.botaoAnoFim, &TAvaliacaoCurso::botaoAnoFim}};
    for (const auto& b : botoes)
        connect(b.botao, &QToolButton::clicked, this,
                [this, clique = b.clique] { ui::reportErrors([&] { (this->*clique)(); }); });
    // The years are not bound: they follow the row shown, however it was
    // reached.
    connect(m_controles.grade->dataSource(), &ui::DataSource::recordChanged, this, [this] {
        // While the row is being edited the boxes are left alone, so a year just picked is not
        // overwritten.
        if (!EmEdicao(m_dados.QueryHistoricoCurso))
            paineis(true);
    });
    // The grade is typed in capitals.
    connect(m_controles.conceito, &QLineEdit::textEdited, this,
            [e = m_controles.conceito](const QString& t) {
                // textEdited is sent for typing and not for setText, so putting the capitals back
                // does not start this handler again.
                const QString maiusculo = t.toUpper();
                if (maiusculo == t)
                    return;
                // setText moves the cursor to the end, so its place is kept and restored;
                // otherwise typing in the middle of the text would jump.
                const int posicao = e->cursorPosition();
                e->setText(maiusculo);
                e->setCursorPosition(posicao);
            });
}

// Placed here because deleting the two searches needs their complete type, which the header only
// declares.
TAvaliacaoCurso::~TAvaliacaoCurso() = default;

void TAvaliacaoCurso::MostraAnos()
{
    paineis(true);
}

void TAvaliacaoCurso::LimpaAnos()
{
    // Only the boxes are emptied; the dates in the row are not touched.
    m_controles.anoInicio->clear();
    m_controles.anoFim->clear();
}

void TAvaliacaoCurso::paineis(bool preencheAnos)
{
    db::QueryDataSet& q = m_dados.QueryHistoricoCurso;
    // With the dataset closed or empty there is no unit to read, and the dates panel is shown.
    const bool comLinha = q.isActive() && !q.isEmpty();
    const bool porAno = comLinha && q.field(QStringLiteral("CodOrgao")).asInteger() == kOrgaoPorAno;
    // The hidden panel is disabled as well, so only the controls of the panel in view can be used.
    m_controles.painelAnos->setVisible(porAno);
    m_controles.painelAnos->setEnabled(porAno);
    m_controles.painelDatas->setVisible(!porAno);
    m_controles.painelDatas->setEnabled(!porAno);
    if (!preencheAnos)
        return;
    // A date of 01/01/2004 shows as 2004; a null date, or no row at all, leaves the box empty.
    const auto ano = [&](const char* campo) {
        if (!comLinha || q.field(QLatin1String(campo)).isNull())
            return QString();
        return QString::number(q.field(QLatin1String(campo)).asDateTime().date().year());
    };
    m_controles.anoInicio->setText(ano("DataInicioConceito"));
    m_controles.anoFim->setText(ano("DataFimConceito"));
}

bool TAvaliacaoCurso::Consiste(QWidget*& controle) const
{
    const auto recusa = [&](QLineEdit* w, const QString& texto) {
        controle = w;
        msg().plain(texto);
        return false;
    };
    const Controles& c = m_controles;
    // Only the boxes of the panel in use are checked. The order of start and end is not tested
    // here but in TDadosCurso::historicoBeforePost.
    if (m_dados.QueryHistoricoCurso.field(QStringLiteral("CodOrgao")).asInteger() == kOrgaoPorAno) {
        if (c.anoInicio->text().trimmed().isEmpty())
            return recusa(c.anoInicio, u8("Ano Início é campo obrigatório!"));
        if (c.anoFim->text().trimmed().isEmpty())
            return recusa(c.anoFim, u8("Ano Fim é campo obrigatório!"));
    } else {
        if (!data(c.dataInicio).isValid())
            return recusa(c.dataInicio, u8("Data Início é campo obrigatório!"));
        if (!data(c.dataFim).isValid())
            return recusa(c.dataFim, u8("Data Fim é campo obrigatório!"));
    }
    return true;
}

// --- the pickers

void TAvaliacaoCurso::EscolheOrgao(qlonglong codOrgao, const QString& sigla)
{
    db::QueryDataSet& q = m_dados.QueryHistoricoCurso;
    if (!EmEdicao(q))
        return;
    q.field(QStringLiteral("SiglaOrgao")).setValue(sigla);
    q.field(QStringLiteral("CodOrgao")).setValue(codOrgao);
    // The new unit may call for the other panel, but the year boxes keep their text because the
    // row is still being edited.
    paineis(false);
}

void TAvaliacaoCurso::EscolheAnoInicio(int ano)
{
    db::QueryDataSet& q = m_dados.QueryHistoricoCurso;
    if (!EmEdicao(q))
        return;
    // A start year is stored as its first day and an end year as its last. Choosing 2004 for both
    // gives 01/01/2004 to 31/12/2004, which passes the check that the end is not before the start.
    q.field(QStringLiteral("DataInicioConceito"))
        .setValue(QDateTime(QDate(ano, 1, 1), QTime(0, 0)));
    m_controles.anoInicio->setText(QString::number(ano));
}

void TAvaliacaoCurso::EscolheAnoFim(int ano)
{
    db::QueryDataSet& q = m_dados.QueryHistoricoCurso;
    if (!EmEdicao(q))
        return;
    q.field(QStringLiteral("DataFimConceito")).setValue(QDateTime(QDate(ano, 12, 31), QTime(0, 0)));
    m_controles.anoFim->setText(QString::number(ano));
}

void TAvaliacaoCurso::botaoOrgao()
{
    if (!EmEdicao(m_dados.QueryHistoricoCurso))
        return;
    localiza::TLocalizaBDDialog& d = *LocalizaOrgao;
    d.Escolhe([&](db::DataSet& q) {
        EscolheOrgao(q.field(QStringLiteral("CodOrgao")).asInteger(),
                     q.field(QStringLiteral("SiglaOrgao")).asString());
    });
}

void TAvaliacaoCurso::botaoAnoInicio()
{
    if (m_controles.orgao->text().trimmed().isEmpty()) {
        msg().plain(u8("Deve selecionar um orgão antes!"));
        return;
    }
    localiza::TLocalizaBDDialog& d = *LocalizaAno;
    // A minimum of 0 sets no useful limit, so the whole list of years is offered.
    localiza::ParametrosPesquisa(d, {{QStringLiteral("AnoMinimo"), 0}});
    d.Escolhe([&](db::DataSet& q) {
        EscolheAnoInicio(int(q.field(QStringLiteral("AnoPeriodo")).asInteger()));
    });
}

void TAvaliacaoCurso::botaoAnoFim()
{
    const QString inicio = m_controles.anoInicio->text().trimmed();
    if (inicio.isEmpty()) {
        msg().plain(u8("Deve selecionar um Ano Início antes!"));
        return;
    }
    localiza::TLocalizaBDDialog& d = *LocalizaAno;
    // The list begins at the start year, so the end year picked cannot be earlier: with 2004 as
    // the start, 2003 is not offered.
    localiza::ParametrosPesquisa(d, {{QStringLiteral("AnoMinimo"), inicio.toInt()}});
    d.Escolhe([&](db::DataSet& q) {
        EscolheAnoFim(int(q.field(QStringLiteral("AnoPeriodo")).asInteger()));
    });
}

} // namespace cursos
