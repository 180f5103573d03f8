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

-- @sqlite
CREATE INDEX BOLSASNOVO.ix_ocupacaobolsa_bolsista ON OCUPACAOBOLSA (CodPessoaBolsista, NrSeqAlunoCursoPG);
-- @postgres
CREATE INDEX ix_ocupacaobolsa_bolsista ON BOLSASNOVO.OCUPACAOBOLSA (CodPessoaBolsista, NrSeqAlunoCursoPG);
-- @both

-- Purposes of scholarship programmes and the systems that offer each
-- funding programme (the faculty scholarship holders read both).
CREATE TABLE BOLSASNOVO.FINALIDADEBOLSA (
    CodFinalidadeBolsa           INTEGER NOT NULL PRIMARY KEY,
    DenominacaoFinalidadeBolsa   VARCHAR(72) ${PTBR}
);

CREATE TABLE BOLSASNOVO.PROGRAMAFOMENTOSISTEMA (
    CodProgramaFomento           INTEGER NOT NULL REFERENCES PROGRAMAFOMENTO (CodProgramaFomento),
    cd_sistema                   VARCHAR(15) NOT NULL,
    PRIMARY KEY (CodProgramaFomento, cd_sistema)
);
