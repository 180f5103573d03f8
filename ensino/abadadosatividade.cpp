/*
 * Shows and edits the main data of a teaching activity, whose versions each begin at a period, and
 * ends or reopens the activity. The frame owns the shown record; Mostra copies it into the widgets
 * and into m_inicio, m_orgao and m_responsavel, which hold the codes behind the texts. Novo and
 * Altera open the fields, the pickers fill those codes, and Salva runs the checks, builds a
 * version from the fields and either creates the activity or adds a version. After a save or a
 * cancel the frame loads the record again, and a new activity goes on to the syllabus tab for its
 * first syllabus.
 */
#include "ensino/abadadosatividade.h"

#include "components/localiza/pesquisa.h"
#include "ensino/abaconteudo.h"
#include "ensino/camposperiodo.h"
#include "ensino/formhistoricoatividade.h"
#include "ensino/frameatividade.h"
#include "ensino/pesquisaatividade.h"
#include "ensino/registroatividade.h"
#include "frame/clausuladireitos.h"
#include "frame/controles.h"
#include "frame/dados.h"
#include "frame/direitos.h"
#include "frame/formancestral.h"
#include "platform/db/sql.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "platform/util/acertatexto.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace ensino {

namespace {

using localiza::Campo;

QLineEdit* campo(QWidget* dono, const char* nome, bool somenteLeitura = false)
{
    auto* e = new QLineEdit(dono);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(somenteLeitura);
    return e;
}

} // namespace

// montaTela comes first because the searches' connections, the double-click handlers and habilita
// all use the widgets it creates.
TAbaDadosAtividade::TAbaDadosAtividade(TFrameAtividade& frame)
    : TAbaRegistro(&frame), m_frame(frame), m_db(frame.Conexao())
{
    setObjectName(QStringLiteral("TabDados"));
    montaTela();
    LocalizaPeriodo = PesquisaPeriodo(
        m_db, this, "LocalizaPeriodo",
        QStringLiteral("WHERE PL.SiglaPeriodo = :Sigla AND PL.CodPeriodoLetivo >= :Desde"));
    // A seminar or topic may end in a period of any letter.
    LocalizaFim = PesquisaPeriodo(
        m_db, this, "LocalizaPeriodoFim",
        QStringLiteral("WHERE (PL.SiglaPeriodo = :Sigla OR CAST(:Todas AS INTEGER) = 1) AND "
                       "PL.AnoPeriodo * 100 + PL.OrdemPeriodo >= :Desde"));
    // The unit query is built in pieces because the filter on the user's rights is optional and
    // has to stand between the joins and ORDER BY.
    LocalizaResponsavel =
        localiza::CriaPesquisa(m_db, this, "LocalizaResponsavel", DefinicaoLocalizaResponsavel());
    // Program units; only the user's own unless every unit is the user's.
    QStringList orgaos{
        QStringLiteral("SELECT DISTINCT O.CodOrgao, O.NomeOrgao FROM ADMINI.ORGAO O"),
        QStringLiteral("JOIN ADMINI.ORGAOQORVA OQ ON OQ.CodOrgao = O.CodOrgao AND "
                       "OQ.TipoOrgao = 11")};
    if (!m_frame.janela().usuario().EscopoTotal)
        orgaos << QStringLiteral("WHERE ") +
                      frame::existeAlgumDireitoNoOrgao(QStringLiteral("O.CodOrgao"));
    orgaos << QStringLiteral("ORDER BY O.NomeOrgao");
    LocalizaOrgao =
        localiza::CriaPesquisa(m_db, this, "LocalizaOrgao", "Selecione Órgão", orgaos,
                               {Campo("NomeOrgao", "Órgão")
                                    .tipo("VARCHAR(72)")
                                    .largura(300)
                                    .sql("O.NomeOrgao")
                                    .visivel()
                                    .consulta(),
                                Campo("CodOrgao").tipo("INTEGER").largura(10).sql("O.CodOrgao")});

    connect(BtPeriodoInicio, &QToolButton::clicked, this,
            ui::reporting([this] { escolheInicio(); }));
    connect(BtResponsavel, &QToolButton::clicked, this,
            ui::reporting([this] { escolheResponsavel(); }));
    connect(BtOrgao, &QToolButton::clicked, this, ui::reporting([this] { escolheOrgao(); }));
    connect(BtDesativar, &QPushButton::clicked, this, ui::reporting([this] { desativa(); }));
    connect(BtReativar, &QPushButton::clicked, this, ui::reporting([this] { reativa(); }));
    connect(BtHistorico, &QPushButton::clicked, this, ui::reporting([this] { historico(); }));
    // textEdited fires only for the user's typing, not for setText, so neither Mostra nor the
    // tidying in acertaNome marks the name or code as changed. consiste uses these marks to decide
    // which duplicate checks a discipline needs.
    connect(edAtivNome, &QLineEdit::textEdited, this, [this] { m_nomeAlterado = true; });
    connect(edCodigoSemantico, &QLineEdit::textEdited, this, [this] { m_codigoAlterado = true; });
    connect(edAtivNome, &QLineEdit::editingFinished, this, ui::reporting([this] { acertaNome(); }));
    connect(edCodigoSemantico, &QLineEdit::editingFinished, this,
            ui::reporting([this] { acertaCodigo(); }));
    connect(edCreditos, &QLineEdit::editingFinished, this, [this] { AtualizaCarga(); });
    AbreComDuploClique(m_frame, *this, MemoSumula, QStringLiteral("Súmula"));
    AbreComDuploClique(m_frame, *this, MemoObjetivo, QStringLiteral("Objetivo"));
    MenuDeTexto(MemoSumula);
    MenuDeTexto(MemoObjetivo);
    habilita();
}

// Defined here because unique_ptr needs the complete search dialog type to delete it.
TAbaDadosAtividade::~TAbaDadosAtividade() = default;

// Builds the widgets for the frame's variant. Fields a variant does not use are still created,
// since Mostra, habilita and the connections use them without asking which variant it is.
void TAbaDadosAtividade::montaTela()
{
    const VarianteAtividade& var = m_frame.variante();
    auto* v = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    v->addLayout(form);
    edAtivNome = campo(this, "edAtivNome");
    edAtivNome->setMaxLength(72);
    edCodigoSemantico = campo(this, "edCodigoSemantico");
    edCodigoSemantico->setMaxLength(8);
    edCreditos = campo(this, "edCreditos");
    edCreditos->setMaxLength(3);
    edCreditos->setValidator(new QIntValidator(0, 999, edCreditos));
    edCargaHoraria = campo(this, "edCargaHoraria", true);
    edCodigo = campo(this, "edCodigo", true);
    edCodCAPES = campo(this, "edCodCAPES", true);
    edAtivNomePessoa = campo(this, "edAtivNomePessoa");
    edOrgao = campo(this, "edOrgao");
    EditPeriodoInicio = campo(this, "EditPeriodoInicio");
    EditPeriodoFim = campo(this, "EditPeriodoFim", true);
    form->addRow(QStringLiteral("Nome:"), edAtivNome);
    form->addRow(QStringLiteral("Código:"), edCodigoSemantico);
    form->addRow(QStringLiteral("Nro. Créditos:"), edCreditos);
    form->addRow(QStringLiteral("Carga Horária Total:"), edCargaHoraria);
    form->addRow(QStringLiteral("Código Numérico:"), edCodigo);
    // A child widget left out of the layout would still be drawn at the tab's corner, so the
    // unused field is hidden. The same holds for the responsible person below.
    if (var.disciplina)
        form->addRow(QStringLiteral("Nro. CAPES:"), edCodCAPES);
    else
        edCodCAPES->hide();
    QWidget* responsavel =
        CampoComBotao(this, edAtivNomePessoa, BtResponsavel, "edAtivNomePessoa", "BtResponsavel");
    if (var.temResponsavel)
        form->addRow(QStringLiteral("Responsável:"), responsavel);
    else
        responsavel->hide();
    form->addRow(QStringLiteral("Órgão:"),
                 CampoComBotao(this, edOrgao, BtOrgao, "edOrgao", "BtOrgao"));
    form->addRow(QStringLiteral("Período Letivo Inicio:"),
                 CampoComBotao(this, EditPeriodoInicio, BtPeriodoInicio, "EditPeriodoInicio",
                               "BtPeriodoInicio"));
    form->addRow(QStringLiteral("Período Letivo Fim:"), EditPeriodoFim);

    auto* modalidade = new QGroupBox(QStringLiteral("Modalidade"), this);
    modalidade->setObjectName(QStringLiteral("GroupModalidade"));
    GroupModalidade = modalidade;
    auto* hm = new QHBoxLayout(modalidade);
    Modalidade = new QButtonGroup(this);
    const char* modos[] = {"Presencial", "A distância", "Semi-Presencial"};
    // Button ids start at 1 and are the stored modality, so the second button, \"A distância\", is
    // saved as 2. Changing the order of the texts would change the meaning of stored values.
    for (int i = 0; i < 3; ++i) {
        auto* r = new QRadioButton(QString::fromUtf8(modos[i]), modalidade);
        r->setObjectName(QStringLiteral("rbModalidade%1").arg(i + 1));
        Modalidade->addButton(r, i + 1);
        hm->addWidget(r);
    }
    auto* niveis = new QGroupBox(QStringLiteral("Nível"), this);
    niveis->setObjectName(QStringLiteral("GroupNivel"));
    GroupNivel = niveis;
    auto* hn = new QHBoxLayout(niveis);
    const std::pair<const char*, const char*> caixas[] = {
        {"cbDoutorado", "Doutorado"},
        {"cbMestradoAcademico", "Mestrado Acadêmico"},
        {"cbMestradoProfissionalizante", "Mestrado Profissionalizante"}};
    // The position in m_niveis gives the level number: index 0 is level 1 and index 2 is level 3.
    // Mostra and versaoDosCampos both count on this order.
    for (const auto& [nome, texto] : caixas) {
        auto* c = new QCheckBox(QString::fromUtf8(texto), niveis);
        c->setObjectName(QString::fromLatin1(nome));
        m_niveis << c;
        hn->addWidget(c);
    }
    auto* linha = new QHBoxLayout;
    linha->addWidget(modalidade);
    linha->addWidget(niveis);
    v->addLayout(linha);

    auto* textos = new QTabWidget(this);
    textos->setObjectName(QStringLiteral("PageControlTextos"));
    MemoSumula = new QPlainTextEdit(textos);
    MemoSumula->setObjectName(QStringLiteral("MemoSumula"));
    MemoObjetivo = new QPlainTextEdit(textos);
    MemoObjetivo->setObjectName(QStringLiteral("MemoObjetivo"));
    textos->addTab(MemoSumula, QStringLiteral("Súmula"));
    textos->addTab(MemoObjetivo, QStringLiteral("Objetivo"));
    v->addWidget(textos, 1);

    auto* botoes = new QHBoxLayout;
    BtDesativar = new QPushButton(QStringLiteral("<< Desativar Atividade >>"), this);
    BtDesativar->setObjectName(QStringLiteral("BtDesativar"));
    BtReativar = new QPushButton(QStringLiteral("<< Reativar Atividade >>"), this);
    BtReativar->setObjectName(QStringLiteral("BtReativar"));
    BtHistorico = new QPushButton(var.nomeHistorico, this);
    BtHistorico->setObjectName(QStringLiteral("BtHistorico"));
    botoes->addWidget(BtDesativar);
    botoes->addWidget(BtReativar);
    botoes->addStretch();
    botoes->addWidget(BtHistorico);
    v->addLayout(botoes);
}

// Derives each control's state from m_estado and the shown record, so it has to run after either
// changes. Only one of the two buttons for ending and reopening is visible, chosen by whether the
// version has an end.
void TAbaDadosAtividade::habilita()
{
    const bool edita = m_estado != EstadoForm::Navegando;
    // The code of a seminar or topic can only be typed while inserting; later versions keep it. A
    // discipline may change its code with a new version.
    const bool codigoEditavel = m_estado == EstadoForm::Inclusao || m_frame.variante().disciplina;
    edAtivNome->setReadOnly(!edita);
    edCodigoSemantico->setReadOnly(!(edita && codigoEditavel));
    edCreditos->setReadOnly(!edita);
    MemoSumula->setReadOnly(!edita);
    MemoObjetivo->setReadOnly(!edita);
    for (QWidget* w : {static_cast<QWidget*>(BtResponsavel), static_cast<QWidget*>(BtOrgao),
                       static_cast<QWidget*>(BtPeriodoInicio), GroupModalidade, GroupNivel})
        w->setEnabled(edita);
    const AtividadeMostrada& a = m_frame.atividade();
    const bool tem = a.codigo != 0;
    BtDesativar->setVisible(a.versao.fim == 0);
    BtReativar->setVisible(a.versao.fim != 0);
    BtDesativar->setEnabled(!edita && tem);
    BtReativar->setEnabled(!edita && tem);
    BtHistorico->setEnabled(!edita && tem);
}

void TAbaDadosAtividade::AtualizaBotoes() const
{
    mostraBotoes(true, m_frame.atividade().codigo != 0, frame::Botao::Liga);
}

// Puts the tab back to browsing and sets m_inicioAnterior to 0, so a caller that wants to insert
// or edit has to set its state after this call. The codes kept in members are refreshed together
// with their texts.
void TAbaDadosAtividade::Mostra()
{
    const AtividadeMostrada& a = m_frame.atividade();
    const VersaoAtividade& v = a.versao;
    ui::mostraGuardado(edAtivNome, v.nome);
    ui::mostraGuardado(edCodigoSemantico, v.codigo);
    // With no activity loaded the field stays blank instead of showing 0 credits.
    ui::mostraGuardado(edCreditos, a.codigo ? QString::number(v.creditos) : QString());
    AtualizaCarga();
    ui::mostraTexto(edCodigo, a.codigo ? QString::number(a.codigo) : QString());
    ui::mostraTexto(edCodCAPES, a.capes ? QString::number(a.capes) : QString());
    ui::mostraTexto(edAtivNomePessoa, a.nomeResponsavel);
    ui::mostraTexto(edOrgao, a.nomeOrgao);
    ui::mostraTexto(EditPeriodoInicio, a.textoInicio);
    ui::mostraTexto(EditPeriodoFim, a.textoFim);
    // button returns null for an id outside 1 to 3, and then the previous choice stays checked.
    if (QAbstractButton* b = Modalidade->button(v.modalidade))
        b->setChecked(true);
    for (int n = 0; n < m_niveis.size(); ++n)
        m_niveis[n]->setChecked(v.niveis.contains(n + 1));
    ui::mostraTexto(MemoSumula, v.sumula);
    ui::mostraTexto(MemoObjetivo, v.objetivo);
    m_inicio = v.inicio;
    m_siglaInicio = a.sigla;
    m_orgao = v.orgao;
    m_responsavel = v.responsavel;
    m_inicioAnterior = 0;
    m_estado = EstadoForm::Navegando;
    habilita();
}

// Empty credits give an empty workload rather than one worked out from 0. Runs on display and when
// the credits field is left, so the total is not updated at each key.
void TAbaDadosAtividade::AtualizaCarga()
{
    const QString creditos = edCreditos->text().trimmed();
    edCargaHoraria->setText(creditos.isEmpty() ? QString()
                                               : QString::number(CargaHoraria(creditos.toInt())));
}

// Skipped while read-only, because editingFinished also fires when the focus leaves a field that
// is only being shown.
void TAbaDadosAtividade::acertaNome()
{
    if (!edAtivNome->isReadOnly())
        edAtivNome->setText(util::AcertaTexto(edAtivNome->text(), QLatin1Char('A'),
                                              QLatin1Char('N'), 0, QStringLiteral("Nome")));
}

void TAbaDadosAtividade::acertaCodigo()
{
    if (!edCodigoSemantico->isReadOnly())
        edCodigoSemantico->setText(util::AcertaTexto(edCodigoSemantico->text(), QLatin1Char('A'),
                                                     QLatin1Char('A'), 0,
                                                     QStringLiteral("Código")));
}

// Replaces the frame's record with an empty one, whose code 0 marks an activity not yet stored.
// The code shown before is kept first, since Cancela needs it to return there.
bool TAbaDadosAtividade::Novo()
{
    if (m_estado != EstadoForm::Navegando)
        return false;
    AtividadeMostrada& a = m_frame.atividade();
    m_codigoAntes = a.codigo;
    a = AtividadeMostrada{};
    a.versao.modalidade = 1;
    // Only a starting value: escolheInicio replaces m_siglaInicio when a period is picked.
    a.sigla = QStringLiteral("S");
    if (m_frame.variante().disciplina)
        a.capes = ProximoCodCAPES(m_db);
    // Shows the blank record and leaves the tab browsing, so the insert state is set further down
    // and habilita runs once more.
    Mostra();
    a.novaAtividade = true;
    a.primeiroConteudo = true;
    m_codigoAlterado = m_nomeAlterado = false;
    m_estado = EstadoForm::Inclusao;
    habilita();
    AtualizaBotoes();
    edAtivNome->setFocus();
    return true;
}

// Keeps the activity and its other data but empties the start and the responsible person, which
// belong to the new version. An activity already ended is refused with a message; reativa has to
// open it first.
bool TAbaDadosAtividade::Altera()
{
    AtividadeMostrada& a = m_frame.atividade();
    if (m_estado != EstadoForm::Navegando || a.codigo == 0)
        return false;
    if (a.versao.fim != 0) {
        ui::msg().information(
            QStringLiteral("Não é possivel alterar uma Atividade de Ensino com Data de Fim "
                           "preenchida!"));
        return false;
    }
    // A new version: the open one's data, a start still to be chosen.
    m_inicioAnterior = a.versao.inicio;
    m_inicio = 0;
    EditPeriodoInicio->clear();
    EditPeriodoFim->clear();
    m_responsavel = 0;
    edAtivNomePessoa->clear();
    a.novaAtividade = false;
    a.primeiroConteudo = false;
    m_codigoAlterado = m_nomeAlterado = false;
    m_estado = EstadoForm::Edicao;
    habilita();
    AtualizaBotoes();
    return true;
}

// Throws db::Abort after the first failed check, before Salva writes anything, so the fields stay
// open for correction. When inserting, m_inicioAnterior is 0 and the comparison of starts is
// skipped; when changing a version that began at 30, a new start of 29 is refused.
void TAbaDadosAtividade::consiste()
{
    const std::pair<QWidget*, const char*> obrigatorios[] = {
        {edAtivNome, "Nome Disciplina"},
        {edCreditos, "Nro Créditos"},
        {edOrgao, "Órgão"},
        {MemoSumula, "Súmula"},
        {MemoObjetivo, "Objetivo"},
        {EditPeriodoInicio, "Período Letivo Início"},
        {edCodigoSemantico, "Código"}};
    for (const auto& [controle, titulo] : obrigatorios)
        if (frame::VerificaPreenchimento(controle, QString::fromUtf8(titulo),
                                         ui::MessageKind::Warning, QMessageBox::Ok) != -1)
            throw db::Abort();
    // Periods compare by their codes.
    if (m_inicioAnterior != 0 && m_inicioAnterior > m_inicio) {
        ui::msg().warning(
            QStringLiteral("Periodo Letivo de Inicio Novo deve ser maior do que Periodo "
                           "Letivo de Inicio! Verifique."));
        throw db::Abort();
    }
    const VarianteAtividade& var = m_frame.variante();
    // A seminar or topic is checked on each save, a discipline only when its code was typed since
    // Novo or Altera. The code is trimmed and put in upper case just as versaoDosCampos stores it,
    // so \"abc1 \" is looked up as \"ABC1\".
    if ((!var.disciplina || m_codigoAlterado) &&
        codigoRepetido(edCodigoSemantico->text().trimmed().toUpper())) {
        ui::msg().warning(var.recusaCodigo);
        throw db::Abort();
    }
    if ((!var.disciplina || m_nomeAlterado) && nomeRepetido(edAtivNome->text().trimmed())) {
        ui::msg().warning(QStringLiteral("Nome da disciplina não pode ser igual ao de uma outra "
                                         "\r\natividade de ensino do programa"));
        throw db::Abort();
    }
}

// The activity's own rows are left out, otherwise the unchanged code of an earlier version would
// count as a duplicate. A new activity still has code 0 here.
bool TAbaDadosAtividade::codigoRepetido(const QString& codigo) const
{
    // A discipline's code is its unit's; a seminar's or topic's, everyone's.
    const bool mesmoOrgao = m_frame.variante().disciplina;
    return db::selectValue(
               m_db,
               QStringLiteral("SELECT COUNT(*) FROM DISCIPLINATEMPORAL WHERE "
                              "CodSemanticoDisciplina = :C AND CodAtividadeEnsino <> :A") +
                   (mesmoOrgao ? QStringLiteral(" AND CodOrgao = :O") : QString()),
               {{QStringLiteral("C"), codigo},
                {QStringLiteral("A"), m_frame.atividade().codigo},
                {QStringLiteral("O"), m_orgao}})
               .toInt() > 0;
}

// Looks among the versions of the same unit, again leaving out the activity's own, so a new
// version can keep its name.
bool TAbaDadosAtividade::nomeRepetido(const QString& nome) const
{
    return db::selectValue(
               m_db,
               QStringLiteral("SELECT COUNT(*) FROM DISCIPLINATEMPORAL V JOIN ATIVIDADEENSINO A "
                              "ON A.CodAtividadeEnsino = V.CodAtividadeEnsino JOIN PERIODOLETIVO "
                              "PL ON PL.CodPeriodoLetivo = V.PeriodoLetivoInicio WHERE "
                              "A.CodNivelCurso = 2 AND V.CodOrgao = :O AND V.NomeDisciplina = :N "
                              "AND V.CodAtividadeEnsino <> :A AND PL.SiglaPeriodo <> :S"),
               {{QStringLiteral("O"), m_orgao},
                {QStringLiteral("N"), nome},
                {QStringLiteral("A"), m_frame.atividade().codigo},
                {QStringLiteral("S"), m_siglaInicio}})
               .toInt() > 0;
}

// Starts from the shown version, so whatever has no field here is carried over, and then
// overwrites the rest. The end is set to 0 because a version being saved is open.
VersaoAtividade TAbaDadosAtividade::versaoDosCampos() const
{
    VersaoAtividade v = m_frame.atividade().versao;
    v.atividade = m_frame.atividade().codigo;
    v.inicio = m_inicio;
    v.fim = 0;
    v.nome = edAtivNome->text().trimmed();
    v.codigo = edCodigoSemantico->text().trimmed().toUpper();
    v.creditos = edCreditos->text().toInt();
    v.orgao = m_orgao;
    // checkedId is -1 when no button is checked; the modality is then saved as 1, the same value
    // Novo starts with.
    v.modalidade = Modalidade->checkedId() > 0 ? Modalidade->checkedId() : 1;
    v.responsavel = m_frame.variante().temResponsavel ? m_responsavel : 0;
    v.sumula = MemoSumula->toPlainText();
    v.objetivo = MemoObjetivo->toPlainText();
    v.niveis.clear();
    // Turns positions back into level numbers: with the first and third boxes checked the list is
    // 1 and 3.
    for (int n = 0; n < m_niveis.size(); ++n)
        if (m_niveis[n]->isChecked())
            v.niveis.append(n + 1);
    return v;
}

// Order matters: the texts are tidied, then checked, then copied into the version that is written.
// Returns false only when nothing is being edited; a failed check leaves by exception.
bool TAbaDadosAtividade::Salva()
{
    if (m_estado == EstadoForm::Navegando)
        return false;
    // Leaving the fields tidies them too, but a save can start while one still has the focus, so
    // it is done again before the checks.
    acertaNome();
    acertaCodigo();
    consiste();
    VersaoAtividade v = versaoDosCampos();
    const char tipo = m_frame.variante().tipo;
    const bool nova = m_estado == EstadoForm::Inclusao;
    // For a new activity v.atividade is 0 before the call and is read just after it, so
    // CriaAtividade has to leave the new code in v.
    if (nova)
        CriaAtividade(m_db, tipo, v);
    else
        NovaVersao(m_db, tipo, v);
    m_estado = EstadoForm::Navegando;
    // Recorded before the display is refreshed, so that VoltaAposSalvar can repeat the refresh if
    // it fails after the data was written.
    m_gravada = {v.atividade, nova, v.inicio};
    mostraGravada();
    return true;
}

// Loads the saved activity and only then sets the two flags, so they hold whatever the load leaves
// in the record. They make the syllabus tab's Cancela delete the activity and let Exclui here skip
// its question.
void TAbaDadosAtividade::mostraGravada()
{
    m_frame.CarregaAtividade(m_gravada.codigo);
    AtividadeMostrada& a = m_frame.atividade();
    a.novaAtividade = m_gravada.nova;
    a.primeiroConteudo = m_gravada.nova;
    // A new activity goes straight to its first syllabus, starting at the same period. The buttons
    // are not refreshed on that path because the Novo of the syllabus tab does it.
    if (m_gravada.nova && m_frame.Conteudo())
        m_frame.Conteudo()->IniciaPrimeiro(m_gravada.inicio);
    else
        AtualizaBotoes();
}

// Works from m_gravada alone and writes nothing, so the saved data is not written twice. If
// loading fails again the exception is dropped and only the state and the buttons are brought up
// to date.
void TAbaDadosAtividade::VoltaAposSalvar()
{
    m_estado = EstadoForm::Navegando;
    try {
        mostraGravada();
        return;
    } catch (...) {
        // The connection's loss is the one told.
    }
    AtualizaBotoes();
}

// Nothing was written, so loading the record again is enough to undo the entry. While inserting,
// the frame's record is the blank one and m_codigoAntes names the activity to return to; it is 0
// if none was shown.
void TAbaDadosAtividade::Cancela()
{
    if (m_estado == EstadoForm::Navegando)
        return;
    // A new activity given up shows again the one shown before it.
    const qlonglong codigo =
        m_estado == EstadoForm::Inclusao ? m_codigoAntes : m_frame.atividade().codigo;
    m_estado = EstadoForm::Navegando;
    m_frame.CarregaAtividade(codigo);
    AtualizaBotoes();
}

void TAbaDadosAtividade::Rele()
{
    m_frame.CarregaAtividade(m_frame.atividade().codigo);
    AtualizaBotoes();
}

// Works only while browsing with an activity loaded, and returns false when the user does not
// confirm.
bool TAbaDadosAtividade::Exclui()
{
    if (m_estado != EstadoForm::Navegando || m_frame.atividade().codigo == 0)
        return false;
    // An activity whose first syllabus is still to be saved is deleted without a question. For the
    // others No is the default answer.
    if (!m_frame.atividade().novaAtividade &&
        ui::msg().show(ui::MessageKind::Question, QStringLiteral("Confirma Exclusão?"),
                       QMessageBox::Yes | QMessageBox::No, {}, QMessageBox::No) != QMessageBox::Yes)
        return false;
    ExcluiSemPergunta();
    return true;
}

// Also called by the syllabus tab, which has asked its own question by then. Loading code 0 leaves
// the frame with no activity.
void TAbaDadosAtividade::ExcluiSemPergunta()
{
    ExcluiAtividade(m_db, m_frame.atividade().versao);
    m_estado = EstadoForm::Navegando;
    m_frame.CarregaAtividade(0);
    AtualizaBotoes();
}

// The unit comes first because its program supplies the period letter for a new activity. A new
// activity may start from the program's own period on; a new version keeps the activity's letter
// and has to start after its latest version.
void TAbaDadosAtividade::escolheInicio()
{
    if (m_orgao == 0) {
        ui::msg().information(QStringLiteral("Selecione um orgão!"));
        return;
    }
    const db::RowSet programa = db::select(
        m_db,
        QStringLiteral("SELECT PL.SiglaPeriodo, PL.CodPeriodoLetivo, PL.AnoPeriodo FROM PROGRAMAPG "
                       "P JOIN PERIODOLETIVO PL ON PL.CodPeriodoLetivo = P.PeriodoLetivoPrograma "
                       "WHERE P.CodOrgao = :O"),
        {{QStringLiteral("O"), m_orgao}});
    const QString siglaPrograma = programa.size() ? programa.value(0, 0).toString() : QString();
    const int anoPrograma = programa.size() ? programa.value(0, 2).toInt() : 0;
    const bool inclusao = m_estado == EstadoForm::Inclusao;
    QString sigla = siglaPrograma;
    int desde = programa.size() ? programa.value(0, 1).toInt() : 0;
    // The latest start plus 1 makes the search's >= strict: if the last version began at 57, the
    // list begins at 58.
    if (!inclusao) {
        sigla = m_frame.atividade().sigla;
        desde = db::selectValue(m_db,
                                QStringLiteral("SELECT MAX(PeriodoLetivoInicio) FROM "
                                               "DISCIPLINATEMPORAL WHERE CodAtividadeEnsino = :A"),
                                {{QStringLiteral("A"), m_frame.atividade().codigo}})
                    .toInt() +
                1;
    }
    localiza::ParametrosPesquisa(
        *LocalizaPeriodo, {{QStringLiteral("Sigla"), sigla}, {QStringLiteral("Desde"), desde}});
    int ano = 0;
    // The period's letter is kept with its code because nomeRepetido uses it. The year stays 0
    // when nothing is picked, which also skips the message below.
    LocalizaPeriodo->Escolhe([&](db::DataSet& q) {
        m_inicio = int(q.field(QStringLiteral("CodPeriodoLetivo")).asInteger());
        m_siglaInicio = q.field(QStringLiteral("SiglaPeriodo")).asString();
        ano = int(q.field(QStringLiteral("AnoPeriodo")).asInteger());
        EditPeriodoInicio->setText(TextoPeriodo(m_db, m_inicio));
    });
    // Only a notice; the chosen period stays. If the program's period is of another letter and of
    // 2020, picking one of 2021 shows the message and one of 2019 does not.
    if (!inclusao && ano != 0 && siglaPrograma != m_frame.atividade().sigla && ano >= anoPrograma)
        ui::msg().information(QStringLiteral(
            "O tipo de período do programa está diferente da atividade de ensino.\r\nPara acertar "
            "inclua a nova atividade com o novo período!"));
}

// The code is what gets saved and the name is only shown, so both are set in the same callback;
// without a choice both keep their values.
void TAbaDadosAtividade::escolheResponsavel()
{
    LocalizaResponsavel->Escolhe([this](db::DataSet& q) {
        m_responsavel = q.field(QStringLiteral("CodPessoa")).asInteger();
        edAtivNomePessoa->setText(q.field(QStringLiteral("NomePessoa")).asString());
    });
}

void TAbaDadosAtividade::escolheOrgao()
{
    LocalizaOrgao->Escolhe([this](db::DataSet& q) {
        m_orgao = q.field(QStringLiteral("CodOrgao")).asInteger();
        edOrgao->setText(q.field(QStringLiteral("NomeOrgao")).asString());
    });
}

// habilita keeps the button off while editing, so only a missing activity or one already ended is
// tested here. The end period is picked before anything is written.
void TAbaDadosAtividade::desativa()
{
    const AtividadeMostrada& a = m_frame.atividade();
    if (a.codigo == 0 || a.versao.fim != 0)
        return;
    // Seminars and topics pass 1 as Todas, which makes the query ignore the period's letter. Codes
    // are not used for the bound here: periods are compared by year times 100 plus order, so the
    // second period of 2023 is 202302 and comes after 202301 whatever their codes.
    const bool todas = !m_frame.variante().disciplina;
    // Not earlier than the activity's start: by year, then order.
    const db::RowSet inicio =
        db::select(m_db,
                   QStringLiteral("SELECT AnoPeriodo * 100 + OrdemPeriodo FROM PERIODOLETIVO WHERE "
                                  "CodPeriodoLetivo = :P"),
                   {{QStringLiteral("P"), a.versao.inicio}});
    localiza::ParametrosPesquisa(
        *LocalizaFim, {{QStringLiteral("Sigla"), a.sigla},
                       {QStringLiteral("Todas"), todas ? 1 : 0},
                       {QStringLiteral("Desde"), inicio.size() ? inicio.value(0, 0) : 0}});
    int fim = 0;
    LocalizaFim->Escolhe([&](db::DataSet& q) {
        fim = int(q.field(QStringLiteral("CodPeriodoLetivo")).asInteger());
    });
    // Still 0 when no period was picked, and the activity then stays open.
    if (fim == 0)
        return;
    DesativaAtividade(m_db, a.versao, fim);
    m_frame.CarregaAtividade(a.codigo);
    AtualizaBotoes();
}

// Needs an ended version. The reload brings the version back without its end, and Mostra's call to
// habilita then swaps the two buttons.
void TAbaDadosAtividade::reativa()
{
    const AtividadeMostrada& a = m_frame.atividade();
    if (a.codigo == 0 || a.versao.fim == 0)
        return;
    ReativaAtividade(m_db, a.versao);
    m_frame.CarregaAtividade(a.codigo);
    AtualizaBotoes();
}

// The code is copied before the window opens and used to load the activity again after it closes,
// so changes made there appear in the tab.
void TAbaDadosAtividade::historico()
{
    const qlonglong codigo = m_frame.atividade().codigo;
    if (codigo == 0)
        return;
    TFormHistoricoAtividade janela(m_frame.contexto(), this);
    janela.CarregaHistorico(codigo);
    ui::DialogRunner::instance().run(janela);
    m_frame.CarregaAtividade(codigo);
    AtualizaBotoes();
}

} // namespace ensino
