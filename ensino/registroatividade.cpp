#include "ensino/registroatividade.h"

#include "frame/dados.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/util/validationerror.h"

#include <algorithm>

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

// The version's columns; its start moves from inicioAnterior to v.inicio.
void atualizaVersao(const QSqlDatabase& database, int inicioAnterior, const VersaoAtividade& v)
{
    Params p = colunasVersao(v);
    p.insert(QStringLiteral("Anterior"), inicioAnterior);
    db::exec(database,
             QStringLiteral("UPDATE DISCIPLINATEMPORAL SET PeriodoLetivoInicio = :I, "
                            "PeriodoLetivoFim = :F, CodSemanticoDisciplina = :Codigo, "
                            "NomeDisciplina = :Nome, NrCreditos = :Creditos, "
                            "CargaHorariaTotal = :Carga, Sumula = :Sumula, Objetivo = :Objetivo, "
                            "CodOrgao = :Orgao, ModalidadeEnsino = :Modalidade, "
                            "CodPessoaResponsavel = :Responsavel, IndicadorOferecimento = 'N', "
                            "IndicadorCompartilhamento = 'S', CodNivelCursoPG = :Nivel "
                            "WHERE CodAtividadeEnsino = :A AND PeriodoLetivoInicio = :Anterior"),
             p);
}

void apagaNiveis(const QSqlDatabase& database, qlonglong atividade, int inicio)
{
    db::exec(database,
             QStringLiteral("DELETE FROM DISCIPLINATEMPORALNIVELCURSOPG "
                            "WHERE CodAtividadeEnsino = :A AND PeriodoLetivoInicio = :I"),
             chave(atividade, inicio));
}

void insereNiveis(const QSqlDatabase& database, const VersaoAtividade& v)
{
    for (int nivel : v.niveis) {
        Params p = chave(v.atividade, v.inicio);
        p.insert(QStringLiteral("N"), nivel);
        db::exec(database,
                 QStringLiteral("INSERT INTO DISCIPLINATEMPORALNIVELCURSOPG (CodAtividadeEnsino, "
                                "PeriodoLetivoInicio, CodNivelCursoPG) VALUES (:A, :I, :N)"),
                 p);
    }
}

// The activity row copies the version, and the version's end reaches the
// activity and all its classes.
void espelha(const QSqlDatabase& database, char tipo, const VersaoAtividade& v)
{
    Params p = colunasVersao(v);
    p.insert(QStringLiteral("Tipo"), QString(QLatin1Char(tipo)));
    db::exec(database,
             QStringLiteral("UPDATE ATIVIDADEENSINO SET CodTipoAtivEnsino = :Tipo, "
                            "NomeAtividadeEnsino = :Nome, SiglaAtividadeEnsino = :Codigo, "
                            "NrCreditosVigente = :Creditos, CodOrgao = :Orgao, "
                            "CodPessoa = :Responsavel, ModalidadeEnsino = :Modalidade, "
                            "PeriodoLetivoInicio = :I, PeriodoLetivoFim = :F "
                            "WHERE CodAtividadeEnsino = :A"),
             p);
    db::exec(database,
             QStringLiteral("UPDATE TURMA SET PeriodoLetivoFim = :F WHERE CodAtividadeEnsino = :A"),
             {{kA, v.atividade}, {kF, periodoOuNulo(v.fim)}});
}

// The version's row and levels, then the mirror.
void gravaNiveisEEspelha(const QSqlDatabase& database, char tipo, const VersaoAtividade& v)
{
    apagaNiveis(database, v.atividade, v.inicio);
    insereNiveis(database, v);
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

void apagaAtividade(const QSqlDatabase& database, qlonglong atividade, char tipo)
{
    const Params a = {{kA, atividade}};
    const auto apaga = [&](const char* tabela) {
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
    const db::RowSet r = db::select(
        database,
        QStringLiteral("SELECT PeriodoLetivoFim, CodSemanticoDisciplina, NomeDisciplina, "
                       "NrCreditos, Sumula, Objetivo, CodOrgao, ModalidadeEnsino, "
                       "CodPessoaResponsavel, CodNivelCursoPG FROM DISCIPLINATEMPORAL "
                       "WHERE CodAtividadeEnsino = :A AND PeriodoLetivoInicio = :I"),
        chave(atividade, inicio));
    VersaoAtividade v;
    if (r.isEmpty())
        return v;
    v.atividade = atividade;
    v.inicio = inicio;
    v.fim = int(r.integer(0, QStringLiteral("PeriodoLetivoFim")));
    v.codigo = r.text(0, QStringLiteral("CodSemanticoDisciplina"));
    v.nome = r.text(0, QStringLiteral("NomeDisciplina"));
    v.creditos = int(r.integer(0, QStringLiteral("NrCreditos")));
    v.sumula = r.text(0, QStringLiteral("Sumula"));
    v.objetivo = r.text(0, QStringLiteral("Objetivo"));
    v.orgao = r.integer(0, QStringLiteral("CodOrgao"));
    v.modalidade = int(r.integer(0, QStringLiteral("ModalidadeEnsino")));
    if (v.modalidade == 0)
        v.modalidade = 1;
    v.responsavel = r.integer(0, QStringLiteral("CodPessoaResponsavel"));
    v.nivelCursoPG = int(r.integer(0, QStringLiteral("CodNivelCursoPG")));
    const db::RowSet niveis =
        db::select(database,
                   QStringLiteral("SELECT CodNivelCursoPG FROM DISCIPLINATEMPORALNIVELCURSOPG "
                                  "WHERE CodAtividadeEnsino = :A AND PeriodoLetivoInicio = :I "
                                  "ORDER BY CodNivelCursoPG"),
                   chave(atividade, inicio));
    for (int i = 0; i < niveis.size(); ++i)
        v.niveis.append(int(niveis.integer(i, QStringLiteral("CodNivelCursoPG"))));
    return v;
}

qlonglong ProximoCodCAPES(const QSqlDatabase& database)
{
    return db::maxValue(database, QStringLiteral("ATIVIDADEENSINO"), QStringLiteral("CodCAPES"),
                        QStringLiteral("CodNivelCurso = 2")) +
           1;
}

qlonglong CriaAtividade(const QSqlDatabase& database, char tipo, VersaoAtividade& versao)
{
    VersaoAtividade v = versao;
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
        db::exec(database,
                 QStringLiteral("UPDATE DISCIPLINATEMPORAL SET PeriodoLetivoFim = :F "
                                "WHERE PeriodoLetivoFim IS NULL AND CodAtividadeEnsino = :A"),
                 {{kA, versao.atividade}, {kF, anterior}});
        VersaoAtividade aberta = versao;
        aberta.fim = 0;
        insereVersao(database, aberta);
        gravaNiveisEEspelha(database, tipo, aberta);
    });
}

void GravaVersao(const QSqlDatabase& database, char tipo, const VersaoAtividade& versao)
{
    db::save(database, [&] {
        atualizaVersao(database, versao.inicio, versao);
        gravaNiveisEEspelha(database, tipo, versao);
    });
}

void DesativaAtividade(const QSqlDatabase& database, qlonglong atividade, int fim)
{
    db::save(database, [&] {
        const QVariant inicio =
            db::selectValue(database,
                            QStringLiteral("SELECT PeriodoLetivoInicio FROM DISCIPLINATEMPORAL "
                                           "WHERE CodAtividadeEnsino = :A AND "
                                           "PeriodoLetivoFim IS NULL"),
                            {{kA, atividade}});
        if (inicio.isNull())
            recusa("Não é possivel alterar uma Atividade de Ensino com Data de Fim preenchida!");
        if (inicio.toInt() > fim)
            recusa("Periodo Letivo de Encerramento da Disciplina deve ser maior que o Periodo "
                   "Letivo de Início!");
        const char tipo = tipoDa(database, atividade);
        if (tipo == kDisciplina &&
            conta(database,
                  QStringLiteral("SELECT COUNT(*) FROM HISTORICOTURMA WHERE "
                                 "CodAtividadeEnsino = :A AND PeriodoLetivoValidade > :F"),
                  {{kA, atividade}, {kF, fim}}) > 0)
            recusa("Atividade não pode ser desativada pois tem oferecimento posterior ao período "
                   "selecionado!");
        VersaoAtividade v = LeVersao(database, atividade, inicio.toInt());
        v.fim = fim;
        atualizaVersao(database, v.inicio, v);
        gravaNiveisEEspelha(database, tipo, v);
    });
}

void ReativaAtividade(const QSqlDatabase& database, qlonglong atividade, int inicio)
{
    db::save(database, [&] {
        VersaoAtividade v = LeVersao(database, atividade, inicio);
        if (v.atividade == 0)
            return;
        v.fim = 0;
        atualizaVersao(database, v.inicio, v);
        gravaNiveisEEspelha(database, tipoDa(database, atividade), v);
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

void ExcluiAtividade(const QSqlDatabase& database, qlonglong atividade)
{
    db::save(database, [&] {
        VerificaExclusaoAtividade(database, atividade);
        apagaAtividade(database, atividade, tipoDa(database, atividade));
    });
}

VersaoExcluida ExcluiUltimaVersao(const QSqlDatabase& database, qlonglong atividade, int inicio)
{
    VersaoExcluida resultado = VersaoExcluida::Versao;
    db::save(database, [&] {
        const QList<Periodos> lista =
            periodos(database, QStringLiteral("DISCIPLINATEMPORAL"), atividade);
        exigeUltima(lista, inicio);
        if (lista.size() == 1) {
            // Refused before anything goes, so that no activity is left
            // without versions.
            VerificaExclusaoAtividade(database, atividade);
            apagaAtividade(database, atividade, tipoDa(database, atividade));
            resultado = VersaoExcluida::Atividade;
            return;
        }
        apagaNiveis(database, atividade, inicio);
        db::exec(database,
                 QStringLiteral("DELETE FROM DISCIPLINATEMPORAL WHERE CodAtividadeEnsino = :A "
                                "AND PeriodoLetivoInicio = :I"),
                 chave(atividade, inicio));
        const int ultima = ultimaRestante(lista, inicio);
        VersaoAtividade v = LeVersao(database, atividade, ultima);
        v.fim = 0;
        atualizaVersao(database, v.inicio, v);
        espelha(database, tipoDa(database, atividade), v);
        db::exec(database,
                 QStringLiteral("UPDATE ATIVIDADEENSINO SET CodNivelCursoPG = :Nivel "
                                "WHERE CodAtividadeEnsino = :A"),
                 {{kA, atividade}, {QStringLiteral("Nivel"), codigoOuNulo(v.nivelCursoPG)}});
    });
    return resultado;
}

void CorrigeVersao(const QSqlDatabase& database, int inicioAnterior, const VersaoAtividade& versao)
{
    db::save(database, [&] {
        apagaNiveis(database, versao.atividade, inicioAnterior);
        atualizaVersao(database, inicioAnterior, versao);
        insereNiveis(database, versao);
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
        const VersaoAtividade v = LeVersao(database, versao.atividade, atual.toInt());
        Params p = colunasVersao(v);
        db::exec(database,
                 QStringLiteral("UPDATE ATIVIDADEENSINO SET NomeAtividadeEnsino = :Nome, "
                                "NrCreditosVigente = :Creditos, CodOrgao = :Orgao, "
                                "SiglaAtividadeEnsino = :Codigo, CodNivelCursoPG = :Nivel, "
                                "ModalidadeEnsino = :Modalidade, PeriodoLetivoInicio = :I, "
                                "CodPessoa = :Responsavel WHERE CodAtividadeEnsino = :A"),
                 p);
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
        if (!primeiro)
            db::exec(database,
                     QStringLiteral("UPDATE CONTEUDOPROGRAMATICO SET PeriodoLetivoFim = :F "
                                    "WHERE PeriodoLetivoFim IS NULL AND CodAtividadeEnsino = :A"),
                     {{kA, conteudo.atividade},
                      {kF, frame::PeriodoAnteriorExigido(database, conteudo.inicio)}});
        db::exec(database,
                 QStringLiteral("INSERT INTO CONTEUDOPROGRAMATICO (CodAtividadeEnsino, "
                                "PeriodoLetivoInicio, PeriodoLetivoFim, Bibliografia, Conteudo, "
                                "Avaliacao, MetodoTrabalho) VALUES (:A, :I, :F, :Bibliografia, "
                                ":Conteudo, :Avaliacao, :Metodo)"),
                 colunasConteudo(conteudo));
    });
}

void CorrigeConteudo(const QSqlDatabase& database, int inicioAnterior,
                     const ConteudoProgramatico& conteudo)
{
    Params p = colunasConteudo(conteudo);
    p.insert(QStringLiteral("Anterior"), inicioAnterior);
    db::save(database, [&] {
        db::exec(database,
                 QStringLiteral("UPDATE CONTEUDOPROGRAMATICO SET PeriodoLetivoInicio = :I, "
                                "PeriodoLetivoFim = :F, Bibliografia = :Bibliografia, "
                                "Conteudo = :Conteudo, Avaliacao = :Avaliacao, "
                                "MetodoTrabalho = :Metodo WHERE CodAtividadeEnsino = :A AND "
                                "PeriodoLetivoInicio = :Anterior"),
                 p);
    });
}

void ExcluiUltimoConteudo(const QSqlDatabase& database, qlonglong atividade, int inicio)
{
    db::save(database, [&] {
        const QList<Periodos> lista =
            periodos(database, QStringLiteral("CONTEUDOPROGRAMATICO"), atividade);
        exigeUltima(lista, inicio);
        db::exec(database,
                 QStringLiteral("DELETE FROM CONTEUDOPROGRAMATICO WHERE CodAtividadeEnsino = :A "
                                "AND PeriodoLetivoInicio = :I"),
                 chave(atividade, inicio));
        const int ultima = ultimaRestante(lista, inicio);
        if (ultima)
            db::exec(database,
                     QStringLiteral("UPDATE CONTEUDOPROGRAMATICO SET PeriodoLetivoFim = NULL "
                                    "WHERE CodAtividadeEnsino = :A AND PeriodoLetivoInicio = :I"),
                     chave(atividade, ultima));
    });
}

void ExcluiConteudo(const QSqlDatabase& database, qlonglong atividade, int inicio)
{
    db::save(database, [&] {
        db::exec(database,
                 QStringLiteral("DELETE FROM CONTEUDOPROGRAMATICO WHERE CodAtividadeEnsino = :A "
                                "AND PeriodoLetivoInicio = :I"),
                 chave(atividade, inicio));
    });
}

} // namespace ensino
