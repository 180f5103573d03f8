#include "alunos/formcadastroproficiencia.h"

#include "alunos/comum.h"
#include "alunos/formalunosnaoprof.h"
#include "alunos/proficiencia.h"
#include "components/localiza/pesquisa.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/sql.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "platform/util/dateutils.h"
#include "ui_formcadastroproficiencia.h"

#include <QSet>
#include <QVBoxLayout>
#include <exception>

namespace alunos {

namespace {

using namespace proficiencia;

const QString kResultado = QStringLiteral("Proficiente");
const QString kPresenca = QStringLiteral("Presenca");
const QString kSim = QStringLiteral("Sim");
const QString kNao = QString::fromUtf8("Não");
// The institution where the university's own tests are taken.
const QString kInstituicaoInicial = QStringLiteral("Rararovaz ar Ivoved");

const QStringList kColunas = {QStringLiteral("DataProva"),        QStringLiteral("Proficiente"),
                              QStringLiteral("Instituicao"),      QStringLiteral("NrProcesso"),
                              QStringLiteral("DataRevalidacao"),  QStringLiteral("DataFimValidade"),
                              QStringLiteral("UsuarioUltimaAtu"), QStringLiteral("DataUltimaAtu"),
                              QStringLiteral("IndicadorPresenca")};

QDate dataDe(const QLineEdit* e)
{
    return QDate::fromString(e->text(), QStringLiteral("dd/MM/yyyy"));
}

void poeData(QLineEdit* e, const QDate& d)
{
    e->setText(d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString());
}

QVariant nuloTexto()
{
    return QVariant(QMetaType::fromType<QString>());
}

} // namespace

TFormCadastroProficiencia::TFormCadastroProficiencia(const frame::Contexto& contexto,
                                                     QWidget* parent)
    : TFormAncestral(contexto, parent), QueryProficiencia(contexto.db), QueryAlunoProf(contexto.db),
      MDAlunoProf(contexto.db), ui(std::make_unique<Ui::TFormCadastroProficiencia>())
{
    setObjectName(QStringLiteral("FormCadastroProficiencia"));
    setWindowTitle(t("Proficiência de Idioma"));
    auto* campos = new QWidget(this);
    ui->setupUi(campos);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(campos);

    QueryProficiencia.setSql(
        QStringLiteral("select CodPessoa, NrSeqAlunoCursoPG, CodIdioma, NrSeqProficienciaPG, ") +
        kColunas.join(QStringLiteral(", ")) +
        QStringLiteral(" from PROFICIENCIAIDIOMAPG where 1 = 0"));
    PreparaGravacao(QueryProficiencia, contexto.db, kColunas);
    QueryProficiencia.open();

    auto campo = [this](const char* nome, db::FieldType tipo, const char* rotulo, bool visivel,
                        int largura = 0) {
        db::FieldDef def;
        def.name = QString::fromLatin1(nome);
        def.type = tipo;
        def.displayLabel = t(rotulo);
        def.visible = visivel;
        def.displayWidth = largura;
        if (tipo == db::FieldType::Date)
            def.displayFormat = QStringLiteral("dd/mm/yyyy");
        MDAlunoProf.addField(def);
    };
    campo("CodPessoa", db::FieldType::Integer, "Cartão", true);
    campo("NomePessoa", db::FieldType::String, "Nome", true, 40);
    campo("DataIngresso", db::FieldType::Date, "Data de Ingresso", true, 14);
    campo("NrSeqAlunoCursoPG", db::FieldType::Integer, "Vínculo", false);
    campo("Proficiente", db::FieldType::String, "Proficiente", true);
    campo("Presenca", db::FieldType::String, "Presença", false);
    MDAlunoProf.open();
    m_fonteAlunos = new ui::DataSource(&MDAlunoProf, this);
    m_fonteAlunos->setObjectName(QStringLiteral("DataSourceAlunoProf"));
    m_fonteAlunos->setAutoEdit(false);
    ui->GridAlunos->setDataSource(m_fonteAlunos);
    MDAlunoProf.events().afterScroll = [this](db::DataSet&) {
        if (!m_mostrando)
            MostraResultado();
    };

    connect(ui->BotaoCurso, &QAbstractButton::clicked, this,
            ui::reporting([this] { EscolheCurso(); }));
    connect(ui->BotaoInstituicao, &QAbstractButton::clicked, this,
            ui::reporting([this] { EscolheInstituicao(); }));
    connect(ui->ComboIdioma, &QComboBox::activated, this,
            ui::reporting([this] { SetaQueryAlunoProf(); }));
    connect(ui->EditIngressoDe, &QLineEdit::editingFinished, this,
            ui::reporting([this] { IngressoDeMudou(); }));
    connect(ui->EditIngressoAte, &QLineEdit::editingFinished, this,
            ui::reporting([this] { IngressoAteMudou(); }));
    for (QRadioButton* b :
         {ui->RadioProficienteSim, ui->RadioProficienteNao, ui->RadioSemAvaliacao})
        connect(b, &QAbstractButton::clicked, this, [this] { ResultadoEscolhido(); });
    for (QRadioButton* b : {ui->RadioPresencaSim, ui->RadioPresencaNao, ui->RadioSemInformacao})
        connect(b, &QAbstractButton::clicked, this, [this] { PresencaEscolhida(); });

    const db::RowSet inicial = db::select(
        contexto.db,
        QStringLiteral("select CodOrgao, NomeOrgao from ADMINI.ORGAO where NomeOrgao = :N"),
        {{QStringLiteral("N"), kInstituicaoInicial}});
    if (!inicial.isEmpty()) {
        m_instituicao = inicial.integer(0, QStringLiteral("CodOrgao"));
        ui->EditInstituicao->setText(inicial.text(0, QStringLiteral("NomeOrgao")).toUpper());
    }
    CarregaIdiomas();
    ui->SpinValidade->setEnabled(false);
    SetIDENTIFICACAO(QStringLiteral("pg0095"));
    SetDataSetAtivo(&QueryProficiencia);
    MostraResultado();
    FormCreate();
}

TFormCadastroProficiencia::~TFormCadastroProficiencia() = default;

void TFormCadastroProficiencia::AlteraEstadoForm(EstadoForm estado)
{
    TFormAncestral::AlteraEstadoForm(estado);
    // Results are only entered here: no browse or edit of saved rows.
    Estado_dos_Botoes({.salvar = Botao::Liga});
}

void TFormCadastroProficiencia::FormActivate()
{
    if (window()->isMaximized())
        window()->showNormal();
    CarregaIdiomas();
    AlteraEstadoForm(EstadoForm::Navegando);
    // Results typed and not yet saved are kept.
    if (CodIdioma() > 0 && !m_digitado)
        SetaQueryAlunoProf();
    ui->BotaoCurso->setFocus();
}

void TFormCadastroProficiencia::CarregaIdiomas()
{
    const qlonglong atual = CodIdioma();
    const db::RowSet idiomas = db::select(
        Conexao(), QStringLiteral("select CodIdioma, NomeIdioma from IDIOMA order by NomeIdioma"));
    QComboBox* c = ui->ComboIdioma;
    const QSignalBlocker quieto(c);
    c->clear();
    for (int i = 0; i < idiomas.size(); ++i)
        c->addItem(idiomas.text(i, QStringLiteral("NomeIdioma")),
                   idiomas.integer(i, QStringLiteral("CodIdioma")));
    c->setCurrentIndex(atual > 0 ? c->findData(atual) : -1);
}

qlonglong TFormCadastroProficiencia::CodIdioma() const
{
    return ui->ComboIdioma->currentIndex() < 0 ? 0 : ui->ComboIdioma->currentData().toLongLong();
}

QDate TFormCadastroProficiencia::DataProva() const
{
    return dataDe(ui->EditDataProva);
}

QDate TFormCadastroProficiencia::IngressoDe() const
{
    return dataDe(ui->EditIngressoDe);
}

QDate TFormCadastroProficiencia::IngressoAte() const
{
    return dataDe(ui->EditIngressoAte);
}

void TFormCadastroProficiencia::IngressoDeMudou()
{
    const QDate de = IngressoDe().isValid() ? IngressoDe() : db::Clock::nowOn(Conexao()).date();
    if (IngressoAte().isValid() && IngressoAte() < de)
        poeData(ui->EditIngressoAte, de);
    SetaQueryAlunoProf();
}

void TFormCadastroProficiencia::IngressoAteMudou()
{
    const QDate de = IngressoDe().isValid() ? IngressoDe() : db::Clock::nowOn(Conexao()).date();
    if (IngressoAte().isValid() && IngressoAte() < de)
        poeData(ui->EditIngressoAte, de);
    SetaQueryAlunoProf();
}

TFormCadastroProficiencia::Selecao
TFormCadastroProficiencia::SqlSelecao(qlonglong curso, qlonglong idioma, const QDate& hoje,
                                      const QDate& ingressoDe, const QDate& ingressoAte)
{
    Selecao s;
    s.sql = QStringLiteral(
        "select A.CodPessoa, P.NomePessoa, A.DataIngresso, A.NrSeqAlunoCursoPG "
        "from ALUNOPG A join ADMINI.v_PESSOA P on P.CodPessoa = A.CodPessoa "
        "where A.CodCurso = :Curso and (A.DataSaida is null or A.DataSaida > :Hoje)");
    s.params = {{QStringLiteral("Curso"), curso},
                {QStringLiteral("Hoje"), hoje},
                {QStringLiteral("Idioma"), idioma}};
    if (ingressoDe.isValid()) {
        s.sql += QStringLiteral(" and A.DataIngresso >= :De");
        s.params.insert(QStringLiteral("De"), ingressoDe);
    }
    if (ingressoAte.isValid()) {
        s.sql += QStringLiteral(" and A.DataIngresso <= :Ate");
        s.params.insert(QStringLiteral("Ate"), ingressoAte);
    }
    // A proficient result in the language, even an expired one, on any link.
    s.sql += QStringLiteral(
        " and not exists (select 1 from PROFICIENCIAIDIOMAPG PI where PI.CodPessoa = "
        "A.CodPessoa and PI.CodIdioma = :Idioma and PI.Proficiente = 'S') "
        "order by P.NomePessoa desc, A.CodPessoa desc, A.DataIngresso desc, "
        "A.NrSeqAlunoCursoPG desc");
    return s;
}

void TFormCadastroProficiencia::SetaQueryAlunoProf()
{
    QueryAlunoProf.close();
    if (m_curso > 0 && CodIdioma() > 0) {
        const Selecao s = SqlSelecao(m_curso, CodIdioma(), db::Clock::nowOn(Conexao()).date(),
                                     IngressoDe(), IngressoAte());
        QueryAlunoProf.setSql(s.sql);
        for (auto it = s.params.cbegin(); it != s.params.cend(); ++it)
            QueryAlunoProf.setParam(it.key(), it.value());
        QueryAlunoProf.open();
    }
    RefazMDAlunoProf();
}

void TFormCadastroProficiencia::RefazMDAlunoProf()
{
    m_mostrando = true;
    m_digitado = false;
    MDAlunoProf.emptyDataSet();
    std::vector<QVariantList> linhas;
    if (QueryAlunoProf.isActive()) {
        qlonglong anterior = -1;
        // Read by name descending: the list is built backwards, by name.
        for (QueryAlunoProf.first(); !QueryAlunoProf.eof(); QueryAlunoProf.next()) {
            const qlonglong pessoa = QueryAlunoProf.field(kCodPessoa).asInteger();
            if (pessoa == anterior)
                continue;
            anterior = pessoa;
            linhas.push_back({pessoa, QueryAlunoProf.field(QStringLiteral("NomePessoa")).value(),
                              QueryAlunoProf.field(QStringLiteral("DataIngresso")).value(),
                              QueryAlunoProf.field(kNrSeq).value(), QString(), QString()});
        }
        QueryAlunoProf.close();
    }
    for (auto it = linhas.rbegin(); it != linhas.rend(); ++it)
        MDAlunoProf.appendRecord(*it);
    MDAlunoProf.first();
    m_mostrando = false;
    MostraResultado();
}

// The panels show the current student's result and presence.
void TFormCadastroProficiencia::MostraResultado()
{
    const bool aluno = MDAlunoProf.isActive() && !MDAlunoProf.isEmpty();
    const QString resultado = aluno ? MDAlunoProf.field(kResultado).asString() : QString();
    const QString presenca = aluno ? MDAlunoProf.field(kPresenca).asString() : QString();
    (resultado == kSim   ? ui->RadioProficienteSim
     : resultado == kNao ? ui->RadioProficienteNao
                         : ui->RadioSemAvaliacao)
        ->setChecked(true);
    (presenca == kSim   ? ui->RadioPresencaSim
     : presenca == kNao ? ui->RadioPresencaNao
                        : ui->RadioSemInformacao)
        ->setChecked(true);
    ui->GroupPresenca->setEnabled(resultado != kSim);
    ui->SpinValidade->setEnabled(resultado == kSim);
    ui->EditNomeAluno->setText(aluno ? MDAlunoProf.field(QStringLiteral("NomePessoa")).asString()
                                     : QString());
    ui->EditCartao->setText(aluno ? MDAlunoProf.field(kCodPessoa).asString() : QString());
    ui->EditDataIngresso->setText(aluno ? MDAlunoProf.field(QStringLiteral("DataIngresso"))
                                              .asDate()
                                              .toString(QStringLiteral("dd/MM/yyyy"))
                                        : QString());
}

void TFormCadastroProficiencia::ResultadoEscolhido()
{
    const bool sim = ui->RadioProficienteSim->isChecked();
    const bool nao = ui->RadioProficienteNao->isChecked();
    ui->GroupPresenca->setEnabled(!sim);
    ui->SpinValidade->setEnabled(sim);
    if (sim)
        ui->RadioPresencaSim->setChecked(true);
    if (!MDAlunoProf.isActive() || MDAlunoProf.isEmpty())
        return;
    m_digitado = true;
    MDAlunoProf.edit();
    MDAlunoProf.field(kResultado).setValue(sim ? kSim : nao ? kNao : QString());
    if (sim)
        MDAlunoProf.field(kPresenca).setValue(kSim);
    MDAlunoProf.post();
}

void TFormCadastroProficiencia::PresencaEscolhida()
{
    if (!MDAlunoProf.isActive() || MDAlunoProf.isEmpty())
        return;
    m_digitado = true;
    MDAlunoProf.edit();
    MDAlunoProf.field(kPresenca).setValue(ui->RadioPresencaSim->isChecked()   ? kSim
                                          : ui->RadioPresencaNao->isChecked() ? kNao
                                                                              : QString());
    MDAlunoProf.post();
}

void TFormCadastroProficiencia::EscolheCurso()
{
    using localiza::Campo;
    QStringList sql{QStringLiteral("select distinct QC.NomeCurso, C.CodCurso, "
                                   "N.NomeNivelCursoPG, O.NomeOrgao, C.CodOrgao"),
                    QStringLiteral("from CURSOQORVA QC join CURSOPG C on C.CodCurso = QC.CodCurso "
                                   "join NIVELCURSOPG N on N.CodNivelCursoPG = C.CodNivelCursoPG "
                                   "join ADMINI.ORGAO O on O.CodOrgao = C.CodOrgao")};
    // Only the courses of the units the user was granted, unless every unit.
    if (!usuario().EscopoTotal)
        sql << QStringLiteral("join DIREITOSORGAOPG D on D.CodOrgao = C.CodOrgao and "
                              "(D.Aplicacao = 'pg0095' or D.Aplicacao = 'gerencia')");
    sql << QStringLiteral("order by QC.NomeCurso");
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaCursoProficiencia", "Selecione o Curso", sql,
        {Campo("NomeCurso", "Nome do Curso")
             .tipo("VARCHAR(72)")
             .largura(250)
             .visivel()
             .consulta()
             .atual(),
         Campo("CodCurso").tipo("INTEGER").largura(10),
         Campo("NomeNivelCursoPG", "Nível do Curso").tipo("VARCHAR(72)").largura(120).visivel(),
         Campo("NomeOrgao", "Nome do Programa").tipo("VARCHAR(72)").largura(250).visivel(),
         Campo("CodOrgao").tipo("INTEGER").largura(10)});
    d->Escolhe([this](db::DataSet& escolha) {
        m_curso = escolha.field(QStringLiteral("CodCurso")).asInteger();
        ui->EditCurso->setText(escolha.field(QStringLiteral("NomeCurso")).asString().toUpper());
        ui->LabelNivel->setText(escolha.field(QStringLiteral("NomeNivelCursoPG")).asString());
    });
    SetaQueryAlunoProf();
}

void TFormCadastroProficiencia::EscolheInstituicao()
{
    using localiza::Campo;
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaInstituicaoProficiencia", "Selecione a Instituição",
        {QStringLiteral("select CodOrgao, NomeOrgao, SiglaOrgao, NomeConsulta"),
         QStringLiteral("from ADMINI.ORGAO"), QStringLiteral("order by NomeOrgao")},
        {Campo("CodOrgao", "Código").tipo("INTEGER").largura(60).visivel(),
         Campo("SiglaOrgao", "Sigla").tipo("VARCHAR(8)").largura(60).visivel().consulta(),
         Campo("NomeOrgao", "Nome").tipo("VARCHAR(72)").largura(300).visivel().consulta().atual(),
         Campo("NomeConsulta").tipo("VARCHAR(72)").largura(10)},
        false);
    d->Escolhe([this](db::DataSet& escolha) {
        m_instituicao = escolha.field(QStringLiteral("CodOrgao")).asInteger();
        ui->EditInstituicao->setText(
            escolha.field(QStringLiteral("NomeOrgao")).asString().toUpper());
    });
}

bool TFormCadastroProficiencia::PassouConsistenciaAntesSalvamento(QWidget*& controle,
                                                                  QString& mensagem)
{
    auto falha = [&](QWidget* c, const char* texto) {
        controle = c;
        mensagem = t(texto);
        return false;
    };
    if (m_curso <= 0)
        return falha(ui->BotaoCurso, "Não foi selecionado um curso!");
    if (!MDAlunoProf.isActive() || MDAlunoProf.isEmpty())
        return falha(ui->GridAlunos, "Não foi selecionado um aluno!");
    if (m_instituicao <= 0)
        return falha(ui->BotaoInstituicao, "Não foi selecionada uma instituição de ensino!");
    if (CodIdioma() <= 0)
        return falha(ui->ComboIdioma, "Não foi informado o idioma!");
    if (!DataProva().isValid())
        return falha(ui->EditDataProva, "Não foi informada a data da prova!");
    return true;
}

void TFormCadastroProficiencia::Salvamento()
{
    if (ui->RadioSemAvaliacao->isChecked()) {
        if (ui->RadioSemInformacao->isChecked()) {
            msg().information(t("Proficiente ou Indicador Presença deve ser preenchido!"));
            return;
        }
        if (ui->RadioPresencaSim->isChecked()) {
            msg().information(QStringLiteral("Proficiente deve ser preenchido!"));
            return;
        }
    }
    ConsisteAntesSalvamento();
    const qlonglong idioma = CodIdioma();
    const QDate prova = DataProva();

    // Students with a result in the language on that date are skipped.
    const db::RowSet comData = db::select(
        Conexao(),
        QStringLiteral("select distinct PI.CodPessoa from PROFICIENCIAIDIOMAPG PI where "
                       "PI.CodIdioma = :Idioma and PI.DataProva = :Prova and PI.CodPessoa in "
                       "(select AC.CodPessoa from ALUNOCURSOPG AC where AC.CodCurso = :Curso)"),
        {{QStringLiteral("Idioma"), idioma},
         {QStringLiteral("Prova"), prova},
         {QStringLiteral("Curso"), m_curso}});
    QSet<qlonglong> pular;
    for (int i = 0; i < comData.size(); ++i)
        pular.insert(comData.integer(i, kCodPessoa));
    auto naoProf = std::make_unique<TFormAlunosNaoProf>(Conexao(), this);
    naoProf->setObjectName(QStringLiteral("FormAlunosNaoProf"));
    m_mostrando = true;
    for (MDAlunoProf.first(); !MDAlunoProf.eof();) {
        const qlonglong pessoa = MDAlunoProf.field(kCodPessoa).asInteger();
        if (!pular.contains(pessoa)) {
            MDAlunoProf.next();
            continue;
        }
        naoProf->IncluiAluno(pessoa);
        MDAlunoProf.deleteRecord();
    }
    MDAlunoProf.first();
    m_mostrando = false;
    MostraResultado();
    if (MDAlunoProf.isEmpty()) {
        msg().information(QStringLiteral("Todos alunos selecionados possuem proficiencia neste "
                                         "idioma \ncom esta data de prova!"));
        return;
    }

    std::vector<QVariantList> comResultado;
    m_mostrando = true;
    for (MDAlunoProf.first(); !MDAlunoProf.eof(); MDAlunoProf.next()) {
        const QString r = MDAlunoProf.field(kResultado).asString();
        if (r == kSim || r == kNao)
            comResultado.push_back({MDAlunoProf.field(kCodPessoa).value(),
                                    MDAlunoProf.field(kNrSeq).value(), r,
                                    MDAlunoProf.field(kPresenca).asString()});
    }
    MDAlunoProf.first();
    m_mostrando = false;
    m_gravados = 0;
    try {
        for (const QVariantList& aluno : comResultado)
            GravaAluno(aluno);
    } catch (...) {
        // The students saved before stay; the batch stops at the failure.
        const std::exception_ptr erro = std::current_exception();
        if (QueryProficiencia.state() != db::DataSetState::Browse)
            QueryProficiencia.cancel();
        QueryProficiencia.cancelUpdates();
        ui::reportErrors([&erro] { std::rethrow_exception(erro); });
        SetaQueryAlunoProf();
        return;
    }
    ProcedimentosAposSalvamento(true);
    if (naoProf->Quantidade() > 0) {
        m_naoProf = naoProf.release();
        m_naoProf->show();
    }
}

// One student's result, saved in a transaction of its own.
void TFormCadastroProficiencia::GravaAluno(const QVariantList& aluno)
{
    const QDate prova = DataProva();
    const bool proficiente = aluno.at(2).toString() == kSim;
    const QString presenca = aluno.at(3).toString();
    db::DataSet& q = QueryProficiencia;
    q.append();
    q.field(kCodPessoa).setValue(aluno.at(0));
    q.field(kNrSeq).setValue(aluno.at(1));
    q.field(kIdioma).setValue(CodIdioma());
    q.field(QStringLiteral("DataProva")).setValue(prova);
    q.field(QStringLiteral("Proficiente"))
        .setValue(proficiente ? QStringLiteral("S") : QStringLiteral("N"));
    q.field(QStringLiteral("IndicadorPresenca"))
        .setValue(presenca == kSim   ? QVariant(QStringLiteral("S"))
                  : presenca == kNao ? QVariant(QStringLiteral("N"))
                                     : nuloTexto());
    q.field(QStringLiteral("Instituicao")).setValue(m_instituicao);
    q.field(QStringLiteral("DataFimValidade"))
        .setValue(proficiente ? QVariant(util::IncrementaAno(ui->SpinValidade->value(), prova))
                              : QVariant(QMetaType::fromType<QDate>()));
    q.field(QStringLiteral("UsuarioUltimaAtu")).setValue(usuario().CodPessoa.toLongLong());
    q.field(QStringLiteral("DataUltimaAtu"))
        .setValue(QDateTime(db::Clock::nowOn(Conexao()).date(), QTime(0, 0)));
    SalvaDataSetAtivo();
    ++m_gravados;
}

void TFormCadastroProficiencia::ProcedimentosAposSalvamento(bool /*eraInclusao*/)
{
    msg().information(m_gravados > 0 ? t("As modificações foram salvas com sucesso.")
                                     : t("Nenhum registro foi salvo. Não há avaliações de "
                                         "proficiência atribuídas."),
                      kTituloSistema);
    // Students now proficient leave the list.
    SetaQueryAlunoProf();
}

} // namespace alunos
