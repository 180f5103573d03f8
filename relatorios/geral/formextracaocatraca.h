#pragma once

#include "frame/selecaorelatorio.h"

#include <QDateTime>
#include <optional>

class QLineEdit;
class QRadioButton;
class QToolButton;

namespace extracao {
class TExtracaoBDDialog;
}

namespace frame {
class TFormPrincipal;
}

namespace relgeral {

// What the turnstile export takes: a unit ("1" the whole university) or one
// of its courses, every student or the active ones.
struct OpcoesCatraca
{
    qlonglong orgao = 0;
    std::optional<qlonglong> curso; // "Por Curso"
    bool ativos = false;
    QDateTime agora;
};

// "Seleção de Dados para Catraca": the students of a unit or a course, with
// their special enrolments, for the turnstiles' access file.
class TFormExtracaoCatraca : public frame::TFormSelecaoRelatorio
{
    Q_OBJECT

public:
    explicit TFormExtracaoCatraca(const frame::Contexto& contexto, QWidget* parent = nullptr);

    // Codes are written as numbers; "now" comes from the clock.
    static QString Sql(const OpcoesCatraca& opcoes);
    // The file name proposed: unit acronym, course name when given, today;
    // characters a file name cannot hold are left out.
    static QString NomeArquivo(const QString& sigla, const QString& curso, const QDate& hoje);

    extracao::TExtracaoBDDialog* ExtracaoBDCatraca;

protected:
    void Solicita(bool) override {}
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool m_centrada = false;
    void ComboEdit1ButtonClick();
    void ComboEdit2ButtonClick();
    void BitBtn1Click();
    void RadioButton2Click();

    QString m_codOrgao, m_siglaOrgao, m_codCurso;
    QRadioButton *RadioButton1, *RadioButton2, *RadioButton3, *RadioButton4;
    QLineEdit *ComboEdit1, *ComboEdit2;
    QToolButton *ComboEdit1Botao, *ComboEdit2Botao;
    QWidget* m_rotuloCurso;
};

void RegistraExtracaoCatraca(frame::TFormPrincipal& principal);

} // namespace relgeral
