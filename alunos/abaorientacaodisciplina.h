#pragma once

#include "alunos/matriculadisciplina.h"
#include "components/localiza/localizabd.h"
#include "frame/formancestral.h"
#include "platform/db/querydataset.h"

#include <memory>

namespace ui {
class DataSource;
}
namespace Ui {
class TAbaOrientacaoDisciplina;
}

namespace alunos {

// The supervisor picker: credentialings of the unit bound as :Orgao, and
// with its filter "Ativos" (on) those valid on the day bound as :Inicio
// (:DiaSeguinte the day after); without full scope only units where the
// tab's application code (or "gerencia") is granted.
localiza::DefinicaoLocaliza DefinicaoLocalizaOrientadorDisciplina(const QString& codigo,
                                                                  bool escopoTotal);

// "Orientação" of the post-doctoral and sandwich windows: the supervisors of
// the current enrolment row. The window declares the page as a record part
// over QueryOrientacao (Parte) and calls the hooks below from its toolbar
// steps while the page is on view.
class TAbaOrientacaoDisciplina : public TAbaMatriculaDisciplina
{
    Q_OBJECT

public:
    TAbaOrientacaoDisciplina(const frame::Contexto& contexto, TipoAlunoDisciplina tipo,
                             QWidget* parent = nullptr);
    ~TAbaOrientacaoDisciplina() override;

    void MostraMatricula(const MatriculaDisciplina& matricula, frame::EstadoForm estado,
                         const frame::Direitos& direitos) override;
    frame::ParteRegistro Parte(QWidget* pagina);

    // The enrolment's rows.
    void Abre();
    // Before Novo and Alterar: false, after its message, when refused.
    bool PreparaNovo();
    bool PreparaAlteracao();
    // Before the save: false after the first failed check's message.
    bool Consiste();
    // Before Excluir: false after its message.
    bool PodeExcluir();

    // The application code of the tab's rights (pg0176, pg0196).
    QString Codigo() const;

private:
    std::unique_ptr<Ui::TAbaOrientacaoDisciplina> ui;

public:
    db::QueryDataSet QueryOrientacao;

private:
    void EscolheOrientador();
    void AntesDoPost(db::DataSet& q);

    frame::Contexto m_contexto;
    ui::DataSource* m_fonte = nullptr;
};

} // namespace alunos
