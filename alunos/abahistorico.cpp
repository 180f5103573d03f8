#include "alunos/abahistorico.h"

#include "alunos/comum.h"
#include "cursos/colunasgrade.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"

#include <QAbstractButton>
#include <QVBoxLayout>

namespace alunos {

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
    if (q.updatesPending())
        q.cancelUpdates();
    q.setParam(QStringLiteral("CodPessoa"), Vinculo().CodPessoa);
    if (m_doVinculo)
        q.setParam(QStringLiteral("NrSeqAlunoCursoPG"), Vinculo().NrSeqAlunoCursoPG);
    releParametros(q);
    cursos::MostraColunas(grade, colunas);
    // A link has some dozens of rows: the columns fit what they show.
    grade->resizeColumnsToContents();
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
    return m_contexto.usuario ? m_contexto.usuario->CodPessoa.toLongLong() : 0;
}

} // namespace alunos
