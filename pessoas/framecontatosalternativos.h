#pragma once

#include "frame/formancestral.h"
#include "platform/db/querydataset.h"
#include "platform/ui/datasource.h"

#include <QSqlDatabase>
#include <QWidget>
#include <memory>
#include <vector>

namespace Ui {
class TFrameContatosAlternativos;
}
namespace localiza {
class TLocalizaBDDialog;
}
class QComboBox;

namespace pessoas {

// A person's further addresses, phones and e-mails, on three sub-tabs of a
// person window's address tab: the lists, their statements, the rules before
// each row is posted and the sub-tabs' states. The host declares the
// sub-tabs (Partes) so that its record toolbar edits the shown list, and
// saves a row through its ancestor's save.
class TFrameContatosAlternativos : public QWidget
{
    Q_OBJECT

public:
    explicit TFrameContatosAlternativos(QWidget* parent = nullptr);
    ~TFrameContatosAlternativos() override;

    // The host's connection: the lists, the address types and the pickers.
    void SetDataBase(const QSqlDatabase& database);
    // The student windows' contacts: an address carries its own phone,
    // e-mail and, for a work address (type 2), employer and position; the
    // phone and e-mail tabs hold the ones that belong to no address, and
    // addresses without a state or country are listed too. Call once, after
    // SetDataBase.
    void UsaContatosDoEndereco();
    // Reads the three lists of the person.
    void Abre(qlonglong codPessoa);
    // Closes them (a new person is being inserted: nothing to show).
    void Fecha();
    // The three sub-tabs as record parts of the host's tab widget
    // (PageControlContatos), each with its list and the given code.
    std::vector<frame::ParteRegistro> Partes(const QString& codigo);
    // The sub-tabs follow the host's state (0 browse, 1 insert, 2 edit).
    void AlteraEstado(frame::EstadoForm estado);
    // Whether the toolbar may act on the lists: a person is loaded and is not
    // one of the university's active staff (whose data the staff office keeps).
    bool PodeAlterar() const { return m_codPessoa >= 0 && !m_servidor; }
    bool PessoaServidor() const { return m_servidor; }

private:
    std::unique_ptr<Ui::TFrameContatosAlternativos> ui;

public:
    db::QueryDataSet QueryEnderecoAlternativo;
    db::QueryDataSet QueryTelefoneAlternativo;
    db::QueryDataSet QueryEmailAlternativo;

private:
    void AbreSeFechada(db::QueryDataSet& lista);
    void EnderecoBeforePost(db::DataSet& q);
    db::UpdateAction AplicaEnderecoComContatos(db::DataSet& q, db::UpdateKind tipo);
    void MostraEmpresa();
    void TelefoneBeforePost(db::DataSet& q);
    void EmailBeforePost(db::DataSet& q);
    void ExigeTipo(QComboBox* combo, const char* campo);
    void CopiaTipo(QComboBox* combo, db::DataSet& lista);
    void BotaoUFClick();
    void BotaoPaisClick();

    db::QueryDataSet QueryTipoEndereco;
    ui::DataSource dsTipoEndereco;
    ui::DataSource dsEnderecoAlternativo;
    ui::DataSource dsTelefoneAlternativo;
    ui::DataSource dsEmailAlternativo;
    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaUF;
    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaPais;
    qlonglong m_codPessoa = -1;
    bool m_servidor = false;
    bool m_contatosDoEndereco = false;
};

} // namespace pessoas
