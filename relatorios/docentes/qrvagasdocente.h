#pragma once

// The faculty vacancy reports of one calendar year: the level-2 classes with
// their teachers, hours and students, a page per program (one row per class
// and teacher) or per allocation department (one row per class and
// department, with the department's weekly hours in the class).

#include "frame/relatoriopadrao.h"
#include "platform/db/querydataset.h"
#include "platform/db/sql.h"

#include <QSqlDatabase>
#include <QString>

namespace reldocentes {

// What a vacancy report lists; the report keeps its own copy.
struct OpcoesVagasDocente
{
    int ano = 0;
    qlonglong orgao = 0;    // 0: every program (department) of the year
    bool semAlunos = true;  // "Imprimir Turmas sem Alunos"
    bool canceladas = true; // "Imprimir Turmas Canceladas"
    // The sort panel's list (MontaOrderBy), after the organ.
    QString ordem;
    // Without full scope the per-department rows keep to the classes of
    // the user's programs.
    bool escopoTotal = true;
    QString aplicacao;
};

class TQRVagasDocente : public frame::TRelatorioPadraoQorva
{
    Q_OBJECT

public:
    db::QueryDataSet Query1;

protected:
    struct Coluna
    {
        const char* titulo;
        const char* campo;
        double largura;
        bool numero;
    };
    TQRVagasDocente(QSqlDatabase database, const QString& titulo,
                    std::initializer_list<Coluna> colunas, QObject* parent);
    // Title, statement with the year range and organ bound, order, the
    // options as a row filter; true when a row passes.
    bool Abre(const OpcoesVagasDocente& opcoes, QString sql, db::Params parametros);

private:
    QString m_titulo;
    bool m_cinza = false;
};

class TQRVagasDocentePorProfessor : public TQRVagasDocente
{
    Q_OBJECT

public:
    explicit TQRVagasDocentePorProfessor(QSqlDatabase database, QObject* parent = nullptr);
    bool InicializaRelatorioPorProfessor(const OpcoesVagasDocente& opcoes);
};

class TQRVagasDocentePorOrgao : public TQRVagasDocente
{
    Q_OBJECT

public:
    explicit TQRVagasDocentePorOrgao(QSqlDatabase database, QObject* parent = nullptr);
    // Classes without students are never listed here.
    bool InicializaRelatorio(const OpcoesVagasDocente& opcoes);
};

// The teachers of a level-2 class counted here: activity types 1, 2, 3, 5.
QString TiposDocenteVagas();
// A servant's functional row counted for a teacher row `dt` (categories 15
// to 18, not gone before the teacher started): the condition on DF.
QString FuncionalVagas(const QString& dt);

} // namespace reldocentes
