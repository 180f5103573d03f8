/*
 * Prepares the main window and a small database for tests of grade windows, then lets the tests
 * add enrolments and answer search dialogs. SetUp puts in a scripted dialog runner, registers the
 * windows, and writes units, program, course, people, activities and offerings in that order, so
 * that rows come before those that name them. A test adds students with aluno, opens a window and
 * picks search results with escolhe, which queues its answer on the shared runner. TearDown hands
 * the earlier runner back.
 */
#pragma once

// A program (unit 200) with classes of its activities in 2024/1, students of
// every relation type, and the windows of the grades registered.

#include "ensino/janelas.h"
#include "platform/ui/dialogs.h"
#include "tests/ensino/ensinofixture.h"
#include "tests/support/janelafixture.h"
#include "tests/ui/printers.h"

#include <QToolButton>
#include <ostream>

// Texts readable in failure messages.
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '[' << l.join(QStringLiteral("], [")).toStdString() << ']';
}

namespace conceitostest {

using namespace ensinotest;

// Year 2024, order 01 and last digit 2, which periodo reads as the letter S: the first S period of
// the year.
constexpr int kPeriodo = 2024012;

class ConceitosTest : public janelatest::JanelaTest
{
protected:
    void SetUp() override
    {
        // db and principal, used from here on, are inherited, so the base set-up runs first.
        JanelaTest::SetUp();
        auto runner = std::make_unique<ui::ScriptedDialogRunner>();
        // The raw pointer is taken before the move, which leaves runner empty. It doesn't own the
        // object and is valid only until TearDown replaces the runner.
        dialogs = runner.get();
        previo = ui::DialogRunner::setInstance(std::move(runner));
        principal->usuario.EscopoTotal = true;
        ensino::RegistraJanelas(*principal);
        for (const char* acao : {"ActionApropriaConceito", "ActionRelConceitosAtividade"})
            principal->acao(QString::fromLatin1(acao))->setEnabled(true);

        // Among these rows are 2023012, where the program and the classes start, and 2024012, the
        // period of the offerings.
        periodos(db, 'S', 2023, 2024);
        tiposRelacao(db);
        for (const auto& [tipo, nome] : {std::pair{5, "Cancelado"}, std::pair{10, "Dispensado"}})
            db::exec(db,
                     QStringLiteral("INSERT INTO TIPORELACAO (TipoRelacao, "
                                    "DenominacaoTipoRelacao, IndicadorOcupaVaga) VALUES "
                                    "(:T, :N, 'N')"),
                     {{QStringLiteral("T"), tipo}, {QStringLiteral("N"), QString::fromUtf8(nome)}});
        // Unit 100 goes in before unit 200, which names it as its superior and, after the update
        // below, as its reference.
        testsupport::insere(
            db, testsupport::Unidade{.codigo = 100, .nome = QStringLiteral("Instituto de Física")});
        testsupport::insere(db, testsupport::Unidade{.codigo = 200,
                                                     .nome = QStringLiteral("Programa de Física"),
                                                     .superior = 100,
                                                     .sigla = QStringLiteral("PPGFIS")});
        exec(QStringLiteral(
            "UPDATE ADMINI.ORGAO SET CodOrgaoReferencia = 100 WHERE CodOrgao = 200"));
        testsupport::insere(db, testsupport::Programa{1, 200});
        // Without a WHERE this changes every program row; at this point the table is expected to
        // hold the one just inserted.
        exec(QStringLiteral("UPDATE PROGRAMAPG SET PeriodoLetivoPrograma = 2023012"));
        exec(QStringLiteral("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, "
                            "SiglaNivelCursoPG) VALUES (2, 'Mestrado Acadêmico', 'ME')"));
        testsupport::insere(db, testsupport::Curso{.codigo = 50,
                                                   .nome = QStringLiteral("Mestrado em Física"),
                                                   .programa = 1,
                                                   .nivel = 2,
                                                   .orgao = 200});
        // All six people, number 9 included, get link 1 in course 50. That matches the default
        // vinculo of Matricula, so a regular enrolment made by aluno has a course row to join.
        for (const auto& [codigo, nome] :
             {std::pair{1, "Ana Lima"}, std::pair{2, "Bruno Reis"}, std::pair{3, "Carla Dias"},
              std::pair{4, "Davi Souza"}, std::pair{5, "Elisa Prado"},
              std::pair{9, "Prof. Igor Nunes"}}) {
            testsupport::insere(db, testsupport::Pessoa{codigo, QString::fromUtf8(nome)});
            exec(QStringLiteral("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso) "
                                "VALUES (%1, 1, 50)")
                     .arg(codigo));
        }
        // Person 3 also has a special link numbered 1, the number aluno stores when especial is
        // true. The other people have no such row.
        exec(QStringLiteral("INSERT INTO ALUNODISCIPLINAPG (CodPessoa, NrSeqAlunoDisciplinaPG, "
                            "CodOrgao) VALUES (3, 1, 200)"));
        atividade(db, 10, 'D', {{2023012}});
        atividade(db, 11, 'D', {{2023012}});
        turma(db, 10, "A", 2023012);
        turma(db, 11, "A", 2023012);
        // The classes exist since 2023012 but are offered in kPeriodo alone.
        oferecimento(db, 10, kPeriodo);
        oferecimento(db, 11, kPeriodo);
    }

    void TearDown() override
    {
        // The replaced runner comes back as an unused return value and is destroyed here, so
        // dialogs must not be used afterwards.
        ui::DialogRunner::setInstance(std::move(previo));
        JanelaTest::TearDown();
    }

    // An enrolment with its grade and attendance (null when not given).
    void aluno(qlonglong pessoa, qlonglong atividade, int tipo, const char* conceito = nullptr,
               QVariant frequencia = {}, bool especial = false)
    {
        // Class A, sequence 1 and course link 1 come from the defaults of Matricula, and match the
        // classes written in SetUp.
        matricula(db, {.pessoa = pessoa,
                       .atividade = atividade,
                       .periodo = kPeriodo,
                       .tipo = tipo,
                       .conceito = conceito,
                       .especial = especial ? 1 : 0});
        // An invalid QVariant skips the update and leaves the attendance as the insert left it.
        // The update filters by person and activity, not by period, which is enough while aluno
        // writes in kPeriodo alone.
        if (frequencia.isValid())
            db::exec(db,
                     QStringLiteral("UPDATE HISTORICOMATRICULATURMAPG SET Frequencia = :F "
                                    "WHERE CodPessoa = :P AND CodAtividadeEnsino = :A"),
                     {{QStringLiteral("F"), frequencia},
                      {QStringLiteral("P"), pessoa},
                      {QStringLiteral("A"), atividade}});
    }

    // A search answered with the row whose field holds the value.
    void escolhe(QWidget& janela, const char* botao, const char* campo, const QVariant& valor)
    {
        // The answer is queued before the click, because the dialog is run while the click is
        // handled. campo is captured as a pointer, so its text must outlive the script, as a
        // literal does; valor is copied.
        dialogs->addScript([campo, valor](QDialog& d) {
            escolheNaPesquisa(d, QString::fromLatin1(campo), valor);
        });
        auto* b = janela.findChild<QToolButton*>(QString::fromLatin1(botao));
        // A failed assertion returns from this helper only: the calling test goes on, with the
        // script still queued.
        ASSERT_NE(b, nullptr) << botao;
        b->click();
        voltaDoDialogo();
    }

    ui::ScriptedDialogRunner* dialogs = nullptr;
    std::unique_ptr<ui::DialogRunner> previo;
};

} // namespace conceitostest
