/*
 * Base page for the tabs that hang on a course link: it keeps the link, form state and rights last
 * handed over and shows the course name in one line. MostraCabecalho queries by that stored link,
 * so MostraVinculo has to run first; it then replaces the line with the tab's own labels.
 */
#include "alunos/abavinculoaluno.h"

#include "platform/db/sql.h"
#include "platform/ui/widgets.h"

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

TAbaVinculoAluno::~TAbaVinculoAluno()
{
    // Runs while the child widgets still exist; QWidget's destructor deletes them after this body.
    ui::detachChildren(*this);
}

void TAbaVinculoAluno::MostraVinculo(const VinculoAluno& vinculo, frame::EstadoForm estado,
                                     const frame::Direitos& direitos)
{
    m_vinculo = vinculo;
    m_estado = estado;
    m_direitos = direitos;
    // With link number 0 the line is blanked, not left as a bare "Curso: ".
    m_curso->setText(vinculo.NrSeqAlunoCursoPG ? QStringLiteral("Curso: ") + vinculo.NomeCurso
                                               : QString());
}

TAbaVinculoAluno::DadosVinculo TAbaVinculoAluno::MostraCabecalho(const QSqlDatabase& db,
                                                                 QLabel* nome, QLabel* curso,
                                                                 QLabel* nivel, QLabel* ingresso)
{
    // Nothing here shows the line again, though MostraVinculo goes on setting its text.
    m_curso->hide();
    // Without a link no query runs, and the empty set blanks the labels below. The left join keeps
    // the row of a course without a level, which an inner join would drop along with name and
    // ingress date.
    const db::RowSet linha =
        m_vinculo.NrSeqAlunoCursoPG
            ? db::select(db,
                         QStringLiteral("select A.DataIngresso, A.CodAreaConcentracao, "
                                        "P.NomePessoa, N.NomeNivelCursoPG "
                                        "from ALUNOCURSOPG A "
                                        "join ADMINI.PESSOA P on P.CodPessoa = A.CodPessoa "
                                        "join CURSOPG C on C.CodCurso = A.CodCurso "
                                        "left join NIVELCURSOPG N on "
                                        "N.CodNivelCursoPG = C.CodNivelCursoPG "
                                        "where A.CodPessoa = :P and A.NrSeqAlunoCursoPG = :N"),
                         {{QStringLiteral("P"), m_vinculo.CodPessoa},
                          {QStringLiteral("N"), m_vinculo.NrSeqAlunoCursoPG}})
            : db::RowSet();
    const bool tem = !linha.isEmpty();
    DadosVinculo dados;
    if (tem) {
        dados.DataIngresso = linha.date(0, QStringLiteral("DataIngresso"));
        dados.CodAreaConcentracao = linha.value(0, QStringLiteral("CodAreaConcentracao"));
    }
    nome->setText(tem ? linha.text(0, QStringLiteral("NomePessoa")) : QString());
    curso->setText(tem ? m_vinculo.NomeCurso : QString());
    nivel->setText(tem ? linha.text(0, QStringLiteral("NomeNivelCursoPG")) : QString());
    // An invalid date formats as an empty string, so a missing row clears this label too.
    ingresso->setText(dados.DataIngresso.toString(QStringLiteral("dd/MM/yyyy")));
    return dados;
}

} // namespace alunos
