#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace frame {
struct Contexto;
}

namespace alunos {

// The class shown by the history editor's "Visualizar Dados".
struct TurmaHistorico
{
    qlonglong CodPessoa = 0; // the student, whose course level is shown
    qlonglong CodAtividadeEnsino = 0;
    qlonglong PeriodoLetivo = 0;
    QString CodTurma;
    qlonglong NrSeqTurma = 0;
};

// The course transcript of one link, as the history editor asks for it.
struct PedidoHistorico
{
    qlonglong CodPessoa = 0;
    qlonglong CodCurso = 0;
    qlonglong NrSeqAlunoCursoPG = 0;
    qlonglong CodOrgaoLogo = 0; // 0: printed without the program's logo
    bool Banca = true;
    bool Curriculo = false;
    bool Situacao = false;
    bool TodasAtividades = true; // false lists only approved items
    bool ConceitoParcialBanca = false;
    bool MelhoresConceitos = false;
    bool Imprimir = false; // else previewed
};

// The per-connection table the transcript expects to exist (one column
// "Obs"), created or emptied before each transcript.
inline const QString kTabelaHistorico = QStringLiteral("TEMP_HISTORICO");

// How the history editor opens the class window and the transcript. Their
// modules register them; until they do, the editor's buttons that would open
// one are disabled.
struct AberturaHistorico
{
    std::function<void(const frame::Contexto&, const TurmaHistorico&)> DadosTurma;
    std::function<void(const frame::Contexto&, QWidget* dono, const PedidoHistorico&)> Historico;
};

// The registered windows; empty members until their modules set them.
AberturaHistorico& AberturaHistoricoRegistrada();
void RegistraAberturaHistorico(AberturaHistorico abertura);

} // namespace alunos
