#pragma once

#include "cursos/colunasgrade.h"
#include "frame/formcadastroancestral.h"

#include <QList>
#include <vector>

namespace ui {
class DBEdit;
}

namespace cursos {

// How a reference window checks the name before saving.
enum class Validacao {
    A,          // inside the save: "É necessário preencher o campo Denominação"
    B,          // before the save, with the member's own message
    BA,         // both
    CodigoENome // the typed code and the name, each with the required-field box
};

// How a new row gets its code.
enum class NovoCodigo {
    MaisUm,   // largest + 1
    UmDigito, // one character "1" to "9"
    Digitado  // typed by the user
};

// What an insert or edit locks, and where the focus goes.
enum Trava : unsigned {
    TravaGrade = 0x1,
    TravaLocalizador = 0x2,
    TravaNavegador = 0x4,
    FocoAoEditar = 0x8,   // the name edit, on Novo and Alterar
    FocoNaInclusao = 0x10 // the name edit, on Novo only
};

enum class Controle { Edit, Radio, Combo, Memo };

struct Opcao
{
    const char* texto;
    const char* valor;
};

// A column beyond key and name, and the control that edits it.
struct Extra
{
    const char* campo;
    Controle controle;
    const char* nomeControle;
    const char* rotulo;
    int tamanho = 0; // characters of the edit; 0: the column's
    bool inteiro = false;
    std::vector<Opcao> opcoes = {}; // radio buttons and combo items
    int colunas = 1;
    const char* valorInicial = nullptr; // of a new row
    const char* obrigatorio = nullptr;  // message when left empty
    const char* sufixo = nullptr;       // text after the control
    bool aoLado = false;                // on the row of the control before it
};

// A text shown for the value of another column.
struct Calculado
{
    const char* campo;
    const char* origem;
    std::vector<Opcao> textos; // value -> text
    const char* outro;         // the text of any other value
    int tamanho;
};

// One reference table and how its window treats it.
struct Membro
{
    const char* janela; // the window's name: the key it is found by
    const char* titulo;
    const char* tabela;
    const char* aplicacao;
    const char* chave;
    bool chaveTexto = false; // a one-character code
    const char* nome = nullptr;
    int tamanhoNome = 72;
    const char* nomeEdit = "DBEditDenominacao";
    Validacao validacao = Validacao::A;
    const char* mensagemB = nullptr; // style B
    NovoCodigo codigo = NovoCodigo::MaisUm;
    bool barraDeTitulo = false;
    bool corObrigatoria = false;
    unsigned travas = TravaGrade | TravaLocalizador | TravaNavegador | FocoAoEditar;
    std::vector<Extra> extras = {};
    std::vector<Calculado> calculados = {};
    // Grid columns in order; empty: the name under "Denominação".
    std::vector<Coluna> grade = {};
    bool todasAsColunas = false; // every column under its own name
    const char* ordem = nullptr; // ORDER BY
    const char* sql = nullptr;   // a query of its own (key, name, extras)
};

// The member of a window name; throws std::out_of_range for another name.
const Membro& membro(const char* janela);
const std::vector<Membro>& membros();

// The window of one reference table, built from its member entry.
class TFormTabelaApoio : public frame::TFormCadastroAncestral
{
    Q_OBJECT

public:
    TFormTabelaApoio(const frame::Contexto& contexto, const Membro& membro,
                     QWidget* parent = nullptr);
    ~TFormTabelaApoio() override;

    void AlteraEstadoForm(EstadoForm estado) override;
    void Inclusao() override;
    // The table the window keeps; windows of one table are found by its name.
    const Membro& MembroDaJanela() const { return m_membro; }

protected:
    void FormCreate() override;
    void FormActivate() override;
    bool PassouConsistenciaAntesSalvamento(QWidget*& controle, QString& mensagem) override;

    // Inside the save, before the row is posted: the member's checks. Throws
    // db::Abort after telling the user.
    virtual void QueryBeforePost(db::DataSet& query);
    // Refuses with a box and db::Abort.
    [[noreturn]] void recusa(const QString& mensagem);

    const Membro& m_membro;
    ui::DBEdit* m_nome = nullptr;
    ui::DBEdit* m_codigo = nullptr; // typed codes only
    QList<QWidget*> m_extras;

private:
    void montaControles();
    void montaQuery();
    void ordenaColunas();
    QVariant proximoDigito(const QSqlDatabase& base) const;
};

} // namespace cursos
