#pragma once

// The rows window tests build on, written one way: a unit, a program of a
// unit, a course of a program, a person. Fields left out stay null.

#include "platform/db/sql.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

namespace testsupport {

inline QVariant textoOuNulo(const QString& texto)
{
    return texto.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(texto);
}

inline QVariant codigoOuNulo(qlonglong codigo)
{
    return codigo ? QVariant(codigo) : QVariant(QMetaType::fromType<qlonglong>());
}

// ADMINI.ORGAO, with its ADMINI.ORGAOQORVA row when a type is given.
struct Unidade
{
    qlonglong codigo = 0;
    QString nome;
    qlonglong superior = 0; // none: a root
    QString sigla;
    int tipo = 0;                // TipoOrgao; 0: no ORGAOQORVA row
    QString ensino;              // IndicadorOrgaoEnsino
    QString status;              // StatusOrgao: 'A' active, 'I' inactive
    bool nomeDeConsulta = false; // NomeConsulta is the name
};

inline void insere(const QSqlDatabase& db, const Unidade& u)
{
    const QVariant nome = textoOuNulo(u.nome);
    db::exec(db,
             QStringLiteral("INSERT INTO ADMINI.ORGAO (CodOrgao, NomeOrgao, SiglaOrgao, "
                            "NomeConsulta, CodOrgaoHierarquicamSuperior) VALUES (:C, :N, :S, "
                            ":NC, :P)"),
             {{QStringLiteral("C"), u.codigo},
              {QStringLiteral("N"), nome},
              {QStringLiteral("S"), textoOuNulo(u.sigla)},
              {QStringLiteral("NC"), u.nomeDeConsulta ? nome : textoOuNulo({})},
              {QStringLiteral("P"), codigoOuNulo(u.superior)}});
    if (u.tipo == 0)
        return;
    db::exec(db,
             QStringLiteral("INSERT INTO ADMINI.ORGAOQORVA (CodOrgao, TipoOrgao, "
                            "IndicadorOrgaoEnsino, StatusOrgao) VALUES (:C, :T, :E, :S)"),
             {{QStringLiteral("C"), u.codigo},
              {QStringLiteral("T"), u.tipo},
              {QStringLiteral("E"), textoOuNulo(u.ensino)},
              {QStringLiteral("S"), textoOuNulo(u.status)}});
}

// PROGRAMAPG.
struct Programa
{
    qlonglong codigo = 0;
    qlonglong orgao = 0;
};

inline void insere(const QSqlDatabase& db, const Programa& p)
{
    db::exec(db, QStringLiteral("INSERT INTO PROGRAMAPG (CodPrograma, CodOrgao) VALUES (:P, :O)"),
             {{QStringLiteral("P"), p.codigo}, {QStringLiteral("O"), codigoOuNulo(p.orgao)}});
}

// CURSOQORVA with its CURSOPG row.
struct Curso
{
    qlonglong codigo = 0;
    QString nome;
    qlonglong programa = 0; // none: a lato-sensu course
    int nivel = 0;          // CodNivelCursoPG
    qlonglong orgao = 0;
};

inline void insere(const QSqlDatabase& db, const Curso& c)
{
    db::exec(db, QStringLiteral("INSERT INTO CURSOQORVA (CodCurso, NomeCurso) VALUES (:C, :N)"),
             {{QStringLiteral("C"), c.codigo}, {QStringLiteral("N"), textoOuNulo(c.nome)}});
    db::exec(
        db,
        QStringLiteral("INSERT INTO CURSOPG (CodCurso, CodPrograma, CodNivelCursoPG, "
                       "CodOrgao) VALUES (:C, :P, :NV, :O)"),
        {{QStringLiteral("C"), c.codigo},
         {QStringLiteral("P"), codigoOuNulo(c.programa)},
         {QStringLiteral("NV"), c.nivel ? QVariant(c.nivel) : QVariant(QMetaType::fromType<int>())},
         {QStringLiteral("O"), codigoOuNulo(c.orgao)}});
}

// ADMINI.PESSOA.
struct Pessoa
{
    qlonglong codigo = 0;
    QString nome;
};

inline void insere(const QSqlDatabase& db, const Pessoa& p)
{
    db::exec(db,
             QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa) VALUES (:C, :N)"),
             {{QStringLiteral("C"), p.codigo}, {QStringLiteral("N"), p.nome}});
}

// The civil state (1) and schooling (1) a person record window requires.
inline void insereReferenciasPessoa(const QSqlDatabase& db)
{
    db::exec(db, QStringLiteral("INSERT INTO ADMINI.ESTADOCIVIL (EstadoCivil, "
                                "DenominacaoEstadoCivil) VALUES (1, 'Solteiro')"));
    db::exec(db, QStringLiteral("INSERT INTO ADMINI.ESCOLARIDADE (Escolaridade, "
                                "DenominacaoEscolaridade) VALUES (1, 'Doutorado')"));
}

// A person as the person record windows load it: civil state and schooling
// 1 (insereReferenciasPessoa), an address, the name in capitals to search.
struct PessoaCadastrada
{
    qlonglong codigo = 0;
    QString nome;
};

inline void insere(const QSqlDatabase& db, const PessoaCadastrada& p)
{
    db::exec(db,
             QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, NomeConsulta, "
                            "EstadoCivil, Escolaridade, Sexo, Logradouro, Cidade, Nacionalidade) "
                            "VALUES (:C, :N, :Q, 1, 1, 'F', 'Rua das Flores', 'Qorva', 'B')"),
             {{QStringLiteral("C"), p.codigo},
              {QStringLiteral("N"), p.nome},
              {QStringLiteral("Q"), p.nome.toUpper()}});
}

} // namespace testsupport
