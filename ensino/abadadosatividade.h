#pragma once

#include "frame/abaregistro.h"

#include <QSqlDatabase>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace localiza {
class TLocalizaBDDialog;
}

namespace ensino {

class TFrameAtividade;
struct VersaoAtividade;

// The data tab of an activity frame: the shown version, a new activity, a
// new version, deactivation, reactivation and the delete of the activity.
class TAbaDadosAtividade : public frame::TAbaRegistro
{
    Q_OBJECT

public:
    explicit TAbaDadosAtividade(TFrameAtividade& frame);
    ~TAbaDadosAtividade() override;

    bool Novo() override;
    bool Altera() override;
    bool Salva() override;
    bool Exclui() override;
    void Cancela() override;
    void AtualizaBotoes() const override;
    // The activity just stored is the one shown (not the one shown before a
    // new one), a new one going on to its first syllabus as after a save.
    void VoltaAposSalvar() override;

    // Shows the frame's activity in the fields.
    void Mostra();
    // Deletes the shown activity without asking (its refusals still hold).
    void ExcluiSemPergunta();
    // Workload of the credits typed, empty without credits.
    void AtualizaCarga();

private:
    // The activity as stored.
    void Rele() override;
    void montaTela();
    void habilita();
    void consiste();
    bool codigoRepetido(const QString& codigo) const;
    bool nomeRepetido(const QString& nome) const;
    VersaoAtividade versaoDosCampos() const;
    void escolheInicio();
    void escolheResponsavel();
    void escolheOrgao();
    void desativa();
    void reativa();
    void historico();
    void acertaNome();
    void acertaCodigo();
    void mostraGravada();

    TFrameAtividade& m_frame;
    QSqlDatabase m_db;
    // The edit under way.
    int m_inicio = 0;
    int m_inicioAnterior = 0;    // the superseded version's start; 0 none
    qlonglong m_codigoAntes = 0; // the activity shown before a new one
    // The activity the last save stored, whether it made it, and its start.
    struct
    {
        qlonglong codigo = 0;
        bool nova = false;
        int inicio = 0;
    } m_gravada;
    QString m_siglaInicio;
    qlonglong m_orgao = 0;
    qlonglong m_responsavel = 0;
    bool m_codigoAlterado = false;
    bool m_nomeAlterado = false;

    QLineEdit* edAtivNome = nullptr;
    QLineEdit* edCodigoSemantico = nullptr;
    QLineEdit* edCreditos = nullptr;
    QLineEdit* edCargaHoraria = nullptr;
    QLineEdit* edCodigo = nullptr;
    QLineEdit* edCodCAPES = nullptr;
    QLineEdit* edAtivNomePessoa = nullptr;
    QLineEdit* edOrgao = nullptr;
    QLineEdit* EditPeriodoInicio = nullptr;
    QLineEdit* EditPeriodoFim = nullptr;
    QToolButton* BtResponsavel = nullptr;
    QToolButton* BtOrgao = nullptr;
    QToolButton* BtPeriodoInicio = nullptr;
    QButtonGroup* Modalidade = nullptr;
    QWidget* GroupModalidade = nullptr;
    QWidget* GroupNivel = nullptr;
    QList<QCheckBox*> m_niveis;
    QPlainTextEdit* MemoSumula = nullptr;
    QPlainTextEdit* MemoObjetivo = nullptr;
    QPushButton* BtDesativar = nullptr;
    QPushButton* BtReativar = nullptr;
    QPushButton* BtHistorico = nullptr;
    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaPeriodo;
    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaFim;
    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaResponsavel;
    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaOrgao;
};

} // namespace ensino
