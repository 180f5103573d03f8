#pragma once

#include "frame/contexto.h"
#include "platform/db/sql.h"

#include <QDate>
#include <QDialog>
#include <QString>
#include <memory>
#include <optional>

class QLineEdit;

namespace db {
class DataSet;
}
namespace Ui {
class TFLocalizaEventoAcademico;
}

namespace ensino {

// What the events window and its selection dialog share.
namespace eventoacademico {

inline const QString kAplicacao = QStringLiteral("pg0168");

// A unit or a period chosen in a picker.
struct Escolha
{
    qlonglong codigo = 0;
    QString texto;
};

// The programs the user manages under the application code; the one
// program when there is exactly one.
std::optional<Escolha> ProgramaUnico(const QSqlDatabase& db, const QString& aplicacao);

// The period of a picked row written "ano / ordem [tipo]".
QString TextoPeriodo(const db::DataSet& linha);

// The unit search: programs' units (type 11) and the university; `internos`
// keeps the university's own units only; `direitos` restricts to the units
// of the user's rights in the events window.
void EscolheUnidade(const QSqlDatabase& db, QObject* dono, bool internos, bool direitos,
                    const std::function<void(db::DataSet&)>& escolhe);

// The period search restricted to the period type of the unit's program
// (no restriction when `todos`), starting from the typed text.
void EscolhePeriodo(const QSqlDatabase& db, QObject* dono, qlonglong orgao, bool todos,
                    const QString& digitado, const std::function<void(db::DataSet&)>& escolhe);

// The event-type search: the graduate types open to the offices, or every
// type when `todos`.
void EscolheTipo(const QSqlDatabase& db, QObject* dono, bool todos, const QString& digitado,
                 const std::function<void(db::DataSet&)>& escolhe);

// A letter or digit typed in the edit runs `abre` with it.
void AbreAoDigitar(QLineEdit* edit, std::function<void(const QString&)> abre);

} // namespace eventoacademico

// "Localização de Evento Acadêmico": the options that select the events the
// window lists, and their order.
class TFLocalizaEventoAcademico : public QDialog
{
    Q_OBJECT

public:
    // The dialog's results besides Rejected ("&Fechar").
    enum Resultado { Ok = QDialog::Accepted, NovoEvento = 2 };

    explicit TFLocalizaEventoAcademico(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFLocalizaEventoAcademico() override;

    // The selection on the base statement: its description, and the
    // statement with the chosen options as bound values and the chosen order.
    struct Selecao
    {
        QString descricao;
        QString sql;
        db::Params parametros;
    };
    Selecao MontaSelecao(const QString& sqlBase) const;

    // The unit of the options (0 when none).
    qlonglong CodOrgao() const { return m_orgao.codigo; }

private:
    bool Consiste();
    void EscolheUnidade();
    void EscolhePeriodo(const QString& digitado);
    void EscolheTipo(const QString& digitado);
    void MostraOpcoes();

    std::unique_ptr<Ui::TFLocalizaEventoAcademico> ui;
    frame::Contexto m_contexto;
    bool m_escopoTotal = false;
    eventoacademico::Escolha m_orgao;
    eventoacademico::Escolha m_periodo;
    eventoacademico::Escolha m_tipo;
};

} // namespace ensino
