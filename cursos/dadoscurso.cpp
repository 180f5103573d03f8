#include "cursos/dadoscurso.h"

#include "frame/dados.h"

#include <QPointer>

namespace cursos {

namespace {

QPointer<TDadosCurso>& instancia()
{
    static QPointer<TDadosCurso> dados;
    return dados;
}

QSqlDatabase conexao(const QSqlDatabase& database)
{
    if (database.isValid())
        return database;
    frame::TDados* modulo = frame::Dados();
    return modulo ? modulo->database() : QSqlDatabase();
}

} // namespace

TDadosCurso::TDadosCurso(const QSqlDatabase& database, QObject* parent)
    : QObject(parent), m_db(conexao(database))
{
    setObjectName(QStringLiteral("DadosCurso"));
    for (db::DataSet* q : std::initializer_list<db::DataSet*>{
             &QueryCursoPG, &QueryCursoQorva, &QueryConcentracaoCurso, &QueryAreaConhecimento,
             &QueryHistoricoCurso, &QueryRequisitoCurso, &QueryReqIdioma, &QueryRequisitoDelete,
             &QueryCurriculo, &QueryAtividadeCurricular, &QueryAreaConcentracao,
             &QueryRequisitoNivel, &QueryRequisito, &QueryUltimoCod, &QueryMaxSeq,
             &QueryCodPrograma, &QueryTestaNAC, &QueryTipoSituacao, &QueryRegimeCurso, &QueryMes,
             &QueryPeriodicidade, &QueryCarater})
        q->setDatabase(m_db);
    if (!instancia())
        instancia() = this;
}

TDadosCurso::~TDadosCurso() = default;

void TDadosCurso::AbreCurso(qlonglong) {}
void TDadosCurso::FechaCurso() {}
void TDadosCurso::PreencheGrids()
{
    PreencheGridRequisitoCurso();
    PreencheGridRequisitoNivel();
}
void TDadosCurso::PreencheGridRequisitoCurso() {}
void TDadosCurso::PreencheGridRequisitoNivel() {}
void TDadosCurso::Salva() {}

QList<db::DataSet*> TDadosCurso::ConjuntosDoCurso()
{
    return {};
}

TDadosCurso* DadosCurso()
{
    QPointer<TDadosCurso>& dados = instancia();
    frame::TDados* modulo = frame::Dados();
    if (!dados && modulo)
        dados = new TDadosCurso(modulo->database(), modulo);
    return dados;
}

} // namespace cursos
