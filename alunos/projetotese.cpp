/*
 * Runs the committee part of a student's project window: it builds the controls, keeps committees,
 * examiners and instrument links in cached data sets beside the caller's project row, and writes
 * them inside the project's save. Abre loads one project by person, course link and project
 * number. Editing or cancelling the project does the same to both committee rows. On a save,
 * Consiste checks, asks its questions and keeps those confirmed; Grava then reads the
 * registrations again, refuses when the questions differ, and writes registrations and committee
 * around the steps the caller passes in.
 */
#include "alunos/projetotese.h"

#include "alunos/campos.h"
#include "alunos/comum.h"
#include "alunos/formacompanhaprojeto.h"
#include "alunos/formexaminador.h"
#include "alunos/formvinculoprojetoaluno.h"
#include "alunos/instrumentobanca.h"
#include "bolsas/bolsasaluno.h"
#include "components/diplomalegal/compdiplomalegal.h"
#include "components/diplomalegal/dadosdiplomalegal.h"
#include "frame/biblioteca.h"
#include "pessoas/formanotacoesalunopg.h"
#include "platform/db/clock.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/holdasread.h"
#include "platform/db/sql.h"
#include "platform/db/updatesql.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbwidgets.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/opener.h"
#include "platform/util/validationerror.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace alunos {

namespace {

// NULL in this column marks a line without a stored committee. The left joins of both committee
// queries still return a row for the project or the period, so isEmpty alone does not tell whether
// a committee exists; TemBanca, valoresBanca and the two committee saves look at this field.
const QString kNrSeqBanca = QStringLiteral("NrSeqBancaCursoPG");
const QString kHomologacao = QStringLiteral("DataHomologacao");
const QString kDefesa = QStringLiteral("DataDefesa");
const QString kRecomendacao = QStringLiteral("IndicadorRecomendacao");
const QString kVotoLouvor = QStringLiteral("IndicadorVotoLouvor");
const QString kNroBiblioteca = QStringLiteral("NroSistemaBiblioteca");
const QString kDiplomaLegal = QStringLiteral("DiplomaLegal");
const QString kNomeExaminador = QStringLiteral("NomeExaminador");
const QString kForaDeEdicao = QStringLiteral("Deve estar em modo de alteração!");

// The same codes stand as literals in the SQL of leRegistros, consisteTese and Grava, so a change
// here has to be made there too. leRegistros sends whatever is not 15 or 16 to the diploma, which
// holds because its query asks for 15, 16 and 17 alone.
constexpr int kRegistroDefesa = 15;
constexpr int kRegistroHomologacao = 16;
constexpr int kRegistroDiploma = 17;
// The process number the homologation registrations of the thesis carry.
const QString kProcessoHomologacao = QStringLiteral("61874");

// NULL becomes an invalid QDate, and the rest of the class takes an invalid date to mean "no
// date": the comparisons in perguntas, consisteTese and acertaRegistro test isValid first.
QDate dataDe(const QVariant& v)
{
    return v.isNull() ? QDate() : db::Dialect::toDate(v);
}

// The way back from dataDe: an invalid date is bound as a NULL of the date type and not as an
// empty value without a type.
QVariant data(const QDate& d)
{
    return d.isValid() ? QVariant(d) : nulo(QMetaType::fromType<QDate>());
}

// Used for the committee's defence date, which is bound with a time of day: 5 March becomes 5
// March 00:00. An invalid date becomes a NULL of the date and time type.
QVariant dataHora(const QDate& d)
{
    return d.isValid() ? QVariant(QDateTime(d, QTime(0, 0)))
                       : nulo(QMetaType::fromType<QDateTime>());
}

// Blanks alone count as no text: "   " is stored as NULL. Other text is kept exactly as typed,
// with its outer blanks, since the trimmed copy serves just for the test.
QVariant textoOuNulo(const QVariant& v)
{
    const QString s = v.toString();
    return s.trimmed().isEmpty() ? nulo(QMetaType::fromType<QString>()) : QVariant(s);
}

// The finished text is more than a message: Grava compares the list of these texts with the list
// confirmed in Consiste. Whatever is put into the wording therefore takes part in deciding whether
// the save is refused.
QString pergunta(const char* registro, const char* acao)
{
    return u8("%1 em Situação Acadêmica será %2!\nDeseja continuar?").arg(u8(registro), u8(acao));
}

} // namespace

// The data sets are opened here with placeholder keys so that their fields exist when the controls
// are bound; Abre later gives the real keys. The handlers assigned to the project's events take
// the place of any set on it before, and they use this object, so the project and this object have
// to live together while the project is in use.
TProjetoTese::TProjetoTese(const frame::Contexto& contexto, db::QueryDataSet& projeto,
                           ui::DataSource* fonteTese, QGridLayout* grade, QObject* parent)
    : QObject(parent), QueryBancaTese(contexto.db), QueryPeriodo(contexto.db),
      QueryExaminadorTese(contexto.db), QueryDiplomaTese(contexto.db),
      QueryExaminadorPeriodo(contexto.db), m_contexto(contexto), m_projeto(projeto),
      m_dipLegal(std::make_unique<diplomalegal::TCompDipLegal>(contexto.db))
{
    ConfiguraAtaComissao(*m_dipLegal, m_contexto);
    // Has to come before QueryPeriodo is opened further down: it opens the examiner lists and sets
    // the period's afterScroll handler, and that handler reads into the examiner list of the
    // selected period.
    montaListasBanca();
    // The greatest final committee of the project; the left join keeps one
    // line when it has none yet.
    QueryBancaTese.setSql(QStringLiteral(
        "select K.CodPessoa, K.NrSeqAlunoCursoPG, K.NrSeqAcompanhaAtividade, "
        "B.NrSeqBancaCursoPG, B.DataDefesa, B.LocalBanca, B.ParecerBanca, B.Conceito, "
        "B.IndicadorAprovado, B.IndicadorRecomendacao, B.IndicadorVotoLouvor "
        "from PROJETOALUNOPG K left join BANCACURSOPG B on B.CodPessoa = K.CodPessoa and "
        "B.NrSeqAlunoCursoPG = K.NrSeqAlunoCursoPG and "
        "B.NrSeqAcompanhaAtividade = K.NrSeqAcompanhaAtividade and B.TipoBanca = 'F' and "
        "B.NrSeqBancaCursoPG = (select max(F.NrSeqBancaCursoPG) from BANCACURSOPG F where "
        "F.CodPessoa = K.CodPessoa and F.NrSeqAlunoCursoPG = K.NrSeqAlunoCursoPG and "
        "F.NrSeqAcompanhaAtividade = K.NrSeqAcompanhaAtividade and F.TipoBanca = 'F') "
        "where K.CodPessoa = :P and K.NrSeqAlunoCursoPG = :N and "
        "K.NrSeqAcompanhaAtividade = :A"));
    // Edited in memory only: the project's save writes it.
    QueryBancaTese.setCachedUpdates(true);
    // Placeholder values that let the query open and give its fields. Abre replaces all three with
    // the keys from atividade and reads the row again.
    QueryBancaTese.setParam(QStringLiteral("P"), 0);
    QueryBancaTese.setParam(QStringLiteral("N"), 0);
    QueryBancaTese.setParam(QStringLiteral("A"), 0);
    db::FieldDef def;
    def.name = kDefesa;
    def.type = db::FieldType::Date;
    def.displayLabel = u8("Defesa Tese/Dissertação");
    def.displayFormat = QStringLiteral("dd/mm/yyyy");
    QueryBancaTese.addField(def);
    QueryBancaTese.open();
    // One line for each period in the project's history, the latest first. The condition TipoBanca
    // = 'P' sits in the join and not in the where clause: in the where clause it would drop the
    // periods that have no committee yet, and those are the ones on which a new committee is
    // started.
    QueryPeriodo.setSql(QStringLiteral(
        "select H.NrSeqHistoricoProjeto, H.PeriodoLetivoValidade, "
        "CAST(PL.AnoPeriodo AS VARCHAR(4)) || '/' || CAST(PL.OrdemPeriodo AS VARCHAR(4)) as "
        "PeriodoMatricula, B.NrSeqBancaCursoPG, B.DataDefesa, B.ParecerBanca "
        "from HISTORICOPROJETOALUNOPG H "
        "left join PERIODOLETIVO PL on PL.CodPeriodoLetivo = H.PeriodoLetivoValidade "
        "left join BANCACURSOPG B on B.CodPessoa = H.CodPessoa and "
        "B.NrSeqAlunoCursoPG = H.NrSeqAlunoCursoPG and "
        "B.NrSeqAcompanhaAtividade = H.NrSeqAcompanhaAtividade and "
        "B.NrSeqBancaCursoPG = H.NrSeqBancaCursoPG and B.TipoBanca = 'P' "
        "where H.CodPessoa = :P and H.NrSeqAlunoCursoPG = :N and "
        "H.NrSeqAcompanhaAtividade = :A order by H.PeriodoLetivoValidade desc, "
        "H.NrSeqHistoricoProjeto desc"));
    QueryPeriodo.setCachedUpdates(true);
    for (const char* nome : {"P", "N", "A"})
        QueryPeriodo.setParam(QString::fromLatin1(nome), 0);
    // The definition of DataDefesa made for the thesis committee serves again with another label;
    // name, type and display format carry over from above.
    def.displayLabel = u8("Data de Defesa");
    QueryPeriodo.addField(def);
    QueryPeriodo.open();
    // Hides the whole row first and then shows two columns by name, so that a column added to the
    // select stays out of the grid until it is listed below.
    for (int i = 0; i < QueryPeriodo.fieldCount(); ++i)
        QueryPeriodo.field(i).setVisible(false);
    for (const auto& [nome, titulo] : {std::pair{"PeriodoMatricula", "Período Matrícula"},
                                       std::pair{"DataDefesa", "Data de Defesa"}}) {
        const db::Field f = QueryPeriodo.field(QString::fromLatin1(nome));
        f.setVisible(true);
        f.setDisplayLabel(u8(titulo));
    }
    m_fonteBanca = new ui::DataSource(&QueryBancaTese, this);
    m_fonteBanca->setObjectName(QStringLiteral("DataSourceBancaTese"));
    // Typing in a box does not start an edit by itself. The committee row enters edit through the
    // project's afterEdit handler, which keeps both rows in the same state and makes sure the
    // homologation date was noted first.
    m_fonteBanca->setAutoEdit(false);
    // Needs m_fonteBanca, created just above, because the committee's boxes are bound to it. The
    // check boxes of the pairs are not bound to a source, which is why the signals connected next
    // have to call mostraPares for them.
    montaControles(fonteTese, grade);
    for (auto sinal : {&ui::DataSource::recordChanged, &ui::DataSource::stateChanged})
        connect(m_fonteBanca, sinal, this, [this] { mostraPares(); });
    connect(m_fonteBanca, &ui::DataSource::fieldChanged, this, [this] { mostraPares(); });
    // Editing the project edits its thesis committee; cancelling it, too.
    m_projeto.events().afterEdit = [this](db::DataSet&) {
        // Noted before the person can type. dados hands it on as homologacaoAntes, and perguntas
        // compares it with the date now in the row to know whether this editing changed the
        // homologation.
        m_homologacaoLida = dataDe(m_projeto.field(kHomologacao).value());
        for (db::DataSet* banca : {&QueryBancaTese, &QueryPeriodo})
            if (banca->isActive() && !banca->isEmpty() && !editando(*banca))
                banca->edit();
    };
    // Kept before the list moves on to another project.
    m_projeto.events().beforeDelete = [this](db::DataSet&) {
        // Emptied first, so that a project without a final committee does not keep the row of one
        // deleted earlier. ExcluiTese reads the empty value as "none was shown" and then checks
        // that none has appeared since.
        m_bancaAoExcluir.reset();
        if (TemBanca())
            m_bancaAoExcluir =
                QueryBancaTese.rowAsRead(QStringLiteral("BANCACURSOPG"), {kNrSeqBanca});
    };
    m_projeto.events().afterCancel = [this](db::DataSet&) {
        for (db::DataSet* banca : {&QueryBancaTese, &QueryPeriodo})
            if (editando(*banca))
                banca->cancel();
        // The examiners and links have pending changes of their own, which cancelling the
        // committee row does not undo; the instruments registered during this editing are dealt
        // with there as well.
        descartaLinhasBanca();
    };
}

TProjetoTese::~TProjetoTese()
{
    // The boxes may be gone with their page: nothing follows the lists now.
    m_pares.clear();
    // The source is a child of this object, so it is destroyed after the data set members. Without
    // the disconnect, a signal sent while those go would run mostraPares on members that may no
    // longer exist.
    disconnect(m_fonteBanca, nullptr, this, nullptr);
}

// Adds its rows below those the caller's grid already has. For each row the label is placed at
// linha and the field with linha++, in that order, so that both land on the same row. The grid
// must already belong to a widget, since its parentWidget becomes the parent of the controls
// created here and, later, of the examiner's dialog.
void TProjetoTese::montaControles(ui::DataSource* fonteTese, QGridLayout* grade)
{
    m_grade = grade;
    auto* pagina = grade->parentWidget();
    int linha = grade->rowCount();
    auto rotulo = [&](const char* texto, QWidget* campo) {
        auto* l = new QLabel(u8(texto), pagina);
        l->setBuddy(campo);
        grade->addWidget(l, linha, 0);
    };
    auto liga = [this](ui::BoundControl* c, ui::DataSource* fonte, const QString& campo) {
        c->setDataSource(fonte);
        c->setDataField(campo);
    };

    // A label inside a row, naming its field.
    auto junto = [pagina](QHBoxLayout* l, const char* texto, QWidget* campo) {
        auto* r = new QLabel(u8(texto), pagina);
        r->setBuddy(campo);
        l->addWidget(r);
        l->addWidget(campo, 1);
    };

    // The homologation date and the library number are columns of the project and follow the
    // source the caller passes. The boxes from the defence date down belong to the committee row
    // and follow m_fonteBanca.
    auto* homologacao = new ui::DBDateEdit(pagina);
    homologacao->setObjectName(QStringLiteral("EditHomologacao"));
    liga(homologacao, fonteTese, kHomologacao);
    auto* numero = new ui::DBEdit(pagina);
    numero->setObjectName(QStringLiteral("EditNroBiblioteca"));
    numero->setMaxLength(9);
    liga(numero, fonteTese, kNroBiblioteca);
    m_web = new QPushButton(QStringLiteral("WEB"), pagina);
    m_web->setObjectName(QStringLiteral("BotaoWeb"));
    connect(m_web, &QPushButton::clicked, this, [this] { ui::reportErrors([this] { Web(); }); });
    auto* linhaTese = new QHBoxLayout;
    linhaTese->addWidget(homologacao, 1);
    junto(linhaTese, "Número na Biblioteca:", numero);
    linhaTese->addWidget(m_web);
    rotulo("Homologação Tese/Dissertação", homologacao);
    grade->addLayout(linhaTese, linha++, 1);

    auto* defesa = new ui::DBDateEdit(pagina);
    defesa->setObjectName(QStringLiteral("EditDefesaTese"));
    liga(defesa, m_fonteBanca, kDefesa);
    auto* local = new ui::DBEdit(pagina);
    local->setObjectName(QStringLiteral("EditLocalBanca"));
    local->setMaxLength(255);
    liga(local, m_fonteBanca, QStringLiteral("LocalBanca"));
    auto* linhaDefesa = new QHBoxLayout;
    linhaDefesa->addWidget(defesa, 1);
    junto(linhaDefesa, "Local da Banca:", local);
    linhaDefesa->setStretch(3, 2);
    rotulo("Defesa Tese/Dissertação", defesa);
    grade->addLayout(linhaDefesa, linha++, 1);

    auto* parecer = new ui::DBMemo(pagina);
    parecer->setObjectName(QStringLiteral("MemoParecerTese"));
    parecer->setMaximumHeight(60);
    liga(parecer, m_fonteBanca, QStringLiteral("ParecerBanca"));
    textoLongo(parecer, "Parecer", &QueryBancaTese, "ParecerBanca");
    rotulo("Recomendação da Banca:", parecer);
    grade->addWidget(parecer, linha++, 1);

    auto* conceito = new ui::DBComboBox(pagina);
    conceito->setObjectName(QStringLiteral("ComboConceitoTese"));
    // The empty first entry lets a grade be taken back; gravaBanca turns it into NULL through
    // textoOuNulo.
    conceito->addItems({QString(), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                        QStringLiteral("D"), QStringLiteral("FF"), QStringLiteral("NI")});
    liga(conceito, m_fonteBanca, kConceito);
    auto* avaliacao = new QHBoxLayout;
    junto(avaliacao, "Conceito Geral:", conceito);
    const struct
    {
        const char* titulo;
        const char* nome;
        const QString& campo;
    } pares[] = {{"Aprovado", "Aprovado", kAprovado},
                 {"Recomendação", "Recomendacao", kRecomendacao},
                 {"Voto de Louvor", "VotoLouvor", kVotoLouvor}};
    // The answers on a line of their own under the grade, narrow enough for
    // a 1024-pixel screen.
    auto* respostas = new QHBoxLayout;
    // The group box goes into m_edicao, not its two check boxes: disabling a group in Qt disables
    // what is inside it.
    for (const auto& p : pares) {
        auto* grupo = par(pagina, p.titulo, p.nome, "Sim", "Não", &QueryBancaTese, p.campo);
        respostas->addWidget(grupo);
        m_edicao << grupo;
    }
    respostas->addStretch(1);
    auto* rotuloAvaliacao = new QLabel(u8("Avaliação da Banca:"), pagina);
    grade->addWidget(rotuloAvaliacao, linha, 0);
    grade->addLayout(avaliacao, linha++, 1);
    grade->addLayout(respostas, linha++, 1);

    // The examiners, then the instrument links below them: side by side they
    // would push the links out of sight on a 1024-pixel screen.
    auto* listas = new QVBoxLayout;
    QWidget* examinadoresTese = examinadores(
        pagina, "Tese", QueryExaminadorTese, QueryBancaTese,
        "Para atualizar avaliação dê dois cliques sobre o examinador desejado!", m_edicao);
    listas->addWidget(examinadoresTese);
    // The instrument links: the pick also shows a saved one outside edit.
    auto* diplomas = new QVBoxLayout;
    auto* gradeDiploma = listaSomenteLeitura(pagina, "DBGridDiplomaTese", QueryDiplomaTese);
    auto* rotuloDiploma = new QLabel(u8("Diploma Legal:"), pagina);
    rotuloDiploma->setBuddy(gradeDiploma);
    // Not added to m_edicao, unlike the two buttons below, so it does not follow the editing
    // controls. escolheDiploma itself puts the dialog in consultation mode while the project is
    // not being edited.
    auto* escolhe = botao(pagina, "BotaoDiplomaTese", "...", [this] { escolheDiploma(); });
    auto* topoDiploma = new QHBoxLayout;
    topoDiploma->addWidget(rotuloDiploma, 1);
    topoDiploma->addWidget(escolhe);
    diplomas->addLayout(topoDiploma);
    diplomas->addWidget(gradeDiploma);
    auto* botoesDiploma = new QHBoxLayout;
    for (QPushButton* b : {botao(pagina, "BotaoIncluiDiplomaTese", "Incluir Diploma Legal",
                                 [this] { incluiDiploma(); }),
                           botao(pagina, "BotaoExcluiDiplomaTese", "Excluir Diploma Legal",
                                 [this] { excluiDiploma(); })}) {
        botoesDiploma->addWidget(b);
        m_edicao << b;
    }
    diplomas->addLayout(botoesDiploma);
    listas->addLayout(diplomas);
    auto* rotuloExaminadores = new QLabel(u8("Examinadores:"), pagina);
    rotuloExaminadores->setBuddy(examinadoresTese);
    grade->addWidget(rotuloExaminadores, linha, 0, Qt::AlignTop);
    grade->addLayout(listas, linha++, 1);
    m_edicao << homologacao << numero << defesa << local << parecer << conceito;
    mostraPares();
}

// Holds what montaControles created. The controls made by MontaProjeto are collected apart, in
// m_edicaoProjeto, so that the two sub-tabs can be enabled separately.
QList<QWidget*> TProjetoTese::ControlesEdicao() const
{
    return m_edicao;
}

// One box of a pair checked while its partner is checked only unchecks
// itself; otherwise, while the row is edited, the first box stores S, the
// second N and unchecking NULL.
void TProjetoTese::ligaPar(QCheckBox* sim, QCheckBox* nao, db::DataSet* alvo, const QString& campo)
{
    // Remembered with its data set and column so that mostraPares can redraw the pair from the
    // row. The boxes keep no state of their own: the column decides what is checked.
    m_pares.push_back({sim, nao, alvo, campo});
    for (QCheckBox* caixa : {sim, nao}) {
        QCheckBox* parceiro = caixa == sim ? nao : sim;
        const QString valor = caixa == sim ? QStringLiteral("S") : QStringLiteral("N");
        // Connected to clicked and not to toggled: setChecked sends toggled but not clicked, so
        // the updates made by mostraPares do not come back here as if the person had chosen
        // something.
        connect(caixa, &QCheckBox::clicked, this,
                [this, caixa, parceiro, valor, alvo, campo](bool marcado) {
                    // To go from Sim to Não takes two clicks. With S stored, a click on Não finds
                    // Sim checked, unchecks Não again and leaves S in place. Unchecking Sim stores
                    // NULL, and after that a click on Não stores N.
                    if (marcado && parceiro->isChecked()) {
                        caixa->setChecked(false);
                        return;
                    }
                    // Qt has already changed the box when this runs. Outside an edit nothing may
                    // be stored, so the pair is drawn again from the row and the click leaves no
                    // trace.
                    if (!editando(*alvo)) {
                        mostraPares();
                        return;
                    }
                    ui::reportErrors([&] {
                        if (marcado)
                            alvo->field(campo).setValue(valor);
                        else
                            alvo->field(campo).clear();
                    });
                });
    }
}

// A missing row, NULL or any value other than S and N leaves both boxes unchecked. The pairs of
// both sub-tabs are redrawn together, so a change in any of the connected sources refreshes them
// all.
void TProjetoTese::mostraPares()
{
    for (const Par& p : m_pares) {
        const bool linha = p.alvo->isActive() && !p.alvo->isEmpty();
        const QString v = linha ? p.alvo->field(p.campo).asString() : QString();
        p.sim->setChecked(v == QLatin1String("S"));
        p.nao->setChecked(v == QLatin1String("N"));
    }
}

void TProjetoTese::MontaProjeto(QBoxLayout* campos, ui::DataSource* fonteProjeto)
{
    QWidget* pagina = campos->parentWidget();
    // When the layout reports no widget, the page is looked for one step further, as the parent of
    // the layout's parent. The cast gives null if that object is not a widget, so the layout
    // should be in place on its page before this call.
    if (!pagina && campos->parent())
        pagina = qobject_cast<QWidget*>(campos->parent()->parent());
    auto* secretaria = new QGroupBox(QStringLiteral("Secretaria"), pagina);
    secretaria->setObjectName(QStringLiteral("GroupSecretaria"));
    secretaria->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* datas = new QGridLayout(secretaria);
    const struct
    {
        const char* nome;
        const char* rotulo;
        const char* campo;
    } entregas[] = {
        {"EditEntregaSecretaria", "Entrega na secretaria", "DataEntregaSecretaria"},
        {"EditEntregaOrientador", "Entrega ao Orientador", "DataEntregaOrientador"},
        {"EditDevolucaoOrientador", "Devolução do Orientador", "DataDevolucaoOrientador"}};
    int linha = 0;
    for (const auto& e : entregas) {
        auto* d = new ui::DBDateEdit(secretaria);
        d->setObjectName(QString::fromLatin1(e.nome));
        d->setDataSource(fonteProjeto);
        d->setDataField(QString::fromLatin1(e.campo));
        auto* l = new QLabel(u8(e.rotulo), secretaria);
        l->setBuddy(d);
        datas->addWidget(l, linha, 0);
        datas->addWidget(d, linha++, 1);
        m_edicaoProjeto << d;
    }
    // Under the project's fields, the deliveries beside the two pairs, and
    // the committee below them: a column of their own beside the fields
    // would need scrolling sideways on a 1024-pixel screen.
    auto* situacoes = new QHBoxLayout;
    situacoes->addWidget(secretaria);
    auto* indicadores = new QVBoxLayout;
    const struct
    {
        const char* titulo;
        const char* nome;
        const char* sim;
        const char* nao;
        const char* campo;
    } pares[] = {{"Dispensa de Defesa", "DispensaDefesa", "Sim", "Não", "IndicadorDispensaDefesa"},
                 {"Situação do Projeto", "SituacaoProjeto", "Aprovado", "Não Aprovado",
                  "IndicadorAprovado"}};
    // These two pairs are stored in the project row, hence &m_projeto. The project's
    // IndicadorAprovado is a different column from the one of the same name that QueryBancaTese
    // reads from the committee.
    for (const auto& p : pares) {
        auto* grupo =
            par(pagina, p.titulo, p.nome, p.sim, p.nao, &m_projeto, QString::fromLatin1(p.campo));
        indicadores->addWidget(grupo);
        m_edicaoProjeto << grupo;
    }
    situacoes->addLayout(indicadores);
    campos->addLayout(situacoes);

    auto* banca = new QGroupBox(
        u8("Banca do Projeto (Indique o período de matrícula tese/dissertação para banca)"),
        pagina);
    banca->setObjectName(QStringLiteral("GroupBancaProjeto"));
    auto* grade = new QGridLayout(banca);
    // The period grid, the defence date and the opinion share this source, so the boxes show the
    // line selected in the grid. The examiners are a query of their own and follow the selection
    // through the afterScroll handler set in montaListasBanca.
    auto* fontePeriodo = new ui::DataSource(&QueryPeriodo, this);
    fontePeriodo->setObjectName(QStringLiteral("DataSourcePeriodo"));
    fontePeriodo->setAutoEdit(false);
    auto* periodos = new ui::DBGrid(banca);
    periodos->setObjectName(QStringLiteral("DBGridPeriodo"));
    periodos->setDataSource(fontePeriodo);
    periodos->setMinimumRows(3);
    grade->addWidget(periodos, 0, 0, 3, 1);
    auto* defesa = new ui::DBDateEdit(banca);
    defesa->setObjectName(QStringLiteral("EditDefesaProjeto"));
    defesa->setDataSource(fontePeriodo);
    defesa->setDataField(kDefesa);
    auto* rotuloDefesa = new QLabel(u8("Data de Defesa:"), banca);
    rotuloDefesa->setBuddy(defesa);
    grade->addWidget(rotuloDefesa, 0, 1);
    grade->addWidget(defesa, 0, 2);
    auto* parecer = new QGroupBox(QStringLiteral("Parecer"), banca);
    parecer->setObjectName(QStringLiteral("GroupParecerProjeto"));
    auto* memo = new ui::DBMemo(parecer);
    memo->setObjectName(QStringLiteral("MemoParecerProjeto"));
    memo->setDataSource(fontePeriodo);
    memo->setDataField(QStringLiteral("ParecerBanca"));
    (new QVBoxLayout(parecer))->addWidget(memo);
    textoLongo(memo, "Parecer", &QueryPeriodo, "ParecerBanca");
    grade->addWidget(parecer, 1, 1, 2, 2);
    auto* rotuloExaminadores = new QLabel(u8("Examinadores:"), banca);
    grade->addWidget(rotuloExaminadores, 3, 0, 1, 3);
    grade->addWidget(examinadores(banca, "Periodo", QueryExaminadorPeriodo, QueryPeriodo,
                                  "Para atualizar avaliação dê dois cliques sobre o examinador!",
                                  m_edicaoProjeto),
                     4, 0, 1, 3);
    campos->addWidget(banca, 1);
    m_edicaoProjeto << defesa << parecer;
    // The period grid is kept out of m_edicaoProjeto because it chooses the period whose committee
    // the boxes show and is not itself a field to fill in.
    m_navegandoProjeto << periodos;
    // The two pairs above live in the project row, and the signals of m_fonteBanca say nothing
    // about changes there. The project's source therefore has to call mostraPares too.
    connect(fonteProjeto, &ui::DataSource::recordChanged, this, [this] { mostraPares(); });
    connect(fonteProjeto, &ui::DataSource::stateChanged, this, [this] { mostraPares(); });
    connect(fonteProjeto, &ui::DataSource::fieldChanged, this, [this] { mostraPares(); });
    mostraPares();
}

// The object names are built from nome: "Aprovado" gives GroupAprovado, CheckAprovadoSim and
// CheckAprovadoNao. The endings Sim and Nao stay the same when the visible texts differ, as in the
// project's "Aprovado" and "Não Aprovado".
QGroupBox* TProjetoTese::par(QWidget* pagina, const char* titulo, const char* nome, const char* sim,
                             const char* nao, db::DataSet* alvo, const QString& campo)
{
    auto* grupo = new QGroupBox(u8(titulo), pagina);
    grupo->setObjectName(QStringLiteral("Group") + QLatin1String(nome));
    auto* caixaSim = new QCheckBox(u8(sim), grupo);
    caixaSim->setObjectName(QStringLiteral("Check%1Sim").arg(QLatin1String(nome)));
    auto* caixaNao = new QCheckBox(u8(nao), grupo);
    caixaNao->setObjectName(QStringLiteral("Check%1Nao").arg(QLatin1String(nome)));
    auto* l = new QHBoxLayout(grupo);
    l->addWidget(caixaSim);
    l->addWidget(caixaNao);
    // Never squeezed below its boxes.
    grupo->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    ligaPar(caixaSim, caixaNao, alvo, campo);
    return grupo;
}

// The order matters. The keys are stored first because atividade builds the parameters from them;
// the lists' pending changes are dropped next; the committees are then read; and the lists come
// last, since they need the committee numbers just read.
void TProjetoTese::Abre(qlonglong codPessoa, qlonglong nrSeqAlunoCurso, qlonglong nrSeqProjeto)
{
    m_codPessoa = codPessoa;
    m_nrSeqAlunoCurso = nrSeqAlunoCurso;
    m_nrSeqProjeto = nrSeqProjeto;
    // Reached outside an editing: what was pending was saved, and the
    // rows are read again below.
    for (db::QueryDataSet* q : {&QueryExaminadorTese, &QueryExaminadorPeriodo, &QueryDiplomaTese}) {
        if (editando(*q))
            q->cancel();
        if (q->updatesPending())
            q->cancelUpdates();
    }
    // Forgotten, not deleted: after a save the instruments registered belong to stored links.
    // gravaBanca leaves both sets as they are, so that a save that failed can be tried again with
    // them.
    m_escritos.clear();
    m_removidos.clear();
    // The committees as stored, whatever was typed in them.
    const db::Params chave = atividade();
    for (db::QueryDataSet* q : {&QueryBancaTese, &QueryPeriodo}) {
        if (editando(*q))
            q->cancel();
        if (q->updatesPending())
            q->cancelUpdates();
        for (auto it = chave.cbegin(); it != chave.cend(); ++it)
            q->setParam(it.key(), it.value());
        releParametros(*q);
    }
    // The first line is the latest period by the order of the query, and opening a project starts
    // there. Nothing is moved when the selection is already on it.
    if (QueryPeriodo.recNo() > 1)
        QueryPeriodo.first();
    // An empty QVariant stands for "no committee", which abreListaBanca turns into an empty list.
    // The same holds for the two calls that follow.
    abreListaBanca(QueryExaminadorTese,
                   TemBanca() ? QueryBancaTese.field(kNrSeqBanca).value() : QVariant());
    abreListaBanca(QueryDiplomaTese,
                   TemBanca() ? QueryBancaTese.field(kNrSeqBanca).value() : QVariant());
    abreListaBanca(QueryExaminadorPeriodo,
                   QueryPeriodo.isEmpty() ? QVariant() : QueryPeriodo.field(kNrSeqBanca).value());
    mostraPares();
}

// Tells whether a final committee is stored for the project. A line whose committee number is NULL
// comes from the left join alone: the boxes can be filled in, but there is no committee row to
// update or delete yet.
bool TProjetoTese::TemBanca()
{
    return QueryBancaTese.isActive() && !QueryBancaTese.isEmpty() &&
           !QueryBancaTese.field(kNrSeqBanca).isNull();
}

// The SQL of this class names the person :P and the course link :N throughout, and atividade adds
// the project as :A. Callers put their own letters on top of the map, so a new letter must not
// repeat one already in it: insert would replace the key value.
db::Params TProjetoTese::vinculo() const
{
    return {{QStringLiteral("P"), m_codPessoa}, {QStringLiteral("N"), m_nrSeqAlunoCurso}};
}

db::Params TProjetoTese::atividade() const
{
    db::Params p = vinculo();
    p.insert(QStringLiteral("A"), m_nrSeqProjeto);
    return p;
}

// Collects what the checks and the questions depend on, from the rows as they stand on the screen.
// Consiste and Grava both call it, so that both work out the questions in the same way.
TProjetoTese::Dados TProjetoTese::dados()
{
    Dados d;
    d.homologacao = dataDe(m_projeto.field(kHomologacao).value());
    // As read when the editing began: the change this editing made.
    d.homologacaoAntes = m_homologacaoLida;
    // Without a committee line the defence stays an invalid date and the grade and approval stay
    // empty, which perguntas treats as no defence.
    if (QueryBancaTese.isActive() && !QueryBancaTese.isEmpty()) {
        d.defesa = dataDe(QueryBancaTese.field(kDefesa).value());
        d.conceito = QueryBancaTese.field(kConceito).asString();
        d.aprovado = QueryBancaTese.field(kAprovado).asString();
    }
    return d;
}

// Consiste calls this before the transaction and Grava twice inside it. The order by number makes
// the lowest one of each kind the one kept: with two defence registrations numbered 3 and 7,
// r.defesa gets number 3, and acertaRegistro then leaves number 7 alone.
TProjetoTese::Registros TProjetoTese::leRegistros() const
{
    // Inside the save they are held (PostgreSQL) until it ends.
    const db::RowSet rs = db::select(
        m_contexto.db,
        QStringLiteral("select NrSeqRegistroAlunoPG, CodRegistroAluno, DataInicio from "
                       "REGISTROALUNOPG where CodPessoa = :P and NrSeqAlunoCursoPG = :N and "
                       "CodRegistroAluno in (15, 16, 17) order by NrSeqRegistroAlunoPG") +
            db::Dialect::of(m_contexto.db).forUpdate(),
        vinculo());
    Registros r;
    for (int i = 0; i < rs.size(); ++i) {
        Registro* alvo = nullptr;
        switch (rs.integer(i, QStringLiteral("CodRegistroAluno"))) {
        case kRegistroDefesa:
            alvo = &r.defesa;
            break;
        case kRegistroHomologacao:
            alvo = &r.homologacao;
            break;
        default:
            alvo = &r.diploma;
        }
        // The first of each kind is the one kept in step.
        if (alvo->existe)
            continue;
        alvo->existe = true;
        alvo->nr = rs.integer(i, QStringLiteral("NrSeqRegistroAlunoPG"));
        alvo->data = rs.date(i, QStringLiteral("DataInicio"));
    }
    return r;
}

// The questions a save asks, in the order of its steps, as the
// registrations read would lead it.
QStringList TProjetoTese::perguntas(Registros r, const Dados& d, bool tese)
{
    QStringList q;
    // Plays the save's steps on r, which is a copy, so nothing is written. With a registration
    // dated 10 March and 12 March typed, the "alterada" question is added and the copy moves to 12
    // March. A date without a registration just makes the copy exist, without a question of this
    // kind.
    auto acerta = [&q](Registro& reg, const QDate& data, const char* nome) {
        if (!data.isValid() && reg.existe) {
            q << pergunta(nome, "excluída");
            reg = {};
        } else if (data.isValid() && !reg.existe) {
            reg = {true, 0, data};
        } else if (data.isValid() && reg.data != data) {
            q << pergunta(nome, "alterada");
            reg.data = data;
        }
    };
    if (tese) {
        acerta(r.homologacao, d.homologacao, "Data de Homologação");
        acerta(r.defesa, d.defesa, "Data de Defesa");
        // Has to stay the same test as the one in Grava that deletes the three registrations. The
        // copy already counts what this save would insert: a defence date typed with no defence
        // registration stored still puts "Data de Defesa" in the list. With all three the list
        // reads "Data de Defesa, Data de Homologação e Diplomado".
        if (reprovado(d.conceito) && d.aprovado != QLatin1String("S") && d.defesa.isValid()) {
            QString lista;
            if (r.defesa.existe)
                lista = u8("Data de Defesa");
            if (r.homologacao.existe)
                lista += (lista.isEmpty() ? QString() : QStringLiteral(", ")) +
                         u8("Data de Homologação");
            if (r.diploma.existe)
                lista += (lista.isEmpty() ? QString() : QStringLiteral(" e ")) +
                         QStringLiteral("Diplomado");
            if (!lista.isEmpty())
                q << u8("Aluno já possui registro, em Situação Acadêmica, de %1.\nEste(s) "
                        "registro(s) será(ão) excluído(s) pois o aluno tem conceito D ou não "
                        "foi aprovado!\nDeseja continuar?")
                         .arg(lista);
            // Emptied so that the homologation question below is not asked about a registration
            // this same save is going to delete.
            r.defesa = r.homologacao = r.diploma = {};
        }
    }
    // Asked for both sub-tabs. In a thesis save, a first homologation date reaches this question
    // because the copy was made to exist above. A changed date on an existing registration gets
    // both the "alterada" question and this one. A date taken away gets just "excluída", because
    // the copy is empty by now.
    if (r.homologacao.existe && d.homologacao != d.homologacaoAntes)
        q << u8("Data de Homologação em Situação Acadêmica será incluída/alterada!\nDeseja "
                "continuar?");
    return q;
}

// Refuses with a message and returns false, before anything is asked or written. It reads the
// committee's recommendation and praise directly from QueryBancaTese, since Dados does not carry
// them.
bool TProjetoTese::consisteTese(const Dados& d)
{
    auto recusa = [](const char* texto) {
        msg().information(u8(texto), kTituloSistema);
        return false;
    };
    const bool sim = d.aprovado == QLatin1String("S");
    if (reprovado(d.conceito) && sim)
        return recusa("Avaliação da Banca não é válida!");
    // A recommendation or a vote of praise contradicts a failing grade and also an explicit N. An
    // approval left blank with a passing grade is accepted along with them.
    const bool louvado = QueryBancaTese.field(kRecomendacao).asString() == QLatin1String("S") ||
                         QueryBancaTese.field(kVotoLouvor).asString() == QLatin1String("S");
    if ((reprovado(d.conceito) || d.aprovado == QLatin1String("N")) && louvado)
        return recusa("Avaliação da Banca não é válida!");
    const char* semDefesa = "Data de Defesa deve existir e ser menor que Data de Homologação!";
    // A homologation with no defence date on the committee is still accepted when the course link
    // has a defence registration dated before it. That is why this case asks the database and does
    // not refuse at once.
    if (d.homologacao.isValid() && !d.defesa.isValid()) {
        db::Params p = vinculo();
        p.insert(QStringLiteral("H"), d.homologacao);
        const bool defendida =
            !db::select(m_contexto.db,
                        QStringLiteral("select DataInicio from REGISTROALUNOPG where CodPessoa = "
                                       ":P and NrSeqAlunoCursoPG = :N and CodRegistroAluno = 15 "
                                       "and DataInicio < :H"),
                        p)
                 .isEmpty();
        return defendida || recusa(semDefesa);
    }
    if (d.homologacao.isValid() && d.homologacao < d.defesa)
        return recusa(semDefesa);
    return true;
}

bool TProjetoTese::Consiste(bool tese)
{
    // Answers from an earlier attempt must not count for this one. The list fills up again below
    // with the questions confirmed this time, in the order they were asked.
    m_confirmadas.clear();
    // The required fields belong to the project sub-tab and are checked while the project is
    // inserted or edited. Blanks count as missing, and the first missing field ends the check, so
    // that one message is shown at a time.
    if (!tese && editando(m_projeto)) {
        auto falta = [this](const char* campo) {
            const db::Field f = m_projeto.field(QString::fromLatin1(campo));
            return f.isNull() || f.asString().trimmed().isEmpty();
        };
        const struct
        {
            const char* campo;
            const char* mensagem;
        } exigidos[] = {
            {"Titulo", "Campo 'Título' deve ser preenchido! Verifique."},
            {"DataInicio", "Campo 'Início' deve ser preenchido! Verifique."},
            {"CodEtapaProjetoAlunoPG", "Campo 'Etapa do Projeto' deve ser preenchido! Verifique."}};
        for (const auto& e : exigidos)
            if (falta(e.campo)) {
                msg().information(u8(e.mensagem), kTituloSistema);
                return false;
            }
        // The dispensation is stored in the project while the defence date is that of the period
        // selected in QueryPeriodo, so the two can contradict each other and are compared here
        // before the save.
        if (m_projeto.field(QStringLiteral("IndicadorDispensaDefesa")).asString() ==
                QLatin1String("S") &&
            QueryPeriodo.isActive() && !QueryPeriodo.isEmpty() &&
            !QueryPeriodo.field(kDefesa).isNull()) {
            msg().information(u8("Se Dispensado de Defesa, não pode haver Data de Defesa!"),
                              kTituloSistema);
            return false;
        }
    }
    // A project being inserted has passed the checks above and is asked nothing, so m_confirmadas
    // stays empty for it. The questions concern an existing project whose dates may touch
    // registrations.
    if (m_projeto.state() != db::DataSetState::Edit)
        return true;
    const Dados d = dados();
    if (tese && !consisteTese(d))
        return false;
    // Asked now, before the transaction; any No leaves everything as it was.
    for (const QString& q : perguntas(leRegistros(), d, tese)) {
        // A No leaves the earlier answers in m_confirmadas, which does no harm: the caller gets
        // false, and the next call starts by clearing the list.
        if (!msg().question(q, kTituloSistema))
            return false;
        m_confirmadas << q;
    }
    // Every save of the project runs its steps, also when only its
    // committee was changed: the project counts as changed.
    const db::Field etapa = m_projeto.field(QStringLiteral("CodEtapaProjetoAlunoPG"));
    etapa.setValue(etapa.value());
    return true;
}

// Numbers the registration with the course link's greatest number plus one: after 1 to 4 comes 5,
// and coalesce gives 1 for a link that has none. The select runs while the map holds just :P and
// :N; the other values are added after it. The user is written here as CodPessoa, while the
// committee rows carry Identificacao.
void TProjetoTese::insereRegistro(int codigo, const QDate& dia)
{
    const QSqlDatabase& base = m_contexto.db;
    db::Params p = vinculo();
    const qlonglong nr =
        db::selectValue(base,
                        QStringLiteral("select coalesce(max(NrSeqRegistroAlunoPG), 0) + 1 from "
                                       "REGISTROALUNOPG where CodPessoa = :P and "
                                       "NrSeqAlunoCursoPG = :N"),
                        p)
            .toLongLong();
    p.insert(QStringLiteral("R"), nr);
    p.insert(QStringLiteral("D"), data(dia));
    p.insert(QStringLiteral("C"), codigo);
    p.insert(QStringLiteral("X"), kProcessoHomologacao);
    p.insert(QStringLiteral("H"), db::Clock::nowOn(base));
    p.insert(QStringLiteral("U"),
             m_contexto.usuario ? m_contexto.usuario->CodPessoa.toLongLong() : 0);
    db::exec(base,
             QStringLiteral("insert into REGISTROALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                            "NrSeqRegistroAlunoPG, DataInicio, CodRegistroAluno, NrProcesso, "
                            "DataUltimaAtu, UsuarioUltimaAtu) values (:P, :N, :R, :D, :C, :X, "
                            ":H, :U)"),
             p);
}

// Deletes by the registration's own number, so r has to come from leRegistros. One that
// acertaRegistro has just inserted carries number 0 and would match no numbered row.
void TProjetoTese::excluiRegistro(const Registro& r)
{
    db::Params p = vinculo();
    p.insert(QStringLiteral("R"), r.nr);
    // Written without the check: a rule's effect inside the save: a title
    // registration follows the thesis' date; it was read and held inside this
    // save (leRegistros) and the questions it leads to compared with those the
    // person answered.
    db::exec(m_contexto.db,
             QStringLiteral("delete from REGISTROALUNOPG where CodPessoa = :P and "
                            "NrSeqAlunoCursoPG = :N and NrSeqRegistroAlunoPG = :R"),
             p);
}

// Steps 1 and 2 of the thesis save: the registration follows the date.
void TProjetoTese::acertaRegistro(Registro& r, int codigo, const QDate& dia)
{
    if (!dia.isValid() && r.existe) {
        excluiRegistro(r);
        r = {};
    } else if (dia.isValid() && !r.existe) {
        insereRegistro(codigo, dia);
        // The number stays 0 because the new row is not read back. The later steps of Grava go by
        // registration code or read the registrations again, so they do not depend on it.
        r = {true, 0, dia};
    } else if (dia.isValid() && r.data != dia) {
        // Reached when both the date and the registration exist but differ. When they are equal,
        // or when both are missing, none of the three branches applies and nothing is written.
        db::Params p = vinculo();
        p.insert(QStringLiteral("R"), r.nr);
        p.insert(QStringLiteral("D"), data(dia));
        // Written without the check: a rule's effect inside the save: as in
        // excluiRegistro, only the registration's date is set.
        db::exec(m_contexto.db,
                 QStringLiteral("update REGISTROALUNOPG set DataInicio = :D where CodPessoa = :P "
                                "and NrSeqAlunoCursoPG = :N and NrSeqRegistroAlunoPG = :R"),
                 p);
        r.data = dia;
    }
}

// Opens no transaction of its own: it counts on running inside the caller's, so that an exception
// at any step undoes the earlier ones. comum and projeto are the caller's steps, run at fixed
// points between the registrations and the committee.
void TProjetoTese::Grava(bool tese, const std::function<void()>& comum,
                         const std::function<void()>& projeto)
{
    const QSqlDatabase& base = m_contexto.db;
    // Taken before any step writes, so that the comparison with the confirmed questions and the
    // steps after it work on the same values.
    const Dados d = dados();
    Registros r = leRegistros();
    // Another desk may have changed the registrations since the questions.
    if (perguntas(r, d, tese) != m_confirmadas)
        throw util::ValidationError(u8("Os registros acadêmicos do aluno foram alterados por "
                                       "outro usuário. Salve novamente."),
                                    util::ValidationError::Severity::Warning);
    if (tese) {
        // Worked out before acertaRegistro, which marks the registration as existing. Tested after
        // it, the condition would be false each time and the student's bolsas would not be ended.
        // A homologation whose date is merely changed does not end them again.
        const bool novaHomologacao = d.homologacao.isValid() && !r.homologacao.existe;
        acertaRegistro(r.homologacao, kRegistroHomologacao, d.homologacao);
        if (novaHomologacao)
            bolsas::EncerraBolsasDoAluno(base, m_codPessoa, m_nrSeqAlunoCurso, d.homologacao);
        // As with the homologation, this has to be known before acertaRegistro changes r.defesa.
        const bool novaDefesa = d.defesa.isValid() && !r.defesa.existe;
        acertaRegistro(r.defesa, kRegistroDefesa, d.defesa);
        // Never at an empty date: without a homologation they stay open.
        if (novaDefesa && d.homologacao.isValid())
            bolsas::EncerraBolsasDoAluno(base, m_codPessoa, m_nrSeqAlunoCurso, d.homologacao);
        if (reprovado(d.conceito) && d.aprovado != QLatin1String("S") && d.defesa.isValid()) {
            // By code: a registration inserted just above counts too.
            for (int codigo : {kRegistroDiploma, kRegistroHomologacao, kRegistroDefesa}) {
                db::Params p = vinculo();
                p.insert(QStringLiteral("C"), codigo);
                // Written without the check: a rule's effect inside the save:
                // a failed thesis takes the link's title registrations, held
                // inside this save and confirmed by the person.
                db::exec(base,
                         QStringLiteral("delete from REGISTROALUNOPG where CodPessoa = :P and "
                                        "NrSeqAlunoCursoPG = :N and CodRegistroAluno = :C"),
                         p);
            }
            r.diploma = r.homologacao = r.defesa = {};
        }
    }
    comum();
    // Both sub-tabs: registration 16 follows the project's homologation.
    if (leRegistros().homologacao.existe) {
        // The registrations were read again for this test, because the steps above and comum may
        // have added or removed one. On the project sub-tab this is the step of Grava that brings
        // the registration into line with the date. Both statements go by code 16, so they reach
        // every homologation registration of the link and not just the first.
        db::Params p = vinculo();
        if (d.homologacao.isValid()) {
            p.insert(QStringLiteral("D"), data(d.homologacao));
            // Written without the check: a rule's effect inside the save: the
            // homologation registration, held inside this save, follows the
            // project's homologation date; only its date is set.
            db::exec(base,
                     QStringLiteral("update REGISTROALUNOPG set DataInicio = :D where CodPessoa "
                                    "= :P and NrSeqAlunoCursoPG = :N and CodRegistroAluno = 16"),
                     p);
        } else {
            // Written without the check: a rule's effect inside the save: as
            // above, gone with the project's homologation date.
            db::exec(base,
                     QStringLiteral("delete from REGISTROALUNOPG where CodPessoa = :P and "
                                    "NrSeqAlunoCursoPG = :N and CodRegistroAluno = 16"),
                     p);
        }
    }
    projeto();
    // Each sub-tab writes its own committee: the thesis one has type 'F' and carries instrument
    // links, the project one has type 'P' and is tied to the selected period.
    if (tese)
        gravaBanca();
    else
        gravaBancaProjeto();
}

// The values both kinds of committee write: the activity, the committee's
// number (the activity's next one for a new committee), its defence date
// and opinion, and the last change. False without a committee line.
bool TProjetoTese::valoresBanca(db::DataSet& b, db::Params& p)
{
    // The left joins can still give a line whose committee number is NULL; that line passes this
    // test and becomes a new committee. False means there is no line at all, and the callers then
    // write nothing.
    if (!b.isActive() || b.isEmpty())
        return false;
    const QSqlDatabase& base = m_contexto.db;
    p = atividade();
    // Final and project committees of one activity share a single numbering, since the select does
    // not look at TipoBanca: with a final committee 1 and a project committee 2, the next of
    // either type is 3. The select must run before the other letters enter p.
    const QVariant numero =
        b.field(kNrSeqBanca).isNull()
            ? db::selectValue(base,
                              QStringLiteral("select coalesce(max(NrSeqBancaCursoPG), 0) + 1 "
                                             "from BANCACURSOPG where CodPessoa = :P and "
                                             "NrSeqAlunoCursoPG = :N and "
                                             "NrSeqAcompanhaAtividade = :A"),
                              p)
            : b.field(kNrSeqBanca).value();
    p.insert(QStringLiteral("B"), numero.toLongLong());
    p.insert(QStringLiteral("D"), dataHora(dataDe(b.field(kDefesa).value())));
    p.insert(QStringLiteral("R"), textoOuNulo(b.field(QStringLiteral("ParecerBanca")).value()));
    p.insert(QStringLiteral("H"), db::Clock::nowOn(base));
    // The committee's last change is marked with the login identification.
    p.insert(QStringLiteral("U"),
             m_contexto.usuario ? m_contexto.usuario->Identificacao.toLongLong() : 0);
    return true;
}

// The update of a committee row as read (b's current row): its defence date
// and opinion, the other values given, and the last change always.
db::RowWrite TProjetoTese::escritaBanca(db::DataSet& b, const db::Params& p,
                                        const QList<db::ColumnValue>& outros) const
{
    QList<db::ColumnValue> valores{{kDefesa, p.value(QStringLiteral("D"))},
                                   {QStringLiteral("ParecerBanca"), p.value(QStringLiteral("R"))}};
    valores += outros;
    // Each is set only when the person changed its box: a defence's time of
    // day and a text of blanks stay as stored while left as shown.
    for (db::ColumnValue& v : valores)
        v.shown = b.field(v.column).shown();
    valores.append({QStringLiteral("DataUltimaAtualizacao"), p.value(QStringLiteral("H")), true});
    valores.append(
        {QStringLiteral("UsuarioUltimaAtualizacao"), p.value(QStringLiteral("U")), true});
    // Names just the committee number as the key here. The activity and the committee type come
    // from the condition that gravaBanca and gravaBancaProjeto pass to writeOrHold along with this
    // write.
    return b.writeAsRead(QStringLiteral("BANCACURSOPG"), {kNrSeqBanca}, valores);
}

// The selected period's project committee: created, with the activity's
// next number, and linked to the period on the first save made on it.
void TProjetoTese::gravaBancaProjeto()
{
    const QSqlDatabase& base = m_contexto.db;
    db::DataSet& b = QueryPeriodo;
    db::Params p;
    if (!valoresBanca(b, p))
        return;
    // The NULL number also decides the link to the period at the end of the method: an existing
    // committee is already named by its period, so the method can stop after the examiners.
    const bool nova = b.field(kNrSeqBanca).isNull();
    if (nova) {
        db::exec(base,
                 QStringLiteral("insert into BANCACURSOPG (CodPessoa, NrSeqAlunoCursoPG, "
                                "NrSeqAcompanhaAtividade, NrSeqBancaCursoPG, TipoBanca, "
                                "DataDefesa, ParecerBanca, DataUltimaAtualizacao, "
                                "UsuarioUltimaAtualizacao) values (:P, :N, :A, :B, 'P', :D, "
                                ":R, :H, :U)"),
                 p);
    } else {
        // Written back only while stored as read, setting what this save
        // changes.
        db::writeOrHold(base, QStringLiteral("BANCACURSOPG"), escritaBanca(b, p, {}),
                        QStringLiteral("CodPessoa = :P and NrSeqAlunoCursoPG = :N and "
                                       "NrSeqAcompanhaAtividade = :A and TipoBanca = 'P'"),
                        atividade());
    }
    // Comes after the committee is written, since the examiner rows take its number. For a new
    // committee that number is known just in p; the field in QueryPeriodo is still NULL.
    gravaLinhasBanca(QueryExaminadorPeriodo, p.value(QStringLiteral("B")).toLongLong());
    if (!nova)
        return;
    // The period takes the new committee while it still has none and is as
    // read.
    const db::RowAsRead periodo = b.rowAsRead(QStringLiteral("HISTORICOPROJETOALUNOPG"),
                                              {QStringLiteral("NrSeqHistoricoProjeto")});
    // Joins two sets of parameters for one statement. Those of the row as read have names with an
    // OLD_ prefix, as ExcluiTese uses them, so the single letters added from p do not replace
    // them.
    db::Params q = periodo.params;
    q.insert(p);
    db::execOneRow(base,
                   QStringLiteral("update HISTORICOPROJETOALUNOPG set NrSeqBancaCursoPG = :B "
                                  "where CodPessoa = :P and NrSeqAlunoCursoPG = :N and "
                                  "NrSeqAcompanhaAtividade = :A and NrSeqBancaCursoPG is null "
                                  "and ") +
                       periodo.asRead,
                   q);
}

// The committees' examiners, named by the university's person or by the
// external one, and the thesis committee's instrument links: cached, keyed
// "largest plus one" (examiners within their committee, links within the
// activity).
void TProjetoTese::montaListasBanca()
{
    const QString daBanca = QStringLiteral(
        " where K.CodPessoa = :P and K.NrSeqAlunoCursoPG = :N and K.NrSeqAcompanhaAtividade = :A "
        "and K.NrSeqBancaCursoPG = :B");
    // The activity's columns and the committee number together. Both the examiners and the links
    // take these as the first part of their row key, with a number of their own at the end.
    const QStringList chaveBanca = kChaveAtividade + QStringList{kNrSeqBanca};
    const db::Dialect dialeto = db::Dialect::of(m_contexto.db);
    const QStringList colunasExaminador = {QStringLiteral("CodPessoaExaminadorQorva"),
                                           QStringLiteral("NrSeqColaborador"),
                                           QStringLiteral("CodExaminadorExterno"),
                                           kConceito,
                                           kAprovado,
                                           QStringLiteral("UsuarioUltimaAtualizacao"),
                                           QStringLiteral("DataUltimaAtualizacao")};
    const QString numeroExaminador = QStringLiteral("NrSeqExaminadorBancaCursoPG");
    for (db::QueryDataSet* q : {&QueryExaminadorTese, &QueryExaminadorPeriodo}) {
        // NomeExaminador is worked out by the query: the university person's name when that code
        // is filled in, otherwise the external person's. It is not among the columns of the update
        // object, so changing an examiner writes the codes and not the name. The left joins keep
        // an examiner whose name is not found.
        q->setSql(QStringLiteral("select CAST(CASE WHEN K.CodPessoaExaminadorQorva IS NOT NULL "
                                 "THEN P.NomePessoa ELSE X.NomePessoaExterna END AS VARCHAR(72)) "
                                 "AS NomeExaminador, K.") +
                  (kChaveAtividade + QStringList{kNrSeqBanca, numeroExaminador} + colunasExaminador)
                      .join(QStringLiteral(", K.")) +
                  QStringLiteral(" from EXAMINADORBANCACURSOPG K left join ADMINI.PESSOA P on "
                                 "P.CodPessoa = K.CodPessoaExaminadorQorva left join "
                                 "PESSOAEXTERNAENSINO X on X.CodPessoaExterna = "
                                 "K.CodExaminadorExterno") +
                  daBanca + QStringLiteral(" order by K.NrSeqExaminadorBancaCursoPG"));
        q->setUpdateObject(
            db::UpdateSql::forTable(dialeto, QStringLiteral("EXAMINADORBANCACURSOPG"),
                                    chaveBanca + QStringList{numeroExaminador}, colunasExaminador));
        // With chaveBanca as the scope each committee numbers its examiners from the start:
        // committees 1 and 2 can both have an examiner 1. The links below use the activity alone
        // as scope, so if committee 1 has link 1, the next link of committee 2 is number 2.
        q->addKeyGenerator({.field = numeroExaminador,
                            .table = QStringLiteral("EXAMINADORBANCACURSOPG"),
                            .scopeFields = chaveBanca});
    }
    const QString numeroDiploma = QStringLiteral("NrSeqDiplomaLegalBancaCursoPG");
    QueryDiplomaTese.setSql(
        QStringLiteral("select L.IdentificacaoDocumento, K.") +
        (chaveBanca + QStringList{numeroDiploma, kDiplomaLegal}).join(QStringLiteral(", K.")) +
        QStringLiteral(" from DIPLOMALEGALBANCACURSOPG K join ADMINI.DIPLOMALEGAL L on "
                       "L.DiplomaLegal = K.DiplomaLegal") +
        daBanca + QStringLiteral(" order by K.NrSeqDiplomaLegalBancaCursoPG"));
    QueryDiplomaTese.setUpdateObject(
        db::UpdateSql::forTable(dialeto, QStringLiteral("DIPLOMALEGALBANCACURSOPG"),
                                chaveBanca + QStringList{numeroDiploma}, {kDiplomaLegal}));
    QueryDiplomaTese.addKeyGenerator({.field = numeroDiploma,
                                      .table = QStringLiteral("DIPLOMALEGALBANCACURSOPG"),
                                      .scopeFields = kChaveAtividade});
    // Opened with placeholder keys so that the fields can be hidden and labelled here;
    // abreListaBanca sets the real ones. The cache holds additions and deletions until
    // gravaLinhasBanca applies them inside the save.
    for (db::QueryDataSet* q : {&QueryExaminadorTese, &QueryExaminadorPeriodo, &QueryDiplomaTese}) {
        q->setCachedUpdates(true);
        for (const char* nome : {"P", "N", "A", "B"})
            q->setParam(QString::fromLatin1(nome), 0);
        q->open();
        for (int i = 0; i < q->fieldCount(); ++i)
            q->field(i).setVisible(false);
    }
    for (db::QueryDataSet* q : {&QueryExaminadorTese, &QueryExaminadorPeriodo})
        for (const auto& [nome, titulo] :
             {std::pair{"NomeExaminador", "Nome do Examinador"}, std::pair{"Conceito", "Conceito"},
              std::pair{"IndicadorAprovado", "Aprovado"}}) {
            const db::Field f = q->field(QString::fromLatin1(nome));
            f.setVisible(true);
            f.setDisplayLabel(u8(titulo));
        }
    const db::Field d = QueryDiplomaTese.field(QStringLiteral("IdentificacaoDocumento"));
    d.setVisible(true);
    d.setDisplayLabel(QStringLiteral("Diploma Legal"));
    // The selected period shows its committee's examiners.
    QueryPeriodo.events().afterScroll = [this](db::DataSet& periodo) {
        // While the period is in edit the list may hold examiners not saved yet, and reading it
        // again for another committee would mix them up with stored rows. Outside an edit the list
        // simply follows the selection, and a period without a committee gives an empty one.
        if (!editando(periodo))
            abreListaBanca(QueryExaminadorPeriodo,
                           periodo.isEmpty() ? QVariant() : periodo.field(kNrSeqBanca).value());
    };
}

// The action runs inside reportErrors, so an exception from it is shown as a message and does not
// leave the slot, where Qt does not expect one.
QPushButton* TProjetoTese::botao(QWidget* pai, const char* nome, const char* texto,
                                 const std::function<void()>& acao)
{
    auto* b = new QPushButton(u8(texto), pai);
    b->setObjectName(QString::fromLatin1(nome));
    connect(b, &QPushButton::clicked, this, [acao] { ui::reportErrors(acao); });
    return b;
}

// Serves both committees: q is the list of examiners and banca the row that gives them their
// committee. The buttons keep references to both, so the caller has to pass data sets that live as
// long as the controls, as the members do.
QWidget* TProjetoTese::examinadores(QWidget* pai, const char* sufixo, db::QueryDataSet& q,
                                    db::DataSet& banca, const char* nota, QList<QWidget*>& edicao)
{
    auto* caixa = new QWidget(pai);
    auto* layout = new QVBoxLayout(caixa);
    layout->setContentsMargins(0, 0, 0, 0);
    // The pointer given by qPrintable is valid until this statement ends. That is enough, because
    // listaSomenteLeitura turns the name into a QString of its own before it returns.
    auto* grade = qobject_cast<ui::DBGrid*>(listaSomenteLeitura(
        caixa, qPrintable(QStringLiteral("DBGridExaminador") + QLatin1String(sufixo)), q));
    layout->addWidget(grade);
    auto* botoes = new QHBoxLayout;
    const QString s = QLatin1String(sufixo);
    auto* inclui = botao(caixa, qPrintable(QStringLiteral("BotaoIncluiExaminador") + s),
                         "Incluir Examinador", [this, &q, &banca] { incluiExaminador(q, banca); });
    auto* exclui = botao(caixa, qPrintable(QStringLiteral("BotaoExcluiExaminador") + s),
                         "Excluir Examinador", [&q] {
                             if (q.isEmpty()) {
                                 msg().plain(u8("Não há dados para exclusão!"), kTituloSistema);
                                 return;
                             }
                             // A row still in insert has not entered the list yet, so cancelling
                             // is enough to drop it. Any other row is deleted in the cache, and
                             // the database follows when the project is saved.
                             if (q.state() == db::DataSetState::Insert)
                                 q.cancel();
                             else
                                 q.deleteRecord();
                         });
    botoes->addWidget(inclui);
    botoes->addWidget(exclui);
    botoes->addStretch(1);
    layout->addLayout(botoes);
    // Under the buttons, so that the list asks for no more width than they do.
    layout->addWidget(new QLabel(u8(nota), caixa));
    edicao << inclui << exclui;
    grade->viewport()->installEventFilter(this);
    // The enabled state of the include button stands for "this sub-tab is being edited". A double
    // click outside a row, on an empty list, on a row without a name or with the button disabled
    // ends in the notice. Otherwise the clicked row is made current first, so that the dialog
    // opens on that examiner and not on the one selected before.
    m_duplosCliques.append({grade->viewport(), [this, grade, &q, inclui](const QPoint& ponto) {
                                const QModelIndex i = grade->indexAt(ponto);
                                if (i.isValid())
                                    grade->setCurrentIndex(i);
                                if (!i.isValid() || !inclui->isEnabled() || q.isEmpty() ||
                                    q.field(kNomeExaminador).asString().trimmed().isEmpty()) {
                                    msg().plain(kForaDeEdicao, kTituloSistema);
                                    return;
                                }
                                if (!editando(q))
                                    q.edit();
                                abreExaminador(q);
                            }});
    return caixa;
}

// A new examiner of the committee shown, filled in the examiner's dialog.
void TProjetoTese::incluiExaminador(db::QueryDataSet& q, db::DataSet& banca)
{
    // The row is already in the list, in insert, when the dialog opens; abreExaminador posts it or
    // drops it according to the answer.
    if (novaLinhaBanca(q, banca))
        abreExaminador(q);
}

// A new row of the committee shown, with its activity and committee
// number; refused unless the project is being edited.
bool TProjetoTese::novaLinhaBanca(db::DataSet& q, db::DataSet& banca)
{
    if (m_projeto.state() != db::DataSetState::Edit) {
        msg().plain(kForaDeEdicao, kTituloSistema);
        return false;
    }
    // A project without enrolment periods has no project committee.
    if (!banca.isActive() || banca.isEmpty()) {
        msg().plain(u8("Indique o período de matrícula tese/dissertação para banca!"),
                    kTituloSistema);
        return false;
    }
    // An earlier row still in edit is posted to the cache before the new one is started, so that
    // what was typed in it is kept.
    if (editando(q))
        q.post();
    q.append();
    const db::Params chave = atividade();
    for (const auto& [campo, parametro] :
         {std::pair{"CodPessoa", "P"}, std::pair{"NrSeqAlunoCursoPG", "N"},
          std::pair{"NrSeqAcompanhaAtividade", "A"}})
        q.field(QString::fromLatin1(campo)).setValue(chave.value(QString::fromLatin1(parametro)));
    // For a committee not stored yet this copies NULL. gravaLinhasBanca puts the number in later,
    // once the committee has been given one inside the save.
    q.field(kNrSeqBanca).setValue(banca.field(kNrSeqBanca).value());
    return true;
}

// The dialog writes the row back on "Confirma"; any other close drops the
// row's pending change.
void TProjetoTese::abreExaminador(db::DataSet& q)
{
    TFormExaminador dialogo(m_contexto.db, m_grade->parentWidget());
    dialogo.CarregaExaminador(q);
    const bool confirmado = ui::DialogRunner::instance().run(dialogo) == QDialog::Accepted;
    // Cancelling drops a row that was just appended and gives an existing one its former values
    // back, so closing the dialog leaves the list as it was before the double click or the button.
    if (editando(q)) {
        if (confirmado)
            q.post();
        else
            q.cancel();
    }
}

void TProjetoTese::incluiDiploma()
{
    db::DataSet& q = QueryDiplomaTese;
    if (!novaLinhaBanca(q, QueryBancaTese))
        return;
    // On success escolheDiploma has already posted the row, and neither test below applies. When
    // the dialog is closed or does not save, the row is still in insert without an instrument and
    // is dropped.
    escolheDiploma();
    // A link without an instrument cannot be kept.
    if (q.state() == db::DataSetState::Insert && q.field(kDiplomaLegal).asString().isEmpty())
        q.cancel();
    else if (editando(q))
        q.post();
}

// The instrument of the current link, registered at once by the dialog;
// only shown unless the project is being edited.
void TProjetoTese::escolheDiploma()
{
    db::DataSet& q = QueryDiplomaTese;
    const QString anterior = q.isEmpty() ? QString() : q.field(kDiplomaLegal).asString();
    // An appended row may be empty here, because incluiDiploma has just created it for this
    // choice. Outside an insert, an empty key means there is no link to show or change, so the
    // person is sent to the include button.
    if (q.state() != db::DataSetState::Insert && anterior.isEmpty()) {
        msg().plain(u8("Clique no botão 'Incluir Diploma Legal' antes de escolher um diploma!"),
                    kTituloSistema);
        return;
    }
    diplomalegal::TCompDipLegal& d = *m_dipLegal;
    if (!anterior.isEmpty())
        d.CarregaDiplomaLegal(anterior);
    else
        d.CarregaDiplomaLegalComOpcoes(QString(), false, true);
    const bool edicao = editando(m_projeto);
    // Outside an edit the dialog is for looking only, and the method leaves right after it, before
    // anything is written to the link.
    d.setSohConsultar(!edicao);
    d.TipoSistemaQorva = 5;
    d.CodOrgaoEscopo = OrgaoDoVinculo(m_contexto.db, m_codPessoa, m_nrSeqAlunoCurso);
    if (!d.Execute())
        return;
    // Calls FinalizaUso on every way out from here: the returns below, the normal end and an
    // exception. It is declared after Execute, so a dialog that Execute reports as not confirmed
    // does not pass through it.
    struct Fim
    {
        diplomalegal::TCompDipLegal& d;
        ~Fim() { d.FinalizaUso(); }
    } fim{d};
    if (!edicao)
        return;
    // Without a key, what the dialog holds is a new instrument (one picked
    // in its search comes with its key).
    const bool registrada = d.DiplomaLegalAtual().trimmed().isEmpty();
    // The instrument the link has as stored; none for a link not yet saved.
    const QString salvo =
        q.state() != db::DataSetState::Insert && q.updateStatus() != db::UpdateStatus::Inserted
            ? q.field(kDiplomaLegal).oldValue().toString()
            : QString();
    // registrada had to be worked out before this call, because the key that DiplomaLegalAtual
    // gives afterwards may be the one the save has just created. When saving fails the link keeps
    // its former instrument.
    if (!d.SalvaDiplomaLegal())
        return;
    const QString nova = d.DiplomaLegalAtual();
    if (nova != anterior) {
        // Only an instrument registered in this editing is this editing's to
        // remove: registered and replaced again, it goes now; one picked in
        // the search existed before and stays. A saved link's goes with the
        // save when nothing names it then.
        if (registrada)
            m_escritos.insert(nova);
        // Say a stored link names A. Registering B puts B in m_escritos and A in m_removidos, and
        // A stays for now because this editing did not register it. Registering C next discards B
        // at once, while m_removidos still holds A alone. The save then removes A if nothing names
        // it.
        descartaInstrumentos({anterior});
        if (!salvo.isEmpty() && salvo != nova)
            m_removidos.insert(salvo);
    }
    if (!editando(q))
        q.edit();
    q.field(kDiplomaLegal).setValue(nova);
    // The identification is a joined column that the cached row does not fetch by itself, so it is
    // read here for the grid. The update object writes just the key of the instrument.
    q.field(QStringLiteral("IdentificacaoDocumento"))
        .setValue(db::selectValue(m_contexto.db,
                                  QStringLiteral("select IdentificacaoDocumento from "
                                                 "ADMINI.DIPLOMALEGAL where DiplomaLegal = :C"),
                                  {{QStringLiteral("C"), nova}}));
    q.post();
}

// The link goes; its instrument stays registered unless this editing
// registered it for this link.
void TProjetoTese::excluiDiploma()
{
    db::DataSet& q = QueryDiplomaTese;
    if (q.isEmpty()) {
        msg().plain(u8("Não há dados para exclusão!"), kTituloSistema);
        return;
    }
    // Both values are taken before the row is cancelled or deleted, since afterwards the current
    // row is another one or none.
    const QString chave = q.field(kDiplomaLegal).asString();
    const bool nova =
        q.state() == db::DataSetState::Insert || q.updateStatus() == db::UpdateStatus::Inserted;
    if (q.state() == db::DataSetState::Insert)
        q.cancel();
    else
        q.deleteRecord();
    if (nova)
        descartaInstrumentos({chave});
}

// The set is taken by value because descartaLinhasBanca passes m_escritos itself while the loop
// removes keys from it. With a reference, the loop would change the set it is walking through. A
// key this editing did not register is skipped, so instruments that existed before stay.
void TProjetoTese::descartaInstrumentos(QSet<QString> chaves)
{
    for (const QString& chave : chaves) {
        if (chave.isEmpty() || !m_escritos.contains(chave))
            continue;
        m_escritos.remove(chave);
        ExcluiInstrumentoSemUso(m_contexto.db, chave);
    }
}

// The project's editing cancelled: the examiners and links as stored, and
// the instruments registered for links never saved removed.
void TProjetoTese::descartaLinhasBanca()
{
    for (db::QueryDataSet* q : {&QueryExaminadorTese, &QueryExaminadorPeriodo, &QueryDiplomaTese}) {
        if (editando(*q))
            q->cancel();
        if (q->updatesPending())
            q->cancelUpdates();
    }
    descartaInstrumentos(m_escritos);
    // The stored links are back as they were and still name the instruments noted for removal, so
    // the notes are dropped without deleting anything.
    m_removidos.clear();
}

// Inside the save: the committee's examiners or links as changed, each
// written row on the committee's number; the examiners carry the user.
void TProjetoTese::gravaLinhasBanca(db::DataSet& linhas, qlonglong banca)
{
    if (!linhas.isActive() || !linhas.updatesPending())
        return;
    // The lists are told apart by the address of the data set. The examiners have columns for the
    // user and the time of the last change; the links have none and get a check of their
    // instrument in their place.
    const bool examinador = &linhas != &QueryDiplomaTese;
    const QVariant usuario =
        m_contexto.usuario ? QVariant(m_contexto.usuario->CodPessoa.toLongLong()) : QVariant();
    const QDateTime agora = db::Clock::nowOn(m_contexto.db);
    for (linhas.first(); !linhas.eof(); linhas.next()) {
        // Rows not touched are left out, so that their last change keeps its user and time.
        if (linhas.updateStatus() == db::UpdateStatus::Unmodified)
            continue;
        linhas.edit();
        // Rows added before the committee was stored still hold NULL here. Setting the number on
        // the changed rows ties them to the committee written just before this call.
        linhas.field(kNrSeqBanca).setValue(banca);
        if (examinador) {
            linhas.field(QStringLiteral("UsuarioUltimaAtualizacao")).setValue(usuario);
            linhas.field(QStringLiteral("DataUltimaAtualizacao")).setValue(agora);
        } else if (linhas.updateStatus() != db::UpdateStatus::Deleted) {
            // An instrument picked while another desk deleted it is not linked.
            diplomalegal::ExigeDiplomaLegal(m_contexto.db, linhas.field(kDiplomaLegal).asString());
        }
        linhas.post();
    }
    // Sent to the database once the whole list has been prepared. An exception in the loop, such
    // as one for an instrument that is gone, therefore comes before any row of this list is
    // written.
    linhas.applyUpdates();
}

// The list of one committee; none without a committee.
void TProjetoTese::abreListaBanca(db::QueryDataSet& q, const QVariant& banca)
{
    const db::Params p = atividade();
    for (auto it = p.cbegin(); it != p.cend(); ++it)
        q.setParam(it.key(), it.value());
    // No committee written by this class has number -1, since their numbers start at 1, so the
    // query comes back empty. The list stays open with its fields, and the grid and the buttons
    // keep working without a committee.
    q.setParam(QStringLiteral("B"), banca.isNull() ? -1 : banca.toLongLong());
    releParametros(q);
}

// The grid does not edit in place and the source does not start an edit, so rows change through
// the dialogs and buttons alone. The source belongs to this object and the grid to the page.
QWidget* TProjetoTese::listaSomenteLeitura(QWidget* pai, const char* nome, db::QueryDataSet& q)
{
    auto* fonte = new ui::DataSource(&q, this);
    fonte->setAutoEdit(false);
    auto* g = new ui::DBGrid(pai);
    g->setObjectName(QString::fromLatin1(nome));
    g->setDataSource(fonte);
    g->setMinimumRows(3);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return g;
}

void TProjetoTese::textoLongo(QPlainTextEdit* memo, const char* titulo, db::DataSet* dataSet,
                              const char* campo)
{
    // Mouse events of a scrolling widget reach its viewport, so the filter goes there; on the memo
    // itself it would not see the double click. eventFilter looks the viewport up in
    // m_duplosCliques.
    memo->viewport()->installEventFilter(this);
    m_duplosCliques.append({memo->viewport(), [this, memo, titulo, dataSet, campo](const QPoint&) {
                                // TextoLongo is a callback that may be unset, and then the double
                                // click does nothing. An empty data set is let through just while
                                // it is being edited, when there is a new row to receive the text.
                                if (!TextoLongo || !dataSet->isActive() ||
                                    (dataSet->isEmpty() && !editando(*dataSet)))
                                    return;
                                TextoLongo(memo, u8(titulo), dataSet, QString::fromLatin1(campo));
                            }});
}

// A double click on a long text opens it in its own window; on an
// examiner, the examiner's dialog.
bool TProjetoTese::eventFilter(QObject* objeto, QEvent* evento)
{
    // Returns true for a viewport it knows, so the double click goes no further and the memo does
    // not also select a word. Other events, and double clicks on other objects, go on to QObject.
    // The action runs in reportErrors so that no exception passes into Qt's event handling.
    if (evento->type() == QEvent::MouseButtonDblClick)
        for (const auto& [viewport, abre] : m_duplosCliques)
            if (objeto == viewport) {
                const QPoint ponto = static_cast<QMouseEvent*>(evento)->position().toPoint();
                ui::reportErrors([&abre, ponto] { abre(ponto); });
                return true;
            }
    return QObject::eventFilter(objeto, evento);
}

// The final committee: inserted with the activity's next number on the
// first save from the thesis sub-tab, updated after.
void TProjetoTese::gravaBanca()
{
    // Writes in a fixed order: the committee first, then its examiners and links, which need its
    // number, and last the instruments that may have lost their use.
    const QSqlDatabase& base = m_contexto.db;
    db::DataSet& b = QueryBancaTese;
    db::Params p;
    if (!valoresBanca(b, p))
        return;
    const bool nova = b.field(kNrSeqBanca).isNull();
    // valoresBanca has already filled :B, :D, :R, :H and :U besides the activity's keys, so the
    // thesis committee's own values take other names; a repeated one would replace a value set
    // there.
    p.insert(QStringLiteral("L"), textoOuNulo(b.field(QStringLiteral("LocalBanca")).value()));
    p.insert(QStringLiteral("C"), textoOuNulo(b.field(kConceito).value()));
    p.insert(QStringLiteral("IA"), textoOuNulo(b.field(kAprovado).value()));
    p.insert(QStringLiteral("IR"), textoOuNulo(b.field(kRecomendacao).value()));
    p.insert(QStringLiteral("IV"), textoOuNulo(b.field(kVotoLouvor).value()));
    if (nova) {
        db::exec(base,
                 QStringLiteral("insert into BANCACURSOPG (CodPessoa, NrSeqAlunoCursoPG, "
                                "NrSeqAcompanhaAtividade, NrSeqBancaCursoPG, TipoBanca, "
                                "DataDefesa, LocalBanca, ParecerBanca, Conceito, "
                                "IndicadorAprovado, IndicadorRecomendacao, IndicadorVotoLouvor, "
                                "DataUltimaAtualizacao, UsuarioUltimaAtualizacao) values (:P, "
                                ":N, :A, :B, 'F', :D, :L, :R, :C, :IA, :IR, :IV, :H, :U)"),
                 p);
    } else {
        // Written back only while stored as read, setting what this save
        // changes: an opinion left as shown stays as stored.
        db::writeOrHold(base, QStringLiteral("BANCACURSOPG"),
                        escritaBanca(b, p,
                                     {{QStringLiteral("LocalBanca"), p.value(QStringLiteral("L"))},
                                      {kConceito, p.value(QStringLiteral("C"))},
                                      {kAprovado, p.value(QStringLiteral("IA"))},
                                      {kRecomendacao, p.value(QStringLiteral("IR"))},
                                      {kVotoLouvor, p.value(QStringLiteral("IV"))}}),
                        QStringLiteral("CodPessoa = :P and NrSeqAlunoCursoPG = :N and "
                                       "NrSeqAcompanhaAtividade = :A and TipoBanca = 'F'"),
                        atividade());
    }
    const qlonglong numero = p.value(QStringLiteral("B")).toLongLong();
    gravaLinhasBanca(QueryExaminadorTese, numero);
    // The links have to be written before the loop below, so that the search for instruments
    // without use sees the links as this save leaves them.
    gravaLinhasBanca(QueryDiplomaTese, numero);
    // The instruments replaced, or registered for links not kept, go when
    // nothing names them any more.
    for (const QString& chave : m_escritos + m_removidos)
        ExcluiInstrumentoSemUso(base, chave);
}

// Takes the thesis away from a project: its two columns, its final committee with links and
// examiners, and the two title registrations. chave has to bring :P, :N and :A. It counts on the
// caller's transaction, because a refusal half way must undo the statements before it.
void TProjetoTese::ExcluiTese(const db::Params& chave)
{
    const QSqlDatabase& base = m_contexto.db;
    db::Params p = chave;
    const QString daAtividade = QStringLiteral(
        " where CodPessoa = :P and NrSeqAlunoCursoPG = :N and NrSeqAcompanhaAtividade = :A");
    // The project loses its thesis only while it is as read.
    const db::RowAsRead projeto =
        m_projeto.rowAsRead(QStringLiteral("PROJETOALUNOPG"), kChaveAtividade);
    db::execOneRow(base,
                   QStringLiteral("update PROJETOALUNOPG set NroSistemaBiblioteca = null, "
                                  "DataHomologacao = null where ") +
                       projeto.asRead,
                   projeto.params);
    // The committee shown (the activity's greatest final one) goes as read;
    // one another desk gave the thesis since is refused, not deleted unseen.
    if (m_bancaAoExcluir) {
        const db::RowAsRead& banca = *m_bancaAoExcluir;
        // The number comes from the committee row kept by the project's beforeDelete handler,
        // where the values as read are stored under names with the OLD_ prefix.
        p.insert(QStringLiteral("B"), banca.params.value(QStringLiteral("OLD_") + kNrSeqBanca));
        // Written without the check: details of a compared delete: the
        // committee's instrument links and examiners go with it, whose delete
        // below compares it as read; the instruments stay registered.
        for (const char* tabela : {"DIPLOMALEGALBANCACURSOPG", "EXAMINADORBANCACURSOPG"})
            db::exec(base,
                     QStringLiteral("delete from ") + QLatin1String(tabela) + daAtividade +
                         QStringLiteral(" and NrSeqBancaCursoPG = :B"),
                     p);
        // The final delete needs both the values as read, for the comparison, and the activity's
        // keys, so the two maps are joined.
        db::Params q = banca.params;
        q.insert(p);
        db::execOneRow(base,
                       QStringLiteral("delete from BANCACURSOPG where CodPessoa = :P and "
                                      "NrSeqAlunoCursoPG = :N and NrSeqAcompanhaAtividade = :A "
                                      "and TipoBanca = 'F' and ") +
                           banca.asRead,
                       q);
        // The registrations below are not tied to a committee, so the number leaves the map before
        // they are deleted.
        p.remove(QStringLiteral("B"));
    } else {
        // No final committee was shown when the deletion began. If another desk stored one since,
        // the count is 1, the exception stops the deletion, and that committee is kept.
        const QString outra = QStringLiteral("select count(*) from BANCACURSOPG") + daAtividade +
                              QStringLiteral(" and TipoBanca = 'F'");
        if (db::selectValue(base, outra, p).toLongLong() > 0)
            throw db::rowChangedByAnotherUser(db::UpdateKind::Delete, 0, outra);
    }
    // Registrations belong to the course link and not to one project, so :A goes out of the map
    // and :C takes its place. The diploma registration, code 17, is not touched here.
    p.remove(QStringLiteral("A"));
    for (int codigo : {kRegistroHomologacao, kRegistroDefesa}) {
        p.insert(QStringLiteral("C"), codigo);
        // Written without the check: a rule's effect inside the save: the
        // link's homologation and defence registrations follow the thesis and
        // go with it.
        db::exec(base,
                 QStringLiteral("delete from REGISTROALUNOPG where CodPessoa = :P and "
                                "NrSeqAlunoCursoPG = :N and CodRegistroAluno = :C"),
                 p);
    }
}

void TProjetoTese::Web()
{
    const bool linha = m_projeto.isActive() && !m_projeto.isEmpty();
    const QVariant valor = linha ? m_projeto.field(kNroBiblioteca).value() : QVariant();
    bool ok = false;
    // Turns the text into a whole number: "000123" becomes 123, and blank or non-numeric text
    // leaves ok false. Zero and negative numbers are refused together with those, so the query
    // below is built from a positive number.
    const qlonglong numero = valor.toString().trimmed().toDouble(&ok);
    if (valor.isNull() || !ok || numero <= 0) {
        msg().plain(u8("Campo 'Número da Biblioteca' deve ser preenchido!"), kTituloSistema);
        return;
    }
    const QString endereco = frame::ConfiguracaoBiblioteca().catalogo;
    QUrl url(endereco, QUrl::StrictMode);
    if (endereco.isEmpty()) {
        msg().information(u8("O endereço do catálogo da biblioteca não está configurado "
                             "(chave catalogo do grupo [Biblioteca] de settings.ini)."),
                          kTituloSistema);
        return;
    }
    const QString esquema = url.scheme().toLower();
    // An address that parses is not enough: without a host, or with a scheme other than http or
    // https, the browser is not called and the person is told that the setting is wrong.
    if (!url.isValid() || url.host().isEmpty() ||
        (esquema != QLatin1String("http") && esquema != QLatin1String("https"))) {
        msg().information(u8("O endereço do catálogo da biblioteca em settings.ini não é um "
                             "endereço http ou https válido."),
                          kTituloSistema);
        return;
    }
    QString caminho = url.path();
    // Takes off the closing slashes so that the fixed part joins with one: "/catalogo//" becomes
    // "/catalogo" before "/ALEPH//file/busca" is added. An address without a path simply gets the
    // fixed part.
    while (caminho.endsWith(QLatin1Char('/')))
        caminho.chop(1);
    url.setPath(caminho + QStringLiteral("/ALEPH//file/busca"));
    // Only the number's digits go into the address.
    url.setQuery(QStringLiteral("F1=SYS&V1=%1").arg(numero));
    // A fragment written in the configured address is dropped, so that the link ends with the
    // query.
    url.setFragment(QString());
    if (!ui::Opener::instance().openUrl(url))
        msg().information(u8("Não foi possível abrir o navegador."), kTituloSistema);
}

void TProjetoTese::MontaBotoes(QBoxLayout* projeto, QPushButton* visualiza, QWidget* dono)
{
    // Each link dialog works on the current project; without one, a notice.
    auto vinculo = [this, dono](const char* falta, auto cria) {
        // The returned function reads the project's keys when the button is pressed and not when
        // it is made, so buttons built once follow each later Abre. falta is kept as a pointer,
        // which holds because the texts passed are literals.
        return [this, dono, falta, cria] {
            if (m_nrSeqProjeto <= 0) {
                msg().plain(u8(falta), kTituloSistema);
                return;
            }
            // cria returns a unique_ptr, so the dialog is destroyed at the end of the click, after
            // it has run, although dono is also its parent.
            auto janela = cria(m_contexto, m_codPessoa, m_nrSeqAlunoCurso, m_nrSeqProjeto, dono);
            ui::DialogRunner::instance().run(*janela);
        };
    };
    QWidget* pagina = visualiza->parentWidget();
    // Two buttons a row: their texts are long.
    auto* linha = new QGridLayout;
    int posicao = 0;
    const struct
    {
        const char* nome;
        const char* texto;
        std::function<void()> acao;
    } vinculos[] = {
        {"BotaoProjetoPesquisa", "Projeto de Pesquisa",
         vinculo("Não há nenhum Projeto do Aluno para ser vinculado a um Projeto de Pesquisa! "
                 "Verifique.",
                 [](auto&&... a) { return std::make_unique<TFormProjetoPesquisaAlunoPG>(a...); })},
        {"BotaoLinhaPesquisa", "Linha de Pesquisa",
         vinculo("Não há nenhum Projeto do Aluno para ser vinculado a uma Linha de Pesquisa! "
                 "Verifique.",
                 [](auto&&... a) { return std::make_unique<TFormLinhaProjetoAlunoPG>(a...); })},
        {"BotaoAreaConcentracao", "Área de Concentração",
         vinculo(
             "Não há nenhum Projeto do Aluno para ser vinculado a uma Área de "
             "Concentração! Verifique.",
             [](auto&&... a) { return std::make_unique<TFormAreaConcentracaoAlunoPG>(a...); })}};
    for (const auto& v : vinculos) {
        QPushButton* b = botao(pagina, v.nome, v.texto, v.acao);
        // posicao fills two columns: the three link buttons go to (0,0), (0,1) and (1,0), and the
        // notes button after the loop takes (1,1).
        linha->addWidget(b, posicao / 2, posicao % 2);
        ++posicao;
        // The three link buttons go into m_gravam and depend on the right to change. The notes
        // button is left out of it, so HabilitaBotoes does not touch that one.
        m_gravam << b;
    }
    linha->addWidget(botao(pagina, "BotaoAnotacoesProjeto", "Anotações",
                           [this, dono] {
                               // The notes of the course link, a window of their own.
                               auto* notas = new pessoas::TFormAnotacoesAlunoPG(m_contexto, dono);
                               // The notes window gets its keys as text, and both are set before
                               // AbreJanela so that it opens on this course link.
                               notas->CodPessoa = QString::number(m_codPessoa);
                               notas->NrSeqAlunoCursoPG = QString::number(m_nrSeqAlunoCurso);
                               notas->AbreJanela();
                           }),
                     posicao / 2, posicao % 2);
    projeto->addLayout(linha);
    // The button comes from the caller and is just connected here. The window is built on the
    // click with the keys of that moment and lives until it is closed.
    connect(visualiza, &QPushButton::clicked, this, [this, dono] {
        ui::reportErrors([this, dono] {
            TFormAcompanhaProjeto janela(m_contexto, m_codPessoa, m_nrSeqAlunoCurso, m_nrSeqProjeto,
                                         dono);
            ui::DialogRunner::instance().run(janela);
        });
    });
}

// The link dialogs are offered while the project is not being edited and the user has the right to
// change in pg0106. Without a user in the context alterar is false, and the buttons stay disabled.
void TProjetoTese::HabilitaBotoes(bool navegando)
{
    const bool alterar =
        m_contexto.usuario && m_contexto.usuario->direitos(QStringLiteral("pg0106")).alterar;
    for (QPushButton* b : m_gravam)
        b->setEnabled(navegando && alterar);
}

} // namespace alunos
