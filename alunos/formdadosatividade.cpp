/*
 * Fills a window with what is recorded of one history item. Mostra writes the unit, course and
 * level of the link, empties the six numbered label and field pairs, then picks a branch by the
 * item's activity text and fills the pairs that kind needs, from the item itself, from a query or
 * from both. The pairs are written through Dado, which hides a pair without a label, so the rows
 * left over do not show. The database is only read here.
 */
#include "alunos/formdadosatividade.h"

#include "alunos/comum.h"
#include "platform/db/sql.h"
#include "platform/ui/widgets.h"
#include "ui_formdadosatividade.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>

namespace alunos {

namespace {

// An invalid date gives an empty text, so its row can still show the label beside a blank field. 5
// March 2020 gives 05/03/2020.
QString textoData(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace

TFormDadosAtividade::TFormDadosAtividade(const QSqlDatabase& base, QWidget* parent)
    : QWidget(parent), m_db(base), ui(std::make_unique<Ui::TFormDadosAtividade>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FormDadosAtividade"));
    // The parent is looked up at the click because an MDI area gives the widget its subwindow as
    // parent only after construction. The subwindow is then the one to close.
    connect(ui->BotaoOk, &QAbstractButton::clicked, this, [this] {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->close();
        else
            close();
    });
}

TFormDadosAtividade::~TFormDadosAtividade()
{
    // This runs while m_db and the generated ui object still exist, as members are destroyed after
    // the destructor's body.
    ui::detachChildren(*this);
}

void TFormDadosAtividade::Dado(int linha, const QString& rotulo, const QString& valor)
{
    auto* l = findChild<QLabel*>(QStringLiteral("LabelDado%1").arg(linha));
    auto* e = findChild<QLineEdit*>(QStringLiteral("EditDado%1").arg(linha));
    l->setText(rotulo);
    e->setText(valor);
    l->setVisible(!rotulo.isEmpty());
    e->setVisible(!rotulo.isEmpty());
}

// Can be called again for another item, because every field is overwritten or emptied before the
// branch for the new item runs.
void TFormDadosAtividade::Mostra(qlonglong pessoa, qlonglong vinculo, const historico::Item& item)
{
    db::Params p{{QStringLiteral("P"), pessoa},
                 {QStringLiteral("N"), vinculo},
                 {QStringLiteral("A"), item.NrSeqAcompanhaAtividade}};
    // Unit and level come by left joins, so a course lacking either still gives a row. A link
    // whose course has no CURSOQORVA row gives none, and the three fields are then emptied.
    const db::RowSet origem = db::select(
        m_db,
        QStringLiteral("SELECT O.NomeOrgao, Q.NomeCurso, N.NomeNivelCursoPG FROM ALUNOCURSOPG AC "
                       "JOIN CURSOPG C ON C.CodCurso = AC.CodCurso JOIN CURSOQORVA Q ON "
                       "Q.CodCurso = C.CodCurso LEFT JOIN ADMINI.ORGAO O ON O.CodOrgao = "
                       "C.CodOrgao LEFT JOIN NIVELCURSOPG N ON N.CodNivelCursoPG = "
                       "C.CodNivelCursoPG WHERE AC.CodPessoa = :P AND AC.NrSeqAlunoCursoPG = :N"),
        p);
    ui->EditOrgao->setText(origem.isEmpty() ? QString()
                                            : origem.text(0, QStringLiteral("NomeOrgao")));
    ui->EditCurso->setText(origem.isEmpty() ? QString()
                                            : origem.text(0, QStringLiteral("NomeCurso")));
    ui->EditNivel->setText(origem.isEmpty() ? QString()
                                            : origem.text(0, QStringLiteral("NomeNivelCursoPG")));
    ui->EditAtividade->setText(item.Atividade);
    // Each branch writes just its own rows. Without this, a project, which uses two, would keep
    // rows 3 to 6 of a teaching internship shown before it.
    for (int i = 1; i <= 6; ++i)
        Dado(i, {}, {});
    // Without values of its own a statement gets P, N and A from above. A set passed in replaces
    // these and is not merged with them, so it must be complete.
    auto linha = [&](const QString& sql, const db::Params& params = {}) {
        const db::RowSet rs = db::select(m_db, sql, params.isEmpty() ? p : params);
        return rs;
    };
    const QString& a = item.Atividade;
    // The first match wins, so the order counts: the test for external items comes before Recital
    // and Publicação, and an external item with one of those texts is shown as external.
    if (a == u8("Projeto")) {
        Dado(1, u8("Título:"), item.Titulo);
        Dado(2, u8("Data de Início:"), textoData(item.Data));
    } else if (a == u8("Estágio Docente")) {
        const db::RowSet rs = linha(QStringLiteral(
            "SELECT AE.NomeAtividadeEnsino, E.CodTurma, PE.NomePessoa FROM ESTAGIODOCENCIA E "
            "LEFT JOIN ATIVIDADEENSINO AE ON AE.CodAtividadeEnsino = E.CodAtividadeEnsino "
            "LEFT JOIN ADMINI.PESSOA PE ON PE.CodPessoa = E.CodPessoaOrientador WHERE "
            "E.CodPessoa = :P AND E.NrSeqAlunoCursoPG = :N AND E.NrSeqAcompanhaAtividade = :A"));
        // These three come from the item, so they appear even when the query finds no row.
        Dado(1, u8("Período:"), item.Periodo);
        Dado(2, u8("Conceito:"), item.Conceito);
        Dado(3, u8("Situação:"), item.Situacao);
        if (!rs.isEmpty()) {
            Dado(4, u8("Atividade de Ensino:"), rs.text(0, QStringLiteral("NomeAtividadeEnsino")));
            Dado(5, u8("Turma:"), rs.text(0, QStringLiteral("CodTurma")));
            Dado(6, u8("Orientador:"), rs.text(0, QStringLiteral("NomePessoa")));
        }
    } else if (a == u8("Exame de Qualificação")) {
        const db::RowSet rs = linha(QStringLiteral(
            "SELECT T.DenominaModalidadeExameQualifi, E.ParecerFavoravel FROM "
            "EXAMEQUALIFICACAOPG E LEFT JOIN TIPOMODALIDADEEXAMEQUALIFICA T ON "
            "T.CodModalidadeExameQualificacao = E.CodModalidadeExameQualificacao WHERE "
            "E.CodPessoa = :P AND E.NrSeqAlunoCursoPG = :N AND E.NrSeqAcompanhaAtividade = :A"));
        if (!rs.isEmpty()) {
            const QString parecer = rs.text(0, QStringLiteral("ParecerFavoravel"));
            Dado(1, u8("Modalidade:"),
                 rs.text(0, QStringLiteral("DenominaModalidadeExameQualifi")));
            // S gives Sim and N gives Não. Another value leaves the field blank with its label
            // still shown.
            Dado(2, u8("Parecer Favorável:"),
                 parecer == QLatin1String("S")   ? u8("Sim")
                 : parecer == QLatin1String("N") ? u8("Não")
                                                 : QString());
        }
    } else if (a == u8("Trabalho Individual")) {
        Dado(1, u8("Data de Início:"), textoData(item.Data));
        Dado(2, u8("Conceito:"), item.Conceito);
    } else if (item.externo()) {
        // An external activity is found by person and its own code, without the link's number,
        // hence the separate set of values.
        const db::RowSet rs = linha(
            QStringLiteral("SELECT X.NomeAtividadeExtra, X.Conceito, X.NomeDocente, "
                           "N.NomeNivelCursoPG FROM HISTORICOATIVIDADEEXTRA X LEFT JOIN CURSOPG C "
                           "ON C.CodCurso = X.CodCurso LEFT JOIN NIVELCURSOPG N ON "
                           "N.CodNivelCursoPG = C.CodNivelCursoPG WHERE X.CodPessoa = :P AND "
                           "X.CodAtividadeExtra = :X"),
            {{QStringLiteral("P"), pessoa}, {QStringLiteral("X"), item.CodAtividadeExtra}});
        if (!rs.isEmpty()) {
            Dado(1, u8("Atividade:"), rs.text(0, QStringLiteral("NomeAtividadeExtra")));
            Dado(2, u8("Conceito:"), rs.text(0, QStringLiteral("Conceito")));
            Dado(3, u8("Docente:"), rs.text(0, QStringLiteral("NomeDocente")));
            // Replaces the link's level, written above, with that of the course recorded for the
            // external activity. Unit and course remain those of the link.
            ui->EditNivel->setText(rs.text(0, QStringLiteral("NomeNivelCursoPG")));
        }
    } else if (a == u8("Recital")) {
        // Only the first row is shown, so with several recitals for the activity the ordering
        // makes it the one with the lowest NrSeqRecital.
        const db::RowSet rs = linha(QStringLiteral(
            "SELECT T.DenominacaoTipoRecital, I.DenominacaoInstrumentoMusical FROM RECITAL R "
            "LEFT JOIN TIPORECITAL T ON T.CodTipoRecital = R.CodTipoRecital LEFT JOIN "
            "INSTRUMENTOMUSICAL I ON I.CodInstrumentoMusical = R.CodInstrumentoMusical WHERE "
            "R.CodPessoa = :P AND R.NrSeqAlunoCursoPG = :N AND R.NrSeqAcompanhaAtividade = :A "
            "ORDER BY R.NrSeqRecital"));
        Dado(1, u8("Título:"), item.Titulo);
        Dado(2, u8("Data:"), textoData(item.Data));
        if (!rs.isEmpty()) {
            Dado(3, u8("Tipo de Recital:"), rs.text(0, QStringLiteral("DenominacaoTipoRecital")));
            Dado(4, u8("Instrumento:"),
                 rs.text(0, QStringLiteral("DenominacaoInstrumentoMusical")));
        }
    } else if (a == u8("Publicação")) {
        Dado(1, u8("Título:"), item.Titulo);
        Dado(2, u8("Data de Publicação:"), textoData(item.Data));
        Dado(3, u8("Local:"), item.LocalPublicacao);
    } else {
        // Whatever matched no test above is looked up as a language test, by link, language and
        // sequence number.
        const db::RowSet rs = linha(
            QStringLiteral("SELECT I.NomeIdioma, PI.DataProva, PI.DataLiberacao, "
                           "PI.DataFimValidade, PI.DataRevalidacao FROM PROFICIENCIAIDIOMAPG PI "
                           "JOIN IDIOMA I ON I.CodIdioma = PI.CodIdioma WHERE PI.CodPessoa = :P "
                           "AND PI.NrSeqAlunoCursoPG = :N AND PI.CodIdioma = :I AND "
                           "PI.NrSeqProficienciaPG = :S"),
            {{QStringLiteral("P"), pessoa},
             {QStringLiteral("N"), vinculo},
             {QStringLiteral("I"), item.CodIdioma},
             {QStringLiteral("S"), item.NrSeqProficienciaPG}});
        if (!rs.isEmpty()) {
            Dado(1, u8("Idioma:"), rs.text(0, QStringLiteral("NomeIdioma")));
            const QDate liberacao = rs.date(0, QStringLiteral("DataLiberacao"));
            // The release date takes precedence. Released on 10/03/2020 after a test on
            // 01/03/2020, the row reads Data Liberação with 10/03/2020; without a release it reads
            // Data Prova with 01/03/2020.
            const QDate prova =
                liberacao.isValid() ? liberacao : rs.date(0, QStringLiteral("DataProva"));
            if (prova.isValid())
                Dado(2, liberacao.isValid() ? u8("Data Liberação: ") : u8("Data Prova:"),
                     textoData(prova));
            const QDate fim = rs.date(0, QStringLiteral("DataFimValidade"));
            // Row numbers are fixed: a missing date leaves its row hidden and the later ones do
            // not move up.
            if (fim.isValid())
                Dado(3, u8("Data Fim Validade:"), textoData(fim));
            const QDate revalidacao = rs.date(0, QStringLiteral("DataRevalidacao"));
            if (revalidacao.isValid())
                Dado(4, u8("Data de Revalidação:"), textoData(revalidacao));
        }
    }
}

} // namespace alunos
