// The pickers of the enrolment rows and the main window's actions that open
// the special, post-doctoral and sandwich windows.
#include "alunos/comum.h"
#include "alunos/formalunodisciplina.h"
#include "components/localiza/pesquisa.h"
#include "frame/clausuladireitos.h"
#include "frame/formprincipal.h"
#include "pessoas/janelas.h"
#include "platform/db/dataset.h"
#include "platform/ui/messages.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace alunos {

namespace {

using localiza::Campo;

// The text of a period is its year, a slash and its order, such as 2024/1. Two casts of four
// characters and the slash give at most 9, the VARCHAR(9) of the column in EscolhePeriodo. It
// names the alias PL, so a query that uses it must call PERIODOLETIVO by that alias. There it is
// both the selected value and the expression behind the search column, and the two have to stay
// the same.
const QString kTextoPeriodoLetivo = QStringLiteral("CAST(PL.AnoPeriodo AS VARCHAR(4)) || '/' || "
                                                   "CAST(PL.OrdemPeriodo AS VARCHAR(4))");

// The text lives inside the function and is built at the first call, so it is ready whatever the
// order in which the program's globals start. The setter and the getter below share it through
// this reference.
QString& contatoCadastro()
{
    static QString contato = QStringLiteral("cadastro.instituicoes@qorva.edu.br");
    return contato;
}

// The window's copy of the choice's fields, by pairs (row field, choice field).
void copia(db::DataSet& destino, db::DataSet& escolha,
           std::initializer_list<std::pair<const char*, const char*>> campos)
{
    // The row's field comes first in a pair and the choice's second: {"InstituicaoOrigem",
    // "CodOrgao"} puts the chosen CodOrgao into InstituicaoOrigem. The fields are written
    // directly, so the row must already be in edit; the pickers ask registroEmEdicao for that
    // first.
    for (const auto& [para, de] : campos)
        destino.field(QString::fromLatin1(para))
            .setValue(escolha.field(QString::fromLatin1(de)).value());
}

} // namespace

void DefineContatoCadastroExterno(const QString& contato)
{
    contatoCadastro() = contato;
}

// The reference is to the shared text itself: a caller that keeps it sees the value change at the
// next DefineContatoCadastroExterno.
const QString& ContatoCadastroExterno()
{
    return contatoCadastro();
}

localiza::DefinicaoLocaliza DefinicaoPesquisaAlunoDisciplina(TipoAlunoDisciplina tipo,
                                                             bool escopoTotal, bool novo)
{
    // Indexed by the number of the enum value, so the order here must follow the enum and a new
    // kind needs its own entry. AbreAlunoDisciplina holds the same table for the insert right; the
    // two change together.
    static const char* const codigos[] = {"pg0002", "pg0172", "pg0191"};
    const QString codigo = QString::fromLatin1(codigos[static_cast<int>(tipo)]);
    // DISTINCT because a person with three enrolment rows of the kind would otherwise be listed
    // three times. SQL then wants the ordering column in the select list, which is why
    // NomeConsulta is selected.
    QStringList sql{QStringLiteral("SELECT DISTINCT P.NomePessoa, P.CodPessoa, P.NomeConsulta, "
                                   "P.CPF, P.NomeMae, P.DataNascimento"),
                    QStringLiteral("FROM ADMINI.v_PESSOA P JOIN ALUNODISCIPLINAPG AD ON "
                                   "AD.CodPessoa = P.CodPessoa")};
    // The pieces are put together in the order they are added, so this join has to come after FROM
    // and before WHERE.
    if (!escopoTotal)
        sql << frame::juncaoDireitoNoOrgao(QStringLiteral("AD.CodOrgao"),
                                           frame::aplicacaoSql(codigo));
    sql << QStringLiteral("WHERE AD.CodTipoVinculo = '%1'").arg(CodTipoVinculo(tipo))
        << QStringLiteral("ORDER BY P.NomeConsulta");
    // A restricted user's few persons are listed as the dialog opens.
    localiza::DefinicaoLocaliza d = pessoas::DefinicaoPesquisaPessoa(sql, !escopoTotal);
    // Added to the options already set by DefinicaoPesquisaPessoa, not put in their place.
    if (novo)
        d.Opcoes |= localiza::olBotaoNovo;
    return d;
}

void TFormAlunoDisciplina::EscolhePrograma()
{
    if (!registroEmEdicao())
        return;
    QStringList sql{QStringLiteral("select distinct O.CodOrgao, O.SiglaOrgao, O.NomeOrgao, "
                                   "O.NomeConsulta, PP.CodPrograma"),
                    QStringLiteral("from PROGRAMAPG PP join ADMINI.ORGAO O on O.CodOrgao = "
                                   "PP.CodOrgao")};
    // The rights are those of this window's own code, so a user may be offered different programs
    // in the three windows.
    if (!usuario().EscopoTotal)
        sql << frame::juncaoDireitoNoOrgao(QStringLiteral("O.CodOrgao"),
                                           frame::aplicacaoSql(CodigoAcao()));
    sql << QStringLiteral("order by O.NomeOrgao");
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaProgramaAlunoDisciplina", "Selecione Programa", sql,
        {Campo("SiglaOrgao", "Sigla").tipo("VARCHAR(8)").largura(70).sql("O.SiglaOrgao").visivel(),
         localiza::CampoNomeConsulta("Programa", "O.NomeConsulta").atual(),
         Campo("NomeOrgao", "Programa")
             .tipo("VARCHAR(72)")
             .largura(300)
             .sql("O.NomeOrgao")
             .visivel(),
         Campo("CodOrgao").tipo("INTEGER").largura(10).sql("O.CodOrgao"),
         Campo("CodPrograma").tipo("INTEGER").largura(10).sql("PP.CodPrograma")});
    d->Escolhe([this](db::DataSet& escolha) {
        db::DataSet& q = QueryDisciplina;
        // Compared before the copy below: once CodOrgao is overwritten the two would be equal and
        // the old program's period would stay in the row.
        const bool outro = q.field(QStringLiteral("CodOrgao")).asInteger() !=
                           escolha.field(QStringLiteral("CodOrgao")).asInteger();
        // Of these three, CodOrgao is the one saved with the row. NomeOrgao and CodPrograma come
        // from joins in the row's query and are copied so that the screen and the pickers of
        // period and project see the new program before the save.
        copia(
            q, escolha,
            {{"NomeOrgao", "NomeOrgao"}, {"CodOrgao", "CodOrgao"}, {"CodPrograma", "CodPrograma"}});
        // The first period is one of the program's.
        if (outro) {
            // The code and its shown text go together. FazConsistenciaAluno then refuses the row
            // until a period is picked again; choosing the same program once more leaves the
            // period alone.
            q.field(QStringLiteral("PeriodoLetivoInicio")).clear();
            q.field(QStringLiteral("InicioPeriodo")).clear();
        }
    });
}

// Offers the periods for the row's start, with a query that depends on the kind. The special
// window needs the program and compares with the program's first period; the other two also need
// the start date and compare years. What is missing is told to the user and nothing opens.
void TFormAlunoDisciplina::EscolhePeriodo()
{
    if (!registroEmEdicao())
        return;
    db::DataSet& q = QueryDisciplina;
    // PI is the program's first period and PL the candidates, tied by an equal SiglaPeriodo. The
    // join to the type is a left one, so a period without a type is still offered.
    QStringList sql{QStringLiteral("select ") + kTextoPeriodoLetivo +
                        QStringLiteral(" as PeriodoLetivo, TP.DenominacaoTipoPeriodo, "
                                       "PL.CodPeriodoLetivo"),
                    QStringLiteral("from PERIODOLETIVO PL left join TIPOPERIODO TP on "
                                   "TP.CodTipoPeriodo = PL.CodTipoPeriodo join PERIODOLETIVO PI "
                                   "on PI.SiglaPeriodo = PL.SiglaPeriodo join PROGRAMAPG PPG on "
                                   "PPG.PeriodoLetivoPrograma = PI.CodPeriodoLetivo")};
    db::Params params;
    if (m_tipo == TipoAlunoDisciplina::Especial) {
        if (q.field(QStringLiteral("CodOrgao")).isNull()) {
            informa(u8("O campo 'Programa' deve ser preenchido antes!"));
            return;
        }
        // Not before the program's first period, newest first.
        sql << QStringLiteral("where PPG.CodOrgao = :Orgao and (PL.AnoPeriodo > PI.AnoPeriodo or "
                              "(PL.AnoPeriodo = PI.AnoPeriodo and PL.OrdemPeriodo >= "
                              "PI.OrdemPeriodo))")
            << QStringLiteral("order by PL.AnoPeriodo desc, PL.OrdemPeriodo desc");
        // With a first period of 2010/2, 2010/1 is left out while 2010/2 and 2011/1 are offered: a
        // later year passes whatever its order, and the order counts within the same year.
        params[QStringLiteral("Orgao")] = q.field(QStringLiteral("CodOrgao")).value();
    } else {
        if (q.field(QStringLiteral("NomeOrgao")).asString().isEmpty()) {
            informa(u8("Programa deve estar preenchido!"));
            return;
        }
        // Read from the row, not from the box; registroEmEdicao above has already brought a date
        // typed just before the click into it.
        const QDate inicio = q.field(QStringLiteral("DataInicio")).asDate();
        if (!inicio.isValid()) {
            informa(u8("Data de Inicio deve estar preenchido!"));
            return;
        }
        // The program's kind of periods from the start's year on.
        sql << QStringLiteral("where PPG.CodPrograma = :Programa and PL.AnoPeriodo >= :Ano")
            << QStringLiteral("order by PL.CodPeriodoLetivo desc");
        params[QStringLiteral("Programa")] = q.field(QStringLiteral("CodPrograma")).value();
        // The comparison is by year alone: a start on 15 August 2024 gives 2024, so 2024/1 is
        // offered as well as 2024/2.
        params[QStringLiteral("Ano")] = inicio.year();
    }
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaPeriodoAlunoDisciplina", "Selecione o Período Letivo", sql,
        {Campo("PeriodoLetivo", "Período Letivo")
             .tipo("VARCHAR(9)")
             .largura(90)
             .sql(kTextoPeriodoLetivo)
             .visivel()
             .consulta()
             .atual(),
         Campo("DenominacaoTipoPeriodo", "Tipo")
             .tipo("VARCHAR(81)")
             .largura(200)
             .sql("TP.DenominacaoTipoPeriodo")
             .visivel(),
         Campo("CodPeriodoLetivo").tipo("INTEGER").largura(10).sql("PL.CodPeriodoLetivo")});
    localiza::ParametrosPesquisa(*d, params);
    d->Escolhe([&q](db::DataSet& escolha) {
        copia(q, escolha,
              {{"PeriodoLetivoInicio", "CodPeriodoLetivo"}, {"InicioPeriodo", "PeriodoLetivo"}});
    });
}

void TFormAlunoDisciplina::EscolheProjeto()
{
    if (!registroEmEdicao())
        return;
    db::DataSet& q = QueryDisciplina;
    // Both forms of the query filter by :Programa, so without a program there is nothing to search
    // in.
    if (q.field(QStringLiteral("CodPrograma")).isNull()) {
        informa(u8("Selecione um programa primeiro!"));
        return;
    }
    // Post-doctoral: projects born in the program's organ; sandwich: of a
    // research line of the program.
    const QString origem =
        m_tipo == TipoAlunoDisciplina::Sanduiche
            ? QStringLiteral("join LINHAPESQUISA L on L.CodLinha = P.CodLinha and "
                             "L.CodPrograma = :Programa")
            : QStringLiteral("join PROGRAMAPG PPG on PPG.CodOrgao = P.LocalOrigem and "
                             "PPG.CodPrograma = :Programa");
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaProjetoAlunoDisciplina", "Selecione o Projeto",
        {QStringLiteral("select P.TituloProjeto, P.CodProjeto"),
         QStringLiteral("from PROJETOPESQUISA P ") + origem,
         QStringLiteral("order by P.TituloProjeto")},
        {Campo("TituloProjeto", "Projeto")
             .tipo("VARCHAR(200)")
             .largura(400)
             .sql("P.TituloProjeto")
             .visivel()
             .consulta()
             .atual(),
         Campo("CodProjeto").tipo("INTEGER").largura(10).sql("P.CodProjeto")});
    localiza::ParametrosPesquisa(
        *d, {{QStringLiteral("Programa"), q.field(QStringLiteral("CodPrograma")).value()}});
    d->Escolhe([&q](db::DataSet& escolha) {
        copia(q, escolha, {{"CodProjeto", "CodProjeto"}, {"TituloProjeto", "TituloProjeto"}});
    });
}

void TFormAlunoDisciplina::EscolheInstituicaoOrigem()
{
    db::DataSet& q = QueryDisciplina;
    // Unlike the pickers above, a row without a program ends this one with no message.
    if (!registroEmEdicao() || q.field(QStringLiteral("CodOrgao")).isNull())
        return;
    // The join keeps the organs that have a row in ORGAOEXTERNO. An institution not registered
    // there can't be chosen, hence the notice AbreAlunoDisciplina gives before a new sandwich
    // student.
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaInstituicaoOrigem", "Selecione a Instituição",
        {QStringLiteral("select O.CodOrgao, O.NomeOrgao, O.SiglaOrgao"),
         QStringLiteral("from ADMINI.ORGAO O join ADMINI.ORGAOEXTERNO OE on OE.CodOrgao = "
                        "O.CodOrgao"),
         QStringLiteral("order by O.NomeOrgao")},
        {Campo("NomeOrgao", "Instituição")
             .tipo("VARCHAR(72)")
             .largura(300)
             .sql("O.NomeOrgao")
             .visivel()
             .consulta()
             .atual(),
         Campo("SiglaOrgao", "Sigla").tipo("VARCHAR(8)").largura(70).sql("O.SiglaOrgao").visivel(),
         Campo("CodOrgao").tipo("INTEGER").largura(10).sql("O.CodOrgao")});
    d->Escolhe([&q](db::DataSet& escolha) {
        // InstituicaoOrigem is the stored code; OrgaoOrigem is the alias the row's query gives to
        // the joined name and is for display.
        copia(q, escolha, {{"InstituicaoOrigem", "CodOrgao"}, {"OrgaoOrigem", "NomeOrgao"}});
    });
}

void TFormAlunoDisciplina::EscolheNivelOrigem()
{
    db::DataSet& q = QueryDisciplina;
    if (!registroEmEdicao() || q.field(QStringLiteral("CodOrgao")).isNull())
        return;
    // Levels with code 4 or higher are not offered. Code 4 is also the one that the checks for a
    // regular course leave out of their counts.
    auto d = localiza::CriaPesquisa(Conexao(), this, "LocalizaNivelOrigem", "Selecione o Nível",
                                    {QStringLiteral("select CodNivelCursoPG, NomeNivelCursoPG"),
                                     QStringLiteral("from NIVELCURSOPG where CodNivelCursoPG < 4"),
                                     QStringLiteral("order by NomeNivelCursoPG")},
                                    {Campo("NomeNivelCursoPG", "Nível")
                                         .tipo("VARCHAR(72)")
                                         .largura(250)
                                         .visivel()
                                         .consulta()
                                         .atual(),
                                     Campo("CodNivelCursoPG").tipo("INTEGER").largura(10)});
    d->Escolhe([&q](db::DataSet& escolha) {
        copia(q, escolha,
              {{"CodNivelCursoPGOrigem", "CodNivelCursoPG"},
               {"NomeNivelCursoPG", "NomeNivelCursoPG"}});
    });
}

void TFormAlunoDisciplina::EscolheOrientadorOrigem()
{
    // The program isn't asked for here, since the query doesn't depend on it.
    if (!registroEmEdicao())
        return;
    db::DataSet& q = QueryDisciplina;
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaOrientadorOrigem", "Selecione o Orientador",
        {QStringLiteral("select CodPessoaExterna, NomePessoaExterna, Instituicao"),
         QStringLiteral("from PESSOAEXTERNAENSINO"), QStringLiteral("order by NomePessoaExterna")},
        {Campo("NomePessoaExterna", "Nome")
             .tipo("VARCHAR(72)")
             .largura(250)
             .visivel()
             .consulta()
             .atual(),
         Campo("Instituicao", "Instituição").tipo("VARCHAR(72)").largura(200).visivel(),
         Campo("CodPessoaExterna").tipo("INTEGER").largura(10)});
    d->Escolhe([&q](db::DataSet& escolha) {
        // NomeExaminador is the alias of the external person's name in the row's query;
        // OrientadorOrigem is what gets saved.
        copia(q, escolha,
              {{"OrientadorOrigem", "CodPessoaExterna"}, {"NomeExaminador", "NomePessoaExterna"}});
    });
}

namespace {

// Windows are told apart by objectName, so the name given by RegistraJanelasAlunoDisciplina has to
// equal the one the window sets on itself. With another name the open window isn't found and a
// second one would be created.
QMdiSubWindow* janelaAberta(frame::TFormPrincipal& principal, const QString& nome)
{
    for (QMdiSubWindow* sub : principal.mdiArea()->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == nome)
            return sub;
    return nullptr;
}

// The person search of the kind, then its window: on the chosen person, or
// on a new record when the search ended on "Novo" and the user may insert.
template <class Janela>
void AbreAlunoDisciplina(frame::TFormPrincipal& principal, TipoAlunoDisciplina tipo,
                         const char* nomePesquisa, const char* nomeJanela)
{
    const frame::Contexto contexto = principal.contexto();
    auto dialogo = localiza::CriaPesquisa(
        contexto.db, &principal, nomePesquisa,
        DefinicaoPesquisaAlunoDisciplina(tipo, contexto.usuario->EscopoTotal, true));
    // Stays 0 when the search ends on "Novo", as there is no chosen person to read.
    qlonglong codigo = 0;
    localiza::TLocalizaBDDialog* d = dialogo.get();
    // A false result from Escolhe alone doesn't mean the user gave up: "Novo" counts as an answer
    // too. The action ends when there was neither a choice nor "Novo".
    if (!dialogo->Escolhe([&](db::DataSet& escolha) {
            if (!d->NovoClicado())
                codigo = escolha.field(QStringLiteral("CodPessoa")).asInteger();
        }) &&
        !d->NovoClicado())
        return;
    // Read before the reset below, which destroys the dialog that d points to.
    const bool novo = d->NovoClicado();
    dialogo.reset();
    static const char* const codigos[] = {"pg0002", "pg0172", "pg0191"};
    // "Novo" is offered to everyone by the search (the `true` above), so the insert right is asked
    // here, before an open window of the kind is closed for nothing.
    if (novo &&
        !contexto.usuario->direitos(QString::fromLatin1(codigos[static_cast<int>(tipo)])).novo) {
        msg().information(u8("Operação não permitida para usuário!"), kTituloSistema);
        return;
    }
    if (novo && tipo == TipoAlunoDisciplina::Sanduiche)
        msg().information(u8("Antes de incluir verifique se a instituição de origem do aluno "
                             "consta no cadastro de instituições externas!\n(CADASTRO - "
                             "INSTITUIÇÃO EXTERNA)\n\nSe não constar, solicite cadastramento "
                             "para ") +
                              ContatoCadastroExterno() + QStringLiteral("!"),
                          kTituloSistema);
    // One window of the kind at a time: the open one closes first, asking
    // about unsaved edits; keeping it ends the action.
    if (QMdiSubWindow* sub = janelaAberta(principal, QString::fromLatin1(nomeJanela))) {
        // close() returns false when the window refuses to close.
        if (!sub->widget()->close())
            return;
        delete sub;
    }
    // Set on both paths, so a value left by an earlier opening doesn't carry over, and before the
    // window is created.
    principal.NovoAlunoSolicitado = novo;
    QWidget* criada = nullptr;
    principal.CriaJanela(Janela::staticMetaObject, &criada, true,
                         [&contexto]() -> QWidget* { return new Janela(contexto); });
    // Null when no window of this kind came back; the steps below need one.
    auto* janela = qobject_cast<Janela*>(criada);
    if (!janela)
        return;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(janela->parentWidget()))
        sub->move(0, 0);
    // Inclusao acts on the tab in view, so the person's tab is brought up before either path.
    janela->MostraAbaPessoa();
    if (novo) {
        // Shown first because Inclusao runs the person search over the window, and may close the
        // window when that search is abandoned. Nothing touches janela after it.
        janela->show();
        janela->Inclusao();
        return;
    }
    // The person is loaded before the window appears; the tab's code, dataset and state are
    // applied last, when there is a record for them to reflect.
    janela->AbrePessoa(codigo);
    janela->show();
    janela->PageControlAlunoChange();
}

} // namespace

// Ties an action to its window class, kind, search name and window name. The four must agree
// within a call: the kind chooses the rights code and the rows searched, and the window name is
// what finds the one already open. The handlers keep a reference to the main window, which
// therefore has to outlive them.
void RegistraJanelasAlunoDisciplina(frame::TFormPrincipal& principal)
{
    principal.LigaAcao(QStringLiteral("ActionAlunoEspecial"), [&principal] {
        AbreAlunoDisciplina<TFormAlunoEspecial>(principal, TipoAlunoDisciplina::Especial,
                                                "LocalizaAlunoEspecial", "FormAlunoEspecial");
    });
    principal.LigaAcao(QStringLiteral("ActionAlunoPosDoutorado"), [&principal] {
        AbreAlunoDisciplina<TFormAlunoPosDoutorado>(principal, TipoAlunoDisciplina::PosDoutorado,
                                                    "LocalizaAlunoPosDoutorado",
                                                    "FormAlunoPosDoutorado");
    });
    principal.LigaAcao(QStringLiteral("ActionAlunoSanduiche"), [&principal] {
        AbreAlunoDisciplina<TFormAlunoSanduiche>(principal, TipoAlunoDisciplina::Sanduiche,
                                                 "LocalizaAlunoSanduiche", "FormAlunoSanduiche");
    });
}

} // namespace alunos
