/*
 * Defines two program searches and runs the second. Both limit the programs to the user's units
 * unless the scope is total, but in different ways: the first joins the rights with a fixed
 * application code, the second adds a condition whose {aplicacao} parameter is filled at run time.
 * LocalizaProgramaPG therefore works in a set order: definition, SQL for the scope, options,
 * parameter, and then the dialog, whose callback turns the row into a ProgramaEscolhido.
 */
#include "cursos/localizaprograma.h"

#include "cursos/texto.h"
#include "frame/clausuladireitos.h"
#include "frame/dadoslocaliza.h"
#include "platform/db/querydataset.h"

namespace cursos {

using localiza::Campo;
using localiza::CampoNomeConsulta;

namespace {

// Must stay equal to the name between braces in sqlProgramas, or the value would not reach the
// condition.
const QString kParametroAplicacao = QStringLiteral("aplicacao");

// With total scope the rights condition is left out and the parameter with it. The condition
// extends the WHERE, so it has to be added before the ORDER BY.
QStringList sqlProgramas(bool escopoTotal)
{
    QStringList sql{QStringLiteral("SELECT DISTINCT O.NomeOrgao, PP.CodPrograma, O.SiglaOrgao, "
                                   "O.CodOrgao, O.NomeConsulta"),
                    QStringLiteral("FROM PROGRAMAPG PP, ADMINI.ORGAO O"),
                    QStringLiteral("WHERE O.CodOrgao = PP.CodOrgao")};
    if (!escopoTotal)
        sql << QStringLiteral("AND ") + frame::existeDireitoNoOrgao(QStringLiteral("O.CodOrgao"),
                                                                    QStringLiteral("{aplicacao}"));
    sql << QStringLiteral("ORDER BY O.NomeOrgao");
    return sql;
}

} // namespace

localiza::DefinicaoLocaliza DefinicaoLocalizaPrograma(bool escopoTotal)
{
    localiza::DefinicaoLocaliza d;
    d.TxtTitulo = u8("Selecione o Programa de Pós-Graduação");
    d.SQL = {QStringLiteral("SELECT DISTINCT O.NomeOrgao, PP.CodPrograma, O.SiglaOrgao, "
                            "O.NomeConsulta"),
             QStringLiteral("FROM PROGRAMAPG PP JOIN ADMINI.ORGAO O ON O.CodOrgao = PP.CodOrgao")};
    // Only the units the user manages, unless every unit is the user's.
    if (!escopoTotal)
        d.SQL << frame::juncaoDireitoNoOrgao(QStringLiteral("O.CodOrgao"),
                                             frame::aplicacaoSql(QStringLiteral("pg0026")));
    d.SQL << QStringLiteral("ORDER BY O.NomeOrgao");
    d.Opcoes = localiza::OpcoesPadrao() | localiza::olCarregarAoAbrir;
    d.TamInicialJanela = QSize(455, 379);
    d.CamposDeConsulta = {
        Campo("NomeOrgao", "Programa")
            .tipo("VARCHAR(72)")
            .largura(330)
            .sql("O.NomeOrgao")
            .visivel(),
        Campo("CodPrograma").tipo("INTEGER").largura(10).sql("PP.CodPrograma"),
        frame::CampoSiglaOrgao("O.SiglaOrgao"),
        CampoNomeConsulta("Programa", "O.NomeConsulta").atual(),
    };
    return d;
}

localiza::DefinicaoLocaliza DefinicaoLocalizaProgramaPG()
{
    localiza::DefinicaoLocaliza d;
    d.TxtTitulo = QStringLiteral("Selecione Programa");
    // Total scope gives SQL without a parameter, so this definition can be used as it stands;
    // LocalizaProgramaPG puts the SQL for the user's scope in its place.
    d.SQL = sqlProgramas(true);
    d.TamInicialJanela = QSize(455, 379);
    d.TamMinimoCampoPesquisa = 2;
    d.CamposDeConsulta = {
        frame::CampoSiglaOrgao("O.SiglaOrgao"),
        Campo("NomeOrgao", "Nome").tipo("VARCHAR(72)").largura(350).sql("O.NomeOrgao").visivel(),
        CampoNomeConsulta("Nome", "O.NomeConsulta").atual(),
        Campo("CodPrograma").tipo("INTEGER").largura(10).sql("PP.CodPrograma"),
        Campo("CodOrgao").tipo("INTEGER").largura(10).sql("O.CodOrgao"),
    };
    return d;
}

std::optional<ProgramaEscolhido> LocalizaProgramaPG(const QSqlDatabase& database,
                                                    const QString& aplicacao, bool escopoTotal,
                                                    bool comNovo)
{
    localiza::TLocalizaBDDialog dialogo(database, DefinicaoLocalizaProgramaPG());
    dialogo.setObjectName(QStringLiteral("LocalizaProgramaPGInicial"));
    dialogo.SQL = sqlProgramas(escopoTotal);
    localiza::TOpcoesLocaliza opcoes = dialogo.Opcoes();
    // Both flags are set from the arguments whatever the definition says. With total scope the
    // list does not load on opening.
    opcoes.setFlag(localiza::olCarregarAoAbrir, !escopoTotal);
    opcoes.setFlag(localiza::olBotaoNovo, comNovo);
    dialogo.setOpcoes(opcoes);
    if (!escopoTotal) {
        // Only the limited SQL has the parameter. The list is rebuilt from the SQL just assigned
        // before the parameter is looked up by name.
        dialogo.Parametros.ReconstroiParametros(dialogo.SQL.join(QLatin1Char('\n')));
        dialogo.Parametros.ParametroPorNome(kParametroAplicacao)
            .ValorTexto(aplicacao, dialogo.TipoDoBancoDeDados);
    }
    std::optional<ProgramaEscolhido> escolhido;
    dialogo.Escolhe([&](db::DataSet& q) {
        // Tested before any field is read, because with Novo there is no chosen row: the codes
        // stay 0. If the callback does not run, the result stays empty, which is how a cancel
        // differs from Novo.
        if (dialogo.NovoClicado()) {
            escolhido = ProgramaEscolhido{};
            escolhido->Novo = true;
        } else {
            // The values follow the order of the struct's members, and Novo keeps its default of
            // false.
            escolhido = ProgramaEscolhido{q.field(QStringLiteral("CodPrograma")).asInteger(),
                                          q.field(QStringLiteral("CodOrgao")).asInteger(),
                                          q.field(QStringLiteral("SiglaOrgao")).asString(),
                                          q.field(QStringLiteral("NomeOrgao")).asString()};
        }
    });
    return escolhido;
}

} // namespace cursos
