/*
 * Shows the bonds of one person as a column of small frames, one per row returned by a database
 * routine. The person comes from a field of a data source through m_ligacao, and CarregaVinculos
 * rebuilds the whole column from it. Each frame is first filled from its row and only later looks
 * up the name of its bond type. The frames are kept only as children of the widget, so Vinculos is
 * the way to reach them.
 */
#include "bolsas/framevinculosbolsista.h"

#include "frame/verificaerro.h"
#include "platform/db/dataset.h"
#include "platform/db/routines.h"
#include "platform/db/sql.h"
#include "platform/ui/datasource.h"
#include "platform/ui/widgets.h"
#include "ui_framevinculobolsista.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace bolsas {

namespace {

// An invalid date, as from an empty column, gives an empty text; 5 March 2024 gives "05/03/2024".
QString textoData(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// Changes one role in a copy of the palette, so the background set by SetCor and the text colour
// set by Preenche do not undo each other.
void pinta(QLineEdit* edit, QPalette::ColorRole papel, const QColor& cor)
{
    QPalette p = edit->palette();
    p.setColor(papel, cor);
    edit->setPalette(p);
}

} // namespace

TFrameVinculoBolsista::TFrameVinculoBolsista(const QColor& cor, const QSqlDatabase& base,
                                             QWidget* parent)
    : QFrame(parent), ui(std::make_unique<Ui::TFrameVinculoBolsista>()), m_base(base)
{
    ui->setupUi(this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // Has to follow setupUi, because SetCor finds the line edits among the existing children.
    SetCor(cor);
}

TFrameVinculoBolsista::~TFrameVinculoBolsista()
{
    // Runs in the destructor's body, while ui is still alive; the members are destroyed after it.
    ui::detachChildren(*this);
}

// Fills the frame from one row without any query. It also stores the bond type, so it must run
// before CarregaTipoVinculo.
void TFrameVinculoBolsista::Preenche(const db::RowSet& v, int linha)
{
    m_tipo = v.integer(linha, QStringLiteral("TipoVinculo"));
    const auto texto = [&](const char* coluna) { return v.text(linha, QLatin1String(coluna)); };
    ui->EditTipoBolsa->setText(texto("TipoBolsa"));
    ui->EditProgramaBolsa->setText(texto("ProgramaBolsa"));
    ui->EditOrgaoResp->setText(texto("OrgaoResponsavel"));
    ui->EditPessoaResp->setText(texto("PessoaResponsavel"));
    ui->EditOrgaoExercicio->setText(texto("OrgaoExercicio"));
    // Only an exact "S" counts as active. Any other value, an empty one included, shows "Não" in
    // red.
    const bool ativo = texto("IndicadorAtivo") == QLatin1String("S");
    ui->EditAtivoBolsista->setText(ativo ? QStringLiteral("Sim") : QStringLiteral("Não"));
    pinta(ui->EditAtivoBolsista, QPalette::Text, ativo ? QColor(Qt::green) : QColor(Qt::red));
    ui->EditDtIni->setText(textoData(v.date(linha, QStringLiteral("DataInicio"))));
    ui->EditDtFim->setText(textoData(v.date(linha, QStringLiteral("DataFim"))));
    adjustSize();
}

// Runs one query per frame, so a person with five bonds costs five. An exception from it is
// handled in CarregaVinculos.
void TFrameVinculoBolsista::CarregaTipoVinculo()
{
    ui->LTipoVinculo->setText(
        db::selectValue(m_base,
                        QStringLiteral("SELECT TV.DenominacaoTipoVinculo FROM "
                                       "ADMINI.TIPOVINCULOPESSOA TV WHERE TV.TipoVinculo = :Tipo"),
                        {{QStringLiteral("Tipo"), m_tipo}})
            .toString());
}

void TFrameVinculoBolsista::SetCor(const QColor& cor)
{
    for (QLineEdit* e : findChildren<QLineEdit*>())
        pinta(e, QPalette::Base, cor);
}

// Builds the fixed part: the layout for the bond frames on top, then the two labels, then a
// stretch that keeps everything at the top.
TFrameVinculosBolsista::TFrameVinculosBolsista(QWidget* parent)
    : QWidget(parent), m_cor(0xC0, 0xC0, 0xC0), m_ligacao(this)
{
    setObjectName(QStringLiteral("FrameVinculosBolsista"));
    auto* layout = new QVBoxLayout(this);
    m_vinculos = new QVBoxLayout;
    layout->addLayout(m_vinculos);
    m_semVinculo = new QLabel(QStringLiteral("Sem nenhum vínculo"), this);
    m_semVinculo->setObjectName(QStringLiteral("LabelSemVinculo"));
    layout->addWidget(m_semVinculo);
    // A failed read is said, never taken for a person without bonds.
    m_erro = new QLabel(this);
    m_erro->setObjectName(QStringLiteral("LabelErroVinculos"));
    m_erro->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    m_erro->setFrameShape(QFrame::Box);
    m_erro->setWordWrap(true);
    m_erro->hide();
    layout->addWidget(m_erro);
    layout->addStretch();
}

TFrameVinculosBolsista::~TFrameVinculosBolsista() = default;

void TFrameVinculosBolsista::SetDataSource(ui::DataSource* fonte)
{
    m_ligacao.setDataSource(fonte);
}

void TFrameVinculosBolsista::SetDataField(const QString& campo)
{
    m_ligacao.setDataField(campo);
}

void TFrameVinculosBolsista::SetCor(const QColor& cor)
{
    // Remembered as well as applied, because frames created by a later load take their colour from
    // here.
    m_cor = cor;
    for (TFrameVinculoBolsista* v : Vinculos())
        v->SetCor(cor);
}

QList<TFrameVinculoBolsista*> TFrameVinculosBolsista::Vinculos() const
{
    // Builds a new list on each call, so a caller may delete the frames while going through it.
    return findChildren<TFrameVinculoBolsista*>(QString(), Qt::FindDirectChildrenOnly);
}

// Discards the current frames and reads the bonds again. Painting is off meanwhile, so the
// half-built column is not drawn.
void TFrameVinculosBolsista::CarregaVinculos()
{
    setUpdatesEnabled(false);
    // Deleted at once and not with deleteLater, since Vinculos would still count the old frames at
    // the end.
    for (TFrameVinculoBolsista* v : Vinculos())
        delete v;
    m_erro->hide();
    db::DataSet* ds = m_ligacao.dataSet();
    try {
        // Without an open data set that has a row, the field is not read and pessoa stays empty;
        // the routine is then not called.
        const std::optional<db::Field> pessoa =
            ds && ds->isActive() && !ds->isEmpty() ? m_ligacao.field() : std::nullopt;
        if (pessoa && !pessoa->isNull()) {
            const db::RowSet vinculos = db::callRoutine(
                ds->database(), QStringLiteral("pr_rastreador_bolsista"), {pessoa->asInteger()});
            QList<TFrameVinculoBolsista*> novos;
            for (int i = 0; i < vinculos.size(); ++i) {
                // The frame becomes a child before it is filled, so it stays in the column if a
                // later step throws, and the next load removes it.
                auto* v = new TFrameVinculoBolsista(m_cor, ds->database(), this);
                v->setObjectName(QStringLiteral("FrameVinculoBolsista%1").arg(i + 1));
                m_vinculos->addWidget(v);
                v->Preenche(vinculos, i);
                novos.append(v);
            }
            // A second pass, so that a failed type lookup leaves all bonds on screen, lacking only
            // some type names.
            for (TFrameVinculoBolsista* v : novos)
                v->CarregaTipoVinculo();
        }
    } catch (const std::exception& e) {
        // What was read stays; the person is told the list is not whole.
        m_erro->setText(QStringLiteral("Lista de vínculos incompleta: houve um erro ao ler os "
                                       "vínculos.\n") +
                        frame::RedacaoDoErro(e).text);
        m_erro->show();
    }
    // "No bonds" is shown only if there are no frames and no error. isHidden is used because
    // isVisible would also be false while the parent is not on screen.
    m_semVinculo->setVisible(Vinculos().isEmpty() && m_erro->isHidden());
    // Applies the new layout before painting is turned on again.
    layout()->activate();
    setUpdatesEnabled(true);
}

} // namespace bolsas
