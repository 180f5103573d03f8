/*
 * Gives each kind of activity the controls and rules that are its own: committees and examiners,
 * the internship's searches, and the ties between grade, situation and approval. The constructor
 * moves the controls into the tabs of TFrameAcompanhaAtividadeEnsino and binds them to that
 * frame's datasets, which hold the data throughout. AlteraEstado must be called on each change of
 * the frame's state, as it enables the controls and notes the situation and grade that a refused
 * choice goes back to. The Escolhe methods write into the row under edit, and Consiste tells
 * whether a row may be accepted.
 */
#include "alunos/outrasatividades.h"

#include "alunos/campos.h"
#include "alunos/comum.h"
#include "alunos/formbanca.h"
#include "alunos/frameatividades.h"
#include "alunos/instrumentobanca.h"
#include "components/diplomalegal/compdiplomalegal.h"
#include "components/localiza/pesquisa.h"
#include "frame/clausuladireitos.h"
#include "frame/salvamento.h"
#include "platform/db/sql.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbradiogroup.h"
#include "platform/ui/dbwidgets.h"
#include "platform/ui/dialogs.h"
#include "ui_frameatividades.h"
#include "ui_outrasatividades.h"

#include <QDialog>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace alunos {

namespace {

using localiza::Campo;

// The internship's situation. The rules below pair 2 with a passing grade and 3 with a failing
// one, and let 10 have no grade at all.
const QString kTipoRelacao = QStringLiteral("TipoRelacao");
const QString kAtividadeEnsino = QStringLiteral("CodAtividadeEnsino");
const QString kNaoCorresponde =
    QStringLiteral("   Conceito não corresponde à situação selecionada!");
const QString kSemAtividade = QStringLiteral("Selecione um atividade!");

// The text is compared whole, so callers trim it first. An empty grade neither passes nor fails:
// aprova and reprova both return false for it, and the internship's situation is then left as it
// is.
bool aprova(const QString& conceito)
{
    return conceito == QLatin1String("A") || conceito == QLatin1String("B") ||
           conceito == QLatin1String("C");
}

// A single "F" is not a failing grade here; the lists filled in the constructor offer just A, B,
// C, D, FF and a blank.
bool reprova(const QString& conceito)
{
    return conceito == QLatin1String("D") || conceito == QLatin1String("FF");
}

// Two values of the duplicate check: both empty, or the same text.
bool mesmo(const QVariant& a, const QVariant& b)
{
    // Values are compared as text, so the number 5 equals the string "5 " while "05" does not
    // equal "5". A null equals a string of blanks, which SQL's own comparison would not grant.
    const QString x = a.isNull() ? QString() : a.toString().trimmed();
    const QString y = b.isNull() ? QString() : b.toString().trimmed();
    return x == y;
}

// A period as the lists show it: year, a slash, the order.
const char* const kTextoDoPeriodo =
    "CAST(P.AnoPeriodo AS VARCHAR(4)) || '/' || CAST(P.OrdemPeriodo AS VARCHAR(4))";

} // namespace

// Being a child of the frame ties this object's lifetime to it, which matters because the frame's
// datasets and widgets are held by reference. The steps run in order: place the controls, fill the
// lists, open the examiner queries, connect the handlers, and set the browsing state last.
TOutrasAtividades::TOutrasAtividades(const frame::Contexto& contexto,
                                     TFrameAcompanhaAtividadeEnsino& atividades,
                                     Ui::TFrameAcompanhaAtividadeEnsino& aba_)
    : QObject(&atividades), ui(std::make_unique<Ui::TOutrasAtividades>()),
      QueryExaminadorTrabalho(contexto.db), QueryExaminadorExame(contexto.db), m_contexto(contexto),
      m_atividades(atividades), aba(aba_)
{
    // The kinds' own fields join their tabs' fields, before and after them.
    QWidget corpo;
    // corpo is destroyed when the constructor returns, along with whatever is still its child.
    // Each part must therefore move to a tab below; one left behind would leave ui with a pointer
    // to a deleted widget.
    ui->setupUi(&corpo);
    const struct
    {
        QWidget* pagina;
        // The place in the tab's layout. Entries of one tab go in ascending order, as each
        // insertion shifts what follows: in pg0103 the first part takes place 1 and its committee
        // part then lands right after it, at 2. Place 0 puts the internship's part above
        // everything else.
        int posicao;
        QWidget* parte;
    } partes[] = {{aba.pg0103, 1, ui->ParteTrabalho}, {aba.pg0103, 2, ui->ParteBancaTrabalho},
                  {aba.pg0104, 1, ui->ParteExame},    {aba.pg0104, 2, ui->ParteBancaExame},
                  {aba.pg0151, 0, ui->ParteEstagio},  {aba.pg0179, 1, ui->PartePublicacao},
                  {aba.pg0180, 1, ui->ParteRecital}};
    for (const auto& p : partes) {
        corpo.layout()->removeWidget(p.parte);
        // The layout is looked up by name, "Campos" followed by the page's object name, and must
        // exist. Renaming a page in the form means renaming its layout too. Inserting the part
        // also gives it the page as its new parent, which is what saves it from corpo's end.
        p.pagina->findChild<QVBoxLayout*>(QStringLiteral("Campos") + p.pagina->objectName())
            ->insertWidget(p.posicao, p.parte);
    }
    // The internship's situation stands between its class and its grade.
    for (QWidget* w : {static_cast<QWidget*>(aba.LabelSituacaoEstagio),
                       static_cast<QWidget*>(aba.ComboSituacao)})
        aba.GridEstagio->removeWidget(w);
    // The label and the combo left GridEstagio above, as a widget should sit in one layout at a
    // time. Row 5 has to stay free for them in the internship's own layout.
    ui->LayoutParteEstagio->addWidget(aba.LabelSituacaoEstagio, 5, 0);
    ui->LayoutParteEstagio->addWidget(aba.ComboSituacao, 5, 1);
    // The blank first item lets the user take a grade back.
    const QStringList conceitos = {QString(),           QStringLiteral("A"), QStringLiteral("B"),
                                   QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("FF")};
    for (ui::DBComboBox* c :
         {ui->ComboConceitoTrabalho, ui->ComboConceitoEstagio, ui->ComboConceitoPublicacao}) {
        c->addItems(conceitos);
    }
    // The stored values are "S" and "N", the same that EscolheConceitoPublicacao writes when the
    // grade decides the approval.
    for (ui::DBRadioGroup* r : {ui->RadioAprovadoPublicacao, ui->RadioAprovadoRecital})
        r->setItems({{QStringLiteral("Sim"), QStringLiteral("S")},
                     {QStringLiteral("Não"), QStringLiteral("N")}},
                    2);

    // Every examiner of the current activity's committees, with the
    // university person's name or else the external person's.
    const QString examinadores = QStringLiteral(
        "select CAST(CASE WHEN E.CodPessoaExaminadorQorva IS NOT NULL THEN P.NomePessoa "
        "ELSE X.NomePessoaExterna END AS VARCHAR(72)) as NomeExaminador, E.Conceito, "
        "E.NrSeqBancaCursoPG, E.NrSeqExaminadorBancaCursoPG from EXAMINADORBANCACURSOPG E "
        "left join ADMINI.PESSOA P on P.CodPessoa = E.CodPessoaExaminadorQorva "
        "left join PESSOAEXTERNAENSINO X on X.CodPessoaExterna = E.CodExaminadorExterno "
        "where E.CodPessoa = :CodPessoa and E.NrSeqAlunoCursoPG = :NrSeqAlunoCursoPG and "
        "E.NrSeqAcompanhaAtividade = :NrSeqAcompanhaAtividade "
        "order by E.NrSeqBancaCursoPG, E.NrSeqExaminadorBancaCursoPG");
    // Each examiner list follows one of the frame's datasets. The recital has a committee button
    // but no such list here.
    const std::pair<db::QueryDataSet*, db::QueryDataSet*> listas[] = {
        {&QueryExaminadorTrabalho, &m_atividades.QueryTrabalho},
        {&QueryExaminadorExame, &m_atividades.QueryExame}};
    const std::pair<ui::DBGrid*, const char*> grades[] = {
        {ui->DBGridExaminadorTrabalho, "DataSourceExaminadorTrabalho"},
        {ui->DBGridExaminadorExame, "DataSourceExaminadorExame"}};
    // Entry i of listas and entry i of grades belong together: 0 is the individual work and 1 the
    // qualifying exam. Reordering one array means reordering the other.
    for (int i = 0; i < 2; ++i) {
        db::QueryDataSet& q = *listas[i].first;
        q.setSql(examinadores);
        // The names given are both the master's fields and the parameters of the SQL above, so the
        // list shows the examiners of the activity that is current in the master. Adding a
        // parameter there means adding its field here.
        q.setMasterSource(listas[i].second,
                          {QStringLiteral("CodPessoa"), QStringLiteral("NrSeqAlunoCursoPG"),
                           QStringLiteral("NrSeqAcompanhaAtividade")});
        q.open();
        // All columns are hidden first and two are shown again, so a column added to the select
        // stays out of the grid until it is made visible here.
        for (int c = 0; c < q.fieldCount(); ++c)
            q.field(c).setVisible(false);
        q.field(QStringLiteral("NomeExaminador")).setVisible(true);
        q.field(QStringLiteral("NomeExaminador")).setDisplayLabel(QStringLiteral("Examinador"));
        q.field(QStringLiteral("NomeExaminador")).setDisplayWidth(40);
        q.field(kConceito).setVisible(true);
        q.field(kConceito).setDisplayLabel(QStringLiteral("Conceito"));
        auto* fonte = new ui::DataSource(&q, this);
        fonte->setObjectName(QString::fromLatin1(grades[i].second));
        fonte->setAutoEdit(false);
        grades[i].first->setDataSource(fonte);
    }

    db::QueryDataSet& trabalho = m_atividades.QueryTrabalho;
    db::QueryDataSet& exame = m_atividades.QueryExame;
    db::QueryDataSet& recital = m_atividades.QueryRecital;
    // trabalho is a local name for a dataset of the frame. The lambda refers to that dataset and
    // not to the local name, so it still works after the constructor returns; the same holds for
    // the exam and the recital.
    connect(ui->BotaoBancaTrabalho, &QPushButton::clicked, this, ui::reporting([this, &trabalho] {
                Banca(trabalho, "Não há trabalho individual para o aluno!");
            }));
    connect(ui->BotaoBancaExame, &QPushButton::clicked, this, ui::reporting([this, &exame] {
                Banca(exame, "Não há exame qualificação para o aluno!");
            }));
    connect(ui->BotaoBancaRecital, &QPushButton::clicked, this,
            ui::reporting([this, &recital] { Banca(recital, "Não há recital para o aluno!"); }));
    connect(ui->BotaoPeriodoMatricula, &QToolButton::clicked, this,
            ui::reporting([this] { EscolhePeriodoMatricula(); }));
    connect(ui->BotaoOrientadorEstagio, &QToolButton::clicked, this,
            ui::reporting([this] { EscolheOrientador(); }));
    connect(ui->BotaoPeriodoAtividade, &QToolButton::clicked, this,
            ui::reporting([this] { EscolhePeriodoAtividade(); }));
    connect(ui->BotaoAtividadeEnsino, &QToolButton::clicked, this,
            ui::reporting([this] { EscolheAtividade(); }));
    connect(ui->BotaoDiplomaLegal, &QToolButton::clicked, this,
            ui::reporting([this] { EscolheDiplomaLegal(); }));
    // Connected after the controls' own handlers, so the field holds the choice.
    connect(aba.ComboSituacao, &QComboBox::activated, this,
            ui::reporting([this] { EscolheSituacao(); }));
    connect(ui->ComboConceitoEstagio, &QComboBox::activated, this,
            ui::reporting([this] { EscolheConceitoEstagio(); }));
    connect(ui->ComboConceitoPublicacao, &QComboBox::activated, this,
            ui::reporting([this] { EscolheConceitoPublicacao(); }));
    // Puts the controls in the browsing state before the frame reports one. The frame's queries
    // may still be closed at this point, and AlteraEstado checks for that before it reads a field.
    AlteraEstado(frame::EstadoForm::Navegando);
}

TOutrasAtividades::~TOutrasAtividades() = default;

// Browsing and editing enable opposite sets of controls: the committee buttons and examiner lists
// work while browsing, the searches and grade fields while a row is inserted or edited. It relies
// on the current row, so it has to run after the datasets have moved to it.
void TOutrasAtividades::AlteraEstado(frame::EstadoForm estado)
{
    const bool navegando = estado == frame::EstadoForm::Navegando;
    // The committee window writes on its own: only for who may save the kind.
    const auto grava = [this](const char* codigo) {
        // Without a user nobody may save, so the committee buttons stay disabled.
        return m_contexto.usuario &&
               m_contexto.usuario->direitos(QString::fromLatin1(codigo)).alterar;
    };
    ui->BotaoBancaTrabalho->setEnabled(navegando && grava("pg0103"));
    ui->BotaoBancaExame->setEnabled(navegando && grava("pg0104"));
    ui->BotaoBancaRecital->setEnabled(navegando && grava("pg0180"));
    ui->DBGridExaminadorTrabalho->setEnabled(navegando);
    ui->DBGridExaminadorExame->setEnabled(navegando);
    for (QWidget* w : std::initializer_list<QWidget*>{
             ui->BotaoPeriodoMatricula, ui->BotaoOrientadorEstagio, ui->BotaoPeriodoAtividade,
             ui->BotaoAtividadeEnsino, aba.ComboSituacao, ui->EditCreditosEstagio,
             ui->BotaoDiplomaLegal, ui->ComboConceitoPublicacao, ui->EditCreditoPublicacao})
        w->setEnabled(!navegando);
    db::QueryDataSet& estagio = m_atividades.QueryEstagio;
    if (estagio.isActive()) {
        // These are the values put back when EscolheSituacao or EscolheConceitoEstagio refuses a
        // choice for lack of a class. Were they not read again here, a refusal could write another
        // row's situation or grade into this one.
        m_situacao = estagio.field(kTipoRelacao).value();
        m_conceito = estagio.field(kConceito).value();
    }
    // An internship in situation 10 takes no grade, so its combo stays disabled even in edit mode.
    // Choosing situation 2 for the same row enables it again through EscolheSituacao.
    ui->ComboConceitoEstagio->setEnabled(
        !navegando && !(estagio.isActive() && estagio.field(kTipoRelacao).asInteger() == 10));
    // A graded publication takes its approval from the grade.
    db::QueryDataSet& publicacao = m_atividades.QueryPublicacao;
    // With grade "B" the approval cannot be changed by hand even while editing; with no grade it
    // is open to the user.
    ui->RadioAprovadoPublicacao->setReadOnly(
        navegando || (publicacao.isActive() && !vazio(publicacao.field(kConceito))));
    ui->RadioAprovadoRecital->setReadOnly(navegando);
    if (estado != frame::EstadoForm::Inclusao)
        return;
    // On an insertion the focus goes to the title of the tab in view. The internship's tab has no
    // title and is not in the list, so the focus stays where it was.
    QWidget* pagina = m_atividades.PageControlAtividade()->currentWidget();
    const std::pair<QWidget*, QWidget*> titulos[] = {{aba.pg0103, aba.EditTituloTrabalho},
                                                     {aba.pg0104, aba.EditTituloExame},
                                                     {aba.pg0179, aba.EditTituloPublicacao},
                                                     {aba.pg0180, aba.EditTituloRecital}};
    for (const auto& [p, titulo] : titulos)
        if (p == pagina)
            titulo->setFocus();
}

// The rules are picked by the dataset's address, so lista has to be one of the frame's own
// queries; with another one no rule applies and the result is true. On failure mensagem says what
// is wrong and controle, where a field is to blame, is the widget that fills it.
bool TOutrasAtividades::Consiste(db::DataSet& lista, QWidget*& controle, QString& mensagem)
{
    // One mandatory field. The order in regras is the order of the checks, and the first empty
    // field ends them, so the user hears of one gap at a time.
    struct Regra
    {
        const char* campo;
        QWidget* controle;
        const char* mensagem;
    };
    const char* const inicio = "Campo 'Início' deve ser preenchido! Verifique.";
    const char* const data = "Campo 'Data' deve ser preenchido! Verifique.";
    std::vector<Regra> regras;
    if (&lista == &m_atividades.QueryTrabalho) {
        regras = {
            {"Titulo", aba.EditTituloTrabalho, "Campo 'Título' deve ser preenchido! Verifique."},
            {"DataInicio", aba.EditInicioTrabalho, inicio}};
    } else if (&lista == &m_atividades.QueryExame) {
        regras = {{"Titulo", aba.EditTituloExame, "Campo 'Título' deve ser preenchido! Verifique."},
                  {"DataInicio", aba.EditDataExame, inicio},
                  {"CodModalidadeExameQualificacao", aba.ComboModalidade,
                   "Campo 'Modalidade' deve ser preenchido! Verifique."}};
    } else if (&lista == &m_atividades.QueryEstagio) {
        // Checked ahead of the mandatory fields. The clash concerns four fields together, so
        // controle is left as the caller set it.
        if (duplicado(lista)) {
            mensagem = QStringLiteral("Estágio já existente!");
            return false;
        }
        // These fields are filled through searches, so the control handed back is the button that
        // opens the search.
        regras = {{"PeriodoLetivoValidade", ui->BotaoPeriodoMatricula,
                   "Campo 'Período Matrícula' deve ser preenchido! Verifique."},
                  {"CodPessoaOrientador", ui->BotaoOrientadorEstagio,
                   "Campo 'Orientador' deve ser preenchido! Verifique."},
                  {"PeriodoLetivoValidadeTurma", ui->BotaoPeriodoAtividade,
                   "Campo 'Período Letivo' deve ser preenchido! Verifique."},
                  {"CodAtividadeEnsino", ui->BotaoAtividadeEnsino,
                   "Campo 'Atividade Ensino' deve ser preenchido! Verifique."}};
    } else if (&lista == &m_atividades.QueryPublicacao) {
        regras = {
            {"Titulo", aba.EditTituloPublicacao, "Campo 'Título' deve ser preenchido! Verifique."},
            {"DataPublicacao", aba.EditDataPublicacao, data},
            {"LocalPublicacao", aba.EditLocalPublicacao,
             "Campo 'Local' deve ser preenchido! Verifique."}};
    } else if (&lista == &m_atividades.QueryRecital) {
        // The recital's title message is worded with a leading quote.
        regras = {
            {"Titulo", aba.EditTituloRecital, "'Campo 'Título' deve ser preenchido! Verifique."},
            {"DataInicio", aba.EditDataRecital, data},
            {"CodTipoRecital", aba.ComboTipoRecital,
             "Campo 'Tipo Recital' deve ser preenchido! Verifique."}};
    }
    for (const Regra& r : regras) {
        const db::Field f = lista.field(QString::fromLatin1(r.campo));
        if (vazio(f)) {
            controle = r.controle;
            mensagem = u8(r.mensagem);
            return false;
        }
    }
    // An internship without its grade keeps none.
    if (&lista == &m_atividades.QueryEstagio && vazio(lista.field(kConceito)) &&
        !lista.field(kConceito).isNull())
        lista.field(kConceito).clear();
    return true;
}

// Another internship of the link (a new row has none of its own yet) in the
// same enrolment period, class period, activity and class.
bool TOutrasAtividades::duplicado(db::DataSet& estagio)
{
    // On an insertion no stored row can be the row itself, so the others are compared without
    // exception.
    const bool inclusao = estagio.state() == db::DataSetState::Insert;
    // The old value is the number under which the row is stored, whatever the edit has done to the
    // field since.
    const QVariant propria = estagio.field(QStringLiteral("NrSeqAcompanhaAtividade")).oldValue();
    // All internships of the link are read and compared here, because mesmo takes two nulls as
    // equal. In a where clause, two rows without a class would never match each other.
    const db::RowSet outros = db::select(
        m_contexto.db,
        QStringLiteral("select NrSeqAcompanhaAtividade, PeriodoLetivoValidade, "
                       "PeriodoLetivoValidadeTurma, CodAtividadeEnsino, CodTurma from "
                       "ESTAGIODOCENCIA where CodPessoa = :P and NrSeqAlunoCursoPG = :N"),
        {{QStringLiteral("P"), m_atividades.CodPessoaAluno},
         {QStringLiteral("N"), m_atividades.NrSeqAlunoCursoAluno}});
    for (int i = 0; i < outros.size(); ++i) {
        // Without this, saving an edited internship with the same periods, activity and class
        // would find its own stored row and be refused as a duplicate.
        if (!inclusao && mesmo(outros.value(i, QStringLiteral("NrSeqAcompanhaAtividade")), propria))
            continue;
        bool igual = true;
        // All four must agree. Two internships with the same periods and activity but classes "A"
        // and "B" are different; if both have no class, they are duplicates.
        for (const char* c : {"PeriodoLetivoValidade", "PeriodoLetivoValidadeTurma",
                              "CodAtividadeEnsino", "CodTurma"}) {
            const QString campo = QString::fromLatin1(c);
            igual = igual && mesmo(outros.value(i, campo), estagio.field(campo).value());
        }
        if (igual)
            return true;
    }
    return false;
}

// Opens the committee window for the row current in lista. vazia is the message shown when there
// is no such row, which is also the case while the dataset is closed.
void TOutrasAtividades::Banca(db::QueryDataSet& lista, const char* vazia)
{
    if (!lista.isActive() || lista.isEmpty()) {
        msg().plain(u8(vazia));
        return;
    }
    // The window receives just the three keys of the activity and works from them, not from the
    // dataset.
    TFormBanca banca(m_contexto, &m_atividades,
                     lista.field(QStringLiteral("CodPessoa")).asInteger(),
                     lista.field(QStringLiteral("NrSeqAlunoCursoPG")).asInteger(),
                     lista.field(QStringLiteral("NrSeqAcompanhaAtividade")).asInteger());
    // The committee dialog commits on its own; the activity read again after
    // it is part of that save: a failure there is told as a save stored.
    frame::SalvaComoFeito(
        [&] {
            // Only an accepted window causes the activity to be read again; after a cancel the
            // rows on screen stay as they were.
            if (ui::DialogRunner::instance().run(banca) == QDialog::Accepted)
                m_atividades.RecarregaAtividade();
        },
        [this] { m_atividades.RecarregaAtividade(); }, frame::kJanelaNaoAtualizada,
        db::engineOf(m_contexto.db));
}

// The common guard of the methods that write into a row: the dataset must be open and in edit. It
// holds even if a handler is reached while its control should be disabled.
bool TOutrasAtividades::podeEscolher(db::DataSet& lista) const
{
    return lista.isActive() && editando(lista);
}

// The kind must match and the period may not come before the first one. If the program began in
// 2010/2, then 2010/1 is left out, as the year is equal and 1 is below 2, while 2010/2 and 2011/1
// are offered.
void TOutrasAtividades::EscolhePeriodoMatricula()
{
    // Periods of the kind of the program's first one and not before it, of
    // the programs of the course's unit the user may manage.
    QString programa = QStringLiteral(
        "where exists (select * from ALUNOCURSOPG AC join CURSOPG C on C.CodCurso = AC.CodCurso "
        "join PROGRAMAPG G on G.CodOrgao = C.CodOrgao join PERIODOLETIVO R on "
        "R.CodPeriodoLetivo = G.PeriodoLetivoPrograma where AC.CodPessoa = :Pessoa and "
        "AC.NrSeqAlunoCursoPG = :Vinculo and R.SiglaPeriodo = P.SiglaPeriodo and "
        "(P.AnoPeriodo > R.AnoPeriodo or (P.AnoPeriodo = R.AnoPeriodo and "
        "P.OrdemPeriodo >= R.OrdemPeriodo))");
    // Having no user counts as a restricted scope. The clause names G, which exists only inside
    // the subquery, so it must be added before the parenthesis that closes it.
    if (!m_contexto.usuario || !m_contexto.usuario->EscopoTotal)
        programa += QStringLiteral(" and ") +
                    frame::existeDireitoNoOrgao(QStringLiteral("G.CodOrgao"),
                                                frame::aplicacaoSql(QStringLiteral("pg0151")));
    programa += QLatin1Char(')');
    // The result is not needed: unlike a new class period, a new enrolment period leaves the
    // class, situation and grade alone.
    EscolhePeriodo("LocalizaPeriodoMatriculaEstagio",
                   QStringLiteral("from PERIODOLETIVO P left join TIPOPERIODO T on "
                                  "T.CodTipoPeriodo = P.CodTipoPeriodo"),
                   programa, "PeriodoLetivoValidade", "PeriodoMatricula");
}

// The two groups are joined with union and not union all, so someone who is both a teacher and a
// collaborator, or has several functional records, is listed once.
void TOutrasAtividades::EscolheOrientador()
{
    db::QueryDataSet& q = m_atividades.QueryEstagio;
    if (!podeEscolher(q))
        return;
    // The university's teachers (servants of group 60) and its collaborators.
    auto d = localiza::CriaPesquisa(
        m_contexto.db, this, "LocalizaOrientadorEstagio", "Selecione Orientador",
        {QStringLiteral("select X.CodPessoa, X.NomePessoa, X.NomeConsulta"),
         QStringLiteral(
             "from (select P.CodPessoa, P.NomePessoa, P.NomeConsulta from ADMINI.v_PESSOA P "
             "join ADMINI.SERVIDOR S on S.CodPessoa = P.CodPessoa join ADMINI.DADOFUNCIONAL F "
             "on F.MatriculaServidor = S.MatriculaServidor where F.CodGrupo = 60 "
             "union select P.CodPessoa, P.NomePessoa, P.NomeConsulta from ADMINI.v_PESSOA P "
             "where exists (select * from COLABORADOR C where C.CodPessoa = P.CodPessoa)) X"),
         QStringLiteral("order by X.NomePessoa")},
        {Campo("CodPessoa", "Código Pessoa")
             .tipo("INTEGER")
             .largura(80)
             .sql("X.CodPessoa")
             .visivel(),
         Campo("NomePessoa", "Nome Pessoa")
             .tipo("VARCHAR(72)")
             .largura(300)
             .sql("X.NomePessoa")
             .visivel(),
         localiza::CampoNomeConsulta("Nome Pessoa", "X.NomeConsulta").atual()});
    // The code is what Consiste asks for; the name is written with it so that the two agree before
    // the row is read again.
    d->Escolhe([&](db::DataSet& escolha) {
        q.field(QStringLiteral("CodPessoaOrientador"))
            .setValue(escolha.field(QStringLiteral("CodPessoa")).value());
        q.field(QStringLiteral("NomeOrientador"))
            .setValue(escolha.field(QStringLiteral("NomePessoa")).value());
    });
}

// Only the years are compared, so a program that began in 2010/2 still gets 2010/1 here, which the
// enrolment period's search would leave out. With several programs in the unit the earliest year
// counts; with none, min gives null and nothing is listed.
void TOutrasAtividades::EscolhePeriodoAtividade()
{
    // Semesters from the year of the program's first period on.
    const bool escolheu = EscolhePeriodo(
        "LocalizaPeriodoAtividadeEstagio",
        QStringLiteral("from PERIODOLETIVO P join TIPOPERIODO T on "
                       "T.CodTipoPeriodo = P.CodTipoPeriodo"),
        QStringLiteral(
            "where T.SiglaPeriodo = 'S' and P.AnoPeriodo >= (select min(R.AnoPeriodo) from "
            "ALUNOCURSOPG AC join CURSOPG C on C.CodCurso = AC.CodCurso join PROGRAMAPG G on "
            "G.CodOrgao = C.CodOrgao join PERIODOLETIVO R on R.CodPeriodoLetivo = "
            "G.PeriodoLetivoPrograma where AC.CodPessoa = :Pessoa and "
            "AC.NrSeqAlunoCursoPG = :Vinculo)"),
        "PeriodoLetivoValidadeTurma", "PeriodoAtividade");
    // Without a choice the class, situation and grade stay. With one they are cleared, even if the
    // same period was picked again.
    if (!escolheu)
        return;
    // The class chosen belonged to the former period.
    for (const char* c : {"CodAtividadeEnsino", "NomeAtividadeEnsino", "CodTurma", "NrSeqTurma",
                          "TipoRelacao", "Conceito"})
        m_atividades.QueryEstagio.field(QString::fromLatin1(c)).clear();
}

// A period for the internship, newest first; true when one was chosen.
bool TOutrasAtividades::EscolhePeriodo(const char* nome, const QString& de, const QString& onde,
                                       const char* codigo, const char* texto)
{
    // The guard stands here for both callers, so a false result covers a row that is not in edit
    // as well as a search left without a choice.
    db::QueryDataSet& q = m_atividades.QueryEstagio;
    if (!podeEscolher(q))
        return false;
    // The callers supply the from and where parts, which must name PERIODOLETIVO as P and
    // TIPOPERIODO as T, since the columns, the field definitions and the order rely on these
    // aliases.
    auto d = localiza::CriaPesquisa(
        m_contexto.db, this, nome, "Selecione",
        {QStringLiteral("select ") + QLatin1String(kTextoDoPeriodo) +
             QStringLiteral(" as PeriodoLetivo, T.DenominacaoTipoPeriodo, P.CodPeriodoLetivo"),
         de, onde, QStringLiteral("order by P.CodPeriodoLetivo desc")},
        {Campo("PeriodoLetivo", "Periodo Letivo")
             .tipo("VARCHAR(9)")
             .largura(90)
             .sql(kTextoDoPeriodo)
             .visivel()
             .consulta()
             .atual(),
         Campo("DenominacaoTipoPeriodo", "Denominacao Periodo")
             .tipo("VARCHAR(81)")
             .largura(200)
             .sql("T.DenominacaoTipoPeriodo")
             .visivel(),
         Campo("CodPeriodoLetivo").tipo("INTEGER").largura(10).sql("P.CodPeriodoLetivo")});
    // Both callers' conditions use :Pessoa and :Vinculo, so they have to be filled before the
    // search runs.
    localiza::ParametrosPesquisa(*d,
                                 {{QStringLiteral("Pessoa"), m_atividades.CodPessoaAluno},
                                  {QStringLiteral("Vinculo"), m_atividades.NrSeqAlunoCursoAluno}});
    bool escolheu = false;
    // codigo names the field that receives the period's code and texto the one that receives its
    // text: year 2010 and order 2 give "2010/2". Setting escolheu inside the callback ties the
    // result to an actual choice.
    d->Escolhe([&](db::DataSet& escolha) {
        q.field(QString::fromLatin1(codigo))
            .setValue(escolha.field(QStringLiteral("CodPeriodoLetivo")).value());
        q.field(QString::fromLatin1(texto))
            .setValue(escolha.field(QStringLiteral("PeriodoLetivo")).value());
        escolheu = true;
    });
    return escolheu;
}

// The name and code come from the discipline's record valid in the class's period. A record from
// period 10 to 20 serves a class of period 15; for period 25 it takes one that ends later or has
// no end. Where no record fits, the left join keeps the class and COALESCE falls back on the
// activity's own name and code.
void TOutrasAtividades::EscolheAtividade()
{
    db::QueryDataSet& q = m_atividades.QueryEstagio;
    if (!podeEscolher(q))
        return;
    const db::Field periodo = q.field(QStringLiteral("PeriodoLetivoValidadeTurma"));
    // A period of 0 counts as none. The search below lists the classes of exactly one period, so
    // it cannot start without it.
    if (periodo.isNull() || periodo.asInteger() == 0) {
        msg().plain(u8("Selecione um período letivo para a atividade!"));
        return;
    }
    // The discipline's name and code as they were in the class's period.
    auto d = localiza::CriaPesquisa(
        m_contexto.db, this, "LocalizaAtividadeEstagio", "Selecione Atividade",
        {QStringLiteral("select H.CodTurma, COALESCE(D.CodSemanticoDisciplina, "
                        "A.SiglaAtividadeEnsino) as Sigla, COALESCE(D.NomeDisciplina, "
                        "A.NomeAtividadeEnsino) as NomeAtividade, N.NomeNivelCurso, "
                        "H.CodAtividadeEnsino, H.NrSeqTurma, A.NrCreditosVigente"),
         QStringLiteral("from HISTORICOTURMA H join ATIVIDADEENSINO A on "
                        "A.CodAtividadeEnsino = H.CodAtividadeEnsino left join NIVELCURSO N on "
                        "N.CodNivelCurso = A.CodNivelCurso left join DISCIPLINATEMPORAL D on "
                        "D.CodAtividadeEnsino = H.CodAtividadeEnsino and "
                        "D.PeriodoLetivoInicio <= H.PeriodoLetivoValidade and "
                        "(D.PeriodoLetivoFim IS NULL or D.PeriodoLetivoFim >= "
                        "H.PeriodoLetivoValidade)"),
         QStringLiteral("where H.PeriodoLetivoValidade = :Periodo"),
         QStringLiteral("order by NomeAtividade, H.CodTurma")},
        {Campo("CodTurma", "Turma").tipo("VARCHAR(2)").largura(40).sql("H.CodTurma").visivel(),
         Campo("Sigla", "Sigla")
             .tipo("VARCHAR(8)")
             .largura(70)
             .sql("COALESCE(D.CodSemanticoDisciplina, A.SiglaAtividadeEnsino)")
             .visivel(),
         Campo("NomeAtividade", "Atividade Ensino")
             .tipo("VARCHAR(72)")
             .largura(300)
             .sql("COALESCE(D.NomeDisciplina, A.NomeAtividadeEnsino)")
             .visivel()
             .consulta()
             .atual(),
         Campo("NomeNivelCurso", "Nivel")
             .tipo("VARCHAR(72)")
             .largura(120)
             .sql("N.NomeNivelCurso")
             .visivel(),
         Campo("CodAtividadeEnsino").tipo("INTEGER").sql("H.CodAtividadeEnsino"),
         Campo("NrSeqTurma").tipo("INTEGER").sql("H.NrSeqTurma"),
         Campo("NrCreditosVigente").tipo("INTEGER").sql("A.NrCreditosVigente")});
    localiza::ParametrosPesquisa(*d, {{QStringLiteral("Periodo"), periodo.value()}});
    // Each pair gives the field written in the internship and the search column it comes from. The
    // credits start as the activity's current number.
    d->Escolhe([&](db::DataSet& escolha) {
        for (const auto& [destino, origem] : {std::pair{"CodAtividadeEnsino", "CodAtividadeEnsino"},
                                              {"NomeAtividadeEnsino", "NomeAtividade"},
                                              {"CodTurma", "CodTurma"},
                                              {"NrSeqTurma", "NrSeqTurma"},
                                              {"NrCreditos", "NrCreditosVigente"}})
            q.field(QString::fromLatin1(destino))
                .setValue(escolha.field(QString::fromLatin1(origem)).value());
        // Situation and grade belonged to the class chosen before. Consiste requires neither, so
        // the row can be saved without them.
        q.field(kTipoRelacao).clear();
        q.field(kConceito).clear();
        // The former situation may have been 10, which disables the grade; now that it is cleared,
        // the grade must be open again.
        ui->ComboConceitoEstagio->setEnabled(true);
    });
}

// Brings the grade into line with the situation just chosen, which the field already holds. Some
// situations wipe the grade; 2 and 3 must agree with it, and when they do not, the grade wins and
// the situation is corrected.
void TOutrasAtividades::EscolheSituacao()
{
    db::QueryDataSet& q = m_atividades.QueryEstagio;
    if (!podeEscolher(q))
        return;
    if (vazio(q.field(kAtividadeEnsino)) || q.field(kAtividadeEnsino).asInteger() == 0) {
        // Nothing is chosen without the class.
        q.field(kTipoRelacao).setValue(m_situacao);
        msg().plain(kSemAtividade);
        return;
    }
    const qlonglong situacao = q.field(kTipoRelacao).asInteger();
    const QString conceito = q.field(kConceito).asString().trimmed();
    switch (situacao) {
    // These seven situations go without a grade, so one given earlier is erased.
    case 1:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 10:
        q.field(kConceito).clear();
        break;
    // With grade "D" a choice of 2 is turned into 3 and the user is told. With no grade, 2 stands
    // as chosen.
    case 2:
        if (reprova(conceito)) {
            q.field(kTipoRelacao).setValue(3);
            msg().plain(kNaoCorresponde);
        }
        break;
    // The mirror case: with grade "B" a choice of 3 is turned back into 2.
    case 3:
        if (aprova(conceito)) {
            q.field(kTipoRelacao).setValue(2);
            msg().plain(kNaoCorresponde);
        }
        break;
    default:
        break;
    }
    // situacao still holds the user's choice, not a correction. That is enough here, since
    // corrections only swap 2 and 3 and never lead to or from 10.
    ui->ComboConceitoEstagio->setEnabled(situacao != 10);
    // Read again from the field and not taken from situacao, because the switch may have corrected
    // it.
    m_situacao = q.field(kTipoRelacao).value();
}

// The opposite direction of EscolheSituacao: here the grade is the choice and the situation
// follows it without a message.
void TOutrasAtividades::EscolheConceitoEstagio()
{
    db::QueryDataSet& q = m_atividades.QueryEstagio;
    if (!podeEscolher(q))
        return;
    if (vazio(q.field(kAtividadeEnsino)) || q.field(kAtividadeEnsino).asInteger() == 0) {
        // Without a class the grade is refused and the one noted earlier is put back.
        q.field(kConceito).setValue(m_conceito);
        msg().plain(kSemAtividade);
        return;
    }
    const QString conceito = q.field(kConceito).asString().trimmed();
    // "A" sets situation 2 and "FF" sets 3. A blank grade matches neither test and leaves the
    // situation as it was.
    if (aprova(conceito))
        q.field(kTipoRelacao).setValue(2);
    else if (reprova(conceito))
        q.field(kTipoRelacao).setValue(3);
    // Both are noted, as the grade may have changed the situation too.
    m_conceito = q.field(kConceito).value();
    m_situacao = q.field(kTipoRelacao).value();
}

// The approval of a publication follows from its grade: "B" writes "S" and "D" writes "N".
void TOutrasAtividades::EscolheConceitoPublicacao()
{
    db::QueryDataSet& q = m_atividades.QueryPublicacao;
    if (!podeEscolher(q))
        return;
    q.field(kAprovado).setValue(aprova(q.field(kConceito).asString().trimmed())
                                    ? QStringLiteral("S")
                                    : QStringLiteral("N"));
    // Keeps the approval from being changed against the grade, as AlteraEstado does for a row that
    // already has one.
    ui->RadioAprovadoPublicacao->setReadOnly(true);
}

// Opens the dialog on the publication's current instrument, or on a new one when the field is
// blank, within the unit of the student's course. The instrument is saved by the dialog itself,
// while its key only enters the row under edit and is stored when that row is saved.
void TOutrasAtividades::EscolheDiplomaLegal()
{
    db::QueryDataSet& q = m_atividades.QueryPublicacao;
    if (!podeEscolher(q))
        return;
    const QString nova = EscolheInstrumento(
        *m_atividades.DipLegal(), q.field(QStringLiteral("DiplomaLegal")).asString().trimmed(),
        OrgaoDoVinculo(m_contexto.db, m_atividades.CodPessoaAluno,
                       m_atividades.NrSeqAlunoCursoAluno));
    // An empty key means the dialog was cancelled or its save failed; the publication keeps the
    // instrument it had.
    if (nova.isEmpty())
        return;
    // The key is looked up in the table and the value found there is what goes into the row. If no
    // such instrument exists, the field is left alone, so the publication never gets a key that
    // the table did not return.
    const QVariant chave =
        db::selectValue(m_contexto.db,
                        QStringLiteral("select DiplomaLegal from ADMINI.DIPLOMALEGAL where "
                                       "DiplomaLegal = :C"),
                        {{QStringLiteral("C"), nova}});
    if (!chave.isNull())
        q.field(QStringLiteral("DiplomaLegal")).setValue(chave);
}

} // namespace alunos
