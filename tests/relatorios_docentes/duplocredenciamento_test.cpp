// The double-credentialing report, asked for through its window.
#include "relatorios/docentes/janelas.h"
#include "tests/relatorios_docentes/credenciados.h"
#include "tests/relatorios_docentes/texto.h"
#include "tests/support/janelarelatorio.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

namespace {

using credenciadostest::credencia;
using credenciadostest::dia;

// On top of the listings' data: Prof. Alves also permanent in Química,
// Prof. Brito also collaborator there; person 30 permanent in Física and
// Química, external person 30 permanent in Química and Bioenergia.
class DuploCredenciamentoTest : public janelatest::JanelaRelatorioTest
{
protected:
    void SetUp() override
    {
        JanelaRelatorioTest::SetUp();
        credenciadostest::insereCredenciados(db);
        // The internal and the external person share the number 30 on purpose. A report that
        // compared the number without its column would merge them or give one the programs of the
        // other.
        testsupport::insere(db, testsupport::Pessoa{30, u8("Prof. Trinta")});
        // The search name is what the pick list test types against, so both persons need one and
        // the two must begin differently.
        db::exec(db, QStringLiteral("UPDATE ADMINI.PESSOA SET NomeConsulta = 'PROF. TRINTA' "
                                    "WHERE CodPessoa = 30"));
        db::exec(db, QStringLiteral("INSERT INTO PESSOAEXTERNAENSINO (CodPessoaExterna, "
                                    "NomePessoaExterna, NomeConsulta) VALUES (30, 'Dr. Externo "
                                    "Trinta', 'DR. EXTERNO TRINTA')"));
        // One range for all the added rows, so that they are current together; the report counts
        // only programs that are current.
        const QDateTime de = dia(2020, 1, 1), ate = dia(2026, 12, 31);
        credencia(db, 20, 901, 0, 300, 1, 1, "", 0, de, ate);
        credencia(db, 21, 902, 0, 300, 4, 1, "", 0, de, ate);
        credencia(db, 22, 30, 0, 200, 1, 1, "", 0, de, ate);
        credencia(db, 23, 30, 0, 300, 1, 1, "", 0, de, ate);
        // Internal and external codes sit in separate arguments, and the unused one is 0.
        credencia(db, 24, 0, 30, 300, 1, 1, "", 0, de, ate);
        credencia(db, 25, 0, 30, 400, 1, 1, "", 0, de, ate);
        reldocentes::RegistraJanelas(*principal);
    }

    // Per person: "name|bond|program|program...".
    static QStringList pessoas(const report::Document& doc)
    {
        QStringList out;
        for (const report::Page& p : doc.pages)
            for (const report::Item* i : report::textInReadingOrder(p)) {
                // A name opens a new entry, and bond and units are added to the last one, so the
                // name has to come first in reading order; last() on an empty list isn't allowed.
                // Only the last word of each text is kept, which shortens a program's name to
                // "Física".
                if (i->name == u8("QRDBTextNomePessoa"))
                    out << i->text;
                else if (i->name == u8("QRDBTextVinculo") || i->name == u8("QRDBTextNomeOrgao"))
                    out.last() += QLatin1Char('|') + i->text.section(QLatin1Char(' '), -1);
            }
        return out;
    }

    void vinculos(QWidget* j, bool permanente, bool colaborador, bool visitante)
    {
        // The state is set outright instead of clicked, so the result doesn't depend on what an
        // earlier case left checked.
        filho<QCheckBox>(j, "CBPermanente")->setChecked(permanente);
        filho<QCheckBox>(j, "CBColaborador")->setChecked(colaborador);
        filho<QCheckBox>(j, "CBVisitante")->setChecked(visitante);
    }
};

// Both programs must carry a chosen bond. Prof. Brito collaborates in Física and Química and is
// permanent in Bioenergia alone, so he is missing from the first case, and Bioenergia is missing
// from his row in the second. Persons and programs both come by name.
TEST_F(DuploCredenciamentoTest, PersonsWithTwoCurrentProgramsOfTheChosenBonds)
{
    const struct
    {
        bool permanente, colaborador;
        QStringList esperado;
    } casos[] = {
        {true,
         false,
         {u8("Dr. Externo Trinta|Permanente|Bioenergia|Química"),
          u8("Prof. Alves|Permanente|Física|Química"),
          u8("Prof. Trinta|Permanente|Física|Química")}},
        {false, true, {u8("Prof. Brito|Colaborador|Física|Química")}},
    };
    QWidget* j = abre("ActionDuploCredenciamento");
    for (const auto& c : casos) {
        vinculos(j, c.permanente, c.colaborador, false);
        const std::optional<report::Document> doc = visualiza(j, "BVisualizar");
        ASSERT_TRUE(doc) << mensagens().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(pessoas(*doc), c.esperado);
        if (c.permanente)
            testsupport::ExpectGolden(*doc, u8("duplocredenciamento"));
        fechaPreviews();
    }
}

// Both cases pick code 30, and only the text searched for tells the external person from the
// internal one. The report must then filter by the column the pick came from.
TEST_F(DuploCredenciamentoTest, TheChosenPersonInHisOwnColumn)
{
    QWidget* j = abre("ActionDuploCredenciamento");
    filho<QRadioButton>(j, "RadioGroup1Professor")->click();
    const struct
    {
        const char* busca;
        QString esperado;
    } casos[] = {{"DR", u8("Dr. Externo Trinta|Permanente|Bioenergia|Química")},
                 {"PROF. T", u8("Prof. Trinta|Permanente|Física|Química")}};
    for (const auto& c : casos) {
        escolheBuscando(j, "ComboProfessorBotao", u8(c.busca), "CodPessoa", 30);
        const std::optional<report::Document> doc = visualiza(j, "BVisualizar");
        ASSERT_TRUE(doc) << c.busca;
        EXPECT_EQ(pessoas(*doc), QStringList{c.esperado});
        fechaPreviews();
    }
    // "Geral" forgets the person.
    filho<QRadioButton>(j, "RadioGroup1Geral")->click();
    EXPECT_TRUE(filho<QLineEdit>(j, "ComboProfessor")->text().isEmpty());
    EXPECT_FALSE(filho<QLineEdit>(j, "ComboProfessor")->isEnabled());
}

// Only the right on program 400 counts here; the one on 200, given for another application, brings
// in nobody. The right selects persons, not programs: the external person is found through
// Bioenergia, and his row still shows Química.
TEST_F(DuploCredenciamentoTest, ARestrictedUserWithoutAPersonSeesHisUnitsPersons)
{
    direitos({{400, "pg0245"}, {200, "pg0094"}});
    QWidget* j = abre("ActionDuploCredenciamento");
    for (const char* opcao : {"RadioGroup1Geral", "RadioGroup1Professor"}) {
        filho<QRadioButton>(j, opcao)->click();
        const std::optional<report::Document> doc = visualiza(j, "BVisualizar");
        ASSERT_TRUE(doc) << opcao;
        EXPECT_EQ(pessoas(*doc),
                  QStringList{u8("Dr. Externo Trinta|Permanente|Bioenergia|Química")})
            << opcao;
        fechaPreviews();
    }
    // His pick list offers the same person only.
    QStringList nomes;
    // The last argument collects the names the pick list offered, so the check covers the whole
    // list and not just the person picked.
    escolhe(j, "ComboProfessorBotao", "NomePessoa", u8("Dr. Externo Trinta"), nullptr, &nomes);
    EXPECT_EQ(nomes, QStringList{u8("Dr. Externo Trinta")});
}

// Visitante gives no row because nobody holds that bond in two programs. The messages are read
// once at the end, which checks their order and that each attempt gave exactly one.
TEST_F(DuploCredenciamentoTest, NoBondAndNoRowHaveTheirMessages)
{
    QWidget* j = abre("ActionDuploCredenciamento");
    vinculos(j, false, false, false);
    EXPECT_FALSE(visualiza(j, "BVisualizar"));
    vinculos(j, false, false, true);
    EXPECT_FALSE(visualiza(j, "BVisualizar"));
    EXPECT_EQ(novasMensagens(), QStringList({u8("Selecione algum vínculo!"),
                                             u8("Pesquisa não retornou resultado!")}));
}

} // namespace
