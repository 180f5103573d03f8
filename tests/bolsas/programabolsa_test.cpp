#include "bolsas/formprogramabolsa.h"
#include "platform/util/walltime.h"
#include "tests/bolsas/janelabolsas.h"
#include "tests/support/diassemmeianoite.h"
#include "tests/support/falhasimulada.h"

#include <QApplication>
#include <QCheckBox>
#include <QTabWidget>

namespace {

using bolsas::TFormBolsasProgramaBolsa;

// Funding program 12 is managed by a unit of no graduate program, 13 by
// graduate program 200's unit.
class ProgramaBolsaTest : public bolsastest::JanelaBolsasTest
{
protected:
    void SetUp() override
    {
        JanelaBolsasTest::SetUp();
        for (const auto& [codigo, gestor] : {std::pair{12, 400}, std::pair{13, 200}}) {
            db::exec(db,
                     QStringLiteral("INSERT INTO BOLSASNOVO.PROGRAMAFOMENTO (CodProgramaFomento, "
                                    "NomeProgramaFomento, CodOrgaoFinanciador, CodOrgaoGestor, "
                                    "DataInicio) VALUES (:C, :N, 10, :G, '2020-01-01')"),
                     {{QStringLiteral("C"), codigo},
                      {QStringLiteral("N"), QStringLiteral("Fomento %1").arg(codigo)},
                      {QStringLiteral("G"), gestor}});
            db::exec(db,
                     QStringLiteral("INSERT INTO BOLSASNOVO.PROGRAMAFOMENTOSISTEMA "
                                    "(CodProgramaFomento, cd_sistema) VALUES (:C, 'trelmosis')"),
                     {{QStringLiteral("C"), codigo}});
        }
    }

    // A running program of funding program 12.
    void programa(int codigo, const char* nome, const char* folha, const char* voluntario)
    {
        db::exec(
            db,
            QStringLiteral("INSERT INTO BOLSASNOVO.PROGRAMABOLSA (CodProgramaBolsa, "
                           "NomeProgramaBolsa, NrMesesDuracaoMaxima, CargaHorariaSemanal, "
                           "DataInicio, IndicadorGeraPagamento, IndicadorVoluntario, "
                           "CodProgramaFomento) VALUES (:C, :N, 24, 40, '2024-01-01', :F, :V, 12)"),
            {{QStringLiteral("C"), codigo},
             {QStringLiteral("N"), QString::fromUtf8(nome)},
             {QStringLiteral("F"), QString::fromLatin1(folha)},
             {QStringLiteral("V"), QString::fromLatin1(voluntario)}});
    }

    TFormBolsasProgramaBolsa* abre()
    {
        aciona("ActionProgramaBolsa");
        auto* j = janela<TFormBolsasProgramaBolsa>();
        EXPECT_EQ(novasMensagens().join(QLatin1Char('\n')).toStdString(), "");
        return j;
    }

    // Novo with funding program 12 and the fields given ("" leaves one empty).
    void novo(TFormBolsasProgramaBolsa* j, const QString& nome, const QString& horas,
              const QString& meses)
    {
        aciona("ActionNovo");
        digita(j, "DBEditPrograma", nome);
        escolhe(QStringLiteral("CodProgramaFomento"), 12);
        clica(j, "BotaoProgFomento");
        digita(j, "DBEditCHSem", horas);
        digita(j, "DBEditNrMesesDur", meses);
    }

    QStringList publico(const QString& nome)
    {
        const db::RowSet rs = db::select(
            db,
            QStringLiteral("SELECT A.TipoVinculoPessoa FROM BOLSASNOVO.PUBLICOALVOPROGRAMABOLSA "
                           "A JOIN BOLSASNOVO.PROGRAMABOLSA P ON P.CodProgramaBolsa = "
                           "A.CodProgramaBolsa WHERE P.NomeProgramaBolsa = :N ORDER BY 1"),
            {{QStringLiteral("N"), nome}});
        QStringList tipos;
        for (int r = 0; r < rs.size(); ++r)
            tipos << rs.value(r, 0).toString();
        return tipos;
    }

    QStringList valores(const QString& nome)
    {
        const db::RowSet rs = db::select(
            db,
            QStringLiteral("SELECT V.ValorBolsa, V.Moeda FROM BOLSASNOVO.VALORBOLSA V JOIN "
                           "BOLSASNOVO.PROGRAMABOLSA P ON P.CodProgramaBolsa = V.CodProgramaBolsa "
                           "WHERE P.NomeProgramaBolsa = :N ORDER BY V.CodValorBolsa"),
            {{QStringLiteral("N"), nome}});
        QStringList out;
        for (int r = 0; r < rs.size(); ++r)
            out << QString::number(rs.value(r, 0).toDouble()) + QLatin1Char(' ') +
                       rs.value(r, 1).toString();
        return out;
    }

    int programas(const QString& nome)
    {
        return db::selectValue(db,
                               QStringLiteral("SELECT COUNT(*) FROM BOLSASNOVO.PROGRAMABOLSA "
                                              "WHERE NomeProgramaBolsa = :N"),
                               {{QStringLiteral("N"), nome}})
            .toInt();
    }
};

// The session ends at the first reading after a renamed program's commit
// (PostgreSQL): told saved, the window stays on the program saved, not on the
// list's first, and the next Alterar and Salvar change that program.
TEST_F(ProgramaBolsaTest, ASessionLostAfterTheCommitLeavesTheWindowOnTheProgramSaved)
{
    if (testsupport::testEngine() != db::Engine::Postgres)
        GTEST_SKIP() << "a SQLite connection has no server session to lose";
    programa(60, "Bolsa Sessenta", "N", "N");
    programa(61, "Bolsa Sessenta e Um", "N", "N");
    programa(62, "Bolsa Sessenta e Dois", "N", "N");
    cortaAposGravar(QStringLiteral("PROGRAMABOLSA"));
    TFormBolsasProgramaBolsa* j = abre();
    ASSERT_NE(j, nullptr);
    ASSERT_TRUE(j->QueryPrograma.locate(QStringLiteral("CodProgramaBolsa"), 61));
    aciona("ActionAlterar");
    digita(j, "DBEditPrograma", QStringLiteral("Bolsa Renomeada"));
    novasMensagens();
    cortaQuando(QStringLiteral("SELECT COUNT(*) > 0 FROM BOLSASNOVO.PROGRAMABOLSA_GUARDADA WHERE "
                               "NomeProgramaBolsa = 'Bolsa Renomeada'"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{janelatest::kSalvoSemAtualizar});
    EXPECT_EQ(j->Estado(), frame::EstadoForm::Navegando);
    EXPECT_EQ(j->QueryPrograma.field(QStringLiteral("CodProgramaBolsa")).asInteger(), 61);
    EXPECT_EQ(filho<QLineEdit>(j, "DBEditPrograma")->text(), QStringLiteral("Bolsa Renomeada"));

    aciona("ActionAlterar");
    digita(j, "DBEditPrograma", QStringLiteral("Bolsa Outra Vez"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Operação completada!")});
    EXPECT_EQ(db::selectValue(db, QStringLiteral("SELECT NomeProgramaBolsa FROM "
                                                 "BOLSASNOVO.PROGRAMABOLSA WHERE "
                                                 "CodProgramaBolsa = 61"))
                  .toString(),
              QStringLiteral("Bolsa Outra Vez"));
    EXPECT_EQ(programas(QStringLiteral("Bolsa Sessenta")), 1);
}

// The checks in their order, at their limits; an unpaid program needs no
// value.
TEST_F(ProgramaBolsaTest, TheProgramsChecksStopASaveAtTheirLimits)
{
    TFormBolsasProgramaBolsa* j = abre();
    ASSERT_NE(j, nullptr);
    const struct
    {
        const char* nome;
        const char* horas;
        const char* meses;
        const char* resposta;
    } casos[] = {
        {"", "40", "24", "É necessário informar o Nome do Programa!"},
        {"Bolsa Pro", "40", "24",
         "É necessário informar um Nome do Programa com tamanho maior que 10!"},
        {"Bolsa A 10", "40", "24", "Operação completada!"},
        {"Bolsa Sem Horas", "", "24", " A carga horária semanal deve ser preenchida!"},
        {"Bolsa Zero Horas", "0", "24", " A carga horária semanal deve ser maior que 0 (Zero)! "},
        {"Bolsa Cem Horas", "100", "24",
         " A carga horária semanal não pode ultrapassar (99 horas)! "},
        {"Bolsa Noventa e Nove", "99", "24", "Operação completada!"},
        {"Bolsa Zero Meses", "40", "0",
         "O Nr de Meses de duração máxima do Bolsista no Programa deve ser maior que 0 (Zero)! "},
    };
    for (const auto& c : casos) {
        novo(j, QString::fromUtf8(c.nome), QString::fromLatin1(c.horas),
             QString::fromLatin1(c.meses));
        // Unpaid: saved without a value.
        marca(j, "CheckBoxGeraFolhaPagamento", false);
        novasMensagens();
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), QStringList{QString::fromUtf8(c.resposta)}) << c.nome;
        const bool salvo = QString::fromUtf8(c.resposta).startsWith(QStringLiteral("Operação"));
        EXPECT_EQ(programas(QString::fromUtf8(c.nome)), salvo ? 1 : 0) << c.nome;
        EXPECT_EQ(valores(QString::fromUtf8(c.nome)), QStringList{}) << c.nome;
        if (!salvo)
            aciona("ActionCancelar");
    }
}

// A paid program is saved with its target public and its first value in one
// transaction; a later save follows the target public's boxes.
TEST_F(ProgramaBolsaTest, APaidProgramIsSavedWithItsTargetPublicAndFirstValueTogether)
{
    TFormBolsasProgramaBolsa* j = abre();
    ASSERT_NE(j, nullptr);
    const QString nome = QStringLiteral("Bolsa de Doutorado Pleno");
    novo(j, nome, QStringLiteral("40"), QStringLiteral("48"));
    marca(j, "CheckBoxGeraFolhaPagamento", true);
    clica(j, "CheckBox2");
    clica(j, "CheckBox3");
    EXPECT_EQ(filho<QCheckBox>(j, "CheckBox3")->text(),
              QStringLiteral("Mestrdo Profissionalizante"));
    filho<QTabWidget>(j, "PageControl1")->setCurrentWidget(filho<QWidget>(j, "TabValorBolsa"));
    digita(j, "DBEditValorBolsa", QStringLiteral("2200"));
    {
        testsupport::FalhaAoInserir falha(principalDb, QStringLiteral("BOLSASNOVO.VALORBOLSA"));
        aciona("ActionSalvar");
    }
    EXPECT_EQ(programas(nome), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BOLSASNOVO.PUBLICOALVOPROGRAMABOLSA")), 0);
    EXPECT_FALSE(novasMensagens().contains(QStringLiteral("Operação completada!")));
    // Once more, with nothing in the way.
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens().join(QLatin1Char('|')).toStdString(), "Operação completada!");
    EXPECT_EQ(programas(nome), 1);
    EXPECT_EQ(publico(nome), (QStringList{QStringLiteral("7"), QStringLiteral("16")}));
    EXPECT_EQ(valores(nome), QStringList{QStringLiteral("2200 Real")});

    filho<QTabWidget>(j, "PageControl1")->setCurrentWidget(filho<QWidget>(j, "TabDefinePrograma"));
    ASSERT_TRUE(j->QueryPrograma.locate(QStringLiteral("NomeProgramaBolsa"), nome));
    aciona("ActionAlterar");
    clica(j, "CheckBox1");
    clica(j, "CheckBox2");
    clica(j, "CheckBox3");
    aciona("ActionSalvar");
    EXPECT_EQ(publico(nome), QStringList{QStringLiteral("6")});
    EXPECT_EQ(valores(nome), QStringList{QStringLiteral("2200 Real")});
}

// A volunteer program has no value: its value tab stays shut.
TEST_F(ProgramaBolsaTest, AVolunteerProgramsValueTabIsRefused)
{
    programa(30, "Monitoria Voluntária de Letras", "N", "S");
    TFormBolsasProgramaBolsa* j = abre();
    ASSERT_NE(j, nullptr);
    ASSERT_TRUE(j->QueryPrograma.locate(QStringLiteral("CodProgramaBolsa"), 30));
    auto* abas = filho<QTabWidget>(j, "PageControl1");
    abas->setCurrentWidget(filho<QWidget>(j, "TabValorBolsa"));
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Não é possível definir Valor de Bolsa "
                                                           "para um Programa Voluntário!")});
    EXPECT_EQ(abas->currentWidget()->objectName(), QStringLiteral("TabDefinePrograma"));
}

// Under a graduate program's own funding a restricted user is offered its
// own modality only; the program shows neither box and needs no value.
TEST_F(ProgramaBolsaTest, AGraduateProgramsOwnFundingTakesItsModalityAndNoValue)
{
    for (const auto& [codigo, nome] : {std::pair{2, "Mestrado"}, std::pair{6, "Demanda Social"}})
        db::exec(db,
                 QStringLiteral("INSERT INTO BOLSASNOVO.MODALIDADEBOLSA (CodModalidadeBolsa, "
                                "DenominacaoModalidadeBolsa) VALUES (:C, :N)"),
                 {{QStringLiteral("C"), codigo}, {QStringLiteral("N"), QString::fromUtf8(nome)}});
    restrito({200}, {200}, QStringLiteral("pg0232"));
    TFormBolsasProgramaBolsa* j = abre();
    ASSERT_NE(j, nullptr);
    aciona("ActionNovo");
    novasMensagens();
    clica(j, "BotaoModalidade");
    EXPECT_EQ(novasMensagens(),
              QStringList{QStringLiteral("Selecione um Programa Fomento antes!")});
    // Only the funding program of his unit is offered.
    QStringList fomentos;
    listaDoDialogo(QStringLiteral("CodProgramaFomento"), &fomentos);
    clica(j, "BotaoProgFomento");
    EXPECT_EQ(fomentos, QStringList{QStringLiteral("13")});
    escolhe(QStringLiteral("CodProgramaFomento"), 13);
    clica(j, "BotaoProgFomento");
    EXPECT_FALSE(filho<QWidget>(j, "CheckBoxVoluntario")->isVisible());
    EXPECT_FALSE(filho<QWidget>(j, "CheckBoxGeraFolhaPagamento")->isVisible());
    QStringList modalidades;
    listaDoDialogo(QStringLiteral("CodModalidadeBolsa"), &modalidades);
    clica(j, "BotaoModalidade");
    EXPECT_EQ(modalidades, QStringList{QStringLiteral("6")});
    const QString nome = QStringLiteral("Demanda Social de Letras");
    digita(j, "DBEditPrograma", nome);
    digita(j, "DBEditCHSem", QStringLiteral("40"));
    digita(j, "DBEditNrMesesDur", QStringLiteral("24"));
    novasMensagens();
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Operação completada!")});
    EXPECT_EQ(programas(nome), 1);
    EXPECT_EQ(valores(nome), QStringList{});
}

// The value history: the program's end may not cut its current value; a new
// value differs from the previous one, starts within the program and closes
// the previous one the day before it starts.
TEST_F(ProgramaBolsaTest, ANewValueClosesThePreviousOneInItsOwnSave)
{
    programa(31, "Bolsa Institucional de Letras", "S", "N");
    exec(QStringLiteral("INSERT INTO BOLSASNOVO.VALORBOLSA (CodValorBolsa, CodProgramaBolsa, "
                        "ValorBolsa, DataInicio, DataFim, Moeda) VALUES (7, 31, 2000, "
                        "'2024-08-01', '2025-07-31', 'Real')"));
    TFormBolsasProgramaBolsa* j = abre();
    ASSERT_NE(j, nullptr);
    ASSERT_TRUE(j->QueryPrograma.locate(QStringLiteral("CodProgramaBolsa"), 31));
    auto* abas = filho<QTabWidget>(j, "PageControl1");

    aciona("ActionAlterar");
    messages->answer(QMessageBox::Yes);
    clica(j, "BotaoDtFimProg");
    EXPECT_EQ(novasMensagens().size(), 1); // the question
    digita(j, "DBDateEditDtFimProg", QStringLiteral("30062025"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens().join(QLatin1Char('|')).toStdString(),
              QStringList{QStringLiteral("A bolsa tem um valor definido até a data 31/07/2025.\r\n"
                                         "A Data Fim do Programa deve ser maior ou igual a essa "
                                         "data!")}
                  .join(QLatin1Char('|'))
                  .toStdString());
    EXPECT_EQ(abas->currentWidget()->objectName(), QStringLiteral("TabValorBolsa"));
    aciona("ActionCancelar");
    abas->setCurrentWidget(filho<QWidget>(j, "TabValorBolsa"));
    novasMensagens();

    aciona("ActionNovo");
    // The previous value is proposed, and refused as it stands.
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("É necessário informar o Valor da "
                                                           "Bolsa diferente do anterior!")});
    digita(j, "DBEditValorBolsa", QStringLiteral("2300"));
    digita(j, "DBDateEditDtIni", QStringLiteral("01122023"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(),
              QStringList{QStringLiteral("Data de Início do Valor da Bolsa deve ser maior que a "
                                         "Data de Início do Programa de Bolsa")});
    // Not on or before the previous value's own start: it would end before it began.
    for (const char* inicio : {"01062024", "01082024"}) {
        digita(j, "DBDateEditDtIni", QString::fromLatin1(inicio));
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(),
                  QStringList{QStringLiteral("Data de Início do Valor da Bolsa deve ser maior que "
                                             "a Data de Início do Valor anterior")})
            << inicio;
    }
    EXPECT_EQ(db::selectValue(db, QStringLiteral("SELECT DataFim FROM BOLSASNOVO.VALORBOLSA "
                                                 "WHERE CodValorBolsa = 7"))
                  .toDate(),
              QDate(2025, 7, 31));
    digita(j, "DBDateEditDtIni", QStringLiteral("01022025"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{});
    const db::RowSet rs =
        db::select(db, QStringLiteral("SELECT CodValorBolsa, ValorBolsa, DataInicio, DataFim FROM "
                                      "BOLSASNOVO.VALORBOLSA WHERE CodProgramaBolsa = 31 ORDER BY "
                                      "CodValorBolsa"));
    ASSERT_EQ(rs.size(), 2);
    EXPECT_EQ(rs.value(0, 3).toDate(), QDate(2025, 1, 31));
    EXPECT_EQ(rs.value(1, 0).toLongLong(), 8);
    EXPECT_EQ(rs.value(1, 1).toDouble(), 2300);
    EXPECT_EQ(rs.value(1, 2).toDate(), QDate(2025, 2, 1));
    EXPECT_EQ(rs.value(1, 3).toDate(), QDate(2025, 7, 31));
}

} // namespace

namespace {

// Worded by the person's act: a new value is an inclusion, the boxes an edit.
const QString kOutroUsuarioInclusao =
    QStringLiteral("O registro foi alterado ou excluído por outro usuário; nenhuma linha foi "
                   "afetada pela inclusão.");
const QString kOutroUsuarioAlteracao =
    QStringLiteral("O registro foi alterado ou excluído por outro usuário; nenhuma linha foi "
                   "afetada pela alteração.");
const QString kMesmoCodigo = QStringLiteral("Existe um registro que usa esse código!");

class ProgramaBolsaOutraMesaTest : public ProgramaBolsaTest
{
protected:
    // What another desk saves between this window's read and its save.
    void outraMesa(const char* sql)
    {
        if (*sql)
            db::exec(tdb->openConnection(QStringLiteral("outra")), QString::fromUtf8(sql));
    }

    void fechaJanelas()
    {
        principal->mdiArea()->closeAllSubWindows();
        settle();
        novasMensagens();
    }

    // "value start/end" of program 31's values, in their order.
    QStringList valores31()
    {
        const db::RowSet rs = db::select(
            db, QStringLiteral("SELECT ValorBolsa, DataInicio, DataFim FROM BOLSASNOVO.VALORBOLSA "
                               "WHERE CodProgramaBolsa = 31 ORDER BY CodValorBolsa"));
        QStringList out;
        for (int r = 0; r < rs.size(); ++r)
            out << QStringLiteral("%1 %2/%3")
                       .arg(rs.value(r, 0).toDouble())
                       .arg(rs.date(r, QStringLiteral("DataInicio")).toString(Qt::ISODate),
                            rs.date(r, QStringLiteral("DataFim")).toString(Qt::ISODate));
        return out;
    }
};

} // namespace

// The new value closes the previous one as the list read it: another desk's
// change or delete of that row since refuses the save whole (no new value),
// and the new value stays typed.
TEST_F(ProgramaBolsaOutraMesaTest, ANewValueClosesThePreviousOneOnlyAsItWasRead)
{
    programa(31, "Bolsa Institucional de Letras", "S", "N");
    const struct
    {
        const char* nome;
        const char* outra;
        QStringList depois; // empty: saved
        QStringList valores;
    } casos[] = {
        {"this desk alone", "", {}, {"2000 2024-08-01/2025-01-31", "2300 2025-02-01/2025-07-31"}},
        {"another desk changed it",
         "UPDATE BOLSASNOVO.VALORBOLSA SET ValorBolsa = 2100 WHERE CodValorBolsa = 7",
         {kOutroUsuarioInclusao},
         {"2100 2024-08-01/2025-07-31"}},
        {"another desk deleted it",
         "DELETE FROM BOLSASNOVO.VALORBOLSA WHERE CodValorBolsa = 7",
         {kOutroUsuarioInclusao},
         {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        exec(QStringLiteral("DELETE FROM BOLSASNOVO.VALORBOLSA"));
        exec(QStringLiteral("INSERT INTO BOLSASNOVO.VALORBOLSA (CodValorBolsa, CodProgramaBolsa, "
                            "ValorBolsa, DataInicio, DataFim, Moeda) VALUES (7, 31, 2000, "
                            "'2024-08-01', '2025-07-31', 'Real')"));
        TFormBolsasProgramaBolsa* j = abre();
        ASSERT_NE(j, nullptr);
        ASSERT_TRUE(j->QueryPrograma.locate(QStringLiteral("CodProgramaBolsa"), 31));
        filho<QTabWidget>(j, "PageControl1")->setCurrentWidget(filho<QWidget>(j, "TabValorBolsa"));
        aciona("ActionNovo");
        digita(j, "DBEditValorBolsa", QStringLiteral("2300"));
        digita(j, "DBDateEditDtIni", QStringLiteral("01022025"));
        outraMesa(c.outra);
        novasMensagens();
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), c.depois);
        EXPECT_EQ(valores31(), c.valores);
        if (!c.depois.isEmpty()) {
            EXPECT_EQ(j->QueryValorBolsa.state(), db::DataSetState::Insert);
            EXPECT_EQ(j->QueryValorBolsa.field(QStringLiteral("ValorBolsa")).asFloat(), 2300);
            EXPECT_EQ(j->QueryValorBolsa.field(QStringLiteral("DataInicio")).asDate(),
                      QDate(2025, 2, 1));
            aciona("ActionCancelar");
        }
        fechaJanelas();
    }
}

// A save changes only the target public's boxes changed since the list read
// them. Another desk's removal or change of a row a box clears here, or its
// addition of a type a box checks here, refuses the save whole, the boxes
// staying as clicked; a row no box changed stays as the other desk left it.
TEST_F(ProgramaBolsaOutraMesaTest, TheTargetPublicChangesOnlyWhatItsBoxesChanged)
{
    programa(32, "Bolsa de Iniciação em Letras", "N", "N");
    const QString nome = QStringLiteral("Bolsa de Iniciação em Letras");
    const struct
    {
        const char* nome;
        const char* outra;
        std::vector<const char*> caixas; // clicked here
        QStringList depois;              // empty: saved
        QStringList publico;
    } casos[] = {
        {"this desk alone", "", {"CheckBox1", "CheckBox3"}, {}, {"7", "16"}},
        {"another desk removed a type cleared here",
         "DELETE FROM BOLSASNOVO.PUBLICOALVOPROGRAMABOLSA WHERE CodProgramaBolsa = 32 AND "
         "TipoVinculoPessoa = 6",
         {"CheckBox1"},
         {kOutroUsuarioAlteracao},
         {"7"}},
        {"another desk changed a type cleared here",
         "UPDATE BOLSASNOVO.PUBLICOALVOPROGRAMABOLSA SET TipoVinculoPessoa = 16 WHERE "
         "CodProgramaBolsa = 32 AND TipoVinculoPessoa = 6",
         {"CheckBox1"},
         {kOutroUsuarioAlteracao},
         {"7", "16"}},
        {"another desk added a type checked here",
         "INSERT INTO BOLSASNOVO.PUBLICOALVOPROGRAMABOLSA (CodProgramaBolsa, TipoVinculoPessoa) "
         "VALUES (32, 16)",
         {"CheckBox3"},
         {kMesmoCodigo},
         {"6", "7", "16"}},
        {"another desk added a type no box changed",
         "INSERT INTO BOLSASNOVO.PUBLICOALVOPROGRAMABOLSA (CodProgramaBolsa, TipoVinculoPessoa) "
         "VALUES (32, 16)",
         {"CheckBox2"},
         {},
         {"6", "16"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        exec(QStringLiteral("DELETE FROM BOLSASNOVO.PUBLICOALVOPROGRAMABOLSA"));
        exec(QStringLiteral("INSERT INTO BOLSASNOVO.PUBLICOALVOPROGRAMABOLSA (CodProgramaBolsa, "
                            "TipoVinculoPessoa) VALUES (32, 6)"));
        exec(QStringLiteral("INSERT INTO BOLSASNOVO.PUBLICOALVOPROGRAMABOLSA (CodProgramaBolsa, "
                            "TipoVinculoPessoa) VALUES (32, 7)"));
        TFormBolsasProgramaBolsa* j = abre();
        ASSERT_NE(j, nullptr);
        ASSERT_TRUE(j->QueryPrograma.locate(QStringLiteral("CodProgramaBolsa"), 32));
        aciona("ActionAlterar");
        QMap<QString, bool> marcadas;
        for (const char* caixa : c.caixas) {
            clica(j, caixa);
            marcadas[QLatin1String(caixa)] = filho<QCheckBox>(j, caixa)->isChecked();
        }
        outraMesa(c.outra);
        novasMensagens();
        aciona("ActionSalvar");
        if (c.depois.isEmpty()) {
            EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Operação completada!")});
        } else {
            EXPECT_EQ(novasMensagens(), c.depois);
            EXPECT_EQ(j->QueryPrograma.state(), db::DataSetState::Edit);
            for (auto it = marcadas.cbegin(); it != marcadas.cend(); ++it)
                EXPECT_EQ(filho<QCheckBox>(j, it.key().toLatin1().constData())->isChecked(),
                          it.value())
                    << it.key().toStdString();
            aciona("ActionCancelar");
        }
        EXPECT_EQ(publico(nome), c.publico);
        fechaJanelas();
    }
}

namespace {

// The program window on the office's days and numbers: days its zone lacked
// a midnight of, typed and stored; the value as the office types it; today.
class ProgramaBolsaEscritorioTest : public ProgramaBolsaTest
{
protected:
    // The program's start (or another date) as the engine keeps it.
    QString inicioGuardado(const QString& nome, const char* coluna = "DataInicio")
    {
        return db::selectValue(db,
                               QStringLiteral("SELECT CAST(%1 AS VARCHAR(40)) FROM "
                                              "BOLSASNOVO.PROGRAMABOLSA WHERE "
                                              "NomeProgramaBolsa = :N")
                                   .arg(QLatin1String(coluna)),
                               {{QStringLiteral("N"), nome}})
            .toString();
    }

    // The grid's column of that title.
    static int coluna(const ui::DBGrid* grade, const QString& titulo)
    {
        for (int c = 0; c < grade->model()->columnCount(); ++c)
            if (grade->model()->headerData(c, Qt::Horizontal).toString() == titulo)
                return c;
        return -1;
    }

    // Novo of a paid program, on the tab of its first value.
    void novoPago(TFormBolsasProgramaBolsa* j, const QString& nome)
    {
        novo(j, nome, QStringLiteral("40"), QStringLiteral("24"));
        marca(j, "CheckBoxGeraFolhaPagamento", true);
        filho<QTabWidget>(j, "PageControl1")->setCurrentWidget(filho<QWidget>(j, "TabValorBolsa"));
    }

    static QString nomeDoDia(const QDate& d)
    {
        return QStringLiteral("Bolsa do dia ") + d.toString(Qt::ISODate);
    }
};

} // namespace

// Each day typed into the program's start (a TIMESTAMP column) is saved as
// typed, without a message but the save's own.
TEST_F(ProgramaBolsaEscritorioTest, ADayTypedIntoTheProgramsStartIsSavedAsTyped)
{
    TFormBolsasProgramaBolsa* j = abre();
    ASSERT_NE(j, nullptr);
    for (const QDate& d : testsupport::kDiasSemMeiaNoite) {
        SCOPED_TRACE(d.toString(Qt::ISODate).toStdString());
        novo(j, nomeDoDia(d), QStringLiteral("40"), QStringLiteral("24"));
        marca(j, "CheckBoxGeraFolhaPagamento", false);
        digita(j, "DBDateEditDtIniProg", d.toString(QStringLiteral("ddMMyyyy")));
        novasMensagens();
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Operação completada!")});
        EXPECT_EQ(inicioGuardado(nomeDoDia(d)), testsupport::meiaNoiteGuardada(d));
    }
}

// A midnight another program stored shows in the box and in the grid; a save
// of another column leaves it as stored, and another such day is another
// value, not the same.
TEST_F(ProgramaBolsaEscritorioTest, AStoredMidnightShowsAndStaysAsStored)
{
    int codigo = 40;
    for (const QDate& d : testsupport::kDiasSemMeiaNoite)
        db::exec(db,
                 QStringLiteral("INSERT INTO BOLSASNOVO.PROGRAMABOLSA (CodProgramaBolsa, "
                                "NomeProgramaBolsa, NrMesesDuracaoMaxima, CargaHorariaSemanal, "
                                "DataInicio, IndicadorGeraPagamento, IndicadorVoluntario, "
                                "CodProgramaFomento) VALUES (:C, :N, 24, 40, :D, 'N', 'N', 12)"),
                 {{QStringLiteral("C"), codigo++},
                  {QStringLiteral("N"), nomeDoDia(d)},
                  {QStringLiteral("D"), d.toString(Qt::ISODate)}});
    TFormBolsasProgramaBolsa* j = abre();
    ASSERT_NE(j, nullptr);
    auto* grade = filho<ui::DBGrid>(j, "DBGridProgBolsa");
    const int inicio = coluna(grade, QStringLiteral("Data Início"));
    ASSERT_GE(inicio, 0);
    codigo = 40;
    for (const QDate& d : testsupport::kDiasSemMeiaNoite) {
        SCOPED_TRACE(d.toString(Qt::ISODate).toStdString());
        ASSERT_TRUE(j->QueryPrograma.locate(QStringLiteral("CodProgramaBolsa"), codigo++));
        settle();
        const QString mostrado = d.toString(QStringLiteral("dd/MM/yyyy"));
        EXPECT_EQ(filho<QLineEdit>(j, "DBDateEditDtIniProg")->text(), mostrado);
        EXPECT_EQ(grade->model()->index(j->QueryPrograma.recNo() - 1, inicio).data().toString(),
                  mostrado);
    }

    const QDate dia(2008, 10, 19);
    const QString outroNome = QStringLiteral("Bolsa de Outubro de 2008");
    ASSERT_TRUE(j->QueryPrograma.locate(QStringLiteral("CodProgramaBolsa"), 41));
    aciona("ActionAlterar");
    digita(j, "DBEditPrograma", outroNome);
    novasMensagens();
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Operação completada!")});
    EXPECT_EQ(inicioGuardado(outroNome), testsupport::meiaNoiteGuardada(dia));

    // Another desk moves it to another such day: a change, which refuses
    // this window's save of the name read before it.
    ASSERT_TRUE(j->QueryPrograma.locate(QStringLiteral("CodProgramaBolsa"), 41));
    aciona("ActionAlterar");
    digita(j, "DBEditPrograma", QStringLiteral("Bolsa de Outubro, outra"));
    db::exec(tdb->openConnection(QStringLiteral("outra")),
             QStringLiteral("UPDATE BOLSASNOVO.PROGRAMABOLSA SET DataInicio = '2012-10-21' "
                            "WHERE CodProgramaBolsa = 41"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{kOutroUsuarioAlteracao});
    EXPECT_EQ(inicioGuardado(outroNome), testsupport::meiaNoiteGuardada(QDate(2012, 10, 21)));
    aciona("ActionCancelar");
}

// A program renamed keeps its start and end as another program stored them
// (a time of day, a 'T', a fraction of a second): the dates it did not
// change are not written in the program's own text.
TEST_F(ProgramaBolsaEscritorioTest, ARenameLeavesTheDatesAsAnotherProgramStoredThem)
{
    const struct
    {
        const char* name;
        const char* stored; // the start another program left
    } cases[] = {
        {"a time of day with whole seconds", "2024-03-10 08:15:30"},
        {"an ISO text with its 'T'", "2024-03-10T08:15:30"},
        {"a fraction of a second", "2024-03-10 08:15:30.5"},
    };
    const auto nome = [](int codigo) { return QStringLiteral("Programa %1").arg(codigo); };
    int codigo = 60;
    for (const auto& c : cases) {
        db::exec(db,
                 QStringLiteral("INSERT INTO BOLSASNOVO.PROGRAMABOLSA (CodProgramaBolsa, "
                                "NomeProgramaBolsa, NrMesesDuracaoMaxima, CargaHorariaSemanal, "
                                "DataInicio, DataFim, IndicadorGeraPagamento, "
                                "IndicadorVoluntario, CodProgramaFomento) VALUES (:C, :N, 24, 40, "
                                ":D, '2099-12-31 18:00:00', 'N', 'N', 12)"),
                 {{QStringLiteral("C"), codigo},
                  {QStringLiteral("N"), nome(codigo)},
                  {QStringLiteral("D"), QString::fromLatin1(c.stored)}});
        ++codigo;
    }
    TFormBolsasProgramaBolsa* j = abre();
    ASSERT_NE(j, nullptr);
    codigo = 60;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString inicio = inicioGuardado(nome(codigo));
        const QString fim = inicioGuardado(nome(codigo), "DataFim");
        ASSERT_TRUE(j->QueryPrograma.locate(QStringLiteral("CodProgramaBolsa"), codigo));
        settle();
        EXPECT_EQ(filho<QLineEdit>(j, "DBDateEditDtIniProg")->text(), QStringLiteral("10/03/2024"));
        aciona("ActionAlterar");
        const QString outroNome = nome(codigo) + QStringLiteral(" renomeado");
        digita(j, "DBEditPrograma", outroNome);
        novasMensagens();
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Operação completada!")});
        EXPECT_EQ(inicioGuardado(outroNome), inicio);
        EXPECT_EQ(inicioGuardado(outroNome, "DataFim"), fim);
        ++codigo;
    }
}

// The first value of a new paid program as the office types it: ',' the
// decimal mark, '.' grouping thousands, a '.' that cannot group thousands
// the decimal mark; any other text refused in the field's words, naming the
// text, nothing saved and the box keeping the text.
TEST_F(ProgramaBolsaEscritorioTest, TheValueIsReadAsTheOfficeTypesIt)
{
    TFormBolsasProgramaBolsa* j = abre();
    ASSERT_NE(j, nullptr);
    const struct
    {
        const char* digitado;
        double gravado; // 0: refused
    } casos[] = {
        {"1.500", 1500}, {"1.500,50", 1500.5}, {"12.345.678,9", 12345678.9},
        {"12.5", 12.5},  {"0.75", 0.75},       {"1.5", 1.5},
        {"1,2,3", 0},
    };
    int n = 0;
    for (const auto& c : casos) {
        const QString digitado = QString::fromLatin1(c.digitado);
        SCOPED_TRACE(c.digitado);
        const QString nome = QStringLiteral("Bolsa de valor %1").arg(++n);
        novoPago(j, nome);
        novasMensagens();
        digita(j, "DBEditValorBolsa", digitado);
        aciona("ActionSalvar");
        if (c.gravado != 0) {
            EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Operação completada!")});
            const db::RowSet rs =
                db::select(db,
                           QStringLiteral("SELECT V.ValorBolsa FROM BOLSASNOVO.VALORBOLSA V JOIN "
                                          "BOLSASNOVO.PROGRAMABOLSA P ON P.CodProgramaBolsa = "
                                          "V.CodProgramaBolsa WHERE P.NomeProgramaBolsa = :N"),
                           {{QStringLiteral("N"), nome}});
            ASSERT_EQ(rs.size(), 1);
            EXPECT_DOUBLE_EQ(rs.value(0, 0).toDouble(), c.gravado);
        } else {
            const QStringList vistas = novasMensagens();
            ASSERT_FALSE(vistas.isEmpty());
            EXPECT_EQ(vistas.first(),
                      QStringLiteral("'%1' não é um valor válido para o campo Valor da Bolsa.")
                          .arg(digitado));
            EXPECT_FALSE(vistas.contains(QStringLiteral("Operação completada!")));
            EXPECT_EQ(programas(nome), 0);
            EXPECT_EQ(filho<QLineEdit>(j, "DBEditValorBolsa")->text(), digitado);
            aciona("ActionCancelar");
        }
        filho<QTabWidget>(j, "PageControl1")
            ->setCurrentWidget(filho<QWidget>(j, "TabDefinePrograma"));
    }
}

// A value the box refuses is said once for each text typed, however often
// editing the box ends again (Return, clicks elsewhere and back); a save still
// says why it stops, and nothing is written.
TEST_F(ProgramaBolsaEscritorioTest, ARefusedValueIsSaidOncePerTextTyped)
{
    TFormBolsasProgramaBolsa* j = abre();
    ASSERT_NE(j, nullptr);
    const QString nome = QStringLiteral("Bolsa de valor recusado");
    novoPago(j, nome);
    // The clicks below move the focus only in the active window; the
    // picker's dialog may have left none.
    j->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(j->window()));
    auto* valor = filho<QLineEdit>(j, "DBEditValorBolsa");
    auto* inicio = filho<QLineEdit>(j, "DBDateEditDtIni");
    const auto clicaEm = [](QWidget* w) {
        QTest::mouseClick(w, Qt::LeftButton);
        EXPECT_TRUE(w->hasFocus()) << w->objectName().toStdString();
    };
    const auto recusa = [](const QString& texto) {
        return QStringLiteral("'%1' não é um valor válido para o campo Valor da Bolsa.").arg(texto);
    };
    novasMensagens();
    for (const char* digitado : {"abc", "abcd", "abc"}) {
        SCOPED_TRACE(digitado);
        digita(j, "DBEditValorBolsa", QString::fromLatin1(digitado));
        for (int i = 0; i < 3; ++i) {
            clicaEm(inicio);
            clicaEm(valor);
        }
        clicaEm(inicio);
        EXPECT_EQ(novasMensagens(), QStringList{recusa(QString::fromLatin1(digitado))});
    }
    aciona("ActionSalvar");
    const QStringList vistas = novasMensagens();
    ASSERT_FALSE(vistas.isEmpty());
    EXPECT_EQ(vistas.first(), recusa(QStringLiteral("abc")));
    EXPECT_FALSE(vistas.contains(QStringLiteral("Operação completada!")));
    EXPECT_EQ(programas(nome), 0);
    EXPECT_EQ(valor->text(), QStringLiteral("abc"));
    aciona("ActionCancelar");
}

// A value refused as its box is left, by Tab or by a click on another box,
// is said in a box that takes the focus as a real one does; answered, the
// focus is back in the refused box, the text as typed. Corrected there, the
// value is taken and the person goes on the same way.
TEST_F(ProgramaBolsaEscritorioTest, ARefusedValueTakesTheFocusBackToItsBox)
{
    TFormBolsasProgramaBolsa* j = abre();
    ASSERT_NE(j, nullptr);
    novoPago(j, QStringLiteral("Bolsa de foco devolvido"));
    testsupport::ativa(j->window());
    messages->setTakesFocus(true);
    auto* valor = filho<QLineEdit>(j, "DBEditValorBolsa");
    auto* inicio = filho<QLineEdit>(j, "DBDateEditDtIni");
    const struct
    {
        QLineEdit* caixa;
        QLineEdit* outra; // clicked to leave
        bool porTab;      // else a click on the other box
        const char* digitado;
        const char* recusado; // the text said and kept
        const char* correto;
    } casos[] = {
        {valor, inicio, true, "abc", "abc", "1500"},
        {valor, inicio, false, "abc", "abc", "1500"},
        {inicio, valor, true, "30022001", "30/02/2001", "01022001"},
        {inicio, valor, false, "30022001", "30/02/2001", "01022001"},
    };
    const auto foco = [] {
        const QWidget* w = QApplication::focusWidget();
        return w ? w->objectName() : QString();
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caixa->objectName().toStdString() + (c.porTab ? " Tab" : " click"));
        const auto digitaESai = [&](const char* texto) {
            testsupport::foca(c.caixa);
            c.caixa->selectAll();
            QTest::keyClick(c.caixa, Qt::Key_Backspace);
            c.caixa->home(false);
            QTest::keyClicks(c.caixa, QString::fromLatin1(texto));
            if (c.porTab)
                QTest::keyClick(c.caixa, Qt::Key_Tab);
            else
                QTest::mouseClick(c.outra, Qt::LeftButton);
            settle();
        };
        novasMensagens();
        digitaESai(c.digitado);
        const QStringList vistas = novasMensagens();
        ASSERT_EQ(vistas.size(), 1);
        EXPECT_TRUE(vistas.first().startsWith(
            QStringLiteral("'%1' não é um valor válido").arg(QLatin1String(c.recusado))))
            << vistas.first().toStdString();
        EXPECT_EQ(foco(), c.caixa->objectName());
        EXPECT_EQ(c.caixa->displayText(), QLatin1String(c.recusado));

        digitaESai(c.correto);
        EXPECT_EQ(novasMensagens(), QStringList());
        EXPECT_NE(foco(), c.caixa->objectName());
        if (!c.porTab) {
            EXPECT_EQ(foco(), c.outra->objectName());
        }
    }
    aciona("ActionCancelar");
}

// The day a new program proposes is the office's today, read from the
// server's clock whatever the server's own zone (the test server keeps UTC).
TEST_F(ProgramaBolsaEscritorioTest, ANewProgramProposesTheOfficesToday)
{
    util::ScopedSeam<db::Clock, db::DatabaseClock> servidor{
        QString::fromLatin1(frame::kConexaoPrincipal)};
    TFormBolsasProgramaBolsa* j = abre();
    ASSERT_NE(j, nullptr);
    const QDate antes = util::wallNow().date();
    aciona("ActionNovo");
    const QDate depois = util::wallNow().date();
    const QDate proposto = QDate::fromString(filho<QLineEdit>(j, "DBDateEditDtIniProg")->text(),
                                             QStringLiteral("dd/MM/yyyy"));
    EXPECT_TRUE(proposto == antes || proposto == depois)
        << proposto.toString(Qt::ISODate).toStdString() << " "
        << antes.toString(Qt::ISODate).toStdString();
    aciona("ActionCancelar");
}
