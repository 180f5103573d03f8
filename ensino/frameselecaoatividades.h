#pragma once

// The two-list editor that enrols one student in the classes of one organ's
// activities for one academic period. The host window chooses the student,
// the organ and the period, sets the fields below, calls CarregaAluno, and
// on its Save calls SalvaMatricula; moves live only in the lists until then.

#include "frame/contexto.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

namespace frame {
class TFormAncestral;
}
namespace report {
class Report;
}

namespace ensino {

enum class ModoMatricula;

// One row of either list.
struct TurmaDaLista
{
    QString SiglaAtividadeEnsino;
    QString NomeAtividadeEnsino;
    QString CodTurma;
    qlonglong CodAtividadeEnsino = 0;
    int NrSeqTurma = 0;
};

// What "Visualizar Dados Turma" shows: a class of the available list for
// the student and the period.
struct PedidoDadosTurma
{
    QString CodPessoa;
    QString PeriodoLetivo;
    TurmaDaLista Turma;
};

class TFrameSelecaoAtividades : public QWidget
{
    Q_OBJECT

public:
    explicit TFrameSelecaoAtividades(frame::TFormAncestral& janela, QWidget* parent = nullptr);
    ~TFrameSelecaoAtividades() override;

    // Set by the host before loading.
    QString CodPessoa;
    QString CodOrgao;         // the organ whose activities' classes are listed
    QString CodCurso;         // handed to the receipt
    qlonglong NrSeqAluno = 0; // course link, or the special link in special mode
    bool AlunoEspecial = false;

    // Kept per host window, not shared between windows.
    QString PeriodoSelecionado; // seven-digit period code
    bool ModoOutroPrograma = false;
    bool EmitirComprovante = false;

    // Loads both lists for the student.
    void CarregaAluno();
    void CarregaListas();
    // Empties both lists.
    void LimpaListas();
    // Writes the difference in one transaction, then the receipt
    // (0 preview, 1 print, 2 none). False when refused or failed (the
    // message was shown, nothing written, the lists keep their content).
    bool SalvaMatricula(int opcaoComprovante);
    // Before the host closes: false when the lists differ from the
    // database and the person answered No to the warning.
    bool VerificaAlteracoes();

    const QList<TurmaDaLista>& Disponiveis() const;
    const QList<TurmaDaLista>& Selecionadas() const;

    // Opens the class details (without the student's course level); by
    // default the class window in the main window's area. Empty: the button
    // stays disabled.
    std::function<void(const PedidoDadosTurma&)> AbreDadosTurma;
    // Set: the receipt's preview goes here instead of the preview window.
    std::function<void(report::Report&)> OnPreviewComprovante;

    // The moves, buttons and sort choices, as their controls run them.
    void AtualizaBotoes();
    void BBVaiClick();
    void BBVaiTudoClick();
    void BBVoltaClick();
    void BBVoltaTudoClick();
    void RadioGroup1Click();
    void RadioGroup2Click();
    void ButtonDadosTurmaClick();

private:
    // Moves the rows at the source list's positions; a closed class reloads
    // both lists instead and gives false.
    bool Move(bool vai, const QList<int>& indices);
    ModoMatricula Modo() const;
    // Inside the save's transaction: removals, then additions.
    void GravaDiferenca();
    void EmiteComprovante(int opcaoComprovante);

    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace ensino
