#pragma once

#include "platform/ui/dbwidgets.h"

#include <QColor>
#include <QDate>
#include <QFrame>
#include <QTime>

class QLineEdit;

namespace components {

enum class TDateTimeKind { dtkDate, dtkTime, dtkDateTime };
enum class TDateCtrlAlign { daLeft, daRight };

// Edits one date-time field through a date edit (EditData, with a calendar
// button) and a masked time edit (EditHora), shown alone or side by side. The
// date and the time are kept apart; leaving either control while the dataset
// is being edited writes their sum, or null when both are empty. A refused
// value is said once and the focus comes back to it for correction.
class TDBDateTime : public QFrame, public ui::BoundControl
{
    Q_OBJECT
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE setReadOnly)
    Q_PROPERTY(int DateCtrlWidth READ DateCtrlWidth WRITE setDateCtrlWidth)
    Q_PROPERTY(bool EnableSeconds READ EnableSeconds WRITE setEnableSeconds)

public:
    explicit TDBDateTime(QWidget* parent = nullptr);

    // A date field makes it dtkDate and a time field dtkTime when the
    // binding becomes active; other fields keep the designed kind.
    TDateTimeKind Kind() const { return m_kind; }
    void setKind(TDateTimeKind kind);
    bool ReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);
    QColor Color() const { return m_color; }
    void setColor(const QColor& color);
    // Width of the date control when both parts are shown.
    int DateCtrlWidth() const { return m_dateCtrlWidth; }
    void setDateCtrlWidth(int width);
    // With daRight the date control goes right and second in tab order.
    TDateCtrlAlign DateCtrlAlign() const { return m_align; }
    void setDateCtrlAlign(TDateCtrlAlign align);
    bool EnableSeconds() const { return m_enableSeconds; }
    void setEnableSeconds(bool enable);

    QLineEdit* DateCtrl() const { return m_editData; }
    QLineEdit* TimeCtrl() const { return m_editHora; }

    QSize sizeHint() const override;

    void loadField() override;
    bool commitField() override;
    void updateEditable() override;

signals:
    // Before the layout follows the new size.
    void OnResize();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Dispoe();
    void MostraPartes();
    void DataEditada();
    void HoraEditada();
    void Sai();

    QLineEdit* m_editData;
    QLineEdit* m_editHora;
    TDateTimeKind m_kind = TDateTimeKind::dtkDate;
    TDateCtrlAlign m_align = TDateCtrlAlign::daLeft;
    QColor m_color;
    int m_dateCtrlWidth = 90;
    bool m_readOnly = false;
    bool m_enableSeconds = true;

    // The parts of the value: an invalid date and midnight stand for zero.
    QDate m_data;
    QTime m_hora = QTime(0, 0);
    bool m_ativo = false;
    bool m_vazio = true; // the field holds null
    bool m_pendente = false;
    bool m_carregando = false;
    bool m_commitando = false;
    QString m_recusados; // both texts, as last refused on leaving
};

} // namespace components
