#pragma once

#include "platform/db/querydataset.h"
#include "platform/ui/datasource.h"

#include <QString>
#include <QWidget>
#include <memory>

namespace Ui {
class TFrameNacionalidade;
}
namespace localiza {
class TLocalizaBDDialog;
}

namespace pessoas {

// The nationality and identity documents of a person window's
// identification tab: edits columns of the host's person dataset, shows the
// documents of a Brazilian, a foreigner or a naturalised person, offers the
// country, state and municipality pickers and checks the block before the
// host saves the person.
class TFrameNacionalidade : public QWidget
{
    Q_OBJECT

public:
    explicit TFrameNacionalidade(QWidget* parent = nullptr);
    ~TFrameNacionalidade() override;

    // Binds the frame to the host's person dataset (every column of
    // ADMINI.v_PESSOA plus NomePaisOrigem), once, when the window is made.
    void SetDataSetPessoa(db::DataSet* pessoa);
    // The block's check, stopping at the first failure: false gives the
    // control to mark and the message the host shows.
    bool ConsistenciaNacionalidade(QWidget*& controle, QString& mensagem);

private:
    std::unique_ptr<Ui::TFrameNacionalidade> ui;

public:
    ui::DataSource dsPessoa;

private:
    void criaPesquisas();
    void AtualizaPaineis();
    void AtualizaInciso();
    void MostraTipoDocumento(bool identidade);
    void CampoMudou(int campo);
    void RegistroMudou();
    bool editando() const;
    QString textoCampo(const char* nome) const;

    void BotaoPaisClick();
    void BotaoUFClick(const char* campo);
    void BotaoMunicipioClick();

    db::QueryDataSet QueryTipoVisto;
    ui::DataSource dsTipoVisto;
    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaPais;
    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaUF;
    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaMunicipio;
    QVariant m_cpfLido; // the CPF as the shown person was read
};

} // namespace pessoas
