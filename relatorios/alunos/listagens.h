#pragma once

// The lists of stricto-sensu students: active and non-active students of a
// course or of a program, active and non-active special students of a
// program, optionally within an ingress (start) range, a leave (end) range or
// both. One family: the standard heading with the title, a heading per course
// or unit on a page of its own with its count, the column titles and one
// student a line in alternating white and light grey.

#include "frame/relatoriopadrao.h"
#include "platform/db/querydataset.h"

#include <QDate>
#include <QString>
#include <functional>
#include <initializer_list>

namespace relalunos {

class TRelListaAlunos : public frame::TRelatorioPadraoQorva
{
    Q_OBJECT

public:
    // The CPF column, title included, prints only when set.
    bool ImprimeCPF = false;
    // Lines printed so far: even ones white, odd ones light grey.
    int ContadorLinhas = 0;

protected:
    enum class Tipo { Texto, Data, Cpf, CpfZeros };
    struct Coluna
    {
        const char* nome;
        const char* titulo;
        const char* campo;
        double x;
        double largura;
        Tipo tipo = Tipo::Texto;
    };
    // The heading of a course or unit; a null line is left out.
    struct Cabecalho
    {
        std::function<QString()> orgao, programa, curso, nivel;
        std::function<QString()> quantidade;
    };

    TRelListaAlunos(QSqlDatabase database, const char* titulo, QObject* parent);

    // The lines' own rows carry the headings: a heading whenever chave changes.
    void MontaAgrupado(db::QueryDataSet& linhas, const QString& chave, Cabecalho cabecalho,
                       std::initializer_list<Coluna> colunas);
    // A heading per row of mestre, its lines read again for each: the
    // detail's parametro takes the master's chave.
    void MontaMestreDetalhe(db::QueryDataSet& mestre, db::QueryDataSet& linhas,
                            const QString& chave, const QString& parametro, Cabecalho cabecalho,
                            std::initializer_list<Coluna> colunas);
    // A course's heading: the master's names, the count of its lines.
    static Cabecalho CabecalhoCurso(db::DataSet& mestre, db::DataSet& alunos);
    // The dated non-active special lists: one query, grouped by unit.
    void MontaNaoAtivosEspeciais(db::QueryDataSet& linhas);
    // The row's colour is set after the line, for the next one.
    void CorDepoisDaLinha() { m_corDepois = true; }

    static std::function<QString()> Campo(db::DataSet& ds, const char* campo);
    static std::function<QString()> Linhas(db::DataSet& ds);
    QDate Hoje() const;

private:
    void montaCabecalho(db::DataSet& fonte, const QString& chave, const Cabecalho& cabecalho,
                        std::initializer_list<Coluna> colunas, bool titulosNoGrupo);
    std::shared_ptr<report::Band> linha(db::DataSet& fonte, std::initializer_list<Coluna> colunas,
                                        const QString& nome, report::BandKind tipo);
    std::shared_ptr<report::Band> titulos(std::initializer_list<Coluna> colunas);
    void pinta(report::Band& band);

    bool m_corDepois = false;
    bool m_temCpf = false;
    std::function<void()> m_abreDetalhe;
    QVariant m_chaveAberta;
};

// Active students of one course: the selection window writes the statement
// of QueryTudoAA (one of ListaAtivosCurso, ListaAtivosIngresso) and binds it.
class TRelatorioAtivos : public TRelListaAlunos
{
    Q_OBJECT

public:
    explicit TRelatorioAtivos(QSqlDatabase database, QObject* parent = nullptr);
    db::QueryDataSet QueryTudoAA;
    // The heading: :pcodorgao, :pnivelcurso (the window may add the course).
    db::QueryDataSet QueryPrograma;
};

// Non-active students of one course: the window writes QueryTudoNA (one of
// the ListaNaoAtivos) and may replace the heading QueryProgNA.
class TRelatorioNaoAtivos : public TRelListaAlunos
{
    Q_OBJECT

public:
    explicit TRelatorioNaoAtivos(QSqlDatabase database, QObject* parent = nullptr);
    db::QueryDataSet QueryTudoNA;
    // The upper unit: :pcodorgao.
    db::QueryDataSet QueryOrgaoNA;
    // The heading: :pcodorgao, :nivel.
    db::QueryDataSet QueryProgNA;
};

// The statements the selection window gives the course lists.
namespace listas {
// Active students of :pcodcur (today :hoje).
QString AtivosCurso();
// The same with the ingress between :ding and :dsaida.
QString AtivosIngresso();
// Non-active students of :pcodcur: 1 leave (:ding, :dsaida) and ingress
// (:dini, :dfim); 2 ingress (:ding, :dsaida); 3 leave (:ding, :dsaida); 4 all;
// 5 ingress (:ding, :dsaida), distinct.
QString NaoAtivos(int lista);
// The report's own heading query with the course :pcodcur.
QString ComCurso(const QString& cabecalho);
// The heading of the dated lists (:pcodorgao): the unit's program, the
// chosen course (:pcodcur) and its level; pelosCursos: only a course of the
// unit itself.
QString CabecalhoPrograma(bool pelosCursos);
} // namespace listas

// Active students of a program, a page per course.
class TQRRelProgAtivos : public TRelListaAlunos
{
    Q_OBJECT

public:
    explicit TQRRelProgAtivos(QSqlDatabase database, QObject* parent = nullptr);
    void InicializaRelatorio(int codOrgao);
    db::QueryDataSet QueryProgAA;
};

// The non-active lists of a program: a page per course with its students.
class TRelProgramaNA : public TRelListaAlunos
{
    Q_OBJECT

public:
    explicit TRelProgramaNA(QSqlDatabase database, QObject* parent = nullptr);
    void InicializaRelatorio(int codOrgao);
    db::QueryDataSet QueryProgNA, QueryAlunosNA;
};

class TRelProgramaDataNA : public TRelListaAlunos
{
    Q_OBJECT

public:
    explicit TRelProgramaDataNA(QSqlDatabase database, QObject* parent = nullptr);
    void InicializaRelatorioPeriodo(int codOrgao, const QDate& inicio, const QDate& fim);
    db::QueryDataSet QueryProgDataNA, QueryAlunosDataNA;
};

class TRelProgramaDataAfNA : public TRelListaAlunos
{
    Q_OBJECT

public:
    explicit TRelProgramaDataAfNA(QSqlDatabase database, QObject* parent = nullptr);
    void InicializaRelatorioPeriodo(int codOrgao, const QDate& inicio, const QDate& fim);
    db::QueryDataSet QueryProgDataAfNA, QueryAlunosDataAfNA;
};

class TRelProgramaIngAfNA : public TRelListaAlunos
{
    Q_OBJECT

public:
    explicit TRelProgramaIngAfNA(QSqlDatabase database, QObject* parent = nullptr);
    void InicializaRelatorioPeriodos(int codOrgao, const QDate& afastamentoInicio,
                                     const QDate& afastamentoFim, const QDate& ingressoInicio,
                                     const QDate& ingressoFim);
    db::QueryDataSet QueryProgDataIngAfNA, QueryAlunosDataIngAfNA;
};

// Active students of a program by ingress range.
class TRelAtivosProgData : public TRelListaAlunos
{
    Q_OBJECT

public:
    explicit TRelAtivosProgData(QSqlDatabase database, QObject* parent = nullptr);
    void InicializaRelatorioPeriodo(int codOrgao, const QDate& inicio, const QDate& fim);
    db::QueryDataSet QueryProgDtAA, QueryAlunosDtAA;
};

// Active special students of a program's unit.
class TRelatorioProgramaAtivosEspec : public TRelListaAlunos
{
    Q_OBJECT

public:
    explicit TRelatorioProgramaAtivosEspec(QSqlDatabase database, QObject* parent = nullptr);
    void InicializaRelatorio(int codOrgao);
    db::QueryDataSet QueryProgAEA, QueryAlunosAEA;
};

// Active special enrolments of a unit that started within a range.
class TRelProgDtAE : public TRelListaAlunos
{
    Q_OBJECT

public:
    explicit TRelProgDtAE(QSqlDatabase database, QObject* parent = nullptr);
    void InicializaRelatorioPeriodo(int codOrgao, const QDate& inicio, const QDate& fim);
    db::QueryDataSet QueryAlunosDtAEA;
};

// Non-active special students of a program's unit.
class TRelatorioProgNAE : public TRelListaAlunos
{
    Q_OBJECT

public:
    explicit TRelatorioProgNAE(QSqlDatabase database, QObject* parent = nullptr);
    void InicializaRelatorio(int codOrgao);
    db::QueryDataSet QueryProgNAE, QueryAlunosNAE;
    // The heading's count: every ended enrolment of the unit, of any bond.
    db::QueryDataSet Query1;
};

// Non-active special students by start range, by start and end ranges, by
// end range.
class TRelatorioProgNAEDt : public TRelListaAlunos
{
    Q_OBJECT

public:
    explicit TRelatorioProgNAEDt(QSqlDatabase database, QObject* parent = nullptr);
    void InicializaRelatorioPeriodo(int codOrgao, const QDate& inicio, const QDate& fim);
    db::QueryDataSet QueryAlunosNAEdt1;
};

class TRelatorioProgNAEDt2 : public TRelListaAlunos
{
    Q_OBJECT

public:
    explicit TRelatorioProgNAEDt2(QSqlDatabase database, QObject* parent = nullptr);
    void InicializaRelatorioPeriodos(int codOrgao, const QDate& ingressoInicio,
                                     const QDate& ingressoFim, const QDate& afastamentoInicio,
                                     const QDate& afastamentoFim);
    db::QueryDataSet QueryAlunosNAEdt2;
};

class TRelatorioProgNAEDtAf : public TRelListaAlunos
{
    Q_OBJECT

public:
    explicit TRelatorioProgNAEDtAf(QSqlDatabase database, QObject* parent = nullptr);
    void InicializaRelatorioPeriodo(int codOrgao, const QDate& inicio, const QDate& fim);
    db::QueryDataSet QueryAlunosNAEAf;
};

} // namespace relalunos
