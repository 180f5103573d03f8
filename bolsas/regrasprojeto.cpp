// The rules of a research project and its team: the checks of a posted
// project or participation, the team updates that follow the project's
// dates, the coordinator and one-form limits counted day by day, and the
// checks and cascades of a saved project.
#include "bolsas/comunsbolsas.h"
#include "bolsas/contadorcobertura.h"
#include "bolsas/conversoes.h"
#include "bolsas/dadosprojeto.h"
#include "platform/db/clock.h"
#include "platform/db/dataset.h"
#include "platform/db/dialect.h"
#include "platform/ui/messages.h"
#include "platform/util/text.h"

#include <QStringList>

namespace bolsas {

namespace {

bool vazio(const db::Field& campo)
{
    return campo.isNull() || campo.asString().trimmed().isEmpty();
}

const QString kAtencao = QStringLiteral("Atenção!");
const QString kConfirmacao = QStringLiteral("Confirmação!");

} // namespace

void TDadosProjeto::recusa(const QString& mensagem) const
{
    ui::msg().plain(mensagem);
    throw db::Abort();
}

int TDadosProjeto::dia(const QDate& d)
{
    return static_cast<int>(
        DataDoCampo(QueryProjetoPesq.field(QStringLiteral("DataInicio"))).daysTo(d));
}

TContadorCobertura TDadosProjeto::contador(int alemDeHoje)
{
    const QDate fim = DataDoCampo(QueryProjetoPesq.field(QStringLiteral("DataFim")));
    const int ultimo = fim.isValid() ? dia(fim) : dia(db::Clock::nowOn(m_db).date()) + alemDeHoje;
    return TContadorCobertura(ultimo + 1);
}

void TDadosProjeto::preenche(TContadorCobertura& c, const QString& sql, const db::Params& p,
                             int minimo, int maximo)
{
    const db::RowSet rs = db::select(m_db, sql, p);
    for (int r = 0; r < rs.size(); ++r) {
        const int inicio = dia(rs.date(r, QStringLiteral("DataInicio")));
        const bool aberta = rs.value(r, QStringLiteral("DataFim")).isNull();
        const int fim = aberta ? c.Dias() - 1 : dia(rs.date(r, QStringLiteral("DataFim")));
        c.FrequenciaTemporal(inicio, fim, 0, minimo, maximo);
    }
}

QString TDadosProjeto::nomesDaEquipe(const QString& condicao, const db::Params& p) const
{
    const db::RowSet rs =
        db::select(m_db,
                   QStringLiteral("SELECT PE.NomePessoa FROM ATIVIDADEPESQUISA AP "
                                  "JOIN ADMINI.v_PESSOA PE ON PE.CodPessoa = AP.CodPessoa "
                                  "WHERE AP.CodProjeto = :C AND ") +
                       condicao + QStringLiteral(" ORDER BY PE.NomePessoa"),
                   p);
    QStringList nomes;
    for (int r = 0; r < rs.size(); ++r)
        nomes << rs.value(r, 0).toString();
    return nomes.join(QStringLiteral(",\r"));
}

void TDadosProjeto::projetoBeforePost(db::DataSet& q)
{
    m_pendentes.clear();
    if (vazio(q.field(QStringLiteral("TituloProjeto"))))
        recusa(u8("É preciso preencher Título do Projeto!"));
    if (q.field(QStringLiteral("DataInicio")).isNull())
        recusa(u8("É preciso preencher Data de Início do Projeto!"));
    if (q.field(QStringLiteral("SitProjetoPesquisa")).isNull())
        recusa(u8("É preciso definir a Situação do Projeto!"));
    if (vazio(q.field(QStringLiteral("CodAreaConhecimento"))))
        recusa(u8("É preciso preencher a Area de Conhecimento do Projeto"));
    const qlonglong situacao = q.field(QStringLiteral("SitProjetoPesquisa")).asInteger();
    const QDate inicio = DataDoCampo(q.field(QStringLiteral("DataInicio")));
    const QDate fim = DataDoCampo(q.field(QStringLiteral("DataFim")));
    if ((situacao == 1 || situacao == 2) && !fim.isValid())
        recusa(u8("Para um projeto Concluído ou Desativado é preciso preencher Data de Fim."));
    if (fim.isValid() && fim <= inicio)
        recusa(u8("Data de Fim não pode ser inferior ou igual à Data de Início do Projeto!"));
    if (q.field(QStringLiteral("IndicadorVinculoProjeto")).asString() == QLatin1String("L") &&
        q.field(QStringLiteral("CodLinha")).isNull())
        recusa(u8("É necessário vincular projeto a uma Linha de Pesquisa"));
    // The unit above the program's unit, read again when the unit changes.
    const db::Field local = q.field(QStringLiteral("LocalOrigem"));
    db::Field unidade = q.field(QStringLiteral("UnidadeOrigem"));
    if (!local.isNull() && (unidade.isNull() || local.value() != local.oldValue()))
        unidade.setValue(db::selectValue(m_db,
                                         QStringLiteral("SELECT CodOrgaoHierarquicamSuperior "
                                                        "FROM ADMINI.ORGAO WHERE CodOrgao = :O"),
                                         {{QStringLiteral("O"), local.value()}}));
    // The pickers search the title in capitals without accents.
    q.field(QStringLiteral("TituloConsulta"))
        .setValue(db::Dialect::upperText(
            util::removeAccents(q.field(QStringLiteral("TituloProjeto")).asString().trimmed())));
    // A new project edited again before its save has no team to follow it.
    if (q.state() != db::DataSetState::Edit || q.updateStatus() == db::UpdateStatus::Inserted)
        return;
    const qlonglong codigo = q.field(QStringLiteral("CodProjeto")).asInteger();
    perguntaInicio(q, codigo);
    perguntaFim(q, codigo);
}

void TDadosProjeto::perguntaInicio(db::DataSet& q, qlonglong codigo)
{
    db::Field campo = q.field(QStringLiteral("DataInicio"));
    const QDate antigo = DataAntigaDoCampo(campo);
    const QDate novo = DataDoCampo(campo);
    if (!antigo.isValid() || novo == antigo)
        return;
    const db::Params p{{QStringLiteral("C"), codigo},
                       {QStringLiteral("Novo"), novo},
                       {QStringLiteral("Antigo"), antigo}};
    const QString nao =
        u8("\rSe você escolher Não, o Projeto permanecerá com a antiga Data de Início, sem "
           "alterações na Equipe.\rConfirma a alteração?");
    if (novo < antigo) {
        if (!ui::msg().question(u8("A alteração da Data de Início do Projeto resultará na "
                                   "atualização dos participantes da Equipe cuja Data de Início "
                                   "seja igual a antiga Data de Início do Projeto.") +
                                    nao,
                                kAtencao)) {
            campo.setValue(antigo);
            return;
        }
        // Written without the check: a rule's effect inside the save: the
        // members who began with the project begin with its new start, found
        // by the start stored when the save runs, after the project's own
        // compared write; only their start is written.
        m_pendentes << db::Statement{
            QStringLiteral("UPDATE ATIVIDADEPESQUISA SET DataInicio = :Novo WHERE CodProjeto = :C "
                           "AND %1")
                .arg(db::Dialect::of(m_db).sameInstant(QStringLiteral("DataInicio"),
                                                       QStringLiteral(":Antigo"))),
            p};
        return;
    }
    if (!ui::msg().question(u8("A alteração da Data de Início do Projeto resultará na atualização "
                               "dos participantes da Equipe cuja Data de Início seja inferior à "
                               "nova Data de Início.") +
                                nao,
                            kAtencao)) {
        campo.setValue(antigo);
        return;
    }
    const QString nomes = nomesDaEquipe(QStringLiteral("AP.DataFim <= :Novo"), p);
    if (!nomes.isEmpty())
        recusa(u8("Atualização não permitida!\rO(s) seguinte(s) participante(s) da Equipe do "
                  "Projeto possui(em) Data de Fim de participação igual ou inferior a nova Data "
                  "de Início do Projeto:\r") +
               nomes);
    // Written without the check: a rule's effect inside the save: the
    // members who began before the project's new start begin with it, found
    // by the start stored when the save runs, after the project's own
    // compared write; only their start is written.
    m_pendentes << db::Statement{QStringLiteral("UPDATE ATIVIDADEPESQUISA SET DataInicio = :Novo "
                                                "WHERE CodProjeto = :C AND DataInicio < :Novo"),
                                 p};
}

void TDadosProjeto::perguntaFim(db::DataSet& q, qlonglong codigo)
{
    db::Field campo = q.field(QStringLiteral("DataFim"));
    const QVariant valorAntigo = campo.oldValue();
    const QDate antigo = db::Dialect::toDate(valorAntigo);
    const QDate novo = DataDoCampo(campo);
    if (antigo == novo)
        return;
    db::Params p{{QStringLiteral("C"), codigo}};
    if (novo.isValid())
        p.insert(QStringLiteral("Novo"), novo);
    if (antigo.isValid())
        p.insert(QStringLiteral("Antigo"), antigo);
    const auto pergunta = [&](const char* texto) {
        if (ui::msg().question(u8(texto), kConfirmacao))
            return true;
        campo.setValue(antigo.isValid() ? valorAntigo : QVariant());
        return false;
    };
    // The team's ends follow the project's in its save, after the project's
    // own compared write: each member is found by the end stored when the
    // save runs, and only the end is written.
    const auto pendente = [&](const QString& sql) { m_pendentes << db::Statement{sql, p}; };
    // The members who ended with the project, by the instant their end stands
    // for: another program may have stored it as another text of that day.
    const QString fimComoAntigo =
        db::Dialect::of(m_db).sameInstant(QStringLiteral("DataFim"), QStringLiteral(":Antigo"));
    if (!antigo.isValid()) {
        if (!pergunta("Confirma a finalização do Projeto e todas as Atividades de Pesquisa "
                      "relacionadas a ele?\rSe você escolher Não, o Projeto continuará sem "
                      "Data de Fim e sem alterações na Equipe."))
            return;
        const QString nomes = nomesDaEquipe(QStringLiteral("AP.DataInicio >= :Novo"), p);
        if (!nomes.isEmpty())
            recusa(u8("Atualização não permitida!\rO(s) seguinte(s) participante(s) da equipe do "
                      "Projeto possui(em) Data de Início de participação igual ou superior à Data "
                      "de Fim do Projeto:\r") +
                   nomes);
        // Written without the check: a rule's effect inside the save: the
        // members still open, or ending after it, end with the project.
        pendente(
            QStringLiteral("UPDATE ATIVIDADEPESQUISA SET DataFim = :Novo WHERE CodProjeto = :C AND "
                           "(DataFim IS NULL OR DataFim > :Novo)"));
    } else if (novo.isValid() && novo < antigo) {
        if (pergunta("A alteração da Data de Fim do Projeto resultará na atualização dos "
                     "participantes da Equipe cuja Data de Fim seja superior a nova Data de "
                     "Dissolução do Grupo.\rSe você escolher Não, o Projeto permanecerá com a "
                     "antiga Data de Fim, sem alterações na Equipe.\rConfirma a alteração?")) {
            // Written without the check: a rule's effect inside the save: the
            // members ending after the project's new end end with it.
            pendente(QStringLiteral(
                "UPDATE ATIVIDADEPESQUISA SET DataFim = :Novo WHERE CodProjeto = :C AND "
                "DataFim > :Novo"));
        }
    } else if (novo.isValid()) {
        if (pergunta("A alteração da Data de Fim do Projeto resultará na atualização dos "
                     "participantes da Equipe cuja Data de Fim seja inferior à nova Data de Fim "
                     "do Projeto.\rSe você escolher Não, o Projeto permanecerá com a antiga Data "
                     "de Fim, sem alterações na Equipe.\rConfirma a alteração?")) {
            // Written without the check: a rule's effect inside the save: the
            // members who ended with the project end with its new end.
            pendente(QStringLiteral("UPDATE ATIVIDADEPESQUISA SET DataFim = :Novo WHERE "
                                    "CodProjeto = :C AND ") +
                     fimComoAntigo);
        }
    } else if (pergunta("A alteração na Data de Fim do Projeto implica em reativar os "
                        "participantes da Equipe cuja Data de Fim seja igual à antiga Data de Fim "
                        "do Projeto.\rSe você escolher Não, o Projeto continuará com a Data de "
                        "Fim sem alterações na Equipe.\rConfirma a alteração?")) {
        // Written without the check: a rule's effect inside the save: the
        // members who ended with the project are open again with it.
        pendente(QStringLiteral("UPDATE ATIVIDADEPESQUISA SET DataFim = NULL WHERE CodProjeto = "
                                ":C AND ") +
                 fimComoAntigo);
    }
}

void TDadosProjeto::equipeBeforePost(db::DataSet& q)
{
    if (q.field(QStringLiteral("CodPessoa")).isNull())
        recusa(u8("Campo 'Nome do Participante' deve ser preenchido! Verifique."));
    if (q.field(QStringLiteral("DataInicio")).isNull())
        recusa(u8("Campo 'Data de Início' deve ser preenchido! Verifique."));
    if (vazio(q.field(QStringLiteral("FormaParticipacao"))))
        recusa(u8("Campo 'Forma de Participação' deve ser preenchida! Verifique."));
    const bool inclusao = q.state() == db::DataSetState::Insert;
    const QVariant codigo = QueryProjetoPesq.field(QStringLiteral("CodProjeto")).value();
    const QString forma = q.field(QStringLiteral("FormaParticipacao")).asString();
    const bool coordenador = forma == QLatin1String("C");
    if (inclusao) {
        q.field(QStringLiteral("CodProjeto")).setValue(codigo);
        if (coordenador &&
            db::selectValue(m_db,
                            QStringLiteral("SELECT IndicadorForaQorva FROM ADMINI.v_PESSOA "
                                           "WHERE CodPessoa = :P"),
                            {{QStringLiteral("P"), q.field(QStringLiteral("CodPessoa")).value()}})
                    .toString() == QLatin1String("S"))
            throw EPartProjError(u8("O coordenador deve ser da Qorva!"));
    }
    const QDate inicio = DataDoCampo(q.field(QStringLiteral("DataInicio")));
    const QDate fim = DataDoCampo(q.field(QStringLiteral("DataFim")));
    if (fim.isValid() && fim <= inicio)
        throw EPartProjError(
            u8("Data de Fim do participante não pode ser inferior ou igual à sua Data de Início!"));
    const QDate inicioProjeto = DataDoCampo(QueryProjetoPesq.field(QStringLiteral("DataInicio")));
    const QDate fimProjeto = DataDoCampo(QueryProjetoPesq.field(QStringLiteral("DataFim")));
    if (inicio < inicioProjeto)
        throw EPartProjError(u8("A Data de Início do Participante não pode ser inferior à Data de "
                                "Início do Projeto!"));
    if (fimProjeto.isValid()) {
        if (inicio > fimProjeto)
            throw EPartProjError(u8("A Data de Início do Participante não pode ser superior à "
                                    "Data de Fim do Projeto"));
        if (!fim.isValid())
            throw EPartProjError(u8("A Data de Fim do Participante deve ser informada pois o "
                                    "Projeto está Concluído ou Desativado!"));
        if (fim > fimProjeto)
            throw EPartProjError(u8("A Data de Fim do participante não pode ser superior à Data "
                                    "de Fim do Projeto"));
    }
    if (coordenador)
        regraCoordenador(q, codigo.toLongLong(), inclusao);
    regraFormaUnica(q, codigo.toLongLong(), inclusao);
    if (forma == QLatin1String("X")) {
        if (q.field(QStringLiteral("CodOutraAtividade")).isNull())
            recusa(u8("Campo 'Outra Atividade' deve ser preenchido! Verifique."));
    } else if (forma == QLatin1String("T")) {
        if (vazio(q.field(QStringLiteral("CodAtividadeTecnica"))))
            recusa(u8("Campo 'Atividade Tecnica' deve ser preenchido! Verifique."));
    } else {
        for (const char* c : {"CodOutraAtividade", "CodAtividadeTecnica", "NomeAtividadeTecnica",
                              "NomeOutraAtividade"})
            q.field(QLatin1String(c)).setValue(QVariant());
    }
}

void TDadosProjeto::regraCoordenador(db::DataSet& q, qlonglong codigo, bool inclusao)
{
    const db::Field campoFim = q.field(QStringLiteral("DataFim"));
    const QDate inicio = DataDoCampo(q.field(QStringLiteral("DataInicio")));
    const QDate fim = DataDoCampo(campoFim);
    const QDate fimAntigo = inclusao ? QDate() : DataAntigaDoCampo(campoFim);
    const db::Params p{{QStringLiteral("C"), codigo}};
    if (!inclusao && !fimAntigo.isValid() && fim.isValid() &&
        db::selectValue(m_db,
                        QStringLiteral("SELECT COUNT(*) FROM ATIVIDADEPESQUISA WHERE "
                                       "CodProjeto = :C AND DataFim IS NULL AND "
                                       "FormaParticipacao = 'C'"),
                        p)
                .toLongLong() == 1)
        throw EPartProjError(u8("O Projeto de Pesquisa não pode ficar sem coordenador!"));

    // Each day of the project holds at least one coordinator; the upper limit
    // is kept far out of reach.
    constexpr int kMaximo = 999;
    TContadorCobertura c = contador(1);
    preenche(c,
             QStringLiteral("SELECT DataInicio, DataFim FROM ATIVIDADEPESQUISA WHERE "
                            "CodProjeto = :C AND FormaParticipacao = 'C'"),
             p, 1, kMaximo);
    const auto ate = [&](const QDate& d) { return d.isValid() ? dia(d) : c.Dias() - 1; };
    const QString demais = u8("Não é permitido mais de dois coordenadores simultâneos!");
    if (inclusao) {
        if (c.FrequenciaTemporal(dia(inicio), ate(fim), 0, 1, kMaximo) != -1)
            throw EPartProjError(demais);
        return;
    }
    if (fimAntigo.isValid() && (!fim.isValid() || fim > fimAntigo) &&
        c.FrequenciaTemporal(dia(fimAntigo) + 1, ate(fim), 0, 1, kMaximo) != -1)
        throw EPartProjError(demais);
    if (fim.isValid() && (!fimAntigo.isValid() || fimAntigo > fim) &&
        c.FrequenciaTemporal(dia(fim) + 1, ate(fimAntigo), 1, 1, kMaximo) != -1)
        throw EPartProjError(u8("O Projeto de Pesquisa não pode ficar sem coordenador durante "
                                "qualquer período de sua existência!"));
}

void TDadosProjeto::regraFormaUnica(db::DataSet& q, qlonglong codigo, bool inclusao)
{
    const db::Field campoFim = q.field(QStringLiteral("DataFim"));
    const QDate inicio = DataDoCampo(q.field(QStringLiteral("DataInicio")));
    const QDate fim = DataDoCampo(campoFim);
    const QDate fimAntigo = inclusao ? QDate() : DataAntigaDoCampo(campoFim);
    TContadorCobertura c = contador(1);
    preenche(c,
             QStringLiteral("SELECT DataInicio, DataFim FROM ATIVIDADEPESQUISA WHERE "
                            "CodProjeto = :C AND CodPessoa = :P"),
             {{QStringLiteral("C"), codigo},
              {QStringLiteral("P"), q.field(QStringLiteral("CodPessoa")).value()}},
             0, 1);
    const auto ate = [&](const QDate& d) { return d.isValid() ? dia(d) : c.Dias() - 1; };
    int dia0 = -1;
    if (inclusao)
        dia0 = c.FrequenciaTemporal(dia(inicio), ate(fim), 0, 0, 1);
    else if (fimAntigo.isValid() && (!fim.isValid() || fim > fimAntigo))
        dia0 = c.FrequenciaTemporal(dia(fimAntigo) + 1, ate(fim), 0, 0, 1);
    if (dia0 != -1)
        throw EPartProjError(
            u8("Não é permitido a uma pessoa mais de uma forma de participação simultânea!"));
}

void TDadosProjeto::equipeBeforeDelete(db::DataSet& q)
{
    if (q.field(QStringLiteral("FormaParticipacao")).asString() != QLatin1String("C"))
        return;
    constexpr int kMaximo = 999;
    TContadorCobertura c = contador(0);
    preenche(c,
             QStringLiteral("SELECT DataInicio, DataFim FROM ATIVIDADEPESQUISA WHERE "
                            "CodProjeto = :C AND FormaParticipacao = 'C'"),
             {{QStringLiteral("C"), QueryProjetoPesq.field(QStringLiteral("CodProjeto")).value()}},
             1, kMaximo);
    const QDate fim = DataDoCampo(q.field(QStringLiteral("DataFim")));
    if (c.FrequenciaTemporal(dia(DataDoCampo(q.field(QStringLiteral("DataInicio")))),
                             fim.isValid() ? dia(fim) : c.Dias() - 1, 1, 1, kMaximo) != -1)
        throw EPartProjError(u8("O Projeto de Pesquisa não pode ficar sem coordenador durante "
                                "qualquer período de sua existência!"));
}

db::UpdateAction TDadosProjeto::aplicaProjeto(db::DataSet& q, db::UpdateKind kind)
{
    if (kind == db::UpdateKind::Delete) {
        // Written without the check: details of a compared delete: the
        // project's teams, institutions, keywords and addresses go with it;
        // the project's own delete just below compares it as read, and its
        // refusal takes these back with the whole save. Attachments are not
        // among them: their foreign key refuses the delete.
        for (const char* tabela : {"ATIVIDADEPESQUISA", "PESQUISADOREXTERNO", "APOIOEXTERNOPROJETO",
                                   "PALAVRACHPROJETO", "URLPROJETOPESQUISA"})
            db::exec(
                m_db,
                QStringLiteral("DELETE FROM %1 WHERE CodProjeto = :C").arg(QLatin1String(tabela)),
                {{QStringLiteral("C"), q.field(QStringLiteral("CodProjeto")).oldValue()}});
    } else if (kind == db::UpdateKind::Modify) {
        ConsisteAlteracao(q);
    }
    q.applyUpdateObject(kind);
    return db::UpdateAction::Applied;
}

void TDadosProjeto::ConsisteAlteracao(db::DataSet& projeto)
{
    const db::Field campoInicio = projeto.field(QStringLiteral("DataInicio"));
    const db::Field campoFim = projeto.field(QStringLiteral("DataFim"));
    const QDate inicio = DataDoCampo(campoInicio);
    const QDate inicioAntigo = DataAntigaDoCampo(campoInicio);
    const QDate fim = DataDoCampo(campoFim);
    const QDate fimAntigo = DataAntigaDoCampo(campoFim);
    const bool inicioMudou = inicio != inicioAntigo;
    if (!inicioMudou && fim == fimAntigo)
        return;
    const QVariant codigo = projeto.field(QStringLiteral("CodProjeto")).oldValue();

    // Scholarships and participations stay inside the project. The start is
    // checked whenever it moves, also for a project without end.
    enum Limite { Inicio, Fim };
    static const struct
    {
        Limite limite;
        const char* sql;
        const char* mensagem;
    } kVerificacoes[] = {
        {Inicio, "SELECT DataInicio FROM BOLSAPROJETO WHERE CodProjeto = :C AND DataInicio < :D",
         "Alteração não permitida. Existe solicitação de bolsa para este \r\nprojeto com inicio "
         "anterior ao inicio informado."},
        {Fim, "SELECT DataFim FROM BOLSAPROJETO WHERE CodProjeto = :C AND DataFim > :D",
         "Alteração não permitida. Existe solicitação de bolsa para este \r\nprojeto com fim "
         "posterior ao fim informado."},
        {Inicio, "SELECT DataInicio FROM ATIVIDADEPESQUISA WHERE CodProjeto = :C AND DataFim < :D",
         "Ateração não permitida. Existe participante da equipe da \r\nQorva com data de fim de "
         "atividade no projeto anterior ao \r\ninicio informado."},
        {Fim, "SELECT DataInicio FROM ATIVIDADEPESQUISA WHERE CodProjeto = :C AND DataInicio > :D",
         "Alteração não permitida. Existe participante da equipe da \r\nQorva com data de inicio "
         "de atividade no projeto posterior ao \r\nfinal informado."},
        {Inicio, "SELECT DataFim FROM PESQUISADOREXTERNO WHERE CodProjeto = :C AND DataFim < :D",
         "Alteração não permitida. Existe participante da equipe \r\nexterna com data de fim de "
         "atividade no projeto anterior ao \r\ninicio informado."},
        {Fim, "SELECT DataFim FROM PESQUISADOREXTERNO WHERE CodProjeto = :C AND DataInicio > :D",
         "Alteração não permitida. Existe participante da equipe \r\nexterna com data de inicio "
         "de atividade no projeto posterior ao \r\nfinal informado."},
    };
    for (const auto& v : kVerificacoes) {
        const bool verifica = v.limite == Inicio ? (inicioMudou || fim.isValid()) : fim.isValid();
        if (verifica && db::selectValue(m_db, QLatin1String(v.sql),
                                        {{QStringLiteral("C"), codigo},
                                         {QStringLiteral("D"), v.limite == Inicio ? inicio : fim}})
                            .isValid())
            recusa(u8(v.mensagem));
    }

    const auto ambasEquipes = [&](const QString& sql, const db::Params& p) {
        for (const char* tabela : {"ATIVIDADEPESQUISA", "PESQUISADOREXTERNO"})
            db::exec(m_db, sql.arg(QLatin1String(tabela)), p);
    };
    const auto comoAntiga = [&](const char* coluna) {
        return db::Dialect::of(m_db).sameInstant(QLatin1String(coluna), QStringLiteral(":A"));
    };
    // Both teams follow the project's dates in its save, each member found by
    // the date stored when the save runs; the project's compared write comes
    // right after and refuses the whole save when another desk changed it.
    if (inicio > inicioAntigo) {
        // Written without the check: a rule's effect inside the save: the
        // members who began before the project's new start begin with it.
        ambasEquipes(QStringLiteral("UPDATE %1 SET DataInicio = :N WHERE CodProjeto = :C AND "
                                    "DataInicio < :N"),
                     {{QStringLiteral("C"), codigo}, {QStringLiteral("N"), inicio}});
    } else if (inicio < inicioAntigo) {
        // Written without the check: a rule's effect inside the save: the
        // members who began with the project begin with its new start.
        ambasEquipes(QStringLiteral("UPDATE %1 SET DataInicio = :N WHERE CodProjeto = :C AND ") +
                         comoAntiga("DataInicio"),
                     {{QStringLiteral("C"), codigo},
                      {QStringLiteral("N"), inicio},
                      {QStringLiteral("A"), inicioAntigo}});
    }
    if (fim.isValid() && fimAntigo.isValid() && fim != fimAntigo) {
        // Written without the check: a rule's effect inside the save: the
        // members who ended with the project end with its new end.
        ambasEquipes(QStringLiteral("UPDATE %1 SET DataFim = :N WHERE CodProjeto = :C AND ") +
                         comoAntiga("DataFim"),
                     {{QStringLiteral("C"), codigo},
                      {QStringLiteral("N"), fim},
                      {QStringLiteral("A"), fimAntigo}});
    }
}

} // namespace bolsas
