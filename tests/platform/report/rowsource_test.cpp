// A row's fields are found by name, case-blind, however the name is handed in: a control's
// own name, a literal, or a passing text whose storage another name took before.
#include "platform/report/rowsource.h"

#include <gtest/gtest.h>

TEST(ReportRow, FindsEachFieldByNameWhateverTextHoldsTheName)
{
    QVariantMap values;
    QStringList names;
    for (int i = 0; i < 24; ++i) {   // more names than the row keeps at hand
        names.append(QString("Field%1").arg(i));
        values.insert(names.last(), i);
    }
    values.insert("Bdato", 46364);
    values.insert("Pris", 300.0);
    const ReportRow row = ReportRow::fromMap(values);

    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 24; ++i) {
            // A fresh text each time: freed texts are written over by the next name.
            EXPECT_EQ(row.value(QString("Field%1").arg(i)).toInt(), i);
            EXPECT_EQ(row.value(QString("field%1").arg(i)).toInt(), i);
            EXPECT_EQ(row.value(names.at(i)).toInt(), i);
        }
        EXPECT_EQ(row.value(QStringLiteral("BDATO")).toInt(), 46364);
        EXPECT_EQ(row.value(QString::fromLatin1("Pris")).toDouble(), 300.0);
        EXPECT_EQ(row.value(QString::fromLatin1("Pri")), QVariant());
        EXPECT_FALSE(row.hasField(QString()));
        EXPECT_FALSE(row.hasField(QString("")));
        EXPECT_TRUE(row.hasField(QString("pris")));
    }
}
