#pragma once

#include "frame/selecaorelatorio.h"
#include "relatorios/docentes/frametiposestat.h"

#include <memory>

class QLineEdit;

namespace localiza {
struct DefinicaoLocaliza;
}

namespace Ui {
class TFormEstatOrientacao;
}

namespace reldocentes {

// The advisor picker: one row per credentialing, of a university or an
// external person.
localiza::DefinicaoLocaliza DefinicaoOrientadores();

// "Estatísticas de Orientação": advisings counted by advisee, advisor,
// credentialing scope, program or type, within the restrictions of the first
// page, as charts and as one report.
class TFormEstatOrientacao : public frame::TFormSelecaoRelatorio
{
    Q_OBJECT

public:
    explicit TFormEstatOrientacao(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormEstatOrientacao() override;

    TFrameTiposEstat* FrameTiposEstat() const { return m_frame; }
    SQLBasicoEstat PegaSQLBasico(QObject* sender, int nivel);
    bool PassouConsistenciasGerais();
    bool PassouConsistenciasImpressao();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    bool consiste() override { return PassouConsistenciasImpressao(); }
    void Solicita(bool imprime) override;

private:
    void AtualizaHabilitacao();
    void LigaDatas(QLineEdit* primeira, QLineEdit* segunda);
    void ComboEditProgramaButtonClick();
    void ComboEditOrientadorButtonClick();
    void ComboEditTipoOrientacaoButtonClick();
    void CarregaEscopos();
    void Avisa(int pagina, QWidget* controle, const QString& mensagem);

    std::unique_ptr<Ui::TFormEstatOrientacao> ui;
    TFrameTiposEstat* m_frame;
    qlonglong m_orientador = 0, m_solicitacao = 0, m_orgao = 0, m_tipo = 0;
    bool m_orientadorExterno = false;
    int m_janelasGrafico = 0;
};

} // namespace reldocentes
