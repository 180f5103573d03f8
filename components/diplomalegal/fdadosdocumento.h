#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QWidget>
#include <memory>

class QAction;

namespace Ui {
class TFDadosDocumento;
}

namespace diplomalegal {

// Shows a stored template beside the template picker: its caption and text,
// or "Sem Conteúdo"; "Ver Conteúdo" opens a copy of it.
class TFDadosDocumento : public QWidget
{
    Q_OBJECT

public:
    explicit TFDadosDocumento(QWidget* parent = nullptr);
    ~TFDadosDocumento() override;

    void setDatabase(const QSqlDatabase& database) { m_database = database; }
    // Shows the template of that code; a code of 0 or less empties the frame.
    // Errors are shown to the user.
    void Carrega(int codMascara);
    bool Vazio() const { return m_conteudo.isEmpty(); }
    QString Caption() const { return m_caption; }

    QAction* AVerConteudo = nullptr;

private:
    void AVerConteudoExecute();
    void MostraEstado();

    std::unique_ptr<Ui::TFDadosDocumento> ui;
    QSqlDatabase m_database;
    QByteArray m_conteudo;
    QString m_caption;
};

} // namespace diplomalegal
