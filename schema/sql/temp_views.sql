-- Views that read two databases. SQLite keeps no view across files, so every
-- SQLite connection creates these as TEMP views; on PostgreSQL they are
-- ordinary views of the program's schema. Same conventions as admini.sql.

-- The people eligible for the proficiency test of a period: one row per
-- language of a registration whose fee is settled (exempt, or its voucher
-- paid); of a person's exempt registrations of a period and link only the
-- latest counts. A registration without a course link takes the person's
-- non-degree (avulso) bond running in the period (its unit, no level); without
-- either the person is external (no unit).
CREATE ${TEMP} VIEW v_APTOPROFICIENCIAPG AS
SELECT IPI.CodPessoa, P.NomePessoa, I.NomeIdioma, IPI.IsentoPagamento,
       O.NomeOrgao AS NomePrograma, NC.NomeNivelCursoPG AS Nivel, IPI.PeriodoLetivoValidade,
       O.CodOrgao, IPI.NrSeqAlunoCursoPG, AD.NrSeqAlunoDisciplinaPG, IPI.NrSeqInscricao
FROM INSCRICAOPROFICIENCIAIDIOMAPG IPI
JOIN IDIOMAINSCRICAOPROFICIENCIAPG IIP
  ON IIP.PeriodoLetivoValidade = IPI.PeriodoLetivoValidade AND IIP.NrSeqInscricao = IPI.NrSeqInscricao
JOIN IDIOMA I ON I.CodIdioma = IIP.CodIdioma
LEFT JOIN ADMINI.GUIAEMITIDAFUNDACAO GE ON GE.NrSeqGuia = IPI.NrSeqGuiaPagamento
LEFT JOIN ADMINI.v_PESSOA P ON P.CodPessoa = IPI.CodPessoa
LEFT JOIN ALUNOCURSOPG ACP
  ON ACP.CodPessoa = IPI.CodPessoa AND ACP.NrSeqAlunoCursoPG = IPI.NrSeqAlunoCursoPG
LEFT JOIN CURSOPG CPG ON CPG.CodCurso = ACP.CodCurso
LEFT JOIN NIVELCURSOPG NC ON NC.CodNivelCursoPG = CPG.CodNivelCursoPG
LEFT JOIN PERIODOLETIVO PL ON PL.CodPeriodoLetivo = IPI.PeriodoLetivoValidade
LEFT JOIN ALUNODISCIPLINAPG AD
  ON IPI.NrSeqAlunoCursoPG IS NULL AND AD.CodPessoa = IPI.CodPessoa
 AND AD.NrSeqAlunoDisciplinaPG = (
     SELECT MAX(AD2.NrSeqAlunoDisciplinaPG) FROM ALUNODISCIPLINAPG AD2
     WHERE AD2.CodPessoa = IPI.CodPessoa AND AD2.CodTipoVinculo = '1'
       AND (AD2.PeriodoLetivoInicio IS NULL OR AD2.PeriodoLetivoInicio <= IPI.PeriodoLetivoValidade)
       AND (AD2.DataFim IS NULL OR AD2.DataFim >= date(CAST(PL.AnoPeriodo AS VARCHAR(4))
            || CASE WHEN PL.OrdemPeriodo = 1 THEN '-01-01' ELSE '-07-01' END)))
LEFT JOIN ADMINI.ORGAO O ON O.CodOrgao = COALESCE(CPG.CodOrgao, AD.CodOrgao)
WHERE (IPI.IsentoPagamento = 'S'
       AND IPI.NrSeqInscricao = (
           SELECT MAX(IPI2.NrSeqInscricao) FROM INSCRICAOPROFICIENCIAIDIOMAPG IPI2
           WHERE IPI2.PeriodoLetivoValidade = IPI.PeriodoLetivoValidade
             AND IPI2.CodPessoa = IPI.CodPessoa
             AND IPI2.NrSeqAlunoCursoPG IS NOT DISTINCT FROM IPI.NrSeqAlunoCursoPG
             AND IPI2.IsentoPagamento = 'S'))
   OR (IPI.IsentoPagamento = 'N' AND GE.DataPagamento IS NOT NULL);
