#pragma once

// "Cursos Lato Sensu": the classes of the lato-sensu course editions by the
// unit that offers them, each line with the course's active students, and
// the number of lines per unit.

#include "frame/relatoriopadrao.h"
#include "platform/db/querydataset.h"

#include <QDate>
#include <QSqlDatabase>
#include <optional>

namespace relgeral {

// The window's choices, copied by the report when it is made.
struct OpcoesCursosLato
{
    enum class Situacao { Ativos, NaoAtivos, Todos };
    qlonglong orgao = 0; // 0: every unit
    qlonglong curso = 0; // 0: every course
    Situacao situacao = Situacao::Todos;
    std::optional<QDate> inicioDe, inicioAte, fimDe, fimAte;
    // Without full scope, only the units of the user's rights for pg0240.
    bool escopoTotal = true;
};

class TRelatorioCursosLato : public frame::TRelatorioPadraoQorva
{
    Q_OBJECT

public:
    explicit TRelatorioCursosLato(QSqlDatabase database, QObject* parent = nullptr);

    // Reads the lines; false when there is none.
    bool MontaRelatorio(const OpcoesCursosLato& opcoes);

    // Every line with its unit: the units and their lines in one statement.
    db::QueryDataSet QueryCursos;

private:
    void monta();

    QVariant m_orgaoEmCurso; // the unit whose section is in progress
    int m_linhas = 0;
    int m_sombra = 1;
};

} // namespace relgeral
