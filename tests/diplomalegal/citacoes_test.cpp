#include "components/diplomalegal/dadosdiplomalegal.h"
#include "platform/db/dialect.h"
#include "platform/db/save.h"
#include "platform/ui/messages.h"
#include "platform/util/validationerror.h"
#include "tests/diplomalegal/diplomalegalfixture.h"
#include "tests/support/digita.h"

#include <QLineEdit>
#include <QMap>
#include <QRegularExpression>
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

// A text column of the three databases, as "TABLE.COLUMN" in capitals,
// ADMINI's and BOLSASNOVO's tables with their database, and its declared
// length (0 when none is declared).
struct ColunaDeTexto
{
    QString nome;
    int tamanho = 0;
};

QList<ColunaDeTexto> colunasDeTexto(const QSqlDatabase& db)
{
    QList<ColunaDeTexto> colunas;
    const auto anota = [&](QString banco, const QString& tabela, const QString& coluna,
                           const QString& tipo, int tamanho) {
        banco = banco.toUpper();
        const QString t = tipo.toUpper();
        if (!t.startsWith(QLatin1String("VARCHAR")) && !t.startsWith(QLatin1String("CHAR")) &&
            t != QLatin1String("TEXT"))
            return;
        static const QRegularExpression declarado(QStringLiteral(R"(\(\s*(\d+)\s*\))"));
        if (const QRegularExpressionMatch m = declarado.match(t); m.hasMatch())
            tamanho = m.captured(1).toInt();
        const QString qualificada =
            (banco == QLatin1String("MAIN") || banco == QLatin1String("ENSINOPESQUISA")
                 ? QString()
                 : banco + QLatin1Char('.')) +
            tabela.toUpper();
        colunas.append({qualificada + QLatin1Char('.') + coluna.toUpper(), tamanho});
    };
    if (emPostgres(db)) {
        const db::RowSet rs = db::select(
            db, QStringLiteral(
                    "SELECT c.table_schema, c.table_name, c.column_name, "
                    "CASE WHEN c.data_type IN ('character varying', 'character') THEN 'VARCHAR' "
                    "ELSE upper(c.data_type) END, COALESCE(c.character_maximum_length, 0) "
                    "FROM information_schema.columns c "
                    "JOIN information_schema.tables t ON t.table_schema = c.table_schema AND "
                    "t.table_name = c.table_name WHERE t.table_type = 'BASE TABLE' AND "
                    "c.table_schema IN ('ensinopesquisa', 'admini', 'bolsasnovo')"));
        for (int i = 0; i < rs.size(); ++i)
            anota(rs.value(i, 0).toString(), rs.value(i, 1).toString(), rs.value(i, 2).toString(),
                  rs.value(i, 3).toString(), rs.value(i, 4).toInt());
        return colunas;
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
                  rs.value(i, 2).toString(), 0);
    }
    return colunas;
}

// Text columns of the sizes an instrument's key is kept in that hold
// something else, each with what it holds (reviewed against the schema and
// the windows that write it).
const QMap<QString, const char*>& naoCitamDiploma()
{
    static const QMap<QString, const char*> colunas = {
        {QStringLiteral("ADMINI.ENDERECOALTERNATIVO.COMPLEMENTOLOGRADOURO"),
         "an address's complement"},
        {QStringLiteral("ADMINI.ORGAO.COMPLEMENTOLOGRADOURO"), "an address's complement"},
        {QStringLiteral("ADMINI.PESSOA.COMPLEMENTOLOGRADOURO"), "an address's complement"},
        {QStringLiteral("ADMINI.PESSOA.NRVISTOPERMANENCIA"), "a visa's number"},
        {QStringLiteral("ADMINI.PESSOA.PASSAPORTE"), "a passport's number"},
        {QStringLiteral("ADMINI.PESSOA.REGISTROOBITO"), "a death's registration number"},
        {QStringLiteral("ADMINI.PESSOA.REGISTROPROFISSIONAL"),
         "a professional registration number"},
        {QStringLiteral("ADMINI.PROCESSO.CODPROCESSO"), "a file's number"},
        {QStringLiteral("ADMINI.SISTEMAVERSAO.RESPONSAVELATUALIZACAO"), "who converted the schema"},
        {QStringLiteral("ADMINI.TEXTOAJUDA.IDCAMPO"), "a help text's field"},
        {QStringLiteral("BOLSASNOVO.PROGRAMABOLSA.SIGLAPROGRAMABOLSA"),
         "a scholarship program's acronym"},
        {QStringLiteral("BOLSASNOVO.PROGRAMAFOMENTOSISTEMA.CD_SISTEMA"), "a system's code"},
        {QStringLiteral("CARATER.DENOMINACAOCARATER"), "a character's name"},
        {QStringLiteral("COLABORADOR.PARECER"), "an opinion's word (favourable or not)"},
        {QStringLiteral("DIASEMANA.DENOMINACAODIASEMANA"), "a weekday's name"},
        {QStringLiteral("PESSOAEXTERNAENSINO.COMPLEMENTOLOGRADOURO"), "an address's complement"},
        {QStringLiteral("PESSOAEXTERNAENSINO.PASSAPORTE"), "a passport's number"},
    };
    return colunas;
}

// Every column that can hold an instrument's key, by what it holds: a text
// column as long as the key (its size read from the catalogue), or as long as
// a listed column keeps it, and any text column named for an instrument
// ("DiplomaLegal..." or "AtoLegal..."; the kind, the subject and the links'
// own numbers are named otherwise); less the reviewed ones that hold
// something else. The instrument's own table and its premium-leave row are
// left out: they go with the instrument.
QSet<QString> colunasDoCatalogo(const QSqlDatabase& db, const QSet<QString>& listadas)
{
    const QList<ColunaDeTexto> colunas = colunasDeTexto(db);
    QSet<int> tamanhos;
    for (const ColunaDeTexto& c : colunas)
        if (c.nome == QLatin1String("ADMINI.DIPLOMALEGAL.DIPLOMALEGAL") ||
            listadas.contains(c.nome))
            tamanhos.insert(c.tamanho);
    EXPECT_TRUE(tamanhos.contains(10)) << "the instrument's key is no longer a text of 10";
    QSet<QString> achadas;
    for (const ColunaDeTexto& c : colunas) {
        const QString coluna = c.nome.section(QLatin1Char('.'), -1);
        const QString tabela = c.nome.section(QLatin1Char('.'), 0, -2);
        const bool nomeada = coluna.startsWith(QLatin1String("DIPLOMALEGAL")) ||
                             coluna.startsWith(QLatin1String("ATOLEGAL"));
        if (tabela == QLatin1String("ADMINI.DIPLOMALEGAL") ||
            tabela == QLatin1String("ADMINI.DIPLOMALEGALLICENCAPREMIO") ||
            !(nomeada || tamanhos.contains(c.tamanho)) || naoCitamDiploma().contains(c.nome))
            continue;
        achadas.insert(c.nome);
    }
    return achadas;
}

// The list a delete reads is the catalogue's: a column added to the schema
// that can hold an instrument's key, and is neither in the list nor reviewed
// as holding something else, fails here.
TEST_F(CitacoesTest, TheListHoldsEveryColumnNamingAnInstrument)
{
    QSet<QString> listadas;
    for (const ColunaQueCitaDiploma& c : ColunasQueCitamDiploma())
        listadas.insert(c.tabela.toUpper() + QLatin1Char('.') + c.coluna.toUpper());
    const QSet<QString> catalogo = colunasDoCatalogo(db, listadas);
    EXPECT_GE(catalogo.size(), 13);
    QStringList faltam = (catalogo - listadas).values();
    QStringList sobram = (listadas - catalogo).values();
    faltam.sort();
    sobram.sort();
    EXPECT_EQ(faltam, QStringList()) << "columns that can hold an instrument's key missing from "
                                        "the list and from the reviewed ones";
    EXPECT_EQ(sobram, QStringList()) << "listed columns the schema does not have";
    // A column named otherwise is found by what it holds: a table made and
    // dropped again inside a transaction.
    ASSERT_TRUE(db.transaction());
    db::exec(db, QStringLiteral("CREATE TABLE CITAPORTARIA (CodCita INTEGER NOT NULL, "
                                "Portaria VARCHAR(10), Comentario VARCHAR(255))"));
    const QSet<QString> comOutra = colunasDoCatalogo(db, listadas);
    db.rollback();
    EXPECT_EQ(comOutra - catalogo, QSet<QString>{QStringLiteral("CITAPORTARIA.PORTARIA")});
    // A reviewed column the schema no longer has is taken off the review.
    QSet<QString> todas;
    for (const ColunaDeTexto& c : colunasDeTexto(db))
        todas.insert(c.nome);
    for (auto it = naoCitamDiploma().cbegin(); it != naoCitamDiploma().cend(); ++it)
        EXPECT_TRUE(todas.contains(it.key())) << it.key().toStdString();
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
            testsupport::foca(identificacao);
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
