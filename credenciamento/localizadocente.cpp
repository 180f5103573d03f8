/*
 * Finds a credentialed teacher by name or code and opens that person's record. The search joins
 * internal and external people in one list, and ActionDocenteCredenciado uses the Vinculo column
 * to tell them apart: internal ones go to the person window, external ones only get a message.
 */
#include "credenciamento/localizadocente.h"

#include "components/localiza/pesquisa.h"
#include "credenciamento/formpessoadocente.h"
#include "frame/formprincipal.h"
#include "platform/ui/messages.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace credenciamento {

namespace {

// Must match the literal in the second half of the search's SQL; otherwise an external person
// would pass for an internal one. Its seven letters just fill the VARCHAR(7) of the Vinculo
// column.
const QString kVinculoExterno = QStringLiteral("Externo");

} // namespace

localiza::DefinicaoLocaliza DefinicaoLocalizaDocente()
{
    using localiza::Campo;
    // UNION ALL: the halves never share a row (their bond texts differ), and
    // SQLite takes the search's name condition into each half only then.
    return localiza::DefinicaoPesquisa(
        "Selecione Professor",
        {QStringLiteral("SELECT X.NomePessoa, X.CodPessoa, X.NomeConsulta, X.Vinculo FROM ("),
         QStringLiteral("SELECT P.NomePessoa, P.CodPessoa, P.NomeConsulta, '' AS Vinculo FROM "
                        "ADMINI.PESSOA P WHERE EXISTS (SELECT 1 FROM v_CREDENCIAMENTO C WHERE "
                        "C.CodPessoa = P.CodPessoa)"),
         QStringLiteral("UNION ALL SELECT E.NomePessoaExterna, E.CodPessoaExterna, E.NomeConsulta, "
                        "'Externo' FROM PESSOAEXTERNAENSINO E WHERE EXISTS (SELECT 1 FROM "
                        "v_CREDENCIAMENTO C WHERE C.CodExaminadorExterno = E.CodPessoaExterna)) X"),
         QStringLiteral("ORDER BY X.NomePessoa")},
        {Campo("NomePessoa", "Nome").tipo("VARCHAR(72)").largura(320).sql("X.NomePessoa").visivel(),
         Campo("CodPessoa", "Código").tipo("INTEGER").largura(70).sql("X.CodPessoa").visivel(),
         localiza::CampoNomeConsulta("Nome", "X.NomeConsulta").atual(),
         Campo("Vinculo", "Vínculo").tipo("VARCHAR(7)").largura(70).sql("X.Vinculo").visivel()},
        false);
}

void ActionDocenteCredenciado(frame::TFormPrincipal& principal)
{
    auto pesquisa = localiza::CriaPesquisa(principal.contexto().db, &principal, "LocalizaBDDocente",
                                           DefinicaoLocalizaDocente());
    // The codes come from two tables, so a number alone does not say whose it is. The bond is read
    // with it, empty for an internal person.
    qlonglong codPessoa = 0;
    QString vinculo;
    const bool escolheu = pesquisa->Escolhe([&](db::DataSet& escolha) {
        codPessoa = escolha.field(QStringLiteral("CodPessoa")).asInteger();
        vinculo = escolha.field(QStringLiteral("Vinculo")).asString();
    });
    // The outcome was kept in escolheu so that the search can be released on both paths, before
    // any message or window.
    pesquisa.reset();
    if (!escolheu)
        return;
    // An external person's record is the external-person registry's.
    if (vinculo == kVinculoExterno) {
        ui::MessageService::instance().information(
            QStringLiteral("Pessoa externa! Consulte pessoa externa!"));
        return;
    }
    // The window is taken from the active child, and the cast gives null if that child is of
    // another class; then no person is opened.
    TFormPessoaDocente* janela = nullptr;
    if (principal.CriaJanela(janela) && principal.mdiArea()->activeSubWindow())
        janela =
            qobject_cast<TFormPessoaDocente*>(principal.mdiArea()->activeSubWindow()->widget());
    if (janela)
        janela->AbrePessoa(codPessoa);
}

} // namespace credenciamento
