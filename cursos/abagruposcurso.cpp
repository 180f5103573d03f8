#include "cursos/abagruposcurso.h"

#include "components/localiza/localizabd.h"
#include "components/localiza/pesquisa.h"
#include "cursos/texto.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/field.h"
#include "platform/db/querydataset.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/db/updatesql.h"
#include "platform/ui/messages.h"
#include "ui_abagruposcurso.h"

#include <QCollator>
#include <QComboBox>
#include <QHeaderView>
#include <QIntValidator>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>
#include <algorithm>

namespace cursos {

using localiza::Campo;

namespace {

using ui::msg;

// The activities are alternative ones under this caracter.
constexpr int kCaraterAlternativo = 2;

db::ComparedColumn inteira(const char* coluna)
{
    return {QLatin1String(coluna), QLatin1String(coluna), db::FieldType::Integer};
}

// The columns of a group the tab reads and writes besides its key.
constexpr const char* kColunasGrupo[] = {"NrAtividades", "NrCreditos", "CodCarater"};

} // namespace

void OrdenaAtividades(QList<AtividadeAlternativa>& lista, OrdemLista ordem)
{
    QCollator colacao{QLocale(QLocale::Portuguese, QLocale::Brazil)};
    const auto chave = [ordem](const AtividadeAlternativa& a) -> const QString& {
        return ordem == OrdemLista::Sigla ? a.SiglaAtividadeEnsino : a.NomeAtividadeEnsino;
    };
    std::stable_sort(lista.begin(), lista.end(),
                     [&](const AtividadeAlternativa& a, const AtividadeAlternativa& b) {
                         return colacao.compare(chave(a), chave(b)) > 0;
                     });
}

TAbaGrupoAlternativo::TAbaGrupoAlternativo(const QSqlDatabase& database, QWidget* parent)
    : frame::TAbaRegistro(parent), ui(std::make_unique<Ui::TAbaGrupoAlternativo>()), m_db(database)
{
    ui->setupUi(this);
    LabelCurriculo = ui->LabelCurriculo;
    EditGrupo = ui->EditGrupo;
    BotaoGrupo = ui->BotaoGrupo;
    EditNrAtiv = ui->EditNrAtiv;
    EditNrCreditos = ui->EditNrCreditos;
    DBLookupComboBox2 = ui->DBLookupComboBox2;
    GridCurriculo = ui->GridCurriculo;
    GridGrupo = ui->GridGrupo;
    RadioGroup1 = ui->RadioGroup1;
    RadioGroup2 = ui->RadioGroup2;
    SiglaCurriculo = ui->RadioGroup1Sigla;
    SiglaGrupo = ui->RadioGroup2Sigla;
    BBVaiTudo = ui->BBVaiTudo;
    BBVai = ui->BBVai;
    BBVolta = ui->BBVolta;
    BBVoltaTudo = ui->BBVoltaTudo;
    for (QLineEdit* e : {EditNrAtiv, EditNrCreditos})
        e->setValidator(new QIntValidator(0, 999999, e));
    for (QTableWidget* g : {GridCurriculo, GridGrupo})
        g->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    for (QRadioButton* sigla : {SiglaCurriculo, SiglaGrupo})
        connect(sigla, &QRadioButton::toggled, this, [this] { ordena(); });
    connect(BBVaiTudo, &QToolButton::clicked, this, [this] { VaiParaGrupo(true); });
    connect(BBVai, &QToolButton::clicked, this, [this] { VaiParaGrupo(false); });
    connect(BBVolta, &QToolButton::clicked, this, [this] { VoltaDoGrupo(false); });
    connect(BBVoltaTudo, &QToolButton::clicked, this, [this] { VoltaDoGrupo(true); });
    connect(GridCurriculo, &QAbstractItemView::doubleClicked, this,
            [this] { VaiParaGrupo(false); });
    connect(GridGrupo, &QAbstractItemView::doubleClicked, this, [this] { VoltaDoGrupo(false); });

    LocalizaGrupo = localiza::PesquisaDaAba(
        m_db, this, "LocalizaGrupo", "Selecione o Grupo",
        {QStringLiteral("SELECT CodGrupoAlternativo, NrAtividades, NrCreditos FROM "
                        "GRUPOALTERNATIVOPG"),
         QStringLiteral("WHERE CodCurriculoPG = :K AND CodCurso = :C")},
        {Campo("CodGrupoAlternativo", "Grupo").tipo("INTEGER").largura(60).visivel().consulta(),
         Campo("NrAtividades", "Nr. Atividades").tipo("INTEGER").largura(90).visivel(),
         Campo("NrCreditos", "Nr. Créditos").tipo("INTEGER").largura(90).visivel()},
        [this](db::DataSet& q) {
            auto& query = static_cast<db::QueryDataSet&>(q);
            query.setParam(QStringLiteral("K"), m_codCurriculo);
            query.setParam(QStringLiteral("C"), m_codCurso);
        });
    LocalizaGrupo->setOpcoes(LocalizaGrupo->Opcoes() | localiza::olCarregarAoAbrir);
    connect(BotaoGrupo, &QToolButton::clicked, this,
            [this] { ui::reportErrors([this] { BotaoGrupoClick(); }); });
    alteraEstado(EstadoForm::Navegando);
}

TAbaGrupoAlternativo::~TAbaGrupoAlternativo() = default;

void TAbaGrupoAlternativo::BotaoGrupoClick()
{
    localiza::TLocalizaBDDialog& d = *LocalizaGrupo;
    d.Escolhe([&](db::DataSet& q) {
        EscolheGrupo(q.field(QStringLiteral("CodGrupoAlternativo")).asInteger());
    });
}

void TAbaGrupoAlternativo::Carrega(qlonglong codCurso, qlonglong codCurriculo,
                                   const QString& nomeCurriculo)
{
    // The group shown stays while its curriculum does.
    const qlonglong grupo =
        codCurso == m_codCurso && codCurriculo == m_codCurriculo ? m_codGrupo : 0;
    m_codCurso = codCurso;
    m_codCurriculo = codCurriculo;
    m_codGrupo = 0;
    LabelCurriculo->setText(
        QStringLiteral("Currículo: %1 - %2").arg(codCurriculo).arg(nomeCurriculo));
    DBLookupComboBox2->clear();
    const db::RowSet carateres =
        db::select(m_db, QStringLiteral("SELECT DenominacaoCarater, CodCarater FROM CARATER "
                                        "ORDER BY DenominacaoCarater DESC"));
    for (int i = 0; i < carateres.size(); ++i)
        DBLookupComboBox2->addItem(
            carateres.text(i, QStringLiteral("DenominacaoCarater")).trimmed(),
            carateres.integer(i, QStringLiteral("CodCarater")));
    if (grupo != 0) {
        EscolheGrupo(grupo);
        return;
    }
    limpaCampos();
    carregaListas();
    alteraEstado(EstadoForm::Navegando);
}

void TAbaGrupoAlternativo::limpaCampos()
{
    EditGrupo->clear();
    EditNrAtiv->clear();
    EditNrCreditos->clear();
    DBLookupComboBox2->setCurrentIndex(-1);
}

void TAbaGrupoAlternativo::EscolheGrupo(qlonglong codGrupo)
{
    const db::RowSet r = db::select(
        m_db,
        QStringLiteral("SELECT NrAtividades, NrCreditos, CodCarater FROM GRUPOALTERNATIVOPG "
                       "WHERE CodCurso = :C AND CodCurriculoPG = :K AND CodGrupoAlternativo = :G"),
        {{QStringLiteral("C"), m_codCurso},
         {QStringLiteral("K"), m_codCurriculo},
         {QStringLiteral("G"), codGrupo}});
    limpaCampos();
    m_codGrupo = 0;
    m_grupoLido.clear();
    if (!r.isEmpty()) {
        m_codGrupo = codGrupo;
        for (const char* coluna : kColunasGrupo)
            m_grupoLido.insert(QLatin1String(coluna), r.value(0, QLatin1String(coluna)));
        EditGrupo->setText(QString::number(codGrupo));
        const auto numero = [&](const char* coluna) {
            const QVariant v = r.value(0, QLatin1String(coluna));
            return v.isNull() ? QString() : QString::number(v.toLongLong());
        };
        EditNrAtiv->setText(numero("NrAtividades"));
        EditNrCreditos->setText(numero("NrCreditos"));
        const QVariant carater = r.value(0, QStringLiteral("CodCarater"));
        DBLookupComboBox2->setCurrentIndex(
            carater.isNull() ? -1 : DBLookupComboBox2->findData(carater.toLongLong()));
    }
    carregaListas();
    alteraEstado(EstadoForm::Navegando);
}

QList<AtividadeAlternativa> TAbaGrupoAlternativo::atividades(bool doGrupo) const
{
    // The left list: alternative activities in no group; the right one: the
    // group's, whatever their caracter.
    const QString condicao = doGrupo ? QStringLiteral("AC.CodGrupoAlternativo = :G")
                                     : QStringLiteral("AC.CodGrupoAlternativo IS NULL AND "
                                                      "AC.CodCarater = :Carater");
    db::Params params{{QStringLiteral("C"), m_codCurso}, {QStringLiteral("K"), m_codCurriculo}};
    if (doGrupo)
        params.insert(QStringLiteral("G"), m_codGrupo);
    else
        params.insert(QStringLiteral("Carater"), kCaraterAlternativo);
    const db::RowSet r = db::select(
        m_db,
        QStringLiteral("SELECT AE.CodAtividadeEnsino, AE.NomeAtividadeEnsino, "
                       "AE.SiglaAtividadeEnsino, PL.CodPeriodoLetivo, PL.AnoPeriodo, "
                       "PL.OrdemPeriodo, AC.CodGrupoAlternativo, AC.CodCarater "
                       "FROM ATIVIDADEENSINO AE "
                       "JOIN ATIVIDADECURRICULARPG AC ON AE.CodAtividadeEnsino = "
                       "AC.CodAtividadeEnsino "
                       "JOIN PERIODOLETIVO PL ON PL.CodPeriodoLetivo = AC.PeriodoLetivoInicio "
                       "WHERE AC.CodCurso = :C AND AC.CodCurriculoPG = :K AND ") +
            condicao,
        params);
    QList<AtividadeAlternativa> lista;
    for (int i = 0; i < r.size(); ++i)
        lista.append({r.integer(i, QStringLiteral("CodAtividadeEnsino")),
                      r.text(i, QStringLiteral("NomeAtividadeEnsino")).trimmed(),
                      r.text(i, QStringLiteral("SiglaAtividadeEnsino")).trimmed(),
                      QStringLiteral("%1/%2")
                          .arg(r.integer(i, QStringLiteral("AnoPeriodo")))
                          .arg(r.integer(i, QStringLiteral("OrdemPeriodo"))),
                      r.integer(i, QStringLiteral("CodPeriodoLetivo")),
                      r.value(i, QStringLiteral("CodGrupoAlternativo")),
                      r.value(i, QStringLiteral("CodCarater"))});
    return lista;
}

void TAbaGrupoAlternativo::carregaListas()
{
    m_curriculo = atividades(false);
    m_grupo = m_codGrupo != 0 ? atividades(true) : QList<AtividadeAlternativa>();
    ordena();
}

OrdemLista TAbaGrupoAlternativo::ordem(const QRadioButton* sigla) const
{
    return sigla->isChecked() ? OrdemLista::Sigla : OrdemLista::Atividade;
}

void TAbaGrupoAlternativo::ordena()
{
    OrdenaAtividades(m_curriculo, ordem(SiglaCurriculo));
    OrdenaAtividades(m_grupo, ordem(SiglaGrupo));
    mostra(GridCurriculo, m_curriculo);
    mostra(GridGrupo, m_grupo);
    ajustaBotoes();
}

void TAbaGrupoAlternativo::mostra(QTableWidget* grade, const QList<AtividadeAlternativa>& lista)
{
    grade->clearSelection();
    grade->setRowCount(static_cast<int>(lista.size()));
    for (int i = 0; i < lista.size(); ++i) {
        const AtividadeAlternativa& a = lista.at(i);
        int coluna = 0;
        for (const QString& texto :
             {a.SiglaAtividadeEnsino, a.NomeAtividadeEnsino, a.PeriodoLetivoInicio})
            grade->setItem(i, coluna++, new QTableWidgetItem(texto));
    }
}

void TAbaGrupoAlternativo::moveLinhas(QTableWidget* origem, QList<AtividadeAlternativa>& de,
                                      QList<AtividadeAlternativa>& para, bool tudo)
{
    if (tudo)
        origem->selectAll();
    QList<int> linhas;
    for (const QModelIndex& i : origem->selectionModel()->selectedRows())
        linhas.append(i.row());
    std::sort(linhas.begin(), linhas.end(), std::greater<>());
    for (int linha : linhas) {
        para.append(de.at(linha));
        de.removeAt(linha);
    }
    ordena();
}

void TAbaGrupoAlternativo::VaiParaGrupo(bool tudo)
{
    moveLinhas(GridCurriculo, m_curriculo, m_grupo, tudo);
}

void TAbaGrupoAlternativo::VoltaDoGrupo(bool tudo)
{
    moveLinhas(GridGrupo, m_grupo, m_curriculo, tudo);
}

void TAbaGrupoAlternativo::ajustaBotoes()
{
    const bool escrita = m_estado != EstadoForm::Navegando;
    const bool comCurriculo = !m_curriculo.isEmpty();
    const bool comGrupo = !m_grupo.isEmpty();
    BBVai->setEnabled(escrita && comCurriculo);
    BBVaiTudo->setEnabled(escrita && comCurriculo);
    RadioGroup1->setEnabled(comCurriculo);
    BBVolta->setEnabled(escrita && comGrupo);
    BBVoltaTudo->setEnabled(escrita && comGrupo);
    RadioGroup2->setEnabled(comGrupo);
}

void TAbaGrupoAlternativo::AtualizaBotoes() const
{
    // Without a curriculum there is nothing to hang a group on; without a
    // group there is nothing to change.
    mostraBotoes(m_codCurriculo != 0, m_codGrupo != 0, frame::Botao::Desliga);
}

void TAbaGrupoAlternativo::alteraEstado(EstadoForm estado)
{
    m_estado = estado;
    const bool escrita = estado != EstadoForm::Navegando;
    BotaoGrupo->setEnabled(!escrita && m_codCurriculo != 0);
    for (QWidget* w : std::initializer_list<QWidget*>{EditNrAtiv, EditNrCreditos, DBLookupComboBox2,
                                                      GridCurriculo, GridGrupo})
        w->setEnabled(escrita);
    ajustaBotoes();
    AtualizaBotoes();
}

bool TAbaGrupoAlternativo::Novo()
{
    if (m_estado != EstadoForm::Navegando || m_codCurriculo == 0 || !m_direitos.novo)
        return false;
    const qlonglong maximo =
        db::selectValue(m_db,
                        QStringLiteral("SELECT MAX(CodGrupoAlternativo) FROM GRUPOALTERNATIVOPG "
                                       "WHERE CodCurso = :C AND CodCurriculoPG = :K"),
                        {{QStringLiteral("C"), m_codCurso}, {QStringLiteral("K"), m_codCurriculo}})
            .toLongLong();
    m_codGrupo = 0;
    limpaCampos();
    carregaListas();
    EditGrupo->setText(QString::number(maximo + 1));
    alteraEstado(EstadoForm::Inclusao);
    return true;
}

bool TAbaGrupoAlternativo::Altera()
{
    if (m_estado != EstadoForm::Navegando || m_codGrupo == 0 || !m_direitos.alterar)
        return false;
    alteraEstado(EstadoForm::Edicao);
    return true;
}

void TAbaGrupoAlternativo::Cancela()
{
    if (m_codGrupo != 0)
        EscolheGrupo(m_codGrupo);
    else
        Carrega(m_codCurso, m_codCurriculo,
                LabelCurriculo->text().section(QStringLiteral(" - "), 1));
}

bool TAbaGrupoAlternativo::Salva()
{
    if (m_estado == EstadoForm::Navegando)
        return false;
    const QString nrAtiv = EditNrAtiv->text().trimmed();
    const QString nrCreditos = EditNrCreditos->text().trimmed();
    if (nrAtiv.isEmpty() == nrCreditos.isEmpty()) {
        msg().warning(u8("Os campos Nr. Atividades e Nr. Créditos devem ser \r\npreenchidos, mas "
                         "nunca simultaneamente!"));
        EditNrAtiv->setFocus();
        return false;
    }
    if (DBLookupComboBox2->currentIndex() < 0) {
        msg().plain(QStringLiteral("Campo carater deve ser preenchido!"));
        DBLookupComboBox2->setFocus();
        return false;
    }
    if (!nrAtiv.isEmpty() && nrAtiv.toLongLong() > m_grupo.size()) {
        msg().plain(u8("Número de atividades deve ser menor ou igual ao número de atividades "
                       "selecionadas!"));
        EditNrAtiv->setFocus();
        return false;
    }
    if (m_grupo.isEmpty()) {
        if (!msg().question(u8("Não há atividades selecionadas e o grupo será excluído! Deseja "
                               "continuar?")))
            return false;
        return excluiGrupo();
    }

    const qlonglong grupo = EditGrupo->text().toLongLong();
    const auto numero = [](const QString& t) {
        return t.isEmpty() ? QVariant() : QVariant(t.toLongLong());
    };
    db::Params linha{{QStringLiteral("C"), m_codCurso},
                     {QStringLiteral("K"), m_codCurriculo},
                     {QStringLiteral("G"), grupo},
                     {QStringLiteral("NrAtiv"), numero(nrAtiv)},
                     {QStringLiteral("NrCred"), numero(nrCreditos)},
                     {QStringLiteral("Carater"), DBLookupComboBox2->currentData()}};
    // The group's row and its activities are written together: on a failure
    // nothing is kept, the error is reported and the user's edit stays as it
    // was, to try again.
    db::save(m_db, [&] {
        if (m_estado == EstadoForm::Inclusao) {
            db::exec(m_db,
                     QStringLiteral("INSERT INTO GRUPOALTERNATIVOPG (CodGrupoAlternativo, "
                                    "NrAtividades, CodCurso, CodCurriculoPG, CodCarater, "
                                    "NrCreditos) VALUES (:G, :NrAtiv, :C, :K, :Carater, :NrCred)"),
                     linha);
        } else {
            const db::RowAsRead lido = grupoComoLido();
            db::Params p = lido.params;
            p.insert(linha);
            db::execOneRow(m_db,
                           QStringLiteral("UPDATE GRUPOALTERNATIVOPG SET NrAtividades = :NrAtiv, "
                                          "NrCreditos = :NrCred, CodCarater = :Carater WHERE ") +
                               lido.asRead,
                           p);
        }
        // Every activity of the group as read, and those taken out of it
        // freed; the others of the left list stay as they are.
        for (const AtividadeAlternativa& a : std::as_const(m_grupo))
            mudaGrupo(a, grupo);
        for (const AtividadeAlternativa& a : std::as_const(m_curriculo))
            if (!a.GrupoLido.isNull())
                mudaGrupo(a, QVariant());
        // Nor an activity another desk put in the group since.
        const QString membros =
            QStringLiteral("SELECT COUNT(*) FROM ATIVIDADECURRICULARPG WHERE CodCurso = :C AND "
                           "CodCurriculoPG = :K AND CodGrupoAlternativo = :G");
        const int noGrupo = db::selectValue(m_db, membros, linha).toInt();
        if (noGrupo != m_grupo.size())
            throw db::rowChangedByAnotherUser(db::UpdateKind::Modify, 0, membros);
    });
    EscolheGrupo(grupo);
    return true;
}

db::RowAsRead TAbaGrupoAlternativo::grupoComoLido() const
{
    const db::Dialect dialeto = db::Dialect::of(m_db);
    db::RowAsRead r;
    QStringList condicao{db::keyAsRead(
        dialeto, {inteira("CodCurso"), inteira("CodCurriculoPG"), inteira("CodGrupoAlternativo")})};
    r.params = {{QStringLiteral("OLD_CodCurso"), m_codCurso},
                {QStringLiteral("OLD_CodCurriculoPG"), m_codCurriculo},
                {QStringLiteral("OLD_CodGrupoAlternativo"), m_codGrupo}};
    for (const char* coluna : kColunasGrupo) {
        condicao << db::storedAsRead(dialeto, inteira(coluna));
        r.params.insert(QStringLiteral("OLD_") + QLatin1String(coluna),
                        m_grupoLido.value(QLatin1String(coluna)));
    }
    r.asRead = condicao.join(QStringLiteral(" AND "));
    return r;
}

void TAbaGrupoAlternativo::mudaGrupo(const AtividadeAlternativa& a, const QVariant& grupo) const
{
    const db::Dialect dialeto = db::Dialect::of(m_db);
    const db::Params p{{QStringLiteral("Grupo"), grupo},
                       {QStringLiteral("OLD_CodCurso"), m_codCurso},
                       {QStringLiteral("OLD_CodCurriculoPG"), m_codCurriculo},
                       {QStringLiteral("OLD_CodAtividadeEnsino"), a.CodAtividadeEnsino},
                       {QStringLiteral("OLD_PeriodoLetivoInicio"), a.CodPeriodoLetivo},
                       {QStringLiteral("OLD_CodGrupoAlternativo"), a.GrupoLido},
                       {QStringLiteral("OLD_CodCarater"), a.CaraterLido}};
    db::execOneRow(m_db,
                   QStringLiteral("UPDATE ATIVIDADECURRICULARPG SET CodGrupoAlternativo = :Grupo "
                                  "WHERE ") +
                       db::keyAsRead(dialeto, {inteira("CodCurso"), inteira("CodCurriculoPG"),
                                               inteira("CodAtividadeEnsino"),
                                               inteira("PeriodoLetivoInicio")}) +
                       QStringLiteral(" AND ") +
                       db::storedAsRead(dialeto, inteira("CodGrupoAlternativo")) +
                       QStringLiteral(" AND ") + db::storedAsRead(dialeto, inteira("CodCarater")),
                   p);
}

bool TAbaGrupoAlternativo::Exclui()
{
    if (m_estado != EstadoForm::Navegando || m_codGrupo == 0 || !m_direitos.excluir)
        return false;
    if (!msg().question(u8("Confirma exclusão?")))
        return false;
    return excluiGrupo();
}

bool TAbaGrupoAlternativo::excluiGrupo()
{
    // A group never saved leaves nothing to delete.
    if (m_codGrupo != 0) {
        // The group's activities as read are freed with it, or neither
        // happens; a group another desk changed, deleted or gave another
        // activity since is refused.
        db::save(m_db, [&] {
            for (const QList<AtividadeAlternativa>* lista : {&m_grupo, &m_curriculo})
                for (const AtividadeAlternativa& a : *lista)
                    if (a.GrupoLido.toLongLong() == m_codGrupo)
                        mudaGrupo(a, QVariant());
            const db::RowAsRead lido = grupoComoLido();
            db::execOneRow(m_db,
                           QStringLiteral("DELETE FROM GRUPOALTERNATIVOPG WHERE NOT EXISTS "
                                          "(SELECT 1 FROM ATIVIDADECURRICULARPG A WHERE "
                                          "A.CodCurso = :OLD_CodCurso AND A.CodCurriculoPG = "
                                          ":OLD_CodCurriculoPG AND A.CodGrupoAlternativo = "
                                          ":OLD_CodGrupoAlternativo) AND ") +
                               lido.asRead,
                           lido.params);
        });
    }
    m_codGrupo = 0;
    m_grupoLido.clear();
    limpaCampos();
    carregaListas();
    alteraEstado(EstadoForm::Navegando);
    return true;
}

} // namespace cursos
