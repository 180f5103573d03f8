/*
 * Keeps the application's menu commands in one table and turns it into Qt actions, menus and a
 * toolbar list. createApplicationActions comes first and makes a disabled action per row, handing
 * out the shortcuts. fillApplicationMenus and applicationToolBarActions then take that list and
 * find each row's action by its object name, so the row name is the link between the steps. Row
 * order carries meaning throughout: it sets the order of menus and entries, the order on the
 * toolbar and who comes first when a shortcut is shared.
 */
#include "frame/applicationactions.h"

#include "platform/ui/actions.h"

#include <QAction>
#include <QHash>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace frame {

namespace {

// Menu titles used as path levels in the table. menuAt finds a menu by comparing the full title,
// ampersand and accents included, so a level spelled in two ways would produce two menus. Levels
// written straight into rows, such as "Aluno" under Stricto Sensu, follow the same rule.
constexpr const char* Arquivo = "&Arquivo";
constexpr const char* Extracao = "Extração";
// Qt takes the letter after & as the menu's Alt key. The top-level titles that have one use
// different letters, which is why Controle marks its o: C belongs to this one. A new top-level
// title should keep to a free letter.
constexpr const char* Cadastro = "&Cadastro";
constexpr const char* AtividadeEnsino = "A&tividade de Ensino";
constexpr const char* Bolsa = "Bolsa";
// The top-level menu, with its Alt letter. It is a different title from the plain one below, which
// names a submenu, so the two must not be swapped in a path.
constexpr const char* Relatorios = "&Relatórios";
// Used below both Bolsa and Controle. The lookup goes level by level inside the parent menu, so
// one title gives a separate submenu in each.
constexpr const char* RelatoriosSub = "Relatórios";
constexpr const char* StrictoSensu = "Stricto Sensu";
constexpr const char* LatoSensu = "Lato Sensu";
constexpr const char* Matricula = "&Matrícula";
constexpr const char* Credenciamento = "Credenciamento";
constexpr const char* Processo = "&Processo";
constexpr const char* Controle = "C&ontrole";
constexpr const char* TabelasApoio = "&Tabelas de Apoio";

// clang-format off
constexpr ApplicationActionRow Rows[] = {
    // Arquivo
    {"ActionExtrairArquivos", 1, "Arquivos...", {Arquivo, Extracao}},
    {"ActionExtracaoCatraca", 117, "Dados para Catraca", {Arquivo, Extracao}},
    // Cadastro
    {"ActionPessoa", 25, "&Aluno", {Cadastro}, nullptr, "Ctrl+Alt+A", true},
    {"ActionAlunoEspecial", 2, "Aluno &Especial", {Cadastro}, nullptr, "Ctrl+Alt+E"},
    {"ActionAlunoPosDoutorado", 172, "Aluno Pós-Doutorado", {Cadastro}},
    {"ActionAlunoMatricOutroPrograma", 170, "Aluno Matriculado de Outro Programa", {Cadastro}},
    {"ActionAlunoSanduiche", 191, "Aluno Sanduíche", {Cadastro}},
    {"ActionBolsistaColaborador", 258, "Bolsista Docente", {Cadastro}},
    {"ActionProfissionalExterno", 256, "Profissional de outra Instituição", {Cadastro}},
    {"ActionDocenteConvidado", 257, "Servidor Convidado", {Cadastro}},
    {"ActionColaborador", 54, "C&olaborador Convidado", {Cadastro}, nullptr, "Ctrl+Alt+O"},
    {"ActionDocenteCredenciado", 118, "&Professor", {Cadastro}, nullptr, "Ctrl+Alt+P"},
    {"ActionCredenciamentoDocente", 89, "Credenciamento de Professor", {Cadastro}},
    {"ActionExaminador", 105, "Pessoa Externa", {Cadastro}},
    {"ActionVinculoQorva", 188, "Vínculo Qorva", {Cadastro}},
    {"ActionInstituicao", 215, "Instituição Externa", {Cadastro}},
    {"ActionMembrosCamara", 220, "Membros da Câmara de Pós-Graduação", {Cadastro}},
    {"ActionMembrosComissao", 223, "Membros da Comissão de Pós-Graduação", {Cadastro}},
    {"ActionPrograma", 26, "&Programa", {Cadastro}, nullptr, "Ctrl+Alt+P", true},
    {"ActionCurso", 27, "&Curso Stricto Sensu", {Cadastro}, nullptr, "Ctrl+Alt+C", true},
    {"ActionCursoEspecializacao", 56, "C&urso Lato Sensu", {Cadastro}, nullptr, "Ctrl+Alt+U"},
    {"ActionReqNivelPos", 28, "Requisito de &Nivel de Curso de Pós", {Cadastro}, nullptr, "Ctrl+Alt+N"},
    {"ActionAtivEnsinoAtivas", 221, "Ativas", {Cadastro, AtividadeEnsino}, nullptr, "Ctrl+Alt+T"},
    {"ActionAtivEnsinoNaoAtivas", 222, "Não Ativas", {Cadastro, AtividadeEnsino}},
    {"ActionAtividadeEnsino", 29, "Todas", {Cadastro, AtividadeEnsino}, nullptr, nullptr, true},
    {"ActionTurma", 69, "Turma (Oferecimento de Atividade de Ensino)", {Cadastro}},
    {"ActionCompPrograma", 213, "Complemento Coleta CAPES", {Cadastro}},
    // Bolsa
    {"ActionProgramaFomento", 231, "Programa de Fomento", {Bolsa}},
    {"ActionProgramaBolsa", 232, "Programa de Bolsa", {Bolsa}},
    {"ActionCadastroBolsa", 233, "Cadastro de Bolsas", {Bolsa}},
    {"ActionCadastroBolsista", 234, "Ocupação de Bolsas", {Bolsa}},
    {"ActionRelatorioBolsista", 237, "Bolsista", {Bolsa, RelatoriosSub}},
    {"ActionRelatorioBolsa", 249, "Bolsas", {Bolsa, RelatoriosSub}},
    {"ActionRelConferenciaValores", 253, "Conferência de Valores", {Bolsa, RelatoriosSub}},
    // Relatórios
    {"ActionRelAlunosStrictoSensu", 63, "Aluno", {Relatorios, StrictoSensu, "Aluno"}},
    {"ActionRelAlunoEstrangeiroStrictoSensu", 72, "Aluno Estrangeiro", {Relatorios, StrictoSensu, "Aluno"}},
    {"ActionAlunoIngressoAfast", 137, "Aluno Ingresso/Afastamento", {Relatorios, StrictoSensu, "Aluno"}},
    {"ActionAlunosMatriculados", 225, "Alunos Matriculados", {Relatorios, StrictoSensu, "Aluno"}},
    {"ActionAlunosMatricTeseDissert", 141, "Alunos Matriculados em Tese/Dissertação", {Relatorios, StrictoSensu, "Aluno"}},
    {"ActionAlunosNecesEsp", 159, "Alunos com Necessidades Especias", {Relatorios, StrictoSensu, "Aluno"}},
    {"ActionAlunoOrientacaoCurricular", 158, "Aluno por Estrutura Curricular", {Relatorios, StrictoSensu, "Aluno"}},
    {"ActionRelAlunoOutro", 186, "Alunos de Outro Programa", {Relatorios, StrictoSensu, "Aluno"}},
    {"ActionRelAlunoEmOutroProg", 190, "Aluno em Outro Programa", {Relatorios, StrictoSensu, "Aluno"}},
    {"ActionRelAlunoPosDoutorado", 198, "Aluno Pós Doutorado", {Relatorios, StrictoSensu, "Aluno"}},
    {"ActionRelAlunoSanduiche", 199, "Aluno Sanduiche", {Relatorios, StrictoSensu, "Aluno"}},
    {"ActionRelatorioAlunoEpecial", 250, "Aluno Especial", {Relatorios, StrictoSensu, "Aluno"}},
    {"ActionRelAlunosGrupoIngresso", 254, "por Grupo de Ingresso", {Relatorios, StrictoSensu, "Aluno"}},
    {"ActionEstagioDocencia", 152, "Estágio de Docência", {Relatorios, StrictoSensu}},
    {"ActionHistoricos", 169, "Históricos", {Relatorios, StrictoSensu}},
    {"ActionHistoricoAlunoEspecial", 243, "Histórico de Aluno Especial", {Relatorios, StrictoSensu}},
    {"ActionRequisitoTitulacao", 204, "Requisitos de Titulação", {Relatorios, StrictoSensu}},
    {"ActionAtestadosAluno", 171, "Aluno", {Relatorios, StrictoSensu, "Atestados"}},
    {"ActionAtestadosAlunoEsp", 185, "Aluno Especial", {Relatorios, StrictoSensu, "Atestados"}},
    {"ActionAtestadoAlunoOutro", 187, "Aluno de Outro Programa", {Relatorios, StrictoSensu, "Atestados"}},
    {"ActionAtestadoAlunoSanduice", 248, "Aluno Sanduiche", {Relatorios, StrictoSensu, "Atestados"}},
    {"ActionRelCredenciamentos", 94, "Professor - Credenciamento", {Relatorios, StrictoSensu, "Professor"}},
    {"ActionDuploCredenciamento", 245, "Duplo Credenciamento Ativo", {Relatorios, StrictoSensu, "Professor"}},
    {"ActionRelProfessores", 244, "Professores", {Relatorios, StrictoSensu, "Professor"}},
    {"ActionRelBancaProfessores", 252, "Banca de Professores", {Relatorios, StrictoSensu, "Professor"}},
    {"ActionRelColaborador", 112, "Colaborador Convidado", {Relatorios, StrictoSensu}},
    {"ActionVagasDocenteOrgao", 208, "Por Orgão", {Relatorios, StrictoSensu, "Vagas Docente"}},
    {"ActionVagasDocenteProfessor", 207, "Por Programa", {Relatorios, StrictoSensu, "Vagas Docente"}},
    {"ActionAtividadesOferecidas", 114, "Atividades Oferecidas", {Relatorios, StrictoSensu}},
    {"ActionRelAtividadeEnsino", 116, "Atividades de Ensino", {Relatorios, StrictoSensu}},
    {"ActionRelConceitosAtividade", 110, "Conceitos por Atividade", {Relatorios, StrictoSensu}},
    {"ActionRelListaFrequencia", 160, "Listas de Frequência", {Relatorios, StrictoSensu}},
    {"ActionSituacaoAlunoTurma", 161, "Situação do Aluno em Turma", {Relatorios, StrictoSensu}},
    {"ActionDisciplinaAlunoSemConceito", 241, "Disciplina com Aluno sem Conceito", {Relatorios, StrictoSensu}},
    {"ActionEstatOrientacao", 97, "Estatística de Orientação", {Relatorios, StrictoSensu}},
    {"ActionOrientacao", 138, "Orientação", {Relatorios, StrictoSensu}},
    {"ActionTempoMedioAluno", 166, "Por Aluno", {Relatorios, StrictoSensu, "Tempo Médio"}},
    {"ActionTempoMedioOrientador", 183, "Por Orientador", {Relatorios, StrictoSensu, "Tempo Médio"}},
    {"ActionOrientacaoCurricular", 157, "Estrutura Curricular", {Relatorios, StrictoSensu}},
    {"ActionRelPrograma", 115, "Programa", {Relatorios, StrictoSensu}},
    {"ActionRelIndiceAprov", 239, "Indice de Aproveitamento", {Relatorios, StrictoSensu}},
    {"ActionAlunosInscritos", 162, "Alunos Inscritos", {Relatorios, StrictoSensu, "Proficiências"}},
    {"ActionRelProficiencia", 163, "Proficiência", {Relatorios, StrictoSensu, "Proficiências"}},
    {"ActionAlunosSemProficiencia", 164, "Alunos Sem Proficiência", {Relatorios, StrictoSensu, "Proficiências"}},
    {"ActionAlunosAptosFazerProva", 165, "Alunos Aptos a Fazer Prova", {Relatorios, StrictoSensu, "Proficiências"}},
    {"ActionCoTutela", 247, "Co-Tutela", {Relatorios, StrictoSensu}},
    {"ActionRelAlunosLatoSensu", 62, "Aluno", {Relatorios, LatoSensu}},
    {"ActionRelEstrangeiroLatoSensu", 71, "Aluno Estrangeiro", {Relatorios, LatoSensu}},
    {"ActionRelCursosLato", 240, "Cursos", {Relatorios, LatoSensu}},
    // Matrícula
    {"ActionMatriculaAlunoTurma", 68, "Matrícula de Aluno em Turma", {Matricula}},
    {"ActionMatriculaAlunoEspecial", 113, "Matricula da Aluno Especial em Turma", {Matricula}},
    {"ActionMatriculaCurso2", 5, "Matricula de Aluno de Curso de outro Programa", {Matricula}},
    {"ActionMatricPorTurma", 189, "Matrícula de Aluno por Turma", {Matricula}},
    {"ActionMatriculaTeseDiss", 140, "Matricula Tese/Dissertação", {Matricula}},
    {"ActionImpCompMat", 212, "Impressão do Comprovante de Matrícula", {Matricula}},
    // Credenciamento
    {"ActionSolCredenciamentoDocente", 70, "Solicitação de Credenciamento de Docentes", {Credenciamento}},
    {"ActionSolRecredenciamentoDocente", 87, "Solicitação de Recredenciamento de Docentes", {Credenciamento}},
    {"ActionRespostaDiligencia", 218, "Resposta à Diligência da Câmara", {Credenciamento}},
    {"ActionCorrecaoSolicitacao", 228, "Correção da Solicitação de Credenciamento", {Credenciamento}},
    {"ActionAlteraCredencAprovado", 229, "Solicitação de Alteração de Credenciamento Aprovado/Descredenciamento", {Credenciamento}},
    {"ActionSolDescredenciamento", 255, "Solicitação de Descredenciamento", {Credenciamento}},
    {"ActionRespostaDescredenciamentoDiligencia", 261, "Resposta à Descredenciamento em Diligência", {Credenciamento}},
    {"ActionParecerSolicitacaoDocente", 88, "Parecer de Solicitação de Credenciamento/Alteração/Recredenciamento de Docente", {Credenciamento}},
    {"ActionImprimeDiligencia", 226, "Imprimir Pareceres sobre Solicitações de Credenciamentos/Recredenciamentos de Docentes", {Credenciamento}},
    {"ActionParecerDiligencia", 219, "Resposta do Programa sobre Credenciamento em Diligência", {Credenciamento}},
    {"ActionImprimeResDiligencia", 227, "Imprimir Respostas dos Programas sobre Credenciamentos em Diligência", {Credenciamento}},
    {"ActionParecerDescredenciamento", 259, "Parecer de Solicitação de Descredenciamento de Docente", {Credenciamento}},
    {"ActionRespProgDescDiligencia", 262, "Resposta do Programa sobre Descredenciamento em Diligência", {Credenciamento}},
    {"ActionReimpressaoSolicitacao", 205, "Reimpressão Solicitação", {Credenciamento}},
    {"ActionImpParecerAprov", 224, "Impressão de Pareceres Aprovados", {Credenciamento}},
    {"ActionRelatorioAdjunto", 235, "Relatório Adjunto", {Credenciamento}},
    {"ActionConsultaSolicitacao", 242, "Situação da Solicitação", {Credenciamento}},
    // Processo
    {"ActionCopiaOferecTurma", 184, "Copia Oferecimento de Turma", {Processo}},
    {"ActionFechaTurma", 210, " Fecha Turma (Oferecimento de Atividade de Ensino)", {Processo}},
    {"ActionProficiencia", 95, "Proficiência de Idioma", {Processo}},
    {"ActionAlunoEspecialParaRegular", 107, "Ingressa Aluno Especial como Aluno Regular", {Processo}},
    {"ActionAfastDesligAlunoStrictoSensu", 139, "Afastamento/Desligamento de Aluno Stricto Sensu", {Processo}},
    {"ActionApropriaConceito", 108, "Apropriação de Conceito", {Processo}},
    {"ActionCopiaEstruturaCurricular", 155, "Cópia Estrutura Curricular", {Processo}},
    {"ActionHistoricoAlunoNoCurso", 154, "Histórico Aluno no Curso", {Processo}},
    {"ActionSitAcademicaAlunoLactoSensu", 109, "Atualização da Situação Acadêmica do Aluno Lato Sensu", {Processo}},
    // Controle
    {"ActionPeriodoLetivoCorrente", 142, "Periodo Letivo Corrente", {Controle}},
    {"ActionPeriodoCorrente", 143, "Periodo Letivo Programa", {Controle}},
    {"ActionEventoAcademico", 168, "Evento Acadêmico", {Controle}},
    {"ActionAtualizaHistorico", 211, "Atualiza HISTORICOCURSOALUNOPG", {Controle}, "AtualizaHISTORICOCURSOALUNOPG1"},
    {"ActionUsuarios", 22, "Usuários", {Controle}},
    {"ActionEscopoUsuarios", 23, "Escopo dos Usuários ", {Controle}},
    {"ActionEscopoUsuarioEspecial", 6, "Escopo Usuário Especial", {Controle}},
    {"ActionGrupoUsuarios", 31, "Grupo de Usuários", {Controle}},
    {"ActionAplicacoes", 32, "Aplicações", {Controle}},
    {"ActionGrupoAplicacoes", 33, "Grupo de Aplicaçõ&es", {Controle}},
    {"ActionVersoes", 34, "&Versões", {Controle}},
    {"ActionRelDireitosGrupoUsuarios", 119, "Rel. Direitos Grupo Usuários", {Controle, RelatoriosSub}},
    {"ActionRelDireitosUsuarios", 120, "Rel. Direitos Usuários", {Controle, RelatoriosSub}},
    {"ActionRelatorioEscopoUsuarios", 121, "Relatório de Escopo de Usuários", {Controle, RelatoriosSub}},
    // Tabelas de Apoio
    {"ActionPeriodo", 7, "Período Letivo", {TabelasApoio}},
    {"ActionTipoEvento", 167, "Tipo de Evento", {TabelasApoio}},
    {"ActionTipoAlunoTarvolo", 35, "Tipo de Aluno", {TabelasApoio}},
    {"ActionTipoSituacaoAluno", 37, "Tipo de Situação Acadêmica", {TabelasApoio}},
    {"ActionTipoAtivPretendeTarvolo", 8, "Atividade Pretendida pelo Aluno", {TabelasApoio}},
    {"ActionTipoVinculoEmprego", 9, "Tipo de Vinculo de Emprego do Aluno", {TabelasApoio}},
    {"ActionTipoColaborador", 64, "Tipo de Colaborador", {TabelasApoio}},
    {"ActionTipoVistoEstrangeiro", 67, "Tipo de Visto de Estrangeiro", {TabelasApoio}},
    {"ActionTipoEndereco", 182, "Tipo Endereço", {TabelasApoio}},
    {"ActionEscopoCredenciamento", 98, "Escopo de Credenciamento", {TabelasApoio}},
    {"ActionGrupoNivelCredenciado", 66, "Grupo de Níveis de Credenciamento", {TabelasApoio}},
    {"ActionTipoVinculoCredenciado", 65, "Tipo de Vinculo com Programa", {TabelasApoio}},
    {"ActionTipoOrientacao", 99, "Tipo de Orientação", {TabelasApoio}},
    {"ActionTipoSituacaoTarvolo", 10, "Tipo de Situação do Curso", {TabelasApoio}},
    {"ActionSituacaoEdicaoCursoPG", 61, "Situação de Edição de Curso", {TabelasApoio}},
    {"ActionNivelCurso", 20, "Nivel de Curso", {TabelasApoio}},
    {"ActionNivelCursoPG", 21, "Nivel de Curso Pós-Graduação", {TabelasApoio}},
    {"ActionTipoRequisitoTitulo", 24, "Tipo de Requisito de Título", {TabelasApoio}},
    {"ActionRegimeCurso", 36, "Regime de Curso", {TabelasApoio}},
    {"ActionTipoModalIngressoTarvolo", 38, "Modalidade de Ingresso no Curso", {TabelasApoio}},
    {"ActionMantenedor", 60, "Manutenção de Curso", {TabelasApoio}},
    {"ActionPeriodicidade", 39, "Periodicidade", {TabelasApoio}},
    {"ActionMes", 41, "Meses", {TabelasApoio}},
    {"ActionIdioma", 42, "Idioma", {TabelasApoio}},
    {"ActionCarater", 43, "Caráter", {TabelasApoio}},
    {"ActionTipoAvaliacao", 44, "Tipo de Avaliacao", {TabelasApoio}},
    {"ActionTipoNecessidadeEspecial", 148, "Tipo de Necessidade Especial", {TabelasApoio}},
    {"ActionTipoRecursoApoio", 149, "Tipo de Recurso Apoio", {TabelasApoio}},
    {"ActionTipoApoioNecessidade", 150, "Tipo de Apoio Necessidade", {TabelasApoio}},
    {"ActionTipoRecital", 177, "Tipo Recital", {TabelasApoio}},
    {"ActionInstrumentoMusical", 178, "Instrumento Musical", {TabelasApoio}},
};
// clang-format on

QString text(const char* utf8)
{
    // The literals hold accented Portuguese, so they are decoded explicitly as UTF-8; Latin-1
    // decoding would break captions and menu titles.
    return QString::fromUtf8(utf8);
}

// Qt fires neither of two enabled actions that hold the same key, so a key
// the table gives to several actions goes to the first enabled one in menu
// order (the first one when none is enabled).
void shareShortcut(const QList<QAction*>& group, const QKeySequence& key)
{
    // The list and the key are captured by value because the connections below outlive this call
    // and its reference parameters. The pointers in the list are not guarded, so the actions of a
    // group must live equally long.
    const auto assign = [group, key] {
        // The fallback for a group with nothing enabled, which is the state right after creation.
        // It needs a group that is not empty; the caller passes groups of two or more.
        QAction* owner = group.first();
        // Ctrl+Alt+P belongs to ActionDocenteCredenciado and, further down, ActionPrograma. If
        // just ActionPrograma is enabled it gets the key; once ActionDocenteCredenciado is enabled
        // too, the key moves to that one, being earlier in the table.
        for (QAction* action : group) {
            if (action->isEnabled()) {
                owner = action;
                break;
            }
        }
        // The others are cleared explicitly, since an action that held the key before would
        // otherwise keep it beside the new owner. Setting a shortcut does not change the enabled
        // state, so this does not trigger assign again.
        for (QAction* action : group)
            action->setShortcut(action == owner ? key : QKeySequence());
    };
    // Any member's change can move the key, so all of them are watched. The action is also the
    // context object, which ends its connection when it is destroyed.
    for (QAction* action : group)
        QObject::connect(action, &QAction::enabledChanged, action, assign);
    // Run once by hand, because no signal has arrived yet and the key would stay unassigned until
    // the first change of state.
    assign();
}

// Looks at one level only and gives null when nothing matches. Plain entries have no menu and are
// passed over, so a command captioned "Aluno" is not mistaken for a submenu of that title.
QMenu* findMenu(const QList<QAction*>& items, const QString& title)
{
    for (QAction* item : items)
        if (QMenu* menu = item->menu(); menu && menu->title() == title)
            return menu;
    return nullptr;
}

// Returns the menu at the end of the path and creates the levels that are missing, so a menu's
// place follows from its first use. The path must have at least one level, as path.first() is read
// unconditionally.
QMenu* menuAt(QMenuBar& bar, const QStringList& path)
{
    QMenu* menu = findMenu(bar.actions(), path.first());
    if (!menu)
        menu = bar.addMenu(path.first());
    // For Relatórios, Stricto Sensu, Aluno the first row creates the two lower levels in turn; the
    // next row with that path finds both and ends in the same submenu.
    for (qsizetype i = 1; i < path.size(); ++i) {
        QMenu* sub = findMenu(menu->actions(), path[i]);
        menu = sub ? sub : menu->addMenu(path[i]);
    }
    return menu;
}

// Index by object name. Null entries are skipped, and of two actions with the same name the later
// one stays.
QHash<QString, QAction*> byName(const QList<QAction*>& actions)
{
    QHash<QString, QAction*> map;
    for (QAction* action : actions)
        if (action)
            map.insert(action->objectName(), action);
    return map;
}

} // namespace

// The span refers to the table itself, which has static storage, so callers may keep it for the
// whole run of the program.
std::span<const ApplicationActionRow> applicationActionTable()
{
    return Rows;
}

// Unused levels of a row are null and are skipped, so the result has as many titles as the row has
// levels: one for ActionPessoa, three for ActionRelAlunosStrictoSensu.
QStringList menuPath(const ApplicationActionRow& row)
{
    QStringList path;
    for (const char* level : row.menu)
        if (level)
            path << text(level);
    return path;
}

// A row may carry its own item name, as ActionAtualizaHistorico does; for the rest the name is
// derived from the tag.
QString menuItemName(const ApplicationActionRow& row)
{
    return row.menuItemName ? text(row.menuItemName) : ui::applicationCode(row.tag);
}

// Makes one action per table row, in table order. The shortcuts wait until the rows are done,
// because only then is it known which keys are shared.
QList<QAction*> createApplicationActions(QObject* parent)
{
    QList<QAction*> actions;
    QHash<QString, QList<QAction*>> byKey;
    QStringList keys; // first-seen order, for a stable hand-out
    for (const ApplicationActionRow& row : Rows) {
        QAction* action =
            ui::createApplicationAction(parent, text(row.name), row.tag, text(row.caption));
        ui::setMenuItemName(*action, menuItemName(row));
        // Commands start disabled and it is up to the caller to enable those the user may run.
        // Doing it before the shortcuts are handed out means shareShortcut starts from a group
        // with nothing enabled.
        action->setEnabled(false);
        if (row.shortcut) {
            const QString key = text(row.shortcut);
            if (!byKey.contains(key))
                keys << key;
            // Actions are appended in table order, and shareShortcut relies on that order to
            // choose the owner.
            byKey[key] << action;
        }
        actions << action;
    }
    for (const QString& key : keys) {
        // The entries of keys all exist in byKey, so the lookup inserts nothing and the reference
        // stays valid through the loop body.
        const QList<QAction*>& group = byKey[key];
        // A key with a single holder is set once and needs no watching: the action keeps it
        // whether enabled or not.
        if (group.size() == 1)
            group.first()->setShortcut(QKeySequence(key));
        else
            shareShortcut(group, QKeySequence(key));
    }
    return actions;
}

// Meant to run once per menu bar, as each call creates another "Resumo Pós Graduação" entry. Menus
// already on the bar are reused when their titles match. The entry is returned so that the caller
// can connect it; nothing is connected here.
QAction* fillApplicationMenus(QMenuBar& bar, const QList<QAction*>& actions)
{
    const QHash<QString, QAction*> named = byName(actions);
    // A row whose action is not in the list is skipped before menuAt is called, so it leaves no
    // empty menu behind. Adding an action to a menu does not transfer ownership.
    for (const ApplicationActionRow& row : Rows)
        if (QAction* action = named.value(text(row.name)))
            menuAt(bar, menuPath(row))->addAction(action);

    // Open to every user, so it is no rights-bound action.
    QMenu* geral = menuAt(bar, {text(Relatorios), QStringLiteral("Geral")});
    // Unlike the table's actions it stays enabled, the default for a new QAction, and it belongs
    // to the Geral menu, so it goes when that menu does.
    auto* resumo = new QAction(QStringLiteral("Resumo Pós Graduação"), geral);
    resumo->setObjectName(QStringLiteral("pg0153"));
    // With no table row behind it there is no tag to derive a name from, so the object name
    // doubles as the menu item name.
    ui::setMenuItemName(*resumo, resumo->objectName());
    geral->addAction(resumo);
    return resumo;
}

// Picks the actions whose rows are flagged for the toolbar, in table order whatever the order of
// the list given: ActionPessoa, ActionPrograma, ActionCurso, ActionAtividadeEnsino. These are the
// same objects the menus show, so enabling or disabling one affects both places. Actions missing
// from the list are left out, and the result holds no null.
QList<QAction*> applicationToolBarActions(const QList<QAction*>& actions)
{
    const QHash<QString, QAction*> named = byName(actions);
    QList<QAction*> onToolBar;
    for (const ApplicationActionRow& row : Rows)
        if (QAction* action = named.value(text(row.name)); action && row.onToolBar)
            onToolBar << action;
    return onToolBar;
}

} // namespace frame
