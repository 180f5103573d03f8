// The windows of the manual, opened on the demonstration data, each in the
// state the manual describes. The demonstration databases are created in a
// private temporary folder with a password of the program's own; nothing of
// the user's data is read.
#include "app/docs/fotos.h"

#include "alunos/abaingresso.h"
#include "alunos/formafastamentodesligamento.h"
#include "alunos/formalunodisciplina.h"
#include "alunos/formalunooutroprograma.h"
#include "alunos/formbanca.h"
#include "alunos/formcadastroproficiencia.h"
#include "alunos/formhistoricoaluno.h"
#include "alunos/formingressoregular.h"
#include "alunos/formpessoa.h"
#include "alunos/frameatividades.h"
#include "app/commands.h"
#include "app/startup.h"
#include "bolsas/formcadastrobolsas.h"
#include "bolsas/formincluipesquisadorexterno.h"
#include "bolsas/formlinhapesquisa.h"
#include "bolsas/formlocaliza.h"
#include "bolsas/formprogramabolsa.h"
#include "bolsas/formprojeto.h"
#include "bolsas/formprojpesq.h"
#include "components/diplomalegal/compdiplomalegal.h"
#include "components/extracao/codificacao.h"
#include "components/extracao/extracaobd.h"
#include "components/extracao/formextracaobd.h"
#include "components/localiza/localizabd.h"
#include "credenciamento/formconfirmacaosolcredenciamento.h"
#include "credenciamento/formconfirmasolcred.h"
#include "credenciamento/formhistoricodiligencia.h"
#include "credenciamento/formparecersolicitacaodocente.h"
#include "credenciamento/formpessoadocente.h"
#include "credenciamento/formrespostadiligencia.h"
#include "credenciamento/formsolcredenciamentodocente.h"
#include "credenciamento/frameanexocredenciamento.h"
#include "credenciamento/qrcredenciamentodocente.h"
#include "credenciamento/relparecer.h"
#include "cursos/abagruposcurso.h"
#include "cursos/aberturapesquisa.h"
#include "cursos/formcompprograma.h"
#include "cursos/formcopiacurriculo.h"
#include "cursos/formcursolato.h"
#include "cursos/formcursopg.h"
#include "cursos/formprogramapg.h"
#include "cursos/formselecaocurso.h"
#include "cursos/janelas.h"
#include "ensino/formapropriaconceito.h"
#include "ensino/formatividadeensino.h"
#include "ensino/formdadosturma.h"
#include "ensino/formfechaturma.h"
#include "ensino/formhistoricoatividade.h"
#include "ensino/formimpcompmat.h"
#include "ensino/formlistasfrequencia.h"
#include "ensino/formmatricula.h"
#include "ensino/formmatriculaporturma.h"
#include "ensino/formnovamatriculatese.h"
#include "ensino/formoferecimentoturmas.h"
#include "ensino/formturma.h"
#include "ensino/formunidepdistur.h"
#include "ensino/frameatividade.h"
#include "ensino/qrcomprovantematricula.h"
#include "ensino/relturma.h"
#include "frame/atividadeensinosumula.h"
#include "frame/biblioteca.h"
#include "frame/dadoslocaliza.h"
#include "frame/direitos.h"
#include "frame/formpreview.h"
#include "frame/formprincipal.h"
#include "frame/sessao.h"
#include "pessoas/formcolaborador.h"
#include "pessoas/formexaminadorexterno.h"
#include "pessoas/forminclusaopessoa.h"
#include "pessoas/forminstituicao.h"
#include "pessoas/janelas.h"
#include "platform/db/clock.h"
#include "platform/db/connection.h"
#include "platform/db/querydataset.h"
#include "platform/db/sql.h"
#include "platform/report/exports.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/widgets.h"
#include "platform/util/seam.h"
#include "platform/util/utf8.h"
#include "relatorios/docentes/formestatorientacao.h"
#include "relatorios/docentes/formorientacoes.h"
#include "relatorios/docentes/formrelprofessor.h"
#include "relatorios/docentes/formreltempomedioorientador.h"
#include "relatorios/docentes/formselrelcolaborador.h"
#include "relatorios/docentes/formvagasdocente.h"
#include "relatorios/docentes/visualizaestat.h"
#include "schema/demodata.h"
#include "schema/schema.h"
#include "tests/support/bibliotecafake.h"
#include "tests/support/fixedclock.h"
#include "tests/support/seamfakes.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QToolButton>
#include <QTreeWidget>
#include <cstdio>

namespace docs {

namespace {

// Every picture the manual shows; the program fails when one is missing.
const char* const kFotos[] = {
    "login.png",
    "principal.png",
    "FormTipoAlunoTarvolo.png",
    "FormPessoaColaborador.png",
    "FormTipoEvento.png",
    "FormUsuarios.png",
    "FormEscopoUsuario.png",
    "FormPeriodo.png",
    "FormRequisitoNivelCursoPG.png",
    "FormCursoLato.png",
    "FormCursoPG.png",
    "FormCursoPGGrupos.png",
    "FormProgramaPG.png",
    "FormCompPrograma.png",
    "FormCopiaCurriculo.png",
    "RelDireitosUsuario.png",
    "preview.png",
    "ExtracaoBD.png",
    "FCompDiplomaLegal.png",
    "FormSelecaoCurso.png",
    "escolhagrupo.png",
    "FormVinculoQorva.png",
    "FormInclusaoPessoa.png",
    "FormExaminadorExterno.png",
    "FormInstituicao.png",
    "FormPessoa.png",
    "FormHistoricoAtividade.png",
    "FormPessoaAtividades.png",
    "FormPessoaTese.png",
    "FormPessoaEstagioDocencia.png",
    "AtividadeEnsinoSumula.png",
    "FormPessoaSituacao.png",
    "FormPessoaOrientacao.png",
    "FormPessoaCurriculo.png",
    "FormAtividadeEnsino.png",
    "FormAtividadeEnsinoPreRequisito.png",
    "FormBanca.png",
    "FormCadastroProficiencia.png",
    "FormPessoaHistorico.png",
    "FormHistoricoAluno.png",
    "FormAlunoDisciplina.png",
    "FormAlunoPosDoutorado.png",
    "FormAlunoSanduiche.png",
    "FormAfastamentoDesligamentoAlunoSS.png",
    "FormIngressoRegular.png",
    "FormAlunoOutroPrograma.png",
    "FormTurma.png",
    "FormTurmaHorarios.png",
    "FormTurmaAtividadeProfessor.png",
    "FormDadosTurma.png",
    "FormUniDepDisTur.png",
    "FormTurmaPlano.png",
    "RelTurma.png",
    "ComprovanteMatricula.png",
    "FormMatriculaAtivdadeEnsino.png",
    "FormMatriculaPorTurma.png",
    "FormImpCompMat.png",
    "TFLocalizaEventoAcademico.png",
    "TFEventoAcademico.png",
    "FormMatriculaTeseDissertacao.png",
    "FormNovaMatriculaTese.png",
    "FormBancaProjeto2.png",
    "TFormApropriaConceito.png",
    "TForm2.png",
    "FormFechaTurma.png",
    "FormListasFrequencia.png",
    "TFormSelecionaRelAtividadesOferecidas.png",
    "TFormSelecionaRelAtividadesEnsino.png",
    "TFormOferecimentoTurmas2.png",
    "TFormGrupoNivelCredenciado.png",
    "TFormMembrosComissao.png",
    "TFormSolCredenciamentoDocente.png",
    "TFormConfirmacaoSolCredenciamento.png",
    // The Chamber's opinion and the programs' answers.
    "TFormParecerSolicitacaoDocente.png",
    "TFormParecerSolicitacaoDocenteDiligencia.png",
    "TFormConfirmaSolCred.png",
    "TFormHistoricoDiligencia.png",
    "TFormRespostaDiligencia.png",
    // Renewing and ending a credentialing.
    "TFormRecredenciamentoDocente.png",
    "TFormDescredenciamento.png",
    // The office's requests: alteration, editor, correction, searches, lists.
    "TFormAlteraCredencAprovado.png",
    "TFormCredenciamentoDocente.png",
    "TFormCorrecaoSolicitacao.png",
    "TFormLocalizaSolicitacao.png",
    "TFormConsultaSolicitacao.png",
    "TFormImprimeDiligencia.png",
    "TFormLocaliza.png",
    "TFormIncluiPesquisadorExterno.png",
    "FormProjPesq.png",
    "FormProjPesqEquipe.png",
    "TFormPessoaDocente.png",
    // The scholarship reports.
    "TFormRelatorioBolsista.png",
    "TFormRelBolsa.png",
    "TQRBolsa.png",
    "TFormRelConferenciaValores.png",
    // The thesis, internship, special needs and curricular structure reports.
    "TFormRelTeseDissertacao.png",
    "TFormEstagioDocencia.png",
    "TFormNecessidades.png",
    "TFormRelAlunosPorCurriculo.png",
    // The enrolment reports of students.
    "TFormAlunosMatriculados.png",
    "TFormRelIndiceAprov.png",
    "TFormRelAlunoAvulso.png",
    "TFormRelCotutela.png",
    "TFormRelAlunoGrupoIngresso.png",
    // The proficiency, cross-program and sandwich report windows.
    "TFormRelAlunosAptosProficiencia.png",
    "TFormRelAlunoEmOutroPrograma.png",
    "TFormRelAlunoSanduiche.png",
    // The scholarship programs' windows.
    "TFormBolsasProgramaFomento.png",
    "TFormBolsasProgramaBolsa.png",
    "TFormBolsasProgramaBolsaValor.png",
    "TFormBolsasLocalizaBolsas.png",
    "TFormBolsasCadastroBolsas.png",
    "TFormBolsasLocalizaCadastrados.png",
    "TFormBolsasCadastroBolsista.png",
    "TFormBolsasCadastroBolsistaVinculos.png",
    // The research project card.
    "TFormProjeto.png",
    "TFormProjetoAvaliacoes.png",
    // The research line window.
    "TFormLinhaPesquisa.png",
    // The stricto-sensu student reports.
    "TFormSeleciona2NaoAtivo.png",
    "TFormSeleciona2FichaCadastral.png",
    "TRelSCFichaCadastral.png",
    "TQRFichaCartao.png",
    // The advising statistics, a statistic's chart and the report of both.
    "TFormEstatOrientacao.png",
    "TFormEstatOrientacaoEstatisticas.png",
    "TFormVisualizaEstat.png",
    "TQREstatistica.png",
    // The credentialed-faculty windows.
    "TFormSelRelDocente.png",
    "TFormDuploCredenciamento.png",
    "TFormRelBancaProfessores.png",
    // The advising reports with an advisor chosen; time to degree by advisor.
    "TFormOrientacoes.png",
    "TFormRelTempoMedioOrientador.png",
    // The faculty vacancy windows and a vacancy preview; the professors and
    // the invited collaborators windows.
    "TFormVagasDocentePorProfessor.png",
    "TQRVagasDocentePorProfessor.png",
    "TFormVagasDocentePorOrgao.png",
    "TFormRelProfessor.png",
    "TFormSelRelColaboradorConvidado.png",
    // The yearly graduate summary: the lists' options, then the counts'.
    "TFormRelatorioGeral.png",
    "TFormRelatorioGeralTotais.png",
    "TFormExtracaodeArquivos.png",
    "TFormExtracaoCatraca.png",
    // The foreign-student and the ingress and leave reports.
    "TFormSelRelEstrangeiroSS.png",
    "TFormSelRelEstrangeiroLS.png",
    "TFormSelRelAlunoIngressoAfastamento.png",
    "TQRAlunoAtivoInativoCompleto.png",
    // The curricular structure window with its choices and the program sheet's.
    "TFormRelatorioCurriculo.png",
    "TFormSelecionaRelPrograma.png",
    "TRelHistoricoAluno.png",
    "TRelHistoricoAluno2.png",
    // The attestations: the enrolment letter's choices, the non-degree students' window.
    "TFormAtestados.png",
    "TFormAtestadoAlunoAvulso.png",
    // The batch transcripts, the one without a course and the final transcript.
    "TFormHistoricos.png",
    "TFormHistoricosAlunos.png",
    "TFormHistoricoAlunoAvulso.png",
    "TRelHistoricoEscolarFinal.png",
    // The lato-sensu student lists on each panel, the students of a class,
    // the lato-sensu courses and the classes without a grade.
    "TFormSelRelLatoSensu.png",
    "TFormSelRelLatoSensuFicha.png",
    "TFormSitAlunoTurma.png",
    "TFormRelCursoLato.png",
    "TFormRelDisciplinaAlunoSemConceito.png",
    // The degree requirement window and a complete report; time to degree.
    "TFormSelecionaRelRequisitoTitulacao.png",
    "TRelRequisitoTitulacaoComp.png",
    "TFormRelTempoMedio.png",
    "TQRTempoMedio.png",
};

// Two rounds of pending events with 50 ms of running event loop between them: the wait lets short
// timers fire, and the second round handles what they posted. Clicks and pictures that depend on a
// finished layout come after it.
void settle()
{
    assenta();
    QTest::qWait(50);
    assenta();
}

// Gives the window the size asked for (its frame around it) and lets it
// lay out; answers its sub-window, which the picture shows.
QWidget* dimensiona(QWidget& janela, const QSize& tamanho)
{
    // The sub-window grows by the difference between the wanted and the present content, which
    // leaves its frame and title bar as they are. With a content of 700 by 500 in a sub-window of
    // 710 by 530, asking for 860 by 600 gives a sub-window of 870 by 630.
    QWidget* sub = janela.parentWidget();
    sub->resize(sub->size() + tamanho - janela.size());
    settle();
    return sub;
}

// The window's content at the size asked for, without its frame and title
// bar, as a maximized window shows it.
void salvaConteudo(Fotografo& fotos, QWidget& janela, const QSize& tamanho, const char* nome)
{
    // The sub-window is grabbed but cut to the content's rectangle. geometry() is in the parent's
    // coordinates, which are the ones the grab uses, and it is read after the resize because the
    // layout changes it.
    QWidget* sub = dimensiona(janela, tamanho);
    fotos.salva(*sub, nome, janela.geometry());
}

using util::u8;

// Finds a control by its object name through ui::requireChild. The names are those of the windows'
// layouts, so a control renamed there has to be renamed in the steps here as well.
template <class T = QWidget> T* filho(const QObject& pai, const char* nome)
{
    return ui::requireChild<T>(pai, QLatin1String(nome));
}

// In a search dialog: a click on the row whose field holds the value (the
// first row without one; a list of values for fields separated by ";"),
// then OK.
void escolheNaPesquisa(QDialog& pesquisa, const QString& campo, const QVariant& valor)
{
    // The grid's own data set is moved, so the record located and the row clicked below are the
    // same one.
    auto* grade = filho<ui::DBGrid>(pesquisa, "Grid");
    db::DataSet& linhas = *grade->dataSource()->dataSet();
    // A list goes to the locate for several fields, as "CodPessoa;CodOrgao" with the values 7641
    // and 200. An invalid value skips the locate and leaves the data set on the record where the
    // search opened.
    if (valor.typeId() == QMetaType::QVariantList)
        linhas.locate(campo, valor.toList());
    else if (valor.isValid())
        linhas.locate(campo, valor);
    pesquisa.resize(400, 600);
    settle();
    // recNo counts from 1 and the model's rows from 0, so the third record is clicked at row 2.
    // The rectangle is in viewport coordinates and depends on the layout, which is why the dialog
    // is resized and settled first.
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                      grade->visualRect(grade->model()->index(linhas.recNo() - 1, 0)).center());
    QTest::mouseClick(filho<QPushButton>(pesquisa, "btOk"), Qt::LeftButton);
}

// The same as a search's script.
std::function<void(QDialog&)> escolhe(const char* campo, const QVariant& valor)
{
    // The field name is captured as a pointer and read when the dialog opens, later than this
    // call, so it has to be a string literal or something else that lives as long as the script.
    return [campo, valor](QDialog& pesquisa) {
        escolheNaPesquisa(pesquisa, QString::fromLatin1(campo), valor);
    };
}

} // namespace

// Settles the window, grabs it and writes the picture to the folder. A name that was written goes
// to m_feitas, which completo compares with kFotos; a failed write is reported and the run goes on
// with the next picture.
void Fotografo::salva(QWidget& w, const char* nome, const QRect& parte)
{
    settle();
    if (w.grab(parte).save(m_pasta.filePath(QLatin1String(nome))))
        m_feitas.append(QLatin1String(nome));
    else
        falha(QStringLiteral("não foi possível gravar %1").arg(QLatin1String(nome)));
    // The hook is called whether or not the file was written, while the widget is still in the
    // state pictured.
    if (aoFotografar)
        aoFotografar(w, QLatin1String(nome));
}

// Takes a finished image instead of a widget, as the PDF pages are, so aoFotografar has nothing to
// look at and is not called. A null image, which fromData gives for data it cannot read, counts as
// a failure.
void Fotografo::salva(const QImage& imagem, const char* nome)
{
    if (!imagem.isNull() && imagem.save(m_pasta.filePath(QLatin1String(nome))))
        m_feitas.append(QLatin1String(nome));
    else
        falha(QStringLiteral("não foi possível gravar %1").arg(QLatin1String(nome)));
}

// Failures do not stop the run. The flag stays set, so completo answers false at the end even when
// the later pictures succeed, and a single run shows several problems at once.
void Fotografo::falha(const QString& texto)
{
    std::fprintf(stderr, "trelmo-docs: %s\n", qPrintable(texto));
    m_falhas = true;
}

// Reports each name of kFotos that was not saved, then answers for the whole run, earlier failures
// included. Since the list is what is walked, a new picture is guarded only once its name is in
// kFotos.
bool Fotografo::completo()
{
    for (const char* nome : kFotos)
        if (!m_feitas.contains(QLatin1String(nome)))
            falha(QStringLiteral("faltou %1").arg(QLatin1String(nome)));
    return !m_falhas;
}

void assenta()
{
    // Handling one event may post others, as closing a window posts its deletion and that may post
    // more, so the queue is emptied ten times instead of once.
    for (int i = 0; i < 10; ++i) {
        // Deferred deletions are sent by name because processEvents does not deliver them on its
        // own; without this line, closed windows waiting on deleteLater would linger as children
        // of the main window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

QString senhaDeUmaVez()
{
    // Setting the top bit makes the number at least 2 to the 63rd, so its hexadecimal form has
    // sixteen digits and the cut gives ten. Without it, a small number would give a shorter
    // password. The first digit is thus between 8 and f.
    return QString::number(QRandomGenerator::system()->generate64() | (quint64(1) << 63), 16)
        .left(10);
}

namespace {

// The program as started by a person, and the seams that stand for that person.
class Sessao
{
public:
    // Prepares the surroundings without starting the program: criaBancos and agendaLogin come
    // next, then inicia. The seams are members, so they are in place before this body runs.
    Sessao(QString senha, Fotografo& fotos) : m_senha(std::move(senha)), m_fotos(fotos)
    {
        // Both folders are pointed into the temporary one before the settings are loaded; in the
        // other order the settings would come from the user's own configuration folder.
        qputenv("XDG_DATA_HOME", m_home.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral("config")).toUtf8());
        m_settings = app::loadStartSettings();
    }

    ~Sessao()
    {
        // The program and its connections end while the temporary folder still exists, because
        // members are destroyed after this body.
        encerra();
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_CONFIG_HOME");
    }

    // Runs the same function as trelmo --create-demo. Its progress goes to the standard output,
    // while its errors are collected in a string so that they pass through falha and mark the run
    // as failed.
    bool criaBancos()
    {
        QString erros;
        QTextStream out(stdout);
        QTextStream err(&erros);
        if (app::createDemo(m_settings.servidores, m_senha, out, err) == 0)
            return true;
        err.flush();
        m_fotos.falha(erros.trimmed());
        return false;
    }

    // The login answered with the person's code and the password; `antes`
    // sees the login filled in, before its OK.
    void agendaLogin(qlonglong codigo, const std::function<void(QDialog&)>& antes = {})
    {
        // The script is queued for a dialog that does not exist yet, so this is called before
        // inicia. The code and the callback are captured by value because they are used after this
        // function has returned.
        m_dialogos->addScript([this, codigo, antes](QDialog& login) {
            filho<QLineEdit>(login, "EditId")->setText(QString::number(codigo));
            filho<QLineEdit>(login, "EditSenha")->setText(m_senha);
            if (antes)
                antes(login);
            // The click on OK comes after the callback, since it closes the login that the
            // callback may want to picture.
            QTest::mouseClick(filho<QPushButton>(login, "BitBtnOk"), Qt::LeftButton);
        });
    }

    bool inicia()
    {
        // A new program is built at each login, so a previous one has to be ended with encerra
        // first.
        m_program = std::make_unique<app::Program>();
        // The login runs inside start and is answered by the queued script. An outcome other than
        // Run is reported together with the messages the program tried to show, which usually tell
        // the reason.
        if (app::start(*m_program, m_settings) == app::Outcome::Run)
            return true;
        m_fotos.falha(QStringLiteral("o login não terminou: ") + mensagens());
        return false;
    }

    // Called between the two logins of fotografa and again by the destructor, so it also has to
    // work when no program is running; the test on m_program covers that.
    void encerra()
    {
        if (m_program) {
            // The windows close and settle before the program is destroyed, so that their data
            // sets and deferred deletions do not meet a main window already gone.
            m_program->principal->mdiArea()->closeAllSubWindows();
            settle();
        }
        m_program.reset();
        // The connections are closed last, after the windows and the program that use them are
        // destroyed.
        db::closeConnection(QLatin1String(frame::kConexaoPrincipal));
        db::closeConnection(QLatin1String(frame::kConexaoAdmini));
    }

    frame::TFormPrincipal& principal() { return *m_program->principal; }
    ui::ScriptedDialogRunner& dialogos() { return *m_dialogos; }
    QString mensagens() const { return m_mensagens->texts().join(QLatin1Char('|')); }
    // The false argument makes this hand back the connection as it stands, without trying to open
    // it; it is valid from the login until encerra.
    static QSqlDatabase conexao()
    {
        return QSqlDatabase::database(QLatin1String(frame::kConexaoPrincipal), false);
    }

    // The window a main-window action opened.
    QWidget* aciona(const char* acao)
    {
        // Triggering the action may run dialogs and returns when they have been answered, so their
        // scripts have to be queued before aciona is called.
        const auto abre = [this, acao] {
            principal().acao(QLatin1String(acao))->trigger();
            settle();
        };
        // With aoAbrir set, the hook receives the opening as a function and decides when to run
        // it. It has to run it, or the lookup below would find no new window.
        if (m_fotos.aoAbrir)
            m_fotos.aoAbrir(principal(), abre);
        else
            abre();
        // A picker run before the window leaves none of them active.
        QMdiSubWindow* sub = principal().mdiArea()->activeSubWindow();
        // subWindowList is in order of creation, so the last one is the newest.
        if (!sub && !principal().mdiArea()->subWindowList().isEmpty())
            sub = principal().mdiArea()->subWindowList().last();
        // The messages recorded so far go into the report, because a window that is refused says
        // why in a message box that nobody sees here. Callers get null and skip their pictures.
        if (!sub)
            m_fotos.falha(
                QStringLiteral("%1 não abriu janela: %2").arg(QLatin1String(acao), mensagens()));
        return sub ? sub->widget() : nullptr;
    }

    // A window whose preview is open refuses to close until the preview has
    // closed: it is closed again, or the next window would open maximized
    // as it is.
    void fechaJanelas()
    {
        // One pass closes the previews and the next the windows that waited for them. The limit of
        // three keeps a window that goes on refusing from holding the run forever.
        for (int vez = 0; vez < 3 && !principal().mdiArea()->subWindowList().isEmpty(); ++vez) {
            principal().mdiArea()->closeAllSubWindows();
            settle();
        }
    }

private:
    // Declared first and so destroyed last: the folder holds the databases and the settings, and
    // has to outlast the program and the seams below.
    QTemporaryDir m_home;
    QString m_senha;
    Fotografo& m_fotos;
    app::StartSettings m_settings;
    // The three seams replace message boxes, modal dialogs and the end of the program for the life
    // of the session, so that nothing waits for a person. mensagens reads what the first one
    // recorded.
    util::ScopedSeam<ui::MessageService, ui::RecordingMessageService> m_mensagens;
    util::ScopedSeam<ui::DialogRunner, ui::ScriptedDialogRunner> m_dialogos;
    util::ScopedSeam<ui::ProgramEnd, ui::RecordingProgramEnd> m_fim;
    // Declared after the seams, so that it is destroyed before them and its windows can still use
    // them while closing.
    std::unique_ptr<app::Program> m_program;
};

// Dates the pictures show come from this clock.
void acertaRelogio(const QDateTime& agora)
{
    // The fixed clock serves the whole process and stays until the next call, so the sections that
    // follow a call see its date too. In fotografa, janelasDeCursos leaves June 2025 and
    // relatorios then sets March 2026 for the rest of the run.
    db::Clock::setInstance(std::make_unique<testsupport::FixedClock>(agora));
}

// The first two pictures show the main window around its child, the others the child's sub-window
// alone. Each window is closed before the next action, so the one that aciona finds is the one
// just opened.
void janelasDeCadastro(Sessao& s, Fotografo& fotos)
{
    frame::TFormPrincipal& principal = s.principal();
    // The main window comes here maximized from the picture before; it has to be normal again for
    // the size asked for to apply.
    principal.showNormal();
    principal.resize(1024, 640);
    settle();
    if (s.aciona("ActionTipoAlunoTarvolo"))
        fotos.salva(principal, "FormTipoAlunoTarvolo.png");
    s.fechaJanelas();

    principal.resize(860, 620);
    if (s.aciona("ActionTipoEvento")) {
        // Resized within a main window made smaller for this picture, whose size is put back after
        // it.
        principal.mdiArea()->activeSubWindow()->resize(680, 480);
        fotos.salva(principal, "FormTipoEvento.png");
    }
    s.fechaJanelas();
    principal.resize(1024, 640);

    // Actions whose windows are pictured as they open, at their own size, with no step in between.
    const std::pair<const char*, const char*> sozinhas[] = {
        {"ActionUsuarios", "FormUsuarios.png"},
        {"ActionEscopoUsuarios", "FormEscopoUsuario.png"},
        {"ActionPeriodo", "FormPeriodo.png"},
        {"ActionReqNivelPos", "FormRequisitoNivelCursoPG.png"},
    };
    for (const auto& [acao, nome] : sozinhas) {
        // A null window has already been reported by aciona, so it is passed over here and the
        // rest of the table goes on.
        if (QWidget* janela = s.aciona(acao))
            fotos.salva(*janela->parentWidget(), nome);
        s.fechaJanelas();
    }
}

void janelasDeCursos(Sessao& s, Fotografo& fotos)
{
    frame::TFormPrincipal& principal = s.principal();

    // A specialisation course's class, chosen in the picker.
    s.dialogos().addScript([](QDialog& d) {
        // The next dialog is known to be the course picker, so the cast is unchecked. The script
        // writes the picker's result fields directly instead of clicking through its tree, and
        // done(1) closes it as accepted; it is queued before the action that opens the picker.
        auto& selecao = static_cast<cursos::TFormSelecaoCurso&>(d);
        selecao.CodCurso = 20;
        selecao.EdicaoCurso = 2;
        selecao.TurmaEdicaoCurso = QStringLiteral("U");
        selecao.Selecionou = 1;
        d.done(1);
    });
    if (QWidget* lato = s.aciona("ActionCursoEspecializacao")) {
        // This resizes the sub-window itself, frame included, whereas dimensiona measures the
        // content.
        lato->parentWidget()->resize(760, 520);
        fotos.salva(*lato->parentWidget(), "FormCursoLato.png");
    }
    s.fechaJanelas();

    // The first stricto sensu course, then its alternative groups.
    const qlonglong codigo =
        db::selectValue(Sessao::conexao(),
                        u8("SELECT MIN(C.CodCurso) FROM CURSOPG C JOIN NIVELCURSOPG N ON "
                           "(N.CodNivelCursoPG = C.CodNivelCursoPG) WHERE "
                           "N.AmbitoNivelCursoPG = 'S'"))
            .toLongLong();
    // The main window's size bounds the maximized child, so it is set before the child is created.
    principal.resize(1024, 700);
    cursos::TFormCursoPG* curso = nullptr;
    principal.CriaJanela(curso);
    // A window that was not created leaves the pointer null. Nothing is said here; completo names
    // the two missing pictures at the end.
    if (curso) {
        curso->CarregaCurso(codigo);
        // Maximized, the course window fills the area, and the picture is of its content, without
        // a frame.
        curso->parentWidget()->showMaximized();
        fotos.salva(*curso, "FormCursoPG.png");
        // The outer page is found by its object name and the inner one by position, where index 2
        // is the third page. The settle between the two lets the outer page build and lay out its
        // contents first.
        curso->PageControlCursoPG()->setCurrentWidget(filho(*curso, "pg0052"));
        settle();
        filho<QTabWidget>(*curso, "PageControl1")->setCurrentIndex(2);
        settle();
        // Looked for with findChild because the tab may be absent; the picture is then taken
        // without a group chosen.
        if (auto* grupos = curso->findChild<cursos::TAbaGrupoAlternativo*>())
            grupos->EscolheGrupo(1);
        fotos.salva(*curso, "FormCursoPGGrupos.png");
    }
    s.fechaJanelas();

    // The program's concentration areas with their lines opened.
    cursos::AbreProgramaPG(principal, 1, false);
    settle();
    // The opening function hands back no window, so the program window is recognised as the active
    // sub-window of the expected class.
    if (auto* programa = qobject_cast<cursos::TFormProgramaPG*>(
            principal.mdiArea()->activeSubWindow()->widget())) {
        filho<QTabWidget>(*programa, "PageControl")->setCurrentWidget(filho(*programa, "pg0030"));
        settle();
        auto* arvore = filho<QTreeWidget>(*programa, "TreeViewArea");
        // An empty tree gives a null item, and the picture is then taken with nothing opened.
        // Otherwise the first area and its first line are expanded, and the area is made current
        // last, so that it is the highlighted row.
        if (QTreeWidgetItem* area = arvore->topLevelItem(0)) {
            area->setExpanded(true);
            if (area->childCount() > 0)
                area->child(0)->setExpanded(true);
            arvore->setCurrentItem(area);
        }
        QWidget* sub = programa->parentWidget();
        // The same arithmetic as in dimensiona; the settle it leaves out is done by salva.
        sub->resize(sub->size() + QSize(640, 420) - programa->size());
        fotos.salva(*programa, "FormProgramaPG.png");
    }
    s.fechaJanelas();

    // CAPES complement of the last year, on "Ensino à Distância".
    acertaRelogio(QDateTime(QDate(2025, 6, 15), QTime(10, 0)));
    // Built here and handed to the main window, which shows it as one of its own; the clock was
    // set just before, so that whatever the window takes from the current date at its construction
    // fits the year pictured.
    auto* capes = new cursos::TFormCompPrograma(principal.contexto(), 1);
    principal.MostraNovaJanela(capes);
    settle();
    // The caption is written by hand, as this window was not opened from a program's card.
    capes->setWindowTitle(u8("Complemento Programa CAPES - PPGMAT - Programa de Matemática"));
    capes->parentWidget()->resize(900, 520);
    // Goes to the last record, so that the newest year is the one shown.
    capes->QueryUtil.last();
    filho<QTabWidget>(*capes, "PageControl2")->setCurrentWidget(filho(*capes, "TabSheet9"));
    fotos.salva(*capes->parentWidget(), "FormCompPrograma.png");
    s.fechaJanelas();

    // The curriculum copy with the first origin of the search chosen.
    QWidget* copia = s.aciona("ActionCopiaEstruturaCurricular");
    if (copia) {
        // The search component is a child of the window, so its pointer stays valid while the
        // script runs; the script needs it to reach the query behind the dialog.
        auto* busca = filho<localiza::TLocalizaBDDialog>(*copia, "LocalizaCurriculo");
        s.dialogos().addScript([busca](QDialog& d) {
            db::DataSet& q = *busca->Query();
            // With no origin to choose, the script leaves without pressing OK.
            if (q.recordCount() == 0)
                return;
            q.first();
            auto* ok = filho<QPushButton>(d, "btOk");
            // The row is chosen through the data set and not by a click in the grid, so the button
            // is enabled by hand: click() does nothing on a disabled button.
            ok->setEnabled(true);
            ok->click();
        });
        filho<QToolButton>(*copia, "EditCurriculoOrigemBotao")->click();
        copia->parentWidget()->resize(640, 420);
        fotos.salva(*copia->parentWidget(), "FormCopiaCurriculo.png");
    }
    s.fechaJanelas();
}

// The rights report of a secretary, in the preview, maximized and at page width.
void relatorios(Sessao& s, Fotografo& fotos)
{
    frame::TFormPrincipal& principal = s.principal();
    // Set before the report is opened, so the date it prints is the same in each run.
    acertaRelogio(QDateTime(QDate(2026, 3, 5), QTime(9, 15)));
    // The person whose code follows the administrator's, who is also the one that logs in at the
    // end of fotografa. The search dialog is asked by name, so the name is read from the database
    // first.
    const QString nome = db::selectValue(Sessao::conexao(),
                                         QStringLiteral("SELECT NomePessoa FROM ADMINI.PESSOA "
                                                        "WHERE CodPessoa = :C"),
                                         {{QStringLiteral("C"), schema::kDemoAdminCode + 1}})
                             .toString();
    principal.resize(1100, 800);
    QWidget* selecao = s.aciona("ActionRelDireitosUsuarios");
    if (!selecao)
        return;
    // Types the name, searches, clicks the first row and accepts. The name is captured by value.
    s.dialogos().addScript([nome](QDialog& d) {
        filho<QLineEdit>(d, "EditAcha")->setText(nome);
        filho<QPushButton>(d, "btLocaliza")->click();
        d.resize(800, 600);
        // Lets the new size reach the grid's layout before the row's position is asked for.
        QApplication::processEvents();
        auto* grade = filho<ui::DBGrid>(d, "Grid");
        // A search without results is left as it is, since there is no row to click.
        if (grade->model()->rowCount() == 0)
            return;
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                          grade->visualRect(grade->model()->index(0, 0)).center());
        filho<QPushButton>(d, "btOk")->click();
    });
    // The click runs the search dialog to its end through the script above, so the user is chosen
    // by the time the preview button is pressed.
    filho<QAbstractButton>(*selecao, "BtLocalizaUsuario")->click();
    filho<QAbstractButton>(*selecao, "btVisualizar")->click();
    settle();
    // The preview is the newest sub-window. When the report did not open, the newest is still the
    // selection window, the cast gives null and the recorded messages are reported.
    auto* preview =
        qobject_cast<frame::TFormPreview*>(principal.mdiArea()->subWindowList().last()->widget());
    if (!preview) {
        fotos.falha(QStringLiteral("o relatório não abriu: ") + s.mensagens());
        return;
    }
    // Waits until the report is laid out; a picture taken earlier could show a page still being
    // prepared.
    preview->aguardaRelatorio();
    preview->parentWidget()->showMaximized();
    // The page is centred once the maximized frame has its size.
    settle();
    fotos.salva(principal, "RelDireitosUsuario.png");

    // The narrowest main window the program is made for: the whole button row shows.
    principal.resize(1024, 768);
    // Page width is asked for after the main window shrank, so that the zoom is worked out from
    // the new width and not the old one.
    filho<QToolButton>(*preview, "BtPWidth")->click();
    fotos.salva(principal, "preview.png");
    s.fechaJanelas();
}

// The standard preview a report just opened, maximised in the main window.
// The preview last opened, with its report laid out; null (and said) when none opened.
frame::TFormPreview* previewAberto(Sessao& s, Fotografo& fotos, const QString& oque)
{
    // Settles first, because the click that asked for the report may have only queued its window.
    settle();
    const QList<QMdiSubWindow*> janelas = s.principal().mdiArea()->subWindowList();
    // last() must not be called on an empty list, so that case is tested before the cast. Both a
    // missing window and one of another class end in the same report.
    auto* preview =
        janelas.isEmpty() ? nullptr : qobject_cast<frame::TFormPreview*>(janelas.last()->widget());
    if (!preview) {
        fotos.falha(oque + QStringLiteral(" não abriu: ") + s.mensagens());
        return nullptr;
    }
    // The callers read or picture the document right away, so the wait for its pages is made here
    // once for both.
    preview->aguardaRelatorio();
    return preview;
}

// Pictures the whole main window with the preview maximized inside it, so the caller sets the main
// window's size beforehand. The preview stays open; closing it is left to the caller, which may
// still want to turn its pages.
void fotografaPreview(Sessao& s, Fotografo& fotos, const char* arquivo, const QString& oque)
{
    frame::TFormPreview* preview = previewAberto(s, fotos, oque);
    if (!preview)
        return;
    preview->parentWidget()->showMaximized();
    settle();
    fotos.salva(s.principal(), arquivo);
}

// The first page of the report in the preview as the PDF export writes it,
// drawn by poppler's pdftoppm at 96 dpi: what a PDF reader shows of its
// pictures, barcodes and charts.
void fotografaPdf(Sessao& s, Fotografo& fotos, const char* arquivo, const QString& oque)
{
    frame::TFormPreview* preview = previewAberto(s, fotos, oque);
    if (!preview)
        return;
    // The folder and the PDF vanish when this function returns, by which time the image has been
    // read into memory.
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("pagina.pdf"));
    QString erro;
    // The export takes the document laid out by the preview, so the PDF holds the same pages
    // without opening the report again.
    if (!report::exportPdf(preview->documento(), pdf, &erro)) {
        fotos.falha(oque + QStringLiteral(": ") + erro);
        return;
    }
    QProcess pdftoppm;
    // The first and last page are both 1, so a single page is drawn, and without an output name
    // pdftoppm writes it to its standard output. At 96 dpi an A4 page comes out about 794 by 1123
    // pixels.
    pdftoppm.start(QStringLiteral("pdftoppm"),
                   {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("96"),
                    QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                    QStringLiteral("1"), pdf});
    // Covers a program that is not installed, one that takes more than a minute, a crash and an
    // error code. When it could not even start, its error output is empty and errorString carries
    // the reason.
    if (!pdftoppm.waitForFinished(60000) || pdftoppm.exitStatus() != QProcess::NormalExit ||
        pdftoppm.exitCode() != 0) {
        fotos.falha(oque + QStringLiteral(": pdftoppm falhou: ") +
                    QString::fromLocal8Bit(pdftoppm.readAllStandardError()) +
                    pdftoppm.errorString());
        return;
    }
    // Data that is not a PNG gives a null image, which this overload of salva reports as a
    // failure.
    fotos.salva(QImage::fromData(pdftoppm.readAllStandardOutput(), "PNG"), arquivo);
}

// The enrolment receipt of the first student enrolled by the office in the
// newest period, in the standard preview.
void comprovanteDeMatricula(Sessao& s, Fotografo& fotos)
{
    frame::TFormPrincipal& principal = s.principal();
    // Ordered by newest period and then lowest person code, so the same student is taken each time
    // the demonstration data is the same. Type 6 is the situation of an enrolled student.
    const db::RowSet aluno = db::select(
        Sessao::conexao(),
        QStringLiteral("SELECT H.CodPessoa, H.NrSeqAlunoCursoPG, H.PeriodoLetivoValidade, "
                       "AC.CodCurso FROM HISTORICOMATRICULATURMAPG H JOIN ALUNOCURSOPG AC ON "
                       "AC.CodPessoa = H.CodPessoa AND AC.NrSeqAlunoCursoPG = "
                       "H.NrSeqAlunoCursoPG WHERE H.TipoRelacao = 6 ORDER BY "
                       "H.PeriodoLetivoValidade DESC, H.CodPessoa LIMIT 1"));
    if (aluno.isEmpty()) {
        fotos.falha(QStringLiteral("nenhum aluno matriculado para o comprovante"));
        return;
    }
    // A stand-alone responder on a local port takes the place of the library's service, and it has
    // to exist before its port is passed on. It must go on running until the receipt has been
    // built.
    testsupport::BibliotecaFake biblioteca(testsupport::BibliotecaFake::Resposta::Sim);
    frame::ConfiguraBiblioteca({QStringLiteral("127.0.0.1"), biblioteca.porta(), 2000});
    principal.resize(1100, 800);
    ensino::TQRComprovanteMatricula rel(Sessao::conexao());
    // The link is set before the student, program and period, and the period comes last because
    // its result decides whether there is a receipt to preview.
    rel.NrSeqAlunoCursoPG = aluno.integer(0, QStringLiteral("NrSeqAlunoCursoPG"));
    rel.DefineAluno(aluno.text(0, QStringLiteral("CodPessoa")));
    rel.DefinePrograma(aluno.text(0, QStringLiteral("CodCurso")));
    // When the period is not accepted no preview is opened, and fotografaPreview below reports
    // that instead of a second message here.
    if (rel.DefinePeriodoLetivo(aluno.text(0, QStringLiteral("PeriodoLetivoValidade"))))
        rel.Preview();
    fotografaPreview(s, fotos, "ComprovanteMatricula.png", QStringLiteral("o comprovante"));
    s.fechaJanelas();
    // The configuration goes back to its default while the responder still exists, so later
    // sections do not ask a port that has stopped answering.
    frame::ConfiguraBiblioteca({});
}

// The recredentialing of the demonstration's request 2 as approved, with its
// program's logo, and the Chamber's formal opinion on the approval of request 3.
void solicitacaoEParecer(Sessao& s, Fotografo& fotos)
{
    s.principal().resize(1100, 800);
    {
        // The first report lives in a block of its own: it is destroyed after its preview has
        // closed and before the second report is built.
        credenciamento::TQRCredenciamentoDocente rel(Sessao::conexao());
        rel.CarregaLogotipoOrgao(200);
        rel.InicializaRelatorio(2, 6, QDateTime(QDate(2009, 5, 20), QTime(0, 0)), false);
        // The report object is local, so its preview is pictured and closed within the block.
        rel.Preview();
        fotografaPreview(s, fotos, "QRCredenciamentoDocente.png",
                         QStringLiteral("a solicitação de credenciamento"));
        s.fechaJanelas();
    }
    credenciamento::TRelParecer rel(Sessao::conexao());
    // The request is named before the report is initialised, and the preview comes after both.
    rel.CodSolParecer = 3;
    rel.InicializaRelatorio();
    rel.Preview();
    fotografaPreview(s, fotos, "RelParecer.png", QStringLiteral("o parecer da câmara"));
    s.fechaJanelas();
}

// The newest period's demonstration class of a unit without web enrolment,
// its regular students listed, one marked to enrol and one to remove.
void matriculaPorTurma(Sessao& s, Fotografo& fotos)
{
    // Looks in the newest period for class A with sequence 1 of a unit that has no event of type
    // 59 or 60 in that period and has at least one student. The lowest activity code is taken, so
    // the choice is repeatable.
    const db::RowSet oferta = db::select(
        Sessao::conexao(),
        u8("SELECT H.CodAtividadeEnsino, AE.CodOrgao, H.PeriodoLetivoValidade FROM "
           "HISTORICOTURMA H JOIN ATIVIDADEENSINO AE ON AE.CodAtividadeEnsino = "
           "H.CodAtividadeEnsino WHERE H.PeriodoLetivoValidade = (SELECT "
           "MAX(PeriodoLetivoValidade) FROM HISTORICOTURMA) AND H.CodTurma = 'A' AND "
           "H.NrSeqTurma = 1 AND NOT EXISTS (SELECT 1 FROM EVENTOACADEMICO E WHERE E.CodOrgao = "
           "AE.CodOrgao AND E.CodPeriodoLetivo = H.PeriodoLetivoValidade AND E.CodTipoEvento IN "
           "(59, 60)) AND EXISTS (SELECT 1 FROM ALUNOPG A WHERE A.CodOrgaoEnsino = AE.CodOrgao) "
           "ORDER BY H.CodAtividadeEnsino LIMIT 1"));
    auto* janela = qobject_cast<ensino::TFormMatriculaPorTurma*>(s.aciona("ActionMatricPorTurma"));
    // Both conditions are tested after the action ran; the messages help when the window is the
    // one missing.
    if (!janela || oferta.isEmpty()) {
        fotos.falha(QStringLiteral("a matrícula por turma não abriu: ") + s.mensagens());
        return;
    }
    // Each button opens a search, and beside it stands the column of the offering that answers it.
    // The order is that of the window, from the program down to the class.
    const std::pair<const char*, const char*> escolhas[] = {
        {"EditProgramaButton", "CodOrgao"},
        {"EditPeriodoButton", "PeriodoLetivoValidade"},
        {"EditAtividadeButton", "CodAtividadeEnsino"},
        {"EditTurmaButton", "CodTurma"}};
    for (const auto& [botao, coluna] : escolhas) {
        const QString campo = QString::fromLatin1(coluna);
        // The class is not among the columns selected, since the query fixed it as "A"; the
        // constant is used for it.
        const QVariant valor = campo == QLatin1String("CodTurma") ? QVariant(QStringLiteral("A"))
                                                                  : oferta.value(0, campo);
        // The period has two names: PeriodoLetivoValidade in the offering and CodPeriodoLetivo in
        // the search dialog. The other fields are called the same in both.
        s.dialogos().addScript(escolhe(
            campo == QLatin1String("PeriodoLetivoValidade") ? "CodPeriodoLetivo" : coluna, valor));
        QTest::mouseClick(filho<QToolButton>(*janela, botao), Qt::LeftButton);
        settle();
    }
    QTest::mouseClick(filho<QPushButton>(*janela, "BotaoVizualiza"), Qt::LeftButton);
    QWidget* sub = dimensiona(*janela, QSize(860, 600));
    // The first student not enrolled and the first enrolled, double-clicked.
    auto* grade = filho<ui::DBGrid>(*janela, "GridAlunos");
    // Finds the first row with the given enrolled flag and double-clicks it, which marks it for
    // the opposite: a student not enrolled to enrol, an enrolled one to remove. When there is no
    // such row nothing is marked.
    const auto marca = [&](const char* matriculado) {
        if (!janela->QueryAlunos.locate(QStringLiteral("Matriculado"), u8(matriculado)))
            return;
        const QRect r =
            grade->visualRect(grade->model()->index(janela->QueryAlunos.recNo() - 1, 1));
        // An item view accepts a double click only on the index that was pressed before it, hence
        // the press on the same point first.
        QTest::mousePress(grade->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, r.center());
        settle();
    };
    marca("N");
    marca("S");
    fotos.salva(*sub, "FormMatriculaPorTurma.png");
    // Nothing is saved: the marks are taken back before the window closes.
    for (int i = 0; i < janela->QueryAlunos.recordCount(); ++i)
        if (janela->QueryAlunos.valueAt(i, janela->QueryAlunos.fieldIndex(u8("MudaCor"))).toInt()) {
            // Rows with a nonzero MudaCor are the ones marked above. The data set is moved to the
            // row and the same double click is repeated, which takes the mark back.
            janela->QueryAlunos.setRecNo(i + 1);
            const QRect r = grade->visualRect(grade->model()->index(i, 1));
            QTest::mousePress(grade->viewport(), Qt::LeftButton, {}, r.center());
            QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, r.center());
            settle();
        }
    s.fechaJanelas();
}

// The receipt window with a student of the newest enrolments and the period.
void impressaoComprovante(Sessao& s, Fotografo& fotos)
{
    // The columns are read by position below: 0 is the person and 1 the period. Enrolments without
    // a course link are left out.
    const db::RowSet aluno = db::select(
        Sessao::conexao(),
        u8("SELECT H.CodPessoa, H.PeriodoLetivoValidade FROM HISTORICOMATRICULATURMAPG H WHERE "
           "H.TipoRelacao = 6 AND H.NrSeqAlunoCursoPG IS NOT NULL ORDER BY "
           "H.PeriodoLetivoValidade DESC, H.CodPessoa LIMIT 1"));
    auto* janela = qobject_cast<ensino::TFormImpCompMat*>(s.aciona("ActionImpCompMat"));
    if (!janela || aluno.isEmpty()) {
        fotos.falha(QStringLiteral("a impressão do comprovante não abriu: ") + s.mensagens());
        return;
    }
    // Each script is queued just before the click that opens its dialog, so the student's search
    // cannot take the period's answer.
    s.dialogos().addScript(escolhe("CodPessoa", aluno.value(0, 0)));
    QTest::mouseClick(filho<QToolButton>(*janela, "EditAlunoButton"), Qt::LeftButton);
    settle();
    s.dialogos().addScript(escolhe("CodPeriodoLetivo", aluno.value(0, 1)));
    QTest::mouseClick(filho<QToolButton>(*janela, "EditPeriodoButton"), Qt::LeftButton);
    // No settle is needed after the second click, since dimensiona settles once the size is set.
    QWidget* sub = dimensiona(*janela, QSize(560, 160));
    fotos.salva(*sub, "FormImpCompMat.png");
    s.fechaJanelas();
}

// The thesis enrolment of the demonstration student whose enrolment has a
// project committee: the chooser on course and period, the window, the
// committee dialog.
void matriculaTese(Sessao& s, Fotografo& fotos)
{
    // Only an enrolment with a committee of type 'P' qualifies, because the committee dialog
    // pictured at the end needs one. The query gives the course, the period and the student's
    // name, read by position below.
    const db::RowSet aluno = db::select(
        Sessao::conexao(),
        u8("SELECT A.CodCurso, H.PeriodoLetivoValidade, P.NomePessoa FROM "
           "HISTORICOPROJETOALUNOPG H JOIN BANCACURSOPG B ON B.CodPessoa = H.CodPessoa AND "
           "B.NrSeqAlunoCursoPG = H.NrSeqAlunoCursoPG AND B.NrSeqAcompanhaAtividade = "
           "H.NrSeqAcompanhaAtividade AND B.NrSeqBancaCursoPG = H.NrSeqBancaCursoPG AND "
           "B.TipoBanca = 'P' JOIN ALUNOCURSOPG A ON A.CodPessoa = H.CodPessoa AND "
           "A.NrSeqAlunoCursoPG = H.NrSeqAlunoCursoPG JOIN ADMINI.PESSOA P ON P.CodPessoa = "
           "H.CodPessoa ORDER BY H.CodPessoa LIMIT 1"));
    if (aluno.isEmpty()) {
        fotos.falha(QStringLiteral("nenhuma matrícula de tese com banca de projeto"));
        return;
    }
    // Answers the chooser that the action opens. Its first click opens the course search on top of
    // it, which takes the next script in the queue. The locals are captured by reference, which
    // holds because the script runs inside aciona, before this function returns.
    s.dialogos().addScript([&](QDialog& d) {
        QTest::mouseClick(filho<QToolButton>(d, "ComboEditCursoButton"), Qt::LeftButton);
        auto* periodos = filho<QComboBox>(d, "ComboPeriodo");
        const int i = periodos->findData(aluno.value(0, 1));
        // Qt emits activated for a person's choice but not for setCurrentIndex, so the signal is
        // emitted by hand to make the chooser react to the period.
        periodos->setCurrentIndex(i);
        emit periodos->activated(i);
        d.resize(600, 460);
        auto* grade = filho<ui::DBGrid>(d, "DBGrid1");
        db::DataSet& q = *grade->dataSource()->dataSet();
        // The student is found by name, the column the query above brought for this purpose, and
        // then clicked so that the chooser sees a selection.
        q.locate(QStringLiteral("NomePessoa"), aluno.value(0, 2));
        settle();
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                          grade->visualRect(grade->model()->index(q.recNo() - 1, 0)).center());
        // Pictured before OK, which closes the chooser.
        fotos.salva(d, "FormMatriculaTeseDissertacao.png");
        QTest::mouseClick(filho<QPushButton>(d, "BitBtnOk"), Qt::LeftButton);
    });
    // Queued after the chooser's script and before the action: the chooser opens first and takes
    // the first script, and the course search opened from within it takes this one.
    s.dialogos().addScript(escolhe("CodCurso", aluno.value(0, 0)));
    auto* janela =
        qobject_cast<ensino::TFormNovaMatriculaTese*>(s.aciona("ActionMatriculaTeseDiss"));
    if (!janela) {
        fotos.falha(QStringLiteral("a matrícula de tese não abriu: ") + s.mensagens());
        return;
    }
    QWidget* sub = dimensiona(*janela, QSize(600, 380));
    fotos.salva(*sub, "FormNovaMatriculaTese.png");
    // The committee dialog is pictured from inside its own script and then refused, so nothing in
    // it is changed.
    s.dialogos().addScript([&fotos](QDialog& d) {
        fotos.salva(d, "FormBancaProjeto2.png");
        d.reject();
    });
    QTest::mouseClick(filho<QPushButton>(*janela, "Button1"), Qt::LeftButton);
    settle();
    // Nothing is saved: "Cancela", then the chooser is cancelled too.
    s.dialogos().addScript([](QDialog& d) { d.reject(); });
    // Cancelling the enrolment brings the chooser back, which is answered by the refusal queued
    // just above.
    QTest::mouseClick(filho<QPushButton>(*janela, "bbCancela"), Qt::LeftButton);
    s.fechaJanelas();
}

void componentes(Sessao& s, Fotografo& fotos)
{
    // Extraction of the people, with its preview.
    extracao::TExtracaoBDDialog dlg;
    dlg.DatabaseName = QLatin1String(frame::kConexaoPrincipal);
    dlg.CodificacaoArquivo = QLatin1String(extracao::kCodificacaoPadrao);
    // The text is given in two lines that together make one statement; the order of its columns is
    // what the field indexes below refer to.
    dlg.setSQL({QStringLiteral("SELECT CodPessoa, NomePessoa, Sexo, DataNascimento"),
                QStringLiteral("FROM ADMINI.PESSOA ORDER BY NomePessoa")});
    dlg.Opcoes = extracao::oeLinhaTitulo | extracao::oePermitirEditarTitulo |
                 extracao::oePermitirEscolherTipoExtracao;
    // Fields follow the select: 0 is the person's code, 1 the name and 3 the birth date, which is
    // left out of the extraction. Sex, at 2, keeps the title it has.
    dlg.CamposDeExtracao[0].Title = QStringLiteral("Código");
    dlg.CamposDeExtracao[1].Title = QStringLiteral("Nome");
    dlg.CamposDeExtracao[3].setActive(false);
    {
        // The form works on the dialog component by reference, so it is kept in a block that ends
        // before the component does.
        extracao::TExtracaoBDForm form(dlg);
        form.resize(680, 460);
        form.show();
        // A real click, so that the handler that fills the preview runs as it would for a person.
        filho<QCheckBox>(form, "cbVisualizar")->click();
        fotos.salva(form, "ExtracaoBD.png");
    }

    // A committee's minutes loaded in the legal-instrument window.
    diplomalegal::TCompDipLegal diploma(Sessao::conexao());
    diploma.setSiglaSistema(QStringLiteral("PG"));
    diploma.setTiposDiplomaLegal(QStringLiteral("5,14,16,21"));
    diploma.setTxtTitulo(QStringLiteral("Ata ou documento"));
    // The window is opened only when the document was found; the script queued for it would
    // otherwise be left over and answer some later dialog.
    if (diploma.CarregaDiplomaLegal(QStringLiteral("PG00000003"))) {
        s.dialogos().addScript([&fotos](QDialog& d) { fotos.salva(d, "FCompDiplomaLegal.png"); });
        diploma.Execute();
    } else {
        fotos.falha(QStringLiteral("o documento PG00000003 não foi carregado"));
    }

    // The course picker of a secretary of the exact-sciences centre: the
    // tree opens expanded. Last, since it narrows the session's rights.
    s.principal().usuario.EscopoTotal = false;
    // The table of rights made at login is replaced by one with a single unit and a single
    // permission. The change lasts for the session, so sections that need the full rights must run
    // before this one.
    db::exec(Sessao::conexao(), QStringLiteral("DROP TABLE DIREITOSORGAOPG"));
    frame::criaTabelaDireitos(Sessao::conexao(), {frame::EscopoOrgao{10, QStringLiteral("H")}},
                              {frame::Permissao{QStringLiteral("pg0027"), true, true, true}});
    // Built directly and shown without exec, so it is pictured with no script.
    cursos::TFormSelecaoCurso selecao(s.principal().contexto(), nullptr, 2, 1);
    selecao.resize(560, 460);
    selecao.show();
    fotos.salva(selecao, "FormSelecaoCurso.png");
}

// The bond card of a servant who is also a master's student, and the
// student search before insertion with a result.
void janelasDePessoas(Sessao& s, Fotografo& fotos)
{
    const QSqlDatabase c = Sessao::conexao();
    // The lowest code among the servants that have functional data, which makes the choice
    // repeatable.
    const qlonglong servidor =
        db::selectValue(c, u8("SELECT MIN(S.CodPessoa) FROM ADMINI.SERVIDOR S JOIN "
                              "ADMINI.DADOFUNCIONAL D ON (D.MatriculaServidor = "
                              "S.MatriculaServidor)"))
            .toLongLong();
    const qlonglong curso =
        db::selectValue(c, u8("SELECT MIN(C.CodCurso) FROM CURSOPG C JOIN NIVELCURSOPG N ON "
                              "(N.CodNivelCursoPG = C.CodNivelCursoPG) WHERE "
                              "N.AmbitoNivelCursoPG = 'S'"))
            .toLongLong();
    // Gives the servant a link to a stricto-sensu course so that the card has both kinds of bond.
    // The sequence is the person's highest plus one; without links MAX is null, COALESCE makes it
    // 0 and the first link gets 1. The row stays in the temporary databases and is seen by the
    // sections after this one.
    db::exec(c,
             u8("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, DataIngresso) "
                "SELECT :P, COALESCE(MAX(NrSeqAlunoCursoPG), 0) + 1, :C, '2024-03-01' "
                "FROM ALUNOCURSOPG WHERE CodPessoa = :P"),
             {{QStringLiteral("P"), servidor}, {QStringLiteral("C"), curso}});
    // This responder gives the negative answer, unlike the one for the receipt, and like that one
    // it must outlive the window that asks.
    testsupport::BibliotecaFake biblioteca(testsupport::BibliotecaFake::Resposta::Nao);
    frame::ConfiguraBiblioteca({QStringLiteral("127.0.0.1"), biblioteca.porta(), 2000});
    s.principal().resize(1024, 700);
    pessoas::AbreVinculoQorva(s.principal(), servidor);
    settle();
    // value(0) gives null on an empty list, where first() would not be allowed. The windows were
    // closed before this section, so the first sub-window is the card.
    if (QMdiSubWindow* sub = s.principal().mdiArea()->subWindowList().value(0)) {
        sub->resize(640, 560);
        fotos.salva(*sub, "FormVinculoQorva.png");
    } else {
        fotos.falha(QStringLiteral("o cartão de vínculos não abriu: ") + s.mensagens());
    }
    s.fechaJanelas();
    frame::ConfiguraBiblioteca({});

    // A general collaborator on the periods tab.
    pessoas::TFormPessoaColaborador* colaborador = nullptr;
    s.principal().CriaJanela(colaborador);
    if (colaborador) {
        // Collaborators of types 1, 4 and 6 are passed over, so that the person opened is of one
        // of the general kinds.
        const qlonglong pessoa =
            db::selectValue(c, u8("SELECT MIN(CodPessoa) FROM COLABORADOR WHERE "
                                  "CodTipoColaborador NOT IN (1, 4, 6)"))
                .toLongLong();
        colaborador->AbrePessoa(pessoa);
        // The page is chosen after the person is loaded, so that it shows that person's periods.
        colaborador->MostraAba(pessoas::TFormColaborador::AbaColaboracao);
        if (QMdiSubWindow* sub = s.principal().mdiArea()->subWindowList().value(0)) {
            sub->resize(760, 560);
            fotos.salva(*sub, "FormPessoaColaborador.png");
        }
    } else {
        fotos.falha(QStringLiteral("a janela de colaborador não abriu: ") + s.mensagens());
    }
    s.fechaJanelas();

    const QString nome =
        db::selectValue(c, u8("SELECT NomePessoa FROM ADMINI.PESSOA WHERE CodPessoa = :P"),
                        {{QStringLiteral("P"), servidor}})
            .toString();
    // The parent is null and the search is shown on its own, outside the main window's area; it is
    // destroyed when the function returns.
    pessoas::TFormInclusaoPessoa busca(nullptr, c);
    busca.resize(720, 560);
    busca.show();
    // section with 0 and 1 keeps the first two words, so a name of the form "one two three" is
    // searched as "ONE TWO". The whole name would make the search look narrower than in ordinary
    // use.
    filho<QLineEdit>(busca, "EditNome")->setText(nome.section(QLatin1Char(' '), 0, 1).toUpper());
    // The card field takes the person's code, here the same servant whose bond card was pictured.
    filho<QLineEdit>(busca, "EditCartao")->setText(QString::number(servidor));
    QTest::mouseClick(filho<QPushButton>(busca, "BotaoConsultar"), Qt::LeftButton);
    fotos.salva(busca, "FormInclusaoPessoa.png");
}

// A new group of course levels being written: its name and two levels chosen.
void gruposDeNiveis(Sessao& s, Fotografo& fotos)
{
    frame::TFormPrincipal& principal = s.principal();
    principal.resize(1024, 700);
    QWidget* janela = s.aciona("ActionGrupoNivelCredenciado");
    if (!janela)
        return;
    // Starts a new record, which the name and the levels below go into; it is cancelled at the
    // end.
    principal.acao(QStringLiteral("ActionNovo"))->trigger();
    settle();
    // Typed key by key, without accents, so that the field's own key handling applies.
    QTest::keyClicks(filho<QLineEdit>(*janela, "DBEditNome"), QStringLiteral("Pos-graduacao"));
    auto* disponiveis = filho<ui::DBGrid>(*janela, "DBGridDisponiveis");
    for (const QString& nivel : {u8("Doutorado"), u8("Mestrado Acadêmico")}) {
        // Compares the whole displayed text and stops at the first hit. The search is made again
        // for each level because moving one can change the rows of this grid.
        const QModelIndexList achados = disponiveis->model()->match(
            disponiveis->model()->index(0, 0), Qt::DisplayRole, nivel, 1, Qt::MatchExactly);
        if (achados.isEmpty()) {
            fotos.falha(QStringLiteral("nível não listado: ") + nivel);
            // A level that is not listed is reported, and the other one is still tried.
            continue;
        }
        QTest::mouseClick(disponiveis->viewport(), Qt::LeftButton, {},
                          disponiveis->visualRect(achados.first()).center());
        QTest::mouseClick(filho<QToolButton>(*janela, "BBVai"), Qt::LeftButton);
    }
    // The call to dimensiona settles the window and gives back its sub-window, so the picture
    // includes the frame.
    fotos.salva(*dimensiona(*janela, QSize(620, 560)), "TFormGrupoNivelCredenciado.png");
    // Discards the group being written before the window closes, so nothing is stored and no
    // question is left open.
    principal.acao(QStringLiteral("ActionCancelar"))->trigger();
    s.fechaJanelas();
}

// The credentialed faculty member with the most credentialings, found
// through "&Professor", on the credentialings tab.
void credenciamentosDeDocente(Sessao& s, Fotografo& fotos)
{
    // The person with the highest count comes first and ties go to the lowest code. The name is
    // needed because the search dialog is asked by name.
    const db::RowSet docente = db::select(
        Sessao::conexao(),
        u8("SELECT C.CodPessoa, P.NomePessoa FROM v_CREDENCIAMENTO C JOIN ADMINI.PESSOA P ON "
           "P.CodPessoa = C.CodPessoa GROUP BY C.CodPessoa, P.NomePessoa ORDER BY COUNT(*) DESC, "
           "C.CodPessoa LIMIT 1"));
    if (docente.isEmpty()) {
        fotos.falha(QStringLiteral("nenhum professor credenciado na demonstração"));
        return;
    }
    const QVariant codigo = docente.value(0, QStringLiteral("CodPessoa"));
    const QString nome = docente.value(0, QStringLiteral("NomePessoa")).toString();
    s.principal().resize(1024, 700);
    // The name narrows the search and the code then fixes the row, since two people can have the
    // same name.
    s.dialogos().addScript([nome, codigo](QDialog& d) {
        filho<QLineEdit>(d, "EditAcha")->setText(nome);
        filho<QPushButton>(d, "btLocaliza")->click();
        escolheNaPesquisa(d, QStringLiteral("CodPessoa"), codigo);
    });
    auto* janela =
        qobject_cast<credenciamento::TFormPessoaDocente*>(s.aciona("ActionDocenteCredenciado"));
    // A window that did not open was already reported by aciona.
    if (!janela)
        return;
    // The page is chosen before the resize, so that dimensiona lays out the page that is pictured.
    janela->MostraAba(credenciamento::TFormPessoaDocente::AbaCredenciamentos);
    fotos.salva(*dimensiona(*janela, QSize(760, 520)), "TFormPessoaDocente.png");
    s.fechaJanelas();
}

// The Chamber's members, newest mandate first: the current president's row
// shows its period, acting type and unit.
void membrosDaCamara(Sessao& s, Fotografo& fotos)
{
    s.principal().resize(1024, 700);
    QWidget* janela = s.aciona("ActionMembrosCamara");
    if (!janela)
        return;
    // The size is that of the content; the picture is of the sub-window that dimensiona returns.
    fotos.salva(*dimensiona(*janela, QSize(560, 420)), "TFormMembrosComissao.png");
    s.fechaJanelas();
}

// The Chamber's opinion on the demonstration's request 6201 with the
// approval panel, then the diligence panel with its text and the question
// before saving it; the turns of request 6206; the program's answer to 6205.
void parecerDaCamara(Sessao& s, Fotografo& fotos)
{
    // A larger main window than in the sections before, since the opinion window keeps its own
    // height and has to fit.
    s.principal().resize(1280, 1000);
    // This local name hides the function of the same name above: it queues the script itself and
    // looks the request up by its code.
    const auto escolhe = [&s](int codigo) {
        s.dialogos().addScript([codigo](QDialog& d) {
            escolheNaPesquisa(d, QStringLiteral("CodSolCredenciamento"), codigo);
        });
    };
    // Queued before the action, which asks for the request before it shows its window.
    escolhe(6201);
    auto* parecer = qobject_cast<credenciamento::TFormParecerSolicitacaoDocente*>(
        s.aciona("ActionParecerSolicitacaoDocente"));
    if (!parecer)
        return;
    // Puts the opened request into alteration, so that the opinion buttons pressed below act on
    // it.
    s.principal().acao(u8("ActionAlterar"))->trigger();
    settle();
    QTest::mouseClick(filho<QPushButton>(*parecer, "BtnAprovado"), Qt::LeftButton);
    settle();
    // The width is fixed while the height stays the window's own, which changes with the panel
    // shown.
    fotos.salva(*dimensiona(*parecer, QSize(860, parecer->height())),
                "TFormParecerSolicitacaoDocente.png");
    // Switches from the approval to the diligence panel in the same window; the settle lets its
    // text field appear before it is filled.
    QTest::mouseClick(filho<QPushButton>(*parecer, "BtnDiligencia"), Qt::LeftButton);
    settle();
    auto* memo = filho<QPlainTextEdit>(*parecer, "MemoParecer");
    memo->setPlainText(u8("Apresentar o plano de trabalho para o período pedido."));
    fotos.salva(*dimensiona(*parecer, QSize(860, parecer->height())),
                "TFormParecerSolicitacaoDocenteDiligencia.png");
    // The question is built here instead of being reached through a save, so the request is not
    // written. It receives the text just typed, as the save would pass it.
    credenciamento::TFormConfirmaSolCred confirmacao(&s.principal());
    confirmacao.DefineTela(QLatin1Char('D'), memo->toPlainText());
    confirmacao.show();
    settle();
    fotos.salva(confirmacao, "TFormConfirmaSolCred.png");
    confirmacao.reject();
    // Leaves the alteration without saving the diligence typed above.
    s.principal().acao(u8("ActionCancelar"))->trigger();
    settle();

    // Opened by code through the window's own function, with no search and so no script.
    credenciamento::TFormHistoricoDiligencia::Abre(s.principal().contexto(), 6206);
    settle();
    if (auto* historico = qobject_cast<credenciamento::TFormHistoricoDiligencia*>(
            s.principal().mdiArea()->activeSubWindow()->widget()))
        fotos.salva(*dimensiona(*historico, QSize(760, 560)), "TFormHistoricoDiligencia.png");
    s.fechaJanelas();

    // The second request of this section has its own search, answered after the windows before it
    // are closed.
    escolhe(6205);
    if (QWidget* resposta = s.aciona("ActionRespostaDiligencia"))
        fotos.salva(*dimensiona(*resposta, QSize(800, 700)), "TFormRespostaDiligencia.png");
    s.fechaJanelas();
}

// The renewal of the demonstration's credentialing 7160 with the new end,
// the minutes and the proposal typed; the end of the external person's 7161.
void renovacaoEFimDeCredenciamento(Sessao& s, Fotografo& fotos)
{
    // Both windows are tall forms pictured with their frames, so the main window is enlarged
    // first.
    s.principal().resize(1100, 860);
    const auto escolhe = [&s](int codigo) {
        s.dialogos().addScript([codigo](QDialog& d) {
            escolheNaPesquisa(d, QStringLiteral("CodSolCredenciamento"), codigo);
        });
    };
    // Selects what the field holds, deletes it and types the new text with key events, so that the
    // field's mask and handlers work as for a person. Dates go in as eight digits in the order
    // day, month, year: "30062034" is 30 June 2034.
    const auto digita = [](QWidget& janela, const char* campo, const char* texto) {
        auto* edit = filho<QLineEdit>(janela, campo);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, u8(texto));
    };
    escolhe(7160);
    if (QWidget* renovacao = s.aciona("ActionSolRecredenciamentoDocente")) {
        // The new end is typed first, then the minutes' number and date, following the window.
        digita(*renovacao, "DBEditFim", "30062034");
        digita(*renovacao, "DBEditAta", "042026");
        digita(*renovacao, "DBEditDataAta", "02032026");
        // Inserted at the cursor, which keeps what the renewal brought into the field;
        // setPlainText would replace it.
        filho<QPlainTextEdit>(*renovacao, "DBMemoOutrasInformacoes")
            ->insertPlainText(u8("Orientações em andamento e disciplinas do mestrado."));
        fotos.salva(*dimensiona(*renovacao, QSize(820, 720)), "TFormRecredenciamentoDocente.png");
        // Cancels before the windows close, so that the typed renewal is dropped and the
        // credentialing stays as the demonstration has it.
        s.principal().acao(u8("ActionCancelar"))->trigger();
        settle();
    }
    s.fechaJanelas();

    escolhe(7161);
    // The end of a credentialing needs a single date, so this window is pictured after one field.
    if (QWidget* fim = s.aciona("ActionSolDescredenciamento")) {
        digita(*fim, "EditDataDescredenciamento", "30062026");
        fotos.salva(*dimensiona(*fim, QSize(820, 720)), "TFormDescredenciamento.png");
        s.principal().acao(u8("ActionCancelar"))->trigger();
        settle();
    }
    s.fechaJanelas();
}

// The office's own request windows on the demonstration requests: the
// alteration of 7160, the editor on a servant's requests, the correction of
// 7885, the status search and view of 7880, the opinions list.
void solicitacoesDoEscritorio(Sessao& s, Fotografo& fotos)
{
    s.principal().resize(1100, 860);
    // Here the field is a parameter, because one of the windows searches people by "Codigo" while
    // the others search requests. The pointer is kept until the dialog opens, so the callers pass
    // literals.
    const auto escolhe = [&s](const char* campo, int codigo) {
        s.dialogos().addScript(
            [campo, codigo](QDialog& d) { escolheNaPesquisa(d, QLatin1String(campo), codigo); });
    };
    escolhe("CodSolCredenciamento", 7160);
    if (QWidget* alteracao = s.aciona("ActionAlteraCredencAprovado")) {
        fotos.salva(*dimensiona(*alteracao, QSize(820, 820)), "TFormAlteraCredencAprovado.png");
        // The alteration window opens with its record in edit, so the edit is cancelled before
        // closing.
        s.principal().acao(u8("ActionCancelar"))->trigger();
        settle();
    }
    s.fechaJanelas();

    // This editor is opened by person and not by request, hence the other field name.
    escolhe("Codigo", 1011);
    if (QWidget* editor = s.aciona("ActionCredenciamentoDocente"))
        fotos.salva(*dimensiona(*editor, QSize(820, 560)), "TFormCredenciamentoDocente.png");
    s.fechaJanelas();

    escolhe("CodSolCredenciamento", 7885);
    if (QWidget* correcao = s.aciona("ActionCorrecaoSolicitacao"))
        fotos.salva(*dimensiona(*correcao, QSize(820, 760)), "TFormCorrecaoSolicitacao.png");
    s.fechaJanelas();

    if (QWidget* busca = s.aciona("ActionConsultaSolicitacao")) {
        QTest::keyClicks(filho<QLineEdit>(*busca, "EditCodigo"), u8("7880"));
        // Return confirms the code as a person would, and the settle after it waits for the list
        // of results.
        QTest::keyClick(filho<QLineEdit>(*busca, "EditCodigo"), Qt::Key_Return);
        settle();
        fotos.salva(*dimensiona(*busca, QSize(820, 460)), "TFormLocalizaSolicitacao.png");
        // The view opens as a further sub-window beside the search, so it is fetched below as the
        // active one.
        filho<QPushButton>(*busca, "BtnVisualizar")->click();
        settle();
        if (QMdiSubWindow* sub = s.principal().mdiArea()->activeSubWindow())
            fotos.salva(*sub->widget(), "TFormConsultaSolicitacao.png");
    }
    s.fechaJanelas();

    // The dialog that comes with the list is refused, and the list's window is pictured all the
    // same.
    s.dialogos().addScript([](QDialog& d) { d.reject(); });
    if (QWidget* lista = s.aciona("ActionImprimeDiligencia"))
        fotos.salva(*dimensiona(*lista, QSize(820, 460)), "TFormImprimeDiligencia.png");
    s.fechaJanelas();
}

// A request being filed: a program, a servant in office, the committee's
// minutes, the period and two documents picked on the workstation; then its
// summary as the save asks to confirm it.
void solicitacaoDeCredenciamento(Sessao& s, Fotografo& fotos)
{
    const QSqlDatabase c = Sessao::conexao();
    // The first unit by name that is active and of type 11, so the program is the same in each
    // run.
    const db::RowSet programa = db::select(
        c, u8("SELECT O.CodOrgao FROM ADMINI.ORGAO O JOIN ADMINI.ORGAOQORVA OU ON OU.CodOrgao = "
              "O.CodOrgao WHERE OU.TipoOrgao = 11 AND OU.StatusOrgao = 'A' ORDER BY O.NomeOrgao "
              "LIMIT 1"));
    // In office means having neither a retirement nor a dismissal date in the functional data.
    const db::RowSet docente = db::select(
        c, u8("SELECT P.CodPessoa, P.NomePessoa FROM ADMINI.PESSOA P JOIN ADMINI.SERVIDOR S ON "
              "S.CodPessoa = P.CodPessoa JOIN ADMINI.DADOFUNCIONAL F ON F.MatriculaServidor = "
              "S.MatriculaServidor WHERE F.DataAposentadoria IS NULL AND F.DataDesligamento IS "
              "NULL ORDER BY P.NomePessoa LIMIT 1"));
    // Checked before the window is opened, as the form cannot be filled without both.
    if (programa.isEmpty() || docente.isEmpty()) {
        fotos.falha(QStringLiteral("nenhum programa ou servidor ativo na demonstração"));
        return;
    }
    s.principal().resize(1024, 760);
    auto* janela = qobject_cast<credenciamento::TFormSolCredenciamentoDocente*>(
        s.aciona("ActionSolCredenciamentoDocente"));
    if (!janela)
        return;
    s.principal().acao(u8("ActionNovo"))->trigger();
    settle();
    // Does the whole step: queues the answer, presses the button and settles. A text in busca is
    // searched first, for dialogs that open without rows; an empty one goes straight to the row.
    // The values are copied into the script.
    const auto escolhe = [&](const char* botao, const char* campo, const QVariant& valor,
                             const QString& busca) {
        s.dialogos().addScript([campo, valor, busca](QDialog& d) {
            if (!busca.isEmpty()) {
                filho<QLineEdit>(d, "EditAcha")->setText(busca);
                filho<QPushButton>(d, "btLocaliza")->click();
            }
            escolheNaPesquisa(d, u8(campo), valor);
        });
        QTest::mouseClick(filho<QToolButton>(*janela, botao), Qt::LeftButton);
        settle();
    };
    const QString nome = docente.value(0, QStringLiteral("NomePessoa")).toString();
    escolhe("BotaoPrograma", "CodOrgao", programa.value(0, 0), QString());
    // Only the first word of the name is searched, and the person's code then picks the right row
    // among those it brings.
    escolhe("BotaoNome", "CodPessoa", docente.value(0, 0), nome.section(QLatin1Char(' '), 0, 0));
    escolhe("BotaoVinculo", "CodTipoVinculoCredenciado", 4, QString());
    // The same clearing and typing as in the renewal, on this window's fields.
    const auto digita = [&](const char* campo, const char* texto) {
        auto* edit = filho<QLineEdit>(*janela, campo);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, u8(texto));
    };
    digita("DBEditAta", "022026");
    digita("DBEditDataAta", "02032026");
    auto* escopo = filho<QComboBox>(*janela, "ComboEscopo");
    escopo->setFocus();
    // Moves down with the keyboard until the wanted scope shows. The second condition stops at the
    // last item, so a scope that is not listed cannot keep the loop going.
    while (escopo->currentText() != u8("Ensino") && escopo->currentIndex() < escopo->count() - 1)
        QTest::keyClick(escopo, Qt::Key_Down);
    digita("DBEditInicio", "01042026");
    digita("DBEditFim", "31032030");
    filho<QPlainTextEdit>(*janela, "MemoOutrasInformacoes")
        ->setPlainText(u8("Ministrará a disciplina de Metodologia da Pesquisa."));
    // The documents are written to a temporary folder that lasts until the end of the function,
    // longer than the window that reads them.
    QTemporaryDir pasta;
    // From here to the end of the function, file dialogs are answered from a queue instead of
    // being shown.
    util::ScopedSeam<ui::FileDialogProvider, ui::ScriptedFileDialogProvider> arquivos;
    for (const auto& [arquivo, descricao] : {std::pair{"curriculo.pdf", "Curriculo Lattes"},
                                             std::pair{"plano.pdf", "Plano de ensino"}}) {
        // The documents are tiny placeholders with the four characters "%PDF"; the picture shows
        // the attachments' entries and not their contents.
        QFile f(pasta.filePath(u8(arquivo)));
        if (f.open(QIODevice::WriteOnly))
            f.write("%PDF");
        // Closed before the window is told of the file, so that the content is on disk when it is
        // read.
        f.close();
        // The path is queued first and consumed by the click below, which opens the file dialog.
        arquivos->answer(f.fileName());
        QTest::mouseClick(filho<QPushButton>(*janela, "BtnInserirAnexo"), Qt::LeftButton);
        settle();
        QTest::keyClicks(filho<QPlainTextEdit>(*janela, "DBRichEditConteudo"), u8(descricao));
    }
    filho<QPushButton>(*janela, "BtnInserirAnexo")->setFocus();
    // Two files were offered, so two records have to be there. Another number is reported, and the
    // pictures are taken anyway to show the state reached.
    if (janela->FrameAnexo->QueryAnexo.recordCount() != 2)
        fotos.falha(QStringLiteral("os anexos não entraram na solicitação: ") + s.mensagens());
    fotos.salva(*dimensiona(*janela, QSize(640, 640)), "TFormSolCredenciamentoDocente.png");

    // Brings the edits still pending in the controls into the data set, because the summary below
    // reads QuerySolicitacao and would otherwise miss them.
    janela->ConfirmaEdicaoCorrente();
    // The summary is shown without running the save, so the request never reaches the database
    // from here.
    credenciamento::TFormConfirmacaoSolCredenciamento confirmacao(&s.principal());
    confirmacao.SetDataSet(janela->QuerySolicitacao);
    confirmacao.show();
    confirmacao.adjustSize();
    settle();
    fotos.salva(confirmacao, "TFormConfirmacaoSolCredenciamento.png");
    confirmacao.reject();
    // Throws away the new request, so that closing the window has nothing to ask.
    s.principal().acao(u8("ActionCancelar"))->trigger();
    s.fechaJanelas();
}

// An external person of the demonstration and the institution with an
// address and contacts.
void janelasDeExternos(Sessao& s, Fotografo& fotos)
{
    frame::TFormPrincipal& principal = s.principal();
    principal.resize(1024, 700);
    pessoas::TFormExaminadorExterno* externa = nullptr;
    principal.CriaJanela(externa);
    pessoas::TFormInstituicao* instituicao = nullptr;
    if (externa) {
        // Opens the demonstration's external person by its fixed code.
        externa->AbreExaminador(1);
        if (QMdiSubWindow* sub = principal.mdiArea()->activeSubWindow()) {
            sub->resize(700, 480);
            fotos.salva(*sub, "FormExaminadorExterno.png");
        }
    } else {
        // Without the window this is reported here, and the institution is still tried.
        fotos.falha(QStringLiteral("a pessoa externa não abriu: ") + s.mensagens());
    }
    s.fechaJanelas();
    principal.CriaJanela(instituicao);
    if (instituicao) {
        // The same institution that the external researcher's search picks in pesquisasDeProjeto.
        instituicao->AbreInstituicao(9001);
        if (QMdiSubWindow* sub = principal.mdiArea()->activeSubWindow()) {
            // The sub-window takes the size its content asks for, as no particular size is needed
            // here.
            sub->adjustSize();
            fotos.salva(*sub, "FormInstituicao.png");
        }
    } else {
        fotos.falha(QStringLiteral("a instituição não abriu: ") + s.mensagens());
    }
    s.fechaJanelas();
}

// The versions of a revised demonstration discipline.
void janelasDeEnsino(Sessao& s, Fotografo& fotos)
{
    const frame::Contexto contexto = s.principal().contexto();
    // A revised discipline is one with more than one row in DISCIPLINATEMPORAL; of those the
    // lowest code is taken.
    const qlonglong disciplina =
        db::selectValue(contexto.db,
                        u8("SELECT MIN(A.CodAtividadeEnsino) FROM ATIVIDADEENSINO A WHERE "
                           "A.CodTipoAtivEnsino = 'D' AND (SELECT COUNT(*) FROM "
                           "DISCIPLINATEMPORAL V WHERE V.CodAtividadeEnsino = "
                           "A.CodAtividadeEnsino) > 1"))
            .toLongLong();
    // This window stands on the stack and outside the main window's area, so fechaJanelas does not
    // reach it: it is shown, loaded and closed here.
    ensino::TFormHistoricoAtividade historico(contexto);
    historico.resize(680, 580);
    historico.show();
    // Loaded after the window is shown, and settled before the picture, so that the versions
    // listed are laid out.
    historico.CarregaHistorico(disciplina);
    settle();
    fotos.salva(historico, "FormHistoricoAtividade.png");
    historico.close();
    settle();

    // The activity window on a discipline with prerequisites: its data, then
    // its prerequisite tab.
    const qlonglong comPreRequisito =
        db::selectValue(
            contexto.db,
            u8("SELECT MIN(A.CodAtividadeEnsino) FROM ATIVIDADEENSINO A JOIN PREREQPG P "
               "ON P.CodAtividadeEnsino = A.CodAtividadeEnsino WHERE "
               "A.CodTipoAtivEnsino = 'D'"))
            .toLongLong();
    ensino::TFormAtividadeEnsino* janela = nullptr;
    s.principal().CriaJanela(janela);
    if (!janela) {
        fotos.falha(QStringLiteral("a janela de atividades não abriu: ") + s.mensagens());
        return;
    }
    // The type is set before the activity is opened, since the window keeps a different frame for
    // the kinds of activity and FrameAtual below is the one of disciplines.
    janela->DefineTipoAtividade(QStringLiteral("D"));
    // MIN over no rows is null and becomes 0, in which case the revised discipline found above is
    // opened instead.
    janela->AbreAtividade(comPreRequisito ? comPreRequisito : disciplina);
    QWidget* sub = dimensiona(*janela, QSize(820, 600));
    fotos.salva(*sub, "FormAtividadeEnsino.png");
    QTabWidget* abas = janela->FrameAtual()->PageControl();
    // The prerequisites are on the last page, so it is reached by the count and not by a fixed
    // number.
    abas->setCurrentIndex(abas->count() - 1);
    settle();
    fotos.salva(*sub, "FormAtividadeEnsinoPreRequisito.png");
    s.fechaJanelas();
}

// A demonstration class offered in several periods, on "Oferecimento",
// "Horários" and "Atividade Professor", and the details of its newest offering.
void janelasDeTurmas(Sessao& s, Fotografo& fotos)
{
    // Looks for an offering of class B that is not cancelled and has a timetable starting in that
    // very period, so the timetable page is not empty. The highest activity and then the newest
    // period are taken.
    const db::RowSet oferta = db::select(
        Sessao::conexao(),
        u8("SELECT H.CodAtividadeEnsino, H.PeriodoLetivoValidade FROM HISTORICOTURMA H WHERE "
           "H.CodTurma = 'B' AND EXISTS (SELECT 1 FROM HORARIOTURMA T WHERE "
           "T.CodAtividadeEnsino = H.CodAtividadeEnsino AND T.CodTurma = 'B' AND "
           "T.PeriodoLetivoInicio = H.PeriodoLetivoValidade) AND H.IndicadorCancelamento = 'N' "
           "ORDER BY H.CodAtividadeEnsino DESC, H.PeriodoLetivoValidade DESC LIMIT 1"));
    // Nothing below makes sense without an offering, so this ends the section before a window is
    // created.
    if (!oferta.size()) {
        fotos.falha(QStringLiteral("nenhuma turma oferecida nos dados de demonstração"));
        return;
    }
    const qlonglong atividade = oferta.integer(0, QStringLiteral("CodAtividadeEnsino"));
    const qlonglong periodo = oferta.integer(0, QStringLiteral("PeriodoLetivoValidade"));
    ensino::TFormTurma* turma = nullptr;
    s.principal().CriaJanela(turma);
    if (!turma) {
        fotos.falha(QStringLiteral("a janela de turmas não abriu: ") + s.mensagens());
        return;
    }
    // The activity comes first because a class letter means something only within an activity.
    turma->SelecionaAtividade(atividade);
    // Set before the class is selected, so that the class opens on its offerings page.
    turma->AbaAbertura = ensino::TFormTurma::AbaOferecimento;
    turma->SelecionaTurma(QStringLiteral("B"));
    QWidget* sub = dimensiona(*turma, QSize(760, 560));
    fotos.salva(*sub, "FormTurma.png");
    // The offering's timetable and teachers, on their pages.
    turma->PageControlTurma()->setCurrentIndex(ensino::TFormTurma::AbaHorario);
    // The settle lets the page just turned to read and lay out its rows before the picture.
    settle();
    fotos.salva(*sub, "FormTurmaHorarios.png");
    turma->PageControlTurma()->setCurrentIndex(ensino::TFormTurma::AbaDocente);
    settle();
    fotos.salva(*sub, "FormTurmaAtividadeProfessor.png");
    s.fechaJanelas();

    ensino::TFormDadosTurma* dados = nullptr;
    s.principal().CriaJanela(dados);
    if (!dados) {
        fotos.falha(QStringLiteral("os dados da turma não abriram: ") + s.mensagens());
        return;
    }
    // There is no student here, so the window shows the class on its own; the hook registered in
    // app/aberturas.cpp sets this to true and passes the person too.
    dados->NivelDoAluno = false;
    // Activity, period and class are given in the same order as in that hook.
    dados->DefineAtividade(QString::number(atividade));
    dados->DefinePeriodoLetivo(QString::number(periodo));
    dados->DefineTurma(QStringLiteral("B"));
    // Reuses the pointer of the section's first window, whose sub-window is already closed.
    sub = dimensiona(*dados, QSize(720, 420));
    fotos.salva(*sub, "FormDadosTurma.png");
    s.fechaJanelas();
}

// Grade appropriation on the demonstration class with a student of every
// graded type, and the grade dialog of its first student.
void apropriacaoDeConceito(Sessao& s, Fotografo& fotos)
{
    // An enrolment of type 10 in class B leads to the class wanted; its unit is read too, because
    // the window asks for the unit first.
    const db::RowSet oferta = db::select(
        Sessao::conexao(),
        u8("SELECT H.CodAtividadeEnsino, H.PeriodoLetivoValidade, AE.CodOrgao FROM "
           "HISTORICOMATRICULATURMAPG H JOIN ATIVIDADEENSINO AE ON AE.CodAtividadeEnsino = "
           "H.CodAtividadeEnsino WHERE H.TipoRelacao = 10 AND H.CodTurma = 'B' LIMIT 1"));
    auto* janela = qobject_cast<ensino::TFormApropriaConceito*>(s.aciona("ActionApropriaConceito"));
    if (oferta.isEmpty() || !janela) {
        fotos.falha(QStringLiteral("a apropriação de conceito não abriu: ") + s.mensagens());
        return;
    }
    // The values are passed as a list even for a single field, which escolheNaPesquisa hands on to
    // the locate as a list.
    const auto escolheEm = [&s](QWidget& j, const char* botao, const char* campos,
                                QVariantList valores) {
        s.dialogos().addScript(escolhe(campos, valores));
        QTest::mouseClick(filho<QToolButton>(j, botao), Qt::LeftButton);
        settle();
    };
    escolheEm(*janela, "ComboEdit1Botao", "CodOrgao", {oferta.value(0, 2)});
    escolheEm(*janela, "ComboPeriodoBotao", "CodPeriodoLetivo", {oferta.value(0, 1)});
    // An activity can have several classes in the period, so the row is fixed by activity and
    // class together.
    escolheEm(*janela, "ComboAtividadeBotao", "CodAtividadeEnsino;CodTurma",
              {oferta.value(0, 0), QStringLiteral("B")});
    QWidget* sub = dimensiona(*janela, QSize(720, 480));
    fotos.salva(*sub, "TFormApropriaConceito.png");
    // The window's own double-click handler is called directly and gives back the grade dialog,
    // which is open without blocking. Null means that no student was there to open it on.
    ensino::TForm2* dialogo = janela->DBGrid1DblClick();
    if (!dialogo) {
        // The windows are closed on this way out too, so the next section starts with none open.
        fotos.falha(QStringLiteral("a turma não mostrou alunos: ") + s.mensagens());
        s.fechaJanelas();
        return;
    }
    settle();
    fotos.salva(*dialogo, "TForm2.png");
    s.fechaJanelas();
}

// The selection windows of the offered-activities and catalogue reports on
// the logo program's newest period with special-period offerings.
void relatoriosDeAtividades(Sessao& s, Fotografo& fotos)
{
    // The newest period in which the program has a special-period offering. MAX gives null when
    // there is none, and the loop below tests for it.
    const QVariant periodo = db::selectValue(
        Sessao::conexao(),
        u8("SELECT MAX(H.PeriodoLetivoValidade) FROM HISTORICOTURMA H JOIN ATIVIDADEENSINO AE "
           "ON AE.CodAtividadeEnsino = H.CodAtividadeEnsino WHERE AE.CodOrgao = :O AND "
           "H.IndicadorPeriodoEspecial = 'S'"),
        {{QStringLiteral("O"), schema::kDemoLogoProgram}});
    const auto escolheEm = [&s](QWidget& j, const char* botao, const char* campo,
                                const QVariant& valor) {
        s.dialogos().addScript(escolhe(campo, valor));
        QTest::mouseClick(filho<QToolButton>(j, botao), Qt::LeftButton);
        settle();
    };
    // Both windows name their program and period buttons alike, so one set of steps fills them.
    for (const auto& [acao, arquivo] :
         {std::pair{"ActionAtividadesOferecidas", "TFormSelecionaRelAtividadesOferecidas.png"},
          std::pair{"ActionRelAtividadeEnsino", "TFormSelecionaRelAtividadesEnsino.png"}}) {
        QWidget* janela = s.aciona(acao);
        if (!janela || periodo.isNull()) {
            fotos.falha(QStringLiteral("%1 não abriu: ").arg(QLatin1String(acao)) + s.mensagens());
            // One report that cannot be prepared does not keep the other from being pictured.
            continue;
        }
        escolheEm(*janela, "EditProgramaBotao", "CodOrgao", schema::kDemoLogoProgram);
        escolheEm(*janela, "EditPeriodoBotao", "CodPeriodoLetivo", periodo);
        // The two options are looked up with findChild and not required, so a window that lacks
        // one of them is passed without it.
        if (auto* especial = janela->findChild<QCheckBox*>(QStringLiteral("CBPeriodoEspecial")))
            especial->setChecked(true);
        if (auto* completo = janela->findChild<QRadioButton*>(QStringLiteral("RbCompleto")))
            completo->setChecked(true);
        fotos.salva(*janela->parentWidget(), arquivo);
    }
    s.fechaJanelas();
}

// The offering of the newest period's classes of the unit whose next period
// has a class calendar, two of them marked: one with its timetable, one
// with the option boxes' copies.
void oferecimentoDeTurmas(Sessao& s, Fotografo& fotos)
{
    // The destination is a period with an event of type 1, later than the newest period of any
    // class B; the origin is the unit's newest period with classes before that destination. The
    // earliest such destination is used, then the lowest unit.
    const db::RowSet escolha = db::select(
        Sessao::conexao(),
        u8("SELECT E.CodOrgao, E.CodPeriodoLetivo AS Destino, (SELECT "
           "MAX(H.PeriodoLetivoValidade) FROM HISTORICOTURMA H JOIN ATIVIDADEENSINO AE ON "
           "AE.CodAtividadeEnsino = H.CodAtividadeEnsino WHERE AE.CodOrgao = E.CodOrgao AND "
           "H.PeriodoLetivoValidade < E.CodPeriodoLetivo) AS Origem FROM EVENTOACADEMICO E WHERE "
           "E.CodTipoEvento = 1 AND E.CodPeriodoLetivo > (SELECT MAX(PeriodoLetivoValidade) FROM "
           "HISTORICOTURMA WHERE CodTurma = 'B') AND EXISTS (SELECT 1 FROM PROGRAMAPG P WHERE "
           "P.CodOrgao = E.CodOrgao) AND EXISTS (SELECT 1 FROM HISTORICOTURMA H JOIN "
           "ATIVIDADEENSINO AE ON AE.CodAtividadeEnsino = H.CodAtividadeEnsino WHERE AE.CodOrgao "
           "= E.CodOrgao AND H.PeriodoLetivoValidade < E.CodPeriodoLetivo) ORDER BY "
           "E.CodPeriodoLetivo, E.CodOrgao LIMIT 1"));
    auto* janela =
        qobject_cast<ensino::TFormOferecimentoTurmas2*>(s.aciona("ActionCopiaOferecTurma"));
    // The dialogs are answered with the query's values, so an empty result is treated like a
    // window that did not open.
    if (!janela || escolha.isEmpty()) {
        fotos.falha(QStringLiteral("o oferecimento de turmas não abriu: ") + s.mensagens());
        return;
    }
    const std::pair<const char*, const char*> passos[] = {{"EditProgramaButton", "CodOrgao"},
                                                          {"EditOrigemButton", "Origem"},
                                                          {"EditDestinoButton", "Destino"}};
    for (const auto& [botao, coluna] : passos) {
        // Origin and destination are both searched by CodPeriodoLetivo, though their values come
        // from columns named Origem and Destino. The program button has its own field.
        const bool periodo = QLatin1String(botao) != QLatin1String("EditProgramaButton");
        s.dialogos().addScript(escolhe(periodo ? "CodPeriodoLetivo" : "CodOrgao",
                                       escolha.value(0, QString::fromLatin1(coluna))));
        QTest::mouseClick(filho<QToolButton>(*janela, botao), Qt::LeftButton);
        settle();
    }
    QWidget* sub = dimensiona(*janela, QSize(860, 560));
    auto* grade = filho<ui::DBGrid>(*janela, "GridAtividades");
    db::DataSet& lista = janela->QueryAtividadesTurma;
    // Clicks a cell by its row and the heading of its column, so the steps stay right when the
    // grid's columns are reordered.
    const auto clica = [&](int linha, const char* titulo) {
        for (int c = 0; c < grade->model()->columnCount(); ++c)
            if (grade->model()->headerData(c, Qt::Horizontal).toString() == u8(titulo)) {
                const QRect r = grade->visualRect(grade->model()->index(linha, c));
                QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, r.center());
                settle();
            }
    };
    int marcadas = 0;
    // Walks the classes not yet offered until two are marked. The first of them is clicked under
    // "Hora" and the second under "Oferecer", since marcadas is compared before it is raised: 0
    // gives the first title and 1 the second.
    for (int i = 0; i < lista.recordCount() && marcadas < 2; ++i)
        if (lista.valueAt(i, lista.fieldIndex(QStringLiteral("indJaOferecida"))).toString() ==
            QLatin1String("N"))
            clica(i, marcadas++ == 0 ? "Hora" : "Oferecer");
    // No mark at all means that the list was empty or had only classes already offered, which
    // would leave the picture without its point.
    if (marcadas == 0)
        fotos.falha(QStringLiteral("o oferecimento de turmas não listou turmas: ") + s.mensagens());
    fotos.salva(*sub, "TFormOferecimentoTurmas2.png");
    s.fechaJanelas();
}

// The teaching plan of the newest demonstration offering that has one, and
// the data sheet of the newest offering of a class joined to an aggregating
// class, in the standard preview.
void planoEDadosDeTurma(Sessao& s, Fotografo& fotos)
{
    // The highest activity code with a teaching plan, at its newest period. The order makes the
    // choice repeatable.
    const db::RowSet plano = db::select(
        Sessao::conexao(), u8("SELECT CodAtividadeEnsino, CodTurma, PeriodoLetivoValidade FROM "
                              "PLANOENSINOTURMA ORDER BY CodAtividadeEnsino DESC, "
                              "PeriodoLetivoValidade DESC LIMIT 1"));
    ensino::TFormTurma* turma = nullptr;
    if (!plano.isEmpty())
        s.principal().CriaJanela(turma);
    // The pointer is null both when no plan was found and when the window was not created, so this
    // one test covers the two.
    if (!turma) {
        fotos.falha(QStringLiteral("nenhum plano de ensino a mostrar: ") + s.mensagens());
    } else {
        turma->SelecionaAtividade(plano.integer(0, QStringLiteral("CodAtividadeEnsino")));
        turma->AbaAbertura = ensino::TFormTurma::AbaOferecimento;
        turma->SelecionaTurma(plano.text(0, QStringLiteral("CodTurma")));
        // The class may have several offerings, and the plan belongs to one of them, so the window
        // is moved to that period before its plan page is shown.
        turma->PosicionaOferecimento(plano.integer(0, QStringLiteral("PeriodoLetivoValidade")));
        turma->PageControlTurma()->setCurrentIndex(ensino::TFormTurma::AbaPlano);
        QWidget* sub = dimensiona(*turma, QSize(760, 560));
        fotos.salva(*sub, "FormTurmaPlano.png");
    }
    s.fechaJanelas();

    // A class joined to another carries the aggregating activity's code; the newest offering that
    // is not cancelled is taken.
    const db::RowSet oferta = db::select(
        Sessao::conexao(),
        u8("SELECT T.CodAtividadeEnsino, T.CodTurma, T.NrSeqTurma, H.PeriodoLetivoValidade FROM "
           "TURMA T JOIN HISTORICOTURMA H ON H.CodAtividadeEnsino = T.CodAtividadeEnsino AND "
           "H.CodTurma = T.CodTurma AND H.NrSeqTurma = T.NrSeqTurma WHERE "
           "T.AgregadaCodAtividadeEnsino IS NOT NULL AND H.IndicadorCancelamento = 'N' ORDER BY "
           "H.PeriodoLetivoValidade DESC LIMIT 1"));
    if (oferta.isEmpty()) {
        fotos.falha(QStringLiteral("nenhuma turma agregada nos dados de demonstração"));
        return;
    }
    s.principal().resize(1100, 800);
    // The report object has to live while its preview is open, so the windows are closed before
    // the function ends.
    ensino::TRelTurma rel(Sessao::conexao());
    rel.DefineOferecimento(oferta.integer(0, QStringLiteral("CodAtividadeEnsino")),
                           oferta.text(0, QStringLiteral("CodTurma")),
                           oferta.integer(0, QStringLiteral("NrSeqTurma")),
                           oferta.integer(0, QStringLiteral("PeriodoLetivoValidade")));
    // The data is read after the offering is named and before the preview lays it out; the three
    // calls depend on this order.
    rel.AbreDados();
    rel.Preview();
    fotografaPreview(s, fotos, "RelTurma.png", QStringLiteral("os dados de turma"));
    s.fechaJanelas();
}

// The closing window on the demonstration program's offerings with a row
// marked, and the attendance lists on the class with two teachers.
void fechamentoEListas(Sessao& s, Fotografo& fotos)
{
    // Both windows work on the offering of a class B with a teaching plan, and its unit is brought
    // along to answer the program searches.
    const db::RowSet oferta = db::select(
        Sessao::conexao(),
        u8("SELECT PT.CodAtividadeEnsino, PT.PeriodoLetivoValidade, AE.CodOrgao FROM "
           "PLANOENSINOTURMA PT JOIN ATIVIDADEENSINO AE ON AE.CodAtividadeEnsino = "
           "PT.CodAtividadeEnsino WHERE PT.CodTurma = 'B' ORDER BY PT.CodAtividadeEnsino LIMIT 1"));
    if (!oferta.size()) {
        fotos.falha(QStringLiteral("nenhuma turma com plano de ensino nos dados de demonstração"));
        return;
    }
    const qlonglong atividade = oferta.integer(0, QStringLiteral("CodAtividadeEnsino"));
    const qlonglong periodo = oferta.integer(0, QStringLiteral("PeriodoLetivoValidade"));
    const qlonglong orgao = oferta.integer(0, QStringLiteral("CodOrgao"));
    // Queues the answer to the next search without pressing the button, which the callers do
    // because the two windows name theirs differently.
    const auto responde = [&s](const QString& campo, const QVariant& valor) {
        s.dialogos().addScript([campo, valor](QDialog& d) { escolheNaPesquisa(d, campo, valor); });
    };

    auto* fecha = qobject_cast<ensino::TFormFechaTurma*>(s.aciona("ActionFechaTurma"));
    if (!fecha)
        return;
    responde(QStringLiteral("CodOrgao"), orgao);
    // The click returns after the search was answered, so the period can be asked for right away.
    filho<QToolButton>(*fecha, "BotaoPrograma")->click();
    responde(QStringLiteral("CodPeriodoLetivo"), periodo);
    filho<QToolButton>(*fecha, "BotaoPeriodo")->click();
    QWidget* sub = dimensiona(*fecha, QSize(640, 600));
    // The double-click handler works on the current record, so the class is located first. The
    // handler is called directly instead of through the mouse.
    if (fecha->QueryTurma.locate(QStringLiteral("CodAtividadeEnsino"), atividade))
        fecha->GridDblClick();
    fotos.salva(*sub, "FormFechaTurma.png");
    // The mark undone, so that the window closes without a question.
    fecha->GridDblClick();
    s.fechaJanelas();

    auto* listas =
        qobject_cast<ensino::TFormListasFrequencia*>(s.aciona("ActionRelListaFrequencia"));
    if (!listas)
        return;
    responde(QStringLiteral("CodOrgao"), orgao);
    filho<QToolButton>(*listas, "BotaoPrograma1")->click();
    auto* periodos = filho<QComboBox>(*listas, "ComboBoxPeriodoLetivo1");
    // The index is looked up by the period's code, kept as the item's data, and not by the text
    // shown.
    periodos->setCurrentIndex(periodos->findData(periodo));
    // The choice was made from code, so the window is told of it directly, as it would be after a
    // person's choice.
    listas->PeriodoEscolhido(periodos->currentIndex());
    responde(QStringLiteral("CodAtividadeEnsino"), atividade);
    filho<QToolButton>(*listas, "BotaoAtividade1")->click();
    sub = listas->parentWidget();
    // Same arithmetic as dimensiona for a content of 620 by 620.
    sub->resize(sub->size() + QSize(620, 620) - listas->size());
    fotos.salva(*sub, "FormListasFrequencia.png");
    s.fechaJanelas();
}

// The class selection tree open down to the offerings of the demonstration
// classes of the mathematics program.
void arvoreDeTurmas(Sessao& s, Fotografo& fotos)
{
    QWidget* janela = s.aciona("ActionTurma");
    if (!qobject_cast<ensino::TFormUniDepDisTur*>(janela))
        return;
    auto* arvore = filho<QTreeWidget>(*janela, "TreeView");
    // Opens the child of pai with the given text and returns it. A null parent or an unknown text
    // gives null, so calls can be nested without a test between the levels: when the department is
    // missing, the program is null as well.
    const auto expande = [](QTreeWidgetItem* pai, const QString& texto) -> QTreeWidgetItem* {
        for (int i = 0; pai && i < pai->childCount(); ++i)
            if (pai->child(i)->text(0) == texto) {
                pai->child(i)->setExpanded(true);
                return pai->child(i);
            }
        return nullptr;
    };
    // From the invisible root to the department, then to its program; each level is expanded
    // before its children are looked through.
    QTreeWidgetItem* programa =
        expande(expande(arvore->invisibleRootItem(), u8("Departamento de Matemática")),
                u8("Programa de Pós-Graduação em Matemática"));
    QTreeWidgetItem* oferta = nullptr;
    // Goes through the program's activities for a class "U" with at least two offerings and takes
    // its second. The loop does not stop at a hit, so the last activity that qualifies is the one
    // shown.
    for (int i = 0; programa && i < programa->childCount(); ++i) {
        QTreeWidgetItem* atividade = programa->child(i);
        atividade->setExpanded(true);
        if (QTreeWidgetItem* turma = expande(atividade, u8("U")); turma && turma->childCount() > 1)
            oferta = turma->child(1);
    }
    if (!oferta) {
        fotos.falha(QStringLiteral("a árvore de turmas não chegou aos oferecimentos"));
        return;
    }
    // Makes the offering current, so that it is the highlighted row of the picture.
    arvore->setCurrentItem(oferta);
    QWidget* sub = janela->parentWidget();
    sub->resize(sub->size() + QSize(620, 600) - janela->size());
    fotos.salva(*sub, "FormUniDepDisTur.png");
    s.fechaJanelas();
}

// A demonstration student with a photo and two links, on "Ingresso"; one
// with registrations on "Situação Acadêmica"; one advised, on "Orientação"; one
// on "Estrutura Curricular".
void janelasDeAlunos(Sessao& s, Fotografo& fotos)
{
    // The lowest code with a photo and more than one course link, so that both the picture and the
    // list of links are filled.
    const qlonglong aluno =
        db::selectValue(Sessao::conexao(),
                        u8("SELECT MIN(P.CodPessoa) FROM ADMINI.PESSOA P WHERE P.Foto IS NOT NULL "
                           "AND (SELECT COUNT(*) FROM ALUNOCURSOPG A WHERE A.CodPessoa = "
                           "P.CodPessoa) > 1"))
            .toLongLong();
    s.principal().resize(1024, 700);
    alunos::TFormPessoa* janela = nullptr;
    s.principal().CriaJanela(janela);
    if (!janela) {
        fotos.falha(QStringLiteral("a janela do aluno não abriu: ") + s.mensagens());
        return;
    }
    janela->AbrePessoa(aluno);
    // Called by hand because a tab widget sends no change signal when the page asked for is
    // already the current one, and the first page would then stay unread.
    janela->PageControlAlunoChange();
    janela->PageControlAluno()->setCurrentIndex(alunos::TFormPessoa::AbaIngresso);
    settle();
    QWidget* sub = janela->parentWidget();
    // The size is set once; the pictures after this one load other students into the same window
    // and keep it.
    sub->resize(sub->size() + QSize(800, 540) - janela->size());
    fotos.salva(*sub, "FormPessoa.png");
    // The student with the most registrations, on "Situação Acadêmica".
    janela->AbrePessoa(db::selectValue(Sessao::conexao(),
                                       u8("SELECT CodPessoa FROM REGISTROALUNOPG GROUP BY "
                                          "CodPessoa ORDER BY COUNT(*) DESC, CodPessoa LIMIT 1"))
                           .toLongLong());
    // The page is chosen after the person, so that the tab is shown for the new student.
    janela->PageControlAluno()->setCurrentIndex(alunos::TFormPessoa::AbaSituacao);
    settle();
    fotos.salva(*sub, "FormPessoaSituacao.png");
    // A student with an advisor and two co-advisors, on "Orientação".
    janela->AbrePessoa(
        db::selectValue(Sessao::conexao(), u8("SELECT MIN(CodPessoa) FROM ORIENTACAOPG"))
            .toLongLong());
    // The student opened just before is the lowest code with an advising.
    janela->PageControlAluno()->setCurrentIndex(alunos::TFormPessoa::AbaOrientacao);
    settle();
    fotos.salva(*sub, "FormPessoaOrientacao.png");
    // A student who left a link for a later one, on "Estrutura Curricular".
    janela->AbrePessoa(
        db::selectValue(Sessao::conexao(), u8("SELECT MIN(CodPessoa) FROM ALUNOCURRICULOPG WHERE "
                                              "PeriodoLetivoFim IS NOT NULL"))
            .toLongLong());
    janela->PageControlAluno()->setCurrentIndex(alunos::TFormPessoa::AbaCurriculo);
    // Settled again, as the fourth student's curriculum has to be read before the picture.
    settle();
    fotos.salva(*sub, "FormPessoaCurriculo.png");
    s.fechaJanelas();
}

// A demonstration student's activities, and the long text of the project's
// description.
void atividadesDeAlunos(Sessao& s, Fotografo& fotos)
{
    // A student with a thesis project; the pages and pictures below all belong to this one person.
    const qlonglong aluno =
        db::selectValue(Sessao::conexao(), u8("SELECT MIN(CodPessoa) FROM PROJETOALUNOPG"))
            .toLongLong();
    alunos::TFormPessoa* janela = nullptr;
    s.principal().CriaJanela(janela);
    if (!janela) {
        fotos.falha(QStringLiteral("a janela do aluno não abriu: ") + s.mensagens());
        return;
    }
    // The person is loaded first, then the activities page is shown for that person.
    janela->AbrePessoa(aluno);
    janela->PageControlAluno()->setCurrentIndex(alunos::TFormPessoa::AbaAtividades);
    settle();
    QWidget* sub = janela->parentWidget();
    // Room for the project's committee and the thesis's assessment.
    sub->resize(sub->size() + QSize(1000, 640) - janela->size());
    fotos.salva(*sub, "FormPessoaAtividades.png");
    alunos::TFrameAcompanhaAtividadeEnsino* atividades = janela->Atividades();
    // The thesis of the same project, then back on the project.
    atividades->PageControlProjeto()->setCurrentIndex(1);
    settle();
    fotos.salva(*sub, "FormPessoaTese.png");
    // Returns the inner pages to the project, which is also where the long text opened at the end
    // comes from.
    atividades->PageControlProjeto()->setCurrentIndex(0);
    // The same student's teaching internship.
    QTabWidget* tipos = atividades->PageControlAtividade();
    tipos->setCurrentWidget(atividades->findChild<QWidget*>(QStringLiteral("pg0151")));
    settle();
    fotos.salva(*sub, "FormPessoaEstagioDocencia.png");
    // Leaves the teaching internship for the first kind of activity, so the description opened
    // next belongs to the page in front.
    tipos->setCurrentIndex(0);
    settle();
    atividades->AbreTextoLongo(
        atividades->findChild<QPlainTextEdit*>(QStringLiteral("MemoDescricaoProjeto")),
        u8("Descrição"), &atividades->QueryProjeto, QStringLiteral("Descricao"));
    // The long text opens in a window of its own, found by its class below the main window. When
    // it is absent nothing is said here, and completo reports the missing picture.
    if (auto* texto = s.principal().findChild<frame::TFAtividadeEnsinoSumula*>())
        fotos.salva(*texto->parentWidget(), "AtividadeEnsinoSumula.png");
    s.fechaJanelas();
}

// The demonstration student with the most enrolments, on "Atividade Programada".
void historicoDeAlunos(Sessao& s, Fotografo& fotos)
{
    // Grouped by person and link, so it is the link with the most enrolments that is found and not
    // the person's total over several links.
    const db::RowSet vinculo = db::select(
        Sessao::conexao(),
        u8("SELECT CodPessoa, NrSeqAlunoCursoPG FROM HISTORICOMATRICULATURMAPG GROUP BY CodPessoa, "
           "NrSeqAlunoCursoPG ORDER BY COUNT(*) DESC, CodPessoa LIMIT 1"));
    alunos::TFormPessoa* janela = nullptr;
    s.principal().CriaJanela(janela);
    if (!janela || vinculo.isEmpty()) {
        fotos.falha(QStringLiteral("a janela do aluno não abriu: ") + s.mensagens());
        return;
    }
    janela->AbrePessoa(vinculo.integer(0, QStringLiteral("CodPessoa")));
    // Loading the person is not enough, as there may be several links: the one counted above is
    // located in the entry page's list before the history is shown.
    janela->Ingresso()->QueryAlunoCursoPG.locate(
        QStringLiteral("NrSeqAlunoCursoPG"), vinculo.value(0, QStringLiteral("NrSeqAlunoCursoPG")));
    janela->PageControlAluno()->setCurrentIndex(alunos::TFormPessoa::AbaHistorico);
    settle();
    QWidget* sub = dimensiona(*janela, QSize(800, 540));
    fotos.salva(*sub, "FormPessoaHistorico.png");
    s.fechaJanelas();
}

// The special, post-doctoral and sandwich windows on a demonstration person
// of each kind: identification, "Registros" and "Orientação".
template <class Janela>
void alunoDisciplina(Sessao& s, Fotografo& fotos, const char* tipo, const char* pagina,
                     const char* arquivo)
{
    // The left join keeps people without an advising, and the CASE gives 0 to those with one and 1
    // to the others, so an advised person is preferred and another is taken when there is none.
    const qlonglong pessoa =
        db::selectValue(Sessao::conexao(),
                        u8("SELECT D.CodPessoa FROM ALUNODISCIPLINAPG D LEFT JOIN "
                           "ORIENTACAOALUNODISCIPLINAPG O ON O.CodPessoa = D.CodPessoa WHERE "
                           "D.CodTipoVinculo = :T ORDER BY CASE WHEN O.CodPessoa IS NULL THEN 1 "
                           "ELSE 0 END, D.CodPessoa LIMIT 1"),
                        {{QStringLiteral("T"), u8(tipo)}})
            .toLongLong();
    Janela* janela = nullptr;
    s.principal().CriaJanela(janela);
    if (!janela) {
        fotos.falha(QStringLiteral("a janela não abriu: ") + s.mensagens());
        return;
    }
    janela->AbrePessoa(pessoa);
    // The change handler is run by hand, since turning to the page that is already current sends
    // no signal.
    janela->PageControlAlunoChange();
    janela->PageControlAluno()->setCurrentWidget(filho(*janela, pagina));
    settle();
    QWidget* sub = janela->parentWidget();
    // Takes the larger of the window's wish and 800 by 540 in each direction: a hint of 900 by 500
    // gives 900 by 540.
    sub->resize(sub->size() + janela->sizeHint().expandedTo(QSize(800, 540)) - janela->size());
    settle();
    fotos.salva(*sub, arquivo);
    s.fechaJanelas();
}

void alunosSemCurso(Sessao& s, Fotografo& fotos)
{
    // The three kinds have window classes and page names of their own, so the shared steps are a
    // template called once for each, with the bond type to look for.
    alunoDisciplina<alunos::TFormAlunoEspecial>(s, fotos, "1", "TabSheetIdent",
                                                "FormAlunoDisciplina.png");
    alunoDisciplina<alunos::TFormAlunoPosDoutorado>(s, fotos, "4", "TabSheetIngresso",
                                                    "FormAlunoPosDoutorado.png");
    alunoDisciplina<alunos::TFormAlunoSanduiche>(s, fotos, "5", "TabSheetOrientacao",
                                                 "FormAlunoSanduiche.png");
}

// The stricto-sensu demonstration course with the most students.
qlonglong cursoStrictoComMaisAlunos()
{
    return db::selectValue(
               Sessao::conexao(),
               u8("SELECT A.CodCurso FROM ALUNOCURSOPG A JOIN CURSOPG C ON C.CodCurso = "
                  "A.CodCurso JOIN NIVELCURSOPG N ON N.CodNivelCursoPG = "
                  "C.CodNivelCursoPG WHERE N.AmbitoNivelCursoPG = 'S' GROUP BY "
                  "A.CodCurso ORDER BY COUNT(*) DESC, A.CodCurso LIMIT 1"))
        .toLongLong();
}

// The batch entry of an English test for the stricto-sensu demonstration
// course with the most students, one of them marked proficient.
void proficienciaEmLote(Sessao& s, Fotografo& fotos)
{
    const qlonglong curso = cursoStrictoComMaisAlunos();
    // The action's window is checked by its class, so an older window in front is not mistaken for
    // it.
    auto* janela = qobject_cast<alunos::TFormCadastroProficiencia*>(s.aciona("ActionProficiencia"));
    if (!janela) {
        fotos.falha(QStringLiteral("a janela de proficiência não abriu: ") + s.mensagens());
        return;
    }
    // Its size first: the list's columns fit it as the list is read.
    QWidget* sub = janela->parentWidget();
    sub->resize(sub->size() + QSize(640, 620) - janela->size());
    settle();
    // Finds the course in the search's data set, clicks its row and accepts.
    s.dialogos().addScript([curso](QDialog& pesquisa) {
        auto* grade = filho<ui::DBGrid>(pesquisa, "Grid");
        db::DataSet& cursos = *grade->dataSource()->dataSet();
        cursos.locate(QStringLiteral("CodCurso"), curso);
        pesquisa.resize(400, 600);
        settle();
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                          grade->visualRect(grade->model()->index(cursos.recNo() - 1, 0)).center());
        QTest::mouseClick(filho<QPushButton>(pesquisa, "btOk"), Qt::LeftButton);
    });
    // The click runs the script above before it returns, so the language and date below are filled
    // with the course already chosen.
    QTest::mouseClick(filho<QToolButton>(*janela, "BotaoCurso"), Qt::LeftButton);
    auto* idioma = filho<QComboBox>(*janela, "ComboIdioma");
    idioma->setFocus();
    // Steps down with the keyboard to the language wanted and gives up at the last item, so a
    // language that is not listed cannot hang the run.
    while (idioma->currentText() != u8("Inglês") && idioma->currentIndex() < idioma->count() - 1)
        QTest::keyClick(idioma, Qt::Key_Down);
    auto* prova = filho<QLineEdit>(*janela, "EditDataProva");
    prova->setFocus();
    // Puts the cursor at the start without selecting, so that the eight digits fill the date from
    // its first position.
    prova->home(false);
    // Day, month and year without separators: 10 June 2026.
    QTest::keyClicks(prova, QStringLiteral("10062026"));
    QTest::mouseClick(filho<QRadioButton>(*janela, "RadioProficienteSim"), Qt::LeftButton);
    fotos.salva(*sub, "FormCadastroProficiencia.png");
    s.fechaJanelas();
}

// The course history of the first demonstration student with an external
// credit: what is still to move on the left, the history on the right.
void historicoDoCurso(Sessao& s, Fotografo& fotos)
{
    // An external credit is a history row with CodAtividadeExtra filled. The first such link by
    // person and sequence is used, and its course is read because the window asks for the course
    // before the student.
    const db::RowSet vinculo = db::select(
        Sessao::conexao(),
        u8("SELECT AC.CodPessoa, AC.CodCurso FROM HISTORICOCURSOALUNOPG H JOIN ALUNOCURSOPG AC ON "
           "AC.CodPessoa = H.CodPessoa AND AC.NrSeqAlunoCursoPG = H.NrSeqAlunoCursoPG WHERE "
           "H.CodAtividadeExtra IS NOT NULL ORDER BY H.CodPessoa, H.NrSeqAlunoCursoPG LIMIT 1"));
    auto* janela =
        qobject_cast<alunos::TFormHistoricoAluno*>(s.aciona("ActionHistoricoAlunoNoCurso"));
    // Tested after the action, with one message for both cases.
    if (vinculo.isEmpty() || !janela) {
        fotos.falha(QStringLiteral("o histórico do curso não abriu: ") + s.mensagens());
        return;
    }
    const QVariant curso = vinculo.value(0, QStringLiteral("CodCurso"));
    const QVariant pessoa = vinculo.value(0, QStringLiteral("CodPessoa"));
    // The course and the student are asked for in two searches, each with its script queued right
    // before its click.
    s.dialogos().addScript(
        [curso](QDialog& d) { escolheNaPesquisa(d, QStringLiteral("CodCurso"), curso); });
    QTest::mouseClick(filho<QToolButton>(*janela, "EditCursoButton"), Qt::LeftButton);
    s.dialogos().addScript(
        [pessoa](QDialog& d) { escolheNaPesquisa(d, QStringLiteral("CodPessoa"), pessoa); });
    QTest::mouseClick(filho<QToolButton>(*janela, "EditAlunoButton"), Qt::LeftButton);
    settle();
    QWidget* sub = janela->parentWidget();
    // A wide window, since the two lists stand side by side.
    sub->resize(sub->size() + QSize(1180, 720) - janela->size());
    fotos.salva(*sub, "FormHistoricoAluno.png");
    s.fechaJanelas();
}

// A leave for the active students of the stricto-sensu demonstration course
// with the most students, all of them marked.
void afastamentoEmLote(Sessao& s, Fotografo& fotos)
{
    // Shares its course with proficienciaEmLote, so the two batch windows show the same students.
    const qlonglong curso = cursoStrictoComMaisAlunos();
    auto* janela = qobject_cast<alunos::TFormAfastamentoDesligamentoAlunoSS*>(
        s.aciona("ActionAfastDesligAlunoStrictoSensu"));
    if (!janela) {
        fotos.falha(QStringLiteral("a janela de afastamento não abriu: ") + s.mensagens());
        return;
    }
    s.dialogos().addScript(escolhe("CodCurso", curso));
    // The script queued above answers the course search while this click runs.
    QTest::mouseClick(filho<QToolButton>(*janela, "BotaoCurso"), Qt::LeftButton);
    auto* data = filho<QLineEdit>(*janela, "EditData");
    data->setFocus();
    data->home(false);
    QTest::keyClicks(data, QStringLiteral("10062026"));
    // Return confirms the date before the registration is chosen.
    QTest::keyClick(data, Qt::Key_Return);
    // The empty value skips the locate in escolheNaPesquisa, so the first registration listed is
    // taken.
    s.dialogos().addScript(escolhe("CodRegistroAluno", {}));
    QTest::mouseClick(filho<QToolButton>(*janela, "BotaoRegistro"), Qt::LeftButton);
    // Marks all the students listed, through the window's mark-all button.
    QTest::mouseClick(filho<QPushButton>(*janela, "BotaoMarcaSim"), Qt::LeftButton);
    QWidget* sub = dimensiona(*janela, QSize(640, 560));
    fotos.salva(*sub, "FormAfastamentoDesligamentoAlunoSS.png");
    // Nothing is saved: the window closes without its registrations.
    janela->Cancelamento();
    s.fechaJanelas();
}

// The demonstration special students of one unit listed for admission to a
// course of that unit, all marked; and the class enrolments of the student
// of another unit's course in that unit's classes.
void ingressoEOutroPrograma(Sessao& s, Fotografo& fotos)
{
    // The course is the lowest one of the unit that person 3851 belongs to as a student without a
    // course. Without a match the result is 0, which the test below treats as a failure.
    const qlonglong curso =
        db::selectValue(Sessao::conexao(),
                        u8("SELECT MIN(C.CodCurso) FROM CURSOPG C JOIN ALUNODISCIPLINAPG A ON "
                           "A.CodOrgao = C.CodOrgao WHERE A.CodPessoa = 3851"))
            .toLongLong();
    auto* janela = qobject_cast<alunos::TFormAlunoEspecialParaRegular*>(
        s.aciona("ActionAlunoEspecialParaRegular"));
    if (!janela || curso == 0) {
        fotos.falha(QStringLiteral("a janela de ingresso não abriu: ") + s.mensagens());
        return;
    }
    // The same answer to a course search as in proficienciaEmLote: locate, click the row, accept.
    s.dialogos().addScript([curso](QDialog& pesquisa) {
        auto* grade = filho<ui::DBGrid>(pesquisa, "Grid");
        db::DataSet& cursos = *grade->dataSource()->dataSet();
        cursos.locate(QStringLiteral("CodCurso"), curso);
        pesquisa.resize(400, 600);
        settle();
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                          grade->visualRect(grade->model()->index(cursos.recNo() - 1, 0)).center());
        QTest::mouseClick(filho<QPushButton>(pesquisa, "btOk"), Qt::LeftButton);
    });
    QTest::mouseClick(filho<QToolButton>(*janela, "BotaoCurso"), Qt::LeftButton);
    // Types a date from the field's first position and confirms it with Return.
    const auto digita = [janela](const char* campo, const char* data) {
        auto* e = filho<QLineEdit>(*janela, campo);
        e->setFocus();
        e->home(false);
        QTest::keyClicks(e, QString::fromLatin1(data));
        QTest::keyClick(e, Qt::Key_Return);
    };
    digita("EditDataIngresso", "01042026");
    // The range is chosen before its two dates are typed, so that they go into fields already in
    // use.
    QTest::mouseClick(filho<QRadioButton>(*janela, "RadioIngressoEntre"), Qt::LeftButton);
    digita("EditDataInicial", "01012024");
    digita("EditDataFinal", "31122026");
    // The search uses the entry range typed above; marking comes after it because there is nothing
    // to mark before the list is filled.
    QTest::mouseClick(filho<QPushButton>(*janela, "BotaoBuscar"), Qt::LeftButton);
    QTest::mouseClick(filho<QPushButton>(*janela, "BotaoMarcar"), Qt::LeftButton);
    QWidget* sub = dimensiona(*janela, QSize(720, 560));
    fotos.salva(*sub, "FormIngressoRegular.png");
    s.fechaJanelas();

    alunos::TFormAlunoOutroPrograma* outro = nullptr;
    s.principal().CriaJanela(outro);
    if (!outro) {
        fotos.falha(QStringLiteral("a janela de aluno de outro programa não abriu"));
        return;
    }
    // The window takes the person and the link as fields and reads them in Carrega, so both are
    // set first.
    outro->CodPessoaAluno = 3854;
    outro->NrSeqAlunoCursoPGAluno = 1;
    outro->Carrega();
    auto* abas = filho<QTabWidget>(*outro, "PageControl");
    abas->setCurrentWidget(filho<QWidget>(*outro, "TabSheetHistorico"));
    // The pointer now stands for the second window's sub-window; the first was closed above.
    sub = dimensiona(*outro, QSize(720, 560));
    fotos.salva(*sub, "FormAlunoOutroPrograma.png");
    s.fechaJanelas();
}

// A demonstration committee with its examiners.
void bancaDeAluno(Sessao& s, Fotografo& fotos)
{
    // A committee of type 'F'; the three columns are its student, link and activity, passed to the
    // window by position.
    const db::RowSet banca = db::select(
        Sessao::conexao(),
        u8("SELECT CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade FROM BANCACURSOPG "
           "WHERE TipoBanca = 'F' ORDER BY CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade "
           "LIMIT 1"));
    if (banca.size() == 0) {
        fotos.falha(QStringLiteral("nenhuma banca de demonstração"));
        return;
    }
    // Built on the stack and shown without exec, so the steps go on while it is open and it is
    // destroyed on return.
    alunos::TFormBanca janela(s.principal().contexto(), &s.principal(),
                              banca.value(0, 0).toLongLong(), banca.value(0, 1).toLongLong(),
                              banca.value(0, 2).toLongLong());
    janela.resize(720, 640);
    janela.show();
    settle();
    fotos.salva(janela, "FormBanca.png");
    // Closed by refusing it, so nothing is written.
    janela.reject();
}

// The regular enrolment window on the newest student of the office with a
// class taken and one still open to them, outside a web enrolment.
void matriculaEmTurma(Sessao& s, Fotografo& fotos)
{
    // The student must be enrolled in a class of the course's own unit, in a period where that
    // unit has no event of type 60, and another class of the unit in that period, not cancelled,
    // must still be open to them. That fills both lists of the window.
    const db::RowSet aluno = db::select(
        Sessao::conexao(),
        u8("SELECT H.CodPessoa, H.PeriodoLetivoValidade, AC.CodCurso FROM "
           "HISTORICOMATRICULATURMAPG H JOIN ALUNOCURSOPG AC ON AC.CodPessoa = H.CodPessoa AND "
           "AC.NrSeqAlunoCursoPG = H.NrSeqAlunoCursoPG JOIN CURSOPG CP ON CP.CodCurso = "
           "AC.CodCurso JOIN ATIVIDADEENSINO AE ON AE.CodAtividadeEnsino = H.CodAtividadeEnsino "
           "WHERE H.TipoRelacao = 6 AND AE.CodOrgao = CP.CodOrgao AND NOT EXISTS (SELECT 1 FROM "
           "EVENTOACADEMICO E WHERE E.CodPeriodoLetivo = H.PeriodoLetivoValidade AND E.CodOrgao "
           "= CP.CodOrgao AND E.CodTipoEvento = 60) AND EXISTS (SELECT 1 FROM HISTORICOTURMA T "
           "JOIN ATIVIDADEENSINO A ON A.CodAtividadeEnsino = T.CodAtividadeEnsino WHERE "
           "A.CodOrgao = CP.CodOrgao AND T.PeriodoLetivoValidade = H.PeriodoLetivoValidade AND "
           "T.IndicadorCancelamento = 'N' AND NOT EXISTS (SELECT 1 FROM HISTORICOMATRICULATURMAPG "
           "X WHERE X.CodPessoa = H.CodPessoa AND X.PeriodoLetivoValidade = "
           "T.PeriodoLetivoValidade AND X.CodAtividadeEnsino = T.CodAtividadeEnsino)) ORDER BY "
           "H.PeriodoLetivoValidade DESC, H.CodPessoa LIMIT 1"));
    auto* janela = qobject_cast<ensino::TFormMatricula*>(s.aciona("ActionMatriculaAlunoTurma"));
    if (aluno.isEmpty() || !janela) {
        fotos.falha(QStringLiteral("a matrícula em turma não abriu: ") + s.mensagens());
        return;
    }
    const QVariant curso = aluno.value(0, QStringLiteral("CodCurso"));
    const QVariant pessoa = aluno.value(0, QStringLiteral("CodPessoa"));
    // The search behind the program button is answered with a course, which is what it lists.
    s.dialogos().addScript(
        [curso](QDialog& d) { escolheNaPesquisa(d, QStringLiteral("CodCurso"), curso); });
    QTest::mouseClick(filho<QToolButton>(*janela, "BotaoPrograma"), Qt::LeftButton);
    auto* periodos = filho<QComboBox>(*janela, "EditPeriodo");
    // The period is picked by its code before the student is searched. A code that is not in the
    // list gives -1, which leaves the combo without a choice.
    periodos->setCurrentIndex(
        periodos->findData(aluno.value(0, QStringLiteral("PeriodoLetivoValidade"))));
    s.dialogos().addScript(
        [pessoa](QDialog& d) { escolheNaPesquisa(d, QStringLiteral("CodPessoa"), pessoa); });
    QTest::mouseClick(filho<QToolButton>(*janela, "BotaoAluno"), Qt::LeftButton);
    QWidget* sub = dimensiona(*janela, QSize(960, 620));
    fotos.salva(*sub, "FormMatriculaAtivdadeEnsino.png");
    s.fechaJanelas();
}

// The academic calendars valid in the middle of a semester, as the
// selection dialog that opens with the window chooses them.
void eventosAcademicos(Sessao& s, Fotografo& fotos)
{
    // Runs while the action is still opening the window, so it is queued before aciona. The
    // program filter is taken off and 15 April 2026 alone decides which calendars appear.
    s.dialogos().addScript([&fotos](QDialog& selecao) {
        filho<QCheckBox>(selecao, "CheckPrograma")->setChecked(false);
        filho<QDateEdit>(selecao, "DataVigencia")->setDate(QDate(2026, 4, 15));
        selecao.adjustSize();
        // The adjusted dialog is pictured with the filter already set and before OK closes it.
        fotos.salva(selecao, "TFLocalizaEventoAcademico.png");
        QTest::mouseClick(filho<QPushButton>(selecao, "BotaoOk"), Qt::LeftButton);
    });
    QWidget* janela = s.aciona("ActionEventoAcademico");
    if (!janela)
        return;
    settle();
    QWidget* sub = dimensiona(*janela, QSize(1000, 560));
    fotos.salva(*sub, "TFEventoAcademico.png");
    s.fechaJanelas();
}

// The project window's pickers: a person of the team searched by a first
// name and a surname joined with E, and a new external researcher with the
// institution picked in the external-units search.
void pesquisasDeProjeto(Sessao& s, Fotografo& fotos)
{
    const QSqlDatabase c = Sessao::conexao();
    // The commonest first name, and the surname of one person who has it.
    const db::RowSet nomes = db::select(
        c, u8("SELECT NomeConsulta FROM ADMINI.PESSOA WHERE NomeConsulta IS NOT NULL ORDER BY "
              "NomeConsulta"));
    // Counts how often each first word of a name occurs. The names come from NomeConsulta, the
    // same column the search below lists.
    QHash<QString, int> vezes;
    for (int r = 0; r < nomes.size(); ++r)
        ++vezes[nomes.value(r, 0).toString().section(QLatin1Char(' '), 0, 0)];
    QString nome;
    // Keeps the most frequent first name of at least three letters, and on equal counts the
    // alphabetically first. A hash has no fixed order, so without the second rule the name could
    // differ from one run to the next.
    for (auto v = vezes.cbegin(); v != vezes.cend(); ++v)
        if (v.key().size() >= 3 && (nome.isEmpty() || v.value() > vezes.value(nome) ||
                                    (v.value() == vezes.value(nome) && v.key() < nome)))
            nome = v.key();
    QString sobrenome;
    // Takes the last word of the first person with that name. The added space keeps a longer first
    // name with the same beginning from matching, and also passes over entries of a single word.
    for (int r = 0; r < nomes.size() && sobrenome.isEmpty(); ++r)
        if (nomes.value(r, 0).toString().startsWith(nome + QLatin1Char(' ')))
            sobrenome = nomes.value(r, 0).toString().section(QLatin1Char(' '), -1);
    // Without a name and a surname of at least three letters the combined search would show
    // nothing useful.
    if (nome.isEmpty() || sobrenome.size() < 3) {
        fotos.falha(QStringLiteral("nenhuma pessoa de nome e sobrenome para a pesquisa"));
        return;
    }

    bolsas::TFormLocaliza pessoa(c, &s.principal());
    // The dialog is general and gets its title and statement here, the way its callers set it up.
    pessoa.Prepara(u8("Selecione a Pessoa"),
                   u8("SELECT NomeConsulta NomePessoa, CodPessoa FROM ADMINI.v_PESSOA"));
    pessoa.resize(560, 420);
    pessoa.show();
    auto* acha = filho<QLineEdit>(pessoa, "EditAcha");
    // Opens the further options first, as the button that joins two terms is among them.
    QTest::mouseClick(filho<QToolButton>(pessoa, "btDemaisOpcoes"), Qt::LeftButton);
    QTest::keyClicks(acha, nome.toLower());
    // Puts the joining word after the first term in the same field, so the surname typed next
    // becomes the second term.
    QTest::mouseClick(filho<QPushButton>(pessoa, "btAnd"), Qt::LeftButton);
    QTest::keyClicks(acha, sobrenome.toLower());
    QTest::mouseClick(filho<QPushButton>(pessoa, "btLocaliza"), Qt::LeftButton);
    // The name and surname were taken from one person, so at least that person has to be listed;
    // an empty list is a failure of the search.
    if (pessoa.Query().isEmpty())
        fotos.falha(QStringLiteral("a pesquisa de pessoa não listou ninguém: ") + s.mensagens());
    fotos.salva(pessoa, "TFormLocaliza.png");
    pessoa.reject();

    frame::TDadosLocaliza localiza(c);
    // Shown without exec, but its institution button still opens a search dialog, which the script
    // below answers.
    bolsas::TFormIncluiPesquisadorExterno externo(localiza, &s.principal());
    externo.show();
    QTest::keyClicks(filho<QLineEdit>(externo, "EditNome"), u8("mariana costa lima"));
    s.dialogos().addScript([](QDialog& d) {
        filho<QLineEdit>(d, "EditAcha")->setText(u8("universidade do vale"));
        QTest::mouseClick(filho<QPushButton>(d, "btLocaliza"), Qt::LeftButton);
        escolheNaPesquisa(d, u8("CodOrgao"), 9001);
    });
    QTest::mouseClick(filho<QToolButton>(externo, "BotaoInstituicao"), Qt::LeftButton);
    // Checks the result in the window itself, since a search that found nothing would leave the
    // field empty without a message.
    if (externo.CodOrgao() != 9001)
        fotos.falha(QStringLiteral("a instituição externa não foi escolhida: ") + s.mensagens());
    externo.adjustSize();
    fotos.salva(externo, "TFormIncluiPesquisadorExterno.png");
    externo.reject();
}

// The detailed project of the second program's line, as its program window
// opens it: its identification and its team of the university.
void janelaDeProjeto(Sessao& s, Fotografo& fotos)
{
    // The program window reaches the research windows through hooks registered elsewhere; using
    // the same hook here pictures the window exactly as that path opens it.
    const cursos::AberturaPesquisa& abertura = cursos::AberturaPesquisaRegistrada();
    // A hook that was not registered is empty and must not be called.
    if (!abertura.ProjPesq) {
        fotos.falha(QStringLiteral("a janela de projeto não foi registrada"));
        return;
    }
    cursos::AberturaProjeto projeto;
    projeto.CodProjeto = 4;
    projeto.CodOrgao = 201;
    projeto.CodPrograma = 2;
    abertura.ProjPesq(projeto);
    settle();
    // The hook returns nothing, so the window is looked for as the active sub-window, which may be
    // null when nothing opened.
    QMdiSubWindow* ativa = s.principal().mdiArea()->activeSubWindow();
    auto* janela = ativa ? qobject_cast<bolsas::TFormProjPesq*>(ativa->widget()) : nullptr;
    if (!janela) {
        fotos.falha(QStringLiteral("a janela de projeto não abriu: ") + s.mensagens());
        return;
    }
    QWidget* sub = dimensiona(*janela, QSize(860, 640));
    fotos.salva(*sub, "FormProjPesq.png");
    // The team is on the page with this object name; the window keeps its size for the second
    // picture.
    filho<QTabWidget>(*janela, "PageControl")->setCurrentWidget(filho(*janela, "pg0124"));
    settle();
    fotos.salva(*sub, "FormProjPesqEquipe.png");
    s.fechaJanelas();
}

// The card of the second program's line project, as the program window's
// double click opens it: its identification and its evaluations.
void cartaoDeProjeto(Sessao& s, Fotografo& fotos)
{
    const cursos::AberturaPesquisa& abertura = cursos::AberturaPesquisaRegistrada();
    // The same guard as for the project window, on the hook of the project's card.
    if (!abertura.Projeto) {
        fotos.falha(QStringLiteral("o cartão de projeto não foi registrado"));
        return;
    }
    // This hook takes just the project's code, the same project 4 that janelaDeProjeto opens in
    // detail.
    abertura.Projeto(4);
    settle();
    QMdiSubWindow* ativa = s.principal().mdiArea()->activeSubWindow();
    auto* cartao = ativa ? qobject_cast<bolsas::TFormProjeto*>(ativa->widget()) : nullptr;
    if (!cartao) {
        fotos.falha(QStringLiteral("o cartão de projeto não abriu: ") + s.mensagens());
        return;
    }
    QWidget* sub = dimensiona(*cartao, QSize(760, 720));
    fotos.salva(*sub, "TFormProjeto.png");
    // The evaluations are on a page found by name, pictured after the identification at the same
    // size.
    filho<QTabWidget>(*cartao, "PageControl")->setCurrentWidget(filho(*cartao, "TabAvaliacoes"));
    settle();
    fotos.salva(*sub, "TFormProjetoAvaliacoes.png");
    s.fechaJanelas();
}

// The first program's first line, as its program window opens it, on its
// researchers.
void janelaDeLinha(Sessao& s, Fotografo& fotos)
{
    const cursos::AberturaPesquisa& abertura = cursos::AberturaPesquisaRegistrada();
    // An unregistered hook would have nothing to call.
    if (!abertura.Linha) {
        fotos.falha(QStringLiteral("a janela de linha não foi registrada"));
        return;
    }
    cursos::AberturaLinha linha;
    // The line's code is the one field set; the others keep their defaults.
    linha.CodLinha = 1;
    abertura.Linha(linha);
    settle();
    QMdiSubWindow* ativa = s.principal().mdiArea()->activeSubWindow();
    auto* janela = ativa ? qobject_cast<bolsas::TFormLinhaPesquisa*>(ativa->widget()) : nullptr;
    if (!janela) {
        fotos.falha(QStringLiteral("a janela de linha não abriu: ") + s.mensagens());
        return;
    }
    QWidget* sub = dimensiona(*janela, QSize(640, 440));
    // The page is turned after the resize, and the settle below lays it out before the picture.
    filho<QTabWidget>(*janela, "PageControl")->setCurrentWidget(filho(*janela, "pg0133"));
    settle();
    fotos.salva(*sub, "TFormLinhaPesquisa.png");
    s.fechaJanelas();
}

// The selection windows of the thesis, internship and curricular reports as
// they open; the special needs window with a need and a resource chosen.
void relatoriosDeFormacao(Sessao& s, Fotografo& fotos)
{
    // The windows are left open one over the other, since each action brings its own to the front;
    // they are closed together at the end.
    for (const auto& [acao, arquivo] :
         {std::pair{"ActionAlunosMatricTeseDissert", "TFormRelTeseDissertacao.png"},
          std::pair{"ActionEstagioDocencia", "TFormEstagioDocencia.png"},
          std::pair{"ActionAlunoOrientacaoCurricular", "TFormRelAlunosPorCurriculo.png"}}) {
        if (QWidget* janela = s.aciona(acao))
            fotos.salva(*janela->parentWidget(), arquivo);
    }
    if (QWidget* janela = s.aciona("ActionAlunosNecesEsp")) {
        // The two halves of the window work alike: tick the box, select the first item on offer
        // and move it over. With an empty list nothing is selected, and the picture shows that
        // half without a choice.
        for (const auto& [caixa, lista, botao] :
             {std::tuple{"CheckBox1", "GridDispNecessidades", "BVaiNecessidades"},
              std::tuple{"CheckBox2", "GridDispRecursos", "BVaiRecursos"}}) {
            filho<QCheckBox>(*janela, caixa)->click();
            auto* disponiveis = filho<QListWidget>(*janela, lista);
            if (disponiveis->count() > 0)
                disponiveis->item(0)->setSelected(true);
            filho<QAbstractButton>(*janela, botao)->click();
        }
        QWidget* sub = dimensiona(*janela, QSize(990, 590));
        fotos.salva(*sub, "TFormNecessidades.png");
    }
    s.fechaJanelas();
}

// The selection windows of the scholarship reports as they open, and a page
// of the scholarships report without criteria.
void relatoriosDeBolsas(Sessao& s, Fotografo& fotos)
{
    // These three are pictured untouched and stay open for the report below.
    for (const auto& [acao, arquivo] :
         {std::pair{"ActionRelatorioBolsista", "TFormRelatorioBolsista.png"},
          std::pair{"ActionRelConferenciaValores", "TFormRelConferenciaValores.png"},
          std::pair{"ActionRelatorioBolsa", "TFormRelBolsa.png"}}) {
        QWidget* janela = s.aciona(acao);
        if (!janela)
            continue;
        fotos.salva(*janela->parentWidget(), arquivo);
    }
    // The action is triggered again to get the window with its default choices, and the report is
    // asked for without criteria.
    if (QWidget* janela = s.aciona("ActionRelatorioBolsa")) {
        QTest::mouseClick(filho<QPushButton>(*janela, "Visualiza"), Qt::LeftButton);
        fotografaPreview(s, fotos, "TQRBolsa.png", QStringLiteral("TQRBolsa"));
    }
    s.fechaJanelas();
}

// The advising statistics with two statistics on both pages, the first one's
// pie chart, and the report's first page as its PDF shows it.
void estatisticaDeOrientacao(Sessao& s, Fotografo& fotos)
{
    auto* janela =
        qobject_cast<reldocentes::TFormEstatOrientacao*>(s.aciona("ActionEstatOrientacao"));
    if (!janela)
        return;
    QWidget* sub = janela->parentWidget();
    // The restriction is ticked before its scope is chosen, as the combo belongs to it.
    filho<QCheckBox>(*janela, "CBRestrEscopoCred")->click();
    auto* escopo = filho<QComboBox>(*janela, "ComboBoxEscopoCred");
    escopo->setCurrentIndex(escopo->findText(u8("Grupo de níveis")));
    filho<QCheckBox>(*janela, "CBRestrOrientacaoData")->click();
    // The first date is typed and the second set as text, which is why one comes without
    // separators and the other with them.
    QTest::keyClicks(filho<QLineEdit>(*janela, "DtOrientacao1"), QStringLiteral("01032022"));
    filho<QLineEdit>(*janela, "DtOrientacao2")->setText(QStringLiteral("31/12/2025"));
    settle();
    fotos.salva(*sub, "TFormEstatOrientacao.png");

    reldocentes::TFrameTiposEstat* estat = janela->FrameTiposEstat();
    // Adds a second statistic; without this click the panel with index 1 used below would not be
    // there.
    estat->BBMais->click();
    // One row for each panel: the field, its number, the order and type by position, and the
    // second-level field, null when the statistic has a single level.
    const struct
    {
        const char* campo1;
        const char* num;
        int ordem, tipo;
        const char* campo2;
    } definicoes[] = {
        {"Orientações por Tipo", "5", 0, 0, nullptr},
        {"Orientações por Programa", "0", 1, 1, "Orientações por Escopo de Credenciamento"}};
    for (int i = 0; i < 2; ++i) {
        // The fields are found by the text shown in their combos, so a text changed in the window
        // has to be changed in the table as well.
        reldocentes::TFrameTipoEstat* p = estat->Painel(i);
        p->EditCampo1->setCurrentIndex(p->EditCampo1->findText(u8(definicoes[i].campo1)));
        QTest::keyClicks(p->EditNum, QLatin1String(definicoes[i].num));
        p->EditOrdenacao->setCurrentIndex(definicoes[i].ordem);
        p->EditTipo->setCurrentIndex(definicoes[i].tipo);
        if (definicoes[i].campo2) {
            // The second level has to be switched on before its field is chosen.
            p->CBUsarSegNivel->click();
            p->EditCampo2->setCurrentIndex(p->EditCampo2->findText(u8(definicoes[i].campo2)));
        }
    }
    // The panels were filled while their page was behind; it is brought forward just for the
    // picture.
    filho<QTabWidget>(*janela, "PageControl1")->setCurrentIndex(1);
    settle();
    fotos.salva(*sub, "TFormEstatOrientacaoEstatisticas.png");

    QTest::mouseClick(estat->Painel(0)->BBVer, Qt::LeftButton);
    settle();
    QMdiSubWindow* grafico = s.principal().mdiArea()->activeSubWindow();
    // The chart opens as a sub-window of its own. The cast is tested because the statistics window
    // stays in front when there is no chart, and picturing that one under the chart's name would
    // go unnoticed.
    if (grafico && qobject_cast<reldocentes::TFormVisualizaEstat*>(grafico->widget()))
        fotos.salva(*dimensiona(*grafico->widget(), QSize(509, 463)), "TFormVisualizaEstat.png");
    else
        fotos.falha(QStringLiteral("o gráfico da estatística não abriu: %1").arg(s.mensagens()));
    // The statistics window is still open behind the chart, so its report button can be pressed
    // without coming back to it.
    QTest::mouseClick(filho<QPushButton>(*janela, "BBVisualiza"), Qt::LeftButton);
    fotografaPdf(s, fotos, "TQREstatistica.png", QStringLiteral("a estatística de orientação"));
    s.fechaJanelas();
}

// The credentialed-faculty listings on their not-active panel, double
// credentialing of permanent and collaborator bonds, and the committees of
// a period.
void credenciados(Sessao& s, Fotografo& fotos)
{
    if (QWidget* janela = s.aciona("ActionRelCredenciamentos")) {
        // The group is chosen before its own box and date, which belong to the panel of those not
        // active.
        filho<QRadioButton>(*janela, "RadioGroup1NaoAtivos")->click();
        filho<QCheckBox>(*janela, "CBIngressoNA")->click();
        QTest::keyClicks(filho<QLineEdit>(*janela, "DateEdit5"), QStringLiteral("01012018"));
        settle();
        fotos.salva(*janela->parentWidget(), "TFormSelRelDocente.png");
    }
    if (QWidget* janela = s.aciona("ActionDuploCredenciamento")) {
        // Adds the collaborators to the bonds the window starts with.
        filho<QCheckBox>(*janela, "CBColaborador")->click();
        settle();
        fotos.salva(*janela->parentWidget(), "TFormDuploCredenciamento.png");
    }
    if (QWidget* janela = s.aciona("ActionRelBancaProfessores")) {
        // Typed as eight digits: 1 January 2024.
        QTest::keyClicks(filho<QLineEdit>(*janela, "DateEdit1"), QStringLiteral("01012024"));
        settle();
        fotos.salva(*janela->parentWidget(), "TFormRelBancaProfessores.png");
    }
    s.fechaJanelas();
}

// The advising reports' window with a professor of the demonstration
// advisings chosen, and the time-to-degree window with its choices.
void relatoriosDeOrientacao(Sessao& s, Fotografo& fotos)
{
    auto* janela = qobject_cast<reldocentes::TFormOrientacoes*>(s.aciona("ActionOrientacao"));
    if (!janela)
        return;
    // The choice of one advisor is made before the search button beside it is pressed.
    QTest::mouseClick(filho<QRadioButton>(*janela, "RadioButton3"), Qt::LeftButton);
    // The first name narrows the search, and the code then picks the row among those found.
    s.dialogos().addScript([](QDialog& d) {
        filho<QLineEdit>(d, "EditAcha")->setText(QStringLiteral("Marcos"));
        filho<QPushButton>(d, "btLocaliza")->click();
        escolheNaPesquisa(d, QStringLiteral("CodPessoa"), 6900);
    });
    QTest::mouseClick(filho<QToolButton>(*janela, "ComboEdit2Botao"), Qt::LeftButton);
    settle();
    // Here the date is typed with its separators, unlike in the sections that type digits alone.
    QTest::keyClicks(filho<QLineEdit>(*janela, "DateEdit1"), QStringLiteral("01/01/2015"));
    fotos.salva(*dimensiona(*janela, QSize(680, 490)), "TFormOrientacoes.png");
    s.fechaJanelas();

    auto* tempo = qobject_cast<reldocentes::TFormRelTempoMedioOrientador*>(
        s.aciona("ActionTempoMedioOrientador"));
    if (!tempo)
        return;
    QTest::keyClicks(filho<QLineEdit>(*tempo, "DateEdit1"), QStringLiteral("01/01/2018"));
    QTest::mouseClick(filho<QRadioButton>(*tempo, "RbTodosAlunos"), Qt::LeftButton);
    QTest::mouseClick(filho<QRadioButton>(*tempo, "RbExcedido"), Qt::LeftButton);
    settle();
    // At least 560 wide, with the height the window asks for: a minimum of 0 does not change it. A
    // hint of 500 by 300 gives 560 by 300.
    fotos.salva(*dimensiona(*tempo, tempo->sizeHint().expandedTo(QSize(560, 0))),
                "TFormRelTempoMedioOrientador.png");
    s.fechaJanelas();
}

// The vacancy windows on 2006, all programs (with the preview) and the
// mathematics department; the professors' totals of ecology with bonds and
// scopes; the invited collaborators of every program in full.
void vagasDocenteEColaboradores(Sessao& s, Fotografo& fotos)
{
    // The two vacancy windows name their year button alike, so this step serves both; it picks
    // 2006.
    const auto ano = [&](QWidget& janela) {
        s.dialogos().addScript(
            [](QDialog& d) { escolheNaPesquisa(d, QStringLiteral("AnoPeriodo"), 2006); });
        QTest::mouseClick(filho<QToolButton>(janela, "EditAnoBotao"), Qt::LeftButton);
        settle();
    };
    auto* programa = qobject_cast<reldocentes::TFormVagasDocentePorProfessor*>(
        s.aciona("ActionVagasDocenteProfessor"));
    if (!programa)
        return;
    ano(*programa);
    // The choice of all programs makes a program search unnecessary here.
    filho<QRadioButton>(*programa, "RBGeral")->click();
    settle();
    fotos.salva(*dimensiona(*programa, programa->sizeHint()), "TFormVagasDocentePorProfessor.png");
    QTest::mouseClick(filho<QPushButton>(*programa, "BitBtn1"), Qt::LeftButton);
    // The preview is reported or pictured while the window is still open behind it, and both close
    // together.
    fotografaPreview(s, fotos, "TQRVagasDocentePorProfessor.png",
                     QStringLiteral("o relatório de vagas docente"));
    s.fechaJanelas();

    auto* orgao =
        qobject_cast<reldocentes::TFormVagasDocentePorOrgao*>(s.aciona("ActionVagasDocenteOrgao"));
    if (!orgao)
        return;
    ano(*orgao);
    s.dialogos().addScript(
        [](QDialog& d) { escolheNaPesquisa(d, QStringLiteral("CodOrgao"), 100); });
    QTest::mouseClick(filho<QToolButton>(*orgao, "EditProgramaBotao"), Qt::LeftButton);
    settle();
    // Taken without the frame, as the helper cuts the picture to the content.
    salvaConteudo(fotos, *orgao, orgao->sizeHint(), "TFormVagasDocentePorOrgao.png");
    s.fechaJanelas();

    auto* professores =
        qobject_cast<reldocentes::TFormRelProfessor*>(s.aciona("ActionRelProfessores"));
    if (!professores)
        return;
    s.dialogos().addScript(
        [](QDialog& d) { escolheNaPesquisa(d, QStringLiteral("CodOrgao"), 230); });
    QTest::mouseClick(filho<QToolButton>(*professores, "ComboProgramaABotao"), Qt::LeftButton);
    // The names cover check boxes and a radio button; QAbstractButton is their common base, so one
    // loop clicks them.
    for (const char* nome : {"CheckBox1", "CheckBox2", "RadioGroup2Totais"})
        filho<QAbstractButton>(*professores, nome)->click();
    settle();
    fotos.salva(*dimensiona(*professores, professores->sizeHint()), "TFormRelProfessor.png");
    s.fechaJanelas();

    auto* colaboradores = qobject_cast<reldocentes::TFormSelRelColaboradorConvidado*>(
        s.aciona("ActionRelColaborador"));
    if (!colaboradores)
        return;
    // Chooses the complete report and every kind of relation; neither needs a search.
    for (const char* nome : {"RadioGroup3Completo", "RGTipoRelTodos"})
        filho<QAbstractButton>(*colaboradores, nome)->click();
    settle();
    fotos.salva(*dimensiona(*colaboradores, colaboradores->sizeHint()),
                "TFormSelRelColaboradorConvidado.png");
    s.fechaJanelas();
}

// The yearly graduate summary on mathematics in 2025 with the lists'
// options, then for all organs with the counts' and "Totalizar por Orgão?".
// The doctorate demonstration student's transcript from the course-history
// editor: its first and second page in the standard preview.
void transcricaoDoCurso(Sessao& s, Fotografo& fotos)
{
    // The course of link 1 of the demonstration's person 7000, needed because the editor asks for
    // the course first.
    const QVariant curso = db::selectValue(
        Sessao::conexao(),
        u8("SELECT CodCurso FROM ALUNOCURSOPG WHERE CodPessoa = 7000 AND NrSeqAlunoCursoPG = 1"));
    auto* janela =
        qobject_cast<alunos::TFormHistoricoAluno*>(s.aciona("ActionHistoricoAlunoNoCurso"));
    // A missing link gives a null value, which is reported like a window that did not open.
    if (curso.isNull() || !janela) {
        fotos.falha(QStringLiteral("o histórico do curso não abriu: ") + s.mensagens());
        return;
    }
    s.dialogos().addScript(
        [curso](QDialog& d) { escolheNaPesquisa(d, QStringLiteral("CodCurso"), curso); });
    QTest::mouseClick(filho<QToolButton>(*janela, "EditCursoButton"), Qt::LeftButton);
    // The student's search is already limited to the course chosen, so the code alone finds the
    // row.
    s.dialogos().addScript(
        [](QDialog& d) { escolheNaPesquisa(d, QStringLiteral("CodPessoa"), 7000); });
    QTest::mouseClick(filho<QToolButton>(*janela, "EditAlunoButton"), Qt::LeftButton);
    settle();
    filho<QRadioButton>(*janela, "RadioGroup3Sim")->click(); // the registrations
    QTest::mouseClick(filho<QPushButton>(*janela, "BVisualizar"), Qt::LeftButton);
    fotografaPreview(s, fotos, "TRelHistoricoAluno.png", u8("o histórico do curso"));
    const QList<QMdiSubWindow*> abertas = s.principal().mdiArea()->subWindowList();
    // fotografaPreview does not hand the preview back, so it is looked up again as the newest
    // sub-window to turn its page.
    if (auto* preview = abertas.isEmpty()
                            ? nullptr
                            : qobject_cast<frame::TFormPreview*>(abertas.last()->widget())) {
        filho<QToolButton>(*preview, "BtNext")->click();
        settle();
        fotos.salva(s.principal(), "TRelHistoricoAluno2.png");
    }
    s.fechaJanelas();
}

// "Históricos" by program with an observation, its list of students, the
// window of a student without a course on Rafael and Helena's final transcript.
void historicosEFinal(Sessao& s, Fotografo& fotos)
{
    // The transcripts consult the library, so a responder with the negative answer serves the
    // whole section and is taken out of the configuration at its end.
    testsupport::BibliotecaFake biblioteca(testsupport::BibliotecaFake::Resposta::Nao);
    frame::ConfiguraBiblioteca({QStringLiteral("127.0.0.1"), biblioteca.porta(), 2000});
    // A full-scope user searches the name first.
    const auto buscaEEscolhe = [&s](QWidget& janela, const char* botao, const QString& busca,
                                    const char* campo, const QVariant& valor) {
        // The text and the value are copied and the field is a literal, since the script runs when
        // the button below opens the search.
        s.dialogos().addScript([busca, campo, valor](QDialog& d) {
            filho<QLineEdit>(d, "EditAcha")->setText(busca);
            filho<QPushButton>(d, "btLocaliza")->click();
            escolheNaPesquisa(d, u8(campo), valor);
        });
        QTest::mouseClick(filho<QToolButton>(janela, botao), Qt::LeftButton);
        settle();
    };
    if (QWidget* janela = s.aciona("ActionHistoricos")) {
        filho<QAbstractButton>(*janela, "CBAluno")->click();
        filho<QAbstractButton>(*janela, "CBPrograma")->click();
        s.dialogos().addScript(escolhe("CodOrgao", 200));
        QTest::mouseClick(filho<QToolButton>(*janela, "ComboProgramaButton"), Qt::LeftButton);
        settle();
        // The observation is printed with the transcripts and is filled before the picture.
        filho<QPlainTextEdit>(*janela, "Memo1")
            ->setPlainText(u8("Histórico emitido a pedido da aluna."));
        fotos.salva(*dimensiona(*janela, janela->sizeHint()), "TFormHistoricos.png");
        QTest::mouseClick(filho<QPushButton>(*janela, "BVisualizar"), Qt::LeftButton);
        settle();
        // The list of students takes the front when it opens. It is told from the selection window
        // by its object name, since its class is not included here.
        QMdiSubWindow* lista = s.principal().mdiArea()->activeSubWindow();
        if (lista && lista->widget()->objectName() == QLatin1String("FormHistoricosAlunos"))
            fotos.salva(*lista->widget(), "TFormHistoricosAlunos.png");
        else
            fotos.falha(QStringLiteral("a lista de históricos não abriu: ") + s.mensagens());
    }
    s.fechaJanelas();
    if (QWidget* janela = s.aciona("ActionHistoricoAlunoEspecial")) {
        // A person can appear once for each unit in this search, so the row is fixed by person and
        // unit together.
        buscaEEscolhe(*janela, "ComboEdit1Button", u8("Rafael"), "CodPessoa;CodOrgao",
                      QVariantList{7641, 200});
        s.dialogos().addScript(escolhe("CodPeriodoLetivo", 2022012));
        QTest::mouseClick(filho<QToolButton>(*janela, "ComboEdit2Button"), Qt::LeftButton);
        settle();
        // The width is fixed and the height is the one the window asks for.
        fotos.salva(*dimensiona(*janela, QSize(460, janela->sizeHint().height())),
                    "TFormHistoricoAlunoAvulso.png");
    }
    s.fechaJanelas();
    if (QWidget* janela = s.aciona("ActionRelAlunosStrictoSensu")) {
        filho<QAbstractButton>(*janela, "RbHistoricoEscolar")->click();
        settle();
        // This time the row is fixed by the course, 2, among the links found for the name.
        buscaEEscolhe(*janela, "EditHAlunoBotao", u8("Helena"), "CodCurso", 2);
        QTest::mouseClick(filho<QPushButton>(*janela, "BVisualizar"), Qt::LeftButton);
        fotografaPreview(s, fotos, "TRelHistoricoEscolarFinal.png", u8("o histórico escolar"));
    }
    s.fechaJanelas();
    // Taken back while the responder still exists, as in the other sections that use one.
    frame::ConfiguraBiblioteca({});
}

void resumoPosGraduacao(Sessao& s, Fotografo& fotos)
{
    // This action's object name is a code, like those of the pages in the windows, and not one
    // beginning with "Action".
    QWidget* janela = s.aciona("pg0153");
    if (!janela)
        return;
    s.dialogos().addScript(escolhe("CodOrgao", 200));
    QTest::mouseClick(filho<QToolButton>(*janela, "ComboEdit1Botao"), Qt::LeftButton);
    settle();
    // The unit is picked first and the year second, each with its own search.
    s.dialogos().addScript(escolhe("AnoPeriodo", 2025));
    QTest::mouseClick(filho<QToolButton>(*janela, "ComboEdit2Botao"), Qt::LeftButton);
    settle();
    fotos.salva(*janela->parentWidget(), "TFormRelatorioGeral.png");
    // Both buttons are clicked in this order on the same window, so the second picture keeps the
    // year chosen for the first.
    for (const char* botao : {"RadioButton8", "RadioButton4"})
        filho<QRadioButton>(*janela, botao)->click();
    fotos.salva(*janela->parentWidget(), "TFormRelatorioGeralTotais.png");
    s.fechaJanelas();
}

// The general extraction of the students with some fields chosen, and the
// turnstile export of the first unit listed.
void extracoes(Sessao& s, Fotografo& fotos)
{
    if (QWidget* janela = s.aciona("ActionExtrairArquivos")) {
        auto* combo = filho<QComboBox>(*janela, "ComboBoxExtrairDe");
        combo->setFocus();
        // One step down from the first entry of the combo, made with the keyboard so that the
        // window reacts and offers the fields of the new choice.
        QTest::keyClick(combo, Qt::Key_Down);
        settle();
        auto* oferecidos = filho<QListWidget>(*janela, "ListBoxDisponiveis");
        // The rows are positions in the list as it stands at each step. If a field leaves the list
        // when it is inserted, the ones after it move up, so these numbers are not positions in
        // the full list.
        for (int linha : {2, 3, 5, 8}) {
            oferecidos->setCurrentRow(linha, QItemSelectionModel::ClearAndSelect);
            QTest::mouseClick(filho<QToolButton>(*janela, "SpeedButtonInsCampos"), Qt::LeftButton);
        }
        fotos.salva(*dimensiona(*janela, QSize(940, 560)), "TFormExtracaodeArquivos.png");
    }
    if (QWidget* janela = s.aciona("ActionExtracaoCatraca")) {
        // The empty value means the first unit listed.
        s.dialogos().addScript(escolhe("CodOrgao", QVariant()));
        QTest::mouseClick(filho<QToolButton>(*janela, "ComboEdit1Botao"), Qt::LeftButton);
        settle();
        fotos.salva(*dimensiona(*janela, QSize(480, janela->sizeHint().height())),
                    "TFormExtracaoCatraca.png");
    }
    s.fechaJanelas();
}

// The attestations window on the enrolment letter of Matemática's student
// with a concentration area, and the non-degree students' window with its
// program and student chosen.
void atestados(Sessao& s, Fotografo& fotos)
{
    // Each entry gives a button and then the field and code that answer its search. They run in
    // the order written, with the script queued before its click.
    const auto escolhas =
        [&s](QWidget& janela,
             std::initializer_list<std::pair<const char*, std::pair<const char*, int>>> picks) {
            for (const auto& [botao, escolha] : picks) {
                s.dialogos().addScript(escolhe(escolha.first, escolha.second));
                QTest::mouseClick(filho<QToolButton>(janela, botao), Qt::LeftButton);
                settle();
            }
        };
    if (QWidget* janela = s.aciona("ActionAtestadosAluno")) {
        // The kind of letter is chosen first, as the searches below belong to its panel.
        filho<QRadioButton>(*janela, "RadioGroup12")->click();
        settle();
        // Program, then period, then student: each choice is made with the ones before it in
        // place.
        escolhas(*janela, {{"ComboProgramaBotao", {"CodOrgao", 200}},
                           {"ComboPeriodoBotao", {"CodPeriodoLetivo", 2026022}},
                           {"ComboAlunoBotao", {"CodPessoa", 7720}}});
        salvaConteudo(fotos, *janela, QSize(560, janela->sizeHint().height()),
                      "TFormAtestados.png");
    }
    if (QWidget* janela = s.aciona("ActionAtestadosAlunoEsp")) {
        // The non-degree window needs no period, so two searches fill it.
        escolhas(*janela, {{"EditProgramaBotao", {"CodOrgao", 200}},
                           {"EditAlunoBotao", {"CodPessoa", 7723}}});
        salvaConteudo(fotos, *janela, QSize(560, janela->sizeHint().height()),
                      "TFormAtestadoAlunoAvulso.png");
    }
    s.fechaJanelas();
}

// The curricular structure window on mathematics' master's and its 2016
// curriculum, and the program sheet's window.
void estruturaCurricularEPrograma(Sessao& s, Fotografo& fotos)
{
    if (QWidget* janela = s.aciona("ActionOrientacaoCurricular")) {
        // From the wide choice to the narrow one: the program, a course of it and a curriculum of
        // that course.
        const std::pair<const char*, std::pair<const char*, int>> picks[] = {
            {"ComboEdit1Botao", {"CodPrograma", 1}},
            {"ComboEdit2Botao", {"CodCurso", 1}},
            {"ComboEdit3Botao", {"CodCurriculoPG", 2}}};
        for (const auto& [botao, escolha] : picks) {
            s.dialogos().addScript(escolhe(escolha.first, escolha.second));
            QTest::mouseClick(filho<QToolButton>(*janela, botao), Qt::LeftButton);
            settle();
        }
        fotos.salva(*dimensiona(*janela, janela->sizeHint()), "TFormRelatorioCurriculo.png");
    }
    // Nothing is chosen in this window; it is pictured as it opens at the size it asks for.
    if (QWidget* janela = s.aciona("ActionRelPrograma"))
        fotos.salva(*dimensiona(*janela, janela->sizeHint()), "TFormSelecionaRelPrograma.png");
    s.fechaJanelas();
}

// The lato-sensu student lists on the demonstration lato course (87) and its
// second edition's class, then the card panel; the students of a class on a
// program and period with enrolments; the lato-sensu courses on every unit;
// the classes without a grade of a course with pre-enrolments.
void relatoriosLatoETurmas(Sessao& s, Fotografo& fotos)
{
    // Like the helper in historicosEFinal, but with an empty text the name search is left out, for
    // dialogs that list their rows at once.
    const auto busca = [&s](QWidget& janela, const char* botao, const QString& texto,
                            const char* campo, const QVariant& valor) {
        s.dialogos().addScript([texto, campo, valor](QDialog& d) {
            if (!texto.isEmpty()) {
                filho<QLineEdit>(d, "EditAcha")->setText(texto);
                filho<QPushButton>(d, "btLocaliza")->click();
            }
            escolheNaPesquisa(d, u8(campo), valor);
        });
        QTest::mouseClick(filho<QToolButton>(janela, botao), Qt::LeftButton);
        settle();
    };
    // Presses Down until the combo shows the text. The counter allows one press more than there
    // are items, so a text that is not listed ends the loop instead of holding it.
    const auto lista = [](QWidget& janela, const char* nome, const QString& texto) {
        auto* c = filho<QComboBox>(janela, nome);
        c->setFocus();
        for (int i = 0; i <= c->count() && c->currentText() != texto; ++i)
            QTest::keyClick(c, Qt::Key_Down);
        settle();
    };
    if (QWidget* janela = s.aciona("ActionRelAlunosLatoSensu")) {
        busca(*janela, "EditCursoButton", u8("Aperf"), "CodCurso", 87);
        // The edition is chosen before the class, because the classes offered are those of an
        // edition.
        lista(*janela, "DBLookupComboEdicao", QStringLiteral("2026"));
        lista(*janela, "DBLookupComboTurma", QStringLiteral("CL-A"));
        fotos.salva(*dimensiona(*janela, janela->sizeHint()), "TFormSelRelLatoSensu.png");
        filho<QRadioButton>(*janela, "RadioGroup1Ficha")->click();
        // The card option belongs to the panel that the click before it brings up.
        filho<QRadioButton>(*janela, "RBTurmaCartao")->click();
        settle();
        fotos.salva(*dimensiona(*janela, janela->sizeHint()), "TFormSelRelLatoSensuFicha.png");
    }
    // The newest period with enrolments in an activity of course level 2 whose unit is a program;
    // the unit and the period are read by position below.
    const db::RowSet turma = db::select(
        Sessao::conexao(),
        QStringLiteral("SELECT AE.CodOrgao, H.PeriodoLetivoValidade FROM "
                       "HISTORICOMATRICULATURMAPG H JOIN ATIVIDADEENSINO AE ON "
                       "AE.CodAtividadeEnsino = H.CodAtividadeEnsino WHERE AE.CodNivelCurso = 2 "
                       "AND EXISTS (SELECT 1 FROM PROGRAMAPG P WHERE P.CodOrgao = AE.CodOrgao) "
                       "ORDER BY H.PeriodoLetivoValidade DESC LIMIT 1"));
    if (QWidget* janela = s.aciona("ActionSituacaoAlunoTurma")) {
        // Without such a row the window is still pictured, just with its fields empty.
        if (!turma.isEmpty()) {
            busca(*janela, "ComboEdit2Button", QString(), "CodOrgao", turma.value(0, 0));
            busca(*janela, "ComboEdit1Button", QString(), "CodPeriodoLetivo", turma.value(0, 1));
        }
        fotos.salva(*janela->parentWidget(), "TFormSitAlunoTurma.png");
    }
    if (QWidget* janela = s.aciona("ActionRelCursosLato")) {
        filho<QRadioButton>(*janela, "RadioButton1")->click();
        filho<QRadioButton>(*janela, "RadioGroup1Ativos")->click();
        settle();
        fotos.salva(*dimensiona(*janela, janela->sizeHint()), "TFormRelCursoLato.png");
    }
    // MIN gives null when there are no enrolments of type 6, and the course is then left unchosen.
    const QVariant curso = db::selectValue(
        Sessao::conexao(),
        QStringLiteral("SELECT MIN(A.CodCurso) FROM HISTORICOMATRICULATURMAPG H JOIN "
                       "ALUNOCURSOPG A ON A.CodPessoa = H.CodPessoa AND A.NrSeqAlunoCursoPG = "
                       "H.NrSeqAlunoCursoPG WHERE H.TipoRelacao = 6"));
    if (QWidget* janela = s.aciona("ActionDisciplinaAlunoSemConceito")) {
        if (!curso.isNull())
            busca(*janela, "ComboEdit1Button", QString(), "CodCurso", curso);
        fotos.salva(*dimensiona(*janela, janela->sizeHint()),
                    "TFormRelDisciplinaAlunoSemConceito.png");
    }
    // The four windows of this section were left open until here.
    s.fechaJanelas();
}

// The foreign-student windows, the stricto-sensu one on the students who
// left, the ingress and leave window and a page of its full report on the
// foreign students of every unit.
void relatoriosDeEstrangeiros(Sessao& s, Fotografo& fotos)
{
    if (QWidget* ss = s.aciona("ActionRelAlunoEstrangeiroStrictoSensu")) {
        // Chooses the complete form of the report before the picture.
        filho<QRadioButton>(*ss, "RadioGroup2Completo")->click();
        settle();
        fotos.salva(*dimensiona(*ss, ss->sizeHint()), "TFormSelRelEstrangeiroSS.png");
    }
    if (QWidget* ls = s.aciona("ActionRelEstrangeiroLatoSensu"))
        fotos.salva(*dimensiona(*ls, ls->sizeHint()), "TFormSelRelEstrangeiroLS.png");
    s.fechaJanelas();
    if (QWidget* janela = s.aciona("ActionAlunoIngressoAfast")) {
        // Pictured as it opens; the options clicked afterwards are for the report alone.
        fotos.salva(*dimensiona(*janela, janela->sizeHint()),
                    "TFormSelRelAlunoIngressoAfastamento.png");
        filho<QRadioButton>(*janela, "RadioGroup3Completo")->click();
        filho<QRadioButton>(*janela, "RGTipoRelTodos")->click();
        filho<QRadioButton>(*janela, "RGNacionalidadeEstrangeira")->click();
        // The complete report, every relation and foreign students were chosen just before, and
        // the unit was left open so that no search is needed.
        QTest::mouseClick(filho<QPushButton>(*janela, "BitBtn1"), Qt::LeftButton);
        fotografaPreview(s, fotos, "TQRAlunoAtivoInativoCompleto.png",
                         QStringLiteral("o relatório de ingresso e afastamento"));
    }
    s.fechaJanelas();
}

// The scholarship windows on the demonstration programs.
// The selection windows of the enrolment reports of students as they open.
void relatoriosDeMatricula(Sessao& s, Fotografo& fotos)
{
    // These windows need no choice and are pictured as they open, each over the one before.
    for (const auto& [acao, arquivo] :
         {std::pair{"ActionAlunosMatriculados", "TFormAlunosMatriculados.png"},
          std::pair{"ActionRelIndiceAprov", "TFormRelIndiceAprov.png"},
          std::pair{"ActionRelatorioAlunoEpecial", "TFormRelAlunoAvulso.png"},
          std::pair{"ActionCoTutela", "TFormRelCotutela.png"},
          std::pair{"ActionRelAlunosGrupoIngresso", "TFormRelAlunoGrupoIngresso.png"}}) {
        if (QWidget* janela = s.aciona(acao))
            fotos.salva(*janela->parentWidget(), arquivo);
    }
    s.fechaJanelas();
}

// The eligible of the 2026/2 proficiency test, the program's students in
// other programs and the sandwich students of the first program, each with
// its choices made.
void relatoriosDeProficienciaEVinculos(Sessao& s, Fotografo& fotos)
{
    if (QWidget* aptos = s.aciona("ActionAlunosAptosFazerProva")) {
        // The period's code is the one of 2026/2; the search is answered when the button below is
        // clicked.
        s.dialogos().addScript(escolhe("CodPeriodoLetivo", 2026022));
        QTest::mouseClick(filho<QToolButton>(*aptos, "cePeriodoLetivoBotao"), Qt::LeftButton);
        filho<QRadioButton>(*aptos, "RadioButton4")->click();
        // A width of at least 520, with the window's own height; the two windows after this use
        // the same rule.
        fotos.salva(*dimensiona(*aptos, aptos->sizeHint().expandedTo(QSize(520, 0))),
                    "TFormRelAlunosAptosProficiencia.png");
    }
    s.fechaJanelas();
    if (QWidget* outro = s.aciona("ActionRelAlunoEmOutroProg")) {
        s.dialogos().addScript(escolhe("CodOrgao", 200));
        QTest::mouseClick(filho<QToolButton>(*outro, "EditProgramaBotao"), Qt::LeftButton);
        // Ticked after the program is chosen, so that the picture shows both.
        filho<QCheckBox>(*outro, "CheckBox1")->click();
        fotos.salva(*dimensiona(*outro, outro->sizeHint().expandedTo(QSize(520, 0))),
                    "TFormRelAlunoEmOutroPrograma.png");
    }
    s.fechaJanelas();
    if (QWidget* sanduiche = s.aciona("ActionRelAlunoSanduiche")) {
        s.dialogos().addScript(escolhe("CodOrgao", 200));
        QTest::mouseClick(filho<QToolButton>(*sanduiche, "EditProgramaBotao"), Qt::LeftButton);
        // The three boxes add their parts to the report and are clicked one by one.
        for (const char* caixa : {"CBOrientacao", "CBInstituicaoOrigem", "CBAtividades"})
            filho<QCheckBox>(*sanduiche, caixa)->click();
        fotos.salva(*dimensiona(*sanduiche, sanduiche->sizeHint().expandedTo(QSize(520, 0))),
                    "TFormRelAlunoSanduiche.png");
    }
    s.fechaJanelas();
}

void janelasDeBolsas(Sessao& s, Fotografo& fotos)
{
    // As it opens: its list's widest column gave up width to that size.
    if (QWidget* fomento = s.aciona("ActionProgramaFomento"))
        fotos.salva(*fomento->parentWidget(), "TFormBolsasProgramaFomento.png");
    // The cast also gives null when the window in front is of another class, and both pictures of
    // the program are then missed by completo.
    if (auto* programa =
            qobject_cast<bolsas::TFormBolsasProgramaBolsa*>(s.aciona("ActionProgramaBolsa"))) {
        // The institutional master's program, with a closed and a current value.
        programa->QueryPrograma.locate(u8("CodProgramaBolsa"), 42);
        QWidget* sub = dimensiona(*programa, QSize(760, 700));
        fotos.salva(*sub, "TFormBolsasProgramaBolsa.png");
        // The value page is turned to in the window already sized, so both pictures have the same
        // frame.
        filho<QTabWidget>(*programa, "PageControl1")
            ->setCurrentWidget(filho<QWidget>(*programa, "TabValorBolsa"));
        fotos.salva(*sub, "TFormBolsasProgramaBolsaValor.png");
    }
    // The scholarships: the search as it opens, then every scholarship.
    s.dialogos().addScript([&fotos](QDialog& pesquisa) {
        pesquisa.adjustSize();
        fotos.salva(pesquisa, "TFormBolsasLocalizaBolsas.png");
        // Ticked after the picture of the search, which shows it as it opens; with it the search
        // brings all the scholarships.
        filho<QCheckBox>(pesquisa, "CheckBoxTodosBolsistas")->click();
        filho<QPushButton>(pesquisa, "BitBtnOk")->click();
    });
    if (auto* cadastro =
            qobject_cast<bolsas::TFormBolsasCadastroBolsas*>(s.aciona("ActionCadastroBolsa"))) {
        // The demonstration has scholarships, so an empty list is a failure; the picture is taken
        // all the same to show it.
        if (cadastro->QueryBolsas.isEmpty())
            fotos.falha(QStringLiteral("nenhuma bolsa listada: ") + s.mensagens());
        QWidget* sub = dimensiona(*cadastro, QSize(900, 560));
        fotos.salva(*sub, "TFormBolsasCadastroBolsas.png");
    }
    s.fechaJanelas();
}

// The scholarship occupations: every holder, the occupation's data and the
// holder's scholarship bonds.
void ocupacaoDeBolsas(Sessao& s, Fotografo& fotos)
{
    s.dialogos().addScript([&fotos](QDialog& busca) {
        // The dialog is fitted to its content and pictured before the box for all holders is
        // ticked.
        busca.adjustSize();
        fotos.salva(busca, "TFormBolsasLocalizaCadastrados.png");
        filho<QCheckBox>(busca, "CheckBoxTodosBolsistas")->setChecked(true);
        QTest::mouseClick(filho<QPushButton>(busca, "BitBtnOk"), Qt::LeftButton);
    });
    QWidget* janela = s.aciona("ActionCadastroBolsista");
    if (!janela) {
        fotos.falha(QStringLiteral("a ocupação de bolsas não abriu: ") + s.mensagens());
        return;
    }
    QWidget* sub = dimensiona(*janela, QSize(860, 790));
    fotos.salva(*sub, "TFormBolsasCadastroBolsista.png");
    // The bonds are on a second page of the same window, for the holder already shown.
    filho<QTabWidget>(*janela, "PageControl1")
        ->setCurrentWidget(filho<QWidget>(*janela, "TabVinculosBolsas"));
    settle();
    fotos.salva(*sub, "TFormBolsasCadastroBolsistaVinculos.png");
    s.fechaJanelas();
}

// The stricto-sensu student reports window on two of its kinds, and the
// registration sheets of the sheets' demonstration course in the preview and
// the card sheet's first page as its PDF shows it.
void relatoriosDeAlunosStricto(Sessao& s, Fotografo& fotos)
{
    QWidget* janela = s.aciona("ActionRelAlunosStrictoSensu");
    if (!janela)
        return;
    // Closes the previews and keeps the selection window, whose choices serve the next report.
    // subWindowList gives a copy, so closing windows does not disturb the loop.
    const auto fechaPreviews = [&s] {
        for (QMdiSubWindow* sub : s.principal().mdiArea()->subWindowList())
            if (qobject_cast<frame::TFormPreview*>(sub->widget()))
                sub->close();
        settle();
    };
    // Radio buttons, check boxes and tool buttons share this base class, so one helper clicks them
    // by name and settles.
    const auto clica = [janela](const char* nome) {
        filho<QAbstractButton>(*janela, nome)->click();
        settle();
    };
    clica("RbNaoAtivo");
    fotos.salva(*janela->parentWidget(), "TFormSeleciona2NaoAtivo.png");
    // Changes the same window to another kind of report, which swaps its panel before the second
    // picture.
    clica("RbFichaCadastral");
    fotos.salva(*janela->parentWidget(), "TFormSeleciona2FichaCadastral.png");
    clica("CbFAluno");
    clica("CbFCurso");
    // Queued before the click that opens the course search; the card report further down repeats
    // this with its own button.
    s.dialogos().addScript(escolhe("CodCurso", 11));
    clica("EditFCursoBotao");
    {
        // The sheets ask the library before they are shown.
        testsupport::BibliotecaFake biblioteca(testsupport::BibliotecaFake::Resposta::Nao);
        frame::ConfiguraBiblioteca({QStringLiteral("127.0.0.1"), biblioteca.porta(), 2000});
        // The library is asked while this click runs, so the responder is needed just for it, and
        // the configuration is taken back right after.
        clica("BVisualizar");
        frame::ConfiguraBiblioteca({});
    }
    fotografaPreview(s, fotos, "TRelSCFichaCadastral.png", QStringLiteral("TRelSCFichaCadastral"));
    // Closed so that the next report's preview is the newest window and is not confused with this
    // one.
    fechaPreviews();
    clica("RbFichaCartao");
    clica("CbCAluno");
    clica("CbCCurso");
    s.dialogos().addScript(escolhe("CodCurso", 11));
    clica("EditCCursoBotao");
    clica("BVisualizar");
    // Drawn from the PDF, because the cards' pictures and codes are to be seen as a reader shows
    // them.
    fotografaPdf(s, fotos, "TQRFichaCartao.png", QStringLiteral("TQRFichaCartao"));
    fechaPreviews();
    s.fechaJanelas();
}

// The degree requirements of the applied mathematics master's in 2026/1 for
// the students with requirements open, complete; the time to degree of its
// doctorate, every student.
void requisitosETempoMedio(Sessao& s, Fotografo& fotos)
{
    if (QWidget* janela = s.aciona("ActionRequisitoTitulacao")) {
        // The course and then the period are searched, each answer queued before its click.
        s.dialogos().addScript(escolhe("CodCurso", 70));
        QTest::mouseClick(filho<QToolButton>(*janela, "ComboEdit11Botao"), Qt::LeftButton);
        s.dialogos().addScript(escolhe("CodPeriodoLetivo", 2026012));
        QTest::mouseClick(filho<QToolButton>(*janela, "EditPeriodoBotao"), Qt::LeftButton);
        filho<QRadioButton>(*janela, "RBEmAberto")->click();
        filho<QRadioButton>(*janela, "RBCompleto")->click();
        settle();
        // The content alone, at least 540 wide.
        salvaConteudo(fotos, *janela, janela->sizeHint().expandedTo(QSize(540, 0)),
                      "TFormSelecionaRelRequisitoTitulacao.png");
        // The report takes the choices just pictured.
        QTest::mouseClick(filho<QPushButton>(*janela, "BVisualizar"), Qt::LeftButton);
        fotografaPreview(s, fotos, "TRelRequisitoTitulacaoComp.png",
                         u8("o relatório de requisitos de titulação"));
    }
    s.fechaJanelas();
    if (QWidget* janela = s.aciona("ActionTempoMedioAluno")) {
        // The option for one course is clicked before its search button is used.
        filho<QRadioButton>(*janela, "RadioButton2")->click();
        s.dialogos().addScript(escolhe("CodCurso", 71));
        QTest::mouseClick(filho<QToolButton>(*janela, "ComboEdit2Botao"), Qt::LeftButton);
        filho<QRadioButton>(*janela, "RBTodos")->click();
        settle();
        // The course edit's clear button fades in after the pick.
        QTest::qWait(300);
        salvaConteudo(fotos, *janela, janela->sizeHint().expandedTo(QSize(560, 0)),
                      "TFormRelTempoMedio.png");
        // The preview opens over this window, and both are closed below.
        QTest::mouseClick(filho<QPushButton>(*janela, "Visualiza"), Qt::LeftButton);
        fotografaPreview(s, fotos, "TQRTempoMedio.png", u8("o relatório de tempo médio"));
    }
    s.fechaJanelas();
}
} // namespace

// Runs the whole session: databases, login, the sections one after another, and a second login.
// False means that the databases or the first login failed; a picture that fails does not end the
// run and is found through completo.
bool fotografa(const QString& senha, Fotografo& fotos)
{
    {
        Sessao s(senha, fotos);
        // The databases come before the login, which needs the administrator they are created
        // with.
        if (!s.criaBancos())
            return false;
        // The login is pictured from inside its script, after the fields are filled and before OK.
        s.agendaLogin(schema::kDemoAdminCode, [&fotos](QDialog& login) {
            login.adjustSize();
            fotos.salva(login, "login.png");
        });
        if (!s.inicia())
            return false;
        frame::TFormPrincipal& principal = s.principal();
        // The size set here is the one the window would return to when no longer maximized.
        principal.resize(1280, 800);
        principal.showMaximized();
        fotos.salva(principal, "principal.png");
        // The sections share one session, and some leave something behind: the clock set by
        // relatorios, the course link inserted by janelasDePessoas. A change of order can
        // therefore change what later pictures show.
        janelasDeCadastro(s, fotos);
        janelasDeCursos(s, fotos);
        relatorios(s, fotos);
        janelasDePessoas(s, fotos);
        janelasDeExternos(s, fotos);
        gruposDeNiveis(s, fotos);
        credenciamentosDeDocente(s, fotos);
        membrosDaCamara(s, fotos);
        solicitacaoDeCredenciamento(s, fotos);
        parecerDaCamara(s, fotos);
        renovacaoEFimDeCredenciamento(s, fotos);
        solicitacoesDoEscritorio(s, fotos);
        janelasDeAlunos(s, fotos);
        janelasDeEnsino(s, fotos);
        janelasDeTurmas(s, fotos);
        planoEDadosDeTurma(s, fotos);
        arvoreDeTurmas(s, fotos);
        fechamentoEListas(s, fotos);
        atividadesDeAlunos(s, fotos);
        bancaDeAluno(s, fotos);
        proficienciaEmLote(s, fotos);
        historicoDoCurso(s, fotos);
        afastamentoEmLote(s, fotos);
        historicoDeAlunos(s, fotos);
        alunosSemCurso(s, fotos);
        ingressoEOutroPrograma(s, fotos);
        comprovanteDeMatricula(s, fotos);
        matriculaEmTurma(s, fotos);
        apropriacaoDeConceito(s, fotos);
        relatoriosDeAtividades(s, fotos);
        matriculaPorTurma(s, fotos);
        oferecimentoDeTurmas(s, fotos);
        impressaoComprovante(s, fotos);
        eventosAcademicos(s, fotos);
        matriculaTese(s, fotos);
        pesquisasDeProjeto(s, fotos);
        janelaDeProjeto(s, fotos);
        cartaoDeProjeto(s, fotos);
        janelaDeLinha(s, fotos);
        relatoriosDeBolsas(s, fotos);
        relatoriosDeFormacao(s, fotos);
        relatoriosDeMatricula(s, fotos);
        relatoriosDeProficienciaEVinculos(s, fotos);
        janelasDeBolsas(s, fotos);
        ocupacaoDeBolsas(s, fotos);
        relatoriosDeAlunosStricto(s, fotos);
        estatisticaDeOrientacao(s, fotos);
        credenciados(s, fotos);
        relatoriosDeOrientacao(s, fotos);
        vagasDocenteEColaboradores(s, fotos);
        solicitacaoEParecer(s, fotos);
        resumoPosGraduacao(s, fotos);
        relatoriosDeEstrangeiros(s, fotos);
        extracoes(s, fotos);
        estruturaCurricularEPrograma(s, fotos);
        relatoriosLatoETurmas(s, fotos);
        transcricaoDoCurso(s, fotos);
        atestados(s, fotos);
        historicosEFinal(s, fotos);
        requisitosETempoMedio(s, fotos);
        // Stays last among the sections, because it narrows the session's rights for the course
        // picker.
        componentes(s, fotos);
        // The callback receives a function that runs an action by name, closes what it opened and
        // tells whether there was a window. It holds the session by reference, so it must not be
        // kept for use after the callback returns.
        if (fotos.aoConcluir)
            fotos.aoConcluir([&s](const char* acao) {
                const bool abriu = s.aciona(acao) != nullptr;
                s.fechaJanelas();
                return abriu;
            });
        // The first program has to be gone before the second login builds another on the same
        // databases.
        s.encerra();

        // A secretary with two groups chooses one at login.
        s.agendaLogin(schema::kDemoAdminCode + 1);
        // Queued after the login's script, since the choice of group appears once the login is
        // accepted.
        s.dialogos().addScript([&fotos](QDialog& escolha) {
            auto* grade = filho<QAbstractItemView>(escolha, "DBGrid1");
            // Row 1 is the second group, so the picture shows a choice other than the first row.
            grade->setCurrentIndex(grade->model()->index(1, 0));
            fotos.salva(escolha, "escolhagrupo.png");
            QTest::mouseClick(filho<QPushButton>(escolha, "BitBtn1"), Qt::LeftButton);
        });
        // The result is not needed: a login that fails is reported by inicia itself, and the
        // session's destructor ends the program at the close of this block.
        s.inicia();
    }
    return true;
}

} // namespace docs
