/*
 * Shows a person's bonds as a column of cards, rebuilt when the linked record changes. liga
 * connects the source's signals to CarregaVinculos, which reads the person's code from the linked
 * field, calls pr_vinculos_pessoa and makes one card per row. A card picks its panels by bond type
 * and compares the end dates with the reference date, fixed when the list is constructed. On a
 * card, MostraVinculo must run before MostraTipoVinculo, since the title query uses the type it
 * stores. An error while reading keeps the cards built so far, with a warning label below them.
 */
#include "pessoas/framevinculos.h"

#include "frame/sessao.h"
#include "platform/db/clock.h"
#include "platform/db/routines.h"
#include "platform/db/sql.h"
#include "platform/ui/datasource.h"
#include "platform/ui/widgets.h"
#include "ui_framevinculopessoa.h"

#include <QLabel>
#include <QVBoxLayout>

namespace pessoas {

namespace {

bool aluno(qlonglong tipo)
{
    // Types 4, 6, 7 and 16, tested apart in MostraVinculo, fall inside these ranges; 11 and 12
    // fall outside and so reach its other branches.
    return (tipo >= 3 && tipo <= 8) || (tipo >= 14 && tipo <= 19);
}

QString textoData(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// A bond ends on the reference date when its end is not later than it.
bool encerrado(const QDate& fim, const QDate& referencia)
{
    // An invalid date means that no end is set. Qt orders it before any valid date, so without the
    // first test an open bond would count as ended. With a reference of 10/03, an end on 10/03 is
    // ended and one on 11/03 is not.
    return fim.isValid() && fim <= referencia;
}

} // namespace

TFrameVinculoPessoa::TFrameVinculoPessoa(const QDate& referencia, const QSqlDatabase& base,
                                         QWidget* parent)
    : QFrame(parent), ui(std::make_unique<Ui::TFrameVinculoPessoa>()), m_referencia(referencia),
      m_base(base)
{
    ui->setupUi(this);
    // Maximum keeps a card from growing past its size hint, so spare height goes to the stretch at
    // the end of the list.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

TFrameVinculoPessoa::~TFrameVinculoPessoa()
{
    ui::detachChildren(*this);
}

void TFrameVinculoPessoa::mostraAtivo(bool ativo)
{
    ui->LabelAtivoValor->setText(ativo ? QStringLiteral("sim") : QStringLiteral("não"));
    ui->LabelAtivoValor->setStyleSheet(ativo ? QStringLiteral("color: green")
                                             : QStringLiteral("color: red"));
}

void TFrameVinculoPessoa::MostraVinculo(const db::RowSet& v, int linha)
{
    m_tipo = v.integer(linha, QStringLiteral("TipoVinculo"));
    const auto texto = [&](const char* coluna) { return v.text(linha, QLatin1String(coluna)); };
    const QDate ingresso = v.date(linha, QStringLiteral("DataIngresso"));
    const QDate afastamento = v.date(linha, QStringLiteral("DataAfastamento"));
    const QDate aposentadoria = v.date(linha, QStringLiteral("DataAposentadoria"));
    // Everything is hidden first and each branch shows only its own panels, so a second call with
    // another type leaves none of the earlier ones behind.
    for (QWidget* p : {ui->PanelMatricula, ui->PanelNrVinculo, ui->PanelCategoria, ui->PanelCurso,
                       ui->PanelPrograma, ui->PanelOrgao, ui->PanelAnoSem, ui->PanelDatas,
                       ui->PanelFundacao, ui->PanelAposentadoria, ui->PanelMotivo})
        p->setVisible(false);
    ui->EditDataInicio->setText(textoData(ingresso));
    ui->EditDataFim->setText(textoData(afastamento));
    ui->EditOrgao->setText(texto("OrgaoExercicio"));
    ui->EditMatricula->setText(texto("Matricula"));
    if (aluno(m_tipo)) {
        ui->PanelMatricula->setVisible(true);
        ui->PanelCurso->setVisible(true);
        ui->EditCurso->setText(texto("Curso"));
        // Type 4 shows its period as year and semester instead of dates, but whether it is active
        // is still judged by DataAfastamento below.
        if (m_tipo == 4) {
            ui->PanelAnoSem->setVisible(true);
            ui->EditAnoSemInicio->setText(texto("AnoSemIngressoGrad"));
            ui->EditAnoSemFim->setText(texto("AnoSemAfastamentoGrad"));
        } else {
            ui->PanelDatas->setVisible(true);
            ui->LabelDataInicio->setText(QStringLiteral("Data Ingresso:"));
            ui->LabelDataFim->setText(QStringLiteral("Data Afastamento:"));
            // Programme and workplace exclude each other: type 6 shows PanelPrograma, type 5 shows
            // PanelOrgao.
            const bool programa = m_tipo == 6 || m_tipo == 7 || m_tipo == 16;
            ui->PanelPrograma->setVisible(programa);
            ui->EditPrograma->setText(texto("ProgramaPG"));
            ui->PanelOrgao->setVisible(!programa);
            ui->LabelOrgao->setText(QStringLiteral("Órgão de Atuação:"));
        }
        const bool fim = encerrado(afastamento, m_referencia);
        mostraAtivo(!fim);
        const QString motivo = texto("MotivoAfastamentoGrad");
        ui->PanelMotivo->setVisible(fim && !motivo.isEmpty());
        ui->EditMotivo->setText(motivo);
    } else if (m_tipo == 11) {
        ui->PanelOrgao->setVisible(true);
        ui->LabelOrgao->setText(QStringLiteral("Órgão de Atuação:"));
        ui->PanelDatas->setVisible(true);
        ui->LabelDataInicio->setText(QStringLiteral("Data Início:"));
        ui->LabelDataFim->setText(QStringLiteral("Data de Fim:"));
        mostraAtivo(!encerrado(afastamento, m_referencia));
    } else {
        for (QWidget* p : {ui->PanelMatricula, ui->PanelNrVinculo, ui->PanelCategoria,
                           ui->PanelOrgao, ui->PanelDatas})
            p->setVisible(true);
        ui->EditNrVinculo->setText(texto("NrVinculoServidor"));
        ui->EditCategoria->setText(texto("CategoriaFuncional"));
        ui->LabelOrgao->setText(QStringLiteral("Órgão de Exercício:"));
        ui->LabelDataInicio->setText(QStringLiteral("Data Ingresso:"));
        ui->LabelDataFim->setText(QStringLiteral("Data Desligamento:"));
        ui->PanelFundacao->setVisible(m_tipo == 12);
        ui->EditFundacao->setText(texto("SiglaFundacao"));
        ui->PanelAposentadoria->setVisible(m_tipo != 12);
        ui->EditAposentadoria->setText(textoData(aposentadoria));
        // Either date ends the bond: with no DataAfastamento but a retirement on 01/02 and a
        // reference of 01/03, the card shows "não".
        mostraAtivo(!encerrado(afastamento, m_referencia) &&
                    !encerrado(aposentadoria, m_referencia));
    }
    adjustSize();
}

void TFrameVinculoPessoa::MostraTipoVinculo()
{
    ui->GroupBoxVinculo->setTitle(
        db::selectValue(m_base,
                        QStringLiteral("SELECT TV.DenominacaoTipoVinculo FROM "
                                       "ADMINI.TIPOVINCULOPESSOA TV WHERE TV.TipoVinculo = :Tipo"),
                        {{QStringLiteral("Tipo"), m_tipo}})
            .toString());
}

TFrameVinculosPessoa::TFrameVinculosPessoa(QWidget* parent)
    : QWidget(parent), m_referencia(db::Clock::instance().today())
{
    setObjectName(QStringLiteral("FrameVinculosPessoa"));
    auto* layout = new QVBoxLayout(this);
    // The cards have a layout of their own, so those added later still stand above the two labels
    // and the stretch.
    m_cartoes = new QVBoxLayout;
    layout->addLayout(m_cartoes);
    m_semVinculo = new QLabel(QStringLiteral("Sem nenhum vínculo"), this);
    m_semVinculo->setObjectName(QStringLiteral("LabelSemVinculo"));
    layout->addWidget(m_semVinculo);
    // Shown when loading failed part-way: the cards above are not all.
    m_incompleto = new QLabel(
        QStringLiteral("Lista de vínculos incompleta: houve um erro ao ler os vínculos."), this);
    m_incompleto->setObjectName(QStringLiteral("LabelVinculosIncompletos"));
    m_incompleto->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    m_incompleto->setFrameShape(QFrame::Box);
    m_incompleto->hide();
    layout->addWidget(m_incompleto);
    layout->addStretch();
}

TFrameVinculosPessoa::~TFrameVinculosPessoa()
{
    // Cut while the members still exist; Qt would drop these connections only in QObject's
    // destructor, after the members are gone.
    ui::disconnectAll(m_ligacoes);
}

void TFrameVinculosPessoa::SetDataSource(ui::DataSource* fonte)
{
    m_fonte = fonte;
    liga();
}

void TFrameVinculosPessoa::SetDataField(const QString& campo)
{
    m_campo = campo;
    liga();
}

void TFrameVinculosPessoa::liga()
{
    // Old connections go first, otherwise setting the source or field again would rebuild the list
    // several times per change. Source and field may be set in either order: until both are there,
    // the load yields no cards.
    ui::disconnectAll(m_ligacoes);
    if (m_fonte) {
        for (auto sinal : {&ui::DataSource::recordChanged, &ui::DataSource::dataSetChanged})
            m_ligacoes.append(connect(m_fonte, sinal, this, [this] { CarregaVinculos(); }));
    }
    CarregaVinculos();
}

QList<TFrameVinculoPessoa*> TFrameVinculosPessoa::Cartoes() const
{
    return findChildren<TFrameVinculoPessoa*>(QString(), Qt::FindDirectChildrenOnly);
}

void TFrameVinculosPessoa::limpa()
{
    // Deleted at once, not with deleteLater, because CarregaVinculos counts the cards again at its
    // end. Cartoes returns its own list, so the deletions don't disturb the loop.
    for (TFrameVinculoPessoa* c : Cartoes())
        delete c;
    m_incompleto->hide();
}

void TFrameVinculosPessoa::CarregaSomenteVisivel()
{
    m_somenteVisivel = true;
}

void TFrameVinculosPessoa::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Qt already reports the widget as visible here, so CarregaVinculos gets past its own
    // visibility test.
    if (m_pendente)
        CarregaVinculos();
}

void TFrameVinculosPessoa::CarregaVinculos()
{
    // Any number of changes while hidden leaves one pending load, and the old cards stay until
    // then.
    m_pendente = m_somenteVisivel && !isVisible();
    if (m_pendente)
        return;
    setUpdatesEnabled(false);
    limpa();
    db::DataSet* ds = m_fonte ? m_fonte->dataSet() : nullptr;
    try {
        // The order matters: the field is read only once the set is known to be open, with a row
        // and that column. A null code gives an empty list, not an error.
        if (ds && ds->isActive() && !ds->isEmpty() && !m_campo.isEmpty() && ds->hasField(m_campo) &&
            !ds->field(m_campo).isNull()) {
            const db::RowSet vinculos =
                db::callRoutine(ds->database(), QStringLiteral("pr_vinculos_pessoa"),
                                {ds->field(m_campo).asInteger()});
            // Titles come in a second pass because each one runs a query. If the second of three
            // fails, all three cards still show their data and only the last two lack a title.
            QList<TFrameVinculoPessoa*> novos;
            for (int i = 0; i < vinculos.size(); ++i) {
                auto* cartao = new TFrameVinculoPessoa(m_referencia, ds->database(), this);
                m_cartoes->addWidget(cartao);
                cartao->MostraVinculo(vinculos, i);
                novos.append(cartao);
            }
            for (TFrameVinculoPessoa* c : novos)
                c->MostraTipoVinculo();
        }
    } catch (const std::exception&) {
        // What was read stays; the person is told the list is not whole.
        m_incompleto->show();
    }
    // isHidden tells whether the label itself was hidden, even while the whole list is not on
    // screen; isVisible would be false there. After an error without cards, only the warning
    // shows.
    m_semVinculo->setVisible(Cartoes().isEmpty() && m_incompleto->isHidden());
    layout()->activate();
    setUpdatesEnabled(true);
}

} // namespace pessoas
