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

-- Graduate programs: a unit of ADMINI.ORGAO registered as a program.
CREATE TABLE PROGRAMAPG (
    CodPrograma                  INTEGER NOT NULL PRIMARY KEY,
    CodOrgao                     INTEGER NOT NULL,
    DiplomaLegal                 VARCHAR(20),
    HomePage                     VARCHAR(255),
    CodCAPES                     VARCHAR(13),
    CodAreaConhecimento          VARCHAR(8),
    IndicadorMultidisciplinar    VARCHAR(1),
    PeriodoLetivoPrograma        INTEGER
);

-- The commission of a program; other columns keep their defaults.
CREATE TABLE COMISSAOTRELMOSIS (
    CodComissao                  INTEGER NOT NULL PRIMARY KEY,
    CodPrograma                  INTEGER REFERENCES PROGRAMAPG (CodPrograma),
    CodOrgao                     INTEGER
);

CREATE TABLE ATIVIDADEENSINO (
    CodAtividadeEnsino           INTEGER NOT NULL PRIMARY KEY,
    CodTipoAtivEnsino            VARCHAR(1),
    NomeAtividadeEnsino          VARCHAR(72) ${PTBR},
    SiglaAtividadeEnsino         VARCHAR(8),
    NrCreditosVigente            INTEGER,
    CodOrgao                     INTEGER,
    CodPessoa                    INTEGER,
    PeriodoLetivoInicio          INTEGER,
    PeriodoLetivoFim             INTEGER,
    CodNivelCurso                INTEGER,
    ModalidadeEnsino             INTEGER,
    CodCAPES                     INTEGER,
    CodNivelCursoPG              INTEGER
);

-- Versions of an activity's data by academic period; an open end is null.
CREATE TABLE DISCIPLINATEMPORAL (
    CodAtividadeEnsino           INTEGER NOT NULL REFERENCES ATIVIDADEENSINO (CodAtividadeEnsino),
    PeriodoLetivoInicio          INTEGER NOT NULL,
    PeriodoLetivoFim             INTEGER,
    CodSemanticoDisciplina       VARCHAR(8),
    NomeDisciplina               VARCHAR(72) ${PTBR},
    NrCreditos                   INTEGER,
    CargaHorariaTotal            INTEGER,
    Sumula                       TEXT,
    Objetivo                     TEXT,
    CodOrgao                     INTEGER,
    ModalidadeEnsino             INTEGER,
    CodPessoaResponsavel         INTEGER,
    IndicadorOferecimento        VARCHAR(1),
    IndicadorCompartilhamento    VARCHAR(1),
    CodNivelCursoPG              INTEGER,
    PRIMARY KEY (CodAtividadeEnsino, PeriodoLetivoInicio)
);

-- The offering of a class in an academic period.
CREATE TABLE HISTORICOTURMA (
    CodAtividadeEnsino           INTEGER NOT NULL,
    CodTurma                     VARCHAR(2) NOT NULL,
    NrSeqTurma                   INTEGER NOT NULL,
    PeriodoLetivoValidade        INTEGER NOT NULL,
    NrVagasOferecidas            INTEGER,
    VagasSuplementares           INTEGER,
    IndicadorCancelamento        VARCHAR(1),
    IndicadorOferOutrosProgs     VARCHAR(1),
    IndicadorPeriodoEspecial     VARCHAR(1),
    IndicadorFechamentoTurma     VARCHAR(1),
    IndicadorEAD                 VARCHAR(1),
    SubTitulo                    VARCHAR(72) ${PTBR},
    Observacao                   VARCHAR(100),
    TipoAmpliacaoBarganha        VARCHAR(1),
    ChaveCertificacaoConceitos   VARCHAR(16),
    DataHoraFechamentoConceitos  TIMESTAMP(3),
    CodPessoaFechamentoConceitos INTEGER,
    PRIMARY KEY (CodAtividadeEnsino, CodTurma, NrSeqTurma, PeriodoLetivoValidade)
);

-- The teaching plan of an offering; its credits win over the activity's.
CREATE TABLE PLANOENSINOTURMA (
    CodAtividadeEnsino           INTEGER NOT NULL,
    CodTurma                     VARCHAR(2) NOT NULL,
    NrSeqTurma                   INTEGER NOT NULL,
    PeriodoLetivoValidade        INTEGER NOT NULL,
    NrCreditos                   INTEGER,
    Objetivos                    TEXT,
    Sumula                       TEXT,
    Bibliografia                 TEXT,
    ConteudoProgramatico         TEXT,
    Avaliacao                    TEXT,
    MetodoTrabalho               TEXT,
    PRIMARY KEY (CodAtividadeEnsino, CodTurma, NrSeqTurma, PeriodoLetivoValidade)
);

-- A student's course history: one row per item that counts for the degree.
CREATE TABLE HISTORICOCURSOALUNOPG (
    CodPessoa                    INTEGER NOT NULL,
    NrSeqAlunoCursoPG            INTEGER NOT NULL,
    NrSeqHistoricoCurso          INTEGER NOT NULL,
    PeriodoLetivoValidade        INTEGER,
    CodAtividadeEnsino           INTEGER,
    CodTurma                     VARCHAR(2),
    NrSeqTurma                   INTEGER,
    NrSeqAcompanhaAtividade      INTEGER,
    CodIdioma                    INTEGER,
    CodAtividadeExtra            INTEGER,
    UsuarioUltimaAtu             INTEGER,
    DataUltimaAtu                TIMESTAMP(3),
    TipoInclusao                 VARCHAR(1),
    IndicadorFechado             VARCHAR(1),
    NrSeqProficienciaPG          INTEGER,
    NrSeqAlunoCursoPGOrigem      INTEGER,
    NrSeqAlunoDisciplinaPGOrigem INTEGER,
    DiplomaLegalValidacao        VARCHAR(20),
    DataValidacao                TIMESTAMP(3),
    CodTipoValidacao             INTEGER,
    PRIMARY KEY (CodPessoa, NrSeqAlunoCursoPG, NrSeqHistoricoCurso)
);

-- Activities of this course that a history row stands for.
CREATE TABLE EQUIVALENCIAATIVIDADEENSINOPG (
    NrSeqEquivalenciaAtivEnsinoPG INTEGER NOT NULL PRIMARY KEY,
    CodPessoa                    INTEGER NOT NULL,
    NrSeqAlunoCursoPG            INTEGER NOT NULL,
    NrSeqHistoricoCurso          INTEGER NOT NULL,
    CodAtividadeEnsino           INTEGER NOT NULL,
    PeriodoLetivoValidade        INTEGER
);

-- The curricula a student follows in a course link, by period.
CREATE TABLE ALUNOCURRICULOPG (
    CodPessoa                    INTEGER NOT NULL,
    NrSeqAlunoCursoPG            INTEGER NOT NULL,
    CodCurso                     INTEGER NOT NULL,
    CodCurriculoPG               INTEGER NOT NULL,
    PeriodoLetivoInicio          INTEGER NOT NULL,
    DataInicio                   TIMESTAMP(3),
    PeriodoLetivoFim             INTEGER,
    DataFim                      TIMESTAMP(3),
    PRIMARY KEY (CodPessoa, NrSeqAlunoCursoPG, CodCurso, CodCurriculoPG, PeriodoLetivoInicio)
);

-- Groups of alternative activities within a curriculum.
CREATE TABLE GRUPOALTERNATIVOPG (
    CodCurso                     INTEGER NOT NULL,
    CodCurriculoPG               INTEGER NOT NULL,
    CodGrupoAlternativo          INTEGER NOT NULL,
    NrAtividades                 INTEGER,
    CodCarater                   INTEGER,
    NrCreditos                   INTEGER,
    PRIMARY KEY (CodCurso, CodCurriculoPG, CodGrupoAlternativo)
);

-- The activities of a curriculum, by the period they start in.
CREATE TABLE ATIVIDADECURRICULARPG (
    CodCurso                     INTEGER NOT NULL,
    CodCurriculoPG               INTEGER NOT NULL,
    CodAtividadeEnsino           INTEGER NOT NULL REFERENCES ATIVIDADEENSINO (CodAtividadeEnsino),
    PeriodoLetivoInicio          INTEGER NOT NULL,
    PeriodoLetivoFim             INTEGER,
    CodCarater                   INTEGER,
    CodRequisitoTitulo           INTEGER,
    EtapaAconselhada             INTEGER,
    CodGrupoAlternativo          INTEGER,
    CodLinha                     INTEGER,
    PRIMARY KEY (CodCurso, CodCurriculoPG, CodAtividadeEnsino, PeriodoLetivoInicio)
);

-- Collaboration periods of persons; an open end is null.
CREATE TABLE COLABORADOR (
    CodPessoa                    INTEGER NOT NULL,
    CodOrgao                     INTEGER NOT NULL,
    DataInicio                   DATE NOT NULL,
    DataFim                      DATE,
    CodTipoColaborador           INTEGER,
    NrProcesso                   VARCHAR(20),
    Parecer                      TEXT,
    Comentario                   TEXT,
    InstituicaoEmprego           VARCHAR(72) ${PTBR},
    PRIMARY KEY (CodPessoa, CodOrgao, DataInicio)
);

-- Dated windows of the academic calendar per period, unit and event type.
CREATE TABLE EVENTOACADEMICO (
    CodPeriodoLetivo             INTEGER NOT NULL,
    CodOrgao                     INTEGER NOT NULL,
    CodTipoEvento                INTEGER NOT NULL,
    DataHoraInicio               TIMESTAMP(3) NOT NULL,
    DataHoraFim                  TIMESTAMP(3) NOT NULL,
    IndicadorEventoEfetivado     VARCHAR(1),
    PRIMARY KEY (CodPeriodoLetivo, CodOrgao, CodTipoEvento)
);

CREATE INDEX ix_programapg_orgao ON PROGRAMAPG (CodOrgao);
CREATE INDEX ix_comissaotrelmosis_programa ON COMISSAOTRELMOSIS (CodPrograma);

CREATE TABLE TIPOALUNO (
    CodTipoAluno                 INTEGER NOT NULL PRIMARY KEY,
    NomeTipoAluno                VARCHAR(36) ${PTBR}
);

-- Document templates: the merge fields of each template and where their values come from.
CREATE TABLE CAMPOMASCARA (
    CodMascaraDiploma            INTEGER NOT NULL,
    NrSeqCampo                   INTEGER NOT NULL,
    DenominacaoCampo             VARCHAR(100) ${PTBR},
    NomeCampoMesclagem           VARCHAR(60),
    DescricaoOrigemConteudo      VARCHAR(254),
    ExemploConteudo              VARCHAR(254),
    PRIMARY KEY (CodMascaraDiploma, NrSeqCampo)
-- Reference tables: small code-and-name tables kept by their own windows,
-- and the event types with their restricted-update flag per course level.
CREATE TABLE TIPOATIVPRETENDIDA (
    CodTipoAtivPretendida        INTEGER NOT NULL PRIMARY KEY,
    NomeTipoAtivPretendida       VARCHAR(72) ${PTBR}
);

CREATE TABLE TIPOMODALINGRESSO (
    CodTipoModalidade            INTEGER NOT NULL PRIMARY KEY,
    NomeTipoModalidade           VARCHAR(72) ${PTBR}
);

CREATE TABLE NIVELCURSO (
    CodNivelCurso                INTEGER NOT NULL PRIMARY KEY,
    NomeNivelCurso               VARCHAR(72) ${PTBR}
);

CREATE TABLE NIVELCURSOPG (
    CodNivelCursoPG              INTEGER NOT NULL PRIMARY KEY,
    NomeNivelCursoPG             VARCHAR(72) ${PTBR},
    AmbitoNivelCursoPG           VARCHAR(1),
    SiglaNivelCursoPG            VARCHAR(5) ${PTBR},
    NrMesesMaximo                INTEGER
);

CREATE TABLE TIPOVINCULOEMPREGO (
    CodTipoVinculoEmprego        INTEGER NOT NULL PRIMARY KEY,
    NomeTipoVinculoEmprego       VARCHAR(72) ${PTBR}
);

-- One-character codes "1" to "9".
CREATE TABLE TIPOSITUACAO (
    CodTipoSituacao              VARCHAR(1) NOT NULL PRIMARY KEY,
    DenominacaoTipoSituacao      VARCHAR(72) ${PTBR}
);

CREATE TABLE MES (
    CodMes                       INTEGER NOT NULL PRIMARY KEY,
    DenominacaoMes               VARCHAR(72) ${PTBR}
);

CREATE TABLE REGIMECURSO (
    CodRegimeCurso               INTEGER NOT NULL PRIMARY KEY,
    DenominacaoRegimeCurso       VARCHAR(72) ${PTBR}
);

CREATE TABLE IDIOMA (
    CodIdioma                    INTEGER NOT NULL PRIMARY KEY,
    NomeIdioma                   VARCHAR(15) ${PTBR}
);

CREATE TABLE CARATER (
    CodCarater                   INTEGER NOT NULL PRIMARY KEY,
    DenominacaoCarater           VARCHAR(20) ${PTBR},
    SiglaCarater                 VARCHAR(2) ${PTBR}
);

CREATE TABLE TIPOREQUISITOTITULO (
    CodRequisitoTitulo           INTEGER NOT NULL PRIMARY KEY,
    DenominacaoTipoRequisitoTitulo VARCHAR(200) ${PTBR},
    FormaCalculo                 VARCHAR(6)
);

CREATE TABLE TIPOAVALIACAO (
    CodTipoAvaliacao             VARCHAR(1) NOT NULL PRIMARY KEY,
    DenominacaoTipoAvaliacao     VARCHAR(72) ${PTBR}
);

CREATE TABLE PERIODICIDADE (
    CodPeriodicidade             INTEGER NOT NULL PRIMARY KEY,
    DenominacaoPeriodicidade     VARCHAR(72) ${PTBR}
);

CREATE TABLE MANTENEDOR (
    CodMantenedor                INTEGER NOT NULL PRIMARY KEY,
    DenominacaoMantenedor        VARCHAR(72) ${PTBR}
);

CREATE TABLE SITUACAOEDICAOCURSOPG (
    CodSitEdicaoCursoPG          INTEGER NOT NULL PRIMARY KEY,
    DenominacaoSitEdicaoCursoPG  VARCHAR(72) ${PTBR}
);

CREATE TABLE TIPOCOLABORADOR (
    CodTipoColaborador           INTEGER NOT NULL PRIMARY KEY,
    DenominacaoTipoColaborador   VARCHAR(72) ${PTBR}
);

CREATE TABLE TIPOVINCULOCREDENCIADO (
    CodTipoVinculoCredenciado    INTEGER NOT NULL PRIMARY KEY,
    DenominacaoVinculoCredenciado VARCHAR(72) ${PTBR},
    ServidorQorva                VARCHAR(1)
);

CREATE TABLE TIPOREGISTROALUNO (
    CodRegistroAluno             INTEGER NOT NULL PRIMARY KEY,
    NomeRegistroAluno            VARCHAR(72) ${PTBR},
    SitAluDecorrenteRegistro     VARCHAR(36),
    PositivaNegativa             VARCHAR(1),
    AmbitoNivelCursoPG           VARCHAR(1),
    Descricao                    VARCHAR(255) ${PTBR}
);

CREATE TABLE ESCOPOCREDENCIAMENTO (
    CodEscopoCredenc             INTEGER NOT NULL PRIMARY KEY,
    DenominacaEscopoCredenc      VARCHAR(72) ${PTBR}
);

CREATE TABLE TIPOORIENTACAO (
    CodTipoOrientacao            INTEGER NOT NULL PRIMARY KEY,
    DenominacaoOrientacao        VARCHAR(72) ${PTBR},
    DescricaoOrientacao          VARCHAR(255) ${PTBR}
);

CREATE TABLE TIPORECITAL (
    CodTipoRecital               INTEGER NOT NULL PRIMARY KEY,
    DenominacaoTipoRecital       VARCHAR(72) ${PTBR}
);

CREATE TABLE INSTRUMENTOMUSICAL (
    CodInstrumentoMusical        INTEGER NOT NULL PRIMARY KEY,
    DenominacaoInstrumentoMusical VARCHAR(72) ${PTBR}
);

CREATE TABLE TIPOEVENTO (
    CodTipoEvento                INTEGER NOT NULL PRIMARY KEY,
    DenominacaoTipoEvento        VARCHAR(72) ${PTBR},
    IndicadorExecucaoFuturo      VARCHAR(1),
    IndicadorExecucaoPresente    VARCHAR(1),
    IndicadorExecucaoPassado     VARCHAR(1),
    IndicadorVerificarHierarquia VARCHAR(1),
    HoraInicioPermissaoExecucao  TIMESTAMP(3),
    HoraFimPermissaoExecucao     TIMESTAMP(3),
    IndicadorExibicao            VARCHAR(1)
);

-- Per event type and course level: restricted updating, who set it and when.
CREATE TABLE TIPOEVENTONIVELCURSO (
    CodTipoEvento                INTEGER NOT NULL REFERENCES TIPOEVENTO (CodTipoEvento),
    CodNivelCurso                INTEGER NOT NULL,
    UsuarioUltimaAtualizacao     INTEGER,
    DataHoraUltimaAtualizacao    TIMESTAMP(3),
    IndicadorAtualizacaoRestrita VARCHAR(1),
    PRIMARY KEY (CodTipoEvento, CodNivelCurso)
);
