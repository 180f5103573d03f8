// The record steps of the student window by tab: insert, edit, save, cancel
// and delete, with the person's and the link's checks.
#include "alunos/abacurriculo.h"
#include "alunos/abahistorico.h"
#include "alunos/abaingresso.h"
#include "alunos/abasituacao.h"
#include "alunos/campos.h"
#include "alunos/comum.h"
#include "alunos/formpessoa.h"
#include "alunos/frameatividades.h"
#include "alunos/frameorientacao.h"
#include "alunos/frameproficiencia.h"
#include "alunos/pessoaaluno.h"
#include "frame/controles.h"
#include "frame/dados.h"
#include "frame/salvamento.h"
#include "frame/verificaerro.h"
#include "pessoas/framecontatosalternativos.h"
#include "pessoas/framenacionalidade.h"
#include "pessoas/framenecessidades.h"
#include "pessoas/registropessoa.h"
#include "platform/db/clock.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messages.h"
#include "platform/util/acertatexto.h"
#include "platform/util/validationerror.h"
#include "ui_formpessoa.h"

#include <QTabWidget>
#include <utility>

namespace alunos {

// Runs insert, edit, save, cancel and delete for whichever tab is shown: the methods test the tabs
// in turn and hand the ordinary row work to TFormAncestral. Person and course link are two
// datasets, QueryPessoa and m_ingresso->QueryAlunoCursoPG, and their states decide whether a save
// writes one of them or both together. Such a save checks, posts, writes, reloads through
// AbrePessoa and ends in ParaNavegacao, which puts the window back to browsing. The special-needs
// tab keeps its state in m_estadoNecessidades instead.
void TFormPessoa::Inclusao()
{
    const int aba = abaAtual();
    AtualizaFlagsAluno(m_codPessoa);
    if (aba == AbaIdentificacao) {
        SetDataSetAtivo(&QueryPessoa);
        pessoas::TFormInclusaoPessoa busca(this, Conexao(), this);
        busca.setObjectName(QStringLiteral("FormInclusaoPessoa"));
        busca.setWindowTitle(QStringLiteral("Consulta Avançada de Pessoa"));
        ui::DialogRunner::instance().run(busca);
        // The search may return with no person loaded. The dataset has to be open before
        // NovaPessoa appends to it or the default case asks whether it is empty.
        if (!QueryPessoa.isActive())
            QueryPessoa.open();
        // Result 1 adds a link to the person found, 0 starts a new person from what the search
        // holds, and another value starts no insert, closing the window when no person is loaded.
        switch (busca.ResultadoConsulta) {
        case 1:
            // The search loaded the chosen person here: a new link for it.
            AtualizaFlagsAluno(m_codPessoa);
            SelecionaPagina(m_ingresso->AbaCurso());
            SelecionaPagina(ui->pg0076);
            MostraParte();
            SetDataSetAtivo(&m_ingresso->QueryAlunoCursoPG);
            AlteraEstadoForm(EstadoForm::Inclusao);
            m_ingresso->NovoVinculo();
            break;
        case 0:
            NovaPessoa(busca);
            break;
        default:
            if (QueryPessoa.isEmpty())
                close();
        }
        return;
    }
    if (aba == AbaEndereco) {
        // pg0075 shows the address fields of the person's own row, so there is nothing to add
        // there; the other address pages take new rows.
        if (ui->PageControlEndereco->currentWidget() != ui->pg0075)
            TFormAncestral::Inclusao();
        return;
    }
    if (aba == AbaNecessidades) {
        // The frame's own buttons add the rows.
        m_estadoNecessidades = EstadoForm::Inclusao;
        AlteraEstadoForm(EstadoForm::Inclusao);
        return;
    }
    if (naAbaSituacao()) {
        // A link number of 0 means there is no current link for the new row to hang on, so the
        // request is dropped without a message. The activity, advising, proficiency and history
        // tabs follow the same rule.
        if (m_situacao->Vinculo().NrSeqAlunoCursoPG > 0)
            TFormAncestral::Inclusao();
        return;
    }
    if (naAbaAtividades()) {
        if (m_atividades->NrSeqAlunoCursoAluno > 0)
            TFormAncestral::Inclusao();
        return;
    }
    if (naAbaOrientacao()) {
        if (m_orientacao->Vinculo().NrSeqAlunoCursoPG > 0)
            TFormAncestral::Inclusao();
        return;
    }
    if (naAbaCurriculo()) {
        if (m_curriculo->PreparaNovo())
            TFormAncestral::Inclusao();
        return;
    }
    if (naAbaProficiencia() || abaHistorico()) {
        // Every tab of a link is handed the same link.
        if (m_proficiencia->Vinculo().NrSeqAlunoCursoPG > 0)
            TFormAncestral::Inclusao();
        return;
    }
    if (naAbaCoTutela()) {
        if (m_ingresso->CoTutelaPermiteNovo())
            TFormAncestral::Inclusao();
        return;
    }
    if (naAbaCurso()) {
        SetDataSetAtivo(&m_ingresso->QueryAlunoCursoPG);
        AlteraEstadoForm(EstadoForm::Inclusao);
        // The window is already in its insert state here, so a failure in NovoVinculo must put it
        // back to browsing before the exception goes on; otherwise it would stay in insert over a
        // link that was never started.
        try {
            m_ingresso->NovoVinculo();
        } catch (...) {
            AlteraEstadoForm(EstadoForm::Navegando);
            throw;
        }
    }
}

// Clears what the previous person left in the window, then starts the person's row and a first
// link together. The code stays 0 until the save, when SalvaPessoa reads the real one from the
// dataset.
void TFormPessoa::NovaPessoa(const pessoas::TFormInclusaoPessoa& busca)
{
    m_ingresso->JaAluno = false;
    m_ingresso->MatriculasEspeciais = false;
    m_codPessoa = 0;
    m_contatos->Fecha();
    m_ingresso->Fecha();
    // Reopened for code 0 and not left closed, because NovoVinculo further down starts a link in
    // this part.
    m_ingresso->Abre(0);
    m_servidor = false;
    CarregaFoto();
    SetDataSetAtivo(&QueryPessoa);
    if (!emEdicao(&QueryPessoa))
        QueryPessoa.append();
    // The insert state is set only after this block, so when either call throws, the new person's
    // row is cancelled and the window has not yet entered insert.
    try {
        PreencheNovaPessoa(QueryPessoa, busca, usuario().CodPessoa.toLongLong(),
                           db::Clock::nowOn(Conexao()));
        m_ingresso->NovoVinculo();
    } catch (...) {
        QueryPessoa.cancel();
        throw;
    }
    AlteraEstadoForm(EstadoForm::Inclusao);
    MostraTitulo();
}

void TFormPessoa::Alteracao()
{
    if (naAbaPessoa()) {
        // The request is ignored while no person is saved, when m_servidor is set, or when the row
        // is already being edited.
        if (m_codPessoa <= 0 || m_servidor || emEdicao(&QueryPessoa))
            return;
        SetDataSetAtivo(&QueryPessoa);
        // The row has to be in edit before the update mark is written into it. The mark is then
        // part of the same edit, and a cancel drops it with the rest.
        QueryPessoa.edit();
        pessoas::MarcaUltimaAtualizacao(QueryPessoa, usuario().CodPessoa.toLongLong(),
                                        db::Clock::nowOn(Conexao()));
        AlteraEstadoForm(EstadoForm::Edicao);
        return;
    }
    if (abaAtual() == AbaNecessidades) {
        // Marks the edit for this tab alone: SalvaNecessidades picks insert or modify from it, and
        // Cancelamento tests it before loading the frame again.
        m_estadoNecessidades = EstadoForm::Edicao;
        AlteraEstadoForm(EstadoForm::Edicao);
        return;
    }
    if (naAbaCurso()) {
        AtualizaFlagsAluno(m_codPessoa);
        m_ingresso->AlteraVinculo();
        TFormAncestral::Alteracao();
        return;
    }
    if (naAbaCurriculo()) {
        if (m_curriculo->Vinculo().NrSeqAlunoCursoPG <= 0)
            return;
        m_curriculo->PreparaAlteracao();
        TFormAncestral::Alteracao();
        return;
    }
    if (naAbaProficiencia()) {
        // A result the proficiency office registered stays as it is.
        m_proficiencia->ConsisteAlteracaoProficiencia();
        TFormAncestral::Alteracao();
        return;
    }
    if (abaAtual() == AbaEndereco || naAbaCoTutela() || naAbaSituacao() || naAbaAtividades() ||
        naAbaOrientacao() || abaHistorico())
        TFormAncestral::Alteracao();
}

// The first matching test ends the method. A new person is tested before the tabs, because another
// tab can be on view while QueryPessoa is still in insert. Where a failed save must keep the typed
// row, emEdicao is asked after the ancestor's save: it is still true when the row was not stored,
// and the reread is then skipped.
void TFormPessoa::Salvamento()
{
    // A registration's save confirms what was typed itself, before its rules.
    if (!naAbaSituacao() || QueryPessoa.state() == db::DataSetState::Insert)
        ConfirmaEdicaoCorrente();
    db::DataSet& links = m_ingresso->QueryAlunoCursoPG;
    // A new person is saved with its first link, from whichever tab.
    if (QueryPessoa.state() == db::DataSetState::Insert || naAbaPessoa()) {
        SalvaPessoa();
        return;
    }
    if (abaAtual() == AbaNecessidades) {
        SalvaNecessidades();
        return;
    }
    if (naAbaCurso()) {
        if (!emEdicao(&links))
            return;
        // Null credits skip the check, while 0 is still passed to it. The hook is tested first
        // because calling an empty std::function throws. A false answer ends the save with the
        // link still in edit.
        const QVariant creditos = links.field(QStringLiteral("AproveitamentoCreditos")).value();
        if (!creditos.isNull() && m_ingresso->TestaAproveitamento &&
            !m_ingresso->TestaAproveitamento(links.field(QStringLiteral("CodCurso")).asInteger(),
                                             creditos.toInt())) {
            informa(u8("Aproveitamento de Créditos não pode ser maior que total de créditos do "
                       "nível!"));
            return;
        }
        SalvaAluno();
        return;
    }
    if (naAbaSituacao()) {
        db::DataSet& registros = m_situacao->QueryRegistrosAcademicos;
        // Code and link number are both read before the save. The code decides afterwards whether
        // the person is loaded again, and the number finds the same link once AbrePessoa has
        // replaced the list.
        const qlonglong codigo =
            registros.isActive() ? registros.field(QStringLiteral("CodRegistroAluno")).asInteger()
                                 : 0;
        const qlonglong vinculo = m_situacao->Vinculo().NrSeqAlunoCursoPG;
        // A failed save keeps the typed registration for another try.
        TFormAncestral::Salvamento();
        if (emEdicao(&registros))
            return;
        // A diploma may have raised the person's schooling, a level change
        // made a link: both read again, on the same link.
        if (codigo == 9 || codigo == 17) {
            AbrePessoa(m_codPessoa);
            m_ingresso->QueryAlunoCursoPG.locate(QStringLiteral("NrSeqAlunoCursoPG"), vinculo);
            ParaNavegacao();
        }
        m_situacao->Abre();
        OrientacaoDesatualizada();
        return;
    }
    if (naAbaAtividades()) {
        TFormAncestral::Salvamento();
        m_atividades->RecarregaAtividade();
        return;
    }
    if (naAbaOrientacao()) {
        TFormAncestral::Salvamento();
        m_orientacao->Recarrega();
        return;
    }
    if (naAbaCurriculo()) {
        TFormAncestral::Salvamento();
        // The list in the order of its periods.
        if (!emEdicao(&m_curriculo->QueryCurriculo))
            m_curriculo->Abre();
        return;
    }
    if (naAbaProficiencia()) {
        TFormAncestral::Salvamento();
        // The saved row with its names, once the save has ended.
        db::DataSet& q = m_proficiencia->QueryProficiencia;
        // Reopens the list on the saved row by its four key values, which are copied into the
        // argument before the call rereads the dataset they come from.
        if (!emEdicao(&q) && !q.isEmpty())
            m_proficiencia->AbreProficiencias(
                {q.field(QStringLiteral("CodPessoa")).value(),
                 q.field(QStringLiteral("NrSeqAlunoCursoPG")).value(),
                 q.field(QStringLiteral("CodIdioma")).value(),
                 q.field(QStringLiteral("NrSeqProficienciaPG")).value()});
        return;
    }
    if (QWidget* historico = abaHistorico()) {
        // The enrolment's own rules come before the window's.
        if (historico == ui->pg0080 && !m_historicoTurma->ConsisteMatricula())
            return;
        TFormAncestral::Salvamento();
        ReabreHistorico();
        return;
    }
    if (abaAtual() == AbaEndereco || naAbaCoTutela())
        TFormAncestral::Salvamento();
}

void TFormPessoa::SalvaNecessidades()
{
    // One transaction: rolled back whole when the frame's save fails.
    frame::SalvaPeloAto(Conexao(),
                        m_estadoNecessidades == EstadoForm::Inclusao ? db::UpdateKind::Insert
                                                                     : db::UpdateKind::Modify,
                        [this] { m_necessidades->Salva(m_codPessoa); });
    // Reached only when the save returns normally; an exception would leave the tab in its insert
    // or edit state, with the typed data still there.
    m_estadoNecessidades = EstadoForm::Navegando;
    AlteraEstadoForm(EstadoForm::Navegando);
}

bool TFormPessoa::FazConsistenciaAluno()
{
    return m_ingresso->FazConsistenciaAluno();
}

// Besides checking, this corrects the row: blank texts become null, and the e-mail and the
// parents' names are replaced by their adjusted form. Those writes stand behind emEdicao, since a
// row that is not being edited takes no values. The method ends at the first failure, so one
// attempt reports one problem.
bool TFormPessoa::FazConsistenciaPessoa()
{
    db::DataSet& p = QueryPessoa;
    if (emEdicao(&p)) {
        // Blank texts are stored as null.
        for (const char* nome :
             {"NomeMae", "NomePai", "InstituicaoEnsino", "ComplementoLogradouro", "Bairro", "UF",
              "NomePais", "Telefone", "Ramal", "Fax", "EMail", "GrupoSanguineo", "CartorioObito",
              "LivroFolhaObito", "RegistroObito"}) {
            // The field is a handle on the current row, so clear() on this local changes
            // QueryPessoa itself. A text of two spaces trims to nothing and becomes null.
            const db::Field f = p.field(QString::fromLatin1(nome));
            if (!f.isNull() && f.asString().trimmed().isEmpty())
                f.clear();
        }
    }
    // True means the value is missing. The page is brought up before the test, even if the field
    // proves to be filled, so that a message appears over the field it speaks of.
    auto falta = [this](QWidget* pagina, QWidget* controle, const QString& titulo) {
        MostraPagina(pagina);
        return frame::VerificaPreenchimento(controle, titulo, ui::MessageKind::Information,
                                            QMessageBox::Ok) > 0;
    };
    if (falta(ui->pg0074, ui->DBEditNome, QStringLiteral("Nome")))
        return false;
    const QDate nascimento = p.field(QStringLiteral("DataNascimento")).asDate();
    // Only the years are subtracted; month and day do not count. Someone born in December 2010 is
    // refused throughout 2024, as 2024 - 2010 = 14, and passes from January 2025, when the
    // difference is 15. A date that is empty skips the check.
    if (nascimento.isValid() &&
        db::Clock::nowOn(Conexao()).date().year() - nascimento.year() < 15) {
        MostraPagina(ui->pg0074);
        msg().plain(QStringLiteral("Data de Nascimento deve ser anterior a 15 anos!"),
                    kTituloSistema);
        frame::FocaControle(this, ui->DBDateEditNascimento);
        return false;
    }
    if (falta(ui->pg0074, ui->EditEstadoCivil, QStringLiteral("Estado Civil")) ||
        falta(ui->pg0074, ui->DBRadioGroupSexo, QStringLiteral("Sexo")) ||
        falta(ui->pg0074, ui->EditEscolaridade, QStringLiteral("Escolaridade")))
        return false;
    QWidget* controle = nullptr;
    QString mensagem;
    // The frame fills in the message and, where it has one, the control to focus; controle may
    // still be null after a refusal.
    if (!m_nacionalidade->ConsistenciaNacionalidade(controle, mensagem)) {
        MostraPagina(ui->pg0074);
        informa(mensagem);
        if (controle)
            frame::FocaControle(this, controle);
        return false;
    }
    // Here true means filled, the opposite sense of falta. It reads the row and not the control,
    // counts blanks as missing, and opens the pages only on failure: first the outer address tab,
    // then the page inside it.
    auto exige = [this, &p](const char* campo, QWidget* alvo, const char* texto) {
        if (!p.field(QString::fromLatin1(campo)).asString().trimmed().isEmpty())
            return true;
        MostraPagina(ui->TabSheetEnd);
        MostraPagina(ui->pg0075);
        informa(u8(texto));
        frame::FocaControle(this, alvo);
        return false;
    };
    if (!exige("Logradouro", ui->DBEditLogradouro, "Endereço deve ser preenchido") ||
        !exige("Cidade", ui->DBEditCidade, "Cidade deve ser preenchida"))
        return false;
    const QString email = p.field(QStringLiteral("EMail")).asString();
    if (!email.isEmpty()) {
        // An empty e-mail is accepted and does not get here. ValidaEmail returns the address to
        // keep, written back only if it differs from the typed one, and reports a bad address by
        // throwing.
        try {
            const QString valido = frame::ValidaEmail(email);
            if (emEdicao(&p) && valido != email)
                p.field(QStringLiteral("EMail")).setValue(valido);
        } catch (const util::ValidationError& e) {
            MostraPagina(ui->TabSheetEnd);
            MostraPagina(ui->pg0075);
            informa(QString::fromUtf8(e.what()));
            frame::FocaControle(this, ui->DBEditEmail);
            return false;
        }
    }
    // The current link, where the person has one.
    db::DataSet& links = m_ingresso->QueryAlunoCursoPG;
    if (links.isActive() && !links.isEmpty()) {
        if (links.field(QStringLiteral("CodCurso")).isNull()) {
            MostraPagina(ui->pg0076);
            informa(QStringLiteral("Curso deve ser preenchido"));
            return false;
        }
        if (links.field(QStringLiteral("DataIngresso")).isNull()) {
            MostraPagina(ui->pg0076);
            informa(QStringLiteral("Data de Ingresso deve ser preenchido"));
            return false;
        }
        if (!m_ingresso->IngressoDentroDoPrazo())
            return false;
    }
    if (emEdicao(&p)) {
        for (const auto& [campo, legenda] :
             {std::pair{"NomePai", "Nome do Pai"}, std::pair{"NomeMae", "Nome da Mãe"}}) {
            // A name left blank was made null at the top of the method, so the null test skips it
            // and AcertaTexto receives only names with some text.
            const db::Field f = p.field(QString::fromLatin1(campo));
            if (f.isNull())
                continue;
            try {
                f.setValue(util::AcertaTexto(f.asString(), QLatin1Char('A'), QLatin1Char('A'), 2,
                                             u8(legenda)));
            } catch (const util::ValidationError& e) {
                MostraPagina(ui->pg0074);
                msg().error(QString::fromUtf8(e.what()), kTituloSistema);
                return false;
            }
        }
    }
    return true;
}

// Handed to db::saveUpdates by both SalvaPessoa and SalvaAluno. It counts links in the table and
// not in the dataset, so a new link is seen only once its row has been written.
void TFormPessoa::AtualizacoesAluno()
{
    // A person with a link is a student: ALUNO holds one row for it.
    const db::Params p{{QStringLiteral("P"), QueryPessoa.field(kCodPessoa).value()}};
    const bool temVinculo =
        db::selectValue(Conexao(),
                        QStringLiteral("select count(*) from ALUNOCURSOPG where CodPessoa = :P"), p)
            .toLongLong() > 0;
    const bool jaAluno =
        db::selectValue(Conexao(),
                        QStringLiteral("select count(*) from ALUNO where CodPessoa = :P"), p)
            .toLongLong() > 0;
    // A person's first link finds no ALUNO row and adds one; for a second link both counts are
    // above 0 and nothing is inserted.
    if (temVinculo && !jaAluno)
        db::exec(Conexao(), QStringLiteral("insert into ALUNO (CodPessoa) values (:P)"), p);
    // The flag is only raised here: with no link found, it keeps the value it had.
    m_ingresso->JaAluno = m_ingresso->JaAluno || temVinculo;
}

// The shared way back to browsing after a save, a cancel or a link's delete. MostraParte comes
// last, so the part is shown with the window already out of its editing state.
void TFormPessoa::ParaNavegacao()
{
    m_ingresso->RestauraModalidades();
    AlteraEstadoForm(EstadoForm::Navegando);
    MostraParte();
}

// The person and, with it, a link being typed: one save, one transaction.
void TFormPessoa::SalvaPessoa()
{
    db::QueryDataSet& links = m_ingresso->QueryAlunoCursoPG;
    // Taken before anything is posted, since posting ends the editing state that emEdicao reads.
    const bool comVinculo = emEdicao(&links);
    // With only the link being typed, a save asked on a person tab becomes the link's save; with
    // neither in edit, nothing happens.
    if (!emEdicao(&QueryPessoa)) {
        if (comVinculo)
            SalvaAluno();
        return;
    }
    if (!FazConsistenciaPessoa() || (comVinculo && !m_ingresso->FazConsistenciaAluno()))
        return;
    DigitacaoPendente digitado({&QueryPessoa, &links});
    QueryPessoa.post();
    // Kept outside the two steps because the second, which shows the stored data, may run more
    // than once. The first run reads the code from the row just saved; later runs reuse it, as
    // AbrePessoa has loaded the dataset again by then.
    qlonglong codigo = 0;
    SalvaDigitado(
        digitado,
        [&] {
            if (comVinculo)
                links.post();
            db::saveUpdates(Conexao(), {&QueryPessoa, &links}, [this] { AtualizacoesAluno(); });
        },
        [&] {
            // A new person's code, as its save gave it.
            if (codigo == 0)
                codigo = QueryPessoa.field(kCodPessoa).asInteger();
            AbrePessoa(codigo);
            ParaNavegacao();
        },
        u8("Não foi possível realizar Salvamento!"), NaoMostradoAposSalvar(), Conexao());
}

void TFormPessoa::SalvaAluno()
{
    db::QueryDataSet& links = m_ingresso->QueryAlunoCursoPG;
    if (!emEdicao(&links) || !m_ingresso->FazConsistenciaAluno())
        return;
    // Read before post(), which ends the insert state; the step after the save still needs to know
    // that the link was new.
    const bool inclusao = links.state() == db::DataSetState::Insert;
    DigitacaoPendente digitado({&links});
    qlonglong nrSeq = 0;
    bool recupera = false;
    SalvaDigitado(
        digitado,
        [&] {
            links.post();
            db::saveUpdates(Conexao(), {&links}, [this] { AtualizacoesAluno(); });
        },
        [&] {
            // The link as its save gave it.
            if (nrSeq == 0) {
                nrSeq = links.field(QStringLiteral("NrSeqAlunoCursoPG")).asInteger();
                // Decided while the saved row is still current, before AbrePessoa reloads the
                // links. Only a new link whose AmbitoNivelCursoPG is "S" calls for the recovery,
                // and only if the hook is set.
                recupera = inclusao && m_ingresso->RecuperacaoProficiencia &&
                           links.field(QStringLiteral("AmbitoNivelCursoPG")).asString() ==
                               QLatin1String("S");
            }
            AbrePessoa(m_codPessoa);
            // The reload does not by itself return to the saved link, so it is looked up by number
            // before the recovery and the return to browsing.
            links.locate(QStringLiteral("NrSeqAlunoCursoPG"), nrSeq);
            // Once, also when what follows it is shown again.
            if (std::exchange(recupera, false))
                m_ingresso->RecuperacaoProficiencia(m_codPessoa, nrSeq);
            ParaNavegacao();
        },
        u8("Não foi possivel realizar salvamento!"), NaoMostradoAposSalvar(), Conexao());
}

// Undoes the shown tab's own edit first, then the link and the person whichever tab is on view,
// since after NovaPessoa both can be in insert at once.
void TFormPessoa::Cancelamento()
{
    db::DataSet& links = m_ingresso->QueryAlunoCursoPG;
    if (abaAtual() == AbaNecessidades && m_estadoNecessidades != EstadoForm::Navegando) {
        m_estadoNecessidades = EstadoForm::Navegando;
        // The frame's typed data is dropped by loading the person's needs again, as this tab has
        // no row to cancel here.
        m_necessidades->Carrega(m_codPessoa);
    } else if (abaAtual() == AbaEndereco &&
               ui->PageControlEndereco->currentWidget() != ui->pg0075) {
        TFormAncestral::Cancelamento();
    } else if (naAbaCoTutela() || naAbaSituacao() || naAbaAtividades() || naAbaOrientacao() ||
               naAbaCurriculo() || naAbaProficiencia() || abaHistorico()) {
        TFormAncestral::Cancelamento();
    }
    if (emEdicao(&links))
        links.cancel();
    if (emEdicao(&QueryPessoa))
        QueryPessoa.cancel();
    ParaNavegacao();
    // Cancelling the insert of a new person can leave no person at all, and the window then
    // closes.
    if (QueryPessoa.isEmpty())
        close();
}

void TFormPessoa::Exclusao()
{
    if (naAbaCurso()) {
        // What follows the link's delete is part of it: a failure there is
        // told as a record deleted, the window browsing as stored.
        frame::ExcluiComoFeito(
            [this] {
                m_ingresso->ExcluiVinculo();
                AtualizaFlagsAluno(m_codPessoa);
                ParaNavegacao();
            },
            [this] {
                ParaNavegacao();
                AtualizaFlagsAluno(m_codPessoa);
            },
            db::engineOf(Conexao()));
        return;
    }
    // The toolbar follows the rows left.
    if (naAbaAtividades() || naAbaOrientacao()) {
        TFormAncestral::Exclusao();
        // A thesis deleted leaves its project: read again.
        m_atividades->RecarregaAtividade();
        AlteraEstadoForm(EstadoForm::Navegando);
        return;
    }
    if (naAbaCurriculo()) {
        m_curriculo->Exclui();
        AlteraEstadoForm(EstadoForm::Navegando);
        return;
    }
    if (naAbaProficiencia()) {
        // The answer is not read, so this check can stop the delete only by throwing, before the
        // ancestor's step is reached.
        m_proficiencia->ConsisteAlteracaoProficiencia();
        TFormAncestral::Exclusao();
        AlteraEstadoForm(EstadoForm::Navegando);
        return;
    }
    if (abaHistorico()) {
        TFormAncestral::Exclusao();
        AlteraEstadoForm(EstadoForm::Navegando);
        return;
    }
    // On pg0075 the address belongs to the person's own row, so a delete asked there does nothing.
    if (naAbaCoTutela() || naAbaSituacao() ||
        (abaAtual() == AbaEndereco && ui->PageControlEndereco->currentWidget() != ui->pg0075))
        TFormAncestral::Exclusao();
}

// True lets the delete go on. Off the history tab abaHistorico() is null, which never equals
// pg0080, so the enrolment check is left out there.
bool TFormPessoa::PassouConsistenciaAntesExclusao(QString& mensagem, bool& pergunta)
{
    // A closed class keeps its enrolments; the check says so itself.
    if (abaHistorico() == ui->pg0080)
        return m_historicoTurma->PodeExcluir();
    if (naAbaAtividades())
        return m_atividades->ConsisteExclusao(mensagem, pergunta);
    // An empty text from RecusaExclusao means no objection; the return below turns a text into a
    // refusal.
    if (naAbaSituacao())
        mensagem = m_situacao->RecusaExclusao();
    return mensagem.isEmpty();
}

void TFormPessoa::ExcluiDataSetAtivo()
{
    // What a registration's delete undoes is asked before its transaction;
    // a No keeps the registration and says nothing more.
    if (naAbaSituacao() && !m_situacao->PreparaExclusao()) {
        // The pending delete is dropped from the dataset before the list is read again, so the
        // registration shows as before. The return keeps the ancestor's delete from running.
        m_situacao->QueryRegistrosAcademicos.cancelUpdates();
        m_situacao->Abre();
        return;
    }
    TFormAncestral::ExcluiDataSetAtivo();
    if (naAbaSituacao())
        OrientacaoDesatualizada();
}

// A registration saved or deleted may have ended or reopened advisings: the
// advising tab reads them again when it is next shown.
void TFormPessoa::OrientacaoDesatualizada()
{
    // Being closed is the mark that the list is out of date; a list not yet opened needs no mark.
    if (m_orientacao->QueryOrientacao.isActive())
        m_orientacao->QueryOrientacao.close();
}

} // namespace alunos
