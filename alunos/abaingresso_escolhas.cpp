// The pickers of the ingress tab: course, units, planned activity, area,
// line, entry group, and the co-tutelle's institution and advisor.
#include "alunos/abaingresso.h"
#include "alunos/campos.h"
#include "alunos/comum.h"
#include "components/localiza/pesquisa.h"
#include "cursos/formselecaocurso.h"
#include "frame/dadoslocaliza.h"
#include "platform/db/sql.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messages.h"
#include "ui_abaingresso.h"

namespace alunos {

// Fills the link being edited with a course from the selection window. Nothing is saved here: the
// values only go into the open record, and a link that is not being edited is left untouched
// without a message.
void TAbaIngresso::BotaoCursoClick()
{
    db::DataSet& q = QueryAlunoCursoPG;
    if (!editando(q))
        return;
    cursos::TFormSelecaoCurso selecao(m_contexto, this, 2, 0);
    // Both signs of a choice are required, the dialog result 1 and Selecionou 1. On any other
    // outcome the link and the remembered picks stay as they were.
    if (ui::DialogRunner::instance().run(selecao) != 1 || selecao.Selecionou != 1)
        return;
    q.field(QStringLiteral("NomeNivelCursoPG")).setValue(selecao.NomeNivelCursoPG);
    q.field(QStringLiteral("NomeCurso")).setValue(selecao.NomeCurso);
    q.field(kCodCurso).setValue(selecao.CodCurso);
    if (selecao.EdicaoCurso) {
        q.field(QStringLiteral("EdicaoCurso")).setValue(selecao.EdicaoCurso);
        q.field(QStringLiteral("AnoEdicaoCurso")).setValue(selecao.AnoInicio);
        q.field(QStringLiteral("TurmaEdicaoCurso")).setValue(selecao.TurmaEdicaoCurso);
        q.field(QStringLiteral("SiglaTurmaEdicao")).setValue(selecao.SiglaTurmaEdicao);
    }
    // The scope is looked up from the code of the chosen level. A null result becomes an empty
    // string, and that empty string is then both stored in the link and handed to
    // AlternaPainelAluno.
    const QString ambito =
        db::selectValue(m_contexto.db,
                        QStringLiteral("select AmbitoNivelCursoPG from NIVELCURSOPG where "
                                       "CodNivelCursoPG = :N"),
                        {{QStringLiteral("N"), selecao.CodNivelCursoPG}})
            .toString();
    q.field(kAmbito).setValue(ambito);
    // Replaced together on each confirmed pick, so level, edition and class describe the same
    // choice. Setting one without the others would mix two picks.
    m_nivelEscolhido = selecao.CodNivelCursoPG;
    m_edicaoEscolhida = selecao.EdicaoCurso;
    m_turmaEscolhida = selecao.TurmaEdicaoCurso;
    // Comes after the link has its new course and scope, so the panel is switched with the same
    // scope that was just stored.
    AlternaPainelAluno(ambito);
}

// One unit picker for several buttons: the caller passes the window title and the two link fields
// that receive the code and the name. Both names must be fields of QueryAlunoCursoPG, because the
// choice is written straight into them.
void TAbaIngresso::EscolheOrgao(const char* titulo, const QString& campoCodigo,
                                const QString& campoNome)
{
    db::DataSet& q = QueryAlunoCursoPG;
    if (!editando(q))
        return;
    using localiza::Campo;
    // The left join keeps units without a country in the list. CodOrgao is not marked visible but
    // has to stay in the select, since the choice below reads it.
    auto d = localiza::CriaPesquisa(
        m_contexto.db, this, "LocalizaOrgaoAluno", titulo,
        {QStringLiteral("select O.CodOrgao, O.NomeOrgao, O.SiglaOrgao, O.NomeConsulta, "
                        "P.NomePais"),
         QStringLiteral("from ADMINI.ORGAO O left join ADMINI.PAIS P on P.CodPais = O.CodPais"),
         QStringLiteral("order by O.NomeOrgao")},
        {Campo("NomeOrgao", "Nome do Órgão")
             .tipo("VARCHAR(72)")
             .largura(400)
             .sql("O.NomeOrgao")
             .visivel(),
         frame::CampoSiglaOrgao("O.SiglaOrgao"),
         localiza::CampoNomeConsulta("Nome do Órgão", "O.NomeConsulta").atual(),
         Campo("NomePais", "País").tipo("VARCHAR(72)").largura(120).sql("P.NomePais").visivel(),
         Campo("CodOrgao").tipo("INTEGER").largura(10).sql("O.CodOrgao")},
        false);
    // Code and name are written together so that the name on screen belongs to the stored code.
    // The lambda captures the parameters by reference and may therefore run only while this method
    // is still active.
    d->Escolhe([&](db::DataSet& escolha) {
        q.field(campoCodigo).setValue(escolha.field(QStringLiteral("CodOrgao")).value());
        q.field(campoNome).setValue(escolha.field(QStringLiteral("NomeOrgao")).value());
    });
}

// Picks the planned activity for the link being edited. The search reads a single table without
// conditions, so it needs no parameters and the fields need no qualified column expression, unlike
// the joined searches.
void TAbaIngresso::BotaoAtividadeClick()
{
    db::DataSet& q = QueryAlunoCursoPG;
    if (!editando(q))
        return;
    using localiza::Campo;
    auto d = localiza::CriaPesquisa(
        m_contexto.db, this, "LocalizaAtividadePretendida", "Selecione a Atividade Pretendida",
        {QStringLiteral("select CodTipoAtivPretendida, NomeTipoAtivPretendida"),
         QStringLiteral("from TIPOATIVPRETENDIDA")},
        {Campo("NomeTipoAtivPretendida", "Atividade")
             .tipo("VARCHAR(72)")
             .largura(300)
             .visivel()
             .consulta()
             .atual(),
         Campo("CodTipoAtivPretendida").tipo("INTEGER").largura(10)});
    d->Escolhe([&](db::DataSet& escolha) {
        // The search columns and the link fields have the same names, so one list serves both
        // sides. Renaming a column on one side means renaming it on the other.
        for (const char* c : {"CodTipoAtivPretendida", "NomeTipoAtivPretendida"})
            q.field(QString::fromLatin1(c)).setValue(escolha.field(QString::fromLatin1(c)).value());
    });
}

// Offers the areas of concentration attached to the link's course through CONCENTRACAOCURSO, not
// the whole AREACONCENTRACAO table.
void TAbaIngresso::BotaoAreaClick()
{
    db::DataSet& q = QueryAlunoCursoPG;
    if (!editando(q))
        return;
    using localiza::Campo;
    // The join compares the area code and the program code. On the area code alone, a course could
    // be matched with an area of another program that has the same number.
    auto d = localiza::CriaPesquisa(
        m_contexto.db, this, "LocalizaAreaAluno", "Selecione a Área de Concentração",
        {QStringLiteral("select A.NomeAreaConcentracao, C.CodAreaConcentracao, C.CodPrograma"),
         QStringLiteral("from AREACONCENTRACAO A join CONCENTRACAOCURSO C on "
                        "A.CodAreaConcentracao = C.CodAreaConcentracao and "
                        "A.CodPrograma = C.CodPrograma"),
         QStringLiteral("where C.CodCurso = :CodCurso")},
        {Campo("NomeAreaConcentracao", "Área de Concentração")
             .tipo("VARCHAR(255)")
             .largura(300)
             .sql("A.NomeAreaConcentracao")
             .visivel()
             .consulta()
             .atual(),
         Campo("CodAreaConcentracao").tipo("INTEGER").largura(10).sql("C.CodAreaConcentracao"),
         Campo("CodPrograma").tipo("INTEGER").largura(10).sql("C.CodPrograma")});
    // The course is read from the open record, so one picked a moment ago filters the areas even
    // before the link is saved.
    localiza::ParametrosPesquisa(*d, {{kCodCurso, q.field(kCodCurso).value()}});
    d->Escolhe([&](db::DataSet& escolha) {
        // The program travels with the area because the two codes together identify it; copying
        // only the area code would lose half of the reference.
        for (const char* c : {"CodAreaConcentracao", "CodPrograma", "NomeAreaConcentracao"})
            q.field(QString::fromLatin1(c)).setValue(escolha.field(QString::fromLatin1(c)).value());
    });
}

// Picks the research line, narrowed to the link's program when there is one. The condition is
// therefore added to the statement at run time and is not part of a fixed text.
void TAbaIngresso::BotaoLinhaClick()
{
    db::DataSet& q = QueryAlunoCursoPG;
    if (!editando(q))
        return;
    using localiza::Campo;
    // The filter reads CodProgramaAluno, a different field from the CodPrograma that the area
    // picker writes.
    const QVariant programa = q.field(QStringLiteral("CodProgramaAluno")).value();
    QStringList sql{QStringLiteral("select NomeLinhaPesquisa, CodLinha"),
                    QStringLiteral("from LINHAPESQUISA")};
    // Without the link's program every line is offered.
    if (!programa.isNull())
        sql << QStringLiteral("where CodPrograma = :CodPrograma");
    auto d = localiza::CriaPesquisa(m_contexto.db, this, "LocalizaLinhaAluno",
                                    "Selecione a Linha de Pesquisa", sql,
                                    {Campo("NomeLinhaPesquisa", "Linha de Pesquisa")
                                         .tipo("VARCHAR(200)")
                                         .largura(300)
                                         .visivel()
                                         .consulta()
                                         .atual(),
                                     Campo("CodLinha").tipo("INTEGER").largura(10)});
    // Passed in both cases, although the statement contains :CodPrograma only when the program is
    // not null. With program 12 the list holds the lines of program 12.
    localiza::ParametrosPesquisa(*d, {{QStringLiteral("CodPrograma"), programa}});
    d->Escolhe([&](db::DataSet& escolha) {
        for (const char* c : {"CodLinha", "NomeLinhaPesquisa"})
            q.field(QString::fromLatin1(c)).setValue(escolha.field(QString::fromLatin1(c)).value());
    });
}

// The button has two roles. Outside editing it shows the details of the link's entry group in a
// message; during editing it opens a picker limited to the link's course.
void TAbaIngresso::BotaoGrupoIngressoClick()
{
    db::DataSet& q = QueryAlunoCursoPG;
    // The other pickers stop when nothing is being edited, but this one goes on to read fields, so
    // it first needs an open list with a current row.
    if (!q.isActive() || q.isEmpty())
        return;
    if (!editando(q)) {
        if (q.field(QStringLiteral("NrSeqGrupoIngresso")).isNull()) {
            msg().information(u8("Não há grupo de ingresso para ser visualizado!"), kTituloSistema);
            return;
        }
        // The group is found by course and sequence number together. Institution, city and state
        // are left joins because a group may lack them; course and period are inner joins, so
        // without either of them no row comes back.
        const db::RowSet g = db::select(
            m_contexto.db,
            QStringLiteral(
                "select GI.CodGrupoIngresso, PL.AnoPeriodo, PL.OrdemPeriodo, "
                "C.NomeCurso, O.NomeOrgao, U.NomeEstado, M.NomeMunicipio "
                "from GRUPOINGRESSOPG GI join CURSOQORVA C on C.CodCurso = GI.CodCurso "
                "join PERIODOLETIVO PL on PL.CodPeriodoLetivo = GI.PeriodoLetivoIngresso "
                "left join ADMINI.ORGAO O on O.CodOrgao = GI.CodOrgaoInstituicao "
                "left join ADMINI.MUNICIPIO M on M.CodMunicipio = GI.CodCidade "
                "left join ADMINI.UF U on U.UF = GI.UF "
                "where GI.CodCurso = :C and GI.NrSeqGrupoIngresso = :G"),
            {{QStringLiteral("C"), q.field(kCodCurso).value()},
             {QStringLiteral("G"), q.field(QStringLiteral("NrSeqGrupoIngresso")).value()}});
        if (g.isEmpty())
            return;
        // The arg call with several values fills all the places in one pass, so a percent sign
        // inside a course name is not taken for another place. Year 2024 and order 1 show as
        // "Período: 2024/1".
        QString texto = QStringLiteral("Grupo de Ingresso: %1\nPeríodo: %2/%3\nCurso: %4\n")
                            .arg(g.text(0, QStringLiteral("CodGrupoIngresso")),
                                 g.text(0, QStringLiteral("AnoPeriodo")),
                                 g.text(0, QStringLiteral("OrdemPeriodo")),
                                 g.text(0, QStringLiteral("NomeCurso")));
        // Only details that have a text get a line. A group with a city but no institution or
        // state shows "Cidade: " right after the course line.
        for (const auto& [rotulo, coluna] :
             {std::pair{"Instituição: ", "NomeOrgao"}, std::pair{"UF: ", "NomeEstado"},
              std::pair{"Cidade: ", "NomeMunicipio"}})
            if (!g.text(0, QString::fromLatin1(coluna)).isEmpty())
                texto += u8(rotulo) + g.text(0, QString::fromLatin1(coluna)) + QLatin1Char('\n');
        msg().information(texto, kTituloSistema);
        return;
    }
    // The search below is bound to a course, so without one there would be no groups to offer; the
    // message says what to do first.
    if (q.field(kCodCurso).isNull()) {
        msg().information(QStringLiteral("Selecione um Curso!"), kTituloSistema);
        return;
    }
    using localiza::Campo;
    // Two texts are built in the statement: group "A1" in period 2024/1 gives PeriodoLetivo
    // "2024/1" and GrupoIngresso "A1 - 2024/1". The declared sizes follow from the parts: 4 + 1 +
    // 4 = 9 for the period, and 8 + 3 + 9 = 20 for the group. Widening the group code means
    // widening the 20 as well.
    auto d = localiza::CriaPesquisa(
        m_contexto.db, this, "LocalizaGrupoIngresso", "Selecione o Grupo de Ingresso",
        {QStringLiteral("select GI.CodGrupoIngresso, O.NomeOrgao, M.NomeMunicipio, "
                        "GI.NrSeqGrupoIngresso, CAST(PL.AnoPeriodo AS VARCHAR(4)) || '/' || "
                        "CAST(PL.OrdemPeriodo AS VARCHAR(4)) as PeriodoLetivo, "
                        "GI.CodGrupoIngresso || ' - ' || CAST(PL.AnoPeriodo AS VARCHAR(4)) || "
                        "'/' || CAST(PL.OrdemPeriodo AS VARCHAR(4)) as GrupoIngresso"),
         QStringLiteral("from GRUPOINGRESSOPG GI join PERIODOLETIVO PL on PL.CodPeriodoLetivo = "
                        "GI.PeriodoLetivoIngresso left join ADMINI.ORGAO O on O.CodOrgao = "
                        "GI.CodOrgaoInstituicao left join ADMINI.MUNICIPIO M on M.CodMunicipio = "
                        "GI.CodCidade"),
         QStringLiteral("where GI.CodCurso = :CodCurso")},
        {Campo("CodGrupoIngresso", "Grupo")
             .tipo("VARCHAR(8)")
             .largura(80)
             .sql("GI.CodGrupoIngresso")
             .visivel()
             .consulta()
             .atual(),
         Campo("NomeOrgao", "Instituição")
             .tipo("VARCHAR(72)")
             .largura(200)
             .sql("O.NomeOrgao")
             .visivel(),
         Campo("NomeMunicipio", "Cidade")
             .tipo("VARCHAR(72)")
             .largura(120)
             .sql("M.NomeMunicipio")
             .visivel(),
         Campo("PeriodoLetivo", "Período").tipo("VARCHAR(9)").largura(60).visivel(),
         Campo("NrSeqGrupoIngresso").tipo("INTEGER").largura(10).sql("GI.NrSeqGrupoIngresso"),
         Campo("GrupoIngresso").tipo("VARCHAR(20)").largura(10)});
    localiza::ParametrosPesquisa(*d, {{kCodCurso, q.field(kCodCurso).value()}});
    d->Escolhe([&](db::DataSet& escolha) {
        // The group code goes to a link field of another name, TurmaIngresso, so it stays outside
        // the loop, which copies only columns named alike on both sides.
        q.field(QStringLiteral("TurmaIngresso"))
            .setValue(escolha.field(QStringLiteral("CodGrupoIngresso")).value());
        for (const char* c : {"NrSeqGrupoIngresso", "GrupoIngresso"})
            q.field(QString::fromLatin1(c)).setValue(escolha.field(QString::fromLatin1(c)).value());
    });
}

// Works on the co-tutelle agreement and not on the link, so it is QueryCoTutela that must be in
// editing.
void TAbaIngresso::BotaoInstituicaoClick()
{
    db::DataSet& q = QueryCoTutela;
    if (!editando(q))
        return;
    // The search definition comes from the frame. This method relies on its result having the
    // columns CodOrgao and NomeOrgao, which are read below.
    auto d = localiza::CriaPesquisa(m_contexto.db, this, "LocalizaOrgaoExterno",
                                    frame::DefinicaoLocalizaOrgaoExterno());
    d->Escolhe([&](db::DataSet& escolha) {
        q.field(QStringLiteral("CodOrgaoInstituicao"))
            .setValue(escolha.field(QStringLiteral("CodOrgao")).value());
        q.field(QStringLiteral("NomeOrgao"))
            .setValue(escolha.field(QStringLiteral("NomeOrgao")).value());
    });
}

// Picks the external advisor of the co-tutelle agreement from PESSOAEXTERNAENSINO, again only
// while the agreement is being edited.
void TAbaIngresso::BotaoOrientadorClick()
{
    db::DataSet& q = QueryCoTutela;
    if (!editando(q))
        return;
    using localiza::Campo;
    // The select renames two columns, while .sql() gives their real names: standard SQL does not
    // accept a select alias inside a where clause.
    auto d = localiza::CriaPesquisa(
        m_contexto.db, this, "LocalizaOrientadorExterno", "Selecione o Orientador",
        {QStringLiteral("select NomePessoaExterna as NomeExaminador, CodPessoaExterna as "
                        "CodExaminadorExterno, CPF, RegistroGeral, NomeConsulta"),
         QStringLiteral("from PESSOAEXTERNAENSINO"), QStringLiteral("order by NomePessoaExterna")},
        {Campo("NomeExaminador", "Nome")
             .tipo("VARCHAR(72)")
             .largura(300)
             .sql("NomePessoaExterna")
             .visivel(),
         localiza::CampoNomeConsulta("Nome", "NomeConsulta").atual(),
         Campo("CPF").tipo("BIGINT").largura(100).visivel().consulta(),
         Campo("RegistroGeral", "RG").tipo("VARCHAR(14)").largura(90).visivel().consulta(),
         Campo("CodExaminadorExterno").tipo("INTEGER").largura(10).sql("CodPessoaExterna")},
        false);
    // Translates the aliases back to the agreement's own fields: CodExaminadorExterno goes to
    // OrientadorExterno and NomeExaminador to NomePessoaExterna.
    d->Escolhe([&](db::DataSet& escolha) {
        q.field(QStringLiteral("OrientadorExterno"))
            .setValue(escolha.field(QStringLiteral("CodExaminadorExterno")).value());
        q.field(QStringLiteral("NomePessoaExterna"))
            .setValue(escolha.field(QStringLiteral("NomeExaminador")).value());
    });
}

} // namespace alunos
