#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <optional>

namespace alunos {

// One academic registration as its effects read it.
struct RegistroAcademico
{
    qlonglong pessoa = 0;
    qlonglong vinculo = 0; // NrSeqAlunoCursoPG
    qlonglong numero = 0;  // NrSeqRegistroAlunoPG (0 while new)
    int codigo = 0;        // CodRegistroAluno
    QString nome;          // NomeRegistroAluno
    QDate inicio;
    QVariant cursoDestino;
};

// What saving or deleting a registration changes besides its own row: the
// committee, project, advising and credentialing dates, the scholarships,
// the course link of a level change and the schooling of a diploma.
// The questions are asked first, with no transaction open; the answers then
// drive the writes, which run inside the save's transaction, so that a No
// leaves every table as it was and a failure rolls all of it back.
class EfeitosRegistro
{
public:
    explicit EfeitosRegistro(const QSqlDatabase& database);

    // The registration of the same link that this one answers (the last one
    // read wins); null when the kind answers none or none exists.
    QVariant Relacionada(const RegistroAcademico& r) const;

    // Before a save: asks what the save is about to change; false after a No.
    bool PerguntaAntesDeSalvar(const RegistroAcademico& r);
    // Inside the save, before the row is written: the defence and
    // homologation dates the answers allowed.
    void AntesDeGravar();
    // Inside the save, after a new row is written.
    void AposIncluir();
    // Inside the save, after the row is written: a diploma raises the
    // schooling of a person who was never staff.
    void AposGravar();

    // The refusal of a delete (a dependent registration, an extension the
    // student still needs); empty when it may go on.
    QString RecusaExclusao(const RegistroAcademico& r) const;
    // After the delete was confirmed: the questions of what it undoes; false
    // after a No or a refusal (already shown).
    bool PerguntaAntesDeExcluir(const RegistroAcademico& r);
    // Inside the delete, before and after the row goes.
    void AntesDeApagar();
    void AposApagar();

private:
    void encerraCredenciamentosDaDefesa();
    void encerraNaHomologacao();
    // The final committee of the link whose date a deleted defence clears.
    struct Banca
    {
        qlonglong atividade = 0;
        qlonglong numero = 0;
    };

    QSqlDatabase m_db;
    RegistroAcademico m_registro;
    // Saving: the activity whose committees take the defence date, whether
    // the advising ends on it and whether the projects take the homologation.
    std::optional<qlonglong> m_atividadeDefesa;
    bool m_encerraOrientacoes = false;
    bool m_homologaProjetos = false;
    // Deleting.
    bool m_retiraHomologacao = false;
    std::optional<Banca> m_retiraDefesa;
    bool m_reabreOrientacoes = false;
    bool m_excluiVinculo = false;
};

} // namespace alunos
