#pragma once

#include <QDateTime>
#include <QString>

namespace util {

// Date routines shared by windows and reports: texts, Portuguese month names
// and period arithmetic.

// Years, months and days between two dates.
struct DiferencaDatas
{
    quint16 anos = 0;
    quint16 meses = 0;
    quint16 dias = 0;
};

// Month 1-12 in upper case (ASCII rule, estilo 0), capitalised (1) or lower
// case (2); ValidationError for another month.
QString NomeDoMes(int mes, int estilo);
// "[prefixo, ]5 de março de 2005".
QString DataPorExtenso(const QString& prefixo, int estilo, const QDate& data);
// Month/day/year (estilo 0), day/month/year (1) or year/month/day (2).
QString FormataData(int estilo, bool quatroDigitos, const QDate& data);
// The unquoted ISO text both engines read: yyyy-mm-dd, or with the time
// yyyy-mm-dd hh:mm:ss.zzz (midnight as the bare date).
QString DataParaSQL(const QDate& data);
QString DataParaSQL(const QDateTime& momento);
bool AnoBissexto(int ano);
int DiasDoMes(int ano, int mes);
int AnoDaData(const QDate& data);
// Moves the date by the amounts (negative ones go back); a day past the end
// of the new month is cut to its last day. The time of day is kept.
QDate IncrementaData(int dias, int meses, int anos, const QDate& data);
QDateTime IncrementaData(int dias, int meses, int anos, const QDateTime& momento);
QDate IncrementaAno(int anos, const QDate& data);
// The same in either order.
DiferencaDatas DiferencaEntreDatas(const QDate& a, const QDate& b);
// Whole months plus a quarter-step fraction for the days left over.
double MesesEntreDatas(const QDate& a, const QDate& b);
// Days from b to a, both counted; 0 when a is before b.
int DiasEntreDatas(const QDate& a, const QDate& b);
// The start of the moment's day.
QDateTime ParteData(const QDateTime& momento);
int AnoAtual();

} // namespace util
