#pragma once

#include "frame/salvamento.h"
#include "frame/verificaerro.h"
#include "platform/db/dataset.h"
#include "platform/db/dialect.h"
#include "platform/ui/messages.h"
#include "platform/util/utf8.h"

#include <QBoxLayout>
#include <QDate>
#include <QLineEdit>
#include <QMetaType>
#include <QString>
#include <QVBoxLayout>
#include <QVariant>
#include <exception>
#include <initializer_list>
#include <utility>

// What the student windows' sources share.
namespace alunos {

using util::u8;

inline ui::MessageService& msg()
{
    return ui::MessageService::instance();
}

// The caption of the program's boxes.
inline const QString kTituloSistema = QStringLiteral("Sistema Trelmo");

inline const QString kRecusaTroca =
    QStringLiteral("Não é possível trocar de aba em modo de edição!");

// The university's code that every process number starts with.
inline const QString kPrefixoProcesso = QStringLiteral("61874");

inline void avisa(const QString& texto)
{
    msg().show(ui::MessageKind::Plain, texto);
}

inline void avisa(const char* texto)
{
    msg().show(ui::MessageKind::Plain, u8(texto));
}

inline void informa(const QString& texto)
{
    msg().information(texto, kTituloSistema);
}

// What failed inside a save, said once its transaction has ended, as
// every error of the program is said.
inline void relataFalha(const std::exception_ptr& erro)
{
    ui::reportErrors([&erro] { std::rethrow_exception(erro); });
}

// A save that stored nothing, said in one box: the window's own words
// (`falhou`) and the cause. A commit whose outcome is not known is said as
// that alone, with how to look: it may have stored everything.
inline void relataFalhaAoSalvar(const QString& falhou, const std::exception_ptr& erro)
{
    try {
        std::rethrow_exception(erro);
    } catch (const db::Abort&) {
        // The cause was told by whoever aborted.
        msg().error(falhou, kTituloSistema);
    } catch (const std::exception& e) {
        const ui::MessageService::Wording causa = frame::RedacaoDoErro(e);
        if (frame::DesfechoDesconhecido(erro))
            msg().show(causa.kind, causa.text);
        else
            msg().show(causa.kind, falhou + QLatin1Char('\n') + causa.text);
    }
}

inline void poeNaPagina(QWidget* pagina, QWidget* conteudo)
{
    auto* layout = qobject_cast<QBoxLayout*>(pagina->layout());
    if (!layout) {
        layout = new QVBoxLayout(pagina);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    layout->addWidget(conteudo);
}

inline QDate dataDe(const QLineEdit* e)
{
    return QDate::fromString(e->text(), QStringLiteral("dd/MM/yyyy"));
}

inline void poeData(QLineEdit* e, const QDate& d)
{
    e->setText(d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString());
}

inline QDate dataDe(const db::Field& f)
{
    return f.isNull() ? QDate() : db::Dialect::toDateTime(f.value()).date();
}

inline QVariant nulo(QMetaType tipo)
{
    return QVariant(tipo);
}

inline bool vazio(const db::Field& f)
{
    return f.isNull() || f.asString().trimmed().isEmpty();
}

inline bool reprovado(const QString& conceito)
{
    return conceito == QLatin1String("D") || conceito == QLatin1String("FF");
}

inline bool editando(const db::DataSet& q)
{
    return q.state() == db::DataSetState::Edit || q.state() == db::DataSetState::Insert;
}

// A date column of a list, shown as dd/mm/yyyy under its title.
inline void declaraData(db::DataSet& q, const QString& nome, const char* rotulo)
{
    db::FieldDef def;
    def.name = nome;
    def.type = db::FieldType::Date;
    def.displayLabel = u8(rotulo);
    def.displayFormat = QStringLiteral("dd/mm/yyyy");
    def.displayWidth = 12; // digits are wider than the average character
    q.addField(def);
}

// Only the given fields show in the list's grid, with their titles.
inline void mostraColunas(db::DataSet& q,
                          std::initializer_list<std::pair<const char*, const char*>> cols)
{
    for (int i = 0; i < q.fieldCount(); ++i)
        q.field(i).setVisible(false);
    for (const auto& [nome, titulo] : cols) {
        const db::Field f = q.field(QString::fromLatin1(nome));
        f.setVisible(true);
        f.setDisplayLabel(u8(titulo));
    }
}

// Reads the dataset again with the parameters it holds now. A browsing
// dataset is read in place, so its controls load once, not emptied by a
// close and filled again by the open; the caller then picks the current row.
inline void releParametros(db::DataSet& q)
{
    if (q.isActive() && q.state() == db::DataSetState::Browse && !q.updatesPending()) {
        q.refresh();
        return;
    }
    q.close();
    q.open();
}

} // namespace alunos
