/*
 * Holds the SQL and the rules for a person's collaboration periods, kept in COLABORADOR and split
 * by TipoColaboracao. The kind decides which joins SqlPeriodos adds, which columns
 * UpdateSqlPeriodos writes and which checks ConsistenciasColaborador makes before a period is
 * accepted. Separate queries answer whether a period overlaps another, is the latest, or meets an
 * accreditation or active service. For scholarships, InsereBolsa and AtualizaBolsa carry the
 * period over to the BOLSASNOVO tables, matched by person, unit and start. Nothing is cached: each
 * query runs on the connection it is given.
 */
#include "pessoas/periodoscolaborador.h"

#include "frame/clausuladireitos.h"
#include "platform/db/dialect.h"
#include "platform/db/rowset.h"
#include "platform/db/sql.h"
#include "platform/util/dateutils.h"

namespace pessoas {

namespace {

const QString kParamPessoa = QStringLiteral("Pessoa");

// Scholarship columns are date-times: a day is its midnight.
QVariant momento(const QDate& d)
{
    // An invalid date becomes a null that still has the date-time type, so an open end is stored
    // as NULL and not as some far date.
    return d.isValid() ? QVariant(QDateTime(d, QTime(0, 0)))
                       : QVariant(QMetaType::fromType<QDateTime>());
}

// For comparisons only: a null end would make every SQL comparison with it unknown, and the row
// would drop out of the count.
QDate fimOuAberto(const QDate& fim)
{
    return fim.isValid() ? fim : FimEmAberto();
}

// The person's latest period (greatest start), when it is in the unit.
struct Ultimo
{
    // An invalid fim means that the period is still open; ConsistenciasColaborador depends on
    // this.
    QDate inicio;
    QDate fim;
};
std::optional<Ultimo> UltimoNoOrgao(const QSqlDatabase& database, qlonglong pessoa, qlonglong orgao)
{
    // The inner MAX looks at all units while the outer query looks at one. With periods starting
    // in 2010 in unit 5 and in 2012 in unit 7, asking for unit 5 finds nothing and asking for unit
    // 7 finds the 2012 one.
    const db::RowSet r = db::select(
        database,
        QStringLiteral("SELECT C.DataInicio, C.DataFim FROM COLABORADOR C WHERE "
                       "C.CodPessoa = :Pessoa AND C.CodOrgao = :Orgao AND C.DataInicio = "
                       "(SELECT MAX(M.DataInicio) FROM COLABORADOR M WHERE M.CodPessoa = :Pessoa)"),
        {{kParamPessoa, pessoa}, {QStringLiteral("Orgao"), orgao}});
    if (r.isEmpty())
        return std::nullopt;
    return Ultimo{db::Dialect::toDate(r.value(0, 0)), db::Dialect::toDate(r.value(0, 1))};
}

} // namespace

// Gives the number stored in CodTipoColaborador. Zero is no stored type here but means "do not
// filter by type", which SqlPeriodos and SqlPesquisaColaborador both test for, so no kind that
// needs a filter may return it.
int CodigoTipoColaborador(TipoColaboracao tipo)
{
    switch (tipo) {
    case TipoColaboracao::Profissional:
        return 6;
    case TipoColaboracao::Servidor:
        return 1;
    case TipoColaboracao::Bolsista:
        return 4;
    case TipoColaboracao::Geral:
        break;
    }
    return 0;
}

// The boundary ConsistenciasColaborador applies to a start: Geral may not begin after it, Servidor
// and Bolsista may not begin before it. Both tests are strict, so this very day passes for all
// three, and Profissional is not tested against it.
QDate InicioJanelasPorTipo()
{
    return QDate(2007, 12, 3);
}

QDate InicioPesquisasPorTipo()
{
    return QDate(2007, 3, 1);
}

// Stands for "no end yet" in comparisons, so it has to lie beyond any real period. The scholarship
// writes store a null instead.
QDate FimEmAberto()
{
    return QDate(2300, 1, 1);
}

// Builds the select list and the FROM clause side by side, because each kind adds to both, and
// joins them with the filter at the end. The statement leaves one parameter to bind, :CodPessoa,
// and returns the newest period first.
QString SqlPeriodos(const db::Dialect& dialect, TipoColaboracao tipo)
{
    QString sql = QStringLiteral(
        "SELECT C.CodPessoa, C.NrSeq, C.DataInicio, C.DataFim, C.CodOrgao, C.Comentario, "
        "C.cd_sistema, C.UsuarioUltimaAtu, C.DataUltimaAtu, C.VinculoEmpregoExterno, "
        "C.InstituicaoEmprego, C.NrProcesso, C.CodTipoColaborador, C.Parecer, "
        "C.CodOrgaoParecer, C.MatriculaServidor, C.NrVinculo, P.NomePessoa, "
        "P.IndicadorForaQorva, O.NomeOrgao, OP.NomeOrgao AS NomeOrgaoParecer");
    // The units are left joined so that a period without a unit or an opinion unit is still
    // listed. The person is an inner join: a period whose person is not in v_PESSOA does not
    // appear.
    QString de = QStringLiteral(" FROM COLABORADOR C JOIN ADMINI.v_PESSOA P ON P.CodPessoa = "
                                "C.CodPessoa LEFT JOIN ADMINI.ORGAO O ON O.CodOrgao = C.CodOrgao "
                                "LEFT JOIN ADMINI.ORGAO OP ON OP.CodOrgao = C.CodOrgaoParecer");
    switch (tipo) {
    case TipoColaboracao::Geral:
    case TipoColaboracao::Profissional:
        sql += QStringLiteral(", OE.NomeOrgao AS NomeOrgaoEmprego");
        de += QStringLiteral(" LEFT JOIN ADMINI.ORGAO OE ON OE.CodOrgao = C.InstituicaoEmprego");
        break;
    case TipoColaboracao::Servidor:
        // The typed null keeps NomeOrgaoEmprego in the result of every kind, so whatever reads the
        // field by name finds it with the same type.
        sql += QStringLiteral(", CAST(NULL AS VARCHAR(72)) AS NomeOrgaoEmprego, "
                              "CF.NomeCategoria, DF.DataAposentadoria");
        // Both the registration and the bond number must match, since one registration can have
        // several bonds. These are inner joins, so a period that lacks this pair is not listed.
        de += QStringLiteral(" JOIN ADMINI.DADOFUNCIONAL DF ON DF.MatriculaServidor = "
                             "C.MatriculaServidor AND DF.NrVinculo = C.NrVinculo "
                             "JOIN ADMINI.CATEGORIAFUNCIONAL CF ON CF.CodCategoria = "
                             "DF.CodCategoria");
        break;
    case TipoColaboracao::Bolsista:
        sql += QStringLiteral(", CAST(NULL AS VARCHAR(72)) AS NomeOrgaoEmprego, "
                              "OB.CargaHorariaSemanal, B.NrSeqBolsa, PB.NomeProgramaBolsa, "
                              "PF.NomeProgramaFomento, AG.NomeOrgao AS Agencia, "
                              "FB.DenominacaoFinalidadeBolsa");
        // No key links a period to its scholarship; person, unit and start day do. OB.DataInicio
        // is a date-time, so it is cut to its day before it is compared with the period's date. A
        // period with no matching holding is not listed, and one with two matching holdings comes
        // out twice.
        de += QStringLiteral(" JOIN BOLSASNOVO.OCUPACAOBOLSA OB ON OB.CodPessoaBolsista = "
                             "C.CodPessoa AND OB.CodOrgaoExercicio = C.CodOrgao AND ") +
              dialect.dateOf(QStringLiteral("OB.DataInicio")) +
              QStringLiteral(" = C.DataInicio "
                             "JOIN BOLSASNOVO.BOLSA B ON B.NrSeqBolsa = OB.NrSeqBolsa "
                             "JOIN BOLSASNOVO.PROGRAMABOLSA PB ON PB.CodProgramaBolsa = "
                             "B.CodProgramaBolsa "
                             "JOIN BOLSASNOVO.PROGRAMAFOMENTO PF ON PF.CodProgramaFomento = "
                             "PB.CodProgramaFomento "
                             "JOIN ADMINI.ORGAO AG ON AG.CodOrgao = PF.CodOrgaoFinanciador "
                             "JOIN BOLSASNOVO.FINALIDADEBOLSA FB ON FB.CodFinalidadeBolsa = "
                             "PB.CodFinalidadeBolsa");
        break;
    }
    // Every kind shows the weekly hours' control: only the scholarship has them.
    if (tipo != TipoColaboracao::Bolsista)
        sql += QStringLiteral(", CAST(NULL AS INTEGER) AS CargaHorariaSemanal");
    QString onde = QStringLiteral(" WHERE C.CodPessoa = :CodPessoa");
    // Geral has code 0 and so gets no type condition, listing the person's periods of every type.
    // Profissional, for example, adds "AND C.CodTipoColaborador = 6".
    if (const int codigo = CodigoTipoColaborador(tipo))
        onde += QStringLiteral(" AND C.CodTipoColaborador = %1").arg(codigo);
    return sql + de + onde + QStringLiteral(" ORDER BY C.DataInicio DESC");
}

// Names just the columns of COLABORADOR that the kind may write. The joined names that SqlPeriodos
// also selects, such as NomePessoa, belong to other tables and must stay out of these lists.
db::UpdateSql UpdateSqlPeriodos(const db::Dialect& dialect, TipoColaboracao tipo)
{
    QStringList colunas = {QStringLiteral("DataInicio"),        QStringLiteral("DataFim"),
                           QStringLiteral("CodOrgao"),          QStringLiteral("Comentario"),
                           QStringLiteral("cd_sistema"),        QStringLiteral("UsuarioUltimaAtu"),
                           QStringLiteral("DataUltimaAtu"),     QStringLiteral("NrProcesso"),
                           QStringLiteral("CodTipoColaborador")};
    // A scholarship period has no opinion to record, in line with ConsistenciasColaborador, which
    // asks for the opinion pair only in the other kinds.
    if (tipo != TipoColaboracao::Bolsista)
        colunas << QStringLiteral("Parecer") << QStringLiteral("CodOrgaoParecer");
    if (tipo == TipoColaboracao::Geral || tipo == TipoColaboracao::Profissional)
        colunas << QStringLiteral("VinculoEmpregoExterno") << QStringLiteral("InstituicaoEmprego");
    // The retirement record is taken when the period is added.
    QStringList insere = colunas;
    // Added to the copy alone, so colunas stays free of the two columns for the Modify list below.
    // For Servidor that makes 13 columns in insere against 11 in colunas.
    if (tipo == TipoColaboracao::Servidor)
        insere << QStringLiteral("MatriculaServidor") << QStringLiteral("NrVinculo");
    const QStringList chave = {QStringLiteral("CodPessoa"), QStringLiteral("NrSeq")};
    // forTable starts from the wider insert list; the Modify statement is then narrowed for
    // Servidor. The other kinds need no narrowing, as both lists are equal there.
    db::UpdateSql sql =
        db::UpdateSql::forTable(dialect, QStringLiteral("COLABORADOR"), chave, insere);
    // Modify leaves the retirement record as it was added.
    if (tipo == TipoColaboracao::Servidor)
        sql.writes(db::UpdateKind::Modify, chave + colunas);
    return sql;
}

// Returns the first rule broken, with the field to point at, or nullopt when the period passes.
// Field checks come before those that query the database, so an incomplete period is refused
// without a query. CredenciadoAntesDoPeriodo, ServidorAtivoNoPeriodo and PeriodoSobreposto are not
// called here; a caller that needs those answers must ask for them.
std::optional<RecusaPeriodo> ConsistenciasColaborador(const QSqlDatabase& database,
                                                      TipoColaboracao tipo, const Periodo& p)
{
    using enum CampoPeriodo;
    const bool geral = tipo == TipoColaboracao::Geral;
    const bool profissional = tipo == TipoColaboracao::Profissional;
    const bool servidor = tipo == TipoColaboracao::Servidor;
    const bool bolsista = tipo == TipoColaboracao::Bolsista;
    const auto recusa = [](CampoPeriodo campo, const QString& texto) {
        return std::optional<RecusaPeriodo>(RecusaPeriodo{campo, texto});
    };
    // Must stay first: the later rules compare against the start and take it to be a valid date.
    if (!p.inicio.isValid())
        return recusa(Inicio,
                      QStringLiteral("Campo 'Data de Início' deve ser preenchido! Verifique."));
    if (geral && p.inicio > InicioJanelasPorTipo())
        return recusa(Inicio, QStringLiteral("Data de Início deve ser menor que 03/01/2007!"));
    if ((servidor || bolsista) && p.inicio < InicioJanelasPorTipo())
        return recusa(Inicio, QStringLiteral("Data de Início deve ser maior que 03/01/2007!"));
    // Zero is the value for "no unit chosen".
    if (p.orgao == 0)
        return recusa(Orgao,
                      QStringLiteral("Campo 'Órgão de Atuação' deve ser preenchido! Verifique."));
    // Opinion and opinion unit go together: both filled or both empty. Each half is tested
    // separately so that the refusal points at the field that is missing.
    if (!bolsista) {
        if (p.temParecer && !p.temOrgaoParecer)
            return recusa(
                OrgaoParecer,
                QStringLiteral("Campo 'Órgão do Parecer' deve ser preenchido! Verifique."));
        if (p.temOrgaoParecer && !p.temParecer)
            return recusa(Parecer,
                          QStringLiteral("Campo 'Parecer' deve ser preenchido! Verifique."));
    } else {
        if (!p.temBolsa)
            return recusa(Bolsa, QStringLiteral("Campo 'Bolsa' deve ser preenchido! Verifique."));
        if (!p.temCarga)
            return recusa(
                CargaHoraria,
                QStringLiteral("Campo 'Carga Horária Semanal' deve ser preenchido! Verifique."));
    }
    if (!bolsista && !p.temTipo)
        return recusa(
            Tipo, QStringLiteral("Campo 'Tipo de Colaboração' deve ser preenchido! Verifique."));
    if (profissional && !p.temInstituicao)
        return recusa(Instituicao,
                      QStringLiteral("Campo 'Instituição' deve ser preenchido! Verifique."));
    // An open end has no length to measure, so it skips the limit. A result of exactly 48 months
    // passes.
    if (servidor && p.fim.isValid() && util::MesesEntreDatas(p.fim, p.inicio) > 48)
        return recusa(Fim,
                      QStringLiteral("Período de participação não pode ser maior que 48 meses!"));
    // A period that starts and ends on the same day is accepted.
    if (p.fim.isValid() && p.inicio > p.fim)
        return recusa(Fim,
                      QStringLiteral("Campo 'Data de Fim' deve ser maior que Início Colaboração!"));
    // The retirement is looked up for this kind alone. A person with no retirement on record
    // passes, and so does a start on the retirement day itself.
    if (servidor) {
        const auto aposentadoria = AposentadoriaDaPessoa(database, p.pessoa);
        if (aposentadoria && aposentadoria->data.isValid() && p.inicio < aposentadoria->data)
            return recusa(Inicio,
                          QStringLiteral("Data de Início deve ser maior que Data da "
                                         "Aposentadoria (%1) do servidor!")
                              .arg(aposentadoria->data.toString(QStringLiteral("MM/dd/yyyy"))));
    }
    // Only for a period being added; changing a stored one does not go through this. A person code
    // of 0 skips the lookup.
    if (p.inclusao && p.pessoa != 0) {
        const auto ultimo = UltimoNoOrgao(database, p.pessoa, p.orgao);
        // Only a new period that starts after the latest one is held against it. If the latest
        // began on 2010-02-01 and is open, a start in 2011 is refused, while one in 2009 goes
        // through here and is left to PeriodoSobreposto to detect.
        if (ultimo && ultimo->inicio < p.inicio) {
            if (!ultimo->fim.isValid())
                return recusa(Inicio, QStringLiteral("Existe um período de colaboração aberto! "
                                                     "Não e possível incluir novo período "
                                                     "posterior a este."));
            // With a latest period ending on 2012-06-30, a new start on 2012-05-01 is refused.
            if (ultimo->fim > p.inicio)
                return recusa(Inicio, QStringLiteral("Início da Colaboração deve ser maior que "
                                                     "último fim registrado!"));
        }
    }
    return std::nullopt;
}

// True when the person has an accreditation in the same unit that began before the period's start.
// One that begins on the start day does not count, and the accreditation's end is not looked at.
bool CredenciadoAntesDoPeriodo(const QSqlDatabase& database, const Periodo& p)
{
    return db::selectValue(database,
                           QStringLiteral("SELECT COUNT(*) FROM v_CREDENCIAMENTO V WHERE "
                                          "V.CodPessoa = :Pessoa AND V.CodOrgao = :Orgao AND "
                                          "V.DataInicio < :Inicio"),
                           {{kParamPessoa, p.pessoa},
                            {QStringLiteral("Orgao"), p.orgao},
                            {QStringLiteral("Inicio"), p.inicio}})
               .toLongLong() > 0;
}

// Tests whether active service and the period meet: service began by the period's end, and it
// either has no end or ended on or after the period's start. For a period from 2010-01-01 to
// 2010-12-31, someone who left on 2010-03-15 counts and someone who left on 2009-11-30 does not.
// An open period reaches to FimEmAberto.
bool ServidorAtivoNoPeriodo(const QSqlDatabase& database, const Periodo& p)
{
    return db::selectValue(
               database,
               QStringLiteral(
                   "SELECT COUNT(*) FROM ADMINI.SERVIDOR S JOIN ADMINI.DADOFUNCIONAL DF ON "
                   "DF.MatriculaServidor = S.MatriculaServidor WHERE S.CodPessoa = :Pessoa "
                   "AND DF.DataEfetivoExercicioQorva <= :Fim AND ((DF.DataDesligamento IS NULL "
                   "AND DF.DataAposentadoria IS NULL) OR DF.DataAposentadoria >= :Inicio OR "
                   "DF.DataDesligamento >= :Inicio)"),
               {{kParamPessoa, p.pessoa},
                {QStringLiteral("Inicio"), p.inicio},
                {QStringLiteral("Fim"), fimOuAberto(p.fim)}})
               .toLongLong() > 0;
}

// Two cases make an overlap: a stored period starts within the given one, or starts earlier and
// has not ended by its start. Both ends are inclusive, so a stored period ending on 2010-06-30
// overlaps one starting that day. All units are searched, and no row is left out by NrSeq, so a
// period already stored matches itself.
bool PeriodoSobreposto(const QSqlDatabase& database, const Periodo& p)
{
    return db::selectValue(
               database,
               QStringLiteral("SELECT COUNT(*) FROM COLABORADOR C WHERE C.CodPessoa = :Pessoa "
                              "AND ((C.DataInicio >= :Inicio AND C.DataInicio <= :Fim) OR "
                              "(C.DataInicio <= :Inicio AND COALESCE(C.DataFim, :Aberto) >= "
                              ":Inicio))"),
               {{kParamPessoa, p.pessoa},
                {QStringLiteral("Inicio"), p.inicio},
                {QStringLiteral("Fim"), fimOuAberto(p.fim)},
                {QStringLiteral("Aberto"), FimEmAberto()}})
               .toLongLong() > 0;
}

// NrSeq settles ties between periods with the same start: of numbers 4 and 5, both starting on
// 2010-03-01, only 5 is the last. The start is compared too, so a date that differs from the
// stored one gives false, as does a person with no periods.
bool EUltimoRegistro(const QSqlDatabase& database, qlonglong pessoa, qlonglong nrSeq,
                     const QDate& inicio)
{
    const db::RowSet r = db::select(database,
                                    QStringLiteral("SELECT C.DataInicio, C.NrSeq FROM COLABORADOR "
                                                   "C WHERE C.CodPessoa = :Pessoa ORDER BY "
                                                   "C.DataInicio DESC, C.NrSeq DESC LIMIT 1"),
                                    {{kParamPessoa, pessoa}});
    return !r.isEmpty() && db::Dialect::toDate(r.value(0, 0)) == inicio &&
           r.value(0, 1).toLongLong() == nrSeq;
}

QString TextoCategoria(const QString& nomeCategoria, const QDate& aposentadoria)
{
    return QStringLiteral("Categoria: ") + nomeCategoria +
           QStringLiteral(" - Data Aposentadoria: ") +
           aposentadoria.toString(QStringLiteral("dd/MM/yyyy"));
}

// Yields the registration and bond number that a Servidor period stores, with the date and a ready
// text for display. The category is left joined, so a retirement without one is still found and
// its text just has an empty name.
std::optional<Aposentadoria> AposentadoriaDaPessoa(const QSqlDatabase& database, qlonglong pessoa)
{
    // The latest retirement of the person's own registrations.
    const db::RowSet r = db::select(
        database,
        QStringLiteral("SELECT DF.MatriculaServidor, DF.NrVinculo, DF.DataAposentadoria, "
                       "CF.NomeCategoria FROM ADMINI.SERVIDOR S JOIN ADMINI.DADOFUNCIONAL DF ON "
                       "DF.MatriculaServidor = S.MatriculaServidor LEFT JOIN "
                       "ADMINI.CATEGORIAFUNCIONAL CF ON CF.CodCategoria = DF.CodCategoria "
                       "WHERE S.CodPessoa = :Pessoa AND DF.DataAposentadoria IS NOT NULL "
                       "ORDER BY DF.DataAposentadoria DESC LIMIT 1"),
        {{kParamPessoa, pessoa}});
    if (r.isEmpty())
        return std::nullopt;
    const QDate data = db::Dialect::toDate(r.value(0, 2));
    return Aposentadoria{r.value(0, 0), r.value(0, 1), data,
                         TextoCategoria(r.value(0, 3).toString(), data)};
}

// Creates the scholarship and its single holding for a period. The number is worked out here and
// written to both rows, which is what ties them together; it is not handed back to the caller.
void InsereBolsa(const QSqlDatabase& database, const BolsaDoPeriodo& b)
{
    // MAX over an empty table is null, so COALESCE makes the first number 1; with 120 as the
    // highest, the next is 121.
    const qlonglong nrSeqBolsa =
        db::selectValue(database,
                        QStringLiteral("SELECT COALESCE(MAX(NrSeqBolsa), 0) FROM BOLSASNOVO.BOLSA"))
            .toLongLong() +
        1;
    // One set serves both inserts, so the two rows get the same dates, user and time of change.
    const db::Params p{{QStringLiteral("Bolsa"), nrSeqBolsa},
                       {QStringLiteral("Programa"), b.programa},
                       {kParamPessoa, b.pessoa},
                       {QStringLiteral("Orgao"), b.orgao},
                       {QStringLiteral("Inicio"), momento(b.inicio)},
                       {QStringLiteral("Fim"), momento(b.fim)},
                       {QStringLiteral("Carga"), b.cargaHoraria},
                       {QStringLiteral("Usuario"), b.usuario},
                       {QStringLiteral("Agora"), b.agora}};
    db::exec(database,
             QStringLiteral("INSERT INTO BOLSASNOVO.BOLSA (NrSeqBolsa, CodProgramaBolsa, "
                            "DataInicio, DataFim, CodOrgaoResponsavel, UsuarioUltimaAtualizacao, "
                            "DataHoraUltimaAtualizacao) VALUES (:Bolsa, :Programa, :Inicio, "
                            ":Fim, :Orgao, :Usuario, :Agora)"),
             p);
    // The holding number is fixed at 1 because the scholarship was created just above and has no
    // other holding.
    db::exec(database,
             QStringLiteral("INSERT INTO BOLSASNOVO.OCUPACAOBOLSA (NrSeqBolsa, "
                            "NrSeqOcupacaoBolsa, CodPessoaBolsista, CodOrgaoExercicio, "
                            "DataInicio, DataFim, CargaHorariaSemanal, UsuarioUltimaAtualizacao, "
                            "DataHoraUltimaAtualizacao) VALUES (:Bolsa, 1, :Pessoa, :Orgao, "
                            ":Inicio, :Fim, :Carga, :Usuario, :Agora)"),
             p);
}

// Brings the end, the weekly hours and the change stamp of an existing scholarship in line with
// its period. The start is part of the lookup and is not written, so b.inicio must be the start
// the holding already has; the programme in b is ignored.
void AtualizaBolsa(const QSqlDatabase& database, const BolsaDoPeriodo& b)
{
    // If several holdings match, the highest scholarship number is taken. sameInstant leaves the
    // date-time comparison to the dialect, with the start bound as midnight, the form InsereBolsa
    // stores.
    const QVariant nrSeqBolsa = db::selectValue(
        database,
        QStringLiteral("SELECT MAX(NrSeqBolsa) FROM BOLSASNOVO.OCUPACAOBOLSA WHERE "
                       "CodPessoaBolsista = :Pessoa AND CodOrgaoExercicio = :Orgao AND ") +
            db::Dialect::of(database).sameInstant(QStringLiteral("DataInicio"),
                                                  QStringLiteral(":Inicio")),
        {{kParamPessoa, b.pessoa},
         {QStringLiteral("Orgao"), b.orgao},
         {QStringLiteral("Inicio"), momento(b.inicio)}});
    // MAX returns one row even when nothing matches, with a null in it, so null is the sign that
    // there is no scholarship to update. The function then ends quietly, without writing.
    if (nrSeqBolsa.isNull())
        return;
    const db::Params p{{QStringLiteral("Bolsa"), nrSeqBolsa},
                       {QStringLiteral("Fim"), momento(b.fim)},
                       {QStringLiteral("Carga"), b.cargaHoraria},
                       {QStringLiteral("Usuario"), b.usuario},
                       {QStringLiteral("Agora"), b.agora}};
    // Written without the check: a rule's effect inside the save: the
    // scholarship of the period, found inside the save by the period's
    // person, unit and start, follows the period just written compared: only
    // its end (and below its weekly hours) and the last change are set.
    db::exec(database,
             QStringLiteral("UPDATE BOLSASNOVO.BOLSA SET DataFim = :Fim, "
                            "UsuarioUltimaAtualizacao = :Usuario, DataHoraUltimaAtualizacao = "
                            ":Agora WHERE NrSeqBolsa = :Bolsa"),
             p);
    // Written without the check: a rule's effect inside the save: as above,
    // the scholarship's holding.
    db::exec(database,
             QStringLiteral("UPDATE BOLSASNOVO.OCUPACAOBOLSA SET DataFim = :Fim, "
                            "CargaHorariaSemanal = :Carga, UsuarioUltimaAtualizacao = :Usuario, "
                            "DataHoraUltimaAtualizacao = :Agora WHERE NrSeqBolsa = :Bolsa"),
             p);
}

// Returns the statement in pieces, ending before any WHERE, so that a caller can add its own
// conditions and order. DISTINCT reduces a person with several periods to one row.
QStringList SqlColaboradores(bool escopoTotal, const QString& aplicacao)
{
    QStringList sql{QStringLiteral("SELECT DISTINCT P.NomePessoa, C.CodPessoa, P.NomeConsulta"),
                    QStringLiteral("FROM COLABORADOR C JOIN ADMINI.v_PESSOA P ON P.CodPessoa = "
                                   "C.CodPessoa")};
    // The code comes from the program's own list of actions, never from a user.
    if (!escopoTotal)
        sql << frame::juncaoDireitoNoOrgao(QStringLiteral("C.CodOrgao"),
                                           frame::aplicacaoSql(aplicacao));
    return sql;
}

// Type 0 looks before :Limite at periods of any type; the other codes look after it at their own
// type alone. Code 4, for example, gives "WHERE C.CodTipoColaborador = 4 AND C.DataInicio >
// :Limite". The parameter is left for the caller to bind.
QStringList SqlPesquisaColaborador(int codigoTipo, bool escopoTotal, const QString& aplicacao)
{
    QStringList sql = SqlColaboradores(escopoTotal, aplicacao);
    if (codigoTipo == 0)
        sql << QStringLiteral("WHERE C.DataInicio < :Limite");
    else
        sql << QStringLiteral("WHERE C.CodTipoColaborador = %1 AND C.DataInicio > :Limite")
                   .arg(codigoTipo);
    // Must come last, after the WHERE. NomePessoa is also in the select list, which many databases
    // require when DISTINCT is combined with an order.
    sql << QStringLiteral("ORDER BY P.NomePessoa");
    return sql;
}

} // namespace pessoas
