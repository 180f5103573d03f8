#pragma once

#include "frame/formancestral.h"
#include "platform/db/memorydataset.h"
#include "platform/db/rowset.h"
#include "platform/db/sql.h"

#include <QDate>
#include <QStringList>
#include <memory>

namespace ui {
class DataSource;
}
namespace Ui {
class TFormAlunoEspecialParaRegular;
}

namespace alunos {

// Special students admitted as regular students of a course: one student,
// or every special student who began within two dates, is listed with one
// row per special enrolment; each marked student gets a bare course link and
// the marked enrolment is closed, in a transaction of the student's own.
class TFormAlunoEspecialParaRegular : public frame::TFormAncestral
{
    Q_OBJECT

public:
    explicit TFormAlunoEspecialParaRegular(const frame::Contexto& contexto,
                                           QWidget* parent = nullptr);
    ~TFormAlunoEspecialParaRegular() override;

    void AlteraEstadoForm(EstadoForm estado) override;
    void Salvamento() override;
    void Cancelamento() override;

    // The list from the last search: its enrolments that began by the
    // admission date, by name, none marked.
    void RefazMDIngresso();

private:
    std::unique_ptr<Ui::TFormAlunoEspecialParaRegular> ui;

public:
    db::MemoryDataSet MDIngresso;

protected:
    bool PassouConsistenciaAntesSalvamento(QWidget*& controle, QString& mensagem) override;
    void FormActivate() override;

private:
    void Reinicia();
    void MudaModo();
    void EscolheCurso();
    void EscolheAluno();
    void Buscar();
    void Busca(const QString& condicao, const db::Params& params);
    bool ConsisteObrigatorios();
    // True when the list was made again.
    bool TemMarca();
    bool DataIngressoMudou();
    void AjustaIntervalo();
    void MostraLinha();
    void MarcaLinha(const QString& valor);
    void DedicacaoEscolhida(int indice);
    void MarcaTodos(bool marca);
    // Admits one list row in its own transaction; false when it failed.
    bool Ingressa(int linha, const QDate& ingresso);

    ui::DataSource* m_fonte = nullptr;
    qlonglong m_curso = 0;
    // The last search: its condition, values and enrolments found.
    QString m_condicao;
    db::Params m_parametros;
    db::RowSet m_encontrados;
    bool m_mostrando = false;
    // A new admission date made the list again over marks not yet set again.
    bool m_marcasDesfeitas = false;
};

} // namespace alunos
