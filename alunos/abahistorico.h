#pragma once

#include "alunos/abavinculoaluno.h"
#include "frame/formancestral.h"
#include "platform/db/querydataset.h"

#include <QString>
#include <functional>
#include <initializer_list>
#include <memory>

class QAbstractButton;
namespace cursos {
struct Coluna;
}
namespace ui {
class DBGrid;
}

namespace ui {
class DataSource;
} // namespace ui
namespace Ui {
class TAbaHistoricoTurma;
class TAbaAtividadeAcademica;
class TAbaCreditoExterno;
} // namespace Ui

namespace alunos {

// What the history tabs ask of the student window.
struct JanelaHistorico
{
    // The window's cancel step (the edit is given up, browse state again).
    std::function<void()> Cancela;
    // The grade-appropriation event of the period and unit is running now.
    std::function<bool(qlonglong periodo, qlonglong orgao)> EventoNotas;
    // The record toolbar as the window's browse state and rights set it.
    std::function<void()> RestauraBotoes;
};

// A sub-tab of the histories: one list, of the course link or of the person,
// read again when its owner changes while it is on view.
class TAbaHistorico : public TAbaVinculoAluno
{
    Q_OBJECT

public:
    void MostraVinculo(const VinculoAluno& vinculo, frame::EstadoForm estado,
                       const frame::Direitos& direitos) override;
    virtual void Abre() = 0;

protected:
    TAbaHistorico(const frame::Contexto& contexto, db::QueryDataSet& lista, bool doVinculo,
                  QWidget* parent);
    // The widget the sub-tab's layout is set up on.
    QWidget* Corpo();
    // Reads the list for the owner, in place; the grid shows these columns.
    void AbreLista(ui::DBGrid* grade, std::initializer_list<cursos::Coluna> colunas);
    // A picker's button runs the step, its errors said to the person.
    void Liga(QAbstractButton* botao, std::function<void()> passo);
    // The situations' list (TIPORELACAO), open, under the data source's name.
    void PreparaSituacoes(db::QueryDataSet& situacoes, const char* nomeFonte);
    qlonglong Usuario() const;

    frame::Contexto m_contexto;

private:
    db::QueryDataSet& m_lista;
    bool m_doVinculo;
    bool m_colunasAjustadas = false;
};

// The enrolments of the current course link in classes ("Atividade
// Programada"): grade, situation and attendance; each new enrolment mirrors a
// row in the student's course history, written in the same transaction, and a
// deleted one takes its history rows (and their validations) along.
class TAbaHistoricoTurma : public TAbaHistorico
{
    Q_OBJECT

public:
    TAbaHistoricoTurma(const frame::Contexto& contexto, JanelaHistorico janela,
                       QWidget* parent = nullptr);
    ~TAbaHistoricoTurma() override;

    frame::ParteRegistro Parte(QWidget* pagina);
    void Abre() override;

    // The save's checks in order, each after its message; false abandons it.
    bool ConsisteMatricula();
    // False, after the closed-class message, when the row's class is closed.
    bool PodeExcluir();

private:
    std::unique_ptr<Ui::TAbaHistoricoTurma> ui;

public:
    db::QueryDataSet QueryHistoricoTurma;
    db::QueryDataSet QueryTipoRelacao;

private:
    qlonglong orgaoVinculo();
    void EscolheAtividade();
    void EscolhePeriodo();
    void EscolheTurma();
    void ConceitoMudou();
    void SituacaoMudou();
    void GradeClicada();
    void TravaFrequencia(bool trava);
    db::UpdateAction Aplica(db::DataSet& q, db::UpdateKind tipo);

    JanelaHistorico m_janela;
    ui::DataSource* m_fonte = nullptr;
    // The grade and situation last accepted: a refused change returns to them.
    QVariant m_conceito;
    bool m_mudando = false;
    bool m_frequenciaTravada = false;
};

// The academic activities of the current course link, taken outside a class.
class TAbaAtividadeAcademica : public TAbaHistorico
{
    Q_OBJECT

public:
    TAbaAtividadeAcademica(const frame::Contexto& contexto, JanelaHistorico janela,
                           qlonglong orgaoJanela, QWidget* parent = nullptr);
    ~TAbaAtividadeAcademica() override;

    frame::ParteRegistro Parte(QWidget* pagina);
    void Abre() override;
    // The checks before the save, in order; false with the message and control.
    bool ConsisteAtividade(QWidget*& controle, QString& mensagem);

private:
    std::unique_ptr<Ui::TAbaAtividadeAcademica> ui;

public:
    db::QueryDataSet QueryHistoricoAtividadeAcademica;
    db::QueryDataSet QueryTipoRelacao;

private:
    void AntesDoPost(db::DataSet& q);
    void GradeClicada();
    void EscolheOrgao();
    void EscolhePeriodo();
    void EscolheAtividade();

    JanelaHistorico m_janela;
    qlonglong m_orgaoJanela = 0;
    ui::DataSource* m_fonte = nullptr;
};

// The person's external activities whose credits a course counts.
class TAbaCreditoExterno : public TAbaHistorico
{
    Q_OBJECT

public:
    TAbaCreditoExterno(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TAbaCreditoExterno() override;

    frame::ParteRegistro Parte(QWidget* pagina);
    void Abre() override;
    bool ConsisteAtividadeExtra(QWidget*& controle, QString& mensagem);

private:
    std::unique_ptr<Ui::TAbaCreditoExterno> ui;

public:
    db::QueryDataSet QueryHistoricoAtividadeExtra;

private:
    void AntesDoPost(db::DataSet& q);
    void EscolheInstituicao();
    void EscolhePeriodo();
    void EscolheTipo();

    ui::DataSource* m_fonte = nullptr;
};

// The hooks of the course-link save.
// The link's validated credits do not pass the credits its course (or else
// its level) requires now; false after the message.
bool TestaAproveitamento(const QSqlDatabase& base, qlonglong codCurso, int creditos);
// A new stricto-sensu link receives the proficiency tests its student passed
// at the proficiency office before the ingress, with their history rows, in
// one transaction; a failure keeps the link and says so.
void RecuperacaoProficiencia(const frame::Contexto& contexto, qlonglong codPessoa,
                             qlonglong nrSeqAlunoCursoPG);

} // namespace alunos
