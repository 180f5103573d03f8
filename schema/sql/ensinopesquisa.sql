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
);
