#include "ensino/janelas.h"

#include "ensino/aberturaturma.h"
#include "ensino/feventoacademico.h"
#include "ensino/formapropriaconceito.h"
#include "ensino/formfechaturma.h"
#include "ensino/formimpcompmat.h"
#include "ensino/formlistasfrequencia.h"
#include "ensino/formmatricula.h"
#include "ensino/formmatriculaporturma.h"
#include "ensino/formnovamatriculatese.h"
#include "ensino/formoferecimentoturmas.h"
#include "ensino/formselecionarelatividadesensino.h"
#include "ensino/formselecionarelatividadesoferecidas.h"
#include "ensino/formselecionarelconcatividade.h"
#include "ensino/formturma.h"
#include "ensino/formunidepdistur.h"
#include "ensino/pesquisaatividade.h"
#include "frame/formprincipal.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace ensino {

namespace {

// The class window, created if needed, on the tree's class; its search
// shows the tree again and closing it closes the tree.
TFormTurma* janelaTurma(frame::TFormPrincipal& principal, qlonglong atividade, const QString& turma,
                        int aba)
{
    TFormTurma* janela = nullptr;
    // An open class window is brought forward and shows the class asked for.
    if (principal.CriaJanela(janela))
        for (QMdiSubWindow* sub : principal.mdiArea()->subWindowList())
            if (auto* aberta = qobject_cast<TFormTurma*>(sub->widget()))
                janela = aberta;
    if (!janela)
        return nullptr;
    janela->MostraArvore = [&principal] {
        if (TFormUniDepDisTur* arvore = TFormUniDepDisTur::Aberta(principal.mdiArea()))
            arvore->Mostra();
        else
            principal.AbreJanela<TFormUniDepDisTur>()();
    };
    janela->FechaArvore = [&principal] {
        if (TFormUniDepDisTur* arvore = TFormUniDepDisTur::Aberta(principal.mdiArea()))
            arvore->Fecha();
    };
    janela->AbaAbertura = aba;
    janela->SelecionaAtividade(atividade);
    janela->SelecionaTurma(turma);
    return janela;
}

// An enrolment window of the kind, a new one each time: the office may
// enrol several students side by side.
template <class T> std::function<void()> novaMatricula(frame::TFormPrincipal& principal)
{
    return [&principal] {
        auto* janela = new T(principal.contexto());
        janela->SetEscopoTotal(principal.usuario.EscopoTotal);
        principal.MostraNovaJanela(janela);
    };
}

} // namespace

void RegistraJanelas(frame::TFormPrincipal& principal)
{
    // Every activity, those still active, those ended.
    const std::pair<const char*, QString> acoes[] = {
        {"ActionAtividadeEnsino", QString()},
        {"ActionAtivEnsinoAtivas", QStringLiteral(" AND AE.PeriodoLetivoFim IS NULL")},
        {"ActionAtivEnsinoNaoAtivas", QStringLiteral(" AND AE.PeriodoLetivoFim IS NOT NULL")}};
    for (const auto& [acao, condicao] : acoes)
        principal.LigaAcao(QLatin1String(acao),
                           [&principal, condicao] { AcaoAtividadeEnsino(principal, condicao); });
    // Enrolment by class, the receipts and thesis enrolment: a new window each
    // time.
    principal.LigaAcao(QStringLiteral("ActionMatricPorTurma"), [&principal] {
        principal.MostraNovaJanela(new TFormMatriculaPorTurma(principal.contexto()));
    });
    principal.LigaAcao(QStringLiteral("ActionImpCompMat"), [&principal] {
        principal.MostraNovaJanela(new TFormImpCompMat(principal.contexto()));
    });
    principal.LigaAcao(QStringLiteral("ActionMatriculaTeseDiss"), [&principal] {
        principal.MostraNovaJanela(new TFormNovaMatriculaTese(principal.contexto()));
    });
    // Class offerings: a new window each time.
    principal.LigaAcao(QStringLiteral("ActionCopiaOferecTurma"), [&principal] {
        principal.MostraNovaJanela(new TFormOferecimentoTurmas2(principal.contexto()));
    });
    // The class selection tree, the way into the classes.
    principal.LigaAcao(QStringLiteral("ActionTurma"), principal.AbreJanela<TFormUniDepDisTur>());
    principal.LigaAcao(QStringLiteral("ActionMatriculaAlunoTurma"),
                       novaMatricula<TFormMatriculaAtivdadeEnsino>(principal));
    principal.LigaAcao(QStringLiteral("ActionMatriculaAlunoEspecial"),
                       novaMatricula<TFormMatriculaAtivdadeEnsinoEspecial>(principal));
    principal.LigaAcao(QStringLiteral("ActionMatriculaCurso2"),
                       novaMatricula<TFormMatriculaAlunoOutroPrograma>(principal));
    // Grades: one appropriation window, one report selection window.
    principal.LigaAcao(QStringLiteral("ActionApropriaConceito"),
                       principal.AbreJanela<TFormApropriaConceito>());
    principal.LigaAcao(QStringLiteral("ActionRelConceitosAtividade"),
                       principal.AbreJanela<TFormSelecionaRelConcAtividade>());
    // The academic calendar: one window.
    principal.LigaAcao(QStringLiteral("ActionEventoAcademico"),
                       principal.AbreJanela<TFEventoAcademico>());
    // The offered-activities and catalogue reports.
    principal.LigaAcao(QStringLiteral("ActionAtividadesOferecidas"),
                       principal.AbreJanela<TFormSelecionaRelAtividadesOferecidas>());
    principal.LigaAcao(QStringLiteral("ActionRelAtividadeEnsino"),
                       principal.AbreJanela<TFormSelecionaRelAtividadesEnsino>());
    RegistraAberturaTurma(
        {.Oferecimento =
             [&principal](qlonglong atividade, const QString& turma, qlonglong oferecimento) {
                 if (TFormTurma* j =
                         janelaTurma(principal, atividade, turma, TFormTurma::AbaOferecimento);
                     j && oferecimento != 0)
                     j->PosicionaOferecimento(oferecimento);
             },
         .NovaTurma =
             [&principal](qlonglong atividade, const QString& turma) {
                 if (TFormTurma* j = janelaTurma(principal, atividade, turma, TFormTurma::AbaTurma))
                     j->Inclusao();
             },
         .NovoOferecimento =
             [&principal](qlonglong atividade, const QString& turma) {
                 if (TFormTurma* j =
                         janelaTurma(principal, atividade, turma, TFormTurma::AbaOferecimento))
                     j->Inclusao();
             }});
    principal.LigaAcao(QStringLiteral("ActionRelListaFrequencia"),
                       principal.AbreJanela<TFormListasFrequencia>());
    // Each run opens a closing window of its own.
    principal.LigaAcao(QStringLiteral("ActionFechaTurma"), [&principal] {
        principal.MostraNovaJanela(new TFormFechaTurma(principal.contexto()));
    });
}

} // namespace ensino
