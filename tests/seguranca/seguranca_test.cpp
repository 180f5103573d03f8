#include "components/localiza/formlocalizabd.h"
#include "components/localiza/localizabd.h"
#include "platform/db/querydataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbwidgets.h"
#include "platform/ui/widgets.h"
#include "schema/demodata.h"
#include "seguranca/formescopoaplicacao.h"
#include "seguranca/formescopousuario.h"
#include "seguranca/formgrupousuario.h"
#include "seguranca/formusuarios.h"
#include "seguranca/janelas.h"
#include "seguranca/seguranca.h"
#include "tests/support/janelafixture.h"
#include "tests/support/securityfixture.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolButton>

// Texts in failure reports as text.
inline void PrintTo(const QString& texto, std::ostream* os)
{
    *os << '"' << texto.toStdString() << '"';
}

namespace {

using janelatest::JanelaTest;

const QString kDuplicada = QStringLiteral("Existe um registro que usa esse código!");

// A choice made in one of a window's pickers: the search typed (none for a
// list shown at once) and the row taken by a field's value.
struct Escolha
{
    const char* picker;
    const char* botao;
    const char* busca;
    const char* campo;
    QVariant valor;
};

// Persons 501 to 503 with profiles and scopes of groups 10 and 11 of this
// system; group 90 belongs to another system and holds the largest number.
class SegurancaTest : public JanelaTest
{
protected:
    void SetUp() override
    {
        JanelaTest::SetUp();
        seguranca::RegistraJanelas(*principal);
        testsupport::SecurityFixture fx(db);
        fx.units();
        exec(QStringLiteral("UPDATE ADMINI.ORGAO SET NomeConsulta = 'ORGAO ' || "
                            "CAST(CodOrgao AS VARCHAR(8))"));
        fx.person(501, QStringLiteral("Ana Souza"), {});
        fx.person(502, QStringLiteral("Bruno Lima"), {});
        fx.person(503, QStringLiteral("Carla Dias"), {});
        exec(QStringLiteral("UPDATE ADMINI.PESSOA SET NomeConsulta = UPPER(NomePessoa)"));
        fx.servant(7003, 503);
        fx.group(10, QStringLiteral("Secretaria"));
        fx.group(11, QStringLiteral("Coordenação"));
        fx.group(12, QStringLiteral("Extensão"));
        fx.group(90, QStringLiteral("Biblioteca"), QStringLiteral("bibliosis"));
        for (const char* app : {"pg0022", "pg0025"})
            fx.application(QLatin1String(app));
        for (int g : {10, 11, 12})
            fx.right(g, QStringLiteral("pg0022"), QStringLiteral("SSSS"));
        exec(QStringLiteral("INSERT INTO ADMINI.aplicacao (cd_sistema, cd_aplicacao) VALUES "
                            "('bibliosis', 'bb0001')"));
        fx.profile(501, 10);
        fx.profile(501, 11);
        fx.profile(502, 10);
        fx.profile(502, 90);
        fx.profile(503, 11);
        fx.scope(501, 10, 10, QStringLiteral("E"));
        fx.scope(501, 10, 100, QStringLiteral("E"));
        fx.scope(501, 11, 20, QStringLiteral("E"));
        fx.scope(501, 12, 101, QStringLiteral("E"));
        fx.scope(502, 10, 1010, QStringLiteral("E"));
        fx.scope(503, 10, 101, QStringLiteral("E"));
        fx.scope(503, 11, 1, QStringLiteral("H"));
        fx.specialScope(501, QStringLiteral("pg0025"), 20, QStringLiteral("E"),
                        QStringLiteral("SSSN"));
        fx.specialScope(502, QStringLiteral("pg0025"), 10, QStringLiteral("E"),
                        QStringLiteral("SSSN"));
        exec(QStringLiteral("INSERT INTO ADMINI.escopo_usuario_especial (CodPessoa, cd_sistema, "
                            "cd_aplicacao, CodOrgao, in_entrada, in_novo, in_salvar, in_excluir, "
                            "EscopoOrgao) VALUES (502, 'bibliosis', 'bb0001', 10, 'S', 'S', "
                            "'S', 'S', 'E')"));
    }

    void TearDown() override
    {
        seguranca::ConfiguraValidadePerfis(QDate(2099, 12, 31));
        EXPECT_EQ(dialogs->pendingScripts(), 0);
        JanelaTest::TearDown();
    }

    QWidget* abre(const char* acao)
    {
        principal->acao(QLatin1String(acao))->setEnabled(true);
        aciona(acao);
        return ativa();
    }

    static db::DataSet& lista(QWidget* janela)
    {
        return *ui::requireChild<ui::DBGrid>(*janela, QStringLiteral("Grid"))
                    ->dataSource()
                    ->dataSet();
    }

    // The rows of the window's list, "field=value" of the named fields.
    static QStringList linhas(QWidget* janela, const QStringList& campos)
    {
        db::DataSet& q = lista(janela);
        QStringList out;
        for (int r = 0; r < q.recordCount(); ++r) {
            QStringList l;
            for (const QString& c : campos)
                l << q.textAt(r, q.fieldIndex(c));
            out << l.join(QLatin1Char('/'));
        }
        return out;
    }

    void escolhe(QWidget* janela, const Escolha& e)
    {
        auto* dlg = janela->findChild<localiza::TLocalizaBDDialog*>(QLatin1String(e.picker));
        ASSERT_NE(dlg, nullptr) << e.picker;
        const QString busca = QString::fromUtf8(e.busca);
        const QString campo = QLatin1String(e.campo);
        const QVariant valor = e.valor;
        dialogs->addScript([dlg, busca, campo, valor](QDialog& d) {
            if (!busca.isEmpty()) {
                ui::requireChild<QLineEdit>(d, QStringLiteral("EditAcha"))->setText(busca);
                ui::requireChild<QPushButton>(d, QStringLiteral("btLocaliza"))->click();
            }
            ASSERT_TRUE(dlg->Query()->locate(campo, valor)) << campo.toStdString();
            auto* ok = ui::requireChild<QPushButton>(d, QStringLiteral("btOk"));
            ok->setEnabled(true);
            ok->click();
        });
        ui::requireChild<QToolButton>(*janela, QLatin1String(e.botao))->click();
        reativa();
    }

    // The main window is active again once a picker closed, as on a desktop.
    void reativa()
    {
        principal->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(principal.get()));
        settle();
    }

    // The rows of a table as "a/b/c", ordered.
    QStringList tabela(const QString& sql)
    {
        const db::RowSet rs = db::select(db, sql);
        QStringList out;
        for (int r = 0; r < rs.size(); ++r) {
            QStringList l;
            for (int c = 0; c < rs.columns().size(); ++c)
                l << rs.value(r, c).toString();
            out << l.join(QLatin1Char('/'));
        }
        return out;
    }
    QStringList escopos()
    {
        return tabela(QStringLiteral("SELECT CodPessoa, cd_grupo, CodOrgao, EscopoOrgao FROM "
                                     "ADMINI.escopo_usuario ORDER BY 1, 2, 3"));
    }
    QStringList especiais()
    {
        return tabela(QStringLiteral("SELECT CodPessoa, cd_sistema, cd_aplicacao, CodOrgao FROM "
                                     "ADMINI.escopo_usuario_especial ORDER BY 1, 2, 3, 4"));
    }
    QStringList perfis()
    {
        return tabela(
            QStringLiteral("SELECT CodPessoa, cd_grupo FROM ADMINI.perfil_pessoa ORDER BY 1, 2"));
    }
    QDate validade(int pessoa, int grupo)
    {
        const QVariant v = db::selectValue(
            db,
            QStringLiteral("SELECT dt_validade FROM ADMINI.perfil_pessoa WHERE CodPessoa = :P "
                           "AND cd_grupo = :G"),
            {{QStringLiteral("P"), pessoa}, {QStringLiteral("G"), grupo}});
        return QDate::fromString(v.toString().left(10), Qt::ISODate);
    }

    void posiciona(QWidget* janela, const QStringList& campos, const QVariantList& valores)
    {
        ASSERT_TRUE(lista(janela).locate(campos.join(QLatin1Char(';')), valores));
    }

    util::ScopedSeam<ui::DialogRunner, ui::ScriptedDialogRunner> dialogs;
};

TEST_F(SegurancaTest, NewGroupTakesTheNumberAfterAnySystemsLargestAndThisSystem)
{
    QWidget* janela = abre("ActionGrupoUsuarios");
    ASSERT_NE(qobject_cast<seguranca::TFormGrupoUsuario*>(janela), nullptr);
    EXPECT_EQ(linhas(janela, {QStringLiteral("ds_grupo")}),
              (QStringList{QStringLiteral("Coordenação"), QStringLiteral("Extensão"),
                           QStringLiteral("Secretaria")}));
    aciona("ActionNovo");
    QTest::keyClicks(ui::requireChild<ui::DBEdit>(*janela, QStringLiteral("DBEditDescricao")),
                     QStringLiteral("Pesquisa"));
    aciona("ActionSalvar");
    EXPECT_TRUE(novasMensagens().isEmpty());
    EXPECT_EQ(tabela(QStringLiteral("SELECT cd_grupo, in_ativo, cd_sistema FROM ADMINI.grupo "
                                    "WHERE ds_grupo = 'Pesquisa'")),
              QStringList{QStringLiteral("91/S/trelmosis")});
    EXPECT_EQ(barra(), QStringLiteral("11100"));
}

// A group another desk renamed since the window read it is not switched off
// over the new name: the save is refused and writes nothing.
TEST_F(SegurancaTest, AGroupAnotherDeskRenamedIsNotOverwritten)
{
    QWidget* janela = abre("ActionGrupoUsuarios");
    posiciona(janela, {QStringLiteral("cd_grupo")}, {10});
    aciona("ActionAlterar");
    ui::requireChild<QAbstractButton>(*janela, QStringLiteral("DBRadioGroupAtivo1"))->click();
    db::exec(tdb->openConnection(QStringLiteral("outra")),
             QStringLiteral("UPDATE ADMINI.grupo SET ds_grupo = 'Secretaria Geral' WHERE "
                            "cd_grupo = 10"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(),
              QStringList{QStringLiteral("O registro foi alterado ou excluído por outro usuário; "
                                         "nenhuma linha foi afetada pela alteração.")});
    EXPECT_EQ(tabela(QStringLiteral("SELECT ds_grupo, in_ativo FROM ADMINI.grupo WHERE "
                                    "cd_grupo = 10")),
              QStringList{QStringLiteral("Secretaria Geral/S")});
    EXPECT_EQ(barra(), QStringLiteral("00011"));
}

TEST_F(SegurancaTest, ProfileNeedsGroupAndPersonAndIsSavedWithTheConfiguredValidity)
{
    seguranca::ConfiguraValidadePerfis(QDate(2031, 6, 30));
    exec(QStringLiteral("DELETE FROM ADMINI.perfil_pessoa WHERE CodPessoa = 503"));
    QWidget* janela = abre("ActionUsuarios");
    ASSERT_NE(qobject_cast<seguranca::TFormUsuarios*>(janela), nullptr);
    const QStringList antes = perfis();
    aciona("ActionNovo");
    const struct
    {
        std::optional<Escolha> escolha;
        const char* mensagem;
    } passos[] = {
        {std::nullopt, "Grupo deve ser preenchido."},
        {Escolha{"LocalizaGrupo", "SpeedButtonGrupo", "", "cd_grupo", 11},
         "Nome Usuário deve ser preenchido."},
        {Escolha{"LocalizaBDUsuario", "SpeedButtonUsuario", "CARLA", "CodPessoa", 503}, nullptr},
    };
    for (const auto& p : passos) {
        if (p.escolha)
            escolhe(janela, *p.escolha);
        aciona("ActionSalvar");
        if (!p.mensagem)
            break;
        EXPECT_EQ(novasMensagens(), QStringList{QString::fromUtf8(p.mensagem)});
        EXPECT_EQ(barra(), QStringLiteral("00011")) << p.mensagem;
        EXPECT_EQ(perfis(), antes) << p.mensagem;
    }
    EXPECT_TRUE(novasMensagens().isEmpty());
    EXPECT_EQ(barra(), QStringLiteral("11100"));
    EXPECT_EQ(validade(503, 11), QDate(2031, 6, 30));
    EXPECT_EQ(db::selectValue(db, QStringLiteral("SELECT in_master FROM ADMINI.perfil_pessoa "
                                                 "WHERE CodPessoa = 503"))
                  .toString(),
              QStringLiteral("U"));
    EXPECT_TRUE(linhas(janela, {QStringLiteral("NomePessoa"), QStringLiteral("ds_grupo")})
                    .contains(QStringLiteral("Carla Dias/Coordenação")));
}

// Alterar replaces the profile; the scopes of the replaced (person, group)
// go only when one of them changed.
struct CasoAlteracao
{
    const char* nome;
    std::optional<Escolha> pessoa;
    std::optional<Escolha> grupo;
    int novaPessoa, novoGrupo;
    QStringList perfis;
    QStringList escopos;
};

class AlteracaoPerfil : public SegurancaTest, public ::testing::WithParamInterface<CasoAlteracao>
{
};

TEST_P(AlteracaoPerfil, DropsOnlyTheReplacedProfilesScopes)
{
    const CasoAlteracao& c = GetParam();
    seguranca::ConfiguraValidadePerfis(QDate(2040, 1, 1));
    QWidget* janela = abre("ActionUsuarios");
    posiciona(janela, {QStringLiteral("CodPessoa"), QStringLiteral("cd_grupo")}, {501, 10});
    aciona("ActionAlterar");
    EXPECT_EQ(barra(), QStringLiteral("00011"));
    for (const auto& e : {c.pessoa, c.grupo})
        if (e)
            escolhe(janela, *e);
    aciona("ActionSalvar");
    EXPECT_TRUE(novasMensagens().isEmpty());
    EXPECT_EQ(barra(), QStringLiteral("11100"));
    EXPECT_EQ(perfis(), c.perfis);
    EXPECT_EQ(escopos(), c.escopos);
    EXPECT_EQ(validade(c.novaPessoa, c.novoGrupo), QDate(2040, 1, 1));
}

const Escolha kCarla{"LocalizaBDUsuario", "SpeedButtonUsuario", "CARLA", "CodPessoa", 503};
const Escolha kExtensao{"LocalizaGrupo", "SpeedButtonGrupo", "", "cd_grupo", 12};

QStringList linhasDe(std::initializer_list<const char*> itens)
{
    QStringList out;
    for (const char* i : itens)
        out << QLatin1String(i);
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Casos, AlteracaoPerfil,
    ::testing::Values(CasoAlteracao{"OnlyTheGroup", std::nullopt, kExtensao, 501, 12,
                                    linhasDe({"501/11", "501/12", "502/10", "502/90", "503/11"}),
                                    linhasDe({"501/11/20/E", "501/12/101/E", "502/10/1010/E",
                                              "503/10/101/E", "503/11/1/H"})},
                      CasoAlteracao{"OnlyThePerson", kCarla, std::nullopt, 503, 10,
                                    linhasDe({"501/11", "502/10", "502/90", "503/10", "503/11"}),
                                    linhasDe({"501/11/20/E", "501/12/101/E", "502/10/1010/E",
                                              "503/10/101/E", "503/11/1/H"})},
                      CasoAlteracao{
                          "NothingChanged", std::nullopt, std::nullopt, 501, 10,
                          linhasDe({"501/10", "501/11", "502/10", "502/90", "503/11"}),
                          linhasDe({"501/10/10/E", "501/10/100/E", "501/11/20/E", "501/12/101/E",
                                    "502/10/1010/E", "503/10/101/E", "503/11/1/H"})}),
    [](const ::testing::TestParamInfo<CasoAlteracao>& p) { return std::string(p.param.nome); });

TEST_F(SegurancaTest, AlterarThenCancelarLeavesTheListAsItWas)
{
    QWidget* janela = abre("ActionUsuarios");
    const QStringList campos{QStringLiteral("NomePessoa"), QStringLiteral("ds_grupo")};
    const QStringList antes = linhas(janela, campos);
    const QStringList perfisAntes = perfis();
    const QStringList escoposAntes = escopos();
    posiciona(janela, {QStringLiteral("CodPessoa"), QStringLiteral("cd_grupo")}, {501, 10});
    aciona("ActionAlterar");
    escolhe(janela, kExtensao);
    aciona("ActionCancelar");
    EXPECT_EQ(linhas(janela, campos), antes);
    EXPECT_EQ(barra(), QStringLiteral("11100"));
    EXPECT_FALSE(lista(janela).updatesPending());

    // A profile saved afterwards does not carry the abandoned change along.
    exec(QStringLiteral("DELETE FROM ADMINI.perfil_pessoa WHERE CodPessoa = 503"));
    aciona("ActionNovo");
    escolhe(janela, kExtensao);
    escolhe(janela, kCarla);
    aciona("ActionSalvar");
    EXPECT_TRUE(novasMensagens().isEmpty());
    QStringList esperado = perfisAntes;
    esperado.removeAll(QStringLiteral("503/11"));
    esperado << QStringLiteral("503/12");
    EXPECT_EQ(perfis(), esperado);
    EXPECT_EQ(escopos(), escoposAntes);
}

// Deleting a profile takes its scopes; the person's special scopes of this
// system go with the last profile of the system only.
struct CasoExclusao
{
    const char* nome;
    int pessoa, grupo;
    QStringList escopos;
    QStringList especiais;
};

class ExclusaoPerfil : public SegurancaTest, public ::testing::WithParamInterface<CasoExclusao>
{
};

TEST_P(ExclusaoPerfil, DeletesTheScopesThatBelongToIt)
{
    const CasoExclusao& c = GetParam();
    QWidget* janela = abre("ActionUsuarios");
    const int linhasAntes = lista(janela).recordCount();
    posiciona(janela, {QStringLiteral("CodPessoa"), QStringLiteral("cd_grupo")},
              {c.pessoa, c.grupo});
    messages->answer(QMessageBox::Yes);
    aciona("ActionExcluir");
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Confirma Exclusão?")});
    EXPECT_EQ(lista(janela).recordCount(), linhasAntes - 1);
    EXPECT_FALSE(perfis().contains(QStringLiteral("%1/%2").arg(c.pessoa).arg(c.grupo)));
    EXPECT_EQ(escopos(), c.escopos);
    EXPECT_EQ(especiais(), c.especiais);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ExclusaoPerfil,
    ::testing::Values(
        // Ana keeps two more profiles of the system: her special scope stays.
        CasoExclusao{"AnotherProfileRemains", 501, 10,
                     linhasDe({"501/11/20/E", "501/12/101/E", "502/10/1010/E", "503/10/101/E",
                               "503/11/1/H"}),
                     linhasDe({"501/trelmosis/pg0025/20", "502/bibliosis/bb0001/10",
                               "502/trelmosis/pg0025/10"})},
        // Bruno's other profile is another system's: his special scope of
        // this system goes, the other system's stays.
        CasoExclusao{"LastProfileOfTheSystem", 502, 10,
                     linhasDe({"501/10/10/E", "501/10/100/E", "501/11/20/E", "501/12/101/E",
                               "503/10/101/E", "503/11/1/H"}),
                     linhasDe({"501/trelmosis/pg0025/20", "502/bibliosis/bb0001/10"})}),
    [](const ::testing::TestParamInfo<CasoExclusao>& p) { return std::string(p.param.nome); });

TEST_F(SegurancaTest, PrintOptionsButtonOpensTheUsersReportOptionsOnce)
{
    QWidget* janela = abre("ActionUsuarios");
    for (int vez = 0; vez < 2; ++vez) {
        ui::requireChild<QAbstractButton>(*janela, QStringLiteral("BitBtnOpcoesImpressao"))
            ->click();
        EXPECT_EQ(ativa()->objectName(), QStringLiteral("FormOpcoesImpressaoUsuarios"));
    }
    int opcoes = 0;
    for (QMdiSubWindow* sub : principal->mdiArea()->subWindowList())
        opcoes += sub->widget()->objectName() == QLatin1String("FormOpcoesImpressaoUsuarios");
    EXPECT_EQ(opcoes, 1);
}

TEST_F(SegurancaTest, RefusedDeleteListsTheProfileAgainWithItsScopes)
{
    QWidget* janela = abre("ActionUsuarios");
    const QStringList campos{QStringLiteral("CodPessoa"), QStringLiteral("cd_grupo")};
    const QStringList antes = linhas(janela, campos);
    const QStringList escoposAntes = escopos();
    const QStringList especiaisAntes = especiais();
    posiciona(janela, campos, {503, 11});
    // Another station removed the profile meanwhile.
    exec(QStringLiteral("DELETE FROM ADMINI.perfil_pessoa WHERE CodPessoa = 503"));
    messages->answer(QMessageBox::Yes);
    aciona("ActionExcluir");
    EXPECT_EQ(novasMensagens(), (QStringList{QStringLiteral("Confirma Exclusão?"),
                                             QStringLiteral("Não foi possivel efetuar Exclusão")}));
    EXPECT_EQ(linhas(janela, campos), antes);
    EXPECT_FALSE(lista(janela).updatesPending());
    EXPECT_EQ(escopos(), escoposAntes);
    EXPECT_EQ(especiais(), especiaisAntes);
    EXPECT_EQ(barra(), QStringLiteral("11100"));
}

TEST_F(SegurancaTest, PersonListBecomesTheServantsWhileSearchingByStaffNumber)
{
    exec(QStringLiteral("DELETE FROM ADMINI.perfil_pessoa WHERE CodPessoa = 503"));
    QWidget* janela = abre("ActionUsuarios");
    aciona("ActionNovo");
    auto* dlg =
        janela->findChild<localiza::TLocalizaBDDialog*>(QStringLiteral("LocalizaBDUsuario"));
    ASSERT_NE(dlg, nullptr);
    dialogs->addScript([dlg](QDialog& d) {
        auto& form = static_cast<localiza::TFormLocalizaBD&>(d);
        const struct
        {
            int campo;
            const char* busca;
            bool soServidores;
        } buscas[] = {{1, "7003", true}, {3, "CARLA", false}};
        for (const auto& b : buscas) {
            form.SelecionaCampo(b.campo);
            ui::requireChild<QLineEdit>(d, QStringLiteral("EditAcha"))
                ->setText(QLatin1String(b.busca));
            ui::requireChild<QPushButton>(d, QStringLiteral("btLocaliza"))->click();
            EXPECT_EQ(dlg->SQLExecutado.contains(QStringLiteral("LEFT JOIN")), !b.soServidores)
                << b.busca;
            ASSERT_EQ(dlg->Query()->recordCount(), 1) << b.busca;
        }
        dlg->Query()->first();
        auto* ok = ui::requireChild<QPushButton>(d, QStringLiteral("btOk"));
        ok->setEnabled(true);
        ok->click();
    });
    ui::requireChild<QToolButton>(*janela, QStringLiteral("SpeedButtonUsuario"))->click();
    reativa();
    EXPECT_EQ(lista(janela).field(QStringLiteral("CodPessoa")).asInteger(), 503);
    EXPECT_EQ(ui::requireChild<ui::DBEdit>(*janela, QStringLiteral("DBEditNomeUsuario"))->text(),
              QStringLiteral("Carla Dias"));
    aciona("ActionCancelar");
}

TEST_F(SegurancaTest, ScopeFollowsTheChosenOrgan)
{
    exec(QStringLiteral("DELETE FROM ADMINI.escopo_usuario WHERE CodPessoa = 503"));
    QWidget* janela = abre("ActionEscopoUsuarios");
    ASSERT_NE(qobject_cast<seguranca::TFormEscopoUsuario*>(janela), nullptr);
    const Escolha carla{"LocalizaBDUsuario", "SpeedButtonUsuario", "Carla", "CodPessoa", 503};
    for (int orgao : {1, 20}) {
        aciona("ActionNovo");
        EXPECT_FALSE(ui::requireChild<QToolButton>(*janela, QStringLiteral("SpeedButtonOrgao"))
                         ->isEnabled());
        escolhe(janela, carla);
        escolhe(janela, Escolha{"LocalizaBDOrgao", "SpeedButtonOrgao", "ORGAO", "CodOrgao", orgao});
        aciona("ActionSalvar");
        EXPECT_TRUE(novasMensagens().isEmpty()) << orgao;
    }
    EXPECT_EQ(tabela(QStringLiteral("SELECT CodPessoa, cd_grupo, CodOrgao, EscopoOrgao FROM "
                                    "ADMINI.escopo_usuario WHERE CodPessoa = 503 ORDER BY 3")),
              linhasDe({"503/11/1/H", "503/11/20/E"}));
}

// What each scope window refuses; the row stays in edit and nothing is saved.
struct CasoEscopo
{
    const char* nome;
    const char* acao;
    std::vector<Escolha> escolhas;
    const char* mensagem;
};

class RecusaEscopo : public SegurancaTest, public ::testing::WithParamInterface<CasoEscopo>
{
};

TEST_P(RecusaEscopo, ShowsTheMessageAndStaysInEdit)
{
    const CasoEscopo& c = GetParam();
    QWidget* janela = abre(c.acao);
    const QStringList antes = escopos() + especiais();
    aciona("ActionNovo");
    for (const Escolha& e : c.escolhas)
        escolhe(janela, e);
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{QString::fromUtf8(c.mensagem)});
    EXPECT_EQ(barra(), QStringLiteral("00011"));
    EXPECT_EQ(escopos() + especiais(), antes);
    aciona("ActionCancelar");
    EXPECT_EQ(barra(), QStringLiteral("11100"));
}

const Escolha kPerfilAna{"LocalizaBDUsuario", "SpeedButtonUsuario", "Ana", "cd_grupo", 10};
const Escolha kOrgao10{"LocalizaBDOrgao", "SpeedButtonOrgao", "ORGAO", "CodOrgao", 10};
const Escolha kAna{"LocalizaBDUsuario", "SpeedButtonUsuario", "ANA", "CodPessoa", 501};
const Escolha kAplicacao{"LocalizaBDAplicacao", "SpeedButtonAplicacao", "pg00", "cd_aplicacao",
                         QStringLiteral("pg0025")};
const Escolha kOrgao20{"LocalizaBDOrgao", "SpeedButtonOrgao", "ORGAO", "CodOrgao", 20};

INSTANTIATE_TEST_SUITE_P(
    Casos, RecusaEscopo,
    ::testing::Values(
        CasoEscopo{"ScopeWithoutUser", "ActionEscopoUsuarios", {}, "Usuário deve ser preenchido."},
        CasoEscopo{"ScopeWithoutOrgan",
                   "ActionEscopoUsuarios",
                   {kPerfilAna},
                   "Órgão deve ser preenchido."},
        CasoEscopo{"ScopeTwice",
                   "ActionEscopoUsuarios",
                   {kPerfilAna, kOrgao10},
                   "Existe um registro que usa esse código!"},
        CasoEscopo{"SpecialWithoutUser",
                   "ActionEscopoUsuarioEspecial",
                   {},
                   "Usuário deve ser preenchido."},
        CasoEscopo{"SpecialWithoutOrgan",
                   "ActionEscopoUsuarioEspecial",
                   {kAna, kAplicacao},
                   "Órgão deve ser preenchido."},
        CasoEscopo{"SpecialWithoutScope",
                   "ActionEscopoUsuarioEspecial",
                   {kAna, kAplicacao, kOrgao10},
                   "Escopo deve ser preenchido."}),
    [](const ::testing::TestParamInfo<CasoEscopo>& p) { return std::string(p.param.nome); });

TEST_F(SegurancaTest, SpecialScopeTwiceIsRefusedAndAnEditKeepsTheKey)
{
    QWidget* janela = abre("ActionEscopoUsuarioEspecial");
    ASSERT_NE(qobject_cast<seguranca::TFormEscopoUsuarioEspecial*>(janela), nullptr);
    EXPECT_EQ(lista(janela).recordCount(), 2);
    aciona("ActionNovo");
    for (const Escolha& e : {kAna, kAplicacao, kOrgao20})
        escolhe(janela, e);
    ui::requireChild<QAbstractButton>(*janela, QStringLiteral("DBRadioGroupEscopo0"))->click();
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{kDuplicada});
    EXPECT_EQ(barra(), QStringLiteral("00011"));
    aciona("ActionCancelar");

    // Editing an existing row changes its rights and scope, never its key.
    posiciona(janela, {QStringLiteral("CodPessoa")}, {501});
    aciona("ActionAlterar");
    for (const char* travado : {"SpeedButtonUsuario", "SpeedButtonAplicacao", "SpeedButtonOrgao"})
        EXPECT_FALSE(ui::requireChild<QToolButton>(*janela, QLatin1String(travado))->isEnabled())
            << travado;
    ui::requireChild<QAbstractButton>(*janela, QStringLiteral("DBCheckBoxExclusao"))->click();
    ui::requireChild<QAbstractButton>(*janela, QStringLiteral("DBRadioGroupEscopo1"))->click();
    aciona("ActionSalvar");
    EXPECT_TRUE(novasMensagens().isEmpty());
    EXPECT_EQ(tabela(QStringLiteral("SELECT cd_aplicacao, CodOrgao, in_excluir, EscopoOrgao FROM "
                                    "ADMINI.escopo_usuario_especial WHERE CodPessoa = 501")),
              linhasDe({"pg0025/20/S/H"}));
}

// A picker of a security window lists only this system's groups, profiles,
// users and applications, whatever another system holds under the same search.
TEST_F(SegurancaTest, PickersListOnlyThisSystemsRows)
{
    testsupport::SecurityFixture fx(db);
    fx.person(504, QStringLiteral("Bruna Reis"), {});
    exec(QStringLiteral("UPDATE ADMINI.PESSOA SET NomeConsulta = UPPER(NomePessoa)"));
    fx.profile(504, 90);
    exec(QStringLiteral("INSERT INTO ADMINI.aplicacao (cd_sistema, cd_aplicacao) VALUES "
                        "('bibliosis', 'pg0099')"));
    const struct
    {
        const char* acao;
        const char* picker;
        const char* botao;
        const char* busca; // empty: the list shows at once
        const char* campo;
        QStringList esperado;
    } casos[] = {
        {"ActionUsuarios", "LocalizaGrupo", "SpeedButtonGrupo", "", "cd_grupo",
         linhasDe({"10", "11", "12"})},
        {"ActionEscopoUsuarios", "LocalizaBDUsuario", "SpeedButtonUsuario", "Bru", "cd_grupo",
         linhasDe({"10"})},
        {"ActionEscopoUsuarioEspecial", "LocalizaBDUsuario", "SpeedButtonUsuario", "Bru",
         "CodPessoa", linhasDe({"502"})},
        {"ActionEscopoUsuarioEspecial", "LocalizaBDAplicacao", "SpeedButtonAplicacao", "pg0",
         "cd_aplicacao", linhasDe({"pg0022", "pg0025"})},
    };
    for (const auto& c : casos) {
        QWidget* janela = abre(c.acao);
        ASSERT_NE(janela, nullptr) << c.acao;
        aciona("ActionNovo");
        auto* dlg = janela->findChild<localiza::TLocalizaBDDialog*>(QLatin1String(c.picker));
        ASSERT_NE(dlg, nullptr) << c.picker;
        QStringList listados;
        const QString busca = QString::fromUtf8(c.busca);
        const QString campo = QLatin1String(c.campo);
        dialogs->addScript([dlg, busca, campo, &listados](QDialog& d) {
            if (!busca.isEmpty()) {
                ui::requireChild<QLineEdit>(d, QStringLiteral("EditAcha"))->setText(busca);
                ui::requireChild<QPushButton>(d, QStringLiteral("btLocaliza"))->click();
            }
            db::DataSet& q = *dlg->Query();
            for (int r = 0; r < q.recordCount(); ++r)
                listados << q.textAt(r, q.fieldIndex(campo));
            ui::requireChild<QPushButton>(d, QStringLiteral("btCancelar"))->click();
        });
        ui::requireChild<QToolButton>(*janela, QLatin1String(c.botao))->click();
        reativa();
        listados.sort();
        EXPECT_EQ(listados, c.esperado) << c.acao << " " << c.picker;
        EXPECT_TRUE(novasMensagens().isEmpty()) << c.acao << " " << c.picker;
        aciona("ActionCancelar");
        janela->parentWidget()->close();
        settle();
    }
}

// Novo, Alterar and Excluir follow the user's rights on each window's
// application; a "gerencia" user has them all.
TEST_F(SegurancaTest, WindowsOpenFromTheirActionsAndFollowRights)
{
    const struct
    {
        const char* acao;
        const char* classe;
        const char* codigo;
    } janelas[] = {
        {"ActionUsuarios", "seguranca::TFormUsuarios", "pg0022"},
        {"ActionGrupoUsuarios", "seguranca::TFormGrupoUsuario", "pg0031"},
        {"ActionEscopoUsuarios", "seguranca::TFormEscopoUsuario", "pg0023"},
        {"ActionEscopoUsuarioEspecial", "seguranca::TFormEscopoUsuarioEspecial", "pg0006"}};
    const struct
    {
        bool gerencia;
        bool novo, salvar, excluir;
        const char* barra;
    } direitos[] = {{true, false, false, false, "11100"},
                    {false, false, true, false, "01000"},
                    {false, true, false, true, "10100"}};
    for (const auto& j : janelas)
        for (const auto& d : direitos) {
            principal->usuario.Gerencia = d.gerencia;
            principal->usuario.Permissoes = {
                {QLatin1String(j.codigo), d.novo, d.salvar, d.excluir}};
            QWidget* janela = abre(j.acao);
            ASSERT_NE(janela, nullptr) << j.acao;
            EXPECT_STREQ(janela->metaObject()->className(), j.classe);
            EXPECT_EQ(barra(), QLatin1String(d.barra)) << j.acao << " " << d.barra;
            janela->parentWidget()->close();
            settle();
        }
    EXPECT_TRUE(novasMensagens().isEmpty());
}

// Each record window opens at a size that shows its fields and ten rows.
TEST_F(SegurancaTest, RecordWindowsOpenWithTheirFieldsWholeAndTenRows)
{
    for (const char* acao :
         {"ActionUsuarios", "ActionGrupoUsuarios", "ActionEscopoUsuarios",
          "ActionEscopoUsuarioEspecial", "ActionAplicacoes", "ActionGrupoAplicacoes"}) {
        SCOPED_TRACE(acao);
        QWidget* janela = abre(acao);
        ASSERT_NE(janela, nullptr);
        confereTamanhoInicial(*janela);
        janela->parentWidget()->close();
        settle();
    }
}

// Each window's locator says, with its letter, how it finds a row.
TEST_F(SegurancaTest, EachLocatorCarriesItsWindowsCaption)
{
    const struct
    {
        const char* acao;
        const char* rotulo;
    } casos[] = {
        {"ActionUsuarios", "&Acha :"},
        {"ActionEscopoUsuarios", "Acha :"},
        {"ActionGrupoAplicacoes", "&Localizador de grupo:"},
        {"ActionGrupoUsuarios", "&Localizador:"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.acao);
        QWidget* janela = abre(c.acao);
        ASSERT_NE(janela, nullptr);
        auto* localizador = ui::requireChild<QLineEdit>(*janela, QStringLiteral("EditLocalizador"));
        QStringList rotulos;
        for (auto* rotulo : janela->findChildren<QLabel*>())
            if (rotulo->buddy() == localizador)
                rotulos.append(rotulo->text());
        EXPECT_EQ(rotulos, QStringList{QString::fromUtf8(c.rotulo)});
        janela->parentWidget()->close();
        settle();
    }
}

// The special scopes' grid names user, application and system, in that order.
TEST_F(SegurancaTest, SpecialScopeGridShowsUserApplicationAndSystem)
{
    QWidget* janela = abre("ActionEscopoUsuarioEspecial");
    ASSERT_NE(janela, nullptr);
    auto* grade = ui::requireChild<ui::DBGrid>(*janela, QStringLiteral("Grid"));
    QHeaderView* titulos = grade->horizontalHeader();
    QStringList vistos;
    for (int v = 0; v < titulos->count(); ++v) {
        const int coluna = titulos->logicalIndex(v);
        if (!titulos->isSectionHidden(coluna))
            vistos << grade->model()->headerData(coluna, Qt::Horizontal).toString();
    }
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("Usuário"), QStringLiteral("Aplicação"),
                                   QStringLiteral("Sistema")}));
}

// The windows open on the demonstration data with its rows.
TEST_F(JanelaTest, WindowsOpenOnTheDemonstrationData)
{
    seguranca::RegistraJanelas(*principal);
    schema::loadDemoData(db, QStringLiteral("demo-senha"));
    for (const char* acao : {"ActionUsuarios", "ActionEscopoUsuarios"}) {
        principal->acao(QLatin1String(acao))->setEnabled(true);
        aciona(acao);
        QWidget* janela = ativa();
        ASSERT_NE(janela, nullptr) << acao;
        EXPECT_GT(ui::requireChild<ui::DBGrid>(*janela, QStringLiteral("Grid"))
                      ->dataSource()
                      ->dataSet()
                      ->recordCount(),
                  0)
            << acao;
    }
    EXPECT_TRUE(mensagens().isEmpty());
}

} // namespace
