#pragma once

// The degree requirements of a course for one academic period and the
// judgement of a student against them, shared by the simple and the complete
// requirement reports. The two differ in a few rules (see Tipo).

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace relalunos {

// What a course requires or a student achieved, kind by kind.
struct QuadroRequisitos
{
    double Creditos = 0; // overall
    double Obrigatorios = 0;
    double Alternativos = 0;
    double Eletivos = 0;
    double Adicionais = 0;
    double Complementares = 0;
    qlonglong Teses = 0;
    qlonglong Dissertacoes = 0;
    qlonglong Exames = 0;
    qlonglong RecitaisComposicao = 0;
    qlonglong RecitaisPraticas = 0;
    qlonglong Proficiencias = 0;
};

// One line of the complete report's table.
struct LinhaRequisito
{
    QString Requisito;
    qlonglong Exigido = 0;
    qlonglong Realizado = 0;
    bool Cumprido = true;
};

class TRequisitoTitulacao
{
public:
    // The simple report counts language rows and compares the overall minimum
    // with the credits of no character; the complete one sums the language
    // requirement, compares all credits and runs every test.
    enum class Tipo { Simplificado, Completo };

    TRequisitoTitulacao(QSqlDatabase database, Tipo tipo);

    // Reads the course's requirements valid for the period, the level's where
    // the course has none of a kind. True when any kind exists.
    bool CalculaRequisitos(qlonglong curso, qlonglong periodo);

    // Judges the student: "Sim" when every requirement is met, else "Não".
    QString Julga(qlonglong pessoa, qlonglong seq);

    const QuadroRequisitos& Exigido() const { return m_exigido; }
    const QuadroRequisitos& Realizado() const { return m_realizado; }
    // The course's proficiency requirement names languages.
    bool ExigeIdioma() const { return m_exigeIdioma; }
    // The required languages, ascending.
    const QList<qlonglong>& Idiomas() const { return m_idiomas; }
    // The languages the last judged student proved, ascending (read when the
    // language check ran).
    const QList<qlonglong>& IdiomasDoAluno() const { return m_idiomasAluno; }
    // The last judged student's lines, each kind whose requirement is not 0.
    QList<LinhaRequisito> Linhas() const;

private:
    bool CalcCreditos();
    bool CalcProficiencia();
    bool CalcTese();
    bool CalcDissertacao();
    bool CalcExame();
    bool CalcRecitalComposicao();
    bool CalcRecitalPraticasInterpretativas();
    bool conta(int tipo, qlonglong& exigido);

    void TestaRequisitoCreditos();
    void TestaRequisitoProficiencia();
    void TestaRequisitoTese();
    void TestaRequisitoDissertacao();
    void TestaRequisitoExame();
    void TestaRequisitoRecitalComposicao();
    void TestaRequisitoPraticasInterpretativas();
    qlonglong realizados(const QString& tabela, const QString& condicao);
    void compara(qlonglong realizado, qlonglong exigido);
    bool segue() const;

    QSqlDatabase m_db;
    Tipo m_tipo;
    qlonglong m_curso = 0;
    qlonglong m_periodo = 0;
    qlonglong m_pessoa = 0;
    qlonglong m_seq = 0;
    QuadroRequisitos m_exigido;
    QuadroRequisitos m_realizado;
    bool m_exigeIdioma = false;
    QList<qlonglong> m_idiomas;
    QList<qlonglong> m_idiomasAluno;
    bool m_cumprido = true;
};

} // namespace relalunos
