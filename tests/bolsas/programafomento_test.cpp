#include "bolsas/formprogramafomento.h"
#include "tests/bolsas/janelabolsas.h"
#include "tests/support/falhasimulada.h"
#include "tests/support/titulosinteiros.h"

#include <QMdiArea>
#include <QPointer>

namespace {

using bolsas::TFormBolsasProgramaFomento;

// Funding program 12 is this system's and managed by the unit of program 200;
// 5 is registered for another system too.
class ProgramaFomentoTest : public bolsastest::JanelaBolsasTest
{
protected:
    void SetUp() override
    {
        JanelaBolsasTest::SetUp();
        fomento(5, "Fomento de Dois Sistemas", 300);
        exec(QStringLiteral("INSERT INTO BOLSASNOVO.PROGRAMAFOMENTOSISTEMA (CodProgramaFomento, "
                            "cd_sistema) VALUES (5, 'bibliosis')"));
        fomento(12, "Demanda Social de Letras", 200);
    }

    void fomento(int codigo, const char* nome, int gestor)
    {
        db::exec(db,
                 QStringLiteral("INSERT INTO BOLSASNOVO.PROGRAMAFOMENTO (CodProgramaFomento, "
                                "NomeProgramaFomento, CodOrgaoFinanciador, CodOrgaoGestor, "
                                "DataInicio) VALUES (:C, :N, 10, :G, :D)"),
                 {{QStringLiteral("C"), codigo},
                  {QStringLiteral("N"), QString::fromUtf8(nome)},
                  {QStringLiteral("G"), gestor},
                  {QStringLiteral("D"), QStringLiteral("2024-01-01")}});
        db::exec(db,
                 QStringLiteral("INSERT INTO BOLSASNOVO.PROGRAMAFOMENTOSISTEMA "
                                "(CodProgramaFomento, cd_sistema) VALUES (:C, 'trelmosis')"),
                 {{QStringLiteral("C"), codigo}});
    }

    TFormBolsasProgramaFomento* abre()
    {
        aciona("ActionProgramaFomento");
        EXPECT_EQ(novasMensagens().join(QLatin1Char('\n')).toStdString(), "");
        return janela<TFormBolsasProgramaFomento>();
    }

    // Novo, then a name, both units by their pickers and the dates.
    void preenche(TFormBolsasProgramaFomento* j, const QString& nome, const QString& inicio,
                  const QString& fim)
    {
        aciona("ActionNovo");
        digita(j, "DBEditPrograma", nome);
        escolhe(QStringLiteral("CodOrgao"), 10);
        clica(j, "BotaoFinanciador");
        escolhe(QStringLiteral("CodOrgao"), 200);
        clica(j, "BotaoGestor");
        digita(j, "DBDateEditDtIniProg", inicio);
        digita(j, "DBDateEditDtFimProg", fim);
    }

    int programas(const char* nome)
    {
        return db::selectValue(db,
                               QStringLiteral("SELECT COUNT(*) FROM BOLSASNOVO.PROGRAMAFOMENTO "
                                              "WHERE NomeProgramaFomento = :N"),
                               {{QStringLiteral("N"), QString::fromUtf8(nome)}})
            .toInt();
    }
};

// The checks stop a save in their order; what passes them is saved with the
// next code and its registration for this system, and is listed first.
TEST_F(ProgramaFomentoTest, ANewProgramIsCheckedThenSavedWithItsRegistration)
{
    TFormBolsasProgramaFomento* j = abre();
    ASSERT_NE(j, nullptr);
    const struct
    {
        const char* nome;
        const char* inicio;
        const char* fim;
        const char* recusa;
    } casos[] = {
        {"Bolsa Pro", "01082024", "", "É necessário informar o Nome do Programa correto!"},
        {"Bolsa Prog", "01082024", "31072024",
         "A Data de Início deve ser menor ou igual a Data de Fim!"},
    };
    for (const auto& c : casos) {
        preenche(j, QString::fromUtf8(c.nome), QString::fromLatin1(c.inicio),
                 QString::fromLatin1(c.fim));
        novasMensagens();
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), QStringList{QString::fromUtf8(c.recusa)}) << c.nome;
        EXPECT_EQ(j->Estado(), frame::EstadoForm::Inclusao);
        aciona("ActionCancelar");
    }
    // Ten characters and an end on the start day pass.
    preenche(j, QStringLiteral("Bolsa Prog"), QStringLiteral("01082024"),
             QStringLiteral("01082024"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Operação completada!")});
    EXPECT_EQ(j->Estado(), frame::EstadoForm::Navegando);
    const db::RowSet r = db::select(
        db, QStringLiteral("SELECT F.CodProgramaFomento, F.CodOrgaoFinanciador, F.CodOrgaoGestor, "
                           "S.cd_sistema FROM BOLSASNOVO.PROGRAMAFOMENTO F JOIN "
                           "BOLSASNOVO.PROGRAMAFOMENTOSISTEMA S ON S.CodProgramaFomento = "
                           "F.CodProgramaFomento WHERE F.NomeProgramaFomento = 'Bolsa Prog'"));
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.integer(0, QStringLiteral("CodProgramaFomento")), 13);
    EXPECT_EQ(r.integer(0, QStringLiteral("CodOrgaoFinanciador")), 10);
    EXPECT_EQ(r.integer(0, QStringLiteral("CodOrgaoGestor")), 200);
    EXPECT_EQ(r.text(0, QStringLiteral("cd_sistema")), QStringLiteral("trelmosis"));
    j->QueryProgramaFomento.first();
    EXPECT_EQ(j->QueryProgramaFomento.field(QStringLiteral("CodProgramaFomento")).asInteger(), 13);
    auto* grade = filho<ui::DBGrid>(j, "DBGridProgFomento");
    EXPECT_EQ(grade->model()->index(0, 0).data().toString(), QStringLiteral("Bolsa Prog"));
}

// The program and its registration are written together or not at all.
TEST_F(ProgramaFomentoTest, AFailedRegistrationLeavesNoProgram)
{
    TFormBolsasProgramaFomento* j = abre();
    ASSERT_NE(j, nullptr);
    preenche(j, QStringLiteral("Programa Sem Registro"), QStringLiteral("01082024"), {});
    {
        testsupport::FalhaAoInserir falha(principalDb,
                                          QStringLiteral("BOLSASNOVO.PROGRAMAFOMENTOSISTEMA"));
        aciona("ActionSalvar");
    }
    EXPECT_EQ(programas("Programa Sem Registro"), 0);
    EXPECT_EQ(j->Estado(), frame::EstadoForm::Inclusao);
    EXPECT_FALSE(novasMensagens().contains(QStringLiteral("Operação completada!")));
    // The typed program is still there to save again.
    aciona("ActionSalvar");
    EXPECT_EQ(programas("Programa Sem Registro"), 1);
}

// A restricted user lists the programs of his own scope units only, not
// those of a unit he holds rights on without a scope row.
TEST_F(ProgramaFomentoTest, ARestrictedUserListsTheProgramsOfHisScopeUnits)
{
    fomento(14, "Apoio à Pesquisa em História", 300);
    restrito({200}, {200, 300}, QStringLiteral("pg0231"));
    TFormBolsasProgramaFomento* j = abre();
    ASSERT_NE(j, nullptr);
    QStringList codigos;
    for (j->QueryProgramaFomento.first(); !j->QueryProgramaFomento.eof();
         j->QueryProgramaFomento.next())
        codigos << j->QueryProgramaFomento.field(QStringLiteral("CodProgramaFomento")).asString();
    EXPECT_EQ(codigos, QStringList{QStringLiteral("12")});
    // So does the search, and the managing-unit picker offers his unit.
    QStringList achados;
    listaDoDialogo(QStringLiteral("CodProgramaFomento"), &achados);
    aciona("ActionLocaliza");
    voltaDoDialogo();
    EXPECT_EQ(achados, QStringList{QStringLiteral("12")});
    aciona("ActionNovo");
    QStringList gestores;
    listaDoDialogo(QStringLiteral("CodOrgao"), &gestores);
    clica(j, "BotaoGestor");
    EXPECT_EQ(gestores, QStringList{QStringLiteral("200")});
    aciona("ActionCancelar");
}

// An unused program goes with its registration; one with a scholarship
// program stays, and so does one another system still registers.
TEST_F(ProgramaFomentoTest, DeletionTakesTheRegistrationAndSparesProgramsInUse)
{
    fomento(20, "Programa Sem Uso Algum", 200);
    exec(QStringLiteral("INSERT INTO BOLSASNOVO.PROGRAMABOLSA (CodProgramaBolsa, "
                        "NomeProgramaBolsa, CodProgramaFomento, DataInicio) VALUES (1, "
                        "'Bolsa de Letras', 12, '2024-01-01')"));
    TFormBolsasProgramaFomento* j = abre();
    ASSERT_NE(j, nullptr);
    const auto exclui = [&](int codigo) {
        ASSERT_TRUE(j->QueryProgramaFomento.locate(QStringLiteral("CodProgramaFomento"), codigo));
        messages->answer(QMessageBox::Yes);
        novasMensagens();
        aciona("ActionExcluir");
    };
    exclui(12);
    EXPECT_EQ(novasMensagens(),
              QStringList{QStringLiteral("Não é possivel fazer a exclusão!\n\rPrograma Bolsa já "
                                         "criado com esse Programa Fomento.")});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BOLSASNOVO.PROGRAMAFOMENTOSISTEMA "
                                   "WHERE CodProgramaFomento = 12")),
              1);
    exclui(5);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BOLSASNOVO.PROGRAMAFOMENTOSISTEMA "
                                   "WHERE CodProgramaFomento = 5")),
              2);
    EXPECT_TRUE(novasMensagens().contains(
        QStringLiteral("Existe(m) referência(s) a este registro. Não é possível excluí-lo!")));
    exclui(20);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BOLSASNOVO.PROGRAMAFOMENTO "
                                   "WHERE CodProgramaFomento = 20")),
              0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BOLSASNOVO.PROGRAMAFOMENTOSISTEMA "
                                   "WHERE CodProgramaFomento = 20")),
              0);
}

// In the main window of a small screen the list shows its headings whole
// beside a program of a long name, as it opens and as it is read again after
// a save of a program of the longest name.
TEST_F(ProgramaFomentoTest, TheListShowsItsHeadingsWholeOnASmallScreen)
{
    principal->showNormal();
    principal->resize(1024, 700);
    settle();
    fomento(13, "Programa Institucional de Demanda Social para Mestrado", 200);
    TFormBolsasProgramaFomento* j = abre();
    ASSERT_NE(j, nullptr);
    settle();
    {
        SCOPED_TRACE("opened");
        testsupport::confereTitulosInteiros(*j);
    }
    preenche(j,
             QStringLiteral("Programa de Apoio a Pos-Graduacao das Instituicoes de Ensino "
                            "Superior Pa"),
             QStringLiteral("01082024"), QString());
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Operação completada!")});
    settle();
    SCOPED_TRACE("read again");
    testsupport::confereTitulosInteiros(*j);
}

// The window goes whole after it read the programs: closed by the person,
// and, opened again, with the program left while it is still open. Its list
// closes after its form and controls; nothing of it reaches them then.
TEST_F(ProgramaFomentoTest, TheWindowGoesWholeClosedAndWhenTheProgramEndsWithItOpen)
{
    QPointer<TFormBolsasProgramaFomento> j = abre();
    ASSERT_FALSE(j.isNull());
    ASSERT_TRUE(j->QueryProgramaFomento.isActive());
    principal->mdiArea()->closeActiveSubWindow();
    settle();
    EXPECT_TRUE(j.isNull());

    j = abre();
    ASSERT_FALSE(j.isNull());
    principal.reset();
    EXPECT_TRUE(j.isNull());
    EXPECT_EQ(novasMensagens(), QStringList());
}

} // namespace
