#include "alunos/efeitosregistro.h"

#include "alunos/comum.h"
#include "bolsas/bolsasaluno.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/sql.h"

#include <QDateTime>
#include <QHash>
#include <functional>

namespace alunos {

namespace {

const QString kP = QStringLiteral("P");
const QString kN = QStringLiteral("N");
const QString kD = QStringLiteral("D");

// The kinds each kind answers.
const QHash<int, QList<int>> kResponde = {
    {37, {36}}, {33, {6}},  {32, {10}},
    {26, {20}}, {24, {2}},  {18, {8}},
    {17, {16}}, {16, {15}}, {31, {5, 10, 25, 40}}, // every withdrawal a return ends
};

// The schooling a diploma gives, by the name of the link's level.
int escolaridadeDoNivel(const QString& nivel)
{
    static const QHash<QString, int> niveis = {{u8("Doutorado"), 14},
                                               {u8("Especialização"), 12},
                                               {u8("Mestrado Profissionalizante"), 13},
                                               {u8("Mestrado Acadêmico"), 13}};
    return niveis.value(nivel, 0);
}

QDateTime meiaNoite(const QDate& d)
{
    return QDateTime(d, QTime(0, 0));
}

// Dates are compared here, not in SQL: the engines keep them differently.
QDate data(const QVariant& v)
{
    return v.isNull() ? QDate() : db::Dialect::toDate(v);
}

bool abertaOuDepois(const QVariant& fim, const QDate& d)
{
    return fim.isNull() || data(fim) > d;
}

bool confirma(const char* texto)
{
    return msg().show(ui::MessageKind::Plain, u8(texto), QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

QString lista(const QList<int>& codigos)
{
    QStringList s;
    for (int c : codigos)
        s << QString::number(c);
    return s.join(QStringLiteral(", "));
}

using Escolha = std::function<bool(const QVariant& fim)>;

// The advising rows of the registration's link, with their key and end.
db::RowSet orientacoes(const QSqlDatabase& database, const RegistroAcademico& r)
{
    return db::select(database,
                      QStringLiteral("select CodSolCredenciamento, NrSeqOrientacao, DataFim from "
                                     "ORIENTACAOPG where CodPessoa = :P and "
                                     "NrSeqAlunoCursoPG = :N"),
                      {{kP, r.pessoa}, {kN, r.vinculo}});
}

bool alguma(const db::RowSet& linhas, const Escolha& escolhe)
{
    for (int i = 0; i < linhas.size(); ++i)
        if (escolhe(linhas.value(i, 2)))
            return true;
    return false;
}

// A new end for the advising rows of the link chosen by their end.
void mudaFim(const QSqlDatabase& database, const RegistroAcademico& r, const Escolha& escolhe,
             const QVariant& fim)
{
    const db::RowSet linhas = orientacoes(database, r);
    for (int i = 0; i < linhas.size(); ++i) {
        if (!escolhe(linhas.value(i, 2)))
            continue;
        // Written without the check: a rule's effect inside the save: the
        // advising rows of the link, read again inside the registration's
        // save and chosen by the end read there, take the end the
        // registration gives; only that end is set.
        db::execOneRow(
            database,
            QStringLiteral("update ORIENTACAOPG set DataFim = :D where CodPessoa = :P and "
                           "NrSeqAlunoCursoPG = :N and CodSolCredenciamento = :C and "
                           "NrSeqOrientacao = :O"),
            {{kD, fim},
             {kP, r.pessoa},
             {kN, r.vinculo},
             {QStringLiteral("C"), linhas.value(i, 0)},
             {QStringLiteral("O"), linhas.value(i, 1)}});
    }
}

const char* const kPerguntaOrientacao =
    "A Data de Fim em Orientação será alterada!\r\nDejesa continuar?";

} // namespace

EfeitosRegistro::EfeitosRegistro(const QSqlDatabase& database) : m_db(database) {}

QVariant EfeitosRegistro::Relacionada(const RegistroAcademico& r) const
{
    const auto responde = kResponde.constFind(r.codigo);
    if (responde == kResponde.constEnd())
        return {};
    const db::RowSet linhas = db::select(
        m_db,
        QStringLiteral("select NrSeqRegistroAlunoPG from REGISTROALUNOPG where CodPessoa = :P "
                       "and NrSeqAlunoCursoPG = :N and CodRegistroAluno in (") +
            lista(*responde) + QStringLiteral(") order by DataInicio, NrSeqRegistroAlunoPG"),
        {{kP, r.pessoa}, {kN, r.vinculo}});
    return linhas.isEmpty() ? QVariant() : linhas.value(linhas.size() - 1, 0);
}

bool EfeitosRegistro::PerguntaAntesDeSalvar(const RegistroAcademico& r)
{
    m_registro = r;
    m_atividadeDefesa.reset();
    m_encerraOrientacoes = false;
    m_homologaProjetos = false;
    const db::Params vinculo{{kP, r.pessoa}, {kN, r.vinculo}};
    if (r.codigo == 15) {
        const db::RowSet finais =
            db::select(m_db,
                       QStringLiteral("select B.NrSeqAcompanhaAtividade from BANCACURSOPG B "
                                      "join PROJETOALUNOPG P on P.CodPessoa = B.CodPessoa and "
                                      "P.NrSeqAlunoCursoPG = B.NrSeqAlunoCursoPG and "
                                      "P.NrSeqAcompanhaAtividade = B.NrSeqAcompanhaAtividade "
                                      "where B.CodPessoa = :P and B.NrSeqAlunoCursoPG = :N and "
                                      "B.TipoBanca = 'F'"),
                       vinculo);
        if (finais.size() == 1) {
            if (!confirma("Data de Defesa em Banca de Projeto será modificada!\r\nDeseja "
                          "continuar?"))
                return false;
            m_atividadeDefesa = finais.integer(0, QStringLiteral("NrSeqAcompanhaAtividade"));
        } else if (finais.size() > 1) {
            msg().show(ui::MessageKind::Information,
                       u8("Aluno não pode ter mais que um projeto fechado, portanto não \r\nserá "
                          "modificada a Data de Defesa em nenhum projeto!"));
        }
        m_encerraOrientacoes = alguma(orientacoes(m_db, r), [&r](const QVariant& fim) {
            return abertaOuDepois(fim, r.inicio);
        });
        if (m_encerraOrientacoes && !confirma(kPerguntaOrientacao))
            return false;
    }
    if (r.codigo == 16) {
        const db::RowSet projetos = db::select(
            m_db,
            QStringLiteral("select DataHomologacao from PROJETOALUNOPG where CodPessoa = :P and "
                           "NrSeqAlunoCursoPG = :N"),
            vinculo);
        for (int i = 0; i < projetos.size() && !m_homologaProjetos; ++i)
            m_homologaProjetos = data(projetos.value(i, 0)) != r.inicio;
        if (m_homologaProjetos &&
            !confirma("Data de Homologação em Projeto será alterada!\r\nDeseja continuar?"))
            return false;
    }
    return true;
}

void EfeitosRegistro::AntesDeGravar()
{
    const RegistroAcademico& r = m_registro;
    // Written without the check: a rule's effect inside the save: the defence
    // registration's date becomes the final committee's defence date, as the
    // person confirmed; only that date is set.
    if (m_atividadeDefesa)
        db::exec(m_db,
                 QStringLiteral("update BANCACURSOPG set DataDefesa = :D where CodPessoa = :P and "
                                "NrSeqAlunoCursoPG = :N and NrSeqAcompanhaAtividade = :A"),
                 {{kD, meiaNoite(r.inicio)},
                  {kP, r.pessoa},
                  {kN, r.vinculo},
                  {QStringLiteral("A"), *m_atividadeDefesa}});
    if (m_encerraOrientacoes)
        mudaFim(
            m_db, r, [&r](const QVariant& fim) { return abertaOuDepois(fim, r.inicio); },
            meiaNoite(r.inicio));
    // Written without the check: a rule's effect inside the save: the
    // homologation registration's date becomes the link's projects'
    // homologation date, as the person confirmed; only that date is set.
    if (m_homologaProjetos)
        db::exec(m_db,
                 QStringLiteral("update PROJETOALUNOPG set DataHomologacao = :D where "
                                "CodPessoa = :P and NrSeqAlunoCursoPG = :N"),
                 {{kD, r.inicio}, {kP, r.pessoa}, {kN, r.vinculo}});
}

void EfeitosRegistro::AposIncluir()
{
    const RegistroAcademico& r = m_registro;
    if (r.codigo == 15)
        encerraCredenciamentosDaDefesa();
    if (r.codigo == 16)
        encerraNaHomologacao();
    if (r.codigo != 9)
        return;
    // The level change's new link, with the current link's registration
    // number when it has one.
    const QVariant matricula = db::selectValue(
        m_db,
        QStringLiteral("select MatriculaAluno from ALUNOCURSOPG where CodPessoa = :P and "
                       "NrSeqAlunoCursoPG = :N"),
        {{kP, r.pessoa}, {kN, r.vinculo}});
    const bool comMatricula = !matricula.isNull() && !matricula.toString().trimmed().isEmpty();
    const qlonglong proximo =
        db::selectValue(m_db,
                        QStringLiteral("select coalesce(max(NrSeqAlunoCursoPG), 0) + 1 from "
                                       "ALUNOCURSOPG where CodPessoa = :P"),
                        {{kP, r.pessoa}})
            .toLongLong();
    db::exec(
        m_db,
        QStringLiteral("insert into ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, "
                       "DataIngresso, MatriculaAluno, CodTipoAluno) values (:P, :N, :C, :D, "
                       ":M, 1)"),
        {{kP, r.pessoa},
         {kN, proximo},
         {QStringLiteral("C"), r.cursoDestino},
         {kD, r.inicio},
         {QStringLiteral("M"), comMatricula ? matricula : QVariant(QMetaType::fromType<int>())}});
}

// The credentialings made for this student's link end on the defence.
void EfeitosRegistro::encerraCredenciamentosDaDefesa()
{
    const RegistroAcademico& r = m_registro;
    const db::RowSet historicos = db::select(
        m_db,
        QStringLiteral("select H.CodSolCredenciamento, H.DataSolicitacao, H.DataFim from "
                       "HISTORICOSOLCREDENCIAMENTO H join SOLICITACAOCREDENCIAMENTO S on "
                       "S.CodSolCredenciamento = H.CodSolCredenciamento where "
                       "S.CodPessoaAlunoPG = :P and S.NrSeqAlunoCursoPG = :N"),
        {{kP, r.pessoa}, {kN, r.vinculo}});
    for (int i = 0; i < historicos.size(); ++i) {
        if (!abertaOuDepois(historicos.value(i, 2), r.inicio))
            continue;
        // Written without the check: a rule's effect inside the save: the
        // credentialing history rows made for the student, read inside the
        // save and still open or ending after the defence, end on it; only
        // that end is set.
        db::execOneRow(m_db,
                       QStringLiteral("update HISTORICOSOLCREDENCIAMENTO set DataFim = :D where "
                                      "CodSolCredenciamento = :C and %1")
                           .arg(db::Dialect::of(m_db).sameInstant(QStringLiteral("DataSolicitacao"),
                                                                  QStringLiteral(":S"))),
                       {{kD, meiaNoite(r.inicio)},
                        {QStringLiteral("C"), historicos.value(i, 0)},
                        {QStringLiteral("S"), historicos.value(i, 1)}});
    }
}

void EfeitosRegistro::encerraNaHomologacao()
{
    const RegistroAcademico& r = m_registro;
    const db::Params vinculo{{kP, r.pessoa}, {kN, r.vinculo}};
    // The first open advising ends with its credentialing when that ends
    // earlier, else on the homologation.
    const db::RowSet abertas = db::select(
        m_db,
        QStringLiteral("select O.CodSolCredenciamento, O.NrSeqOrientacao, V.DataFim from "
                       "ORIENTACAOPG O join v_CREDENCIAMENTO V on "
                       "V.CodSolCredenciamento = O.CodSolCredenciamento where O.CodPessoa = :P "
                       "and O.NrSeqAlunoCursoPG = :N and O.DataFim is null "
                       "order by O.DataInicio, O.NrSeqOrientacao, O.CodSolCredenciamento"),
        vinculo);
    if (!abertas.isEmpty()) {
        const QDate credenciamento = data(abertas.value(0, 2));
        const QDate fim =
            credenciamento.isValid() && credenciamento < r.inicio ? credenciamento : r.inicio;
        // Written without the check: a rule's effect inside the save: the
        // first advising still open, read inside the save, ends on the
        // homologation; only its end is set.
        db::execOneRow(
            m_db,
            QStringLiteral("update ORIENTACAOPG set DataFim = :D where CodPessoa = :P and "
                           "NrSeqAlunoCursoPG = :N and CodSolCredenciamento = :C and "
                           "NrSeqOrientacao = :O"),
            {{kD, meiaNoite(fim)},
             {kP, r.pessoa},
             {kN, r.vinculo},
             {QStringLiteral("C"), abertas.value(0, 0)},
             {QStringLiteral("O"), abertas.value(0, 1)}});
    }
    // Each credentialing made for the student that ran past the homologation
    // ends on it, every row of its history keeping the end it replaced.
    const db::RowSet proprios = db::select(
        m_db,
        QStringLiteral("select V.CodSolCredenciamento, H.DataFim from v_CREDENCIAMENTO V join "
                       "HISTORICOSOLCREDENCIAMENTO H on "
                       "H.CodSolCredenciamento = V.CodSolCredenciamento where "
                       "V.EscopoCredenciamento in (5, 7) and V.CodPessoaAlunoPG = :P and "
                       "V.NrSeqAlunoCursoPG = :N and H.DataFim is not null "
                       "order by V.CodSolCredenciamento, H.DataSolicitacao"),
        vinculo);
    QList<qlonglong> encerrados;
    for (int i = 0; i < proprios.size(); ++i) {
        const qlonglong pedido = proprios.integer(i, QStringLiteral("CodSolCredenciamento"));
        const QVariant fim = proprios.value(i, 1);
        if (encerrados.contains(pedido) || data(fim) <= r.inicio)
            continue;
        encerrados.append(pedido);
        // Written without the check: a rule's effect inside the save: a
        // credentialing made for the student, read inside the save as running
        // past the homologation, ends on it, each history row keeping the end
        // it replaced.
        db::exec(m_db,
                 QStringLiteral("update HISTORICOSOLCREDENCIAMENTO set DataFim = :D, "
                                "DataFimAnterior = :A where CodSolCredenciamento = :C"),
                 {{kD, meiaNoite(r.inicio)},
                  {QStringLiteral("A"), db::Dialect::toDateTime(fim)},
                  {QStringLiteral("C"), pedido}});
    }
    bolsas::EncerraBolsasDoAluno(m_db, r.pessoa, r.vinculo, r.inicio);
}

void EfeitosRegistro::AposGravar()
{
    const RegistroAcademico& r = m_registro;
    if (r.codigo != 17)
        return;
    // Staff, active or not, keep the schooling their own office records.
    const db::Params pessoa{{kP, r.pessoa}};
    if (db::selectValue(m_db,
                        QStringLiteral("select count(*) from ADMINI.SERVIDOR where CodPessoa = :P"),
                        pessoa)
            .toLongLong() > 0)
        return;
    const int nivel = escolaridadeDoNivel(
        db::selectValue(m_db,
                        QStringLiteral("select N.NomeNivelCursoPG from ALUNOCURSOPG A join "
                                       "CURSOPG C on C.CodCurso = A.CodCurso join NIVELCURSOPG N "
                                       "on N.CodNivelCursoPG = C.CodNivelCursoPG where "
                                       "A.CodPessoa = :P and A.NrSeqAlunoCursoPG = :N"),
                        {{kP, r.pessoa}, {kN, r.vinculo}})
            .toString());
    const QVariant atual = db::selectValue(
        m_db, QStringLiteral("select Escolaridade from ADMINI.PESSOA where CodPessoa = :P"),
        pessoa);
    if (nivel == 0 || (!atual.isNull() && atual.toInt() >= nivel))
        return;
    // Written without the check: a rule's effect inside the save: the
    // diploma raises the person's schooling, read inside the save as lower;
    // only the schooling is set.
    db::execOneRow(
        m_db, QStringLiteral("update ADMINI.PESSOA set Escolaridade = :E where CodPessoa = :P"),
        {{QStringLiteral("E"), nivel}, {kP, r.pessoa}});
}

QString EfeitosRegistro::RecusaExclusao(const RegistroAcademico& r) const
{
    const db::RowSet dependentes = db::select(
        m_db,
        QStringLiteral("select T.NomeRegistroAluno from REGISTROALUNOPG R join TIPOREGISTROALUNO "
                       "T on T.CodRegistroAluno = R.CodRegistroAluno where R.CodPessoa = :P and "
                       "R.NrSeqAlunoCursoPG = :N and R.NrSeqRegistroAlunoPGRelaciona = :S "
                       "order by R.DataInicio, R.NrSeqRegistroAlunoPG"),
        {{kP, r.pessoa}, {kN, r.vinculo}, {QStringLiteral("S"), r.numero}});
    if (!dependentes.isEmpty())
        return u8("Impossível excluir! O registro ") + dependentes.value(0, 0).toString() +
               QStringLiteral("\r\n") + u8("deve ser excluido antes!");
    if (r.nome != u8("Prorrogação do tempo de curso"))
        return {};
    // Without the extension the student would be past the stricto-sensu
    // course time of a link he has not left.
    const int meses = db::selectValue(m_db,
                                      QStringLiteral("select coalesce(sum(NrMeses), 0) from "
                                                     "REGISTROALUNOPG where CodPessoa = :P and "
                                                     "NrSeqAlunoCursoPG = :N and "
                                                     "CodRegistroAluno = 32"),
                                      {{kP, r.pessoa}, {kN, r.vinculo}})
                          .toInt();
    const db::RowSet abertos = db::select(
        m_db,
        QStringLiteral("select A.DataIngresso, N.NrMesesMaximo from ALUNOPG A join NIVELCURSOPG "
                       "N on N.CodNivelCursoPG = A.CodNivelCursoPG where A.CodPessoa = :P and "
                       "A.DataSaida is null and A.CodNivelCursoPG in (1, 2, 3)"),
        {{kP, r.pessoa}});
    const QDate hoje = db::Clock::nowOn(m_db).date();
    for (int i = 0; i < abertos.size(); ++i) {
        const QDate limite =
            data(abertos.value(i, 0))
                .addMonths(abertos.integer(i, QStringLiteral("NrMesesMaximo")) + meses);
        if (limite.isValid() && hoje >= limite)
            return u8("Não é possível excluir. O aluno excedeu o tempo do curso e não tem registro "
                      "'Desligado do Curso por Limite de Prazo'! Para excluir, inclua em Situação "
                      "Acadêmica, um registro 'Desligado do Curso por Limite de Prazo'!");
    }
    return {};
}

bool EfeitosRegistro::PerguntaAntesDeExcluir(const RegistroAcademico& r)
{
    m_registro = r;
    m_retiraHomologacao = false;
    m_retiraDefesa.reset();
    m_reabreOrientacoes = false;
    m_excluiVinculo = false;
    const db::Params vinculo{{kP, r.pessoa}, {kN, r.vinculo}};
    if (r.codigo == 16) {
        const db::RowSet projetos = db::select(
            m_db,
            QStringLiteral("select DataHomologacao from PROJETOALUNOPG where CodPessoa = :P and "
                           "NrSeqAlunoCursoPG = :N order by NrSeqAcompanhaAtividade"),
            vinculo);
        m_retiraHomologacao = !projetos.isEmpty() && !projetos.value(0, 0).isNull();
        if (m_retiraHomologacao &&
            !confirma("Data de Homologação será retirada do projeto do aluno!\r\nDeseja "
                      "continuar?"))
            return false;
    }
    if (r.codigo == 15) {
        if (db::selectValue(m_db,
                            QStringLiteral("select count(*) from REGISTROALUNOPG where "
                                           "CodPessoa = :P and NrSeqAlunoCursoPG = :N and "
                                           "CodRegistroAluno = 16"),
                            vinculo)
                .toLongLong() > 0) {
            msg().show(ui::MessageKind::Information,
                       u8("Data de Defesa não pode ser excluida pois existe \r\nData de "
                          "Homologação!"));
            return false;
        }
        const db::RowSet finais = db::select(
            m_db,
            QStringLiteral("select B.NrSeqAcompanhaAtividade, B.NrSeqBancaCursoPG, B.DataDefesa "
                           "from BANCACURSOPG B join PROJETOALUNOPG P on "
                           "P.CodPessoa = B.CodPessoa and P.NrSeqAlunoCursoPG = "
                           "B.NrSeqAlunoCursoPG and P.NrSeqAcompanhaAtividade = "
                           "B.NrSeqAcompanhaAtividade join ACOMPANHAATIVIDADEENSINOPG A on "
                           "A.CodPessoa = B.CodPessoa and A.NrSeqAlunoCursoPG = "
                           "B.NrSeqAlunoCursoPG and A.NrSeqAcompanhaAtividade = "
                           "B.NrSeqAcompanhaAtividade where B.CodPessoa = :P and "
                           "B.NrSeqAlunoCursoPG = :N and B.TipoBanca = 'F' "
                           "order by B.NrSeqAcompanhaAtividade, B.NrSeqBancaCursoPG"),
            vinculo);
        if (!finais.isEmpty() && !finais.value(0, 2).isNull()) {
            if (!confirma("Data de Defesa será retirada do projeto do aluno!\r\nDeseja continuar?"))
                return false;
            m_retiraDefesa = Banca{finais.integer(0, QStringLiteral("NrSeqAcompanhaAtividade")),
                                   finais.integer(0, QStringLiteral("NrSeqBancaCursoPG"))};
        }
        m_reabreOrientacoes = alguma(orientacoes(m_db, r),
                                     [&r](const QVariant& fim) { return data(fim) == r.inicio; });
        if (m_reabreOrientacoes && !confirma(kPerguntaOrientacao))
            return false;
    }
    if (r.codigo == 9) {
        m_excluiVinculo =
            msg().show(ui::MessageKind::Warning,
                       u8("    Será Excluido também o Ingresso que foi\r\ncriado por este "
                          "registro de Mudança de Nível\r\n                     Deseja Continuar?"),
                       QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
        if (!m_excluiVinculo)
            return false;
    }
    return true;
}

void EfeitosRegistro::AntesDeApagar()
{
    const RegistroAcademico& r = m_registro;
    const db::Params vinculo{{kP, r.pessoa}, {kN, r.vinculo}};
    // Written without the check: a rule's effect inside the save: without the
    // homologation registration the link's projects lose their homologation
    // date, as the person confirmed; only that date is cleared.
    if (m_retiraHomologacao)
        db::exec(m_db,
                 QStringLiteral("update PROJETOALUNOPG set DataHomologacao = null where "
                                "CodPessoa = :P and NrSeqAlunoCursoPG = :N"),
                 vinculo);
    // Written without the check: a rule's effect inside the save: without the
    // defence registration the final committee loses its defence date, as the
    // person confirmed; only that date is cleared.
    if (m_retiraDefesa)
        db::execOneRow(
            m_db,
            QStringLiteral("update BANCACURSOPG set DataDefesa = null where CodPessoa = :P "
                           "and NrSeqAlunoCursoPG = :N and NrSeqAcompanhaAtividade = :A and "
                           "NrSeqBancaCursoPG = :B"),
            {{kP, r.pessoa},
             {kN, r.vinculo},
             {QStringLiteral("A"), m_retiraDefesa->atividade},
             {QStringLiteral("B"), m_retiraDefesa->numero}});
    if (m_reabreOrientacoes)
        mudaFim(
            m_db, r, [&r](const QVariant& fim) { return data(fim) == r.inicio; },
            QVariant(QMetaType::fromType<QDateTime>()));
}

void EfeitosRegistro::AposApagar()
{
    if (!m_excluiVinculo)
        return;
    // The link the level change created: its course, from its date.
    const RegistroAcademico& r = m_registro;
    const db::RowSet criados =
        db::select(m_db,
                   QStringLiteral("select NrSeqAlunoCursoPG, DataIngresso from ALUNOCURSOPG where "
                                  "CodPessoa = :P and CodCurso = :C"),
                   {{kP, r.pessoa}, {QStringLiteral("C"), r.cursoDestino}});
    // Written without the check: a rule's effect inside the save: the link the
    // level change created, found inside the save by its course and date,
    // goes with that registration, as the person confirmed.
    for (int i = 0; i < criados.size(); ++i)
        if (data(criados.value(i, 1)) == r.inicio)
            db::execOneRow(m_db,
                           QStringLiteral("delete from ALUNOCURSOPG where CodPessoa = :P and "
                                          "NrSeqAlunoCursoPG = :N"),
                           {{kP, r.pessoa}, {kN, criados.value(i, 0)}});
}

} // namespace alunos
