#pragma once

#include <QString>

#include <cstdint>

// Builders of the fixed statements that forms run. Each puts one statement into gSql; the caller
// executes it at once. Values that come from boxes must be whole numbers: a builder given
// anything else leaves gSql empty and returns false, so no box text ever becomes SQL text.
namespace Queries {

void SqlDeleteAllAlternatives();
bool SqlDeleteDepartment(const QString &depnr);
void SqlDeleteDoubleBookings();
void SqlDeleteGenDate(int32_t id);
bool SqlDeleteFloorPlan(const QString &id);
bool SqlDeleteSeriesRange(const QString &gennr, const QString &startdato, const QString &slutdato);
bool SqlDeleteHomebase(const QString &id);
void SqlClearGenDates();

// The daily archiving's last step: the archiving date is stamped.
void SqlStampArchiveDate();

// A box text as a whole number; false when it is not one.
bool ParseWholeNumber(const QString &text, qint64 *value);

} // namespace Queries
