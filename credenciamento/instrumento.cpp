/*
 * Builds the editor of a legal instrument inside a given panel and binds it to a field. The editor
 * is a child of the panel, which owns it; the pointer returned is for further setup only.
 */
#include "credenciamento/instrumento.h"

#include "components/diplomalegal/dbdiplomalegal.h"
#include "frame/clausuladireitos.h"

#include <QHBoxLayout>

namespace credenciamento {

diplomalegal::TDBDiplomaLegal* CriaInstrumento(const QSqlDatabase& database, QWidget* lugar,
                                               const QString& nome, ui::DataSource* fonte,
                                               const QString& campo, bool somenteLeitura,
                                               std::optional<bool> escopoTotal)
{
    auto* editor = new diplomalegal::TDBDiplomaLegal(database, lugar);
    editor->setObjectName(nome);
    auto* layout = new QHBoxLayout(lugar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(editor);
    editor->ReadOnly = somenteLeitura;
    editor->CampoASerExibido = QStringLiteral("IdentificacaoDocumento");
    editor->DipLegal().setSiglaSistema(QStringLiteral("PG"));
    // This tests whether a value was given, not the value: false still enters and is passed on,
    // while an empty optional leaves the issuing units untouched.
    if (escopoTotal)
        frame::restringeEmissorAosOrgaos(editor->DipLegal(), *escopoTotal);
    editor->setDataSource(fonte);
    editor->setDataField(campo);
    return editor;
}

} // namespace credenciamento
