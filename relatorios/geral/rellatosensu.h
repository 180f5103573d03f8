#pragma once

// The lists of a lato-sensu course's students: active, non-active or all of
// them, for the whole course, one edition or one class. Nine designs of one
// family: the university's heading with the course data, the design's title,
// then one student a line ordered by name; a class list ends with its count.

#include "platform/db/querydataset.h"
#include "platform/report/report.h"

#include <QSqlDatabase>
#include <QString>
#include <memory>

namespace relgeral {

enum class TipoLato { Ativos, NaoAtivos, Todos };
enum class GrupoLato { Curso, Edicao, Turma };

// What the window chose; a report copies it.
struct EscolhaLato
{
    qlonglong curso = 0;
    qlonglong edicao = 0;
    QString turma; // the class key, one letter
};

// The university's page heading: the coat of arms, its name, the page and
// the date at the right of the printable width w.
std::shared_ptr<report::Band> CabecalhoUniversidade(double w, const QImage& armas, double altura);

class TRelLSAlunos : public report::Report
{
    Q_OBJECT

public:
    // Its objectName is the design's name (TRelLSAlunoMatriculado, ...).
    TRelLSAlunos(QSqlDatabase database, TipoLato tipo, GrupoLato grupo, QObject* parent = nullptr);

    // Reads the heading and the students of the choice; true when some are listed.
    bool AbreRel(const EscolhaLato& escolha);

    // The students listed.
    db::QueryDataSet QueryAluno;

private:
    void montaCabecalho(const QImage& armas);
    void leCabecalho(const EscolhaLato& escolha);

    QSqlDatabase m_db;
    TipoLato m_tipo;
    GrupoLato m_grupo;
    // The heading's values, read once by AbreRel.
    QString m_orgao, m_nivel, m_curso, m_ano, m_turma, m_periodo, m_inscritos, m_total;
};

} // namespace relgeral
