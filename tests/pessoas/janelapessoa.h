/*
 * Builds a tabbed window over one person row and shares that row's dataset with the frames that
 * edit it. The constructor wires datasets, frames and tab rules once, and AbrePessoa then loads a
 * person by code into the query and the two frames that load separately. Saving passes through two
 * hooks: one can refuse the save before it starts, the other writes the special needs after the
 * row is applied. The active dataset decides whether the nationality check runs and whether the
 * button bar is emptied.
 */
#pragma once

// A small person window as the person windows will be: the person record
// written by the one writer, the nationality frame on its dataset and the
// special-needs frame saved with it.

#include "frame/formancestral.h"
#include "frame/formprincipal.h"
#include "pessoas/framecontatosalternativos.h"
#include "pessoas/framenacionalidade.h"
#include "pessoas/framenecessidades.h"
#include "pessoas/registropessoa.h"
#include "platform/db/querydataset.h"
#include "platform/db/save.h"
#include "platform/ui/datasource.h"
#include "platform/ui/messages.h"
#include "tests/support/janelafixture.h"

#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace pessoatest {

class JanelaPessoaTeste : public frame::TFormAncestral
{
    Q_OBJECT

public:
    explicit JanelaPessoaTeste(const frame::Contexto& contexto)
        : TFormAncestral(contexto), QueryPessoa(contexto.db)
    {
        setObjectName(QStringLiteral("JanelaPessoaTeste"));
        // The LEFT JOIN keeps a person whose CodPaisOrigem is null or unmatched; NomePaisOrigem is
        // then null, where an inner join would lose the row.
        QueryPessoa.setSql(
            QStringLiteral("SELECT P.*, PO.NomePais AS NomePaisOrigem FROM ADMINI.v_PESSOA P "
                           "LEFT JOIN ADMINI.PAIS PO ON PO.CodPais = P.CodPaisOrigem WHERE "
                           "P.CodPessoa = :Codigo"));
        QueryPessoa.setCachedUpdates(true);
        // As the student windows, it writes the frame's two extra columns.
        pessoas::PreparaGravacaoPessoa(QueryPessoa, {QStringLiteral("UFOrgaoEmissorRG"),
                                                     QStringLiteral("CodMunicipioNaturalidade")});
        // The query is opened here under -1 so that it is already open when the data source and
        // frames are attached; AbrePessoa later reopens it under the requested code.
        QueryPessoa.setParam(QStringLiteral("Codigo"), -1);
        QueryPessoa.open();
        dsPessoa = new ui::DataSource(&QueryPessoa, this);
        dsPessoa->setObjectName(QStringLiteral("dsQueryPessoa"));

        auto* abas = new QTabWidget(this);
        abas->setObjectName(QStringLiteral("PageControlPessoa"));
        // The frames are created without a parent; addTab hands them to the tab widget, which then
        // owns and deletes them.
        FrameNacionalidade = new pessoas::TFrameNacionalidade;
        FrameNacionalidade->setObjectName(QStringLiteral("FrameNacionalidade"));
        FrameNacionalidade->SetDataSetPessoa(&QueryPessoa);
        abas->addTab(FrameNacionalidade, QStringLiteral("Identificação"));
        FrameNecessidades = new pessoas::TFrameNecessidadesEspeciais;
        FrameNecessidades->setObjectName(QStringLiteral("FrameNecessidadesEspeciais"));
        FrameNecessidades->SetDataBaseName(QueryPessoa.database());
        abas->addTab(FrameNecessidades, QStringLiteral("Necessidades Especiais"));
        // The needs tab is saved on its own, in one transaction.
        auto* salva = new QPushButton(QStringLiteral("Salvar Necessidades"), this);
        salva->setObjectName(QStringLiteral("BotaoSalvaNecessidades"));
        // The code is read at each click, not when the button is wired, so it follows whichever
        // person AbrePessoa loaded last.
        connect(salva, &QPushButton::clicked, this, ui::reporting([this] {
                    const qlonglong codigo =
                        QueryPessoa.field(QStringLiteral("CodPessoa")).asInteger();
                    db::save(QueryPessoa.database(), [&] { FrameNecessidades->Salva(codigo); });
                }));
        FrameContatos = new pessoas::TFrameContatosAlternativos;
        FrameContatos->setObjectName(QStringLiteral("FrameContatosAlternativos"));
        FrameContatos->SetDataBase(QueryPessoa.database());
        abas->addTab(FrameContatos, QStringLiteral("Endereço"));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(abas);
        layout->addWidget(salva);
        SetDataSetAtivo(&QueryPessoa);
        const QString recusa = QStringLiteral("Não é possível trocar de aba em modo de edição!");
        // The contacts page names no dataset because its three queries belong to the inner tabs,
        // which are declared separately below.
        DeclaraAbas(abas,
                    {{.pagina = FrameNacionalidade, .dataSet = &QueryPessoa},
                     {.pagina = FrameNecessidades, .dataSet = &QueryPessoa},
                     {.pagina = FrameContatos}},
                    recusa);
        DeclaraAbas(FrameContatos->findChild<QTabWidget*>(QStringLiteral("PageControlContatos")),
                    FrameContatos->Partes(QStringLiteral("pg0054")), recusa);
        // Called from a constructor, this runs the FormCreate of this class even if a subclass
        // overrides it.
        FormCreate();
    }

    void FormCreate() override
    {
        TFormAncestral::FormCreate();
        // The same identifier is passed to FrameContatos->Partes in the constructor, so change
        // both together.
        SetIDENTIFICACAO(QStringLiteral("pg0054"));
    }

    void AbrePessoa(qlonglong codigo)
    {
        QueryPessoa.close();
        QueryPessoa.setParam(QStringLiteral("Codigo"), codigo);
        QueryPessoa.open();
        FrameNecessidades->Carrega(codigo);
        FrameContatos->Abre(codigo);
        // The state changes last, so that PodeAlterar is asked once the contacts frame has been
        // opened for the new person.
        AlteraEstadoForm(frame::EstadoForm::Navegando);
    }

    db::QueryDataSet QueryPessoa;
    ui::DataSource* dsPessoa = nullptr;
    pessoas::TFrameNacionalidade* FrameNacionalidade = nullptr;
    pessoas::TFrameNecessidadesEspeciais* FrameNecessidades = nullptr;
    pessoas::TFrameContatosAlternativos* FrameContatos = nullptr;

    void AlteraEstadoForm(frame::EstadoForm estado) override
    {
        TFormAncestral::AlteraEstadoForm(estado);
        // The state can change before the constructor has created the contacts frame; the pointer
        // is still null then.
        if (!FrameContatos)
            return;
        FrameContatos->AlteraEstado(estado);
        // The contacts of active staff, or of no person yet, are not edited here.
        const bool nosContatos = DataSetAtivo() == &FrameContatos->QueryEnderecoAlternativo ||
                                 DataSetAtivo() == &FrameContatos->QueryTelefoneAlternativo ||
                                 DataSetAtivo() == &FrameContatos->QueryEmailAlternativo;
        // This follows the base call so that the empty set replaces the buttons it left. For
        // example, browsing with QueryTelefoneAlternativo active and PodeAlterar false empties the
        // bar, while with QueryPessoa active the buttons stay as they were. The bar itself may be
        // null.
        if (estado == frame::EstadoForm::Navegando && nosContatos && !FrameContatos->PodeAlterar())
            if (frame::BarraRegistro* barra = contexto().barra)
                barra->Estado_dos_Botoes({});
    }

protected:
    bool PassouConsistenciaAntesSalvamento(QWidget*& controle, QString& mensagem) override
    {
        // When another dataset is active, such as a contacts query, the check is skipped and the
        // save goes on; otherwise the frame decides and receives controle and mensagem to fill in.
        return DataSetAtivo() != &QueryPessoa ||
               FrameNacionalidade->ConsistenciaNacionalidade(controle, mensagem);
    }
    // The needs are written in the person's save, under the person's code
    // (a new person's is known only once the person row is applied).
    void AfterDataSetAtivoApplyUpdates(QObject*, int tipo) override
    {
        // Unlike the button's handler, this opens no transaction of its own, and a tipo other than
        // 0 writes nothing.
        if (tipo == 0)
            FrameNecessidades->Salva(QueryPessoa.field(QStringLiteral("CodPessoa")).asInteger());
    }
};

} // namespace pessoatest
