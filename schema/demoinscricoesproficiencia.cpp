// Demonstration data of the proficiency reports: the registrations of the
// 2026/2 semester in each payment state (paid, unpaid, exempt twice, two
// languages), a non-degree student and two external persons, their vouchers
// and the fees of the period.
#include "platform/db/sql.h"
#include "schema/demodata.h"
#include "schema/demovalores.h"

namespace schema {

using demo::txt;

namespace {

constexpr int kPeriodo = 2026022;

// A registration: the voucher is paid, unpaid or none (exempt); its link
// is 0 for none.
void inscreve(const QSqlDatabase& c, int numero, const QVariant& pessoa, const QVariant& vinculo,
              char pagamento, const QList<QVariant>& idiomas)
{
    const bool isento = pagamento == 'I';
    const int guia = 748000 + numero;
    if (!isento)
        db::exec(
            c,
            QStringLiteral("INSERT INTO ADMINI.GUIAEMITIDAFUNDACAO (NrSeqGuia, DataPagamento) "
                           "VALUES (:G, :D)"),
            {{QStringLiteral("G"), guia},
             {QStringLiteral("D"), pagamento == 'P' ? QVariant(QDate(2026, 7, 20))
                                                    : QVariant(QMetaType::fromType<QDate>())}});
    db::exec(
        c,
        QStringLiteral("INSERT INTO INSCRICAOPROFICIENCIAIDIOMAPG (PeriodoLetivoValidade, "
                       "NrSeqInscricao, CodPessoa, NrSeqAlunoCursoPG, IsentoPagamento, "
                       "NrSeqGuiaPagamento) VALUES (:Per, :N, :P, :V, :I, :G)"),
        {{QStringLiteral("Per"), kPeriodo},
         {QStringLiteral("N"), 7480 + numero},
         {QStringLiteral("P"), pessoa},
         {QStringLiteral("V"), vinculo},
         {QStringLiteral("I"), isento ? QStringLiteral("S") : QStringLiteral("N")},
         {QStringLiteral("G"), isento ? QVariant(QMetaType::fromType<int>()) : QVariant(guia)}});
    for (const QVariant& idioma : idiomas)
        db::exec(c,
                 QStringLiteral("INSERT INTO IDIOMAINSCRICAOPROFICIENCIAPG (PeriodoLetivoValidade, "
                                "NrSeqInscricao, CodIdioma) VALUES (:Per, :N, :I)"),
                 {{QStringLiteral("Per"), kPeriodo},
                  {QStringLiteral("N"), 7480 + numero},
                  {QStringLiteral("I"), idioma}});
}

} // namespace

void insertDemoInscricoesProficiencia(const QSqlDatabase& c)
{
    // Students of stricto-sensu courses with a unit, one link each.
    const db::RowSet alunos = db::select(
        c, QStringLiteral("SELECT A.CodPessoa, MIN(A.NrSeqAlunoCursoPG) AS NrSeqAlunoCursoPG FROM "
                          "ALUNOCURSOPG A JOIN CURSOPG C ON C.CodCurso = A.CodCurso WHERE "
                          "C.CodOrgao IS NOT NULL GROUP BY A.CodPessoa ORDER BY A.CodPessoa "
                          "LIMIT 6"));
    const db::RowSet idiomas =
        db::select(c, QStringLiteral("SELECT CodIdioma FROM IDIOMA ORDER BY CodIdioma LIMIT 2"));
    if (alunos.size() < 6 || idiomas.size() < 2)
        return;
    const QVariant ingles = idiomas.value(0, QStringLiteral("CodIdioma"));
    const QVariant outro = idiomas.value(1, QStringLiteral("CodIdioma"));
    const auto aluno = [&](int i) { return alunos.value(i, QStringLiteral("CodPessoa")); };
    const auto vinculo = [&](int i) {
        return alunos.value(i, QStringLiteral("NrSeqAlunoCursoPG"));
    };
    inscreve(c, 1, aluno(0), vinculo(0), 'P', {ingles});
    inscreve(c, 2, aluno(1), vinculo(1), 'P', {ingles, outro});
    inscreve(c, 3, aluno(2), vinculo(2), 'F', {ingles});
    // Exempt twice: only the latest counts.
    inscreve(c, 4, aluno(3), vinculo(3), 'I', {outro});
    inscreve(c, 5, aluno(3), vinculo(3), 'I', {ingles});
    inscreve(c, 6, aluno(4), vinculo(4), 'I', {ingles});
    inscreve(c, 7, aluno(5), vinculo(5), 'P', {outro});

    // A non-degree student whose bond runs in the period.
    const db::RowSet avulso = db::select(
        c,
        QStringLiteral("SELECT CodPessoa FROM ALUNODISCIPLINAPG WHERE CodTipoVinculo = '1' AND "
                       "CodOrgao IS NOT NULL AND (PeriodoLetivoInicio IS NULL OR "
                       "PeriodoLetivoInicio <= :Per) AND (DataFim IS NULL OR DataFim >= "
                       "'2026-07-01') ORDER BY CodPessoa LIMIT 1"),
        {{QStringLiteral("Per"), kPeriodo}});
    const QVariant semVinculo(QMetaType::fromType<int>());
    if (!avulso.isEmpty())
        inscreve(c, 8, avulso.value(0, QStringLiteral("CodPessoa")), semVinculo, 'P', {ingles});

    // Two external persons.
    const struct
    {
        int codigo;
        const char* nome;
    } externos[] = {{7480, "Lívia Andrade Prates"}, {7481, "Otávio Reis Carvalho"}};
    for (const auto& e : externos) {
        db::exec(c,
                 QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, NomeConsulta, "
                                "Nacionalidade) VALUES (:C, :N, :Q, 'B')"),
                 {{QStringLiteral("C"), e.codigo},
                  {QStringLiteral("N"), txt(e.nome)},
                  {QStringLiteral("Q"), txt(e.nome).toUpper()}});
        inscreve(c, 9 + e.codigo - 7480, e.codigo, semVinculo, 'P', {ingles});
    }

    // The fees of the period by payer: paying, external, exempt, non-degree.
    const std::pair<int, const char*> taxas[] = {
        {1, "120.00"}, {2, "200.00"}, {3, "50.00"}, {4, "87.50"}};
    for (const auto& [tipo, valor] : taxas)
        db::exec(c,
                 QStringLiteral("INSERT INTO ADMINI.VENCIMENTOPAGAMENTO "
                                "(TipoFinalidadeGuiaPagamento, PeriodoLetivoValidade, "
                                "TipoPessoaPagador, ValorPagamento) VALUES (1, :Per, :T, %1)")
                     .arg(QLatin1String(valor)),
                 {{QStringLiteral("Per"), kPeriodo}, {QStringLiteral("T"), tipo}});
}

} // namespace schema
