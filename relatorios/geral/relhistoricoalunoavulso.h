#pragma once

// "Histórico de Aluno Especial": the classes a student without a course took under
// one program unit, in every period or one, with teachers, grades, credits
// and the credit total.

#include "frame/relatoriopadrao.h"
#include "platform/db/querydataset.h"

#include <QSqlDatabase>
#include <map>

namespace relgeral {

class TRelHistoricoAlunoEspecial : public frame::TRelatorioPadraoQorva
{
    Q_OBJECT

public:
    explicit TRelHistoricoAlunoEspecial(QSqlDatabase database, QObject* parent = nullptr);
    ~TRelHistoricoAlunoEspecial() override;

    // Asks the library (a failed exchange throws) and opens the rows of the
    // person's links of the unit, of the period when above 0; false when
    // there is nothing to print.
    bool PreparaHistorico(qlonglong CodPessoa, qlonglong CodOrgao, qlonglong CodPeriodoLetivo);

    db::QueryDataSet Query;           // the header, one row
    db::QueryDataSet QueryAtividades; // the classes
    bool Debito = false;

    // The credit total of the last layout pass.
    int Total() const { return m_total; }

private:
    void montaBandas();
    void carregaProfessores();
    QString cabecalho(const char* campo);

    qlonglong m_pessoa = 0;
    qlonglong m_orgao = 0;
    int m_total = 0;
    int m_cor = 0;
    bool m_rodape = false;
    bool m_emAtividades = false;
    double m_regua = -1;    // where this page's last activity row ended; -1: none
    bool m_semNome = false; // the first class has no name: no rows print
    // Per class (period|activity|class|sequence): its teacher lines.
    std::map<QString, QStringList> m_professores;
};

} // namespace relgeral
