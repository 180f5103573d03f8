/*
 * Lets the user pick a unit or one of its courses, and all or only active students, then writes
 * the matching rows to a semicolon-delimited text file. The two search buttons fill the edits and
 * keep the picked codes in the form. The extract button turns those codes and the radio buttons
 * into an OpcoesCatraca, from which Sql builds the query, and proposes a name through NomeArquivo.
 * Both go to the extraction dialog before it is executed, and the file is written only if that
 * succeeds. A unit has to be picked before a course, because the course search is filtered by the
 * unit's code.
 */
#include "relatorios/geral/formextracaocatraca.h"

#include "components/extracao/extracaobd.h"
#include "components/localiza/pesquisa.h"
#include "frame/clausuladireitos.h"
#include "frame/formprincipal.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/ui/messages.h"
#include "relatorios/geral/textos.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace relgeral {

namespace {

// Used twice: handed to the base form as its application code and bound to :Aplicacao in the unit
// search, so both check rights against the same application.
const QString kAplicacaoCatraca = QStringLiteral("pg0117");

// Returns the pointer with its own type, so a widget can be created, named and assigned in one
// expression.
template <class W> W* comNome(W* w, const char* nome)
{
    w->setObjectName(QLatin1String(nome));
    return w;
}

} // namespace

// Builds one SELECT for regular students and, when no course is given, a UNION with the special
// ones. The column aliases of the first SELECT name the result, and the constructor's field table
// refers to them, so an alias changed here must change there too.
QString TFormExtracaoCatraca::Sql(const OpcoesCatraca& o)
{
    // Unit 1 stands for the whole university, so neither SELECT gets a unit filter for it.
    const bool todaUniversidade = o.orgao == 1;
    // Already quoted, since the same literal goes into the date tests of both SELECTs.
    const QString agora = QStringLiteral("'%1'").arg(db::Dialect::formatDateTime(o.agora));
    QStringList regular;
    // An open end date counts as active. The comparison is strict: with agora at 10:00, a student
    // whose DataSaida is 10:00 that day is left out and one at 10:01 is kept.
    if (o.ativos)
        regular << QStringLiteral("(A.DataSaida IS NULL OR A.DataSaida > %1)").arg(agora);
    // A course replaces the unit filter instead of adding to it: orgao 5 with curso 12 gives only
    // A.CodCurso = 12, while orgao 5 alone gives O.CodOrgao = 5.
    if (o.curso)
        regular << QStringLiteral("A.CodCurso = %1").arg(*o.curso);
    else if (!todaUniversidade)
        regular << QStringLiteral("O.CodOrgao = %1").arg(o.orgao);
    QString sql = QStringLiteral(
        "SELECT 'ALUNOPG' AS COLUMN1, A.CodCurso, A.CodPessoa, A.DataIngresso AS DataInicio,"
        " A.DataSaida AS DataFim, A.MatriculaAluno, P.NomePessoa,"
        " CU.NomeCurso || '(' || N.NomeNivelCursoPG || ')' AS NomeCurso, O.NomeOrgao"
        " FROM ALUNOPG A JOIN ADMINI.v_PESSOA P ON P.CodPessoa = A.CodPessoa"
        " JOIN NIVELCURSOPG N ON N.CodNivelCursoPG = A.CodNivelCursoPG"
        " JOIN CURSOQORVA CU ON CU.CodCurso = A.CodCurso"
        " JOIN ADMINI.ORGAO O ON O.CodOrgao = A.CodOrgaoEnsino");
    // The list is empty for every student of the whole university; the test avoids a WHERE with
    // nothing after it.
    if (!regular.isEmpty())
        sql += QStringLiteral(" WHERE ") + regular.join(QStringLiteral(" AND "));
    // Special students have no course in this query, so they appear only in an extraction by unit.
    if (!o.curso) {
        // A UNION needs the same nine columns in the same order as the first SELECT; 0 and 'Aluno
        // Especial' fill the places of the course code and name. Being UNION and not UNION ALL, it
        // also merges rows that are equal in every column.
        sql += QStringLiteral(
            " UNION SELECT 'ALUNOPG', 0, A.CodPessoa, A.DataInicio, A.DataFim, A.MatriculaAluno,"
            " P.NomePessoa, 'Aluno Especial', O.NomeOrgao"
            " FROM ALUNODISCIPLINAPG A JOIN ADMINI.v_PESSOA P ON P.CodPessoa = A.CodPessoa"
            " JOIN ADMINI.ORGAO O ON O.CodOrgao = A.CodOrgao");
        // This extends the ON condition of the last JOIN, so it must be appended before the WHERE
        // below. As the join is an inner one, it filters just as a WHERE would.
        if (!todaUniversidade)
            sql += QStringLiteral(" AND O.CodOrgao = %1").arg(o.orgao);
        // An ended special enrolment is not active either.
        if (o.ativos)
            sql += QStringLiteral(" WHERE (A.DataFim IS NULL OR A.DataFim > %1)").arg(agora);
    }
    // Sorts the combined result, so regular and special students come out mixed by name. It has to
    // stay after the last SELECT.
    return sql + QStringLiteral(" ORDER BY NomePessoa");
}

// Joins the parts with underscores and cleans the result at the end, so acronym and course name
// pass through the same filter. For sigla "A/B", curso "Letras" and 5 March 2024 it gives
// catraca_AB_Letras_dadosacesso_05032024.
QString TFormExtracaoCatraca::NomeArquivo(const QString& sigla, const QString& curso,
                                          const QDate& hoje)
{
    QString nome = QStringLiteral("catraca_") + sigla + QLatin1Char('_');
    // Skipping the underscore along with the empty course avoids a double one in the name.
    if (!curso.isEmpty())
        nome += curso + QLatin1Char('_');
    nome += QStringLiteral("dadosacesso_") + hoje.toString(QStringLiteral("ddMMyyyy"));
    // Path separators and what file systems refuse; accents stay.
    static const QRegularExpression proibidos(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]"));
    return nome.remove(proibidos);
}

TFormExtracaoCatraca::TFormExtracaoCatraca(const frame::Contexto& contexto, QWidget* parent)
    : TFormSelecaoRelatorio(contexto, kAplicacaoCatraca, false, parent)
{
    // The form deletes itself when closed, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FormExtracaoCatraca"));
    setWindowTitle(u8("Seleção de Dados para Catraca"));
    auto* layout = new QVBoxLayout(this);

    auto* abrangencia = new QGroupBox(u8("Abrangência"), this);
    // Radio buttons exclude each other among those with the same parent. The separate group boxes
    // therefore keep the scope pair and the student pair independent.
    auto* la = new QGridLayout(abrangencia);
    RadioButton1 =
        comNome(new QRadioButton(u8("Toda Unidade (órgão)"), abrangencia), "RadioButton1");
    RadioButton2 = comNome(new QRadioButton(u8("Por Curso"), abrangencia), "RadioButton2");
    RadioButton1->setChecked(true);
    la->addWidget(RadioButton1, 0, 0);
    la->addWidget(RadioButton2, 0, 1);
    ComboEdit1 = comNome(new QLineEdit(abrangencia), "ComboEdit1");
    ComboEdit2 = comNome(new QLineEdit(abrangencia), "ComboEdit2");
    ComboEdit1Botao = comNome(new QToolButton(abrangencia), "ComboEdit1Botao");
    ComboEdit2Botao = comNome(new QToolButton(abrangencia), "ComboEdit2Botao");
    for (QToolButton* b : {ComboEdit1Botao, ComboEdit2Botao})
        b->setText(QStringLiteral("..."));
    // Only the picks fill the edits.
    for (QLineEdit* e : {ComboEdit1, ComboEdit2})
        e->setReadOnly(true);
    la->addWidget(new QLabel(u8("Órgão:"), abrangencia), 1, 0);
    la->addWidget(ComboEdit1, 1, 1);
    la->addWidget(ComboEdit1Botao, 1, 2);
    m_rotuloCurso = new QLabel(u8("Curso:"), abrangencia);
    la->addWidget(m_rotuloCurso, 2, 0);
    la->addWidget(ComboEdit2, 2, 1);
    la->addWidget(ComboEdit2Botao, 2, 2);
    layout->addWidget(abrangencia);

    auto* selecao = new QGroupBox(u8("Seleção"), this);
    auto* ls = new QHBoxLayout(selecao);
    RadioButton3 = comNome(new QRadioButton(u8("Todos Alunos"), selecao), "RadioButton3");
    RadioButton4 = comNome(new QRadioButton(u8("Alunos Ativos"), selecao), "RadioButton4");
    RadioButton3->setChecked(true);
    ls->addWidget(RadioButton3);
    ls->addWidget(RadioButton4);
    layout->addWidget(selecao);

    auto* botoes = new QHBoxLayout;
    auto* extrair = comNome(new QPushButton(u8("Extrair"), this), "BitBtn1");
    auto* sair = comNome(new QPushButton(u8("Sair"), this), "BitBtn3");
    botoes->addStretch();
    botoes->addWidget(extrair);
    botoes->addWidget(sair);
    layout->addLayout(botoes);

    // Owned by the form and reused by each extraction: the settings below stay, while BitBtn1Click
    // sets the file name and the SQL anew each time.
    ExtracaoBDCatraca = new extracao::TExtracaoBDDialog(this);
    ExtracaoBDCatraca->setObjectName(QStringLiteral("ExtracaoBDCatraca"));
    ExtracaoBDCatraca->DatabaseName = Conexao().connectionName();
    ExtracaoBDCatraca->Delimitador = QStringLiteral(";");
    ExtracaoBDCatraca->Opcoes = extracao::oeLinhaTitulo;
    ExtracaoBDCatraca->TipoExtracao = extracao::teDelimitado;
    ExtracaoBDCatraca->svd_DefaultExt = QStringLiteral("txt");
    ExtracaoBDCatraca->svd_Filter = QStringLiteral("Arquivos CSV (*.csv);;Todos os Arquivos (*.*)");
    // Column name in the query, caption and title of each field. The first must match an alias in
    // Sql, and the fields are appended in this order.
    const struct
    {
        const char *campo, *legenda, *titulo;
    } campos[] = {{"COLUMN1", "Vínculo", "TipoVinculo"},
                  {"CodCurso", "CodCurso", "CodCurso"},
                  {"CodPessoa", "Cartão Qorva", "Cartão Qorva"},
                  {"DataInicio", "Início", "Início"},
                  {"DataFim", "Fim", "Fim"},
                  {"MatriculaAluno", "Matrícula", "Matrícula"},
                  {"NomePessoa", "Nome", "Nome"},
                  {"NomeCurso", "Nome do Curso", "Nome do Curso"},
                  {"NomeOrgao", "Órgão", "Órgão"}};
    for (const auto& c : campos) {
        extracao::TCampoDeExtracao campo(QString::fromLatin1(c.campo));
        campo.Caption = u8(c.legenda);
        campo.Title = u8(c.titulo);
        // The course code is 0 for special students; the field stays in the list but starts out
        // not visible.
        if (campo.FieldName() == QLatin1String("CodCurso"))
            campo.setVisible(false);
        // The turnstile reads a record per line: the layout stays as it is
        // (quoted values, inner quotes doubled), and no value may end a line.
        campo.OnGetText = [](const extracao::TCampoDeExtracao&, QString& texto, const db::Field&) {
            texto = extracao::ValorNumaLinha(texto);
        };
        ExtracaoBDCatraca->CamposDeExtracao.append(campo);
    }

    // One connection is enough: the two buttons exclude each other, so RadioButton1 toggles
    // whichever of them is clicked.
    connect(RadioButton1, &QRadioButton::toggled, this, [this] { RadioButton2Click(); });
    ui::onClick(ComboEdit1Botao, this, &TFormExtracaoCatraca::ComboEdit1ButtonClick);
    ui::onClick(ComboEdit2Botao, this, &TFormExtracaoCatraca::ComboEdit2ButtonClick);
    ui::onClick(extrair, this, &TFormExtracaoCatraca::BitBtn1Click);
    connect(sair, &QPushButton::clicked, this, [this] { frame::FechaJanela(*this); });
    // The initial check was made before the connection existed, so the course controls are brought
    // into line here.
    RadioButton2Click();
}

void TFormExtracaoCatraca::showEvent(QShowEvent* event)
{
    TFormSelecaoRelatorio::showEvent(event);
    // Opens in the middle of the work area.
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    // The flag is set only once a subwindow with an area is found, so an earlier show does not use
    // up the centring. Later shows leave the window where the user moved it.
    if (m_centrada || !sub || !sub->mdiArea())
        return;
    m_centrada = true;
    const QRect area = sub->mdiArea()->viewport()->rect();
    // The lower bound of 0 keeps the top left corner in view when the window is larger than the
    // area: 800 wide with a window of 1000 gives 399 - 500 = -101, so 0.
    sub->move(std::max(0, area.center().x() - sub->width() / 2),
              std::max(0, area.center().y() - sub->height() / 2));
}

void TFormExtracaoCatraca::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        frame::FechaJanela(*this);
        return;
    }
    TFormSelecaoRelatorio::keyPressEvent(event);
}

// Only enables or disables; a course already picked is kept. BitBtn1Click ignores it while the
// extraction is by unit.
void TFormExtracaoCatraca::RadioButton2Click()
{
    const bool porCurso = RadioButton2->isChecked();
    for (QWidget* w :
         {static_cast<QWidget*>(ComboEdit2), static_cast<QWidget*>(ComboEdit2Botao), m_rotuloCurso})
        w->setEnabled(porCurso);
}

void TFormExtracaoCatraca::ComboEdit1ButtonClick()
{
    // Without a user in the context the search is restricted as well; only a user with Gerencia
    // sees units regardless of rights.
    const bool restrito = !contexto().usuario || !contexto().usuario->Gerencia;
    // The join with ALUNOPG leaves only units that have regular students, and DISTINCT reduces the
    // row per student to one per unit.
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaBDOrgao", "Selecione o órgão",
        {QStringLiteral("SELECT DISTINCT od.CodOrgao, od.NomeOrgao, od.SiglaOrgao"),
         QStringLiteral("FROM ADMINI.ORGAO od JOIN ALUNOPG A ON od.CodOrgao = A.CodOrgaoEnsino"),
         restrito ? QStringLiteral("WHERE ") +
                        frame::existeDireitoDaAplicacao({QStringLiteral("od.CodOrgao")},
                                                        QStringLiteral(":Aplicacao"))
                  : QString(),
         QStringLiteral("ORDER BY od.NomeOrgao")},
        {localiza::Campo("SiglaOrgao", "Sigla")
             .tipo("VARCHAR(20)")
             .largura(80)
             .sql("od.SiglaOrgao")
             .visivel(),
         localiza::Campo("NomeOrgao", "Nome do Órgão")
             .tipo("VARCHAR(72)")
             .largura(300)
             .sql("od.NomeOrgao")
             .visivel()
             .consulta(),
         localiza::Campo("CodOrgao").tipo("INTEGER").sql("od.CodOrgao")});
    localiza::ParametrosPesquisa(*d, {{QStringLiteral("Aplicacao"), kAplicacaoCatraca}});
    // Text, code and acronym are set together from the same row: the code goes to the query and
    // the acronym to the file name.
    d->Escolhe([this](db::DataSet& q) {
        ComboEdit1->setText(q.field(QStringLiteral("NomeOrgao")).asString());
        m_codOrgao = QString::number(q.field(QStringLiteral("CodOrgao")).asInteger());
        m_siglaOrgao = q.field(QStringLiteral("SiglaOrgao")).asString();
    });
}

void TFormExtracaoCatraca::ComboEdit2ButtonClick()
{
    if (ComboEdit1->text().isEmpty()) {
        ui::MessageService::instance().plain(u8("É necessário selecionar um órgão!"));
        return;
    }
    // Unit 1 lists the courses of all units, matching its meaning in Sql.
    const bool todos = m_codOrgao == QLatin1String("1");
    // The tie between CU and C sits in the WHERE because an explicit JOIN binds before the comma,
    // so CU cannot be used in its ON. That WHERE is present in both cases, which lets the unit
    // filter be appended with AND.
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaBDCurso", "Selecione o curso",
        {QStringLiteral("SELECT CU.NomeCurso, C.CodCurso, CU.NomeCurso || ' (' || "
                        "N.NomeNivelCursoPG || ')' AS NomeCompleto, N.NomeNivelCursoPG"),
         QStringLiteral("FROM CURSOQORVA CU, CURSOPG C JOIN NIVELCURSOPG N ON N.CodNivelCursoPG = "
                        "C.CodNivelCursoPG"),
         QStringLiteral("WHERE CU.CodCurso = C.CodCurso") +
             (todos ? QString() : QStringLiteral(" AND C.CodOrgao = :CodOrgao")),
         QStringLiteral("ORDER BY CU.NomeCurso")},
        {localiza::Campo("NomeCompleto", "Curso")
             .tipo("VARCHAR(150)")
             .largura(350)
             .sql("CU.NomeCurso")
             .visivel()
             .consulta(),
         localiza::Campo("NomeNivelCursoPG", "Nível")
             .tipo("VARCHAR(72)")
             .sql("N.NomeNivelCursoPG")
             .consulta(),
         localiza::Campo("NomeCurso").tipo("VARCHAR(72)").sql("CU.NomeCurso"),
         localiza::Campo("CodCurso").tipo("INTEGER").sql("C.CodCurso")});
    localiza::ParametrosPesquisa(*d, {{QStringLiteral("CodOrgao"), m_codOrgao.toLongLong()}});
    d->Escolhe([this](db::DataSet& q) {
        // Takes the plain course name, without the level shown in the list, as this text also goes
        // into the proposed file name.
        ComboEdit2->setText(q.field(QStringLiteral("NomeCurso")).asString());
        m_codCurso = QString::number(q.field(QStringLiteral("CodCurso")).asInteger());
    });
}

void TFormExtracaoCatraca::BitBtn1Click()
{
    if (m_codOrgao.isEmpty())
        return;
    const bool porCurso = RadioButton2->isChecked();
    if (porCurso && m_codCurso.isEmpty()) {
        ui::MessageService::instance().plain(u8("É necessário selecionar um curso antes!"));
        return;
    }
    OpcoesCatraca o;
    o.orgao = m_codOrgao.toLongLong();
    // Left unset for a whole unit, which is what makes Sql include the special students.
    if (porCurso)
        o.curso = m_codCurso.toLongLong();
    o.ativos = RadioButton4->isChecked();
    // Read once, so the cut-off for active students and the date in the file name come from the
    // same instant even around midnight.
    o.agora = db::Clock::instance().now();
    ExtracaoBDCatraca->svd_FileName =
        NomeArquivo(m_siglaOrgao, porCurso ? ComboEdit2->text() : QString(), o.agora.date());
    ExtracaoBDCatraca->setTextoSQL({Sql(o)});
    if (ExtracaoBDCatraca->Execute())
        ExtracaoBDCatraca->ExtraiParaArquivo();
}

void RegistraExtracaoCatraca(frame::TFormPrincipal& principal)
{
    // The action keeps a reference to principal, which must outlive it. The form is built inside
    // the inner function, so it takes the context as it is when the window is created.
    principal.LigaAcao(QStringLiteral("ActionExtracaoCatraca"), [&principal] {
        QWidget* janela = nullptr;
        principal.CriaJanela(
            TFormExtracaoCatraca::staticMetaObject, &janela, true,
            [&principal]() -> QWidget* { return new TFormExtracaoCatraca(principal.contexto()); });
    });
}

} // namespace relgeral
