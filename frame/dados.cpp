#include "frame/dados.h"

#include "frame/clausuladireitos.h"
#include "frame/direitos.h"
#include "frame/sessao.h"
#include "frame/verificaerro.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/querydataset.h"
#include "platform/db/routines.h"
#include "platform/db/sql.h"
#include "platform/image/jpeg.h"
#include "platform/ui/messages.h"
#include "platform/util/sqlutil.h"
#include "platform/util/text.h"
#include "platform/util/validationerror.h"

#include <QImage>
#include <QStringList>

namespace frame {

namespace {
TDados* g_dados = nullptr;

QVariant valor(const std::optional<qlonglong>& v)
{
    return v ? QVariant(*v) : QVariant(QMetaType(QMetaType::LongLong));
}

QVariant valor(const QString& v)
{
    return v.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(v);
}

QVariant valor(const QDateTime& v)
{
    return v.isValid() ? QVariant(v) : QVariant(QMetaType(QMetaType::QDateTime));
}

// Latin-1 codes an address may neither start nor end its domain with.
bool especial(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 33 && u <= 47) || (u >= 58 && u <= 63) || (u >= 91 && u <= 96) ||
           (u >= 123 && u <= 126) || u == 162 || u == 163 || u == 167 || u == 168 || u == 170 ||
           u == 172 || u == 176 || (u >= 178 && u <= 180) || u == 185 || u == 186;
}

} // namespace

TDados* Dados()
{
    return g_dados;
}
void setDados(TDados* dados)
{
    g_dados = dados;
}

TDados::TDados(QObject* parent)
    : QObject(parent), m_connectionName(QLatin1String(kConexaoPrincipal)),
      m_queryUtil(std::make_unique<db::QueryDataSet>()),
      m_queryUtil1(std::make_unique<db::QueryDataSet>()),
      m_queryUtilAdmini(std::make_unique<db::QueryDataSet>())
{
    setObjectName(QStringLiteral("Dados"));
    m_queryUtilAdmini->setCachedUpdates(true);
}

TDados::~TDados()
{
    if (g_dados == this)
        g_dados = nullptr;
}

QSqlDatabase TDados::database() const
{
    // The main connection exists only after the login.
    return QSqlDatabase::database(m_connectionName, false);
}

void TDados::VerificaErro(const std::exception& erro) const
{
    frame::VerificaErro(erro);
}

void TDados::ExecutaSql(const QString& sql, bool execute)
{
    m_queryUtil->close();
    m_queryUtil->setDatabase(database());
    m_queryUtil->setSql(sql);
    if (execute)
        db::exec(m_queryUtil->database(), sql);
    else
        m_queryUtil->open();
}

bool TDados::CarregaFoto(const QByteArray& blob, QImage* bitmap)
{
    const QImage image = image::decodePhoto(blob);
    if (image.isNull())
        return false;
    *bitmap = image;
    return true;
}

QDateTime TDados::DataDoSistema() const
{
    return db::Clock::nowOn(database());
}

QString TDados::TiraAcento(const QString& text) const
{
    const db::RowSet rs = db::callRoutine(database(), QStringLiteral("pr_tiraacento_pb"), {text});
    return rs.isEmpty() ? QString() : rs.value(0, 0).toString();
}

bool TDados::TemDireitoGerencia() const
{
    return temDireitoGerencia(database());
}

bool TDados::FiltroDireitosOrgao(QString* filtro, const QString& colunaOrgao,
                                 const QString& aplicacao, bool prefixoAnd) const
{
    if (EscopoTotal || TemDireitoGerencia()) {
        filtro->clear();
        return true;
    }
    const QSqlDatabase c = database();
    const qlonglong linhas = db::selectValue(c,
                                             QStringLiteral("SELECT COUNT(*) FROM DIREITOSORGAOPG "
                                                            "WHERE Aplicacao = :Aplicacao"),
                                             {{QStringLiteral("Aplicacao"), aplicacao}})
                                 .toLongLong();
    if (linhas == 0)
        return false;
    // The filter is SQL text for other statements: the column is checked as
    // an identifier and the application goes through the dialect's quoting.
    const db::Dialect d = db::Dialect::of(c);
    *filtro = QLatin1Char(' ') +
              existeDireitoDaAplicacao({d.quoteIdentifier(colunaOrgao)}, d.quote(aplicacao),
                                       QStringLiteral("DPOSG")) +
              QLatin1Char(' ');
    if (prefixoAnd)
        filtro->prepend(QStringLiteral(" AND "));
    return true;
}

bool TDados::AdicionaFiltroDireitos(QString* sql, const QString& colunaOrgao,
                                    const QString& aplicacao) const
{
    QString filtro;
    const bool result = FiltroDireitosOrgao(&filtro, colunaOrgao, aplicacao, false);
    // An AND criterion of the WHERE clause: the connective alone as the clause
    // would leave the text unchanged and the user unrestricted. The existing
    // condition is parenthesised first, else "a OR b AND filter" lets a through.
    if (result && !filtro.isEmpty())
        *sql = util::AdicionaCriterioSQL(util::ProtegeCondicoes(*sql), filtro, util::tcAnd,
                                         util::tcWhere);
    return result;
}

QString TDados::OrgaosDescendentes(qlonglong orgao) const
{
    const db::RowSet rs =
        db::callRoutine(database(), QStringLiteral("pr_orgaos_descendentes"), {orgao});
    QStringList codes;
    for (int r = 0; r < rs.size(); ++r)
        codes << QString::number(rs.integer(r, QStringLiteral("Código")));
    return codes.join(QLatin1Char(','));
}

bool TDados::TurmaFechada(const QString& codTurma, qlonglong periodo, qlonglong nrSeqTurma,
                          qlonglong codAtividade) const
{
    const db::RowSet rs = db::select(
        database(),
        QStringLiteral("select H.IndicadorFechamentoTurma, AE.NomeAtividadeEnsino, "
                       "AE.SiglaAtividadeEnsino from HISTORICOTURMA H join ATIVIDADEENSINO AE on "
                       "(AE.CodAtividadeEnsino=H.CodAtividadeEnsino) where H.CodTurma=:Turma and "
                       "H.PeriodoLetivoValidade=:Periodo and H.NrSeqTurma=:NrSeq and "
                       "H.CodAtividadeEnsino=:Atividade"),
        {{QStringLiteral("Turma"), codTurma},
         {QStringLiteral("Periodo"), periodo},
         {QStringLiteral("NrSeq"), nrSeqTurma},
         {QStringLiteral("Atividade"), codAtividade}});
    if (rs.isEmpty() ||
        rs.text(0, QStringLiteral("IndicadorFechamentoTurma")) != QLatin1String("S"))
        return false;
    ui::MessageService::instance().plain(
        QStringLiteral("A turma %1 - (%2) esta Fechada!\n Não é permitida qualquer alteração "
                       "relacionada a esta Turma!")
            .arg(rs.text(0, QStringLiteral("NomeAtividadeEnsino")),
                 rs.text(0, QStringLiteral("SiglaAtividadeEnsino"))));
    return true;
}

void TDados::InsereHistoricoCursoAluno(const HistoricoCursoAluno& h) const
{
    db::exec(
        database(),
        QStringLiteral(
            "insert into HISTORICOCURSOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
            "NrSeqHistoricoCurso, PeriodoLetivoValidade, CodAtividadeEnsino, CodTurma, "
            "NrSeqTurma, NrSeqAcompanhaAtividade, CodIdioma, CodAtividadeExtra, "
            "UsuarioUltimaAtu, DataUltimaAtu, TipoInclusao, IndicadorFechado, "
            "NrSeqProficienciaPG, NrSeqAlunoCursoPGOrigem, NrSeqAlunoDisciplinaPGOrigem, "
            "DiplomaLegalValidacao, DataValidacao, CodTipoValidacao) values (:CodPessoa, "
            ":NrSeqAlunoCursoPG, :NrSeqHistoricoCurso, :PeriodoLetivoValidade, "
            ":CodAtividadeEnsino, :CodTurma, :NrSeqTurma, :NrSeqAcompanhaAtividade, "
            ":CodIdioma, :CodAtividadeExtra, :UsuarioUltimaAtu, :DataUltimaAtu, "
            ":TipoInclusao, :IndicadorFechado, :NrSeqProficienciaPG, "
            ":NrSeqAlunoCursoPGOrigem, :NrSeqAlunoDisciplinaPGOrigem, "
            ":DiplomaLegalValidacao, :DataValidacao, :CodTipoValidacao)"),
        {{QStringLiteral("CodPessoa"), h.CodPessoa},
         {QStringLiteral("NrSeqAlunoCursoPG"), h.NrSeqAlunoCursoPG},
         {QStringLiteral("NrSeqHistoricoCurso"), h.NrSeqHistoricoCurso},
         {QStringLiteral("PeriodoLetivoValidade"), valor(h.PeriodoLetivoValidade)},
         {QStringLiteral("CodAtividadeEnsino"), valor(h.CodAtividadeEnsino)},
         {QStringLiteral("CodTurma"), valor(h.CodTurma)},
         {QStringLiteral("NrSeqTurma"), valor(h.NrSeqTurma)},
         {QStringLiteral("NrSeqAcompanhaAtividade"), valor(h.NrSeqAcompanhaAtividade)},
         {QStringLiteral("CodIdioma"), valor(h.CodIdioma)},
         {QStringLiteral("CodAtividadeExtra"), valor(h.CodAtividadeExtra)},
         {QStringLiteral("UsuarioUltimaAtu"), valor(h.UsuarioUltimaAtu)},
         {QStringLiteral("DataUltimaAtu"), valor(h.DataUltimaAtu)},
         {QStringLiteral("TipoInclusao"), valor(h.TipoInclusao)},
         {QStringLiteral("IndicadorFechado"), valor(h.IndicadorFechado)},
         {QStringLiteral("NrSeqProficienciaPG"), valor(h.NrSeqProficienciaPG)},
         {QStringLiteral("NrSeqAlunoCursoPGOrigem"), valor(h.NrSeqAlunoCursoPGOrigem)},
         {QStringLiteral("NrSeqAlunoDisciplinaPGOrigem"), valor(h.NrSeqAlunoDisciplinaPGOrigem)},
         {QStringLiteral("DiplomaLegalValidacao"), valor(h.DiplomaLegalValidacao)},
         {QStringLiteral("DataValidacao"), valor(h.DataValidacao)},
         {QStringLiteral("CodTipoValidacao"), valor(h.CodTipoValidacao)}});
}

int CodigoPeriodoLetivo(int ano, int ordem, QChar letra)
{
    const int posicao = static_cast<int>(QStringLiteral("ASQTBM").indexOf(letra)) + 1;
    return QString::asprintf("%4.4d%2.2d%1.1d", ano, ordem, posicao).toInt();
}

namespace {

// The whole order after the slash: "2006/10 - 10º Mês" is order 10, not 1.
int ordemDoTexto(const QString& periodo)
{
    int ordem = 0;
    qsizetype i = 5;
    while (i < periodo.size() && periodo.at(i) == QLatin1Char(' '))
        ++i;
    for (; i < periodo.size() && periodo.at(i).isDigit(); ++i)
        ordem = ordem * 10 + periodo.at(i).digitValue();
    return ordem;
}

} // namespace

bool PeriodoAnteriorOuIgual(const QString& a, const QString& b)
{
    if (b.isEmpty())
        return true;
    const QString anoA = a.left(4);
    const QString anoB = b.left(4);
    if (anoA != anoB)
        return anoA < anoB;
    return ordemDoTexto(b) >= ordemDoTexto(a);
}

QString TPeriodoLetivo::GetSigla(int codigo) const
{
    return db::selectValue(m_db,
                           QStringLiteral("SELECT SiglaPeriodo FROM PERIODOLETIVO "
                                          "WHERE CodPeriodoLetivo = :C"),
                           {{QStringLiteral("C"), codigo}})
        .toString();
}

QString FormataPeriodoLetivo(int codigo)
{
    const QString digitos = QString::number(codigo);
    return digitos.left(4) + QLatin1Char('/') + digitos.mid(4, digitos.size() - 5);
}

int PeriodosPorAno(QChar letra)
{
    switch (letra.toLatin1()) {
    case 'A':
        return 1;
    case 'S':
        return 2;
    case 'Q':
        return 3;
    case 'T':
        return 4;
    case 'B':
        return 6;
    case 'M':
        return 12;
    default:
        return 0;
    }
}

PeriodoAnteriorNaoCadastrado::PeriodoAnteriorNaoCadastrado()
    : util::ValidationError(
          QStringLiteral("O Periodo Letivo anterior ao atual precisa ser cadastrado! Verifique!"),
          Severity::Warning)
{
}

int PeriodoAnterior(const QSqlDatabase& database, int codigo)
{
    const db::RowSet atual = db::select(
        database,
        QStringLiteral("SELECT AnoPeriodo, OrdemPeriodo, SiglaPeriodo FROM PERIODOLETIVO "
                       "WHERE CodPeriodoLetivo = :C"),
        {{QStringLiteral("C"), codigo}});
    if (atual.size() == 0)
        return 0;
    qlonglong ano = atual.integer(0, QStringLiteral("AnoPeriodo"));
    qlonglong ordem = atual.integer(0, QStringLiteral("OrdemPeriodo"));
    const QString sigla = atual.text(0, QStringLiteral("SiglaPeriodo"));
    if (ordem == 1) {
        --ano;
        ordem = PeriodosPorAno(sigla.isEmpty() ? QChar() : sigla.at(0));
    } else {
        --ordem;
    }
    return db::selectValue(database,
                           QStringLiteral("SELECT CodPeriodoLetivo FROM PERIODOLETIVO WHERE "
                                          "AnoPeriodo = :A AND OrdemPeriodo = :O AND "
                                          "SiglaPeriodo = :S"),
                           {{QStringLiteral("A"), ano},
                            {QStringLiteral("O"), ordem},
                            {QStringLiteral("S"), sigla}})
        .toInt();
}

int PeriodoAnteriorExigido(const QSqlDatabase& database, int codigo)
{
    const int anterior = PeriodoAnterior(database, codigo);
    if (anterior == 0)
        throw PeriodoAnteriorNaoCadastrado();
    return anterior;
}

qlonglong MaxCodigo(const QSqlDatabase& database, const QString& coluna, const QString& tabela)
{
    return db::maxValue(database, tabela, coluna);
}

QString ValidaEmail(const QString& endereco)
{
    if (endereco.isEmpty())
        return QString();
    const auto falha = [](const char* text) {
        throw util::ValidationError(QString::fromUtf8(text));
    };
    if (endereco.contains(QLatin1Char(' ')))
        falha("O e-mail não pode conter espaços!");
    const qsizetype arroba = endereco.indexOf(QLatin1Char('@'));
    if (arroba < 0)
        falha("O e-mail deve ter pelo menos um caracter @!");
    if (arroba == 0)
        falha("O e-mail não pode começar com o caracter @!");
    const QString dominio = endereco.mid(arroba + 1);
    if (dominio.contains(QLatin1Char('@')))
        falha("O e-mail não pode ter mais de um caracter @!");
    const qsizetype ponto = dominio.indexOf(QLatin1Char('.'));
    if (ponto < 0)
        falha("O e-mail deve ter pelo menos um ponto (.) após o caracter @!");
    if (ponto == 0)
        falha("O e-mail não pode ter um ponto logo após o caracter @!");
    if (ponto == dominio.size() - 1)
        falha("O e-mail não pode terminar com ponto (.)!");
    if (dominio.contains(QLatin1Char(',')))
        falha("O e-mail não pode ter vírgula!");
    if (dominio.contains(QLatin1String("..")))
        falha("O e-mail não pode ter ponto seguido de ponto (..)!");
    if (dominio.startsWith(QLatin1String("www.")))
        falha("Verifique seu E-mail, os primeiros caracteres não podem ser 'www.'");
    if (especial(dominio.front()))
        falha("Verifique seu E-mail, não pode começar com caracteres especiais");
    if (especial(dominio.back()))
        falha("Verifique seu E-mail, não pode terminar com caracteres especiais");
    // The accent-removal routine's own function: the check runs without a connection.
    return util::removeAccents(endereco).toLower();
}

} // namespace frame
