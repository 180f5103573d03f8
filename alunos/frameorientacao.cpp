/*
 * Lists, edits and checks the advisings (ORIENTACAOPG rows) of one student's course link. An
 * advisor is picked through a search over the credentialings valid on the advising's start date,
 * and the choice is tested against the student's level, course or link before it enters the row.
 * The picked credentialing's name, scope and validity dates are copied into joined display fields,
 * and the save checks read them from there. The start date must therefore be typed before the
 * search, and the header query must have set m_codOrgao, which restricts the search to the
 * course's unit. On post, a new row gets its keys and its sequence number.
 */
#include "alunos/frameorientacao.h"

#include "alunos/campos.h"
#include "alunos/comum.h"
#include "components/localiza/pesquisa.h"
#include "cursos/colunasgrade.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/sql.h"
#include "platform/ui/binding.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbwidgets.h"
#include "platform/ui/messages.h"
#include "ui_frameorientacao.h"

#include <QLabel>
#include <QVBoxLayout>

namespace alunos {

namespace {

const QString kNrSeqOrientacao = QStringLiteral("NrSeqOrientacao");
const QString kTipo = QStringLiteral("CodTipoOrientacao");
const QString kVinculo = QStringLiteral("Vinculo");
// Must equal the text both statements produce in their Vinculo column: the third argument of
// candidatos and the case expression in the constructor. If they drift apart, external advisors
// are treated as persons and their type becomes editable.
const QString kExterno = QStringLiteral("Externo");
// Co-advising: the only type an external advisor or a scope-7 credentialing has.
constexpr int kCoOrientacao = 2;

// One half of the candidates: the credentialings of the persons `codigo`
// names, with the name and search name `nomes` reads (from `pessoas`, joined
// when given), valid on the day in the unit; the credentialed student, course
// and level group named beside them.
QString candidatos(const char* codigo, const char* nomes, const char* pessoas, const char* vinculo)
{
    // %1 stands both in the select list and in the "is not null" test, so each half holds just the
    // credentialings that name its kind of person. The scope limit of 4 matches
    // ConsisteOrientacaoPossivel, which refuses 3 and below. The two day parameters accept any
    // time of day in the start: for 10 March, DiaSeguinte is 11 March, so a start on 10 March at
    // 14:00 still counts, and one at 00:00 on 11 March does not. A null DataFim is open-ended. The
    // left joins keep candidates that name no student, course or level group.
    return QStringLiteral(
               "select %1 as CodPessoa, %4, "
               "C.EscopoCredenciamento, E.DenominacaEscopoCredenc, C.DataInicio, C.DataFim, "
               "C.CodSolCredenciamento, O.NomeOrgao, PA.NomePessoa as NomeAluno, "
               "QA.NomeCurso as NomeCursoAluno, NA.NomeNivelCursoPG, A.DataIngresso, "
               "QC.NomeCurso as NomeCursoCredenciado, NC.NomeNivelCursoPG as "
               "NivelCursoCredenciado, '%3' as Vinculo, G.DenominacaoGrupoNivelCredencia "
               "from v_CREDENCIAMENTO C %2 "
               "join ESCOPOCREDENCIAMENTO E on E.CodEscopoCredenc = C.EscopoCredenciamento "
               "join ADMINI.ORGAO O on O.CodOrgao = C.CodOrgao "
               "left join ADMINI.v_PESSOA PA on PA.CodPessoa = C.CodPessoaAlunoPG "
               "left join ALUNOCURSOPG A on A.CodPessoa = C.CodPessoaAlunoPG and "
               "A.NrSeqAlunoCursoPG = C.NrSeqAlunoCursoPG "
               "left join CURSOPG CA on CA.CodCurso = A.CodCurso "
               "left join NIVELCURSOPG NA on NA.CodNivelCursoPG = CA.CodNivelCursoPG "
               "left join CURSOQORVA QA on QA.CodCurso = A.CodCurso "
               "left join CURSOQORVA QC on QC.CodCurso = C.CodCurso "
               "left join CURSOPG CC on CC.CodCurso = C.CodCurso and CC.CodOrgao = C.CodOrgao "
               "left join NIVELCURSOPG NC on NC.CodNivelCursoPG = CC.CodNivelCursoPG "
               "left join GRUPONIVELCREDENCIADO G on "
               "G.CodGrupoNivelCredenciado = C.CodGrupoNivelCredenciado "
               "where %1 is not null and C.EscopoCredenciamento >= 4 and C.CodOrgao = :Orgao "
               "and C.DataInicio < :DiaSeguinte and (C.DataFim is null or C.DataFim >= :Dia)")
        .arg(QLatin1String(codigo), QLatin1String(pessoas), QLatin1String(vinculo),
             QLatin1String(nomes));
}

} // namespace

// The halves are joined by "union all", which matches columns by position, so both must yield
// NomePessoa and NomeConsulta in that order. The outer select turns them into one table T, whose
// output names the ordering can use. Dia, DiaSeguinte and Orgao must be bound before the search
// runs, and EscolheOrientador does it. EscopoCredenciamento is listed without being made visible
// because the caller copies it into the advising row.
localiza::DefinicaoLocaliza DefinicaoLocalizaBDOrientador()
{
    using localiza::Campo;
    // One statement with its values bound: nothing is kept between two uses.
    return localiza::DefinicaoPesquisa(
        "Selecione Orientador",
        {QStringLiteral("select * from (") +
             candidatos("C.CodPessoa", "P.Nome as NomePessoa, P.NomeConsulta",
                        "join (select CodPessoa, NomePessoa as Nome, NomeConsulta from "
                        "ADMINI.v_PESSOA) P on P.CodPessoa = C.CodPessoa",
                        "Servidor") +
             QStringLiteral(" union all ") +
             // The external person (the request's key names one) is read per
             // candidate: PostgreSQL, not knowing how few the unit's
             // candidates are, would otherwise scan every external person for
             // each of them.
             candidatos("C.CodExaminadorExterno",
                        "(select X.NomePessoaExterna from PESSOAEXTERNAENSINO X where "
                        "X.CodPessoaExterna = C.CodExaminadorExterno) as NomePessoa, "
                        "(select X.NomeConsulta from PESSOAEXTERNAENSINO X where "
                        "X.CodPessoaExterna = C.CodExaminadorExterno) as NomeConsulta",
                        "", "Externo") +
             QStringLiteral(") T"),
         QStringLiteral("order by NomePessoa, CodSolCredenciamento")},
        {Campo("CodPessoa", "Cartão Qorva").tipo("INTEGER").largura(70).visivel(),
         Campo("NomePessoa", "Nome").tipo("VARCHAR(72)").largura(220).visivel(),
         localiza::CampoNomeConsulta("Nome").atual(),
         Campo("DenominacaEscopoCredenc", "Escopo").tipo("VARCHAR(72)").largura(150).visivel(),
         Campo("DataInicio", "DataInicio").tipo("DATE").largura(80).visivel(),
         Campo("DataFim", "DataFim").tipo("DATE").largura(80).visivel(),
         Campo("CodSolCredenciamento", "CodSolCredenciamento")
             .tipo("INTEGER")
             .largura(70)
             .visivel(),
         Campo("NomeOrgao", "NomeOrgao").tipo("VARCHAR(72)").largura(150).visivel(),
         Campo("NomeAluno", "Aluno").tipo("VARCHAR(72)").largura(150).visivel(),
         Campo("NomeNivelCursoPG", "Nivel Curso Aluno").tipo("VARCHAR(72)").largura(100).visivel(),
         Campo("NomeCursoAluno", "Curso Aluno").tipo("VARCHAR(72)").largura(150).visivel(),
         Campo("DataIngresso", "Data Ingresso").tipo("DATE").largura(80).visivel(),
         Campo("NomeCursoCredenciado", "Curso Credenciado")
             .tipo("VARCHAR(72)")
             .largura(150)
             .visivel(),
         Campo("NivelCursoCredenciado", "Nivel Curso Credenciado")
             .tipo("VARCHAR(72)")
             .largura(100)
             .visivel(),
         Campo("DenominacaoGrupoNivelCredencia", "Nivel Credenciado")
             .tipo("VARCHAR(72)")
             .largura(120)
             .visivel(),
         Campo("Vinculo", "Vinculo").tipo("VARCHAR(15)").largura(70).visivel(),
         Campo("EscopoCredenciamento").tipo("INTEGER").largura(10)});
}

TFrameOrientacaoAluno::TFrameOrientacaoAluno(const frame::Contexto& contexto, QWidget* parent)
    : TAbaVinculoAluno(parent), ui(std::make_unique<Ui::TFrameOrientacaoAluno>()),
      QueryOrientacao(contexto.db), QueryTipoOrientacao(contexto.db), m_contexto(contexto)
{
    // The form is set up on a widget of its own, which then goes into the layout the base class
    // already made. The cast relies on that layout being a QVBoxLayout, and the stretch of 1 lets
    // the body take the spare height.
    auto* corpo = new QWidget(this);
    ui->setupUi(corpo);
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, corpo, 1);
    db::QueryDataSet& q = QueryOrientacao;
    // The advisor's name through the request itself, so that an external
    // advisor's rows and those of a credentialing no longer current stay listed.
    q.setSql(QStringLiteral(
        "select O.*, PA.NomePessoa as NomeAluno, S.EscopoCredenciamento, "
        "E.DenominacaEscopoCredenc, C.DataInicio as ValidadeInicio, C.DataFim as ValidadeFim, "
        "coalesce(PO.NomePessoa, PE.NomePessoaExterna) as NomeOrientador, "
        "case when S.CodExaminadorExterno is null then 'Servidor' else 'Externo' end "
        "as Vinculo "
        "from ORIENTACAOPG O "
        "join ADMINI.v_PESSOA PA on PA.CodPessoa = O.CodPessoa "
        "join SOLICITACAOCREDENCIAMENTO S on S.CodSolCredenciamento = O.CodSolCredenciamento "
        "left join v_CREDENCIAMENTO C on C.CodSolCredenciamento = O.CodSolCredenciamento "
        "left join ADMINI.PESSOA PO on PO.CodPessoa = S.CodPessoa "
        "left join PESSOAEXTERNAENSINO PE on PE.CodPessoaExterna = S.CodExaminadorExterno "
        "left join ESCOPOCREDENCIAMENTO E on E.CodEscopoCredenc = S.EscopoCredenciamento "
        "where O.CodPessoa = :CodPessoa and O.NrSeqAlunoCursoPG = :NrSeqAlunoCursoPG "
        "order by O.DataInicio, O.CodSolCredenciamento, O.NrSeqOrientacao"));
    q.setCachedUpdates(true);
    // The names, scope and validity dates of the select come from joins, so they are left out
    // here. Only ORIENTACAOPG's key and these five columns take part in the write, even though
    // EscolheOrientador sets the joined fields too.
    q.setUpdateObject(
        db::UpdateSql::forTable(db::Dialect::of(contexto.db), QStringLiteral("ORIENTACAOPG"),
                                {kCodPessoa, kNrSeq, kCodSol, kNrSeqOrientacao},
                                {kInicio, kFim, kTipo, QStringLiteral("UsuarioUltimaAtu"),
                                 QStringLiteral("DataUltimaAtu")}));
    // The same credentialing can occur more than once under one link, for instance in two separate
    // periods, so NrSeqOrientacao is needed to tell the rows apart.
    q.setKeyFields(
        QStringLiteral("CodPessoa;NrSeqAlunoCursoPG;CodSolCredenciamento;NrSeqOrientacao"));
    // Dates typed on both engines, whatever the driver reports.
    for (const auto& [nome, rotulo] :
         {std::pair{kInicio, "Início"}, std::pair{kFim, "Fim"},
          std::pair{QStringLiteral("ValidadeInicio"), "Validade Início"},
          std::pair{QStringLiteral("ValidadeFim"), "Validade Fim"}}) {
        // The two Validade names are aliases of the credentialing's dates. They keep it from
        // clashing with the advising's own DataInicio and DataFim, which arrive through O.*.
        db::FieldDef def;
        def.name = nome;
        def.type = db::FieldType::Date;
        def.displayLabel = QString::fromUtf8(rotulo);
        def.displayFormat = QStringLiteral("dd/mm/yyyy");
        def.displayWidth = 10;
        def.visible = true;
        q.addField(def);
    }
    // Placeholder values until AbreOrientacoes binds the real student and link.
    q.setParam(kCodPessoa, 0);
    q.setParam(kNrSeq, 0);
    // A new row belongs to the link on show from the start. BeforePost sets the same two keys
    // again when the row is posted.
    q.events().newRecord = [this](db::DataSet& d) {
        d.field(kCodPessoa).setValue(Vinculo().CodPessoa);
        d.field(kNrSeq).setValue(Vinculo().NrSeqAlunoCursoPG);
    };
    q.events().beforePost = [this](db::DataSet& d) { BeforePost(d); };
    // Whether the type may be changed depends on the current row's advisor, so it is worked out
    // again on each move in the list.
    q.events().afterScroll = [this](db::DataSet&) { HabilitaTipo(); };
    QueryTipoOrientacao.setSql(
        QStringLiteral("select CodTipoOrientacao, DenominacaoOrientacao from TIPOORIENTACAO "
                       "order by DenominacaoOrientacao"));
    m_fonte = new ui::DataSource(&q, this);
    m_fonte->setObjectName(QStringLiteral("DataSourceOrientacao"));
    m_fonteTipo = new ui::DataSource(&QueryTipoOrientacao, this);
    m_fonteTipo->setObjectName(QStringLiteral("DataSourceTipoOrientacao"));
    ui->DBGridOrientacao->setDataSource(m_fonte);
    ui::bindControls(*this);
    // The tab's own header names the course, level and ingress.
    if (auto* vinculo = findChild<QLabel*>(QStringLiteral("LabelVinculo")))
        vinculo->hide();
    connect(ui->BotaoOrientador, &QAbstractButton::clicked, this,
            ui::reporting([this] { EscolheOrientador(); }));
    // The list is still closed here, so this leaves the type combo disabled.
    HabilitaTipo();
}

// Defined here, where ui_frameorientacao.h is included, because destroying the form object needs
// its complete type.
TFrameOrientacaoAluno::~TFrameOrientacaoAluno() = default;

// ComboTipoOrientacao is in neither control list on purpose: its state depends on the row's
// advisor as well as on editing, and HabilitaTipo sets it. The list is read again whenever the
// page is shown.
frame::ParteRegistro TFrameOrientacaoAluno::Parte(QWidget* pagina)
{
    return {.pagina = pagina,
            .dataSet = &QueryOrientacao,
            .codigo = QStringLiteral("pg0093"),
            .emEdicao = {ui->BotaoOrientador, ui->EditInicio, ui->EditFim},
            .navegando = {ui->DBGridOrientacao},
            .aoMostrar = [this] { Recarrega(); }};
}

void TFrameOrientacaoAluno::MostraVinculo(const VinculoAluno& vinculo, frame::EstadoForm estado,
                                          const frame::Direitos& direitos)
{
    // Compared before the base class receives the new link, since afterwards Vinculo() no longer
    // tells the old one. Both parts count, as one person can have several course links.
    const bool outro = vinculo.CodPessoa != Vinculo().CodPessoa ||
                       vinculo.NrSeqAlunoCursoPG != Vinculo().NrSeqAlunoCursoPG;
    TAbaVinculoAluno::MostraVinculo(vinculo, estado, direitos);
    // A call that only brings another state or other rights does not reload, so the current row
    // stays where it was.
    if (outro || !QueryOrientacao.isActive())
        Recarrega();
    // Needed even without a reload, because the form's state may have changed.
    HabilitaTipo();
}

// Binds the given student and link and reads the list again. The header is filled from Vinculo(),
// not from these arguments, so callers must pass the link on show or header and list will
// disagree.
void TFrameOrientacaoAluno::AbreOrientacoes(qlonglong codPessoa, qlonglong nrSeqAlunoCursoPG)
{
    db::QueryDataSet& q = QueryOrientacao;
    // Closing the query would throw away the row being typed, so a reload asked for during an edit
    // is ignored.
    if (editando(q))
        return;
    q.close();
    q.setParam(kCodPessoa, codPessoa);
    q.setParam(kNrSeq, nrSeqAlunoCursoPG);
    q.open();
    // The select returns far more columns than the grid should show. This picks three and labels
    // them, after each open and before the widths are fitted to the contents.
    cursos::MostraColunas(
        ui->DBGridOrientacao,
        {{"DataInicio", "Início"}, {"DataFim", "Fim"}, {"NomeOrientador", "Orientador"}});
    ui->DBGridOrientacao->resizeColumnsToContents();
    QueryTipoOrientacao.close();
    QueryTipoOrientacao.open();
    MostraCabecalho();
    HabilitaTipo();
}

// Fills the course, level and ingress texts and, as a side effect other code depends on,
// m_codOrgao. A link number of 0 means there is no link: no query runs, and the empty row set
// clears everything.
void TFrameOrientacaoAluno::MostraCabecalho()
{
    const db::RowSet linha =
        Vinculo().NrSeqAlunoCursoPG
            ? db::select(m_contexto.db,
                         QStringLiteral("select A.DataIngresso, C.CodOrgao, N.NomeNivelCursoPG "
                                        "from ALUNOCURSOPG A "
                                        "join CURSOPG C on C.CodCurso = A.CodCurso "
                                        "left join NIVELCURSOPG N on "
                                        "N.CodNivelCursoPG = C.CodNivelCursoPG "
                                        "where A.CodPessoa = :P and A.NrSeqAlunoCursoPG = :N"),
                         {{QStringLiteral("P"), Vinculo().CodPessoa},
                          {QStringLiteral("N"), Vinculo().NrSeqAlunoCursoPG}})
            : db::RowSet();
    const bool tem = !linha.isEmpty();
    // EscolheOrientador binds this as the unit of the search. It falls back to 0 when the link's
    // course is not found, so no unit from an earlier student lingers.
    m_codOrgao = tem ? linha.integer(0, QStringLiteral("CodOrgao")) : 0;
    ui->TextCurso->setText(tem ? Vinculo().NomeCurso : QString());
    ui->TextNivel->setText(tem ? linha.text(0, QStringLiteral("NomeNivelCursoPG")) : QString());
    ui->TextIngresso->setText(
        tem ? linha.date(0, QStringLiteral("DataIngresso")).toString(QStringLiteral("dd/MM/yyyy"))
            : QString());
}

void TFrameOrientacaoAluno::HabilitaTipo()
{
    db::DataSet& q = QueryOrientacao;
    // The open test comes first so that no field is read from a closed list. A row being inserted
    // into an empty list counts through editando, even if the list still reports itself empty.
    const bool externo =
        q.isActive() && (editando(q) || !q.isEmpty()) && q.field(kVinculo).asString() == kExterno;
    // An external advisor's type was fixed as co-advising when chosen, so the combo stays locked
    // for such a row even during an edit.
    ui->ComboTipoOrientacao->setEnabled(editando(q) && !externo);
}

// Lets the user pick a credentialing for the row being edited. Each early return leaves the row's
// advisor as it was: not editing, a pending control that cannot be written to the row, no start
// date, or a choice that fails the checks.
void TFrameOrientacaoAluno::EscolheOrientador()
{
    db::DataSet& q = QueryOrientacao;
    if (!editando(q)) {
        avisa("Pressione Incluir antes de selecionar o orientador!");
        return;
    }
    // The start typed just before the click counts.
    if (m_fonte->isEditing() && !m_fonte->updateRecord())
        return;
    // Read after the pending control has been written to the row. The start is required first
    // because it is the day on which the credentialing must be valid.
    const QDate inicio = dataDe(q.field(kInicio));
    if (!inicio.isValid()) {
        avisa("Data início deve ser preenchido!");
        return;
    }
    // Refreshes m_codOrgao, which is bound as Orgao just below.
    MostraCabecalho();
    auto d = localiza::CriaPesquisa(m_contexto.db, this, "LocalizaBDOrientador",
                                    DefinicaoLocalizaBDOrientador());
    localiza::ParametrosPesquisa(*d, {{QStringLiteral("Dia"), inicio},
                                      {QStringLiteral("DiaSeguinte"), inicio.addDays(1)},
                                      {QStringLiteral("Orgao"), m_codOrgao}});
    d->Escolhe([&](db::DataSet& escolha) {
        const qlonglong codSol = escolha.field(kCodSol).asInteger();
        // The search only filters by day, unit and minimum scope. Whether the credentialing covers
        // this student's level, course or link is decided here, before a single field is changed.
        if (!ConsisteOrientacaoPossivel(codSol, Vinculo().CodPessoa, Vinculo().NrSeqAlunoCursoPG))
            return;
        q.field(kCodSol).setValue(codSol);
        // These fields belong to joined tables and would otherwise show the old advisor until the
        // list is read again. ConsisteOrientador and HabilitaTipo also read them from the row, so
        // they must follow the new choice.
        for (const char* c : {"DenominacaEscopoCredenc", "EscopoCredenciamento", "Vinculo"})
            q.field(QString::fromLatin1(c)).setValue(escolha.field(QString::fromLatin1(c)).value());
        q.field(QStringLiteral("ValidadeInicio")).setValue(dataDe(escolha.field(kInicio)));
        const QDate fim = dataDe(escolha.field(kFim));
        // An open-ended credentialing gives an invalid date, which is stored as null.
        q.field(QStringLiteral("ValidadeFim")).setValue(fim.isValid() ? QVariant(fim) : QVariant());
        q.field(QStringLiteral("NomeOrientador"))
            .setValue(escolha.field(QStringLiteral("NomePessoa")).value());
        // An external advisor only co-advises; a person's type is chosen anew.
        q.field(kTipo).setValue(escolha.field(kVinculo).asString() == kExterno ? kCoOrientacao : 0);
    });
    // The choice may have switched the row between a person and an external advisor, without any
    // scroll to trigger the update.
    HabilitaTipo();
}

// Tells whether a credentialing allows advising this student in this course link, by its scope: 3
// or less is refused, 4 goes by level group, 5 and 7 by the named student, 6 by the named course.
// A mismatch shows its own message, so the caller only has to stop.
bool TFrameOrientacaoAluno::ConsisteOrientacaoPossivel(qlonglong codSolCredenciamento,
                                                       qlonglong codPessoa,
                                                       qlonglong nrSeqAlunoCursoPG)
{
    const db::RowSet cred =
        db::select(m_contexto.db,
                   QStringLiteral("select * from v_CREDENCIAMENTO where CodSolCredenciamento = :S"),
                   {{QStringLiteral("S"), codSolCredenciamento}});
    const db::RowSet curso = db::select(
        m_contexto.db,
        QStringLiteral("select C.CodNivelCursoPG, C.CodOrgao, C.CodCurso from ALUNOCURSOPG A "
                       "join CURSOPG C on C.CodCurso = A.CodCurso "
                       "where A.CodPessoa = :P and A.NrSeqAlunoCursoPG = :N"),
        {{QStringLiteral("P"), codPessoa}, {QStringLiteral("N"), nrSeqAlunoCursoPG}});
    // Without the credentialing or the link's course there is nothing to compare, so the answer is
    // no, without a message.
    if (cred.isEmpty() || curso.isEmpty())
        return false;
    auto de = [&cred](const char* c) { return cred.integer(0, QString::fromLatin1(c)); };
    auto doCurso = [&curso](const char* c) { return curso.integer(0, QString::fromLatin1(c)); };
    const qlonglong escopo = de("EscopoCredenciamento");
    if (escopo <= 3) {
        avisa("Docente Credenciado apenas para Ensino!");
        return false;
    }
    if (escopo == 4) {
        // The unit is compared first, and the count query runs only when it matches. The
        // credentialing names a group of levels, so the student's level has to appear in
        // GRUPONIVELCURSOPG under that group; equal codes are not what is looked for.
        const bool nivel =
            doCurso("CodOrgao") == de("CodOrgao") &&
            db::selectValue(m_contexto.db,
                            QStringLiteral("select count(*) from GRUPONIVELCURSOPG where "
                                           "CodGrupoNivelCredenciado = :G and "
                                           "CodNivelCursoPG = :N"),
                            {{QStringLiteral("G"), de("CodGrupoNivelCredenciado")},
                             {QStringLiteral("N"), doCurso("CodNivelCursoPG")}})
                    .toLongLong() > 0;
        if (!nivel)
            avisa("Orientador não está credenciado para orientar nível deste aluno! Verifique.");
        return nivel;
    }
    if (escopo == 5 || escopo == 7) {
        // The link number must match as well as the person: a credentialing for the student's link
        // 1 does not serve for link 2 of the same student.
        const bool aluno =
            de("CodPessoaAlunoPG") == codPessoa && de("NrSeqAlunoCursoPG") == nrSeqAlunoCursoPG;
        if (!aluno)
            avisa("Docente não está credenciado para orientar este aluno! Verifique.");
        return aluno;
    }
    if (escopo == 6) {
        const bool doMesmo = de("CodCurso") == doCurso("CodCurso");
        if (!doMesmo)
            avisa("Docente não está credenciado para orientar o curso deste aluno! Verifique.");
        return doMesmo;
    }
    // Reached only by scopes above 7, which carry no further condition here.
    return true;
}

// The earliest start among the link's registrations with code 15, or an invalid date when there is
// none. Callers must test isValid before comparing.
QDate TFrameOrientacaoAluno::DataDefesa()
{
    const db::RowSet r =
        db::select(m_contexto.db,
                   QStringLiteral("select DataInicio from REGISTROALUNOPG where CodPessoa = :P and "
                                  "NrSeqAlunoCursoPG = :N and CodRegistroAluno = 15 "
                                  "order by DataInicio"),
                   {{QStringLiteral("P"), Vinculo().CodPessoa},
                    {QStringLiteral("N"), Vinculo().NrSeqAlunoCursoPG}});
    return r.isEmpty() ? QDate() : r.date(0, kInicio);
}

// Checks the current row before a save. On a failed rule it hands back the control to correct and
// the message to show.
bool TFrameOrientacaoAluno::ConsisteOrientador(QWidget*& controle, QString& mensagem)
{
    db::DataSet& q = QueryOrientacao;
    // An empty start becomes an invalid QDate, which sorts before every valid one. It therefore
    // passes the test against the end but fails the one against a known credentialing start.
    const QDate inicio = dataDe(q.field(kInicio));
    const QDate fim = dataDe(q.field(kFim));
    const QDate validade = dataDe(q.field(QStringLiteral("ValidadeInicio")));
    struct Regra
    {
        bool falha;
        QWidget* controle;
        const char* mensagem;
    };
    // All conditions are evaluated while the array is built, and the order only decides which
    // failure is reported first. Equal dates pass: with a credentialing from 10 March, a start on
    // 10 March is accepted and one on 9 March refused. An advising without an end skips the end
    // rule.
    const Regra regras[] = {
        {q.field(QStringLiteral("NomeOrientador")).asString().trimmed().isEmpty(),
         ui->EditOrientador, "Campo 'Orientador' deve ser preenchido! Verifique."},
        {q.field(kTipo).isNull() || q.field(kTipo).asInteger() < 1, ui->ComboTipoOrientacao,
         "Campo 'Tipo de Orientação' deve ser preenchido! Verifique."},
        {fim.isValid() && inicio > fim, ui->EditFim,
         "Fim não pode ser anterior ao Inicio! Verifique."},
        {validade.isValid() && inicio < validade, ui->EditInicio,
         "Início de Credenciamento não pode ser posterior ao Início da Orientação! Verifique."},
        {q.field(QStringLiteral("EscopoCredenciamento")).asInteger() == 7 &&
             q.field(kTipo).asInteger() != kCoOrientacao,
         ui->ComboTipoOrientacao,
         "Docente só pode co-orientar aluno! Verifique Tipo de Orientação."},
    };
    for (const Regra& r : regras) {
        if (r.falha) {
            controle = r.controle;
            mensagem = u8(r.mensagem);
            return false;
        }
    }
    // Kept out of the array because it needs a query, which runs only once the other rules hold.
    // An end on the defence day itself is accepted.
    const QDate defesa = DataDefesa();
    if (defesa.isValid() && fim.isValid() && fim > defesa) {
        // This message is shown right here, and controle and mensagem keep the values the caller
        // gave them.
        msg().show(ui::MessageKind::Information,
                   u8("Data de Fim da orientação não pode ser maior que Data de \r\nDefesa!"),
                   QMessageBox::Ok);
        return false;
    }
    return true;
}

// Inside the save's transaction: the sequence read here is not shared with
// another station's save.
void TFrameOrientacaoAluno::BeforePost(db::DataSet& q)
{
    // EscolheOrientador writes 0 for a person whose type is still to be chosen. Zero is no type,
    // so it goes to the database as null.
    if (!q.field(kTipo).isNull() && q.field(kTipo).asInteger() == 0)
        q.field(kTipo).clear();
    // Only a new row gets its keys, sequence and possible end here. An edited one keeps its
    // sequence number.
    if (q.state() == db::DataSetState::Insert) {
        q.field(kCodPessoa).setValue(Vinculo().CodPessoa);
        q.field(kNrSeq).setValue(Vinculo().NrSeqAlunoCursoPG);
        // Numbering runs separately for each student, link and credentialing: the first advising
        // gets 1, and after 1 and 2 comes 3. The row's CodSolCredenciamento must already be set,
        // since it is part of the search for the highest number.
        q.field(kNrSeqOrientacao)
            .setValue(db::selectValue(
                          m_contexto.db,
                          QStringLiteral("select coalesce(max(NrSeqOrientacao), 0) + 1 from "
                                         "ORIENTACAOPG where CodPessoa = :P and "
                                         "NrSeqAlunoCursoPG = :N and CodSolCredenciamento = :S"),
                          {{QStringLiteral("P"), Vinculo().CodPessoa},
                           {QStringLiteral("N"), Vinculo().NrSeqAlunoCursoPG},
                           {QStringLiteral("S"), q.field(kCodSol).value()}})
                          .toLongLong());
        // An advising typed open after the defence was registered ends on it.
        const QDate defesa = DataDefesa();
        // Applies only when the defence is later than the start. With a start on 1 March and a
        // defence on 20 June the end becomes 20 June; a start on or after 20 June leaves the end
        // empty, as filling it would give a period of no length or a reversed one.
        if (q.field(kFim).isNull() && defesa.isValid() && defesa > dataDe(q.field(kInicio)))
            q.field(kFim).setValue(defesa);
    }
    // Stamped on inserts and edits alike. The context's user must be set, because the pointer is
    // read without a test.
    q.field(QStringLiteral("UsuarioUltimaAtu")).setValue(m_contexto.usuario->CodPessoa);
    // The moment is handed over as text with a two-digit year and a 24-hour clock.
    q.field(QStringLiteral("DataUltimaAtu"))
        .setValue(db::Clock::nowOn(m_contexto.db).toString(QStringLiteral("dd/MM/yy hh:mm:ss")));
}

} // namespace alunos
