#include "frame/clausuladireitos.h"
#include "frame/direitos.h"
#include "platform/db/sql.h"
#include "tests/support/securityfixture.h"
#include "tests/support/sourcetext.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testpaths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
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
// SQL or in C++, or the constant), the rights table's name, or a column of the
// rights row the helpers join (TabelaDireitos() names it DPG) written beside
// them, each line as "path:line: text". Comments may name any of them;
// literals are read joined, as SQL. A folder that is missing or holds no
// source is a finding too, so that a rename cannot empty the check.
QStringList clausulasEscritasAMao(const QDir& raiz, const QList<Pasta>& pastas)
{
    const auto ci = QRegularExpression::CaseInsensitiveOption;
    const QRegularExpression constante(QStringLiteral("\\bkGerencia\\b"));
    const QRegularExpression gerenciaSql(QStringLiteral("'gerencia'"), ci);
    const QRegularExpression gerenciaCpp(QStringLiteral("^\\s*gerencia\\s*$"), ci);
    const QRegularExpression tabela(QStringLiteral("DIREITOSORGAOPG"), ci);
    // A column of the row's alias, or the code's column under any alias (the
    // applications' table ADMINI.aplicacao aside).
    const QRegularExpression coluna(
        QStringLiteral("\\bDPG\\s*\\.\\s*\\w|\\b(?!ADMINI\\b)\\w+\\s*\\.\\s*Aplicacao\\b"), ci);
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
            const QString original = QString::fromUtf8(f.readAll());
            const QStringList linhas = original.split(QLatin1Char('\n'));
            const testsupport::SourceText fonte = testsupport::readSource(original);
            QSet<int> vistas;
            const QStringList codigo = fonte.code.split(QLatin1Char('\n'));
            for (int n = 0; n < codigo.size(); ++n)
                if (constante.match(codigo[n]).hasMatch())
                    vistas << n + 1;
            for (const testsupport::SourceText::Literal& t : fonte.literals) {
                QList<QRegularExpression> padroes{gerenciaSql, gerenciaCpp};
                if (pasta.tabela)
                    padroes << tabela << coluna;
                for (const QRegularExpression& p : padroes) {
                    auto ms = p.globalMatch(t.text);
                    while (ms.hasNext())
                        vistas << t.lines.value(ms.next().capturedStart(), t.lines.value(0));
                }
            }
            QList<int> ordem(vistas.begin(), vistas.end());
            std::sort(ordem.begin(), ordem.end());
            for (const int n : ordem)
                achados << QStringLiteral("%1:%2: %3")
                               .arg(raiz.relativeFilePath(caminho))
                               .arg(n)
                               .arg(linhas.value(n - 1).trimmed());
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
// its "gerencia" arm, in a subfolder and in any case, beside the helpers'
// rights table, behind a comment, split across literals or after a "//" in a
// string; a helper's call, a comment, another table's columns and C++ names
// pass, and a fixture folder may make the table.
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
        {"the code's condition written beside TabelaDireitos()", "relatorios/geral/a.cpp",
         "    sql += TabelaDireitos() + QStringLiteral(\" WHERE DPG.Aplicacao = :Aplicacao \"\n"
         "                                              \"and DPG.CodOrgao = C.CodOrgao\");",
         true},
        {"the unit's join beside TabelaDireitos(), lower case", "alunos/a.cpp",
         "    sql += TabelaDireitos() + \" where c.CodOrgao = dpg . codorgao\";", true},
        {"the code under another alias", "alunos/a.cpp",
         "    \"exists (select 1 from \" + tabela + \" R where R.Aplicacao = :A)\"", true},
        {"behind a block comment at the start of a line", "alunos/a.cpp",
         "    /* the units */ \"join DIREITOSORGAOPG D on D.CodOrgao = C.CodOrgao\"", true},
        {"the table's name split across literals", "relatorios/a.cpp",
         "    \"select 1 from DIREITOS\" /* the rights */\n"
         "    u8\"ORGAOPG D where D.CodOrgao = O.CodOrgao\"",
         true},
        {"after a // inside a string", "alunos/a.cpp",
         "    QStringLiteral(\"http://x // y\") + \"join DIREITOSORGAOPG D\";", true},
        {"gerencia after a /* inside a string", "alunos/a.cpp",
         "    QString s = \"/* \"; QString t = \"D.Aplicacao = 'gerencia'\";", true},
        {"a block comment over lines", "alunos/a.cpp",
         "    /* DIREITOSORGAOPG DPG.Aplicacao\n"
         "       'gerencia' */ x();",
         false},
        {"another table's columns", "alunos/a.cpp",
         "    \"select X.Escopo, X.CodOrgao from CREDENCIADO X\"", false},
        {"the applications' table", "alunos/a.cpp",
         "    \"SELECT cd_aplicacao FROM ADMINI.aplicacao a, admini . Aplicacao\"", false},
        {"C++ members named as the columns", "alunos/a.cpp",
         "    p.insert(QStringLiteral(\"Aplicacao\"), o.aplicacao); e = o.escopo;", false},
        {"a quote in a character literal", "alunos/a.cpp",
         "    if (c == '\"') x(\"DPG\"); // DIREITOSORGAOPG", false},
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
