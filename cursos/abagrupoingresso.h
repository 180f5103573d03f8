#pragma once

#include "frame/abaregistro.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <memory>

class QLineEdit;
class QTableWidget;
class QToolButton;

namespace db {
class QueryDataSet;
}
namespace localiza {
class TLocalizaBDDialog;
}
namespace Ui {
class TAbaGrupoIngresso;
}

namespace cursos {

// A group of students entering the course in one academic period.
struct GrupoIngresso
{
    qlonglong NrSeqGrupoIngresso = 0; // 0: not saved yet
    QString CodGrupoIngresso;
    QVariant PeriodoLetivoIngresso;
    QString PeriodoLetivo; // year/order
    QVariant CodOrgaoInstituicao;
    QString NomeOrgao;
    QVariant UF;
    QString NomeEstado;
    QVariant CodCidade;
    QString NomeMunicipio;
};

// The page "Grupo Ingresso" of the course window: the course's ingress
// groups, with the period, institution, state and city of each.
class TAbaGrupoIngresso : public frame::TAbaRegistro
{
    Q_OBJECT

public:
    explicit TAbaGrupoIngresso(const QSqlDatabase& database, QWidget* parent = nullptr);
    ~TAbaGrupoIngresso() override;

    // The course whose groups are listed, and the unit of its program.
    void Carrega(qlonglong codCurso, qlonglong codOrgaoCurso);

    bool Novo() override;
    bool Altera() override;
    bool Salva() override;
    bool Exclui() override;
    void Cancela() override;
    void AtualizaBotoes() const override;

    // The pickers' choices and the clear buttons.
    void EscolhePeriodo(qlonglong codigo, const QString& texto);
    void EscolheInstituicao(qlonglong codOrgao, const QString& nome);
    void EscolheEstado(const QString& uf, const QString& nome);
    void EscolheCidade(qlonglong codMunicipio, const QString& nome);
    void BotaoPeriodoClick();
    void BotaoInstituicaoClick();
    void BotaoUFClick();
    void BotaoCidadeClick();

    const QList<GrupoIngresso>& Grupos() const { return m_grupos; }
    const GrupoIngresso& Atual() const { return m_atual; }
    void SelecionaLinha(int linha);

private:
    // The groups as stored, on the chosen one.
    void Rele() override;
    void criaPesquisas();
    void mostraAtual();
    // The pickers' boxes only: the typed code stays.
    void mostraEscolhas();
    void alteraEstado(EstadoForm estado);
    // The rows as Carrega read them, on the group's row: what its save or
    // delete requires the row to hold still.
    db::QueryDataSet& comoLido(const GrupoIngresso& grupo) const;

    std::unique_ptr<Ui::TAbaGrupoIngresso> ui;
    QSqlDatabase m_db;
    qlonglong m_codCurso = 0;
    qlonglong m_codOrgaoCurso = 0;
    int m_linha = -1;
    QList<GrupoIngresso> m_grupos;
    GrupoIngresso m_atual;
    // The course's groups as stored (texts as their bytes, a value the
    // reader could not hold by its stored form): the rows m_grupos shows.
    std::unique_ptr<db::QueryDataSet> m_lidos;

    QLineEdit* EditCodigo = nullptr;
    QLineEdit* EditPeriodo = nullptr;
    QLineEdit* EditInstituicao = nullptr;
    QLineEdit* EditUF = nullptr;
    QLineEdit* EditCidade = nullptr;
    QList<QToolButton*> m_botoes; // pickers and clear buttons
    QTableWidget* GridGrupoIngresso = nullptr;
    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaPeriodo;
    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaInstituicao;
    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaEstado;
    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaMunicipio;
};

} // namespace cursos
