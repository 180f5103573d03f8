#pragma once

#include <QDialog>
#include <QString>
#include <memory>

namespace frame {
class TDadosLocaliza;
}
namespace Ui {
class TFormIncluiPesquisadorExterno;
}

namespace bolsas {

// The name of an external researcher recorded in no project yet, and the
// researcher's institution. It stores nothing: when it is accepted the
// caller copies the three values into the external team's row.
class TFormIncluiPesquisadorExterno : public QDialog
{
    Q_OBJECT

public:
    explicit TFormIncluiPesquisadorExterno(frame::TDadosLocaliza& localiza,
                                           QWidget* parent = nullptr);
    ~TFormIncluiPesquisadorExterno() override;

    QString NomePesquisador() const { return m_nome; }
    QString NomeOrgao() const { return m_nomeOrgao; }
    qlonglong CodOrgao() const { return m_codOrgao; }

    void BotaoInstituicaoClick();
    void BitBtnOkClick();

private:
    std::unique_ptr<Ui::TFormIncluiPesquisadorExterno> ui;
    frame::TDadosLocaliza& m_localiza;
    QString m_nome;
    QString m_nomeOrgao;
    qlonglong m_codOrgao = 0;
};

} // namespace bolsas
