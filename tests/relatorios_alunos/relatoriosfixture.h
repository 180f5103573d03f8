/*
 * Registers the report windows on the main window before each test and offers one program with its
 * course as ready rows. A derived fixture runs this SetUp first, calls insereFisica if it needs
 * those rows, adds its own and then opens a window.
 */
#pragma once

// The student report windows on a main window.

#include "relatorios/alunos/janelas.h"
#include "tests/support/construtores.h"
#include "tests/support/janelarelatorio.h"

namespace relalunostest {

class RelatorioAlunosTest : public janelatest::JanelaRelatorioTest
{
protected:
    void SetUp() override
    {
        JanelaRelatorioTest::SetUp();
        relalunos::RegistraJanelas(*principal);
    }

    // Física (200), under the Centro de Ciências (100), teaches the master's
    // course 20.
    void insereFisica()
    {
        using testsupport::insere;
        // Rows go in from parent to child: unit 100, unit 200 below it, program 2, level 1, and
        // last course 20, which refers to the program, the level and unit 200.
        insere(db, testsupport::Unidade{.codigo = 100,
                                        .nome = QString::fromUtf8("Centro de Ciências")});
        insere(db, testsupport::Unidade{.codigo = 200,
                                        .nome = QString::fromUtf8("Programa de Física"),
                                        .superior = 100});
        insere(db, testsupport::Programa{2, 200});
        exec(QStringLiteral("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, "
                            "AmbitoNivelCursoPG) VALUES (1, 'Mestrado', 'S')"));
        insere(db, testsupport::Curso{.codigo = 20,
                                      .nome = QString::fromUtf8("Mestrado em Física"),
                                      .programa = 2,
                                      .nivel = 1,
                                      .orgao = 200});
    }
};

} // namespace relalunostest
