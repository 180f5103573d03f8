#pragma once

// The student categories of the yearly graduate summary, shared by its
// lists and counts: each category's rows written once, as conditions with
// the year's bounds and the chosen codes bound, on fixed aliases.
//   APG  an admission (the ALUNOPG view: its level is the course's)
//   R    a registration of the admission (REGISTROALUNOPG)
//   AD   a special-student bond (ALUNODISCIPLINAPG)
// A year runs from 1 January (:AnoInicio) to 1 January of the next
// (:AnoFim); an open end covers every later year.

#include "platform/db/sql.h"

#include <QString>

namespace relgeral {

enum class Categoria {
    Ingressantes,
    Matriculados,
    Titulados,
    Evasoes,
    Especiais,
    Homologados,
    TotalGeral,
    OutroPrograma,
    DestePrograma
};

enum class Escopo { Geral, Orgao, Curso };

// The label the window keeps and the reports print ("Evasões", "de Outro
// Programa", ...).
QString NomeCategoria(Categoria categoria);

// The year's bounds: :AnoInicio and :AnoFim (dates), :Ano (the academic
// periods' year) and :PeriodoInicio, :PeriodoFim (the year's period codes).
db::Params ParametrosAno(int ano);

// The window's choices as the six yearly reports read them, copied when a
// report is made.
struct SelecaoResumo
{
    int CodOrgaoSelecionado = 0;
    int CodCursoSelecionado = 0;
    QString NivelCursoSelecionado;
    QString AnoSelecionado;
    QString NomeOrgaoSelecionado;
    QString CategoriaSelecionada;
    bool IncluirDuplicados = true;
};

// What one report of the summary reads, copied from the window when the
// report is made: the scope, the year, the category and the options.
struct OpcoesResumo
{
    Escopo escopo = Escopo::Orgao;
    Categoria categoria = Categoria::Ingressantes;
    int ano = 0;
    bool duplicados = true;
    int orgao = 0;
    int curso = 0;
    QString nomeOrgao;
    QString nivelCurso;
    // The level boxes: specialization (with improvement courses in the
    // lists), academic master's, professional master's, doctorate; and the
    // counts' "Total".
    bool especializacao = true;
    bool mestrado = true;
    bool profissional = true;
    bool doutorado = true;
    bool total = true;
};

namespace regras {

// Types of registration the categories name.
inline constexpr int kDefesa = 15;
inline constexpr int kHomologacao = 16;
// The evasion types, as SQL text (fixed codes).
QString TiposEvasao();
// The class relations that count as taking a class, as SQL text.
QString RelacoesCursou();

// Admissions whose admission date lies in the year; without duplicates,
// only those still open.
QString Ingressantes(bool duplicados);
// Admissions begun by the year's end, not left before the year began (the
// latest registration up to the year's end leaves the course on a date
// before it), and without a defence before the year; without duplicates,
// only a person's latest admission to the course.
QString Matriculados(bool duplicados);
// Registration R of a type dated in the year (defences, homologations).
QString RegistroNoAno(int tipo);
// Registration R of an evasion type dated in the year; without duplicates,
// only when it is the admission's latest (highest sequence).
QString Evasoes(bool duplicados);
// The admission is still out at the year's end: on its latest registration
// date up to then, a registration that leaves or suspends the course.
QString AindaForaNoFimDoAno();
// Bond AD of type '1' covering the year; without duplicates, only when it
// is the person's latest bond covering the year.
QString Especiais(bool duplicados);
// The admission took, in a period of the year, a class of an activity of
// the organ :OrgaoAtividade (doOrgao) or of any other organ.
QString CursouTurmaNoAno(bool doOrgao);
// The joins and conditions after the admission frame (APG) of a count of
// admitted, enrolled, defended, homologated or evasions (registrations,
// without the still-out test), from its " JOIN" or " WHERE" on.
QString ClausulaContagem(Categoria categoria, bool duplicados);
// A column of the admission's latest registration (latest date, then
// highest sequence; RL, its type TRL), up to the year's end when
// ateOFimDoAno: null without one.
QString UltimoRegistro(const QString& coluna, bool ateOFimDoAno);

} // namespace regras

} // namespace relgeral
