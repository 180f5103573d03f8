#pragma once

#include <QObject>

namespace frame {

// The data module of the shared unit search; it lives as long as the program.
class TdmLocalizacoes : public QObject
{
    Q_OBJECT

public:
    explicit TdmLocalizacoes(QObject* parent = nullptr) : QObject(parent)
    {
        setObjectName(QStringLiteral("dmLocalizacoes"));
    }
};

} // namespace frame
