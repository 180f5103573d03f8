/*
 * Drives two report windows, for post-doctoral and for sandwich students, through one shared base
 * that m_sanduiche switches between them. Each window's constructor builds its widgets and then
 * calls Liga, which finds them by object name and connects the picks, the date ranges and the
 * buttons. The picks leave their codes in m_orgao and m_pessoa beside the text of their boxes.
 * Solicita gathers those codes with the ticked options into one record and hands it to the report
 * class of the window.
 */
#include "relatorios/alunos/formposdoutorado.h"

#include "components/localiza/pesquisa.h"
#include "platform/db/sql.h"
#include "platform/ui/messages.h"
#include "relatorios/alunos/formproficiencia.h"
#include "relatorios/alunos/qrposdoutorado.h"
#include "ui_formrelalunoposdoutorado.h"
#include "ui_formrelalunosanduiche.h"

#include <QCheckBox>

namespace relalunos {

// Touches no widget: this base is built before the derived constructor runs setupUi, so the wiring
// has to wait for Liga.
TFormVinculoPrograma::TFormVinculoPrograma(const frame::Contexto& contexto,
                                           const QString& aplicacao, bool sanduiche,
                                           QWidget* parent)
    : TFormProgramaRelatorio(contexto, aplicacao, parent), m_sanduiche(sanduiche)
{
}

bool TFormVinculoPrograma::Marcada(const char* nome) const
{
    // A name with no check box behind it counts as unticked.
    const auto* caixa = findChild<QCheckBox*>(QLatin1String(nome));
    return caixa && caixa->isChecked();
}

void TFormVinculoPrograma::Liga()
{
    const auto botao = [this](const char* nome) {
        return findChild<QAbstractButton*>(QLatin1String(nome));
    };
    connect(botao("EditProgramaBotao"), &QAbstractButton::clicked, this,
            ui::reporting([this] { EscolhePrograma("EditPrograma", true); }));
    connect(botao("EditAlunoBotao"), &QAbstractButton::clicked, this,
            ui::reporting([this] { EscolheAluno(); }));
    connect(botao("EditProgramaLimpa"), &QAbstractButton::clicked, Caixa("EditPrograma"),
            &QLineEdit::clear);
    // The student belongs to the program.
    connect(Caixa("EditPrograma"), &QLineEdit::textChanged, this, [this](const QString& texto) {
        // Runs on any change of the program text, not just on emptying it; clearing the student
        // fires the handler below, which zeroes m_pessoa.
        Caixa("EditAluno")->clear();
        // A non-empty text leaves the code alone, because EscolhePrograma stores the new m_orgao
        // itself right after setting the text.
        if (texto.isEmpty())
            m_orgao = 0;
    });
    connect(Caixa("EditAluno"), &QLineEdit::textChanged, this, [this](const QString& texto) {
        if (texto.isEmpty())
            m_pessoa = 0;
    });
    // Each box shows its range or pick, empty.
    const struct
    {
        const char* caixa;
        std::vector<const char*> filhos;
    } caixas[] = {{"CheckBox1", {"DateEdit1", "LabelE1", "DateEdit2"}},
                  {"CheckBox2", {"DateEdit3", "LabelE2", "DateEdit4"}},
                  {"CheckBox3", {"EditAluno", "EditAlunoBotao"}}};
    for (const auto& c : caixas) {
        QList<QWidget*> filhos;
        for (const char* nome : c.filhos)
            filhos << findChild<QWidget*>(QLatin1String(nome));
        for (QWidget* f : filhos)
            f->setVisible(false);
        connect(findChild<QCheckBox*>(QLatin1String(c.caixa)), &QCheckBox::toggled, this,
                [filhos](bool marcada) {
                    // The lines are cleared both on ticking and on unticking, so a hidden range or
                    // student never keeps an old value; labels and buttons fail the cast and just
                    // change visibility.
                    for (QWidget* f : filhos) {
                        f->setVisible(marcada);
                        if (auto* e = qobject_cast<QLineEdit*>(f))
                            e->clear();
                    }
                });
    }
    LigaFaixa("DateEdit1", "DateEdit2");
    LigaFaixa("DateEdit3", "DateEdit4");
    // The print button goes first, so BitBtn2 prints and BitBtn1 previews.
    LigaBotoes(botao("BitBtn2"), botao("BitBtn1"));
    // Comes last so that the handlers connected above already see the text it sets.
    PreSelecionaPrograma("EditPrograma");
}

void TFormVinculoPrograma::EscolheAluno()
{
    // The search binds m_orgao as :CodOrgao, so it is not opened while that code is 0.
    if (!TemPrograma("Deve selecionar um Programa antes."))
        return;
    // Sandwich students with a graded activity.
    const QString de =
        m_sanduiche
            ? QStringLiteral("from ALUNODISCIPLINAPG A join ADMINI.v_PESSOA P on (P.CodPessoa = "
                             "A.CodPessoa) join HISTORICOMATRICULATURMAPG H on (H.CodPessoa = "
                             "A.CodPessoa and H.NrSeqAlunoDisciplinaPG = "
                             "A.NrSeqAlunoDisciplinaPG)")
            : QStringLiteral(
                  "from ALUNODISCIPLINAPG A join ADMINI.v_PESSOA P on (P.CodPessoa = A.CodPessoa)");
    // Bond type '5' selects the sandwich students and '4' the post-doctoral ones. The join with
    // the grades can repeat a student, which the "select distinct" of EscolheAlunoEm folds back
    // into one row.
    const QString onde =
        m_sanduiche ? QStringLiteral("where A.CodTipoVinculo = '5' and H.Conceito <> '' and "
                                     "A.CodOrgao = :CodOrgao")
                    : QStringLiteral("where A.CodTipoVinculo = '4' and A.CodOrgao = :CodOrgao");
    EscolheAlunoEm({de, onde}, "EditAluno", m_pessoa);
}

void TFormVinculoPrograma::Solicita(bool imprime)
{
    // Printing names the program; its logo always prints.
    if (imprime && m_orgao == 0) {
        AvisaSemDados(QStringLiteral("Precisa selecionar um programa."));
        return;
    }
    OpcoesPosDoutorado o;
    o.orgao = m_orgao;
    // Zero stands for no student chosen.
    o.pessoa = Marcada("CheckBox3") ? m_pessoa : 0;
    const auto dia = [this](const char* nome) {
        // A box that yields no date gives a null QDate, so either end of a range may stay open.
        return DataDaCaixa(Caixa(nome)).value_or(QDate());
    };
    // With the box unticked both dates keep the defaults of the options record.
    if (Marcada("CheckBox1")) {
        o.inicioDe = dia("DateEdit1");
        o.inicioAte = dia("DateEdit2");
    }
    if (Marcada("CheckBox2")) {
        o.fimDe = dia("DateEdit3");
        o.fimAte = dia("DateEdit4");
    }
    o.programa = Caixa("EditPrograma")->text();
    o.orientacao = Marcada("CBOrientacao");
    o.projeto = Marcada("CBProjetoPesquisa");
    o.origem = Marcada("CBInstituicaoOrigem");
    o.atividades = Marcada("CBAtividades");
    o.escopoTotal = EscopoTotal();
    o.aplicacao = Aplicacao();
    const bool logo = findChild<QAbstractButton*>(QStringLiteral("RbLogoSim"))->isChecked();
    // With program 45, printing gives 45 whatever the logo answer, and a preview gives 45 for yes
    // and -1 for no. A preview without a program gives -1 even for yes.
    const int orgao = imprime || (logo && m_orgao) ? int(m_orgao) : -1;
    if (m_sanduiche)
        Pede<TQRAlunoSanduiche>(o, orgao, imprime);
    else
        Pede<TQRAlunoPosDoutorado>(o, orgao, imprime);
}

TFormRelAlunoPosDoutorado::TFormRelAlunoPosDoutorado(const frame::Contexto& contexto,
                                                     QWidget* parent)
    : TFormVinculoPrograma(contexto, QStringLiteral("pg0198"), false, parent),
      ui(std::make_unique<Ui::TFormRelAlunoPosDoutorado>())
{
    // setupUi must come before Liga, which looks the widgets up by name.
    ui->setupUi(this);
    setObjectName(QStringLiteral("FormRelAlunoPosDoutorado"));
    Liga();
}

// Defined here, where the Ui class is complete; the header only declares it, and unique_ptr needs
// the full type to delete it.
TFormRelAlunoPosDoutorado::~TFormRelAlunoPosDoutorado() = default;

TFormRelAlunoSanduiche::TFormRelAlunoSanduiche(const frame::Contexto& contexto, QWidget* parent)
    : TFormVinculoPrograma(contexto, QStringLiteral("pg0199"), true, parent),
      ui(std::make_unique<Ui::TFormRelAlunoSanduiche>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FormRelAlunoSanduiche"));
    Liga();
}

TFormRelAlunoSanduiche::~TFormRelAlunoSanduiche() = default;

} // namespace relalunos
