/*
 * Keeps an extraction's column list in step with its query. NomesComoNoSQL restores the spelling
 * of the field names, and CamposParaQuery then rebuilds the list from names, carrying over the
 * settings of fields already there. Names are matched without regard to case throughout.
 */
#include "components/extracao/camposextracao.h"

#include "platform/util/sqlutil.h"

#include <QStringList>

namespace extracao {

void TCampoDeExtracao::setFieldName(const QString& nome)
{
    if (m_fieldName.isEmpty())
        m_fieldName = nome;
}

// Showing a field again does not bring back the flags cleared here; setActive and setEnabled must
// be called after it is visible.
void TCampoDeExtracao::setVisible(bool visivel)
{
    m_visible = visivel;
    if (!visivel) {
        m_enabled = false;
        m_active = false;
    }
}

void TCampoDeExtracao::setActive(bool ativo)
{
    if (m_visible)
        m_active = ativo;
}

void TCampoDeExtracao::setEnabled(bool habilitado)
{
    if (m_visible)
        m_enabled = habilitado;
}

qsizetype IndiceDoCampo(const TCamposDeExtracao& campos, const QString& fieldName)
{
    for (qsizetype i = 0; i < campos.size(); ++i)
        if (campos[i].FieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// With "OG.CodOrgao" in the select list, a field reported as "codorgao" comes back as "CodOrgao":
// qualifier and quotes are dropped before comparing. Order and count of the names do not change.
QStringList NomesComoNoSQL(const QString& sql, const QStringList& nomes)
{
    QStringList escritos;
    const QString lista = util::CorpoDaClausula(util::ObtemClausulaSQL(sql, util::tcSelect));
    for (const QString& item : util::SeparaItensSelect(lista)) {
        QString nome = util::SeparaApelidoExpressao(item).apelido.trimmed();
        nome = nome.mid(nome.lastIndexOf(QLatin1Char('.')) + 1);
        nome.remove(QLatin1Char('"'));
        escritos << nome;
    }
    QStringList r = nomes;
    for (QString& nome : r)
        for (const QString& e : std::as_const(escritos))
            if (e.compare(nome, Qt::CaseInsensitive) == 0) {
                nome = e;
                break;
            }
    return r;
}

// Items whose field has left the query are dropped, along with their settings.
TCamposDeExtracao CamposParaQuery(const TCamposDeExtracao& atuais, const QStringList& nomes)
{
    TCamposDeExtracao novos;
    novos.reserve(nomes.size());
    for (const QString& nome : nomes) {
        const qsizetype i = IndiceDoCampo(atuais, nome);
        if (i >= 0) {
            novos.append(atuais[i]);
            continue;
        }
        TCampoDeExtracao c(nome);
        c.DisplayName = nome;
        c.Title = nome;
        c.Caption = nome;
        novos.append(c);
    }
    return novos;
}

} // namespace extracao
