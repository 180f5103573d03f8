#pragma once

// "Seleção de Relatórios de Alunos do Stricto Sensu": the lists of active and
// non-active students and special students, the registration sheet and the
// card sheet, each kind on a panel of its own. The picks of every panel share
// one set of codes: the last program, course or student chosen anywhere.

#include "components/localiza/localizabd.h"
#include "frame/selecaorelatorio.h"

#include <QDate>
#include <memory>
#include <optional>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace frame {
class TFormPrincipal;
}

namespace Ui {
class TFormSeleciona2;
}

namespace relalunos {

class TFormSeleciona2 : public frame::TFormSelecaoRelatorio
{
    Q_OBJECT

public:
    explicit TFormSeleciona2(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormSeleciona2() override;

protected:
    // The registration sheet's checks, each failure told; the lists check
    // as they are asked for.
    bool consiste() override;
    void Solicita(bool imprime) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    enum class Tipo { Ativo, NaoAtivo, AtivoEspecial, NaoAtivoEspecial, Ficha, Cartao, Historico };
    Tipo tipo() const;
    void MudaTipo();
    void AtualizaAtivo();
    void AtualizaNaoAtivo();
    void AtualizaAtivoEspecial();
    void AtualizaNaoAtivoEspecial();
    void MudaBuscaFicha();
    void AtualizaFicha();
    void AtualizaCartao();
    void AtualizaBotoes();

    void EscolhePrograma(QLineEdit* edit, QLineEdit* curso);
    void EscolheCurso(QLineEdit* edit, QLineEdit* programa, QCheckBox* porPrograma);
    // The course of the registration or card sheet; the former's copies its unit.
    void EscolheCursoFolha(QLineEdit* edit, bool copiaOrgao);
    void EscolheAluno(QLineEdit* edit);

    void SolicitaAtivo(bool imprime);
    void SolicitaNaoAtivo(bool imprime);
    void SolicitaAtivoEspecial(bool imprime);
    void SolicitaNaoAtivoEspecial(bool imprime);
    void SolicitaFicha(bool imprime);
    void SolicitaCartao(bool imprime);
    // The final transcript of the one student chosen.
    void CriaPainelHistorico();
    void SolicitaHistorico(bool imprime);

    // A failed check: its message and, when given, the control that takes
    // the focus; true when it failed.
    static bool Falta(bool falta, const char* mensagem, QWidget* foco = nullptr);
    // The end of a range: its date, or today when blank.
    static QDate Fim(const QLineEdit* caixa);
    static QDate Inicio(const QLineEdit* caixa);
    template <class R> void PreparaLista(R& relatorio, bool logo, bool cpf) const;

    std::unique_ptr<Ui::TFormSeleciona2> ui;
    QRadioButton* m_historico = nullptr;
    QLineEdit* m_alunoHistorico = nullptr;
    qlonglong m_orgao = 0, m_orgaoSuperior = 0, m_curso = 0, m_nivel = 0, m_pessoa = 0;
};

// The student pick of the sheets: with the rights table and condition of a
// user without full scope (:Aplicacao), listed as it opens when asked.
localiza::DefinicaoLocaliza DefinicaoAlunos(const QString& tabelaDireitos,
                                            const QString& condicaoDireitos, bool carregaAoAbrir);

// The main window's "Aluno" report action opens the window.
void RegistraSelecaoStrictoSensu(frame::TFormPrincipal& principal);

} // namespace relalunos
