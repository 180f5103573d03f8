#pragma once

#include "frame/formancestral.h"
#include "platform/db/querydataset.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace localiza {
class TLocalizaBDDialog;
}
namespace ui {
class DataSource;
}
namespace Ui {
class TFormTurma;
}

namespace ensino {

class TAbaDocentes;
class TAbaHorarios;
class TAbaPalestrantes;
struct OferecimentoAba;
class TAbaPlanoEnsino;
class TAbaRecursos;
struct ChaveOferecimento;
struct ChaveTurma;

// "Turma": one class of an activity (TURMA) with its offerings per period
// (HISTORICOTURMA) and the pages of what hangs on an offering. The class
// selection tree opens it: SelecionaAtividade, SelecionaTurma, then
// optionally PosicionaOferecimento and New. The toolbar's rights are those
// of pg0081 on every page; each page is shown by the entry right of its own
// code.
class TFormTurma : public frame::TFormAncestral
{
    Q_OBJECT

public:
    explicit TFormTurma(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormTurma() override;

    enum Aba {
        AbaTurma,
        AbaOferecimento,
        AbaHorario,
        AbaDocente,
        AbaRecurso,
        AbaPlano,
        AbaPalestrante
    };

    // The page SelecionaTurma shows: the class or its offerings.
    int AbaAbertura = AbaTurma;
    // The selection tree, as the window reaches it: Search shows it, and
    // closing this window closes it.
    std::function<void()> MostraArvore;
    std::function<void()> FechaArvore;

    void SelecionaAtividade(qlonglong codAtividade);
    void SelecionaTurma(const QString& codTurma);
    // Moves to the offering of the period (its code), else to the newest.
    void PosicionaOferecimento(qlonglong periodo);

    void Inclusao() override;
    void Alteracao() override;
    void Salvamento() override;
    void Exclusao() override;
    void Localiza() override;
    void AlteraEstadoForm(EstadoForm estado) override;

    QTabWidget* PageControlTurma() const;

private:
    std::unique_ptr<Ui::TFormTurma> ui;

public:
    db::QueryDataSet QueryTurma;
    db::QueryDataSet QueryOferecimento;

protected:
    bool PassouConsistenciaAntesSalvamento(QWidget*& controle, QString& mensagem) override;
    bool PassouConsistenciaAntesExclusao(QString& mensagem, bool& pergunta) override;
    void FormClose() override;
    void FormActivate() override;

private:
    void montaTurma();
    void montaOferecimento();
    void montaAbasDoOferecimento();
    // The selected offering as the pages that hang on it read it.
    OferecimentoAba oferecimentoAba();
    int abaAtual() const;
    bool oferecimentoFechado();
    // A row of the table hangs on the current class.
    bool existeNaTurma(const QString& tabela);
    bool consisteTurma(QWidget*& controle, QString& mensagem);
    bool consisteOferecimento(QWidget*& controle, QString& mensagem);
    bool podeExcluirOferecimento(QString& mensagem);
    void novaTurma();
    void novoOferecimento();
    void escolhePeriodoCriacao();
    void escolhePeriodoOferecimento();
    void mudaSemanas(int passo);
    void mostraPeriodoCriacao();
    void guardaPeriodoReferencia();
    void excluiMatriculasCanceladas(db::DataSet& oferecimento);
    void TestaVagasOcupadas();
    void ControleCreditos();
    // The offering tab's figures of the offering the list has chosen, the
    // same however it was chosen: the tab shown, a click or a key in the
    // list, the selection tree's offering.
    void mostraOferecimento();
    void reabreTurma(const QString& codTurma);
    std::optional<ChaveTurma> turmaAtual();
    std::optional<ChaveOferecimento> oferecimentoAtual();

    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaPeriodoLetivo;
    TAbaPlanoEnsino* m_abaPlano = nullptr;
    TAbaRecursos* m_abaRecursos = nullptr;
    ui::DataSource* m_fonteTurma = nullptr;
    ui::DataSource* m_fonteOferecimento = nullptr;
    TAbaHorarios* m_abaHorarios = nullptr;
    TAbaDocentes* m_abaDocentes = nullptr;
    TAbaPalestrantes* m_abaPalestrantes = nullptr;
    qlonglong m_atividade = 0;
    QString m_turma;
    // The letter of the newest offering's period, or of the creation period.
    QString m_siglaReferencia;
    // The person said yes to deleting the enrolments of a cancelled offering.
    bool m_excluiMatriculas = false;
};

} // namespace ensino
