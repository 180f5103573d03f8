-- The program's own database "ENSINOPESQUISA". Same conventions as admini.sql.

CREATE TABLE VERSAOESQUEMA (
    Versao                       INTEGER NOT NULL PRIMARY KEY
);
INSERT INTO VERSAOESQUEMA (Versao) VALUES (1);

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
