#pragma once

#include "pessoas/formdadospessoa.h"

namespace credenciamento {

class TFrameDadosDocente;

// A credentialed faculty member: the person's registration, kept as in the
// collaborator windows, and the person's credentialings on the last tab.
// Reached only from the faculty search; it writes no new persons.
class TFormPessoaDocente : public pessoas::TFormDadosPessoa
{
    Q_OBJECT

public:
    explicit TFormPessoaDocente(const frame::Contexto& contexto, QWidget* parent = nullptr);

    static constexpr Aba AbaCredenciamentos = AbaUltima;

    TFrameDadosDocente* FrameDadosDocente() const { return m_frameDocente; }
    void Alteracao() override;

protected:
    void PessoaAberta() override;

private:
    TFrameDadosDocente* m_frameDocente = nullptr;
};

} // namespace credenciamento
