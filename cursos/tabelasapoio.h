/*
 * Declares the window classes of the reference tables, all direct subclasses of TFormTabelaApoio
 * that add a constructor and nothing else. Fields, checks, locks and grid columns are settled by
 * the member entry that the constructor looks up, so a change in how one table behaves normally
 * belongs in its entry. Q_OBJECT gives each class a meta-object of its own, which is what lets Qt
 * tell one window from another at run time.
 */
#pragma once

#include "cursos/tabelaapoio.h"

namespace cursos {

// One class per reference table, so that the main window finds an open
// window by its class; everything else comes from the member entry.

class TFormTipoAtivPretendeTarvolo : public TFormTabelaApoio
{
    Q_OBJECT

public:
    // With a parent, Qt deletes the window together with that parent; with the null default,
    // whoever creates it has to see to its deletion. The same holds for the constructors below.
    explicit TFormTipoAtivPretendeTarvolo(QWidget* parent = nullptr);
};

class TFormTipoModalIngressoTarvolo : public TFormTabelaApoio
{
    Q_OBJECT

public:
    explicit TFormTipoModalIngressoTarvolo(QWidget* parent = nullptr);
};

class TFormNivelCurso : public TFormTabelaApoio
{
    Q_OBJECT

public:
    explicit TFormNivelCurso(QWidget* parent = nullptr);
};

// A sibling of TFormNivelCurso and not a subclass, so a qobject_cast to one never matches a window
// of the other.
class TFormNivelCursoPG : public TFormTabelaApoio
{
    Q_OBJECT

public:
    explicit TFormNivelCursoPG(QWidget* parent = nullptr);
};

class TFormTipoVinculoEmprego : public TFormTabelaApoio
{
    Q_OBJECT

public:
    explicit TFormTipoVinculoEmprego(QWidget* parent = nullptr);
};

class TFormTipoSituacaoTarvolo : public TFormTabelaApoio
{
    Q_OBJECT

public:
    explicit TFormTipoSituacaoTarvolo(QWidget* parent = nullptr);
};

// Without Q_OBJECT, a qobject_cast to this class would not compile, and className() would report
// the base class.
class TFormMes : public TFormTabelaApoio
{
    Q_OBJECT

public:
    explicit TFormMes(QWidget* parent = nullptr);
};

class TFormRegimeCurso : public TFormTabelaApoio
{
    Q_OBJECT

public:
    explicit TFormRegimeCurso(QWidget* parent = nullptr);
};

class TFormIdioma : public TFormTabelaApoio
{
    Q_OBJECT

public:
    explicit TFormIdioma(QWidget* parent = nullptr);
};

class TFormCarater : public TFormTabelaApoio
{
    Q_OBJECT

public:
    explicit TFormCarater(QWidget* parent = nullptr);
};

class TFormTipoRequisitoTitulo : public TFormTabelaApoio
{
    Q_OBJECT

public:
    explicit TFormTipoRequisitoTitulo(QWidget* parent = nullptr);
};

class TFormTipoEndereco : public TFormTabelaApoio
{
    Q_OBJECT

public:
    explicit TFormTipoEndereco(QWidget* parent = nullptr);
};

class TFormTipoAvaliacao : public TFormTabelaApoio
{
    Q_OBJECT

public:
    explicit TFormTipoAvaliacao(QWidget* parent = nullptr);
};

class TFormPeriodicidade : public TFormTabelaApoio
{
    Q_OBJECT

public:
    explicit TFormPeriodicidade(QWidget* parent = nullptr);
};

class TFormMantenedor : public TFormTabelaApoio
{
    Q_OBJECT

public:
    explicit TFormMantenedor(QWidget* parent = nullptr);
};

class TFormSituacaoEdicaoCursoPG : public TFormTabelaApoio
{
    Q_OBJECT

public:
    explicit TFormSituacaoEdicaoCursoPG(QWidget* parent = nullptr);
};

class TFormTipoColaborador : public TFormTabelaApoio
{
    Q_OBJECT

public:
    explicit TFormTipoColaborador(QWidget* parent = nullptr);
};

class TFormTipoVinculoCredenciado : public TFormTabelaApoio
{
    Q_OBJECT

public:
    explicit TFormTipoVinculoCredenciado(QWidget* parent = nullptr);
};

class TFormTipoVistoEstrangeiro : public TFormTabelaApoio
{
    Q_OBJECT

public:
    explicit TFormTipoVistoEstrangeiro(QWidget* parent = nullptr);
};

// Separate from TFormTipoSituacaoTarvolo in both class and entry, so the two can be open and found
// independently.
class TFormTipoSituacaoAluno : public TFormTabelaApoio
{
    Q_OBJECT

public:
    explicit TFormTipoSituacaoAluno(QWidget* parent = nullptr);
};

class TFormEscopoCredenciamento : public TFormTabelaApoio
{
    Q_OBJECT

public:
    explicit TFormEscopoCredenciamento(QWidget* parent = nullptr);
};

class TFormTipoOrientacao : public TFormTabelaApoio
{
    Q_OBJECT

public:
    explicit TFormTipoOrientacao(QWidget* parent = nullptr);
};

class TFormTipoNecessidadeEspecial : public TFormTabelaApoio
{
    Q_OBJECT

public:
    explicit TFormTipoNecessidadeEspecial(QWidget* parent = nullptr);
};

class TFormTipoRecursoApoio : public TFormTabelaApoio
{
    Q_OBJECT

public:
    explicit TFormTipoRecursoApoio(QWidget* parent = nullptr);
};

class TFormTipoApoioNecessidade : public TFormTabelaApoio
{
    Q_OBJECT

public:
    explicit TFormTipoApoioNecessidade(QWidget* parent = nullptr);
};

class TFormTipoRecital : public TFormTabelaApoio
{
    Q_OBJECT

public:
    explicit TFormTipoRecital(QWidget* parent = nullptr);
};

// Another table needs three things that go together: a class like this one, its constructor with
// the matching name, and an entry in membros() under that name.
class TFormInstrumentoMusical : public TFormTabelaApoio
{
    Q_OBJECT

public:
    explicit TFormInstrumentoMusical(QWidget* parent = nullptr);
};

} // namespace cursos
