#pragma once

#include "ensino/relconceitosatividade.h"
#include "frame/formancestral.h"
#include "platform/db/querydataset.h"

#include <QWidget>
#include <functional>
#include <memory>

namespace Ui {
class TFormApropriaConceito;
class TForm2;
} // namespace Ui

namespace localiza {
class TLocalizaBDDialog;
}

namespace ensino {

// One student's enrolment in an offering, by its key.
struct ChaveMatricula
{
    qlonglong pessoa = 0;
    qlonglong periodo = 0;
    qlonglong atividade = 0;
    QString turma;
    qlonglong nrSeqTurma = 0;
};

// What the grade dialog wrote.
struct ConceitoGravado
{
    qlonglong pessoa = 0;
    QString conceito;
    QVariant frequencia;
};

// "Alteração de Conceito": the grade, attendance and relation type of one
// enrolment, written when OK is pressed. Modeless; it lives inside its
// window and closes with it.
class TForm2 : public QWidget
{
    Q_OBJECT

public:
    TForm2(QSqlDatabase database, const ChaveMatricula& chave, QWidget* janela);
    ~TForm2() override;

    // Runs after the write's commit.
    std::function<void(const ConceitoGravado&)> AoGravar;
    // Runs when Cancelar closes the dialog after another desk's change
    // refused OK: the window's list, read before that change, is read again.
    std::function<void()> AoCancelarAposRecusa;

    void ComboBox1Change();
    void ComboBox2Change();
    void Button1Click();
    void Button2Click();

private:
    void inicio();
    int tipo() const;
    void defineTipo(int tipo);
    QString conceito() const;
    // The text the grade list shows for a stored grade: its item, else the first.
    QString conceitoNaLista(const QString& gravado) const;
    // The box's five digit positions, a blank one read as 0, over 100.
    double frequencia() const;
    // False, after the closed-class message, when the offering was closed meanwhile.
    bool grava(int tipo, const QString& conceito, double frequencia);

    std::unique_ptr<Ui::TForm2> ui;
    QSqlDatabase m_db;
    // The enrolment's row as the dialog read it; OK writes over it only while
    // it is stored so still.
    db::QueryDataSet m_lida;
    ChaveMatricula m_chave;
    // The row's type while the list offers it not (6, enrolled).
    int m_tipoGuardado = 0;
    // Whether a change of relation cleared the grade since the read: until
    // then a grade the list cannot show stays as stored while the list is
    // left as it showed it.
    bool m_conceitoLimpo = false;
    // OK refused for another desk's change since the read.
    bool m_recusado = false;
};

// "Apropriação de Conceito": a program's class in a period, its students,
// and the grade dialog per student; the toolbar stays off.
class TFormApropriaConceito : public frame::TFormAncestral
{
    Q_OBJECT

public:
    explicit TFormApropriaConceito(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormApropriaConceito() override;

    void AlteraEstadoForm(EstadoForm estado) override;

private:
    std::unique_ptr<Ui::TFormApropriaConceito> ui;

public:
    db::QueryDataSet QueryAluno;
    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaPrograma;
    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaPeriodo;
    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaTurma;

    void ComboEdit1ButtonClick();
    void ComboPeriodoButtonClick();
    void ComboAtividadeButtonClick();
    TForm2* DBGrid1DblClick();
    // The list read again on the same student after a write.
    void foi(const ConceitoGravado& gravado);

    // The student last opened, as the window remembers it.
    QString ConceitoAtual() const { return m_conceito; }

protected:
    void FormCreate() override;
    void FormActivate() override;
    bool FormCloseQuery() override;

private:
    void limpaTurma();
    // The list read again on the student it shows.
    void releLista();
    void relatorio(bool imprime);

    qlonglong m_orgao = 0;
    qlonglong m_periodo = 0;
    qlonglong m_atividade = 0;
    QString m_turma;
    qlonglong m_nrSeqTurma = 0;
    qlonglong m_pessoa = 0;
    QString m_conceito;
    QVariant m_frequencia;
    frame::PedidosRelatorio m_pedidos;
};

} // namespace ensino
