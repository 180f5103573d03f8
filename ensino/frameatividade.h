#pragma once

#include "ensino/registroatividade.h"
#include "frame/contexto.h"

#include <QString>
#include <QWidget>
#include <memory>

class QTabWidget;

namespace frame {
class TFormAncestral;
class TAbaRegistro;
struct ParteRegistro;
} // namespace frame

namespace ensino {

class TAbaDadosAtividade;
class TAbaConteudo;
class TAbaPreRequisito;

// What sets the three kinds of activity frame apart.
struct VarianteAtividade
{
    char tipo = kDisciplina;
    QString nomeDados;     // the data tab's caption
    QString nomeHistorico; // the history button's caption
    bool temConteudo = true;
    bool temResponsavel = true;
    bool disciplina = true; // CodCAPES, code and name checks on change only, same unit
    QString recusaCodigo;
    QString recusaTurma;
    // Prerequisite reading: inner and outer connectors, labels, help text.
    QString conectivoInterno;
    QString conectivoExterno;
    QString rotuloGrupo;
    QString rotuloNome;
    QString rotuloSigla;
    QString ajuda;

    static const VarianteAtividade& Disciplina();
    static const VarianteAtividade& Seminario();
    static const VarianteAtividade& Topico();
    static const VarianteAtividade& DoTipo(char tipo);
};

// The activity a frame shows: its shown version and the texts beside it.
struct AtividadeMostrada
{
    qlonglong codigo = 0; // 0 none
    VersaoAtividade versao;
    qlonglong capes = 0;
    QString sigla; // the shown version's period letter
    QString textoInicio;
    QString textoFim;
    QString nomeOrgao;
    QString nomeResponsavel;
    bool novaAtividade = false;
    bool primeiroConteudo = false;
};

// The frame of one kind of activity: data, syllabus (not for special topics)
// and prerequisite tabs, each a page of the window that keeps its own rows.
class TFrameAtividade : public QWidget
{
    Q_OBJECT

public:
    TFrameAtividade(const VarianteAtividade& variante, frame::TFormAncestral& janela,
                    QWidget* parent = nullptr);
    ~TFrameAtividade() override;

    const VarianteAtividade& variante() const { return m_variante; }
    frame::TFormAncestral& janela() const { return m_janela; }
    QSqlDatabase Conexao() const;
    const frame::Contexto& contexto() const;
    AtividadeMostrada& atividade() { return m_atividade; }

    // Loads the activity (0 none) into every tab; ignored while editing.
    void CarregaAtividade(qlonglong codigo);
    // Starts a new activity on the data tab.
    void InclusaoDisciplina();
    bool emEdicao() const;
    // The frame's pages as parts of the window, and its tab widget.
    std::vector<frame::ParteRegistro> Partes();
    QTabWidget* PageControl() const { return m_abas; }
    QWidget* PaginaDados() const;
    QWidget* PaginaConteudo() const;
    TAbaDadosAtividade* Dados() const { return m_dados; }
    TAbaConteudo* Conteudo() const { return m_conteudo; }
    TAbaPreRequisito* PreRequisito() const { return m_prereq; }

private:
    void leAtividade(qlonglong codigo);

    VarianteAtividade m_variante;
    frame::TFormAncestral& m_janela;
    AtividadeMostrada m_atividade;
    QTabWidget* m_abas = nullptr;
    TAbaDadosAtividade* m_dados = nullptr;
    TAbaConteudo* m_conteudo = nullptr;
    TAbaPreRequisito* m_prereq = nullptr;
};

// The three frames: one design, varied by kind.
class TFrameDisciplina : public TFrameAtividade
{
    Q_OBJECT
public:
    explicit TFrameDisciplina(frame::TFormAncestral& janela, QWidget* parent = nullptr)
        : TFrameAtividade(VarianteAtividade::Disciplina(), janela, parent)
    {
        setObjectName(QStringLiteral("FrameDisciplina"));
    }
};

class TFrameSeminario : public TFrameAtividade
{
    Q_OBJECT
public:
    explicit TFrameSeminario(frame::TFormAncestral& janela, QWidget* parent = nullptr)
        : TFrameAtividade(VarianteAtividade::Seminario(), janela, parent)
    {
        setObjectName(QStringLiteral("FrameSeminario"));
    }
};

class TFrameTopico : public TFrameAtividade
{
    Q_OBJECT
public:
    explicit TFrameTopico(frame::TFormAncestral& janela, QWidget* parent = nullptr)
        : TFrameAtividade(VarianteAtividade::Topico(), janela, parent)
    {
        setObjectName(QStringLiteral("FrameTopico"));
    }
};

// "year/order - type name" of a period code; empty for 0 or an unknown one.
QString TextoPeriodo(const QSqlDatabase& database, int codigo);
// The same text of a period's columns read beside a row; empty without a year.
QString TextoDoPeriodo(const QVariant& ano, const QVariant& ordem, const QVariant& tipo);
// The joins that give a row's start (PI, TI) and end (PF, TF) periods, and
// their columns AnoInicio, OrdemInicio, TipoInicio, AnoFim, OrdemFim, TipoFim.
QString JuntaPeriodos(const QString& tabela);
QString ColunasPeriodos();

} // namespace ensino
