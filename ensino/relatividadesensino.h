#pragma once

// The stricto sensu teaching activities of a program as they stand in an
// academic period: name, code, credits, workload, type, modality and the
// person responsible, and in the complete form the texts of the version and
// syllabus of that period.

#include "frame/relatoriopadrao.h"
#include "platform/db/querydataset.h"

#include <QSqlDatabase>
#include <QString>

namespace ensino {

enum class SituacaoAtividades {
    Ativas,    // a version valid in the period
    NaoAtivas, // the last version ended before the period, none valid in it
    Todas
};

struct ConfigAtividadesEnsino
{
    qlonglong orgao = -1;
    qlonglong periodo = -1;
    QString programa; // the header's texts
    QString periodoTexto;
    qlonglong atividade = 0; // 0: any
    qlonglong responsavel = 0;
    int creditos = 0;
    int tipo = 0;       // 1 discipline, 2 seminar, 3 special topics, 0 any
    int modalidade = 0; // 1 in person, 2 distance, 3 blended, 0 any
    SituacaoAtividades situacao = SituacaoAtividades::Ativas;
    bool completo = true;
};

class TRelAtividadesEnsino : public frame::TRelatorioPadrao
{
    Q_OBJECT

public:
    explicit TRelAtividadesEnsino(QSqlDatabase database, QObject* parent = nullptr);
    ~TRelAtividadesEnsino() override;

    void Configura(const ConfigAtividadesEnsino& config);

    db::QueryDataSet QueryAtividade;

private:
    bool m_completo = true;
};

// The condition an activity AE meets under the choice in the period bound
// as :Periodo; empty for all.
QString CondicaoSituacao(SituacaoAtividades situacao);

// The words of an activity's type and teaching modality.
QString NomeTipoAtividade(const QString& codigo);
QString NomeModalidade(int modalidade);

} // namespace ensino
