#pragma once

#include "components/localiza/localizabd.h"
#include "frame/selecaorelatorio.h"

#include <QDate>
#include <memory>

class QLineEdit;
class QRadioButton;

namespace Ui {
class TFormOrientacoes;
}

namespace reldocentes {

struct IntervaloDatas;

// The advisor pick list: university and external advisors, a row per
// advisor, type and program; a restricted user's own units, listed at once.
localiza::DefinicaoLocaliza DefinicaoListaOrientadores(bool restrito);

// "Orientações": the advising totals of all programs or one, one advisor's
// count or advisees, and the listing of a program's or a course's advisors.
// The report options steer the scope buttons; the scope decides the report.
class TFormOrientacoes : public frame::TFormSelecaoRelatorio
{
    Q_OBJECT

public:
    explicit TFormOrientacoes(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormOrientacoes() override;

    // An end before its range's start is emptied after "Data inválida!".
    static void ConfereAte(QLineEdit* de, QLineEdit* ate);

protected:
    bool consiste() override;
    void Solicita(bool imprime) override;

private:
    enum class Escopo { Todos, Programa, Curso, Orientador };
    Escopo escopo() const;
    void OpcaoClick(QRadioButton* opcao);
    void EscopoClick(Escopo e);
    // The one program of a restricted user; false when he has more or none.
    bool ProgramaUnico();
    void ComboEdit2ButtonClick();
    void EscolhePrograma();
    void EscolheOrientador();
    void EscolheCurso();
    bool CalendarioPermitido(QLineEdit* outra1, QLineEdit* outra2);
    IntervaloDatas intervalo(const QLineEdit* de, const QLineEdit* ate) const;
    void limpaCaixa();

    std::unique_ptr<Ui::TFormOrientacoes> ui;
    qlonglong m_curso = 0, m_programa = 0, m_orgao = 0, m_tipo = 0, m_pessoa = 0;
    bool m_externo = false;
    QString m_nomePrograma, m_nomeOrientador;
};

} // namespace reldocentes
