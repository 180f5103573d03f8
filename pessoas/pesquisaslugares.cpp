/*
 * Builds two lookup dialogs over ADMINI tables by handing localiza::CriaPesquisa a caption, a
 * SELECT kept apart from its ORDER BY, and one Campo per selected column. Nothing is cached here:
 * each call makes a new dialog and the caller owns the returned pointer.
 */
#include "pessoas/pesquisaslugares.h"

#include "components/localiza/pesquisa.h"

namespace pessoas {

using localiza::Campo;

std::unique_ptr<localiza::TLocalizaBDDialog> PesquisaUF(const QSqlDatabase& base, QObject* dono,
                                                        const char* nome)
{
    return localiza::CriaPesquisa(
        base, dono, nome, "Selecione a UF",
        {QStringLiteral("SELECT UF, NomeEstado FROM ADMINI.UF"), QStringLiteral("ORDER BY UF")},
        {Campo("UF").tipo("VARCHAR(2)").largura(40).visivel().consulta(),
         Campo("NomeEstado", "Nome").tipo("VARCHAR(72)").largura(250).visivel().consulta()});
}

std::unique_ptr<localiza::TLocalizaBDDialog> PesquisaPais(const QSqlDatabase& base, QObject* dono,
                                                          const char* nome)
{
    // Only NomePais is marked consulta(), while both state columns are; the two codes are just
    // visible. Each Campo name matches a column of the SELECT, so change them together.
    return localiza::CriaPesquisa(
        base, dono, nome, "Selecione o País",
        {QStringLiteral("SELECT NomePais, CodPais, GrupoPais FROM ADMINI.PAIS"),
         QStringLiteral("ORDER BY NomePais")},
        {Campo("NomePais", "País").tipo("VARCHAR(72)").largura(250).visivel().consulta(),
         Campo("CodPais").tipo("INTEGER").largura(60).visivel(),
         Campo("GrupoPais").tipo("INTEGER").largura(60).visivel()});
}

} // namespace pessoas
