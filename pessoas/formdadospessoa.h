#pragma once

#include "frame/formancestral.h"
#include "platform/db/querydataset.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

class QTabWidget;

namespace localiza {
class TLocalizaBDDialog;
}
namespace ui {
class DataSource;
}
namespace Ui {
class TFormDadosPessoa;
}

namespace pessoas {

class TAbaNecessidadesColaborador;
class TFrameContatosAlternativos;
class TFrameNacionalidade;
class TFrameVinculosPessoa;

// Locks the fields of an open dataset against typing, or frees them.
void TravaCampos(db::DataSet& q, const QStringList& campos, bool trava);

// The windows that keep a person's registration: identification, addresses,
// special needs, clinical data and bonds on five tabs, and on a last tab,
// given by the descendant, what the window is about (collaboration periods,
// credentialings). Active staff's registration is kept by the staff office:
// shown here, never altered.
class TFormDadosPessoa : public frame::TFormAncestral
{
    Q_OBJECT

public:
    ~TFormDadosPessoa() override;

    enum Aba { AbaIdent, AbaEndereco, AbaNecessidades, AbaDados, AbaVinculo, AbaUltima };

    // Loads the person (0: none).
    void AbrePessoa(qlonglong codPessoa);
    qlonglong CodPessoa() const { return m_codPessoa; }
    // Shows a tab as the openers do: made current, then its part applied.
    void MostraAba(Aba aba);
    // Re-targets the window to the current tab.
    void PageControlPessoaChange() { MostraParte(); }
    QTabWidget* PageControlPessoa() const;

    void Inclusao() override;
    void Alteracao() override;
    void Exclusao() override;
    void AlteraEstadoForm(EstadoForm estado) override;

protected:
    std::unique_ptr<Ui::TFormDadosPessoa> ui;

public:
    db::QueryDataSet QueryPessoa;

protected:
    struct Desenho
    {
        QString aplicacao;             // the rights of every tab but the needs tab
        QString aplicacaoNecessidades; // the needs tab's own
        QString prefixo;               // of the title once a person is loaded
        QString prefixoNovo;           // while a new name is typed
        // Novo on the identification tab writes new persons.
        bool incluiPessoas = false;
        // Active staff's special needs are the staff office's too.
        bool necessidadesSoNaoServidor = false;
    };

    TFormDadosPessoa(Desenho desenho, const frame::Contexto& contexto, QWidget* parent);

    // Adds the descendant's last tab and completes the window: controls bound,
    // tabs declared, no person loaded. Called once, at the end of the
    // descendant's constructor.
    void ConcluiMontagem(QWidget* pagina, const QString& titulo, frame::ParteRegistro parte);

    // What the last tab shows of the person just loaded.
    virtual void PessoaAberta() {}
    // The last tab's controls for the state.
    virtual void EstadoUltimaAba(EstadoForm /*estado*/) {}
    // The toolbar on the last tab, while browsing.
    virtual void BotoesUltimaAba() { Estado_dos_Botoes({}); }
    // The checks of what is written with a new person.
    virtual bool ConsistenciasPessoaNova(QWidget*& /*controle*/, QString& /*mensagem*/)
    {
        return true;
    }
    // The checks of any other dataset the toolbar saves (the last tab's).
    virtual bool ConsistenciasUltimaAba(QWidget*& /*controle*/, QString& /*mensagem*/)
    {
        return true;
    }

    bool PassouConsistenciaAntesSalvamento(QWidget*& controle, QString& mensagem) override;
    void ProcedimentosAposSalvamento(bool eraInclusao) override;
    void AbaMostrada(const frame::ParteRegistro& parte) override;
    bool PodeTrocarDeAba(QString& recusa) const override;

    Aba abaAtual() const;
    QSqlDatabase base() const { return Conexao(); }
    qlonglong codUsuario() const;
    void atualizaTitulo();
    void estadoIdentificacao(EstadoForm estado);

    const Desenho m_desenho;
    TFrameNacionalidade* FrameNacionalidade = nullptr;
    TFrameContatosAlternativos* FrameContatos = nullptr;
    TFrameVinculosPessoa* FrameVinculos = nullptr;
    TAbaNecessidadesColaborador* PaginaNecessidades = nullptr;
    ui::DataSource* dsPessoa = nullptr;
    qlonglong m_codPessoa = 0;
    // A new person typed: posted to the cache and written with what the
    // last tab adds to it.
    bool m_pessoaNova = false;
    // Its name and documents came from the person search: they stay as found.
    bool m_pessoaCopiada = false;
    bool m_cpfCopiado = false;

private:
    void montaPessoa();
    void montaPesquisas();
    void declaraAbas(frame::ParteRegistro ultima);
    void ligaControles();
    void mostraFoto();
    bool ConsistenciasPessoa(QWidget*& controle, QString& mensagem);
    void escolhe(localiza::TLocalizaBDDialog& pesquisa, const char* codigo, const char* nome,
                 const char* campoCodigo, const char* campoNome);

    QWidget* m_ultimaPagina = nullptr;
    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaEstadoCivil;
    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaEscolaridade;
    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaPais;
    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaUF;
    // The loaded person's photo, decoded once its tab is shown.
    QByteArray m_foto;
    bool m_fotoMostrada = false;
};

} // namespace pessoas
