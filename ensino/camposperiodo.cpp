#include "ensino/camposperiodo.h"

#include "components/localiza/pesquisa.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace ensino {

QWidget* CampoComBotao(QWidget* dono, QLineEdit*& edit, QToolButton*& botao, const char* nome,
                       const char* nomeBotao)
{
    auto* linha = new QWidget(dono);
    auto* h = new QHBoxLayout(linha);
    h->setContentsMargins(0, 0, 0, 0);
    if (!edit)
        edit = new QLineEdit(linha);
    edit->setParent(linha);
    edit->setObjectName(QString::fromLatin1(nome));
    edit->setReadOnly(true);
    botao = new QToolButton(linha);
    botao->setObjectName(QString::fromLatin1(nomeBotao));
    botao->setText(QStringLiteral("..."));
    h->addWidget(edit);
    h->addWidget(botao);
    return linha;
}

std::unique_ptr<localiza::TLocalizaBDDialog> PesquisaPeriodo(const QSqlDatabase& database,
                                                             QObject* dono, const char* nome,
                                                             const QString& condicao)
{
    using localiza::Campo;
    return localiza::CriaPesquisa(
        database, dono, nome, "Selecione o Período",
        {QStringLiteral("SELECT PL.CodPeriodoLetivo, PL.AnoPeriodo, PL.OrdemPeriodo, "
                        "PL.SiglaPeriodo, TP.DenominacaoTipoPeriodo FROM PERIODOLETIVO PL"),
         QStringLiteral("LEFT JOIN TIPOPERIODO TP ON TP.CodTipoPeriodo = PL.CodTipoPeriodo"),
         condicao, QStringLiteral("ORDER BY PL.CodPeriodoLetivo DESC")},
        {Campo("AnoPeriodo", "Ano")
             .tipo("INTEGER")
             .largura(60)
             .sql("PL.AnoPeriodo")
             .visivel()
             .consulta(),
         Campo("OrdemPeriodo", "Ordem")
             .tipo("INTEGER")
             .largura(50)
             .sql("PL.OrdemPeriodo")
             .visivel(),
         Campo("DenominacaoTipoPeriodo", "Tipo")
             .tipo("VARCHAR(81)")
             .largura(150)
             .sql("TP.DenominacaoTipoPeriodo")
             .visivel(),
         Campo("SiglaPeriodo").tipo("VARCHAR(1)").largura(5).sql("PL.SiglaPeriodo"),
         Campo("CodPeriodoLetivo").tipo("INTEGER").largura(10).sql("PL.CodPeriodoLetivo")});
}

} // namespace ensino
