#pragma once

// The classes a program offers in an academic period: activity, class,
// vacancies, teachers, timetable and, on request, the observation, the
// súmula and the bibliography.

#include "frame/relatoriopadrao.h"
#include "platform/db/memorydataset.h"
#include "platform/db/querydataset.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <memory>
#include <vector>

namespace ensino {

struct ConfigOferecidas
{
    qlonglong orgao = -1; // the program's unit
    qlonglong periodo = -1;
    // With an activity, that class only; otherwise every class of the period.
    qlonglong atividade = 0;
    QString turma;
    qlonglong nrSeqTurma = 0;
    bool porCodigo = false; // else by the activity's name
    bool observacao = false;
    bool sumula = false;
    bool bibliografia = false;
    bool especial = false; // only the special-period offerings
    bool quebraPagina = false;
};

class TRelAtividadesOferecidas : public frame::TRelatorioPadrao
{
    Q_OBJECT

public:
    explicit TRelAtividadesOferecidas(QSqlDatabase database, QObject* parent = nullptr);
    ~TRelAtividadesOferecidas() override;

    // Stores the choices and opens the classes; false when there are none.
    bool Configura(const ConfigOferecidas& config);

    db::QueryDataSet QueryAtividadesOferecidas;
    // The class's teachers and timetable, taken from those of every listed
    // class read once by Configura.
    db::MemoryDataSet QueryProfs;
    db::MemoryDataSet QueryHorarios;

private:
    using PorTurma = QHash<QString, std::vector<QVariantList>>;
    void abreDaTurma();
    // The rows of the statement grouped by the class of their first three
    // columns (activity, class, sequence); the other columns are kept.
    PorTurma leiaPorTurma(const char* sql) const;

    PorTurma m_profs;
    PorTurma m_horarios;

    qlonglong m_periodo = -1;
    ConfigOferecidas m_config;
};

// The page header both activity reports share: the coat of arms, the
// university, page and date, and a rule at the bottom; callers add the rest.
std::shared_ptr<report::Band> CabecalhoAtividades(const QSqlDatabase& database, double largura,
                                                  double altura);

// A block of a row's text: its bold caption over the text, printed only when
// asked for and there is text. An empty block keeps no room but still passes
// on to the blocks chained after it.
std::shared_ptr<report::Band> BlocoTexto(const char* nome, const QString& rotulo,
                                         const QString& campo, db::DataSet& query,
                                         const bool& pedido, double w);

// The first program the rights table gives the user under the application:
// its unit and name, or unit -1 when there is none.
struct ProgramaEscolhido
{
    qlonglong orgao = -1;
    QString nome;
};
ProgramaEscolhido PrimeiroPrograma(const QSqlDatabase& database, const QString& aplicacao);

} // namespace ensino
