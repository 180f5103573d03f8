/*
 * Sets up the student type window on the ancestral record form by giving it a table with its code
 * and name columns.
 */
#include "frame/formtipoalunotarvolo.h"

#include "platform/ui/binding.h"
#include "ui_formtipoalunotarvolo.h"

namespace frame {

TFormTipoAlunoTarvolo::TFormTipoAlunoTarvolo(const Contexto& contexto, QWidget* parent)
    : TFormCadastroAncestral(contexto, parent), ui(std::make_unique<Ui::TFormTipoAlunoTarvolo>())
{
    setObjectName(QStringLiteral("FormTipoAlunoTarvolo"));
    setWindowTitle(QStringLiteral("Manutenção em Tipo de Aluno"));
    ui->setupUi(NovosCampos());
    CodigoENome(QStringLiteral("TIPOALUNO"), QStringLiteral("CodTipoAluno"),
                QStringLiteral("NomeTipoAluno"), QStringLiteral("Denominação"));
    // Binding waits until setupUi and CodigoENome have run; FormCreate comes last, with the
    // identification already set.
    ui::bindControls(*this);
    SetIDENTIFICACAO(QStringLiteral("pg0035"));
    FormCreate();
}

TFormTipoAlunoTarvolo::~TFormTipoAlunoTarvolo() = default;

} // namespace frame
