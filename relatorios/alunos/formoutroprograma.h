#pragma once

// The windows of the class enrolments across programs: "Relatório de Alunos
// de outro Programa" and "Relatório de Alunos em outro Programa".

#include "relatorios/alunos/formprogramarelatorio.h"

#include <memory>

class QLineEdit;

namespace Ui {
class TFormRelAlunoOutroPrograma;
class TFormRelAlunoEmOutroPrograma;
} // namespace Ui

namespace relalunos {

// What the two windows share: the program, student, period, other program
// and situation picks (the last three behind their boxes), the sort list
// and the request; `emOutro` is the second window, whose students are the
// program's and whose other program is the destination.
class TFormOutroPrograma : public TFormProgramaRelatorio
{
    Q_OBJECT

protected:
    TFormOutroPrograma(const frame::Contexto& contexto, const QString& aplicacao, bool emOutro,
                       QWidget* parent);
    // After setupUi.
    void Liga();
    bool consiste() override;
    void Solicita(bool imprime) override;

    qlonglong m_ano = 0;

private:
    const char* Outro() const;
    void EscolhePrograma();
    void EscolheAluno();
    void EscolhePeriodo();
    void EscolheOutro();
    void EscolheSituacao();
    void LimpaEscolhas();

    bool m_emOutro;
    qlonglong m_pessoa = 0, m_periodo = 0, m_outro = 0, m_situacao = 0;
};

class TFormRelAlunoOutroPrograma : public TFormOutroPrograma
{
    Q_OBJECT

public:
    explicit TFormRelAlunoOutroPrograma(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormRelAlunoOutroPrograma() override;

private:
    std::unique_ptr<Ui::TFormRelAlunoOutroPrograma> ui;
};

class TFormRelAlunoEmOutroPrograma : public TFormOutroPrograma
{
    Q_OBJECT

public:
    explicit TFormRelAlunoEmOutroPrograma(const frame::Contexto& contexto,
                                          QWidget* parent = nullptr);
    ~TFormRelAlunoEmOutroPrograma() override;

private:
    std::unique_ptr<Ui::TFormRelAlunoEmOutroPrograma> ui;
};

} // namespace relalunos
