#pragma once

#include "cursos/tabelaapoio.h"

namespace cursos {

// The event types (TIPOEVENTO) and, beside each, whether its events have
// restricted updating at course level 2 (TIPOEVENTONIVELCURSO): "S", "N", or
// no level-2 row at all ("X", "Não definir").
class TFormTipoEvento : public TFormTabelaApoio
{
    Q_OBJECT

public:
    explicit TFormTipoEvento(const frame::Contexto& contexto, QWidget* parent = nullptr);

private:
    db::UpdateAction QueryUpdateRecord(db::DataSet& query, db::UpdateKind tipo);
};

} // namespace cursos
