#pragma once

#include "frame/formancestral.h"

#include <QDialog>

class QTabWidget;

namespace ensino {

class TFrameAtividade;

// "Atividades de Ensino": asks the kind of a new activity.
class TFEscolhaAtividade : public QDialog
{
    Q_OBJECT
public:
    explicit TFEscolhaAtividade(QWidget* parent = nullptr);
    QString TipoEscolhido;
};

// The teaching-activity window: one tab per kind, only the kind shown
// visible, the record toolbar routed to its frame.
class TFormAtividadeEnsino : public frame::TFormAncestral
{
    Q_OBJECT

public:
    explicit TFormAtividadeEnsino(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormAtividadeEnsino() override;

    // The next insertion asks for the kind first.
    bool PerguntaTipo = false;
    bool PermNovo() const;

    // "D", "S" or "C" ("1", "2", "3" alike): only that kind's tab is shown.
    void DefineTipoAtividade(const QString& tipo);
    // Loads the activity (0 none) into the frame of the kind.
    void AbreAtividade(qlonglong codigo);
    // The discipline frame reads its activity again.
    void RecarregaDisciplina(bool recarrega);

    void Inclusao() override;
    void Alteracao() override;
    void Salvamento() override;
    void Cancelamento() override;
    void Exclusao() override;
    void Localiza() override;

    TFrameAtividade* FrameAtual() const;
    TFrameAtividade* Frame(char tipo) const;
    QString Tipo() const { return QString(QLatin1Char(m_tipo)); }

protected:
    void FormActivate() override;
    void FormClose() override;

private:
    void mudouDeAba();
    void inclui();
    // The window's state follows the shown tab's, also when a step throws.
    void sincroniza();
    template <class Passo> void eSincroniza(Passo passo);

    QTabWidget* PageControlAtividade = nullptr;
    TFrameAtividade* m_frames[3] = {};
    char m_tipo = 'D';
};

} // namespace ensino
