/*
 * Runs the window that extracts database rows to a semicolon-separated text file. The kind of
 * extraction and the student situation are reduced to a variant number, which decides the offered
 * fields, the visible filters and the pick dialog that opens. The pick dialogs leave codes in
 * members; Criterios gathers these with dates, scope and order into one value, from which
 * SqlExtracao makes the statement. ExtrairArquivo refreshes the offered fields, reconciles the
 * chosen ones, queries, asks for a target and builds the text in memory before writing it.
 * AtualizaExtracao has to run before code that relies on m_variante or on the offered columns.
 */
#include "relatorios/geral/formextracaoarquivos.h"

#include "components/extracao/codificacao.h"
#include "components/extracao/extracaobd.h"
#include "components/localiza/pesquisa.h"
#include "components/ordenacao/panelordenacao.h"
#include "components/tipoafastamento/frameselecaotipoafastamento.h"
#include "frame/formprincipal.h"
#include "platform/db/clock.h"
#include "platform/db/querydataset.h"
#include "platform/report/pagemodel.h"
#include "platform/ui/filedialogs.h"
#include "platform/ui/messages.h"
#include "platform/util/paths.h"
#include "relatorios/geral/ativacao.h"
#include "relatorios/geral/textos.h"

#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace relgeral {

namespace {

const QString kAplicacaoExtracao = QStringLiteral("pg0001");
// Both the text shown in the pick edits and a marker that is compared: Criterios applies the
// country filter only while ComboEdit2 shows something else.
const QString kTodos = QStringLiteral("TODOS");

// Gives back the same pointer with its own type, so a widget can be created, named and assigned in
// one expression.
template <class W> W* nomeado(W* w, const char* nome)
{
    w->setObjectName(QLatin1String(nome));
    return w;
}

QToolButton* botaoExtracao(QWidget* pai, const char* nome, const QString& texto,
                           const QString& dica = {})
{
    auto* b = nomeado(new QToolButton(pai), nome);
    b->setText(texto);
    b->setToolTip(dica);
    return b;
}

// The result column of an offered or chosen item.
constexpr int kPapelColuna = Qt::UserRole;

// Holds the day alone; textoDoValor spells out the longer format where a time has to show.
const QString kDataHora = QStringLiteral("dd/MM/yyyy");

// A value as the file carries it: dates without a midnight time, a text the
// engine gave for a date column of a union read as that date.
QString textoDoValor(const db::Field& f)
{
    // A null becomes an empty field rather than being left out, so a row keeps as many fields as
    // the heading.
    if (f.isNull())
        return {};
    const QVariant v = f.value();
    QDateTime dt;
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(kDataHora);
    if (v.typeId() == QMetaType::QDateTime) {
        dt = v.toDateTime();
    } else if (v.typeId() == QMetaType::QString) {
        // The pattern is anchored at both ends, so only a text that is wholly a date is converted;
        // a date inside a longer text stays as it is. Being static, it is built once and not for
        // each value.
        static const QRegularExpression iso(
            QStringLiteral("^\\d{4}-\\d{2}-\\d{2}( \\d{2}:\\d{2}:\\d{2}(\\.\\d+)?)?$"));
        const QString s = v.toString();
        if (!iso.match(s).hasMatch())
            return s;
        // Ten characters can only be the form without a time, such as "2024-03-05", which becomes
        // "05/03/2024".
        if (s.size() == 10)
            return QDate::fromString(s, Qt::ISODate).toString(kDataHora);
        // Keeping 19 characters drops a fraction of a second, for which the format has no place:
        // "2024-03-05 14:30:00.123" is read as 14:30:00 of that day.
        dt = QDateTime::fromString(s.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    } else {
        return f.asString();
    }
    // Midnight stands for "no time", so "2024-03-05 00:00:00" comes out as "05/03/2024". A value
    // that really means midnight loses its time as well.
    if (dt.time() == QTime(0, 0))
        return dt.date().toString(kDataHora);
    return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

// The file has no quoting, so a character that a reader takes for the end of
// a field or of a line is replaced instead: a line break (of any kind) or a
// tab becomes a blank, a semicolon a comma, a double quote an apostrophe.
// A value that a spreadsheet would take for a formula gets a leading
// apostrophe, so that the spreadsheet shows it as text: spreadsheets skip
// leading blanks, so the first character that is not one decides.
QString valorDoArquivoExtracao(const QString& valor)
{
    QString v = extracao::ValorNumaLinha(valor);
    v.replace(QLatin1Char('\t'), QLatin1Char(' '));
    v.replace(QLatin1Char(';'), QLatin1Char(','));
    v.replace(QLatin1Char('"'), QLatin1Char('\''));
    static const QString formula = QStringLiteral("=+-@");
    const auto inicio = std::find_if(v.cbegin(), v.cend(), [](QChar c) { return !c.isSpace(); });
    // The apostrophe goes before the leading blanks, not before the sign: "  =A1" becomes "'
    // =A1". A negative number is marked too, so "-5" becomes "'-5". An empty or all-blank value
    // has no deciding character and is left alone.
    if (inicio != v.cend() && formula.contains(*inicio))
        v.prepend(QLatin1Char('\''));
    return v;
}

} // namespace

// Builds the widgets first and connects them afterwards, so the initial values set here start no
// handler. Item and button positions matter: tipo and escopo cast them straight to their
// enumerations.
TFormExtracaodeArquivos::TFormExtracaodeArquivos(const frame::Contexto& contexto, QWidget* parent)
    : TFormSelecaoRelatorio(contexto, kAplicacaoExtracao, false, parent)
{
    // The window frees itself when closed, so nobody who opened it may keep a pointer to it beyond
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FormExtracaodeArquivos"));
    setWindowTitle(QStringLiteral("Extrair Arquivos"));
    resize(630, 415);
    auto* layout = new QGridLayout(this);

    auto* extracao = new QGroupBox(QStringLiteral("Extração"), this);
    auto* le = new QVBoxLayout(extracao);
    ComboBoxExtrairDe = nomeado(new QComboBox(extracao), "ComboBoxExtrairDe");
    // The order has to follow TipoExtracao, because tipo casts the index. The first four entries
    // are also the ones for which ComboBoxExtrairDeChange shows the situation group, so a new
    // entry among them shifts that range too.
    ComboBoxExtrairDe->addItems({u8("Alunos"), u8("Alunos Especiais"), u8("Alunos e Especiais"),
                                 u8("Atividade de Ensino de Aluno"),
                                 u8("Docente Credenciado Ativo"),
                                 u8("Docente Credenciado Não Ativo"), u8("Orientações Ativas"),
                                 u8("Orientações Não Ativas"), u8("Proficiência")});
    // Starts with no kind chosen; AtualizaExtracao does nothing until there is one, so the field
    // lists stay empty.
    ComboBoxExtrairDe->setCurrentIndex(-1);
    le->addWidget(ComboBoxExtrairDe);
    RadioGroup1 = nomeado(new QGroupBox(u8("Situação do Aluno:"), extracao), "RadioGroup1");
    auto* ls = new QHBoxLayout(RadioGroup1);
    m_ativos = nomeado(new QRadioButton(u8("Ativos"), RadioGroup1), "RadioGroup1Ativos");
    m_naoAtivos = nomeado(new QRadioButton(u8("Não Ativos"), RadioGroup1), "RadioGroup1NaoAtivos");
    m_todos = nomeado(new QRadioButton(u8("Todos"), RadioGroup1), "RadioGroup1Todos");
    for (QRadioButton* r : {m_ativos, m_naoAtivos, m_todos})
        ls->addWidget(r);
    m_ativos->setChecked(true);
    RadioGroup1->hide();
    le->addWidget(RadioGroup1);

    RGTipoExt = nomeado(new QGroupBox(extracao), "RGTipoExt");
    auto* lt = new QHBoxLayout(RGTipoExt);
    // Listed in the order of EscopoExtracao, since escopo turns a button's position into the
    // enumeration value. The third button gets its text from SetaRGTipoExt, because its meaning
    // depends on the variant.
    const char* nomes[] = {"RGTipoExtGeral", "RGTipoExtPrograma", "RGTipoExtTerceiro",
                           "RGTipoExtAlunoEspecifico"};
    for (const char* n : nomes) {
        m_escopos << nomeado(new QRadioButton(RGTipoExt), n);
        lt->addWidget(m_escopos.last());
    }
    m_escopos[0]->setText(u8("Geral"));
    m_escopos[1]->setText(u8("Programa"));
    m_escopos[3]->setText(u8("Aluno Específico"));
    m_escopos[0]->setChecked(true);
    SetaRGTipoExt(u8("Curso"), true);
    le->addWidget(RGTipoExt);

    auto* picks = new QGridLayout;
    ComboEdit1 = nomeado(new QLineEdit(kTodos, extracao), "ComboEdit1");
    ComboEdit1Botao = botaoExtracao(extracao, "ComboEdit1Botao", QStringLiteral("..."));
    ComboEdit2 = nomeado(new QLineEdit(kTodos, extracao), "ComboEdit2");
    ComboEdit2Botao = botaoExtracao(extracao, "ComboEdit2Botao", QStringLiteral("..."));
    // Only the picks fill the edits.
    ComboEdit1->setReadOnly(true);
    ComboEdit2->setReadOnly(true);
    picks->addWidget(ComboEdit1, 0, 0);
    picks->addWidget(ComboEdit1Botao, 0, 1);
    picks->addWidget(new QLabel(u8("País"), extracao), 1, 0);
    picks->addWidget(ComboEdit2, 2, 0);
    picks->addWidget(ComboEdit2Botao, 2, 1);
    le->addLayout(picks);

    // The edits come in as references to pointers, so the call itself fills the members, such as
    // DtI1 and DtI2. The group is returned for the caller to place.
    auto datas = [this](QWidget* pai, const QString& titulo, QLineEdit*& de, QLineEdit*& ate,
                        const char* nomeDe, const char* nomeAte) {
        auto* g = new QGroupBox(titulo, pai);
        auto* l = new QGridLayout(g);
        de = nomeado(new QLineEdit(g), nomeDe);
        ate = nomeado(new QLineEdit(g), nomeAte);
        // With this mask an empty box still returns its two slashes as text, so a test for empty
        // text would not find it; the dates are read through DataDaCaixa instead.
        for (QLineEdit* e : {de, ate})
            e->setInputMask(QStringLiteral("99/99/9999;_"));
        l->addWidget(new QLabel(u8("De:"), g), 0, 0);
        l->addWidget(de, 0, 1);
        l->addWidget(new QLabel(u8("a"), g), 0, 2);
        l->addWidget(ate, 0, 3);
        return g;
    };
    le->addWidget(datas(extracao, u8("Ingresso"), DtI1, DtI2, "DtI1", "DtI2"));
    GroupBox3 = datas(extracao, u8("Afastamento"), DtA1, DtA2, "DtA1", "DtA2");
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    FrameSelecaoTipoDeAfastamento = new components::TFrameSelecaoTipoDeAfastamento(GroupBox3);
    FrameSelecaoTipoDeAfastamento->setObjectName(QStringLiteral("FrameSelecaoTipoDeAfastamento"));
    // The cast holds because datas gives its group a QGridLayout. The frame takes the second row
    // and spans the four columns that the dates use in the first.
    static_cast<QGridLayout*>(GroupBox3->layout())
        ->addWidget(FrameSelecaoTipoDeAfastamento, 1, 0, 1, 4);
    GroupBox3->hide();
    le->addWidget(GroupBox3);
    le->addStretch();
    layout->addWidget(extracao, 0, 0, 2, 1);

    auto* campos = new QGridLayout;
    campos->addWidget(new QLabel(u8("Campos disponíveis para extração:"), this), 0, 0);
    campos->addWidget(new QLabel(u8("Campos selecionados para extração:"), this), 0, 2);
    ListBoxDisponiveis = nomeado(new QListWidget(this), "ListBoxDisponiveis");
    ListBoxSelecionados = nomeado(new QListWidget(this), "ListBoxSelecionados");
    // Several entries can be marked at once, which is why the insert and remove handlers go
    // through the selection and not just the current item.
    for (QListWidget* l : {ListBoxDisponiveis, ListBoxSelecionados})
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    campos->addWidget(ListBoxDisponiveis, 1, 0);
    campos->addWidget(ListBoxSelecionados, 1, 2);
    auto* lb = new QVBoxLayout;
    auto* insTodos = botaoExtracao(this, "SpeedButtonInsTodosCampos", QStringLiteral(">>"),
                                   u8("Adiciona Todos"));
    auto* ins = botaoExtracao(this, "SpeedButtonInsCampos", QStringLiteral(">"),
                              u8("Adiciona Selecionado"));
    auto* rem =
        botaoExtracao(this, "SpeedButtonRemCampos", QStringLiteral("<"), u8("Remove Selecionado"));
    auto* remTodos =
        botaoExtracao(this, "SpeedButtonRemTodosCampos", QStringLiteral("<<"), u8("Remove Todos"));
    for (QToolButton* b : {insTodos, ins, rem, remTodos})
        lb->addWidget(b);
    campos->addLayout(lb, 1, 1);
    layout->addLayout(campos, 0, 1);

    auto* ordem = new QVBoxLayout;
    ordem->addWidget(new QLabel(u8("Classificar por:"), this));
    GridClassificacao = nomeado(new components::TPanelOrdenacao(this), "GridClassificacao");
    GridClassificacao->setHintOrdem(
        u8("Ordem de classificação\nalém de sua classificação Ascendente ou Descendente"));
    QStringList lista;
    // Each entry is a flag character followed by label and column, each closed by a semicolon; the
    // flag starts as 0. Criterios takes the same format apart, so the two have to change together,
    // and a label must not contain a semicolon.
    for (const EntradaClassificacao& e : classificacaoInicial())
        lista << QStringLiteral("0%1;%2;").arg(e.rotulo, e.coluna);
    GridClassificacao->setListaClassificacao(lista);
    // Held down, the arrows keep moving the entry.
    for (const char* seta : {"BTCima", "BTBaixo"})
        if (auto* b = GridClassificacao->findChild<QToolButton*>(QLatin1String(seta)))
            b->setAutoRepeat(true);
    ordem->addWidget(GridClassificacao);
    BitBtnExtrair = nomeado(new QPushButton(u8("Extrair Arquivo"), this), "BitBtnExtrair");
    ordem->addWidget(BitBtnExtrair);
    layout->addLayout(ordem, 1, 1);

    // The activated signal comes only from the user's choice, also when the same entry is chosen
    // again, and not from setCurrentIndex in code.
    connect(ComboBoxExtrairDe, &QComboBox::activated, this,
            [this] { ui::reportErrors([this] { ComboBoxExtrairDeChange(); }); });
    // These use clicked and not toggled, so a change of situation is handled once, rather than
    // once for the button going off and again for the one coming on.
    for (QRadioButton* r : {m_ativos, m_naoAtivos, m_todos})
        connect(r, &QRadioButton::clicked, this,
                [this] { ui::reportErrors([this] { RadioGroup1Click(); }); });
    // The scope buttons share the handler of the first pick button, so choosing a scope opens its
    // dialog at once, and the "..." button repeats the pick for the scope already checked.
    for (QRadioButton* r : m_escopos)
        ui::onClick(r, this, &TFormExtracaodeArquivos::ComboEdit1ButtonClick);
    ui::onClick(ComboEdit1Botao, this, &TFormExtracaodeArquivos::ComboEdit1ButtonClick);
    ui::onClick(ComboEdit2Botao, this, &TFormExtracaodeArquivos::ComboEdit2ButtonClick);
    ui::onClick(insTodos, this, &TFormExtracaodeArquivos::SpeedButtonInsTodosCamposClick);
    ui::onClick(ins, this, &TFormExtracaodeArquivos::SpeedButtonInsCamposClick);
    ui::onClick(rem, this, &TFormExtracaodeArquivos::SpeedButtonRemCamposClick);
    ui::onClick(remTodos, this, &TFormExtracaodeArquivos::SpeedButtonRemTodosCamposClick);
    ui::onClick(BitBtnExtrair, this, &TFormExtracaodeArquivos::ExtrairArquivo);
    connect(ListBoxDisponiveis, &QListWidget::itemDoubleClicked, this,
            [this] { SpeedButtonInsCamposClick(); });
    connect(ListBoxSelecionados, &QListWidget::itemDoubleClicked, this,
            [this] { SpeedButtonRemCamposClick(); });
    // The outer lambdas copy both pointers, because the loop's names are gone when the signal
    // comes; the inner ones may use references, as they run within the outer call.
    for (auto [de, ate] : {std::pair{DtI1, DtI2}, std::pair{DtA1, DtA2}}) {
        connect(de, &QLineEdit::editingFinished, this,
                [this, de, ate] { ui::reportErrors([&] { DataInicialMudou(de, ate); }); });
        connect(ate, &QLineEdit::editingFinished, this,
                [this, de, ate] { ui::reportErrors([&] { DataFinalMudou(de, ate); }); });
    }
    FrameSelecaoTipoDeAfastamento->CarregaTiposAfastamento(Conexao());
}

bool TFormExtracaodeArquivos::event(QEvent* e)
{
    // Every activation as the active child starts the choice again.
    if (e->type() == QEvent::Show && !property("ligado").toBool()) {
        // Show events come each time the window is shown again; the property makes sure that the
        // activation handler is installed only once.
        setProperty("ligado", true);
        VoltaAoNormalAoAtivar(*this,
                              [this] { ui::reportErrors([this] { ComboBoxExtrairDeChange(); }); });
    }
    return TFormSelecaoRelatorio::event(e);
}

// With nothing chosen the index is -1, which matches no entry of the list; AtualizaExtracao rules
// that out before it calls this.
TipoExtracao TFormExtracaodeArquivos::tipo() const
{
    return static_cast<TipoExtracao>(ComboBoxExtrairDe->currentIndex());
}

SituacaoExtracao TFormExtracaodeArquivos::situacao() const
{
    if (m_naoAtivos->isChecked())
        return SituacaoExtracao::NaoAtivos;
    // The active students are what remains when neither of the other two buttons is checked.
    return m_todos->isChecked() ? SituacaoExtracao::Todos : SituacaoExtracao::Ativos;
}

// The position in m_escopos is the enumeration value, and with no button checked the scope is the
// general one.
EscopoExtracao TFormExtracaodeArquivos::escopo() const
{
    for (int i = 0; i < m_escopos.size(); ++i)
        if (m_escopos[i]->isChecked())
            return static_cast<EscopoExtracao>(i);
    return EscopoExtracao::Geral;
}

// Takes a snapshot of the window's state for SqlExtracao and SqlEscolhaPessoa. The codes are
// copied whatever the scope, so one may date from an earlier pick; the scope is handed over along
// with them.
CriteriosExtracao TFormExtracaodeArquivos::Criterios() const
{
    CriteriosExtracao c;
    c.tipo = tipo();
    c.situacao = situacao();
    c.escopo = escopo();
    c.codOrgao = m_codOrgao;
    c.codCurso = m_codCurso;
    c.codPessoa = m_codPessoa;
    c.nrSeqAluno = m_nrSeqAluno;
    if (ComboEdit2->text() != kTodos)
        c.pais = m_codPais;
    c.ingressoDe = DataDaCaixa(DtI1);
    c.ingressoAte = DataDaCaixa(DtI2);
    // Asks whether the group is shown within this window, which stays true while the window itself
    // is hidden; isVisible would then say no and the dates would be lost.
    if (GroupBox3->isVisibleTo(this)) {
        c.afastamentoDe = DataDaCaixa(DtA1);
        c.afastamentoAte = DataDaCaixa(DtA2);
    }
    for (qlonglong codigo : const_cast<TFormExtracaodeArquivos*>(this)
                                ->FrameSelecaoTipoDeAfastamento->CodigosSelecionados())
        c.tiposAfastamento << int(codigo);
    c.escopoTotal = EscopoTotal();
    // Emptied so that the order comes from the panel's entries alone, whatever the new value
    // starts with.
    c.classificacao.clear();
    for (const QString& entrada : GridClassificacao->ListaClassificacao()) {
        // The flag is cut off before splitting: "1Nome;NomePessoa;" gives a true flag, the label
        // "Nome" and the column "NomePessoa". The last semicolon yields an empty third part that
        // is not used, and value returns an empty text where a part is absent.
        const QStringList partes = entrada.mid(1).split(QLatin1Char(';'));
        c.classificacao.append(
            {entrada.startsWith(QLatin1Char('1')), partes.value(0), partes.value(1)});
    }
    c.hoje = db::Clock::instance().today();
    return c;
}

// Starts the choice over, both for a new kind and on each activation of the window. The chosen
// fields are dropped because another kind may offer a different catalogue; the country and the
// entry dates stay.
void TFormExtracaodeArquivos::ComboBoxExtrairDeChange()
{
    const int i = ComboBoxExtrairDe->currentIndex();
    RadioGroup1->setVisible(i >= 0 && i <= 3);
    SetaFiltroGeral();
    ListBoxSelecionados->clear();
    AtualizaExtracao();
}

// Unlike a new kind, a new situation keeps the chosen fields. Those that the new variant does not
// offer are found by AtualizaObjSel when the file is extracted.
void TFormExtracaodeArquivos::RadioGroup1Click()
{
    AtualizaExtracao();
}

// A hidden button can still be checked, and escopo would still report it, so the scope goes back
// to the general one when the fourth button disappears.
void TFormExtracaodeArquivos::SetaRGTipoExt(const QString& terceiro, bool quarto)
{
    m_escopos[2]->setText(terceiro);
    m_escopos[3]->setVisible(quarto);
    if (!quarto && m_escopos[3]->isChecked())
        m_escopos[0]->setChecked(true);
}

// Brings the window into line with the kind and situation: works out the variant, then the
// leaving-date group, the scope labels and the offered fields. It may be repeated freely, as
// ExtrairArquivo does, since the chosen fields are not touched here.
void TFormExtracaodeArquivos::AtualizaExtracao()
{
    if (ComboBoxExtrairDe->currentIndex() < 0)
        return;
    m_variante = relgeral::VarianteExtracao(tipo(), situacao());
    // The group shows the leaving dates, and for students also the types.
    enum { Oculto, Datas, DatasETipos } afastamento = Oculto;
    switch (m_variante) {
    case 2:
    case 5:
    case 6:
    case 8:
        afastamento = Datas;
        break;
    case 4:
        afastamento = DatasETipos;
        break;
    default:
        break;
    }
    GroupBox3->setVisible(afastamento != Oculto);
    FrameSelecaoTipoDeAfastamento->setVisible(afastamento == DatasETipos);
    // Criterios already ignores a hidden group; clearing keeps dates typed for one variant from
    // coming back when another one shows the group again.
    if (afastamento == Oculto) {
        DtA1->clear();
        DtA2->clear();
    }
    // The third scope means a person for variants up to 2, 7 and 8, and a course for the others.
    // ComboEdit1ButtonClick makes the same division to choose the dialog, so label and dialog have
    // to be changed together.
    if (m_variante <= 2)
        SetaRGTipoExt(u8("Docente Específico"), false);
    else if (m_variante == 7 || m_variante == 8)
        SetaRGTipoExt(u8("Aluno Específico"), false);
    else
        SetaRGTipoExt(u8("Curso"), true);
    ListBoxDisponiveis->clear();
    for (const CampoExtracao& campo : CatalogoExtracao(m_variante)) {
        // Giving the list as parent adds the item to it and hands over ownership. The label is
        // what the user sees and what matches entries between the lists; the column travels in the
        // item's data.
        auto* item = new QListWidgetItem(campo.rotulo, ListBoxDisponiveis);
        item->setData(kPapelColuna, campo.coluna);
    }
}

// Also the way back from a cancelled program, course or person pick: without it the scope would
// stay on a choice for which nothing was picked. Checking the button in code sends no click, so no
// dialog opens again.
void TFormExtracaodeArquivos::SetaFiltroGeral()
{
    m_escopos[0]->setChecked(true);
    ComboEdit1->setFocus();
    ComboEdit1->setText(kTodos);
}

void TFormExtracaodeArquivos::ComboEdit1ButtonClick()
{
    switch (escopo()) {
    case EscopoExtracao::Geral:
        break;
    case EscopoExtracao::Programa:
        EscolhePrograma();
        break;
    case EscopoExtracao::Terceiro:
        // For example, variant 1 picks a person here, while variant 4 picks a course and leaves
        // the student to the fourth scope.
        if (m_variante <= 2 || m_variante == 7 || m_variante == 8)
            EscolhePessoa();
        else if (m_variante > 0)
            EscolheCurso();
        break;
    case EscopoExtracao::AlunoEspecifico:
        EscolhePessoa();
        break;
    }
}

void TFormExtracaodeArquivos::EscolhePrograma()
{
    // The rights helpers add text to the end of the FROM and WHERE pieces, so these must stay open
    // to a further table and condition. DISTINCT keeps a program from appearing once for each row
    // that the joins match.
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaPrograma", "Selecione o programa",
        {QStringLiteral("SELECT DISTINCT O.NomeOrgao, O.CodOrgao, O.SiglaOrgao"),
         QStringLiteral("FROM ADMINI.ORGAO O, ADMINI.ORGAOQORVA OU") + TabelaDireitos(),
         QStringLiteral("WHERE OU.CodOrgao = O.CodOrgao AND OU.TipoOrgao = 11") +
             CondicaoDireitos(QStringLiteral("O.CodOrgao")),
         QStringLiteral("ORDER BY O.NomeOrgao")},
        {localiza::Campo("SiglaOrgao", "Sigla")
             .tipo("VARCHAR(20)")
             .largura(80)
             .sql("O.SiglaOrgao")
             .visivel(),
         localiza::Campo("NomeOrgao", "Nome do Programa")
             .tipo("VARCHAR(72)")
             .largura(300)
             .sql("O.NomeOrgao")
             .visivel()
             .consulta(),
         localiza::Campo("CodOrgao").tipo("INTEGER").sql("O.CodOrgao")});
    // The condition added by CondicaoDireitos goes with these parameters, so they are set before
    // Escolhe.
    localiza::ParametrosPesquisa(*d, ParametrosDireitos());
    if (!d->Escolhe([this](db::DataSet& q) {
            ComboEdit1->setText(q.field(QStringLiteral("NomeOrgao")).asString());
            m_codOrgao = q.field(QStringLiteral("CodOrgao")).asInteger();
        }))
        SetaFiltroGeral();
}

// Works like EscolhePrograma, but one pick sets two codes: the course and the program it belongs
// to, which replaces a program picked earlier.
void TFormExtracaodeArquivos::EscolheCurso()
{
    // The order names the alias and not CU.NomeCurso, because with DISTINCT it has to be one of
    // the selected expressions, here the upper-case name.
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaCurso", "Selecione o curso",
        {QStringLiteral("SELECT DISTINCT UPPER(CU.NomeCurso) AS NomeCurso, CPG.CodCurso,"
                        " UPPER(NCPG.NomeNivelCursoPG) AS NomeNivelCursoPG, CPG.CodOrgao"),
         QStringLiteral("FROM CURSOQORVA CU, CURSOPG CPG, NIVELCURSOPG NCPG") + TabelaDireitos(),
         QStringLiteral("WHERE CPG.CodCurso = CU.CodCurso AND NCPG.CodNivelCursoPG ="
                        " CPG.CodNivelCursoPG") +
             CondicaoDireitos(QStringLiteral("CPG.CodOrgao")),
         QStringLiteral("ORDER BY NomeCurso")},
        {localiza::Campo("NomeCurso", "Nome do Curso")
             .tipo("VARCHAR(72)")
             .largura(300)
             .sql("CU.NomeCurso")
             .visivel()
             .consulta(),
         localiza::Campo("NomeNivelCursoPG", "Nível do Curso")
             .tipo("VARCHAR(72)")
             .largura(150)
             .sql("NCPG.NomeNivelCursoPG")
             .visivel(),
         localiza::Campo("CodCurso").tipo("INTEGER").sql("CPG.CodCurso"),
         localiza::Campo("CodOrgao").tipo("INTEGER").sql("CPG.CodOrgao")});
    localiza::ParametrosPesquisa(*d, ParametrosDireitos());
    if (!d->Escolhe([this](db::DataSet& q) {
            ComboEdit1->setText(q.field(QStringLiteral("NomeCurso")).asString());
            m_codCurso = q.field(QStringLiteral("CodCurso")).asInteger();
            m_codOrgao = q.field(QStringLiteral("CodOrgao")).asInteger();
        }))
        SetaFiltroGeral();
}

// The list of people is made from the same criteria as the extraction, taken at the moment of the
// click. Filters changed after the pick do not alter the person already stored.
void TFormExtracaodeArquivos::EscolhePessoa()
{
    const db::Statement st = SqlEscolhaPessoa(Criterios());
    const int v = m_variante;
    // False for variants up to 2 and for 5 and 6, whose dialogs then show no enrolment column.
    const bool matricula = v == 3 || v == 4 || v == 7 || v == 8 || v >= 9;
    localiza::TCamposDeConsulta campos = {localiza::Campo("CodPessoa", "Cartão")
                                              .tipo("INTEGER")
                                              .largura(80)
                                              .sql("X.CodPessoa")
                                              .visivel()};
    // Added between the card number and the name because the order of adding is the order of the
    // fields; that is why the rest follow in a loop instead of standing in the first list.
    if (matricula)
        campos.AdicionaCampo(localiza::Campo("MatriculaAluno", "Matrícula Aluno")
                                 .tipo("VARCHAR(20)")
                                 .largura(100)
                                 .visivel());
    for (localiza::TRegCampoConsulta campo :
         {localiza::Campo("NomePessoa", "Nome Pessoa")
              .tipo("VARCHAR(72)")
              .largura(300)
              .sql("X.NomePessoa")
              .visivel()
              .consulta(),
          localiza::Campo("NomePais", "País").tipo("VARCHAR(40)").largura(100).visivel(),
          localiza::Campo("DenominacaoEscolaridade", "Escolaridade")
              .tipo("VARCHAR(40)")
              .largura(100)
              .visivel(),
          localiza::Campo("InstituicaoEnsino", "Instituição de Ensino")
              .tipo("VARCHAR(60)")
              .largura(150)
              .visivel(),
          localiza::Campo("NrSeqAluno").tipo("INTEGER")})
        campos.AdicionaCampo(campo);
    // The dialog's name follows the variant: 3, 4 and those from 9 on fall through to the last
    // one.
    const char* nome = v <= 2             ? "LocalizaDocente"
                       : v == 5           ? "LocalizaAlunoAtividade"
                       : v == 6           ? "LocalizaAluno"
                       : v == 7 || v == 8 ? "LocalizaAlunoEspecial"
                                          : "LocalizaAlunoCurso";
    // Only the activities' students are listed as the dialog opens.
    auto d = localiza::CriaPesquisa(Conexao(), this, nome, "Selecione", {st.sql}, campos, v == 5);
    localiza::ParametrosPesquisa(*d, st.params);
    if (!d->Escolhe([this](db::DataSet& q) {
            // Person and student sequence come from the same row, so the two codes always describe
            // one pick.
            ComboEdit1->setText(q.field(QStringLiteral("NomePessoa")).asString());
            m_codPessoa = q.field(QStringLiteral("CodPessoa")).asInteger();
            m_nrSeqAluno = q.field(QStringLiteral("NrSeqAluno")).asInteger();
        }))
        SetaFiltroGeral();
}

// The countries carry no rights condition, so no parameters are set. Cancelling resets only the
// text, which is enough because Criterios looks at the text before it uses m_codPais.
void TFormExtracaodeArquivos::ComboEdit2ButtonClick()
{
    auto d = localiza::CriaPesquisa(Conexao(), this, "LocalizaPais", "Selecione o país",
                                    {QStringLiteral("SELECT NomePais, CodPais"),
                                     QStringLiteral("FROM ADMINI.PAIS"),
                                     QStringLiteral("ORDER BY NomePais")},
                                    {localiza::Campo("NomePais", u8("País").toUtf8().constData())
                                         .tipo("VARCHAR(72)")
                                         .largura(300)
                                         .sql("NomePais")
                                         .visivel()
                                         .consulta(),
                                     localiza::Campo("CodPais").tipo("INTEGER").sql("CodPais")});
    if (!d->Escolhe([this](db::DataSet& q) {
            ComboEdit2->setText(q.field(QStringLiteral("NomePais")).asString());
            m_codPais = q.field(QStringLiteral("CodPais")).asInteger();
        }))
        ComboEdit2->setText(kTodos);
}

// Keeps the interval in order by moving its end: with 10/05/2024 as start and 01/05/2024 as end,
// the end becomes 10/05/2024. If either box holds no date, nothing happens. Text set in code does
// not raise editingFinished, so the handlers do not call each other.
void TFormExtracaodeArquivos::DataInicialMudou(QLineEdit* de, QLineEdit* ate)
{
    const std::optional<QDate> inicio = DataDaCaixa(de);
    const std::optional<QDate> fim = DataDaCaixa(ate);
    if (inicio && fim && *fim < *inicio)
        ate->setText(inicio->toString(QStringLiteral("dd/MM/yyyy")));
}

// The same rule applies whichever box was edited, so an end typed before the start is itself
// replaced by the start.
void TFormExtracaodeArquivos::DataFinalMudou(QLineEdit* de, QLineEdit* ate)
{
    DataInicialMudou(de, ate);
}

// Fields are told apart by their label alone, so two catalogue entries with the same label could
// not both be inserted one by one.
bool TFormExtracaodeArquivos::NaoExistente(const QString& rotulo) const
{
    return ListBoxSelecionados->findItems(rotulo, Qt::MatchExactly).isEmpty();
}

void TFormExtracaodeArquivos::SpeedButtonInsTodosCamposClick()
{
    // Clearing first avoids duplicates and puts the chosen fields in the offered order. Clones are
    // added because an item can belong to only one list.
    ListBoxSelecionados->clear();
    for (int i = 0; i < ListBoxDisponiveis->count(); ++i)
        ListBoxSelecionados->addItem(ListBoxDisponiveis->item(i)->clone());
}

void TFormExtracaodeArquivos::SpeedButtonInsCamposClick()
{
    if (!ListBoxDisponiveis->currentItem())
        return;
    for (int i = 0; i < ListBoxDisponiveis->count(); ++i) {
        QListWidgetItem* item = ListBoxDisponiveis->item(i);
        // Fields already chosen are skipped, and new ones go to the end, so the order of insertion
        // becomes the order of the columns in the file.
        if (item->isSelected() && NaoExistente(item->text()))
            ListBoxSelecionados->addItem(item->clone());
    }
}

void TFormExtracaodeArquivos::SpeedButtonRemCamposClick()
{
    if (!ListBoxSelecionados->currentItem())
        return;
    // Deleting an item also takes it out of its list. The loop is not disturbed, because
    // selectedItems returned a separate list of pointers.
    for (QListWidgetItem* item : ListBoxSelecionados->selectedItems())
        delete item;
}

void TFormExtracaodeArquivos::SpeedButtonRemTodosCamposClick()
{
    ListBoxSelecionados->clear();
}

// Reconciles the chosen fields with what the current variant offers, and needs AtualizaExtracao to
// have run just before. It returns false when something was removed, which stops the extraction so
// that the user sees the shorter list first; a second attempt then passes if fields remain.
bool TFormExtracaodeArquivos::AtualizaObjSel()
{
    QStringList retirados;
    // Going backwards, a deletion does not shift the items still to be looked at. Prepending puts
    // the names back in list order for the message.
    for (int i = ListBoxSelecionados->count() - 1; i >= 0; --i) {
        QListWidgetItem* escolhido = ListBoxSelecionados->item(i);
        const QList<QListWidgetItem*> oferecido =
            ListBoxDisponiveis->findItems(escolhido->text(), Qt::MatchExactly);
        if (oferecido.isEmpty()) {
            retirados.prepend(escolhido->text());
            delete escolhido;
        } else {
            // The same label may stand for another result column in another variant, so the column
            // is taken afresh from the offered item.
            escolhido->setData(kPapelColuna, oferecido.first()->data(kPapelColuna));
        }
    }
    if (retirados.isEmpty())
        return true;
    ui::MessageService::instance().warning(
        u8("Esta extração não tem o(s) campo(s) %1, retirado(s) dos campos selecionados. "
           "Nenhum arquivo foi gerado.")
            .arg(retirados.join(QStringLiteral(", "))));
    return false;
}

// Every check that can end the extraction comes before the writing, so an early return leaves an
// existing file untouched.
void TFormExtracaodeArquivos::ExtrairArquivo()
{
    // Makes m_variante and the offered fields match the controls before the choice is checked and
    // the statement is built from them.
    AtualizaExtracao();
    if (!AtualizaObjSel())
        return;
    if (ListBoxSelecionados->count() == 0) {
        ui::MessageService::instance().warning(
            u8("Não há campos selecionados para a extração de arquivo!"));
        return;
    }
    const db::Statement st = SqlExtracao(Criterios());
    db::QueryDataSet q(Conexao(), st.sql);
    for (auto it = st.params.cbegin(); it != st.params.cend(); ++it)
        q.setParam(it.key(), it.value());
    // Rows are fetched in packets of up to 2000 as the loop below advances, rather than all at
    // opening.
    q.setFetchMode(db::FetchMode::Lazy);
    q.setPacketRows(2000);
    q.open();
    // Tested before the file dialog, so nobody is asked for a name when there is nothing to write.
    if (q.isEmpty()) {
        ui::MessageService::instance().warning(u8("Não há dados para extração de arquivo!"));
        return;
    }
    QString arquivo = ui::FileDialogProvider::instance().saveFileName(
        u8("Extrair para arquivo"), {}, u8("Todos os Arquivos (*.*);;Documentos de texto (*.txt)"));
    // An empty name means that the dialog was cancelled, so the extraction ends without a message.
    if (arquivo.isEmpty())
        return;
    // "dados" becomes "dados.txt", while "dados.csv" stays. This comes before the two tests below
    // because they have to look at the name that will really be written.
    if (QFileInfo(arquivo).suffix().isEmpty())
        arquivo += QStringLiteral(".txt");
    // A FIFO, a device or a folder is refused before anything opens it, as a
    // file that cannot be created.
    if (!report::writableTarget(arquivo)) {
        ui::MessageService::instance().error(
            u8("O arquivo não pôde ser criado! Por favor, verifique."));
        return;
    }
    if (QFileInfo(arquivo).isReadable() &&
        !ui::MessageService::instance().question(
            u8("O arquivo selecionado já existe!Tem certeza de que quer sobrescrevê-lo?")))
        return;

    // Settles the position and the padding of each chosen field once, so that no row has to look a
    // column up by name.
    struct Coluna
    {
        int indice;
        bool cpf;
    };
    QList<Coluna> colunas;
    QStringList titulos;
    for (int i = 0; i < ListBoxSelecionados->count(); ++i) {
        const QListWidgetItem* item = ListBoxSelecionados->item(i);
        titulos << item->text();
        // The padding depends on the label being exactly "CPF"; a changed label in the catalogue
        // would switch it off without any error.
        colunas.append({q.field(item->data(kPapelColuna).toString()).index(),
                        item->text() == QLatin1String("CPF")});
    }
    // One encoder serves the whole file, heading included, and appends to the same byte array.
    extracao::Codificacao codificacao(extracao::CodificacaoPadrao());
    QByteArray bytes;
    auto linha = [&](const QString& texto) {
        codificacao.acrescenta(texto, bytes);
        // Lines end in CR and LF on every platform, since the bytes are written as they stand
        // here.
        bytes.append("\r\n", 2);
    };
    linha(titulos.join(QStringLiteral("; ")));
    QStringList valores;
    for (; !q.eof(); q.next()) {
        valores.clear();
        for (const Coluna& c : std::as_const(colunas)) {
            QString v = textoDoValor(q.field(c.indice));
            // Restores leading zeros that a numeric column does not keep: 1234567890 has ten
            // digits and becomes "01234567890". It is done before valorDoArquivoExtracao, which
            // could lengthen the text with an apostrophe.
            if (c.cpf && v.size() < 11)
                v = v.rightJustified(11, QLatin1Char('0'));
            valores << valorDoArquivoExtracao(v);
        }
        linha(valores.join(QStringLiteral("; ")));
    }
    // Written beside the old file, which is replaced only when complete.
    if (!util::writeFileAtomically(arquivo, bytes)) {
        ui::MessageService::instance().error(
            u8("O arquivo não pôde ser criado! Por favor, verifique."));
        return;
    }
    ui::MessageService::instance().information(u8("O arquivo foi criado com sucesso."));
}

void RegistraExtracaoArquivos(frame::TFormPrincipal& principal)
{
    // The action holds a reference to the main window, which therefore has to outlive it. The form
    // is made by the inner lambda, at the moment CriaJanela asks for it. The pointer received in
    // janela is dropped, in keeping with a window that deletes itself on closing.
    principal.LigaAcao(QStringLiteral("ActionExtrairArquivos"), [&principal] {
        QWidget* janela = nullptr;
        principal.CriaJanela(TFormExtracaodeArquivos::staticMetaObject, &janela, true,
                             [&principal]() -> QWidget* {
                                 return new TFormExtracaodeArquivos(principal.contexto());
                             });
    });
}

} // namespace relgeral
