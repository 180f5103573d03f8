/*
 * Opens the identification card of one person and checks the name, the unit panel and the list of
 * bonds it shows. The fixture seeds a person without any servant record; a test adds the rows it
 * needs and then calls abre, which runs the card modally while a queued script copies the widgets
 * into a plain struct and accepts the dialog. The tests compare those copies, since the card is
 * already gone by then.
 */
#include "pessoas/formidentificacaopessoa.h"
#include "platform/ui/dialogs.h"
#include "tests/support/janelafixture.h"

#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>

namespace {

class IdentificacaoTest : public janelatest::JanelaTest
{
protected:
    void SetUp() override
    {
        JanelaTest::SetUp();
        // This person has neither a servant record nor a bond; only the two bond types are ready,
        // for the test that adds bonds.
        exec(QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, Sexo, "
                            "IndicadorForaQorva) VALUES (3001, 'BRUNO TAVARES', 'M', 'N')"));
        exec(QStringLiteral("INSERT INTO ADMINI.TIPOVINCULOPESSOA (TipoVinculo, "
                            "DenominacaoTipoVinculo) VALUES (1, 'Servidor'), (6, 'Aluno de "
                            "Mestrado')"));
    }

    // Plain copies of what the card showed. The defaults are what a test would see if the script
    // never ran: an empty name and a hidden panel.
    struct Visto
    {
        QString nome;
        bool painelOculto = true;
        QString lotacao;
        QStringList vinculos;
    };

    // Opened as a list of people opens it: the person code set, the query
    // opened, the card shown modally and freed afterwards.
    Visto abre(qlonglong codigo)
    {
        Visto visto;
        // Queued before the card is run, because run returns only when the dialog closes.
        // Capturing visto by reference works since the script is used up before this function
        // returns.
        dialogos->addScript([&visto](QDialog& d) {
            visto.nome = d.findChild<QLineEdit*>(QStringLiteral("EditNome"))->text();
            // isHidden reports the panel's own state, whether or not the windows around it are on
            // screen.
            visto.painelOculto = d.findChild<QFrame*>(QStringLiteral("PanelOrgao"))->isHidden();
            visto.lotacao = d.findChild<QLineEdit*>(QStringLiteral("EditLotacao"))->text();
            auto* lista = d.findChild<QListWidget*>(QStringLiteral("ListVinculos"));
            for (int i = 0; i < lista->count(); ++i)
                visto.vinculos << lista->item(i)->text();
            d.accept();
        });
        auto cartao =
            std::make_unique<pessoas::TFormIdentificacaoPessoa>(principalDb, principal.get());
        // The query reads the person when it opens, so the code must be set before that, and both
        // before the card is shown.
        cartao->QueryIdentPessoa.setParam(QStringLiteral("CodPessoa"), codigo);
        cartao->QueryIdentPessoa.open();
        ui::DialogRunner::instance().run(*cartao);
        // The card is freed before the events are settled, so anything its destruction leaves in
        // the queue is handled here and not in the next step of a test.
        cartao.reset();
        settle();
        return visto;
    }

    // Formats with the default locale instead of a fixed pattern, so the expected text follows the
    // settings of the machine running the test.
    static QString curta(const QDate& data)
    {
        return QLocale().toString(data, QLocale::ShortFormat);
    }

    // Replaces the dialog runner for as long as the fixture lives.
    util::ScopedSeam<ui::DialogRunner, ui::ScriptedDialogRunner> dialogos;
};

TEST_F(IdentificacaoTest, PersonWithoutServantRecordShowsNoUnitPanel)
{
    const Visto visto = abre(3001);
    EXPECT_EQ(visto.nome, QStringLiteral("BRUNO TAVARES"));
    EXPECT_TRUE(visto.painelOculto);
    // The script was used, so the card really was shown.
    EXPECT_EQ(dialogos->pendingScripts(), 0);
}

TEST_F(IdentificacaoTest, ServantShowsUnitAndBondsInStartOrder)
{
    // The unit is reached in steps: person 3001 is servant 60001, whose functional record has
    // Lotacao 40, and unit 40 carries the name expected on the card.
    exec(QStringLiteral("INSERT INTO ADMINI.ORGAO (CodOrgao, NomeOrgao, SiglaOrgao) VALUES "
                        "(40, 'Departamento de Física', 'DFIS')"));
    exec(QStringLiteral("INSERT INTO ADMINI.SERVIDOR (MatriculaServidor, CodPessoa) VALUES "
                        "(60001, 3001)"));
    exec(QStringLiteral("INSERT INTO ADMINI.DADOFUNCIONAL (MatriculaServidor, NrVinculo, "
                        "Lotacao) VALUES (60001, 1, 40)"));
    // The open bond is inserted first: the list follows the start dates.
    exec(QStringLiteral("INSERT INTO ADMINI.VINCULOPESSOA (CodPessoa, TipoVinculo, "
                        "DataInicioVinculo) VALUES (3001, 1, '2015-08-01')"));
    exec(QStringLiteral("INSERT INTO ADMINI.VINCULOPESSOA (CodPessoa, TipoVinculo, "
                        "DataInicioVinculo, DataFimVinculo) VALUES (3001, 6, '2010-03-01', "
                        "'2012-02-28')"));
    const Visto visto = abre(3001);
    EXPECT_FALSE(visto.painelOculto);
    EXPECT_EQ(visto.lotacao, QStringLiteral("Departamento de Física"));
    // A closed bond reads 'de ... até ...' and an open one 'desde ...'. The 2010 bond comes first
    // although it was inserted last and has the higher type number, so only the start date
    // explains the order.
    EXPECT_EQ(visto.vinculos, (QStringList{QStringLiteral("Aluno de Mestrado de ") +
                                               curta(QDate(2010, 3, 1)) + QStringLiteral(" até ") +
                                               curta(QDate(2012, 2, 28)) + QLatin1Char('.'),
                                           QStringLiteral("Servidor desde ") +
                                               curta(QDate(2015, 8, 1)) + QLatin1Char('.')}));
}

} // namespace
