/*
 * Checks the exact SQL text that Queries builders leave in the shared gSql: fixed statements with
 * numbers spliced in, a later builder overwriting the text of an earlier one, and builders of box
 * text returning false and emptying gSql when the text is no whole number.
 */
#include "core/generalen.h"
#include "core/queries.h"

#include <gtest/gtest.h>

using Generalen::gSql;

TEST(Queries, FixedTextsWithNumbers)
{
    Queries::SqlDeleteGenDate(17);
    EXPECT_EQ(gSql, "DELETE [gendatogent].[ID], gendatogent.*  FROM gendatogent  WHERE "
                    "gendatogent.ID =17;  ");
    // The strings "800" and "830" land unquoted in the WHERE clause, so the day bounds compare as
    // numbers.
    ASSERT_TRUE(Queries::SqlDeleteSeriesRange("120", "800", "830"));
    EXPECT_EQ(gSql, "DELETE DISTINCTROW Booking.*, Booking.gennr, Booking.Bdato  FROM Booking  "
                    "WHERE Booking.gennr = 120 AND Booking.Bdato >= 800 And Booking.Bdato <= "
                    "830;  ");
    ASSERT_TRUE(Queries::SqlDeleteDepartment("4"));
    EXPECT_EQ(gSql, "DELETE [Department].[depnr], Department.*  FROM Department  WHERE "
                    "[Department].[depnr] = 4;  ");
    ASSERT_TRUE(Queries::SqlDeleteFloorPlan("2"));
    EXPECT_EQ(gSql, "DELETE [opstilling].[ID], opstilling.*  FROM opstilling  WHERE "
                    "[opstilling].[ID]=2;  ");
    ASSERT_TRUE(Queries::SqlDeleteHomebase("9"));
    EXPECT_EQ(gSql, "DELETE [Homebases].[ID], Homebases.*  FROM Homebases  WHERE "
                    "[Homebases].[ID]=9;  ");
    Queries::SqlStampArchiveDate();
    EXPECT_EQ(gSql, "UPDATE arkiveringsdato SET arkiveringsdato.arkiveringsdato = Date();  ");
}

TEST(Queries, TheSecondBuilderReplacesTheFirst)
{
    Queries::SqlClearGenDates();
    Queries::SqlDeleteAllAlternatives();
    EXPECT_EQ(gSql, "DELETE andetlokalt.*, andetlokalt.lokalenr  FROM andetlokalt;  ");
}

TEST(Queries, BoxTextsThatAreNoWholeNumberNeverBecomeSql)
{
    // Seeding "old" shows that a refusal empties gSql rather than leaving the earlier statement.
    gSql = "old";
    // One bad argument refuses the whole call, though "120" and "830" are valid.
    EXPECT_FALSE(Queries::SqlDeleteSeriesRange("120", "800 OR 1=1", "830"));
    EXPECT_TRUE(gSql.isEmpty());
    EXPECT_FALSE(Queries::SqlDeleteDepartment("1; DROP TABLE Department"));
    EXPECT_FALSE(Queries::SqlDeleteHomebase(""));
    // A decimal such as "2.5" counts as not whole and is refused.
    EXPECT_FALSE(Queries::SqlDeleteFloorPlan("2.5"));
    EXPECT_TRUE(gSql.isEmpty());
}
