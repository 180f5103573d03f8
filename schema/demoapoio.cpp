// Demonstration rows of the reference tables, the event types and the help texts.
#include "platform/db/sql.h"
#include "platform/util/product.h"
#include "schema/demodata.h"
#include "schema/demovalores.h"

#include <QDateTime>
#include <initializer_list>

namespace schema {

using demo::u8;

namespace {

// Fills the reference tables in three ways, depending on what a row holds. Tables with just a code
// and a name are described by Tabela entries, and one loop builds their INSERT and numbers the
// names from 1. Tables with more columns or codes of their own go through the linhas helper, which
// sends one statement with a list of parameter sets. The registration types are inserted one at a
// time from a local struct, since their situation may be NULL. Some rows rely on earlier
// numbering: the event levels use course level 2, which comes from a name's place in its list.
struct Tabela
{
    // Pasted into the statement as it stands, so a table of another schema carries its prefix
    // here, as in ADMINI.TIPOENDERECO.
    const char* tabela;
    // Column that receives the running number, not a value from the list.
    const char* chave;
    const char* nome;
    // The place of a name decides its code, so a new name belongs at the end; one put in the
    // middle would shift the codes after it. The list does not own its elements: they live as long
    // as the array it is initialized in, so a Tabela must not be copied out to outlive that array.
    std::initializer_list<const char*> nomes;
};

} // namespace

// Must run before insertDemoAlunosStricto, which looks up the levels and the DESLIGADO
// registration types and returns without inserting when they are missing.
void insertDemoApoio(const QSqlDatabase& c)
{
    // Some positions carry meaning beyond this list. The twelve names of MES start with January,
    // so each code equals the calendar month, and Pós-Graduação is second in NIVELCURSO, so its
    // code is the 2 written into TIPOEVENTONIVELCURSO below.
    const Tabela simples[] = {
        {"TIPOATIVPRETENDIDA",
         "CodTipoAtivPretendida",
         "NomeTipoAtivPretendida",
         {"Docência", "Pesquisa", "Atividade profissional"}},
        {"TIPOMODALINGRESSO",
         "CodTipoModalidade",
         "NomeTipoModalidade",
         {"Processo seletivo", "Transferência", "Convênio"}},
        {"NIVELCURSO",
         "CodNivelCurso",
         "NomeNivelCurso",
         {"Graduação", "Pós-Graduação", "Extensão"}},
        {"TIPOVINCULOEMPREGO",
         "CodTipoVinculoEmprego",
         "NomeTipoVinculoEmprego",
         {"Sem vínculo", "Servidor público", "Empresa privada"}},
        {"MES",
         "CodMes",
         "DenominacaoMes",
         {"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho", "Julho", "Agosto", "Setembro",
          "Outubro", "Novembro", "Dezembro"}},
        {"REGIMECURSO",
         "CodRegimeCurso",
         "DenominacaoRegimeCurso",
         {"Semestral", "Anual", "Modular"}},
        {"IDIOMA", "CodIdioma", "NomeIdioma", {"Português", "Inglês", "Espanhol", "Francês"}},
        {"PERIODICIDADE",
         "CodPeriodicidade",
         "DenominacaoPeriodicidade",
         {"Semestral", "Anual", "Trimestral"}},
        {"MANTENEDOR",
         "CodMantenedor",
         "DenominacaoMantenedor",
         {"Universidade", "Fundação de apoio", "Convênio externo"}},
        {"SITUACAOEDICAOCURSOPG",
         "CodSitEdicaoCursoPG",
         "DenominacaoSitEdicaoCursoPG",
         {"Planejada", "Em andamento", "Encerrada", "Cancelada"}},
        {"ESCOPOCREDENCIAMENTO",
         "CodEscopoCredenc",
         "DenominacaEscopoCredenc",
         {"Ensino", "Atividade de ensino", "Curso", "Grupo de níveis", "Aluno",
          "Curso (lato sensu)", "Aluno (coorientação)"}},
        {"TIPORECITAL",
         "CodTipoRecital",
         "DenominacaoTipoRecital",
         {"Recital de meio de curso", "Recital de conclusão"}},
        {"INSTRUMENTOMUSICAL",
         "CodInstrumentoMusical",
         "DenominacaoInstrumentoMusical",
         {"Piano", "Violino", "Violoncelo", "Flauta transversal"}},
        {"TIPOMODALIDADEEXAMEQUALIFICA",
         "CodModalidadeExameQualificacao",
         "DenominaModalidadeExameQualifi",
         {"Oral", "Escrito", "Oral e escrito"}},
        {"ETAPAPROJETOALUNOPG",
         "CodEtapaProjetoAlunoPG",
         "DenominaEtapaProjetoAlunoPG",
         {"Em elaboração", "Entregue", "Em avaliação", "Concluído"}},
        {"ADMINI.TIPOENDERECO",
         "CodTipoEndereco",
         "DenominacaoTipoEndereco",
         {"Residencial", "Comercial", "Correspondência"}},
        {"ADMINI.TIPOVISTOESTRANGEIRO",
         "CodTipoVisto",
         "DenominacaoTipoVisto",
         {"Temporário de estudante", "Permanente", "Diplomático"}},
        {"ADMINI.TIPONECESSIDADEESPECIAL",
         "TipoNecessidadeEspecial",
         "DenominacaoTipoNecessidadeEsp",
         {"Visual", "Auditiva", "Física", "Intelectual"}},
        {"ADMINI.TIPORECURSOAPOIO",
         "TipoRecursoApoio",
         "DenominacaoTipoRecursoApoio",
         {"Intérprete de Libras", "Ledor", "Prova ampliada"}},
        {"ADMINI.TIPOAPOIONECESSIDADE",
         "TipoApoioNecessidade",
         "DenominacaoTipoApoioNecessid",
         {"Acompanhamento pedagógico", "Tempo adicional", "Acessibilidade física"}},
    };
    // SQL parameters can stand for values but not for table or column names, so the names are put
    // in with arg while code and name stay bound.
    for (const Tabela& t : simples) {
        // Table and column names come from the list above.
        const QString sql = QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (:C, :N)")
                                .arg(u8(t.tabela), u8(t.chave), u8(t.nome));
        QList<db::Params> linhas;
        // Starts again at 0 for each table and is raised before use, so the first name gets 1. For
        // SITUACAOEDICAOCURSOPG this gives Planejada 1, Em andamento 2, Encerrada 3 and Cancelada
        // 4.
        int codigo = 0;
        for (const char* nome : t.nomes)
            linhas.append({{QStringLiteral("C"), ++codigo}, {QStringLiteral("N"), u8(nome)}});
        db::execMany(c, sql, linhas);
    }

    // Each parameter set must fill the placeholders of the statement passed with it; the two are
    // matched by name, so the order inside a set is free.
    auto linhas = [&c](const char* sql, std::initializer_list<db::Params> valores) {
        db::execMany(c, u8(sql), QList<db::Params>(valores));
    };
    // Placeholder names shared by the statements below, with a meaning that changes from one to
    // the next: S is the abbreviation in NIVELCURSOPG but the calculation form in
    // TIPOREQUISITOTITULO, and M is a number of months there and the sign of a registration type
    // further down.
    const QString C = QStringLiteral("C"), N = QStringLiteral("N"), A = QStringLiteral("A"),
                  S = QStringLiteral("S"), M = QStringLiteral("M");
    // The codes of this table are bound as text, unlike the integer codes of the loop above.
    linhas("INSERT INTO TIPOSITUACAO (CodTipoSituacao, DenominacaoTipoSituacao) VALUES (:C, :N)",
           {{{C, u8("1")}, {N, u8("Em funcionamento")}},
            {{C, u8("2")}, {N, u8("Em extinção")}},
            {{C, u8("3")}, {N, u8("Extinto")}}});
    // The ambit splits the levels into 1 to 3 with S and 4 and 5 with L. insertDemoAlunosStricto
    // sorts the S levels by code and picks them by position, so renumbering them would give its
    // courses other levels.
    linhas("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, AmbitoNivelCursoPG, "
           "SiglaNivelCursoPG, NrMesesMaximo) VALUES (:C, :N, :A, :S, :M)",
           {{{C, 1}, {N, u8("Doutorado")}, {A, u8("S")}, {S, u8("DO")}, {M, 48}},
            {{C, 2}, {N, u8("Mestrado Acadêmico")}, {A, u8("S")}, {S, u8("ME")}, {M, 24}},
            {{C, 3}, {N, u8("Mestrado Profissionalizante")}, {A, u8("S")}, {S, u8("MP")}, {M, 24}},
            {{C, 4}, {N, u8("Especialização")}, {A, u8("L")}, {S, u8("ESP")}, {M, 18}},
            {{C, 5}, {N, u8("Aperfeiçoamento")}, {A, u8("L")}, {S, u8("APERF")}, {M, 12}}});
    linhas("INSERT INTO CARATER (CodCarater, DenominacaoCarater, SiglaCarater) "
           "VALUES (:C, :N, :S)",
           {{{C, 1}, {N, u8("Obrigatória")}, {S, u8("OB")}},
            {{C, 2}, {N, u8("Optativa")}, {S, u8("OP")}},
            {{C, 3}, {N, u8("Eletiva")}, {S, u8("EL")}}});
    // 2 is the type with languages; 3 is for the doctorate only, 4 for the
    // master's degrees only (the requirement picker hides them by level).
    linhas("INSERT INTO TIPOREQUISITOTITULO (CodRequisitoTitulo, "
           "DenominacaoTipoRequisitoTitulo, FormaCalculo) VALUES (:C, :N, :S)",
           {{{C, 1}, {N, u8("Créditos em disciplinas")}, {S, u8("Somar")}},
            {{C, 2}, {N, u8("Proficiência em idioma")}, {S, u8("Contar")}},
            {{C, 3}, {N, u8("Tese")}, {S, u8("Contar")}},
            {{C, 4}, {N, u8("Dissertação")}, {S, u8("Contar")}},
            {{C, 8}, {N, u8("Publicações")}, {S, u8("Contar")}}});
    // The codes here are letters, N for a mark and C for a concept, so they are bound as text too.
    linhas("INSERT INTO TIPOAVALIACAO (CodTipoAvaliacao, DenominacaoTipoAvaliacao) "
           "VALUES (:C, :N)",
           {{{C, u8("N")}, {N, u8("Nota")}}, {{C, u8("C")}, {N, u8("Conceito")}}});
    // 1 to 3 for requests before 2004; 4 is the collaborator bond, 6 the one
    // of an external person.
    linhas(
        "INSERT INTO TIPOVINCULOCREDENCIADO (CodTipoVinculoCredenciado, "
        "DenominacaoVinculoCredenciado, ServidorQorva, TempoVinculo, "
        "DescricaoVinculoCredenciado) VALUES (:C, :N, :S, :M, :A)",
        {{{C, 1}, {N, u8("Permanente")}, {S, u8("S")}, {M, 48}, {A, u8("Docente do quadro")}},
         {{C, 2}, {N, u8("Colaborador")}, {S, u8("N")}, {M, 24}, {A, u8("Docente colaborador")}},
         {{C, 3}, {N, u8("Visitante")}, {S, u8("N")}, {M, 12}, {A, u8("Docente visitante")}},
         {{C, 4},
          {N, u8("Colaborador")},
          {S, u8("N")},
          {M, 24},
          {A, u8("Colaborador convidado do programa")}},
         {{C, 5}, {N, u8("Eventual")}, {S, u8("N")}, {M, 1}, {A, u8("Atuação em uma atividade")}},
         {{C, 6},
          {N, u8("Não-Docente")},
          {S, u8("N")},
          {M, 0},
          {A, u8("Pessoa externa na coorientação de um aluno")}}});
    linhas("INSERT INTO TIPOORIENTACAO (CodTipoOrientacao, DenominacaoOrientacao, "
           "DescricaoOrientacao) VALUES (:C, :N, :S)",
           {{{C, 1}, {N, u8("Orientação")}, {S, u8("Orientador principal")}},
            {{C, 2}, {N, u8("Coorientação")}, {S, u8("Divide a orientação")}}});
    // The registration codes the student windows, the reports and the lato
    // classes give a fixed meaning; an empty ambit serves both course scopes.
    const struct
    {
        // Written out rather than counted, because other code refers to these numbers; the gaps
        // between them must stay.
        int codigo;
        const char* nome;
        // Null when the registration sets no situation, as for 9 or 15; the insert then stores
        // NULL instead of a text.
        const char* situacao;
        // In this list the sign follows the situation: rows with DESLIGADO or AFASTADO have a
        // minus, rows without a situation a plus.
        const char* sinal;
        const char* ambito;
    } registros[] = {
        {2, "Abandono", "DESLIGADO", "-", ""},
        {5, "Desligamento", "DESLIGADO", "-", ""},
        {6, "Afastamento", "AFASTADO", "-", ""},
        {8, "Trancamento de matrícula", "AFASTADO", "-", ""},
        {9, "Mudança de Nível", nullptr, "+", "S"},
        {10, "Desligamento por limite de prazo", "DESLIGADO", "-", ""},
        {15, "Data de Defesa", nullptr, "+", "S"},
        {16, "Data de Homologação", nullptr, "+", "S"},
        {17, "Registro de Diploma", nullptr, "+", "S"},
        {18, "Retorno de trancamento", nullptr, "+", ""},
        {20, "Saída sanduíche", "AFASTADO", "-", "S"},
        {22, "Transferência de curso", nullptr, "+", "S"},
        {24, "Retorno após abandono", nullptr, "+", ""},
        {25, "Desligamento a pedido", "DESLIGADO", "-", ""},
        {26, "Retorno do sanduíche", nullptr, "+", "S"},
        {31, "Retorno após desligamento", nullptr, "+", ""},
        {32, "Prorrogação do tempo de curso", nullptr, "+", ""},
        {33, "Retorno de afastamento", nullptr, "+", ""},
        {34, "Expedição de diploma", nullptr, "+", "S"},
        {36, "Afastamento por co-tutela", "AFASTADO", "-", "S"},
        {37, "Retorno da co-tutela", nullptr, "+", "S"},
        {40, "Desligamento por desempenho", "DESLIGADO", "-", ""},
    };
    // A default QVariant is bound as NULL, which keeps rows without a situation out of searches
    // such as SitAluDecorrenteRegistro = 'DESLIGADO'. Code 21 is not in the list;
    // insertDemoAtestados adds it when the table lacks it.
    for (const auto& r : registros)
        db::exec(c,
                 QStringLiteral("INSERT INTO TIPOREGISTROALUNO (CodRegistroAluno, "
                                "NomeRegistroAluno, SitAluDecorrenteRegistro, PositivaNegativa, "
                                "AmbitoNivelCursoPG) VALUES (:C, :N, :S, :M, :A)"),
                 {{C, r.codigo},
                  {N, u8(r.nome)},
                  {S, r.situacao ? QVariant(u8(r.situacao)) : QVariant()},
                  {M, u8(r.sinal)},
                  {A, u8(r.ambito)}});

    // A fixed moment instead of the current time, so the rows come out the same on every run.
    const QDateTime quando(QDate(2026, 3, 2), QTime(9, 30));
    // The execution and hierarchy indicators are the constant N for all four types; only the
    // display indicator varies, and type 4 is the one with N.
    linhas("INSERT INTO TIPOEVENTO (CodTipoEvento, DenominacaoTipoEvento, "
           "IndicadorExecucaoFuturo, IndicadorExecucaoPresente, IndicadorExecucaoPassado, "
           "IndicadorVerificarHierarquia, IndicadorExibicao) "
           "VALUES (:C, :N, 'N', 'N', 'N', 'N', :S)",
           {{{C, 1}, {N, u8("Calendário de aulas")}, {S, u8("S")}},
            {{C, 2}, {N, u8("Lançamento de notas")}, {S, u8("S")}},
            {{C, 3}, {N, u8("Trancamento de disciplina")}, {S, u8("S")}},
            {{C, 4}, {N, u8("Defesa de dissertação")}, {S, u8("N")}}});
    // Ties event types 1 and 2 to course level 2, and only type 2 has restricted updates. Types 3
    // and 4 get no level row here, and both rows name the demonstration administrator as their
    // last editor.
    linhas("INSERT INTO TIPOEVENTONIVELCURSO (CodTipoEvento, CodNivelCurso, "
           "UsuarioUltimaAtualizacao, DataHoraUltimaAtualizacao, IndicadorAtualizacaoRestrita) "
           "VALUES (:C, 2, :U, :D, :S)",
           {{{C, 1},
             {QStringLiteral("U"), kDemoAdminCode},
             {QStringLiteral("D"), quando},
             {S, u8("N")}},
            {{C, 2},
             {QStringLiteral("U"), kDemoAdminCode},
             {QStringLiteral("D"), quando},
             {S, u8("S")}}});

    // In this statement S is the compact text and D the long one, although D was a date just
    // above. The system code comes from util::kSystemCode, so the help rows follow a change of
    // that constant.
    linhas("INSERT INTO ADMINI.TEXTOAJUDA (cd_sistema, CodAjuda, IdCampo, TextoCompacto, "
           "TextoExtenso) VALUES (:Sistema, :C, :N, :S, :D)",
           {{{QStringLiteral("Sistema"), QLatin1String(util::kSystemCode)},
             {C, 1},
             {N, u8("NomePessoa")},
             {S, u8("Nome completo da pessoa")},
             {QStringLiteral("D"), u8("Nome completo, sem abreviações, como no documento.")}},
            {{QStringLiteral("Sistema"), QLatin1String(util::kSystemCode)},
             {C, 2},
             {N, u8("CodPeriodoLetivo")},
             {S, u8("Período letivo")},
             {QStringLiteral("D"), u8("Ano, ordem e letra da periodicidade do período.")}}});
}

} // namespace schema
