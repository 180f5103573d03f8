#pragma once

#include <QByteArray>
#include <QDialog>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <memory>

class QLineEdit;

namespace Ui {
class TFormSegVersao;
}

namespace seguranca {

// Publishes a program version: the oldest and newest version every
// application of this system allows and, when an installer is loaded, the
// installer itself with its publisher's signature, which every station
// verifies before running it. Created for one opening: the values are read
// at creation.
class TFormSegVersao : public QDialog
{
    Q_OBJECT

public:
    // chavePublica: the key file the stations verify installers with;
    // responsavel: the login identification of the publishing user.
    TFormSegVersao(const QSqlDatabase& database, QString chavePublica, QString responsavel,
                   QWidget* parent = nullptr);
    ~TFormSegVersao() override;

    void BitBtnCarregarArquivoClick();
    void BitBtnOkClick();

private:
    // The six digits of a masked edit, or empty (with the message shown and
    // the edit focused) when it does not hold a whole version.
    QString versaoDigitada(QLineEdit* edit, const QString& nome);
    // The loaded installer verifies for that version with the configured key.
    bool assinaturaConfere(const QString& versao) const;
    void grava(const QString& minima, const QString& atual);

    std::unique_ptr<Ui::TFormSegVersao> ui;
    QSqlDatabase m_db;
    QString m_chavePublica;
    QString m_responsavel;
    QVariant m_motivoLido; // the reason stored when the dialog opened
    bool m_carregado = false;
    QByteArray m_programa;
    QByteArray m_assinatura;
};

} // namespace seguranca
