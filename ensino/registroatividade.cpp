#include "ensino/registroatividade.h"

#include "frame/dados.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/field.h"
#include "platform/db/holdasread.h"
#include "platform/db/querydataset.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/db/updatesql.h"
#include "platform/util/validationerror.h"

#include <algorithm>
#include <memory>

namespace ensino {

namespace {

using db::Params;

const QString kA = QStringLiteral("A");
const QString kI = QStringLiteral("I");
const QString kF = QStringLiteral("F");

QVariant periodoOuNulo(int periodo)
{
    return periodo ? QVariant(periodo) : QVariant(QMetaType::fromType<int>());
}

QVariant codigoOuNulo(qlonglong codigo)
{
    return codigo ? QVariant(codigo) : QVariant(QMetaType::fromType<qlonglong>());
}

[[noreturn]] void recusa(const char* texto)
{
    throw util::ValidationError(QString::fromUtf8(texto), util::ValidationError::Severity::Warning);
}

Params chave(qlonglong atividade, int inicio)
{
    return {{kA, atividade}, {kI, inicio}};
}

const QString kTabelaVersoes = QStringLiteral("DISCIPLINATEMPORAL");
const QString kTabelaConteudos = QStringLiteral("CONTEUDOPROGRAMATICO");
const QString kPeriodoFim = QStringLiteral("PeriodoLetivoFim");
const QStringList kChave{QStringLiteral("CodAtividadeEnsino"),
                         QStringLiteral("PeriodoLetivoInicio")};

// Every column of DISCIPLINATEMPORAL and of CONTEUDOPROGRAMATICO but the key.
const QString kColunasVersao = QStringLiteral(
    "PeriodoLetivoFim, CodSemanticoDisciplina, NomeDisciplina, NrCreditos, CargaHorariaTotal, "
    "Sumula, Objetivo, CodOrgao, ModalidadeEnsino, CodPessoaResponsavel, IndicadorOferecimento, "
    "IndicadorCompartilhamento, CodNivelCursoPG");
const QString kColunasConteudo =
    QStringLiteral("PeriodoLetivoFim, Bibliografia, Conteudo, Avaliacao, MetodoTrabalho");

// The row of the table by its key, every column as stored, for a save to
// compare; none when there is no such row.
std::shared_ptr<db::QueryDataSet> leLinha(const QSqlDatabase& database, const QString& tabela,
                                          const QString& colunas, qlonglong atividade, int inicio)
{
    auto linha = std::make_shared<db::QueryDataSet>(
        database,
        QStringLiteral("SELECT CodAtividadeEnsino, PeriodoLetivoInicio, ") + colunas +
            QStringLiteral(" FROM ") + tabela +
            QStringLiteral(" WHERE CodAtividadeEnsino = :A AND PeriodoLetivoInicio = :I"));
    linha->setUpdateObject(db::UpdateSql::forTable(db::Dialect::of(database), tabela, kChave, {}));
    linha->setParam(kA, atividade);
    linha->setParam(kI, inicio);
    linha->open();
    if (linha->isEmpty())
        return nullptr;
    return linha;
}

// The row as read, which a write of a version or syllabus needs.
db::QueryDataSet& lidaDe(const std::shared_ptr<db::QueryDataSet>& lida)
{
    if (!lida)
        throw util::ValidationError(QStringLiteral("A versão a gravar não foi lida."));
    return *lida;
}

// Holds the row as read (on PostgreSQL until the save ends); another desk's
// change or removal since refuses the save.
void exigeComoLida(const std::shared_ptr<db::QueryDataSet>& lida)
{
    lidaDe(lida).requireRowsAsRead();
}

// The row read written with the values given, each column only where it
// differs from the one read (db::writeOrHold); with none differing, the row
// is still held as read. A key column given may move the row.
void gravaComoLida(const QSqlDatabase& database, const QString& tabela,
                   const std::shared_ptr<db::QueryDataSet>& lida,
                   const QList<db::ColumnValue>& valores)
{
    db::writeOrHold(database, tabela, lidaDe(lida).writeAsRead(tabela, kChave, valores));
}

// Deletes the row read, while it holds every column as read.
void apagaComoLida(const QSqlDatabase& database, const QString& tabela,
                   const std::shared_ptr<db::QueryDataSet>& lida)
{
    const db::RowAsRead r = lidaDe(lida).rowAsRead(tabela, kChave);
    db::execOneRow(database,
                   QStringLiteral("DELETE FROM ") + tabela + QStringLiteral(" WHERE ") + r.asRead,
                   r.params);
}

Params colunasVersao(const VersaoAtividade& v)
{
    return {{kA, v.atividade},
            {kI, v.inicio},
            {kF, periodoOuNulo(v.fim)},
            {QStringLiteral("Codigo"), v.codigo.toUpper()},
            {QStringLiteral("Nome"), v.nome},
            {QStringLiteral("Creditos"), v.creditos},
            {QStringLiteral("Carga"), CargaHoraria(v.creditos)},
            {QStringLiteral("Sumula"), v.sumula},
            {QStringLiteral("Objetivo"), v.objetivo},
            {QStringLiteral("Orgao"), codigoOuNulo(v.orgao)},
            {QStringLiteral("Modalidade"), v.modalidade},
            {QStringLiteral("Responsavel"), codigoOuNulo(v.responsavel)},
            {QStringLiteral("Nivel"), codigoOuNulo(v.nivelCursoPG)}};
}

void insereVersao(const QSqlDatabase& database, const VersaoAtividade& v)
{
    db::exec(database,
             QStringLiteral("INSERT INTO DISCIPLINATEMPORAL (CodAtividadeEnsino, "
                            "PeriodoLetivoInicio, PeriodoLetivoFim, CodSemanticoDisciplina, "
                            "NomeDisciplina, NrCreditos, CargaHorariaTotal, Sumula, Objetivo, "
                            "CodOrgao, ModalidadeEnsino, CodPessoaResponsavel, "
                            "IndicadorOferecimento, IndicadorCompartilhamento, CodNivelCursoPG) "
                            "VALUES (:A, :I, :F, :Codigo, :Nome, :Creditos, :Carga, :Sumula, "
                            ":Objetivo, :Orgao, :Modalidade, :Responsavel, 'N', 'S', :Nivel)"),
             colunasVersao(v));
}

// The version as the row read holds it, without its levels.
VersaoAtividade versaoDaLinha(db::QueryDataSet& linha)
{
    const auto f = [&](const char* coluna) { return linha.field(QLatin1String(coluna)); };
    VersaoAtividade v;
    v.atividade = f("CodAtividadeEnsino").asInteger();
    v.inicio = int(f("PeriodoLetivoInicio").asInteger());
    v.fim = int(f("PeriodoLetivoFim").asInteger());
    v.codigo = f("CodSemanticoDisciplina").asString();
    v.nome = f("NomeDisciplina").asString();
    v.creditos = int(f("NrCreditos").asInteger());
    v.sumula = f("Sumula").asString();
    v.objetivo = f("Objetivo").asString();
    v.orgao = f("CodOrgao").asInteger();
    v.modalidade = int(f("ModalidadeEnsino").asInteger()); // 0 none
    v.responsavel = f("CodPessoaResponsavel").asInteger();
    v.nivelCursoPG = int(f("CodNivelCursoPG").asInteger());
    return v;
}

ConteudoProgramatico conteudoDaLinha(db::QueryDataSet& linha)
{
    const auto f = [&](const char* coluna) { return linha.field(QLatin1String(coluna)); };
    ConteudoProgramatico c;
    c.atividade = f("CodAtividadeEnsino").asInteger();
    c.inicio = int(f("PeriodoLetivoInicio").asInteger());
    c.fim = int(f("PeriodoLetivoFim").asInteger());
    c.bibliografia = f("Bibliografia").asString();
    c.conteudo = f("Conteudo").asString();
    c.avaliacao = f("Avaliacao").asString();
    c.metodoTrabalho = f("MetodoTrabalho").asString();
    return c;
}

// A value the save was given as the window took it from the row read (a
// number as a whole one, a text as read), where no box of the window says
// what it shows: left as stored while it is still that.
db::ShownText numero(qlonglong valor)
{
    return {QString::number(valor),
            [](const QVariant& lido) { return QString::number(lido.toLongLong()); }};
}

db::ShownText texto(const QString& valor)
{
    return {valor, [](const QVariant& lido) { return lido.toString(); }};
}

// The column with the value the save writes, left as stored while its box
// (the window's, else one showing the value given) holds what it showed.
db::ColumnValue coluna(const QHash<QString, db::ShownText>& caixas, const QString& nome,
                       const QVariant& valor, const db::ShownText& mostrado)
{
    return {nome, valor, false, caixas.value(nome, mostrado)};
}

// The version's columns, over the row as read (v.lida); its start may move.
void atualizaVersao(const QSqlDatabase& database, const VersaoAtividade& v)
{
    const QString creditos = QStringLiteral("NrCreditos");
    QList<db::ColumnValue> valores{
        coluna(v.caixas, QStringLiteral("PeriodoLetivoInicio"), v.inicio, numero(v.inicio)),
        coluna(v.caixas, kPeriodoFim, periodoOuNulo(v.fim), numero(v.fim)),
        coluna(v.caixas, QStringLiteral("CodSemanticoDisciplina"), v.codigo.toUpper(),
               texto(v.codigo)),
        coluna(v.caixas, QStringLiteral("NomeDisciplina"), v.nome, texto(v.nome)),
        coluna(v.caixas, creditos, v.creditos, numero(v.creditos)),
        coluna(v.caixas, QStringLiteral("Sumula"), v.sumula, texto(v.sumula)),
        coluna(v.caixas, QStringLiteral("Objetivo"), v.objetivo, texto(v.objetivo)),
        coluna(v.caixas, QStringLiteral("CodOrgao"), codigoOuNulo(v.orgao), numero(v.orgao)),
        coluna(v.caixas, QStringLiteral("CodPessoaResponsavel"), codigoOuNulo(v.responsavel),
               numero(v.responsavel)),
        coluna(v.caixas, QStringLiteral("CodNivelCursoPG"), codigoOuNulo(v.nivelCursoPG),
               numero(v.nivelCursoPG)),
        // A version without a modality is given one (LeVersao): compared
        // with what is stored, not with what was shown.
        {QStringLiteral("ModalidadeEnsino"), v.modalidade},
        // What the records keep on every version.
        {QStringLiteral("IndicadorOferecimento"), QStringLiteral("N")},
        {QStringLiteral("IndicadorCompartilhamento"), QStringLiteral("S")}};
    db::QueryDataSet& lida = lidaDe(v.lida);
    db::RowWrite escrita = lida.writeAsRead(kTabelaVersoes, kChave, valores);
    // The workload follows the credits when they are written.
    if (escrita.params.contains(QStringLiteral("SET_") + creditos)) {
        valores.append({QStringLiteral("CargaHorariaTotal"), CargaHoraria(v.creditos), true});
        escrita = lida.writeAsRead(kTabelaVersoes, kChave, valores);
    }
    db::writeOrHold(database, kTabelaVersoes, escrita);
}

// The version or syllabus read, closed at fim when it was open as read.
void fechaSeAberta(const QSqlDatabase& database, const QString& tabela,
                   const std::shared_ptr<db::QueryDataSet>& lida, int fim)
{
    if (lida && lida->field(kPeriodoFim).asInteger() == 0)
        gravaComoLida(database, tabela, lida, {{kPeriodoFim, fim}});
}

// The levels read of the version that started at inicio, each removed by
// its key; a level another desk removed or added since refuses the save.
void removeNiveis(const QSqlDatabase& database, qlonglong atividade, int inicio,
                  const QList<int>& niveis)
{
    for (int nivel : niveis) {
        Params p = chave(atividade, inicio);
        p.insert(QStringLiteral("N"), nivel);
        // Written without the check: a row that is only its key: a level
        // read with its version; one another desk removed since touches no
        // row and refuses the save.
        db::execOneRow(database,
                       QStringLiteral("DELETE FROM DISCIPLINATEMPORALNIVELCURSOPG WHERE "
                                      "CodAtividadeEnsino = :A AND PeriodoLetivoInicio = :I AND "
                                      "CodNivelCursoPG = :N"),
                       p);
    }
    const QString restantes = QStringLiteral("SELECT COUNT(*) FROM DISCIPLINATEMPORALNIVELCURSOPG "
                                             "WHERE CodAtividadeEnsino = :A AND "
                                             "PeriodoLetivoInicio = :I");
    if (db::selectValue(database, restantes, chave(atividade, inicio)).toInt() > 0)
        throw db::rowChangedByAnotherUser(db::UpdateKind::Delete, 0, restantes);
}

void insereNiveis(const QSqlDatabase& database, const VersaoAtividade& v, const QList<int>& niveis)
{
    for (int nivel : niveis) {
        Params p = chave(v.atividade, v.inicio);
        p.insert(QStringLiteral("N"), nivel);
        db::exec(database,
                 QStringLiteral("INSERT INTO DISCIPLINATEMPORALNIVELCURSOPG (CodAtividadeEnsino, "
                                "PeriodoLetivoInicio, CodNivelCursoPG) VALUES (:A, :I, :N)"),
                 p);
    }
}

// From the levels read (none for a new version) to those ticked: the ones
// unticked removed, the ones ticked added (a level another desk added
// meanwhile meets its duplicate key).
void gravaNiveis(const QSqlDatabase& database, const VersaoAtividade& v)
{
    QList<int> saem;
    for (int nivel : v.niveisLidos)
        if (!v.niveis.contains(nivel))
            saem.append(nivel);
    for (int nivel : saem) {
        Params p = chave(v.atividade, v.inicio);
        p.insert(QStringLiteral("N"), nivel);
        // Written without the check: a row that is only its key: a level
        // read with its version and unticked; one another desk removed since
        // touches no row and refuses the save.
        db::execOneRow(database,
                       QStringLiteral("DELETE FROM DISCIPLINATEMPORALNIVELCURSOPG WHERE "
                                      "CodAtividadeEnsino = :A AND PeriodoLetivoInicio = :I AND "
                                      "CodNivelCursoPG = :N"),
                       p);
    }
    QList<int> entram;
    for (int nivel : v.niveis)
        if (!v.niveisLidos.contains(nivel))
            entram.append(nivel);
    insereNiveis(database, v, entram);
}

// A version about to be written as a new row: nothing of it was read.
VersaoAtividade comoNova(const VersaoAtividade& versao)
{
    VersaoAtividade v = versao;
    v.lida.reset();
    v.niveisLidos.clear();
    return v;
}

// The activity's columns that mirror its version: the activity's name, then
// the version's.
struct Espelho
{
    const char* atividade;
    const char* versao;
};
constexpr Espelho kEspelho[] = {{"NomeAtividadeEnsino", "NomeDisciplina"},
                                {"SiglaAtividadeEnsino", "CodSemanticoDisciplina"},
                                {"NrCreditosVigente", "NrCreditos"},
                                {"CodOrgao", "CodOrgao"},
                                {"CodPessoa", "CodPessoaResponsavel"},
                                {"ModalidadeEnsino", "ModalidadeEnsino"},
                                {"PeriodoLetivoInicio", "PeriodoLetivoInicio"},
                                {"PeriodoLetivoFim", "PeriodoLetivoFim"},
                                {"CodNivelCursoPG", "CodNivelCursoPG"}};

// "(activity columns) = (SELECT version columns ...)" for the mirrored
// columns but those left out: the values are copied inside the database from
// the version row as stored (:A, :I), so that a text another program stored
// in other bytes reaches the activity byte for byte.
QString copiaDaVersao(std::initializer_list<const char*> fora)
{
    QStringList destino;
    QStringList origem;
    for (const Espelho& e : kEspelho) {
        if (std::find_if(fora.begin(), fora.end(),
                         [&](const char* f) { return qstrcmp(f, e.atividade) == 0; }) != fora.end())
            continue;
        destino << QLatin1String(e.atividade);
        origem << QStringLiteral("V.") + QLatin1String(e.versao);
    }
    return QLatin1Char('(') + destino.join(QStringLiteral(", ")) + QStringLiteral(") = (SELECT ") +
           origem.join(QStringLiteral(", ")) +
           QStringLiteral(" FROM DISCIPLINATEMPORAL V WHERE V.CodAtividadeEnsino = :A AND "
                          "V.PeriodoLetivoInicio = :I)");
}

// The activity row copies the version as stored (the level too when asked),
// and the version's end reaches the activity and all its classes.
void espelha(const QSqlDatabase& database, char tipo, const VersaoAtividade& v,
             bool comNivel = false)
{
    Params p = chave(v.atividade, v.inicio);
    p.insert(QStringLiteral("Tipo"), QString(QLatin1Char(tipo)));
    const QString copia = comNivel ? copiaDaVersao({}) : copiaDaVersao({"CodNivelCursoPG"});
    // Written without the check: a rule's effect inside the save: the
    // activity row mirrors the version this save wrote, compared before.
    db::exec(database,
             QStringLiteral("UPDATE ATIVIDADEENSINO SET CodTipoAtivEnsino = :Tipo, ") + copia +
                 QStringLiteral(" WHERE CodAtividadeEnsino = :A"),
             p);
    // Written without the check: a rule's effect inside the save: every
    // class of the activity ends where the version this save wrote ends.
    db::exec(database,
             QStringLiteral("UPDATE TURMA SET PeriodoLetivoFim = (SELECT V.PeriodoLetivoFim FROM "
                            "DISCIPLINATEMPORAL V WHERE V.CodAtividadeEnsino = :A AND "
                            "V.PeriodoLetivoInicio = :I) WHERE CodAtividadeEnsino = :A"),
             chave(v.atividade, v.inicio));
}

// The version's levels, then the mirror.
void gravaNiveisEEspelha(const QSqlDatabase& database, char tipo, const VersaoAtividade& v)
{
    gravaNiveis(database, v);
    espelha(database, tipo, v);
}

char tipoDa(const QSqlDatabase& database, qlonglong atividade)
{
    const QString tipo =
        db::selectValue(database,
                        QStringLiteral("SELECT CodTipoAtivEnsino FROM ATIVIDADEENSINO "
                                       "WHERE CodAtividadeEnsino = :A"),
                        {{kA, atividade}})
            .toString();
    return tipo.isEmpty() ? kDisciplina : tipo.at(0).toLatin1();
}

// Start and end of the versions (or syllabi) of an activity, newest first.
struct Periodos
{
    int inicio;
    int fim;
};

QList<Periodos> periodos(const QSqlDatabase& database, const QString& tabela, qlonglong atividade)
{
    const db::RowSet linhas =
        db::select(database,
                   QStringLiteral("SELECT PeriodoLetivoInicio, PeriodoLetivoFim FROM %1 "
                                  "WHERE CodAtividadeEnsino = :A ORDER BY PeriodoLetivoInicio DESC")
                       .arg(tabela),
                   {{kA, atividade}});
    QList<Periodos> lista;
    for (int r = 0; r < linhas.size(); ++r)
        lista.append({int(linhas.integer(r, QStringLiteral("PeriodoLetivoInicio"))),
                      int(linhas.integer(r, QStringLiteral("PeriodoLetivoFim")))});
    return lista;
}

// The latest start once the version starting at inicio is gone; 0 none.
int ultimaRestante(const QList<Periodos>& lista, int inicio)
{
    int ultima = 0;
    for (const Periodos& p : lista)
        if (p.inicio != inicio)
            ultima = std::max(ultima, p.inicio);
    return ultima;
}

// Only the open version, or else the one with the latest end, may go.
void exigeUltima(const QList<Periodos>& lista, int inicio)
{
    int ultimoFim = 0;
    bool aberta = false;
    for (const Periodos& p : lista) {
        aberta = aberta || p.fim == 0;
        ultimoFim = std::max(ultimoFim, p.fim);
    }
    for (const Periodos& p : lista)
        if (p.inicio == inicio && (aberta ? p.fim == 0 : p.fim == ultimoFim))
            return;
    recusa("Você só pode excluir a última ocorrência da disciplina!!!");
}

// The activity of the version shown, held first as read, with everything
// that is the activity's.
void apagaAtividade(const QSqlDatabase& database, const VersaoAtividade& mostrada, char tipo)
{
    exigeComoLida(mostrada.lida);
    const Params a = {{kA, mostrada.atividade}};
    const auto apaga = [&](const char* tabela) {
        // Written without the check: details of a compared delete: the
        // activity's rows (prerequisites, levels, versions, syllabi, the
        // activity's own row, a mirror of its versions) go with the version
        // the window showed, held and compared as read just above.
        db::exec(database,
                 QStringLiteral("DELETE FROM %1 WHERE CodAtividadeEnsino = :A")
                     .arg(QLatin1String(tabela)),
                 a);
    };
    if (tipo != kDisciplina) {
        apaga("COMPONENTEGRUPOPREREQPG");
        apaga("GRUPOPREREQPG");
        apaga("PREREQPG");
    }
    for (const char* tabela : {"DISCIPLINATEMPORALNIVELCURSOPG", "DISCIPLINATEMPORAL",
                               "CONTEUDOPROGRAMATICO", "DISCIPLINA", "ATIVIDADEENSINO"})
        apaga(tabela);
}

int conta(const QSqlDatabase& database, const QString& sql, const Params& p)
{
    return db::selectValue(database, sql, p).toInt();
}

} // namespace

VersaoAtividade LeVersao(const QSqlDatabase& database, qlonglong atividade, int inicio)
{
    VersaoAtividade v;
    const std::shared_ptr<db::QueryDataSet> lida =
        leLinha(database, kTabelaVersoes, kColunasVersao, atividade, inicio);
    if (!lida)
        return v;
    v = versaoDaLinha(*lida);
    v.atividade = atividade;
    v.inicio = inicio;
    v.lida = lida;
    if (v.modalidade == 0) {
        // A version without a modality takes the activity's, else 1, which
        // its next write stores.
        const int daAtividade =
            db::selectValue(database,
                            QStringLiteral("SELECT ModalidadeEnsino FROM ATIVIDADEENSINO WHERE "
                                           "CodAtividadeEnsino = :A"),
                            {{kA, atividade}})
                .toInt();
        v.modalidade = daAtividade > 0 ? daAtividade : 1;
    }
    const db::RowSet niveis =
        db::select(database,
                   QStringLiteral("SELECT CodNivelCursoPG FROM DISCIPLINATEMPORALNIVELCURSOPG "
                                  "WHERE CodAtividadeEnsino = :A AND PeriodoLetivoInicio = :I "
                                  "ORDER BY CodNivelCursoPG"),
                   chave(atividade, inicio));
    for (int i = 0; i < niveis.size(); ++i)
        v.niveis.append(int(niveis.integer(i, QStringLiteral("CodNivelCursoPG"))));
    v.niveisLidos = v.niveis;
    return v;
}

ConteudoProgramatico LeConteudo(const QSqlDatabase& database, qlonglong atividade, int inicio)
{
    ConteudoProgramatico c;
    const std::shared_ptr<db::QueryDataSet> lida =
        leLinha(database, kTabelaConteudos, kColunasConteudo, atividade, inicio);
    if (!lida)
        return c;
    c = conteudoDaLinha(*lida);
    c.atividade = atividade;
    c.inicio = inicio;
    c.lida = lida;
    return c;
}

qlonglong ProximoCodCAPES(const QSqlDatabase& database)
{
    return db::maxValue(database, QStringLiteral("ATIVIDADEENSINO"), QStringLiteral("CodCAPES"),
                        QStringLiteral("CodNivelCurso = 2")) +
           1;
}

qlonglong CriaAtividade(const QSqlDatabase& database, char tipo, VersaoAtividade& versao)
{
    VersaoAtividade v = comoNova(versao);
    db::Save(database).retryOnDuplicateKey().run([&] {
        v.atividade = db::maxValue(database, QStringLiteral("ATIVIDADEENSINO"),
                                   QStringLiteral("CodAtividadeEnsino")) +
                      1;
        QVariant capes(QMetaType::fromType<qlonglong>());
        if (tipo == kDisciplina)
            capes = ProximoCodCAPES(database);
        db::exec(database,
                 QStringLiteral("INSERT INTO ATIVIDADEENSINO (CodAtividadeEnsino, "
                                "CodTipoAtivEnsino, CodNivelCurso, CodCAPES) "
                                "VALUES (:A, :Tipo, 2, :Capes)"),
                 {{kA, v.atividade},
                  {QStringLiteral("Tipo"), QString(QLatin1Char(tipo))},
                  {QStringLiteral("Capes"), capes}});
        db::exec(database,
                 QStringLiteral("INSERT INTO DISCIPLINA (CodAtividadeEnsino) VALUES (:A)"),
                 {{kA, v.atividade}});
        insereVersao(database, v);
        gravaNiveisEEspelha(database, tipo, v);
    });
    versao.atividade = v.atividade;
    return v.atividade;
}

void NovaVersao(const QSqlDatabase& database, char tipo, const VersaoAtividade& versao)
{
    db::save(database, [&] {
        const QVariant ultimo = db::selectValue(
            database,
            QStringLiteral("SELECT MAX(PeriodoLetivoInicio) FROM DISCIPLINATEMPORAL "
                           "WHERE CodAtividadeEnsino = :A"),
            {{kA, versao.atividade}});
        if (!ultimo.isNull() && ultimo.toLongLong() >= versao.inicio)
            recusa("Periodo Letivo de Inicio Novo deve ser maior do que Periodo Letivo de "
                   "Inicio! Verifique.");
        const int anterior = frame::PeriodoAnteriorExigido(database, versao.inicio);
        const QString abertas = QStringLiteral("SELECT MIN(PeriodoLetivoInicio) FROM "
                                               "DISCIPLINATEMPORAL WHERE CodAtividadeEnsino = :A "
                                               "AND PeriodoLetivoFim IS NULL");
        // The version the new one follows: the one shown, as read; without
        // one, the one open now.
        VersaoAtividade seguida = versao;
        if (!seguida.lida) {
            const QVariant aberta = db::selectValue(database, abertas, {{kA, versao.atividade}});
            if (!aberta.isNull())
                seguida = LeVersao(database, versao.atividade, aberta.toInt());
        }
        fechaSeAberta(database, kTabelaVersoes, seguida.lida, anterior);
        // A version another desk left open would stay open beside the new one.
        if (!db::selectValue(database, abertas, {{kA, versao.atividade}}).isNull())
            throw db::rowChangedByAnotherUser(db::UpdateKind::Modify, 0, abertas);
        VersaoAtividade aberta = comoNova(versao);
        aberta.fim = 0;
        insereVersao(database, aberta);
        gravaNiveisEEspelha(database, tipo, aberta);
    });
}

void GravaVersao(const QSqlDatabase& database, char tipo, const VersaoAtividade& versao)
{
    db::save(database, [&] {
        atualizaVersao(database, versao);
        gravaNiveisEEspelha(database, tipo, versao);
    });
}

void DesativaAtividade(const QSqlDatabase& database, const VersaoAtividade& versao, int fim)
{
    db::save(database, [&] {
        if (!versao.lida || versao.fim != 0)
            recusa("Não é possivel alterar uma Atividade de Ensino com Data de Fim preenchida!");
        if (versao.inicio > fim)
            recusa("Periodo Letivo de Encerramento da Disciplina deve ser maior que o Periodo "
                   "Letivo de Início!");
        const char tipo = tipoDa(database, versao.atividade);
        if (tipo == kDisciplina &&
            conta(database,
                  QStringLiteral("SELECT COUNT(*) FROM HISTORICOTURMA WHERE "
                                 "CodAtividadeEnsino = :A AND PeriodoLetivoValidade > :F"),
                  {{kA, versao.atividade}, {kF, fim}}) > 0)
            recusa("Atividade não pode ser desativada pois tem oferecimento posterior ao período "
                   "selecionado!");
        VersaoAtividade v = versao;
        v.fim = fim;
        atualizaVersao(database, v);
        gravaNiveisEEspelha(database, tipo, v);
    });
}

void ReativaAtividade(const QSqlDatabase& database, const VersaoAtividade& versao)
{
    db::save(database, [&] {
        if (!versao.lida)
            return;
        VersaoAtividade v = versao;
        v.fim = 0;
        atualizaVersao(database, v);
        gravaNiveisEEspelha(database, tipoDa(database, v.atividade), v);
    });
}

void VerificaExclusaoAtividade(const QSqlDatabase& database, qlonglong atividade)
{
    const char tipo = tipoDa(database, atividade);
    const Params a = {{kA, atividade}};
    if (conta(database, QStringLiteral("SELECT COUNT(*) FROM TURMA WHERE CodAtividadeEnsino = :A"),
              a) > 0) {
        if (tipo == kDisciplina)
            recusa("Esta atividade de ensino possui Turma! Antes de continuar é necessário excluir "
                   "Turma!");
        recusa("Esta atividade de ensino possui turma! Antes de continuar é necessário excluir "
               "turma!");
    }
    if (tipo == kDisciplina &&
        conta(database,
              QStringLiteral("SELECT COUNT(*) FROM PREREQPG WHERE CodAtividadeEnsino = :A"), a) > 0)
        recusa("Esta atividade de ensino possui Pré-Requisito! Antes de continuar é necessário "
               "excluir!");
    // Credited in a course history or named by a validation: refused as the
    // foreign keys refuse, before anything of the activity goes.
    for (const char* tabela : {"HISTORICOCURSOALUNOPG", "EQUIVALENCIAATIVIDADEENSINOPG"})
        if (!db::select(database,
                        QStringLiteral("SELECT 1 FROM %1 WHERE CodAtividadeEnsino = :A LIMIT 1")
                            .arg(QLatin1String(tabela)),
                        a)
                 .isEmpty())
            throw util::ValidationError(QStringLiteral("Existe(m) referência(s) a este registro. "
                                                       "Não é possível excluí-lo!"));
}

void ExcluiAtividade(const QSqlDatabase& database, const VersaoAtividade& mostrada)
{
    db::save(database, [&] {
        VerificaExclusaoAtividade(database, mostrada.atividade);
        apagaAtividade(database, mostrada, tipoDa(database, mostrada.atividade));
    });
}

VersaoExcluida ExcluiUltimaVersao(const QSqlDatabase& database, const VersaoAtividade& versao)
{
    const qlonglong atividade = versao.atividade;
    VersaoExcluida resultado = VersaoExcluida::Versao;
    db::save(database, [&] {
        const QList<Periodos> lista =
            periodos(database, QStringLiteral("DISCIPLINATEMPORAL"), atividade);
        exigeUltima(lista, versao.inicio);
        if (lista.size() == 1) {
            // Refused before anything goes, so that no activity is left
            // without versions.
            VerificaExclusaoAtividade(database, atividade);
            apagaAtividade(database, versao, tipoDa(database, atividade));
            resultado = VersaoExcluida::Atividade;
            return;
        }
        removeNiveis(database, atividade, versao.inicio, versao.niveisLidos);
        apagaComoLida(database, kTabelaVersoes, versao.lida);
        // The latest remaining version, read here, reopened.
        VersaoAtividade v = LeVersao(database, atividade, ultimaRestante(lista, versao.inicio));
        v.fim = 0;
        atualizaVersao(database, v);
        // The activity's level is the reopened version's too.
        espelha(database, tipoDa(database, atividade), v, true);
    });
    return resultado;
}

void CorrigeVersao(const QSqlDatabase& database, int inicioAnterior, const VersaoAtividade& versao)
{
    db::save(database, [&] {
        if (versao.inicio == inicioAnterior) {
            atualizaVersao(database, versao);
            gravaNiveis(database, versao);
        } else {
            // The levels hang on the start: those read go before it moves,
            // and the ones ticked come back under the new one.
            removeNiveis(database, versao.atividade, inicioAnterior, versao.niveisLidos);
            atualizaVersao(database, versao);
            insereNiveis(database, versao, versao.niveis);
        }
        // The current version: the open one, or the one ending where the
        // activity ends.
        const QVariant atual = db::selectValue(
            database,
            QStringLiteral("SELECT MAX(V.PeriodoLetivoInicio) FROM DISCIPLINATEMPORAL V "
                           "JOIN ATIVIDADEENSINO A ON A.CodAtividadeEnsino = V.CodAtividadeEnsino "
                           "WHERE V.CodAtividadeEnsino = :A AND (V.PeriodoLetivoFim IS NULL OR "
                           "V.PeriodoLetivoFim = A.PeriodoLetivoFim)"),
            {{kA, versao.atividade}});
        if (atual.isNull())
            return;
        // Written without the check: a rule's effect inside the save: the
        // activity row mirrors its current version, found just above.
        db::exec(database,
                 QStringLiteral("UPDATE ATIVIDADEENSINO SET ") +
                     copiaDaVersao({"PeriodoLetivoFim"}) +
                     QStringLiteral(" WHERE CodAtividadeEnsino = :A"),
                 chave(versao.atividade, atual.toInt()));
    });
}

namespace {

Params colunasConteudo(const ConteudoProgramatico& c)
{
    return {{kA, c.atividade},
            {kI, c.inicio},
            {kF, periodoOuNulo(c.fim)},
            {QStringLiteral("Bibliografia"), c.bibliografia},
            {QStringLiteral("Conteudo"), c.conteudo},
            {QStringLiteral("Avaliacao"), c.avaliacao},
            {QStringLiteral("Metodo"), c.metodoTrabalho}};
}

} // namespace

void NovoConteudo(const QSqlDatabase& database, const ConteudoProgramatico& conteudo, bool primeiro)
{
    db::save(database, [&] {
        if (!primeiro) {
            const int anterior = frame::PeriodoAnteriorExigido(database, conteudo.inicio);
            const QString abertos = QStringLiteral("SELECT MIN(PeriodoLetivoInicio) FROM "
                                                   "CONTEUDOPROGRAMATICO WHERE "
                                                   "CodAtividadeEnsino = :A AND "
                                                   "PeriodoLetivoFim IS NULL");
            // The syllabus shown, as read; without one, the one open now.
            ConteudoProgramatico seguido = conteudo;
            if (!seguido.lida) {
                const QVariant aberto =
                    db::selectValue(database, abertos, {{kA, conteudo.atividade}});
                if (!aberto.isNull())
                    seguido = LeConteudo(database, conteudo.atividade, aberto.toInt());
            }
            fechaSeAberta(database, kTabelaConteudos, seguido.lida, anterior);
            // A syllabus another desk left open would stay open beside it.
            if (!db::selectValue(database, abertos, {{kA, conteudo.atividade}}).isNull())
                throw db::rowChangedByAnotherUser(db::UpdateKind::Modify, 0, abertos);
        }
        db::exec(database,
                 QStringLiteral("INSERT INTO CONTEUDOPROGRAMATICO (CodAtividadeEnsino, "
                                "PeriodoLetivoInicio, PeriodoLetivoFim, Bibliografia, Conteudo, "
                                "Avaliacao, MetodoTrabalho) VALUES (:A, :I, :F, :Bibliografia, "
                                ":Conteudo, :Avaliacao, :Metodo)"),
                 colunasConteudo(conteudo));
    });
}

void CorrigeConteudo(const QSqlDatabase& database, const ConteudoProgramatico& conteudo)
{
    db::save(database, [&] {
        const ConteudoProgramatico& c = conteudo;
        const auto valor = [&c](const QString& nome, const QVariant& v, const db::ShownText& m) {
            return coluna(c.caixas, nome, v, m);
        };
        const QList<db::ColumnValue> valores{
            valor(QStringLiteral("PeriodoLetivoInicio"), c.inicio, numero(c.inicio)),
            valor(kPeriodoFim, periodoOuNulo(c.fim), numero(c.fim)),
            valor(QStringLiteral("Bibliografia"), c.bibliografia, texto(c.bibliografia)),
            valor(QStringLiteral("Conteudo"), c.conteudo, texto(c.conteudo)),
            valor(QStringLiteral("Avaliacao"), c.avaliacao, texto(c.avaliacao)),
            valor(QStringLiteral("MetodoTrabalho"), c.metodoTrabalho, texto(c.metodoTrabalho))};
        gravaComoLida(database, kTabelaConteudos, conteudo.lida, valores);
    });
}

void ExcluiUltimoConteudo(const QSqlDatabase& database, const ConteudoProgramatico& conteudo)
{
    db::save(database, [&] {
        const QList<Periodos> lista =
            periodos(database, QStringLiteral("CONTEUDOPROGRAMATICO"), conteudo.atividade);
        exigeUltima(lista, conteudo.inicio);
        apagaComoLida(database, kTabelaConteudos, conteudo.lida);
        const int ultima = ultimaRestante(lista, conteudo.inicio);
        if (!ultima)
            return;
        // The latest remaining syllabus, read here, reopened.
        const ConteudoProgramatico anterior = LeConteudo(database, conteudo.atividade, ultima);
        if (anterior.fim != 0)
            gravaComoLida(database, kTabelaConteudos, anterior.lida,
                          {{kPeriodoFim, periodoOuNulo(0)}});
    });
}

void ExcluiConteudo(const QSqlDatabase& database, const ConteudoProgramatico& conteudo)
{
    db::save(database, [&] { apagaComoLida(database, kTabelaConteudos, conteudo.lida); });
}

} // namespace ensino
