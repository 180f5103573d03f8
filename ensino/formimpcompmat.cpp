/*
 * Lets the user pick a student and a period, then previews or prints that student's enrolment
 * receipt. The student search fills the code members and sets the period back to "0"; the period
 * search then reads the program code left there, and Comprovante reads them all, so the order is
 * student, period, receipt. One query serves regular and special students, and its TipoAluno
 * column later decides which receipt class runs. The codes are kept as text and turned into
 * numbers only where a number is asked for.
 */
#include "ensino/formimpcompmat.h"

#include "components/localiza/pesquisa.h"
#include "ensino/camposperiodo.h"
#include "ensino/comum.h"
#include "ensino/qrcomprovantematricula.h"
#include "frame/clausuladireitos.h"
#include "frame/previewaberto.h"
#include "platform/db/clock.h"
#include "platform/ui/messages.h"
#include "ui_formimpcompmat.h"

#include <QVBoxLayout>

namespace ensino {

namespace {

// Active regular students of stricto-sensu courses and active special
// students, each under the rights of this window when the user does not see
// every unit: a person who is both is listed twice.
QStringList sqlAlunos(bool escopoTotal)
{
    // Starts with " AND ", so it can only be appended to a statement that already has its WHERE,
    // as both halves do.
    const auto direitos = [](const QString& coluna) {
        return QStringLiteral(" AND ") +
               frame::existeDireitoNoOrgao(coluna, frame::aplicacaoSql(QStringLiteral("pg0212")));
    };
    // The parentheses around the two date tests matter: AND binds tighter than OR, so without them
    // the level test and the rights clause would each cover only one of the dates. A DataSaida
    // equal to :Hoje still counts as active.
    QString regulares = QStringLiteral(
        "SELECT P.CodPessoa, A.NrSeqAlunoCursoPG, P.NomePessoa, CPG.CodCurso, CUR.NomeCurso, "
        "NCPG.NomeNivelCursoPG, CPG.CodOrgao, '' AS TipoAluno, A.CodPrograma FROM CURSOPG CPG "
        "JOIN ALUNOPG A ON A.CodCurso = CPG.CodCurso JOIN ADMINI.v_PESSOA P ON P.CodPessoa = "
        "A.CodPessoa JOIN CURSOQORVA CUR ON CUR.CodCurso = CPG.CodCurso JOIN NIVELCURSOPG NCPG "
        "ON NCPG.CodNivelCursoPG = CPG.CodNivelCursoPG WHERE NCPG.AmbitoNivelCursoPG = 'S' AND "
        "(A.DataSaida IS NULL OR A.DataSaida >= :Hoje)");
    // UNION needs both halves to give the same nine columns in the same order, hence the empty
    // texts and the NULL cast to INTEGER. The special student's own sequence number travels under
    // the name NrSeqAlunoCursoPG, so only TipoAluno tells which kind of link the number is.
    QString especiais = QStringLiteral(
        "SELECT P.CodPessoa, A.NrSeqAlunoDisciplinaPG AS NrSeqAlunoCursoPG, P.NomePessoa, "
        "CAST(NULL AS INTEGER) AS CodCurso, '' AS NomeCurso, '' AS NomeNivelCursoPG, "
        "A.CodOrgao, 'Especial' AS TipoAluno, PPG.CodPrograma FROM ALUNODISCIPLINAPG A JOIN "
        "ADMINI.v_PESSOA P ON P.CodPessoa = A.CodPessoa JOIN PROGRAMAPG PPG ON PPG.CodOrgao = "
        "A.CodOrgao WHERE (A.DataFim IS NULL OR A.DataFim >= :Hoje)");
    // The rights go inside each half because the unit comes from another table in each: the course
    // for regular students, the enrolment itself for special ones.
    if (!escopoTotal) {
        regulares += direitos(QStringLiteral("CPG.CodOrgao"));
        especiais += direitos(QStringLiteral("A.CodOrgao"));
    }
    // Wrapped as X so that the search can address the columns of both halves by one name, such as
    // X.NomePessoa. UNION merges only fully equal rows, and TipoAluno differs between the halves,
    // so it never joins a regular row with a special one.
    return {QStringLiteral("SELECT X.CodPessoa, X.NrSeqAlunoCursoPG, X.NomePessoa, X.CodCurso, "
                           "X.NomeCurso, X.NomeNivelCursoPG, X.CodOrgao, X.TipoAluno, "
                           "X.CodPrograma"),
            QStringLiteral("FROM (") + regulares + QStringLiteral(" UNION ") + especiais +
                QStringLiteral(") X"),
            QStringLiteral("ORDER BY X.NomePessoa ASC")};
}

} // namespace

// In the handlers below, `ui->` is the member and `ui::` the namespace; C++ ignores variables when
// it looks up a name before `::`, so the two can share a line.
TFormImpCompMat::TFormImpCompMat(const frame::Contexto& contexto, QWidget* parent)
    : TFormAncestral(contexto, parent), ui(std::make_unique<Ui::TFormImpCompMat>())
{
    setObjectName(QStringLiteral("FormImpCompMat"));
    setWindowTitle(u8("Impressão do Comprovante de Matrícula"));
    auto* campos = new QWidget(this);
    ui->setupUi(campos);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(campos);

    connect(ui->EditAlunoButton, &QAbstractButton::clicked, this,
            ui::reporting([this] { EditAlunoButtonClick(); }));
    connect(ui->EditPeriodoButton, &QAbstractButton::clicked, this,
            ui::reporting([this] { EditPeriodoButtonClick(); }));
    // The names don't show it: Button1 previews and BitBtn2 prints.
    connect(ui->Button1, &QAbstractButton::clicked, this,
            ui::reporting([this] { Comprovante(true); }));
    connect(ui->BitBtn2, &QAbstractButton::clicked, this,
            ui::reporting([this] { Comprovante(false); }));
    // The same code is written out in sqlAlunos for the rights clause; change both together, or
    // the student list follows the rights of another window.
    SetIDENTIFICACAO(QStringLiteral("pg0212"));
    FormCreate();
}

// Defined here because the header only declares Ui::TFormImpCompMat, and unique_ptr needs the
// complete type to delete it.
TFormImpCompMat::~TFormImpCompMat() = default;

// The base goes first so that the empty button set is the last one applied.
void TFormImpCompMat::AlteraEstadoForm(EstadoForm estado)
{
    TFormAncestral::AlteraEstadoForm(estado);
    // Nothing here is edited.
    Estado_dos_Botoes(BotoesBarra{});
}

void TFormImpCompMat::FormActivate()
{
    AlteraEstadoForm(EstadoForm::Navegando);
}

void TFormImpCompMat::EditAlunoButtonClick()
{
    using localiza::Campo;
    // The fields without visivel() are not for the user: they carry the codes that the callback
    // below reads from the chosen row.
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaAlunoComprovante", "Selecione o Aluno",
        sqlAlunos(usuario().EscopoTotal),
        {Campo("NomePessoa", "Aluno")
             .tipo("VARCHAR(72)")
             .largura(250)
             .visivel()
             .consulta()
             .atual()
             .sql("X.NomePessoa"),
         Campo("CodPessoa", "Cartão Qorva")
             .tipo("INTEGER")
             .largura(80)
             .visivel()
             .sql("X.CodPessoa"),
         Campo("NomeCurso", "Curso").tipo("VARCHAR(72)").largura(200).visivel(),
         Campo("NomeNivelCursoPG", "Nivel").tipo("VARCHAR(72)").largura(120).visivel(),
         Campo("TipoAluno", "Tipo").tipo("VARCHAR(10)").largura(60).visivel(),
         Campo("NrSeqAlunoCursoPG").tipo("INTEGER").largura(10),
         Campo("CodCurso").tipo("INTEGER").largura(10),
         Campo("CodOrgao").tipo("INTEGER").largura(10),
         Campo("CodPrograma").tipo("INTEGER").largura(10)});
    // One value fills :Hoje in both halves of the union.
    localiza::ParametrosPesquisa(*d,
                                 {{QStringLiteral("Hoje"), db::Clock::nowOn(Conexao()).date()}});
    d->Escolhe([this](db::DataSet& e) {
        m_codPessoa = e.field(QStringLiteral("CodPessoa")).asString();
        m_vinculo = e.field(QStringLiteral("NrSeqAlunoCursoPG")).asString();
        m_codCurso = e.field(QStringLiteral("CodCurso")).asString();
        m_codOrgao = e.field(QStringLiteral("CodOrgao")).asString();
        m_codPrograma = e.field(QStringLiteral("CodPrograma")).asString();
        // Must match the literal that sqlAlunos selects for special students. Their CodCurso is
        // NULL, so m_codCurso means nothing while this flag is set.
        m_especial = e.field(QStringLiteral("TipoAluno")).asString() == QLatin1String("Especial");
        ui->EditAluno->setText(e.field(QStringLiteral("NomePessoa")).asString());
        // The period list depends on the student's program, so a period chosen for the previous
        // student must not survive. "0" is the mark for no period that Comprovante tests.
        ui->EditPeriodo->clear();
        m_periodo = QStringLiteral("0");
    });
}

// Needs the program code from the student search. The lower bound compares period codes, so it
// relies on later periods having higher codes.
void TFormImpCompMat::EditPeriodoButtonClick()
{
    if (m_codPessoa.isEmpty()) {
        ui::msg().information(u8("Selecione um aluno antes!"));
        return;
    }
    // From the program's first period, of its periodicity, up to next year.
    auto d = PesquisaPeriodo(
        Conexao(), this, "LocalizaPeriodoComprovante",
        QStringLiteral("WHERE EXISTS (SELECT 1 FROM PROGRAMAPG PPG JOIN PERIODOLETIVO PPL ON "
                       "PPL.CodPeriodoLetivo = PPG.PeriodoLetivoPrograma WHERE PPG.CodPrograma "
                       "= :Programa AND PPL.SiglaPeriodo = PL.SiglaPeriodo AND "
                       "PL.CodPeriodoLetivo >= PPG.PeriodoLetivoPrograma) AND PL.AnoPeriodo <= "
                       ":Ano"));
    // In 2025, for example, :Ano is 2026: periods of 2026 are offered, those of 2027 are not.
    localiza::ParametrosPesquisa(
        *d, {{QStringLiteral("Programa"), m_codPrograma.toLongLong()},
             {QStringLiteral("Ano"), db::Clock::nowOn(Conexao()).date().year() + 1}});
    // Only the code goes on to the receipt; the text, such as 2025/1, is for display.
    d->Escolhe([this](db::DataSet& e) {
        m_periodo = e.field(QStringLiteral("CodPeriodoLetivo")).asString();
        ui->EditPeriodo->setText(e.field(QStringLiteral("AnoPeriodo")).asString() +
                                 QLatin1Char('/') +
                                 e.field(QStringLiteral("OrdemPeriodo")).asString());
    });
}

void TFormImpCompMat::Comprovante(bool visualiza)
{
    if (m_codPessoa.isEmpty()) {
        ui::msg().information(u8("Selecione um aluno antes!"));
        return;
    }
    if (m_periodo == QLatin1String("0")) {
        ui::msg().information(u8("Selecione um periodo antes!"));
        return;
    }
    // Takes the common base so that both receipts share it. An unset OnPreviewRelatorio leaves the
    // report's own OnPreview in place.
    const auto mostra = [&](TQRComprovanteBase& rel) {
        if (OnPreviewRelatorio)
            rel.OnPreview = OnPreviewRelatorio;
        if (visualiza)
            rel.Preview();
        else
            rel.Print();
    };
    // The special receipt identifies the program by the unit code, where the regular one below
    // gets the course code: a special student has no course.
    if (m_especial) {
        TQRComprovanteMatriculaEspecial rel(Conexao(), this);
        rel.NrSeqAlunoDisciplinaPG = m_vinculo.toLongLong();
        rel.DefineAluno(m_codPessoa);
        rel.DefinePrograma(m_codOrgao);
        rel.DefinePeriodoLetivo(m_periodo);
        mostra(rel);
        return;
    }
    // DefinePeriodoLetivo comes last because its result decides whether there is a receipt to
    // show.
    TQRComprovanteMatricula rel(Conexao(), this);
    rel.AlunoOutroPrograma = false;
    rel.NrSeqAlunoCursoPG = m_vinculo.toLongLong();
    rel.CodOrgaoAtividades = 0;
    rel.DefineAluno(m_codPessoa);
    rel.DefinePrograma(m_codCurso);
    // Nothing in the period: the receipt has said so.
    if (!rel.DefinePeriodoLetivo(m_periodo))
        return;
    mostra(rel);
}

// Returning false keeps the window open while a preview is up; otherwise the base decides.
bool TFormImpCompMat::FormCloseQuery()
{
    if (frame::PreviewAberto(contexto())) {
        ui::msg().information(u8("Feche o relatório antes de fechar a janela de parâmetros!"));
        return false;
    }
    return TFormAncestral::FormCloseQuery();
}

} // namespace ensino
