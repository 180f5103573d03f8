#include "components/diplomalegal/dadosdiplomalegal.h"
#include "platform/db/dialect.h"
#include "platform/db/save.h"
#include "platform/ui/messages.h"
#include "platform/util/validationerror.h"
#include "tests/diplomalegal/diplomalegalfixture.h"

#include <QLineEdit>
#include <QSet>
#include <QTest>
#include <iostream>

using namespace diplomalegal;
using diplomalegaltest::DipLegalTest;

namespace {

using CitacoesTest = DipLegalTest;

bool emPostgres(const QSqlDatabase& db)
{
    return db::Dialect::of(db).engine() == db::Engine::Postgres;
}

// Every text column of the three databases whose name says it holds an
// instrument's key (it begins with "DiplomaLegal" or "AtoLegal"; the kind,
// the subject and the links' own numbers are named otherwise), as
// "TABLE.COLUMN" in capitals, ADMINI's and BOLSASNOVO's tables with their
// database. The instrument's own table and its premium-leave row are left
// out: they go with the instrument.
QSet<QString> colunasDoCatalogo(const QSqlDatabase& db)
{
    QSet<QString> achadas;
    const auto anota = [&](QString banco, const QString& tabela, const QString& coluna,
                           const QString& tipo) {
        banco = banco.toUpper();
        const QString nome = coluna.toUpper();
        const QString t = tipo.toUpper();
        const bool texto = t.startsWith(QLatin1String("VARCHAR")) ||
                           t.startsWith(QLatin1String("CHAR")) || t == QLatin1String("TEXT");
        if (!texto || !(nome.startsWith(QLatin1String("DIPLOMALEGAL")) ||
                        nome.startsWith(QLatin1String("ATOLEGAL"))))
            return;
        const QString qualificada =
            (banco == QLatin1String("MAIN") || banco == QLatin1String("ENSINOPESQUISA")
                 ? QString()
                 : banco + QLatin1Char('.')) +
            tabela.toUpper();
        if (qualificada == QLatin1String("ADMINI.DIPLOMALEGAL") ||
            qualificada == QLatin1String("ADMINI.DIPLOMALEGALLICENCAPREMIO"))
            return;
        achadas.insert(qualificada + QLatin1Char('.') + nome);
    };
    if (emPostgres(db)) {
        const db::RowSet rs = db::select(
            db, QStringLiteral(
                    "SELECT c.table_schema, c.table_name, c.column_name, "
                    "CASE WHEN c.data_type IN ('character varying', 'character') THEN 'VARCHAR' "
                    "ELSE upper(c.data_type) END FROM information_schema.columns c "
                    "JOIN information_schema.tables t ON t.table_schema = c.table_schema AND "
                    "t.table_name = c.table_name WHERE t.table_type = 'BASE TABLE' AND "
                    "c.table_schema IN ('ensinopesquisa', 'admini', 'bolsasnovo')"));
        for (int i = 0; i < rs.size(); ++i)
            anota(rs.value(i, 0).toString(), rs.value(i, 1).toString(), rs.value(i, 2).toString(),
                  rs.value(i, 3).toString());
        return achadas;
    }
    for (const char* banco : {"main", "ADMINI", "BOLSASNOVO"}) {
        const db::RowSet rs = db::select(
            db,
            QStringLiteral("SELECT t.name, p.name, p.type FROM %1.sqlite_master t, "
                           "pragma_table_info(t.name, :Banco) p WHERE t.type = 'table' AND "
                           "t.name NOT LIKE 'sqlite%'")
                .arg(QLatin1String(banco)),
            {{QStringLiteral("Banco"), QLatin1String(banco)}});
        for (int i = 0; i < rs.size(); ++i)
            anota(QLatin1String(banco), rs.value(i, 0).toString(), rs.value(i, 1).toString(),
                  rs.value(i, 2).toString());
    }
    return achadas;
}

// The list a delete reads is the catalogue's: a column added to the schema
// that names an instrument, and is not in the list, fails here.
TEST_F(CitacoesTest, TheListHoldsEveryColumnNamingAnInstrument)
{
    QSet<QString> listadas;
    for (const ColunaQueCitaDiploma& c : ColunasQueCitamDiploma())
        listadas.insert(c.tabela.toUpper() + QLatin1Char('.') + c.coluna.toUpper());
    const QSet<QString> catalogo = colunasDoCatalogo(db);
    EXPECT_GE(catalogo.size(), 13);
    QStringList faltam = (catalogo - listadas).values();
    QStringList sobram = (listadas - catalogo).values();
    faltam.sort();
    sobram.sort();
    EXPECT_EQ(faltam, QStringList()) << "columns naming an instrument missing from the list";
    EXPECT_EQ(sobram, QStringList()) << "listed columns the schema does not have";
}

// A row of any of those tables keeps the instrument: a caller that only
// drops a link leaves it (false), a caller deleting the instrument itself is
// told what holds it; both keep its premium-leave row. Once nothing names
// it, both rows go.
TEST_F(CitacoesTest, AnInstrumentANameHoldsIsKeptAndTheRefusalSaysWhy)
{
    db::exec(db, QStringLiteral("INSERT INTO SOLICITACAOCREDENCIAMENTO (CodSolCredenciamento) "
                                "VALUES (1)"));
    db::exec(db, QStringLiteral("INSERT INTO AREACONHECIMENTO (CodAreaConhecimento, "
                                "NomeAreaConhecimento, NivelHierarquico) VALUES ('1', 'Exatas', "
                                "'G')"));
    const struct
    {
        const char* nome;
        const char* cita; // the row naming PG00000001
        const char* tabela;
        const char* coluna;
        const char* descricao;
    } casos[] = {
        {"a credentialing's history, committee minutes",
         "INSERT INTO HISTORICOSOLCREDENCIAMENTO (CodSolCredenciamento, DataSolicitacao, "
         "SitCredenciamento, AtoLegalComissaoPG) VALUES (1, '2012-03-01', 1, 'PG00000001')",
         "HISTORICOSOLCREDENCIAMENTO", "AtoLegalComissaoPG",
         "ata da comissão em histórico de credenciamento"},
        {"a credentialing's history, the Chamber's opinion",
         "INSERT INTO HISTORICOSOLCREDENCIAMENTO (CodSolCredenciamento, DataSolicitacao, "
         "SitCredenciamento, DiplomaLegalCamaraPG) VALUES (1, '2012-03-01', 2, 'PG00000001')",
         "HISTORICOSOLCREDENCIAMENTO", "DiplomaLegalCamaraPG",
         "parecer da Câmara em histórico de credenciamento"},
        {"a diligence",
         "INSERT INTO DILIGENCIACREDENCIAMENTO (CodSolCredenciamento, "
         "NrSeqDiligenciaCredenciamento, AtoLegalComissaoPG) VALUES (1, 1, 'PG00000001')",
         "DILIGENCIACREDENCIAMENTO", "AtoLegalComissaoPG",
         "ata da comissão em diligência de credenciamento"},
        {"a student's history",
         "INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqHistoricoCurso, "
         "DiplomaLegalValidacao) VALUES (501, 1, 1, 'PG00000001')",
         "HISTORICOCURSOALUNOPG", "DiplomaLegalValidacao", "validação no histórico de aluno"},
        {"a project's ethics approval",
         "INSERT INTO PROJETOPESQUISA (CodProjeto, TituloProjeto, SitProjetoPesquisa, DataInicio, "
         "CodAreaConhecimento, DiplomaLegalAprovEtica) VALUES (1, 'Projeto', 0, '2012-01-01', "
         "'1', 'PG00000001')",
         "PROJETOPESQUISA", "DiplomaLegalAprovEtica", "aprovação ética de projeto de pesquisa"},
        {"a program",
         "INSERT INTO PROGRAMAPG (CodPrograma, CodOrgao, DiplomaLegal) VALUES (3, 1, "
         "'PG00000001')",
         "PROGRAMAPG", "DiplomaLegal", "programa de pós-graduação"},
    };
    const auto linhas = [&] {
        return conta(QStringLiteral("SELECT COUNT(*) FROM ADMINI.DIPLOMALEGAL")) * 10 +
               conta(QStringLiteral("SELECT COUNT(*) FROM ADMINI.DIPLOMALEGALLICENCAPREMIO"));
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        insereDiploma(QStringLiteral("PG00000001"), 21, QStringLiteral("Portaria 1"), 1);
        db::exec(db, QStringLiteral("INSERT INTO ADMINI.DIPLOMALEGALLICENCAPREMIO (DiplomaLegal, "
                                    "NrDiasAdquiridos) VALUES ('PG00000001', 30)"));
        db::exec(db, QString::fromUtf8(caso.cita));
        EXPECT_EQ(CitacoesDiplomaLegal(db, QStringLiteral("PG00000001")),
                  QStringList{QString::fromUtf8(caso.descricao)});

        EXPECT_FALSE(ExcluiDiplomaLegal(db, QStringLiteral("PG00000001"), SeCitado::Mantem));
        EXPECT_EQ(linhas(), 11);
        try {
            ExcluiDiplomaLegal(db, QStringLiteral("PG00000001"), SeCitado::Recusa);
            ADD_FAILURE() << "deleted while named";
        } catch (const util::ValidationError& e) {
            EXPECT_EQ(e.message(),
                      QStringLiteral("O diploma legal \"Portaria 1\" não pode ser excluído: é "
                                     "citado em %1.")
                          .arg(QString::fromUtf8(caso.descricao)));
        }
        EXPECT_EQ(linhas(), 11);

        db::exec(db, QStringLiteral("DELETE FROM %1 WHERE %2 = 'PG00000001'")
                         .arg(QLatin1String(caso.tabela), QLatin1String(caso.coluna)));
        EXPECT_TRUE(ExcluiDiplomaLegal(db, QStringLiteral("PG00000001"), SeCitado::Mantem));
        EXPECT_EQ(linhas(), 0);
    }
}

// Raw stored form of the instrument's publication date and of its
// premium-leave row's days used, as the engine keeps them.
QString guardadas(const QSqlDatabase& db)
{
    return db::selectValue(
               db, emPostgres(db)
                       ? QStringLiteral("SELECT CAST(D.DataPublicacao AS TEXT) || '|' || "
                                        "CAST(L.NrDiasUsadosAbonoPermanencia AS TEXT) FROM "
                                        "ADMINI.DIPLOMALEGAL D JOIN "
                                        "ADMINI.DIPLOMALEGALLICENCAPREMIO L ON "
                                        "L.DiplomaLegal = D.DiplomaLegal")
                       : QStringLiteral("SELECT hex(CAST(D.DataPublicacao AS BLOB)) || "
                                        "typeof(D.DataPublicacao) || '|' || "
                                        "hex(CAST(L.NrDiasUsadosAbonoPermanencia AS BLOB)) || "
                                        "typeof(L.NrDiasUsadosAbonoPermanencia) FROM "
                                        "ADMINI.DIPLOMALEGAL D JOIN "
                                        "ADMINI.DIPLOMALEGALLICENCAPREMIO L ON "
                                        "L.DiplomaLegal = D.DiplomaLegal"))
        .toString();
}

// An instrument whose values another program stored in a form the reader
// cannot hold (a date in another text, and text in a number of its
// premium-leave row, on SQLite; infinity on PostgreSQL), its identification
// corrected in the dialog: the save writes the identification and leaves
// those values as stored, byte for byte; another desk's change since the
// read is refused as usual and the rows stay as that desk left them.
TEST_F(CitacoesTest, ACorrectionLeavesTheValuesItDidNotTouchAsStored)
{
    const QString publicacao =
        emPostgres(db) ? QStringLiteral("'infinity'") : QStringLiteral("'10/03/2024'");
    const QString diasUsados = emPostgres(db) ? QStringLiteral("12") : QStringLiteral("'dez'");
    const QSqlDatabase outra = tdb->openConnection(QStringLiteral("outra"));
    const struct
    {
        const char* nome;
        const char* outraMesa; // between the read and the save; none: this desk alone
        const char* identificacao;
    } casos[] = {
        {"own correction", nullptr, "Portaria 2"},
        {"another desk's subject", "UPDATE ADMINI.DIPLOMALEGAL SET AssuntoDiplomaLegal = 'Dela'",
         "Portaria 1"},
        {"another desk's premium-leave days",
         "UPDATE ADMINI.DIPLOMALEGALLICENCAPREMIO SET NrDiasAdquiridos = 45", "Portaria 1"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        db::exec(db, QStringLiteral("DELETE FROM ADMINI.DIPLOMALEGALLICENCAPREMIO"));
        db::exec(db, QStringLiteral("DELETE FROM ADMINI.DIPLOMALEGAL"));
        insereDiploma(QStringLiteral("PG00000001"), 21, QStringLiteral("Portaria 1"), 1);
        db::exec(db, QStringLiteral("INSERT INTO ADMINI.DIPLOMALEGALLICENCAPREMIO (DiplomaLegal, "
                                    "NrDiasAdquiridos, DataInicioAquisicao, DataFimAquisicao, "
                                    "NrDiasUsadosAbonoPermanencia) VALUES ('PG00000001', 30, "
                                    "'2001-01-01', '2005-12-31', %1)")
                         .arg(diasUsados));
        db::exec(db,
                 QStringLiteral("UPDATE ADMINI.DIPLOMALEGAL SET DataPublicacao = ") + publicacao);
        const QString antes = guardadas(db);
        ASSERT_FALSE(antes.isEmpty());

        auto c = componente();
        c->setTiposDiplomaLegal(QStringLiteral("21"));
        ASSERT_TRUE(c->CarregaDiplomaLegal(QStringLiteral("PG00000001")));
        dialogs->addScript([&](QDialog& d) {
            filho(d, "BBEditar")->click();
            auto* identificacao = filho<QLineEdit>(d, "DBEditDocumento");
            identificacao->setFocus();
            identificacao->selectAll();
            QTest::keyClicks(identificacao, QStringLiteral("Portaria 2"));
            filho(d, "BBOk")->click();
            std::cerr << "MSG " << linhaMensagem(d).toStdString() << " vis " << d.isVisible()
                      << std::endl;
        });
        ASSERT_TRUE(c->Execute());
        if (caso.outraMesa)
            db::exec(outra, QString::fromUtf8(caso.outraMesa));
        const qsizetype antesCaixas = messages->texts().size();
        const bool salvo = ui::reportErrors([&] { db::save(db, [&] { c->SalvaDiplomaLegal(); }); });
        EXPECT_EQ(salvo, caso.outraMesa == nullptr);
        const QStringList caixas = messages->texts().mid(antesCaixas);
        if (caso.outraMesa) {
            ASSERT_EQ(caixas.size(), 1);
            EXPECT_TRUE(caixas.first().contains(
                QStringLiteral("O registro foi alterado ou excluído por outro usuário")))
                << caixas.first().toStdString();
        } else {
            EXPECT_EQ(caixas, QStringList());
        }
        EXPECT_EQ(db::selectValue(db, QStringLiteral("SELECT IdentificacaoDocumento FROM "
                                                     "ADMINI.DIPLOMALEGAL"))
                      .toString(),
                  QString::fromUtf8(caso.identificacao));
        EXPECT_EQ(guardadas(db), antes);
    }
}

} // namespace
