#pragma once

#include "platform/db/dataset.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <vector>

class QLabel;
class QLineEdit;
class QObject;
class QWidget;

namespace db {
class DataSet;
class QueryDataSet;
} // namespace db
namespace ui {
class DBRadioGroup;
}
namespace pessoas {
class TFormInclusaoPessoaBase;
}

// The person part that the student windows (regular, special,
// post-doctoral and sandwich) share.
namespace alunos {

// The person of a student window: every column of ADMINI.v_PESSOA with the
// names of its civil state, schooling and countries, for the code bound as
// :Codigo (none yet), written by the person writer with the extra columns.
void PreparaQueryPessoa(db::QueryDataSet& pessoa, const QStringList& extras = {});

// Digits only in the numeric fields; the sex and organ-donor choices.
void PreparaCamposPessoa(std::initializer_list<QLineEdit*> numericos, ui::DBRadioGroup* sexo,
                         ui::DBRadioGroup* doador);

// The person's edit boxes and choices of the student windows' layout (and
// the further boxes named), found once: a window holds many widgets and
// changes state often.
struct CamposPessoa
{
    QList<QLineEdit*> edicoes;
    QList<ui::DBRadioGroup*> escolhas;
};
CamposPessoa LocalizaCamposPessoa(const QWidget& janela,
                                  std::initializer_list<const char*> outros = {});
// Those boxes and choices read only, or not.
void CamposPessoaSomenteLeitura(const CamposPessoa& campos, bool somenteLeitura);

// The person's photo on the label, which is hidden without one.
void MostraFoto(QLabel* imagem, const QVariant& foto);

// A new person row with what was typed in the person search, last changed
// by the user now, Brazilian.
void PreencheNovaPessoa(db::DataSet& pessoa, const pessoas::TFormInclusaoPessoaBase& busca,
                        qlonglong usuario, const QDateTime& agora);

// A picker of a code and its name (table's campoNome and campoCodigo) that
// writes both into the person being edited (campoCodigoPessoa, campoNome);
// nothing while the person browses.
void EscolheDaLista(const QSqlDatabase& base, QObject* dono, db::DataSet& pessoa, const char* nome,
                    const char* titulo, const char* tabela, const char* campoNome,
                    const char* campoCodigo, const char* campoCodigoPessoa);

// The state of the person's main address, picked by name or acronym.
void EscolheUF(const QSqlDatabase& base, QObject* dono, db::DataSet& pessoa, const char* nome);

// The rows a save posts, taken as typed before the post. When the save
// fails, after its rollback, Retoma puts each posted row back in insert or
// edit with what was typed, so that Salvar tries again and Cancelar is a
// real undo; a row whose post failed is still in edit as it was.
class DigitacaoPendente
{
public:
    explicit DigitacaoPendente(std::initializer_list<db::DataSet*> dataSets);
    void Retoma();

private:
    struct Linha
    {
        db::DataSet* dataSet;
        bool inclusao;
        db::Bookmark registro;
        QVariantList valores;
    };
    std::vector<Linha> m_linhas;
};

// A student window's own save of the rows `digitado` took: `grava` posts and
// writes them in one transaction, `mostra` shows the record saved. A failure
// before the commit puts the rows back as typed and says the save failed
// (`falhou`) with its cause, in one box (a commit whose outcome is not known
// says only that, with how to look); one after it is told as a save stored (frame::SalvaComoFeito,
// `naoMostrado`) and `mostra` runs again, so that the window browses the
// record saved.
void SalvaDigitado(DigitacaoPendente& digitado, const std::function<void()>& grava,
                   const std::function<void()>& mostra, const QString& falhou,
                   const QString& naoMostrado, const QSqlDatabase& base);

} // namespace alunos
