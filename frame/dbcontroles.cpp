#include "frame/dbcontroles.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace frame {

DBEditLeitura::DBEditLeitura(QWidget* parent) : ui::DBEdit(parent)
{
    setReadOnly(true);
}

DBRadioGroup::DBRadioGroup(QWidget* parent) : QGroupBox(parent), m_grupo(new QButtonGroup(this))
{
    new QGridLayout(this);
    connect(m_grupo, &QButtonGroup::idClicked, this, &DBRadioGroup::userClicked);
}

void DBRadioGroup::setItems(const QStringList& legendas, const QStringList& valores, int colunas)
{
    auto* grade = static_cast<QGridLayout*>(layout());
    for (QAbstractButton* b : m_grupo->buttons()) {
        m_grupo->removeButton(b);
        delete b;
    }
    m_valores = valores;
    for (int i = 0; i < legendas.size(); ++i) {
        auto* botao = new QRadioButton(legendas.at(i), this);
        botao->setObjectName(objectName() + QString::number(i));
        m_grupo->addButton(botao, i);
        grade->addWidget(botao, i / qMax(1, colunas), i % qMax(1, colunas));
    }
    loadField();
}

QString DBRadioGroup::valor() const
{
    const int id = m_grupo->checkedId();
    return id >= 0 && id < m_valores.size() ? m_valores.at(id) : QString();
}

void DBRadioGroup::loadField()
{
    const std::optional<db::Field> f = field();
    const int indice = f && !f->isNull() ? int(m_valores.indexOf(f->asString().trimmed())) : -1;
    // An exclusive group cannot uncheck its last button.
    m_grupo->setExclusive(false);
    for (QAbstractButton* b : m_grupo->buttons())
        b->setChecked(m_grupo->id(b) == indice);
    m_grupo->setExclusive(true);
}

void DBRadioGroup::userClicked(int indice)
{
    const std::optional<db::Field> f = field();
    if (m_somenteLeitura || !f || !m_link.canEdit() || indice < 0 || indice >= m_valores.size() ||
        !m_link.write(m_valores.at(indice)))
        loadField();
}

} // namespace frame
