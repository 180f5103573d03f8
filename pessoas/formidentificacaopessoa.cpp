/*
 * Fills a dialog with one person's identification data. Opening QueryIdentPessoa fires its
 * afterOpen event, and mostraPessoa then copies the row into the widgets, runs separate selects
 * for the photo and the units, and ends by calling montaVinculos for the bonds. The query needs
 * its parameter before it is opened, since the later selects take the person's code from the row
 * it returned. The bonds are read again whenever the window is activated, so montaVinculos can
 * also run while the query is still closed.
 */
#include "pessoas/formidentificacaopessoa.h"

#include "frame/dados.h"
#include "platform/db/rowset.h"
#include "platform/db/sql.h"
#include "platform/ui/widgets.h"
#include "ui_formidentificacaopessoa.h"

#include <QEvent>
#include <QImage>
#include <QLocale>
#include <QPixmap>

namespace pessoas {

namespace {

// QLocale turns an invalid date into an empty text, so such a date shows as blank.
QString curta(const QDate& data)
{
    return QLocale().toString(data, QLocale::ShortFormat);
}

} // namespace

TFormIdentificacaoPessoa::TFormIdentificacaoPessoa(const QSqlDatabase& base, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFormIdentificacaoPessoa>()), QueryIdentPessoa(base)
{
    setObjectName(QStringLiteral("FormIdentificacaoPessoa"));
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Dados de Identificação"));
    QueryIdentPessoa.setSql(
        QStringLiteral("SELECT CodPessoa, NomePessoa, NomeMae, NomePai, DataNascimento, Sexo, "
                       "IndicadorForaQorva, MatriculaAlunoInstituicao, Nacionalidade "
                       "FROM ADMINI.v_PESSOA WHERE CodPessoa = :CodPessoa"));
    // The handler captures this and reads the member query, so the card refreshes on every
    // opening, also when the same dialog is reused for another code.
    QueryIdentPessoa.events().afterOpen = [this](db::DataSet&) { mostraPessoa(); };
    // Stays hidden until mostraPessoa finds at least one unit to show.
    ui->PanelOrgao->hide();
}

TFormIdentificacaoPessoa::~TFormIdentificacaoPessoa()
{
    // Has to run in this body: ui and the query are destroyed right after it, while the child
    // widgets go later, with the QDialog base.
    ui::detachChildren(*this);
}

void TFormIdentificacaoPessoa::mostraPessoa()
{
    db::QueryDataSet& q = QueryIdentPessoa;
    auto texto = [&q](const char* campo) { return q.field(QString::fromLatin1(campo)).asString(); };
    // With no row the code is 0, and the photo and unit selects below still run, with that value.
    const qlonglong codigo = q.isEmpty() ? 0 : q.field(QStringLiteral("CodPessoa")).asInteger();
    ui->EditNome->setText(texto("NomePessoa"));
    ui->EditDataNascimento->setText(curta(q.field(QStringLiteral("DataNascimento")).asDate()));
    const QString sexo = texto("Sexo");
    // A code other than F or M leaves the edit blank.
    ui->EditSexo->setText(sexo == QLatin1String("F")   ? QStringLiteral("Feminino")
                          : sexo == QLatin1String("M") ? QStringLiteral("Masculino")
                                                       : QString());
    const QString nacionalidade = texto("Nacionalidade");
    ui->EditNacionalidade->setText(
        nacionalidade == QLatin1String("B")   ? QStringLiteral("Brasileira")
        : nacionalidade == QLatin1String("E") ? QStringLiteral("Estrangeira")
        : nacionalidade == QLatin1String("N") ? QStringLiteral("Naturalizado")
                                              : QString());
    ui->EditNomeMae->setText(texto("NomeMae"));
    ui->EditNomePai->setText(texto("NomePai"));
    const QString fora = texto("IndicadorForaQorva");
    // The column tells whether the person is from outside, so the answers are crossed: "N" checks
    // Sim and "S" checks Nao.
    ui->RadioVinculoSim->setChecked(fora == QLatin1String("N"));
    ui->RadioVinculoNao->setChecked(fora == QLatin1String("S"));

    const QSqlDatabase base = q.database();
    const db::Params pessoa{{QStringLiteral("CodPessoa"), codigo}};
    QImage foto;
    const QByteArray blob =
        db::selectValue(base,
                        QStringLiteral("SELECT Foto FROM ADMINI.v_PESSOA WHERE CodPessoa = "
                                       ":CodPessoa"),
                        pessoa)
            .toByteArray();
    // The empty pixmap clears the photo of a person shown earlier when CarregaFoto returns false.
    ui->ImageFoto->setPixmap(frame::TDados::CarregaFoto(blob, &foto) ? QPixmap::fromImage(foto)
                                                                     : QPixmap());

    // The inner join gives no row for a person without functional data, while the left joins keep
    // the row when one of the two units is not found. Just the first row is used.
    const db::RowSet orgaos = db::select(
        base,
        QStringLiteral("SELECT ORGLOT.NomeOrgao AS Lotacao, ORGEXE.NomeOrgao AS Exercicio "
                       "FROM ADMINI.SERVIDOR S JOIN ADMINI.DADOFUNCIONAL DF ON "
                       "(DF.MatriculaServidor = S.MatriculaServidor) "
                       "LEFT JOIN ADMINI.ORGAO ORGLOT ON (ORGLOT.CodOrgao = DF.Lotacao) "
                       "LEFT JOIN ADMINI.ORGAO ORGEXE ON (ORGEXE.CodOrgao = DF.LocalExercicio) "
                       "WHERE S.CodPessoa = :CodPessoa"),
        pessoa);
    const QString lotacao =
        orgaos.isEmpty() ? QString() : orgaos.text(0, QStringLiteral("Lotacao"));
    const QString exercicio =
        orgaos.isEmpty() ? QString() : orgaos.text(0, QStringLiteral("Exercicio"));
    ui->EditLotacao->setText(lotacao);
    ui->EditExercicio->setText(exercicio);
    // One known unit is enough to show the panel; the other edit is then blank.
    ui->PanelOrgao->setVisible(!lotacao.isEmpty() || !exercicio.isEmpty());
    montaVinculos();
}

void TFormIdentificacaoPessoa::montaVinculos()
{
    ui->ListVinculos->clear();
    // Activation can come before the query is opened or after it found nobody; the list then stays
    // empty, already cleared above.
    if (!QueryIdentPessoa.isActive() || QueryIdentPessoa.isEmpty())
        return;
    const db::RowSet vinculos = db::select(
        QueryIdentPessoa.database(),
        QStringLiteral("SELECT T.DenominacaoTipoVinculo, V.DataInicioVinculo, V.DataFimVinculo "
                       "FROM ADMINI.VINCULOPESSOA V JOIN ADMINI.TIPOVINCULOPESSOA T ON "
                       "(T.TipoVinculo = V.TipoVinculo) WHERE V.CodPessoa = :CodPessoa "
                       "ORDER BY V.DataInicioVinculo"),
        {{QStringLiteral("CodPessoa"),
          QueryIdentPessoa.field(QStringLiteral("CodPessoa")).asInteger()}});
    for (int i = 0; i < vinculos.size(); ++i) {
        const QString tipo = vinculos.text(i, QStringLiteral("DenominacaoTipoVinculo"));
        const QString inicio = curta(vinculos.date(i, QStringLiteral("DataInicioVinculo")));
        const QDate fim = vinculos.date(i, QStringLiteral("DataFimVinculo"));
        // The end date decides the wording: with a valid one the line reads "tipo de início até
        // fim.", without it "tipo desde início.".
        ui->ListVinculos->addItem(
            fim.isValid() ? tipo + QStringLiteral(" de ") + inicio + QStringLiteral(" até ") +
                                curta(fim) + QLatin1Char('.')
                          : tipo + QStringLiteral(" desde ") + inicio + QLatin1Char('.'));
    }
    if (ui->ListVinculos->count() > 0)
        ui->ListVinculos->setCurrentRow(0);
}

// Reads the texts back from the widget, so the result is as of the last montaVinculos and in its
// order by start date.
QStringList TFormIdentificacaoPessoa::Vinculos() const
{
    QStringList s;
    for (int i = 0; i < ui->ListVinculos->count(); ++i)
        s << ui->ListVinculos->item(i)->text();
    return s;
}

bool TFormIdentificacaoPessoa::event(QEvent* evento)
{
    // Rebuilding here picks up bonds changed in another window; it also puts the selection back on
    // the first line. The event still goes on to QDialog.
    if (evento->type() == QEvent::WindowActivate)
        montaVinculos();
    return QDialog::event(evento);
}

} // namespace pessoas
