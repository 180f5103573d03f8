// Demonstration students: stricto-sensu links in the courses of several
// units (some persons with a master's and then a doctorate), the ALUNO rows
// of every linked person, a few JPEG photos, and the activity situations.
#include "platform/db/sql.h"
#include "platform/image/jpeg.h"
#include "schema/demodata.h"
#include "schema/demovalores.h"

#include <QColor>
#include <QImage>
#include <QPainter>

namespace schema {

using demo::u8;

namespace {

// A small portrait: a coloured background and a head, different per person.
QByteArray fotoDemo(int indice)
{
    // The hues are derived from the index alone, so a person gets the same picture on each run.
    // Index 3 gives a background hue of 141 and a figure hue of 93; index 39 wraps round, 1833 %
    // 360 = 33.
    QImage imagem(96, 97, QImage::Format_RGB32);
    imagem.fill(QColor::fromHsv((indice * 47) % 360, 60, 230));
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromHsv((indice * 31) % 360, 120, 120));
    p.drawEllipse(QRect(30, 14, 36, 40));
    // The shoulders reach down to 108 in an image 97 high, so the bottom edge cuts them off and
    // their lower rounded corners don't show.
    p.drawRoundedRect(QRect(16, 58, 64, 50), 20, 20);
    // The painter has to let go of the image before it is encoded.
    p.end();
    return image::encodeJpeg(imagem, 85);
}

// Person 1222 (in since March 2022) went on leave and came back, then
// defended, had the title homologated and the diploma registered; person
// 1226 (in since March 2023) is on leave.
void insertRegistros(const QSqlDatabase& c, const QDateTime& carimbo)
{
    // The sequence number starts again at 1 for each person. Code 6 opens a leave in both cases,
    // and 33 is the return from it; the start dates rise with the sequence.
    const struct
    {
        int pessoa;
        int seq;
        int codigo;
        QDate inicio;
        const char* obs;
    } registros[] = {
        {1222, 1, 6, QDate(2023, 8, 7), "Afastamento para tratamento de saúde."},
        {1222, 2, 33, QDate(2024, 2, 5), nullptr},
        {1222, 3, 15, QDate(2025, 2, 20), nullptr},
        {1222, 4, 16, QDate(2025, 4, 10), nullptr},
        {1222, 5, 17, QDate(2025, 6, 2), nullptr},
        {1226, 1, 6, QDate(2025, 9, 1), "Licença-maternidade."},
    };
    for (const auto& r : registros) {
        // The semester of the start date.
        const QVariant periodo = db::selectValue(
            c,
            QStringLiteral("SELECT CodPeriodoLetivo FROM PERIODOLETIVO WHERE SiglaPeriodo = 'S' "
                           "AND AnoPeriodo = :A AND OrdemPeriodo = :O"),
            {{QStringLiteral("A"), r.inicio.year()},
             {QStringLiteral("O"), r.inicio.month() <= 6 ? 1 : 2}});
        // Both persons have a single course link, so NrSeqAlunoCursoPG is fixed at 1; the links
        // must be in place before these rows. The process number joins a fixed prefix, the person
        // padded to six digits and the year: 1222 in 2023 gives 618740012222023. A null obs is
        // passed as an empty QVariant, not as an empty text.
        db::exec(c,
                 QStringLiteral("INSERT INTO REGISTROALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                                "NrSeqRegistroAlunoPG, CodRegistroAluno, DataInicio, "
                                "CodPeriodoLetivo, NrProcesso, ObsRegistro, UsuarioUltimaAtu, "
                                "DataUltimaAtu) VALUES (:P, 1, :S, :R, :I, :L, :N, :O, :U, :T)"),
                 {{QStringLiteral("P"), r.pessoa},
                  {QStringLiteral("S"), r.seq},
                  {QStringLiteral("R"), r.codigo},
                  {QStringLiteral("I"), r.inicio},
                  {QStringLiteral("L"), periodo},
                  {QStringLiteral("N"), QStringLiteral("61874%1%2")
                                            .arg(r.pessoa, 6, 10, QLatin1Char('0'))
                                            .arg(r.inicio.year())},
                  {QStringLiteral("O"), r.obs ? QVariant(u8(r.obs)) : QVariant()},
                  {QStringLiteral("U"), kDemoAdminCode},
                  {QStringLiteral("T"), carimbo}});
    }
}

} // namespace

void insertDemoAlunos(const QSqlDatabase& c)
{
    // Codes 2 and 6 are the ones insertDemoEspeciaisHistorico writes as TipoRelacao for a finished
    // and a running class, so they can't be renumbered here alone. Only the cancelled relation is
    // marked as taking no place.
    db::execMany(c,
                 QStringLiteral("INSERT INTO TIPORELACAO (TipoRelacao, DenominacaoTipoRelacao, "
                                "IndicadorOcupaVaga) VALUES (:C, :N, :V)"),
                 {{{QStringLiteral("C"), 1},
                   {QStringLiteral("N"), u8("Sem conceito")},
                   {QStringLiteral("V"), QStringLiteral("S")}},
                  {{QStringLiteral("C"), 2},
                   {QStringLiteral("N"), u8("Aprovado")},
                   {QStringLiteral("V"), QStringLiteral("S")}},
                  {{QStringLiteral("C"), 3},
                   {QStringLiteral("N"), u8("Reprovado")},
                   {QStringLiteral("V"), QStringLiteral("S")}},
                  {{QStringLiteral("C"), 6},
                   {QStringLiteral("N"), u8("Matriculado")},
                   {QStringLiteral("V"), QStringLiteral("S")}},
                  {{QStringLiteral("C"), 10},
                   {QStringLiteral("N"), u8("Cancelado")},
                   {QStringLiteral("V"), QStringLiteral("N")}}});

    // The stricto-sensu courses, each in its program's unit.
    const db::RowSet cursos = db::select(
        c, QStringLiteral("SELECT C.CodCurso, C.CodPrograma, N.CodNivelCursoPG FROM CURSOPG C "
                          "JOIN NIVELCURSOPG N ON N.CodNivelCursoPG = C.CodNivelCursoPG "
                          "WHERE N.AmbitoNivelCursoPG = 'S' AND C.CodOrgao <> 1 "
                          "ORDER BY C.CodCurso"));
    const QString link = QStringLiteral(
        "INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, DataIngresso, "
        "CodTipoAluno, TipoDedicacao, CodPrograma, UsuarioUltimaAtu, DataUltimaAtu) "
        "VALUES (:P, :S, :C, :I, 1, 'E', :G, :U, :T)");
    // A fixed moment instead of the current time keeps the demonstration data the same from run to
    // run.
    const QDateTime carimbo(QDate(2026, 1, 5), QTime(9, 0));
    const int n = int(cursos.size());
    // Persons 1221 .. 1260: one link each; every fourth also a second, later one.
    for (int i = 0; n > 0 && i < 40; ++i) {
        // The check n > 0 in the loop guards the remainders below: without courses no link is
        // made. Otherwise the 40 persons get 50 links, because the ten with i divisible by 4 have
        // two.
        const int pessoa = 1221 + i;
        const int r = i % n;
        const int links = i % 4 == 0 ? 2 : 1;
        for (int s = 1; s <= links; ++s) {
            // The second link takes the next course in CodCurso order and wraps at the end: with
            // five courses, i = 4 gives row 4 and then (4 + 2 - 1) % 5 = 0. A single course would
            // be used for both links.
            const int linha = (r + s - 1) % n;
            // Entry is on the first of March of 2021 to 2023 for the first link and two years
            // later for the second: i = 4 gives 2022 and 2024. The dates in insertRegistros rely
            // on this, as i = 1 is person 1222, in since 2022, and i = 5 is person 1226, in since
            // 2023.
            db::exec(c, link,
                     {{QStringLiteral("P"), pessoa},
                      {QStringLiteral("S"), s},
                      {QStringLiteral("C"), cursos.value(linha, QStringLiteral("CodCurso"))},
                      {QStringLiteral("I"), QDate(2019 + s * 2 + i % 3, 3, 1)},
                      {QStringLiteral("G"), cursos.value(linha, QStringLiteral("CodPrograma"))},
                      {QStringLiteral("U"), kDemoAdminCode},
                      {QStringLiteral("T"), carimbo}});
        }
        // Every third person, 14 in all, gets a photo. This is an update, so the person's row must
        // already exist for the photo to be stored.
        if (i % 3 == 0)
            db::exec(c, QStringLiteral("UPDATE ADMINI.PESSOA SET Foto = :F WHERE CodPessoa = :P"),
                     {{QStringLiteral("F"), fotoDemo(i)}, {QStringLiteral("P"), pessoa}});
    }
    // DISTINCT gives a person with two links a single ALUNO row. Persons already in ALUNO are not
    // filtered out here, so this has to come before the other inserts that add the same persons.
    db::exec(c, QStringLiteral("INSERT INTO ALUNO (CodPessoa) SELECT DISTINCT CodPessoa FROM "
                               "ALUNOCURSOPG"));
    insertRegistros(c, carimbo);
}

} // namespace schema
