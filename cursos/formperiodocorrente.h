#pragma once

#include "frame/contexto.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QWidget>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace db {
class QueryDataSet;
}
namespace localiza {
class TLocalizaBDDialog;
}

namespace cursos {

// What the two current-period windows share: a course or program display, a
// period display, each with its chooser, and the button that writes.
class TFormPeriodoControle : public QWidget
{
    Q_OBJECT

public:
    ~TFormPeriodoControle() override;

    // In hand: the course (or program unit), the program and the period; 0 is none.
    qlonglong CodCurso = 0;
    qlonglong CodPrograma = 0;
    qlonglong CodPeriodoLetivo = 0;

    // Takes the course (or program unit) into hand and shows its period.
    virtual void CarregaPeriodoCorrente(qlonglong codigo) = 0;
    // Takes the period into hand and shows it.
    void DefinePeriodo(qlonglong codigo, const QString& texto);

    void EditCursoButtonClick();
    void EditPeriodoButtonClick();
    void BitBtn1Click();

protected:
    TFormPeriodoControle(const frame::Contexto& contexto, const QString& rotuloCurso,
                         const QString& botao, QWidget* parent);
    QSqlDatabase Conexao() const { return m_contexto.db; }

    // Writes the period in hand, in one transaction; false when nothing was written.
    virtual bool gravaPeriodo() = 0;
    // The picker's scope and application code.
    virtual int escopoSelecao() const = 0;
    virtual QString aplicacao() const = 0;
    // A choice of the picker.
    virtual void escolheu(qlonglong codigo, const QString& nome) = 0;
    // The period display after the picker closes.
    virtual void atualizaPeriodo() = 0;

    // "2025/1 1º Semestre" for the row's year, order and period type.
    static QString textoPeriodo(qlonglong ano, qlonglong ordem, const QString& tipo);

    // Reads the row holding the period (none, or one), as stored: what the
    // write requires it to hold still.
    db::QueryDataSet& leLinha(const QString& sql, const QVariantMap& params);
    // The row read again: after a write, what the next one requires.
    void releLinha();
    // Whether the last read found the row.
    bool linhaLida() const;
    // The period in hand written over the row as read, when it differs.
    void gravaComoLida(const QString& tabela, const QStringList& chave, const QString& coluna);

    QLineEdit* EditCurso = nullptr;
    QLineEdit* EditPeriodo = nullptr;

private:
    frame::Contexto m_contexto;
    QToolButton* m_botaoCurso = nullptr;
    QToolButton* m_botaoPeriodo = nullptr;
    QPushButton* m_bitBtn1 = nullptr;
    std::unique_ptr<localiza::TLocalizaBDDialog> m_localizaPeriodo;
    // The row as last read (texts as their bytes, a value the reader could
    // not hold by its stored form).
    std::unique_ptr<db::QueryDataSet> m_lida;
};

// The current period of one course within its program (CONTROLETRELMOSIS).
class TFormPeriodoCorrente : public TFormPeriodoControle
{
    Q_OBJECT

public:
    explicit TFormPeriodoCorrente(const frame::Contexto& contexto, QWidget* parent = nullptr);
    void CarregaPeriodoCorrente(qlonglong codigo) override;

protected:
    bool gravaPeriodo() override;
    int escopoSelecao() const override { return 2; }
    QString aplicacao() const override { return QStringLiteral("pg0142"); }
    void escolheu(qlonglong codigo, const QString& nome) override;
    void atualizaPeriodo() override;
};

// The academic period of a program (PROGRAMAPG.PeriodoLetivoPrograma).
class TFormPeriodoPrograma : public TFormPeriodoControle
{
    Q_OBJECT

public:
    explicit TFormPeriodoPrograma(const frame::Contexto& contexto, QWidget* parent = nullptr);
    void CarregaPeriodoCorrente(qlonglong codigo) override;

protected:
    bool gravaPeriodo() override;
    int escopoSelecao() const override { return 0; }
    QString aplicacao() const override { return QStringLiteral("pg0143"); }
    void escolheu(qlonglong codigo, const QString& nome) override;
    void atualizaPeriodo() override;
};

} // namespace cursos
