#include "frame/clausuladireitos.h"
#include "frame/direitos.h"
#include "platform/db/sql.h"
#include "tests/support/securityfixture.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testpaths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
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
// or quoted; "gerencia" on unit 20 opens unit 20 alone in the first meaning,
// every unit in the second, and nothing in the code-alone one.
TEST_F(ClausulaDireitosTest, EachMeaningAdmitsItsUnits)
{
    const QList<qlonglong> todas{1, 10, 20, 100, 101, 1010};
    const struct
    {
        const char* what;
        QList<std::pair<int, const char*>> linhas;
        QList<qlonglong> doOrgao;  // the unit's own rights
        QList<qlonglong> geral;    // "gerencia" anywhere opens every unit
        QList<qlonglong> algum;    // any code on the unit
        QList<qlonglong> soCodigo; // the code itself, on the unit or its parent
    } casos[] = {
        {"the code on its units",
         {{10, "pg0026"}, {100, "pg0026"}, {20, "pg0030"}},
         {10, 100},
         {10, 100},
         {10, 20, 100},
         {10, 100, 101}},
        {"gerencia on one unit",
         {{10, "pg0026"}, {20, "gerencia"}},
         {10, 20},
         todas,
         {10, 20},
         {10, 100, 101}},
        {"another code only", {{10, "pg0030"}}, {}, {}, {10}, {}},
        {"a quote in the code", {{101, "pg'26"}}, {}, {}, {101}, {}},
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
        EXPECT_EQ(unidades(base.arg(frame::existeDireitoNoOrgao(
                      col, QStringList{citado, frame::aplicacaoSql(QStringLiteral("pg9999"))}))),
                  c.doOrgao);
        EXPECT_EQ(unidades(base.arg(frame::existeAlgumDireitoNoOrgao(col))), c.algum);
        for (const qlonglong orgao : todas)
            EXPECT_EQ(frame::temAlgumDireitoNoOrgao(db, orgao), c.algum.contains(orgao)) << orgao;
        EXPECT_EQ(unidades(base.arg(frame::existeDireitoDaAplicacao(
                               {col, QStringLiteral("O.CodOrgaoHierarquicamSuperior")},
                               QStringLiteral(":Aplicacao"), QStringLiteral("D"))),
                           vinculado),
                  c.soCodigo);
    }
    // The quoted code is the code itself, quote and all.
    direitos({{101, "pg'26"}});
    EXPECT_EQ(unidades(base.arg(frame::existeDireitoNoOrgao(
                  QStringLiteral("O.CodOrgao"), frame::aplicacaoSql(QStringLiteral("pg'26"))))),
              QList<qlonglong>{101});
}

// A folder the check reads; `tabela`: the rights table's name is refused
// there too (the fixtures of app/ and bench/ make the table).
struct Pasta
{
    QString nome;
    bool tabela;
};

// The rights clause written outside frame/: the "gerencia" code (a literal in
// SQL or in C++, or the constant) or the rights table's name, each line as
// "path:line: text". Comments may name either. A folder that is missing or
// holds no source is a finding too, so that a rename cannot empty the check.
QStringList clausulasEscritasAMao(const QDir& raiz, const QList<Pasta>& pastas)
{
    const QRegularExpression gerencia(QStringLiteral("'gerencia'|\"gerencia\"|\\bkGerencia\\b"),
                                      QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression tabela(QStringLiteral("DIREITOSORGAOPG"),
                                    QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression comentario(QStringLiteral("^\\s*(//|/?\\*)|\\s//\\s.*$"));
    QStringList achados;
    for (const Pasta& pasta : pastas) {
        int arquivos = 0;
        QDirIterator it(raiz.filePath(pasta.nome), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString caminho = it.next();
            QFile f(caminho);
            if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
                achados << raiz.relativeFilePath(caminho) + QStringLiteral(": unreadable");
                continue;
            }
            ++arquivos;
            QTextStream in(&f);
            for (int n = 1; !in.atEnd(); ++n) {
                const QString linha = in.readLine();
                QString codigo = linha;
                const QRegularExpressionMatch m = comentario.match(codigo);
                if (m.hasMatch())
                    codigo.truncate(m.capturedStart());
                if (gerencia.match(codigo).hasMatch() ||
                    (pasta.tabela && tabela.match(codigo).hasMatch()))
                    achados << QStringLiteral("%1:%2: %3")
                                   .arg(raiz.relativeFilePath(caminho))
                                   .arg(n)
                                   .arg(linha.trimmed());
            }
        }
        if (arquivos == 0)
            achados << pasta.nome + QStringLiteral(": no source file");
    }
    return achados;
}

// The rights clause is written in frame/ alone: a subsystem or component line
// that names the rights table or spells "gerencia" is named with its line.
TEST(ClausulaDireitos, NoSubsystemWritesItsOwn)
{
    QList<Pasta> pastas;
    for (const char* nome : {"alunos", "bolsas", "components", "credenciamento", "cursos", "ensino",
                             "pessoas", "relatorios", "seguranca"})
        pastas << Pasta{QLatin1String(nome), true};
    pastas << Pasta{QStringLiteral("app"), false} << Pasta{QStringLiteral("bench"), false};
    const QStringList achados =
        clausulasEscritasAMao(QDir(testsupport::testPath("TRELMO_SOURCE_DIR")), pastas);
    EXPECT_TRUE(achados.isEmpty())
        << "the rights clause written outside frame/clausuladireitos.h:\n"
        << achados.join(QLatin1Char('\n')).toStdString();
}

// The check itself: a restriction written by hand is found with or without
// its "gerencia" arm, in a subfolder and in any case; a helper's call and a
// comment pass, and a fixture folder may make the table.
TEST(ClausulaDireitos, TheCheckFindsAHandWrittenRestriction)
{
    const struct
    {
        const char* what;
        const char* arquivo;
        const char* linha;
        bool achado;
    } casos[] = {
        {"with the gerencia arm", "relatorios/geral/a.cpp",
         "    \"exists (select 1 from DIREITOSORGAOPG D where D.CodOrgao = O.CodOrgao and \"\n"
         "    \"(D.Aplicacao = :A or D.Aplicacao = 'gerencia'))\"",
         true},
        {"without the gerencia arm", "relatorios/geral/a.cpp",
         "    \"exists (select 1 from DIREITOSORGAOPG D where D.CodOrgao = O.CodOrgao and \"\n"
         "    \"D.Aplicacao = :A)\"",
         true},
        {"the table joined, lower case", "alunos/a.h",
         "    \"join direitosorgaopg d on d.CodOrgao = C.CodOrgao\"", true},
        {"the gerencia constant alone", "alunos/a.cpp", "    if (app == frame::kGerencia) return;",
         true},
        {"a helper", "alunos/a.cpp",
         "    frame::existeDireitoNoOrgao(QStringLiteral(\"O.CodOrgao\"), QStringLiteral(\":A\"));",
         false},
        {"a comment", "alunos/a.cpp", "    // the units of DIREITOSORGAOPG, 'gerencia' or not",
         false},
        {"a fixture making the table", "bench/a.cpp",
         "    exec(\"CREATE TEMP TABLE DIREITOSORGAOPG (CodOrgao INTEGER)\");", false},
        {"gerencia in a fixture", "bench/a.cpp", "    const char* g = \"gerencia\";", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QDir raiz(dir.path());
        for (const char* arquivo : {"alunos/b.cpp", "relatorios/b.cpp", "bench/b.cpp", c.arquivo}) {
            const QString caminho = raiz.filePath(QLatin1String(arquivo));
            ASSERT_TRUE(QDir().mkpath(QFileInfo(caminho).path()));
            QFile f(caminho);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Text));
            f.write(QByteArray("namespace x {\n") +
                    (QLatin1String(arquivo) == QLatin1String(c.arquivo) ? c.linha : "") + "\n}\n");
        }
        const QStringList achados =
            clausulasEscritasAMao(raiz, {{QStringLiteral("alunos"), true},
                                         {QStringLiteral("relatorios"), true},
                                         {QStringLiteral("bench"), false}});
        if (c.achado) {
            ASSERT_FALSE(achados.isEmpty());
            EXPECT_TRUE(
                achados.first().startsWith(QLatin1String(c.arquivo) + QStringLiteral(":2:")))
                << achados.first().toStdString();
        } else {
            EXPECT_TRUE(achados.isEmpty()) << achados.join(QLatin1Char('\n')).toStdString();
        }
    }
    // A folder that is gone is named.
    QTemporaryDir vazio;
    EXPECT_EQ(clausulasEscritasAMao(QDir(vazio.path()), {{QStringLiteral("alunos"), true}}),
              QStringList{QStringLiteral("alunos: no source file")});
}

} // namespace
