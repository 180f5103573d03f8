#include "frame/clausuladireitos.h"
#include "frame/direitos.h"
#include "platform/db/sql.h"
#include "tests/support/securityfixture.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testpaths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

class ClausulaDireitosTest : public testsupport::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        testsupport::SecurityFixture(db).units();
        frame::criaTabelaDireitos(db, {}, {});
    }

    void direitos(const QList<std::pair<int, const char*>>& linhas)
    {
        db::exec(db, QStringLiteral("DELETE FROM DIREITOSORGAOPG"));
        for (const auto& [orgao, app] : linhas)
            db::exec(db,
                     QStringLiteral("INSERT INTO DIREITOSORGAOPG (CodOrgao, Escopo, Aplicacao) "
                                    "VALUES (:O, 'E', :A)"),
                     {{QStringLiteral("O"), orgao}, {QStringLiteral("A"), QLatin1String(app)}});
    }

    QList<qlonglong> unidades(const QString& sql, const db::Params& params = {})
    {
        const db::RowSet rs = db::select(db, sql, params);
        QList<qlonglong> out;
        for (int r = 0; r < rs.size(); ++r)
            out << rs.integer(r, QStringLiteral("CodOrgao"));
        return out;
    }
};

// Every written form of a meaning admits the same units, with the code bound
// or quoted; "gerencia" on unit 20 opens unit 20 alone in the first meaning
// and every unit in the second.
TEST_F(ClausulaDireitosTest, EachMeaningAdmitsItsUnits)
{
    const QList<qlonglong> todas{1, 10, 20, 100, 101, 1010};
    const struct
    {
        const char* what;
        QList<std::pair<int, const char*>> linhas;
        QList<qlonglong> doOrgao; // the unit's own rights
        QList<qlonglong> geral;   // "gerencia" anywhere opens every unit
    } casos[] = {
        {"the code on its units",
         {{10, "pg0026"}, {100, "pg0026"}, {20, "pg0030"}},
         {10, 100},
         {10, 100}},
        {"gerencia on one unit", {{10, "pg0026"}, {20, "gerencia"}}, {10, 20}, todas},
        {"another code only", {{10, "pg0030"}}, {}, {}},
        {"a quote in the code", {{101, "pg'26"}}, {}, {}},
    };
    const QString base =
        QStringLiteral("SELECT O.CodOrgao FROM ADMINI.ORGAO O WHERE %1 ORDER BY O.CodOrgao");
    const db::Params vinculado{{QStringLiteral("Aplicacao"), QStringLiteral("pg0026")}};
    const QString citado = frame::aplicacaoSql(QStringLiteral("pg0026"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.what);
        direitos(c.linhas);
        const QString col = QStringLiteral("O.CodOrgao");
        EXPECT_EQ(unidades(base.arg(frame::existeDireitoNoOrgao(col, QStringLiteral(":Aplicacao"))),
                           vinculado),
                  c.doOrgao);
        EXPECT_EQ(unidades(base.arg(frame::existeDireitoNoOrgao(col, citado, QStringLiteral("D")))),
                  c.doOrgao);
        EXPECT_EQ(unidades(base.arg(col + QStringLiteral(" in (") +
                                    frame::orgaosComDireito(citado) + QLatin1Char(')'))),
                  c.doOrgao);
        EXPECT_EQ(unidades(QStringLiteral("SELECT DISTINCT O.CodOrgao FROM ADMINI.ORGAO O %1 "
                                          "ORDER BY O.CodOrgao")
                               .arg(frame::juncaoDireitoNoOrgao(col, citado))),
                  c.doOrgao);
        // Several codes at once, and none: "gerencia" alone.
        const QString varios = QStringLiteral("SELECT DISTINCT O.CodOrgao FROM ADMINI.ORGAO O, "
                                              "DIREITOSORGAOPG DPG WHERE O.CodOrgao = "
                                              "DPG.CodOrgao AND %1 ORDER BY O.CodOrgao");
        EXPECT_EQ(unidades(varios.arg(frame::aplicacaoOuGerencia(
                      QStringLiteral("DPG"),
                      QStringList{citado, frame::aplicacaoSql(QStringLiteral("pg9999"))}))),
                  c.doOrgao);
        QList<qlonglong> soGerencia;
        for (const auto& [orgao, app] : c.linhas)
            if (QLatin1String(app) == QLatin1String(frame::kGerencia))
                soGerencia << orgao;
        EXPECT_EQ(
            unidades(varios.arg(frame::aplicacaoOuGerencia(QStringLiteral("DPG"), QStringList{}))),
            soGerencia);
        EXPECT_EQ(unidades(base.arg(frame::existeDireitoOuGerenciaGeral(
                               col, QStringLiteral(":Aplicacao"))),
                           vinculado),
                  c.geral);
        EXPECT_EQ(frame::temDireitoGerencia(db), !soGerencia.isEmpty());
    }
    // The quoted code is the code itself, quote and all.
    direitos({{101, "pg'26"}});
    EXPECT_EQ(unidades(base.arg(frame::existeDireitoNoOrgao(
                  QStringLiteral("O.CodOrgao"), frame::aplicacaoSql(QStringLiteral("pg'26"))))),
              QList<qlonglong>{101});
}

// The rights clause is written in frame/ alone: a subsystem that spells the
// "gerencia" code itself, by literal or by the constant, is named with its line.
TEST(ClausulaDireitos, NoSubsystemWritesItsOwn)
{
    const QDir raiz(testsupport::testPath("TRELMO_SOURCE_DIR"));
    const QStringList pastas{QStringLiteral("alunos"),     QStringLiteral("app"),
                             QStringLiteral("bench"),      QStringLiteral("bolsas"),
                             QStringLiteral("components"), QStringLiteral("credenciamento"),
                             QStringLiteral("cursos"),     QStringLiteral("ensino"),
                             QStringLiteral("pessoas"),    QStringLiteral("relatorios"),
                             QStringLiteral("seguranca")};
    // A literal of the code in SQL or in C++, or the constant; comments may name it.
    const QRegularExpression proibido(QStringLiteral("'gerencia'|\"gerencia\"|\\bkGerencia\\b"),
                                      QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression comentario(QStringLiteral("^\\s*(//|/?\\*)|\\s//\\s.*$"));
    QStringList achados;
    for (const QString& pasta : pastas) {
        ASSERT_TRUE(raiz.exists(pasta)) << pasta.toStdString();
        int arquivos = 0;
        QDirIterator it(raiz.filePath(pasta), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString caminho = it.next();
            QFile f(caminho);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << caminho.toStdString();
            ++arquivos;
            QTextStream in(&f);
            for (int n = 1; !in.atEnd(); ++n) {
                const QString linha = in.readLine();
                QString codigo = linha;
                const QRegularExpressionMatch m = comentario.match(codigo);
                if (m.hasMatch())
                    codigo.truncate(m.capturedStart());
                if (proibido.match(codigo).hasMatch())
                    achados << QStringLiteral("%1:%2: %3")
                                   .arg(raiz.relativeFilePath(caminho))
                                   .arg(n)
                                   .arg(linha.trimmed());
            }
        }
        EXPECT_GT(arquivos, 0) << pasta.toStdString();
    }
    EXPECT_TRUE(achados.isEmpty())
        << "the rights clause written outside frame/clausuladireitos.h:\n"
        << achados.join(QLatin1Char('\n')).toStdString();
}

} // namespace
