// Demonstration rows of the reference tables, the event types and the help texts.
#include "platform/db/sql.h"
#include "platform/util/product.h"
#include "schema/demodata.h"
#include "schema/demovalores.h"

#include <QDateTime>
#include <initializer_list>

namespace schema {

using demo::txt;

namespace {

struct Tabela
{
    const char* tabela;
    const char* chave;
    const char* nome;
    std::initializer_list<const char*> nomes;
};

} // namespace

void insertDemoApoio(const QSqlDatabase& c)
{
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
    for (const Tabela& t : simples) {
        // Table and column names come from the list above.
        const QString sql = QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (:C, :N)")
                                .arg(txt(t.tabela), txt(t.chave), txt(t.nome));
        QList<db::Params> linhas;
        int codigo = 0;
        for (const char* nome : t.nomes)
            linhas.append({{QStringLiteral("C"), ++codigo}, {QStringLiteral("N"), txt(nome)}});
        db::execMany(c, sql, linhas);
    }

    auto linhas = [&c](const char* sql, std::initializer_list<db::Params> valores) {
        db::execMany(c, txt(sql), QList<db::Params>(valores));
    };
    const QString C = QStringLiteral("C"), N = QStringLiteral("N"), A = QStringLiteral("A"),
                  S = QStringLiteral("S"), M = QStringLiteral("M");
    linhas("INSERT INTO TIPOSITUACAO (CodTipoSituacao, DenominacaoTipoSituacao) VALUES (:C, :N)",
           {{{C, txt("1")}, {N, txt("Em funcionamento")}},
            {{C, txt("2")}, {N, txt("Em extinção")}},
            {{C, txt("3")}, {N, txt("Extinto")}}});
    linhas(
        "INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, AmbitoNivelCursoPG, "
        "SiglaNivelCursoPG, NrMesesMaximo) VALUES (:C, :N, :A, :S, :M)",
        {{{C, 1}, {N, txt("Doutorado")}, {A, txt("S")}, {S, txt("DO")}, {M, 48}},
         {{C, 2}, {N, txt("Mestrado Acadêmico")}, {A, txt("S")}, {S, txt("ME")}, {M, 24}},
         {{C, 3}, {N, txt("Mestrado Profissionalizante")}, {A, txt("S")}, {S, txt("MP")}, {M, 24}},
         {{C, 4}, {N, txt("Especialização")}, {A, txt("L")}, {S, txt("ESP")}, {M, 18}},
         {{C, 5}, {N, txt("Aperfeiçoamento")}, {A, txt("L")}, {S, txt("APERF")}, {M, 12}}});
    linhas("INSERT INTO CARATER (CodCarater, DenominacaoCarater, SiglaCarater) "
           "VALUES (:C, :N, :S)",
           {{{C, 1}, {N, txt("Obrigatória")}, {S, txt("OB")}},
            {{C, 2}, {N, txt("Optativa")}, {S, txt("OP")}},
            {{C, 3}, {N, txt("Eletiva")}, {S, txt("EL")}}});
    linhas("INSERT INTO TIPOREQUISITOTITULO (CodRequisitoTitulo, "
           "DenominacaoTipoRequisitoTitulo, FormaCalculo) VALUES (:C, :N, :S)",
           {{{C, 1}, {N, txt("Créditos em disciplinas")}, {S, txt("Somar")}},
            {{C, 2}, {N, txt("Publicações")}, {S, txt("Contar")}},
            {{C, 3}, {N, txt("Proficiência em idioma")}, {S, txt("Contar")}}});
    linhas("INSERT INTO TIPOAVALIACAO (CodTipoAvaliacao, DenominacaoTipoAvaliacao) "
           "VALUES (:C, :N)",
           {{{C, txt("N")}, {N, txt("Nota")}}, {{C, txt("C")}, {N, txt("Conceito")}}});
    // 1 to 3 for requests before 2004; 4 is the collaborator bond, 6 the one
    // of an external person.
    linhas(
        "INSERT INTO TIPOVINCULOCREDENCIADO (CodTipoVinculoCredenciado, "
        "DenominacaoVinculoCredenciado, ServidorQorva, TempoVinculo, "
        "DescricaoVinculoCredenciado) VALUES (:C, :N, :S, :M, :A)",
        {{{C, 1}, {N, txt("Permanente")}, {S, txt("S")}, {M, 48}, {A, txt("Docente do quadro")}},
         {{C, 2}, {N, txt("Colaborador")}, {S, txt("N")}, {M, 24}, {A, txt("Docente colaborador")}},
         {{C, 3}, {N, txt("Visitante")}, {S, txt("N")}, {M, 12}, {A, txt("Docente visitante")}},
         {{C, 4},
          {N, txt("Colaborador")},
          {S, txt("N")},
          {M, 24},
          {A, txt("Colaborador convidado do programa")}},
         {{C, 5},
          {N, txt("Eventual")},
          {S, txt("N")},
          {M, 1},
          {A, txt("Atuação em uma atividade")}},
         {{C, 6},
          {N, txt("Não-Docente")},
          {S, txt("N")},
          {M, 0},
          {A, txt("Pessoa externa na coorientação de um aluno")}}});
    linhas("INSERT INTO TIPOORIENTACAO (CodTipoOrientacao, DenominacaoOrientacao, "
           "DescricaoOrientacao) VALUES (:C, :N, :S)",
           {{{C, 1}, {N, txt("Orientação")}, {S, txt("Orientador principal")}},
            {{C, 2}, {N, txt("Coorientação")}, {S, txt("Divide a orientação")}}});
    // The registration codes the student windows, the reports and the lato
    // classes give a fixed meaning; an empty ambit serves both course scopes.
    const struct
    {
        int codigo;
        const char* nome;
        const char* situacao;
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
    for (const auto& r : registros)
        db::exec(c,
                 QStringLiteral("INSERT INTO TIPOREGISTROALUNO (CodRegistroAluno, "
                                "NomeRegistroAluno, SitAluDecorrenteRegistro, PositivaNegativa, "
                                "AmbitoNivelCursoPG) VALUES (:C, :N, :S, :M, :A)"),
                 {{C, r.codigo},
                  {N, txt(r.nome)},
                  {S, r.situacao ? QVariant(txt(r.situacao)) : QVariant()},
                  {M, txt(r.sinal)},
                  {A, txt(r.ambito)}});

    const QDateTime quando(QDate(2026, 3, 2), QTime(9, 30));
    linhas("INSERT INTO TIPOEVENTO (CodTipoEvento, DenominacaoTipoEvento, "
           "IndicadorExecucaoFuturo, IndicadorExecucaoPresente, IndicadorExecucaoPassado, "
           "IndicadorVerificarHierarquia, IndicadorExibicao) "
           "VALUES (:C, :N, 'N', 'N', 'N', 'N', :S)",
           {{{C, 1}, {N, txt("Calendário de aulas")}, {S, txt("S")}},
            {{C, 2}, {N, txt("Lançamento de notas")}, {S, txt("S")}},
            {{C, 3}, {N, txt("Trancamento de disciplina")}, {S, txt("S")}},
            {{C, 4}, {N, txt("Defesa de dissertação")}, {S, txt("N")}}});
    linhas("INSERT INTO TIPOEVENTONIVELCURSO (CodTipoEvento, CodNivelCurso, "
           "UsuarioUltimaAtualizacao, DataHoraUltimaAtualizacao, IndicadorAtualizacaoRestrita) "
           "VALUES (:C, 2, :U, :D, :S)",
           {{{C, 1},
             {QStringLiteral("U"), kDemoAdminCode},
             {QStringLiteral("D"), quando},
             {S, txt("N")}},
            {{C, 2},
             {QStringLiteral("U"), kDemoAdminCode},
             {QStringLiteral("D"), quando},
             {S, txt("S")}}});

    linhas("INSERT INTO ADMINI.TEXTOAJUDA (cd_sistema, CodAjuda, IdCampo, TextoCompacto, "
           "TextoExtenso) VALUES (:Sistema, :C, :N, :S, :D)",
           {{{QStringLiteral("Sistema"), QLatin1String(util::kSystemCode)},
             {C, 1},
             {N, txt("NomePessoa")},
             {S, txt("Nome completo da pessoa")},
             {QStringLiteral("D"), txt("Nome completo, sem abreviações, como no documento.")}},
            {{QStringLiteral("Sistema"), QLatin1String(util::kSystemCode)},
             {C, 2},
             {N, txt("CodPeriodoLetivo")},
             {S, txt("Período letivo")},
             {QStringLiteral("D"), txt("Ano, ordem e letra da periodicidade do período.")}}});
}

} // namespace schema
