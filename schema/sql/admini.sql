-- The shared administrative database: organisational units, persons,
-- servants and the security tables of the systems that share it.
-- Statements end with ';' at the end of a line. Lines "-- @sqlite",
-- "-- @postgres" and "-- @both" choose the engine of the lines below them;
-- ${PTBR} is the Portuguese collation, ${BINARY} byte order (search columns
-- already in capitals without accents, so that a prefix LIKE is an index
-- range), ${BLOB} the binary type.

CREATE TABLE ADMINI.ORGAO (
    CodOrgao                     INTEGER NOT NULL PRIMARY KEY,
    NomeOrgao                    VARCHAR(72) ${PTBR} NOT NULL,
    SiglaOrgao                   VARCHAR(8) ${PTBR},
    NomeConsulta                 VARCHAR(72) ${BINARY},
    CodOrgaoHierarquicamSuperior INTEGER,
    CodOrgaoReferencia           INTEGER,
    AmbitoOrgao                  VARCHAR(1),
    Logradouro                   VARCHAR(40) ${PTBR},
    NrLogradouro                 INTEGER,
    ComplementoLogradouro        VARCHAR(20) ${PTBR},
    Bairro                       VARCHAR(18) ${PTBR},
    Cidade                       VARCHAR(32) ${PTBR},
    CEP                          INTEGER,
    Telefone                     VARCHAR(12),
    Fax                          VARCHAR(12),
    EMail                        VARCHAR(50),
    -- The country of an external institution.
    CodPais                      INTEGER,
    -- Shown by the institution card.
    UF                           VARCHAR(2),
    URLWeb                       VARCHAR(100)
);

-- The university's own units, with their creation and extinction dates.
CREATE TABLE ADMINI.ORGAOQORVA (
    CodOrgao                     INTEGER NOT NULL PRIMARY KEY REFERENCES ORGAO (CodOrgao),
    TipoOrgao                    INTEGER,
    -- 'A' active, 'I' inactive.
    StatusOrgao                  VARCHAR(1),
    DataCriacaoOrgao             DATE,
    DataExtincaoOrgao            DATE,
    IndicadorOrgaoEnsino         VARCHAR(1)
);

CREATE TABLE ADMINI.PESSOA (
    CodPessoa                    INTEGER NOT NULL PRIMARY KEY,
    NomePessoa                   VARCHAR(72) ${PTBR} NOT NULL,
    CPF                          BIGINT,
    DataNascimento               DATE,
    EstadoCivil                  INTEGER,
    Sexo                         VARCHAR(1),
    Escolaridade                 INTEGER,
    NomeMae                      VARCHAR(72) ${PTBR},
    NomePai                      VARCHAR(72) ${PTBR},
    NrRegistroGeral              VARCHAR(14),
    SiglaOrgaoEmissorRG          VARCHAR(8),
    DataEmissaoRG                DATE,
    NrTituloEleitor              BIGINT,
    RegistroProfissional         VARCHAR(10),
    CertificadoReservista        VARCHAR(12),
    Nacionalidade                VARCHAR(1),
    CodPaisOrigem                INTEGER,
    UFNaturalidade               VARCHAR(2),
    GrupoSanguineo               VARCHAR(3),
    NrProntuarioJuntaMedica      INTEGER,
    NrProntuarioZEVO             INTEGER,
    DoadorOrgaos                 VARCHAR(1),
    MatriculaAlunoInstituicao    BIGINT,
    InstituicaoEnsino            VARCHAR(72) ${PTBR},
    Logradouro                   VARCHAR(40) ${PTBR},
    NrLogradouro                 INTEGER,
    ComplementoLogradouro        VARCHAR(20) ${PTBR},
    CEP                          INTEGER,
    Bairro                       VARCHAR(18) ${PTBR},
    Cidade                       VARCHAR(32) ${PTBR},
    UF                           VARCHAR(2),
    CodPais                      INTEGER,
    Passaporte                   VARCHAR(10),
    NrVistoPermanencia           VARCHAR(10),
    Telefone                     VARCHAR(12),
    Ramal                        VARCHAR(5),
    Fax                          VARCHAR(12),
    EMail                        VARCHAR(50),
    IndicadorForaQorva           VARCHAR(1),
    CodBanco                     INTEGER,
    CodAgencia                   VARCHAR(5),
    NrContaCorrente              VARCHAR(11),
    DataObito                    DATE,
    CartorioObito                VARCHAR(50),
    LivroFolhaObito              VARCHAR(14),
    RegistroObito                VARCHAR(10),
    AnoChegadaEstrangeiro        INTEGER,
    CidadeNaturalidade           VARCHAR(32) ${PTBR},
    ProtocoloEstrangeiro         VARCHAR(17),
    CodTipoVisto                 INTEGER,
    IncisoVisto                  VARCHAR(2),
    DataValidadeVistoEstrangeiro DATE,
    DataEntradaEstrangeiro       DATE,
    DataProrrogVistoEstrangeiro  DATE,
    Foto                         ${BLOB},
    NomeConsulta                 VARCHAR(72) ${BINARY},
    UFOrgaoEmissorRG             VARCHAR(2),
    CodMunicipioNaturalidade     INTEGER,
    UsuarioUltimaAtu             INTEGER,
    DataUltimaAtu                TIMESTAMP(3),
    -- The identification card: its copy number and date of issue.
    NrViaCartaoQorva             INTEGER,
    DataEmissaoCartaoQorva       DATE
);

-- The view reads its own file's table without a prefix, so that admini.db can
-- be opened, checked and backed up alone.
CREATE VIEW ADMINI.v_PESSOA AS SELECT * FROM PESSOA;

CREATE TABLE ADMINI.SERVIDOR (
    MatriculaServidor            INTEGER NOT NULL PRIMARY KEY,
    CodPessoa                    INTEGER NOT NULL REFERENCES PESSOA (CodPessoa)
);

-- Password hashes (Argon2id, parameters inside the hash); never the password.
CREATE TABLE ADMINI.SENHAPESSOA (
    CodPessoa                    INTEGER NOT NULL PRIMARY KEY REFERENCES PESSOA (CodPessoa),
    HashSenha                    VARCHAR(255) NOT NULL,
    DataUltimaAtu                TIMESTAMP(3),
    -- Wrong passwords in a row and the time of the last one: after a few,
    -- the password routine refuses checks for a growing delay.
    FalhasConsecutivas           INTEGER DEFAULT 0 NOT NULL,
    UltimaFalha                  TIMESTAMP(3)
);

CREATE TABLE ADMINI.grupo (
    cd_grupo                     SMALLINT NOT NULL PRIMARY KEY,
    ds_grupo                     VARCHAR(35) ${PTBR},
    in_ativo                     VARCHAR(1) NOT NULL,
    cd_sistema                   VARCHAR(15) NOT NULL
);

CREATE TABLE ADMINI.perfil_pessoa (
    CodPessoa                    INTEGER NOT NULL REFERENCES PESSOA (CodPessoa),
    cd_grupo                     SMALLINT NOT NULL REFERENCES grupo (cd_grupo),
    dt_validade                  TIMESTAMP(3),
    in_master                    VARCHAR(1),
    PRIMARY KEY (CodPessoa, cd_grupo)
);

CREATE TABLE ADMINI.aplicacao (
    cd_sistema                   VARCHAR(15) NOT NULL,
    cd_aplicacao                 VARCHAR(8) NOT NULL,
    ds_aplicacao                 VARCHAR(35) ${PTBR},
    nr_versao_minima             VARCHAR(7),
    nr_versao_atual              VARCHAR(7),
    PRIMARY KEY (cd_sistema, cd_aplicacao)
);

CREATE TABLE ADMINI.grupo_aplicacao (
    cd_sistema                   VARCHAR(15) NOT NULL,
    cd_grupo                     SMALLINT NOT NULL REFERENCES grupo (cd_grupo),
    cd_aplicacao                 VARCHAR(8) NOT NULL,
    in_entrada                   VARCHAR(1) NOT NULL,
    in_novo                      VARCHAR(1) NOT NULL,
    in_salvar                    VARCHAR(1) NOT NULL,
    in_excluir                   VARCHAR(1) NOT NULL,
    PRIMARY KEY (cd_sistema, cd_grupo, cd_aplicacao),
    FOREIGN KEY (cd_sistema, cd_aplicacao) REFERENCES aplicacao (cd_sistema, cd_aplicacao)
);

-- One row per system; the installer is kept with its detached Ed25519 signature.
CREATE TABLE ADMINI.sistemaversao (
    cd_sistema                   VARCHAR(15) NOT NULL PRIMARY KEY,
    nr_versao_atual              VARCHAR(7),
    MotivoAtualizacao            TEXT,
    ResponsavelAtualizacao       VARCHAR(20),
    DataLiberacao                TIMESTAMP(3),
    ProgramaExecutavel           ${BLOB},
    AssinaturaPrograma           ${BLOB}
);

CREATE TABLE ADMINI.escopo_usuario (
    CodPessoa                    INTEGER NOT NULL REFERENCES PESSOA (CodPessoa),
    cd_grupo                     SMALLINT NOT NULL REFERENCES grupo (cd_grupo),
    CodOrgao                     INTEGER NOT NULL REFERENCES ORGAO (CodOrgao),
    EscopoOrgao                  VARCHAR(1) NOT NULL,
    PRIMARY KEY (CodPessoa, cd_grupo, CodOrgao)
);

CREATE TABLE ADMINI.escopo_usuario_especial (
    CodPessoa                    INTEGER NOT NULL REFERENCES PESSOA (CodPessoa),
    cd_sistema                   VARCHAR(15) NOT NULL,
    cd_aplicacao                 VARCHAR(8) NOT NULL,
    CodOrgao                     INTEGER NOT NULL REFERENCES ORGAO (CodOrgao),
    in_entrada                   VARCHAR(1) NOT NULL,
    in_novo                      VARCHAR(1) NOT NULL,
    in_salvar                    VARCHAR(1) NOT NULL,
    in_excluir                   VARCHAR(1) NOT NULL,
    EscopoOrgao                  VARCHAR(1) NOT NULL,
    PRIMARY KEY (CodPessoa, cd_sistema, cd_aplicacao, CodOrgao),
    FOREIGN KEY (cd_sistema, cd_aplicacao) REFERENCES aplicacao (cd_sistema, cd_aplicacao)
);

-- Process numbers of the university's protocol ("61874" and the rest).
CREATE TABLE ADMINI.PROCESSO (
    CodProcesso                  VARCHAR(20) NOT NULL PRIMARY KEY
);

-- Functional data of a servant's registration: one row per bond
-- (NrVinculo) of the registration; Lotacao and LocalExercicio are the units
-- of assignment and of work.
CREATE TABLE ADMINI.DADOFUNCIONAL (
    MatriculaServidor            INTEGER NOT NULL REFERENCES SERVIDOR (MatriculaServidor),
    NrVinculo                    INTEGER NOT NULL,
    DataEfetivoExercicioQorva    DATE,
    DataAposentadoria            DATE,
    DataDesligamento             DATE,
    CodCategoria                 INTEGER,
    Lotacao                      INTEGER REFERENCES ORGAO (CodOrgao),
    LocalExercicio               INTEGER REFERENCES ORGAO (CodOrgao),
    CodGrupo                     INTEGER,
    PRIMARY KEY (MatriculaServidor, NrVinculo)
);

-- Functional categories of servants' bonds.
CREATE TABLE ADMINI.CATEGORIAFUNCIONAL (
    CodCategoria                 INTEGER NOT NULL PRIMARY KEY,
    NomeCategoria                VARCHAR(72) ${PTBR} NOT NULL
);

-- Legal instruments: key "PG" or "PQ" and an 8-digit number.
CREATE TABLE ADMINI.DIPLOMALEGAL (
    DiplomaLegal                 VARCHAR(10) NOT NULL PRIMARY KEY,
    TipoDiplomaLegal             INTEGER,
    IdentificacaoDocumento       VARCHAR(25) ${PTBR},
    AssuntoDiplomaLegal          VARCHAR(254) ${PTBR},
    TextoEstendido               TEXT,
    OrgaoEmissor                 INTEGER REFERENCES ORGAO (CodOrgao),
    DataEmissao                  DATE,
    DataPublicacao               DATE,
    DataVigencia                 DATE,
    DataEfeitoFinanceiro         DATE
);

-- @sqlite
CREATE INDEX ADMINI.ix_orgao_superior ON ORGAO (CodOrgaoHierarquicamSuperior);
CREATE INDEX ADMINI.ix_servidor_pessoa ON SERVIDOR (CodPessoa);
CREATE INDEX ADMINI.ix_perfil_grupo ON perfil_pessoa (cd_grupo);
CREATE INDEX ADMINI.ix_grupo_aplicacao_grupo ON grupo_aplicacao (cd_grupo);
CREATE INDEX ADMINI.ix_diplomalegal_orgao ON DIPLOMALEGAL (OrgaoEmissor, TipoDiplomaLegal);
CREATE INDEX ADMINI.ix_pessoa_nomeconsulta ON PESSOA (NomeConsulta);
CREATE INDEX ADMINI.ix_orgao_nomeconsulta ON ORGAO (NomeConsulta);
-- @postgres
CREATE INDEX ix_orgao_superior ON ADMINI.ORGAO (CodOrgaoHierarquicamSuperior);
CREATE INDEX ix_servidor_pessoa ON ADMINI.SERVIDOR (CodPessoa);
CREATE INDEX ix_perfil_grupo ON ADMINI.perfil_pessoa (cd_grupo);
CREATE INDEX ix_grupo_aplicacao_grupo ON ADMINI.grupo_aplicacao (cd_grupo);
CREATE INDEX ix_diplomalegal_orgao ON ADMINI.DIPLOMALEGAL (OrgaoEmissor, TipoDiplomaLegal);
CREATE INDEX ix_pessoa_nomeconsulta ON ADMINI.PESSOA (NomeConsulta);
CREATE INDEX ix_orgao_nomeconsulta ON ADMINI.ORGAO (NomeConsulta);
-- Typed names are searched as UPPER(col) LIKE 'PREFIX%': pattern operators
-- serve LIKE under the ICU collation.
CREATE INDEX ix_pessoa_upper_nome ON ADMINI.PESSOA (UPPER(NomePessoa) varchar_pattern_ops);
CREATE INDEX ix_orgao_upper_sigla ON ADMINI.ORGAO (UPPER(SiglaOrgao) varchar_pattern_ops);

-- @both
-- The logo of a unit in report headers; unit 1's is the university's coat of arms.
CREATE TABLE ADMINI.LOGOTIPOORGAO (
    CodOrgao                     INTEGER NOT NULL PRIMARY KEY REFERENCES ORGAO (CodOrgao),
    Logotipo                     ${BLOB}
);

-- @both
-- Legal instruments: their kinds and the premium-leave data of kind 21.
CREATE TABLE ADMINI.TIPODIPLOMALEGAL (
    TipoDiplomaLegal             INTEGER NOT NULL PRIMARY KEY,
    DenominacaoTipoDiplomaLegal  VARCHAR(72) ${PTBR} NOT NULL
);

CREATE TABLE ADMINI.DIPLOMALEGALLICENCAPREMIO (
    DiplomaLegal                 VARCHAR(10) NOT NULL PRIMARY KEY REFERENCES DIPLOMALEGAL (DiplomaLegal),
    NrDiasAdquiridos             INTEGER,
    DataInicioAquisicao          DATE,
    DataFimAquisicao             DATE,
    NrDiasUsadosAbonoPermanencia INTEGER
);

-- Document templates of legal instruments: the stored layout ("BDOC", aspect,
-- size, then an OpenDocument or Office Open XML package).
CREATE TABLE ADMINI.MASCARADIPLOMALEGAL (
    CodMascaraDiploma            INTEGER NOT NULL PRIMARY KEY,
    TipoDiplomaLegal             INTEGER,
    DescricaoMascara             VARCHAR(100) ${PTBR},
    EspecificacaoMascara         ${BLOB}
);

-- The institutions outside the university that students come from: the
-- organs a sandwich student's origin institution is chosen among.
CREATE TABLE ADMINI.ORGAOEXTERNO (
    CodOrgao                     INTEGER NOT NULL PRIMARY KEY REFERENCES ORGAO (CodOrgao)
);

-- Reference tables shared with the other systems, and their help texts.
CREATE TABLE ADMINI.TIPOENDERECO (
    CodTipoEndereco              INTEGER NOT NULL PRIMARY KEY,
    DenominacaoTipoEndereco      VARCHAR(72) ${PTBR}
);

CREATE TABLE ADMINI.TIPOVISTOESTRANGEIRO (
    CodTipoVisto                 INTEGER NOT NULL PRIMARY KEY,
    DenominacaoTipoVisto         VARCHAR(72) ${PTBR}
);

CREATE TABLE ADMINI.TIPONECESSIDADEESPECIAL (
    TipoNecessidadeEspecial      INTEGER NOT NULL PRIMARY KEY,
    DenominacaoTipoNecessidadeEsp VARCHAR(72) ${PTBR}
);

CREATE TABLE ADMINI.TIPORECURSOAPOIO (
    TipoRecursoApoio             INTEGER NOT NULL PRIMARY KEY,
    DenominacaoTipoRecursoApoio  VARCHAR(72) ${PTBR}
);

CREATE TABLE ADMINI.TIPOAPOIONECESSIDADE (
    TipoApoioNecessidade         INTEGER NOT NULL PRIMARY KEY,
    DenominacaoTipoApoioNecessid VARCHAR(72) ${PTBR}
);

-- Help texts of several systems, numbered within each system.
CREATE TABLE ADMINI.TEXTOAJUDA (
    cd_sistema                   VARCHAR(15) NOT NULL,
    CodAjuda                     INTEGER NOT NULL,
    IdCampo                      VARCHAR(20) ${PTBR},
    TextoCompacto                VARCHAR(50) ${PTBR},
    TextoExtenso                 TEXT,
    PRIMARY KEY (cd_sistema, CodAjuda)
);

-- Programs: the functions of a unit and who holds them, read to name a
-- program's coordinator (the holder of its unit's director function).
CREATE TABLE ADMINI.QUADROFUNCOES (
    NrSeqFuncao                  INTEGER NOT NULL PRIMARY KEY,
    CodOrgao                     INTEGER NOT NULL REFERENCES ORGAO (CodOrgao),
    DirigenteOrgao               VARCHAR(1)
);

-- An open end is the current holder.
CREATE TABLE ADMINI.HISTORICOOCUPACAOFUNCAO (
    NrSeqFuncao                  INTEGER NOT NULL REFERENCES QUADROFUNCOES (NrSeqFuncao),
    MatriculaServidor            INTEGER NOT NULL REFERENCES SERVIDOR (MatriculaServidor),
    DataFim                      DATE
);

-- @sqlite
CREATE INDEX ADMINI.ix_quadrofuncoes_orgao ON QUADROFUNCOES (CodOrgao);
CREATE INDEX ADMINI.ix_historicoocupacao_funcao ON HISTORICOOCUPACAOFUNCAO (NrSeqFuncao);
-- @postgres
CREATE INDEX ix_quadrofuncoes_orgao ON ADMINI.QUADROFUNCOES (CodOrgao);
CREATE INDEX ix_historicoocupacao_funcao ON ADMINI.HISTORICOOCUPACAOFUNCAO (NrSeqFuncao);

-- @both
-- Places: countries, states and cities, read by the pickers of courses,
-- classes and ingress groups.
CREATE TABLE ADMINI.PAIS (
    CodPais                      INTEGER NOT NULL PRIMARY KEY,
    NomePais                     VARCHAR(72) ${PTBR} NOT NULL,
    GrupoPais                    INTEGER
);

CREATE TABLE ADMINI.UF (
    UF                           VARCHAR(2) NOT NULL PRIMARY KEY,
    NomeEstado                   VARCHAR(72) ${PTBR} NOT NULL
);

CREATE TABLE ADMINI.MUNICIPIO (
    CodMunicipio                 INTEGER NOT NULL PRIMARY KEY,
    NomeMunicipio                VARCHAR(72) ${PTBR} NOT NULL,
    UFMunicipio                  VARCHAR(2) NOT NULL REFERENCES UF (UF)
);

-- @sqlite
CREATE INDEX ADMINI.ix_municipio_uf ON MUNICIPIO (UFMunicipio);
-- @postgres
CREATE INDEX ix_municipio_uf ON ADMINI.MUNICIPIO (UFMunicipio);

-- @both
-- Kinds of a person's bonds with the university, named on the bond cards.
CREATE TABLE ADMINI.TIPOVINCULOPESSOA (
    TipoVinculo                  INTEGER NOT NULL PRIMARY KEY,
    DenominacaoTipoVinculo       VARCHAR(60) ${PTBR} NOT NULL
);

-- A person's bonds with the university over time, named by their kind.
CREATE TABLE ADMINI.VINCULOPESSOA (
    CodPessoa                    INTEGER NOT NULL REFERENCES PESSOA (CodPessoa),
    TipoVinculo                  INTEGER NOT NULL REFERENCES TIPOVINCULOPESSOA (TipoVinculo),
    DataInicioVinculo            DATE NOT NULL,
    DataFimVinculo               DATE,
    PRIMARY KEY (CodPessoa, TipoVinculo, DataInicioVinculo)
);

-- The views through which the collaborator windows and the student windows
-- modify a person (each writer names its own).
CREATE VIEW ADMINI.v_PESSOA_COLABORADOR AS SELECT * FROM PESSOA;
CREATE VIEW ADMINI.v_PESSOA_ALUNO_PG2 AS SELECT * FROM PESSOA;

-- Persons: civil states and schooling of the identification tab.
CREATE TABLE ADMINI.ESTADOCIVIL (
    EstadoCivil                  INTEGER NOT NULL PRIMARY KEY,
    DenominacaoEstadoCivil       VARCHAR(72) ${PTBR} NOT NULL
);

CREATE TABLE ADMINI.ESCOLARIDADE (
    Escolaridade                 INTEGER NOT NULL PRIMARY KEY,
    DenominacaoEscolaridade      VARCHAR(72) ${PTBR} NOT NULL
);

-- A person's special needs, numbered within the person, with the support
-- resources used and the kinds of support received for each need.
CREATE TABLE ADMINI.NECESSIDADEESPECIALPESSOA (
    CodPessoa                    INTEGER NOT NULL REFERENCES PESSOA (CodPessoa),
    NrSeqNecessidadeEspecial     INTEGER NOT NULL,
    TipoNecessidadeEspecial      INTEGER NOT NULL
                                 REFERENCES TIPONECESSIDADEESPECIAL (TipoNecessidadeEspecial),
    Descricao                    VARCHAR(255) ${PTBR},
    PRIMARY KEY (CodPessoa, NrSeqNecessidadeEspecial)
);

CREATE TABLE ADMINI.RECURSOAPOIOUTILIZADO (
    CodPessoa                    INTEGER NOT NULL,
    NrSeqNecessidadeEspecial     INTEGER NOT NULL,
    TipoRecursoApoio             INTEGER NOT NULL REFERENCES TIPORECURSOAPOIO (TipoRecursoApoio),
    PRIMARY KEY (CodPessoa, NrSeqNecessidadeEspecial, TipoRecursoApoio),
    FOREIGN KEY (CodPessoa, NrSeqNecessidadeEspecial)
        REFERENCES NECESSIDADEESPECIALPESSOA (CodPessoa, NrSeqNecessidadeEspecial)
);

CREATE TABLE ADMINI.APOIOPORTADORNECESSIDADEESP (
    CodPessoa                    INTEGER NOT NULL,
    NrSeqNecessidadeEspecial     INTEGER NOT NULL,
    TipoApoioNecessidade         INTEGER NOT NULL
                                 REFERENCES TIPOAPOIONECESSIDADE (TipoApoioNecessidade),
    PRIMARY KEY (CodPessoa, NrSeqNecessidadeEspecial, TipoApoioNecessidade),
    FOREIGN KEY (CodPessoa, NrSeqNecessidadeEspecial)
        REFERENCES NECESSIDADEESPECIALPESSOA (CodPessoa, NrSeqNecessidadeEspecial)
);

-- A person's further addresses, phones and e-mails, each numbered within the
-- person. A phone or e-mail may belong to one of the person's addresses
-- (NrSeqEndereco) or to none (null).
CREATE TABLE ADMINI.ENDERECOALTERNATIVO (
    CodPessoa                    INTEGER NOT NULL REFERENCES PESSOA (CodPessoa),
    NrSeqEndereco                INTEGER NOT NULL,
    Logradouro                   VARCHAR(40) ${PTBR},
    NrLogradouro                 INTEGER,
    ComplementoLogradouro        VARCHAR(20) ${PTBR},
    CEP                          INTEGER,
    Bairro                       VARCHAR(18) ${PTBR},
    Cidade                       VARCHAR(32) ${PTBR} NOT NULL,
    UF                           VARCHAR(2),
    CodPais                      INTEGER,
    CodTipoEndereco              INTEGER NOT NULL REFERENCES TIPOENDERECO (CodTipoEndereco),
    PRIMARY KEY (CodPessoa, NrSeqEndereco)
);

CREATE TABLE ADMINI.TELEFONEALTERNATIVO (
    NrSeqTelefone                INTEGER NOT NULL,
    CodPessoa                    INTEGER NOT NULL REFERENCES PESSOA (CodPessoa),
    CodTipoEndereco              INTEGER NOT NULL REFERENCES TIPOENDERECO (CodTipoEndereco),
    Telefone                     VARCHAR(12),
    Ramal                        VARCHAR(5),
    Fax                          VARCHAR(12),
    NrSeqEndereco                INTEGER,
    PRIMARY KEY (NrSeqTelefone, CodPessoa)
);

CREATE TABLE ADMINI.EMAILALTERNATIVO (
    CodPessoa                    INTEGER NOT NULL REFERENCES PESSOA (CodPessoa),
    NrSeqEMail                   INTEGER NOT NULL,
    EMail                        VARCHAR(50),
    CodTipoEndereco              INTEGER NOT NULL REFERENCES TIPOENDERECO (CodTipoEndereco),
    NrSeqEndereco                INTEGER,
    PRIMARY KEY (CodPessoa, NrSeqEMail)
);

-- The employer and position of a person's work address (address type 2).
CREATE TABLE ADMINI.ENDERECOVINCULOEMPRESA (
    CodPessoa                    INTEGER NOT NULL,
    NrSeqEndereco                INTEGER NOT NULL,
    NomeEmpresa                  VARCHAR(72) ${PTBR},
    NomeCargo                    VARCHAR(72) ${PTBR},
    PRIMARY KEY (CodPessoa, NrSeqEndereco)
);

-- Persons are looked up by their documents.
-- @sqlite
CREATE INDEX ADMINI.ix_pessoa_cpf ON PESSOA (CPF);
CREATE INDEX ADMINI.ix_pessoa_registrogeral ON PESSOA (NrRegistroGeral);
CREATE INDEX ADMINI.ix_telefonealternativo_pessoa ON TELEFONEALTERNATIVO (CodPessoa);
-- @postgres
CREATE INDEX ix_pessoa_cpf ON ADMINI.PESSOA (CPF);
CREATE INDEX ix_pessoa_registrogeral ON ADMINI.PESSOA (NrRegistroGeral);
CREATE INDEX ix_telefonealternativo_pessoa ON ADMINI.TELEFONEALTERNATIVO (CodPessoa);
-- @both

-- @both
-- The university's campuses and rooms, named in class timetables.
CREATE TABLE ADMINI.CAMPUS (
    Campus                       INTEGER NOT NULL PRIMARY KEY,
    DenominacaoCampus            VARCHAR(72) ${PTBR}
);

CREATE TABLE ADMINI.ESPACOFISICO (
    CodEspacoFisico              INTEGER NOT NULL PRIMARY KEY,
    Campus                       INTEGER,
    CodPredio                    INTEGER,
    DenominacaoEspacoFisico      VARCHAR(72) ${PTBR}
);

-- @both
-- Banks and their branches for the scholarship holders' accounts, and the
-- currencies of the scholarship values.
CREATE TABLE ADMINI.BANCO (
    CodBanco                     INTEGER NOT NULL PRIMARY KEY,
    NomeBanco                    VARCHAR(72) ${PTBR}
);

CREATE TABLE ADMINI.AGENCIA (
    CodBanco                     INTEGER NOT NULL REFERENCES BANCO (CodBanco),
    CodAgencia                   VARCHAR(5) NOT NULL,
    NomeAgencia                  VARCHAR(72) ${PTBR},
    PRIMARY KEY (CodBanco, CodAgencia)
);

CREATE TABLE ADMINI.MOEDA (
    CodMoeda                     INTEGER NOT NULL PRIMARY KEY,
    DenominacaoMoeda             VARCHAR(5) ${PTBR} NOT NULL,
    SimboloMoeda                 VARCHAR(5)
);

-- The payment vouchers the foundation issued (the proficiency test fees):
-- a voucher is paid once it has a payment date.
CREATE TABLE ADMINI.GUIAEMITIDAFUNDACAO (
    NrSeqGuia                    INTEGER NOT NULL PRIMARY KEY,
    DataPagamento                DATE
);

-- The fee of a voucher's purpose in a period for a kind of payer (purpose 1,
-- the proficiency test: payer 1 paying students, 2 external persons, 3
-- exempt students, 4 non-degree (avulso) students).
CREATE TABLE ADMINI.VENCIMENTOPAGAMENTO (
    TipoFinalidadeGuiaPagamento  INTEGER NOT NULL,
    PeriodoLetivoValidade        INTEGER NOT NULL,
    TipoPessoaPagador            INTEGER NOT NULL,
    ValorPagamento               NUMERIC(13,2),
    PRIMARY KEY (TipoFinalidadeGuiaPagamento, PeriodoLetivoValidade, TipoPessoaPagador)
);
