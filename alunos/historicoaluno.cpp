/*
 * Builds the two lists of a course link's history editor and writes the edited result back.
 * ItensDisponiveis gathers what the history does not hold yet and ItensDoHistorico what it holds;
 * both query four sources (classes, accompanied activities, external activities, language tests)
 * and turn the rows into Item values through the same converters. Stored items share one data set
 * of rows as read, which GravaHistorico compares with the table before it changes or deletes a
 * row. GravaHistorico deletes the rows moved back, then numbers and writes the right list with its
 * equivalences, and last the observation. No transaction is opened here, so the caller must hold
 * one for these steps to succeed or fail together.
 */
#include "alunos/historicoaluno.h"

#include "alunos/historicocurso.h"
#include "frame/dados.h"
#include "platform/db/clock.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/field.h"
#include "platform/db/holdasread.h"
#include "platform/db/querydataset.h"
#include "platform/db/sql.h"
#include "platform/db/updatesql.h"
#include "platform/util/utf8.h"

#include <QSet>
#include <algorithm>

namespace alunos::historico {

namespace {

using util::u8;

// The discipline's version valid in the enrolment's period, else the activity.
const QString kColunasTurma =
    u8("M.PeriodoLetivoValidade, M.CodAtividadeEnsino, M.CodTurma, M.NrSeqTurma, M.Conceito, "
       "M.NrSeqAlunoCursoPG AS VinculoTurma, M.NrSeqAlunoDisciplinaPG, "
       "TR.DenominacaoTipoRelacao, AE.SiglaAtividadeEnsino, "
       "COALESCE((SELECT DT.NomeDisciplina FROM DISCIPLINATEMPORAL DT WHERE "
       "DT.CodAtividadeEnsino = M.CodAtividadeEnsino AND DT.PeriodoLetivoInicio <= "
       "M.PeriodoLetivoValidade AND (DT.PeriodoLetivoFim IS NULL OR DT.PeriodoLetivoFim >= "
       "M.PeriodoLetivoValidade) ORDER BY DT.PeriodoLetivoInicio DESC LIMIT 1), "
       "AE.NomeAtividadeEnsino) AS Atividade, "
       "COALESCE((SELECT DT.NrCreditos FROM DISCIPLINATEMPORAL DT WHERE "
       "DT.CodAtividadeEnsino = M.CodAtividadeEnsino AND DT.PeriodoLetivoInicio <= "
       "M.PeriodoLetivoValidade AND (DT.PeriodoLetivoFim IS NULL OR DT.PeriodoLetivoFim >= "
       "M.PeriodoLetivoValidade) ORDER BY DT.PeriodoLetivoInicio DESC LIMIT 1), "
       "AE.NrCreditosVigente) AS Creditos");
// The activity is required, while the relation type is optional: an enrolment without a matching
// TIPORELACAO row is still listed, with an empty Situacao.
const QString kJuncaoTurma =
    u8(" JOIN ATIVIDADEENSINO AE ON AE.CodAtividadeEnsino = M.CodAtividadeEnsino"
       " LEFT JOIN TIPORELACAO TR ON TR.TipoRelacao = M.TipoRelacao");

// Every kind of student activity on one row; the kind's columns are null for
// the others.
const QString kColunasAcompanhamento =
    u8("A.NrSeqAlunoCursoPG AS VinculoAtividade, A.NrSeqAcompanhaAtividade, A.DataInicio, "
       "A.DataFim, A.Titulo, E.CodPessoa AS Estagio, E.PeriodoLetivoValidade AS PeriodoEstagio, "
       "E.Conceito AS ConceitoEstagio, TR.DenominacaoTipoRelacao, E.NrCreditos AS "
       "CreditosEstagio, PJ.CodPessoa AS Projeto, PJ.IndicadorAprovado, EQ.CodPessoa AS Exame, "
       "EQ.ParecerFavoravel, TI.CodPessoa AS Trabalho, TI.Conceito AS ConceitoTrabalho, "
       "TI.Credito AS CreditosTrabalho, "
       "(SELECT MIN(PU.DataPublicacao) FROM PUBLICACAO PU WHERE PU.CodPessoa = A.CodPessoa AND "
       "PU.NrSeqAlunoCursoPG = A.NrSeqAlunoCursoPG AND PU.NrSeqAcompanhaAtividade = "
       "A.NrSeqAcompanhaAtividade) AS DataPublicacao, "
       "(SELECT MIN(PU.LocalPublicacao) FROM PUBLICACAO PU WHERE PU.CodPessoa = A.CodPessoa AND "
       "PU.NrSeqAlunoCursoPG = A.NrSeqAlunoCursoPG AND PU.NrSeqAcompanhaAtividade = "
       "A.NrSeqAcompanhaAtividade) AS LocalPublicacao, "
       "(SELECT COUNT(*) FROM PUBLICACAO PU WHERE PU.CodPessoa = A.CodPessoa AND "
       "PU.NrSeqAlunoCursoPG = A.NrSeqAlunoCursoPG AND PU.NrSeqAcompanhaAtividade = "
       "A.NrSeqAcompanhaAtividade) AS Publicacoes, "
       "(SELECT COUNT(*) FROM RECITAL RE WHERE RE.CodPessoa = A.CodPessoa AND "
       "RE.NrSeqAlunoCursoPG = A.NrSeqAlunoCursoPG AND RE.NrSeqAcompanhaAtividade = "
       "A.NrSeqAcompanhaAtividade) AS Recitais");
// The kind tables are joined on the activity's full key (person, link, activity number) and outer,
// so that an activity comes out whichever table holds its details. Publications and recitals are
// not joined here but counted by subqueries in the columns, since several of them under one
// activity would repeat its row.
const QString kJuncaoAcompanhamento = u8(
    " LEFT JOIN ESTAGIODOCENCIA E ON E.CodPessoa = A.CodPessoa AND E.NrSeqAlunoCursoPG = "
    "A.NrSeqAlunoCursoPG AND E.NrSeqAcompanhaAtividade = A.NrSeqAcompanhaAtividade"
    " LEFT JOIN TIPORELACAO TR ON TR.TipoRelacao = E.TipoRelacao"
    " LEFT JOIN PROJETOALUNOPG PJ ON PJ.CodPessoa = A.CodPessoa AND PJ.NrSeqAlunoCursoPG = "
    "A.NrSeqAlunoCursoPG AND PJ.NrSeqAcompanhaAtividade = A.NrSeqAcompanhaAtividade"
    " LEFT JOIN EXAMEQUALIFICACAOPG EQ ON EQ.CodPessoa = A.CodPessoa AND EQ.NrSeqAlunoCursoPG = "
    "A.NrSeqAlunoCursoPG AND EQ.NrSeqAcompanhaAtividade = A.NrSeqAcompanhaAtividade"
    " LEFT JOIN TRABALHOINDIVIDUALPG TI ON TI.CodPessoa = A.CodPessoa AND TI.NrSeqAlunoCursoPG = "
    "A.NrSeqAlunoCursoPG AND TI.NrSeqAcompanhaAtividade = A.NrSeqAcompanhaAtividade");

const QString kColunasExterno =
    u8("X.CodAtividadeExtra, X.NomeAtividadeExtra, X.Conceito, X.NrCreditos, "
       "X.PeriodoLetivoValidade, X.DataInicio, X.DataFim");
// VinculoProva keeps the test's own link under a name that does not clash with the link columns of
// the history row when kColunasHistorico is appended.
const QString kColunasProficiencia =
    u8("PI.NrSeqAlunoCursoPG AS VinculoProva, PI.CodIdioma, PI.NrSeqProficienciaPG, PI.DataProva, "
       "I.NomeIdioma");
const QString kJuncaoProficiencia = u8(" JOIN IDIOMA I ON I.CodIdioma = PI.CodIdioma");

// The stored row's own columns.
const QString kColunasHistorico =
    u8(", H.NrSeqHistoricoCurso, H.DiplomaLegalValidacao, H.DataValidacao, H.CodTipoValidacao, "
       "H.NrSeqAlunoCursoPGOrigem, H.NrSeqAlunoDisciplinaPGOrigem FROM HISTORICOCURSOALUNOPG H ");
// This has to close the statement. kColunasHistorico starts with a comma and ends with the FROM,
// so a query is put together as kind columns, kColunasHistorico, joins, and then this WHERE.
const QString kDoVinculo = u8(" WHERE H.CodPessoa = :P AND H.NrSeqAlunoCursoPG = :N");

// Not yet in the link's history: the condition on the row H of the link.
QString semLinha(const QString& condicao)
{
    // The text starts with AND, so the query must already have a WHERE, and it needs P and N among
    // its parameters. The condition ties H to the outer row's alias. Where H's columns are null,
    // as for history rows of another kind, the comparison is not true, so such rows do not hide
    // the item.
    return u8(" AND NOT EXISTS (SELECT 1 FROM HISTORICOCURSOALUNOPG H WHERE H.CodPessoa = :P AND "
              "H.NrSeqAlunoCursoPG = :N AND ") +
           condicao + QLatin1Char(')');
}

QString data(const QDate& d)
{
    // An invalid date, such as one read from a null column, gives an empty text.
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

qlonglong inteiro(const db::RowSet& rs, int r, const char* coluna)
{
    // A null column becomes 0, which this code takes as "none"; GravaHistorico turns such zeros
    // back into nulls for the optional columns. Where null and 0 must be told apart, the callers
    // test the value itself with isNull.
    return rs.value(r, QString::fromLatin1(coluna)).toLongLong();
}

QString texto(const db::RowSet& rs, int r, const char* coluna)
{
    return rs.text(r, QString::fromLatin1(coluna));
}

Item itemTurma(const db::RowSet& rs, int r)
{
    // Only what the class itself tells is filled in. The origin and the sort group depend on the
    // list being built, so the callers set them afterwards.
    Item i;
    i.PeriodoLetivoValidade = inteiro(rs, r, "PeriodoLetivoValidade");
    i.Periodo = TextoPeriodo(i.PeriodoLetivoValidade);
    i.CodAtividadeEnsino = inteiro(rs, r, "CodAtividadeEnsino");
    i.CodTurma = texto(rs, r, "CodTurma");
    i.NrSeqTurma = inteiro(rs, r, "NrSeqTurma");
    i.Conceito = texto(rs, r, "Conceito");
    i.Situacao = texto(rs, r, "DenominacaoTipoRelacao");
    i.SiglaAtividadeEnsino = texto(rs, r, "SiglaAtividadeEnsino");
    i.Atividade = texto(rs, r, "Atividade");
    i.Creditos = rs.value(r, QStringLiteral("Creditos")).toDouble();
    return i;
}

// Null when no kind matched (a bare activity row).
bool itemAcompanhamento(const db::RowSet& rs, int r, Item& i)
{
    // The columns tested are the CodPessoa of the outer-joined tables. The join compares that
    // column, so a matched row cannot have it null, and a null means that the activity is not of
    // that kind.
    auto tem = [&](const char* coluna) {
        return !rs.value(r, QString::fromLatin1(coluna)).isNull();
    };
    // These fields are filled before the kind is known, so an item is partly written even when the
    // result is false; both callers then skip it. The start date serves as the period unless the
    // kind below puts its own in its place.
    i.NrSeqAcompanhaAtividade = inteiro(rs, r, "NrSeqAcompanhaAtividade");
    i.Titulo = texto(rs, r, "Titulo");
    i.Data = rs.date(r, QStringLiteral("DataInicio"));
    i.DataFim = rs.date(r, QStringLiteral("DataFim"));
    i.Periodo = data(i.Data);
    // The first kind that matches wins. An activity with a project row and two publications is
    // listed as a project, and its publications are not looked at.
    if (tem("Estagio")) {
        i.Atividade = u8("Estágio Docente");
        i.PeriodoLetivoValidade = inteiro(rs, r, "PeriodoEstagio");
        i.Periodo = TextoPeriodo(i.PeriodoLetivoValidade);
        i.Situacao = texto(rs, r, "DenominacaoTipoRelacao");
        i.Conceito = texto(rs, r, "ConceitoEstagio");
        i.Creditos = rs.value(r, QStringLiteral("CreditosEstagio")).toDouble();
    } else if (tem("Projeto")) {
        i.Atividade = u8("Projeto");
        // Anything but "S", null included, leaves Situacao empty: a project still undecided looks
        // the same as one not approved. The qualifying exam below follows the same rule.
        if (texto(rs, r, "IndicadorAprovado") == QLatin1String("S"))
            i.Situacao = u8("Aprovado");
    } else if (tem("Exame")) {
        i.Atividade = u8("Exame de Qualificação");
        if (texto(rs, r, "ParecerFavoravel") == QLatin1String("S"))
            i.Situacao = u8("Aprovado");
    } else if (tem("Trabalho")) {
        i.Atividade = u8("Trabalho Individual");
        i.Conceito = texto(rs, r, "ConceitoTrabalho");
        i.Creditos = rs.value(r, QStringLiteral("CreditosTrabalho")).toDouble();
    } else if (inteiro(rs, r, "Publicacoes") > 0) {
        i.Atividade = u8("Publicação");
        // The earliest publication date replaces the activity's start date, both as the date and
        // as the period shown; DataFim stays the activity's.
        i.Data = rs.date(r, QStringLiteral("DataPublicacao"));
        i.Periodo = data(i.Data);
        i.LocalPublicacao = texto(rs, r, "LocalPublicacao");
    } else if (inteiro(rs, r, "Recitais") > 0) {
        i.Atividade = u8("Recital");
    } else {
        // A row in none of the kind tables, without publications or recitals, has no name to show
        // and is left out of both lists.
        return false;
    }
    return true;
}

Item itemExterno(const db::RowSet& rs, int r)
{
    Item i;
    i.CodAtividadeExtra = inteiro(rs, r, "CodAtividadeExtra");
    i.Atividade = texto(rs, r, "NomeAtividadeExtra");
    i.Conceito = texto(rs, r, "Conceito");
    // The text is fixed because the source has no result column of its own among those read; the
    // validation type of a stored row is kept separately, by lidoDoHistorico.
    i.Situacao = u8("Aproveitamento");
    i.PeriodoLetivoValidade = inteiro(rs, r, "PeriodoLetivoValidade");
    i.Periodo = TextoPeriodo(i.PeriodoLetivoValidade);
    i.Data = rs.date(r, QStringLiteral("DataInicio"));
    i.DataFim = rs.date(r, QStringLiteral("DataFim"));
    i.Creditos = rs.value(r, QStringLiteral("NrCreditos")).toDouble();
    return i;
}

Item itemProficiencia(const db::RowSet& rs, int r)
{
    Item i;
    i.CodIdioma = inteiro(rs, r, "CodIdioma");
    i.NrSeqProficienciaPG = inteiro(rs, r, "NrSeqProficienciaPG");
    i.Data = rs.date(r, QStringLiteral("DataProva"));
    i.Periodo = data(i.Data);
    i.Atividade = u8("Proficiência em ") + texto(rs, r, "NomeIdioma");
    // The origin is the link the test was taken under, which may differ from the link being
    // edited. GravaHistorico stores it, and the history list needs it to find the test again.
    i.NrSeqAlunoCursoPGOrigem = inteiro(rs, r, "VinculoProva");
    return i;
}

const QString kTabelaHistorico = u8("HISTORICOCURSOALUNOPG");
// Row numbers count within one link, as MaiorNumeroGravado shows, so a row is identified only by
// the three columns together.
const QStringList kChaveHistorico{u8("CodPessoa"), u8("NrSeqAlunoCursoPG"),
                                  u8("NrSeqHistoricoCurso")};

// The link's stored rows with the columns the editor writes, read before the
// rows it lists: what a save of a row compares.
std::shared_ptr<db::QueryDataSet> linhasLidas(const QSqlDatabase& base, const db::Params& vinculo)
{
    // The items of one history list keep a shared pointer to this data set, so it lives as long as
    // the last of them. They also share its cursor: locating one item's row moves it for the
    // others, so a row must be used right after it is located.
    auto lidas = std::make_shared<db::QueryDataSet>(
        base, u8("SELECT CodPessoa, NrSeqAlunoCursoPG, NrSeqHistoricoCurso, "
                 "DiplomaLegalValidacao, DataValidacao, CodTipoValidacao FROM "
                 "HISTORICOCURSOALUNOPG WHERE CodPessoa = :P AND NrSeqAlunoCursoPG = :N"));
    for (auto it = vinculo.cbegin(); it != vinculo.cend(); ++it)
        lidas->setParam(it.key(), it.value());
    lidas->open();
    return lidas;
}

// The stored rows read, on the item's row. A row listed but not read
// beside the others came from another desk meanwhile.
db::QueryDataSet& linhaLida(const Item& i, db::UpdateKind tipo)
{
    // The number alone finds the row because the data set holds a single link. An item without a
    // data set is refused in the same way as a row that is not found, so a caller gets either a
    // located row or an exception.
    if (!i.Lido || !i.Lido->locate(u8("NrSeqHistoricoCurso"), i.NrSeqHistoricoCurso))
        throw db::rowChangedByAnotherUser(tipo, 0, kTabelaHistorico);
    return *i.Lido;
}

// The stored row's number and validation.
void lidoDoHistorico(const db::RowSet& rs, int r, Item& i,
                     const std::shared_ptr<db::QueryDataSet>& lidas)
{
    // The item keeps the data set, not a copy of its row; linhaLida finds the row again at save
    // time.
    i.Lido = lidas;
    i.NrSeqHistoricoCurso = inteiro(rs, r, "NrSeqHistoricoCurso");
    i.DiplomaLegal = texto(rs, r, "DiplomaLegalValidacao");
    i.DataValidacao = rs.dateTime(r, QStringLiteral("DataValidacao"));
    i.CodTipoValidacao = static_cast<int>(inteiro(rs, r, "CodTipoValidacao"));
    // This replaces the origin that itemProficiencia had set. Code that compares the origin with
    // the chosen link must therefore run after this function.
    i.NrSeqAlunoCursoPGOrigem = inteiro(rs, r, "NrSeqAlunoCursoPGOrigem");
    i.NrSeqAlunoDisciplinaPGOrigem = inteiro(rs, r, "NrSeqAlunoDisciplinaPGOrigem");
    // The validation as the compared row holds it.
    if (lidas->locate(u8("NrSeqHistoricoCurso"), i.NrSeqHistoricoCurso)) {
        // The list query ran after the data set was read, so another desk may have changed the
        // validation in between. Taking the values from the data set makes the item show what the
        // save will compare. A row absent from it keeps the listed values, and linhaLida refuses
        // it when it is saved.
        i.DiplomaLegal = lidas->field(u8("DiplomaLegalValidacao")).asString();
        i.DataValidacao = lidas->field(u8("DataValidacao")).asDateTime();
        i.CodTipoValidacao = static_cast<int>(lidas->field(u8("CodTipoValidacao")).asInteger());
    }
}

template <class Chave> void ordena(Itens& itens, Chave chave)
{
    // Groups go from the highest key to the lowest; inside a group the period text ascends, and
    // equal periods put the activity names in descending order. The sort is stable, so items equal
    // in all three stay in the order in which the queries gave them.
    std::stable_sort(itens.begin(), itens.end(), [&](const Item& a, const Item& b) {
        const qlonglong ga = chave(a);
        const qlonglong gb = chave(b);
        if (ga != gb)
            return ga > gb;
        if (a.Periodo != b.Periodo)
            return a.Periodo < b.Periodo;
        return a.Atividade > b.Atividade;
    });
}

db::Params chaveVinculo(qlonglong pessoa, qlonglong vinculo)
{
    return {{QStringLiteral("P"), pessoa}, {QStringLiteral("N"), vinculo}};
}

const QString kTabelaEquivalencia = u8("EQUIVALENCIAATIVIDADEENSINOPG");
const QString kNrSeqEquivalencia = u8("NrSeqEquivalenciaAtivEnsinoPG");

// The equivalences of the history row read with the equivalence, on its row.
db::QueryDataSet& equivalenciaLida(const Equivalencia& e)
{
    // The error carries the Delete kind because the one use of this function is to fetch a row
    // about to be deleted.
    if (!e.Lida || !e.Lida->locate(kNrSeqEquivalencia, e.NrSeqEquivalencia))
        throw db::rowChangedByAnotherUser(db::UpdateKind::Delete, 0, kTabelaEquivalencia);
    return *e.Lida;
}

// Refused when the table holds another number of rows of the history row
// than those this save kept as read: another desk's.
void semOutras(const QSqlDatabase& base, const QString& tabela, const db::Params& daLinha,
               qlonglong mantidas = 0)
{
    const QString sql = u8("SELECT COUNT(*) FROM %1 WHERE CodPessoa = :P AND "
                           "NrSeqAlunoCursoPG = :N AND NrSeqHistoricoCurso = :H")
                            .arg(tabela);
    // With three equivalences read, two deleted and one kept, the table must now hold exactly one.
    // A count of two means that another desk added a row since the read, and a count of zero that
    // the kept one is gone.
    if (db::selectValue(base, sql, daLinha).toLongLong() != mantidas)
        throw db::rowChangedByAnotherUser(db::UpdateKind::Delete, 0, sql);
}

} // namespace

QString TextoPeriodo(qlonglong periodo)
{
    // A missing period arrives as 0 and gives an empty text. Otherwise the first four digits are
    // the year and up to two more follow the slash: 202401 becomes 2024/01 and 20241 becomes
    // 2024/1.
    if (periodo <= 0)
        return {};
    const QString t = QString::number(periodo);
    return t.left(4) + QLatin1Char('/') + t.mid(4, 2);
}

Itens ItensDisponiveis(const QSqlDatabase& base, qlonglong pessoa, qlonglong vinculo)
{
    const db::Params p = chaveVinculo(pessoa, vinculo);
    Itens itens;
    // Sort key of a link, used by ordena from high to low. The chosen link gets -1 and so comes
    // after the other links, which keep their own number. With link 3 chosen and items also from
    // links 2 and 4, the order is 15 (classes without a course link), 4, 2, -1 and last -2
    // (external activities).
    auto grupo = [vinculo](qlonglong origem) { return origem == vinculo ? -1 : origem; };

    // Classes of the chosen link, approved ones (or relation 10) of the
    // others, and those taken as a special student.
    const db::RowSet turmas = db::select(
        base,
        u8("SELECT ") + kColunasTurma + u8(" FROM HISTORICOMATRICULATURMAPG M") + kJuncaoTurma +
            u8(" WHERE M.CodPessoa = :P AND ((M.NrSeqAlunoCursoPG IS NOT NULL AND "
               "(M.NrSeqAlunoCursoPG = :N OR M.TipoRelacao IN (2, 10))) OR "
               "(M.NrSeqAlunoCursoPG IS NULL AND M.NrSeqAlunoDisciplinaPG IS NOT NULL))") +
            semLinha(u8("H.CodAtividadeEnsino = M.CodAtividadeEnsino AND H.PeriodoLetivoValidade = "
                        "M.PeriodoLetivoValidade AND H.CodTurma = M.CodTurma AND H.NrSeqTurma = "
                        "M.NrSeqTurma")),
        p);
    for (int r = 0; r < turmas.size(); ++r) {
        Item i = itemTurma(turmas, r);
        // A class without a course link has its enrolment as a special student for origin, so one
        // of the two origin fields is filled, not both. The test must be on the null itself, as
        // inteiro would return a plain 0.
        if (turmas.value(r, QStringLiteral("VinculoTurma")).isNull()) {
            i.NrSeqAlunoDisciplinaPGOrigem = inteiro(turmas, r, "NrSeqAlunoDisciplinaPG");
            i.NrSeq = 15;
        } else {
            i.NrSeqAlunoCursoPGOrigem = inteiro(turmas, r, "VinculoTurma");
            i.NrSeq = grupo(i.NrSeqAlunoCursoPGOrigem);
        }
        itens.push_back(i);
    }

    // Activities of all the person's links are offered, with no condition on approval, unlike the
    // classes. The exclusion compares the origin link as well as the activity number, since the
    // number alone does not identify an activity.
    const db::RowSet atividades = db::select(
        base,
        u8("SELECT ") + kColunasAcompanhamento + u8(" FROM ACOMPANHAATIVIDADEENSINOPG A") +
            kJuncaoAcompanhamento + u8(" WHERE A.CodPessoa = :P") +
            semLinha(u8("H.NrSeqAlunoCursoPGOrigem = A.NrSeqAlunoCursoPG AND "
                        "H.NrSeqAcompanhaAtividade = A.NrSeqAcompanhaAtividade")),
        p);
    for (int r = 0; r < atividades.size(); ++r) {
        Item i;
        if (!itemAcompanhamento(atividades, r, i))
            continue;
        i.NrSeqAlunoCursoPGOrigem = inteiro(atividades, r, "VinculoAtividade");
        i.NrSeq = grupo(i.NrSeqAlunoCursoPGOrigem);
        itens.push_back(i);
    }

    const db::RowSet externos =
        db::select(base,
                   u8("SELECT ") + kColunasExterno +
                       u8(" FROM HISTORICOATIVIDADEEXTRA X WHERE X.CodPessoa = :P AND "
                          "X.IndicadorHistorico = 'S'") +
                       semLinha(u8("H.CodAtividadeExtra = X.CodAtividadeExtra")),
                   p);
    for (int r = 0; r < externos.size(); ++r) {
        Item i = itemExterno(externos, r);
        // External activities are found by person and not by link, so no origin is set. The key -2
        // places them below the chosen link's -1, at the end of the list.
        i.NrSeq = -2;
        itens.push_back(i);
    }

    // A test's number counts within its link: the origin is compared too.
    const db::RowSet provas = db::select(
        base,
        u8("SELECT ") + kColunasProficiencia + u8(" FROM PROFICIENCIAIDIOMAPG PI") +
            kJuncaoProficiencia + u8(" WHERE PI.CodPessoa = :P AND PI.Proficiente = 'S'") +
            semLinha(u8("H.NrSeqAlunoCursoPGOrigem = PI.NrSeqAlunoCursoPG AND H.CodIdioma = "
                        "PI.CodIdioma AND H.NrSeqProficienciaPG = PI.NrSeqProficienciaPG")),
        p);
    // The query lets through only tests marked as proficient, whichever of the person's links they
    // were taken under. A failed test is thus never offered for the history.
    for (int r = 0; r < provas.size(); ++r) {
        Item i = itemProficiencia(provas, r);
        i.NrSeq = grupo(i.NrSeqAlunoCursoPGOrigem);
        itens.push_back(i);
    }
    ordena(itens, [](const Item& i) { return i.NrSeq; });
    return itens;
}

Itens ItensDoHistorico(const QSqlDatabase& base, qlonglong pessoa, qlonglong vinculo)
{
    const db::Params p = chaveVinculo(pessoa, vinculo);
    // One read serves the four queries below, so the items of the list are later compared against
    // the same state of the table.
    const std::shared_ptr<db::QueryDataSet> lidas = linhasLidas(base, p);
    Itens itens;

    // The inner join on the class key also picks the kind: a history row of another kind has no
    // class columns, matches nothing here and is left to one of the queries below.
    const db::RowSet turmas = db::select(
        base,
        u8("SELECT ") + kColunasTurma + kColunasHistorico +
            u8("JOIN HISTORICOMATRICULATURMAPG M ON M.CodPessoa = H.CodPessoa AND "
               "M.CodAtividadeEnsino = H.CodAtividadeEnsino AND M.PeriodoLetivoValidade = "
               "H.PeriodoLetivoValidade AND M.CodTurma = H.CodTurma AND M.NrSeqTurma = "
               "H.NrSeqTurma") +
            kJuncaoTurma + kDoVinculo,
        p);
    for (int r = 0; r < turmas.size(); ++r) {
        Item i = itemTurma(turmas, r);
        lidoDoHistorico(turmas, r, i, lidas);
        // The origin compared is the one lidoDoHistorico has just read. A class without an origin
        // link reads as 0 and so also counts as validated from elsewhere, in place of the result
        // of its enrolment.
        if (i.NrSeqAlunoCursoPGOrigem != vinculo)
            i.Situacao = u8("Validação");
        itens.push_back(i);
    }

    // The activity is looked up under the origin link and not under the link that owns the
    // history, because an activity brought from another course keeps its number there.
    const db::RowSet atividades = db::select(
        base,
        u8("SELECT ") + kColunasAcompanhamento + kColunasHistorico +
            u8("JOIN ACOMPANHAATIVIDADEENSINOPG A ON A.CodPessoa = H.CodPessoa AND "
               "A.NrSeqAlunoCursoPG = H.NrSeqAlunoCursoPGOrigem AND A.NrSeqAcompanhaAtividade = "
               "H.NrSeqAcompanhaAtividade") +
            kJuncaoAcompanhamento + kDoVinculo,
        p);
    for (int r = 0; r < atividades.size(); ++r) {
        Item i;
        if (!itemAcompanhamento(atividades, r, i))
            continue;
        lidoDoHistorico(atividades, r, i, lidas);
        // The kind is recognised by its displayed name, so this text must stay equal to the one
        // itemAcompanhamento assigns. The other kinds keep the situation they got there, even when
        // they come from another link.
        if (i.Atividade == u8("Estágio Docente") && i.NrSeqAlunoCursoPGOrigem != vinculo)
            i.Situacao = u8("Validação");
        itens.push_back(i);
    }

    const db::RowSet externos =
        db::select(base,
                   u8("SELECT ") + kColunasExterno + kColunasHistorico +
                       u8("JOIN HISTORICOATIVIDADEEXTRA X ON X.CodPessoa = H.CodPessoa AND "
                          "X.CodAtividadeExtra = H.CodAtividadeExtra") +
                       kDoVinculo,
                   p);
    for (int r = 0; r < externos.size(); ++r) {
        Item i = itemExterno(externos, r);
        lidoDoHistorico(externos, r, i, lidas);
        itens.push_back(i);
    }

    const db::RowSet provas = db::select(
        base,
        u8("SELECT ") + kColunasProficiencia + kColunasHistorico +
            u8("JOIN PROFICIENCIAIDIOMAPG PI ON PI.CodPessoa = H.CodPessoa AND "
               "PI.NrSeqAlunoCursoPG = H.NrSeqAlunoCursoPGOrigem AND PI.CodIdioma = H.CodIdioma "
               "AND PI.NrSeqProficienciaPG = H.NrSeqProficienciaPG") +
            kJuncaoProficiencia + kDoVinculo,
        p);
    for (int r = 0; r < provas.size(); ++r) {
        Item i = itemProficiencia(provas, r);
        lidoDoHistorico(provas, r, i, lidas);
        itens.push_back(i);
    }
    // Here the group is the real origin number, so the chosen link gets no special place: origins
    // 2, 5 and 0 come out as 5, 2, 0, with the items that have no origin link at the end.
    ordena(itens, [](const Item& i) { return i.NrSeqAlunoCursoPGOrigem; });
    return itens;
}

Equivalencias EquivalenciasGravadas(const QSqlDatabase& base, qlonglong pessoa, qlonglong vinculo,
                                    qlonglong nrSeqHistorico)
{
    // Read as stored, held by a save that keeps them (requireRowsAsRead).
    auto lidas = std::make_shared<db::QueryDataSet>(
        base,
        u8("SELECT E.NrSeqEquivalenciaAtivEnsinoPG, E.CodPessoa, E.NrSeqAlunoCursoPG, "
           "E.NrSeqHistoricoCurso, E.CodAtividadeEnsino, E.PeriodoLetivoValidade, "
           "AE.NomeAtividadeEnsino, TP.DenominacaoTipoPeriodo "
           "FROM EQUIVALENCIAATIVIDADEENSINOPG E "
           "JOIN ATIVIDADEENSINO AE ON AE.CodAtividadeEnsino = E.CodAtividadeEnsino "
           "LEFT JOIN PERIODOLETIVO PL ON PL.CodPeriodoLetivo = E.PeriodoLetivoValidade "
           "LEFT JOIN TIPOPERIODO TP ON TP.CodTipoPeriodo = PL.CodTipoPeriodo "
           "WHERE E.CodPessoa = :P AND E.NrSeqAlunoCursoPG = :N AND E.NrSeqHistoricoCurso = :H "
           "ORDER BY E.NrSeqEquivalenciaAtivEnsinoPG"));
    // The query joins names from other tables. The update object ties the data set to the
    // equivalence table alone, with its key and the two columns that GravaHistorico also compares
    // to decide whether an equivalence is kept.
    lidas->setUpdateObject(
        db::UpdateSql::forTable(db::Dialect::of(base), kTabelaEquivalencia, {kNrSeqEquivalencia},
                                {u8("CodAtividadeEnsino"), u8("PeriodoLetivoValidade")}));
    lidas->setParam(QStringLiteral("P"), pessoa);
    lidas->setParam(QStringLiteral("N"), vinculo);
    lidas->setParam(QStringLiteral("H"), nrSeqHistorico);
    lidas->open();
    Equivalencias lista;
    for (lidas->first(); !lidas->eof(); lidas->next()) {
        const auto campo = [&lidas](const char* nome) { return lidas->field(u8(nome)); };
        Equivalencia e;
        e.NrSeqEquivalencia = campo("NrSeqEquivalenciaAtivEnsinoPG").asInteger();
        // The link and the history number come from the arguments, which the WHERE has already
        // made equal to the row's. GravaHistorico matches equivalences to items by these three
        // fields.
        e.CodPessoa = pessoa;
        e.NrSeqAlunoCursoPG = vinculo;
        e.NrSeqHistoricoCurso = nrSeqHistorico;
        e.CodAtividadeEnsino = campo("CodAtividadeEnsino").asInteger();
        e.PeriodoLetivoValidade = campo("PeriodoLetivoValidade").asInteger();
        e.NomeAtividadeEnsino = campo("NomeAtividadeEnsino").asString();
        e.Periodo = TextoPeriodo(e.PeriodoLetivoValidade);
        // An equivalence without a period keeps an empty text instead of a lone dash.
        if (!e.Periodo.isEmpty())
            e.Periodo += QStringLiteral(" - ") + campo("DenominacaoTipoPeriodo").asString();
        // The equivalences of one history row share this data set and its cursor, as the history
        // items do theirs.
        e.Lida = lidas;
        lista.push_back(e);
    }
    return lista;
}

double CreditosAtividade(const QSqlDatabase& base, qlonglong atividade, qlonglong periodo)
{
    // Same rule as the Creditos column of the class lists: the discipline version in force in the
    // period, the latest to start if several are, else the activity's current credits. With
    // versions from 202001 to 202202 and from 202301 on, period 202102 takes the first, 202401 the
    // second, and 201901 falls back to the activity. A version with null credits falls back too.
    return db::selectValue(
               base,
               u8("SELECT COALESCE((SELECT DT.NrCreditos FROM DISCIPLINATEMPORAL DT WHERE "
                  "DT.CodAtividadeEnsino = AE.CodAtividadeEnsino AND DT.PeriodoLetivoInicio <= :Q "
                  "AND (DT.PeriodoLetivoFim IS NULL OR DT.PeriodoLetivoFim >= :Q) ORDER BY "
                  "DT.PeriodoLetivoInicio DESC LIMIT 1), AE.NrCreditosVigente) FROM "
                  "ATIVIDADEENSINO AE WHERE AE.CodAtividadeEnsino = :A"),
               {{QStringLiteral("A"), atividade}, {QStringLiteral("Q"), periodo}})
        .toDouble();
}

qlonglong MaiorNumeroGravado(const QSqlDatabase& base, qlonglong pessoa, qlonglong vinculo)
{
    // An empty history gives 0, so that the first number handed out is 1.
    return db::selectValue(base,
                           u8("SELECT COALESCE(MAX(NrSeqHistoricoCurso), 0) FROM "
                              "HISTORICOCURSOALUNOPG WHERE CodPessoa = :P AND "
                              "NrSeqAlunoCursoPG = :N"),
                           chaveVinculo(pessoa, vinculo))
        .toLongLong();
}

bool AtividadeDoIngresso(const QSqlDatabase& base, qlonglong pessoa, qlonglong vinculo,
                         const Item& item)
{
    // Items that are not classes carry no activity code, so there is no department to compare and
    // they pass.
    if (item.CodAtividadeEnsino == 0)
        return true;
    db::Params p = chaveVinculo(pessoa, vinculo);
    p.insert(QStringLiteral("A"), item.CodAtividadeEnsino);
    // True when the activity belongs to the same CodOrgao as the link's course. A link that does
    // not exist, or a course without a CodOrgao, finds no row and gives false.
    return db::select(base,
                      u8("SELECT 1 FROM ALUNOPG AP JOIN CURSOPG C ON C.CodCurso = AP.CodCurso "
                         "JOIN ATIVIDADEENSINO AE ON AE.CodOrgao = C.CodOrgao WHERE "
                         "AP.CodPessoa = :P AND AP.NrSeqAlunoCursoPG = :N AND "
                         "AE.CodAtividadeEnsino = :A"),
                      p)
               .size() > 0;
}

void GravaHistorico(const QSqlDatabase& base, const Gravacao& g, Itens direita,
                    const Itens& esquerda, const Equivalencias& pendentes)
{
    const db::Params vinculo = chaveVinculo(g.CodPessoa, g.NrSeqAlunoCursoPG);
    auto daLinha = [&](qlonglong numero) {
        db::Params p = vinculo;
        p.insert(QStringLiteral("H"), numero);
        return p;
    };
    // The time is taken once, so that the rows written by one save carry the same moment.
    const QDateTime agora = db::Clock::nowOn(base);

    // Stored rows moved back go first, so that no number the right list
    // holds meets a row about to disappear; a number the right list still
    // holds is never deleted. Each goes as read.
    QSet<qlonglong> naDireita;
    // Numbers on the right protect their rows: if number 5 is in both lists, the row stays and the
    // left item is passed over below.
    for (const Item& i : direita)
        if (i.NrSeqHistoricoCurso != 0)
            naDireita.insert(i.NrSeqHistoricoCurso);
    for (const Item& i : esquerda) {
        // Only an item that was read from the stored history has something to delete. A number
        // without a data set was given during the editing and has no row of its own yet.
        if (i.NrSeqHistoricoCurso == 0 || !i.Lido || naDireita.contains(i.NrSeqHistoricoCurso))
            continue;
        const db::Params p = daLinha(i.NrSeqHistoricoCurso);
        const db::RowAsRead lida =
            linhaLida(i, db::UpdateKind::Delete).rowAsRead(kTabelaHistorico, kChaveHistorico);
        db::execOneRow(base, u8("DELETE FROM HISTORICOCURSOALUNOPG WHERE ") + lida.asRead,
                       lida.params);
        // Written without the check: details of a compared delete: the row's
        // equivalences go with it, whose delete just above compared it as read.
        db::exec(base,
                 u8("DELETE FROM EQUIVALENCIAATIVIDADEENSINOPG WHERE CodPessoa = :P AND "
                    "NrSeqAlunoCursoPG = :N AND NrSeqHistoricoCurso = :H"),
                 p);
    }

    // Items without a number take them past every number in use or just
    // given up.
    qlonglong proximo = MaiorNumeroGravado(base, g.CodPessoa, g.NrSeqAlunoCursoPG);
    // Example: row 7 was just deleted and the highest stored number is now 4. The left list still
    // holds 7, so the next new item gets 8 and not 5, and cannot be confused with the row given
    // up.
    for (const Itens* lista : std::initializer_list<const Itens*>{&direita, &esquerda})
        for (const Item& i : *lista)
            proximo = std::max(proximo, i.NrSeqHistoricoCurso);
    frame::TDados dados;
    // The inserts must run on the caller's connection; on another one they would fall outside its
    // transaction.
    dados.setConnectionName(base.connectionName());
    // The right list was passed by value, so the numbers assigned here stay in this function's
    // copy and the caller's items do not receive them. To see them the caller has to read the
    // history again.
    for (Item& i : direita) {
        // Salvar is tested first: an item carrying both marks is inserted, not updated.
        if (i.Salvar) {
            if (i.NrSeqHistoricoCurso == 0)
                i.NrSeqHistoricoCurso = ++proximo;
            frame::HistoricoCursoAluno h;
            h.CodPessoa = g.CodPessoa;
            h.NrSeqAlunoCursoPG = g.NrSeqAlunoCursoPG;
            h.NrSeqHistoricoCurso = i.NrSeqHistoricoCurso;
            auto opcional = [](qlonglong v) {
                return v != 0 ? std::optional<qlonglong>(v) : std::nullopt;
            };
            // Internships and external activities also carry a period, but only for display. The
            // class columns are written for classes alone, so that a row of another kind cannot
            // match a class when the history is read.
            h.PeriodoLetivoValidade = i.turma() ? opcional(i.PeriodoLetivoValidade) : std::nullopt;
            h.CodAtividadeEnsino = i.turma() ? opcional(i.CodAtividadeEnsino) : std::nullopt;
            h.CodTurma = i.turma() ? i.CodTurma : QString();
            // The class sequence does not pass through opcional: a 0 has to be stored as 0, since
            // the joins compare it with the enrolment's value and a null would match no class.
            h.NrSeqTurma = i.turma() ? std::optional<qlonglong>(i.NrSeqTurma) : std::nullopt;
            h.NrSeqAcompanhaAtividade = opcional(i.NrSeqAcompanhaAtividade);
            h.CodIdioma = opcional(i.CodIdioma);
            h.CodAtividadeExtra = opcional(i.CodAtividadeExtra);
            h.UsuarioUltimaAtu = g.Usuario;
            h.DataUltimaAtu = agora;
            h.TipoInclusao = kInclusaoManual;
            h.IndicadorFechado = kNaoFechado;
            h.NrSeqProficienciaPG = opcional(i.NrSeqProficienciaPG);
            h.NrSeqAlunoCursoPGOrigem = i.NrSeqAlunoCursoPGOrigem;
            // The special-student window's guard on credited classes reads it.
            h.NrSeqAlunoDisciplinaPGOrigem = opcional(i.NrSeqAlunoDisciplinaPGOrigem);
            // This validation type has no legal text, so whatever the item still holds from an
            // earlier choice is not written.
            if (i.CodTipoValidacao != static_cast<int>(TipoValidacao::AproveitamentoSemAta))
                h.DiplomaLegalValidacao = i.DiplomaLegal;
            // Type 0 means that the item was not validated; the row then gets neither a date nor a
            // type.
            if (i.CodTipoValidacao != 0) {
                h.DataValidacao = agora;
                h.CodTipoValidacao = i.CodTipoValidacao;
            }
            dados.InsereHistoricoCursoAluno(h);
        } else if (i.Alterar) {
            // The row as read: what the validation left as shown stays as
            // stored; the date is this save's.
            const bool semAta =
                i.CodTipoValidacao == static_cast<int>(TipoValidacao::AproveitamentoSemAta);
            // An empty legal text is stored as null, not as an empty string. AproveitamentoSemAta
            // clears both the text and the date. The nulls are typed so that they are bound with
            // their column's kind of value.
            db::writeOrHold(base, kTabelaHistorico,
                            linhaLida(i, db::UpdateKind::Modify)
                                .writeAsRead(kTabelaHistorico, kChaveHistorico,
                                             {{u8("DiplomaLegalValidacao"),
                                               semAta || i.DiplomaLegal.isEmpty()
                                                   ? QVariant(QMetaType::fromType<QString>())
                                                   : QVariant(i.DiplomaLegal)},
                                              {u8("DataValidacao"),
                                               semAta ? QVariant(QMetaType::fromType<QDateTime>())
                                                      : QVariant(agora),
                                               true},
                                              {u8("CodTipoValidacao"), i.CodTipoValidacao}}));
        } else {
            // An item neither inserted nor changed keeps its row and its equivalences as they are;
            // pending equivalences under its number are not looked at.
            continue;
        }
        // The item's equivalences are exactly its pending ones. Those the
        // validation dialog read are held as read: one still pending as read
        // stays as stored, the others go; none another desk wrote since may
        // be there.
        const db::Params linha = daLinha(i.NrSeqHistoricoCurso);
        // Pending equivalences are matched by the history number, so an item that has some must
        // arrive with its number already set. One numbered only by this save has a number that the
        // caller could not have put in its equivalences.
        const auto doItem = [&](const Equivalencia& e) {
            return e.CodPessoa == g.CodPessoa && e.NrSeqAlunoCursoPG == g.NrSeqAlunoCursoPG &&
                   e.NrSeqHistoricoCurso == i.NrSeqHistoricoCurso;
        };
        QSet<qlonglong> mantidas;
        if (i.EquivalenciasLidas) {
            const Equivalencias& lidas = *i.EquivalenciasLidas;
            // The list shares one data set, so asking through its first element covers them all.
            // An empty list has none to ask, and for it the count in semOutras does the checking.
            if (!lidas.empty() && lidas.front().Lida)
                lidas.front().Lida->requireRowsAsRead();
            for (const Equivalencia& e : lidas) {
                // Kept means the same number with the same activity and period. If equivalence 7
                // was read with period 202401 and is pending with 202402, it is not kept: 7 is
                // deleted here and the pending one is inserted below under a new number.
                const bool mantida =
                    std::any_of(pendentes.begin(), pendentes.end(), [&](const Equivalencia& p) {
                        return doItem(p) && p.NrSeqEquivalencia == e.NrSeqEquivalencia &&
                               p.CodAtividadeEnsino == e.CodAtividadeEnsino &&
                               p.PeriodoLetivoValidade == e.PeriodoLetivoValidade;
                    });
                if (mantida) {
                    mantidas.insert(e.NrSeqEquivalencia);
                    continue;
                }
                const db::RowAsRead lida =
                    equivalenciaLida(e).rowAsRead(kTabelaEquivalencia, {kNrSeqEquivalencia});
                db::execOneRow(base,
                               u8("DELETE FROM EQUIVALENCIAATIVIDADEENSINOPG WHERE ") + lida.asRead,
                               lida.params);
            }
            // The count must come after the deletes and before the inserts below; at any other
            // moment the number of rows would differ from the number kept.
            semOutras(base, kTabelaEquivalencia, linha, mantidas.size());
        } else {
            // Written without the check: rows under a row this save inserted:
            // the equivalences under the number of the row inserted just above
            // (a stored row comes here only through the dialog, which read
            // them): only what a row once deleted under that number left.
            db::exec(base,
                     u8("DELETE FROM EQUIVALENCIAATIVIDADEENSINOPG WHERE CodPessoa = :P AND "
                        "NrSeqAlunoCursoPG = :N AND NrSeqHistoricoCurso = :H"),
                     linha);
        }
        for (const Equivalencia& e : pendentes) {
            // Kept equivalences are still in the table, and inserting them again would store them
            // twice.
            if (!doItem(e) || mantidas.contains(e.NrSeqEquivalencia))
                continue;
            db::Params p = daLinha(i.NrSeqHistoricoCurso);
            // The maximum is asked for again for each row, so that the equivalence inserted in the
            // previous pass is counted.
            p.insert(QStringLiteral("E"),
                     db::maxValue(base, kTabelaEquivalencia, kNrSeqEquivalencia) + 1);
            p.insert(QStringLiteral("A"), e.CodAtividadeEnsino);
            // A period of 0 is written as null, the way an equivalence without a period is stored,
            // and EquivalenciasGravadas reads it back as an empty text.
            p.insert(QStringLiteral("Q"), e.PeriodoLetivoValidade != 0
                                              ? QVariant(e.PeriodoLetivoValidade)
                                              : QVariant(QMetaType::fromType<qlonglong>()));
            db::exec(base,
                     u8("INSERT INTO EQUIVALENCIAATIVIDADEENSINOPG (NrSeqEquivalenciaAtivEnsinoPG, "
                        "CodPessoa, NrSeqAlunoCursoPG, NrSeqHistoricoCurso, CodAtividadeEnsino, "
                        "PeriodoLetivoValidade) VALUES (:E, :P, :N, :H, :A, :Q)"),
                     p);
        }
    }

    // The observation: a first one is inserted (another desk's first one
    // meets its key); the one read is written only where the box no longer
    // shows it (a cleared one is deleted), else held, each as read.
    db::DataSet* lida = g.ObservacaoLida;
    // The pointer may be null and the data set may be closed or empty; all three count as no
    // observation read, and lead to an insert or to nothing.
    const bool havia = lida && lida->isActive() && !lida->isEmpty();
    if (!havia) {
        // No observation before and none typed: there is no row to create.
        if (g.Observacao.isEmpty())
            return;
        db::Params p = vinculo;
        p.insert(QStringLiteral("O"), g.Observacao);
        db::exec(base,
                 u8("INSERT INTO OBSERVACAOHISTORICOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                    "Observacao) VALUES (:P, :N, :O)"),
                 p);
        return;
    }
    const QString tabela = QStringLiteral("OBSERVACAOHISTORICOALUNOPG");
    const QStringList chave{QStringLiteral("CodPessoa"), QStringLiteral("NrSeqAlunoCursoPG")};
    // The fourth value is the text the box showed at first. Comparing with it, and not only with
    // the stored text, keeps an untouched box from counting as an edit when the two differ in
    // form.
    const db::RowWrite observacao = lida->writeAsRead(
        tabela, chave, {{QStringLiteral("Observacao"), g.Observacao, false, g.ObservacaoMostrada}});
    // An empty box is not enough to delete: without a change against what was shown, the row goes
    // on to the last call and is only held.
    if (observacao.changes() && g.Observacao.isEmpty()) {
        const db::RowAsRead r = lida->rowAsRead(tabela, chave);
        db::execOneRow(base, u8("DELETE FROM OBSERVACAOHISTORICOALUNOPG WHERE ") + r.asRead,
                       r.params);
        return;
    }
    db::writeOrHold(base, tabela, observacao);
}

} // namespace alunos::historico
