#pragma once

#include "frame/relatoriopadrao.h"
#include "platform/db/querydataset.h"

#include <QSqlDatabase>

namespace relgeral {

// What the curricular structure report prints, copied from its window.
struct OpcoesCurriculo
{
    qlonglong curso = 0;
    qlonglong curriculo = 0;
    qlonglong periodo = 0;
    QString programa;
    QString nomeCurso;
    bool creditos = true;
    bool carater = true;
    bool etapa = true;
    bool atividade = true;
    bool inicio = true;
    bool fim = true;
};

// "Relatório de Estrutura Curricular": the activities of one structure of a
// course as valid in a period, by stage, with their prerequisites.
class TQRCurriculo : public frame::TRelatorioPadraoQorva
{
    Q_OBJECT

public:
    explicit TQRCurriculo(QSqlDatabase database, QObject* parent = nullptr);

    // Reads the activities; false when there is none.
    bool InicializaRelatorio(const OpcoesCurriculo& opcoes);
    void AjustaCriterios(const OpcoesCurriculo& opcoes);

    static QString SqlAtividades();
    static QString SqlPreRequisitos();

    db::QueryDataSet Query1;

private:
    // The current activity's prerequisite lines; false when the last row
    // names no activity.
    bool PreRequisitos();

    QSqlDatabase m_db;
    OpcoesCurriculo m_opcoes;
    QString m_preRequisitos;
    int m_atividades = 0;
};

} // namespace relgeral
