#pragma once

#include "components/localiza/localizabd.h"

#include <QObject>
#include <QSqlDatabase>
#include <memory>

namespace frame {

// The unit search the student windows use for proficiency certificates.
localiza::DefinicaoLocaliza DefinicaoLocalizaBDOrgao();

// True when the process number is in the university's register (also for an
// empty number or the bare prefix: it always asks). Throws db::DbError.
bool ProcessoCadastrado(const QSqlDatabase& database, const QString& numero);

// The data module of the shared unit search; it lives as long as the program.
class TdmLocalizacoes : public QObject
{
    Q_OBJECT

public:
    explicit TdmLocalizacoes(QObject* parent = nullptr) : QObject(parent)
    {
        setObjectName(QStringLiteral("dmLocalizacoes"));
    }

    // Makes the dialog on the main connection, once it is open.
    void Conecta(const QSqlDatabase& database);
    // Throws util::ValidationError before Conecta.
    localiza::TLocalizaBDDialog& LocalizaBDOrgao() const;

private:
    std::unique_ptr<localiza::TLocalizaBDDialog> m_localizaBDOrgao;
};

} // namespace frame
