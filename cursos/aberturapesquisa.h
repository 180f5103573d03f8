#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace cursos {

// How the program window opens the research line and project windows. The
// research module registers them; until it does, the program window's items
// that would open one are disabled.
struct AberturaLinha
{
    // 0 from the program's line list, 1 new line of the program, 2 edit.
    int ModoAbertura = 0;
    // The line shown (modes 0 and 2).
    qlonglong CodLinha = 0;
    // A new line belongs to this program ("C" link) and starts with the
    // program's unit and, from the tree, with the area.
    qlonglong CodProgramaNovaLinha = 0;
    qlonglong CodOrgao = 0;
    QString NomeOrgao;
    std::optional<qlonglong> CodAreaConcentracao;
    QString NomeAreaConcentracao;
    // Called by the line window when it closes: the program window reads its
    // lines again.
    std::function<void()> AoFechar;
};

struct AberturaProjeto
{
    // 1 new project of the program, 2 edit.
    int ModoAbertura = 2;
    // The project shown (mode 2).
    qlonglong CodProjeto = 0;
    // The program's unit and code (a new project's origin, the line search).
    qlonglong CodOrgao = 0;
    qlonglong CodPrograma = 0;
    // A new project from the tree starts in this line.
    std::optional<qlonglong> CodLinha;
    QString NomeLinhaPesquisa;
    // Called by the project window when it closes: the program window reads
    // its project list and tree again.
    std::function<void()> AoFechar;
};

struct AberturaPesquisa
{
    std::function<void(const AberturaLinha&)> Linha;
    // The research-project record window.
    std::function<void(const AberturaProjeto&)> ProjPesq;
    // The project window opened by a double click: shows the project.
    std::function<void(qlonglong codProjeto)> Projeto;
};

// The registered windows; empty members until the research module sets them.
AberturaPesquisa& AberturaPesquisaRegistrada();
void RegistraAberturaPesquisa(AberturaPesquisa abertura);

} // namespace cursos
