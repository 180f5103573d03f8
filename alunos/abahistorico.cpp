#include "alunos/abahistorico.h"

#include "alunos/comum.h"
#include "platform/ui/datasource.h"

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

void TAbaHistorico::AbreLista(std::initializer_list<std::pair<const char*, const char*>> colunas)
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
    for (int i = 0; i < q.fieldCount(); ++i)
        q.field(i).setVisible(false);
    for (const auto& [nome, titulo] : colunas) {
        const db::Field f = q.field(QString::fromLatin1(nome));
        f.setVisible(true);
        f.setDisplayLabel(t(titulo));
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
    return m_contexto.usuario ? m_contexto.usuario->CodPessoa.toLongLong() : 0;
}

} // namespace alunos
