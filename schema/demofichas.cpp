// Demonstration students for the registration and card sheets: names longer
// than the card holds, a JPEG photo and an empty one, short CPFs, registration
// numbers and registrations, in a stricto-sensu course of their own.
#include "platform/db/sql.h"
#include "platform/image/jpeg.h"
#include "schema/demodata.h"

#include <QColor>
#include <QImage>

namespace schema {

void insertDemoFichas(const QSqlDatabase& c)
{
    // A course of its own, in the first stricto-sensu program outside the
    // university's root, so that no curriculum asks for these links.
    const db::RowSet programa = db::select(
        c, QStringLiteral(
               "SELECT P.CodPrograma, P.CodOrgao, (SELECT MIN(N.CodNivelCursoPG) FROM "
               "NIVELCURSOPG N WHERE N.AmbitoNivelCursoPG = 'S') AS Nivel FROM PROGRAMAPG P "
               "WHERE P.CodOrgao <> 1 ORDER BY P.CodPrograma"));
    if (programa.isEmpty() || programa.value(0, QStringLiteral("Nivel")).isNull())
        return;
    // The code after the other stricto-sensu courses: a new course typed in
    // the windows still takes the largest code plus one after the lato ones.
    const QVariant curso = 11;
    db::exec(c,
             QStringLiteral("INSERT INTO CURSOQORVA (CodCurso, NomeCurso) VALUES (:C, "
                            "'Mestrado em Artes Visuais')"),
             {{QStringLiteral("C"), curso}});
    db::exec(
        c,
        QStringLiteral("INSERT INTO CURSOPG (CodCurso, CodPrograma, CodNivelCursoPG, CodOrgao) "
                       "VALUES (:C, :P, :N, :O)"),
        {{QStringLiteral("C"), curso},
         {QStringLiteral("P"), programa.value(0, QStringLiteral("CodPrograma"))},
         {QStringLiteral("N"), programa.value(0, QStringLiteral("Nivel"))},
         {QStringLiteral("O"), programa.value(0, QStringLiteral("CodOrgao"))}});
    QImage retrato(90, 120, QImage::Format_RGB32);
    retrato.fill(QColor(150, 170, 200));
    const struct
    {
        int pessoa;
        const char* nome;
        qlonglong cpf;
        const char* sexo;
        const char* nacionalidade;
        QByteArray foto;
        bool semFoto;
        QDate ingresso;
        int matricula;
    } alunos[] = {
        {1234567, "Heitor Villas Boas de Andrade Figueiredo Neto", 4567890, "M", "B",
         image::encodeJpeg(retrato, 85), false, QDate(2024, 3, 1), 20240101},
        {1234568, "Maria Auxiliadora dos Santos Cavalcanti Lima", 1234567, "F", "N", QByteArray(""),
         false, QDate(2024, 3, 1), 20240102},
        {1234569, "Inês Duarte", 987654, "F", "E", {}, true, QDate(2025, 3, 1), 0},
    };
    for (const auto& a : alunos) {
        db::exec(c,
                 QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, NomeMae, "
                                "NrRegistroGeral, SiglaOrgaoEmissorRG, CPF, Sexo, Nacionalidade, "
                                "CidadeNaturalidade, Logradouro, NrLogradouro, Bairro, Cidade, UF, "
                                "CEP, DataNascimento, Foto) VALUES (:P, :N, 'Helena Andrade', "
                                "'5566778', 'SSP', :CPF, :S, :NA, 'Qorva', 'Rua das Acácias', 45, "
                                "'Centro', 'Qorva', 'QV', 88010000, :DN, :F)"),
                 {{QStringLiteral("P"), a.pessoa},
                  {QStringLiteral("N"), QString::fromUtf8(a.nome)},
                  {QStringLiteral("CPF"), a.cpf},
                  {QStringLiteral("S"), QLatin1String(a.sexo)},
                  {QStringLiteral("NA"), QLatin1String(a.nacionalidade)},
                  {QStringLiteral("DN"), QDate(1998, 4, 12)},
                  {QStringLiteral("F"),
                   a.semFoto ? QVariant(QMetaType::fromType<QByteArray>()) : QVariant(a.foto)}});
        db::exec(c,
                 QStringLiteral("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, "
                                "DataIngresso, CodTipoAluno, MatriculaAluno) VALUES (:P, 1, :C, "
                                ":I, 1, :M)"),
                 {{QStringLiteral("P"), a.pessoa},
                  {QStringLiteral("C"), curso},
                  {QStringLiteral("I"), a.ingresso},
                  {QStringLiteral("M"),
                   a.matricula ? QVariant(a.matricula) : QVariant(QMetaType::fromType<int>())}});
        db::exec(c, QStringLiteral("INSERT INTO ALUNO (CodPessoa) VALUES (:P)"),
                 {{QStringLiteral("P"), a.pessoa}});
    }
    // The first one's latest registration prints on its sheet.
    const QVariant ativo = db::selectValue(
        c, QStringLiteral("SELECT MIN(CodRegistroAluno) FROM TIPOREGISTROALUNO WHERE "
                          "SitAluDecorrenteRegistro = 'ATIVO'"));
    if (!ativo.isNull())
        db::exec(
            c,
            QStringLiteral("INSERT INTO REGISTROALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                           "NrSeqRegistroAlunoPG, CodRegistroAluno, DataInicio) VALUES (1234567, "
                           "1, 1, :R, :D)"),
            {{QStringLiteral("R"), ativo}, {QStringLiteral("D"), QDate(2025, 2, 20)}});
}

} // namespace schema
