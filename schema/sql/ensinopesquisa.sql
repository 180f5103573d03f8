-- The program's own database "ENSINOPESQUISA". Same conventions as admini.sql.

-- Its one row is written by the schema builder as the last step of a
-- creation: databases without it were not completely created.
CREATE TABLE VERSAOESQUEMA (
    Versao                       INTEGER NOT NULL PRIMARY KEY
);

CREATE TABLE TIPOATUACAO (
    CodTipoAtuacao               INTEGER NOT NULL PRIMARY KEY,
    NomeTipoAtuacao              VARCHAR(72) ${PTBR} NOT NULL
);

CREATE TABLE MEMBROCOMISSAO (
    CodComissao                  INTEGER NOT NULL,
    CodPessoa                    INTEGER NOT NULL,
    DataInicio                   TIMESTAMP(3) NOT NULL,
    DataFim                      TIMESTAMP(3) NOT NULL,
    CodTipoAtuacao               INTEGER REFERENCES TIPOATUACAO (CodTipoAtuacao),
    CodOrgao                     INTEGER,
    PRIMARY KEY (CodComissao, CodPessoa, DataInicio)
);

CREATE INDEX ix_membrocomissao_pessoa ON MEMBROCOMISSAO (CodPessoa);

CREATE TABLE TIPOALUNO (
    CodTipoAluno                 INTEGER NOT NULL PRIMARY KEY,
    NomeTipoAluno                VARCHAR(36) ${PTBR}
);
