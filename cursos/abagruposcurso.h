#pragma once

#include "frame/abaregistro.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableWidget;

class QToolButton;

namespace db {
class QueryDataSet;
}
namespace localiza {
class TLocalizaBDDialog;
}
namespace Ui {
class TAbaGrupoAlternativo;
}

namespace cursos {

// An alternative activity of a curriculum, as the two lists show it.
struct AtividadeAlternativa
{
    qlonglong CodAtividadeEnsino = 0;
    QString NomeAtividadeEnsino;
    QString SiglaAtividadeEnsino;
    QString PeriodoLetivoInicio; // year/order
    qlonglong CodPeriodoLetivo = 0;
    // The activity's group as read (null: none).
    QVariant GrupoLido;
};

// How a list is sorted: descending, in the Portuguese collation.
enum class OrdemLista { Atividade, Sigla };

void OrdenaAtividades(QList<AtividadeAlternativa>& lista, OrdemLista ordem);

// The page "Grupo Alternativas" of the course window: the groups of
// alternative activities of one curriculum. The left list holds the
// curriculum's alternative activities in no group, the right one the
// current group's; the group's row and the activities' membership are
// written together in one transaction.
class TAbaGrupoAlternativo : public frame::TAbaRegistro
{
    Q_OBJECT

public:
    explicit TAbaGrupoAlternativo(const QSqlDatabase& database, QWidget* parent = nullptr);
    ~TAbaGrupoAlternativo() override;

    // The curriculum whose groups are shown; no group is current.
    void Carrega(qlonglong codCurso, qlonglong codCurriculo, const QString& nomeCurriculo = {});
    // Makes the group current (the group picker's choice).
    void EscolheGrupo(qlonglong codGrupo);

    // The record actions; each returns whether it went through.
    bool Novo() override;
    bool Altera() override;
    bool Salva() override;
    bool Exclui() override;
    void Cancela() override;

    void AtualizaBotoes() const override;

    // Moves rows between the lists: the selected ones or all.
    void VaiParaGrupo(bool tudo);
    void VoltaDoGrupo(bool tudo);

    qlonglong CodGrupoAtual() const { return m_codGrupo; }
    const QList<AtividadeAlternativa>& Curriculo() const { return m_curriculo; }
    const QList<AtividadeAlternativa>& Grupo() const { return m_grupo; }

    // The group picker: the curriculum's groups.
    void BotaoGrupoClick();

private:
    // The group shown as stored; said when it is gone.
    void Rele() override;
    void carregaListas();
    void mostra(QTableWidget* grade, const QList<AtividadeAlternativa>& lista);
    void moveLinhas(QTableWidget* origem, QList<AtividadeAlternativa>& de,
                    QList<AtividadeAlternativa>& para, bool tudo);
    OrdemLista ordem(const QRadioButton* sigla) const;
    void ordena();
    void ajustaBotoes();
    void alteraEstado(EstadoForm estado);
    bool excluiGrupo();
    void limpaCampos();
    // The current group's row as read, which its save and delete compare.
    db::QueryDataSet& grupoComoLido() const;
    // Inside the save: puts the activity in the group (null: in none), as
    // long as it is still as the lists read it.
    void mudaGrupo(const AtividadeAlternativa& a, const QVariant& grupo) const;

    std::unique_ptr<Ui::TAbaGrupoAlternativo> ui;
    QSqlDatabase m_db;
    qlonglong m_codCurso = 0;
    qlonglong m_codCurriculo = 0;
    qlonglong m_codGrupo = 0; // 0: none
    // The current group's row and the two lists' activities as read: their
    // stored values and forms are what a save compares.
    std::unique_ptr<db::QueryDataSet> m_grupoLido;
    std::unique_ptr<db::QueryDataSet> m_atividadesLidas;
    QList<AtividadeAlternativa> m_curriculo;
    QList<AtividadeAlternativa> m_grupo;

    QLabel* LabelCurriculo = nullptr;
    QLineEdit* EditGrupo = nullptr;
    QToolButton* BotaoGrupo = nullptr;
    QLineEdit* EditNrAtiv = nullptr;
    QLineEdit* EditNrCreditos = nullptr;
    QComboBox* DBLookupComboBox2 = nullptr;
    QTableWidget* GridCurriculo = nullptr;
    QTableWidget* GridGrupo = nullptr;
    QRadioButton* SiglaCurriculo = nullptr;
    QRadioButton* SiglaGrupo = nullptr;
    QWidget* RadioGroup1 = nullptr;
    QWidget* RadioGroup2 = nullptr;
    QToolButton* BBVaiTudo = nullptr;
    QToolButton* BBVai = nullptr;
    QToolButton* BBVolta = nullptr;
    QToolButton* BBVoltaTudo = nullptr;
    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaGrupo;
};

} // namespace cursos
