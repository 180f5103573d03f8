/*
 * Gives the course window's record pages a shared way to build their search dialogs and to set the
 * main form's buttons from the page's state and rights.
 */
#include "cursos/abaregistro.h"

#include "components/localiza/localizabd.h"
#include "cursos/pesquisacurso.h"
#include "frame/formprincipal.h"

namespace cursos {

std::unique_ptr<localiza::TLocalizaBDDialog>
TAbaRegistro::pesquisa(const QSqlDatabase& database, const char* nome, const char* titulo,
                       QStringList sql, localiza::TCamposDeConsulta campos,
                       std::function<void(db::DataSet&)> aoAbrir)
{
    auto d = CriaPesquisa(database, this, nome,
                          DefinicaoPesquisa(titulo, std::move(sql), std::move(campos), false));
    d->OnBeforeOpenDataSet = std::move(aoAbrir);
    return d;
}

void TAbaRegistro::mostraBotoes(bool podeIncluir, bool temLinha, int localizar) const
{
    frame::TFormPrincipal* p = frame::FormPrincipal();
    if (!p)
        return;
    if (m_estado != 0) {
        p->Estado_dos_Botoes(0, 0, 0, 1, 1, 0, 0, 0);
        return;
    }
    // Each right is multiplied by 0 or 1, so a right of 1 gives 0 without a current row, and a
    // right of 0 stays 0 whatever the row.
    const int linha = temLinha ? 1 : 0;
    p->Estado_dos_Botoes(m_permNovo * (podeIncluir ? 1 : 0), m_permAlterar * linha,
                         m_permExcluir * linha, 0, 0, localizar, 0, 0);
}

} // namespace cursos
