#pragma once

#include "alunos/historicoaluno.h"
#include "frame/contexto.h"
#include "platform/db/memorydataset.h"

#include <QDialog>
#include <memory>

namespace diplomalegal {
class TCompDipLegal;
}
namespace Ui {
class TFormEquivalencia;
}

namespace alunos {

// "Validação": how an item from another link, from outside or from a
// special-student enrolment counts for the chosen link: the kind, the legal
// instrument and, for an equivalence, the course's activities it stands for.
// It works on copies of the item and of its pending equivalences; the caller
// takes them back only when the dialog was confirmed. Nothing but the legal
// instrument itself is written here.
class TFormEquivalencia : public QDialog
{
    Q_OBJECT

public:
    struct Vinculo
    {
        qlonglong CodPessoa = 0;
        qlonglong NrSeqAlunoCursoPG = 0;
        qlonglong CodOrgao = 0; // the unit of the link's course
    };

    // `novo`: the item is being moved into the history (else a stored or
    // moved item of the right list is looked at again).
    TFormEquivalencia(const frame::Contexto& contexto, const Vinculo& vinculo,
                      const historico::Item& item, const historico::Equivalencias& pendentes,
                      bool novo, QWidget* parent = nullptr);
    ~TFormEquivalencia() override;

    // Modal, through the program's dialog runner; true when confirmed.
    bool Executa();

    const historico::Item& Item() const { return m_item; }
    // The item's pending equivalences after "Ok": exactly the listed rows.
    const historico::Equivalencias& Lista() const { return m_lista; }

private:
    std::unique_ptr<Ui::TFormEquivalencia> ui;

public:
    db::MemoryDataSet Query1;

protected:
    void done(int resultado) override;

private:
    void AcertaRadio();
    void RadioGroup1Click(int opcao);
    void EditNivelButtonClick();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void ComboEdit2ButtonClick();
    void ComboEdit3ButtonClick();
    void BitBtn1Click();
    void MarcaAlterado();
    void MostraLista(int linha);
    int LinhaAtual() const;
    void MostraLinha();

    frame::Contexto m_contexto;
    Vinculo m_vinculo;
    historico::Item m_item;
    bool m_novo;
    historico::Equivalencias m_lista;
    // The list as "Incluir" found it: its activities are not offered again.
    historico::Equivalencias m_copia;
    qlonglong m_maiorPendente = 0; // of every item's pending equivalences
    bool m_pendente = false;
    bool m_confirmado = false;
    std::unique_ptr<diplomalegal::TCompDipLegal> m_compDipLegal;
};

} // namespace alunos
