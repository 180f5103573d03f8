/*
 * Supports the editing of a person's row: it opens the query, sets up and locks the controls,
 * fills in a new person, offers lookup lists and keeps typed values across a failed save. The
 * lists write into the row only while it is being edited. For a save, a DigitacaoPendente must be
 * built before anything is posted, since it copies only rows still in edit; SalvaDigitado then
 * puts them back if no commit took place.
 */
#include "alunos/pessoaaluno.h"

#include "alunos/comum.h"
#include "components/localiza/pesquisa.h"
#include "frame/dados.h"
#include "frame/salvamento.h"
#include "pessoas/forminclusaopessoa.h"
#include "pessoas/registropessoa.h"
#include "platform/db/querydataset.h"
#include "platform/db/save.h"
#include "platform/ui/dbradiogroup.h"
#include "platform/util/acertatexto.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRegularExpressionValidator>

namespace alunos {

void PreparaQueryPessoa(db::QueryDataSet& pessoa, const QStringList& extras)
{
    // Left joins keep a person whose marital status, schooling or country is empty. PAIS is joined
    // twice, for CodPaisOrigem and for CodPais, so the first name needs the alias NomePaisOrigem
    // to stay apart from NomePais.
    pessoa.setSql(
        QStringLiteral("select P.*, EC.DenominacaoEstadoCivil, ES.DenominacaoEscolaridade, "
                       "PO.NomePais as NomePaisOrigem, PA.NomePais from ADMINI.v_PESSOA P "
                       "left join ADMINI.ESTADOCIVIL EC on EC.EstadoCivil = P.EstadoCivil "
                       "left join ADMINI.ESCOLARIDADE ES on ES.Escolaridade = P.Escolaridade "
                       "left join ADMINI.PAIS PO on PO.CodPais = P.CodPaisOrigem "
                       "left join ADMINI.PAIS PA on PA.CodPais = P.CodPais "
                       "where P.CodPessoa = :Codigo"));
    // Edits are held in memory until they are applied, which is what lets Retoma withdraw a posted
    // row with cancelUpdates after a failed save.
    pessoa.setCachedUpdates(true);
    pessoa.setKeyFields(QStringLiteral("CodPessoa"));
    pessoas::PreparaGravacaoPessoa(pessoa, extras);
    // Declared, so that every reopening keeps the leading zeros.
    db::FieldDef cep;
    // An integer column cannot hold leading zeros, so the format restores them: 1234567 is shown
    // as 01234567.
    cep.name = QStringLiteral("CEP");
    cep.type = db::FieldType::Integer;
    cep.displayFormat = QStringLiteral("00000000");
    pessoa.addField(cep);
    // Opening with a code that no person is expected to have makes the fields available before a
    // real person is loaded.
    pessoa.setParam(QStringLiteral("Codigo"), -1);
    pessoa.open();
}

void PreparaCamposPessoa(std::initializer_list<QLineEdit*> numericos, ui::DBRadioGroup* sexo,
                         ui::DBRadioGroup* doador)
{
    // Digits only, and an empty text is accepted. Each validator belongs to its line edit and goes
    // with it.
    for (QLineEdit* e : numericos)
        e->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    sexo->setItems({{QStringLiteral("Feminino"), QStringLiteral("F")},
                    {QStringLiteral("Masculino"), QStringLiteral("M")}},
                   2);
    doador->setItems({{QStringLiteral("Sim"), QStringLiteral("S")},
                      {QStringLiteral("Não"), QStringLiteral("N")}},
                     2);
}

// Controls are looked up by object name, and a name the window lacks is skipped, so windows with
// fewer fields can share the list. The price is that a renamed control drops out silently and no
// longer follows the read-only state. The result holds plain pointers, valid only while the
// window's controls exist.
CamposPessoa LocalizaCamposPessoa(const QWidget& janela, std::initializer_list<const char*> outros)
{
    static const char* const campos[] = {"DBEditNome",
                                         "DBDateEditNascimento",
                                         "DBEditPai",
                                         "DBEditInstituicaoEnsino",
                                         "DBEditLogradouro",
                                         "DBEditNumero",
                                         "DBEditComplemento",
                                         "DBEditCEP",
                                         "DBEditBairro",
                                         "DBEditCidade",
                                         "DBEditTelefone",
                                         "DBEditRamal",
                                         "DBEditEmail",
                                         "DBEditFax",
                                         "DBEditGrupoSanguineo",
                                         "DBEditJuntaMedica",
                                         "DBEditZEVO",
                                         "DBDateEditObito",
                                         "DBEditRegistroObito",
                                         "DBEditCartorioObito",
                                         "DBEditLivroObito"};
    CamposPessoa r;
    // findChild also checks the type: a control is found only if its class is or derives from
    // QLineEdit, the date edits included.
    auto acha = [&](const char* nome) {
        if (auto* e = janela.findChild<QLineEdit*>(QLatin1String(nome)))
            r.edicoes.append(e);
    };
    for (const char* nome : campos)
        acha(nome);
    for (const char* nome : outros)
        acha(nome);
    for (const char* nome : {"DBRadioGroupSexo", "DBRadioGroupDoador"})
        if (auto* g = janela.findChild<ui::DBRadioGroup*>(QLatin1String(nome)))
            r.escolhas.append(g);
    return r;
}

void CamposPessoaSomenteLeitura(const CamposPessoa& campos, bool somenteLeitura)
{
    // Read-only rather than disabled, so the text can still be selected and copied.
    for (QLineEdit* e : campos.edicoes)
        e->setReadOnly(somenteLeitura);
    for (ui::DBRadioGroup* g : campos.escolhas)
        g->setReadOnly(somenteLeitura);
}

void MostraFoto(QLabel* imagem, const QVariant& foto)
{
    QImage figura;
    // A null photo and one that cannot be loaded end the same way, in the branch that clears and
    // hides the label. Without the clearing, the previous person's picture would stay in it.
    if (!foto.isNull() && frame::TDados::CarregaFoto(foto.toByteArray(), &figura)) {
        imagem->setPixmap(QPixmap::fromImage(figura));
        imagem->setVisible(true);
    } else {
        imagem->clear();
        imagem->setVisible(false);
    }
}

// The row must already be in insert or edit state. A blank CPF or mother's name leaves its field
// untouched instead of storing an empty text, whereas the RG and the birth date are always
// written.
void PreencheNovaPessoa(db::DataSet& pessoa, const pessoas::TFormInclusaoPessoaBase& busca,
                        qlonglong usuario, const QDateTime& agora)
{
    pessoa.field(QStringLiteral("NomePessoa"))
        .setValue(util::AcertaTexto(busca.Nome(), QLatin1Char('A'), QLatin1Char('P'), 2,
                                    QStringLiteral("Nome Pessoa")));
    if (!busca.CPF().trimmed().isEmpty())
        pessoa.field(QStringLiteral("CPF")).setValue(busca.CPF().trimmed());
    pessoa.field(QStringLiteral("NrRegistroGeral")).setValue(busca.RegistroGeral());
    // An invalid date is turned into an empty QVariant, so the field is cleared rather than given
    // a QVariant that wraps an invalid QDate.
    pessoa.field(QStringLiteral("DataNascimento"))
        .setValue(busca.DataNascimento().isValid() ? QVariant(busca.DataNascimento()) : QVariant());
    if (!busca.NomeMae().trimmed().isEmpty())
        pessoa.field(QStringLiteral("NomeMae"))
            .setValue(util::AcertaTexto(busca.NomeMae(), QLatin1Char('A'), QLatin1Char('P'), 2,
                                        u8("Nome Mãe")));
    pessoas::MarcaUltimaAtualizacao(pessoa, usuario, agora);
    // A starting value for each new person, replacing whatever the field held.
    pessoa.field(QStringLiteral("Nacionalidade")).setValue(QStringLiteral("B"));
}

void EscolheDaLista(const QSqlDatabase& base, QObject* dono, db::DataSet& pessoa, const char* nome,
                    const char* titulo, const char* tabela, const char* campoNome,
                    const char* campoCodigo, const char* campoCodigoPessoa)
{
    if (!editando(pessoa))
        return;
    using localiza::Campo;
    const QString nomeCampo = QString::fromLatin1(campoNome);
    const QString codigo = QString::fromLatin1(campoCodigo);
    auto d = localiza::CriaPesquisa(
        base, dono, nome, titulo,
        {QStringLiteral("select %1, %2").arg(nomeCampo, codigo),
         QStringLiteral("from %1").arg(QLatin1String(tabela)),
         QStringLiteral("order by %1").arg(nomeCampo)},
        {Campo(campoNome, "Nome").tipo("VARCHAR(72)").largura(300).visivel().consulta().atual(),
         Campo(campoCodigo).tipo("INTEGER").largura(10)});
    d->Escolhe([&](db::DataSet& escolha) {
        pessoa.field(QString::fromLatin1(campoCodigoPessoa))
            .setValue(escolha.field(codigo).value());
        // The name comes from a join, so it is copied along with the code; otherwise the row would
        // show the old name until the query is reopened.
        pessoa.field(nomeCampo).setValue(escolha.field(nomeCampo).value());
    });
}

void EscolheUF(const QSqlDatabase& base, QObject* dono, db::DataSet& pessoa, const char* nome)
{
    if (!editando(pessoa))
        return;
    using localiza::Campo;
    auto d = localiza::CriaPesquisa(
        base, dono, nome, "Selecione o Estado",
        {QStringLiteral("select UF, NomeEstado"), QStringLiteral("from ADMINI.UF"),
         QStringLiteral("order by NomeEstado")},
        {Campo("NomeEstado", "Estado")
             .tipo("VARCHAR(72)")
             .largura(250)
             .visivel()
             .consulta()
             .atual(),
         Campo("UF").tipo("VARCHAR(2)").largura(40).visivel().consulta()});
    d->Escolhe([&](db::DataSet& escolha) {
        // UF is itself the stored code, so one field is enough; the state's name serves only for
        // choosing.
        pessoa.field(QStringLiteral("UF")).setValue(escolha.field(QStringLiteral("UF")).value());
    });
}

DigitacaoPendente::DigitacaoPendente(std::initializer_list<db::DataSet*> dataSets)
{
    for (db::DataSet* ds : dataSets) {
        // A data set that is not being edited has nothing typed to lose. It gets no entry, and
        // Retoma leaves it alone.
        if (!editando(*ds))
            continue;
        // The insert flag and the bookmark record how to get back to the row: a new one is
        // appended again, an existing one is found by its bookmark.
        Linha linha{ds, ds->state() == db::DataSetState::Insert, ds->bookmark(), {}};
        // Values are kept by field position, so the field list must keep its order between this
        // copy and Retoma.
        for (int i = 0; i < ds->fieldCount(); ++i)
            linha.valores << ds->field(i).value();
        m_linhas.push_back(std::move(linha));
    }
}

void DigitacaoPendente::Retoma()
{
    for (const Linha& linha : m_linhas) {
        db::DataSet& ds = *linha.dataSet;
        // A row still in edit was never posted and has kept its typing; a closed data set cannot
        // take the values back.
        if (!ds.isActive() || editando(ds))
            continue;
        // The posted row leaves the cache and comes back as it was typed.
        ds.cancelUpdates();
        if (linha.inclusao)
            ds.append();
        else if (ds.gotoBookmark(linha.registro))
            ds.edit();
        else
            continue;
        // The double bound guards against a field list that has changed length. Only writable data
        // fields are set, since the others are not typed by the user.
        for (int i = 0; i < ds.fieldCount() && i < linha.valores.size(); ++i) {
            const db::FieldDef& def = ds.fieldDef(i);
            if (def.kind == db::FieldKind::Data && !def.readOnly)
                ds.field(i).setValue(linha.valores.at(i));
        }
    }
}

// Writes first and shows afterwards, treating a failure before the commit differently from one
// after it. `digitado` must have been built before this call, because `grava` may post the rows.
void SalvaDigitado(DigitacaoPendente& digitado, const std::function<void()>& grava,
                   const std::function<void()>& mostra, const QString& falhou,
                   const QString& naoMostrado, const QSqlDatabase& base)
{
    frame::SalvaComoFeito(
        [&] {
            // The commit count, not the kind of exception, tells whether data was stored. If it
            // goes from 4 to 5 before the throw, the exception is passed on and the typing is not
            // restored, since a restored insertion could be saved a second time.
            const unsigned long long antes = db::Save::commits();
            try {
                grava();
            } catch (...) {
                // Stored: told as such, whatever failed after the commit.
                if (db::Save::commits() != antes)
                    throw;
                // The exception is kept so that the rows are back in edit before the failure is
                // reported.
                const std::exception_ptr erro = std::current_exception();
                // Nothing was written, or not known to be: the rows are
                // typed on.
                digitado.Retoma();
                relataFalhaAoSalvar(falhou, erro);
                // Returning here skips `mostra`, which is meant for a save that succeeded and
                // could replace the values just restored.
                return;
            }
            // Outside the try block, so a failure to show the stored data is not mistaken for a
            // failed save and does not call Retoma.
            mostra();
        },
        mostra, naoMostrado, db::engineOf(base));
}

} // namespace alunos
