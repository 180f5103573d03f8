#pragma once

#include "platform/db/updatesql.h"

#include <QString>
#include <QVariantList>
#include <functional>

namespace db {
class DataSet;
}

namespace frame {

// What a window shows after it reads its rows again (a save, a Cancelar
// after another desk's change refused a save, such a refusal of a delete):
// the row the person was on, found by its key. A row gone meanwhile (deleted
// or given another key by another desk) is said to be gone, and the nearest
// row kept.

// The row the person is on, by its key, to come back to once the rows are
// read again.
class LinhaEscolhida
{
public:
    // `chave` names the key fields ("A;B"); empty, the dataset's own
    // (DataSet::rowKeyFields).
    explicit LinhaEscolhida(db::DataSet& dataSet, const QString& chave = {});
    // Back on the row; when it is gone, says so (AvisaLinhaSumiu) and keeps
    // the nearest. Whether it was found; true when no row was chosen.
    bool Volta();
    // The same after the window's own act, which a row the list no longer
    // holds (outside its filter, say) does not make news of: the nearest is
    // kept, unsaid.
    bool VoltaSemAviso();

private:
    bool volta(bool avisa);

    db::DataSet& m_dataSet;
    QString m_campos;
    QVariantList m_valores;
    int m_posicao = 0;
};

// Reads the dataset again, through `le` (its opening as the window makes
// it; a refresh without one), back on the row the person was on.
bool ReleNaLinha(db::DataSet& dataSet, const std::function<void()>& le = {},
                 const QString& chave = {});

// The row the person chose is no longer stored: said once the rows are read.
void AvisaLinhaSumiu();

// Runs the person's act (`ato`): refused by another desk's change (db::DbError
// NoRowAffected), the refusal is shown, worded by the act (RecusaPeloAto),
// what the window shows read again by `rele` (on the row the person chose),
// and db::Abort thrown: the act ends there, said (a row gone is not said
// again). Other errors pass on.
void ReleAposRecusa(db::UpdateKind ato, const std::function<void()>& executa,
                    const std::function<void()>& rele);
// The same for a save of a batch of pending rows (a dialog's lists), whose
// refusal keeps the word of the statement refused.
void ReleAposRecusa(const std::function<void()>& executa, const std::function<void()>& rele);
// Reads again by `rele` after a refusal already shown: a row gone is not
// said again.
void ReleAposRecusaDita(const std::function<void()>& rele);

} // namespace frame
