-- The program's own database "ENSINOPESQUISA". Same conventions as admini.sql.

-- Its one row is written by the schema builder as the last step of a
-- creation: databases without it were not completely created. The program
-- brings an older version up to its own when it opens the databases
-- (schema/upgrade.h).
CREATE TABLE VERSAOESQUEMA (
    Versao                       INTEGER NOT NULL PRIMARY KEY
);

-- The code is year, order and the letter's place in "ASQTBM" (2005012).
-- Classes, registrations and current periods refer to it: a period in use
-- cannot be deleted.
CREATE TABLE PERIODOLETIVO (
    CodPeriodoLetivo             INTEGER NOT NULL PRIMARY KEY,
    NrSemanas                    INTEGER,
    AnoPeriodo                   INTEGER NOT NULL,
    SiglaPeriodo                 VARCHAR(1) NOT NULL,
    OrdemPeriodo                 INTEGER NOT NULL,
    IndicadorPeriodoEspecial     VARCHAR(1),
    CodTipoPeriodo               INTEGER,
    IndicadorPeriodoCorrente     VARCHAR(1)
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

-- A seminar's older code, shown in activity lists where the activity has
-- no code of its own.
CREATE TABLE SEMINARIO (
    CodAtividadeEnsino           INTEGER NOT NULL PRIMARY KEY
                                 REFERENCES ATIVIDADEENSINO (CodAtividadeEnsino),
    CodSemantico                 VARCHAR(8)
);

-- Names of the activity kinds: "D" discipline, "S" seminar, "C" special topic.
CREATE TABLE TIPOATIVIDADEENSINO (
    CodTipoAtivEnsino            VARCHAR(1) NOT NULL PRIMARY KEY,
    DenominacaoTipoAtivEnsino    VARCHAR(72) ${PTBR}
);

-- Every activity, whatever its kind, has its row here.
CREATE TABLE DISCIPLINA (
    CodAtividadeEnsino           INTEGER NOT NULL PRIMARY KEY
                                 REFERENCES ATIVIDADEENSINO (CodAtividadeEnsino)
);

-- Course levels of one version: 1 doctorate, 2 academic master's,
-- 3 professional master's.
CREATE TABLE DISCIPLINATEMPORALNIVELCURSOPG (
    CodAtividadeEnsino           INTEGER NOT NULL,
    PeriodoLetivoInicio          INTEGER NOT NULL,
    CodNivelCursoPG              INTEGER NOT NULL,
    PRIMARY KEY (CodAtividadeEnsino, PeriodoLetivoInicio, CodNivelCursoPG),
    FOREIGN KEY (CodAtividadeEnsino, PeriodoLetivoInicio)
        REFERENCES DISCIPLINATEMPORAL (CodAtividadeEnsino, PeriodoLetivoInicio)
);

-- Syllabus versions by academic period; an open end is null.
CREATE TABLE CONTEUDOPROGRAMATICO (
    CodAtividadeEnsino           INTEGER NOT NULL REFERENCES ATIVIDADEENSINO (CodAtividadeEnsino),
    PeriodoLetivoInicio          INTEGER NOT NULL,
    PeriodoLetivoFim             INTEGER,
    Bibliografia                 TEXT,
    Conteudo                     TEXT,
    Avaliacao                    TEXT,
    MetodoTrabalho               TEXT,
    PRIMARY KEY (CodAtividadeEnsino, PeriodoLetivoInicio)
);

-- A class of an activity; its end follows the activity's current version.
CREATE TABLE TURMA (
    CodAtividadeEnsino           INTEGER NOT NULL REFERENCES ATIVIDADEENSINO (CodAtividadeEnsino),
    CodTurma                     VARCHAR(2) NOT NULL,
    NrSeqTurma                   INTEGER NOT NULL,
    PeriodoLetivoInicio          INTEGER NOT NULL REFERENCES PERIODOLETIVO (CodPeriodoLetivo),
    PeriodoLetivoFim             INTEGER,
    NrSemanas                    INTEGER NOT NULL,
    IndicadorAgregacao           VARCHAR(1),
    AgregadaCodAtividadeEnsino   INTEGER,
    AgregadaCodTurma             VARCHAR(2),
    AgregadaNrSeqTurma           INTEGER,
    CodOcorrencia                VARCHAR(2),
    IndicadorCargaHorariaCompleta VARCHAR(1),
    IndicadorPeriodoEspecial     VARCHAR(1),
    PRIMARY KEY (CodAtividadeEnsino, CodTurma, NrSeqTurma)
);

-- The offering of a class in an academic period.
CREATE TABLE HISTORICOTURMA (
    CodAtividadeEnsino           INTEGER NOT NULL,
    CodTurma                     VARCHAR(2) NOT NULL,
    NrSeqTurma                   INTEGER NOT NULL,
    PeriodoLetivoValidade        INTEGER NOT NULL REFERENCES PERIODOLETIVO (CodPeriodoLetivo),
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

-- Weekdays of the timetable: "1" Sunday to "7" Saturday.
CREATE TABLE DIASEMANA (
    DiaSemana                    VARCHAR(1) NOT NULL PRIMARY KEY,
    DenominacaoDiaSemana         VARCHAR(20) ${PTBR}
);

-- A timetable slot of a class, valid from its start period to its end
-- period (an open end is null).
CREATE TABLE HORARIOTURMA (
    CodAtividadeEnsino           INTEGER NOT NULL,
    CodTurma                     VARCHAR(2) NOT NULL,
    NrSeqTurma                   INTEGER NOT NULL,
    NrSlotTurma                  INTEGER NOT NULL,
    PeriodoLetivoInicio          INTEGER NOT NULL,
    PeriodoLetivoFim             INTEGER,
    PeriodoLetivoValidade        INTEGER,
    DiaSemana                    VARCHAR(1) REFERENCES DIASEMANA (DiaSemana),
    HoraInicio                   INTEGER,
    HoraFim                      INTEGER,
    NrPeriodos                   INTEGER,
    SemanaInicial                INTEGER,
    SemanaFinal                  INTEGER,
    Campus                       INTEGER,
    CodEspacoFisico              INTEGER,
    CodPredio                    INTEGER,
    NrSeqSolicitacaoEspacoFisico INTEGER,
    DescricaoLocal               VARCHAR(72) ${PTBR},
    PRIMARY KEY (CodAtividadeEnsino, CodTurma, NrSeqTurma, NrSlotTurma, PeriodoLetivoInicio)
);

-- Kinds of a teacher's work in an offering.
CREATE TABLE TIPOATIVIDADEDOCENTE (
    CodTipoAtividadeDocente      VARCHAR(2) NOT NULL PRIMARY KEY,
    TipoAtividadeDocente         VARCHAR(72) ${PTBR}
);

-- A teacher of an offering.
CREATE TABLE DOCENTETURMA (
    CodPessoa                    INTEGER NOT NULL,
    NrSeqDocente                 INTEGER NOT NULL,
    CodAtividadeEnsino           INTEGER NOT NULL,
    CodTurma                     VARCHAR(2) NOT NULL,
    NrSeqTurma                   INTEGER NOT NULL,
    PeriodoLetivoValidade        INTEGER NOT NULL,
    DataInicio                   TIMESTAMP(3) NOT NULL,
    DataFim                      TIMESTAMP(3),
    CargaHorSemTeorica           NUMERIC(7,3),
    CargaHorSemPratica           NUMERIC(7,3),
    CodTipoAtividadeDocente      VARCHAR(2) REFERENCES TIPOATIVIDADEDOCENTE (CodTipoAtividadeDocente),
    IndicadorResponsavelConceitos VARCHAR(1),
    MatriculaServidor            INTEGER,
    NrVinculo                    INTEGER,
    NrSeqColaborador             INTEGER,
    PRIMARY KEY (CodPessoa, NrSeqDocente, CodAtividadeEnsino, CodTurma, NrSeqTurma,
                 PeriodoLetivoValidade)
);
-- An offering's teachers.
CREATE INDEX ix_docenteturma_oferecimento
    ON DOCENTETURMA (CodAtividadeEnsino, PeriodoLetivoValidade, CodTurma, NrSeqTurma);
-- A year's teachers: the year is a range of period codes.
CREATE INDEX ix_docenteturma_periodo ON DOCENTETURMA (PeriodoLetivoValidade);

-- The teacher of a timetable slot of the same offering.
CREATE TABLE DOCENTEHORARIOTURMA (
    CodPessoa                    INTEGER NOT NULL,
    CodAtividadeEnsino           INTEGER NOT NULL,
    CodTurma                     VARCHAR(2) NOT NULL,
    NrSeqTurma                   INTEGER NOT NULL,
    PeriodoLetivoValidade        INTEGER NOT NULL,
    NrSeqDocente                 INTEGER NOT NULL,
    NrSlotTurma                  INTEGER NOT NULL,
    PRIMARY KEY (CodPessoa, CodAtividadeEnsino, CodTurma, NrSeqTurma, PeriodoLetivoValidade,
                 NrSeqDocente, NrSlotTurma)
);
-- An offering's slot teachers (removed with the offering's copy).
CREATE INDEX ix_docentehorarioturma_oferecimento
    ON DOCENTEHORARIOTURMA (CodAtividadeEnsino, PeriodoLetivoValidade, CodTurma, NrSeqTurma);

-- Persons from outside the university (examiners, external applicants).
-- NomeConsulta is the name in capitals without accents, searched by prefix.
CREATE TABLE PESSOAEXTERNAENSINO (
    CodPessoaExterna             INTEGER NOT NULL PRIMARY KEY,
    NomePessoaExterna            VARCHAR(72) ${PTBR} NOT NULL,
    Instituicao                  VARCHAR(72) ${PTBR},
    Departamento                 VARCHAR(72) ${PTBR},
    InstituicaoFormacao          VARCHAR(72) ${PTBR},
    NivelFormacao                VARCHAR(72) ${PTBR},
    AnoFormacao                  VARCHAR(4),
    CPF                          BIGINT,
    NomeConsulta                 VARCHAR(72) ${BINARY},
    RegistroGeral                VARCHAR(14),
    DataNascimento               DATE,
    Passaporte                   VARCHAR(20),
    EMail                        VARCHAR(50),
    Telefone                     VARCHAR(12),
    Ramal                        VARCHAR(5),
    Fax                          VARCHAR(12),
    Sexo                         VARCHAR(1),
    Nacionalidade                VARCHAR(1),
    Escolaridade                 INTEGER,
    CodAreaConhecimento          VARCHAR(8),
    Logradouro                   VARCHAR(40) ${PTBR},
    NrLogradouro                 INTEGER,
    ComplementoLogradouro        VARCHAR(20) ${PTBR},
    CEP                          INTEGER,
    Bairro                       VARCHAR(18) ${PTBR},
    Cidade                       VARCHAR(32) ${PTBR},
    UF                           VARCHAR(2)
);

CREATE INDEX ix_pessoaexterna_nomeconsulta ON PESSOAEXTERNAENSINO (NomeConsulta);
CREATE INDEX ix_pessoaexterna_cpf ON PESSOAEXTERNAENSINO (CPF);
CREATE INDEX ix_pessoaexterna_rg ON PESSOAEXTERNAENSINO (RegistroGeral);

-- A speaker of an offering: a person of the university or an external one.
CREATE TABLE PALESTRANTETURMA (
    CodAtividadeEnsino           INTEGER NOT NULL,
    CodTurma                     VARCHAR(2) NOT NULL,
    NrSeqTurma                   INTEGER NOT NULL,
    PeriodoLetivoValidade        INTEGER NOT NULL,
    NrSeqPalestrante             INTEGER NOT NULL,
    CodPessoaPalestranteQorva    INTEGER,
    CodPalestranteExterno        INTEGER REFERENCES PESSOAEXTERNAENSINO (CodPessoaExterna),
    DataInicio                   TIMESTAMP(3) NOT NULL,
    DataFim                      TIMESTAMP(3) NOT NULL,
    PRIMARY KEY (CodAtividadeEnsino, CodTurma, NrSeqTurma, PeriodoLetivoValidade,
                 NrSeqPalestrante)
);
-- Deleting an external person looks up whoever still names them.
CREATE INDEX ix_palestranteturma_externo ON PALESTRANTETURMA (CodPalestranteExterno);

-- Kinds of didactic resources.
CREATE TABLE TIPORECURSO (
    TipoRecurso                  VARCHAR(2) NOT NULL PRIMARY KEY,
    DenominacaoTipoRecurso       VARCHAR(72) ${PTBR}
);

-- A didactic resource of a class, for all its offerings.
CREATE TABLE RECURSOTURMA (
    DataInicio                   DATE NOT NULL,
    TipoRecurso                  VARCHAR(2) NOT NULL REFERENCES TIPORECURSO (TipoRecurso),
    CodTurma                     VARCHAR(2) NOT NULL,
    NrSeqTurma                   INTEGER NOT NULL,
    CodAtividadeEnsino           INTEGER NOT NULL,
    DataFim                      DATE,
    QuantidadeTurma              INTEGER,
    PRIMARY KEY (DataInicio, TipoRecurso, CodTurma, NrSeqTurma, CodAtividadeEnsino)
);

-- An offering's vacancies shared among tracks.
CREATE TABLE VAGACOMPARTILHADA (
    PeriodoLetivoValidade        INTEGER NOT NULL,
    CodAtividadeEnsino           INTEGER NOT NULL,
    CodTurma                     VARCHAR(2) NOT NULL,
    NrSeqTurma                   INTEGER NOT NULL,
    CodGrupo                     INTEGER NOT NULL,
    CodHabilitacao               VARCHAR(4) NOT NULL,
    VagasOferecidas              INTEGER NOT NULL DEFAULT 0,
    VagasSuplementares           INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (PeriodoLetivoValidade, CodAtividadeEnsino, CodTurma, NrSeqTurma, CodGrupo,
                 CodHabilitacao)
);

-- Occurrence types of a class ("06" for a new one).
CREATE TABLE TIPOOCORRENCIA (
    CodOcorrencia                VARCHAR(2) NOT NULL PRIMARY KEY,
    DenominacaoOcorrencia        VARCHAR(72) ${PTBR}
);

-- Enrolment requests made on the web, per offering.
CREATE TABLE TURMAPEDIDOINTERNETPG (
    CodAtividadeEnsino           INTEGER NOT NULL,
    CodTurma                     VARCHAR(2) NOT NULL,
    NrSeqTurma                   INTEGER NOT NULL,
    PeriodoLetivoValidade        INTEGER NOT NULL,
    CodPessoa                    INTEGER NOT NULL,
    PRIMARY KEY (CodAtividadeEnsino, PeriodoLetivoValidade, CodTurma, NrSeqTurma, CodPessoa)
);

-- A student's course history: one row per item that counts for the degree.
CREATE TABLE HISTORICOCURSOALUNOPG (
    CodPessoa                    INTEGER NOT NULL,
    NrSeqAlunoCursoPG            INTEGER NOT NULL,
    NrSeqHistoricoCurso          INTEGER NOT NULL,
    PeriodoLetivoValidade        INTEGER,
    CodAtividadeEnsino           INTEGER REFERENCES ATIVIDADEENSINO (CodAtividadeEnsino),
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

-- A link's items by what they stand for: the back-fill asks of each class
-- enrolment, activity and test whether its link's history holds it, and
-- reads the answer from this index alone.
CREATE INDEX ix_historicocursoalunopg_item ON HISTORICOCURSOALUNOPG (CodPessoa,
    NrSeqAlunoCursoPG, CodAtividadeEnsino, PeriodoLetivoValidade, CodTurma, NrSeqTurma,
    NrSeqAcompanhaAtividade, CodIdioma, NrSeqProficienciaPG);

-- Activities of this course that a history row stands for.
CREATE TABLE EQUIVALENCIAATIVIDADEENSINOPG (
    NrSeqEquivalenciaAtivEnsinoPG INTEGER NOT NULL PRIMARY KEY,
    CodPessoa                    INTEGER NOT NULL,
    NrSeqAlunoCursoPG            INTEGER NOT NULL,
    NrSeqHistoricoCurso          INTEGER NOT NULL,
    CodAtividadeEnsino           INTEGER NOT NULL REFERENCES ATIVIDADEENSINO (CodAtividadeEnsino),
    PeriodoLetivoValidade        INTEGER
);
-- A history row's equivalences, which the transcript reads per row.
CREATE INDEX ix_equivalenciaatividadeensinopg_historico
    ON EQUIVALENCIAATIVIDADEENSINOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqHistoricoCurso);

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

-- A course's curricular assignments, read by the structure report.
CREATE INDEX ix_alunocurriculopg_curso ON ALUNOCURRICULOPG (CodCurso);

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

-- Collaboration periods of persons: NrSeq counts each person's periods from
-- 1; an open end is null. MatriculaServidor and NrVinculo name the
-- retirement record of an invited retired servant.
CREATE TABLE COLABORADOR (
    CodPessoa                    INTEGER NOT NULL,
    NrSeq                        INTEGER NOT NULL,
    DataInicio                   DATE NOT NULL,
    DataFim                      DATE,
    CodOrgao                     INTEGER NOT NULL,
    Comentario                   VARCHAR(255) ${PTBR},
    cd_sistema                   VARCHAR(15),
    UsuarioUltimaAtu             VARCHAR(18),
    DataUltimaAtu                TIMESTAMP(3),
    VinculoEmpregoExterno        INTEGER,
    InstituicaoEmprego           INTEGER,
    NrProcesso                   VARCHAR(17),
    CodTipoColaborador           INTEGER,
    Parecer                      VARCHAR(10),
    CodOrgaoParecer              INTEGER,
    MatriculaServidor            INTEGER,
    NrVinculo                    INTEGER,
    PRIMARY KEY (CodPessoa, NrSeq)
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
-- The collaborator searches: by kind and start, and by start alone.
CREATE INDEX ix_colaborador_tipo ON COLABORADOR (CodTipoColaborador, DataInicio, CodOrgao);
CREATE INDEX ix_colaborador_inicio ON COLABORADOR (DataInicio, CodOrgao);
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
    NrMesesMaximo                INTEGER,
    -- The person-bond type of the level's students (6, 7, 16), as the
    -- scholarship programs name their target public.
    TipoVinculoPessoa            INTEGER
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
    ServidorQorva                VARCHAR(1),
    TempoVinculo                 INTEGER,
    DescricaoVinculoCredenciado  VARCHAR(255) ${PTBR}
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

-- The display names of the states of a credentialing request.
CREATE TABLE SITUACAOCREDENCIAMENTO (
    SitCredenciamento            INTEGER NOT NULL PRIMARY KEY,
    DenominacaoSitCredenciamento VARCHAR(72) ${PTBR}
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

-- Academic periods and courses.

-- One row per periodicity letter and order within the year.
CREATE TABLE TIPOPERIODO (
    CodTipoPeriodo               INTEGER NOT NULL PRIMARY KEY,
    SiglaPeriodo                 VARCHAR(1) NOT NULL,
    OrdemPeriodo                 INTEGER NOT NULL,
    DenominacaoTipoPeriodo       VARCHAR(81) ${PTBR}
);

CREATE INDEX ix_tipoperiodo_sigla ON TIPOPERIODO (SiglaPeriodo, OrdemPeriodo);

-- The current period of a course within its program.
CREATE TABLE CONTROLETRELMOSIS (
    CodCurso                     INTEGER NOT NULL,
    CodPrograma                  INTEGER NOT NULL,
    CodPeriodoLetivo             INTEGER NOT NULL REFERENCES PERIODOLETIVO (CodPeriodoLetivo),
    PRIMARY KEY (CodCurso, CodPrograma)
);

-- Four levels: great areas (G), areas (A), sub-areas (S), specialities (E).
CREATE TABLE AREACONHECIMENTO (
    CodAreaConhecimento          VARCHAR(8) NOT NULL PRIMARY KEY,
    NomeAreaConhecimento         VARCHAR(85) ${PTBR} NOT NULL,
    NivelHierarquico             VARCHAR(1) NOT NULL,
    CodGrandeArea                VARCHAR(8),
    CodArea                      VARCHAR(8),
    CodSubArea                   VARCHAR(8)
);

CREATE INDEX ix_areaconhecimento_grandearea ON AREACONHECIMENTO (CodGrandeArea);
CREATE INDEX ix_areaconhecimento_area ON AREACONHECIMENTO (CodArea);
CREATE INDEX ix_areaconhecimento_subarea ON AREACONHECIMENTO (CodSubArea);

-- Title requirements of a course level with their validity; an open end is null.
CREATE TABLE REQUISITONIVELCURSOPG (
    CodNivelCursoPG              INTEGER NOT NULL,
    CodRequisitoTitulo           INTEGER NOT NULL,
    NrSeqRequisito               INTEGER NOT NULL,
    DataInicio                   TIMESTAMP(3) NOT NULL,
    DataFim                      TIMESTAMP(3),
    ValorRequisito               INTEGER NOT NULL,
    DescricaoRequisito           VARCHAR(72) ${PTBR},
    PeriodoLetivoInicio          INTEGER,
    PeriodoLetivoFim             INTEGER,
    PRIMARY KEY (CodNivelCursoPG, CodRequisitoTitulo, NrSeqRequisito)
);

CREATE INDEX ix_requisitonivelcursopg_inicio
    ON REQUISITONIVELCURSOPG (CodNivelCursoPG, CodRequisitoTitulo, DataInicio);

-- The university's register of all its courses.
CREATE TABLE CURSOQORVA (
    CodCurso                     INTEGER NOT NULL PRIMARY KEY,
    NomeCurso                    VARCHAR(72) ${PTBR} NOT NULL,
    CodNivelCurso                INTEGER,
    DataCriacao                  TIMESTAMP(3),
    DiplomaLegal                 VARCHAR(20),
    NrProcesso                   VARCHAR(17),
    DataInicio                   TIMESTAMP(3),
    DataFim                      TIMESTAMP(3),
    CodTipoSituacao              VARCHAR(1),
    AmbitoCurso                  VARCHAR(1),
    CodPessoa                    INTEGER,
    ModalidadeEnsino             INTEGER
);

-- Graduate courses, stricto and lato sensu.
CREATE TABLE CURSOPG (
    CodCurso                     INTEGER NOT NULL PRIMARY KEY REFERENCES CURSOQORVA (CodCurso),
    CodPrograma                  INTEGER,
    CodCursoCAPES                VARCHAR(13),
    CodNivelCursoPG              INTEGER,
    Titulacao                    VARCHAR(72) ${PTBR},
    CodRegimeCurso               INTEGER,
    CodPeriodicidadeSelecao      INTEGER,
    CodPeriodicidadeInscricao    INTEGER,
    DiplomaLegal                 VARCHAR(20),
    DataAprovacaoCAPES           TIMESTAMP(3),
    CaducidadeCreditos           INTEGER,
    PrazoCarencia                INTEGER,
    CodMesInicioInscricao        INTEGER,
    CodMesFimInscricao           INTEGER,
    CodMesInicioSelecao          INTEGER,
    CodMesFimSelecao             INTEGER,
    UsuarioUltimaAtu             INTEGER,
    DataUltimaAtu                TIMESTAMP(3),
    CodOrgao                     INTEGER
);

CREATE INDEX ix_cursopg_orgao ON CURSOPG (CodOrgao);
CREATE INDEX ix_cursopg_programa ON CURSOPG (CodPrograma);

-- Editions of a lato-sensu course.
CREATE TABLE CURSOPGEDICAO (
    CodCurso                     INTEGER NOT NULL REFERENCES CURSOQORVA (CodCurso),
    EdicaoCurso                  INTEGER NOT NULL,
    NomeCurso                    VARCHAR(72) ${PTBR},
    Duracao                      INTEGER,
    Parecer                      VARCHAR(8),
    Credenciamento               INTEGER,
    CodMantenedor                INTEGER,
    CodPeriodicidade             INTEGER,
    UsuarioUltimaAtu             INTEGER,
    DataUltimaAtu                TIMESTAMP(3),
    CargaHorariaMin              INTEGER,
    SituacaoEdicao               INTEGER,
    CargaHorariaMax              INTEGER,
    DataInicio                   TIMESTAMP(3),
    DataFim                      TIMESTAMP(3),
    AnoInicio                    INTEGER,
    CodProcesso                  VARCHAR(17),
    PRIMARY KEY (CodCurso, EdicaoCurso)
);

-- Classes of an edition; the short name is unique within the edition.
CREATE TABLE TURMAPGEDICAO (
    CodCurso                     INTEGER NOT NULL,
    EdicaoCurso                  INTEGER NOT NULL,
    TurmaEdicaoCurso             VARCHAR(1) NOT NULL,
    SiglaTurmaEdicao             VARCHAR(8),
    DataInicio                   TIMESTAMP(3),
    DataFim                      TIMESTAMP(3),
    Cidade                       VARCHAR(32) ${PTBR},
    UF                           VARCHAR(2),
    NrInscritosSelecao           INTEGER,
    NrVagasOferecidas            INTEGER,
    PRIMARY KEY (CodCurso, EdicaoCurso, TurmaEdicaoCurso),
    UNIQUE (CodCurso, EdicaoCurso, SiglaTurmaEdicao),
    FOREIGN KEY (CodCurso, EdicaoCurso) REFERENCES CURSOPGEDICAO (CodCurso, EdicaoCurso)
);

-- Programs: concentration areas, associated units, evaluations, approval
-- indices, commissions, research lines and projects.

-- Commissions of every kind; category 2 is a graduate program's.
CREATE TABLE COMISSAO (
    CodComissao                  INTEGER NOT NULL PRIMARY KEY,
    Descricao                    VARCHAR(255) ${PTBR},
    CategoriaComissao            INTEGER,
    DiplomaLegal                 VARCHAR(20),
    CodOrgaoPai                  INTEGER
);

CREATE TABLE AREACONCENTRACAO (
    CodPrograma                  INTEGER NOT NULL REFERENCES PROGRAMAPG (CodPrograma),
    CodAreaConcentracao          INTEGER NOT NULL,
    NomeAreaConcentracao         VARCHAR(255) ${PTBR} NOT NULL,
    DataInicio                   TIMESTAMP(3),
    DataFim                      TIMESTAMP(3),
    CodCAPES                     VARCHAR(13),
    PRIMARY KEY (CodPrograma, CodAreaConcentracao)
);

-- A unique key, not a primary one: a new program whose unit has no superior
-- unit is associated with a null unit.
CREATE TABLE ORGAOASSOCIADO (
    CodPrograma                  INTEGER NOT NULL REFERENCES PROGRAMAPG (CodPrograma),
    CodOrgao                     INTEGER,
    DataInicio                   TIMESTAMP(3),
    DataFim                      TIMESTAMP(3),
    UNIQUE (CodPrograma, CodOrgao)
);

CREATE TABLE HISTORICOAVALIAPROGRAMAPG (
    CodPrograma                  INTEGER NOT NULL REFERENCES PROGRAMAPG (CodPrograma),
    DataInicioConceito           TIMESTAMP(3) NOT NULL,
    DataFimConceito              TIMESTAMP(3),
    Conceito                     VARCHAR(1),
    DiplomaLegal                 VARCHAR(20),
    CodOrgao                     INTEGER NOT NULL,
    PRIMARY KEY (CodPrograma, DataInicioConceito, CodOrgao)
);

CREATE TABLE TIPOINDICEAPROVEITAMENTO (
    TipoIndiceAproveitamento     INTEGER NOT NULL PRIMARY KEY,
    DenominacaoTipoIndice        VARCHAR(72) ${PTBR},
    Sigla                        VARCHAR(8)
);

-- Keyed by the program's unit, not by its program code.
CREATE TABLE INDICEAPROVEITAMENTOPG (
    CodOrgao                     INTEGER NOT NULL,
    TipoIndiceAproveitamento     INTEGER NOT NULL
                                 REFERENCES TIPOINDICEAPROVEITAMENTO (TipoIndiceAproveitamento),
    Conceito                     VARCHAR(2) NOT NULL,
    PeriodoLetivoInicio          INTEGER NOT NULL,
    PeriodoLetivoFim             INTEGER,
    Valor                        NUMERIC(5,2),
    PRIMARY KEY (CodOrgao, TipoIndiceAproveitamento, Conceito, PeriodoLetivoInicio)
);

CREATE TABLE APROVEITAMENTOMINIMOPG (
    CodOrgao                     INTEGER NOT NULL,
    TipoIndiceAproveitamento     INTEGER NOT NULL
                                 REFERENCES TIPOINDICEAPROVEITAMENTO (TipoIndiceAproveitamento),
    PeriodoLetivoInicio          INTEGER NOT NULL,
    PeriodoLetivoFim             INTEGER,
    ValorMinimoAproveitamento    NUMERIC(5,2),
    PRIMARY KEY (CodOrgao, TipoIndiceAproveitamento, PeriodoLetivoInicio)
);

-- Situation 1 "Em Andamento", 2 "Desativada"; kind "C" a program's line, "I"
-- an individual one.
CREATE TABLE LINHAPESQUISA (
    CodLinha                     INTEGER NOT NULL PRIMARY KEY,
    NomeLinhaPesquisa            VARCHAR(200) ${PTBR},
    Descricao                    TEXT,
    DataInicio                   DATE,
    DataFim                      DATE,
    SitLinhaPesquisa             INTEGER NOT NULL,
    IndicadorVinculoLinha        VARCHAR(1) NOT NULL,
    CodPrograma                  INTEGER REFERENCES PROGRAMAPG (CodPrograma),
    CodAreaConcentracao          INTEGER,
    CodOrgao                     INTEGER,
    CodPessoa                    INTEGER,
    FOREIGN KEY (CodPrograma, CodAreaConcentracao)
        REFERENCES AREACONCENTRACAO (CodPrograma, CodAreaConcentracao)
);

CREATE INDEX ix_linhapesquisa_programa ON LINHAPESQUISA (CodPrograma, CodAreaConcentracao);

CREATE TABLE AREALINHA (
    CodLinha                     INTEGER NOT NULL REFERENCES LINHAPESQUISA (CodLinha),
    CodAreaConhecimento          VARCHAR(8) NOT NULL
                                 REFERENCES AREACONHECIMENTO (CodAreaConhecimento),
    PRIMARY KEY (CodLinha, CodAreaConhecimento)
);

CREATE TABLE LINHAGRUPO (
    CodLinha                     INTEGER NOT NULL REFERENCES LINHAPESQUISA (CodLinha),
    CodGrupo                     INTEGER NOT NULL,
    PRIMARY KEY (CodLinha, CodGrupo)
);

-- A person's part in a line: VinculoLinha 0 "Pesquisador", 1 "Pesquisador
-- Responsável", 2 "Docente Apto"; DataFim empty while taking part.
CREATE TABLE PESQUISADORLINHA (
    CodLinha                     INTEGER NOT NULL REFERENCES LINHAPESQUISA (CodLinha),
    CodPessoa                    INTEGER NOT NULL,
    VinculoLinha                 INTEGER NOT NULL,
    DataInicio                   DATE,
    DataFim                      DATE,
    PRIMARY KEY (CodLinha, CodPessoa)
);

-- Keywords in capitals, once per line, compared as bytes as the project's are.
CREATE TABLE PALAVRACHLINHA (
    CodLinha                     INTEGER NOT NULL REFERENCES LINHAPESQUISA (CodLinha),
    PalavraChave                 VARCHAR(50) ${BINARY} NOT NULL,
    PRIMARY KEY (CodLinha, PalavraChave)
);

CREATE TABLE SETORATIVIDADE (
    CodSetor                     VARCHAR(6) NOT NULL PRIMARY KEY,
    NomeSetor                    VARCHAR(85) ${PTBR}
);

CREATE TABLE SETORLINHA (
    CodLinha                     INTEGER NOT NULL REFERENCES LINHAPESQUISA (CodLinha),
    CodSetor                     VARCHAR(6) NOT NULL REFERENCES SETORATIVIDADE (CodSetor),
    PRIMARY KEY (CodLinha, CodSetor)
);

-- Situation 0 "Em andamento", 1 "Desativado", 2 "Concluído", 3 "Em fase de
-- anteprojeto"; a line's project is "L", an isolated one "I".
CREATE TABLE PROJETOPESQUISA (
    CodProjeto                   INTEGER NOT NULL PRIMARY KEY,
    TituloProjeto                VARCHAR(200) ${PTBR} NOT NULL,
    TituloConsulta               VARCHAR(200) ${BINARY},
    ObjetivoProjeto              TEXT,
    Descricao                    TEXT,
    MotivacaoProjeto             TEXT,
    MetodologiaProjeto           TEXT,
    Bibliografia                 TEXT,
    JustificativaDesativacao     TEXT,
    IndicadorVinculoProjeto      VARCHAR(1),
    CodLinha                     INTEGER REFERENCES LINHAPESQUISA (CodLinha),
    LinhaTematica                VARCHAR(200) ${PTBR},
    SitProjetoPesquisa           INTEGER NOT NULL,
    DataInicio                   DATE NOT NULL,
    DataPrevisaoFim              DATE,
    DataFim                      DATE,
    CodAreaConhecimento          VARCHAR(8) NOT NULL
                                 REFERENCES AREACONHECIMENTO (CodAreaConhecimento),
    CodCAPES                     VARCHAR(13),
    LocalOrigem                  INTEGER,
    UnidadeOrigem                INTEGER,
    LocalRealizacao              INTEGER,
    CodProjetoPai                INTEGER,
    CodTipoProjeto               INTEGER,
    CodFinalidadeProjeto         INTEGER,
    CodGrupo                     INTEGER,
    CodComissao                  INTEGER,
    DiplomaLegalAprovEtica       VARCHAR(20),
    UsuarioUltimaAtu             INTEGER,
    DataUltimaAtu                TIMESTAMP(3)
);

CREATE INDEX ix_projetopesquisa_linha ON PROJETOPESQUISA (CodLinha);
CREATE INDEX ix_projetopesquisa_origem ON PROJETOPESQUISA (LocalOrigem);

-- The university's team of a project; only the end of a participation changes.
CREATE TABLE ATIVIDADEPESQUISA (
    CodProjeto                   INTEGER NOT NULL REFERENCES PROJETOPESQUISA (CodProjeto),
    CodPessoa                    INTEGER NOT NULL,
    DataInicio                   DATE NOT NULL,
    DataFim                      DATE,
    FormaParticipacao            VARCHAR(1) NOT NULL,
    CodAtividadeTecnica          VARCHAR(3),
    CodOutraAtividade            INTEGER,
    PRIMARY KEY (CodProjeto, CodPessoa, DataInicio)
);

-- Technical and other activities of a team member; one past its DataValidade
-- is no longer offered nor named.
CREATE TABLE ATIVIDADETECNICA (
    CodAtividadeTecnica          VARCHAR(3) NOT NULL PRIMARY KEY,
    NomeAtividadeTecnica         VARCHAR(72) ${PTBR},
    DataValidade                 DATE
);

CREATE TABLE OUTRASATIVIDADES (
    CodOutraAtividade            INTEGER NOT NULL PRIMARY KEY,
    NomeOutraAtividade           VARCHAR(72) ${PTBR},
    DataValidade                 DATE
);

CREATE TABLE GRUPOPESQUISA (
    CodGrupo                     INTEGER NOT NULL PRIMARY KEY,
    NomeGrupo                    VARCHAR(200) ${PTBR}
);

-- The team from outside the university; NrSeq numbers the project's rows.
CREATE TABLE PESQUISADOREXTERNO (
    CodProjeto                   INTEGER NOT NULL REFERENCES PROJETOPESQUISA (CodProjeto),
    NrSeq                        INTEGER NOT NULL,
    NomePesquisador              VARCHAR(72) ${PTBR},
    CodOrgao                     INTEGER,
    DataInicio                   DATE,
    DataFim                      DATE,
    FormaParticipacao            VARCHAR(1),
    CodAtividadeTecnica          VARCHAR(3),
    CodOutraAtividade            INTEGER,
    PRIMARY KEY (CodProjeto, NrSeq)
);

-- Supporting institutions: units that are also in ADMINI.ORGAOEXTERNO.
CREATE TABLE APOIOEXTERNOPROJETO (
    CodProjeto                   INTEGER NOT NULL REFERENCES PROJETOPESQUISA (CodProjeto),
    CodOrgao                     INTEGER NOT NULL,
    PRIMARY KEY (CodProjeto, CodOrgao)
);

-- Keywords are kept in capitals, each once per project; compared as bytes,
-- so that the key needs no collation of the program's own.
CREATE TABLE PALAVRACHPROJETO (
    CodProjeto                   INTEGER NOT NULL REFERENCES PROJETOPESQUISA (CodProjeto),
    PalavraChave                 VARCHAR(50) ${BINARY} NOT NULL,
    PRIMARY KEY (CodProjeto, PalavraChave)
);

CREATE TABLE URLPROJETOPESQUISA (
    CodProjeto                   INTEGER NOT NULL REFERENCES PROJETOPESQUISA (CodProjeto),
    NrSeqURL                     INTEGER NOT NULL,
    URLProjeto                   VARCHAR(255),
    PRIMARY KEY (CodProjeto, NrSeqURL)
);

-- Commissions by category of COMISSAO: 1 research, 2 a program's
-- (COMISSAOTRELMOSIS), 3 internal, 4 external, 5 extension, 6 undergraduate,
-- 7 chamber, 8 ethics. Internal and external ones have a name of their own,
-- the others are named by their unit.
CREATE TABLE COMISSAOPESQUISA (
    CodComissao                  INTEGER NOT NULL PRIMARY KEY REFERENCES COMISSAO (CodComissao),
    CodOrgao                     INTEGER
);

CREATE TABLE COMISSAOINTERNA (
    CodComissao                  INTEGER NOT NULL PRIMARY KEY REFERENCES COMISSAO (CodComissao),
    NomeComissao                 VARCHAR(200) ${PTBR}
);

CREATE TABLE COMISSAOEXTERNA (
    CodComissao                  INTEGER NOT NULL PRIMARY KEY REFERENCES COMISSAO (CodComissao),
    NomeComissao                 VARCHAR(200) ${PTBR}
);

CREATE TABLE COMISSAOEXTENSAO (
    CodComissao                  INTEGER NOT NULL PRIMARY KEY REFERENCES COMISSAO (CodComissao),
    CodOrgao                     INTEGER
);

CREATE TABLE COMISSAOGRADUACAO (
    CodComissao                  INTEGER NOT NULL PRIMARY KEY REFERENCES COMISSAO (CodComissao),
    CodOrgao                     INTEGER
);

CREATE TABLE CAMARA (
    CodComissao                  INTEGER NOT NULL PRIMARY KEY REFERENCES COMISSAO (CodComissao),
    CodOrgao                     INTEGER
);

CREATE TABLE COMISSAOETICA (
    CodComissao                  INTEGER NOT NULL PRIMARY KEY REFERENCES COMISSAO (CodComissao),
    CodOrgao                     INTEGER
);

-- A project's evaluations: Situacao 0 forwarded, 1 seen, 2 approved, any
-- other value rejected.
CREATE TABLE AVALIACAOPROJETO (
    CodComissao                  INTEGER NOT NULL REFERENCES COMISSAO (CodComissao),
    CodProjeto                   INTEGER NOT NULL REFERENCES PROJETOPESQUISA (CodProjeto),
    Situacao                     INTEGER NOT NULL,
    DataEncaminhamento           DATE NOT NULL,
    DataParecer                  DATE,
    PRIMARY KEY (CodComissao, CodProjeto, DataEncaminhamento)
);

CREATE INDEX ix_avaliacaoprojeto_projeto ON AVALIACAOPROJETO (CodProjeto);

CREATE TABLE TIPOANEXOPROJETO (
    CodTipoAnexoProjeto          INTEGER NOT NULL PRIMARY KEY,
    DenominacaoTipoAnexoProjeto  VARCHAR(72) ${PTBR},
    IndicadorPeriodoValidade     VARCHAR(1)
);

-- A project's type (its ethical aspect) and additional purpose, named on
-- the project card.
CREATE TABLE TIPOPROJETOPESQUISA (
    CodTipoProjeto               INTEGER NOT NULL PRIMARY KEY,
    DenominacaoTipoProjeto       VARCHAR(72) ${PTBR}
);

CREATE TABLE FINALIDADEPROJETOPESQUISA (
    CodFinalidadeProjeto         INTEGER NOT NULL PRIMARY KEY,
    DenominacaoFinalidadeProjeto VARCHAR(72) ${PTBR}
);

-- Documents of a project on the document server; a project that has one
-- cannot be deleted.
CREATE TABLE ANEXOPROJETO (
    CodProjeto                   INTEGER NOT NULL REFERENCES PROJETOPESQUISA (CodProjeto),
    CodTipoAnexoProjeto          INTEGER NOT NULL
                                 REFERENCES TIPOANEXOPROJETO (CodTipoAnexoProjeto),
    LocalizacaoAnexo             VARCHAR(255) NOT NULL,
    DataInicioValidade           DATE,
    DataFimValidade              DATE,
    PRIMARY KEY (CodProjeto, CodTipoAnexoProjeto, LocalizacaoAnexo)
);

-- Quota scholarships of the program's own database (not BOLSASNOVO's), read
-- only here: a project's links constrain its dates and its deletion.
CREATE TABLE TIPOBOLSA (
    CodTipoBolsa                 INTEGER NOT NULL PRIMARY KEY,
    NomeBolsa                    VARCHAR(72) ${PTBR}
);

CREATE TABLE PROGRAMAFOMENTO (
    CodProgramaFomento           INTEGER NOT NULL PRIMARY KEY,
    NomeProgramaFomento          VARCHAR(72) ${PTBR}
);

CREATE TABLE PROGRAMABOLSAS (
    CodProgramaBolsas            INTEGER NOT NULL PRIMARY KEY,
    CodOrgao                     INTEGER,
    CodTipoBolsa                 INTEGER,
    IndicadorAtualizacao         INTEGER
);

CREATE TABLE BOLSA (
    CodBolsa                     INTEGER NOT NULL PRIMARY KEY,
    CodProgramaBolsas            INTEGER,
    CodProgramaFomento           INTEGER,
    StatusBolsa                  INTEGER,
    SitBolsa                     INTEGER,
    Quota                        INTEGER,
    IndicadorVinculoBolsa        INTEGER
);

-- A link keeps its row when its scholarship is gone: it still holds the
-- project's dates and deletion.
CREATE TABLE BOLSAPROJETO (
    CodBolsa                     INTEGER NOT NULL,
    CodProjeto                   INTEGER NOT NULL REFERENCES PROJETOPESQUISA (CodProjeto),
    DataSolicitacao              DATE,
    DataInicio                   DATE NOT NULL,
    DataFim                      DATE,
    PRIMARY KEY (CodBolsa, CodProjeto, DataInicio)
);

CREATE INDEX ix_bolsaprojeto_projeto ON BOLSAPROJETO (CodProjeto);

-- Courses: concentration and related areas, evaluations, title requirements
-- and curricula of a stricto-sensu course.
CREATE TABLE CONCENTRACAOCURSO (
    CodCurso                     INTEGER NOT NULL REFERENCES CURSOPG (CodCurso),
    CodPrograma                  INTEGER NOT NULL,
    CodAreaConcentracao          INTEGER NOT NULL,
    DataInicio                   TIMESTAMP(3),
    DataFim                      TIMESTAMP(3),
    PRIMARY KEY (CodCurso, CodPrograma, CodAreaConcentracao),
    FOREIGN KEY (CodPrograma, CodAreaConcentracao)
        REFERENCES AREACONCENTRACAO (CodPrograma, CodAreaConcentracao)
);

CREATE INDEX ix_concentracaocurso_area ON CONCENTRACAOCURSO (CodPrograma, CodAreaConcentracao);

-- Related knowledge areas of a course.
CREATE TABLE AREASAFINS (
    CodCurso                     INTEGER NOT NULL REFERENCES CURSOPG (CodCurso),
    CodAreaConhecimento          VARCHAR(8) NOT NULL
                                 REFERENCES AREACONHECIMENTO (CodAreaConhecimento),
    PRIMARY KEY (CodCurso, CodAreaConhecimento)
);

-- Evaluations of a course; an open end is null.
CREATE TABLE HISTORICOAVALIACAOCURSO (
    CodCurso                     INTEGER NOT NULL REFERENCES CURSOPG (CodCurso),
    DataInicioConceito           TIMESTAMP(3) NOT NULL,
    DataFimConceito              TIMESTAMP(3),
    Conceito                     VARCHAR(2),
    DiplomaLegal                 VARCHAR(20),
    CodOrgao                     INTEGER,
    PRIMARY KEY (CodCurso, DataInicioConceito)
);

-- Title requirements of a course, numbered by Sequencia within their type.
CREATE TABLE REQUISITOCURSO (
    CodCurso                     INTEGER NOT NULL REFERENCES CURSOPG (CodCurso),
    CodRequisitoTitulo           INTEGER NOT NULL
                                 REFERENCES TIPOREQUISITOTITULO (CodRequisitoTitulo),
    Sequencia                    INTEGER NOT NULL,
    DataInicio                   TIMESTAMP(3),
    DataFim                      TIMESTAMP(3),
    ValorRequisito               INTEGER,
    DescricaoRequisito           VARCHAR(72) ${PTBR},
    CodCarater                   INTEGER,
    PeriodoLetivoInicio          INTEGER,
    PeriodoLetivoFim             INTEGER,
    CodIdioma                    INTEGER,
    PRIMARY KEY (CodCurso, CodRequisitoTitulo, Sequencia)
);

-- The languages of a language requirement.
CREATE TABLE REQUISITOCURSOIDIOMA (
    CodCurso                     INTEGER NOT NULL,
    CodRequisitoTitulo           INTEGER NOT NULL,
    Sequencia                    INTEGER NOT NULL,
    CodIdioma                    INTEGER NOT NULL REFERENCES IDIOMA (CodIdioma),
    ValorRequisito               INTEGER,
    CodCarater                   INTEGER,
    PeriodoLetivoInicio          INTEGER,
    PeriodoLetivoFim             INTEGER,
    PRIMARY KEY (CodCurso, CodRequisitoTitulo, Sequencia, CodIdioma),
    FOREIGN KEY (CodCurso, CodRequisitoTitulo, Sequencia)
        REFERENCES REQUISITOCURSO (CodCurso, CodRequisitoTitulo, Sequencia)
);

-- Curricula of a course, numbered 1, 2, ... within it.
CREATE TABLE CURRICULOPG (
    CodCurso                     INTEGER NOT NULL REFERENCES CURSOPG (CodCurso),
    CodCurriculoPG               INTEGER NOT NULL,
    NomeCurriculo                VARCHAR(72) ${PTBR},
    DataInicio                   TIMESTAMP(3),
    DataFim                      TIMESTAMP(3),
    CodTipoSituacao              VARCHAR(1),
    PeriodoLetivoInicio          INTEGER,
    PeriodoLetivoFim             INTEGER,
    CodPrograma                  INTEGER,
    CodAreaConcentracao          INTEGER,
    PRIMARY KEY (CodCurso, CodCurriculoPG)
);
-- CAPES complement: the nineteen narrative texts a program reports for each
-- base year, from 2004 on.
CREATE TABLE PROGRAMACAPES (
    AnoBase                      INTEGER NOT NULL,
    CodPrograma                  INTEGER NOT NULL,
    PropostaPrograma             TEXT,
    IntegracaoGraduacao          TEXT,
    AtividadesComplementares     TEXT,
    TrabalhosPreparacao          TEXT,
    Intercambios                 TEXT,
    AutoAvaliacao                TEXT,
    EnsinoDistancia              TEXT,
    Biblioteca                   TEXT,
    EstagioDocencia              TEXT,
    Laboratorio                  TEXT,
    Melhorias                    TEXT,
    Nucleacao                    TEXT,
    OutrasInformacoesInfra       TEXT,
    RecursosInformatica          TEXT,
    Solidariedade                TEXT,
    Transparencia                TEXT,
    OutrasInformacoes            TEXT,
    CriticasSugestoesCAPES       TEXT,
    CriticasSugestoesComissoes   TEXT,
    PRIMARY KEY (AnoBase, CodPrograma)
);

CREATE INDEX ix_programacapes_programa ON PROGRAMACAPES (CodPrograma, AnoBase);

-- Groups: the ingress groups of a course and the prerequisite groups of a
-- teaching activity by the period its prerequisites start in.
CREATE TABLE GRUPOINGRESSOPG (
    CodCurso                     INTEGER NOT NULL REFERENCES CURSOPG (CodCurso),
    NrSeqGrupoIngresso           INTEGER NOT NULL,
    CodGrupoIngresso             VARCHAR(8) NOT NULL,
    PeriodoLetivoIngresso        INTEGER NOT NULL REFERENCES PERIODOLETIVO (CodPeriodoLetivo),
    CodOrgaoInstituicao          INTEGER,
    CodCidade                    INTEGER,
    UF                           VARCHAR(2),
    PRIMARY KEY (CodCurso, NrSeqGrupoIngresso)
);

-- A prerequisite set of an activity; a new set closes the latest one at the
-- period before its start.
CREATE TABLE PREREQPG (
    CodAtividadeEnsino           INTEGER NOT NULL REFERENCES ATIVIDADEENSINO (CodAtividadeEnsino),
    PeriodoLetivoInicio          INTEGER NOT NULL,
    PeriodoLetivoFim             INTEGER,
    PRIMARY KEY (CodAtividadeEnsino, PeriodoLetivoInicio)
);

CREATE TABLE GRUPOPREREQPG (
    CodAtividadeEnsino           INTEGER NOT NULL REFERENCES ATIVIDADEENSINO (CodAtividadeEnsino),
    PeriodoLetivoInicio          INTEGER NOT NULL,
    CodGrupoPreRequisitoPG       INTEGER NOT NULL,
    PRIMARY KEY (CodAtividadeEnsino, PeriodoLetivoInicio, CodGrupoPreRequisitoPG)
);

-- Components are numbered 1, 2, ... within their group in the order written.
CREATE TABLE COMPONENTEGRUPOPREREQPG (
    CodAtividadeEnsino           INTEGER NOT NULL,
    PeriodoLetivoInicio          INTEGER NOT NULL,
    CodGrupoPreRequisitoPG       INTEGER NOT NULL,
    CodComponentePreReqPG        INTEGER NOT NULL,
    CodAtivPreReq                INTEGER NOT NULL REFERENCES ATIVIDADEENSINO (CodAtividadeEnsino),
    CodTipoAvaliacao             VARCHAR(1),
    PRIMARY KEY (CodAtividadeEnsino, PeriodoLetivoInicio, CodGrupoPreRequisitoPG,
                 CodComponentePreReqPG),
    FOREIGN KEY (CodAtividadeEnsino, PeriodoLetivoInicio, CodGrupoPreRequisitoPG)
        REFERENCES GRUPOPREREQPG (CodAtividadeEnsino, PeriodoLetivoInicio, CodGrupoPreRequisitoPG)
);

-- Lato-sensu courses: coordinators of an edition, students' course links
-- and their academic registrations.
CREATE TABLE COORDENADORPGEDICAO (
    CodCurso                     INTEGER NOT NULL,
    EdicaoCurso                  INTEGER NOT NULL,
    CodPessoa                    INTEGER NOT NULL,
    TipoCoordenador              INTEGER,
    DataInicio                   DATE NOT NULL,
    DataFim                      DATE,
    UsuarioUltimaAtu             INTEGER,
    DataUltimaAut                TIMESTAMP(3),
    PRIMARY KEY (CodCurso, EdicaoCurso, CodPessoa, DataInicio),
    FOREIGN KEY (CodCurso, EdicaoCurso) REFERENCES CURSOPGEDICAO (CodCurso, EdicaoCurso)
);

-- One row per admission of a student to a course.
CREATE TABLE ALUNOCURSOPG (
    CodPessoa                    INTEGER NOT NULL,
    NrSeqAlunoCursoPG            INTEGER NOT NULL,
    CodCurso                     INTEGER NOT NULL REFERENCES CURSOQORVA (CodCurso),
    DataIngresso                 DATE,
    DataDefesa                   DATE,
    DataUltimaMatricula          DATE,
    AproveitamentoCreditos       INTEGER,
    CodOrgaoSanduiche            INTEGER,
    TipoDedicacao                VARCHAR(1),
    CodTipoVinculoEmprego        INTEGER,
    IndicadorVinculoEmprego      VARCHAR(1),
    IndicadorDocente             VARCHAR(1),
    InstituicaoProfissional      VARCHAR(72) ${PTBR},
    FuncaoProfissional           VARCHAR(72) ${PTBR},
    CursoGraduacao               VARCHAR(72) ${PTBR},
    CodTipoModalidade            INTEGER,
    CodTipoAtivPretendida        INTEGER,
    CodOrgaoOrigem               INTEGER,
    CodTipoAluno                 INTEGER,
    CodPeriodoLetivo             INTEGER REFERENCES PERIODOLETIVO (CodPeriodoLetivo),
    MatriculaAluno               INTEGER,
    EdicaoCurso                  INTEGER,
    TurmaEdicaoCurso             VARCHAR(1),
    CodAreaConcentracao          INTEGER,
    CodPrograma                  INTEGER,
    CodLinha                     INTEGER,
    TurmaIngresso                VARCHAR(8),
    NrSeqGrupoIngresso           INTEGER,
    UsuarioUltimaAtu             INTEGER,
    DataUltimaAtu                TIMESTAMP(3),
    PRIMARY KEY (CodPessoa, NrSeqAlunoCursoPG)
);

CREATE INDEX ix_alunocursopg_turma ON ALUNOCURSOPG (CodCurso, EdicaoCurso, TurmaEdicaoCurso);

CREATE TABLE REGISTROALUNOPG (
    CodPessoa                    INTEGER NOT NULL,
    NrSeqAlunoCursoPG            INTEGER NOT NULL,
    NrSeqRegistroAlunoPG         INTEGER NOT NULL,
    CodRegistroAluno             INTEGER NOT NULL REFERENCES TIPOREGISTROALUNO (CodRegistroAluno),
    DataInicio                   DATE NOT NULL,
    DataFim                      DATE,
    CodPeriodoLetivo             INTEGER REFERENCES PERIODOLETIVO (CodPeriodoLetivo),
    NrMeses                      INTEGER,
    CodOrgao                     INTEGER,
    CodCursoDestino              INTEGER,
    CodExaminadorExterno         INTEGER REFERENCES PESSOAEXTERNAENSINO (CodPessoaExterna),
    NrProcesso                   VARCHAR(17),
    ObsRegistro                  VARCHAR(255) ${PTBR},
    NrSemestres                  INTEGER,
    NrSeqRegistroAlunoPGRelaciona INTEGER,
    UsuarioUltimaAtu             INTEGER,
    DataUltimaAtu                TIMESTAMP(3),
    CodCurso                     INTEGER,
    DataIngresso                 DATE,
    PRIMARY KEY (CodPessoa, NrSeqAlunoCursoPG, NrSeqRegistroAlunoPG),
    FOREIGN KEY (CodPessoa, NrSeqAlunoCursoPG) REFERENCES ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG)
);

-- The checks of a period's delete look its users up by these.
CREATE INDEX ix_historicoturma_periodo ON HISTORICOTURMA (PeriodoLetivoValidade);
CREATE INDEX ix_controletrelmosis_periodo ON CONTROLETRELMOSIS (CodPeriodoLetivo);
CREATE INDEX ix_alunocursopg_periodo ON ALUNOCURSOPG (CodPeriodoLetivo);
-- The admissions of a year.
CREATE INDEX ix_alunocursopg_ingresso ON ALUNOCURSOPG (DataIngresso);
CREATE INDEX ix_registroalunopg_periodo ON REGISTROALUNOPG (CodPeriodoLetivo);

-- Deleting an external person looks up whoever still names them.
CREATE INDEX ix_registroalunopg_externo ON REGISTROALUNOPG (CodExaminadorExterno);

-- Activity searches restricted to a user's units; a new discipline's
-- national number is "largest plus one" within its course level.
CREATE INDEX ix_atividadeensino_orgao ON ATIVIDADEENSINO (CodOrgao);
CREATE UNIQUE INDEX ix_atividadeensino_capes ON ATIVIDADEENSINO (CodNivelCurso, CodCAPES);
-- The period before another is looked up by year, order and letter.
CREATE INDEX ix_periodoletivo_ano ON PERIODOLETIVO (AnoPeriodo, OrdemPeriodo, SiglaPeriodo);

-- One free-text note per owner: a student's course link (CodPessoa with
-- NrSeqAlunoCursoPG), a special enrolment (CodPessoa with
-- NrSeqAlunoDisciplinaPG) or an external person (CodExaminadorExterno).
CREATE TABLE ANOTACAOPG (
    NrSeqAnotacao                INTEGER NOT NULL PRIMARY KEY,
    CodPessoa                    INTEGER,
    NrSeqAlunoCursoPG            INTEGER,
    NrSeqAlunoDisciplinaPG       INTEGER,
    CodExaminadorExterno         INTEGER REFERENCES PESSOAEXTERNAENSINO (CodPessoaExterna),
    Anotacao                     TEXT,
    UsuarioUltimaAtu             INTEGER,
    DataHoraUltimaAtu            TIMESTAMP(3)
);

CREATE INDEX ix_anotacaopg_aluno ON ANOTACAOPG (CodPessoa, NrSeqAlunoCursoPG);
CREATE INDEX ix_anotacaopg_externo ON ANOTACAOPG (CodExaminadorExterno);

-- Named groups of course levels, the object of credentialings of scope 4.
CREATE TABLE GRUPONIVELCREDENCIADO (
    CodGrupoNivelCredenciado     INTEGER NOT NULL PRIMARY KEY,
    DenominacaoGrupoNivelCredencia VARCHAR(72) ${PTBR}
);

CREATE TABLE GRUPONIVELCURSOPG (
    CodGrupoNivelCredenciado     INTEGER NOT NULL REFERENCES GRUPONIVELCREDENCIADO (CodGrupoNivelCredenciado),
    CodNivelCursoPG              INTEGER NOT NULL REFERENCES NIVELCURSOPG (CodNivelCursoPG),
    PRIMARY KEY (CodGrupoNivelCredenciado, CodNivelCursoPG)
);

-- A credentialing request: a university person (CodPessoa) or an external
-- one (CodExaminadorExterno), never both; only the scope's object is filled.
CREATE TABLE SOLICITACAOCREDENCIAMENTO (
    CodSolCredenciamento         INTEGER NOT NULL PRIMARY KEY,
    CodPessoa                    INTEGER,
    CodExaminadorExterno         INTEGER REFERENCES PESSOAEXTERNAENSINO (CodPessoaExterna),
    NrSeqColaborador             INTEGER,
    CodOrgao                     INTEGER,
    CodTipoVinculoCredenciado    INTEGER REFERENCES TIPOVINCULOCREDENCIADO (CodTipoVinculoCredenciado),
    EscopoCredenciamento         INTEGER REFERENCES ESCOPOCREDENCIAMENTO (CodEscopoCredenc),
    CodAtividadeEnsino           INTEGER,
    CodCurso                     INTEGER,
    CodGrupoNivelCredenciado     INTEGER REFERENCES GRUPONIVELCREDENCIADO (CodGrupoNivelCredenciado),
    CodPessoaAlunoPG             INTEGER,
    NrSeqAlunoCursoPG            INTEGER,
    SolCredenciamentoOrigem      INTEGER REFERENCES SOLICITACAOCREDENCIAMENTO (CodSolCredenciamento),
    DataUltimaAtu                TIMESTAMP(3),
    UsuarioUltimaAtu             INTEGER
);

CREATE INDEX ix_solcredenciamento_pessoa ON SOLICITACAOCREDENCIAMENTO (CodPessoa);
CREATE INDEX ix_solcredenciamento_externo ON SOLICITACAOCREDENCIAMENTO (CodExaminadorExterno);
CREATE INDEX ix_solcredenciamento_orgao ON SOLICITACAOCREDENCIAMENTO (CodOrgao);
-- The requests derived from a credentialing (renewal, alteration, end).
CREATE INDEX ix_solcredenciamento_origem ON SOLICITACAOCREDENCIAMENTO (SolCredenciamentoOrigem);

-- The dated states of a request; the row with the greatest DataSolicitacao
-- is the request's current one.
CREATE TABLE HISTORICOSOLCREDENCIAMENTO (
    CodSolCredenciamento         INTEGER NOT NULL REFERENCES SOLICITACAOCREDENCIAMENTO (CodSolCredenciamento),
    DataSolicitacao              TIMESTAMP(3) NOT NULL,
    SitCredenciamento            INTEGER NOT NULL,
    DataInicio                   TIMESTAMP(3),
    DataFim                      TIMESTAMP(3),
    PropostaAtuacao              TEXT,
    AtoLegalComissaoPG           VARCHAR(20),
    DiplomaLegalCamaraPG         VARCHAR(20),
    TextoComplementar            TEXT,
    TextoSitCredenciamento       VARCHAR(255) ${PTBR},
    DataFimAnterior              TIMESTAMP(3),
    DataUltimaAtu                TIMESTAMP(3),
    UsuarioUltimaAtu             INTEGER,
    PRIMARY KEY (CodSolCredenciamento, DataSolicitacao)
);

-- The searches and lists by request date.
CREATE INDEX ix_historicosolcred_data ON HISTORICOSOLCREDENCIAMENTO (DataSolicitacao);

-- The documents of one history row; the file itself is on the document server.
CREATE TABLE ANEXOSOLCREDENCIAMENTO (
    CodSolCredenciamento         INTEGER NOT NULL,
    DataSolicitacao              TIMESTAMP(3) NOT NULL,
    NrSeq                        INTEGER NOT NULL,
    DenominacaoAnexo             VARCHAR(255) ${PTBR},
    NomeArquivoOriginal          VARCHAR(120) ${PTBR},
    NomeArquivoDocumento         VARCHAR(50),
    DiretorioArquivoDocumento    VARCHAR(120),
    EnderecoIPArquivoDocumento   VARCHAR(15),
    EnderecoIPUltimaAtu          VARCHAR(15),
    DataUltimaAtu                TIMESTAMP(3),
    UsuarioUltimaAtu             INTEGER,
    PRIMARY KEY (CodSolCredenciamento, DataSolicitacao, NrSeq),
    FOREIGN KEY (CodSolCredenciamento, DataSolicitacao)
        REFERENCES HISTORICOSOLCREDENCIAMENTO (CodSolCredenciamento, DataSolicitacao)
);

CREATE INDEX ix_anexosolcred_arquivo ON ANEXOSOLCREDENCIAMENTO (NomeArquivoDocumento);

-- One turn of a diligence: a snapshot of the request when the turn was taken
-- and the turn's text; CodOrgaoDiligencia says who spoke (1340: the Chamber).
CREATE TABLE DILIGENCIACREDENCIAMENTO (
    CodSolCredenciamento         INTEGER NOT NULL REFERENCES SOLICITACAOCREDENCIAMENTO (CodSolCredenciamento),
    NrSeqDiligenciaCredenciamento INTEGER NOT NULL,
    DataInicioCredenciamento     TIMESTAMP(3),
    DataFimCredenciamento        TIMESTAMP(3),
    CodGrupoNivelCredenciado     INTEGER,
    CodTipoVinculoCredenciado    INTEGER,
    CodEscopoCredenc             INTEGER,
    CodPessoaAlunoPG             INTEGER,
    NrSeqAlunoCursoPG            INTEGER,
    CodAtividadeEnsino           INTEGER,
    CodCurso                     INTEGER,
    DataUltimaAtuSolicitacao     TIMESTAMP(3),
    UsuarioUltimaAtuSolicitacao  INTEGER,
    DataHoraUltimaAtu            TIMESTAMP(3),
    UsuarioUltimaAtu             INTEGER,
    CodOrgaoDiligencia           INTEGER,
    EnderecoIPAtu                VARCHAR(15),
    PropostaAtuacao              TEXT,
    AtoLegalComissaoPG           VARCHAR(20),
    Parecer                      TEXT,
    PRIMARY KEY (CodSolCredenciamento, NrSeqDiligenciaCredenciamento)
);

-- The attachments listed under a turn (copies of ANEXOSOLCREDENCIAMENTO rows).
CREATE TABLE DILIGENCIAANEXOSOLCREDENCIAMEN (
    CodSolCredenciamento         INTEGER NOT NULL,
    NrSeqDiligenciaCredenciamento INTEGER NOT NULL,
    NrSeqDiligenciaAnexoSolCredenc INTEGER NOT NULL,
    DataSolicitacao              TIMESTAMP(3),
    NrSeqAnexoSolCredenciamento  INTEGER,
    DenominacaoAnexo             VARCHAR(255) ${PTBR},
    EnderecoIPArquivoDocumento   VARCHAR(15),
    DiretorioArquivoDocumento    VARCHAR(120),
    NomeArquivoDocumento         VARCHAR(50),
    NomeArquivoOriginal          VARCHAR(120) ${PTBR},
    PRIMARY KEY (CodSolCredenciamento, NrSeqDiligenciaCredenciamento, NrSeqDiligenciaAnexoSolCredenc),
    FOREIGN KEY (CodSolCredenciamento, NrSeqDiligenciaCredenciamento)
        REFERENCES DILIGENCIACREDENCIAMENTO (CodSolCredenciamento, NrSeqDiligenciaCredenciamento)
);

CREATE INDEX ix_diligenciaanexo_arquivo ON DILIGENCIAANEXOSOLCREDENCIAMEN (NomeArquivoDocumento);

-- Reviewers' statements on a request; written by another system, read,
-- tied to a turn and closed here.
CREATE TABLE MANIFESTOPARECERISTACREDENC (
    CodSolCredenciamento         INTEGER NOT NULL,
    CodPessoaParecerista         INTEGER,
    ManifestoParecerista         TEXT,
    DataHoraUltimaAtu            TIMESTAMP(3),
    UsuarioUltimaAtu             INTEGER,
    NrSeqDiligenciaCredenciamento INTEGER,
    IndicadorParecerFechado      VARCHAR(1)
);

CREATE INDEX ix_manifestoparecerista ON MANIFESTOPARECERISTACREDENC (CodSolCredenciamento, DataHoraUltimaAtu);

-- The credentialings granted: each request whose current history row is an
-- approved credentialing (2) or recredentialing (6), with that row's period.
-- The current row is looked up per request on the history's key: joined,
-- PostgreSQL hashes the whole history even for one unit's requests.
CREATE VIEW v_CREDENCIAMENTO AS
SELECT S.CodSolCredenciamento, S.CodPessoa, S.CodExaminadorExterno, S.CodOrgao,
       (SELECT H.DataInicio FROM HISTORICOSOLCREDENCIAMENTO H
        WHERE H.CodSolCredenciamento = S.CodSolCredenciamento
        ORDER BY H.DataSolicitacao DESC LIMIT 1) AS DataInicio,
       (SELECT H.DataFim FROM HISTORICOSOLCREDENCIAMENTO H
        WHERE H.CodSolCredenciamento = S.CodSolCredenciamento
        ORDER BY H.DataSolicitacao DESC LIMIT 1) AS DataFim,
       S.CodTipoVinculoCredenciado, S.EscopoCredenciamento,
       S.CodGrupoNivelCredenciado, S.CodCurso, S.CodAtividadeEnsino, S.CodPessoaAlunoPG,
       S.NrSeqAlunoCursoPG
FROM SOLICITACAOCREDENCIAMENTO S
WHERE (SELECT H.SitCredenciamento FROM HISTORICOSOLCREDENCIAMENTO H
       WHERE H.CodSolCredenciamento = S.CodSolCredenciamento
       ORDER BY H.DataSolicitacao DESC LIMIT 1) IN (2, 6);

-- The co-tutelle agreement of a course link: at most one per link.
CREATE TABLE COTUTELA (
    CodPessoa                    INTEGER NOT NULL,
    NrSeqAlunoCursoPG            INTEGER NOT NULL,
    CodOrgaoInstituicao          INTEGER NOT NULL,
    OrientadorExterno            INTEGER REFERENCES PESSOAEXTERNAENSINO (CodPessoaExterna),
    NrProcesso                   VARCHAR(17),
    UsuarioUltimaAtu             INTEGER,
    DataUltimaAtu                TIMESTAMP(3),
    PRIMARY KEY (CodPessoa, NrSeqAlunoCursoPG),
    FOREIGN KEY (CodPessoa, NrSeqAlunoCursoPG) REFERENCES ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG)
);

-- The persons who are graduate students.
CREATE TABLE ALUNO (
    CodPessoa                    INTEGER NOT NULL PRIMARY KEY
);

-- Enrolments without a course link: special students (kind '1'),
-- post-doctoral researchers ('4') and sandwich students ('5').
CREATE TABLE ALUNODISCIPLINAPG (
    CodPessoa                    INTEGER NOT NULL,
    NrSeqAlunoDisciplinaPG       INTEGER NOT NULL,
    CodTipoVinculo               VARCHAR(2),
    DataInicio                   DATE,
    DataFim                      DATE,
    PeriodoLetivoInicio          INTEGER REFERENCES PERIODOLETIVO (CodPeriodoLetivo),
    CodOrgao                     INTEGER,
    NrSemestres                  INTEGER,
    MatriculaAluno               INTEGER,
    CodProjeto                   INTEGER,
    InstituicaoOrigem            INTEGER,
    CodNivelCursoPGOrigem        INTEGER,
    OrientadorOrigem             INTEGER,
    UsuarioUltimaAtu             INTEGER,
    DataUltimaAtu                TIMESTAMP(3),
    PRIMARY KEY (CodPessoa, NrSeqAlunoDisciplinaPG)
);

CREATE INDEX ix_alunodisciplinapg_projeto ON ALUNODISCIPLINAPG (CodProjeto);
-- The non-degree students of a unit (the student lists), and its bonds of
-- one kind (the post-doctoral and sandwich reports).
CREATE INDEX ix_alunodisciplinapg_orgao ON ALUNODISCIPLINAPG (CodOrgao, CodTipoVinculo);

-- The supervisors of a post-doctoral or sandwich enrolment row, each through
-- a credentialing of the supervisor; numbered within the enrolment row. A
-- request that a supervision names cannot be deleted.
CREATE TABLE ORIENTACAOALUNODISCIPLINAPG (
    CodPessoa                    INTEGER NOT NULL,
    NrSeqAlunoDisciplinaPG       INTEGER NOT NULL,
    CodSolCredenciamento         INTEGER NOT NULL REFERENCES SOLICITACAOCREDENCIAMENTO (CodSolCredenciamento),
    NrSeqOrientacaoAlunoDisciplina INTEGER NOT NULL,
    DataInicio                   DATE,
    DataFim                      DATE,
    UsuarioUltimaAtu             INTEGER,
    DataUltimaAtu                TIMESTAMP(3),
    PRIMARY KEY (CodPessoa, NrSeqAlunoDisciplinaPG, CodSolCredenciamento,
                 NrSeqOrientacaoAlunoDisciplina)
);

CREATE INDEX ix_orientacaoalunodisciplinapg_credenciamento ON ORIENTACAOALUNODISCIPLINAPG (CodSolCredenciamento);

-- The kinds of a bond to a program without a course (ALUNODISCIPLINAPG):
-- the name the attestations print.
CREATE TABLE TIPOVINCULO (
    CodTipoVinculo               VARCHAR(2) NOT NULL PRIMARY KEY,
    DenominacaoTipoVinculo       VARCHAR(72) ${PTBR}
);

-- A student's situation in a teaching activity.
CREATE TABLE TIPORELACAO (
    TipoRelacao                  INTEGER NOT NULL PRIMARY KEY,
    DenominacaoTipoRelacao       VARCHAR(72) ${PTBR},
    IndicadorOcupaVaga           VARCHAR(1)
);

-- The course links as the administration reads them (formerly the table
-- ADMINI.ALUNOPG, which nothing kept in step): per link its course's level,
-- program and unit, and the date the student left, the start of the link's
-- latest registration when that registration's kind leaves the course; and the
-- link's registration number, which the card sheets print.
CREATE VIEW ALUNOPG AS
SELECT AC.CodPessoa, AC.NrSeqAlunoCursoPG, AC.CodCurso, AC.DataIngresso,
       CP.CodNivelCursoPG, CP.CodPrograma, CP.CodOrgao AS CodOrgaoEnsino,
       (SELECT R.DataInicio FROM REGISTROALUNOPG R
        JOIN TIPOREGISTROALUNO TR ON TR.CodRegistroAluno = R.CodRegistroAluno
        WHERE R.CodPessoa = AC.CodPessoa AND R.NrSeqAlunoCursoPG = AC.NrSeqAlunoCursoPG
          AND TR.SitAluDecorrenteRegistro = 'DESLIGADO'
          AND R.NrSeqRegistroAlunoPG = (SELECT R2.NrSeqRegistroAlunoPG FROM REGISTROALUNOPG R2
              WHERE R2.CodPessoa = AC.CodPessoa AND R2.NrSeqAlunoCursoPG = AC.NrSeqAlunoCursoPG
              ORDER BY R2.DataInicio DESC, R2.NrSeqRegistroAlunoPG DESC LIMIT 1)) AS DataSaida,
       AC.MatriculaAluno
FROM ALUNOCURSOPG AC
LEFT JOIN CURSOPG CP ON CP.CodCurso = AC.CodCurso;

-- The registrations of a link, newest first.
CREATE INDEX ix_registroalunopg_link ON REGISTROALUNOPG (CodPessoa, NrSeqAlunoCursoPG, DataInicio);
-- The registrations of a kind in a year (defences, homologations, evasions).
CREATE INDEX ix_registroalunopg_tipo ON REGISTROALUNOPG (CodRegistroAluno, DataInicio);

-- One free-text note on a student's course history per course link.
CREATE TABLE OBSERVACAOHISTORICOALUNOPG (
    CodPessoa                    INTEGER NOT NULL,
    NrSeqAlunoCursoPG            INTEGER NOT NULL,
    Observacao                   TEXT,
    PRIMARY KEY (CodPessoa, NrSeqAlunoCursoPG)
);

CREATE TABLE TIPOMODALIDADEEXAMEQUALIFICA (
    CodModalidadeExameQualificacao INTEGER NOT NULL PRIMARY KEY,
    DenominaModalidadeExameQualifi VARCHAR(72) ${PTBR}
);

CREATE TABLE ETAPAPROJETOALUNOPG (
    CodEtapaProjetoAlunoPG       INTEGER NOT NULL PRIMARY KEY,
    DenominaEtapaProjetoAlunoPG  VARCHAR(72) ${PTBR}
);

-- A student activity of a course link; the number is one sequence per link
-- shared by every kind, and each kind's row carries the same key.
CREATE TABLE ACOMPANHAATIVIDADEENSINOPG (
    CodPessoa                    INTEGER NOT NULL,
    NrSeqAlunoCursoPG            INTEGER NOT NULL,
    NrSeqAcompanhaAtividade      INTEGER NOT NULL,
    DataInicio                   TIMESTAMP(3),
    DataFim                      TIMESTAMP(3),
    Titulo                       VARCHAR(255) ${PTBR},
    PRIMARY KEY (CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade),
    FOREIGN KEY (CodPessoa, NrSeqAlunoCursoPG) REFERENCES ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG)
);

CREATE TABLE PROJETOALUNOPG (
    CodPessoa                    INTEGER NOT NULL,
    NrSeqAlunoCursoPG            INTEGER NOT NULL,
    NrSeqAcompanhaAtividade      INTEGER NOT NULL,
    CodEtapaProjetoAlunoPG       INTEGER REFERENCES ETAPAPROJETOALUNOPG (CodEtapaProjetoAlunoPG),
    IndicadorAprovado            VARCHAR(1),
    IndicadorDispensaDefesa      VARCHAR(1),
    Descricao                    TEXT,
    DataEntregaSecretaria        DATE,
    DataEntregaOrientador        DATE,
    DataDevolucaoOrientador      DATE,
    DataHomologacao              DATE,
    NroSistemaBiblioteca         NUMERIC(9),
    Objetivo                     TEXT,
    Metodologia                  TEXT,
    Bibliografia                 TEXT,
    PRIMARY KEY (CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade),
    FOREIGN KEY (CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade)
        REFERENCES ACOMPANHAATIVIDADEENSINOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade)
);

CREATE TABLE TRABALHOINDIVIDUALPG (
    CodPessoa                    INTEGER NOT NULL,
    NrSeqAlunoCursoPG            INTEGER NOT NULL,
    NrSeqAcompanhaAtividade      INTEGER NOT NULL,
    Conceito                     VARCHAR(2),
    Credito                      NUMERIC(5,2),
    PRIMARY KEY (CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade),
    FOREIGN KEY (CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade)
        REFERENCES ACOMPANHAATIVIDADEENSINOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade)
);

CREATE TABLE EXAMEQUALIFICACAOPG (
    CodPessoa                    INTEGER NOT NULL,
    NrSeqAlunoCursoPG            INTEGER NOT NULL,
    NrSeqAcompanhaAtividade      INTEGER NOT NULL,
    CodModalidadeExameQualificacao INTEGER
        REFERENCES TIPOMODALIDADEEXAMEQUALIFICA (CodModalidadeExameQualificacao),
    ParecerFavoravel             VARCHAR(1),
    Observacao                   TEXT,
    Recomendacao                 TEXT,
    IndicadorDispensaDefesa      VARCHAR(1),
    PRIMARY KEY (CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade),
    FOREIGN KEY (CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade)
        REFERENCES ACOMPANHAATIVIDADEENSINOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade)
);

CREATE TABLE ESTAGIODOCENCIA (
    CodPessoa                    INTEGER NOT NULL,
    NrSeqAlunoCursoPG            INTEGER NOT NULL,
    NrSeqAcompanhaAtividade      INTEGER NOT NULL,
    PeriodoLetivoValidade        INTEGER,
    CodPessoaOrientador          INTEGER,
    TipoRelacao                  INTEGER REFERENCES TIPORELACAO (TipoRelacao),
    Conceito                     VARCHAR(2),
    PeriodoLetivoValidadeTurma   INTEGER,
    CodAtividadeEnsino           INTEGER,
    CodTurma                     VARCHAR(2),
    NrSeqTurma                   INTEGER,
    NrCreditos                   NUMERIC(5,2),
    UsuarioUltimaAtu             INTEGER,
    DataUltimaAtu                TIMESTAMP(3),
    PRIMARY KEY (CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade),
    FOREIGN KEY (CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade)
        REFERENCES ACOMPANHAATIVIDADEENSINOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade)
);

-- The teaching report reads a period's internships.
CREATE INDEX ix_estagiodocencia_periodo ON ESTAGIODOCENCIA (PeriodoLetivoValidade);

CREATE TABLE PUBLICACAO (
    CodPessoa                    INTEGER NOT NULL,
    NrSeqAlunoCursoPG            INTEGER NOT NULL,
    NrSeqAcompanhaAtividade      INTEGER NOT NULL,
    NrSeqPublicacao              INTEGER NOT NULL,
    DataPublicacao               DATE,
    LocalPublicacao              VARCHAR(255) ${PTBR},
    IndicadorAprovado            VARCHAR(1),
    DiplomaLegal                 VARCHAR(10),
    Conceito                     VARCHAR(2),
    Credito                      NUMERIC(5,2),
    PRIMARY KEY (CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade, NrSeqPublicacao),
    FOREIGN KEY (CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade)
        REFERENCES ACOMPANHAATIVIDADEENSINOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade)
);

CREATE TABLE RECITAL (
    CodPessoa                    INTEGER NOT NULL,
    NrSeqAlunoCursoPG            INTEGER NOT NULL,
    NrSeqAcompanhaAtividade      INTEGER NOT NULL,
    NrSeqRecital                 INTEGER NOT NULL,
    CodTipoRecital               INTEGER NOT NULL REFERENCES TIPORECITAL (CodTipoRecital),
    CodInstrumentoMusical        INTEGER REFERENCES INSTRUMENTOMUSICAL (CodInstrumentoMusical),
    IndicadorAprovado            VARCHAR(1),
    Observacao                   VARCHAR(255) ${PTBR},
    PRIMARY KEY (CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade, NrSeqRecital),
    FOREIGN KEY (CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade)
        REFERENCES ACOMPANHAATIVIDADEENSINOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade)
);

-- Committees of an activity: "F" the final one, "P" one per enrolment
-- period of a thesis project. Numbers are unique within the activity.
CREATE TABLE BANCACURSOPG (
    CodPessoa                    INTEGER NOT NULL,
    NrSeqAlunoCursoPG            INTEGER NOT NULL,
    NrSeqAcompanhaAtividade      INTEGER NOT NULL,
    NrSeqBancaCursoPG            INTEGER NOT NULL,
    TipoBanca                    VARCHAR(1),
    DataDefesa                   TIMESTAMP(3),
    Conceito                     VARCHAR(2),
    IndicadorAprovado            VARCHAR(1),
    IndicadorRecomendacao        VARCHAR(1),
    IndicadorVotoLouvor          VARCHAR(1),
    LocalBanca                   VARCHAR(255) ${PTBR},
    ParecerBanca                 TEXT,
    UsuarioUltimaAtualizacao     INTEGER,
    DataUltimaAtualizacao        TIMESTAMP(3),
    PRIMARY KEY (CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade, NrSeqBancaCursoPG),
    FOREIGN KEY (CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade)
        REFERENCES ACOMPANHAATIVIDADEENSINOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade)
);

CREATE TABLE EXAMINADORBANCACURSOPG (
    CodPessoa                    INTEGER NOT NULL,
    NrSeqAlunoCursoPG            INTEGER NOT NULL,
    NrSeqAcompanhaAtividade      INTEGER NOT NULL,
    NrSeqBancaCursoPG            INTEGER NOT NULL,
    NrSeqExaminadorBancaCursoPG  INTEGER NOT NULL,
    CodPessoaExaminadorQorva     INTEGER,
    NrSeqColaborador             INTEGER,
    CodExaminadorExterno         INTEGER REFERENCES PESSOAEXTERNAENSINO (CodPessoaExterna),
    Conceito                     VARCHAR(2),
    IndicadorAprovado            VARCHAR(1),
    UsuarioUltimaAtualizacao     INTEGER,
    DataUltimaAtualizacao        TIMESTAMP(3),
    PRIMARY KEY (CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade, NrSeqBancaCursoPG,
                 NrSeqExaminadorBancaCursoPG),
    FOREIGN KEY (CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade, NrSeqBancaCursoPG)
        REFERENCES BANCACURSOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade,
                                 NrSeqBancaCursoPG)
);

CREATE TABLE DIPLOMALEGALBANCACURSOPG (
    CodPessoa                    INTEGER NOT NULL,
    NrSeqAlunoCursoPG            INTEGER NOT NULL,
    NrSeqAcompanhaAtividade      INTEGER NOT NULL,
    NrSeqBancaCursoPG            INTEGER NOT NULL,
    NrSeqDiplomaLegalBancaCursoPG INTEGER NOT NULL,
    DiplomaLegal                 VARCHAR(10),
    PRIMARY KEY (CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade, NrSeqBancaCursoPG,
                 NrSeqDiplomaLegalBancaCursoPG),
    FOREIGN KEY (CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade, NrSeqBancaCursoPG)
        REFERENCES BANCACURSOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade,
                                 NrSeqBancaCursoPG)
);

-- An activity's research projects, lines and concentration areas; each
-- thing at most once per activity.
CREATE TABLE PROJETOPESQUISAALUNOPG (
    CodPessoa                    INTEGER NOT NULL,
    NrSeqAlunoCursoPG            INTEGER NOT NULL,
    NrSeqAcompanhaAtividade      INTEGER NOT NULL,
    CodProjeto                   INTEGER NOT NULL REFERENCES PROJETOPESQUISA (CodProjeto),
    IndicadorPrincipal           VARCHAR(1),
    PRIMARY KEY (CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade, CodProjeto),
    FOREIGN KEY (CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade)
        REFERENCES ACOMPANHAATIVIDADEENSINOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade)
);

-- A project's delete checks for student links.
CREATE INDEX ix_projetopesquisaalunopg_projeto ON PROJETOPESQUISAALUNOPG (CodProjeto);

CREATE TABLE LINHAPROJETOALUNOPG (
    CodPessoa                    INTEGER NOT NULL,
    NrSeqAlunoCursoPG            INTEGER NOT NULL,
    NrSeqAcompanhaAtividade      INTEGER NOT NULL,
    CodLinha                     INTEGER NOT NULL REFERENCES LINHAPESQUISA (CodLinha),
    IndicadorPrincipal           VARCHAR(1),
    PRIMARY KEY (CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade, CodLinha),
    FOREIGN KEY (CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade)
        REFERENCES ACOMPANHAATIVIDADEENSINOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade)
);

CREATE TABLE AREACONCENTRACAOALUNOPG (
    CodPessoa                    INTEGER NOT NULL,
    NrSeqAlunoCursoPG            INTEGER NOT NULL,
    NrSeqAcompanhaAtividade      INTEGER NOT NULL,
    CodPrograma                  INTEGER NOT NULL,
    CodAreaConcentracao          INTEGER NOT NULL,
    IndicadorPrincipal           VARCHAR(1),
    PRIMARY KEY (CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade, CodPrograma,
                 CodAreaConcentracao),
    FOREIGN KEY (CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade)
        REFERENCES ACOMPANHAATIVIDADEENSINOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade),
    FOREIGN KEY (CodPrograma, CodAreaConcentracao)
        REFERENCES AREACONCENTRACAO (CodPrograma, CodAreaConcentracao)
);

-- A thesis project's enrolment in each academic period, with that period's
-- project committee.
CREATE TABLE HISTORICOPROJETOALUNOPG (
    CodPessoa                    INTEGER NOT NULL,
    NrSeqAlunoCursoPG            INTEGER NOT NULL,
    NrSeqAcompanhaAtividade      INTEGER NOT NULL,
    NrSeqHistoricoProjeto        INTEGER NOT NULL,
    PeriodoLetivoValidade        INTEGER REFERENCES PERIODOLETIVO (CodPeriodoLetivo),
    DataPrevisaoDefesa           DATE,
    IndicadorExclusaoMatriculado VARCHAR(1),
    Anotacao                     TEXT,
    NrSeqBancaCursoPG            INTEGER,
    MotivoExclusaoMatricula      VARCHAR(255) ${PTBR},
    UsuarioExclusaoMatricula     INTEGER,
    DataExclusaoMatricula        DATE,
    UsuarioResponsavelMatricula  INTEGER,
    DataHoraMatricula            TIMESTAMP(3),
    PRIMARY KEY (CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade, NrSeqHistoricoProjeto),
    FOREIGN KEY (CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade)
        REFERENCES ACOMPANHAATIVIDADEENSINOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade)
);

-- The enrolment lists read a period's thesis enrolments.
CREATE INDEX ix_historicoprojetoalunopg_periodo ON HISTORICOPROJETOALUNOPG (PeriodoLetivoValidade);

-- Who advises a student in a course link: one row per advising period,
-- naming the advisor's credentialing.
CREATE TABLE ORIENTACAOPG (
    CodPessoa                    INTEGER NOT NULL,
    NrSeqAlunoCursoPG            INTEGER NOT NULL,
    CodSolCredenciamento         INTEGER NOT NULL REFERENCES SOLICITACAOCREDENCIAMENTO (CodSolCredenciamento),
    NrSeqOrientacao              INTEGER NOT NULL,
    DataInicio                   TIMESTAMP(3),
    DataFim                      TIMESTAMP(3),
    CodTipoOrientacao            INTEGER REFERENCES TIPOORIENTACAO (CodTipoOrientacao),
    UsuarioUltimaAtu             VARCHAR(18),
    DataUltimaAtu                VARCHAR(18),
    PRIMARY KEY (CodPessoa, NrSeqAlunoCursoPG, CodSolCredenciamento, NrSeqOrientacao),
    FOREIGN KEY (CodPessoa, NrSeqAlunoCursoPG) REFERENCES ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG)
);

-- The credentialing's own advisings (its end and the history of scope 5 and 7).
CREATE INDEX ix_orientacaopg_credenciamento ON ORIENTACAOPG (CodSolCredenciamento);

-- A student's language proficiencies, one row per test, release or
-- equivalence, attached to one course link.
CREATE TABLE PROFICIENCIAIDIOMAPG (
    CodPessoa                    INTEGER NOT NULL,
    NrSeqAlunoCursoPG            INTEGER NOT NULL,
    CodIdioma                    INTEGER NOT NULL REFERENCES IDIOMA (CodIdioma),
    NrSeqProficienciaPG          INTEGER NOT NULL,
    DataProva                    DATE,
    Proficiente                  VARCHAR(1),
    IndicadorPresenca            VARCHAR(1),
    Instituicao                  INTEGER,
    NrProcesso                   VARCHAR(17),
    DataEquivalencia             DATE,
    IndicadorLiberacao           VARCHAR(1),
    DataLiberacao                DATE,
    MotivoLiberacao              VARCHAR(255) ${PTBR},
    IndicadorQorva               VARCHAR(1),
    IndicadorEquivalencia        VARCHAR(1),
    DataFimValidade              DATE,
    DataRevalidacao              DATE,
    UsuarioUltimaAtu             INTEGER,
    DataUltimaAtu                TIMESTAMP(3),
    PRIMARY KEY (CodPessoa, NrSeqAlunoCursoPG, CodIdioma, NrSeqProficienciaPG),
    FOREIGN KEY (CodPessoa, NrSeqAlunoCursoPG) REFERENCES ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG)
);

-- A person's results in one language over all links (duplicate test dates,
-- valid results, the batch's exclusion of students already proficient).
CREATE INDEX ix_proficienciaidiomapg_idioma ON PROFICIENCIAIDIOMAPG (CodPessoa, CodIdioma, DataProva);
-- The results of one test (language and date): the batch skips their students.
CREATE INDEX ix_proficienciaidiomapg_prova ON PROFICIENCIAIDIOMAPG (CodIdioma, DataProva, CodPessoa);

-- The languages of the proficiency office's test registrations, kept by that
-- office's system; a row naming a result locks it here.
CREATE TABLE IDIOMAINSCRICAOPROFICIENCIAPG (
    PeriodoLetivoValidade        INTEGER NOT NULL,
    NrSeqInscricao               INTEGER NOT NULL,
    CodIdioma                    INTEGER NOT NULL REFERENCES IDIOMA (CodIdioma),
    IndicadorProficiente         VARCHAR(1),
    CodPessoa                    INTEGER,
    NrSeqAlunoCursoPG            INTEGER,
    NrSeqProficienciaPG          INTEGER,
    PRIMARY KEY (PeriodoLetivoValidade, NrSeqInscricao, CodIdioma)
);

CREATE INDEX ix_idiomainscricaoproficienciapg_resultado
    ON IDIOMAINSCRICAOPROFICIENCIAPG (CodPessoa, NrSeqAlunoCursoPG, CodIdioma, NrSeqProficienciaPG);

-- A person's enrolment in a class offering: one row per person, period and
-- class, with the situation, grade and attendance. A regular student's row
-- names its course link, a special student's the special link.
CREATE TABLE HISTORICOMATRICULATURMAPG (
    CodPessoa                    INTEGER NOT NULL,
    PeriodoLetivoValidade        INTEGER NOT NULL,
    CodAtividadeEnsino           INTEGER NOT NULL,
    CodTurma                     VARCHAR(2) NOT NULL,
    NrSeqTurma                   INTEGER NOT NULL,
    NrSeqAlunoCursoPG            INTEGER,
    NrSeqAlunoDisciplinaPG       INTEGER,
    TipoRelacao                  INTEGER REFERENCES TIPORELACAO (TipoRelacao),
    Conceito                     VARCHAR(2),
    Frequencia                   NUMERIC(5,2),
    CodTipoVaga                  INTEGER,
    CodTipoAutorizacao           INTEGER,
    NrProcessoJudicial           VARCHAR(25),
    PRIMARY KEY (CodPessoa, PeriodoLetivoValidade, CodAtividadeEnsino, CodTurma, NrSeqTurma)
);

-- A course link's enrolments (the student window's list).
CREATE INDEX ix_historicomatriculaturmapg_vinculo
    ON HISTORICOMATRICULATURMAPG (CodPessoa, NrSeqAlunoCursoPG);
-- A class's enrolments (occupied places, class lists).
CREATE INDEX ix_historicomatriculaturmapg_turma
    ON HISTORICOMATRICULATURMAPG (CodAtividadeEnsino, PeriodoLetivoValidade, CodTurma, NrSeqTurma);
-- The enrolments of one relation in a period (the enrolled students report).
CREATE INDEX ix_historicomatriculaturmapg_relacao
    ON HISTORICOMATRICULATURMAPG (TipoRelacao, PeriodoLetivoValidade);

-- Academic activities a student took outside a class, per course link.
CREATE TABLE HISTORIATIVIDACADEMICA (
    CodPessoa                    INTEGER NOT NULL,
    NrSeqAlunoCursoPG            INTEGER NOT NULL,
    NrSeqHistAtivAcademica       INTEGER NOT NULL,
    CodCurso                     INTEGER,
    DataIngresso                 DATE,
    DataInicio                   DATE,
    DataFim                      DATE,
    Sequencia                    INTEGER,
    CodAtividadeEnsino           INTEGER,
    NomeAtividade                VARCHAR(72) ${PTBR},
    PeriodoLetivoValidade        INTEGER,
    Conceito                     VARCHAR(2),
    TipoRelacao                  INTEGER REFERENCES TIPORELACAO (TipoRelacao),
    CodOrgao                     INTEGER,
    Observacao                   VARCHAR(255),
    NrCreditos                   INTEGER,
    CodRequisitoTitulo           INTEGER,
    CodPessoaDocente             INTEGER,
    UsuarioUltimaAtu             INTEGER,
    DataUltimaAtu                TIMESTAMP(3),
    PRIMARY KEY (CodPessoa, NrSeqAlunoCursoPG, NrSeqHistAtivAcademica),
    FOREIGN KEY (CodPessoa, NrSeqAlunoCursoPG) REFERENCES ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG)
);

-- The kinds of external activities.
CREATE TABLE TIPOATIVIDADEEXTRA (
    CodTipoAtividadeExtra        INTEGER NOT NULL PRIMARY KEY,
    TipoAtividadeExtra           VARCHAR(72) ${PTBR}
);

-- External activities whose credits a student's course counts, numbered per person.
CREATE TABLE HISTORICOATIVIDADEEXTRA (
    CodPessoa                    INTEGER NOT NULL,
    CodAtividadeExtra            INTEGER NOT NULL,
    CodCurso                     INTEGER,
    NomeAtividadeExtra           VARCHAR(72) ${PTBR},
    NomeDocente                  VARCHAR(72) ${PTBR},
    NomeInstituicao              VARCHAR(72) ${PTBR},
    CodOrgaoInstituicao          INTEGER,
    Conceito                     VARCHAR(2),
    NrCreditos                   INTEGER,
    CargaHoraria                 INTEGER,
    IndicadorHistorico           VARCHAR(1),
    IndicadorConceito            VARCHAR(1),
    IndicadorCredito             VARCHAR(1),
    DataInicio                   DATE,
    DataFim                      DATE,
    PeriodoLetivoValidade        INTEGER,
    CodTipoAtividadeExtra        INTEGER REFERENCES TIPOATIVIDADEEXTRA (CodTipoAtividadeExtra),
    CodRequisitoTitulo           INTEGER,
    UsuarioUltimaAtu             INTEGER,
    DataUltimaAtu                TIMESTAMP(3),
    PRIMARY KEY (CodPessoa, CodAtividadeExtra)
);

-- The proficiency office's test registrations, kept by that office's system.
CREATE TABLE INSCRICAOPROFICIENCIAIDIOMAPG (
    PeriodoLetivoValidade        INTEGER NOT NULL,
    NrSeqInscricao               INTEGER NOT NULL,
    CodPessoa                    INTEGER,
    NrSeqAlunoCursoPG            INTEGER,
    IsentoPagamento              VARCHAR(1),
    NrSeqGuiaPagamento           INTEGER,
    PRIMARY KEY (PeriodoLetivoValidade, NrSeqInscricao)
);

CREATE INDEX ix_inscricaoproficienciaidiomapg_pessoa
    ON INSCRICAOPROFICIENCIAIDIOMAPG (CodPessoa);

-- The day and hour of the proficiency office's test of a language in a period.
CREATE TABLE DIAPROVAPROFICIENCIA (
    PeriodoLetivoValidade        INTEGER NOT NULL,
    CodIdioma                    INTEGER NOT NULL REFERENCES IDIOMA (CodIdioma),
    DataHoraProva                TIMESTAMP(3),
    PRIMARY KEY (PeriodoLetivoValidade, CodIdioma)
);
