#pragma once

#include "cursos/tabelaapoio.h"

namespace cursos {

// The event types (TIPOEVENTO) and, beside each, whether its events have
// restricted updating at course level 2 (TIPOEVENTONIVELCURSO): "S", "N", or
// no level-2 row at all ("X", "Não definir").
// The level-2 row is read with the type, as stored, and written as read.
class TFormTipoEvento : public TFormTabelaApoio
{
    Q_OBJECT

public:
    explicit TFormTipoEvento(const frame::Contexto& contexto, QWidget* parent = nullptr);

protected:
    void ProcedimentosAposSalvamento(bool eraInclusao) override;

private:
    db::UpdateAction QueryUpdateRecord(db::DataSet& query, db::UpdateKind tipo);
};

} // namespace cursos
