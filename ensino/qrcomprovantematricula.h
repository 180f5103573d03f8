#pragma once

// The enrolment receipts: what a student is enrolled in during one academic
// period. Callers set the fields, then call DefineAluno, DefinePrograma and
// DefinePeriodoLetivo in that order, then Preview or Print.

#include "frame/configuracao.h"
#include "frame/relatoriopadrao.h"
#include "platform/db/querydataset.h"
#include "platform/db/rowset.h"

namespace ensino {

// The university's city of the receipts' date line, handed over at start-up.
void DefineInstituicao(const frame::Instituicao& instituicao);

// What both receipts share: the header, the classes with their observation,
// teachers and timetable, the credit total and the dated footer.
class TQRComprovanteBase : public frame::TRelatorioPadraoQorva
{
    Q_OBJECT

public:
    // Classes of other programs' students are marked so on the receipt.
    bool AlunoOutroPrograma = false;

    int TotalCreditos() const { return m_totalCreditos; }

protected:
    TQRComprovanteBase(QSqlDatabase database, QObject* parent);
    ~TQRComprovanteBase() override;

    // The header's title for the period.
    void DefineTituloPeriodo();
    void AbreClasses();
    // The title band (organ, programme, then the given lines) with the
    // student's band as its child: label, name and a dated line.
    std::shared_ptr<report::Band> BandasAluno(const QStringList& linhasCurso,
                                              const QString& rotuloData, const QString& textoData,
                                              const QString& valorData);
    std::shared_ptr<report::Band> BandaTotal(const QString& nome, report::BandKind tipo,
                                             double altura);

    QSqlDatabase m_db;
    QString m_codPessoa;
    QString m_periodo;
    db::QueryDataSet QueryTurmas;
    db::QueryDataSet QueryObservacao;
    db::QueryDataSet QueryDocentes;
    db::QueryDataSet QueryHorarios;
    int m_totalCreditos = 0;

private:
    void creditos();
};

// The receipt of a course student (regular or of another program).
class TQRComprovanteMatricula : public TQRComprovanteBase
{
    Q_OBJECT

public:
    explicit TQRComprovanteMatricula(QSqlDatabase database, QObject* parent = nullptr);

    qlonglong NrSeqAlunoCursoPG = 0;
    // Not 0: only classes of this organ's activities are listed.
    qlonglong CodOrgaoAtividades = 0;

    // Asks the library (its time bound applies; a failed exchange throws
    // net::TcpError) and reads the student of the course link.
    void DefineAluno(const QString& codPessoa);
    void DefinePrograma(const QString& codCurso);
    // False, after saying so, when the student has no class, internship or
    // thesis in the period: then there is nothing to show.
    bool DefinePeriodoLetivo(const QString& periodo);

    bool EmDebito() const { return m_debito; }

private:
    void montaFinal();
    QString m_codCurso;
    qlonglong m_orgaoCurso = 0;
    int m_nivelCurso = 0;
    bool m_debito = false;
    db::RowSet m_estagio, m_tese, m_orientadores;
};

// The receipt of a special or post-doctoral student.
class TQRComprovanteMatriculaEspecial : public TQRComprovanteBase
{
    Q_OBJECT

public:
    explicit TQRComprovanteMatriculaEspecial(QSqlDatabase database, QObject* parent = nullptr);

    qlonglong NrSeqAlunoDisciplinaPG = 0;

    void DefineAluno(const QString& codPessoa);
    // Takes the program's organ code.
    void DefinePrograma(const QString& codOrgao);
    void DefinePeriodoLetivo(const QString& periodo);
};

} // namespace ensino
