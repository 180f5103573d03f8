#include "relatorios/docentes/formselrelcolaborador.h"

#include "components/localiza/pesquisa.h"
#include "components/ordenacao/panelordenacao.h"
#include "frame/clausuladireitos.h"
#include "platform/ui/messages.h"
#include "relatorios/docentes/controlesselecao.h"
#include "relatorios/docentes/relcolaborador.h"
#include "relatorios/docentes/texto.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace reldocentes {

namespace {

using localiza::Campo;

// Passes true where the professors' window passes false to the same helper, so the boxes of the
// two windows are not interchangeable.
QLineEdit* caixaDataColaborador(QWidget* pai, const char* nome)
{
    return caixaDataSelecao(pai, nome, true);
}

// "De:" ... "a" in a titled box.
QGroupBox* faixa(QWidget* pai, const char* titulo, const char* nome, QLineEdit*& de,
                 QLineEdit*& ate, const char* nomeDe, const char* nomeAte)
{
    // Both date boxes and their labels are children of the group box, so hiding the box hides the
    // whole range. The new boxes reach the caller's members through the pointer references.
    auto* g = comNome(new QGroupBox(u8(titulo), pai), nome);
    auto* l = new QHBoxLayout(g);
    de = caixaDataColaborador(g, nomeDe);
    ate = caixaDataColaborador(g, nomeAte);
    l->addWidget(new QLabel(QStringLiteral("De:"), g));
    l->addWidget(de);
    l->addWidget(new QLabel(QStringLiteral("a"), g));
    l->addWidget(ate);
    return g;
}

} // namespace

TFormSelRelColaboradorConvidado::TFormSelRelColaboradorConvidado(const frame::Contexto& contexto,
                                                                 QWidget* parent)
    : TFormSelecaoRelatorio(contexto, QStringLiteral("pg0112"), true, parent)
{
    setObjectName(QStringLiteral("FormSelRelColaboradorConvidado"));
    setWindowTitle(QStringLiteral("Colaborador Convidado"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);

    // Six choices in three groups: one click clears the other groups.
    auto* relatorios = comNome(new QGroupBox(u8("Relatórios"), this), "GroupBoxRelatorios");
    auto* lr = new QHBoxLayout(relatorios);
    // Qt makes radio buttons exclusive only among siblings, and these six sit in three different
    // boxes. The button group, exclusive by default, extends that to all six, and Solicita()
    // relies on exactly one being checked.
    auto* escolhas = new QButtonGroup(this);
    // Object names are built from the group's name: "RadioGroup1" gives "RadioGroup1Completo" and
    // "RadioGroup1Simplificado". The names go through QLatin1String and must stay plain ASCII,
    // while the title goes through u8() and may carry accents.
    const auto grupo = [&](const char* nome, const char* titulo, QRadioButton*& completo,
                           QRadioButton*& simplificado) {
        auto* g = comNome(new QGroupBox(u8(titulo), relatorios), nome);
        auto* l = new QVBoxLayout(g);
        completo = new QRadioButton(QStringLiteral("Completo"), g);
        completo->setObjectName(QLatin1String(nome) + QStringLiteral("Completo"));
        simplificado = new QRadioButton(QStringLiteral("Simplificado"), g);
        simplificado->setObjectName(QLatin1String(nome) + QStringLiteral("Simplificado"));
        for (QRadioButton* r : {completo, simplificado}) {
            l->addWidget(r);
            escolhas->addButton(r);
        }
        lr->addWidget(g);
    };
    grupo("RadioGroup1", "Ativos", m_ativosCompleto, m_ativosSimplificado);
    grupo("RadioGroup2", "Não Ativos", m_naoAtivosCompleto, m_naoAtivosSimplificado);
    grupo("RadioGroup3", "Total", m_totalCompleto, m_totalSimplificado);
    // No handler is connected yet and m_dataFim does not exist, so this triggers nothing; the end
    // range is hidden by hand further down to match.
    m_ativosCompleto->setChecked(true);
    layout->addWidget(relatorios);

    auto* tipoRel = comNome(new QGroupBox(this), "RGTipoRel");
    auto* lt = new QHBoxLayout(tipoRel);
    m_todos = comNome(new QRadioButton(QStringLiteral("Todos"), tipoRel), "RGTipoRelTodos");
    m_programa =
        comNome(new QRadioButton(QStringLiteral("Programa"), tipoRel), "RGTipoRelPrograma");
    m_colaborador =
        comNome(new QRadioButton(u8("Colaborador Específico"), tipoRel), "RGTipoRelColaborador");
    for (QRadioButton* r : {m_todos, m_programa, m_colaborador})
        lt->addWidget(r);
    // The window starts in program mode with the first field enabled, the same state that
    // RGTipoRelClick() would give it.
    m_programa->setChecked(true);
    layout->addWidget(tipoRel);

    auto* campos = new QGridLayout;
    // Adds a row of label, field and search button, stores the field in the caller's member and
    // returns the button so that it can be connected.
    const auto linha = [&](int n, const char* rotulo, const char* nome, QLineEdit*& edit) {
        campos->addWidget(new QLabel(u8(rotulo), this), n, 0);
        edit = comNome(new QLineEdit(this), nome);
        edit->setMinimumWidth(360);
        campos->addWidget(edit, n, 1);
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(nome) + QStringLiteral("Botao"));
        b->setText(QStringLiteral("..."));
        campos->addWidget(b, n, 2);
        return b;
    };
    // The label is blank because the field holds a program or a person, depending on the radio
    // buttons above. This button is a member since RGTipoRelClick() enables and disables it; the
    // second one stays enabled and needs none.
    m_botao1 = linha(0, "", "ComboEdit1", m_edit1);
    QToolButton* botao2 = linha(1, "Tipo Colaboração:", "ComboEdit2", m_edit2);
    layout->addLayout(campos);

    auto* datas = new QHBoxLayout;
    datas->addWidget(
        faixa(this, "Data Início", "GroupBoxDataInicio", m_dtI1, m_dtI2, "DtI1", "DtI2"));
    m_dataFim = faixa(this, "Data Fim", "GroupBoxDataFim", m_dtA1, m_dtA2, "DtA1", "DtA2");
    // Matches the initial choice of Ativos; from here on the toggled handler below keeps it right.
    m_dataFim->setVisible(false);
    datas->addWidget(m_dataFim);
    layout->addLayout(datas);

    auto* ordem =
        comNome(new QGroupBox(QStringLiteral("Classificar por:"), this), "GroupBoxClassificacao");
    m_ordenacao = comNome(new components::TPanelOrdenacao(ordem), "PanelOrdenacao");
    // The panel offers the orderings in this list, and Solicita() later reads the user's choice
    // back through MontaOrderBy().
    m_ordenacao->setListaClassificacao(kClassificacaoColaborador);
    m_ordenacao->setMinimumHeight(110);
    (new QVBoxLayout(ordem))->addWidget(m_ordenacao);
    layout->addWidget(ordem);

    auto* logo = comNome(new QGroupBox(QStringLiteral("Logotipo do Programa?"), this), "Logo");
    auto* ll = new QHBoxLayout(logo);
    m_logoSim = comNome(new QRadioButton(QStringLiteral("Sim"), logo), "LogoSim");
    auto* logoNao = comNome(new QRadioButton(u8("Não"), logo), "LogoNao");
    m_logoSim->setChecked(true);
    ll->addWidget(m_logoSim);
    ll->addWidget(logoNao);
    layout->addWidget(logo);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    auto* visualiza = comNome(new QPushButton(u8("Visualiza Relatório"), this), "BBVisualiza");
    auto* imprime = comNome(new QPushButton(u8("Imprime Relatório"), this), "BBImprime");
    botoes->addWidget(visualiza);
    botoes->addWidget(imprime);
    layout->addLayout(botoes);

    // The end range shows outside "Ativos".
    for (QRadioButton* r : {m_ativosCompleto, m_ativosSimplificado})
        connect(r, &QRadioButton::toggled, this, [this] {
            // toggled fires when a button is unchecked too, so listening to the two Ativos buttons
            // is enough: a click on Total unchecks one of them and the range appears. Testing both
            // keeps the range hidden when the user moves between Completo and Simplificado within
            // Ativos.
            m_dataFim->setVisible(
                !(m_ativosCompleto->isChecked() || m_ativosSimplificado->isChecked()));
        });
    // clicked also fires on the button already checked, so clicking it again empties the first
    // field.
    for (QRadioButton* r : {m_todos, m_programa, m_colaborador})
        connect(r, &QRadioButton::clicked, this, [this] { RGTipoRelClick(); });
    connect(m_botao1, &QAbstractButton::clicked, this,
            ui::reporting([this] { ComboEdit1ButtonClick(); }));
    connect(botao2, &QAbstractButton::clicked, this,
            ui::reporting([this] { ComboEdit2ButtonClick(); }));
    LigaBotoes(imprime, visualiza);
}

// The person and kind lists name no organ of their own: a restricted user's
// keep to the collaborations C of his programs.
QString TFormSelRelColaboradorConvidado::direitosDoColaborador() const
{
    // The leading " and " lets callers append the result straight to a condition, and an empty
    // string leaves that condition as it was. It must stand inside a subquery that names
    // COLABORADOR as C, and a query that uses it needs :Aplicacao bound before it runs.
    return EscopoTotal() ? QString()
                         : QStringLiteral(" and ") +
                               frame::existeDireitoNoOrgao(QStringLiteral("C.CodOrgao"),
                                                           QStringLiteral(":Aplicacao"));
}

// Clearing the text is enough to drop the old filter, because Solicita() ignores the stored codes
// while the field is blank. A name left over from the other kind of search would otherwise pass
// consiste().
void TFormSelRelColaboradorConvidado::RGTipoRelClick()
{
    m_edit1->clear();
    const bool escolhe = !m_todos->isChecked();
    m_edit1->setEnabled(escolhe);
    m_botao1->setEnabled(escolhe);
}

void TFormSelRelColaboradorConvidado::ComboEdit1ButtonClick()
{
    if (m_programa->isChecked()) {
        // PROGRAMAPG is tested with exists and not joined, so an organ with several rows there is
        // not repeated for it.
        auto d = localiza::CriaPesquisa(
            Conexao(), this, "LocalizaPrograma", "Selecione o Programa",
            {QStringLiteral("select O.NomeOrgao, O.CodOrgao, O.SiglaOrgao, O.NomeConsulta, "
                            "O.CodOrgaoHierarquicamSuperior"),
             QStringLiteral("from ADMINI.ORGAO O") + TabelaDireitos(),
             QStringLiteral("where exists (select * from PROGRAMAPG PPG where PPG.CodOrgao = "
                            "O.CodOrgao)") +
                 CondicaoDireitos(QStringLiteral("O.CodOrgao")),
             QStringLiteral("order by NomeOrgao")},
            {Campo("NomeOrgao", "Programa")
                 .tipo("VARCHAR(72)")
                 .largura(400)
                 .sql("O.NomeOrgao")
                 .visivel()
                 .consulta(),
             Campo("SiglaOrgao", "Sigla")
                 .tipo("VARCHAR(20)")
                 .largura(80)
                 .sql("O.SiglaOrgao")
                 .visivel(),
             Campo("CodOrgao").tipo("INTEGER")});
        localiza::ParametrosPesquisa(*d, ParametrosDireitos());
        d->Escolhe([this](db::DataSet& q) {
            m_orgao = q.field(QStringLiteral("CodOrgao")).asInteger();
            m_edit1->setText(q.field(QStringLiteral("NomeOrgao")).asString());
        });
        return;
    }
    if (!m_colaborador->isChecked())
        return;
    // Persons collaborating with a type-11 program (the user's, when he
    // does not see every unit).
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaColaboradorEspecifico", "Selecione o Colaborador",
        {QStringLiteral("select distinct VP.NomePessoa, VP.CodPessoa"),
         QStringLiteral("from ADMINI.v_PESSOA VP"),
         QStringLiteral("where exists (select * from COLABORADOR C join ADMINI.ORGAOQORVA OU on "
                        "OU.CodOrgao = C.CodOrgao where C.CodPessoa = VP.CodPessoa and "
                        "OU.TipoOrgao = 11") +
             direitosDoColaborador() + QStringLiteral(")"),
         QStringLiteral("order by NomePessoa")},
        {Campo("NomePessoa", "Colaborador")
             .tipo("VARCHAR(72)")
             .largura(350)
             .sql("VP.NomePessoa")
             .visivel()
             .consulta(),
         Campo("CodPessoa", "Cartão").tipo("INTEGER").largura(90).sql("VP.CodPessoa").visivel()},
        false);
    localiza::ParametrosPesquisa(*d, ParametrosDireitos());
    d->Escolhe([this](db::DataSet& q) {
        m_pessoa = q.field(QStringLiteral("CodPessoa")).asInteger();
        // Forgets a program picked earlier, so CarregaLogotipoOrgao() gets 0 and not the code of a
        // program unrelated to this person.
        m_orgao = 0;
        m_edit1->setText(q.field(QStringLiteral("NomePessoa")).asString());
    });
}

void TFormSelRelColaboradorConvidado::ComboEdit2ButtonClick()
{
    // Offers only kinds that at least one collaboration uses; for a restricted user that
    // collaboration must also belong to one of his programs. The rights text again goes inside the
    // subquery, before its closing parenthesis.
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaTipoColaboracao", "Selecione o Tipo de Colaboração",
        {QStringLiteral("select distinct TC.DenominacaoTipoColaborador, TC.CodTipoColaborador"),
         QStringLiteral("from TIPOCOLABORADOR TC"),
         QStringLiteral("where exists (select * from COLABORADOR C where C.CodTipoColaborador = "
                        "TC.CodTipoColaborador") +
             direitosDoColaborador() + QStringLiteral(")"),
         QStringLiteral("order by DenominacaoTipoColaborador")},
        {Campo("DenominacaoTipoColaborador", "Tipo de Colaboração")
             .tipo("VARCHAR(72)")
             .largura(350)
             .sql("TC.DenominacaoTipoColaborador")
             .visivel()
             .consulta(),
         Campo("CodTipoColaborador").tipo("INTEGER")});
    localiza::ParametrosPesquisa(*d, ParametrosDireitos());
    // m_tipo stays set if the field is later emptied; the text decides in Solicita() whether it
    // counts.
    d->Escolhe([this](db::DataSet& q) {
        m_tipo = q.field(QStringLiteral("CodTipoColaborador")).asInteger();
        m_edit2->setText(q.field(QStringLiteral("DenominacaoTipoColaborador")).asString());
    });
}

bool TFormSelRelColaboradorConvidado::consiste()
{
    if (m_todos->isChecked() || !m_edit1->text().trimmed().isEmpty())
        return true;
    AvisaSemDados(m_programa->isChecked() ? QStringLiteral("Você deve selecionar um programa.")
                                          : u8("Você deve selecionar um colaborador específico."));
    return false;
}

void TFormSelRelColaboradorConvidado::Solicita(bool imprime)
{
    using Situacao = OpcoesColaborador::Situacao;
    OpcoesColaborador o;
    // Also used further down to decide whether the end range is read, which keeps that in step
    // with the visibility of its boxes.
    const bool ativos = m_ativosCompleto->isChecked() || m_ativosSimplificado->isChecked();
    o.situacao = ativos ? Situacao::Ativos
                 : m_naoAtivosCompleto->isChecked() || m_naoAtivosSimplificado->isChecked()
                     ? Situacao::NaoAtivos
                     : Situacao::Total;
    // Situation and level of detail come from the same six buttons: Total with Simplificado gives
    // Situacao::Total and simplificado true.
    o.simplificado = m_ativosSimplificado->isChecked() || m_naoAtivosSimplificado->isChecked() ||
                     m_totalSimplificado->isChecked();
    // A blank kind field leaves the kind out, whatever was picked before.
    if (!m_edit2->text().trimmed().isEmpty())
        o.tipo = m_tipo;
    if (!m_edit1->text().trimmed().isEmpty()) {
        if (m_programa->isChecked())
            o.orgao = m_orgao;
        else if (m_colaborador->isChecked())
            o.pessoa = m_pessoa;
    }
    o.inicio1 = DataDaCaixa(m_dtI1);
    o.inicio2 = DataDaCaixa(m_dtI2);
    // The end range counts only outside "Ativos".
    if (!ativos) {
        // Hiding the boxes does not empty them, so dates typed before a switch back to Ativos
        // would still be there; skipping the read keeps them out of the report.
        o.fim1 = DataDaCaixa(m_dtA1);
        o.fim2 = DataDaCaixa(m_dtA2);
    }
    o.ordem = m_ordenacao->MontaOrderBy();
    o.escopoTotal = EscopoTotal();
    o.aplicacao = Aplicacao();
    auto rel = std::make_unique<TRelColaboradorConvidado>(Conexao());
    rel->CarregaLogotipoOrgao(m_logoSim->isChecked() ? int(m_orgao) : 0);
    // The report must be filled before it is handed over, since rel is given up in the next call.
    // The options are passed here and not to the constructor, as the professors' reports do.
    rel->MontaRelatorio(o);
    Executa(std::move(rel), imprime);
}

} // namespace reldocentes
