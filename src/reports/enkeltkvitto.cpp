/*
 * Builds the single-booking receipt on top of Receipt: below the shared booking line it adds the
 * resource, number and type lines to the report header, takes over the page footer's two boxes,
 * and hands the report's start, footer format and end events to the shared Receipt steps.
 */
#include "reports/enkeltkvitto.h"

using Units::mm;

enkeltkvitto::enkeltkvitto() : Receipt("enkeltkvitto", "CInfo1", "CInfo2")
{
    Udate->setOutputFormat("mmmm d, yyyy");
    ReportSection &head = ReportHeader();
    Etiket161 = head.addLabel("Etiket161", {0, mm(31.5), mm(24), mm(5)}, "Ressource:");
    Lokalenavn = head.addTextBox("Lokalenavn", {mm(24), mm(31.5), mm(72), mm(5)}, "Lokalenavn");
    Etiket162 = head.addLabel("Etiket162", {0, mm(36.5), mm(24), mm(5)}, "No.:");
    lokalenr = head.addTextBox("lokalenr", {mm(24), mm(36.5), mm(72), mm(5)}, "lokalenr");
    Etiket163 = head.addLabel("Etiket163", {0, mm(41.5), mm(24), mm(5)}, "Type:");
    // A fixed label, not a field: every booking this receipt prints is shown as Single.
    Tekst165 = head.addLabel("Tekst165", {mm(24), mm(41.5), mm(72), mm(5)}, "Single");
    CInfo1 = m_footer.line1;
    CInfo2 = m_footer.line2;
    ReportFooter().Format = [this] { Rapportfod4_Format(); };
}

void enkeltkvitto::ActiveReport_ReportStart()
{
    startReceipt();
}

void enkeltkvitto::Rapportfod4_Format()
{
    formatFooter();
}

void enkeltkvitto::ActiveReport_ReportEnd()
{
    endReceipt();
}
