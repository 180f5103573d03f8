#pragma once

// The grades of a program's classes in an academic period, class by class:
// each student's grade, attendance and relation to the class.

#include "frame/relatoriopadrao.h"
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

#include <QList>
#include <QPointer>
#include <functional>
#include <memory>

class QAbstractButton;
class QWidget;

namespace frame {
class TFormPreview;
}

namespace ensino {

// The previews a window opened, for its closing rule.
using PreviewsAbertos = QList<QPointer<frame::TFormPreview>>;

// Previews the report (the preview then owns it and joins previews) or prints it.
void ExecutaConceitos(QSqlDatabase database, const ConfigConceitos& config, bool imprime,
                      PreviewsAbertos& previews);
// A selection window's "Imprimir", "Visualizar" and "Fechar" (which closes
// the window's sub-window, or the window).
void LigaBotoesRelatorio(QWidget* janela, QAbstractButton* imprimir, QAbstractButton* visualizar,
                         QAbstractButton* fechar, std::function<void(bool imprime)> solicita);
// The warning a selection window gives for a missing choice.
void AvisoRelatorio(const QString& texto);
// The same for any report already set up.
void ExecutaRelatorio(std::unique_ptr<frame::TRelatorioPadrao> relatorio, bool imprime,
                      PreviewsAbertos& previews);
// Whether one of those previews is still open; then says the window must wait.
bool RecusaFecharComPreview(const PreviewsAbertos& previews);

} // namespace ensino
