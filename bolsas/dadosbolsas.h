#pragma once

#include "components/localiza/localizabd.h"
#include "platform/db/sql.h"

#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <memory>

namespace bolsas {

// One use of a search of the scholarship data module: a dialog made afresh
// from its declaration, so that what a caller changes (list text,
// restriction, filters, options, parameters) holds for that use only. Run it
// with Escolhe, which always ends the use (TerminaUso).
using UsoPesquisa = std::unique_ptr<localiza::TLocalizaBDDialog>;

// The keys of the scholarship database read as the largest value plus one.
enum class ChaveBolsas { ProgramaFomento, ProgramaBolsa, ValorBolsa, Bolsa };

// The scholarship data module; it lives as long as the program. It holds the
// searches over the scholarship database, each declared once, and the rules
// the scholarship windows share. Every list shows only funding programs
// registered for this system, and what lies below them.
class TDadosBolsas : public QObject
{
    Q_OBJECT

public:
    // Without a connection it works on the main one.
    explicit TDadosBolsas(const QSqlDatabase& database = {}, QObject* parent = nullptr);
    ~TDadosBolsas() override;

    QSqlDatabase database() const;

    // The searches. The owner names the use's remembered state.
    UsoPesquisa LocalizaBolsasProgramaFomento(QObject* dono) const;
    UsoPesquisa LocalizaBolsasFinalidadeBolsa(QObject* dono) const;
    UsoPesquisa LocalizaBolsasModalidadeBolsa(QObject* dono) const;
    // Its fixed filter "Direitos" carries no criterion until a caller gives
    // it one.
    UsoPesquisa LocalizaBolsasProgramaBolsa(QObject* dono) const;
    UsoPesquisa LocalizaBolsasResponsavel(QObject* dono) const;
    UsoPesquisa LocalizaBolsasOrgao(QObject* dono) const;
    UsoPesquisa LocalizaBolsasPessoaBolsista(QObject* dono) const;
    // Parameter CodBanco (Parametros).
    UsoPesquisa LocalizaAgencia(QObject* dono) const;
    UsoPesquisa LocalizaBancos(QObject* dono) const;
    UsoPesquisa LocalizaBolsasMotivoFimOcupa(QObject* dono) const;
    // The open scholarships of the program in parameter CodProgramaBolsa,
    // each with its latest holder (or kVagaNuncaOcupada).
    UsoPesquisa LocalizaBolsasOcupacao(QObject* dono) const;
    UsoPesquisa LocalizaBolsasTodosBolsistas(QObject* dono) const;
    // Closes by itself when it lists one row or none.
    UsoPesquisa LocalizaBolsasProgramaDados(QObject* dono) const;
    UsoPesquisa LocalizaBolsasOrgaoFinanciador(QObject* dono) const;

    // Binds these values to the use's statement each time it opens, beside
    // "now" (Agora), which every use binds from the program's clock.
    static void Parametros(localiza::TLocalizaBDDialog& uso, db::Params valores);
    // Replace the list text of a holder or unit search for this use.
    static void DefineSQLPessoaBolsista(localiza::TLocalizaBDDialog& uso, const QStringList& sql);
    static void DefineSQLOrgao(localiza::TLocalizaBDDialog& uso, const QStringList& sql);

private:
    QSqlDatabase m_db;
};

// The module of the running program; null before start-up made it.
TDadosBolsas* DadosBolsas();

// The holder's name the scholarship search shows for a scholarship never
// occupied.
inline constexpr const char* kVagaNuncaOcupada = "!!!!!!!!!! Vaga nunca foi ocupada !!!!!!!!!!";

// The next key: the largest value plus one over the whole table, 1 when
// empty. Read inside the save's transaction, right before the insert that
// uses it (a logic error otherwise); no row is locked, so the save retries
// once on a duplicate.
qlonglong ProximaChave(const QSqlDatabase& database, ChaveBolsas chave);
// The next occupation number of the scholarship: within its own occupations.
qlonglong ProximaOcupacao(const QSqlDatabase& database, qlonglong nrSeqBolsa);

// The scholarship program's funding program is managed by a graduate
// program's unit: each occupation then makes its own scholarship.
bool EhProgramaPos(const QSqlDatabase& database, qlonglong codProgramaBolsa);

// The displayed responsible of a scholarship, as SQL over the responsible
// person PR and the responsible unit ORP of the statement: the person's name
// in capitals when there is one, else the unit's.
QString SQLResponsavel();

} // namespace bolsas
