#pragma once

// "Histórico Escolar": a graduate student's whole record (every class with a
// plan, extra activity, internship, exam, work, publication and recital of
// all the person's course links) with the identification, registrations,
// advisors, languages and degree of one link, its defended thesis, committee
// and minutes.

#include "frame/relatoriopadrao.h"
#include "platform/db/querydataset.h"

#include <QHash>
#include <QSqlDatabase>
#include <QVariant>
#include <map>
#include <memory>
#include <optional>

namespace relgeral {

// A class of the link in the student's curriculum: its group (null: none),
// the group's number of activities and the activity's own character.
struct ClasseCurriculo
{
    qlonglong CodAtividadeEnsino = 0;
    QString CodTurma;
    qlonglong NrSeqTurma = 0;
    QVariant CodGrupoAlternativo;
    qlonglong NrAtividades = 0;
    QVariant CodCarater;
};

// The character code of each class, keyed "activity|class|sequence": classes
// outside any group keep their own; in each group, in order, the first
// NrAtividades get 1 and the rest 3.
QHash<QString, QVariant> CaracteresFinais(QList<ClasseCurriculo> classes);

// What a final transcript prints beside the person's rows; by default all of it.
struct OpcoesHistoricoFinal
{
    bool ImprimeBanca = true;     // the final committee
    bool ImprimeCurriculo = true; // the curriculum-character column
    bool ImprimeSituacao = true;  // the link's registrations
    bool MostraReprovados = true; // the class enrolments of relation 3 too
};

class TRelHistoricoEscolarFinal : public frame::TRelatorioPadraoQorva
{
    Q_OBJECT

public:
    explicit TRelHistoricoEscolarFinal(QSqlDatabase database, QObject* parent = nullptr);
    ~TRelHistoricoEscolarFinal() override;

    // A library that does not answer throws net::TcpError.
    void PreparaHistorico(qlonglong CodPessoa, qlonglong CodCurso, qlonglong NrSeqAlunoCursoPG,
                          const OpcoesHistoricoFinal& opcoes = {});
    void SetaCurriculo(bool ImprimeCurriculo);

    db::QueryDataSet Query;           // the header, one row
    db::QueryDataSet QueryAtividades; // every row of the person
    db::QueryDataSet QuerySituacao;

    bool Debito = false;
    int CreditosAprovados = 0, CreditosValidacao = 0;

    // The thesis (a project at stage 6 or 7) and the link's final committees.
    struct Tese
    {
        QString Titulo;
        QString Situacao; // "Aprovada em ..." and the praise; empty: none
    };
    std::optional<Tese> TeseDoAluno;
    QStringList Examinadores, Conceitos, Instituicoes, Atas;
    QStringList Orientadores, CoOrientadores;
    QString Idiomas, Observacao;

private:
    void montaBandas();
    report::Band& montaTopo(); // the page top, each page
    void montaIdentificacao();
    std::shared_ptr<report::Band> montaAtividades(report::Band& topo);
    std::shared_ptr<report::Band> montaTotais();
    std::shared_ptr<report::Band> montaTese();
    std::shared_ptr<report::Band> montaBanca(); // the committee and its minutes
    void montaAssinaturas();
    void leCaracteres(qlonglong curso);
    void leProfessores();
    void leTese();
    void leBanca(bool imprimeBanca);
    void leIdiomasEOrientadores();
    QString cabecalho(const char* campo);
    QString carater(db::DataSet& linha) const;

    QSqlDatabase m_db;
    qlonglong m_pessoa = 0, m_vinculo = 0;
    qlonglong m_nivel = 0;               // 1: doctorate
    QVariant m_conclusao, m_homologacao; // the defence and homologation registrations
    bool m_curriculo = false;
    bool m_comInstituicao = false; // an examiner from outside: the column prints
    QHash<QString, QString> m_caracteres;
    std::map<QString, QStringList> m_professores;
    int m_cor = 0;
    bool m_rodape = false;
    bool m_emAtividades = false;
    double m_regua = -1; // where this page's last activity row ended; -1: none
};

// The final transcript of the student's latest link to the course, with the
// logo of the course's unit, prepared with every row, the committee, the
// curriculum characters and the registrations. A library that does not
// answer throws net::TcpError.
std::unique_ptr<TRelHistoricoEscolarFinal> CriaHistoricoEscolar(QSqlDatabase database,
                                                                qlonglong pessoa, qlonglong curso);

} // namespace relgeral
