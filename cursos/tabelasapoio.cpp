/*
 * Ties each window class to its reference table by looking up the member entry under the class's
 * name. The constructor bodies are empty because TFormTabelaApoio builds the window from the
 * entry. The class name and the string are written separately, and the compiler does not compare
 * them, so a rename has to change both here and the janela of the entry.
 */
#include "cursos/tabelasapoio.h"

namespace cursos {

// The lookup runs before the base class is constructed, so a name without an entry throws
// std::out_of_range before any part of the window exists.
TFormTipoAtivPretendeTarvolo::TFormTipoAtivPretendeTarvolo(QWidget* parent)
    : TFormTabelaApoio(membro("TFormTipoAtivPretendeTarvolo"), parent)
{
}

TFormTipoModalIngressoTarvolo::TFormTipoModalIngressoTarvolo(QWidget* parent)
    : TFormTabelaApoio(membro("TFormTipoModalIngressoTarvolo"), parent)
{
}

TFormNivelCurso::TFormNivelCurso(QWidget* parent)
    : TFormTabelaApoio(membro("TFormNivelCurso"), parent)
{
}

// Has its own entry, apart from that of TFormNivelCurso: passing the shorter name here would still
// compile, but would open the other window's table.
TFormNivelCursoPG::TFormNivelCursoPG(QWidget* parent)
    : TFormTabelaApoio(membro("TFormNivelCursoPG"), parent)
{
}

TFormTipoVinculoEmprego::TFormTipoVinculoEmprego(QWidget* parent)
    : TFormTabelaApoio(membro("TFormTipoVinculoEmprego"), parent)
{
}

TFormTipoSituacaoTarvolo::TFormTipoSituacaoTarvolo(QWidget* parent)
    : TFormTabelaApoio(membro("TFormTipoSituacaoTarvolo"), parent)
{
}

// The entry's janela also supplies the object name, so this window is called "FormMes".
TFormMes::TFormMes(QWidget* parent) : TFormTabelaApoio(membro("TFormMes"), parent) {}

TFormRegimeCurso::TFormRegimeCurso(QWidget* parent)
    : TFormTabelaApoio(membro("TFormRegimeCurso"), parent)
{
}

TFormIdioma::TFormIdioma(QWidget* parent) : TFormTabelaApoio(membro("TFormIdioma"), parent) {}

TFormCarater::TFormCarater(QWidget* parent) : TFormTabelaApoio(membro("TFormCarater"), parent) {}

TFormTipoRequisitoTitulo::TFormTipoRequisitoTitulo(QWidget* parent)
    : TFormTabelaApoio(membro("TFormTipoRequisitoTitulo"), parent)
{
}

TFormTipoEndereco::TFormTipoEndereco(QWidget* parent)
    : TFormTabelaApoio(membro("TFormTipoEndereco"), parent)
{
}

TFormTipoAvaliacao::TFormTipoAvaliacao(QWidget* parent)
    : TFormTabelaApoio(membro("TFormTipoAvaliacao"), parent)
{
}

TFormPeriodicidade::TFormPeriodicidade(QWidget* parent)
    : TFormTabelaApoio(membro("TFormPeriodicidade"), parent)
{
}

TFormMantenedor::TFormMantenedor(QWidget* parent)
    : TFormTabelaApoio(membro("TFormMantenedor"), parent)
{
}

TFormSituacaoEdicaoCursoPG::TFormSituacaoEdicaoCursoPG(QWidget* parent)
    : TFormTabelaApoio(membro("TFormSituacaoEdicaoCursoPG"), parent)
{
}

TFormTipoColaborador::TFormTipoColaborador(QWidget* parent)
    : TFormTabelaApoio(membro("TFormTipoColaborador"), parent)
{
}

TFormTipoVinculoCredenciado::TFormTipoVinculoCredenciado(QWidget* parent)
    : TFormTabelaApoio(membro("TFormTipoVinculoCredenciado"), parent)
{
}

TFormTipoVistoEstrangeiro::TFormTipoVistoEstrangeiro(QWidget* parent)
    : TFormTabelaApoio(membro("TFormTipoVistoEstrangeiro"), parent)
{
}

// The string must match this class and not TFormTipoSituacaoTarvolo, which has a separate entry.
TFormTipoSituacaoAluno::TFormTipoSituacaoAluno(QWidget* parent)
    : TFormTabelaApoio(membro("TFormTipoSituacaoAluno"), parent)
{
}

TFormEscopoCredenciamento::TFormEscopoCredenciamento(QWidget* parent)
    : TFormTabelaApoio(membro("TFormEscopoCredenciamento"), parent)
{
}

TFormTipoOrientacao::TFormTipoOrientacao(QWidget* parent)
    : TFormTabelaApoio(membro("TFormTipoOrientacao"), parent)
{
}

TFormTipoNecessidadeEspecial::TFormTipoNecessidadeEspecial(QWidget* parent)
    : TFormTabelaApoio(membro("TFormTipoNecessidadeEspecial"), parent)
{
}

TFormTipoRecursoApoio::TFormTipoRecursoApoio(QWidget* parent)
    : TFormTabelaApoio(membro("TFormTipoRecursoApoio"), parent)
{
}

TFormTipoApoioNecessidade::TFormTipoApoioNecessidade(QWidget* parent)
    : TFormTabelaApoio(membro("TFormTipoApoioNecessidade"), parent)
{
}

TFormTipoRecital::TFormTipoRecital(QWidget* parent)
    : TFormTabelaApoio(membro("TFormTipoRecital"), parent)
{
}

// The lookup returns a reference that the base class keeps, so the entry must stay in place while
// the window is open.
TFormInstrumentoMusical::TFormInstrumentoMusical(QWidget* parent)
    : TFormTabelaApoio(membro("TFormInstrumentoMusical"), parent)
{
}

} // namespace cursos
