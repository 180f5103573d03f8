#pragma once

// The four proficiency report windows: registrations of a period, exam
// results, students without the requirement, and those eligible for the
// test (or the fee summary).

#include "relatorios/alunos/formprogramarelatorio.h"
#include "relatorios/alunos/qrproficiencia.h"

#include <memory>

class QLineEdit;

namespace Ui {
class TFormRelInscritosProficiencia;
class TFormRelAlunosProficiencia;
class TFormRelAlunosSemProficiencia;
class TFormRelAlunosAptosProficiencia;
} // namespace Ui

namespace relalunos {

// What the proficiency windows share: the program, course, language and
// period picks they have (found by name: ComboEdit1, ComboEdit2,
// ComboEdit3, cePeriodoLetivo, each with its "...Botao" and "...Limpa"),
// the date ranges (DateEdit1 to DateEdit4) and the logo answer.
class TFormProficiencia : public TFormProgramaRelatorio
{
    Q_OBJECT

protected:
    TFormProficiencia(const frame::Contexto& contexto, const QString& aplicacao, QWidget* parent);

    // After setupUi: connects the picks and dates the window has.
    void LigaEscolhas();
    // The window's periods (PERIODOLETIVO PL), their values in p.
    virtual QString CondicaoPeriodo(db::Params* p) const = 0;
    // The choices common to the reports, dates read from their boxes.
    OpcoesProficiencia Opcoes() const;
    // The unit of the logo: -1 (none) for "Não".
    int Logo() const;
    void Avisa(const char* texto) const;

    qlonglong m_curso = 0, m_idioma = 0, m_periodo = 0;

private:
    void EscolhePrograma();
    void EscolheCurso();
    void EscolheIdioma();
    void EscolhePeriodo();
};

class TFormRelInscritosProficiencia : public TFormProficiencia
{
    Q_OBJECT

public:
    explicit TFormRelInscritosProficiencia(const frame::Contexto& contexto,
                                           QWidget* parent = nullptr);
    ~TFormRelInscritosProficiencia() override;

protected:
    QString CondicaoPeriodo(db::Params* p) const override;
    bool consiste() override;
    void Solicita(bool imprime) override;

private:
    std::unique_ptr<Ui::TFormRelInscritosProficiencia> ui;
};

class TFormRelAlunosProficiencia : public TFormProficiencia
{
    Q_OBJECT

public:
    explicit TFormRelAlunosProficiencia(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormRelAlunosProficiencia() override;

protected:
    QString CondicaoPeriodo(db::Params*) const override { return {}; }
    bool consiste() override;
    void Solicita(bool imprime) override;

private:
    std::unique_ptr<Ui::TFormRelAlunosProficiencia> ui;
};

class TFormRelAlunosSemProficiencia : public TFormProficiencia
{
    Q_OBJECT

public:
    explicit TFormRelAlunosSemProficiencia(const frame::Contexto& contexto,
                                           QWidget* parent = nullptr);
    ~TFormRelAlunosSemProficiencia() override;

protected:
    QString CondicaoPeriodo(db::Params*) const override { return {}; }
    bool consiste() override;
    void Solicita(bool imprime) override;

private:
    std::unique_ptr<Ui::TFormRelAlunosSemProficiencia> ui;
};

class TFormRelAlunosAptosProficiencia : public TFormProficiencia
{
    Q_OBJECT

public:
    explicit TFormRelAlunosAptosProficiencia(const frame::Contexto& contexto,
                                             QWidget* parent = nullptr);
    ~TFormRelAlunosAptosProficiencia() override;

protected:
    QString CondicaoPeriodo(db::Params* p) const override;
    bool consiste() override;
    void Solicita(bool imprime) override;

private:
    std::unique_ptr<Ui::TFormRelAlunosAptosProficiencia> ui;
};

} // namespace relalunos
