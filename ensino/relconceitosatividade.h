#pragma once

// The grades of a program's classes in an academic period, class by class:
// each student's grade, attendance and relation to the class.

#include "frame/relatoriopadrao.h"
#include "frame/selecaorelatorio.h"
#include "platform/db/querydataset.h"

#include <QSqlDatabase>
#include <QString>

namespace ensino {

// What the report lists and how.
struct ConfigConceitos
{
    qlonglong orgao = -1; // the program's unit
    qlonglong periodo = -1;
    // With an activity, that class only; otherwise every class of the period.
    qlonglong atividade = 0;
    QString turma;
    qlonglong nrSeqTurma = 0;
    bool ordemSigla = true; // else by the activity's name
    bool situacao = true;
    bool professores = true;
    bool frequencia = false;
};

// The relation types whose students a class list shows.
QString TiposRelacaoListados();

class TRelConceitosAtividade : public frame::TRelatorioPadrao
{
    Q_OBJECT

public:
    explicit TRelConceitosAtividade(QSqlDatabase database, QObject* parent = nullptr);
    ~TRelConceitosAtividade() override;

    // Stores the choices and opens the classes.
    void Configura(const ConfigConceitos& config);

    db::QueryDataSet QueryPrincipal;
    db::QueryDataSet QueryProfessores;
    db::QueryDataSet QueryAlunos;

private:
    void abreDaTurma();
    QString texto(const QString& campo);

    qlonglong m_periodo = -1;
    int m_linha = 0;
};

} // namespace ensino

#include <functional>
#include <memory>

class QAbstractButton;
class QWidget;

namespace ensino {

// Previews the report (the preview then owns it) or prints it.
void ExecutaConceitos(QSqlDatabase database, const ConfigConceitos& config, bool imprime,
                      frame::PedidosRelatorio& pedidos);
// A selection window's "Imprimir", "Visualizar" and "Fechar" (which closes
// the window's sub-window, or the window).
void LigaBotoesRelatorio(QWidget* janela, QAbstractButton* imprimir, QAbstractButton* visualizar,
                         QAbstractButton* fechar, std::function<void(bool imprime)> solicita);
// The warning a selection window gives for a missing choice.
void AvisoRelatorio(const QString& texto);

} // namespace ensino
