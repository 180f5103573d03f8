/*
 * Shows people's names in a separate window. Each code given is looked up in the view and its name
 * appended; both getters read the list widget itself, so there is no second copy to keep in step.
 */
#include "alunos/formalunosnaoprof.h"

#include "platform/db/sql.h"
#include "platform/ui/widgets.h"
#include "ui_formalunosnaoprof.h"

namespace alunos {

TFormAlunosNaoProf::TFormAlunosNaoProf(QSqlDatabase database, QWidget* parent)
    : QWidget(parent, Qt::Window), m_db(std::move(database)),
      ui(std::make_unique<Ui::TFormAlunosNaoProf>())
{
    ui->setupUi(this);
    // Closing frees the window, so it has to be created with new and its pointer not used after
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    connect(ui->BotaoOk, &QPushButton::clicked, this, &QWidget::close);
}

TFormAlunosNaoProf::~TFormAlunosNaoProf()
{
    ui::detachChildren(*this);
}

void TFormAlunosNaoProf::IncluiAluno(qlonglong codPessoa)
{
    ui->ListaAlunos->addItem(
        db::selectValue(m_db,
                        QStringLiteral("select NomePessoa from ADMINI.v_PESSOA where "
                                       "CodPessoa = :P"),
                        {{QStringLiteral("P"), codPessoa}})
            .toString());
}

int TFormAlunosNaoProf::Quantidade() const
{
    return ui->ListaAlunos->count();
}

QStringList TFormAlunosNaoProf::Nomes() const
{
    QStringList nomes;
    for (int i = 0; i < ui->ListaAlunos->count(); ++i)
        nomes << ui->ListaAlunos->item(i)->text();
    return nomes;
}

} // namespace alunos
