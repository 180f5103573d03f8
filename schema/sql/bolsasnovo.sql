-- The scholarship database BOLSASNOVO; its tables come with the scholarship
-- windows. Same conventions as admini.sql.

CREATE TABLE BOLSASNOVO.PROGRAMAFOMENTO (
    CodProgramaFomento           INTEGER NOT NULL PRIMARY KEY,
    NomeProgramaFomento          VARCHAR(72) ${PTBR},
    CodOrgaoFinanciador          INTEGER,
    CodOrgaoGestor               INTEGER,
    DataInicio                   TIMESTAMP(3) NOT NULL,
    DataFim                      TIMESTAMP(3)
);

-- The systems a funding program is registered for; this one lists only
-- programs with its own code ('trelmosis').
CREATE TABLE BOLSASNOVO.PROGRAMAFOMENTOSISTEMA (
    CodProgramaFomento           INTEGER NOT NULL REFERENCES PROGRAMAFOMENTO (CodProgramaFomento),
    cd_sistema                   VARCHAR(20) NOT NULL,
    PRIMARY KEY (CodProgramaFomento, cd_sistema)
);

-- Purposes of the scholarship programs.
CREATE TABLE BOLSASNOVO.FINALIDADEBOLSA (
    CodFinalidadeBolsa           INTEGER NOT NULL PRIMARY KEY,
    DenominacaoFinalidadeBolsa   VARCHAR(72) ${PTBR}
);

-- Modalities of the scholarship programs; 6 is the one offered under a
-- funding program managed by a graduate program.
CREATE TABLE BOLSASNOVO.MODALIDADEBOLSA (
    CodModalidadeBolsa           INTEGER NOT NULL PRIMARY KEY,
    DenominacaoModalidadeBolsa   VARCHAR(72) ${PTBR},
    Descricao                    VARCHAR(255) ${PTBR}
);

CREATE TABLE BOLSASNOVO.PROGRAMABOLSA (
    CodProgramaBolsa             INTEGER NOT NULL PRIMARY KEY,
    NomeProgramaBolsa            VARCHAR(72) ${PTBR},
    SiglaProgramaBolsa           VARCHAR(10),
    NrMesesDuracaoMaxima         INTEGER,
    CargaHorariaSemanal          INTEGER,
    DataInicio                   TIMESTAMP(3) NOT NULL,
    DataFim                      TIMESTAMP(3),
    IndicadorGeraPagamento       VARCHAR(1),
    IndicadorVoluntario          VARCHAR(1),
    CodFinalidadeBolsa           INTEGER,
    CodModalidadeBolsa           INTEGER,
    CodProgramaFomento           INTEGER REFERENCES PROGRAMAFOMENTO (CodProgramaFomento)
);

-- The value history of a scholarship program; the current value is the row
-- of the largest code.
CREATE TABLE BOLSASNOVO.VALORBOLSA (
    CodValorBolsa                INTEGER NOT NULL PRIMARY KEY,
    CodProgramaBolsa             INTEGER NOT NULL REFERENCES PROGRAMABOLSA (CodProgramaBolsa),
    ValorBolsa                   NUMERIC(13,2),
    DataInicio                   TIMESTAMP(3),
    DataFim                      TIMESTAMP(3),
    Moeda                        VARCHAR(5)
);

-- The course levels a program is meant for, by the person-bond type of the
-- level (6, 7, 16).
CREATE TABLE BOLSASNOVO.PUBLICOALVOPROGRAMABOLSA (
    CodProgramaBolsa             INTEGER NOT NULL REFERENCES PROGRAMABOLSA (CodProgramaBolsa),
    TipoVinculoPessoa            INTEGER NOT NULL,
    PRIMARY KEY (CodProgramaBolsa, TipoVinculoPessoa)
);

CREATE TABLE BOLSASNOVO.BOLSA (
    NrSeqBolsa                   INTEGER NOT NULL PRIMARY KEY,
    CodProgramaBolsa             INTEGER REFERENCES PROGRAMABOLSA (CodProgramaBolsa),
    DataInicio                   TIMESTAMP(3),
    DataFim                      TIMESTAMP(3),
    CodOrgaoResponsavel          INTEGER,
    CodPessoaResponsavel         INTEGER,
    NrSeqSolicitacaoBolsaMonitoria INTEGER,
    NrSeqBolsaRenovada           INTEGER,
    UsuarioUltimaAtualizacao     INTEGER,
    DataHoraUltimaAtualizacao    TIMESTAMP(3)
);

CREATE TABLE BOLSASNOVO.MOTIVOFIMOCUPACAO (
    CodMotivoFimOcupacao         INTEGER NOT NULL PRIMARY KEY,
    DenominacaoMotivoFimOcupacao VARCHAR(72) ${PTBR}
);

CREATE TABLE BOLSASNOVO.OCUPACAOBOLSA (
    NrSeqBolsa                   INTEGER NOT NULL REFERENCES BOLSA (NrSeqBolsa),
    NrSeqOcupacaoBolsa           INTEGER NOT NULL,
    CodPessoaBolsista            INTEGER,
    NrSeqAlunoCursoPG            INTEGER,
    CodOrgaoExercicio            INTEGER,
    DataInicio                   TIMESTAMP(3),
    DataFim                      TIMESTAMP(3),
    CodMotivoFimOcupacao         INTEGER REFERENCES MOTIVOFIMOCUPACAO (CodMotivoFimOcupacao),
    CargaHorariaSemanal          INTEGER,
    ValorBolsa                   NUMERIC(13,2),
    CodBanco                     INTEGER,
    CodAgencia                   VARCHAR(5),
    NrContaCorrente              VARCHAR(11),
    NrViasAtestado               INTEGER,
    NrViasCertificado            INTEGER,
    UsuarioUltimaAtualizacao     INTEGER,
    DataHoraUltimaAtualizacao    TIMESTAMP(3),
    PRIMARY KEY (NrSeqBolsa, NrSeqOcupacaoBolsa)
);

-- The attendance periods recorded for an occupation; it may not end before them.
CREATE TABLE BOLSASNOVO.FREQUENCIABOLSISTA (
    NrSeqBolsa                   INTEGER NOT NULL,
    NrSeqOcupacaoBolsa           INTEGER NOT NULL,
    NrSeqFrequencia              INTEGER NOT NULL,
    DataInicio                   TIMESTAMP(3),
    DataFim                      TIMESTAMP(3),
    PRIMARY KEY (NrSeqBolsa, NrSeqOcupacaoBolsa, NrSeqFrequencia),
    FOREIGN KEY (NrSeqBolsa, NrSeqOcupacaoBolsa)
        REFERENCES OCUPACAOBOLSA (NrSeqBolsa, NrSeqOcupacaoBolsa)
);

-- Payments made for an occupation; a paid occupation is never deleted.
CREATE TABLE BOLSASNOVO.PAGAMENTOBOLSA (
    NrSeqBolsa                   INTEGER NOT NULL,
    NrSeqOcupacaoBolsa           INTEGER NOT NULL,
    NrSeqPagamento               INTEGER NOT NULL,
    MesReferencia                TIMESTAMP(3),
    ValorPago                    NUMERIC(13,2),
    DataPagamento                TIMESTAMP(3),
    PRIMARY KEY (NrSeqBolsa, NrSeqOcupacaoBolsa, NrSeqPagamento),
    FOREIGN KEY (NrSeqBolsa, NrSeqOcupacaoBolsa)
        REFERENCES OCUPACAOBOLSA (NrSeqBolsa, NrSeqOcupacaoBolsa)
);

-- A holder's bonds by person; a program's scholarships counted by their
-- responsible unit or person; the holders of a unit.
-- @sqlite
CREATE INDEX BOLSASNOVO.ix_ocupacaobolsa_bolsista ON OCUPACAOBOLSA (CodPessoaBolsista, NrSeqAlunoCursoPG);
CREATE INDEX BOLSASNOVO.ix_bolsa_programa_orgao ON BOLSA (CodProgramaBolsa, CodOrgaoResponsavel);
CREATE INDEX BOLSASNOVO.ix_bolsa_programa_pessoa ON BOLSA (CodProgramaBolsa, CodPessoaResponsavel);
CREATE INDEX BOLSASNOVO.ix_valorbolsa_programa ON VALORBOLSA (CodProgramaBolsa);
CREATE INDEX BOLSASNOVO.ix_bolsa_orgao ON BOLSA (CodOrgaoResponsavel);
-- @postgres
CREATE INDEX ix_ocupacaobolsa_bolsista ON BOLSASNOVO.OCUPACAOBOLSA (CodPessoaBolsista, NrSeqAlunoCursoPG);
CREATE INDEX ix_bolsa_programa_orgao ON BOLSASNOVO.BOLSA (CodProgramaBolsa, CodOrgaoResponsavel);
CREATE INDEX ix_bolsa_programa_pessoa ON BOLSASNOVO.BOLSA (CodProgramaBolsa, CodPessoaResponsavel);
CREATE INDEX ix_valorbolsa_programa ON BOLSASNOVO.VALORBOLSA (CodProgramaBolsa);
CREATE INDEX ix_bolsa_orgao ON BOLSASNOVO.BOLSA (CodOrgaoResponsavel);
-- @both
