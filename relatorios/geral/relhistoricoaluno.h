#pragma once

// The course transcript of one course link: identification, registrations,
// every teaching activity of the link with its credits, hours and situation,
// the credit totals, the performance index and the observation. Prepared
// without any window, so the editor and the batch transcripts share it.

#include "frame/biblioteca.h"
#include "frame/relatoriopadrao.h"
#include "platform/db/querydataset.h"
#include "platform/db/sql.h"

#include <QSet>
#include <QSqlDatabase>
#include <QVariant>
#include <map>
#include <optional>

namespace relgeral {

// The credit totals a layout pass adds up as its activity rows print.
struct TotaisHistorico
{
    int CreditosAprovados = 0;
    int CreditosMatriculados = 0;
    int CreditosValidacao = 0;
    int CreditosExternos = 0;
    int Aproveitamento = 0; // credits granted at admission

    int total() const
    {
        return Aproveitamento + CreditosAprovados + CreditosMatriculados + CreditosValidacao +
               CreditosExternos;
    }
};

// One language of the link, as its history row and proficiency give it.
struct IdiomaHistorico
{
    QString Idioma;
    QDate DataProva, DataLiberacao, DataEquivalencia;
    bool Liberacao = false, Equivalencia = false;
    bool MesmoIngresso = true; // taken in the link itself
};

// The languages as one line; unit 684 names its releasing body.
QString TextoIdiomas(const QList<IdiomaHistorico>& idiomas, qlonglong codOrgao);

// The defence line: date, final grade and result, without leading blanks.
QString LinhaDefesa(const QDate& defesa, const QString& conceito, bool aprovada, bool louvor);

// One sandwich stay: its start, its return (none: still away), the host and
// the supervisor.
QString LinhaSanduiche(const QDate& inicio, const QDate& volta, const QString& unidade,
                       const QString& orientador);

// The project line: approval, start, committee date and a waived defence.
QString LinhaProjeto(const QString& aprovado, const QDate& inicio, const QDate& defesa,
                     bool dispensada);

// The situation a link's registrations give, newest (by date, then sequence) first.
QString SituacaoAtual(const QVariant& codRegistro, const QString& sitDecorrente);

// What a course transcript prints beside the link's rows; the defaults are
// the batch list's.
struct OpcoesHistorico
{
    bool ImprimeBanca = true;         // the thesis, defence, minutes and final committee
    bool ImprimeCurriculo = false;    // the curriculum-character column
    bool ImprimeSituacao = false;     // the link's registrations
    bool MostraReprovados = true;     // every row; false: the approved ones
    bool MostraAvaliacaoBanca = true; // each examiner's evaluation
    bool MelhoresConceitos = false;   // of an activity taken as a class, the latest attempt
    bool ImprimeProjeto = true;       // the research project
};

class TRelHistoricoAluno : public frame::TRelatorioPadraoQorva
{
    Q_OBJECT

public:
    explicit TRelHistoricoAluno(QSqlDatabase database, QObject* parent = nullptr);
    ~TRelHistoricoAluno() override;

    void PreparaHistorico(qlonglong CodPessoa, qlonglong CodCurso, qlonglong NrSeqAlunoCursoPG,
                          const OpcoesHistorico& opcoes);
    void DefineSQL(bool MelhoresConceitos);
    void SetaCurriculo(bool ImprimeCurriculo);

    db::QueryDataSet Query;           // the header, one row
    db::QueryDataSet QueryAtividades; // the activity rows
    db::QueryDataSet QuerySituacao;
    db::QueryDataSet QueryIdioma;

    // What the header shows beside its dataset.
    QString Situacao;
    QString Idiomas;
    QString Observacao; // one-off (the caller's table) and stored, one per line
    bool Debito = false;
    // The batch whose bound the library check shares; none: a check alone.
    frame::LoteBiblioteca* Lote = nullptr;
    bool MostraIAG = false;
    QVariant IAG; // null: hidden

    // The thesis of the link, when it has one, and its final committee.
    struct Banca
    {
        QStringList Examinadores, Avaliacoes, Instituicoes;
        bool ComInstituicao = false; // some examiner names an institution
    };
    struct Tese : Banca
    {
        QString Titulo;
        QString LinhaDefesa;
        QDate Homologacao;
        QStringList Atas;
    };
    std::optional<Tese> TeseDoAluno;
    // The research project and its committee, printed only when asked for.
    struct Projeto : Banca
    {
        QString Titulo;
        QString Linha;
    };
    std::optional<Projeto> ProjetoDoAluno;
    QStringList Orientadores, CoOrientadores;
    QStringList Sanduiches; // newest first

    // The header's composed texts.
    QString NomeOrgao(); // the program's reference unit; none when multidisciplinary
    QString NomeCurso();

    // The totals of the last layout pass.
    const TotaisHistorico& Totais() const { return m_totais; }

    // The printed texts of a row's derived cells, as its band shows them.
    QString HorasDaLinha() const { return m_horas; }

private:
    struct Equivalencia
    {
        qlonglong alvo = 0;
        QString texto; // "Equivalente a: ..."
    };

    void montaBandas();
    report::Band& montaTopo(); // the page top, each page
    void montaIdentificacao();
    void montaSanduicheECoTutela();
    std::shared_ptr<report::Band> montaAtividades(report::Band& topo);
    std::shared_ptr<report::Band> montaAproveitamento();
    std::shared_ptr<report::Band> montaTotais();
    std::shared_ptr<report::Band> montaTese();
    std::shared_ptr<report::Band> montaBancaTese();
    std::shared_ptr<report::Band> montaExaminadores();
    std::shared_ptr<report::Band> montaObservacao();
    std::shared_ptr<report::Band> montaProjeto();
    void montaAssinaturas();
    void reinicia();
    void linhaImpressa(report::Band& band);
    void carregaEquivalencias();
    void carregaProfessores();
    void leObservacao();
    void leTese();
    void leOrientadores();
    void leSanduiches();
    void leProjeto();
    Banca leBanca(const db::Params& banca) const;
    QString cabecalho(const char* campo);

    QSqlDatabase m_db;
    qlonglong m_pessoa = 0;
    qlonglong m_vinculo = 0;
    bool m_curriculo = false;
    bool m_banca = true;
    bool m_avaliacao = true;   // the examiners' evaluations print
    bool m_projeto = false;    // the project section prints
    qlonglong m_nivel = 0;     // the course's level; 1: doctorate
    QVariant m_aproveitamento; // credits granted at admission; null: none
    TotaisHistorico m_totais;
    QSet<qlonglong> m_alvosMostrados;
    // Per history row: its equivalences in target order.
    std::map<qlonglong, QList<Equivalencia>> m_equivalencias;
    // Per class key (period|activity|class|sequence) and per extra activity row.
    std::map<QString, QStringList> m_professores;
    int m_cor = 0;
    bool m_rodape = false;       // the signatures print on this page
    bool m_emAtividades = false; // activity rows are being listed
    double m_regua = -1;         // where this page's last activity line ended; -1: none
    QString m_horas;
};

} // namespace relgeral
