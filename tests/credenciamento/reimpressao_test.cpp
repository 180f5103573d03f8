// "Reimpressão Solicitação" from the main window: the request search of the
// user's units, then the printout with the logo of the request's unit.
#include "credenciamento/janelas.h"
#include "frame/direitos.h"
#include "frame/formpreview.h"
#include "frame/relatoriopadrao.h"
#include "tests/credenciamento/relatoriosfixture.h"
#include "tests/support/imagebytes.h"
#include "tests/support/janelafixture.h"

namespace {

using namespace credtest;

class ReimpressaoTest : public janelatest::JanelaTest
{
protected:
    void SetUp() override
    {
        JanelaTest::SetUp();
        cenario(db);
        testsupport::insere(db,
                            testsupport::Unidade{.codigo = 210,
                                                 .nome = u8("Programa de Pós-Graduação em Letras"),
                                                 .superior = 1});
        // Each unit's logo its own colour.
        for (const auto& [orgao, cor] :
             {std::pair{200, Qt::red}, std::pair{1340, Qt::blue}, std::pair{210, Qt::green}}) {
            QImage logo(40, 20, QImage::Format_RGB32);
            logo.fill(cor);
            credtest::exec(db,
                           "INSERT INTO ADMINI.LOGOTIPOORGAO (CodOrgao, Logotipo) VALUES (:C, :L)",
                           {{QStringLiteral("C"), orgao},
                            {QStringLiteral("L"), testsupport::imageBytes(logo, "BMP")}});
        }
        pedido(db, {.codigo = 1, .pessoa = 501, .grupo = 2});
        pedido(db, {.codigo = 2, .pessoa = 502, .orgao = 1340, .grupo = 2});
        pedido(db, {.codigo = 3, .pessoa = 503, .orgao = 210, .grupo = 2});
        // A request without a scope is listed but prints nothing.
        pedido(db, {.codigo = 4, .pessoa = 505, .escopo = QVariant()});
        for (int codigo : {1, 2, 3, 4})
            historico(db, {.pedido = codigo});
        historico(db, {.pedido = 2, .data = quando(2009, 12, 1), .situacao = 2});

        credenciamento::RegistraJanelas(*principal);
        principal->acao(QStringLiteral("ActionReimpressaoSolicitacao"))->setEnabled(true);
        // A user of units 200 (this window) and 1340 (every window); 210 under another code.
        principal->usuario.EscopoTotal = false;
        frame::criaTabelaDireitos(principalDb, {}, {});
        db::exec(principalDb, QStringLiteral("DELETE FROM DIREITOSORGAOPG"));
        for (const auto& [orgao, aplicacao] :
             {std::pair{200, "pg0205"}, std::pair{1340, "gerencia"}, std::pair{210, "pg0070"}})
            db::exec(principalDb,
                     QStringLiteral("INSERT INTO DIREITOSORGAOPG (CodOrgao, Escopo, Aplicacao) "
                                    "VALUES (:O, 'E', :A)"),
                     {{QStringLiteral("O"), orgao}, {QStringLiteral("A"), u8(aplicacao)}});
    }

    // Opens the search from the menu's action; the rows listed as it opened
    // (request:date), then the row of the request and date clicked.
    QStringList reimprime(int codigo, const QDate& data)
    {
        QStringList listados;
        dialogos->addScript([&](QDialog& d) {
            auto* grade = d.findChild<ui::DBGrid*>(QStringLiteral("Grid"));
            ASSERT_NE(grade, nullptr);
            db::DataSet& linhas = *grade->dataSource()->dataSet();
            int linha = -1;
            for (linhas.first(); !linhas.eof(); linhas.next()) {
                const QDate dia =
                    linhas.field(QStringLiteral("DataSolicitacao")).asDateTime().date();
                listados << linhas.field(QStringLiteral("CodSolCredenciamento")).asString() +
                                QLatin1Char(':') + dia.toString(QStringLiteral("MM/yyyy"));
                if (linhas.field(QStringLiteral("CodSolCredenciamento")).asInteger() == codigo &&
                    dia == data)
                    linha = linhas.recNo() - 1;
            }
            ASSERT_GE(linha, 0);
            linhas.setRecNo(linha + 1);
            d.resize(600, 600);
            QCoreApplication::processEvents();
            QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                              grade->visualRect(grade->model()->index(linha, 0)).center());
            d.findChild<QPushButton*>(QStringLiteral("btOk"))->click();
        });
        aciona("ActionReimpressaoSolicitacao");
        voltaDoDialogo();
        return listados;
    }

    frame::TFormPreview* preview() const { return principal->findChild<frame::TFormPreview*>(); }

    util::ScopedSeam<ui::DialogRunner, ui::ScriptedDialogRunner> dialogos;
    testsupport::GoldenClock relogio;
};

// The user's units only, each history row a line; a request of the Chamber
// prints the Chamber's logo and the state of the row chosen.
TEST_F(ReimpressaoTest, AUserReprintsOnlyItsUnitsRequestsWithTheirUnitsLogo)
{
    QStringList listados = reimprime(2, QDate(2009, 9, 1));
    listados.sort();
    EXPECT_EQ(listados,
              (QStringList{u8("1:09/2009"), u8("2:09/2009"), u8("2:12/2009"), u8("4:09/2009")}));
    EXPECT_EQ(novasMensagens(), QStringList());
    frame::TFormPreview* p = preview();
    ASSERT_NE(p, nullptr);
    p->aguardaRelatorio();
    const report::Page& pagina = p->documento().pages.at(0);
    const QString texto = pagina.textLines().join(QLatin1Char(' '));
    EXPECT_TRUE(texto.contains(u8("Solicitação de Credenciamento de Professor")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(u8("Carlos Souza")));
    const report::Item* logo = pagina.find(QStringLiteral("LogoOrgao"));
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->image.pixelColor(1, 1), QColor(Qt::blue));
}

// A row whose request cannot be printed says so and opens no preview.
TEST_F(ReimpressaoTest, ARequestWithoutDataSaysSo)
{
    reimprime(4, QDate(2009, 9, 1));
    EXPECT_EQ(novasMensagens(), QStringList{u8("Não há dados para impressão.")});
    EXPECT_EQ(preview(), nullptr);
}

} // namespace
