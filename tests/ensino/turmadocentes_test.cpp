/*
 * Drives the teachers', speakers' and timetable tabs of the offering window through their toolbar
 * actions and edit boxes, then checks the messages raised, the text shown and the rows stored.
 * Most tests follow one path: put rows straight into the database, open the window or reload it on
 * the offering, type and save or delete, and compare. Another desk is played by an SQL statement
 * run after the tab has read its row and before the toolbar action. The order matters: rows go in
 * before the load, and pending messages are drained before the action under test. The last tests
 * check the rounding of hours by itself and the speakers' tab without the teachers' setup.
 */
#include "ensino/abadocentes.h"
#include "tests/ensino/turmaabasfixture.h"

#include <QRadioButton>
#include <functional>
#include <optional>

namespace {

using namespace ensinotest;
using ensino::TFormTurma;

// A credentialing of the person through the unit, in force from start to end
// (none: open).
void credenciamento(const QSqlDatabase& db, int codigo, qlonglong pessoa, const char* inicio,
                    const char* fim, int escopo = 1)
{
    // The request goes in before its history row, which refers to it by the same code. The unit is
    // fixed at 200, the one the fixture's SetUp inserts, and the default scope 1 is one of the two
    // scopes inserted there.
    db::exec(db,
             QStringLiteral("INSERT INTO SOLICITACAOCREDENCIAMENTO (CodSolCredenciamento, "
                            "CodPessoa, CodOrgao, EscopoCredenciamento) VALUES (:C, :P, 200, :E)"),
             {{QStringLiteral("C"), codigo},
              {QStringLiteral("P"), pessoa},
              {QStringLiteral("E"), escopo}});
    // The interval lives in the history row, not in the request. A null fim is bound as a null of
    // the date-time type rather than as an untyped QVariant, so the parameter keeps its type and
    // the end is stored as NULL, which stands for a credentialing still open.
    db::exec(
        db,
        QStringLiteral("INSERT INTO HISTORICOSOLCREDENCIAMENTO (CodSolCredenciamento, "
                       "DataSolicitacao, SitCredenciamento, DataInicio, DataFim) VALUES "
                       "(:C, '2004-01-01', 2, :I, :F)"),
        {{QStringLiteral("C"), codigo},
         {QStringLiteral("I"),
          QDateTime(QDate::fromString(QLatin1String(inicio), Qt::ISODate), QTime(0, 0))},
         {QStringLiteral("F"),
          fim ? QVariant(QDateTime(QDate::fromString(QLatin1String(fim), Qt::ISODate), QTime(0, 0)))
              : QVariant(QMetaType::fromType<QDateTime>())}});
}

// A staff bond of the person from the date.
void servidor(const QSqlDatabase& db, qlonglong pessoa, int matricula, const char* desde)
{
    // The staff row comes first because the functional data below refers to it by its number.
    db::exec(db,
             QStringLiteral("INSERT INTO ADMINI.SERVIDOR (MatriculaServidor, CodPessoa) VALUES "
                            "(:M, :P)"),
             {{QStringLiteral("M"), matricula}, {QStringLiteral("P"), pessoa}});
    // Each bond gets number 1 and category 15. The category counts: a test that needs the person
    // to have no bond changes it to 1, and the save is then refused for lack of one, so a
    // different value here would break the tests that expect a save to pass.
    db::exec(db,
             QStringLiteral("INSERT INTO ADMINI.DADOFUNCIONAL (MatriculaServidor, NrVinculo, "
                            "DataEfetivoExercicioQorva, CodCategoria) VALUES (:M, 1, :D, 15)"),
             {{QStringLiteral("M"), matricula},
              {QStringLiteral("D"), QDate::fromString(QLatin1String(desde), Qt::ISODate)}});
}

// Adds to the tabs' fixture the people, credentialings and bonds that the teachers' rules consult,
// plus helpers that fill in a teacher, store rows behind the window's back and read them back as
// short strings. The speakers' and timetable tests that need no teacher data use it too, for the
// shared offering 10 of 2006/1.
class TurmaDocentesTest : public TurmaAbasTest
{
protected:
    // Two external speakers (900 and 901) of the 2006/1 offering, numbered 1
    // and 2, from 10/03/2006 to 10/04/2006.
    void doisPalestrantes()
    {
        // The person's code follows from the number: 899 + 1 = 900 and 899 + 2 = 901. Both rows
        // have fixed numbers, so the callers empty the table before each call, and they insert the
        // two external people beforehand so that the tab has names to show.
        for (int n : {1, 2})
            db::exec(db,
                     QStringLiteral("INSERT INTO PALESTRANTETURMA (CodAtividadeEnsino, CodTurma, "
                                    "NrSeqTurma, PeriodoLetivoValidade, NrSeqPalestrante, "
                                    "CodPalestranteExterno, DataInicio, DataFim) VALUES (10, "
                                    "'A', 1, 2006012, :N, :E, :I, :F)"),
                     {{QStringLiteral("N"), n},
                      {QStringLiteral("E"), 899 + n},
                      {QStringLiteral("I"), QDateTime(QDate(2006, 3, 10), QTime(0, 0))},
                      {QStringLiteral("F"), QDateTime(QDate(2006, 4, 10), QTime(0, 0))}});
    }

    // Builds the smallest world in which a teacher can be saved. The three people differ in just
    // the dates the rules look at, so that a test can break one rule while the others still hold.
    void SetUp() override
    {
        // The base setup runs first, since everything below writes through the connection it
        // provides.
        TurmaAbasTest::SetUp();
        // Unit 200 is the one that credenciamento writes in each request, so it has to exist
        // before the calls below.
        testsupport::insere(db, testsupport::Unidade{.codigo = 200, .nome = QStringLiteral("PPG")});
        exec(QStringLiteral("INSERT INTO ESCOPOCREDENCIAMENTO (CodEscopoCredenc, "
                            "DenominacaEscopoCredenc) VALUES (1, 'Permanente'), (7, 'Outro')"));
        // The tests choose among these by code: '3' is what a new row starts with, '2' demands
        // hours and '4' accepts a row without them.
        exec(QStringLiteral("INSERT INTO TIPOATIVIDADEDOCENTE (CodTipoAtividadeDocente, "
                            "TipoAtividadeDocente) VALUES ('1', 'Ministrante'), ('2', "
                            "'Colaborador'), ('3', 'Professor'), ('4', 'Orientador'), ('5', "
                            "'Monitor')"));
        // Three credits: 45 hours.
        exec(QStringLiteral("UPDATE DISCIPLINATEMPORAL SET NrCreditos = 3"));
        // Offering 10 in period 2006012 is the one that opens as "2006/1"; the rows that the
        // helpers insert directly carry the same two values, and the tab would not list them
        // otherwise.
        oferecimento(db, 10, 2006012);
        testsupport::insere(db, testsupport::Pessoa{501, QStringLiteral("Ana Docente")});
        testsupport::insere(db, testsupport::Pessoa{502, QStringLiteral("Bruno Aberto")});
        testsupport::insere(db, testsupport::Pessoa{503, QStringLiteral("Clara Nova")});
        // Person 501's credentialing closes with 2006 while 502's stays open, so one start date in
        // 2007 is refused for the first and accepted for the second.
        credenciamento(db, 1, 501, "2006-01-01", "2006-12-31");
        credenciamento(db, 2, 502, "2006-01-01", nullptr);
        // Person 503 is credentialed from January 2005 but, as set below, has a staff bond only
        // from March 2006. A start between the two dates passes the credentialing rule and fails
        // on the bond alone.
        credenciamento(db, 3, 503, "2005-01-01", nullptr);
        servidor(db, 501, 9001, "2000-01-01");
        servidor(db, 502, 9002, "2000-01-01");
        servidor(db, 503, 9003, "2006-03-01");
    }

    // A new teacher chosen by the search, typed and saved.
    void novoDocente(qlonglong pessoa, const char* inicio, const char* teorica, const char* pratica,
                     const char* tipo = nullptr, const char* fim = "07072006")
    {
        // Goes through the toolbar and the boxes as a person would, so the rules tied to them run.
        // Dates are typed as eight digits without separators: 01032006 is shown as 01/03/2006.
        // Nothing is checked here: the caller reads the messages, and after a refusal it must also
        // cancel, because the row stays in edit.
        aciona("ActionNovo");
        pesquisa("BtResponsavel", "CodPessoa", pessoa);
        // Without a type the new row keeps its own default, which the stored rows show to be '3'.
        if (tipo)
            pesquisa("BtTipoAtividadeDocente", "CodTipoAtividadeDocente",
                     QString::fromLatin1(tipo));
        digita("EditDataInicioAtivDoc", QString::fromLatin1(inicio));
        digita("EditDataFimAtivDoc", QString::fromLatin1(fim));
        // An empty string leaves the hours without a value; on an accepted save they are stored as
        // NULL, not as zero.
        digita("CargaHorSemTeorica", QString::fromUtf8(teorica));
        digita("CargaHorSemPratica", QString::fromUtf8(pratica));
        aciona("ActionSalvar");
    }

    // Ana teaching 30+10 hours in the offering from March to July, as the
    // program stores her.
    void docenteGravada()
    {
        // Written by SQL, so none of the tab's rules run and an open window does not know of the
        // row until it is loaded again. Person, number and offering are fixed, so a test that
        // calls this repeatedly empties the table first. The bond 9001 1 is the same one SetUp
        // gives person 501.
        db::exec(db,
                 QStringLiteral("INSERT INTO DOCENTETURMA (CodPessoa, NrSeqDocente, "
                                "CodAtividadeEnsino, CodTurma, NrSeqTurma, PeriodoLetivoValidade, "
                                "DataInicio, DataFim, CargaHorSemTeorica, CargaHorSemPratica, "
                                "CodTipoAtividadeDocente, IndicadorResponsavelConceitos, "
                                "MatriculaServidor, NrVinculo) VALUES (501, 1, 10, 'A', 1, "
                                "2006012, :I, :F, 30, 10, '3', 'S', 9001, 1)"),
                 {{QStringLiteral("I"), QDateTime(QDate(2006, 3, 1), QTime(0, 0))},
                  {QStringLiteral("F"), QDateTime(QDate(2006, 7, 7), QTime(0, 0))}});
    }

    // A column of the teacher's row as stored: SQLite's storage class and
    // bytes, PostgreSQL's text.
    QString cru(const char* coluna)
    {
        // The column name is pasted into the statement, since a name cannot be a bound parameter.
        // There is no WHERE, so the helper is meant for a table holding a single row.
        const QString c = QString::fromLatin1(coluna);
        // The storage class is part of the answer because SQLite may keep text in a numeric
        // column: 'dez' reads as "text 'dez'", and a NULL as "null NULL", since quote() spells it
        // out. Reading the value as a number instead would hide a change of its stored form.
        return valor(testsupport::testEngine() == db::Engine::Sqlite
                         ? QStringLiteral("SELECT typeof(%1) || ' ' || quote(%1) FROM "
                                          "DOCENTETURMA")
                               .arg(c)
                         : QStringLiteral("SELECT CAST(%1 AS TEXT) FROM DOCENTETURMA").arg(c));
    }

    QString horasGravadas()
    {
        // Sums up the first row as "theoretical+practical". "-" means that no row exists and "_"
        // that the hours are NULL, so a refused insert, an empty box and a stored zero give three
        // different texts: "-", "30+_" and "30+0".
        const db::RowSet r = db::select(
            db, QStringLiteral("SELECT CargaHorSemTeorica, CargaHorSemPratica FROM DOCENTETURMA"));
        // Going through a double removes differences in how an engine writes a decimal, so 30 and
        // 30.00 both come out as "30".
        const auto h = [](const QVariant& v) {
            return v.isNull() ? QStringLiteral("_") : QString::number(v.toDouble());
        };
        return r.isEmpty() ? QStringLiteral("-") : h(r.value(0, 0)) + u'+' + h(r.value(0, 1));
    }

    // The stored rows: person, hours, type, responsible, bond.
    QStringList docentes()
    {
        // Ordering by person and then by the person's row number makes the list stable whatever
        // order the rows were written in. A full row reads "501 30+15 3 S 9001"; NULL hours or a
        // NULL bond appear as "_".
        const db::RowSet r = db::select(
            db, QStringLiteral("SELECT CodPessoa, CargaHorSemTeorica, CargaHorSemPratica, "
                               "CodTipoAtividadeDocente, IndicadorResponsavelConceitos, "
                               "MatriculaServidor FROM DOCENTETURMA ORDER BY CodPessoa, "
                               "NrSeqDocente"));
        QStringList s;
        const auto t = [](const QVariant& v) {
            return v.isNull() ? QStringLiteral("_") : QString::number(v.toDouble());
        };
        for (const QVariantList& l : r.rows())
            s << QStringLiteral("%1 %2+%3 %4 %5 %6")
                     .arg(l[0].toString(), t(l[1]), t(l[2]), l[3].toString(), l[4].toString(),
                          t(l[5]));
        return s;
    }
};

// The limit is inclusive: with 45 hours allowed, 30 + 15 passes and 30 + 15.5 = 45.5 is refused.
// It is also taken row by row: 12.3 hours are still accepted after the same teacher's 45 were
// saved in the same offering. Hours left empty pass with type '4' and are refused with type '2'.
TEST_F(TurmaDocentesTest, HoursAreBoundedByTheCreditsRoundedAndRequiredByTheTeachingTypes)
{
    abre("2006/1", TFormTurma::AbaDocente);
    struct Caso
    {
        // The hours are kept as typed, with the decimal comma, because reading them is part of
        // what is tested. A null recusa means that the save must pass without a message.
        const char* teorica;
        const char* pratica;
        const char* tipo; // none: the new row's "3"
        const char* recusa;
    };
    const Caso casos[] = {
        {"30", "15", nullptr, nullptr},
        {"30", "15,5", nullptr, "Carga Horária maior que créditos da turma"},
        {"12,34", "", nullptr, nullptr},
        {"", "", "4", nullptr},
        {"", "", "2", "Carga horária deve ser preenchida!"},
    };
    // The table is not emptied between cases, so the accepted rows pile up and the final check
    // sees all three in the order they were made. That is also what shows that only the first one
    // gets 'S'.
    for (const Caso& c : casos) {
        SCOPED_TRACE(
            QStringLiteral("%1+%2").arg(c.teorica, QString::fromUtf8(c.pratica)).toStdString());
        novoDocente(501, "01032006", c.teorica, c.pratica, c.tipo);
        EXPECT_EQ(novasMensagens(),
                  c.recusa ? QStringList{QString::fromUtf8(c.recusa)} : QStringList());
        // A refused row stays in edit; it has to be dropped before the next case can begin with a
        // new one.
        if (c.recusa)
            aciona("ActionCancelar");
    }
    // The first is responsible for the grades, the later ones not.
    EXPECT_EQ(docentes(), (QStringList{QStringLiteral("501 30+15 3 S 9001"),
                                       QStringLiteral("501 12.3+_ 3 N 9001"),
                                       QStringLiteral("501 _+_ 4 N 9001")}));
}

// Hours as the office types them: ',' the decimal mark and '.' grouping
// thousands; a '.' before exactly three digits could be either in this box of
// three decimals and is refused asking for the ',', as any text that is no
// number, in the box's words naming the text; nothing is saved and the box
// keeps the text. A saved value shows without a thousands mark, which the box
// would refuse.
TEST_F(TurmaDocentesTest, HoursAreReadAsTheOfficeTypesThem)
{
    // 200 credits: 3000 hours.
    exec(QStringLiteral("UPDATE DISCIPLINATEMPORAL SET NrCreditos = 200"));
    // The higher credits are in place before the window opens, so that 1500 hours stay well inside
    // the limit and any refusal in this test comes from the reading of the text.
    abre("2006/1", TFormTurma::AbaDocente);
    const struct
    {
        // Exactly one outcome is filled in for each case: gravado and mostrado when the text is
        // accepted, recusa when it is not. gravado has the decimal point of the stored number,
        // mostrado the comma of the box: "12.5" is typed, 12.5 stored and "12,5" shown.
        const char* digitado;
        const char* gravado; // none: refused with the message
        const char* mostrado;
        const char* recusa;
    } casos[] = {
        {"1.500", nullptr, nullptr,
         "'1.500' pode ser lido de duas formas no campo Carga Horária Teórica: use a vírgula "
         "para os decimais (1,500) ou escreva o número sem o ponto (1500)."},
        // Three significant digits are kept.
        {"1.500,50", "1500", "1500", nullptr},
        {"1500", "1500", "1500", nullptr},
        {"12.5", "12.5", "12,5", nullptr},
        {"0.75", "0.75", "0,75", nullptr},
        {"1.5", "1.5", "1,5", nullptr},
        {"1,2,3", nullptr, nullptr,
         "'1,2,3' não é um valor válido para o campo Carga Horária Teórica."},
    };
    // Each case must begin with an empty table and a window that has read it, otherwise the row
    // saved by the case before would still be there and horasGravadas would report it.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        exec(QStringLiteral("DELETE FROM DOCENTETURMA"));
        mostraOferecimento("2006/1", TFormTurma::AbaDocente);
        // Called for its effect alone: messages still pending from the reload are taken out, so
        // that the next call returns just those of this case's save.
        novasMensagens();
        novoDocente(501, "01032006", c.digitado, "");
        if (c.recusa) {
            EXPECT_EQ(novasMensagens(), QStringList{QString::fromUtf8(c.recusa)});
            // No row at all is expected, not a row with NULL hours, which would read "_+_".
            EXPECT_EQ(horasGravadas(), QStringLiteral("-"));
            EXPECT_EQ(texto("CargaHorSemTeorica"), QString::fromLatin1(c.digitado));
            aciona("ActionCancelar");
        } else {
            EXPECT_EQ(novasMensagens(), QStringList());
            // The practical hours were left empty, hence "_" after the plus. For "1.500,50" the
            // value read is 1500.5, and three significant digits leave 1500.
            EXPECT_EQ(horasGravadas(), QString::fromLatin1(c.gravado) + QStringLiteral("+_"));
            EXPECT_EQ(texto("CargaHorSemTeorica"), QString::fromLatin1(c.mostrado));
        }
    }
}

// Both tries use the same dates, 02/01/2007 to 31/12/2007, and both people have had a bond since
// 2000, so the end of the credentialing is the one thing that can tell them apart.
TEST_F(TurmaDocentesTest, TheStartMustFallInACredentialingAndAnOpenOneHasNoEnd)
{
    abre("2006/1", TFormTurma::AbaDocente);
    // 501's credentialing ends with 2006; 502's is open.
    novoDocente(501, "02012007", "30", "", nullptr, "31122007");
    EXPECT_EQ(novasMensagens(),
              QStringList{QStringLiteral(
                  "Credenciamento do Professor deve estar ativo no período selecionado")});
    aciona("ActionCancelar");
    novoDocente(502, "02012007", "30", "", nullptr, "31122007");
    EXPECT_EQ(novasMensagens(), QStringList());
    // Person 502 is marked responsible, 'S', because the refused try stored nothing and this is
    // therefore the offering's first teacher.
    EXPECT_EQ(docentes(), QStringList{QStringLiteral("502 30+_ 3 S 9002")});
}

// Being responsible is decided when a new row is made: it gets 'S' if no stored teacher of the
// offering has it. A delete does not hand the role on to a teacher already there.
TEST_F(TurmaDocentesTest, AfterTheResponsibleTeacherIsDeletedTheNextNewOneIsResponsible)
{
    abre("2006/1", TFormTurma::AbaDocente);
    novoDocente(501, "01032006", "30", "");
    novoDocente(502, "01032006", "15", "");
    EXPECT_EQ(novasMensagens(), QStringList());
    // Ana, the responsible one, heads the list by name.
    auto* grade = w<ui::DBGrid>("GridDocentes");
    // The click goes to the viewport because that is the widget that receives an item view's mouse
    // events, and the point is the middle of the cell in the viewport's own coordinates. It makes
    // row 0 the current one, which is the row the delete acts on.
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                      grade->visualRect(grade->model()->index(0, 0)).center());
    // Confirms that the click chose the intended teacher before anything is deleted; with the
    // other one gone, the rest of the test would prove nothing.
    EXPECT_EQ(texto("EditResponsavel"), QStringLiteral("Ana Docente"));
    // The answer is set before the action, since the question is asked and answered while the
    // action runs.
    messages->answer(QMessageBox::Yes);
    aciona("ActionExcluir");
    // Person 502 keeps 'N', which leaves the offering with no responsible teacher until the next
    // new row.
    EXPECT_EQ(docentes(), QStringList{QStringLiteral("502 15+_ 3 N 9002")});
    aciona("ActionNovo");
    EXPECT_TRUE(w<QRadioButton>("RadioResponsavelSim")->isChecked());
    aciona("ActionCancelar");
}

// The new start, 01/06/2005, is chosen to fall inside the credentialing, open since 01/01/2005,
// but before the bond of 01/03/2006. Only the bond rule can refuse it, and the stored date must
// survive the refusal.
TEST_F(TurmaDocentesTest, AModifiedStartWithoutABondIsRefusedAndNothingIsStored)
{
    abre("2006/1", TFormTurma::AbaDocente);
    novoDocente(503, "06032006", "30", "");
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(docentes(), QStringList{QStringLiteral("503 30+_ 3 S 9003")});
    // Two states of the toolbar serve as a check throughout these tests: "11100" when no edit is
    // under way and "00011" while a row is being edited.
    EXPECT_EQ(barra(), QStringLiteral("11100")) << "the saved row can be edited";
    // The date is read back rather than written out as a literal, so the later comparison does not
    // depend on how an engine formats it.
    const QString antes = valor(QStringLiteral("SELECT DataInicio FROM DOCENTETURMA"));

    // Her staff bond starts in March 2006; before it she has none.
    aciona("ActionAlterar");
    digita("EditDataInicioAtivDoc", QStringLiteral("01062005"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(),
              QStringList{QStringLiteral("Professor sem vínculo no período selecionado!")});
    EXPECT_EQ(valor(QStringLiteral("SELECT DataInicio FROM DOCENTETURMA")), antes);
    EXPECT_EQ(barra(), QStringLiteral("00011")) << "the row stays in edit";
    aciona("ActionCancelar");
}

// The bond is derived again only from dates the person changed: a date box
// the focus passes through (Tab, Return, a click elsewhere) or where the same
// date is typed again leaves the stored bond, wherever today's staff data
// would give another one or none; a new date in either box, left or saved at
// once by the toolbar, derives it, refused when there is none. A date changed
// and typed back before the save is no change: an hours-only correction keeps
// the stored bond and is not refused.
TEST_F(TurmaDocentesTest, OnlyAChangedDateDerivesTheBondAgain)
{
    // These are the ways a date box can be visited. The first three move the focus without typing.
    // DigitaEDeixa types and leaves the box, DigitaESalva types and saves with the focus still
    // inside, and DigitaEVolta types another date and then the first one again.
    enum class Passo { Tab, Return, Clique, DigitaEDeixa, DigitaESalva, DigitaEVolta };
    const struct
    {
        const char* nome;
        const char* caixa;
        Passo passo;
        // Null for the steps that only move the focus, which do not read it.
        const char* data; // typed over the box's date
        bool derivado;    // the bond derived again from the dates
    } casos[] = {
        {"Tab through the start", "EditDataInicioAtivDoc", Passo::Tab, nullptr, false},
        {"Return in the end", "EditDataFimAtivDoc", Passo::Return, nullptr, false},
        {"a click elsewhere from the start", "EditDataInicioAtivDoc", Passo::Clique, nullptr,
         false},
        {"the same start typed again", "EditDataInicioAtivDoc", Passo::DigitaEDeixa, "01032006",
         false},
        {"a new start", "EditDataInicioAtivDoc", Passo::DigitaEDeixa, "02032006", true},
        {"a new end", "EditDataFimAtivDoc", Passo::DigitaEDeixa, "08072006", true},
        {"a new start saved at once", "EditDataInicioAtivDoc", Passo::DigitaESalva, "02032006",
         true},
        {"a new start typed back", "EditDataInicioAtivDoc", Passo::DigitaEVolta, "02032006", false},
        {"a new end typed back", "EditDataFimAtivDoc", Passo::DigitaEVolta, "08072006", false},
    };
    // The three columns that can hold a bond, joined with "_" for NULL: "7777 3 _" is the one
    // planted below, "9001 1 _" the one the staff data gives.
    const auto vinculo = [this] {
        const db::RowSet r = db::select(
            db, QStringLiteral("SELECT MatriculaServidor, NrVinculo, NrSeqColaborador FROM "
                               "DOCENTETURMA"));
        QStringList s;
        for (int c = 0; c < 3; ++c)
            s << (r.value(0, c).isNull() ? QStringLiteral("_") : r.value(0, c).toString());
        return s.join(u' ');
    };
    const QString semVinculo = QStringLiteral("Professor sem vínculo no período selecionado!");
    for (const auto& c : casos) {
        // Today's staff data gives her another bond (9001 1), or none.
        for (const bool nenhum : {false, true}) {
            SCOPED_TRACE(std::string(c.nome) + (nenhum ? ", no bond now" : ", another bond now"));
            exec(QStringLiteral("DELETE FROM DOCENTETURMA"));
            docenteGravada();
            // Bond 7777 3 matches no staff row this fixture inserts, so the derivation could not
            // come up with it. Finding it after the save proves that the stored bond was left
            // alone, while 9001 1 proves that it was derived.
            exec(QStringLiteral("UPDATE DOCENTETURMA SET MatriculaServidor = 7777, NrVinculo = 3"));
            // Changing the category makes person 501's bond stop counting without removing the
            // staff row. It is done before the load, so the tab works with this state from the
            // beginning.
            if (nenhum)
                exec(QStringLiteral("UPDATE ADMINI.DADOFUNCIONAL SET CodCategoria = 1 WHERE "
                                    "MatriculaServidor = 9001"));
            // One window serves all the passes. The first one opens it; the later ones reload the
            // offering so that the tab reads the row just planted.
            if (!janela)
                abre("2006/1", TFormTurma::AbaDocente);
            else
                mostraOferecimento("2006/1", TFormTurma::AbaDocente);
            novasMensagens();
            aciona("ActionAlterar");
            // The hours change in every pass, so there is always something to save. This also
            // separates a save that went through and kept the bond, 20+10, from one that wrote
            // nothing, 30+10.
            digita("CargaHorSemTeorica", QStringLiteral("20"));
            auto* caixa = w<QLineEdit>(c.caixa);
            testsupport::foca(caixa);
            switch (c.passo) {
            case Passo::Tab:
                QTest::keyClick(caixa, Qt::Key_Tab);
                break;
            case Passo::Return:
                QTest::keyClick(caixa, Qt::Key_Return);
                break;
            case Passo::Clique: {
                auto* pratica = w<QLineEdit>("CargaHorSemPratica");
                QTest::mouseClick(pratica, Qt::LeftButton);
                // A focus change may need the event loop to run, so the test waits up to half a
                // second for it. Saving before the date box has lost the focus would test a
                // different step.
                EXPECT_TRUE(QTest::qWaitFor([pratica] { return pratica->hasFocus(); }, 500));
                break;
            }
            case Passo::DigitaEDeixa:
                digita(c.caixa, QString::fromLatin1(c.data));
                break;
            case Passo::DigitaESalva:
                // The keys are sent straight to the box instead of through digita, so that the
                // focus is still there when the toolbar saves. They go in at the cursor, which is
                // why it is set to the start after the clearing.
                caixa->clear();
                caixa->setCursorPosition(0);
                QTest::keyClicks(caixa, QString::fromLatin1(c.data));
                break;
            case Passo::DigitaEVolta: {
                // The date is taken from the box before anything is typed, and without its
                // separators, in the form digita expects: 01/03/2006 becomes 01032006.
                const QString lida = caixa->text().remove(u'/');
                digita(c.caixa, QString::fromLatin1(c.data));
                digita(c.caixa, lida);
                break;
            }
            }
            aciona("ActionSalvar");
            // A refusal needs both conditions: a date that really changed and no bond to be found
            // for it. A changed date with another bond available saves, and an unchanged one saves
            // even with no bond today.
            const bool recusado = c.derivado && nenhum;
            EXPECT_EQ(novasMensagens(), recusado ? QStringList{semVinculo} : QStringList());
            // A refused save must leave the old bond too, so 7777 3 is expected in two cases for
            // different reasons: nothing was derived, or the derivation found nothing and the
            // whole save was dropped.
            EXPECT_EQ(vinculo(), !c.derivado ? QStringLiteral("7777 3 _")
                                 : recusado  ? QStringLiteral("7777 3 _")
                                             : QStringLiteral("9001 1 _"));
            EXPECT_EQ(horasGravadas(),
                      recusado ? QStringLiteral("30+10") : QStringLiteral("20+10"));
            if (recusado)
                aciona("ActionCancelar");
            // Puts back the category that servidor writes; otherwise the next pass, which expects
            // another bond to be found, would begin without one.
            exec(QStringLiteral("UPDATE ADMINI.DADOFUNCIONAL SET CodCategoria = 15"));
        }
    }
}

// A date the rules put in its box is seen before it is stored: typed and
// saved at once by the toolbar, the focus still in the box, the save stops
// after the correction and its word, nothing written; left after the box's
// own context menu was opened and closed, the rules run on leaving. The next
// save stores the date the box shows.
TEST_F(TurmaDocentesTest, ADateTheRulesCorrectIsSeenBeforeItIsStored)
{
    // The stored row runs from 01/03/2006 to 07/07/2006. The rule moves the date just typed to
    // meet the other one: a start of 08/07 becomes 07/07, and an end of 28/02 becomes 01/03. The
    // box that was not touched keeps its date.
    const struct
    {
        const char* nome;
        const char* caixa;
        const char* data;
        bool menuETab; // else saved at once
        const char* aviso;
        const char* inicio; // shown after the correction
        const char* fim;
    } casos[] = {
        {"a start after the end saved at once", "EditDataInicioAtivDoc", "08072006", false,
         "A data de início não deve ser mais recente que a data de fim.", "07/07/2006",
         "07/07/2006"},
        {"an end before the start saved at once", "EditDataFimAtivDoc", "28022006", false,
         "A data de fim deve ser mais recente que a data de início.", "01/03/2006", "01/03/2006"},
        {"a start after the end, the box's menu, then Tab", "EditDataInicioAtivDoc", "08072006",
         true, "A data de início não deve ser mais recente que a data de fim.", "07/07/2006",
         "07/07/2006"},
    };
    // The boxes of the rules take the focus as a real box does.
    messages->setTakesFocus(true);
    // Both stored dates in one string, so that a single comparison covers a write to either.
    const auto datas = [this] {
        return valor(QStringLiteral("SELECT DataInicio FROM DOCENTETURMA")) + u' ' +
               valor(QStringLiteral("SELECT DataFim FROM DOCENTETURMA"));
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        exec(QStringLiteral("DELETE FROM DOCENTETURMA"));
        docenteGravada();
        if (!janela)
            abre("2006/1", TFormTurma::AbaDocente);
        else
            mostraOferecimento("2006/1", TFormTurma::AbaDocente);
        // Taken for each case after the row is planted again, since the save at the end of the
        // case before stored other dates.
        const QString lidas = datas();
        novasMensagens();
        aciona("ActionAlterar");
        auto* caixa = w<QLineEdit>(c.caixa);
        testsupport::foca(caixa);
        caixa->clear();
        caixa->setCursorPosition(0);
        QTest::keyClicks(caixa, QString::fromLatin1(c.data));
        if (c.menuETab) {
            testsupport::abreEFechaMenu(caixa);
            // The box must have the focus back once its menu has closed, or the Tab below would go
            // to another widget and the rules on leaving would not run. An assertion ends the test
            // here because the remaining checks would mean nothing.
            ASSERT_TRUE(caixa->hasFocus());
            QTest::keyClick(caixa, Qt::Key_Tab);
        } else {
            // The toolbar's save has to apply the box's rules itself, as nothing made the focus
            // leave the box first. It must then stop, since the date it would store is no longer
            // the one typed.
            aciona("ActionSalvar");
        }
        EXPECT_EQ(novasMensagens(), QStringList{QString::fromUtf8(c.aviso)});
        EXPECT_EQ(texto("EditDataInicioAtivDoc"), QString::fromLatin1(c.inicio));
        EXPECT_EQ(texto("EditDataFimAtivDoc"), QString::fromLatin1(c.fim));
        EXPECT_EQ(datas(), lidas) << "nothing stored before the person sees the correction";
        EXPECT_EQ(barra(), QStringLiteral("00011")) << "the row stays in edit";

        // Nothing is typed between the two saves: the corrected date in the box is enough to make
        // the second one write. It raises no message, because the dates now obey the rule.
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), QStringList());
        EXPECT_EQ(barra(), QStringLiteral("11100"));
        // In each case one of the two dates moved, so the stored pair has to differ from the one
        // read.
        EXPECT_NE(datas(), lidas);
        EXPECT_EQ(texto("EditDataInicioAtivDoc"), QString::fromLatin1(c.inicio));
        EXPECT_EQ(texto("EditDataFimAtivDoc"), QString::fromLatin1(c.fim));
    }
}

// A tab's Save and Delete over its row: this desk's own edit is written;
// another desk's change or delete since the tab read the row is refused with
// the usual message, the save rolled back whole and what was typed kept.
TEST_F(TurmaDocentesTest, TheTabsSaveAndDeleteRefuseAnotherDesksChangeOrDeleteOfTheRowRead)
{
    exec(QStringLiteral("INSERT INTO PESSOAEXTERNAENSINO (CodPessoaExterna, NomePessoaExterna, "
                        "NomeConsulta) VALUES (900, 'Convidada Externa', 'CONVIDADA EXTERNA')"));
    const auto data = [](int mes, int dia) {
        return QVariant(QDateTime(QDate(2006, mes, dia), QTime(0, 0)));
    };
    // Gives an empty list when the table has no row, which the gravada functions below turn into
    // "-" instead of reading a column that is not there.
    const auto umaLinha = [this](const char* sql) -> QVariantList {
        const db::RowSet r = db::select(db, QString::fromLatin1(sql));
        return r.isEmpty() ? QVariantList() : r.rows().first();
    };
    // Each entry describes one tab completely, so a single loop body can run the same steps over
    // both tables. The functions capture locals by reference, which holds because the entries
    // never outlive this test.
    struct Aba
    {
        int pagina;
        const char* tabela;
        std::function<void()> insere;
        // The box typed and what is typed there.
        const char* caixa;
        const char* digitado;
        // Another desk's change of a column the tab read.
        std::function<void()> outraMesa;
        // The stored row ("-": none): as read, edited here, changed there.
        std::function<QString()> gravada;
        // For the teachers these are 30+10, 20+10 and 30+15. This desk and the other one change
        // different columns, so a save that mixed the two would show as 20+15 and match none of
        // them.
        const char *lida, *editada, *alterada;
    };
    const Aba abas[] = {
        {TFormTurma::AbaDocente, "DOCENTETURMA",
         [&] {
             db::exec(db,
                      QStringLiteral("INSERT INTO DOCENTETURMA (CodPessoa, NrSeqDocente, "
                                     "CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                                     "PeriodoLetivoValidade, DataInicio, DataFim, "
                                     "CargaHorSemTeorica, CargaHorSemPratica, "
                                     "CodTipoAtividadeDocente, IndicadorResponsavelConceitos, "
                                     "MatriculaServidor, NrVinculo) VALUES (501, 1, 10, 'A', 1, "
                                     "2006012, :I, :F, 30, 10, '3', 'S', 9001, 1)"),
                      {{QStringLiteral("I"), data(3, 1)}, {QStringLiteral("F"), data(7, 7)}});
         },
         "CargaHorSemTeorica", "20",
         [&] { exec(QStringLiteral("UPDATE DOCENTETURMA SET CargaHorSemPratica = 15")); },
         [&] {
             const QVariantList l =
                 umaLinha("SELECT CargaHorSemTeorica, CargaHorSemPratica FROM DOCENTETURMA");
             return l.isEmpty() ? QStringLiteral("-")
                                : QStringLiteral("%1+%2").arg(l[0].toDouble()).arg(l[1].toDouble());
         },
         "30+10", "20+10", "30+15"},
        {TFormTurma::AbaPalestrante, "PALESTRANTETURMA",
         [&] {
             db::exec(db,
                      QStringLiteral("INSERT INTO PALESTRANTETURMA (CodAtividadeEnsino, CodTurma, "
                                     "NrSeqTurma, PeriodoLetivoValidade, NrSeqPalestrante, "
                                     "CodPalestranteExterno, DataInicio, DataFim) VALUES (10, "
                                     "'A', 1, 2006012, 1, 900, :I, :F)"),
                      {{QStringLiteral("I"), data(3, 10)}, {QStringLiteral("F"), data(4, 10)}});
         },
         "DBDateEdit2", "20042006",
         [&] {
             db::exec(db, QStringLiteral("UPDATE PALESTRANTETURMA SET DataInicio = :I"),
                      {{QStringLiteral("I"), data(3, 11)}});
         },
         [&] {
             const QVariantList l = umaLinha("SELECT DataInicio, DataFim FROM PALESTRANTETURMA");
             const auto dia = [](const QVariant& v) {
                 return v.toDate().toString(QStringLiteral("dd/MM"));
             };
             return l.isEmpty() ? QStringLiteral("-") : dia(l[0]) + u' ' + dia(l[1]);
         },
         "10/03 10/04", "10/03 20/04", "11/03 10/04"},
    };
    // The value is printed as a number in the trace: 0 is nobody, 1 a change and 2 a delete by the
    // other desk.
    enum class Mesa { Nenhuma, Altera, Exclui };
    // The %1 takes the name of the operation refused, "exclusão" or "alteração"; the rest of the
    // text is the same for both.
    const QString recusa = QStringLiteral("O registro foi alterado ou excluído por outro usuário; "
                                          "nenhuma linha foi afetada pela %1.");
    for (const Aba& a : abas)
        for (const bool exclui : {false, true})
            for (const Mesa mesa : {Mesa::Nenhuma, Mesa::Altera, Mesa::Exclui}) {
                SCOPED_TRACE(QStringLiteral("%1, %2, other desk %3")
                                 .arg(QLatin1String(a.tabela),
                                      exclui ? QStringLiteral("Excluir") : QStringLiteral("Salvar"))
                                 .arg(int(mesa))
                                 .toStdString());
                exec(QStringLiteral("DELETE FROM ") + QLatin1String(a.tabela));
                a.insere();
                if (!janela)
                    abre("2006/1", a.pagina);
                else
                    mostraOferecimento("2006/1", a.pagina);
                // Ensures that the planted row really reads as expected before the tab is used;
                // otherwise a later mismatch could come from the setup.
                ASSERT_EQ(a.gravada(), QLatin1String(a.lida));
                if (!exclui) {
                    aciona("ActionAlterar");
                    digita(a.caixa, QString::fromLatin1(a.digitado));
                }
                // The other desk acts last, after the tab has read the row and, for a save, after
                // the typing. That makes the tab's copy out of date at the moment it writes.
                if (mesa == Mesa::Altera)
                    a.outraMesa();
                else if (mesa == Mesa::Exclui)
                    exec(QStringLiteral("DELETE FROM ") + QLatin1String(a.tabela));
                novasMensagens();
                if (exclui) {
                    messages->answer(QMessageBox::Yes);
                    aciona("ActionExcluir");
                } else {
                    aciona("ActionSalvar");
                }
                QStringList esperadas;
                // A delete asks for confirmation whatever the other desk did, so the conflict is
                // found only after the person says yes and its message comes second.
                if (exclui)
                    esperadas << QStringLiteral("Confirma Exclusão?");
                if (mesa != Mesa::Nenhuma)
                    esperadas << recusa.arg(exclui ? QStringLiteral("exclusão")
                                                   : QStringLiteral("alteração"));
                EXPECT_EQ(novasMensagens(), esperadas);
                // The other desk's action decides first: a row it deleted is gone and a row it
                // changed stays with its value, whichever button is pressed here. Only with nobody
                // else at work does the result depend on this desk: gone after a delete, edited
                // after a save.
                const char* fica = mesa == Mesa::Exclui   ? "-"
                                   : mesa == Mesa::Altera ? a.alterada
                                   : exclui               ? "-"
                                                          : a.editada;
                EXPECT_EQ(a.gravada(), QLatin1String(fica));
                if (!exclui && mesa != Mesa::Nenhuma) {
                    EXPECT_EQ(barra(), QStringLiteral("00011")) << "the row stays in edit";
                    // The separators are taken out so that a date compares with the digits typed,
                    // 20/04/2006 with 20042006. The hours contain none and are compared as they
                    // are.
                    EXPECT_EQ(w<QLineEdit>(a.caixa)->displayText().remove(u'/'),
                              QLatin1String(a.digitado))
                        << "what was typed is kept";
                    aciona("ActionCancelar");
                }
            }
}

// A save of a row the person changed nothing in still requires it as read:
// another desk's change since is refused, not taken for saved; alone, it
// saves and writes nothing.
TEST_F(TurmaDocentesTest, ASaveThatChangesNothingStillRefusesAnotherDesksChange)
{
    exec(QStringLiteral("INSERT INTO PESSOAEXTERNAENSINO (CodPessoaExterna, NomePessoaExterna, "
                        "NomeConsulta) VALUES (900, 'Convidada Externa', 'CONVIDADA EXTERNA')"));
    // The rows here are written as plain SQL text, dates included, so insere and outraMesa are
    // statements to run rather than functions as in the test above.
    const struct
    {
        int pagina;
        const char* tabela;
        const char* insere;
        const char* outraMesa;
    } abas[] = {
        {TFormTurma::AbaDocente, "DOCENTETURMA",
         "INSERT INTO DOCENTETURMA (CodPessoa, NrSeqDocente, CodAtividadeEnsino, CodTurma, "
         "NrSeqTurma, PeriodoLetivoValidade, DataInicio, DataFim, CargaHorSemTeorica, "
         "CargaHorSemPratica, CodTipoAtividadeDocente, IndicadorResponsavelConceitos, "
         "MatriculaServidor, NrVinculo) VALUES (501, 1, 10, 'A', 1, 2006012, '2006-03-01', "
         "'2006-07-07', 30, 10, '3', 'S', 9001, 1)",
         "UPDATE DOCENTETURMA SET CargaHorSemPratica = 15"},
        {TFormTurma::AbaPalestrante, "PALESTRANTETURMA",
         "INSERT INTO PALESTRANTETURMA (CodAtividadeEnsino, CodTurma, NrSeqTurma, "
         "PeriodoLetivoValidade, NrSeqPalestrante, CodPalestranteExterno, DataInicio, DataFim) "
         "VALUES (10, 'A', 1, 2006012, 1, 900, '2006-03-10', '2006-04-10')",
         "UPDATE PALESTRANTETURMA SET DataFim = '2006-04-11'"},
    };
    for (const auto& a : abas)
        for (const bool outraMesa : {false, true}) {
            SCOPED_TRACE(std::string(a.tabela) + (outraMesa ? ", another desk's change" : ""));
            exec(QStringLiteral("DELETE FROM ") + QLatin1String(a.tabela));
            exec(QString::fromLatin1(a.insere));
            if (!janela)
                abre("2006/1", a.pagina);
            else
                mostraOferecimento("2006/1", a.pagina);
            // Nothing is typed after this. The row is put in edit and saved as it was read, so
            // there is no changed column that could reveal the conflict; the save has to check the
            // row all the same.
            aciona("ActionAlterar");
            if (outraMesa)
                exec(QString::fromLatin1(a.outraMesa));
            // Counted after the other desk's change, so that it is the state the save meets. The
            // same count afterwards means that the save neither added nor removed a row.
            const QString antes = db::selectValue(db, QStringLiteral("SELECT COUNT(*) FROM ") +
                                                          QLatin1String(a.tabela))
                                      .toString();
            novasMensagens();
            aciona("ActionSalvar");
            EXPECT_EQ(novasMensagens(),
                      outraMesa ? QStringList{QStringLiteral(
                                      "O registro foi alterado ou excluído por outro usuário; "
                                      "nenhuma linha foi afetada pela alteração.")}
                                : QStringList());
            EXPECT_EQ(db::selectValue(db, QStringLiteral("SELECT COUNT(*) FROM ") +
                                              QLatin1String(a.tabela))
                          .toString(),
                      antes);
            if (outraMesa)
                aciona("ActionCancelar");
        }
}

// An edit of the theoretical hours writes only what it changes: a value
// another program stored that a box cannot show as stored stays byte for
// byte while the person leaves that box alone, and this desk's hours are
// saved; another desk's change of that value since the read is refused.
TEST_F(TurmaDocentesTest, AnEditWritesOnlyWhatItChangesAndKeepsWhatTheBoxesCannotShow)
{
    const bool sqlite = testsupport::testEngine() == db::Engine::Sqlite;
    // The two flags tell which engine can hold the value at all. SQLite accepts text in a numeric
    // column, which PostgreSQL refuses, while PostgreSQL has a numeric NaN.
    const struct
    {
        const char* nome;
        bool valeNoSqlite, valeNoPostgres;
        const char* coluna;
        // Both values are pieces of SQL, with their own quotes where they are text, and go into
        // the UPDATE unchanged. For the start date they differ only in the hour, 08:00 against
        // 09:00, which a box that shows just the day cannot reveal; the conflict must be found in
        // the stored value.
        const char* gravado;   // what another program stored
        const char* outraMesa; // another desk's value after the read
    } casos[] = {
        {"text in the practical hours", true, false, "CargaHorSemPratica", "'dez'", "NULL"},
        {"NaN in the practical hours", false, true, "CargaHorSemPratica", "'NaN'", "NULL"},
        {"practical hours past the box's digits", true, true, "CargaHorSemPratica", "12.345",
         "12.3"},
        {"a start with its time", true, true, "DataInicio", "'2006-03-01 08:00:00.000'",
         "'2006-03-01 09:00:00.000'"},
        {"the responsible flag in lower case", true, true, "IndicadorResponsavelConceitos", "'s'",
         "'N'"},
    };
    const QString recusa = QStringLiteral("O registro foi alterado ou excluído por outro usuário; "
                                          "nenhuma linha foi afetada pela alteração.");
    for (const auto& c : casos) {
        if (!(sqlite ? c.valeNoSqlite : c.valeNoPostgres))
            continue;
        for (const bool outraMesa : {false, true}) {
            SCOPED_TRACE(std::string(c.nome) + (outraMesa ? ", another desk's change" : ""));
            exec(QStringLiteral("DELETE FROM DOCENTETURMA"));
            docenteGravada();
            exec(QStringLiteral("UPDATE DOCENTETURMA SET %1 = %2")
                     .arg(QLatin1String(c.coluna), QLatin1String(c.gravado)));
            // The value is read back after it was stored, because a column may keep it in a form
            // other than the literal. What counts is that it does not change from this point on.
            const QString lido = cru(c.coluna);
            if (!janela)
                abre("2006/1", TFormTurma::AbaDocente);
            else
                mostraOferecimento("2006/1", TFormTurma::AbaDocente);
            aciona("ActionAlterar");
            digita("CargaHorSemTeorica", QStringLiteral("20"));
            // What must be stored at the end: the planted value if only this desk acts, or the
            // other desk's value when there is one. In neither case may the save put in what the
            // box shows.
            QString depois = lido;
            if (outraMesa) {
                exec(QStringLiteral("UPDATE DOCENTETURMA SET %1 = %2")
                         .arg(QLatin1String(c.coluna), QLatin1String(c.outraMesa)));
                depois = cru(c.coluna);
            }
            novasMensagens();
            aciona("ActionSalvar");
            EXPECT_EQ(novasMensagens(), outraMesa ? QStringList{recusa} : QStringList());
            // The edited hours are checked as well: 20 when saved, and still 30 when refused,
            // since a conflict in one column must also stop the write of another.
            EXPECT_EQ(db::selectValue(db, QStringLiteral("SELECT CargaHorSemTeorica FROM "
                                                         "DOCENTETURMA"))
                          .toDouble(),
                      outraMesa ? 30.0 : 20.0);
            EXPECT_EQ(cru(c.coluna), depois) << "stored before: " << lido.toStdString();
            if (outraMesa)
                aciona("ActionCancelar");
        }
    }
}

// Hours typed over stored ones are the person's change, written as the tab
// rounds them even where they come to the stored hours at the scale typed;
// only the text the box showed, typed again, keeps what is stored; another
// desk's change since the read is refused.
TEST_F(TurmaDocentesTest, HoursTypedOverTheStoredOnesAreWrittenUnlessTheyAreTheTextShown)
{
    const struct
    {
        const char* nome;
        const char* gravado; // the theoretical hours stored
        const char* mostrado;
        const char* digitado;
        bool outraMesa;
        // Left empty in two different situations: the typed text equals the one shown, or the save
        // is refused. Both must end with the value stored before.
        std::optional<double> depois; // stored after the save; none: as before
    } casos[] = {
        {"a whole number typed over a fraction", "1.5", "1,5", "2", false, 2},
        {"one decimal typed over two", "1.25", "1,25", "1,3", false, 1.3},
        {"a number that rounds to the stored one", "2.5", "2,5", "3", false, 3},
        // Past the box's digits where the column keeps them.
        {"the text the box showed, typed again", "12.3456", "12,346", "12,346", false, {}},
        {"another desk's change since the read", "1.5", "1,5", "2", true, {}},
    };
    const auto teorica = [this] {
        return db::selectValue(db, QStringLiteral("SELECT CargaHorSemTeorica FROM DOCENTETURMA"))
            .toDouble();
    };
    const QString recusa = QStringLiteral("O registro foi alterado ou excluído por outro usuário; "
                                          "nenhuma linha foi afetada pela alteração.");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        exec(QStringLiteral("DELETE FROM DOCENTETURMA"));
        docenteGravada();
        exec(QStringLiteral("UPDATE DOCENTETURMA SET CargaHorSemTeorica = %1")
                 .arg(QLatin1String(c.gravado)));
        // Read from the database rather than taken from the case, as the column may keep fewer
        // digits than were written to it.
        const double antes = teorica();
        if (!janela)
            abre("2006/1", TFormTurma::AbaDocente);
        else
            mostraOferecimento("2006/1", TFormTurma::AbaDocente);
        EXPECT_EQ(texto("CargaHorSemTeorica"), QString::fromLatin1(c.mostrado));
        aciona("ActionAlterar");
        digita("CargaHorSemTeorica", QString::fromLatin1(c.digitado));
        // The other desk changes the practical hours, not the ones typed here, so the refusal
        // shows that the row as a whole is compared with what was read.
        if (c.outraMesa)
            exec(QStringLiteral("UPDATE DOCENTETURMA SET CargaHorSemPratica = 15"));
        novasMensagens();
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), c.outraMesa ? QStringList{recusa} : QStringList());
        EXPECT_EQ(teorica(), c.depois.value_or(antes));
        if (c.outraMesa)
            aciona("ActionCancelar");
    }
}

// After a save refused for another desk's change, Cancelar shows the row as
// it now stands (not the copy first read), so that the next try is made
// over it and saved; in each page of the offering that keeps its own rows.
TEST_F(TurmaDocentesTest, CancelAfterARefusalShowsTheRowAsItNowStandsAndTheRetrySaves)
{
    exec(QStringLiteral("INSERT INTO PESSOAEXTERNAENSINO (CodPessoaExterna, NomePessoaExterna, "
                        "NomeConsulta) VALUES (900, 'Convidada Externa', 'CONVIDADA EXTERNA')"));
    const auto data = [](int mes, int dia) {
        return QVariant(QDateTime(QDate(2006, mes, dia), QTime(0, 0)));
    };
    // The other desk's change is always in a column other than the one typed here, so that after
    // the retry both changes can be seen together in the row.
    struct Aba
    {
        int pagina;
        std::function<void()> insere;
        const char* caixa; // typed in each try
        const char* digitado;
        const char* outraMesa;
        // The box that shows the other desk's change, and what it shows.
        const char* mostra;
        const char* mostrado;
        const char* gravada; // a SELECT of the row's stored values
        const char* salva;   // the row once the retry is saved
    };
    // Each expected result joins the two desks' values. For the teachers, 20 typed here and 15
    // from the other desk give "20+15". The speakers' SELECT finds its row only when both dates
    // are right, and then returns the person's code. In the timetable, three periods also bring
    // the end hour to 1100.
    const Aba abas[] = {
        {TFormTurma::AbaDocente, [this] { docenteGravada(); }, "CargaHorSemTeorica", "20",
         "UPDATE DOCENTETURMA SET CargaHorSemPratica = 15", "CargaHorSemPratica", "15",
         "SELECT CAST(CargaHorSemTeorica AS INTEGER) || '+' || CAST(CargaHorSemPratica AS "
         "INTEGER) FROM DOCENTETURMA",
         "20+15"},
        {TFormTurma::AbaPalestrante,
         [&] {
             db::exec(db,
                      QStringLiteral("INSERT INTO PALESTRANTETURMA (CodAtividadeEnsino, CodTurma, "
                                     "NrSeqTurma, PeriodoLetivoValidade, NrSeqPalestrante, "
                                     "CodPalestranteExterno, DataInicio, DataFim) VALUES (10, "
                                     "'A', 1, 2006012, 1, 900, :I, :F)"),
                      {{QStringLiteral("I"), data(3, 10)}, {QStringLiteral("F"), data(4, 10)}});
         },
         "DBDateEdit2", "20042006", "UPDATE PALESTRANTETURMA SET DataInicio = '2006-03-11'",
         "DBDateEdit1", "11/03/2006",
         "SELECT CodPalestranteExterno FROM PALESTRANTETURMA WHERE DataInicio = '2006-03-11' "
         "AND DataFim = '2006-04-20'",
         "900"},
        {TFormTurma::AbaHorario,
         [this] { horario(db, {.atividade = 10, .slot = 1, .inicio = 2006012, .fim = 2006012}); },
         "DBEditNumPeriodos", "3", "UPDATE HORARIOTURMA SET SemanaFinal = 12", "EditSemanaFinal",
         "12", "SELECT HoraFim || ' ' || SemanaFinal || ' ' || NrPeriodos FROM HORARIOTURMA",
         "1100 12 3"},
    };
    const QString recusa = QStringLiteral("O registro foi alterado ou excluído por outro usuário; "
                                          "nenhuma linha foi afetada pela alteração.");
    for (const Aba& a : abas) {
        SCOPED_TRACE(a.caixa);
        // No table is emptied here, since each tab has its own table and is visited once.
        a.insere();
        if (!janela)
            abre("2006/1", a.pagina);
        else
            mostraOferecimento("2006/1", a.pagina);
        aciona("ActionAlterar");
        digita(a.caixa, QString::fromLatin1(a.digitado));
        exec(QString::fromLatin1(a.outraMesa));
        novasMensagens();
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), QStringList{recusa});
        aciona("ActionCancelar");
        EXPECT_EQ(barra(), QStringLiteral("11100"));
        // This box was not typed in, and before the conflict it showed the older value. Seeing the
        // new one proves that cancelling read the row again from the database.
        EXPECT_EQ(texto(a.mostra), QLatin1String(a.mostrado)) << "the other desk's change";

        // The retry repeats the same typing on the fresh copy. It would be refused again if the
        // tab still compared with what it had read the first time.
        aciona("ActionAlterar");
        digita(a.caixa, QString::fromLatin1(a.digitado));
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), QStringList());
        EXPECT_EQ(valor(QString::fromLatin1(a.gravada)), QLatin1String(a.salva));
    }
}

// An edit in the speakers' and the timetable's tabs writes only what it
// changes: a value another program stored that a box cannot show as stored
// stays byte for byte while the person leaves that box alone, and this
// desk's edit is saved; another desk's change of that value since the read
// is refused.
TEST_F(TurmaDocentesTest, TheSpeakersAndTimetableEditsWriteOnlyWhatTheyChange)
{
    const bool sqlite = testsupport::testEngine() == db::Engine::Sqlite;
    exec(QStringLiteral("INSERT INTO PESSOAEXTERNAENSINO (CodPessoaExterna, NomePessoaExterna, "
                        "NomeConsulta) VALUES (900, 'Convidada Externa', 'CONVIDADA EXTERNA')"));
    const auto palestrante = [this] {
        db::exec(db,
                 QStringLiteral("INSERT INTO PALESTRANTETURMA (CodAtividadeEnsino, CodTurma, "
                                "NrSeqTurma, PeriodoLetivoValidade, NrSeqPalestrante, "
                                "CodPalestranteExterno, DataInicio, DataFim) VALUES (10, 'A', 1, "
                                "2006012, 1, 900, :I, :F)"),
                 {{QStringLiteral("I"), QDateTime(QDate(2006, 3, 10), QTime(0, 0))},
                  {QStringLiteral("F"), QDateTime(QDate(2006, 4, 10), QTime(0, 0))}});
    };
    const auto slot = [this] {
        horario(db, {.atividade = 10, .slot = 1, .inicio = 2006012, .fim = 2006012});
    };
    // Describes a tab and one ordinary edit in it; the value that must survive comes from the
    // cases below, so several of them can share a tab.
    struct Aba
    {
        int pagina;
        const char* tabela;
        std::function<void()> insere;
        const char* caixa; // the person's edit
        const char* digitado;
        std::function<QString()> editado; // what the edit sets, as stored
        const char *lido, *salvo;
    };
    // The two tabs are named objects because the cases refer to them by reference and need them to
    // exist for the whole loop.
    const Aba palestrantes{
        TFormTurma::AbaPalestrante,
        "PALESTRANTETURMA",
        palestrante,
        "DBDateEdit2",
        "20042006",
        [this] {
            return db::selectValue(db, QStringLiteral("SELECT DataFim FROM PALESTRANTETURMA"))
                .toDate()
                .toString(QStringLiteral("dd/MM"));
        },
        "10/04",
        "20/04"};
    // One edited box changes two columns: going from 2 periods to 3 also moves the end hour from
    // 1000 to 1100. The stored text therefore checks the derived hour together with the number
    // typed.
    const Aba horarios{
        TFormTurma::AbaHorario,
        "HORARIOTURMA",
        slot,
        "DBEditNumPeriodos",
        "3",
        [this] {
            return valor(QStringLiteral("SELECT NrPeriodos || ' ' || HoraFim FROM HORARIOTURMA"));
        },
        "2 1000",
        "3 1100"};
    // As with the teachers, each value is one its box cannot show faithfully: a time behind a
    // date, text behind a code, a fraction behind a week number. The last three run on SQLite
    // only, which can keep them in these columns.
    const struct
    {
        const char* nome;
        bool valeNoSqlite, valeNoPostgres;
        const Aba& aba;
        const char* coluna;
        const char* gravado;   // what another program stored
        const char* outraMesa; // another desk's value after the read
    } casos[] = {
        {"a speaker's start with its time", true, true, palestrantes, "DataInicio",
         "'2006-03-10 08:00:00.000'", "'2006-03-10 09:00:00.000'"},
        {"text in the speaker's staff card", true, false, palestrantes, "CodPessoaPalestranteQorva",
         "'quinhentos'", "NULL"},
        {"a fraction in the slot's final week", true, false, horarios, "SemanaFinal", "14.5",
         "14.25"},
        {"a fraction in the slot's first week", true, false, horarios, "SemanaInicial", "1.5",
         "1.25"},
    };
    const QString recusa = QStringLiteral("O registro foi alterado ou excluído por outro usuário; "
                                          "nenhuma linha foi afetada pela alteração.");
    for (const auto& c : casos) {
        if (!(sqlite ? c.valeNoSqlite : c.valeNoPostgres))
            continue;
        const Aba& a = c.aba;
        const QString tabela = QLatin1String(a.tabela);
        const QString coluna = QLatin1String(c.coluna);
        // The column as stored: SQLite's storage class and bytes, PostgreSQL's text.
        const auto cru = [&] {
            return valor((sqlite ? QStringLiteral("SELECT typeof(%1) || ' ' || hex(CAST(%1 AS "
                                                  "BLOB)) FROM %2")
                                 : QStringLiteral("SELECT CAST(%1 AS TEXT) FROM %2"))
                             .arg(coluna, tabela));
        };
        for (const bool outraMesa : {false, true}) {
            SCOPED_TRACE(std::string(c.nome) + (outraMesa ? ", another desk's change" : ""));
            exec(QStringLiteral("DELETE FROM ") + tabela);
            a.insere();
            exec(QStringLiteral("UPDATE %1 SET %2 = %3")
                     .arg(tabela, coluna, QLatin1String(c.gravado)));
            const QString lido = cru();
            if (!janela)
                abre("2006/1", a.pagina);
            else
                mostraOferecimento("2006/1", a.pagina);
            aciona("ActionAlterar");
            digita(a.caixa, QString::fromLatin1(a.digitado));
            // Starts as the planted value and is replaced by the other desk's when there is one;
            // the closing check then has the same form for both passes.
            QString depois = lido;
            if (outraMesa) {
                exec(QStringLiteral("UPDATE %1 SET %2 = %3")
                         .arg(tabela, coluna, QLatin1String(c.outraMesa)));
                depois = cru();
            }
            novasMensagens();
            aciona("ActionSalvar");
            EXPECT_EQ(novasMensagens(), outraMesa ? QStringList{recusa} : QStringList());
            // A refusal must leave this desk's column as it was read, 10/04 or "2 1000", even
            // though the conflict is in another column.
            EXPECT_EQ(a.editado(), QLatin1String(outraMesa ? a.lido : a.salvo));
            EXPECT_EQ(cru(), depois) << "stored before: " << lido.toStdString();
            if (outraMesa)
                aciona("ActionCancelar");
        }
    }
}

// A delete refused for another desk's change or delete of the chosen row
// shows the rows as they now stand, on the chosen row while it is there, so
// that the next try deletes it; in each page of the offering that keeps its
// own rows.
TEST_F(TurmaDocentesTest, ARefusedDeleteShowsTheRowsAsTheyNowStandOnTheChosenRow)
{
    exec(QStringLiteral("INSERT INTO PESSOAEXTERNAENSINO (CodPessoaExterna, NomePessoaExterna, "
                        "NomeConsulta) VALUES (900, 'Convidada Externa', 'CONVIDADA EXTERNA'), "
                        "(901, 'Outra Externa', 'OUTRA EXTERNA')"));
    const auto data = [](int mes, int dia) {
        return QVariant(QDateTime(QDate(2006, mes, dia), QTime(0, 0)));
    };
    // ondeSegunda and outraMesa are pieces of SQL, a condition and an assignment, joined into the
    // statements below. The second row is used so that a tab that fell back to the first one after
    // the reload would be noticed.
    struct Aba
    {
        int pagina;
        const char* tabela;
        std::function<void()> insere; // two rows, the second one listed second
        const char* grade;
        const char* ondeSegunda; // the second row
        const char* outraMesa;   // a SET of the second row by another desk
        const char* caixa;       // the box that shows it, and what it shows
        const char* mostrado;
    };
    // In each tab the second row must also be second in the grid, since it is chosen by position.
    // Person 502 follows 501 by name, the speakers are numbered 1 and 2, and the second slot is
    // placed on day "3".
    const Aba abas[] = {
        {TFormTurma::AbaDocente, "DOCENTETURMA",
         [&] {
             docenteGravada();
             db::exec(db,
                      QStringLiteral("INSERT INTO DOCENTETURMA (CodPessoa, NrSeqDocente, "
                                     "CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                                     "PeriodoLetivoValidade, DataInicio, DataFim, "
                                     "CargaHorSemTeorica, CargaHorSemPratica, "
                                     "CodTipoAtividadeDocente, IndicadorResponsavelConceitos, "
                                     "MatriculaServidor, NrVinculo) VALUES (502, 1, 10, 'A', 1, "
                                     "2006012, :I, :F, 15, 5, '3', 'N', 9002, 1)"),
                      {{QStringLiteral("I"), data(3, 1)}, {QStringLiteral("F"), data(7, 7)}});
         },
         "GridDocentes", "CodPessoa = 502", "CargaHorSemPratica = 7", "CargaHorSemPratica", "7"},
        {TFormTurma::AbaPalestrante, "PALESTRANTETURMA", [this] { doisPalestrantes(); },
         "GridPalestrantes", "NrSeqPalestrante = 2", "DataInicio = '2006-03-11'", "DBDateEdit1",
         "11/03/2006"},
        {TFormTurma::AbaHorario, "HORARIOTURMA",
         [&] {
             horario(db, {.atividade = 10, .slot = 1, .inicio = 2006012, .fim = 2006012});
             horario(db,
                     {.atividade = 10, .slot = 2, .inicio = 2006012, .fim = 2006012, .dia = "3"});
         },
         "GridHorarios", "NrSlotTurma = 2", "SemanaFinal = 12", "EditSemanaFinal", "12"},
    };
    const QString recusa = QStringLiteral("O registro foi alterado ou excluído por outro usuário; "
                                          "nenhuma linha foi afetada pela exclusão.");
    for (const Aba& a : abas)
        for (const bool excluida : {false, true}) {
            SCOPED_TRACE(std::string(a.tabela) +
                         (excluida ? ", deleted there" : ", changed there"));
            const QString tabela = QLatin1String(a.tabela);
            const QString segunda = QLatin1String(a.ondeSegunda);
            const auto linhas = [&] {
                return valor(QStringLiteral("SELECT COUNT(*) FROM ") + tabela);
            };
            exec(QStringLiteral("DELETE FROM ") + tabela);
            a.insere();
            if (!janela)
                abre("2006/1", a.pagina);
            else
                mostraOferecimento("2006/1", a.pagina);
            auto* grade = w<ui::DBGrid>(a.grade);
            // Row 1 is chosen before the other desk acts, so the tab holds that row as it was read
            // when the delete is asked for.
            QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                              grade->visualRect(grade->model()->index(1, 0)).center());
            if (excluida)
                exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(tabela, segunda));
            else
                exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                         .arg(tabela, QLatin1String(a.outraMesa), segunda));
            novasMensagens();
            messages->answer(QMessageBox::Yes);
            aciona("ActionExcluir");
            const QStringList vistas = novasMensagens();
            // Two messages are expected, the question and the refusal. The next line uses
            // value(1), which gives an empty string if the second is missing, so the test fails
            // there without reading past the list.
            EXPECT_EQ(vistas.size(), 2) << vistas.join(u'|').toStdString();
            EXPECT_EQ(vistas.value(1), recusa);
            EXPECT_EQ(barra(), QStringLiteral("11100"));
            if (excluida) {
                // The refused delete has loaded the rows again, and the one the other desk removed
                // is no longer listed. With nothing left to retry, the pass ends here.
                EXPECT_EQ(grade->model()->rowCount(), 1) << "the rows as they now stand";
                continue;
            }
            EXPECT_EQ(grade->model()->rowCount(), 2);
            // After the reload the current row must still be the one chosen. If it went back to
            // row 0, the retry below would delete a row the person never picked.
            EXPECT_EQ(grade->currentIndex().row(), 1) << "the chosen row stays current";
            EXPECT_EQ(texto(a.caixa), QLatin1String(a.mostrado)) << "the other desk's change";

            // The question is asked again on the retry, so it gets its own answer. This time the
            // copy held is the one just read, and no refusal follows.
            messages->answer(QMessageBox::Yes);
            aciona("ActionExcluir");
            EXPECT_EQ(novasMensagens().size(), 1) << "only the question";
            // The total shows that a single row was deleted; the next check shows that it was the
            // chosen one.
            EXPECT_EQ(linhas(), QStringLiteral("1"));
            EXPECT_EQ(
                valor(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(tabela, segunda)),
                QStringLiteral("0"))
                << "the chosen row went";
        }
}

// The second of two speakers chosen in the grid stays current, showing what
// is stored, after a save and after a refusal over another desk's change and
// Cancelar; the retry saves.
TEST_F(TurmaDocentesTest, TheChosenSpeakerStaysCurrentAfterASaveOrACancelar)
{
    exec(QStringLiteral("INSERT INTO PESSOAEXTERNAENSINO (CodPessoaExterna, NomePessoaExterna, "
                        "NomeConsulta) VALUES (900, 'Convidada Externa', 'CONVIDADA EXTERNA'), "
                        "(901, 'Outra Externa', 'OUTRA EXTERNA')"));
    // The second speaker's stored days.
    const auto gravada = [this] {
        const db::RowSet r = db::select(db, QStringLiteral("SELECT DataInicio, DataFim FROM "
                                                           "PALESTRANTETURMA WHERE "
                                                           "NrSeqPalestrante = 2"));
        return r.date(0, QStringLiteral("DataInicio")).toString(Qt::ISODate) + u' ' +
               r.date(0, QStringLiteral("DataFim")).toString(Qt::ISODate);
    };
    // The refused pass runs the extra block first and then the same save as the plain pass, which
    // there serves as the retry.
    for (const bool recusada : {false, true}) {
        SCOPED_TRACE(recusada ? "refused, then Cancelar" : "saved");
        exec(QStringLiteral("DELETE FROM PALESTRANTETURMA"));
        doisPalestrantes();
        if (!janela)
            abre("2006/1", TFormTurma::AbaPalestrante);
        else
            mostraOferecimento("2006/1", TFormTurma::AbaPalestrante);
        auto* grade = w<ui::DBGrid>("GridPalestrantes");
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                          grade->visualRect(grade->model()->index(1, 0)).center());
        ASSERT_EQ(grade->currentIndex().row(), 1);
        novasMensagens();
        if (recusada) {
            aciona("ActionAlterar");
            digita("DBDateEdit2", QStringLiteral("20042006"));
            exec(QStringLiteral("UPDATE PALESTRANTETURMA SET DataInicio = '2006-03-11' WHERE "
                                "NrSeqPalestrante = 2"));
            aciona("ActionSalvar");
            EXPECT_EQ(novasMensagens(),
                      QStringList{QStringLiteral("O registro foi alterado ou excluído por outro "
                                                 "usuário; nenhuma linha foi afetada pela "
                                                 "alteração.")});
            aciona("ActionCancelar");
            EXPECT_EQ(grade->currentIndex().row(), 1);
            EXPECT_EQ(texto("DBDateEdit1"), QStringLiteral("11/03/2006"));
            // The 20/04 typed before the refusal is gone and the stored end is back, while the
            // start above already shows the other desk's day: both boxes come from the row as it
            // now stands.
            EXPECT_EQ(texto("DBDateEdit2"), QStringLiteral("10/04/2006"));
        }
        aciona("ActionAlterar");
        digita("DBDateEdit2", QStringLiteral("20042006"));
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), QStringList());
        // Both speakers begin with the same dates, so the boxes alone could not always tell them
        // apart; the grid's position is checked as well.
        EXPECT_EQ(grade->currentIndex().row(), 1) << "the row saved stays current";
        EXPECT_EQ(texto("DBDateEdit1"),
                  recusada ? QStringLiteral("11/03/2006") : QStringLiteral("10/03/2006"));
        EXPECT_EQ(texto("DBDateEdit2"), QStringLiteral("20/04/2006"));
        // The end is the one typed here in both passes. The start is 11/03 after the refusal,
        // because the retry writes over the other desk's change without undoing it.
        EXPECT_EQ(gravada(), recusada ? QStringLiteral("2006-03-11 2006-04-20")
                                      : QStringLiteral("2006-03-10 2006-04-20"));
    }
}

// A teacher with two rows in one offering: the row saved, new or edited,
// stays current, and the next Alterar writes that row.
TEST_F(TurmaDocentesTest, TheTeachersRowSavedStaysCurrentWhenSheHasTwoInTheOffering)
{
    // Each of Ana's rows by its number: theoretical+practical hours.
    const auto gravadas = [this] {
        const db::RowSet r = db::select(
            db, QStringLiteral("SELECT NrSeqDocente, CargaHorSemTeorica, CargaHorSemPratica FROM "
                               "DOCENTETURMA ORDER BY NrSeqDocente"));
        QStringList s;
        for (const QVariantList& l : r.rows())
            s << QStringLiteral("%1:%2+%3")
                     .arg(l[0].toInt())
                     .arg(l[1].toDouble())
                     .arg(l[2].toDouble());
        return s.join(u' ');
    };
    // salva is the state after the first save, and depois the state after 7 practical hours are
    // typed in whichever row is then current. If the wrong row were current, the 7 would appear
    // under the other number.
    const struct
    {
        const char* nome;
        int linha; // the row edited; -1: a second row made with Novo
        const char *salva, *depois;
    } casos[] = {
        {"Novo", -1, "1:30+10 2:5+0", "1:30+10 2:5+7"},
        {"Alterar on the first", 0, "1:20+10 2:5+0", "1:20+7 2:5+0"},
        {"Alterar on the second", 1, "1:30+10 2:20+0", "1:30+10 2:20+7"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        exec(QStringLiteral("DELETE FROM DOCENTETURMA"));
        docenteGravada();
        // The second row is a copy of the first with number 2, 5+0 hours and no responsibility, so
        // it differs from it in little besides the number. For the Novo case the tab makes that
        // row itself.
        if (c.linha >= 0)
            exec(QStringLiteral("INSERT INTO DOCENTETURMA (CodPessoa, NrSeqDocente, "
                                "CodAtividadeEnsino, CodTurma, NrSeqTurma, PeriodoLetivoValidade, "
                                "DataInicio, DataFim, CargaHorSemTeorica, CargaHorSemPratica, "
                                "CodTipoAtividadeDocente, IndicadorResponsavelConceitos, "
                                "MatriculaServidor, NrVinculo) SELECT CodPessoa, 2, "
                                "CodAtividadeEnsino, CodTurma, NrSeqTurma, PeriodoLetivoValidade, "
                                "DataInicio, DataFim, 5, 0, CodTipoAtividadeDocente, 'N', "
                                "MatriculaServidor, NrVinculo FROM DOCENTETURMA"));
        if (!janela)
            abre("2006/1", TFormTurma::AbaDocente);
        else
            mostraOferecimento("2006/1", TFormTurma::AbaDocente);
        auto* grade = w<ui::DBGrid>("GridDocentes");
        novasMensagens();
        if (c.linha < 0) {
            novoDocente(501, "01032006", "5", "0");
        } else {
            QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                              grade->visualRect(grade->model()->index(c.linha, 0)).center());
            ASSERT_EQ(grade->currentIndex().row(), c.linha);
            aciona("ActionAlterar");
            digita("CargaHorSemTeorica", QStringLiteral("20"));
            aciona("ActionSalvar");
        }
        EXPECT_EQ(novasMensagens(), QStringList());
        EXPECT_EQ(gravadas(), QLatin1String(c.salva));
        // The new row is expected at index 1, after the one already stored; an edited row stays at
        // the index where it was chosen.
        const int salva = c.linha < 0 ? 1 : c.linha;
        EXPECT_EQ(grade->currentIndex().row(), salva) << "the row saved stays current";
        // The grid is not clicked again before this edit. The row that receives the 7 is therefore
        // the one the tab kept as current after the save, which is what is being tested.
        aciona("ActionAlterar");
        digita("CargaHorSemPratica", QStringLiteral("7"));
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), QStringList());
        EXPECT_EQ(gravadas(), QLatin1String(c.depois)) << "the next Alterar writes that row";
        EXPECT_EQ(grade->currentIndex().row(), salva);
    }
}

// Significant digits are counted, not decimals, so the precision follows the size: 12.34 keeps one
// decimal, 120.5 none, and 0.1234 three, as its leading zero does not count. 45.25 and 120.5 are
// exact in binary and so are true halves; rounding halves to even would give 45.2 and 120 instead
// of 45.3 and 121.
TEST(ArredondaCargaHoraria, KeepsThreeSignificantDigitsRoundingHalvesAway)
{
    EXPECT_DOUBLE_EQ(ensino::ArredondaCargaHoraria(12.34), 12.3);
    EXPECT_DOUBLE_EQ(ensino::ArredondaCargaHoraria(45.25), 45.3);
    EXPECT_DOUBLE_EQ(ensino::ArredondaCargaHoraria(120.5), 121.0);
    EXPECT_DOUBLE_EQ(ensino::ArredondaCargaHoraria(0.1234), 0.123);
}

// Has no setup of its own, so no teacher, credentialing or bond is added here, and the test
// creates its own offering. The speaker it saves needs none of them.
class TurmaPalestrantesTest : public TurmaAbasTest
{
};

// The speakers' tab has its own rule for the dates: it refuses an end before the start and leaves
// the boxes alone, where the teachers' tab corrects the date. The teachers' date boxes belong to
// the same window and must not change meanwhile.
TEST_F(TurmaPalestrantesTest, AnEndBeforeTheStartIsRefusedAndTheTeacherBoxesStayAsTheyWere)
{
    oferecimento(db, 10, 2006012);
    exec(QStringLiteral("INSERT INTO PESSOAEXTERNAENSINO (CodPessoaExterna, NomePessoaExterna, "
                        "NomeConsulta) VALUES (900, 'Convidada Externa', 'CONVIDADA EXTERNA')"));
    abre("2006/1", TFormTurma::AbaPalestrante);
    // Read before the new speaker is begun, so that the comparison later covers everything done in
    // the speakers' tab.
    const QString inicioDocente = texto("EditDataInicioAtivDoc");
    const QString fimDocente = texto("EditDataFimAtivDoc");
    aciona("ActionNovo");
    pesquisa("BtPalestrante", "CodPessoa", 900);
    EXPECT_EQ(texto("RxDBComboEdit2"), QStringLiteral("Convidada Externa"));
    digita("DBDateEdit1", QStringLiteral("10032006"));
    digita("DBDateEdit2", QStringLiteral("01032006"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(),
              QStringList{QStringLiteral("Data de Fim não pode ser menor que Data de Início!")});
    EXPECT_EQ(texto("EditDataInicioAtivDoc"), inicioDocente);
    EXPECT_EQ(texto("EditDataFimAtivDoc"), fimDocente);

    // Only the end is typed again. The refused row is still in edit with its person and its start,
    // and correcting the one wrong date is enough to save it.
    digita("DBDateEdit2", QStringLiteral("10042006"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    // An external speaker has no staff code in the row. COALESCE turns that NULL into 0, since
    // joining a NULL with || would make the whole text NULL. The result "1 900 0" is the first
    // number in the offering, the external person and no staff person.
    EXPECT_EQ(valor(QStringLiteral("SELECT NrSeqPalestrante || ' ' || CodPalestranteExterno || "
                                   "' ' || COALESCE(CodPessoaPalestranteQorva, 0) FROM "
                                   "PALESTRANTETURMA")),
              QStringLiteral("1 900 0"));
    EXPECT_EQ(texto("RxDBComboEdit2"), QStringLiteral("Convidada Externa"));
}

} // namespace
