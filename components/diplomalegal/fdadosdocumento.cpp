/*
 * Keeps a copy of one stored template's bytes and caption and draws the frame from that copy.
 * Carrega drops the old copy first, reads another when the code is positive, and ends in
 * MostraEstado, which switches the controls by whether bytes are held. The view action works on
 * the same held bytes, so it needs no second read of the database.
 */
#include "components/diplomalegal/fdadosdocumento.h"

#include "components/diplomalegal/documentomodelo.h"
#include "platform/office/templatemerge.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "platform/util/validationerror.h"
#include "ui_fdadosdocumento.h"

#include <QAction>

namespace diplomalegal {

TFDadosDocumento::TFDadosDocumento(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TFDadosDocumento>())
{
    ui->setupUi(this);
    AVerConteudo = new QAction(QStringLiteral("Ver Conteúdo"), this);
    AVerConteudo->setObjectName(QStringLiteral("AVerConteudo"));
    ui->BBEditarConteudo->setDefaultAction(AVerConteudo);
    connect(AVerConteudo, &QAction::triggered, this, [this] { AVerConteudoExecute(); });
    Carrega(-1);
}

TFDadosDocumento::~TFDadosDocumento()
{
    ui::detachChildren(*this);
}

void TFDadosDocumento::Carrega(int codMascara)
{
    m_conteudo.clear();
    m_caption.clear();
    ui->DocumentoOle->clear();
    if (codMascara > 0) {
        ui::reportErrors([&] {
            const MascaraArmazenada m = CarregaMascara(m_database, codMascara);
            if (!m.existe)
                return;
            m_caption = m.caption();
            m_conteudo = m.conteudo;
            QString texto;
            try {
                texto = office::plainText(PacoteArmazenado(m.conteudo));
            } catch (const util::ValidationError& e) {
                // A package whose text cannot be extracted still counts as content: the message
                // takes the place of the text, and m_conteudo keeps the bytes for the view action.
                texto = e.message();
            }
            ui->DocumentoOle->setPlainText(texto);
        });
    }
    MostraEstado();
}

void TFDadosDocumento::MostraEstado()
{
    const bool vazio = Vazio();
    ui->LCaption->setText(m_caption);
    ui->LDocVazio->setVisible(vazio);
    ui->DocumentoOle->setVisible(!vazio);
    AVerConteudo->setEnabled(!vazio);
}

void TFDadosDocumento::AVerConteudoExecute()
{
    if (Vazio())
        return;
    ui::reportErrors([this] { VerEditarConteudo(m_conteudo, QString()); });
}

} // namespace diplomalegal
