// Demonstration student activities: on the newest link of the first
// demonstration students, one activity of each kind (thesis project with its
// first enrolment period, individual work, qualifying exam, teaching
// internship, publication, recital), each with its common and history rows.
#include "platform/db/sql.h"
#include "schema/demodata.h"
#include "schema/demovalores.h"

namespace schema {

using demo::dt;
using demo::u8;

namespace {

// Gives one student a set of linked activities, writing straight to the database. atividadesDe
// finds the link and, for each kind, first calls novaAtividadeAcompanhada, which writes the shared
// rows and returns the activity number; that number completes the person, link and activity key
// under which the kind's own row goes in. bancaDe hangs a committee on such a key. Numbers are
// read back from the tables as the current maximum plus one, so the statements must run one after
// the other, the shared rows before the specific ones.
struct AtividadeAcompanhada
{
    // A null pointer stands for an activity without a title and is stored as NULL; the internship
    // uses this.
    const char* titulo;
    // Also dates the history row. An invalid date, as left by {}, is allowed and makes that row
    // fall back to a fixed day.
    QDate inicio;
    QDate fim;
};

// The common row and the course-history row of the link's next activity;
// returns its number.
int novaAtividadeAcompanhada(const QSqlDatabase& c, qlonglong pessoa, qlonglong vinculo,
                             const AtividadeAcompanhada& a)
{
    // Person and link together limit the search for the maximum, so activity numbers start again
    // at 1 on each link.
    const db::Params chave{{QStringLiteral("P"), pessoa}, {QStringLiteral("N"), vinculo}};
    // COALESCE turns the NULL maximum of a link without activities into 0, so the first number is
    // 1; with 1 to 3 present the next is 4. Gaps below the maximum are not refilled.
    const int nr = db::selectValue(c,
                                   QStringLiteral("SELECT COALESCE(MAX(NrSeqAcompanhaAtividade), "
                                                  "0) + 1 FROM ACOMPANHAATIVIDADEENSINOPG WHERE "
                                                  "CodPessoa = :P AND NrSeqAlunoCursoPG = :N"),
                                   chave)
                       .toInt();
    // This row has to be in place before the next call, which would otherwise read the same
    // maximum and hand out the same number. A missing title is bound as a null QString variant, so
    // the column gets NULL and not an empty text.
    db::exec(c,
             QStringLiteral("INSERT INTO ACOMPANHAATIVIDADEENSINOPG (CodPessoa, NrSeqAlunoCursoPG, "
                            "NrSeqAcompanhaAtividade, DataInicio, DataFim, Titulo) VALUES "
                            "(:P, :N, :A, :I, :F, :T)"),
             {{QStringLiteral("P"), pessoa},
              {QStringLiteral("N"), vinculo},
              {QStringLiteral("A"), nr},
              {QStringLiteral("I"), dt(a.inicio)},
              {QStringLiteral("F"), dt(a.fim)},
              {QStringLiteral("T"),
               a.titulo ? QVariant(u8(a.titulo)) : QVariant(QMetaType::fromType<QString>())}});
    // Numbered over all the student's links.
    const int historico =
        db::selectValue(c,
                        QStringLiteral("SELECT COALESCE(MAX(NrSeqHistoricoCurso), 0) + 1 FROM "
                                       "HISTORICOCURSOALUNOPG WHERE CodPessoa = :P"),
                        {{QStringLiteral("P"), pessoa}})
            .toInt();
    // The placeholder :N appears twice, so the link of origin is the link itself. The row is
    // stamped at 09:00 on the activity's start date; the internship and the publication have none
    // and get 8 January 2024 instead.
    db::exec(c,
             QStringLiteral("INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                            "NrSeqHistoricoCurso, NrSeqAcompanhaAtividade, UsuarioUltimaAtu, "
                            "DataUltimaAtu, TipoInclusao, IndicadorFechado, "
                            "NrSeqAlunoCursoPGOrigem) VALUES (:P, :N, :H, :A, :U, :D, 'A', 'N', "
                            ":N)"),
             {{QStringLiteral("P"), pessoa},
              {QStringLiteral("N"), vinculo},
              {QStringLiteral("H"), historico},
              {QStringLiteral("A"), nr},
              {QStringLiteral("U"), kDemoAdminCode},
              {QStringLiteral("D"),
               QDateTime(a.inicio.isValid() ? a.inicio : QDate(2024, 1, 8), QTime(9, 0))}});
    // The caller needs this number as the third part of the key for the kind's own table.
    return nr;
}

// The exam's final committee: a collaborator and two external examiners.
void bancaDe(const QSqlDatabase& c, const db::Params& chave)
{
    // The four key columns shared by the committee, its examiners and its minutes; each INSERT
    // below appends its own columns, and its VALUES must follow the same order.
    const QString colunas = QStringLiteral("CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade, "
                                           "NrSeqBancaCursoPG");
    // Each statement works on its own copy of the key, so the values added for one do not reach
    // the next.
    db::Params p = chave;
    p.insert(QStringLiteral("L"), u8("Sala 204 do Instituto, com transmissão pela rede"));
    // The committee number is fixed at 1, so this function may run only once for an activity; a
    // second call would repeat the same key.
    db::exec(c,
             QStringLiteral("INSERT INTO BANCACURSOPG (") + colunas +
                 QStringLiteral(", TipoBanca, DataDefesa, Conceito, IndicadorAprovado, "
                                "IndicadorRecomendacao, IndicadorVotoLouvor, LocalBanca) VALUES "
                                "(:P, :N, :A, 1, 'F', '2024-06-20 14:00:00.000', 'A', 'S', 'S', "
                                "'N', :L)"),
             p);
    // The ordering makes the choice repeatable: the collaborator with the lowest person code, and
    // the lowest sequence within it.
    const db::RowSet colaborador = db::select(
        c, QStringLiteral("SELECT CodPessoa, NrSeq FROM COLABORADOR ORDER BY CodPessoa, NrSeq "
                          "LIMIT 1"));
    // Last examiner number given out. With a collaborator the externals become 2 and 3; without
    // one they become 1 and 2, so the numbering has no hole.
    int nr = 0;
    if (colaborador.size() > 0) {
        db::Params e = chave;
        e.insert(QStringLiteral("Q"), colaborador.value(0, 0));
        e.insert(QStringLiteral("S"), colaborador.value(0, 1));
        db::exec(c,
                 QStringLiteral("INSERT INTO EXAMINADORBANCACURSOPG (") + colunas +
                     QStringLiteral(", NrSeqExaminadorBancaCursoPG, CodPessoaExaminadorQorva, "
                                    "NrSeqColaborador, Conceito, IndicadorAprovado) VALUES "
                                    "(:P, :N, :A, 1, 1, :Q, :S, 'A', 'S')"),
                 e);
        nr = 1;
    }
    // The minutes that record it.
    const QVariant ata =
        db::selectValue(c, QStringLiteral("SELECT MIN(DiplomaLegal) FROM ADMINI.DIPLOMALEGAL WHERE "
                                          "TipoDiplomaLegal = 16"));
    // MIN over no matching rows still returns one row holding NULL, so without an instrument of
    // type 16 the committee simply gets no minutes.
    if (!ata.isNull()) {
        db::Params d = chave;
        d.insert(QStringLiteral("D"), ata);
        db::exec(c,
                 QStringLiteral("INSERT INTO DIPLOMALEGALBANCACURSOPG (") + colunas +
                     QStringLiteral(", NrSeqDiplomaLegalBancaCursoPG, DiplomaLegal) VALUES "
                                    "(:P, :N, :A, 1, 1, :D)"),
                 d);
    }
    // The first pair fixes the element type, which lets the second be written as bare braces. The
    // grades differ, but both examiners are stored as approving.
    for (const auto& [externo, conceito] : {std::pair{1, "A"}, {3, "B"}}) {
        db::Params e = chave;
        e.insert(QStringLiteral("X"), externo);
        // Incremented before use, because nr holds the last number already taken.
        e.insert(QStringLiteral("E"), ++nr);
        e.insert(QStringLiteral("C"), QString::fromLatin1(conceito));
        db::exec(c,
                 QStringLiteral("INSERT INTO EXAMINADORBANCACURSOPG (") + colunas +
                     QStringLiteral(", NrSeqExaminadorBancaCursoPG, CodExaminadorExterno, "
                                    "Conceito, IndicadorAprovado) VALUES "
                                    "(:P, :N, :A, 1, :E, :X, :C, 'S')"),
                 e);
    }
}

// Writes the activities in a fixed order, so on a link that had none the project is 1, the
// individual work 2, the exam 3, the internship 4 and the publication 5. The musica flag picks the
// texts and also the branches: without it the thesis gets a committee and a library number, with
// it a recital follows as number 6.
void atividadesDe(const QSqlDatabase& c, qlonglong pessoa, bool musica)
{
    const qlonglong vinculo =
        db::selectValue(c,
                        QStringLiteral("SELECT MAX(NrSeqAlunoCursoPG) FROM ALUNOCURSOPG WHERE "
                                       "CodPessoa = :P"),
                        {{QStringLiteral("P"), pessoa}})
            .toLongLong();
    // A person without links yields a NULL maximum, which converts to 0; nothing is written then,
    // since each row below needs a link.
    if (vinculo == 0)
        return;
    // Builds a fresh key on each call, so callers can add their own values to the result without
    // affecting one another.
    auto chave = [&](int nr) {
        return db::Params{{QStringLiteral("P"), pessoa},
                          {QStringLiteral("N"), vinculo},
                          {QStringLiteral("A"), nr}};
    };
    const QString colunas = QStringLiteral("CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade");

    // Only the start date is given; the empty braces leave the end invalid, meaning the project
    // has no end date.
    const int projeto =
        novaAtividadeAcompanhada(c, pessoa, vinculo,
                                 {musica ? "A interpretação das sonatas para piano de "
                                           "Beethoven no Brasil"
                                         : "Modelagem de escoamentos em canais abertos",
                                  QDate(2023, 4, 10),
                                  {}});
    db::Params p = chave(projeto);
    p.insert(QStringLiteral("D"),
             u8(musica ? "Estudo das gravações brasileiras das sonatas, de 1950 a 2010, e das "
                         "escolhas de andamento e de pedal de cada intérprete."
                       : "O projeto compara modelos de turbulência em canais abertos com "
                         "medições de campo feitas em três rios da região.\n\nA primeira etapa "
                         "reúne os dados; a segunda calibra os modelos; a terceira avalia a "
                         "previsão de cheias."));
    db::exec(c,
             QStringLiteral("INSERT INTO PROJETOALUNOPG (") + colunas +
                 QStringLiteral(", CodEtapaProjetoAlunoPG, Descricao, DataEntregaSecretaria) "
                                "VALUES (:P, :N, :A, 2, :D, '2023-05-02')"),
             p);
    // Enrolled in the thesis in the first semester of 2024.
    db::exec(c,
             QStringLiteral("INSERT INTO HISTORICOPROJETOALUNOPG (") + colunas +
                 QStringLiteral(", NrSeqHistoricoProjeto, PeriodoLetivoValidade) VALUES "
                                "(:P, :N, :A, 1, 2024012)"),
             chave(projeto));
    // The engineering thesis was defended and is in the library's catalogue.
    if (!musica) {
        // The committee rows carry the project's key, so this comes after the project's own rows.
        bancaDe(c, chave(projeto));
        db::exec(c,
                 QStringLiteral("UPDATE PROJETOALUNOPG SET NroSistemaBiblioteca = 4711 WHERE "
                                "CodPessoa = :P AND NrSeqAlunoCursoPG = :N AND "
                                "NrSeqAcompanhaAtividade = :A"),
                 chave(projeto));
    }

    // The only activity here with both a start and an end date.
    const int trabalho = novaAtividadeAcompanhada(
        c, pessoa, vinculo,
        {"Revisão bibliográfica orientada", QDate(2023, 8, 1), QDate(2023, 11, 30)});
    db::exec(c,
             QStringLiteral("INSERT INTO TRABALHOINDIVIDUALPG (") + colunas +
                 QStringLiteral(", Conceito, Credito) VALUES (:P, :N, :A, 'A', 2)"),
             chave(trabalho));

    const int exame = novaAtividadeAcompanhada(c, pessoa, vinculo,
                                               {"Exame de qualificação", QDate(2024, 6, 20), {}});
    // The lambda is called on the spot, so the key plus the one extra value can be built inside
    // the argument list.
    db::exec(c,
             QStringLiteral("INSERT INTO EXAMEQUALIFICACAOPG (") + colunas +
                 QStringLiteral(", CodModalidadeExameQualificacao, ParecerFavoravel, "
                                "Observacao) VALUES (:P, :N, :A, 3, 'S', :O)"),
             [&] {
                 db::Params e = chave(exame);
                 e.insert(QStringLiteral("O"), u8("Aprovado por unanimidade."));
                 return e;
             }());
    // For the engineering student this is the second committee; both are number 1, but the
    // activity number keeps their keys apart.
    bancaDe(c, chave(exame));

    // The internship keeps neither title nor dates in its common row.
    const int estagio = novaAtividadeAcompanhada(c, pessoa, vinculo, {nullptr, {}, {}});
    // :O is bound once and used twice, so the supervisor and the last user to change the row are
    // the same person. The period is the one of the thesis enrolment.
    db::exec(c,
             QStringLiteral("INSERT INTO ESTAGIODOCENCIA (") + colunas +
                 QStringLiteral(", PeriodoLetivoValidade, CodPessoaOrientador, TipoRelacao, "
                                "Conceito, PeriodoLetivoValidadeTurma, UsuarioUltimaAtu, "
                                "DataUltimaAtu) VALUES (:P, :N, :A, 2024012, :O, 2, 'A', "
                                "2024012, :O, :D)"),
             [&] {
                 db::Params e = chave(estagio);
                 e.insert(QStringLiteral("O"), kDemoAdminCode);
                 e.insert(QStringLiteral("D"), QDateTime(QDate(2024, 7, 15), QTime(9, 0)));
                 return e;
             }());

    // The common row has a title but no dates; the publication date is kept only in the PUBLICACAO
    // row.
    const int publicacao = novaAtividadeAcompanhada(
        c, pessoa, vinculo,
        {musica ? "O pedal nas sonatas tardias" : "Calibração de modelos de turbulência", {}, {}});
    db::exec(c,
             QStringLiteral("INSERT INTO PUBLICACAO (") + colunas +
                 QStringLiteral(", NrSeqPublicacao, DataPublicacao, LocalPublicacao, "
                                "IndicadorAprovado, Conceito) VALUES (:P, :N, :A, 1, "
                                "'2024-09-15', :L, 'S', 'A')"),
             [&] {
                 db::Params e = chave(publicacao);
                 e.insert(QStringLiteral("L"), u8(musica ? "Revista Música Hodie"
                                                         : "Revista Brasileira de Recursos "
                                                           "Hídricos"));
                 return e;
             }());

    // Only the recital follows, so anything meant for both students has to go above this return.
    if (!musica)
        return;
    const int recital = novaAtividadeAcompanhada(
        c, pessoa, vinculo, {"Sonatas op. 109, 110 e 111", QDate(2025, 5, 12), {}});
    db::exec(c,
             QStringLiteral("INSERT INTO RECITAL (") + colunas +
                 QStringLiteral(", NrSeqRecital, CodTipoRecital, CodInstrumentoMusical, "
                                "IndicadorAprovado) VALUES (:P, :N, :A, 1, 1, 1, 'S')"),
             chave(recital));
}

} // namespace

// The students' links must already exist, otherwise the calls write nothing. Running it again does
// not replace rows: the numbers continue from the maximum, so a second full set of activities
// would appear.
void insertDemoAtividades(const QSqlDatabase& c)
{
    // Persons 1221 and 1222 are the first demonstration students.
    atividadesDe(c, 1221, false);
    atividadesDe(c, 1222, true);
}

} // namespace schema
