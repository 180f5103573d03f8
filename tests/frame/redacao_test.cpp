// Every database error reaches the person in the program's words: a duplicate
// key met by a save or by a button's own statement reads the same.
#include "frame/formancestral.h"
#include "platform/db/dialect.h"
#include "platform/db/querydataset.h"
#include "platform/ui/messages.h"
#include "tests/support/janelafixture.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kDuplicadaRedacao = QStringLiteral("Existe um registro que usa esse código!");

// A record window over TIPOALUNO with no error handler of its own, and a
// button that inserts a row by its own statement.
class JanelaRedacao : public frame::TFormAncestral
{
    Q_OBJECT

public:
    explicit JanelaRedacao(const frame::Contexto& contexto)
        : TFormAncestral(contexto), query(contexto.db)
    {
        setObjectName(QStringLiteral("JanelaRedacao"));
        query.setCachedUpdates(true);
        query.setSql(QStringLiteral("SELECT CodTipoAluno, NomeTipoAluno FROM TIPOALUNO"));
        query.setUpdateObject(db::UpdateSql::forTable(
            db::Dialect::of(query.database()), QStringLiteral("TIPOALUNO"),
            {QStringLiteral("CodTipoAluno")}, {QStringLiteral("NomeTipoAluno")}));
        query.open();
        botao = new QPushButton(QStringLiteral("Insere"), this);
        botao->setObjectName(QStringLiteral("BotaoInsere"));
        (new QVBoxLayout(this))->addWidget(botao);
        connect(botao, &QPushButton::clicked, this, [this] {
            ui::reportErrors([this] {
                db::exec(query.database(), QStringLiteral("INSERT INTO TIPOALUNO (CodTipoAluno, "
                                                          "NomeTipoAluno) VALUES (1, 'Outro')"));
            });
        });
        SetDataSetAtivo(&query);
        SetIDENTIFICACAO(QStringLiteral("pg0035"));
        FormCreate();
    }

    db::QueryDataSet query;
    QPushButton* botao = nullptr;
};

class RedacaoTest : public janelatest::JanelaTest
{
};

TEST_F(RedacaoTest, ADuplicateKeyReadsAsTheProgramsMessageFromASaveOrAButton)
{
    exec(QStringLiteral(
        "INSERT INTO TIPOALUNO (CodTipoAluno, NomeTipoAluno) VALUES (1, 'Regular')"));
    JanelaRedacao* janela = nullptr;
    principal->CriaJanela(janela);
    settle();
    ASSERT_NE(janela, nullptr);

    aciona("ActionNovo");
    janela->query.field(QStringLiteral("CodTipoAluno")).setValue(1);
    janela->query.field(QStringLiteral("NomeTipoAluno")).setValue(QStringLiteral("Repetido"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{kDuplicadaRedacao});
    EXPECT_EQ(janela->query.state(), db::DataSetState::Insert);
    aciona("ActionCancelar");
    novasMensagens();

    QTest::mouseClick(janela->botao, Qt::LeftButton);
    settle();
    EXPECT_EQ(novasMensagens(), QStringList{kDuplicadaRedacao});
    EXPECT_EQ(messages->shown().last().kind, ui::MessageKind::Error);
}

} // namespace

#include "redacao_test.moc"
