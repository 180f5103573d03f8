#pragma once

#include "alunos/abavinculoaluno.h"
#include "alunos/efeitosregistro.h"
#include "frame/formancestral.h"
#include "platform/db/querydataset.h"

#include <QDate>
#include <memory>

namespace ui {
class DataSource;
}
namespace Ui {
class TAbaSituacao;
}

namespace alunos {

// The academic registrations of the current course link ("Situação
// Acadêmica"): the list, the pickers, which fields each kind uses and the
// rules a registration must pass before it is saved. The student window
// declares the page as a record part over QueryRegistrosAcademicos and runs
// the save; the row's numbering and its checks happen in the post.
class TAbaSituacao : public TAbaVinculoAluno
{
    Q_OBJECT

public:
    TAbaSituacao(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TAbaSituacao() override;

    void MostraVinculo(const VinculoAluno& vinculo, frame::EstadoForm estado,
                       const frame::Direitos& direitos) override;
    // The link's registrations, by start date.
    void Abre();

    frame::ParteRegistro Parte(QWidget* pagina);

    // The ingress date of the current link, for the date rules.
    QDate DataIngresso;

    void HabilitaCamposRegistro();
    // False, after its message, when the link already has the chosen kind
    // and the kind may occur once per link.
    bool VerificaUnicidade();
    bool VerificaAlunoAtivo();
    bool VerificaAlunoAfastado();
    // The rules before a save; the first failure shows its message.
    bool ConsisteRegistro();
    // Before the save's transaction: the rules, the registration this one
    // answers, and the questions of what the save changes besides the row;
    // false after a refusal or a No.
    bool PreparaSalvamento();
    // Why the current registration may not be deleted; empty when it may.
    QString RecusaExclusao();
    // After the delete was confirmed, before its transaction: the questions
    // of what it undoes; false after a refusal or a No.
    bool PreparaExclusao();

private:
    std::unique_ptr<Ui::TAbaSituacao> ui;

public:
    db::QueryDataSet QueryRegistrosAcademicos;

private:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void ligaControles();
    // The student, course, level and ingress date of the current link.
    void MostraCabecalho();
    // A saved registration whose start date was moved.
    bool inicioMudou();
    int codRegistro();
    QDate inicio();
    QDate fim();
    // The situation of the link at the start date: whether the latest
    // registration of the given situations covers it.
    bool situacaoNaData(const QString& situacoes, bool excluiAtual);
    // The first registration of the person (or of the current link only)
    // of one of the kinds, in start-date order; an invalid date when none.
    QDate primeiroRegistro(const QString& codigos, bool soVinculo, const QString& coluna);
    void BeforePost(db::DataSet& q);
    // Writes one cached registration; the effects of a saved registration
    // hang here.
    db::UpdateAction AtualizaRegistro(db::DataSet& q, db::UpdateKind tipo);
    // The start date the person gave (typed or picked) more than a month
    // ahead is said and cleared; a stored one stays. True when cleared.
    bool SaiDataInicio();

    void EscolheRegistro();
    void EscolhePeriodo();
    void EscolheOrgao();
    void EscolheCursoDestino();
    void EscolheOrientador();

    RegistroAcademico registroAtual();

    frame::Contexto m_contexto;
    EfeitosRegistro m_efeitos;
    // The registration being deleted, read before its row leaves the list.
    RegistroAcademico m_aExcluir;
    ui::DataSource* m_fonte = nullptr;
};

} // namespace alunos
