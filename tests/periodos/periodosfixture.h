#pragma once

// A main window with the course module's windows wired, on a small set of
// units, courses, periods and levels.

#include "components/localiza/localizabd.h"
#include "cursos/janelas.h"
#include "platform/db/dialect.h"
#include "platform/db/querydataset.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"
#include "tests/support/construtores.h"
#include "tests/support/janelafixture.h"

#include <QDateTime>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <utility>

namespace periodostest {

class PeriodosTest : public janelatest::JanelaTest
{
protected:
    void SetUp() override
    {
        JanelaTest::SetUp();
        cursos::RegistraJanelas(*principal);
        // Enabled as the login does for a user who may enter them.
        for (const char* nome : {"ActionPeriodo", "ActionPeriodoLetivoCorrente",
                                 "ActionPeriodoCorrente", "ActionReqNivelPos"})
            principal->acao(QLatin1String(nome))->setEnabled(true);
        auto runner = std::make_unique<ui::ScriptedDialogRunner>();
        dialogs = runner.get();
        previo = ui::DialogRunner::setInstance(std::move(runner));
    }

    void TearDown() override
    {
        ui::DialogRunner::setInstance(std::move(previo));
        JanelaTest::TearDown();
    }

    // Unit 1 is its own parent here, a teaching unit of type 35, so that only
    // the pickers' own rule keeps it out of the sub-units.
    void cadastraUnidades()
    {
        const struct
        {
            int code, parent, type;
            const char* name;
            const char* teaching;
        } units[] = {{1, 1, 35, "Universidade", "S"},
                     {10, 1, 35, "Centro de Exatas", nullptr},
                     {100, 10, 4, "Departamento de Matemática", "S"},
                     {101, 10, 4, "Departamento de Física", "S"},
                     {200, 100, 11, "Programa de Matemática", nullptr},
                     {201, 101, 11, "Programa de Física", nullptr}};
        for (const auto& u : units)
            testsupport::insere(db, testsupport::Unidade{.codigo = u.code,
                                                         .nome = QString::fromUtf8(u.name),
                                                         .superior = u.parent,
                                                         .sigla = QStringLiteral("U"),
                                                         .tipo = u.type,
                                                         .ensino = QString::fromLatin1(u.teaching),
                                                         .nomeDeConsulta = true});
    }

    void cadastraNiveis()
    {
        exec(QStringLiteral("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, "
                            "AmbitoNivelCursoPG) VALUES (2, 'Mestrado Acadêmico', 'S')"));
        exec(QStringLiteral("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, "
                            "AmbitoNivelCursoPG) VALUES (4, 'Especialização', 'L')"));
        exec(QStringLiteral("INSERT INTO TIPOREQUISITOTITULO (CodRequisitoTitulo, "
                            "DenominacaoTipoRequisitoTitulo, FormaCalculo) VALUES "
                            "(1, 'Créditos', 'Somar')"));
    }

    // Program 7 (unit 200) with a master's course; a lato-sensu course of the
    // mathematics department with two editions of two classes each.
    void cadastraCursos()
    {
        cadastraNiveis();
        using testsupport::Curso;
        using testsupport::Programa;
        testsupport::insere(db, Programa{.codigo = 7, .orgao = 200});
        testsupport::insere(db, Programa{.codigo = 8, .orgao = 201});
        testsupport::insere(db, Curso{.codigo = 1,
                                      .nome = QStringLiteral("Mestrado em Matemática"),
                                      .programa = 7,
                                      .nivel = 2,
                                      .orgao = 200});
        testsupport::insere(db, Curso{.codigo = 20,
                                      .nome = QStringLiteral("Especialização em Ensino"),
                                      .nivel = 4,
                                      .orgao = 100});
        for (int edicao : {1, 2}) {
            exec(QStringLiteral("INSERT INTO CURSOPGEDICAO (CodCurso, EdicaoCurso, AnoInicio) "
                                "VALUES (20, %1, %2)")
                     .arg(edicao)
                     .arg(2022 + edicao));
            for (const char* turma : {"A", "B"})
                exec(QStringLiteral("INSERT INTO TURMAPGEDICAO (CodCurso, EdicaoCurso, "
                                    "TurmaEdicaoCurso, SiglaTurmaEdicao) VALUES (20, %1, '%2', "
                                    "'%2')")
                         .arg(edicao)
                         .arg(QLatin1String(turma)));
        }
    }

    void cadastraPeriodos()
    {
        int codigo = 0;
        for (const auto& [letra, quantos] : {std::pair{"S", 2}, std::pair{"T", 4}})
            for (int ordem = 1; ordem <= quantos; ++ordem)
                exec(QStringLiteral("INSERT INTO TIPOPERIODO (CodTipoPeriodo, SiglaPeriodo, "
                                    "OrdemPeriodo, DenominacaoTipoPeriodo) VALUES "
                                    "(%1, '%2', %3, '%3º %2')")
                         .arg(++codigo)
                         .arg(QLatin1String(letra))
                         .arg(ordem));
        exec(QStringLiteral("INSERT INTO PERIODOLETIVO (CodPeriodoLetivo, NrSemanas, AnoPeriodo, "
                            "SiglaPeriodo, OrdemPeriodo, IndicadorPeriodoEspecial, "
                            "CodTipoPeriodo, IndicadorPeriodoCorrente) VALUES "
                            "(2005012, 18, 2005, 'S', 1, 'N', 1, 'N')"));
        exec(QStringLiteral("INSERT INTO PERIODOLETIVO (CodPeriodoLetivo, NrSemanas, AnoPeriodo, "
                            "SiglaPeriodo, OrdemPeriodo, IndicadorPeriodoEspecial, "
                            "CodTipoPeriodo, IndicadorPeriodoCorrente) VALUES "
                            "(2005022, 18, 2005, 'S', 2, 'N', 2, 'N')"));
    }

    // The rights table of the main connection, as the login fills it.
    void direitos(const QList<std::pair<int, const char*>>& linhas)
    {
        db::exec(principalDb, QStringLiteral("CREATE TEMP TABLE DIREITOSORGAOPG (CodOrgao "
                                             "INTEGER, Escopo VARCHAR(1), Aplicacao VARCHAR(8))"));
        for (const auto& [orgao, aplicacao] : linhas)
            db::exec(principalDb,
                     QStringLiteral("INSERT INTO DIREITOSORGAOPG (CodOrgao, Escopo, Aplicacao) "
                                    "VALUES (:O, 'E', :A)"),
                     {{QStringLiteral("O"), orgao},
                      {QStringLiteral("A"), QString::fromLatin1(aplicacao)}});
    }

    // The tree's item with the text, anywhere; null when there is none.
    static QTreeWidgetItem* item(QTreeWidget* arvore, const QString& texto)
    {
        const QList<QTreeWidgetItem*> achados =
            arvore->findItems(texto, Qt::MatchExactly | Qt::MatchRecursive);
        return achados.isEmpty() ? nullptr : achados.first();
    }

    static QString dataFim(const QVariant& v)
    {
        return v.isNull() ? QStringLiteral("-")
                          : db::Dialect::toDateTime(v).date().toString(Qt::ISODate);
    }

    // Clicks a picker's button on the page and lists the search's rows
    // (column campo); the row whose column equals escolha is chosen (none:
    // cancelled). Pages may have searches of the same name: the page's own
    // is read.
    QStringList pesquisa(QWidget& pagina, const char* dialogo, const char* botao, const char* campo,
                         const QString& escolha = {})
    {
        auto* dlg = pagina.findChild<localiza::TLocalizaBDDialog*>(QLatin1String(dialogo));
        EXPECT_NE(dlg, nullptr);
        QStringList listados;
        dialogs->addScript([&](QDialog& d) {
            // A search that does not list on opening lists on request.
            if (!dlg->Query()->isActive())
                ui::requireChild<QPushButton>(d, QStringLiteral("SBListarTodos"))->click();
            db::DataSet& q = *dlg->Query();
            const int coluna = q.fieldIndex(QLatin1String(campo));
            for (int r = 0; r < q.recordCount(); ++r)
                listados << q.valueAt(r, coluna).toString().trimmed();
            const int escolhida = escolha.isEmpty() ? -1 : int(listados.indexOf(escolha));
            if (escolhida < 0)
                return;
            q.setRecNo(escolhida + 1);
            auto* ok = ui::requireChild<QPushButton>(d, QStringLiteral("btOk"));
            ok->setEnabled(true);
            ok->click();
        });
        ui::requireChild<QToolButton>(pagina, QLatin1String(botao))->click();
        settle();
        EXPECT_EQ(dialogs->pendingScripts(), 0);
        // The dialog was a window of its own: the toolbar acts on the
        // active one again.
        principal->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(principal.get()));
        return listados;
    }

    ui::ScriptedDialogRunner* dialogs = nullptr;
    std::unique_ptr<ui::DialogRunner> previo;
};

} // namespace periodostest
