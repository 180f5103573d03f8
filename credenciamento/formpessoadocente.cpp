/*
 * Sets up the person window for credentialed faculty: the constructor hands the base window its
 * settings and a frame for the last tab, and the base then drives everything else. When a person
 * is opened, the hook below loads that person's credentialings into the frame.
 */
#include "credenciamento/formpessoadocente.h"

#include "credenciamento/framedadosdocente.h"
#include "platform/ui/dbgrid.h"

namespace credenciamento {

TFormPessoaDocente::TFormPessoaDocente(const frame::Contexto& contexto, QWidget* parent)
    : TFormDadosPessoa({.aplicacao = QStringLiteral("pg0118"),
                        .aplicacaoNecessidades = QStringLiteral("pg0146"),
                        .prefixo = QStringLiteral("Professor: "),
                        .prefixoNovo = QStringLiteral("Professor: "),
                        // A person appended here would never be written.
                        .incluiPessoas = false,
                        .necessidadesSoNaoServidor = true},
                       contexto, parent)
{
    setObjectName(QStringLiteral("FormPessoaDocente"));
    setWindowTitle(QStringLiteral("Docente - "));
    // The user pointer is tested before EscopoTotal is read, so a context without a user counts as
    // one without full scope.
    m_frameDocente = new TFrameDadosDocente(
        contexto.db, contexto.usuario && contexto.usuario->EscopoTotal, nullptr);
    m_frameDocente->setObjectName(QStringLiteral("FrameDadosDocente"));
    // The credentialings are only browsed here: no action on their tab.
    ConcluiMontagem(m_frameDocente, QStringLiteral("Credenciamentos"),
                    {.dataSet = &m_frameDocente->QueryDocente,
                     .navegando = {m_frameDocente->Grade()},
                     .estado = [] { return EstadoForm::Navegando; }});
}

void TFormPessoaDocente::Alteracao()
{
    // On the credentialings tab the request to edit is ignored unless AbaPropria() holds; the
    // other tabs follow the base's path.
    if (abaAtual() != AbaCredenciamentos || AbaPropria())
        TFormDadosPessoa::Alteracao();
}

void TFormPessoaDocente::PessoaAberta()
{
    m_frameDocente->AbreQueryVinculo(m_codPessoa);
}

} // namespace credenciamento
