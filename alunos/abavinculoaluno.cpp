#include "alunos/abavinculoaluno.h"

#include <QLabel>
#include <QVBoxLayout>

namespace alunos {

TAbaVinculoAluno::TAbaVinculoAluno(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    m_curso = new QLabel(this);
    m_curso->setObjectName(QStringLiteral("LabelVinculo"));
    layout->addWidget(m_curso);
    layout->addStretch();
}

void TAbaVinculoAluno::MostraVinculo(const VinculoAluno& vinculo, frame::EstadoForm estado,
                                     const frame::Direitos& direitos)
{
    m_vinculo = vinculo;
    m_estado = estado;
    m_direitos = direitos;
    m_curso->setText(vinculo.NrSeqAlunoCursoPG ? QStringLiteral("Curso: ") + vinculo.NomeCurso
                                               : QString());
}

} // namespace alunos
