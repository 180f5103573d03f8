/*
 * Formats dates as Portuguese and SQL text and does calendar arithmetic on years, months and days.
 * The functions keep no state; the month steps and differences rest on DiasDoMes, which in turn
 * asks AnoBissexto about February. The QDateTime versions work on the date part through the QDate
 * ones and put the time back.
 */
#include "platform/util/dateutils.h"

#include "platform/util/validationerror.h"
#include "platform/util/walltime.h"

namespace util {

namespace {

const char* const kMeses[] = {"janeiro",  "fevereiro", "março",    "abril",
                              "maio",     "junho",     "julho",    "agosto",
                              "setembro", "outubro",   "novembro", "dezembro"};
const int kDiasDoMes[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

QString doisDigitos(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

QString NomeDoMes(int mes, int estilo)
{
    // An invalid QDate has month 0, so DataPorExtenso throws here too instead of writing a text
    // without a month.
    if (mes < 1 || mes > 12)
        throw ValidationError(QStringLiteral("Mês %1 é um mês inválido!").arg(mes));
    // The table holds UTF-8 bytes; read as Latin-1, "março" would be garbled.
    const QString nome = QString::fromUtf8(kMeses[mes - 1]);
    switch (estilo) {
    case 0: {
        // ASCII rule only: "março" gives "MARçO".
        QString r = nome;
        for (QChar& c : r) {
            if (c >= u'a' && c <= u'z')
                c = QChar(c.unicode() - 32);
        }
        return r;
    }
    case 1:
        return nome.left(1).toUpper() + nome.mid(1);
    case 2:
        return nome;
    // An unknown style gives an empty text, not an error, as in FormataData.
    default:
        return {};
    }
}

QString DataPorExtenso(const QString& prefixo, int estilo, const QDate& data)
{
    const QString inicio = prefixo.isEmpty() ? QString() : prefixo + QStringLiteral(", ");
    return inicio + QStringLiteral("%1 de %2 de %3")
                        .arg(data.day())
                        .arg(NomeDoMes(data.month(), estilo))
                        .arg(data.year(), 4, 10, QLatin1Char('0'));
}

QString FormataData(int estilo, bool quatroDigitos, const QDate& data)
{
    const QString dia = doisDigitos(data.day());
    const QString mes = doisDigitos(data.month());
    // With two digits the century is dropped: 2005 gives "05".
    const QString ano = quatroDigitos
                            ? QStringLiteral("%1").arg(data.year(), 4, 10, QLatin1Char('0'))
                            : doisDigitos(data.year() % 100);
    switch (estilo) {
    case 0:
        return mes + u'/' + dia + u'/' + ano;
    case 1:
        return dia + u'/' + mes + u'/' + ano;
    case 2:
        return ano + u'/' + mes + u'/' + dia;
    default:
        return {};
    }
}

QString DataParaSQL(const QDate& data)
{
    return data.toString(QStringLiteral("yyyy-MM-dd"));
}

QString DataParaSQL(const QDateTime& momento)
{
    // SQLite compares the text: midnight written as the bare date equals
    // that date, and every later instant of the day (the date followed by its
    // time) sorts after it, as PostgreSQL compares a date with a time stamp.
    if (momento.time() == QTime(0, 0))
        return DataParaSQL(momento.date());
    return momento.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

bool AnoBissexto(int ano)
{
    // 2000 is a leap year, 1900 is not.
    return ano % 4 == 0 && !(ano % 100 == 0 && ano % 400 != 0);
}

int DiasDoMes(int ano, int mes)
{
    // Keeps the index inside the table; callers get 0 for a month that does not exist.
    if (mes < 1 || mes > 12)
        return 0;
    return kDiasDoMes[mes - 1] + (mes == 2 && AnoBissexto(ano) ? 1 : 0);
}

int AnoDaData(const QDate& data)
{
    return data.year();
}

QDate IncrementaData(int dias, int meses, int anos, const QDate& data)
{
    // Division and remainder both cut toward zero, so the sum lies between -10 and 23 and one
    // correction of 12 is enough. From January 2005, -14 months gives month -1 of 2004, which
    // becomes November 2003.
    int mes = data.month() + meses % 12;
    int ano = data.year() + anos + meses / 12;
    if (mes <= 0) {
        mes += 12;
        --ano;
    } else if (mes > 12) {
        mes -= 12;
        ++ano;
    }
    const int dia = qMin(data.day(), DiasDoMes(ano, mes));
    // Days are added after the month step and its cut: 31 January 2005 plus one month and one day
    // is 28 February, then 1 March.
    return QDate(ano, mes, dia).addDays(dias);
}

QDateTime IncrementaData(int dias, int meses, int anos, const QDateTime& momento)
{
    return QDateTime(IncrementaData(dias, meses, anos, momento.date()), momento.time(),
                     momento.timeSpec());
}

QDate IncrementaAno(int anos, const QDate& data)
{
    return IncrementaData(0, 0, anos, data);
}

DiferencaDatas DiferencaEntreDatas(const QDate& a, const QDate& b)
{
    // Ordering the dates first keeps the counts from going negative, which the unsigned result
    // could not hold.
    const QDate anterior = qMin(a, b);
    const QDate posterior = qMax(a, b);
    int anos = posterior.year() - anterior.year();
    int meses = 0;
    int dias = 0;
    if (posterior.month() < anterior.month()) {
        meses += 12;
        --anos;
    }
    meses += posterior.month() - anterior.month();
    if (posterior.day() < anterior.day()) {
        // Borrows a month with the length of the earlier date's month. From 31 January to 1 March
        // 2005: 2 months become 1, and 31 + 1 - 31 leaves 1 day.
        dias += DiasDoMes(anterior.year(), anterior.month());
        // With no month to borrow from, a year is broken up: 15 March 2004 to 10 March 2005 gives
        // 11 months and 31 + 10 - 15 = 26 days.
        if (meses == 0) {
            meses = 11;
            --anos;
        } else {
            --meses;
        }
    }
    dias += posterior.day() - anterior.day();
    return {quint16(anos), quint16(meses), quint16(dias)};
}

double MesesEntreDatas(const QDate& a, const QDate& b)
{
    const DiferencaDatas d = DiferencaEntreDatas(a, b);
    double fracao = 0;
    if (d.dias > 20)
        fracao = 1;
    else if (d.dias >= 15)
        fracao = 0.75;
    else if (d.dias >= 7)
        fracao = 0.5;
    else if (d.dias >= 2)
        fracao = 0.25;
    // One year, 2 months and 10 days gives 12 + 2 + 0.5 = 14.5; from 21 days on, the rest counts
    // as a full month.
    return d.anos * 12 + d.meses + fracao;
}

int DiasEntreDatas(const QDate& a, const QDate& b)
{
    // The later date comes first: 10 March against 1 March gives 10, the same day gives 1.
    return int(qMax<qint64>(0, b.daysTo(a) + 1));
}

QDateTime ParteData(const QDateTime& momento)
{
    return QDateTime(momento.date(), QTime(0, 0), momento.timeSpec());
}

int AnoAtual()
{
    return wallNow().date().year();
}

} // namespace util
