/*
 * Gives windows short calls for declaring list fields, checking required controls, hosting panels,
 * creating pickers and wiring buttons. The one value kept between calls is the profile validity
 * date, shared by its setter and getter.
 */
#include "seguranca/seguranca.h"

#include "components/localiza/localizabd.h"
#include "frame/controles.h"
#include "platform/db/dataset.h"
#include "platform/db/querydataset.h"
#include "platform/ui/messages.h"
#include "seguranca/localizaseguranca.h"

#include <QAbstractButton>
#include <QVBoxLayout>

namespace seguranca {

namespace {
// Far ahead: a profile lasts until its administrator ends it.
QDate& validade()
{
    // Built on first use and holds 31 December 2099 until ConfiguraValidadePerfis replaces it.
    static QDate v(2099, 12, 31);
    return v;
}
} // namespace

void ConfiguraValidadePerfis(const QDate& v)
{
    validade() = v;
}

QDate ValidadePerfis()
{
    return validade();
}

void DeclaraCampos(db::DataSet& query, std::initializer_list<CampoLista> campos)
{
    for (const CampoLista& c : campos) {
        db::FieldDef f;
        f.name = QLatin1String(c.nome);
        f.displayLabel = QString::fromUtf8(c.titulo);
        // A field with an empty title is still declared, so code can read it although no column
        // shows it.
        f.visible = !f.displayLabel.isEmpty();
        query.addField(f);
    }
}

bool Preenchidos(std::initializer_list<std::pair<QWidget*, const char*>> controles)
{
    // The check answers -1 for a filled control. The list's order is the order in which the user
    // is asked.
    for (const auto& [controle, titulo] : controles)
        if (frame::VerificaPreenchimento(controle, QString::fromUtf8(titulo),
                                         ui::MessageKind::Information, QMessageBox::Ok) != -1)
            return false;
    return true;
}

QWidget* PainelDeCampos(QWidget* area)
{
    auto* painel = new QWidget(area);
    auto* layout = new QVBoxLayout(area);
    // No margins, so the panel covers the whole area.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(painel);
    return painel;
}

localiza::TLocalizaBDDialog* CriaLocaliza(QObject* janela, const QSqlDatabase& base,
                                          const localiza::DefinicaoLocaliza& definicao,
                                          const char* nome)
{
    auto* dialogo = new localiza::TLocalizaBDDialog(base, definicao, janela);
    dialogo->setObjectName(QLatin1String(nome));
    return dialogo;
}

void LigaBotao(QAbstractButton* botao, QObject* janela, std::function<void()> passo)
{
    // With the window as context object, Qt drops the connection when the window is destroyed.
    QObject::connect(botao, &QAbstractButton::clicked, janela,
                     [passo = std::move(passo)] { ui::reportErrors(passo); });
}

bool EscolheEmCampos(localiza::TLocalizaBDDialog& dialogo, db::DataSet& destino,
                     const QStringList& campos)
{
    // The copy runs inside the picker's callback, while its rows are still open.
    return escolheNoSistema(dialogo, [&](db::DataSet& q) {
        for (const QString& campo : campos)
            destino.field(campo).setValue(q.field(campo).value());
    });
}

} // namespace seguranca
