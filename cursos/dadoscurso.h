#pragma once

#include "frame/contexto.h"
#include "platform/db/memorydataset.h"
#include "platform/db/querydataset.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QString>

namespace cursos {

// What the course data reads of the course window: its public fields and the
// controls the rules look at, by the controls' names.
class IJanelaCurso
{
public:
    virtual ~IJanelaCurso() = default;
    // The course shown and its level.
    virtual qlonglong CodCursoAtual() const = 0;
    virtual qlonglong CodNivelCursoAtual() const = 0;
    // The program area chosen for a new course area.
    virtual qlonglong CodProgramaArea() const = 0;
    virtual qlonglong CodAreaConcentracaoEscolhida() const = 0;
    // The knowledge area chosen for a new related area.
    virtual QString CodAreaConhecimentoEscolhida() const = 0;
    virtual QString NomeAreaConhecimentoEscolhida() const = 0;
    // The text a control shows (the chosen entry of a list); empty for a
    // control the window does not have.
    virtual QString Texto(const QString& controle) const = 0;
    virtual void DefineTexto(const QString& controle, const QString& texto) = 0;
    // The date of a date box; invalid when it is empty.
    virtual QDate Data(const QString& controle) const = 0;
    virtual void Foca(const QString& controle) = 0;
};

// The course window's data: the course (CURSOPG with its CURSOQORVA row), its
// concentration and related areas, evaluations, requirements with their
// languages, the level's requirements, curricula and curricular activities,
// and the rules that run when their rows are posted or written. Salva applies
// every pending change in one transaction.
class TDadosCurso : public QObject
{
public:
    // Without a connection it works on the main data module's.
    explicit TDadosCurso(const QSqlDatabase& database = {}, QObject* parent = nullptr);
    ~TDadosCurso() override;

    void setJanela(IJanelaCurso* janela) { m_janela = janela; }
    // The user whose code a saved course records; none records none.
    void setUsuario(const frame::Usuario* usuario) { m_usuario = usuario; }
    IJanelaCurso* janela() const { return m_janela; }
    QSqlDatabase database() const { return m_db; }

    // The course and its details (cached updates).
    db::QueryDataSet QueryCursoPG;
    db::QueryDataSet QueryCursoQorva;
    db::QueryDataSet QueryConcentracaoCurso;
    db::QueryDataSet QueryAreaConhecimento;
    db::QueryDataSet QueryHistoricoCurso;
    db::QueryDataSet QueryRequisitoCurso;
    db::QueryDataSet QueryReqIdioma;
    db::QueryDataSet QueryRequisitoDelete;
    db::QueryDataSet QueryCurriculo;
    db::QueryDataSet QueryAtividadeCurricular;
    db::QueryDataSet QueryAreaConcentracao;

    // Read only.
    // The program area chosen for a new course area, as the choice read it
    // (EscolheAreaPrograma): the new area's save compares it.
    db::QueryDataSet QueryAreaEscolhida;
    db::QueryDataSet QueryRequisitoNivel;
    db::QueryDataSet QueryRequisito;
    db::QueryDataSet QueryUltimoCod;
    db::QueryDataSet QueryMaxSeq;
    db::QueryDataSet QueryCodPrograma;
    db::QueryDataSet QueryTestaNAC;
    db::QueryDataSet QueryTipoSituacao;
    db::QueryDataSet QueryRegimeCurso;
    db::QueryDataSet QueryMes;
    db::QueryDataSet QueryPeriodicidade;
    db::QueryDataSet QueryCarater;

    // The requirement lists the window shows.
    db::MemoryDataSet MemoryDataRequisitoCurso;
    db::MemoryDataSet MemoryDataRequisitoNivel;

    // Opens the course (0: none, for a new one) with its details; the
    // lookup lists open when closed.
    void AbreCurso(qlonglong codCurso);
    // Closes every dataset, dropping what is pending.
    void FechaCurso();

    // Appends the course's and the level's requirements to the lists.
    void PreencheGrids();
    void PreencheGridRequisitoCurso();
    void PreencheGridRequisitoNivel();

    // Applies every pending change of the course in one transaction, the
    // CURSOQORVA row first, and deletes the instrument a changed course left
    // behind. On failure nothing is stored, the changes stay pending and the
    // error is passed on (db::Abort after a message already shown).
    void Salva();

    // The datasets Salva applies, master first.
    QList<db::DataSet*> ConjuntosDoCurso();

    // A program area chosen for the new course area being entered: read as
    // stored into QueryAreaEscolhida, its name and CAPES code put in the row.
    // False when no such area is stored.
    bool EscolheAreaPrograma(qlonglong codPrograma, qlonglong codArea);

    // The curriculum statements write CodAreaConcentracao only when asked.
    void UsaAreaNoCurriculo(bool comArea);

private:
    void configuraCurso();
    void configuraAreas();
    void configuraRequisitos();
    void configuraCurriculos();
    void configuraListas();

    void cursoBeforePost(db::DataSet& q);
    void concentracaoBeforePost(db::DataSet& q);
    db::UpdateAction concentracaoUpdateRecord(db::DataSet& q, db::UpdateKind kind);
    db::DataSet& areaEscolhida(db::DataSet& nova, db::UpdateKind kind);
    void areaConhecimentoAfterInsert(db::DataSet& q);
    void historicoBeforePost(db::DataSet& q);
    void requisitoBeforePost(db::DataSet& q);
    void reqIdiomaAfterInsert(db::DataSet& q);
    void reqIdiomaBeforePost(db::DataSet& q);
    void curriculoBeforePost(db::DataSet& q);
    db::UpdateAction curriculoUpdateRecord(db::DataSet& q, db::UpdateKind kind);
    struct Fechamento
    {
        QVariant curso, curriculo, fim;
    };
    void fechaAtividades(const Fechamento& f);
    void atividadeAfterInsert(db::DataSet& q);
    db::UpdateAction atividadeUpdateRecord(db::DataSet& q, db::UpdateKind kind);

    QString texto(const char* controle) const;
    [[noreturn]] void recusa(const QString& mensagem, const char* controle = nullptr,
                             int tipo = 0) const;

    QSqlDatabase m_db;
    IJanelaCurso* m_janela = nullptr;
    const frame::Usuario* m_usuario = nullptr;
    // During Salva, curricula closed whose open activities are closed once
    // the activities' own changes are written.
    bool m_salvaCurso = false;
    QList<Fechamento> m_fechamentos;
};

// The course data module: the one made at start-up, else made on first use
// on the main data module's connection; null before that module exists.
TDadosCurso* DadosCurso();

} // namespace cursos
