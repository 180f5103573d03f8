#pragma once

// The searches run before a person is created, so that nobody is registered
// twice: the typed criteria fill a temporary table of the main connection,
// each person once with the first criterion that found it.

#include <QDate>
#include <QDialog>
#include <QList>
#include <QSqlDatabase>
#include <QVariant>
#include <memory>

namespace Ui {
class TFormInclusaoPessoaBase;
}

namespace pessoas {

// What a student window offers the student search: its person tab shown
// (with its tab-change step) and the chosen person loaded.
class IAbrePessoa
{
public:
    virtual ~IAbrePessoa() = default;
    virtual void MostraAbaPessoa() = 0;
    virtual void AbrePessoa(qlonglong codPessoa) = 0;
};

class TFormInclusaoPessoaBase : public QDialog
{
    Q_OBJECT

public:
    enum class Familia { Aluno, Colaborador, Externa };

    ~TFormInclusaoPessoaBase() override;

    // The criteria as typed (the names as normalised by the last search).
    QString Nome() const;
    QString CPF() const;
    QString RegistroGeral() const;
    QDate DataNascimento() const;
    QString NomeMae() const;

    // The rows of the last search; 0 without one.
    int Resultados() const;

    // Student and external searches: 2 closed, 1 an existing person
    // confirmed, 0 a new person asked for.
    int ResultadoConsulta = 2;

    // "&Consultar".
    void Consulta();

protected:
    TFormInclusaoPessoaBase(Familia familia, const QSqlDatabase& base, QWidget* parent);

    Familia familia() const { return m_familia; }
    // The key of the result's current row; 0 without one.
    qlonglong codigoAtual() const;
    virtual void Confirma() = 0;
    // A new person (after confirmaInclusao): result 0. Closing: result 2.
    virtual void IncluiNovo();
    virtual void Fecha();
    // A search without a CPF is refused.
    virtual bool exigeCPF() const { return false; }
    // Asks before a new person where the dialog does; true goes on.
    bool confirmaInclusao();
    // Asks about the existing person; true when a row was clicked for it.
    bool confirmaExistente();
    bool PessoaSelecionada = false;
    std::unique_ptr<Ui::TFormInclusaoPessoaBase> ui;

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    bool passouVerificacoes();
    void aviso(const QString& texto);
    void preencheTabela();
    void mostraResultado();
    void mostraAtual();
    void mostraComplementares();
    void criterioMudou();

    // A listed row (the external family leaves mae empty and fills instituicao).
    struct Linha
    {
        int criterio = 0;
        qlonglong codigo = 0;
        QString nome, rg, consulta, mae, instituicao;
        QVariant cpf;
        QDate nascimento;
    };

    Familia m_familia;
    QSqlDatabase m_base;
    QList<Linha> m_linhas;  // the last search's rows, in the grid's order
    QVariant m_cpfCriterio; // the CPF criterion 2 looked for
};

// The student windows' search: a confirmed person is opened in the caller.
class TFormInclusaoPessoa : public TFormInclusaoPessoaBase
{
    Q_OBJECT

public:
    TFormInclusaoPessoa(pessoas::IAbrePessoa* janela, const QSqlDatabase& base,
                        QWidget* parent = nullptr);
    QString CartaoQorva() const;

protected:
    void Confirma() override;

private:
    pessoas::IAbrePessoa* m_janela;
};

// The collaborator windows' search: modal result 1 with CodPessoaEscolhida,
// 6 for a new person.
class TFormInclusaoPessoaPadrao : public TFormInclusaoPessoaBase
{
    Q_OBJECT

public:
    explicit TFormInclusaoPessoaPadrao(const QSqlDatabase& base, QWidget* parent = nullptr);
    bool CPFObrigatorio() const { return m_cpfObrigatorio; }
    void SetCPFObrigatorio(bool obrigatorio) { m_cpfObrigatorio = obrigatorio; }
    qlonglong CodPessoaEscolhida = 0;

    void done(int resultado) override;

protected:
    void Confirma() override;
    void IncluiNovo() override;
    void Fecha() override;

private:
    bool exigeCPF() const override { return m_cpfObrigatorio; }
    bool m_cpfObrigatorio = true;
};

// The external-person registry's search.
class TFormInclusaoPessoaExterna : public TFormInclusaoPessoaBase
{
    Q_OBJECT

public:
    explicit TFormInclusaoPessoaExterna(const QSqlDatabase& base, QWidget* parent = nullptr);
    qlonglong CodPessoaExternaEscolhida = 0;

protected:
    void Confirma() override;
};

} // namespace pessoas
