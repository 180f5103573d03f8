#pragma once

// The security reports: who may do what in this system, read from the
// security tables of ADMINI for this system's code only.

#include "components/localiza/localizabd.h"
#include "frame/configuracao.h"
#include "frame/relatoriopadrao.h"
#include "frame/selecaorelatorio.h"
#include "platform/db/memorydataset.h"
#include "platform/db/querydataset.h"
#include "seguranca/localizaseguranca.h"

#include <QList>
#include <QPointer>
#include <QSqlDatabase>
#include <functional>
#include <memory>
#include <optional>

namespace seguranca {

// The institution's lines the reports print; set once at start from the settings file.
void DefineInstituicao(const frame::Instituicao& instituicao);
const frame::Instituicao& instituicao();

// The pickers of the selection windows, for this system's groups and users.
localiza::DefinicaoLocaliza DefinicaoLocalizaGrupoSistema();
localiza::DefinicaoLocaliza DefinicaoLocalizaUsuarioRelatorio();

// Base of the rights and scope reports: Letter paper, the university's coat of
// arms, the institution's three lines, the date and the page.
class TRelSeguranca : public frame::TRelatorioPadrao
{
    Q_OBJECT

public:
    TRelSeguranca(QSqlDatabase database, QPageLayout::Orientation orientacao,
                  const QString& tituloColunas, QObject* parent = nullptr);

protected:
    QSqlDatabase m_db;
};

// The rights of the system's groups, all of them or one.
class TQRDireitoGrupo : public TRelSeguranca
{
    Q_OBJECT

public:
    TQRDireitoGrupo(QSqlDatabase database, std::optional<int> grupo, QObject* parent = nullptr);
    db::QueryDataSet Query;
};

// The profiles of one person with each profile's scopes, the group's rights
// and the person's special rights.
class TQRDireitosUsuario : public TRelSeguranca
{
    Q_OBJECT

public:
    TQRDireitosUsuario(QSqlDatabase database, qlonglong codPessoa, QObject* parent = nullptr);
    db::QueryDataSet QueryPerfis;
    db::QueryDataSet QueryEscopo;
    db::QueryDataSet QueryDireitosGrupo;
    db::QueryDataSet QueryDireitosEspeciais;

private:
    db::MemoryDataSet m_linhaUnica; // prints the group's title once per profile
};

// Every profile of the system's groups (or of one group) with its scopes.
class TQREscopoUsuario : public TRelSeguranca
{
    Q_OBJECT

public:
    TQREscopoUsuario(QSqlDatabase database, std::optional<int> grupo, QObject* parent = nullptr);
    db::QueryDataSet Query;
    static QString sqlProjeto();
};

// The users of the system and their groups, ordered by group or by user.
class TRelUsuariosTrelmo : public frame::TRelatorioPadrao
{
    Q_OBJECT

public:
    enum Ordem { PorGrupo, PorUsuario };
    TRelUsuariosTrelmo(QSqlDatabase database, Ordem ordem, QObject* parent = nullptr);

    // Counts the pages for "Página n de total" first.
    void Preview();
    void Print();
    int TotalPaginas() const { return m_totalPaginas; }
    db::QueryDataSet Query;

private:
    int m_totalPaginas = 0;
    int m_pagina = 0;
};

// Closes the window's child-window frame, or the window.
inline void fechaJanela(QWidget& janela)
{
    frame::FechaJanela(janela);
}

} // namespace seguranca
