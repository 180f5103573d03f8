/*
 * Gives each test two small open datasets, a data source on each, and a recorder in place of the
 * message service. Both cursors start on the first record, and the tests bind controls to the
 * sources and read back fields and messages. CodCurso links the two datasets: a person's 10 or 20
 * is the code of a course.
 */
#pragma once

// Records in memory for the data-aware controls: people with a course code
// that a list of courses resolves.

#include "platform/db/memorydataset.h"
#include "platform/ui/datasource.h"
#include "platform/ui/messages.h"
#include "platform/util/seam.h"
#include "tests/support/seamfakes.h"
#include "tests/ui/printers.h"

#include <QDate>
#include <QVariantList>
#include <gtest/gtest.h>

namespace dbtest {

inline db::FieldDef fieldDef(const char* name, db::FieldType type, int size = 0)
{
    db::FieldDef d;
    d.name = QString::fromLatin1(name);
    d.type = type;
    d.size = size;
    return d;
}

class Records : public ::testing::Test
{
protected:
    Records()
    {
        using db::FieldType;
        auto codigo = fieldDef("Codigo", FieldType::Integer);
        // Required with a label of its own, so tests can clear it to have a post refused and find
        // "Código" in the message.
        codigo.required = true;
        codigo.displayLabel = QStringLiteral("Código");
        people.addField(codigo);
        auto nome = fieldDef("Nome", FieldType::String, 10);
        nome.required = true;
        people.addField(nome);
        people.addField(fieldDef("Obs", FieldType::String));
        people.addField(fieldDef("Ativo", FieldType::String, 1));
        people.addField(fieldDef("Sexo", FieldType::String, 1));
        people.addField(fieldDef("CodCurso", FieldType::Integer));
        people.addField(fieldDef("Nascimento", FieldType::Date));
        people.addField(fieldDef("Situacao", FieldType::String, 20));
        people.open();
        // Values are given in the order the fields were added above. An empty QVariant leaves a
        // field null, so Carla has no course.
        people.appendRecord({1, "Ana", "primeira", "S", "F", 10, QDate(1990, 5, 1), "regular"});
        people.appendRecord({2, "Bruno", QVariant(), "N", "M", 20, QVariant(), "trancado"});
        people.appendRecord({3, "Carla", "terceira", QVariant(), QVariant(), QVariant(),
                             QDate(2001, 12, 31), QVariant()});
        // Set after the records are in, since they fill this field.
        people.field("Situacao").setReadOnly(true); // the program's rule, not the data's
        people.first();

        courses.addField(fieldDef("CodCurso", FieldType::Integer));
        courses.addField(fieldDef("Nome", FieldType::String, 40));
        courses.open();
        courses.appendRecord({10, "Matemática"});
        courses.appendRecord({20, "Física"});
        courses.first();
    }

    QStringList messages() const { return shown->texts(); }

    // Messages are recorded while the fixture lives, so a refused value can be checked by its
    // text.
    util::ScopedSeam<ui::MessageService, ui::RecordingMessageService> shown;
    db::MemoryDataSet people;
    db::MemoryDataSet courses;
    // Declared after the datasets they point to, so the sources are destroyed first.
    ui::DataSource source{&people};
    ui::DataSource courseSource{&courses};
};

} // namespace dbtest
