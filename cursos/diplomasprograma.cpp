/*
 * Creates the legal-instrument editors bound to the program window's data sources and carries a
 * replaced key through a row's save. AntesDoPost notes the stored key in m_anterior and has the
 * editor write its instrument; DepoisDeAplicar then passes that key and the row's current one to
 * TDadosPrograma. m_anterior holds a single key, so both calls must run for one row before the
 * next row's save begins.
 */
#include "cursos/diplomasprograma.h"

#include "components/diplomalegal/dbdiplomalegal.h"
#include "cursos/dadosprograma.h"
#include "cursos/emedicao.h"
#include "frame/clausuladireitos.h"
#include "platform/db/dataset.h"

#include <QLayout>

namespace cursos {

TDiplomasPrograma::TDiplomasPrograma(TDadosPrograma& dados, QWidget* janela)
    : QObject(janela), m_dados(dados), m_janela(janela)
{
}

diplomalegal::TDBDiplomaLegal* TDiplomasPrograma::Cria(QLayout* lugar, ui::DataSource* fonte,
                                                       const char* nome, const char* tipo)
{
    auto* e = new diplomalegal::TDBDiplomaLegal(m_dados.QueryPrograma.database(), m_janela);
    e->setObjectName(QLatin1String(nome));
    e->CampoASerExibido = QStringLiteral("IdentificacaoDocumento");
    e->CampoAtualizacaoDiplomaLegal = QStringLiteral("DiplomaLegal");
    e->DipLegal().setSiglaSistema(QStringLiteral("PG"));
    e->DipLegal().setTiposDiplomaLegal(QLatin1String(tipo));
    e->TxtTituloSelecao = QStringLiteral("Selecione o Diploma Legal");
    e->TxtTituloConsulta = QStringLiteral("Consulta de Diploma Legal");
    e->setDataSource(fonte);
    e->setDataField(QStringLiteral("DiplomaLegal"));
    lugar->addWidget(e);
    m_editores.append(e);
    return e;
}

void TDiplomasPrograma::DefineEscopo(bool escopoTotal)
{
    for (diplomalegal::TDBDiplomaLegal* e : m_editores)
        frame::restringeEmissorAosOrgaos(e->DipLegal(), escopoTotal);
}

// Matches by the dataset's address, not by its contents; null means that no editor is bound to
// this row's dataset.
diplomalegal::TDBDiplomaLegal* TDiplomasPrograma::editorDe(const db::DataSet& linha) const
{
    for (diplomalegal::TDBDiplomaLegal* e : m_editores)
        if (e->DataSource() && e->DataSource()->dataSet() == &linha)
            return e;
    return nullptr;
}

void TDiplomasPrograma::ChaveEmBrancoNula(db::DataSet& linha)
{
    const db::Field diploma = linha.field(QStringLiteral("DiplomaLegal"));
    if (diploma.asString().trimmed().isEmpty())
        diploma.setValue(QVariant(QMetaType(QMetaType::QString)));
}

void TDiplomasPrograma::AntesDoPost(db::DataSet& linha)
{
    // Cleared before the early return, so a row without an editor cannot inherit the key of an
    // earlier save.
    m_anterior.clear();
    diplomalegal::TDBDiplomaLegal* editor = editorDe(linha);
    if (!editor || !EmEdicao(linha))
        return;
    ChaveEmBrancoNula(linha);
    // Only an edited row can leave an instrument behind. A row stored with key A and saved with B
    // leaves A here; an insert leaves it empty, and DepoisDeAplicar then does nothing.
    if (linha.state() == db::DataSetState::Edit)
        m_anterior = linha.field(QStringLiteral("DiplomaLegal")).oldValue().toString();
    editor->SalvaEAtualizaCampo();
}

void TDiplomasPrograma::DepoisDeAplicar(db::DataSet& linha)
{
    if (m_anterior.isEmpty())
        return;
    m_dados.ExcluiDiplomaSubstituido(m_anterior,
                                     linha.field(QStringLiteral("DiplomaLegal")).asString());
}

} // namespace cursos
