/*
 * Holds what the history tabs share: reading one list for the current person or course link,
 * fitting its grid and wiring its buttons. The derived tab owns the query and passes it in; its
 * Abre is what MostraVinculo calls when the owner changes, and AbreLista does the reading. An edit
 * in progress is left alone, and the columns are fitted until one reading brings rows.
 */
#include "alunos/abahistorico.h"

#include "alunos/comum.h"
#include "cursos/colunasgrade.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"

#include <QAbstractButton>
#include <QVBoxLayout>

namespace alunos {

// Only the reference to lista is stored. A query that is a member of the derived tab is not
// constructed yet while this runs, so it must not be used here.
TAbaHistorico::TAbaHistorico(const frame::Contexto& contexto, db::QueryDataSet& lista,
                             bool doVinculo, QWidget* parent)
    : TAbaVinculoAluno(parent), m_contexto(contexto), m_lista(lista), m_doVinculo(doVinculo)
{
}

QWidget* TAbaHistorico::Corpo()
{
    auto* corpo = new QWidget(this);
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, corpo, 1);
    return corpo;
}

void TAbaHistorico::MostraVinculo(const VinculoAluno& vinculo, frame::EstadoForm estado,
                                  const frame::Direitos& direitos)
{
    // A list of the person ignores a change of course link, so it is not read again for the same
    // rows.
    const bool outro = vinculo.CodPessoa != Vinculo().CodPessoa ||
                       (m_doVinculo && vinculo.NrSeqAlunoCursoPG != Vinculo().NrSeqAlunoCursoPG);
    TAbaVinculoAluno::MostraVinculo(vinculo, estado, direitos);
    if (outro && isVisible())
        Abre();
}

void TAbaHistorico::AbreLista(ui::DBGrid* grade, std::initializer_list<cursos::Coluna> colunas)
{
    db::QueryDataSet& q = m_lista;
    if (editando(q))
        return;
    // Cached changes left by a save that did not finish are dropped before the reading, so they
    // cannot be written later for another owner.
    if (q.updatesPending())
        q.cancelUpdates();
    q.setParam(QStringLiteral("CodPessoa"), Vinculo().CodPessoa);
    if (m_doVinculo)
        q.setParam(QStringLiteral("NrSeqAlunoCursoPG"), Vinculo().NrSeqAlunoCursoPG);
    releParametros(q);
    if (m_colunasAjustadas)
        return;
    // Once: the grid's columns, and the other fields out of its model from
    // the next reading on; the widths fit the first rows shown, as measuring
    // every row at each reading would cost more than the reading.
    cursos::MostraColunas(grade, colunas);
    for (int i = 0; i < q.fieldCount(); ++i) {
        bool mostra = false;
        for (const cursos::Coluna& c : colunas)
            mostra = mostra ||
                     q.fieldDef(i).name.compare(QLatin1String(c.campo), Qt::CaseInsensitive) == 0;
        q.field(i).setVisible(mostra);
    }
    // An empty list gives no text to measure. The flag stays false, so the next reading tries
    // again.
    if (!q.isEmpty()) {
        grade->resizeColumnsToContents();
        m_colunasAjustadas = true;
    }
}

void TAbaHistorico::Liga(QAbstractButton* botao, std::function<void()> passo)
{
    connect(botao, &QAbstractButton::clicked, this, ui::reporting(std::move(passo)));
}

void TAbaHistorico::PreparaSituacoes(db::QueryDataSet& situacoes, const char* nomeFonte)
{
    situacoes.setSql(QStringLiteral("select TipoRelacao, DenominacaoTipoRelacao from "
                                    "TIPORELACAO order by TipoRelacao"));
    auto* fonte = new ui::DataSource(&situacoes, this);
    fonte->setObjectName(QString::fromLatin1(nomeFonte));
}

qlonglong TAbaHistorico::Usuario() const
{
    // Gives 0 when the context has no user, so callers need not test the pointer.
    return m_contexto.usuario ? m_contexto.usuario->CodPessoa.toLongLong() : 0;
}

} // namespace alunos
