/*
 * Gives every legal-instrument test a database filled with the same few rows and a component bound
 * to it. Set-up writes organs, programs, committees and kinds. A test then takes a component,
 * optionally writes instruments behind its back, queues dialog scripts and compares the tables or
 * widgets with these rows. Expected results in the tests depend on the codes and organ types used
 * here.
 */
#pragma once

// A database with the organs, committees and kinds the legal-instrument tests
// use, the message boxes and dialogs scripted.

#include "components/diplomalegal/compdiplomalegal.h"
#include "components/diplomalegal/formdiplomalegal.h"
#include "platform/db/sql.h"
#include "platform/util/seam.h"
#include "tests/support/construtores.h"
#include "tests/support/seamfakes.h"
#include "tests/support/testdatabase.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

namespace diplomalegaltest {

class DipLegalTest : public testsupport::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // The types matter to the organ picker: for kind 14 it is expected to list CPG and
        // CPPGFIS, the two organs of type 9, and to leave out CPPGMAT of type 23.
        const struct
        {
            int codigo;
            const char* nome;
            const char* sigla;
            int tipo; // organ type; 0: none
        } orgaos[] = {{1, "Universidade Qorva", "UQ", 0},
                      {1340, "Câmara de Pós-Graduação", "CPG", 9},
                      {200, "Programa de Pós-Graduação em Matemática", "PPGMAT", 0},
                      {300, "Comissão do PPGMAT", "CPPGMAT", 23},
                      {201, "Programa de Pós-Graduação em Física", "PPGFIS", 0},
                      {301, "Comissão do PPGFIS", "CPPGFIS", 9}};
        for (const auto& o : orgaos)
            testsupport::insere(db, testsupport::Unidade{.codigo = o.codigo,
                                                         .nome = QString::fromUtf8(o.nome),
                                                         .sigla = QString::fromUtf8(o.sigla),
                                                         .tipo = o.tipo});
        // Each program's committee is an organ of its own.
        db::exec(db, QStringLiteral("INSERT INTO PROGRAMAPG (CodPrograma, CodOrgao) VALUES "
                                    "(1, 200), (2, 201)"));
        // Ties organ 300 to program 1 (organ 200) and organ 301 to program 2 (organ 201). A search
        // with scope 200 therefore finds what organ 300 issued.
        db::exec(db, QStringLiteral("INSERT INTO COMISSAOTRELMOSIS (CodComissao, CodPrograma, "
                                    "CodOrgao) VALUES (1, 1, 300), (2, 2, 301)"));
        const struct
        {
            int tipo;
            const char* nome;
        } tipos[] = {{5, "Ato de Programa"},
                     {14, "Parecer da Câmara"},
                     {16, "Ata de Comissão"},
                     {21, "Licença Prêmio"}};
        for (const auto& t : tipos)
            db::exec(
                db,
                QStringLiteral("INSERT INTO ADMINI.TIPODIPLOMALEGAL (TipoDiplomaLegal, "
                               "DenominacaoTipoDiplomaLegal) VALUES (:T, :N)"),
                {{QStringLiteral("T"), t.tipo}, {QStringLiteral("N"), QString::fromUtf8(t.nome)}});
    }

    // Each call builds a separate component on the same database, so a second one can check what
    // the first really stored.
    std::unique_ptr<diplomalegal::TCompDipLegal> componente(const QString& sigla = "PG")
    {
        auto c = std::make_unique<diplomalegal::TCompDipLegal>(db);
        c->setSiglaSistema(sigla);
        return c;
    }

    // An instrument written straight to the table.
    void insereDiploma(const QString& chave, int tipo, const QString& identificacao, int orgao,
                       const QString& assunto = QStringLiteral("Assunto"))
    {
        // Goes past the component's key numbering and checks, so the caller picks the key. No
        // premium-leave row is written, even for kind 21.
        db::exec(db,
                 QStringLiteral("INSERT INTO ADMINI.DIPLOMALEGAL (DiplomaLegal, TipoDiplomaLegal, "
                                "IdentificacaoDocumento, AssuntoDiplomaLegal, OrgaoEmissor, "
                                "DataEmissao) VALUES (:K, :T, :I, :A, :O, :D)"),
                 {{QStringLiteral("K"), chave},
                  {QStringLiteral("T"), tipo},
                  {QStringLiteral("I"), identificacao},
                  {QStringLiteral("A"), assunto},
                  {QStringLiteral("O"), orgao},
                  {QStringLiteral("D"), QDate(2005, 4, 14)}});
    }

    // A null result also converts to 0.
    int conta(const QString& sql) { return db::selectValue(db, sql).toInt(); }

public:
    // Public and static because helpers outside the fixture call it too. A missing widget is
    // reported by name; EXPECT is used since gtest's ASSERT macros need a function returning void.
    template <class T = QPushButton> static T* filho(QDialog& d, const char* nome)
    {
        T* w = d.findChild<T*>(QString::fromLatin1(nome));
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }
    static QString linhaMensagem(QDialog& d) { return filho<QLabel>(d, "LMsg")->text(); }

protected:
    // gtest builds a new fixture object for each test, so recorded messages and queued scripts do
    // not carry over from one test to the next.
    util::ScopedSeam<ui::MessageService, ui::RecordingMessageService> messages;
    util::ScopedSeam<ui::DialogRunner, ui::ScriptedDialogRunner> dialogs;
};

} // namespace diplomalegaltest
