// Demonstration rows of the research lines: researchers of the first two
// programs' lines, some still taking part and some ended, keywords, a second
// knowledge area, activity sectors, the magnetism group on its line and two
// more isolated projects a line may take in, born outside the programs'
// units so that no program lists them.
#include "platform/db/sql.h"
#include "schema/demodata.h"
#include "schema/demovalores.h"

#include <QDate>
#include <QString>

namespace schema {

namespace {

using demo::run;
using demo::u8;

} // namespace

void insertDemoLinhas(const QSqlDatabase& c)
{
    // Lines 1 to 3 are the first program's (3 closed on 31/12/2020), 4 to 6
    // the second's; 1 and 4 both use area number 1 of their program.
    run(c, "INSERT INTO PESQUISADORLINHA (CodLinha, CodPessoa, VinculoLinha, DataInicio, "
           "DataFim) VALUES "
           "(1, 1011, 1, '2005-03-01', NULL), (1, 1020, 0, '2010-03-01', '2018-12-31'), "
           "(1, 1021, 2, '2015-03-01', NULL), (1, 1022, 0, '2005-03-01', NULL), "
           "(2, 1011, 0, '2006-03-01', NULL), "
           "(3, 1023, 1, '2007-03-01', '2020-12-31'), "
           "(4, 1012, 1, '2005-03-01', NULL), (4, 1024, 0, '2012-08-01', NULL)");
    run(c, "INSERT INTO PALAVRACHLINHA (CodLinha, PalavraChave) VALUES "
           "(1, 'GRUPOS FINITOS'), (1, 'REPRESENTAÇÕES'), (4, 'MAGNETISMO'), "
           "(4, 'FILMES FINOS')");
    run(c, "INSERT INTO AREALINHA (CodLinha, CodAreaConhecimento) VALUES (1, '10300007')");
    run(c, "INSERT INTO SETORATIVIDADE (CodSetor, NomeSetor) VALUES "
           "('EDU', 'Educação'), ('TIC', 'Tecnologia da informação e comunicação'), "
           "('IND', 'Indústria de transformação'), ('ENE', 'Energia')");
    run(c, "INSERT INTO SETORLINHA (CodLinha, CodSetor) VALUES (1, 'EDU'), (1, 'TIC'), "
           "(4, 'IND'), (4, 'ENE')");
    run(c, "INSERT INTO LINHAGRUPO (CodLinha, CodGrupo) VALUES (4, 1)");
    run(c, "INSERT INTO PROJETOPESQUISA (CodProjeto, TituloProjeto, TituloConsulta, "
           "IndicadorVinculoProjeto, SitProjetoPesquisa, DataInicio, CodAreaConhecimento, "
           "LocalOrigem, UnidadeOrigem) VALUES "
           "(11, 'Simetrias em Cristais', 'SIMETRIAS EM CRISTAIS', 'I', 0, '2023-03-01', "
           "'10100008', 100, NULL), "
           "(12, 'Ímãs Moleculares', 'IMAS MOLECULARES', 'I', 3, '2025-02-01', '10500006', "
           "101, NULL)");
}

} // namespace schema
