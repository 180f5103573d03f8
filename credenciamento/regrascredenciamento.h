#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <memory>

class QObject;
class QLineEdit;
class QWidget;

namespace db {
class DataSet;
}

namespace localiza {
class TLocalizaBDDialog;
}

namespace credenciamento {

// A bond-5 credentialing for scope 2 is a short stay: at most 30 days from
// start to end, both counted.
inline constexpr int kVinculoEstadaCurta = 5;
inline constexpr int kEscopoEstadaCurta = 2;
inline constexpr int kDiasEstadaCurta = 30;

// The refusal of a period that breaks the short-stay rule; empty when the
// period passes (also when a date is missing or the end comes first: other
// checks say so).
QString RecusaPrazoEstadaCurta(int vinculo, int escopo, const QDate& inicio, const QDate& fim);

// The bonds a request of that date may take, as a list for IN: those of the
// rules since 2004, the old ones before; an external examiner's request the
// non-teaching bond only.
QString VinculosPermitidos(const QDate& dataSolicitacao, bool externo);

// The search of the bonds the request in `solicitacao` may take, by its
// DataSolicitacao; without that date it says so and gives no search.
std::unique_ptr<localiza::TLocalizaBDDialog> PesquisaVinculo(const QSqlDatabase& database,
                                                             QObject* dono,
                                                             db::DataSet& solicitacao,
                                                             bool externo);

// The student's course enrolment had begun by `inicio` (a co-advising
// credentialing may not start earlier).
bool AlunoIngressouAte(const QSqlDatabase& database, const QVariant& aluno,
                       const QVariant& nrSeqAluno, const QDate& inicio);

// The programs a request may be filed for (active graduate programs); a user
// without every unit sees those where `aplicacao` or "gerencia" is granted.
// The row gives CodOrgao and NomeOrgao.
std::unique_ptr<localiza::TLocalizaBDDialog> PesquisaPrograma(const QSqlDatabase& database,
                                                              QObject* dono,
                                                              const QString& aplicacao,
                                                              bool escopoTotal);

// The committee minutes' number `numero`, typed in `caixa`, was given: one
// typed empty or with its first place left blank ("/2012", "_5__/____")
// names no minutes; "05/" does, and is registered whole. `carregada`, the
// number the request was read with, is the stored instrument's, kept
// whatever its shape ("Ata 5/2009").
bool AtaPreenchida(const QString& numero, const QWidget* caixa, const QString& carregada = {});

// The controls of a request typed whole (filing, correction); a null request
// date is not checked.
struct ControlesSolicitacao
{
    QLineEdit* nome;
    QLineEdit* programa;
    QWidget* dataSolicitacao;
    QWidget* ata;
    QWidget* dataAta;
    QLineEdit* vinculo;
    QWidget* escopo;
    QWidget* inicio;
    QWidget* fim;
};

// The required fields and the period's rules of a request row `q`
// (CodPessoa, CodExaminadorExterno, DataSolicitacao, IdentificacaoDocumento,
// DataParecer, CodTipoVinculoCredenciado, EscopoCredenciamento, DataInicio,
// DataFim), in the office's order; `ordemAntesPrazo` checks the end before
// the start ahead of the five years. False gives the control and the message.
bool ConsisteDadosSolicitacao(db::DataSet& q, const ControlesSolicitacao& c, bool ordemAntesPrazo,
                              QWidget*& controle, QString& mensagem);

} // namespace credenciamento
