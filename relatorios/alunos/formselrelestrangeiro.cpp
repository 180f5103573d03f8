#include "relatorios/alunos/formselrelestrangeiro.h"

#include "components/localiza/pesquisa.h"
#include "components/ordenacao/panelordenacao.h"
#include "platform/db/clock.h"
#include "platform/ui/messages.h"
#include "relatorios/alunos/frameselecaotipoafastamento.h"

#include <QButtonGroup>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace relalunos {

namespace {

using localiza::Campo;

QLineEdit* caixa(QWidget* pai, const char* nome)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    return e;
}

QRadioButton* opcao(QWidget* pai, const QString& nome, const QString& texto)
{
    auto* r = new QRadioButton(texto, pai);
    r->setObjectName(nome);
    return r;
}

// A radio group of the window: its box and its items.
QGroupBox* grupo(QWidget* pai, const char* nome, const QString& titulo,
                 const QList<QRadioButton*>& itens, int colunas)
{
    auto* g = new QGroupBox(titulo, pai);
    g->setObjectName(QLatin1String(nome));
    auto* l = new QGridLayout(g);
    for (int i = 0; i < itens.size(); ++i) {
        itens[i]->setParent(g);
        l->addWidget(itens[i], i / colunas, i % colunas);
    }
    return g;
}

} // namespace

TFormSelRelEstrangeiro::TFormSelRelEstrangeiro(const frame::Contexto& contexto,
                                               OpcoesEstrangeiros::Ambito ambito, QWidget* parent)
    // The pick lists keep to the units of the course application of the family.
    : TFormSelecaoRelatorio(contexto,
                            ambito == OpcoesEstrangeiros::Ambito::StrictoSensu
                                ? QStringLiteral("pg0027")
                                : QStringLiteral("pg0056"),
                            false, parent),
      m_ambito(ambito)
{
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);

    // Two groups, one choice of four.
    m_ativoCompleto =
        opcao(this, QStringLiteral("RadioGroup1Completo"), QStringLiteral("Completo"));
    m_ativoSimples =
        opcao(this, QStringLiteral("RadioGroup1Simplificado"), QStringLiteral("Simplificado"));
    m_naoAtivoCompleto =
        opcao(this, QStringLiteral("RadioGroup2Completo"), QStringLiteral("Completo"));
    m_naoAtivoSimples =
        opcao(this, QStringLiteral("RadioGroup2Simplificado"), QStringLiteral("Simplificado"));
    auto* relatorios = new QGroupBox(QStringLiteral("Relatórios"), this);
    relatorios->setObjectName(QStringLiteral("GroupBoxRelatorios"));
    auto* lr = new QHBoxLayout(relatorios);
    lr->addWidget(grupo(relatorios, "RadioGroup1", QStringLiteral("Ativos"),
                        {m_ativoCompleto, m_ativoSimples}, 1));
    lr->addWidget(grupo(relatorios, "RadioGroup2", QStringLiteral("Não Ativos"),
                        {m_naoAtivoCompleto, m_naoAtivoSimples}, 1));
    auto* quatro = new QButtonGroup(this);
    for (QRadioButton* r : {m_ativoCompleto, m_ativoSimples, m_naoAtivoCompleto, m_naoAtivoSimples})
        quatro->addButton(r);
    m_ativoCompleto->setChecked(true);
    layout->addWidget(relatorios);

    QList<QRadioButton*> escopos;
    if (stricto())
        m_escopos = {
            {Escopo::Todos, opcao(this, QStringLiteral("RGTipoRelTodos"), QStringLiteral("Todos"))},
            {Escopo::Programa,
             opcao(this, QStringLiteral("RGTipoRelPrograma"), QStringLiteral("Programa"))},
            {Escopo::Curso, opcao(this, QStringLiteral("RGTipoRelCurso"), QStringLiteral("Curso"))},
            {Escopo::Aluno,
             opcao(this, QStringLiteral("RGTipoRelAluno"), QStringLiteral("Aluno"))}};
    else
        m_escopos = {
            {Escopo::Curso, opcao(this, QStringLiteral("RGTipoRelCurso"), QStringLiteral("Curso"))},
            {Escopo::Edicao,
             opcao(this, QStringLiteral("RGTipoRelEdicao"), QStringLiteral("Edição"))},
            {Escopo::Aluno, opcao(this, QStringLiteral("RGTipoRelAlunoEspecifico"),
                                  QStringLiteral("Aluno Específico"))}};
    for (const auto& e : std::as_const(m_escopos))
        escopos << e.second;
    layout->addWidget(grupo(this, "RGTipoRel", QString(), escopos, int(escopos.size())));
    m_escopos.at(stricto() ? 1 : 0).second->setChecked(true);

    auto* picks = new QGridLayout;
    ComboEdit1 = caixa(this, "ComboEdit1");
    ComboEdit1Botao = new QToolButton(this);
    ComboEdit1Botao->setObjectName(QStringLiteral("ComboEdit1Botao"));
    ComboEdit1Botao->setText(QStringLiteral("..."));
    ComboEdit2 = caixa(this, "ComboEdit2");
    ComboEdit2Botao = new QToolButton(this);
    ComboEdit2Botao->setObjectName(QStringLiteral("ComboEdit2Botao"));
    ComboEdit2Botao->setText(QStringLiteral("..."));
    // Only the picks fill the edits.
    ComboEdit1->setReadOnly(true);
    ComboEdit2->setReadOnly(true);
    picks->addWidget(ComboEdit1, 0, 1);
    picks->addWidget(ComboEdit1Botao, 0, 2);
    auto* rotuloPais = new QLabel(QStringLiteral("País:"), this);
    rotuloPais->setObjectName(QStringLiteral("Label1"));
    picks->addWidget(rotuloPais, 1, 0);
    picks->addWidget(ComboEdit2, 1, 1);
    picks->addWidget(ComboEdit2Botao, 1, 2);
    layout->addLayout(picks);

    const auto datas = [this](const char* nome, const QString& titulo, QLineEdit*& de,
                              QLineEdit*& ate, const char* nomeDe, const char* nomeAte) {
        auto* g = new QGroupBox(titulo, this);
        g->setObjectName(QLatin1String(nome));
        auto* l = new QGridLayout(g);
        de = caixa(g, nomeDe);
        ate = caixa(g, nomeAte);
        de->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
        // The end starts as today.
        ate->setText(db::Clock::instance().today().toString(QStringLiteral("dd/MM/yyyy")));
        l->addWidget(new QLabel(QStringLiteral("De:"), g), 0, 0);
        l->addWidget(de, 0, 1);
        l->addWidget(new QLabel(QStringLiteral("a"), g), 0, 2);
        l->addWidget(ate, 0, 3);
        return g;
    };
    layout->addWidget(
        datas("GroupBoxIngresso", QStringLiteral("Ingresso"), DtI1, DtI2, "DtI1", "DtI2"));
    m_afastamento =
        datas("GroupBoxAfastamento", QStringLiteral("Afastamento"), DtA1, DtA2, "DtA1", "DtA2");
    m_tipos = new TFrameSelecaoTipoDeAfastamento(m_afastamento);
    m_tipos->setObjectName(stricto() ? QStringLiteral("FrameSelecaoTipoDeAfastamento")
                                     : QStringLiteral("FrameSelecaoTipoDeAfastamento1"));
    static_cast<QGridLayout*>(m_afastamento->layout())->addWidget(m_tipos, 1, 0, 1, 4);
    layout->addWidget(m_afastamento);
    if (stricto())
        for (QLineEdit* d : {DtI1, DtA1})
            d->installEventFilter(this);

    auto* classificacao = new QGroupBox(QStringLiteral("Classificar por:"), this);
    classificacao->setObjectName(QStringLiteral("GroupBoxClassificacao"));
    m_ordenacao = new components::TPanelOrdenacao(classificacao);
    m_ordenacao->setObjectName(QStringLiteral("PanelClassificacao"));
    m_ordenacao->setListaClassificacao(kClassificacaoEstrangeiros);
    m_ordenacao->setMinimumHeight(90);
    (new QVBoxLayout(classificacao))->addWidget(m_ordenacao);
    layout->addWidget(classificacao);

    auto* botoes = new QHBoxLayout;
    auto* gera = new QPushButton(QStringLiteral("Gera Relatório"), this);
    gera->setObjectName(QStringLiteral("BitBtn1"));
    auto* imprime = new QPushButton(QStringLiteral("Imprime Relatório"), this);
    imprime->setObjectName(QStringLiteral("BitBtn2"));
    botoes->addStretch();
    botoes->addWidget(gera);
    botoes->addWidget(imprime);
    layout->addLayout(botoes);

    for (QRadioButton* r : {m_ativoCompleto, m_ativoSimples, m_naoAtivoCompleto, m_naoAtivoSimples})
        connect(r, &QRadioButton::toggled, this, [this](bool marcado) {
            if (marcado)
                MudaRelatorio();
        });
    for (const auto& e : std::as_const(m_escopos))
        connect(e.second, &QRadioButton::toggled, this, [this](bool marcado) {
            if (marcado)
                ui::reportErrors([this] { RGTipoRelClick(); });
        });
    ui::onClick(ComboEdit1Botao, this, &TFormSelRelEstrangeiro::ComboEdit1ButtonClick);
    ui::onClick(ComboEdit2Botao, this, &TFormSelRelEstrangeiro::ComboEdit2ButtonClick);
    LigaBotoes(imprime, gera);
    m_tipos->CarregaTiposAfastamento(Conexao());
    MudaRelatorio();
    RGTipoRelClick();
    m_ativoCompleto->setFocus();
}

bool TFormSelRelEstrangeiro::ativos() const
{
    return m_ativoCompleto->isChecked() || m_ativoSimples->isChecked();
}

TFormSelRelEstrangeiro::Escopo TFormSelRelEstrangeiro::escopo() const
{
    for (const auto& e : m_escopos)
        if (e.second->isChecked())
            return e.first;
    return m_escopos.first().first;
}

void TFormSelRelEstrangeiro::MudaRelatorio()
{
    // The leave dates and types only where those who left are asked for.
    m_afastamento->setVisible(!ativos());
    adjustSize();
}

void TFormSelRelEstrangeiro::RGTipoRelClick()
{
    if (stricto()) {
        // The edit keeps its text; each scope keeps its own code.
        const bool todos = escopo() == Escopo::Todos;
        ComboEdit1->setEnabled(!todos);
        ComboEdit1Botao->setEnabled(!todos);
        return;
    }
    ComboEdit1->clear();
    ComboEdit2->clear();
    m_curso = m_edicao = m_anoInicio = m_pessoa = m_pais = 0;
}

void TFormSelRelEstrangeiro::ComboEdit1ButtonClick()
{
    switch (escopo()) {
    case Escopo::Todos:
        break;
    case Escopo::Programa:
        EscolhePrograma();
        break;
    case Escopo::Curso:
        EscolheCurso();
        break;
    case Escopo::Edicao:
        EscolheEdicao();
        break;
    case Escopo::Aluno:
        EscolheAluno();
        break;
    }
}

void TFormSelRelEstrangeiro::EscolhePrograma()
{
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaPrograma", "Selecione o Programa",
        {QStringLiteral("select distinct O.NomeOrgao, O.CodOrgao"),
         QStringLiteral("from ADMINI.ORGAO O, PROGRAMAPG PPG") + TabelaDireitos(),
         QStringLiteral("where PPG.CodOrgao = O.CodOrgao") +
             CondicaoDireitos(QStringLiteral("PPG.CodOrgao")),
         QStringLiteral("order by NomeOrgao")},
        {Campo("NomeOrgao", "Programa")
             .tipo("VARCHAR(72)")
             .largura(400)
             .sql("O.NomeOrgao")
             .visivel()
             .consulta(),
         Campo("CodOrgao").tipo("INTEGER")},
        !EscopoTotal());
    localiza::ParametrosPesquisa(*d, ParametrosDireitos());
    d->Escolhe([this](db::DataSet& q) {
        ComboEdit1->setText(q.field(QStringLiteral("NomeOrgao")).asString());
        m_orgao = q.field(QStringLiteral("CodOrgao")).asInteger();
    });
}

void TFormSelRelEstrangeiro::EscolheCurso()
{
    const QStringList sql =
        stricto()
            ? QStringList{QStringLiteral("select distinct CU.NomeCurso, C.CodCurso, "
                                         "Upper(NCPG.NomeNivelCursoPG) as NomeNivelCursoPG, "
                                         "Upper(O.NomeOrgao) as NomeOrgao, O.CodOrgao"),
                          QStringLiteral("from CURSOQORVA CU, CURSOPG C, NIVELCURSOPG NCPG, "
                                         "ADMINI.ORGAO O, PROGRAMAPG PP") +
                              TabelaDireitos(),
                          QStringLiteral("where CU.CodCurso = C.CodCurso and "
                                         "NCPG.AmbitoNivelCursoPG = 'S' and C.CodNivelCursoPG = "
                                         "NCPG.CodNivelCursoPG and C.CodPrograma = PP.CodPrograma "
                                         "and PP.CodOrgao = O.CodOrgao") +
                              CondicaoDireitos(QStringLiteral("PP.CodOrgao")),
                          QStringLiteral("order by NomeCurso")}
            : QStringList{QStringLiteral("select distinct CU.NomeCurso, C.CodCurso, "
                                         "Upper(NCPG.NomeNivelCursoPG) as NomeNivelCursoPG, "
                                         "C.CodOrgao"),
                          QStringLiteral("from CURSOQORVA CU, CURSOPG C, NIVELCURSOPG NCPG") +
                              TabelaDireitos(),
                          QStringLiteral("where CU.CodCurso = C.CodCurso and NCPG.CodNivelCursoPG "
                                         "= C.CodNivelCursoPG and NCPG.AmbitoNivelCursoPG = 'L'") +
                              CondicaoDireitos(QStringLiteral("C.CodOrgao")),
                          QStringLiteral("order by NomeCurso")};
    auto d = localiza::CriaPesquisa(Conexao(), this, "LocalizaCurso", "Selecione o Curso", sql,
                                    {Campo("NomeCurso", "Curso")
                                         .tipo("VARCHAR(72)")
                                         .largura(300)
                                         .sql("CU.NomeCurso")
                                         .visivel()
                                         .consulta(),
                                     Campo("NomeNivelCursoPG", "Nível")
                                         .tipo("VARCHAR(72)")
                                         .largura(120)
                                         .sql("NCPG.NomeNivelCursoPG")
                                         .visivel(),
                                     Campo("CodCurso").tipo("INTEGER"),
                                     Campo("CodOrgao").tipo("INTEGER")},
                                    !stricto() || !EscopoTotal());
    localiza::ParametrosPesquisa(*d, ParametrosDireitos());
    d->Escolhe([this](db::DataSet& q) {
        ComboEdit1->setText(q.field(QStringLiteral("NomeCurso")).asString());
        m_curso = q.field(QStringLiteral("CodCurso")).asInteger();
        if (stricto())
            m_orgao = q.field(QStringLiteral("CodOrgao")).asInteger();
    });
}

void TFormSelRelEstrangeiro::EscolheEdicao()
{
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaEdicao", "Selecione a Edição",
        {QStringLiteral("select distinct CE.NomeCurso, CE.EdicaoCurso, CE.AnoInicio, CE.CodCurso"),
         QStringLiteral("from CURSOPGEDICAO CE, CURSOPG C") + TabelaDireitos(),
         QStringLiteral("where C.CodCurso = CE.CodCurso") +
             CondicaoDireitos(QStringLiteral("C.CodOrgao")),
         QStringLiteral("order by NomeCurso")},
        {Campo("NomeCurso", "Curso")
             .tipo("VARCHAR(72)")
             .largura(300)
             .sql("CE.NomeCurso")
             .visivel()
             .consulta(),
         Campo("EdicaoCurso", "Edição").tipo("INTEGER").largura(60).visivel(),
         Campo("AnoInicio", "Ano").tipo("INTEGER").largura(60).visivel(),
         Campo("CodCurso").tipo("INTEGER")});
    localiza::ParametrosPesquisa(*d, ParametrosDireitos());
    d->Escolhe([this](db::DataSet& q) {
        ComboEdit1->setText(q.field(QStringLiteral("NomeCurso")).asString());
        m_curso = q.field(QStringLiteral("CodCurso")).asInteger();
        m_edicao = q.field(QStringLiteral("EdicaoCurso")).asInteger();
        m_anoInicio = q.field(QStringLiteral("AnoInicio")).asInteger();
    });
}

void TFormSelRelEstrangeiro::EscolheAluno()
{
    // The students of the family of reports chosen.
    QString saida;
    if (ativos())
        saida = QStringLiteral(" and (A.DataSaida is null or A.DataSaida > :Hoje)");
    else if (stricto())
        saida = QStringLiteral(" and (A.DataSaida is not null and A.DataSaida < :Hoje)");
    else
        saida = QStringLiteral(" and (A.DataSaida is not null and A.DataSaida <= :Hoje)");
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaAluno", "Selecione o Aluno",
        {QStringLiteral("select distinct P.NomePessoa, P.NrRegistroGeral, A.DataIngresso, "
                        "Upper(CU.NomeCurso) as NomeCurso, Upper(NCPG.NomeNivelCursoPG) as "
                        "NomeNivelCursoPG, P.CodPessoa, A.CodCurso"),
         QStringLiteral("from ALUNOPG A, ADMINI.v_PESSOA P, NIVELCURSOPG NCPG, CURSOPG C, "
                        "CURSOQORVA CU") +
             TabelaDireitos(),
         QStringLiteral("where A.CodPessoa = P.CodPessoa and A.CodCurso = C.CodCurso and "
                        "CU.CodCurso = C.CodCurso and C.CodNivelCursoPG = NCPG.CodNivelCursoPG "
                        "and NCPG.AmbitoNivelCursoPG = '%1' and P.Nacionalidade = 'E'")
                 .arg(stricto() ? QLatin1Char('S') : QLatin1Char('L')) +
             saida + CondicaoDireitos(QStringLiteral("C.CodOrgao")),
         QStringLiteral("order by NomePessoa")},
        {Campo("NomePessoa", "Nome")
             .tipo("VARCHAR(72)")
             .largura(300)
             .sql("P.NomePessoa")
             .visivel()
             .consulta(),
         Campo("DataIngresso", "Ingresso").tipo("DATE").largura(90).visivel(),
         Campo("NomeCurso", "Curso").tipo("VARCHAR(72)").largura(250).visivel(),
         Campo("NomeNivelCursoPG", "Nível").tipo("VARCHAR(72)").largura(120).visivel(),
         Campo("CodPessoa").tipo("INTEGER"), Campo("CodCurso").tipo("INTEGER")},
        !EscopoTotal());
    db::Params p = ParametrosDireitos();
    p.insert(QStringLiteral("Hoje"), db::Clock::instance().today());
    localiza::ParametrosPesquisa(*d, p);
    d->Escolhe([this](db::DataSet& q) {
        ComboEdit1->setText(q.field(QStringLiteral("NomePessoa")).asString());
        m_pessoa = q.field(QStringLiteral("CodPessoa")).asInteger();
        m_curso = q.field(QStringLiteral("CodCurso")).asInteger();
    });
}

void TFormSelRelEstrangeiro::ComboEdit2ButtonClick()
{
    // Brazil (23) is never a foreign student's country.
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaPais", "Selecione o País",
        {QStringLiteral("select NomePais, CodPais from ADMINI.PAIS where CodPais <> 23 order by "
                        "NomePais")},
        {Campo("NomePais", "País").tipo("VARCHAR(72)").largura(300).visivel().consulta(),
         Campo("CodPais").tipo("INTEGER")});
    d->Escolhe([this](db::DataSet& q) {
        ComboEdit2->setText(q.field(QStringLiteral("NomePais")).asString());
        m_pais = q.field(QStringLiteral("CodPais")).asInteger();
    });
}

bool TFormSelRelEstrangeiro::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::FocusOut) {
        auto* dataVazia = static_cast<QLineEdit*>(objeto);
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(evento)->reason();
        const bool saiu = motivo == Qt::TabFocusReason || motivo == Qt::BacktabFocusReason ||
                          motivo == Qt::MouseFocusReason;
        if (saiu && dataVazia->isVisible() && dataVazia->text().trimmed().isEmpty()) {
            ui::MessageService::instance().information(
                QStringLiteral("Você não selecionou uma data."));
            QTimer::singleShot(0, dataVazia,
                               [dataVazia] { dataVazia->setFocus(Qt::OtherFocusReason); });
        }
    }
    return TFormSelecaoRelatorio::eventFilter(objeto, evento);
}

void TFormSelRelEstrangeiro::Solicita(bool imprime)
{
    const Escopo e = escopo();
    // The print button of the stricto-sensu window asks for no pick.
    if ((!stricto() || !imprime) && e != Escopo::Todos && ComboEdit1->text().trimmed().isEmpty()) {
        QString texto;
        switch (e) {
        case Escopo::Programa:
            texto = QStringLiteral("Você deve selecionar um Programa!");
            break;
        case Escopo::Curso:
            texto = QStringLiteral("Você deve selecionar um Curso!");
            break;
        case Escopo::Edicao:
            texto = QStringLiteral("Você deve selecionar uma Edição de Curso!");
            break;
        default:
            texto = QStringLiteral("Você deve selecionar um Aluno!");
            break;
        }
        AvisaSemDados(texto);
        return;
    }
    OpcoesEstrangeiros o;
    o.ambito = m_ambito;
    o.ativos = ativos();
    o.completo = m_ativoCompleto->isChecked() || m_naoAtivoCompleto->isChecked();
    o.imprime = imprime;
    o.escopo = e;
    o.orgao = m_orgao;
    o.curso = m_curso;
    o.edicao = m_edicao;
    o.anoInicio = m_anoInicio;
    o.pessoa = m_pessoa;
    o.pais = ComboEdit2->text().isEmpty() ? 0 : m_pais;
    o.tiposAfastamento = m_tipos->CodigosSelecionados();
    o.ingressoDe = DataDaCaixa(DtI1);
    o.ingressoAte = DataDaCaixa(DtI2);
    o.saidaDe = DataDaCaixa(DtA1);
    o.saidaAte = DataDaCaixa(DtA2);
    o.escopoTotal = EscopoTotal();
    o.aplicacao = Aplicacao();
    o.ordem = m_ordenacao->ClausulaOrderBy();
    auto relatorio = std::make_unique<TRelEstrangeiros>(Conexao(), o);
    relatorio->AbreQuery();
    // An empty list is shown too, with its count of 0.
    Executa(std::move(relatorio), imprime);
}

TFormSelRelEstrangeiroSS::TFormSelRelEstrangeiroSS(const frame::Contexto& contexto, QWidget* parent)
    : TFormSelRelEstrangeiro(contexto, OpcoesEstrangeiros::Ambito::StrictoSensu, parent)
{
    setObjectName(QStringLiteral("FormSelRelEstrangeiroSS"));
    setWindowTitle(QStringLiteral("Aluno Stricto Sensu Estrangeiro"));
}

TFormSelRelEstrangeiroLS::TFormSelRelEstrangeiroLS(const frame::Contexto& contexto, QWidget* parent)
    : TFormSelRelEstrangeiro(contexto, OpcoesEstrangeiros::Ambito::LatoSensu, parent)
{
    setObjectName(QStringLiteral("FormSelRelEstrangeiroLS"));
    setWindowTitle(QStringLiteral("Aluno Lato Sensu Estrangeiro"));
}

} // namespace relalunos
