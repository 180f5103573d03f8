#pragma once

#include "frame/contexto.h"
#include "platform/db/sql.h"

#include <QDialog>
#include <QString>
#include <memory>

namespace Ui {
class TFormBolsasLocalizaCadastrados;
}

namespace bolsas {

class TDadosBolsas;

// "Localização de Bolsistas": the criteria the occupation window lists its
// holders by, joined by 'e' or 'ou'. One dialog per search.
class TFormBolsasLocalizaCadastrados : public QDialog
{
    Q_OBJECT

public:
    // The results besides Rejected ("&Fechar").
    enum Resultado { Ok = QDialog::Accepted, Novo = 2 };

    TFormBolsasLocalizaCadastrados(const frame::Contexto& contexto, const TDadosBolsas& dados,
                                   QWidget* parent = nullptr);
    ~TFormBolsasLocalizaCadastrados() override;

    // The chosen criteria on the base statement, their values bound, and
    // their description.
    struct Selecao
    {
        QString sql;
        db::Params parametros;
        QString descricao;
    };
    Selecao MontaSQL(const QString& sqlBase) const;

private:
    // The criteria held while the dialog is open.
    struct Criterios
    {
        QString NomeOrgao;
        qlonglong CodOrgao = 0;
        QString NomeProgramaBolsa;
        qlonglong CodProgramaBolsa = 0;
        QString NomePessoa;
        qlonglong CodPessoaResponsavel = 0;
        qlonglong CodPessoaBolsista = 0;
        QString NomePessoaBolsista;
        QString NomeVinculo;
        qlonglong TipoVinculoPessoa = 0;
    };

    bool Consiste();
    void EscolhePrograma();
    void EscolheOrgao();
    void EscolheBolsista();
    void EscolheResponsavel();
    // The units the user has rights on in this window; false (and the box
    // said so) when none.
    bool DireitosOrgao(QString* criterio,
                       const QString& coluna = QStringLiteral("O.CodOrgao")) const;

    std::unique_ptr<Ui::TFormBolsasLocalizaCadastrados> ui;
    frame::Contexto m_contexto;
    const TDadosBolsas& m_dados;
    Criterios m_criterios;
};

} // namespace bolsas
