// The course, its editions, coordinators and related areas.
#include "components/localiza/localizabd.h"
#include "cursos/formcursolato.h"
#include "frame/dadoslocaliza.h"
#include "frame/dmlocalizacoes.h"
#include "frame/formlocareaconhec.h"
#include "platform/db/sql.h"
#include "platform/ui/dialogs.h"
#include "ui_formcursolato.h"

namespace cursos {

namespace {

// This name and the next serve both as dataset field names and as SQL parameter names, so they
// must keep matching the :CodCurso and :EdicaoCurso placeholders in the statements below.
const QString kCodCurso = QStringLiteral("CodCurso");
const QString kEdicao = QStringLiteral("EdicaoCurso");
// New courses and new editions start with this value as their process number, and processoValido
// accepts it alone as if nothing had been typed.
const QString kPrefixoProcesso = QStringLiteral("61874");

// A field left empty (null or blanks).
bool vazio(db::DataSet& q, const char* nome)
{
    // Names are read as Latin-1, so they must stay plain ASCII literals. A value of only spaces
    // counts as empty, while a numeric 0 counts as filled.
    const db::Field f = q.field(QString::fromLatin1(nome));
    return f.isNull() || f.asString().trimmed().isEmpty();
}

// One row of a required-field check: the field to test, the control handed back when it is empty,
// and the UTF-8 text to show. The pointers are borrowed, so the names and texts are expected to be
// literals.
struct Obrigatorio
{
    const char* campo;
    QWidget* controle;
    const char* mensagem;
};

// The first required field left empty gives its control and text.
bool preenchidos(db::DataSet& q, std::initializer_list<Obrigatorio> campos, QWidget*& controle,
                 QString& mensagem)
{
    // List order decides which message the user gets when several fields are empty. When all are
    // filled, controle and mensagem are left untouched.
    for (const Obrigatorio& o : campos)
        if (vazio(q, o.campo)) {
            controle = o.controle;
            // The texts carry accents and are stored as UTF-8; reading them as Latin-1, as is done
            // for field names, would garble them.
            mensagem = QString::fromUtf8(o.mensagem);
            return false;
        }
    return true;
}

const char* const kProcessoInexistente =
    "Número de Processo Inexistente! Tente outro Número de Processo.";

// Units that may hold a lato-sensu course.
localiza::DefinicaoLocaliza definicaoOrgao(bool comDireitos)
{
    using namespace localiza;
    DefinicaoLocaliza d;
    d.TxtTitulo = QStringLiteral("Selecione o Orgao");
    // The rights table and its join condition are added by two separate tests of comDireitos. They
    // belong together: the table without the condition would pair every unit with every rights
    // row. The distinct also folds a unit that has rights for both applications into one row.
    // Types 8 and 11 pass even with an extinction date; other types need the teaching flag and no
    // such date.
    d.SQL = {QStringLiteral("select distinct O.CodOrgao, O.NomeOrgao, O.SiglaOrgao, "
                            "O.NomeConsulta from ADMINI.ORGAO O, ADMINI.ORGAOQORVA OU") +
                 (comDireitos ? QStringLiteral(", DIREITOSORGAOPG DPG") : QString()),
             QStringLiteral("where O.CodOrgao = OU.CodOrgao and OU.TipoOrgao not in (4,35) and "
                            "(OU.TipoOrgao in (8,11) or (OU.IndicadorOrgaoEnsino = 'S' and "
                            "OU.DataExtincaoOrgao is Null))") +
                 (comDireitos ? QStringLiteral(" and O.CodOrgao = DPG.CodOrgao and "
                                               "(DPG.Aplicacao='gerencia' or "
                                               "DPG.Aplicacao='pg0056')")
                              : QString())};
    if (comDireitos)
        d.Opcoes = OpcoesPadrao() | olCarregarAoAbrir;
    d.TamInicialJanela = QSize(632, 445);
    // Each column gives its table alias because CodOrgao exists in more than one of the joined
    // tables, and a bare name would be ambiguous in a condition.
    d.CamposDeConsulta = {
        Campo("CodOrgao").tipo("INTEGER").largura(100).sql("O.CodOrgao"),
        frame::CampoSiglaOrgao("O.SiglaOrgao"),
        Campo("NomeOrgao", "Nome do Órgão")
            .tipo("VARCHAR(72)")
            .largura(501)
            .sql("O.NomeOrgao")
            .visivel(),
        CampoNomeConsulta("Nome do Órgão", "O.NomeConsulta").atual(),
    };
    return d;
}

// Classes of the course (or of one edition) without students.
const char* const kTurmasSemAlunos =
    "delete from TURMAPGEDICAO where CodCurso = :CodCurso and (CAST(:EdicaoCurso AS INTEGER) = 0 "
    "or "
    "EdicaoCurso = :EdicaoCurso) and not exists (select 1 from ALUNOCURSOPG A where "
    "A.CodCurso = TURMAPGEDICAO.CodCurso and A.EdicaoCurso = TURMAPGEDICAO.EdicaoCurso and "
    "A.TurmaEdicaoCurso = TURMAPGEDICAO.TurmaEdicaoCurso)";

} // namespace

// Picks the singular text for exactly 1 and the plural for any other count. turmasSemAlunos calls
// it only with a class that came out of a join with students.
QString TFormCursoEspecializacao::MensagemTurmaComAlunos(qlonglong alunos)
{
    return alunos == 1
               ? QStringLiteral("Esta turma tem 1 aluno vinculado e não pode ser excluída.")
               : QStringLiteral("Esta turma tem %1 alunos vinculados e não pode ser excluída.")
                     .arg(alunos);
}

// Fills a new course with defaults, three of which (AmbitoCurso, DataCriacao, CodTipoSituacao) are
// required by ConsisteCurso. The name and CodNivelCursoPG are not set here, so the user still has
// to supply them.
void TFormCursoEspecializacao::QueryCursoNewRecord(db::DataSet& q)
{
    q.field(QStringLiteral("ModalidadeEnsino")).setValue(1);
    q.field(QStringLiteral("AmbitoCurso")).setValue(QStringLiteral("I"));
    q.field(QStringLiteral("DataCriacao")).setValue(QDateTime(hoje(), QTime(0, 0)));
    q.field(QStringLiteral("CodNivelCurso")).setValue(2);
    q.field(QStringLiteral("CodTipoSituacao")).setValue(QStringLiteral("A"));
    q.field(QStringLiteral("NrProcesso")).setValue(kPrefixoProcesso);
}

// Writes one course row together with its companion row in CURSOPG, which the dataset's own update
// object does not cover here. Deletion goes from the dependent rows up to the course; insertion
// and change write the course first and CURSOPG after it.
db::UpdateAction TFormCursoEspecializacao::QueryCursoUpdateRecord(db::DataSet& q,
                                                                  db::UpdateKind tipo)
{
    const QSqlDatabase b = base();
    const db::Params curso{{kCodCurso, q.field(kCodCurso).value()}};
    if (tipo == db::UpdateKind::Delete) {
        db::exec(b, QStringLiteral("delete from COORDENADORPGEDICAO where CodCurso = :CodCurso"),
                 curso);
        // Edition 0 stands for all editions. Classes that have students are skipped by the
        // statement and stay in the table.
        excluiTurmasSemAlunos(q.field(kCodCurso).asInteger(), 0);
        // The table name is put into the text because SQL parameters can stand only for values;
        // the names come from this fixed list. CURSOPGEDICAO goes only after its coordinators and
        // classes.
        for (const char* tabela : {"CURSOPGEDICAO", "AREASAFINS", "CURSOPG"})
            db::exec(b,
                     QStringLiteral("delete from %1 where CodCurso = :CodCurso")
                         .arg(QLatin1String(tabela)),
                     curso);
        q.applyUpdateObject(tipo);
        return db::UpdateAction::Applied;
    }
    q.applyUpdateObject(tipo);
    db::Params p = curso;
    p.insert(QStringLiteral("CodOrgao"), q.field(QStringLiteral("CodOrgao")).value());
    p.insert(QStringLiteral("CodNivelCursoPG"), q.field(QStringLiteral("CodNivelCursoPG")).value());
    if (tipo == db::UpdateKind::Modify) {
        db::exec(b,
                 QStringLiteral("update CURSOPG set CodOrgao = :CodOrgao, CodNivelCursoPG = "
                                ":CodNivelCursoPG where CodCurso = :CodCurso"),
                 p);
    } else {
        db::exec(b,
                 QStringLiteral("insert into CURSOPG (CodCurso, CodOrgao, CodNivelCursoPG) "
                                "values (:CodCurso, :CodOrgao, :CodNivelCursoPG)"),
                 p);
        // The window takes over the new course's code here. Until it is nonzero, IncluiArea
        // refuses to add related areas.
        m_codCurso = q.field(kCodCurso).asInteger();
    }
    return db::UpdateAction::Applied;
}

void TFormCursoEspecializacao::QueryEdicaoNewRecord(db::DataSet& q)
{
    // A pending course's code is final only when it is written: the edition
    // takes it then, from the key generator.
    if (!m_cursoPendente)
        q.field(kCodCurso).setValue(m_codCurso);
    // The suggested name is only a starting value. EdicaoCurso and AnoInicio are not set here,
    // though ConsisteCursoPGEdicao demands both.
    q.field(QStringLiteral("NomeCurso")).setValue(m_nomeNovaEdicao);
    q.field(QStringLiteral("Credenciamento")).setValue(1);
    q.field(QStringLiteral("CodProcesso")).setValue(kPrefixoProcesso);
}

// Writes one edition and keeps the course in step with it. Deleting an edition first clears its
// coordinators and its classes without students, and deleting the last one removes the course as
// well.
db::UpdateAction TFormCursoEspecializacao::QueryEdicaoUpdateRecord(db::DataSet& q,
                                                                   db::UpdateKind tipo)
{
    const QSqlDatabase b = base();
    const qlonglong codCurso = q.field(kCodCurso).asInteger();
    if (tipo != db::UpdateKind::Delete) {
        // The edition must be written first, since CursoSegueUltimaEdicao reads the name back from
        // the table and would otherwise see the old one.
        q.applyUpdateObject(tipo);
        CursoSegueUltimaEdicao(codCurso);
        return db::UpdateAction::Applied;
    }
    const db::Params edicao{{kCodCurso, codCurso}, {kEdicao, q.field(kEdicao).value()}};
    db::exec(b,
             QStringLiteral("delete from COORDENADORPGEDICAO where CodCurso = :CodCurso and "
                            "EdicaoCurso = :EdicaoCurso"),
             edicao);
    excluiTurmasSemAlunos(codCurso, q.field(kEdicao).asInteger());
    q.applyUpdateObject(tipo);
    const db::Params curso{{kCodCurso, codCurso}};
    // The count runs after the edition's own row is gone, so 0 means it was the last. With
    // editions 1 and 2, deleting 2 leaves a count of 1 and the course follows edition 1; deleting
    // 1 as well gives 0 and falls through to the removal of the course.
    if (db::selectValue(b,
                        QStringLiteral("select count(*) from CURSOPGEDICAO where "
                                       "CodCurso = :CodCurso"),
                        curso)
            .toLongLong() > 0) {
        CursoSegueUltimaEdicao(codCurso);
        return db::UpdateAction::Applied;
    }
    // The last edition takes the course with it.
    for (const char* tabela : {"COORDENADORPGEDICAO", "AREASAFINS", "CURSOPG", "CURSOQORVA"})
        db::exec(
            b,
            QStringLiteral("delete from %1 where CodCurso = :CodCurso").arg(QLatin1String(tabela)),
            curso);
    return db::UpdateAction::Applied;
}

// Copies the name of the highest-numbered edition, and its end date if it has one, to the course
// row in CURSOQORVA. "Last" goes by number, not by date: of editions 1, 2 and 5, edition 5 counts.
void TFormCursoEspecializacao::CursoSegueUltimaEdicao(qlonglong codCurso)
{
    const QSqlDatabase b = base();
    const db::Params curso{{kCodCurso, codCurso}};
    const db::RowSet ultima = db::select(
        b,
        QStringLiteral("select NomeCurso, DataFim from CURSOPGEDICAO where CodCurso = :CodCurso "
                       "and EdicaoCurso = (select max(EdicaoCurso) from CURSOPGEDICAO where "
                       "CodCurso = :CodCurso)"),
        curso);
    // Without editions there is nothing to follow, and the course keeps its name.
    if (ultima.isEmpty())
        return;
    const QString nome = ultima.text(0, QStringLiteral("NomeCurso"));
    const QString atual = db::selectValue(b,
                                          QStringLiteral("select NomeCurso from CURSOQORVA where "
                                                         "CodCurso = :CodCurso"),
                                          curso)
                              .toString();
    // The name alone decides whether the course row is written; when it is unchanged, the update
    // is skipped.
    if (nome == atual)
        return;
    db::Params p = curso;
    p.insert(QStringLiteral("NomeCurso"), nome);
    const QVariant fim = ultima.value(0, QStringLiteral("DataFim"));
    // An edition without an end date must not erase the one the course already holds, so this
    // statement leaves DataFim out.
    if (fim.isNull()) {
        db::exec(b,
                 QStringLiteral("update CURSOQORVA set NomeCurso = :NomeCurso where "
                                "CodCurso = :CodCurso"),
                 p);
        return;
    }
    p.insert(QStringLiteral("DataFim"), fim);
    db::exec(b,
             QStringLiteral("update CURSOQORVA set NomeCurso = :NomeCurso, DataFim = :DataFim "
                            "where CodCurso = :CodCurso"),
             p);
}

// Accepts an empty number, the bare prefix or a number found by ProcessoCadastrado. The two cheap
// tests come first, so the lookup runs only for a number really typed, with outer blanks removed.
bool TFormCursoEspecializacao::processoValido(const QString& numero) const
{
    const QString n = numero.trimmed();
    return n.isEmpty() || n == kPrefixoProcesso || frame::ProcessoCadastrado(base(), n);
}

// Returns false at the first problem, with the control and message for it. The process number is
// checked last, once the required fields are known to be filled.
bool TFormCursoEspecializacao::ConsisteCurso(QWidget*& controle, QString& mensagem)
{
    db::DataSet& q = QueryCurso;
    if (!preenchidos(
            q,
            {{"NomeCurso", ui->EditNome, "Campo Nome deve ser preenchido! Verifique."},
             {"CodNivelCursoPG", ui->lcbNivelCursoPG,
              "Campo Nível deve ser preenchido! Verifique."},
             {"CodTipoSituacao", ui->lcbTipoSituacao,
              "Campo Situação deve ser preenchido! Verifique."},
             {"DataCriacao", ui->deDataCriacao,
              "Campo Data de Criação deve ser preenchido! Verifique."},
             {"AmbitoCurso", ui->RadioAmbito, "Campo Âmbito deve ser preenchido! Verifique."}},
            controle, mensagem))
        return false;
    if (!processoValido(q.field(QStringLiteral("NrProcesso")).asString())) {
        controle = ui->EditNrProcesso;
        mensagem = QString::fromUtf8(kProcessoInexistente);
        return false;
    }
    return true;
}

bool TFormCursoEspecializacao::ConsisteCursoPGEdicao(QWidget*& controle, QString& mensagem)
{
    db::DataSet& q = QueryCursoPGEdicao;
    if (!preenchidos(
            q,
            {{"NomeCurso", ui->EditNomeEdicao, "Campo Nome deve ser preenchido! Verifique."},
             {"EdicaoCurso", ui->EditEdicao, "Campo Edição deve ser preenchido! Verifique."},
             {"AnoInicio", ui->EditAnoInicio,
              "Campo 'Ano Início' deve ser preenchido! Verifique."}},
            controle, mensagem))
        return false;
    if (!processoValido(q.field(QStringLiteral("CodProcesso")).asString())) {
        controle = ui->EditCodProcesso;
        mensagem = QString::fromUtf8(kProcessoInexistente);
        return false;
    }
    const db::Field minima = q.field(QStringLiteral("CargaHorariaMin"));
    const db::Field maxima = q.field(QStringLiteral("CargaHorariaMax"));
    // The limits are compared only when both are given, and equal values pass: 360 and 360 is
    // accepted, 360 and 359 is refused.
    if (!minima.isNull() && !maxima.isNull() && maxima.asInteger() < minima.asInteger()) {
        controle = ui->EditCargaHorariaMax;
        mensagem = QStringLiteral(
            "Carga horária máxima deve ser maior q carga horária mínima! Verifique.");
        return false;
    }
    return true;
}

bool TFormCursoEspecializacao::ConsisteCoordenador(QWidget*& controle, QString& mensagem)
{
    db::DataSet& q = QueryCoordenador;
    if (!preenchidos(q,
                     {{"CodPessoa", ui->EditCoordenador,
                       "Campo Coordenador deve ser preenchido! Verifique."},
                      {"DataInicio", ui->deInicioCoordenador,
                       "Campo Início deve ser preenchido! Verifique."}},
                     controle, mensagem))
        return false;
    const db::Field fim = q.field(QStringLiteral("DataFim"));
    // A coordinator without an end date is accepted. If there is one, it must fall after the
    // start, so a period that begins and ends on the same day is refused. DataInicio is known to
    // be filled by the check above.
    if (!fim.isNull() && fim.asDate() <= q.field(QStringLiteral("DataInicio")).asDate()) {
        controle = ui->deFimCoordenador;
        mensagem = QStringLiteral("Campo Início deve ser menor que campo Fim! Verifique.");
        return false;
    }
    return true;
}

void TFormCursoEspecializacao::RxDBComboEdit2ButtonClick()
{
    if (!emEdicao(&QueryCurso))
        return;
    // The list is narrowed by rights when there is a user without full scope. The pointer test
    // comes first so that usuario() is reached only when a user exists.
    const bool comDireitos = contexto().usuario && !usuario().EscopoTotal;
    localiza::TLocalizaBDDialog localiza(base(), definicaoOrgao(comDireitos), this);
    localiza.setObjectName(QStringLiteral("LocalizaOrgao"));
    // Code and name are copied from the same chosen row, so the unit shown stays the one stored.
    localiza.Escolhe([&](db::DataSet& escolha) {
        QueryCurso.field(QStringLiteral("CodOrgao"))
            .setValue(escolha.field(QStringLiteral("CodOrgao")).value());
        QueryCurso.field(QStringLiteral("NomeOrgao"))
            .setValue(escolha.field(QStringLiteral("NomeOrgao")).value());
    });
}

void TFormCursoEspecializacao::BotaoCoordenadorClick()
{
    // The person is part of the key: chosen only for a new row.
    if (QueryCoordenador.state() != db::DataSetState::Insert)
        return;
    // This dialog is a member that is used again on each click, unlike the unit picker, and it
    // must already exist when the button can be pressed.
    localiza::TLocalizaBDDialog& localiza = *m_localizaCoordenador;
    localiza.Escolhe([&](db::DataSet& escolha) {
        QueryCoordenador.field(QStringLiteral("CodPessoa"))
            .setValue(escolha.field(QStringLiteral("CodPessoa")).value());
        QueryCoordenador.field(QStringLiteral("NomePessoa"))
            .setValue(escolha.field(QStringLiteral("NomePessoa")).value());
    });
}

// Adds a related area straight to the table, without a pending edit in the dataset. It therefore
// needs a course that already has a code, as well as the right to include.
void TFormCursoEspecializacao::IncluiArea()
{
    if (m_codCurso == 0 || direitos().novo != 1)
        return;
    frame::TFormLocAreaConhec dialogo(this, base());
    dialogo.Inicializa(4);
    // Anything but a result of 1 leaves without writing, and so does an accepted dialog with no
    // area chosen.
    if (ui::DialogRunner::instance().run(dialogo) != 1 || dialogo.CodAreaEscolhida.isEmpty())
        return;
    db::exec(base(),
             QStringLiteral("insert into AREASAFINS (CodCurso, CodAreaConhecimento) values "
                            "(:CodCurso, :CodAreaConhecimento)"),
             {{kCodCurso, m_codCurso},
              {QStringLiteral("CodAreaConhecimento"), dialogo.CodAreaEscolhida}});
    // The insert went past the dataset, so the dataset has to be brought up to date separately;
    // ExcluiArea ends the same way.
    ReordenaDataSet(&QueryAreaConhecimentoCurso);
}

void TFormCursoEspecializacao::ExcluiArea()
{
    db::DataSet& q = QueryAreaConhecimentoCurso;
    // The active and empty tests come before the field is read, because the area to delete is
    // taken from the current row.
    if (direitos().excluir != 1 || !q.isActive() || q.isEmpty())
        return;
    db::exec(base(),
             QStringLiteral("delete from AREASAFINS where CodCurso = :CodCurso and "
                            "CodAreaConhecimento = :CodAreaConhecimento"),
             {{kCodCurso, m_codCurso},
              {QStringLiteral("CodAreaConhecimento"),
               q.field(QStringLiteral("CodAreaConhecimento")).value()}});
    ReordenaDataSet(&q);
}

// Tells whether a course or edition is free of classes with students; edicao 0 covers the whole
// course. On false, mensagem explains the refusal; on true, it is left alone.
bool TFormCursoEspecializacao::turmasSemAlunos(qlonglong edicao, QString& mensagem) const
{
    // The inner join drops classes without students, so an empty result is the good case and each
    // row counts at least one student.
    const db::RowSet turmas = db::select(
        base(),
        QStringLiteral("select T.EdicaoCurso, T.TurmaEdicaoCurso, count(A.CodPessoa) as Alunos "
                       "from TURMAPGEDICAO T join ALUNOCURSOPG A on (A.CodCurso = T.CodCurso and "
                       "A.EdicaoCurso = T.EdicaoCurso and A.TurmaEdicaoCurso = "
                       "T.TurmaEdicaoCurso) where T.CodCurso = :CodCurso and "
                       "(CAST(:EdicaoCurso AS INTEGER) = 0 or T.EdicaoCurso = :EdicaoCurso) "
                       "group by T.EdicaoCurso, T.TurmaEdicaoCurso "
                       "order by T.EdicaoCurso, T.TurmaEdicaoCurso"),
        {{kCodCurso, m_codCurso}, {kEdicao, edicao}});
    if (turmas.isEmpty())
        return true;
    // Only the first row is reported, in order of edition and class. If edition 1 has a class with
    // 1 student and edition 2 one with 12, the message speaks of 1 student.
    mensagem = MensagemTurmaComAlunos(turmas.integer(0, QStringLiteral("Alunos")));
    return false;
}

// Takes the course code as a parameter instead of using m_codCurso, so the update handlers can
// pass the code of the row being deleted. An edition of 0 makes the filter true for every edition,
// while 3 limits it to edition 3.
void TFormCursoEspecializacao::excluiTurmasSemAlunos(qlonglong codCurso, qlonglong edicao) const
{
    db::exec(base(), QString::fromLatin1(kTurmasSemAlunos),
             {{kCodCurso, codCurso}, {kEdicao, edicao}});
}

} // namespace cursos
